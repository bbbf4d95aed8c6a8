// Land valued by comparison: the comparables' guide price, the valued plots with their shares and
// future state, the other structures by building state, the adjustment chain left alone, and the
// figures for the appraisal and the status bar.

#include "PozemkyPM.h"

// The kind fixture names the decree code without including it.
#include "VyhlaskaCode.h"

#include "CalcInfo.h"
#include "Catalogue.h"
#include "CostValueRecords.h"
#include "KindValuationFixture.h"
#include "RtfStorage.h"
#include "ServerLibrary.h"
#include "TestUtils.h"
#include "VXBasic.h"

#include <cmath>

namespace {

// As a unit price of the future state this means that none was given.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Property types written to the appraisal. They decide how a plot is priced: the tests for land
// and a house take the whole plot, those for a flat only a share of it.
constexpr uint16_t kLand = 5, kFlat = 3, kHouse = 1;

// unitPriceB is the unit price in the future state. s1/s2 is the plot's own share, which counts
// only with share set.
struct Plot {
    double area, unitPrice, unitPriceB = kNaN;
    bool share = false;
    uint32_t s1 = 1, s2 = 1;
};

// New() starts an appraisal with one method of this kind, the Add helpers fill its input, and
// Calc() leaves figures in the input, the result, info_ and the appraisal's own data. Tests check
// those four places against each other.
class PozemkyPM : public KindValuationTest {
protected:
    static void SetUpTestSuite() {
        VXLibraryInit();
        RegisterAppraisalModel();
        testutils::CallServerEntry(TRX_LEXIKON_SERVER, "DllRegisterServer");
        RegisterPozemkyPM();
        RegisterPozemkyPM(); // completing again changes nothing
    }

    // Replaces both the appraisal and the method, so rows and pointers of an earlier case must not
    // be used after it. Type and building state are set before the method is made.
    TVXMethod* New(uint16_t propertyType, uint32_t state = 0) {
        NewAppraisal(VYHLASKA_NOT_SET, "TstPozemkyPM");
        review_->ReviewData.SetWord("Typ nemovitosti", propertyType);
        review_->ReviewData.SetDword("Typ stavby", state);
        return NewMethod("Pozemky PM");
    }
    TVXDataObject* AddPlot(const Plot& p) {
        TVXDataObject* row = AddRow(In(), "Pozemky");
        row->SetDouble("Rozloha", p.area);
        row->SetDouble("Jednotková cena"_vx.c_str(), p.unitPrice);
        row->SetDouble("Jednotková cena B"_vx.c_str(), p.unitPriceB);
        row->SetBool("SPodil", p.share);
        row->SetDword("SPodil 1", p.s1);
        row->SetDword("SPodil 2", p.s2);
        // Marks that tell a written price from one left alone.
        row->SetDouble("Cena", -1);
        row->SetDouble("Cena B", -2);
        return row;
    }
    // A comparable with a text in Popis is treated as described, which changes the flag the result
    // reports.
    void AddComparable(double adjusted, bool described) {
        TVXDataObject* row = AddRow(In(), "Porov_pozemky");
        row->SetDouble("Uprav_jedn_cena", adjusted);
        if (described) {
            TWPRtfStorage text;
            text.SetRtfText("{\\rtf1 Rohový pozemek se sítěmi}");
            row->SetRichText("Popis", &text);
        }
    }
    // A building valued by price indicators, with the co-ownership share of the land.
    void AddBuildingValuation(uint32_t s1, uint32_t s2, const char* grid = "SG_OBJEKTY") {
        // The object refers to its section by plain pointer, so the fixture keeps the section.
        // Holding it through unique_ptr keeps its address fixed while the vector grows.
        sections_.push_back(std::make_unique<TVXMSection>("TstObjekty", grid, "Stavby", "Stavby"));
        auto* object = new TVXObject();
        object->Review = review_.get();
        object->Section = sections_.back().get();
        auto* m = new TVXMethod(object);
        m->Review = review_.get();
        // The valuation is recognised by this variant's kind together with the section's grid; a
        // test below shows that the kind alone is not enough.
        m->Variant = Kind210Variant();
        m->Input.SetDataClass(DC_VECNA_THU());
        m->Input.SetDword("SPodil 1", s1);
        m->Input.SetDword("SPodil 2", s2);
        object->Methods()->Insert(m);
        review_->GetObjects("Objects")->Insert(object);
    }
    // One static variant serves all the building valuations, because methods only point to it and
    // it must outlive them.
    static TVXMVariant* Kind210Variant() {
        static TVXMVariant v("TstKind210", 210, 0, "T", "T", "T", 0, DC_VECNA_THU(), nullptr, nullptr,
                             nullptr, nullptr, 0, nullptr);
        return &v;
    }
    TVXDataObject& In() { return method_->Input; }
    double Calc() { return method_->Calculate(&info_); }
    TVXDataObject& Out() { return method_->Result; }
    static double Price(TVXDataObject* plot) { return plot->GetDouble("Cena"); }

