/*
 * Prices permanent growths: unit prices come from the decree's tables, are adjusted by the item's
 * percentages, held at a minimum and multiplied by the quantity. ComputePorostyWith drives the
 * whole valuation, adding up the simplified valuation, the lists of growths and the forests, and
 * then applies the ownership share. The item functions serve twice: with a null result they only
 * return the price for the totals, with a record they also fill in the figures of one item's
 * sheet. Land prices needed by the simplified valuation are remembered in the pricing pass of the
 * appraisal.
 */
#include "PorostyCalc.h"

#include "Adjustments.h"
#include "CalcInfo.h"
#include "Catalogue.h"
#include "ForestTables.h"
#include "K5.h"
#include "Ki.h"
#include "Kp.h"
#include "LandTables.h"
#include "LesniPorosty.h"
#include "Method.h"
#include "MethodSupport.h"
#include "Object.h"
#include "PorostyData.h"
#include "PricingPass.h"
#include "Review.h"
#include "Rounding.h"
#include "VXConsistList.h"
#include "VXDataClass.h"
#include "VXDataClassObject.h"
#include "VXDataObject.h"
#include "VXList.h"
#include "VXString.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr uint8_t kNoByte = 255;
constexpr uint16_t kNoWord = 65535;
constexpr uint32_t kNoDword = 0xFFFFFFFFu;
// RTF markup for a raised 2; it is written into the "Jednotka" fields of the results.
const char* const kSquareMetres = "m{\\super 2}";

// A number the valuer left empty prices as nothing, never as NaN.
double Given(double value) {
    return std::isnan(value) ? 0.0 : value;
}
// A per cent not given counts as 0.
int32_t Percent(uint8_t value) {
    return value == kNoByte ? 0 : value;
}

TVXDataObject* Row(TVXList* list, uint32_t i) {
    return dynamic_cast<TVXDataObject*>(list->GetItem(static_cast<uint16_t>(i)));
}

// A missing list runs no step, and entries that are no records are skipped without stopping the
// walk.
template <typename F> void EachRow(TVXDataObject& in, const char* list, F f) {
    TVXList* l = in.GetList(list);
    for (uint32_t i = 0; l && i < l->Count(); ++i)
        if (TVXDataObject* r = Row(l, i)) f(*r);
}

bool HasRows(TVXDataObject& in, const char* list) {
    TVXList* l = in.GetList(list);
    return l && l->Count() > 0;
}

// A code without a row, or a row without a caption, gives an empty string, so the pointer is never
// passed on as null.
TVXString Caption(int32_t code, const SelItem* table) {
    const SelItem* row = FindSelItem(code, table);
    return TVXString(row && row->caption ? row->caption : "");
}

// The generations of the growth paragraphs: 178/1994 to 325/2002, 540/2002 to 640/2004, 617/2006
// and 76/2007, from 3/2008.
int Generation(VyhlaskaCode d) {
    // The tests run from the oldest limit to the newest, so each needs only its upper bound:
    // 540/2002 fails the first, passes the second and gives 1.
    if (VyhlaskaAtMost(d, VYHLASKA_325_2002)) return 0;
    if (VyhlaskaAtMost(d, VYHLASKA_640_2004)) return 1;
    if (VyhlaskaAtMost(d, VYHLASKA_76_2007)) return 2;
    return 3;
}

struct TParagraphs {
    uint8_t paragrafL, paragrafH, ovocne, vinice, chmelnice, okrasne, lesniL, lesniH, maleLesni, pMLP, uprava,
        prilohaLes;
};
// Indexed by Generation(). Rows 1 and 2 are equal, yet the generations are not interchangeable:
// the simplified figures at the end of ComputePorostyWith are written from generation 2 on.
constexpr TParagraphs kParagraphs[4] = {{28, 33, 28, 29, 30, 31, 28, 31, 32, 27, 30, 26},
                                        {33, 38, 31, 32, 33, 34, 33, 36, 37, 30, 35, 29},
                                        {33, 38, 31, 32, 33, 34, 33, 36, 37, 30, 35, 29},
                                        {35, 42, 34, 35, 36, 37, 35, 38, 39, 32, 37, 31}};

// The simplified rate of a choice (0 fruit, 1 ornamental, 2 mixed) from 617/2006 on.
double SimpleRate(VyhlaskaCode d, int choice) {
    // The table holds tenths of a per cent, with one row before 3/2008 and one from it on. A
    // stored 45 gives the rate 0.045 here and 4.5 per cent in SimplePercent, so both must read the
    // same cell.
    return PorostyData::PorostySimple.At(VyhlaskaAtLeast(d, VYHLASKA_3_2008) ? 1 : 0, choice) / 1000.0;
}
double SimplePercent(VyhlaskaCode d, int choice) {
    return PorostyData::PorostySimple.At(VyhlaskaAtLeast(d, VYHLASKA_3_2008) ? 1 : 0, choice) / 10.0;
}

// Zero gives "-" as well; the callers also write "Is uprava", which is false for zero.
void WriteSign(TVXDataObject& r, int32_t u) {
    r.SetString("Sign", TVXString(u > 0 ? "+" : "-"));
}

