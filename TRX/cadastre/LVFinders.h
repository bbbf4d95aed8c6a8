#pragma once
// Finders over the buildings, parcels and units of an appraisal's ownership sheets, by the
// cadastre's identifier or by the running index. reviewData is the appraisal's own record: its
// "Listy vlastnictvi", "Multi LV" (not 0: every sheet takes part, else only the first) and
// "Druh casti". Each names in message why nothing was found.

#include "VXString.h"

#include <cstdint>

class TVXDataObject;

// The buildings, parcels and units whose "Id" equals id; from the second hit on message is
// "Duplicitní výskyt nemovitostí na LV " and the "Název" of the hit's sheet (the last one wins).
int32_t CountLVItemsById(TVXDataObject* reviewData, const TVXString& id, TVXString& message);
// The first parcel (building) whose "Id" is not empty and equals id; else null with the message.
TVXDataObject* FindLVPozemekById(TVXDataObject* reviewData, const TVXString& id, TVXString& message);
TVXDataObject* FindLVStavbaById(TVXDataObject* reviewData, const TVXString& id, TVXString& message);
// The building whose "Index" equals index, on every sheet when "Druh casti" is not 0 and on the
// first otherwise; else null with FindLVStavbaById's message.
TVXDataObject* FindLVStavbaByIndex(TVXDataObject* reviewData, uint32_t index, TVXString& message);
