#pragma once
// The bank's document that identifies the appraised property by its lists of ownership: each list's
// number and location, its owners with their shares, and its buildings, units and parcels.

namespace XSD {
struct Element;
}

// The root array of the document's schema table, read over a DC_XMLPACK record whose
// "ListyVlastnictvi" holds DC_LV records. Built on first use; it lives until the program ends.
XSD::Element* IdentifikaceNemovitostiElement();
