/*
 * Turns an appraisal into the bank's SPZ text, a sequence of keyed values in a fixed order.
 * WriteSPZDocument takes its values from the appraisal's record and the extra record, and a choice
 * by property type writes the same keys either way, with placeholders where a section does not
 * apply. WriteSPZUnitDocument reuses it for a single unit by rewriting a copy of the appraisal and
 * the unit's part of the extra record. The shared extra record and its class live in one static
 * object; the item names that callers can change are static strings.
 */
#include "SPZContent.h"

#include "Catalogue.h"
#include "Method.h"
#include "ModelRegistration.h"
#include "Object.h"
#include "RecordTables.h"
#include "Review.h"
#include "ReviewData.h"
#include "Rounding.h"
#include "SPZFormat.h"
#include "SharedRecords.h"
#include "VXBasic.h"
#include "VXDataClassObject.h"
#include "VXDataObject.h"
#include "VXList.h"
#include "Version.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

namespace {

// The table is static because the class is handed a pointer to its rows. Each call appends the
// rows again, so it must run just once, which the single SPZClasses object ensures. The SOUHRN_
// names are put together elsewhere from a prefix and a suffix, such as SOUHRN_BYT_ and PP, so
// renaming one here means changing those pieces too.
DataItem* ExtraRows() {
    static TVXRowTable t;
    t.Run(dtString, {"CISLO_ODHADU", "TITUL_PRED", "JMENO", "PRIJMENI", "SPOLECNOST", "OS_CISLO", "MESTO",
                     "ULICE", "PSC", "IC", "DIC", "TELEFON", "FAX", "EMAIL"})
        .Add("POCET_STRAN", dtWord)
        .Run(dtString, {"MESTO_V_6P", "KRAJ_TXT", "OKRES_TXT", "OBEC_TXT", "KU_TXT", "KU"})
        .Add("KOD_KU", dtDword)
        .Run(dtString, {"PARCELY", "STAVBY", "ZASTAVENO"})
        .Run(dtWord, {"POCET_BJ", "POCET_NBJ", "POCET_PP", "POCET_NP"})
        .Run(dtString, {"SOUHRN_BYT_DUM", "SOUHRN_BYT_CISLO", "SOUHRN_BYT_TYP"})
        .Run(dtDouble, {"SOUHRN_BYT_PP", "SOUHRN_BYT_BALKON", "SOUHRN_BYT_TERASA", "SOUHRN_BYT_SKLAD",
                        "SOUHRN_BYT_GARAZ", "SOUHRN_BYT_ZAHRADA", "SOUHRN_BYT_PPCELKEM", "SOUHRN_BYT_OC"})
        .Run(dtString, {"SOUHRN_NEBYT_DUM", "SOUHRN_NEBYT_CISLO", "SOUHRN_NEBYT_TYP"})
        .Run(dtDouble,
             {"SOUHRN_NEBYT_PP", "SOUHRN_NEBYT_BALKON", "SOUHRN_NEBYT_TERASA", "SOUHRN_NEBYT_SKLAD",
              "SOUHRN_NEBYT_GARAZ", "SOUHRN_NEBYT_ZAHRADA", "SOUHRN_NEBYT_PPCELKEM", "SOUHRN_NEBYT_OC"})
        .Add("SOUHRN_DUM_TYP", dtString)
        .Add("SOUHRN_DUM_PP", dtDouble)
        .Add("SOUHRN_DUM_GARAZ", dtWord)
        .Run(dtDouble, {"SOUHRN_DUM_ZAHRADA", "SOUHRN_DUM_OP", "SOUHRN_DUM_ZP", "Rozpocet"})
        .Add("DATUM VYHOTOVENI", dtString)
        .Run(dtDouble, {"OC SS", "VECNA POZ SS", "VECNA POZ BS"});
    return t.Rows();
}

DataItem* XmlPackRows() {
    static TVXRowTable t;
    t.Add("ListyVlastnictvi", dtList, DC_PART());
    return t.Rows();
}

void InitXmlPack(TVXDataObject*) {}

// Holds both classes and the shared record so that one first use makes them all, in the order of
// declaration. The row builders run during that construction and must not reach Classes(), because
// entering a function's static again while it is being initialised is undefined.
struct SPZClasses {
    TVXDataClass extra{"DC_SPZ_EXTRA", 0, ExtraRows(), 0, &InitSPZExtra};
    TVXDataClass xmlPack{"DC_XMLPACK", 0, XmlPackRows(), 0, &InitXmlPack};
    // Made after the classes, so it goes first.
    TVXDataClassObject record{&extra};
};

SPZClasses& Classes() {
    static SPZClasses classes;
    return classes;
}

// ---- reading

TVXString Str(TVXDataObject& r, const char* path) {
    // Item names with Czech letters are written here in UTF-8 and converted before the lookup.
    // Byte and Bool pass the name on unconverted, so they are used with plain ASCII names.
    return r.GetString(Utf8ToVX(path).c_str());
}
uint8_t Byte(TVXDataObject& r, const char* path) {
    return r.GetByte(path);
}
bool Bool(TVXDataObject& r, const char* path) {
    return r.GetBool(path);
}

bool OneOf(uint16_t t, std::initializer_list<uint16_t> codes) {
    for (uint16_t c : codes)
        if (c == t) return true;
    return false;
}

// "a / b" when both are given, else the one that is.
TVXString Joined(const TVXString& a, const TVXString& b) {
    TVXString out = a;
    if (!a.IsEmpty() && !b.IsEmpty()) out += " / ";
    out += b;
    return out;
}

// Takes a run of digits already cut out by the two callers below. An empty run, a zero or a number
// above the 32-bit range gives an empty text.
TVXString YearFrom(std::string digits) {
    if (digits.empty()) return TVXString();
    // Drops leading zeros but keeps the last digit, so "005" becomes "5" and "000" becomes "0".
    // The length test that follows then counts only meaningful digits.
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
    // A run too long for a 32-bit number (a mistyped date) gives no year rather than no document.
    if (digits.size() > 10) return TVXString();
    const long long v = std::strtoll(digits.c_str(), nullptr, 10);
    if (v > std::numeric_limits<int32_t>::max() || v == 0) return TVXString();
    int64_t year = v;
    // Two-digit years turn at 20: 5 becomes 2005 and 19 becomes 2019, while 20 becomes 1920 and 85
    // becomes 1985. The first step lifts its years past 100, so the second leaves them alone; 123
    // stays 123.
    if (year < 20) year += 2000;
    if (year < 100) year += 1900;
    return TVXString(std::to_string(year));
}

// ---- writing

struct TWriter {
    TStream& s;
    void Text(const char* key, const TVXString& v, int32_t index = 0) { WriteSPZString(s, key, v, index); }
    void Text(const char* key, const char* v, int32_t index = 0) { WriteSPZText(s, key, v, index); }
    void Byte(const char* key, uint8_t v) { WriteSPZByte(s, key, v); }
    void Word(const char* key, uint16_t v) { WriteSPZWord(s, key, v); }
    void Dword(const char* key, uint32_t v) { WriteSPZDword(s, key, v); }
    void Bool(const char* key, bool v) { WriteSPZBool(s, key, v); }
    void Double(const char* key, double v, int32_t index = 0) { WriteSPZDouble(s, key, v, 0, index); }
};

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The lowest set bit wins: with the codes {1, 7, 5, 3, 8, 9} the value 6 has bits 1 and 2 set and
// gives 7. No bit among the lowest six, or a value not given, falls back to 1.
uint8_t FirstBit(uint8_t bits, const uint8_t (&codes)[6]) {
    for (int b = 0; b < 6; ++b)
        if (bits != NaN_Byte && (bits & (1u << b))) return codes[b];
    return 1;
}

// Codes and descriptions grow side by side and are joined at the end. With Check negativni vlivy,
// RZ Hluk and Check zanik stavby set, the result is "1,10,3; negativní vlivy okolí, Hluk-vibrace,
// zánik stavby".
TVXString RiskText(TVXDataObject& r) {
    struct TRisk {
        const char* item;
        const char* code;
        const char* text;
        // Up to three finer risks as item, code and text; the code and text already carry their
        // separators. Unused places are null, which the loop tests before reading the item.
        const char* extra[3][3];
    };
    static const TRisk risks[] = {
        {"Check negativni vlivy",
         "1",
         "negativní vlivy okolí",
         {{"RZ Hluk", ",10", ", Hluk-vibrace"},
          {"RZ Znecisteni", ",11", ", Znečištění"},
          {"RZ Priroda", ",12", ", Přírodní rizika"}}},
        {"Check zaplavova oblast", "2", "zaplavova oblast", {}},
        {"Check zanik stavby", "3", "zánik stavby", {}},
        {"Check riziko pristupu", "4", "riziko přístupu", {}},
        {"Check vecna bremena", "5", "věcná břemena", {}},
        {"Check predkupni pravo", "6", "predkupní právo", {}},
        {"Check evidence KN", "7", "evidence v KN", {}},
        {"Check ostatni",
         "8",
         "ostatní rizika",
         {{"RZ Najemnik", ",13", ", Regulovaný nájemník"},
          {"RZ Zastava", ",14", ", Zástava"},
          {"RZ Exekuce", ",15", ", Exekuce"}}},
        {"Check socialni riziko", "9", "sociální rizika", {}},
    };
    TVXString codes, text;
    for (const TRisk& k : risks) {
        // A risk that is not ticked takes its finer risks with it, even if those are set.
        if (!r.GetBool(k.item)) continue;
        if (!text.IsEmpty()) {
            codes += ",";
            text += ", ";
        }
        codes += k.code;
        text += Utf8ToVX(k.text);
        for (const auto& e : k.extra)
            if (e[0] && r.GetBool(e[0])) {
                codes += e[1];
                text += Utf8ToVX(e[2]);
            }
    }
    if (text.IsEmpty()) return TVXString();
    return codes + "; " + text;
}

// A row of the overview: its keys with the entry's values, or not given without an entry.
void OverviewRow(TWriter& w, const char* prefix, int32_t i, TVXDataObject* e) {
    auto key = [&](const char* k) { return std::string(prefix) + k; };
    auto text = [&](const char* k, const char* item) {
        w.Text(key(k).c_str(), e ? e->GetString(item) : TVXString(), i);
    };
    // A null item marks a column the entry has no value for; it is written as not given, which
    // keeps all rows the same shape.
    auto number = [&](const char* k, const char* item) {
        w.Double(key(k).c_str(), e && item ? e->GetDouble(item) : kNaN, i);
    };
    text("dom", "Objekt");
    text("cislo", "Cislo");
    text("typ", "Objekt");
    number("pp", "Plocha");
    number("balkon", "Plocha balkon");
    number("terasa", nullptr);
    number("sklad", "Plocha sklep");
    number("garaz", nullptr);
    number("zahrada", "Plocha zahrada");
    number("plocha", "Upravena plocha");
    number("podil", nullptr);
    number("cena", SPZCostItemName().c_str());
    number("ocena", SPZPriceItemName().c_str());
}

// Accepts positions past the end, which lets GetOwnerRecord ask for ten owners of a shorter list.
TVXDataObject* Entry(TVXList* list, uint32_t i) {
    return list && i < list->Count() ? dynamic_cast<TVXDataObject*>(list->GetItem(static_cast<uint16_t>(i)))
                                     : nullptr;
}

uint32_t Count(TVXList* list) {
    return list ? list->Count() : 0;
}

// The mean price per area of the entries giving both, rounded to hundredths; 0 without area.
double AveragePrice(TVXList* list, const char* area, bool countWithoutArea) {
    // Divides the summed prices by the summed areas, so larger units weigh more: 2,000,000 for 50
    // and 1,000,000 for 30 give 3,000,000 / 80 = 37,500, not the mean of the two unit prices.
    double areas = 0, prices = 0;
    uint32_t n = 0;
    for (uint32_t i = 0; i < Count(list); ++i) {
        TVXDataObject* e = Entry(list, i);
        if (!e) continue;
        const double a = e->GetDouble(area);
        const double p = e->GetDouble(SPZPriceItemName().c_str());
        // One missing number would turn the whole sum into NaN, so the entry is left out of both
        // sums and of the count.
        if (std::isnan(a) || std::isnan(p)) continue;
        areas += a;
        prices += p;
        ++n;
    }
    if (areas > 0) return RoundTo2(prices / areas);
    // Only the garages ask for this: two with area 0 and prices of 200,000 and 300,000 give
    // 250,000 per garage. An entry whose area is not given was skipped above and does not count.
    if (countWithoutArea && n > 0) return RoundTo2(prices / n);
    return 0.0;
}

// Only types 6 and 106 have an overview; the other types still get every key, with the flag false,
// the numbers not given and five blank rows in each group.
void Overview(TWriter& w, TVXDataObject& review, uint16_t t) {
    if (!OneOf(t, {6, 106})) {
        w.Bool("chk_priloha", false);
        w.Text("pr_budova", "");
        for (const char* k :
             {"pr_avg_bj", "pr_avg_nbj", "pr_avg_garaz", "pr_avg_gr_statie", "pr_spol_pod", "pr_koef_balkon",
              "pr_koef_terasa", "pr_koef_sklad", "pr_koef_garaz", "pr_koef_zahrada"})
            w.Double(k, kNaN);
        for (int32_t i = 1; i <= 5; ++i)
            OverviewRow(w, "pr_bj_", i, nullptr);
        for (int32_t i = 1; i <= 5; ++i)
            OverviewRow(w, "pr_nbj_", i, nullptr);
        return;
    }
    TVXDataObject* o = review.GetDataObject(SPZOverviewName().c_str());
    TVXList* flats = o ? o->GetList("Byty") : nullptr;
    TVXList* spaces = o ? o->GetList("Nebyty") : nullptr;
    TVXList* garages = o ? o->GetList("Garaze") : nullptr;
    w.Bool("chk_priloha", true);
    w.Text("pr_budova", "");
    w.Double("pr_avg_bj", AveragePrice(flats, "Upravena plocha", false));
    w.Double("pr_avg_nbj", AveragePrice(spaces, "Upravena plocha", false));
    const double garage = AveragePrice(garages, "Plocha", true);
    w.Double("pr_avg_garaz", garage);
    w.Double("pr_avg_gr_statie", garage);
    w.Double("pr_spol_pod", kNaN);
    w.Double("pr_koef_balkon", o ? o->GetDouble("Koef byt balkon") : kNaN);
    w.Double("pr_koef_terasa", o ? o->GetDouble("Koef byt balkon") : kNaN);
    w.Double("pr_koef_sklad", o ? o->GetDouble("Koef byt sklep") : kNaN);
    w.Double("pr_koef_garaz", o ? o->GetDouble("Koef garaz") : kNaN);
    w.Double("pr_koef_zahrada", kNaN);
    // Rows are numbered from 1 and filled up to five: three flats are followed by blank rows 4 and
    // 5, seven flats give seven rows. An item that is not a record still uses up its number, as a
    // blank row.
    int32_t i = 1;
    for (uint32_t k = 0; k < Count(flats); ++k)
        OverviewRow(w, "pr_bj_", i++, Entry(flats, k));
    for (; i <= 5; ++i)
        OverviewRow(w, "pr_bj_", i, nullptr);
    // Garages continue the numbering of the other spaces: two spaces and a garage take rows 1 to 3
    // and leave 4 and 5 blank.
    i = 1;
    for (TVXList* list : {spaces, garages})
        for (uint32_t k = 0; k < Count(list); ++k)
            OverviewRow(w, "pr_nbj_", i++, Entry(list, k));
    for (; i <= 5; ++i)
        OverviewRow(w, "pr_nbj_", i, nullptr);
}

// "0,1" stands for a value the bank needs but the appraisal does not give.
void DoubleOrTenth(TWriter& w, const char* key, double v) {
    // Zero is replaced as well as a value not given, so a plain 0 does not appear under these
    // keys.
    if (std::isnan(v) || v == 0.0)
        w.Text(key, "0,1");
    else
        w.Double(key, v);
}

} // namespace

