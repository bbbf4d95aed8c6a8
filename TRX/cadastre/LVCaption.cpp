/*
 * Picks which text item of a sheet record serves as its caption. The overload for a whole
 * appraisal only gathers the record and the methodology id, then hands over to the one that
 * decides.
 */
#include "LVCaption.h"

#include "Catalogue.h"
#include "OwnershipRecords.h"
#include "Review.h"
#include "VXDataObject.h"

TVXString GetLVCaption(TVXDataObject* reviewData, uint16_t methodologyId, TVXDataObject* sheet) {
    if (!sheet) return TVXString();
    if (reviewData && reviewData->GetByte("Multi LV") == 0) {
        const uint8_t kind = GetPropertyCategory(methodologyId, reviewData->GetWord("Typ nemovitosti"));
        if (kind == 4 || kind == 5) return sheet->GetString("LVStavba");
    }
    return sheet->GetString("N\xE1zev"); // Název
}

uint16_t LVMethodologyId(TVXReview* review) {
    // An id beyond 16 bits has no property types; 0 says the same to GetPropertyCategory.
    if (!review || !review->Methodology || review->Methodology->Id > 0xFFFF) return 0;
    return static_cast<uint16_t>(review->Methodology->Id);
}

TVXString GetLVCaption(TVXReview* review, TVXDataObject* sheet) {
    // An empty record is passed on as null, so that no item is read from it and the sheet's own
    // name results.
    TVXDataObject* data = review && !review->ReviewData.IsEmpty() ? &review->ReviewData : nullptr;
    return GetLVCaption(data, LVMethodologyId(review), sheet);
}
