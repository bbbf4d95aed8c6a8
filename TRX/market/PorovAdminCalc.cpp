// The administrative comparison method's check, automatic location class, computation, frame
// creation and registration.

#include "PorovAdmin.h"

#include "Adjustments.h"
#include "BuildingData.h"
#include "CalcInfo.h"
#include "CatalogueVariants.h"
#include "ComparisonRecords.h"
#include "ConstructionShares.h"
#include "DecreeTableFiles.h"
#include "DecreeTableTypes.h"
#include "Kp.h"
#include "Method.h"
#include "MethodSupport.h"
#include "Object.h"
#include "Part.h"
#include "PorovAdminTables.h"
#include "PozemkyLookups.h"
#include "Review.h"
#include "Rounding.h"
#include "VXBasic.h"
#include "VXConsistList.h"
#include "VXDataClassObject.h"
#include "VXExpression.h"
#include "VXList.h"
#include "VXString.h"

#include <cmath>
#include <string>
#include <utility>

namespace {

constexpr const char* kVariants[3] = {"PorovAdminByt", "PorovAdminGaraz", "PorovAdminChata"};
constexpr uint32_t kNotGiven32 = 0xFFFFFFFFu;

// An expression without a value and one that evaluates to zero are the same finding for the area
// check, so both are caught here.
bool ZeroOrNotGiven(double v) {
    return std::isnan(v) || v == 0.0;
}

// Sum of the rows' values of the expression item, each rounded to hundredths.
double SumRounded(TVXDataObject& in, const char* list, const char* item) {
    // Rounding comes before adding, so the total matches the rounded rows: 10.004 and 10.004 give
    // 20.00, where rounding only the sum would give 20.01.
    double sum = 0.0;
    TVXList* rows = in.GetList(list);
    for (uint16_t i = 0; i < ListCount(rows); ++i)
        if (TVXDataObject* r = ListRecord(rows, i)) sum += RoundTo2(r->GetExpression(item).Evaluate());
    return sum;
}

// The record that holds the object's location: the appraisal's, or under "Druh casti" 2 the
// record of the part at the object's "Part index"; null where there is none.
TVXDataObject* LocationRecord(TVXMethod* method) {
    // The method's own review wins; the object's is the fallback for a method that has none set.
    TVXReview* review = method->Review ? method->Review : method->Object ? method->Object->Review : nullptr;
    if (!review) return nullptr;
    TVXDataObject& data = review->ReviewData;
    if (data.GetByte("Druh casti") != 2) return &data;
    if (!method->Object) return nullptr;
    const uint32_t index = method->Object->Data.GetDword("Part index");
    // The all-parts value and any other index past the list name no part.
    if (index == kNotGiven32 || index >= review->Parts.Count()) return nullptr;
    auto* part = dynamic_cast<TVXPart*>(review->Parts.GetItem(static_cast<uint16_t>(index)));
    return part ? &part->Data : nullptr;
}

// Yields 0 for a code the table does not hold; SetPorovZatrideniAuto then takes the class from the
// cadastral code alone instead of from region and population. The end mark 65535 cannot collide
// with a byte code.
uint8_t RegionNumber(uint8_t code) {
    for (const TPorovRegion* r = PorovRegionTable(); r->Code != 65535; ++r)
        if (r->Code == code) return r->Number;
    return 0;
}

const char* NazevTyp(uint8_t kind) {
    switch (kind) {
    case 0:
        return "Garáž";
    case 1:
        return "Bytový prostor";
    case 5:
        return "Zahrádkářská chata";
    default:
        return "Rekreační chata";
    }
}

// Paragraph and appendix of the decree for the kind.
std::pair<const char*, const char*> ParagrafPNum(uint8_t kind, VyhlaskaCode d) {
    const bool from3 = VyhlaskaAtLeast(d, VYHLASKA_3_2008);
    switch (kind) {
    case 0:
        return from3 ? std::pair{"24", "18"} : std::pair{"25", "16"};
    case 1:
        return from3 ? std::pair{"25", "19"} : std::pair{"26", "17"};
    default:
        return from3 ? std::pair{"26", "20"} : std::pair{"26a", "17a"};
    }
}

// The price fields one to seven of the summary record, in order.
double* PriceField(CalcInfo& r, int n) {
    double* const fields[7] = {&r.FinalPrice,     &r.PriceNoWear,     &r.PriceBeforeWear, &r.ObjectPrice,
                               &r.FinalPriceNoKp, &r.PriceNoWearNoKp, &r.PriceNoKp};
    return fields[n - 1];
}

} // namespace

