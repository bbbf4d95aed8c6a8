/*
 * Prices plots for a current and a future state, and values the other structures beside them.
 * CalcPozemkyPM drives it all: it averages the comparables, prices the plots, values the
 * structures and then spreads the totals over the input, the result, the review data and the price
 * record. The input is source and target at once, as plots and structures receive their prices in
 * place. The review's property group decides whether shares apply, and its construction state how
 * structures are counted. The structure totals are stored but do not enter the returned price.
 */
#include "PozemkyPM.h"

#include "PropertyTypes.h"
#include "CalcInfo.h"
#include "Catalogue.h"
#include "CatalogueVariants.h"
#include "MethodSupport.h"
#include "MarketLandRecords.h"
#include "Method.h"
#include "Object.h"
#include "Review.h"
#include "Rounding.h"
#include "RtfStorage.h"
#include "VXBasic.h"
#include "VXDataClassObject.h"
#include "VXList.h"
#include "VXString.h"

#include <cmath>
#include <cstring>

namespace {

constexpr const char* kKind = "Pozemky PM";

bool Valid(double v) {
    return !std::isnan(v);
}

TVXDataObject* Entry(TVXList* list, uint16_t i) {
    // An entry of another type yields null, which the callers skip.
    return dynamic_cast<TVXDataObject*>(list->GetItem(i));
}

// The comparables' average adjusted unit price; sets has-description when one has a description.
double AverageUnitPrice(TVXList* comparables, bool& described) {
    described = false;
    const uint16_t n = comparables ? comparables->Count() : 0;
    if (n == 0) return 0.0;
    double sum = 0.0;
    for (uint16_t i = 0; i < n; ++i) {
        TVXDataObject* c = Entry(comparables, i);
        if (!c) continue;
        // Each price is rounded before it is added and the mean once more: 100.00 and 101.01 give
        // 100.505, rounded again to hundredths.
        sum += RoundTo2(c->GetDouble("Uprav_jedn_cena"));
        const TWPRtfStorage* text = c->GetRichText("Popis");
        if (text && !text->IsEmpty()) described = true;
    }
    return RoundTo2(sum / n);
}

// Sums over the priced plots: A the area, P the current prices, PB the future ones. A plot skipped
// for want of a share adds to none of them.
struct TTotals {
    double A = 0.0, P = 0.0, PB = 0.0;
};

// The share of a unit's plot: its own when set, else that of the building's cost valuation;
// false when there is neither, so the plot takes no price.
bool UnitShare(TVXMethod* method, TVXDataObject* plot, double& s1, double& s2) {
    if (plot->GetBool("SPodil")) {
        const uint32_t a = plot->GetDword("SPodil 1"), b = plot->GetDword("SPodil 2");
        // An unset half of the share becomes NaN, which PricePlots then reads as a whole share.
        s1 = a == NaN_Dword ? NAN : a;
        s2 = b == NaN_Dword ? NAN : b;
        return true;
    }
    TVXMethod* building = FindKind210Valuation(method->Review);
    if (!building) return false;
    const uint32_t a = building->Input.GetDword("SPodil 1"), b = building->Input.GetDword("SPodil 2");
    // Either half missing makes the building's share a whole one; the plot is still priced.
    if (a == NaN_Dword || b == NaN_Dword) {
        s1 = s2 = 1.0;
    } else {
        s1 = a;
        s2 = b;
    }
    return true;
}

TTotals PricePlots(TVXMethod* method, TVXList* plots, bool unit) {
    TTotals t;
    const TVXString unitPrice = "Jednotková cena"_vx, unitPriceB = "Jednotková cena B"_vx,
                    total = "Celková cena"_vx, totalB = "Celková cena B"_vx;
    for (uint16_t i = 0, n = plots ? plots->Count() : 0; i < n; ++i) {
        TVXDataObject* plot = Entry(plots, i);
        if (!plot) continue;
        const double r = plot->GetDouble("Rozloha");
        const double jc = plot->GetDouble(unitPrice.c_str());
        // A plot without a unit price counts as 0, yet its area still enters the total.
        const double w = Valid(jc) ? jc * r : 0.0;
        // The price of the whole plot is stored before the share is looked up, so a plot skipped
        // below has it too.
        plot->SetDouble(total.c_str(), w);

        double s1 = 1.0, s2 = 1.0;
        // A unit's plot without a share of its own or of the building leaves only this plot
        // unpriced; the plots after it may carry their own share.
        if (unit && !UnitShare(method, plot, s1, s2)) continue;
        if (!Valid(s1) || !Valid(s2)) s1 = s2 = 1.0;
        // Keeps the division below from a zero denominator; 3/0 is taken as 3/1.
        if (s2 == 0.0) s2 = 1.0;
        // A whole price of 350001 with a share of 1/4 is 87500.25 and becomes 87500. Rounding
        // comes before summing, so the total equals the sum of the stored prices.
        const double cena = RoundToInt(s1 * w / s2);
        plot->SetDouble("Cena", cena);
        t.P += cena;

        const double jcb = plot->GetDouble(unitPriceB.c_str());
        double wb = 0.0;
        if (Valid(jcb)) {
            wb = jcb * r;
            plot->SetDouble("Cena B", wb);
        }
        plot->SetDouble(totalB.c_str(), wb);
        t.PB += wb;
        t.A += r;
    }
    return t;
}

struct TStructures {
    double RCO = 0.0, VHO = 0.0, RCOB = 0.0, VHOB = 0.0;
};

void Add(double& sum, double v) {
    // One NaN would turn the whole sum into NaN, so unset values are left out.
    if (Valid(v)) sum += v;
}

double Completed(double v, double k) {
    // The degree is in per cent: 80000 at 45 gives 36000. An unset value stays unset.
    return Valid(v) ? RoundToCents(v * k * 0.01) : v;
}

// State 1 counts the current list at its completed part now and in full for the future. State 2
// does the same for now but takes the future from a second list. In other states both sums use the
// full values.
TStructures PriceStructures(TVXDataObject& in, uint32_t state) {
    TStructures s;
    TVXList* current = in.GetList("Ostatni stavby");
    for (uint16_t i = 0, n = current ? current->Count() : 0; i < n; ++i) {
        TVXDataObject* e = Entry(current, i);
        if (!e) continue;
        double rc = RoundTo2(e->GetDouble("Mnozstvi") * e->GetDouble("JC"));
        e->SetDouble("RCB", rc);
        // Wear is in per cent: 20 on a cost of 100000 leaves 80000.
        double vh = (100.0 - e->GetDouble("Opotrebeni")) * 0.01 * rc;
        e->SetDouble("VHB", vh);
        // In state 2 the second list supplies the future sums, so adding these entries as well
        // would count both lists.
        if (state != 2) {
            Add(s.RCOB, rc);
            Add(s.VHOB, vh);
        }
        // The full values are already stored as RCB and VHB by now; from here rc and vh stand for
        // the completed part.
        if (state == 1 || state == 2) {
            const double k = e->GetDouble("Rozestavenost");
            rc = Completed(rc, k);
            vh = Completed(vh, k);
        }
        Add(s.RCO, rc);
        Add(s.VHO, vh);
        e->SetDouble("RC", rc);
        e->SetDouble("VH", vh);
    }
    if (state != 2) return s;
    TVXList* future = in.GetList("Ostatni stavby BS");
    for (uint16_t i = 0, n = future ? future->Count() : 0; i < n; ++i) {
        TVXDataObject* e = Entry(future, i);
        if (!e) continue;
        const double k = e->GetDouble("Rozestavenost");
        const double full = RoundTo2(e->GetDouble("Mnozstvi") * e->GetDouble("JC"));
        // Here completion reduces the future values as well, so RCB and VHB hold the completed
        // part, unlike in the first list.
        const double rc = Completed(full, k);
        const double vh = Completed((100.0 - e->GetDouble("Opotrebeni")) * 0.01 * full, k);
        Add(s.RCOB, rc);
        Add(s.VHOB, vh);
        e->SetDouble("RCB", rc);
        e->SetDouble("VHB", vh);
    }
    return s;
}

} // namespace

