// Loading "LEXIKON.DAT" and the look-ups over it. The file comes from outside: every offset, count
// and length is checked against the file's size before it is used, and a damaged file ends in
// error 255, never in a read out of bounds.

#include "LexikonData.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <dlfcn.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Carries no detail: the catch blocks below turn it into an error code, null or false, so it does
// not leave the class's methods.
struct TLexReadError {};

// The file's bytes, read whole once: the look-ups read history rows and names from memory instead of
// opening the file at every call. False when it is missing or no regular file.
bool ReadWholeFile(const std::string& path, std::string& bytes) {
    // Clearing first means that a failed open cannot leave bytes of an earlier file behind.
    bytes.clear();
    if (path.empty()) return false;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    // On Linux a directory can be opened for reading too, so the type has to be asked for. Asking
    // the open descriptor instead of the path makes sure that the file tested is the file read.
    struct stat st {};
    bool ok = fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode);
    if (ok) {
        // An empty file still counts as read and gives true. `Load` then fails at its first 16-bit
        // read and reports damaged data, not a missing file.
        bytes.resize(static_cast<size_t>(st.st_size));
        // A file that shrank meanwhile keeps what could be read; every read is checked below.
        bytes.resize(bytes.empty() ? 0 : std::fread(bytes.data(), 1, bytes.size(), f));
    }
    std::fclose(f);
    if (!ok) bytes.clear();
    return ok;
}

// The file's bytes read with every read checked against their size.
class TLexFile {
public:
    // bytes is null when no file was loaded.
    explicit TLexFile(const std::string* bytes) : bytes_(bytes) {}
    TLexFile(const TLexFile&) = delete;
    TLexFile& operator=(const TLexFile&) = delete;

    bool IsOpen() const { return bytes_ != nullptr; }
    uint64_t Size() const { return bytes_ ? bytes_->size() : 0; }
    // Cannot wrap below zero, because `Seek` and `Read` keep `pos_` at or below the size.
    uint64_t Remaining() const { return Size() - pos_; }
    void Need(uint64_t n) const {
        // Compares with what is left instead of adding `n` to the position, so a huge `n` cannot
        // overflow its way past the test.
        if (n > Remaining()) throw TLexReadError{};
    }
    void Seek(uint64_t pos) {
        // A position equal to the size is allowed, as an empty table may stand at the very end.
        // Reading a byte there throws.
        if (!bytes_ || pos > Size()) throw TLexReadError{};
        pos_ = pos;
    }
    void Read(void* data, size_t n) {
        // The test comes before the copy, so a failed read changes neither the caller's buffer nor
        // the position.
        Need(n);
        // With no file loaded the size is 0 and only `n` = 0 gets this far. The condition then
        // keeps the null `bytes_` from being followed.
        if (n) std::memcpy(data, bytes_->data() + pos_, n);
        pos_ += n;
    }
    uint8_t U8() {
        uint8_t b[1];
        Read(b, 1);
        return b[0];
    }
    uint16_t U16() {
        uint8_t b[2];
        Read(b, 2);
        // The low byte comes first whatever the host's byte order: the bytes 34 12 (hex) give
        // 0x1234.
        return static_cast<uint16_t>(b[0] | b[1] << 8);
    }
    uint32_t U32() {
        uint8_t b[4];
        Read(b, 4);
        // Each byte is widened to unsigned before the shift. As a plain int, a top byte of 0x80 or
        // more would be shifted into the sign bit.
        return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    }
    double F64() {
        uint8_t b[8];
        Read(b, 8);
        // Starts with the last byte, so the first one stored ends up lowest. The finished bit
        // pattern is then copied into the double, which avoids reading an integer through a double
        // pointer.
        uint64_t v = 0;
        for (int i = 7; i >= 0; --i)
            v = v << 8 | b[i];
        double d;
        std::memcpy(&d, &v, sizeof d);
        return d;
    }
    // A text of `n` stored bytes, the terminating zero among them; cut at its first zero.
    std::string Text(size_t n) {
        // The buffer is made before the length is checked. That stays cheap because the callers
        // pass an 8-bit or 16-bit length, 65535 at most.
        std::string s(n, '\0');
        Read(s.data(), n);
        const size_t z = s.find('\0');
        if (z != std::string::npos) s.resize(z);
        return s;
    }
    // The length byte counts all stored bytes, so the position moves past them even when the text
    // is cut. The bytes 03 41 42 00 give "AB" and move four bytes on.
    std::string Text8() { return Text(U8()); }
    std::string Text16() { return Text(U16()); }

private:
    const std::string* bytes_;
    uint64_t pos_ = 0;
};

