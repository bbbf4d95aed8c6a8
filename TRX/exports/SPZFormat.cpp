/*
 * Turns values into lines of the fixed-tag text. The typed writers first make the value's text,
 * empty when a number equals its type's not-given marker, and hand it to Line, which sends tag,
 * value and CR LF to the stream through Put. Doubles take a longer way: SPZDoubleText rounds their
 * decimal digits as text with FixedDigits. Nothing is kept between calls, so the lines stand in
 * the order of the calls. The functions at the end only prepare texts for callers and write
 * nothing.
 */
#include "SPZFormat.h"

#include "VXBasic.h"
#include "VXStream.h"
#include "VXXSDExporter.h"

#include <QLocale>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The name between the angle brackets takes 18 bytes; with the brackets that makes the 20-byte
// tag.
constexpr size_t kTagKey = 18;
constexpr int kSignificant = 18;
constexpr size_t kRichTextLimit = 1021;

void Put(TStream& stream, const char* bytes, size_t count) {
    if (count) stream.WriteBuffer(bytes, static_cast<int64_t>(count));
}

// An empty value still gets its tag and line end, so a value that is not given never removes a
// line.
void Line(TStream& stream, const char* key, int32_t index, const char* value, size_t count) {
    WriteSPZTag(stream, key, index);
    Put(stream, value, count);
    Put(stream, "\r\n", 2);
}

void Line(TStream& stream, const char* key, int32_t index, const std::string& value) {
    Line(stream, key, index, value.data(), value.size());
}

std::string Decimal(int64_t v) {
    return std::to_string(v);
}

// The digits of value rounded to `decimals` places, halves away from zero, from its 18 significant
// digits; the sign apart.
std::string FixedDigits(double value, int decimals, bool& negative) {
    negative = std::signbit(value) && value != 0.0;
    char buffer[64];
    // Precision 17 gives one digit before the point and 17 after it, 18 in all.
    std::snprintf(buffer, sizeof buffer, "%.*e", kSignificant - 1, std::fabs(value));
    // d.ddddde±x: the mantissa's digits and the power of ten of the first one.
    std::string digits;
    const char* p = buffer;
    // Only digits are picked up, so it does not matter which decimal point the C locale prints.
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') digits += *p;
    const int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
    // Places kept: the digits before the point and the decimals.
    const int kept = exponent + 1 + decimals;
    std::string out;
    // With kept at 0 the rounding falls just before the first digit: 0.5 with no decimals has
    // exponent -1, kept 0 and first digit 5, which gives "1". With kept below 0 the value is under
    // a tenth of the last place and stays 0.
    if (kept <= 0) {
        out = "0";
        if (kept == 0 && !digits.empty() && digits[0] >= '5') out = "1";
    } else {
        out = digits.substr(0, std::min<size_t>(static_cast<size_t>(kept), digits.size()));
        while (out.size() < static_cast<size_t>(kept))
            out += '0';
        // Rounds up by carrying through the text. 999.5 with no decimals keeps "999", sees the 5,
        // turns all three nines to zeros and puts a 1 in front: "1000". When 18 digits do not fill
        // the places kept, zeros were appended above and nothing is rounded.
        if (static_cast<size_t>(kept) < digits.size() && digits[static_cast<size_t>(kept)] >= '5') {
            int i = static_cast<int>(out.size()) - 1;
            for (; i >= 0 && out[static_cast<size_t>(i)] == '9'; --i)
                out[static_cast<size_t>(i)] = '0';
            if (i >= 0)
                ++out[static_cast<size_t>(i)];
            else
                out.insert(out.begin(), '1');
        }
    }
    // At least one digit before the point.
    while (out.size() < static_cast<size_t>(decimals) + 1)
        out.insert(out.begin(), '0');
    return out;
}

std::string DecimalSeparator() {
    return QLocale().decimalPoint().toStdString();
}

} // namespace

// An index of 0 or less adds no number to the key. The cut to 18 bytes takes the end of the name,
// where the index stands, so key and index together must fit in 18.
void WriteSPZTag(TStream& stream, const char* key, int32_t index) {
    std::string name = key ? key : "";
    if (index > 0) name += Decimal(index);
    if (name.size() > kTagKey) name.resize(kTagKey);
    name.resize(kTagKey, ' ');
    const std::string tag = "<" + name + ">";
    Put(stream, tag.data(), tag.size());
}

void WriteSPZString(TStream& stream, const char* key, const TVXString& value, int32_t index) {
    Line(stream, key, index, value.c_str(), value.Length());
}

void WriteSPZText(TStream& stream, const char* key, const char* value, int32_t index) {
    Line(stream, key, index, value ? value : "", value ? std::strlen(value) : 0);
}

void WriteSPZBool(TStream& stream, const char* key, bool value, int32_t index) {
    Line(stream, key, index, value ? "True" : "False");
}

void WriteSPZByte(TStream& stream, const char* key, uint8_t value, int32_t index) {
    Line(stream, key, index, value == NaN_Byte ? std::string() : Decimal(value));
}

void WriteSPZWord(TStream& stream, const char* key, uint16_t value, int32_t index) {
    Line(stream, key, index, value == NaN_Word ? std::string() : Decimal(value));
}

void WriteSPZDword(TStream& stream, const char* key, uint32_t value, int32_t index) {
    Line(stream, key, index, value == NaN_Dword ? std::string() : Decimal(static_cast<int32_t>(value)));
}

void WriteSPZInt8(TStream& stream, const char* key, int8_t value, int32_t index) {
    Line(stream, key, index, value == NaN_Int8 ? std::string() : Decimal(value));
}

