/*
 * Checks and prices engineering structures. The calculation multiplies the entered unit price by
 * the depth factor and the coefficients, then by the quantity, and passes the result through the
 * movable-structure reduction, the common adjustments and the ownership share. Two prices run side
 * by side, one with Kp and one without. The figures go to the price record, optionally to a result
 * record for the report, and at the end back into the method's own input.
 */
#include "IngStavba.h"

#include "Adjustments.h"
#include "Budova.h"
#include "BuildingData.h"
#include "CalcInfo.h"
#include "DecreeCommon.h"
#include "EngineeringTables.h"
#include "Income.h"
#include "K5.h"
#include "Ki.h"
#include "Kp.h"
#include "Method.h"
#include "ObjectCategory.h"
#include "Review.h"
#include "Rounding.h"
#include "VXConsistList.h"
#include "VXDataClassObject.h"
#include "VXDataObject.h"
#include "VXExpression.h"
#include "VXString.h"

#include <cmath>

namespace {

// The byte value that stands for "no choice made" in "Typ", "Objekt" and "Konstrukce".
constexpr uint8_t kNotChosen = 255;

TVXString Text(const char* text) {
    return text ? TVXString(text) : TVXString();
}

bool IsPipeline(uint8_t typ) {
    return typ == 11 || typ == 12;
}

bool NotGivenOr0(double x) {
    return std::isnan(x) || x == 0.0;
}

} // namespace

// The factor grows by 0.1 per step, and the offset 1.50001 instead of 1.5 keeps an exact half
// metre in the lower step. A depth of 2.5 gives floor(1.99998) = 1 and so 1.1, while 2.6 gives
// floor(2.19998) = 2 and so 1.2. A depth of 2 or less, or NaN, gives 1.0.
double IngHloubkaPrirazka(double depth) {
    if (!(depth > 2.0)) return 1.0;
    return 1.0 + std::floor(2.0 * (depth - 1.50001)) * 0.1;
}

// The findings are delivered through the list alone; the return value is false on every path.
bool CheckIngStavba(TVXMethod* method, TVXConsistList& list) {
    if (!method) return false;
    TVXDataObject& in = method->Input;
    const VyhlaskaCode decree = MethodVyhlaska(method);
    const uint8_t typ = in.GetByte("Typ");
    // A sample table has no choices or prices to offer: the valuer is told which table is missing,
    // not that his choice or unit price is.
    const TVXString missing =
        typ == kNotChosen || !NotGivenOr0(in.GetDouble("Jed cena"))
            ? TVXString()
            : IngPriceMissingText(decree, typ, in.GetByte("Objekt"), in.GetByte("Konstrukce"));
    if (typ == kNotChosen) list.AddError("Není určen typ stavy."_vx, "Typ"_vx);
    // A missing table replaces the errors on the object, the construction and the unit price,
    // since the user could not cure those by choosing again. The quantity is still checked.
    if (!missing.IsEmpty()) {
        list.AddError(missing, "Typ"_vx);
    } else {
        if (in.GetByte("Objekt") == kNotChosen)
            list.AddError("Není určena specifikace typu stavy."_vx, "Objekt"_vx);
        if (in.GetByte("Konstrukce") == kNotChosen)
            list.AddError("Není určena konstrukce."_vx, "Konstrukce"_vx);
    }
    if (NotGivenOr0(in.GetExpression("Mnozstvi").Evaluate()))
        list.AddError("Chybí množství."_vx, "Mnozstvi"_vx);
    if (missing.IsEmpty() && NotGivenOr0(in.GetDouble("Jed cena")))
        list.AddError("Chybí jednotková cena."_vx, "Jed cena"_vx);
    // The object number is needed to look for the Ki table, so the coefficient tables are checked
    // only once type and object are both chosen.
    if (typ != kNotChosen && in.GetByte("Objekt") != kNotChosen) {
        // A sample Ki or Kp table prices the object with 1.0: the valuer is told which table is missing.
        const TVXString kiMissing = KiMissingText(method, OC_ING_STAVBA, static_cast<uint8_t>(typ - 1),
                                                  static_cast<uint8_t>(in.GetByte("Objekt") - 1));
        if (!kiMissing.IsEmpty()) list.AddWarning(kiMissing, "KP.Sel Ki"_vx);
        const TVXString kpMissing = KpMissingText(method);
        if (!kpMissing.IsEmpty()) list.AddWarning(kpMissing, "KP.Korekce KP"_vx);
    }
    CheckStructureAdjustments(in, list, decree);
    return false;
}

// Returns null when no creator has been installed in the hooks or there is no method, so callers
// must be ready for no frame.
TVXFrame* CreateIngStavbaFrame(TVXMethod* method, TVXForm* objectWindow) {
    const TBuildingFrameHooks::Creator hook = BuildingFrameHooks().Ing;
    if (!hook || !method) return nullptr;
    return hook(method, objectWindow, method->MethodDesc ? method->MethodDesc->Vyhlaska : VYHLASKA_NOT_SET);
}