// The rows of a code in table order, from an index of (code, row) pairs sorted by both.
template <class F>
void EachRowOf(const std::vector<std::pair<uint32_t, uint32_t>>& index, uint32_t code, F f) {
    // Row 0 makes this the smallest possible pair for the code, so the search lands on the code's
    // first row. The callback returns true to go on and false to stop.
    auto it = std::lower_bound(index.begin(), index.end(), std::make_pair(code, uint32_t(0)));
    for (; it != index.end() && it->first == code; ++it)
        if (!f(it->second)) return;
}

// Stores row numbers, not pointers. Sorting by the whole pair keeps rows of equal code in table
// order, and "the first valid row" depends on that.
template <class Row, class Key>
std::vector<std::pair<uint32_t, uint32_t>> IndexBy(const std::vector<Row>& rows, Key key) {
    std::vector<std::pair<uint32_t, uint32_t>> index;
    index.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        index.emplace_back(key(rows[i]), static_cast<uint32_t>(i));
    std::sort(index.begin(), index.end());
    return index;
}

bool ValidAt(uint32_t d, uint32_t from, uint32_t to) {
    // Both ends belong to the range: a row from 100 to 200 is valid on day 100 and on day 200. A
    // row whose start lies after its end is valid on no day.
    return from <= d && d <= to;
}

// The name of `wanted` in `folder`, matched without regard to case; the exact name when none is there.
std::string FindInFolder(const std::string& folder, const char* wanted) {
    std::string exact = folder + wanted;
    struct stat st {};
    // The exact spelling is tried first, which saves reading the directory and settles the choice
    // when several names differ only in case.
    if (stat(exact.c_str(), &st) == 0) return exact;
    if (DIR* dir = opendir(folder.empty() ? "/" : folder.c_str())) {
        while (dirent* e = readdir(dir))
            if (strcasecmp(e->d_name, wanted) == 0) {
                exact = folder + e->d_name;
                break;
            }
        closedir(dir);
    }
    // The caller gets a path even when nothing matched. Opening it fails in `Load`, which reports
    // the missing file.
    return exact;
}

// Upper-cased texts compared over the shorter of the two lengths.
bool SameStart(const char* a, const char* b) {
    // The order of the arguments makes no difference: "Olomouc" and "Olomouc-město" are compared
    // over 7 bytes either way. An empty text matches everything, which is why `KUForCast` sorts
    // out empty names beforehand.
    const size_t n = std::min(std::strlen(a), std::strlen(b));
    return LexUpperCase(std::string(a, n)) == LexUpperCase(std::string(b, n));
}

bool SameName(const char* a, const char* b) {
    // The lengths are compared first, since `SameStart` alone would accept a name that merely
    // continues the other.
    return std::strlen(a) == std::strlen(b) && SameStart(a, b);
}

const char* NonNull(const char* s) {
    // `PoolText` and `AreaName` may return null. The lists pass them through here so that their
    // texts can be compared and read without a test.
    return s ? s : "";
}

void SortByText(std::vector<TLexStrCode>& list) {
    // The sort is stable, so entries with equal texts stay in table order and the result is the
    // same at each call.
    std::stable_sort(list.begin(), list.end(), [](const TLexStrCode& a, const TLexStrCode& b) {
        return LexStrCmp(a.Text, b.Text) < 0;
    });
}

} // namespace

// ---- path ----

std::string TLexikonData::GetModuleDir() {
    Dl_info info{};
    // Asks the loader which module holds this very function. When the code is in a shared library,
    // the answer is the library's file and not the program's.
    if (dladdr(reinterpret_cast<void*>(&TLexikonData::GetModuleDir), &info) == 0) return {};
    std::string name = info.dli_fname ? info.dli_fname : "";
    if (name.empty() || name[0] != '/') {
        // The main program may be reported by the name it was started with; its absolute path is
        // known to the kernel. A relative name is never resolved against the working directory.
        char exe[4096];
        // readlink writes no terminating zero, so one byte of the buffer is kept free for it.
        const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
        if (n <= 0) return {};
        exe[n] = '\0';
        const std::string self = exe;
        const std::string base = name.substr(name.rfind('/') == std::string::npos ? 0 : name.rfind('/') + 1);
        // The kernel's link names the main program, so it helps only if that is the module in
        // question. "./app" with "/opt/x/app" agrees in the last part and gives "/opt/x/". A
        // library reported by a relative name does not agree and gives an empty folder.
        if (!name.empty() && self.substr(self.rfind('/') + 1) != base) return {};
        name = self;
    }
    // The final slash is kept, because `FindInFolder` simply appends the file name.
    return name.substr(0, name.rfind('/') + 1);
}

// ---- loading ----

TLexikonData::TLexikonData() {
    const std::string dir = GetModuleDir();
    if (dir.empty()) {
        lastError_ = LEX_ERR_NO_FILE;
        return;
    }
    Load(FindInFolder(dir, FileName));
}

