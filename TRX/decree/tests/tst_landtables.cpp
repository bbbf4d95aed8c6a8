// Agricultural-land and growth tables: BPEJ prices by decree, the choice tables word for word, the
// growth values by age, the ornamental age bands, hop-garden offsets and the recodings.

#include "LandTables.h"
#include "LandTestTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Expected captions are written here in UTF-8 and pass through Utf8ToVX, so both sides of a
// comparison are in the encoding of the tables. Comparing the raw literal would fail on accented
// letters.
std::string Cp(const char* utf8) {
    return std::string(Utf8ToVX(utf8).c_str());
}

// Building a std::string from a null pointer is undefined, so null becomes a marker text. A
// missing short name then compares equal to an expected null and stays different from an empty
// string.
std::string S(const char* text) {
    return text ? text : "<null>";
}

// Rows before the end row, and checks that every group header has its end.
uint32_t Rows(const SelItem* items, uint32_t* groups = nullptr) {
    // n counts group headers and group ends as well as choices, so a table's choices number n
    // minus twice its groups. The old fruit table has 82 - 2 * 12 = 58.
    uint32_t n = 0, open = 0, headers = 0;
    for (; items[n].value != SEL_END; ++n) {
        if (items[n].value == SEL_GROUP_BEGIN) ++open, ++headers;
        if (items[n].value == SEL_GROUP_END) {
            // EXPECT rather than ASSERT lets the walk go on, so the caller still gets a row count
            // after a stray end. ASSERT would not compile here, because the function returns a
            // value.
            EXPECT_GT(open, 0u) << "group end without its header at row " << n;
            --open;
        }
    }
    // Catches a header left open at the end row, which the check inside the loop cannot see.
    EXPECT_EQ(open, 0u);
    if (groups) *groups = headers;
    return n;
}

const SelItem* Find(const SelItem* items, int32_t code) {
    return FindSelItem(code, items);
}

// BpejUnitPrice reports in two ways, a price through its last argument and an error text as its
// result, and each row checks both.
TEST(LandTables, BpejPricesByDecree) {
    // The same code may be priced under one decree and rejected under another: 53949 has a price
    // under 8 but not under 7 or 13. 0x8D is 13 with bit 0x80 set and must give the price of plain
    // 13.
    const struct {
        VyhlaskaCode decree;
        uint32_t code;
        double price; // 0: not found
    } rows[] = {
        {1, 100, 12.44},   {5, 100, 12.44},   {6, 100, 12.52},   {12, 100, 12.52},   {16, 100, 12.52},
        {19, 100, 12.52},  {13, 100, 14.62},  {15, 100, 14.62},  {0x8D, 100, 14.62}, {14, 45111, 3.37},
        {14, 45113, 2.60}, {15, 45141, 2.70}, {14, 45151, 2.89}, {15, 45201, 4.23},  {14, 45211, 3.44},
        {15, 71100, 8.60}, {13, 45111, 0},                   // the fixed prices start with 456/2008
        {8, 53949, 0.74},  {16, 53939, 0.74}, {7, 53949, 0}, // 325/2002 looks it up
        {13, 53949, 0},    {14, 53939, 0},    {8, 101, 0},       {1, 0, 0},
    };
    for (const auto& r : rows) {
        // Starts at a value no row expects, so a lookup that fails without setting the price to 0
        // is caught.
        double price = -1;
        const char* error = BpejUnitPrice(r.decree, r.code, price);
        EXPECT_NEAR(price, r.price, 1e-9) << int(r.decree) << " " << r.code;
        // Success must return a null pointer, not an empty text; S keeps the two apart.
        EXPECT_EQ(S(error), r.price == 0 ? S(BPEJ_NOT_FOUND) : S(nullptr)) << int(r.decree) << " " << r.code;
    }
    EXPECT_EQ(std::string(BPEJ_NOT_FOUND), "BPEJ nenalezena.");
    // Under decrees 2 and 3 code 75202 is read as 75201. Decrees 1 and 4 on either side and the
    // neighbouring code 75203 show that the replacement goes no further.
    EXPECT_EQ(BpejCodeOf(2, 75202), 75201u);
    EXPECT_EQ(BpejCodeOf(3, 75202), 75201u);
    EXPECT_EQ(BpejCodeOf(4, 75202), 75202u);
    EXPECT_EQ(BpejCodeOf(1, 75202), 75202u);
    EXPECT_EQ(BpejCodeOf(2, 75203), 75203u);
}

