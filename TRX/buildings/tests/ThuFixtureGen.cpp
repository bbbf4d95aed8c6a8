// Writes sample price-indicator files in the two publishers' layouts for the tests and the
// benchmark. Every indicator, price and text is invented and marked as sample data; the files are
// made in the build tree only and never installed.
//
//   thu_fixture_gen <folder>          the test folders
//   thu_fixture_gen <folder> --bench  5 000 indicators and 5 000 records

#include "VXString.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A little-endian output buffer. The writers note Size() where a field starts and return with
// Patch32 or Patch16 once its value is known, or to damage a finished image. As an aggregate with
// one public string it can also wrap existing bytes, as in Bytes b{bytes}. The patches do not
// check bounds, so the field must already have been written.
class Bytes {
public:
    // Keeps the low byte of a wider value and drops the rest. The wider writers build on this low
    // byte first, so U16(0x0102) gives 02 01.
    void U8(uint32_t v) { data.push_back(char(v & 0xFF)); }
    void U16(uint32_t v) {
        U8(v);
        U8(v >> 8);
    }
    void U32(uint32_t v) {
        U16(v & 0xFFFF);
        U16(v >> 16);
    }
    // Writes the bytes without length or terminator; a reader has to know the size, as with the
    // fixed signatures.
    void Raw(const std::string& s) { data += s; }
    // 32-bit length, then the bytes.
    void Counted(const std::string& s) {
        U32(uint32_t(s.size()));
        Raw(s);
    }
    // Text ended by a zero byte. A zero inside the text would end it early for a reader and shift
    // the texts that follow.
    void Zero(const std::string& s) {
        Raw(s);
        U8(0);
    }
    size_t Size() const { return data.size(); }
    // Overwrites four bytes in place, low byte first as U32 does. The size does not change, so
    // offsets noted earlier stay valid.
    void Patch32(size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            data[at + i] = char((v >> (8 * i)) & 0xFF);
    }
    void Patch16(size_t at, uint32_t v) {
        data[at] = char(v & 0xFF);
        data[at + 1] = char((v >> 8) & 0xFF);
    }

    std::string data;
};

// Converts a UTF-8 literal to the library's byte encoding. The lengths written later count these
// converted bytes, not the UTF-8 ones, so accented texts have to pass through here before they are
// written.
std::string Cp(const char* utf8) {
    return std::string(Utf8ToVX(utf8).c_str());
}