    CalcInfo info_;
    // Grows when a test adds buildings and is not emptied by New().
    std::vector<std::unique_ptr<TVXMSection>> sections_;
};

// The guide price is the mean of the adjusted prices rounded to two decimals: 600.01 / 3 =
// 200.0033 gives 200.00. A single described comparable is enough to move the result from one flag
// to the other, and with no comparables both stay off.
TEST_F(PozemkyPM, ComparablesGiveTheGuidePrice) {
    const struct {
        const char* name;
        std::vector<std::pair<double, bool>> comparables;
        double pjc;
        bool used, usedDescribed;
    } cases[] = {
        {"none", {}, 0.0, false, false},
        {"three rounded", {{100.004, false}, {200.006, false}, {300.0, false}}, 200.00, true, false},
        {"one described", {{100, false}, {200, true}, {300, false}}, 200.00, false, true},
    };
    for (const auto& c : cases) {
        New(kLand);
        for (const auto& [adjusted, described] : c.comparables)
            AddComparable(adjusted, described);
        Calc();
        EXPECT_NEAR(In().GetDouble("PJC"), c.pjc, 1e-9) << c.name;
        EXPECT_EQ(Out().GetBool("UsedPorovnani"), c.used) << c.name;
        EXPECT_EQ(Out().GetBool("UsedPorovnaniPopis"), c.usedDescribed) << c.name;
        EXPECT_NEAR(info_.UnitPrice, c.pjc, 1e-9) << c.name;
    }
}

TEST_F(PozemkyPM, PlotOfLandAndTheFiguresItGives) {
    New(kLand);
    TVXDataObject* plot = AddPlot({1234.5, 150.25});
    TVXDataObject* future = AddPlot({100, 10, 12.5});
    const double price = Calc();
    // The full product 1234.5 × 150.25 is kept with its decimals, while the plot's price is
    // rounded to whole units: 185483.625 becomes 185484.
    EXPECT_DOUBLE_EQ(plot->GetDouble("Celková cena"_vx.c_str()), 185483.625);
    EXPECT_DOUBLE_EQ(Price(plot), 185484);
    // Without a future unit price: no future price, the stored one kept.
    EXPECT_DOUBLE_EQ(plot->GetDouble("Celková cena B"_vx.c_str()), 0.0);
    EXPECT_DOUBLE_EQ(plot->GetDouble("Cena B"), -2);
    EXPECT_DOUBLE_EQ(future->GetDouble("Cena B"), 1250);
    EXPECT_DOUBLE_EQ(future->GetDouble("Celková cena B"_vx.c_str()), 1250);
    EXPECT_DOUBLE_EQ(Price(future), 1000);

    // The total adds the rounded prices, 185484 + 1000, so it agrees with the rows as shown.
    EXPECT_DOUBLE_EQ(price, 186484);
    EXPECT_DOUBLE_EQ(In().GetDouble("Plocha celkem"), 1334.5);
    EXPECT_DOUBLE_EQ(In().GetDouble("Celkova cena"), 186484);
    // Only the second plot has a future unit price, 100 × 12.5; the first adds nothing here.
    EXPECT_DOUBLE_EQ(In().GetDouble("Celkova cena B"), 1250);
    EXPECT_DOUBLE_EQ(In().GetDouble("CCena SS"), 186484);
    EXPECT_DOUBLE_EQ(In().GetDouble("CCena BS"), 1250);
    for (const char* item : {"Cena", "OC", "OCK", "Cena_bez_kor"})
        EXPECT_DOUBLE_EQ(Out().GetDouble(item), 186484) << item;
    EXPECT_DOUBLE_EQ(Out().GetDouble("OCKB"), 1250);
    EXPECT_DOUBLE_EQ(Out().GetDouble("OCB"), 1250);
    EXPECT_DOUBLE_EQ(Out().GetDouble("Vymera"), 1334.5);
    // Future figures alone do not make this true; the building state does, and here it is 0.
    EXPECT_FALSE(Out().GetBool("IsFuture"));
    // Area and price are also copied to the appraisal's own data.
    EXPECT_DOUBLE_EQ(review_->ReviewData.GetDouble("Plocha pozemku"), 1334.5);
    EXPECT_DOUBLE_EQ(review_->ReviewData.GetDouble("Cena pozemku"), 186484);

    // Compared for equality, so an additional flag would fail as well. The unit price is flagged
    // although it is 0 for lack of comparables.
    EXPECT_EQ(info_.Flags, CI_FINAL_PRICE | CI_UNIT_PRICE | CI_LAND_AREA);
    EXPECT_DOUBLE_EQ(info_.FinalPrice, 186484);
    EXPECT_DOUBLE_EQ(info_.PriceNoWear, 186484);
    EXPECT_DOUBLE_EQ(info_.PriceBeforeWear, 186484);
    EXPECT_DOUBLE_EQ(info_.UnitPrice, 0.0);
    EXPECT_DOUBLE_EQ(info_.LandArea, 1334.5);

    TVXConsistList findings;
    // The check returns false when it has found nothing.
    EXPECT_FALSE(CheckPozemkyPM(method_.get(), findings));
    EXPECT_EQ(findings.Count(), 0);
}

TEST_F(PozemkyPM, UnitsTakeTheirShareOfEachPlot) {
    // W = 1000 for every plot; -1: no price written.
    const struct {
        const char* name;
        std::vector<Plot> plots;
        // Only the denominator is given; the case adds no building valuation when it is 0.
        int building; // 0 none, else the building valuation's share 1/building
        std::vector<double> prices;
        double area;
    } cases[] = {
        {"own third", {{100, 10, kNaN, true, 1, 3}}, 0, {333}, 100},
        {"zero denominator", {{100, 10, kNaN, true, 2, 0}}, 0, {2000}, 100},
        {"share not given", {{100, 10, kNaN, true, NaN_Dword, 3}}, 0, {1000}, 100},
        {"building's share", {{100, 10}}, 4, {250}, 100},
        // Without a share of its own or of a building only that plot goes unpriced.
        {"no share, no building",
         {{100, 10}, {50, 20, kNaN, true, 1, 2}, {10, 100, kNaN, true, 1, 1}},
         0,
         {-1, 500, 1000},
         60},
    };
    // A third of 1000 is 333, rounded to whole units. A zero denominator counts as 1, so 2/0
    // doubles the price, and a share without its numerator leaves the plot whole.
    for (const auto& c : cases) {
        New(kFlat);
        if (c.building) AddBuildingValuation(1, static_cast<uint32_t>(c.building));
        std::vector<TVXDataObject*> rows;
        for (const Plot& p : c.plots)
            rows.push_back(AddPlot(p));
        double sum = 0;
        const double price = Calc();
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_DOUBLE_EQ(Price(rows[i]), c.prices[i]) << c.name << " " << i;
            // The price of the whole plot is stored even where the share is unknown and no final
            // price is written.
            EXPECT_DOUBLE_EQ(rows[i]->GetDouble("Celková cena"_vx.c_str()), 1000) << c.name << " " << i;
            // Leaves out rows that still hold the mark -1; they count neither in the price nor in
            // the area, so the last case has 50 + 10 = 60.
            if (c.prices[i] >= 0) sum += c.prices[i];
        }
        EXPECT_DOUBLE_EQ(price, sum) << c.name;
        EXPECT_DOUBLE_EQ(In().GetDouble("Plocha celkem"), c.area) << c.name;
        EXPECT_DOUBLE_EQ(review_->ReviewData.GetDouble("Cena pozemku"), sum) << c.name;
    }
    // A building valuation outside the buildings' section does not count.
    New(kFlat);
    // The kind is right but the grid is not the buildings', so the plot stays unpriced.
    AddBuildingValuation(1, 4, "SG_POZEMKY");
    TVXDataObject* plot = AddPlot({100, 10});
    EXPECT_DOUBLE_EQ(Calc(), 0.0);
    EXPECT_DOUBLE_EQ(Price(plot), -1);
    EXPECT_EQ(FindKind210Valuation(review_.get()), nullptr);
    // A second valuation in the buildings' section is found on the next calculation of the same
    // method: 1000 / 5 = 200.
    AddBuildingValuation(1, 5);
    EXPECT_NE(FindKind210Valuation(review_.get()), nullptr);
    EXPECT_DOUBLE_EQ(Calc(), 200.0);
}

