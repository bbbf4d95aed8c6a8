// Construction tables of houses, cottages, garages, ancillary buildings, buildings and halls: which
// table a decree gets, the share-row and description rules, lifetimes.

#include "BuildingTables.h"
#include "HouseTables.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

namespace {

// Expected texts are written in UTF-8, while the tables keep their captions in the encoding that
// Utf8ToVX produces, so each literal is converted before it is compared. Returning a std::string
// copies the characters out of the temporary and makes EXPECT_EQ compare text, not pointers.
std::string Cp(const char* utf8) {
    return std::string(Utf8ToVX(utf8).c_str());
}

// The end row is found by its value and is not counted, so items[n] is still valid at the returned
// index. Group markers count as rows. The list must not be null and must hold SEL_END, or the loop
// runs past it.
uint32_t Count(const SelItem* items) {
    uint32_t n = 0;
    while (items[n].value != SEL_END)
        ++n;
    return n;
}

// Element lists end with the same SEL_END mark, held in Code instead of value.
uint32_t Count(const ElementRow* list) {
    uint32_t n = 0;
    while (list[n].Code != SEL_END)
        ++n;
    return n;
}

TEST(ConstructionTables, ChoiceListsByDecree) {
    const struct {
        const char* what;
        const SelItem* items;
        uint32_t rows;
        const char* last;
    } rows[] = {
        {"strecha 5", DomekStrechaItems(5), 2, "s plochou střechou"},
        {"chata steny", ChataStenyItems(), 5, "dřevěná jednostranně obíjená"},
        {"podkrovi", PodkroviItems(), 4, "má podkroví nad 2/3 zastavěné plochy 1.nadz. podlaží"},
        {"budova 1", BudovaUcelItems(1, true), 18, "S. skladování a úprava produktů"},
        {"budova 7", BudovaUcelItems(7, true), 18, "S. skladování a manipulace"},
        {"budova 9", BudovaUcelItems(9, true), 19, "Z. skladování a úprava zemědělských produktů"},
        {"budova 11", BudovaUcelItems(11, false), 19, "Z. skladování a úprava zemědělských produktů"},
        {"hala 2", HalaUcelItems(2), 13, "M. vodohospodářské, čistírenské a úpravy vod"},
        {"hala 3", HalaUcelItems(3), 13, "M. vodní hospodářství (čistírenské a úpravy vod)"},
        {"hala steny", HalaStenyItems(), 8, "dřevěná na bázi dřevní hmoty"},
    };
    for (const auto& r : rows) {
        // This has to be an ASSERT: the next two lines index the row at r.rows - 1, which would
        // lie outside a shorter list.
        ASSERT_EQ(Count(r.items), r.rows) << r.what;
        // In these lists the value of the last row equals its position, counted from 0, so 18 rows
        // end in value 17. The grouped list of the next test breaks this rule.
        EXPECT_EQ(r.items[r.rows - 1].value, int32_t(r.rows - 1)) << r.what;
        EXPECT_EQ(r.items[r.rows - 1].caption, Cp(r.last)) << r.what;
    }
    // Decrees 5 and 6 word the same first choice differently, so the row count alone would not
    // show that the wrong list was taken.
    EXPECT_EQ(DomekStrechaItems(5)[0].caption, Cp("se sklonitou střechou"));
    EXPECT_EQ(DomekStrechaItems(6)[0].caption, Cp("se šikmou nebo strmou střechou"));
    // Both sides are pointers: no decree has to give the very list of decree 6, not just one with
    // equal rows.
    EXPECT_EQ(DomekStrechaItems(VYHLASKA_NONE), DomekStrechaItems(6));
    EXPECT_EQ(BudovaUcelItems(1, false)[0].caption, Cp("A. zdravotní péče a služby"));
    // 0x83 is decree 3 with the 0x80 flag set. The flag must be dropped before the list is chosen.
    EXPECT_EQ(BudovaUcelItems(0x83, false), BudovaUcelItems(3, false));
}

TEST(ConstructionTables, FlatsHostBuildingsGroupTheirGarageSpaces) {
    const SelItem* grouped = BudovaUcelItems(11, true);
    // The walk keeps the group markers as values of their own, so the comparison covers the place
    // of each group as well as the order of the choices.
    const std::vector<int32_t> codes = [&] {
        std::vector<int32_t> out;
        for (const SelItem* r = grouped; r->value != SEL_END; ++r)
            out.push_back(r->value);
        return out;
    }();
    // Values 19 and 20 stand beside 9 and 10 inside their groups, so a value is no longer the
    // row's position: value 11 is at index 17. Code that maps a selected row to a purpose has to
    // read the value.
    const std::vector<int32_t> expected = {0,
                                           1,
                                           2,
                                           3,
                                           4,
                                           5,
                                           6,
                                           7,
                                           8,
                                           SEL_GROUP_BEGIN,
                                           9,
                                           19,
                                           SEL_GROUP_END,
                                           SEL_GROUP_BEGIN,
                                           10,
                                           20,
                                           SEL_GROUP_END,
                                           11,
                                           12,
                                           13,
                                           14,
                                           15,
                                           16,
                                           17,
                                           18};
    EXPECT_EQ(codes, expected);
    // Index 9 is the SEL_GROUP_BEGIN row, so a group's heading is the caption of its opening
    // marker. Index 15 is an ordinary choice, value 20, inside the second group.
    EXPECT_EQ(grouped[9].caption, Cp("J. domy vícebytové (typové)"));
    EXPECT_EQ(grouped[15].caption, Cp("K. domy vícebytové (netypové) - garážová stání"));
    EXPECT_EQ(BudovaUcelItems(VYHLASKA_NONE, true), grouped);
    EXPECT_EQ(BudovaUcelItems(10, true), BudovaUcelItems(10, false)); // 8-10 never grouped
}

TEST(ConstructionTables, ElementListsAndTheirChoiceTables) {
    const struct {
        const char* what;
        const ElementRow* list;
        uint32_t rows;
        int32_t element;
        const char* name;
    } rows[] = {
        {"domek 1", DomekKonstrukce(1), 25, 25, "Záchod"},
        {"domek 2", DomekKonstrukce(2), 26, 26, "Ostatní"},
        {"chata 1", ChataKonstrukce(1), 21, 2, "Podezdívka"},
        {"chata 7", ChataKonstrukce(7), 22, 22, "Ostatní"},
        {"chata 8", ChataKonstrukce(8), 22, 2, "Podezdívka jen u typu I"},
        {"vedlejsi", VedlejsiKonstrukce(), 12, 6, "Klempířské práce"},
        {"garaz", GarazKonstrukce(), 12, 10, "Vrata"},
        {"budova", BudovaKonstrukce(), 26, 26, "Instalační pref. jádra"},
        {"hala", HalaKonstrukce(), 25, 23, "Vnitřní hygienická vybavení"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(Count(r.list), r.rows) << r.what;
        // Element codes start at 1, so element n is expected at index n - 1. A row inserted or
        // left out before it would shift the code and fail here.
        EXPECT_EQ(r.list[r.element - 1].Code, r.element) << r.what;
        EXPECT_EQ(r.list[r.element - 1].Name, Cp(r.name)) << r.what;
    }
    // Without a decree the cottage list is the same array as for decree 13.
    EXPECT_EQ(ChataKonstrukce(VYHLASKA_NONE), ChataKonstrukce(13));

    const TSelItems house = DomekKonstrukceItems(1);
    // The count leaves out the end row. It is asserted because the lines below read index 24, the
    // last element, and index 25, the SEL_END row just behind it.
    ASSERT_EQ(house.Count(), 25u);
    EXPECT_EQ(house.Items()[24].value, 25);
    // The choice table builds its caption from the element's code and name, so the text exists
    // only in the table object and not in the element list.
    EXPECT_EQ(house.Items()[24].caption, Cp("25. Záchod"));
    EXPECT_EQ(house.Items()[25].value, SEL_END);
    // The captions live as long as the table, wherever it is moved.
    TSelItems moved = ChataKonstrukceItems(8);
    // Only the target of the move is read afterwards. A caption pointing into storage that the
    // move gave up would show here as a wrong text.
    const TSelItems kept = std::move(moved);
    EXPECT_EQ(kept.Items()[1].caption, Cp("2. Podezdívka jen u typu I"));
    EXPECT_EQ(BudovaKonstrukceItems(13).Items()[0].caption, Cp("1. Základy včetně zemních prací"));
    EXPECT_EQ(HalaKonstrukceItems(13).Count(), 25u);
    EXPECT_EQ(GarazKonstrukceItems(1).Items()[11].caption, Cp("12. Elektroinstalace"));
    EXPECT_EQ(VedlejsiKonstrukceItems(1).Count(), 12u);
}

// For cottages the expected rows fit a * 4 + (k ? 0 : 2) + b: a1 b0 k0 gives 4 + 2 + 0 = 6. Type 4
// leaves k out, so a4 b1 k0 gives 16 + 1 = 17. Under decree 2 the type plays no part: b1 k0 is 3
// even with a = 3.
TEST(ConstructionTables, ShareRowIndicesOfTheTypeAttributes) {
    // The same ancillary building (a1 r0 b1) is row 10 under decree 13 and row 3 under decree 14,
    // so an index is good only for the decree it was computed for.
    const struct {
        const char* what;
        int32_t index;
        // Under decree 11 the building rows follow the grouped choice list with its markers left
        // out: 19 comes after 9 as row 10, then 10 is row 11, 20 is row 12 and 18 ends at row 20.
        // A purpose outside the decree's list falls back to row 0, as 19 does under decree 8 and
        // 18 under decree 7.
        int32_t expected;
    } rows[] = {
        {"chata 8 a4 b1 k0", ChataPodilyIndex(8, 4, 1, 0), 17},
        {"chata 8 a1 b0 k0", ChataPodilyIndex(8, 1, 0, 0), 6},
        {"chata 3 a0 b1 k1", ChataPodilyIndex(3, 0, 1, 1), 1},
        {"chata 2 b1 k0", ChataPodilyIndex(2, 3, 1, 0), 3},
        {"chata 2 b0 k1", ChataPodilyIndex(2, 3, 0, 1), 0},
        {"vedlejsi 13 a1 r0 b1", VedlejsiPodilyIndex(13, 1, 0, 1), 10},
        {"vedlejsi 14 a1 r0 b1", VedlejsiPodilyIndex(14, 1, 0, 1), 3},
        {"vedlejsi 8 a3 r0 b0", VedlejsiPodilyIndex(8, 3, 0, 0), 6},
        {"vedlejsi 7 a0 r1 b1", VedlejsiPodilyIndex(7, 0, 1, 1), 0},
        {"garaz a0 b1 k0", GarazPodilyIndex(0, 1, 0), 3},
        {"garaz a1 b1 k0", GarazPodilyIndex(1, 1, 0), 5},
        {"domek b1 p1", DomekPodilyIndex(1, 1), 3},
        {"budova 11 19", BudovaPodilyIndex(11, 19), 10},
        {"budova 11 10", BudovaPodilyIndex(11, 10), 11},
        {"budova 11 20", BudovaPodilyIndex(11, 20), 12},
        {"budova 11 18", BudovaPodilyIndex(11, 18), 20},
        {"budova 8 19", BudovaPodilyIndex(8, 19), 0},
        {"budova 8 18", BudovaPodilyIndex(8, 18), 18},
        {"budova 7 18", BudovaPodilyIndex(7, 18), 0},
        {"hala 8 12", HalaPodilyIndex(8, 12), 12},
        {"hala 1 13", HalaPodilyIndex(1, 13), 0},
    };
    for (const auto& r : rows)
        EXPECT_EQ(r.index, r.expected) << r.what;
}

TEST(ConstructionTables, ShareRowsBeyondTheHeldRowsAreNone) {
    const uint16_t* garage = GarazPodily(8, 0, 0, 1); // row 0
    // The pointer is dereferenced below, so a missing row has to end the test here.
    ASSERT_NE(garage, nullptr);
    // A garage row holds 12 shares, one for each element of its list, in per mille. They have to
    // add up to 1000.
    EXPECT_EQ(std::accumulate(garage, garage + 12, 0), 1000);
    EXPECT_EQ(garage[1], 289);
    // Decree numbers 0 and 19 lead to the same row pointer as decree 8, so they read the same
    // table.
    EXPECT_EQ(GarazPodilyRow(0, 0), garage);
    EXPECT_EQ(GarazPodilyRow(19, 0), garage);
    EXPECT_EQ(GarazPodily(8, 0, 0, 0), nullptr); // row 2: not held
    // A negative row number has to be refused as well as one that is too high.
    EXPECT_EQ(GarazPodilyRow(8, -1), nullptr);
    EXPECT_EQ(GarazPodilyRow(7, 0), nullptr); // the older table holds no row

    // Stored attributes out of their range never read past a table.
    EXPECT_EQ(ChataPodily(8, 7, 1, 0), nullptr);
    EXPECT_EQ(ChataPodily(8, 255, 255, 255), nullptr);
    EXPECT_EQ(GarazPodily(8, 255, 255, 0), nullptr);
    EXPECT_EQ(VedlejsiPodily(13, 255, 0, 255), nullptr);
    EXPECT_EQ(DomekPodily(8, 255, 255), nullptr);
    EXPECT_EQ(DomekPodily(8, 0, 0), nullptr); // a table without rows
    EXPECT_EQ(BudovaPodilyRow(11, 19), nullptr);
    EXPECT_EQ(HalaPodilyRow(8, 0), nullptr);
}

TEST(ConstructionTables, StandardDescriptions) {
    const struct {
        uint8_t a, b, p;
        uint32_t mask;
    } houses[] = {{0, 0, 0, 0x1},   {1, 1, 1, 0x80},   {0, 1, 0, 0x4},
                  {2, 0, 0, 0x100}, {3, 1, 1, 0x8000}, {255, 0, 0, 0}};
    // The expected bit is a * 4 + b * 2 + p, so 3, 1, 1 gives bit 15, which is 0x8000. A type of
    // 255 yields an empty mask that selects no description. The attributes are cast to int because
    // a uint8_t would print as a character in the failure message.
    for (const auto& h : houses)
        EXPECT_EQ(DomekTypMask(h.a, h.b, h.p), h.mask) << int(h.a) << int(h.b) << int(h.p);
    // Cottage bits fit a * 2 plus 1 when the second argument is 0: type 3 gives bit 7, or 0x80.
    // Type 4 has the single bit 8, whatever the second argument is.
    EXPECT_EQ(ChataTypMask(0, 0), 0x2u);
    EXPECT_EQ(ChataTypMask(3, 0), 0x80u);
    EXPECT_EQ(ChataTypMask(4, 0), 0x100u);
    EXPECT_EQ(ChataTypMask(4, 1), 0x100u);
    EXPECT_EQ(ChataTypMask(255, 0), 0u);
    EXPECT_EQ(GarazTypMask(0, 0), 0x2u);
    EXPECT_EQ(GarazTypMask(1, 0), 0x4u);
    EXPECT_EQ(VedlejsiTypMask(2, 0), 0x20u);
    EXPECT_EQ(VedlejsiTypMask(3, 0), 0x40u);

    // A house's own attributes reach the rows of its walls only.
    TVXString text;
    DomekKonstrukcePopis(text, 13, 2, 0, 0, 0); // masonry: the sample has no row
    EXPECT_TRUE(text.IsEmpty());
    DomekKonstrukcePopis(text, 13, 2, 3, 1, 1); // timber, two floors with a cellar: bit 15
    EXPECT_EQ(std::string(text.c_str()), Cp("Montované panely na bázi dřevní hmoty s tepelnou izolací"));
    // Descriptions are appended to the text, so it has to be emptied before the next one is
    // compared alone.
    text.Clear();
    DomekPopisOfMask(text, 13, 2, 0x100);
    EXPECT_EQ(std::string(text.c_str()),
              Cp("Montovaný (prefa železobeton) s tepelnou izolací, jakékoliv výplňové zdivo"));
    text.Clear();
    // Matching rows are joined without a separator, which is why "zdivo" runs straight into
    // "Montované" in the expected text.
    DomekPopisOfMask(text, 13, 2, 0xFFFFFFFF); // every row of the element, in table order
    EXPECT_EQ(std::string(text.c_str()),
              Cp("Montovaný (prefa železobeton) s tepelnou izolací, jakékoliv výplňové "
                 "zdivoMontované panely na bázi dřevní hmoty s tepelnou izolací"));
    text.Clear();
    // Three calls share one check: since each would append, the text stays empty only if none of
    // them finds a row.
    DomekPopisOfMask(text, 13, 3, 0xFFFFFFFF);
    DomekPopisOfMask(text, 2, 2, 0xFFFFFFFF);
    ChataKonstrukcePopis(text, 8, 1, 0, 0);
    EXPECT_TRUE(text.IsEmpty());

    const struct {
        VyhlaskaCode decree;
        int32_t result;
    } buildings[] = {{1, 2}, {7, 2}, {13, 2}, {0x8D, 2}, {14, 1}, {16, 1}, {VYHLASKA_NONE, 1}, {0, 1}};
    // Decrees 1, 7 and 13 return 2, also with the 0x80 flag (0x8D is 13), while 14, 16, 0 and no
    // decree return 1. The text starts as "x" to show that neither result changes it, even with
    // every mask bit set.
    for (const auto& b : buildings) {
        TVXString out("x");
        EXPECT_EQ(BudovaKonstrukcePopis(out, b.decree, 0xFFFFFFFF, 0), b.result) << int(b.decree);
        EXPECT_EQ(std::string(out.c_str()), "x");
    }
    TVXString hall;
    EXPECT_EQ(HalaKonstrukcePopis(hall, 0x81, 1, 0), 2);
    EXPECT_EQ(HalaKonstrukcePopis(hall, 14, 1, 0), 1);
}

TEST(ConstructionTables, LifetimesAndTheirDefault) {
    using Lifetime = void (*)(int32_t, int32_t&, int32_t&);
    const struct {
        const char* what;
        // The lifetime functions share one signature, so a single loop can run them all through
        // this pointer.
        Lifetime of;
        int32_t index, min, max;
    } rows[] = {
        {"domek 0", &DomekZivotnost, 0, 150, 200},   {"domek 25", &DomekZivotnost, 25, 10, 100},
        {"domek 22", &DomekZivotnost, 22, 15, 30},   {"domek 26", &DomekZivotnost, 26, 10, 100},
        {"domek -1", &DomekZivotnost, -1, 10, 100},  {"chata 19", &ChataZivotnost, 19, 50, 80},
        {"chata 22", &ChataZivotnost, 22, 10, 100},  {"garaz 11", &GarazZivotnost, 11, 25, 50},
        {"garaz 12", &GarazZivotnost, 12, 10, 100},  {"vedlejsi 7", &VedlejsiZivotnost, 7, 80, 200},
        {"budova 25", &BudovaZivotnost, 25, 15, 25}, {"budova 24", &BudovaZivotnost, 24, 10, 100},
        {"budova 9", &BudovaZivotnost, 9, 80, 200},  {"budova 26", &BudovaZivotnost, 26, 10, 100},
    };
    for (const auto& r : rows) {
        // No row expects -1, so a function that leaves one of its outputs unset fails. An index
        // without a row of its own, such as -1, must still give the default of 10 to 100.
        int32_t min = -1, max = -1;
        r.of(r.index, min, max);
        EXPECT_EQ(min, r.min) << r.what;
        EXPECT_EQ(max, r.max) << r.what;
    }
}

} // namespace
