/*
 * Values a property by market comparison: each usable comparable's price, less its land, is
 * divided by its size and corrected, and the rounded average times the property's own size gives
 * the value. The computation writes its intermediate prices back into the comparables and the
 * result into both the method's input and the review data. Creating the frame also links the unit
 * overview into the input, which the computation later reads for apartment buildings. Registration
 * puts these operations into the variant, and the frames themselves come from hooks that have to
 * be set beforehand, otherwise no frame is made.
 */
#include "PorovTrh.h"

#include "PropertyTypes.h"
#include "CalcInfo.h"
#include "Catalogue.h"
#include "CatalogueVariants.h"
#include "MarketComparisonRecords.h"
#include "Method.h"
#include "Review.h"
#include "Rounding.h"
#include "VXDataObject.h"
#include "VXList.h"
#include "VXString.h"

#include <cmath>

namespace {

constexpr const char* kVariant = "POROVNAVACI_HODNOTA_VAR";
constexpr uint32_t kChamberMethodology = 2816;

// Item names are code-page-1250 texts.
const char* OverviewItem(bool future) {
    // The texts are static because callers receive a bare pointer into them, which would dangle if
    // the strings were local.
    static const TVXString current = "Přehled jednotek"_vx;
    static const TVXString next = "Přehled jednotek BS"_vx;
    return future ? next.c_str() : current.c_str();
}

TVXDataObject* Row(TVXList* list, uint32_t i) {
    // Gives null for a missing list and for an item of another type, which is why the loops test
    // each row and skip it.
    return list ? dynamic_cast<TVXDataObject*>(list->GetItem(static_cast<uint16_t>(i))) : nullptr;
}

uint32_t Count(TVXList* list) {
    return list ? list->Count() : 0;
}

double GivenOrZero(double v) {
    return std::isnan(v) ? 0.0 : v;
}

bool IsApartmentBuilding(uint16_t type) {
    return type == 6 || type == 106;
}

bool IsTypedValueType(uint16_t type) {
    return type == 31 || type == 1031;
}

// Each unit's orientation text from the first orientation row of its code.
void NameOrientations(TVXDataObject& input, TVXDataObject* overview, const char* units, const char* table) {
    TVXList* rows = input.GetList(table);
    TVXList* list = overview->GetList(units);
    for (uint32_t i = 0; i < Count(list); ++i) {
        TVXDataObject* unit = Row(list, i);
        if (!unit) continue;
        // The match is by "Id", not by position. A unit whose code has no row keeps the text it
        // already had.
        const uint16_t orientation = unit->GetWord("Orientace");
        for (uint32_t k = 0; k < Count(rows); ++k) {
            TVXDataObject* row = Row(rows, k);
            if (row && row->GetWord("Id") == orientation) {
                unit->SetString("TxtOrientace", row->GetString("Nazev"));
                break;
            }
        }
    }
}

} // namespace

TPorovTrhFrameHooks& PorovTrhFrameHooks() {
    static TPorovTrhFrameHooks hooks;
    return hooks;
}

void RegisterPorovTrhClasses() {
    RegisterMarketComparisonRecordClasses();
    const TVariantFacts* facts = KnownVariantFacts(kVariant);
    // If the catalogue does not know the variant, the record classes stay registered and nothing
    // else is changed.
    if (!facts) return;
    TVXMVariant* v = UnitVariant(*facts);
    v->Check = &CheckPorovnavaciHodnota;
    v->CreateFrame = &CreatePorovnavaciHodnotaFrame;
    v->Compute = &CalcPorovnavaciHodnota;
    v->Convert = nullptr;
}

uint32_t PorovTrhPropertyGroup(TVXReview* review) {
    if (!review) return kPropertyGroupOther;
    // The parameter of interface page 15 overrides the group, but only within the known range;
    // otherwise the property type decides. CalcPorovnavaciHodnota does not use this override and
    // derives its group from the type alone.
    if (const TVXReviewInterfaceItem* page = review->FindInterfaceItem(15)) {
        const auto param = static_cast<uint32_t>(page->FrameParam1);
        if (param >= kPropertyGroupOther && param <= kPropertyGroupFarmLand) return param;
    }
    return GetPropertyTypeGroup(review->ReviewData.GetWord("Typ nemovitosti"));
}

bool CheckPorovnavaciHodnota(TVXMethod*, TVXConsistList&) {
    return false;
}

TVXFrame* CreatePorovnavaciHodnotaFrame(TVXMethod* method, TVXForm* objectWindow) {
    if (!method || !objectWindow) return nullptr;
    const uint8_t param = method->Variant ? method->Variant->VariantNumber : 1;
    TVXDataObject& in = method->Input;
    // Without a review the type stays "not given", which matches no apartment building and leads
    // to the comparison frame.
    uint16_t type = NaN_Word;
    if (method->Review) {
        TVXDataObject& data = method->Review->ReviewData;
        type = data.GetWord("Typ nemovitosti");
        // Filled only when the item is an empty reference, so an overview already linked is kept.
        // The source depends on "IsFuture", but the target is the same item in both cases, and the
        // computation reads only that one.
        if (in.TestData(OverviewItem(false)) == dtDataObjectRef && !in.GetDataObject(OverviewItem(false)))
            in.SetDataObject(
                OverviewItem(false),
                data.GetDataObject(in.GetBool("IsFuture") ? OverviewItem(true) : OverviewItem(false)));
    }
    const TPorovTrhFrameHooks& hooks = PorovTrhFrameHooks();
    if (IsApartmentBuilding(type))
        return hooks.CreateApartmentFrame ? hooks.CreateApartmentFrame(objectWindow, param) : nullptr;
    return hooks.CreateComparisonFrame
               ? hooks.CreateComparisonFrame(objectWindow, param, in.GetBool("IsFuture"))
               : nullptr;
}

