// The market income method computed on records built here: the three capitalisation formulas,
// the cost bases, the land share, the economic life, the cost of a leasable state, the appraisal's
// present or future value; the frame's choice by property type; the units of an apartment building.

#include "CalcInfo.h"
#include "Catalogue.h"
#include "CatalogueVariants.h"
#include "ConstructionShares.h"
#include "IncomeRecords.h"
#include "Method.h"
#include "ModelRegistration.h"
#include "Object.h"
#include "Review.h"
#include "ReviewData.h"
#include "ServerLibrary.h"
#include "TestUtils.h"
#include "UnitsOverviewRecords.h"
#include "VXBasic.h"
#include "VXConsistList.h"
#include "VXDataClassObject.h"
#include "VXList.h"
#include "VynosTrh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Checks the market income method by building appraisals in memory, running the calculation and
// comparing its figures with amounts worked out by hand. A fixture owns one appraisal and the
// methods attached to it. Plain input structs are written into a method's record, Calculate turns
// them into yields and a value, and the tests read these back from the record, the Result object,
// the CalcInfo and the appraisal's ReviewData. The remaining tests cover record defaults, pricing
// of a single rent row, the frame hook and the valuation of units by type. NaN stands for "not
// given" throughout, both in inputs and in expected results.
constexpr double NG = std::numeric_limits<double>::quiet_NaN();
constexpr uint16_t kLifeNotGiven = 65535;

// A land record with just the two market values that AddLand fills in. The statics give one shared
// class for the whole run.
TVXDataClass* LandInput() {
    static DataItem rows[] = {
        {"CCena SS", dtDouble, 0, 0, 0, 1, nullptr},
        {"CCena BS", dtDouble, 0, 0, 0, 1, nullptr},
        {nullptr, 0, 0, 0, 0, 0, nullptr},
    };
    static TVXDataClass dc("DC_TST_VYNOS_POZEMEK", 0, rows);
    return &dc;
}

// The land method is never calculated here: AddLand writes its prices straight into Input, so the
// variant only has to supply the record layout.
TVXMVariant* LandKind() {
    static TVXMVariant* kind = new TVXMVariant("TstVynosPozemek", 931, 0, "Pozemek", "", "", 0, LandInput(),
                                               nullptr, nullptr, nullptr, nullptr, 0, nullptr);
    return kind;
}

// n must be 1 to 4, as it indexes the names directly. The looked-up facts are dereferenced
// unchecked, so each name has to be one the catalogue knows.
TVXMVariant* Variant(int n) {
    static const char* const names[] = {"VYNOSOVA_HODNOTA_VAR1_ZMOR", "VYNOSOVA_HODNOTA_VAR2_ZMOR",
                                        "VYNOSOVA_HODNOTA_VAR3_ZMOR", "VYNOSOVA_HODNOTA_VAR4_ZMOR"};
    return CatalogueVariant(*KnownVariantFacts(names[n - 1]));
}

// Basis 1 derives the amount from the percentage and overwrites whatever was typed; basis 2 keeps
// the typed amount and ignores the percentage. The percentage applies to the building's share of
// the rents, not to all of them: with 96000 of rents and 25000 for land, 1 % is 710.
struct TCost {
    double percent;
    uint8_t basis;
    double amount;
};

// The defaults for loss, rates, life and cost basis match those of a new record. A cost left at
// NaN counts as nothing in the yields, and a NaN leasable means that nothing is deducted from the
// value.
struct TInputs {
    int variant = 1;                             // 1..4
    std::vector<std::pair<double, double>> rows; // area, rent per year
    double loss = 30, land = 0, landRate = 5;
    TCost maintenance{0, 1, NG}, management{0, 1, NG}, insurance{0, 1, NG};
    double tax = NG, landTax = NG, other = NG;
    double rate = 8;
    uint16_t life = kLifeNotGiven;
    double growth = 0, inflation = 0, leasable = NG;
    // Zero computes the present state, nonzero the future one; it also decides which of the two
    // land values AddLand receives.
    uint32_t typStavby = 0;
};

