#include "AdjustmentRecords.h"

#include "RecordTables.h"
#include "VXDataObject.h"
#include "VXString.h"

namespace {

DataItem* KpRows() {
    static TVXRowTable t;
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

void InitKp(TVXDataObject* r) {
    r->SetDouble("Korekce KP", 0.0);
    r->SetDouble("Korekce", 0.0);
    r->SetDword("Sel Ki", 463999000);
    r->SetDword("Map KP", 0);
}

void InitPodil(TVXDataObject* r) {
    r->SetDword("Podil 1", 1);
    r->SetDword("Podil 2", 1);
}

struct AdjustmentClasses {
    TVXDataClass kp{"DC_KP", 0, KpRows(), 0, &InitKp};
    TVXDataClass podil{"DC_VLASTNICKY_PODIL", 0, PodilRows(), 0, &InitPodil};
    TVXDataClass podilV{"DC_VLASTNICKY_PODIL_V", 0, PodilVRows()};
};

AdjustmentClasses& Classes() {
    static AdjustmentClasses classes;
    return classes;
}

} // namespace

void RegisterAdjustmentRecordClasses() {
    Classes();
}

TVXDataClass* DC_KP() {
    return &Classes().kp;
}
TVXDataClass* DC_VLASTNICKY_PODIL() {
    return &Classes().podil;
}
TVXDataClass* DC_VLASTNICKY_PODIL_V() {
    return &Classes().podilV;
}
