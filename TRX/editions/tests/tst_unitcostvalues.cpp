// The cost values of an apartment building's units: the reproduction cost spread over the units,
// a unit row after the valuer's entry, and the other structures valued with the building.

#include "CostValueRecords.h"
#include "UnitCostValues.h"
#include "UnitsOverviewRecords.h"
#include "VXBasic.h"
#include "VXDataClassObject.h"
#include "VXList.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The four values build on each other: the price per square metre, that price times the area, the
// result less wear, and the last one reduced to the progress reached.
struct Expected {
    double jrc, rc, vhb, vhs;
};

struct SpreadCase {
    const char* name;
    TUnitSpread in;
    std::vector<double> flats, garages;
    double garageCoefficient;
    double unitPrice, area;
    std::vector<Expected> units; // flats, then garages
};

// The overview is created in SetUp, after VXLibraryInit. As a member with an initialiser it would
// be constructed before SetUp runs.
class UnitCostValues : public ::testing::TestWithParam<SpreadCase> {
protected:
    void SetUp() override {
        VXLibraryInit();
        overview = std::make_unique<TVXDataClassObject>(DC_PREHLED_JEDNOTEK());
    }
    // A garage is measured by "Plocha", the other kinds by "Upravena plocha", so the area goes
    // into the item that counts for the kind. The row is handed to the list and not deleted here.
    TVXDataObject* Add(TUnitKind kind, double area) {
        const char* list = UnitListName(kind);
        auto* row = new TVXDataClassObject(overview->GetListClass(list));
        row->SetDouble(kind == TUnitKind::Garage ? "Plocha" : "Upravena plocha", area);
        overview->GetList(list)->Insert(row);
        return row;
    }
    std::unique_ptr<TVXDataClassObject> overview;
};

TEST_P(UnitCostValues, RecomputeSpreadsTheReproductionCostByArea) {
    const SpreadCase& c = GetParam();
    overview->SetDouble("Koef garaz", c.garageCoefficient);
    std::vector<TVXDataObject*> units;
    for (double a : c.flats)
        units.push_back(Add(TUnitKind::Flat, a));
    for (double a : c.garages)
        units.push_back(Add(TUnitKind::Garage, a));
    // A garage counts with its coefficient: a flat of 50 and a garage of 18 at 0.7 give 50 + 12.6
    // = 62.6. The tolerance is there because 0.7 has no exact binary form.
    EXPECT_NEAR(UnitsTotalArea(*overview), c.area, 1e-9);
    // For those 62.6 m2 the cost 1 314 600 gives 21 000 for a square metre. The garage's own price
    // is 0.7 of it, 14 700, and 18 × 14 700 = 264 600.
    EXPECT_DOUBLE_EQ(SpreadReproductionCost(*overview, c.in), c.unitPrice);
    ASSERT_EQ(units.size(), c.units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(units[i]->GetDouble("JRC"), c.units[i].jrc);
        EXPECT_DOUBLE_EQ(units[i]->GetDouble("RC"), c.units[i].rc);
        EXPECT_DOUBLE_EQ(units[i]->GetDouble("VHB"), c.units[i].vhb);
        EXPECT_DOUBLE_EQ(units[i]->GetDouble("VHS"), c.units[i].vhs);
        EXPECT_DOUBLE_EQ(units[i]->GetDouble("Opotrebeni"), c.in.Wear);
        // Without progress the row gets 100 and not the 0 that the input holds.
        EXPECT_DOUBLE_EQ(units[i]->GetDouble("Rozestavenost"), c.in.HasProgress ? c.in.Progress : 100.0);
    }
}

// The flag is separate from the figure, so a progress of 0 can be told from none given.
TUnitSpread Spread(uint32_t mode, double cost, double perM2, double wear, double progress = 0,
                   bool hasProgress = false) {
    TUnitSpread s;
    s.Mode = mode;
    s.ReproductionCost = cost;
    s.UnitPriceM2 = perM2;
    s.Wear = wear;
    s.Progress = progress;
    s.HasProgress = hasProgress;
    return s;
}

// The unit price is rounded to whole crowns: 1 000 000 / 120 becomes 8 333, so the flats add up to
// 999 960 and the remaining 40 are not spread. Mode 1 takes the given 9 000 and ignores the cost
// of 5 000 000. With no units the area is 0 and the price is 0, not the result of a division.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnitCostValues,
    ::testing::Values(
        SpreadCase{"TwoFlats",
                   Spread(0, 2400000, 0, 25),
                   {62.5, 57.5},
                   {},
                   0.7,
                   20000,
                   120,
                   {{20000, 1250000, 937500, 937500}, {20000, 1150000, 862500, 862500}}},
        SpreadCase{"RoundedUnitPrice",
                   Spread(0, 1000000, 0, 20),
                   {50, 70},
                   {},
                   0.7,
                   8333,
                   120,
                   {{8333, 416650, 333320, 333320}, {8333, 583310, 466648, 466648}}},
        SpreadCase{"WithProgress",
                   Spread(0, 1000000, 0, 20, 62.5, true),
                   {50, 70},
                   {},
                   0.7,
                   8333,
                   120,
                   {{8333, 416650, 333320, 208325}, {8333, 583310, 466648, 291655}}},
        // A reproduction cost not given counts as 0, as a building without units does.
        SpreadCase{"CostNotGiven", Spread(0, NaN_Double(), 0, 0), {50}, {}, 0.7, 0, 50, {{0, 0, 0, 0}}},
        SpreadCase{"NoUnits", Spread(0, 1000000, 0, 0), {}, {}, 0.7, 0, 0, {}},
        SpreadCase{"GarageByGivenPrice",
                   Spread(1, 5000000, 9000, 10),
                   {},
                   {20},
                   0.7,
                   9000,
                   14,
                   {{6300, 126000, 113400, 113400}}},
        SpreadCase{"GarageCountsItsCoefficient",
                   Spread(0, 1314600, 0, 0),
                   {50},
                   {18},
                   0.7,
                   21000,
                   62.6,
                   {{21000, 1050000, 1050000, 1050000}, {14700, 264600, 264600, 264600}}}),
    [](const ::testing::TestParamInfo<SpreadCase>& info) { return std::string(info.param.name); });

