/*
 * Checks and values units in buildings, halls and family houses. Units in buildings and halls
 * share ComputeUnit; a unit in a house has its own computation, which takes a share of the whole
 * house by volume before 617/2006 and the unit's own area from then on. Both build a unit price
 * from coefficients, multiply it by a quantity, and pass the running price P by reference through
 * the adjustments, the accessories and the ownership share. Each step starts from the price the
 * last one left and keeps the CalcInfo figures in step, so their order matters.
 */
#include "Byty.h"

#include "Adjustments.h"
#include "BuildingData.h"
#include "BuildingTables.h"
#include "CalcInfo.h"
#include "Catalogue.h"
#include "ConstructionShares.h"
#include "DecreeCommon.h"
#include "Domek.h"
#include "HouseTables.h"
#include "Income.h"
#include "K5.h"
#include "Ki.h"
#include "Kp.h"
#include "Method.h"
#include "Object.h"
#include "Rounding.h"
#include "VXConsistList.h"
#include "VXDataClassObject.h"
#include "VXDataObject.h"
#include "VXExpression.h"
#include "VXList.h"
#include "VXString.h"
#include "Wear.h"

#include <cmath>

namespace {

struct TAccessoryList {
    const char* list;
    const char* sum;    // the result item of the list's sum
    const char* prefix; // of the accessory's findings in the unit's list
};

// The row position is the index into TAccessorySums::list, used both when the sums are built and
// when they are written, so a row moved here moves its sum as well.
const TAccessoryList kAccessories[4] = {
    {"Prislusenstvi objekty", "Prisl obj", "Příslušenství - stavby - "},
    {"Prislusenstvi pozemky", "Prisl poz", "Příslušenství - pozemky - "},
    {"Prislusenstvi porosty", "Prisl por", "Příslušenství - porosty - "},
    {"Prislusenstvi bremena", "Prisl brem", "Příslušenství - břemena - "},
};

// K1 per mille by "Konstrukce".
constexpr double kK1Budova[8] = {939, 1158, 1132, 993, 1037, 1241, 1032, 1029};
// Entry 0 means a K1 of 1.075. Both tables have eight entries, and ComputeUnit sets an index of 8
// or more to 0 before reading them.
constexpr double kK1Hala[8] = {1075, 1040, 1132, 998, 1003, 728, 948, 936};

// The accessory's first method; none for a row of a stored file without an object or methods.
TVXMethod* AccessoryMethod(TVXDataObject* row) {
    // A missing object or one of another class gives null from the cast. Only the method at index
    // 0 is valued; further methods of the object do not enter the unit.
    auto* object = row ? dynamic_cast<TVXObject*>(row->GetBasic("Object")) : nullptr;
    if (!object || object->MethodCount() == 0) return nullptr;
    return object->GetMethod(0);
}

// Both checks run this first, before they reach the accessories through their rows.
void LinkAccessories(TVXMethod* method) {
    for (const TAccessoryList& a : kAccessories)
        LinkAccessoryObjects(method, a.list);
}

// Every finding of every accessory's own check, as a warning of the unit.
void CollectAccessoryFindings(TVXMethod* method, TVXConsistList& list) {
    for (const TAccessoryList& a : kAccessories) {
        const TVXString prefix = Utf8ToVX(a.prefix);
        TVXList* rows = method->Input.GetList(a.list);
        for (uint16_t i = 0, n = ListCount(rows); i < n; ++i) {
            TVXMethod* accessory = AccessoryMethod(ListRecord(rows, i));
            if (!accessory) continue;
            // The findings go into a list of their own first, so that an accessory's error reaches
            // the unit as a warning only. The unit can still be valued: ComputeAccessories leaves
            // such an accessory out.
            TVXConsistList own;
            accessory->IsConsistent(own);
            for (int j = 0; j < own.Count(); ++j) {
                const TVXConsistItem item = own.GetItem(j);
                list.AddWarning(prefix + item.text, item.item);
            }
        }
    }
}

// Holds the full prices of the accessories; the unit's share of them is taken later, in
// AddCoOwnershipShare.
struct TAccessorySums {
    double list[4] = {};
    double total = 0.0;
    // Per CalcInfo field of the computed accessories.
    double finalNoKp = 0.0, noWear = 0.0, object = 0.0, noWearNoKp = 0.0;
    // Set by any row present, even one that could not be computed, so the result tells "no
    // accessories" apart from "accessories worth 0".
    bool any = false;
};

// Checks and computes every accessory; one whose check finds an error, or a row without an object
// or method, gets "Status" 0 and adds nothing.
TAccessorySums ComputeAccessories(TVXDataObject& in) {
    TAccessorySums s;
    for (int l = 0; l < 4; ++l) {
        TVXList* rows = in.GetList(kAccessories[l].list);
        for (uint16_t i = 0, n = ListCount(rows); i < n; ++i) {
            TVXDataObject* row = ListRecord(rows, i);
            if (!row) continue;
            s.any = true;
            TVXMethod* accessory = AccessoryMethod(row);
            bool computed = false;
            if (accessory) {
                TVXConsistList own;
                // The check is repeated here, so the status follows the accessory's present input
                // and not an earlier check of the unit.
                accessory->IsConsistent(own);
                if (!own.IsError()) {
                    CalcInfo ci;
                    accessory->Calculate(&ci);
                    const double a = ci.FinalPrice;
                    s.list[l] += a;
                    s.total += a;
                    s.finalNoKp += ci.FinalPriceNoKp;
                    s.noWear += ci.PriceNoWear;
                    s.object += ci.ObjectPrice;
                    s.noWearNoKp += ci.PriceNoWearNoKp;
                    row->SetInt8("Status", -1);
                    row->SetDouble("Cena", a);
                    computed = true;
                }
            }
            // The row's "Cena" keeps whatever it held; "Status" 0 is what tells that it is not in
            // the sums.
            if (!computed) row->SetInt8("Status", 0);
        }
    }
    return s;
}

// The unit takes s1 / s2 of its accessories (s2 of 0 counts as 1) into the price and four of
// CalcInfo's intermediate prices; returns the share.
double AddCoOwnershipShare(TVXDataObject& in, const TAccessorySums& s, double& P, CalcInfo& ci) {
    const double s1 = in.GetDword("SPodil 1");
    double s2 = in.GetDword("SPodil 2");
    // Keeps the divisions below defined when no denominator was entered.
    if (s2 == 0.0) s2 = 1.0;
    // Accessories worth 90000 with a share of 125 / 1000 add 11250. The product is rounded once,
    // after the division.
    const double H = RoundTo2(s.total * s1 / s2);
    P = RoundTo2(P + H);
    // The final price is replaced by P, which already holds the adjusted price, while the four
    // figures below are added to because they carry their own values from the adjustments.
    ci.FinalPrice = P;
    ci.FinalPriceNoKp += RoundTo2(s.finalNoKp * s1 / s2);
    ci.PriceNoWear += RoundTo2(s.noWear * s1 / s2);
    ci.ObjectPrice += RoundTo2(s.object * s1 / s2);
    ci.PriceNoWearNoKp += RoundTo2(s.noWearNoKp * s1 / s2);
    return H;
}

void WriteAccessoryResults(TVXDataObject& out, const TAccessorySums& s) {
    for (int l = 0; l < 4; ++l)
        out.SetDouble(kAccessories[l].sum, s.list[l]);
    // These are the full prices before the share s1 / s2; the part the unit takes is written
    // separately as "SPodil U cena".
    out.SetDouble("Prisl sum", s.list[0] + s.list[1] + s.list[2] + s.list[3]);
    out.SetBool("Is prislusenstvi", s.any);
}

// The sum of RoundTo2 of the rows' areas; a row not given makes the sum not given.
double SumAreas(TVXDataObject& in, const char* list, bool& trueExpr, bool* extra) {
    double sum = 0.0;
    TVXList* rows = in.GetList(list);
    for (uint16_t i = 0, n = ListCount(rows); i < n; ++i) {
        TVXDataObject* row = ListRecord(rows, i);
        if (!row) continue;
        const TVXExpression& plocha = row->GetExpression("Plocha");
        // Each row is rounded before it is added, so the sum agrees with rows shown to two
        // decimals: two rows of 10.004 give 20.00, not 20.01.
        sum += RoundTo2(plocha.Evaluate());
        // Both flags are only set here and not cleared, so one flag can collect over several
        // lists.
        if (plocha.IsTrueExpression()) trueExpr = true;
        if (extra) *extra = true;
    }
    return sum;
}

// A, B, T and G are sums as entered, BU, TU and GU the same sums after weighting, and Q is the
// area that is multiplied by the unit price. Lists that the decree does not count leave their
// members at 0.
struct TUnitAreas {
    double A = 0.0, B = 0.0, T = 0.0, G = 0.0, BU = 0.0, TU = 0.0, GU = 0.0, Q = 0.0;
    bool trueExpr = false, extra = false;
};

// Rooms in full, balconies at 0.17, terraces and cellars at 0.1 from 127/1999 (from 617/2006 for a
// family house), low rooms at 0.8 from 3/2008.
TUnitAreas UnitAreas(TVXDataObject& in, VyhlaskaCode decree, bool withBT) {
    TUnitAreas a;
    // The rooms pass no "extra" flag: it reports only rows in the additional lists.
    a.A = SumAreas(in, "Plocha", a.trueExpr, nullptr);
    if (withBT) {
        a.B = SumAreas(in, "Plocha B", a.trueExpr, &a.extra);
        a.T = SumAreas(in, "Plocha T", a.trueExpr, &a.extra);
    }
    if (VyhlaskaAtLeast(decree, VYHLASKA_3_2008)) a.G = SumAreas(in, "Plocha G", a.trueExpr, &a.extra);
    a.BU = RoundTo2(a.B * 0.17);
    a.TU = RoundTo2(a.T * 0.1);
    a.GU = RoundTo2(a.G * 0.8);
    // With A 60, B 5, T 10 and no G, the weighted parts are 0.85 and 1.00 and Q is 61.85. A NaN in
    // any counted list makes Q NaN as well.
    a.Q = a.A + a.BU + a.TU + a.GU;
    return a;
}

void WriteAreaResults(TVXDataObject& out, const TUnitAreas& a, TVXDataObject& in, VyhlaskaCode decree) {
    out.SetDouble("PP", a.A);
    out.SetDouble("PP B", a.B);
    out.SetDouble("PP T", a.T);
    out.SetDouble("PP G", a.G);
    out.SetDouble("PP BU", a.BU);
    out.SetDouble("PP TU", a.TU);
    out.SetDouble("PP GU", a.GU);
    out.SetDouble("PP C", a.Q);
    if (VyhlaskaAtLeast(decree, VYHLASKA_3_2008)) {
        out.SetBool("Is plocha G", ListCount(in.GetList("Plocha G")) > 0);
        // From 3/2008 the labels move terraces from the second group to the first. The factors
        // belong to the lists, not to the labels: "Plocha B" keeps 0.17 and "Plocha T" 0.1.
        out.SetString("Text B", "balkonů teras a pavlačí"_vx);
        out.SetString("Text T", "sklepů a půd, ne místnosti"_vx);
    } else {
        out.SetBool("Is plocha G", false);
        out.SetString("Text B", "balkonů"_vx);
        out.SetString("Text T", "teras a sklepů"_vx);
    }
    out.SetBool("Is plochy ex", a.extra);
    out.SetBool("Is true expr", a.trueExpr);
}

TVXString CaptionOrNotGiven(int32_t code, const SelItem* table) {
    const TVXString caption = ChoiceCaption(code, table);
    return caption.IsEmpty() ? "neuvedeno"_vx : caption;
}

// With the limit switched on, K4 is held between 0.8 and 1.2: 1.35 becomes 1.2 and sets "larger",
// while exactly 1.2 sets neither flag. With it switched off, K4 passes unchanged. The callers keep
// the unlimited value separately for the result.
bool LimitK4(TVXDataObject& in, double& k4, bool& larger, bool& smaller) {
    larger = smaller = false;
    if (!in.GetBool("Omezit K4")) return false;
    if (k4 > 1.2) {
        k4 = 1.2;
        larger = true;
    } else if (k4 < 0.8) {
        k4 = 0.8;
        smaller = true;
    }
    return true;
}

// The adjustments from the monument to the income part, shared by every unit; P enters as the
// price before them and leaves as the price after the income part.
struct TAdjusted {
    bool pamatka = false, nedostavba = false, opotrebeni = true, radon = false, vynos = false;
};

TAdjusted ApplyAdjustments(TVXMethod* method, VyhlaskaCode decree, ObjectCategory category, double cz0,
                           double kp, double& P, CalcInfo& ci, TVXDataClassObject* result) {
    TVXDataObject& in = method->Input;
    // Kept because P is overwritten below, while the price before wear has to report the value on
    // entry.
    const double R = P;
    const TBuildingAdjusted a =
        ApplyBuildingAdjustments(in, decree, R, {.Category = category, .NedostavbaMode = 1, .Kp = kp}, ci);
    TAdjusted used{.pamatka = a.UsedPamatka,
                   .nedostavba = a.UsedNedostavba,
                   .opotrebeni = a.WearAllowed,
                   .radon = a.UsedRadon};
    P = a.Price;
    // The coefficient is a fraction and the completion a percentage: 0.75 is stored as 75 in the
    // input, the review and CalcInfo.
    const double d = in.GetDouble("Nedostavba.Koeficient") * 100.0;
    in.SetDouble("Rozestavenost", d);
    SetReviewDouble(method, "Rozestavenost", d);
    ci.Completion = d;
    ci.PriceNoKp = cz0;
    ci.PriceBeforeWear = R;
    if (result && a.WearAllowed) result->SetBool("Is amo table", a.WearMethod == 4);
    // Divides Kp back out, so kp must not be 0; the callers pass 1.0 when Kp does not apply. It
    // stands before the income part, so the income value does not enter this figure.
    ci.FinalPriceNoKp = P / kp;

    // The income part exists only for decrees before 173/2000. When it is used, three intermediate
    // prices become the mean of cost and income: 800000 and 600000 give 700000. The figures
    // without Kp keep the cost value.
    if (VyhlaskaBefore(decree, VYHLASKA_173_2000)) {
        double income = 0.0;
        P = CalcVynos(&in, decree, P, ci.PriceNoWearNoKp, used.vynos, income);
        if (used.vynos) {
            ci.PriceNoWear = RoundTo2((ci.PriceNoWear + income) * 0.5);
            ci.PriceBeforeWear = RoundTo2((ci.PriceBeforeWear + income) * 0.5);
            ci.ObjectPrice = RoundTo2((ci.ObjectPrice + income) * 0.5);
        }
    }
    return used;
}

// ApplyVPodil returns the price and also the factor it used, and the same factor is applied to the
// intermediate prices so that they stay comparable with the final one. It has to run after the
// accessories are added, because their share belongs to the price being divided.
bool ApplyOwnershipShare(TVXDataObject& in, VyhlaskaCode decree, double& P, CalcInfo& ci) {
    bool used = false;
    double factor = 1.0;
    P = ApplyVPodil(&in, decree, P, used, factor);
    ci.FinalPrice = P;
    ci.PriceNoWearNoKp = RoundTo2(ci.PriceNoWearNoKp * factor);
    ci.PriceNoWear = RoundTo2(ci.PriceNoWear * factor);
    ci.ObjectPrice = RoundTo2(ci.ObjectPrice * factor);
    ci.FinalPriceNoKp = RoundTo2(ci.FinalPriceNoKp * factor);
    return used;
}

void WriteCommonResults(TVXDataObject& out, TVXDataObject& in, VyhlaskaCode decree, const TAdjusted& used,
                        bool usedVPodil) {
    out.SetByte("Priloha K5", static_cast<uint8_t>(GetK5Priloha(decree)));
    out.SetDouble("Korekce", in.GetDouble("KP.Korekce"));
    out.SetBool("Is compute K4", true);
    // Follows the decree alone, whatever value Ki has.
    out.SetBool("Is KI", VyhlaskaAtLeast(decree, VYHLASKA_279_1997));
    out.SetByte("PKI", static_cast<uint8_t>(KiPriloha(decree)));
    out.SetByte("PKP", static_cast<uint8_t>(KpPriloha(decree)));
    out.SetString("Par KKP", KpParagraf(decree));
    out.SetBool("USED PAMATKA", used.pamatka);
    out.SetBool("USED NEDOSTAVBA", used.nedostavba);
    out.SetBool("USED OPOTREBENI", used.opotrebeni);
    out.SetBool("USED RADON", used.radon);
    out.SetBool("USED VYNOS", used.vynos);
    out.SetBool("USED VPODIL", usedVPodil);
}

// True for the given kind of flat under 173/2000 and 338/2001 only. Such a flat gets its Kp under
// a code of its own, 101 to 103, with type 0, instead of the object category and type.
bool Flat56(uint16_t kind, uint16_t flatKind, VyhlaskaCode decree) {
    return kind == flatKind &&
           (VyhlaskaEqual(decree, VYHLASKA_173_2000) || VyhlaskaEqual(decree, VYHLASKA_338_2001));
}

// One computation for units in buildings and in halls. The hall flag selects the tables, the
// category and the order of K5, and leaves out the accessories.
double ComputeUnit(TVXMethod* method, CalcInfo* info, TVXDataClassObject* result, bool hall) {
    if (!method) return 0.0;
    // Stands in when the caller passes no CalcInfo, so the steps below can write through ci
    // without testing for null.
    CalcInfo scratch;
    CalcInfo& ci = info ? *info : scratch;
    TVXDataObject& in = method->Input;
    const VyhlaskaCode decree = MethodVyhlaska(method);
    const bool bank = VyhlaskaIsBank(decree);
    const uint16_t kind = method->Variant ? method->Variant->Kind : 0;
    const ObjectCategory category = hall ? OC_HALA : OC_BUDOVA;

    // 1. Start.
    const uint32_t typ = in.GetDword("Typ");
    uint8_t konstrukce = in.GetByte("Konstrukce");
    // Guards the eight-entry K1 tables. The 0 is also written back, so the input names the same
    // construction that the price was computed with.
    if (konstrukce >= 8) {
        konstrukce = 0;
        in.SetByte("Konstrukce", 0);
    }

    // 2. Floor areas.
    const TUnitAreas areas = UnitAreas(in, decree, VyhlaskaAtLeast(decree, VYHLASKA_127_1999));

    // 3. Base price, K1 and K4.
    double zc = 0.0;
    // Only kind 10 in a building takes its base price by the decree; the other units are priced by
    // the type alone.
    if (hall)
        zc = BytHalaZakladniCena(typ);
    else
        zc = kind == 10 ? BytBudovaZakladniCenaDleVyhlasky(decree, typ) : BytBudovaZakladniCena(typ);
    // The tables hold thousandths: construction 1 in a building, 1158, gives 1.158.
    const double k1 = 0.001 * (hall ? kK1Hala : kK1Budova)[konstrukce];
    // For added constructions priced by the valuer this call can run ComputeUnit again from
    // inside, with a CalcInfo of its own, so the steps above have to give the same outcome when
    // repeated.
    const double sk4 = ComputeK4(method);
    double k4 = sk4;
    bool larger = false, smaller = false;
    LimitK4(in, k4, larger, smaller);
    // Ki and Kp are not flagged yet; their flags are added below in the branches that use them.
    ci.Flags = CI_BASE_PRICE | CI_ADJUSTED_PRICE | CI_FINAL_PRICE | CI_K1 | CI_K4 | CI_K5;
    ci.BasePrice = zc;
    ci.K1 = k1;
    ci.K4 = k4;
    // 1.0 is neutral in the price product, so a coefficient that the decree does not use changes
    // nothing.
    ci.K5 = ci.Ki = ci.Kp = 1.0;

    // 4. K5, Ki and Kp.
    double k5 = 1.0, ki = 1.0, kp = 1.0, okp = 1.0;
    bool isKp = true;
    uint8_t kkp = 0;
    if (bank && VyhlaskaAtLeast(decree, VYHLASKA_127_1999)) {
        // A unit in a hall takes its K5 before Ki, one in a building after it; the value is the same.
        if (hall) k5 = GetKoeficientK5(method);
        ki = LookupKi(method, category, static_cast<uint8_t>(typ), 0);
        ci.Flags |= CI_KI;
        ci.K5 = k5;
        ci.Ki = ki;
    } else {
        const bool early = VyhlaskaBefore(decree, VYHLASKA_173_2000);
        // The income flag of the input is passed on only for decrees before 173/2000, the same
        // limit that ApplyAdjustments sets for the income part.
        isKp = !IsVynosAdminMethod(method, early && in.GetBool("Vynos.Is vynos"));
    }
    // K5 is taken here for every unit, whichever branch ran above.
    k5 = GetKoeficientK5(method);
    ci.K5 = k5;
    // Decrees before 279/1997 fall into the other branch along with the bank ones, so their Ki
    // stays 1.0 and Kp is switched off.
    if (VyhlaskaAtLeast(decree, VYHLASKA_279_1997) && !bank) {
        ki = GetKi(method, category, static_cast<uint8_t>(typ), 0);
        const bool flat = Flat56(kind, hall ? 8 : 7, decree);
        // A flat of kind 7 under 173/2000 is looked up as 101 with type 0; under 540/2002 the same
        // flat goes by its category and "Typ".
        const uint8_t c = flat ? (hall ? 102 : 101) : category;
        const uint8_t t = flat ? 0 : static_cast<uint8_t>(typ);
        kp = ApplyKp(method, c, t, kkp, okp);
        ci.Flags |= CI_KI;
        ci.Ki = ki;
        ci.Kp = kp;
    } else {
        // A savings-bank unit never gets Kp.
        isKp = false;
    }

    // 5. Price.
    const double u0 = RoundToCents(zc * k1 * k4 * k5 * ki);
    double u = u0;
    if (isKp) {
        ci.Flags |= CI_KP;
        // The whole product is computed again instead of multiplying u0, which is already rounded.
        // For a product of 2200 and a Kp of 1.5 the unit price is 3300.
        u = RoundToCents(zc * k1 * k4 * k5 * ki * kp);
    } else {
        // Resets a Kp that may have been looked up above: ApplyAdjustments divides by kp, and the
        // result shows it.
        kp = 1.0;
    }
    ci.AdjustedPrice = u;
    // A unit price of 3300 and a Q of 61.85 give 204105.
    const double cz = RoundToCents(u * areas.Q);
    const double cz0 = RoundToCents(u0 * areas.Q);

    // 6. to 8. Adjustments up to the income part.
    double P = cz;
    const TAdjusted used = ApplyAdjustments(method, decree, category, cz0, kp, P, ci, result);

    // 9. and 10. Accessories and the co-ownership share; a unit in a hall adds none.
    const double P0 = P;
    // Stays empty for a hall, so the accessory total and share in the result are 0 there.
    TAccessorySums sums;
    double H = 0.0;
    if (hall) {
        // Does for a hall what AddCoOwnershipShare does for a building: rounds P and stores it as
        // the final price.
        P = RoundTo2(P);
        ci.FinalPrice = P;
    } else {
        sums = ComputeAccessories(in);
        H = AddCoOwnershipShare(in, sums, P, ci);
    }
    // Price with the accessories but before the ownership share; together with P0 it lets the
    // result show what the accessories added.
    const double P1 = P;

    // 11. Ownership share; a flat of a multi-flat house has no price from 540/2002 unless unfinished.
    const bool usedVPodil = ApplyOwnershipShare(in, decree, P, ci);
    double ncena = cz0, zcena = cz;
    // Comes after all the steps, since each of them writes some of these fields and would undo the
    // zeros, and because ApplyAdjustments decides whether the unit counts as unfinished. The unit
    // price, P0 and P1 keep their computed values for the result.
    if (!hall && kind == 7 && VyhlaskaAtLeast(decree, VYHLASKA_540_2002) && (typ == 9 || typ == 10) &&
        !used.nedostavba) {
        P = ncena = zcena = 0.0;
        ci.FinalPrice = ci.PriceNoKp = ci.PriceBeforeWear = ci.PriceNoWear = ci.ObjectPrice = 0.0;
        ci.FinalPriceNoKp = ci.PriceNoWearNoKp = 0.0;
    }

    // 12. Result items.
    if (result) {
        TVXDataObject& out = *result;
        const SelItem* purposes = hall ? HalaUcelItems(decree) : BudovaUcelItems(decree, kind == 10);
        out.SetString("Nazev typu", CaptionOrNotGiven(static_cast<int32_t>(typ), purposes));
        out.SetString("Nazev konstr", CaptionOrNotGiven(konstrukce, HalaStenyItems()));
        out.SetString("Kod SKP", FormatSkpCode(method, category, static_cast<uint8_t>(typ), 0));
        out.SetByte("Paragraf", 13);
        out.SetByte("Druh", category);
        out.SetDouble("K1", k1);
        out.SetDouble("K4", k4);
        out.SetDouble("K5", k5);
        out.SetDouble("KI", ki);
        out.SetDouble("KP", kp);
        out.SetDouble("OKP", okp);
        out.SetBool("Is KKP", kkp != 0);
        // The sum of the equipment before the limit, next to the "K4" that entered the price.
        out.SetDouble("SK4", sk4);
        WriteAreaResults(out, areas, in, decree);
        out.SetDouble("Jed cena", zc);
        out.SetDouble("Zakladni cena", cz);
        out.SetDouble("Upravena cena", u);
        if (!hall) WriteAccessoryResults(out, sums);
        out.SetBool("Is vetsi K4", larger);
        out.SetBool("Is mensi K4", smaller);
        out.SetBool("Is KP", isKp);
        WriteCommonResults(out, in, decree, used, usedVPodil);
        out.SetDouble("Puvodni cena", P0);
        out.SetDouble("Nova cena", P1);
        out.SetDouble("SPodil V cena", sums.total);
        out.SetDouble("SPodil U cena", H);
    }

    // 13. End.
    in.SetDouble("NCena", ncena);
    in.SetDouble("ZCena", zcena);
    in.SetDouble("Cena", P);
    return P;
}

// The rows of "Plocha" whose area is not given or 0.
void CheckUnitAreaRows(TVXDataObject& in, TVXConsistList& list) {
    TVXList* rows = in.GetList("Plocha");
    for (uint16_t i = 0, n = ListCount(rows); i < n; ++i) {
        TVXDataObject* row = ListRecord(rows, i);
        if (!row) continue;
        const double a = row->GetExpression("Plocha").Evaluate();
        if (std::isnan(a) || a == 0.0) list.AddError("Musí být vyplněna podlahová plocha."_vx, "Plocha"_vx);
    }
}

void CheckAdjustments(TVXDataObject& in, TVXConsistList& list, VyhlaskaCode decree) {
    CheckPamatka(in.GetDataObject("Pamatka"), list, decree);
    CheckOpotrebeni(in.GetDataObject("Opotrebeni"), list, decree);
    CheckRadon(in.GetDataObject("Radon"), list);
    CheckVPodil(in.GetDataObject("VPodil"), list);
    CheckVynos(in.GetDataObject("Vynos"), list, decree);
}

bool Empty(TVXDataObject& in, const char* list) {
    return ListCount(in.GetList(list)) == 0;
}

} // namespace

