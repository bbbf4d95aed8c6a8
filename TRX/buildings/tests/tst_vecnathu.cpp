// The cost value by price indicators: the check, the frame's link to the units overview, the two
// computations against worked examples to the haléř, and the variants as start-up completes them.

#include "CalcInfo.h"
#include "Catalogue.h"
#include "CatalogueRegistry.h"
#include "CatalogueVariants.h"
#include "CostValueRecords.h"
#include "MarketEntries.h"
#include "Method.h"
#include "ModelRegistration.h"
#include "Review.h"
#include "ReviewData.h"
#include "ServerLibrary.h"
#include "TestUtils.h"
#include "VXConsistList.h"
#include "VXDataClassObject.h"
#include "VXExpression.h"
#include "VXList.h"
#include "VecnaThu.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// In expected values NaN means "nothing entered or computed", while 0 means a computed zero.
// ExpectAmount keeps the two apart, so swapping one for the other in a table changes what the test
// demands.
const double kNaN = std::nan("");

// Money and areas to well below a haléř.
void ExpectAmount(double actual, double expected, const char* what) {
    // NaN compares unequal to everything, itself included, so EXPECT_NEAR would fail even when
    // both sides are NaN. An expected NaN therefore needs its own branch.
    if (std::isnan(expected))
        EXPECT_TRUE(std::isnan(actual)) << what << " = " << actual;
    else
        EXPECT_NEAR(actual, expected, 1e-6) << what;
}

// The new row takes its class from the list, so it has the fields that list expects. Once inserted
// it belongs to the list: callers use the returned pointer to fill the row and do not delete it.
TVXDataObject* AddRow(TVXDataObject& record, const char* list) {
    auto* row = new TVXDataClassObject(record.GetListClass(list));
    record.GetList(list)->Insert(row);
    return row;
}

// Indexes count from 0. The cast gives null for an item that is not a data object, and callers use
// the result without a check, so the index must name an existing row.
TVXDataObject* Row(TVXDataObject& record, const char* list, uint16_t i) {
    return dynamic_cast<TVXDataObject*>(record.GetList(list)->GetItem(i));
}

// One row of the "Vybaveni" list. zp, podil and progress are percentages: with a base of 1 795
// 099,20, a zp of 25.5 gives 457 750,30, and a podil of 50 halves that to 228 875,15 for an "S2"
// row.
struct Construction {
    double zp;
    const char* mark; // "S1" … "S4", or "" for none
    uint8_t podil;
    double cena; // as typed
    double progress;
};

// Each test fills the input through In() and the appraisal through Appraisal(), runs a
// computation, then reads the figures back from three places: the result record, the input rows
// the computation wrote to, and the appraisal itself.
class VecnaThu : public ::testing::Test {
protected:
    // Runs once, ahead of the first SetUp, because SetUp builds its records from the DC_ classes
    // and the appraisal model that are registered here.
    static void SetUpTestSuite() {
        VXLibraryInit();
        RegisterAppraisalModel();
        testutils::CallServerEntry(TRX_LEXIKON_SERVER, "DllRegisterServer");
        RegisterCostValueRecordClasses();
    }

    void SetUp() override {
        review_ = std::make_unique<TVXReview>();
        review_->ReviewData.SetDataClass(DC_REVIEW_DATA());
        // Assigning review_ destroys the review of the previous call, so the plain pointer held by
        // the method has to be renewed each time SetUp runs.
        method_.Review = review_.get();
        // Fresh records with their start values, also when a table row calls SetUp again.
        method_.Input.SetDataClass(static_cast<TVXDataClass*>(nullptr));
        method_.Input.SetDataClass(DC_VECNA_THU());
        result_.SetDataClass(static_cast<TVXDataClass*>(nullptr));
        result_.SetDataClass(DC_VECNA_THU_V());
    }

    // Both accessors return references to the live records, so what a test writes is what the
    // computation reads, and what the computation writes back can be checked through them.
    TVXDataObject& In() { return method_.Input; }
    TVXDataObject& Appraisal() { return review_->ReviewData; }

    // The two values choose the way of computing. Among the property types used here, 3 is
    // measured by converted area and 6 and 106 can take their figures from the units overview. The
    // state decides how progress and the future figures are treated.
    void SetAppraisal(uint16_t propertyType, uint32_t state) {
        Appraisal().SetWord("Typ nemovitosti", propertyType);
        Appraisal().SetDword("Typ stavby", state);
    }

    // Usable area can come as a number or as an expression. The cellar in BuildFloorsAndVolume
    // passes NaN with "60,5", and 60.5 is what enters the sum. Areas are expression texts with a
    // decimal comma.
    void AddFloor(uint8_t type, uint8_t idx, const char* area, double usable, const char* usableExpr = "") {
        TVXDataObject* line = AddRow(In(), "Podlazi");
        line->SetByte("Typ", type);
        line->SetByte("Idx", idx);
        line->SetExpression("Plocha", TVXExpression(area));
        line->SetDouble("UPlocha", usable);
        line->SetExpression("Uzitna_plocha", TVXExpression(usableExpr));
    }