double CalcPorovnavaciHodnota(TVXMethod* method, CalcInfo* info, TVXDataClassObject* result) {
    if (!method || !method->Review) return 0.0;
    TVXDataObject& in = method->Input;
    TVXDataObject& data = method->Review->ReviewData;
    const uint16_t type = data.GetWord("Typ nemovitosti");
    const uint32_t group = GetPropertyTypeGroup(type);
    // Land is left before anything is written, so earlier values in the input and the review
    // remain.
    if (group == kPropertyGroupLand) return 0.0;
    // Units are compared by floor area only, and the forced basis is stored. Basis 0 reads
    // "Plocha", any other value reads "OP", and 2 additionally means that the final value is
    // typed.
    if (group == kPropertyGroupUnits) in.SetByte("Typ srovnani", 0);
    const uint8_t basis = in.GetByte("Typ srovnani");

    if (IsApartmentBuilding(type)) {
        if (TVXDataObject* overview = in.GetDataObject(OverviewItem(false))) {
            NameOrientations(in, overview, "Byty", "Koef byty orientace");
            NameOrientations(in, overview, "Nebyty", "Koef nebyty orientace");
        }
    }

    // Only the comparables that enter the sum count in the divisor: one without a usable area
    // keeps its stored prices and leaves the average alone.
    double sum = 0.0;
    uint32_t counted = 0;
    TVXList* list = in.GetList("Seznam");
    for (uint32_t i = 0; i < Count(list); ++i) {
        TVXDataObject* x = Row(list, i);
        if (!x) continue;
        // The divisor follows the chosen basis. A size not given or below 1 in magnitude skips the
        // comparable, which also keeps the division from blowing up.
        const double a = x->GetDouble(basis == 0 ? "Plocha" : "OP");
        if (std::isnan(a) || std::fabs(a) < 1.0) continue;
        const double v = GivenOrZero(x->GetDouble("Vymera"));
        const double p = GivenOrZero(x->GetDouble("JCenaPoz"));
        // The land is taken off first, and a missing area or land price deducts nothing. A price
        // of 3000000 with 500 of land at 1000 and a size of 100 gives 25000; a "KC" of 0.95 then
        // makes it 23750.
        const double unit = RoundTo2((x->GetDouble("Cena") - v * p) / a);
        x->SetDouble("JCena", unit);
        const double adjusted = RoundTo2(unit * x->GetDouble("KC"));
        x->SetDouble("UCena", adjusted);
        sum += adjusted;
        ++counted;
    }
    // No usable comparable means an average of 0, not a division by zero.
    const double avg = counted > 0 ? RoundTo2(sum / counted) : 0.0;
    if (result) result->SetDouble("Prum_jedn_cena", avg);

    double u = avg;
    // A manual unit price replaces the average in the product, while the report's "Prum_jedn_cena"
    // keeps the average. Without it the stored "JCena" is refreshed on each run.
    if (in.GetBool("IsJCenaManual"))
        u = in.GetDouble("JCena");
    else
        in.SetDouble("JCena", avg);

    const double area = RoundToDecimals(in.GetDouble(basis == 0 ? "Plocha" : "OP"), 2);
    if (result) result->SetDouble("Vymera", area);
    double w = RoundToDecimals(u * area, 0);

    if (method->Review->Methodology && method->Review->Methodology->Id == kChamberMethodology) {
        // Stored before the typed value can replace w, so this item holds the computed value even
        // for types whose final value is typed.
        in.SetDouble("Porovnavaci hodnota stavby", w);
        in.SetDouble("Porovnavaci hodnota pozemku", 0.0);
    }
    // A value the valuer typed (and justified in words) is the value; a computed one overwrites it.
    if (IsTypedValueType(type) || basis == 2)
        w = in.GetDouble("Porovnavaci hodnota");
    else
        in.SetDouble("Porovnavaci hodnota", w);

    const bool future = data.GetDword("Typ stavby") == 1;
    // Exactly one of the two totals gets the value and the other is set to not given, so switching
    // "Typ stavby" leaves no stale figure. The rounding to thousands applies only here; the
    // returned value and the records keep w itself.
    data.SetDouble("Porovnavaci SS", future ? NaN_Double() : RoundToThousands(w));
    data.SetDouble("Porovnavaci BS", future ? RoundToThousands(w) : NaN_Double());
    if (result) result->SetDouble("Cena", w);

    if (info) {
        info->Flags = CI_UNIT_PRICE | CI_FINAL_PRICE | CI_QUANTITY | CI_UP;
        info->UnitPrice = avg;
        info->FinalPrice = w;
        info->UP = in.GetDouble("Plocha");
        info->EnclosedVolume = in.GetDouble("OP");
    }
    return w;
}
