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
#include "Wear.h"

#include <cmath>

namespace {

// The valuer may type a Kp of 0: the figures without Kp then keep the price undivided.
double WithoutKp(double price, double kp) {
    return kp != 0.0 && !std::isnan(kp) ? price / kp : price;
}

} // namespace

uint8_t JinaStavbaParagraf(VyhlaskaCode decree) {
    if (VyhlaskaAtLeast(decree, VYHLASKA_3_2008)) return 17;
    return VyhlaskaAtLeast(decree, VYHLASKA_279_1997) ? 16 : 17;
}

bool CheckJinaStavba(TVXMethod* method, TVXConsistList& list) {
    if (!method) return false;
    TVXDataObject& in = method->Input;
    const VyhlaskaCode decree = MethodVyhlaska(method);
    const double price = in.GetDouble("Vychozi cena");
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
    ci.Flags = CI_BASE_PRICE | CI_ADJUSTED_PRICE | CI_FINAL_PRICE;
    ci.BasePrice = base;
    ci.K5 = ci.Ki = ci.Kp = 1.0;

    // 2.-3. Coefficients; in the income part Kp is not applied.
    const bool income = IsVynosAdminMethod(method, in.GetBool("Vynos.Is vynos"));
    double price = 0.0;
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
    const double coefficients = price;

    // 4.-5. Monument and unfinished building.
    bool usedPamatka = false, wearAllowed = true, usedNedostavba = false, usedRadon = false,
         usedVynos = false, usedVPodil = false;
    price = ApplyPamatka(&in, decree, price, usedPamatka, wearAllowed);
    ci.ObjectPrice = price;
    price = ApplyNedostavba(&in, decree, price, usedNedostavba, 0);
    ci.PriceNoKp = priceNoKp;
    ci.PriceBeforeWear = coefficients;
    ci.PriceNoWear = price;
    ci.PriceNoWearNoKp = WithoutKp(price, kp);

    // 6. Wear.
    if (wearAllowed) {
        in.SetDouble("Opotrebeni.Vychozi cena", price);
        TVXDataObject* wear = in.GetDataObject("Opotrebeni");
        const uint8_t kind = in.GetByte("Opotrebeni.Opotrebeni typ");
        const uint8_t met = SetOpotrebeniTyp(decree, kind, OC_JINA_STAVBA, wear);
        in.SetByte("Opotrebeni.Opotrebeni met", met);
        TVXConsistList findings;
        CheckOpotrebeni(wear, findings, decree);
        double w = 0.0;
        if (!findings.IsError()) {
            w = ApplyOpotrebeni(&in, nullptr, met);
            price = RoundToCents(price * (1.0 - 0.01 * w));
        }
        ci.Flags |= kind == OT_ANALYTICKA ? CI_WEAR_ANALYTIC : CI_WEAR;
        ci.WearPercent = w;
    }

    // 7. Radon.
    double factor = 1.0;
    price = ApplyRadon(&in, decree, price, usedRadon, factor);
    ci.PriceNoWearNoKp = RoundTo2(ci.PriceNoWearNoKp * factor);
    ci.PriceNoWear = RoundTo2(ci.PriceNoWear * factor);

    // 8. Income part of the early decrees.
    double incomeValue = 0.0;
    price = CalcVynos(&in, decree, price, ci.PriceNoWearNoKp, usedVynos, incomeValue);
    if (usedVynos) {
        ci.PriceNoWear = RoundTo2((ci.PriceNoWear + incomeValue) * 0.5);
        ci.PriceBeforeWear = RoundTo2((ci.PriceBeforeWear + incomeValue) * 0.5);
    }

    // 9. Ownership share.
    factor = 1.0;
    price = ApplyVPodil(&in, decree, price, usedVPodil, factor);
    ci.PriceNoWearNoKp = RoundTo2(ci.PriceNoWearNoKp * factor);
    ci.PriceNoWear = RoundTo2(ci.PriceNoWear * factor);

    // 10. Results.
    ci.FinalPriceNoKp = WithoutKp(price, kp);
    ci.FinalPrice = ci.ObjectPrice = price;
    if (result) {
        TVXDataObject& out = *result;
        out.SetByte("Paragraf", JinaStavbaParagraf(decree));
        out.SetBool("Is Ki", VyhlaskaAtLeast(decree, VYHLASKA_279_1997));
        out.SetBool("Is Kp", !income);
        out.SetByte("PKI", static_cast<uint8_t>(KiPriloha(decree)));
        out.SetByte("PKP", static_cast<uint8_t>(KpPriloha(decree)));
        out.SetString("PAR KKP", KpParagraf(decree));
        out.SetBool("USED PAMATKA", usedPamatka);
        out.SetBool("USED NEDOSTAVBA", usedNedostavba);
        out.SetBool("USED OPOTREBENI", wearAllowed);
        out.SetBool("USED RADON", usedRadon);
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
