/*
 * Values land from a location class in one pass over the input record. The rated keys are averaged
 * and shifted into a class from 1 to 8, the class is interpolated into a percentage share, and the
 * share turns the main building's price into the price of the building land, from which the
 * remaining area is priced. The calculation also writes to the input: report texts into the keys
 * and the price after the adjustments. Both variants register the same functions, so the variant
 * number alone separates them at run time.
 */
#include "PozemkyTP.h"

#include "Catalogue.h"
#include "CatalogueVariants.h"
#include "MethodSupport.h"
#include "Korekce.h"
#include "MarketLandRecords.h"
#include "Method.h"
#include "PozemkyPM.h"
#include "Rounding.h"
#include "TridyPolohyData.h"
#include "VXBasic.h"
#include "VXConsistList.h"
#include "VXDataClassObject.h"
#include "VXList.h"
#include "VXString.h"

#include <cmath>

namespace {

constexpr const char* kGeneral = "Pozemky TP";
constexpr const char* kSavingsBank = "Pozemky TP BUZ";
constexpr int kRatedKeys = 5;
constexpr int kKeys = 7;
constexpr int kLevels = 8;
constexpr int kUseWithoutPremises = 3;

// NaN is not small, because the comparison is false for it. The callers use this to avoid dividing
// by an area that would round to nothing.
bool Small(double x) {
    return std::fabs(x) <= 0.005;
}

bool Positive(double x) {
    return x > 0.0; // false for NaN too
}

// Null for a missing list, an index past its end or an entry of another class, so callers can skip
// damaged entries with one test.
TVXDataObject* Entry(TVXList* list, uint32_t i) {
    return list && i < list->Count() ? dynamic_cast<TVXDataObject*>(list->GetItem(uint16_t(i))) : nullptr;
}

// A level outside the tables (not given, above 8) counts as not rated.
int Level(TVXDataObject* key) {
    if (!key) return 0;
    const uint8_t v = key->GetByte("Hodnota_byte");
    return v <= kLevels ? v : 0;
}

// A shift that was not given moves the class by nothing instead of turning it into NaN.
double Shift(TVXDataObject* key) {
    if (!key) return 0.0;
    const double y = key->GetDouble("Hodnota_double");
    return std::isnan(y) ? 0.0 : y;
}

// Percentage of the land at class i (1 to 8) of the row, in per cent.
double Row(int row, int i) {
    // The table holds tenths of a per cent, so a stored 125 means 12.5. Row 0 belongs to the
    // general form, rows 1 to 4 to the bank's use codes 0 to 3.
    return TridyPolohyData::TridyPolohyPodil.At(row, i - 1) / 10.0;
}

TVXString GeneralNumber(double v) {
    TVXString s;
    s.PrintF("%.15g", v);
    return s;
}

void Put(TVXDataObject* result, const char* item, double v) {
    if (result) result->SetDouble(item, v);
}

void Put(TVXDataObject* result, const char* item, bool v) {
    if (result) result->SetBool(item, v);
}

} // namespace

const SelItem* TridyPolohyVyuzitiItems() {
    return TridyPolohyData::TridyPolohyVyuziti.Rows;
}

const SelItem* TridyPolohyKeyItems(int key) {
    switch (key) {
    case 0:
        return TridyPolohyData::TridyPolohyKlic1.Rows;
    case 1:
        return TridyPolohyData::TridyPolohyKlic2.Rows;
    case 2:
        return TridyPolohyData::TridyPolohyKlic3.Rows;
    case 3:
        return TridyPolohyData::TridyPolohyKlic4.Rows;
    case 4:
        return TridyPolohyData::TridyPolohyKlic5.Rows;
    default:
        return nullptr;
    }
}

bool CheckPozemkyTP(TVXMethod* method, TVXConsistList& list) {
    if (method) CheckPozemkyTPRecord(method->Input, list);
    return false;
}

