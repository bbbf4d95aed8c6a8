// Forest tables: the species table and its groups, the stand values by age points (with a small
// stand table of the test's own), stocking, small forests, tree prices and the deduction sheets.

#include "ForestTables.h"
#include "ForestTestTables.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Turns a UTF-8 literal into the bytes the tables hold, so comparisons are made in their encoding.
// The result is copied into a std::string before the temporary is gone.
std::string Cp(const char* utf8) {
    return std::string(Utf8ToVX(utf8).c_str());
}

// Null becomes "<null>", which keeps an absent short name apart from an empty one.
std::string S(const char* text) {
    return text ? text : "<null>";
}

TEST(ForestTables, SpeciesTableAndGroups) {
    const SelItem* t = LesniDreviny();
    uint32_t n = 0, headers = 0, species = 0;
    // Stops at SEL_END without counting it. The 100 entries are 78 species with codes from 0 up,
    // 11 headers, and 11 further markers, as many as there are headers.
    for (; t[n].value != SEL_END; ++n) {
        if (t[n].value == SEL_GROUP_BEGIN) ++headers;
        if (t[n].value >= 0) ++species;
    }
    EXPECT_EQ(n, 100u);
    EXPECT_EQ(headers, 11u);
    EXPECT_EQ(species, 78u);
    // A second call returns the same pointer, so the table is not built anew for each caller.
    EXPECT_EQ(LesniDreviny(), t);
    const struct {
        int32_t code;
        const char* name;
        const char* shortName;
        // The group number cannot be read off the short name or the position: habr has the short
        // name "buk" and group 5, and osika has a group but no short name.
        uint8_t group;
    } rows[] = {
        {0, "smrk ztepilý", "smrk", 0},
        {12, "jedle ostatní", "jedle", 1},
        {18, "borovice Murayova", "borovice", 2},
        {25, "habr obecný", "buk", 5},
        {46, "jim vaz", "dub", 6},
        {60, "pajasan žlaznatý", "jasan", 7},
        {65, "osika", nullptr, 9},
        {66, "akát trnovník", "akát", 10},
        {72, "ostatní měkké listnáče", "topol", 11},
        {77, "muk", "bříza", 12},
    };
    for (const auto& r : rows) {
        const SelItem* item = FindSelItem(r.code, t);
        ASSERT_TRUE(item) << r.code;
        EXPECT_EQ(S(item->caption), Cp(r.name)) << r.code;
        EXPECT_EQ(S(item->shortText), r.shortName ? Cp(r.shortName) : S(nullptr)) << r.code;
        EXPECT_EQ(LesniDrevinaSkupina(r.code), r.group) << r.code;
    }
    // Entry 0 is the heading of the first group, not species 0, whose caption is "smrk ztepilý".
    EXPECT_EQ(S(t[0].caption), Cp("smrk"));
    // 78 is the first code past the species. Negative codes, group markers among them, also give
    // the "none" value instead of being used as an index.
    EXPECT_EQ(LesniDrevinaSkupina(78), LESNI_SKUPINA_NONE);
    EXPECT_EQ(LesniDrevinaSkupina(-1), LESNI_SKUPINA_NONE);
    EXPECT_EQ(LesniDrevinaSkupina(SEL_GROUP_BEGIN), LESNI_SKUPINA_NONE);
}

// Class 0 reaches to age 5, class 1 covers 6 to 10, and from there each ten years make a class: 11
// to 20 is 2, 21 to 30 is 3. A negative age counts as class 0.
TEST(ForestTables, AgeClasses) {
    const int32_t classes[][2] = {{0, 0},  {5, 0},  {6, 1},  {10, 1}, {11, 2},
                                  {20, 2}, {21, 3}, {30, 3}, {31, 4}, {-4, 0}};
    for (const auto& c : classes)
        EXPECT_EQ(LesniVekTrida(c[0]), c[1]) << c[0];
}

