// The Kp, K5 and building-land tables and their look-ups, without appraisals or a lexicon.

#include "BuildingLandPrice.h"
#include "K5.h"
#include "Kp.h"
#include "KpTestTables.h"
#include "VXBasic.h"
#include "VXString.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// A null caption becomes a visible word, so it cannot be mistaken for an empty one.
std::string Utf8(const char* cp1250) {
    return cp1250 ? VXToUtf8(TVXString(cp1250)) : std::string("<null>");
}

// One line a row: "[" caption for a group, "]" for its end, else code, caption and short text.
std::vector<std::string> Lines(const SelItem* items) {
    // Walks up to the end marker, so the list must exist even when it has no rows. Nesting shows
    // only through the order of the brackets, which lets a whole tree be compared as a flat
    // vector.
    std::vector<std::string> out;
    for (const SelItem* r = items; r->value != SEL_END; ++r) {
        if (r->value == SEL_GROUP_BEGIN)
            out.push_back("[" + Utf8(r->caption));
        else if (r->value == SEL_GROUP_END)
            out.push_back("]");
        else
            out.push_back(std::to_string(r->value) + " " + Utf8(r->caption) +
                          (r->shortText ? " /" + Utf8(r->shortText) : ""));
    }
    return out;
}

TEST(KpColumn, KindAndPurposeGiveTheColumnByDecree) {
    // Several rows sit on either side of a change between decrees: category 0 with type 18 gives
    // column 10 under code 5 and 5 under code 8, and type 25 gives 10 under 14 but 0 under 15.
    // Type 0x10009 gives 6 and 0x109 gives 10, so the second byte of the type matters here. 0x88
    // must answer as 8 does.
    const struct {
        VyhlaskaCode decree;
        uint16_t category;
        int32_t type;
        uint16_t column;
    } rows[] = {
        {11, 0, 19, 6},     {11, 101, 19, 12}, {11, 102, 7, 2},  {11, 200, 3, 10}, {16, 101, 9, 6},
        {16, 200, 0, 6},    {8, 101, 9, 12},   {8, 101, 17, 7},  {8, 101, 19, 10}, {3, 101, 9, 6},
        {3, 103, 0, 10},    {5, 103, 0, 12},   {8, 103, 0, 10},  {13, 104, 15, 2}, {13, 105, 9, 7},
        {15, 0, 25, 0},     {14, 0, 25, 10},   {8, 0, 18, 5},    {5, 0, 18, 10},   {16, 1, 26, 0},
        {15, 1, 26, 0},     {14, 1, 26, 10},   {8, 200, 2, 10},  {9, 200, 2, 11},  {14, 200, 3, 10},
        {7, 200, 0, 10},    {4, 4, 0, 9},      {6, 5, 3, 8},     {6, 6, 0, 8},     {12, 3, 7, 11},
        {8, 0, 0x10009, 6}, {8, 0, 0x109, 10}, {0x88, 0, 18, 5}, {1, 0, 9, 6},     {19, 0, 25, 0},
    };
    for (const auto& r : rows)
        EXPECT_EQ(KpColumn(r.decree, r.category, r.type), r.column)
            << int(r.decree) << " " << r.category << " " << r.type;
}

TEST(KpValue, TellingRowsAndMissingTerritories) {
    // Two kinds of absence are kept apart. A row that exists but has no figure in the column gives
    // 0.0, as 210100 under code 16 in column 12; a territory without a row, or a column past the
    // last, gives the neutral 1.0. Column 13 is still inside the row and 14 is outside.
    const struct {
        uint32_t code;
        VyhlaskaCode decree;
        uint8_t column;
        double kp;
    } rows[] = {
        {210106, 8, 8, 1.203},  {110050, 3, 0, 1.914},   {110050, 3, 11, 0.497}, {990150, 13, 12, 1.079},
        {210100, 16, 9, 1.407}, {210100, 16, 12, 0.0},   {110050, 3, 12, 0.0},   {210106, 0x88, 8, 1.203},
        {210106, 9, 8, 1.0},    {110050, 16, 10, 1.0},   {0, 8, 8, 1.0},         {999999, 13, 0, 1.0},
        {210100, 1, 10, 1.475}, {210100, 19, 11, 1.492}, {210106, 8, 13, 0.0},   {210106, 8, 14, 1.0},
        {210106, 8, 0, 0.619},
    };
    // In this order the remembered row of one decree is tried on the next one's table.
    for (const auto& r : rows)
        EXPECT_DOUBLE_EQ(KpValue(r.code, r.decree, r.column), r.kp) << r.code << " " << int(r.decree);
    EXPECT_EQ(KpTable(3)[1].Code, 0u) << "end row";
    EXPECT_EQ(KpTable(10)[0].Code, 0u) << "a decree without sample rows has an empty table";
}

