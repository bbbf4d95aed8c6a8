/*
 * Builds the record classes from tables of named, typed rows, each input class also having a
 * function that sets the starting values of a new record. All of them are members of one static
 * ComparisonClasses object, made by the first call that reaches Classes, and the public functions
 * return addresses inside it. Classes registers the adjustment and building classes beforehand,
 * because the rows refer to them. Within the object the order of members matters, since later
 * classes point to earlier ones.
 */
#include "ComparisonRecords.h"

#include "AdjustmentRecords.h"
#include "BuildingRecords.h"
#include "RecordTables.h"
#include "VXDataObject.h"

namespace {

// The table is static because the class is given a pointer to its rows, which must outlive this
// call. The function runs once, while the static ComparisonClasses object is constructed.
DataItem* MultistavbaRows() {
    static TVXRowTable t;
    t.Add("Seznam", dtList, DC_MULTI_ITEM())
        .Add("KP", dtDataObject, DC_KP())
        .Run(dtDouble, {"NCena", "ZCena", "Cena"}, 0);
    return t.Rows();
}

DataItem* MultistavbaVRows() {
    static TVXRowTable t;
    t.Add("Paragraf", dtByte, DataItemSub(), 0);
    return t.Rows();
}

DataItem* PorovAdminItemRows() {
    static TVXRowTable t;
    t.Run(dtString, {"Text znak", "Popis"})
        .Add("Default popis", dtBool)
        .Add("Hodnota", dtByte)
        .Add("Znak", dtString)
        .Add("KCP", dtDouble)
        .Add("Vaha", dtByte)
        .Add("Korekce", dtInt8)
        .Run(dtDouble, {"Soucin", "Soucin D"});
    return t.Rows();
}

// The three inputs share one item list; each class keeps its own copy of the rows.
DataItem* PorovAdminRows(TVXRowTable& t, TVXDataClass* item) {
    // The table comes from the caller because this function runs three times; a static one, as in
    // the other row functions, would be shared by all three classes.
    t.Run(dtByte, {"Typ porov", "Typ"})
        .Add("Popis", dtString)
        .Add("Zatrideni", dtWord)
        .Add("Take zatrideni", dtBool)
        .Run(dtWord, {"Stari", "Zivotnost", "Celkova zivotnost"})
        .Add("Opotrebeni", dtDouble)
        .Add("Opotrebeni ID", dtByte)
        .Add("OP", dtList, DC_OP());
    for (const char* name : {"Plocha", "Plocha B", "Plocha T", "Plocha G"})
        t.Add(name, dtList, DC_PLOCHA());
    // The item class is passed in and not fetched through Classes, whose static object is still
    // under construction at this moment.
    t.Add("Porovnani", dtList, item)
        .Add("Is nedostavba", dtBool)
        .Add("Nedostavba", dtDataObject, DC_NEDOKONCENA_STAVBA())
        .Add("VPodil", dtDataObject, DC_VLASTNICKY_PODIL())
        .Add("Is SPodil", dtBool)
        .Add("SPodil", dtDataObject, DC_VLASTNICKY_PODIL())
        .Add("Cena", dtDouble);
    return t.Rows();
}

DataItem* PorovAdminVRows() {
    static TVXRowTable t;
    // "KCPX" is an array of 40 doubles, so an index into it must stay from 0 to 39.
    t.Run(dtString, {"Nazev typ", "Nazev poloha"}, 0)
        .Run(dtDouble, {"Zakladni cena", "Celkem OP", "KCR"}, 0)
        .Array("KCPX", dtDouble, 40, 0)
        .Run(dtBool, {"Simple", "Is plocha", "Is OP"}, 0)
        .Run(dtDouble,
             {"SS", "SV", "SD", "PP", "PP B", "PP BU", "PP T", "PP TU", "PP C", "KCPR", "KD", "ZCU", "ZCK",
              "Vymera", "P cena", "Cena pozemku", "SPodil cena"},
             0)
        .Run(dtBool, {"Is result", "Is opotrebeni ID"}, 0)
        .Run(dtString, {"Opotrebeni text", "Paragraf", "PNum"}, 0)
        .Run(dtBool, {"USED NEDOSTAVBA", "USED VPODIL", "USED SPODIL"}, 0);
    return t.Rows();
}

void InitMultistavba(TVXDataObject* r) {
    r->CreateDataObject("KP");
}

void InitPorovAdminItem(TVXDataObject* r) {
    r->SetBool("Default popis", true);
    r->SetByte("Hodnota", 2);
    r->SetByte("Vaha", 0);
    r->SetInt8("Korekce", 0);
}

// Shared start of the three input records, which differ just in "Typ porov": 1 for
// DC_POROV_ADMIN_B, 0 for DC_POROV_ADMIN_G and 2 for DC_POROV_ADMIN_CH. "Typ" is a separate item
// and starts at 0 in each.
void InitPorovAdmin(TVXDataObject* r, uint8_t kind) {
    r->SetBool("Take zatrideni", true);
    r->SetDouble("Opotrebeni", 0.0);
    r->SetByte("Opotrebeni ID", 1);
    r->SetWord("Zatrideni", 0);
    r->SetByte("Typ", 0);
    r->SetByte("Typ porov", kind);
    // All three nested records are made at once, whatever the matching "Is" items say, so code
    // that switches one on later finds it present.
    for (const char* nested : {"Nedostavba", "VPodil", "SPodil"})
        r->CreateDataObject(nested);
}

// The class takes a function with the record as its one argument, so each kind needs a small
// wrapper of its own.
void InitPorovAdminByt(TVXDataObject* r) {
    InitPorovAdmin(r, 1);
}
void InitPorovAdminGaraz(TVXDataObject* r) {
    InitPorovAdmin(r, 0);
}
void InitPorovAdminChata(TVXDataObject* r) {
    InitPorovAdmin(r, 2);
}

// C++ constructs members in the order of declaration and destroys them in reverse. Therefore
// porovItem and the three row tables must stand above the comparison classes that use them, and
// they also outlive those classes.
struct ComparisonClasses {
    TVXDataClass multistavba{"DC_MULTISTAVBA", 0, MultistavbaRows(), 0, &InitMultistavba};
    TVXDataClass multistavbaV{"DC_MULTISTAVBA_V", 0, MultistavbaVRows()};
    TVXDataClass porovItem{"DC_POROV_ADMIN_ITEM", 0, PorovAdminItemRows(), 0, &InitPorovAdminItem};
    TVXRowTable bytRows, garazRows, chataRows;
    TVXDataClass porovByt{"DC_POROV_ADMIN_B", 0, PorovAdminRows(bytRows, &porovItem), 0, &InitPorovAdminByt};
    TVXDataClass porovGaraz{"DC_POROV_ADMIN_G", 0, PorovAdminRows(garazRows, &porovItem), 0,
                            &InitPorovAdminGaraz};
    TVXDataClass porovChata{"DC_POROV_ADMIN_CH", 0, PorovAdminRows(chataRows, &porovItem), 0,
                            &InitPorovAdminChata};
    TVXDataClass porovV{"DC_POROV_ADMIN_V", 0, PorovAdminVRows()};
};

// The other registrations must come before the static object, whose row tables call functions such
// as DC_KP and DC_OP.
ComparisonClasses& Classes() {
    RegisterAdjustmentRecordClasses();
    RegisterBuildingRecordClasses();
    static ComparisonClasses classes;
    return classes;
}

} // namespace

void RegisterComparisonRecordClasses() {
    Classes();
}

TVXDataClass* DC_MULTISTAVBA() {
    return &Classes().multistavba;
}
TVXDataClass* DC_MULTISTAVBA_V() {
    return &Classes().multistavbaV;
}
TVXDataClass* DC_POROV_ADMIN_B() {
    return &Classes().porovByt;
}
TVXDataClass* DC_POROV_ADMIN_G() {
    return &Classes().porovGaraz;
}
TVXDataClass* DC_POROV_ADMIN_CH() {
    return &Classes().porovChata;
}
TVXDataClass* DC_POROV_ADMIN_V() {
    return &Classes().porovV;
}