class VynosTrh : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        VXLibraryInit();
        RegisterAppraisalModel();
        testutils::CallServerEntry(TRX_LEXIKON_SERVER, "DllRegisterServer");
        RegisterVynosTrhClasses();
    }

    // Also called by hand within a test to start over; the assignment then destroys the previous
    // appraisal. The section is made once and reused by later appraisals.
    void SetUp() override {
        review_ = std::make_unique<TVXReview>();
        review_->ReviewData.SetDataClass(DC_REVIEW_DATA());
        static TVXMSection* landSection = new TVXMSection("TstVynosPozemky", "SG_POZEMKY", "Pozemky", "");
        landSection_ = landSection;
    }
    // Methods go first because each holds a raw pointer to the appraisal. A second call finds both
    // members empty and does nothing.
    void TearDown() override {
        methods_.clear();
        review_.reset();
    }

    // A land object of the appraisal with its market value of the present and the future state.
    void AddLand(double present, double future) {
        auto* object = new TVXObject();
        object->Review = review_.get();
        object->Section = landSection_;
        auto* m = new TVXMethod(object);
        m->Review = review_.get();
        m->SetVariant(LandKind());
        m->Input.SetDouble("CCena SS", present);
        m->Input.SetDouble("CCena BS", future);
        object->Methods()->Insert(m);
        review_->GetObjects()->Insert(object);
    }

    // The returned pointer belongs to methods_ and stays valid until TearDown, even when a later
    // call makes the vector grow, since only the unique_ptrs move.
    TVXMethod* Method(const TInputs& c) {
        auto m = std::make_unique<TVXMethod>();
        m->Review = review_.get();
        m->SetVariant(Variant(c.variant));
        TVXDataObject& in = m->Input;
        for (auto [area, rent] : c.rows) {
            auto* row = new TVXDataClassObject(DC_VYNOS_ITEM());
            row->SetDword("Typ", 1);
            row->SetDouble("Vymera", area);
            row->SetDouble("Hodnota", rent);
            in.GetList("Vynosy")->Insert(row);
        }
        // In this record the percentage is the part of the rents lost: 20 turns 120000 into 96000.
        // The unit types further down use a field of the same name for the part that is let.
        in.SetDouble("Procento pronajmuti", c.loss);
        in.SetDouble("Urok pozemek", c.landRate);
        const std::pair<const char*, TCost> costs[] = {
            {"Udrzba", c.maintenance}, {"Provoz", c.management}, {"Pojisteni", c.insurance}};
        for (const auto& [name, cost] : costs) {
            const std::string base(name);
            in.SetDouble((base + " P").c_str(), cost.percent);
            in.SetByte((base + " D").c_str(), cost.basis);
            in.SetDouble((base + " H").c_str(), cost.amount);
        }
        in.SetDouble("Dan H", c.tax);
        in.SetDouble("Dan pozemek H", c.landTax);
        in.SetDouble("Ostatni H", c.other);
        in.SetDouble("Urok", c.rate);
        in.SetWord("Doba pronajmuti", c.life);
        in.SetDouble("Progres", c.growth);
        in.SetDouble("Inflace", c.inflation);
        in.SetDouble("Uvedeni do stavu H", c.leasable);
        // This is written to the shared appraisal, not to the method, so a later Method call
        // changes the state for methods made earlier too.
        review_->ReviewData.SetDword("Typ stavby", c.typStavby);
        // Land accumulates in the appraisal: two calls with land and no new SetUp between them
        // would leave two land objects. The state that is not computed gets 0.
        if (c.land != 0) AddLand(c.typStavby ? 0 : c.land, c.typStavby ? c.land : 0);
        methods_.push_back(std::move(m));
        return methods_.back().get();
    }

    std::unique_ptr<TVXReview> review_;
    std::vector<std::unique_ptr<TVXMethod>> methods_;
    TVXMSection* landSection_ = nullptr;
};

// NaN needs its own branch because it never compares as near to anything. The tolerance is far
// below a hundredth, so the two-decimal expectations also require the computed value to be rounded
// to hundredths.
void ExpectSame(double actual, double expected, const char* what) {
    if (std::isnan(expected))
        EXPECT_TRUE(std::isnan(actual)) << what << " " << actual;
    else
        EXPECT_NEAR(actual, expected, 0.000001) << what;
}

