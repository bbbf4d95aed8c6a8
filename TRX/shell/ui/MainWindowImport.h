#pragma once
// The import of a filter's record into a new savings-bank appraisal, and the main window's
// comparables-database command. The commands themselves are TFMainWindow's.

#include <cstdint>
#include <memory>

class TVXDataObject;
class TVXReview;

// "Typ nemovitosti" for a record's "Predmet oceneni"; internal: the internal-estimate codes.
uint16_t PropertyTypeFromSubject(uint32_t subject, bool internal);

// A new, unnamed appraisal of the savings-bank methodology built from a DC_SUPER_DATA record: its
// own data, the property type, "Multi LV" and one valued object per entry of "Objects", each in
// its section with its first method filled (and computed for the cost, income and comparison
// kinds). Raises EVXException; nothing of a failed build is left behind.
std::unique_ptr<TVXReview> BuildImportedReview(TVXDataObject* record);
