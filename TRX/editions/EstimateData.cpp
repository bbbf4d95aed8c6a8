/*
 * Registers the record classes behind the estimate result, answers questions about property types,
 * owners and garages, builds choice tables, checks the appraisal's header and composes the names
 * of exported files. InstallBankEditions ties the parts together: it registers the classes and
 * then puts the header check, the total price and the page update into the methodology hooks. The
 * two class objects live in one function-local store that registration fills and unregistration
 * empties. A request for the total price runs through BankEstimateTotalPrice, which has
 * PrepareEstimateResult fill a result record and bring the appraisal's data up to date, and then
 * reads the price from the appraisal.
 */
#include "EstimateData.h"

#include "BankEditions.h"
#include "BankReportSections.h"
#include "COJRecords.h"
#include "MethodologyCallbacks.h"
#include "Options.h"
#include "RecordTables.h"
#include "Review.h"
#include "SharedRecords.h"
#include "TemplateRecords.h"
#include "VXBasic.h"
#include "VXConsistList.h"
#include "VXDataClassObject.h"
#include "VXDateTime.h"
#include "VXException.h"
#include "VXFiles.h"
#include "VXList.h"

#include <cstring>
#include <memory>

namespace {

// The record class in odhad refers to the one in rizika through its four risk lists. Members are
// destroyed in reverse order of declaration, so odhad goes first; swapping the two lines would let
// the referenced class die before its user.
struct TEstimateClasses {
    std::unique_ptr<TVXOwnedDataClass> rizika;
    std::unique_ptr<TVXOwnedDataClass> odhad;
};

// A function-local static is built at the first call, so the store exists whenever registration
// happens to run, even during static initialisation elsewhere.
TEstimateClasses& Classes() {
    static TEstimateClasses classes;
    return classes;
}

// The choice tables hold cp1250 captions made once for the run.
#define T(utf8) VXKeptText(utf8)

} // namespace

// Passed to the DC_BUZ_ODHAD_V class as its initialiser. PrepareEstimateResult copies the expert
// into "Zhotovitel" under the condition that this sub-record exists, so it is created here.
void InitEstimateResult(TVXDataObject* record) {
    record->SetWord("Počet stran příloh"_vx.c_str(), 0);
    record->CreateDataObject("Zhotovitel");
}

// Builds the risk row class first, since the estimate record's table needs its pointer, and stores
// the estimate class last.
void RegisterEstimateDataClasses() {
    TEstimateClasses& c = Classes();
    // odhad is the last thing assigned, so it stands for a finished registration: if an earlier
    // step throws, it is still empty and the next call starts over.
    if (c.odhad) return;
    // The shared classes must exist before the table below asks for DC_ADRESA() and
    // DC_STRING_LIST().
    RegisterSharedRecordClasses();
    TVXRowTable rizika;
    rizika.Add("Val1", dtBool)
        .Add("String1", dtString)
        .Add("Val2", dtBool)
        .Add("String2", dtString)
        .Add("IsVal2", dtBool);
    c.rizika = std::make_unique<TVXOwnedDataClass>("DC_RIZIKA_LIST", std::move(rizika));
    // This raw pointer is what the four "seznam" lists of the estimate record carry as their row
    // class; the store keeps its owner alive.
    TVXDataClass* riziko = c.rizika->Get();

    TVXRowTable t;
    t.Add("Zhotovitel", dtDataObject, DC_ADRESA())
        .Run(dtBool, {"IsBUZ", "IsUlvetka"})
        .Run(dtString, {"Typ nemovitosti txt", "Typ oceneni", "Nazev dokumentu", "Adresa nemovitosti",
                        "Stavby", "Pozemky"})
        .Add("IsCasti", dtBool)
        .Add("Casti", dtList, DC_STRING_LIST())
        .Add("Vlastnici S", dtList, DC_STRING_LIST())
        .Add("Vlastnici P", dtList, DC_STRING_LIST())
        .Run(dtString, {"Obj jmeno", "Obj adresa", "Zhotovitel jmeno", "Zhotovitel adresa", "Vystavitel KL",
                        "Kraj txt", "Okres txt", "Obec txt", "Ku txt"})
        .Add("Kód KU", dtDword)
        .Add("Mesto6pad", dtString)
        .Add("Pocet podlazi", dtWord)
        .Run(dtString, {"Čislo odhadce", "Rok zhotovení", "Číslo odhadu txt", "Poloha v obci txt",
                        "Vytapeni txt", "Technicky stav txt"})
        .Run(dtBool, {"SD",
                      "ZS",
                      "RS",
                      "IsPozemek",
                      "IsStavba",
                      "IsJednotka",
                      "IsByt",
                      "IsSimpleByt",
                      "IsNebyt",
                      "IsRD",
                      "IsChata",
                      "IsGaraz",
                      "IsBytovyDum",
                      "IsKomercni",
                      "IsPuda",
                      "IsStavajiciStav",
                      "IsNovostavba",
                      "IsRekonstrukce",
                      "IsInterni",
                      "IsReviewInterni",
                      "IsReviewExterni",
                      "IsTableKonstrukce",
                      "IsRozpocetPresent",
                      "IsSimplePorov",
                      "IsPosudek",
                      "IsBytyExtraTable"})
        .Add("BCount", dtDword)
        .Run(dtDouble, {"BPlocha", "BBalkon", "BSklep", "BZahrada", "BCelkem", "BJC"})
        .Add("NCount", dtDword)
        .Run(dtDouble, {"NPlocha", "NBalkon", "NSklep", "NZahrada", "NCelkem", "NJC"})
        .Add("GCount", dtDword)
        .Run(dtDouble, {"GPlocha", "GCelkem", "GJC"})
        .Run(dtString,
             {"Rizika právo result", "Rizika místo result", "Rizika břemeno result", "Rizika stav result"})
        .Add("Rizika právo seznam", dtList, riziko)
        .Add("Rizika místo seznam", dtList, riziko)
        .Add("Rizika břemeno seznam", dtList, riziko)
        .Add("Rizika stav seznam", dtList, riziko)
        .Add("Počet stran příloh", dtWord)
        .Add("Auto podklady", dtBool)
        .Add("Prehled podkladu", dtRichText, DataItemSub(), 0);
    // The initialiser goes in with the class, so a result record starts with a page count of 0
    // without PrepareEstimateResult having to set it.
    c.odhad = std::make_unique<TVXOwnedDataClass>("DC_BUZ_ODHAD_V", std::move(t), &InitEstimateResult);
}