TMarketLandFrameHooks& MarketLandFrameHooks() {
    // Built on the first call and shared by the land methods, so a hook can be set before any of
    // them is registered.
    static TMarketLandFrameHooks hooks;
    return hooks;
}

bool CheckPozemkyPM(TVXMethod*, TVXConsistList&) {
    return false;
}

TVXFrame* CreatePozemkyPMFrame(TVXMethod* method, TVXForm* objectWindow) {
    const TMarketLandFrameCreator hook = MarketLandFrameHooks().PozemkyPM;
    return hook && method ? hook(method, objectWindow, 0) : nullptr;
}

TVXMethod* FindKind210Valuation(TVXReview* review) {
    TVXList* objects = review ? review->GetObjects("Objects") : nullptr;
    for (uint16_t i = 0, n = objects ? objects->Count() : 0; i < n; ++i) {
        auto* object = dynamic_cast<TVXObject*>(objects->GetItem(i));
        // Objects without a section or grid key are passed over before their methods are looked
        // at.
        if (!object || !object->Section || !object->Section->GridKey ||
            std::strcmp(object->Section->GridKey, "SG_OBJEKTY") != 0)
            continue;
        TVXList* methods = object->Methods();
        for (uint16_t k = 0, m = methods ? methods->Count() : 0; k < m; ++k) {
            auto* method = dynamic_cast<TVXMethod*>(methods->GetItem(k));
            if (method && method->Variant && method->Variant->Kind == 210) return method;
        }
    }
    return nullptr;
}