TFrameCreator& PorovAdminFrameHook() {
    // The function-local static exists from the first call on, whichever unit asks first, and the
    // returned reference lets the widget layer assign it.
    static TFrameCreator hook = nullptr;
    return hook;
}

// Findings travel through the list alone; both exits return false, so the result does not tell
// whether errors were added. The kind is read from the input and not from the variant, hence the
// branch for values above 6.
bool CheckPorovAdmin(TVXMethod* method, TVXConsistList& list) {
    TVXDataObject& in = method->Input;
    const uint8_t kind = in.GetByte("Typ porov");
    if (kind == 1) {
        static const struct {
            const char* list;
            const char* text;
        } kAreas[] = {{"Plocha", "Musí být vyplněna podlahová plocha."},
                      {"Plocha B", "Musí být vyplněna podlahová plocha u balkonů."},
                      {"Plocha T", "Musí být vyplněna podlahová plocha u teras a sklepů;."}};
        // One filled list of the three is enough for a flat. The loop below then asks that each
        // row present has a nonzero area, so an empty list adds nothing there.
        if (!ListCount(in.GetList("Plocha")) && !ListCount(in.GetList("Plocha B")) &&
            !ListCount(in.GetList("Plocha T")))
            list.AddError("Musí být vyplněno alespoň jedna podlahová plocha."_vx, "Plocha"_vx);
        for (const auto& a : kAreas) {
            TVXList* rows = in.GetList(a.list);
            for (uint16_t i = 0; i < ListCount(rows); ++i)
                if (TVXDataObject* r = ListRecord(rows, i);
                    r && ZeroOrNotGiven(r->GetExpression("Plocha").Evaluate()))
                    list.AddError(Utf8ToVX(a.text), "Plocha"_vx);
        }
    } else if (kind <= 6) {
        TVXList* rows = in.GetList("OP");
        if (!ListCount(rows)) list.AddError("Musí být vyplněn alespoň jeden obestavěný prostor."_vx, "OP"_vx);
        for (uint16_t i = 0; i < ListCount(rows); ++i)
            if (TVXDataObject* r = ListRecord(rows, i)) CheckObestavenyProstor(r, list);
    } else {
        list.AddError("špatné zatřídění porovnávací metody"_vx, "Typ porov"_vx);
        // An unknown kind has no price table to look in, so the check stops before the lookup.
        return false;
    }
    // A location class that the sample price table lacks would price 0 Kč: the kind and class as
    // the computation takes them.
    VyhlaskaCode d;
    // Called for the decree only; the kind it returns is dropped in favour of the one read above.
    GetPorovKind(method, d);
    uint8_t k = kind;
    // The mapping stays in a local variable: the check leaves "Typ porov" as it was, while
    // CalcPorovAdmin stores the mapped kind.
    if (VyhlaskaBefore(d, VYHLASKA_617_2006) && k == 6) k = 2;
    if (VyhlaskaAtLeast(d, VYHLASKA_617_2006) && k >= 2 && k <= 4) k = 6;
    // This writes "Zatrideni" into the input even during a check, so the class tested below is the
    // one the computation will price.
    if (in.GetBool("Take zatrideni")) SetPorovZatrideniAuto(method);
    // 65535 marks a class not given and is looked up as class 0, as in CalcPorovAdmin.
    const uint32_t z = in.GetWord("Zatrideni") == 65535 ? 0 : in.GetWord("Zatrideni");
    const TVXString missing = PorovPriceMissingText(k, d, z);
    if (!missing.IsEmpty()) list.AddError(missing, "Zatrideni"_vx);
    return false;
}

