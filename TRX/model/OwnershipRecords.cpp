/*
 * Defines the record classes of an ownership sheet with its owners, buildings, parcels and units,
 * keeps the links between parcels and buildings, and classifies and counts property. The classes
 * live in one function static that the DC_ functions build on first use, each class taking its
 * rows from a table and its defaults from an init function. Links are records in the appraisal's
 * "Vazby" list that name both ends by their "Index" values, so the look-ups also check that the
 * end they answer is still on a searched sheet. The counting and category functions come in pairs:
 * a plain one with the rule, and one that takes the appraisal apart for it.
 */
#include "OwnershipRecords.h"

#include "Catalogue.h"
#include "Method.h"
#include "Object.h"
#include "PropertyTypes.h"
#include "RecordTables.h"
#include "Review.h"
#include "SharedRecords.h"
#include "VXDataClass.h"
#include "VXDataClassObject.h"
#include "VXList.h"
#include "VXStartImage.h"

#include <cstring>
#include <vector>

namespace {

// The table is static because the class goes on using its rows after this function returns. Since
// the calls add rows to it, the function is meant to run once, from the constructor of
// OwnershipClasses; the other row functions follow the same pattern.
DataItem* VlastnikRows(TVXDataClass* adresa) {
    static TVXRowTable t;
    t.Run(dtDword, {"Index", "Idx", "SJMIdx1", "SJMIdx2"})
        .Run(dtString, {"Id", "Id Vlastnik 1", "Id Vlastnik 2", "IdSJM", "TypVlastnictvi"})
        .Add("TypVlastnictviCode", dtDword)
        .Run(dtString, {"Nazev", "NazevSJM", "Adresa", "Adresa 2"})
        .Add("Vlastnik", dtDataObject, adresa)
        .Add("Vlastnik 2", dtDataObject, adresa)
        .Run(dtDword, {"Podil 1", "Podil 2"})
        .Add("Podil", dtString)
        .Run(dtBool, {"AutoSJM", "IsUsed", "IsManual", "IsValidated"});
    return t.Rows();
}

DataItem* CastStavbyRows() {
    static TVXRowTable t;
    t.Add("Název", dtString);
    return t.Rows();
}

// A record of one "Id", used as the element of the "DilciRekonstrukce" and "Pozemky" lists of a
// building.
DataItem* KnRefRows() {
    static TVXRowTable t;
    t.Add("Id", dtDword);
    return t.Rows();
}

DataItem* StavbaRows(TVXDataClass* castStavby, TVXDataClass* knRef) {
    static TVXRowTable t;
    // The order of the rows is the order of the stored record. The trailing 0 that keeps a value
    // out of storage applies to its own row or run, so a working value added here needs its own 0;
    // "PopisTypJed" stands among them without one and is stored.
    t.Run(dtDword, {"Index", "Idx", "IdxLV"})
        .Add("Id", dtString)
        .Add("Obec", dtDword)
        .Add("CastObce", dtString)
        .Add("CastObceCode", dtDword)
        .Add("TypStavby", dtString)
        .Run(dtDword, {"TypStavbyCode", "ZpusobVyuzitiCode"})
        .Run(dtString, {"ZpusobVyuziti", "CP", "CPAll"})
        .Run(dtBool, {"IsUsed", "IsManual", "IsValidated"})
        .Add("CastiBudovy", dtList, castStavby)
        .Run(dtString, {"IdLV", "IdParcela", "PomocnaIdent"})
        .Add("IsPomocnaIdent", dtByte)
        // Working values of the building frames, not stored.
        .Add("TypRadBudovy", dtByte, DataItemSub(), 0)
        .Add("TypStavu", dtString, DataItemSub(), 0)
        .Add("RokKolaudace", dtDword, DataItemSub(), 0)
        .Add("TechnickyStav", dtBookCode, DataItemSub(), 0)
        .Run(dtDouble, {"Opotrebeni", "Rozestavenost"}, 0)
        .Run(dtWord, {"PodlaziPP", "PodlaziNP"}, 0)
        .Run(dtDword, {"PocetBytJed", "PocetNebytJed"}, 0)
        .Add("PocetSekci", dtWord, DataItemSub(), 0)
        .Add("Zavady", dtString, DataItemSub(), 0)
        .Add("Konstrukce", dtBookCode, DataItemSub(), 0)
        .Add("PopisKonstrukce", dtString, DataItemSub(), 0)
        .Add("Vytapeni", dtBookCode, DataItemSub(), 0)
        .Add("Poznamka", dtString, DataItemSub(), 0)
        .Add("TypBudovy", dtDword, DataItemSub(), 0)
        .Add("PopisTypJed", dtString)
        .Run(dtDword, {"RokDilciRekon", "RokCelkRekon"}, 0)
        .Add("DilciRekonstrukce", dtList, knRef, 0)
        .Add("Pozemky", dtList, knRef, 0)
        .Run(dtDouble,
             {"JednCena", "ObestProstor", "ZastPlocha1NP", "PlochaObyt", "PlochaNebyt", "PodilByt",
              "PodilNebyt", "UzitnaPlocha"},
             0)
        .Run(dtDword, {"PocetGarazi", "CenaGarazi"}, 0);
    return t.Rows();
}

DataItem* PozemekRows() {
    static TVXRowTable t;
    // Four values are working values by their 0: "Druh_str", "Kód KU", "CenaS" and "CenaB". The
    // rest of the parcel is stored.
    t.Run(dtDword, {"Index", "Idx", "IdxLV"})
        .Run(dtString, {"Id", "PCKmen", "PCPoddeleni", "PCDil"})
        .Run(dtBool, {"IsUsed", "IsManual", "IsValidated"})
        .Run(dtDword, {"Vymera", "CislovaniCode"})
        .Add("Cislovani", dtString)
        .Add("TypParcelyCode", dtDword)
        .Add("TypParcely", dtString)
        .Add("PuvodParcelyCode", dtDword)
        .Add("PuvodParcely", dtString)
        .Add("DruhPozemkuCode", dtDword)
        .Add("DruhPozemku", dtString)
        .Add("ZpusobVyuzitiCode", dtDword)
        .Add("ZpusobVyuziti", dtString)
        .Add("UrceniVymeryCode", dtDword)
        .Run(dtString, {"UrceniVymery", "PomocnaIdent"})
        .Add("IsPomocnaIdent", dtByte)
        .Run(dtDword, {"Obec", "Původ"})
        .Run(dtString, {"IdLV", "IdStavba", "Stavba"})
        .Add("StavbaIdx", dtDword)
        .Add("KindOfPart", dtByte)
        .Add("BPEJ", dtDword)
        .Add("JC", dtDouble)
        .Run(dtByte, {"Oblast", "Druh"})
        .Add("Druh_str", dtString, DataItemSub(), 0)
        .Add("Bonita", dtByte)
        .Add("Stari", dtWord)
        .Add("Uprava", dtInt16)
        .Add("LV txt", dtString)
        .Run(dtDouble, {"CenaC", "HRRE"})
        .Add("Kód KU", dtDword, DataItemSub(), 0)
        .Run(dtDouble, {"CenaS", "CenaB"}, 0);
    return t.Rows();
}

DataItem* JednotkaRows(TVXDataClass* castStavby) {
    static TVXRowTable t;
    t.Run(dtDword, {"Index", "Idx", "IdxLV"})
        .Add("Id", dtString)
        .Add("Obec", dtDword)
        .Add("CastObce", dtString)
        .Add("CastObceCode", dtDword)
        .Add("TypStavby", dtString)
        .Add("TypStavbyCode", dtDword)
        .Add("TypJednotky", dtString)
        .Run(dtDword, {"TypJednotkyCode", "ZpusobVyuzitiCode"})
        .Run(dtString, {"ZpusobVyuziti", "CP", "CPAll", "CisloStavby", "CisloJednotky"})
        .Run(dtDword, {"SPodil 1", "SPodil 2", "SPodil P1", "SPodil P2"})
        .Add("SPodil dtto", dtBool)
        .Add("Podil", dtString)
        .Run(dtBool, {"IsUsed", "IsManual", "IsValidated"})
        .Add("PomocnaIdent", dtString)
        .Add("IsPomocnaIdent", dtByte)
        .Add("CastiBudovy", dtList, castStavby)
        .Run(dtString, {"IdLV", "IdParcela", "IdStavba", "Stavba"})
        .Add("StavbaIdx", dtDword);
    return t.Rows();
}

DataItem* LvRows(TVXDataClass* vlastnik, TVXDataClass* stavba, TVXDataClass* pozemek,
                 TVXDataClass* jednotka) {
    static TVXRowTable t;
    // The sheet owns its content through four lists, and the classes of their elements are fixed
    // here. They must therefore be constructed before the sheet's class.
    t.Add("Id", dtDword)
        .Run(dtString, {"IdKN", "Název", "Část obce"})
        .Add("Koeficient K5", dtDouble)
        .Add("Index K5", dtByte)
        .Add("Stat", dtString)
        .Run(dtByte, {"Region", "Okres"})
        .Add("Obec", dtDword)
        .Add("Obec pn", dtString)
        .Add("Statut obce", dtByte)
        .Add("KU", dtDword)
        .Add("LV", dtString)
        .Run(dtDword, {"Kód KU", "Kód obce"})
        .Run(dtString, {"Kód okres", "Kód region"})
        .Add("Korekce KP", dtDouble)
        .Run(dtDword, {"Počet obyvatel", "Podil 1", "Podil 2"})
        .Run(dtString, {"Kraj TXT", "Okres TXT", "Obec TXT", "KU TXT", "LVStavba", "LVPozemek", "IdLVStavba",
                        "IdLVPozemek"})
        .Run(dtDword, {"LVIdxStavba", "LVIdxPozemek", "SPodilS 1", "SPodilS 2", "SPodilP 1", "SPodilP 2"})
        .Run(dtBool, {"DttoLV", "DttoPodil", "IsValidated"})
        .Add("Vlastnici", dtList, vlastnik)
        .Add("Stavby", dtList, stavba)
        .Add("Pozemky", dtList, pozemek)
        .Add("Jednotky", dtList, jednotka)
        .Run(dtString, {"Ulice", "ČO"});
    return t.Rows();
}

DataItem* VazbaRows() {
    static TVXRowTable t;
    // Both items hold the "Index" value of a record and not its position in a list, so reordering
    // a sheet leaves the links intact.
    t.Run(dtDword, {"IdxStavba", "IdxParcela"});
    return t.Rows();
}

void InitVlastnik(TVXDataObject* r) {
    r->SetDword("TypVlastnictviCode", 0);
    r->SetDword("Podil 1", 1);
    r->SetDword("Podil 2", 1);
    // Both address records are made at once, so that an owner has a second one ready even if it
    // stays blank.
    r->CreateDataObject("Vlastnik");
    r->CreateDataObject("Vlastnik 2");
}

// Sets nothing, yet gives the building parts an init operation that can be declared constant
// together with the others.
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
    // With all four at 1, and the flag below set, the two pairs of share values start out equal.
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
    // On a sheet "Kód obce" is the code of its municipality, so it starts as "Obec" does.
    r->SetDword("K\xF3"
                "d obce",
                554782); // Kód obce
    r->SetString("Stat", "ČR"_vx);
}

