/*
 * Compares cp1250 texts in Czech order and changes the case of single bytes, both through constant
 * tables. Collate serves both compare functions: it walks the two texts by rank, and if the ranks
 * agree, the prefix flag selects how the tie is settled. The upper-case table is used for the last
 * tie-break as well as by Cp1250Upper.
 */
#include "Cp1250Order.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

// Case tables. The codes 0x80, 0x81, 0x83, 0x88, 0x90 and 0x98 map to themselves, so that case
// changes never put a NUL into a text.
struct CaseTables {
    unsigned char upper[256];
    unsigned char lower[256];
    constexpr CaseTables() : upper(), lower() {
        // Every byte starts as its own counterpart, so whatever the steps below leave out is
        // unchanged by either conversion.
        for (int i = 0; i < 256; ++i)
            upper[i] = lower[i] = static_cast<unsigned char>(i);
        const unsigned char pairs[][2] = {
            {0x9A, 0x8A}, {0x9C, 0x8C}, {0x9D, 0x8D}, {0x9E, 0x8E}, {0x9F, 0x8F}, // š ś ť ž ź
            {0xB3, 0xA3}, {0xB9, 0xA5}, {0xBA, 0xAA}, {0xBE, 0xBC}, {0xBF, 0xAF}, // ł ą ş ľ ż
        };
        for (int c = 'a'; c <= 'z'; ++c) {
            upper[c] = static_cast<unsigned char>(c - 32);
            lower[c - 32] = static_cast<unsigned char>(c);
        }
        for (const auto& p : pairs) {
            upper[p[0]] = p[1];
            lower[p[1]] = p[0];
        }
        for (int c = 0xE0; c <= 0xFE; ++c) {
            // 0xF7 is the division sign and would otherwise be paired with 0xD7, the
            // multiplication sign. The loop stops before 0xFF, a lone accent, so that 0xDF, the
            // letter ß, is not taken for its upper case.
            if (c == 0xF7) continue;
            upper[c] = static_cast<unsigned char>(c - 0x20);
            lower[c - 0x20] = static_cast<unsigned char>(c);
        }
    }
};
constexpr CaseTables kCase;

// Collation ranks; 255 for every character without a place of its own. "ch" (rank 10) is found
// by the comparison itself.
// clang-format off
constexpr unsigned char kRank[256] = {
    255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
    255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
      0, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,  42,  43, 255,
     32,  33,  34,  35,  36,  37,  38,  39,  40,  41, 255, 255, 255, 255, 255, 255,
    255,   1,   2,   3,   5,   6,   7,   8,   9,  11,  12,  13,  14,  15,  16,  17,
     18,  19,  20,  22,  24,  25,  26,  27,  28,  29,  30, 255, 255, 255, 255, 255,
    255,   1,   2,   3,   5,   6,   7,   8,   9,  11,  12,  13,  14,  15,  16,  17,
     18,  19,  20,  22,  24,  25,  26,  27,  28,  29,  30, 255, 255, 255, 255, 255,
    255, 255, 255, 255, 255, 255, 255, 255, 255, 255,  23, 255, 255,  24,  31, 255,
    255, 255, 255, 255, 255, 255, 255, 255, 255, 255,  23, 255, 255,  24,  31, 255,
    255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
    255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
    255,   1, 255, 255,   1,  14, 255, 255,   4,   6, 255,   6,   6,  11, 255,   5,
    255, 255,  16,  17, 255, 255,  17, 255,  21,  25,  25, 255,  25,  29, 255, 255,
    255,   1, 255, 255,   1,  14, 255, 255,   4,   6, 255,   6,   6,  11, 255,   5,
    255, 255,  16,  17, 255, 255,  17, 255,  21,  25,  25, 255,  25,  29, 255, 255,
};
// clang-format on

bool IsChPair(const unsigned char* s, size_t i) {
    // At the last character the second test reads the terminating NUL, so no length check is
    // needed.
    return (s[i] == 'c' || s[i] == 'C') && (s[i + 1] == 'h' || s[i + 1] == 'H');
}

int Collate(const char* a8, const char* b8, bool prefix) {
    const auto* a = reinterpret_cast<const unsigned char*>(a8);
    const auto* b = reinterpret_cast<const unsigned char*>(b8);
    const size_t la = std::strlen(a8), lb = std::strlen(b8);
    const size_t n = std::min(la, lb);
    for (size_t i = 0; i < n; ++i) {
        const bool pairA = IsChPair(a, i), pairB = IsChPair(b, i);
        // Equal bytes settle nothing unless a "ch" begins here: "ch" and "cd" share their first
        // byte but rank 10 and 3.
        if (a[i] == b[i] && !pairA && !pairB) continue;
        const int ra = pairA ? 10 : kRank[a[i]];
        const int rb = pairB ? 10 : kRank[b[i]];
        // No table entry is 10, so the ranks can be equal here only if both texts have "ch". One
        // extra step then passes its second letter in both; in the other cases the walk returns
        // below.
        if (pairB) ++i;
        if (ra > rb) return 1;
        if (ra < rb) return -1;
    }
    // Accents do not count for a prefix, as the byte comparison below is not reached: "a" matches
    // "á".
    if (prefix) return la > lb ? 1 : 0;
    if (la != lb) return la < lb ? -1 : 1;
    // Separates texts of equal rank and length. "rada" comes before "ráda" because 0x41 is less
    // than 0xC1, while "Rada" and "rada" give 0. It also tells apart characters that share rank
    // 255.
    for (size_t i = 0; i < la; ++i) {
        const unsigned char ua = kCase.upper[a[i]], ub = kCase.upper[b[i]];
        if (ua != ub) return ua < ub ? -1 : 1;
    }
    return 0;
}

} // namespace

int Cp1250Compare(const char* a, const char* b) {
    return Collate(a, b, false);
}

int Cp1250ComparePrefix(const char* search, const char* text) {
    return Collate(search, text, true);
}

unsigned char Cp1250Upper(unsigned char c) {
    return kCase.upper[c];
}

unsigned char Cp1250Lower(unsigned char c) {
    return kCase.lower[c];
}
