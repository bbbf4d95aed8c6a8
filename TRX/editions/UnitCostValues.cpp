/*
 * Values the units of a building as a chain kept in the records: area and unit price give RC, RC
 * less wear gives VHB, and VHB times progress gives VHS. SpreadReproductionCost writes the whole
 * chain for the units of an overview from one price, while RecomputeUnitRow runs it again from the
 * value that changed. A link is rounded and stored before the next one reads it, so the order of
 * the steps matters. Other structures take a shorter path from quantity and price to RC and VH.
 */
#include "UnitCostValues.h"

#include "ConstructionShares.h"
#include "Rounding.h"
#include "VXBasic.h"
#include "VXDataObject.h"
#include "VXList.h"

#include <cmath>

namespace {

double UnitArea(TVXDataObject& unit, TUnitKind kind) {
    return unit.GetDouble(kind == TUnitKind::Garage ? "Plocha" : "Upravena plocha");
}

double ProgressFactor(TVXDataObject& unit, bool hasProgress) {
    return hasProgress ? RoundTo2(unit.GetDouble("Rozestavenost")) : 100.0;
}

// RC must already be stored in the unit, since VHB is computed from it and VHS from VHB.
void SetValues(TVXDataObject& unit, double wear, double progress) {
    unit.SetDouble("Opotrebeni", wear);
    unit.SetDouble("VHB", RoundToInt(0.01 * (100 - wear) * unit.GetDouble("RC")));
    unit.SetDouble("Rozestavenost", progress);
    unit.SetDouble("VHS", RoundToInt(0.01 * unit.GetDouble("VHB") * progress));
}

} // namespace

// With an area of 50.25 and a JRC of 20000.4, RC is 50.25 × 20000 = 1005000; a wear of 20 gives
// VHB 804000, and a progress of 50 gives VHS 402000. The Progress step starts from the stored VHB.
void RecomputeUnitRow(TVXDataObject& unit, TUnitKind kind, TUnitCostStep step, bool hasProgress) {
    if (step == TUnitCostStep::UnitPrice)
        unit.SetDouble("RC", RoundToInt(RoundTo2(UnitArea(unit, kind)) * RoundToInt(unit.GetDouble("JRC"))));
    if (step != TUnitCostStep::Progress)
        unit.SetDouble(
            "VHB", RoundToInt(0.01 * (100 - RoundTo2(unit.GetDouble("Opotrebeni"))) * unit.GetDouble("RC")));
    unit.SetDouble("VHS", RoundToInt(0.01 * unit.GetDouble("VHB") * ProgressFactor(unit, hasProgress)));
}

double UnitsTotalArea(TVXDataObject& overview) {
    double total = 0;
    for (TUnitKind kind : {TUnitKind::Flat, TUnitKind::NonResidential, TUnitKind::Garage}) {
        TVXList* units = overview.GetList(UnitListName(kind));
        const double k = overview.GetDouble("Koef garaz");
        for (uint16_t i = 0; i < ListCount(units); ++i) {
            TVXDataObject* u = ListRecord(units, i);
            if (!u) continue;
            const double a = UnitArea(*u, kind);
            if (is_NaN(a)) continue;
            const double term = kind == TUnitKind::Garage ? RoundTo2(a * k) : a;
            if (!is_NaN(term)) total += term;
        }
    }
    return total;
}

double SpreadUnitPrice(TVXDataObject& overview, const TUnitSpread& in) {
    if (in.Mode != 0) return in.UnitPriceM2;
    const double cost = is_NaN(in.ReproductionCost) ? 0.0 : in.ReproductionCost;
    const double area = UnitsTotalArea(overview);
    // A cost of 10000000 over 333.33 m2 gives 30000. Without any area the price is 0, which avoids
    // the division by zero.
    return area > 0 ? RoundToInt(cost / area) : 0.0;
}

double SpreadReproductionCost(TVXDataObject& overview, const TUnitSpread& in) {
    const double j = SpreadUnitPrice(overview, in);
    const double wear = RoundTo2(in.Wear);
    const double progress = in.HasProgress ? RoundTo2(in.Progress) : 100.0;
    const double k = overview.GetDouble("Koef garaz");
    for (TUnitKind kind : {TUnitKind::Flat, TUnitKind::NonResidential, TUnitKind::Garage}) {
        TVXList* units = overview.GetList(UnitListName(kind));
        for (uint16_t i = 0; i < ListCount(units); ++i) {
            TVXDataObject* u = ListRecord(units, i);
            // A missing record leaves by the same check as an area not given; a skipped unit keeps
            // its old values.
            const double a = u ? UnitArea(*u, kind) : NaN_Double();
            if (is_NaN(a)) continue;
            if (kind == TUnitKind::Garage) {
                // RC comes from the unrounded product, not from the rounded JRC: 10001 × 20 × 0.3
                // gives 60006, although JRC is 3000.
                u->SetDouble("RC", RoundToInt(j * a * k));
                u->SetDouble("JRC", RoundToInt(j * k));
            } else {
                u->SetDouble("JRC", j);
                u->SetDouble("RC", RoundToInt(j * a));
            }
            SetValues(*u, wear, progress);
        }
    }
    return j;
}

bool RecomputeOtherStructure(TVXDataObject& row, int32_t col, bool progressShown) {
    double rc = 0;
    if (col == 3 || col == 5 || col == 6) {
        rc = RoundTo2(row.GetDouble("Mnozstvi") * row.GetDouble("JC"));
        if (progressShown) rc = RoundTo2(0.01 * row.GetDouble("Rozestavenost") * rc);
        row.SetDouble("RC", rc);
    } else if (col == 8) {
        rc = row.GetDouble("RC");
    } else {
        return false;
    }
    // A quantity of 12.5 at 800 gives 10000, a progress of 40 lowers RC to 4000, and a wear of 25
    // gives VH 3000. Wear below 0.1 leaves RC whole, and wear above 99.9 leaves nothing.
    const double wear = row.GetDouble("Opotrebeni");
    double value = rc;
    if (wear > 99.9)
        value = 0;
    else if (wear >= 0.1)
        value = 0.01 * (100 - wear) * rc;
    row.SetDouble("VH", value);
    return true;
}
