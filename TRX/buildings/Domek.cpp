/*
 * Values family houses, cottages, ancillary buildings and garages by one routine that branches on
 * the kind and the decree. The type attributes pick a base price per cubic metre, coefficients
 * adjust it, the enclosed volume multiplies it, and then come the structural adjustments, the
 * income value and the ownership share, in that order. Intermediate prices collect in CalcInfo,
 * the printed items in the result object, and the final figures go back into the input record. A
 * parallel check routine reads the same record and reports findings to a list. The public
 * functions are thin wrappers that fix the kind, and registration binds them to kind names.
 */
#include "Domek.h"

#include "Adjustments.h"
#include "Budova.h"
#include "BuildingData.h"
#include "BuildingTables.h"
#include "Byty.h"
#include "CalcInfo.h"
#include "Catalogue.h"
#include "ConstructionShares.h"
#include "DecreeCommon.h"
#include "HouseTables.h"
#include "Income.h"
#include "K5.h"
#include "Ki.h"
#include "Kp.h"
#include "Method.h"
#include "PropertyTypes.h"
#include "Review.h"
#include "Rounding.h"
#include "VXConsistList.h"
#include "VXDataClassObject.h"
#include "VXDataObject.h"
#include "VXExpression.h"
#include "VXList.h"
#include "VXString.h"
#include "Wear.h"

#include <cmath>
#include <cstdio>