// Construction follows the order of the members, and that order matters: castStavby and knRef
// stand before stavba, and the four element classes before lv, whose rows take their addresses.
// Destruction runs the other way, so a class goes before those it refers to.
struct OwnershipClasses {
    // Their init operations set constant values only (an owner's two address records are of a
    // class of such values too): records of them start as copies.
    OwnershipClasses() {
        // Whoever makes one of these functions depend on something that changes, such as a setting
        // or the date, has to take it out of this list, because new records would otherwise repeat
        // the first result.
        for (auto* init : {&InitVlastnik, &InitUnchanged, &InitStavba, &InitPozemek, &InitJednotka, &InitLv})
            VXDeclareConstantInit(init);
    }
    // Calls DC_ADRESA during construction, which is why Classes registers the shared classes
    // before it touches the static.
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

// Answers null when the element is not a data object, and callers test for that. The position is
// cut to 16 bits, so it is meant for lists of at most 65536 elements.
TVXDataObject* Record(TVXList* list, uint32_t i) {
    return dynamic_cast<TVXDataObject*>(list->GetItem(static_cast<uint16_t>(i)));
}

// Walks "Vazby" and removes every link whose item equals the index.
void RemoveLinks(TVXDataObject* reviewData, const char* item, uint32_t index) {
    // No appraisal or no link list means there is nothing to remove.
    TVXList* links = reviewData ? reviewData->GetList("Vazby") : nullptr;
    if (!links) return;
    uint32_t i = 0;
    while (i < links->Count()) {
        TVXDataObject* link = Record(links, i);
        // The position moves on only when nothing was removed, because removal brings the next
        // link to the same place. With links to 5, 5 and 7 and the index 5, both removals happen
        // at position 0, and the loop ends after passing the 7.
        if (link && link->GetDword(item) == index)
            links->Remove(link);
        else
            ++i;
    }
}

// The sheets that the look-ups search: all of them, or the first only when "Multi LV" is 0.
uint32_t SearchedSheets(TVXDataObject* reviewData, TVXList*& sheets) {
    // Expects an appraisal that is not null, which the callers have checked by the time they get
    // here. The list comes back through the reference and may be null, in which case the count is
    // 0.
    sheets = reviewData->GetList("Listy vlastnictvi");
    if (!sheets) return 0;
    const uint32_t count = sheets->Count();
    // With three sheets and "Multi LV" at 0 the answer is 1, otherwise 3. An empty list gives 0 in
    // both cases.
    return reviewData->GetByte("Multi LV") == 0 && count > 1 ? 1 : count;
}

// Whether a list of the searched sheets holds a record whose "Index" is the index.
bool OnSheets(TVXDataObject* reviewData, const char* listItem, uint32_t index) {
    TVXList* sheets = nullptr;
    const uint32_t n = SearchedSheets(reviewData, sheets);
    // Stops at the first match. A sheet without the list, or an element that is not a data object,
    // is passed over and does not end the search.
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
    // Calling the accessor is enough: it registers the shared classes and builds these. Later
    // calls find the static already built.
    Classes();
}

// Like the accessors below, it goes through Classes, so asking for a class registers the whole set
// and no prior call is needed.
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

// Removes the building's links to all its parcels. The building and the parcels themselves stay on
// their sheets.
void RemoveBuildingLinks(TVXDataObject* reviewData, uint32_t building) {
    RemoveLinks(reviewData, "IdxStavba", building);
}

void RemoveParcelLinks(TVXDataObject* reviewData, uint32_t parcel) {
    RemoveLinks(reviewData, "IdxParcela", parcel);
}

// Moves a parcel to a building: links to other buildings met on the way are removed, and a link
// that already says what is wanted ends the call without a new one. With the building-parcel links
// 1-4 and 2-5, linking parcel 4 to building 2 removes 1-4, keeps 2-5 and adds 2-4. A building can
// thus have several parcels.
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
    // Reached when the walk found no link of the parcel to this building, so the new one does not
    // duplicate an existing link.
    auto* link = new TVXDataClassObject(DC_LV_VAZBA());
    link->SetDword("IdxStavba", building);
    link->SetDword("IdxParcela", parcel);
    links->Insert(link, 65535);
}

