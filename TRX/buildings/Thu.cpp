/*
 * Loads folders of URS and RTS price files into two databases kept for the run, and turns their
 * price indicators into choice tables, captions and data objects. Each file becomes one price
 * level, numbered in load order; a file with impossible lengths or offsets is reported and gets no
 * number. URS levels keep only headers in memory and reopen the file for an indicator's details,
 * while RTS levels hold everything in pools that their records point into. The database getters
 * come first, since look-ups, tables and conversions take the pointer they return and answer a
 * null one with an empty or neutral result.
 */
#include "Thu.h"

#include "CostValueRecords.h"
#include "Options.h"
#include "Rounding.h"
#include "ThuTexts.h"
#include "VXDataClassObject.h"
#include "VXException.h"
#include "VXFiles.h"
#include "VXMessageBox.h"
#include "VXStream.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// ---- fixed texts ---------------------------------------------------------------------------------

struct ThuTexts {
    std::vector<TVXString> elements;
    std::vector<TVXString> quantityCaptions;
    std::vector<TVXString> mainCaptions;                    // by class index
    std::vector<std::array<TVXString, 9>> subclassCaptions; // by class index
    TVXString undetermined = "Neurčeno"_vx;
    TVXString amount = "Množství:"_vx;
    TVXString crowns = "Kč"_vx;
    TVXString xxx = "xxx";

    // Both caption vectors get one entry per class in table order, so an index from JksoClassIndex
    // fits either of them.
    ThuTexts() {
        for (const char* t : kThuElementNamesUtf8)
            elements.push_back(Utf8ToVX(t));
        for (const char* t : kUrsQuantityCaptionsUtf8)
            quantityCaptions.push_back(Utf8ToVX(t));
        for (const JksoClassTexts& c : kJksoClassesUtf8) {
            mainCaptions.push_back(Utf8ToVX(c.caption));
            std::array<TVXString, 9>& subs = subclassCaptions.emplace_back();
            for (int s = 0; s < 9; ++s)
                subs[s] = Utf8ToVX(c.subclasses[s]);
        }
    }
};

// The texts are converted once, on first use, and then live as long as the program. That is why
// the caption functions can hand out plain character pointers into them.
const ThuTexts& Texts() {
    static const ThuTexts texts;
    return texts;
}

// Returns the position of the class in the caption tables, or -1 for a class without captions.
// Callers must test for -1 before indexing.
int JksoClassIndex(int jkso1) {
    for (int i = 0; i < kJksoCaptionedClasses; ++i)
        if (kJksoClassesUtf8[i].jkso1 == jkso1) return i;
    return -1;
}

// Unit and price unit of the built-in first-publisher codes 0 to 78.
struct UnitPair {
    const char* unit;
    const char* priceUnit;
};

// The limits are tested in rising order, so each range starts just after the one before: 17 to 43
// are m2 and 44 to 57 are m. The texts are UTF-8 literals and have to pass through Utf8ToVX before
// display.
UnitPair BuiltInUnit(int code) {
    if (code <= 16) return {"m3", "Kč/m3"};
    if (code <= 43) return {"m2", "Kč/m2"};
    if (code <= 57) return {"m", "Kč/m"};
    switch (code) {
    case 58:
        return {"obyv.", "Kč/obyv."};
    case 59:
        return {"bytů", "Kč/byt"};
    case 60:
        return {"žáků", "Kč/žáka"};
    case 63:
        return {"lůžek", "Kč/lůžko"};
    case 65:
    case 66:
    case 69:
    case 71:
        return {"míst", "Kč/místo"};
    case 67:
        return {"garáží", "Kč/garáž"};
    case 68:
        return {"stání", "Kč/stání"};
    case 70:
        return {"jídel", "Kč/jídlo"};
    case 73:
        return {"osob", "Kč/osobu"};
    case 75:
        return {"l", "Kč/l"};
    case 76:
        return {"m", "Kč/m"};
    case 77:
        return {"ha", "Kč/ha"};
    default:
        return {"", "Kč"}; // 61, 62, 64, 72, 74, 78
    }
}

// ---- reading the files ---------------------------------------------------------------------------

// A count, length or offset of the file that the file cannot hold.
struct DamagedFile {};

// Reads a price file through a buffer, never past the size the file had when it was opened: what
// does not fit is damage, what the system cannot read raises the stream's error.
class PriceFileReader {
public:
    // Other programs are denied writing while the file is open, so the size taken here stays a
    // valid limit for all later checks.
    explicit PriceFileReader(const TVXString& path) : stream_(path, fmOpenRead | fmShareDenyWrite) {
        size_ = stream_.GetSize();
    }

    uint64_t Size() const { return uint64_t(size_); }
    uint64_t Position() const { return uint64_t(pos_); }
    uint64_t Left() const { return uint64_t(size_ - pos_); }
    // Works on the bytes left rather than on position plus count, so a huge count from the file
    // cannot wrap around and pass.
    void Need(uint64_t count) const {
        if (count > Left()) throw DamagedFile{};
    }

    // Moves only the logical position. The stream itself is repositioned in Fill, so a jump that
    // lands inside the buffer costs no file access. An offset equal to the size is allowed and
    // leaves nothing to read.
    void Seek(uint64_t offset) {
        if (offset > Size()) throw DamagedFile{};
        pos_ = int64_t(offset);
    }

