#include "OwnershipRecords.h"

#include "../editions/BankPropertyTypes.h"
#include "Catalogue.h"
#include "Method.h"
#include "Object.h"
#include "Review.h"
#include "SharedRecords.h"
#include "VXDataClass.h"
#include "VXDataClassObject.h"
#include "VXList.h"

#include <cstring>
#include <vector>

namespace {

constexpr DataItem kEndRow{nullptr, 0, 0, 0, 0, 0, nullptr};

DataItem* VlastnikRows(TVXDataClass* adresa) {
    static DataItem rows[] = {
        {"Index", dtDword, 0, 0, 0, 1, nullptr},
        {"Idx", dtDword, 0, 0, 0, 1, nullptr},
        {"SJMIdx1", dtDword, 0, 0, 0, 1, nullptr},
        {"SJMIdx2", dtDword, 0, 0, 0, 1, nullptr},
        {"Id", dtString, 0, 0, 0, 1, nullptr},
        {"Id Vlastnik 1", dtString, 0, 0, 0, 1, nullptr},
        {"Id Vlastnik 2", dtString, 0, 0, 0, 1, nullptr},
        {"IdSJM", dtString, 0, 0, 0, 1, nullptr},
        {"TypVlastnictvi", dtString, 0, 0, 0, 1, nullptr},
        {"TypVlastnictviCode", dtDword, 0, 0, 0, 1, nullptr},
        {"Nazev", dtString, 0, 0, 0, 1, nullptr},
        {"NazevSJM", dtString, 0, 0, 0, 1, nullptr},
        {"Adresa", dtString, 0, 0, 0, 1, nullptr},
        {"Adresa 2", dtString, 0, 0, 0, 1, nullptr},
        {"Vlastnik", dtDataObject, adresa, 0, 0, 1, nullptr},
        {"Vlastnik 2", dtDataObject, adresa, 0, 0, 1, nullptr},
        {"Podil 1", dtDword, 0, 0, 0, 1, nullptr},
        {"Podil 2", dtDword, 0, 0, 0, 1, nullptr},
        {"Podil", dtString, 0, 0, 0, 1, nullptr},
        {"AutoSJM", dtBool, 0, 0, 0, 1, nullptr},
        {"IsUsed", dtBool, 0, 0, 0, 1, nullptr},
        {"IsManual", dtBool, 0, 0, 0, 1, nullptr},
        {"IsValidated", dtBool, 0, 0, 0, 1, nullptr},
        kEndRow,
    };
    return rows;
}

DataItem* CastStavbyRows() {
    static DataItem rows[] = {
        {"N\xE1zev", dtString, 0, 0, 0, 1, nullptr}, // Název
        kEndRow,
    };
    return rows;
}

DataItem* KnRefRows() {
    static DataItem rows[] = {
        {"Id", dtDword, 0, 0, 0, 1, nullptr},
        kEndRow,
    };
    return rows;
}

DataItem* StavbaRows(TVXDataClass* castStavby, TVXDataClass* knRef) {
    static DataItem rows[] = {
        {"Index", dtDword, 0, 0, 0, 1, nullptr},
        {"Idx", dtDword, 0, 0, 0, 1, nullptr},
        {"IdxLV", dtDword, 0, 0, 0, 1, nullptr},
        {"Id", dtString, 0, 0, 0, 1, nullptr},
        {"Obec", dtDword, 0, 0, 0, 1, nullptr},
        {"CastObce", dtString, 0, 0, 0, 1, nullptr},
        {"CastObceCode", dtDword, 0, 0, 0, 1, nullptr},
        {"TypStavby", dtString, 0, 0, 0, 1, nullptr},
        {"TypStavbyCode", dtDword, 0, 0, 0, 1, nullptr},
        {"ZpusobVyuzitiCode", dtDword, 0, 0, 0, 1, nullptr},
        {"ZpusobVyuziti", dtString, 0, 0, 0, 1, nullptr},
        {"CP", dtString, 0, 0, 0, 1, nullptr},
        {"CPAll", dtString, 0, 0, 0, 1, nullptr},
        {"IsUsed", dtBool, 0, 0, 0, 1, nullptr},
        {"IsManual", dtBool, 0, 0, 0, 1, nullptr},
        {"IsValidated", dtBool, 0, 0, 0, 1, nullptr},
        {"CastiBudovy", dtList, castStavby, 0, 0, 1, nullptr},
        {"IdLV", dtString, 0, 0, 0, 1, nullptr},
        {"IdParcela", dtString, 0, 0, 0, 1, nullptr},
        {"PomocnaIdent", dtString, 0, 0, 0, 1, nullptr},
        {"IsPomocnaIdent", dtByte, 0, 0, 0, 1, nullptr},
        // Working values of the building frames, not stored.
        {"TypRadBudovy", dtByte, 0, 0, 0, 0, nullptr},
        {"TypStavu", dtString, 0, 0, 0, 0, nullptr},
        {"RokKolaudace", dtDword, 0, 0, 0, 0, nullptr},
        {"TechnickyStav", dtBookCode, 0, 0, 0, 0, nullptr},
        {"Opotrebeni", dtDouble, 0, 0, 0, 0, nullptr},
        {"Rozestavenost", dtDouble, 0, 0, 0, 0, nullptr},
        {"PodlaziPP", dtWord, 0, 0, 0, 0, nullptr},
        {"PodlaziNP", dtWord, 0, 0, 0, 0, nullptr},
        {"PocetBytJed", dtDword, 0, 0, 0, 0, nullptr},
        {"PocetNebytJed", dtDword, 0, 0, 0, 0, nullptr},
        {"PocetSekci", dtWord, 0, 0, 0, 0, nullptr},
        {"Zavady", dtString, 0, 0, 0, 0, nullptr},
        {"Konstrukce", dtBookCode, 0, 0, 0, 0, nullptr},
        {"PopisKonstrukce", dtString, 0, 0, 0, 0, nullptr},
        {"Vytapeni", dtBookCode, 0, 0, 0, 0, nullptr},
        {"Poznamka", dtString, 0, 0, 0, 0, nullptr},
        {"TypBudovy", dtDword, 0, 0, 0, 0, nullptr},
        {"PopisTypJed", dtString, 0, 0, 0, 1, nullptr},
        {"RokDilciRekon", dtDword, 0, 0, 0, 0, nullptr},
        {"RokCelkRekon", dtDword, 0, 0, 0, 0, nullptr},
        {"DilciRekonstrukce", dtList, knRef, 0, 0, 0, nullptr},
        {"Pozemky", dtList, knRef, 0, 0, 0, nullptr},
        {"JednCena", dtDouble, 0, 0, 0, 0, nullptr},
        {"ObestProstor", dtDouble, 0, 0, 0, 0, nullptr},
        {"ZastPlocha1NP", dtDouble, 0, 0, 0, 0, nullptr},
        {"PlochaObyt", dtDouble, 0, 0, 0, 0, nullptr},
        {"PlochaNebyt", dtDouble, 0, 0, 0, 0, nullptr},
        {"PodilByt", dtDouble, 0, 0, 0, 0, nullptr},
        {"PodilNebyt", dtDouble, 0, 0, 0, 0, nullptr},
        {"UzitnaPlocha", dtDouble, 0, 0, 0, 0, nullptr},
        {"PocetGarazi", dtDword, 0, 0, 0, 0, nullptr},
        {"CenaGarazi", dtDword, 0, 0, 0, 0, nullptr},
        kEndRow,
    };
    return rows;
}

DataItem* PozemekRows() {
    static DataItem rows[] = {
        {"Index", dtDword, 0, 0, 0, 1, nullptr},
        {"Idx", dtDword, 0, 0, 0, 1, nullptr},
        {"IdxLV", dtDword, 0, 0, 0, 1, nullptr},
        {"Id", dtString, 0, 0, 0, 1, nullptr},
        {"PCKmen", dtString, 0, 0, 0, 1, nullptr},
        {"PCPoddeleni", dtString, 0, 0, 0, 1, nullptr},
        {"PCDil", dtString, 0, 0, 0, 1, nullptr},
        {"IsUsed", dtBool, 0, 0, 0, 1, nullptr},
        {"IsManual", dtBool, 0, 0, 0, 1, nullptr},
        {"IsValidated", dtBool, 0, 0, 0, 1, nullptr},
        {"Vymera", dtDword, 0, 0, 0, 1, nullptr},
        {"CislovaniCode", dtDword, 0, 0, 0, 1, nullptr},
        {"Cislovani", dtString, 0, 0, 0, 1, nullptr},
        {"TypParcelyCode", dtDword, 0, 0, 0, 1, nullptr},
        {"TypParcely", dtString, 0, 0, 0, 1, nullptr},
        {"PuvodParcelyCode", dtDword, 0, 0, 0, 1, nullptr},
        {"PuvodParcely", dtString, 0, 0, 0, 1, nullptr},
        {"DruhPozemkuCode", dtDword, 0, 0, 0, 1, nullptr},
        {"DruhPozemku", dtString, 0, 0, 0, 1, nullptr},
        {"ZpusobVyuzitiCode", dtDword, 0, 0, 0, 1, nullptr},
        {"ZpusobVyuziti", dtString, 0, 0, 0, 1, nullptr},
        {"UrceniVymeryCode", dtDword, 0, 0, 0, 1, nullptr},
        {"UrceniVymery", dtString, 0, 0, 0, 1, nullptr},
        {"PomocnaIdent", dtString, 0, 0, 0, 1, nullptr},
        {"IsPomocnaIdent", dtByte, 0, 0, 0, 1, nullptr},
        {"Obec", dtDword, 0, 0, 0, 1, nullptr},
        {"P\xF9vod", dtDword, 0, 0, 0, 1, nullptr}, // Původ
        {"IdLV", dtString, 0, 0, 0, 1, nullptr},
        {"IdStavba", dtString, 0, 0, 0, 1, nullptr},
        {"Stavba", dtString, 0, 0, 0, 1, nullptr},
        {"StavbaIdx", dtDword, 0, 0, 0, 1, nullptr},
        {"KindOfPart", dtByte, 0, 0, 0, 1, nullptr},
        {"BPEJ", dtDword, 0, 0, 0, 1, nullptr},
        {"JC", dtDouble, 0, 0, 0, 1, nullptr},
        {"Oblast", dtByte, 0, 0, 0, 1, nullptr},
        {"Druh", dtByte, 0, 0, 0, 1, nullptr},
        {"Druh_str", dtString, 0, 0, 0, 0, nullptr},
        {"Bonita", dtByte, 0, 0, 0, 1, nullptr},
        {"Stari", dtWord, 0, 0, 0, 1, nullptr},
        {"Uprava", dtInt16, 0, 0, 0, 1, nullptr},
        {"LV txt", dtString, 0, 0, 0, 1, nullptr},
        {"CenaC", dtDouble, 0, 0, 0, 1, nullptr},
        {"HRRE", dtDouble, 0, 0, 0, 1, nullptr},
        {"K\xF3"
         "d KU",
         dtDword, 0, 0, 0, 0, nullptr}, // Kód KU
        {"CenaS", dtDouble, 0, 0, 0, 0, nullptr},
        {"CenaB", dtDouble, 0, 0, 0, 0, nullptr},
        kEndRow,
    };
    return rows;
}

DataItem* JednotkaRows(TVXDataClass* castStavby) {
    static DataItem rows[] = {
        {"Index", dtDword, 0, 0, 0, 1, nullptr},
        {"Idx", dtDword, 0, 0, 0, 1, nullptr},
        {"IdxLV", dtDword, 0, 0, 0, 1, nullptr},
        {"Id", dtString, 0, 0, 0, 1, nullptr},
        {"Obec", dtDword, 0, 0, 0, 1, nullptr},
        {"CastObce", dtString, 0, 0, 0, 1, nullptr},
        {"CastObceCode", dtDword, 0, 0, 0, 1, nullptr},
        {"TypStavby", dtString, 0, 0, 0, 1, nullptr},
        {"TypStavbyCode", dtDword, 0, 0, 0, 1, nullptr},
        {"TypJednotky", dtString, 0, 0, 0, 1, nullptr},
        {"TypJednotkyCode", dtDword, 0, 0, 0, 1, nullptr},
        {"ZpusobVyuzitiCode", dtDword, 0, 0, 0, 1, nullptr},
        {"ZpusobVyuziti", dtString, 0, 0, 0, 1, nullptr},
        {"CP", dtString, 0, 0, 0, 1, nullptr},
        {"CPAll", dtString, 0, 0, 0, 1, nullptr},
        {"CisloStavby", dtString, 0, 0, 0, 1, nullptr},
        {"CisloJednotky", dtString, 0, 0, 0, 1, nullptr},
        {"SPodil 1", dtDword, 0, 0, 0, 1, nullptr},
        {"SPodil 2", dtDword, 0, 0, 0, 1, nullptr},
        {"SPodil P1", dtDword, 0, 0, 0, 1, nullptr},
        {"SPodil P2", dtDword, 0, 0, 0, 1, nullptr},
        {"SPodil dtto", dtBool, 0, 0, 0, 1, nullptr},
        {"Podil", dtString, 0, 0, 0, 1, nullptr},
        {"IsUsed", dtBool, 0, 0, 0, 1, nullptr},
        {"IsManual", dtBool, 0, 0, 0, 1, nullptr},
        {"IsValidated", dtBool, 0, 0, 0, 1, nullptr},
        {"PomocnaIdent", dtString, 0, 0, 0, 1, nullptr},
        {"IsPomocnaIdent", dtByte, 0, 0, 0, 1, nullptr},
        {"CastiBudovy", dtList, castStavby, 0, 0, 1, nullptr},
        {"IdLV", dtString, 0, 0, 0, 1, nullptr},
        {"IdParcela", dtString, 0, 0, 0, 1, nullptr},
        {"IdStavba", dtString, 0, 0, 0, 1, nullptr},
        {"Stavba", dtString, 0, 0, 0, 1, nullptr},
        {"StavbaIdx", dtDword, 0, 0, 0, 1, nullptr},
        kEndRow,
    };
    return rows;
}

DataItem* LvRows(TVXDataClass* vlastnik, TVXDataClass* stavba, TVXDataClass* pozemek,
                 TVXDataClass* jednotka) {
    static DataItem rows[] = {
        {"Id", dtDword, 0, 0, 0, 1, nullptr},
        {"IdKN", dtString, 0, 0, 0, 1, nullptr},
        {"N\xE1zev", dtString, 0, 0, 0, 1, nullptr},        // Název
        {"\xC8\xE1st obce", dtString, 0, 0, 0, 1, nullptr}, // Část obce
        {"Koeficient K5", dtDouble, 0, 0, 0, 1, nullptr},
        {"Index K5", dtByte, 0, 0, 0, 1, nullptr},
        {"Stat", dtString, 0, 0, 0, 1, nullptr},
        {"Region", dtByte, 0, 0, 0, 1, nullptr},
        {"Okres", dtByte, 0, 0, 0, 1, nullptr},
        {"Obec", dtDword, 0, 0, 0, 1, nullptr},
        {"Obec pn", dtString, 0, 0, 0, 1, nullptr},
        {"Statut obce", dtByte, 0, 0, 0, 1, nullptr},
        {"KU", dtDword, 0, 0, 0, 1, nullptr},
        {"LV", dtString, 0, 0, 0, 1, nullptr},
        {"K\xF3"
         "d KU",
         dtDword, 0, 0, 0, 1, nullptr}, // Kód KU
        {"K\xF3"
         "d obce",
         dtDword, 0, 0, 0, 1, nullptr}, // Kód obce
        {"K\xF3"
         "d okres",
         dtString, 0, 0, 0, 1, nullptr}, // Kód okres
        {"K\xF3"
         "d region",
         dtString, 0, 0, 0, 1, nullptr}, // Kód region
        {"Korekce KP", dtDouble, 0, 0, 0, 1, nullptr},
        {"Po\xE8"
         "et obyvatel",
         dtDword, 0, 0, 0, 1, nullptr}, // Počet obyvatel
        {"Podil 1", dtDword, 0, 0, 0, 1, nullptr},
        {"Podil 2", dtDword, 0, 0, 0, 1, nullptr},
        {"Kraj TXT", dtString, 0, 0, 0, 1, nullptr},
        {"Okres TXT", dtString, 0, 0, 0, 1, nullptr},
        {"Obec TXT", dtString, 0, 0, 0, 1, nullptr},
        {"KU TXT", dtString, 0, 0, 0, 1, nullptr},
        {"LVStavba", dtString, 0, 0, 0, 1, nullptr},
        {"LVPozemek", dtString, 0, 0, 0, 1, nullptr},
        {"IdLVStavba", dtString, 0, 0, 0, 1, nullptr},
        {"IdLVPozemek", dtString, 0, 0, 0, 1, nullptr},
        {"LVIdxStavba", dtDword, 0, 0, 0, 1, nullptr},
        {"LVIdxPozemek", dtDword, 0, 0, 0, 1, nullptr},
        {"SPodilS 1", dtDword, 0, 0, 0, 1, nullptr},
        {"SPodilS 2", dtDword, 0, 0, 0, 1, nullptr},
        {"SPodilP 1", dtDword, 0, 0, 0, 1, nullptr},
        {"SPodilP 2", dtDword, 0, 0, 0, 1, nullptr},
        {"DttoLV", dtBool, 0, 0, 0, 1, nullptr},
        {"DttoPodil", dtBool, 0, 0, 0, 1, nullptr},
        {"IsValidated", dtBool, 0, 0, 0, 1, nullptr},
        {"Vlastnici", dtList, vlastnik, 0, 0, 1, nullptr},
        {"Stavby", dtList, stavba, 0, 0, 1, nullptr},
        {"Pozemky", dtList, pozemek, 0, 0, 1, nullptr},
        {"Jednotky", dtList, jednotka, 0, 0, 1, nullptr},
        {"Ulice", dtString, 0, 0, 0, 1, nullptr},
        {"\xC8O", dtString, 0, 0, 0, 1, nullptr}, // ČO
        kEndRow,
    };
    return rows;
}

DataItem* VazbaRows() {
    static DataItem rows[] = {
        {"IdxStavba", dtDword, 0, 0, 0, 1, nullptr},
        {"IdxParcela", dtDword, 0, 0, 0, 1, nullptr},
        kEndRow,
    };
    return rows;
}

void InitVlastnik(TVXDataObject* r) {
    r->SetDword("TypVlastnictviCode", 0);
    r->SetDword("Podil 1", 1);
    r->SetDword("Podil 2", 1);
    r->CreateDataObject("Vlastnik");
    r->CreateDataObject("Vlastnik 2");
}

void InitUnchanged(TVXDataObject*) {}

void InitStavba(TVXDataObject* r) {
    r->SetDword("Idx", 0);
    r->SetDword("TypStavbyCode", 0);
    r->SetBool("IsUsed", true);
    r->SetByte("IsPomocnaIdent", 1);
}

void InitPozemek(TVXDataObject* r) {
    r->SetBool("IsUsed", true);
    r->SetDword("Vymera", 0);
    r->SetInt16("Uprava", 0);
    r->SetWord("Stari", 0);
    r->SetByte("Bonita", 1);
    r->SetByte("IsPomocnaIdent", 1);
    r->SetByte("KindOfPart", 0);
}

void InitJednotka(TVXDataObject* r) {
    r->SetDword("TypStavbyCode", 0);
    r->SetDword("TypJednotkyCode", 0);
    r->SetByte("IsPomocnaIdent", 1);
    r->SetBool("IsUsed", true);
    for (const char* item : {"SPodil 1", "SPodil 2", "SPodil P1", "SPodil P2"})
        r->SetDword(item, 1);
    r->SetBool("SPodil dtto", true);
}

void InitLv(TVXDataObject* r) {
    r->SetDword("Id", 1);
    r->SetDouble("Korekce KP", 0.0);
    r->SetDouble("Koeficient K5", 1.0);
    r->SetByte("Index K5", 0);
    r->SetByte("Region", 11);
    r->SetByte("Okres", 0);
    r->SetDword("Obec", 554782);
    r->SetDword("K\xF3"
                "d obce",
                110050); // Kód obce
    r->SetString("Stat", "ČR"_vx);
}

struct OwnershipClasses {
    TVXDataClass vlastnik{"DC_LV_VLASTNIK", 0, VlastnikRows(DC_ADRESA()), 0, &InitVlastnik};
    TVXDataClass castStavby{"DC_LV_CAST_STAVBY", 0, CastStavbyRows(), 0, &InitUnchanged};
    TVXDataClass knRef{"DC_KN_REF", 0, KnRefRows()};
    TVXDataClass stavba{"DC_LV_STAVBA", 0, StavbaRows(&castStavby, &knRef), 0, &InitStavba};
    TVXDataClass pozemek{"DC_LV_POZEMEK", 0, PozemekRows(), 0, &InitPozemek};
    TVXDataClass jednotka{"DC_LV_JEDNOTKA", 0, JednotkaRows(&castStavby), 0, &InitJednotka};
    TVXDataClass lv{"DC_LV", 0, LvRows(&vlastnik, &stavba, &pozemek, &jednotka), 0, &InitLv};
    TVXDataClass vazba{"DC_LV_VAZBA", 1, VazbaRows()};
};

OwnershipClasses& Classes() {
    // The shared classes come first, so that they outlive these.
    RegisterSharedRecordClasses();
    static OwnershipClasses classes;
    return classes;
}

TVXDataObject* Record(TVXList* list, uint32_t i) {
    return dynamic_cast<TVXDataObject*>(list->GetItem(static_cast<uint16_t>(i)));
}

// Walks "Vazby" and removes every link whose item equals the index.
void RemoveLinks(TVXDataObject* reviewData, const char* item, uint32_t index) {
    TVXList* links = reviewData ? reviewData->GetList("Vazby") : nullptr;
    if (!links) return;
    uint32_t i = 0;
    while (i < links->Count()) {
        TVXDataObject* link = Record(links, i);
        if (link && link->GetDword(item) == index)
            links->Remove(link);
        else
            ++i;
    }
}

// The sheets that the look-ups search: all of them, or the first only when "Multi LV" is 0.
uint32_t SearchedSheets(TVXDataObject* reviewData, TVXList*& sheets) {
    sheets = reviewData->GetList("Listy vlastnictvi");
    if (!sheets) return 0;
    const uint32_t count = sheets->Count();
    return reviewData->GetByte("Multi LV") == 0 && count > 1 ? 1 : count;
}

// Whether a list of the searched sheets holds a record whose "Index" is the index.
bool OnSheets(TVXDataObject* reviewData, const char* listItem, uint32_t index) {
    TVXList* sheets = nullptr;
    const uint32_t n = SearchedSheets(reviewData, sheets);
    for (uint32_t s = 0; s < n; ++s) {
        TVXDataObject* sheet = Record(sheets, s);
        TVXList* entries = sheet ? sheet->GetList(listItem) : nullptr;
        if (!entries) continue;
        for (uint32_t e = 0; e < entries->Count(); ++e) {
            TVXDataObject* entry = Record(entries, e);
            if (entry && entry->GetDword("Index") == index) return true;
        }
    }
    return false;
}

} // namespace

