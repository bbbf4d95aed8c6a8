/*
 * Prices forest stands and small forest growths from an item record. Both calculations read the
 * item, take their table values through TLesniTables, round at fixed stages and end in a price
 * multiplied by the item's "New KP". The item is output as well as input: the cost price goes back
 * into it, and for stands the bounded deductions too. A result record is optional and only reports
 * the intermediate values; CalcLesni and CalcMaleLesni create one and have it filled. The decree
 * decides the rates, the limits and which steps apply.
 */
#include "LesniPorosty.h"

#include "ForestTables.h"
#include "GrowthRecords.h"
#include "LesniData.h"
#include "Rounding.h"
#include "VXDataClass.h"
#include "VXDataClassObject.h"
#include "VXDataObject.h"
#include "VXList.h"
#include "VXString.h"
#include "VXUpravyItem.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

// The largest value of each type marks an item as not given, so it must be tested before the
// number enters a calculation.
constexpr uint8_t kNoByte = 255;
constexpr uint16_t kNoWord = 65535;

// A number the valuer cleared prices as nothing, never as NaN.
double Given(double value) {
    return std::isnan(value) ? 0.0 : value;
}

// The deduction and the age reduction can never turn a price negative.
double AgeReduction(double rate, int32_t years) {
    // At a rate of 0.005, 30 years give 0.85 and 200 years or more give 0. Negative years count as
    // none and give 1.
    return std::max(0.0, 1.0 - rate * std::max(years, 0));
}

// The reduction per year of difference between age and rotation: half a percent from
// VYHLASKA_3_2008 on, 0.4 percent before it.
double AgeRate(VyhlaskaCode decree) {
    return VyhlaskaAtLeast(decree, VYHLASKA_3_2008) ? 0.005 : 0.004;
}

// The sheet value of a row, not given when the item holds its type's not-given value.
std::optional<double> SheetValue(TVXDataObject& item, const TUpravyItem& row) {
    switch (row.DataType) {
    case dtByte: {
        const uint8_t v = item.GetByte(row.Reference);
        return v == kNoByte ? std::nullopt : std::optional<double>(v);
    }
    case dtWord: {
        const uint16_t v = item.GetWord(row.Reference);
        return v == kNoWord ? std::nullopt : std::optional<double>(v);
    }
    case dtDouble: {
        const double v = item.GetDouble(row.Reference);
        return std::isnan(v) ? std::nullopt : std::optional<double>(v);
    }
    // A row of another data type counts as not given, so LesniItemPrice leaves it out of the sum.
    default:
        return std::nullopt;
    }
}

// The value is signed: surcharges are positive and deductions negative, and the largest-deduction
// rule in LesniItemPrice relies on that.
struct TSheetRow {
    TVXString text;
    double value;
};

// The classes are registered before the lookup, so that FindDataClass can find them even on the
// first calculation.
TVXDataClassObject* NewRecord(const char* dataClass) {
    RegisterGrowthRecordClasses();
    return new TVXDataClassObject(TVXDataClass::FindDataClass(dataClass));
}

void CopyRows(TVXDataObject& result, const std::vector<TSheetRow>& rows) {
    TVXList* items = result.GetList("Items");
    if (!items) return;
    // Cleared first, so that filling the same result again replaces its rows instead of adding to
    // them.
    items->Clear(true);
    for (const TSheetRow& r : rows) {
        auto* line = new TVXDataClassObject(result.GetListClass("Items"));
        line->SetString("Srazka text", r.text);
        line->SetDouble("Srazka value", r.value);
        items->Insert(line);
    }
}

} // namespace

