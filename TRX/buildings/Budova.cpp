/*
 * Prices buildings and halls under the valuation decrees, checks their input and ties both kinds
 * to the catalogue. One shared calculation takes a table of constants for the kind, turns the
 * floor and volume rows of the method's input into coefficients and a unit price, and then applies
 * the adjustments, income and share. It writes its results back into the input as well as into the
 * optional CalcInfo and result object, so a calculation changes the record it reads. Registration
 * connects the check, frame, calculation and type conversion functions to named catalogue kinds
 * and builds the accessory descriptors for flats, which are later found by an identifier made from
 * decree and list.
 */
#include "Budova.h"

#include "Adjustments.h"
#include "Bremena.h"
#include "BuildingData.h"
#include "BuildingTables.h"
#include "Byty.h"
#include "CalcInfo.h"
#include "Catalogue.h"
#include "CatalogueRegistry.h"
#include "CatalogueVariants.h"
#include "ConstructionShares.h"
#include "DecreeCommon.h"
#include "DecreeEntries.h"
#include "Domek.h"
#include "HouseRecords.h"
#include "Income.h"
#include "IngStavba.h"
#include "K5.h"
#include "Ki.h"
#include "Korekce.h"
#include "Kp.h"
#include "Method.h"
#include "Object.h"
#include "RecordTables.h"
#include "Review.h"
#include "Rounding.h"
#include "VXConsistList.h"
#include "VXDataClassObject.h"
#include "VXDataObject.h"
#include "VXExpression.h"
#include "VXList.h"
#include "VXString.h"
#include "Wear.h"

#include <array>
#include <cmath>
#include <string>

