/*
 * Builds and tears down the record classes of the appraisal model. For each class made here, one
 * function lays out the rows and, where start values are needed, another sets them in a new
 * record; the owning pointers sit in one shared structure that the accessors read. Registration
 * runs in dependency order, because a row that nests another class needs that class while its
 * table is built. Teardown goes the other way, so a nested class outlives the class that refers to
 * it.
 */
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
#include "RecordTables.h"
#include "Review.h"
#include "ReviewData.h"
#include "SharedRecords.h"
#include "StructureRecords.h"
#include "VXDataClass.h"
#include "VXDataObject.h"
#include "VXStartImage.h"
#include "VXString.h"

#include <memory>

namespace {

// Made again after a finalisation, so each owns its table.
struct TModelClasses {
    // The pointers double as the state of the registration: empty before it and after a
    // finalisation, filled in between.
    std::unique_ptr<TVXOwnedDataClass> objTmp, vaT3K, part, object;
};

// Created at the first call, so it does not depend on the initialisation order of statics in other
// source files.
TModelClasses& Classes() {
    static TModelClasses classes;
    return classes;
}

// The names and value types used here have to match the rows of MakeObjTmp: "idx" and "index" are
// bytes there and are therefore set with SetByte.
void InitObjTmp(TVXDataObject* r) {
    r->SetBool("Tisk popis", true);
    r->SetByte("idx", 1);
    r->SetByte("index", 1);
}

// Start values of a new DC_PART record, for some of its rows only; a new row in MakePart needs a
// line here just when it must start with something particular. Values have to stay constant:
// RegisterAppraisalModel declares this operation as constant, so a new record may be a copy of an
// earlier one, and a counter or the current time would be repeated in it.
void InitPart(TVXDataObject* r) {
    r->SetDword("Id", 1);
    r->SetDouble("Korekce KP", 0.0);
    r->SetDouble("Koeficient K5", 1.0);
    r->SetByte("Index K5", 0);
    r->SetByte("Region", 11);
    r->SetByte("Okres", 0);
    r->SetByte("Prirazka ZP", 0);
    r->SetDword("Obec", 554782);
    // This name contains an accented letter, so it is converted with _vx before the lookup; the
    // names in plain ASCII are passed as they are.
    r->SetDword("Kód obce"_vx.c_str(), 110050);
    r->SetBool("Is VPodil", false);
    r->SetDword("Podil 1", 1);
    r->SetDword("Podil 2", 1);
    r->SetBool("Is prirazka ZP", true);
    r->SetBool("Is auto STP", true);
    r->SetString("Stat", "ČR"_vx);
    // Both nested records are created at once, so a new part has them from the start. Their
    // classes come from the rows of the same names in MakePart.
    r->CreateDataObject("Nemovitost");
    r->CreateDataObject("Vynos");
}

// A new object starts marked as used, with its indexes at 0. TVXObject::Read later realigns
// "Variant index" with the variant of the first stored method.
void InitObject(TVXDataObject* r) {
    r->SetDword("Part index", 0);
    r->SetWord("Method index", 0);
    r->SetWord("Variant index", 0);
    r->SetBool("Is used", true);
    r->SetDword("Ext Data", 0);
}

// This class is made before TVXObject and TVXMethod are registered, which works because the rows
// "Object" and "Method" name no class.
std::unique_ptr<TVXOwnedDataClass> MakeObjTmp() {
    TVXRowTable t;
    t.Add("Object", dtBasic, DataItemSub(), 0)
        .Add("Method", dtBasic, DataItemSub(), 0)
        .Add("Tisk popis", dtBool, DataItemSub(), 0)
        .Add("idx", dtByte, DataItemSub(), 0)
        .Add("index", dtByte, DataItemSub(), 0)
        .Add("StavSB", dtString, DataItemSub(), 0);
    return std::make_unique<TVXOwnedDataClass>("DC_OBJ_TMP", std::move(t), &InitObjTmp);
}

// No init operation is passed, so this class sets no start values of its own. DC_PART nests it in
// the row "Vynos".
std::unique_ptr<TVXOwnedDataClass> MakeVaT3K() {
    TVXRowTable t;
    t.Add("VM_ROCNI_NAJEMNE", dtDouble, DataItemSub(), 0)
        .Add("VM_KAPITALIZACE", dtDouble, DataItemSub(), 0)
        .Add("VM_DAN_Z_NEMOVITOSTI", dtDouble, DataItemSub(), 0)
        .Add("VM_POJISTNE_NEMOVITOSTI", dtDouble, DataItemSub(), 0)
        .Add("VM_PROCENTO", dtDouble, DataItemSub(), 0)
        .Add("VM_ODPISY", dtDouble, DataItemSub(), 0)
        .Add("VM_UDRZBA", dtDouble, DataItemSub(), 0)
        .Add("VM_SPRAVA", dtDouble, DataItemSub(), 0)
        .Add("VM_NAJEMNE_Z_POZEMKU", dtDouble, DataItemSub(), 0)
        .Add("VM_DRUH_KAP", dtByte, DataItemSub(), 0);
    return std::make_unique<TVXOwnedDataClass>("DC_VA_T3K", std::move(t));
}

// The class for "Vynos" comes in as a parameter, while the other nested classes are fetched
// through their accessors during the build. All of them must therefore exist before this call, and
// vaT3K has to live as long as the class made here.
std::unique_ptr<TVXOwnedDataClass> MakePart(TVXDataClass* vaT3K) {
    TVXRowTable t;
    t.Add("Id", dtDword)
        .Add("IdKN", dtString)
        .Add("Název", dtString)
        .Add("Poznámka", dtString)
        .Add("Nemovitost", dtDataObject, DC_ADRESA())
        .Add("Část obce", dtString)
        .Add("Koeficient K5", dtDouble)
        .Add("Index K5", dtByte)
        .Add("Stat", dtString)
        .Add("Region", dtByte)
        .Add("Okres", dtByte)
        .Add("Obec", dtDword)
        .Add("Obec pn", dtString)
        .Add("Statut obce", dtByte)
        .Add("KU", dtDword)
        .Add("KU pn", dtString)
        .Add("LV", dtString)
        .Add("Kód KU", dtDword)
        .Add("Kód obce", dtDword)
        .Add("Kód okres", dtString)
        .Add("Kód region", dtString)
        .Add("Korekce KP", dtDouble)
        .Add("Počet obyvatel", dtDword)
        .Add("Prirazka ZP", dtByte)
        .Add("Auto cena STP", dtByte)
        .Add("Is prirazka ZP", dtBool)
        .Add("Is auto STP", dtBool)
        .Add("Is VPodil", dtBool)
        .Add("Podil 1", dtDword)
        .Add("Podil 2", dtDword)
        .Add("Kraj TXT", dtString)
        .Add("Okres TXT", dtString)
        .Add("Obec TXT", dtString)
        .Add("KU TXT", dtString)
        .Add("Used Horni zakon", dtBool)
        .Add("Cena ZPoz", dtDouble)
        .Add("Cena SPoz", dtDouble)
        .Add("Is satelit", dtBool)
        .Add("Datum započtení", dtString)
        .Add("Obvyklá cena SS", dtDouble)
        .Add("Obvyklá cena BS", dtDouble)
        .Add("LVStavba", dtString)
        .Add("LVPozemek", dtString)
        .Add("IdLVStavba", dtString)
        .Add("IdLVPozemek", dtString)
        .Add("LVIdxStavba", dtDword)
        .Add("LVIdxPozemek", dtDword)
        .Add("SPodilS 1", dtDword)
        .Add("SPodilS 2", dtDword)
        .Add("SPodilP 1", dtDword)
        .Add("SPodilP 2", dtDword)
        .Add("DttoLV", dtBool)
        .Add("DttoPodil", dtBool)
        .Add("IsValidated", dtBool, DataItemSub(), 0)
        .Add("Vlastnici", dtList, DC_LV_VLASTNIK())
        .Add("Stavby", dtList, DC_LV_STAVBA())
        .Add("Pozemky", dtList, DC_LV_POZEMEK())
        .Add("Jednotky", dtList, DC_LV_JEDNOTKA())
        .Add("Ulice", dtString)
        .Add("ČO", dtString)
        .Add("Is vynos", dtBool, DataItemSub(), 0)
        .Add("Vynos", dtDataObject, vaT3K, 0)
        .Add("Cena part", dtDouble, DataItemSub(), 0);
    return std::make_unique<TVXOwnedDataClass>("DC_PART", std::move(t), &InitPart);
}

// The record behind TVXObject. The code there reaches rows by literal name, above all "Methods",
// "Section id" and "Variant index", so renaming one here means changing it there too.
std::unique_ptr<TVXOwnedDataClass> MakeObject() {
    TVXRowTable t;
    t.Add("Name", dtString, DataItemSub(), 1, "Název objektu")
        .Add("Description", dtRichText, DataItemSub(), 1, "Popis objektu")
        .Add("Part index", dtDword, DataItemSub(), 1, "Identifikátor části do které objekt patří")
        .Add("Method index", dtWord, DataItemSub(), 0, "Index do seznamu možných metod ocenění objektu")
        .Add("Variant index", dtWord, DataItemSub(), 0, "Index do seznamu možných variant metody")
        .Add("Section id", dtString, DataItemSub(), 1, "Identifikátor sekce do které objekt patří")
        .Add("Methods", dtBundle, DataItemSub("TVXMethod"), 1, "Pole použitých metod <TVXMethod>")
        .Add("Is used", dtBool, DataItemSub(), 1, "Metoda je použitá v ocenění")
        .Add("UID", dtDword, DataItemSub(), 1, "Unikátní identifikátor objektu v odhadu")
        .Add("Ext Data", dtDword, DataItemSub(), 0, "Další pomocná data");
    return std::make_unique<TVXOwnedDataClass>("DC_OBJECT", std::move(t), &InitObject);
}

} // namespace

