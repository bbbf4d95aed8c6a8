/*
 * Describes the records of an appraisal and of its protocols as tables of named, typed items, and
 * turns each table into a data class. One shared holder owns the classes: registering fills it
 * from the innermost records outwards, because an outer table needs the finished class of each
 * record it nests, and unregistering empties it in reverse. The Init functions give a new record
 * its starting values and nested objects. The Upgrade functions convert records stored under an
 * older layout, using the code tables near the end to turn old numbers into codes. The accessors
 * hand out the classes and rely on registration having been done first.
 */
#include "COJRecords.h"

#include "AdjustmentRecords.h"
#include "BankSettings.h"
#include "BuildingRecords.h"
#include "MarketLandRecords.h"
#include "Options.h"
#include "ProtocolRecords.h"
#include "RecordTables.h"
#include "SharedRecords.h"
#include "VXBasic.h"
#include "VXDataClassObject.h"
#include "VXDateTime.h"
#include "VXList.h"
#include "Version.h"

#include <initializer_list>
#include <memory>

namespace {

// Goes in as the fourth argument of Add or the third of Run. Rows that are stored mostly leave the
// argument out, so a working item that should not be saved has to name it. DataItemSub() then
// fills the class argument of items that nest no record, only to reach the fourth position.
constexpr uint8_t kNotStored = 0;

// An empty pointer means that the class is not registered. Members are destroyed in reverse order
// of declaration, so each class stands after those its rows refer to: tisk before oceneni, oceneni
// before arealItem, and all of these before odhad. Keep that order when adding one.
struct TCOJClasses {
    std::unique_ptr<TVXOwnedDataClass> tisk, oceneni, oceneniBs, prislusenstvi, oceneniPozemek, vynosItem,
        vynos, jednotkyItem, jednotky, nalez, nakladItem, sn, rekapitulace, fennik, supervize, arealItem,
        odhad, odhadV, protokolV, protokolExport;
};

// The four registrations run at every call, also from each accessor below, so they have to
// tolerate being repeated.
TCOJClasses& Classes() {
    // The model's classes come first, so that they outlive these.
    RegisterProtocolRecordClasses();
    RegisterMarketLandRecordClasses();
    RegisterAdjustmentRecordClasses();
    RegisterBuildingRecordClasses();
    // Constructed on the first call only, after the registrations above have returned.
    // Function-local statics die in reverse order of construction, so this holder goes before any
    // that those calls created.
    static TCOJClasses classes;
    return classes;
}

// Writes NaN to mark a figure nobody has entered, which keeps it apart from a real 0. NaN is
// unequal even to itself and spreads through sums, so readers must test for it before they compare
// or add.
void SetNotGiven(TVXDataObject* r, std::initializer_list<const char*> items) {
    for (const char* item : items)
        r->SetDouble(Utf8ToVX(item).c_str(), NaN_Double());
}

// All items of one call get the same value. A record that needs two different values calls it
// twice, as InitNalez does with 2 and then 0.
void SetBytes(TVXDataObject* r, std::initializer_list<const char*> items, uint8_t value) {
    for (const char* item : items)
        r->SetByte(Utf8ToVX(item).c_str(), value);
}

// The date items of these records are strings, so the date is kept as text in the dfDot form and
// not as a date value.
TVXString Today() {
    return TVXDateTime::Today().DateToString(dfDot);
}

// The stored value of an item of an older layout; 0 when the stored record lacks it or holds it
// under another type (a missing Byte would otherwise read as 255).
uint32_t StoredNumber(TVXDataObject* stored, const char* utf8, uint8_t type) {
    const TVXString name = Utf8ToVX(utf8);
    // The type has to match exactly. An item that has already become a Dword gives 0 when it is
    // asked for as a Byte, and no conversion is tried. Callers therefore cannot tell a stored 0
    // from an absent item.
    if (stored->TestData(name.c_str()) != type) return 0;
    switch (type) {
    case dtBool:
        return stored->GetBool(name.c_str()) ? 1 : 0;
    case dtByte:
        return stored->GetByte(name.c_str());
    case dtWord:
        return stored->GetWord(name.c_str());
    // Every type not named above is read as a Dword, so callers should pass only dtBool, dtByte,
    // dtWord or dtDword.
    default:
        return stored->GetDword(name.c_str());
    }
}

// ---- item tables --------------------------------------------------------------------------------

TVXRowTable TiskRows() {
    // One row carries two name and description pairs. None of them is stored, so the rows have to
    // be filled again after a record is loaded.
    TVXRowTable t;
    t.Run(dtString, {"Název1", "Popis1", "Název2", "Popis2"}, kNotStored);
    return t;
}

// The building items that the valuation and its future-state form share, from the storey counts to
// the enclosed volume; the future-state form stores none of them.
void AddBuildingItems(TVXRowTable& t, uint8_t stored) {
    // The parameter decides only for the items that pass it on. Those fixed to kNotStored stay
    // unsaved for both callers: with stored = 1, "Typ budovy" is saved but "Typ budovy txt" is
    // not. An item added here lands in both record classes, so choose between the parameter and
    // the constant deliberately.
    t.Run(dtWord, {"Počet PP podlaží", "Počet NP podlaží"}, stored)
        .Run(dtDword, {"Počet bytových jednotek", "Počet nebytových jednotek"}, stored)
        .Run(dtDouble, {"Podíl bytových jednotek", "Podíl nebytových jednotek"}, stored)
        .Add("Typy bytových jednotek", dtString, DataItemSub(), stored)
        .Run(dtExpression, {"Zastavěná plocha 1NP", "Celková užitná plocha"}, stored)
        .Add("Garáže", dtBool, DataItemSub(), stored)
        .Add("Počet stání", dtWord, DataItemSub(), stored)
        .Run(dtString, {"Rekonstrukce", "Rekonstrukce rok", "Rekolaudace"}, stored)
        .Add("Rekolaudace rok", dtWord, DataItemSub(), stored)
        .Add("Užívání nemovitosti", dtByte, DataItemSub(), stored)
        .Add("Procento užívání nemovitosti", dtDouble, DataItemSub(), stored)
        .Add("Is procento užívání", dtBool, DataItemSub(), kNotStored)
        .Add("Druh konstrukce", dtByte, DataItemSub(), stored)
        .Add("Jiný druh konstrukce", dtString, DataItemSub(), stored)
        .Add("Is jiný druh konstrukce", dtBool, DataItemSub(), kNotStored)
        .Add("Vhodnost k trvalému bydlení", dtByte, DataItemSub(), stored)
        .Add("IsNebyty", dtBool, DataItemSub(), kNotStored)
        .Add("Podlahová plocha nebytových prostor", dtExpression, DataItemSub(), stored)
        .Add("Typ jednotky", dtByte, DataItemSub(), stored)
        .Add("Typ jednotky txt", dtString, DataItemSub(), kNotStored)
        .Add("Dispozice jednotek", dtString, DataItemSub(), stored)
        .Add("Podlaží", dtByte, DataItemSub(), stored)
        .Add("Podlaží txt", dtString, DataItemSub(), kNotStored)
        .Run(dtString, {"Orientace", "Vytápění", "Převažující užívání", "Popis jednotky"}, stored)
        .Run(dtDouble,
             {"Jednotková cena", "Jednotková cena balkonů", "Jednotková cena příslušenství",
              "Jednotková cena celkem"},
             stored)
        .Add("Popis budovy", dtString, DataItemSub(), stored)
        .Add("Typ budovy", dtByte, DataItemSub(), stored)
        .Add("Typ budovy txt", dtString, DataItemSub(), kNotStored)
        .Add("Počet sekcí", dtWord, DataItemSub(), stored)
        .Add("Výtah", dtByte, DataItemSub(), stored)
        .Run(dtWord, {"Stáří budovy", "Další životnost"}, stored)
        .Run(dtDouble, {"Opotřebení", "Opotřebení budovy"}, stored)
        .Add("Závady", dtString, DataItemSub(), stored)
        .Add("Plocha", dtList, DC_PODLAZI(), stored)
        .Add("Plocha B", dtList, DC_PODLAZI(), stored)
        .Add("Plocha T", dtList, DC_PODLAZI(), stored)
        .Run(dtDouble, {"Plocha celkem", "Plocha J celkem", "Plocha B celkem", "Plocha T celkem"}, stored)
        .Add("Obestavěný prostor", dtList, DC_OP(), stored);
}

// The construction elements appear twice: "Konstrukce" is the stored list, while "Konstrukce tisk"
// uses the two-pair rows of TiskRows and is not stored. The closing totals, among them "Věcná
// hodnota", are unsaved as well, so a loaded record has to have them worked out again.
TVXRowTable OceneniRows(TVXDataClass* tisk) {
    TVXRowTable t;
    t.Add("Název", dtString).Add("Popis", dtRichText);
    // With 1 the shared building items become part of the stored valuation, where OceneniBsRows
    // passes kNotStored for the same items.
    AddBuildingItems(t, 1);
    t.Add("Konstrukce", dtList, DC_COJ_KONSTRUKCE())
        .Add("Konstrukce tisk", dtList, tisk, kNotStored)
        .Add("Popis konstrukcí", dtString, DataItemSub(), kNotStored)
        .Add("Opotrebeni", dtDataObject, DC_OPOTREBENI_ANALYT())
        .Add("Stav stavby", dtByte)
        .Add("Stav stavby txt", dtString, DataItemSub(), kNotStored)
        .Add("Stav jednotky", dtByte)
        .Add("Stav jednotky txt", dtString, DataItemSub(), kNotStored)
        .Add("Cena jednotky", dtDouble, DataItemSub(), kNotStored)
        .Run(dtBool, {"IsZávady", "IsZávadyJednotky"})
        .Run(dtRichText, {"Závady stavby", "Závady jednotky"})
        .Add("Ocenění nedokončené stavby", dtBool)
        .Add("Rozestavěnost typ", dtByte)
        .Add("Rozestavěnost", dtDouble)
        .Add("Popis nedokončené stavby", dtRichText)
        .Run(dtDouble, {"Obestavěný prostor celkem", "Reprodukční hodnota", "Věcná hodnota"}, kNotStored);
    return t;
}

// Every row here is unsaved, so the whole record must be filled from other records each time it is
// needed. It is flat: beside the building items it holds items that are stored elsewhere, such as
// the utilities of OceneniPozemekRows and the flood and restriction items of NalezRows. "Is
// Omezení práv" is a Byte here but a Bool in NalezRows, so a copy between the two has to convert.
TVXRowTable OceneniBsRows() {
    TVXRowTable t;
    t.Add("Název", dtString, DataItemSub(), kNotStored);
    AddBuildingItems(t, kNotStored);
    t.Add("Konstrukce", dtList, DC_COJ_KONSTRUKCE(), kNotStored)
        .Add("Popis konstrukcí", dtString, DataItemSub(), kNotStored)
        .Add("Rozestavěnost", dtDouble, DataItemSub(), kNotStored)
        .Add("Rozestavěnost typ", dtByte, DataItemSub(), kNotStored)
        .Add("Opotrebeni", dtDataObject, DC_OPOTREBENI_ANALYT(), kNotStored)
        .Add("Stav stavby", dtByte, DataItemSub(), kNotStored)
        .Add("Stav stavby txt", dtString, DataItemSub(), kNotStored)
        .Add("Stav jednotky", dtByte, DataItemSub(), kNotStored)
        .Add("Stav jednotky txt", dtString, DataItemSub(), kNotStored)
        .Add("Cena jednotky", dtDouble, DataItemSub(), kNotStored)
        .Run(dtBool, {"IsZávady", "IsZávadyJednotky"}, kNotStored)
        .Run(dtRichText, {"Závady stavby", "Závady jednotky"}, kNotStored)
        .Add("Obestavěný prostor celkem", dtDouble, DataItemSub(), kNotStored)
        .Add("Popis nedokončené stavby", dtRichText, DataItemSub(), kNotStored)
        .Add("Název BS", dtString, DataItemSub(), kNotStored)
        .Run(dtDouble, {"Jednotková cena pozemku", "Výměra celkem", "Výměra hlavní", "Výměra ostatní"},
             kNotStored)
        .Run(dtBool,
             {"Elektřina", "Vodovod", "Vodovod vlastní", "Kanalizace", "Kanalizace vlastní", "Plynovod",
              "Plynovod vlastní", "Přístup"},
             kNotStored)
        .Add("Užívání pozemku", dtString, DataItemSub(), kNotStored)
        .Run(dtByte,
             {"Územní plán", "Regulační plán", "Územní rozhodnutí", "Stavební povolení", "Is Omezení práv",
              "Záplavové území"},
             kNotStored)
        .Add("Rok poškození", dtString, DataItemSub(), kNotStored)
        .Run(dtByte, {"Pojištění proti povodni", "Omezení zahrnutá v ceně"}, kNotStored)
        .Add("Poznámka omezení zahrnutá v ceně", dtString, DataItemSub(), kNotStored);
    return t;
}

// The parcel number is plain text in this record, unlike the nested DC_PC object under the same
// name in OdhadRows.
TVXRowTable PrislusenstviRows() {
    TVXRowTable t;
    t.Run(dtString, {"Název", "Popis", "Parcelní číslo", "Poznámka"});
    return t;
}

// Both parcel lists share one element class, and the argument is the element class of
// "Příslušenství", so it must exist before this table is built. The eight utility and access flags
// come twice, once plain and once with the suffix BS; a new flag of this kind needs both forms.
// "Příslušenství txt" and "Výměra celkem" are the two unsaved items, to be derived again after
// loading.
TVXRowTable OceneniPozemekRows(TVXDataClass* prislusenstvi) {
    TVXRowTable t;
    t.Add("Název", dtString)
        .Add("Popis pozemku", dtRichText)
        .Add("Separator", dtString)
        .Run(dtBool, {"Pozemky ruzne KU", "IsPozemkyPrehled"})
        .Add("Pozemky", dtList, DC_COJ_POZEMEK())
        .Add("Pozemky ostatní", dtList, DC_COJ_POZEMEK())
        .Add("Příslušenství", dtList, prislusenstvi)
        .Add("Příslušenství txt", dtString, DataItemSub(), kNotStored)
        .Run(dtDouble, {"Jednotková cena", "Jednotková cena B", "Celková cena", "Celková cena B"})
        .Add("Výměra celkem", dtDouble, DataItemSub(), kNotStored)
        .Add("Užívání pozemku", dtString)
        .Run(dtBool,
             {"Elektřina", "Vodovod", "Vodovod vlastní", "Kanalizace", "Kanalizace vlastní", "Plynovod",
              "Plynovod vlastní", "Přístup", "Elektřina BS", "Vodovod BS", "Vodovod vlastní BS",
              "Kanalizace BS", "Kanalizace vlastní BS", "Plynovod BS", "Plynovod vlastní BS", "Přístup BS"})
        .Add("Stavebně právní vztah", dtString)
        .Run(dtByte, {"Územní plán", "Regulační plán", "Územní rozhodnutí", "Stavební povolení"});
    return t;
}

// "Index" is not stored, so rows read from a file have to be numbered again. The area is an
// expression item while the rents are plain Doubles.
TVXRowTable VynosItemRows() {
    TVXRowTable t;
    t.Add("Index", dtWord, DataItemSub(), kNotStored)
        .Run(dtString, {"Název", "Podlaží"})
        .Add("Plocha", dtExpression)
        .Run(dtDouble, {"Měsíční nájem", "Roční nájem m2", "Roční nájem"});
    return t;
}

// The same element class serves the stored list and its unsaved print list, so rows can have the
// same items in both. The income totals are stored, but "Výdaje celkem" is not and has to be
// summed again from the single expenses.
TVXRowTable VynosRows(TVXDataClass* item) {
    TVXRowTable t;
    t.Add("Výnosy", dtList, item)
        .Add("Výnosy tisk", dtList, item, kNotStored)
        .Run(dtDouble, {"Hrubý výnos", "Hrubý výnos celkem", "Výnos celkem", "Výnos", "Ztráta nájemného",
                        "Ztráta nájemného Kč", "Daň"})
        .Add("Pojištění typ", dtByte)
        .Run(dtDouble, {"Pojištění", "Pojištění cena"})
        .Add("Odpisy typ", dtByte)
        .Run(dtDouble, {"Odpisy", "Odpisy cena", "Údržba", "Ostatní výdaje"})
        .Add("Ostatní výdaje popis", dtString)
        .Add("Kapitalizace", dtDouble)
        .Add("Výdaje celkem", dtDouble, DataItemSub(), kNotStored)
        .Add("Popis", dtRichText)
        .Add("Výnosová hodnota", dtDouble)
        .Add("Stav", dtByte);
    return t;
}

// Each PP item has a JC partner with the same ending: "PP balkony" goes with "JC balkony". The PP
// items are expressions and the JC items Doubles, so the two need different accessors.
TVXRowTable JednotkyItemRows() {
    TVXRowTable t;
    t.Run(dtString, {"Číslo", "Typ", "Podlaží", "Materiál"})
        .Run(dtExpression, {"PP jednotka", "PP balkony", "PP příslušenství"})
        .Run(dtDouble, {"JC jednotka", "JC balkony", "JC příslušenství", "Obvyklá cena stávající",
                        "Obvyklá cena budoucí", "Nabídková cena"})
        .Add("Poznámka", dtString)
        .Run(dtBool, {"Spočítat stávající", "Spočítat budoucí"})
        .Add("Rozestavěnost", dtDouble);
    return t;
}

// Both totals are stored next to the units they belong to, so code that changes a unit also has to
// renew the totals, or the saved record contradicts itself.
TVXRowTable JednotkyRows(TVXDataClass* item) {
    TVXRowTable t;
    t.Add("Jednotky", dtList, item)
        .Add("Jednotky tisk", dtList, item, kNotStored)
        .Run(dtDouble, {"Cena celkem stávající", "Cena celkem budoucí"});
    return t;
}

// "RPZ" is a Dword in this layout and was a Byte in the older one, which is why the class is
// registered with version 1 and UpgradeNalez. Changing the type of a stored item again calls for a
// higher version number and a matching step in that function. The "txt" items at the end are
// unsaved and follow from stored values.
TVXRowTable NalezRows() {
    TVXRowTable t;
    t.Add("Popis", dtRichText)
        .Add("Počet obyvatel", dtDword)
        .Run(dtByte, {"Poloha vzhledem k užívání", "Nemovitost v KN", "Vznikla věc"})
        .Add("Poznámka vztah ke KN", dtString)
        .Run(dtByte, {"Záplavové území", "Pojištění proti povodni"})
        .Add("Rok poškození", dtString)
        .Run(dtDword, {"RPZ", "RPZ Key"})
        .Run(dtString, {"RPZ P1", "Poznámka povodně a záplavy"})
        .Run(dtBool, {"Nedořešený přístup", "Věcné břemeno", "Předkupní právo", "Ostatní omezení"})
        .Add("Omezení zahrnutá v ceně", dtByte)
        .Add("Poznámka omezení zahrnutá v ceně", dtString)
        .Add("Is Majetkoprávní vztah", dtBool)
        .Run(dtRichText, {"Majetkoprávní vztah", "Nedořešený přístup popis", "Věcné břemeno popis",
                          "Předkupní právo popis", "Ostatní omezení popis"})
        .Add("RPZ txt", dtString, DataItemSub(), kNotStored)
        .Add("Is Omezení práv", dtBool, DataItemSub(), kNotStored)
        .Run(
            dtString,
            {"Omezení vlastnických práv txt", "Pojištění proti povodni txt", "Poloha vzhledem k užívání txt"},
            kNotStored);
    return t;
}

// The date of the document is free text, so rows cannot be ordered by it without parsing it first.
TVXRowTable NakladItemRows() {
    TVXRowTable t;
    t.Add("Cena", dtDouble).Run(dtString, {"Převodce", "Druh dokladu", "Datum", "Poznámka"});
    return t;
}

TVXRowTable SnRows() {
    TVXRowTable t;
    t.Run(dtString, {"Název", "Popis"}).Run(dtDouble, {"Cena", "Váha"}).Add("Poznámka", dtString);
    return t;
}

// Both parameters have the same type, so swapping them would compile and give each list the
// other's rows: sn is for the comparable properties, naklad for the purchase documents. Values for
// the present and the future state stand side by side as separate items, except that the minimal
// price exists for the future state only.
TVXRowTable RekapitulaceRows(TVXDataClass* sn, TVXDataClass* naklad) {
    TVXRowTable t;
    t.Run(dtDouble, {"Věcná hodnota", "VH stavby", "VH ostatní", "VH pozemku", "Reprodukční hodnota",
                     "Věcná hodnota budoucí", "VH stavby budoucí", "VH ostatní budoucí", "VH pozemku budoucí",
                     "Reprodukční hodnota budoucí", "Výnosová hodnota", "Výnosová hodnota budoucí",
                     "Srovnávací hodnota"})
        .Add("Is porovnávací hodnota", dtBool)
        .Add("Popis srovnatelných nemovitostí", dtRichText)
        .Add("Srovnatelné nemovitosti", dtList, sn)
        .Add("Is Porovnávací hodnota auto", dtBool)
        .Add("Porovnávací hodnota", dtDouble)
        .Add("Zdůvodnění obvyklé ceny", dtRichText)
        .Add("Obchodovatelnost", dtByte)
        .Add("Obchodovatelnost txt", dtString, DataItemSub(), kNotStored)
        .Add("Obchodovatelnost popis", dtString)
        .Run(dtBool, {"Is varianta stávající", "Is varianta budoucí", "Is varianta minimální"})
        .Run(dtDouble, {"Obvyklá cena stávající", "Varianta cena stávající", "Obvyklá cena budoucí",
                        "Varianta cena budoucí", "Minimální cena budoucí"})
        .Run(dtString, {"Poznámka stávající", "Poznámka stávající varianta", "Poznámka budoucí",
                        "Poznámka budoucí varianta", "Poznámka budoucí minimální"})
        .Add("Posouzení nákladů", dtBool)
        .Add("Typ nákladů", dtByte)
        .Add("Typ nákladů txt", dtString, DataItemSub(), kNotStored)
        .Add("Typ provádění stavby", dtByte)
        .Add("Doklad ze dne", dtString)
        .Add("Doklad ve výši", dtDouble)
        .Add("Reálnost nákladů", dtByte)
        .Add("Poznámky k nákladům", dtString)
        .Add("Nabývací ceny", dtBool)
        .Add("Nabývací doklady", dtList, naklad);
    return t;
}

// A number and its text, the same pair that other tables spell out flat as "... Key" and "... P1".
// This record is for lists, where several such choices can be held at once.
TVXRowTable FennikRows() {
    TVXRowTable t;
    t.Add("Key", dtDword).Add("P1", dtString);
    return t;
}

// The purpose of the loan is a list of fennik rows, so it can have several values, while "Forma
// užívání" is a single choice with its Key and P1 items laid out flat. "Typ nemovitosti" is an
// unsaved Byte here; the stored one is the Word that AddPropertyTypeItems puts into the appraisal.
TVXRowTable SupervizeRows(TVXDataClass* fennik) {
    TVXRowTable t;
    t.Run(dtString, {"Klientské číslo", "Klient telefon"})
        .Add("Klient", dtDataObject, DC_ADRESA())
        .Add("Klient je objednatel", dtBool)
        .Add("Výše úvěru", dtDouble)
        .Add("Účel úvěru code", dtDword)
        .Add("Účel úvěru", dtList, fennik)
        .Run(dtDword, {"Forma užívání", "Forma užívání Key"})
        .Add("Forma užívání P1", dtString)
        .Run(dtBool,
             {"Účel výstavba", "Účel koupě", "Účel koupě bytu", "Účel rekonstrukce", "Účel vypořádání"})
        .Add("Účel txt", dtString, DataItemSub(), kNotStored)
        .Add("Bez účelu", dtBool)
        .Add("Typ nemovitosti", dtByte, DataItemSub(), kNotStored)
        .Add("Typ úvěru", dtByte)
        .Add("Typ úvěru txt", dtString, DataItemSub(), kNotStored)
        .Add("SP útvar", dtDword)
        .Add("SP útvar P1", dtString)
        .Add("SP útvar txt", dtString, DataItemSub(), kNotStored)
        .Run(dtString, {"SP jméno", "SP poznámka", "SP datum"})
        .Add("Koeficient nemovitosti", dtDouble)
        .Add("Koeficient automaticky", dtBool)
        .Run(dtString, {"Zdůvodnění koeficientu", "Číslo supervize"})
        .Add("Zástavní hodnota alt", dtByte)
        .Run(dtDouble,
             {"Zástavní hodnota stávající", "Zástavní hodnota stávající varianta", "Zástavní hodnota budoucí",
              "Zástavní hodnota budoucí varianta", "Zástavní hodnota minimální"})
        .Add("Forma užívání txt", dtString, DataItemSub(), kNotStored)
        .Add("Využitelnost", dtByte)
        .Add("Využitelnost txt", dtString, DataItemSub(), kNotStored)
        .Run(dtRichText, {"Poznámky", "Přílohy"})
        .Add("Prohlídku provedl ID", dtDword)
        .Add("Prohlídku provedl datum", dtString)
        .Add("Supervizi provedl ID", dtDword)
        .Add("Supervizi provedl datum", dtString)
        .Add("Supervizi schválí", dtByte)
        .Add("Supervizi schválí ID", dtDword);
    return t;
}

// One building of a complex with its own pair of valuations, present and future, both of the class
// passed in. The building number is not stored and has to be assigned again after loading.
TVXRowTable ArealItemRows(TVXDataClass* oceneni) {
    TVXRowTable t;
    t.Add("Stavba číslo", dtWord, DataItemSub(), kNotStored)
        .Add("Stavba na pozemku", dtString)
        .Add("Ocenění", dtDataObject, oceneni)
        .Add("Ocenění - budoucí stav", dtDataObject, oceneni);
    return t;
}

// The kind and property type that the appraisal and the export record of a protocol share.
void AddPropertyTypeItems(TVXRowTable& t) {
    // A change here alters the stored layout of two classes at once. Their versions are set
    // separately in RegisterCOJDataClasses, 2 for the appraisal and 1 for the export record, so
    // both need looking at.
    t.Add("Typ odhadu", dtByte)
        .Add("Typ nemovitosti", dtWord)
        .Add("Typ nemovitosti NemzKey", dtDword)
        .Add("Typ nemovitosti NemzP1", dtString)
        .Add("Typ nemovitosti NemdKey", dtDword)
        .Run(dtString, {"Typ nemovitosti NemdP1", "Tamvaronix version"});
}

// Takes the whole holder because it nests eight of its classes: nalez, oceneni, oceneniPozemek,
// arealItem, supervize, vynos, jednotky and rekapitulace. Each pointer is dereferenced without a
// test, so all eight must have been made before this runs.
TVXRowTable OdhadRows(const TCOJClasses& c) {
    TVXRowTable t;
    t.Add("Metodika", dtDword).Add("Titulní obrázek", dtFile);
    AddPropertyTypeItems(t);
    // "Typ stavby" and "Typ budovy" are Dwords because they hold codes; UpgradeOdhad fills them
    // from the smaller items of older layouts. The "Typ budovy" of the valuation record is a
    // different item, a Byte, in spite of the shared name.
    t.Run(dtDword, {"Typ stavby", "Typ stavby Key"})
        .Add("Typ stavby P1", dtString)
        .Add("Typ pozemku", dtByte)
        .Run(dtDword, {"Typ budovy", "Typ budovy Key"})
        .Add("Typ budovy P1", dtString)
        .Add("Vypracovat jako", dtByte)
        .Run(dtString, {"ID Workflow", "Číslo odhadu", "Číslo služby"})
        .Add("Pobočka", dtDword)
        .Run(dtString, {"Pobočka P1", "Email"})
        .Add("Id odhadce", dtDword)
        .Run(dtString, {"Jméno odhadce", "Příjmení odhadce", "Datum započtení"})
        .Add("Datum započtení dtto", dtBool)
        .Run(dtString, {"Datum prohlídky", "Datum vyhotovení"})
        .Add("Datum vyhotovení dtto", dtBool)
        .Add("Počet vyhotovení", dtWord)
        .Add("Číslo jednotky", dtString)
        .Add("Parcelní číslo", dtDataObject, DC_PC())
        .Run(dtString, {"Zastavěné pozemky", "Nezastavěné pozemky", "Pozemky PČ"})
        .Run(dtBool, {"Vlastník pozemku dtto", "Podíl na budově", "Podíl na pozemku"})
        .Add("Stavby na pozemku", dtByte)
        .Run(dtString, {"Stavby na pozemku popis", "Část obce", "LV", "Vlastník stavby", "Vlastník pozemku"})
        .Add("Kód KU", dtDword)
        .Run(dtByte, {"Kraj", "Okres"})
        .Run(dtDword, {"Obec", "Katastrální úřad", "Katastrální pracoviště"})
        .Run(dtString, {"Kraj txt", "Okres txt", "Obec txt", "Katastrální území txt", "Ulice", "ČP"})
        .Add("ČP nepřiděleno", dtBool)
        .Add("Typ ČPČE", dtByte)
        .Add("ČO", dtString)
        .Run(dtDword, {"Katastrální území", "Počet obyvatel"})
        .Add("Nález", dtRichText)
        .Add("Budoucí stav", dtBool)
        .Add("Přístup ze silnice", dtString)
        .Add("Protokoly", dtList, DC_COJ_PROTOKOLY_ITEM())
        .Add("Místopis a rizika", dtDataObject, c.nalez->Get())
        .Add("Ocenění", dtDataObject, c.oceneni->Get())
        .Add("Ocenění - budoucí stav", dtDataObject, c.oceneni->Get())
        .Add("Ocenění pozemku", dtDataObject, c.oceneniPozemek->Get())
        .Add("Objekty", dtList, c.arealItem->Get())
        .Add("Supervize", dtDataObject, c.supervize->Get())
        .Add("Is Výnosová metoda", dtBool)
        .Add("Výnosová metoda", dtDataObject, c.vynos->Get())
        .Add("Is Přehled jednotek", dtBool)
        .Add("Tabulka jednotek", dtDataObject, c.jednotky->Get())
        .Add("Podklady", dtDataObject, DC_COJ_PODKLADY())
        .Add("Rekapitulace", dtDataObject, c.rekapitulace->Get())
        .Add("Klient neni objednatel", dtBool)
        .Run(dtString, {"Jmeno klienta", "Obchodní zástupce"})
        .Add("Objednatel", dtDataObject, DC_ADRESA())
        .Add("Znalec", dtDataObject, DC_ADRESA())
        .Add("SPodíl", dtDataObject, DC_VLASTNICKY_PODIL())
        .Add("VPodil", dtDataObject, DC_VLASTNICKY_PODIL())
        .Run(dtFile, {"PDF Odhad", "PDF Supervize"});
    return t;
}

// None of these items is stored. They are texts and flags derived from the appraisal, so they must
// be filled before each use. Both parameters have one type and a swap would compile: tisk is the
// element class of a list, bs the class of the single nested object.
TVXRowTable OdhadVRows(TVXDataClass* tisk, TVXDataClass* bs) {
    TVXRowTable t;
    t.Run(dtString,
          {"Předmět ocenění txt",
           "Pobočka txt",
           "Typ ocenění txt",
           "Typ pozemku txt",
           "Katastrální úřad txt",
           "Typ obce txt",
           "Ulice txt",
           "Obchodovatelnost txt",
           "Typ budovy txt",
           "Objednatel jmeno1",
           "Objednatel jmeno2",
           "Objednatel spolecnost",
           "Objednatel ulice",
           "Objednatel mesto",
           "Klient jmeno1",
           "Klient jmeno2",
           "Klient spolecnost",
           "Klient ulice",
           "Klient mesto",
           "Jmeno znalce",
           "Ulice znalce",
           "Mesto znalce",
           "Telefon",
           "Fax",
           "E-mail",
           "Spodil1txt",
           "Spodil2txt",
           "Seznam pozemků",
           "Technik"},
          kNotStored)
        .Add("Technik ičo", dtDword, DataItemSub(), kNotStored)
        .Run(dtString, {"Schvalovatel", "Koncese doložka typ text"}, kNotStored)
        .Run(dtRichText, {"Koncese doložka txt", "Dispozice", "Dispozice BS", "Závady"}, kNotStored)
        .Add("Konstrukce tisk", dtList, tisk, kNotStored)
        .Run(dtWord, {"Počet stran příloh", "Počet souboru"}, kNotStored)
        .Run(dtBool,
             {"IsBudova", "IsPozemek", "IsJednotka", "IsJednotkaJednoducha", "IsAnyJednotka", "IsAreál",
              "IsSupervize", "IsTypBudovy", "IsBS", "IsFullBS", "IsNovostavba", "IsPlochyPrehled", "IsDum",
              "IsDomek", "IsChata", "IsDVAN", "IsRUDK", "IsSEVR"},
             kNotStored)
        .Add("Verze", dtString, DataItemSub(), kNotStored)
        .Add("BS", dtDataObject, bs, kNotStored, "Budoucí stav");
    return t;
}

// Nothing here is stored. Several of the texts, such as "Obec txt" and "Kraj txt", return as
// stored items in ProtokolExportRows.
TVXRowTable ProtokolVRows() {
    TVXRowTable t;
    t.Add("Is Jednotka", dtBool, DataItemSub(), kNotStored)
        .Run(dtString,
             {"Klient", "Odhadce", "Předmět ocenění txt", "Typ ocenění txt", "Obec txt", "Kraj txt",
              "Katastrální území txt"},
             kNotStored)
        .Add("Celková rozestavěnost", dtDouble, DataItemSub(), kNotStored)
        .Add("Vyhotovil txt", dtString, DataItemSub(), kNotStored);
    return t;
}

// No row is marked unsaved, not even the texts that are working items in ProtokolVRows. The export
// record thus carries its derived texts with it and can be read without the appraisal it came
// from.
TVXRowTable ProtokolExportRows() {
    TVXRowTable t;
    t.Add("Metodika", dtDword);
    AddPropertyTypeItems(t);
    t.Run(dtDword, {"Autor", "Pobočka"})
        .Run(dtString, {"Pobočka P1", "Email", "ID Workflow", "Obchodní zástupce", "Číslo odhadu",
                        "Číslo protokolu", "Číslo služby", "Klientské číslo"})
        .Add("Objednatel", dtDataObject, DC_ADRESA())
        .Run(dtString, {"Předmět ocenění txt", "Typ ocenění txt", "Obec txt", "Okres txt", "Kraj txt",
                        "Katastrální území txt"})
        .Add("Celková rozestavěnost", dtDouble)
        .Run(dtString, {"Datum vyhotovení", "Datum prohlídky", "Datum foto"})
        .Run(dtFile, {"Foto 1", "Foto 2"})
        .Run(dtDouble, {"Obvyklá cena", "Náklady"})
        .Add("Stav odpovídá nákladům", dtByte)
        .Add("Stav odpovídá nákladům popis", dtString)
        .Add("Prostavěno", dtDouble)
        .Add("Poznámka", dtString)
        .Run(dtByte, {"Stavba pokračuje", "Stavba zkolaudována", "Stavba zapsána v KN",
                      "Stavba umožňuje zápis do KN", "Stavební povolení"})
        .Add("Rozdíly od projektu", dtString)
        .Add("Stavba na vlastním pozemku", dtByte)
        .Add("Konstrukce", dtList, DC_COJ_KONSTRUKCE())
        .Run(dtString, {"Datum zahájení", "Datum dokončení"})
        .Add("Vyhotovil", dtByte)
        .Run(dtString, {"LV", "Ulice", "ČP"})
        .Run(dtWord, {"Počet PP podlaží", "Počet NP podlaží"})
        .Add("Parcelní číslo", dtDataObject, DC_PC())
        .Add("Počet bytových jednotek", dtDword)
        .Add("PDF Protokol", dtFile);
    return t;
}

// ---- starting values ----------------------------------------------------------------------------

void InitOceneni(TVXDataObject* r) {
    // The first twenty standard elements, whose shares make up the whole building.
    if (TVXList* list = r->GetList("Konstrukce")) {
        const TConstructionElement* e = StandardConstructionElements();
        // The loop ends after twenty elements or at the entry with a null name, whichever comes
        // first, so a shorter table is not read past its end.
        for (int i = 0; i < 20 && e->name; ++i, ++e) {
            auto* element = new TVXDataClassObject(DC_COJ_KONSTRUKCE());
            element->SetString("Název"_vx.c_str(), TVXString(e->name));
            // The table gives shares in hundredths: 825 becomes 8.25. Dividing by 100.0 and not by
            // 100 keeps the fraction even if the share is a whole number.
            element->SetDouble("Podíl"_vx.c_str(), e->share / 100.0);
            // The element is created with new and not deleted here; from this point on it is in
            // the hands of the list.
            list->Insert(element);
        }
    }
    SetBytes(r, {"Rozestavěnost typ"}, 0);
    // A new valuation starts at 100.0, whereas InitOceneniBs marks the item of the same name as
    // not given.
    r->SetDouble("Rozestavěnost"_vx.c_str(), 100.0);
    SetBytes(r, {"Typ budovy", "Typ jednotky", "Stav stavby"}, 0);
    r->SetWord("Počet stání"_vx.c_str(), 0);
    r->SetString("Převažující užívání"_vx.c_str(), "bydlení"_vx);
    // The nested object is created with the record, so the wear items can be filled without first
    // checking that it is there.
    r->CreateDataObject("Opotrebeni");
}

// The figures start as NaN and not 0, so one that was never filled can be told from a real zero
// when the record is used. The two Bytes get an explicit 0.
void InitOceneniBs(TVXDataObject* r) {
    SetBytes(r, {"Podlaží", "Stav stavby"}, 0);
    SetNotGiven(r, {"Podíl bytových jednotek", "Podíl nebytových jednotek", "Procento užívání nemovitosti",
                    "Jednotková cena celkem", "Jednotková cena balkonů", "Jednotková cena příslušenství",
                    "Plocha celkem", "Plocha J celkem", "Plocha B celkem", "Plocha T celkem", "Opotřebení",
                    "Rozestavěnost", "Jednotková cena", "Obestavěný prostor celkem",
                    "Jednotková cena pozemku", "Výměra celkem"});
    r->CreateDataObject("Opotrebeni");
}

// A rent of 0 is a possible entry, so the two rent rates start as not given.
void InitVynosItem(TVXDataObject* r) {
    SetNotGiven(r, {"Měsíční nájem", "Roční nájem m2"});
}

// The starting loss of rent is the rate 10.0; the amount in crowns has its own item, "Ztráta
// nájemného Kč", which gets no value here.
void InitVynos(TVXDataObject* r) {
    r->SetDouble("Ztráta nájemného"_vx.c_str(), 10.0);
    SetBytes(r, {"Pojištění typ", "Odpisy typ", "Stav"}, 0);
    r->SetDouble("Kapitalizace", 7.0);
}

// Both flags start set, so a new unit is marked for the present and for the future state until
// somebody clears one of them.
void InitJednotkyItem(TVXDataObject* r) {
    r->SetDouble("Rozestavěnost"_vx.c_str(), 100.0);
    r->SetBool("Spočítat budoucí"_vx.c_str(), true);
    r->SetBool("Spočítat stávající"_vx.c_str(), true);
}

// The position item starts at 2 and the other Bytes at 0, hence the two calls.
void InitNalez(TVXDataObject* r) {
    SetBytes(r, {"Poloha vzhledem k užívání"}, 2);
    SetBytes(r,
             {"Nemovitost v KN", "Vznikla věc", "Záplavové území", "Pojištění proti povodni",
              "Omezení zahrnutá v ceně"},
             0);
    // This is the largest Dword, -1 when read as int32_t, so it cannot be mistaken for any of the
    // keys 0 to 4 in COJZoneTable.
    r->SetDword("RPZ", 4294967295u);
}

// Equal weights to begin with: until somebody changes one, no comparable property counts for more
// than another.
void InitSn(TVXDataObject* r) {
    r->SetDouble("Váha"_vx.c_str(), 1.0);
}

void InitRekapitulace(TVXDataObject* r) {
    r->SetBool("Is Porovnávací hodnota auto"_vx.c_str(), true);
    SetBytes(r, {"Obchodovatelnost"}, 0);
    // The five prices start as not given, so an appraisal in which a variant was never priced does
    // not show a price of 0.
    SetNotGiven(r, {"Obvyklá cena stávající", "Varianta cena stávající", "Obvyklá cena budoucí",
                    "Varianta cena budoucí", "Minimální cena budoucí"});
    SetBytes(r, {"Reálnost nákladů", "Typ nákladů", "Typ provádění stavby"}, 0);
}

void InitSupervize(TVXDataObject* r) {
    r->SetDword("SP útvar"_vx.c_str(), 0);
    r->SetDword("Účel úvěru code"_vx.c_str(), 0);
    // This code starts at 1, while the other two codes above start at 0.
    r->SetDword("Forma užívání"_vx.c_str(), 1);
    SetBytes(r, {"Supervizi schválí"}, 0);
    // 1.0 leaves a value unchanged when it is multiplied by the coefficient.
    r->SetDouble("Koeficient nemovitosti", 1.0);
    SetBytes(r, {"Zástavní hodnota alt"}, 0);
    r->CreateDataObject("Klient");
}

// Both nested valuations are created together, so a new row can be filled for either state at
// once.
void InitArealItem(TVXDataObject* r) {
    r->CreateDataObject("Ocenění"_vx.c_str());
    r->CreateDataObject("Ocenění - budoucí stav"_vx.c_str());
}

// "External" set makes every new appraisal external; otherwise the options say which kind it is.
uint8_t NewAppraisalKind() {
    TVXDataObject* bank = GetOptions(OPT_COJ);
    // Without an option record the kind falls back to 0. After that "External" is tested first, so
    // it overrides whatever "Interní odhad" holds.
    if (!bank) return 0;
    if (bank->GetBool("External")) return 1;
    return bank->GetByte("Interní odhad"_vx.c_str());
}

void InitOdhad(TVXDataObject* r) {
    SetBytes(r, {"Stavby na pozemku"}, 1);
    r->SetWord("Typ nemovitosti", 1);
    // This has to agree with "Typ ČPČE", set to 0 below: UpgradeOdhad also turns a numbering of 0
    // into the code CP.
    r->SetDword("Typ budovy", static_cast<uint32_t>(StrToCode("CP")));
    r->SetDword("Typ stavby", 1);
    SetBytes(r, {"Typ pozemku", "Typ ČPČE"}, 0);
    SetBytes(r, {"Vypracovat jako"}, 1);
    SetBytes(r, {"Kraj"}, 11);
    SetBytes(r, {"Okres"}, 0);
    r->SetDword("Obec", 554782);
    // "Kód KU" and "Katastrální území" start with the same number. Change them together, and with
    // them the "Obec" set above, or a new appraisal begins with a place that does not match
    // itself.
    r->SetDword("Kód KU"_vx.c_str(), 727121);
    r->SetDword("Katastrální území"_vx.c_str(), 727121);
    r->SetDword("Počet obyvatel"_vx.c_str(), 0);
    r->SetString("Datum vyhotovení"_vx.c_str(), Today());
    r->SetByte("Typ odhadu", NewAppraisalKind());
    // The list names every dtDataObject row of OdhadRows, fourteen in all. A nested record added
    // to that table has to be added here too, or new appraisals will lack it.
    for (const char* nested : {"Ocenění", "Ocenění - budoucí stav", "Ocenění pozemku", "Objednatel", "Znalec",
                               "VPodil", "SPodíl", "Výnosová metoda", "Tabulka jednotek", "Místopis a rizika",
                               "Podklady", "Rekapitulace", "Supervize", "Parcelní číslo"})
        r->CreateDataObject(Utf8ToVX(nested).c_str());
}

// The valuer's name is fixed text, while the address and contacts come from the product settings,
// so those can change without touching the code.
void InitOdhadV(TVXDataObject* r) {
    r->SetString("Jmeno znalce", "Dorvanská banka"_vx);
    r->SetString("Ulice znalce", BankProductSetting("BankValuerStreet"));
    r->SetString("Mesto znalce", BankProductSetting("BankValuerTown"));
    r->SetString("Telefon", BankProductSetting("BankValuerPhone"));
    r->SetString("Fax", BankProductSetting("BankValuerFax"));
    r->SetString("E-mail", BankProductSetting("BankValuerEmail"));
    // The item is not stored, so it shows the version of the program now running and not of the
    // one that saved the appraisal.
    r->SetString("Verze", FormatVersionText(ProgramVersion()));
    r->CreateDataObject("BS");
}

// These are the two nested records of ProtokolExportRows; the remaining items get no starting
// value here.
void InitProtokolExport(TVXDataObject* r) {
    r->CreateDataObject("Objednatel");
    r->CreateDataObject("Parcelní číslo"_vx.c_str());
}

// ---- older layouts -------------------------------------------------------------------------------

bool UpgradeNalez(TVXDataObject* stored, TVXDataObject* record) {
    // Assign copies the stored items first and the converted one is written after it. In the
    // opposite order the copy could overwrite the new code with the old number.
    record->Assign(stored);
    // The old Byte is looked up by key: 2 leads to the row "2", named "-2-". A record without the
    // Byte counts as 0 and gets the code of the NAN row, not the starting value that InitNalez
    // sets.
    const int32_t zone =
        GetCodeTableCode(static_cast<int32_t>(StoredNumber(stored, "RPZ", dtByte)), COJZoneTable());
    record->SetDword("RPZ", static_cast<uint32_t>(zone));
    return true;
}

bool UpgradeOdhad(TVXDataObject* stored, TVXDataObject* record) {
    // As in UpgradeNalez, the plain copy has to come before the single items are replaced.
    record->Assign(stored);
    const auto* old = dynamic_cast<const TVXDataClassObject*>(stored);
    // Only layout version 0 needs its parcel number split; version 1 skips this and goes on to the
    // code conversions. If the stored object is not a TVXDataClassObject, the cast gives null, its
    // version is unknown and the step is left out.
    if (old && old->GetVersion() == 0) SplitStoredParcelNumber(stored, record);
    // The old Byte is a key of COJBranchTable and not a row position: 9 leads to P003, the third
    // row. An absent Byte counts as 0, the key of P013.
    const auto branch = static_cast<int32_t>(StoredNumber(stored, "Pobočka", dtByte));
    record->SetDword("Pobočka"_vx.c_str(), static_cast<uint32_t>(GetCodeTableCode(branch, COJBranchTable())));
    // Here the old item is a Word. The value 1 leads to the row "02", since the codes of that
    // table run one ahead of its keys.
    const auto kind = static_cast<int32_t>(StoredNumber(stored, "Typ stavby", dtWord));
    record->SetDword("Typ stavby", static_cast<uint32_t>(GetCodeTableCode(kind, COJBuildingKindTable())));
    // An unassigned number takes precedence: the code becomes BC whatever "Typ ČPČE" says.
    if (StoredNumber(stored, "ČP nepřiděleno", dtBool)) {
        record->SetDword("Typ budovy", static_cast<uint32_t>(StrToCode("BC")));
    } else {
        // 0 gives CP and 1 gives CE. An absent Byte reads as 0 and so also gives CP, while any
        // other value leaves "Typ budovy" as Assign left it.
        const uint32_t numbering = StoredNumber(stored, "Typ ČPČE", dtByte);
        if (numbering == 0)
            record->SetDword("Typ budovy", static_cast<uint32_t>(StrToCode("CP")));
        else if (numbering == 1)
            record->SetDword("Typ budovy", static_cast<uint32_t>(StrToCode("CE")));
    }
    return true;
}

// Fills only the code and the key and leaves the name empty, because names hold accented text that
// has to be converted from UTF-8. The callers add the names by row position, so the rows must keep
// the order in which they are given.
TCodeTable MakeTable(std::initializer_list<std::pair<const char*, int32_t>> rows) {
    TCodeTable table;
    for (const auto& [code, key] : rows)
        table.push_back(TCodeTableRow{TVXString(code), TVXString(), {}, key});
    return table;
}

} // namespace

