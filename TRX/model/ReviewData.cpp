/*
 * Describes the records of an appraisal as row tables, turns the tables into record classes and
 * gives a new appraisal's record its starting values. All classes live in one function-local
 * static, which the first call of a DC_ accessor or of RegisterCatalogueDataClasses builds, after
 * the classes that their rows nest. A row table names the items and their types; the init
 * operation attached to a class then fills new records by those same names, so the two must be
 * changed together. The remaining functions work on finished records: they find a method's input,
 * bring the owners into address form and copy the client into the first owner.
 */
#include "ReviewData.h"

#include "AttachmentRecords.h"
#include "IncomeRecords.h"
#include "Method.h"
#include "Object.h"
#include "OwnershipRecords.h"
#include "ProtocolRecords.h"
#include "RecordTables.h"
#include "Review.h"
#include "SharedRecords.h"
#include "UnitsOverviewRecords.h"
#include "VXDataClassObject.h"
#include "VXList.h"
#include "VXStream.h"
#include "VXString.h"

#include <array>
#include <memory>
#include <string_view>
#include <utility>

namespace {

// The flags of the static records, one per price decree, in the order of the decree codes.
constexpr const char* kDecreeFlags[] = {"Is178", "Is295", "Is279", "Is127", "Is173", "Is338", "Is325",
                                        "Is540", "Is452", "Is640", "Is617", "Is76",  "Is003"};
// Must equal the number of entries in kDecreeFlags, because InitStaticData indexes that array up
// to this bound while StaticRows walks the array itself. A decree added to one place only would
// leave a flag without a value or read past the end.
constexpr uint32_t kDecreeCount = 13;

// The position of a name here is also the index of its class in CatalogueClasses::statics and the
// Position of its init operation. The first thirteen names therefore follow the order of
// kDecreeFlags: "DC_STATIC_DATA_76" and "Is76" both stand at 11. A name put in between would shift
// the flags of all the classes behind it.
constexpr const char* kStaticNames[kStaticDataClassCount] = {
    "DC_STATIC_DATA_178",   "DC_STATIC_DATA_295",      "DC_STATIC_DATA_279",  "DC_STATIC_DATA_127",
    "DC_STATIC_DATA_173",   "DC_STATIC_DATA_338",      "DC_STATIC_DATA_325",  "DC_STATIC_DATA_540",
    "DC_STATIC_DATA_452",   "DC_STATIC_DATA_640",      "DC_STATIC_DATA_617",  "DC_STATIC_DATA_76",
    "DC_STATIC_DATA_003",   "DC_STATIC_DATA_MARVELNA", "DC_STATIC_DATA_ZMOR", "DC_STATIC_DATA_COJ",
    "DC_STATIC_DATA_OBECNA"};

// Each text is the name of an item, not a caption only, so the uneven use of diacritics belongs to
// the key and has to be repeated exactly wherever the item is read.
const char* kRekapitulaceValues[] = {"Věcná hodnota",
                                     "Věcná hodnota stavby",
                                     "Věcná hodnota ostatni",
                                     "Věcná hodnota ostatni stavby",
                                     "Věcná hodnota prislusenstvi",
                                     "Reprodukční hodnota",
                                     "Reprodukční hodnota stavby",
                                     "Reprodukční hodnota ostatni stavby",
                                     "Reprodukční hodnota ostatni",
                                     "Reprodukční hodnota prislusenstvi",
                                     "Hodnota pozemku",
                                     "Výnosová hodnota",
                                     "Porovnávací hodnota",
                                     "Obvyklá cena",
                                     "Investice",
                                     "Náklady na opravu"};

// The table is static so that the returned rows outlive the call. Each call would add the rows
// once more, so this function, like the other row functions here, is called just once, while
// CatalogueClasses is being built.
DataItem* RekapitulaceItemRows() {
    static TVXRowTable t;
    t.Add("Název části", dtString, DataItemSub(), 0, "");
    for (const char* name : kRekapitulaceValues)
        t.Add(name, dtDouble, DataItemSub(), 0, "");
    return t.Rows();
}

// The element class comes in as a parameter because DC_REKAPITULACE_ITEM() would enter Classes()
// again while its static is still being initialised, which C++ leaves undefined. Both lists, "SS"
// and "BS", hold records of this one class.
DataItem* RekapitulaceRows(TVXDataClass* item) {
    static TVXRowTable t;
    t.Add("SS", dtList, item)
        .Add("BS", dtList, item)
        .Run(dtBool, {"Manuální součty SS", "Manuální součty BS"})
        .Add("Kupni cena", dtDouble)
        .Run(dtRichText, {"Vyhodnoceni kupni ceny", "Vyhodnoceni zastavy", "Zduvodneni ceny"})
        .Run(dtDouble,
             {"Obvykla cena SS", "Obvykla cena BS", "Obvykla cena min", "Investice SS", "Investice BS"});
    return t.Rows();
}

// The recapitulation class is passed in for the same reason as in RekapitulaceRows. The other
// nested classes come from their own accessors, which is possible because they belong to other
// statics that do not depend on this one.
DataItem* ReviewDataRows(TVXDataClass* rekapitulace) {
    static TVXRowTable t;
    t.Run(dtDword, {"Id", "User Id", "Object UID", "Status", "Last LV ID", "Last LV Index", "Metodika",
                    "Submetodika", "Kategorie hodnoty"})
        .Add("Type of result", dtByte)
        .Run(dtString,
             {"Číslo odhadu", "Číslo dokladu", "Datum zaměření", "Za přítomnosti", "Datum vyhotovení"})
        .Add("Datum vyhotovení dtto", dtBool)
        .Add("Datum započtení", dtString)
        .Run(dtByte, {"Počet vyhotovení", "Počet příloh"})
        .Run(dtString, {"Cislo objednavky", "Datum objednavky"})
        .Add("Objednatel", dtDataObject, DC_ADRESA())
        .Add("Kontakt", dtDataObject, DC_ADRESA())
        .Add("Nemovitost", dtDataObject, DC_ADRESA())
        .Add("Vlastnici", dtList, DC_LV_VLASTNIK())
        .Run(dtRichText, {"Objednatel_txt", "Titulní strana", "Nález", "O ceně", "Účel posudku",
                          "Znalecký úkol", "Podklady txt", "Vlastnické údaje", "Dokumentace", "Celkový popis",
                          "Závěrečný text", "Seznam příloh"})
        .Add("Koeficient K5", dtDouble)
        .Add("Index K5", dtByte)
        .Add("Název", dtString)
        .Run(dtByte, {"Region", "Okres"})
        .Add("Obec", dtDword)
        .Add("Obec pn", dtString)
        .Add("Statut obce", dtByte)
        .Run(dtString, {"Část obce", "Ulice", "ČO", "LV", "LVAll"})
        .Add("KU", dtDword)
        .Add("KU pn", dtString)
        .Run(dtDword, {"Kód KU", "Kód obce"})
        .Run(dtString, {"Kód okres", "Kód region"})
        .Add("Korekce KP", dtDouble)
        .Add("Počet obyvatel", dtDword)
        .Run(dtString, {"Kraj TXT", "Okres TXT", "Obec TXT"})
        .Run(dtByte, {"Prirazka ZP", "Auto cena STP"})
        .Run(dtBool, {"Is prirazka ZP", "Is auto STP"})
        .Run(dtDouble, {"Cena ZPoz", "Cena SPoz"})
        .Run(dtBool, {"Is satelit", "Is posudek"})
        .Add("Is varianty", dtByte)
        .Add("Is casti", dtBool)
        .Run(dtByte, {"Multi LV", "Druh casti", "Druh vlastnika", "Typ výstupu"})
        .Add("SecondaryUser", dtBool)
        .Add("Typ stavby", dtDword)
        .Add("Typ nemovitosti", dtWord)
        .Run(dtFile, {"Titulní obrázek", "Titulní obrázek 2"})
        .Add("Ucel uveru", dtByte)
        .Run(dtString, {"Ucel oceneni", "Cislo uveru"})
        .Add("Cena odhadu", dtDouble)
        .Add("Required vynos", dtBool)
        .Run(dtString, {"Datum dokonceni", "Datum zmeny", "Datum rekonstrukce"})
        .Add("Technicky stav", dtByte)
        .Run(dtWord, {"Pocet PP", "Pocet NP", "Pocet bytu", "Pocet nebytu"})
        .Run(dtByte, {"Typ pozemku", "Pristup k pozemkum", "Vyuziti pozemku", "Konstrukce", "Vytapeni"})
        .Add("Rekonstrukce", dtDword)
        .Add("Analýza ocenění", dtRichText);
    // Ten elements each; the loop at the end of InitReviewData writes indexes 0 to 9 and has to
    // follow when this length changes.
    for (const char* name :
         {"Rizika břemeno", "Rizika právo", "Rizika místo", "Rizika stav", "Rizika dokumenty"})
        t.Array(name, dtByte, 10);
    // These names cannot be derived from the arrays above by adding a word: the array is "Rizika
    // břemeno", the text beside it "Rizika břemena jiné".
    t.Run(dtString, {"Rizika břemena jiné", "Rizika právo jiné", "Rizika místo jiné", "Rizika stav jiné",
                     "Rizika dokumenty jiné"})
        .Run(dtRichText,
             {"Popis rizik břemena", "Popis rizik právo", "Popis rizik místo", "Popis rizik stav",
              "Popis rizik dokumenty", "Metodiky", "Analýza", "Situace 1", "Situace 2", "Situace 3",
              "Popis staveb 1", "Popis staveb 2", "Popis staveb 3", "Popis staveb 4", "Popis staveb 5"})
        .Run(dtBool, {"Check negativni vlivy", "Check zaplavova oblast", "Check zanik stavby",
                      "Check riziko pristupu", "Check vecna bremena", "Check predkupni pravo",
                      "Check evidence KN", "Check ostatni", "Check socialni riziko"})
        .Run(dtRichText,
             {"Negativni vlivy", "Zaplavova oblast", "Zanik stavby", "Riziko pristupu", "Vecna bremena",
              "Predkupni pravo", "Evidence KN", "Ostatni omezeni", "Socialni riziko"})
        .Add("Pojisteni zaplava", dtByte)
        .Run(dtBool, {"RZ Hluk", "RZ Znecisteni", "RZ Priroda", "RZ Najemnik", "RZ Zastava", "RZ Exekuce"})
        .Run(dtByte, {"Druh konstrukce", "Druh vytapeni", "Druh vyuziti", "Druh polohy"})
        .Add("Druh pripojky", dtDword)
        .Run(dtByte, {"Konstrukce BS", "Druh vytapeni BS", "Druh vyuziti BS", "Druh polohy BS"})
        .Add("Druh pripojky BS", dtDword)
        .Add("Druh dopravy", dtByte)
        .Add("Poloha v obci", dtDword)
        .Run(dtByte, {"Rizika", "Rating rizika"})
        .Run(dtRichText, {"Podminka vhodnosti", "Popis rizik", "Umisteni"})
        .Add("Kupni cena", dtDouble)
        .Run(dtRichText, {"Vyhodnoceni kupni ceny", "Vyhodnoceni zastavy", "Zduvodneni ceny"})
        .Run(dtDouble, {"Rozestavenost",
                        "Cena pozemku",
                        "Plocha pozemku",
                        "Vecna celkem SS",
                        "Vecna stav SS",
                        "Vecna poz SS",
                        "Vecna prisl SS",
                        "Vecna celkem BS",
                        "Vecna stav BS",
                        "Vecna poz BS",
                        "Vecna prisl BS",
                        "Porovnavaci SS",
                        "Porovnavaci BS",
                        "Reprodukcni SS",
                        "Reprodukcni BS",
                        "Reprodukcni stavby SS",
                        "Reprodukcni stavby BS",
                        "Reprodukcni ostatni SS",
                        "Reprodukcni ostatni BS",
                        "Vynosova SS",
                        "Vynosova BS",
                        "Summa OCS",
                        "Summa OCB",
                        "Obvykla cena SS",
                        "Obvykla cena BS",
                        "Obvykla cena min",
                        "Investice SS",
                        "Investice BS"})
        .Add("Protokoly", dtList, DC_COJ_PROTOKOLY_ITEM())
        .Add("Objects", dtBundle, DataItemSub("TVXObject"))
        .Add("ObjectsF", dtBundle, DataItemSub("TVXObject"))
        .Add("Výnosová metoda", dtDataObject, DC_VYNOSOVA_TRH())
        .Add("Přehled jednotek", dtDataObject, DC_PREHLED_JEDNOTEK())
        .Add("Přehled jednotek BS", dtDataObject, DC_PREHLED_JEDNOTEK())
        .Add("Podklady", dtDataObject, DC_PODKLADY())
        .Add("Rekapitulace", dtDataObject, rekapitulace)
        .Add("Analyza", dtDataObject, DC_ANALYZA())
        .Add("Listy vlastnictvi", dtList, DC_LV())
        .Add("Vazby", dtList, DC_LV_VAZBA())
        .Run(dtBool, {"Is old RTXT mode", "ZD updated", "IsValidated"}, 0);
    return t.Rows();
}

// One table serves all seventeen static classes, so every static record has all thirteen flags and
// the classes differ just in name and init operation. Code can therefore ask any static record for
// any decree flag.
DataItem* StaticRows() {
    static TVXRowTable t;
    for (const char* flag : kDecreeFlags)
        t.Add(flag, dtBool, DataItemSub(), 0);
    return t.Rows();
}

// Sets the flag of its own decree; the classes past the thirteen decrees set none.
template <uint32_t Position> void InitStaticData(TVXDataObject* r) {
    // Writes all the flags, not just the one that is true. With Position 11 "Is76" becomes true
    // and the other twelve false; with Position 13 (DC_STATIC_DATA_MARVELNA) no i matches, since
    // the loop ends at 12, and all stay false.
    for (uint32_t i = 0; i < kDecreeCount; ++i)
        r->SetBool(kDecreeFlags[i], i == Position);
}

// An init operation receives the record and nothing else, so it cannot be told its position at run
// time. The sequence 0 to 16 is expanded here into seventeen instantiations of InitStaticData, and
// the array index of each equals its Position.
template <uint32_t... P>
std::array<TVXDataClass::InitProc, sizeof...(P)> StaticInits(std::integer_sequence<uint32_t, P...>) {
    return {&InitStaticData<P>...};
}

// Members are constructed in the order of their declaration: the recapitulation's item class, the
// recapitulation that lists it, then the review class that nests the recapitulation. The static
// classes follow in the constructor body. Reordering the members would change the registration
// order that RegisterCatalogueDataClasses promises.
struct CatalogueClasses {
    CatalogueClasses() {
        DataItem* rows = StaticRows();
        const auto inits = StaticInits(std::make_integer_sequence<uint32_t, kStaticDataClassCount>());
        for (uint32_t i = 0; i < kStaticDataClassCount; ++i)
            statics[i] = std::make_unique<TVXDataClass>(kStaticNames[i], 0, rows, 0, inits[i]);
    }
    // The body of a destructor runs before the members are destroyed, so the static classes go
    // first, from the last to the first, and then reviewData, rekapitulace and rekapitulaceItem.
    // That is the exact reverse of construction.
    ~CatalogueClasses() {
        for (uint32_t i = kStaticDataClassCount; i-- > 0;)
            statics[i].reset();
    }

