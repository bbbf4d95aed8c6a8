/*
 * Keeps the converted areas of room and unit rows and adds them up. The Update functions evaluate
 * "Plocha", multiply it by "Koeficient" and store the product in the row; the sums read that
 * stored product and do not recompute it, so rows must be updated before they are summed. A
 * missing value is carried as NaN and tested for before adding, as a single one would spoil a
 * whole total.
 */
#include "RoomAreas.h"

#include "ConstructionShares.h"
#include "VXBasic.h"
#include "VXDataObject.h"
#include "VXExpression.h"
#include "VXList.h"
#include "VXString.h"

#include <cmath>

namespace {

// "Plocha" is held as an expression and evaluated anew at each call; the callers test the outcome
// for NaN.
double AreaValue(TVXDataObject& row) {
    return TVXExpression(row.GetExpression("Plocha")).Evaluate();
}

} // namespace

const char* UnitKindCaption(uint8_t kind) {
    static const char* const captions[] = {
        "byt", "nebytový prostor", "balkon", "terasa", "sklad (sklípek)", "garážové stání", "zahrada"};
    return kind < 7 ? captions[kind] : nullptr;
}

double UpdateRoomConvertedArea(TVXDataObject& row) {
    double area = AreaValue(row);
    // The replacement covers the area alone: a coefficient without value still makes the product
    // NaN.
    if (std::isnan(area)) area = 0.0;
    const double converted = row.GetDouble("Koeficient") * area;
    row.SetDouble("Prepoctena_plocha", converted);
    return converted;
}

double UpdateUnitConvertedArea(TVXDataObject& row) {
    // NaN passes through the multiplication, so a unit without an area is later skipped by
    // SumUsableAreas instead of counting as 0.
    const double converted = row.GetDouble("Koeficient") * AreaValue(row);
    row.SetDouble("Prepoctena_plocha", converted);
    return converted;
}

double UnitDefaultCoefficient(uint8_t kind) {
    if (kind == 2 || kind == 3) return 0.3;
    if (kind == 4 || kind == 5) return 0.6;
    return 1.0;
}

// Switching a row with coefficient 1.0 to kind 2 resets it to 0.3, while 0.33 would stay, being
// within 0.05. The converted area is not touched here, so it must be updated afterwards.
bool UnitKindChanged(TVXDataObject& row) {
    const uint8_t kind = row.GetByte("Typ_vymery");
    const char* caption = UnitKindCaption(kind);
    row.SetString("Typ_vymery_txt", caption ? Utf8ToVX(caption) : TVXString());
    const double d = UnitDefaultCoefficient(kind);
    const double k = row.GetDouble("Koeficient");
    // A coefficient without value is not near the default either.
    if (!(std::fabs(k - d) <= 0.05)) {
        row.SetDouble("Koeficient", d);
        return true;
    }
    return false;
}

// Upper limits only, and the limit itself is allowed: for a balcony 0.7 passes and 0.8 is refused.
// The message is left as it was when the value is accepted.
bool CoefficientAllowed(uint8_t kind, double value, TVXString& message) {
    if ((kind == 2 || kind == 3) && value > 0.7) {
        message = "Hodnota koeficientu může bý maximálně 0.7"_vx;
        return false;
    }
    if (kind != 2 && kind != 3 && value > 1.0) {
        message = "Hodnota koeficientu může bý maximálně 1.0"_vx;
        return false;
    }
    return true;
}

TFloorAreaTotals SumRoomAreas(TVXList* rooms) {
    TFloorAreaTotals t;
    const uint16_t n = ListCount(rooms);
    for (uint16_t i = 0; i < n; ++i) {
        TVXDataObject* row = ListRecord(rooms, i);
        if (!row) continue;
        // The two sums are independent: a row with an area but no converted area adds to the first
        // one alone.
        const double a = AreaValue(*row);
        if (!std::isnan(a)) t.area += a;
        const double c = row->GetDouble("Prepoctena_plocha");
        if (!std::isnan(c)) t.converted += c;
    }
    return t;
}

TUsableAreas SumUsableAreas(TVXList* floors, bool commercial) {
    TUsableAreas s;
    const uint16_t n = ListCount(floors);
    for (uint16_t i = 0; i < n; ++i) {
        TVXDataObject* floor = ListRecord(floors, i);
        if (!floor) continue;
        TVXList* units = floor->GetList("Jednotky");
        const uint16_t m = ListCount(units);
        // The floor's own area stands in only when it has no unit rows; units that lack converted
        // areas do not bring it back. With units, the commercial flag plays no part: a flat of 60
        // and a balcony of 1.5 give 60 residential and 1.5 non-residential.
        if (m == 0) {
            const double u = floor->GetDouble("UPlocha");
            if (std::isnan(u)) continue;
            (commercial ? s.nonResidential : s.residential) += u;
            continue;
        }
        for (uint16_t j = 0; j < m; ++j) {
            TVXDataObject* unit = ListRecord(units, j);
            if (!unit) continue;
            const double c = unit->GetDouble("Prepoctena_plocha");
            if (std::isnan(c)) continue;
            (unit->GetByte("Typ_vymery") == 0 ? s.residential : s.nonResidential) += c;
        }
    }
    return s;
}
