// The template records of every methodology's report: the output template's name, the title page,
// the running recapitulation by price kind, a farm-land recapitulation row and the location of
// the property.

#include "TemplateRecords.h"

#include "BankTables.h"
#include "CalcInfo.h"
#include "Catalogue.h"
#include "ILexikon.h"
#include "Method.h"
#include "Object.h"
#include "Options.h"
#include "RecordTables.h"
#include "ReportPlugins.h"
#include "Review.h"
#include "ReviewVyhlaska.h"
#include "Rounding.h"
#include "SharedRecords.h"
#include "VXConsistList.h"
#include "VXDataClassObject.h"
#include "VXList.h"

#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>

namespace {

// Members are destroyed in reverse order of declaration, so the classes must stay declared ahead
// of the records made from them. Only three of the five classes have a program-wide record;
// farm-land rows and locations get a new record for each call.
struct TTemplateClasses {
    std::unique_ptr<TVXOwnedDataClass> templateName, titlePage, recapitulation, farmLand, location;
    // The program-wide records, freed before their classes.
    std::unique_ptr<TVXDataClassObject> templateRecord, titleRecord, recapitulationRecord;
};

// A function-local static is built on first use, so registration does not depend on the
// initialisation order of other source files.
TTemplateClasses& Classes() {
    static TTemplateClasses classes;
    return classes;
}

// Makes the record on first demand and then returns the same one each time. Before registration
// there is no class and the answer is null, which is why callers test for it.
TVXDataObject* Global(std::unique_ptr<TVXDataClassObject>& record,
                      const std::unique_ptr<TVXOwnedDataClass>& cls) {
    if (!record && cls) record = std::make_unique<TVXDataClassObject>(cls->Get());
    return record.get();
}

// Compares the key's text, not its pointer; a missing section or key simply matches nothing.
bool GridIs(const TVXMSection* section, const char* gridKey) {
    return section && section->GridKey && std::strcmp(section->GridKey, gridKey) == 0;
}

bool NameIs(const TVXMethod* method, const char* name) {
    return method && method->Variant && method->Variant->Name &&
           std::strcmp(method->Variant->Name, name) == 0;
}

// Passes the bytes on as they stand, with null read as empty. Literals of this source go through
// Utf8ToVX instead, so the two must not be swapped for accented text.
TVXString Text(const char* cp1250) {
    return TVXString(cp1250 ? cp1250 : "");
}

// The recapitulation kinds: the heading and the figure of the computation each adds up.
struct TRecapitulationKind {
    const char* heading;
    // A pointer to member, so that RekapitulaceAddItemFce can pick the figure by kind without a
    // switch.
    double CalcInfo::*price;
};
// The position in this table is the number kept in "Typ" and passed to SetKind, so a new kind
// belongs at the end together with its own setter. For example, kind 4 adds up FinalPrice and kind
// 5 FinalPriceNoKp.
const TRecapitulationKind kKinds[] = {
    {"Rekapitulace cen bez úprav", &CalcInfo::PriceBeforeWear},
    {"Rekapitulace nákladových cen bez úprav", &CalcInfo::PriceNoKp},
    {"Rekapitulace cen bez odpočtu opotřebení", &CalcInfo::PriceNoWear},
    {"Rekapitulace nákladových cen bez odpočtu opotřebení", &CalcInfo::PriceNoWearNoKp},
    {"Rekapitulace výsledných cen", &CalcInfo::FinalPrice},
    {"Rekapitulace nákladových cen (bez koeficientu Kp)", &CalcInfo::FinalPriceNoKp},
};

// Starts a recapitulation: stores the kind that later items are priced by and clears item, section
// and overall sums. The kind indexes kKinds without a check here, so callers must pass 0 to 5.
// With resetWear false the four amounts before and after wear carry on from the previous kind.
void SetKind(uint8_t kind, bool resetWear) {
    TVXDataObject* r = RecapitulationRecord();
    if (!r) return;
    r->SetString("Nadpis", Utf8ToVX(kKinds[kind].heading));
    r->SetString("Popisek", "Cena celkem");
    r->SetByte("Typ", kind);
    for (const char* item : {"CenaItem", "CenaSection", "CenaCelkem"})
        r->SetDouble(item, 0.0);
    if (resetWear)
        for (const char* item : {"CenaBO", "CenaVO", "CenaCBO", "CenaCVO"})
            r->SetDouble(item, 0.0);
}

// The price code of building land, where the municipality's own code overrides the lexicon's.
int PriceCode(int code, uint32_t municipality) {
    // The first match wins and any other municipality keeps the lexicon's code. The codes given
    // here are all from the 102 to 107 group, which BaseLandPrice answers with a letter but no
    // price: municipality 580031 gets 107 and so letter j, whatever the lexicon says.
    static const struct {
        uint32_t municipality;
        int code;
    } overrides[] = {{599051, 102}, {507016, 102}, {585599, 103}, {575500, 103}, {567451, 104}, {567639, 104},
                     {567256, 104}, {599069, 104}, {580031, 107}, {563099, 107}, {561860, 107}};
    for (const auto& o : overrides)
        if (o.municipality == municipality) return o.code;
    return code;
}

// When byPopulation is false, Location writes a price of zero and the template has only the letter
// to show.
struct TBaseLandPrice {
    char letter;
    bool byPopulation;
    double coefficient;
};

// Maps a price code to its letter and to the way the price is found. Codes 1 to 7 and 102 to 107
// give a letter alone; 11 to 71 also take the population formula and a coefficient. So 21 and 102
// both answer d, but only 21 comes with a price and the coefficient 3.5.
TBaseLandPrice BaseLandPrice(int k) {
    switch (k) {
    case 1:
        return {'a', false, 0};
    case 2:
        return {'c', false, 0};
    case 3:
        return {'e', false, 0};
    case 4:
    case 5:
    case 6:
        return {'g', false, 0};
    case 7:
        return {'i', false, 0};
    case 11:
        return {'b', true, 4.0};
    case 21:
        return {'d', true, 3.5};
    case 31:
        return {'f', true, 3.0};
    case 41:
    case 51:
    case 61:
        return {'h', true, 2.5};
    case 71:
        return {'j', true, 2.0};
    case 102:
        return {'d', false, 0};
    case 103:
        return {'f', false, 0};
    case 104:
        return {'h', false, 0};
    case 107:
        return {'j', false, 0};
    // Also takes code 0, the value Location starts from, and negative codes. The price by
    // population is still given, but with coefficient 0.
    default:
        return {'k', true, 0};
    }
}

// Fills the place names and the base price of building land from the lexicon. Every variable
// starts as null or zero, so a getter that leaves its argument alone yields an empty name or a
// zero code.
void Location(ILexikon* lexicon, TVXDataObject* out) {
    const char *region = nullptr, *district = nullptr, *municipality = nullptr, *area = nullptr;
    lexicon->get_NazevKraje(&region);
    lexicon->get_NazevOkresu(&district);
    lexicon->get_NazevObce(&municipality);
    lexicon->get_NazevKU(&area);
    out->SetString("Region txt", Text(region));
    out->SetString("Okres txt", Text(district));
    out->SetString("Obec txt", Text(municipality));
    out->SetString("KU txt", Text(area));
    char code = 0;
    lexicon->get_KodCenySP(&code);
    uint32_t municipalityCode = 0, population = 0;
    lexicon->get_KodObce(&municipalityCode);
    lexicon->get_PocetObyvatel(&population);
    // Whether plain char is signed depends on the platform; the cast makes the code read the same
    // everywhere. The override codes up to 107 are ints and do not pass through it.
    const int k = PriceCode(static_cast<int8_t>(code), municipalityCode);
    // Populations under 1000 count as 1000, which makes 35.0 the lowest price. For 5000 people the
    // next line gives 4000 * 0.007414 + 35 = 64.656; nothing is rounded here.
    const double people = population < 1000 ? 1000.0 : static_cast<double>(population);
    const double v = (people - 1000.0) * 0.007414 + 35.0;
    const TBaseLandPrice price = BaseLandPrice(k);
    TVXString text = Utf8ToVX("Základní cena podle §28 odst. 1 písm. ");
    text += price.letter;
    text += ')';
    out->SetString("ZC text", text);
    out->SetDouble("ZC cena", price.byPopulation ? v : 0.0);
    out->SetDouble("ZC koef", price.coefficient);
}

} // namespace