    void AddVolume(const char* volume) { AddRow(In(), "OP")->SetExpression("OP", TVXExpression(volume)); }

    // A fresh input already holds a construction row, so the list is emptied first; otherwise that
    // row would take part in the shares. "S2" is switched off before the mark is set, so a row
    // carries just the flag named in the table, or none for "".
    void SetConstructions(const std::vector<Construction>& rows) {
        In().GetList("Vybaveni")->Clear(true);
        for (const Construction& c : rows) {
            TVXDataObject* r = AddRow(In(), "Vybaveni");
            r->SetDouble("ZP", c.zp);
            r->SetBool("S2", false);
            if (*c.mark) r->SetBool(c.mark, true);
            r->SetByte("Podil", c.podil);
            r->SetDouble("Cena", c.cena);
            r->SetDouble("Rozestavenost", c.progress);
        }
    }

    // The computation overwrites "Cena": an "S2" row typed as 0 holds its share afterwards, and an
    // "S4" row holds 0. Read it after computing to get the result, not the typed figure.
    double Cena(uint16_t i) { return Row(In(), "Vybaveni", i)->GetDouble("Cena"); }
    // The CalcInfo may be null. Results go to result_, which is not emptied between calls, so a
    // second call in one test still shows items that only the first one wrote.
    double Thu(CalcInfo* info) { return ComputeVecnaThu(&method_, info, &result_); }

    // The floors of a building: one floor split in two lines (80 + 20 m2), another of 90 m2 and a
    // cellar, with usable areas from the floors frame (the cellar's from its expression), and two
    // volume lines besides an empty one: built-up area 100 m2, enclosed volume 350,4 m3.
    void BuildFloorsAndVolume() {
        AddFloor(0, 1, "80", 70.25);
        AddFloor(0, 1, "20", 15);
        AddFloor(0, 2, "90", 80);
        AddFloor(2, 3, "75,5", kNaN, "60,5");
        // Index 2 is the third line, the one of 90 m2. It gets a row in its own nested "Jednotky"
        // list, which is separate from the list of the same name in the input record.
        AddRow(*Row(In(), "Podlazi", 2), "Jednotky");
        // The volumes are evaluated and summed: 12,5 x 20 = 250, plus 100,4 gives 350,4. The empty
        // line adds nothing.
        AddVolume("12,5*20");
        AddVolume("100,4");
        AddVolume("");
        In().SetDouble("Jedn_cena", 5123);
        In().SetDouble("Opotrebeni.Opotrebeni", 12.5);
        In().SetWord("Opotrebeni.Stari", 14);
        In().SetWord("Opotrebeni.Dalsi zivotnost", 86);
        In().SetString("AdditionalBUZ.Typ domku", "řadový"_vx);
        In().SetDword("AdditionalBUZ.Garaz", 2);
        // base = 5123 x 350,4 = 1 795 099,20; shares give 1 077 059,52 (S2), 228 875,15 (S2 of a
        // half part), 150 000 typed (S1), 0 (S4) and 30 000 typed (S3): P = 1 485 934,67.
        SetConstructions({{60, "S2", 100, 0, 100},
                          {25.5, "S2", 50, 0, 40},
                          {10, "S1", 100, 150000, 100},
                          {4.5, "S4", 100, 0, 0},
                          {0, "S3", 100, 30000, 50}});
    }

    // Declared before method_, so it is destroyed after it: members go in reverse order, and the
    // method's pointer to the review stays valid while the method is being destroyed.
    std::unique_ptr<TVXReview> review_;
    TVXMethod method_;
    // The record handed directly to the compute functions. TVXMethod::Calculate fills
    // method_.Result instead, so the two must not be mixed up when checking.
    TVXDataClassObject result_;
};

// ---- check and frame ---------------------------------------------------------------------------------

TEST_F(VecnaThu, CheckAsksForTheBuildingTypeUnlessSetUpForAGarage) {
    // The error needs both conditions: "Typ" is 0xFFFFFFFF and "Typ_oceneni" is not 2. Type 0 is a
    // real choice and passes, which is why the row with two zeros expects no error.
    const struct {
        uint32_t typOceneni;
        uint32_t typ;
        bool error;
    } rows[] = {{0xFFFFFFFF, 0xFFFFFFFF, true}, {3, 0xFFFFFFFF, true}, {2, 0xFFFFFFFF, false},
                {0xFFFFFFFF, 10, false},        {0, 0, false},         {2, 38, false}};
    for (const auto& r : rows) {
        In().SetDword("Typ_oceneni", r.typOceneni);
        In().SetDword("Typ", r.typ);
        TVXConsistList list;
        // The check returns false with or without an error; whether something is missing shows
        // only in the list.
        EXPECT_FALSE(CheckVecnaThu(&method_, list));
        ASSERT_EQ(list.Count(), r.error ? 1 : 0) << r.typOceneni << "/" << r.typ;
        if (r.error) {
            EXPECT_EQ(list.GetItem(0).kind, citError);
            EXPECT_EQ(list.GetItem(0).text,
                      "Musí být zadán typ stavby pro stanovení objemových podílů věcné hodnoty."_vx);
            EXPECT_EQ(list.GetItem(0).item, "Typ"_vx);
        }
        // The other variant gets the same inputs, including those without a building type, and
        // must add nothing to its list.
        TVXConsistList other;
        EXPECT_FALSE(CheckVecnaVarsan(&method_, other));
        EXPECT_TRUE(other.IsEmpty());
    }
}

