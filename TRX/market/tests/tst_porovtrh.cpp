// The market comparison value: the comparables' unit prices, the average and the value by group,
// basis, typed prices and values, the chamber's split and the appraisal's copies, to the haléř;
// and the variant as start-up completes it.

#include "PropertyTypes.h"
#include "CalcInfo.h"
#include "Catalogue.h"
#include "CatalogueRegistry.h"
#include "MarketComparisonRecords.h"
#include "Method.h"
#include "ModelRegistration.h"
#include "PorovTrh.h"
#include "Review.h"
#include "ReviewData.h"
#include "ServerLibrary.h"
#include "TestUtils.h"
#include "VXConsistList.h"
#include "VXDataClassObject.h"
#include "VXList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// NaN marks an amount that is not given, both as input and as an expected result. It never equals
// itself, so comparisons have to go through ExpectAmount.
const double kNaN = std::nan("");

// A plain EXPECT_NEAR fails whenever NaN is involved, so an expected NaN is tested with isnan
// instead. The tolerance of 1e-6 is far below a haléř (0.01), so a result that is not rounded is
// caught.
void ExpectAmount(double actual, double expected, const char* what) {
    if (std::isnan(expected))
        EXPECT_TRUE(std::isnan(actual)) << what << " = " << actual;
    else
        EXPECT_NEAR(actual, expected, 1e-6) << what;
}

// The price divided by one of the two measures gives the unit price, and kc multiplies it into the
// adjusted one: 2 640 000 / 80 = 33 000, times 1.05 = 34 650.
struct Comparable {
    double plocha, op, cena, kc;
};

// The rows of kCases fill this struct by position, so a field added or moved here shifts the
// values after it in each row.
struct Case {
    const char* name;
    uint16_t type;
    // 0 divides by plocha; 1 and 2 divide by op. Under 2 the value itself is not computed: the
    // typed one stays.
    uint8_t basis;
    std::vector<Comparable> comparables;
    double plocha, op;
    bool manual;
    double typedUnit, typedValue;
    uint32_t typStavby;
    bool chamber;
    // Expected.
    uint8_t basisAfter;
    // One entry per comparable, in the same order. The test loops over the length of unit, so
    // adjusted must be as long, and a comparable without an entry would go unchecked.
    std::vector<double> unit, adjusted;
    // ss and bs are the appraisal's copies, rounded to thousands (3 134 250 becomes 3 134 000).
    // NaN is expected in the copy that the state of the building does not select.
    double avg, jcena, vymera, value, ss, bs;
};

