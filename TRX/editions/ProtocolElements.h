#pragma once
// The construction elements of a construction-progress protocol and of the buildings it follows:
// the rows of "Konstrukce" (DC_COJ_KONSTRUKCE), an element split into rows that each stand for a
// part ("Podil100") of it and joined again when a row goes, the completion sums of a building and
// of a protocol, and what the protocol's document needs before it is generated.
//
// The rows of one element share "Konstrukce"; their "Index" values are 0 … n-1 and their parts add
// up to what the element had before it was split.

#include "VXString.h"

#include <QString>

#include <cstdint>

class TVXDataObject;
class TVXList;

// Columns of the element grid.
enum : int32_t {
    kElementColImage = 0,
    kElementColName = 1,
    kElementColShare = 2,
    kElementColDescription = 4,
    kElementColPart = 5,
    kElementColAdjusted = 7,
    kElementColCompletion = 9,
    kElementColSplit = 11,
    kElementColumns = 12,
};

// A row whose share is below 0.005 (or not given) shows only its picture and name.
bool IsSharelessElementRow(TVXDataObject* row);
// Whether the cell is read-only and skipped by the keys; completion only in computed mode.
bool ElementCellSkipped(TVXDataObject* row, int32_t col, bool computedMode);
// The text a cell shows (the locale's decimal separator); empty for the columns the grid paints
// from its patterns alone and for a row without share, whose "%" signs of columns 3 and 6 stay.
QString ElementCellText(TVXDataObject* row, int32_t col);

// Splits the row's element: the row keeps P - P div 2 of its part, the returned copy (not yet in
// the list, owned by the caller) has P div 2 and the next free index of the element. Null, with
// nothing changed, when the part is below 2 or there is no such row. The part is the Byte item
// named by partItem (the cost method's constructions keep theirs in "Podil").
TVXDataObject* SplitElementRow(TVXList* rows, int32_t row, const char* partItem = "Podil100");
// Where the copy goes: after the row, and in front of it when the row is the last one.
int32_t SplitCopyPosition(int32_t row, int32_t count);
// Both steps on the list alone; the position of the copy, -1 when nothing was split.
int32_t InsertElementSplit(TVXList* rows, int32_t row, const char* partItem = "Podil100");

// False when the row is the only row of its element.
bool CanDeleteElementRow(TVXList* rows, TVXDataObject* row);
// After the row was taken out of the list: its part goes to the first remaining row of its
// element, the higher indexes close up. The position of the row that took the part, -1 when none.
int32_t JoinDeletedElementRow(TVXList* rows, TVXDataObject* removed, const char* partItem = "Podil100");

// Σ part × share × completion / 10000 over the rows; exactly 100 when every row is within 0.001
// of complete. Values not given count as 0.
double BuildingCompletion(TVXList* rows);
// Σ part × adjusted share × completion / 10000 over the rows, with the same rule for complete rows.
double ProtocolCompletion(TVXList* rows);
// The sums stored in the record's "Rozestavěnost"; the value stored.
double RecomputeBuildingCompletion(TVXDataObject* building);
double RecomputeProtocolCompletion(TVXDataObject* protocol);
// The protocol's "Rozestavěnost" as the mean of its buildings' ("Stavby"), 0 without buildings.
double FoldBuildingCompletions(TVXDataObject* protocol);

// Sets the kind flags "IsDruhFoto…" of every attachment file of the protocol from its
// "Druh podkladu", for the templates to test.
void SetAttachmentKindFlags(TVXDataObject* protocol);
// "BUZ Protokol" for the report types 0 and 2, "BUZ Protokol SAO" for the others.
const char* ProtocolTemplateName(uint8_t reportType);
