/*
 * Declares the record classes for corrections, monuments, unfinished buildings, ownership shares,
 * radon and wear: which fields each has and what a new record starts with. The row functions fill
 * static tables, AdjustmentClasses builds the classes from them, and the accessors at the end hand
 * out pointers into its single instance. The first accessor called builds all classes together.
 * Classes used as list items have no accessor and are reached through the list field that names
 * them.
 */
#include "AdjustmentRecords.h"

#include "RecordTables.h"
#include "VXDataObject.h"
#include "VXStartImage.h"
#include "VXString.h"

namespace {

// Like the other row functions, fills a static table so that the returned rows stay valid for the
// class that uses them. Each call appends to the same table, so it must run once, which the single
// AdjustmentClasses instance ensures.
DataItem* KpRows() {
    static TVXRowTable t;
    // Fields are found by these exact strings, here and in the init functions, so renaming one
    // means changing every place that uses it. The correction entered for the object and the one
    // calculated with are separate fields, because the latter may be the global one.
    t.Run(dtBool, {"No automaticky KP", "Is korekce KP", "Is prislusenstvi"})
        .Add("Map KP", dtDword)
        .Add("Korekce KP", dtDouble, DataItemSub(), 1, "Zadaná korekce objektu")
        .Add("Korekce", dtDouble, DataItemSub(), 1, "Korekce s kterou se počítá - zadaná nebo globální")
        .Add("Sel Ki", dtDword)
        .Add("Val Ki", dtDouble)
        .Add("Zduvodneni", dtRichText)
        .Add("UID", dtDword)
        .Add("CZCC str", dtString, DataItemSub(), 0, "Kód CZCC");
    return t.Rows();
}

DataItem* PodilRows() {
    static TVXRowTable t;
    t.Add("Is vpodil", dtBool).Run(dtDword, {"Podil 1", "Podil 2"}).Add("Vychozi cena", dtDouble);
    return t.Rows();
}

DataItem* PodilVRows() {
    static TVXRowTable t;
    t.Run(dtDouble, {"Podil V cena", "Podil koef", "Podil U cena"}, 0);
    return t.Rows();
}

DataItem* PredmetyRows() {
    static TVXRowTable t;
    t.Add("Nazev predmetu", dtString).Add("Cena predmetu", dtDouble);
    return t.Rows();
}

// The item class comes in as an argument because this runs while Classes() is still building its
// static. Calling one of the accessors from here would enter that initialisation a second time.
DataItem* PamatkaRows(TVXDataClass* predmety) {
    static TVXRowTable t;
    t.Add("Is pamatka", dtBool)
        .Add("Kategorie pamatky", dtByte)
        .Add("Umelecke predmety", dtList, predmety)
        .Add("Naklady na obnoveni", dtDouble)
        .Add("Stari pamatky", dtWord)
        .Add("Vychozi cena", dtDouble);
    return t.Rows();
}

DataItem* PamatkaVRows() {
    static TVXRowTable t;
    t.Run(dtBool, {"IS KOEF", "IS NAKLADY", "IS NARODNI"}, 0)
        .Run(dtDouble, {"K6", "K7", "MCENA1", "MCENA2", "PREDMETY CELKEM", "NOVA CENA"}, 0);
    return t.Rows();
}

// One line of the Konstrukce list in NedostavbaRows: a construction's share, its degree of
// completion and their product.
DataItem* NedokoncenaItemRows() {
    static TVXRowTable t;
    t.Add("Jmeno konstrukce", dtString)
        .Run(dtDouble, {"Obj podil konstrukce", "Rozestavenost konstrukce"})
        .Add("Soucin", dtDouble, DataItemSub(), 0);
    return t.Rows();
}

DataItem* NedostavbaRows(TVXDataClass* item) {
    static TVXRowTable t;
    t.Add("Is nedostavba", dtBool)
        .Add("Konstrukce", dtList, item)
        .Run(dtDouble, {"Vychozi cena", "Koeficient"}, 0)
        .Run(dtBool, {"Druh", "Is simple"}, 0);
    return t.Rows();
}

DataItem* KonstrukceItemVRows() {
    static TVXRowTable t;
    t.Add("Nazev konstrukce", dtString, DataItemSub(), 0)
        .Run(dtDouble, {"PPodil K", "Podil K", "Part K", "Koef K", "Rozest K", "Soucin"}, 0);
    return t.Rows();
}

// Uses the same list name as the input record but another item class, so an item of one list does
// not have the fields of the other.
DataItem* NedostavbaVRows(TVXDataClass* item) {
    static TVXRowTable t;
    t.Add("Konstrukce", dtList, item, 0)
        .Run(dtBool, {"Var 1", "Var 2", "Var 3"}, 0)
        .Run(dtDouble, {"Procento R", "Koeficient R", "J", "Nova cena"}, 0);
    return t.Rows();
}

DataItem* RadonRows() {
    static TVXRowTable t;
    t.Add("Is radon", dtBool).Add("Popis", dtRichText).Add("Vychozi cena", dtDouble);
    return t.Rows();
}

DataItem* RadonVRows() {
    static TVXRowTable t;
    t.Run(dtDouble, {"Radon V cena", "Radon srazka", "Radon U cena"}, 0)
        .Add("Paragraf radon", dtByte, DataItemSub(), 0);
    return t.Rows();
}

// The items that both wear records start with, all stored.
void AddWearItems(TVXRowTable& t) {
    // InitOpotrebeniBase sets the first two of these for both wear records, so they must remain in
    // this common part.
    t.Run(dtByte, {"Opotrebeni typ", "Opotrebeni met"})
        .Add("Stari", dtWord)
        .Add("Rok", dtString)
        .Run(dtWord, {"Rok v", "Dalsi zivotnost", "Celkova zivotnost"})
        .Run(dtDouble, {"Konstr dlouhe ziv", "Opotrebeni"});
}

DataItem* OpotrebeniBaseRows() {
    static TVXRowTable t;
    AddWearItems(t);
    t.Add("Vychozi cena", dtDouble, DataItemSub(), 0).Add("Priloha opot", dtByte, DataItemSub(), 0);
    return t.Rows();
}

// Items carry an "Opotrebeni met" of their own, apart from the one of the record that holds the
// list; the two start with different values, 9 here and 2 there.
DataItem* AnalytikaItemRows() {
    static TVXRowTable t;
    t.Add("Konstrukce", dtByte)
        .Add("Nazev konstrukce", dtString)
        .Add("OP", dtDouble, DataItemSub(), 1, "Objemový podíl konstrukce pro výpočet AMO")
        .Add("Typ", dtByte)
        .Add("Image idx", dtInt8, DataItemSub(), 0)
        .Add("Index", dtByte)
        .Add("Podil", dtDouble, DataItemSub(), 1, "Podíl pro rozdělené konstrukce")
        .Run(dtWord, {"Stari", "Ziv", "Celk ziv"})
        .Add("Opot", dtDouble)
        .Add("Opotrebeni met", dtByte, DataItemSub(), 0)
        .Add("Typ konstrukce", dtString, DataItemSub(), 0)
        .Run(dtDouble, {"UP", "PP", "P", "K", "R", "M", "D", "P1", "P2", "P3", "Item opot"}, 0)
        .Add("Is item opot", dtBool, DataItemSub(), 0);
    return t.Rows();
}

DataItem* OpotrebeniAnalytRows(TVXDataClass* item) {
    static TVXRowTable t;
    AddWearItems(t);
    // The list and the computed sums follow the common wear items, so code that handles those
    // works on this record as on the simple one.
    t.Add("Items", dtList, item)
        .Add("Priloha opot", dtByte, DataItemSub(), 0)
        .Add("SP", dtDouble, DataItemSub(), 0, "Součet upravených obj. podílů")
        .Add("Z opotrebeni", dtDouble, DataItemSub(), 0)
        .Add("Is AMO rozest", dtBool, DataItemSub(), 0)
        .Add("Vychozi cena", dtDouble, DataItemSub(), 0);
    return t.Rows();
}

DataItem* OpotrebeniItemVRows() {
    static TVXRowTable t;
    t.Add("Max OP", dtByte, DataItemSub(), 0)
        .Run(dtBool,
             {"Is linearni", "Is odhad", "Is kvadraticka", "Is semikvadraticka", "Is kubicka",
              "Is analyticka", "Is vetsi", "Is omezeno", "Is zakladni"},
             0)
        .Run(dtDouble, {"VC", "OBP", "OBP celkem", "Zaklad ceny", "Uprava ceny"}, 0);
    return t.Rows();
}

void InitPamatka(TVXDataObject* r) {
    r->SetByte("Kategorie pamatky", 0);
}

// The coefficient starts at 1.0, the neutral factor, so multiplying by it before anything is
// computed changes no price.
void InitNedostavba(TVXDataObject* r) {
    r->SetDouble("Koeficient", 1.0);
    r->SetBool("Is simple", true);
}

void InitOpotrebeniBase(TVXDataObject* r) {
    r->SetByte("Opotrebeni typ", 0);
    r->SetByte("Opotrebeni met", 2);
}

// Adds its own flag and leaves the common fields to the base function, so both wear records start
// with the same type and method.
void InitOpotrebeniAnalyt(TVXDataObject* r) {
    r->SetBool("Is AMO rozest", false);
    InitOpotrebeniBase(r);
}

void InitAnalytikaItem(TVXDataObject* r) {
    r->SetByte("Opotrebeni met", 9);
    r->SetByte("Konstrukce", 0);
    r->SetByte("Index", 0);
    r->SetByte("Typ", 1);
    // A construction that is not divided counts in full; the share matters once it is split into
    // several items.
    r->SetDouble("Podil", 100.0);
    r->SetDouble("Opot", 0.0);
}

void InitKp(TVXDataObject* r) {
    r->SetDouble("Korekce KP", 0.0);
    r->SetDouble("Korekce", 0.0);
    r->SetDword("Sel Ki", 463999000);
    r->SetDword("Map KP", 0);
}

// Starts as 1 and 1, which read as a fraction is the whole.
void InitPodil(TVXDataObject* r) {
    r->SetDword("Podil 1", 1);
    r->SetDword("Podil 2", 1);
}

// Members are built in declaration order, so each item class stands before the class whose list
// takes its address; keep that order when adding one. The constructor body runs after all of them
// exist.
struct AdjustmentClasses {
    // Their init operations set constant values only: records of them start as copies.
    AdjustmentClasses() {
        // Each function listed must go on setting fixed values. One that read a date, a counter or
        // another record would have to leave this list, since copied records would all repeat its
        // first outcome. The loop needs every init function to have the same signature.
        for (auto* init : {&InitKp, &InitPamatka, &InitNedostavba, &InitPodil, &InitOpotrebeniBase,
                           &InitAnalytikaItem, &InitOpotrebeniAnalyt})
            VXDeclareConstantInit(init);
    }
    TVXDataClass kp{"DC_KP", 0, KpRows(), 0, &InitKp};
    TVXDataClass predmety{"DC_UMELECKE_PREDMETY", 0, PredmetyRows()};
    TVXDataClass pamatka{"DC_KULTURNI_PAMATKA", 0, PamatkaRows(&predmety), 0, &InitPamatka};
    TVXDataClass pamatkaV{"DC_KULTURNI_PAMATKA_V", 0, PamatkaVRows()};
    TVXDataClass nedokoncenaItem{"DC_NEDOKONCENA_ITEM", 0, NedokoncenaItemRows()};
    TVXDataClass nedostavba{"DC_NEDOKONCENA_STAVBA", 0, NedostavbaRows(&nedokoncenaItem), 0, &InitNedostavba};
    TVXDataClass konstrukceItemV{"DC_KONSTRUKCE_ITEM_V", 0, KonstrukceItemVRows()};
    TVXDataClass nedostavbaV{"DC_NEDOKONCENA_STAVBA_V", 0, NedostavbaVRows(&konstrukceItemV)};
    TVXDataClass podil{"DC_VLASTNICKY_PODIL", 0, PodilRows(), 0, &InitPodil};
    TVXDataClass podilV{"DC_VLASTNICKY_PODIL_V", 0, PodilVRows()};
    TVXDataClass radon{"DC_RADON", 0, RadonRows()};
    TVXDataClass radonV{"DC_RADON_V", 0, RadonVRows()};
    TVXDataClass opotrebeniBase{"DC_OPOTREBENI_BASE", 0, OpotrebeniBaseRows(), 0, &InitOpotrebeniBase};
    TVXDataClass analytikaItem{"DC_ANALYTIKA_ITEM", 0, AnalytikaItemRows(), 0, &InitAnalytikaItem};
    TVXDataClass opotrebeniAnalyt{"DC_OPOTREBENI_ANALYT", 0, OpotrebeniAnalytRows(&analytikaItem), 0,
                                  &InitOpotrebeniAnalyt};
    TVXDataClass opotrebeniItemV{"DC_OPOTREBENI_ITEM_V", 0, OpotrebeniItemVRows()};
};

// Built on the first call, so it does not matter which source file asks first, even during static
// initialisation. The instance stays in place afterwards, so the addresses of its members stay
// valid.
AdjustmentClasses& Classes() {
    static AdjustmentClasses classes;
    return classes;
}

} // namespace

