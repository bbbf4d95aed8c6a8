/*
 * Follows the links from a building to its parcels and writes each parcel found into the list
 * view. A link names the parcel by "Index", and the sheets are then searched for that index,
 * because the caption needs both the parcel's number and its sheet.
 */
#include "ParcelListView.h"

#include "LVCaption.h"
#include "Review.h"
#include "VXDataObject.h"
#include "VXList.h"

namespace {

// Gives null for an item of another class, and the callers skip it. The list takes 16-bit
// positions.
TVXDataObject* Record(TVXList* list, uint32_t i) {
    return dynamic_cast<TVXDataObject*>(list->GetItem(static_cast<uint16_t>(i)));
}

} // namespace

void FillParcelListOfBuilding(TVXDataObject* reviewData, uint16_t methodologyId, IParcelListView* list,
                              uint32_t building) {
    if (!list) return;
    list->ClearItems();
    TVXList* links = reviewData ? reviewData->GetList("Vazby") : nullptr;
    TVXList* sheets = reviewData ? reviewData->GetList("Listy vlastnictvi") : nullptr;
    if (!links || !sheets) return;
    // With "Multi LV" 0, three sheets are cut to one, while an empty list stays at 0.
    const uint32_t sheetCount =
        reviewData->GetByte("Multi LV") == 0 && sheets->Count() > 1 ? 1 : sheets->Count();
    for (uint32_t l = 0; l < links->Count(); ++l) {
        TVXDataObject* link = Record(links, l);
        if (!link || link->GetDword("IdxStavba") != building) continue;
        const uint32_t parcelIndex = link->GetDword("IdxParcela");
        for (uint32_t s = 0; s < sheetCount; ++s) {
            TVXDataObject* sheet = Record(sheets, s);
            TVXList* parcels = sheet ? sheet->GetList("Pozemky") : nullptr;
            if (!parcels) continue;
            const TVXString caption = GetLVCaption(reviewData, methodologyId, sheet);
            for (uint32_t p = 0; p < parcels->Count(); ++p) {
                TVXDataObject* parcel = Record(parcels, p);
                // The search goes on after a match, so an index present on two searched sheets
                // gives two items with different captions.
                if (!parcel || parcel->GetDword("Index") != parcelIndex) continue;
                TVXString text = "p.č.: "_vx;
                text += parcel->GetString("PCKmen");
                const TVXString& sub = parcel->GetString("PCPoddeleni");
                if (!sub.IsEmpty()) {
                    text += '/';
                    text += sub;
                }
                text += ", LV ";
                text += caption;
                list->AddItem(text, parcel->GetDword("Index"));
            }
        }
    }
}

void FillParcelListOfBuilding(TVXReview* review, IParcelListView* list, uint32_t building) {
    // An empty appraisal record is passed as null, which clears the list and adds nothing.
    TVXDataObject* data = review && !review->ReviewData.IsEmpty() ? &review->ReviewData : nullptr;
    FillParcelListOfBuilding(data, LVMethodologyId(review), list, building);
}
