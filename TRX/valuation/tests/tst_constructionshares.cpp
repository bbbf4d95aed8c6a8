/*
 * Checks how shares are normalised to 100 and how a building's completion is computed from its
 * element rows. Each test fills the "Vybaveni" list of its own building record, runs the
 * computation, and reads the result columns back in row order. The expected figures include the
 * intermediate columns, so a wrong total can be traced to the step that caused it.
 */
#include "BuildingRecords.h"
#include "ConstructionShares.h"
#include "HouseRecords.h"
#include "TestUtils.h"
#include "VXBasic.h"
#include "VXDataClassObject.h"
#include "VXList.h"
#include "VXString.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

class Shares : public ::testing::Test {
protected:
    // gtest runs this before it constructs the first fixture, so the record classes are registered
    // before the building member is created.
    static void SetUpTestSuite() {
        VXLibraryInit();
        RegisterHouseRecordClasses();
    }

    TVXDataObject* AddRow(double zp, uint8_t podil, const char* flag = "S2", double rozestavenost = 100.0) {
        auto* row = new TVXDataClassObject(DC_VYBAVENI_ITEM());
        row->SetDouble("ZP", zp);
        row->SetByte("Podil", podil);
        // Cleared first, so that a row given another flag, or nullptr for none, does not keep "S2"
        // set.
        row->SetBool("S2", false);
        if (flag) row->SetBool(flag, true);
        row->SetDouble("Rozestavenost", rozestavenost);
        building.GetList("Vybaveni")->Insert(row);
        return row;
    }
    TVXDataObject* Row(uint16_t i) { return ListRecord(building.GetList("Vybaveni"), i); }
    std::vector<double> Column(const char* item) {
        std::vector<double> v;
        for (uint16_t i = 0; i < ListCount(building.GetList("Vybaveni")); ++i)
            v.push_back(Row(i)->GetDouble(item));
        return v;
    }

    // gtest constructs a new fixture for each test, so rows do not carry over from one test to the
    // next.
    TVXDataClassObject building{DC_BUDOVA_A_HALA()};
};

void ExpectValues(const std::vector<double>& actual, const std::vector<double>& expected) {
    // A size mismatch leaves only this helper, before the loop could index past the shorter
    // vector; the calling test continues.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        // NaN is never near anything, itself included, so a value expected to be missing needs its
        // own check.
        if (std::isnan(expected[i]))
            EXPECT_TRUE(std::isnan(actual[i])) << "entry " << i;
        else
            EXPECT_NEAR(actual[i], expected[i], 1e-9) << "entry " << i;
    }
}

struct NormalizeCase {
    const char* name;
    std::vector<double> values;
    uint8_t decimals;
    std::vector<double> expected;
};

TEST_F(Shares, NormalizeListSharesMovesTheLeftoverOntoEntriesRoundedTheOtherWay) {
    const double nan = NaN_Double();
    // Three equal values round to 33 each, sum 99, and the missing 1 goes to the first. Six round
    // from 16.67 to 17, sum 102, and the surplus 2 comes off the first two. 20 of 35 is 57.14,
    // giving 57.1 at one decimal. A zero sum or a NaN entry leaves the column as it was.
    const NormalizeCase cases[] = {
        {"thirds raise the first", {1, 1, 1}, 0, {34, 33, 33}},
        {"thirds in hundredths", {1, 1, 1}, 2, {33.34, 33.33, 33.33}},
        {"sixths lower the first two", {1, 1, 1, 1, 1, 1}, 0, {16, 16, 17, 17, 17, 17}},
        {"already whole", {40, 35, 25}, 2, {40, 35, 25}},
        {"scaled up", {20, 15}, 1, {57.1, 42.9}},
        {"all zero", {0, 0, 0}, 2, {0, 0, 0}},
        {"a value not given", {10, nan}, 2, {10, nan}},
    };
    for (const NormalizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        TVXList* list = building.GetList("Vybaveni");
        // Rows left from the previous case would take part in the next sum.
        list->Clear(true);
        for (double v : c.values)
            AddRow(0, 100)->SetDouble("K4 norm", v);
        NormalizeListShares(list, "K4 norm", c.decimals);
        ExpectValues(Column("K4 norm"), c.expected);
    }
    TVXList empty;
    // An empty or null list has nothing to compare; the test passes if both calls return normally.
    NormalizeListShares(&empty, "K4 norm", 2);
    NormalizeListShares(nullptr, "K4 norm", 2);
}

