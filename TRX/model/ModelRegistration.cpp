#include "ModelRegistration.h"

#include "AdjustmentRecords.h"
#include "AdminIncomeRecords.h"
#include "BuildingRecords.h"
#include "CatalogueRegistry.h"
#include "ComparisonRecords.h"
#include "CostValueRecords.h"
#include "EasementRecords.h"
#include "GrowthRecords.h"
#include "HouseRecords.h"
#include "ImportRecords.h"
#include "LandRecords.h"
#include "MarketComparisonRecords.h"
#include "MarketLandRecords.h"
#include "Method.h"
#include "Object.h"
#include "Options.h"
#include "OwnershipRecords.h"
#include "Part.h"
#include "PondRecords.h"
#include "Review.h"
#include "ReviewData.h"
#include "SharedRecords.h"
#include "StructureRecords.h"
#include "VXDataClass.h"
#include "VXDataObject.h"
#include "VXString.h"

#include <deque>
#include <string_view>

namespace {

struct TModelClasses {
    TVXDataClass* objTmp = nullptr;
    TVXDataClass* vaT3K = nullptr;
    TVXDataClass* part = nullptr;
    TVXDataClass* object = nullptr;
};

TModelClasses& Classes() {
    static TModelClasses classes;
    return classes;
}

// Item names and descriptions are cp1250 texts that must outlive their classes.
const char* Cp(const char* utf8) {
    static std::deque<TVXString> texts;
    texts.push_back(Utf8ToVX(utf8));
    return texts.back().c_str();
}

DataItem Row(const char* name, uint8_t type, DataItemSub sub = DataItemSub(), uint8_t persist = 1,
             const char* description = nullptr) {
    return DataItem{Cp(name), type, sub, 0, 0, persist, description ? Cp(description) : nullptr};
}

constexpr DataItem kEnd{nullptr, 0, DataItemSub(), 0, 0, 0, nullptr};

void InitObjTmp(TVXDataObject* r) {
    r->SetBool("Tisk popis", true);
    r->SetByte("idx", 1);
    r->SetByte("index", 1);
}

void InitPart(TVXDataObject* r) {
    r->SetDword("Id", 1);
    r->SetDouble("Korekce KP", 0.0);
    r->SetDouble("Koeficient K5", 1.0);
    r->SetByte("Index K5", 0);
    r->SetByte("Region", 11);
    r->SetByte("Okres", 0);
    r->SetByte("Prirazka ZP", 0);
    r->SetDword("Obec", 554782);
    r->SetDword("Kód obce"_vx.c_str(), 110050);
    r->SetBool("Is VPodil", false);
    r->SetDword("Podil 1", 1);
    r->SetDword("Podil 2", 1);
    r->SetBool("Is prirazka ZP", true);
    r->SetBool("Is auto STP", true);
    r->SetString("Stat", "ČR"_vx);
    r->CreateDataObject("Nemovitost");
    r->CreateDataObject("Vynos");
}

void InitObject(TVXDataObject* r) {
    r->SetDword("Part index", 0);
    r->SetWord("Method index", 0);
    r->SetWord("Variant index", 0);
    r->SetBool("Is used", true);
    r->SetDword("Ext Data", 0);
}

TVXDataClass* MakeObjTmp() {
    static DataItem rows[] = {
        Row("Object", dtBasic, DataItemSub(), 0),
        Row("Method", dtBasic, DataItemSub(), 0),
        Row("Tisk popis", dtBool, DataItemSub(), 0),
        Row("idx", dtByte, DataItemSub(), 0),
        Row("index", dtByte, DataItemSub(), 0),
        Row("StavSB", dtString, DataItemSub(), 0),
        kEnd,
    };
    return new TVXDataClass("DC_OBJ_TMP", 0, rows, 0, &InitObjTmp);
}

TVXDataClass* MakeVaT3K() {
    static DataItem rows[] = {
        Row("VM_ROCNI_NAJEMNE", dtDouble, DataItemSub(), 0),
        Row("VM_KAPITALIZACE", dtDouble, DataItemSub(), 0),
        Row("VM_DAN_Z_NEMOVITOSTI", dtDouble, DataItemSub(), 0),
        Row("VM_POJISTNE_NEMOVITOSTI", dtDouble, DataItemSub(), 0),
        Row("VM_PROCENTO", dtDouble, DataItemSub(), 0),
        Row("VM_ODPISY", dtDouble, DataItemSub(), 0),
        Row("VM_UDRZBA", dtDouble, DataItemSub(), 0),
        Row("VM_SPRAVA", dtDouble, DataItemSub(), 0),
        Row("VM_NAJEMNE_Z_POZEMKU", dtDouble, DataItemSub(), 0),
        Row("VM_DRUH_KAP", dtByte, DataItemSub(), 0),
        kEnd,
    };
    return new TVXDataClass("DC_VA_T3K", 0, rows, 0, nullptr);
}

TVXDataClass* MakePart(TVXDataClass* vaT3K) {
    static DataItem rows[] = {
        Row("Id", dtDword),
        Row("IdKN", dtString),
        Row("Název", dtString),
        Row("Poznámka", dtString),
        Row("Nemovitost", dtDataObject, DC_ADRESA()),
        Row("Část obce", dtString),
        Row("Koeficient K5", dtDouble),
        Row("Index K5", dtByte),
        Row("Stat", dtString),
        Row("Region", dtByte),
        Row("Okres", dtByte),
        Row("Obec", dtDword),
        Row("Obec pn", dtString),
        Row("Statut obce", dtByte),
        Row("KU", dtDword),
        Row("KU pn", dtString),
        Row("LV", dtString),
        Row("Kód KU", dtDword),
        Row("Kód obce", dtDword),
        Row("Kód okres", dtString),
        Row("Kód region", dtString),
        Row("Korekce KP", dtDouble),
        Row("Počet obyvatel", dtDword),
        Row("Prirazka ZP", dtByte),
        Row("Auto cena STP", dtByte),
        Row("Is prirazka ZP", dtBool),
        Row("Is auto STP", dtBool),
        Row("Is VPodil", dtBool),
        Row("Podil 1", dtDword),
        Row("Podil 2", dtDword),
        Row("Kraj TXT", dtString),
        Row("Okres TXT", dtString),
        Row("Obec TXT", dtString),
        Row("KU TXT", dtString),
        Row("Used Horni zakon", dtBool),
        Row("Cena ZPoz", dtDouble),
        Row("Cena SPoz", dtDouble),
        Row("Is satelit", dtBool),
        Row("Datum započtení", dtString),
        Row("Obvyklá cena SS", dtDouble),
        Row("Obvyklá cena BS", dtDouble),
        Row("LVStavba", dtString),
        Row("LVPozemek", dtString),
        Row("IdLVStavba", dtString),
        Row("IdLVPozemek", dtString),
        Row("LVIdxStavba", dtDword),
        Row("LVIdxPozemek", dtDword),
        Row("SPodilS 1", dtDword),
        Row("SPodilS 2", dtDword),
        Row("SPodilP 1", dtDword),
        Row("SPodilP 2", dtDword),
        Row("DttoLV", dtBool),
        Row("DttoPodil", dtBool),
        Row("IsValidated", dtBool, DataItemSub(), 0),
        Row("Vlastnici", dtList, DC_LV_VLASTNIK()),
        Row("Stavby", dtList, DC_LV_STAVBA()),
        Row("Pozemky", dtList, DC_LV_POZEMEK()),
        Row("Jednotky", dtList, DC_LV_JEDNOTKA()),
        Row("Ulice", dtString),
        Row("ČO", dtString),
        Row("Is vynos", dtBool, DataItemSub(), 0),
        Row("Vynos", dtDataObject, vaT3K, 0),
        Row("Cena part", dtDouble, DataItemSub(), 0),
        kEnd,
    };
    // The nested classes may have been made again since the table was built.
    for (DataItem* r = rows; r->name; ++r) {
        if (std::string_view(r->name) == "Nemovitost") r->sub = DC_ADRESA();
        if (std::string_view(r->name) == "Vynos") r->sub = vaT3K;
        if (std::string_view(r->name) == "Vlastnici") r->sub = DC_LV_VLASTNIK();
        if (std::string_view(r->name) == "Stavby") r->sub = DC_LV_STAVBA();
        if (std::string_view(r->name) == "Pozemky") r->sub = DC_LV_POZEMEK();
        if (std::string_view(r->name) == "Jednotky") r->sub = DC_LV_JEDNOTKA();
    }
    return new TVXDataClass("DC_PART", 0, rows, 0, &InitPart);
}

TVXDataClass* MakeObject() {
    static DataItem rows[] = {
        Row("Name", dtString, DataItemSub(), 1, "Název objektu"),
        Row("Description", dtRichText, DataItemSub(), 1, "Popis objektu"),
        Row("Part index", dtDword, DataItemSub(), 1, "Identifikátor části do které objekt patří"),
        Row("Method index", dtWord, DataItemSub(), 0, "Index do seznamu možných metod ocenění objektu"),
        Row("Variant index", dtWord, DataItemSub(), 0, "Index do seznamu možných variant metody"),
        Row("Section id", dtString, DataItemSub(), 1, "Identifikátor sekce do které objekt patří"),
        Row("Methods", dtBundle, DataItemSub("TVXMethod"), 1, "Pole použitých metod <TVXMethod>"),
        Row("Is used", dtBool, DataItemSub(), 1, "Metoda je použitá v ocenění"),
        Row("UID", dtDword, DataItemSub(), 1, "Unikátní identifikátor objektu v odhadu"),
        Row("Ext Data", dtDword, DataItemSub(), 0, "Další pomocná data"),
        kEnd,
    };
    return new TVXDataClass("DC_OBJECT", 0, rows, 0, &InitObject);
}

} // namespace