// Must run before any record function of this unit can answer. The item names and types set here
// are the ones the functions below write by name, so renaming an item means changing both places.
void RegisterTemplateDataClasses() {
    TTemplateClasses& c = Classes();
    // The first class created serves as the mark that registration is done, which makes a repeated
    // call harmless; it is also the last one released, so registering again after a release works.
    if (c.templateName) return;
    RegisterSharedRecordClasses();
    TVXRowTable name;
    name.Add("template", dtString, DataItemSub(), 0, "Jméno výstupní šablony");
    c.templateName = std::make_unique<TVXOwnedDataClass>("DC_TEMPLATE_NAME", std::move(name));
    TVXRowTable title;
    title.Run(
        dtString,
        {"Znalec Jméno", "Znalec Adresa", "Objednatel Jméno", "Objednatel Adresa", "Zákon", "Město a Datum"},
        0);
    c.titlePage = std::make_unique<TVXOwnedDataClass>("DC_TITULNI_STRANA", std::move(title));
    TVXRowTable recap;
    // The record carries three things between calls: the flags that tell the template which
    // recapitulations to print, the current kind in "Typ", and the running sums.
    recap
        .Run(dtBool,
             {"IsRekapitulaceCM", "IsRekapitulaceCMN", "IsRekapitulaceCO", "IsRekapitulaceCON",
              "IsRekapitulaceCN", "IsRekapitulaceCC"},
             0)
        .Add("Nadpis", dtString, DataItemSub(), 0, "Nadpis rekapitulace nastavený podle druhu rekapitulace")
        .Add("Popisek", dtString, DataItemSub(), 0)
        .Add("Typ", dtByte, DataItemSub(), 0)
        .Add("CenaItem", dtDouble, DataItemSub(), 0, "Cena jednotlivé položky")
        .Add("CenaSection", dtDouble, DataItemSub(), 0, "Cena skupiny objektů")
        .Add("CenaCelkem", dtDouble, DataItemSub(), 0, "Výsledná cena pro tuto rekapitulaci")
        .Add("CenaBO", dtDouble, DataItemSub(), 0, "Cena položky bez odpočtu opotřebení")
        .Add("CenaVO", dtDouble, DataItemSub(), 0, "Cena položky včetně odpočtu opotřebení")
        .Add("CenaCBO", dtDouble, DataItemSub(), 0, "Celková cena bez odpočtu opotřebení")
        .Add("CenaCVO", dtDouble, DataItemSub(), 0, "Celková cena včetně opotřebení");
    c.recapitulation = std::make_unique<TVXOwnedDataClass>("DC_REKAPITULACE_V", std::move(recap));
    TVXRowTable land;
    land.Run(dtDouble, {"PH Index", "PH BPEJ", "VH HRRE", "OC"}, 0);
    c.farmLand = std::make_unique<TVXOwnedDataClass>("DC_REKAPITULACE_PUDA", std::move(land));
    TVXRowTable location;
    location.Run(dtString, {"Nem ulice", "Nem mesto", "Region txt", "Okres txt", "Obec txt", "KU txt"}, 0)
        .Add("UCena SPoz", dtDouble, DataItemSub(), 0)
        .Add("ZC text", dtString, DataItemSub(), 0)
        .Run(dtDouble, {"ZC cena", "ZC koef"}, 0);
    c.location = std::make_unique<TVXOwnedDataClass>("DC_NEMOVITOST_INF", std::move(location));
    RegisterBankTableClasses();
}

