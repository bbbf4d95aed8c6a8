#include "ImportRecords.h"

#include "RecordRows.h"
#include "VXDataClassObject.h"
#include "VXException.h"
#include "VXString.h"

#include <memory>

namespace {

using Owned = std::unique_ptr<TOwnedDataClass>;

// In the order of registration.
struct TImportClasses {
    Owned adresa, soubor, podklad, podklady, lvVlastnik, lvCastStavby, lvStavba, lvPozemek, lvJednotka, lv,
        op, jednotka, podlazi, porovTrhItem, vynosItem, hrbitovItem, porovAdminItem, pozemek, porost, ac,
        object, data;
};

TImportClasses& Classes() {
    static TImportClasses classes;
    return classes;
}

void InitObject(TVXDataObject* r) {
    r->CreateDataObject("Admin data");
}

void InitData(TVXDataObject* r) {
    r->CreateDataObject("Objednatel");
    r->CreateDataObject("Nemovitost");
    r->CreateDataObject("Podklady");
}

Owned Make(const char* name, std::vector<DataItem> rows, TVXDataClass::InitProc init = nullptr) {
    return std::make_unique<TOwnedDataClass>(name, std::move(rows), init);
}

Owned MakeAdresa() {
    std::vector<DataItem> r;
    AddRows(r,
            {"Osloveni", "Nazev", "Spolecnost", "ICO", "DIC", "Titul pred", "Titul za", "Jmeno", "Prijmeni",
             "Ulice", "CP", "CO", "Mesto", "PSC", "Telefon", "Fax", "Email"},
            dtString);
    AddRows(r, {"Forma VP", "Vlastnictvi"}, dtByte);
    AddRows(r, {"Podil 1", "Podil 2"}, dtDword);
    return Make("DC_SUPER_ADRESA", std::move(r));
}

Owned MakeSoubor() {
    std::vector<DataItem> r;
    AddRows(r, {"Titulek"}, dtString);
    AddRows(r, {"Druh podkladu"}, dtByte);
    AddRows(r, {"Počet stran", "Počet souboru"}, dtDword);
    AddRows(r, {"Soubor1", "Soubor2", "Soubor3", "Soubor4", "Soubor5", "Soubor6", "Soubor7", "Soubor8"},
            dtFile);
    AddRows(r, {"Popis1", "Popis2", "Popis3", "Popis4", "Popis5", "Popis6", "Popis7", "Popis8"}, dtString);
    AddRows(r,
            {"IsDruhFoto1", "IsDruhFoto2", "IsDruhFoto3", "IsDruhFoto32", "IsDruhFoto33", "IsDruhFoto4",
             "IsDruhFoto5", "IsDruhFoto6", "IsDruhFoto8"},
            dtBool, DataItemSub(), 0);
    return Make("DC_SUPER_SOUBOR", std::move(r));
}

Owned MakePodklad(TVXDataClass* soubor) {
    std::vector<DataItem> r;
    AddRows(r, {"Podklad", "Příloha", "Podatelna"}, dtBool);
    AddRows(r, {"Text"}, dtString);
    AddRows(r, {"Počet stran", "Počet stran foto", "Počet souboru"}, dtDword);
    AddRows(r, {"Soubory"}, dtList, soubor);
    return Make("DC_SUPER_PODKLAD", std::move(r));
}

Owned MakePodklady(TVXDataClass* podklad) {
    std::vector<DataItem> r;
    AddRows(r, {"Podklady"}, dtList, podklad);
    return Make("DC_SUPER_PODKLADY", std::move(r));
}

Owned MakeLvVlastnik(TVXDataClass* adresa) {
    std::vector<DataItem> r;
    AddRows(r, {"Index", "Idx", "SJMIdx1", "SJMIdx2"}, dtDword);
    AddRows(r, {"Id", "Id Vlastnik 1", "Id Vlastnik 2", "IdSJM", "TypVlastnictvi"}, dtString);
    AddRows(r, {"TypVlastnictviCode"}, dtDword);
    AddRows(r, {"Nazev", "NazevSJM", "Adresa", "Adresa 2"}, dtString);
    AddRows(r, {"Vlastnik", "Vlastnik 2"}, dtDataObject, adresa);
    AddRows(r, {"Podil 1", "Podil 2"}, dtDword);
    AddRows(r, {"Podil"}, dtString);
    AddRows(r, {"AutoSJM", "IsUsed", "IsManual", "IsValidated"}, dtBool);
    return Make("DC_SUPER_LV_VLASTNIK", std::move(r));
}

Owned MakeLvCastStavby() {
    std::vector<DataItem> r;
    AddRows(r, {"Název"}, dtString);
    return Make("DC_SUPER_LV_CAST_STAVBY", std::move(r));
}

Owned MakeLvStavba(TVXDataClass* castStavby) {
    std::vector<DataItem> r;
    AddRows(r, {"Index", "Idx", "IdxLV"}, dtDword);
    AddRows(r, {"Id"}, dtString);
    AddRows(r, {"Obec"}, dtDword);
    AddRows(r, {"CastObce"}, dtString);
    AddRows(r, {"CastObceCode"}, dtDword);
    AddRows(r, {"TypStavby"}, dtString);
    AddRows(r, {"TypStavbyCode", "ZpusobVyuzitiCode"}, dtDword);
    AddRows(r, {"ZpusobVyuziti", "CP", "CPAll"}, dtString);
    AddRows(r, {"IsUsed", "IsManual", "IsValidated"}, dtBool);
    AddRows(r, {"CastiBudovy"}, dtList, castStavby);
    AddRows(r, {"IdLV", "IdParcela", "PomocnaIdent"}, dtString);
    AddRows(r, {"IsPomocnaIdent"}, dtByte);
    return Make("DC_SUPER_LV_STAVBA", std::move(r));
}

Owned MakeLvPozemek() {
    std::vector<DataItem> r;
    AddRows(r, {"Index", "Idx", "IdxLV"}, dtDword);
    AddRows(r, {"Id", "PCKmen", "PCPoddeleni", "PCDil"}, dtString);
    AddRows(r, {"IsUsed", "IsManual", "IsValidated"}, dtBool);
    AddRows(r, {"Vymera", "CislovaniCode"}, dtDword);
    AddRows(r, {"Cislovani"}, dtString);
    AddRows(r, {"TypParcelyCode"}, dtDword);
    AddRows(r, {"TypParcely"}, dtString);
    AddRows(r, {"PuvodParcelyCode"}, dtDword);
    AddRows(r, {"PuvodParcely"}, dtString);
    AddRows(r, {"DruhPozemkuCode"}, dtDword);
    AddRows(r, {"DruhPozemku"}, dtString);
    AddRows(r, {"ZpusobVyuzitiCode"}, dtDword);
    AddRows(r, {"ZpusobVyuziti"}, dtString);
    AddRows(r, {"UrceniVymeryCode"}, dtDword);
    AddRows(r, {"UrceniVymery", "PomocnaIdent"}, dtString);
    AddRows(r, {"IsPomocnaIdent"}, dtByte);
    AddRows(r, {"Obec", "Původ"}, dtDword);
    AddRows(r, {"IdLV", "IdStavba", "Stavba"}, dtString);
    AddRows(r, {"StavbaIdx"}, dtDword);
    return Make("DC_SUPER_LV_POZEMEK", std::move(r));
}

Owned MakeLvJednotka(TVXDataClass* castStavby) {
    std::vector<DataItem> r;
    AddRows(r, {"Index", "Idx", "IdxLV"}, dtDword);
    AddRows(r, {"Id"}, dtString);
    AddRows(r, {"Obec"}, dtDword);
    AddRows(r, {"CastObce"}, dtString);
    AddRows(r, {"CastObceCode"}, dtDword);
    AddRows(r, {"TypStavby"}, dtString);
    AddRows(r, {"TypStavbyCode"}, dtDword);
    AddRows(r, {"TypJednotky"}, dtString);
    AddRows(r, {"TypJednotkyCode", "ZpusobVyuzitiCode"}, dtDword);
    AddRows(r, {"ZpusobVyuziti", "CP", "CPAll", "CisloStavby", "CisloJednotky"}, dtString);
    AddRows(r, {"SPodil 1", "SPodil 2", "SPodil P1", "SPodil P2"}, dtDword);
    AddRows(r, {"SPodil dtto"}, dtBool);
    AddRows(r, {"Podil"}, dtString);
    AddRows(r, {"IsUsed", "IsManual", "IsValidated"}, dtBool);
    AddRows(r, {"PomocnaIdent"}, dtString);
    AddRows(r, {"IsPomocnaIdent"}, dtByte);
    AddRows(r, {"CastiBudovy"}, dtList, castStavby);
    AddRows(r, {"IdLV", "IdParcela", "IdStavba", "Stavba"}, dtString);
    AddRows(r, {"StavbaIdx"}, dtDword);
    return Make("DC_SUPER_LV_JEDNOTKA", std::move(r));
}

Owned MakeLv(TVXDataClass* vlastnik, TVXDataClass* stavba, TVXDataClass* pozemek, TVXDataClass* jednotka) {
    std::vector<DataItem> r;
    AddRows(r, {"Id"}, dtDword);
    AddRows(r, {"IdKN", "Název", "Část obce"}, dtString);
    AddRows(r, {"Koeficient K5"}, dtDouble);
    AddRows(r, {"Index K5"}, dtByte);
    AddRows(r, {"Stat"}, dtString);
    AddRows(r, {"Region", "Okres"}, dtByte);
    AddRows(r, {"Obec"}, dtDword);
    AddRows(r, {"Obec pn"}, dtString);
    AddRows(r, {"Statut obce"}, dtByte);
    AddRows(r, {"KU"}, dtDword);
    AddRows(r, {"LV"}, dtString);
    AddRows(r, {"Kód KU", "Kód obce"}, dtDword);
    AddRows(r, {"Kód okres", "Kód region"}, dtString);
    AddRows(r, {"Korekce KP"}, dtDouble);
    AddRows(r, {"Počet obyvatel", "Podil 1", "Podil 2"}, dtDword);
    AddRows(
        r,
        {"Kraj TXT", "Okres TXT", "Obec TXT", "KU TXT", "LVStavba", "LVPozemek", "IdLVStavba", "IdLVPozemek"},
        dtString);
    AddRows(r, {"LVIdxStavba", "LVIdxPozemek", "SPodilS 1", "SPodilS 2", "SPodilP 1", "SPodilP 2"}, dtDword);
    AddRows(r, {"DttoLV", "DttoPodil", "IsValidated"}, dtBool);
    AddRows(r, {"Vlastnici"}, dtList, vlastnik);
    AddRows(r, {"Stavby"}, dtList, stavba);
    AddRows(r, {"Pozemky"}, dtList, pozemek);
    AddRows(r, {"Jednotky"}, dtList, jednotka);
    AddRows(r, {"Ulice", "ČO"}, dtString);
    return Make("DC_SUPER_LV", std::move(r));
}

Owned MakeOp() {
    std::vector<DataItem> r;
    AddRows(r, {"Idx"}, dtByte);
    AddRows(r, {"Nazev"}, dtString);
    AddRows(r, {"OP"}, dtExpression);
    AddRows(r, {"Typ"}, dtByte);
    return Make("DC_SUPER_OP", std::move(r));
}

Owned MakeJednotka() {
    std::vector<DataItem> r;
    AddRows(r, {"Typ", "Druh"}, dtByte);
    AddRows(r, {"Nazev"}, dtString);
    AddRows(r, {"Plocha"}, dtExpression);
    return Make("DC_SUPER_JEDNOTKA", std::move(r));
}

Owned MakePodlazi(TVXDataClass* jednotka) {
    std::vector<DataItem> r;
    AddRows(r, {"Typ", "Idx"}, dtByte);
    AddRows(r, {"Nazev"}, dtString);
    AddRows(r, {"Plocha", "Uzitna_plocha"}, dtExpression);
    AddRows(r, {"Vyska", "JCena", "Cena"}, dtDouble);
    AddRows(r, {"Jednotky"}, dtList, jednotka);
    return Make("DC_SUPER_PODLAZI", std::move(r));
}

Owned MakePorovTrhItem() {
    std::vector<DataItem> r;
    AddRows(r, {"Nazev"}, dtString);
    AddRows(r, {"Main foto"}, dtFile);
    AddRows(r, {"Lokalita", "Podlazi", "Typ stavby", "Dispozice"}, dtString);
    AddRows(r, {"Popis", "Zduvodneni KC"}, dtRichText);
    AddRows(r, {"Plocha", "Zastavena plocha", "Vymera", "OP", "Cena", "KC"}, dtDouble);
    return Make("DC_SUPER_POROV_TRH_ITEM", std::move(r));
}

Owned MakeVynosItem() {
    std::vector<DataItem> r;
    AddRows(r, {"Typ"}, dtDword);
    AddRows(r, {"Nazev"}, dtString);
    AddRows(r, {"Vymera", "JCena", "Hodnota", "Najem", "Urok"}, dtDouble);
    return Make("DC_SUPER_VYNOS_ITEM", std::move(r));
}

Owned MakeHrbitovItem() {
    std::vector<DataItem> r;
    AddRows(r, {"Nazev"}, dtString);
    AddRows(r, {"Typ", "Material"}, dtByte);
    AddRows(r, {"Mnozstvi"}, dtExpression);
    AddRows(r, {"Jed cena"}, dtDouble);
    return Make("DC_SUPER_HRBITOV_ITEM", std::move(r));
}

Owned MakePorovAdminItem() {
    std::vector<DataItem> r;
    AddRows(r, {"Text znak", "Popis"}, dtString);
    AddRows(r, {"Hodnota"}, dtByte);
    AddRows(r, {"KCP"}, dtDouble);
    AddRows(r, {"Korekce"}, dtInt8);
    return Make("DC_SUPER_POROV_ADMIN_ITEM", std::move(r));
}

Owned MakePozemek() {
    std::vector<DataItem> r;
    AddRows(r, {"Typ"}, dtDword);
    AddRows(r, {"Jmeno", "Parcela"}, dtString);
    AddRows(r, {"Jedn cena", "Rozloha", "Rozloha 2"}, dtDouble);
    AddRows(r, {"Switch"}, dtBool);
    AddRows(r, {"Uprava"}, dtInt16);
    AddRows(r, {"Ext data"}, dtString);
    return Make("DC_SUPER_POZEMEK", std::move(r));
}

Owned MakePorost() {
    std::vector<DataItem> r;
    AddRows(r, {"Druh"}, dtDword);
    AddRows(r, {"Typ"}, dtByte);
    AddRows(r, {"Nazev", "Popis"}, dtString);
    AddRows(r, {"Mnozstvi"}, dtDouble);
    AddRows(r, {"Stari", "Obmyti"}, dtWord);
    AddRows(r, {"Srazka", "Prirazka"}, dtByte);
    AddRows(r, {"Podil"}, dtDouble);
    AddRows(r, {"Bonita"}, dtByte);
    AddRows(r, {"Zakmeneni"}, dtDouble);
    AddRows(r, {"SLT"}, dtString);
    return Make("DC_SUPER_POROST", std::move(r));
}

Owned MakeAc(const TImportClasses& c) {
    std::vector<DataItem> r;
    AddRows(r, {"Druh"}, dtByte);
    AddRows(r, {"Is VPodil"}, dtBool);
    AddRows(r, {"VPodil 1", "VPodil 2"}, dtDword);
    AddRows(r, {"Is nedstavba", "Is radon"}, dtBool);
    AddRows(r, {"Popis radon"}, dtRichText);
    AddRows(r, {"Is movita stavba"}, dtBool);
    AddRows(r, {"SPodil 1", "SPodil 2", "Typ BH"}, dtDword);
    AddRows(r,
            {"Konstrukce BH", "Konstrukce RD", "Sklep RD", "Krov RD", "Strecha RD", "Patrovy RD", "Radovy RD",
             "Objekt ING", "Konstrukce ING", "Typ ING"},
            dtByte);
    AddRows(r, {"Mnozstvi ING"}, dtExpression);
    AddRows(r, {"Hloubka ING", "Cena JINA", "KI JINA", "KP JINA"}, dtDouble);
    AddRows(r, {"Druh VU"}, dtWord);
    AddRows(r, {"Mnozstvi VU"}, dtExpression);
    AddRows(r, {"Procento VU"}, dtDouble);
    AddRows(r, {"Items HR"}, dtList, c.hrbitovItem->Get());
    AddRows(r, {"Is montaz HR"}, dtBool);
    AddRows(r, {"Zarizeni HR"}, dtDouble);
    AddRows(r, {"Typ ST"}, dtByte);
    AddRows(r, {"Prumer ST"}, dtWord);
    AddRows(r, {"Hloubka ST", "Hloubka kop ST"}, dtDouble);
    AddRows(r, {"El pumpa ST", "Man pumpa ST"}, dtByte);
    AddRows(r, {"Material DEM", "Naklady DEM"}, dtDouble);
    AddRows(r, {"Typ PA"}, dtByte);
    AddRows(r, {"Is rekonstrukce PA"}, dtBool);
    AddRows(r, {"Rok rekonstrukce PA"}, dtWord);
    AddRows(r, {"Porovnani vyb PA", "Porovnani trh PA", "Porovnani pol PA"}, dtList, c.porovAdminItem->Get());
    AddRows(r, {"Vynosy VA"}, dtList, c.vynosItem->Get());
    AddRows(r, {"Druh kap VA", "Oceneni VA"}, dtByte);
    AddRows(r, {"Poz same owner VA"}, dtBool);
    AddRows(r, {"Najem poz VA"}, dtDouble);
    AddRows(r, {"Skupina VA"}, dtByte);
    AddRows(r, {"Zduvodneni skupiny VA"}, dtRichText);
    AddRows(r, {"Korekce multistavba VA"}, dtByte);
    AddRows(r, {"Obvykle najemne VB", "Sjednane najemne VB", "Pausalni castka VB"}, dtDouble);
    AddRows(r, {"Doba trvani VB"}, dtByte);
    AddRows(r, {"Pocet let VB"}, dtWord);
    AddRows(r, {"Omezeni"}, dtDouble);
    AddRows(r, {"Pozemky"}, dtList, c.pozemek->Get());
    AddRows(r, {"Porosty"}, dtList, c.porost->Get());
    return Make("DC_SUPER_AC", std::move(r));
}

Owned MakeObject(const TImportClasses& c) {
    std::vector<DataItem> r;
    AddRows(r, {"Typ"}, dtByte);
    AddRows(r, {"Name"}, dtString);
    AddRows(r, {"Description"}, dtRichText);
    AddRows(r, {"Part index", "UID"}, dtDword);
    AddRows(r, {"Podlazi"}, dtList, c.podlazi->Get());
    AddRows(r, {"OP"}, dtList, c.op->Get());
    AddRows(r, {"Plocha jednotky"}, dtList, c.jednotka->Get());
    AddRows(r, {"Opotrebeni typ"}, dtByte);
    AddRows(r, {"Stari", "Rok v", "Dalsi zivotnost", "Celkova zivotnost"}, dtWord);
    AddRows(r, {"Konstr dlouhe ziv", "Opotrebeni", "Jednotkova cena"}, dtDouble);
    AddRows(r, {"Admin data"}, dtDataObject, c.ac->Get());
    AddRows(r, {"Seznam porov"}, dtList, c.porovTrhItem->Get());
    AddRows(r, {"Seznam vynos"}, dtList, c.vynosItem->Get());
    AddRows(r,
            {"Procento pronajmuti", "Urok", "Udrzba H", "Udrzba P", "Odpisy P", "Odpisy H", "Provoz H",
             "Provoz P", "Pojisteni H", "Pojisteni P", "Dan H", "Ostatni H"},
            dtDouble);
    return Make("DC_SUPER_OBJECT", std::move(r), &InitObject);
}

Owned MakeData(const TImportClasses& c) {
    std::vector<DataItem> r;
    AddRows(r, {"Metodika", "Predmet oceneni", "Typ stavby"}, dtDword);
    AddRows(r,
            {"Datum zaměření", "Za přítomnosti", "Datum vyhotovení", "Datum započtení", "Datum objednavky"},
            dtString);
    AddRows(r, {"Objednatel", "Nemovitost"}, dtDataObject, c.adresa->Get());
    AddRows(r, {"Nález", "Závěrečný text"}, dtRichText);
    AddRows(r, {"Rekonstrukce"}, dtDword);
    AddRows(r, {"Technicky stav", "Konstrukce", "Vytapeni"}, dtByte);
    AddRows(r, {"Poloha v obci"}, dtDword);
    AddRows(r, {"Druh dopravy"}, dtByte);
    AddRows(r,
            {"Check negativni vlivy", "Check zaplavova oblast", "Check zanik stavby", "Check riziko pristupu",
             "Check vecna bremena", "Check predkupni pravo", "Check evidence KN", "Check socialni riziko",
             "Check ostatni", "Check ostatni FP", "Check hluk", "Check znecisteni", "Check priroda",
             "Check cizi pozemek"},
            dtBool);
    AddRows(r,
            {"Negativni vlivy", "Zaplavova oblast", "Zanik stavby", "Riziko pristupu", "Vecna bremena",
             "Predkupni pravo", "Evidence KN", "Ostatni omezeni", "Ostatni FP omezeni", "Socialni riziko",
             "Hluk vibrace", "Znecisteni", "Prirodni rizika", "Cizi pozemek"},
            dtRichText);
    AddRows(r, {"Rating rizika"}, dtByte);
    AddRows(r, {"Název"}, dtString);
    AddRows(r, {"Region", "Okres"}, dtByte);
    AddRows(r, {"Obec", "Kód obce", "Kód KU"}, dtDword);
    AddRows(r, {"Část obce", "LV"}, dtString);
    AddRows(r, {"Druh casti"}, dtByte);
    AddRows(r, {"Objects", "ObjectsF"}, dtList, c.object->Get());
    AddRows(r, {"Podklady"}, dtDataObject, c.podklady->Get());
    AddRows(r, {"Listy vlastnictvi"}, dtList, c.lv->Get());
    AddRows(r, {"Titulní obrázek", "Titulní obrázek 2"}, dtFile);
    return Make("DC_SUPER_DATA", std::move(r), &InitData);
}

TVXDataClass* Of(const Owned& owned) {
    return owned ? owned->Get() : nullptr;
}

} // namespace

