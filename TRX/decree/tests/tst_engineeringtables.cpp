// Outdoor-works items and engineering-structure kinds: look-ups by decree with their defaults, the
// kinds' texts and the wording of the older tables, the priced choices and matrix prices.

#include "EngineeringTables.h"
#include "EngineeringTestTables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Turns the tables' cp1250 text into UTF-8 for comparison with the literals here. Null becomes
// "<null>", so an absent text cannot pass for an empty one.
std::string U(const char* cp1250) {
    return cp1250 ? VXToUtf8(TVXString(cp1250)) : "<null>";
}

// Collects the values up to SEL_END; a null item array gives an empty list. Group markers would be
// collected as well, since only the end marker is left out.
std::vector<int32_t> Codes(const TSelItems& items) {
    std::vector<int32_t> out;
    for (const SelItem* s = items.Items(); s && s->value != SEL_END; ++s)
        out.push_back(s->value);
    return out;
}

TEST(UpravaTables, ItemsPricesUnitsSectionsAndLifetimesByDecree) {
    const struct {
        VyhlaskaCode decree;
        // Unsigned and 32 bits wide so that the section marker 0xFFFF0000 can be asked for like
        // any other code.
        uint32_t code;
        double price;
        uint8_t unit, section;
        // An absent code of a known decree gives the range 0 to 100, while an item may also hold 0
        // to 0, as code 6 of decree 3 does. The two must not be confused.
        int32_t from, to;
    } rows[] = {
        {8, 1, 340, 1, 1, 40, 60},         {1, 1, 340, 1, 1, 40, 60},
        {13, 8, 1180, 1, 2, 80, 100},      {0x88, 7, 12000, 3, 1, 10, 30}, // the bank flag is ignored
        {3, 6, 3500, 2, 1, 0, 0},          {11, 145, 1800, 2, 15, 40, 60},
        {5, 3000, 0, 10, 36, 0, 0},        {8, 2, 0, 0, 0, 0, 100}, // absent code: the defaults
        {8, 0xFFFF0000u, 0, 0, 0, 0, 100},                          // a section marker is no item
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::to_string(r.decree) + " / " + std::to_string(r.code));
        EXPECT_EQ(UpravaCena(r.decree, r.code), r.price);
        EXPECT_EQ(UpravaJednotka(r.decree, r.code), r.unit);
        EXPECT_EQ(UpravaSkupina(r.decree, r.code), r.section);
        // Starting from -1, a value that no row expects, shows that both references are written
        // even for an absent code.
        int32_t from = -1, to = -1;
        UpravaZivotnost(r.decree, r.code, from, to);
        EXPECT_EQ(from, r.from);
        EXPECT_EQ(to, r.to);
    }
    // Decrees without a table: no items, no prices, lifetimes untouched.
    for (VyhlaskaCode d : {VyhlaskaCode(0), VyhlaskaCode(14), VyhlaskaCode(19)}) {
        EXPECT_EQ(UpravaTable(d), nullptr) << int(d);
        EXPECT_FALSE(UpravaItems(d)) << int(d);
        EXPECT_EQ(UpravaCena(d, 1), 0.0);
        // With no table the -1 must stay, unlike an absent code in a decree that has one. A caller
        // therefore has to set its own defaults before the call.
        int32_t from = -1, to = -1;
        UpravaZivotnost(d, 1, from, to);
        EXPECT_EQ(from, -1);
        EXPECT_EQ(to, -1);
    }
}

