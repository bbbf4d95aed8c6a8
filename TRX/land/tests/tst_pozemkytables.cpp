// The land tables by decree: which version each decree code gets, the rows in order, the kinds'
// short texts, the deduction rows' signs, groups and report texts, and the sheets' rows.

#include "PozemkyTables.h"

#include "PozemkyData.h"
#include "TestUtils.h"

#include "VXBasic.h"
#include "VXString.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// Covers every decree code from 0 to 13, then codes beyond the known ones. The entry 0x80 | 3 has
// to act like 3, and 255 like 127, since the high bit is ignored.
const std::vector<VyhlaskaCode> kCodes = {0,  1,  2,  3,  4,  5,  6,  7,  8,   9,        10, 11,
                                          12, 13, 14, 15, 16, 17, 18, 19, 127, 0x80 | 3, 255};

// Collects the values in table order, with the group markers among them. A null table gives an
// empty list.
std::vector<int32_t> Codes(const SelItem* t) {
    std::vector<int32_t> out;
    for (; t && t->value != SEL_END; ++t)
        out.push_back(t->value);
    return out;
}

// A missing text becomes "(null)", so a comparison fails with a readable message and does not
// crash.
std::string Utf8(const char* cp) {
    return cp ? VXToUtf8(TVXString(cp)) : std::string("(null)");
}

// Each family's version groups as the decree groups name them: a code's group is the first code of
// its group; codes outside 1..13 fall to the default group 0.
struct Family {
    const char* name;
    // The tables have different row types, so they are passed as plain addresses. The test
    // compares identity, not content.
    std::function<const void*(VyhlaskaCode)> table;
    // Each inner list holds the codes that share one table, and its first code serves as the name
    // of the group. The newest group must come last, because the default is taken from there.
    std::vector<std::vector<int>> groups;
    // Set where a code outside the groups gets no table at all instead of the newest one.
    bool nullDefault = false;
};

// The high bit is removed before the search: in Stav1Typ, 0x80 | 3 falls into group 3, 12 into
// group 11 and 14 into the default group 0.
int GroupOf(const Family& f, VyhlaskaCode code) {
    const int low = code & 0x7F;
    for (const auto& g : f.groups)
        for (int c : g)
            if (c == low) return g.front();
    return 0;
}

// Checks two things for each family: codes of one group get the very same table, and different
// groups get different tables. Both rest on addresses, so two equal copies of a table would count
// as different.
TEST(PozemkyTables, EachDecreeCodeGetsItsFamilysVersion) {
    const std::vector<Family> families = {
        {"Stav1Typ",
         [](VyhlaskaCode c) -> const void* { return Stav1TypItems(c); },
         {{1, 2}, {3}, {4}, {5, 6, 7}, {8, 9}, {10}, {11, 12}, {13}}},
        {"Stav2Typ",
         [](VyhlaskaCode c) -> const void* { return Stav2TypItems(c); },
         {{1, 2}, {3}, {4}, {5, 6, 7}, {8, 9}, {10}},
         true},
        {"Stav3Typ",
         [](VyhlaskaCode c) -> const void* { return Stav3TypItems(c); },
         {{1, 2}, {3, 4, 5, 6, 7}, {8, 9}, {10}, {11, 12}, {13}}},
        {"JineTyp",
         [](VyhlaskaCode c) -> const void* { return JineTypItems(c); },
         {{1, 2}, {3}, {4}, {5, 6, 7}, {8, 9, 10}, {11, 12}, {13}}},
        {"VodniTyp",
         [](VyhlaskaCode c) -> const void* { return VodniTypItems(c); },
         {{1, 2}, {3, 4}, {5}, {6, 7}, {8, 9, 10, 11, 12}, {13}}},
        {"Stav1Srazky",
         [](VyhlaskaCode c) -> const void* { return Stav1SrazkyRows(c); },
         {{1, 2}, {3, 4}, {5}, {6, 7}, {8, 9}, {10}, {11, 12}, {13}}},
        {"Stav2Srazky",
         [](VyhlaskaCode c) -> const void* { return Stav2SrazkyRows(c); },
         {{1}, {2, 3, 4, 5}, {6, 7}, {8, 9}, {10, 11, 12, 13}}},
        {"Stav1Upravy",
         [](VyhlaskaCode c) -> const void* { return GetStavPozemkySrazkyDef(c); },
         {{1, 2, 3, 4}, {5}, {6, 7}, {8, 9}, {10}, {11, 12}, {13}}},
    };
    for (const Family& f : families) {
        std::map<int, const void*> seen; // group -> table
        for (VyhlaskaCode code : kCodes) {
            const int group = GroupOf(f, code);
            const void* t = f.table(code);
            // For Stav2Typ this also covers the codes 11, 12 and 13, which are real decrees but
            // belong to none of its groups.
            if (group == 0 && f.nullDefault) {
                EXPECT_EQ(t, nullptr) << f.name << " code " << int(code);
                continue;
            }
            ASSERT_NE(t, nullptr) << f.name << " code " << int(code);
            // The default is the newest version.
            const int key = group == 0 ? f.groups.back().front() : group;
            // The first code of a group stores its table; for later codes emplace changes nothing
            // and hands back the stored one to compare with.
            auto [it, fresh] = seen.emplace(key, t);
            EXPECT_EQ(it->second, t) << f.name << " code " << int(code);
        }
        // The map turned around, from table to group. A table already entered under another group
        // makes the insertion fail, which reveals two versions that were not kept apart.
        std::map<const void*, int> distinct;
        for (const auto& [group, t] : seen)
            EXPECT_TRUE(distinct.emplace(t, group).second) << f.name << " groups share a table";
    }
    // Forest sheets are tested from the newest down, so code 0 gets the oldest.
    for (VyhlaskaCode code : kCodes) {
        const int low = code & 0x7F;
        // Each limit is the first code of a group: 12 goes to 8, 7 to 5, 4 to 1 and 127 to 13.
        // Code 0 ends at 1, the opposite of the families above, where it gets the newest table.
        const int want = low >= 13 ? 13 : low >= 8 ? 8 : low >= 5 ? 5 : 1;
        EXPECT_EQ(GetLesSrazkyDef(code), GetLesSrazkyDef(VyhlaskaCode(want))) << int(code);
    }
}

