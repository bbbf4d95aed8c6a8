/*
 * Builds item tables through chained calls and hands a finished table to the data class that
 * points into it. Texts go through one store that is not emptied during the run, so they outlast
 * the tables.
 */
#include "RecordTables.h"

#include "VXString.h"

#include <deque>

const char* VXKeptText(const char* utf8) {
    if (!utf8) return nullptr;
    // A deque that grows at its end leaves its elements in place, so pointers given out earlier
    // stay good.
    static std::deque<TVXString> texts;
    texts.push_back(Utf8ToVX(utf8));
    return texts.back().c_str();
}

TVXRowTable& TVXRowTable::Add(const char* name, uint8_t type, DataItemSub sub, uint8_t persist,
                              const char* description) {
    rows_.push_back(DataItem{VXKeptText(name), type, sub, 0, 0, persist, VXKeptText(description)});
    return *this;
}

TVXRowTable& TVXRowTable::Run(uint8_t type, std::initializer_list<const char*> names, uint8_t persist) {
    for (const char* name : names)
        Add(name, type, DataItemSub(), persist);
    return *this;
}

TVXRowTable& TVXRowTable::Array(const char* name, uint8_t elementType, uint32_t count, uint8_t persist) {
    rows_.push_back(
        DataItem{VXKeptText(name), dtArray, DataItemSub(uint32_t{elementType}), count, 0, persist, nullptr});
    return *this;
}

DataItem* TVXRowTable::Rows() {
    // A nameless last row counts as the terminator, so asking again adds no second one.
    if (rows_.empty() || rows_.back().name)
        rows_.push_back(DataItem{nullptr, 0, DataItemSub(), 0, 0, 0, nullptr});
    return rows_.data();
}

TVXOwnedDataClass::TVXOwnedDataClass(const char* name, TVXRowTable table, TVXDataClass::InitProc init,
                                     uint16_t version, TVXDataClass::UpgradeProc upgrade)
    : table_(std::move(table)) {
    class_ = std::make_unique<TVXDataClass>(name, version, table_.Rows(), 0, init, upgrade);
}
