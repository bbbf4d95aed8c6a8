/*
 * Computes the cost value of a building from the prices of its constructions, in two variants
 * registered by name. ComputeVecnaThu fills Quantities by one of three routes, spreads the base
 * amount over the construction rows, then derives progress, unit price, cost and value from the
 * new total. ComputeVecnaVarsan makes a similar pass but writes its figures into the appraisal's
 * record. Both also store figures back into the method's input and its rows, so a later run starts
 * from what an earlier one left there.
 */
#include "VecnaThu.h"

#include "PropertyTypes.h"
#include "CalcInfo.h"
#include "Catalogue.h"
#include "CatalogueVariants.h"
#include "Method.h"
#include "Review.h"
#include "Rounding.h"
#include "VXConsistList.h"
#include "VXDataClass.h"
#include "VXDataClassObject.h"
#include "VXDataObject.h"
#include "VXExpression.h"
#include "VXList.h"
#include "VXString.h"

#include <algorithm>
#include <cmath>

namespace {

// Built once and kept for the run, so the character pointers taken from it stay valid.
const TVXString& UnitsOverviewItem() {
    static const TVXString name = "Přehled jednotek"_vx;
    return name;
}

// The appraisal's own record; the null record (reads 0, keeps nothing) without an appraisal.
TVXDataObject& ReviewRecord(TVXMethod* method) {
    if (method->Review) return method->Review->ReviewData;
    return *TVXDataEmptyObject::Instance();
}

// A null list counts as empty, and items that are not data objects are passed over. The callback
// gets the row itself, so its changes stay in the list.
template <typename F> void ForEachRow(TVXList* list, F&& f) {
    if (!list) return;
    for (uint32_t i = 0; i < list->Count(); ++i)
        if (auto* row = dynamic_cast<TVXDataObject*>(list->GetItem(static_cast<uint16_t>(i)))) f(*row);
}

// A missing number is NaN, and adding a single NaN would turn the whole sum into NaN.
void AddGiven(double& sum, double value) {
    if (!is_NaN(value)) sum += value;
}

double Expression(TVXDataObject& row, const char* item) {
    return row.GetExpression(item).Evaluate();
}

// The number edited in the floors frame when given, else the line's expression.
double UsableArea(TVXDataObject& line) {
    const double edited = line.GetDouble("UPlocha");
    return is_NaN(edited) ? Expression(line, "Uzitna_plocha") : edited;
}

// Takes the floor lines of any type, unlike the built-up area in FromFloors, which uses type 0
// alone.
double UsableTotal(TVXDataObject& in) {
    double total = 0.0;
    ForEachRow(in.GetList("Podlazi"), [&](TVXDataObject& line) { AddGiven(total, UsableArea(line)); });
    return total;
}

double EnclosedVolume(TVXDataObject& in) {
    double total = 0.0;
    ForEachRow(in.GetList("OP"), [&](TVXDataObject& line) { AddGiven(total, Expression(line, "OP")); });
    return total;
}

// Carries the figures from the chosen route to the common part of ComputeVecnaThu. A route fills
// just what it knows; the rest stays 0 and the common part relies on that.
struct Quantities {
    double rc = 0.0;
    double vh = 0.0;
    // The amount spread over the constructions by their percentage shares.
    double base = 0.0;
    // The quantity behind the unit price: converted area or enclosed volume. It stays 0 for the
    // units overview, which turns off the recalculation of the unit price.
    double q = 0.0;
    double opSum = 0.0;
    double area = 0.0;
};

// The units already carry their cost and value, so these are summed and not recomputed. The value
// sum, not the cost sum, becomes the base for the constructions. Without an overview object the
// sums stay 0.
void FromUnitsOverview(TVXDataObject& in, Quantities& w) {
    if (TVXDataObject* overview = in.GetDataObject(UnitsOverviewItem().c_str()))
        for (const char* list : {"Byty", "Nebyty", "Garaze"})
            ForEachRow(overview->GetList(list), [&](TVXDataObject& row) {
                AddGiven(w.rc, row.GetDouble("RC"));
                AddGiven(w.vh, row.GetDouble("VHB"));
            });
    w.base = w.vh;
}

void FromUnitAreas(TVXDataObject& in, TVXDataObject& out, Quantities& w) {
    // "Typ_vymery" 0 and 1 count as PPB, 2 to 6 as the following items.
    static const char* const kinds[] = {"PPB", "PPL", "PPT", "PPS", "PPG", "PPZ"};
    double byKind[6] = {};
    double total = 0.0;
    double converted = 0.0;
    ForEachRow(in.GetList("Jednotky"), [&](TVXDataObject& row) {
        const double a = Expression(row, "Plocha");
        if (!is_NaN(a)) {
            total += a;
            const uint8_t kind = row.GetByte("Typ_vymery");
            // Types 0 and 1 go to index 0, 2 to index 1, and 6 to index 5. A type above 6 still
            // counts in the total but in none of the six items.
            if (kind <= 6) byKind[kind <= 1 ? 0 : kind - 1] += a;
        }
        AddGiven(converted, row.GetDouble("Prepoctena_plocha"));
    });
    out.SetDouble("BUZ_PP", total);
    for (int k = 0; k < 6; ++k)
        out.SetDouble(kinds[k], byKind[k]);
    out.SetDouble("PPC", converted);
    in.SetDouble("AdditionalBUZ.Prepoctena plocha", converted);
    w.q = converted;
    w.area += total;
    // Price and quantity use the converted area, while the reported area is the sum of the areas
    // as entered.
    w.base = in.GetDouble("Jedn_cena") * converted;
}

// Counts the floors, finds the built-up area as the largest floor of type 0, and bases the price
// on the enclosed volume. Types other than 0 and 2 enter neither floor count.
void FromFloors(TVXDataObject& in, TVXDataObject& out, Quantities& w) {
    uint16_t above = 0;
    uint16_t under = 0;
    double floorSum = 0.0;
    double builtUp = 0.0;
    uint8_t group = 255;
    bool roomsListed = false;
    ForEachRow(in.GetList("Podlazi"), [&](TVXDataObject& line) {
        const uint8_t type = line.GetByte("Typ");
        if (type == 0) {
            ++above;
            // The lines of a split floor share their group number and add up to one floor.
            const uint8_t idx = line.GetByte("Idx");
            // A new group number starts a new floor, so lines of one floor must not be separated
            // by type 0 lines of another. Lines of 80 and 40 in group 1 followed by 100 in group 2
            // give floors of 120 and 100, hence a built-up area of 120. Note that the count above
            // still rises once per line.
            if (idx != group) {
                floorSum = 0.0;
                group = idx;
            }
            AddGiven(floorSum, Expression(line, "Plocha"));
            builtUp = std::max(builtUp, floorSum);
        } else if (type == 2) {
            ++under;
        }
        TVXList* rooms = line.GetList("Jednotky");
        if (rooms && rooms->Count() > 0) roomsListed = true;
    });
    in.SetDouble("AdditionalBUZ.Zastavena plocha", builtUp);
    in.SetDouble("Plocha", UsableTotal(in));
    in.SetWord("AdditionalBUZ.PP", under);
    in.SetWord("AdditionalBUZ.NP", above);
    out.SetDouble("BUZ_ZP", builtUp);
    out.SetBool("Is vycet mistnosti", roomsListed);
    w.area += builtUp;
    w.opSum = EnclosedVolume(in);
    in.SetDouble("AdditionalBUZ.Obestaveny prostor", w.opSum);
    out.SetDouble("BUZ_OP", w.opSum);
    w.q = w.opSum;
    // The unit price is per unit of enclosed volume, so q and base must come from the same sum.
    w.base = in.GetDouble("Jedn_cena") * w.opSum;
    out.SetString("Typ domku", in.GetString("AdditionalBUZ.Typ domku"));
    out.SetDouble("PP obytna", in.GetDouble("AdditionalBUZ.PP obytna"));
    out.SetDouble("PP nebytova", in.GetDouble("AdditionalBUZ.PP nebytova"));
    out.SetDword("Garaz", in.GetDword("AdditionalBUZ.Garaz"));
}

TVXMVariant* Complete(const char* name, TVXMVariant::CheckProc check, TVXMVariant::FrameProc frame,
                      TVXMVariant::ComputeProc compute) {
    TVXMVariant* v = UnitVariant(TVariantFacts{name, 210});
    v->Check = check;
    v->CreateFrame = frame;
    v->Compute = compute;
    return v;
}

} // namespace

