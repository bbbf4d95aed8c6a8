#pragma once
// The verification of one item of an ownership sheet against the cadastre: the look-up by what the
// valuer entered, a choice in the verification window where several records match, and the
// cadastre's identifiers, codes and texts written back into the item.
//
// Each answers true when the item was verified, and false with the reason in error: a failed
// precondition or a cancelled choice replaces the text, a look-up failure leaves the look-up's own
// text (a transport failure extends what error held). With showProgress the verification window
// shows one item from the look-up on and is closed on every way out. Nothing is shown otherwise and
// nothing is thrown. Look-ups go through FKatastr(), choices through KatastrEval().

#include "VXString.h"

class TVXDataObject;

// An owner (DC_LV_VLASTNIK): a natural person, a legal person or the spouses of a joint ownership.
bool ValidateVlastnik(TVXDataObject* owner, TVXString& error, bool showProgress);
// A building (DC_LV_STAVBA); a building of several parts is found part by part, all in one building.
bool ValidateStavba(TVXDataObject* building, TVXString& error, bool showProgress);
// A parcel (DC_LV_POZEMEK) of the sheet (DC_LV), whose "Kód KU" names the cadastral area.
bool ValidatePozemek(TVXDataObject* parcel, TVXDataObject* sheet, TVXString& error, bool showProgress);
// A unit (DC_LV_JEDNOTKA) in the building whose cadastre identifier its "IdStavba" holds.
bool ValidateJednotka(TVXDataObject* unit, TVXString& error, bool showProgress);
