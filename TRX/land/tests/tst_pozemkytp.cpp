// Land by location class: the computation of both forms over a table of sites, the keys' report
// texts, the check's findings and a record read back from its own bytes.

#include "PozemkyTP.h"

#include "MarketLandRecords.h"
#include "ModelRegistration.h"
#include "TestUtils.h"
#include "VXBasic.h"
#include "VXConsistList.h"
#include "VXDataClass.h"
#include "VXDataClassObject.h"
#include "VXList.h"
#include "VXString.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// NaN stands for a number field with nothing in it: it clears the premises share in the price
// table and a plot's area in the check test. NaN is unequal to itself, so an empty result field
// has to be tested with std::isnan and not with EXPECT_EQ.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Converts to UTF-8 so that library strings compare with the Czech literals below and stay
// readable in a failure message.
std::string U(const TVXString& s) {
    return VXToUtf8(s);
}

// Inputs of one site, filled by position in the tests, so a field moved here would silently shift
// the numbers of the tables. Variant 0 is the general form and 1 the savings bank's. The last
// three fields have defaults, which lets a row of the general form stop after builtUp.
struct Site {
    uint8_t variant;
    std::vector<uint8_t> levels; // keys I to V
    // Shift of the class up and down, applied to the mean of the rated keys: levels 3 and 4 with a
    // raise of 0.3 give 3.5 + 0.3 = 3.8.
    double raise, lower;
    // Plot areas; their sum is the upper limit of the area priced as building land.
    std::vector<double> plots;
    double reproduction, builtUp;
    uint8_t use = 0;
    double premises = 100.0;
    // Percentage given by the valuer; it replaces the computed land share once the class reaches
    // 8.
    double class8 = 0.0;
};

// Expected results in the order in which they are derived: class, land share in percent, then
// price, area and unit price of the built part (q, s, u), area, unit price and price of the
// remaining land (r, w, d), and the total with its price per square metre. The assertions of the
// price test tie each one to its result field.
struct Figures {
    double cls, share, q, s, u, r, w, d, p, unit;
};

class PozemkyTP : public ::testing::Test {
protected:
    // Runs once for the suite. The classes behind DC_POZEMKY_TP and its result must be registered
    // before a test creates an object of them.
    static void SetUpTestSuite() {
        VXLibraryInit();
        RegisterAppraisalModel();
    }

    TVXDataObject* Key(int i) {
        return dynamic_cast<TVXDataObject*>(in_->GetList("Tridy_polohy")->GetItem(i));
    }
    // The row takes its class from the list it goes into, and after Insert the test no longer
    // deletes it. An empty name or a NaN area is stored as given, which the check test relies on.
    void AddPlot(const char* name, double area) {
        auto* plot = new TVXDataClassObject(in_->GetListClass("Pozemky"));
        plot->SetString("Nazev", Utf8ToVX(name));
        plot->SetDouble("Vymera", area);
        in_->GetList("Pozemky")->Insert(plot);
    }
    // Replaces the whole input, so no key text, plot or adjustment of an earlier site carries
    // over. A level list shorter than five leaves the remaining keys at their defaults.
    void Make(const Site& site) {
        in_ = std::make_unique<TVXDataClassObject>(DC_POZEMKY_TP());
        for (size_t i = 0; i < site.levels.size(); ++i)
            Key(int(i))->SetByte("Hodnota_byte", site.levels[i]);
        Key(5)->SetDouble("Hodnota_double", site.raise);
        Key(6)->SetDouble("Hodnota_double", site.lower);
        for (double a : site.plots)
            AddPlot("parcela", a);
        in_->SetDouble("Repr_cena", site.reproduction);
        in_->SetDouble("Zast_plocha", site.builtUp);
        in_->SetByte("Vyuziti", site.use);
        in_->SetDouble("Podil_provoz", site.premises);
        in_->SetDouble("Podil_trida_8", site.class8);
    }
    // A fresh result object each time keeps figures of an earlier run from satisfying the
    // assertions. The input is not replaced and is written to as well: the calculation puts the
    // price into its Cena_final.
    double Calc(uint8_t variant) {
        result_ = std::make_unique<TVXDataClassObject>(DC_POZEMKY_TP_V());
        return CalcPozemkyTPRecord(*in_, variant, result_.get());
    }
    // Joins the text of a finding with the field it points to, so one comparison covers wording,
    // target and order.
    std::vector<std::string> Findings() {
        TVXConsistList list;
        CheckPozemkyTPRecord(*in_, list);
        std::vector<std::string> texts;
        for (int i = 0; i < list.Count(); ++i)
            texts.push_back(U(list.GetItem(i).text) + " @" + U(list.GetItem(i).item));
        return texts;
    }

