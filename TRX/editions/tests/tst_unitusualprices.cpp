// The usual prices of an apartment building's units: prices without VAT by the unit's type, the
// commands that set the usual prices from a value, and the sums that bound the building's price.

#include "ModelRegistration.h"
#include "Review.h"
#include "ReviewData.h"
#include "ServerLibrary.h"
#include "TestUtils.h"
#include "UnitUsualPrices.h"
#include "VXBasic.h"
#include "VXDataClassObject.h"
#include "VXDataObject.h"
#include "VXList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// Each test starts with a new review whose "Typ nemovitosti" is 106 and "Typ stavby" is 0; the
// last test changes both to reach the other branches. The helpers fill the overview's lists
// directly, so nothing is computed until a test calls the function it checks.
class UnitUsualPrices : public ::testing::Test {
protected:
    // Runs once, before the first SetUp, because SetUp already needs the review's data class.
    static void SetUpTestSuite() {
        RegisterAppraisalModel();
        testutils::CallServerEntry(TRX_LEXIKON_SERVER, "DllRegisterServer");
    }
    // Also called by hand within a test to get an empty review for each case. The assignment
    // destroys the former review, so row pointers taken from it must not be used afterwards.
    void SetUp() override {
        review_ = std::make_unique<TVXReview>();
        review_->ReviewData.SetDataClass(DC_REVIEW_DATA());
        Data().SetWord("Typ nemovitosti", 106);
        Data().SetDword("Typ stavby", 0);
    }
    TVXDataObject& Data() { return review_->ReviewData; }
    TVXDataObject* Overview(bool future = false) {
        return Data().GetDataObject(future ? "Přehled jednotek BS"_vx.c_str()
                                           : "Přehled jednotek"_vx.c_str());
    }
    // The row is created from the list's own class, so it has the items the list expects. Nothing
    // here deletes it; callers use the pointer only while the review lives.
    TVXDataObject* Add(TVXDataObject* overview, const char* list) {
        auto* row = new TVXDataClassObject(overview->GetListClass(list));
        overview->GetList(list)->Insert(row);
        return row;
    }
    void AddType(TVXDataObject* overview, const char* list, uint16_t id, double vat) {
        TVXDataObject* type = Add(overview, list);
        type->SetWord("Id", id);
        type->SetDouble("DPH", vat);
    }
    // The unit finds its rate through "Typ prostoru", matched against a type's "Id". The number
    // need not exist among the types, and the tests use that.
    TVXDataObject* AddUnit(TVXDataObject* overview, TUnitKind kind, uint16_t type) {
        TVXDataObject* unit = Add(overview, UnitListName(kind));
        unit->SetWord("Typ prostoru", type);
        return unit;
    }
    std::unique_ptr<TVXReview> review_;
};

// The rate is taken off as price * 100 / (100 + rate): with 15 %, 1150000 * 100 / 115 = 1000000.
// The earlier type's 21 % would give about 950413, which shows that the later type decides.
TEST_F(UnitUsualPrices, RateIsTheLastMatchingTypesAndNeverDividesByZero) {
    TVXDataObject* o = Overview();
    ASSERT_NE(o, nullptr);
    AddType(o, "Typy bytu", 1, 21);
    AddType(o, "Typy bytu", 1, 15);
    AddType(o, "Typy bytu", 2, -100);
    AddType(o, "Typy bytu", 3, -250);
    // Type 4 is not in the table of cases; it serves the check of a rate not given, after the
    // loop.
    AddType(o, "Typy bytu", 4, NaN_Double());
    struct Case {
        uint16_t type;
        double ocb;
        double without;
    } cases[] = {
        {1, 1150000, 1000000}, // the later of two types with one "Id"
        {9, 1150000, 1150000}, // no such type
        {2, 1150000, 1150000}, // -100 would divide by zero
        {3, 1150000, 1150000}, // below -100 would turn the sign
    };
    // The units pile up in one list, so the row of the unit just added is Count() - 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        TVXDataObject* unit = AddUnit(o, TUnitKind::Flat, c.type);
        const int32_t row = static_cast<int32_t>(o->GetList("Byty")->Count() - 1);
        unit->SetDouble("OCB", c.ocb);
        // The result names the cells that were rewritten: a change in column 11 ("OCB") reports
        // column 12 ("OCBDPH") of the same row.
        EXPECT_EQ(ApplyUnitVat(o, TUnitKind::Flat, row, 11), (std::vector<TUnitCell>{{12, row}}));
        EXPECT_DOUBLE_EQ(unit->GetDouble("OCBDPH"), c.without);
    }
    // A rate not given leaves the price without VAT not given; other columns change nothing.
    TVXDataObject* unknown = AddUnit(o, TUnitKind::Flat, 4);
    const int32_t row = static_cast<int32_t>(o->GetList("Byty")->Count() - 1);
    unknown->SetDouble("OCS", 1210000);
    // The second pair works alike: column 9 is "OCS" and column 10 "OCSDPH".
    EXPECT_EQ(ApplyUnitVat(o, TUnitKind::Flat, row, 9), (std::vector<TUnitCell>{{10, row}}));
    EXPECT_TRUE(is_NaN(unknown->GetDouble("OCSDPH")));
    EXPECT_TRUE(ApplyUnitVat(o, TUnitKind::Flat, row, 8).empty());
    // A row past the last unit is ignored and reports no cells.
    EXPECT_TRUE(ApplyUnitVat(o, TUnitKind::Flat, row + 1, 9).empty());
}

