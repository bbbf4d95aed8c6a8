/*
 * Searches the item lists that hang below an appraisal's ownership sheets. One walker goes through
 * sheets and entries in their stored order and leaves the test to a callback; the public functions
 * differ in the list they name, the test, and the flag that widens the search beyond the first
 * sheet. A finder stops at its first match, while the counter lets the walk run to the end.
 */
#include "LVFinders.h"

#include "VXDataObject.h"
#include "VXList.h"

#include <algorithm>

namespace {

const char* const kNoParcel =
    "Na záložce Identifikace nemovitosti chybí vyplněn pozemek na kterém se nachází stavba";
const char* const kNoBuilding =
    "Na záložce Identifikace nemovitosti chybí vyplněna Stavba ve které se nachází jednotka";

// Calls visit(sheet, item) for the entries of list on the searched sheets until it answers true.
template <typename Visit>
TVXDataObject* Walk(TVXDataObject* reviewData, bool allSheets, const char* list, Visit visit) {
    TVXList* sheets = reviewData ? reviewData->GetList("Listy vlastnictvi") : nullptr;
    if (!sheets) return nullptr;
    // The minimum keeps an empty sheet list at 0 rounds; 3 sheets give 3 rounds or, without
    // allSheets, 1.
    const uint32_t count = allSheets ? sheets->Count() : std::min<uint32_t>(1, sheets->Count());
    for (uint32_t s = 0; s < count; ++s) {
        auto* sheet = dynamic_cast<TVXDataObject*>(sheets->GetItem(static_cast<uint16_t>(s)));
        TVXList* items = sheet ? sheet->GetList(list) : nullptr;
        for (uint32_t i = 0; items && i < items->Count(); ++i) {
            auto* item = dynamic_cast<TVXDataObject*>(items->GetItem(static_cast<uint16_t>(i)));
            if (item && visit(sheet, item)) return item;
        }
    }
    return nullptr;
}

bool MultiLV(TVXDataObject* reviewData) {
    return reviewData && reviewData->GetByte("Multi LV") != 0;
}

TVXDataObject* FindById(TVXDataObject* reviewData, const char* list, const TVXString& id, TVXString& message,
                        const char* missing) {
    TVXDataObject* found =
        Walk(reviewData, MultiLV(reviewData), list, [&](TVXDataObject*, TVXDataObject* item) {
            const TVXString own = item->GetString("Id");
            // Items without an identifier must not match, or an empty id would return the first of
            // them.
            return !own.IsEmpty() && own == id;
        });
    if (!found) message = Utf8ToVX(missing);
    return found;
}

} // namespace

int32_t CountLVItemsById(TVXDataObject* reviewData, const TVXString& id, TVXString& message) {
    int32_t hits = 0;
    // hits runs on across the three lists: an id on one building and one parcel gives 2, and the
    // message names the parcel's sheet.
    for (const char* list : {"Stavby", "Pozemky", "Jednotky"})
        Walk(reviewData, MultiLV(reviewData), list, [&](TVXDataObject* sheet, TVXDataObject* item) {
            if (TVXString(item->GetString("Id")) == id && ++hits >= 2)
                message =
                    "Duplicitní výskyt nemovitostí na LV "_vx + sheet->GetString(Utf8ToVX("Název").c_str());
            // Answering false keeps the walk going, so that later duplicates are counted too.
            return false;
        });
    return hits;
}

TVXDataObject* FindLVPozemekById(TVXDataObject* reviewData, const TVXString& id, TVXString& message) {
    return FindById(reviewData, "Pozemky", id, message, kNoParcel);
}

TVXDataObject* FindLVStavbaById(TVXDataObject* reviewData, const TVXString& id, TVXString& message) {
    return FindById(reviewData, "Stavby", id, message, kNoBuilding);
}

TVXDataObject* FindLVStavbaByIndex(TVXDataObject* reviewData, uint32_t index, TVXString& message) {
    // Here "Druh casti" widens the search, not "Multi LV" as in the look-ups by identifier.
    const bool allSheets = reviewData && reviewData->GetByte("Druh casti") != 0;
    TVXDataObject* found = Walk(reviewData, allSheets, "Stavby", [&](TVXDataObject*, TVXDataObject* item) {
        return item->GetDword("Index") == index;
    });
    if (!found) message = Utf8ToVX(kNoBuilding);
    return found;
}