// Goes backwards through the registration and drops each program-wide record ahead of its class.
// Farm-land and location records are kept by the report run and are not freed here, so the run has
// to release them first.
void UnregisterTemplateDataClasses() {
    TTemplateClasses& c = Classes();
    UnregisterBankTableClasses();
    c.location.reset();
    c.farmLand.reset();
    c.recapitulationRecord.reset();
    c.recapitulation.reset();
    c.titleRecord.reset();
    c.titlePage.reset();
    c.templateRecord.reset();
    c.templateName.reset();
}

TVXDataClass* DC_TEMPLATE_NAME() {
    return VXClassOf(Classes().templateName);
}
TVXDataClass* DC_TITULNI_STRANA() {
    return VXClassOf(Classes().titlePage);
}
TVXDataClass* DC_REKAPITULACE_V() {
    return VXClassOf(Classes().recapitulation);
}
// Null before registration is expected by the callers, which test this class before making a
// record from it.
TVXDataClass* DC_REKAPITULACE_PUDA() {
    return VXClassOf(Classes().farmLand);
}
TVXDataClass* DC_NEMOVITOST_INF() {
    return VXClassOf(Classes().location);
}

// Each call hands out the same record, so a template has to use the name before the next
// initialisation overwrites it.
TVXDataObject* TemplateNameRecord() {
    return Global(Classes().templateRecord, Classes().templateName);
}
TVXDataObject* TitlePageRecord() {
    return Global(Classes().titleRecord, Classes().titlePage);
}
TVXDataObject* RecapitulationRecord() {
    return Global(Classes().recapitulationRecord, Classes().recapitulation);
}

