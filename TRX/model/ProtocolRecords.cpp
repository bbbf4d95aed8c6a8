/*
 * Defines the record classes of a construction protocol and brings records of older versions into
 * their present form. The classes nest from the inside out: files belong to a document, documents
 * to a set, and the protocol holds one such set beside its list of buildings. The first accessor
 * call registers the shared classes and then builds all of these together. Start functions fill
 * new records, including the list of standard construction elements, and the parcel-number
 * functions split a text number into its parts.
 */
#include "ProtocolRecords.h"

#include "RecordTables.h"
#include "SharedRecords.h"
#include "VXDataClassObject.h"
#include "VXDateTime.h"
#include "VXFile.h"
#include "VXList.h"

#include <initializer_list>

namespace {

// The static table keeps the rows alive for the class built on them. Running the function twice
// would add the rows twice, so it is called only from the initialiser of ProtocolClasses. The
// eight file items and the eight captions go together by number: "Popis1" describes "Soubor1".
DataItem* SouborRows() {
    static TVXRowTable t;
    t.Add("Titulek", dtString)
        .Add("Druh podkladu", dtByte)
        .Run(dtDword, {"Počet stran", "Počet stran foto", "Počet souboru"})
        .Run(dtFile, {"Soubor1", "Soubor2", "Soubor3", "Soubor4", "Soubor5", "Soubor6", "Soubor7", "Soubor8"})
        .Run(dtString, {"Popis1", "Popis2", "Popis3", "Popis4", "Popis5", "Popis6", "Popis7", "Popis8"})
        .Run(dtBool,
             {"IsDruhFoto1", "IsDruhFoto2", "IsDruhFoto3", "IsDruhFoto32", "IsDruhFoto33", "IsDruhFoto4",
              "IsDruhFoto5", "IsDruhFoto6", "IsDruhFoto8"},
             0);
    return t.Rows();
}

// The file class is passed in, not fetched by DC_COJ_SOUBOR(), because that accessor would enter
// Classes() while its static is still being initialised, which is undefined behaviour. The other
// nested protocol classes are handed over in the same way.
DataItem* PodkladRows(TVXDataClass* soubor) {
    static TVXRowTable t;
    t.Run(dtBool, {"Podklad", "Příloha", "Podatelna"})
        .Add("Text", dtString)
        .Run(dtDword, {"Počet stran", "Počet stran foto", "Počet souboru"})
        .Add("Soubory", dtList, soubor);
    return t.Rows();
}

DataItem* PodkladyRows(TVXDataClass* podklad) {
    static TVXRowTable t;
    t.Add("Podklady", dtList, podklad);
    return t.Rows();
}

DataItem* SubitemRows() {
    static TVXRowTable t;
    t.Add("Rozestavěnost", dtDouble)
        .Add("Rozestavěnost typ", dtByte)
        .Add("Bourani popis", dtString)
        .Add("Bourani dokonceno", dtDouble)
        .Add("Konstrukce", dtList, DC_COJ_KONSTRUKCE())
        .Run(dtString, {"Nazev", "Popis"})
        .Run(dtDouble, {"OP", "JC"});
    return t.Rows();
}

DataItem* ProtokolRows(TVXDataClass* podklady, TVXDataClass* subitem) {
    static TVXRowTable t;
    t.Add("Pobočka", dtDword)
        .Run(dtString, {"Pobočka P1", "Obchodní zástupce", "Email", "ID Workflow", "Datum vyhotovení P",
                        "Datum prohlídky", "Datum zahájení", "Datum dokončení", "Datum foto"})
        .Run(dtByte, {"Stavební povolení", "Stavba pokračuje", "Stavba zkolaudována", "Stavba zapsána v KN",
                      "Stavba umožňuje zápis do KN"})
        .Add("Rozdíly od projektu", dtString)
        .Run(dtDouble, {"Náklady", "Obvyklá cena stavby", "Obvyklá cena pozemku", "Obvyklá cena stavby B",
                        "Obvyklá cena pozemku B", "Obvyklá cena", "Prostavěno", "Rozestavěnost"})
        .Run(dtByte, {"Rozestavěnost typ", "Vyhotovil"})
        .Add("Bourani popis", dtString)
        .Add("Bourani dokonceno", dtDouble)
        .Add("Konstrukce", dtList, DC_COJ_KONSTRUKCE())
        .Run(dtFile, {"Foto 1", "Foto 2"})
        .Run(dtString, {"Poznámka", "Číslo protokolu", "Klientské číslo"})
        .Add("Parcelní číslo", dtDataObject, DC_PC())
        .Add("Zastavěné pozemky", dtString)
        .Run(dtByte, {"Stavba na vlastním pozemku", "Stav odpovídá nákladům"})
        .Add("Stav odpovídá nákladům popis", dtString)
        .Add("Zhodnoceni", dtRichText)
        .Add("Typ protokolu", dtString)
        .Add("Typ zprávy", dtByte)
        .Add("Číslo smlouvy", dtString)
        .Add("Kontrola smlouvy", dtByte)
        .Add("Ucel uziti", dtDword)
        .Run(dtRichText, {"Rozpocet", "Smlouva", "Harmonogram", "Faktury", "Vady"})
        .Add("Prilohy", dtDataObject, podklady)
        .Add("Stavby", dtList, subitem);
    return t.Rows();
}

// The standard construction elements, each with its share and its position.
void FillConstruction(TVXDataObject* r) {
    // The elements are added to whatever the list already holds, so this is meant for a new
    // record; a second call would give each element twice.
    TVXList* list = r->GetList("Konstrukce");
    if (!list) return;
    uint8_t position = 0;
    // The table ends at the entry with a null name. Positions count from 0 in table order and are
    // stored in "Konstrukce" of the element.
    for (const TConstructionElement* e = StandardConstructionElements(); e->name; ++e, ++position) {
        auto* element = new TVXDataClassObject(DC_COJ_KONSTRUKCE());
        element->SetString("Název"_vx.c_str(), TVXString(e->name));
        // The table gives shares in percent and the record keeps them as fractions: a share of 21
        // is stored as 0.21.
        element->SetDouble("Podíl"_vx.c_str(), e->share / 100.0);
        element->SetByte("Konstrukce", position);
        list->Insert(element);
    }
}

// Record items are looked up by cp1250 names, so literals with Czech letters are converted first;
// pure ASCII names are the same in both encodings and are passed as they are.
void InitSoubor(TVXDataObject* r) {
    r->SetDword("Počet stran"_vx.c_str(), 1);
    r->SetDword("Počet stran foto"_vx.c_str(), 1);
}

// A version-0 sheet may hold one file "Soubor": it becomes the first file, its name the caption.
bool UpgradeSoubor(TVXDataObject* stored, TVXDataObject* record) {
    // The type of the stored item tells the old form from the new: a sheet without a file item
    // "Soubor" is simply assigned in the other branch.
    if (stored->TestData("Soubor") == dtFile) {
        TVXFile* file = stored->GetFile("Soubor");
        // A reference to the record's own pointer, so assigning a new file below places it in the
        // record.
        TVXFile*& first = record->GetFile("Soubor1");
        if (file) {
            // The file is copied by value, into the existing object or a new one, so that the
            // stored record and the upgraded one do not share a single file object.
            if (first)
                *first = *file;
            else
                first = new TVXFile(*file);
            record->SetString("Popis1", file->GetName());
        }
        // Set even when the item "Soubor" is there but holds no file; the caption and the first
        // file then stay as they were.
        record->SetByte("Druh podkladu", 23);
    } else {
        record->Assign(stored);
    }
    return true;
}

void InitPodklad(TVXDataObject* r) {
    r->SetDword("Počet stran"_vx.c_str(), 1);
    r->SetDword("Počet stran foto"_vx.c_str(), 0);
    r->SetBool("Podklad", true);
}

void InitSubitem(TVXDataObject* r) {
    r->SetDouble("Bourani dokonceno", 100.0);
    r->SetByte("Rozestavěnost typ"_vx.c_str(), 0);
    FillConstruction(r);
}

// Both nested records are created here so that a new protocol has a parcel number and a document
// set to write into. The code items are set in a loop over UTF-8 names, hence the conversion at
// each step.
void InitProtokol(TVXDataObject* r) {
    for (const char* item : {"Stavební povolení", "Stavba pokračuje", "Stavba zkolaudována",
                             "Stavba zapsána v KN", "Stavba umožňuje zápis do KN",
                             "Stavba na vlastním pozemku", "Vyhotovil", "Rozestavěnost typ", "Typ zprávy"})
        r->SetByte(Utf8ToVX(item).c_str(), 0);
    r->CreateDataObject("Parcelní číslo"_vx.c_str());
    r->CreateDataObject("Prilohy");
    // The date is kept as text in dotted form and is the day on which the record was started.
    r->SetString("Datum vyhotovení P"_vx.c_str(), TVXDateTime::Today().DateToString(dfDot));
    r->SetString("Typ protokolu", "VÝSTAVBY"_vx);
    r->SetDouble("Bourani dokonceno", 100.0);
    FillConstruction(r);
    r->SetDword("Ucel uziti", 0);
}

// Version 0 kept the parcel number as one text.
bool UpgradeProtokol(TVXDataObject* stored, TVXDataObject* record) {
    // The split comes after the general copy, so that the parts it writes are the final ones
    // whatever the copy did with the parcel item.
    record->Assign(stored);
    SplitStoredParcelNumber(stored, record);
    return true;
}

// The members are built from top to bottom and destroyed in reverse, so a nested class is ready
// before the class whose rows refer to it and outlives it. The number after the name is the class
// version; the two classes with an upgrade function use it to take over version-0 records.
struct ProtocolClasses {
    TVXDataClass soubor{"DC_COJ_SOUBOR", 1, SouborRows(), 0, &InitSoubor, &UpgradeSoubor};
    TVXDataClass podklad{"DC_COJ_PODKLAD", 0, PodkladRows(&soubor), 0, &InitPodklad};
    TVXDataClass podklady{"DC_COJ_PODKLADY", 0, PodkladyRows(&podklad)};
    TVXDataClass subitem{"DC_COJ_PROTOKOLY_SUBITEM", 1, SubitemRows(), 0, &InitSubitem};
    TVXDataClass protokol{"DC_COJ_PROTOKOLY_ITEM", 1, ProtokolRows(&podklady, &subitem), 0, &InitProtokol,
                          &UpgradeProtokol};
};

ProtocolClasses& Classes() {
    // The shared classes come first, so that they outlive these.
    RegisterSharedRecordClasses();
    // Built once, at the first call. The row tables are completed during this initialisation,
    // before the object itself is, so at program end they are destroyed after the classes that use
    // them.
    static ProtocolClasses classes;
    return classes;
}

} // namespace