void SetPorovZatrideniAuto(TVXMethod* method) {
    if (!method) return;
    TVXDataObject* location = LocationRecord(method);
    // Without a location the stored class stays untouched; it is not reset to 0.
    if (!location) return;
    VyhlaskaCode d;
    GetPorovKind(method, d);
    const uint8_t region = location->GetByte("Region");
    const uint8_t okres = location->GetByte("Okres");
    // A population not given counts as none.
    uint32_t n = location->GetDword("Počet obyvatel"_vx.c_str());
    if (n == 0xFFFFFFFFu) n = 0;
    const uint32_t kodKU = location->GetDword("Kód KU"_vx.c_str());
    const uint32_t r = RegionNumber(region);
    const bool from640 = VyhlaskaAtLeast(d, VYHLASKA_640_2004);
    const bool from617 = VyhlaskaAtLeast(d, VYHLASKA_617_2006);
    // The limits move by one because the comparison is strict. A population of exactly 50000 falls
    // in the second band from 640/2004 on (50000 > 50000 fails), but in the first band before it
    // (50000 > 49999).
    const uint32_t hi = from640 ? 50000 : 49999, mid = from640 ? 10000 : 9999, lo = from640 ? 2000 : 1999;
    // The offset counts down from the largest towns: 0 for the top band, 3 for the smallest
    // places. With 12000 inhabitants it is 1.
    const uint32_t offset = n > hi ? 0 : n > mid ? 1 : n > lo ? 2 : 3;
    // Regions 1 to 9 take four consecutive classes each, so region 3 with offset 1 gives 24 + 12 +
    // 1 = 37. From 617/2006 region 10 has three classes, 64 to 66, because its two upper
    // population bands share 64; what follows it therefore starts one lower, 67 instead of 68 and
    // 79 instead of 80. A region number above 13 leaves 0.
    uint32_t zatrideni = 0;
    if (r == 0)
        zatrideni = KpExceptionClass(kodKU, d);
    else if (r <= 9)
        zatrideni = 24 + 4 * r + offset;
    else if (r == 10 && okres == 2)
        zatrideni = KpExceptionClass(kodKU, d) + (from617 ? 67 : 68);
    else if (r == 10)
        zatrideni = !from617 ? 64 + offset : n > mid ? 64 : n > lo ? 65 : 66;
    else if (r <= 13)
        zatrideni = 36 + 4 * r + offset - (from617 ? 1 : 0);
    method->Input.SetWord("Zatrideni", static_cast<uint16_t>(zatrideni));
}