void RegisterSPZDataClasses() {
    Classes();
}

TVXDataClass* DC_SPZ_EXTRA() {
    return &Classes().extra;
}

TVXDataClass* DC_XMLPACK() {
    return &Classes().xmlPack;
}

// Has to name each dtDouble row of ExtraRows; a row added there but not here would start at 0 and
// look like a real value.
void InitSPZExtra(TVXDataObject* r) {
    // Every number starts not given (a Double would start at 0).
    for (const char* d : {"SOUHRN_BYT_PP",
                          "SOUHRN_BYT_BALKON",
                          "SOUHRN_BYT_TERASA",
                          "SOUHRN_BYT_SKLAD",
                          "SOUHRN_BYT_GARAZ",
                          "SOUHRN_BYT_ZAHRADA",
                          "SOUHRN_BYT_PPCELKEM",
                          "SOUHRN_BYT_OC",
                          "SOUHRN_NEBYT_PP",
                          "SOUHRN_NEBYT_BALKON",
                          "SOUHRN_NEBYT_TERASA",
                          "SOUHRN_NEBYT_SKLAD",
                          "SOUHRN_NEBYT_GARAZ",
                          "SOUHRN_NEBYT_ZAHRADA",
                          "SOUHRN_NEBYT_PPCELKEM",
                          "SOUHRN_NEBYT_OC",
                          "SOUHRN_DUM_PP",
                          "SOUHRN_DUM_ZAHRADA",
                          "SOUHRN_DUM_OP",
                          "SOUHRN_DUM_ZP",
                          "Rozpocet",
                          "OC SS",
                          "VECNA POZ SS",
                          "VECNA POZ BS"})
        r->SetDouble(d, kNaN);
    for (const char* w : {"POCET_BJ", "POCET_NBJ", "POCET_PP", "POCET_NP"})
        r->SetWord(w, NaN_Word);
    r->SetDword("KOD_KU", NaN_Dword);
    r->SetWord("SOUHRN_DUM_GARAZ", 0);
    r->SetWord("POCET_STRAN", 0);
}