    // Copies from the buffer in pieces and refills it when the position lies outside. With 4 bytes
    // left in the buffer, a read of 10 takes 4, refills and takes the other 6. The check at the
    // start means Fill is only reached with at least one byte left in the file, so the loop always
    // advances.
    void Bytes(void* out, uint64_t count) {
        Need(count);
        auto* target = static_cast<uint8_t*>(out);
        while (count) {
            if (pos_ < bufferStart_ || pos_ >= bufferStart_ + int64_t(buffer_.size())) Fill();
            const int64_t offset = pos_ - bufferStart_;
            const uint64_t take = std::min<uint64_t>(count, buffer_.size() - offset);
            std::memcpy(target, buffer_.data() + offset, take);
            target += take;
            pos_ += int64_t(take);
            count -= take;
        }
    }

    uint8_t U8() {
        uint8_t v;
        Bytes(&v, 1);
        return v;
    }
    // Numbers are put together byte by byte, lowest first, so the result does not depend on the
    // byte order of the machine: 0x34 0x12 gives 0x1234.
    uint16_t U16() {
        uint8_t b[2];
        Bytes(b, 2);
        return uint16_t(b[0] | b[1] << 8);
    }
    uint32_t U32() {
        uint8_t b[4];
        Bytes(b, 4);
        // The bytes are widened to unsigned before the shift; as a plain int, a top byte of 0x80
        // or more would be shifted into the sign bit.
        return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    }
    TVXString Text(uint64_t length) {
        // Checked before the string is allocated, so a damaged length of several gigabytes ends as
        // damage and not as a huge allocation.
        Need(length);
        std::string bytes(length, '\0');
        Bytes(bytes.data(), length);
        return TVXString(bytes);
    }
    // 32-bit length, then that many bytes.
    TVXString Counted() { return Text(U32()); }

private:
    // Loads up to 64 KB starting exactly at the current position, less near the end of the file.
    // The start is recorded last, after the read has succeeded.
    void Fill() {
        const int64_t want = std::min<int64_t>(kBuffer, size_ - pos_);
        buffer_.resize(size_t(want));
        stream_.SetPosition(pos_);
        stream_.ReadBuffer(buffer_.data(), want);
        bufferStart_ = pos_;
    }

    static constexpr int64_t kBuffer = 64 * 1024;
    TFileStream stream_;
    int64_t size_ = 0;
    // Position of the next byte to hand out, always between 0 and size_. It is independent of the
    // stream's own position.
    int64_t pos_ = 0;
    std::vector<uint8_t> buffer_;
    // File offset of the first byte in buffer_. The buffer starts out empty, so the first read
    // fills it.
    int64_t bufferStart_ = 0;
};

constexpr char kUrsSignature[] = "Datovy soubor s cenami firmy URS.\x1A";
// Counts the 33 characters and the 0x1A, but not the zero that ends the literal.
constexpr uint32_t kUrsSignatureLength = 34;
// "Datový soubor RTS Brno" in cp1250, 0x1A and a zero byte.
constexpr char kRtsSignature[] = "Datov\xFD soubor RTS Brno\x1A";
// Here the zero that ends the literal is counted too, as the file stores it: 22 characters, 0x1A
// and the zero.
constexpr uint32_t kRtsSignatureLength = 24;
// The smallest header (two empty texts) and detail record (empty description) the files hold.
constexpr uint64_t kUrsMinHeader = 4 + 2 + 1 + 1 + 4 + 4 + 4;
// In reading order: description length, budget cost, four skipped numbers, six unit codes, six
// quantities and the element prices. It has to follow any change in ReadUrsDetailFrom.
constexpr uint64_t kUrsMinDetail = 4 + 4 + 16 + 6 + 24 + 4 * kThuElementCount;
// The smallest record: length, empty JKSO text, level, prices, unit, table and caption set.
constexpr uint64_t kRtsMinRecord = 4 + 1 + 4 * kRtsVariantCount + 2 + 2 + 2;
// One 16-bit share for each pair of element and price variant.
constexpr uint64_t kRtsShareTableSize = 2 * kThuElementCount * kRtsVariantCount;

TVXString DamagedMessage(const TVXString& path) {
    return "Soubor cen \""_vx + path + "\" je poškozen."_vx;
}

// Splits bytes into count zero-terminated texts; false when fewer are there.
bool SplitTexts(const std::vector<char>& pool, size_t count, std::vector<const char*>& out) {
    out.clear();
    out.reserve(count);
    size_t start = 0;
    while (out.size() < count) {
        const auto zero = std::find(pool.begin() + ptrdiff_t(start), pool.end(), '\0');
        if (zero == pool.end()) return false;
        out.push_back(pool.data() + start);
        start = size_t(zero - pool.begin()) + 1;
    }
    return true;
}

void ReadUrsDetailFrom(PriceFileReader& in, UrsIndicatorDetail& out) {
    out.description = in.Counted();
    out.zrn = in.U32();
    // Four numbers that are not used, read only to bring the position to the unit codes.
    for (int i = 0; i < 4; ++i)
        in.U32();
    for (uint8_t& u : out.units)
        u = in.U8();
    for (uint32_t& q : out.quantities)
        q = in.U32();
    for (uint32_t& p : out.elementPrices)
        p = in.U32();
}

// ---- the two databases of the run ----------------------------------------------------------------

struct PriceDatabases {
    std::unique_ptr<UrsPriceDatabase> urs;
    std::unique_ptr<RtsPriceDatabase> rts;
};

