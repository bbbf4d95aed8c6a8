/*
 * Finds the decree of a methodology from its id, and that of an appraisal from its methodology's
 * id together with "Submetodika".
 */
#include "ReviewVyhlaska.h"

#include "Catalogue.h"
#include "Review.h"

VyhlaskaCode MethodIdToVyhlaska(const TVXMReview* methodology) {
    return methodology ? VyhlaskaFromMethodId(static_cast<int32_t>(methodology->Id)) : VYHLASKA_NONE;
}

VyhlaskaCode GetReviewVyhlaska(TVXReview* review) {
    if (!review) return VYHLASKA_NONE;
    // An empty record passes NaN_Dword; a missing methodology passes 0, outside 129..144.
    const int32_t submetodika = review->ReviewData.IsEmpty()
                                    ? static_cast<int32_t>(NaN_Dword)
                                    : static_cast<int32_t>(review->ReviewData.GetDword("Submetodika"));
    const int32_t own = review->Methodology ? static_cast<int32_t>(review->Methodology->Id) : 0;
    return VyhlaskaFromReviewIds(own, submetodika);
}