// The method's own appraisal goes first, then that of its object; null when neither is there.
TVXReview* ReviewOf(TVXMethod* method) {
    if (method->Review) return method->Review;
    return method->Object ? method->Object->Review : nullptr;
}

// Every land object of the appraisal in the order of "Objects".
template <typename F> void EachLandObject(TVXReview* review, F f) {
    // Sections are looked up in the appraisal's methodology, so without one no object can be
    // recognised as land.
    if (!review || !review->Methodology) return;
    TVXList* objects = review->GetObjects("Objects");
    for (uint32_t i = 0; objects && i < objects->Count(); ++i) {
        auto* object = dynamic_cast<TVXObject*>(objects->GetItem(static_cast<uint16_t>(i)));
        if (!object) continue;
        const TVXMSection* section =
            review->Methodology->FindSectionByIdentifier(object->Data.GetString("Section id").c_str());
        // GridKey may be null, which strcmp must not be given.
        if (section && section->GridKey && std::strcmp(section->GridKey, "SG_POZEMKY") == 0) f(*object);
    }
}

} // namespace

// The leading :: picks the free function of the same name. Without it the member would call itself
// without end; the same holds for the members below.
double TPorostyTables::OvocneCenaOld(int32_t kind, int32_t age) const {
    return ::OvocneCenaOld(kind, age);
}
double TPorostyTables::OvocneSadyCena(int32_t kind, int32_t age, VyhlaskaCode d) const {
    return ::OvocneSadyCena(kind, age, d);
}
double TPorostyTables::OvocneDrevinyCena(int32_t kind, int32_t age, VyhlaskaCode d) const {
    return ::OvocneDrevinyCena(kind, age, d);
}
const TNumberTable& TPorostyTables::ChmelniceCeny(VyhlaskaCode d) const {
    return ::ChmelniceCeny(d);
}
int32_t TPorostyTables::ChmelniceVekOffset(VyhlaskaCode d) const {
    return ::ChmelniceVekOffset(d);
}
double TPorostyTables::VinniceCena(int32_t kind, int32_t age, VyhlaskaCode d) const {
    return ::VinniceCena(kind, age, d);
}
double TPorostyTables::OkrasneCena(int32_t category, int32_t age, VyhlaskaCode d) const {
    return ::OkrasneCena(category, age, d);
}
double TPorostyTables::PorostyCenaTab(VyhlaskaCode d, int32_t species, int32_t age, int32_t siteClass) const {
    return ::PorostyCenaTab(d, species, age, siteClass);
}

const TPorostyTables& DecreePorostyTables() {
    static const TPorostyTables tables;
    return tables;
}

// Column 0 of a row holds the number of its coefficients, and the coefficients follow from column
// 1 in hundredths, so a stored 85 gives 0.85.
double OkrasneKPoloh(VyhlaskaCode d, uint8_t category) {
    const TNumberTable& t = PorostyData::OkrasneKPoloh;
    const uint32_t row = VyhlaskaAtMost(d, VYHLASKA_325_2002)   ? 0
                         : VyhlaskaAtMost(d, VYHLASKA_640_2004) ? 1
                                                                : 2;
    uint32_t g = category;
    // Higher categories are folded into the last one the early decrees tell apart: 7 becomes 5
    // under 173/2000 but 6 under 338/2001, and stays 7 under 325/2002. The second test cannot undo
    // the first, because 5 is below its limit.
    if (VyhlaskaAtMost(d, VYHLASKA_173_2000) && g >= 6) g = 5;
    if (VyhlaskaAtMost(d, VYHLASKA_338_2001) && g >= 7) g = 6;
    // A category kept from another generation, or none, takes the table's last coefficient.
    const uint32_t count = t.At(row, 0);
    // The test for a count above 0 keeps the unsigned subtraction from wrapping around. A category
    // not given, 255, ends here at the last coefficient unless a fold above caught it.
    if (count > 0 && g >= count) g = count - 1;
    return t.At(row, 1 + g) / 100.0;
}

// Prices a fruit item by the rules before 173/2000, where the minimum is entered in the item. With
// a table price of 200, a minimum of 150 and a deduction of 40 %, Z is 120 and is lifted to 150.
double CalcOvocne(TVXDataObject* item, VyhlaskaCode, TVXDataObject* result, const TPorostyTables& t) {
    if (!item) return 0;
    const uint8_t kind = item->GetByte("Typ");
    const double b = t.OvocneCenaOld(kind, item->GetWord("Stari"));
    const double m = item->GetDouble("Min cena");
    // A minimum that is NaN loses each of these comparisons, so the item is then priced without
    // one.
    const double J = b < m ? m : b;
    // A price that already stands at the minimum takes no deduction.
    const int32_t s = J == m ? 0 : Percent(item->GetByte("Srazka"));
    double Z = RoundToCents(J * 0.01 * (100 - s));
    if (Z < m) Z = m;
    // Kinds 55 and 56 are measured as areas and keep two decimals; the other kinds are counted in
    // whole pieces.
    const bool area = kind == 55 || kind == 56;
    const double mnozstvi = Given(item->GetDouble("Mnozstvi"));
    const double q = area ? RoundTo2(mnozstvi) : RoundToInt(mnozstvi);
    const double price = RoundToCents(q * Z);
    if (result) {
        const TVXString other = item->GetString("Jiny popis");
        // The item's own description wins over the caption of its kind.
        result->SetString("Nazev", other.IsEmpty() ? Caption(kind, OvocneDrevinyItemsOld().Items()) : other);
        result->SetDouble("JCena", J);
        result->SetDouble("ZCena", Z);
        result->SetDouble("Cena", price);
        result->SetBool("Is vymera", area);
    }
    return price;
}

