/*
 * Turns the bytes of RTF text into Unicode, either by code page or as characters of a symbol font.
 * A charset number is first mapped to a code page. IsLeadByte then tells the caller whether the
 * byte stands alone, for DecodeByte, or must wait for a second one, for DecodePair. Single bytes
 * are looked up in 256-entry tables that live until the program ends, so pointers to them may be
 * kept. Tables and pair decoders are shared between threads under locks. Symbol fonts bypass the
 * code pages and use two fixed tables of their own.
 */
#include "RtfCodePages.h"

#include "Cp1250.h"

#include <QString>
#include <QStringDecoder>

#include <array>
#include <map>
#include <mutex>

namespace {

// One row of the code page list: the number that RTF gives and how its bytes are converted.
// Several numbers may share a converter, as 932 and 10001 do.
struct CodePage {
    int number;
    const char* name; // Qt's converter; null: our own cp1250 table
    // Must agree with the cases in IsLeadByte. A page flagged here but absent there would be read
    // byte by byte; one present there but not flagged here would get U+FFFD for each pair.
    bool doubleByte;
};

// Mac code pages that Qt has no converter for are read as the Windows page of the same script.
constexpr CodePage kCodePages[] = {
    {437, "IBM437", false},           {737, "IBM737", false},
    {775, "IBM775", false},           {850, "IBM850", false},
    {852, "IBM852", false},           {855, "IBM855", false},
    {857, "IBM857", false},           {860, "IBM860", false},
    {861, "IBM861", false},           {862, "IBM862", false},
    {863, "IBM863", false},           {864, "IBM864", false},
    {865, "IBM865", false},           {866, "IBM866", false},
    {869, "IBM869", false},           {874, "windows-874", false},
    {932, "Shift_JIS", true},         {936, "GBK", true},
    {949, "windows-949", true},       {950, "Big5", true},
    {1250, nullptr, false},           {1251, "windows-1251", false},
    {1252, "windows-1252", false},    {1253, "windows-1253", false},
    {1254, "windows-1254", false},    {1255, "windows-1255", false},
    {1256, "windows-1256", false},    {1257, "windows-1257", false},
    {1258, "windows-1258", false},    {10000, "macintosh", false},
    {10001, "Shift_JIS", true},       {10002, "Big5", true},
    {10003, "EUC-KR", true},          {10004, "windows-1256", false},
    {10005, "windows-1255", false},   {10006, "x-mac-greek", false},
    {10007, "x-mac-cyrillic", false}, {10008, "GB2312", true},
    {10021, "windows-874", false},    {10029, "x-mac-centraleurroman", false},
    {10081, "x-mac-turkish", false},
};

// A linear search is enough, since callers keep the result of their last lookup or table. The
// symbol code page, -2, is not in the list, so it is not found here and callers test for it
// separately.
const CodePage* Find(int number) {
    for (const CodePage& cp : kCodePages)
        if (cp.number == number) return &cp;
    return nullptr;
}

using ByteTable = std::array<char16_t, 256>;

// Builds the table in two passes: first a value for every byte, then the converter's answers over
// the upper half. A byte that the converter cannot decode alone, such as the first of a pair, thus
// keeps its own number.
ByteTable MakeTable(const CodePage& cp) {
    ByteTable t{};
    for (int b = 0; b < 256; ++b)
        t[b] = cp.name ? static_cast<char16_t>(b) : Cp1250ToUnicode(static_cast<unsigned char>(b));
    // Our own table has already filled all 256 entries, and there is no converter name to open.
    if (!cp.name) return t;
    // Stateless, so that an incomplete or invalid byte leaves nothing behind to alter the next
    // one.
    QStringDecoder decoder(cp.name, QStringConverter::Flag::Stateless);
    // Without a converter the page still works: each byte reads as the character of the same
    // number.
    if (!decoder.isValid()) return t;
    // Bytes below 0x80 stay ASCII whatever the converter says, which matches the shortcut in
    // DecodeByte.
    for (int b = 0x80; b < 256; ++b) {
        const char in = static_cast<char>(b);
        const QString out = decoder.decode(QByteArrayView(&in, 1));
        // Only a single UTF-16 unit fits an entry. In windows-1252, byte 0x80 becomes U+20AC.
        if (out.size() == 1 && out[0] != QChar::ReplacementCharacter) t[b] = out[0].unicode();
    }
    return t;
}

// Each table is made when a text first needs it: making all of them opens a converter for every
// code page, which would cost each reading process more than a short document's whole text.
const ByteTable& TableOf(int codePage) {
    static std::mutex lock;
    static std::map<int, ByteTable> tables;
    const CodePage* cp = Find(codePage);
    // An unknown page is read as 1252, which is in the list, so cp is not null from here on. The
    // map is keyed by cp->number, so all unknown pages share that one table.
    if (!cp) cp = Find(1252);
    // Held while a table is made as well, so two threads cannot build or insert the same one at
    // once.
    const std::lock_guard<std::mutex> hold(lock);
    auto it = tables.find(cp->number);
    if (it == tables.end()) it = tables.emplace(cp->number, MakeTable(*cp)).first;
    // The reference outlives the lock: entries of a std::map do not move when others are added,
    // and nothing erases them. DecodeByte and ByteTableOf rely on this.
    return it->second;
}

// Symbol font bytes 0x20 to 0xFF; 0: no equivalent.
// clang-format off
constexpr char16_t kSymbol[224] = {
    0x0020, 0x0021, 0x2200, 0x0023, 0x2203, 0x0025, 0x0026, 0x220B, 0x0028, 0x0029, 0x2217, 0x002B, 0x002C,
    0x2212, 0x002E, 0x002F, 0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039,
    0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F, 0x2245, 0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6,
    0x0393, 0x0397, 0x0399, 0x03D1, 0x039A, 0x039B, 0x039C, 0x039D, 0x039F, 0x03A0, 0x0398, 0x03A1, 0x03A3,
    0x03A4, 0x03A5, 0x03C2, 0x03A9, 0x039E, 0x03A8, 0x0396, 0x005B, 0x2234, 0x005D, 0x22A5, 0x005F, 0x203E,
    0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3, 0x03B7, 0x03B9, 0x03D5, 0x03BA, 0x03BB, 0x03BC,
    0x03BD, 0x03BF, 0x03C0, 0x03B8, 0x03C1, 0x03C3, 0x03C4, 0x03C5, 0x03D6, 0x03C9, 0x03BE, 0x03C8, 0x03B6,
    0x007B, 0x007C, 0x007D, 0x223C, 0,
    // 0x80 to 0x9F: unused
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 0xA0
    0x20AC, 0x03D2, 0x2032, 0x2264, 0x2044, 0x221E, 0x0192, 0x2663, 0x2666, 0x2665, 0x2660, 0x2194, 0x2190,
    0x2191, 0x2192, 0x2193, 0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D, 0x2202, 0x2022, 0x00F7, 0x2260,
    0x2261, 0x2248, 0x2026, 0x23D0, 0x23AF, 0x21B5,
    // 0xC0
    0x2135, 0x2111, 0x211C, 0x2118, 0x2297, 0x2295, 0x2205, 0x2229, 0x222A, 0x2283, 0x2287, 0x2284, 0x2282,
    0x2286, 0x2208, 0x2209, 0x2220, 0x2207, 0x00AE, 0x00A9, 0x2122, 0x220F, 0x221A, 0x22C5, 0x00AC, 0x2227,
    0x2228, 0x21D4, 0x21D0, 0x21D1, 0x21D2, 0x21D3,
    // 0xE0
    0x25CA, 0x2329, 0x00AE, 0x00A9, 0x2122, 0x2211, 0x239B, 0x239C, 0x239D, 0x23A1, 0x23A2, 0x23A3, 0x23A7,
    0x23A8, 0x23A9, 0x23AA, 0, 0x232A, 0x222B, 0x2320, 0x23AE, 0x2321, 0x239E, 0x239F, 0x23A0, 0x23A4,
    0x23A5, 0x23A6, 0x23AB, 0x23AC, 0x23AD, 0,
};
// clang-format on

// The Wingdings characters that have Unicode equivalents in the Basic Multilingual Plane; the
// check boxes keep the forms that reports have always shown.
constexpr std::pair<unsigned char, char16_t> kWingdings[] = {
    {0x20, 0x0020}, {0x22, 0x2702}, {0x23, 0x2701}, {0x28, 0x260E}, {0x29, 0x2706}, {0x2A, 0x2709},
    {0x36, 0x231B}, {0x37, 0x2328}, {0x3E, 0x2707}, {0x3F, 0x270D}, {0x41, 0x270C}, {0x45, 0x261C},
    {0x46, 0x261E}, {0x47, 0x261D}, {0x48, 0x261F}, {0x4A, 0x263A}, {0x4C, 0x2639}, {0x4E, 0x2620},
    {0x4F, 0x2690}, {0x51, 0x2708}, {0x52, 0x263C}, {0x54, 0x2744}, {0x56, 0x271E}, {0x58, 0x2720},
    {0x59, 0x2721}, {0x5A, 0x262A}, {0x5B, 0x262F}, {0x5C, 0x0950}, {0x5D, 0x2638}, {0x5E, 0x2648},
    {0x5F, 0x2649}, {0x60, 0x264A}, {0x61, 0x264B}, {0x62, 0x264C}, {0x63, 0x264D}, {0x64, 0x264E},
    {0x65, 0x264F}, {0x66, 0x2650}, {0x67, 0x2651}, {0x68, 0x2652}, {0x69, 0x2653}, {0x6C, 0x25CF},
    {0x6E, 0x25A0}, {0x6F, 0x25A1}, {0x71, 0x2751}, {0x72, 0x2752}, {0x73, 0x2B27}, {0x74, 0x29EB},
    {0x75, 0x25C6}, {0x76, 0x2756}, {0x77, 0x2B25}, {0x78, 0x2327}, {0x79, 0x2353}, {0x7A, 0x2318},
    {0x7B, 0x2740}, {0x7C, 0x273F}, {0x7D, 0x275D}, {0x7E, 0x275E}, {0x80, 0x24EA}, {0x81, 0x2460},
    {0x82, 0x2461}, {0x83, 0x2462}, {0x84, 0x2463}, {0x85, 0x2464}, {0x86, 0x2465}, {0x87, 0x2466},
    {0x88, 0x2467}, {0x89, 0x2468}, {0x8A, 0x2469}, {0x8B, 0x24FF}, {0x8C, 0x2776}, {0x8D, 0x2777},
    {0x8E, 0x2778}, {0x8F, 0x2779}, {0x90, 0x277A}, {0x91, 0x277B}, {0x92, 0x277C}, {0x93, 0x277D},
    {0x94, 0x277E}, {0x95, 0x277F}, {0x9E, 0x00B7}, {0x9F, 0x2022}, {0xA1, 0x25CB}, {0xA2, 0x2B55},
    {0xA4, 0x25C9}, {0xA5, 0x25CE}, {0xA7, 0x25AA}, {0xA8, 0x2610}, {0xAA, 0x2726}, {0xAB, 0x2605},
    {0xAC, 0x2736}, {0xAD, 0x2734}, {0xAE, 0x2739}, {0xAF, 0x2735}, {0xB1, 0x2316}, {0xB2, 0x27E1},
    {0xB3, 0x2311}, {0xB5, 0x272A}, {0xB6, 0x2730}, {0xD5, 0x232B}, {0xD6, 0x2326}, {0xD8, 0x27A2},
    {0xE8, 0x2794}, {0xEF, 0x21E6}, {0xF0, 0x21E8}, {0xF1, 0x21E7}, {0xF2, 0x21E9}, {0xF3, 0x2B04},
    {0xF4, 0x21F3}, {0xF5, 0x2B00}, {0xF6, 0x2B01}, {0xF7, 0x2B03}, {0xF8, 0x2B02}, {0xF9, 0x25AD},
    {0xFA, 0x25AB}, {0xFB, 0x2717}, {0xFC, 0x2713}, {0xFD, 0x2612}, {0xFE, 0x2611},
};

} // namespace