// The return value is false in every case; the outcome is in the list.
bool CheckBytBudovaHala(TVXMethod* method, TVXConsistList& list) {
    if (!method) return false;
    TVXDataObject& in = method->Input;
    const VyhlaskaCode decree = MethodVyhlaska(method);

    LinkAccessories(method);
    // One filled list of any sort is enough. "Plocha G" counts only from 3/2008, matching
    // UnitAreas, so before that low rooms alone do not satisfy the check.
    if (Empty(in, "Plocha") && Empty(in, "Plocha B") && Empty(in, "Plocha T") &&
        (VyhlaskaBefore(decree, VYHLASKA_3_2008) || Empty(in, "Plocha G")))
        list.AddError("Musí být vyplněna alespoň jedna podlahová plocha."_vx, "Plocha"_vx);
    CheckUnitAreaRows(in, list);
    CheckVybaveni(&in, list, in.GetByte("Typ stavby"), decree);
    CheckAdjustments(in, list, decree);
    CollectAccessoryFindings(method, list);
    return false;
}

double ComputeBytBudova(TVXMethod* method, CalcInfo* info, TVXDataClassObject* result) {
    return ComputeUnit(method, info, result, false);
}

double ComputeBytHala(TVXMethod* method, CalcInfo* info, TVXDataClassObject* result) {
    return ComputeUnit(method, info, result, true);
}

