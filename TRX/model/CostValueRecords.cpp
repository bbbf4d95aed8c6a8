/*
 * Defines the record classes of the cost value by price indicators, from the rows of each record
 * to the starting values of a new one. The classes sit in one static CostValueClasses object that
 * the first call to Classes constructs, after the classes of other units that its rows refer to. A
 * new DC_VECNA_THU record also depends on PriceIndicatorState, which is read at the moment the
 * record is made, so that state should be filled in first. Result records start with marked values
 * instead of zeros, so that an absent result can be told from a computed one.
 */
#include "CostValueRecords.h"

#include "AdjustmentRecords.h"
#include "BuildingRecords.h"
#include "RecordTables.h"
#include "UnitsOverviewRecords.h"
#include "VXBasic.h"
#include "VXDataClassObject.h"
#include "VXList.h"
#include "VXString.h"

namespace {

// Rows of the elements in "VYPIS LIST" of DC_THU_ITEM: two pairs of a text and a number.
DataItem* ThuVypisItemRows() {
    static TVXRowTable t;
    t.Add("TXT1", dtString, DataItemSub(), 0)
        .Add("PODIL1", dtDouble, DataItemSub(), 0)
        .Add("TXT2", dtString, DataItemSub(), 0)
        .Add("PODIL2", dtDouble, DataItemSub(), 0);
    return t.Rows();
}

DataItem* ThuItemRows(TVXDataClass* vypis) {
    static TVXRowTable t;
    // The last argument of Array is the number of elements: 6 for "MJ", 48 each for "MN" and "JC",
    // 472 for "OP" and 236 for "PC". Code that indexes these items has to keep within those sizes,
    // which differ from one array to the next.
    t.Add("Typ", dtByte)
        .Add("INDEX", dtDword)
        .Add("JKSO", dtString)
        .Add("JKSO 1", dtWord)
        .Run(dtByte, {"JKSO 2", "JKSO 3"})
        .Add("JKSO 4", dtDword)
        .Run(dtString, {"NAZEV", "POPIS"})
        .Run(dtDword, {"ZRN", "HSV", "PSV", "MON", "HZS"})
        .Array("MJ", dtByte, 6)
        .Array("MN", dtDouble, 48)
        .Array("JC", dtDouble, 48)
        .Array("OP", dtDouble, 472)
        .Array("PC", dtDword, 236)
        .Add("VRN", dtDouble)
        .Add("C BYTE", dtByte)
        .Run(dtDouble, {"C INDEX", "P INDEX", "VAHA", "Z CENA", "U CENA"})
        .Add("JEDNOTKA", dtString)
        .Run(dtByte, {"ROCNIK", "KMCH"})
        .Add("KOEFICIENT", dtDouble)
        .Add("VYPIS LIST", dtList, vypis, 0);
    return t.Rows();
}

// Rows of one construction in the "Vybaveni" list, with a Czech description for each item. The
// grade is held in five separate booleans, "S1" to "S5", and nothing in the table makes them
// exclude each other, so code that sets one must clear the previous one itself.
DataItem* VecnaVybaveniItemRows() {
    static TVXRowTable t;
    t.Add("Konstrukce", dtByte, DataItemSub(), 1, "Identifikátor konstrukce")
        .Add("Název konstrukce", dtString, DataItemSub(), 1, "Název konstrukce")
        .Add("Cena konstrukce", dtDouble, DataItemSub(), 1, "Cena konstrukce pro konstrukce navíc")
        .Add("Přepočíst podíl", dtBool, DataItemSub(), 1, "Přepočítávat objemový podíl z ceny")
        .Add("Index", dtByte, DataItemSub(), 1, "Pořadové číslo části v případě dělených konstrukcí")
        .Add("Image idx", dtInt8, DataItemSub(), 0,
             "Index ikonky zobrazující způsob hodnocení konstr. u bytů")
        .Add("ZP", dtDouble, DataItemSub(), 1, "Základní objemový podíl")
        .Add("Popis", dtString, DataItemSub(), 1, "Popis provedení konstrukce")
        .Add("Select", dtWord, DataItemSub(), 1, "Identifikátor vybrané hodnoty z nabídky")
        .Add("Podil", dtByte, DataItemSub(), 1, "Procentuelní podíl části v případě dělené konstrukce")
        .Add("Cena", dtDouble, DataItemSub(), 1, "Cena konstrukce")
        .Add("Computed_cena", dtDouble, DataItemSub(), 1, "Vypocitana cena konstrukce")
        .Add("S1", dtBool, DataItemSub(), 1, "Podstandart")
        .Add("S2", dtBool, DataItemSub(), 1, "Standard")
        .Add("S3", dtBool, DataItemSub(), 1, "Nadstandart")
        .Add("S4", dtBool, DataItemSub(), 1, "Chybí")
        .Add("S5", dtBool, DataItemSub(), 1, "Absolutní nadastandard")
        .Add("Rozestavenost", dtDouble, DataItemSub(), 1, "Hodnota rozestavěnosti konstrukce")
        .Add("Bouraci_prace", dtDouble, DataItemSub(), 1, "Bourací práce")
        .Add("Dokončenost", dtDouble, DataItemSub(), 1, "Hodnota dokončenosti konstrukce")
        .Add("D norm", dtDouble, DataItemSub(), 1, "Upr. obj. podíl konstrukce vč. rozest. norm. na 100%")
        .Add("Druh", dtString, DataItemSub(), 0, "Text druhu vybavení (standard, podstandard ..)")
        .Add("S", dtString, DataItemSub(), 0, "Zkratka druhu vybavení (PSNCAX)")
        .Add("K", dtDouble, DataItemSub(), 0, "Koeficient pro přepočet v tabulce podle druhu vybavení")
        .Add("UP", dtDouble, DataItemSub(), 0, "Upravený podíl v setinné míře (parciální část K4)");
    return t.Rows();
}

DataItem* VecnaOstatniRows() {
    static TVXRowTable t;
    // "PC" is a text here, whereas in DC_THU_ITEM the same name is an array of dwords; the two
    // records cannot share code that reads it.
    t.Run(dtString, {"Nazev", "PC", "Popis"})
        .Add("Mnozstvi", dtDouble)
        .Add("Jednotka", dtString)
        .Run(dtDouble, {"JC", "RC", "RCB", "Rozestavenost", "Opotrebeni", "VH", "VHB"});
    return t.Rows();
}

DataItem* PodlaziVecnaRows() {
    static TVXRowTable t;
    // "Plocha" and "Uzitna_plocha" have the expression type, while "PPlocha" and "UPlocha" further
    // down are plain doubles, so the two pairs need different access calls.
    t.Run(dtByte, {"Typ", "Idx"})
        .Add("Nazev", dtString)
        .Run(dtExpression, {"Plocha", "Uzitna_plocha"})
        .Add("Vyska", dtDouble)
        .Add("Soucin", dtDouble, DataItemSub(), 0)
        .Run(dtDouble, {"JCena", "Cena"})
        .Add("Pristavba", dtByte)
        .Add("Is first item", dtBool, DataItemSub(), 0)
        .Add("Pristavba str", dtString, DataItemSub(), 0)
        .Run(dtDouble, {"PPlocha", "UPlocha"})
        .Add("Jednotky", dtList, DC_JEDNOTKA());
    return t.Rows();
}

// The four element classes come in as parameters because their DC_ functions go through Classes,
// whose static object is still being constructed when this runs. Classes of other units are
// already complete by then and are fetched directly.
DataItem* VecnaThuRows(TVXDataClass* podlazi, TVXDataClass* ostatni, TVXDataClass* thuItem,
                       TVXDataClass* vybaveni) {
    static TVXRowTable t;
    t.Run(dtByte, {"Zpusob", "DBidx"})
        .Run(dtDword, {"Typ_oceneni", "Typ_vypoctuBD"})
        .Add("Podlazi", dtList, podlazi)
        .Add("OP", dtList, DC_OP())
        .Add("Jednotky", dtList, DC_JEDNOTKA())
        .Run(dtBool, {"Is nedostavba", "Is pristavba"})
        .Add("Opotrebeni", dtDataObject, DC_OPOTREBENI_ANALYT())
        .Add("Is ostatni", dtBool)
        .Add("Ostatni stavby", dtList, ostatni)
        .Add("Ostatni pausal", dtDouble)
        .Add("Ostatni popis", dtRichText)
        .Run(dtDouble, {"Plocha", "Rozestavenost"})
        .Add("Zduvodneni", dtRichText)
        .Run(dtDword, {"SPodil 1", "SPodil 2"})
        .Run(dtString, {"CpCj", "Podlazi txt", "Typ txt"})
        .Add("SelTyp txt", dtByte)
        .Add("AdditionalBUZ", dtDataObject, DC_ADDITIONAL())
        .Run(dtBool, {"IsVybaveni", "Is FullFuture"})
        .Run(dtDword, {"Typ", "rtsJKSOidx"})
        .Add("KMCHidx", dtByte)
        .Add("ursJKSOidx", dtDword)
        .Add("Urs_objekty", dtList, thuItem)
        .Run(dtDouble, {"Prum_jcena", "Max_jcena", "Min_jcena", "Jedn_cena", "Jedn_cenaM2"})
        .Add("Jednotka", dtString)
        .Add("Vybaveni", dtList, vybaveni)
        .Add("Typ stavby", dtByte)
        .Add("IsFuture", dtBool, DataItemSub(), 0)
        .Add("Přehled jednotek", dtDataObjectRef, DC_PREHLED_JEDNOTEK(), 0);
    return t.Rows();
}

// Result items that InitVecnaThuV marks as not given. Each name must match a row of VecnaThuVRows
// exactly and be of type double, since the loop writes them all with SetDouble.
constexpr const char* kThuResultNotGiven[] = {
    "BUZ_PP",         "BUZ_ZP",    "BUZ_OP",      "BUZ_RCS",
    "BUZ_RCB",        "BUZ_JCS",   "BUZ_JCena",   "BUZ_Rozestavenost",
    "BUZ_Opotrebeni", "BUZ_VHS",   "BUZ_VHB",     "BUZ_RCO",
    "BUZ_VHO",        "PP obytna", "PP nebytova", "Pozemek"};

DataItem* VecnaThuVRows() {
    static TVXRowTable t;
    t.Run(dtDouble,
          {"BUZ_PP", "BUZ_ZP", "BUZ_OP", "BUZ_RCS", "BUZ_RCB", "BUZ_JCS", "BUZ_JCena", "BUZ_Rozestavenost"},
          0)
        .Run(dtWord, {"BUZ_Stari", "BUZ_Dalsi zivotnost"}, 0)
        .Run(dtDouble, {"BUZ_Opotrebeni", "BUZ_VHS", "BUZ_VHB", "BUZ_RCO", "BUZ_VHO", "BUZ_RCOB", "BUZ_VHOB"},
             0)
        .Add("Typ domku", dtString, DataItemSub(), 0)
        .Run(dtDouble, {"PP obytna", "PP nebytova", "Pozemek"}, 0)
        .Add("Garaz", dtDword, DataItemSub(), 0)
        .Run(dtDouble, {"PPB", "PPL", "PPT", "PPS", "PPG", "PPZ", "PPC"}, 0)
        .Add("Is vycet mistnosti", dtBool, DataItemSub(), 0);
    return t.Rows();
}

void InitThuItem(TVXDataObject* r) {
    r->SetByte("C BYTE", 0);
    r->SetByte("ROCNIK", 0);
    r->SetByte("KMCH", 9);
    r->SetDword("ZRN", 0);
    r->SetDouble("VRN", 0.0);
    // These four factors start at 1.0, which leaves a product unchanged until a real value is
    // entered.
    for (const char* item : {"C INDEX", "P INDEX", "KOEFICIENT", "VAHA"})
        r->SetDouble(item, 1.0);
}

// A new construction starts as one undivided part of standard grade: share 100 percent, "S2" set,
// and both completion figures at 100.
void InitVecnaVybaveniItem(TVXDataObject* r) {
    r->SetByte("Index", 0);
    // The starting value -1 needs a signed type, which is why this item is dtInt8 while the other
    // small numbers are dtByte.
    r->SetInt8("Image idx", -1);
    r->SetByte("Podil", 100);
    r->SetBool("S2", true);
    r->SetDouble("Rozestavenost", 100.0);
    // An item name with accents has to be converted with _vx before the look-up; plain ASCII names
    // are passed as they are.
    r->SetDouble("Dokončenost"_vx.c_str(), 100.0);
}

void InitVecnaOstatni(TVXDataObject* r) {
    r->SetDouble("Rozestavenost", 100.0);
}

void InitPodlaziVecna(TVXDataObject* r) {
    r->SetByte("Typ", 0);
}

// Declared ahead because InitVecnaThu needs it, while its body needs CostValueClasses, which in
// turn names InitVecnaThu.
TVXDataClass* VecnaVybaveniItemClass();

void InitVecnaThu(TVXDataObject* r) {
    // "Přehled jednotek" starts referring to nothing; the frame links it.
    r->CreateDataObject("Opotrebeni");
    // Nested records are created explicitly, one call for each item of type dtDataObject.
    r->CreateDataObject("AdditionalBUZ");
    const TPriceIndicatorState& db = PriceIndicatorState();
    // Chooses the starting method from the databases found, with rts taking precedence: both found
    // gives 0, just urs gives 1, neither gives 2. The choice is stored in the record, so a later
    // change of the state does not alter records already made.
    r->SetByte("Zpusob", db.rtsFound ? 0 : db.ursFound ? 1 : 2);
    r->SetByte("DBidx", 0);
    uint32_t row = 0;
    uint8_t priceVariant = 0;
    // The function may be unset, so it is tested before the call. When it is unset or returns
    // false, the two items below are not written here.
    if (db.FirstRtsIndicator && db.FirstRtsIndicator(row, priceVariant)) {
        r->SetDword("rtsJKSOidx", row);
        r->SetByte("KMCHidx", priceVariant);
    }
    r->SetDword("ursJKSOidx", 0);
    r->SetDword("Typ", 10);
    r->SetByte("Typ stavby", 255);
    r->SetDword("Typ_vypoctuBD", 0);
    r->SetByte("SelTyp txt", 0);
    r->SetDword("SPodil 1", 1);
    r->SetDword("SPodil 2", 1);
    r->SetString("Jednotka", "m3"_vx);
    // A placeholder row until the frame builds the constructions of the building type.
    auto* placeholder = new TVXDataClassObject(VecnaVybaveniItemClass());
    // The placeholder carries the full share of 100 alone, so the list is not empty and its shares
    // add up to a whole. Its identifier is 255, the largest byte value.
    placeholder->SetByte("Konstrukce", 255);
    placeholder->SetByte("Index", 0);
    placeholder->SetDouble("ZP", 100.0);
    placeholder->SetString("Název konstrukce"_vx.c_str(), "Konstrukce nenastaveny"_vx);
    // The list receives the raw pointer, and it is not deleted here.
    r->GetList("Vybaveni")->Insert(placeholder);
}

void InitVecnaThuV(TVXDataObject* r) {
    // NaN marks a result that has not been computed. It compares unequal to everything, itself
    // included, so readers must use a NaN test and not ==.
    for (const char* item : kThuResultNotGiven)
        r->SetDouble(item, NaN_Double());
    // A dword has no NaN, so this item starts at the largest value the type can hold.
    r->SetDword("Garaz", 0xFFFFFFFF);
}

// Members are constructed from top to bottom, so an element class must stand above the class whose
// rows point to it: vypisItem before thuItem, and podlazi, ostatni, thuItem and vybaveni before
// thu. Some class names contain spaces, such as "DC VECNA THU", unlike the functions that return
// them, so a search by name has to use the quoted text.
struct CostValueClasses {
    TVXDataClass vypisItem{"DC THU VYPIS ITEM", 0, ThuVypisItemRows()};
    TVXDataClass thuItem{"DC_THU_ITEM", 0, ThuItemRows(&vypisItem), 0, &InitThuItem};
    TVXDataClass vybaveni{"DC_VECNA_VYBAVENI_ITEM", 0, VecnaVybaveniItemRows(), 0, &InitVecnaVybaveniItem};
    TVXDataClass ostatni{"DC_VECNA_OSTATNI", 0, VecnaOstatniRows(), 0, &InitVecnaOstatni};
    TVXDataClass podlazi{"DC_PODLAZI_VECNA", 0, PodlaziVecnaRows(), 0, &InitPodlaziVecna};
    TVXDataClass thu{"DC VECNA THU", 0, VecnaThuRows(&podlazi, &ostatni, &thuItem, &vybaveni), 0,
                     &InitVecnaThu};
    TVXDataClass thuV{"DC VECNA THU V", 0, VecnaThuVRows(), 0, &InitVecnaThuV};
};

// The three registrations supply the classes that the rows nest or list, such as DC_OP,
// DC_JEDNOTKA and DC_PREHLED_JEDNOTEK. Being finished first, they are also destroyed after this
// object.
CostValueClasses& Classes() {
    RegisterAdjustmentRecordClasses();
    RegisterBuildingRecordClasses();
    RegisterUnitsOverviewClasses();
    static CostValueClasses classes;
    return classes;
}

// Meant for the time when records are created. Calling it while the static object is being
// constructed would enter that construction again, which C++ leaves undefined.
TVXDataClass* VecnaVybaveniItemClass() {
    return &Classes().vybaveni;
}

} // namespace

// Returns the one shared state by reference, so that whoever detects the price databases can write
// to it and InitVecnaThu can read it. As a function static it exists from the first call on,
// whatever the start-up order of the units.
TPriceIndicatorState& PriceIndicatorState() {
    static TPriceIndicatorState state;
    return state;
}

// Calling this early merely fixes the moment of construction; the functions below would otherwise
// trigger it themselves.
void RegisterCostValueRecordClasses() {
    Classes();
}

TVXDataClass* DC_THU_ITEM() {
    return &Classes().thuItem;
}
TVXDataClass* DC_VECNA_OSTATNI() {
    return &Classes().ostatni;
}
// The variant table of the catalogue stores the address of this function and of DC_VECNA_THU_V, so
// both must keep a signature without parameters.
TVXDataClass* DC_VECNA_THU() {
    return &Classes().thu;
}
TVXDataClass* DC_VECNA_THU_V() {
    return &Classes().thuV;
}
