#pragma once
// The municipality lexicon: the read-only data file "LEXIKON.DAT", its look-ups at a date, the lists
// of the two-call protocol and the lexicon's own Czech collation. Plain C++ without Qt, so that the
// lexicon server (a shared library) can link it.
//
// Texts are cp1250 bytes. Every `const char*` handed out is zero-terminated and owned by the
// `TLexikonData` that returned it; it stays valid as long as that object lives.
// Dates are day numbers: whole days since 30.12.1899 (31.12.1899 is 1, 1.1.2100 is 73051).

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

// Code of "no code" (a part without its own code, an area or municipality not found).
constexpr uint32_t LEX_NO_CODE = 0xFFFFFFFFu;
// A part without a code of its own is answered under its municipality's code times this, plus its
// place (from 1) among that municipality's parts without a code in table order. Part codes have five
// digits, so such a code never stands for a part that has one.
constexpr uint32_t LEX_PART_OF_OBEC = 1000;
constexpr uint32_t LEX_DAY_FIRST = 1;    // 31.12.1899
constexpr uint32_t LEX_DAY_LAST = 73051; // 1.1.2100
constexpr uint16_t LEX_NO_OFFICE = 65535;
constexpr uint16_t LEX_MAX_VERSION = 5;

// Last-error codes shared by the data and the COM objects.
enum : uint32_t {
    LEX_OK = 0,
    LEX_ERR_NOT_VALID = 1, // area found, but no row valid at the date
    LEX_ERR_NOT_FOUND = 2,
    LEX_ERR_NO_FILE = 3,
    LEX_ERR_VERSION = 4, // file made for a newer server
    LEX_ERR_DATA = 255   // damaged file or read error
};

// Rows of the tables, fields in file order. Name fields marked "pool" are offsets into the string
// pool; read them through `TLexikonData::PoolText`.
struct TLexRegion {
    uint8_t KodKraje = 0;
    uint8_t Reserved = 0;
    uint32_t Nazev = 0; // pool
    uint32_t PlatnostOd = 0, PlatnostDo = 0;
};

struct TLexDistrict {
    uint8_t KodKraje = 0, KodOkresu = 0;
    uint32_t Nazev = 0; // pool
    uint32_t PlatnostOd = 0, PlatnostDo = 0;
};

struct TLexPart {
    uint8_t Reserved1 = 0, Reserved2 = 0;
    uint32_t KodObce = 0;
    uint32_t KodCasti = LEX_NO_CODE; // 5 digits without the check digit; LEX_NO_CODE: no code of its own
    uint32_t Nazev = 0;              // pool
    uint32_t PSC = 0;
    uint32_t PlatnostOd = 0, PlatnostDo = 0;
};

struct TLexObec {
    uint8_t KodKraje = 0, KodOkresu = 0;
    uint32_t KodObce = 0;
    uint32_t Nazev = 0;   // pool
    uint32_t History = 0; // file offset of the history rows
    uint32_t PlatnostOd = 0, PlatnostDo = 0;
};

struct TLexKU {
    uint8_t KodKraje = 0, KodOkresu = 0;
    uint32_t KodObce = 0;
    uint32_t NameOffset = 0; // relative to `TLexikonData::AreaNameBase`
    uint32_t History = 0;    // file offset of the history rows
    uint32_t KodKU = 0;
    uint8_t KodUradu = 0; // cadastral-office number
    uint8_t Sidlo = 0;    // seat flag (format 5 on)
    uint32_t PlatnostOd = 0, PlatnostDo = 0;
};

struct TLexOffice {
    uint16_t Cislo = 0;
    std::string Nazev, Adresa, Telefon, Fax, Email;
};

struct TLexPriceMapRow {
    uint32_t KodObce = 0;
    uint8_t Cast = 0; // part marker
    std::string Nazev, CisloVyhlasky, DatumVyhlasky, CastkaVestniku, DatumVestniku;
    uint32_t PlatnostOd = 0, PlatnostDo = 0;
    std::string Www;
};

// One area history row (18 bytes in the file).
struct TLexKUHistory {
    double PrumCenaZem = 0; // average price of agricultural land, Kč per m²
    uint8_t KodPrirazkyZP = 0;
    uint8_t IsSatelit = 0;
    uint32_t PlatnostOd = 0, PlatnostDo = 0;
};

