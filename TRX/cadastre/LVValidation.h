#pragma once
// The check and verification of an appraisal's ownership sheets: duplicates and share sums of the
// sheets that take part ("Multi LV" not 0: every sheet of "Listy vlastnictvi", else the first), the
// verification of every item not entered by hand against the cadastre, and the links of parcels and
// units to their buildings by the cadastre's identifiers. Every problem is one line appended to
// problems; nothing is shown and nothing is thrown.

#include "VXString.h"

#include <cstdint>
#include <vector>

class TVXDataObject;
class TVXReview;

// Checks and verifies every sheet that takes part; a sheet already verified is checked, not verified
// again. Starts the verification window (KatastrEval()) with the number of items and leaves it
// open: the caller shows the problems when the answer is false and closes it. The appraisal's
// "IsValidated" takes the outcome of every check but the owner duplicates, which only make the
// answer false.
bool ValidateAllLV(TVXReview* review, std::vector<TVXString>& problems);

// Verifies the items of one sheet (DC_LV) and sums its shares. counter is the running number of the
// sheet's first item on entry and is advanced for every item not entered by hand. With prefix each
// line begins with the sheet's "Název" and ": ". unitMode (an appraisal of a unit on a single sheet)
// verifies the units too, sums their shares and keeps the sheet identifiers of the buildings and of
// the parcels apart ("IdLVStavba", "IdLVPozemek").
bool ValidateLV(TVXReview* review, TVXDataObject* sheet, int32_t& counter, std::vector<TVXString>& problems,
                bool prefix, bool unitMode);