// The values are stored kinds and the table order is the order in the list, so the two differ:
// code 10 puts kind 6 between 2 and 3. Sorting a table by value would fail here.
TEST(PozemkyTables, TypeTablesInTheirOrderWithShortTexts) {
    EXPECT_EQ(Codes(Stav1TypItems(10)), (std::vector<int32_t>{0, 1, 2, 6, 3, 4, 7, 5}));
    EXPECT_EQ(Codes(Stav1TypItems(13)), (std::vector<int32_t>{0, 1, 2, 3, 8, 9, 4, 10, 5}));
    EXPECT_EQ(Codes(Stav1TypItems(1)), (std::vector<int32_t>{0, 3}));
    EXPECT_EQ(Codes(Stav3TypItems(13)), (std::vector<int32_t>{0, 4, 1, 5, 2, 3}));
    // The markers that open and close a group are rows of the table themselves and appear among
    // the values.
    EXPECT_EQ(Codes(JineTypItems(13)), (std::vector<int32_t>{0, SEL_GROUP_BEGIN, 1, 3, SEL_GROUP_END}));

    // The same kind has another text under another decree, so each case names a table and a kind.
    // Code 127 is included to show that an unknown decree takes the texts of the newest version.
    const struct {
        const SelItem* table;
        int32_t kind;
        const char* shortText; // UTF-8; empty: the kind has none
    } cases[] = {
        {Stav1TypItems(13), 9, "§ 28 odst. 7 b)"},
        {Stav1TypItems(127), 10, "§ 32 odst. 1 (§28 o. 7b)"},
        {Stav1TypItems(13), 6, ""},
        {Stav1TypItems(10), 7, "§ 31 odst. 1 (dle §28 o. 5)"},
        {Stav1TypItems(8), 0, "§ 28 odst. 1 a 2"},
        {Stav2TypItems(4), 4, "§ 26 odstavec 1"},
        {Stav2TypItems(13), 0, ""},
        {Stav3TypItems(2), 3, "Cenová mapa"},
        {Stav3TypItems(7), 1, "§ 23 odstavec 9"},
        {JineTypItems(11), 2, "§ 31 odst. 4 (zastavitelná pl.)"},
        {JineTypItems(4), 0, "§ 26 odstavec 2"},
        {VodniTypItems(6), 3, "§ 27 odst. 7 (močály)"},
        {VodniTypItems(13), 1, "§ 31 odst. 4 (nad 200 m)"},
        {VodniTypItems(1), 2, ""},
    };
    // A kind missing from the table and a kind without a short text have the same expected result,
    // an empty string.
    for (const auto& c : cases)
        EXPECT_EQ(VXToUtf8(TypShortText(c.table, c.kind)), c.shortText) << c.kind;

    // The caption keeps its leading blanks and the spelling of the decree's list.
    EXPECT_EQ(Utf8(FindSelItem(3, VodniTypItems(6))->caption),
              "       Pozemky velkých vodních nádrží a ostatních vodních ploch dle § 27 odst. 7 (močály)");
    EXPECT_EQ(Utf8(FindSelItem(0, VodniTypItems(5))->caption),
              "Pozemky rybníků a malých vodnich nádrží dle § 27 odst. 6");
}