TVXForm* gWindow = nullptr;
// Starts at a value other than the expected 0, so the later comparison proves that the hook was
// called and passed 0.
uint8_t gFrameParam = 0xFF;
TVXFrame* RecordFrame(TVXForm* window, uint8_t frameParam) {
    gWindow = window;
    gFrameParam = frameParam;
    // The window's address comes back as the frame, so the test can tell that the caller returns
    // the hook's own result. The pointer is compared but not dereferenced here.
    return reinterpret_cast<TVXFrame*>(window);
}

// The input holds its link under one name, "Přehled jednotek", whichever state it belongs to. The
// state decides whether that name leads to the appraisal's object of the same name or to the one
// ending in "BS", and an existing link is kept.
TEST_F(VecnaThu, TheFrameLinksTheUnitsOverviewOfItsStateOnce) {
    const TVXString refName = "Přehled jednotek"_vx;
    TVXDataObject* current = Appraisal().GetDataObject(refName.c_str());
    TVXDataObject* future = Appraisal().GetDataObject("Přehled jednotek BS"_vx.c_str());
    ASSERT_NE(current, nullptr);
    ASSERT_NE(future, current);

    // The link is made even though no frame is returned, so the call matters for its effect on the
    // input record.
    EXPECT_EQ(CreateVecnaThuFrame(&method_, nullptr), nullptr) << "no frame until the window tier";
    EXPECT_EQ(In().GetDataObject(refName.c_str()), current);

    // Linked already: the future state's flag changes nothing.
    In().SetBool("IsFuture", true);
    CreateVecnaThuFrame(&method_, nullptr);
    EXPECT_EQ(In().GetDataObject(refName.c_str()), current);

    // A second method is needed because the first one's input is already linked and would keep the
    // current state's overview. Its flag is set before the frame is created, since the overview is
    // chosen during that call.
    TVXMethod futureMethod;
    futureMethod.Review = review_.get();
    futureMethod.Input.SetDataClass(DC_VECNA_THU());
    futureMethod.Input.SetBool("IsFuture", true);
    VecnaThuFrameHooks().CreateBUZVecnaFrame = &RecordFrame;
    // The address of this byte stands in for a window. It only has to be non-null and
    // recognisable, since the hook does no more than store and return it.
    static char windowTag;
    auto* window = reinterpret_cast<TVXForm*>(&windowTag);
    EXPECT_EQ(CreateVecnaThuFrame(&futureMethod, window), reinterpret_cast<TVXFrame*>(window));
    EXPECT_EQ(gWindow, window);
    EXPECT_EQ(gFrameParam, 0);
    EXPECT_EQ(futureMethod.Input.GetDataObject(refName.c_str()), future);
    EXPECT_EQ(CreateVecnaVarsanFrame(&futureMethod, window), nullptr);
    // The hooks are shared by the whole process. Without this reset, RecordFrame would stay
    // installed for the tests that run later.
    VecnaThuFrameHooks() = TVecnaThuFrameHooks();
}

// ---- Vecna THU ----------------------------------------------------------------------------------------

TEST_F(VecnaThu, AnExistingBuildingOfOneStandardConstruction) {
    // No constructions are added, so the row that a new input starts with takes the full price: 4
    // 000 x 500 = 2 000 000. Wear of 20 % leaves 1 600 000.
    SetAppraisal(0, 0);
    AddVolume("500");
    In().SetDouble("Jedn_cena", 4000);
    In().SetDouble("Opotrebeni.Opotrebeni", 20);
    CalcInfo info;
    info.BasePrice = 77; // not a figure of this method: left alone
    EXPECT_DOUBLE_EQ(Thu(&info), 1600000);
    ExpectAmount(Row(In(), "Vybaveni", 0)->GetDouble("Computed_cena"), 2000000, "computed");
    ExpectAmount(Cena(0), 2000000, "Cena");
    ExpectAmount(Row(In(), "Vybaveni", 0)->GetDouble("UP"), 100, "UP");
    ExpectAmount(result_.GetDouble("BUZ_RCS"), 2000000, "RCS");
    ExpectAmount(result_.GetDouble("BUZ_RCB"), 2000000, "RCB");
    ExpectAmount(result_.GetDouble("BUZ_JCena"), 4000, "JCena");
    ExpectAmount(result_.GetDouble("BUZ_VHS"), 1600000, "VHS");
    ExpectAmount(result_.GetDouble("BUZ_VHB"), 1600000, "VHB");
    ExpectAmount(result_.GetDouble("BUZ_OP"), 500, "OP");
    EXPECT_EQ(info.Flags, 0x804034u);
    EXPECT_DOUBLE_EQ(info.EnclosedVolume, 500);
    EXPECT_DOUBLE_EQ(info.UnitPrice, 4000);
    EXPECT_DOUBLE_EQ(info.WearPercent, 20);
    EXPECT_DOUBLE_EQ(info.BasePrice, 77);
}