TEST(UpravaTables, ChoiceTableKeepsTheSections) {
    const TSelItems items = UpravaItems(VYHLASKA_617_2006);
    ASSERT_TRUE(items);
    const SelItem* s = items.Items();
    // The simplified valuation stands before the first section, so the list does not open with a
    // group marker.
    EXPECT_EQ(s[0].value, 3000);
    EXPECT_EQ(U(s[0].caption), "Ocenění zjednodušeným způsobem - procentem");
    EXPECT_EQ(s[1].value, SEL_GROUP_BEGIN);
    EXPECT_EQ(U(s[1].caption), "1. Vodovody");
    EXPECT_EQ(s[2].value, 1);
    EXPECT_EQ(U(s[2].caption), "1.1.1. Přípojka vody DN 25 mm");
    // open is the current group depth: up at a header, down at an end. With open never below 0 and
    // equal numbers of headers and ends, each section is closed after it was opened.
    int headers = 0, ends = 0, open = 0;
    bool cellar = false;
    for (uint32_t i = 0; i < items.Count(); ++i) {
        if (s[i].value == SEL_GROUP_BEGIN) ++headers, ++open;
        if (s[i].value == SEL_GROUP_END) ++ends, --open;
        EXPECT_GE(open, 0);
        EXPECT_EQ(s[i].shortText, nullptr);
        // A section with a single item is the item itself.
        if (s[i].value == 145) cellar = U(s[i].caption) == "15. Zemní sklep zděný nebo betonový" && open == 0;
    }
    EXPECT_EQ(headers, 34);
    EXPECT_EQ(ends, 34);
    EXPECT_TRUE(cellar);
    EXPECT_EQ(U(s[items.Count() - 2].caption), "35. Jiné");
}

// The number printed in a name is not the kind's code and changes with the decree: kind 3 is " 3.
// Mosty" under decree 2 and " 4.  Mosty" under 13, where kind 26 takes the 3. Look-ups have to go
// by code.
TEST(IngTables, KindsAndTheirWordingByDecree) {
    const struct {
        VyhlaskaCode decree;
        size_t kinds;
        uint8_t kind;
        const char* name; // null: the kind is absent
    } rows[] = {
        {1, 20, 20, "18.  Nádrže na tocích, úpravy toku a kanály"},
        {1, 20, 21, nullptr},
        {2, 25, 3, " 3.  Mosty"},
        {8, 25, 16, "15b. Vedení elektrické - sítě osvětlovací nízkého napětí"},
        {8, 25, 25, "23.  Regulační stanice plynu"},
        {8, 25, 26, nullptr},
        {9, 26, 26, "2a. Opěrné zdi"},
        {12, 26, 21, "19.  Plynovody nízkotlaké a středotlaké - volný terén"},
        {13, 26, 26, " 3.  Opěrné zdi"},
        {13, 26, 3, " 4.  Mosty"},
        {16, 26, 18, "17b. Hydromeliorace - Ceny za 1 ha"},
        {0, 26, 25, "24.  Regulační stanice plynu"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::to_string(r.decree) + " / " + std::to_string(r.kind));
        EXPECT_EQ(IngItems(r.decree).Count(), r.kinds);
        // An absent kind gives a null name, which U turns into the same "<null>" that the row
        // expects.
        EXPECT_EQ(U(IngNazev(r.decree, r.kind)), r.name ? r.name : "<null>");
    }
    // Table order: the retaining walls after the tanks from 452/2003 on.
    EXPECT_EQ(Codes(IngItems(VYHLASKA_452_2003))[2], 26);
    EXPECT_EQ(Codes(IngItems(VYHLASKA_3_2008))[2], 26);
    EXPECT_EQ(Codes(IngItems(VYHLASKA_540_2002))[2], 3);

    EXPECT_EQ(U(IngJednotka(13, 18)), "ha");
    EXPECT_EQ(U(IngPopisek1(13, 11)), "Profil potrubí DN v mm");
    EXPECT_EQ(U(IngPopisek2(13, 26)), "druh svislé konstrukce");
    EXPECT_EQ(IngPopisek2(13, 5), nullptr);
    // Decree 1 has no kind 26, so its unit is null; IngJednotkaText gives an empty string for the
    // same pair.
    EXPECT_EQ(IngJednotka(1, 26), nullptr);
    EXPECT_EQ(U(IngRoleItems()[1].caption), "Příslušenství stavby hlavní");
}

