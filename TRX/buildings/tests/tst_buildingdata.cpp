/*
 * Checks the building data rules in two ways: validation routines fill a consistency list whose
 * texts and item names are compared, and the K4 computation is run on equipment rows and read back
 * from both its return value and the rows. The fixture holds one method whose input record is a
 * building; tests fill its equipment list first and then compute. For added constructions priced
 * by cost, a stand-alone computation is plugged in as the method's variant, steered and counted
 * through globals that outlive a single test. A last test maps decree codes to paragraph numbers.
 */
#include "BuildingData.h"
#include "BuildingRecords.h"
#include "CalcInfo.h"
#include "Catalogue.h"
#include "ConstructionShares.h"
#include "HouseRecords.h"
#include "Method.h"
#include "ModelRegistration.h"
#include "TestUtils.h"
#include "VXBasic.h"
#include "VXConsistList.h"
#include "VXDataClassObject.h"
#include "VXException.h"
#include "VXExpression.h"
#include "VXList.h"
#include "VXString.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Finding = std::pair<std::string, std::string>; // UTF-8 text, item

// Flattens the list into pairs in reporting order, so comparisons check the order of findings as
// well as their number. The kind check is non-fatal: an item of another kind fails the test but is
// still collected. Text is converted to UTF-8 to match the narrow literals in the tables.
std::vector<Finding> Findings(const TVXConsistList& list) {
    std::vector<Finding> out;
    for (int i = 0; i < list.Count(); ++i) {
        const TVXConsistItem item = list.GetItem(i);
        EXPECT_EQ(item.kind, citError);
        out.emplace_back(VXToUtf8(item.text), VXToUtf8(item.item));
    }
    return out;
}

// One equipment row in the order the tables write it. The last two members have defaults, so {40,
// 100, {"S2"}} is a fully completed element of construction 0.
struct Element {
    // Volume share in percent; a row counts towards K4 with zp * podil / 100 * K.
    double zp;
    uint8_t podil;
    std::vector<const char*> flags; // equipment flags set; S2 is cleared first
    // Zero-based construction number; rows with the same number share one 100 % sum, and the
    // messages show it plus one.
    uint8_t konstrukce = 0;
    double rozestavenost = 100.0;
};

// Appends one row per element to the record's equipment list, keeping the order so that tests can
// address rows by index.
void AddElements(TVXDataObject* record, const std::vector<Element>& elements) {
    TVXList* list = record->GetList("Vybaveni");
    for (const Element& e : elements) {
        auto* row = new TVXDataClassObject(DC_VYBAVENI_ITEM());
        row->SetDouble("ZP", e.zp);
        row->SetByte("Podil", e.podil);
        row->SetByte("Konstrukce", e.konstrukce);
        row->SetDouble("Rozestavenost", e.rozestavenost);
        // Must come before the flag loop: it makes an empty flag list mean "no kind", whatever a
        // new row starts with, and lets "S2" be switched on again below.
        row->SetBool("S2", false);
        for (const char* flag : e.flags)
            row->SetBool(flag, true);
        list->Insert(row);
    }
}

class BuildingData : public ::testing::Test {
protected:
    // Runs once before the first test of this fixture, so the record classes are registered before
    // SetUp and the test bodies use them.
    static void SetUpTestSuite() {
        VXLibraryInit();
        RegisterAppraisalModel();
        RegisterHouseRecordClasses();
    }
    void SetUp() override { method.Input.SetDataClass(DC_BUDOVA_A_HALA()); }
    // Index follows the order of insertion by AddElements.
    TVXDataObject* Row(uint16_t i) { return ListRecord(method.Input.GetList("Vybaveni"), i); }

    TVXMethod method;
};