namespace {

// K1 per mille by "Konstrukce".
constexpr double kK1Budova[8] = {939, 1158, 1132, 993, 1037, 1241, 1032, 1029};
constexpr double kK1Hala[8] = {1075, 1040, 1132, 998, 1003, 728, 948, 936};

// Holds what differs between a building and a hall, so that Compute needs no branch on the kind.
// Both k1 arrays must keep eight entries, because Compute limits the index to 0 to 7 before it
// reads them.
struct TKindConstants {
    ObjectCategory category;
    const double* k1;
    double k3Later; // the K3 numerator after 178/1994
    double k3Floor; // a later K3 at or below this becomes it; 0 for none
    double (*basePrice)(uint32_t code);
    const SelItem* (*purposes)(VyhlaskaCode decree);
};

// Fixes the second argument of BudovaUcelItems so that the function fits the one-parameter
// purposes pointer.
const SelItem* BudovaPurposes(VyhlaskaCode decree) {
    return BudovaUcelItems(decree, false);
}

const TKindConstants kBudova{OC_BUDOVA, kK1Budova, 2.1, 0.0, &BudovaZakladniCena, &BudovaPurposes};
const TKindConstants kHala{OC_HALA, kK1Hala, 2.8, 0.6, &HalaZakladniCena, &HalaUcelItems};

// Returns the final price, or 0 without a method. Both info and result may be null: a scratch
// CalcInfo then takes the intermediate values, and the result items are skipped. The input is
// updated in either case.
double Compute(TVXMethod* method, CalcInfo* info, TVXDataClassObject* result, const TKindConstants& kind) {
    if (!method) return 0.0;
    CalcInfo scratch;
    CalcInfo& ci = info ? *info : scratch;
    TVXDataObject& in = method->Input;
    const VyhlaskaCode decree = MethodVyhlaska(method);
    const bool bank = VyhlaskaIsBank(decree);

    // 1. Start.
    const uint32_t typ = in.GetDword("Typ");
    uint8_t konstrukce = in.GetByte("Konstrukce");
    // An index outside the K1 table falls back to the first entry. The correction is stored in the
    // input too, so that the record agrees with the K1 used in the price.
    if (konstrukce >= 8) {
        konstrukce = 0;
        in.SetByte("Konstrukce", 0);
    }

    // 2. Enclosed volume.
    const double op = WalkEnclosedVolume(in);

    // 3. Floors.
    double A = 0.0, S = 0.0, M = 0.0, g = 0.0, m = 0.0, h = 0.0, Z = 0.0;
    // 255 means "none yet" for p, the Idx of the previous row, and for f, the Idx of the first row
    // of type 0. In the loop A sums the areas and S the products of area and height, while g, m
    // and h describe the current floor: its total area, its largest single area and the height
    // belonging to that area.
    uint8_t floors = 0, p = 255, f = 255;
    uint16_t above = 0, below = 0;
    bool roomsListed = false, trueExpr = false;
    {
        TVXList* rows = in.GetList("Podlazi");
        const uint16_t n = ListCount(rows);
        for (uint16_t i = 0; i < n; ++i) {
            TVXDataObject* row = ListRecord(rows, i);
            if (!row) continue;
            const uint8_t idx = row->GetByte("Idx");
            // A change of Idx closes the previous floor and adds its area times its ruling height
            // to M. Rows of one floor must therefore follow each other; an Idx that returns later
            // is counted as another floor. Rows 100 x 3 and 20 x 4 with Idx 0, then 80 x 3 with
            // Idx 1, give M = 120 * 3 + 80 * 3 = 600, whereas S = 300 + 80 + 240 = 620.
            if (idx != p && p != 255) {
                M += RoundTo2(g * h);
                g = m = h = 0.0;
            }
            if (ListCount(row->GetList("Jednotky")) > 0) roomsListed = true;
            const TVXExpression& plocha = row->GetExpression("Plocha");
            double a = plocha.Evaluate();
            // An expression without a value counts as area 0; a NaN would otherwise spread through
            // every sum and into the price.
            a = std::isnan(a) ? 0.0 : RoundTo2(a);
            a = RoundTo2(a);
            if (plocha.IsTrueExpression()) trueExpr = true;
            A += a;
            const double v = RoundTo2(row->GetDouble("Vyska"));
            g += a;
            // The largest part of a floor decides its height. The comparison is strict, so among
            // equal areas the first row wins.
            if (a > m) {
                m = a;
                h = RoundTo2(v);
            }
            row->SetDouble("Soucin", RoundTo2(a * v));
            S += RoundTo2(a * v);
            if (idx != p) {
                ++floors;
                p = idx;
                row->SetBool("Is first item", true);
            } else {
                row->SetBool("Is first item", false);
            }
            // No change of Idx follows the last row, so the last floor has to be closed here.
            if (i + 1 == n) M += RoundTo2(g * h);
            row->SetString("Pristavba str", PristavbaLabel(in, row->GetByte("Pristavba")));
            const uint8_t type = row->GetByte("Typ");
            // above and below count rows, unlike floors, which counts changes of Idx. Z adds up
            // only the type 0 rows that share the Idx of the first such row: if all three rows of
            // the example above have type 0, above is 3 and Z is 120.
            if (type == 0) {
                ++above;
                if (f == 255) f = idx;
                if (idx == f) Z += a;
            } else if (type == 2) {
                ++below;
            }
        }
        in.SetWord("AdditionalBUZ.PP", below);
        in.SetWord("AdditionalBUZ.NP", above);
        in.SetDouble("AdditionalBUZ.Obestaveny prostor", op);
        in.SetDouble("AdditionalBUZ.Zastavena plocha", Z);
    }

    // 4. Base price and K1 to K4.
    const double zc = kind.basePrice(typ);
    const double k1 = 0.001 * kind.k1[konstrukce];
    // Without area or without volume these starting values stay: H and ZP show the plain sums, and
    // K2 and K3 remain 0, which brings the unit price to 0 as well.
    double H = S, ZP = A, k2 = 0.0, k3 = 0.0, k3k = 0.0;
    // The test also protects the divisions by A and by floors. For the example rows, A = 200 and M
    // = 600 on 2 floors give an average height H of 3.00 and an average area ZP of 100.00.
    if (A != 0.0 && S != 0.0) {
        H = RoundTo2(M / A);
        ZP = RoundTo2(A / floors);
        // An average that rounds to 0 would divide by zero: no K2 and K3, as without floors.
        if (H != 0.0 && ZP != 0.0) {
            // With ZP = 100, K2 = 6.6 / 100 + 0.92 = 0.986. With H = 3, K3 = 2.1 / 3 + 0.3 = 1.0
            // for a building, or 2.5 / 3 + 0.3 = 1.1333 for either kind under 178/1994.
            k2 = RoundToDecimals(6.6 / ZP + 0.92, 4);
            if (VyhlaskaEqual(decree, VYHLASKA_178_1994)) {
                k3k = 2.5;
            } else {
                k3k = kind.k3Later;
            }
            k3 = RoundToDecimals(k3k / H + 0.3, 4);
            // Only a hall has a lower limit, and not under 178/1994: at H = 14 the formula gives
            // 2.8 / 14 + 0.3 = 0.5, which is raised to 0.6.
            if (!VyhlaskaEqual(decree, VYHLASKA_178_1994) && kind.k3Floor > 0.0 && k3 <= kind.k3Floor)
                k3 = kind.k3Floor;
        }
    }
    // sk4 keeps the computed value for the result, while k4 is the one used in the price. With the
    // limit switched on, 1.35 is priced as 1.2 and reported as larger; values from 0.8 to 1.2 pass
    // unchanged.
    const double sk4 = ComputeK4(method);
    double k4 = sk4;
    bool larger = false, smaller = false;
    if (in.GetBool("Omezit K4")) {
        if (k4 > 1.2) {
            k4 = 1.2;
            larger = true;
        } else if (k4 < 0.8) {
            k4 = 0.8;
            smaller = true;
        }
    }
    // Plain assignment clears flags left in the caller's CalcInfo by an earlier run; the steps
    // below only add to them. K5, Ki and Kp start at 1.0 because not every decree branch sets all
    // three.
    ci.Flags = CI_BUILDING_START;
    ci.BasePrice = zc;
    ci.K1 = k1;
    ci.K2 = k2;
    ci.K3 = k3;
    ci.K4 = k4;
    ci.EnclosedVolume = op;
    ci.K5 = ci.Ki = ci.Kp = 1.0;

    // 5. K5, Ki and Kp.
    double k5 = 1.0, ki = 1.0, kp = 1.0, okp = 1.0;
    bool isKp = false;
    uint8_t kkp = 0;
    // Savings-bank decrees from 127/1999 on use Ki alone, leaving K5 and Kp at 1. Everything else
    // takes K5, and ordinary decrees from 279/1997 on also take Ki and Kp. Under older decrees
    // isKp is switched off again, so Kp cannot enter the price.
    if (bank && VyhlaskaAtLeast(decree, VYHLASKA_127_1999)) {
        ki = LookupKi(method, kind.category, static_cast<uint8_t>(typ), 0);
        ci.Flags |= CI_KI;
        ci.K5 = k5;
        ci.Ki = ki;
    } else {
        isKp = !IsVynosAdminMethod(method, in.GetBool("Vynos.Is vynos"));
        k5 = GetKoeficientK5(method);
        ci.K5 = k5;
        if (VyhlaskaAtLeast(decree, VYHLASKA_279_1997) && !bank) {
            ki = GetKi(method, kind.category, static_cast<uint8_t>(typ), 0);
            kp = ApplyKp(method, kind.category, static_cast<uint8_t>(typ), kkp, okp);
            ci.Flags |= CI_KI;
            ci.Ki = ki;
            ci.Kp = kp;
        } else {
            isKp = false;
        }
    }

    // 6. Price.
    const double u0 = RoundToCents(zc * k1 * k2 * k3 * k4 * k5 * ki);
    double u = u0;
    if (isKp) {
        ci.Flags |= CI_KP;
        u = RoundToCents(zc * k1 * k2 * k3 * k4 * k5 * ki * kp);
    } else {
        // The neutral value matters further down, where the final price is divided by kp to take
        // Kp out again.
        kp = 1.0;
    }
    ci.AdjustedPrice = u;
    double cz = RoundToCents(u * op);
    const double czBefore = cz;
    double cz0 = RoundToCents(u0 * op);
    // The 10 % reduction applies to both prices so that they differ by Kp alone. For u0 = 2000, Kp
    // = 2 and a volume of 1000, cz falls from 4,000,000 to 3,600,000 and cz0 from 2,000,000 to
    // 1,800,000. czBefore keeps the unreduced amount for the result item "Zakladni cena".
    if (MovableReduces(in, decree)) {
        cz = RoundToCents(cz * 0.9);
        cz0 = RoundToCents(cz0 * 0.9);
    }
    const double R = cz;

    // 7. Adjustments.
    const TBuildingAdjusted a = ApplyBuildingAdjustments(
        in, decree, R, {.Category = kind.category, .NedostavbaMode = 1, .Kp = kp}, ci);
    bool usedVynos = false, usedVPodil = false;
    double P = a.Price;
    const double k = in.GetDouble("Nedostavba.Koeficient");
    // The coefficient becomes a percentage, for example 0.65 becomes 65, and goes to the input,
    // the review and ci alike.
    const double d = k * 100.0;
    in.SetDouble("Rozestavenost", d);
    SetReviewDouble(method, "Rozestavenost", d);
    ci.Completion = d;
    ci.PriceNoKp = cz0;
    ci.PriceBeforeWear = R;
    if (result && a.WearAllowed) result->SetBool("Is amo table", a.WearMethod == 4);
    // Kp is divided out before income is mixed in, since income does not contain that factor.
    ci.FinalPriceNoKp = P / kp;

    double income = 0.0;
    P = CalcVynos(&in, decree, P, ci.PriceNoWearNoKp, usedVynos, income);
    // When income is used, these figures become the mean of price and income: 3,000,000 and
    // 2,000,000 give 2,500,000.
    if (usedVynos) {
        ci.PriceNoWear = RoundTo2((ci.PriceNoWear + income) * 0.5);
        ci.PriceBeforeWear = RoundTo2((ci.PriceBeforeWear + income) * 0.5);
        ci.ObjectPrice = RoundTo2((ci.ObjectPrice + income) * 0.5);
    }

    // The factor starts at 1, so that without a share the multiplications below change nothing
    // beyond rounding. With one, they bring the intermediate prices in ci to the same share as P.
    double factor = 1.0;
    P = ApplyVPodil(&in, decree, P, usedVPodil, factor);
    ci.PriceNoWearNoKp = RoundTo2(ci.PriceNoWearNoKp * factor);
    ci.PriceNoWear = RoundTo2(ci.PriceNoWear * factor);
    ci.ObjectPrice = RoundTo2(ci.ObjectPrice * factor);
    ci.FinalPriceNoKp = RoundTo2(ci.FinalPriceNoKp * factor);
    ci.FinalPrice = P;

    if (result) {
        // 8. Result items.
        TVXDataObject& out = *result;
        out.SetString("Nazev typu", ChoiceCaption(static_cast<int32_t>(typ), kind.purposes(decree)));
        out.SetString("Nazev konstr", ChoiceCaption(konstrukce, HalaStenyItems()));
        out.SetString("Kod SKP", FormatSkpCode(method, kind.category, static_cast<uint8_t>(typ), 0));
        // The paragraph number changes with 279/1997: 3 from that decree on, 4 before it.
        out.SetByte("Paragraf", VyhlaskaAtLeast(decree, VYHLASKA_279_1997) ? 3 : 4);
        out.SetByte("Par movita", MovableParagraph(decree));
        out.SetByte("Priloha K5", static_cast<uint8_t>(GetK5Priloha(decree)));
        out.SetByte("Druh", kind.category);
        out.SetDouble("K1", k1);
        out.SetDouble("K2", k2);
        out.SetDouble("K3", k3);
        out.SetDouble("K3K", k3k);
        out.SetDouble("K4", k4);
        out.SetDouble("K5", k5);
        out.SetDouble("KI", ki);
        out.SetDouble("KP", kp);
        out.SetDouble("SK4", sk4);
        out.SetDouble("Celkem OP", op);
        out.SetWord("Summa pater", floors);
        out.SetDouble("Summa ploch", A);
        out.SetDouble("Summa soucin", S);
        out.SetDouble("Summa soucin max", M);
        out.SetDouble("Prumer vyska", H);
        out.SetDouble("Prumer ZP", ZP);
        out.SetDouble("Jed cena", zc);
        out.SetDouble("Zakladni cena", czBefore);
        out.SetDouble("Upravena cena", u);
        out.SetBool("Is vetsi K4", larger);
        out.SetBool("Is mensi K4", smaller);
        out.SetBool("Is true expr", trueExpr);
        out.SetBool("Is compute K4", true);
        out.SetBool("Is KP", isKp);
        out.SetBool("Is KI", VyhlaskaAtLeast(decree, VYHLASKA_279_1997));
        out.SetByte("PKI", static_cast<uint8_t>(KiPriloha(decree)));
        out.SetByte("PKP", static_cast<uint8_t>(KpPriloha(decree)));
        out.SetBool("Is KKP", kkp != 0);
        out.SetDouble("OKP", okp);
        out.SetString("Par KKP", KpParagraf(decree));
        out.SetDouble("Korekce", in.GetDouble("KP.Korekce"));

        // 9. Savings-bank figures.
        double J = zc, Rp = R, F = P;
        // The rounded unit price is multiplied back by the volume, so Rp may differ slightly from
        // R. For R = 1,000,000 and a volume of 300.7, J = 3326 and Rp = 1,000,128; wear of 20 %
        // takes off 200,026 and leaves F = 800,102. A volume of 0 would divide by zero, so the
        // starting values are kept then.
        if (op > 0.0) {
            J = RoundToInt(R / op);
            Rp = RoundToInt(J * op);
            F = Rp - RoundToInt(Rp * a.WearPercent * 0.01);
            // The savings-bank methodology takes the reproduction price less wear as the price;
            // under a plain decree the price stays the fully adjusted one.
            if (bank) P = F;
        }
        // The figures are written under every decree, not only for savings banks. The braces are
        // filled by position, and k is passed as the coefficient, not as the percentage stored
        // above.
        WriteBankFigures(out, in, method, {ZP, op, J, k, Rp, F, a.WearPercent});

        out.SetBool("USED PAMATKA", a.UsedPamatka);
        out.SetBool("USED NEDOSTAVBA", a.UsedNedostavba);
        out.SetBool("USED RADON", a.UsedRadon);
        out.SetBool("USED VYNOS", usedVynos);
        out.SetBool("USED VPODIL", usedVPodil);
        out.SetBool("USED OPOTREBENI", a.WearAllowed);
        out.SetBool("Is vycet mistnosti", roomsListed);
    }

    // 10. End.
    in.SetDouble("ZCena", P);
    in.SetDouble("Cena", P);
    return P;
}

// Findings go into list; the return value is false on every path and says nothing about the
// outcome. The hall flag adds the minimum size warnings and selects the category for the lookups.
bool Check(TVXMethod* method, TVXConsistList& list, bool hall) {
    if (!method) return false;
    TVXDataObject& in = method->Input;
    const VyhlaskaCode decree = MethodVyhlaska(method);

    LinkAccessoryObjects(method);

    TVXList* floors = in.GetList("Podlazi");
    const uint16_t nFloors = ListCount(floors);
    if (nFloors == 0) list.AddError("Musí být vyplněno alespoň jedno podlaží."_vx, "Podlazi"_vx);
    double area = 0.0;
    for (uint16_t i = 0; i < nFloors; ++i) {
        TVXDataObject* row = ListRecord(floors, i);
        if (!row) continue;
        CheckPodlazi(row, list);
        const double a = row->GetExpression("Plocha").Evaluate();
        // A NaN must stay out of the sum: comparing NaN with 150 is false, so one unreadable area
        // would silence the hall warning below.
        if (!std::isnan(a)) area += a;
    }
    // This is a warning, not an error. A hall without floors gets both messages, because its area
    // stays 0.
    if (hall && area < 150.0)
        list.AddWarning("Zastavěná plocha haly musí být větší než 150 m2."_vx, "Podlazi"_vx);

    TVXList* volumes = in.GetList("OP");
    const uint16_t nVolumes = ListCount(volumes);
    if (nVolumes == 0) list.AddError("Musí být vyplněno alespoň jeden obestavěný prostor."_vx, "OP"_vx);
    double volume = 0.0;
    for (uint16_t i = 0; i < nVolumes; ++i) {
        TVXDataObject* row = ListRecord(volumes, i);
        if (!row) continue;
        CheckObestavenyProstor(row, list);
        const double v = row->GetExpression("OP").Evaluate();
        if (!std::isnan(v)) volume += v;
    }
    if (hall && volume < 400.0) list.AddWarning("Velikost haly musí být větší než 400 m3."_vx, "OP"_vx);

    CheckVybaveni(&in, list, hall ? OC_HALA : OC_BUDOVA, decree);
    // A sample Ki or Kp table prices the object with 1.0: the valuer is told which table is missing.
    const TVXString kiMissing =
        KiMissingText(method, hall ? OC_HALA : OC_BUDOVA, static_cast<uint8_t>(in.GetDword("Typ")), 0);
    if (!kiMissing.IsEmpty()) list.AddWarning(kiMissing, "KP.Sel Ki"_vx);
    const TVXString kpMissing = KpMissingText(method);
    if (!kpMissing.IsEmpty()) list.AddWarning(kpMissing, "KP.Korekce KP"_vx);
    CheckPamatka(in.GetDataObject("Pamatka"), list, decree);
    CheckOpotrebeni(in.GetDataObject("Opotrebeni"), list, decree);
    CheckRadon(in.GetDataObject("Radon"), list);
    CheckVPodil(in.GetDataObject("VPodil"), list);
    CheckVynos(in.GetDataObject("Vynos"), list, decree);
    return false;
}

// Adapts the type code after the method has moved to another variant. If the kind changed, the old
// code has no counterpart and is reset to 0. Halls keep their code within the same kind; buildings
// may need the translation below. Without a method, a previous variant or a current variant
// nothing is changed.
void ConvertTyp(TVXMethod* method, TVXMVariant* previous, bool building) {
    if (!method || !previous || !method->Variant) return;
    TVXDataObject& in = method->Input;
    if (previous->Kind != method->Variant->Kind) {
        in.SetDword("Typ", 0);
        return;
    }
    if (!building) return;
    const VyhlaskaCode decree = MethodVyhlaska(method);
    const uint32_t read = in.GetDword("Typ");
    uint32_t typ = read;
    // Codes 19 and 20 are replaced by 9 and 10 for decrees up to 640/2004, and 18 by 17 only up to
    // 325/2002. Under 640/2004 a code of 18 therefore stays, while 19 becomes 9.
    if (VyhlaskaAtMost(decree, VYHLASKA_640_2004)) {
        if (typ == 19) typ = 9;
        if (typ == 20) typ = 10;
    }
    if (VyhlaskaAtMost(decree, VYHLASKA_325_2002) && read == 18) typ = 17;
    if (typ != read) in.SetDword("Typ", typ);
}

// Pairs a variant name with the kind number handed to CatalogueVariant.
struct TAccessoryKind {
    const char* name;
    uint16_t kind;
};

// Indexed by the distance from VYHLASKA_279_1997, so the order must follow the decree codes. A new
// decree also needs an entry in the land and growths tables below and a wider range in the lookup
// and registration loops.
const char* const kDecreeNumbers[] = {"279", "127", "173", "338", "325", "540",
                                      "452", "640", "617", "76",  "003"};
const char* const kListWords[] = {"Objekty", "Pozemky", "Porosty", "Bremena"};

// Registration and lookup both build the identifier here, so they cannot drift apart. Decree
// 279/1997 with the list Objekty gives "Byt279PrislusenstviObjektyMD". There is no range check:
// callers must pass a decree from 279/1997 to 3/2008.
std::string DescriptorId(VyhlaskaCode decree, TPrislusenstvi list) {
    return std::string("Byt") + kDecreeNumbers[decree - VYHLASKA_279_1997] + "Prislusenstvi" +
           kListWords[static_cast<int>(list)] + "MD";
}

// The catalogue registry owns the descriptor; one already registered is kept.
void BuildBytPrislusenstviMD(VyhlaskaCode decree, TPrislusenstvi list) {
    static const char* const titles[] = {"objekty", "pozemky", "porosty", "břemena"};
    // One entry per decree, in the order of kDecreeNumbers. For 452, at position 6, land gives 5
    // and growths gives 3.
    static const uint8_t land[] = {2, 3, 4, 4, 4, 5, 5, 6, 7, 7, 8};
    static const uint8_t growths[] = {1, 1, 2, 2, 2, 3, 3, 3, 3, 3, 4};
    const std::string id = DescriptorId(decree, list);
    if (TVXRegReviewHierarchy::FindMethodDesc(Utf8ToVX(id.c_str()).c_str())) return;
    const int i = decree - VYHLASKA_279_1997;
    const std::string title =
        std::string("Byt. a nebyt. prostor - příslušenství - ") + titles[static_cast<int>(list)];
    // id and title are local strings that end with this function, so the descriptor is given the
    // results of VXKeptText instead of their own buffers.
    auto* desc = new TVXMethodDesc(decree, VXKeptText(id.c_str()), VXKeptText(title.c_str()), nullptr);
    desc->Method = GetVyhlaskaMethod(decree);
    desc->AlwaysUsed = 1;
    switch (list) {
    case TPrislusenstvi::Objekty:
        for (const TAccessoryKind& k : {TAccessoryKind{"Budova", 0},
                                        {"Hala", 1},
                                        {"Ing stavba", 2},
                                        {"Vedlejsi stavba", 5},
                                        {"Garáž", 6},
                                        {"Studna", 13},
                                        {"Uprava", 15},
                                        {"Jina stavba", 18}})
            desc->Variants.push_back(CatalogueVariant(k.name, k.kind));
        break;
    case TPrislusenstvi::Pozemky:
        // The table value appears in the name, while the variant number counts from 0: a 5 yields
        // "Pozemky 5" with 4 as the last argument. Growths below work the same way.
        desc->Variants.push_back(
            CatalogueVariant(("Pozemky " + std::to_string(land[i])).c_str(), 19, land[i] - 1));
        break;
    case TPrislusenstvi::Porosty:
        desc->Variants.push_back(
            CatalogueVariant(("Porosty " + std::to_string(growths[i])).c_str(), 20, growths[i] - 1));
        break;
    case TPrislusenstvi::Bremena:
        desc->Variants.push_back(CatalogueVariant("Věcná břemena", 104));
        break;
    }
}

} // namespace