namespace {

// The plantation and extensive orchard items share everything after the unit price.
double FruitItem(TVXDataObject& item, TVXDataObject* result, double z, double minimum, const TVXString& name,
                 bool setMinimum) {
    // Surcharge and deduction are netted before they are applied: 10 and 25 give -15, so a z of
    // 200 becomes 170.
    const int32_t u = Percent(item.GetByte("Prirazka")) - Percent(item.GetByte("Srazka"));
    double J = RoundTo2((0.01 * u + 1.0) * z);
    const bool atMinimum = J < minimum;
    if (atMinimum) {
        J = minimum;
        // This writes into the input item, not into the result, so it happens even when only the
        // total is wanted.
        if (setMinimum) item.SetDouble("Min cena", minimum);
    }
    const double price = RoundTo2(RoundTo2(Given(item.GetDouble("Mnozstvi"))) * J);
    if (result) {
        result->SetString("Nazev", name);
        result->SetDouble("JCena", J);
        result->SetDouble("ZCena", z);
        result->SetDouble("Cena", price);
        // The direction goes into "Sign" and the size alone into "Uprava".
        WriteSign(*result, u);
        result->SetInt8("Uprava", static_cast<int8_t>(std::abs(u)));
        result->SetBool("Is uprava", u != 0);
        result->SetBool("Is min cena", atMinimum);
    }
    return price;
}

} // namespace

// Plantation fruit has a fixed minimum of 1 per unit, which is stored in the item when it applies.
// The caption is looked up only when a result is to be filled.
double CalcOvocne5(TVXDataObject* item, VyhlaskaCode d, TVXDataObject* result, const TPorostyTables& t) {
    if (!item) return 0;
    const uint8_t kind = item->GetByte("Typ");
    const double z = t.OvocneSadyCena(kind, item->GetWord("Stari"), d);
    return FruitItem(*item, result, z, 1.0, result ? Caption(kind, OvocneSadyItems(d).Items()) : TVXString(),
                     true);
}

double CalcOvocneExt(TVXDataObject* item, VyhlaskaCode d, TVXDataObject* result, const TPorostyTables& t) {
    if (!item) return 0;
    const uint8_t kind = item->GetByte("Typ");
    // The price the table gives for age 1000 serves as the minimum of the kind.
    const double m = t.OvocneDrevinyCena(kind, 1000, d);
    const double z = t.OvocneDrevinyCena(kind, item->GetWord("Stari"), d);
    const double price = FruitItem(
        *item, result, z, m, result ? Caption(kind, OvocneDrevinyItems(d).Items()) : TVXString(), false);
    // FruitItem does not know the kind, so the area flag is added after it.
    if (result) result->SetBool("Is vymera", kind == 55 || kind == 56);
    return price;
}

// The price table is one column in hundredths, with n entries for each kind laid end to end. With
// n = 10, kind 1 at age 3 reads entry 12, and its minimum is the kind's last entry, 19.
double ChmelniceItemPrice(TVXDataObject* item, VyhlaskaCode d, TVXDataObject* result,
                          const TPorostyTables& t) {
    if (!item) return 0;
    const int32_t n = t.ChmelniceVekOffset(d);
    const TNumberTable& T = t.ChmelniceCeny(d);
    const int32_t k = item->GetByte("Typ");
    const uint16_t stari = item->GetWord("Stari");
    // Changes the input item even when no result is wanted.
    if (VyhlaskaAtLeast(d, VYHLASKA_173_2000)) item->SetWord("Stari konstrukce", stari);
    // Ages count from 1 within the kind's entries; entries beyond the table read 0.
    int32_t a = std::max<int32_t>(stari, 1);
    if (a >= n) a = n;
    const double m = 0.01 * T.At(int64_t(k + 1) * n - 1, 0);
    const double z = 0.01 * T.At(int64_t(k) * n + a - 1, 0);
    const int32_t s = Percent(item->GetByte("Srazka"));
    // Surcharges count from 617/2006 on; under earlier decrees an entered one is ignored and only
    // the deduction works.
    const int32_t u = VyhlaskaAtLeast(d, VYHLASKA_617_2006) ? Percent(item->GetByte("Prirazka")) - s : -s;
    double J = RoundTo2((0.01 * u + 1.0) * z);
    const bool atMinimum = J < m;
    if (atMinimum) J = m;
    const double price = RoundTo2(RoundTo2(Given(item->GetDouble("Mnozstvi"))) * J);
    if (result) {
        result->SetString("Nazev", Caption(k, ChmelniceItems(d)));
        result->SetDouble("JCena", J);
        result->SetDouble("ZCena", z);
        result->SetDouble("Cena", price);
        result->SetBool("Is srazka", s != 0);
        result->SetBool("Is uprava", u != 0);
        // The adjustment keeps its sign here, unlike in FruitItem, and no "Sign" is written.
        result->SetInt8("Uprava", static_cast<int8_t>(u));
        result->SetBool("Is mincena", atMinimum);
    }
    return price;
}