int CodePageOfCharset(int charset) {
    static const std::pair<int, int> kCharsets[] = {
        {0, 1252},   {2, kSymbolCodePage}, {77, 10000}, {78, 10001}, {79, 10003}, {80, 10008},
        {81, 10002}, {83, 10005},          {84, 10004}, {85, 10006}, {86, 10081}, {87, 10021},
        {88, 10029}, {89, 10007},          {128, 932},  {129, 949},  {134, 936},  {136, 950},
        {161, 1253}, {162, 1254},          {163, 1258}, {177, 1255}, {178, 1256}, {186, 1257},
        {204, 1251}, {222, 874},           {238, 1250}, {254, 437},  {255, 850},
    };
    for (const auto& [set, page] : kCharsets)
        if (set == charset) return page;
    // Zero is no known code page either, so a caller that checks with IsKnownCodePage falls back
    // to the document's own page.
    return 0;
}

bool IsKnownCodePage(int codePage) {
    return Find(codePage) != nullptr;
}

bool IsLeadByte(int codePage, unsigned char b) {
    switch (codePage) {
    case 932:
    case 10001:
        // The gap from 0xA0 to 0xDF matters: Shift_JIS has one-byte katakana there. Byte 0xB1 is a
        // whole character here but starts a pair in page 936.
        return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    case 936:
    case 949:
    case 950:
        return b >= 0x81 && b <= 0xFE;
    case 10002:
    case 10003:
    case 10008:
        // A narrower range than for the Windows pages: 0x85 starts a pair in 950 but not in 10002,
        // though both use the Big5 converter.
        return b >= 0xA1 && b <= 0xFE;
    default:
        return false;
    }
}

