/*
 * Prices a structure from a price the valuer enters himself. The entered price is multiplied by
 * the typed coefficients where the decree has them, then goes through the common adjustments, the
 * income part and the ownership share, in that order. The side prices in the price record follow
 * the same steps, and the results are written back into the method's input.
 */
#include "Structures.h"

#include "Adjustments.h"
#include "CalcInfo.h"
#include "DecreeCommon.h"
#include "Income.h"
#include "Ki.h"
#include "Kp.h"
#include "Method.h"
#include "Rounding.h"
#include "VXConsistList.h"
#include "VXDataClassObject.h"
#include "VXDataObject.h"
#include "VXString.h"

#include <cmath>

namespace {

// The valuer may type a Kp of 0: the figures without Kp then keep the price undivided.
double KpDivisor(double kp) {
    return kp != 0.0 && !std::isnan(kp) ? kp : 1.0;
}

} // namespace

// The number changes twice: 17 before 279/1997, 16 from there until 3/2008, and 17 again from
// 3/2008 on.
uint8_t JinaStavbaParagraf(VyhlaskaCode decree) {
    if (VyhlaskaAtLeast(decree, VYHLASKA_3_2008)) return 17;
    return VyhlaskaAtLeast(decree, VYHLASKA_279_1997) ? 16 : 17;
}

bool CheckJinaStavba(TVXMethod* method, TVXConsistList& list) {
    if (!method) return false;
    TVXDataObject& in = method->Input;
    const VyhlaskaCode decree = MethodVyhlaska(method);
    const double price = in.GetDouble("Vychozi cena");
    // A price below 0.01 would round down to nothing useful, so it counts as not entered, like
    // NaN.
    if (std::isnan(price) || price < 0.01) list.AddError("Chybí uvedena cena stavby."_vx, "Vychozi cena"_vx);
    CheckStructureAdjustments(in, list, decree);
    return false;
}

TVXFrame* CreateJinaStavbaFrame(TVXMethod* method, TVXForm* objectWindow) {
    return CreateFrameThrough(StructureFrameHooks().JinaStavba, method, objectWindow);
}

double ComputeJinaStavba(TVXMethod* method, CalcInfo* info, TVXDataClassObject* result) {
    if (!method) return 0.0;
    CalcInfo scratch;
    CalcInfo& ci = info ? *info : scratch;
    TVXDataObject& in = method->Input;
    const VyhlaskaCode decree = MethodVyhlaska(method);

    // 1. The entered price and coefficients; a price not given counts 0 (the check reports it).
    const double entered = in.GetDouble("Vychozi cena");
    const double base = std::isnan(entered) ? 0.0 : RoundToDecimals(entered, 2);
    const double ki = in.GetDouble("Ki");
    const double kp = in.GetDouble("Kp");
    const double priceNoKp = RoundToCents(base * ki);
    // The flags are assigned, not added, so whatever the caller's record held before is dropped.
    ci.Flags = CI_BASE_PRICE | CI_ADJUSTED_PRICE | CI_FINAL_PRICE;
    ci.BasePrice = base;
    ci.K5 = ci.Ki = ci.Kp = 1.0;

    // 2.-3. Coefficients; in the income part Kp is not applied.
    const bool income = IsVynosAdminMethod(method, in.GetBool("Vynos.Is vynos"));
    double price = 0.0;
    // An entered price of 100,000 with Ki 1.2 and Kp 0.8 gives 96,000, or 120,000 in the income
    // part. Before 279/1997 the rounded entered price is used as it is.
    if (VyhlaskaAtLeast(decree, VYHLASKA_279_1997)) {
        if (income) {
            price = RoundToCents(base * ki);
            ci.Flags |= CI_KI;
        } else {
            price = RoundToCents(base * ki * kp);
            ci.Flags |= CI_KI | CI_KP;
            ci.Kp = kp;
        }
        ci.Ki = ki;
    } else {
        price = RoundToCents(base);
    }
    ci.AdjustedPrice = price;
    // Kept apart because price is overwritten by the following steps; this value becomes
    // PriceBeforeWear and "ZCENA".
    const double coefficients = price;
    // The prices "without Kp" undo only a Kp that was applied.
    const double appliedKp = (ci.Flags & CI_KP) ? KpDivisor(kp) : 1.0;

    // 4.-7. Monument, unfinished building, wear and radon.
    const TBuildingAdjusted a = ApplyBuildingAdjustments(
        in, decree, price, {.Category = OC_JINA_STAVBA, .Kp = appliedKp, .WearBaseAlways = false}, ci);
    price = a.Price;
    bool usedVynos = false, usedVPodil = false;
    // Written after the adjustments, so these values stand whatever that call left in the two
    // fields.
    ci.PriceNoKp = priceNoKp;
    ci.PriceBeforeWear = coefficients;

    // 8. Income part of the early decrees.
    double incomeValue = 0.0;
    price = CalcVynos(&in, decree, price, ci.PriceNoWearNoKp, usedVynos, incomeValue);
    if (usedVynos) {
        // The side prices are averaged with the same income value as the main price, so they stay
        // comparable: 900,000 with an income value of 600,000 gives 750,000.
        ci.PriceNoWear = RoundTo2((ci.PriceNoWear + incomeValue) * 0.5);
        ci.PriceBeforeWear = RoundTo2((ci.PriceBeforeWear + incomeValue) * 0.5);
    }

    // 9. Ownership share.
    double factor = 1.0;
    // The share comes after the income part, because CalcVynos works with the price of the whole
    // building.
    price = ApplyVPodil(&in, decree, price, usedVPodil, factor);
    ci.PriceNoWearNoKp = RoundTo2(ci.PriceNoWearNoKp * factor);
    ci.PriceNoWear = RoundTo2(ci.PriceNoWear * factor);

    // 10. Results.
    ci.FinalPriceNoKp = price / appliedKp;
    ci.FinalPrice = ci.ObjectPrice = price;
    if (result) {
        TVXDataObject& out = *result;
        out.SetByte("Paragraf", JinaStavbaParagraf(decree));
        out.SetBool("Is Ki", VyhlaskaAtLeast(decree, VYHLASKA_279_1997));
        out.SetBool("Is Kp", !income);
        out.SetByte("PKI", static_cast<uint8_t>(KiPriloha(decree)));
        out.SetByte("PKP", static_cast<uint8_t>(KpPriloha(decree)));
        out.SetString("PAR KKP", KpParagraf(decree));
        out.SetBool("USED PAMATKA", a.UsedPamatka);
        out.SetBool("USED NEDOSTAVBA", a.UsedNedostavba);
        out.SetBool("USED OPOTREBENI", a.WearAllowed);
        out.SetBool("USED RADON", a.UsedRadon);
        out.SetBool("USED VYNOS", usedVynos);
        out.SetBool("USED VPODIL", usedVPodil);
    }
    in.SetDouble("NCENA", priceNoKp);
    in.SetDouble("ZCENA", coefficients);
    in.SetDouble("Cena", price);
    return price;
}

void RegisterJinaStavba() {
    CompleteKind("Jina stavba", &CheckJinaStavba, &CreateJinaStavbaFrame, &ComputeJinaStavba, nullptr);
}