void RegisterAppraisalModel() {
    TModelClasses& c = Classes();
    // The object class is the last of the four to be made, so its presence marks a registration
    // that got past them. A finalisation resets it, and the next call runs through again.
    if (c.object) return;
    (void)TVXRegReviewHierarchy::Instance();
    // These init operations set constant values only: records of them start as copies.
    for (auto* init : {&InitObjTmp, &InitPart, &InitObject})
        VXDeclareConstantInit(init);
    c.objTmp = MakeObjTmp();
    // The class registry keeps its entries across a finalisation, so each of these classes is
    // registered only if it has no descriptor yet; otherwise a second round would register it
    // twice.
    if (!TVXReview::class_desc) VX_REGISTER_CLASS(TVXReview, TVXDocument);
    c.vaT3K = MakeVaT3K();
    if (!TVXPart::class_desc) VX_REGISTER_CLASS(TVXPart, TVXBasic);
    // The part record nests the address and lists the ownership-sheet records.
    RegisterOwnershipRecordClasses();
    // Has to follow both the creation of vaT3K and the ownership-sheet classes, since the table
    // takes their pointers while it is built.
    c.part = MakePart(c.vaT3K->Get());
    if (!TVXObject::class_desc) VX_REGISTER_CLASS(TVXObject, TVXBasic);
    if (!TVXMethod::class_desc) VX_REGISTER_CLASS(TVXMethod, TVXBasic);
    // Made after TVXMethod is registered, because the "Methods" row refers to that class by name.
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

// Requires that no records of these classes are in use any more, since their classes are destroyed
// here.
void FinalizeAppraisalModel() {
    FinalizeImportRecordClasses();
    FinalizeOptionsClasses();
    TModelClasses& c = Classes();
    // DC_PART goes before DC_VA_T3K, because its "Vynos" row points to that class.
    c.object.reset();
    c.part.reset();
    c.vaT3K.reset();
    c.objTmp.reset();
    TVXRegReviewHierarchy::Destroy();
}

// The accessors look into the shared structure at every call. A pointer kept from one of them goes
// stale at the finalisation, and a new registration makes different class objects, so callers
// should ask again rather than store it.
TVXDataClass* DC_OBJ_TMP() {
    return VXClassOf(Classes().objTmp);
}
TVXDataClass* DC_VA_T3K() {
    return VXClassOf(Classes().vaT3K);
}
TVXDataClass* DC_PART() {
    return VXClassOf(Classes().part);
}
TVXDataClass* DC_OBJECT() {
    return VXClassOf(Classes().object);
}