TEST_F(Shares, CompletionOfAFinishedStandardBuildingIs100) {
    AddRow(40, 100);
    AddRow(35, 100);
    AddRow(25, 100);
    EXPECT_NEAR(ComputeRozestavenost(&building), 100.0, 1e-9);
    ExpectValues(Column("K4"), {40, 35, 25});
    ExpectValues(Column("K4 norm"), {40, 35, 25});
    ExpectValues(Column("Dokončenost"_vx.c_str()), {40, 35, 25});
    EXPECT_NEAR(building.GetDouble("Součet podílů"_vx.c_str()), 100.0, 1e-9);
    EXPECT_NEAR(building.GetDouble("Rozestavenost"), 100.0, 1e-9);
}

TEST_F(Shares, CompletionWeighsEachElementByItsAdjustedShare) {
    // K4: 0.46 * 50 = 23, missing 0, standard 20; sum 43, normalised 53.49 / 0 / 46.51.
    AddRow(50, 100, "S1", 100);
    AddRow(30, 100, "S4", 100);
    // No flag at all is expected to count as standard: coefficient 1 and letter S below.
    AddRow(20, 100, nullptr, 50);
    AddRow(0, 100);
    const double completion = ComputeRozestavenost(&building);
    // 53.49 + 0 + 0.5 * 46.51 rounded to 4 decimals.
    EXPECT_NEAR(completion, 53.49 + 23.255, 1e-9);
    ExpectValues(Column("K4"), {23, 0, 20, 0});
    ExpectValues(Column("K4 norm"), {53.49, 0, 46.51, 0});
    // The row with a zero share keeps coefficient 1 and gets the letter X; its K4 is 0 because the
    // share is 0. The S4 row gets 0 through its coefficient.
    ExpectValues(Column("K"), {0.46, 0, 1.0, 1.0});
    std::vector<std::string> letters;
    for (uint16_t i = 0; i < 4; ++i)
        letters.push_back(Row(i)->GetString("S").c_str());
    EXPECT_EQ(letters, (std::vector<std::string>{"P", "C", "S", "X"}));
    ExpectValues(Column("Dokončenost"_vx.c_str()), {53.49, 0, 23.255, 0});
    // 53.49 / 0.76745 = 69.698.. (up), 23.255 / 0.76745 = 30.301.. (down): 69.70 + 30.30.
    ExpectValues(Column("D norm"), {69.70, 0, 30.30, 0});
    // This is the sum of K4 before normalisation, 23 + 0 + 20, not 100.
    EXPECT_NEAR(building.GetDouble("Součet podílů"_vx.c_str()), 43.0, 1e-9);
}

TEST_F(Shares, CompletionCountsASplitElementByItsPartsAndAMissingCompletionAsZero) {
    // Element 1 split 60 % standard / 40 % below standard, element 2 not given completion.
    AddRow(40, 60, "S2", 50);
    // Both rows carry the element's whole share of 40, and "Podil" divides it: 24 + 16 + 60 makes
    // 100 before the coefficient 0.46 is applied.
    AddRow(40, 40, "S1", 100);
    AddRow(60, 100, "S2", NaN_Double());
    // K4 24 / 7.36 / 60, sum 91.36, normalised 26.27 / 8.06 / 65.67.
    const double completion = ComputeRozestavenost(&building);
    ExpectValues(Column("K4 norm"), {26.27, 8.06, 65.67});
    // 26.27 at 50 % gives 13.135 and 8.06 counts in full. The NaN completion contributes 0 and
    // does not turn the total into NaN.
    ExpectValues(Column("Dokončenost"_vx.c_str()), {13.135, 8.06, 0});
    EXPECT_NEAR(completion, 21.195, 1e-9);
}

} // namespace
