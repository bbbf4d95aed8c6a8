#pragma once
// The cadastre's public viewer of a building, parcel or unit, at the address of the options
// ("KN nahlizeni", Volby, Komunikace).

#include "VXString.h"

#include <QString>

// The viewer's address of the item: base without a trailing "/", "/ZobrazObjekt.aspx?typ=", kind
// ("budova", "parcela", "jednotka"), "&id=" and the id percent-encoded. Empty unless base is an
// "https://" address.
QString LVViewerUrl(const TVXString& base, const char* kind, const TVXString& id);
// Opens the item in the viewer; without an address set, a box says where to set it.
void OpenLVViewer(const char* kind, const TVXString& id);
