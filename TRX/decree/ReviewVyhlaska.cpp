/*
 * Tells which decree a valuation follows and holds the sentence that cites each decree. The decree
 * is derived from the ids of the methodology and, for a whole review, from the sub-methodology
 * stored in its data. The texts form a constant table whose order follows the dates of the
 * decrees.
 */
#include "ReviewVyhlaska.h"

#include "Catalogue.h"
#include "Review.h"

#include <iterator>

// Without a methodology the answer is VYHLASKA_NONE, so callers need no null test of their own.
VyhlaskaCode MethodIdToVyhlaska(const TVXMReview* methodology) {
    return methodology ? VyhlaskaFromMethodId(static_cast<int32_t>(methodology->Id)) : VYHLASKA_NONE;
}

// Collects two ids and leaves the decision between them to VyhlaskaFromReviewIds. Only a null
// review is answered here; a review with neither methodology nor data still goes through that
// function.
VyhlaskaCode GetReviewVyhlaska(TVXReview* review) {
    if (!review) return VYHLASKA_NONE;
    // A review without data passes the "not given" value instead of 0, which keeps a missing
    // sub-methodology apart from a stored id of 0.
    const int32_t submetodika = review->ReviewData.IsEmpty()
                                    ? static_cast<int32_t>(NaN_Dword)
                                    : static_cast<int32_t>(review->ReviewData.GetDword("Submetodika"));
    // For the review's own methodology, absence is passed as 0.
    const int32_t own = review->Methodology ? static_cast<int32_t>(review->Methodology->Id) : 0;
    return VyhlaskaFromReviewIds(own, submetodika);
}

// Entry 0 names no decree; entries 1 to 16 run from 178/1994 to 364/2010, each citing the
// amendments up to its own. The position is what identifies a text, so a new one belongs at the
// end. Long texts are written as adjacent literals that the compiler joins: a lost comma would
// merge two entries, shift the later ones down by one and leave a null in the last place.
const char* const DecreeLawTexts[kDecreeLawTextCount] = {
    "znaleckého posudku",
    "Dle vyhlášky Ministerstva financí České republiky č. 178/1994 Sb.",
    "Dle vyhlášky Ministerstva financí České republiky č. 178/1994 Sb., ve znění vyhlášky č. 295/1995 Sb.",
    "Dle zákona č. 151/1997 Sb. o oceňování majetku a vyhlášky Ministerstva financí České republiky č. "
    "279/1997 "
    "Sb.",
    "Dle zákona č. 151/1997 Sb. o oceňování majetku a vyhlášky Ministerstva financí České republiky č. "
    "279/1997 "
    "Sb., ve znění vyhlášky č. 127/1999 Sb.",
    "Dle zákona č. 151/1997 Sb. o oceňování majetku a vyhlášky Ministerstva financí České republiky č. "
    "279/1997 "
    "Sb., ve znění vyhlášek č. 127/1999 Sb. a č. 173/2000 Sb.",
    "Dle zákona č. 151/1997 Sb. o oceňování majetku a vyhlášky Ministerstva financí České republiky č. "
    "279/1997 "
    "Sb., ve znění vyhlášek č. 127/1999 Sb., č. 173/2000 Sb. a č. 338/2001 Sb.",
    "Dle zákona č. 151/1997 Sb. o oceňování majetku a vyhlášky Ministerstva financí České republiky č. "
    "279/1997 "
    "Sb., ve znění vyhlášek č. 127/1999 Sb., č. 173/2000 Sb., č. 338/2001 Sb. a č. 325/2002 Sb.",
    "Dle zákona č. 151/1997 Sb. o oceňování majetku ve znění zákona č. 121/2000 Sb. a vyhlášky Ministerstva "
    "financí České republiky č. 540/2002 Sb.",
    "Dle zákona č. 151/1997 Sb. o oceňování majetku ve znění zákona č. 121/2000 Sb. a vyhlášky Ministerstva "
    "financí České republiky č. 540/2002 Sb. ve znění vyhlášky č. 452/2003 Sb.",
    "Dle zákona č. 151/1997 Sb. o oceňování majetku ve znění zákonů č. 121/2000 Sb., č. 237/2004 Sb. a č. "
    "257/2004 Sb. a vyhlášky Ministerstva financí České republiky č. 540/2002 Sb. ve znění vyhlášek č. "
    "452/2003 "
    "Sb. a č. 640/2004 Sb.",
    "Dle zákona č. 151/1997 Sb. o oceňování majetku ve znění zákonů č. 121/2000 Sb., č. 237/2004 Sb. a č. "
    "257/2004 Sb. a vyhlášky Ministerstva financí České republiky č. 540/2002 Sb. ve znění vyhlášek č. "
    "452/2003 "
    "Sb., č. 640/2004 Sb. a č. 617/2006 Sb.",
    "Dle zákona č. 151/1997 Sb. o oceňování majetku ve znění zákonů č. 121/2000 Sb., č. 237/2004 Sb. a č. "
    "257/2004 Sb. a vyhlášky Ministerstva financí České republiky č. 540/2002 Sb. ve znění vyhlášek č. "
    "452/2003 "
    "Sb., č. 640/2004 Sb., č. 617/2006 Sb. a č. 76/2007 Sb.",
    "Dle zákona č. 151/1997 Sb. o oceňování majetku ve znění zákonů č. 121/2000 Sb., č. 237/2004 Sb., č. "
    "257/2004 Sb. a č. 296/2007 Sb. a vyhlášky Ministerstva financí České republiky č. 3/2008 Sb.",
    "Dle zákona č. 151/1997 Sb. o oceňování majetku ve znění zákonů č. 121/2000 Sb., č. 237/2004 Sb., č. "
    "257/2004 Sb. a č. 296/2007 Sb. a vyhlášky Ministerstva financí České republiky č. 3/2008 Sb. ve znění "
    "vyhlášky č. 456/2008 Sb.",
    "Dle zákona č. 151/1997 Sb. o oceňování majetku ve znění zákonů č. 121/2000 Sb., č. 237/2004 Sb., č. "
    "257/2004 Sb. a č. 296/2007 Sb. a vyhlášky Ministerstva financí České republiky č. 3/2008 Sb. ve znění "
    "vyhlášek č. 456/2008 Sb. a č. 460/2009 Sb.",
    "Dle zákona č. 151/1997 Sb. o oceňování majetku ve znění zákonů č. 121/2000 Sb., č. 237/2004 Sb., č. "
    "257/2004 Sb., č. 296/2007 Sb. a č. 188/2011 Sb. a vyhlášky Ministerstva financí České republiky č. "
    "3/2008 "
    "Sb. ve znění vyhlášek č. 456/2008 Sb., č. 460/2009 Sb. a č. 364/2010 Sb.",
};
static_assert(std::size(DecreeLawTexts) == kDecreeLawTextCount);
