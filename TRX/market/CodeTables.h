#pragma once
// Code tables: rows whose code is a text (a four-digit number, for instance), with a name and
// further columns. Choices offer them as numbers and read the chosen row's name back.

#include "VXString.h"

#include <cstdint>
#include <vector>

struct SelItem;

struct TCodeTableRow {
    TVXString Code;
    TVXString Name;
    std::vector<TVXString> Columns;
};
using TCodeTable = std::vector<TCodeTableRow>;

// One choice row per table row in the table's order, valued by the code text read as a number
// (0 for a code that is no number) and captioned with the row's name, then the end row. The
// captions point into the table, which must outlive the choice table; free it with delete[].
SelItem* CodeTableToSelectionItems(const TCodeTable& table);
// The name of the row whose code text reads as the code; empty when no row does.
TVXString GetCodeTableText(int32_t code, const TCodeTable& table);
