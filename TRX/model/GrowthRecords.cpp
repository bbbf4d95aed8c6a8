/*
 * Builds the row-by-row descriptions of the growth records and hands out two of them, the input
 * DC_POROSTY and the result DC_POROSTY_V. Row functions fill static tables, GrowthClasses turns
 * those tables into TVXDataClass objects in declaration order, and the Init functions give new
 * input records their defaults. Item classes are declared before the record whose list rows refer
 * to them. The whole set hangs on one function-local static in Classes(), so whichever of the
 * register function and the two accessors is called first builds all of it, after the adjustment
 * classes.
 */
#include "GrowthRecords.h"

#include "AdjustmentRecords.h"
#include "RecordTables.h"
#include "VXDataObject.h"
#include "VXStartImage.h"
#include "VXString.h"

namespace {

// The table is static so that the returned pointer stays valid after the function ends. A second
// call would add the same rows to the same table again, so the function may run just once; the
// single GrowthClasses object sees to that. The same holds for the other row functions down to
// OkrasneVRows.
DataItem* OvocneRows() {
    static TVXRowTable t;
    // Add appends one row and Run a series of rows of one type, in the order written: here Srazka
    // and Prirazka become two dtByte rows between Stari and Min cena.
    t.Add("Typ", dtByte)
        .Add("Jiny popis", dtString)
        .Add("Mnozstvi", dtDouble)
        .Add("Stari", dtWord)
        .Run(dtByte, {"Srazka", "Prirazka"})
        .Add("Min cena", dtDouble);
    return t.Rows();
}

DataItem* ViniceRows() {
    static TVXRowTable t;
    t.Add("Typ", dtByte)
        .Add("Jiny popis", dtString)
        .Add("Mnozstvi", dtDouble)
        .Add("Stari", dtWord)
        .Run(dtByte, {"Srazka", "Prirazka"});
    return t.Rows();
}

// Has the rows of DC_VINICE, with Is srazka put before the Srazka and Prirazka pair and Stari
// konstrukce at the end. The item tables are each written out in full, so a row wanted in several
// of them has to be added to each.
DataItem* ChmelniceRows() {
    static TVXRowTable t;
    t.Add("Typ", dtByte)
        .Add("Jiny popis", dtString)
        .Add("Mnozstvi", dtDouble)
        .Add("Stari", dtWord)
        .Add("Is srazka", dtBool)
        .Run(dtByte, {"Srazka", "Prirazka"})
        .Add("Stari konstrukce", dtWord);
    return t.Rows();
}

DataItem* OkrasneRows() {
    static TVXRowTable t;
    t.Add("Typ", dtByte)
        .Add("Jiny popis", dtString)
        .Add("Mnozstvi", dtDouble)
        .Add("Stari", dtWord)
        .Run(dtByte, {"Srazka", "Prirazka"})
        .Add("Jmeno", dtString);
    return t.Rows();
}

DataItem* MaleLesniRows() {
    static TVXRowTable t;
    t.Add("Typ", dtByte)
        .Add("Jmeno", dtString)
        .Add("Mnozstvi", dtDouble)
        .Run(dtWord, {"Stari", "Obmyti"})
        .Add("Srazka", dtByte)
        .Add("Podil", dtDouble)
        .Add("Bonita", dtByte)
        .Add("Zakmeneni", dtDouble)
        .Run(dtDouble, {"Nakladova cena", "New KP"}, 0);
    return t.Rows();
}

// Typ, Jmeno, Podil, Bonita and Zakmeneni must keep the names and types they have in
// MaleLesniRows, because both classes share InitMaleLesni, which sets these rows by name.
DataItem* SimpleLesniRows() {
    static TVXRowTable t;
    t.Add("Typ", dtByte)
        .Run(dtString, {"Jmeno", "SLT"})
        .Add("Mnozstvi", dtDouble)
        .Run(dtWord, {"Stari", "Obmyti"})
        .Add("Srazka", dtByte)
        .Run(dtDouble, {"Podil", "Cena", "Jedn cena"})
        .Add("Bonita", dtByte)
        .Add("Zakmeneni", dtDouble)
        .Run(dtDouble, {"JC", "Nakladova cena", "New KP"}, 0);
    return t.Rows();
}

// Srazky and D srazky are arrays of 32 and 72 elements. InitLesni runs over both with the same
// bounds written as literals, so a change of size here has to be made there too.
DataItem* LesniRows() {
    static TVXRowTable t;
    t.Add("Typ", dtByte)
        .Add("Jmeno", dtString)
        .Add("Mnozstvi", dtDouble)
        .Add("Zastoupeni", dtByte)
        .Add("Stari", dtWord)
        .Array("Srazky", dtByte, 32, 0)
        .Array("D srazky", dtDouble, 72, 0)
        .Add("Obmyti", dtWord)
        .Add("Bonita", dtByte)
        .Add("Zakmeneni", dtDouble)
        .Run(dtDouble, {"Nakladova cena", "New KP"}, 0);
    return t.Rows();
}

// Carries the seven item classes to PorostyRows. It is filled by position and its members share
// one type, so swapping two would still compile and would give a list the wrong rows. Note that
// chmelnice comes before vinice here, the other way round than in GrowthClasses.
struct TListClasses {
    TVXDataClass* ovocne;
    TVXDataClass* chmelnice;
    TVXDataClass* vinice;
    TVXDataClass* okrasne;
    TVXDataClass* lesni;
    TVXDataClass* maleLesni;
    TVXDataClass* simpleLesni;
};

// Makes eight lists from seven classes, since Ovocne and Ovocne2 both hold DC_OVOCNE rows. DC_KP()
// and DC_VLASTNICKY_PODIL() are called while the table is built, so the adjustment classes have to
// be registered before this runs.
DataItem* PorostyRows(const TListClasses& c) {
    static TVXRowTable t;
    t.Add("ID Pozemku", dtDword)
        .Add("Ovocne", dtList, c.ovocne)
        .Add("Ovocne2", dtList, c.ovocne)
        .Add("Chmelnice", dtList, c.chmelnice)
        .Add("Vinice", dtList, c.vinice)
        .Add("Okrasne", dtList, c.okrasne)
        .Add("Lesni", dtList, c.lesni)
        .Add("Male lesni", dtList, c.maleLesni)
        .Array("Srazky", dtByte, 32)
        .Array("D srazky", dtDouble, 72)
        .Add("Druh okr", dtByte)
        .Run(dtBool, {"Simple ovocne", "Simple okrasne", "Simple mix", "Simple les"})
        .Add("Lesni simple", dtList, c.simpleLesni)
        .Run(dtDouble,
             {"Simple cena poz", "Simple cena porostu", "Simple vymera poz", "Simple vymera porostu"})
        .Run(dtBool, {"Auto vymera porostu", "Is auto cena poz"})
        .Add("KP", dtDataObject, DC_KP())
        .Add("Typ porostu", dtByte)
        .Add("VPodil", dtDataObject, DC_VLASTNICKY_PODIL())
        .Run(dtDouble, {"NCena", "ZCena", "Cena"}, 0);
    return t.Rows();
}

// Row of the Items list in DC_POROSTY_V. Its value is a dtInt16, whereas the similar
// DC_SRAZKA_ITEM used by DC_LESNI_V holds a double, so the two cannot stand in for each other.
DataItem* SrazkyOkrRows() {
    static TVXRowTable t;
    t.Add("Srazky text", dtString, DataItemSub(), 0).Add("Srazky value", dtInt16, DataItemSub(), 0);
    return t.Rows();
}

// The class passed in describes the elements of Items. The input's two lists Ovocne and Ovocne2
// have their own price rows here, each with a KP counterpart, so their figures are not merged.
DataItem* PorostyVRows(TVXDataClass* srazkyOkr) {
    static TVXRowTable t;
    t.Run(dtByte, {"Paragraf L", "Paragraf H", "Par ovocne"}, 0)
        .Run(dtDouble, {"Cena ovocne", "Cena ovocne KP", "Cena ovocne2", "Cena ovocne2 KP"}, 0)
        .Run(dtBool, {"Is ovocne", "Is intenzivni", "Is extenzivni"}, 0)
        .Add("Par vinice", dtByte, DataItemSub(), 0)
        .Run(dtDouble, {"Cena vinice", "Cena vinice KP"}, 0)
        .Add("Par chmelnice", dtByte, DataItemSub(), 0)
        .Run(dtDouble, {"Cena chmelnice", "Cena chmelnice KP"}, 0)
        .Add("Par okrasne", dtByte, DataItemSub(), 0)
        .Add("Cena okrasne", dtDouble, DataItemSub(), 0)
        .Add("Vysvetl", dtByte, DataItemSub(), 0)
        .Run(dtDouble, {"VCena okrasne", "SCena okrasne", "UCena okrasne", "MCena okrasne", "KCena okrasne"},
             0)
        .Add("Items", dtList, srazkyOkr, 0)
        .Add("KPoloh", dtDouble, DataItemSub(), 0)
        .Add("C srazka", dtWord, DataItemSub(), 0)
        .Run(dtBool, {"Max srazka", "Min cena"}, 0)
        .Add("Okr min", dtDouble, DataItemSub(), 0)
        .Run(dtByte, {"Par lesni L", "Par lesni H"}, 0)
        .Add("Cena lesni", dtDouble, DataItemSub(), 0)
        .Run(dtByte, {"Par male lesni", "P MLP"}, 0)
        .Add("Cena male lesni", dtDouble, DataItemSub(), 0)
        .Run(dtByte, {"Par uprava", "Priloha les"}, 0)
        .Run(dtBool, {"Is KP", "Is new KP", "Is KKP", "Is KZ"}, 0)
        .Add("PKP", dtByte, DataItemSub(), 0)
        .Run(dtDouble, {"New KP", "K5"}, 0)
        .Add("Priloha K5", dtByte, DataItemSub(), 0)
        .Add("Par KKP", dtString, DataItemSub(), 0)
        .Run(dtBool, {"Is simple", "After 003"}, 0)
        .Run(dtString, {"Par simple", "Par simple les"}, 0)
        .Run(dtDouble,
             {"Simple cena ovocne", "Simple cena okrasne", "Simple cena mix", "Simple cena les",
              "Procento simple ovocne", "Procento simple okrasne", "Procento simple mix",
              "Koef simple ovocne", "Koef simple okrasne", "Koef simple mix", "ZCena"},
             0)
        .Add("USED VPODIL", dtBool, DataItemSub(), 0);
    return t.Rows();
}

DataItem* OvocneVRows() {
    static TVXRowTable t;
    t.Add("Nazev", dtString, DataItemSub(), 0)
        .Run(dtDouble, {"JCena", "ZCena", "Cena"}, 0)
        .Add("Sign", dtString, DataItemSub(), 0)
        .Add("Uprava", dtInt8, DataItemSub(), 0)
        .Run(dtBool, {"Is vymera", "Is uprava", "Is min cena"}, 0);
    return t.Rows();
}

// The last flag is spelled "Is mincena" here but "Is min cena" in DC_OVOCNE_V and DC_VINICE_V.
// Rows are addressed by name, so code that handles several item results has to use the spelling of
// each class.
DataItem* ChmelniceVRows() {
    static TVXRowTable t;
    t.Add("Nazev", dtString, DataItemSub(), 0)
        .Run(dtDouble, {"JCena", "ZCena"}, 0)
        .Add("Uprava", dtInt8, DataItemSub(), 0)
        .Add("Cena", dtDouble, DataItemSub(), 0)
        .Run(dtBool, {"Is srazka", "Is uprava", "Is mincena"}, 0);
    return t.Rows();
}

DataItem* ViniceVRows() {
    static TVXRowTable t;
    t.Add("Nazev", dtString, DataItemSub(), 0)
        .Run(dtDouble, {"JCena", "UCena", "Cena"}, 0)
        .Add("Sign", dtString, DataItemSub(), 0)
        .Add("Uprava", dtInt8, DataItemSub(), 0)
        .Run(dtBool, {"Is kusy", "Is uprava", "Is min cena"}, 0);
    return t.Rows();
}

DataItem* SrazkaItemRows() {
    static TVXRowTable t;
    t.Add("Srazka text", dtString, DataItemSub(), 0)
        .Add("Srazka value", dtDouble, DataItemSub(), 0)
        .Run(dtBool, {"Is first", "Is last"}, 0);
    return t.Rows();
}

DataItem* LesniVRows(TVXDataClass* srazkaItem) {
    static TVXRowTable t;
    t.Add("Nazev", dtString, DataItemSub(), 0)
        .Run(dtDouble,
             {"JCena", "MCena", "NCena", "KP", "Cena", "SCena", "FA", "FS", "Naklady", "Summa SR",
              "Max srazka", "VK Koef", "SR cena"},
             0)
        .Run(dtBool, {"Is FS", "Is KSD", "Is srazky", "Is srazky omezeny"}, 0)
        .Add("Items", dtList, srazkaItem, 0);
    return t.Rows();
}

DataItem* MaleLesniVRows() {
    static TVXRowTable t;
    t.Add("Nazev", dtString, DataItemSub(), 0)
        .Run(dtDouble, {"JCena", "NCena", "KP", "Cena", "Mezi cena", "SSB"}, 0)
        .Run(dtByte, {"SB", "Nova bonita"}, 0)
        .Add("Is KSD", dtBool, DataItemSub(), 0)
        .Add("VK Koef", dtDouble, DataItemSub(), 0);
    return t.Rows();
}

DataItem* OkrasneVRows() {
    static TVXRowTable t;
    t.Add("Jednotka", dtString, DataItemSub(), 0)
        .Run(dtDouble, {"JCena", "UCena", "Cena"}, 0)
        .Add("Uprava", dtInt8, DataItemSub(), 0)
        .Run(dtBool, {"Is srazka", "Is uprava", "Is vymera"}, 0);
    return t.Rows();
}

// Shared by DC_VINICE, DC_CHMELNICE and DC_OKRASNE. It may touch only rows that all three have,
// which is why it stops at Typ.
void InitTyp(TVXDataObject* r) {
    r->SetByte("Typ", 0);
}

// Separate from InitTyp because it also sets Srazka and Prirazka, and those two are not set
// explicitly for the other item classes that have them.
void InitOvocne(TVXDataObject* r) {
    r->SetByte("Typ", 0);
    r->SetByte("Srazka", 0);
    r->SetByte("Prirazka", 0);
}

// The common defaults of the forest items: spruce, full share and stocking, the first site class.
void InitForestItem(TVXDataObject* r) {
    r->SetByte("Typ", 0);
    r->SetByte("Bonita", 0);
    r->SetDouble("Zakmeneni", 1.0);
    r->SetString("Jmeno", "smrk ztepilý"_vx);
}

// Used for DC_MALE_LESNI and DC_SIMPLE_LESNI. The share is set here and not in InitForestItem
// because its row differs: Podil is a double of 100.0 in these two classes, Zastoupeni a byte of
// 100 in DC_LESNI.
void InitMaleLesni(TVXDataObject* r) {
    InitForestItem(r);
    r->SetDouble("Podil", 100.0);
}

void InitLesni(TVXDataObject* r) {
    InitForestItem(r);
    r->SetByte("Zastoupeni", 100);
    // The % in the row name stands for the element index passed last, so this sets elements 0 to
    // 31, the full length declared in LesniRows.
    for (uint16_t i = 0; i < 32; ++i)
        r->SetByte("Srazky.%", 0, i);
    for (uint16_t i = 0; i < 72; ++i)
        r->SetDouble("D srazky.%", 0.0, i);
}

// Prepares the input as a whole; the item lists are left without elements, and their rows get
// defaults from their own classes' init operations.
void InitPorosty(TVXDataObject* r) {
    for (uint16_t i = 0; i < 32; ++i)
        r->SetByte("Srazky.%", 0, i);
    for (uint16_t i = 0; i < 9; ++i)
        r->SetDouble("D srazky.%", 0.0, i);
    r->SetByte("Druh okr", 3);
    // Both automatic flags start switched on, while the four Simple flags are not set here.
    r->SetBool("Is auto cena poz", true);
    r->SetBool("Auto vymera porostu", true);
    // VPodil and KP are nested records, so they have to be created before anything can be set in
    // them. A new DC_POROSTY record therefore already has both.
    r->CreateDataObject("VPodil");
    r->CreateDataObject("KP");
}

// Owns the 17 classes. Members are constructed in the order they are declared, which fixes the
// order of registration, and destroyed in reverse, so a class named by a list row has to stand
// above the class that has the row: the seven item classes above porosty, srazkyOkr above
// porostyV, srazkaItem above lesniV.
struct GrowthClasses {
    // Their init operations set constant values only: records of them start as copies.
    GrowthClasses() {
        // Runs after all the members below have been built, because a constructor's body follows
        // the member initializers. A new Init function belongs in this list only if it sets the
        // same values on each run.
        for (auto* init : {&InitOvocne, &InitTyp, &InitMaleLesni, &InitLesni, &InitPorosty})
            VXDeclareConstantInit(init);
    }
    TVXDataClass ovocne{"DC_OVOCNE", 0, OvocneRows(), 0, &InitOvocne};
    TVXDataClass vinice{"DC_VINICE", 0, ViniceRows(), 0, &InitTyp};
    TVXDataClass chmelnice{"DC_CHMELNICE", 0, ChmelniceRows(), 0, &InitTyp};
    TVXDataClass okrasne{"DC_OKRASNE", 0, OkrasneRows(), 0, &InitTyp};
    TVXDataClass maleLesni{"DC_MALE_LESNI", 0, MaleLesniRows(), 0, &InitMaleLesni};
    TVXDataClass simpleLesni{"DC_SIMPLE_LESNI", 0, SimpleLesniRows(), 0, &InitMaleLesni};
    TVXDataClass lesni{"DC_LESNI", 0, LesniRows(), 0, &InitLesni};
    TVXDataClass porosty{
        "DC_POROSTY", 0,
        PorostyRows({&ovocne, &chmelnice, &vinice, &okrasne, &lesni, &maleLesni, &simpleLesni}), 0,
        &InitPorosty};
    // From here on come the result classes and the rows of their lists. They get no init
    // operation, so no defaults are declared for them here.
    TVXDataClass srazkyOkr{"DC_SRAZKY_OKR", 0, SrazkyOkrRows()};
    TVXDataClass porostyV{"DC_POROSTY_V", 0, PorostyVRows(&srazkyOkr)};
    TVXDataClass ovocneV{"DC_OVOCNE_V", 0, OvocneVRows()};
    TVXDataClass chmelniceV{"DC_CHMELNICE_V", 0, ChmelniceVRows()};
    TVXDataClass viniceV{"DC_VINICE_V", 0, ViniceVRows()};
    TVXDataClass srazkaItem{"DC_SRAZKA_ITEM", 0, SrazkaItemRows()};
    TVXDataClass lesniV{"DC_LESNI_V", 0, LesniVRows(&srazkaItem)};
    TVXDataClass maleLesniV{"DC_MALE_LESNI_V", 0, MaleLesniVRows()};
    TVXDataClass okrasneV{"DC_OKRASNE_V", 0, OkrasneVRows()};
};

// Builds the set on the first call and afterwards returns the same object. The row tables finish
// construction inside the constructor of classes, hence before it, so at program end they are
// destroyed after the classes that were given their rows.
GrowthClasses& Classes() {
    // The nested records' classes come first, so that they outlive these.
    RegisterAdjustmentRecordClasses();
    static GrowthClasses classes;
    return classes;
}

} // namespace

// Calling it early fixes when the classes are registered; the accessors below would otherwise do
// it on first use.
void RegisterGrowthRecordClasses() {
    Classes();
}

// Must not be called from a row function of this set, because that would enter Classes() again
// while its static object is still being constructed.
TVXDataClass* DC_POROSTY() {
    return &Classes().porosty;
}
TVXDataClass* DC_POROSTY_V() {
    return &Classes().porostyV;
}