// Prices a vineyard item under two sets of rules, split at 338/2001: the later one caps the age
// and takes the minimum from the table, the earlier one knows deductions only and has a fixed
// minimum.
double ViniceItemPrice(TVXDataObject* item, VyhlaskaCode d, TVXDataObject* result, const TPorostyTables& t) {
    if (!item) return 0;
    const int32_t k = item->GetByte("Typ");
    int32_t a = item->GetWord("Stari");
    const int32_t s = Percent(item->GetByte("Srazka"));
    double z = 0, J = 0;
    int32_t u = 0;
    // Under the earlier decrees every kind is counted in pieces, so this stays true unless the
    // first branch changes it.
    bool pieces = true, atMinimum = false;
    if (VyhlaskaAtLeast(d, VYHLASKA_338_2001)) {
        a = std::min(a, 30);
        pieces = k == 5;
        // The minimum is looked up with age 1000, past the cap of 30 that the item's own age gets.
        const double m = t.VinniceCena(k, 1000, d);
        z = t.VinniceCena(k, a, d);
        u = Percent(item->GetByte("Prirazka")) - s;
        J = RoundTo2((0.01 * u + 1.0) * z);
        atMinimum = J < m;
        if (atMinimum) J = m;
    } else {
        z = t.VinniceCena(k, a, d);
        u = s;
        J = RoundTo2(z * 0.01 * (100 - s));
        // The floor of 20 starts with 295/1995. Under 178/1994 the price is only kept from going
        // below zero, and the minimum flag stays false.
        if (VyhlaskaAtLeast(d, VYHLASKA_295_1995) && J < 20.0) {
            J = 20.0;
            atMinimum = true;
        }
        if (VyhlaskaEqual(d, VYHLASKA_178_1994) && J < 0) J = 0;
    }
    // The quantity is rounded to whole units under every decree, also where the item is not
    // counted in pieces.
    const double price = RoundToCents(RoundToInt(Given(item->GetDouble("Mnozstvi"))) * J);
    if (result) {
        const char* name = VinniceNazev(k, d);
        result->SetString("Nazev", TVXString(name ? name : ""));
        // "JCena" is the table price here and "UCena" the adjusted one, while the fruit and hop
        // results keep the adjusted price in "JCena".
        result->SetDouble("JCena", z);
        result->SetDouble("UCena", J);
        result->SetDouble("Cena", price);
        result->SetInt8("Uprava", static_cast<int8_t>(u));
        WriteSign(*result, u);
        result->SetBool("Is uprava", u != 0);
        result->SetBool("Is kusy", pieces);
        result->SetBool("Is min cena", atMinimum);
    }
    return price;
}

double OkrasneItemPriceOld(TVXDataObject* item, VyhlaskaCode d, TVXDataObject* result,
                           const TPorostyTables& t) {
    if (!item) return 0;
    const int32_t k = item->GetByte("Typ");
    const uint8_t srazka = item->GetByte("Srazka");
    // A deduction above 100 % prices the item at nothing, never below.
    const double c = std::max(0.0, 0.01 * (100 - Percent(srazka)));
    const double z = t.OkrasneCena(k, item->GetWord("Stari"), d);
    const double mnozstvi = Given(item->GetDouble("Mnozstvi"));
    // Kinds below 13 are counted in whole pieces; 13 is a length and the higher ones are areas,
    // both kept to two decimals.
    const double q = k < 13 ? RoundToInt(mnozstvi) : RoundTo2(mnozstvi);
    // Rounded once, at the end: 50 less 30 % for 4 pieces gives 140.
    const double price = RoundToCents(z * c * q);
    if (result) {
        result->SetString("Jednotka", TVXString(k < 13 ? "ks" : k == 13 ? "m" : kSquareMetres));
        result->SetDouble("JCena", z);
        result->SetDouble("Cena", price);
        // An entered deduction of 0 still counts as given here.
        result->SetBool("Is srazka", srazka != kNoByte);
        result->SetBool("Is vymera", k >= 13);
    }
    return price;
}