    TVXDataClass rekapitulaceItem{"DC_REKAPITULACE_ITEM", 0, RekapitulaceItemRows()};
    TVXDataClass rekapitulace{"DC_REKAPITULACE", 0, RekapitulaceRows(&rekapitulaceItem)};
    TVXDataClass reviewData{"DC_REVIEW_DATA", 0, ReviewDataRows(&rekapitulace), 0, &InitReviewData};
    std::array<std::unique_ptr<TVXDataClass>, kStaticDataClassCount> statics;
};

// Every accessor passes through here, so the five registrations run on each call and have to do
// nothing once their classes exist. The static below is built on the first call alone.
CatalogueClasses& Classes() {
    // The nested classes come first, so that they outlive these.
    RegisterOwnershipRecordClasses();
    RegisterUnitsOverviewClasses();
    RegisterIncomeRecordClasses();
    RegisterAttachmentRecordClasses();
    RegisterProtocolRecordClasses();
    // The shared classes are not registered above, yet they outlive these too: ReviewDataRows
    // calls DC_ADRESA() during this construction, so their static is complete before this one is,
    // and statics are destroyed in the reverse order of completion.
    static CatalogueClasses classes;
    return classes;
}

} // namespace

// Called for the side effect; the reference is dropped. Calling it at a chosen moment fixes when
// the classes are registered, instead of leaving that to the first accessor used.
void RegisterCatalogueDataClasses() {
    Classes();
}