// Releases in the reverse of the registration order, because the estimate class points to the risk
// row class. Afterwards RegisterEstimateDataClasses can build both anew.
void UnregisterEstimateDataClasses() {
    TEstimateClasses& c = Classes();
    c.odhad.reset();
    c.rizika.reset();
}

// There is a class to return between RegisterEstimateDataClasses and
// UnregisterEstimateDataClasses; the pointer must not be kept past the latter.
TVXDataClass* DC_RIZIKA_LIST() {
    return VXClassOf(Classes().rizika);
}

TVXDataClass* DC_BUZ_ODHAD_V() {
    return VXClassOf(Classes().odhad);
}

bool IsExternalPropertyType(uint16_t code) {
    // These codes are settled before the group and the mode are looked at, so their answer does
    // not change with either.
    if (code <= 6 || code == 31 || code == 50 || code == 99) return true;
    // 150 is the internal commercial type and never external.
    return code != 150 && GetPropertyTypeGroup(code) == kPropertyGroupCommercial && !IsInternalMode();
}

// Without a review there is no type to judge and the answer is false.
bool IsInternalObjectType(TVXReview* review) {
    return review && IsInternalPropertyType(review->ReviewData.GetWord("Typ nemovitosti"));
}

TVXDataObject* FindGarageByIndex(TVXList* list, uint32_t index) {
    // A flat without a garage names none, and a garage without a number is nobody's.
    if (!list || index == NaN_Dword) return nullptr;
    // Linear search in list order; if two garages carry the same number, the earlier one wins.
    for (uint32_t i = 0; i < list->Count(); ++i) {
        auto* row = dynamic_cast<TVXDataObject*>(list->GetItem(static_cast<uint16_t>(i)));
        if (row && row->GetDword("Idx garaz") == index) return row;
    }
    return nullptr;
}