TEST_F(VynosTrh, FormulasBasesLandLifeAndLeasableState) {
    // Rents of 120000 less 20 % give 96000, and 1 % maintenance takes 960, which leaves the 95040
    // that several cases start from.
    const TInputs base = [] {
        TInputs c;
        c.rows = {{100, 120000}};
        c.loss = 20;
        c.maintenance = {1, 1, NG};
        c.rate = 8;
        c.life = 30;
        return c;
    }();
    struct Case {
        const char* what;
        TInputs in;
        // ss and bs are the value rounded to thousands for the present and the future state; NaN
        // in one of them requires that field to stay unset.
        double buildingYield, yield, value, ss, bs;
    };
    std::vector<Case> cases;
    {
        // Costs are 960 + 1920 + 480 + 2000 = 5360, so the yield is 90640. Thirty years at 8 %
        // multiply it by about 11.2578, giving 1020405.48.
        TInputs c = base;
        c.management = {2, 1, NG};
        c.insurance = {0.5, 1, NG};
        c.tax = 2000;
        cases.push_back({"constant yield", c, 90640, 90640, 1020405.48, 1020000, NG});
        c.typStavby = 1;
        cases.push_back({"the future state", c, 90640, 90640, 1020405.48, NG, 1020000});
    }
    {
        // A growing annuity: 95040 / (0.08 - 0.02) * (1 - (1.02 / 1.08)^30) = 1298866.88.
        TInputs c = base;
        c.variant = 2;
        c.growth = 2;
        cases.push_back({"growing yield", c, 95040, 95040, 1298866.88, 1299000, NG});
        // The plain formula would divide by zero here. The expected figure lies slightly above the
        // exact limit, 95040 * 30 / 1.08 = 2640000, so replacing the calculation with that limit
        // would fail this case.
        c.growth = 8;
        cases.push_back({"growth equal to the rate stays finite", c, 95040, 95040, 2643547.51, 2644000, NG});
    }
    {
        // Land at 5 % of 500000 takes 25000 of the 96000, leaving 71000 for the building and 70290
        // after 1 % maintenance. Adding the land's 25000 less its 1000 tax gives 94290. Growth net
        // of inflation is 1.02 / 1.01 - 1, and the land discounted over 30 years, 500000 / 1.08^30
        // or about 49689, is added to the capitalised yield.
        TInputs c = base;
        c.variant = 3;
        c.growth = 2;
        c.inflation = 1;
        c.land = 500000;
        c.landTax = 1000;
        cases.push_back({"growth and inflation with land", c, 70290, 94290, 1215145.31, 1215000, NG});
        c.variant = 4;
        cases.push_back({"the apartment-building variant computes as the third", c, 70290, 94290, 1215145.31,
                         1215000, NG});
        // Inflation is 0, so the real growth equals the nominal 8 % and meets the rate. As in the
        // second formula, the result is a little above the exact limit, here 2666666.67.
        TInputs e = base;
        e.variant = 3;
        e.maintenance = {0, 1, NG};
        e.growth = 8;
        cases.push_back(
            {"real growth equal to the rate stays finite", e, 96000, 96000, 2670250.01, 2670000, NG});
    }
    {
        // The land's share is above the adjusted rents: the building yields minus its costs.
        TInputs c;
        // The land's 20000 exceeds the 10000 of rents, so the building's share stops at 0:
        // maintenance is 1 % of nothing and only the tax of 500 remains. The first formula
        // capitalises -500 over 20 years, about -5734.96, and adds the land at its full 400000.
        c.rows = {{50, 10000}};
        c.loss = 0;
        c.land = 400000;
        c.maintenance = {1, 1, NG};
        c.tax = 500;
        c.rate = 6;
        c.life = 20;
        cases.push_back({"land share above the rents", c, -500, 19500, 394265.04, 394000, NG});
        c.variant = 3;
        // The land tax pushes the total to -500 + 20000 - 21000 = -1500, which is reported as a
        // yield of 0, while the building's own yield stays negative. What is left is 400000 /
        // 1.06^20 = 124721.89.
        c.landTax = 21000;
        cases.push_back({"no yield: the discounted land alone", c, -500, 0, 124721.89, 125000, NG});
    }
    {
        TInputs c;
        c.rows = {{80, 96000}};
        c.loss = 10;
        // Basis 2, so the typed 1234.5 is deducted rather than 1 % of 86400.
        c.maintenance = {1, 2, 1234.5};
        c.rate = 7;
        // A life not given is computed as 100 years, not as a perpetuity: 85165.5 / 0.07 =
        // 1216650, times (1 - 1.07^-100), gives 1215247.87.
        cases.push_back({"typed maintenance, life not given", c, 85165.5, 85165.5, 1215247.87, 1215000, NG});
        TInputs u;
        u.rows = {{80, 96000}};
        u.loss = 10;
        u.rate = 7;
        u.life = 40;
        // The capitalised 86400 comes to 1151859.64 before the deduction; that gross figure is
        // what Result keeps as "Hruba VH".
        u.leasable = 150000;
        cases.push_back({"cost of a leasable state", u, 86400, 86400, 1001859.64, 1002000, NG});
        // Without a rate the capitalised part is 0 instead of a division by zero, and the
        // deduction still applies, so the value may be negative.
        u.rate = 0;
        cases.push_back({"no rate", u, 86400, 86400, -150000, -150000, NG});
    }

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a fresh appraisal, otherwise land objects and the stored SS or BS value
        // of the previous case would leak into this one.
        SetUp();
        TVXMethod* m = Method(c.in);
        CalcInfo info;
        const double w = m->Calculate(&info);
        TVXDataObject& in = m->Input;
        ExpectSame(w, c.value, "value");
        ExpectSame(in.GetDouble("Cena"), c.value, "Cena");
        ExpectSame(in.GetDouble("Zisk stavba"), c.buildingYield, "Zisk stavba");
        ExpectSame(in.GetDouble("Zisk"), c.yield, "Zisk");
        ExpectSame(review_->ReviewData.GetDouble("Vynosova SS"), c.ss, "Vynosova SS");
        ExpectSame(review_->ReviewData.GetDouble("Vynosova BS"), c.bs, "Vynosova BS");
        EXPECT_EQ(info.Flags, 0x1E000020u);
        ExpectSame(info.FinalPrice, c.value, "FinalPrice");
        ExpectSame(info.PriceNoWear, c.value, "PriceNoWear");
        ExpectSame(info.Prij, in.GetDouble("Vynosy celkem"), "Prij");
        ExpectSame(info.Nakl, in.GetDouble("Naklady celkem"), "Nakl");
        ExpectSame(info.Zisk, c.yield, "Zisk");
        ExpectSame(info.Kap, c.in.rate, "Kap");
        const bool deducted = !std::isnan(c.in.leasable);
        EXPECT_EQ(m->Result.GetBool("IsUDS"), deducted);
        if (deducted) ExpectSame(m->Result.GetDouble("Hruba VH"), c.value + c.in.leasable, "Hruba VH");
        // The flag follows the rate, not the life: it is set even in the case where no life is
        // given.
        EXPECT_EQ(m->Result.GetBool("IsDobaPronajmuti"), c.in.rate > 0);
        TearDown();
    }
}

