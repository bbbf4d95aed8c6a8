/*
 * Defines the record classes for easements: an item, the easement that holds three lists of such
 * items, and a separate V record. Each class takes its fields from a row table, and the first two
 * also name a function that sets starting values. All of them sit in one static object, created by
 * the first call of the register function or of any getter.
 */
#include "EasementRecords.h"

#include "AdjustmentRecords.h"
#include "RecordTables.h"
#include "VXBasic.h"
#include "VXDataObject.h"
#include "VXString.h"

namespace {

// The table is static and gets its rows on each call, so this may run only once; the single
// EasementClasses object sees to that.
DataItem* ItemRows() {
    static TVXRowTable t;
    t.Add("Jmeno", dtString).Run(dtDouble, {"KCena", "ICena", "Vymera", "JCena", "Procento"});
    return t.Rows();
}

DataItem* BremenaRows(TVXDataClass* item, TVXDataClass* podil) {
    static TVXRowTable t;
    t.Run(dtByte, {"Druh", "Druh doba", "Typ"})
        .Add("O Najem", dtList, item)
        .Add("S Najem", dtList, item)
        .Add("O Cena", dtList, item)
        .Add("Doba trvání", dtByte)
        .Add("Počet let", dtWord)
        .Add("Omezeni", dtByte)
        .Run(dtDouble,
             {"KCena", "Vymera", "JCena", "KCena S", "Vymera S", "JCena S", "Kapitalizace", "Uzitek"})
        .Add("VPodil", dtDataObject, podil)
        .Add("IsBremeno", dtBool)
        .Add("Doba", dtByte)
        .Add("Vychozi cena", dtDouble);
    return t.Rows();
}

DataItem* BremenaVRows() {
    static TVXRowTable t;
    t.Add("Druh bremene text", dtString, DataItemSub(), 0)
        .Run(dtBool,
             {"Is dozivoti", "Is VB1", "Is VB2", "Is VB3", "Is VB4", "Is VB5", "Is VB6", "Is SO", "Is SS",
              "Is O1", "Is O2", "Is max"},
             0)
        .Add("Doba trvani bremene", dtByte, DataItemSub(), 0)
        .Add("Orig cena", dtDouble, DataItemSub(), 0)
        .Add("Is negative", dtBool, DataItemSub(), 0)
        .Run(dtDouble, {"SO cena", "SS cena", "Rocni uzitek", "Bremeno"}, 0)
        .Add("USED VPODIL", dtBool, DataItemSub(), 0)
        .Run(dtDouble, {"MCena", "Cena"}, 0);
    return t.Rows();
}

void InitBremenaItem(TVXDataObject* r) {
    // NaN rather than zero, so that a value nobody has entered differs from an entered 0.
    for (const char* item : {"Vymera", "JCena", "KCena"})
        r->SetDouble(item, NaN_Double());
    r->SetDouble("Procento", 3.4);
}

void InitBremena(TVXDataObject* r) {
    for (const char* item : {"JCena", "KCena", "Vymera S", "JCena S", "KCena S"})
        r->SetDouble(item, NaN_Double());
    for (const char* item : {"Typ", "Druh", "Druh doba"})
        r->SetByte(item, 0);
    r->SetByte("Doba trvání"_vx.c_str(), 0);
    r->SetByte("Omezeni", 100);
    r->SetWord("Počet let"_vx.c_str(), 5);
    r->SetDouble("Kapitalizace", 3.4);
    // Creates the nested share object along with the record, so code that reads VPodil finds one.
    r->CreateDataObject("VPodil");
}

// Member order matters: bremena takes the address of item for its three lists, so item must be
// declared first. It is then also destroyed later.
struct EasementClasses {
    TVXDataClass item{"DC_VECNA_BREMENA_ITEM", 0, ItemRows(), 0, &InitBremenaItem};
    TVXDataClass bremena{"DC_VECNA_BREMENA", 0, BremenaRows(&item, DC_VLASTNICKY_PODIL()), 0, &InitBremena};
    TVXDataClass bremenaV{"DC_VECNA_BREMENA_V", 0, BremenaVRows()};
};

EasementClasses& Classes() {
    static EasementClasses classes;
    return classes;
}

} // namespace

void RegisterEasementRecordClasses() {
    Classes();
}

TVXDataClass* DC_VECNA_BREMENA_ITEM() {
    return &Classes().item;
}
TVXDataClass* DC_VECNA_BREMENA() {
    return &Classes().bremena;
}
TVXDataClass* DC_VECNA_BREMENA_V() {
    return &Classes().bremenaV;
}
