#pragma once
// The savings bank's fixed-tag text: one value a line, a 20-byte tag "<key+index>" padded with
// blanks, the value's cp1250 bytes and CR LF. A value that is not given leaves the line bare. Every
// writer appends at the stream's position; a failing write raises the stream's EVXException.

#include "VXString.h"

#include <cstdint>

class TStream;
class TWPRtfStorage;

void WriteSPZTag(TStream& stream, const char* key, int32_t index = 0);
void WriteSPZString(TStream& stream, const char* key, const TVXString& value, int32_t index = 0);
void WriteSPZText(TStream& stream, const char* key, const char* value, int32_t index = 0);
void WriteSPZBool(TStream& stream, const char* key, bool value, int32_t index = 0);
void WriteSPZByte(TStream& stream, const char* key, uint8_t value, int32_t index = 0);
void WriteSPZWord(TStream& stream, const char* key, uint16_t value, int32_t index = 0);
// Values from 2^31 on are written as their signed reading (the bank's reader expects that form).
void WriteSPZDword(TStream& stream, const char* key, uint32_t value, int32_t index = 0);
void WriteSPZInt8(TStream& stream, const char* key, int8_t value, int32_t index = 0);
void WriteSPZInt16(TStream& stream, const char* key, int16_t value, int32_t index = 0);
void WriteSPZInt32(TStream& stream, const char* key, int32_t value, int32_t index = 0);
// Fixed notation with the given decimals (0 to 18), rounded on 18 significant digits with halves
// away from zero; the user's decimal separator when there are decimals.
void WriteSPZDouble(TStream& stream, const char* key, double value, uint8_t decimals, int32_t index = 0);
// The first run of decimal digits; the whole text when it holds none.
void WriteSPZDigits(TStream& stream, const char* key, const TVXString& value, int32_t index = 0);
// The rich text's plain text, paragraphs run together, at most 1024 characters.
void WriteSPZRichText(TStream& stream, const char* key, const TWPRtfStorage* value, int32_t index = 0);

// The text of WriteSPZDouble's value.
TVXString SPZDoubleText(double value, uint8_t decimals);

// Letters of cp1250 to their base letter in upper case (the micro sign to U, the sharp s kept).
TVXString UpperAsciiText(const TVXString& text);
TVXString RemoveBlanks(const TVXString& text);
TVXString RemoveSlashes(const TVXString& text);