double CalcPozemkyPM(TVXMethod* method, CalcInfo* info, TVXDataClassObject* result) {
    // NaN tells a missing method from land priced at 0.
    if (!method) return NAN;
    TVXDataObject& in = method->Input;
    TVXDataObject* review = method->Review ? &method->Review->ReviewData : nullptr;
    // Without a review the group is the general one and the state 0: no share is applied and
    // structures count in full.
    const uint32_t group =
        review ? GetPropertyTypeGroup(review->GetWord("Typ nemovitosti")) : kPropertyGroupOther;
    const uint32_t state = review ? review->GetDword("Typ stavby") : 0;

    bool described = false;
    TVXList* comparables = in.GetList("Porov_pozemky");
    const uint16_t n = comparables ? comparables->Count() : 0;
    // A guide value: it is stored and reported as the unit price, but no plot price is derived
    // from it.
    const double pjc = AverageUnitPrice(comparables, described);
    in.SetDouble("PJC", pjc);

    const TTotals t = PricePlots(method, in.GetList("Pozemky"), group == kPropertyGroupUnits);
    in.SetDouble("Plocha celkem", t.A);
    in.SetDouble("Celkova cena", t.P);
    in.SetDouble("Celkova cena B", t.PB);
    if (result) {
        result->SetDouble("Vymera", t.A);
        result->SetDouble("OCK", t.P);
        result->SetDouble("OCKB", t.PB);
        result->SetBool("IsFuture", state == 1 || state == 2);
        result->SetDouble("Cena_bez_kor", t.P);
    }
    if (review) review->SetDouble("Plocha pozemku", t.A);
    // Outside the land group the input's adjustment flag is switched off, which changes the stored
    // record and not just this result.
    if (group != kPropertyGroupLand) in.SetBool("Korekce.Is_korekce", false);
    // At most one of the two flags is set, and neither is reset to false here.
    if (result && n > 0) result->SetBool(described ? "UsedPorovnaniPopis" : "UsedPorovnani", true);

    const TStructures s = PriceStructures(in, state);
    in.SetDouble("RCO", s.RCO);
    in.SetDouble("VHO", s.VHO);
    in.SetDouble("RCOB", s.RCOB);
    in.SetDouble("VHOB", s.VHOB);

    const double q = RoundToCents(t.P), qb = RoundToCents(t.PB);
    if (result) {
        result->SetDouble("OC", t.P);
        result->SetDouble("OCB", t.PB);
        result->SetDouble("Cena", q);
    }
    if (review) review->SetDouble("Cena pozemku", q);
    if (info) {
        // Assigned and not merged, so flags set earlier in the record are replaced.
        info->Flags = CI_FINAL_PRICE | CI_UNIT_PRICE | CI_LAND_AREA;
        info->FinalPrice = q;
        info->PriceNoWear = q;
        info->PriceBeforeWear = t.P;
        info->UnitPrice = pjc;
        info->LandArea = t.A;
    }
    in.SetDouble("CCena SS", q);
    in.SetDouble("CCena BS", qb);
    return q;
}

void RegisterPozemkyPM() {
    RegisterMarketLandRecordClasses();
    CompleteKind(kKind, &CheckPozemkyPM, &CreatePozemkyPMFrame, &CalcPozemkyPM, nullptr);
}

void UnregisterPozemkyPM() {
    const TVariantFacts* facts = KnownVariantFacts(kKind);
    if (!facts) return;
    TVXMVariant* v = UnitVariant(*facts);
    // Each operation is reset just when it is still the one from this file, so a replacement
    // installed later survives.
    if (v->Check == &CheckPozemkyPM) v->Check = &VXCheckNothing;
    if (v->CreateFrame == &CreatePozemkyPMFrame) v->CreateFrame = &VXCreateNoFrame;
    if (v->Compute == &CalcPozemkyPM) v->Compute = &VXComputeNotGiven;
}
