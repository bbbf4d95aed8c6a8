// The building types of the cost value by price indicators: categories and share rows by code,
// the choice tables by category, and the table as the build generated it.

#include "TestUtils.h"
#include "ThuTypTables.h"
#include "ThuTypes.h"
#include "VXString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Offered {
    int32_t code;
    std::string caption; // UTF-8; empty for none
};

std::vector<Offered> RowsOf(const SelItem* items) {
    std::vector<Offered> rows;
    for (const SelItem* i = items;; ++i) {
        EXPECT_EQ(i->shortText, nullptr);
        EXPECT_EQ(i->image, SEL_NO_IMAGE);
        rows.push_back({i->value, i->caption ? VXToUtf8(TVXString(i->caption)) : std::string()});
        if (i->value == SEL_END) return rows;
    }
}

TEST(ThuTypes, CategoryAndShareRowOfTheFirstRowWithTheCode) {
    const struct {
        uint32_t code;
        uint8_t category;
        uint8_t shareRow;
    } rows[] = {
        {0, 0, 0},   {9, 0, 9},  {10, 0, 19}, {11, 0, 10}, {12, 0, 20},
        {20, 0, 18}, {21, 1, 0}, {33, 1, 12}, {34, 2, 0},  {37, 2, 3},
        {38, 3, 0},  {39, 3, 1}, {54, 3, 16}, {55, 3, 17}, // also the first ancillary type: the cottage comes
                                                           // first
        {56, 9, 7},  {57, 9, 1}, {67, 9, 6},  {68, 9, 13}, // also the first garage type: the ancillary type
                                                           // comes first
        {69, 4, 1},  {73, 4, 5}, {74, 0, 0},  {200, 0, 0}, {0xFFFFFFFEu, 0, 0}, // held by no row
    };
    for (const auto& r : rows) {
        EXPECT_EQ(ThuTypKategorie(r.code), r.category) << r.code;
        EXPECT_EQ(ThuTypPodilIndex(r.code), r.shareRow) << r.code;
    }
}

TEST(ThuTypes, ACategoryOffersItsTypesInTableOrder) {
    const std::vector<Offered> houses = RowsOf(ThuTypItems(2).get());
    const std::vector<Offered> expected = {{34, "Rodinný dům - nepodsklepený s 1 NP"},
                                           {35, "Rodinný dům - nepodsklepený s 2 NP"},
                                           {36, "Rodinný dům - podsklepený s 1 NP"},
                                           {37, "Rodinný dům - podsklepený s 2 NP"},
                                           {SEL_END, ""}};
    ASSERT_EQ(houses.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(houses[i].code, expected[i].code) << i;
        EXPECT_EQ(houses[i].caption, expected[i].caption) << i;
    }

    // Both types of the shared codes are offered in their own groups.
    const struct {
        uint32_t category;
        size_t types;
        int32_t first;
        int32_t last;
    } groups[] = {{0, 21, 0, 20},  {1, 13, 21, 33}, {3, 18, 38, 55},
                  {9, 14, 55, 68}, {4, 6, 68, 73},  {5, 0, 0, 0}};
    for (const auto& g : groups) {
        const std::vector<Offered> rows = RowsOf(ThuTypItems(g.category).get());
        ASSERT_EQ(rows.size(), g.types + 1) << g.category;
        if (!g.types) continue;
        EXPECT_EQ(rows.front().code, g.first) << g.category;
        EXPECT_EQ(rows[g.types - 1].code, g.last) << g.category;
    }
    EXPECT_EQ(RowsOf(ThuTypItems(9).get())[0].caption, "Vedlejší stavba - zděná, nepodsklepená s podkrovím");
    EXPECT_EQ(RowsOf(ThuTypItems(4).get())[0].caption, "Garáž - zděná, nepodsklepená s podkrovím");
}

TEST(ThuTypes, WithoutCategoryTheWholeTableWithItsGroups) {
    for (uint32_t category : {255u, 0xFFFFFFFFu}) {
        const std::vector<Offered> rows = RowsOf(ThuTypItems(category).get());
        ASSERT_EQ(rows.size(), 89u) << category;
        std::vector<std::string> headings;
        int types = 0;
        int open = 0;
        for (const Offered& r : rows) {
            if (r.code == SEL_GROUP_BEGIN) {
                headings.push_back(r.caption);
                ++open;
            } else if (r.code == SEL_GROUP_END) {
                EXPECT_TRUE(r.caption.empty());
                --open;
            } else if (r.code != SEL_END) {
                EXPECT_EQ(open, 1) << r.code;
                ++types;
            }
        }
        EXPECT_EQ(types, 76);
        EXPECT_EQ(open, 0);
        EXPECT_EQ(headings, (std::vector<std::string>{"Budova", "Hala", "Rodinný dům", "Chata",
                                                      "Vedlejší stavba", "Garáž"}));
    }
}

// Marker rows carry category 255; type rows the construction count of their category and either
// no shares or shares summing to 1000 within that count. The data file is a sample, named in the
// README.
TEST(ThuTypes, TheGeneratedTable) {
    const int counts[10] = {26, 25, 26, 22, 12, 0, 0, 0, 0, 12};
    int withShares = 0;
    const ThuTypRow* r = ThuTypTable();
    for (; r->Code != 0xFFFF0002u; ++r) {
        if (r->Code >= 0xFFFF0000u) {
            EXPECT_EQ(r->Category, 255);
            continue;
        }
        ASSERT_LT(r->Category, 10) << r->Code;
        EXPECT_EQ(r->ConstructionCount, counts[r->Category]) << r->Code;
        int sum = 0;
        for (int i = 0; i < 26; ++i) {
            sum += r->Shares[i];
            if (i >= r->ConstructionCount) {
                EXPECT_EQ(r->Shares[i], 0) << r->Code;
            }
        }
        if (sum) {
            ++withShares;
            EXPECT_EQ(sum, 1000) << r->Code;
            EXPECT_EQ(r->Code, 38u);
            EXPECT_EQ(r->Shares[2], 253);
            EXPECT_EQ(r->Shares[21], 20);
        }
    }
    EXPECT_EQ(r->Category, 255);
    EXPECT_EQ(withShares, 1);

    ASSERT_EQ(ThuTables::TableCount, 1u);
    EXPECT_TRUE(ThuTables::Tables[0].Sample);
    const std::string readme = testutils::ReadBytes(std::string(TRX_TEST_SOURCE_DIR) + "/../../README.md");
    EXPECT_NE(readme.find("`ThuTyp`"), std::string::npos);
}

} // namespace