namespace {

// Shared body of the two owner lines. For ownership type 2 the name and address come from the
// sub-record named by person; for other types person is not used, and both callers would get the
// same "Nazev" and "Adresa". A null owner gives an empty text.
TVXString OwnerLine(TVXDataObject* owner, const char* person) {
    if (!owner) return {};
    TVXString text;
    if (owner->GetDword("TypVlastnictviCode") == 2) {
        TVXDataObject* who = owner->GetDataObject(person);
        text = FormatPersonName(who) + ", " + FormatAddress(who);
    } else {
        text = owner->GetString("Nazev") + ", " + owner->GetString("Adresa");
    }
    // The share is printed as entered, not reduced: 2 and 4 give "2 / 4".
    TVXString share;
    share.PrintF("%u / %u", static_cast<unsigned>(owner->GetDword("Podil 1")),
                 static_cast<unsigned>(owner->GetDword("Podil 2")));
    return text + ", spoluvlastnický podíl: "_vx + share;
}

} // namespace

TVXString OwnerText(TVXDataObject* owner) {
    return OwnerLine(owner, "Vlastnik");
}

TVXString SecondOwnerText(TVXDataObject* owner) {
    return OwnerLine(owner, "Vlastnik 2");
}

namespace {

// The cast makes this a negative number (-65534), which cannot coincide with a property type code,
// since those are 16-bit unsigned values.
constexpr int32_t kEnd = static_cast<int32_t>(0xFFFF0002u);

// A code with its UTF-8 text; the text is converted when a choice row is built from it.
struct TTypeText {
    int32_t code;
    const char* text;
};

const TTypeText kCommercial[] = {{51, "Dům s nájemními byty"},
                                 {52, "Hotel, penzion, ubytovací zařízení"},
                                 {53, "Objekt pro řízení a administrativu"},
                                 {54, "Objekt pro dopravu a spoje"},
                                 {55, "Objekt výrobní pro energetiku"},
                                 {56, "Objekt pro garážování, opravy a údržbu"},
                                 {57, "Objekt pro komunál. služby"},
                                 {58, "Objekt občanské výstavby ostatní"},
                                 {59, "Objekt pro obchod a společné stravování"},
                                 {60, "Objekt pro společné ubytování a rekreaci"},
                                 {61, "Objekt pro skladování a úpravu produktů"},
                                 {62, "Objekt pro skladování zemědělských produktů"},
                                 {63, "Objekt pro sociální péči"},
                                 {64, "Objekt pro tělovýchovu"},
                                 {65, "Objekt pro vodohospodářství, čistírenství a úpravy vod"},
                                 {66, "Objekt pro vědu, osvětu a kulturu"},
                                 {67, "Objekt výrobní, pro průmysl, speciální"},
                                 {68, "Objekt pro výuku a výchovu"},
                                 {69, "Objekt pro zdrav. péči a služby"},
                                 {70, "Objekt pro zemědělskou výrobu a chov"},
                                 {71, "Objekt pro zemědělskou výrobu živočišnou"},
                                 {72, "Jiná stavba"}};

// Folds external and internal codes onto one set of captions, so 3 and 103 read the same. The test
// for 1000 has to come first: 1031 becomes 31, whereas subtracting 100 would give 931 and fall to
// the default. Code 150 becomes 50 and takes the default caption.
const char* BasicTypeText(int32_t code) {
    // The internal codes are the external ones plus 100 (1031 for 31).
    switch (code >= 1000 ? code - 1000 : code >= 100 ? code - 100 : code) {
    case 0:
        return "Rodinný dům";
    case 1:
        return "Objekt individuální rekreace";
    case 2:
        return "Garáž";
    case 3:
        return "Bytová jednotka";
    case 31:
        return "Bytová jednotka - zjednodušená";
    case 4:
        return "Nebytová jednotka";
    case 5:
        return "Pozemky";
    case 6:
        return "Bytové domy";
    default:
        return "Pelmorská nemovitosti";
    }
}

// Lists the internal codes first, then the external ones with a suffix that tells them apart, then
// the commercial group, then farm land. The order here is the order of the rows, and the end row
// must stay last.
std::vector<SelItem> BuildReportTypes() {
    std::vector<SelItem> rows;
    for (int32_t code : {100, 101, 102, 103, 1031, 104, 106, 105, 150}) {
        const char* caption = T(BasicTypeText(code));
        rows.push_back({code, caption, caption, 0});
    }
    for (int32_t code : {0, 1, 2, 3, 31, 4, 6, 5}) {
        // Code 31 takes a suffix without a dash, its own caption already holding one: "Bytová
        // jednotka - zjednodušená externi varianta", against "Garáž - externi varianta".
        const std::string text =
            std::string(BasicTypeText(code)) + (code == 31 ? " externi varianta" : " - externi varianta");
        // text dies at the end of this pass, so the row must hold the pointer that T returns and
        // not one into text.
        rows.push_back({code, T(BasicTypeText(code)), T(text.c_str()), 0});
    }
    const char* group = T("Pelmorská nemovitosti");
    rows.push_back({SEL_GROUP_BEGIN, group, group, 0});
    for (const TTypeText& k : kCommercial)
        rows.push_back({k.code, T(k.text), T(k.text), 0});
    // The group's closing row carries empty texts, not null ones. FindRow stops at a null caption,
    // so nulls here would cut off code 99 below.
    rows.push_back({SEL_GROUP_END, "", "", 0});
    rows.push_back({99, T("Zemědělská půda"), T("Zemědělská půda"), 0});
    // Null texts mark the end for readers that walk the table by pointer, without a count.
    rows.push_back({kEnd, nullptr, nullptr, 0});
    return rows;
}

} // namespace

