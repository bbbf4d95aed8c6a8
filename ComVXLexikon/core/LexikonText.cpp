// Code page, collation, check digits, code conversions and the fixed texts of the lexicon.

#include "LexikonData.h"

#include "Cp1250.h"
#include "Cp1250Order.h"

#include <cstring>

namespace {

// One row of the conversion between old and new region and district codes and registry codes.
struct TConversion {
    uint8_t oldRegion, oldOkres, kraj, okres;
    // Registry district numbers reach 3811, so they need 16 bits where the other codes fit a byte.
    uint16_t uirKraj, uirOkres;
};

// The table is built on first use; C++ makes that initialization of a local static thread-safe,
// and the rows are only read afterwards, so the look-ups take no lock. Row order is part of the
// data: the look-ups return the first match, and the Prague rows share old and registry codes.
const std::vector<TConversion>& Conversions() {
    static const std::vector<TConversion> rows = [] {
        std::vector<TConversion> t;
        // Old 32/1 gets registry district 32 * 100 + 1 = 3201.
        auto add = [&t](int oldRegion, int oldOkres, int kraj, int okres, int uirKraj) {
            // Registry districts are the old district numbers, except Prague's single one.
            const int uirOkres = oldRegion == 31 ? 3100 : oldRegion * 100 + oldOkres;
            t.push_back({static_cast<uint8_t>(oldRegion), static_cast<uint8_t>(oldOkres),
                         static_cast<uint8_t>(kraj), static_cast<uint8_t>(okres),
                         static_cast<uint16_t>(uirKraj), static_cast<uint16_t>(uirOkres)});
        };
        // Numbers the new districts consecutively from `firstOkres` in the order of the list, so
        // reordering or inserting an old number shifts the codes of those after it. Old 33/5,
        // fourth in its list, becomes 31/4.
        auto run = [&add](int oldRegion, std::initializer_list<int> oldOkresy, int kraj, int firstOkres,
                          int uirKraj) {
            int okres = firstOkres;
            for (int o : oldOkresy)
                add(oldRegion, o, kraj, okres++, uirKraj);
        };
        run(31, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 11, 1, 19);
        // New districts 11 to 15 have no old district of their own and carry 0. Old 31/0 therefore
        // stands in five rows, and the reverse look-up gives the first, 11/11.
        for (int okres = 11; okres <= 15; ++okres)
            add(31, 0, 11, okres, 19);
        run(32, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 21, 1, 27);
        run(33, {1, 2, 3, 5, 6, 7, 8}, 31, 1, 35);
        run(34, {1, 4, 5, 6, 7, 8, 10}, 32, 1, 43);
        run(34, {2, 3, 9}, 41, 1, 51);
        run(35, {2, 3, 6, 7, 8, 9, 10}, 42, 1, 60);
        run(35, {1, 4, 5}, 51, 1, 78);
        // Starts at 4 because the row above already used 51/1 to 51/3. A new region drawn from
        // several old ones is pieced together this way, and its starting numbers must neither
        // overlap nor leave gaps.
        run(36, {8}, 51, 4, 78);
        run(36, {2, 4, 5, 7, 10}, 52, 1, 86);
        run(36, {3, 6, 9, 11}, 53, 1, 94);
        run(36, {1}, 61, 1, 108);
        run(37, {7}, 61, 2, 108);
        // The old district 4 left out of the 33 list above.
        run(33, {4}, 61, 3, 108);
        run(37, {10}, 61, 4, 108);
        run(37, {14}, 61, 5, 108);
        run(37, {1, 2, 3, 4, 6, 12, 13}, 62, 1, 116);
        // The order is deliberate: old 38/11 becomes 71/1 and 38/5 becomes 71/2.
        run(38, {11, 5}, 71, 1, 124);
        run(37, {9}, 71, 3, 124);
        run(38, {8, 9}, 71, 4, 124);
        run(37, {8, 11}, 72, 1, 141);
        run(38, {10}, 72, 3, 141);
        run(37, {5}, 72, 4, 141);
        run(38, {1, 2, 3, 4, 6, 7}, 81, 1, 132);
        return t;
    }();
    return rows;
}

// Returned pointers stay valid because map nodes do not move and no entry is erased or changed.
// The key is a copy of the text, not its address, so a caller may pass a temporary buffer.
const char* Cached(const char* utf8) {
    // Texts are converted once and kept for the life of the process.
    static std::mutex m;
    static std::map<std::string, std::string> texts;
    // Held over both search and insertion, as another thread's insertion may rebalance the tree
    // during a search.
    std::lock_guard<std::mutex> lock(m);
    auto it = texts.find(utf8);
    if (it == texts.end()) it = texts.emplace(utf8, LexUtf8ToCp1250(utf8)).first;
    return it->second.c_str();
}

} // namespace