uint8_t TLesniTables::DrevinaSkupina(int32_t species) const {
    return LesniDrevinaSkupina(species);
}
uint8_t TLesniTables::PorostByte(VyhlaskaCode d, uint8_t group) const {
    return LesniPorostByte(d, group);
}
uint32_t TLesniTables::ZakmeneniRow(VyhlaskaCode d, int32_t height, int32_t age, int32_t species) const {
    return LesniZakmeneniRow(d, height, age, species);
}
double TLesniTables::PorostCena(VyhlaskaCode d, uint8_t group, int32_t rotation, int32_t siteClass) const {
    return LesniPorostCena(d, group, rotation, siteClass);
}
double TLesniTables::PorostHodnota(VyhlaskaCode d, uint8_t group, int32_t age) const {
    return LesniPorostHodnota(d, group, age);
}
double TLesniTables::PorostCena2(VyhlaskaCode d, uint8_t group, int32_t age, int32_t siteClass,
                                 int32_t rotation, double& fs) const {
    return LesniPorostCena2(d, group, age, siteClass, rotation, fs);
}
uint32_t TLesniTables::MaleLesniRow(VyhlaskaCode d, uint8_t group, int32_t siteClass) const {
    // The leading :: picks the free function. Without it the name would mean this method, which
    // would call itself without end. The next two methods need it for the same reason.
    return ::MaleLesniRow(d, group, siteClass);
}
double TLesniTables::MaleLesniHodnota(VyhlaskaCode d, uint8_t group) const {
    return ::MaleLesniHodnota(d, group);
}
double TLesniTables::MaleLesniCena(VyhlaskaCode d, uint8_t group, int32_t age, int32_t classRow) const {
    return ::MaleLesniCena(d, group, age, classRow);
}
const TUpravyItem* TLesniTables::ParagrafTexts(VyhlaskaCode d) const {
    return LesniParagrafTexts(d);
}

const TLesniTables& DecreeLesniTables() {
    // Built on the first call and kept until the program ends, so the reference may serve as a
    // default argument.
    static const TLesniTables tables;
    return tables;
}

uint32_t LesniJakostLimit(uint32_t row, uint32_t siteClass) {
    const TNumberTable& t = LesniData::LesniJakost;
    return t.At(row, std::min<uint32_t>(siteClass, t.Width - 1));
}

void SetItemValueByType(TVXDataObject* record, const char* item, uint8_t type, double value) {
    if (!record) return;
    // A double is stored as it comes, NaN included. The integer types below cannot hold NaN or
    // infinity, and converting one would be undefined, so those values leave the item unchanged.
    if (type == dtDouble) {
        record->SetDouble(item, value);
        return;
    }
    if (!std::isfinite(value)) return;
    // The cast cuts toward zero: 7.9 becomes 7 and -7.9 becomes -7. The whole number should
    // already fit the target type, as the narrowing below does not limit it.
    const auto whole = static_cast<int64_t>(value);
    switch (type) {
    case dtByte:
        record->SetByte(item, static_cast<uint8_t>(whole));
        break;
    case dtWord:
        record->SetWord(item, static_cast<uint16_t>(whole));
        break;
    case dtInt8:
        record->SetInt8(item, static_cast<int8_t>(whole));
        break;
    case dtInt16:
        record->SetInt16(item, static_cast<int16_t>(whole));
        break;
    case dtInt32:
        record->SetInt32(item, static_cast<int32_t>(whole));
        break;
    default:
        break;
    }
}

