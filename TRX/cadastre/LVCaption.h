#pragma once
// The name by which an ownership sheet appears in the lists and choices of the sheet frames.

#include "VXString.h"

#include <cstdint>

class TVXDataObject;
class TVXReview;

// The sheet's (DC_LV) "Název"; in a single-sheet appraisal ("Multi LV" 0 in its record) of a flat or
// a non-residential unit (property kind 4 or 5 of its "Typ nemovitosti" under the methodology with
// that numeric id) the sheet of the house, "LVStavba", also when that is empty. A null sheet gives
// the empty text; a null appraisal record counts as a single-sheet one without property type.
TVXString GetLVCaption(TVXDataObject* reviewData, uint16_t methodologyId, TVXDataObject* sheet);
// The same for the appraisal: its record under its methodology's numeric id.
TVXString GetLVCaption(TVXReview* review, TVXDataObject* sheet);
// The numeric id by which the sheet helpers look up property kinds (0: none).
uint16_t LVMethodologyId(TVXReview* review);