// Between two age points the value lies on a straight line: column 1 has 30 at age 80 and 40 at
// 100, so age 85 gives 30 + 10 * 5 / 20 = 32.5. Before the first point the decree decides: at age
// 60 decree 1 extends the line to 2 * 30 - 40 = 20, while decree 2 keeps 30. Code 0x82 behaves as
// 2.
TEST(ForestTables, StandValuesByAgePoints) {
    const TLesniPorostRow* row = LesniPorostRowIn(TestForestTables::PorostTest.Rows, 0);
    ASSERT_TRUE(row);
    const struct {
        VyhlaskaCode decree;
        int32_t age, column;
        double value;
    } rows[] = {
        {2, 80, 1, 30.0},   {2, 100, 2, 80.0},   {2, 90, 1, 35.0},  {2, 110, 2, 85.0},
        {5, 85, 1, 32.5},   {1, 60, 1, 20.0}, // 20 years before the first point: 2 V(0) - V(1)
        {2, 60, 1, 30.0},   {0x82, 60, 1, 30.0}, {1, 140, 1, 50.0}, {11, 140, 1, 45.0},
        {1, 140, 2, 100.0}, {2, 100, 0, 40.0},   {2, 100, 7, 80.0}, // columns clamp to the row's
    };
    for (const auto& r : rows)
        EXPECT_NEAR(LesniPorostCenaOf(row, r.age, r.column, r.decree), r.value, 1e-9)
            << int(r.decree) << " " << r.age << " " << r.column;

    // A row of one age point has no line to extend.
    const TLesniPorostRow* single = LesniPorostRowIn(TestForestTables::PorostTest.Rows, 5);
    ASSERT_TRUE(single);
    EXPECT_NEAR(LesniPorostCenaOf(single, 10, 1, 1), 15.0, 1e-9);
    EXPECT_NEAR(LesniPorostCenaOf(single, 200, 1, 1), 15.0, 1e-9);
    EXPECT_EQ(LesniPorostRowIn(TestForestTables::PorostTest.Rows, 3), nullptr);
    // A null row gives 0, so the result of a failed row look-up can be passed straight on.
    EXPECT_EQ(LesniPorostCenaOf(nullptr, 90, 1, 2), 0.0);

    // The index runs from 1 to 5 and is clamped: 9 reads the fifth value and 0 the first.
    const int32_t indices[][2] = {{1, 1}, {3, 3}, {5, 5}, {9, 5}, {0, 1}};
    for (const auto& i : indices)
        EXPECT_NEAR(LesniPorostHodnotaOf(row, i[0]), i[1], 1e-12) << i[0];

    // The decrees' stand tables are samples without rows.
    EXPECT_EQ(LesniPorostRow(5, 0), nullptr);
    EXPECT_EQ(LesniPorostByte(1, 0), 0);
    EXPECT_EQ(LesniPorostCena(13, 0, 100, 1), 0.0);
    EXPECT_EQ(LesniPorostHodnota(13, 0, 1), 0.0);
}

TEST(ForestTables, AgeClassCoefficients) {
    const TLesniPorostRow* row = LesniPorostRowIn(TestForestTables::PorostTest.Rows, 0);
    ASSERT_TRUE(row);
    const struct {
        // limit selects the age point whose matrix is used, and also ends the reduction: from that
        // age on the result is 1.0. Age 120 with limit 200 gives 1.0 because the limit falls back
        // to the last point's age, which 120 is not below.
        int32_t age, column, limit;
        double result;
    } rows[] = {
        {5, 1, 90, 0.51},   // the second point's matrix, class 0
        {50, 2, 90, 0.81},  // class 5 counts as the last class held
        {95, 1, 90, 1.0},   // not below the limit
        {30, 1, 200, 0.72}, // the limit beyond the points takes the last point's age
        {30, 1, 80, 0.70},  // the first point
        {120, 1, 200, 1.0},
    };
    for (const auto& r : rows) {
        double value = -1;
        EXPECT_NEAR(LesniPorostCena2Of(row, r.age, r.column, r.limit, value), r.result, 1e-12)
            << r.age << " " << r.limit;
        // The value passed by reference starts at -1 and must come back as 1.0 in each case,
        // whatever coefficient is returned.
        EXPECT_EQ(value, 1.0);
    }
    double value = -1;
    const TLesniPorostRow* single = LesniPorostRowIn(TestForestTables::PorostTest.Rows, 5);
    EXPECT_EQ(LesniPorostCena2Of(single, 10, 1, 90, value), 1.0); // no matrices
    // No row gives 0, whereas a row without matrices gives 1.0, which leaves a price unreduced.
    EXPECT_EQ(LesniPorostCena2Of(nullptr, 10, 1, 90, value), 0.0);
    EXPECT_EQ(LesniPorostCena2(5, 0, 10, 1, 90, value), 0.0);
}