double CalcPorovAdmin(TVXMethod* method, CalcInfo* info, TVXDataClassObject* result) {
    TVXDataObject& in = method->Input;
    VyhlaskaCode d;
    GetPorovKind(method, d);
    // 1. Cottage kinds of the other generation of decrees.
    uint8_t k = in.GetByte("Typ porov");
    if (VyhlaskaBefore(d, VYHLASKA_617_2006) && k == 6) k = 2;
    if (VyhlaskaAtLeast(d, VYHLASKA_617_2006) && k >= 2 && k <= 4) k = 6;
    // The mapped kind has to be stored before the criteria loop, since the GetPorovZnak lookups
    // there take the kind from the method and must work on the same scale as the price row.
    in.SetByte("Typ porov", k);

    // 2. Location class.
    if (in.GetBool("Take zatrideni")) SetPorovZatrideniAuto(method);
    uint32_t z = in.GetWord("Zatrideni");
    // Class 0 stands in for a class not given, so the row lookup and the caption lookup see the
    // same number.
    if (z == 65535) z = 0;

    // 4. Wear band and its text.
    uint32_t b = 3;
    const char* wearText = "";
    const bool fromId = VyhlaskaAtLeast(d, VYHLASKA_452_2003);
    if (!fromId) {
        // Upper limits are inclusive: a wear of 25 gives index 1, 25.1 gives index 2, and anything
        // above 50 gives 3.
        const double x = in.GetDouble("Opotrebeni");
        // A wear not given prices in the first band.
        b = std::isnan(x) || x <= 10 ? 0 : x <= 25 ? 1 : x <= 50 ? 2 : 3;
    } else {
        const uint8_t id = in.GetByte("Opotrebeni ID");
        // Band 1 becomes index 0. An identifier outside 1..3, including 0 or one not given, prices
        // in the fourth column, though PorovWearText has a text only for 1..4.
        b = id >= 1 && id <= 3 ? id - 1u : 3u;
        wearText = PorovWearText(k, d, id);
    }

    // 5. Base price and KCR; a class without a row prices 0.
    const PorovPriceRow* row = PorovPriceOf(k, d, z);
    // The null row is resolved here once, so the later steps run unchanged and end in a price of
    // 0.
    const uint32_t prices[4] = {row ? row->Price1 : 0, row ? row->Price2 : 0, row ? row->Price3 : 0,
                                row ? row->Price4 : 0};
    const double kcrs[4] = {row ? row->Kcr1 : 0.0, row ? row->Kcr2 : 0.0, row ? row->Kcr3 : 0.0,
                            row ? row->Kcr4 : 0.0};
    const double Z = static_cast<double>(prices[b]);
    const double KCR = kcrs[b];

    // 6. Quantity.
    double PP = 0, PB = 0, PBU = 0, PT = 0, PTU = 0, PC = 0, Q = 0;
    // Balconies count with 17 % and terraces with 10 % of their area, each rounded before the sum:
    // 50 of floor, 10 of balcony and 20 of terrace give 50 + 1.70 + 2.00 = 53.70. The unreduced
    // areas are kept for the report record.
    if (k == 1) {
        PP = SumRounded(in, "Plocha", "Plocha");
        PB = SumRounded(in, "Plocha B", "Plocha");
        PT = SumRounded(in, "Plocha T", "Plocha");
        PBU = RoundTo2(PB * 0.17);
        PTU = RoundTo2(PT * 0.1);
        PC = PP + PBU + PTU;
        Q = PC;
    } else {
        Q = SumRounded(in, "OP", "OP");
    }

    // 7. and 8. The criteria scale.
    const double KCPX[5] = {1 - KCR, 1 - 0.5 * KCR, 1, 1 + 0.5 * KCR, 1 + KCR};
    bool simple = true;
    double SS = 0, SV = 0, SD = 0;
    TVXList* criteria = in.GetList("Porovnani");
    for (uint16_t i = 0; i < ListCount(criteria); ++i) {
        TVXDataObject* c = ListRecord(criteria, i);
        if (!c) continue;
        // The lookups take a byte, so a position past 255 is held at 255. A plain cast would wrap
        // 256 to 0 and give that row the first criterion's name and weight.
        const uint8_t row8 = i > 255 ? 255 : static_cast<uint8_t>(i);
        const uint8_t h = c->GetByte("Hodnota");
        const char* name = GetPorovZnakName(method, row8);
        // Name, mark and weight are rewritten on each run because they depend on kind and decree;
        // the user's choices in "Hodnota" and "Korekce" are only read.
        c->SetString("Text znak", TVXString(name ? name : ""));
        const char* mark = GetPorovLevelMark(h);
        c->SetString("Znak", TVXString(mark ? mark : ""));
        const uint8_t w = GetPorovZnakVaha(method, row8);
        c->SetByte("Vaha", w);
        // A stored level past "V" counts as the neutral level.
        const double kcp = h <= 4 ? KCPX[h] : 1.0;
        c->SetDouble("KCP", kcp);
        const double p = RoundToDecimals(w * kcp, 4);
        c->SetDouble("Soucin", p);
        SS += p;
        SV += w;
        // Cleared first, so that a correction from an earlier run does not survive once the level
        // or the correction changes.
        c->SetDouble("Soucin D", 0.0);
        const int8_t korekce = c->GetInt8("Korekce");
        // A correction counts only on the first or last level of a criterion that admits it. On
        // the levels between, a stored correction stays in the record but has no effect.
        if (IsPorovZnakKorekce(method, row8) && (h == 0 || h == 4) && korekce != 0) {
            const double q = RoundToDecimals(static_cast<double>(korekce) * w, 4);
            c->SetDouble("Soucin D", q);
            SD += q;
            simple = false;
        }
    }
    // 9. to 12.
    const double KCPR = std::fabs(SV) <= 0.005 ? 0.0 : RoundToDecimals(SS / SV, 4);
    const double ZCU = RoundToCents(Z * KCPR);
    double KD = 0.0, ZCK = ZCU;
    // SD adds up correction times weight. A correction of -10 on a weight of 20 gives SD = -200,
    // KD = -20 and a factor of 0.8 on ZCU. ZCK is not rounded itself; only its product with the
    // quantity is.
    if (!simple) {
        KD = 0.1 * SD;
        ZCK = (0.01 * KD + 1) * ZCU;
    }
    const double P = RoundToCents(ZCK * Q);

    // 13. to 15.
    CalcInfo scratch;
    // With a scratch record in place of a missing one, the adjustments below can write through R
    // without testing for null.
    CalcInfo& R = info ? *info : scratch;
    R.Flags = CI_BASE_PRICE | CI_ADJUSTED_PRICE | CI_FINAL_PRICE;
    R.BasePrice = Z;
    R.AdjustedPrice = ZCU;
    R.ObjectPrice = P;
    double c = P;
    bool usedN = false;
    if (VyhlaskaAtMost(d, VYHLASKA_540_2002)) c = ApplyNedostavba(&in, d, c, usedN, 0);
    // Field 4, ObjectPrice, is left out: it keeps P as it was before the step above, while the
    // other six take the adjusted price.
    for (int f : {1, 2, 3, 5, 6, 7})
        *PriceField(R, f) = c;

    // 16. The flat's share of the land of its part.
    bool usedS = false;
    double L = 0.0, LS = 0.0;
    // Only a flat takes part in this; for other kinds a set "SPodil.Is vpodil" is ignored.
    if (in.GetBool("SPodil.Is vpodil") && k == 1) {
        usedS = true;
        CalcInfo G;
        GetPozemkyValueOfPart(method, G);
        const double p1 = in.GetDword("SPodil.Podil 1");
        uint32_t p2raw = in.GetDword("SPodil.Podil 2");
        // A zero denominator is read as 1, which avoids the division by zero and takes the
        // numerator as whole shares.
        const double p2 = p2raw == 0 ? 1.0 : static_cast<double>(p2raw);
        if (G.FinalPrice == 0.0) usedS = false;
        L = G.FinalPrice;
        // Land worth 100000 with a share of 3/50 adds 6000 to the price.
        LS = RoundTo2(L * p1 / p2);
        c = RoundTo2(c + LS);
        R.FinalPrice = c;
        // Each of these fields gets the share of its counterpart in the land's record, so prices
        // with and without wear or Kp stay apart. Fields 3 and 7 are not touched and hold the flat
        // without land.
        for (int f : {5, 2, 6, 4})
            *PriceField(R, f) += RoundTo2(*PriceField(G, f) * p1 / p2);
    }

    // 17. The ownership share.
    bool usedU = false;
    double ratio = 1.0;
    // This must follow the land share, so that the ownership share applies to flat and land
    // together. The returned ratio carries the same reduction over to the other fields below.
    c = ApplyVPodil(&in, d, c, usedU, ratio);
    R.FinalPrice = c;
    for (int f : {5, 6, 2, 4})
        *PriceField(R, f) = RoundTo2(*PriceField(R, f) * ratio);

    // 18. The report record.
    if (result) {
        TVXDataObject& V = *result;
        V.SetString("Nazev typ", Utf8ToVX(NazevTyp(k)));
        const auto [paragraf, pnum] = ParagrafPNum(k, d);
        V.SetString("Paragraf", TVXString(paragraf));
        V.SetString("PNum", TVXString(pnum));
        TVXString poloha;
        // A class without a caption in the decree's list leaves the text empty instead of keeping
        // one from an earlier run.
        if (!GetSelItemText(z, GetPorovZatrideniItems(d), poloha)) poloha = TVXString();
        V.SetString("Nazev poloha", poloha);
        V.SetDouble("Zakladni cena", Z);
        V.SetDouble("Celkem OP", Q);
        V.SetDouble("KCR", KCR);
        // The items are named "KCPX.#0" to "KCPX.#4", in level order.
        for (int i = 0; i < 5; ++i)
            V.SetDouble(("KCPX.#" + std::to_string(i)).c_str(), KCPX[i]);
        V.SetBool("Simple", simple);
        V.SetDouble("SV", SV);
        V.SetDouble("SS", SS);
        V.SetDouble("SD", SD);
        V.SetDouble("PP", PP);
        V.SetDouble("PP B", PB);
        V.SetDouble("PP BU", PBU);
        V.SetDouble("PP T", PT);
        V.SetDouble("PP TU", PTU);
        V.SetDouble("PP C", PC);
        V.SetBool("Is OP", k != 1);
        V.SetBool("Is plocha", k == 1);
        V.SetBool("Is opotrebeni ID", fromId);
        V.SetString("Opotrebeni text", TVXString(wearText));
        V.SetDouble("KCPR", KCPR);
        V.SetDouble("ZCU", ZCU);
        V.SetDouble("ZCK", ZCK);
        V.SetDouble("KD", KD);
        V.SetDouble("Vymera", Q);
        V.SetDouble("P cena", P);
        // The whole value of the part's land; "SPodil cena" below is the portion of it that was
        // added to the price.
        V.SetDouble("Cena pozemku", L);
        V.SetDouble("SPodil cena", LS);
        V.SetBool("Is result", usedU || usedS || usedN);
        V.SetBool("USED SPODIL", usedS);
        V.SetBool("USED VPODIL", usedU);
        V.SetBool("USED NEDOSTAVBA", usedN);
    }
    // The final price goes back into the input even when no report record was asked for.
    in.SetDouble("Cena", c);
    return c;
}