TEST(PozemkyTables, GroupCaptionsCannotBeChosen) {
    // In this version the group stands at the start: the heading, kinds 0 and 1 inside it, the end
    // marker, and then kinds 2 and 3 outside.
    const SelItem* water = VodniTypItems(6);
    EXPECT_EQ(Codes(water), (std::vector<int32_t>{SEL_GROUP_BEGIN, 0, 1, SEL_GROUP_END, 2, 3}));
    EXPECT_EQ(Utf8(water[0].caption), "Pozemky rybníků a malých vodnich nádrží dle § 27 odst. 6");
    // The heading carries no kind: its caption is shown, never stored as a plot's kind.
    EXPECT_EQ(water[0].shortText, nullptr);
    // Looking the heading up by its marker value must give an empty text, just as for a kind
    // without one.
    EXPECT_EQ(VXToUtf8(TypShortText(water, SEL_GROUP_BEGIN)), "");
}

// The part of a deduction row that list one is checked for, with kind and group reduced to a sign
// and a yes or no.
struct DeductionView {
    uint16_t index;
    int sign;
    bool first;
};

// Walks to the closing row with Index 65535. A Kind of 2 or more is a deduction and gives -1, a
// lower one is a surcharge and gives 1; Group 1 marks the first group.
std::vector<DeductionView> View(const TLandDeductionRow* rows) {
    std::vector<DeductionView> out;
    for (; rows->Index != 65535; ++rows)
        out.push_back({rows->Index, rows->Kind >= 2 ? -1 : 1, rows->Group == 1});
    return out;
}

// Both expected lists are in table order, so moving a row fails even when its sign and group stay
// right. The two properties are independent: under code 13, row 21 is in the first group but no
// surcharge, and row 15 is a surcharge outside it.
TEST(PozemkyTables, ListOneRowsCarryTheirSignAndFirstGroup) {
    const struct {
        VyhlaskaCode code;
        // The number of rows before the closing one. It catches a row added or lost among the
        // deductions outside the first group, which neither list below mentions.
        size_t rows;
        std::vector<uint16_t> first;
        std::vector<uint16_t> surcharges;
    } cases[] = {
        {13, 23, {21, 19, 22, 17, 16}, {15, 22, 17, 16}},
        {11, 24, {21, 19, 31, 22}, {22, 17, 16, 15}},
        {10, 29, {21, 19, 22, 17, 23, 24, 25, 26, 27, 28}, {22, 17, 23, 24, 25, 26, 27, 28, 16, 15, 29}},
        {8, 22, {21, 19, 22, 17}, {22, 17, 16, 15}},
        {6, 20, {19}, {15, 16, 17}},
        {5, 19, {19}, {15, 16, 17}},
        {4, 19, {19}, {15, 16, 17}},
        {1, 18, {19}, {15, 16, 17}},
    };
    for (const auto& c : cases) {
        const auto rows = View(Stav1SrazkyRows(c.code));
        EXPECT_EQ(rows.size(), c.rows) << int(c.code);
        std::vector<uint16_t> first, plus;
        for (const auto& r : rows) {
            // One row can enter both lists, as row 22 does under code 13.
            if (r.first) first.push_back(r.index);
            if (r.sign > 0) plus.push_back(r.index);
        }
        EXPECT_EQ(first, c.first) << int(c.code);
        EXPECT_EQ(plus, c.surcharges) << int(c.code);
        // Walks the table itself because the view leaves the limit out. Rows of list one carry the
        // limit 0; the ranges checked for this list are the Max values of its sheets.
        for (const TLandDeductionRow* r = Stav1SrazkyRows(c.code); r->Index != 65535; ++r)
            EXPECT_EQ(r->Limit, 0) << int(c.code) << " #" << r->Index;
    }
    EXPECT_EQ(Utf8(FindLandDeduction(Stav1SrazkyRows(13), 16)->Text),
              "1.3. Pozemek pro stavbu s komerční využitelností:");
    EXPECT_EQ(Utf8(FindLandDeduction(Stav1SrazkyRows(3), 14)->Text),
              "10.5. Omezení užívání pozemku - inundační pásmo:");
    // Row 20 begins with the version for codes 6 and 7, which is also why code 6 has 20 rows above
    // and code 5 has 19.
    EXPECT_EQ(FindLandDeduction(Stav1SrazkyRows(5), 20), nullptr);
    EXPECT_NE(FindLandDeduction(Stav1SrazkyRows(6), 20), nullptr);
}