// TEST_F on a parameterised fixture runs once and has no parameter, so GetParam() must not be
// called here.
TEST_F(UnitCostValues, AnEnteredValueRecomputesTheRestOfTheRow) {
    TVXDataObject* flat = Add(TUnitKind::Flat, 57.456);
    flat->SetDouble("JRC", 1000.6);
    flat->SetDouble("Opotrebeni", 25.004);
    flat->SetDouble("Rozestavenost", 50);
    // Each step continues from the rounded value of the one before: 57.46 × 1 001 = 57 517.46
    // becomes 57 517, 75 % of that is 43 137.75 and becomes 43 138, and half of that is 21 569.
    RecomputeUnitRow(*flat, TUnitKind::Flat, TUnitCostStep::UnitPrice, true);
    // 57.46 m2 × 1 001 Kč, then 75 % of it, then half of that.
    EXPECT_DOUBLE_EQ(flat->GetDouble("RC"), 57517);
    EXPECT_DOUBLE_EQ(flat->GetDouble("VHB"), 43138);
    EXPECT_DOUBLE_EQ(flat->GetDouble("VHS"), 21569);
    // Without progress the current value is the future one.
    RecomputeUnitRow(*flat, TUnitKind::Flat, TUnitCostStep::Progress, false);
    EXPECT_DOUBLE_EQ(flat->GetDouble("VHS"), 43138);
    // A wear leaves the reproduction cost.
    flat->SetDouble("RC", 100000);
    flat->SetDouble("Opotrebeni", 10);
    // Starting at the wear, the entered 100 000 is kept, although unit price times area would give
    // 57 517 again.
    RecomputeUnitRow(*flat, TUnitKind::Flat, TUnitCostStep::Wear, true);
    EXPECT_DOUBLE_EQ(flat->GetDouble("RC"), 100000);
    EXPECT_DOUBLE_EQ(flat->GetDouble("VHB"), 90000);
    EXPECT_DOUBLE_EQ(flat->GetDouble("VHS"), 45000);

    TVXDataObject* garage = Add(TUnitKind::Garage, 18.004);
    // This area must be ignored for a garage: 18.00 × 7 000 = 126 000, whereas 99 would give 693
    // 000.
    garage->SetDouble("Upravena plocha", 99);
    garage->SetDouble("JRC", 7000);
    garage->SetDouble("Opotrebeni", 0);
    RecomputeUnitRow(*garage, TUnitKind::Garage, TUnitCostStep::UnitPrice, false);
    EXPECT_DOUBLE_EQ(garage->GetDouble("RC"), 126000);
}

TEST_F(UnitCostValues, OtherStructuresPriceQuantityProgressAndWear) {
    auto row = std::make_unique<TVXDataClassObject>(DC_VECNA_OSTATNI());
    row->SetDouble("Mnozstvi", 12);
    row->SetDouble("JC", 2345.678);
    row->SetDouble("Opotrebeni", 0.05);
    // 12 × 2 345.678 = 28 148.136 is rounded to hundredths. The wear of 0.05 takes nothing off,
    // though 0.05 % would be about 14.
    ASSERT_TRUE(RecomputeOtherStructure(*row, 5, false));
    EXPECT_DOUBLE_EQ(row->GetDouble("RC"), 28148.14);
    EXPECT_DOUBLE_EQ(row->GetDouble("VH"), 28148.14);
    row->SetDouble("Opotrebeni", 40);
    ASSERT_TRUE(RecomputeOtherStructure(*row, 8, false));
    // VH is not rounded here. The expected value repeats the multiplication in a fixed order, and
    // the next line checks it against the plain number.
    EXPECT_DOUBLE_EQ(row->GetDouble("VH"), 0.01 * 60 * 28148.14);
    EXPECT_NEAR(row->GetDouble("VH"), 16888.884, 1e-9);
    row->SetDouble("Opotrebeni", 100);
    ASSERT_TRUE(RecomputeOtherStructure(*row, 3, false));
    EXPECT_DOUBLE_EQ(row->GetDouble("VH"), 0);
    row->SetDouble("Opotrebeni", 0);
    row->SetDouble("Rozestavenost", 50);
    // Here the progress already reduces RC, to half of 28 148.14, while a unit's progress touches
    // only VHS.
    ASSERT_TRUE(RecomputeOtherStructure(*row, 6, true));
    EXPECT_DOUBLE_EQ(row->GetDouble("RC"), 14074.07);
    EXPECT_DOUBLE_EQ(row->GetDouble("VH"), 14074.07);
    EXPECT_FALSE(RecomputeOtherStructure(*row, 7, true));
    EXPECT_FALSE(RecomputeOtherStructure(*row, 4, true));
}

} // namespace
