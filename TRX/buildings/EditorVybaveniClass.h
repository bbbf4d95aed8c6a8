#pragma once
// The standard class of a construction description per purpose or type row ("Stav": 1 "P",
// 2 "S", 4 "N", 8 "C", 0 none) and the per-row flags "P", "S", "N", "C" through which the
// equipment editor's grid edits it. Columns count from 0 for "P" to 3 for "C".

#include <cstdint>

class TVXDataObject;

constexpr uint16_t kVybaveniClassRows = 26;

// Bit k of the row's class as the flag of column k.
bool VybaveniClassFlag(TVXDataObject* item, uint16_t row, int column);
// The four flags of the row from bits 0 to 3 of its class.
void VybaveniClassToFlags(TVXDataObject* item, uint16_t row);
// The column's flag of the row was set or cleared: a set flag makes the row's class that column
// alone, a cleared one leaves no class; the four flags follow the class.
void VybaveniClassChanged(TVXDataObject* item, uint16_t row, int column);
// Every one of the first rows takes the column's class; the flags are not touched.
void VybaveniClassAll(TVXDataObject* item, int column, uint16_t rows);
