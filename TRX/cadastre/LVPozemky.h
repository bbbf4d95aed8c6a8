#pragma once
// The plot list of the appraisal's land comparison (the first object of the section "SG_POZEMKY"
// in "Objects" with a method of object kind 202) made from the parcels marked as used on the
// ownership sheets that take part. The unit prices and own shares that the valuer entered for a
// plot stay with the plot (matched by the parcel's "Index").

#include <cstdint>

class TVXDataClassObject;
class TVXList;
class TVXReview;

// Rebuilds the plot list and its totals ("Plocha celkem", "Celkova cena", "Celkova cena B"); makes
// the land object when there is none and the methodology's section gives it such a method. A
// commercial appraisal divided into parts only refreshes the plot lists of its land objects.
// Nothing without an appraisal.
void UpdatePozemkyFromLV(TVXReview* review);
// Rewrites the parcel data of the plots whose parcel is still used and removes the others; prices,
// totals and the valuer's own shares stay.
void RefreshPozemkyFromLV(TVXReview* review, TVXList* plots);
// A copy (the caller's) of the first record of list whose "Index" equals index, or null.
TVXDataClassObject* CopyItemByIndex(TVXList* list, uint32_t index);