// One record serves the whole program. What an export writes stays in it, so a caller must fill
// every item it relies on before writing a document.
TVXDataClassObject& SPZExtraRecord() {
    return Classes().record;
}

// Returned by reference so that callers can change the name; the document reads it anew each time,
// so a change holds until ResetSPZNames.
TVXString& SPZOverviewName() {
    static TVXString name = "Přehled jednotek"_vx;
    return name;
}
TVXString& SPZCostItemName() {
    static TVXString name = "VHB";
    return name;
}
TVXString& SPZPriceItemName() {
    static TVXString name = "OCB";
    return name;
}

void ResetSPZNames() {
    SPZOverviewName() = "Přehled jednotek"_vx;
    SPZCostItemName() = "VHB";
    SPZPriceItemName() = "OCB";
}

// Always returns a new record, which the caller has to free. A position past the end or an owner
// without any name still gives one, with Vlastnictvi not given, so the ten owner slots can be
// written without a test.
TVXDataClassObject* GetOwnerRecord(TVXList* owners, uint32_t position) {
    auto* owner = new TVXDataClassObject(DC_ADRESA());
    TVXDataObject* e = Entry(owners, position);
    if (!e) {
        owner->SetByte("Vlastnictvi", NaN_Byte);
        return owner;
    }
    if (e->GetString("Vlastnik.Jmeno").IsEmpty() && e->GetString("Vlastnik.Prijmeni").IsEmpty() &&
        e->GetString("Vlastnik.Spolecnost").IsEmpty()) {
        owner->SetByte("Vlastnictvi", NaN_Byte);
    } else {
        if (TVXDataObject* person = e->GetDataObject("Vlastnik")) owner->Assign(person);
        const uint8_t code = static_cast<uint8_t>(e->GetDword("TypVlastnictviCode") & 0xFF);
        // For code 1 the whole name from Nazev goes into the surname, and the first name is
        // cleared so that no copied one stays beside it.
        if (code == 1) {
            owner->SetString("Jmeno", TVXString());
            owner->SetString("Prijmeni", e->GetString("Nazev"));
        }
        // Code 2 gives 3 whatever the shares say. Otherwise a share of 1/1 gives 1, and a part
        // such as 1/2 gives 2.
        if (code == 2)
            owner->SetByte("Vlastnictvi", 3);
        else
            owner->SetByte("Vlastnictvi", e->GetDword("Podil 1") == 1 && e->GetDword("Podil 2") == 1 ? 1 : 2);
    }
    owner->SetString("ICO", RemoveSlashes(e->GetString("Vlastnik.ICO")));
    return owner;
}