TVXDataClass* DC_REKAPITULACE_ITEM() {
    return &Classes().rekapitulaceItem;
}
TVXDataClass* DC_REKAPITULACE() {
    return &Classes().rekapitulace;
}
TVXDataClass* DC_REVIEW_DATA() {
    return &Classes().reviewData;
}

// Valid positions are 0 to 16. The test comes first, so a position past the end gives null without
// building the classes.
TVXDataClass* StaticDataClassAt(uint32_t position) {
    return position < kStaticDataClassCount ? Classes().statics[position].get() : nullptr;
}

// The string_view makes this a comparison of the texts and not of the pointers, exact and
// case-sensitive. The index of the name found is the index of the class, since both arrays share
// one order. A null name gives null.
TVXDataClass* StaticDataClass(const char* name) {
    if (!name) return nullptr;
    for (uint32_t i = 0; i < kStaticDataClassCount; ++i)
        if (std::string_view(kStaticNames[i]) == name) return Classes().statics[i].get();
    return nullptr;
}

// Runs as the init operation of DC_REVIEW_DATA, so it sees a fresh record and has no appraisal to
// consult: everything set here is a fixed default.
void InitReviewData(TVXDataObject* r) {
    // Item names are looked up in cp1250, while the literals of this file are UTF-8. A name with
    // diacritics must go through this conversion or it would not match its row; a plain ASCII name
    // has the same bytes in both encodings and is passed directly.
    const auto cz = [](const char* utf8) { return Utf8ToVX(utf8); };
    r->SetDword("Status", 0);
    r->SetDword("Object UID", 1);
    r->SetByte(cz("Typ výstupu").c_str(), 0);
    r->SetByte("Region", 11);
    r->SetByte("Okres", 0);
    r->SetDword("Obec", 554782);
    r->SetDword("Typ stavby", 0);
    r->SetByte("Type of result", 1);
    r->SetDword("Last LV ID", 0);
    r->SetDword("Last LV Index", 0);
    r->SetWord("Typ nemovitosti", 0);
    r->SetDouble("Koeficient K5", 1.0);
    r->SetByte("Index K5", 0);
    r->SetByte("Prirazka ZP", 0);
    r->SetDouble("Korekce KP", 0.0);
    r->SetDword(cz("Kód obce").c_str(), 110050);
    r->SetDword("Rekonstrukce", 0);
    r->SetBool("Is prirazka ZP", true);
    r->SetBool("Is auto STP", true);
    r->SetDouble("Rozestavenost", 100.0);
    r->SetByte("Technicky stav", 255);
    for (const char* item :
         {"Typ pozemku", "Pristup k pozemkum", "Vyuziti pozemku", "Is varianty", "Druh casti", "Multi LV",
          "Druh vlastnika", "Ucel uveru", "Druh konstrukce", "Druh vytapeni", "Druh vyuziti", "Druh polohy"})
        r->SetByte(item, 0);
    r->SetDword("Druh pripojky", 0);
    for (const char* item : {"Konstrukce BS", "Druh vytapeni BS", "Druh vyuziti BS", "Druh polohy BS"})
        r->SetByte(item, 0);
    r->SetDword("Druh pripojky BS", 0);
    for (const char* item : {"Druh dopravy", "Rizika", "Pojisteni zaplava"})
        r->SetByte(item, 0);
    r->SetDword("Poloha v obci", 0);
    // The title page edits the owners as address records, whatever the list's element class says.
    if (TVXList* owners = r->GetList("Vlastnici")) owners->Insert(new TVXDataClassObject(DC_ADRESA()));
    r->SetBool("ZD updated", false);
    r->SetBool("IsValidated", false);
    // The path is converted once per array, and ".%" takes the element number from the last
    // argument: i = 3 writes element 3 of the array. The bound of 10 is the length given to these
    // arrays in ReviewDataRows.
    for (const char* item :
         {"Rizika břemeno", "Rizika právo", "Rizika místo", "Rizika stav", "Rizika dokumenty"}) {
        const TVXString path = cz(item);
        for (uint16_t i = 0; i < 10; ++i)
            r->SetByte((path + ".%").c_str(), 0, i);
    }
    // These nine names are all the dtDataObject rows of ReviewDataRows. A new row of that type
    // needs its name here as well if its nested record is to exist from the start.
    for (const char* item : {"Objednatel", "Kontakt", "Nemovitost", "Výnosová metoda", "Podklady",
                             "Rekapitulace", "Přehled jednotek", "Přehled jednotek BS", "Analyza"})
        r->CreateDataObject(cz(item).c_str());
}

