#pragma once
// The cost values of the units of an apartment building, without widgets: the building's
// reproduction cost spread over the flats, non-residential spaces and garages of the units
// overview by area, a unit row recomputed after the valuer corrected its price, wear or progress,
// and the other structures valued with the building.

#include "UnitsOverview.h"

#include <cstdint>

class TVXDataObject;

// What changed in a unit row; each step runs the ones after it.
enum class TUnitCostStep : uint8_t { UnitPrice, Wear, Progress };

// The row after the valuer's entry: "RC" from the unit price (area rounded to hundredths, price
// to whole crowns), "VHB" from the wear, "VHS" from the progress factor (100 without progress).
// A garage's area is its "Plocha", the others' their "Upravena plocha".
void RecomputeUnitRow(TVXDataObject& unit, TUnitKind kind, TUnitCostStep step, bool hasProgress);

// The inputs of "Přepočítat".
struct TUnitSpread {
    // "Typ_vypoctuBD" of the cost method: 0 spreads the reproduction cost, else the unit price
    // per m2 is given.
    uint32_t Mode = 0;
    // The building's reproduction cost; not given counts as 0.
    double ReproductionCost = 0;
    double UnitPriceM2 = 0;
    double Wear = 0;     // per cent, of the building
    double Progress = 0; // per cent, of the building
    bool HasProgress = false;
};
// Σ adjusted areas of flats and spaces + Σ RoundTo2(area × "Koef garaz") of garages.
double UnitsTotalArea(TVXDataObject& overview);
// The unit price per m2 that "Přepočítat" spreads.
double SpreadUnitPrice(TVXDataObject& overview, const TUnitSpread& in);
// Every unit with a given area gets the unit price, reproduction cost, wear, values and progress;
// the unit price answered.
double SpreadReproductionCost(TVXDataObject& overview, const TUnitSpread& in);

// An other structure after its quantity (3), unit price (5), progress (6) or wear (8) changed:
// "RC" (progress only while its column is shown) and "VH". False for another column.
bool RecomputeOtherStructure(TVXDataObject& row, int32_t col, bool progressShown);