void CheckPozemkyTPRecord(TVXDataObject& in, TVXConsistList& list) {
    TVXList* plots = in.GetList("Pozemky");
    const uint32_t n = plots ? plots->Count() : 0;
    if (n == 0) list.AddError("Musí být zadán alespoň jeden pozemek."_vx, "Pozemky"_vx);
    double area = 0.0;
    for (uint32_t i = 0; i < n; ++i) {
        TVXDataObject* plot = Entry(plots, i);
        if (!plot) continue;
        if (plot->GetString("Nazev").IsEmpty()) list.AddError("Musí být zadán název pozemku."_vx, "Nazev"_vx);
        const double v = plot->GetDouble("Vymera");
        if (!Positive(v)) list.AddError("Musí být zadána výměra pozemku."_vx, "Vymera"_vx);
        // A missing area is left out of the sum, otherwise NaN would silence the comparison with
        // the built-up area below.
        if (!std::isnan(v)) area += v;
    }
    if (!Positive(in.GetDouble("Repr_cena")))
        list.AddError("Musí být zadána reprodukční cena hlavní stavby."_vx, "Repr_cena"_vx);
    const double built = in.GetDouble("Zast_plocha");
    if (!Positive(built))
        list.AddError("Musí být zadána zastavěná plocha hlavní stavby."_vx, "Zast_plocha"_vx);
    // False when the built-up area is not given, so that case yields only the message above.
    // Without plots the sum is 0 and a positive built-up area is reported here too.
    if (built > area)
        list.AddError("Zastavěná plocha hlavní stavby nemůže být větší než plocha pozemku."_vx,
                      "Zast_plocha"_vx);
    TVXList* keys = in.GetList("Tridy_polohy");
    // Only the five rated keys count here; the two shifts alone do not make a rating.
    bool rated = false;
    for (int k = 0; k < kRatedKeys; ++k)
        rated = rated || Level(Entry(keys, k)) != 0;
    if (!rated) list.AddError("Alespoň jeden klíč musí být hodnocen."_vx, "Tridy_polohy"_vx);
    CheckKorekce(in.GetDataObject("Korekce"), list);
}

double CalcPozemkyTPRecord(TVXDataObject& in, uint8_t variantNumber, TVXDataObject* result) {
    // An unknown variant leaves before anything is written, so the record keeps its earlier texts
    // and final price.
    if (variantNumber > 1) return 0.0;
    const bool bank = variantNumber == 1;
    const double k = bank ? 0.25 : 0.15;
    // A use code above 3 stays at "without premises" and gets no description.
    int use = kUseWithoutPremises;
    if (bank) {
        const uint8_t u = in.GetByte("Vyuziti");
        if (u <= kUseWithoutPremises) {
            use = u;
            if (result)
                result->SetString("Vyuziti_popis",
                                  TVXString(FindSelItem(u, TridyPolohyVyuzitiItems())->caption));
        }
        Put(result, "Is_provozni", use != kUseWithoutPremises);
    }
    Put(result, "K_ost_poz", k);

    TVXList* keys = in.GetList("Tridy_polohy");
    int sum = 0, count = 0;
    for (int i = 0; i < kRatedKeys; ++i) {
        TVXDataObject* key = Entry(keys, i);
        if (!key) continue;
        const int v = Level(key);
        TVXString out;
        if (v == 0) {
            out = "nehodnotí se"_vx;
        } else {
            out.PrintF("%d", v);
            sum += v;
            ++count;
        }
        key->SetString("Hodnota_out", out);
        TVXString popis = key->GetString("Vlastni_popis");
        if (popis.IsEmpty() && v != 0) {
            const SelItem* level = FindSelItem(v, TridyPolohyKeyItems(i));
            // The report text leaves out the first four bytes of the level's caption. The valuer's
            // own description, when there is one, takes precedence over the caption.
            if (level && level->caption) popis = TVXString(level->caption + 4);
        }
        key->SetString("Popis_out", popis);
    }
    // Keys that are not rated do not lower the average: levels 4, 5 and 5 give 14 / 3 = 4.67.
    double x = count ? RoundTo2(double(sum) / count) : 0.0;
    for (int i = kRatedKeys; i < kKeys; ++i) {
        TVXDataObject* key = Entry(keys, i);
        if (!key) continue;
        const double y = Shift(key);
        // Key 5 raises the class by its value and key 6 lowers it.
        x += i == kRatedKeys ? y : -y;
        if (y == 0.0) {
            key->SetString("Hodnota_out", "nejsou"_vx);
            key->SetString("Popis_out", TVXString());
        } else {
            key->SetString("Hodnota_out", GeneralNumber(y));
            key->SetString("Popis_out", key->GetString("Vlastni_popis"));
        }
    }
    // The clamp keeps the column index of the share table within 1 to 8. With no rated key and no
    // shifts x is 0 and becomes class 1.
    x = std::isnan(x) ? 1.0 : std::fmin(std::fmax(x, 1.0), double(kLevels));
    Put(result, "Vysl_trida", x);

    double share = in.GetDouble("Podil_provoz");
    if (std::isnan(share)) share = 0.0;
    const double class8 = in.GetDouble("Podil_trida_8");
    // The general form takes class 8 from the input record instead of the table. The bank's form
    // moves from the row without premises towards the row of the use by the share of the premises:
    // 10 and 20 per cent at a share of 40 give 14. For use 3 both rows are the same and the share
    // has no effect.
    auto table = [&](int i) {
        if (!bank) return i == kLevels ? class8 : Row(0, i);
        const double base = Row(1 + kUseWithoutPremises, i);
        return base + (Row(1 + use, i) - base) * share * 0.01;
    };
    // Linear interpolation between neighbouring classes: class 4.67 between shares of 12 and 15
    // per cent gives 12 + 3 * 0.67 = 14.01. For a whole class both indexes are equal, so class 8
    // never asks for a ninth column.
    const int i0 = int(std::floor(x)), i1 = int(std::ceil(x));
    const double podil = RoundTo2(table(i0) + (table(i1) - table(i0)) * (x - i0));
    Put(result, "Podil_ceny", podil);
    const double p = podil * 0.01;

    TVXList* plots = in.GetList("Pozemky");
    double A = 0.0;
    for (uint32_t i = 0, n = plots ? plots->Count() : 0; i < n; ++i)
        if (TVXDataObject* plot = Entry(plots, i)) A += plot->GetDouble("Vymera");
    Put(result, "Vymera", A);

    // Also a share above 100 %: the building land is then worth nothing rather than less.
    const double Q = 1.0 - p > 0.005 ? RoundTo2(in.GetDouble("Repr_cena") * p / (1.0 - p)) : 0.0;
    // At most three times the built-up area counts as building land. For plots of 1000 m² and 120
    // m² built up, S is 360 and R 640; with Q = 1000000, u is 2777.78, w at k = 0.15 is 416.67, D
    // is 266668.80 and P is 1266668.80. Each step starts from rounded values, so the reported
    // figures multiply up exactly as printed.
    const double built3 = 3.0 * in.GetDouble("Zast_plocha");
    const double S = RoundTo2(A < built3 ? A : built3);
    const double u = Small(S) ? 0.0 : RoundTo2(Q / S);
    const double R = RoundTo2(A - S);
    const double w = RoundTo2(k * u);
    const double D = RoundTo2(w * R);
    const double P = RoundTo2(Q + D);
    Put(result, "Cena_stav", Q);
    Put(result, "Vymera_stav", S);
    Put(result, "Jedn_cena_stav", u);
    Put(result, "Vymera_ost", R);
    Put(result, "Is_ostatni", R > 0.0);
    Put(result, "Jedn_cena_ost", w);
    Put(result, "Cena_ost", D);
    Put(result, "Celkova_cena", P);
    Put(result, "Jedn_cena", Small(A) ? 0.0 : RoundTo2(P / A));

    // The final price goes into the input record even when no result record is given.
    const double final = ApplyKorekce(in.GetDataObject("Korekce"), P);
    in.SetDouble("Cena_final", final);
    return final;
}

