/*
 * Turns UTF-8 names into rows of a data class, closes the table and makes the class on top of it,
 * which keeps pointing into that table.
 */
#include "RecordRows.h"

#include "VXString.h"

#include <string>
#include <unordered_map>

const char* CpText(const char* utf8) {
    // Node-based: the texts never move once made.
    static std::unordered_map<std::string, std::string> texts;
    auto [it, made] = texts.try_emplace(utf8);
    if (made) it->second = AnsiString(Utf8ToVX(utf8));
    return it->second.c_str();
}

void AddRows(std::vector<DataItem>& rows, std::initializer_list<const char*> names, uint8_t type,
             DataItemSub sub, uint8_t persist) {
    for (const char* name : names)
        rows.push_back(DataItem{CpText(name), type, sub, 0, 0, persist, nullptr});
}

void AddArrayRow(std::vector<DataItem>& rows, const char* name, uint8_t elementType, uint32_t count) {
    rows.push_back(
        DataItem{CpText(name), dtArray, DataItemSub(static_cast<int>(elementType)), count, 0, 1, nullptr});
}

TOwnedDataClass::TOwnedDataClass(const char* name, std::vector<DataItem> rows, TVXDataClass::InitProc init)
    : rows_(std::move(rows)) {
    // Closes the table with a nameless row. It goes in before data() is taken, because a later
    // push_back could move the rows away from the class.
    rows_.push_back(DataItem{nullptr, 0, DataItemSub(), 0, 0, 0, nullptr});
    class_ = std::make_unique<TVXDataClass>(name, 0, rows_.data(), 0, init);
}
