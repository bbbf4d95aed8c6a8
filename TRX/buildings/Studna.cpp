/*
 * Checks and prices a well. ComputeStudna sorts the well into a type, a profile class and a depth
 * class, adds up the dug part, the drilled part and the pumps to a base price, and multiplies this
 * by the coefficients the decree knows. The loss of purpose, the shared building adjustments and
 * the share follow in that order, each working on the price left by the one before. The
 * intermediate figures are kept in locals up to the end because the result items report them one
 * by one. CheckStudna reports missing entries, which the computation itself takes as 0.
 */
#include "Structures.h"

#include "Adjustments.h"
#include "CalcInfo.h"
#include "Catalogue.h"
#include "CatalogueVariants.h"
#include "DecreeCommon.h"
#include "Income.h"
#include "K5.h"
#include "Ki.h"
#include "Kp.h"
#include "Method.h"
#include "Review.h"
#include "Rounding.h"
#include "StructureTables.h"
#include "VXConsistList.h"
#include "VXDataClassObject.h"
#include "VXDataObject.h"
#include "VXString.h"

#include <cmath>

namespace {

// Not given counts as 0: the check already reports the missing depth.
double Depth(TVXDataObject& in, const char* item) {
    const double d = in.GetDouble(item);
    return std::isnan(d) ? 0.0 : RoundTo2(d);
}

// Both 0 and 255 mean that there is no pump; without this test 255 would be priced as a number of
// pumps.
bool PumpCount(uint8_t n) {
    return n != 0 && n != 255;
}

// A Kp of 0 (a correction of -100 % before 338/2001) leaves the price undivided.
double KpDivisor(double kp) {
    return kp != 0.0 ? kp : 1.0;
}

} // namespace

// The hooks are created at the first call and every caller gets the same object, so they can be
// set and read through this one function whatever the start-up order.
TStructureFrameHooks& StructureFrameHooks() {
    static TStructureFrameHooks hooks;
    return hooks;
}

const SelItem* StudnaTypItems() {
    return StructureTables::StudnaTyp.Rows;
}

uint32_t StudnaJCena(uint8_t profileClass, uint8_t depthClass) {
    return StructureTables::StudnaJCena.At(profileClass, depthClass);
}

uint32_t StudnaManPumpa(uint8_t profileClass, uint8_t depthClass) {
    return StructureTables::StudnaManPumpa.At(profileClass, depthClass);
}

uint32_t StudnaElPumpa(uint8_t profileClass, uint8_t depthClass) {
    return StructureTables::StudnaElPumpa.At(profileClass, depthClass);
}

// Findings go to the list; the return value is false whether or not there are any.
bool CheckStudna(TVXMethod* method, TVXConsistList& list) {
    if (!method) return false;
    TVXDataObject& in = method->Input;
    const VyhlaskaCode decree = MethodVyhlaska(method);
    const double depth = in.GetDouble("Hloubka");
    // A missing depth is NaN, which does not compare equal to 0, hence the two tests.
    if (std::isnan(depth) || depth == 0.0) list.AddError("Chybí hloubka studny."_vx, "Hloubka"_vx);
    if (in.GetByte("Typ") == 1 && in.GetWord("Prumer") == 0)
        list.AddError("Chybí profil studny."_vx, "Prumer"_vx);
    // A sample Ki or Kp table prices the object with 1.0: the valuer is told which table is missing.
    const TVXString kiMissing = KiMissingText(method, OC_STUDNA, 0, 0);
    if (!kiMissing.IsEmpty()) list.AddWarning(kiMissing, "KP.Sel Ki"_vx);
    const TVXString kpMissing = KpMissingText(method);
    if (!kpMissing.IsEmpty()) list.AddWarning(kpMissing, "KP.Korekce KP"_vx);
    CheckStructureAdjustments(in, list, decree);
    return false;
}

TVXFrame* CreateStudnaFrame(TVXMethod* method, TVXForm* objectWindow) {
    return CreateFrameThrough(StructureFrameHooks().Studna, method, objectWindow);
}