const TCodeTable& COJBranchTable() {
    static const TCodeTable table = [] {
        // The keys follow no order, so the position of a row says nothing about its key. They are
        // the numbers that older appraisals stored as the branch, and changing one would make
        // UpgradeOdhad assign those appraisals to another branch.
        TCodeTable t = MakeTable({{"P001", 1},
                                  {"P002", 2},
                                  {"P003", 9},
                                  {"P004", 7},
                                  {"P005", 4},
                                  {"P006", 6},
                                  {"P007", 11},
                                  {"P008", 12},
                                  {"P009", 10},
                                  {"P010", 3},
                                  {"P011", 5},
                                  {"P012", 8},
                                  {"P013", 0}});
        const char* names[] = {
            "pobočka Hradec Králové", "pobočka Pardubice", "pobočka Brno",         "pobočka České Budějovice",
            "pobočka Teplice",        "pobočka Plzeň",     "pobočka Olomouc",      "pobočka Ostrava",
            "pobočka Zlín",           "pobočka Liberec",   "pobočka Karlovy Vary", "pobočka Jihlava",
            "pobočka Praha"};
        // Row i takes names[i], and the bound comes from the table. The array needs at least as
        // many names as there are rows, thirteen here, or the loop reads past its end; inserting a
        // row means inserting its name at the same place.
        for (size_t i = 0; i < t.size(); ++i)
            t[i].Name = Utf8ToVX(names[i]);
        return t;
    }();
    return table;
}