// Creates missing parent folders and replaces an existing file. A failed open or write ends the
// whole program with status 1, so callers have no result to check.
void Save(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

// ---- first publisher ------------------------------------------------------------------------------

struct UrsIndicator {
    // The indicators are filled by position, so the order of these fields must match the
    // initialiser lists below.
    uint16_t jkso1;
    uint8_t jkso2, jkso3;
    // Signed in memory, but written as its 32-bit pattern: -7 goes out as F9 FF FF FF.
    int32_t jkso4;
    std::string name;
    std::string description;
    uint32_t zrn;
    // Unit code i belongs to quantity i; both arrays are written at full length, unused places as
    // 0.
    uint8_t units[6];
    uint32_t quantities[6];
    // The element indexes a table of 59 prices in WriteUrs without a check, so it must lie in 0 to
    // 58. If an element is listed twice, the later price wins.
    std::vector<std::pair<int, uint32_t>> elementPrices; // element, thousands of Kč
};

struct UrsFile {
    uint16_t version = 1;
    std::string title;
    std::vector<UrsIndicator> indicators;
    std::vector<std::string> unitTexts;
};

// Where the generator put the fields that the damaged variants change.
struct UrsLayout {
    size_t count = 0, directory = 0, firstHeader = 0, firstName = 0, firstDetailOffset = 0, unitCount = 0;
};

// Header, count and directory offset, then the details, then the directory and the unit texts, so
// that D really is an offset and not the next byte.
std::string WriteUrs(const UrsFile& f, UrsLayout* layout = nullptr) {
    // Offsets are collected in a local copy and handed out at the end, so the writing code need
    // not ask whether the caller wants them.
    UrsLayout at;
    Bytes b;
    b.U32(34);
    // The explicit length 34 takes in the closing 0x1A and leaves out the literal's own zero byte.
    // With the length word before it the version lands at offset 38, which the damaged version
    // case relies on.
    b.Raw(std::string("Datovy soubor s cenami firmy URS.\x1A", 34));
    b.U16(f.version);
    b.Counted(f.title);
    at.count = b.Size();
    b.U32(uint32_t(f.indicators.size()));
    at.directory = b.Size();
    // Placeholder for the directory offset, which is known only after the details, whose lengths
    // vary, have been written.
    b.U32(0);
    b.U32(0x5A5A5A5A);
    // Absolute file offset of each detail, in indicator order; the directory loop below reads it
    // by the same index.
    std::vector<uint32_t> details;
    for (const UrsIndicator& in : f.indicators) {
        details.push_back(uint32_t(b.Size()));
        b.Counted(in.description);
        b.U32(in.zrn);
        // Four distinct words, 0x11111111 to 0x44444444, between ZRN and the unit codes. They take
        // 16 bytes, so a reader that skips a wrong amount picks up wrong units.
        for (int i = 0; i < 4; ++i)
            b.U32(0x11111111u * uint32_t(i + 1));
        for (uint8_t u : in.units)
            b.U8(u);
        for (uint32_t q : in.quantities)
            b.U32(q);
        // Starts at zero so that elements without a price are still written. After its description
        // a detail therefore has the fixed size 4 + 16 + 6 + 24 + 236 = 286 bytes.
        uint32_t prices[59] = {};
        for (auto [element, price] : in.elementPrices)
            prices[element] = price;
        for (uint32_t p : prices)
            b.U32(p);
    }
    b.Patch32(at.directory, uint32_t(b.Size()));
    at.firstHeader = b.Size();
    for (size_t i = 0; i < f.indicators.size(); ++i) {
        const UrsIndicator& in = f.indicators[i];
        // A one-letter text opens each directory entry. It takes 5 bytes and the four code parts
        // 8, so the first name starts 13 bytes after the directory.
        b.Counted("x");
        b.U16(in.jkso1);
        b.U8(in.jkso2);
        b.U8(in.jkso3);
        b.U32(uint32_t(in.jkso4));
        if (i == 0) at.firstName = b.Size();
        b.Counted(in.name);
        if (i == 0) at.firstDetailOffset = b.Size();
        b.U32(details[i]);
    }
    at.unitCount = b.Size();
    b.U32(uint32_t(f.unitTexts.size()));
    for (const std::string& u : f.unitTexts)
        b.Counted(u);
    if (layout) *layout = at;
    return b.data;
}

UrsFile UrsMain() {
    UrsFile f;
    f.version = 1;
    f.title = Cp("Vzorová data URS 2010 (smyšlené ceny)");
    // Unit codes from 128 up index this list: 128 is the first text, 129 the second, and 130
    // points past its end. Reordering or extending it changes what the fifth indicator tests.
    f.unitTexts = {"kus", "t"};
    const char* sample = "Vzorový ukazatel, smyšlené ceny.";
    // The sums of element prices against ZRN differ on purpose of the case: 1000 of 1000 in the
    // first entry, 997 of 1000 in the second, 510 of 500 in the fourth. The first entry is also
    // the one whose offsets UrsLayout keeps for the damaged files.
    f.indicators = {
        // Element prices equal to ZRN; quantity 2 is not given.
        {801,
         11,
         1,
         2,
         Cp("Nemocnice (vzor)"),
         Cp(sample),
         1000,
         {0, 18, 59, 0, 0, 0},
         {4000, 800, 0, 0, 0, 0},
         {{0, 100}, {1, 400}, {2, 500}}},
        // Element prices below ZRN; an empty description; part 4 negative.
        {801,
         22,
         3,
         -7,
         Cp("Sběrna (vzor)"),
         "",
         1000,
         {1, 0, 0, 0, 0, 0},
         {2500, 0, 0, 0, 0, 0},
         {{0, 300}, {5, 300}, {58, 397}}},
        // ZRN 0.
        {802,
         11,
         0,
         0,
         Cp("Hala (vzor)"),
         Cp(sample),
         0,
         {17, 0, 0, 0, 0, 0},
         {100, 0, 0, 0, 0, 0},
         {{0, 10}}},
        // Group below 10: no subclass.
        {803,
         5,
         0,
         1,
         Cp("Dům bez podtřídy (vzor)"),
         Cp(sample),
         500,
         {0, 0, 0, 0, 0, 0},
         {50, 0, 0, 0, 0, 0},
         {{0, 260}, {1, 250}}},
        // The level's own unit texts: 129 is "t", 130 has none.
        {803,
         61,
         1,
         1,
         Cp("Rodinný dům (vzor)"),
         Cp(sample),
         2000,
         {0, 129, 130, 0, 0, 0},
         {500, 3, 7, 0, 0, 0},
         {{1, 2000}}},
        // A main class without captions.
        {804,
         11,
         0,
         0,
         Cp("Bez třídy (vzor)"),
         Cp(sample),
         100,
         {0, 0, 0, 0, 0, 0},
         {10, 0, 0, 0, 0, 0},
         {{0, 100}}},
        {823,
         21,
         0,
         5,
         Cp("Úprava území (vzor)"),
         Cp(sample),
         300,
         {19, 0, 0, 0, 0, 0},
         {600, 0, 0, 0, 0, 0},
         {{0, 300}}},
        {823,
         25,
         0,
         6,
         Cp("Hřiště (vzor)"),
         Cp(sample),
         300,
         {27, 0, 0, 0, 0, 0},
         {900, 0, 0, 0, 0, 0},
         {{0, 300}}},
    };
    return f;
}

// A file with version 0, an empty title and no unit texts, so both lengths are written as 0. Its
// second indicator has the same code as the first one of UrsMain, 801/11/1/2, but another price.
// It also serves as the intact neighbour in the damaged folders.
UrsFile UrsSecond() {
    UrsFile f;
    f.version = 0;
    f.indicators = {
        {801,
         11,
         1,
         1,
         Cp("Nemocnice 2009 (vzor)"),
         "",
         900,
         {0, 0, 0, 0, 0, 0},
         {3000, 0, 0, 0, 0, 0},
         {{0, 900}}},
        {801,
         11,
         1,
         2,
         Cp("Ambulance 2009 (vzor)"),
         "",
         400,
         {0, 0, 0, 0, 0, 0},
         {1000, 0, 0, 0, 0, 0},
         {{0, 400}}},
    };
    return f;
}

// One indicator, one unit text: the file whose bytes the tests compare.
UrsFile UrsTiny() {
    // By the layout in WriteUrs the one detail starts at offset 57, the directory at 348 and the
    // unit count at 370, and the file has 380 bytes. A change to the layout or to these texts
    // moves the bytes the tests compare.
    UrsFile f;
    f.version = 1;
    f.title = "T";
    f.unitTexts = {"ks"};
    f.indicators = {{801, 11, 2, -1, "N", "P", 5, {3, 0, 0, 0, 0, 0}, {2, 0, 0, 0, 0, 0}, {{0, 5}}}};
    return f;
}

// ---- second publisher -------------------------------------------------------------------------------

struct RtsRecordSpec {
    std::string jkso;
    // Depth in the hierarchy, 0 at the top. A record's place follows from its level and its
    // position in the list; no parent is stored.
    uint8_t level;
    std::string name;
    // The variant indexes ten price slots unchecked and must be 0 to 9.
    std::vector<std::pair<int, uint32_t>> prices; // variant, Kč per unit
    uint16_t unit, shareTable, captionSet;
};

// The title length and the numbers of records, tables and caption sets are written as 16 bits, and
// larger values would be cut without notice.
struct RtsFile {
    std::string title;
    std::vector<RtsRecordSpec> records;
    // Per table: (element, variant, tenths of a percent).
    std::vector<std::vector<std::tuple<int, int, uint16_t>>> shareTables;
    // Caption i names variant i, and variant 9 has none. The file stores the number of sets but
    // not of captions, so each set must hold exactly nine or the following texts shift.
    std::vector<std::vector<std::string>> captionSets;
};

struct RtsLayout {
    size_t titleLength = 0, count = 0, namesEnd = 0, firstRecord = 0, names = 0, tableCount = 0, setCount = 0;
};

std::string WriteRts(const RtsFile& f, RtsLayout* layout = nullptr) {
    RtsLayout at;
    Bytes b;
    // The length 24 includes both the 0x1A and the zero byte after it. The damaged signature case
    // changes that last byte, index 23.
    b.Raw(std::string("Datov\xFD soubor RTS Brno\x1A\0", 24));
    b.U16(0x0102);
    at.titleLength = b.Size();
    b.U16(uint32_t(f.title.size()));
    b.Raw(f.title);
    at.count = b.Size();
    b.U16(uint32_t(f.records.size()));
    b.U32(0);
    at.namesEnd = b.Size();
    // Placeholder for the end of the name pool, patched below once the names are written.
    b.U32(0);
    b.U32(0);
    at.firstRecord = b.Size();
    for (const RtsRecordSpec& r : f.records) {
        // The length counts the terminating zero: "801" is stored as 4, then its three characters
        // and the zero. A record takes 52 bytes plus the length of its code.
        b.U32(uint32_t(r.jkso.size() + 1));
        b.Zero(r.jkso);
        b.U8(r.level);
        uint32_t prices[10] = {};
        for (auto [variant, price] : r.prices)
            prices[variant] = price;
        for (uint32_t p : prices)
            b.U32(p);
        b.U16(r.unit);
        b.U16(r.shareTable);
        b.U16(r.captionSet);
    }
    // The names follow all records in record order and without an index, so a reader matches them
    // by counting. A missing name would shift the later ones.
    at.names = b.Size();
    for (const RtsRecordSpec& r : f.records)
        b.Zero(r.name);
    b.Patch32(at.namesEnd, uint32_t(b.Size()));
    at.tableCount = b.Size();
    b.U16(uint32_t(f.shareTables.size()));
    for (const auto& table : f.shareTables) {
        // A table is written in full, 59 x 10 values or 1180 bytes, with 0 where no share is
        // given.
        uint16_t values[59][10] = {};
        for (auto [element, variant, value] : table)
            values[element][variant] = value;
        // The reference keeps each row an array of ten; by value it would decay to a pointer and
        // the inner loop would not compile.
        for (auto& element : values)
            for (uint16_t v : element)
                b.U16(v);
    }
    at.setCount = b.Size();
    b.U16(uint32_t(f.captionSets.size()));
    for (const auto& set : f.captionSets)
        for (const std::string& caption : set)
            b.Zero(caption);
    if (layout) *layout = at;
    return b.data;
}

RtsFile RtsMain() {
    RtsFile f;
    f.title = Cp("Vzorová data RTS 2010 (smyšlené ceny)");
    f.records = {
        {"801", 0, Cp("801 Budovy občanské (vzor)"), {}, 0, 255, 0},
        {"801.1", 1, Cp("801.1 Zdravotnictví (vzor)"), {}, 0, 255, 0},
        // Prices in variants 2 and 9 only.
        {"801.11", 2, Cp("801.11 Nemocnice (vzor)"), {{2, 5000}, {9, 4500}}, 0, 0, 0},
        // Variant 9 alone; no share table (the high byte is not part of the index).
        {"801.12", 2, Cp("801.12 Poliklinika (vzor)"), {{9, 70000}}, 1, 0x12FF, 1},
        {"801.2", 1, Cp("801.2 Služby (vzor)"), {}, 0, 255, 0},
        // Variant 0 priced but without caption in set 1.
        {"801.21", 2, Cp("801.21 Prádelna (vzor)"), {{0, 100}, {1, 200}, {9, 150}}, 2, 0x0301, 1},
        // A jump of two levels; table and caption set outside the file's.
        {"802", 0, Cp("802 Haly (vzor)"), {}, 3, 255, 0},
        {"802.11", 2, Cp("802.11 Sklad (vzor)"), {{9, 1234}}, 3, 7, 9},
    };
    // The shares of one variant add up to 1000 tenths, or 100 %: 250 + 750 for variant 9 and 500 +
    // 500 for variant 2 in the first table.
    f.shareTables = {
        {{0, 9, 250}, {1, 9, 750}, {0, 2, 500}, {3, 2, 500}},
        {{58, 9, 1000}},
    };
    f.captionSets = {
        {Cp("zděné"), Cp("betonové"), Cp("ocelové"), Cp("dřevěné"), Cp("montované"), Cp("ostatní"),
         Cp("kombinované"), Cp("skeletové"), Cp("panelové")},
        {"", Cp("lehké"), Cp("těžké"), "d", "e", "f", "g", "h", "i"},
    };
    return f;
}

// No share tables at all, which fits the records, as both carry 255 for none.
RtsFile RtsSecond() {
    RtsFile f;
    f.title = Cp("Vzorová data RTS 2009 (smyšlené ceny)");
    f.records = {{"801", 0, Cp("801 Budovy 2009 (vzor)"), {}, 0, 255, 0},
                 {"801.11", 1, Cp("801.11 Nemocnice 2009 (vzor)"), {{3, 4100}, {9, 4000}}, 0, 255, 0}};
    f.captionSets = {{"a", "b", "c", "d", "e", "f", "g", "h", "i"}};
    return f;
}

// Zero records, tables and sets. The name pool is empty, so its end is the place where the records
// would have started.
RtsFile RtsEmpty() {
    RtsFile f;
    f.title = Cp("Vzorová data RTS bez záznamů");
    return f;
}

// ---- damaged variants -------------------------------------------------------------------------------

void WriteDamaged(const fs::path& root) {
    const std::string ursGood = WriteUrs(UrsSecond());
    UrsLayout u;
    const std::string urs = WriteUrs(UrsMain(), &u);
    // Each case gets its own folder with an intact file beside the damaged one, so a reader can be
    // seen to keep the good data while it rejects the bad.
    auto ursCase = [&](const std::string& name, std::string bytes) {
        Save(root / ("urs-" + name) / "URS.dat", ursGood);
        Save(root / ("urs-" + name) / "ursbad.dat", bytes);
    };
    auto patched32 = [](std::string bytes, size_t at, uint32_t v) {
        Bytes b{bytes};
        b.Patch32(at, v);
        return b.data;
    };
    {
        std::string b = urs;
        // Offset 10 is the blank after the signature's first word: 4 bytes of length and 6 letters
        // come before it.
        b[10] = 'X';
        ursCase("signature", b);
    }
    ursCase("signature-length", patched32(urs, 0, 33));
    {
        Bytes b{urs};
        b.Patch16(38, 2);
        ursCase("version", b.data);
    }
    // Cuts the file in the middle of the 32-bit length of the first name.
    ursCase("truncated-header", urs.substr(0, u.firstName + 2));
    ursCase("count", patched32(urs, u.count, 0x7FFFFFFF));
    ursCase("directory", patched32(urs, u.directory, uint32_t(urs.size() + 10)));
    // A length so large that adding it to a position wraps in 32 bits; a bounds check by such a
    // sum would pass.
    ursCase("name-length", patched32(urs, u.firstName, 0xFFFFFFF0));
    // The offset itself lies inside the file, but only 10 bytes remain there, far fewer than a
    // detail needs.
    ursCase("detail-offset", patched32(urs, u.firstDetailOffset, uint32_t(urs.size() - 10)));
    ursCase("unit-count", patched32(urs, u.unitCount, 0x40000000));
    // The main file alone, damaged: nothing is left.
    Save(root / "urs-main-only" / "URS.dat", patched32(urs, 0, 35));

    const std::string rtsGood = WriteRts(RtsSecond());
    RtsLayout r;
    const std::string rts = WriteRts(RtsMain(), &r);
    auto rtsCase = [&](const std::string& name, std::string bytes) {
        Save(root / ("rts-" + name) / "RTSBrno.dat", rtsGood);
        Save(root / ("rts-" + name) / "rtsbad.dat", bytes);
    };
    auto patched16 = [](std::string bytes, size_t at, uint32_t v) {
        Bytes b{bytes};
        b.Patch16(at, v);
        return b.data;
    };
    {
        std::string b = rts;
        b[23] = 'X';
        rtsCase("signature", b);
    }
    rtsCase("title-length", patched16(rts, r.titleLength, 0xFFFF));
    rtsCase("count", patched16(rts, r.count, 0xFFFF));
    // The first record has 9 bytes before its prices, so byte 30 falls inside its sixth price.
    rtsCase("truncated-record", rts.substr(0, r.firstRecord + 30));
    rtsCase("jkso-length", patched32(rts, r.firstRecord, 0xFFFFFFF0));
    // Five bytes before the names is inside the last six bytes of the last record, its unit, table
    // and caption fields.
    rtsCase("names-end-inside-records", patched32(rts, r.namesEnd, uint32_t(r.names - 5)));
    rtsCase("names-end-past-file", patched32(rts, r.namesEnd, uint32_t(rts.size() + 1)));
    // The name pool ends one text early: the last name's terminator lies behind E.
    {
        // The new end is where the last name's zero byte stood. That byte is then removed, so the
        // share tables still begin exactly at the stated end and only the terminator is wrong.
        std::string b = patched32(rts, r.namesEnd, uint32_t(r.tableCount - 1));
        b.erase(r.tableCount - 1, 1);
        rtsCase("names-missing", b);
    }
    rtsCase("table-count", patched16(rts, r.tableCount, 0xFFFF));
    // The last caption is one letter and its zero byte, so two bytes remove exactly one whole
    // caption.
    rtsCase("captions-missing", rts.substr(0, rts.size() - 2));
    rtsCase("caption-count", patched16(rts, r.setCount, 3));
}

// ---- benchmark files ----------------------------------------------------------------------------------

void WriteBench(const fs::path& root) {
    UrsFile u;
    u.title = Cp("Vzorová data pro měření (smyšlené ceny)");
    u.unitTexts = {"kus"};
    for (int i = 0; i < 5000; ++i) {
        // The main class changes every 400 indicators and runs from 801 to 813. The group changes
        // every 40 and starts again at 10 from indicator 3600. The running number as fourth part
        // keeps the codes distinct.
        const int main = 801 + (i / 400) % 39;
        const int group = 10 + (i / 40) % 90;
        u.indicators.push_back({uint16_t(main),
                                uint8_t(group),
                                uint8_t(i % 10),
                                i,
                                "Vzor " + std::to_string(i),
                                "Vzor",
                                1000,
                                {0, 0, 0, 0, 0, 0},
                                {uint32_t(100 + i), 0, 0, 0, 0, 0},
                                {{0, 400}, {1, 300}, {2, 290}}});
    }
    Save(root / "urs" / "URS.dat", WriteUrs(u));

    RtsFile r;
    r.title = Cp("Vzorová data pro měření (smyšlené ceny)");
    for (int i = 0; i < 5000; ++i) {
        // Of five records in a row one has level 0, one level 1 and three level 2, giving 1000
        // branches with three priced leaves each.
        const uint8_t depth = i % 5 == 0 ? 0 : i % 5 == 1 ? 1 : 2;
        r.records.push_back({std::to_string(i),
                             depth,
                             "Vzor " + std::to_string(i),
                             {{1, uint32_t(1000 + i)}, {9, uint32_t(900 + i)}},
                             0,
                             0,
                             0});
    }
    r.shareTables = {{{0, 9, 1000}}};
    r.captionSets = {{"a", "b", "c", "d", "e", "f", "g", "h", "i"}};
    Save(root / "rts" / "RTSBrno.dat", WriteRts(r));
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: thu_fixture_gen <folder> [--bench]\n");
        return 2;
    }
    const fs::path root = argv[1];
    // The switch counts only as the second argument. Any other second argument is ignored and the
    // test folders are written.
    if (argc > 2 && std::strcmp(argv[2], "--bench") == 0) {
        WriteBench(root);
        return 0;
    }
    Save(root / "urs" / "URS.dat", WriteUrs(UrsMain()));
    Save(root / "urs" / "urs2009.dat", WriteUrs(UrsSecond()));
    // The same second file without a main file beside it.
    Save(root / "urs-second-only" / "urs2009.dat", WriteUrs(UrsSecond()));
    Save(root / "tiny" / "URS.dat", WriteUrs(UrsTiny()));
    Save(root / "rts" / "RTSBrno.dat", WriteRts(RtsMain()));
    Save(root / "rts" / "rts2009.dat", WriteRts(RtsSecond()));
    Save(root / "rts-empty" / "RTSBrno.dat", WriteRts(RtsEmpty()));
    WriteDamaged(root / "damaged");
    return 0;
}
