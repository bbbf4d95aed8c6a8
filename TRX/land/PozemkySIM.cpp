/*
 * Derives a unit price from comparable plots and applies it to the valued land. The calculation
 * divides each comparable's price by its stored index, averages the results, multiplies by the
 * index of the valued land and then by the total area, rounding at each of these steps, before the
 * adjustment chain. ComputeSrovPozemekIndex has to run first for a comparable, because the
 * calculation reads the stored "Index" and does not work it out from the coefficients.
 */
#include "PozemkySIM.h"

#include "Catalogue.h"
#include "CatalogueVariants.h"
#include "MethodSupport.h"
#include "Korekce.h"
#include "MarketLandChecks.h"
#include "MarketLandRecords.h"
#include "Method.h"
#include "PozemkyIM.h"
#include "PozemkyPM.h"
#include "Rounding.h"
#include "VXBasic.h"
#include "VXConsistList.h"
#include "VXDataClassObject.h"
#include "VXList.h"
#include "VXString.h"

#include <cmath>

namespace {

constexpr const char* kVariant = "Pozemky SIM";

} // namespace

bool CheckPozemkySIM(TVXMethod* method, TVXConsistList& list) {
    if (method) CheckPozemkySIMRecord(method->Input, list);
    // False is returned even after errors; the list carries them.
    return false;
}

void CheckPozemkySIMRecord(TVXDataObject& in, TVXConsistList& list) {
    TVXList* plots = in.GetList("Pozemky");
    const uint32_t n = plots ? plots->Count() : 0;
    if (n == 0) list.AddError("Musí být zadán alespoň jeden pozemek."_vx, "Pozemky"_vx);
    for (uint32_t i = 0; i < n; ++i) {
        TVXDataObject* plot = MarketListEntry(plots, i);
        if (!plot) continue;
        CheckMarketPlot(*plot, list);
    }
    TVXList* comparables = in.GetList("Srov_pozemky");
    if (!comparables || comparables->Count() == 0)
        list.AddError("Musí být zadán alespoň jeden srovnávací pozemek."_vx, "Srov_pozemky"_vx);
    // A comparable taken from the file may lack its price, which the dialog would have refused.
    for (uint32_t i = 0, n = comparables ? comparables->Count() : 0; i < n; ++i) {
        TVXDataObject* c = MarketListEntry(comparables, i);
        // The message names the plot, since the calculation leaves such an entry out of the
        // average without a word.
        if (c && std::isnan(c->GetDouble("Jedn_cena")))
            list.AddError("Musí být zadána jednotková cena srovnávacího pozemku "_vx + c->GetString("Nazev") +
                              "."_vx,
                          "Srov_pozemky"_vx);
    }
    CheckKorekce(in.GetDataObject("Korekce"), list);
}

double CalcPozemkySIMRecord(TVXDataObject& in, TVXDataObject* result) {
    TVXDataClassObject scratch(DC_POZEMKY_SIM_V());
    // The scratch record takes the writes when the caller wants just the price.
    TVXDataObject& r = result ? *result : scratch;
    const double index = IndexOfCoefficients(in, &r);
    r.SetDouble("Index", index);

    TVXList* comparables = in.GetList("Srov_pozemky");
    double sum = 0.0;
    int counted = 0;
    for (uint32_t i = 0, n = comparables ? comparables->Count() : 0; i < n; ++i) {
        TVXDataObject* c = MarketListEntry(comparables, i);
        if (!c) continue;
        // Rounding comes before the zero test, so an index of 0.004 counts as 0 and is left out.
        const double own = RoundTo2(c->GetDouble("Index"));
        // An own coefficient left at 0 or a file entry without an index would divide by zero; one
        // without a price has nothing to give (the check names it).
        if (std::isnan(own) || own == 0.0 || std::isnan(c->GetDouble("Jedn_cena"))) {
            // Overwrites an adjusted price from an earlier run, which would otherwise look
            // current.
            c->SetDouble("Jedn_cena_uprav", NaN_Double());
            continue;
        }
        // A price of 1200 with an index of 0.96 gives 1250.
        const double a = RoundTo2(RoundTo2(c->GetDouble("Jedn_cena")) / own);
        c->SetDouble("Jedn_cena_uprav", a);
        sum += a;
        ++counted;
    }
    // The divisor counts the comparables used, not the list's length; with none the average is 0,
    // and so is the price before the chain.
    const double m = counted ? RoundTo2(sum / counted) : 0.0;
    r.SetDouble("Prum_jedn_cena_uprav", m);
    // An average of 1250 and an index of 1.05 give 1312.50; an area of 800 then makes 1050000.
    const double u = RoundTo2(m * index);
    r.SetDouble("Jedn_cena_oc", u);

    TVXList* plots = in.GetList("Pozemky");
    double area = 0.0;
    // Plots get no price of their own here; their areas alone matter.
    for (uint32_t i = 0, n = plots ? plots->Count() : 0; i < n; ++i)
        if (TVXDataObject* plot = MarketListEntry(plots, i)) area += plot->GetDouble("Vymera");
    r.SetDouble("Vymera", area);
    const double before = RoundTo2(area * u);
    r.SetDouble("Cena_oc", before);
    const double price = ApplyKorekce(in.GetDataObject("Korekce"), before);
    r.SetDouble("Cena", price);
    return price;
}

double CalcPozemkySIM(TVXMethod* method, CalcInfo*, TVXDataClassObject* result) {
    if (!method) return 0.0;
    return CalcPozemkySIMRecord(method->Input, result);
}

TVXFrame* CreatePozemkySIMFrame(TVXMethod* method, TVXForm* objectWindow) {
    const TMarketLandFrameCreator hook = MarketLandFrameHooks().PozemkySIM;
    if (!hook || !method) return nullptr;
    return hook(method, objectWindow, 0);
}

void ComputeSrovPozemekIndex(TVXDataObject& comparable) {
    double index = 1.0;
    for (uint16_t j = 0; j < kIndexCoefficients; ++j) {
        // The own description is not needed, so an empty text is passed and just the value is
        // kept.
        const double k = LookUpIndexCoef(j, comparable.GetByte("K_Idx.%", j),
                                         comparable.GetDouble("K_Dbl.%", j), TVXString())
                             .Value;
        comparable.SetDouble("K.%", k, j);
        index *= k;
    }
    // The factors stay unrounded and the product is rounded once, at the end.
    comparable.SetDouble("Index", RoundTo2(index));
}

void RegisterPozemkySIM() {
    RegisterMarketLandRecordClasses();
    CompleteKind(kVariant, &CheckPozemkySIM, &CreatePozemkySIMFrame, &CalcPozemkySIM, nullptr);
}