// Built once, on the first call, and shared from then on, so the returned reference stays valid
// until the program ends. The keys 0 to 4 are the values an older appraisal holds in "Typ stavby".
const TCodeTable& COJBuildingKindTable() {
    static const TCodeTable table = [] {
        TCodeTable t = MakeTable({{"01", 0}, {"02", 1}, {"03", 2}, {"04", 3}, {"05", 4}});
        const char* names[] = {"stávající", "novostavba ve výstavbě", "novostavba dokončená",
                               "v celkové rekonstrukci", "s probíhajícími změnami"};
        for (size_t i = 0; i < t.size(); ++i)
            t[i].Name = Utf8ToVX(names[i]);
        return t;
    }();
    return table;
}

// Key 0 is the row for a zone that was not stated. Zones 1 to 4 use the same digit as code and as
// key.
const TCodeTable& COJZoneTable() {
    static const TCodeTable table = [] {
        TCodeTable t = MakeTable({{"NAN", 0}, {"1", 1}, {"2", 2}, {"3", 3}, {"4", 4}});
        const char* names[] = {"neuvedeno", "-1-", "-2-", "-3-", "-4-"};
        for (size_t i = 0; i < t.size(); ++i)
            t[i].Name = Utf8ToVX(names[i]);
        return t;
    }();
    return table;
}

