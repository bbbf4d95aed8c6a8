/*
 * Builds the choice tables that controls show and searches the constant decree rows behind them.
 * Element lists become numbered captions that the resulting TSelItems owns, while descriptions are
 * found by walking rows up to their SEL_END row and lifetimes by a checked index.
 */
#include "DecreeLookups.h"

#include <cstdio>

TSelItems::TSelItems(const std::vector<std::pair<int32_t, std::string>>& rows, bool emptyAsNull) {
    texts_.reserve(rows.size());
    for (const auto& r : rows)
        texts_.push_back(r.second);
    count_ = static_cast<uint32_t>(rows.size());
    items_ = std::make_unique<SelItem[]>(rows.size() + 1);
    // Caption pointers are taken only once texts_ is complete, because a vector that grew
    // afterwards would move short strings and leave the pointers dangling.
    for (size_t i = 0; i < rows.size(); ++i)
        items_[i] = SelItem{rows[i].first, emptyAsNull && texts_[i].empty() ? nullptr : texts_[i].c_str(),
                            nullptr, SEL_NO_IMAGE};
    items_[rows.size()] = SelItem{SEL_END, nullptr, nullptr, SEL_NO_IMAGE};
}

TSelItems::TSelItems(const std::vector<SelItem>& rows) {
    count_ = static_cast<uint32_t>(rows.size());
    items_ = std::make_unique<SelItem[]>(rows.size() + 1);
    for (size_t i = 0; i < rows.size(); ++i)
        items_[i] = rows[i];
    items_[rows.size()] = SelItem{SEL_END, nullptr, nullptr, SEL_NO_IMAGE};
}

TSelItems MakeElementItems(const ElementRow* list) {
    std::vector<std::pair<int32_t, std::string>> rows;
    // A null list gives a table holding just the end row; numbers follow list position, not the
    // element code.
    for (int32_t i = 0; list && list[i].Code != SEL_END; ++i) {
        char number[16];
        std::snprintf(number, sizeof number, "%d. ", i + 1);
        rows.emplace_back(list[i].Code, std::string(number) + list[i].Name);
    }
    return TSelItems(rows);
}

bool AppendPopis(TVXString& out, const PopisRow* rows, int32_t element, uint32_t mask, bool firstOnly) {
    bool appended = false;
    for (const PopisRow* r = rows; r && r->Element != SEL_END; ++r) {
        // Masks need one common bit: 6 matches a row with 4 but not one with 8, and mask 0 matches
        // nothing.
        if (r->Element != element || (r->Mask & mask) == 0) continue;
        out += r->Text;
        appended = true;
        if (firstOnly) break;
    }
    return appended;
}

void LifetimeOf(const TDecreeTable<LifetimeRow>& table, int32_t index, int32_t& minimum, int32_t& maximum) {
    // The sign is tested before the cast, and index Count is refused because the end row stands
    // there.
    if (index < 0 || static_cast<uint32_t>(index) >= table.Count) {
        minimum = 10;
        maximum = 100;
        return;
    }
    minimum = table.Rows[index].Min;
    maximum = table.Rows[index].Max;
}
