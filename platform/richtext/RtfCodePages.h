#pragma once
// The code pages that RTF texts name through \ansicpg, \mac, \pc, \pca and \fcharset: the Windows,
// DOS and Mac code pages that Qt's converters know, single-byte and double-byte.

#include <cstdint>

class QString;

constexpr int kSymbolCodePage = -2;

// The code page of an RTF character set; 0 when the charset names none (use \ansicpg).
int CodePageOfCharset(int charset);
bool IsKnownCodePage(int codePage);
// True when the byte starts a two-byte character of the code page.
bool IsLeadByte(int codePage, unsigned char b);
// The character of a byte in a known code page; bytes that it leaves unassigned keep their value.
char16_t DecodeByte(int codePage, unsigned char b);
// The characters of all 256 bytes as DecodeByte gives them, for a code page without two-byte
// characters; null for one with them.
const char16_t* ByteTableOf(int codePage);
// The character of a two-byte sequence, U+FFFD when the code page has none.
char32_t DecodePair(int codePage, unsigned char lead, unsigned char trail);

// The symbol fonts whose characters have Unicode equivalents.
enum class TSymbolFont { Symbol, Wingdings, Other };
TSymbolFont SymbolFontOf(const QString& family);
// What a byte of a symbol font shows as: its Unicode equivalent where one exists (bullets, arrows,
// Greek letters, the check boxes of reports), else the private-use character U+F000 + b.
char16_t SymbolToUnicode(unsigned char b, TSymbolFont font = TSymbolFont::Wingdings);