// In the first row (35 000 + 34 650) / 2 = 34 825, and times 90 that is 3 134 250. The measure is
// rounded to two decimals before it multiplies: 71.456 counts as 71.46, so 40 000 x 71.46 = 2 858
// 400, and 400.004 counts as 400.
const Case kCases[] = {
    {"two comparables by floor area",
     0,
     0,
     {{100, kNaN, 3500000, 1.0}, {80, kNaN, 2640000, 1.05}},
     90,
     kNaN,
     false,
     kNaN,
     kNaN,
     0,
     false,
     0,
     {35000, 33000},
     {35000, 34650},
     34825,
     34825,
     90,
     3134250,
     3134000,
     kNaN},
    {"a comparable without usable area keeps its prices and stays out of the average",
     0,
     0,
     {{100, kNaN, 3500000, 1.0}, {80, kNaN, 2640000, 1.05}, {0.5, kNaN, 100000, 1.0}},
     90,
     kNaN,
     false,
     kNaN,
     kNaN,
     0,
     false,
     0,
     {35000, 33000, 7.0},
     {35000, 34650, 7.0},
     34825,
     34825,
     90,
     3134250,
     3134000,
     kNaN},
    {"no comparables", 0, 0, {}, 90, kNaN, false, kNaN, kNaN, 0, false, 0, {}, {}, 0, 0, 90, 0, 0, kNaN},
    {"built volume for commercial property",
     50,
     1,
     {{kNaN, 500, 1000000, 1.1}},
     10,
     400.004,
     false,
     kNaN,
     kNaN,
     0,
     false,
     1,
     {2000},
     {2200},
     2200,
     2200,
     400,
     880000,
     880000,
     kNaN},
    {"a unit is always compared by floor area",
     3,
     1,
     {{50, 999, 2000000, 1.0}},
     71.456,
     800,
     false,
     kNaN,
     kNaN,
     0,
     false,
     0,
     {40000},
     {40000},
     40000,
     40000,
     71.46,
     2858400,
     2858000,
     kNaN},
    {"a typed unit price is used unchanged",
     0,
     0,
     {{100, kNaN, 3500000, 1.0}},
     90,
     kNaN,
     true,
     30000,
     kNaN,
     0,
     false,
     0,
     {35000},
     {35000},
     35000,
     30000,
     90,
     2700000,
     2700000,
     kNaN},
    {"the future state fills the BS copy",
     0,
     0,
     {{100, kNaN, 3500000, 1.0}},
     67.0193,
     kNaN,
     false,
     kNaN,
     kNaN,
     1,
     false,
     0,
     {35000},
     {35000},
     35000,
     35000,
     67.02,
     2345700,
     kNaN,
     2346000},
    {"a simplified flat keeps its typed value",
     1031,
     0,
     {{100, kNaN, 3500000, 1.0}},
     90,
     kNaN,
     false,
     kNaN,
     2750000,
     0,
     false,
     0,
     {35000},
     {35000},
     35000,
     35000,
     90,
     2750000,
     2750000,
     kNaN},
    {"in words only the typed value stays",
     100,
     2,
     {{kNaN, 500, 1000000, 1.0}},
     90,
     300,
     false,
     kNaN,
     2750000,
     0,
     false,
     2,
     {2000},
     {2000},
     2000,
     2000,
     300,
     2750000,
     2750000,
     kNaN},
    {"the chamber splits into building and land",
     0,
     0,
     {{100, kNaN, 3500000, 1.0}},
     90,
     kNaN,
     false,
     kNaN,
     kNaN,
     7,
     true,
     0,
     {35000},
     {35000},
     35000,
     35000,
     90,
     3150000,
     3150000,
     kNaN},
};

// Found by gtest through the argument's namespace; without it a failing parameter is printed as
// raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// The fixture serves TEST_P and TEST_F alike. The TEST_F tests have no parameter, so neither they
// nor SetUp may call GetParam.
class PorovTrh : public ::testing::TestWithParam<Case> {
protected:
    // gtest treats the parameterised tests and the plain ones as two suites, so this can run twice
    // in one process and the registrations must bear repeating.
    static void SetUpTestSuite() {
        VXLibraryInit();
        RegisterAppraisalModel();
        testutils::CallServerEntry(TRX_LEXIKON_SERVER, "DllRegisterServer");
        RegisterPorovTrhClasses();
    }
    void SetUp() override {
        review_ = std::make_unique<TVXReview>();
        review_->ReviewData.SetDataClass(DC_REVIEW_DATA());
        method_.Review = review_.get();
        method_.Input.SetDataClass(DC_POROVNAVACI_TRH());
        result_.SetDataClass(DC_POROVNAVACI_TRH_V());
    }
    // A row is found by its position in the list, which the tests take to be the order of
    // insertion. The cast gives null for another type, and callers use the result unchecked.
    TVXDataObject* Comp(uint16_t i) {
        return dynamic_cast<TVXDataObject*>(method_.Input.GetList("Seznam")->GetItem(i));
    }

    // Declared first and so destroyed last: method_ holds a plain pointer to the appraisal.
    std::unique_ptr<TVXReview> review_;
    TVXMethod method_;
    TVXDataClassObject result_;
};