// The same row number changes its limit and its wording from decree to decree: row 4 has the limit
// 25 under code 1 and 15 under code 5, and under code 10 another text.
TEST(PozemkyTables, ListTwoAndThirdListRows) {
    const struct {
        VyhlaskaCode code;
        uint16_t index;
        uint16_t limit;
        uint8_t kind;
        const char* text;
    } cases[] = {
        {1, 4, 25, 3, "8. Rekreační chaty v osadách:"},
        {5, 4, 15, 3, "8. Rekreační chaty v osadách:"},
        {9, 7, 35, 3, "10. Zahrádkářské chaty v osadách:"},
        {10, 4, 15, 3, "8. Rekreační nebo zahrádkářské chaty v osadách:"},
        {13, 8, 5, 2, "5.1. Ztížené základové podmínky - svažitost terénu:"},
        {6, 6, 5, 3, "6.5. Omezení užívání poz. - stavební uzávěra:"},
        {7, 5, 10, 3, "9. Výměra pozemku je menší než 400 m{\\super 2}:"},
    };
    for (const auto& c : cases) {
        const TLandDeductionRow* r = FindLandDeduction(Stav2SrazkyRows(c.code), c.index);
        // Ends the test on a missing row, since the pointer is used right after.
        ASSERT_NE(r, nullptr) << int(c.code) << " #" << c.index;
        EXPECT_EQ(r->Limit, c.limit);
        EXPECT_EQ(r->Kind, c.kind);
        EXPECT_EQ(Utf8(r->Text), c.text);
    }
    // Rows can also disappear: row 6 is absent under code 5 but present under 6, and row 7 is
    // present under 9 but absent under 10.
    EXPECT_EQ(FindLandDeduction(Stav2SrazkyRows(5), 6), nullptr);
    EXPECT_EQ(FindLandDeduction(Stav2SrazkyRows(10), 7), nullptr);

    std::vector<uint16_t> limits;
    for (const TLandDeductionRow* r = Stav3SrazkyRows(); r->Index != 65535; ++r) {
        // The limits collected so far number as many as the rows already passed, so this demands
        // that Index counts up from 0 without a gap or a repeat.
        EXPECT_EQ(r->Index, limits.size());
        EXPECT_EQ(r->Kind, 2);
        limits.push_back(r->Limit);
    }
    EXPECT_EQ(limits, (std::vector<uint16_t>{15, 10, 5, 20, 10, 5, 25, 15, 10, 5, 25, 55}));

    // The distance codes start at 1, and code 0 has no row. The lookup result is used without a
    // null check, so a missing code stops the whole test program.
    std::vector<uint16_t> distance;
    for (uint16_t c = 1; c <= 4; ++c)
        distance.push_back(FindLandDeduction(ZemVzdalenostRows(), c)->Limit);
    EXPECT_EQ(distance, (std::vector<uint16_t>{3, 6, 10, 15}));
    EXPECT_EQ(FindLandDeduction(ZemVzdalenostRows(), 0), nullptr);
    EXPECT_EQ(Utf8(FindLandDeduction(ZemSrazkyRows(), 5)->Text),
              "vlivem imisního zatížení - při silném znečištění");
}

// A sheet row in a form that can be kept and compared. Min and Title are left out, and tests that
// need them go to the row itself.
struct SheetView {
    uint8_t kind;
    int32_t max;
    uint8_t type;
    std::string item;
};

// Walks to the closing row with Kind 0. A row that refers to no item gets an empty string, because
// a std::string cannot be built from null.
std::vector<SheetView> Sheet(const TUpravyItem* rows) {
    std::vector<SheetView> out;
    for (; rows->Kind != 0; ++rows)
        out.push_back({rows->Kind, rows->Max, rows->DataType, rows->Reference ? rows->Reference : ""});
    return out;
}

