#pragma once
// Record classes of the construction-progress protocols that every appraisal keeps in its list
// "Protokoly": the protocol, the buildings it follows, and the mortgage bank's attachment records
// that a protocol nests.

#include "VXString.h"

class TVXDataClass;
class TVXDataObject;

// Registers DC_COJ_SOUBOR, DC_COJ_PODKLAD, DC_COJ_PODKLADY, DC_COJ_PROTOKOLY_SUBITEM and
// DC_COJ_PROTOKOLY_ITEM in this order, after the shared record classes; a second call does nothing.
// They live until the program ends (destroyed in reverse order).
void RegisterProtocolRecordClasses();

TVXDataClass* DC_COJ_SOUBOR();
TVXDataClass* DC_COJ_PODKLAD();
TVXDataClass* DC_COJ_PODKLADY();
TVXDataClass* DC_COJ_PROTOKOLY_SUBITEM();
TVXDataClass* DC_COJ_PROTOKOLY_ITEM();

// Fills a parcel-number record (DC_PC) from the number as one text: "Kmen" before the first '/',
// "Poz" and "PozDíl" after it, then the display text; a null record does nothing.
void SetParcelNumberFromText(TVXDataObject* parcel, const TVXString& text);
// An older layout kept "Parcelní číslo" as one text: the record's parcel-number record is filled
// from it (a stored record without that text gives empty parts).
void SplitStoredParcelNumber(TVXDataObject* stored, TVXDataObject* record);
