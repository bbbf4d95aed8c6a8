/*
 * Defines the record layouts of the market land methods and the start values of new records. The
 * Rows functions fill row tables that outlive the call, and MarketLandClasses ties these rows, a
 * version number and, where needed, an init or upgrade function into class objects. Nested and
 * listed classes are passed in by pointer. Classes() holds the one static instance; whichever
 * getter or register call comes first builds the whole set, after the shared and cost-value
 * records it depends on.
 */
#include "MarketLandRecords.h"

#include "CostValueRecords.h"
#include "ProtocolRecords.h"
#include "RecordTables.h"
#include "SharedRecords.h"
#include "VXBasic.h"
#include "VXDataClassObject.h"
#include "VXList.h"
#include "VXString.h"

namespace {

// The table is static so that the pointer from Rows() stays valid after the return. A second call
// would add the rows to the same table again, so this function and those like it may run only
// once, which the single static in Classes() ensures.
DataItem* KorekceItemRows() {
    static TVXRowTable t;
    t.Add("Nazev", dtString)
        .Add("Operator", dtByte)
        .Add("Hodnota", dtDouble)
        .Add("Mezivysledek", dtDouble, DataItemSub(), 0)
        .Add("Op_str", dtString, DataItemSub(), 0);
    return t.Rows();
}

// Korekce is the list of steps here, while in the method inputs the same name is the nested object
// that holds this list, so a step is reached through two levels of Korekce.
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

// One row set serves two kinds of key: InitPozemkyTp gives the first five a start value in
// Hodnota_byte and the last two one in Hodnota_double.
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
        .Add("Podil_trida_8", dtDouble)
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
    // The table comes from the caller because two classes use these rows; one shared static would
    // receive the four rows twice, eight in all.
    t.Run(dtString, {"Nazev", "PC"}).Add("Vymera", dtDouble).Add("Cena", dtDouble, DataItemSub(), 0);
    return t.Rows();
}

// The six coefficients A to F and a seventh element that belongs to none.
constexpr uint32_t kCoefficients = 7;

// The three arrays run in parallel, so element i of each belongs to the same coefficient. K and
// K_popis of the result records take their length from the same constant.
void AddCoefficients(TVXRowTable& t) {
    t.Array("K_Idx", dtByte, kCoefficients)
        .Array("K_Dbl", dtDouble, kCoefficients)
        .Array("K_Str", dtString, kCoefficients);
}

// Sets elements 0 to 6; the last argument supplies the index for the % in the item name. K_Str
// gets no start value here.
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

// Lists the same class as Srov_pozemky of the method's input, so an entry of this list has exactly
// the items of a comparable in a valuation.
DataItem* PozemkySimDbRows(TVXDataClass* comparable) {
    static TVXRowTable t;
    t.Add("Seznam", dtList, comparable);
    return t.Rows();
}

void InitPlot(TVXDataObject* r) {
    r->SetDouble("Vymera", 0.0);
}

DataItem* PozemekCmRows() {
    static TVXRowTable t;
    t.Run(dtString, {"Nazev", "PC"})
        .Run(dtDouble, {"Vymera", "Jedn_cena"})
        .Add("Cena", dtDouble, DataItemSub(), 0);
    return t.Rows();
}

DataItem* PozemkyCmRows(TVXDataClass* plot, TVXDataClass* korekce) {
    static TVXRowTable t;
    t.Add("Pozemky", dtList, plot)
        .Add("Korekce", dtDataObject, korekce)
        .Add("Cena_final", dtDouble, DataItemSub(), 0);
    return t.Rows();
}

DataItem* PozemkyCmVRows() {
    static TVXRowTable t;
    t.Add("Celk_cena", dtDouble, DataItemSub(), 0);
    return t.Rows();
}

void InitPozemekCm(TVXDataObject* r) {
    r->SetDouble("Vymera", 0.0);
    r->SetDouble("Jedn_cena", 0.0);
}