bool CheckBudova(TVXMethod* method, TVXConsistList& list) {
    return Check(method, list, false);
}

bool CheckHala(TVXMethod* method, TVXConsistList& list) {
    return Check(method, list, true);
}

double ComputeBudova(TVXMethod* method, CalcInfo* info, TVXDataClassObject* result) {
    return Compute(method, info, result, kBudova);
}

double ComputeHala(TVXMethod* method, CalcInfo* info, TVXDataClassObject* result) {
    return Compute(method, info, result, kHala);
}

void ConvertBudovaTyp(TVXMethod* method, TVXMVariant* previous) {
    ConvertTyp(method, previous, true);
}

void ConvertHalaTyp(TVXMethod* method, TVXMVariant* previous) {
    ConvertTyp(method, previous, false);
}

// Shared table through which the frame functions below reach their creators. Being a local static,
// it is constructed on first use, so hooks can be set even while other globals are still being
// initialised.
TBuildingFrameHooks& BuildingFrameHooks() {
    static TBuildingFrameHooks hooks;
    return hooks;
}

// The hook is read at each call, so one installed or replaced later takes effect for the next
// frame.
TVXFrame* CreateBudovaFrame(TVXMethod* method, TVXForm* objectWindow) {
    return CreateFrameThrough(BuildingFrameHooks().Budova, method, objectWindow);
}

