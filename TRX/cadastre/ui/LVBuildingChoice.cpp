/*
 * Turns the buildings of the taking-part sheets into a selection table. Each call gathers codes
 * and texts anew and compares them with the latest generation; a difference adds a generation that
 * owns both its strings and its table. Older generations stay until the object goes.
 */
#include "LVBuildingChoice.h"

#include "LVCaption.h"
#include "LVItems.h"
#include "Review.h"
#include "VXBasic.h"
#include "VXDataObject.h"
#include "VXList.h"

struct TLVBuildingChoice::Generation {
    std::vector<int32_t> codes;
    std::vector<TVXString> texts;
    std::unique_ptr<SelItem[]> table;
};

// Keeps the numberItem pointer itself, so the text must outlive this object.
TLVBuildingChoice::TLVBuildingChoice(const char* numberItem, bool withNone)
    : numberItem_(numberItem), withNone_(withNone) {}

// Defined here because destroying the generations needs the complete Generation type.
TLVBuildingChoice::~TLVBuildingChoice() = default;

SelItem* TLVBuildingChoice::Table(TVXReview* review) {
    auto next = std::make_unique<Generation>();
    if (withNone_) {
        next->codes.push_back(static_cast<int32_t>(0xFFFFFFFFu));
        next->texts.push_back("Není"_vx);
    }
    TVXDataObject* data = review ? &review->ReviewData : nullptr;
    for (TVXDataObject* sheet : TakingPartSheets(data)) {
        const TVXString caption = GetLVCaption(review, sheet);
        TVXList* buildings = sheet->GetList("Stavby");
        for (uint32_t i = 0; buildings && i < buildings->Count(); ++i)
            if (auto* b = dynamic_cast<TVXDataObject*>(buildings->GetItem(static_cast<uint16_t>(i)))) {
                next->codes.push_back(static_cast<int32_t>(b->GetDword("Index")));
                next->texts.push_back(BuildingChoiceText(b, numberItem_, caption));
            }
    }
    if (!generations_.empty()) {
        const Generation& last = *generations_.back();
        if (last.codes == next->codes && last.texts == next->texts) return last.table.get();
    }
    // The rows point into the generation's texts, so the table is built only once texts has
    // stopped growing.
    const size_t n = next->codes.size();
    next->table = std::make_unique<SelItem[]>(n + 1);
    for (size_t i = 0; i < n; ++i)
        next->table[i] = SelItem{next->codes[i], next->texts[i].c_str(), nullptr, SEL_NO_IMAGE};
    next->table[n] = SelItem{SEL_END, nullptr, nullptr, SEL_NO_IMAGE};
    generations_.push_back(std::move(next));
    return generations_.back()->table.get();
}