// Objects of another class, without a section or with a section lacking a grid key are passed
// over. The result points into the method itself: the caller does not own it and must not keep it
// beyond the life of that method.
TVXDataObject* GetFirstMethodOfGroup(TVXReview* review, const char* gridKey) {
    TVXList* objects = review && gridKey ? review->GetObjects() : nullptr;
    if (!objects) return nullptr;
    for (uint32_t i = 0; i < objects->Count(); ++i) {
        auto* object = dynamic_cast<TVXObject*>(objects->GetItem(static_cast<uint16_t>(i)));
        if (!object || !object->Section || !object->Section->GridKey) continue;
        if (std::string_view(object->Section->GridKey) != gridKey) continue;
        // The first object with the key decides. If it has no method the answer is null, even when
        // a later object of the same section has one.
        TVXMethod* method = object->MethodCount() > 0 ? object->GetMethod(0) : nullptr;
        return method ? static_cast<TVXDataObject*>(&method->Input) : nullptr;
    }
    return nullptr;
}

// InitReviewData sets the item to 0, so a new appraisal answers false until a kind is chosen. A
// null appraisal answers false as well.
bool HasTypStavby(TVXReview* review) {
    return review && review->ReviewData.GetDword("Typ stavby") != 0;
}

namespace {

// Classes are compared by address, which works because DC_ADRESA() returns the same object each
// time. A null entry or one that is no record fails the cast and gives false.
bool IsAddress(TVXBasic* entry) {
    auto* record = dynamic_cast<TVXDataClassObject*>(entry);
    return record && record->GetDataClass() == DC_ADRESA();
}

// Comparing the written bytes covers nested records and every item that Write stores, without
// naming them. A row added to the class later is thus taken into account by itself.
bool SameStoredForm(const TVXDataClassObject& a, const TVXDataClassObject& b) {
    TMemoryStream first, second;
    a.Write(&first);
    b.Write(&second);
    return first.Bytes() == second.Bytes();
}

} // namespace