TEST(LandTables, FruitChoiceTablesWordForWord) {
    uint32_t groups = 0;
    // The table objects stay in named locals because the rows below keep pointers to them and read
    // their items later.
    const TSelItems old = OvocneDrevinyItemsOld();
    EXPECT_EQ(Rows(old.Items(), &groups), 82u);
    EXPECT_EQ(groups, 12u);
    const TSelItems trees10 = OvocneDrevinyItems(10), trees11 = OvocneDrevinyItems(11);
    EXPECT_EQ(Rows(trees10.Items(), &groups), 60u);
    EXPECT_EQ(groups, 5u);
    EXPECT_EQ(Rows(trees11.Items()), 60u);
    const TSelItems sady = OvocneSadyItems(11);
    EXPECT_EQ(Rows(sady.Items(), &groups), 38u);
    EXPECT_EQ(groups, 6u);
    // The temporary lives until the end of the full expression, so its items can be walked inside
    // the call.
    EXPECT_EQ(Rows(OvocneSadyItems(1).Items()), 38u);

    // Rows are found by code, not by position, and captions are compared byte for byte. Their
    // spelling here must follow the tables exactly, even where it looks unusual.
    const struct {
        const TSelItems* table;
        int32_t code;
        const char* caption;
        const char* shortName; // null: none
    } rows[] = {
        {&old, 0, "jabloň vysokokmen", "jabloň VK"},
        {&old, 9, "hrušeň volný zákrsek", "hrušeň zákrsek"},
        {&old, 11, "hrušeň ovocná stěna", "hrušeň OS"},
        {&old, 14, "třešeň čtvrtkmen", "třešeň ČK"},
        {&old, 15, "třešeň zákrsek", nullptr},
        {&old, 16, "višeň vysokokmen", nullptr},
        {&old, 36, "renkloda vysokosmen", "renkloda VK"},
        {&old, 41, "meruňka polokokmen", "meruňka PK"},
        {&old, 50, "vlašský ořešák čtvrtkmen", "ořešák ČK"},
        {&old, 57, "ostatní", nullptr},
        {&trees10, 4, "jabloň - zákrsek nebo vřeteno na slabě vzrůstné podnoži", "jabloň - Zk"},
        {&trees11, 60, "kdouloň - čtvrtkmen a nízkokmen na silně vzrůstné podnoži", "kdouloň - Čk"},
        {&trees11, 14, "třešeň - nízkokmen", "třešeň - Pt"},
        {&trees11, 52, "rybíz červený", nullptr},
        {&trees11, 57, "ostatní ovocné druhy", nullptr},
        {&sady, 59, "jabloň - palmeta nebo vřeteno", "jabloň - P"},
        {&sady, 61, "hrušeň - palmeta nebo vřeteno", "hrušeň - P"},
        {&sady, 62, "třešeň - čtvrtkmen na ptáčnici", "třešeň - Pt"},
        {&sady, 53, "rybíz - pás. výsadba keřů pro mech. slkizeň", "rybíz - M"},
        {&sady, 44, "broskvoň", nullptr},
    };
    for (const auto& r : rows) {
        const SelItem* item = Find(r.table->Items(), r.code);
        // ASSERT stops the test at a missing code, since the next lines dereference the item.
        ASSERT_TRUE(item) << r.code;
        EXPECT_EQ(S(item->caption), Cp(r.caption)) << r.code;
        EXPECT_EQ(S(item->shortText), r.shortName ? Cp(r.shortName) : S(nullptr)) << r.code;
    }
    // These checks go by position and so pin the row order, which a lookup by code cannot notice.
    // Row 0 is a group header with its own caption, and row 37 is the last of the 38.
    EXPECT_EQ(S(old.Items()[0].caption), Cp("jabloň"));
    EXPECT_EQ(old.Items()[0].value, SEL_GROUP_BEGIN);
    EXPECT_EQ(S(sady.Items()[35].caption), Cp("rybíz - pás. výsadba keřů pro mech. slkizeň"));
    EXPECT_EQ(S(sady.Items()[37].caption), Cp("maliník"));
}