TEST(KpCorrection, LimitsByDecree) {
    // The pairs lie mostly just past a limit: 10 % for codes 6 and 7, 15 % for 8, 20 % for 10, 25
    // % for 11 and 15, and 30 % for 16, in both directions where both are tried. Codes 1, 3, 5 and
    // 19 return the input as it is, and a correction not given becomes 0.
    const struct {
        VyhlaskaCode decree;
        double in, out;
    } rows[] = {{16, -40, -30}, {5, 40, 40},     {3, -99, -99}, {6, 12, 10},          {7, -10.5, -10},
                {8, -20, -15},  {9, 14.5, 14.5}, {10, 25, 20},  {11, 30, 25},         {15, -26, -25},
                {19, 50, 50},   {0x88, 20, 15},  {1, 70, 70},   {12, NaN_Double(), 0}};
    for (const auto& r : rows)
        EXPECT_DOUBLE_EQ(LimitKorekceKp(r.decree, r.in), r.out) << int(r.decree) << " " << r.in;
}

TEST(KpAnnex, AnnexAndLegalReference) {
    // The annex and the paragraph do not change together: codes 10 and 11 share annex 36 but cite
    // different subsections. 0x8D is code 13 with the bank flag and must read the same.
    const struct {
        VyhlaskaCode decree;
        int32_t annex;
        const char* paragraph;
    } rows[] = {{3, 33, "§ 41a odst. 7"},  {7, 33, "§ 41a odst. 7"},  {8, 36, "§ 47 odst. 7"},
                {10, 36, "§ 47 odst. 7"},  {11, 36, "§ 47 odst. 11"}, {12, 36, "§ 47 odst. 11"},
                {13, 39, "§ 44 odst. 11"}, {16, 39, "§ 44 odst. 11"}, {0x8D, 39, "§ 44 odst. 11"}};
    for (const auto& r : rows) {
        EXPECT_EQ(KpPriloha(r.decree), r.annex) << int(r.decree);
        EXPECT_EQ(VXToUtf8(KpParagraf(r.decree)), r.paragraph) << int(r.decree);
    }
}

TEST(KpExceptions, ListedAreasGiveTheirPlace) {
    // A result of 0 does not say whether the area is listed: 110050 divides by 50 without
    // remainder, and a decree without a table gives 0 too. The table is therefore looked at
    // directly below.
    EXPECT_EQ(KpExceptionClass(727121, 8), 0u); // 110050 mod 50
    EXPECT_EQ(KpExceptionClass(727122, 8), 0u);
    ASSERT_NE(KpExceptionTable(16), nullptr);
    EXPECT_EQ(KpExceptionTable(16)[0].Code, 110050u);
    // An empty table and no table differ: code 3 has one whose first row is already the end, while
    // codes 2 and 19 give null.
    EXPECT_EQ(KpExceptionTable(3)[0].KodKU, 0u) << "none before 127/1999";
    EXPECT_EQ(KpExceptionTable(2), nullptr);
    EXPECT_EQ(KpExceptionTable(19), nullptr);
    EXPECT_EQ(KpExceptionClass(727121, 19), 0u);
}

TEST(KpTerritoryItems, SampleDistrictsOfTheDecrees) {
    // The town's own entry comes before the population classes, although its code 210106 is higher
    // than theirs.
    EXPECT_EQ(Lines(KpTerritoryItems(8).get()),
              (std::vector<std::string>{"[okres Benešov", "210106 město Benešov", "210100 do 1 tis. obyvatel",
                                        "210101 1 - 2 tis. obyvatel", "210102 2 - 5 tis. obyvatel",
                                        "210103 5 - 15 tis. obyvatel", "]"}));
    std::vector<std::string> praha{"[Hlavní město Praha"};
    // Ten districts with consecutive codes, from 110050 for Praha 1 to 110059 for Praha 10.
    for (int i = 1; i <= 10; ++i)
        praha.push_back(std::to_string(110049 + i) + " Praha " + std::to_string(i));
    praha.push_back("]");
    EXPECT_EQ(Lines(KpTerritoryItems(3).get()), praha);
    const auto newest = Lines(KpTerritoryItems(16).get());
    // 21 areas and the two lines of the group make 23, so area n stands at index n with code
    // 110049 + n.
    ASSERT_EQ(newest.size(), 23u);
    EXPECT_EQ(newest[1], "110050 Praha oblast č. 1");
    EXPECT_EQ(newest[21], "110070 Praha oblast č. 21");
    EXPECT_EQ(Lines(KpTerritoryItems(19).get()), newest);
    EXPECT_TRUE(Lines(KpTerritoryItems(10).get()).empty());
}

