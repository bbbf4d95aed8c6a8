/*
 * Builds the record classes of the structures by pairing, for each class, a table of rows (item
 * name, type, nested class) with an optional function that gives a record its starting values. The
 * accessors and the register function go through Classes(), which first registers the records
 * nested here and then constructs the classes once, in declaration order. The classes with the
 * suffix _V carry a separate set of items, such as the USED switches, and have no starting-value
 * function. Each row function appends to its own static table, so it must run only once;
 * constructing StructureClasses is what calls it.
 */
#include "StructureRecords.h"

#include "AdjustmentRecords.h"
#include "AdminIncomeRecords.h"
#include "BuildingRecords.h"
#include "RecordTables.h"
#include "VXDataObject.h"

#include <initializer_list>

namespace {

// The table is static so that the rows handed to the class outlive this call. It is constructed
// while the static in Classes() is still being initialized, so it is finished earlier and
// destroyed later than the class built from it. A second call would append all the items to the
// same table again.
DataItem* IngStavbaRows() {
    static TVXRowTable t;
    // Run adds one item per name, all of one type and in the order given; the number after the
    // names applies to the whole run. The nested classes are fetched while the table is being
    // built, which is why Classes() registers them beforehand.
    t.Run(dtByte, {"MainTyp", "Objekt", "Konstrukce", "Typ"})
        .Add("Mnozstvi", dtExpression)
        .Run(dtDouble, {"Jed cena", "Hloubka"})
        .Add("Stavba movita", dtBool)
        .Add("Keep next", dtBool, DataItemSub(), 0)
        .Add("KP", dtDataObject, DC_KP())
        .Add("Pamatka", dtDataObject, DC_KULTURNI_PAMATKA())
        .Add("Opotrebeni", dtDataObject, DC_OPOTREBENI_BASE())
        .Add("Nedostavba", dtDataObject, DC_NEDOKONCENA_STAVBA())
        .Add("Radon", dtDataObject, DC_RADON())
        .Add("VPodil", dtDataObject, DC_VLASTNICKY_PODIL())
        .Add("AdditionalBUZ", dtDataObject, DC_ADDITIONAL())
        .Add("Is FullFuture", dtBool, DataItemSub(), 0)
        .Run(dtDouble, {"NCena", "ZCena", "Cena"}, 0);
    return t.Rows();
}

// The five USED switches match the nested records Pamatka, Nedostavba, Opotrebeni, Radon and
// VPodil of IngStavbaRows; KP and AdditionalBUZ have none. BUZ_Opotrebeni, BUZ_VHS and BUZ_VHB
// stand before the two word items here, but after them in the wells and the outdoor works, so find
// these items by name and not by position.
DataItem* IngStavbaVRows() {
    static TVXRowTable t;
    t.Run(dtByte, {"Paragraf", "Par movita"}, 0)
        .Run(dtString, {"Nazev typu", "Nazev titulek1", "Nazev druhu", "Nazev titulek2", "Nazev spec"}, 0)
        .Run(dtDouble, {"Prirazka", "Jed cena"}, 0)
        .Run(dtString, {"Jednotka", "Jednotka ex"}, 0)
        .Add("Is hloubka", dtBool, DataItemSub(), 0)
        .Run(dtDouble, {"Upravena cena", "M cena"}, 0)
        .Add("Kod SKP", dtString, DataItemSub(), 0)
        .Add("K5", dtDouble, DataItemSub(), 0)
        .Add("Priloha K5", dtByte, DataItemSub(), 0)
        .Run(dtDouble, {"KI", "KP", "OKP", "Korekce"}, 0)
        .Run(dtByte, {"PKI", "PKP"}, 0)
        .Add("Par KKP", dtString, DataItemSub(), 0)
        .Run(dtBool,
             {"Is KKP", "Is KP", "Is KI", "USED PAMATKA", "USED NEDOSTAVBA", "USED OPOTREBENI", "USED RADON",
              "USED VPODIL"},
             0)
        .Run(dtDouble,
             {"BUZ_ZP", "BUZ_OP", "BUZ_JCS", "BUZ_JCena", "BUZ_Rozestavenost", "BUZ_RCS", "BUZ_RCB",
              "BUZ_Opotrebeni", "BUZ_VHS", "BUZ_VHB"},
             0)
        .Run(dtWord, {"BUZ_Stari", "BUZ_Dalsi zivotnost"}, 0);
    return t.Rows();
}

// The pumps and the kombi part have parallel groups: a bool switch, three word items and a double
// each. The table ends with the single price Cena, where the other structures have NCena, ZCena
// and Cena.
DataItem* StudnaRows() {
    static TVXRowTable t;
    t.Add("Typ", dtByte)
        .Add("Prumer", dtWord)
        .Run(dtDouble, {"Hloubka", "Hloubka kop"})
        .Run(dtByte, {"El pumpa", "Man pumpa"})
        .Add("Is opotrebeni pumpy", dtBool)
        .Run(dtWord, {"Pumpy stari", "Pumpy predpokl ziv", "Pumpy celk ziv"})
        .Add("Opotrebeni pump", dtDouble)
        .Add("Is opotrebeni kombi", dtBool)
        .Run(dtWord, {"Kombi stari", "Kombi predpokl ziv", "Kombi celk ziv"})
        .Add("Opotrebeni kombi", dtDouble)
        .Add("Slouzi trvale", dtBool)
        .Add("Koeficient K5", dtDouble)
        .Add("KP", dtDataObject, DC_KP())
        .Add("Pamatka", dtDataObject, DC_KULTURNI_PAMATKA())
        .Add("Opotrebeni", dtDataObject, DC_OPOTREBENI_BASE())
        .Add("Nedostavba", dtDataObject, DC_NEDOKONCENA_STAVBA())
        .Add("Radon", dtDataObject, DC_RADON())
        .Add("VPodil", dtDataObject, DC_VLASTNICKY_PODIL())
        .Add("Cena", dtDouble, DataItemSub(), 0);
    return t.Rows();
}

// Most names are in capitals, unlike the same items of the other classes ("PARAGRAF" here,
// "Paragraf" there), while a few such as "Priloha K5" and "Is KKP" are not. Copy a name exactly as
// this table spells it.
DataItem* StudnaVRows() {
    static TVXRowTable t;
    t.Add("PARAGRAF", dtByte, DataItemSub(), 0)
        .Run(dtString, {"NAZEV TYPU STUDNY", "KOD SKP"}, 0)
        .Run(dtBool,
             {"IS VRTANA", "IS KOPANA", "IS KOMBINOVANA", "IS MAN PUMPA", "IS EL PUMPA", "IS GREAT FIVE",
              "IS GREAT TEN", "IS SUCHA"},
             0)
        .Run(dtDouble,
             {"ZBYT CENA", "VRT CENA", "ZBYT HLOUBKA", "VRT HLOUBKA", "JCENA", "JCMP", "JCEP", "VRT JCENA",
              "KONST J5", "KONST J10", "KONST C5", "KONST C10", "EL PUMPA CENA", "MAN PUMPA CENA",
              "ZAKLADNI CENA", "U CENA", "V CENA", "O CENA", "K5"},
             0)
        .Add("Priloha K5", dtByte, DataItemSub(), 0)
        .Run(dtDouble, {"KI", "KP", "OKP"}, 0)
        .Run(dtBool, {"Is KKP", "IS KOEF", "IS KI", "IS KP"}, 0)
        .Run(dtByte, {"PKI", "PKP"}, 0)
        .Add("Par KKP", dtString, DataItemSub(), 0)
        .Add("Korekce", dtDouble, DataItemSub(), 0)
        .Run(dtBool,
             {"USED PAMATKA", "USED OPOTREBENI", "USED NEDOSTAVBA", "USED RADON", "USED VPODIL",
              "IS OPOTREBENI KOMBI", "IS OPOTREBENI PUMP", "IS SPECIAL OPOTREBENI"},
             0)
        .Run(dtDouble,
             {"OPOTREBENI PUMP CENA", "OPOTREBENI KOMBI CENA", "PUMPY CENA", "VRT CENA UPR", "BUZ_ZP",
              "BUZ_OP", "BUZ_JCS", "BUZ_JCena", "BUZ_Rozestavenost", "BUZ_RCS", "BUZ_RCB"},
             0)
        .Run(dtWord, {"BUZ_Stari", "BUZ_Dalsi zivotnost"}, 0)
        .Run(dtDouble, {"BUZ_Opotrebeni", "BUZ_VHS", "BUZ_VHB"}, 0);
    return t.Rows();
}

// The adjustment records in the order the other structures keep them.
void AddAdjustments(TVXRowTable& t) {
    // Only DC_JINA_STAVBA and DC_UPRAVA take these rows from here. The engineering structures,
    // wells and cemetery structures list the same six inline, so a change of the set has to be
    // made in those tables too, and in the functions that create the nested records by these
    // names.
    t.Add("KP", dtDataObject, DC_KP())
        .Add("Pamatka", dtDataObject, DC_KULTURNI_PAMATKA())
        .Add("Opotrebeni", dtDataObject, DC_OPOTREBENI_BASE())
        .Add("Nedostavba", dtDataObject, DC_NEDOKONCENA_STAVBA())
        .Add("Radon", dtDataObject, DC_RADON())
        .Add("VPodil", dtDataObject, DC_VLASTNICKY_PODIL());
}

// "Kp" is a plain number and "KP", added with the adjustments, a nested record: the two names
// differ only in case, so the spelling decides which item is meant.
DataItem* JinaStavbaRows() {
    static TVXRowTable t;
    t.Run(dtDouble, {"Vychozi cena", "Ki", "Kp"}).Add("Keep next", dtBool, DataItemSub(), 0);
    AddAdjustments(t);
    // Vynos comes from the income records, the reason Classes() registers those as well. The
    // closing prices are NCENA and ZCENA in capitals, unlike NCena and ZCena elsewhere.
    t.Add("Vynos", dtDataObject, DC_VYNOSOVA_ADMIN()).Run(dtDouble, {"NCENA", "ZCENA", "Cena"}, 0);
    return t.Rows();
}

// One USED switch for each nested record of JinaStavbaRows except KP; this is the only class here
// with USED VYNOS, as only its structure nests Vynos.
DataItem* JinaStavbaVRows() {
    static TVXRowTable t;
    t.Add("Paragraf", dtByte, DataItemSub(), 0)
        .Run(dtBool, {"Is Ki", "Is Kp"}, 0)
        .Run(dtByte, {"PKI", "PKP"}, 0)
        .Add("PAR KKP", dtString, DataItemSub(), 0)
        .Run(
            dtBool,
            {"USED PAMATKA", "USED NEDOSTAVBA", "USED OPOTREBENI", "USED RADON", "USED VYNOS", "USED VPODIL"},
            0);
    return t.Rows();
}

// Of the adjustments a demolition takes only VPodil, so its _V class has the one switch USED
// VPODIL.
DataItem* DemoliceRows() {
    static TVXRowTable t;
    t.Run(dtDouble, {"Zbyt cena materialu", "Naklady na odstraneni"})
        .Add("VPodil", dtDataObject, DC_VLASTNICKY_PODIL())
        .Run(dtDouble, {"NCena", "ZCena", "Cena"}, 0);
    return t.Rows();
}

DataItem* DemoliceVRows() {
    static TVXRowTable t;
    t.Add("Paragraf", dtByte, DataItemSub(), 0).Add("USED VPODIL", dtBool, DataItemSub(), 0);
    return t.Rows();
}

DataItem* ItemHrbitovRows() {
    static TVXRowTable t;
    t.Add("Nazev", dtString)
        .Run(dtByte, {"Typ", "Material"})
        .Add("Mnozstvi", dtExpression)
        .Add("Jed cena", dtDouble);
    return t.Rows();
}

// The item class comes in as a parameter because Classes() is still initializing its static when
// this runs. Asking Classes() for it here would enter that initialization again, which is
// undefined behaviour in C++.
DataItem* HrbitovRows(TVXDataClass* item) {
    static TVXRowTable t;
    t.Add("H konstrukce", dtList, item)
        .Add("Pripocist montaz", dtBool)
        .Add("Cena zarizeni", dtDouble)
        .Add("Keep next", dtBool, DataItemSub(), 0)
        .Add("KP", dtDataObject, DC_KP())
        .Add("Pamatka", dtDataObject, DC_KULTURNI_PAMATKA())
        .Add("Opotrebeni", dtDataObject, DC_OPOTREBENI_BASE())
        .Add("Nedostavba", dtDataObject, DC_NEDOKONCENA_STAVBA())
        .Add("Radon", dtDataObject, DC_RADON())
        .Add("VPodil", dtDataObject, DC_VLASTNICKY_PODIL())
        .Run(dtDouble, {"NCena", "ZCena", "Cena"}, 0);
    return t.Rows();
}

DataItem* HrbitovItemVRows() {
    static TVXRowTable t;
    t.Add("Cena konstrukce", dtDouble, DataItemSub(), 0)
        .Run(dtString, {"Nazev material", "Nazev typ"}, 0)
        .Run(dtBool, {"Metry", "Kubiky", "Kusy", "Plocha"}, 0);
    return t.Rows();
}

// Is mezisoucet shares a run with the USED switches but belongs to no nested record; the other
// five pair with the nested records of HrbitovRows, KP again having none.
DataItem* HrbitovVRows() {
    static TVXRowTable t;
    t.Add("Paragraf", dtByte, DataItemSub(), 0)
        .Run(dtDouble, {"Cena montaze", "Upravena cena", "Zakladni cena"}, 0)
        .Add("Kod SKP", dtString, DataItemSub(), 0)
        .Add("K5", dtDouble, DataItemSub(), 0)
        .Add("Priloha K5", dtByte, DataItemSub(), 0)
        .Run(dtDouble, {"KI", "KP", "Korekce", "OKP"}, 0)
        .Run(dtBool, {"Is KKP", "Is K5", "Is KI", "Is KP"}, 0)
        .Run(dtByte, {"PKI", "PKP"}, 0)
        .Add("Par KKP", dtString, DataItemSub(), 0)
        .Run(dtBool,
             {"Is mezisoucet", "USED PAMATKA", "USED OPOTREBENI", "USED NEDOSTAVBA", "USED RADON",
              "USED VPODIL"},
             0);
    return t.Rows();
}

// The adjustments stand between the structure's own items and the prices, so the table is built in
// three steps on the same static.
DataItem* UpravaRows() {
    static TVXRowTable t;
    t.Add("Procento", dtDouble)
        .Add("Druh", dtWord)
        .Add("Mnozstvi", dtExpression)
        .Add("Jednotka", dtString)
        .Add("Jed cena", dtDouble)
        .Add("Stavba movita", dtBool)
        .Add("Rozestavenost", dtDouble);
    AddAdjustments(t);
    // No number follows the names here, so the three prices get the default of Run and not the 0
    // that the other structures pass for theirs.
    t.Run(dtDouble, {"NCena", "ZCena", "Cena"});
    return t.Rows();
}

DataItem* UpravaItemVRows() {
    static TVXRowTable t;
    t.Add("Nazev", dtString, DataItemSub(), 0).Add("Cena", dtDouble, DataItemSub(), 0);
    return t.Rows();
}

// Seznam lists records of the class passed in, DC_UPRAVA_ITEM_V, each a name and a price. It is a
// parameter for the same reason as in HrbitovRows: the classes are still under construction.
DataItem* UpravaVRows(TVXDataClass* item) {
    static TVXRowTable t;
    t.Run(dtByte, {"Paragraf", "Par movita"}, 0)
        .Run(dtString, {"Titulek", "PJednotka", "Nazev typ"}, 0)
        .Add("Zakladni cena", dtDouble, DataItemSub(), 0)
        .Add("Kod SKP", dtString, DataItemSub(), 0)
        .Add("K5", dtDouble, DataItemSub(), 0)
        .Add("Priloha K5", dtByte, DataItemSub(), 0)
        .Run(dtDouble, {"KI", "KP", "OKP"}, 0)
        .Add("Is KKP", dtBool, DataItemSub(), 0)
        .Run(dtDouble, {"Jed cena", "MCena"}, 0)
        .Run(dtBool, {"No jine", "Is K5", "Is KP", "Is KI"}, 0)
        .Run(dtByte, {"PKI", "PKP"}, 0)
        .Add("Par KKP", dtString, DataItemSub(), 0)
        .Add("Korekce", dtDouble, DataItemSub(), 0)
        .Run(dtBool, {"USED PAMATKA", "USED NEDOSTAVBA", "USED OPOTREBENI", "USED RADON", "USED VPODIL"}, 0)
        .Add("Seznam", dtList, item, 0)
        .Run(dtDouble, {"Cena staveb", "Procento koef"}, 0)
        .Add("Is simple", dtBool, DataItemSub(), 0)
        .Run(dtDouble,
             {"BUZ_ZP", "BUZ_OP", "BUZ_JCS", "BUZ_JCena", "BUZ_Rozestavenost", "BUZ_RCS", "BUZ_RCB"}, 0)
        .Run(dtWord, {"BUZ_Stari", "BUZ_Dalsi zivotnost"}, 0)
        .Run(dtDouble, {"BUZ_Opotrebeni", "BUZ_VHS", "BUZ_VHB"}, 0);
    return t.Rows();
}

// Creates the nested records of a new record by item name. Each name must be a dtDataObject row of
// that record's class, spelled the same way; a nested item added to a table needs its name added
// to the list of the matching starting function too.
void CreateNested(TVXDataObject* r, std::initializer_list<const char*> nested) {
    for (const char* name : nested)
        r->CreateDataObject(name);
}

// Both coefficients start at 1.0, which changes nothing in a multiplication. "Kp" is the number
// set here, "KP" the nested record created below.
void InitJinaStavba(TVXDataObject* r) {
    r->SetDouble("Kp", 1.0);
    r->SetDouble("Ki", 1.0);
    CreateNested(r, {"KP", "Pamatka", "Opotrebeni", "Nedostavba", "Radon", "VPodil", "Vynos"});
}

void InitDemolice(TVXDataObject* r) {
    r->CreateDataObject("VPodil");
}

void InitHrbitovItem(TVXDataObject* r) {
    r->SetByte("Typ", 0);
    r->SetByte("Material", 0);
    // A fixed number, not looked up from the two codes above: starting with other codes would
    // leave this price as it is. Nazev and Mnozstvi get no starting value here.
    r->SetDouble("Jed cena", 1019.0);
}

// The order differs from the rows (Radon before Nedostavba); the records are created by name, so
// the list need not follow the table.
void InitHrbitov(TVXDataObject* r) {
    CreateNested(r, {"KP", "Pamatka", "Opotrebeni", "Radon", "Nedostavba", "VPodil"});
}

// Starts with Druh 1, 5.0 in Procento and 100.0 in Rozestavenost; the quantity, the unit and its
// price are not set here.
void InitUprava(TVXDataObject* r) {
    r->SetWord("Druh", 1);
    r->SetDouble("Procento", 5.0);
    r->SetDouble("Rozestavenost", 100.0);
    CreateNested(r, {"KP", "Pamatka", "Nedostavba", "Opotrebeni", "Radon", "VPodil"});
}

// The codes start at 0, 1, 1, 1 and the unit price is a literal beside them, so changing a
// starting code does not change the price.
void InitIngStavba(TVXDataObject* r) {
    r->SetByte("MainTyp", 0);
    r->SetByte("Objekt", 1);
    r->SetByte("Konstrukce", 1);
    r->SetByte("Typ", 1);
    r->SetDouble("Jed cena", 3467.0);
    // The usual six nested records and AdditionalBUZ, which only this class has.
    for (const char* nested :
         {"KP", "Pamatka", "Nedostavba", "Opotrebeni", "Radon", "VPodil", "AdditionalBUZ"})
        r->CreateDataObject(nested);
}

// Both pump codes and both wear numbers start at zero, and Slouzi trvale is the one switch turned
// on. The depths, the ages and K5 are not set here.
void InitStudna(TVXDataObject* r) {
    r->SetByte("Typ", 0);
    r->SetByte("El pumpa", 0);
    r->SetByte("Man pumpa", 0);
    r->SetWord("Prumer", 0);
    r->SetBool("Slouzi trvale", true);
    r->SetDouble("Opotrebeni pump", 0.0);
    r->SetDouble("Opotrebeni kombi", 0.0);
    for (const char* nested : {"KP", "Pamatka", "Nedostavba", "Opotrebeni", "Radon", "VPodil"})
        r->CreateDataObject(nested);
}

// Members are constructed in declaration order and destroyed in reverse, so this order is the
// registration order that the header promises. A class listed by another must stand before it:
// itemHrbitov before hrbitov and upravaItemV before upravaV, since the row functions receive their
// addresses.
struct StructureClasses {
    TVXDataClass ingStavba{"DC_ING_STAVBA", 0, IngStavbaRows(), 0, &InitIngStavba};
    TVXDataClass ingStavbaV{"DC_ING_STAVBA_V", 0, IngStavbaVRows()};
    TVXDataClass studna{"DC_STUDNA", 0, StudnaRows(), 0, &InitStudna};
    TVXDataClass studnaV{"DC_STUDNA_V", 0, StudnaVRows()};
    TVXDataClass jinaStavba{"DC_JINA_STAVBA", 0, JinaStavbaRows(), 0, &InitJinaStavba};
    TVXDataClass jinaStavbaV{"DC_JINA_STAVBA_V", 0, JinaStavbaVRows()};
    TVXDataClass demolice{"DC_DEMOLICE", 0, DemoliceRows(), 0, &InitDemolice};
    TVXDataClass demoliceV{"DC_DEMOLICE_V", 0, DemoliceVRows()};
    TVXDataClass itemHrbitov{"DC_ITEM_HRBITOV", 0, ItemHrbitovRows(), 0, &InitHrbitovItem};
    TVXDataClass hrbitov{"DC_HRBITOVNI_STAVBA", 0, HrbitovRows(&itemHrbitov), 0, &InitHrbitov};
    TVXDataClass hrbitovItemV{"DC_HRBITOV_ITEM_V", 0, HrbitovItemVRows()};
    TVXDataClass hrbitovV{"DC_HRBITOVNI_STAVBA_V", 0, HrbitovVRows()};
    TVXDataClass uprava{"DC_UPRAVA", 0, UpravaRows(), 0, &InitUprava};
    TVXDataClass upravaItemV{"DC_UPRAVA_ITEM_V", 0, UpravaItemVRows()};
    TVXDataClass upravaV{"DC_UPRAVA_V", 0, UpravaVRows(&upravaItemV)};
};

// The way to every class of this file: the first call builds them all, later calls return the same
// object.
StructureClasses& Classes() {
    // These three must come before the static below. Function statics are destroyed in the reverse
    // order of their construction, so the nested classes built here first also outlive the
    // structure classes that refer to them.
    RegisterAdjustmentRecordClasses();
    RegisterBuildingRecordClasses();
    RegisterAdminIncomeRecordClasses();
    // Constructed on the first pass only, which is what keeps each row function to a single call.
    static StructureClasses classes;
    return classes;
}

} // namespace