TEST_F(VynosTrh, IntermediateFiguresAndCostSources) {
    TInputs c;
    c.rows = {{100, 120000}};
    c.loss = 20;
    c.maintenance = {1, 1, 5000}; // an amount that no longer fits its percentage
    c.management = {2, 2, 777};
    c.insurance = {0.5, 1, NG};
    c.tax = 2000;
    c.rate = 8;
    c.life = 30;
    TVXMethod* m = Method(c);
    // A null CalcInfo is accepted; the figures are then read from Input and Result alone.
    m->Calculate(nullptr);
    TVXDataObject& in = m->Input;
    EXPECT_DOUBLE_EQ(in.GetDouble("Prijmy celkem"), 120000);
    EXPECT_DOUBLE_EQ(in.GetDouble("Hruby vynos"), 96000);
    EXPECT_DOUBLE_EQ(in.GetDouble("Vynosy celkem"), 96000);
    EXPECT_DOUBLE_EQ(in.GetDouble("Cena pozemku"), 0);
    EXPECT_DOUBLE_EQ(in.GetDouble("Podil stavby"), 96000);
    EXPECT_DOUBLE_EQ(in.GetDouble("Udrzba H"), 960);
    // The source mark is set for an amount derived from its percentage and left empty for a typed
    // one.
    EXPECT_EQ(in.GetString("Udrzba source"), TVXString("NB"));
    EXPECT_DOUBLE_EQ(in.GetDouble("Provoz H"), 777) << "basis 2 keeps the typed amount";
    EXPECT_TRUE(in.GetString("Provoz source").IsEmpty());
    EXPECT_DOUBLE_EQ(in.GetDouble("Pojisteni H"), 480);
    EXPECT_DOUBLE_EQ(in.GetDouble("Naklady stavba"), 960 + 777 + 480 + 2000);
    EXPECT_DOUBLE_EQ(in.GetDouble("Naklady pozemek"), 0);
    EXPECT_FALSE(in.GetBool("IsProgres"));
    EXPECT_FALSE(in.GetBool("IsInflace"));
    EXPECT_DOUBLE_EQ(m->Result.GetDouble("PP"), 100);
    // The average is taken from the rents before the loss: 120000 / 100 m2 = 1200.
    EXPECT_DOUBLE_EQ(m->Result.GetDouble("Prumer JC"), 1200);
    EXPECT_DOUBLE_EQ(m->Result.GetDouble("Urocitel"), 1.08);
    // The calculation also fills in the kind's text on each rent row; Method gives its rows kind
    // 1.
    EXPECT_EQ(ListRecord(in.GetList("Vynosy"), 0)->GetString("Typ str"), "Kancelářské prostory"_vx);

    // No rents: nothing to average, and with no costs and no land no value.
    TInputs empty;
    // Both methods share one appraisal, and neither has land. The average stays NaN because the
    // area to divide by is 0.
    TVXMethod* none = Method(empty);
    EXPECT_DOUBLE_EQ(none->Calculate(nullptr), 0);
    EXPECT_TRUE(std::isnan(none->Result.GetDouble("Prumer JC")));
    EXPECT_DOUBLE_EQ(none->Result.GetDouble("PP"), 0);

    TVXConsistList findings;
    // For this method a false return goes together with an empty list of findings.
    EXPECT_FALSE(CheckVynosovaHodnota(m, findings));
    EXPECT_EQ(findings.Count(), 0u);
}