// A part whose district the decree's sample table does not hold still gets its district's
// population classes to choose from; one it holds gets the table's list unchanged.
TEST(KpTerritoryItems, ThePartsDistrictIsAlwaysListed) {
    const std::string mesto = Utf8("m\xec"
                                   "sto Brno"),
                      okres = "okres Brno";
    const auto brno = Lines(KpTerritoryItems(3, 62, 2, "okres Brno",
                                             "m\xec"
                                             "sto Brno")
                                .get());
    // Stops here if the list is too short, because the lines below step into it by position and
    // take its last element.
    ASSERT_GE(brno.size(), 4u);
    // A group of its own, not inside Prague's.
    const auto group = brno.begin();
    ASSERT_EQ(*group, "[" + okres);
    EXPECT_NE(std::find(brno.begin(), brno.end(), "[Hlavní město Praha"), brno.end());
    // The code is made of region 62, district 2 as "02" and "06" for the town, in the way 210106
    // is for region 21, district 1. The population classes start at "00".
    EXPECT_EQ(*(group + 1), "620206 " + mesto);
    EXPECT_EQ((group + 2)->substr(0, 6), "620200");
    EXPECT_NE((group + 2)->find("obyvatel"), std::string::npos) << *(group + 2);
    EXPECT_EQ(brno.back(), "]");
    // Without a seat no town entry; a held district keeps the table's list.
    const auto village = Lines(KpTerritoryItems(3, 62, 2, "okres Brno", nullptr).get());
    // Counted by code and not by caption, so a town entry with an empty or different text would be
    // caught as well.
    EXPECT_EQ(std::count_if(village.begin(), village.end(),
                            [](const std::string& l) { return l.substr(0, 6) == "620206"; }),
              0);
    EXPECT_EQ(Lines(KpTerritoryItems(8, 21, 1, "okres Benešov", nullptr).get()),
              Lines(KpTerritoryItems(8).get()));
    EXPECT_EQ(Lines(KpTerritoryItems(10, 62, 2, "okres Brno", nullptr).get()),
              Lines(KpTerritoryItems(10).get()))
        << "a decree without the choice lists nothing";
}

TEST(KpTerritoryItems, RegionsNestDistrictsAndTheNewerDecreesShortenCaptions) {
    const KpDistrictRow* table = TestKpTables::KpOkresyTest.Rows;
    // Under code 16 the outer classes of a district are worded by what the group holds. Nymburk
    // ends with class 02, so it reads "nad 2000" with no upper bound, while in the last district,
    // which has a class 03, the same class reads "nad 2000 - 5000". That district starts at class
    // 01, which becomes "do 2 tis.".
    EXPECT_EQ(Lines(KpTerritoryItemsIn(table, 16).get()),
              (std::vector<std::string>{"[Středočeský kraj",
                                        "210050 Kladno 1 /KL1",
                                        "[okres Benešov",
                                        "210106 město Benešov",
                                        "210100 do 1 tis. obyvatel",
                                        "210101 nad 1000 - 2000 obyvatel",
                                        "210102 nad 2000 - 5000 obyvatel",
                                        "210103 nad 5000 obyvatel",
                                        "]",
                                        "]",
                                        "[Lázeňská města", // a later region's places are not listed
                                        "[okres Nymburk",
                                        "990650 Poděbrady 1 /PD1",
                                        "990651 Poděbrady 2 /PD2",
                                        "990600 do 1 tis. obyvatel",
                                        "990601 nad 1000 - 2000 obyvatel",
                                        "990602 nad 2000 obyvatel",
                                        "]",
                                        "[Poděbrady",
                                        "990750 Poděbrady",
                                        "990751 Sadská",
                                        "]",
                                        "[okres Malý",
                                        "990801 do 2 tis. obyvatel",
                                        "990802 nad 2000 - 5000 obyvatel",
                                        "990803 nad 5000 - 15000 obyvatel",
                                        "990804 nad 15000 do 25000 obyvatel",
                                        "990805 nad 25000 obyvatel",
                                        "]",
                                        "]"}));
    // Before 460/2009 the captions stand as the decree's wording has them.
    const auto old = Lines(KpTerritoryItemsIn(table, 9).get());
    // The same table gives the same 30 lines in the same order, so the indices below point at the
    // rows listed above; only the wording differs.
    ASSERT_EQ(old.size(), 30u);
    EXPECT_EQ(old[5], "210101 1 - 2 tis. obyvatel");
    EXPECT_EQ(old[7], "210103 5 - 15 tis. obyvatel");
    EXPECT_EQ(old[16], "990602 2 - 5 tis. obyvatel");
    EXPECT_EQ(old[23], "990801 1 - 2 tis. obyvatel");
    // Code 14 already has the newer wording but keeps the upper bound on a district's last class,
    // which code 16 drops.
    EXPECT_EQ(Lines(KpTerritoryItemsIn(table, 14).get())[16], "990602 nad 2000 - 5000 obyvatel");
}

