#include "CodeTables.h"

#include "VXBasic.h"

#include <cerrno>
#include <cstdlib>

namespace {

// The code text as a number; false for an empty text, trailing characters or a value out of range.
bool ReadCode(const TVXString& code, int32_t& value) {
    const char* text = code.c_str();
    if (!text || !*text) return false;
    char* end = nullptr;
    errno = 0;
    const long n = std::strtol(text, &end, 10);
    while (end && (*end == ' ' || *end == '\t'))
        ++end;
    if (errno != 0 || !end || *end || n < INT32_MIN || n > INT32_MAX) return false;
    value = static_cast<int32_t>(n);
    return true;
}

} // namespace

SelItem* CodeTableToSelectionItems(const TCodeTable& table) {
    auto* items = new SelItem[table.size() + 1];
    size_t i = 0;
    for (const TCodeTableRow& row : table) {
        int32_t code = 0;
        if (!ReadCode(row.Code, code)) code = 0;
        items[i++] = SelItem{code, row.Name.c_str() ? row.Name.c_str() : "", nullptr, SEL_NO_IMAGE};
    }
    items[i] = SelItem{SEL_END, nullptr, nullptr, SEL_NO_IMAGE};
    return items;
}

TVXString GetCodeTableText(int32_t code, const TCodeTable& table) {
    for (const TCodeTableRow& row : table) {
        int32_t value = 0;
        if (ReadCode(row.Code, value) && value == code) return row.Name;
    }
    return TVXString();
}