// Gives the price and, through minimum, the item's share of the least amount for the whole list.
// The minimum is not applied here: ComputePorostyWith compares the two sums.
double OkrasneItemPrice(TVXDataObject* item, VyhlaskaCode d, double& minimum, TVXDataObject* result,
                        const TPorostyTables& t) {
    // Set before the first return, so the caller can add it up even for a null item.
    minimum = 0;
    if (!item) return 0;
    const int32_t k = item->GetByte("Typ");
    const uint16_t stari = item->GetWord("Stari");
    const int32_t a = stari == kNoWord ? 0 : stari;
    const uint8_t srazka = item->GetByte("Srazka");
    const bool isSrazka = srazka != kNoByte;
    const bool surcharges = VyhlaskaAtLeast(d, VYHLASKA_617_2006);
    // Before 617/2006 an entered surcharge is treated as not given, so it affects neither the
    // price nor the flags.
    const uint8_t prirazka = surcharges ? item->GetByte("Prirazka") : kNoByte;
    const bool isPrirazka = prirazka != kNoByte;
    const int32_t u = Percent(prirazka) - Percent(srazka);
    const double c = std::max(0.0, 0.01 * (100 + u));
    const double z = t.OkrasneCena(k, a, d);
    const double q = RoundTo2(Given(item->GetDouble("Mnozstvi")));
    // Taken from the unadjusted table price, so deductions do not lower it: 10 units at 200 give
    // 50 from 540/2002 on and 100 before.
    minimum = RoundTo2(q * z * (VyhlaskaAtLeast(d, VYHLASKA_540_2002) ? 0.025 : 0.05));
    const double J = RoundTo2(z * c);
    const double price = RoundTo2(q * J);
    if (result) {
        // From 617/2006 on the units follow the decree's categories as the frames label them.
        bool area, length;
        if (surcharges) {
            area = k == 20 || k == 25 || (k >= 30 && k <= 33);
            length = k == 13 || k == 22 || (k >= 34 && k <= 37);
        } else {
            area = k == 14 || k == 15 || k == 20;
            length = k == 13 || k == 22;
        }
        result->SetInt8("Uprava", static_cast<int8_t>(u));
        result->SetDouble("JCena", z);
        result->SetDouble("UCena", J);
        result->SetDouble("Cena", price);
        result->SetString("Jednotka", TVXString(area ? kSquareMetres : length ? "m" : "ks"));
        result->SetBool("Is srazka", isSrazka);
        result->SetBool("Is uprava", isSrazka || isPrirazka);
        // Lengths set this flag too; it is false only for items counted in pieces.
        result->SetBool("Is vymera", area || length);
    }
    return price;
}

namespace {

// The record is made with new and returned as a plain pointer; nothing here keeps or frees it.
TVXDataClassObject* NewResult(const char* dataClass) {
    return new TVXDataClassObject(TVXDataClass::FindDataClass(dataClass));
}

} // namespace

// Runs the item function used for the totals once more, this time with a record, so sheet and
// total follow the same rules. A null item still gives a record, without figures.
TVXDataClassObject* CalcChmelnice(TVXDataObject* item, VyhlaskaCode d) {
    TVXDataClassObject* r = NewResult("DC_CHMELNICE_V");
    ChmelniceItemPrice(item, d, r);
    return r;
}

TVXDataClassObject* CalcVinice(TVXDataObject* item, VyhlaskaCode d) {
    TVXDataClassObject* r = NewResult("DC_VINICE_V");
    ViniceItemPrice(item, d, r);
    return r;
}

// Splits at 173/2000 just as the total does; the two have to change together. The minimum is
// dropped, because it concerns the list and not one item.
TVXDataClassObject* CalcOkrasne(TVXDataObject* item, VyhlaskaCode d) {
    TVXDataClassObject* r = NewResult("DC_OKRASNE_V");
    if (VyhlaskaBefore(d, VYHLASKA_173_2000)) {
        OkrasneItemPriceOld(item, d, r);
    } else {
        double minimum = 0;
        OkrasneItemPrice(item, d, minimum, r);
    }
    return r;
}

TSelItems GetPozemkyObjectItems(TVXReview* review, uint32_t partIndex) {
    std::vector<std::pair<int32_t, std::string>> rows;
    const bool parts = review && review->IsPartKindSet();
    EachLandObject(review, [&](TVXObject& object) {
        // The part is compared only when the appraisal has a part kind set; otherwise partIndex is
        // ignored and all land objects are offered.
        if (parts && object.Data.GetDword("Part index") != partIndex) return;
        rows.emplace_back(static_cast<int32_t>(object.Data.GetDword("UID")),
                          object.Data.GetString("Name").c_str());
    });
    return TSelItems(rows, true);
}

// Counts across all parts, unlike the selection list above.
uint32_t CountPozemkyObjects(TVXReview* review) {
    uint32_t count = 0;
    EachLandObject(review, [&](TVXObject&) { ++count; });
    return count;
}