TEST_F(PozemkyPM, OtherStructuresFollowTheBuildingState) {
    // Current: 10 × 100.555 = 1005.55 (RoundTo2 of 1005.55), wear 20 %, completion 50 %;
    // future: 4 × 250 = 1000, wear 10 %, completion 80 %.
    const struct {
        // rco and vho are the current cost and the value after wear; rcob and vhob are the same
        // for the future state.
        uint32_t state;
        double rco, vho, rcob, vhob;
        bool future;
    } cases[] = {
        {0, 1005.55, 804.44, 1005.55, 804.44, false},
        {1, 502.78, 402.22, 1005.55, 804.44, true},
        {2, 502.78, 402.22, 800.0, 720.0, true},
    };
    // State 0 ignores completion: 1005.55, less 20 % wear 804.44. State 1 takes half of that now
    // and the finished structure for the future. In state 2 the future comes from the second list
    // instead: 1000 × 0.8 = 800, less 10 % wear 720.
    for (const auto& c : cases) {
        New(kHouse, c.state);
        TVXDataObject* now = AddRow(In(), "Ostatni stavby");
        now->SetDouble("Mnozstvi", 10);
        now->SetDouble("JC", 100.555);
        now->SetDouble("Opotrebeni", 20);
        now->SetDouble("Rozestavenost", 50);
        TVXDataObject* missing = AddRow(In(), "Ostatni stavby");
        missing->SetDouble("Mnozstvi", kNaN); // no quantity: adds nothing
        missing->SetDouble("JC", 100);
        TVXDataObject* later = AddRow(In(), "Ostatni stavby BS");
        later->SetDouble("Mnozstvi", 4);
        later->SetDouble("JC", 250);
        later->SetDouble("Opotrebeni", 10);
        later->SetDouble("Rozestavenost", 80);
        AddPlot({100, 10});
        EXPECT_DOUBLE_EQ(Calc(), 1000) << c.state; // the structures do not enter the price
        EXPECT_NEAR(In().GetDouble("RCO"), c.rco, 1e-9) << c.state;
        EXPECT_NEAR(In().GetDouble("VHO"), c.vho, 1e-9) << c.state;
        EXPECT_NEAR(In().GetDouble("RCOB"), c.rcob, 1e-9) << c.state;
        EXPECT_NEAR(In().GetDouble("VHOB"), c.vhob, 1e-9) << c.state;
        EXPECT_NEAR(now->GetDouble("RC"), c.rco, 1e-9) << c.state;
        // The row keeps its finished cost in all three states, even in state 2, where the future
        // total does not use it.
        EXPECT_NEAR(now->GetDouble("RCB"), 1005.55, 1e-9) << c.state;
        // The row without a quantity gets no cost of its own either, so it can be told from one
        // that costs nothing.
        EXPECT_TRUE(std::isnan(missing->GetDouble("RC"))) << c.state;
        EXPECT_EQ(Out().GetBool("IsFuture"), c.future) << c.state;
        // The rows of the second list are checked only in the state whose totals draw on them.
        if (c.state == 2) {
            EXPECT_NEAR(later->GetDouble("RCB"), 800.0, 1e-9);
            EXPECT_NEAR(later->GetDouble("VHB"), 720.0, 1e-9);
        }
    }
}

TEST_F(PozemkyPM, AdjustmentChainIsLeftToItsReaders) {
    // Runs one type whose chain switch survives the calculation and two for which it is turned
    // off.
    for (uint16_t type : {kLand, kHouse, uint16_t(60)}) {
        New(type);
        AddPlot({100, 10});
        In().SetBool("Korekce.Is_korekce", true);
        TVXDataObject* chain = In().GetDataObject("Korekce");
        auto* step = new TVXDataClassObject(chain->GetListClass("Korekce"));
        // If the chain were applied here, this step would replace the price by 5000; the expected
        // 1000 shows that it is not.
        step->SetByte("Operator", 4);
        step->SetDouble("Hodnota", 5000);
        chain->GetList("Korekce")->Insert(step);
        EXPECT_DOUBLE_EQ(Calc(), 1000) << type;
        EXPECT_DOUBLE_EQ(Out().GetDouble("Cena_bez_kor"), 1000) << type;
        // For types other than land the calculation clears the switch but keeps the entered step,
        // so only the switch is lost.
        EXPECT_EQ(In().GetBool("Korekce.Is_korekce"), type == kLand) << type;
        EXPECT_EQ(chain->GetList("Korekce")->Count(), 1u) << type;
    }
}

} // namespace
