#pragma once
// The code page of every stored text: conversions between cp1250 bytes and Unicode.
// The five codes cp1250 leaves unassigned (0x81, 0x83, 0x88, 0x90, 0x98) map to the C1 control
// characters of the same value, so that every byte string survives a round trip.

#include <cstdint>
#include <string>
#include <string_view>

// Unicode code point of a cp1250 byte.
char16_t Cp1250ToUnicode(unsigned char c);
// cp1250 byte of a code point, or -1 when cp1250 has no such character.
int UnicodeToCp1250(char32_t u);

std::string Cp1250ToUtf8(std::string_view cp1250);
// Characters that cp1250 lacks and malformed sequences become `fallback`.
std::string Utf8ToCp1250(std::string_view utf8, char fallback = '?');
