/*
 * Builds the three record classes of a pond valuation from row tables, once, at the first call of
 * the registration or of an accessor. The drain class goes into the input class as the row type of
 * "Stoky", and two adjustment classes are nested there as single records. Start functions then
 * give new drain and input records their first values, while the result class has none.
 */
#include "PondRecords.h"

#include "AdjustmentRecords.h"
#include "RecordTables.h"
#include "VXDataObject.h"

namespace {

// The table is static because the class is built on the rows it returns. A second run would add
// the same rows again, so this may be called only while the single PondClasses is being built.
DataItem* StokaRows() {
    static TVXRowTable t;
    t.Add("Typ", dtByte).Run(dtDouble, {"Sirka", "Delka"}).Run(dtDouble, {"Cena", "Jedn cena"}, 0);
    return t.Rows();
}

// The drain class comes in as a parameter because DC_STOKA() would enter Classes() again while its
// static is still being initialised, which C++ leaves undefined.
DataItem* RybnikRows(TVXDataClass* stoka, TVXDataClass* kp, TVXDataClass* podil) {
    static TVXRowTable t;
    t.Add("Rozloha", dtExpression)
        .Run(dtBool, {"Poloha poz", "Is bazina"})
        .Run(dtByte, {"Druh", "Typ hraze"})
        .Run(dtDouble, {"Delka hraze", "Sirka koruny", "Vyska hraze", "Hloubka vody"})
        .Add("Kbel", dtBool)
        .Add("Preliv", dtDouble)
        .Add("Stoky", dtList, stoka)
        .Array("Prirazky", dtBool, 16)
        .Array("Srazky", dtBool, 8)
        .Add("Stari", dtWord)
        .Add("Vyznam rybnika", dtByte)
        .Add("Zasobeni vodou", dtDouble)
        .Run(dtByte, {"Prutok", "Zazemneni", "Zacleneni", "Pristupnost", "Zabahneni", "Kontaminace"})
        .Add("KP", dtDataObject, kp)
        .Add("VPodil", dtDataObject, podil)
        .Run(dtDouble, {"NCena", "ZCena", "Cena"}, 0);
    return t.Rows();
}

DataItem* RybnikVRows() {
    static TVXRowTable t;
    t.Add("Paragraf", dtByte, DataItemSub(), 0)
        .Run(dtDouble, {"KR1", "KR2", "KR3", "KR4", "KR5", "KR6", "KR7", "KR8", "KR9", "KR0", "KI", "KP"}, 0)
        .Run(dtString, {"Typ plochy nazev", "Typ hraze nazev"}, 0)
        .Run(dtDouble, {"Jed cena pozemku", "Cena pozemku", "UCena pozemku", "Objem hraze", "Jed cena hraze"},
             0)
        .Run(dtBool, {"Hraz udolni", "Hraz bocni", "Hraz zahloubena"}, 0)
        .Run(dtDouble, {"Cena hraze", "Cena kbel"}, 0)
        .Run(dtBool, {"Is KR3", "Is kbel"}, 0)
        .Add("Cena preliv", dtDouble, DataItemSub(), 0)
        .Run(dtBool, {"Is preliv", "Is rybnik", "Is nadrz", "Is pozemek"}, 0)
        .Run(dtDouble, {"Cena stok", "Cena staveb", "Reprodukcni cena", "Upravena cena"}, 0)
        .Run(dtBool, {"Is KP", "Is KP poz", "Is KI", "Is KKP"}, 0)
        .Run(dtDouble, {"OKP", "KOREKCE KP"}, 0)
        .Add("PAR KKP", dtString, DataItemSub(), 0)
        .Run(dtByte, {"PKP", "PKI"}, 0)
        .Add("Par KKP", dtString, DataItemSub(), 0)
        .Run(dtBool, {"Is 540", "USED VPODIL"}, 0);
    return t.Rows();
}

void InitStoka(TVXDataObject* r) {
    r->SetByte("Typ", 0);
}

// Only the coded items and the age get an explicit zero; the areas, dimensions and yes/no items
// are not touched here. The two nested records are created at once, so that a new input already
// has them.
void InitRybnik(TVXDataObject* r) {
    for (const char* item : {"Prutok", "Zazemneni", "Zacleneni", "Pristupnost", "Zabahneni", "Kontaminace",
                             "Druh", "Typ hraze", "Vyznam rybnika"})
        r->SetByte(item, 0);
    r->SetWord("Stari", 0);
    r->CreateDataObject("KP");
    r->CreateDataObject("VPodil");
}

struct PondClasses {
    // Members are built in this order and destroyed in reverse, so the drain class exists before
    // the input class that refers to it and outlives it.
    TVXDataClass stoka{"DC_STOKA", 0, StokaRows(), 0, &InitStoka};
    TVXDataClass rybnik{"DC_RYBNIK", 0, RybnikRows(&stoka, DC_KP(), DC_VLASTNICKY_PODIL()), 0, &InitRybnik};
    TVXDataClass rybnikV{"DC_RYBNIK_V", 0, RybnikVRows()};
};

PondClasses& Classes() {
    static PondClasses classes;
    return classes;
}

} // namespace

void RegisterPondRecordClasses() {
    Classes();
}

TVXDataClass* DC_STOKA() {
    return &Classes().stoka;
}
TVXDataClass* DC_RYBNIK() {
    return &Classes().rybnik;
}
TVXDataClass* DC_RYBNIK_V() {
    return &Classes().rybnikV;
}