TEST(LandTables, VineyardHopAndOrnamentalTablesByDecree) {
    // The three tables do not change at the same decrees. Vineyards change at 6 and 11, hop
    // gardens and ornamentals at 5 and 11, so decree 5 pairs the older vineyard list with the
    // newer hop list.
    const struct {
        VyhlaskaCode decree;
        uint32_t vinnice, chmelnice, okrasne;
    } rows[] = {{1, 7, 3, 16},  {4, 7, 3, 16},  {5, 7, 4, 23},  {6, 6, 4, 23},
                {10, 6, 4, 23}, {11, 4, 2, 36}, {16, 4, 2, 36}, {0x8B, 4, 2, 36}};
    for (const auto& r : rows) {
        EXPECT_EQ(Rows(VinniceItems(r.decree).Items()), r.vinnice) << int(r.decree);
        EXPECT_EQ(Rows(ChmelniceItems(r.decree)), r.chmelnice) << int(r.decree);
        EXPECT_EQ(Rows(OkrasneItems(r.decree).Items()), r.okrasne) << int(r.decree);
    }
    EXPECT_EQ(S(VinniceNazev(6, 5)), Cp("Vinná réva podnožová - vedení vysoké"));
    EXPECT_EQ(S(VinniceNazev(5, 6)), Cp("Extensivní výsadba (do 1000 m2)"));
    EXPECT_EQ(S(VinniceNazev(3, 11)), Cp("Keře vinné révy v pergolách, u zdi apod."));
    // The arguments are code, then decree. Code 6 has a name under decree 5, but the shorter list
    // of decree 6 no longer holds it, and the result is null.
    EXPECT_EQ(S(VinniceNazev(6, 6)), S(nullptr));
    const TSelItems vin = VinniceItems(11);
    EXPECT_EQ(S(vin.Items()[0].shortText), Cp("Pelmorská vinice"));
    EXPECT_EQ(S(vin.Items()[3].shortText), Cp("Keře vinné révy"));

    // Code 2 is skipped, so a row's position is not its code: the third row carries code 3.
    const std::vector<int32_t> oldHops = {0, 1, 3};
    std::vector<int32_t> codes;
    for (const SelItem* r = ChmelniceItems(4); r->value != SEL_END; ++r)
        codes.push_back(r->value);
    EXPECT_EQ(codes, oldHops);
    EXPECT_EQ(S(FindSelItem(3, ChmelniceItems(4))->caption), Cp("meristémové - s kořenáči baličkovanými"));
    // Code 1 has a different caption under decree 11 below, so a stored code means something only
    // together with its decree.
    EXPECT_EQ(S(FindSelItem(1, ChmelniceItems(5))->caption),
              Cp("Neozdravená sadba na netradiční konstrukci s vetknutými sloupy a ocel. lany"));
    EXPECT_EQ(S(FindSelItem(1, ChmelniceItems(11))->caption), Cp("Ozdravená, viruprostá sadba"));

    const TSelItems okr = OkrasneItems(11);
    EXPECT_EQ(S(FindSelItem(34, okr.Items())->shortText), Cp("Živé plůtky"));
    EXPECT_EQ(S(FindSelItem(0, okr.Items())->shortText), Cp("Listnaté stromy I"));
    EXPECT_EQ(S(FindSelItem(37, okr.Items())->caption),
              Cp("Živé ploty nad 0,5 m a stěny z jehličnatých dřevin (tis, jedlovec)"));
    // S copies the caption into a std::string before the temporary table is destroyed at the end
    // of the statement.
    EXPECT_EQ(S(FindSelItem(20, OkrasneItems(5).Items())->caption),
              Cp("Vřesovištní dřeviny 3 - vřesy a vřesovce Kč/m2"));
    EXPECT_EQ(S(FindSelItem(15, OkrasneItems(1).Items())->caption), Cp("Skalky"));
    // The row just past Count is an end mark with a null Czech, so a walk may stop on either one.
    EXPECT_EQ(OkrasneDruhy(10).Rows[OkrasneDruhy(10).Count].Czech, nullptr);
    EXPECT_NE(&OkrasneDruhy(10), &OkrasneDruhy(11));
}