TEST_P(PorovTrh, ComputesTheComparisonValue) {
    const Case& c = GetParam();
    TVXMReview chamber(2816, "REV_ZMOR_TST", "", "", nullptr, nullptr);
    if (c.chamber) review_->Methodology = &chamber;
    TVXDataObject& in = method_.Input;
    TVXDataObject& data = review_->ReviewData;
    data.SetWord("Typ nemovitosti", c.type);
    data.SetDword("Typ stavby", c.typStavby);
    // Both copies start at 1.0, so an expected NaN proves that the computation cleared the copy
    // and did not merely leave it alone.
    data.SetDouble("Porovnavaci SS", 1.0);
    data.SetDouble("Porovnavaci BS", 1.0);
    in.SetByte("Typ srovnani", c.basis);
    in.SetDouble("Plocha", c.plocha);
    in.SetDouble("OP", c.op);
    in.SetBool("IsJCenaManual", c.manual);
    in.SetDouble("JCena", c.typedUnit);
    // Overwritten by the computed value, except for type 1031 and for the basis in words, where
    // the typed 2 750 000 must survive.
    in.SetDouble("Porovnavaci hodnota", c.typedValue);
    for (const Comparable& x : c.comparables) {
        auto* row = new TVXDataClassObject(in.GetListClass("Seznam"));
        row->SetDouble("Plocha", x.plocha);
        row->SetDouble("OP", x.op);
        row->SetDouble("Cena", x.cena);
        row->SetDouble("KC", x.kc);
        // What a skipped comparable must keep.
        row->SetDouble("JCena", 7.0);
        // The comparable of area 0.5 must still read 7.0 in both fields, not 100 000 / 0.5 = 200
        // 000.
        row->SetDouble("UCena", 7.0);
        in.GetList("Seznam")->Insert(row);
    }
    CalcInfo info;
    const double w = CalcPorovnavaciHodnota(&method_, &info, &result_);
    // The methodology is a local of this test while the appraisal outlives it, so the pointer is
    // taken back before the scope ends.
    review_->Methodology = nullptr;

    ExpectAmount(w, c.value, "W");
    // Type 3 entered with basis 1 must come back with 0, so the computation corrects the stored
    // input too.
    EXPECT_EQ(in.GetByte("Typ srovnani"), c.basisAfter);
    for (uint16_t i = 0; i < c.unit.size(); ++i) {
        ExpectAmount(Comp(i)->GetDouble("JCena"), c.unit[i], "JCena");
        ExpectAmount(Comp(i)->GetDouble("UCena"), c.adjusted[i], "UCena");
    }
    ExpectAmount(result_.GetDouble("Prum_jedn_cena"), c.avg, "Prum_jedn_cena");
    ExpectAmount(result_.GetDouble("Vymera"), c.vymera, "Vymera");
    ExpectAmount(result_.GetDouble("Cena"), c.value, "Cena");
    // A manual unit price stays at the typed 30 000 although the average is 35 000; otherwise the
    // average is written here.
    ExpectAmount(in.GetDouble("JCena"), c.jcena, "JCena");
    ExpectAmount(in.GetDouble("Porovnavaci hodnota"), c.value, "Porovnavaci hodnota");
    ExpectAmount(data.GetDouble("Porovnavaci SS"), c.ss, "Porovnavaci SS");
    ExpectAmount(data.GetDouble("Porovnavaci BS"), c.bs, "Porovnavaci BS");
    if (c.chamber) {
        ExpectAmount(in.GetDouble("Porovnavaci hodnota stavby"), c.value, "stavby");
        ExpectAmount(in.GetDouble("Porovnavaci hodnota pozemku"), 0.0, "pozemku");
    }
    // An exact comparison: the same bits are expected for each case, even with no comparables, and
    // an extra bit fails the test.
    EXPECT_EQ(info.Flags, 0x0000000001004024u);
    ExpectAmount(info.UnitPrice, c.avg, "JC");
    ExpectAmount(info.FinalPrice, c.value, "CC");
    // The summary takes the measures as entered, before rounding: 71.456 here against 71.46 in the
    // result's "Vymera".
    ExpectAmount(info.UP, c.plocha, "UP");
    ExpectAmount(info.EnclosedVolume, c.op, "OP");
}

INSTANTIATE_TEST_SUITE_P(Cases, PorovTrh, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) {
                             // Test names may not contain spaces, so the index replaces the case's
                             // text. Inserting a row renumbers the tests after it.
                             return "case" + std::to_string(i.index);
                         });