void RegisterCOJDataClasses() {
    TCOJClasses& c = Classes();
    // The appraisal class stands for the whole set, so a second call does nothing.
    // UnregisterCOJDataClasses empties it with the others, after which the set can be registered
    // anew.
    if (c.odhad) return;
    // A class without further arguments gets no starting values, version 0 and no upgrade
    // function. The table is taken by value and moved on, so each class owns its rows.
    auto make = [](const char* name, TVXRowTable rows, TVXDataClass::InitProc init = nullptr,
                   uint16_t version = 0, TVXDataClass::UpgradeProc upgrade = nullptr) {
        return std::make_unique<TVXOwnedDataClass>(name, std::move(rows), init, version, upgrade);
    };
    // The order from here on is binding: tables that nest another class call Get() on it while
    // they are being built, so that class must already be in the holder. For example, oceneni
    // needs tisk, and arealItem needs oceneni.
    c.tisk = make("DC_COJ_KONSTRUKCE_TISK", TiskRows());
    c.oceneni = make("DC_COJ_OCENENI", OceneniRows(c.tisk->Get()), &InitOceneni);
    c.oceneniBs = make("DC_COJ_OCENENI_BS", OceneniBsRows(), &InitOceneniBs);
    c.prislusenstvi = make("DC_COJ_PRISLUSENSTVI_ITEM", PrislusenstviRows());
    c.oceneniPozemek = make("DC_COJ_OCENENI_POZEMEK", OceneniPozemekRows(c.prislusenstvi->Get()));
    c.vynosItem = make("DC_COJ_VYNOS_ITEM", VynosItemRows(), &InitVynosItem);
    c.vynos = make("DC_COJ_VYNOS", VynosRows(c.vynosItem->Get()), &InitVynos);
    c.jednotkyItem = make("DC_COJ_JEDNOTKY_ITEM", JednotkyItemRows(), &InitJednotkyItem);
    c.jednotky = make("DC_COJ_JEDNOTKY", JednotkyRows(c.jednotkyItem->Get()));
    // Version 1 marks the layout in which the zone is a code; UpgradeNalez converts records from
    // before it.
    c.nalez = make("DC_COJ_NALEZ", NalezRows(), &InitNalez, 1, &UpgradeNalez);
    c.nakladItem = make("DC_COJ_NAKLAD_ITEM", NakladItemRows());
    c.sn = make("DC_COJ_SN", SnRows(), &InitSn);
    c.rekapitulace =
        make("DC_COJ_REKAPITULACE", RekapitulaceRows(c.sn->Get(), c.nakladItem->Get()), &InitRekapitulace);
    c.fennik = make("DC_FENNIK_KEY", FennikRows());
    c.supervize = make("DC_COJ_SUPERVIZE", SupervizeRows(c.fennik->Get()), &InitSupervize);
    c.arealItem = make("DC_COJ_AREAL_ITEM", ArealItemRows(c.oceneni->Get()), &InitArealItem);
    // Version 2, so UpgradeOdhad has two older layouts to deal with, 0 and 1. It stands this late
    // because OdhadRows reads eight of the pointers set above.
    c.odhad = make("DC_COJ_ODHAD", OdhadRows(c), &InitOdhad, 2, &UpgradeOdhad);
    c.odhadV = make("DC_COJ_ODHAD_V", OdhadVRows(c.tisk->Get(), c.oceneniBs->Get()), &InitOdhadV);
    c.protokolV = make("DC_COJ_PROTOKOL_V", ProtokolVRows());
    c.protokolExport = make("DC_COJ_PROTOKOL_ITEM_EXPORT", ProtokolExportRows(), &InitProtokolExport, 1);
}