void RegisterImportRecordClasses() {
    TImportClasses& c = Classes();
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
    c.ac = MakeAc(c);
    c.object = MakeObject(c);
    c.data = MakeData(c);
}

void FinalizeImportRecordClasses() {
    TImportClasses& c = Classes();
    Owned* order[] = {&c.data,           &c.object,       &c.ac,         &c.porost,       &c.pozemek,
                      &c.porovAdminItem, &c.hrbitovItem,  &c.vynosItem,  &c.porovTrhItem, &c.podlazi,
                      &c.jednotka,       &c.op,           &c.lv,         &c.lvJednotka,   &c.lvPozemek,
                      &c.lvStavba,       &c.lvCastStavby, &c.lvVlastnik, &c.podklady,     &c.podklad,
                      &c.soubor,         &c.adresa};
    for (Owned* o : order)
        o->reset();
}

TVXDataClass* DC_SUPER_ADRESA() {
    return Of(Classes().adresa);
}
TVXDataClass* DC_SUPER_PODKLADY() {
    return Of(Classes().podklady);
}
TVXDataClass* DC_SUPER_AC() {
    return Of(Classes().ac);
}
TVXDataClass* DC_SUPER_OBJECT() {
    return Of(Classes().object);
}
TVXDataClass* DC_SUPER_DATA() {
    return Of(Classes().data);
}

TVXDataClassObject* ReadImportStream(TStream* stream) {
    RegisterImportRecordClasses();
    auto record = std::make_unique<TVXDataClassObject>();
    record->Read(stream);
    if (record->GetDataClass() != DC_SUPER_DATA())
        throw EVXException(
            "Importovaná data nejsou ve formátu pro výměnu dat (chybí záznam DC_SUPER_DATA)."_vx);
    return record.release();
}