// One shared set of hooks. Until CreateBUZVecnaFrame is filled in, CreateVecnaThuFrame returns
// null.
TVecnaThuFrameHooks& VecnaThuFrameHooks() {
    static TVecnaThuFrameHooks hooks;
    return hooks;
}

bool CheckVecnaThu(TVXMethod* method, TVXConsistList& list) {
    if (!method) return false;
    TVXDataObject& in = method->Input;
    // NaN_Dword marks a type not yet chosen. With "Typ_oceneni" 2 the type is not required. The
    // finding travels in the list; the return value is false either way.
    if (in.GetDword("Typ_oceneni") != 2 && in.GetDword("Typ") == NaN_Dword)
        list.AddError("Musí být zadán typ stavby pro stanovení objemových podílů věcné hodnoty."_vx,
                      "Typ"_vx);
    return false;
}

bool CheckVecnaVarsan(TVXMethod*, TVXConsistList&) {
    return false;
}

TVXFrame* CreateVecnaThuFrame(TVXMethod* method, TVXForm* objectWindow) {
    if (!method) return nullptr;
    const uint8_t bankEdition = method->Variant ? method->Variant->VariantNumber : 0;
    TVXDataObject& in = method->Input;
    const char* overview = UnitsOverviewItem().c_str();
    // An empty reference to the units overview is linked to the appraisal's object before the
    // window is created; one already set is left alone. FromUnitsOverview later reads the units
    // through this same reference.
    if (method->Review && in.TestData(overview) == dtDataObjectRef && !in.GetDataObject(overview)) {
        const TVXString source = in.GetBool("IsFuture") ? "Přehled jednotek BS"_vx : UnitsOverviewItem();
        in.SetDataObject(overview, method->Review->ReviewData.GetDataObject(source.c_str()));
    }
    const auto create = VecnaThuFrameHooks().CreateBUZVecnaFrame;
    return create ? create(objectWindow, bankEdition) : nullptr;
}