// The search ends at the first object with the wanted grid key. If that object has no method the
// result is null, even when a later object with the same key has one. A null bundle or key finds
// nothing.
TVXMethod* GetFirstMethodOfGroup(TVXReview& review, const char* bundle, const char* gridKey) {
    TVXList* objects = bundle && gridKey ? review.GetObjects(bundle) : nullptr;
    for (uint32_t i = 0; i < Count(objects); ++i) {
        auto* object = dynamic_cast<TVXObject*>(objects->GetItem(static_cast<uint16_t>(i)));
        if (!object || !object->Section || !object->Section->GridKey) continue;
        if (std::string_view(object->Section->GridKey) != gridKey) continue;
        return object->MethodCount() > 0 ? object->GetMethod(0) : nullptr;
    }
    return nullptr;
}

// "1998-2001" gives 1998. Text that does not start with a digit yields an empty run and so no
// year.
TVXString YearFromLeadingDigits(const TVXString& text) {
    const std::string s(text.c_str(), text.Length());
    const size_t end = s.find_first_not_of("0123456789");
    return YearFrom(s.substr(0, end));
}

// "1998, 2012" gives 2012. The digits must stand at the very end: a trailing blank or full stop
// leaves an empty run and no year.
TVXString YearFromTrailingDigits(const TVXString& text) {
    const std::string s(text.c_str(), text.Length());
    const size_t last = s.find_last_not_of("0123456789");
    return YearFrom(last == std::string::npos ? s : s.substr(last + 1));
}