double CalcPozemkyTP(TVXMethod* method, CalcInfo*, TVXDataClassObject* result) {
    if (!method || !method->Variant) return 0.0;
    return CalcPozemkyTPRecord(method->Input, method->Variant->VariantNumber, result);
}

TVXFrame* CreatePozemkyTPFrame(TVXMethod* method, TVXForm* objectWindow) {
    const TMarketLandFrameCreator hook = MarketLandFrameHooks().PozemkyTP;
    if (!hook || !method || !method->Variant) return nullptr;
    return hook(method, objectWindow, method->Variant->VariantNumber);
}

// The record classes are registered before the kinds that use them are completed.
void RegisterPozemkyTP() {
    RegisterMarketLandRecordClasses();
    for (const char* name : {kGeneral, kSavingsBank})
        CompleteKind(name, &CheckPozemkyTP, &CreatePozemkyTPFrame, &CalcPozemkyTP, nullptr);
}

void UnregisterPozemkyTP() {
    for (const char* name : {kGeneral, kSavingsBank}) {
        const TVariantFacts* facts = KnownVariantFacts(name);
        if (!facts) continue;
        TVXMVariant* v = UnitVariant(*facts);
        // An operation is reset only while it is still the one set here, so a replacement
        // installed by other code survives.
        if (v->Check == &CheckPozemkyTP) v->Check = &VXCheckNothing;
        if (v->CreateFrame == &CreatePozemkyTPFrame) v->CreateFrame = &VXCreateNoFrame;
        if (v->Compute == &CalcPozemkyTP) v->Compute = &VXComputeNotGiven;
    }
}
