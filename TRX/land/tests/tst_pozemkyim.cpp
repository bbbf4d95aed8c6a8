// Land by the index method and by unit prices: the coefficients, index, unit prices and sums over a
// table of sites, the coefficient table itself, the checks' findings, and records read back from
// their own bytes computing the same price.

#include "PozemkyCM.h"
#include "PozemkyIM.h"

#include "CalcInfo.h"
#include "Catalogue.h"
#include "CatalogueVariants.h"
#include "DecreeTableTypes.h"
#include "MarketLandRecords.h"
#include "Method.h"
#include "ModelRegistration.h"
#include "Rounding.h"
#include "TestUtils.h"
#include "VXBasic.h"
#include "VXConsistList.h"
#include "VXDataClass.h"
#include "VXDataClassObject.h"
#include "VXList.h"
#include "VXString.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Stands for a number that was not entered; the check tests expect it to be reported just as a
// zero is.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

std::string U(const TVXString& s) {
    return VXToUtf8(s);
}

// The unit price has a default, so plots of the index method can be given by name and area alone.
struct Plot {
    const char* name;
    double area, unitPrice = 0.0;
};

// Both kinds share this fixture. A derived Make() fills in_, Calc() runs the kind on it and puts
// the outcome in result_. The calculation also writes into in_ (plot prices, the chain's figures),
// so tests look for results in both records.
class MarketLandTest : public ::testing::Test {
protected:
    // GoogleTest runs this once for each derived suite, so with both suites in one run the
    // registrations happen twice in the same process and have to stand being repeated. The library
    // is initialised before the model and the kinds are registered.
    static void SetUpTestSuite() {
        VXLibraryInit();
        RegisterAppraisalModel();
        RegisterPozemkyIM();
        RegisterPozemkyCM();
    }

    // The list's own row class is asked of the record, so one helper fills building plots, other
    // plots and the unit-price kind's plots. in_ must already exist, which means Make() comes
    // first.
    TVXDataObject* AddPlot(const char* list, const Plot& p) {
        auto* plot = new TVXDataClassObject(in_->GetListClass(list));
        plot->SetString("Nazev", Utf8ToVX(p.name));
        plot->SetDouble("Vymera", p.area);
        // Writes the unit price only where the plot's class has that item, because the same helper
        // also fills plots of the index method.
        if (plot->GetDataClass()->GetItem("Jedn_cena")) plot->SetDouble("Jedn_cena", p.unitPrice);
        in_->GetList(list)->Insert(plot);
        return plot;
    }
    // The cast gives null for an entry that is not a data object, and callers use the result at
    // once, so the index has to lie within the list. Look plots up again after RoundTrip(), which
    // replaces the record.
    TVXDataObject* PlotAt(const char* list, uint16_t i) {
        return dynamic_cast<TVXDataObject*>(in_->GetList(list)->GetItem(i));
    }
    // One step of the chain, which is switched on.
    void AddStep(uint8_t op, double value, const char* name = "úprava") {
        // Going by the prices expected below, operator 1 subtracts its value, 2 multiplies by it,
        // 3 divides by it and 4 puts it in place of the price. Operator 0 is calculated only with
        // a zero amount, where nothing but the rounding shows. Steps apply in the order they are
        // added.
        TVXDataObject* chain = in_->GetDataObject("Korekce");
        chain->SetBool("Is_korekce", true);
        auto* step = new TVXDataClassObject(chain->GetListClass("Korekce"));
        step->SetString("Nazev", Utf8ToVX(name));
        step->SetByte("Operator", op);
        step->SetDouble("Hodnota", value);
        chain->GetList("Korekce")->Insert(step);
    }
    // Joins message and item into one string per finding, so a single vector comparison covers the
    // wording, the item pointed at, the number of findings and their order.
    template <typename Check> std::vector<std::string> Findings(Check check) {
        TVXConsistList list;
        check(*in_, list);
        std::vector<std::string> texts;
        for (int i = 0; i < list.Count(); ++i)
            texts.push_back(U(list.GetItem(i).text) + " @" + U(list.GetItem(i).item));
        return texts;
    }
    // The record read back from the bytes it writes; the whole stream is consumed.
    void RoundTrip() {
        TMemoryStream out;
        in_->Write(&out);
        const std::string bytes = testutils::Bytes(out);
        TMemoryStream back = testutils::StreamOf(bytes);
        // Built without a class on purpose: the class has to come out of the bytes, which the
        // comparison of class pointers below confirms.
        auto read = std::make_unique<TVXDataClassObject>();
        read->Read(&back);
        // A position short of the end would mean that writer and reader disagree about the layout
        // even if the values looked right.
        EXPECT_EQ(back.GetPosition(), int64_t(bytes.size()));
        // A failed ASSERT leaves only this helper, not the calling test; in_ then still holds the
        // record that was written.
        ASSERT_EQ(read->GetDataClass(), in_->GetDataClass());
        in_ = std::move(read);
    }

