#include "StructureRecords.h"

#include "AdjustmentRecords.h"
#include "BuildingRecords.h"
#include "RecordTables.h"
#include "VXDataObject.h"

namespace {

DataItem* IngStavbaRows() {
    static TVXRowTable t;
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

void InitIngStavba(TVXDataObject* r) {
    r->SetByte("MainTyp", 0);
    r->SetByte("Objekt", 1);
    r->SetByte("Konstrukce", 1);
    r->SetByte("Typ", 1);
    r->SetDouble("Jed cena", 3467.0);
    for (const char* nested :
         {"KP", "Pamatka", "Nedostavba", "Opotrebeni", "Radon", "VPodil", "AdditionalBUZ"})
        r->CreateDataObject(nested);
}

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

struct StructureClasses {
    TVXDataClass ingStavba{"DC_ING_STAVBA", 0, IngStavbaRows(), 0, &InitIngStavba};
    TVXDataClass ingStavbaV{"DC_ING_STAVBA_V", 0, IngStavbaVRows()};
    TVXDataClass studna{"DC_STUDNA", 0, StudnaRows(), 0, &InitStudna};
    TVXDataClass studnaV{"DC_STUDNA_V", 0, StudnaVRows()};
};

StructureClasses& Classes() {
    RegisterAdjustmentRecordClasses();
    RegisterBuildingRecordClasses();
    static StructureClasses classes;
    return classes;
}

} // namespace

void RegisterStructureRecordClasses() {
    Classes();
}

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