// Finds the first row bound to that item by comparing the text, not the address. Rows without a
// reference are skipped, and null means that the sheet has no such row.
const TUpravyItem* SheetRow(const TUpravyItem* rows, const char* item) {
    for (; rows->Kind != 0; ++rows)
        if (rows->Reference && std::strcmp(rows->Reference, item) == 0) return rows;
    return nullptr;
}

TEST(PozemkyTables, SheetsOfListOne) {
    // 3/2008: every deduction before the four surcharges, Words from 0.
    const auto s13 = Sheet(GetStavPozemkySrazkyDef(13));
    // Has to stop the test on a wrong size, because the loop below starts at size - 4, which would
    // wrap around to a huge number for a shorter sheet.
    ASSERT_EQ(s13.size(), 26u);
    std::vector<std::string> tail;
    // The last four rows must all be of kind 2, and their items are compared in order.
    for (size_t i = s13.size() - 4; i < s13.size(); ++i) {
        EXPECT_EQ(s13[i].kind, 2);
        tail.push_back(s13[i].item);
    }
    EXPECT_EQ(tail, (std::vector<std::string>{"Stav1 srazky.#22", "Stav1 srazky.#15", "Stav1 srazky.#16",
                                              "Stav1 srazky.#17"}));
    // Written as i + 4 < size because the size is unsigned and a subtraction could wrap. With 26
    // rows it covers the first 22, where kind 2 must not appear.
    for (size_t i = 0; i + 4 < s13.size(); ++i)
        EXPECT_TRUE(s13[i].kind == 1 || s13[i].kind == 3) << s13[i].item;
    // Min is missing from the view, so the rows are walked again in the table. Rows of kind 1
    // carry the data type 0 and the others 3.
    for (const TUpravyItem* r = GetStavPozemkySrazkyDef(13); r->Kind; ++r) {
        EXPECT_EQ(r->Min, 0);
        EXPECT_EQ(r->DataType, r->Kind == 1 ? 0 : 3);
    }

    // Pairs of cases fix where a row comes in or goes out. Row 21 is absent under code 6 and
    // present under 8, and row 16 has the maximum 100 under code 10 but 125 under 13.
    const struct {
        VyhlaskaCode code;
        const char* item;
        int32_t max; // -1: the row is absent
    } rows[] = {
        {13, "Stav1 srazky.#21", 20},  {13, "Stav1 srazky.#16", 125}, {13, "Stav1 srazky.#31", -1},
        {11, "Stav1 srazky.#31", 25},  {10, "Stav1 srazky.#30", -1},  {10, "Stav1 srazky.#16", 100},
        {10, "Stav1 srazky.#29", 100}, {10, "Stav1 srazky.#24", 30},  {8, "Stav1 srazky.#23", -1},
        {8, "Stav1 srazky.#21", 20},   {6, "Stav1 srazky.#21", -1},   {6, "Stav1 srazky.#20", 5},
        {5, "Stav1 srazky.#20", -1},   {5, "Stav1 srazky.#19", 50},   {4, "Stav1 srazky.#19", -1},
        {1, "Stav1 srazky B", 0},
    };
    for (const auto& r : rows) {
        const TUpravyItem* row = SheetRow(GetStavPozemkySrazkyDef(r.code), r.item);
        // A row expected to be absent has no maximum to compare, so the case ends here.
        if (r.max < 0) {
            EXPECT_EQ(row, nullptr) << int(r.code) << " " << r.item;
            continue;
        }
        ASSERT_NE(row, nullptr) << int(r.code) << " " << r.item;
        EXPECT_EQ(row->Max, r.max) << int(r.code) << " " << r.item;
    }
    // Code 3 shares its sheet with code 1, where the same item was found above, so the pointer is
    // used directly. The row differs from the others in its kind 5.
    const TUpravyItem* check = SheetRow(GetStavPozemkySrazkyDef(3), "Stav1 srazky B");
    EXPECT_EQ(check->Kind, 5);
    EXPECT_EQ(check->DataType, 3);
    EXPECT_EQ(Utf8(check->Title), "Samostatné sídlo nebo část obce, které nejsou s obcí stavebně srostlé.");
    EXPECT_EQ(
        Utf8(SheetRow(GetStavPozemkySrazkyDef(13), "Stav1 srazky.#21")->Title),
        "Pozemek v obci uvedené v odstavci1 písmeno b), d), f), h), j), vzhledem k její nevýznamnosti z "
        "hlediska geografického, hospodářského či kulturního:");
    // Titles are compared letter for letter, spacing included, so a change of wording in the table
    // shows up here.
    EXPECT_EQ(Utf8(SheetRow(GetStavPozemkySrazkyDef(10), "Stav1 srazky.#24")->Title),
              "Velmi dobré klimatické podmínky zejména sohledem na sezóní provoz:");
    EXPECT_EQ(Utf8(SheetRow(GetStavPozemkySrazkyDef(7), "Stav1 srazky.#17")->Title),
              "Pozemek na hlavních třídách, hlavních náměstích nebo jiných výhodně položených částech obce s "
              "ohledem na účel užití stavby na něm zřízené nebo k její výstavbě určený:");
}