// The plain form writes "m2", the rich one raises the digit with an RTF group. An absent kind
// gives an empty text rather than a null.
TEST(IngTables, UnitTextPlainOrRich) {
    const struct {
        VyhlaskaCode decree;
        uint8_t kind;
        bool plain;
        const char* text;
    } rows[] = {
        {13, 3, true, "m2 plochy mostovky"},
        {13, 3, false, "m{\\super 2} plochy mostovky"},
        {8, 1, true, "m3 obestavěného prostoru"},
        {8, 7, true, "m"},
        {1, 26, true, ""},
    };
    for (const auto& r : rows)
        EXPECT_EQ(VXToUtf8(IngJednotkaText(r.decree, r.kind, r.plain)), r.text) << int(r.kind);
    // Each call gives a value of its own.
    const TVXString a = IngJednotkaText(13, 3, true);
    const TVXString b = IngJednotkaText(13, 1, true);
    // Both values are read only after the second call, so a buffer shared between calls would show
    // as the wrong first text.
    EXPECT_EQ(VXToUtf8(a), "m2 plochy mostovky");
    EXPECT_EQ(VXToUtf8(b), "m3 obestavěného prostoru");
}

TEST(IngTables, ChoicesOfTheFirstKind) {
    EXPECT_EQ(Codes(IngVolby1(8, 1)), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(U(IngVolba1Nazev(8, 1, 2)), "Zásobníky věžové (sila)");
    EXPECT_EQ(U(IngVolba2Nazev(13, 1, 3)), "monolitická betonová plošná");
    EXPECT_EQ(IngVolba2Nazev(13, 1, 9), nullptr);
    EXPECT_EQ(IngVolba1Nazev(13, 2, 1), nullptr);
    // Decree 8 has no kind 26, so there is no list at all and the result tests false.
    EXPECT_FALSE(IngVolby1(8, 26));
    EXPECT_EQ(IngVolby1(8, 2).Count(), 0u);
    // The decrees' matrices are not held: nothing is priced.
    EXPECT_EQ(IngVolby2(8, 1, 1).Count(), 0u);
    EXPECT_EQ(IngCena(8, 1, 1, 1), 0.0);
}

// Runs the look-ups on a small table of the tests, passed in by its rows. For kind 1, object 1 has
// a price only for construction 2, object 2 for 1 and 3, and object 3 for none; IngVolby2In offers
// just the priced ones.
TEST(IngTables, PricedChoicesAndMatrixPrices) {
    const IngKindRow* t = EngineeringTestTables::IngTest.Rows;
    EXPECT_EQ(Codes(IngVolby2In(t, 1, 1)), (std::vector<int32_t>{2}));
    EXPECT_EQ(Codes(IngVolby2In(t, 1, 2)), (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(Codes(IngVolby2In(t, 1, 3)), std::vector<int32_t>{});
    EXPECT_EQ(Codes(IngVolby2In(t, 1, 7)), (std::vector<int32_t>{2})); // absent: the first row
    EXPECT_EQ(Codes(IngVolby2In(t, 2, 1)), std::vector<int32_t>{});
    const struct {
        uint8_t kind;
        int32_t v1, v2;
        double price;
    } rows[] = {
        {1, 1, 2, 5200}, {1, 2, 3, 3900}, {1, 2, 1, 4100},
        {1, 2, 9, 4100}, // a construction the kind lacks prices the first column
        {1, 9, 2, 5200}, // an object it lacks the first row
        {1, 3, 3, 0},    {2, 1, 1, 0},    {5, 1, 1, 0},
    };
    // A fallback picks a row or a column, never another kind: object 9 with construction 2 reads
    // 5200 from the first row, while the absent kind 5 gives 0. The cast makes the uint8_t kind
    // print as a number.
    for (const auto& r : rows)
        EXPECT_EQ(IngCenaIn(t, r.kind, r.v1, r.v2), r.price) << int(r.kind) << " " << r.v1 << " " << r.v2;
}

} // namespace