double ComputeStudna(TVXMethod* method, CalcInfo* info, TVXDataClassObject* result) {
    if (!method) return 0.0;
    // Without a caller's record the figures go to a scratch one, so the steps below can write to
    // ci without testing info.
    CalcInfo scratch;
    CalcInfo& ci = info ? *info : scratch;
    TVXDataObject& in = method->Input;
    const VyhlaskaCode decree = MethodVyhlaska(method);

    // 1.-3. Type, depths and profile class.
    const uint8_t entered = in.GetByte("Typ");
    uint8_t type = entered;
    double depth = Depth(in, "Hloubka");
    const double profile = RoundToInt(in.GetWord("Prumer"));
    double dugDepth = 0.0;
    bool drilledPart = false, dug = false, combined = false, five = false, ten = false;
    // A combined well is dug at the top and drilled below. Its depth is first the dug depth, so
    // that the dug bands price that part alone; the full depth is read again afterwards.
    if (type == 3) {
        dugDepth = Depth(in, "Hloubka kop");
        depth = dugDepth;
        combined = true;
    }
    uint8_t profileClass = 0;
    if (type == 1 || type == 3) {
        drilledPart = true;
        profileClass = 1;
        // Each limit belongs to the lower class: 150 mm is class 1, 151 mm class 2, 300 mm still
        // class 2, 500 mm still class 3. A drilled well above 500 mm is priced as a dug one, with
        // type and class 0.
        if (profile > 150) profileClass = 2;
        if (profile > 300) profileClass = 3;
        if (profile > 500) {
            type = 0;
            profileClass = 0;
        }
    } else if (type == 2) {
        // Type 2 is priced as a drilled well of the smallest profile class, whatever "Prumer"
        // holds.
        drilledPart = true;
        type = 1;
        profileClass = 1;
    }

    // 4.-5. Dug part.
    double price = 0.0, bandPrice = 0.0, bandDepth = 0.0, bandUnit = 0.0;
    uint8_t depthClass = 0;
    if (type == 0 || type == 3) {
        dug = true;
        // The price per metre rises by bands, and each metre is charged at the rate of its own
        // band. The band variables hold the deepest band reached, for the report.
        if (depth <= 5.0) {
            price = RoundToCents(1950.0 * depth);
            bandDepth = depth;
            bandPrice = price;
            bandUnit = 1950.0;
        } else if (depth <= 10.0) {
            five = true;
            // 9750 is the price of the first five metres, 5 × 1950. A depth of 7 m gives 2 × 3810
            // + 9750 = 17 370.
            price = RoundToCents((depth - 5.0) * 3810.0 + 9750.0);
            bandDepth = depth - 5.0;
            bandPrice = price - 9750.0;
            bandUnit = 3810.0;
        } else {
            five = ten = true;
            // 28 800 covers the first ten metres, 9750 + 5 × 3810. A depth of 12 m gives 2 × 5200
            // + 28 800 = 39 200.
            price = RoundToCents((depth - 10.0) * 5200.0 + 28800.0);
            bandDepth = depth - 10.0;
            bandPrice = price - 28800.0;
            bandUnit = 5200.0;
        }
        if (type == 3) depth = Depth(in, "Hloubka");
        // For a dug well this class selects the pump prices; a combined well has it set anew in
        // the drilled part.
        depthClass = depth > 10.0 ? 2 : depth > 5.0 ? 1 : 0;
    }

    // 6. Drilled part.
    double drilled = 0.0, drilledUnit = 0.0, drilledLength = 0.0;
    if (type == 1 || type == 3) {
        depth = Depth(in, "Hloubka");
        depthClass = 0;
        if (depth > 10.0) depthClass = 1;
        // The middle class reaches 25 m for the smallest profile and 20 m for the others: a well
        // of 22 m is in class 1 with profile class 1, but in class 2 with profile class 2.
        if (depth > (profileClass == 1 ? 25.0 : 20.0)) depthClass = 2;
        drilledUnit = StudnaJCena(profileClass, depthClass);
        // The unit price follows the full depth, but only the metres below the dug part are
        // charged. With 6 m dug of 20 m in all, 14 m are charged at the rate for 20 m. A purely
        // drilled well has a dug depth of 0.
        drilledLength = depth - dugDepth;
        drilled = RoundToCents(drilledLength * drilledUnit);
        price += drilled;
    }

    // 7. Pumps.
    double manUnit = 0.0, elUnit = 0.0, manPrice = 0.0, elPrice = 0.0;
    const uint8_t man = in.GetByte("Man pumpa"), el = in.GetByte("El pumpa");
    // Pump prices depend on the profile and depth classes, so this step must come after both parts
    // are sorted.
    if (PumpCount(man)) {
        manUnit = StudnaManPumpa(profileClass, depthClass);
        manPrice = RoundToCents(man * manUnit);
    }
    if (PumpCount(el)) {
        elUnit = StudnaElPumpa(profileClass, depthClass);
        elPrice = RoundToCents(el * elUnit);
    }
    price += manPrice + elPrice;

    // 8. Base price.
    const double base = price;
    // The flags are assigned here and extended by the later steps, so nothing of an earlier use of
    // the record remains. The coefficients start at 1.0 for decrees that do not apply them.
    ci.Flags = CI_BASE_PRICE;
    ci.BasePrice = base;
    ci.K5 = ci.Ki = ci.Kp = 1.0;

    // 9. Coefficients.
    double k5 = 1.0, ki = 1.0, kp = 1.0, okp = 1.0;
    uint8_t kkp = 0;
    bool isKp = false;
    // Bank decrees use K5 and a Ki from LookupKi, with no Kp. Otherwise K5 applies from 295/1995
    // and Ki and Kp from 279/1997; under 178/1994 the base price stays unchanged.
    if (VyhlaskaIsBank(decree)) {
        k5 = GetKoeficientK5(method);
        ki = LookupKi(method, OC_STUDNA, 0, 0);
        ci.Flags |= CI_K5 | CI_KI;
        ci.K5 = k5;
        ci.Ki = ki;
    } else {
        if (VyhlaskaAtLeast(decree, VYHLASKA_279_1997)) {
            ki = GetKi(method, OC_STUDNA, 0, 0);
            kp = ComputeKp(method, okp, kkp, nullptr);
            isKp = !IsVynosAdminMethod(method, false);
            ci.Flags |= CI_KI | CI_KP;
            ci.Ki = ki;
            ci.Kp = kp;
        }
        if (VyhlaskaAtLeast(decree, VYHLASKA_295_1995)) {
            k5 = GetKoeficientK5(method);
            ci.Flags |= CI_K5;
            ci.K5 = k5;
        }
    }
    double priceNoKp = RoundToCents(base * k5 * ki);
    if (isKp) {
        price = RoundToCents(base * k5 * ki * kp);
    } else {
        price = priceNoKp;
        // A Kp that is not applied becomes 1.0, because the worn shares and the divisions below
        // use kp without asking isKp.
        kp = 1.0;
    }

    // 10. A well that no longer serves its purpose.
    const bool dry = !in.GetBool("Slouzi trvale");
    double serving = 1.0;
    if (dry) {
        // The working type decides: a dug well keeps a fifth of its price, 50 000 becoming 10 000,
        // while the others drop to nothing. A drilled well above 500 mm counts as dug here too.
        if (type == 0) {
            serving = 0.2;
            price = RoundToCents(price * 0.2);
        } else {
            serving = 0.0;
            price = priceNoKp = 0.0;
        }
    }
    ci.Flags |= CI_ADJUSTED_PRICE;
    ci.AdjustedPrice = price;
    const double uPrice = price;

    // 11.-13. Monument, unfinished building, wear and radon; the pumps and the drilled part of a
    // combined well are worn apart when asked, and come back after the wear.
    double pumps = 0.0, pumpWear = 0.0, drilledAdj = 0.0, drilledWear = 0.0;
    bool pumpsApart = false, kombiApart = false;
    // Takes the separately worn parts out of p and returns what is left of them after their own
    // wear. With nothing ticked, p is unchanged and 0 is returned. The locals are captured by
    // reference, so the result items can report the amounts afterwards.
    const auto wornApart = [&](double& p) {
        // The pump and drilling prices are still base prices; the share brings them to the level
        // of the adjusted price. Pumps of 20 000 at a share of 1.2 with 30 % wear take 24 000 out
        // of p, lose 7200 and return 16 800.
        const double share = k5 * ki * kp * serving * in.GetDouble("Nedostavba.Koeficient");
        if (in.GetBool("Is opotrebeni pumpy")) {
            pumpsApart = true;
            pumps = (manPrice + elPrice) * share;
            pumpWear = pumps * in.GetDouble("Opotrebeni pump") * 0.01;
            p -= pumps;
        }
        if (type == 3 && in.GetBool("Is opotrebeni kombi")) {
            kombiApart = true;
            drilledAdj = drilled * share;
            drilledWear = drilledAdj * in.GetDouble("Opotrebeni kombi") * 0.01;
            p -= drilledAdj;
        }
        return (pumps - pumpWear) + (drilledAdj - drilledWear);
    };
    const TBuildingAdjusted a = ApplyBuildingAdjustments(in, decree, price,
                                                         {.Category = OC_STUDNA,
                                                          .Kp = KpDivisor(kp),
                                                          .AnalyticWearPanel = false,
                                                          .WearBaseAlways = false,
                                                          .WornApart = wornApart},
                                                         ci);
    // Without wear there is no wear base, so the report shows the price from before the
    // adjustments.
    const double vPrice = a.WearAllowed ? a.WearBase : uPrice;
    const double oPrice = a.WornPrice;
    const double w = a.WearPercent;
    bool usedVPodil = false;
    price = a.Price;
    ci.PriceNoKp = priceNoKp;
    ci.PriceBeforeWear = a.UnfinishedPrice;
    double factor = 1.0;
    // This must follow ApplyBuildingAdjustments: the two figures without wear are read from ci
    // below, and nothing else in this method fills them. They are scaled by the same factor so
    // that they stay in step with the final price.
    price = ApplyVPodil(&in, decree, price, usedVPodil, factor);
    ci.PriceNoWearNoKp = RoundTo2(ci.PriceNoWearNoKp * factor);
    ci.PriceNoWear = RoundTo2(ci.PriceNoWear * factor);
    // Kp is divided out of the finished price: 120 000 at a Kp of 1.2 gives 100 000.
    ci.FinalPriceNoKp = price / KpDivisor(kp);
    ci.Flags |= CI_FINAL_PRICE;
    ci.FinalPrice = ci.ObjectPrice = price;

    // 14. Result items.
    if (result) {
        TVXDataObject& out = *result;
        // The paragraph is 10 up to 295/1995 and 9 from 279/1997 on.
        out.SetByte("PARAGRAF", VyhlaskaAtMost(decree, VYHLASKA_295_1995) ? 10 : 9);
        out.SetString("NAZEV TYPU STUDNY", ChoiceCaption(entered, StudnaTypItems()));
        out.SetString("KOD SKP", FormatSkpCode(method, OC_STUDNA, type, 0));
        out.SetBool("IS VRTANA", drilledPart);
        out.SetBool("IS KOPANA", dug);
        out.SetBool("IS KOMBINOVANA", combined);
        out.SetBool("IS MAN PUMPA", PumpCount(man));
        out.SetBool("IS EL PUMPA", PumpCount(el));
        out.SetBool("IS GREAT FIVE", five);
        out.SetBool("IS GREAT TEN", ten);
        out.SetBool("IS SUCHA", dry);
        out.SetDouble("ZBYT CENA", bandPrice);
        out.SetDouble("VRT CENA", drilled);
        out.SetDouble("ZBYT HLOUBKA", bandDepth);
        out.SetDouble("VRT HLOUBKA", drilledLength);
        out.SetDouble("JCENA", bandUnit);
        out.SetDouble("JCMP", manUnit);
        out.SetDouble("JCEP", elUnit);
        out.SetDouble("VRT JCENA", drilledUnit);
        // The constants behind the dug bands, repeated for the report: 19 050 is the second five
        // metres, 5 × 3810, and with 9750 makes up the 28 800 used above. They must be changed
        // together with the bands.
        out.SetDouble("KONST J5", 1950.0);
        out.SetDouble("KONST J10", 3810.0);
        out.SetDouble("KONST C5", 9750.0);
        out.SetDouble("KONST C10", 19050.0);
        out.SetDouble("EL PUMPA CENA", elPrice);
        out.SetDouble("MAN PUMPA CENA", manPrice);
        out.SetDouble("ZAKLADNI CENA", base);
        out.SetDouble("U CENA", uPrice);
        out.SetDouble("V CENA", vPrice);
        out.SetDouble("O CENA", oPrice);
        out.SetDouble("K5", k5);
        out.SetByte("Priloha K5", static_cast<uint8_t>(GetK5Priloha(decree)));
        out.SetDouble("KI", ki);
        out.SetDouble("KP", kp);
        out.SetDouble("OKP", okp);
        out.SetBool("Is KKP", kkp != 0);
        out.SetBool("IS KOEF", VyhlaskaAtLeast(decree, VYHLASKA_295_1995));
        out.SetBool("IS KI", VyhlaskaAtLeast(decree, VYHLASKA_279_1997));
        out.SetBool("IS KP", isKp);
        out.SetByte("PKI", static_cast<uint8_t>(KiPriloha(decree)));
        out.SetByte("PKP", static_cast<uint8_t>(KpPriloha(decree)));
        out.SetString("Par KKP", KpParagraf(decree));
        out.SetDouble("Korekce", in.GetDouble("KP.Korekce"));
        out.SetBool("USED PAMATKA", a.UsedPamatka);
        out.SetBool("USED OPOTREBENI", a.WearAllowed);
        out.SetBool("USED NEDOSTAVBA", a.UsedNedostavba);
        out.SetBool("USED RADON", a.UsedRadon);
        out.SetBool("USED VPODIL", usedVPodil);
        out.SetBool("IS OPOTREBENI KOMBI", kombiApart);
        out.SetBool("IS OPOTREBENI PUMP", pumpsApart);
        out.SetBool("IS SPECIAL OPOTREBENI", kombiApart || pumpsApart);
        out.SetDouble("OPOTREBENI PUMP CENA", pumpWear);
        out.SetDouble("OPOTREBENI KOMBI CENA", drilledWear);
        out.SetDouble("PUMPY CENA", pumps);
        out.SetDouble("VRT CENA UPR", drilledAdj);
        const double k = in.GetDouble("Nedostavba.Koeficient");
        out.SetDouble("BUZ_OP", depth);
        // A depth of 0 gives a unit price of 0 instead of a division by zero. A price of 60 000 at
        // 12 m makes 5000 per metre, and a coefficient of 0.8 turns it into 4000 for "BUZ_JCS".
        const double perMetre = depth > 0.0 ? RoundTo2(price / depth) : 0.0;
        out.SetDouble("BUZ_JCena", perMetre);
        out.SetDouble("BUZ_JCS", perMetre * k);
        out.SetDouble("BUZ_Rozestavenost", k * 100.0);
        out.SetDouble("BUZ_RCS", RoundToThousands(price * k));
        out.SetDouble("BUZ_RCB",
                      ReviewDword(method, "Typ stavby") == 2 ? RoundToThousands(price * k) : price);
        out.SetWord("BUZ_Stari", in.GetWord("Opotrebeni.Stari"));
        out.SetWord("BUZ_Dalsi zivotnost", in.GetWord("Opotrebeni.Dalsi zivotnost"));
        out.SetDouble("BUZ_Opotrebeni", w);
        out.SetDouble("BUZ_VHS", price * (100.0 - w) * 0.01);
        out.SetDouble("BUZ_VHB", price * (100.0 - w) * 0.01);
    }

    // 15. End.
    in.SetDouble("Cena", price);
    return price;
}

void RegisterStudna() {
    CompleteKind("Studna", &CheckStudna, &CreateStudnaFrame, &ComputeStudna, nullptr);
}
