#include "MarketLandRecords.h"

#include "RecordTables.h"
#include "VXBasic.h"
#include "VXDataClassObject.h"
#include "VXList.h"
#include "VXString.h"

namespace {

DataItem* KorekceItemRows() {
    static TVXRowTable t;
    t.Add("Nazev", dtString)
        .Add("Operator", dtByte)
        .Add("Hodnota", dtDouble)
        .Add("Mezivysledek", dtDouble, DataItemSub(), 0)
        .Add("Op_str", dtString, DataItemSub(), 0);
    return t.Rows();
}

DataItem* KorekceRows(TVXDataClass* item) {
    static TVXRowTable t;
    t.Add("Is_korekce", dtBool)
        .Add("Korekce", dtList, item)
        .Add("Korekce V cena", dtDouble, DataItemSub(), 0);
    return t.Rows();
}

DataItem* PozemekTpRows() {
    static TVXRowTable t;
    t.Run(dtString, {"Nazev", "PC"}).Add("Vymera", dtDouble).Add("Cena", dtDouble, DataItemSub(), 0);
    return t.Rows();
}

DataItem* FaktorTpRows() {
    static TVXRowTable t;
    t.Add("Nazev", dtString)
        .Add("Hodnota_byte", dtByte)
        .Add("Hodnota_double", dtDouble)
        .Run(dtString, {"Hodnota_str", "Vlastni_popis"})
        .Run(dtString, {"Hodnota_out", "Popis_out"}, 0);
    return t.Rows();
}

DataItem* PozemkyTpRows(TVXDataClass* pozemek, TVXDataClass* faktor, TVXDataClass* korekce) {
    static TVXRowTable t;
    t.Add("Pozemky", dtList, pozemek)
        .Add("Vyuziti", dtByte)
        .Run(dtDouble, {"Podil_provoz", "Repr_cena", "Zast_plocha"})
        .Add("Tridy_polohy", dtList, faktor)
        .Add("Podil_trida_8", dtDouble, DataItemSub(), 0)
        .Add("Korekce", dtDataObject, korekce)
        .Add("Cena_final", dtDouble, DataItemSub(), 0);
    return t.Rows();
}

DataItem* PozemkyTpVRows() {
    static TVXRowTable t;
    t.Add("Vymera", dtDouble, DataItemSub(), 0)
        .Add("Vyuziti_popis", dtString, DataItemSub(), 0)
        .Add("Is_provozni", dtBool, DataItemSub(), 0)
        .Run(dtDouble,
             {"Vysl_trida", "Podil_ceny", "K_ost_poz", "Cena_stav", "Vymera_stav", "Jedn_cena_stav"}, 0)
        .Add("Is_ostatni", dtBool, DataItemSub(), 0)
        .Run(dtDouble, {"Cena_ost", "Vymera_ost", "Jedn_cena_ost", "Jedn_cena", "Celkova_cena"}, 0);
    return t.Rows();
}

// A plot of the index methods: name, parcel number, area and its price.
DataItem* PlotRows(TVXRowTable& t) {
    t.Run(dtString, {"Nazev", "PC"}).Add("Vymera", dtDouble).Add("Cena", dtDouble, DataItemSub(), 0);
    return t.Rows();
}

// The six coefficients A to F and a seventh element that belongs to none.
constexpr uint32_t kCoefficients = 7;

void AddCoefficients(TVXRowTable& t) {
    t.Array("K_Idx", dtByte, kCoefficients)
        .Array("K_Dbl", dtDouble, kCoefficients)
        .Array("K_Str", dtString, kCoefficients);
}

void InitCoefficients(TVXDataObject* r) {
    for (uint16_t i = 0; i < kCoefficients; ++i) {
        r->SetByte("K_Idx.%", 1, i);
        r->SetDouble("K_Dbl.%", 0.0, i);
    }
}

DataItem* PozemkyImRows(TVXDataClass* plot, TVXDataClass* korekce) {
    static TVXRowTable t;
    t.Add("Pozemky", dtList, plot).Add("Pozemky_ostatni", dtList, plot).Add("Zakl_cena", dtDouble);
    AddCoefficients(t);
    t.Add("Korekce", dtDataObject, korekce);
    return t.Rows();
}

DataItem* PozemkyImVRows() {
    static TVXRowTable t;
    t.Array("K", dtDouble, kCoefficients, 0)
        .Array("K_popis", dtString, kCoefficients, 0)
        .Run(dtDouble, {"Index", "Zakl_cena_stav", "Zakl_cena_ost"}, 0)
        .Run(dtBool, {"Is_stavebni", "Is_ostatni"}, 0)
        .Run(dtDouble,
             {"Vymera_stavebni", "Vymera_ostatni", "Cena_stavebni", "Cena_ostatni", "Cena_bez_kor", "Cena"},
             0);
    return t.Rows();
}

DataItem* SrovPozemekSimRows() {
    static TVXRowTable t;
    t.Add("Nazev", dtString).Add("Jedn_cena", dtDouble);
    AddCoefficients(t);
    t.Add("Index", dtDouble)
        .Array("K", dtDouble, kCoefficients)
        .Add("Jedn_cena_uprav", dtDouble, DataItemSub(), 0);
    return t.Rows();
}

DataItem* PozemkySimRows(TVXDataClass* plot, TVXDataClass* comparable, TVXDataClass* korekce) {
    static TVXRowTable t;
    t.Add("Pozemky", dtList, plot);
    AddCoefficients(t);
    t.Add("Korekce", dtDataObject, korekce).Add("Srov_pozemky", dtList, comparable);
    return t.Rows();
}

DataItem* PozemkySimVRows() {
    static TVXRowTable t;
    t.Array("K", dtDouble, kCoefficients, 0)
        .Array("K_popis", dtString, kCoefficients, 0)
        .Run(dtDouble, {"Index", "Vymera", "Prum_jedn_cena_uprav", "Jedn_cena_oc", "Cena_oc", "Cena"}, 0);
    return t.Rows();
}

void InitPozemkyIm(TVXDataObject* r) {
    r->SetDouble("Zakl_cena", 0.0);
    InitCoefficients(r);
    r->CreateDataObject("Korekce");
}

void InitSrovPozemekSim(TVXDataObject* r) {
    r->SetDouble("Jedn_cena", 0.0);
    InitCoefficients(r);
}

void InitPozemkySim(TVXDataObject* r) {
    r->CreateDataObject("Korekce");
    InitCoefficients(r);
}

void InitKorekceItem(TVXDataObject* r) {
    r->SetByte("Operator", 0);
}

// The seven keys of the location class; their position tells the computation which is which.
constexpr const char* kKeys[7] = {
    "I - Všeobecná situace",   "II - Intenzita využití pozemku",      "III - Dopravní relace k velkoměstu",
    "IV - Obytný sektor",      "V - Průmysl, administrativa, prodej", "VI - Povyšující faktory",
    "VII - Redukující faktory"};

TVXDataClass* FaktorClass();

void InitPozemkyTp(TVXDataObject* r) {
    r->SetByte("Vyuziti", 0);
    r->SetDouble("Podil_provoz", 100.0);
    r->SetDouble("Repr_cena", 0.0);
    r->SetDouble("Zast_plocha", 0.0);
    r->SetDouble("Podil_trida_8", 0.0);
    r->SetDouble("Cena_final", NaN_Double());
    TVXList* keys = r->GetList("Tridy_polohy");
    for (int k = 0; k < 7; ++k) {
        auto* key = new TVXDataClassObject(FaktorClass());
        key->SetString("Nazev", Utf8ToVX(kKeys[k]));
        if (k < 5) {
            key->SetByte("Hodnota_byte", 0);
            key->SetString("Hodnota_str", "nehodnotí se"_vx);
        } else {
            key->SetDouble("Hodnota_double", 0.0);
            key->SetString("Hodnota_str", "nejsou"_vx);
        }
        keys->Insert(key);
    }
    r->CreateDataObject("Korekce");
}

struct MarketLandClasses {
    TVXDataClass korekceItem{"DC KOREKCE CENY ITEM", 0, KorekceItemRows(), 0, &InitKorekceItem};
    TVXDataClass korekce{"DC KOREKCE CENY", 0, KorekceRows(&korekceItem)};
    TVXDataClass pozemekTp{"DC_POZEMEK_TP", 0, PozemekTpRows()};
    TVXDataClass faktorTp{"DC_FAKTOR_TP", 0, FaktorTpRows()};
    TVXDataClass pozemkyTp{"DC_POZEMKY_TP", 0, PozemkyTpRows(&pozemekTp, &faktorTp, &korekce), 0,
                           &InitPozemkyTp};
    TVXDataClass pozemkyTpV{"DC_POZEMKY_TP_V", 0, PozemkyTpVRows()};
    TVXRowTable imPlotRows, simPlotRows;
    TVXDataClass pozemekIm{"DC_POZEMEK_IM", 0, PlotRows(imPlotRows)};
    TVXDataClass pozemkyIm{"DC_POZEMKY_IM", 0, PozemkyImRows(&pozemekIm, &korekce), 0, &InitPozemkyIm};
    TVXDataClass pozemkyImV{"DC_POZEMKY_IM_V", 0, PozemkyImVRows()};
    TVXDataClass pozemekSim{"DC_POZEMEK_SIM", 0, PlotRows(simPlotRows)};
    TVXDataClass srovPozemekSim{"DC_SROV_POZEMEK_SIM", 0, SrovPozemekSimRows(), 0, &InitSrovPozemekSim};
    TVXDataClass pozemkySim{"DC_POZEMKY_SIM", 0, PozemkySimRows(&pozemekSim, &srovPozemekSim, &korekce), 0,
                            &InitPozemkySim};
    TVXDataClass pozemkySimV{"DC_POZEMKY_SIM_V", 0, PozemkySimVRows()};
};

MarketLandClasses& Classes() {
    static MarketLandClasses classes;
    return classes;
}

TVXDataClass* FaktorClass() {
    return &Classes().faktorTp;
}

} // namespace

void RegisterMarketLandRecordClasses() {
    Classes();
}

TVXDataClass* DC_KOREKCE_CENY() {
    return &Classes().korekce;
}
TVXDataClass* DC_POZEMKY_TP() {
    return &Classes().pozemkyTp;
}
TVXDataClass* DC_POZEMKY_TP_V() {
    return &Classes().pozemkyTpV;
}
TVXDataClass* DC_POZEMKY_IM() {
    return &Classes().pozemkyIm;
}
TVXDataClass* DC_POZEMKY_IM_V() {
    return &Classes().pozemkyImV;
}
TVXDataClass* DC_POZEMKY_SIM() {
    return &Classes().pozemkySim;
}
TVXDataClass* DC_POZEMKY_SIM_V() {
    return &Classes().pozemkySimV;
}