char16_t DecodeByte(int codePage, unsigned char b) {
    if (b < 0x80) return b;
    // Text keeps its code page for long: the table last used is kept at hand.
    thread_local int lastPage = 0;
    // One per thread, so the usual case takes no lock. The null test below covers the first call,
    // when lastPage holds no real page yet.
    thread_local const ByteTable* last = nullptr;
    if (!last || lastPage != codePage) {
        last = &TableOf(codePage);
        lastPage = codePage;
    }
    return (*last)[b];
}

const char16_t* ByteTableOf(int codePage) {
    // One lead byte is enough to refuse the page, because a plain lookup by byte would split its
    // pairs.
    for (int b = 0x80; b < 256; ++b)
        if (IsLeadByte(codePage, static_cast<unsigned char>(b))) return nullptr;
    return TableOf(codePage).data();
}

// Decodes both bytes in one call. In page 932, 0x82 followed by 0xA0 gives U+3042.
char32_t DecodePair(int codePage, unsigned char lead, unsigned char trail) {
    const CodePage* cp = Find(codePage);
    if (!cp || !cp->doubleByte) return 0xFFFD;
    // One stateless decoder per code page, each pair decoded on its own. Shared under a lock rather
    // than kept per thread: double-byte text is rare.
    static std::mutex lock;
    static std::map<int, QStringDecoder> decoders;
    // Covers the decoding too, since a decoder is an object that decode() may change.
    const std::lock_guard<std::mutex> hold(lock);
    auto it = decoders.find(codePage);
    if (it == decoders.end())
        it = decoders.emplace(codePage, QStringDecoder(cp->name, QStringConverter::Flag::Stateless)).first;
    if (!it->second.isValid()) return 0xFFFD;
    const char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
    const QString out = it->second.decode(QByteArrayView(in, 2));
    // Counted in code points, so a character beyond U+FFFF, two UTF-16 units, still counts as one.
    // A pair that gives none or several becomes U+FFFD.
    const std::u32string wide = out.toStdU32String();
    return wide.size() == 1 ? wide[0] : 0xFFFD;
}

// The whole name must match, ignoring case: "Wingdings 2" is Other, and its bytes then go to the
// private-use area.
TSymbolFont SymbolFontOf(const QString& family) {
    if (family.compare(QLatin1String("Symbol"), Qt::CaseInsensitive) == 0) return TSymbolFont::Symbol;
    if (family.compare(QLatin1String("Wingdings"), Qt::CaseInsensitive) == 0) return TSymbolFont::Wingdings;
    return TSymbolFont::Other;
}

char16_t SymbolToUnicode(unsigned char b, TSymbolFont font) {
    // The table starts at 0x20, so the range test must come before the index. Byte 0xB7 reads
    // entry 0x97, U+2022; a zero entry falls through to the private-use character.
    if (font == TSymbolFont::Symbol && b >= 0x20 && kSymbol[b - 0x20]) return kSymbol[b - 0x20];
    if (font == TSymbolFont::Wingdings)
        for (const auto& [code, u] : kWingdings)
            if (code == b) return u;
    // Keeps the byte recoverable: Wingdings 0x21 is not listed and gives U+F021.
    return static_cast<char16_t>(0xF000 + b);
}