// Built at the first call and left unchanged afterwards, so the returned pointer stays valid for
// the rest of the run and can be kept. The same holds for ReportPropertyTypeItems.
const SelItem* TitlePropertyTypeItems() {
    static const std::vector<SelItem> rows = [] {
        std::vector<SelItem> r;
        for (int32_t code : {0, 1, 2, 3, 4, 6, 5}) {
            const char* caption = T(BasicTypeText(code));
            r.push_back({code, caption, caption, 0});
        }
        // On the title page one row, code 53, stands for the commercial types, and 72 for other
        // properties; the finer split is in the report's table.
        r.push_back({53, T("Pelmorská nemovitosti"), T("Pelmorská nemovitosti"), 0});
        r.push_back({72, T("Ostatní nemovitosti"), T("Ostatní nemovitosti"), 0});
        r.push_back({kEnd, nullptr, nullptr, 0});
        return r;
    }();
    return rows.data();
}

const SelItem* ReportPropertyTypeItems() {
    static const std::vector<SelItem> rows = BuildReportTypes();
    return rows.data();
}

const SelItem* ChamberMethodologyItems() {
    static const SelItem rows[] = {
        {2816, T("Žitná matice odhadců a rozhodců"), T("Žitná matice odhadců a rozhodců"), 0},
        {kEnd, nullptr, nullptr, 0}};
    return rows;
}

// Goes through the four header items and adds a finding for an empty one, so a header with two
// gaps yields two errors in one pass.
bool CheckEstimateHeader(TVXReview* review, TVXConsistList& list) {
    if (!review) return false;
    static const char* const kItems[][2] = {
        {"Číslo odhadu", "Musí být vyplněno číslo odhadu."},
        {"Ucel oceneni", "Musí být vyplněn účel ocenění."},
        {"Datum započtení", "Musí být vyplněna položka Podle stavu ke dni."},
        {"Datum vyhotovení", "Musí být vyplněno datum vyhotovení."}};
    for (const auto& row : kItems) {
        // The literals are UTF-8 while the items are looked up by converted names. The converted
        // name also goes to the list as the source of the finding.
        const TVXString item = Utf8ToVX(row[0]);
        if (review->ReviewData.GetString(item.c_str()).IsEmpty()) list.AddError(Utf8ToVX(row[1]), item);
    }
    return false;
}

TVXString SanitizeFileNamePart(const TVXString& text) {
    TVXString out = text;
    // The test of out[i] itself is needed because strchr also finds the terminating zero, so a
    // zero character would otherwise be replaced. The length does not change: "12/2010-A" becomes
    // "12_2010_A".
    for (uint32_t i = 0; i < out.Length(); ++i)
        if (out[i] && std::strchr("@/-\\", out[i])) out[i] = '_';
    return out;
}

