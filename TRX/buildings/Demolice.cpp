/*
 * Values a building due for demolition as the remaining price of its material less the cost of
 * removing it, then applies the ownership share. The check reports negative or absent amounts,
 * while the computation does not depend on it having run and brings such a difference to zero by
 * itself. Registration ties the check, the input frame and the computation to one kind name.
 */
#include "Structures.h"

#include "Adjustments.h"
#include "CalcInfo.h"
#include "DecreeCommon.h"
#include "Ki.h"
#include "Method.h"
#include "VXConsistList.h"
#include "VXDataClassObject.h"
#include "VXDataObject.h"
#include "VXString.h"

#include <cmath>

// Gives 16 before 279/1997, 15 from then until 3/2008, and 16 again afterwards.
uint8_t DemoliceParagraf(VyhlaskaCode decree) {
    if (VyhlaskaAtLeast(decree, VYHLASKA_3_2008)) return 16;
    return VyhlaskaAtLeast(decree, VYHLASKA_279_1997) ? 15 : 16;
}

// The return value is false even when errors were added; the findings are in the list.
bool CheckDemolice(TVXMethod* method, TVXConsistList& list) {
    if (!method) return false;
    TVXDataObject& in = method->Input;
    const double material = in.GetDouble("Zbyt cena materialu");
    if (std::isnan(material) || material < 0.0)
        list.AddError("Cena materiálu po demolici nesmí být záporná."_vx, "Zbyt cena materialu"_vx);
    const double removal = in.GetDouble("Naklady na odstraneni");
    if (std::isnan(removal) || removal < 0.0)
        list.AddError("Náklady nutné k odstranění stávající demoliční stavby nesmí být záporné."_vx,
                      "Naklady na odstraneni"_vx);
    CheckVPodil(in.GetDataObject("VPodil"), list);
    return false;
}

TVXFrame* CreateDemoliceFrame(TVXMethod* method, TVXForm* objectWindow) {
    return CreateFrameThrough(StructureFrameHooks().Demolice, method, objectWindow);
}

double ComputeDemolice(TVXMethod* method, CalcInfo* info, TVXDataClassObject* result) {
    if (!method) return 0.0;
    CalcInfo scratch;
    CalcInfo& ci = info ? *info : scratch;
    TVXDataObject& in = method->Input;
    const VyhlaskaCode decree = MethodVyhlaska(method);

    // A building to be demolished is never worth less than nothing.
    double residual = in.GetDouble("Zbyt cena materialu") - in.GetDouble("Naklady na odstraneni");
    // An amount not given makes the difference NaN, which has to be caught here because it fails
    // every ordinary comparison. Material 50,000 and removal 80,000 give -30,000, hence 0.
    if (std::isnan(residual) || residual < 0.0) residual = 0.0;
    // Keeps an infinite difference from reaching the stored prices.
    if (residual > 1.79e+308) residual = 1.79e+308;
    // ZCena keeps the value before the ownership share; NCena and Cena below hold it after the
    // share.
    in.SetDouble("ZCena", residual);
    ci.PriceNoKp = ci.PriceBeforeWear = residual;

    bool usedVPodil = false;
    double factor = 1.0;
    const double price = ApplyVPodil(&in, decree, residual, usedVPodil, factor);
    // Neither Kp nor wear plays a part here, so the variants with and without them are the same
    // amount.
    ci.PriceNoWearNoKp = ci.PriceNoWear = ci.FinalPriceNoKp = ci.FinalPrice = ci.ObjectPrice = price;
    ci.Flags = CI_FINAL_PRICE;
    if (result) {
        result->SetByte("Paragraf", DemoliceParagraf(decree));
        result->SetBool("USED VPODIL", usedVPodil);
    }
    in.SetDouble("NCena", price);
    in.SetDouble("Cena", price);
    return price;
}

void RegisterDemolice() {
    CompleteKind("Demolice", &CheckDemolice, &CreateDemoliceFrame, &ComputeDemolice, nullptr);
}