double LesniItemPrice(TVXDataObject* item, VyhlaskaCode d, TVXDataObject* result, const TLesniTables& t) {
    if (!item) return 0;
    const uint8_t k = item->GetByte("Typ");
    const int32_t a = item->GetWord("Stari");
    int32_t o = item->GetWord("Obmyti");
    uint32_t b = item->GetByte("Bonita");
    if (b == kNoByte) {
        // An earlier price of the stand must not stay behind in the sum of cost prices.
        item->SetDouble("Nakladova cena", 0.0);
        return 0;
    }
    const uint8_t g = t.DrevinaSkupina(k);
    const uint32_t bmax = t.PorostByte(d, g);
    // A stand older than its rotation counts as just reaching it: age 120 with rotation 100 gives
    // rotation 120 and no years of difference.
    if (o < a) o = a;
    const int32_t r = o - a;
    bool ageDifference = r > 0;
    // Values below 10 are site classes already; from 10 up the number is a height, and the table
    // turns it into a class. The cap to the group's highest class follows, so it covers both
    // cases.
    if (b >= 10) b = t.ZakmeneniRow(d, static_cast<int32_t>(b), a, k);
    b = std::min(b, bmax);

    const double P = t.PorostCena(d, g, o, static_cast<int32_t>(b));
    const double Nk = t.PorostHodnota(d, g, a);
    double FS = 0;
    const double FA = t.PorostCena2(d, g, a, static_cast<int32_t>(b), o, FS);
    // A table without a divisor divides by one.
    if (FS == 0 || std::isnan(FS)) FS = 1;
    // This affects only the "Is KSD" flag of the result; the age reduction further down tests FA
    // itself.
    if (std::fabs(FA - 1) < 0.0001) ageDifference = false;
    const bool isFS = FS != 1;

    const double PR = RoundTo2(P);
    const double Z = RoundTo2(Given(item->GetDouble("Zakmeneni")));
    const uint8_t share = item->GetByte("Zastoupeni");
    // The share is a percentage, so 40 becomes 0.4. A share not given counts as zero and brings
    // the price to zero.
    const double Zs = RoundTo2(0.01 * (share == kNoByte ? 0 : share));
    // FA and FS scale only the part of the price above the cost Nk. With PR 100, Nk 20, FA 0.5, FS
    // 1, stocking 0.9 and share 0.4 this is (80 * 0.5 + 20) * 0.36 = 21.6.
    const double M = RoundToDecimals(((PR - Nk) * FA / FS + Nk) * Z * Zs, 4);

    // The quality deductions are bounded by the site class as well.
    for (uint32_t row = 0; row < 6; ++row) {
        // Rows 0 to 5 are the items 16 to 21. They are limited before the sheet is read, so the
        // sum below works with the lowered values.
        const uint16_t index = static_cast<uint16_t>(16 + row);
        const uint8_t v = item->GetByte("Srazky.%", index);
        if (v != 0 && v != kNoByte)
            item->SetByte("Srazky.%", static_cast<uint8_t>(std::min<uint32_t>(v, LesniJakostLimit(row, b))),
                          index);
    }

    const bool largestOnly = VyhlaskaEqual(d, VYHLASKA_178_1994);
    double D = 0;
    std::vector<TSheetRow> rows;
    std::optional<TSheetRow> largest;
    for (const TUpravyItem* row = t.ParagrafTexts(d); row && row->Kind != UPR_END; ++row) {
        if (row->Kind == UPR_HEADING || !row->Reference) continue;
        const bool surcharge = row->Kind == UPR_SURCHARGE || row->Kind == UPR_RANGE;
        if (!surcharge && row->Kind != UPR_DEDUCTION) continue;
        std::optional<double> value = SheetValue(*item, *row);
        if (!value) continue;
        double v = *value;
        // Equal bounds mean that the row has no limits. The test also keeps std::clamp within its
        // rule that the lower bound must not exceed the upper one.
        if (row->Min < row->Max) {
            v = std::clamp(v, double(row->Min), double(row->Max));
            SetItemValueByType(item, row->Reference, row->DataType, v);
        }
        // Tested after the limiting, so a value bounded to zero is still written back but gets no
        // line in the report.
        if (std::fabs(v) < 0.01) continue;
        TSheetRow line{TVXString(row->Title), surcharge ? v : -v};
        if (surcharge) {
            D += v;
            rows.push_back(line);
        } else if (!largestOnly) {
            D -= v;
            rows.push_back(line);
        } else if (v > (largest ? -largest->value : 0.0)) {
            // Only the largest deduction counts under the oldest decree.
            if (largest) D -= largest->value;
            // The sum first gives back the previous largest, whose value is negative. Deductions
            // of 5, 12 and 8 take D to -5, back to 0, then to -12, and the 8 is ignored.
            D -= v;
            largest = line;
        }
    }
    if (largest) rows.push_back(*largest);

    const double G = RoundToCents(Given(item->GetDouble("Mnozstvi")) * M);
    const double maxD = VyhlaskaAtLeast(d, VYHLASKA_3_2008) ? 75 : 90;
    // With a limit of 90, a D of -95 leaves 10 percent of G. Exactly -90 gives the same price but
    // is not reported as limited.
    const bool limited = D < -maxD;
    const double N0 = limited ? RoundToCents((1 - 0.01 * maxD) * G) : RoundToCents(0.01 * (100 + D) * G);
    const double SR = G - N0;
    item->SetDouble("Nakladova cena", N0);

    double KP = 1.0, VK = 0;
    // VK stays 0 in the result when no reduction applies. For age 80, rotation 100 and a rate of
    // 0.005 KP is 0.9.
    if (VyhlaskaAtLeast(d, VYHLASKA_279_1997) && FA < 1) {
        VK = AgeRate(d);
        KP = AgeReduction(VK, r);
    }
    // From this decree on the stored cost price includes the age reduction. The final price still
    // starts from N0, so it is not rounded twice.
    if (VyhlaskaAtLeast(d, VYHLASKA_540_2002)) item->SetDouble("Nakladova cena", RoundToCents(N0 * KP));
    const double S = RoundToCents(N0 * KP * item->GetDouble("New KP"));

    if (result) {
        result->SetString("Nazev", item->GetString("Jmeno"));
        result->SetDouble("JCena", PR);
        result->SetDouble("MCena", M);
        result->SetDouble("Cena", G);
        result->SetDouble("NCena", N0);
        result->SetDouble("KP", KP);
        result->SetDouble("SCena", S);
        result->SetDouble("SR cena", SR);
        result->SetDouble("FA", FA);
        result->SetDouble("FS", FS);
        result->SetDouble("Naklady", Nk);
        result->SetDouble("Summa SR", D);
        result->SetDouble("Max srazka", maxD);
        result->SetDouble("VK Koef", VK);
        CopyRows(*result, rows);
        result->SetBool("Is KSD", VyhlaskaAtLeast(d, VYHLASKA_338_2001) && ageDifference);
        result->SetBool("Is FS", isFS);
        result->SetBool("Is srazky", false);
        result->SetBool("Is srazky omezeny", limited);
    }
    return S;
}

