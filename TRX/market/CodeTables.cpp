/*
 * Turns the text codes of table rows into 32-bit numbers and finds rows by them. The choice table
 * and both lookups convert through StrToCode, so a value picked in a choice leads back to its row.
 * Tables are searched from the front, and the first match wins.
 */
#include "CodeTables.h"

#include "VXBasic.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// The code text as a whole number; false for trailing characters or a value out of range.
bool ReadWholeNumber(const char* text, int32_t& value) {
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it. The INT32 limits matter where long has
    // 64 bits.
    errno = 0;
    const long n = std::strtol(text, &end, 10);
    if (end == text) return false;
    while (end && (*end == ' ' || *end == '\t'))
        ++end;
    if (errno != 0 || !end || *end || n < INT32_MIN || n > INT32_MAX) return false;
    value = static_cast<int32_t>(n);
    return true;
}

} // namespace

int32_t StrToCode(const char* text) {
    if (!text || !*text || std::strcmp(text, "NAN") == 0) return -1;
    int32_t value = 0;
    if (ReadWholeNumber(text, value)) return value;
    const size_t n = std::min<size_t>(std::strlen(text), 4);
    uint8_t bytes[4] = {0, 0, 0, 0};
    // "XY" fills bytes 2 and 3 and packs to 0x59580000.
    std::memcpy(bytes + (4 - n), text, n);
    const uint32_t packed =
        uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
    return static_cast<int32_t>(packed);
}

int32_t StrToCode(const TVXString& text) {
    return StrToCode(text.c_str());
}

SelItem* CodeTableToSelectionItems(const TCodeTable& table) {
    auto* items = new SelItem[table.size() + 1];
    size_t i = 0;
    for (const TCodeTableRow& row : table)
        items[i++] =
            SelItem{StrToCode(row.Code), row.Name.c_str() ? row.Name.c_str() : "", nullptr, SEL_NO_IMAGE};
    items[i] = SelItem{SEL_END, nullptr, nullptr, SEL_NO_IMAGE};
    return items;
}

TVXString GetCodeTableText(int32_t code, const TCodeTable& table) {
    // Empty and "NAN" codes convert to -1, so searching for -1 finds such a row if there is one.
    for (const TCodeTableRow& row : table)
        if (StrToCode(row.Code) == code) return row.Name;
    return TVXString();
}

int32_t GetCodeTableCode(int32_t key, const TCodeTable& table) {
    for (const TCodeTableRow& row : table)
        if (row.Key == key) return StrToCode(row.Code);
    return -1;
}
