#include "LVCaption.h"

#include "OwnershipRecords.h"
#include "VXDataObject.h"

TVXString GetLVCaption(TVXDataObject* reviewData, uint16_t methodologyId, TVXDataObject* sheet) {
    if (!sheet) return TVXString();
    if (reviewData && reviewData->GetByte("Multi LV") == 0) {
        const uint8_t kind = GetPropertyCategory(methodologyId, reviewData->GetWord("Typ nemovitosti"));
        if (kind == 4 || kind == 5) return sheet->GetString("LVStavba");
    }
    return sheet->GetString("N\xE1zev"); // Název
}
