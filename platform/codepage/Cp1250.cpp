/*
 * Converts text between cp1250 and UTF-8 by way of Unicode code points. One table covers the upper
 * 128 codes in both directions, indexed by byte one way and searched by value the other; ASCII
 * bypasses it. AppendUtf8 encodes the outgoing characters, while Utf8ToCp1250 decodes its input
 * itself.
 */
#include "Cp1250.h"

namespace {

const char16_t kHigh[128] = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021,
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

// The lead byte carries the length mark and the top bits, each following byte six more. U+0159
// gives C5 99: 0xC0 | 5, then 0x80 | 0x19.
void AppendUtf8(std::string& out, char32_t u) {
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (u >> 18));
        out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
}

} // namespace

char16_t Cp1250ToUnicode(unsigned char c) {
    return c < 0x80 ? char16_t(c) : kHigh[c - 0x80];
}

int UnicodeToCp1250(char32_t u) {
    if (u < 0x80) return int(u);
    for (int i = 0; i < 128; ++i)
        if (kHigh[i] == u) return 0x80 + i;
    return -1;
}

std::string Cp1250ToUtf8(std::string_view cp1250) {
    std::string out;
    // Only an estimate: byte 0x80 is U+20AC and takes three bytes, so the string may still grow.
    out.reserve(cp1250.size() * 2);
    for (unsigned char c : cp1250) AppendUtf8(out, Cp1250ToUnicode(c));
    return out;
}

std::string Utf8ToCp1250(std::string_view utf8, char fallback) {
    std::string out;
    out.reserve(utf8.size());
    size_t i = 0;
    const size_t n = utf8.size();
    while (i < n) {
        const unsigned char c = utf8[i];
        char32_t u = 0;
        size_t len = 0;
        // A stray continuation byte, or one from 0xF8 up, matches no branch; its length stays 0
        // and marks it as malformed.
        if (c < 0x80) { u = c; len = 1; }
        else if ((c & 0xE0) == 0xC0) { u = c & 0x1F; len = 2; }
        else if ((c & 0xF0) == 0xE0) { u = c & 0x0F; len = 3; }
        else if ((c & 0xF8) == 0xF0) { u = c & 0x07; len = 4; }
        // The end is checked before any following byte is read.
        bool ok = len > 0 && i + len <= n;
        for (size_t k = 1; ok && k < len; ++k) {
            const unsigned char cc = utf8[i + k];
            if ((cc & 0xC0) != 0x80) ok = false;
            else u = (u << 6) | (cc & 0x3F);
        }
        // Only one byte is skipped, so a valid character behind a broken lead is kept: C3 41 gives
        // the fallback and then "A".
        if (!ok) {
            out += fallback;
            ++i;
            continue;
        }
        const int b = UnicodeToCp1250(u);
        // A well-formed character without a cp1250 code becomes one fallback, however many bytes
        // it had.
        out += b < 0 ? fallback : static_cast<char>(b);
        i += len;
    }
    return out;
}