TEST_F(VynosTrh, NewRecordStartsWithTheMethodsDefaults) {
    TVXDataClassObject in(DC_VYNOSOVA_TRH());
    EXPECT_DOUBLE_EQ(in.GetDouble("Procento pronajmuti"), 30);
    EXPECT_DOUBLE_EQ(in.GetDouble("Urok"), 8);
    EXPECT_DOUBLE_EQ(in.GetDouble("Urok pozemek"), 5);
    EXPECT_EQ(in.GetByte("Udrzba D"), 1);
    EXPECT_EQ(in.GetWord("Doba pronajmuti"), kLifeNotGiven);
    in.SetDouble("Urok", 3);
    // The constructor has already applied the defaults, so the rate is changed first to show that
    // the call overwrites an existing value.
    InitVynosovaTrh(&in);
    EXPECT_DOUBLE_EQ(in.GetDouble("Urok"), 8);

    const SelItem* kinds = GetVynosTypItems();
    EXPECT_EQ(kinds[0].value, 0);
    EXPECT_EQ(TVXString(kinds[5].shortText), "Ostatní prostory"_vx);
    EXPECT_EQ(kinds[6].value, SEL_END);
    // The four variants share their functions, so the choice of formula is made inside the
    // calculation, not by the catalogue.
    for (int n = 1; n <= 4; ++n) {
        EXPECT_EQ(Variant(n)->Compute, &CalcVynosovaHodnota);
        EXPECT_EQ(Variant(n)->CreateFrame, &CreateVynosovaHodnotaFrame);
        EXPECT_EQ(Variant(n)->Check, &CheckVynosovaHodnota);
    }
}

TEST_F(VynosTrh, AKindTheAnalysisLeavesEmptyIsNotPricedAtNothing) {
    // A new appraisal's analysis gives no kind a usual rent; a row of such a kind keeps its rent.
    for (uint32_t kind = 0; kind < 6; ++kind)
        EXPECT_TRUE(std::isnan(UsualRentOfKind(review_.get(), kind))) << kind;
    TVXDataClassObject row(DC_VYNOS_ITEM());
    row.SetDouble("Vymera", 50.0);
    row.SetDouble("Hodnota", 60000.0);
    row.SetDouble("Najem", 5000.0);
    // A NaN usual rent makes the call return false and leave the row's rents as they were, instead
    // of overwriting 60000 with NaN or 0.
    EXPECT_FALSE(PriceRentRow(row, UsualRentOfKind(review_.get(), 2)));
    EXPECT_TRUE(std::isnan(row.GetDouble("JCena")));
    EXPECT_DOUBLE_EQ(row.GetDouble("Hodnota"), 60000.0);
    EXPECT_DOUBLE_EQ(row.GetDouble("Najem"), 5000.0);
    // A kind the analysis gives is priced from it.
    review_->ReviewData.SetDouble("Analyza.Obvykle najemne sklady", 600.0);
    EXPECT_TRUE(PriceRentRow(row, UsualRentOfKind(review_.get(), 2)));
    // The yearly rent is area times usual rent: 50 * 600 = 30000.
    EXPECT_DOUBLE_EQ(row.GetDouble("Hodnota"), 30000.0);
}