// One municipality history row (30 bytes in the file).
struct TLexObecHistory {
    uint8_t Statut = 0; // 1 municipality, 2 town, 3 district town, 4 statutory city
    uint8_t PocetCasti = 0, PocetKU = 0;
    uint32_t Vymera = 0, PocetObyvatel = 0, PocetPracujicich = 0;
    uint8_t Vybaveni = 0, IsOkres = 0, KodCenySP = 0;
    uint32_t PSC = 0;
    uint32_t PlatnostOd = 0, PlatnostDo = 0;
};

// Result of `FindKU`; the initial values are those reported when nothing was found.
struct TLexArea {
    const char* NazevKU = nullptr;
    const char* NazevObce = nullptr;
    uint8_t KodKraje = 0, KodOkresu = 0;
    uint32_t KodKU = LEX_NO_CODE;
    uint16_t KodUradu = LEX_NO_OFFICE;
    uint32_t KodObce = LEX_NO_CODE;
    uint8_t Sidlo = 0;
    // from the area history row valid at the date
    double PrumCenaZem = 0;
    uint8_t KodPrirazkyZP = 0;
    uint8_t IsSatelit = 0;
    // from the municipality history row valid at the date
    uint8_t Statut = 0, PocetCasti = 0, PocetKU = 0;
    uint32_t Vymera = 0, PocetObyvatel = 0, PocetPracujicich = 0;
    uint8_t Vybaveni = 0, IsOkres = 0;
    uint8_t KodCenySP = 255;
    uint32_t PSC = 0;
};

// 1 when the municipality has exactly one cadastral area or the area carries the seat flag.
inline uint8_t LexIsSidlo(const TLexArea& a) {
    return (a.PocetKU == 1 || a.Sidlo != 0) ? 1 : 0;
}

// Result of `FindPriceMap`; the initial values are those of "none found".
struct TLexPriceMap {
    uint32_t KodObce = LEX_NO_CODE;
    uint8_t Cast = 255;
    const char* Nazev = nullptr;
    const char* CisloVyhlasky = nullptr;
    const char* DatumVyhlasky = nullptr;
    const char* CastkaVestniku = nullptr;
    const char* DatumVestniku = nullptr;
    uint32_t PlatnostOd = LEX_DAY_FIRST, PlatnostDo = LEX_DAY_LAST;
    const char* Www = nullptr;
};

// Entry of the text-and-code lists (the COM record `TStrCode` has the same two fields).
struct TLexStrCode {
    const char* Text = nullptr;
    uint32_t Kod = 0;
};

// Entry of the part search (the COM record `TObceList` has the same fields).
struct TLexObceItem {
    const char* Cast = nullptr;
    const char* Obec = nullptr;
    const char* Okres = nullptr;
    uint32_t Kod = 0;
    const char* Kraj = nullptr;
    uint32_t PSC = 0;
};

// Directory entry of the file.
struct TLexDirEntry {
    uint16_t Count = 0;
    uint32_t Offset = 0;
    uint32_t Size = 0; // entries 6 and 7 only
};

class TLexikonData {
public:
    static constexpr const char* FileName = "LEXIKON.DAT";

    // Loads "LEXIKON.DAT" from the folder of the library this code is linked into (`GetModuleDir`).
    TLexikonData();
    // Loads from `folderOrFile`: a folder holding "LEXIKON.DAT", or the file's full path.
    explicit TLexikonData(const std::string& folderOrFile);
    TLexikonData(const TLexikonData&) = delete;
    TLexikonData& operator=(const TLexikonData&) = delete;
    ~TLexikonData();

    // Absolute folder of the shared library (or program) holding this code, with a trailing '/';
    // empty when it cannot be told (the working directory is never used).
    static std::string GetModuleDir();

