#pragma once
// The administrative comparison method: a flat, a garage or a cottage priced by the decrees
// 540/2002 to 3/2008 from the price table of its location class and wear band, a weighted scale of
// criteria and their corrections. The tables, the check, the automatic location class and the
// computation; the frame comes from the widget layer through PorovAdminFrameHook.
//
// Kinds ("Typ porov"): 0 garage, 1 flat, 2-4 the recreational cottages of types A,B / C,D,I /
// E,F,G,H (before 617/2006), 5 garden cottage, 6 recreational cottage (from 617/2006).

#include "MethodSupport.h"
#include "VXString.h"
#include "VyhlaskaCode.h"

#include <cstdint>

class TVXConsistList;
class TVXDataClassObject;
class TVXForm;
class TVXFrame;
class TVXMethod;
struct CalcInfo;
struct PorovPriceRow;
struct SelItem;

// Registers the records (in their landed order) and completes the variants "PorovAdminByt",
// "PorovAdminGaraz" and "PorovAdminChata" in place; call before the catalogue is built. A repeated
// call completes them again.
void RegisterPorovAdminClasses();
// Gives the three variants back their declared operations; the records stay registered.
void UnregisterPorovAdminClasses();

// The frame creator of the widget layer, given the method's decree byte; unset, no frame is made.
TFrameCreator& PorovAdminFrameHook();

// The comparison kind of the method by its variant (50 flat, 51 garage, 52 the input's "Typ porov",
// 0 otherwise) and the decree code of its descriptor (VYHLASKA_NONE without one).
uint8_t GetPorovKind(TVXMethod* method, VyhlaskaCode& decree);

// The number of criteria of the kind under the decree; 0 for a kind above 6.
uint8_t GetPorovZnakCount(uint8_t kind, VyhlaskaCode decree);
// The criterion's name, one level's text (level 0..4) and whether its extreme levels admit a
// correction, by the method's kind and decree; texts cp1250, null where there is none (row not below
// the count, kind above 6, level 5 or more, or an empty level).
const char* GetPorovZnakName(TVXMethod* method, uint8_t row);
const char* GetPorovZnakLevelText(TVXMethod* method, uint8_t row, uint8_t level);
bool IsPorovZnakKorekce(TVXMethod* method, uint8_t row);
uint8_t GetPorovZnakVaha(TVXMethod* method, uint8_t row);
// The same by kind and decree.
const char* PorovZnakName(uint8_t kind, VyhlaskaCode decree, uint8_t row);
const char* PorovZnakLevelText(uint8_t kind, VyhlaskaCode decree, uint8_t row, uint8_t level);
bool PorovZnakKorekce(uint8_t kind, VyhlaskaCode decree, uint8_t row);
uint8_t PorovZnakVaha(uint8_t kind, VyhlaskaCode decree, uint8_t row);

// "I" .. "V" for the levels 0..4; null otherwise.
const char* GetPorovLevelMark(uint32_t level);

// The location classes of the decree, grouped by region (cp1250 captions).
const SelItem* GetPorovZatrideniItems(VyhlaskaCode decree);
// The cottage kinds offered under the decree.
const SelItem* GetPorovChataTypItems(VyhlaskaCode decree);
// The choice of the flat and garage variants: 1 "Byt", 0 "Garáž".
const SelItem* PorovBytGarazItems();

// A location's region code and the region number it maps to; the table ends with code 65535.
struct TPorovRegion {
    uint16_t Code;
    uint8_t Number;
};
const TPorovRegion* PorovRegionTable();

// The price row of the location class in the kind's table under the decree; null for a class the
// table holds no row of (it prices 0).
const PorovPriceRow* PorovPriceOf(uint8_t kind, VyhlaskaCode decree, uint32_t zatrideni);
// What a check says of a location class that the kind's price table lacks because it holds sample
// data only (MissingTableText); empty when the class has its row or the table is complete.
TVXString PorovPriceMissingText(uint8_t kind, VyhlaskaCode decree, uint32_t zatrideni);
// The text of the wear band (1..4) of the kind under the decree; empty outside 1..4 (cp1250).
const char* PorovWearText(uint8_t kind, VyhlaskaCode decree, uint32_t band);

// Findings about the areas or enclosed volumes; always true.
bool CheckPorovAdmin(TVXMethod* method, TVXConsistList& list);
// Writes the input's "Zatrideni" from the location of the object (its part's when the appraisal is
// divided into parts); nothing without a location.
void SetPorovZatrideniAuto(TVXMethod* method);
// The price after the adjustments; fills the result record (when given) and the summary record.
double CalcPorovAdmin(TVXMethod* method, CalcInfo* info, TVXDataClassObject* result);
// Makes the input's kind agree with the variant, then the frame through the hook.
TVXFrame* CreatePorovAdminFrame(TVXMethod* method, TVXForm* objectWindow);