    // The input must exist before Calc, Key, AddPlot or Findings is called; Make or the test
    // itself creates it.
    std::unique_ptr<TVXDataClassObject> in_, result_;
};

// Follows the whole chain. Levels 3 and 4 average 3.5, which gives a land share of 11 %, and
// 1,000,000 * 0.11 / 0.89 = 123,595.51. Three times the built-up 400 m² is 1200 m² at 103.00; the
// other 300 m² cost 15 % of that, 15.45 each or 4635.00. The total is 128,230.51, or 85.49 for
// each of the 1500 m².
TEST_F(PozemkyTP, SitesGiveTheirClassShareAndPrices) {
    const std::vector<uint8_t> i3ii4{3, 4, 0, 0, 0};
    // Rows after the first two probe the limits. The class is held between 1 and 8, so 1 - 0.5
    // stays 1.0 and 8 + 0.5 stays 8.0. With 800 m² of plots the tripled built-up area is cut to
    // 800 and no land remains. A share of 120 % would make the divisor 1 - 1.2 negative, and the
    // prices come out as 0.
    struct Case {
        const char* name;
        Site site;
        Figures f;
    } cases[] = {
        {"keys 3 and 4",
         {0, i3ii4, 0, 0, {1000, 500}, 1e6, 400},
         {3.5, 11.0, 123595.51, 1200, 103.0, 300, 15.45, 4635.0, 128230.51, 85.49}},
        {"raised by 0.30",
         {0, i3ii4, 0.3, 0, {1000, 500}, 1e6, 400},
         {3.8, 12.2, 138952.16, 1200, 115.79, 300, 17.37, 5211.0, 144163.16, 96.11}},
        {"below class 1, no remaining land",
         {0, {1, 0, 0, 0, 0}, 0, 0.5, {1000}, 2e6, 400},
         {1.0, 5.0, 105263.16, 1000, 105.26, 0, 15.79, 0, 105263.16, 105.26}},
        {"above class 8 takes the valuer's share",
         {0, {8, 8, 0, 0, 0}, 0.5, 0, {1500}, 1e6, 400, 0, 100, 45},
         {8.0, 45.0, 818181.82, 1200, 681.82, 300, 102.27, 30681.0, 848862.82, 565.91}},
        {"class-8 share above 100 % prices nothing",
         {0, {8, 0, 0, 0, 0}, 0, 0, {1500}, 1e6, 400, 0, 100, 120},
         {8.0, 120.0, 0, 1200, 0, 300, 0, 0, 0, 0}},
        {"savings bank, use 3",
         {1, {2, 0, 0, 0, 0}, 0, 0, {1000, 500}, 1e6, 400, 3, 40},
         {2.0, 1.3, 13171.23, 1200, 10.98, 300, 2.75, 825.0, 13996.23, 9.33}},
        {"savings bank, use 0 with 40 %",
         {1, {2, 0, 0, 0, 0}, 0, 0, {1000, 500}, 1e6, 400, 0, 40},
         {2.0, 3.38, 34982.41, 1200, 29.15, 300, 7.29, 2187.0, 37169.41, 24.78}},
        {"savings bank, unknown use as use 3",
         {1, {2, 0, 0, 0, 0}, 0, 0, {1000, 500}, 1e6, 400, 7, 40},
         {2.0, 1.3, 13171.23, 1200, 10.98, 300, 2.75, 825.0, 13996.23, 9.33}},
        {"savings bank, cleared share",
         {1, {2, 0, 0, 0, 0}, 0, 0, {1000, 500}, 1e6, 400, 0, kNaN},
         {2.0, 1.3, 13171.23, 1200, 10.98, 300, 2.75, 825.0, 13996.23, 9.33}},
        {"level 9 is not rated",
         {0, {9, 4, 0, 0, 0}, 0, 0, {800}, 1e6, 400},
         {4.0, 13.0, 149425.29, 800, 186.78, 0, 28.02, 0, 149425.29, 186.78}},
        {"level not given is not rated",
         {0, {NaN_Byte, 4, 0, 0, 0}, 0, 0, {800}, 1e6, 400},
         {4.0, 13.0, 149425.29, 800, 186.78, 0, 28.02, 0, 149425.29, 186.78}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make(c.site);
        // For the savings bank the premises share moves the land share: use 0 at 40 % gives 3.38
        // %, while use 3 ignores the 40 and gives 1.3 %. An unknown use or a cleared premises
        // share also ends at 1.3 %.
        const double price = Calc(c.site.variant);
        TVXDataObject& r = *result_;
        EXPECT_NEAR(r.GetDouble("Vysl_trida"), c.f.cls, 1e-9);
        EXPECT_NEAR(r.GetDouble("Podil_ceny"), c.f.share, 1e-9);
        EXPECT_NEAR(r.GetDouble("Cena_stav"), c.f.q, 1e-6);
        EXPECT_NEAR(r.GetDouble("Vymera_stav"), c.f.s, 1e-9);
        // Later steps work from rounded unit prices: 15 % of 681.82 is taken as 102.27, and 300 m²
        // at that price make 30,681.00.
        EXPECT_NEAR(r.GetDouble("Jedn_cena_stav"), c.f.u, 1e-9);
        EXPECT_NEAR(r.GetDouble("Vymera_ost"), c.f.r, 1e-9);
        EXPECT_EQ(r.GetBool("Is_ostatni"), c.f.r > 0);
        // The unit price of remaining land is filled even when there is none: 186.78 gives 28.02
        // although the area and its price are 0.
        EXPECT_NEAR(r.GetDouble("Jedn_cena_ost"), c.f.w, 1e-9);
        EXPECT_NEAR(r.GetDouble("Cena_ost"), c.f.d, 1e-6);
        EXPECT_NEAR(r.GetDouble("Celkova_cena"), c.f.p, 1e-6);
        EXPECT_NEAR(r.GetDouble("Jedn_cena"), c.f.unit, 1e-9);
        EXPECT_NEAR(r.GetDouble("K_ost_poz"), c.site.variant ? 0.25 : 0.15, 1e-12);
        double area = 0;
        for (double a : c.site.plots)
            area += a;
        EXPECT_DOUBLE_EQ(r.GetDouble("Vymera"), area);
        // Without an adjustment the price is the total one.
        EXPECT_NEAR(price, c.f.p, 1e-6);
        EXPECT_NEAR(in_->GetDouble("Cena_final"), c.f.p, 1e-6);
    }
}

TEST_F(PozemkyTP, SavingsBankFormNamesTheUse) {
    struct Case {
        uint8_t use;
        const char* text;
        bool premises;
    } cases[] = {{0, "provozní ve městech nad 100 000 obyvatel", true},
                 {2, "provozní v ostatních obcích", true},
                 {3, "obytného domu bez provozních prostor", false},
                 {7, "", false}};
    // A use outside the table leaves the description empty and counts as having no business
    // premises, in line with its pricing as use 3.
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.use));
        Make({1, {2, 0, 0, 0, 0}, 0, 0, {1000}, 1e6, 400, c.use, 50});
        Calc(1);
        EXPECT_EQ(U(result_->GetString("Vyuziti_popis")), c.text);
        EXPECT_EQ(result_->GetBool("Is_provozni"), c.premises);
    }
    // The general form leaves the use alone; an unknown variant computes nothing.
    Make({0, {2, 0, 0, 0, 0}, 0, 0, {1000}, 1e6, 400, 0, 50});
    Calc(0);
    EXPECT_EQ(U(result_->GetString("Vyuziti_popis")), "");
    Make({2, {2, 0, 0, 0, 0}, 0, 0, {1000}, 1e6, 400});
    EXPECT_EQ(Calc(2), 0.0);
    // The input's final price is still the NaN it was created with, so an unknown variant returns
    // 0 without writing to the input.
    EXPECT_TRUE(std::isnan(in_->GetDouble("Cena_final")));
}