void RegisterAppraisalModel() {
    TModelClasses& c = Classes();
    if (c.object) return;
    (void)TVXRegReviewHierarchy::Instance();
    c.objTmp = MakeObjTmp();
    if (!TVXReview::class_desc) VX_REGISTER_CLASS(TVXReview, TVXDocument);
    c.vaT3K = MakeVaT3K();
    if (!TVXPart::class_desc) VX_REGISTER_CLASS(TVXPart, TVXBasic);
    // The part record nests the address and lists the ownership-sheet records.
    RegisterOwnershipRecordClasses();
    c.part = MakePart(c.vaT3K);
    if (!TVXObject::class_desc) VX_REGISTER_CLASS(TVXObject, TVXBasic);
    if (!TVXMethod::class_desc) VX_REGISTER_CLASS(TVXMethod, TVXBasic);
    c.object = MakeObject();
    // The records every methodology uses, before the catalogue is built.
    RegisterCatalogueDataClasses();
    // The input records of the object kinds that the catalogue declares.
    RegisterAdjustmentRecordClasses();
    RegisterBuildingRecordClasses();
    RegisterAdminIncomeRecordClasses();
    RegisterHouseRecordClasses();
    RegisterStructureRecordClasses();
    RegisterComparisonRecordClasses();
    RegisterCostValueRecordClasses();
    RegisterMarketLandRecordClasses();
    RegisterMarketComparisonRecordClasses();
    RegisterEasementRecordClasses();
    RegisterPondRecordClasses();
    RegisterLandRecordClasses();
    RegisterGrowthRecordClasses();
    RegisterOptionsClasses();
    RegisterImportRecordClasses();
}

void FinalizeAppraisalModel() {
    FinalizeImportRecordClasses();
    FinalizeOptionsClasses();
    TModelClasses& c = Classes();
    delete c.object;
    delete c.part;
    delete c.vaT3K;
    delete c.objTmp;
    c = TModelClasses();
    TVXRegReviewHierarchy::Destroy();
}

TVXDataClass* DC_OBJ_TMP() {
    return Classes().objTmp;
}
TVXDataClass* DC_VA_T3K() {
    return Classes().vaT3K;
}
TVXDataClass* DC_PART() {
    return Classes().part;
}
TVXDataClass* DC_OBJECT() {
    return Classes().object;
}