TVXFrame* CreateHalaFrame(TVXMethod* method, TVXForm* objectWindow) {
    return CreateFrameThrough(BuildingFrameHooks().Hala, method, objectWindow);
}

TVXFrame* CreateBytBudovaFrame(TVXMethod* method, TVXForm* objectWindow) {
    return CreateFrameThrough(BuildingFrameHooks().BytBudova, method, objectWindow);
}

TVXFrame* CreateBytHalaFrame(TVXMethod* method, TVXForm* objectWindow) {
    return CreateFrameThrough(BuildingFrameHooks().BytHala, method, objectWindow);
}

TVXMethodDesc* GetBytPrislusenstviMD(TPrislusenstvi list, VyhlaskaCode decree) {
    // Bit 7 is dropped, so codes differing only in that bit find the same descriptor. The range
    // test must come before DescriptorId, which would otherwise read outside kDecreeNumbers.
    const uint8_t code = decree & 0x7F;
    if (code < VYHLASKA_279_1997 || code > VYHLASKA_3_2008) return nullptr;
    return TVXRegReviewHierarchy::FindMethodDesc(Utf8ToVX(DescriptorId(code, list).c_str()).c_str());
}

// Kinds ending in BUZK share all functions with their plain counterparts, so a change to one
// affects both. Flats have their own check and calculation but reuse the type conversion of the
// building or hall they lie in.
void RegisterDecreeValuationKinds() {
    CompleteKind("Budova", &CheckBudova, &CreateBudovaFrame, &ComputeBudova, &ConvertBudovaTyp);
    CompleteKind("Budova BUZK", &CheckBudova, &CreateBudovaFrame, &ComputeBudova, &ConvertBudovaTyp);
    CompleteKind("Hala", &CheckHala, &CreateHalaFrame, &ComputeHala, &ConvertHalaTyp);
    CompleteKind("Hala BUZK", &CheckHala, &CreateHalaFrame, &ComputeHala, &ConvertHalaTyp);
    CompleteKind("Byt v budově", &CheckBytBudovaHala, &CreateBytBudovaFrame, &ComputeBytBudova,
                 &ConvertBudovaTyp);
    CompleteKind("Byt v hale", &CheckBytBudovaHala, &CreateBytHalaFrame, &ComputeBytHala, &ConvertHalaTyp);
    CompleteKind("Nebytová jednotka v budově", &CheckBytBudovaHala, &CreateBytBudovaFrame, &ComputeBytBudova,
                 nullptr);
    CompleteKind("Nebytová jednotka v hale", &CheckBytBudovaHala, &CreateBytHalaFrame, &ComputeBytHala,
                 &ConvertHalaTyp);
    CompleteKind("Ing stavba", &CheckIngStavba, &CreateIngStavbaFrame, &ComputeIngStavba, nullptr);
    CompleteKind("Ing stavba BUZK", &CheckIngStavba, &CreateIngStavbaFrame, &ComputeIngStavba, nullptr);
    RegisterDomky();
    RegisterBremena();
    RegisterKorekce();
    // Walks the decree codes by increment, which relies on their being consecutive: 11 decrees
    // with 4 lists each make 44 descriptors. A repeated run adds no duplicates, as existing
    // identifiers are skipped.
    for (VyhlaskaCode d = VYHLASKA_279_1997; d <= VYHLASKA_3_2008; ++d)
        for (TPrislusenstvi l : {TPrislusenstvi::Objekty, TPrislusenstvi::Pozemky, TPrislusenstvi::Porosty,
                                 TPrislusenstvi::Bremena})
            BuildBytPrislusenstviMD(d, l);
}