TLexikonData::TLexikonData(const std::string& folderOrFile) {
    struct stat st {};
    // Only an existing directory is searched. Any other text, an empty or unknown one included,
    // goes to `Load` as a file name and ends there in the missing-file error.
    if (!folderOrFile.empty() && stat(folderOrFile.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        std::string dir = folderOrFile;
        if (dir.back() != '/') dir += '/';
        Load(FindInFolder(dir, FileName));
    } else {
        Load(folderOrFile);
    }
}

TLexikonData::~TLexikonData() = default;

const TLexDirEntry& TLexikonData::Dir(int entry) const {
    static const TLexDirEntry none;
    // Callers count entries from 1 to 9 while the array starts at 0, so entry 5 is `dir_[4]`.
    // Other numbers get one shared default entry, which is static so that the returned reference
    // stays good.
    return entry >= 1 && entry <= 9 ? dir_[entry - 1] : none;
}

void TLexikonData::Load(const std::string& path) {
    path_ = path;
    loaded_ = ReadWholeFile(path, file_);
    TLexFile f(Bytes());
    if (!f.IsOpen()) {
        lastError_ = LEX_ERR_NO_FILE;
        return;
    }
    try {
        version_ = f.U16();
        // The version decides the row layouts, so a newer file is refused before anything that
        // follows is interpreted.
        if (version_ > LEX_MAX_VERSION) {
            lastError_ = LEX_ERR_VERSION;
            path_.clear();
            Forget();
            return;
        }
        header_ = f.Text16();
        if (version_ >= 4) dataVersion_ = f.Text16();
        // Seven entries take 6 bytes and the two at index 5 and 6 take 10, as those sections are
        // measured in bytes as well. The directory is thus 7 * 6 + 2 * 10 = 62 bytes long.
        for (int i = 0; i < 9; ++i) {
            dir_[i].Count = f.U16();
            dir_[i].Offset = f.U32();
            if (i == 5 || i == 6) dir_[i].Size = f.U32();
        }
        const uint64_t fileSize = f.Size();

        // String pool.
        f.Seek(dir_[6].Offset);
        // Must precede the allocation: a damaged 32-bit size could otherwise ask for up to 4 GB.
        f.Need(dir_[6].Size);
        pool_.assign(dir_[6].Size, '\0');
        f.Read(pool_.data(), pool_.size());
        // One more zero ends a last text that was stored without a terminator, so an offset below
        // `poolSize` leads to a terminated string.
        pool_ += '\0';
        const uint64_t poolSize = dir_[6].Size;
        auto poolOk = [poolSize](uint32_t off) {
            if (off >= poolSize) throw TLexReadError{};
        };
        // Rows point into the file at history rows (a 16-bit count at least) and area names.
        auto historyOk = [fileSize](uint32_t off) {
            // Added in 64 bits; in 32 bits an offset of 0xFFFFFFFF plus 2 would wrap to 1 and
            // pass. Only the count is covered here, the history rows are checked when a look-up
            // reads them.
            if (uint64_t(off) + 2 > fileSize) throw TLexReadError{};
        };
        const uint64_t nameBase = dir_[5].Offset;
        auto nameOk = [fileSize, nameBase](uint32_t off) {
            // Covers the name's length byte. Whether the text after it fits is found out in
            // `AreaName`.
            if (nameBase + off + 1 > fileSize) throw TLexReadError{};
        };

        // The only jump to a table. The others are read on from where the one before ended, so
        // each row must consume exactly its stored bytes or all later tables shift.
        f.Seek(dir_[0].Offset);
        // A row is 1 + 1 + 4 + 4 + 4 = 14 bytes. Checking the whole table first keeps a false
        // count from reserving memory for rows that are not there.
        f.Need(uint64_t(dir_[0].Count) * 14);
        regions_.reserve(dir_[0].Count);
        for (unsigned i = 0; i < dir_[0].Count; ++i) {
            TLexRegion r;
            r.KodKraje = f.U8();
            r.Reserved = f.U8();
            r.Nazev = f.U32();
            r.PlatnostOd = f.U32();
            r.PlatnostDo = f.U32();
            poolOk(r.Nazev);
            regions_.push_back(r);
        }
        f.Need(uint64_t(dir_[1].Count) * 14);
        districts_.reserve(dir_[1].Count);
        for (unsigned i = 0; i < dir_[1].Count; ++i) {
            TLexDistrict r;
            r.KodKraje = f.U8();
            r.KodOkresu = f.U8();
            r.Nazev = f.U32();
            r.PlatnostOd = f.U32();
            r.PlatnostDo = f.U32();
            poolOk(r.Nazev);
            districts_.push_back(r);
        }
        // Two bytes and six 32-bit fields make 26. Before version 3 the part's own code is
        // missing, which leaves 22.
        f.Need(uint64_t(dir_[2].Count) * (version_ >= 3 ? 26 : 22));
        parts_.reserve(dir_[2].Count);
        for (unsigned i = 0; i < dir_[2].Count; ++i) {
            TLexPart r;
            r.Reserved1 = f.U8();
            r.Reserved2 = f.U8();
            r.KodObce = f.U32();
            // In older files a part takes the code of its municipality, so several parts may share
            // one code.
            r.KodCasti = version_ >= 3 ? f.U32() : r.KodObce;
            r.Nazev = f.U32();
            r.PSC = f.U32();
            r.PlatnostOd = f.U32();
            r.PlatnostDo = f.U32();
            poolOk(r.Nazev);
            parts_.push_back(r);
        }
        std::map<uint32_t, uint32_t> withoutCode; // municipality -> its parts without a code so far
        // Runs parallel to `parts_`: the same index means the same part. Numbering covers rows of
        // all dates, so a made-up code does not change with the date asked for. The second part
        // without a code in municipality K gets K * LEX_PART_OF_OBEC + 2.
        partCodes_.reserve(parts_.size());
        for (const TLexPart& r : parts_)
            partCodes_.push_back(r.KodCasti != LEX_NO_CODE
                                     ? r.KodCasti
                                     : r.KodObce * LEX_PART_OF_OBEC + ++withoutCode[r.KodObce]);
        f.Need(uint64_t(dir_[3].Count) * 22);
        obce_.reserve(dir_[3].Count);
        for (unsigned i = 0; i < dir_[3].Count; ++i) {
            TLexObec r;
            r.KodKraje = f.U8();
            r.KodOkresu = f.U8();
            r.KodObce = f.U32();
            r.Nazev = f.U32();
            r.History = f.U32();
            r.PlatnostOd = f.U32();
            r.PlatnostDo = f.U32();
            poolOk(r.Nazev);
            historyOk(r.History);
            obce_.push_back(r);
        }
        // Four single bytes and six 32-bit fields make 28. The `Sidlo` byte exists from version 5
        // on, older rows have 27 and get 0 for it.
        f.Need(uint64_t(dir_[4].Count) * (version_ >= 5 ? 28 : 27));
        areas_.reserve(dir_[4].Count);
        for (unsigned i = 0; i < dir_[4].Count; ++i) {
            TLexKU r;
            r.KodKraje = f.U8();
            r.KodOkresu = f.U8();
            r.KodObce = f.U32();
            r.NameOffset = f.U32();
            r.History = f.U32();
            r.KodKU = f.U32();
            r.KodUradu = f.U8();
            r.Sidlo = version_ >= 5 ? f.U8() : 0;
            r.PlatnostOd = f.U32();
            r.PlatnostDo = f.U32();
            nameOk(r.NameOffset);
            historyOk(r.History);
            areas_.push_back(r);
        }
        // Variable rows: at least their fixed part must be left for each counted row.
        f.Need(uint64_t(dir_[7].Count) * 7);
        offices_.reserve(dir_[7].Count);
        for (unsigned i = 0; i < dir_[7].Count; ++i) {
            TLexOffice r;
            r.Cislo = f.U16();
            r.Nazev = f.Text8();
            r.Adresa = f.Text8();
            r.Telefon = f.Text8();
            r.Fax = f.Text8();
            r.Email = f.Text8();
            offices_.push_back(std::move(r));
        }
        // The least a row can take is 19 bytes: 4 + 1 for the code and the part, 6 length bytes of
        // empty texts, and 8 for the two dates.
        f.Need(uint64_t(dir_[8].Count) * 19);
        priceMaps_.reserve(dir_[8].Count);
        for (unsigned i = 0; i < dir_[8].Count; ++i) {
            TLexPriceMapRow r;
            r.KodObce = f.U32();
            r.Cast = f.U8();
            r.Nazev = f.Text8();
            r.CisloVyhlasky = f.Text8();
            r.DatumVyhlasky = f.Text8();
            r.CastkaVestniku = f.Text8();
            r.DatumVestniku = f.Text8();
            r.PlatnostOd = f.U32();
            r.PlatnostDo = f.U32();
            r.Www = f.Text8();
            priceMaps_.push_back(std::move(r));
        }
    } catch (const TLexReadError&) {
        // Rows already stored and the string pool are kept, but the file's bytes go. Later calls
        // therefore still find codes and pooled names, while area names and histories can no
        // longer be read.
        lastError_ = LEX_ERR_DATA;
        path_.clear();
        Forget();
    }
    // What was read before an error still answers, as it did when every look-up scanned the rows.
    areasByCode_ = IndexBy(areas_, [](const TLexKU& r) { return r.KodKU; });
    // The indexes hold row numbers, so the tables must not be reordered or shortened after this
    // point.
    obceByCode_ = IndexBy(obce_, [](const TLexObec& r) { return r.KodObce; });
    priceMapsByObec_ = IndexBy(priceMaps_, [](const TLexPriceMapRow& r) { return r.KodObce; });
}

void TLexikonData::Forget() {
    loaded_ = false;
    file_.clear();
    // clear() alone would keep the capacity, and with it the memory of the whole file.
    file_.shrink_to_fit();
}

const char* TLexikonData::PoolText(uint32_t offset) const {
    // The pool is one byte longer than stored, so this accepts exactly the stored offsets. With 10
    // stored bytes, offset 9 passes (10 < 11) and offset 10 gives null, as does any offset into an
    // empty pool.
    return offset + uint64_t(1) < pool_.size() ? pool_.data() + offset : nullptr;
}

const char* TLexikonData::AreaName(const TLexKU& row) const {
    // The row's address is turned into its index, so `row` has to be the element of `areas_`
    // itself. A copy, even an equal one, gives null.
    if (areas_.empty() || &row < areas_.data() || &row >= areas_.data() + areas_.size()) return nullptr;
    const size_t index = static_cast<size_t>(&row - areas_.data());
    // Held until the name is in the cache, so that concurrent calls cannot change the map
    // together. The returned text outlives the lock, since inserting into a standard map does not
    // move the entries already there.
    std::lock_guard<std::mutex> lock(cacheMutex_);
    auto it = areaNames_.find(index);
    if (it != areaNames_.end()) return it->second.c_str();
    TLexFile f(Bytes());
    if (!f.IsOpen()) return nullptr;
    try {
        // Name offsets count from the start of the name section, not from the start of the file.
        f.Seek(uint64_t(AreaNameBase()) + row.NameOffset);
        std::string name = f.Text8();
        return areaNames_.emplace(index, std::move(name)).first->second.c_str();
    } catch (const TLexReadError&) {
        return nullptr;
    }
}

// ---- look-ups ----

int TLexikonData::FindKU(uint32_t d, uint32_t kodKU, TLexArea* out) const {
    // The result is collected in a local record and copied to `out` near the end, so early returns
    // leave the caller's record as it was.
    if (!out) return LEX_ERR_DATA;
    // The first row valid at d, else the last row of the code.
    const TLexKU* area = nullptr;
    bool valid = false;
    EachRowOf(areasByCode_, kodKU, [&](uint32_t row) {
        area = &areas_[row];
        valid = ValidAt(d, area->PlatnostOd, area->PlatnostDo);
        return !valid;
    });
    if (!area) return LEX_ERR_NOT_FOUND;
    const TLexObec* obec = nullptr;
    EachRowOf(obceByCode_, area->KodObce, [&](uint32_t row) {
        obec = &obce_[row];
        if (!ValidAt(d, obec->PlatnostOd, obec->PlatnostDo)) return true;
        valid = true;
        return false;
    });
    if (!obec) return LEX_ERR_NOT_FOUND;

    TLexArea rec;
    {
        TLexFile f(Bytes());
        if (!f.IsOpen()) return LEX_ERR_NO_FILE;
        try {
            f.Seek(area->History);
            const uint16_t n = f.U16();
            // A history row here has 8 + 1 + 1 + 4 + 4 = 18 bytes. The count comes from the file,
            // so the whole block is checked before the loop.
            f.Need(uint64_t(n) * 18);
            for (unsigned i = 0; i < n; ++i) {
                TLexKUHistory h;
                h.PrumCenaZem = f.F64();
                h.KodPrirazkyZP = f.U8();
                h.IsSatelit = f.U8();
                h.PlatnostOd = f.U32();
                h.PlatnostDo = f.U32();
                // The first row valid at the day wins. If there is none, the record keeps its
                // default values and the look-up goes on without an error.
                if (ValidAt(d, h.PlatnostOd, h.PlatnostDo)) {
                    rec.PrumCenaZem = h.PrumCenaZem;
                    rec.KodPrirazkyZP = h.KodPrirazkyZP;
                    rec.IsSatelit = h.IsSatelit;
                    break;
                }
            }
            // An absolute position, so it does not matter where the loop above stopped.
            f.Seek(obec->History);
            const uint16_t m = f.U16();
            // 3 single bytes, 3 numbers of 4, 3 more bytes, the 4-byte `PSC` and two dates make 3
            // + 12 + 3 + 4 + 8 = 30.
            f.Need(uint64_t(m) * 30);
            for (unsigned i = 0; i < m; ++i) {
                TLexObecHistory h;
                h.Statut = f.U8();
                h.PocetCasti = f.U8();
                h.PocetKU = f.U8();
                h.Vymera = f.U32();
                h.PocetObyvatel = f.U32();
                h.PocetPracujicich = f.U32();
                h.Vybaveni = f.U8();
                h.IsOkres = f.U8();
                h.KodCenySP = f.U8();
                h.PSC = f.U32();
                h.PlatnostOd = f.U32();
                h.PlatnostDo = f.U32();
                if (ValidAt(d, h.PlatnostOd, h.PlatnostDo)) {
                    rec.Statut = h.Statut;
                    rec.PocetCasti = h.PocetCasti;
                    rec.PocetKU = h.PocetKU;
                    rec.Vymera = h.Vymera;
                    rec.PocetObyvatel = h.PocetObyvatel;
                    rec.PocetPracujicich = h.PocetPracujicich;
                    rec.Vybaveni = h.Vybaveni;
                    rec.IsOkres = h.IsOkres;
                    rec.KodCenySP = h.KodCenySP;
                    rec.PSC = h.PSC;
                    break;
                }
            }
        } catch (const TLexReadError&) {
            lastError_ = LEX_ERR_DATA;
            return LEX_ERR_DATA;
        }
    }
    rec.NazevKU = AreaName(*area);
    if (!rec.NazevKU) {
        lastError_ = LEX_ERR_DATA;
        return LEX_ERR_DATA;
    }
    rec.NazevObce = PoolText(obec->Nazev);
    rec.KodKraje = obec->KodKraje;
    rec.KodOkresu = obec->KodOkresu;
    rec.KodObce = obec->KodObce;
    rec.KodKU = area->KodKU;
    rec.KodUradu = area->KodUradu;
    rec.Sidlo = area->Sidlo;
    *out = rec;
    // The record has been handed over in both cases. With LEX_ERR_NOT_VALID the caller holds data
    // of rows that do not cover the day.
    return valid ? LEX_OK : LEX_ERR_NOT_VALID;
}

const char* TLexikonData::RegionName(uint32_t d, uint32_t kodKraje) const {
    // A code may have several rows for different periods, so the day is part of the match. Null
    // means that no row fits both.
    for (const TLexRegion& r : regions_)
        if (r.KodKraje == kodKraje && ValidAt(d, r.PlatnostOd, r.PlatnostDo)) return PoolText(r.Nazev);
    return nullptr;
}

const char* TLexikonData::DistrictName(uint32_t d, uint32_t kodKraje, uint32_t kodOkresu) const {
    for (const TLexDistrict& r : districts_)
        if (r.KodKraje == kodKraje && r.KodOkresu == kodOkresu && ValidAt(d, r.PlatnostOd, r.PlatnostDo))
            return PoolText(r.Nazev);
    return nullptr;
}

const char* TLexikonData::MunicipalityName(uint32_t d, uint32_t kodObce, uint8_t* kodKraje,
                                           uint8_t* kodOkresu) const {
    for (const TLexObec& r : obce_)
        if (r.KodObce == kodObce && ValidAt(d, r.PlatnostOd, r.PlatnostDo)) {
            // Written only on a hit, and either pointer may be null. A caller that reads them
            // after a miss must have set them beforehand.
            if (kodKraje) *kodKraje = r.KodKraje;
            if (kodOkresu) *kodOkresu = r.KodOkresu;
            return PoolText(r.Nazev);
        }
    return nullptr;
}

TLexPriceMap TLexikonData::FindPriceMap(uint32_t d, uint32_t kodObce) const {
    // Returned with its default values when no row is valid. Otherwise its texts point into the
    // stored rows and are good as long as those are.
    TLexPriceMap m;
    EachRowOf(priceMapsByObec_, kodObce, [&](uint32_t row) {
        const TLexPriceMapRow& r = priceMaps_[row];
        if (!ValidAt(d, r.PlatnostOd, r.PlatnostDo)) return true;
        m.KodObce = r.KodObce;
        m.Cast = r.Cast;
        m.Nazev = r.Nazev.c_str();
        m.CisloVyhlasky = r.CisloVyhlasky.c_str();
        m.DatumVyhlasky = r.DatumVyhlasky.c_str();
        m.CastkaVestniku = r.CastkaVestniku.c_str();
        m.DatumVestniku = r.DatumVestniku.c_str();
        m.PlatnostOd = r.PlatnostOd;
        m.PlatnostDo = r.PlatnostDo;
        m.Www = r.Www.c_str();
        return false;
    });
    return m;
}

const TLexOffice* TLexikonData::FindOffice(uint32_t cislo) const {
    for (const TLexOffice& r : offices_)
        if (r.Cislo == cislo) return &r;
    return nullptr;
}

uint32_t TLexikonData::FirstKUForObec(uint32_t d, uint32_t kodObce) const {
    // Null when the municipality has no row valid at the day. The name tests are then skipped and
    // the first valid area is the answer.
    const char* obec = MunicipalityName(d, kodObce);
    const TLexKU* first = nullptr;
    const TLexKU* start = nullptr;
    // The area of the very name wins over one whose name only begins like it ("Olomouc-město" for
    // "Olomouc", but "Osová Bítýška", not "Osová", for "Osová Bítýška").
    for (const TLexKU& r : areas_) {
        // Three choices are tracked in one pass: an equal name returns at once, then comes the
        // first name with the same start, then the first valid area of all. 0 means that there was
        // no valid area.
        if (r.KodObce != kodObce || !ValidAt(d, r.PlatnostOd, r.PlatnostDo)) continue;
        if (!first) first = &r;
        const char* name = AreaName(r);
        if (!obec || !name || !*name || !SameStart(name, obec)) continue;
        if (SameName(name, obec)) return r.KodKU;
        if (!start) start = &r;
    }
    if (start) return start->KodKU;
    return first ? first->KodKU : 0;
}

uint32_t TLexikonData::PartCode(size_t row) const {
    return row < partCodes_.size() ? partCodes_[row] : LEX_NO_CODE;
}

uint32_t TLexikonData::KUForCast(uint32_t d, uint32_t kodCasti) const {
    // "No code" names no part: it would otherwise find whichever part without a code comes first.
    if (kodCasti == LEX_NO_CODE) return 0;
    for (size_t i = 0; i < parts_.size(); ++i) {
        const TLexPart& p = parts_[i];
        // The first valid part with the code decides, and parts after it are not tried. In files
        // before version 3 that is the municipality's first valid part, as they all share its
        // code.
        if (PartCode(i) != kodCasti || !ValidAt(d, p.PlatnostOd, p.PlatnostDo)) continue;
        const char* part = NonNull(PoolText(p.Nazev));
        const TLexKU* start = nullptr;
        for (const TLexKU& r : areas_) {
            if (r.KodObce != p.KodObce || !ValidAt(d, r.PlatnostOd, r.PlatnostDo)) continue;
            const char* name = AreaName(r);
            if (!name || !*name || !*part || !SameStart(name, part)) continue;
            if (SameName(name, part)) return r.KodKU;
            if (!start) start = &r;
        }
        if (start) return start->KodKU;
        // No area resembles the part's name, so the search starts again with the municipality's
        // name.
        return FirstKUForObec(d, p.KodObce);
    }
    return 0;
}

uint32_t TLexikonData::FindKUByName(uint32_t d, const char* name) const {
    // Names of fewer than two bytes are refused. A miss is LEX_NO_CODE here, whereas the two
    // look-ups above return 0.
    if (!name || std::strlen(name) <= 1) return LEX_NO_CODE;
    if (!loaded_) return LEX_NO_CODE;
    // The first match in table order is returned, so of several areas with the same name the later
    // ones are not reached by name.
    for (const TLexKU& r : areas_) {
        if (!ValidAt(d, r.PlatnostOd, r.PlatnostDo)) continue;
        const char* areaName = AreaName(r);
        if (!areaName || !*areaName) continue;
        if (LexStrCmp(areaName, name) == 0) return r.KodKU;
    }
    return LEX_NO_CODE;
}

// ---- lists ----

std::vector<TLexStrCode> TLexikonData::Kraje(uint32_t d) const {
    // The entries point at texts in the pool and do not own them. The order is that of the table.
    std::vector<TLexStrCode> list;
    for (const TLexRegion& r : regions_)
        if (ValidAt(d, r.PlatnostOd, r.PlatnostDo)) list.push_back({NonNull(PoolText(r.Nazev)), r.KodKraje});
    return list;
}

std::vector<TLexStrCode> TLexikonData::Okresy(uint32_t d, uint32_t kodKraje) const {
    std::vector<TLexStrCode> list;
    for (const TLexDistrict& r : districts_)
        if (r.KodKraje == kodKraje && ValidAt(d, r.PlatnostOd, r.PlatnostDo))
            list.push_back({NonNull(PoolText(r.Nazev)), r.KodOkresu});
    return list;
}

std::vector<TLexStrCode> TLexikonData::ObceOfOkres(uint32_t d, uint32_t kodKraje, uint32_t kodOkresu) const {
    std::vector<TLexStrCode> list;
    for (const TLexObec& r : obce_)
        if (r.KodKraje == kodKraje && r.KodOkresu == kodOkresu && ValidAt(d, r.PlatnostOd, r.PlatnostDo))
            list.push_back({NonNull(PoolText(r.Nazev)), r.KodObce});
    return list;
}

std::vector<TLexStrCode> TLexikonData::Casti(uint32_t d) const {
    std::vector<TLexStrCode> list;
    for (const TLexPart& r : parts_)
        if (ValidAt(d, r.PlatnostOd, r.PlatnostDo)) list.push_back({NonNull(PoolText(r.Nazev)), r.KodObce});
    return list;
}

std::vector<TLexStrCode> TLexikonData::KUForObec(uint32_t d, uint32_t kodObce) const {
    std::vector<TLexStrCode> list;
    for (const TLexKU& r : areas_)
        if (r.KodObce == kodObce && ValidAt(d, r.PlatnostOd, r.PlatnostDo))
            list.push_back({NonNull(AreaName(r)), r.KodKU});
    // Sorted by name, while `KUForOkres` leaves its list in table order.
    SortByText(list);
    return list;
}

std::vector<TLexStrCode> TLexikonData::KUForOkres(uint32_t d, uint32_t kodKraje, uint32_t kodOkresu) const {
    std::vector<TLexStrCode> list;
    for (const TLexKU& r : areas_)
        if (r.KodKraje == kodKraje && r.KodOkresu == kodOkresu && ValidAt(d, r.PlatnostOd, r.PlatnostDo))
            list.push_back({NonNull(AreaName(r)), r.KodKU});
    return list;
}

std::vector<TLexStrCode> TLexikonData::CastiForObec(uint32_t d, uint32_t kodObce) const {
    std::vector<TLexStrCode> list;
    for (size_t i = 0; i < parts_.size(); ++i) {
        const TLexPart& r = parts_[i];
        if (r.KodObce != kodObce || !ValidAt(d, r.PlatnostOd, r.PlatnostDo)) continue;
        // A code from the file goes through `LexPublishedCode`. A made-up one is passed on as it
        // is, so `KUForCast` can find the part by it again.
        list.push_back({NonNull(PoolText(r.Nazev)),
                        r.KodCasti != LEX_NO_CODE ? LexPublishedCode(r.KodCasti) : PartCode(i)});
    }
    SortByText(list);
    return list;
}

bool TLexikonData::FindCasti(uint32_t d, const char* name, bool prefix,
                             std::vector<TLexObceItem>& out) const {
    // Emptied before any test, so a false result comes with an empty list. True only says that the
    // name occurs in the table: if none of its rows is valid at the day, the list is empty all the
    // same.
    out.clear();
    if (!name || !*name) return false;
    auto cmp = [&](const TLexPart& p) {
        const char* partName = NonNull(PoolText(p.Nazev));
        return prefix ? LexStrCmpPrefix(name, partName) : LexStrCmp(name, partName);
    };
    // The first row not below the name, so that the table's first row is found as well.
    size_t lo = 0, hi = parts_.size();
    while (lo < hi) {
        const size_t mid = lo + (hi - lo) / 2;
        if (cmp(parts_[mid]) > 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo == parts_.size() || cmp(parts_[lo]) != 0) return false;
    for (size_t i = lo; i < parts_.size() && cmp(parts_[i]) == 0; ++i) {
        const TLexPart& p = parts_[i];
        if (!ValidAt(d, p.PlatnostOd, p.PlatnostDo)) continue;
        TLexObceItem item;
        // Preset because `MunicipalityName` leaves them alone when no row is valid. The
        // municipality, region and district names can then be null, while the part's own name
        // cannot.
        uint8_t kraj = 0, okres = 0;
        item.Cast = NonNull(PoolText(p.Nazev));
        item.Obec = MunicipalityName(d, p.KodObce, &kraj, &okres);
        item.Kraj = RegionName(d, kraj);
        item.Okres = DistrictName(d, kraj, okres);
        item.Kod = PartCode(i);
        item.PSC = p.PSC;
        out.push_back(item);
    }
    return true;
}

bool TLexikonData::ChangeDates(uint32_t kodObce, std::vector<TLexStrCode>& out) const {
    out.clear();
    TLexFile f(Bytes());
    if (!f.IsOpen()) {
        lastError_ = LEX_ERR_NO_FILE;
        return false;
    }
    // The two limits are in the list from the start, so even a municipality without rows gives a
    // result.
    std::vector<uint32_t> days{LEX_DAY_FIRST, LEX_DAY_LAST};
    try {
        auto history = [&](uint32_t offset, uint64_t rowSize) {
            f.Seek(offset);
            const uint16_t n = f.U16();
            // `rowSize` is 64 bits wide, so the product cannot overflow before it is checked.
            f.Need(n * rowSize);
            std::vector<uint8_t> row(rowSize);
            for (unsigned i = 0; i < n; ++i) {
                f.Read(row.data(), row.size());
                // valid from is the second last 32-bit field of every history row
                const uint8_t* p = row.data() + rowSize - 8;
                days.push_back(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                               uint32_t(p[3]) << 24);
            }
        };
        // Rows of all periods are taken, not just those valid at one day, because the starts of
        // the periods are what is collected.
        for (const TLexObec& r : obce_)
            if (r.KodObce == kodObce) {
                days.push_back(r.PlatnostOd);
                history(r.History, 30);
            }
        for (const TLexKU& r : areas_)
            if (r.KodObce == kodObce) {
                days.push_back(r.PlatnostOd);
                history(r.History, 18);
            }
    } catch (const TLexReadError&) {
        // The dates gathered so far are dropped: `out` is filled after the last read, so here it
        // is still empty.
        lastError_ = LEX_ERR_DATA;
        return false;
    }
    // `unique` removes only neighbours, so the sort has to come first: 5, 9, 5 becomes 5, 5, 9 and
    // then 5, 9.
    std::sort(days.begin(), days.end());
    days.erase(std::unique(days.begin(), days.end()), days.end());
    for (uint32_t day : days)
        out.push_back({"", day});
    return true;
}