    // Make() and RoundTrip() replace in_, and Calc() replaces result_, so no figure of an earlier
    // calculation can be mistaken for a new result. Anything the calculation stored in in_ does
    // stay there until the record is replaced.
    std::unique_ptr<TVXDataClassObject> in_, result_;
};

class PozemkyIM : public MarketLandTest {
protected:
    // Takes one option code per coefficient, A to F, then the base price and the areas of the two
    // kinds of plots. The plots get fixed names, so a test of the missing name has to clear one
    // afterwards.
    void Make(const std::array<uint8_t, 6>& codes, double base, std::vector<double> building,
              std::vector<double> other) {
        in_ = std::make_unique<TVXDataClassObject>(DC_POZEMKY_IM());
        // Six codes are written although the stored array has a seventh element, which keeps its
        // starting value of 1.
        for (uint16_t j = 0; j < 6; ++j)
            in_->SetByte("K_Idx.%", codes[j], j);
        in_->SetDouble("Zakl_cena", base);
        for (double a : building)
            AddPlot("Pozemky", {"stavební", a});
        for (double a : other)
            AddPlot("Pozemky_ostatni", {"zahrada", a});
    }
    // Returns the price after the adjustment chain; the price before it is in the result as
    // Cena_bez_kor.
    double Calc() {
        result_ = std::make_unique<TVXDataClassObject>(DC_POZEMKY_IM_V());
        return CalcPozemkyIMRecord(*in_, result_.get());
    }
    // Reads the coefficient actually used, which need not be the option's: it may be an own value
    // or the neutral 1.0.
    double K(uint16_t j) { return result_->GetDouble("K.%", j); }
    std::string Popis(uint16_t j) { return U(result_->GetString("K_popis.%", j)); }
};

// The first option of each coefficient gives 0.6 × 0.4 × 0.4 × 0.7 × 0.5 × 0.3 = 0.01008, the
// index a new record starts with.
constexpr std::array<uint8_t, 6> kFirst{1, 1, 1, 1, 1, 1};
// These options give 1.5 × 1.5 × 1.2 × 1.3 × 1.0 × 1.0 = 3.51.
constexpr std::array<uint8_t, 6> kCentre{2, 3, 5, 3, 3, 2};