// Takes the output template's name from the variant of the method on the stack. Without a method
// or variant it answers null and leaves the record untouched.
TVXDataObject* InitTemplateFce(TDataStack* stack) {
    TVXMethod* method = StackMethod(stack);
    TVXDataObject* r = TemplateNameRecord();
    if (!method || !method->Variant || !r) return nullptr;
    r->SetString("template", Text(method->Variant->TemplateName));
    return r;
}

// Chooses by the section's grid rather than by the method alone: under SG_OBJEKTY kind 2 gets the
// KOS template and any other kind KOM, SG_OSTATNI gets KOS for every kind, and other grids fall
// back on the variant's own name. Unlike InitTemplateFce it needs a section on the stack too.
TVXDataObject* InitTemplateBUZFce(TDataStack* stack) {
    TVXMethod* method = StackMethod(stack);
    TVXMSection* section = StackSection(stack);
    TVXDataObject* r = TemplateNameRecord();
    if (!method || !method->Variant || !section || !r) return nullptr;
    if (GridIs(section, "SG_OBJEKTY"))
        r->SetString("template", Utf8ToVX(method->Variant->Kind == 2 ? "BUZ Věcná hodnota KOS"
                                                                     : "BUZ Věcná hodnota KOM"));
    else if (GridIs(section, "SG_OSTATNI"))
        r->SetString("template", Utf8ToVX("BUZ Věcná hodnota KOS"));
    else
        r->SetString("template", Text(method->Variant->TemplateName));
    return r;
}

// Joins two sources: the expert comes from the user options, the client, legal sentence and town
// line from the review. Without a review on the stack only the expert's two lines are written.
TVXDataObject* TitulniStranaFce(TDataStack* stack) {
    TVXDataObject* r = TitlePageRecord();
    if (!r) return nullptr;
    TVXDataObject* user = GetOptions(OPT_USER);
    TVXDataObject* expert = user ? user->GetDataObject("Znalec") : nullptr;
    if (TVXReview* review = StackReview(stack)) {
        TVXDataObject& data = review->ReviewData;
        TVXDataObject* client = data.GetDataObject("Objednatel");
        r->SetString("Objednatel Jméno"_vx.c_str(), FormatAddresseeName(client));
        r->SetString("Objednatel Adresa"_vx.c_str(), FormatAddress(client));
        // Without a legal basis (no decree, or one newer than the texts) the sentence is left out.
        const VyhlaskaCode code = GetReviewVyhlaska(review);
        TVXString law;
        // The same test keeps the index inside DecreeLawTexts. When it fails, law stays empty and
        // is still written, which clears the sentence of an earlier report from the shared record.
        if (code < kDecreeLawTextCount) {
            law = Utf8ToVX(DecreeLawTexts[code]);
            law += ", podle stavu ke dni ";
            law += data.GetString("Datum započtení"_vx.c_str());
            law += " posudek vypracoval";
            // The Czech verb agrees with the expert's gender: "vypracoval" becomes "vypracovala"
            // when the stored value is not zero.
            if (user && user->GetByte("Pohlaví"_vx.c_str()) != 0) law += "a";
            law += ":";
        }
        r->SetString("Zákon"_vx.c_str(), law);
        TVXString town = user ? user->GetString("Město v 6 pádě"_vx.c_str()) : TVXString();
        town += ", ";
        town += data.GetString("Datum vyhotovení"_vx.c_str());
        r->SetString("Město a Datum"_vx.c_str(), town);
    }
    r->SetString("Znalec Jméno"_vx.c_str(), FormatAddresseeName(expert));
    r->SetString("Znalec Adresa"_vx.c_str(), FormatAddress(expert));
    return r;
}

