#pragma once
// The price-indicator databases of the two outside publishers (first URS, second RTS): their data
// files found in the folders of the options "Adresar URS" and "Adresar RTS", loaded once per run,
// and the look-ups, choice tables and "DC_THU_ITEM" records built over them.
//
// The files are outside input: every count, length and offset is checked against the bytes left
// in the file before anything is allocated or sought. A damaged file is skipped with a message
// naming it and the other files of the folder still load. Texts stay cp1250 bytes.

#include "VXBasic.h"
#include "VXString.h"

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

class TVXDataClassObject;

constexpr int kThuElementCount = 59;
constexpr int kRtsVariantCount = 10;
// Price levels are numbered by one byte; 255 asks for the last level.
constexpr uint8_t kThuLastLevel = 255;
constexpr size_t kThuMaxLevels = 255;

struct UrsIndicatorHeader {
    uint16_t jkso1 = 0;
    uint8_t jkso2 = 0;
    uint8_t jkso3 = 0;
    uint32_t jkso4 = 0;
    TVXString name;
    uint32_t detailOffset = 0;
};

struct UrsPriceLevel {
    TVXString path;
    uint16_t version = 0;
    TVXString title; // empty: the level has no title
    std::vector<UrsIndicatorHeader> headers;
    std::vector<TVXString> unitTexts;
};

struct UrsPriceDatabase {
    std::vector<std::unique_ptr<UrsPriceLevel>> levels;
};

// One record of the second publisher's tree. The texts point into the pools of its level.
struct RtsIndicator {
    uint8_t level = 0;
    const char* name = "";
    const char* jkso = "";
    std::array<uint32_t, kRtsVariantCount> prices{};
    uint16_t unit = 3;
    uint16_t shareTable = 255; // the low byte is the table; 255 is none
    uint16_t captionSet = 0;
};

struct RtsPriceLevel {
    RtsPriceLevel() = default;
    RtsPriceLevel(const RtsPriceLevel&) = delete;
    RtsPriceLevel& operator=(const RtsPriceLevel&) = delete;

    TVXString path;
    TVXString title;
    std::vector<RtsIndicator> records;
    // Per table: element j, variant v at j * 10 + v, in tenths of a percent.
    std::vector<std::array<uint16_t, kThuElementCount * kRtsVariantCount>> shareTables;
    std::vector<std::array<const char*, 9>> captionSets;
    // The JKSO texts, names and captions that the records and caption sets point into.
    std::vector<char> jksoPool;
    std::vector<char> namePool;
    std::vector<char> captionPool;
};

struct RtsPriceDatabase {
    std::vector<std::unique_ptr<RtsPriceLevel>> levels;
};

// The database while the publisher's main file ("URS.dat", "RTSBrno.dat") lies in the folder of
// its option, or null. The first call that finds the main file loads every file of the folder
// matching "urs*.dat" ("rts*.dat") in name order as the price levels 0, 1, ... (at most 255); the
// data then stay for the run. A database without any readable level is null. A file that cannot
// be opened or read raises EVXException; nothing is kept and the next call tries again.
UrsPriceDatabase* UrsDatabase();
RtsPriceDatabase* RtsDatabase();
// Forgets both databases, so that a test loads its own folders.
void ResetPriceDatabasesForTest();

// Reading one file (the accessors' work, open for the tests and the benchmark). A damaged file
// gives null and fills damage with the message; a file that cannot be read raises EVXException.
std::unique_ptr<UrsPriceLevel> ReadUrsFile(const TVXString& path, TVXString& damage);
std::unique_ptr<RtsPriceLevel> ReadRtsFile(const TVXString& path, TVXString& damage);

// The detail record of a first-publisher indicator, read from its file each time.
struct UrsIndicatorDetail {
    TVXString description;
    uint32_t zrn = 0; // thousands of Kč
    std::array<uint8_t, 6> units{};
    std::array<uint32_t, 6> quantities{};
    std::array<uint32_t, kThuElementCount> elementPrices{}; // thousands of Kč
};
// False when the file has gone or no longer holds the whole record; nothing is reported.
bool ReadUrsDetail(const UrsPriceLevel& level, const UrsIndicatorHeader& header, UrsIndicatorDetail& out);

// A choice table and the texts its rows point to; Rows() ends with the SEL_END row. The captions
// of indicators and levels point into the database, which lives for the run.
class TThuSelTable {
public:
    const SelItem* Rows() const { return rows_.data(); }
    size_t Count() const { return rows_.size(); }
    const SelItem& operator[](size_t i) const { return rows_[i]; }

    void Add(int32_t code, const char* caption, const char* shortText, uint16_t image);
    void AddNumbered(int32_t code, const char* caption, int32_t shortNumber, uint16_t image);

private:
    std::vector<SelItem> rows_;
    std::deque<std::string> texts_;
};

// Look-ups over a loaded database. A level or index that the database does not hold gives null,
// an empty table (the end row alone), zeros or empty texts, never a read outside the data.
TVXDataClassObject* UrsItemToData(const UrsPriceDatabase* db, uint8_t level, int32_t index);
TVXDataClassObject* RtsItemToData(const RtsPriceDatabase* db, uint8_t level, uint16_t index);
TThuSelTable UrsLevelItems(const UrsPriceDatabase* db);
TThuSelTable RtsLevelItems(const RtsPriceDatabase* db);
TThuSelTable UrsIndicatorTree(const UrsPriceDatabase* db, uint8_t level);
TThuSelTable UrsItems(const UrsPriceDatabase* db, uint8_t level);
TThuSelTable RtsItems(const RtsPriceDatabase* db, uint8_t level);
TThuSelTable JksoVariantItems(const RtsPriceDatabase* db, uint8_t level, uint16_t index);
int32_t RtsFindRow(const RtsPriceDatabase* db, uint8_t level);
int32_t EmptyHandler(const UrsPriceDatabase* db, uint8_t level);
uint8_t RtsFirstVariant(const RtsPriceDatabase* db, uint8_t level, uint16_t index);
std::array<const char*, 9> RtsVariantCaptions(const RtsPriceDatabase* db, uint8_t level, uint16_t index);
const RtsIndicator* RtsRecord(const RtsPriceDatabase* db, uint8_t level, uint16_t index);
uint32_t RtsValue(const RtsPriceDatabase* db, uint8_t level, uint16_t index, uint8_t variant);
std::array<uint16_t, kThuElementCount> RtsShares(const RtsPriceDatabase* db, uint8_t level, uint16_t index,
                                                 uint8_t variant);
TVXString UrsLevelTitle(const UrsPriceDatabase* db, uint8_t level);
TVXString UrsQuantityCaption(const UrsPriceDatabase* db, uint8_t level, uint8_t unitCode);
TVXString UrsUnitText(const UrsPriceDatabase* db, uint8_t level, uint8_t unitCode);
TVXString UrsPriceUnitText(const UrsPriceDatabase* db, uint8_t level, uint8_t unitCode);
TVXString EmptyItems(const UrsPriceDatabase* db, uint8_t level, int32_t index);

// The fixed texts (cp1250): the 59 construction elements, the JKSO main-class caption (801 to
// 840; empty for the others) and the caption of subclass 1 to 9 of a main class (empty when the
// main class has none), and the second publisher's unit of a unit code (0 to 3).
const char* ThuElementName(int element);
const char* JksoMainCaption(int jkso1);
const char* JksoSubclassCaption(int jkso1, int subclass);
const char* RtsUnitText(uint16_t unitCode);
const char* RtsPriceUnitText(uint16_t unitCode);
