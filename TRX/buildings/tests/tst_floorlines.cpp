/*
 * Checks how the floor lines of one building record are numbered, grouped and turned into volume
 * lines. Each test fills the lists of rec_ through the fixture's helpers, calls one of the
 * functions under test and reads a whole column back to compare it. Lines that share an Idx form
 * one group, a floor with its continuation lines. The numbering functions expect the list to be
 * changed already: a line is inserted or removed first, and only then is the function told about
 * it.
 */
#include "FloorLines.h"
#include "HouseRecords.h"
#include "ModelRegistration.h"
#include "VXBasic.h"
#include "VXDataClassObject.h"
#include "VXExpression.h"
#include "VXList.h"
#include "VXString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class FloorLines : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        VXLibraryInit();
        RegisterAppraisalModel();
        RegisterHouseRecordClasses();
    }
    // googletest builds a new fixture for each test, so rec_ starts without lines every time.
    void SetUp() override { rec_.SetDataClass(DC_BUDOVA_A_HALA()); }

    // Rows go in one after another, and the tests address them by that order. Leaving out
    // pristavba gives the original part, which reads back as 255 in the column checks.
    TVXDataObject* Add(const char* list, uint8_t idx, const char* name = "",
                       uint8_t pristavba = kPuvodniCast) {
        auto* row = new TVXDataClassObject(rec_.GetListClass(list));
        row->SetByte("Idx", idx);
        row->SetString("Nazev", TVXString(name));
        row->SetByte("Pristavba", pristavba);
        rec_.GetList(list)->Insert(row);
        return row;
    }
    TVXDataObject* Row(const char* list, uint16_t i) {
        return dynamic_cast<TVXDataObject*>(rec_.GetList(list)->GetItem(i));
    }
    std::vector<int> Column(const char* list, const char* item) {
        std::vector<int> out;
        for (uint32_t i = 0; i < rec_.GetList(list)->Count(); ++i)
            out.push_back(Row(list, static_cast<uint16_t>(i))->GetByte(item));
        return out;
    }
    // A copy of line `of` directly below it, as the split button makes it (no insert event).
    TVXDataObject* SplitBelow(uint16_t of) {
        auto* copy = new TVXDataClassObject(rec_.GetListClass("Podlazi"));
        // Only Idx is carried over. Name and type keep their defaults, which lets a test see
        // CarryToGroup fill them in.
        copy->SetByte("Idx", Row("Podlazi", of)->GetByte("Idx"));
        rec_.GetList("Podlazi")->Insert(copy, static_cast<uint16_t>(of + 1));
        return copy;
    }
    // The same made by the sheet's copy command, which raises the insert event.
    TVXDataObject* CopyBelow(uint16_t of) {
        TVXDataObject* copy = SplitBelow(of);
        // The copy sits at of + 1, so Row(of) is still the source line at this point.
        NumberInsertedLine(rec_.GetList("Podlazi"), copy, static_cast<uint16_t>(of + 1), Row("Podlazi", of));
        return copy;
    }

    TVXDataClassObject rec_;
};

TEST_F(FloorLines, VolumeLinesFromFloorsReplaceEarlierOnes) {
    // This old volume line must be gone after the build: two floors give exactly two lines.
    Add("OP", 1, "stará");
    TVXDataObject* a = Add("Podlazi", 1, "1.NP", 0);
    a->SetExpression("Plocha", TVXExpression("10*12"));
    a->SetDouble("Vyska", 3.0);
    a->SetByte("Typ", 2);
    TVXDataObject* b = Add("Podlazi", 2, "2.NP");
    b->SetExpression("Plocha", TVXExpression("100"));
    b->SetDouble("Vyska", 2.5);

    // Area and height are joined as text, each in parentheses, the height with two decimals and
    // the given separator. The first floor gives (10*12)*(3,00), which evaluates to 360.
    BuildVolumeLines(rec_, ',');
    ASSERT_EQ(rec_.GetList("OP")->Count(), 2u);
    EXPECT_STREQ(Row("OP", 0)->GetExpression("OP").c_str(), "(10*12)*(3,00)");
    EXPECT_STREQ(Row("OP", 1)->GetExpression("OP").c_str(), "(100)*(2,50)");
    EXPECT_DOUBLE_EQ(Row("OP", 0)->GetExpression("OP").Evaluate(), 360.0);
    EXPECT_DOUBLE_EQ(Row("OP", 1)->GetExpression("OP").Evaluate(), 250.0);
    EXPECT_EQ(Column("OP", "Idx"), (std::vector<int>{1, 2}));
    EXPECT_EQ(Column("OP", "Typ"), (std::vector<int>{2, 0}));
    EXPECT_EQ(Column("OP", "Pristavba"), (std::vector<int>{0, 255}));
    EXPECT_STREQ(Row("OP", 0)->GetString("Nazev").c_str(), "1.NP");

    BuildVolumeLines(rec_, '.');
    EXPECT_STREQ(Row("OP", 1)->GetExpression("OP").c_str(), "(100)*(2.50)");
}