// Switches on only the CN and CC recapitulations and returns the record for the template to read.
// The kind and the item, section and overall sums are left to the setters that follow.
TVXDataObject* RekapitulaceInitFce(TDataStack*) {
    TVXDataObject* r = RecapitulationRecord();
    if (!r) return nullptr;
    for (const char* flag :
         {"IsRekapitulaceCM", "IsRekapitulaceCMN", "IsRekapitulaceCO", "IsRekapitulaceCON"})
        r->SetBool(flag, false);
    r->SetBool("IsRekapitulaceCN", true);
    r->SetBool("IsRekapitulaceCC", true);
    for (const char* item : {"CenaBO", "CenaVO", "CenaCBO", "CenaCVO"})
        r->SetDouble(item, 0.0);
    return r;
}

// Like the other setters it answers null, because its effect is on the shared record. One of them
// has to run before the first item is added, since it fixes the price and zeroes the sums.
TVXDataObject* RekapitulaceSetCMFce(TDataStack*) {
    SetKind(0, true);
    return nullptr;
}
TVXDataObject* RekapitulaceSetCMNFce(TDataStack*) {
    // The only setter that leaves the amounts before and after wear standing; the other five clear
    // them.
    SetKind(1, false);
    return nullptr;
}
TVXDataObject* RekapitulaceSetCOFce(TDataStack*) {
    SetKind(2, true);
    return nullptr;
}
TVXDataObject* RekapitulaceSetCONFce(TDataStack*) {
    SetKind(3, true);
    return nullptr;
}
TVXDataObject* RekapitulaceSetCCFce(TDataStack*) {
    // CC is kind 4 and CN kind 5, the reverse of the order in which their flags are declared.
    SetKind(4, true);
    return nullptr;
}
TVXDataObject* RekapitulaceSetCNFce(TDataStack*) {
    SetKind(5, true);
    return nullptr;
}

// Clears the subtotal between sections while the overall sum runs on. After items of 100 and 200,
// a reset and an item of 50, the section stands at 50 and the total at 350.
TVXDataObject* RekapitulaceResetSectionFce(TDataStack*) {
    if (TVXDataObject* r = RecapitulationRecord()) r->SetDouble("CenaSection", 0.0);
    return nullptr;
}

// Calculates the method on the stack and adds it to the shared sums, so calling it twice for one
// method counts it twice. It answers null; the template reads the amounts from the record.
TVXDataObject* RekapitulaceAddItemFce(TDataStack* stack) {
    TVXMethod* method = StackMethod(stack);
    TVXDataObject* r = RecapitulationRecord();
    if (!method || !r) return nullptr;
    CalcInfo info;
    (void)method->Calculate(&info);
    // An object whose check finds an error is worth nothing, as its list line and the total say.
    TVXConsistList findings;
    // The check is made on the whole object, so one error in it sets this method's amounts to
    // zero. A method without an object is not refused.
    if (method->Object) method->Object->IsConsistent(findings);
    const bool refused = findings.IsError();
    const uint8_t kind = r->GetByte("Typ");
    // A kind outside the table adds zero instead of reading past its end.
    const double p = refused ? 0.0 : kind < std::size(kKinds) ? info.*kKinds[kind].price : 0.0;
    // This pair does not depend on the kind: it is always the price without wear deducted and the
    // final price, so both can be shown beside whichever price is being added up.
    const double beforeWear = refused ? 0.0 : info.PriceNoWear;
    const double afterWear = refused ? 0.0 : info.FinalPrice;
    r->SetDouble("CenaItem", p);
    r->SetDouble("CenaSection", r->GetDouble("CenaSection") + p);
    r->SetDouble("CenaCelkem", r->GetDouble("CenaCelkem") + p);
    r->SetDouble("CenaBO", beforeWear);
    r->SetDouble("CenaVO", afterWear);
    r->SetDouble("CenaCBO", r->GetDouble("CenaCBO") + beforeWear);
    r->SetDouble("CenaCVO", r->GetDouble("CenaCVO") + afterWear);
    return nullptr;
}

