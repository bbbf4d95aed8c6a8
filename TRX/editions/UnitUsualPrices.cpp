/*
 * Derives the usual prices of units and carries their sums to the building. A price is written to
 * the unit first, and its counterpart without VAT follows from the rate of the unit's type, looked
 * up in the type list of the same kind. The commands return the cells they affect instead of
 * painting them. UpdateUnitSums reads the stored unit prices, so it has to run after they change;
 * it writes the totals and can lower the building's own prices to them.
 */
#include "UnitUsualPrices.h"

#include "Rounding.h"
#include "VXBasic.h"
#include "VXDataObject.h"
#include "VXList.h"
#include "VXString.h"

namespace {

constexpr int32_t kOcsColumn = 9;
constexpr int32_t kOcsVatColumn = 10;
constexpr int32_t kOcbColumn = 11;
constexpr int32_t kOcbVatColumn = 12;

TVXDataObject* Entry(TVXList* list, uint32_t i) {
    // The bound is checked on the full 32-bit index before it is narrowed to the 16 bits the list
    // takes.
    return list && i < list->Count() ? dynamic_cast<TVXDataObject*>(list->GetItem(static_cast<uint16_t>(i)))
                                     : nullptr;
}

bool Given(double v) {
    return !is_NaN(v);
}

double RateOf(TVXDataObject* overview, TUnitKind kind, TVXDataObject& unit) {
    return UnitVatRate(overview->GetList(UnitTypeListName(kind)), unit.GetWord("Typ prostoru"));
}

// 2346000 becomes 234.6, then 235, then 2350000; a price of 4000 becomes 0.
double ToTensOfThousands(double x) {
    return RoundToInt(x * 0.0001) * 10000.0;
}

// Adds the given values of the item over the three lists of the overview.
void Sum(TVXDataObject* overview, const char* item, double& sum, bool& given) {
    if (!overview) return;
    for (TUnitKind kind : {TUnitKind::Flat, TUnitKind::NonResidential, TUnitKind::Garage}) {
        TVXList* list = overview->GetList(UnitListName(kind));
        for (uint32_t i = 0; list && i < list->Count(); ++i)
            if (TVXDataObject* unit = Entry(list, i)) {
                const double v = unit->GetDouble(item);
                if (!Given(v)) continue;
                sum += v;
                // A new unit holds 0: only a price above it says something about the building.
                if (v > 0.0) given = true;
            }
    }
}

// The bound works downwards only: with a sum of 8000000 a price of 8500000 becomes 8000000, while
// 7500000 stays, as does a price not given.
void Lower(TVXDataObject& appraisal, const char* item, double bound) {
    const double price = appraisal.GetDouble(item);
    if (Given(price) && price > bound) appraisal.SetDouble(item, bound);
}

} // namespace

double UnitVatRate(TVXList* types, uint16_t typeId) {
    double rate = 0.0;
    for (uint32_t i = 0; types && i < types->Count(); ++i)
        if (TVXDataObject* type = Entry(types, i); type && type->GetWord("Id") == typeId)
            rate = type->GetDouble("DPH");
    return Given(rate) && rate <= -100.0 ? 0.0 : rate;
}

// A price of 1210000 at a rate of 21 gives 1000000.
double PriceWithoutVat(double price, double rate) {
    if (Given(rate) && rate <= -100.0) rate = 0.0;
    return price * 100.0 / (100.0 + rate);
}

std::vector<TUnitCell> ApplyUnitVat(TVXDataObject* overview, TUnitKind kind, int32_t row, int32_t column) {
    if (!overview || row < 0 || (column != kOcsColumn && column != kOcbColumn)) return {};
    TVXDataObject* unit = Entry(overview->GetList(UnitListName(kind)), static_cast<uint32_t>(row));
    if (!unit) return {};
    // The column picks the pair: OCS is the source for OCSDPH, OCB for OCBDPH. The typed price
    // itself is not changed.
    const bool current = column == kOcsColumn;
    const double rate = RateOf(overview, kind, *unit);
    unit->SetDouble(current ? "OCSDPH" : "OCBDPH",
                    PriceWithoutVat(unit->GetDouble(current ? "OCS" : "OCB"), rate));
    return {{current ? kOcsVatColumn : kOcbVatColumn, row}};
}

std::vector<TUnitCell> SetUnitUsualPrices(TVXDataObject* overview, TUnitKind kind, const char* source,
                                          uint32_t buildingState) {
    std::vector<TUnitCell> cells;
    if (!overview) return cells;
    TVXList* list = overview->GetList(UnitListName(kind));
    for (uint32_t i = 0; list && i < list->Count(); ++i) {
        TVXDataObject* unit = Entry(list, i);
        if (!unit) continue;
        const int32_t row = static_cast<int32_t>(i);
        const double rate = RateOf(overview, kind, *unit);
        const double future = ToTensOfThousands(unit->GetDouble(source));
        unit->SetDouble("OCB", future);
        unit->SetDouble("OCBDPH", PriceWithoutVat(future, rate));
        double completion = 100.0;
        // OCB is written in every state, but its cells are reported, and the completion applied,
        // in state 1 alone; otherwise the completion stays 100 and OCS equals OCB.
        if (buildingState == 1) {
            cells.push_back({kOcbColumn, row});
            cells.push_back({kOcbVatColumn, row});
            completion = unit->GetDouble("Rozestavenost");
        }
        // The rounding is applied a second time after the completion: an OCB of 2350000 at 65 per
        // cent is 1527500, which gives an OCS of 1530000.
        const double current = ToTensOfThousands(future * completion * 0.01);
        unit->SetDouble("OCS", current);
        unit->SetDouble("OCSDPH", PriceWithoutVat(current, rate));
        cells.push_back({kOcsColumn, row});
        cells.push_back({kOcsVatColumn, row});
    }
    return cells;
}

TUnitSums UpdateUnitSums(TVXDataObject& appraisal, bool limit) {
    TUnitSums sums;
    // Another property leaves here with zero sums, before its record is written to.
    if (!IsApartmentBuilding(appraisal.GetWord("Typ nemovitosti"))) return sums;
    TVXDataObject* current = appraisal.GetDataObject("Přehled jednotek"_vx.c_str());
    Sum(current, "OCS", sums.Current, sums.CurrentGiven);
    if (appraisal.GetDword("Typ stavby") == 2)
        Sum(appraisal.GetDataObject("Přehled jednotek BS"_vx.c_str()), "OCS", sums.Future, sums.FutureGiven);
    else
        Sum(current, "OCB", sums.Future, sums.FutureGiven);
    // The totals are stored even when they are 0; the flags guard only the lowering below.
    appraisal.SetDouble("Summa OCS", sums.Current);
    appraisal.SetDouble("Summa OCB", sums.Future);
    // With no unit priced yet the sum says nothing about the building's price.
    if (limit) {
        if (sums.CurrentGiven) Lower(appraisal, "Obvykla cena SS", sums.Current);
        if (sums.FutureGiven) Lower(appraisal, "Obvykla cena BS", sums.Future);
    }
    return sums;
}