// Decides for each entry by a trial: it builds a record of the entry's own class holding only the
// person and the share, and replaces the entry when that trial equals it. Positions are kept, and
// a second run skips the entries already converted. Entries that are no records, or have no class,
// stay untouched.
void PrepareReviewOwners(TVXList* owners) {
    if (!owners) return;
    for (uint32_t i = 0; i < owners->Count(); ++i) {
        TVXBasic* entry = owners->GetItem(static_cast<uint16_t>(i));
        if (IsAddress(entry)) continue;
        auto* old = dynamic_cast<TVXDataClassObject*>(entry);
        if (!old || !old->GetDataClass()) continue;
        // The type is tested first because the entry may be of a class without such an item. The
        // person then stays null, and the conversion goes on with the share alone.
        TVXDataObject* person =
            old->TestData("Vlastnik") == dtDataObject ? old->GetDataObject("Vlastnik") : nullptr;
        // What the address record would keep, in the entry's own class: nothing else may differ.
        TVXDataClassObject kept(old->GetDataClass());
        if (person && kept.TestData("Vlastnik") == dtDataObject)
            if (TVXDataObject* into = kept.GetDataObject("Vlastnik")) into->Assign(person);
        kept.SetDword("Podil 1", old->GetDword("Podil 1"));
        kept.SetDword("Podil 2", old->GetDword("Podil 2"));
        // An entry with a person, a share of 1 and 2 and everything else at its starting value
        // gives equal bytes and is converted. One further item that was changed makes the bytes
        // differ, and the entry stays, since the address has no place for that item.
        if (!SameStoredForm(kept, *old)) continue;
        auto* address = new TVXDataClassObject(DC_ADRESA());
        if (person) address->Assign(person);
        // The share follows Assign so that the entry's own numbers have the last word, whatever
        // the person record brought along. Without these lines an address would keep the 1 and 1
        // that InitAdresa gives it.
        address->SetDword("Podil 1", old->GetDword("Podil 1"));
        address->SetDword("Podil 2", old->GetDword("Podil 2"));
        // Ownership has to be asked before Extract, as afterwards the index no longer means this
        // entry. Deleting comes after the last use of old and of person, which lies inside old. An
        // entry the list does not own is left to its owner. The new record takes the same index,
        // so the count and the loop stay right.
        const bool owned = owners->IsOwned(static_cast<uint16_t>(i));
        owners->Extract(static_cast<uint16_t>(i));
        if (owned) delete old;
        owners->Insert(address, static_cast<uint16_t>(i));
    }
    // An empty list receives one address at its starting values, which gives
    // CopyClientToFirstOwner an entry to write to.
    if (owners->Count() == 0) owners->Insert(new TVXDataClassObject(DC_ADRESA()));
}

// Copies eleven texts, empty ones included, so a field the client leaves blank is blanked in the
// owner too. Items not in the table, such as "Nazev", "Stat" and the contact details, keep the
// owner's values. Without a first owner or a client record nothing is changed.
void CopyClientToFirstOwner(TVXDataObject* reviewData) {
    static constexpr const char* kCopied[] = {"Osloveni", "Spolecnost", "Titul pred", "Titul za",
                                              "Jmeno",    "Prijmeni",   "Ulice",      "CP",
                                              "CO",       "Mesto",      "PSC"};
    if (!reviewData) return;
    TVXList* owners = reviewData->GetList("Vlastnici");
    auto* owner = owners && owners->Count() > 0 ? dynamic_cast<TVXDataObject*>(owners->GetItem(0)) : nullptr;
    TVXDataObject* client = reviewData->GetDataObject("Objednatel");
    if (!owner || !client) return;
    for (const char* item : kCopied)
        owner->SetString(item, client->GetString(item));
}
