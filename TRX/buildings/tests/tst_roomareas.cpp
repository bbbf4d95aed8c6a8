/*
 * Checks how rooms and units of a building get their converted areas, captions and coefficients,
 * and how these add up over rooms and floors. One helper builds a unit row from an area text, a
 * coefficient and a kind, and puts it into a list or leaves it to the caller. The tests hand such
 * rows to free functions and look at both the returned value and the fields left in the row.
 * Record classes are registered once, before the first row is made.
 */
#include "BuildingRecords.h"
#include "ModelRegistration.h"
#include "RoomAreas.h"
#include "VXBasic.h"
#include "VXDataClassObject.h"
#include "VXExpression.h"
#include "VXList.h"
#include "VXString.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

class RoomAreas : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        VXLibraryInit();
        RegisterAppraisalModel();
        RegisterBuildingRecordClasses();
    }
    // Without a list the caller owns the new row. NaN in converted means that no converted area is
    // stored yet.
    static TVXDataClassObject* Unit(TVXList* list, const char* area, double k, uint8_t kind = 0,
                                    double converted = NaN_Double()) {
        auto* row = new TVXDataClassObject(DC_JEDNOTKA());
        row->SetExpression("Plocha", TVXExpression(area));
        row->SetDouble("Koeficient", k);
        row->SetByte("Typ_vymery", kind);
        row->SetDouble("Prepoctena_plocha", converted);
        if (list) list->Insert(row);
        return row;
    }
};

TEST_F(RoomAreas, ConvertedAreas) {
    struct Case {
        const char* area;
        double k;
        double room, unit; // NaN: no value
    } cases[] = {{"12 + 3", 0.5, 7.5, 7.5},
                 {"", 0.5, 0.0, NaN_Double()},
                 {"10/0", 1.0, 0.0, NaN_Double()},
                 {"20,5", 1.0, 20.5, 20.5}};
    // (12 + 3) x 0.5 gives 7.5 for both. Where the area is empty or divides by zero, a room gets
    // 0.0 but a unit NaN.
    for (const Case& c : cases) {
        std::unique_ptr<TVXDataClassObject> row(Unit(nullptr, c.area, c.k));
        EXPECT_DOUBLE_EQ(UpdateRoomConvertedArea(*row), c.room) << c.area;
        EXPECT_DOUBLE_EQ(row->GetDouble("Prepoctena_plocha"), c.room);
        // Works on the row in which the room update has just stored 0.0, so NaN afterwards shows
        // that the unit update overwrites the field.
        const double u = UpdateUnitConvertedArea(*row);
        if (std::isnan(c.unit))
            EXPECT_TRUE(std::isnan(u) && std::isnan(row->GetDouble("Prepoctena_plocha"))) << c.area;
        else
            EXPECT_DOUBLE_EQ(u, c.unit) << c.area;
    }
}

TEST_F(RoomAreas, KindChangeSetsCaptionAndDefaultCoefficient) {
    struct Case {
        uint8_t kind;
        double before, after;
        bool reset;
        const char* caption;
    } cases[] = {{2, 1.0, 0.3, true, "balkon"},           {3, 0.32, 0.32, false, "terasa"},
                 {4, 1.0, 0.6, true, "sklad (sklípek)"},  {5, 0.55, 0.55, false, "garážové stání"},
                 {1, 0.3, 1.0, true, "nebytový prostor"}, {6, 0.96, 0.96, false, "zahrada"},
                 {0, NaN_Double(), 1.0, true, "byt"},     {9, 1.0, 1.0, false, ""}};
    // Kind 2 turns 1.0 into 0.3, while kind 3 keeps an entered 0.32. Kind 9 gets an empty caption
    // and keeps its coefficient.
    for (const Case& c : cases) {
        std::unique_ptr<TVXDataClassObject> row(Unit(nullptr, "10", c.before, c.kind));
        EXPECT_EQ(UnitKindChanged(*row), c.reset) << int(c.kind);
        EXPECT_DOUBLE_EQ(row->GetDouble("Koeficient"), c.after) << int(c.kind);
        EXPECT_EQ(row->GetString("Typ_vymery_txt"), Utf8ToVX(c.caption));
    }
}

TEST_F(RoomAreas, CoefficientLimitsByKind) {
    struct Case {
        uint8_t kind;
        double value;
        const char* refusal; // null: accepted
    } cases[] = {{2, 0.8, "Hodnota koeficientu může bý maximálně 0.7"},
                 {3, 0.71, "Hodnota koeficientu může bý maximálně 0.7"},
                 {2, 0.7, nullptr},
                 {0, 0.8, nullptr},
                 {0, 1.0, nullptr},
                 {0, 1.1, "Hodnota koeficientu může bý maximálně 1.0"},
                 {4, 1.2, "Hodnota koeficientu může bý maximálně 1.0"}};
    // The limit itself is accepted: 0.7 passes for kind 2 and 1.0 for kind 0.
    for (const Case& c : cases) {
        TVXString message;
        EXPECT_EQ(CoefficientAllowed(c.kind, c.value, message), c.refusal == nullptr)
            << int(c.kind) << " " << c.value;
        EXPECT_EQ(message, c.refusal ? Utf8ToVX(c.refusal) : TVXString());
    }
}

TEST_F(RoomAreas, FloorTotalsSkipRowsWithoutValue) {
    TVXList rooms;
    Unit(&rooms, "20", 1.0, 0, 20.0);
    Unit(&rooms, "15", 0.3, 2, 4.4);
    Unit(&rooms, "", 1.0, 0);
    // The stored 4.4 is summed, not 15 x 0.3 = 4.5. The third row's NaN must not reach either sum.
    const TFloorAreaTotals t = SumRoomAreas(&rooms);
    EXPECT_DOUBLE_EQ(t.area, 35.0);
    EXPECT_DOUBLE_EQ(t.converted, 24.4);
    EXPECT_DOUBLE_EQ(SumRoomAreas(nullptr).area, 0.0);
}

TEST_F(RoomAreas, UsableAreasOfFloorsByProperty) {
    TVXList floors;
    auto* withUnits = new TVXDataClassObject(DC_PODLAZI());
    Unit(withUnits->GetList("Jednotky"), "60", 1.0, 0, 60.0);
    Unit(withUnits->GetList("Jednotky"), "16,6", 0.3, 2, 5.0);
    Unit(withUnits->GetList("Jednotky"), "", 1.0, 1);
    withUnits->SetDouble("UPlocha", 999.0); // its units count instead
    floors.Insert(withUnits);
    auto* plain = new TVXDataClassObject(DC_PODLAZI());
    plain->SetDouble("UPlocha", 40.0);
    floors.Insert(plain);
    auto* empty = new TVXDataClassObject(DC_PODLAZI());
    empty->SetDouble("UPlocha", NaN_Double());
    floors.Insert(empty);

    // The flag only decides where the floor without units goes: 60 + 40 and 5 for a home, 60 and 5
    // + 40 for a shop.
    const TUsableAreas home = SumUsableAreas(&floors, false);
    EXPECT_DOUBLE_EQ(home.residential, 100.0);
    EXPECT_DOUBLE_EQ(home.nonResidential, 5.0);
    const TUsableAreas shop = SumUsableAreas(&floors, true);
    EXPECT_DOUBLE_EQ(shop.residential, 60.0);
    EXPECT_DOUBLE_EQ(shop.nonResidential, 45.0);
}

} // namespace