// Answers the building's "Index", or -1 when there is none. A link alone does not suffice, because
// it may name a building that is not on the searched sheets; with several sheets the parcel's next
// link is then tried.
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
    // Unlike FindBuildingOfParcel, this goes on after a miss with one sheet too, since a building
    // may have several parcels. With links to parcels 8 and 9, of which the first sheet holds 9
    // alone, the answer is 9.
    for (uint32_t i = 0; i < links->Count(); ++i) {
        TVXDataObject* link = Record(links, i);
        if (!link || link->GetDword("IdxStavba") != building) continue;
        const uint32_t parcel = link->GetDword("IdxParcela");
        if (OnSheets(reviewData, "Pozemky", parcel)) return static_cast<int32_t>(parcel);
    }
    return -1;
}

// The meaning of the property code depends on the methodology, so the same code can fall into
// different categories. A methodology not listed gives 0.
uint8_t GetPropertyCategory(uint16_t methodologyId, uint16_t code) {
    switch (methodologyId) {
    case 256:
    case 2816:
        return PropertyTypeToKind(code);
    case 2560:
    case 2561:
        return PropertyTypeToKind2(code);
    case 768: {
        // Integer division groups the codes by tens: 60 to 69 give 6, and 130 to 149 give 7.
        const uint16_t q = code / 10;
        if (q == 6) return 6;
        if (q == 10) return 4;
        if (q == 11) return 5;
        if (q == 13 || q == 14) return 7;
        // Catches codes below 20 and from 170 up. The remaining groups give 2, so 25 and 169 are
        // of category 2 while 170 is of category 1.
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

// Adds up the "Pozemky" lists of the farm-land objects: two such objects with 3 and 4 parcels give
// 7. A parcel that occurs in two objects counts twice, as nothing is compared.
uint16_t CountFarmLandParcels(std::span<const TFarmLandObject> objects) {
    uint16_t count = 0;
    for (const TFarmLandObject& object : objects) {
        // An object counts only with a farm-land key and a first method; without either it is left
        // out and the rest is still counted.
        if (!IsFarmLandGridKey(object.gridKey) || !object.firstMethodInput) continue;
        if (TVXList* parcels = object.firstMethodInput->GetList("Pozemky"))
            count = static_cast<uint16_t>(count + parcels->Count());
    }
    return count;
}

uint8_t GetPropertyCategory(TVXReview* review, uint16_t code) {
    // The wide identifier is checked before it is cut to 16 bits. Without that, 65792 would turn
    // into 256 and be taken for a known methodology.
    if (!review || !review->Methodology || review->Methodology->Id > 0xFFFF) return 0;
    return GetPropertyCategory(static_cast<uint16_t>(review->Methodology->Id), code);
}

// Reduces the objects to the two pointers that the counting rule needs. They point into the
// appraisal and are used within this call alone, so nothing is copied or owned.
uint16_t CountFarmLandParcels(TVXReview* review) {
    TVXList* objects = review ? review->GetObjects("Objects") : nullptr;
    std::vector<TFarmLandObject> seen;
    // The test of the list stands in the loop condition, so a missing appraisal or list yields an
    // empty vector and a count of 0.
    for (uint32_t i = 0; objects && i < objects->Count(); ++i) {
        auto* o = dynamic_cast<TVXObject*>(objects->GetItem(static_cast<uint16_t>(i)));
        if (!o) continue;
        // Only the method at position 0 is looked at, so parcels held by an object's further
        // methods do not count.
        TVXMethod* first = o->GetMethod(0);
        seen.push_back({o->Section ? o->Section->GridKey : nullptr, first ? &first->Input : nullptr});
    }
    return CountFarmLandParcels(seen);
}