PriceDatabases& Databases() {
    static PriceDatabases databases;
    return databases;
}

TVXString FolderOption(const char* item) {
    TVXString folder = GetOptions(OPT_ADRESAR)->GetString(item);
    // Stored options end with a backslash; either separator, or none, names the same folder.
    if (!folder.IsEmpty()) AddBackslash(RemoveBackslash(folder));
    return folder;
}

// Reads each matching file with the given reader and gives it the next free level number. A
// damaged file takes no number: when the second of three files is damaged, the third becomes level
// 1. The database is returned even when it has no levels. A stream error raised by the reader
// passes through and ends the whole load.
template <typename Database, typename Reader>
std::unique_ptr<Database> LoadFolder(const TVXString& folder, const char* mask, Reader read) {
    std::vector<TVXString> files;
    DirIterator walk(
        folder, TVXString(mask), false, [&files](const TVXString& path) { files.push_back(path); }, nullptr,
        faReadOnly | faHidden | faSysFile | faArchive);
    walk.Run();
    // The walk reports names in order without regard to case, so the level numbers stay the same
    // from run to run.
    auto db = std::make_unique<Database>();
    for (const TVXString& path : files) {
        // Tested before the next file is read, so files beyond the limit are neither opened nor
        // reported as damaged.
        if (db->levels.size() == kThuMaxLevels) break;
        TVXString damage;
        auto level = read(path, damage);
        if (level)
            db->levels.push_back(std::move(level));
        else
            VXMessageBox(damage, "Chyba", MB_OK | MB_ICONSTOP);
    }
    return db;
}

// Looks only at a database that is already loaded and never starts a load. It gives the first
// selectable record of level 0 and its first priced variant; the outputs stay untouched when it
// returns false.
bool FirstRtsIndicatorOfLoaded(uint32_t& row, uint8_t& priceVariant) {
    const RtsPriceDatabase* db = Databases().rts.get();
    if (!db || db->levels.empty()) return false;
    const int32_t first = RtsFindRow(db, 0);
    if (first < 0) return false;
    row = uint32_t(first);
    priceVariant = RtsFirstVariant(db, 0, uint16_t(first));
    return true;
}

// ---- look-up helpers -----------------------------------------------------------------------------

const UrsPriceLevel* UrsLevel(const UrsPriceDatabase* db, uint8_t level) {
    // The range check also turns every level number beyond the loaded ones into a null result,
    // which the look-ups pass on as an empty answer. The pointers inside the range are never null,
    // because LoadFolder stores only levels that were read.
    if (!db || level >= db->levels.size()) return nullptr;
    return db->levels[level].get();
}

const RtsPriceLevel* RtsLevel(const RtsPriceDatabase* db, uint8_t level) {
    if (!db || level >= db->levels.size()) return nullptr;
    return db->levels[level].get();
}

const char* const kGroupShort = "-1";
const char* const kItemShort = "0";

// Zero-based class number, 801 giving 0. It is only used to compare neighbouring headers, and
// callers add 801 again to find the caption.
int MainIndex(const UrsIndicatorHeader& h) {
    return int(h.jkso1) - 801;
}
// The tens digit of the second number less one: 35 gives 2, and callers add 1 to get back to
// subclass 3. Values below 10 give -1, which becomes subclass 0 and so an empty caption.
int SubIndex(const UrsIndicatorHeader& h) {
    return h.jkso2 / 10 - 1;
}

} // namespace

// ---- reading ---------------------------------------------------------------------------------------

std::unique_ptr<UrsPriceLevel> ReadUrsFile(const TVXString& path, TVXString& damage) {
    // Opened outside the try block, so a file that cannot be opened raises the stream's error to
    // the caller. Only wrong content is returned as a damage message with a null level.
    PriceFileReader in(path);
    try {
        auto level = std::make_unique<UrsPriceLevel>();
        level->path = path;
        if (in.U32() != kUrsSignatureLength) throw DamagedFile{};
        char signature[kUrsSignatureLength];
        in.Bytes(signature, kUrsSignatureLength);
        if (std::memcmp(signature, kUrsSignature, kUrsSignatureLength) != 0) throw DamagedFile{};
        level->version = in.U16();
        if (level->version > 1) throw DamagedFile{};
        level->title = in.Counted();
        const uint32_t count = in.U32();
        const uint32_t directory = in.U32();
        in.U32();
        // The headers are found through the directory offset, not by reading on from the title.
        in.Seek(directory);
        // Checked before the headers are allocated. The product is formed in 64 bits, because a
        // damaged 32-bit count times the minimum size could otherwise wrap to a small number and
        // pass.
        in.Need(uint64_t(count) * kUrsMinHeader);
        level->headers.resize(count);
        for (UrsIndicatorHeader& h : level->headers) {
            // This text is not kept, but its length varies, so it must be read to reach the
            // numbers behind it.
            in.Counted();
            h.jkso1 = in.U16();
            h.jkso2 = in.U8();
            h.jkso3 = in.U8();
            h.jkso4 = in.U32();
            h.name = in.Counted();
            h.detailOffset = in.U32();
            // Shows that at least a detail with an empty description fits at the offset. The
            // offset is compared with the size first, since the unsigned difference would wrap for
            // an offset past the end.
            if (h.detailOffset > in.Size() || in.Size() - h.detailOffset < kUrsMinDetail) throw DamagedFile{};
        }
        const uint32_t units = in.U32();
        // Each text takes at least its 4-byte length, which limits the count before memory is
        // reserved.
        in.Need(uint64_t(units) * 4);
        level->unitTexts.reserve(units);
        for (uint32_t i = 0; i < units; ++i)
            level->unitTexts.push_back(in.Counted());
        return level;
    } catch (const DamagedFile&) {
        damage = DamagedMessage(path);
        return nullptr;
    }
}

