#pragma once
// Rules of the floor and volume line lists ("Podlazi", "OP") that the floors frames apply to
// their bound record: volume lines from floors, group numbers ("Idx") of inserted and deleted
// lines, continuation lines and the references to extensions after an extension is deleted.

#include <cstdint>

class TVXDataObject;
class TVXList;

// Pristavba of a line of the main part of the building.
constexpr uint8_t kPuvodniCast = 255;

// Replaces every line of "OP" by one line per floor of "Podlazi": its Typ, Idx, Nazev and
// Pristavba and the expression "(<Plocha>)*(<Vyska with 2 decimals>)", written with the given
// decimal separator.
void BuildVolumeLines(TVXDataObject& record, char decimalPoint);

// Group number of a line just inserted at position pos (from 0) of list; copiedFrom is the line it
// was copied from, or null. A copy that continues the group of the line above the copied one keeps
// its Idx; every other new line starts a group numbered by the count of lines.
void NumberInsertedLine(TVXList* list, TVXDataObject* line, uint16_t pos, const TVXDataObject* copiedFrom);

// After a line of group idx was taken out of list: when no other line is left in that group,
// the later groups move down by one.
void RenumberAfterDelete(TVXList* list, uint8_t idx);

// A line other than the first whose Idx equals the line above continues that floor.
bool IsContinuationLine(TVXList* list, uint16_t row);

// Copies the item (Nazev or Typ) of line row to the following lines of its group; returns the
// number of lines changed.
uint16_t CarryToGroup(TVXList* list, uint16_t row, const char* item);

// Next line type: 0, 1, 2, 0.
uint8_t NextLineType(uint8_t type);

// Extension n was deleted from the record's list "Pristavba": lines of "Podlazi" and "OP" that
// referred to it return to the main part and those of later extensions move down by one. A value
// past the extensions list (before the deletion) changes nothing; returns whether it applied.
bool ExtensionDeleted(TVXDataObject& record, uint8_t n);
