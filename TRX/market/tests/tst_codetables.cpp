// Code tables as choices: rows in order, codes as numbers, names read back by code.

#include "CodeTables.h"
#include "VXBasic.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TCodeTable Technicians() {
    return {{"1004", "Jana Malá"_vx, {"Praha"}}, {"1001", "Petr Novák"_vx, {}}, {"x12", "Bez čísla"_vx, {}}};
}

TEST(CodeTables, ChoiceRowsKeepTheOrderAndReadTheCodesAsNumbers) {
    const TCodeTable table = Technicians();
    std::unique_ptr<SelItem[]> items(CodeTableToSelectionItems(table));
    EXPECT_EQ(items[0].value, 1004);
    EXPECT_EQ(TVXString(items[0].caption), "Jana Malá"_vx);
    EXPECT_EQ(items[1].value, 1001);
    EXPECT_EQ(items[2].value, 0) << "a code that is no number";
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

} // namespace