// One area text drives three checks: a storey, an enclosed volume and a floor area. Only the
// storey also looks at the height.
TEST_F(BuildingData, RowChecksReportEmptyAndZeroValues) {
    struct Case {
        const char* plocha;
        double vyska;
        std::vector<Finding> podlazi;
    };
    const Case cases[] = {
        {"",
         NaN_Double(),
         {{"Musí být vyplněna zastavěná plocha podlaží", "Plocha"},
          {"Musí být vyplněna výška podlaží.", "Vyska"}}},
        {"0", 2.8, {{"Musí být vyplněna zastavěná plocha podlaží", "Plocha"}}},
        {"12,5*4", 0.0, {{"Musí být vyplněna výška podlaží.", "Vyska"}}},
        {"120", 2.8, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plocha);
        TVXDataClassObject podlazi(DC_PODLAZI());
        podlazi.SetExpression("Plocha", TVXExpression(c.plocha));
        podlazi.SetDouble("Vyska", c.vyska);
        TVXConsistList list;
        // The result is 0 even when there are findings; they are reported only through the list.
        EXPECT_EQ(CheckPodlazi(&podlazi, list), 0);
        EXPECT_EQ(Findings(list), c.podlazi);

        // True when no area finding is expected. The row "12,5*4" with height 0 has a finding, but
        // for "Vyska", so the other two checks must stay silent.
        const bool empty = c.podlazi.empty() || c.podlazi[0].second != "Plocha";
        TVXDataClassObject op(DC_OP());
        op.SetExpression("OP", TVXExpression(c.plocha));
        TVXConsistList opList;
        CheckObestavenyProstor(&op, opList);
        const std::vector<Finding> opExpected =
            empty ? std::vector<Finding>{}
                  : std::vector<Finding>{{"Musí být zadán obestavěný prostor.", "OP"}};
        EXPECT_EQ(Findings(opList), opExpected);

        TVXDataClassObject plocha(DC_PLOCHA());
        plocha.SetExpression("Plocha", TVXExpression(c.plocha));
        TVXConsistList plochaList;
        CheckPodlahovaPlocha(&plocha, plochaList);
        const std::vector<Finding> plochaExpected =
            empty ? std::vector<Finding>{}
                  : std::vector<Finding>{{"Musí být zadána podlahová plocha.", "Plocha"}};
        EXPECT_EQ(Findings(plochaList), plochaExpected);
    }
}