void RegisterOwnershipRecordClasses() {
    Classes();
}

TVXDataClass* DC_LV_VLASTNIK() {
    return &Classes().vlastnik;
}
TVXDataClass* DC_LV_CAST_STAVBY() {
    return &Classes().castStavby;
}
TVXDataClass* DC_KN_REF() {
    return &Classes().knRef;
}
TVXDataClass* DC_LV_STAVBA() {
    return &Classes().stavba;
}
TVXDataClass* DC_LV_POZEMEK() {
    return &Classes().pozemek;
}
TVXDataClass* DC_LV_JEDNOTKA() {
    return &Classes().jednotka;
}
TVXDataClass* DC_LV() {
    return &Classes().lv;
}
TVXDataClass* DC_LV_VAZBA() {
    return &Classes().vazba;
}

void RemoveBuildingLinks(TVXDataObject* reviewData, uint32_t building) {
    RemoveLinks(reviewData, "IdxStavba", building);
}

void RemoveParcelLinks(TVXDataObject* reviewData, uint32_t parcel) {
    RemoveLinks(reviewData, "IdxParcela", parcel);
}

void LinkParcelToBuilding(TVXDataObject* reviewData, uint32_t building, uint32_t parcel) {
    TVXList* links = reviewData ? reviewData->GetList("Vazby") : nullptr;
    if (!links) return;
    uint32_t i = 0;
    while (i < links->Count()) {
        TVXDataObject* link = Record(links, i);
        if (link && link->GetDword("IdxParcela") == parcel) {
            if (link->GetDword("IdxStavba") == building) return;
            links->Remove(link);
        } else {
            ++i;
        }
    }
    auto* link = new TVXDataClassObject(DC_LV_VAZBA());
    link->SetDword("IdxStavba", building);
    link->SetDword("IdxParcela", parcel);
    links->Insert(link, 65535);
}