TEST_F(PozemkyTP, KeysReportTheirValuesAndDescriptions) {
    Make({0, {3, 0, 8, 0, 0}, 0.3, 0, {1000}, 1e6, 400});
    Key(1)->SetString("Vlastni_popis", "vlastní popis nehodnoceného"_vx);
    Key(2)->SetString("Vlastni_popis", "vlastní popis klíče III"_vx);
    Key(5)->SetString("Vlastni_popis", "rohová parcela"_vx);
    Key(6)->SetString("Vlastni_popis", "bez posunu se neukáže"_vx);
    in_->SetDouble("Podil_trida_8", 40.0);
    Calc(0);
    // A key's own description takes the place of the table text, even on an unrated key. A shift
    // of 0 reports that there is none and drops its description, so the text given to the last row
    // must not show up.
    const std::pair<const char*, const char*> expected[] = {
        {"3",
         "obytná místa malých měst a místa rekreačních oblastí s turistickým ruchem, středy středně velkých "
         "vesnic, obytná místa na předměstích velkých měst a dlouhou jízdní dobou do centra města"},
        {"nehodnotí se", "vlastní popis nehodnoceného"},
        {"8", "vlastní popis klíče III"},
        {"nehodnotí se", ""},
        {"nehodnotí se", ""},
        {"0.3", "rohová parcela"},
        {"nejsou", ""},
    };
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(U(Key(i)->GetString("Hodnota_out")), expected[i].first);
        EXPECT_EQ(U(Key(i)->GetString("Popis_out")), expected[i].second);
    }
    EXPECT_NEAR(result_->GetDouble("Vysl_trida"), 5.8, 1e-9);

    // A short list of keys (a damaged file): the missing ones are neither rated nor shifted.
    TVXList* keys = in_->GetList("Tridy_polohy");
    while (keys->Count() > 2)
        keys->Remove(keys->GetItem(uint16_t(keys->Count() - 1)));
    Calc(0);
    EXPECT_NEAR(result_->GetDouble("Vysl_trida"), 3.0, 1e-9);
    EXPECT_NEAR(result_->GetDouble("Podil_ceny"), 9.0, 1e-9);
}

