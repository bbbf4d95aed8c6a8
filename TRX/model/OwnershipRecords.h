#pragma once
// Ownership-sheet record classes (the sheet, its owners, buildings, parcels and units) and the
// building-parcel links kept in an appraisal's record.
//
// The link operations work on the appraisal's own record, which holds "Listy vlastnictvi" (List of
// DC_LV), "Vazby" (List of DC_LV_VAZBA) and "Multi LV" (Byte); a null record does nothing (or
// answers -1). None of them reports an error.

#include <cstdint>
#include <span>

class TVXDataClass;
class TVXDataObject;
class TVXReview;

// Registers DC_LV_VLASTNIK, DC_LV_CAST_STAVBY, DC_KN_REF, DC_LV_STAVBA, DC_LV_POZEMEK, DC_LV_JEDNOTKA,
// DC_LV and DC_LV_VAZBA in this order, after the shared record classes (registered first when they
// are not yet). A second call does nothing.
void RegisterOwnershipRecordClasses();

TVXDataClass* DC_LV_VLASTNIK();
TVXDataClass* DC_LV_CAST_STAVBY();
TVXDataClass* DC_KN_REF();
TVXDataClass* DC_LV_STAVBA();
TVXDataClass* DC_LV_POZEMEK();
TVXDataClass* DC_LV_JEDNOTKA();
TVXDataClass* DC_LV();
TVXDataClass* DC_LV_VAZBA();

// Removes every link of the building ("IdxStavba") or of the parcel ("IdxParcela").
void RemoveBuildingLinks(TVXDataObject* reviewData, uint32_t building);
void RemoveParcelLinks(TVXDataObject* reviewData, uint32_t parcel);
// Makes the building the one building linked to the parcel; an existing link is kept as it is.
void LinkParcelToBuilding(TVXDataObject* reviewData, uint32_t building, uint32_t parcel);
// The linked building (parcel) when it exists on the searched sheets (the first sheet only when
// "Multi LV" is 0), else -1.
int32_t FindBuildingOfParcel(TVXDataObject* reviewData, uint32_t parcel);
int32_t FindParcelOfBuilding(TVXDataObject* reviewData, uint32_t building);

// The common property kind of a property-type code under the methodology with that numeric id:
// 1 family house (also the fallback), 2 other building, 4 flat, 5 non-residential unit,
// 6 commercial, 7 land, 8 agricultural land; 0 for a methodology without property types.
uint8_t GetPropertyCategory(uint16_t methodologyId, uint16_t code);
// The same under the appraisal's methodology; 0 for a null appraisal or one without methodology.
uint8_t GetPropertyCategory(TVXReview* review, uint16_t code);

// Whether a section's grid key is one of the farm-land sections.
bool IsFarmLandGridKey(const char* gridKey);

// One valued object of the appraisal's "Objects" as the farm-land count sees it: its section's grid
// key (null when it has no section) and the input record of its first method (null when it has no
// methods).
struct TFarmLandObject {
    const char* gridKey;
    TVXDataObject* firstMethodInput;
};
// The parcel rows ("Pozemky") of the farm-land objects, modulo 65536.
uint16_t CountFarmLandParcels(std::span<const TFarmLandObject> objects);
// The same over the valued objects of the appraisal's "Objects" ("ObjectsF" is not counted); a null
// appraisal gives 0.
uint16_t CountFarmLandParcels(TVXReview* review);