std::string LexUtf8ToCp1250(const std::string& utf8) {
    return Utf8ToCp1250(utf8, '?');
}

std::string LexUpperCase(const std::string& cp1250) {
    std::string out = cp1250;
    for (char& c : out)
        c = static_cast<char>(Cp1250Upper(static_cast<unsigned char>(c)));
    return out;
}

int LexStrCmp(const char* a, const char* b) {
    // Null is replaced here, so the comparison is never handed a null pointer.
    return Cp1250Compare(a ? a : "", b ? b : "");
}

int LexStrCmpPrefix(const char* search, const char* name) {
    return Cp1250ComparePrefix(search ? search : "", name ? name : "");
}

uint32_t LexCheckDigit(uint32_t code5) {
    const uint32_t d0 = code5 % 10, d1 = code5 / 10 % 10, d2 = code5 / 100 % 10, d3 = code5 / 1000 % 10;
    const uint32_t r = code5 / 10000;
    // Example: 12345 gives 10 + 12 + 12 + 10 + 6 = 50, remainder 6, digit 5. Remainders 0 and 1
    // are handled apart because 11 - s would give 11 and 10, which are not single digits.
    const uint64_t s = (2ull * d0 + 3ull * d1 + 4ull * d2 + 5ull * d3 + 6ull * r) % 11;
    if (s == 0) return 1;
    if (s == 1) return 0;
    return static_cast<uint32_t>(11 - s);
}

uint32_t LexPublishedCode(uint32_t code5) {
    // 12345 becomes 123455. The product is 32-bit, so `LEX_NO_CODE` would wrap to another number
    // and must be sorted out by the caller beforehand.
    return code5 * 10 + LexCheckDigit(code5);
}

void LexKraj2Region(uint32_t kraj, uint32_t okres, uint8_t& oldRegion, uint8_t& oldOkres) {
    // Set first, so that no match leaves 0 and 0. Tell a miss by the region: 11/12 is found and
    // gives 31/0, with district 0.
    oldRegion = oldOkres = 0;
    for (const TConversion& c : Conversions())
        if (c.kraj == kraj && c.okres == okres) {
            oldRegion = c.oldRegion;
            oldOkres = c.oldOkres;
            return;
        }
}

void LexRegion2Kraj(uint32_t oldRegion, uint32_t oldOkres, uint8_t& kraj, uint8_t& okres) {
    kraj = okres = 0;
    for (const TConversion& c : Conversions())
        if (c.oldRegion == oldRegion && c.oldOkres == oldOkres) {
            kraj = c.kraj;
            okres = c.okres;
            return;
        }
}

void LexKraj2UIR(uint32_t kraj, uint32_t okres, uint16_t& uirKraj, uint16_t& uirOkres) {
    uirKraj = uirOkres = 0;
    for (const TConversion& c : Conversions())
        if (c.kraj == kraj && c.okres == okres) {
            uirKraj = c.uirKraj;
            uirOkres = c.uirOkres;
            return;
        }
}

void LexUIR2Kraj(uint32_t uirKraj, uint32_t uirOkres, uint8_t& kraj, uint8_t& okres) {
    kraj = okres = 0;
    // Not a full inverse of `LexKraj2UIR`: all fifteen Prague rows share 19/3100, so 11/12
    // converts there and comes back as 11/1.
    for (const TConversion& c : Conversions())
        if (c.uirKraj == uirKraj && c.uirOkres == uirOkres) {
            kraj = c.kraj;
            okres = c.okres;
            return;
        }
}

const char* LexStatusText(uint32_t statut) {
    switch (statut) {
    case 1:
        return Cached("Obec");
    case 2:
        return Cached("Město");
    case 3:
        return Cached("Okresní město");
    case 4:
        return Cached("Statutární město");
    // Also reached by 0, the initial `Statut` of a `TLexArea`.
    default:
        return Cached("Neuvedeno");
    }
}