int32_t FindBuildingOfParcel(TVXDataObject* reviewData, uint32_t parcel) {
    TVXList* links = reviewData ? reviewData->GetList("Vazby") : nullptr;
    if (!links) return -1;
    const bool singleSheet = reviewData->GetByte("Multi LV") == 0;
    for (uint32_t i = 0; i < links->Count(); ++i) {
        TVXDataObject* link = Record(links, i);
        if (!link || link->GetDword("IdxParcela") != parcel) continue;
        const uint32_t building = link->GetDword("IdxStavba");
        if (OnSheets(reviewData, "Stavby", building)) return static_cast<int32_t>(building);
        // With one sheet only the parcel's first link is looked at.
        if (singleSheet) return -1;
    }
    return -1;
}

int32_t FindParcelOfBuilding(TVXDataObject* reviewData, uint32_t building) {
    TVXList* links = reviewData ? reviewData->GetList("Vazby") : nullptr;
    if (!links) return -1;
    for (uint32_t i = 0; i < links->Count(); ++i) {
        TVXDataObject* link = Record(links, i);
        if (!link || link->GetDword("IdxStavba") != building) continue;
        const uint32_t parcel = link->GetDword("IdxParcela");
        if (OnSheets(reviewData, "Pozemky", parcel)) return static_cast<int32_t>(parcel);
    }
    return -1;
}