std::unique_ptr<RtsPriceLevel> ReadRtsFile(const TVXString& path, TVXString& damage) {
    PriceFileReader in(path);
    try {
        auto level = std::make_unique<RtsPriceLevel>();
        level->path = path;
        char signature[kRtsSignatureLength];
        in.Bytes(signature, kRtsSignatureLength);
        if (std::memcmp(signature, kRtsSignature, kRtsSignatureLength) != 0) throw DamagedFile{};
        in.U16();
        level->title = in.Text(in.U16());
        const uint16_t count = in.U16();
        in.U32();
        const uint32_t namesEnd = in.U32();
        in.U32();

        in.Need(uint64_t(count) * kRtsMinRecord);
        level->records.resize(count);
        // Start of each JKSO text as an offset. Pointers cannot be taken inside the loop, because
        // the pool grows with every record and may move; they are set once it has its final size.
        std::vector<size_t> jkso(count);
        for (size_t i = 0; i < count; ++i) {
            RtsIndicator& r = level->records[i];
            const uint32_t length = in.U32();
            in.Need(length);
            jkso[i] = level->jksoPool.size();
            // One byte more than the text, for the zero that the file does not store but the
            // records' character pointers need.
            level->jksoPool.resize(jkso[i] + length + 1);
            in.Bytes(level->jksoPool.data() + jkso[i], length);
            level->jksoPool.back() = '\0';
            r.level = in.U8();
            for (uint32_t& p : r.prices)
                p = in.U32();
            r.unit = in.U16();
            r.shareTable = in.U16();
            r.captionSet = in.U16();
        }
        for (size_t i = 0; i < count; ++i)
            level->records[i].jkso = level->jksoPool.data() + jkso[i];

        // The name pool ends at E: an E inside the records or past the file is damage.
        if (namesEnd < in.Position() || namesEnd > in.Size()) throw DamagedFile{};
        // The name pool has no length of its own: it runs from the end of the records to the
        // stored end offset. The records point into it, so it must keep its size once the texts
        // are split.
        level->namePool.resize(namesEnd - in.Position());
        in.Bytes(level->namePool.data(), level->namePool.size());
        std::vector<const char*> texts;
        if (!SplitTexts(level->namePool, count, texts)) throw DamagedFile{};
        for (size_t i = 0; i < count; ++i)
            level->records[i].name = texts[i];

        const uint16_t tables = in.U16();
        // Limits the table count before the allocation, as for the records above.
        in.Need(uint64_t(tables) * kRtsShareTableSize);
        level->shareTables.resize(tables);
        for (auto& table : level->shareTables)
            for (uint16_t& v : table)
                v = in.U16();

        const uint16_t sets = in.U16();
        // Nine captions a set, each at least its own zero byte.
        in.Need(uint64_t(sets) * 9);
        // The captions take the whole rest of the file, as their length is not stored. SplitTexts
        // then finds out whether enough texts are there.
        level->captionPool.resize(in.Left());
        in.Bytes(level->captionPool.data(), level->captionPool.size());
        if (!SplitTexts(level->captionPool, size_t(sets) * 9, texts)) throw DamagedFile{};
        level->captionSets.resize(sets);
        for (size_t s = 0; s < sets; ++s)
            std::copy_n(texts.begin() + ptrdiff_t(s * 9), 9, level->captionSets[s].begin());
        return level;
    } catch (const DamagedFile&) {
        damage = DamagedMessage(path);
        return nullptr;
    }
}

// Reopens the level's file for each request. The offset was checked at load time, but the file may
// have changed or vanished since, so damage and stream errors alike become false. The output may
// then be partly filled and must not be used.
bool ReadUrsDetail(const UrsPriceLevel& level, const UrsIndicatorHeader& header, UrsIndicatorDetail& out) {
    try {
        PriceFileReader in(level.path);
        in.Seek(header.detailOffset);
        ReadUrsDetailFrom(in, out);
        return true;
    } catch (const DamagedFile&) {
    } catch (const EVXException&) {
    }
    return false;
}

// ---- the databases -----------------------------------------------------------------------------------

UrsPriceDatabase* UrsDatabase() {
    const TVXString folder = FolderOption("Adresar URS");
    if (!FileExist(folder + "URS.dat")) return nullptr;
    PriceDatabases& dbs = Databases();
    if (!dbs.urs) dbs.urs = LoadFolder<UrsPriceDatabase>(folder, "urs*.dat", &ReadUrsFile);
    return dbs.urs->levels.empty() ? nullptr : dbs.urs.get();
}

// Works like UrsDatabase, and in addition registers the function that finds the first RTS
// indicator, but only once at least one level is there for it to search.
RtsPriceDatabase* RtsDatabase() {
    const TVXString folder = FolderOption("Adresar RTS");
    if (!FileExist(folder + "RTSBrno.dat")) return nullptr;
    PriceDatabases& dbs = Databases();
    if (!dbs.rts) {
        dbs.rts = LoadFolder<RtsPriceDatabase>(folder, "rts*.dat", &ReadRtsFile);
        if (!dbs.rts->levels.empty()) PriceIndicatorState().FirstRtsIndicator = &FirstRtsIndicatorOfLoaded;
    }
    return dbs.rts->levels.empty() ? nullptr : dbs.rts.get();
}

