/*
 * Describes the records of the data exchange format and reads such a record from a stream. Each
 * Make function fills a local row table and moves it into an owned class, and
 * RegisterImportRecordClasses calls these functions from the leaves up to DC_SUPER_DATA, the root.
 * The results sit in one static TImportClasses, which the accessors read without filling it, so
 * registration has to come first. ReadImportStream does that itself. FinalizeImportRecordClasses
 * destroys the classes in reverse order and leaves the set ready to be registered again.
 */
#include "ImportRecords.h"

#include "RecordTables.h"
#include "VXDataClassObject.h"
#include "VXException.h"
#include "VXString.h"

#include <memory>

namespace {

using Owned = std::unique_ptr<TVXOwnedDataClass>;

// In the order of registration.
struct TImportClasses {
    // The order matters at program end as well: members are destroyed in reverse, so data, object
    // and ac go before the classes that their rows refer to. A new class belongs after the ones it
    // uses, here, in the register function and, reversed, in the finalize function.
    Owned adresa, soubor, podklad, podklady, lvVlastnik, lvCastStavby, lvStavba, lvPozemek, lvJednotka, lv,
        op, jednotka, podlazi, porovTrhItem, vynosItem, hrbitovItem, porovAdminItem, pozemek, porost, ac,
        object, data;
};

// Returns the holder only. On first use all its pointers are empty, as nothing is registered here,
// unlike in the Classes() functions that build their set at once.
TImportClasses& Classes() {
    static TImportClasses classes;
    return classes;
}

// Admin data is the single nested record of DC_SUPER_OBJECT; creating it here means that a new
// object's DC_SUPER_AC rows can be set straight away.
void InitObject(TVXDataObject* r) {
    r->CreateDataObject("Admin data");
}

// Creates all three nested records of DC_SUPER_DATA. The names must match its dtDataObject rows;
// lists such as Objects need no such step here.
void InitData(TVXDataObject* r) {
    r->CreateDataObject("Objednatel");
    r->CreateDataObject("Nemovitost");
    r->CreateDataObject("Podklady");
}

// Takes the table by value, so that a Make function can move its local table in and the class
// receives the rows without a static table behind it. That is what allows the set to be finalized
// and built anew. Without the init argument a class has no init operation.
Owned Make(const char* name, TVXRowTable rows, TVXDataClass::InitProc init = nullptr) {
    return std::make_unique<TVXOwnedDataClass>(name, std::move(rows), init);
}

// Used both for the owners on a title sheet record, DC_SUPER_LV_VLASTNIK, and for Objednatel and
// Nemovitost in DC_SUPER_DATA, so a row added here appears in all of these places.
Owned MakeAdresa() {
    TVXRowTable r;
    r.Run(dtString, {"Osloveni", "Nazev", "Spolecnost", "ICO", "DIC", "Titul pred", "Titul za", "Jmeno",
                     "Prijmeni", "Ulice", "CP", "CO", "Mesto", "PSC", "Telefon", "Fax", "Email"});
    r.Run(dtByte, {"Forma VP", "Vlastnictvi"});
    r.Run(dtDword, {"Podil 1", "Podil 2"});
    return Make("DC_SUPER_ADRESA", std::move(r));
}

// Has a fixed set of eight file slots. Soubor1 belongs with Popis1 and so on up to 8, joined only
// by the number in the names.
Owned MakeSoubor() {
    TVXRowTable r;
    r.Run(dtString, {"Titulek"});
    r.Run(dtByte, {"Druh podkladu"});
    r.Run(dtDword, {"Počet stran", "Počet souboru"});
    r.Run(dtFile, {"Soubor1", "Soubor2", "Soubor3", "Soubor4", "Soubor5", "Soubor6", "Soubor7", "Soubor8"});
    r.Run(dtString, {"Popis1", "Popis2", "Popis3", "Popis4", "Popis5", "Popis6", "Popis7", "Popis8"});
    // These nine flags do not pair with the eight slots above: their numbers are 1 to 6, 8, 32 and
    // 33, so they cannot be addressed by a slot's number.
    r.Run(dtBool,
          {"IsDruhFoto1", "IsDruhFoto2", "IsDruhFoto3", "IsDruhFoto32", "IsDruhFoto33", "IsDruhFoto4",
           "IsDruhFoto5", "IsDruhFoto6", "IsDruhFoto8"},
          0);
    return Make("DC_SUPER_SOUBOR", std::move(r));
}

// Soubory is a list of DC_SUPER_SOUBOR, so one entry can hold several groups of up to eight files.
Owned MakePodklad(TVXDataClass* soubor) {
    TVXRowTable r;
    r.Run(dtBool, {"Podklad", "Příloha", "Podatelna"});
    r.Run(dtString, {"Text"});
    r.Run(dtDword, {"Počet stran", "Počet stran foto", "Počet souboru"});
    r.Add("Soubory", dtList, soubor);
    return Make("DC_SUPER_PODKLAD", std::move(r));
}

// A record around a single list. DC_SUPER_DATA nests it as one record, and the entries are reached
// through its Podklady row, which has the same name as the row that holds the record.
Owned MakePodklady(TVXDataClass* podklad) {
    TVXRowTable r;
    r.Add("Podklady", dtList, podklad);
    return Make("DC_SUPER_PODKLADY", std::move(r));
}

// Vlastnik and Vlastnik 2 nest two address records of the same class. The class has no init
// operation, so neither of them is created by one, and code that fills an owner has to allow for
// their absence.
Owned MakeLvVlastnik(TVXDataClass* adresa) {
    TVXRowTable r;
    r.Run(dtDword, {"Index", "Idx", "SJMIdx1", "SJMIdx2"});
    r.Run(dtString, {"Id", "Id Vlastnik 1", "Id Vlastnik 2", "IdSJM", "TypVlastnictvi"});
    r.Run(dtDword, {"TypVlastnictviCode"});
    r.Run(dtString, {"Nazev", "NazevSJM", "Adresa", "Adresa 2"});
    r.Add("Vlastnik", dtDataObject, adresa);
    r.Add("Vlastnik 2", dtDataObject, adresa);
    r.Run(dtDword, {"Podil 1", "Podil 2"});
    r.Run(dtString, {"Podil"});
    r.Run(dtBool, {"AutoSJM", "IsUsed", "IsManual", "IsValidated"});
    return Make("DC_SUPER_LV_VLASTNIK", std::move(r));
}

// Element of the CastiBudovy lists in both DC_SUPER_LV_STAVBA and DC_SUPER_LV_JEDNOTKA, which is
// why it is registered before those two.
Owned MakeLvCastStavby() {
    TVXRowTable r;
    r.Run(dtString, {"Název"});
    return Make("DC_SUPER_LV_CAST_STAVBY", std::move(r));
}

// A Run covers one type only, so a change of type starts a new one; that is why the texts and
// their Code numbers alternate in short calls. The text and the number are separate rows, and
// nothing here keeps them in step.
Owned MakeLvStavba(TVXDataClass* castStavby) {
    TVXRowTable r;
    r.Run(dtDword, {"Index", "Idx", "IdxLV"});
    r.Run(dtString, {"Id"});
    r.Run(dtDword, {"Obec"});
    r.Run(dtString, {"CastObce"});
    r.Run(dtDword, {"CastObceCode"});
    r.Run(dtString, {"TypStavby"});
    r.Run(dtDword, {"TypStavbyCode", "ZpusobVyuzitiCode"});
    r.Run(dtString, {"ZpusobVyuziti", "CP", "CPAll"});
    r.Run(dtBool, {"IsUsed", "IsManual", "IsValidated"});
    r.Add("CastiBudovy", dtList, castStavby);
    r.Run(dtString, {"IdLV", "IdParcela", "PomocnaIdent"});
    r.Run(dtByte, {"IsPomocnaIdent"});
    return Make("DC_SUPER_LV_STAVBA", std::move(r));
}

// Here the Code row comes before its text, as in DruhPozemkuCode and DruhPozemku, while
// DC_SUPER_LV_STAVBA puts TypStavby before TypStavbyCode. Finding them by name avoids depending on
// either order.
Owned MakeLvPozemek() {
    TVXRowTable r;
    r.Run(dtDword, {"Index", "Idx", "IdxLV"});
    r.Run(dtString, {"Id", "PCKmen", "PCPoddeleni", "PCDil"});
    r.Run(dtBool, {"IsUsed", "IsManual", "IsValidated"});
    r.Run(dtDword, {"Vymera", "CislovaniCode"});
    r.Run(dtString, {"Cislovani"});
    r.Run(dtDword, {"TypParcelyCode"});
    r.Run(dtString, {"TypParcely"});
    r.Run(dtDword, {"PuvodParcelyCode"});
    r.Run(dtString, {"PuvodParcely"});
    r.Run(dtDword, {"DruhPozemkuCode"});
    r.Run(dtString, {"DruhPozemku"});
    r.Run(dtDword, {"ZpusobVyuzitiCode"});
    r.Run(dtString, {"ZpusobVyuziti"});
    r.Run(dtDword, {"UrceniVymeryCode"});
    r.Run(dtString, {"UrceniVymery", "PomocnaIdent"});
    r.Run(dtByte, {"IsPomocnaIdent"});
    r.Run(dtDword, {"Obec", "Původ"});
    r.Run(dtString, {"IdLV", "IdStavba", "Stavba"});
    r.Run(dtDword, {"StavbaIdx"});
    return Make("DC_SUPER_LV_POZEMEK", std::move(r));
}

// Repeats much of DC_SUPER_LV_STAVBA, but as a table of its own with rows in another order, so a
// change to the common rows has to be made in both functions.
Owned MakeLvJednotka(TVXDataClass* castStavby) {
    TVXRowTable r;
    r.Run(dtDword, {"Index", "Idx", "IdxLV"});
    r.Run(dtString, {"Id"});
    r.Run(dtDword, {"Obec"});
    r.Run(dtString, {"CastObce"});
    r.Run(dtDword, {"CastObceCode"});
    r.Run(dtString, {"TypStavby"});
    r.Run(dtDword, {"TypStavbyCode"});
    r.Run(dtString, {"TypJednotky"});
    r.Run(dtDword, {"TypJednotkyCode", "ZpusobVyuzitiCode"});
    r.Run(dtString, {"ZpusobVyuziti", "CP", "CPAll", "CisloStavby", "CisloJednotky"});
    r.Run(dtDword, {"SPodil 1", "SPodil 2", "SPodil P1", "SPodil P2"});
    r.Run(dtBool, {"SPodil dtto"});
    r.Run(dtString, {"Podil"});
    r.Run(dtBool, {"IsUsed", "IsManual", "IsValidated"});
    r.Run(dtString, {"PomocnaIdent"});
    r.Run(dtByte, {"IsPomocnaIdent"});
    r.Add("CastiBudovy", dtList, castStavby);
    r.Run(dtString, {"IdLV", "IdParcela", "IdStavba", "Stavba"});
    r.Run(dtDword, {"StavbaIdx"});
    return Make("DC_SUPER_LV_JEDNOTKA", std::move(r));
}

// The four parameters have the same type, so passing them in the wrong order would compile and
// give the lists the wrong rows. The order is owner, building, plot, unit, the same as that of the
// four lists.
Owned MakeLv(TVXDataClass* vlastnik, TVXDataClass* stavba, TVXDataClass* pozemek, TVXDataClass* jednotka) {
    TVXRowTable r;
    r.Run(dtDword, {"Id"});
    r.Run(dtString, {"IdKN", "Název", "Část obce"});
    r.Run(dtDouble, {"Koeficient K5"});
    r.Run(dtByte, {"Index K5"});
    r.Run(dtString, {"Stat"});
    r.Run(dtByte, {"Region", "Okres"});
    r.Run(dtDword, {"Obec"});
    r.Run(dtString, {"Obec pn"});
    r.Run(dtByte, {"Statut obce"});
    r.Run(dtDword, {"KU"});
    r.Run(dtString, {"LV"});
    r.Run(dtDword, {"Kód KU", "Kód obce"});
    r.Run(dtString, {"Kód okres", "Kód region"});
    r.Run(dtDouble, {"Korekce KP"});
    r.Run(dtDword, {"Počet obyvatel", "Podil 1", "Podil 2"});
    r.Run(dtString, {"Kraj TXT", "Okres TXT", "Obec TXT", "KU TXT", "LVStavba", "LVPozemek", "IdLVStavba",
                     "IdLVPozemek"});
    r.Run(dtDword, {"LVIdxStavba", "LVIdxPozemek", "SPodilS 1", "SPodilS 2", "SPodilP 1", "SPodilP 2"});
    r.Run(dtBool, {"DttoLV", "DttoPodil", "IsValidated"});
    r.Add("Vlastnici", dtList, vlastnik);
    r.Add("Stavby", dtList, stavba);
    r.Add("Pozemky", dtList, pozemek);
    r.Add("Jednotky", dtList, jednotka);
    r.Run(dtString, {"Ulice", "ČO"});
    return Make("DC_SUPER_LV", std::move(r));
}

// The row OP is a dtExpression here, a dtDouble in DC_SUPER_POROV_TRH_ITEM and a list in
// DC_SUPER_OBJECT, so the type has to be taken from the class at hand and not from the name.
Owned MakeOp() {
    TVXRowTable r;
    r.Run(dtByte, {"Idx"});
    r.Run(dtString, {"Nazev"});
    r.Run(dtExpression, {"OP"});
    r.Run(dtByte, {"Typ"});
    return Make("DC_SUPER_OP", std::move(r));
}

// Serves as the element of Jednotky in DC_SUPER_PODLAZI and of Plocha jednotky directly in
// DC_SUPER_OBJECT, so units can hang under a floor or under the object itself.
Owned MakeJednotka() {
    TVXRowTable r;
    r.Run(dtByte, {"Typ", "Druh"});
    r.Run(dtString, {"Nazev"});
    r.Run(dtExpression, {"Plocha"});
    return Make("DC_SUPER_JEDNOTKA", std::move(r));
}

// Idx is a byte here and in DC_SUPER_OP but a dtDword in the DC_SUPER_LV records, so the two kinds
// of index do not have the same range.
Owned MakePodlazi(TVXDataClass* jednotka) {
    TVXRowTable r;
    r.Run(dtByte, {"Typ", "Idx"});
    r.Run(dtString, {"Nazev"});
    r.Run(dtExpression, {"Plocha", "Uzitna_plocha"});
    r.Run(dtDouble, {"Vyska", "JCena", "Cena"});
    r.Add("Jednotky", dtList, jednotka);
    return Make("DC_SUPER_PODLAZI", std::move(r));
}

// Plocha is a plain number here, whereas in DC_SUPER_JEDNOTKA and DC_SUPER_PODLAZI it is an
// expression.
Owned MakePorovTrhItem() {
    TVXRowTable r;
    r.Run(dtString, {"Nazev"});
    r.Run(dtFile, {"Main foto"});
    r.Run(dtString, {"Lokalita", "Podlazi", "Typ stavby", "Dispozice"});
    r.Run(dtRichText, {"Popis", "Zduvodneni KC"});
    r.Run(dtDouble, {"Plocha", "Zastavena plocha", "Vymera", "OP", "Cena", "KC"});
    return Make("DC_SUPER_POROV_TRH_ITEM", std::move(r));
}

// Used in two places: the Vynosy VA list of DC_SUPER_AC and the Seznam vynos list of
// DC_SUPER_OBJECT.
Owned MakeVynosItem() {
    TVXRowTable r;
    r.Run(dtDword, {"Typ"});
    r.Run(dtString, {"Nazev"});
    r.Run(dtDouble, {"Vymera", "JCena", "Hodnota", "Najem", "Urok"});
    return Make("DC_SUPER_VYNOS_ITEM", std::move(r));
}

Owned MakeHrbitovItem() {
    TVXRowTable r;
    r.Run(dtString, {"Nazev"});
    r.Run(dtByte, {"Typ", "Material"});
    r.Run(dtExpression, {"Mnozstvi"});
    r.Run(dtDouble, {"Jed cena"});
    return Make("DC_SUPER_HRBITOV_ITEM", std::move(r));
}

// Korekce is a signed byte, so it can hold negative corrections, from -128 to 127; Hodnota beside
// it is unsigned.
Owned MakePorovAdminItem() {
    TVXRowTable r;
    r.Run(dtString, {"Text znak", "Popis"});
    r.Run(dtByte, {"Hodnota"});
    r.Run(dtDouble, {"KCP"});
    r.Run(dtInt8, {"Korekce"});
    return Make("DC_SUPER_POROV_ADMIN_ITEM", std::move(r));
}

Owned MakePozemek() {
    TVXRowTable r;
    r.Run(dtDword, {"Typ"});
    r.Run(dtString, {"Jmeno", "Parcela"});
    r.Run(dtDouble, {"Jedn cena", "Rozloha", "Rozloha 2"});
    r.Run(dtBool, {"Switch"});
    r.Run(dtInt16, {"Uprava"});
    r.Run(dtString, {"Ext data"});
    return Make("DC_SUPER_POZEMEK", std::move(r));
}

// One flat row takes in values that the growth records spread over several item classes: Srazka
// and Prirazka as in DC_OVOCNE, Obmyti, Bonita and Zakmeneni as in DC_LESNI, SLT as in
// DC_SIMPLE_LESNI. They have the same types as there.
Owned MakePorost() {
    TVXRowTable r;
    r.Run(dtDword, {"Druh"});
    r.Run(dtByte, {"Typ"});
    r.Run(dtString, {"Nazev", "Popis"});
    r.Run(dtDouble, {"Mnozstvi"});
    r.Run(dtWord, {"Stari", "Obmyti"});
    r.Run(dtByte, {"Srazka", "Prirazka"});
    r.Run(dtDouble, {"Podil"});
    r.Run(dtByte, {"Bonita"});
    r.Run(dtDouble, {"Zakmeneni"});
    r.Run(dtString, {"SLT"});
    return Make("DC_SUPER_POROST", std::move(r));
}

// Reads hrbitovItem, porovAdminItem, vynosItem, pozemek and porost from the half-filled holder.
// Those five must already be made, because calling Get through an empty pointer would be undefined
// behaviour.
Owned MakeAc(const TImportClasses& c) {
    TVXRowTable r;
    r.Run(dtByte, {"Druh"});
    r.Run(dtBool, {"Is VPodil"});
    r.Run(dtDword, {"VPodil 1", "VPodil 2"});
    r.Run(dtBool, {"Is nedstavba", "Is radon"});
    r.Run(dtRichText, {"Popis radon"});
    r.Run(dtBool, {"Is movita stavba"});
    r.Run(dtDword, {"SPodil 1", "SPodil 2", "Typ BH"});
    r.Run(dtByte, {"Konstrukce BH", "Konstrukce RD", "Sklep RD", "Krov RD", "Strecha RD", "Patrovy RD",
                   "Radovy RD", "Objekt ING", "Konstrukce ING", "Typ ING"});
    r.Run(dtExpression, {"Mnozstvi ING"});
    r.Run(dtDouble, {"Hloubka ING", "Cena JINA", "KI JINA", "KP JINA"});
    r.Run(dtWord, {"Druh VU"});
    r.Run(dtExpression, {"Mnozstvi VU"});
    r.Run(dtDouble, {"Procento VU"});
    r.Add("Items HR", dtList, c.hrbitovItem->Get());
    r.Run(dtBool, {"Is montaz HR"});
    r.Run(dtDouble, {"Zarizeni HR"});
    r.Run(dtByte, {"Typ ST"});
    r.Run(dtWord, {"Prumer ST"});
    r.Run(dtDouble, {"Hloubka ST", "Hloubka kop ST"});
    r.Run(dtByte, {"El pumpa ST", "Man pumpa ST"});
    r.Run(dtDouble, {"Material DEM", "Naklady DEM"});
    r.Run(dtByte, {"Typ PA"});
    r.Run(dtBool, {"Is rekonstrukce PA"});
    r.Run(dtWord, {"Rok rekonstrukce PA"});
    // Three lists with the same element class; only the row name tells which comparison an element
    // belongs to.
    r.Add("Porovnani vyb PA", dtList, c.porovAdminItem->Get());
    r.Add("Porovnani trh PA", dtList, c.porovAdminItem->Get());
    r.Add("Porovnani pol PA", dtList, c.porovAdminItem->Get());
    r.Add("Vynosy VA", dtList, c.vynosItem->Get());
    r.Run(dtByte, {"Druh kap VA", "Oceneni VA"});
    r.Run(dtBool, {"Poz same owner VA"});
    r.Run(dtDouble, {"Najem poz VA"});
    r.Run(dtByte, {"Skupina VA"});
    r.Run(dtRichText, {"Zduvodneni skupiny VA"});
    r.Run(dtByte, {"Korekce multistavba VA"});
    r.Run(dtDouble, {"Obvykle najemne VB", "Sjednane najemne VB", "Pausalni castka VB"});
    r.Run(dtByte, {"Doba trvani VB"});
    r.Run(dtWord, {"Pocet let VB"});
    r.Run(dtDouble, {"Omezeni"});
    r.Add("Pozemky", dtList, c.pozemek->Get());
    r.Add("Porosty", dtList, c.porost->Get());
    return Make("DC_SUPER_AC", std::move(r));
}

// Needs podlazi, op, jednotka, ac, porovTrhItem and vynosItem to be set. It is the only class here
// besides DC_SUPER_DATA with an init operation, which creates the Admin data record.
Owned MakeObject(const TImportClasses& c) {
    TVXRowTable r;
    r.Run(dtByte, {"Typ"});
    r.Run(dtString, {"Name"});
    r.Run(dtRichText, {"Description"});
    r.Run(dtDword, {"Part index", "UID"});
    r.Add("Podlazi", dtList, c.podlazi->Get());
    r.Add("OP", dtList, c.op->Get());
    r.Add("Plocha jednotky", dtList, c.jednotka->Get());
    r.Run(dtByte, {"Opotrebeni typ"});
    r.Run(dtWord, {"Stari", "Rok v", "Dalsi zivotnost", "Celkova zivotnost"});
    r.Run(dtDouble, {"Konstr dlouhe ziv", "Opotrebeni", "Jednotkova cena"});
    r.Add("Admin data", dtDataObject, c.ac->Get());
    r.Add("Seznam porov", dtList, c.porovTrhItem->Get());
    r.Add("Seznam vynos", dtList, c.vynosItem->Get());
    r.Run(dtDouble, {"Procento pronajmuti", "Urok", "Udrzba H", "Udrzba P", "Odpisy P", "Odpisy H",
                     "Provoz H", "Provoz P", "Pojisteni H", "Pojisteni P", "Dan H", "Ostatni H"});
    return Make("DC_SUPER_OBJECT", std::move(r), &InitObject);
}

// The root of the exchange format, and therefore made last: its rows refer to adresa, object,
// podklady and lv, and through them to the remaining classes.
Owned MakeData(const TImportClasses& c) {
    TVXRowTable r;
    r.Run(dtDword, {"Metodika", "Predmet oceneni", "Typ stavby"});
    r.Run(dtString,
          {"Datum zaměření", "Za přítomnosti", "Datum vyhotovení", "Datum započtení", "Datum objednavky"});
    r.Add("Objednatel", dtDataObject, c.adresa->Get());
    r.Add("Nemovitost", dtDataObject, c.adresa->Get());
    r.Run(dtRichText, {"Nález", "Závěrečný text"});
    r.Run(dtDword, {"Rekonstrukce"});
    r.Run(dtByte, {"Technicky stav", "Konstrukce", "Vytapeni"});
    r.Run(dtDword, {"Poloha v obci"});
    r.Run(dtByte, {"Druh dopravy"});
    // There are 14 flags and 14 texts below, but they may not be matched by position: Check
    // socialni riziko is the eighth flag, while Socialni riziko is the tenth text. Some names
    // differ as well, such as Check hluk and Hluk vibrace.
    r.Run(dtBool, {"Check negativni vlivy", "Check zaplavova oblast", "Check zanik stavby",
                   "Check riziko pristupu", "Check vecna bremena", "Check predkupni pravo",
                   "Check evidence KN", "Check socialni riziko", "Check ostatni", "Check ostatni FP",
                   "Check hluk", "Check znecisteni", "Check priroda", "Check cizi pozemek"});
    r.Run(dtRichText,
          {"Negativni vlivy", "Zaplavova oblast", "Zanik stavby", "Riziko pristupu", "Vecna bremena",
           "Predkupni pravo", "Evidence KN", "Ostatni omezeni", "Ostatni FP omezeni", "Socialni riziko",
           "Hluk vibrace", "Znecisteni", "Prirodni rizika", "Cizi pozemek"});
    r.Run(dtByte, {"Rating rizika"});
    r.Run(dtString, {"Název"});
    r.Run(dtByte, {"Region", "Okres"});
    r.Run(dtDword, {"Obec", "Kód obce", "Kód KU"});
    r.Run(dtString, {"Část obce", "LV"});
    r.Run(dtByte, {"Druh casti"});
    // Objects and ObjectsF hold elements of the same class, so an object can stand in either list
    // without being converted.
    r.Add("Objects", dtList, c.object->Get());
    r.Add("ObjectsF", dtList, c.object->Get());
    r.Add("Podklady", dtDataObject, c.podklady->Get());
    r.Add("Listy vlastnictvi", dtList, c.lv->Get());
    r.Run(dtFile, {"Titulní obrázek", "Titulní obrázek 2"});
    return Make("DC_SUPER_DATA", std::move(r), &InitData);
}

} // namespace

