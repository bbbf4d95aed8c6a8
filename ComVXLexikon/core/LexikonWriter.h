#pragma once
// Writing a "LEXIKON.DAT" from rows held in memory: used by the build's data generator and by the
// tests, which build small files of every format version.

#include "LexikonData.h"

#include <string>
#include <vector>

// Source rows; texts are cp1250, names are stored in the string pool or the area-name region.
struct TLexSource {
    struct Region {
        uint8_t KodKraje = 0;
        std::string Nazev;
        uint32_t PlatnostOd = LEX_DAY_FIRST, PlatnostDo = LEX_DAY_LAST;
    };
    struct District {
        uint8_t KodKraje = 0, KodOkresu = 0;
        std::string Nazev;
        uint32_t PlatnostOd = LEX_DAY_FIRST, PlatnostDo = LEX_DAY_LAST;
    };
    struct Part {
        uint32_t KodObce = 0;
        uint32_t KodCasti = LEX_NO_CODE; // 5 digits, without the check digit
        std::string Nazev;
        uint32_t PSC = 0;
        uint32_t PlatnostOd = LEX_DAY_FIRST, PlatnostDo = LEX_DAY_LAST;
    };
    struct Obec {
        uint8_t KodKraje = 0, KodOkresu = 0;
        uint32_t KodObce = 0;
        std::string Nazev;
        std::vector<TLexObecHistory> History;
        uint32_t PlatnostOd = LEX_DAY_FIRST, PlatnostDo = LEX_DAY_LAST;
    };
    struct KU {
        uint8_t KodKraje = 0, KodOkresu = 0;
        uint32_t KodObce = 0;
        std::string Nazev;
        std::vector<TLexKUHistory> History;
        uint32_t KodKU = 0;
        uint8_t KodUradu = 0;
        uint8_t Sidlo = 0;
        uint32_t PlatnostOd = LEX_DAY_FIRST, PlatnostDo = LEX_DAY_LAST;
    };

    std::string Header;
    std::string DataVersion;
    std::vector<Region> Regions;
    std::vector<District> Districts;
    std::vector<Part> Parts;
    std::vector<Obec> Obce;
    std::vector<KU> Areas;
    std::vector<TLexOffice> Offices;
    std::vector<TLexPriceMapRow> PriceMaps;
};

// Where the writer put things, for tests that damage a file on purpose.
struct TLexLayout {
    uint32_t DirectoryPos = 0; // the nine directory entries
    uint32_t RegionsPos = 0, DistrictsPos = 0, PartsPos = 0, ObcePos = 0, AreasPos = 0;
    uint32_t OfficesPos = 0, PriceMapsPos = 0;
    uint32_t PoolPos = 0, PoolSize = 0;
    uint32_t AreaNamesPos = 0, AreaNamesSize = 0;
    uint32_t HistoryPos = 0;
    uint32_t Size = 0;
};

// The bytes of a file of format `version` (1 to 6; 6 is laid out as 5). Parts are written sorted by
// name in the lexicon's collation when `sortParts` is set. Texts longer than their length field
// allows are cut.
std::string LexWriteFile(const TLexSource& source, uint16_t version, bool sortParts = true,
                         TLexLayout* layout = nullptr);