// Destroys both databases, so every pointer obtained from them, including the captions in choice
// tables, is invalid afterwards. The registered function is removed too and comes back with the
// next successful load.
void ResetPriceDatabasesForTest() {
    Databases() = PriceDatabases();
    PriceIndicatorState().FirstRtsIndicator = nullptr;
}

// ---- choice tables -------------------------------------------------------------------------------

void TThuSelTable::Add(int32_t code, const char* caption, const char* shortText, uint16_t image) {
    rows_.push_back(SelItem{code, caption, shortText, image});
}

void TThuSelTable::AddNumbered(int32_t code, const char* caption, int32_t shortNumber, uint16_t image) {
    // The number's text is stored in the table, since the row is given only a pointer to its
    // characters. Those characters must stay in place while further numbers are added.
    const std::string& text = texts_.emplace_back(std::to_string(shortNumber));
    rows_.push_back(SelItem{code, caption, text.c_str(), image});
}

namespace {

void AddEnd(TThuSelTable& t, uint16_t image = 0) {
    t.Add(SEL_END, nullptr, nullptr, image);
}
void AddClose(TThuSelTable& t) {
    t.Add(SEL_GROUP_END, nullptr, nullptr, 0);
}

// The row code is the level number that the other look-ups expect. Without a database the table
// holds just the end row.
template <typename Database> TThuSelTable LevelItems(const Database* db) {
    TThuSelTable t;
    if (db)
        for (size_t i = 0; i < db->levels.size(); ++i)
            t.Add(int32_t(i), db->levels[i]->title.c_str(), nullptr, 0);
    AddEnd(t);
    return t;
}

} // namespace

TThuSelTable UrsLevelItems(const UrsPriceDatabase* db) {
    return LevelItems(db);
}

TThuSelTable RtsLevelItems(const RtsPriceDatabase* db) {
    return LevelItems(db);
}

// Builds class groups that hold subclass groups that hold the indicators, each with its header
// index as code. Headers of (class, subclass) 801/1, 801/1, 801/2 give: open 801, open 1, two
// items, close, open 2, one item, close, close. Only neighbours are compared, so a class that
// returns after another one opens a second group.
TThuSelTable UrsIndicatorTree(const UrsPriceDatabase* db, uint8_t level) {
    TThuSelTable t;
    const UrsPriceLevel* l = UrsLevel(db, level);
    if (l && !l->headers.empty()) {
        int prevM = 0, prevS = 0;
        for (size_t i = 0; i < l->headers.size(); ++i) {
            const UrsIndicatorHeader& h = l->headers[i];
            const int m = MainIndex(h), s = SubIndex(h);
            const bool first = i == 0;
            // A new class closes two groups, the subclass and the class; a new subclass alone
            // closes one. The class is tested first because the subclass number may be the same in
            // both classes.
            if (!first && m != prevM) {
                AddClose(t);
                AddClose(t);
            } else if (!first && s != prevS) {
                AddClose(t);
            }
            if (first || m != prevM) t.Add(SEL_GROUP_BEGIN, JksoMainCaption(801 + m), kGroupShort, 0);
            if (first || m != prevM || s != prevS)
                t.Add(SEL_GROUP_BEGIN, JksoSubclassCaption(801 + m, s + 1), kGroupShort, 0);
            t.Add(int32_t(i), h.name.c_str(), kItemShort, 0);
            prevM = m;
            prevS = s;
        }
        // The last class and its subclass are still open after the loop.
        AddClose(t);
        AddClose(t);
    }
    AddEnd(t);
    return t;
}

// A shorter form of the tree, with one row for each run of headers of the same subclass. The row's
// code is the index of the first header in that run, so choosing a subclass selects its first
// indicator.
TThuSelTable UrsItems(const UrsPriceDatabase* db, uint8_t level) {
    TThuSelTable t;
    const UrsPriceLevel* l = UrsLevel(db, level);
    if (l && !l->headers.empty()) {
        int prevM = 0, prevS = 0;
        for (size_t i = 0; i < l->headers.size(); ++i) {
            const UrsIndicatorHeader& h = l->headers[i];
            const int m = MainIndex(h), s = SubIndex(h);
            const bool first = i == 0;
            if (!first && m != prevM) AddClose(t);
            if (first || m != prevM) t.Add(SEL_GROUP_BEGIN, JksoMainCaption(801 + m), kGroupShort, 0);
            if (first || m != prevM || s != prevS)
                t.Add(int32_t(i), JksoSubclassCaption(801 + m, s + 1), kItemShort, 0);
            prevM = m;
            prevS = s;
        }
        AddClose(t);
    }
    AddEnd(t);
    return t;
}