TVXFrame* CreatePorovAdminFrame(TVXMethod* method, TVXForm* objectWindow) {
    if (!method || !method->Variant) return nullptr;
    TVXDataObject& in = method->Input;
    VyhlaskaCode d;
    GetPorovKind(method, d);
    const uint8_t k = in.GetByte("Typ porov");
    // Kind and variant must agree before the frame is created, as the check and the computation
    // read the kind from the input.
    switch (method->Variant->Kind) {
    case 50:
        if (k != 1) in.SetByte("Typ porov", 1);
        break;
    case 51:
        if (k != 0) in.SetByte("Typ porov", 0);
        break;
    case 52:
        // From 617/2006 only 5 and 6 are valid cottage kinds, before it 2 to 5. Kinds of the other
        // generation fall to 6 or 2, the same values the computation maps them to; the garden
        // cottage 5 stays under both.
        if (VyhlaskaAtLeast(d, VYHLASKA_617_2006)) {
            if (k != 5 && k != 6) in.SetByte("Typ porov", 6);
        } else if (k < 2 || k > 5) {
            in.SetByte("Typ porov", 2);
        }
        break;
    default:
        break;
    }
    return CreateFrameThrough(PorovAdminFrameHook(), method, objectWindow);
}

void RegisterPorovAdminClasses() {
    RegisterComparisonRecordClasses();
    // The comparison tables come as table files like the decree's other annex tables.
    RegisterDecreeTableSet(PorovTables::Tables);
    // All three variants share one set of operations; the kind in the input tells them apart at
    // run time.
    for (const char* name : kVariants)
        CompleteKind(name, &CheckPorovAdmin, &CreatePorovAdminFrame, &CalcPorovAdmin, nullptr);
}

void UnregisterPorovAdminClasses() {
    for (const char* name : kVariants) {
        const TVariantFacts* facts = KnownVariantFacts(name);
        if (!facts) continue;
        TVXMVariant* v = UnitVariant(*facts);
        // Each operation is reset only while it is still the one set here, so one installed later
        // by someone else is not overwritten.
        if (v->Check == &CheckPorovAdmin) v->Check = &VXCheckNothing;
        if (v->CreateFrame == &CreatePorovAdminFrame) v->CreateFrame = &VXCreateNoFrame;
        if (v->Compute == &CalcPorovAdmin) v->Compute = &VXComputeNotGiven;
    }
}