void WriteSPZInt16(TStream& stream, const char* key, int16_t value, int32_t index) {
    Line(stream, key, index, value == NaN_Int16 ? std::string() : Decimal(value));
}

void WriteSPZInt32(TStream& stream, const char* key, int32_t value, int32_t index) {
    Line(stream, key, index, value == NaN_Int32 ? std::string() : Decimal(value));
}

TVXString SPZDoubleText(double value, uint8_t decimals) {
    if (std::isnan(value)) return TVXString();
    const int d = std::min<int>(decimals, 18);
    // From 1e18 on the 18 digits no longer reach the decimal point, so fixed notation would have
    // to invent digits.
    if (std::isinf(value) || std::fabs(value) >= 1e18) {
        // More than 18 digits before the point: scientific notation.
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.*E", kSignificant - 1, value);
        std::string s = buffer;
        if (d > 0)
            if (const size_t dot = s.find('.'); dot != std::string::npos)
                s.replace(dot, 1, DecimalSeparator());
        return TVXString(s);
    }
    bool negative = false;
    const std::string digits = FixedDigits(value, d, negative);
    // FixedDigits returns at least d + 1 digits, so the part before the separator is never empty:
    // 0.05 with two decimals comes back as "005" and is split into "0" and "05".
    std::string s = digits.substr(0, digits.size() - static_cast<size_t>(d));
    if (d > 0) s += DecimalSeparator() + digits.substr(digits.size() - static_cast<size_t>(d));
    // A value that rounds to zero loses its minus sign: -0.004 with two decimals has the digits
    // "000".
    if (negative && digits.find_first_not_of('0') != std::string::npos) s.insert(s.begin(), '-');
    return TVXString(s);
}

void WriteSPZDouble(TStream& stream, const char* key, double value, uint8_t decimals, int32_t index) {
    WriteSPZString(stream, key, SPZDoubleText(value, decimals), index);
}

// Takes the first number inside a text: "12a34" gives "12". Later runs of digits are ignored.
void WriteSPZDigits(TStream& stream, const char* key, const TVXString& value, int32_t index) {
    const std::string text(value.c_str(), value.Length());
    const size_t start = text.find_first_of("0123456789");
    if (start == std::string::npos) {
        Line(stream, key, index, text);
        return;
    }
    const size_t end = text.find_first_not_of("0123456789", start);
    Line(stream, key, index, text.substr(start, end == std::string::npos ? std::string::npos : end - start));
}

void WriteSPZRichText(TStream& stream, const char* key, const TWPRtfStorage* value, int32_t index) {
    std::string text;
    // Without a storage, or before SetXSDRichPlainText has supplied a converter, the line is
    // written bare.
    if (value)
        if (TXSDRichPlainText convert = XSDRichPlainText()) {
            const TVXString plain = convert(*value);
            text.assign(plain.c_str(), plain.Length());
        }
    // The value has to stay on its one line, so each CR LF pair is removed with nothing put in its
    // place.
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at))
        text.erase(at, 2);
    // 1021 bytes and the three dots fill the limit of 1024, so a text of 1022 bytes is already
    // shortened.
    if (text.size() > kRichTextLimit) text = text.substr(0, kRichTextLimit) + "...";
    Line(stream, key, index, text);
}

TVXString UpperAsciiText(const TVXString& text) {
    // Base letters of the cp1250 bytes from 0x80 on; 0 keeps the byte.
    static const char kHigh[128] = {
        0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   'S', 0,   'S', 'T', 'Z', 'Z', // 0x80
        0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   'S', 0,   'S', 'T', 'Z', 'Z', // 0x90
        0,   0,   0,   'L', 0,   'A', 0,   0,   0,   0,   'S', 0,   0,   0,   0,   'Z', // 0xA0
        0,   0,   0,   'L', 0,   'U', 0,   0,   0,   'A', 'S', 0,   'L', 0,   'L', 'Z', // 0xB0
        'R', 'A', 'A', 'A', 'A', 'L', 'C', 'C', 'C', 'E', 'E', 'E', 'E', 'I', 'I', 'D', // 0xC0
        'D', 'N', 'N', 'O', 'O', 'O', 'O', 0,   'R', 'U', 'U', 'U', 'U', 'Y', 'T', 0,   // 0xD0
        'R', 'A', 'A', 'A', 'A', 'L', 'C', 'C', 'C', 'E', 'E', 'E', 'E', 'I', 'I', 'D', // 0xE0
        'D', 'N', 'N', 'O', 'O', 'O', 'O', 0,   'R', 'U', 'U', 'U', 'U', 'Y', 'T', 0,   // 0xF0
    };
    std::string out(text.c_str(), text.Length());
    for (char& c : out) {
        // The byte must be unsigned before it is compared and used as an index; a signed char from
        // 0x80 on would be negative. One byte replaces one byte, so the length stays the same.
        const auto b = static_cast<unsigned char>(c);
        if (b >= 'a' && b <= 'z')
            c = static_cast<char>(b - 'a' + 'A');
        else if (b >= 0x80 && kHigh[b - 0x80])
            c = kHigh[b - 0x80];
    }
    return TVXString(out);
}

namespace {

TVXString Without(const TVXString& text, const char* drop) {
    std::string out;
    // strchr also finds the terminating NUL of drop, so a NUL byte within the text is dropped too.
    for (uint32_t i = 0; i < text.Length(); ++i)
        if (!std::strchr(drop, text[i])) out += text[i];
    return TVXString(out);
}

} // namespace

TVXString RemoveBlanks(const TVXString& text) {
    return Without(text, " ");
}

TVXString RemoveSlashes(const TVXString& text) {
    return Without(text, "/\\");
}
