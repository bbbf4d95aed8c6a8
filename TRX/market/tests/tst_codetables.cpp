// Code tables as choices: rows in order, code texts packed into codes, names and codes read back.

#include "CodeTables.h"
#include "VXBasic.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TCodeTable Technicians() {
    // 1004 stands before 1001, so a conversion that sorted the rows would fail. The last number of
    // a row is its key, separate from the code text.
    return {{"1004", "Jana Malá"_vx, {"Praha"}, 7},
            {"1001", "Petr Novák"_vx, {}, 3},
            {"x12", "Bez čísla"_vx, {}, 9}};
}

TEST(CodeTables, ChoiceRowsKeepTheOrderAndReadTheCodesAsNumbers) {
    const TCodeTable table = Technicians();
    std::unique_ptr<SelItem[]> items(CodeTableToSelectionItems(table));
    EXPECT_EQ(items[0].value, 1004);
    EXPECT_EQ(TVXString(items[0].caption), "Jana Malá"_vx);
    EXPECT_EQ(items[1].value, 1001);
    // Each character enters at the top byte and pushes the earlier ones down: "x12" ends with
    // 0x32, 0x31, 0x78 and a zero byte.
    EXPECT_EQ(items[2].value, 0x32317800) << "a code that is no number packs its bytes";
    EXPECT_EQ(items[3].value, SEL_END);

    std::unique_ptr<SelItem[]> none(CodeTableToSelectionItems({}));
    EXPECT_EQ(none[0].value, SEL_END);
}

TEST(CodeTables, NameOfACode) {
    const TCodeTable table = Technicians();
    EXPECT_EQ(GetCodeTableText(1001, table), "Petr Novák"_vx);
    EXPECT_EQ(GetCodeTableText(1004, table), "Jana Malá"_vx);
    EXPECT_TRUE(GetCodeTableText(1002, table).IsEmpty());
    EXPECT_TRUE(GetCodeTableText(0, table).IsEmpty()) << "a code text that is no number matches nothing";
    EXPECT_TRUE(GetCodeTableText(1001, {}).IsEmpty());
}

TEST(CodeTables, CodeOfAText) {
    // Null, empty and "NAN" give -1, and numeric texts give their number. Other texts are packed
    // from their first four characters, so "ABCDEF" equals "ABCD". Eleven nines do not fit 32 bits
    // and are packed like letters.
    const struct {
        const char* text;
        int32_t code;
    } cases[] = {
        {nullptr, -1},
        {"", -1},
        {"NAN", -1},
        {"120", 120},
        {"05", 5},
        {"01", 1},
        {"-7", -7},
        {"XY", 0x59580000},
        {"A", 0x41000000},
        {"ABCD", 0x44434241},
        {"ABCDEF", 0x44434241},
        {"99999999999", 0x39393939},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StrToCode(c.text), c.code) << (c.text ? c.text : "null");
    EXPECT_EQ(StrToCode("XY"_vx), 0x59580000);
}

TEST(CodeTables, LetterCodesCarryTheirPackedCodes) {
    const TCodeTable table = {
        {"XY", "Jiné"_vx, {}, 1}, {"120", "Sto dvacet"_vx, {}, 2}, {"NAN", "Neznámé"_vx, {}, 4}};
    std::unique_ptr<SelItem[]> items(CodeTableToSelectionItems(table));
    EXPECT_EQ(items[0].value, 0x59580000);
    EXPECT_EQ(items[0].shortText, nullptr);
    EXPECT_EQ(items[0].image, SEL_NO_IMAGE);
    EXPECT_EQ(items[1].value, 120);
    EXPECT_EQ(items[2].value, -1);
    EXPECT_EQ(items[3].value, SEL_END);
    EXPECT_EQ(GetCodeTableText(0x59580000, table), "Jiné"_vx);
    EXPECT_EQ(GetCodeTableText(-1, table), "Neznámé"_vx);

    // Here the search goes by the row's key, not by its code: key 1 finds "XY". The answer -1 for
    // a missing key is the same number that the code "NAN" carries.
    EXPECT_EQ(GetCodeTableCode(1, table), 0x59580000);
    EXPECT_EQ(GetCodeTableCode(2, table), 120);
    EXPECT_EQ(GetCodeTableCode(3, table), -1) << "no row has the key";
    EXPECT_EQ(GetCodeTableCode(7, Technicians()), 1004);
    EXPECT_EQ(GetCodeTableCode(1, {}), -1);
}

} // namespace