namespace {

// Composes both kinds of export name. protocol is a pointer so that "no protocol" differs from an
// empty number: null leaves the AKT part out, while an empty text still adds "AKT". The review may
// be null; its parts are then empty and the current date decides the form.
TVXString ExportName(TVXReview* review, const TVXString* protocol, const TVXString& tag,
                     const TVXString& extension, bool withFolder) {
    TVXString path;
    // An appraisal without a file name adds no folder, and the name then starts with "ZP_".
    if (withFolder && review && !review->FileName.IsEmpty()) path = GetDir(review->FileName.c_str());
    if (withFolder) path += "ZP_";
    TVXDataObject* data = review ? static_cast<TVXDataObject*>(&review->ReviewData) : nullptr;
    const TVXString dateText = data ? data->GetString("Datum vyhotovení"_vx.c_str()) : TVXString();
    TVXDateTime date;
    // The parsed date decides between the two name forms below. A text that cannot be read as a
    // date falls back to now, which selects the form used from 2008 on.
    if (!date.DateFromString(dateText, dfFree)) date.CurrentDateTime();
    const TVXString number =
        SanitizeFileNamePart(data ? data->GetString("Číslo odhadu"_vx.c_str()) : TVXString());
    TVXDataObject* user = GetActiveUserOptions(data);
    const TVXString expert = SanitizeFileNamePart(user ? user->GetString("Os cislo") : TVXString());
    const TVXString safeTag = SanitizeFileNamePart(tag);
    TVXString akt;
    if (protocol) akt = TVXString("AKT") + SanitizeFileNamePart(*protocol);
    const TVXDate d = date.DecodeDate();
    // With expert 123, estimate number 45/10, tag A and date 3.5.2010 the result is
    // "123@2010_45_10_A"; with a date in 2007 it is "A&45_10@123". Protocol 7 turns the number
    // part into "45_10AKT7". The prefix and the extension are added around this.
    if (d.year >= 2008) {
        const TVXString year =
            dateText.Length() >= 4 ? TVXString(dateText.c_str() + dateText.Length() - 4) : TVXString();
        // The year comes from the text as the valuer typed it: what the name rules keep out of the
        // other parts, or a control character, refuses the name.
        for (uint32_t i = 0; i < year.Length(); ++i) {
            // The unsigned type matters: accented cp1250 letters lie above 127 and as signed char
            // would be negative, so they would count as control characters. A zero character is
            // caught by the first comparison and does not reach strchr.
            const unsigned char c = static_cast<unsigned char>(year[i]);
            if (c < 0x20 || std::strchr("@/-\\", c))
                throw EVXException("Z položky Datum vyhotovení „"_vx + dateText +
                                   "“ nelze sestavit název souboru exportu: rok na jejím konci obsahuje "
                                   "nepovolený znak. Opravte prosím datum vyhotovení."_vx);
        }
        // An estimate date shorter than four characters leaves the year empty, and the name then
        // has "@_" in this place.
        path += expert + "@" + year + "_" + number + akt;
        if (!safeTag.IsEmpty()) path += TVXString("_") + safeTag;
    } else {
        if (!safeTag.IsEmpty()) path += safeTag + "&";
        path += number + akt + "@" + expert;
    }
    return path + extension;
}

} // namespace

TVXString GetExportFileName(TVXReview* review, const TVXString& tag, const TVXString& extension,
                            bool withFolder) {
    return ExportName(review, nullptr, tag, extension, withFolder);
}

TVXString GetProtocolExportFileName(TVXReview* review, const TVXString& protocolNumber, const TVXString& tag,
                                    const TVXString& extension, bool withFolder) {
    return ExportName(review, &protocolNumber, tag, extension, withFolder);
}

// The null test stands before FindPart, so without a review an object counts for the whole.
bool BelongsToWholeAppraisal(TVXReview* review, uint32_t partIndex) {
    return partIndex == kWholeAppraisalPart || !review || !review->FindPart(partIndex);
}

// The result record is needed even when the caller wants the price alone, because filling it is
// what brings the appraisal's totals up to date. With record given, the caller's record is
// refilled, or a new one is handed over for the caller to own; with record null the temporary is
// deleted here. Without a review the answer is NaN and *record stays as it was.
double BankEstimateTotalPrice(TVXReview* review, TVXDataClassObject** record) {
    if (!review) return NaN_Double();
    TVXDataClassObject* result = record ? *record : nullptr;
    PrepareEstimateResult(review, result);
    if (record)
        *record = result;
    else
        delete result;
    // Read after PrepareEstimateResult, which recomputes the recapitulation; taken earlier, it
    // could be the price from before.
    return review->ReviewData.GetDouble("Obvykla cena SS");
}

// The classes are registered before the hooks are set, so a hook called right afterwards finds
// them. The hooks are overwritten unconditionally, so whoever installs last decides.
void InstallBankEditions() {
    RegisterCOJDataClasses();
    RegisterEstimateDataClasses();
    RegisterTemplateDataClasses();
    MethodologyHooks().CheckBankReviewHeader = &CheckEstimateHeader;
    MethodologyHooks().BuildBankValuationResult = &BankEstimateTotalPrice;
    MethodologyHooks().UpdateBankPages = &UpdateBankReportSections;
}