namespace {

// Selects the branch in Compute, Check and ReadType. CategoryOf translates it into the category
// that the coefficient lookups take.
enum class THouse : uint8_t { Domek, Chata, Vedlejsi, Garaz };

// Per mille.
constexpr double kRadovy[3] = {1000, 900, 950};
// The row is the Patrovy attribute, the column is Podkrovi less one.
constexpr double kDomekPodkrovi[2][3] = {{1050, 1090, 1120}, {1040, 1075, 1100}};
constexpr double kPodkrovi[3] = {1050, 1090, 1120};

// Podkrovi 2 gives 1.09. Zero and values above 3 give the neutral 1.0, so an unknown choice leaves
// the price alone.
double AtticOf(uint8_t podkrovi) {
    return podkrovi >= 1 && podkrovi <= 3 ? 0.001 * kPodkrovi[podkrovi - 1] : 1.0;
}

TVXString Letter(char letter) {
    char text[8];
    std::snprintf(text, sizeof text, "typ %c", letter);
    return TVXString(text);
}

ObjectCategory CategoryOf(THouse kind) {
    switch (kind) {
    case THouse::Domek:
        return OC_DOMEK;
    case THouse::Chata:
        return OC_CHATA;
    case THouse::Vedlejsi:
        return OC_VEDLEJSI;
    case THouse::Garaz:
        return OC_GARAZ;
    }
    // Reached only by a value outside the enumeration; it keeps the function returning something
    // defined.
    return OC_DOMEK;
}

// The choices that determine the type, together with what the tables give for them. Strecha,
// patrovy and radovy stay 0 for kinds other than the family house.
struct TType {
    uint8_t konstrukce, podsklepena, podkrovi, krov, strecha, patrovy, radovy;
    uint8_t index;    // the type index t (g of garages)
    bool inTables;    // every attribute within its choice list
    double basePrice; // ZC, 0 outside the table
    double kr = 1.0, ka = 1.0;
};

// Reads the attributes and looks up the base price and the row and attic coefficients. It may
// write to the input, and since Check calls it as well, a mere check can clear the attic choice.
TType ReadType(TVXDataObject& in, VyhlaskaCode decree, THouse kind) {
    TType t{};
    t.konstrukce = in.GetByte("D konstrukce");
    t.podsklepena = in.GetByte("Podsklepena");
    t.krov = in.GetByte("Krov");
    if (kind == THouse::Domek) {
        t.strecha = in.GetByte("Strecha");
        // A flat roof leaves no attic.
        if (t.strecha == 1) in.SetByte("Podkrovi", 0);
        t.patrovy = in.GetByte("Patrovy");
        // From 3/2008 the stored choice is ignored; 0 stands for a coefficient of 1.0.
        t.radovy = VyhlaskaAtLeast(decree, VYHLASKA_3_2008) ? 0 : in.GetByte("Radovy");
    }
    // Has to be read after the flat-roof rule above, or the cleared attic would still raise the
    // price.
    t.podkrovi = in.GetByte("Podkrovi");
    const bool cellarKnown = t.podsklepena <= 1;
    switch (kind) {
    case THouse::Domek:
        // Packs the choices into one number: a flat roof (1), a cellar (1), Patrovy 0 and wall
        // kind 2 give 16 + 8 + 0 + 2 = 26. Valid choices span 0 to 31.
        t.index = static_cast<uint8_t>(t.strecha * 16 + t.podsklepena * 8 + t.patrovy * 4 + t.konstrukce);
        // Tests the attributes and not the index, because the index is cut to a byte and a bad
        // choice could land on a valid entry: Strecha 16 would give 256, which becomes 0. Outside
        // the lists the base price is 0, and so is the price per cubic metre.
        t.inTables = cellarKnown && t.konstrukce <= 3 && t.strecha <= 1 && t.patrovy <= 1;
        t.basePrice = t.inTables ? DomekZakladniCeny(t.index) : 0.0;
        t.kr = DomekRadovyKoef(t.radovy);
        t.ka = DomekPodkroviKoef(t.patrovy, t.podkrovi);
        break;
    case THouse::Chata:
        // The step is 5 because cottages have five wall kinds, 0 to 4; a cellar with wall kind 4
        // gives 9, the highest valid index.
        t.index = static_cast<uint8_t>(t.podsklepena * 5 + t.konstrukce);
        t.inTables = cellarKnown && t.konstrukce <= 4;
        t.basePrice = t.inTables ? ChataZakladniCeny(t.index) : 0.0;
        t.ka = ChataPodkroviKoef(t.podkrovi);
        break;
    case THouse::Vedlejsi:
        t.index = static_cast<uint8_t>(t.podsklepena * 4 + t.konstrukce);
        t.inTables = cellarKnown && t.konstrukce <= 3;
        t.basePrice = t.inTables ? VedlejsiZakladniCeny(t.index) : 0.0;
        t.ka = VedlejsiPodkroviKoef(t.podkrovi);
        break;
    case THouse::Garaz:
        // Two kinds of garage, each with or without a cellar, give indexes 0 to 3.
        t.index = static_cast<uint8_t>(2 * t.podsklepena + t.konstrukce);
        t.inTables = cellarKnown && t.konstrukce <= 1;
        t.basePrice = t.inTables ? GarazZakladniCeny(t.index) : 0.0;
        t.ka = GarazPodkroviKoef(t.podkrovi);
        break;
    }
    return t;
}

// What the floor rows yield: A sums the areas of all rows, Z those of the first above-ground
// storey. The flags record whether some row lists rooms and whether some area was entered as a
// true expression.
struct TFloors {
    double A = 0.0, Z = 0.0;
    bool roomsListed = false, trueExpr = false;
};

// Floor areas without heights; an area not given makes the sums not given.
TFloors WalkFloors(TVXDataObject& in) {
    TFloors s;
    uint16_t above = 0, below = 0;
    uint8_t previous = 255, first = 255;
    TVXList* rows = in.GetList("Podlazi");
    for (uint16_t i = 0, n = ListCount(rows); i < n; ++i) {
        TVXDataObject* row = ListRecord(rows, i);
        if (!row) continue;
        if (ListCount(row->GetList("Jednotky")) > 0) s.roomsListed = true;
        const TVXExpression& plocha = row->GetExpression("Plocha");
        // Unlike the volume walk, a missing area is not skipped here; it carries through the sums,
        // so the gap shows in the total instead of passing as a smaller house.
        const double a = RoundTo2(plocha.Evaluate());
        if (plocha.IsTrueExpression()) s.trueExpr = true;
        s.A += a;
        const uint8_t idx = row->GetByte("Idx");
        row->SetBool("Is first item", idx != previous);
        previous = idx;
        row->SetString("Pristavba str", PristavbaLabel(in, row->GetByte("Pristavba")));
        const uint8_t type = row->GetByte("Typ");
        if (type == 0) {
            ++above;
            // The Idx of the first row of type 0 marks the storey whose rows make up Z. Rows of 60
            // and 20 with Idx 0 followed by 70 with Idx 1 give Z = 80 and A = 150.
            if (first == 255) first = idx;
            if (idx == first) s.Z += a;
        } else if (type == 2) {
            ++below;
        }
    }
    in.SetWord("AdditionalBUZ.PP", below);
    in.SetWord("AdditionalBUZ.NP", above);
    in.SetDouble("AdditionalBUZ.Zastavena plocha", s.Z);
    return s;
}

// Computes the price of one object. Both info and result may be null: without info the
// intermediate prices go to a local scratch, and without result the item section is skipped. The
// input record is updated in either case, so a run has lasting effects even when the caller wants
// just the number.
double Compute(TVXMethod* method, CalcInfo* info, TVXDataClassObject* result, THouse kind) {
    if (!method) return 0.0;
    CalcInfo scratch;
    CalcInfo& ci = info ? *info : scratch;
    TVXDataObject& in = method->Input;
    const VyhlaskaCode decree = MethodVyhlaska(method);
    const bool bank = VyhlaskaIsBank(decree);
    const ObjectCategory category = CategoryOf(kind);

    // 1. Type attributes.
    const TType type = ReadType(in, decree, kind);

    // 2. Enclosed volume.
    const double op = WalkEnclosedVolume(in);

    // 3. Floors.
    const TFloors floors = WalkFloors(in);
    in.SetDouble("AdditionalBUZ.Obestaveny prostor", op);

    // 4. Base price and K4. Garages and ancillary buildings of the older decrees take the
    // coefficient entered by hand, within a narrower band.
    const bool byHand = in.GetBool("Is G vybaveni");
    // Houses and cottages use the table in every case. An ancillary building does so from 540/2002
    // regardless of the manual choice, and from 338/2001 unless the manual choice is set. A garage
    // does so from 338/2001, again unless it is set, and there the manual choice stays valid under
    // later decrees.
    bool fromTable = true;
    if (kind == THouse::Vedlejsi)
        fromTable = VyhlaskaAtLeast(decree, VYHLASKA_540_2002) ||
                    (VyhlaskaAtLeast(decree, VYHLASKA_338_2001) && !byHand);
    else if (kind == THouse::Garaz)
        fromTable = VyhlaskaAtLeast(decree, VYHLASKA_338_2001) && !byHand;
    const double sk4 = fromTable ? ComputeK4(method) : in.GetDouble("G vybaveni");
    // The band depends on the kind and the decree, not on where the coefficient came from, so a
    // table value of an ancillary building under 338/2001 is held to 0.9 to 1.1 as well.
    const bool narrowBand =
        (kind == THouse::Vedlejsi || kind == THouse::Garaz) && VyhlaskaBefore(decree, VYHLASKA_540_2002);
    const double upper = narrowBand ? 1.1 : 1.2, lower = narrowBand ? 0.9 : 0.8;
    double k4 = sk4;
    bool larger = false, smaller = false;
    // Limiting is optional. With the 0.8 to 1.2 band, 1.27 becomes 1.2 and sets larger, while sk4
    // keeps 1.27 so that both values can be printed.
    if (in.GetBool("Omezit K4")) {
        if (k4 > upper) {
            k4 = upper;
            larger = true;
        }
        if (k4 < lower) {
            k4 = lower;
            smaller = true;
        }
    }
    ci.Flags = CI_BASE_PRICE | CI_ADJUSTED_PRICE | CI_QUANTITY | CI_FINAL_PRICE | CI_K4;
    ci.BasePrice = type.basePrice;
    ci.K4 = k4;
    ci.EnclosedVolume = op;
    if (kind == THouse::Domek) ci.BuiltUpArea = floors.A;
    ci.K5 = ci.Ki = ci.Kp = 1.0;

    // 5. K5, Ki and Kp.
    double k5 = 1.0, ki = 1.0, kp = 1.0, okp = 1.0;
    bool isKp = false;
    uint8_t kkp = 0;
    // An ancillary building under decrees before 295/1995 keeps K5 at 1.0.
    const bool hasK5 = kind != THouse::Vedlejsi || VyhlaskaAtLeast(decree, VYHLASKA_295_1995);
    // Three cases follow. A bank decree from 127/1999 uses K5 and Ki but no Kp. A plain decree
    // from 279/1997 uses all three. Anything else has at most K5, and Ki and Kp stay at 1.0.
    if (bank && VyhlaskaAtLeast(decree, VYHLASKA_127_1999)) {
        k5 = GetKoeficientK5(method);
        ki = LookupKi(method, category, type.index, 0);
        ci.Flags |= CI_K5 | CI_KI;
        ci.K5 = k5;
        ci.Ki = ki;
    } else {
        // Kp is left out of the price for the method that IsVynosAdminMethod recognises. It is
        // still looked up below, so ci.Kp can hold a value that the price does not contain.
        isKp = !IsVynosAdminMethod(method, in.GetBool("Vynos.Is vynos"));
        if (hasK5) k5 = GetKoeficientK5(method);
        ci.K5 = k5;
        if (VyhlaskaAtLeast(decree, VYHLASKA_279_1997) && !bank) {
            ki = GetKi(method, category, type.index, 0);
            // An ancillary building has no Kp column of its own, nor has a garage from 540/2002.
            if (kind == THouse::Vedlejsi ||
                (kind == THouse::Garaz && VyhlaskaAtLeast(decree, VYHLASKA_540_2002)))
                kp = ComputeKp(method, okp, kkp, nullptr);
            else
                kp = ApplyKp(method, category, type.index, kkp, okp);
            ci.Flags |= CI_K5 | CI_KI;
            ci.Ki = ki;
            ci.Kp = kp;
        } else {
            isKp = false;
        }
    }

    // 6. Price.
    const double zc = type.basePrice;
    // The unit price is rounded to cents before the volume multiplies it. With zc 2000, ka 1.05,
    // k4 1.1, ki 1.5 and the rest 1.0, u0 is 3465.00.
    const double u0 = RoundToCents(zc * type.kr * type.ka * k4 * k5 * ki);
    double u = u0;
    if (isKp) {
        ci.Flags |= CI_KP;
        // Multiplied out afresh instead of from u0, so that rounding happens once. With kp 1.2 the
        // example above gives 4158.00.
        u = RoundToCents(zc * type.kr * type.ka * k4 * k5 * ki * kp);
    } else {
        // The reset matters further down: kp is handed to the adjustments, divides the final price
        // and is printed, and all of these must agree with a price that contains no Kp.
        kp = 1.0;
    }
    ci.AdjustedPrice = u;
    double cz = RoundToCents(u * op);
    // Kept for the printed base price, which is shown before the reduction for a movable building.
    const double czBefore = cz;
    double cz0 = RoundToCents(u0 * op);
    // The reduction is applied to both price lines so that they keep differing by Kp alone. For
    // 500 cubic metres the example gives 2,079,000 and 1,732,500, reduced to 1,871,100 and
    // 1,559,250. The call may also clear the flag in the input.
    if (MovableReduces(in, decree)) {
        cz = RoundToCents(cz * 0.9);
        cz0 = RoundToCents(cz0 * 0.9);
    }
    // The price after the movable reduction and before the adjustments. It is the starting point
    // for the adjustments, for ZCena and for the bank's figures.
    const double R = cz;

    // 7. Adjustments.
    int mode = 1;
    // For an ancillary building the mode follows the source of K4; for a garage it follows the
    // decree alone, so a garage with K4 entered by hand still gets mode 1 from 338/2001.
    if (kind == THouse::Vedlejsi) mode = fromTable ? 1 : 0;
    if (kind == THouse::Garaz) mode = VyhlaskaAtLeast(decree, VYHLASKA_338_2001) ? 1 : 0;
    const TBuildingAdjusted a =
        ApplyBuildingAdjustments(in, decree, R, {.Category = category, .NedostavbaMode = mode, .Kp = kp}, ci);
    bool usedVynos = false, usedVPodil = false;
    double P = a.Price;
    // The coefficient is a fraction and the stored degree of completion a percentage: 0.6 becomes
    // 60 in the input, in the review and in ci.Completion.
    const double k = in.GetDouble("Nedostavba.Koeficient");
    const double d = k * 100.0;
    in.SetDouble("Rozestavenost", d);
    SetReviewDouble(method, "Rozestavenost", d);
    ci.Completion = d;
    ci.PriceNoKp = cz0;
    ci.PriceBeforeWear = R;
    if (result && a.WearAllowed) result->SetBool("Is amo table", a.WearMethod == 4);

    double income = 0.0;
    // CalcVynos receives the main price and, by reference, the price without wear and Kp. The
    // other intermediate prices are brought into line below.
    P = CalcVynos(&in, decree, P, ci.PriceNoWearNoKp, usedVynos, income);
    // These prices become the mean of themselves and the income value: 1,000,000 with an income
    // value of 800,000 gives 900,000.
    if (usedVynos) {
        ci.PriceNoWear = RoundTo2((ci.PriceNoWear + income) * 0.5);
        ci.PriceBeforeWear = RoundTo2((ci.PriceBeforeWear + income) * 0.5);
        ci.ObjectPrice = RoundTo2((ci.ObjectPrice + income) * 0.5);
    }

    double factor = 1.0;
    // The share comes last, after the income value has been averaged in. The returned factor
    // scales the intermediate prices below in the same way; PriceNoKp and PriceBeforeWear are not
    // multiplied and stay figures for the whole object.
    P = ApplyVPodil(&in, decree, P, usedVPodil, factor);
    ci.PriceNoWearNoKp = RoundTo2(ci.PriceNoWearNoKp * factor);
    ci.PriceNoWear = RoundTo2(ci.PriceNoWear * factor);
    ci.ObjectPrice = RoundTo2(ci.ObjectPrice * factor);
    // Takes Kp back out by division. Where Kp was not applied kp is 1.0, so both final prices are
    // the same.
    ci.FinalPriceNoKp = P / kp;
    ci.FinalPrice = P;

    if (result) {
        // 8. Result items.
        TVXDataObject& out = *result;
        const bool later = VyhlaskaAtLeast(decree, VYHLASKA_279_1997);
        // The paragraph numbers of all four kinds move down by one from 279/1997: a family house
        // goes from 6 to 5, a garage from 9 to 8.
        switch (kind) {
        case THouse::Domek:
            out.SetString("Nazev typ", DomekTypLabel(type.konstrukce, type.podsklepena, type.patrovy));
            out.SetByte("Paragraf", later ? 5 : 6);
            break;
        case THouse::Chata:
            out.SetString("Nazev typ", ChataTypLabel(decree, type.konstrukce, type.krov));
            out.SetByte("Paragraf", later ? 6 : 7);
            break;
        case THouse::Vedlejsi:
            out.SetString("Nazev typ", VedlejsiTypLabel(type.konstrukce, type.krov, type.podkrovi));
            out.SetByte("Paragraf", later ? 7 : 8);
            break;
        case THouse::Garaz:
            out.SetString("Nazev typ", GarazTypLabel(type.konstrukce, type.krov));
            out.SetByte("Paragraf", later ? 8 : 9);
            break;
        }
        out.SetByte("Par movita", MovableParagraph(decree));
        out.SetString("Nazev podkrovi", ChoiceCaption(type.podkrovi, PodkroviItems()));
        out.SetString("Nazev sklep", ChoiceCaption(type.podsklepena, PodsklepeniItems()));
        if (kind == THouse::Domek) {
            out.SetString("Nazev radovy", ChoiceCaption(type.radovy, DomekRadovyItems()));
            out.SetString("Nazev konstr", ChoiceCaption(type.konstrukce, DomekStenyItems()));
            out.SetString("Nazev strecha", ChoiceCaption(type.strecha, DomekStrechaItems(decree)));
            out.SetString("Nazev patrovy", ChoiceCaption(type.patrovy, DomekPodlaziItems()));
            out.SetDouble("K radovy", type.kr);
        } else {
            // A cottage of the last wall kind has one letter whatever its truss: its caption is
            // that of a truss allowing no attic.
            const uint8_t krov = kind == THouse::Chata && type.konstrukce == 4 ? 0 : type.krov;
            out.SetString("Nazev krov", ChoiceCaption(krov, PodkroviMoznostItems()));
            const SelItem* walls = kind == THouse::Chata      ? ChataStenyItems()
                                   : kind == THouse::Vedlejsi ? VedlejsiStenyItems()
                                                              : GarazDruhItems();
            out.SetString("Nazev konstr", ChoiceCaption(type.konstrukce, walls));
        }
        out.SetDouble("K4", k4);
        out.SetDouble("SK4", sk4);
        out.SetDouble("K podkrovi", type.ka);
        out.SetDouble("Celkem OP", op);
        out.SetDouble("Jed cena", zc);
        out.SetDouble("Upravena cena", u);
        out.SetDouble("Zakladni cena", czBefore);
        // Chooses the item names under which the limiting is reported. An ancillary building
        // changes names together with its band, while a garage uses the VK4 names under every
        // decree, even when its band is the wider one.
        const bool wideFlags =
            kind == THouse::Domek || kind == THouse::Chata || (kind == THouse::Vedlejsi && !narrowBand);
        out.SetBool(wideFlags ? "Is vetsi K4" : "Is vetsi VK4", larger);
        out.SetBool(wideFlags ? "Is mensi K4" : "Is mensi VK4", smaller);
        // True for houses and cottages in every case, for the other kinds only if the table was
        // used and the manual choice is not set.
        out.SetBool("Is compute K4",
                    kind == THouse::Domek || kind == THouse::Chata || (fromTable && !byHand));
        out.SetBool("Is true expr", floors.trueExpr);
        if (kind == THouse::Domek) {
            out.SetBool("Is koeficient radovy", VyhlaskaAtMost(decree, VYHLASKA_76_2007));
            out.SetBool("Is radovy", type.radovy != 0);
        }
        // For a garage this follows the decree and not the source of K4, so it stays true from
        // 338/2001 even when K4 was entered by hand.
        if (kind == THouse::Vedlejsi || kind == THouse::Garaz)
            out.SetBool("Is table",
                        kind == THouse::Garaz ? VyhlaskaAtLeast(decree, VYHLASKA_338_2001) : fromTable);
        if (kind == THouse::Vedlejsi) {
            out.SetBool("Is krov", type.konstrukce != 3);
            out.SetBool("Is K5", hasK5);
        }
        out.SetString("Kod SKP", FormatSkpCode(method, category, type.index, 0));
        out.SetDouble("K5", k5);
        out.SetByte("Priloha K5", static_cast<uint8_t>(GetK5Priloha(decree)));
        out.SetDouble("KI", ki);
        out.SetDouble("KP", kp);
        out.SetDouble("OKP", okp);
        out.SetDouble("Korekce", in.GetDouble("KP.Korekce"));
        out.SetBool("Is KKP", kkp != 0);
        out.SetBool("Is KP", isKp);
        out.SetBool("Is KI", later);
        out.SetByte("PKI", static_cast<uint8_t>(KiPriloha(decree)));
        out.SetByte("PKP", static_cast<uint8_t>(KpPriloha(decree)));
        out.SetString("Par KKP", KpParagraf(decree));

        // 9. Savings-bank figures.
        double J = zc, Rp = R, F = P;
        // Guards the division. With no volume the figures stay at the base price, the price before
        // adjustments and the adjusted price.
        if (op > 0.0) {
            // The unit price is rounded first and the total rebuilt from it, so that the printed
            // unit price times the volume matches. For R 1,871,100 and 500 cubic metres, J is 3742
            // (from 3742.2) and Rp 1,871,000; wear of 20 percent takes off 374,200 and leaves F at
            // 1,496,800.
            J = RoundToInt(R / op);
            Rp = RoundToInt(J * op);
            F = Rp - RoundToInt(Rp * a.WearPercent * 0.01);
            // The savings-bank methodology takes the reproduction price less wear as the price;
            // under a plain decree the price stays the fully adjusted one.
            if (bank) P = F;
        }
        // Passes completion as a fraction, since WriteBankFigures makes the percentage itself, and
        // the area of all floor rows as the built-up area.
        WriteBankFigures(out, in, method, {floors.A, op, J, k, Rp, F, a.WearPercent});

        out.SetBool("USED PAMATKA", a.UsedPamatka);
        out.SetBool("USED NEDOSTAVBA", a.UsedNedostavba);
        out.SetBool("USED OPOTREBENI", a.WearAllowed);
        out.SetBool("USED RADON", a.UsedRadon);
        out.SetBool("USED VYNOS", usedVynos);
        out.SetBool("USED VPODIL", usedVPodil);
        out.SetBool("Is vycet mistnosti", floors.roomsListed);
    }

    // 10. End.
    in.SetDouble("NCena", cz0);
    in.SetDouble("ZCena", R);
    in.SetDouble("Cena", P);
    return P;
}

// Adds an expression over the rows, leaving out those not given, so that a half-filled list can
// still be tested against a limit. Nothing is rounded here, unlike in the walks used for pricing.
double Sum(TVXList* rows, const char* item) {
    double sum = 0.0;
    for (uint16_t i = 0, n = ListCount(rows); i < n; ++i) {
        TVXDataObject* row = ListRecord(rows, i);
        if (!row) continue;
        const double v = row->GetExpression(item).Evaluate();
        if (!std::isnan(v)) sum += v;
    }
    return sum;
}

// Reports errors and warnings to the list and returns false whatever was found, so the list is the
// only place to learn the outcome.
bool Check(TVXMethod* method, TVXConsistList& list, THouse kind) {
    if (!method) return false;
    TVXDataObject& in = method->Input;
    const VyhlaskaCode decree = MethodVyhlaska(method);

    LinkAccessoryObjects(method);

    TVXList* volumes = in.GetList("OP");
    if (ListCount(volumes) == 0)
        list.AddError("Musí být zadán alespoň jeden obestavěný prostor."_vx, "OP"_vx);
    for (uint16_t i = 0, n = ListCount(volumes); i < n; ++i)
        if (TVXDataObject* row = ListRecord(volumes, i)) CheckObestavenyProstor(row, list);

    if (kind == THouse::Chata) {
        // The size limits give warnings, not errors, and the limit itself is allowed: exactly 360
        // cubic metres passes.
        if (Sum(volumes, "OP") > 360.0)
            list.AddWarning("Obestavěný prostor rekreační chaty nesmí přesáhnout 360 m3."_vx, "OP"_vx);
        if (Sum(in.GetList("Podlazi"), "Plocha") > 80.0)
            list.AddWarning("Zastavěná plocha rekreační chaty nesmí přesáhnout 80 m2."_vx, "Podlazi"_vx);
    } else if (kind == THouse::Vedlejsi) {
        // Without a review the property type counts as 0. The area limit is not applied to the
        // commercial group.
        const uint16_t propertyType =
            method->Review ? method->Review->ReviewData.GetWord("Typ nemovitosti") : 0;
        if (GetPropertyTypeGroup(propertyType) != kPropertyGroupCommercial &&
            Sum(in.GetList("Podlazi"), "Plocha") > 100.0)
            list.AddWarning("Zastavěná plocha vedlejší stavby nesmí přesáhnout 100 m2."_vx, "Plocha"_vx);
    }

    // A method without a variant counts as kind 0, which leaves the decree alone to decide below.
    const uint16_t kindNumber = method->Variant ? method->Variant->Kind : 0;
    // Either the construction list or the unfinished-building coefficient is checked, not both.
    // Object kinds 3 and 4 have their construction list checked under older decrees too.
    if (VyhlaskaAtLeast(decree, VYHLASKA_338_2001) || kindNumber == 3 || kindNumber == 4)
        // Garages (object kind 6) take the family houses' check but have share tables of their own.
        CheckVybaveni(&in, list, kindNumber == 6 ? OC_GARAZ : CategoryOf(kind), decree);
    else
        CheckNedostavba(&in, list);
    // A sample Ki or Kp table prices the object with 1.0: the valuer is told which table is missing.
    const TVXString kiMissing = KiMissingText(method, CategoryOf(kind), ReadType(in, decree, kind).index, 0);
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

} // namespace

bool CheckDomek(TVXMethod* method, TVXConsistList& list) {
    return Check(method, list, THouse::Domek);
}

bool CheckChata(TVXMethod* method, TVXConsistList& list) {
    return Check(method, list, THouse::Chata);
}

bool CheckVedlejsi(TVXMethod* method, TVXConsistList& list) {
    return Check(method, list, THouse::Vedlejsi);
}

double ComputeDomek(TVXMethod* method, CalcInfo* info, TVXDataClassObject* result) {
    return Compute(method, info, result, THouse::Domek);
}

double ComputeChata(TVXMethod* method, CalcInfo* info, TVXDataClassObject* result) {
    return Compute(method, info, result, THouse::Chata);
}

double ComputeVedlejsi(TVXMethod* method, CalcInfo* info, TVXDataClassObject* result) {
    return Compute(method, info, result, THouse::Vedlejsi);
}

double ComputeGaraz(TVXMethod* method, CalcInfo* info, TVXDataClassObject* result) {
    return Compute(method, info, result, THouse::Garaz);
}

// Choice 1 gives 0.9 and choice 2 gives 0.95; anything above 2 is neutral.
double DomekRadovyKoef(uint8_t radovy) {
    return radovy <= 2 ? 0.001 * kRadovy[radovy] : 1.0;
}

// The range test precedes the table access because both arguments serve as subscripts. Patrovy 1
// with Podkrovi 3 gives 1.1.
double DomekPodkroviKoef(uint8_t patrovy, uint8_t podkrovi) {
    if (patrovy > 1 || podkrovi < 1 || podkrovi > 3) return 1.0;
    return 0.001 * kDomekPodkrovi[patrovy][podkrovi - 1];
}

double ChataPodkroviKoef(uint8_t podkrovi) {
    return AtticOf(podkrovi);
}

double VedlejsiPodkroviKoef(uint8_t podkrovi) {
    return AtticOf(podkrovi);
}

double GarazPodkroviKoef(uint8_t podkrovi) {
    return AtticOf(podkrovi);
}

// Four labels for each wall kind: the cellar adds 2 and Patrovy 1 adds 1. Wall kind 2 with neither
// gives 8, wall kind 3 with both gives 15.
int32_t DomekTypLabelIndex(uint8_t konstrukce, uint8_t podsklepena, uint8_t patrovy) {
    return konstrukce * 4 + (podsklepena == 1 ? 2 : 0) + (patrovy == 1 ? 1 : 0);
}

// Two labels for each wall kind, the second for a truss of kind 0. Wall kind 4 has the single
// label 8, whatever the truss.
int32_t ChataTypLabelIndex(uint8_t konstrukce, uint8_t krov) {
    return konstrukce == 4 ? 8 : konstrukce * 2 + (krov == 0 ? 1 : 0);
}

TVXString DomekTypLabel(uint8_t konstrukce, uint8_t podsklepena, uint8_t patrovy) {
    const int32_t L = DomekTypLabelIndex(konstrukce, podsklepena, patrovy);
    if (konstrukce > 3) return TVXString();
    // Czech sorts CH as a letter between H and I, so index 8 takes it and later indexes move back
    // by one.
    if (L == 8) return "typ CH"_vx;
    return Letter(static_cast<char>(L < 8 ? 'A' + L : 'I' + (L - 9)));
}

TVXString ChataTypLabel(VyhlaskaCode decree, uint8_t konstrukce, uint8_t krov) {
    if (konstrukce > 4) return TVXString();
    const int32_t L = ChataTypLabelIndex(konstrukce, krov);
    if (L == 8) return VyhlaskaAtLeast(decree, VYHLASKA_540_2002) ? "typ I"_vx : "typ CH"_vx;
    return Letter(static_cast<char>('A' + L));
}

TVXString VedlejsiTypLabel(uint8_t konstrukce, uint8_t krov, uint8_t podkrovi) {
    if (konstrukce > 3) return TVXString();
    // The second letter of a pair needs both a truss of kind 0 and no attic: wall kind 1 then
    // gives 3, the letter D. Wall kind 3 has one letter, G.
    const int32_t L = konstrukce * 2 + (konstrukce != 3 && krov == 0 && podkrovi == 0 ? 1 : 0);
    return Letter(static_cast<char>('A' + L));
}

TVXString GarazTypLabel(uint8_t konstrukce, uint8_t krov) {
    if (konstrukce > 1) return TVXString();
    // Garages have three letters: A and B for kind 0, depending on the truss, and C for kind 1.
    const int32_t L = 2 * konstrukce + (konstrukce != 1 && krov == 0 ? 1 : 0);
    return Letter(static_cast<char>('A' + L));
}

// The hook is read when a frame is requested, not at registration. The other frame functions below
// work the same way.
TVXFrame* CreateDomekFrame(TVXMethod* method, TVXForm* objectWindow) {
    return CreateFrameThrough(BuildingFrameHooks().Domek, method, objectWindow);
}

TVXFrame* CreateChataFrame(TVXMethod* method, TVXForm* objectWindow) {
    return CreateFrameThrough(BuildingFrameHooks().Chata, method, objectWindow);
}

TVXFrame* CreateGarazFrame(TVXMethod* method, TVXForm* objectWindow) {
    return CreateFrameThrough(BuildingFrameHooks().Garaz, method, objectWindow);
}

TVXFrame* CreateVedlejsiFrame(TVXMethod* method, TVXForm* objectWindow) {
    return CreateFrameThrough(BuildingFrameHooks().Vedlejsi, method, objectWindow);
}

TVXFrame* CreateBytDomekFrame(TVXMethod* method, TVXForm* objectWindow) {
    return CreateFrameThrough(BuildingFrameHooks().BytDomek, method, objectWindow);
}

// Each plain kind and its BUZK twin share the same functions; the difference arises inside the
// computation, from the method's decree. Flats and non-residential units in a family house
// likewise share one set.
void RegisterDomky() {
    CompleteKind("Domek", &CheckDomek, &CreateDomekFrame, &ComputeDomek, nullptr);
    CompleteKind("Domek BUZK", &CheckDomek, &CreateDomekFrame, &ComputeDomek, nullptr);
    CompleteKind("Chata", &CheckChata, &CreateChataFrame, &ComputeChata, nullptr);
    CompleteKind("Chata BUZK", &CheckChata, &CreateChataFrame, &ComputeChata, nullptr);
    // Garages have no check of their own and go through CheckDomek, so Check sees them as family
    // houses and tells them apart by the variant's kind number.
    CompleteKind("Garáž", &CheckDomek, &CreateGarazFrame, &ComputeGaraz, nullptr);
    CompleteKind("Garáž BUZK", &CheckDomek, &CreateGarazFrame, &ComputeGaraz, nullptr);
    CompleteKind("Vedlejsi stavba", &CheckVedlejsi, &CreateVedlejsiFrame, &ComputeVedlejsi, nullptr);
    CompleteKind("Vedlejsi stavba BUZK", &CheckVedlejsi, &CreateVedlejsiFrame, &ComputeVedlejsi, nullptr);
    CompleteKind("Byt domek", &CheckBytDomek, &CreateBytDomekFrame, &ComputeBytDomek, nullptr);
    CompleteKind("Nebyt domek", &CheckBytDomek, &CreateBytDomekFrame, &ComputeBytDomek, nullptr);
}
