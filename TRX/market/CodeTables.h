#pragma once
// Code tables: rows whose code is a text (a four-digit number, or up to four letters), with a name,
// further columns and an integer key. Choices offer them by the code the text packs into
// (StrToCode) and read the chosen row's name back.

#include "VXString.h"

#include <cstdint>
#include <vector>

struct SelItem;

struct TCodeTableRow {
    TVXString Code;
    TVXString Name;
    std::vector<TVXString> Columns;
    int32_t Key = 0;
};
using TCodeTable = std::vector<TCodeTableRow>;

// The 32-bit code of a code text: -1 for an empty text and for "NAN"; a whole number gives its
// value; any other text its first four bytes at most, right-aligned into four zero bytes and read
// little-endian ("XY" gives the bytes 00 00 58 59).
int32_t StrToCode(const TVXString& text);
int32_t StrToCode(const char* text);

// One choice row per table row in the table's order, valued by StrToCode of the code text and
// captioned with the row's name, then the end row. The captions point into the table, which must
// outlive the choice table; free it with delete[].
SelItem* CodeTableToSelectionItems(const TCodeTable& table);
// The name of the first row whose code text gives the code; empty when no row does.
TVXString GetCodeTableText(int32_t code, const TCodeTable& table);
// StrToCode of the code text of the first row with that key; -1 when no row has it.
int32_t GetCodeTableCode(int32_t key, const TCodeTable& table);