// Fills the holder bottom-up. Each call passes on classes made a few lines earlier, so the lines
// cannot be reordered freely: an element class has to stand above the classes that list or nest
// it.
void RegisterImportRecordClasses() {
    TImportClasses& c = Classes();
    // data is assigned last, so it is set only when all 22 classes exist, and testing it alone is
    // enough to make a repeated call do nothing.
    if (c.data) return;
    c.adresa = MakeAdresa();
    c.soubor = MakeSoubor();
    c.podklad = MakePodklad(c.soubor->Get());
    c.podklady = MakePodklady(c.podklad->Get());
    c.lvVlastnik = MakeLvVlastnik(c.adresa->Get());
    c.lvCastStavby = MakeLvCastStavby();
    c.lvStavba = MakeLvStavba(c.lvCastStavby->Get());
    c.lvPozemek = MakeLvPozemek();
    c.lvJednotka = MakeLvJednotka(c.lvCastStavby->Get());
    c.lv = MakeLv(c.lvVlastnik->Get(), c.lvStavba->Get(), c.lvPozemek->Get(), c.lvJednotka->Get());
    c.op = MakeOp();
    c.jednotka = MakeJednotka();
    c.podlazi = MakePodlazi(c.jednotka->Get());
    c.porovTrhItem = MakePorovTrhItem();
    c.vynosItem = MakeVynosItem();
    c.hrbitovItem = MakeHrbitovItem();
    c.porovAdminItem = MakePorovAdminItem();
    c.pozemek = MakePozemek();
    c.porost = MakePorost();
    // From here the whole holder is passed, because these three need more classes than fit well as
    // arguments. Each one reads members assigned above it, and the result is stored only after the
    // class is complete.
    c.ac = MakeAc(c);
    c.object = MakeObject(c);
    c.data = MakeData(c);
}