TEST_F(BuildingData, CheckVybaveniGivesTheTextsOnTheItems) {
    const Finding noKind{"Musí být uveden typ vybavení konstrukce", "S1"};
    // Builds the expected sum message; construction is the one-based number shown to the user, so
    // Konstrukce 1 appears as 2.
    auto sum = [](int construction, int percent) {
        return Finding{"Součet objemových podílů konstrukce č. " + std::to_string(construction) +
                           " ve vybavení stavby je " + std::to_string(percent) + "% a má být 100%",
                       "Vybaveni"};
    };
    struct Case {
        const char* name;
        std::vector<Element> elements;
        std::vector<Finding> expected;
    };
    // Findings on single rows come before the sum: a share of 120 gives the row message first,
    // then sum(1, 120). A cleared completion (NaN) is reported with the same text as a negative
    // one. An empty list, or one starting at construction 1, yields 0 % for construction 1.
    const Case cases[] = {
        {"complete", {{40, 100, {"S2"}, 0}, {60, 60, {"S2"}, 1}, {60, 40, {"S1"}, 1}}, {}},
        {"split 60/30", {{40, 100, {"S2"}, 0}, {60, 60, {"S2"}, 1}, {60, 30, {"S1"}, 1}}, {sum(2, 90)}},
        {"split 60/30 then more",
         {{40, 60, {"S2"}, 0}, {40, 30, {"S1"}, 0}, {60, 100, {"S2"}, 1}},
         {sum(1, 90)}},
        {"share above 100",
         {{100, 120, {"S2"}, 0}},
         {{"Podíl konstrukce může činit maximálně 100 %", "Podil"}, sum(1, 120)}},
        {"completion above 100",
         {{100, 100, {"S2"}, 0, 100.5}},
         {{"Rozestavěnost konstrukce může činit maximálně 100 %", "Rozestavenost"}}},
        {"completion cleared",
         {{100, 100, {"S2"}, 0, NaN_Double()}},
         {{"Rozestavěnost konstrukce nesmi být záporná", "Rozestavenost"}}},
        {"completion negative",
         {{100, 100, {"S2"}, 0, -1}},
         {{"Rozestavěnost konstrukce nesmi být záporná", "Rozestavenost"}}},
        {"no kind", {{100, 100, {}, 0}}, {noKind}},
        {"two kinds",
         {{100, 100, {"S1", "S3"}, 0}},
         {{"Nesmí být zároveň uvedeno více typů vybavení konstrukce", "S1"}}},
        // Elements without a volume share take no part in the sums.
        {"no share", {{0, 30, {"S2"}, 0}, {100, 100, {"S2"}, 0}}, {}},
        {"empty list", {}, {sum(1, 0)}},
        {"first element not 0", {{100, 100, {"S2"}, 1}}, {sum(1, 0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TVXDataClassObject record(DC_BUDOVA_A_HALA());
        AddElements(&record, c.elements);
        TVXConsistList list;
        EXPECT_EQ(CheckVybaveni(&record, list), 0);
        EXPECT_EQ(Findings(list), c.expected);
    }
}

// With kind S2 the coefficient is 1, so each row's K4 equals its volume share: 40 + 35 + 25 = 100
// percent, returned as the factor 1.0.
TEST_F(BuildingData, K4OfAStandardBuildingIsOne) {
    AddElements(&method.Input, {{40, 100, {"S2"}}, {35, 100, {"S2"}}, {25, 100, {"S2"}}});
    EXPECT_DOUBLE_EQ(ComputeK4(&method), 1.0);
    EXPECT_DOUBLE_EQ(method.Input.GetDouble("Součet podílů"_vx.c_str()), 100.0);
    EXPECT_FALSE(method.Input.GetBool("Some description"));
    const double k4[] = {40, 35, 25};
    for (uint16_t i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(Row(i)->GetDouble("K4"), k4[i]);
        EXPECT_EQ(VXToUtf8(Row(i)->GetString("Druh")), "Standardní");
        EXPECT_STREQ(Row(i)->GetString("S").c_str(), "S");
        EXPECT_DOUBLE_EQ(Row(i)->GetDouble("K"), 1.0);
    }
}

// Row K4 is kept in percent while the return value is a factor: 4.6 + 13.8 + 15.4 + 0 + 12.5 =
// 46.3 gives 0.463. A zero share overrides the kind flag, so the sixth row ends as "X" despite S2.
TEST_F(BuildingData, K4WeighsEachElementByItsKind) {
    struct Expect {
        const char* druh;
        const char* s;
        double k;
        double k4;
    };
    AddElements(&method.Input, {{10, 100, {"S1"}},       // 0.046
                                {30, 100, {"S1", "S3"}}, // below standard wins: 0.138
                                {20, 50, {"S3"}},        // 1.54 * 20 * 50 %: 0.154
                                {15, 100, {"S4"}},       // missing: 0
                                {12.5, 100, {"S5"}},     // added: 0.125
                                {0, 100, {"S2"}},        // no share
                                {30, 100, {}}});         // no kind: untouched, nothing added
    // A marker on the row without a kind: it must survive the computation and must not enter the
    // sum.
    Row(6)->SetDouble("K4", 7.0);
    // Gives the missing element a text; the description flag is expected to be set here, unlike in
    // the standard building.
    Row(3)->SetString("Popis", "bez omítek");
    EXPECT_NEAR(ComputeK4(&method), 0.046 + 0.138 + 0.154 + 0.125, 1e-12);
    EXPECT_NEAR(method.Input.GetDouble("Součet podílů"_vx.c_str()), 46.3, 1e-9);
    EXPECT_TRUE(method.Input.GetBool("Some description"));
    const Expect expected[] = {{"Podstandardní", "P", 0.46, 4.6},
                               {"Podstandardní", "P", 0.46, 13.8},
                               {"Nadstandardní", "N", 1.54, 15.4},
                               {"Nevyskytuje se", "C", 0.0, 0.0},
                               {"Neuvedeno", "A", 1.0, 12.5},
                               {"Neuvažuje se", "X", 1.0, 0.0},
                               {"", "", 0.0, 7.0}};
    for (uint16_t i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(VXToUtf8(Row(i)->GetString("Druh")), expected[i].druh);
        EXPECT_STREQ(Row(i)->GetString("S").c_str(), expected[i].s);
        // K of the last row is not checked, since a row without a kind is left as it was.
        if (i < 6) {
            EXPECT_DOUBLE_EQ(Row(i)->GetDouble("K"), expected[i].k);
        }
        EXPECT_NEAR(Row(i)->GetDouble("K4"), expected[i].k4, 1e-9);
    }
}

// A computation that fills the price record as a building computation does and computes K4 itself,
// as the kinds' computations do.
int g_computeRuns = 0;
// Makes ScratchCompute throw before it reaches the nested K4.
bool g_throw = false;
// Works as a switch, not a multiplier: any value other than 1.0 makes ScratchCompute write its
// fixed coefficients.
double g_kFactors = 1.0;

double ScratchCompute(TVXMethod* method, CalcInfo* info, TVXDataClassObject* result) {
    ++g_computeRuns;
    if (g_throw) throw EVXException("výpočet selhal"_vx);
    ComputeK4(method);
    // This 99 and the 0.5 below are deliberately far from the real K4, so a share that took either
    // into account would miss the expected percentages.
    result->SetDouble("K4", 99.0);
    info->BasePrice = 2000.0;
    info->EnclosedVolume = 500.0;
    if (g_kFactors != 1.0) {
        info->K1 = 1.1;
        info->K3 = 0.9;
        info->K5 = 1.2;
        info->Ki = 2.0;
        info->Kp = 1.3; // not part of the share
    }
    info->K4 = 0.5;
    return 1.0;
}

// Built on the first call, which happens inside a test body and so after the fixture has
// registered the classes passed here.
TVXMVariant& ScratchVariant() {
    static TVXMVariant v("Test K4", 0, 0, "Test", "", "", 0, DC_BUDOVA_A_HALA(), DC_BUDOVA_A_HALA_V(),
                         nullptr, nullptr, &ScratchCompute, 0, nullptr);
    return v;
}

// The row starts with a zero volume share and gets it from its cost: ComputeK4 runs the variant's
// computation for the base price, derives 5 %, and adds it to the standard 100 % to give 1.05.
// Counting K4 = 0.5 in would halve the base and double the share to 10 %.
TEST_F(BuildingData, AddedConstructionTakesItsShareFromThePriceWithoutK4AndKp) {
    method.Variant = &ScratchVariant();
    AddElements(&method.Input, {{40, 100, {"S2"}}, {35, 100, {"S2"}}, {25, 100, {"S2"}}, {0, 100, {"S5"}}});
    Row(3)->SetBool("Přepočíst podíl"_vx.c_str(), true);
    // q = 2000 * 500 * 1.1 * 0.9 * 1.2 * 2.0 = 2 376 000; 118 800 of it is 5 %.
    Row(3)->SetDouble("Cena konstrukce", 118800.0);
    g_kFactors = 2.0;
    g_computeRuns = 0;
    EXPECT_NEAR(ComputeK4(&method), 1.05, 1e-12);
    // ScratchCompute calls ComputeK4 on the same method, so without a guard the derivation would
    // recurse.
    EXPECT_EQ(g_computeRuns, 1); // the nested K4 did not derive the share again
    EXPECT_NEAR(Row(3)->GetDouble("ZP"), 5.0, 1e-9);
    EXPECT_NEAR(Row(3)->GetDouble("K4"), 5.0, 1e-9);

    // Kinds that leave K1 to K3 unwritten: the coefficients stay neutral.
    g_kFactors = 1.0;
    EXPECT_NEAR(AddedConstructionShare(&method, 50000.0), 5.0, 1e-12);
    // The plain quotient would be 0.0000004 %, yet the result must be exactly zero.
    EXPECT_EQ(AddedConstructionShare(&method, 0.004), 0.0);
    // Without a variant there is no computation to take a base price from, so the share is 0.
    TVXMethod noKind;
    EXPECT_EQ(AddedConstructionShare(&noKind, 50000.0), 0.0);
}

// If the guard stayed set after the exception, the second call would skip the derivation: no run
// would be counted and the share would stay 0 instead of 10, giving 0.9 rather than 1.0.
TEST_F(BuildingData, AFailedNestedComputationLeavesTheGuardClear) {
    method.Variant = &ScratchVariant();
    AddElements(&method.Input, {{90, 100, {"S2"}}, {0, 100, {"S5"}}});
    Row(1)->SetBool("Přepočíst podíl"_vx.c_str(), true);
    Row(1)->SetDouble("Cena konstrukce", 100000.0);
    g_kFactors = 1.0;
    g_throw = true;
    EXPECT_THROW(ComputeK4(&method), EVXException);
    // Reset at once, because the global would otherwise make the second call and later tests throw
    // too.
    g_throw = false;
    g_computeRuns = 0;
    // 100 000 of 2000 * 500 is 10 %.
    EXPECT_NEAR(ComputeK4(&method), 1.0, 1e-12);
    EXPECT_EQ(g_computeRuns, 1);
    EXPECT_NEAR(Row(1)->GetDouble("ZP"), 10.0, 1e-9);
}

// Among these decrees the paragraph is 18 for the two oldest, 17 from 279/1997 to 76/2007, and 18
// again from 3/2008. The last case shows that the bank flag combined into the code does not change
// the answer.
TEST(MovableParagraph, FollowsTheDecree) {
    const std::pair<VyhlaskaCode, uint8_t> cases[] = {
        {VYHLASKA_178_1994, 18}, {VYHLASKA_295_1995, 18},
        {VYHLASKA_279_1997, 17}, {VYHLASKA_640_2004, 17},
        {VYHLASKA_76_2007, 17},  {VYHLASKA_3_2008, 18},
        {VYHLASKA_456_2008, 18}, {VYHLASKA_640_2004 | VYHLASKA_BANK_FLAG, 17},
    };
    for (const auto& [code, paragraph] : cases)
        EXPECT_EQ(MovableParagraph(code), paragraph) << int(code);
}

} // namespace
