/*
 * Checks and prices land whose unit prices are entered by hand. The method-level functions pass
 * the method's input to the record-level ones, which work on a bare record and so need no method.
 * Pricing writes each plot's price back into its row, sums the rows and sends the sum through the
 * adjustment chain.
 */
#include "PozemkyCM.h"

#include "Catalogue.h"
#include "CatalogueVariants.h"
#include "MethodSupport.h"
#include "Korekce.h"
#include "MarketLandChecks.h"
#include "MarketLandRecords.h"
#include "Method.h"
#include "PozemkyPM.h"
#include "Rounding.h"
#include "VXConsistList.h"
#include "VXDataClassObject.h"
#include "VXList.h"
#include "VXString.h"

namespace {

constexpr const char* kVariant = "Pozemky CM";

} // namespace

bool CheckPozemkyCM(TVXMethod* method, TVXConsistList& list) {
    if (method) CheckPozemkyCMRecord(method->Input, list);
    return false;
}

void CheckPozemkyCMRecord(TVXDataObject& in, TVXConsistList& list) {
    TVXList* plots = in.GetList("Pozemky");
    const uint32_t n = plots ? plots->Count() : 0;
    if (n == 0) list.AddError("Musí být zadán alespoň jeden pozemek."_vx, "Pozemky"_vx);
    // An empty list is reported once above, and the loop then does nothing. The adjustments are
    // checked in either case.
    for (uint32_t i = 0; i < n; ++i) {
        TVXDataObject* plot = MarketListEntry(plots, i);
        if (!plot) continue;
        CheckMarketPlot(*plot, list);
        if (!MarketPositive(plot->GetDouble("Jedn_cena")))
            list.AddError("Musí být zadána jednotková cena pozemku."_vx, "Jedn_cena"_vx);
    }
    CheckKorekce(in.GetDataObject("Korekce"), list);
}

double CalcPozemkyCMRecord(TVXDataObject& in, TVXDataObject* result) {
    TVXList* plots = in.GetList("Pozemky");
    double sum = 0.0;
    for (uint32_t i = 0, n = plots ? plots->Count() : 0; i < n; ++i) {
        TVXDataObject* plot = MarketListEntry(plots, i);
        if (!plot) continue;
        // Rounding comes before the summing, so the sum equals the plot prices as stored: 10.5
        // times 99.99 gives 1049.9 (1049.895 before rounding).
        const double price = RoundTo2(plot->GetDouble("Vymera") * plot->GetDouble("Jedn_cena"));
        plot->SetDouble("Cena", price);
        sum += price;
    }
    // The result gets the sum before the adjustments, the input gets the price after them.
    if (result) result->SetDouble("Celk_cena", sum);
    const double price = ApplyKorekce(in.GetDataObject("Korekce"), sum);
    in.SetDouble("Cena_final", price);
    return price;
}

double CalcPozemkyCM(TVXMethod* method, CalcInfo*, TVXDataClassObject* result) {
    if (!method) return 0.0;
    return CalcPozemkyCMRecord(method->Input, result);
}

TVXFrame* CreatePozemkyCMFrame(TVXMethod* method, TVXForm* objectWindow) {
    const TMarketLandFrameCreator hook = MarketLandFrameHooks().PozemkyCM;
    if (!hook || !method) return nullptr;
    return hook(method, objectWindow, 0);
}

void RegisterPozemkyCM() {
    RegisterMarketLandRecordClasses();
    CompleteKind(kVariant, &CheckPozemkyCM, &CreatePozemkyCMFrame, &CalcPozemkyCM, nullptr);
}