uint8_t GetPropertyCategory(uint16_t methodologyId, uint16_t code) {
    switch (methodologyId) {
    case 256:
    case 2816:
        return PropertyTypeToKind(code);
    case 2560:
    case 2561:
        return PropertyTypeToKind2(code);
    case 768: {
        const uint16_t q = code / 10;
        if (q == 6) return 6;
        if (q == 10) return 4;
        if (q == 11) return 5;
        if (q == 13 || q == 14) return 7;
        if (q <= 1 || q > 16) return 1;
        return 2;
    }
    default:
        return 0;
    }
}

bool IsFarmLandGridKey(const char* gridKey) {
    if (!gridKey) return false;
    for (const char* key :
         {"SG_ORNA_PUDA", "SG_TRAVNI_POROST", "SG_VINICE", "SG_CHMELNICE", "SG_SADY", "SG_LESY"})
        if (std::strcmp(gridKey, key) == 0) return true;
    return false;
}

uint16_t CountFarmLandParcels(std::span<const TFarmLandObject> objects) {
    uint16_t count = 0;
    for (const TFarmLandObject& object : objects) {
        if (!IsFarmLandGridKey(object.gridKey) || !object.firstMethodInput) continue;
        if (TVXList* parcels = object.firstMethodInput->GetList("Pozemky"))
            count = static_cast<uint16_t>(count + parcels->Count());
    }
    return count;
}

uint8_t GetPropertyCategory(TVXReview* review, uint16_t code) {
    if (!review || !review->Methodology || review->Methodology->Id > 0xFFFF) return 0;
    return GetPropertyCategory(static_cast<uint16_t>(review->Methodology->Id), code);
}

uint16_t CountFarmLandParcels(TVXReview* review) {
    TVXList* objects = review ? review->GetObjects("Objects") : nullptr;
    std::vector<TFarmLandObject> seen;
    for (uint32_t i = 0; objects && i < objects->Count(); ++i) {
        auto* o = dynamic_cast<TVXObject*>(objects->GetItem(static_cast<uint16_t>(i)));
        if (!o) continue;
        TVXMethod* first = o->GetMethod(0);
        seen.push_back({o->Section ? o->Section->GridKey : nullptr, first ? &first->Input : nullptr});
    }
    return CountFarmLandParcels(seen);
}