TEST_F(VecnaThu, FloorsGiveBuiltUpAreaUsableAreaAndCounts) {
    SetAppraisal(2, 0);
    BuildFloorsAndVolume();
    Thu(nullptr);
    ExpectAmount(In().GetDouble("AdditionalBUZ.Zastavena plocha"), 100, "built-up area");
    ExpectAmount(result_.GetDouble("BUZ_ZP"), 100, "BUZ_ZP");
    ExpectAmount(In().GetDouble("Plocha"), 70.25 + 15 + 80 + 60.5, "usable area");
    // Lines are counted, not distinct "Idx" values: the three lines of type 0 give 3 although two
    // of them share index 1. The cellar line of type 2 is counted separately.
    EXPECT_EQ(In().GetWord("AdditionalBUZ.NP"), 3);
    EXPECT_EQ(In().GetWord("AdditionalBUZ.PP"), 1);
    ExpectAmount(In().GetDouble("AdditionalBUZ.Obestaveny prostor"), 350.4, "enclosed volume");
    ExpectAmount(result_.GetDouble("BUZ_OP"), 350.4, "BUZ_OP");
    EXPECT_TRUE(result_.GetBool("Is vycet mistnosti"));
    EXPECT_EQ(result_.GetString("Typ domku"), "řadový"_vx);
    EXPECT_EQ(result_.GetDword("Garaz"), 2u);
    EXPECT_EQ(result_.GetWord("BUZ_Stari"), 14);
    EXPECT_EQ(result_.GetWord("BUZ_Dalsi zivotnost"), 86);
    ExpectAmount(result_.GetDouble("BUZ_Opotrebeni"), 12.5, "wear");
    // The flat way's items are not reached.
    ExpectAmount(result_.GetDouble("BUZ_PP"), kNaN, "BUZ_PP");

    // Constructions: S1 and S3 keep what was typed, S4 costs nothing, S2 takes its part's share.
    const double cena[] = {1077059.52, 228875.15, 150000, 0, 30000};
    // Each row's plain percentage of the base, rounded to the haléř, before mark and part are
    // applied. The "S4" row thus shows 80 779,46 here while its "Cena" is 0.
    const double computed[] = {1077059.52, 457750.30, 179509.92, 80779.46, 0};
    // Each price as a percentage of P, rounded to two places: 228 875,15 / 1 485 934,67 gives
    // 15,40. The shares add up to 99,99; the remainder is not spread over the rows.
    const double up[] = {72.48, 15.40, 10.09, 0, 2.02};
    for (uint16_t i = 0; i < 5; ++i) {
        ExpectAmount(Cena(i), cena[i], "Cena");
        ExpectAmount(Row(In(), "Vybaveni", i)->GetDouble("Computed_cena"), computed[i], "Computed_cena");
        ExpectAmount(Row(In(), "Vybaveni", i)->GetDouble("UP"), up[i], "UP");
    }
}