// Returns the land price for one object, or for all land objects when uid is 0xFFFFFFFF, and adds
// their area to the value already in area. Methods of variant kind 19 alone contribute.
double GetCenaPozemkuForPorosty(TVXReview* review, uint32_t uid, double& area) {
    double price = 0;
    if (!review) return price;
    // Every growth of the appraisal asks for the same land objects: within one pricing each is
    // priced once, and the sums for a plot are added up once.
    TPricingPass own(review);
    TPricingPass* pass = TPricingPass::Of(review);
    // Sums are remembered only for calls that start with area 0. Starting from 12, the stored area
    // would include those 12 and be wrong for the next caller.
    const bool fromNothing = area == 0.0;
    if (fromNothing) {
        if (auto it = pass->LandSumsForGrowths.find(uid); it != pass->LandSumsForGrowths.end()) {
            area = it->second.second;
            return it->second.first;
        }
    }
    EachLandObject(review, [&](TVXObject& object) {
        if (uid != kNoDword && object.Data.GetDword("UID") != uid) return;
        for (uint32_t j = 0; j < object.MethodCount(); ++j) {
            TVXMethod* m = object.GetMethod(j);
            if (!m || !m->Variant || m->Variant->Kind != 19) continue;
            // The first visit to a method within the pass checks and calculates it; later visits,
            // also those under another uid, take the stored figures.
            auto [it, fresh] = pass->LandForGrowths.try_emplace(m);
            TLandForGrowths& land = it->second;
            if (fresh) {
                // Only a land valuation that counts in the appraisal gives its figures, never those
                // of an earlier pricing.
                TVXConsistList list;
                m->IsConsistent(list);
                land.Counts = !list.IsError();
                if (land.Counts) {
                    CalcInfo scratch;
                    // Calculate leaves the two figures in the method's input, so they are read
                    // only after it. The scratch record keeps its other results away from this
                    // valuation.
                    m->Calculate(&scratch);
                    land.Price = m->Input.GetDouble("Cena4SimplePorost");
                    land.Area = m->Input.GetDouble("Vymera4SimplePorost");
                }
            }
            if (!land.Counts) continue;
            // One figure not given must not turn the whole sum into NaN. Methods with 100000 for
            // 500 and NaN for 200 add up to 100000 for 700.
            if (!std::isnan(land.Price)) price += land.Price;
            if (!std::isnan(land.Area)) area += land.Area;
        }
    });
    if (fromNothing) pass->LandSumsForGrowths[uid] = {price, area};
    return price;
}

double ComputePorosty(TVXMethod* method, CalcInfo* info, TVXDataClassObject* result) {
    return ComputePorostyWith(method, info, result, DecreePorostyTables(), DecreeLesniTables());
}

