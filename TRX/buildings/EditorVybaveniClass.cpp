/*
 * Translates a row's class byte into four grid flags and back. The byte decides:
 * VybaveniClassChanged reads the edited flag, rewrites the byte and then refreshes all four flags
 * from it, so at most one stays set.
 */
#include "EditorVybaveniClass.h"

#include "VXDataObject.h"

namespace {

const char* const kFlags[4] = {"P.%", "S.%", "N.%", "C.%"};

bool Valid(uint16_t row, int column) {
    return row < kVybaveniClassRows && column >= 0 && column < 4;
}

} // namespace

bool VybaveniClassFlag(TVXDataObject* item, uint16_t row, int column) {
    if (!item || !Valid(row, column)) return false;
    // Class 4 shifted by 2 gives 1, so column 2 is set and the others are clear.
    return (item->GetByte("Stav.%", row) >> column) & 1;
}

void VybaveniClassToFlags(TVXDataObject* item, uint16_t row) {
    if (!item || row >= kVybaveniClassRows) return;
    for (int k = 0; k < 4; ++k)
        item->SetBool(kFlags[k], VybaveniClassFlag(item, row, k), row);
}

void VybaveniClassChanged(TVXDataObject* item, uint16_t row, int column) {
    if (!item || !Valid(row, column)) return;
    const bool set = item->GetBool(kFlags[column], row);
    item->SetByte("Stav.%", set ? uint8_t(1u << column) : uint8_t(0), row);
    VybaveniClassToFlags(item, row);
}

void VybaveniClassAll(TVXDataObject* item, int column, uint16_t rows) {
    if (!item || column < 0 || column > 3) return;
    for (uint16_t i = 0; i < rows && i < kVybaveniClassRows; ++i)
        item->SetByte("Stav.%", uint8_t(1u << column), i);
}