// Several codes share one text, for instance 3, 31, 103 and 1031 all give B. A code outside the
// table gives NONE, so the type key is never left empty.
const char* GetSPZPropertyTypeCode(uint16_t code) {
    struct TRow {
        uint16_t code;
        const char* text;
    };
    static const TRow rows[] = {
        {0, "RD"},    {100, "RD"}, {1, "IRCHATA"}, {101, "IRCHATA"}, {2, "GAR"},   {102, "GAR"}, {56, "GAR"},
        {3, "B"},     {31, "B"},   {103, "B"},     {1031, "B"},      {4, "N"},     {104, "N"},   {5, "P"},
        {105, "P"},   {99, "P"},   {6, "BD"},      {106, "BD"},      {51, "DNB"},  {52, "HOT"},  {53, "ADM"},
        {54, "DOP"},  {55, "EN"},  {57, "KOM"},    {58, "OBC"},      {59, "OBCH"}, {60, "REK"},  {61, "SKL"},
        {62, "SKLZ"}, {63, "SOC"}, {64, "TEL"},    {65, "VOD"},      {66, "VOK"},  {67, "VYR"},  {68, "VYU"},
        {69, "ZDR"},  {70, "ZEM"}, {71, "ZIV"},    {72, "JIN"},
    };
    for (const TRow& r : rows)
        if (r.code == code) return r.text;
    return "NONE";
}