TEST_F(PozemkyTP, AdjustmentChainGivesTheFinalPrice) {
    Make({0, {3, 4, 0, 0, 0}, 0, 0, {1000, 500}, 1e6, 400});
    TVXDataObject* chain = in_->GetDataObject("Korekce");
    chain->SetBool("Is_korekce", true);
    auto* step = new TVXDataClassObject(chain->GetListClass("Korekce"));
    step->SetString("Nazev", "přístup"_vx);
    // Operator 1 subtracts: 128,230.51 - 230.51 = 128,000.00. The returned price and Cena_final
    // include the step, while Celkova_cena keeps the total before it.
    step->SetByte("Operator", 1);
    step->SetDouble("Hodnota", 230.51);
    chain->GetList("Korekce")->Insert(step);
    EXPECT_NEAR(Calc(0), 128000.0, 1e-6);
    EXPECT_NEAR(in_->GetDouble("Cena_final"), 128000.0, 1e-6);
    EXPECT_NEAR(result_->GetDouble("Celkova_cena"), 128230.51, 1e-6);
}

TEST_F(PozemkyTP, CheckFindsWhatIsMissingInOrder) {
    // An untouched input: its defaults must read as not given, so each required entry is reported
    // once.
    in_ = std::make_unique<TVXDataClassObject>(DC_POZEMKY_TP());
    EXPECT_EQ(Findings(), (std::vector<std::string>{
                              "Musí být zadán alespoň jeden pozemek. @Pozemky",
                              "Musí být zadána reprodukční cena hlavní stavby. @Repr_cena",
                              "Musí být zadána zastavěná plocha hlavní stavby. @Zast_plocha",
                              "Alespoň jeden klíč musí být hodnocen. @Tridy_polohy",
                          }));

    AddPlot("", 100);
    AddPlot("zahrada", kNaN);
    in_->SetDouble("Repr_cena", kNaN);
    // 150 m² exceeds the 100 m² of the first plot. The second plot's NaN must not spoil the sum,
    // or the comparison of the areas would fail silently.
    in_->SetDouble("Zast_plocha", 150);
    Key(4)->SetByte("Hodnota_byte", 9); // outside the levels: still not rated
    TVXDataObject* chain = in_->GetDataObject("Korekce");
    chain->SetBool("Is_korekce", true);
    auto* step = new TVXDataClassObject(chain->GetListClass("Korekce"));
    step->SetByte("Operator", 2);
    step->SetDouble("Hodnota", 0.0);
    chain->GetList("Korekce")->Insert(step);
    const std::vector<std::string> found = Findings();
    // Stops the test before begin() + 5 could run past the end, and asks for at least one finding
    // beyond the five listed.
    ASSERT_GE(found.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(found.begin(), found.begin() + 5),
              (std::vector<std::string>{
                  "Musí být zadán název pozemku. @Nazev",
                  "Musí být zadána výměra pozemku. @Vymera",
                  "Musí být zadána reprodukční cena hlavní stavby. @Repr_cena",
                  "Zastavěná plocha hlavní stavby nemůže být větší než plocha pozemku. @Zast_plocha",
                  "Alespoň jeden klíč musí být hodnocen. @Tridy_polohy",
              }));
    // The chain's own findings come last.
    EXPECT_GT(found.size(), 5u);

    // One rated key out of five is enough, and the use and shares left at their defaults raise no
    // finding.
    Make({0, {0, 0, 5, 0, 0}, 0, 0, {1000}, 1e6, 400});
    EXPECT_TRUE(Findings().empty());
}

