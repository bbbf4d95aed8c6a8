// The cadastral-area choice made from a lexicon list and the number form of the location prices.

#include "ILexikon.h"
#include "LocationTables.h"
#include "VXBasic.h"
#include "VXString.h"

#include <gtest/gtest.h>

#include <memory>

// A null list gives no table at all, while a list holding just its terminator still gives the
// "Nezařazeno" row and the end row. The returned array belongs to the caller, so it is held in a
// unique_ptr for arrays.
TEST(LocationTables, AreaChoiceStartsWithNezarazeno) {
    EXPECT_EQ(StrCodeToSelectionItems(nullptr), nullptr);

    const TStrCode none[] = {{nullptr, 0}};
    std::unique_ptr<SelItem[]> empty(StrCodeToSelectionItems(none));
    ASSERT_TRUE(empty);
    EXPECT_EQ(static_cast<uint32_t>(empty[0].value), 0xFFFFFFFFu);
    EXPECT_EQ(VXToUtf8(TVXString(empty[0].caption)), "Nezařazeno");
    EXPECT_EQ(empty[1].value, SEL_END);

    const TStrCode list[] = {{"Bor", 600000}, {"Most", 600006}, {nullptr, 0}};
    std::unique_ptr<SelItem[]> table(StrCodeToSelectionItems(list));
    // Row 0 is taken by "Nezařazeno", so list entry i lands in row i + 1: "Most" is entry 1 and
    // row 2.
    EXPECT_EQ(table[1].value, 600000);
    EXPECT_STREQ(table[1].caption, "Bor");
    EXPECT_EQ(table[2].value, 600006);
    EXPECT_EQ(table[2].shortText, nullptr);
    EXPECT_EQ(table[2].image, SEL_NO_IMAGE);
    EXPECT_EQ(table[3].value, SEL_END);
}

TEST(LocationTables, PricesWithFiveSignificantDigitsAndTwoDecimals) {
    const struct {
        double value;
        const char* text;
    } rows[] = {
        {1234.567, "1234,60"}, {12.3456, "12,35"},       {0.125, "0,13"},           {0.0, "0,00"},
        {35.0, "35,00"},       {99999.4, "99999,00"},    {12345.5, "12346,00"},     {-2.345, "-2,35"},
        {1234.565, "1234,60"}, {100000.0, "1,0000E+05"}, {1234567.0, "1,2346E+06"},
    };
    // Rounding to five significant digits comes before the two decimals: 1234.567 becomes 1234.6
    // and then "1234,60". From 100000 up, five digits no longer cover the integer part and the
    // exponent form appears.
    for (const auto& r : rows)
        EXPECT_EQ(FormatLocationNumber(r.value, QChar(',')).toStdString(), r.text) << r.value;
    EXPECT_EQ(FormatLocationNumber(1234.567, QChar('.')).toStdString(), "1234.60");
    EXPECT_TRUE(FormatLocationNumber(NaN_Double(), QChar(',')).isEmpty());
}