    // ---- loaded data ----
    const std::string& Path() const { return path_; } // cleared after a version or read error
    uint16_t Version() const { return version_; }
    const std::string& HeaderText() const { return header_; }
    const std::string& DataVersion() const { return dataVersion_; } // "4.0" before format 4
    const char* ComVersion() const { return "3.9"; }
    const TLexDirEntry& Dir(int entry) const; // entry 1 to 9
    uint32_t AreaNameBase() const { return dir_[5].Offset; }
    const std::vector<TLexRegion>& Regions() const { return regions_; }
    const std::vector<TLexDistrict>& Districts() const { return districts_; }
    const std::vector<TLexPart>& Parts() const { return parts_; }
    // The code a parts row is answered under: its own, else the one made from its municipality.
    uint32_t PartCode(size_t row) const;
    const std::vector<TLexObec>& Obce() const { return obce_; }
    const std::vector<TLexKU>& Areas() const { return areas_; }
    const std::vector<TLexOffice>& Offices() const { return offices_; }
    const std::vector<TLexPriceMapRow>& PriceMaps() const { return priceMaps_; }
    // Text of the string pool at `offset`, null when the offset lies outside the pool.
    const char* PoolText(uint32_t offset) const;
    // Name of an area row, read from the file once and kept; null on a read error.
    const char* AreaName(const TLexKU& row) const;

    // Process-wide last-error code (one data object per process).
    uint32_t LastError() const { return lastError_; }
    void SetLastError(uint32_t code) const { lastError_ = code; }

    // ---- look-ups at date `d` ----
    // 0 found and valid, 1 found but no row valid at d, 2 not found, 3 file error, 255 no record
    // given or a read error.
    int FindKU(uint32_t d, uint32_t kodKU, TLexArea* out) const;
    const char* RegionName(uint32_t d, uint32_t kodKraje) const;
    const char* DistrictName(uint32_t d, uint32_t kodKraje, uint32_t kodOkresu) const;
    // Also gives the municipality's region and district codes; outs untouched when not found.
    const char* MunicipalityName(uint32_t d, uint32_t kodObce, uint8_t* kodKraje = nullptr,
                                 uint8_t* kodOkresu = nullptr) const;
    TLexPriceMap FindPriceMap(uint32_t d, uint32_t kodObce) const;
    const TLexOffice* FindOffice(uint32_t cislo) const;
    uint32_t KUForCast(uint32_t d, uint32_t kodCasti) const;
    uint32_t FirstKUForObec(uint32_t d, uint32_t kodObce) const;
    uint32_t FindKUByName(uint32_t d, const char* name) const; // LEX_NO_CODE when not found

    // ---- lists (entries without the terminator; `LexFillList` applies the two-call protocol) ----
    std::vector<TLexStrCode> Kraje(uint32_t d) const;
    std::vector<TLexStrCode> Okresy(uint32_t d, uint32_t kodKraje) const;
    std::vector<TLexStrCode> ObceOfOkres(uint32_t d, uint32_t kodKraje, uint32_t kodOkresu) const;
    std::vector<TLexStrCode> Casti(uint32_t d) const;                       // Kod = municipality code
    std::vector<TLexStrCode> KUForObec(uint32_t d, uint32_t kodObce) const; // sorted by StrCmp
    std::vector<TLexStrCode> KUForOkres(uint32_t d, uint32_t kodKraje, uint32_t kodOkresu) const;
    // Kod = part code with its check digit, or for a part without one the code `PartCode` makes;
    // sorted by StrCmp.
    std::vector<TLexStrCode> CastiForObec(uint32_t d, uint32_t kodObce) const;
    // Part search by name: exact (`StrCmp`) or by prefix. False when nothing matches at all (then
    // the COM call returns 0 without touching the array); true with the rows valid at d otherwise.
    bool FindCasti(uint32_t d, const char* name, bool prefix, std::vector<TLexObceItem>& out) const;
    // Days on which the municipality's data change, ascending, Text "". False on a file error
    // (last error 3 or 255; the COM call then returns 0).
    bool ChangeDates(uint32_t kodObce, std::vector<TLexStrCode>& out) const;

private:
    void Load(const std::string& path);
    // Drops the file's bytes after a version or read error.
    void Forget();
    const std::string* Bytes() const { return loaded_ ? &file_ : nullptr; }