TEST_F(PozemkyTP, ClassEightShareSurvivesTheFile) {
    Make({0, {8, 8, 0, 0, 0}, 0, 0, {1500}, 1e6, 400, 0, 100, 45});
    Key(0)->SetString("Vlastni_popis", "centrum"_vx);
    // Levels 8 and 8 reach class 8 without a shift, so the 45 % decides the price. Losing that
    // field in the file would change the result.
    const double before = Calc(0);

    TMemoryStream out;
    in_->Write(&out);
    const std::string bytes = testutils::Bytes(out);
    TMemoryStream back = testutils::StreamOf(bytes);
    // Starts without a class, so the class has to come from the bytes. The position at the end
    // shows that the record was consumed completely, and a count of 7 that the stored keys were
    // not added to a second set.
    in_ = std::make_unique<TVXDataClassObject>();
    in_->Read(&back);
    EXPECT_EQ(back.GetPosition(), int64_t(bytes.size()));
    ASSERT_EQ(in_->GetDataClass(), DC_POZEMKY_TP());
    EXPECT_DOUBLE_EQ(in_->GetDouble("Podil_trida_8"), 45.0);
    EXPECT_EQ(in_->GetList("Tridy_polohy")->Count(), 7u);
    EXPECT_EQ(Key(1)->GetByte("Hodnota_byte"), 8);
    EXPECT_EQ(U(Key(0)->GetString("Vlastni_popis")), "centrum");
    EXPECT_EQ(in_->GetList("Pozemky")->Count(), 1u);
    EXPECT_DOUBLE_EQ(Calc(0), before);
    EXPECT_NEAR(before, 848862.82, 1e-6);
}

} // namespace