TEST_F(PozemkyIM, SitesGiveTheirIndexUnitPricesAndSums) {
    // A value and wording stored for coefficient j. They take effect only when that coefficient's
    // code is 255; beside another code they are just kept.
    struct Own {
        uint16_t j;
        double value;
        const char* text;
    };
    // The expected figures follow from one another: index is the product of k, s is base × index,
    // o is 15 % of s, and the two prices are area × unit price. For the centre, 200 × 3.51 = 702
    // and 702 × 0.15 = 105.3, so 15 of building land cost 10530 and 20 of other land 2106.
    struct Case {
        const char* name;
        std::array<uint8_t, 6> codes;
        std::vector<Own> own;
        double base;
        std::vector<double> building, other;
        std::array<double, 6> k;
        const char* popisC; // description of C
        double index, s, o, areaB, priceB, areaO, priceO;
    } cases[] = {
        {"a new object",
         kFirst,
         {},
         200,
         {333},
         {},
         {0.6, 0.4, 0.4, 0.7, 0.5, 0.3},
         "pod 2 000",
         0.01008,
         2.016,
         0.3024,
         333,
         671.328,
         0,
         0},
        {"centre with both kinds of plots",
         kCentre,
         {},
         200,
         {10, 5},
         {20},
         {1.5, 1.5, 1.2, 1.3, 1.0, 1.0},
         "50 000 až 100 000",
         3.51,
         702,
         105.3,
         15,
         10530,
         20,
         2106},
        {"only other plots",
         kCentre,
         {},
         200,
         {},
         {100},
         {1.5, 1.5, 1.2, 1.3, 1.0, 1.0},
         "50 000 až 100 000",
         3.51,
         702,
         105.3,
         0,
         0,
         100,
         10530},
        {"own value for C",
         {2, 3, 255, 3, 3, 2},
         {{2, 0.9, "okres"}},
         200,
         {10},
         {},
         {1.5, 1.5, 0.9, 1.3, 1.0, 1.0},
         "okres",
         2.6325,
         526.5,
         78.975,
         10,
         5265,
         0,
         0},
        // Own values stay stored beside an option and are ignored.
        {"own value left beside an option",
         kCentre,
         {{2, 3.4, "velkoměsto"}},
         200,
         {10},
         {},
         {1.5, 1.5, 1.2, 1.3, 1.0, 1.0},
         "50 000 až 100 000",
         3.51,
         702,
         105.3,
         10,
         7020,
         0,
         0},
        // Codes no option has (a damaged file) are neutral and never another coefficient's option:
        // B has an option 3 = 1.5 that A must not take.
        {"codes the table lacks",
         {3, 3, 0, 6, 42, 254},
         {},
         100,
         {1},
         {},
         {1.0, 1.5, 1.0, 1.0, 1.0, 1.0},
         "",
         1.5,
         150,
         22.5,
         1,
         150,
         0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make(c.codes, c.base, c.building, c.other);
        // Own values go in after Make(), which starts a fresh record and would drop them.
        for (const Own& o : c.own) {
            in_->SetDouble("K_Dbl.%", o.value, o.j);
            in_->SetString("K_Str.%", Utf8ToVX(o.text), o.j);
        }
        const double price = Calc();
        // In the last case the codes miss the options on both sides: 3 is past A's two options, 0
        // lies below the first, 6 is past D's five, and 254 is next to the own-value code 255
        // without being it. Only B's 3 is found, which leaves the index at 1.5.
        for (uint16_t j = 0; j < 6; ++j)
            EXPECT_NEAR(K(j), c.k[j], 1e-12) << j;
        // The result has a seventh slot as well, but there are six coefficients, so it is marked
        // as not a number instead of a neutral 1.0 that could pass for a real one.
        EXPECT_TRUE(std::isnan(K(6)));
        EXPECT_EQ(Popis(2), c.popisC);
        EXPECT_NEAR(result_->GetDouble("Index"), c.index, 1e-12);
        EXPECT_NEAR(result_->GetDouble("Zakl_cena_stav"), c.s, 1e-9);
        EXPECT_NEAR(result_->GetDouble("Zakl_cena_ost"), c.o, 1e-9);
        // The two flags follow from whether the list has plots. A kind without plots still gets
        // its unit price, as the zero areas beside a nonzero o show.
        EXPECT_EQ(result_->GetBool("Is_stavebni"), !c.building.empty());
        EXPECT_EQ(result_->GetBool("Is_ostatni"), !c.other.empty());
        EXPECT_DOUBLE_EQ(result_->GetDouble("Vymera_stavebni"), c.areaB);
        EXPECT_NEAR(result_->GetDouble("Cena_stavebni"), c.priceB, 1e-9);
        EXPECT_DOUBLE_EQ(result_->GetDouble("Vymera_ostatni"), c.areaO);
        EXPECT_NEAR(result_->GetDouble("Cena_ostatni"), c.priceO, 1e-9);
        // Without a chain nothing is rounded: 671.328 stays as it is.
        EXPECT_NEAR(result_->GetDouble("Cena_bez_kor"), c.priceB + c.priceO, 1e-9);
        // With the chain off, the price before adjustment, the final price and the returned value
        // are the same number.
        EXPECT_NEAR(result_->GetDouble("Cena"), c.priceB + c.priceO, 1e-9);
        EXPECT_NEAR(price, c.priceB + c.priceO, 1e-9);
    }
}

TEST_F(PozemkyIM, ReportTextsAreTheOptionsCaptions) {
    Make(kCentre, 200, {10}, {20});
    Calc();
    // Captions belonging to the codes 2, 3, 5, 3, 3, 2 of kCentre, in the order A to F.
    const char* texts[6] = {"společenská a obchodní centra",
                            "stavebně připravený",
                            "50 000 až 100 000",
                            "obytné domy",
                            "dobrá",
                            "nejsou"};
    for (uint16_t j = 0; j < 6; ++j)
        EXPECT_EQ(Popis(j), texts[j]) << j;
    // Each plot gets its price at its kind's unit price.
    EXPECT_NEAR(PlotAt("Pozemky", 0)->GetDouble("Cena"), 7020, 1e-9);
    EXPECT_NEAR(PlotAt("Pozemky_ostatni", 0)->GetDouble("Cena"), 2106, 1e-9);

    // D's values fall from 0.7 to 0.5 as the code rises from 1 to 2, so the value has to come from
    // the option's row and cannot be derived from the order of the codes.
    for (auto [code, value, caption] :
         {std::tuple{1, 0.7, "venkovská oblast"}, {2, 0.5, "průmyslová oblast"}}) {
        // Only the code changes between the two calculations; the value and caption must follow it
        // without the record being built anew.
        in_->SetByte("K_Idx.%", uint8_t(code), 3);
        Calc();
        EXPECT_DOUBLE_EQ(K(3), value);
        EXPECT_EQ(Popis(3), caption);
    }
}

TEST_F(PozemkyIM, ChainRoundsOnlyItsOwnSteps) {
    Make(kFirst, 200, {333}, {});
    // Adding zero changes nothing but the rounding: 333 × 2.016 = 671.328 becomes 671.33, while
    // the price before the chain keeps its third decimal.
    AddStep(0, 0.0);
    EXPECT_NEAR(Calc(), 671.33, 1e-9);
    EXPECT_NEAR(result_->GetDouble("Cena_bez_kor"), 671.328, 1e-9);
    // The second step works on the rounded result of the first: 671.33 × 1.1 = 738.463, rounded to
    // 738.46.
    AddStep(2, 1.1);
    EXPECT_NEAR(Calc(), 738.46, 1e-9);
    // The chain in the input record keeps the price it started from, unrounded, which is why this
    // reads in_ and not result_.
    EXPECT_NEAR(in_->GetDataObject("Korekce")->GetDouble("Korekce V cena"), 671.328, 1e-9);
}

// The coefficient sheet shows the table as it stands; every option lies in its coefficient's range.
TEST_F(PozemkyIM, CoefficientTableHoldsSixRangesAndTheirOptions) {
    // Number of options of A to F. Adding or removing an option in the table means changing this
    // too, and stored codes depend on the positions.
    const size_t counts[6] = {2, 3, 9, 5, 4, 3};
    for (int j = 0; j < 6; ++j) {
        SCOPED_TRACE(j);
        // The heading row carries the range: its Value is the lower bound and High the upper one.
        const TIndexCoefRow* heading = IndexCoefHeading(j);
        ASSERT_NE(heading, nullptr);
        const std::vector<const TIndexCoefRow*> options = IndexCoefOptions(j);
        ASSERT_EQ(options.size(), counts[j]);
        for (size_t i = 0; i < options.size(); ++i) {
            // Codes run from 1 without gaps, so 0 and anything above the count are free to mean
            // "no such option".
            EXPECT_EQ(options[i]->Code, i + 1);
            EXPECT_GE(options[i]->Value, heading->Value);
            EXPECT_LE(options[i]->Value, heading->High);
        }
    }
    EXPECT_EQ(U(TVXString(IndexCoefHeading(2)->Caption)),
              "C - Třída velikosti obce podle počtu obyvatel (0.4 - 3.5)");
    // The loop above compares bounds and options as stored; IndexCoefValue turns a stored number
    // into the double used in calculations, here E's upper bound.
    EXPECT_DOUBLE_EQ(IndexCoefValue(IndexCoefHeading(4)->High), 1.25);
    // Coefficient numbers outside 0 to 5 are harmless on either side: there is no heading, the
    // option list is empty, and the look-up below answers a neutral 1.0 without text, ignoring the
    // 0.5 and "x" passed along.
    EXPECT_EQ(IndexCoefHeading(6), nullptr);
    EXPECT_TRUE(IndexCoefOptions(-1).empty());
    const TIndexCoef outside = LookUpIndexCoef(6, 1, 0.5, "x"_vx);
    EXPECT_DOUBLE_EQ(outside.Value, 1.0);
    EXPECT_TRUE(outside.Text.IsEmpty());
}

TEST_F(PozemkyIM, CheckFindsWhatIsMissingInOrderAndNotTheCoefficients) {
    // The first options are valid codes, so only the missing plots and the zero base price are
    // reported, plots first.
    Make(kFirst, 0, {}, {});
    EXPECT_EQ(Findings(CheckPozemkyIMRecord), (std::vector<std::string>{
                                                  "Musí být zadán alespoň jeden pozemek. @Pozemky",
                                                  "Musí být zadána základní cena. @Zakl_cena",
                                              }));

    // Codes 0 and 42 match no option and 255 has no own value stored, yet none of them is
    // reported. The areas 0 and NaN both count as missing, and so does the NaN base price.
    Make({0, 255, 42, 1, 1, 1}, kNaN, {0}, {kNaN});
    PlotAt("Pozemky", 0)->SetString("Nazev", TVXString());
    // One step with two faults, an empty name and a zero multiplier, gives two findings. They come
    // last, after building plots, other plots and the base price.
    AddStep(2, 0.0, "");
    EXPECT_EQ(Findings(CheckPozemkyIMRecord), (std::vector<std::string>{
                                                  "Musí být zadán název pozemku. @Nazev",
                                                  "Musí být zadána výměra pozemku. @Vymera",
                                                  "Musí být zadána výměra pozemku. @Vymera",
                                                  "Musí být zadána základní cena. @Zakl_cena",
                                                  "Musí být zadán název úpravy ceny. @Nazev",
                                                  "V úpravě ceny musí být zadán kladný koeficient. @Hodnota",
                                              }));

    // Only other plots are enough.
    Make({0, 255, 42, 1, 1, 1}, 150, {}, {400});
    // The same odd codes again, now with everything else filled in, so a finding here could come
    // only from the coefficients.
    EXPECT_TRUE(Findings(CheckPozemkyIMRecord).empty());
}

TEST_F(PozemkyIM, NewRecordsStartOnTheFirstOptions) {
    in_ = std::make_unique<TVXDataClassObject>(DC_POZEMKY_IM());
    // Runs over seven elements, one more than there are coefficients, because the spare one starts
    // at 1 too.
    for (uint16_t j = 0; j < 7; ++j) {
        EXPECT_EQ(in_->GetByte("K_Idx.%", j), 1);
        EXPECT_EQ(in_->GetDouble("K_Dbl.%", j), 0.0);
    }
    EXPECT_EQ(in_->GetDouble("Zakl_cena"), 0.0);
    // The chain object exists from the start, so AddStep() can use it without creating it.
    EXPECT_NE(in_->GetDataObject("Korekce"), nullptr);
    EXPECT_EQ(AddPlot("Pozemky", {"", 0})->GetDouble("Vymera"), 0.0);
    // AddPlot() writes the area itself, so only a plot left untouched shows the real starting
    // value. It is not put in a list and is therefore owned here.
    auto plot = std::make_unique<TVXDataClassObject>(in_->GetListClass("Pozemky"));
    EXPECT_EQ(plot->GetDouble("Vymera"), 0.0);
}

TEST_F(PozemkyIM, RecordReadBackComputesTheSamePrice) {
    Make({2, 3, 255, 3, 3, 2}, 200, {10, 2.5}, {20});
    // C has code 255, so this value enters the index: 1.5 × 1.5 × 0.9 × 1.3 = 2.6325.
    in_->SetDouble("K_Dbl.%", 0.9, 2);
    in_->SetString("K_Str.%", "okres"_vx, 2);
    in_->SetDouble("K_Dbl.%", 1.4, 0); // kept beside the option
    PlotAt("Pozemky", 1)->SetString("PC", "12/3"_vx);
    AddStep(1, 100.5, "přístup");
    const double before = Calc();
    RoundTrip();
    EXPECT_EQ(in_->GetByte("K_Idx.%", 2), 255);
    EXPECT_DOUBLE_EQ(in_->GetDouble("K_Dbl.%", 0), 1.4);
    EXPECT_EQ(U(in_->GetString("K_Str.%", 2)), "okres");
    EXPECT_EQ(U(PlotAt("Pozemky", 1)->GetString("PC")), "12/3");
    EXPECT_EQ(in_->GetList("Pozemky_ostatni")->Count(), 1u);
    // Compared as equal doubles, since the values must survive the stream unchanged and not merely
    // to the haléř.
    EXPECT_DOUBLE_EQ(Calc(), before);
    // 6581.25 for building land plus 1579.50 for the other plot less 100.50 is 8060.25. The
    // tolerance leaves room for the chain's rounding to two decimals.
    EXPECT_NEAR(before, 2.6325 * 200 * 12.5 + 2.6325 * 200 * 0.15 * 20 - 100.5, 0.006);
    EXPECT_EQ(Popis(2), "okres");
}

// Here a plot carries its own unit price and there is a single list, with no coefficients or base
// price.
class PozemkyCM : public MarketLandTest {
protected:
    void Make(std::vector<Plot> plots) {
        in_ = std::make_unique<TVXDataClassObject>(DC_POZEMKY_CM());
        for (const Plot& p : plots)
            AddPlot("Pozemky", p);
    }
    // Besides filling result_, the calculation stores the final price in the input record as
    // Cena_final.
    double Calc() {
        result_ = std::make_unique<TVXDataClassObject>(DC_POZEMKY_CM_V());
        return CalcPozemkyCMRecord(*in_, result_.get());
    }
};

TEST_F(PozemkyCM, EachPlotIsRoundedThenSummed) {
    // One expected price per plot, then their sum: 120.25 × 15 = 1803.75 and 80 × 15 = 1200 make
    // 3003.75.
    struct Case {
        const char* name;
        std::vector<Plot> plots;
        std::vector<double> prices;
        double total;
    } cases[] = {
        {"two plots", {{"a", 120.25, 15}, {"b", 80, 15}}, {1803.75, 1200.00}, 3003.75},
        {"999.999 rounded", {{"a", 333.333, 3}}, {1000.00}, 1000.00},
        // Rounded plot by plot: 2 × 0.005 would sum to 0.01 unrounded, 0.02 rounded.
        {"half a haléř each", {{"a", 0.5, 0.01}, {"b", 0.5, 0.01}}, {0.01, 0.01}, 0.02},
        {"no plots", {}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make(c.plots);
        const double price = Calc();
        // For the case without plots this loop does not run, and only the zero totals are checked.
        for (uint16_t i = 0; i < c.prices.size(); ++i)
            EXPECT_NEAR(PlotAt("Pozemky", i)->GetDouble("Cena"), c.prices[i], 1e-9) << i;
        EXPECT_NEAR(result_->GetDouble("Celk_cena"), c.total, 1e-9);
        EXPECT_NEAR(price, c.total, 1e-9);
        EXPECT_NEAR(in_->GetDouble("Cena_final"), c.total, 1e-9);
    }
    Make({{"a", 120.25, 15}, {"b", 80, 15}});
    // Operator 4 replaces 3003.75 by 2500 and the next step divides it by 3, giving 833.33.
    // Celk_cena keeps the sum of the plots from before the chain.
    AddStep(4, 2500.0);
    AddStep(3, 3.0);
    EXPECT_NEAR(Calc(), 833.33, 1e-9);
    EXPECT_NEAR(result_->GetDouble("Celk_cena"), 3003.75, 1e-9);
}

TEST_F(PozemkyCM, CheckFindsWhatIsMissingInOrder) {
    Make({});
    EXPECT_EQ(Findings(CheckPozemkyCMRecord),
              (std::vector<std::string>{"Musí být zadán alespoň jeden pozemek. @Pozemky"}));
    // The first plot lacks name, area and unit price, the second only the unit price, the third
    // nothing. Findings come plot by plot, so the unit price message appears twice in a row.
    Make({{"", 0, 0}, {"b", 10, kNaN}, {"c", 10, 15}});
    // A step that takes an amount is reported with a different message from a multiplier, which
    // asks for a coefficient.
    AddStep(0, -1);
    EXPECT_EQ(Findings(CheckPozemkyCMRecord), (std::vector<std::string>{
                                                  "Musí být zadán název pozemku. @Nazev",
                                                  "Musí být zadána výměra pozemku. @Vymera",
                                                  "Musí být zadána jednotková cena pozemku. @Jedn_cena",
                                                  "Musí být zadána jednotková cena pozemku. @Jedn_cena",
                                                  "V úpravě ceny musí být zadána kladná částka. @Hodnota",
                                              }));
    Make({{"c", 10, 15}});
    EXPECT_TRUE(Findings(CheckPozemkyCMRecord).empty());
}

// The kind is known to the catalogue without a methodology: an appraisal naming it values its object.
TEST_F(PozemkyCM, KindIsFoundByNameAndValuesItsObject) {
    const TVariantFacts* facts = KnownVariantFacts("Pozemky CM");
    ASSERT_NE(facts, nullptr);
    TVXMVariant* v = CatalogueVariant(*facts);
    EXPECT_EQ(v->Kind, 204);
    EXPECT_EQ(v->Icon, 205);
    EXPECT_EQ(v->VariantNumber, 0);
    EXPECT_EQ(U(TVXString(v->LongTitle)), "Tržní ocenění pozemků jednotkovými cenami");
    // The classes must be the very ones the calculation works with, otherwise a method made from
    // the catalogue would hold records of another shape.
    EXPECT_EQ(v->InputClass, DC_POZEMKY_CM());
    EXPECT_EQ(v->ResultClass, DC_POZEMKY_CM_V());

    TVXMethod method;
    // The variant is set before the input is touched, because the plot class is asked of the
    // method's own Input below. AddPlot() cannot help here, as it fills in_.
    method.SetVariant(v);
    in_.reset();
    auto* plot = new TVXDataClassObject(method.Input.GetListClass("Pozemky"));
    plot->SetString("Nazev", "louka"_vx);
    plot->SetDouble("Vymera", 120.25);
    plot->SetDouble("Jedn_cena", 15);
    method.Input.GetList("Pozemky")->Insert(plot);
    CalcInfo info;
    EXPECT_NEAR(method.Calculate(&info), 1803.75, 1e-9);
    EXPECT_NEAR(method.Result.GetDouble("Celk_cena"), 1803.75, 1e-9);

    TVXMethod im;
    im.SetVariant(CatalogueVariant(*KnownVariantFacts("Pozemky IM")));
    // The codes are left at their starting 1, so 1000 × 0.01008 = 10.08 per unit, times 100 gives
    // 1008.
    im.Input.SetDouble("Zakl_cena", 1000);
    auto* p = new TVXDataClassObject(im.Input.GetListClass("Pozemky"));
    p->SetDouble("Vymera", 100);
    im.Input.GetList("Pozemky")->Insert(p);
    EXPECT_NEAR(im.Calculate(&info), 1008.0, 1e-9);
}

TEST_F(PozemkyCM, RecordReadBackComputesTheSamePrice) {
    Make({{"a", 120.25, 15}, {"b", 80, 17.5}});
    PlotAt("Pozemky", 0)->SetString("PC", "1/2"_vx);
    AddStep(2, 1.05);
    const double before = Calc();
    RoundTrip();
    // Checked fatally because PlotAt() below is used without a null check.
    ASSERT_EQ(in_->GetList("Pozemky")->Count(), 2u);
    EXPECT_EQ(U(PlotAt("Pozemky", 0)->GetString("PC")), "1/2");
    EXPECT_DOUBLE_EQ(PlotAt("Pozemky", 1)->GetDouble("Jedn_cena"), 17.5);
    // If the switch were lost in the stream, the steps would still be there but the price would
    // come out unadjusted.
    EXPECT_TRUE(in_->GetDataObject("Korekce")->GetBool("Is_korekce"));
    EXPECT_DOUBLE_EQ(Calc(), before);
    // 1803.75 + 1400 = 3203.75, and × 1.05 gives 3363.9375, rounded to 3363.94.
    EXPECT_NEAR(before, RoundTo2(3203.75 * 1.05), 1e-9);
}

} // namespace