// Each newer sheet ends with a later item: #8 up to code 4, #10 from 5, #12 from 8 and #15 from
// 13. The cases take codes on both sides of these limits, with 127 for the newest and 0 for the
// oldest.
TEST(PozemkyTables, ForestSheetsEndByDecree) {
    const struct {
        VyhlaskaCode code;
        const char* last;
        size_t rows;
    } cases[] = {{13, "Les srazky.#15", 23}, {127, "Les srazky.#15", 23}, {12, "Les srazky.#12", 18},
                 {8, "Les srazky.#12", 18},  {7, "Les srazky.#10", 15},   {5, "Les srazky.#10", 15},
                 {4, "Les srazky.#8", 11},   {0, "Les srazky.#8", 11}};
    for (const auto& c : cases) {
        const auto s = Sheet(GetLesSrazkyDef(c.code));
        // Also protects the next check, since back() may not be called on an empty vector.
        ASSERT_EQ(s.size(), c.rows) << int(c.code);
        EXPECT_EQ(s.back().item, c.last) << int(c.code);
        // Forest rows other than kind 1 have the data type 2, unlike the sheets of list one with
        // 3.
        for (const auto& r : s)
            EXPECT_EQ(r.type, r.kind == 1 ? 0 : 2) << r.item;
    }
    EXPECT_EQ(SheetRow(GetLesSrazkyDef(13), "Les srazky.#0")->Max, 60);
    EXPECT_EQ(Utf8(SheetRow(GetLesSrazkyDef(13), "Les srazky.#15")->Title),
              "Edafické kategorie B, K, M, S, W (s číslicí 9 na konci):");
}

TEST(PozemkyTables, LandBoughtByTheState) {
    // The position in this array is the kind of land, so its order must match the table's.
    const uint16_t prices[] = {60, 80, 60, 50, 40, 50, 25};
    for (uint8_t k = 0; k < 7; ++k)
        EXPECT_EQ(DruhMinCena(k), prices[k]) << int(k);
    // Kind 7 is the first one past the end and 255 the largest a byte can hold; both must give 0
    // instead of reading beyond the prices.
    EXPECT_EQ(DruhMinCena(7), 0);
    EXPECT_EQ(DruhMinCena(255), 0);
    const SelItem* items = GetDruhMinCenaItems();
    EXPECT_EQ(Codes(items), (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6}));
    // The price is part of the caption's text, so the 60 for kind 2 stands in two places and both
    // have to be changed together.
    EXPECT_EQ(Utf8(items[2].caption), "silnice I. třídy ( 60,-Kč )");
    EXPECT_EQ(items[6].shortText, nullptr);
}

// Every land table that holds a sample of its decree's rows is named in the README.
TEST(PozemkyTables, EverySampleTableIsNamedInTheReadme) {
    // The path starts from the source directory set when the tests are built, so the result does
    // not depend on where the program is started.
    const std::string readme = testutils::ReadBytes(std::string(TRX_TEST_SOURCE_DIR) + "/../../README.md");
    // An empty text would make every search below fail, so the test stops here with one clear
    // failure.
    ASSERT_FALSE(readme.empty());
    uint32_t samples = 0;
    for (uint32_t i = 0; i < PozemkyData::TableCount; ++i) {
        const TDecreeTableInfo& t = PozemkyData::Tables[i];
        if (!t.Sample) continue;
        ++samples;
        // The backticks are part of the search, so a name that is just the beginning of a longer
        // one does not count as found.
        EXPECT_NE(readme.find(std::string("`") + t.Name + "`"), std::string::npos) << t.Name;
    }
    // Fixes the number of samples, so the loop cannot pass merely because no table is marked.
    // Marking a table as a sample, or completing one, means changing this number too.
    EXPECT_EQ(samples, 6u);
}

} // namespace
