#pragma once
// The parcel list of a building frame of the ownership sheet, as the link helpers fill it. The
// building frame implements it over its list view; the helpers need nothing of the widgets.

#include "VXString.h"

#include <cstdint>

class TVXDataObject;
class TVXReview;

class IParcelListView {
public:
    virtual ~IParcelListView() = default;
    virtual void ClearItems() = 0;
    // One item: its caption and its data value (the parcel's "Index").
    virtual void AddItem(const TVXString& caption, uint32_t data) = 0;
};

// Fills the list with the parcels linked to the building: "p.č.: 120/2, LV 15" per parcel found on
// the searched sheets (the first only when "Multi LV" is 0). A null list does nothing; a null
// appraisal record leaves the list empty.
void FillParcelListOfBuilding(TVXDataObject* reviewData, uint16_t methodologyId, IParcelListView* list,
                              uint32_t building);
// The same for the appraisal: its record under its methodology.
void FillParcelListOfBuilding(TVXReview* review, IParcelListView* list, uint32_t building);
