#pragma once
// How a data item's value becomes report text: the number texts by type and format letters, the
// report's number symbols, and the numbers that suffix words, check boxes and conditions read.
// No editor is involved, so all of it runs without a rich-text control.

#include "VXString.h"

#include <cstdint>

// The report's number symbols (cp1250 characters); a NUL group separator means no grouping.
struct TNumberSymbols {
    char Multiply = 'x';
    char Divide = '\xF7'; // ÷
    char Decimal = ',';
    char Group = ' ';
    TVXString WholeSuffix; // after whole amounts, for example ",-"
};

// The first "." or "," becomes the decimal separator; group separators go between the thousands
// of the digits before it (never in front of the first character or after a non-digit).
void NormalizeNumber(TVXString& text, bool noGrouping, const TNumberSymbols& symbols);
// "*" and "/" become the multiplication and division symbols, "." and "," the decimal separator.
void NormalizeExpression(TVXString& text, const TNumberSymbols& symbols);

// The text of a field's value at address value of item type type, with the format word format and
// the digit count digits (used with the digit letter). False when the value gives no text: not
// given, zero with z, a type without a text form, and rich values and files (inserted otherwise).
bool FormatFieldValue(const void* value, uint8_t type, uint32_t format, int digits,
                      const TNumberSymbols& symbols, TVXString& out);

// The number that chooses a suffix word; wide is set when a real number is too large for it.
uint64_t SuffixNumber(const void* value, uint8_t type, bool& wide);
// Index of the suffix word: 0 one, 1 few, 2 many (2 only when many was written).
int SuffixWordIndex(uint64_t n, bool wide, bool manyWritten);
// The value a check box reads (Bool, Byte, Word, Dword; anything else 0).
uint32_t CheckValue(const void* value, uint8_t type);
// Whether the box is ticked. variant: 1 simple, 2 equal to n, 3 bit n set, 4 bit n clear; bits
// from 32 on count as clear.
bool CheckTicked(uint32_t v, uint32_t variant, int32_t n);
// The truth of if(name) for the value found (null: nothing answered).
bool IfTruth(const void* value, uint8_t type);
