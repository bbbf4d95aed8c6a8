#pragma once
// What an SPZ document of the savings bank says: the summary record that the export fills, the
// main document of a valuation and the document of one unit of an apartment house.

#include "VXString.h"

#include <cstdint>

class TStream;
class TVXDataClass;
class TVXDataClassObject;
class TVXDataObject;
class TVXList;
class TVXMethod;
class TVXReview;

// Registers DC_SPZ_EXTRA and DC_XMLPACK and makes the shared summary record; a second call does
// nothing. The record and both classes live until the program ends (destroyed in reverse order).
void RegisterSPZDataClasses();
TVXDataClass* DC_SPZ_EXTRA();
TVXDataClass* DC_XMLPACK();
// Every item not given, "SOUHRN_DUM_GARAZ" and "POCET_STRAN" 0.
void InitSPZExtra(TVXDataObject* record);
// The summary record the exports share.
TVXDataClassObject& SPZExtraRecord();

// The item of the review record holding the units overview, and the items of an overview unit
// holding its cost value and its usual price; each export sets them.
TVXString& SPZOverviewName();
TVXString& SPZCostItemName();
TVXString& SPZPriceItemName();
// Back to "Přehled jednotek", "VHB", "OCB".
void ResetSPZNames();

void WriteSPZDocument(TStream& stream, TVXDataObject& review, TVXDataObject& summary);
// kind: 0 flat, 1 non-residential space, 2 garage.
void WriteSPZUnitDocument(TStream& stream, TVXDataObject& unit, TVXDataObject& review, TVXDataObject& summary,
                          uint8_t kind);

// A new DC_ADRESA record of the owner at position (0-based); the caller releases it.
TVXDataClassObject* GetOwnerRecord(TVXList* owners, uint32_t position);
// The first method of the first valued object of the bundle whose section has the grid key.
TVXMethod* GetFirstMethodOfGroup(TVXReview& review, const char* bundle, const char* gridKey);
// The year of the digits leading (trailing) the text: 5 → 2005, 85 → 1985; empty when there are
// none, when they read 0 or when they do not fit a 32-bit number.
TVXString YearFromLeadingDigits(const TVXString& text);
TVXString YearFromTrailingDigits(const TVXString& text);
// The bank's text of a property type ("RD", "B", "BD", …; "NONE" for codes it has none for).
const char* GetSPZPropertyTypeCode(uint16_t code);