// Destroys the classes before the program's static objects go. Class pointers obtained earlier
// dangle afterwards, so nothing may use them or records of these classes any more. A repeated call
// does nothing, since resetting an empty pointer has no effect.
void FinalizeImportRecordClasses() {
    TImportClasses& c = Classes();
    // The exact reverse of the order in RegisterImportRecordClasses, so that a class is destroyed
    // before the ones its rows refer to. A class left out of this array would survive until
    // program end, after the classes it may depend on. Once data is empty, the next registration
    // builds the set again.
    Owned* order[] = {&c.data,           &c.object,       &c.ac,         &c.porost,       &c.pozemek,
                      &c.porovAdminItem, &c.hrbitovItem,  &c.vynosItem,  &c.porovTrhItem, &c.podlazi,
                      &c.jednotka,       &c.op,           &c.lv,         &c.lvJednotka,   &c.lvPozemek,
                      &c.lvStavba,       &c.lvCastStavby, &c.lvVlastnik, &c.podklady,     &c.podklad,
                      &c.soubor,         &c.adresa};
    for (Owned* o : order)
        o->reset();
}

// The accessor does not register anything. Before registration and after finalization VXClassOf is
// given an empty pointer, so callers have to run RegisterImportRecordClasses first.
TVXDataClass* DC_SUPER_ADRESA() {
    return VXClassOf(Classes().adresa);
}
TVXDataClass* DC_SUPER_PODKLADY() {
    return VXClassOf(Classes().podklady);
}
TVXDataClass* DC_SUPER_AC() {
    return VXClassOf(Classes().ac);
}
TVXDataClass* DC_SUPER_OBJECT() {
    return VXClassOf(Classes().object);
}
TVXDataClass* DC_SUPER_DATA() {
    return VXClassOf(Classes().data);
}

// Reads one record and accepts it only if it is the root of the exchange format. The caller owns
// the returned object and has to delete it; the stream stays the caller's and is not closed here.
TVXDataClassObject* ReadImportStream(TStream* stream) {
    // Comes first so that the classes exist before the stream is read and the comparison below has
    // a registered class to compare with.
    RegisterImportRecordClasses();
    // Held by a unique_ptr so that the record is freed if Read throws or the check below fails.
    auto record = std::make_unique<TVXDataClassObject>();
    record->Read(stream);
    // The class is known only after reading. Classes are compared by address, which works because
    // each is registered as a single object. A stream with another kind of record is refused, and
    // the Czech message says that the data are not in the exchange format because the
    // DC_SUPER_DATA record is missing.
    if (record->GetDataClass() != DC_SUPER_DATA())
        throw EVXException(
            "Importovaná data nejsou ve formátu pro výměnu dat (chybí záznam DC_SUPER_DATA)."_vx);
    return record.release();
}