TEST(LandTables, GrowthValuesByAge) {
    // Uses a small test table, so the expected numbers do not depend on the decrees' own data.
    const TGrowthRow* t = TestLandTables::GrowthTest.Rows;
    const struct {
        int32_t code, age;
        uint32_t value;
        double sady;
    } rows[] = {
        {5, 0, 10, 0.10},                                      // age 0 is the first year
        {5, 1, 10, 0.10},   {5, 3, 30, 0.30}, {5, 4, 40, 1.0}, // the fourth listed value lies beyond the
                                                               // years
        {5, 1000, 40, 1.0}, {7, 1, 120, 1.0}, {7, 0, 120, 1.0}, {6, 1, 0, 0}, {SEL_GROUP_BEGIN, 1, 0, 0},
    };
    for (const auto& r : rows) {
        // An age past the list keeps the last value: code 5 gives 40 at age 4 and still 40 at age
        // 1000.
        EXPECT_EQ(GrowthValueIn(t, r.code, r.age), r.value) << r.code << " " << r.age;
        // Within the years the share is the growth value over 100, so 30 gives 0.30. Past them it
        // is a full 1.0, although the growth value for code 5 is then 40. A value of 120 also
        // gives 1.0, not 1.2.
        EXPECT_NEAR(OvocneSadyCenaIn(t, r.code, r.age), r.sady, 1e-12) << r.code << " " << r.age;
    }
    // The decrees' sample rows: final value 0, year count 0.
    EXPECT_EQ(OvocneMaxCena(11, 0), 0u);
    // With a year count of 0, age 5 is already past the years, so the share is 1.0 even though the
    // final value is 0.
    EXPECT_NEAR(OvocneSadyCena(0, 5, 11), 1.0, 1e-12);
    EXPECT_NEAR(OvocneSadyCena(1, 5, 11), 0, 1e-12); // no plantation kind 1
}

TEST(LandTables, OrnamentalAgeBands) {
    // Band numbers start at 1, and zero or negative ages fall into the first band. Up to decree 10
    // the rows reach six bands, with age 30 in band 5 and 31 in band 6. From decree 11 ages 1 to 5
    // have a band each, 6 to 10 share band 6, and the last is 14.
    const struct {
        VyhlaskaCode decree;
        int32_t age;
        uint32_t index;
    } rows[] = {
        {10, -3, 1}, {10, 0, 1},  {10, 5, 1},    {10, 6, 2},    {10, 12, 3},    {10, 20, 4},
        {10, 30, 5}, {10, 31, 6}, {1, 200, 6},   {11, 0, 1},    {11, 1, 1},     {11, 2, 2},
        {11, 5, 5},  {11, 6, 6},  {11, 10, 6},   {11, 11, 7},   {11, 12, 7},    {11, 20, 7},
        {11, 21, 8}, {11, 45, 9}, {11, 140, 13}, {11, 141, 14}, {16, 1000, 14},
    };
    for (const auto& r : rows)
        EXPECT_EQ(OkrasneValueIndex(r.age, r.decree), r.index) << int(r.decree) << " " << r.age;

    const TOkrasneRow* t = TestLandTables::OkrasneTest.Rows;
    // The last digit of the test values shows the band used: age 45 under decree 11 is band 9,
    // giving 109. Age 12 is band 7 there, giving 107, but band 3 under decree 10, giving 203.
    EXPECT_EQ(OkrasneCenaIn(t, 0, 45, 11), 109u);
    EXPECT_EQ(OkrasneCenaIn(t, 0, 12, 11), 107u);
    EXPECT_EQ(OkrasneCenaIn(t, 1, 12, 10), 203u);
    EXPECT_EQ(OkrasneCenaIn(t, 1, 45, 11), 0u); // a list of six has no ninth value
    EXPECT_EQ(OkrasneCenaIn(t, 2, 3, 10), 0u);  // no values held
    // An unknown code yields 0, just like a code without values, so a caller cannot tell the two
    // apart by the result.
    EXPECT_EQ(OkrasneCenaIn(t, 9, 3, 10), 0u);
    EXPECT_EQ(OkrasneCena(0, 12, 11), 0u);
}