TEST_F(PorovTrh, LandGivesZeroAndChangesNothing) {
    review_->ReviewData.SetWord("Typ nemovitosti", 105);
    review_->ReviewData.SetDouble("Porovnavaci SS", 5.0);
    method_.Input.SetDouble("Plocha", 90);
    auto* row = new TVXDataClassObject(method_.Input.GetListClass("Seznam"));
    row->SetDouble("Plocha", 100);
    row->SetDouble("Cena", 3500000);
    method_.Input.GetList("Seznam")->Insert(row);
    CalcInfo info;
    // An arbitrary pattern that shows whether the summary was written at all.
    info.Flags = 0x77;
    EXPECT_EQ(CalcPorovnavaciHodnota(&method_, &info, &result_), 0.0);
    EXPECT_EQ(info.Flags, 0x77u);
    EXPECT_EQ(review_->ReviewData.GetDouble("Porovnavaci SS"), 5.0);
    // The row's initial value; had the comparable been processed, this would be 3 500 000 / 100 =
    // 35 000.
    EXPECT_EQ(Comp(0)->GetDouble("JCena"), 0.0);
    EXPECT_TRUE(std::isnan(method_.Input.GetDouble("Porovnavaci hodnota")) ||
                method_.Input.GetDouble("Porovnavaci hodnota") == 0.0);
    EXPECT_EQ(result_.GetDouble("Cena"), 0.0);
}

TEST_F(PorovTrh, ApartmentBuildingNamesTheUnitsOrientation) {
    TVXDataObject& data = review_->ReviewData;
    data.SetWord("Typ nemovitosti", 106);
    if (!data.GetDataObject("Přehled jednotek"_vx.c_str()))
        data.CreateDataObject("Přehled jednotek"_vx.c_str());
    TVXDataObject* overview = data.GetDataObject("Přehled jednotek"_vx.c_str());
    ASSERT_NE(overview, nullptr);
    method_.Input.SetDataObject("Přehled jednotek"_vx.c_str(), overview);
    auto add = [](TVXDataObject* owner, const char* list) {
        auto* row = new TVXDataClassObject(owner->GetListClass(list));
        owner->GetList(list)->Insert(row);
        return static_cast<TVXDataObject*>(row);
    };
    // Both coefficient lists get an entry with Id 3 but different names, so a lookup in the wrong
    // list shows up in the text.
    TVXDataObject* south = add(&method_.Input, "Koef byty orientace");
    south->SetWord("Id", 3);
    south->SetString("Nazev", "jih"_vx);
    TVXDataObject* east = add(&method_.Input, "Koef nebyty orientace");
    east->SetWord("Id", 3);
    east->SetString("Nazev", "vychod"_vx);
    TVXDataObject* flat = add(overview, "Byty");
    flat->SetWord("Orientace", 3);
    TVXDataObject* other = add(overview, "Byty");
    // This orientation has no entry in the list, and the text already stored must stay.
    other->SetWord("Orientace", 65534);
    other->SetString("TxtOrientace", "beze zmeny"_vx);
    TVXDataObject* space = add(overview, "Nebyty");
    space->SetWord("Orientace", 3);
    // Called without a CalcInfo, which the computation has to accept.
    CalcPorovnavaciHodnota(&method_, nullptr, &result_);
    EXPECT_EQ(flat->GetString("TxtOrientace"), "jih"_vx);
    EXPECT_EQ(other->GetString("TxtOrientace"), "beze zmeny"_vx);
    EXPECT_EQ(space->GetString("TxtOrientace"), "vychod"_vx);
}

TEST_F(PorovTrh, StartUpCompletesTheDeclaredVariant) {
    TVXMVariant* v = TVXRegReviewHierarchy::FindVariant("POROVNAVACI_HODNOTA_VAR");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->Compute, &CalcPorovnavaciHodnota);
    EXPECT_EQ(v->CreateFrame, &CreatePorovnavaciHodnotaFrame);
    EXPECT_EQ(v->Check, &CheckPorovnavaciHodnota);
    EXPECT_EQ(v->Kind, 212);
    EXPECT_EQ(v->VariantNumber, 1);
    TVXConsistList list;
    method_.Variant = v;
    // The input record has only its data class and nothing filled in, and still no finding is
    // reported.
    EXPECT_FALSE(CheckPorovnavaciHodnota(&method_, list));
    EXPECT_EQ(list.Count(), 0u);
}

} // namespace
