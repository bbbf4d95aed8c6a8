// Price corrections: the chain's figures and signs, a value not given or a division by zero, and
// the check's texts.

#include "Korekce.h"
#include "MarketLandRecords.h"
#include "VXConsistList.h"
#include "VXDataClassObject.h"
#include "VXList.h"
#include "VXString.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// One step of a correction chain. The codes the tests rely on are 0 add, 1 subtract, 2 multiply, 3
// divide and 4 set; 7 stands for an operator the chain does not know.
struct Step {
    const char* name;
    uint8_t op;
    double value;
};

class Korekce : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        VXLibraryInit();
        RegisterKorekce();
        RegisterKorekce(); // registering again does nothing
    }

    // Builds the record anew, so a test can call it once for each case. The class is detached
    // before it is set again because the expected prices hold only if no step of the previous call
    // remains: "no steps" must give 100000 straight after a case that had one.
    void Fill(bool used, const std::vector<Step>& steps) {
        record_.SetDataClass(static_cast<TVXDataClass*>(nullptr));
        record_.SetDataClass(DC_KOREKCE_CENY());
        record_.SetBool("Is_korekce", used);
        for (const Step& s : steps) {
            auto* row = new TVXDataClassObject(record_.GetListClass("Korekce"));
            row->SetString("Nazev", Utf8ToVX(s.name));
            row->SetByte("Operator", s.op);
            row->SetDouble("Hodnota", s.value);
            record_.GetList("Korekce")->Insert(row);
        }
    }
    // The index counts from 0 in the order of the steps given to Fill.
    TVXDataObject* StepAt(uint16_t i) {
        return dynamic_cast<TVXDataObject*>(record_.GetList("Korekce")->GetItem(i));
    }

    TVXDataClassObject record_;
};

TEST_F(Korekce, ChainGivesItsFiguresAndSigns) {
    Fill(true, {{"Lokalita", 0, 5000},
                {"Stav", 2, 0.9},
                {"Náklady", 1, 1234.56},
                {"Třetina", 3, 3},
                {"Odhad", 4, 250000},
                {"Sleva", 1, 10000},
                {"Neznámý", 7, 5}});
    // Put there beforehand, so that a skipped step can be told from one that wrote a result.
    StepAt(6)->SetDouble("Mezivysledek", 7.0);
    const double price = ApplyKorekce(&record_, 100000);
    EXPECT_DOUBLE_EQ(price, 240000);
    EXPECT_DOUBLE_EQ(record_.GetDouble("Korekce V cena"), 100000);
    // Each figure starts from the one before: 100000 + 5000 = 105000, x 0.9 = 94500, - 1234.56 =
    // 93265.44, / 3 = 31088.48. The fifth step discards that and sets 250000, and the sixth takes
    // off 10000.
    const double figures[] = {105000, 94500, 93265.44, 31088.48, 250000, 240000};
    const char* signs[] = {"+", "x", "-", "\xF7", "=", "-"};
    for (uint16_t i = 0; i < 6; ++i) {
        EXPECT_NEAR(StepAt(i)->GetDouble("Mezivysledek"), figures[i], 1e-9) << i;
        EXPECT_EQ(std::string(StepAt(i)->GetString("Op_str").c_str()), signs[i]) << i;
    }
    // An unknown operator is skipped and writes nothing.
    EXPECT_DOUBLE_EQ(StepAt(6)->GetDouble("Mezivysledek"), 7.0);
    EXPECT_TRUE(StepAt(6)->GetString("Op_str").IsEmpty());

    // The report generator's signs, when changed, go into the steps.
    ReportOperatorSigns().Multiply = '*';
    ApplyKorekce(&record_, 100000);
    EXPECT_EQ(std::string(StepAt(1)->GetString("Op_str").c_str()), "*");
    // The signs are shared by the whole process, so they are put back for the tests that follow.
    ReportOperatorSigns() = TReportOperatorSigns();
}

TEST_F(Korekce, UnusedEmptyNotGivenAndDivisionByZero) {
    const double nan = NaN_Double();
    const struct {
        const char* name;
        bool used;
        std::vector<Step> steps;
        double price; // NaN: not given
    } cases[] = {
        {"switched off", false, {{"a", 0, 5000}}, 100000},
        {"no steps", true, {}, 100000},
        {"division", true, {{"a", 3, 3}}, 33333.33},
        {"value not given", true, {{"a", 0, nan}, {"b", 2, 2}}, nan},
        {"set after not given", true, {{"a", 1, nan}, {"b", 4, 5}, {"c", 0, 1}}, 6},
        {"set not given", true, {{"a", 4, nan}}, 0},
        {"division by zero", true, {{"a", 3, 0}}, nan},
    };
    // A value not given spreads through the later steps until a "set" replaces it: in "set after
    // not given" the 5 takes over and 5 + 1 = 6. A "set" whose own value is not given yields 0.
    // The division case shows rounding to two decimals.
    for (const auto& c : cases) {
        Fill(c.used, c.steps);
        // The -1 survives only when the chain is switched off, which shows that the starting price
        // is then not stored.
        record_.SetDouble("Korekce V cena", -1);
        const double price = ApplyKorekce(&record_, 100000);
        // NaN equals nothing, itself included, so it needs a test of its own.
        if (std::isnan(c.price))
            EXPECT_TRUE(std::isnan(price)) << c.name;
        else
            EXPECT_DOUBLE_EQ(price, c.price) << c.name;
        EXPECT_DOUBLE_EQ(record_.GetDouble("Korekce V cena"), c.used ? 100000 : -1) << c.name;
    }
}

TEST_F(Korekce, CheckTexts) {
    const double nan = NaN_Double();
    // The first step breaks two rules, name and coefficient, the next four break one each and the
    // last none, which makes six findings.
    Fill(true, {{"", 2, -5},
                {"Plus", 0, 0},
                {"Minus", 1, -1},
                {"Děleno", 3, 0},
                {"Bez hodnoty", 4, nan},
                {"Dobře", 2, 1.1}});
    TVXConsistList list;
    // The result is 0 although errors are found; they are reported through the list alone.
    EXPECT_EQ(CheckKorekce(&record_, list), 0);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Musí být zadán název úpravy ceny.", "Nazev"},
        {"V úpravě ceny musí být zadán kladný koeficient.", "Hodnota"},
        {"V úpravě ceny musí být zadána kladná částka.", "Hodnota"},
        {"V úpravě ceny musí být zadána kladná částka.", "Hodnota"},
        {"V úpravě ceny musí být zadán kladný koeficient.", "Hodnota"},
        {"V úpravě ceny musí být zadána kladná částka.", "Hodnota"},
    };
    // Fatal on purpose, since the loop indexes the expected texts by the list's count.
    ASSERT_EQ(list.Count(), static_cast<int>(expected.size()));
    for (int i = 0; i < list.Count(); ++i) {
        EXPECT_TRUE(list.GetItem(i).kind == citError) << i;
        EXPECT_EQ(VXToUtf8(list.GetItem(i).text), expected[i].first) << i;
        EXPECT_EQ(VXToUtf8(list.GetItem(i).item), expected[i].second) << i;
    }
    // Switched off, nothing is checked.
    record_.SetBool("Is_korekce", false);
    TVXConsistList none;
    CheckKorekce(&record_, none);
    EXPECT_EQ(none.Count(), 0);
    EXPECT_EQ(VXToUtf8(TVXString(KorekceOperatorItems()[3].caption)), "dělit");
}

} // namespace
