#pragma once
// A fixed choice table of a selection or radio group, made from UTF-8 captions; it keeps the cp1250
// texts its rows point to.

#include "VXBasic.h"
#include "VXString.h"

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <vector>

struct TChoiceRow {
    int32_t value; // SEL_GROUP_BEGIN / SEL_GROUP_END for a group's header and end
    const char* caption;
};

class TChoiceTable {
public:
    TChoiceTable(std::initializer_list<TChoiceRow> rows) {
        for (const TChoiceRow& r : rows) {
            texts_.push_back(r.caption ? Utf8ToVX(r.caption) : TVXString());
            rows_.push_back({r.value, r.caption ? texts_.back().c_str() : nullptr, nullptr, SEL_NO_IMAGE});
        }
        rows_.push_back({SEL_END, nullptr, nullptr, SEL_NO_IMAGE});
    }
    SelItem* Rows() { return rows_.data(); }

private:
    std::deque<TVXString> texts_; // stable addresses
    std::vector<SelItem> rows_;
};