// Values the whole method and returns the price after the ownership share. Intermediate figures
// are written back into the input and its items, so a run changes the method even when info and
// result are null.
double ComputePorostyWith(TVXMethod* method, CalcInfo* info, TVXDataClassObject* result,
                          const TPorostyTables& t, const TLesniTables& forest) {
    if (!method) return 0;
    TVXDataObject& I = method->Input;
    TVXDataEmptyObject discard;
    // Without a result the figures go to a discard object, so the steps below write without a null
    // test.
    TVXDataObject& R = result ? static_cast<TVXDataObject&>(*result) : discard;
    const VyhlaskaCode d = MethodVyhlaska(method);
    // T gathers the price with the marketability correction, N the price without it; each step
    // adds to both.
    double T = 0, N = 0;
    double simple[4] = {0, 0, 0, 0}; // fruit, ornamental, mixed, forest
    bool isSimple = false;

    // 1. The simplified valuation from the land price on which the growths stand.
    if (VyhlaskaAtLeast(d, VYHLASKA_617_2006)) {
        double P = Given(I.GetDouble("Simple cena poz"));
        double A = I.GetDouble("Simple vymera poz");
        if (I.GetBool("Is auto cena poz")) {
            // The area starts at 0, which lets the remembered sums of the pass be used.
            double area = 0;
            P = GetCenaPozemkuForPorosty(ReviewOf(method), I.GetDword("ID Pozemku"), area);
            I.SetDouble("Simple cena poz", P);
            I.SetDouble("Simple vymera poz", area);
            A = area;
            if (I.GetBool("Auto vymera porostu")) I.SetDouble("Simple vymera porostu", area);
        }
        double G = I.GetDouble("Simple vymera porostu");
        // Written as !(A > 0) so that NaN is caught along with 0 and negative values before the
        // division; the test of G below does the same.
        if (!(A > 0)) A = 1.0;
        if (!(G >= 0)) G = 0;
        if (G > A) G = A;
        // The land price is shared out by area: 100000 for 500 with 200 under growths gives 40000.
        // When A was missing it is 1 and G is cut to at most 1, so a growth area of 200 takes the
        // whole price.
        const double Q = RoundTo2(P * G / A);
        I.SetDouble("Simple cena porostu", Q);
        double c = 0;
        const char* const choices[3] = {"Simple ovocne", "Simple okrasne", "Simple mix"};
        // The first choice that is set wins, in the order fruit, ornamental, mixed. With none set
        // c stays 0 and the step adds nothing.
        for (int i = 0; i < 3; ++i) {
            if (!I.GetBool(choices[i])) continue;
            c = SimpleRate(d, i);
            simple[i] = RoundToCents(Q * c);
            isSimple = true;
            break;
        }
        const double X = RoundToCents(Q * c);
        N = X;
        T = X;
        if (I.GetBool("Simple les")) {
            isSimple = true;
            EachRow(I, "Lesni simple", [&](TVXDataObject& item) {
                double JC = 0;
                const uint16_t stari = item.GetWord("Stari");
                if (VyhlaskaAtLeast(d, VYHLASKA_3_2008)) {
                    // From 3/2008 the unit price comes from the table and replaces the one in the
                    // item; earlier decrees use the price entered there.
                    const double u = t.PorostyCenaTab(d, item.GetByte("Typ"), stari, item.GetByte("Bonita"));
                    item.SetDouble("Jedn cena", u);
                    JC = RoundTo2(u * Given(item.GetDouble("Zakmeneni")));
                } else {
                    // Without an age or a rotation period the item has no unit price.
                    const uint16_t obmyti = item.GetWord("Obmyti");
                    if (stari != kNoWord && obmyti != kNoWord && obmyti != 0)
                        JC = RoundTo2(10.0 * stari * Given(item.GetDouble("Jedn cena")) / obmyti);
                }
                item.SetDouble("JC", JC);
                const double price = RoundTo2(JC * Given(item.GetDouble("Mnozstvi")));
                item.SetDouble("Cena", price);
                simple[3] += price;
                N += price;
                T += price;
            });
        }
    }

    // 2. The correction of the marketability coefficient.
    double K = 1.0;
    // This range of decrees ends before 617/2006, where the simplified valuation starts, so the
    // amounts already in T never need a K other than 1.
    if (VyhlaskaInRange(d, VYHLASKA_338_2001, VYHLASKA_540_2002) && I.GetBool("KP.Is korekce KP")) {
        const double k = LimitKorekceKp(d, I.GetDouble("KP.Korekce KP"));
        // A correction of at most 0.05 per cent either way, or one not given, leaves K at 1; -5
        // gives 0.95.
        if (std::fabs(k) > 0.05) {
            K = RoundToDecimals(1 + 0.01 * k, 4);
            R.SetBool("Is KKP", true);
        }
    }
    R.SetDouble("New KP", K);
    R.SetString("Par KKP", KpParagraf(d));

    // 3. Inside the administrative income method the list totals keep no correction.
    const bool useKP = !IsVynosAdminMethod(method, false);

    // 4. Fruit, hop fields and vineyards.
    const auto list =
        [&](const char* name,
            double (*price)(TVXDataObject*, VyhlaskaCode, TVXDataObject*, const TPorostyTables&),
            const char* total, const char* totalKP) {
            double L = 0;
            EachRow(I, name, [&](TVXDataObject& item) { L += price(&item, d, nullptr, t); });
            R.SetDouble(total, L);
            N += L;
            if (useKP) L = RoundToCentsB(L * K);
            R.SetDouble(totalKP, L);
            T += L;
        };
    // The item function changes with 173/2000; the extensive orchards below have one function for
    // every decree and add 0 when their list is empty.
    list("Ovocne", VyhlaskaAtLeast(d, VYHLASKA_173_2000) ? &CalcOvocne5 : &CalcOvocne, "Cena ovocne",
         "Cena ovocne KP");
    list("Ovocne2", &CalcOvocneExt, "Cena ovocne2", "Cena ovocne2 KP");
    R.SetBool("Is ovocne", HasRows(I, "Ovocne") || HasRows(I, "Ovocne2"));
    R.SetBool("Is intenzivni", VyhlaskaAtLeast(d, VYHLASKA_173_2000));
    R.SetBool("Is extenzivni", HasRows(I, "Ovocne2"));
    list("Chmelnice", &ChmelniceItemPrice, "Cena chmelnice", "Cena chmelnice KP");
    list("Vinice", &ViniceItemPrice, "Cena vinice", "Cena vinice KP");

    // 5. Ornamental plants: location coefficient, K5, correction and the minimum.
    double V = 0, M = 0;
    EachRow(I, "Okrasne", [&](TVXDataObject& item) {
        double minimum = 0;
        // Called under every decree, because it also supplies the minimum; its price is dropped
        // before 173/2000.
        const double price = OkrasneItemPrice(&item, d, minimum, nullptr, t);
        // Before 173/2000 an item is priced by the older rules, as its sheet in the report shows it.
        V += VyhlaskaBefore(d, VYHLASKA_173_2000) ? OkrasneItemPriceOld(&item, d, nullptr, t) : price;
        M += minimum;
    });
    R.SetDouble("Okr min", VyhlaskaAtLeast(d, VYHLASKA_540_2002) ? 2.5 : 5.0);
    R.SetDouble("VCena okrasne", V);
    R.SetWord("C srazka", 0);
    R.SetDouble("SCena okrasne", 0.0);
    R.SetDouble("UCena okrasne", V);
    const double kPoloh = OkrasneKPoloh(d, I.GetByte("Druh okr"));
    R.SetDouble("KPoloh", kPoloh);
    // Rounded after the location coefficient, but not after K5.
    V = RoundTo2(V * kPoloh);
    const double K5 = VyhlaskaAtLeast(d, VYHLASKA_617_2006) ? GetKoeficientK5(method) : 1.0;
    V = V * K5;
    // Taken before the correction, so N holds the uncorrected price and still respects the
    // minimum.
    const double W = std::max(V, M);
    if (useKP) V = RoundToCentsB(V * K);
    // The minimum is compared after the correction. With V = 900 and M = 1000, a K of 1.2 gives
    // 1080 and stands, while a K of 1 is lifted to 1000; N gains 1000 in both cases.
    if (V < M) {
        R.SetDouble("MCena okrasne", V);
        R.SetDouble("KCena okrasne", M);
        R.SetBool("Min cena", true);
        V = M;
    } else {
        R.SetDouble("KCena okrasne", V);
    }
    T += V;
    N += W;
    R.SetDouble("Cena okrasne", V);

    // 6. Forest stands, with the valuation's deductions and the correction whatever useKP says.
    double L = 0;
    EachRow(I, "Lesni", [&](TVXDataObject& item) {
        // The deductions are entered once for the valuation, so they are copied into each item
        // before it is priced, replacing what the item held.
        for (uint16_t i = 0; i < 32; ++i)
            item.SetByte("Srazky.%", I.GetByte("Srazky.%", i), i);
        for (uint16_t i = 0; i < 9; ++i)
            item.SetDouble("D srazky.%", I.GetDouble("D srazky.%", i), i);
        item.SetDouble("New KP", K);
        L += LesniItemPrice(&item, d, nullptr, forest);
        // N takes the item's "Nakladova cena", read after the price call, while T takes the
        // returned price.
        N += item.GetDouble("Nakladova cena");
    });
    T += L;
    R.SetDouble("Cena lesni", L);

    // 7. Small forest growths.
    L = 0;
    EachRow(I, "Male lesni", [&](TVXDataObject& item) {
        // These items get the correction but not the deductions copied for the forest stands.
        item.SetDouble("New KP", K);
        L += MaleLesniItemPrice(&item, d, nullptr, forest);
        N += item.GetDouble("Nakladova cena");
    });
    T += L;
    R.SetDouble("Cena male lesni", L);

    // 8. The ownership share and the figures.
    R.SetDouble("ZCena", T);
    bool used = false;
    double share = 1.0;
    // Must run before the figures below, which use both used and share. The share starts at 1,
    // which leaves N as it is.
    const double F = ApplyVPodil(&I, d, T, used, share);
    if (info) {
        info->Flags = CI_FINAL_PRICE;
        info->PriceNoKp = N;
        info->PriceBeforeWear = T;
        // The uncorrected price gets the same share: an N of 1000 with a share of 0.5 gives 500.
        info->FinalPriceNoKp = info->PriceNoWearNoKp = RoundTo2(N * share);
        info->FinalPrice = info->PriceNoWear = info->ObjectPrice = F;
    }
    R.SetBool("USED VPODIL", used);
    R.SetBool("Is KP", useKP);
    R.SetBool("Is new KP", VyhlaskaAtLeast(d, VYHLASKA_338_2001));
    R.SetBool("Is KZ", VyhlaskaAtLeast(d, VYHLASKA_617_2006));
    R.SetByte("Priloha K5", static_cast<uint8_t>(GetK5Priloha(d)));
    R.SetBool("Is simple", isSimple);
    R.SetBool("After 003", VyhlaskaAtLeast(d, VYHLASKA_3_2008));
    R.SetDouble("Simple cena ovocne", simple[0]);
    R.SetDouble("Simple cena okrasne", simple[1]);
    R.SetDouble("Simple cena mix", simple[2]);
    R.SetDouble("Simple cena les", simple[3]);

    // 9. The paragraphs the report cites.
    const int gen = Generation(d);
    const TParagraphs& p = kParagraphs[gen];
    R.SetByte("PKP", static_cast<uint8_t>(KpPriloha(d)));
    R.SetByte("Paragraf L", p.paragrafL);
    R.SetByte("Paragraf H", p.paragrafH);
    R.SetByte("Par ovocne", p.ovocne);
    R.SetByte("Par vinice", p.vinice);
    R.SetByte("Par chmelnice", p.chmelnice);
    R.SetByte("Par okrasne", p.okrasne);
    R.SetByte("Par lesni L", p.lesniL);
    R.SetByte("Par lesni H", p.lesniH);
    R.SetByte("Par male lesni", p.maleLesni);
    R.SetByte("P MLP", p.pMLP);
    R.SetByte("Par uprava", p.uprava);
    R.SetByte("Priloha les", p.prilohaLes);
    R.SetByte("Vysvetl", VyhlaskaAtMost(d, VYHLASKA_173_2000) ? 18 : 15);
    if (gen >= 2) {
        const char* const procento[3] = {"Procento simple ovocne", "Procento simple okrasne",
                                         "Procento simple mix"};
        const char* const koef[3] = {"Koef simple ovocne", "Koef simple okrasne", "Koef simple mix"};
        // All three choices are written, whichever one was used in step 1.
        for (int i = 0; i < 3; ++i) {
            R.SetDouble(procento[i], SimplePercent(d, i));
            R.SetDouble(koef[i], SimpleRate(d, i));
        }
        R.SetString("Par simple", TVXString(gen == 2 ? "38a" : "42"));
        R.SetString("Par simple les", TVXString(gen == 2 ? "37a" : "40"));
        R.SetDouble("K5", K5);
    }

    // 10.
    I.SetDouble("NCena", N);
    I.SetDouble("ZCena", T);
    I.SetDouble("Cena", F);
    return F;
}