    std::string path_;
    std::string file_; // the whole file, read once
    bool loaded_ = false;
    uint16_t version_ = 0;
    std::string header_;
    std::string dataVersion_ = "4.0";
    TLexDirEntry dir_[9];
    std::string pool_; // the pool's bytes plus one guarding zero
    std::vector<TLexRegion> regions_;
    std::vector<TLexDistrict> districts_;
    std::vector<TLexPart> parts_;
    std::vector<uint32_t> partCodes_; // `PartCode` of each parts row
    std::vector<TLexObec> obce_;
    std::vector<TLexKU> areas_;
    std::vector<TLexOffice> offices_;
    std::vector<TLexPriceMapRow> priceMaps_;
    // (code, row) sorted: the rows of a code in table order.
    std::vector<std::pair<uint32_t, uint32_t>> areasByCode_, obceByCode_, priceMapsByObec_;
    mutable uint32_t lastError_ = LEX_OK;
    mutable std::mutex cacheMutex_;
    mutable std::map<size_t, std::string> areaNames_; // by row index; node-based, so texts stay put
};

// ---- codes, texts and collation ----

// Check digit of a 5-digit code (units d0 .. thousands d3, rest r): s = (2d0+3d1+4d2+5d3+6r) mod 11,
// digit 1 when s = 0, 0 when s = 1, else 11 - s.
uint32_t LexCheckDigit(uint32_t code5);
// The published code: code5 * 10 + check digit.
uint32_t LexPublishedCode(uint32_t code5);

// Old (before 2000) <-> new region and district codes <-> territorial registry codes. The first
// matching row of the conversion table wins; no match gives 0 and 0.
void LexKraj2Region(uint32_t kraj, uint32_t okres, uint8_t& oldRegion, uint8_t& oldOkres);
void LexRegion2Kraj(uint32_t oldRegion, uint32_t oldOkres, uint8_t& kraj, uint8_t& okres);
void LexKraj2UIR(uint32_t kraj, uint32_t okres, uint16_t& uirKraj, uint16_t& uirOkres);
void LexUIR2Kraj(uint32_t uirKraj, uint32_t uirOkres, uint8_t& kraj, uint8_t& okres);

// Fixed Czech texts (cp1250, static storage).
const char* LexStatusText(uint32_t statut);
const char* LexSurchargeText(uint32_t kod);
const char* LexPriceCodeText(uint32_t kodCeny, uint32_t vyhlaska);

// The lexicon's Czech collation of cp1250 texts ("ch" after "h", accents ranking with their base
// letter); a null text counts as empty. Negative, 0 or positive.
int LexStrCmp(const char* a, const char* b);
// Same walk; a text that runs out first compares equal, so every name beginning with `search`
// matches it.
int LexStrCmpPrefix(const char* search, const char* name);

// Upper case of a cp1250 text (Czech and other cp1250 letters included).
std::string LexUpperCase(const std::string& cp1250);

// UTF-8 to cp1250 (characters cp1250 lacks become '?'), for the generator and tests.
std::string LexUtf8ToCp1250(const std::string& utf8);

// The two-call protocol over a COM record with `Text` and `Kod`: with a null array, count + 1;
// else fills the entries and the terminating entry (all zero) and returns 0.
template <class TRecord> uint32_t LexFillList(const std::vector<TLexStrCode>& list, TRecord* array) {
    if (!array) return static_cast<uint32_t>(list.size() + 1);
    for (size_t i = 0; i < list.size(); ++i) {
        array[i] = TRecord{};
        array[i].Text = const_cast<decltype(array[i].Text)>(list[i].Text);
        array[i].Kod = list[i].Kod;
    }
    array[list.size()] = TRecord{};
    return 0;
}

// The same over a COM record with the fields of `TLexObceItem`.
template <class TRecord> uint32_t LexFillObceList(const std::vector<TLexObceItem>& list, TRecord* array) {
    if (!array) return static_cast<uint32_t>(list.size() + 1);
    for (size_t i = 0; i < list.size(); ++i) {
        array[i] = TRecord{};
        array[i].Cast = const_cast<decltype(array[i].Cast)>(list[i].Cast);
        array[i].Obec = const_cast<decltype(array[i].Obec)>(list[i].Obec);
        array[i].Okres = const_cast<decltype(array[i].Okres)>(list[i].Okres);
        array[i].Kod = list[i].Kod;
        array[i].Kraj = const_cast<decltype(array[i].Kraj)>(list[i].Kraj);
        array[i].PSC = list[i].PSC;
    }
    array[list.size()] = TRecord{};
    return 0;
}