// The same building in every state: R = 72,48 + 0,4 x 15,40 + 10,09 + 0,5 x 2,02 = 89,74 where the
// progress counts; J = round(1 485 934,67 / 350,4) = 4 241, P = round(4 241 x 350,4) = 1 486 046;
// value before progress = 0,875 x P = 1 300 290,25.
TEST_F(VecnaThu, BuildingStatesAndTheFutureState) {
    // With R = 89,74 the current figures are 1 486 046 x 0,8974 = 1 333 578 and 1 300 290,25 x
    // 0,8974 = 1 166 880,47. The future figures (RCB, VHB) stay at full progress except in state
    // 2, where they equal the current ones.
    const struct {
        uint32_t state;
        bool fullFuture;
        double progress;
        double rcs, rcb, jcs, vhs, vhb, price;
        uint64_t flags;
    } rows[] = {
        // An existing building counts as finished whatever its constructions say.
        {0, false, 100, 1486046, 1486046, 4241, 1300290.25, 1300290.25, 1300290, 0x804034},
        {1, false, 89.74, 1333578, 1486046, 3805.8734, 1166880.47, 1300290.25, 1166880, 0x814034},
        // A new finished building: the future state equals the current one.
        {2, false, 89.74, 1333578, 1333578, 3805.8734, 1166880.47, 1166880.47, 1166880, 0x804034},
        {1, true, 100, 1486046, 1486046, 4241, 1300290.25, 1300290.25, 1300290, 0x814034},
        {4, false, 89.74, 1333578, 1486046, 3805.8734, 1166880.47, 1300290.25, 1166880, 0x804034},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "state " << r.state << (r.fullFuture ? " full future" : ""));
        // Every row needs new records: progress is written to the input and the appraisal, and the
        // floor and volume lines would otherwise pile up from row to row.
        SetUp();
        SetAppraisal(0, r.state);
        BuildFloorsAndVolume();
        In().SetBool("Is FullFuture", r.fullFuture);
        CalcInfo info;
        // A value no computation produces. It must survive in every state but 1, which shows that
        // only state 1 reports its completion.
        info.Completion = -1;
        EXPECT_DOUBLE_EQ(Thu(&info), r.price);
        ExpectAmount(In().GetDouble("Rozestavenost"), r.progress, "input progress");
        ExpectAmount(result_.GetDouble("BUZ_Rozestavenost"), r.progress, "result progress");
        ExpectAmount(Appraisal().GetDouble("Rozestavenost"), r.progress, "appraisal progress");
        ExpectAmount(result_.GetDouble("BUZ_RCS"), r.rcs, "RCS");
        ExpectAmount(result_.GetDouble("BUZ_RCB"), r.rcb, "RCB");
        ExpectAmount(result_.GetDouble("BUZ_JCena"), 4241, "JCena");
        ExpectAmount(result_.GetDouble("BUZ_JCS"), r.jcs, "JCS");
        ExpectAmount(result_.GetDouble("BUZ_VHS"), r.vhs, "VHS");
        ExpectAmount(result_.GetDouble("BUZ_VHB"), r.vhb, "VHB");
        EXPECT_EQ(info.Flags, r.flags);
        EXPECT_DOUBLE_EQ(info.Completion, r.state == 1 ? r.progress : -1);
        EXPECT_DOUBLE_EQ(info.FinalPrice, r.price);
        EXPECT_DOUBLE_EQ(info.PriceNoWear, r.price);
        EXPECT_DOUBLE_EQ(info.BuiltUpArea, 100);
        ExpectAmount(info.EnclosedVolume, 350.4, "enclosed volume");
        EXPECT_DOUBLE_EQ(info.UnitPrice, 4241);
        EXPECT_DOUBLE_EQ(info.WearPercent, 12.5);
    }
}

// Up to one unit of quantity the unit price stays as entered and the total is not rounded.
TEST_F(VecnaThu, AQuantityNotAboveOneKeepsTheUnitPrice) {
    // The two halves of 617,28 add up to 1 234,56. RCB and the value keep the fraction, while RCS
    // and the returned price are rounded to 1 235.
    SetAppraisal(0, 0);
    AddVolume("1");
    In().SetDouble("Jedn_cena", 1234.56);
    SetConstructions({{50, "S2", 100, 0, 100}, {50, "S2", 100, 0, 100}});
    CalcInfo info;
    EXPECT_DOUBLE_EQ(Thu(&info), 1235);
    ExpectAmount(result_.GetDouble("BUZ_JCena"), 1234.56, "JCena");
    ExpectAmount(result_.GetDouble("BUZ_RCB"), 1234.56, "RCB");
    ExpectAmount(result_.GetDouble("BUZ_RCS"), 1235, "RCS");
    ExpectAmount(result_.GetDouble("BUZ_VHS"), 1234.56, "VHS");

    // Nothing priced at all: every share 0, progress 100.
    SetConstructions({{50, "S4", 100, 0, 30}, {50, "S1", 100, 0, 30}});
    // State 1 lets the constructions' progress count; in state 0 the result would be 100 anyway
    // and prove nothing. With a total of 0 the shares cannot be formed by division, so they must
    // come out as 0, and progress as 100 rather than the typed 30.
    SetAppraisal(0, 1);
    EXPECT_DOUBLE_EQ(Thu(&info), 0);
    ExpectAmount(Row(In(), "Vybaveni", 1)->GetDouble("UP"), 0, "UP");
    ExpectAmount(result_.GetDouble("BUZ_Rozestavenost"), 100, "progress");
}

