/*
 * Defines the row tables and starting values of two input and two report record classes of the
 * income method, and builds them in one function-local static. The accessors and the registering
 * function go through Classes(), which first registers the classes nested in these records and
 * then builds the four in member order. Each row function runs during that build and hands its
 * class a pointer into a static table. Since the tables are finished before the static that uses
 * them, they are destroyed after it.
 */
#include "AdminIncomeRecords.h"

#include "AdjustmentRecords.h"
#include "BuildingRecords.h"
#include "IncomeRecords.h"
#include "RecordTables.h"
#include "VXDataObject.h"
#include "VXStartImage.h"

namespace {

// The static table keeps the returned rows valid after the call. A second call would run the Add
// chain on the same table again, so the one-time build in AdminIncomeClasses is its only caller.
DataItem* VynosovaAdminRows() {
    static TVXRowTable t;
    t.Add("Is vynos", dtBool)
        .Run(dtDouble, {"Rocni najemne", "Kapitalizace", "Dan z nemovitosti", "Pojistne nemovitosti",
                        "Procento", "Odpisy", "Udrzba", "Sprava", "Najemne z pozemku"})
        .Add("Druh kap", dtByte)
        .Run(dtDouble, {"Vychozi cena", "Vychozi cena bez"}, 0)
        .Add("VPodil", dtDataObject, DC_VLASTNICKY_PODIL());
    return t.Rows();
}

// Both Vynosy lists hold DC_VYNOS_ITEM and both Seznam lists hold DC_MULTI_ITEM, so a change to
// either item class affects two lists here.
DataItem* VynosovaRows() {
    static TVXRowTable t;
    t.Add("Vynosy", dtList, DC_VYNOS_ITEM())
        .Add("Vynosy obvykle", dtList, DC_VYNOS_ITEM())
        .Run(dtByte, {"Druh kap", "Oceneni"})
        .Add("Poz same owner", dtBool)
        .Add("Najem poz", dtDouble)
        .Add("Is auto poz", dtBool)
        .Run(dtDouble, {"Cena poz", "Celk vymera", "Real vymera"})
        .Add("Is auto stavba", dtBool)
        .Run(dtDouble, {"Nakl cena", "Nakl cena bez opot"})
        .Add("Zivotnost", dtWord)
        .Run(dtDouble, {"Opravy", "Sprava", "Dane", "Pojistne"})
        .Add("Skupina", dtByte)
        .Add("Zduvodneni skupiny", dtRichText)
        .Run(dtDouble, {"Nakl cena poz", "Najemne z pozemku"})
        .Add("Seznam", dtList, DC_MULTI_ITEM())
        .Add("Seznam pozemky", dtList, DC_MULTI_ITEM())
        .Add("Korekce multistavba", dtByte)
        .Add("VPodil", dtDataObject, DC_VLASTNICKY_PODIL())
        .Add("Cena", dtDouble);
    return t.Rows();
}

DataItem* VynosovaAdminVRows() {
    static TVXRowTable t;
    t.Add("Paragraf", dtString, DataItemSub(), 0)
        .Add("Par min", dtByte, DataItemSub(), 0)
        .Add("Is druh kap", dtBool, DataItemSub(), 0)
        .Add("Druh kap", dtString, DataItemSub(), 0)
        .Add("Kapitalizace", dtDouble, DataItemSub(), 0)
        .Add("Odpisy procentem", dtBool, DataItemSub(), 0)
        .Run(dtDouble, {"Max proc", "Odpisy", "U najemne"}, 0)
        .Run(dtBool, {"Is nulova cena", "Is mod"}, 0)
        .Run(dtDouble, {"Cena V", "Cena N", "Cena C"}, 0);
    return t.Rows();
}

DataItem* VynosovaVRows() {
    static TVXRowTable t;
    t.Add("Druh kap", dtString, DataItemSub(), 0)
        .Add("Is vynosy obvykle", dtBool, DataItemSub(), 0)
        .Run(dtDouble,
             {"Vynos1", "Vynos2", "Vynos c", "Odpisy", "Udrzba", "Naklady", "HZisk", "Zisk", "Kapitalizace",
              "Vynosova hodnota", "Real cena", "Minus poz"},
             0)
        .Run(dtBool, {"Is minus poz", "Is min", "Is areal pozemek"}, 0)
        .Run(dtDouble, {"CV", "CN", "R"}, 0)
        .Add("Kombinace", dtString, DataItemSub(), 0)
        .Add("Hodnota", dtDouble, DataItemSub(), 0)
        .Run(dtString, {"Skupina str", "Skupina znak"}, 0)
        .Run(dtByte, {"Paragraf vynos", "Priloha kap"}, 0)
        .Add("Priloha skupiny", dtString, DataItemSub(), 0)
        .Run(dtDouble, {"Kapit orig", "Kapit uprava"}, 0)
        .Add("USED VPODIL", dtBool, DataItemSub(), 0);
    return t.Rows();
}

// Creating VPodil here means a new record already contains its nested ownership share record. Of
// the dtDouble fields only Kapitalizace gets a value, 14.0.
void InitVynosovaAdmin(TVXDataObject* r) {
    r->SetByte("Druh kap", 0);
    r->SetDouble("Kapitalizace", 14.0);
    r->CreateDataObject("VPodil");
}

// Each name and setter has to agree with the row in VynosovaRows: Zivotnost is a dtWord there, so
// its 30 goes through SetWord, while Opravy is a dtDouble and takes 0.5.
void InitVynosova(TVXDataObject* r) {
    r->SetByte("Druh kap", 0);
    r->SetByte("Oceneni", 0);
    r->SetByte("Skupina", 2);
    r->SetByte("Korekce multistavba", 0);
    r->SetBool("Poz same owner", true);
    r->SetBool("Is auto poz", true);
    r->SetBool("Is auto stavba", true);
    r->SetWord("Zivotnost", 30);
    r->SetDouble("Opravy", 0.5);
    r->CreateDataObject("VPodil");
}

struct AdminIncomeClasses {
    // Their init operations set constant values only: records of them start as copies.
    AdminIncomeClasses() {
        // The two report classes have no init operation and so nothing to declare. An operation
        // that depends on changing state must stay out of this list, because copied records would
        // repeat values taken earlier.
        for (auto* init : {&InitVynosovaAdmin, &InitVynosova})
            VXDeclareConstantInit(init);
    }
    TVXDataClass vynosovaAdmin{"DC_VYNOSOVA_ADMIN", 0, VynosovaAdminRows(), 0, &InitVynosovaAdmin};
    TVXDataClass vynosova{"DC_VYNOSOVA", 0, VynosovaRows(), 0, &InitVynosova};
    TVXDataClass vynosovaAdminV{"DC_VYNOSOVA_ADMIN_V", 0, VynosovaAdminVRows()};
    TVXDataClass vynosovaV{"DC_VYNOSOVA_V", 0, VynosovaVRows()};
};

AdminIncomeClasses& Classes() {
    // These calls come before the static so that the nested classes are registered first. Without
    // them, VynosovaRows would pull in DC_MULTI_ITEM halfway through the build, after
    // DC_VYNOSOVA_ADMIN had been registered.
    RegisterAdjustmentRecordClasses();
    RegisterBuildingRecordClasses();
    RegisterIncomeRecordClasses();
    static AdminIncomeClasses classes;
    return classes;
}

} // namespace

void RegisterAdminIncomeRecordClasses() {
    Classes();
}

TVXDataClass* DC_VYNOSOVA_ADMIN() {
    return &Classes().vynosovaAdmin;
}
TVXDataClass* DC_VYNOSOVA() {
    return &Classes().vynosova;
}
TVXDataClass* DC_VYNOSOVA_ADMIN_V() {
    return &Classes().vynosovaAdminV;
}
TVXDataClass* DC_VYNOSOVA_V() {
    return &Classes().vynosovaV;
}