// Ages outside the table take its nearest row: 0 and 9 read the same value as 10, and 60 the same
// as 40. Species 25 counts as group 13 here although the species table puts it in group 5, so the
// two groupings must not be merged. Species without a column give 0.
TEST(ForestTables, Stocking) {
    const TNumberTable& t = TestForestTables::ZakmeneniTest;
    const struct {
        int32_t age, bound, species;
        uint32_t value;
    } rows[] = {
        {10, 10, 0, 1},   {12, 10, 3, 2},  {40, 10, 0, 16},  {60, 10, 0, 16},
        {9, 10, 0, 1},    {0, 10, 0, 1},   {10, 20, 0, 101}, // the first row's bound is not above 20
        {10, 30, 6, 101}, {16, 0, 25, 54},                   // habr counts as group 13
        {10, 0, 24, 0},   {10, 0, 99, 0},
    };
    for (const auto& r : rows)
        EXPECT_EQ(LesniZakmeneniIn(t, r.age, r.bound, r.species), r.value)
            << r.age << " " << r.bound << " " << r.species;
    EXPECT_EQ(LesniZakmeneniRow(13, 20, 0, 0), 0u);
}

TEST(ForestTables, SmallForestsAndTreePrices) {
    // The test values show which cell was read: the hundredths are the column and the rest the
    // row. For kind 1, age 11 and column 3 the result 0.13 is row 1, column 3, as ages up to 10
    // belong to row 0. Column 12 is read as 9, but column 0 gives 0.
    const TNumberTable& t = TestForestTables::MaleLesniTest;
    const struct {
        int32_t kind, age, column;
        double value;
    } rows[] = {
        {1, 0, 1, 0.01},   {1, 1, 1, 0.01},   {1, 10, 3, 0.03},   {1, 11, 3, 0.13}, {1, 25, 9, 0.29},
        {1, 500, 1, 1.11}, {5, 500, 1, 1.51}, {5, 500, 12, 1.59}, {1, 25, 0, 0},
    };
    for (const auto& r : rows)
        EXPECT_NEAR(MaleLesniCenaIn(t, r.kind, r.age, r.column), r.value, 1e-12)
            << r.kind << " " << r.age << " " << r.column;
    EXPECT_EQ(MaleLesniCena(13, 1, 20, 1), 0.0);
    EXPECT_EQ(MaleLesniRow(13, 1, 1), 0u);
    EXPECT_EQ(MaleLesniHodnota(1, 1), 0.0);

    // Two tables work together: the map leads from the species to its price rows, and the age
    // picks one of them. Age 20 still reads the first row and 21 the next.
    const TNumberTable& map = TestForestTables::CenaMapaTest;
    const TNumberTable& prices = TestForestTables::CenyTest;
    const struct {
        int32_t species, age, column;
        double value;
    } trees[] = {
        {0, 0, 1, 0.01},  {0, 20, 2, 0.02}, {0, 21, 2, 1.02}, {0, 100, 9, 1.09}, // capped at age 40
        {77, 5, 1, 2.01}, {90, 5, 1, 2.01},                                      // codes above 77 are 77
        {5, 5, 1, 0},     {0, 5, 10, 0},    {0, 5, 0, 0},
    };
    // Columns outside 1 to 9 give 0, so column 10 is not clamped as it is for small forests.
    // Species 5 has no price and gives 0 too.
    for (const auto& r : trees)
        EXPECT_NEAR(PorostyCenaIn(map, prices, r.species, r.age, r.column), r.value, 1e-12)
            << r.species << " " << r.age << " " << r.column;
    EXPECT_EQ(PorostyCenaTab(13, 0, 20, 1), 0.0);
}

// Counts headings and value lines alike, up to the line of Kind 0 that ends a sheet and is not
// counted.
uint32_t SheetRows(const TUpravyItem* sheet) {
    uint32_t n = 0;
    while (sheet[n].Kind != 0)
        ++n;
    return n;
}