TVXFrame* CreateVecnaVarsanFrame(TVXMethod*, TVXForm*) {
    return nullptr;
}

double ComputeVecnaThu(TVXMethod* method, CalcInfo* info, TVXDataClassObject* results) {
    if (!method) return NaN_Double();
    TVXDataObject& in = method->Input;
    // Without a results object the writes go to the empty object, so the code below needs no null
    // tests.
    TVXDataObject& out = results ? static_cast<TVXDataObject&>(*results) : *TVXDataEmptyObject::Instance();
    TVXDataObject& review = ReviewRecord(method);

    const uint16_t propertyType = review.GetWord("Typ nemovitosti");
    const uint32_t group = GetPropertyTypeGroup(propertyType);
    const uint32_t state = review.GetDword("Typ stavby");

    Quantities w;
    // Tested before the property group, so the overview route wins even if the type also belongs
    // to the units group.
    const bool overview = (propertyType == 6 || propertyType == 106) && in.GetDword("Typ_vypoctuBD") != 0;
    if (overview)
        FromUnitsOverview(in, w);
    else if (group == kPropertyGroupUnits)
        FromUnitAreas(in, out, w);
    else
        FromFloors(in, out, w);

    // The replacement cost spread over the constructions by share and standard.
    TVXList* constructions = in.GetList("Vybaveni");
    double total = 0.0;
    // The flags are tested in order and the first one set wins. S1 and S3 keep the entered price,
    // S2 takes a percentage of the computed one, S4 gives zero, and a row without a flag gets the
    // computed price. With a base of 2000000 and a "ZP" of 8 the computed price is 160000; S2 with
    // "Podil" 50 makes it 80000.
    ForEachRow(constructions, [&](TVXDataObject& row) {
        const double computed = RoundTo2(0.01 * w.base * row.GetDouble("ZP"));
        row.SetDouble("Computed_cena", computed);
        double price = computed;
        if (row.GetBool("S1"))
            price = row.GetDouble("Cena");
        else if (row.GetBool("S2"))
            price = 0.01 * computed * row.GetByte("Podil");
        else if (row.GetBool("S3"))
            price = row.GetDouble("Cena");
        else if (row.GetBool("S4"))
            price = 0.0;
        // Must be stored before the next pass, which reads "Cena" to work out the shares. For S4
        // this overwrites an entered price with 0.
        row.SetDouble("Cena", price);
        AddGiven(total, price);
    });
    double progress = 0.0;
    bool unfinished = false;
    // A second pass is needed because a share depends on the finished total. A price of 80000 in a
    // total of 1600000 is a share of 5 %, and if that construction is 40 % done it adds 2 points
    // to the progress. A zero total gives zero shares and avoids the division.
    ForEachRow(constructions, [&](TVXDataObject& row) {
        const double share = total > 0.0 ? RoundTo2(row.GetDouble("Cena") / total * 100.0) : 0.0;
        row.SetDouble("UP", share);
        const double rowProgress = row.GetDouble("Rozestavenost");
        // The tolerance absorbs rounding in the entered percentage. A NaN fails the comparison, so
        // a row without progress does not mark the building unfinished, though it adds nothing to
        // the sum.
        if (std::fabs(rowProgress - 100.0) > 0.001) unfinished = true;
        AddGiven(progress, RoundToDecimals(0.01 * rowProgress * share, 4));
    });
    // Rounded shares need not add up to exactly 100, so a building with no unfinished row is set
    // to 100 outright. The same applies to state 0, to a full future valuation and to a zero
    // total, which would otherwise yield no progress.
    if (!unfinished || state == 0 || in.GetBool("Is FullFuture") || total == 0.0) progress = 100.0;
    in.SetDouble("Rozestavenost", progress);
    out.SetDouble("BUZ_Rozestavenost", progress);
    review.SetDouble("Rozestavenost", progress);

    double unitPrice = in.GetDouble("Jedn_cena");
    // The unit price is rounded first and the total rebuilt from it, so that price times quantity
    // matches the total shown. A total of 1234567 over 500 units gives 2469 and a new total of
    // 1234500. With a quantity of 1 or less the entered unit price and the total stay as they are.
    if (w.q > 1.0) {
        unitPrice = RoundToInt(total / w.q);
        total = RoundToInt(unitPrice * w.q);
    }
    // The overview route keeps the cost summed from the units; the total of the constructions
    // serves just for shares and progress there.
    if (!overview) w.rc = total;

    const double currentCost = RoundToInt(0.01 * w.rc * progress);
    out.SetDouble("BUZ_RCS", currentCost);
    // In state 2 the future cost equals the current one; in other states it is the full cost
    // regardless of progress. The value items below follow the same rule.
    out.SetDouble("BUZ_RCB", state == 2 ? currentCost : w.rc);
    out.SetDouble("BUZ_JCena", unitPrice);
    out.SetDouble("BUZ_JCS", 0.01 * unitPrice * progress);

    const double wear = in.GetDouble("Opotrebeni.Opotrebeni");
    // Wear lowers the rebuilt total, not the earlier sum of the rows. The value taken from the
    // units overview is not reduced by the wear entered here.
    if (!overview) w.vh = RoundToCents(0.01 * (100.0 - wear) * total);
    out.SetDouble("BUZ_Opotrebeni", wear);
    out.SetWord("BUZ_Stari", in.GetWord("Opotrebeni.Stari"));
    out.SetWord("BUZ_Dalsi zivotnost", in.GetWord("Opotrebeni.Dalsi zivotnost"));

    const double currentValue = RoundToCents(0.01 * w.vh * progress);
    out.SetDouble("BUZ_VHS", currentValue);
    out.SetDouble("BUZ_VHB", state == 2 ? currentValue : w.vh);

    const double price = RoundToUnits(currentValue);
    if (info) {
        info->Flags = CI_QUANTITY | CI_WEAR | CI_FINAL_PRICE | CI_UNIT_PRICE | CI_BUILT_UP_AREA;
        // The degree of completion is reported for state 1 alone; the progress has already lowered
        // the price in every state where it is below 100.
        if (state == 1) {
            info->Flags |= CI_COMPLETION;
            info->Completion = progress;
        }
        info->FinalPrice = price;
        info->PriceNoWear = price;
        info->EnclosedVolume = w.opSum;
        // Built-up area on the floors route, total unit area on the unit areas route, and 0 for
        // the units overview.
        info->BuiltUpArea = w.area;
        info->UnitPrice = unitPrice;
        info->WearPercent = wear;
    }
    return price;
}