// A flat's areas by kind; its quantity is the converted area. The floors' results of an earlier
// computation stay in the result record.
TEST_F(VecnaThu, AFlatIsMeasuredByItsConvertedArea) {
    // The first run goes by volume and leaves 300 in "BUZ_OP". The volume and floor lines stay in
    // the input for the second run, which must ignore them as its quantity.
    SetAppraisal(0, 0);
    AddVolume("300");
    AddFloor(0, 0, "120", 0);
    Thu(nullptr);
    ASSERT_DOUBLE_EQ(result_.GetDouble("BUZ_OP"), 300);

    SetAppraisal(3, 2);
    // Total area is 60 + 5 + 10 + 2,5 = 77,5, and converted area 60 + 1,5 + 3 = 64,5, as NaN adds
    // nothing. Kind 9 enters the total but none of the areas by kind.
    const struct {
        const char* area;
        uint8_t kind;
        double converted;
    } units[] = {{"60", 0, 60}, {"5", 2, 1.5}, {"10", 4, 3}, {"2,5", 9, kNaN}, {"", 5, kNaN}};
    for (const auto& u : units) {
        TVXDataObject* row = AddRow(In(), "Jednotky");
        row->SetExpression("Plocha", TVXExpression(u.area));
        row->SetByte("Typ_vymery", u.kind);
        row->SetDouble("Prepoctena_plocha", u.converted);
    }
    In().SetDouble("Jedn_cena", 30000);
    In().SetDouble("Opotrebeni.Opotrebeni", 10);
    SetConstructions({{100, "S2", 100, 0, 80}});
    CalcInfo info;
    // 30 000 x 64,5 = 1 935 000; R = 80; S = 2: RCS = RCB = 1 548 000; VH = 1 741 500.
    EXPECT_DOUBLE_EQ(Thu(&info), 1393200);
    ExpectAmount(result_.GetDouble("BUZ_PP"), 77.5, "BUZ_PP");
    const char* kinds[] = {"PPB", "PPL", "PPT", "PPS", "PPG", "PPZ", "PPC"};
    const double areas[] = {60, 5, 0, 10, 0, 0, 64.5};
    for (int k = 0; k < 7; ++k)
        ExpectAmount(result_.GetDouble(kinds[k]), areas[k], kinds[k]);
    ExpectAmount(In().GetDouble("AdditionalBUZ.Prepoctena plocha"), 64.5, "converted area");
    ExpectAmount(result_.GetDouble("BUZ_RCS"), 1548000, "RCS");
    ExpectAmount(result_.GetDouble("BUZ_RCB"), 1548000, "RCB");
    ExpectAmount(result_.GetDouble("BUZ_JCena"), 30000, "JCena");
    ExpectAmount(result_.GetDouble("BUZ_JCS"), 24000, "JCS");
    ExpectAmount(result_.GetDouble("BUZ_VHB"), 1393200, "VHB");
    EXPECT_EQ(info.Flags, 0x804034u);
    EXPECT_DOUBLE_EQ(info.EnclosedVolume, 0);
    EXPECT_DOUBLE_EQ(info.BuiltUpArea, 77.5);
    ExpectAmount(result_.GetDouble("BUZ_OP"), 300, "BUZ_OP of the earlier way");
}

// Apartment buildings computed from the units overview take its replacement cost and value.
TEST_F(VecnaThu, ApartmentBuildingsFromTheUnitsOverview) {
    // The three lists are summed and NaN adds nothing: replacement cost 1 000 000 + 500 000 = 1
    // 500 000, value 800 000 + 150 000 = 950 000.
    const struct {
        const char* list;
        double rc, vhb;
    } units[] = {{"Byty", 1000000, 800000}, {"Nebyty", 500000, kNaN}, {"Garaze", kNaN, 150000}};
    const struct {
        uint16_t propertyType;
        uint32_t typVypoctu;
        bool linked;
        double price, rcs, vhb;
    } rows[] = {
        {6, 1, true, 950000, 1500000, 950000},
        {106, 7, true, 950000, 1500000, 950000},
        {106, 1, false, 0, 0, 0},
        {6, 0, true, 0, 0, 0}, // from floors and volume, of which there are none
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.propertyType << "/" << r.typVypoctu << "/" << r.linked);
        SetUp();
        TVXDataObject* overview = Appraisal().GetDataObject("Přehled jednotek"_vx.c_str());
        for (const auto& u : units) {
            TVXDataObject* row = AddRow(*overview, u.list);
            row->SetDouble("RC", u.rc);
            row->SetDouble("VHB", u.vhb);
        }
        SetAppraisal(r.propertyType, 0);
        In().SetDword("Typ_vypoctuBD", r.typVypoctu);
        // Makes by hand the link that creating the frame makes. Without it there is nothing to
        // sum, and the row with linked = false expects zeros.
        if (r.linked) In().SetDataObject("Přehled jednotek"_vx.c_str(), overview);
        In().SetDouble("Jedn_cena", 1234.5);
        // The overview's value is taken as it stands. Applying this wear again would give 665 000
        // instead of the expected 950 000.
        In().SetDouble("Opotrebeni.Opotrebeni", 30);
        CalcInfo info;
        EXPECT_DOUBLE_EQ(Thu(&info), r.price);
        ExpectAmount(result_.GetDouble("BUZ_RCS"), r.rcs, "RCS");
        ExpectAmount(result_.GetDouble("BUZ_RCB"), r.rcs, "RCB");
        ExpectAmount(result_.GetDouble("BUZ_VHB"), r.vhb, "VHB");
        ExpectAmount(result_.GetDouble("BUZ_JCena"), 1234.5, "JCena");
        // NaN shows that the way by floors and volume was not taken; 0 shows that it was taken and
        // found no volume.
        ExpectAmount(result_.GetDouble("BUZ_OP"), r.typVypoctu ? kNaN : 0, "BUZ_OP");
        ExpectAmount(Cena(0), r.price, "the construction's share of the overview's value");
        EXPECT_DOUBLE_EQ(info.EnclosedVolume, 0);
    }
}