// Turns the flat list of records with depths into a tree. A record followed by a deeper one
// becomes a group, any other an item. Depths 1, 2, 2, 1 give: group, item, item, close, item. A
// group row carries the record index as its short text, because its code is taken by the group
// mark.
TThuSelTable RtsItems(const RtsPriceDatabase* db, uint8_t level) {
    TThuSelTable t;
    if (const RtsPriceLevel* l = RtsLevel(db, level)) {
        const size_t count = l->records.size();
        size_t open = 0;
        for (size_t i = 0; i < count; ++i) {
            const RtsIndicator& r = l->records[i];
            int depth = r.level;
            // The -1 after the last record lies below every depth, so that record always becomes
            // an item and all groups still open are closed.
            const int next = i + 1 < count ? l->records[i + 1].level : -1;
            if (depth >= next) {
                t.Add(int32_t(i), r.name, kItemShort, 0);
            } else {
                t.AddNumbered(SEL_GROUP_BEGIN, r.name, int32_t(i), 0);
                ++open;
            }
            // A group is closed only while one is open, so the tree stays balanced after the last
            // record and after a jump of more than one level.
            for (; next < depth; --depth)
                if (open) {
                    AddClose(t);
                    --open;
                }
        }
    }
    AddEnd(t);
    return t;
}

// Offers the variants that have both a caption and a price; the code is the index into the
// record's prices. Code 9, undetermined, is added whenever the record exists, even if its price is
// 0.
TThuSelTable JksoVariantItems(const RtsPriceDatabase* db, uint8_t level, uint16_t index) {
    TThuSelTable t;
    if (const RtsIndicator* r = RtsRecord(db, level, index)) {
        const std::array<const char*, 9> captions = RtsVariantCaptions(db, level, index);
        for (int k = 0; k < 9; ++k)
            if (*captions[k] && r->prices[k] != 0) t.Add(k, captions[k], nullptr, SEL_NO_IMAGE);
        t.Add(9, Texts().undetermined.c_str(), nullptr, SEL_NO_IMAGE);
    }
    AddEnd(t, SEL_NO_IMAGE);
    return t;
}

// ---- small look-ups ------------------------------------------------------------------------------

int32_t RtsFindRow(const RtsPriceDatabase* db, uint8_t level) {
    const RtsPriceLevel* l = RtsLevel(db, level);
    if (!l) return -1;
    const size_t count = l->records.size();
    for (size_t i = 0; i < count; ++i)
        if (i + 1 == count || l->records[i].level >= l->records[i + 1].level) return int32_t(i);
    return -1;
}

int32_t EmptyHandler(const UrsPriceDatabase*, uint8_t) {
    return 0;
}

// Searches variants 0 to 8. The 9 returned when none is priced is the code of the undetermined
// choice in JksoVariantItems; a missing record gives it as well.
uint8_t RtsFirstVariant(const RtsPriceDatabase* db, uint8_t level, uint16_t index) {
    if (const RtsIndicator* r = RtsRecord(db, level, index))
        for (uint8_t k = 0; k < 9; ++k)
            if (r->prices[k] != 0) return k;
    return 9;
}

std::array<const char*, 9> RtsVariantCaptions(const RtsPriceDatabase* db, uint8_t level, uint16_t index) {
    std::array<const char*, 9> captions;
    // Missing captions are empty strings and never null, so callers can test the first character
    // directly.
    captions.fill("");
    const RtsIndicator* r = RtsRecord(db, level, index);
    const RtsPriceLevel* l = RtsLevel(db, level);
    if (r && r->captionSet < l->captionSets.size()) captions = l->captionSets[r->captionSet];
    return captions;
}

// Common range check for level and index. A result that is not null proves that the level exists
// too, and callers rely on this when they use the level without a test of its own.
const RtsIndicator* RtsRecord(const RtsPriceDatabase* db, uint8_t level, uint16_t index) {
    const RtsPriceLevel* l = RtsLevel(db, level);
    if (!l || index >= l->records.size()) return nullptr;
    return &l->records[index];
}

uint32_t RtsValue(const RtsPriceDatabase* db, uint8_t level, uint16_t index, uint8_t variant) {
    const RtsIndicator* r = RtsRecord(db, level, index);
    return r && variant < kRtsVariantCount ? r->prices[variant] : 0;
}

// Returns the stored shares of one variant in tenths of a percent, so 125 stands for 12.5 %. All
// are zero when the record, the variant or the table does not exist.
std::array<uint16_t, kThuElementCount> RtsShares(const RtsPriceDatabase* db, uint8_t level, uint16_t index,
                                                 uint8_t variant) {
    std::array<uint16_t, kThuElementCount> shares{};
    const RtsIndicator* r = RtsRecord(db, level, index);
    if (!r || variant >= kRtsVariantCount) return shares;
    const RtsPriceLevel* l = RtsLevel(db, level);
    // Only the low byte selects the table, and 255 there means that the record has none.
    const size_t table = r->shareTable & 0xFF;
    if (table == 255 || table >= l->shareTables.size()) return shares;
    // The table is stored element by element, each with the shares of all variants in a row.
    for (int j = 0; j < kThuElementCount; ++j)
        shares[j] = l->shareTables[table][j * kRtsVariantCount + variant];
    return shares;
}

TVXString UrsLevelTitle(const UrsPriceDatabase* db, uint8_t level) {
    const UrsPriceLevel* l = UrsLevel(db, level);
    return l ? l->title : TVXString();
}

TVXString UrsQuantityCaption(const UrsPriceDatabase*, uint8_t, uint8_t unitCode) {
    if (unitCode >= 128) return Texts().amount;
    if (unitCode < kUrsBuiltInUnits) return Texts().quantityCaptions[unitCode];
    return TVXString();
}