const char* LexSurchargeText(uint32_t kod) {
    // The tens digit picks the size class and the units digit the relation to that town, but not
    // uniformly: in the 70s, 72 is the adjoining area and 73 the adjoining municipality. Codes
    // without a text, such as 53 or 63, end in the default.
    switch (kod) {
    case 11:
        return Cached("Hlavní město Praha");
    case 12:
        return Cached("Obec sousedí s Prahou");
    case 13:
        return Cached("Kú v okolí do 7 km od Prahy");
    case 21:
        return Cached("Obec nad 250 tis. obyv.");
    case 22:
        return Cached("Obec sousedí s obcí nad 250 tis. obyv.");
    case 23:
        return Cached("Kú v okolí do 5 km od obce nad 250 tis. obyv.");
    case 31:
        return Cached("Obec s 100-250 tis. obyv.");
    case 32:
        return Cached("Obec sousedí s obcí 100-250 tis. obyv.");
    case 33:
        return Cached("Kú v okolí do 4 km od obce 100-250 tis. obyv.");
    case 41:
        return Cached("Obec s 50-100 tis. obyv.");
    case 42:
        return Cached("Sousedí s obcí 50-100 tis. obyv.");
    case 43:
        return Cached("Kú v okolí do 3 km od obce 50-100 tis. obyv.");
    case 51:
        return Cached("Obec s 25-50 tis. obyv.");
    case 52:
        return Cached("Obec sousedí s obcí 25-50 tis. obyv.");
    case 61:
        return Cached("Obec s 10-25 tis. obyv.");
    case 62:
        return Cached("Obec sousedí s obcí 10-25 tis. obyv.");
    case 71:
        return Cached("Obec s 5-10 tis. obyv.");
    case 72:
        return Cached("Kú sousedí s obcí 5-10 tis. obyv.");
    case 73:
        return Cached("Obec sousedí s obcí 5-10 tis. obyv.");
    case 81:
        return Cached("Obec s 2-5 tis. obyv.");
    case 82:
        return Cached("Kú sousedí s obcí 2-5 tis. obyv.");
    default:
        return Cached("Neuvedeno");
    }
}

namespace {

// Letter of the building-plot price code under decree `v`; null when the decree has none for it.
const char* PriceLetter(uint32_t c, uint32_t v) {
    // Decree 0 fits none of the branches and so yields null.
    if (v >= 1 && v <= 3) {
        if (c == 2 || c == 3) return "b";
        if (c == 4) return "c";
    } else if (v == 4) {
        if (c == 2 || c == 3) return "b";
        if (c == 4) return "c";
        if (c == 11) return "a2";
    } else if (v == 5) {
        if (c == 2 || c == 3) return "b1";
        if (c == 4) return "c1";
        if (c == 11) return "a2";
        if (c == 21 || c == 31) return "b2";
        if (c == 41) return "c2";
    } else if (v >= 6 && v <= 8) {
        // Code 2 has no case because `LexPriceCodeText` answers it before asking for a letter from
        // decree 6 on.
        switch (c) {
        case 3:
            return "e";
        case 4:
        case 5:
            return "g";
        case 6:
        case 7:
        case 8:
            return "i";
        case 11:
            return "b";
        case 21:
            return "d";
        case 31:
            return "f";
        case 41:
        case 51:
            return "h";
        case 61:
        case 71:
        case 81:
            return "j";
        default:
            break;
        }
    } else if (v >= 9) {
        // Against decrees 6 to 8, codes 6 and 8 move from "i" to "g", and 61 and 81 from "j" to
        // "h"; 7 and 71 keep theirs. The branch has no upper limit, so later decree numbers use
        // this table too.
        switch (c) {
        case 3:
            return "e";
        case 4:
        case 5:
        case 6:
        case 8:
            return "g";
        case 7:
            return "i";
        case 11:
            return "b";
        case 21:
            return "d";
        case 31:
            return "f";
        case 41:
        case 51:
        case 61:
        case 81:
            return "h";
        case 71:
            return "j";
        default:
            break;
        }
    }
    return nullptr;
}

} // namespace

const char* LexPriceCodeText(uint32_t kodCeny, uint32_t vyhlaska) {
    if (kodCeny == 1) return Cached("Hlavní město Praha");
    // Under decrees 1 to 5 code 2 goes on to an ordinary letter, "b" or "b1".
    if (kodCeny == 2 && vyhlaska >= 6) return Cached("Brno, Ostrava");
    const char* letter = PriceLetter(kodCeny, vyhlaska);
    if (!letter) return Cached("Neuvedeno");
    static const char* const decrees[12] = {"178/94", "294/95", "279/97", "127/99", "173/00", "338/01",
                                            "325/02", "540/02", "452/03", "640/04", "617/06", "76/07"};
    // Decree numbers count from 1, hence the - 1. The last text serves 13 and above; 0 has already
    // returned for want of a letter.
    std::string decree = vyhlaska >= 1 && vyhlaska <= 12 ? decrees[vyhlaska - 1] : "3/08";
    // The texts of the last three letters under 76/2007 name the decree as the data always had it.
    if (vyhlaska == 12 &&
        (std::strcmp(letter, "h") == 0 || std::strcmp(letter, "i") == 0 || std::strcmp(letter, "j") == 0))
        decree = "76/04";
    // Code 41 under decree 5 gives "Obec dle vyhl. 173/00 Sb. § 23 odst. 1 c2)". The paragraph
    // changes to 28 from decree 8, not at 6 or 9 where the letters change.
    const std::string text =
        "Obec dle vyhl. " + decree + " Sb. § " + (vyhlaska <= 7 ? "23" : "28") + " odst. 1 " + letter + ")";
    // `text` ends with this call; the pointer returned belongs to the cached copy.
    return Cached(text.c_str());
}