// ---- Vecna VARSAN ------------------------------------------------------------------------------------

// base = 5 000 x 400 = 2 000 000; standard 70 % from the share 1 400 000, substandard and above
// standard as typed: P = 1 749 999,99; R = 70 + 10 + 0 = 80; value = 0,75 x P = 1 312 499,9925;
// other structures 100 000 and 65 000.
TEST_F(VecnaThu, VarsanWritesTheAppraisalTotalsOfItsState) {
    // Progress is weighted here by "ZP" and not by the share of the price: 70 x 100 % + 20 x 50 %
    // + 10 x 0 % = 80. Weighting by price as in Vecna THU would give about 87.
    const double P = 1749999.99, VH = 1312499.9925;
    // In state 1 the current figures are rounded before they are summed (1 050 000 + 365 000 = 1
    // 415 000); in state 2 the sums use the unrounded 1 049 999,994. The tolerance of 1e-6 tells
    // them apart. The future total adds 300 000 from "Vecna poz SS", but with full future 400 000
    // from "Vecna poz BS".
    const struct {
        uint32_t state;
        bool fullFuture;
        std::vector<std::pair<const char*, double>> totals;
    } rows[] = {
        {0,
         false,
         {{"Vecna stav SS", VH},
          {"Reprodukcni stavby SS", P},
          {"Vecna prisl SS", 65000},
          {"Reprodukcni ostatni SS", 100000},
          {"Reprodukcni SS", 1849999.99},
          {"Vecna celkem SS", VH + 65000 + 300000},
          {"Reprodukcni stavby BS", kNaN},
          {"Reprodukcni ostatni BS", kNaN},
          {"Reprodukcni BS", kNaN},
          {"Vecna stav BS", kNaN},
          {"Vecna prisl BS", kNaN},
          {"Vecna celkem BS", kNaN}}},
        {1,
         false,
         {{"Vecna stav SS", 1050000},
          {"Reprodukcni stavby SS", 1400000},
          {"Vecna stav BS", VH},
          {"Reprodukcni stavby BS", P},
          {"Vecna prisl SS", 65000},
          {"Vecna prisl BS", 65000},
          {"Reprodukcni ostatni SS", 100000},
          {"Reprodukcni ostatni BS", 100000},
          {"Reprodukcni SS", 1500000},
          {"Reprodukcni BS", 1849999.99},
          {"Vecna celkem SS", 1415000},
          {"Vecna celkem BS", VH + 365000}}},
        {2,
         false,
         {{"Vecna stav SS", 1050000},
          {"Reprodukcni stavby SS", 1400000},
          {"Vecna prisl SS", 65000},
          {"Reprodukcni ostatni SS", 100000},
          {"Reprodukcni SS", 1499999.992},
          {"Vecna celkem SS", 1049999.994 + 365000},
          {"Vecna stav BS", -1},
          {"Reprodukcni BS", -1}}},
        {1,
         true,
         {{"Vecna stav BS", VH},
          {"Reprodukcni stavby BS", P},
          {"Vecna prisl BS", 65000},
          {"Reprodukcni ostatni BS", 100000},
          {"Reprodukcni BS", 1849999.99},
          {"Vecna celkem BS", VH + 65000 + 400000},
          {"Vecna stav SS", -1},
          {"Reprodukcni SS", -1}}},
        {3, false, {{"Vecna stav SS", -1}, {"Vecna stav BS", -1}, {"Reprodukcni SS", -1}}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "state " << r.state << (r.fullFuture ? " full future" : ""));
        SetUp();
        SetAppraisal(0, r.state);
        // An expected -1 means the computation left that item alone, while NaN means it cleared
        // it. State 0 clears the future items, state 2 leaves those checked untouched, and state 3
        // writes none of the three checked.
        for (const char* item : {"Vecna stav SS", "Vecna stav BS", "Reprodukcni SS", "Reprodukcni BS"})
            Appraisal().SetDouble(item, -1);
        Appraisal().SetDouble("Vecna poz SS", 300000);
        Appraisal().SetDouble("Vecna poz BS", 400000);
        AddVolume("400");
        AddFloor(0, 0, "100", 85.5);
        In().SetDouble("Jedn_cena", 5000);
        In().SetDouble("Opotrebeni.Opotrebeni", 25);
        In().SetBool("Is FullFuture", r.fullFuture);
        SetConstructions({{70, "S2", 100, 0, 100},
                          {20, "S1", 100, 250000, 50},
                          {10, "S3", 100, 99999.99, 0},
                          {0, "S4", 100, 5000, 100}});
        // NaN counts as nothing in these sums: replacement cost stays 100 000, and the values add
        // up to 65 000.
        const double others[][2] = {{100000, 60000}, {kNaN, 5000}};
        for (const auto& o : others) {
            TVXDataObject* row = AddRow(In(), "Ostatni stavby");
            row->SetDouble("RC", o[0]);
            row->SetDouble("VH", o[1]);
        }
        CalcInfo info;
        info.Flags = 0x1234;
        result_.SetDouble("BUZ_VHS", 5);
        // The returned figure is the base, 5 000 x 400, without wear or progress; the value goes
        // to the appraisal. The preset flags and "BUZ_VHS" show that this variant leaves them as
        // they were.
        EXPECT_DOUBLE_EQ(ComputeVecnaVarsan(&method_, &info, &result_), 2000000);
        EXPECT_EQ(info.Flags, 0x1234u);
        EXPECT_DOUBLE_EQ(result_.GetDouble("BUZ_VHS"), 5);
        ExpectAmount(Cena(0), 1400000, "standard construction");
        ExpectAmount(Cena(1), 250000, "substandard construction");
        ExpectAmount(Cena(2), 99999.99, "above-standard construction");
        ExpectAmount(Cena(3), 0, "missing construction");
        ExpectAmount(In().GetDouble("Rozestavenost"), 80, "progress");
        ExpectAmount(In().GetDouble("Plocha"), 85.5, "usable area");
        for (const auto& [item, value] : r.totals)
            ExpectAmount(Appraisal().GetDouble(item), value, item);
    }
}

