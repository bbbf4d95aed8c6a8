#pragma once
// The items of an appraisal's ownership sheets as the sheets and item forms see them: the sheets
// that take part, item numbers, the buildings offered to units and parcels, and what a building's
// change tells its units. reviewData is the appraisal's own record ("Listy vlastnictvi", "Multi LV",
// "Last LV ID"); null finds nothing.

#include "VXString.h"

#include <cstdint>
#include <vector>

class TVXDataObject;

// Every sheet in order when "Multi LV" is not 0, else only the first.
std::vector<TVXDataObject*> TakingPartSheets(TVXDataObject* reviewData);

// The highest item number in use: "Last LV ID" or any item's "Index" on any sheet (0 for none).
uint32_t HighestLVItemIndex(TVXDataObject* reviewData);
// The next item number, kept in "Last LV ID"; it never meets one in use, whatever the counter says.
uint32_t NextLVItemIndex(TVXDataObject* reviewData);

// The building whose "Index" is index on the taking-part sheets, when it is verified; else null.
TVXDataObject* FindVerifiedBuilding(TVXDataObject* reviewData, uint32_t index);

// A building as a unit or parcel chooses it: "CastObce", ", " after a non-empty part, by
// "TypStavbyCode" "č.p. " or "č.e. " and number (the number item names which), "bez čísla" or
// nothing, then ", LV " and the sheet's caption.
TVXString BuildingChoiceText(TVXDataObject* building, const char* numberItem, const TVXString& sheetCaption);

// Every unit of the building on every sheet: not verified, its "CastObce" the text given.
void InvalidateUnitsOfBuildingData(TVXDataObject* reviewData, uint32_t building, const TVXString& castObce);

// A share's numerator or denominator in the item forms: at least 1, else "Zadaná hodnota musí být větší
// než 1." (1 itself is accepted).
bool ValidateShareValue(int32_t value, TVXString& message);