bool CheckBytDomek(TVXMethod* method, TVXConsistList& list) {
    if (!method) return false;
    TVXDataObject& in = method->Input;
    const VyhlaskaCode decree = MethodVyhlaska(method);

    LinkAccessories(method);
    // The branch matches the two ways ComputeBytDomek values the unit: by its own areas from
    // 617/2006, by a share of the house volume before.
    if (VyhlaskaAtLeast(decree, VYHLASKA_617_2006)) {
        if (Empty(in, "Plocha") && Empty(in, "Plocha B") && Empty(in, "Plocha T"))
            list.AddError("Musí být vyplněno alespoň jedna podlahová plocha."_vx, "Plocha"_vx);
        CheckUnitAreaRows(in, list);
    } else {
        if (Empty(in, "OP")) list.AddError("Musí být zadán alespoň jeden obestavěný prostor."_vx, "OP"_vx);
        TVXList* volumes = in.GetList("OP");
        for (uint16_t i = 0, n = ListCount(volumes); i < n; ++i)
            if (TVXDataObject* row = ListRecord(volumes, i)) CheckObestavenyProstor(row, list);
        if (Empty(in, "P plocha"))
            list.AddError("Musí být zadána alespoň jedna podlahová plocha bytu."_vx, "P plocha"_vx);
        TVXList* areas = in.GetList("P plocha");
        for (uint16_t i = 0, n = ListCount(areas); i < n; ++i)
            if (TVXDataObject* row = ListRecord(areas, i)) CheckPodlahovaPlocha(row, list);
        // This total is the divisor of the unit's share. Without it the computation leaves the
        // share at 1 and would value the unit as the whole house.
        const double total = in.GetDouble("Plocha celkem");
        if (std::isnan(total) || total == 0.0)
            list.AddError("Musí být zadána Celková podlahová plocha."_vx, "Plocha celkem"_vx);
        CheckVybaveni(&in, list, in.GetByte("Typ stavby"), decree);
    }
    CheckAdjustments(in, list, decree);
    CollectAccessoryFindings(method, list);
    return false;
}

