#include "RtfCodePages.h"

#include "Cp1250.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace {

struct Table {
    int codePage;
    const char* iconvName;
};

constexpr Table kTables[] = {
    {1250, nullptr}, {1251, "CP1251"}, {1252, "CP1252"}, {1253, "CP1253"}, {1254, "CP1254"}, {1257, "CP1257"},
};

using ByteTable = std::array<char16_t, 256>;

ByteTable MakeTable(const char* iconvName) {
    ByteTable t{};
    for (int b = 0; b < 256; ++b)
        t[b] = static_cast<char16_t>(b);
    iconv_t cd = iconv_open("UTF-16LE", iconvName);
    if (cd == reinterpret_cast<iconv_t>(-1)) return t;
    for (int b = 0x80; b < 256; ++b) {
        char in = static_cast<char>(b);
        unsigned char out[4] = {};
        char* inp = &in;
        char* outp = reinterpret_cast<char*>(out);
        size_t inLeft = 1, outLeft = sizeof out;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd, &inp, &inLeft, &outp, &outLeft) != static_cast<size_t>(-1) && outLeft == 2)
            t[b] = static_cast<char16_t>(out[0] | (out[1] << 8));
    }
    iconv_close(cd);
    return t;
}

const ByteTable& TableOf(int codePage) {
    static const std::array<ByteTable, std::size(kTables)> tables = [] {
        std::array<ByteTable, std::size(kTables)> all{};
        for (size_t i = 0; i < std::size(kTables); ++i) {
            if (kTables[i].iconvName) {
                all[i] = MakeTable(kTables[i].iconvName);
            } else {
                for (int b = 0; b < 256; ++b)
                    all[i][b] = Cp1250ToUnicode(static_cast<unsigned char>(b));
            }
        }
        return all;
    }();
    for (size_t i = 0; i < std::size(kTables); ++i)
        if (kTables[i].codePage == codePage) return tables[i];
    return tables[2];
}

} // namespace

int CodePageOfCharset(int charset) {
    switch (charset) {
    case 0:
        return 1252;
    case 2:
        return kSymbolCodePage;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 238:
        return 1250;
    default:
        return 0;
    }
}

bool IsKnownCodePage(int codePage) {
    for (const Table& t : kTables)
        if (t.codePage == codePage) return true;
    return false;
}

char16_t DecodeByte(int codePage, unsigned char b) {
    if (b < 0x80) return b;
    return TableOf(codePage)[b];
}

char16_t SymbolToUnicode(unsigned char b) {
    switch (b) {
    case 0xA8:
        return 0x2610; // ☐
    case 0xFC:
        return 0x2713; // ✓
    case 0xFD:
        return 0x2612; // ☒
    case 0xFE:
        return 0x2611; // ☑
    default:
        return static_cast<char16_t>(0xF000 + b);
    }
}