TEST(LandTables, HopGardenAgeOffset) {
    // The offset steps at decrees 5 and 11, the same places where the hop choice table changes.
    // 0x84 must behave as 4.
    const struct {
        VyhlaskaCode decree;
        int32_t offset;
    } rows[] = {{1, 1}, {4, 1}, {5, 14}, {10, 14}, {11, 20}, {16, 20}, {0x84, 1}};
    for (const auto& r : rows)
        EXPECT_EQ(ChmelniceVekOffset(r.decree), r.offset) << int(r.decree);
    EXPECT_EQ(ChmelniceCeny(4).Width, 1u);
    // Compares addresses: the two decrees must refer to separate price tables, whatever those
    // hold.
    EXPECT_NE(&ChmelniceCeny(5), &ChmelniceCeny(11));
}

TEST(LandTables, Recodings) {
    const TNumberTable& pairs = TestLandTables::PrevodTest2;
    // Form 1 with category 2 or 3 recodes forward, 10 to 20; form 2 or 3 with category 1 recodes
    // back, 20 to 10. Other combinations shown, including form 0, leave the code alone.
    const struct {
        int32_t form, category, code, result;
    } rows[] = {
        {1, 2, 10, 20}, {1, 3, 11, 21}, {1, 2, 20, 20}, // a new code is not recoded forward
        {2, 1, 21, 11}, {3, 1, 20, 10}, {2, 1, 10, 10}, {1, 1, 10, 10}, {2, 2, 20, 20}, {0, 2, 10, 10},
    };
    for (const auto& r : rows)
        EXPECT_EQ(PorostyRecodeIn(pairs, r.form, r.category, r.code), r.result)
            << r.form << " " << r.category << " " << r.code;

    const TNumberTable& triples = TestLandTables::PrevodTest3;
    // The results fit triples such as 1, 2, 3 and 4, 5, 6, one code per numbering. Index 1 uses
    // the first, 2 and 3 the second, 4 and above the third. Form 1 with category 4 therefore turns
    // 1 into 3.
    EXPECT_EQ(PorostyRecodeCIn(triples, 1, 4, 1), 3);
    EXPECT_EQ(PorostyRecodeCIn(triples, 2, 1, 5), 4);
    EXPECT_EQ(PorostyRecodeCIn(triples, 3, 9, 2), 3);
    EXPECT_EQ(PorostyRecodeCIn(triples, 4, 2, 6), 5);
    // A code found in no triple comes back unchanged.
    EXPECT_EQ(PorostyRecodeCIn(triples, 1, 2, 7), 7);
    // Index 0 numbers as 2 and 3 do.
    EXPECT_EQ(PorostyRecodeCIn(triples, 0, 2, 2), 2);
    EXPECT_EQ(PorostyRecodeCIn(triples, 0, 1, 5), 4);
    EXPECT_EQ(PorostyRecodeCIn(triples, 0, 4, 2), 3);
    EXPECT_EQ(PorostyRecodeA(1, 2, 10), 10); // the sample tables hold no pairs
    EXPECT_EQ(PorostyRecodeC(1, 2, 7), 7);
}

} // namespace