double ComputeIngStavba(TVXMethod* method, CalcInfo* info, TVXDataClassObject* result) {
    if (!method) return 0.0;
    // The caller may pass no price record; the scratch one lets the rest of the code write its
    // figures without testing for null.
    CalcInfo scratch;
    CalcInfo& ci = info ? *info : scratch;
    TVXDataObject& in = method->Input;
    const VyhlaskaCode decree = MethodVyhlaska(method);
    const bool bank = VyhlaskaIsBank(decree);

    // 1. Start.
    const uint8_t typ = in.GetByte("Typ");
    const uint8_t objekt = in.GetByte("Objekt");
    const uint8_t konstrukce = in.GetByte("Konstrukce");
    // Without an object or construction the prices are zeroed and the function leaves early, so
    // the result record and the prices stored in the input keep what they held before.
    if (objekt == kNotChosen || konstrukce == kNotChosen) {
        ci.Flags = 0x27;
        ci.BasePrice = ci.AdjustedPrice = ci.EnclosedVolume = ci.FinalPrice = 0.0;
        return 0.0;
    }
    // The record numbers types and objects from 1, while the Ki lookup and the SKP code take them
    // from 0: type 11 is passed as 10.
    const uint8_t type = static_cast<uint8_t>(typ - 1), subType = static_cast<uint8_t>(objekt - 1);

    // 2. Unit price and depth.
    const double jc = in.GetDouble("Jed cena");
    const bool hloubka = IsPipeline(typ);
    const double D = hloubka ? IngHloubkaPrirazka(in.GetDouble("Hloubka")) : 1.0;

    // 3. Start of the price record.
    ci.Flags = 0x27;
    ci.BasePrice = jc;
    ci.K5 = ci.Ki = ci.Kp = 1.0;

    // 4. Coefficients.
    double k5 = 1.0, ki = 1.0, kp = 1.0, okp = 1.0;
    uint8_t kkp = 0;
    bool isKp = false;
    if (bank) {
        k5 = GetKoeficientK5(method);
        ki = LookupKi(method, OC_ING_STAVBA, type, subType);
        ci.K5 = k5;
        ci.Ki = ki;
        ci.Flags |= CI_K5 | CI_KI;
    }
    k5 = GetKoeficientK5(method);
    ci.K5 = k5;
    // For a decree before 279/1997 that is not a bank one, Ki and Kp stay 1.0 and K5 is the only
    // coefficient that changes the price.
    if (VyhlaskaAtLeast(decree, VYHLASKA_279_1997) && !bank) {
        ki = GetKi(method, OC_ING_STAVBA, type, subType);
        if (in.GetByte("MainTyp") == 1)
            kp = ComputeKp(method, okp, kkp, nullptr);
        else
            kp = ApplyKp(method, OC_ING_STAVBA, typ, kkp, okp);
        ci.Ki = ki;
        ci.Kp = kp;
        ci.Flags |= CI_K5 | CI_KI;
        // In an income method Kp is looked up but not applied to the price.
        isKp = !IsVynosAdminMethod(method, false);
    }

    // 5. Price.
    double N = RoundToCents(jc * D * k5 * ki);
    double U;
    if (isKp) {
        ci.Flags |= CI_KP;
        U = RoundToCents(jc * D * k5 * ki * kp);
    } else {
        // Setting kp back to 1.0 keeps the adjustments and the division for FinalPriceNoKp from
        // removing a Kp that was never applied.
        kp = 1.0;
        U = RoundToCents(jc * D * k5 * ki);
    }
    ci.AdjustedPrice = U;
    const double q = in.GetExpression("Mnozstvi").Evaluate();
    double M = 0.0;
    if (!std::isnan(q)) {
        // The quantity is rounded to two places before it multiplies, so the price matches the
        // quantity stored in the price record. U of 1100 and a quantity of 12.5 give M = 13,750.
        // If the expression has no value, M stays 0.
        const double Q = RoundTo2(q);
        ci.EnclosedVolume = Q;
        M = RoundToCents(U * Q);
        N = RoundToCents(N * Q);
    }
    double Z = M;
    // A movable structure keeps 90 % of the price, taken from both running prices so that they
    // stay comparable: 13,750 becomes 12,375.
    if (in.GetBool("Stavba movita")) {
        Z = RoundToCents(M * 0.9);
        N = RoundToCents(N * 0.9);
    }

    // 6. Adjustments.
    const TBuildingAdjusted a = ApplyBuildingAdjustments(
        in, decree, Z, {.Category = OC_ING_STAVBA, .Kp = kp, .AnalyticWearPanel = false}, ci);
    double P = a.Price;
    bool usedVPodil = false;
    // These two prices are taken before the ownership share and are not scaled by it below.
    ci.PriceNoKp = N;
    ci.PriceBeforeWear = Z;
    double factor = 1.0;
    // The share is applied to the final price first; its factor then brings the two prices without
    // wear, which this function does not compute itself, down to the same share.
    P = ApplyVPodil(&in, decree, P, usedVPodil, factor);
    ci.PriceNoWearNoKp = RoundTo2(ci.PriceNoWearNoKp * factor);
    ci.PriceNoWear = RoundTo2(ci.PriceNoWear * factor);
    ci.FinalPrice = P;
    ci.FinalPriceNoKp = P / kp;
    ci.ObjectPrice = P;

    if (result) {
        // 7. Result items.
        TVXDataObject& out = *result;
        out.SetByte("Paragraf", VyhlaskaAtLeast(decree, VYHLASKA_279_1997) ? 4 : 5);
        out.SetByte("Par movita", MovableParagraph(decree));
        out.SetString("Nazev typu", Text(IngNazev(decree, typ)));
        out.SetString("Nazev titulek1", Text(IngPopisek1(decree, typ)));
        out.SetString("Nazev druhu", Text(IngVolba1Nazev(decree, typ, objekt)));
        // The title gains the type's own label in brackets when there is one and ends with a colon
        // either way.
        TVXString titulek2 = "Konstrukční charakteristika"_vx;
        if (const char* label = IngPopisek2(decree, typ)) {
            titulek2 += " (";
            titulek2 += label;
            titulek2 += ")";
        }
        titulek2 += ":";
        out.SetString("Nazev titulek2", titulek2);
        out.SetString("Nazev spec", Text(IngVolba2Nazev(decree, typ, konstrukce)));
        out.SetDouble("Prirazka", D);
        out.SetDouble("Jed cena", jc);
        out.SetString("Jednotka", Text(IngJednotka(decree, typ)));
        out.SetString("Jednotka ex", IngJednotkaText(decree, typ, false));
        out.SetBool("Is hloubka", hloubka);
        out.SetDouble("Upravena cena", U);
        out.SetDouble("M cena", M);
        out.SetString("Kod SKP", FormatSkpCode(method, OC_ING_STAVBA, type, subType));
        out.SetDouble("K5", k5);
        out.SetByte("Priloha K5", static_cast<uint8_t>(GetK5Priloha(decree)));
        out.SetDouble("KI", ki);
        out.SetDouble("KP", kp);
        out.SetDouble("OKP", okp);
        out.SetDouble("Korekce", in.GetDouble("KP.Korekce"));
        out.SetByte("PKI", static_cast<uint8_t>(KiPriloha(decree)));
        out.SetByte("PKP", static_cast<uint8_t>(KpPriloha(decree)));
        out.SetString("Par KKP", KpParagraf(decree));
        out.SetBool("Is KKP", kkp != 0);
        out.SetBool("Is KP", isKp);
        out.SetBool("Is KI", VyhlaskaAtLeast(decree, VYHLASKA_279_1997));
        out.SetBool("USED PAMATKA", a.UsedPamatka);
        out.SetBool("USED NEDOSTAVBA", a.UsedNedostavba);
        out.SetBool("USED OPOTREBENI", a.WearAllowed);
        out.SetBool("USED RADON", a.UsedRadon);
        out.SetBool("USED VPODIL", usedVPodil);

        // 8. Savings-bank figures; unlike a building's they never replace the price.
        const double k = in.GetDouble("Nedostavba.Koeficient");
        const double q0 = std::isnan(q) ? 0.0 : q;
        // The unit price is worked back from the total, before the movable reduction: 13,750 /
        // 12.5 = 1100. A quantity of 0 gives 0 instead of a division by zero.
        const double j = q0 > 0.0 ? RoundTo2(M / q0) : 0.0;
        out.SetDouble("BUZ_OP", q0);
        out.SetDouble("BUZ_JCena", j);
        out.SetDouble("BUZ_JCS", j * k);
        out.SetDouble("BUZ_Rozestavenost", k * 100.0);
        out.SetDouble("BUZ_Opotrebeni", a.WearPercent);
        out.SetDouble("BUZ_RCS", RoundToThousands(M * k));
        out.SetDouble("BUZ_VHS", P);
        if (ReviewDword(method, "Typ stavby") == 2) {
            out.SetDouble("BUZ_RCB", RoundToThousands(M * k));
            out.SetDouble("BUZ_VHB", P);
        } else {
            out.SetDouble("BUZ_RCB", M);
            // Outside "Typ stavby" 2 this is the total less wear: 20 % wear on 13,750 leaves
            // 11,000.
            out.SetDouble("BUZ_VHB", (100.0 - a.WearPercent) * M * 0.01);
        }
        out.SetWord("BUZ_Stari", in.GetWord("Opotrebeni.Stari"));
        out.SetWord("BUZ_Dalsi zivotnost", in.GetWord("Opotrebeni.Dalsi zivotnost"));
    }

    // 9. End.
    in.SetDouble("NCena", N);
    in.SetDouble("ZCena", Z);
    in.SetDouble("Cena", P);
    return P;
}