// Finds the first line bound to the reference, or null if the sheet has none. Headings have a null
// Reference, which must be tested before a std::string is made from it.
const TUpravyItem* Bound(const TUpravyItem* sheet, const char* reference) {
    for (; sheet->Kind != 0; ++sheet)
        if (sheet->Reference && std::string(sheet->Reference) == reference) return sheet;
    return nullptr;
}

TEST(ForestTables, DeductionSheets) {
    const struct {
        VyhlaskaCode decree;
        uint32_t rows;
        const char* reference;
        int32_t max; // -1: the sheet lacks the line
    } rows[] = {
        {1, 26, "Srazky.#6", 80},    {1, 26, "Srazky.#24", 15},    {1, 26, "Srazky.#25", -1},
        {2, 28, "Srazky.#25", 20},   {2, 28, "Srazky.#28", 50},    {3, 28, "Srazky.#25", 50},
        {4, 37, "Srazky.#28", -1},   {4, 37, "D srazky.#2", 15},   {4, 37, "D srazky.#8", 93},
        {5, 39, "Srazky.#27", 40},   {12, 39, "Srazky.#28", 80},   {12, 39, "D srazky.#8", 90},
        {13, 46, "Srazky.#6", 75},   {13, 46, "Srazky.#15", 200},  {13, 46, "Srazky.#23", 60},
        {16, 46, "D srazky.#8", 75}, {0x8D, 46, "Srazky.#31", 75}, {1, 26, "Srazky.#14", -1},
    };
    for (const auto& r : rows) {
        const TUpravyItem* sheet = LesniParagrafTexts(r.decree);
        // Code 0x8D must give the same 46 lines as decree 13, which it is with the top bit set.
        EXPECT_EQ(SheetRows(sheet), r.rows) << int(r.decree);
        const TUpravyItem* line = Bound(sheet, r.reference);
        EXPECT_EQ(line ? line->Max : -1, r.max) << int(r.decree) << " " << r.reference;
    }
    // Every line of every sheet: headings bind nothing, value lines are per cent from 0 and bind an
    // item of their own.
    for (VyhlaskaCode d : {1, 2, 3, 4, 5, 13}) {
        // Made anew for each decree, since different sheets may bind the same item; a repeat
        // counts only within one sheet.
        std::set<std::string> seen;
        for (const TUpravyItem* r = LesniParagrafTexts(d); r->Kind != 0; ++r) {
            // Kind 1 is a heading. Other kinds, 2 and 3 among them, are value lines and go through
            // the checks below.
            if (r->Kind == 1) {
                EXPECT_EQ(r->Units, nullptr);
                EXPECT_EQ(r->Reference, nullptr);
                continue;
            }
            // Fatal, because the lines below build strings from Reference, which must not be null
            // there.
            ASSERT_TRUE(r->Reference);
            EXPECT_EQ(S(r->Units), "%");
            EXPECT_EQ(r->Min, 0);
            // rfind with position 0 tests for a prefix: references that begin with "D srazky" have
            // data type 8, the others 2.
            EXPECT_EQ(r->DataType, std::string(r->Reference).rfind("D srazky", 0) == 0 ? 8 : 2)
                << r->Reference;
            EXPECT_TRUE(seen.insert(r->Reference).second) << int(d) << " " << r->Reference;
        }
    }
    const TUpravyItem* s13 = LesniParagrafTexts(13);
    EXPECT_EQ(S(s13[0].Title), Cp("Imisní lesy:"));
    EXPECT_EQ(S(Bound(s13, "Srazky.#27")->Title),
              Cp("Javor babyka, střecha pozdní, olše zelená, jeřáb ptačí, jíva, lípa, jírovec maďál:"));
    // Neighbouring items can differ in Kind, so the value lines of one sheet are not all of the
    // same sort.
    EXPECT_EQ(Bound(s13, "Srazky.#22")->Kind, 2);
    EXPECT_EQ(Bound(s13, "Srazky.#23")->Kind, 3);
    EXPECT_EQ(S(Bound(LesniParagrafTexts(2), "Srazky.#28")->Title),
              Cp("Porosty borovice černé a ceru s mimořádně nekvalitnímy výřezy:"));
    EXPECT_EQ(S(Bound(LesniParagrafTexts(5), "Srazky.#28")->Title), Cp("Porosty borovice kleče:"));
}

} // namespace