// Builds all classes at a moment the caller chooses, instead of when some accessor happens to be
// called first.
void RegisterAdjustmentRecordClasses() {
    Classes();
}

// Each accessor returns the same address on every call. The class belongs to the static instance
// and must not be deleted by the caller.
TVXDataClass* DC_KP() {
    return &Classes().kp;
}
TVXDataClass* DC_KULTURNI_PAMATKA() {
    return &Classes().pamatka;
}
TVXDataClass* DC_NEDOKONCENA_STAVBA() {
    return &Classes().nedostavba;
}
TVXDataClass* DC_RADON() {
    return &Classes().radon;
}
TVXDataClass* DC_OPOTREBENI_BASE() {
    return &Classes().opotrebeniBase;
}
TVXDataClass* DC_OPOTREBENI_ANALYT() {
    return &Classes().opotrebeniAnalyt;
}
TVXDataClass* DC_VLASTNICKY_PODIL() {
    return &Classes().podil;
}
TVXDataClass* DC_VLASTNICKY_PODIL_V() {
    return &Classes().podilV;
}
TVXDataClass* DC_KULTURNI_PAMATKA_V() {
    return &Classes().pamatkaV;
}
TVXDataClass* DC_NEDOKONCENA_STAVBA_V() {
    return &Classes().nedostavbaV;
}
TVXDataClass* DC_RADON_V() {
    return &Classes().radonV;
}
TVXDataClass* DC_OPOTREBENI_ITEM_V() {
    return &Classes().opotrebeniItemV;
}