double ComputeBytDomek(TVXMethod* method, CalcInfo* info, TVXDataClassObject* result) {
    if (!method) return 0.0;
    CalcInfo scratch;
    CalcInfo& ci = info ? *info : scratch;
    TVXDataObject& in = method->Input;
    const VyhlaskaCode decree = MethodVyhlaska(method);
    const bool bank = VyhlaskaIsBank(decree);
    const uint16_t kind = method->Variant ? method->Variant->Kind : 0;
    // Selects the way of valuing for the rest of the function: by area, or by enclosed volume and
    // the unit's share.
    const bool byArea = VyhlaskaAtLeast(decree, VYHLASKA_617_2006);

    // 1. Type attributes.
    const uint8_t konstrukce = in.GetByte("D konstrukce");
    const uint8_t podsklepena = in.GetByte("Podsklepena");
    const uint8_t strecha = in.GetByte("Strecha");
    // A flat roof leaves no attic.
    if (strecha == 1) in.SetByte("Podkrovi", 0);
    const uint8_t podkrovi = in.GetByte("Podkrovi");
    const uint8_t patrovy = in.GetByte("Patrovy");
    // From 3/2008 a stored value is ignored and 0 is used.
    const uint8_t radovy = VyhlaskaAtLeast(decree, VYHLASKA_3_2008) ? 0 : in.GetByte("Radovy");
    // Packs the attributes into one type number: strecha 1, podsklepena 1, patrovy 0 and
    // konstrukce 2 give 16 + 8 + 0 + 2 = 26. The numbers are distinct only while konstrukce is
    // below 4 and patrovy and podsklepena are below 2.
    const uint8_t t = static_cast<uint8_t>(16 * strecha + 8 * podsklepena + 4 * patrovy + konstrukce);

    // 2. and 3. Quantities.
    double op = 0.0, jc = 0.0, kr = 1.0, kpk = 1.0;
    TUnitAreas areas;
    bool floorsTrueExpr = false;
    if (!byArea) {
        op = WalkEnclosedVolume(in);
        TVXList* floors = in.GetList("Podlazi");
        // A start value meant to differ from the first row's "Idx", so that this row opens a
        // group.
        uint8_t previous = 255;
        for (uint16_t i = 0, n = ListCount(floors); i < n; ++i) {
            TVXDataObject* row = ListRecord(floors, i);
            if (!row) continue;
            const uint8_t idx = row->GetByte("Idx");
            // Marks the row where "Idx" changes: 0, 0, 1 gives true, false, true. Rows of one
            // floor therefore have to be neighbours.
            row->SetBool("Is first item", idx != previous);
            previous = idx;
            row->SetString("Pristavba str", PristavbaLabel(in, row->GetByte("Pristavba")));
            if (row->GetExpression("Plocha").IsTrueExpression()) floorsTrueExpr = true;
        }
        jc = DomekZakladniCeny(t);
        kr = DomekRadovyKoef(radovy);
        kpk = DomekPodkroviKoef(patrovy, podkrovi);
    } else {
        areas = UnitAreas(in, decree, true);
        // Uses the same price table scaled by 4.6, so a table price of 2000 becomes 9200. The
        // coefficients kr and kpk stay 1.0, which lets one unit-price formula serve both ways.
        jc = 4.6 * DomekZakladniCeny(t);
    }
    const double sk4 = ComputeK4(method);
    double k4 = sk4;
    bool larger = false, smaller = false;
    LimitK4(in, k4, larger, smaller);
    // The volume is reported as a quantity in the first case; by area there is none in CalcInfo,
    // and K1 is reported as a neutral 1.0.
    if (!byArea) {
        ci.Flags = CI_BASE_PRICE | CI_ADJUSTED_PRICE | CI_QUANTITY | CI_FINAL_PRICE | CI_K4;
        ci.EnclosedVolume = op;
    } else {
        ci.Flags = CI_BASE_PRICE | CI_ADJUSTED_PRICE | CI_FINAL_PRICE | CI_K1 | CI_K4 | CI_K5;
        ci.K1 = 1.0;
    }
    ci.BasePrice = jc;
    ci.K4 = k4;
    ci.K5 = ci.Ki = ci.Kp = 1.0;

    // 4. K5, Ki and Kp.
    double k5 = 1.0, ki = 1.0, kp = 1.0, okp = 1.0;
    bool isKp = true;
    uint8_t kkp = 0;
    if (bank && VyhlaskaAtLeast(decree, VYHLASKA_127_1999)) {
        k5 = GetKoeficientK5(method);
        ki = LookupKi(method, OC_DOMEK, t, 0);
        ci.Flags |= CI_K5 | CI_KI;
        ci.K5 = k5;
        ci.Ki = ki;
        isKp = false;
    } else {
        isKp = !IsVynosAdminMethod(method,
                                   VyhlaskaBefore(decree, VYHLASKA_127_1999) && in.GetBool("Vynos.Is vynos"));
        // Unlike in ComputeUnit, K5 is taken only inside the branches, so a decree before 279/1997
        // leaves K5 and Ki at 1.0.
        if (VyhlaskaAtLeast(decree, VYHLASKA_279_1997) && !bank) {
            k5 = GetKoeficientK5(method);
            ki = GetKi(method, OC_DOMEK, t, 0);
            const bool flat = Flat56(kind, 9, decree);
            kp = ApplyKp(method, flat ? 103 : OC_DOMEK, flat ? 0 : t, kkp, okp);
            ci.Flags |= CI_K5 | CI_KI;
            ci.K5 = k5;
            ci.Ki = ki;
            ci.Kp = kp;
        } else {
            isKp = false;
        }
    }

    // 5. Unit prices.
    const double up0 = RoundToCents(jc * kr * kpk * k4 * k5 * ki);
    double up = up0;
    if (isKp) {
        ci.Flags |= CI_KP;
        up = RoundToCents(jc * kr * kpk * k4 * k5 * ki * kp);
    } else {
        // As in ComputeUnit, kp must be 1.0 when unused, because ApplyAdjustments divides by it.
        kp = 1.0;
    }
    ci.AdjustedPrice = up;

    // 6. Price before the adjustments: the unit's share of the house, or the unit by its area.
    double cz = 0.0, zcena = 0.0, ncena = 0.0, pp = 0.0, S = 1.0;
    if (!byArea) {
        // This is the price of the whole house; the unit's part is taken from it below.
        cz = RoundToCents(up * op);
        const double cz0 = RoundToCents(up0 * op);
        bool trueExpr = floorsTrueExpr;
        pp = SumAreas(in, "P plocha", trueExpr, nullptr);
        areas.trueExpr = trueExpr;
        const double total = in.GetDouble("Plocha celkem");
        // Areas of 75 out of 200 give a share of 0.3750, so a house of 4000000 leaves 1500000 for
        // the unit. A total that is NaN or 0 is not divided by.
        if (!std::isnan(total) && total != 0.0) S = RoundToDecimals(pp / RoundTo2(total), 4);
        zcena = RoundToCents(cz * S);
        ncena = RoundToCents(cz0 * S);
    } else {
        // Only the rooms are reported as the unit's area, while the price uses Q with the weighted
        // additional areas.
        pp = areas.A;
        cz = RoundToCents(up * areas.Q);
        ncena = RoundToCents(up0 * areas.Q);
        zcena = cz;
    }

    // 7. Adjustments up to the income part.
    double P = zcena;
    const TAdjusted used = ApplyAdjustments(method, decree, OC_DOMEK, ncena, kp, P, ci, result);

    // Accessories, co-ownership share and ownership share.
    const double P0 = P;
    // Accessories are computed once the unit itself has been adjusted, so wear and the other
    // adjustments of the unit do not touch their prices.
    const TAccessorySums sums = ComputeAccessories(in);
    const double U = AddCoOwnershipShare(in, sums, P, ci);
    const double P1 = P;
    const bool usedVPodil = ApplyOwnershipShare(in, decree, P, ci);

    if (result) {
        TVXDataObject& out = *result;
        out.SetByte("Paragraf", 13);
        out.SetByte("Par movita", MovableParagraph(decree));
        out.SetString("Nazev typ", DomekTypLabel(konstrukce, podsklepena, patrovy));
        out.SetString("Nazev radovy", ChoiceCaption(radovy, DomekRadovyItems()));
        out.SetString("Nazev podkrovi", ChoiceCaption(podkrovi, PodkroviItems()));
        out.SetString("Nazev sklep", ChoiceCaption(podsklepena, PodsklepeniItems()));
        out.SetString("Nazev konstr", ChoiceCaption(konstrukce, DomekStenyItems()));
        out.SetString("Nazev strecha", ChoiceCaption(strecha, DomekStrechaItems(decree)));
        out.SetString("Nazev patrovy", ChoiceCaption(patrovy, DomekPodlaziItems()));
        out.SetDouble("K4", k4);
        out.SetDouble("SK4", sk4);
        out.SetDouble("PP", pp);
        if (!byArea) {
            out.SetDouble("K radovy", kr);
            out.SetDouble("K podkrovi", kpk);
            out.SetDouble("Podil bytu", S);
            out.SetDouble("Celkem OP", op);
            out.SetBool("Is true expr", areas.trueExpr);
            out.SetBool("Is koeficient radovy", true);
            out.SetBool("Is radovy", radovy != 0);
        } else {
            WriteAreaResults(out, areas, in, decree);
        }
        out.SetDouble("Jed cena", jc);
        out.SetDouble("Upravena cena", up);
        // By volume this is the price of the whole house, not of the unit; "Podil bytu" gives the
        // part that went into the unit's price.
        out.SetDouble("Zakladni cena", cz);
        WriteAccessoryResults(out, sums);
        out.SetBool("Is vetsi K4", larger);
        out.SetBool("Is mensi K4", smaller);
        out.SetString("Kod SKP", FormatSkpCode(method, OC_DOMEK, t, 0));
        out.SetDouble("K5", k5);
        out.SetDouble("KI", ki);
        out.SetDouble("KP", kp);
        out.SetDouble("OKP", okp);
        out.SetBool("Is KKP", kkp != 0);
        out.SetBool("Is KP", isKp);
        WriteCommonResults(out, in, decree, used, usedVPodil);
        out.SetDouble("Puvodni cena", P0);
        out.SetDouble("Nova cena", P1);
        out.SetDouble("SPodil V cena", sums.total);
        out.SetDouble("SPodil U cena", U);
        out.SetBool("Is byt plocha", byArea);
    }

    // Both prices are already the unit's own, after its share of the house; "Cena" also includes
    // the adjustments, the accessories and the ownership share.
    in.SetDouble("NCena", ncena);
    in.SetDouble("ZCena", zcena);
    in.SetDouble("Cena", P);
    return P;
}
