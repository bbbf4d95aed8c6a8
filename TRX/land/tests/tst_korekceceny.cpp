// The price-adjustment chain of the market land records: the access to it, its figures through the
// apply step, and the check of steps that would leave the price without a value.

#include "KorekceCeny.h"

#include "Korekce.h"
#include "MarketLandRecords.h"
#include "ModelRegistration.h"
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

// One adjustment step as a test writes it down. The figures below show what the "Operator" codes
// do: 0 adds, 1 subtracts, 2 multiplies, 3 divides, and 4 sets the price whatever the steps before
// it gave.
struct Step {
    uint8_t op;
    double value;
};

class KorekceCeny : public ::testing::Test {
protected:
    // The record classes have to be registered before a test builds a record of one of them, so
    // this runs once ahead of the suite.
    static void SetUpTestSuite() {
        VXLibraryInit();
        RegisterAppraisalModel();
    }

    // The chain of a fresh location-class record, switched as given, with the steps appended.
    TVXDataObject* Chain(bool used, const std::vector<Step>& steps) {
        // Each call replaces the record of the call before and destroys it, so a chain returned
        // earlier must not be used after asking for the next one.
        input_ = std::make_unique<TVXDataClassObject>(DC_POZEMKY_TP());
        TVXDataObject* chain = GetKorekce(input_.get());
        chain->SetBool("Is_korekce", used);
        for (const Step& s : steps) {
            // The row's class is asked of the list that takes it, so the row has the fields the
            // chain expects.
            auto* row = new TVXDataClassObject(chain->GetListClass("Korekce"));
            row->SetString("Nazev", "krok"_vx);
            row->SetByte("Operator", s.op);
            row->SetDouble("Hodnota", s.value);
            chain->GetList("Korekce")->Insert(row);
        }
        return chain;
    }

    std::unique_ptr<TVXDataClassObject> input_;
};

TEST_F(KorekceCeny, EveryMarketInputReachesItsOwnChain) {
    for (TVXDataClass* dc : {DC_POZEMKY_TP(), DC_POZEMKY_IM(), DC_POZEMKY_SIM(), DC_POZEMKY_PM()}) {
        TVXDataClassObject input(dc);
        TVXDataObject* chain = GetKorekce(&input);
        ASSERT_NE(chain, nullptr) << dc->GetName();
        // Comparing the pointers shows that the answer is the record's own sub-object and not a
        // copy; a copy with equal values would fail here.
        EXPECT_EQ(chain, input.GetDataObject("Korekce")) << dc->GetName();
        auto* record = dynamic_cast<TVXDataClassObject*>(chain);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->GetDataClass(), DC_KOREKCE_CENY()) << dc->GetName();
        // What is written through the chain stays in the input record.
        chain->SetBool("Is_korekce", true);
        EXPECT_TRUE(input.GetBool("Korekce.Is_korekce")) << dc->GetName();
    }
    // No record at all and a record of a class outside the four above both answer null, so a
    // caller has to test the answer before using it.
    EXPECT_EQ(GetKorekce(nullptr), nullptr);
    TVXDataClassObject plot(DC_COJ_POZEMEK());
    EXPECT_EQ(GetKorekce(&plot), nullptr);
}

// The steps run in list order: (1000 + 100) * 1.1 is 1210, but 1000 * 1.1 + 100 is 1200. Each step
// is rounded to two decimals before the next, so 1000 / 3 gives 333.33 and times 3 gives 999.99,
// not 1000.
TEST_F(KorekceCeny, ChainFigures) {
    const struct {
        const char* name;
        bool used;
        std::vector<Step> steps;
        double price;
    } cases[] = {
        {"off with steps", false, {{0, 100}, {2, 2}}, 1000},
        {"on without steps", true, {}, 1000},
        {"add then multiply", true, {{0, 100}, {2, 1.1}}, 1210},
        {"multiply then add", true, {{2, 1.1}, {0, 100}}, 1200},
        {"thirds rounded", true, {{3, 3}, {2, 3}}, 999.99},
        {"set", true, {{4, 5000}}, 5000},
        {"set then subtract", true, {{0, 7}, {4, 5000}, {1, 0.5}}, 4999.5},
    };
    for (const auto& c : cases) {
        TVXDataObject* chain = Chain(c.used, c.steps);
        // The -1 is a marker: a chain in use overwrites it with the incoming price of 1000, and a
        // chain switched off must leave it alone.
        chain->SetDouble("Korekce V cena", -1);
        EXPECT_NEAR(ApplyKorekce(chain, 1000), c.price, 1e-9) << c.name;
        EXPECT_DOUBLE_EQ(chain->GetDouble("Korekce V cena"), c.used ? 1000 : -1) << c.name;
        EXPECT_EQ(chain->GetList("Korekce")->Count(), c.steps.size()) << c.name;
    }
}

TEST_F(KorekceCeny, StepsWithoutAPositiveValueFail) {
    const std::string amount = "V úpravě ceny musí být zadána kladná částka.";
    const std::string coefficient = "V úpravě ceny musí být zadán kladný koeficient.";
    // Not a number stands for a value that was not given, which the check must tell apart from 0
    // and still refuse.
    const double nan = NaN_Double();
    const struct {
        const char* name;
        Step step;
        std::string message; // empty: no finding
    } cases[] = {
        {"add without value", {0, nan}, amount},
        {"subtract without value", {1, nan}, amount},
        {"multiply without value", {2, nan}, coefficient},
        {"divide without value", {3, nan}, coefficient},
        {"set without value", {4, nan}, amount},
        {"set to 0", {4, 0}, amount},
        {"set negative", {4, -1}, amount},
        {"divide by 0", {3, 0}, coefficient},
        {"set 5000", {4, 5000}, ""},
        {"multiply 1.1", {2, 1.1}, ""},
    };
    for (const auto& c : cases) {
        TVXConsistList list;
        CheckKorekce(Chain(true, {c.step}), list);
        // A valid step must leave the list empty, and the loop moves on here because there is no
        // item 0 to read.
        if (c.message.empty()) {
            EXPECT_EQ(list.Count(), 0) << c.name;
            continue;
        }
        ASSERT_EQ(list.Count(), 1) << c.name;
        EXPECT_TRUE(list.GetItem(0).kind == citError) << c.name;
        EXPECT_EQ(VXToUtf8(list.GetItem(0).text), c.message) << c.name;
        EXPECT_EQ(VXToUtf8(list.GetItem(0).item), "Hodnota") << c.name;
    }

    // A step as the sheet adds it: no name, "přičíst", value 0.
    TVXDataObject* chain = Chain(true, {});
    chain->GetList("Korekce")->Insert(new TVXDataClassObject(chain->GetListClass("Korekce")));
    TVXConsistList list;
    CheckKorekce(chain, list);
    // Both findings are reported, the name before the value, so the check does not stop at the
    // first. The value 0 is refused for adding too, with the same text as a missing amount.
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(VXToUtf8(list.GetItem(0).text), "Musí být zadán název úpravy ceny.");
    EXPECT_EQ(VXToUtf8(list.GetItem(1).text), amount);
}

} // namespace
