/*
 * Walks the lists inside an appraisal's ownership sheets to number their items, find and describe
 * buildings, and pass a building's change on to its units. The walks go through ForEach, where a
 * null record, a missing list or an element of another type yields nothing. Numbering and unit
 * invalidation cover every sheet, while the building lookup sees just the sheets that take part.
 */
#include "LVItems.h"

#include "VXDataObject.h"
#include "VXList.h"

#include <algorithm>

namespace {

// Marks a number that is not given. HighestLVItemIndex leaves it out, since adding 1 to it would
// wrap to 0.
constexpr uint32_t kNone = 0xFFFFFFFFu;
constexpr const char* kItemLists[] = {"Vlastnici", "Stavby", "Pozemky", "Jednotky"};

template <class F> void ForEach(TVXDataObject* record, const char* list, F f) {
    TVXList* items = record ? record->GetList(list) : nullptr;
    for (uint32_t i = 0; items && i < items->Count(); ++i)
        if (auto* item = dynamic_cast<TVXDataObject*>(items->GetItem(static_cast<uint16_t>(i)))) f(item);
}

} // namespace

std::vector<TVXDataObject*> TakingPartSheets(TVXDataObject* reviewData) {
    std::vector<TVXDataObject*> out;
    const bool all = reviewData && reviewData->GetByte("Multi LV") != 0;
    ForEach(reviewData, "Listy vlastnictvi", [&](TVXDataObject* sheet) {
        if (all || out.empty()) out.push_back(sheet);
    });
    return out;
}

uint32_t HighestLVItemIndex(TVXDataObject* reviewData) {
    if (!reviewData) return 0;
    // Starting from the counter keeps numbers of removed items from being handed out again:
    // counter 9 with a highest "Index" of 7 gives 9, so the next is 10.
    uint32_t last = reviewData->GetDword("Last LV ID");
    if (last == kNone) last = 0;
    ForEach(reviewData, "Listy vlastnictvi", [&last](TVXDataObject* sheet) {
        for (const char* list : kItemLists)
            ForEach(sheet, list, [&last](TVXDataObject* item) {
                const uint32_t index = item->GetDword("Index");
                if (index != kNone) last = std::max(last, index);
            });
    });
    return last;
}

uint32_t NextLVItemIndex(TVXDataObject* reviewData) {
    if (!reviewData) return 1;
    const uint32_t next = HighestLVItemIndex(reviewData) + 1;
    reviewData->SetDword("Last LV ID", next);
    return next;
}

TVXDataObject* FindVerifiedBuilding(TVXDataObject* reviewData, uint32_t index) {
    for (TVXDataObject* sheet : TakingPartSheets(reviewData)) {
        TVXDataObject* found = nullptr;
        ForEach(sheet, "Stavby", [&](TVXDataObject* b) {
            // An unverified building with the same number does not end the search; the first
            // verified match in sheet order wins.
            if (!found && b->GetDword("Index") == index && b->GetBool("IsValidated")) found = b;
        });
        if (found) return found;
    }
    return nullptr;
}

// building must not be null. "Lhota", code 0, number 12 and caption 345 give "Lhota, č.p. 12, LV
// 345".
TVXString BuildingChoiceText(TVXDataObject* building, const char* numberItem, const TVXString& sheetCaption) {
    TVXString text = building->GetString("CastObce");
    if (!text.IsEmpty()) text += ", ";
    switch (building->GetDword("TypStavbyCode")) {
    case 0:
        text += "č.p. "_vx + building->GetString(numberItem);
        break;
    case 1:
        text += "č.e. "_vx + building->GetString(numberItem);
        break;
    case 2:
        text += "bez čísla"_vx;
        break;
    default:
        break;
    }
    text += ", LV ";
    text += sheetCaption;
    return text;
}

void InvalidateUnitsOfBuildingData(TVXDataObject* reviewData, uint32_t building, const TVXString& castObce) {
    ForEach(reviewData, "Listy vlastnictvi", [&](TVXDataObject* sheet) {
        ForEach(sheet, "Jednotky", [&](TVXDataObject* unit) {
            if (unit->GetDword("StavbaIdx") != building) return;
            unit->SetBool("IsValidated", false);
            unit->SetString("CastObce", castObce);
        });
    });
}

// message is written only on failure.
bool ValidateShareValue(int32_t value, TVXString& message) {
    if (value >= 1) return true;
    message = "Zadaná hodnota musí být větší než 1."_vx;
    return false;
}