// ---- the variants -------------------------------------------------------------------------------------

TEST_F(VecnaThu, StartUpGivesBothVariantsTheirOperations) {
    // The registry and the remembered market entries are global, so both are emptied together to
    // begin from a known state, and again at the end so that later tests do not find these
    // variants.
    TVXRegReviewHierarchy::Clear();
    ForgetMarketEntries();
    RegisterVecnaThuVariants();
    TVXMMethod* entry = RegisterVecnaThu();
    ASSERT_EQ(entry->Variants.size(), 2u);
    TVXMVariant* thu = entry->Variants[0];
    TVXMVariant* varsan = entry->Variants[1];
    EXPECT_EQ(thu, TVXRegReviewHierarchy::FindVariant("Vecna THU"));
    EXPECT_EQ(thu->Compute, &ComputeVecnaThu);
    EXPECT_EQ(thu->Check, &CheckVecnaThu);
    EXPECT_EQ(thu->CreateFrame, &CreateVecnaThuFrame);
    EXPECT_EQ(varsan->Compute, &ComputeVecnaVarsan);
    EXPECT_EQ(varsan->Check, &CheckVecnaVarsan);
    EXPECT_EQ(varsan->CreateFrame, &CreateVecnaVarsanFrame);
    EXPECT_FALSE(IsDeclaredVariant(thu));
    EXPECT_EQ(thu->Kind, 210);
    EXPECT_EQ(thu->Icon, 207);
    EXPECT_EQ(thu->InputClass, DC_VECNA_THU());
    EXPECT_EQ(thu->ResultClass, DC_VECNA_THU_V());

    // Again, or after the catalogue declared them: completed in place, nothing added.
    const size_t variants = TVXRegReviewHierarchy::Instance().Variants.size();
    // Registering must be repeatable and work in either order. Here the variants exist already, so
    // their number must not grow; further down the entry declares them first, and the same call
    // fills in the operations of those very objects.
    RegisterVecnaThuVariants();
    EXPECT_EQ(TVXRegReviewHierarchy::Instance().Variants.size(), variants);
    TVXRegReviewHierarchy::Clear();
    ForgetMarketEntries();
    TVXMMethod* declared = RegisterVecnaThu();
    EXPECT_TRUE(IsDeclaredVariant(declared->Variants[0]));
    RegisterVecnaThuVariants();
    EXPECT_EQ(declared->Variants[0]->Compute, &ComputeVecnaThu);

    // A method computes through its variant into its result record.
    method_.Variant = declared->Variants[0];
    SetAppraisal(0, 0);
    AddVolume("500");
    In().SetDouble("Jedn_cena", 4000);
    CalcInfo info;
    EXPECT_DOUBLE_EQ(method_.Calculate(&info), 2000000);
    EXPECT_DOUBLE_EQ(method_.Result.GetDouble("BUZ_VHS"), 2000000);
    TVXConsistList list;
    // With no building type set, IsConsistent reaches the variant's check and passes on its single
    // error.
    In().SetDword("Typ", 0xFFFFFFFF);
    method_.IsConsistent(list);
    EXPECT_EQ(list.Count(), 1);
    TVXRegReviewHierarchy::Clear();
    ForgetMarketEntries();
}

} // namespace