// Codes from 128 up refer to the unit texts of the level's own file: 128 is the first, 130 the
// third. Codes between the built-in ones and 128 give an empty text.
TVXString UrsUnitText(const UrsPriceDatabase* db, uint8_t level, uint8_t unitCode) {
    if (unitCode >= 128) {
        const UrsPriceLevel* l = UrsLevel(db, level);
        const size_t i = unitCode - 128;
        return l && i < l->unitTexts.size() ? l->unitTexts[i] : TVXString();
    }
    if (unitCode < kUrsBuiltInUnits) return Utf8ToVX(BuiltInUnit(unitCode).unit);
    return TVXString();
}

// A code that is not built in, including the file's own units, gets the plain currency text.
TVXString UrsPriceUnitText(const UrsPriceDatabase*, uint8_t, uint8_t unitCode) {
    if (unitCode < kUrsBuiltInUnits) return Utf8ToVX(BuiltInUnit(unitCode).priceUnit);
    return Texts().crowns;
}

TVXString EmptyItems(const UrsPriceDatabase*, uint8_t, int32_t) {
    return Texts().xxx;
}

const char* ThuElementName(int element) {
    return element >= 0 && element < kThuElementCount ? Texts().elements[element].c_str() : "";
}

const char* JksoMainCaption(int jkso1) {
    const int i = JksoClassIndex(jkso1);
    return i < 0 ? "" : Texts().mainCaptions[i].c_str();
}

const char* JksoSubclassCaption(int jkso1, int subclass) {
    const int i = JksoClassIndex(jkso1);
    if (i < 0 || subclass < 1 || subclass > 9) return "";
    return Texts().subclassCaptions[i][subclass - 1].c_str();
}

const char* RtsUnitText(uint16_t unitCode) {
    static const char* const units[] = {"m3", "m2", "m"};
    return unitCode < 3 ? units[unitCode] : "";
}

const char* RtsPriceUnitText(uint16_t unitCode) {
    // Kept static because the function returns a pointer into these strings.
    static const TVXString units[] = {"Kč/m3"_vx, "Kč/m2"_vx, "Kč/m"_vx, "Kč"_vx};
    return units[unitCode < 3 ? unitCode : 3].c_str();
}

// ---- records ---------------------------------------------------------------------------------------

namespace {

// The shares stepped towards a sum of 100: each positive share in turn by 0.0001, a share that
// reaches 0 on the way down taking no more steps, until the sum is within 0.00005 of 100 or
// 10 million steps are made (counted at the end of a round). The steps are counted, not walked:
// after r whole rounds a share has taken min(its room, r) steps.
void NormaliseShares(std::array<double, kThuElementCount>& shares, double sum) {
    constexpr double kStep = 0.0001;
    constexpr int64_t kMaxSteps = 10'000'000;
    // Small enough that the sum over all elements stays within half of the 64-bit range, so adding
    // up the rooms cannot overflow.
    constexpr int64_t kUnbounded = std::numeric_limits<int64_t>::max() / (2 * kThuElementCount);
    if (std::fabs(sum - 100.0) <= 0.00005) return;
    const bool down = sum > 100.0;
    // How many steps each share can take: going down, until it is no longer above 0.
    std::array<int64_t, kThuElementCount> room{};
    bool any = false;
    for (int j = 0; j < kThuElementCount; ++j) {
        if (shares[j] <= 0.0) continue;
        // Rounded up, so a partial step counts as a whole one: a share of 0.00025 has room for 3
        // steps.
        room[j] = down ? static_cast<int64_t>(std::ceil(shares[j] / kStep)) : kUnbounded;
        any = true;
    }
    // Without a positive share no step can be taken. This is the case for an indicator with zero
    // budget cost, whose shares then all stay 0.
    if (!any) return;
    const auto stepsAfterRounds = [&](int64_t rounds) {
        int64_t steps = 0;
        for (int64_t r : room)
            steps += std::min(r, rounds);
        return steps;
    };
    // The least number of whole rounds whose steps satisfy `enough` (at most every share's room).
    const auto roundsFor = [&](auto enough) {
        int64_t low = 0, high = 1;
        while (!enough(stepsAfterRounds(high)) && stepsAfterRounds(high) != stepsAfterRounds(high * 2))
            high *= 2;
        while (low < high) {
            const int64_t mid = low + (high - low) / 2;
            if (enough(stepsAfterRounds(mid)))
                high = mid;
            else
                low = mid + 1;
        }
        return low;
    };
    const int64_t wanted = std::llround(std::fabs(sum - 100.0) / kStep);
    // The limit is applied to whole rounds: three shares with enough room reach it after 3,333,334
    // rounds, which is 10,000,002 steps.
    const int64_t cap = stepsAfterRounds(roundsFor([&](int64_t steps) { return steps >= kMaxSteps; }));
    const int64_t steps = std::min(wanted, cap);
    // Whole rounds, then the first shares of the round the last step falls in.
    int64_t rounds = roundsFor([&](int64_t s) { return s > steps; });
    if (rounds > 0) --rounds;
    int64_t extra = steps - stepsAfterRounds(rounds);
    for (int j = 0; j < kThuElementCount; ++j) {
        if (room[j] == 0) continue;
        int64_t taken = std::min(room[j], rounds);
        // The left-over steps go to the first shares that still have room. In the example above
        // the first share takes 2 steps and the second 1, giving 50.0002 and 49.9998.
        if (extra > 0 && room[j] > rounds) {
            ++taken;
            --extra;
        }
        shares[j] += (down ? -kStep : kStep) * static_cast<double>(taken);
    }
}

} // namespace