TEST_F(UnitUsualPrices, CommandsRoundTheValueAndRewriteEveryUnit) {
    struct Case {
        const char* what;
        uint32_t state;
        double source, completion, ocb, ocs;
    } cases[] = {
        {"existing building", 0, 3104999.99, 62.5, 3100000, 3100000},
        {"half up", 0, 1235000, 100, 1240000, 1240000},
        {"new building by its completion", 1, 3104999.99, 62.5, 3100000, 1940000},
        {"completion of 40 %", 1, 1234567, 40, 1230000, 490000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without a new review the garages of the earlier cases would stay in the list and change
        // the number of cells returned.
        SetUp();
        TVXDataObject* o = Overview();
        AddType(o, "Typy garazi", 5, 15);
        TVXDataObject* first = AddUnit(o, TUnitKind::Garage, 5);
        TVXDataObject* second = AddUnit(o, TUnitKind::Garage, 7);
        for (TVXDataObject* u : {first, second}) {
            u->SetDouble("CV", c.source);
            u->SetDouble("Rozestavenost", c.completion);
        }
        const std::vector<TUnitCell> cells = SetUnitUsualPrices(o, TUnitKind::Garage, "CV", c.state);
        // The count covers both units together.
        EXPECT_EQ(cells.size(), c.state == 1 ? 8u : 4u);
        for (TVXDataObject* u : {first, second}) {
            EXPECT_EQ(u->GetDouble("OCB"), c.ocb);
            EXPECT_EQ(u->GetDouble("OCS"), c.ocs);
        }
        // Type 5 has a rate of 15 %, so 3100000 becomes about 2695652.17. The tolerance allows for
        // another order of multiplying and dividing.
        EXPECT_NEAR(first->GetDouble("OCBDPH"), c.ocb * 100 / 115, 1e-6);
        EXPECT_NEAR(first->GetDouble("OCSDPH"), c.ocs * 100 / 115, 1e-6);
        EXPECT_EQ(second->GetDouble("OCBDPH"), c.ocb) << "a type that matches none";
    }
}

// The steps build on one another: each call of UpdateUnitSums sees the prices and sums left by the
// one before.
TEST_F(UnitUsualPrices, SumsBoundTheBuildingsPriceOnlyOnceAUnitIsPriced) {
    TVXDataObject* o = Overview();
    AddUnit(o, TUnitKind::Flat, 0);
    AddUnit(o, TUnitKind::Garage, 0);
    Data().SetDouble("Obvykla cena SS", 4350000);
    // No unit priced (a new unit holds 0): the price stays and the sums are 0.
    TUnitSums sums = UpdateUnitSums(Data(), true);
    EXPECT_FALSE(sums.CurrentGiven);
    EXPECT_EQ(Data().GetDouble("Obvykla cena SS"), 4350000);
    EXPECT_EQ(Data().GetDouble("Summa OCS"), 0.0);

    // The flat and the garage add up to 2500000 + 1700000 = 4200000, which is below the building's
    // 4350000, so the limit has something to lower.
    static_cast<TVXDataObject*>(o->GetList("Byty")->GetItem(0))->SetDouble("OCS", 2500000);
    static_cast<TVXDataObject*>(o->GetList("Garaze")->GetItem(0))->SetDouble("OCS", 1700000);
    // The limit off (current state of a reconstruction): the sum is written, the price stays.
    sums = UpdateUnitSums(Data(), false);
    EXPECT_EQ(sums.Current, 4200000);
    EXPECT_EQ(Data().GetDouble("Obvykla cena SS"), 4350000);
    // The same sum with the limit on now pulls the price down from 4350000 to 4200000.
    sums = UpdateUnitSums(Data(), true);
    EXPECT_TRUE(sums.CurrentGiven);
    EXPECT_EQ(Data().GetDouble("Summa OCS"), 4200000);
    EXPECT_EQ(Data().GetDouble("Obvykla cena SS"), 4200000);

    // Under reconstruction the future sum is that of the future overview's "OCS".
    Data().SetDword("Typ stavby", 2);
    Data().SetDouble("Obvykla cena BS", 9000000);
    // Only the future overview gets this unit, so a sum of 3000000 proves that the current
    // overview's 4200000 was not used.
    AddUnit(Overview(true), TUnitKind::NonResidential, 0)->SetDouble("OCS", 3000000);
    sums = UpdateUnitSums(Data(), true);
    EXPECT_EQ(Data().GetDouble("Summa OCB"), 3000000);
    EXPECT_EQ(Data().GetDouble("Obvykla cena BS"), 3000000);

    // Other properties get no sums.
    Data().SetWord("Typ nemovitosti", 0);
    // The 1 is a marker: any recomputed sum would overwrite it.
    Data().SetDouble("Summa OCS", 1);
    UpdateUnitSums(Data(), true);
    EXPECT_EQ(Data().GetDouble("Summa OCS"), 1);
}

} // namespace
