/*
 * Builds the class descriptions of two pairs of input and result records, DC_BUDOVA_A_HALA with
 * DC_BUDOVA_A_HALA_V and DC_DOMKY with DC_DOMEK_V. Each row function fills one static table,
 * calling the Add helpers for the stretches that both pairs share, and HouseClasses makes the four
 * classes from these tables. The Init functions set the inputs' defaults and create their nested
 * records. Any public function here builds the whole set on first use, once the three groups of
 * shared classes that the rows refer to are registered.
 */
#include "HouseRecords.h"

#include "AdjustmentRecords.h"
#include "AdminIncomeRecords.h"
#include "BuildingRecords.h"
#include "RecordTables.h"
#include "VXDataObject.h"
#include "VXStartImage.h"
#include "VXString.h"

namespace {

// The nested records of a unit's valuation, in the order both inputs keep them.
void AddNestedRecords(TVXRowTable& t) {
    // InitBudovaAHala and InitDomky create these eight records by name, each from its own list. A
    // record added or renamed here therefore needs the same change in both of those lists.
    t.Add("Nedostavba", dtDataObject, DC_NEDOKONCENA_STAVBA())
        .Add("KP", dtDataObject, DC_KP())
        .Add("Pamatka", dtDataObject, DC_KULTURNI_PAMATKA())
        .Add("Opotrebeni", dtDataObject, DC_OPOTREBENI_ANALYT())
        .Add("Radon", dtDataObject, DC_RADON())
        .Add("VPodil", dtDataObject, DC_VLASTNICKY_PODIL())
        .Add("Vynos", dtDataObject, DC_VYNOSOVA_ADMIN())
        .Add("AdditionalBUZ", dtDataObject, DC_ADDITIONAL());
}

// The area lists of a unit and the four accessory lists, in the order both inputs keep them.
void AddAreasAndAccessories(TVXRowTable& t) {
    // The names are string literals, which live as long as the program, so passing plain pointers
    // from the loop is sound even if the table keeps them.
    for (const char* name : {"Plocha", "Plocha B", "Plocha T", "Plocha G"})
        t.Add(name, dtList, DC_PLOCHA());
    for (const char* name :
         {"Prislusenstvi objekty", "Prislusenstvi pozemky", "Prislusenstvi porosty", "Prislusenstvi bremena"})
        t.Add(name, dtList, DC_MULTI_ITEM());
}

// The helpers append to the table at the point where they are called, so the order of the
// statements is the order of the rows. The function must run just once, as a second run would add
// the rows again to the static table.
DataItem* BudovaRows() {
    static TVXRowTable t;
    t.Add("Typ stavby", dtByte).Add("Podlazi", dtList, DC_PODLAZI()).Add("OP", dtList, DC_OP());
    AddAreasAndAccessories(t);
    t.Add("Typ", dtDword)
        .Add("Konstrukce", dtByte)
        .Run(dtBool, {"Omezit K4", "Stavba movita"})
        .Add("Vybaveni", dtList, DC_VYBAVENI_ITEM())
        .Add("Is pristavba", dtBool)
        .Add("Pristavba", dtList, DC_PRISTAVBA())
        .Add("Is nedostavba", dtBool)
        .Add("Manual", dtByte)
        .Run(dtDword, {"SPodil 1", "SPodil 2"});
    AddNestedRecords(t);
    // The last argument of two of these rows is a Czech description: Some description is a flag
    // that says whether a table with descriptions is made, and Součet podílů is the sum of all the
    // partial parts of K4. DomkyRows has both rows without the text.
    t.Run(dtBool, {"Keep next", "Is nebyt"}, 0)
        .Add("Some description", dtBool, DataItemSub(), 0, "Příznak zda se má vytvářet tabulka s popisy")
        .Add("Součet podílů", dtDouble, DataItemSub(), 0, "Součet všech parciálních částí K4")
        .Add("Rozestavenost", dtDouble)
        .Add("Is FullFuture", dtBool, DataItemSub(), 0)
        .Run(dtDouble, {"NCena", "ZCena", "Cena"}, 0);
    return t.Rows();
}

// The savings bank's figures of a building result.
void AddBankFigures(TVXRowTable& t) {
    // Both result classes call this last, so these 13 rows close their tables.
    t.Run(dtDouble, {"BUZ_ZP", "BUZ_OP", "BUZ_JCS", "BUZ_JCena", "BUZ_Rozestavenost", "BUZ_RCS", "BUZ_RCB"},
          0)
        .Run(dtWord, {"BUZ_Stari", "BUZ_Dalsi zivotnost"}, 0)
        .Run(dtDouble, {"BUZ_Opotrebeni", "BUZ_VHS", "BUZ_VHB"}, 0)
        .Add("Is vycet mistnosti", dtBool, DataItemSub(), 0);
}

// One flag for each of six nested input records: Pamatka, Nedostavba, Opotrebeni, Radon, Vynos and
// VPodil. KP and AdditionalBUZ, the other two records of AddNestedRecords, have no flag here.
void AddUsedFlags(TVXRowTable& t) {
    t.Run(dtBool,
          {"USED PAMATKA", "USED NEDOSTAVBA", "USED OPOTREBENI", "USED RADON", "USED VYNOS", "USED VPODIL"},
          0);
}

// The area rows PP, PP B, PP T and PP G follow the naming of the input lists Plocha, Plocha B,
// Plocha T and Plocha G.
DataItem* BudovaVRows() {
    static TVXRowTable t;
    t.Run(dtByte, {"Paragraf", "Par movita", "Priloha K5", "Druh"}, 0)
        .Run(dtDouble,
             {"K1", "K2", "K3", "K3K", "K4", "K5", "KI", "KP", "SK4", "Celkem OP", "PP", "PP B", "PP T",
              "PP G", "PP BU", "PP TU", "PP GU", "PP C"},
             0)
        .Add("Is plocha G", dtBool, DataItemSub(), 0)
        .Run(dtString, {"Text B", "Text T", "Kod SKP"}, 0)
        .Add("Summa pater", dtWord, DataItemSub(), 0)
        .Run(dtDouble, {"Summa ploch", "Summa soucin", "Summa soucin max", "Prumer vyska", "Prumer ZP"}, 0)
        .Run(dtString, {"Nazev typu", "Nazev konstr"}, 0)
        .Run(dtDouble, {"Jed cena", "Zakladni cena", "Upravena cena"}, 0)
        .Run(dtBool,
             {"Is vetsi K4", "Is mensi K4", "Is compute K4", "Is true expr", "Is plochy ex", "Is KP", "Is KI",
              "Is prislusenstvi"},
             0)
        .Run(dtByte, {"PKI", "PKP"}, 0)
        .Add("Is KKP", dtBool, DataItemSub(), 0)
        .Add("Par KKP", dtString, DataItemSub(), 0)
        .Run(dtDouble, {"OKP", "Korekce"}, 0);
    AddUsedFlags(t);
    t.Run(dtDouble,
          {"Puvodni cena", "Nova cena", "SPodil V cena", "SPodil U cena", "Prisl obj", "Prisl poz",
           "Prisl por", "Prisl brem", "Prisl sum"},
          0)
        .Add("Is amo table", dtBool, DataItemSub(), 0);
    AddBankFigures(t);
    return t.Rows();
}

// Starts with the same rows as BudovaRows, up to the end of the accessory lists, and then goes its
// own way: Omezit K4 and Stavba movita, for example, stand side by side there and far apart here.
DataItem* DomkyRows() {
    static TVXRowTable t;
    t.Add("Typ stavby", dtByte).Add("Podlazi", dtList, DC_PODLAZI()).Add("OP", dtList, DC_OP());
    AddAreasAndAccessories(t);
    t.Add("P plocha", dtList, DC_PLOCHA())
        .Add("Plocha celkem", dtDouble)
        .Run(dtByte, {"D konstrukce", "Podsklepena", "Krov", "Podkrovi", "Strecha", "Patrovy", "Radovy"})
        .Add("Omezit K4", dtBool)
        .Add("Koeficient K5", dtDouble)
        .Add("Vybaveni", dtList, DC_VYBAVENI_ITEM())
        .Add("Is pristavba", dtBool)
        .Add("Pristavba", dtList, DC_PRISTAVBA())
        .Add("Is nedostavba", dtBool)
        .Add("Manual", dtByte)
        .Add("Is G vybaveni", dtBool)
        .Add("G vybaveni", dtDouble)
        .Add("Stavba movita", dtBool)
        .Run(dtDword, {"SPodil 1", "SPodil 2"});
    AddNestedRecords(t);
    t.Run(dtBool, {"Keep next", "Is nebyt", "Some description"}, 0)
        .Add("Součet podílů", dtDouble, DataItemSub(), 0)
        .Add("Rozestavenost", dtDouble)
        .Add("Is FullFuture", dtBool, DataItemSub(), 0)
        .Run(dtDouble, {"NCena", "ZCena", "Cena"}, 0);
    return t.Rows();
}

// Many rows have the same name and type as in DC_BUDOVA_A_HALA_V but another position, such as K4
// and K5, so code that serves both results has to go by name and not by row number.
DataItem* DomekVRows() {
    static TVXRowTable t;
    t.Run(dtByte, {"Paragraf", "Par movita", "Priloha K5"}, 0)
        .Run(dtDouble, {"K4", "SK4", "K radovy", "K podkrovi", "Celkem OP"}, 0)
        .Run(dtString,
             {"Nazev typ", "Nazev radovy", "Nazev podkrovi", "Nazev krov", "Nazev sklep", "Nazev konstr",
              "Nazev strecha", "Nazev patrovy"},
             0)
        .Run(dtDouble, {"Jed cena", "Upravena cena", "Zakladni cena"}, 0)
        .Run(dtBool,
             {"Is vetsi K4", "Is mensi K4", "Is compute K4", "Is vetsi VK4", "Is mensi VK4", "Is true expr",
              "Is radovy", "Is koeficient radovy"},
             0)
        .Add("Kod SKP", dtString, DataItemSub(), 0)
        .Run(dtDouble,
             {"Summa ploch", "Summa soucin", "PP", "PP B", "PP T", "PP G", "PP BU", "PP TU", "PP GU", "PP C"},
             0)
        .Add("Is plocha G", dtBool, DataItemSub(), 0)
        .Run(dtString, {"Text B", "Text T"}, 0)
        .Add("Is plochy ex", dtBool, DataItemSub(), 0)
        .Run(dtDouble, {"Podil bytu", "K5", "KI", "KP", "OKP"}, 0)
        .Run(dtBool, {"Is table", "Is krov", "Is KKP", "Is K5", "Is KP", "Is KI"}, 0)
        .Run(dtByte, {"PKI", "PKP"}, 0)
        .Add("Par KKP", dtString, DataItemSub(), 0)
        .Add("Korekce", dtDouble, DataItemSub(), 0);
    AddUsedFlags(t);
    t.Run(dtDouble, {"Puvodni cena", "Nova cena"}, 0)
        .Add("Is prislusenstvi", dtBool, DataItemSub(), 0)
        .Run(dtDouble,
             {"Prisl obj", "Prisl poz", "Prisl por", "Prisl brem", "Prisl sum", "SPodil V cena",
              "SPodil U cena"},
             0)
        .Run(dtBool, {"Is amo table", "Is byt plocha"}, 0);
    AddBankFigures(t);
    return t.Rows();
}

// Sets defaults for DC_BUDOVA_A_HALA. SPodil 1 and SPodil 2 both start at 1, so a new record holds
// the pair 1 and 1 instead of zeros. InitDomky does the same.
void InitBudovaAHala(TVXDataObject* r) {
    r->SetDword("Typ", 0);
    r->SetByte("Konstrukce", 0);
    r->SetByte("Manual", 1);
    r->SetDword("SPodil 1", 1);
    r->SetDword("SPodil 2", 1);
    // A nested record has to exist before its rows can be set, so all eight records from
    // AddNestedRecords are created here.
    for (const char* nested :
         {"Pamatka", "Opotrebeni", "Radon", "VPodil", "Vynos", "KP", "Nedostavba", "AdditionalBUZ"})
        r->CreateDataObject(nested);
}

void InitDomky(TVXDataObject* r) {
    // These are the seven dtByte rows that DomkyRows adds in one Run, in another order; each is
    // set by name, so the order has no effect on the result.
    for (const char* item :
         {"D konstrukce", "Krov", "Podsklepena", "Podkrovi", "Strecha", "Radovy", "Patrovy"})
        r->SetByte(item, 0);
    // G vybaveni starts at 1.0, while its switch Is G vybaveni is not set here.
    r->SetDouble("G vybaveni", 1.0);
    r->SetDword("SPodil 1", 1);
    r->SetDword("SPodil 2", 1);
    for (const char* nested :
         {"Nedostavba", "Pamatka", "Opotrebeni", "Radon", "VPodil", "Vynos", "KP", "AdditionalBUZ"})
        r->CreateDataObject(nested);
}

// None of the four classes refers to another, so their order decides only the order of
// registration and, reversed, of destruction. The classes they nest come from the groups that
// Classes() registers beforehand.
struct HouseClasses {
    // Their init operations set constant values only: records of them start as copies.
    HouseClasses() {
        // Runs after the members below are constructed. An Init function that read the clock, a
        // setting or another record would not fit here, because new records are copied from one
        // prepared result.
        for (auto* init : {&InitBudovaAHala, &InitDomky})
            VXDeclareConstantInit(init);
    }
    TVXDataClass budova{"DC_BUDOVA_A_HALA", 0, BudovaRows(), 0, &InitBudovaAHala};
    TVXDataClass budovaV{"DC_BUDOVA_A_HALA_V", 0, BudovaVRows()};
    TVXDataClass domky{"DC_DOMKY", 0, DomkyRows(), 0, &InitDomky};
    TVXDataClass domekV{"DC_DOMEK_V", 0, DomekVRows()};
};

// The three registrations have to come before the static object: the row functions fetch the
// shared classes during its construction, and classes completed earlier are destroyed later, so
// the nested ones outlive these four. On later calls they do nothing new and the same object is
// returned.
HouseClasses& Classes() {
    RegisterAdjustmentRecordClasses();
    RegisterBuildingRecordClasses();
    RegisterAdminIncomeRecordClasses();
    static HouseClasses classes;
    return classes;
}

} // namespace

// Lets the caller choose the moment of registration instead of leaving it to the first accessor
// call.
void RegisterHouseRecordClasses() {
    Classes();
}

// Like the other three accessors, it builds the set if needed, so the result is never null. The
// pointer stays good until the static objects are destroyed at program end.
TVXDataClass* DC_BUDOVA_A_HALA() {
    return &Classes().budova;
}
TVXDataClass* DC_BUDOVA_A_HALA_V() {
    return &Classes().budovaV;
}
TVXDataClass* DC_DOMKY() {
    return &Classes().domky;
}
TVXDataClass* DC_DOMEK_V() {
    return &Classes().domekV;
}
