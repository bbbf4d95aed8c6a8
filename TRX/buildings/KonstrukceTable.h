#pragma once
// The constructions table of a building ("Vybaveni", one record per part of a construction) and
// its analytic wear rows ("Opotrebeni.Items"): built from the decree tables of the building
// category, converted when the category changes, and kept in step by the edits of the building
// frame. Categories: 0 building, 1 hall, 2 family house, 3 cottage, 4 garage, 9 ancillary
// building, 101 to 103 a unit in a building, a hall or a family house. K is a construction number
// from 0, I a part index; equipment kinds 0 to 4 are the marks "S1" to "S5".

#include "DecreeTableTypes.h"
#include "VXString.h"
#include "VyhlaskaCode.h"

#include <cstdint>

class TVXDataObject;

// The number of standard constructions of a category; 0 for a category outside the table.
uint8_t KonstrukceCount(uint8_t category);
// The decree's construction list and the share row (tenths of a per cent) of the building's type
// attributes; null for a category outside the table or a row the decree's table does not hold.
const ElementRow* KonstrukceList(uint8_t category, VyhlaskaCode decree);
const uint16_t* KonstrukcePodily(TVXDataObject& record, uint8_t category, VyhlaskaCode decree);
// What a check says when the share row of the building's type attributes is missing because the
// decree's share table holds sample data only; empty otherwise.
TVXString KonstrukcePodilyMissing(TVXDataObject& record, uint8_t category, VyhlaskaCode decree);
// "%d. %s" of (i + 1, the list's text i); a row past the list's end is named by its number alone.
TVXString KonstrukceName(const ElementRow* list, uint8_t i);
// The share of construction i in per cent; not given (NaN) without a row.
double KonstrukceShare(const uint16_t* row, uint8_t i);

// Builds the tables when "Typ stavby" is 255 or the wear rows are empty, converts them when the
// category changed, else leaves them.
void RebuildKonstrukce(TVXDataObject& record, uint8_t category, VyhlaskaCode decree);
// The 1-based number of the old category matching number n of the new one; 0 when the old
// category has none. Throws EVXException when n is not in the new category's row.
uint8_t MapKonstrukce(uint8_t oldCategory, uint8_t newCategory, uint8_t n);
// Moves what was entered for each construction to its partner of the new category; nothing for an
// old category outside the table, or a garage or ancillary building before 338/2001.
void ConvertKonstrukce(TVXDataObject& record, uint8_t oldCategory, uint8_t newCategory, VyhlaskaCode decree);
// The standard shares anew into "ZP" and "K4" of the standard constructions, and in share mode 1
// each wear row's "OP" := the completion of its part. False for a category outside the table.
bool UpdatePodily(TVXDataObject& record, uint8_t category, VyhlaskaCode decree, uint8_t amoMode);
// The number in front of the first ". " of a name replaced by n (prefixed when there is none).
TVXString RenumberName(const TVXString& name, uint32_t n);

// Queries.
TVXString GetKonstrukceName(TVXDataObject& record, uint8_t k);
// The icon of a standard construction of a unit: 6 assessed within the unit, 7 of the building as a
// whole; -1 for the other categories.
int8_t BytImageIdx(uint8_t category, VyhlaskaCode decree, uint8_t k);
// 4 for an added construction (k from constCount on), else BytImageIdx.
int8_t GetImageIdx(uint8_t category, uint8_t constCount, VyhlaskaCode decree, uint8_t k);
double GetPodilFactor(TVXDataObject& record, uint8_t k);
double GetDokoncenostSum(TVXDataObject& record, uint8_t k);
double GetDokoncenost(TVXDataObject& record, uint8_t k, uint8_t i);
uint8_t GetPodil(TVXDataObject& record, uint8_t k, uint8_t i);
// The progress of part (k, i) and in sum the total over k; 100 and 100 when k has no part.
double GetRozestavenost(TVXDataObject& record, uint8_t k, uint8_t i, double& sum);
bool IsAmoInconsistent(TVXDataObject& record);
// The kind of a part: the last set mark of "S1" to "S5", 1 when none is set.
uint8_t PartKind(TVXDataObject& part);

// Edits of the constructions table.
// Appends a user-added construction (ownership passes) with its wear row; its number K.
uint8_t AddKonstrukce(TVXDataObject& record, TVXDataObject* item);
// Every part and wear row of k out, the later constructions one lower (numbers and names).
void RemoveKonstrukce(TVXDataObject& record, uint8_t k);
void SetAmoTyp(TVXDataObject& record, uint8_t k, uint8_t i, uint8_t kind);
// A wear row of (k, n, kind) behind the last row of the block of (k, i); false when there is none.
bool InsertAmoPart(TVXDataObject& record, uint8_t k, uint8_t n, uint8_t i, uint8_t kind);
// Splits the part at row of "Vybaveni" in two (the copy below it); in share mode 1 the new part gets
// its wear row. The copy's row, or -1 when the share is below 2.
int32_t SplitKonstrukcePart(TVXDataObject& record, uint16_t row, uint8_t amoMode);
// Whether the part may be deleted: another part of its construction has another index.
bool CanDeleteKonstrukcePart(TVXDataObject& record, TVXDataObject& part);
// After the part left "Vybaveni": its share to the first remaining part, the indices closed up,
// and in share mode 1 its wear rows removed. True when a wear row was removed.
bool KonstrukcePartDeleted(TVXDataObject& record, TVXDataObject& part, uint8_t amoMode);
// Clearing the unfinished-building switch: every part's progress 100.
void ResetRozestavenost(TVXDataObject& record);

// The analytic wear rows.
// The lifetime range of construction k by the category's table; (10, 100) past its end.
void AmoZivotnost(uint8_t category, uint8_t k, int32_t& minimum, int32_t& maximum);
// "%*d - %*d let" of the range: a field of 4 below 100, of 3 from 100.
TVXString AmoZivotnostText(int32_t minimum, int32_t maximum);
// Every row's total lifetime to the minimum (0), the mean (1) or the maximum (2) of its range, or
// its age when that is larger; the wear recomputed.
void SetAmoCelkZiv(TVXDataObject& record, uint8_t category, int which);
// Every row's age; the wear recomputed.
void SetAmoStari(TVXDataObject& record, uint16_t age);
// Parses the age text: false for no whole number or one outside 0 to 65534.
bool ParseAmoStari(const char* text, uint16_t& age);
// Splits a wear row in halves; the new row's position, or -1 below 0.1 %.
int32_t SplitAmoRow(TVXDataObject& record, uint16_t row);
// The refusal text of deleting the row, empty when allowed (UTF-8 literal of the message).
const char* AmoDeleteRefusal(TVXDataObject& record, TVXDataObject& row, uint8_t amoMode);
// After the row left the list: its share to the first remaining row of its construction (and part
// in share mode 1); that row's position, or -1.
int32_t AmoRowDeleted(TVXDataObject& record, TVXDataObject& row, uint8_t amoMode);
// Converts the rows' shares between share mode 1 (follow the table) and 2 (by hand).
void ConvertAmoMode(TVXDataObject& record, uint8_t from, uint8_t to);
// Splits the wear row among the main building and the extensions by volume or by area; false when
// nothing was split (share below 0.1, or no volume or area entered).
bool SplitAmoBySections(TVXDataObject& record, uint16_t row, bool byArea);