// Reads r, the appraisal's record, and x, the extra record, which must have been filled
// beforehand. Each branch below writes the same keys in the same order as its counterpart, so a
// key added to one has to go into the other too.
void WriteSPZDocument(TStream& stream, TVXDataObject& r, TVXDataObject& x) {
    TWriter w{stream};
    const uint16_t t = r.GetWord("Typ nemovitosti");

    w.Text("HD", "Znalecký Posudok - verze 15.01.02"_vx);
    w.Word("ctr_pocet_bj", x.GetWord("POCET_BJ"));
    w.Word("ctr_pocet_nbj", x.GetWord("POCET_NBJ"));
    w.Text("fd_zp_cislo", x.GetString("CISLO_ODHADU"));

    w.Text("fd_nem_typ", GetSPZPropertyTypeCode(t));
    w.Text("fd_nem_kraj", x.GetString("KRAJ_TXT"));
    w.Text("fd_nem_obec", x.GetString("OBEC_TXT"));
    // The blank stays before an empty house number: the bank's reader gets this form.
    w.Text("fd_nem_ulica", r.GetString("Ulice") + " " + Str(r, "ČO"));
    w.Text("fd_nem_psc", r.GetString("Nemovitost.PSC"));
    w.Text("fd_nem_stat", "CZ");
    w.Text("fd_kat_okres", x.GetString("OKRES_TXT"));
    w.Text("fd_kat_obec", x.GetString("OBEC_TXT"));
    w.Text("fd_kat_ku", x.GetString("KU_TXT"));
    w.Text("fd_kat_cast_obce", Str(r, "Část obce"));
    w.Dword("fd_kat_csu", x.GetDword("KOD_KU"));
    w.Text("fd_kat_lv", r.GetString("LVAll"));
    w.Text("fd_kat_pzm", x.GetString("PARCELY"));
    w.Text("fd_kat_bezcp", x.GetString("STAVBY"));
    w.Text("fd_kat_scp", x.GetString("ZASTAVENO"));

    TVXList* owners = r.GetList("Vlastnici");
    // Ten slots are written however many owners there are: missing ones come out blank, an
    // eleventh is left out. Keys count from 1, list positions from 0.
    for (int n = 1; n <= 10; ++n) {
        const std::unique_ptr<TVXDataClassObject> o(GetOwnerRecord(owners, static_cast<uint32_t>(n - 1)));
        const std::string num = std::to_string(n);
        w.Text(("fd_vl_priezvisko" + num).c_str(), o->GetString("Prijmeni"));
        w.Text(("fd_vl_meno" + num).c_str(), o->GetString("Jmeno"));
        w.Text(("fd_vl_ic" + num).c_str(), o->GetString("ICO"));
        w.Byte(("fd_vl_druh" + num).c_str(), o->GetByte("Vlastnictvi"));
        w.Text(("fd_vl_adresa" + num).c_str(), FormatAddress(o.get()));
    }

    w.Byte("fd_ucel_ocen", 1);
    // 8 bits: a purpose not given (255) becomes 0, 254 becomes 255 and so empty.
    w.Byte("grp_ucel_uveru", static_cast<uint8_t>(r.GetByte("Ucel uveru") + 1));
    w.Text("fd_ob_titul", r.GetString("Objednatel.Titul pred"));
    w.Text("fd_ob_meno", r.GetString("Objednatel.Jmeno"));
    w.Text("fd_ob_priezvisko",
           Joined(r.GetString("Objednatel.Prijmeni"), r.GetString("Objednatel.Spolecnost")));
    w.Text("fd_ob_cislo", r.GetString("Cislo objednavky"));
    w.Text("fd_ob_datum", r.GetString("Datum objednavky"));
    w.Text("fd_ob_cp", r.GetString("Objednatel.CP"));
    w.Text("fd_ob_miesto", r.GetString("Objednatel.Mesto"));
    w.Text("fd_ob_psc", RemoveBlanks(r.GetString("Objednatel.PSC")));
    w.Text("fd_ob_ulica", r.GetString("Objednatel.Ulice"));
    w.Text("fd_ob_ic", RemoveSlashes(r.GetString("Objednatel.ICO")));
    w.Text("fd_ob_dic", RemoveSlashes(r.GetString("Objednatel.DIC")));
    w.Text("fd_ob_telefon", r.GetString("Objednatel.Telefon"));
    w.Text("fd_ob_fax", r.GetString("Objednatel.Fax"));
    w.Text("fd_ob_email", r.GetString("Objednatel.Email"));

    w.Text("fd_hot_titul", x.GetString("TITUL_PRED"));
    w.Text("fd_hot_meno", x.GetString("JMENO"));
    w.Text("fd_hot_priezvisko", Joined(x.GetString("PRIJMENI"), x.GetString("SPOLECNOST")));
    w.Text("fd_hot_znalec", x.GetString("OS_CISLO"));
    w.Text("fd_hot_miesto", x.GetString("MESTO"));
    w.Text("fd_hot_psc", RemoveBlanks(x.GetString("PSC")));
    w.Text("fd_hot_ulica", x.GetString("ULICE"));
    w.Text("fd_hot_ic", RemoveSlashes(x.GetString("IC")));
    w.Text("fd_hot_dic", RemoveSlashes(x.GetString("DIC")));
    w.Text("fd_hot_telefon", x.GetString("TELEFON"));
    w.Text("fd_hot_fax", x.GetString("FAX"));
    w.Text("fd_hot_email", x.GetString("EMAIL"));

    w.Text("fd_suhrn_dtm1", Str(r, "Datum započtení"));
    w.Text("fd_suhrn_dtm2", Str(r, "Datum vyhotovení"));
    w.Word("fd_suhrn_stran", x.GetWord("POCET_STRAN"));
    w.Byte("fd_suhrn_priloh", 1);
    w.Byte("fd_suhrn_vyhot", 1);
    w.Text("fd_suhrn_vyhpr", "1");

    // Type 99 counts as land here, but the tests for 5 and 105 further down leave it out, so it
    // takes the general branches there.
    const bool land = OneOf(t, {5, 105, 99});
    if (land) {
        w.Text("fd_stavba_dok", "");
        w.Text("fd_stavba_zmena", "");
        w.Text("fd_stavba_rekon", "");
        w.Byte("grp_stav_stavby", 0);
    } else {
        // A period is read from opposite ends: completion and change take the first year, the
        // reconstruction the last, so "1998-2001" gives 1998 for the former and 2001 for the
        // latter.
        w.Text("fd_stavba_dok", YearFromLeadingDigits(r.GetString("Datum dokonceni")));
        w.Text("fd_stavba_zmena", YearFromLeadingDigits(r.GetString("Datum zmeny")));
        w.Text("fd_stavba_rekon", YearFromTrailingDigits(r.GetString("Datum rekonstrukce")));
        const uint8_t state = Byte(r, "Technicky stav");
        // State 0 becomes 1, states 3 and 4 become 3, and the rest, a state not given included,
        // becomes 2. Land keeps the separate value 0.
        w.Byte("grp_stav_stavby", state == 0 ? 1 : (state == 3 || state == 4) ? 3 : 2);
    }

    // A floor count not given adds nothing, so one underground floor with the other count missing
    // gives a total of 1 instead of a huge number.
    auto counted = [](uint16_t v) { return static_cast<uint32_t>(v == NaN_Word ? 0 : v); };
    if (OneOf(t, {3, 103, 31, 1031, 4, 104, 6, 106})) {
        const uint16_t pp = r.GetWord("Pocet PP"), np = r.GetWord("Pocet NP");
        w.Word("fd_podl_poc", static_cast<uint16_t>(counted(pp) + counted(np)));
        w.Byte("fd_nadz_poc", static_cast<uint8_t>(np & 0xFF));
        w.Byte("fd_podz_poc", static_cast<uint8_t>(pp & 0xFF));
        w.Word("fd_byt_poc", r.GetWord("Pocet bytu"));
        w.Word("fd_byt_tot", r.GetWord("Pocet nebytu"));
    } else if (OneOf(t, {5, 105})) {
        w.Word("fd_podl_poc", 0);
        w.Byte("fd_nadz_poc", 0);
        w.Byte("fd_podz_poc", 0);
        w.Text("fd_byt_poc", "");
        w.Text("fd_byt_tot", "");
    } else {
        const uint16_t pp = x.GetWord("POCET_PP"), np = x.GetWord("POCET_NP");
        w.Word("fd_podl_poc", static_cast<uint16_t>(counted(pp) + counted(np)));
        w.Byte("fd_nadz_poc", static_cast<uint8_t>(np & 0xFF));
        w.Byte("fd_podz_poc", static_cast<uint8_t>(pp & 0xFF));
        w.Text("fd_byt_poc", "");
        w.Text("fd_byt_tot", "");
    }

    w.Byte("grp_konstrukcia", Byte(r, "Konstrukce"));
    w.Byte("grp_vyuziti", FirstBit(Byte(r, "Druh vyuziti"), {1, 7, 5, 3, 8, 9}));
    w.Byte("grp_poloha", FirstBit(Byte(r, "Druh polohy"), {1, 2, 3, 4, 5, 6}));
    const uint32_t utilities = r.GetDword("Druh pripojky");
    auto bit = [](uint32_t v, int b) { return v != NaN_Dword && (v & (1u << b)) != 0; };
    // Four of the connections have a second bit ten places higher, and either one is enough: 1 and
    // 1024 both set chk_voda.
    w.Bool("chk_voda", bit(utilities, 0) || bit(utilities, 10));
    w.Bool("chk_kanal", bit(utilities, 1) || bit(utilities, 11));
    w.Bool("chk_plyn", bit(utilities, 2) || bit(utilities, 12));
    w.Bool("chk_elektro", bit(utilities, 3) || bit(utilities, 13));
    w.Bool("chk_telefon", bit(utilities, 4));
    w.Bool("chk_prijezd", bit(utilities, 5));
    for (const char* k : {"chk_nv_cesta", "chk_nv_vlak", "chk_nv_vyroba", "chk_nv_letisko"})
        w.Bool(k, false);
    w.Bool("chk_nv_zaplava", Bool(r, "Check zaplavova oblast"));
    w.Bool("chk_nv_ine", false);
    const uint8_t transport = Byte(r, "Druh dopravy");
    // The flags follow the bits in order, so 5 sets chk_vsc_mhd and chk_vsc_bus. The counter moves
    // on only when the value is given; otherwise all five flags are false and the position does
    // not matter.
    int b = 0;
    for (const char* k : {"chk_vsc_mhd", "chk_vsc_vlak", "chk_vsc_bus", "chk_vsc_dialnica", "chk_vsc_dial2"})
        w.Bool(k, transport != NaN_Byte && (transport & (1u << b++)) != 0);
    w.Text("fd_poz_obj", TVXString("verze ") + FormatVersionText(ProgramVersion()));
    w.Text("fd_rizika_nem", RiskText(r));

    // The budget goes under one of two keys: Typ stavby 0 picks fd_vklad_min, any other value
    // fd_vklad_dokon, and the key not picked is written as not given.
    if (r.GetDword("Typ stavby") == 0) {
        w.Double("fd_vklad_min", x.GetDouble("Rozpocet"));
        w.Double("fd_vklad_dokon", kNaN);
    } else {
        w.Double("fd_vklad_min", kNaN);
        w.Double("fd_vklad_dokon", x.GetDouble("Rozpocet"));
    }
    w.Double("fd_vklad_do2", kNaN);
    w.Double("fd_vklad_do5", kNaN);
    w.Double("fd_kupna_cena", r.GetDouble("Kupni cena"));
    w.Byte("grp_predajnost", 1);
    w.Byte("grp_pred_doba", 1);

    struct TSummary {
        const char* prefix;
        const char* source;
        std::initializer_list<uint16_t> types;
        // The value of the section's ctr_ key for types that do not own it: 1 for the flats, so
        // their flag is 1 for every type, and 0 for the other spaces.
        uint8_t otherFlag;
    };
    // Types 6 and 106 own both sections. Type 4 owns only the second: its fd_nbj_pp comes from
    // SOUHRN_NEBYT_PP while fd_bj_pp is 0.
    const TSummary summaries[] = {{"fd_bj_", "SOUHRN_BYT_", {3, 103, 31, 1031, 6, 106}, 1},
                                  {"fd_nbj_", "SOUHRN_NEBYT_", {4, 104, 6, 106}, 0}};
    for (const TSummary& s : summaries) {
        const bool own = OneOf(t, s.types);
        const std::string p = s.prefix, src = s.source;
        w.Byte(("ctr_" + p + "zad").c_str(), own ? 1 : s.otherFlag);
        const std::pair<const char*, const char*> texts[] = {
            {"dom", "DUM"}, {"cislo", "CISLO"}, {"typ", "TYP"}};
        for (const auto& [k, item] : texts)
            w.Text((p + k).c_str(), own ? x.GetString((src + item).c_str()) : TVXString());
        const std::pair<const char*, const char*> areas[] = {
            {"pp", "PP"},       {"balkon", "BALKON"},   {"terasa", "TERASA"},     {"sklad", "SKLAD"},
            {"garaz", "GARAZ"}, {"zahrada", "ZAHRADA"}, {"ploch_tot", "PPCELKEM"}};
        for (const auto& [k, item] : areas)
            w.Double((p + k).c_str(), own ? x.GetDouble((src + item).c_str()) : 0.0);
        w.Double((p + "spl_pod").c_str(), own ? r.GetDouble("Vecna poz SS") : kNaN);
        w.Double((p + "cena").c_str(), own ? x.GetDouble((src + "OC").c_str()) : 0.0);
    }

    if (OneOf(t, {0, 100, 1, 101, 2, 102})) {
        w.Byte("ctr_fd_rd_zad", 1);
        w.Text("fd_rd_typ", x.GetString("SOUHRN_DUM_TYP"));
        w.Double("fd_rd_pp", x.GetDouble("SOUHRN_DUM_PP"));
        w.Word("fd_rd_garaz", x.GetWord("SOUHRN_DUM_GARAZ"));
        w.Double("fd_rd_zahrada", x.GetDouble("SOUHRN_DUM_ZAHRADA"));
        w.Double("fd_rd_plocha", x.GetDouble("SOUHRN_DUM_OP"));
        w.Double("fd_rd_zastplocha", x.GetDouble("SOUHRN_DUM_ZP"));
    } else {
        w.Byte("ctr_fd_rd_zad", 0);
        w.Text("fd_rd_typ", "");
        w.Double("fd_rd_pp", 0);
        w.Word("fd_rd_garaz", 0);
        w.Double("fd_rd_zahrada", 0);
        w.Double("fd_rd_plocha", 0);
        w.Double("fd_rd_zastplocha", 0);
    }

    if (OneOf(t, {5, 105})) {
        w.Double("fd_ss_porhod", r.GetDouble("Vecna poz SS"));
        w.Double("fd_ss_vynhod", 0);
        w.Text("fd_ss_vechod", "0,1");
        w.Double("fd_ss_cena", kNaN);
        const double usual = r.GetDouble("Obvykla cena SS");
        DoubleOrTenth(w, "fd_ss_hodzais", usual);
        DoubleOrTenth(w, "fd_ss_hodzais1", usual);
        w.Double("fd_bs_porhod", r.GetDouble("Vecna poz BS"));
        w.Double("fd_bs_vynhod", 0);
        w.Double("fd_bs_vechod", 0);
        w.Double("fd_bs_cena", kNaN);
        w.Double("fd_bs_hodzais", r.GetDouble("Obvykla cena BS"));
        w.Double("fd_bs_hodzais1", r.GetDouble("Obvykla cena BS"));
    } else {
        w.Double("fd_ss_porhod", r.GetDouble("Porovnavaci SS"));
        w.Double("fd_ss_vynhod", r.GetDouble("Vynosova SS"));
        DoubleOrTenth(w, "fd_ss_vechod", r.GetDouble("Vecna celkem SS"));
        w.Double("fd_ss_cena", kNaN);
        DoubleOrTenth(w, "fd_ss_hodzais", x.GetDouble("OC SS"));
        w.Double("fd_ss_hodzais1", x.GetDouble("VECNA POZ SS"));
        w.Double("fd_bs_porhod", r.GetDouble("Porovnavaci BS"));
        w.Double("fd_bs_vynhod", r.GetDouble("Vynosova BS"));
        w.Double("fd_bs_vechod", r.GetDouble("Vecna celkem BS"));
        w.Double("fd_bs_cena", kNaN);
        w.Double("fd_bs_hodzais", r.GetDouble("Obvykla cena BS"));
        w.Double("fd_bs_hodzais1", x.GetDouble("VECNA POZ BS"));
    }
    w.Double("fd_min_rek", r.GetDouble("Obvykla cena min"));
    w.Text("fd_kom_ohod", "");
    w.Text("fd_zh_miesto", x.GetString("MESTO_V_6P"));
    w.Text("fd_zh_datum", x.GetString("DATUM VYHOTOVENI"));

    Overview(w, r, t);
    // Last line of the SPZ text; the XML that ExportREV adds comes after it, so nothing else may
    // be written behind it here.
    w.Text("FT", "This is THE END!");
}