// Builds a new data object for one URS indicator, or returns null when the row does not exist or
// its detail cannot be read. Nothing here keeps the object, so the caller has to take it over.
TVXDataClassObject* UrsItemToData(const UrsPriceDatabase* db, uint8_t level, int32_t index) {
    // The last-level mark together with index -1 stands for the first indicator of the last loaded
    // level. Both are replaced before the range checks, so ROCNIK stores the real level number.
    if (db && level == kThuLastLevel && index == -1 && !db->levels.empty()) {
        level = uint8_t(db->levels.size() - 1);
        index = 0;
    }
    const UrsPriceLevel* l = UrsLevel(db, level);
    if (!l || index < 0 || size_t(index) >= l->headers.size()) return nullptr;
    const UrsIndicatorHeader& h = l->headers[size_t(index)];
    UrsIndicatorDetail d;
    // Read before the object is created, so a failure leaves nothing to free.
    if (!ReadUrsDetail(*l, h, d)) return nullptr;

    auto* r = new TVXDataClassObject(DC_THU_ITEM());
    r->SetByte("Typ", 0);
    TVXString jkso;
    // The four parts are joined without separators or padding: 801, 35, 1 and 2 give "8013512".
    jkso.PrintF("%u%u%u%d", unsigned(h.jkso1), unsigned(h.jkso2), unsigned(h.jkso3), int32_t(h.jkso4));
    r->SetString("JKSO", jkso);
    r->SetString("NAZEV", h.name);
    r->SetString("POPIS", d.description);
    r->SetDword("ZRN", d.zrn * 1000u);
    for (uint16_t i = 0; i < 6; ++i) {
        r->SetByte("MJ.%", d.units[i], i);
        r->SetDouble("MN.%", double(d.quantities[i]), i);
        // The cost is stored in thousands: 2500 with a quantity of 500 gives a unit price of 5000.
        // The field is left unset for a zero quantity, which would divide by zero.
        if (d.quantities[i] != 0) r->SetDouble("JC.%", double(d.zrn) * 1000.0 / double(d.quantities[i]), i);
    }
    std::array<double, kThuElementCount> shares{};
    double sum = 0.0;
    for (int j = 0; j < kThuElementCount; ++j) {
        r->SetDword("PC.%", d.elementPrices[j] * 1000u, uint16_t(j));
        // Without a budget cost there is nothing to share out.
        shares[j] = d.zrn == 0 ? 0.0 : double(d.elementPrices[j]) / double(d.zrn) * 100.0;
        sum += shares[j];
    }
    // The element prices need not add up exactly to the budget cost, so the percentages are
    // adjusted to 100 before they are stored. The element prices themselves are stored unadjusted.
    NormaliseShares(shares, sum);
    for (int j = 0; j < kThuElementCount; ++j)
        r->SetDouble("OP.%", shares[j], uint16_t(j));
    r->SetByte("ROCNIK", level);
    return r;
}

// The RTS counterpart of UrsItemToData. It needs no file access, as the whole record is in memory,
// and returns null only when the record does not exist.
TVXDataClassObject* RtsItemToData(const RtsPriceDatabase* db, uint8_t level, uint16_t index) {
    // The index is unsigned here, so 0xFFFF takes the part that -1 has for URS.
    if (db && level == kThuLastLevel && index == 0xFFFF && !db->levels.empty()) {
        level = uint8_t(db->levels.size() - 1);
        index = 0;
    }
    const RtsPriceLevel* l = RtsLevel(db, level);
    const RtsIndicator* rec = RtsRecord(db, level, index);
    if (!rec) return nullptr;

    auto* r = new TVXDataClassObject(DC_THU_ITEM());
    r->SetByte("Typ", 1);
    r->SetDword("INDEX", index);
    // Price 9 belongs to the undetermined variant, so the object starts out without a choice among
    // the captioned ones. The shares below are taken from the same column.
    const double price = double(rec->prices[9]);
    r->SetDouble("JC.%", price, 0);
    const uint8_t unit = uint8_t(rec->unit & 0xFF);
    r->SetByte("MJ.%", unit, 0);
    r->SetString("JEDNOTKA", TVXString(RtsUnitText(unit)));
    const size_t table = rec->shareTable & 0xFF;
    // Without a share table the OP and PC fields are not set at all, unlike RtsShares, which
    // returns zeros.
    if (table != 255 && table < l->shareTables.size()) {
        for (int j = 0; j < kThuElementCount; ++j) {
            const double share = l->shareTables[table][j * kRtsVariantCount + 9] * 0.1;
            r->SetDouble("OP.%", share, uint16_t(j));
            // A share above 100 % of a large price would not fit the stored Dword.
            const double elementPrice = std::trunc(share * price * 0.01);
            r->SetDword("PC.%", elementPrice >= 4294967295.0 ? 0xFFFFFFFFu : uint32_t(elementPrice),
                        uint16_t(j));
        }
    }
    r->SetDouble("U CENA", RoundTo2(price));
    r->SetString("NAZEV", TVXString(rec->name));
    r->SetString("JKSO", TVXString(rec->jkso));
    r->SetByte("ROCNIK", level);
    return r;
}