// Makes one row of the farm-land table from the prices of the object's methods. Each call needs a
// record of its own, handed to the report run at once so that every later return leaves it owned.
TVXDataObject* RekapitulacePudaItemFce(TDataStack* stack) {
    TVXObject* object = StackObject(stack);
    if (!object || !DC_REKAPITULACE_PUDA()) return nullptr;
    auto* r = new TVXDataClassObject(DC_REKAPITULACE_PUDA());
    KeepForReportRun(r);
    // An object that is not in use still gets its row, but none of the four figures is written to
    // it.
    if (!object->Data.GetBool("Is used")) return r;
    (void)object->GetPrice();
    double index = 0, bpej = 0, income = 0;
    const TVXMSection* section = object->Section;
    const bool arable = GridIs(section, "SG_ORNA_PUDA");
    if (arable || GridIs(section, "SG_TRAVNI_POROST")) {
        // Arable land and grassland share the names of the two comparison methods and differ only
        // in the name of the income method.
        const char* incomeName = arable ? "ZS hrre" : "ZS trava hrre";
        for (uint32_t i = 0; i < object->MethodCount(); ++i) {
            TVXMethod* method = object->GetMethod(i);
            const double c = method ? method->Result.GetDouble("Cena") : NaN_Double();
            // NaN marks a method without a price. Skipping it keeps the column at zero; letting it
            // through would turn the combined price into NaN as well.
            if (std::isnan(c)) continue;
            if (NameIs(method, "ZS bpejporov")) bpej = RoundToCents(c);
            if (NameIs(method, "ZS jtcporov")) index = RoundToCents(c);
            if (NameIs(method, incomeName)) income = RoundToCents(c);
        }
    } else if (GridIs(section, "SG_VINICE") || GridIs(section, "SG_CHMELNICE") ||
               GridIs(section, "SG_SADY") || GridIs(section, "SG_LESY")) {
        // For these four grids the single method counts as income whatever its name. With none or
        // several there is no telling which to take, and the income stays zero.
        TVXMethod* only = object->MethodCount() == 1 ? object->GetMethod(0) : nullptr;
        const double c = only ? only->Result.GetDouble("Cena") : NaN_Double();
        if (!std::isnan(c)) income = RoundToCents(c);
    }
    // Income weighs two to one against the comparison prices when both sides exist: income 30 and
    // index 24 give (60 + 24) / 3 = 28. Otherwise the sum is simply the side that is there. Index
    // and BPEJ prices are added together, not averaged, if an object has both.
    const double oc = income > 0 && index + bpej > 0 ? RoundToCents((2 * income + index + bpej) / 3)
                                                     : income + index + bpej;
    r->SetDouble("PH Index", index);
    r->SetDouble("PH BPEJ", bpej);
    r->SetDouble("VH HRRE", income);
    r->SetDouble("OC", oc);
    return r;
}

TVXDataObject* NemovitostInformaceFce(TDataStack*) {
    return nullptr;
}

// Builds a new record per call from the review: the address lines first, then the lexicon's place
// names and base price. Without a review or a registered class it answers null.
TVXDataObject* NemovitostPartInformaceFce(TDataStack* stack) {
    TVXReview* review = StackReview(stack);
    if (!review || !DC_NEMOVITOST_INF()) return nullptr;
    auto* r = new TVXDataClassObject(DC_NEMOVITOST_INF());
    KeepForReportRun(r);
    TVXDataObject& data = review->ReviewData;
    TVXDataObject* address = data.GetDataObject("Nemovitost");
    r->SetString("Nem ulice", FormatAddressBlock(address));
    r->SetString("Nem mesto", FormatTownLine(address));
    // Defaults for a review without a lexicon; Location replaces all three when there is one.
    r->SetString("ZC text", Utf8ToVX("Základní cena"));
    r->SetDouble("ZC cena", 0.0);
    r->SetDouble("ZC koef", 0.0);
    if (ILexikon* lexicon = review->GetLexicon()) Location(lexicon, r);
    // The item is set only when the review is marked "Is satelit", to 65 percent of the entered
    // price: 1000 becomes 650.
    if (data.GetBool("Is satelit")) r->SetDouble("UCena SPoz", RoundTo2(data.GetDouble("Cena SPoz") * 0.65));
    return r;
}