void WriteSPZUnitDocument(TStream& stream, TVXDataObject& unit, TVXDataObject& review, TVXDataObject& summary,
                          uint8_t kind) {
    // The type and prices are changed on a copy, so the appraisal's record stays as it was. The
    // summary record is changed directly and keeps this unit's values after the return.
    TVXDataClassObject copy(DC_REVIEW_DATA());
    copy.Assign(&review);
    const std::string src = kind == 0 ? "SOUHRN_BYT_" : "SOUHRN_NEBYT_";
    auto put = [&](const char* item, double v) { summary.SetDouble((src + item).c_str(), v); };
    // Types 3 and 4 each own just one summary section in WriteSPZDocument, the one whose items src
    // names, so the unit shows up in that section alone.
    copy.SetWord("Typ nemovitosti", kind == 0 ? 3 : 4);
    summary.SetString((src + "DUM").c_str(), unit.GetString("Objekt"));
    summary.SetString((src + "CISLO").c_str(), unit.GetString("Cislo"));
    summary.SetString((src + "TYP").c_str(), TVXString());
    put("PP", unit.GetDouble("Plocha"));
    put("BALKON", unit.GetDouble("Plocha balkon"));
    put("TERASA", 0);
    put("SKLAD", unit.GetDouble("Plocha sklep"));
    put("GARAZ", 0);
    put("ZAHRADA", unit.GetDouble("Plocha zahrada"));
    put("PPCELKEM", unit.GetDouble("Upravena plocha"));
    // WriteSPZDocument reads this item for the section's spl_pod key, which would otherwise show
    // the whole appraisal's value.
    copy.SetDouble("Vecna poz SS", 0);
    put("OC", unit.GetDouble("GOC"));

    // Where a price comes from for each value of Typ stavby, 0 to 2; a null puts 0 in its place.
    struct TPrice {
        const char* item;
        const char* byState[3];
    };
    static const TPrice prices[] = {
        {"Porovnavaci SS", {"UC", nullptr, nullptr}}, {"Vynosova SS", {"CV", nullptr, nullptr}},
        {"Vecna celkem SS", {"VHS", "VHS", nullptr}}, {"Obvykla cena SS", {"OCS", "OCS", nullptr}},
        {"Porovnavaci BS", {nullptr, "UC", "UC"}},    {"Vynosova BS", {nullptr, "CV", "CV"}},
        {"Vecna celkem BS", {nullptr, "VHB", "VHS"}}, {"Obvykla cena BS", {nullptr, "OCB", "OCS"}},
    };
    // In state 1 Vecna celkem SS comes from VHS and Vecna celkem BS from VHB. State 0 leaves the
    // BS prices at 0; state 2 leaves the SS prices at 0 and takes Vecna celkem BS from VHS. A
    // value above 2 has no column in the table, so the prices copied from the appraisal stay.
    const uint32_t state = copy.GetDword("Typ stavby");
    if (state <= 2)
        for (const TPrice& p : prices) {
            const char* from = p.byState[state];
            copy.SetDouble(p.item, from ? unit.GetDouble(from) : 0.0);
        }
    for (const char* item : {"Vecna poz SS", "Vecna poz BS", "Obvykla cena min"})
        copy.SetDouble(item, 0);
    WriteSPZDocument(stream, copy, summary);
}