// The returned reference is dropped; the call is made for the construction it causes.
void RegisterStructureRecordClasses() {
    Classes();
}

// This and the following accessors register the classes when needed, so they work without an
// earlier RegisterStructureRecordClasses(). The pointers stay owned by the static in Classes().
TVXDataClass* DC_ING_STAVBA() {
    return &Classes().ingStavba;
}
TVXDataClass* DC_ING_STAVBA_V() {
    return &Classes().ingStavbaV;
}
TVXDataClass* DC_STUDNA() {
    return &Classes().studna;
}
TVXDataClass* DC_STUDNA_V() {
    return &Classes().studnaV;
}
TVXDataClass* DC_JINA_STAVBA() {
    return &Classes().jinaStavba;
}
TVXDataClass* DC_JINA_STAVBA_V() {
    return &Classes().jinaStavbaV;
}
TVXDataClass* DC_DEMOLICE() {
    return &Classes().demolice;
}
TVXDataClass* DC_DEMOLICE_V() {
    return &Classes().demoliceV;
}
TVXDataClass* DC_HRBITOVNI_STAVBA() {
    return &Classes().hrbitov;
}
TVXDataClass* DC_HRBITOVNI_STAVBA_V() {
    return &Classes().hrbitovV;
}
TVXDataClass* DC_UPRAVA() {
    return &Classes().uprava;
}
TVXDataClass* DC_UPRAVA_V() {
    return &Classes().upravaV;
}
