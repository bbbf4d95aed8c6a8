#pragma once
// The bytes of the store files' numbers and short texts, for the tests that build files by hand.

#include <cstdint>
#include <string>

inline std::string U32(uint32_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i)
        s += static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

inline std::string U16(uint16_t v) {
    return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}

// One length byte, then the bytes.
inline std::string Short(const std::string& s) {
    return static_cast<char>(s.size()) + s;
}