void RegisterProtocolRecordClasses() {
    Classes();
}

TVXDataClass* DC_COJ_SOUBOR() {
    return &Classes().soubor;
}
TVXDataClass* DC_COJ_PODKLAD() {
    return &Classes().podklad;
}
TVXDataClass* DC_COJ_PODKLADY() {
    return &Classes().podklady;
}
TVXDataClass* DC_COJ_PROTOKOLY_SUBITEM() {
    return &Classes().subitem;
}
TVXDataClass* DC_COJ_PROTOKOLY_ITEM() {
    return &Classes().protokol;
}

// Splits at the first slash only: "123/4" gives the stem "123" and the sub-number "4", and
// "123/4/5" gives "123" and "4/5". Without a slash the whole text is the stem and the sub-number
// is empty. An empty text therefore clears all three parts, and a null parcel is left alone.
void SetParcelNumberFromText(TVXDataObject* parcel, const TVXString& text) {
    if (!parcel) return;
    const AnsiString& whole = text;
    const size_t slash = whole.find('/');
    const TVXString stem(slash == AnsiString::npos ? whole : whole.substr(0, slash));
    const TVXString sub(slash == AnsiString::npos ? AnsiString() : whole.substr(slash + 1));
    parcel->SetString("Kmen", stem);
    parcel->SetString("Poz", sub);
    parcel->SetString("PozDíl"_vx.c_str(), sub);
    // Called last, when all three parts already hold their new values.
    UpdateParcelNumber(parcel, false);
}

void SplitStoredParcelNumber(TVXDataObject* stored, TVXDataObject* record) {
    const TVXString name = "Parcelní číslo"_vx;
    // The type is tested first, so a parcel item that is absent or not a text counts as an empty
    // number, which empties the parts in the record.
    const TVXString text =
        stored->TestData(name.c_str()) == dtString ? stored->GetString(name.c_str()) : TVXString();
    SetParcelNumberFromText(record->GetDataObject(name.c_str()), text);
}