TEST(K5Tables, ClassListsAndWordings) {
    // The same area changes lists between codes 9 and 10, so both lists are asked each time: it
    // must be in one and not in the other. Code 0 answers like the newest decrees.
    for (VyhlaskaCode d : {3, 5, 7, 8, 9}) {
        EXPECT_TRUE(K5InList2(664014, d)) << int(d);
        EXPECT_FALSE(K5InList1(664014, d)) << int(d);
    }
    for (VyhlaskaCode d : {10, 13, 16, 19, 0}) {
        EXPECT_TRUE(K5InList1(664014, d)) << int(d);
        EXPECT_FALSE(K5InList2(664014, d)) << int(d);
    }
    EXPECT_TRUE(K5InList1(601543, 2));
    EXPECT_FALSE(K5InList2(601543, 2)) << "no list 2 under the first two decrees";
    EXPECT_TRUE(K5InList2(601543, 3));
    EXPECT_TRUE(K5InList1(726885, 9));
    EXPECT_FALSE(K5InList1(726885, 8));
    // The marker that closes the list is passed as an area; the search has to stop at it before
    // comparing, or it would report a match.
    EXPECT_FALSE(K5InList1(0xFFFFFFFFu, 8)) << "the end marker is no area";

    EXPECT_EQ(Utf8(GetK5Items(2)[1].caption), "Ostatní statutární města a lázeňská města (1.10 až 1.15)");
    EXPECT_EQ(Utf8(GetK5Items(7)[2].caption), "Okresní města a ostatní lázeňská místa(1.05)");
    EXPECT_EQ(Utf8(GetK5Items(0x88)[2].caption), "Okresní města a ostatní lázeňská místa typu B(1.05)");
    EXPECT_EQ(Utf8(GetK5Items(19)[0].caption), "Praha, Brno, Ostrava (1.20 až 1.25) ");
    EXPECT_EQ(Utf8(GetK5Items(3)[4].caption), "Ostatní obce  (0.85)");
    // The value of an item equals its position, 0 to 4, and is the class number; the end marker
    // follows at index 5.
    EXPECT_EQ(GetK5Items(3)[4].value, 4);
    EXPECT_EQ(GetK5Items(3)[4].shortText, nullptr);
    EXPECT_EQ(GetK5Items(16)[5].value, SEL_END);
    EXPECT_EQ(GetK5Priloha(12), 13);
    EXPECT_EQ(GetK5Priloha(13), 14);
}

TEST(BuildingLandPrice, ChosenClassByDecree) {
    const uint32_t none = STP_POPULATION_NOT_GIVEN;
    // The price by population is 35 plus 0.007414 for each inhabitant above 1000. For 12000 that
    // is 11000 x 0.007414 = 81.554, and 116.554 with the 35; a class then multiplies it, by 4 for
    // class 11 under code 8 and by 5 under code 11.
    const double f12000 = 11000 * 0.007414 + 35; // 116.554
    const struct {
        VyhlaskaCode decree;
        uint8_t cls;
        uint32_t population;
        double price;
    } rows[] = {
        {8, 10, none, 35},
        {8, 11, 12000, f12000 * 4},
        {11, 11, 12000, f12000 * 5},
        {9, 12, 12000, f12000 * 3.5},
        {8, 15, 500, 70},
        {1, 7, 0, 70},
        {3, 7, 0, 75},
        {3, 10, 0, 0},
        {4, 10, 0, 350},
        {5, 14, 0, 50},
        {6, 10, 1500, 38.707},
        {6, 6, 0, 0},
        {6, 11, 0, 350},
        {14, 11, 2000, 42.414 * 5},
        {17, 1, 0, 2250},
        {16, 1, 0, 2250},
        {13, 1, 0, 2050},
        {18, 1, 0, 0},
        {0, 1, 0, 0},
        {19, 9, 0, 0},
        {8, 16, 0, 0},
        {8, 0, 0, 0},
        {0x88, 1, 0, 2050},
        {2, 9, 0, 25},
    };
    // The results are not rounded: 1500 inhabitants under code 6 give 500 x 0.007414 + 35 =
    // 38.707. With 500 inhabitants, or none given, the base stays at 35, so class 15 gives 2 x 35
    // = 70. A class or a decree without a price gives 0 rather than the 35.
    for (const auto& r : rows)
        EXPECT_NEAR(BuildingLandBasePrice(r.decree, r.cls, r.population), r.price, 1e-9)
            << int(r.decree) << " class " << int(r.cls);
}

} // namespace
