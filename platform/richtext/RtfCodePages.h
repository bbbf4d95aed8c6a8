#pragma once
// The single-byte code pages that RTF texts name through \ansicpg and \fcharset.

#include <cstdint>

constexpr int kSymbolCodePage = -2;

// The code page of an RTF character set; 0 when the charset names none (use \ansicpg).
int CodePageOfCharset(int charset);
bool IsKnownCodePage(int codePage);
// The character of a byte in a known code page; bytes that it leaves unassigned keep their value.
char16_t DecodeByte(int codePage, unsigned char b);
// What a byte of a symbol font shows as: the Unicode equivalent where one exists (the check boxes
// of reports), else the private-use character U+F000 + b.
char16_t SymbolToUnicode(unsigned char b);