void UnregisterCOJDataClasses() {
    TCOJClasses& c = Classes();
    // The exact reverse of registration, so a class goes before those its rows refer to. The loop
    // works on addresses because a unique_ptr cannot be copied into the list. Resetting an empty
    // pointer does nothing, so a repeated call is harmless. A class added to the holder needs its
    // place here as well.
    for (std::unique_ptr<TVXOwnedDataClass>* owned :
         {&c.protokolExport, &c.protokolV,     &c.odhadV,       &c.odhad,   &c.arealItem,
          &c.supervize,      &c.fennik,        &c.rekapitulace, &c.sn,      &c.nakladItem,
          &c.nalez,          &c.jednotky,      &c.jednotkyItem, &c.vynos,   &c.vynosItem,
          &c.oceneniPozemek, &c.prislusenstvi, &c.oceneniBs,    &c.oceneni, &c.tisk})
        owned->reset();
}

// Like the accessors that follow, this looks the class up and does not register it, so
// RegisterCOJDataClasses has to run first. Do not keep the result across UnregisterCOJDataClasses,
// which destroys the class; ask again after registering anew.
TVXDataClass* DC_COJ_KONSTRUKCE_TISK() {
    return VXClassOf(Classes().tisk);
}
TVXDataClass* DC_COJ_OCENENI() {
    return VXClassOf(Classes().oceneni);
}
TVXDataClass* DC_COJ_OCENENI_BS() {
    return VXClassOf(Classes().oceneniBs);
}
TVXDataClass* DC_COJ_PRISLUSENSTVI_ITEM() {
    return VXClassOf(Classes().prislusenstvi);
}
TVXDataClass* DC_COJ_OCENENI_POZEMEK() {
    return VXClassOf(Classes().oceneniPozemek);
}
TVXDataClass* DC_COJ_VYNOS_ITEM() {
    return VXClassOf(Classes().vynosItem);
}
TVXDataClass* DC_COJ_VYNOS() {
    return VXClassOf(Classes().vynos);
}
TVXDataClass* DC_COJ_JEDNOTKY_ITEM() {
    return VXClassOf(Classes().jednotkyItem);
}
TVXDataClass* DC_COJ_JEDNOTKY() {
    return VXClassOf(Classes().jednotky);
}
TVXDataClass* DC_COJ_NALEZ() {
    return VXClassOf(Classes().nalez);
}
TVXDataClass* DC_COJ_NAKLAD_ITEM() {
    return VXClassOf(Classes().nakladItem);
}
TVXDataClass* DC_COJ_SN() {
    return VXClassOf(Classes().sn);
}
TVXDataClass* DC_COJ_REKAPITULACE() {
    return VXClassOf(Classes().rekapitulace);
}
// The element class of the "Účel úvěru" list in the supervision record.
TVXDataClass* DC_FENNIK_KEY() {
    return VXClassOf(Classes().fennik);
}
TVXDataClass* DC_COJ_SUPERVIZE() {
    return VXClassOf(Classes().supervize);
}
TVXDataClass* DC_COJ_AREAL_ITEM() {
    return VXClassOf(Classes().arealItem);
}
// Records of this class nest records of eight others from the same holder, so it is of use only
// while the whole set is registered.
TVXDataClass* DC_COJ_ODHAD() {
    return VXClassOf(Classes().odhad);
}
TVXDataClass* DC_COJ_ODHAD_V() {
    return VXClassOf(Classes().odhadV);
}
TVXDataClass* DC_COJ_PROTOKOL_V() {
    return VXClassOf(Classes().protokolV);
}
TVXDataClass* DC_COJ_PROTOKOL_ITEM_EXPORT() {
    return VXClassOf(Classes().protokolExport);
}
