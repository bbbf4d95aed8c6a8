#pragma once
// What the look-ups of the decree annex tables share: owned choice tables with their own captions,
// share rows and standard descriptions by index, lifetimes.

#include "DecreeTableTypes.h"
#include "VXString.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A choice table built by a look-up, owning its captions; the caller keeps it as long as a control
// shows it. Items() is null for an empty object.
class TSelItems {
public:
    TSelItems() = default;
    // Rows of (code, caption in cp1250), ended by the end row; with emptyAsNull an empty caption
    // is null.
    explicit TSelItems(const std::vector<std::pair<int32_t, std::string>>& rows, bool emptyAsNull = false);
    // Rows whose texts are constants that outlive the table; the end row is added.
    explicit TSelItems(const std::vector<SelItem>& rows);

    const SelItem* Items() const { return items_.get(); }
    uint32_t Count() const { return count_; }
    explicit operator bool() const { return items_ != nullptr; }

private:
    std::vector<std::string> texts_; // the strings never move: only the vector's buffer does
    std::unique_ptr<SelItem[]> items_;
    uint32_t count_ = 0;
};

// The choice table of an element list: code = element code, caption "%d. %s" of the position in
// the list (from 1) and the name.
TSelItems MakeElementItems(const ElementRow* list);

// Row index of a share table; null beyond the rows the table holds (a table without rows included),
// so an index made from stored attributes never reads past the table.
inline const uint16_t* ShareRow(const TShareTable& table, int64_t index) {
    if (!table.Values || index < 0 || index >= static_cast<int64_t>(table.Rows)) return nullptr;
    return table.Values + static_cast<size_t>(index) * table.Width;
}

// Appends to out, in table order, the text of every row (or the first only) of the element whose
// mask shares a bit with mask; true when something was appended.
bool AppendPopis(TVXString& out, const PopisRow* rows, int32_t element, uint32_t mask, bool firstOnly);

// The lifetime range of the element at index (from 0); 10 and 100 beyond the list.
void LifetimeOf(const TDecreeTable<LifetimeRow>& table, int32_t index, int32_t& minimum, int32_t& maximum);