TEST_F(VynosTrh, FrameByPropertyTypeAndTheUnitsOverviewOfItsState) {
    struct Seen {
        TVXMethod* method = nullptr;
        bool byUnits = false;
        int calls = 0;
    };
    // Static so that the lambda can write to it without a capture.
    static Seen seen;
    VynosTrhFrameHooks().Create = [](TVXMethod* m, TVXForm*, bool byUnits) -> TVXFrame* {
        seen = {m, byUnits, seen.calls + 1};
        return nullptr;
    };
    const TVXString ref = "Přehled jednotek"_vx;
    TVXDataObject* present = review_->ReviewData.GetDataObject(ref.c_str());
    TVXDataObject* future = review_->ReviewData.GetDataObject("Přehled jednotek BS"_vx.c_str());
    ASSERT_NE(present, nullptr);
    ASSERT_NE(future, nullptr);
    const struct {
        uint16_t type;
        bool future, byUnits;
    } cases[] = {{6, false, true}, {106, true, true}, {3, false, false}, {0, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        review_->ReviewData.SetWord("Typ nemovitosti", c.type);
        TVXMethod* m = Method(TInputs());
        m->Input.SetBool("IsFuture", c.future);
        CreateVynosovaHodnotaFrame(m, nullptr);
        EXPECT_EQ(seen.method, m);
        EXPECT_EQ(seen.byUnits, c.byUnits);
        EXPECT_EQ(m->Input.GetDataObject(ref.c_str()), c.future ? future : present);
    }
    // A reference already set stays.
    TVXMethod* m = Method(TInputs());
    m->Input.SetDataObject(ref.c_str(), future);
    CreateVynosovaHodnotaFrame(m, nullptr);
    EXPECT_EQ(m->Input.GetDataObject(ref.c_str()), future);
    // The hook outlives this test, so it has to be cleared. With no hook set, the function returns
    // null.
    VynosTrhFrameHooks().Create = nullptr;
    EXPECT_EQ(CreateVynosovaHodnotaFrame(m, nullptr), nullptr);
}

TEST_F(VynosTrh, UnitsPricedByTypeSizeOccupancyAndRate) {
    TVXDataClassObject prehled(DC_PREHLED_JEDNOTEK());
    TVXDataClassObject in(DC_VYNOSOVA_TRH());
    // costs is a percentage of the unit's RC, other an amount per m2 and occupancy the percentage
    // that is let, not the part lost.
    auto type = [&](const char* list, uint16_t id, double costs, double other, double occupancy,
                    double rate) {
        auto* t = new TVXDataClassObject(prehled.GetListClass(list));
        t->SetWord("Id", id);
        t->SetDouble("Naklady P", costs);
        t->SetDouble("ON", other);
        t->SetDouble("Procento pronajmuti", occupancy);
        t->SetDouble("Urok", rate);
        prehled.GetList(list)->Insert(t);
    };
    auto unit = [&](const char* list, uint16_t type, double area, double usual, double rc, bool present) {
        auto* u = new TVXDataClassObject(prehled.GetListClass(list));
        u->SetWord("Typ prostoru", type);
        // Garages keep their area in a different field from flats.
        u->SetDouble(std::string(list) == "Garaze" ? "Plocha" : "Upravena plocha", area);
        u->SetDouble("ON", usual);
        u->SetDouble("RC", rc);
        u->SetBool("Present", present);
        prehled.GetList(list)->Insert(u);
        return u;
    };
    auto koef = [&](int32_t from, int32_t to, double k) {
        auto* r = new TVXDataClassObject(in.GetListClass("Koef byty velikost"));
        r->SetInt32("Od", from);
        r->SetInt32("Do", to);
        r->SetDouble("Hodnota", k);
        in.GetList("Koef byty velikost")->Insert(r);
    };
    type("Typy bytu", 1, 1, 30, 90, 6);
    type("Typy bytu", 2, 1, 50, 95, 5);
    // A range includes its lower bound and excludes its upper one, and the last matching row wins.
    // So 60 m2 misses 0-60, matches the other two and takes 1.2.
    koef(0, 60, 1.1);
    koef(40, 80, 1.05);
    koef(40, 70, 1.2); // overlaps the one before: the later row wins
    TVXDataObject* a = unit("Byty", 1, 50, 1300, 1200000, true);
    TVXDataObject* b = unit("Byty", 2, 60, 1200, 1000000, true);
    TVXDataObject* c = unit("Byty", 2, 80, 1200, 0, true);
    // Not marked as present, so it is passed over and its value stays NaN rather than 0.
    TVXDataObject* skipped = unit("Byty", 1, 50, 1300, 1200000, false);
    TVXDataObject* unknown = unit("Byty", 9, 30, 1000, 0, true);
    // By the arithmetic of the worked flat below, the first unit is worth 56700 / 0.06 = 945000
    // and the second 69080 / 0.05 = 1381600; the others add nothing.
    const double total = PriceUnitGroup(prehled.GetList("Byty"), prehled.GetList("Typy bytu"),
                                        in.GetList("Koef byty velikost"), false);
    // 50 m2 in 40-70 (1.2 wins over 0-60 and 40-80).
    EXPECT_DOUBLE_EQ(a->GetDouble("KV"), 1.2);
    EXPECT_DOUBLE_EQ(a->GetDouble("Najem"), 78000);
    EXPECT_DOUBLE_EQ(b->GetDouble("KV"), 1.2);
    // 80 m2: no range holds its upper bound.
    EXPECT_DOUBLE_EQ(c->GetDouble("KV"), 0);
    EXPECT_DOUBLE_EQ(c->GetDouble("CV"), 0);
    EXPECT_TRUE(std::isnan(skipped->GetDouble("CV")));
    EXPECT_DOUBLE_EQ(unknown->GetDouble("CV"), 0) << "a type the list lacks values the unit at 0";
    EXPECT_DOUBLE_EQ(total, a->GetDouble("CV") + b->GetDouble("CV"));

    // The worked flat: 50 m2 at 1,300 with 1.1, 1 % of 1,200,000, 30 per m2, 90 %, 6 %.
    in.GetList("Koef byty velikost")->Clear(true);
    koef(0, 60, 1.1);
    // A separate list keeps the five units already in "Byty" out of the total.
    TVXList* one = new TVXList();
    TVXDataClassObject* flat = new TVXDataClassObject(prehled.GetListClass("Byty"));
    flat->SetWord("Typ prostoru", 1);
    flat->SetDouble("Upravena plocha", 50);
    flat->SetDouble("ON", 1300);
    flat->SetDouble("RC", 1200000);
    flat->SetBool("Present", true);
    one->Insert(flat);
    EXPECT_DOUBLE_EQ(
        PriceUnitGroup(one, prehled.GetList("Typy bytu"), in.GetList("Koef byty velikost"), false), 847500);
    // Rent is 50 * 1300 * 1.1 = 71500. Costs are 12000 + 50 * 30 = 13500. The profit is 71500 *
    // 0.9 - 13500 = 50850, and dividing by 0.06 gives 847500.
    EXPECT_DOUBLE_EQ(flat->GetDouble("Najem"), 71500);
    EXPECT_DOUBLE_EQ(flat->GetDouble("Naklady"), 13500);
    EXPECT_DOUBLE_EQ(flat->GetDouble("Zisk"), 50850);
    delete one;

    // Garages have no size coefficient; a loss gives no profit.
    type("Typy garazi", 1, 10, 0, 100, 5);
    TVXDataObject* g = unit("Garaze", 1, 18, 1000, 500000, true);
    EXPECT_DOUBLE_EQ(PriceUnitGroup(prehled.GetList("Garaze"), prehled.GetList("Typy garazi"), nullptr, true),
                     0);
    EXPECT_DOUBLE_EQ(g->GetDouble("Najem"), 18000);
    EXPECT_DOUBLE_EQ(g->GetDouble("Zisk"), 0);
    // Missing lists give a total of 0.
    EXPECT_DOUBLE_EQ(PriceUnitGroup(nullptr, nullptr, nullptr, false), 0);
}

} // namespace
