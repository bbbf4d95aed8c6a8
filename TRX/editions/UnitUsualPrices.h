#pragma once
// The usual prices of an apartment building's units in the recapitulation: the prices without VAT
// by the unit's type, the commands that set the usual prices from the cost, comparison or income
// value, and the sums of the units' usual prices with the bound they set on the building's price.
// Widget-free: the operations work on the appraisal's record and answer the cells to repaint.

#include "UnitsOverview.h"

#include <cstdint>
#include <vector>

class TVXDataObject;
class TVXList;
class TVXString;

// Apartment buildings ("Bytové domy").
constexpr bool IsApartmentBuilding(uint16_t propertyType) {
    return propertyType == 6 || propertyType == 106;
}

// The "DPH" of the last type whose "Id" is the unit's type; 0 when none matches. A rate of -100 or
// below would divide by zero or turn the sign: it counts as 0 too. A rate not given stays not given.
double UnitVatRate(TVXList* types, uint16_t typeId);
// price × 100 / (100 + rate), not rounded; not given when either is not given.
double PriceWithoutVat(double price, double rate);

struct TUnitCell {
    int32_t Column;
    int32_t Row;
    bool operator==(const TUnitCell& o) const { return Column == o.Column && Row == o.Row; }
};

// A unit's usual price typed into column 9 ("OCS") or 11 ("OCB") of its sheet: its price without
// VAT follows. Answers the cell repainted; nothing for any other column or a row not in the list.
std::vector<TUnitCell> ApplyUnitVat(TVXDataObject* overview, TUnitKind kind, int32_t row, int32_t column);

// A usual-price command: every unit of the list gets "OCB" from the source item ("VHS", "UC",
// "CV") rounded to tens of thousands, and "OCS" from it by the completion while the building is new
// (state 1), both with their prices without VAT. Answers the cells repainted in list order.
std::vector<TUnitCell> SetUnitUsualPrices(TVXDataObject* overview, TUnitKind kind, const char* source,
                                          uint32_t buildingState);

// What the sums of the units' usual prices give the recapitulation's price fields.
struct TUnitSums {
    double Current = 0.0; // "Summa OCS"
    double Future = 0.0;  // "Summa OCB"
    // Whether any unit has a price above 0 (a new unit holds 0); a sum of no prices bounds nothing.
    bool CurrentGiven = false;
    bool FutureGiven = false;
};

// Sums the units' "OCS" and "OCB" of "Přehled jednotek" (under reconstruction the future sum is
// the "OCS" of "Přehled jednotek BS") into "Summa OCS" and "Summa OCB". While limit holds, a usual
// price above the sum of given unit prices is lowered to it. Nothing for other properties.
TUnitSums UpdateUnitSums(TVXDataObject& appraisal, bool limit);