TEST_F(FloorLines, InsertedAndCopiedLinesGetTheirGroup) {
    // Appending to three lines starts group 4.
    for (uint8_t i = 1; i <= 3; ++i)
        Add("Podlazi", i);
    TVXDataObject* appended = Add("Podlazi", 0);
    // Position 3 with no source line means a plain append.
    NumberInsertedLine(rec_.GetList("Podlazi"), appended, 3, nullptr);
    EXPECT_EQ(appended->GetByte("Idx"), 4);

    // Idx 1, 1, 2: copying line i gives the copy the group in the table.
    struct Case {
        uint16_t of;
        int idx;
    };
    for (const Case c : {Case{1, 1}, Case{2, 4}, Case{0, 4}}) {
        rec_.GetList("Podlazi")->Clear(true);
        Add("Podlazi", 1);
        Add("Podlazi", 1);
        Add("Podlazi", 2);
        EXPECT_EQ(CopyBelow(c.of)->GetByte("Idx"), c.idx) << "copy of line " << c.of;
    }
}

TEST_F(FloorLines, SplitLinesContinueTheirFloor) {
    Add("Podlazi", 1, "1.PP");
    Add("Podlazi", 2, "1.NP");
    SplitBelow(0);
    EXPECT_EQ(Column("Podlazi", "Idx"), (std::vector<int>{1, 1, 2}));
    EXPECT_FALSE(IsContinuationLine(rec_.GetList("Podlazi"), 0));
    EXPECT_TRUE(IsContinuationLine(rec_.GetList("Podlazi"), 1));
    EXPECT_FALSE(IsContinuationLine(rec_.GetList("Podlazi"), 2));
    // An index past the end of the list answers false.
    EXPECT_FALSE(IsContinuationLine(rec_.GetList("Podlazi"), 9));

    Row("Podlazi", 0)->SetString("Nazev", "Suterén"_vx);
    Row("Podlazi", 0)->SetByte("Typ", 2);
    // The result counts the other lines of the group that were written: 1 here, and 0 for the
    // single line of group 2 below.
    EXPECT_EQ(CarryToGroup(rec_.GetList("Podlazi"), 0, "Nazev"), 1);
    EXPECT_EQ(CarryToGroup(rec_.GetList("Podlazi"), 0, "Typ"), 1);
    EXPECT_EQ(Row("Podlazi", 1)->GetString("Nazev"), "Suterén"_vx);
    EXPECT_EQ(Column("Podlazi", "Typ"), (std::vector<int>{2, 2, 0}));
    EXPECT_EQ(Row("Podlazi", 2)->GetString("Nazev"), "1.NP"_vx);
    EXPECT_EQ(CarryToGroup(rec_.GetList("Podlazi"), 2, "Nazev"), 0);
}

TEST_F(FloorLines, DeletingTheLastLineOfAGroupRenumbersLaterGroups) {
    Add("Podlazi", 1);
    TVXDataObject* only2 = Add("Podlazi", 2);
    Add("Podlazi", 3);
    Add("Podlazi", 3);
    rec_.GetList("Podlazi")->Remove(only2);
    // The second argument is the Idx the removed line had. Groups 1, 3, 3 have no 2 left, so both
    // threes move down; after the next removal a 2 remains and nothing moves.
    RenumberAfterDelete(rec_.GetList("Podlazi"), 2);
    EXPECT_EQ(Column("Podlazi", "Idx"), (std::vector<int>{1, 2, 2}));

    TVXDataObject* one = Row("Podlazi", 1);
    rec_.GetList("Podlazi")->Remove(one);
    RenumberAfterDelete(rec_.GetList("Podlazi"), 2);
    EXPECT_EQ(Column("Podlazi", "Idx"), (std::vector<int>{1, 2}));
}

TEST_F(FloorLines, LineTypeCycles) {
    EXPECT_EQ(NextLineType(0), 1);
    EXPECT_EQ(NextLineType(1), 2);
    EXPECT_EQ(NextLineType(2), 0);
}

TEST_F(FloorLines, DeletedExtensionReleasesItsLines) {
    // Two extensions, of which the first was deleted: one is left.
    rec_.GetList("Pristavba")->Insert(new TVXDataClassObject(rec_.GetListClass("Pristavba")));
    Add("Podlazi", 1, "", 0);
    Add("Podlazi", 2, "", 1);
    Add("Podlazi", 3);
    Add("OP", 1, "", 1);
    Add("OP", 2, "", 0);

    // With one extension left, the deleted index can have been 0 or 1. An index of 5 and the
    // original part are refused and leave the lines as they are.
    EXPECT_FALSE(ExtensionDeleted(rec_, 5));
    EXPECT_FALSE(ExtensionDeleted(rec_, kPuvodniCast));
    EXPECT_EQ(Column("Podlazi", "Pristavba"), (std::vector<int>{0, 1, 255}));

    // Lines of extension 0 fall back to the original part (255), lines of extension 1 move down to
    // 0, and both lists are treated alike.
    EXPECT_TRUE(ExtensionDeleted(rec_, 0));
    EXPECT_EQ(Column("Podlazi", "Pristavba"), (std::vector<int>{255, 0, 255}));
    EXPECT_EQ(Column("OP", "Pristavba"), (std::vector<int>{0, 255}));
}

} // namespace