// Prices the constructions, adds the other buildings and land, and stores the totals in the
// appraisal's record. Without an appraisal the input and its rows are still updated, but no totals
// are written.
double ComputeVecnaVarsan(TVXMethod* method, CalcInfo*, TVXDataClassObject*) {
    if (!method) return NaN_Double();
    TVXDataObject& in = method->Input;
    in.SetDouble("Plocha", UsableTotal(in));
    const double base = in.GetDouble("Jedn_cena") * EnclosedVolume(in);

    // Standard constructions are priced from their share, substandard and above-standard ones at
    // the price typed in, missing ones at nothing.
    double total = 0.0;
    double progress = 0.0;
    ForEachRow(in.GetList("Vybaveni"), [&](TVXDataObject& row) {
        // A row with none of the flags S1 to S3 costs nothing here, whereas ComputeVecnaThu gives
        // such a row its computed price.
        double price = 0.0;
        if (row.GetBool("S1"))
            price = row.GetDouble("Cena");
        else if (row.GetBool("S2"))
            price = RoundTo2(0.01 * base * row.GetDouble("ZP"));
        else if (row.GetBool("S3"))
            price = row.GetDouble("Cena");
        row.SetDouble("Cena", price);
        AddGiven(total, price);
        // Progress is weighted by the entered share "ZP", not by the share of the actual total as
        // in ComputeVecnaThu, so one pass is enough.
        AddGiven(progress, RoundToDecimals(0.01 * row.GetDouble("Rozestavenost") * row.GetDouble("ZP"), 4));
    });
    in.SetDouble("Rozestavenost", progress);

    // Wear applies to the constructions alone; the other buildings bring their own cost and value.
    // A total of 1000000 with 20 % wear gives 800000.
    const double value = 0.01 * (100.0 - in.GetDouble("Opotrebeni.Opotrebeni")) * total;
    double otherCost = 0.0;
    double otherValue = 0.0;
    ForEachRow(in.GetList("Ostatni stavby"), [&](TVXDataObject& row) {
        AddGiven(otherCost, row.GetDouble("RC"));
        AddGiven(otherValue, row.GetDouble("VH"));
    });

    if (!method->Review) return base;
    TVXDataObject& review = method->Review->ReviewData;
    const auto land = [&](const char* item) {
        const double v = review.GetDouble(item);
        // Land without a price counts as 0, since NaN would spoil the grand total.
        return is_NaN(v) ? 0.0 : v;
    };
    const auto set = [&](const char* item, double v) { review.SetDouble(item, v); };
    // A full future valuation writes the "BS" items and leaves the "SS" ones untouched, then
    // returns before the state is looked at.
    if (in.GetBool("Is FullFuture")) {
        set("Vecna stav BS", value);
        set("Reprodukcni stavby BS", total);
        set("Vecna prisl BS", otherValue);
        set("Reprodukcni ostatni BS", otherCost);
        set("Reprodukcni BS", total + otherCost);
        set("Vecna celkem BS", value + otherValue + land("Vecna poz BS"));
        return base;
    }
    // The state chooses which items are written: 0 fills "SS" and clears "BS", 1 fills both, and 2
    // fills "SS" and leaves "BS" as it was. Any other state writes none of them.
    const uint32_t state = review.GetDword("Typ stavby");
    if (state == 0) {
        set("Vecna stav SS", value);
        set("Reprodukcni stavby SS", total);
        set("Vecna prisl SS", otherValue);
        set("Reprodukcni ostatni SS", otherCost);
        set("Reprodukcni SS", total + otherCost);
        set("Vecna celkem SS", value + otherValue + land("Vecna poz SS"));
        // Cleared to NaN so that figures from an earlier run in another state do not remain.
        for (const char* item : {"Reprodukcni stavby BS", "Reprodukcni ostatni BS", "Reprodukcni BS",
                                 "Vecna stav BS", "Vecna prisl BS", "Vecna celkem BS"})
            set(item, NaN_Double());
    } else if (state == 1) {
        // The "SS" figures are reduced by progress and the "BS" ones are not: a value of 800000 at
        // 40 % gives 320000 now and 800000 in the future. Other buildings enter both sides in
        // full.
        const double currentValue = RoundToTens(0.01 * value * progress);
        const double currentCost = RoundToTens(0.01 * total * progress);
        set("Vecna stav SS", currentValue);
        set("Reprodukcni stavby SS", currentCost);
        set("Vecna stav BS", value);
        set("Reprodukcni stavby BS", total);
        set("Vecna prisl SS", otherValue);
        set("Vecna prisl BS", otherValue);
        set("Reprodukcni ostatni SS", otherCost);
        set("Reprodukcni ostatni BS", otherCost);
        set("Reprodukcni SS", currentCost + otherCost);
        set("Reprodukcni BS", total + otherCost);
        set("Vecna celkem SS", currentValue + otherValue + land("Vecna poz SS"));
        set("Vecna celkem BS", value + otherValue + land("Vecna poz SS"));
    } else if (state == 2) {
        set("Vecna stav SS", RoundToTens(0.01 * value * progress));
        set("Reprodukcni stavby SS", RoundToTens(0.01 * total * progress));
        set("Vecna prisl SS", otherValue);
        set("Reprodukcni ostatni SS", otherCost);
        set("Reprodukcni SS", 0.01 * total * progress + otherCost);
        set("Vecna celkem SS", 0.01 * value * progress + otherValue + land("Vecna poz SS"));
    }
    // The result is unit price times enclosed volume, before flags, wear and progress; the
    // finished values are found in the appraisal's record.
    return base;
}

void RegisterVecnaThuVariants() {
    Complete("Vecna THU", &CheckVecnaThu, &CreateVecnaThuFrame, &ComputeVecnaThu);
    Complete("Vecna VARSAN", &CheckVecnaVarsan, &CreateVecnaVarsanFrame, &ComputeVecnaVarsan);
}