// The nested object is made at once, so that code reading Korekce of a new record finds one; the
// inits of the other four method inputs do the same.
void InitPozemkyCm(TVXDataObject* r) {
    r->CreateDataObject("Korekce");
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

DataItem* CojPozemekRows() {
    static TVXRowTable t;
    t.Add("Index", dtDword)
        .Add("Název", dtString)
        .Add("Parcelní číslo", dtDataObject, DC_PC())
        .Add("Katastrální území", dtString)
        .Run(dtDword, {"CislovaniCode", "KU"})
        .Run(dtDouble, {"Rozloha", "Jednotková cena", "Jednotková cena B", "Celková cena", "Cena", "Cena B",
                        "Celková cena B"})
        .Add("SPodil", dtBool)
        .Run(dtDword, {"SPodil 1", "SPodil 2"})
        .Run(dtBool, {"Zastavěno", "IsValid"});
    return t.Rows();
}

// One list of names gives both the rows and the start values: a name added here gets its row in
// PorovPozemekPmRows and its 1.0 in InitPorovPozemekPm without another change.
constexpr const char* kComparisonCoefficients[] = {"KRC", "KMP", "KPP", "KDD", "KMZ",
                                                   "KIV", "KVP", "KUV", "Kp"};

DataItem* PorovPozemekPmRows() {
    static TVXRowTable t;
    t.Add("Nazev", dtString)
        .Add("Popis", dtRichText)
        .Add("PC", dtString)
        .Run(dtDouble, {"Realiz_cena", "Vymera", "Realiz_jedn_cena"});
    for (const char* name : kComparisonCoefficients)
        t.Add(name, dtDouble);
    t.Run(dtDouble, {"Uprav_jedn_cena", "Vaha"});
    return t.Rows();
}

// The valued-plot class fills both Pozemky and Pozemky tmp. DC_VECNA_OSTATNI() is called while
// MarketLandClasses is still being built, so it must not lead back into Classes().
DataItem* PozemkyPmRows(TVXDataClass* plot, TVXDataClass* comparable, TVXDataClass* korekce) {
    static TVXRowTable t;
    t.Run(dtRichText, {"Popis", "Popis srovnatelne"})
        .Add("Pozemky", dtList, plot)
        .Add("Pozemky tmp", dtList, plot, 0)
        .Run(dtDouble, {"Celkova cena", "Celkova cena B", "PJC", "Plocha celkem"})
        .Run(dtBool, {"IsPorov", "Pozemky ruzne KU"})
        .Add("Ostatni stavby", dtList, DC_VECNA_OSTATNI())
        .Add("Ostatni stavby BS", dtList, DC_VECNA_OSTATNI())
        .Run(dtDouble, {"RCO", "VHO", "RCOB", "VHOB"})
        .Add("Korekce", dtDataObject, korekce)
        .Add("Porov_pozemky", dtList, comparable)
        .Run(dtDouble, {"CCena SS", "CCena BS"});
    return t.Rows();
}

DataItem* PozemkyPmVRows() {
    static TVXRowTable t;
    t.Run(dtDouble, {"Vymera", "Cena", "Cena_bez_kor", "OCK", "OCKB", "OC", "OCB"}, 0)
        .Run(dtBool, {"IsFuture", "UsedPorovnani", "UsedPorovnaniPopis"}, 0);
    return t.Rows();
}

// Both unit prices start as NaN, which keeps a price not yet entered apart from a price of 0; NaN
// is unequal even to itself, so == cannot test for it. Names with Czech letters go through _vx,
// while plain ASCII ones are passed as they are.
void InitCojPozemek(TVXDataObject* r) {
    r->SetDouble("Jednotková cena"_vx.c_str(), NaN_Double());
    r->SetDouble("Jednotková cena B"_vx.c_str(), NaN_Double());
    r->SetDword("SPodil 1", 1);
    r->SetDword("SPodil 2", 1);
    r->CreateDataObject("Parcelní číslo"_vx.c_str());
}

// Version 0 kept the parcel number as one text.
bool UpgradeCojPozemek(TVXDataObject* stored, TVXDataObject* record) {
    // The general copy comes first and the split second, so that what Assign writes cannot replace
    // the split parcel number.
    record->Assign(stored);
    SplitStoredParcelNumber(stored, record);
    return true;
}

void InitPorovPozemekPm(TVXDataObject* r) {
    for (const char* item : {"Realiz_cena", "Vymera", "Realiz_jedn_cena", "Uprav_jedn_cena"})
        r->SetDouble(item, 0.0);
    for (const char* item : kComparisonCoefficients)
        r->SetDouble(item, 1.0);
    r->SetDouble("Vaha", 1.0);
}

void InitPozemkyPm(TVXDataObject* r) {
    r->SetDouble("PJC", NaN_Double());
    r->CreateDataObject("Korekce");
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

// Must not run before Classes() has finished: FaktorClass() goes back into it, and entering the
// initialisation of a function's static again from inside is undefined.
void InitPozemkyTp(TVXDataObject* r) {
    r->SetByte("Vyuziti", 0);
    r->SetDouble("Podil_provoz", 100.0);
    r->SetDouble("Repr_cena", 0.0);
    r->SetDouble("Zast_plocha", 0.0);
    r->SetDouble("Podil_trida_8", 0.0);
    r->SetDouble("Cena_final", NaN_Double());
    TVXList* keys = r->GetList("Tridy_polohy");
    // Adds the keys in the order of kKeys. For k = 4, key V, the byte item gets 0 with the text
    // "nehodnotí se"; for k = 5, key VI, the double item gets 0.0 with the text "nejsou". A name
    // inserted into kKeys would shift this border.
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

// Members are built in the order they stand and destroyed in reverse. A class whose address goes
// to a Rows function therefore stands above the class that nests or lists it, as korekceItem above
// korekce and korekce above the five method inputs. Moving a member also changes the registration
// order.
struct MarketLandClasses {
    TVXDataClass korekceItem{"DC KOREKCE CENY ITEM", 0, KorekceItemRows(), 0, &InitKorekceItem};
    TVXDataClass korekce{"DC KOREKCE CENY", 0, KorekceRows(&korekceItem)};
    TVXDataClass pozemekTp{"DC_POZEMEK_TP", 0, PozemekTpRows()};
    TVXDataClass faktorTp{"DC_FAKTOR_TP", 0, FaktorTpRows()};
    TVXDataClass pozemkyTp{"DC_POZEMKY_TP", 0, PozemkyTpRows(&pozemekTp, &faktorTp, &korekce), 0,
                           &InitPozemkyTp};
    TVXDataClass pozemkyTpV{"DC_POZEMKY_TP_V", 0, PozemkyTpVRows()};
    // These tables stand above pozemekIm and pozemekSim because PlotRows fills them while those
    // members are being constructed.
    TVXRowTable imPlotRows, simPlotRows;
    TVXDataClass pozemekIm{"DC_POZEMEK_IM", 0, PlotRows(imPlotRows), 0, &InitPlot};
    TVXDataClass pozemkyIm{"DC_POZEMKY_IM", 0, PozemkyImRows(&pozemekIm, &korekce), 0, &InitPozemkyIm};
    TVXDataClass pozemkyImV{"DC_POZEMKY_IM_V", 0, PozemkyImVRows()};
    TVXDataClass pozemekSim{"DC_POZEMEK_SIM", 0, PlotRows(simPlotRows), 0, &InitPlot};
    TVXDataClass srovPozemekSim{"DC_SROV_POZEMEK_SIM", 0, SrovPozemekSimRows(), 0, &InitSrovPozemekSim};
    TVXDataClass pozemkySim{"DC_POZEMKY_SIM", 0, PozemkySimRows(&pozemekSim, &srovPozemekSim, &korekce), 0,
                            &InitPozemkySim};
    TVXDataClass pozemkySimV{"DC_POZEMKY_SIM_V", 0, PozemkySimVRows()};
    TVXDataClass pozemkySimDb{"DC_POZEMKY_SIM_DB", 0, PozemkySimDbRows(&srovPozemekSim)};
    TVXDataClass pozemekCm{"DC_POZEMEK_CM", 0, PozemekCmRows(), 0, &InitPozemekCm};
    TVXDataClass pozemkyCm{"DC_POZEMKY_CM", 0, PozemkyCmRows(&pozemekCm, &korekce), 0, &InitPozemkyCm};
    TVXDataClass pozemkyCmV{"DC_POZEMKY_CM_V", 0, PozemkyCmVRows()};
    // The one class here with a version other than 0; the number goes with UpgradeCojPozemek,
    // which brings older stored records to the layout with a nested parcel number.
    TVXDataClass cojPozemek{"DC_COJ_POZEMEK", 1, CojPozemekRows(), 0, &InitCojPozemek, &UpgradeCojPozemek};
    TVXDataClass porovPozemekPm{"DC_POROV_POZEMEK_PM", 0, PorovPozemekPmRows(), 0, &InitPorovPozemekPm};
    TVXDataClass pozemkyPm{"DC_POZEMKY_PM", 0, PozemkyPmRows(&cojPozemek, &porovPozemekPm, &korekce), 0,
                           &InitPozemkyPm};
    TVXDataClass pozemkyPmV{"DC_POZEMKY_PM_V", 0, PozemkyPmVRows()};
};

MarketLandClasses& Classes() {
    // These two calls must precede the static, whose construction calls DC_PC() and
    // DC_VECNA_OSTATNI(). They run on every access, not just on the first.
    RegisterSharedRecordClasses();
    RegisterCostValueRecordClasses();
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

// Any of these getters builds the full set on first use, so no prior
// RegisterMarketLandRecordClasses() is needed; calling that function only fixes the moment at
// which it happens.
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
TVXDataClass* DC_SROV_POZEMEK_SIM() {
    return &Classes().srovPozemekSim;
}
TVXDataClass* DC_POZEMKY_SIM_DB() {
    return &Classes().pozemkySimDb;
}
TVXDataClass* DC_POZEMKY_CM() {
    return &Classes().pozemkyCm;
}
TVXDataClass* DC_POZEMKY_CM_V() {
    return &Classes().pozemkyCmV;
}
TVXDataClass* DC_COJ_POZEMEK() {
    return &Classes().cojPozemek;
}
TVXDataClass* DC_POZEMKY_PM() {
    return &Classes().pozemkyPm;
}
TVXDataClass* DC_POZEMKY_PM_V() {
    return &Classes().pozemkyPmV;
}