double MaleLesniItemPrice(TVXDataObject* item, VyhlaskaCode d, TVXDataObject* result, const TLesniTables& t) {
    if (!item) return 0;
    const uint8_t k = item->GetByte("Typ");
    const uint16_t a = item->GetWord("Stari");
    const uint16_t o = item->GetWord("Obmyti");
    uint32_t b = item->GetByte("Bonita");
    const uint8_t g = t.DrevinaSkupina(k);
    if (a == kNoWord || o == kNoWord || b == kNoByte) {
        // An earlier price of the growth must not stay behind in the sum of cost prices.
        item->SetDouble("Nakladova cena", 0.0);
        return 0;
    }
    // The rotation is not raised to the age here. An overaged growth gives a negative difference,
    // which AgeReduction counts as no years.
    const int32_t r = int32_t(o) - int32_t(a);
    if (b >= 10) b = t.ZakmeneniRow(d, static_cast<int32_t>(b), a, k);

    // The lookup has two stages: species group and site class give the row SB, and SB with the age
    // then gives the unit price J.
    const uint32_t SB = t.MaleLesniRow(d, g, static_cast<int32_t>(b));
    const double SSB = t.MaleLesniHodnota(d, g);
    const double J = t.MaleLesniCena(d, g, a, static_cast<int32_t>(SB));
    const double mezi = RoundToCents(RoundTo2(Given(item->GetDouble("Mnozstvi"))) * J);
    // The factor 0.01 turns the share from percent: 1000 with SSB 1, stocking 0.8 and share 50
    // gives 400.
    const double N0 = RoundToCents(mezi * SSB * Given(item->GetDouble("Zakmeneni")) *
                                   Given(item->GetDouble("Podil")) * 0.01);
    item->SetDouble("Nakladova cena", N0);

    const double VK = AgeRate(d);
    double KP = 1.0;
    bool ageDifference = false;
    // In this range the reduction lowers only the final price. From VYHLASKA_540_2002 on it also
    // lowers the stored cost price and sets the flag, and a decree in neither range keeps KP at 1.
    if (VyhlaskaInRange(d, VYHLASKA_279_1997, VYHLASKA_173_2000)) KP = AgeReduction(VK, r);
    if (VyhlaskaAtLeast(d, VYHLASKA_540_2002)) {
        KP = AgeReduction(VK, r);
        ageDifference = true;
        item->SetDouble("Nakladova cena", RoundToCents(N0 * KP));
    }
    const double S = RoundToCents(N0 * KP * item->GetDouble("New KP"));

    if (result) {
        result->SetString("Nazev", item->GetString("Jmeno"));
        result->SetDouble("JCena", J);
        result->SetDouble("NCena", N0);
        result->SetDouble("KP", KP);
        result->SetDouble("Cena", S);
        result->SetDouble("Mezi cena", mezi);
        result->SetDouble("SSB", SSB);
        result->SetDouble("VK Koef", VK);
        result->SetBool("Is KSD", ageDifference);
        result->SetByte("SB", static_cast<uint8_t>(SB));
        // Reports the class actually used, which differs from the item's entry when that was a
        // height.
        result->SetByte("Nova bonita", static_cast<uint8_t>(b));
    }
    return S;
}

// A null item still gives a record, only an unfilled one, so the caller has an object to release
// in either case.
TVXDataClassObject* CalcLesni(TVXDataObject* item, VyhlaskaCode d, const TLesniTables& t) {
    TVXDataClassObject* result = NewRecord("DC_LESNI_V");
    LesniItemPrice(item, d, result, t);
    return result;
}

TVXDataClassObject* CalcMaleLesni(TVXDataObject* item, VyhlaskaCode d, const TLesniTables& t) {
    TVXDataClassObject* result = NewRecord("DC_MALE_LESNI_V");
    MaleLesniItemPrice(item, d, result, t);
    return result;
}
