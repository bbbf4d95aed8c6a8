/*
 * Keeps the valuer's stock of texts in one list, the maker's items first and the user's behind
 * them. Load fills it from the two files, falls back to the backup when the user's file is damaged
 * and offers the older program's texts. Maker's texts are read at once, while the user's stay on
 * disk until LoadText fetches them by the position and size kept in the item. Save therefore
 * depends on indexPosition_: it either writes changed texts and a new index from there on or
 * builds the whole file anew. Items are addressed by list index, and Kind separates the user's,
 * which may be saved and deleted, from the maker's.
 */
#include "ZasobnikTextu.h"

#include "ByteReader.h"
#include "ProgramFolders.h"
#include "RecordTables.h"
#include "VXDataObject.h"
#include "VXException.h"
#include "VXFiles.h"
#include "VXMessageBox.h"
#include "VXPath.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uint8_t kFileVersion = 4;
// One version byte and four bytes of index position come before the first text.
constexpr uint32_t kFirstText = 5;

const char* const kInfoTitle = "Informace.";

// Reads the whole file; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Reaching the end of the file is no error here, so an empty file counts as read; only a real
    // read error gives false.
    return !in.bad();
}

// Writes a new file beside path and renames it over path, so a failed write leaves the old file.
bool ReplaceFile(const std::string& path, const std::string& bytes) {
    std::string part = path + ".XXXXXX";
    // The six X are replaced in place, so part holds the real name afterwards. It lies in the same
    // folder as path because a rename cannot cross file systems.
    const int fd = ::mkostemp(part.data(), O_CLOEXEC);
    if (fd < 0) return false;
    // mkostemp creates the file for its owner alone; this gives others the right to read it.
    bool ok = ::fchmod(fd, 0644) == 0;
    // A write may take fewer bytes than asked, so the loop goes on from where it stopped; a result
    // of 0 or less ends it as a failure.
    for (size_t at = 0; ok && at < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
        ok = n > 0;
        if (ok) at += static_cast<size_t>(n);
    }
    // The calls stand to the left of && so that the file is closed even after a failed write.
    // Flushing comes before the rename, so the final name does not come to stand for data that has
    // not reached the disk.
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (!ok || std::rename(part.c_str(), path.c_str()) != 0) {
        ::unlink(part.c_str());
        return false;
    }
    return true;
}

// The part files ("<name>.XXXXXX") that a save killed before its rename left beside path.
void RemoveLeftParts(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
    // Without a slash the whole path is the name and the folder is the current one.
    const std::string prefix = path.substr(slash == std::string::npos ? 0 : slash + 1) + ".";
    DIR* folder = ::opendir(dir.c_str());
    if (!folder) return;
    // The names are collected first and removed after the folder is closed, so that it does not
    // change while it is being read.
    std::vector<std::string> left;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        // Exactly six letters or digits must follow the dot: beside "zasobnik.bak" the name
        // "zasobnik.bak.a1B2c3" goes and "zasobnik.bak.old" stays.
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
        if (std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                        [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }))
            left.push_back(dir + "/" + name);
    }
    ::closedir(folder);
    for (const std::string& file : left)
        ::unlink(file.c_str());
}

bool Exists(const std::string& path) {
    return ::access(path.c_str(), F_OK) == 0;
}

// On a failed read the text keeps its former value.
bool ShortText(TByteReader& in, TVXString& text) {
    std::string bytes;
    if (!in.Short(bytes)) return false;
    text = TVXString(bytes.c_str());
    return true;
}

// Low byte first, so the file is the same on every machine.
void PutU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

void PutU16(std::string& out, uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}

// Names and shortcuts keep their length in one byte.
void PutShortText(std::string& out, const TVXString& text) {
    // The string may hand out a null pointer, which std::string must not be given.
    std::string bytes = text.c_str() ? text.c_str() : "";
    // Longer texts are cut so that the length byte agrees with what follows; otherwise every later
    // index entry would be read from the wrong place.
    if (bytes.size() > 255) bytes.resize(255);
    out += static_cast<char>(bytes.size());
    out += bytes;
}

// Overwrites (and extends) target from offset with bytes, as a write at that offset does.
void WriteAt(std::string& target, size_t offset, const std::string& bytes) {
    // A gap between the old end and the offset is filled with zero bytes.
    if (target.size() < offset + bytes.size()) target.resize(offset + bytes.size(), '\0');
    target.replace(offset, bytes.size(), bytes);
}

// A text not loaded yet counts as empty, so a caller that is about to write a user's item must
// have loaded it first.
std::string TextBytes(const ZTItem& item) {
    if (!item.Text) return std::string();
    const auto& data = item.Text->Bytes();
    return std::string(data.begin(), data.end());
}

std::unique_ptr<TMemoryStream> StreamOf(const std::string& bytes) {
    auto stream = std::make_unique<TMemoryStream>();
    if (!bytes.empty()) stream->WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    // Rewound so that the first reader starts at the beginning.
    stream->SetPosition(0);
    return stream;
}

} // namespace

// The rows stand in the order in which they are listed, not by number, and SEL_END closes them.
// The table is static, so the pointer stays good for the whole run.
const SelItem* ZTCategoryTable() {
    static const SelItem rows[] = {
        {0, VXKeptText("Globální popisy"), nullptr, 0},
        {1, VXKeptText("Popisy budov"), nullptr, 0},
        {2, VXKeptText("Popisy hal"), nullptr, 0},
        {5, VXKeptText("Popisy rodiných domků"), nullptr, 0},
        {3, VXKeptText("Popisy bytů v budovách"), nullptr, 0},
        {4, VXKeptText("Popisy bytů v halách"), nullptr, 0},
        {6, VXKeptText("Popisy bytů v rodinných domech"), nullptr, 0},
        {8, VXKeptText("Popisy rekreačních chat"), nullptr, 0},
        {9, VXKeptText("Popisy garáží"), nullptr, 0},
        {10, VXKeptText("Popisy inženýrských staveb"), nullptr, 0},
        {11, VXKeptText("Popisy demolic"), nullptr, 0},
        {12, VXKeptText("Popisy jiných staveb"), nullptr, 0},
        {13, VXKeptText("Popisy hřbitovních staveb"), nullptr, 0},
        {14, VXKeptText("Popisy vedlejších staveb"), nullptr, 0},
        {15, VXKeptText("Popisy venkovních úprav"), nullptr, 0},
        {16, VXKeptText("Popisy studní"), nullptr, 0},
        {17, VXKeptText("Popisy pozemků"), nullptr, 0},
        {18, VXKeptText("Popisy vodních ploch"), nullptr, 0},
        {19, VXKeptText("Popisy porostů"), nullptr, 0},
        {20, VXKeptText("Popisy věcných břemen"), nullptr, 0},
        {26, VXKeptText("Výnosová metoda"), nullptr, 0},
        {150, VXKeptText("Úvod"), nullptr, 0},
        {151, VXKeptText("Závěr"), nullptr, 0},
        {400, VXKeptText("BÚZ - situace"), nullptr, 0},
        {401, VXKeptText("BÚZ - popis stavby"), nullptr, 0},
        {402, VXKeptText("BÚZ - rizika"), nullptr, 0},
        {403, VXKeptText("BÚZ - věcná hodnota"), nullptr, 0},
        {404, VXKeptText("BÚZ - pozemky"), nullptr, 0},
        {405, VXKeptText("BÚZ - výnosová hodnota"), nullptr, 0},
        {406, VXKeptText("BÚZ - porovnávací hodnota"), nullptr, 0},
        {407, VXKeptText("BÚZ - rekapitulace"), nullptr, 0},
        {408, VXKeptText("BÚZ - zpráva o stavu výstavby"), nullptr, 0},
        {111, VXKeptText("BÚZ 2002 - nález"), nullptr, 0},
        {112, VXKeptText("BÚZ 2002 - aktualizace posudku"), nullptr, 0},
        {200, VXKeptText("Identifikace - tržní"), nullptr, 0},
        {202, VXKeptText("Porovnávací hodnota"), nullptr, 0},
        {203, VXKeptText("Srovnávací hodnota"), nullptr, 0},
        {204, VXKeptText("Výnosová hodnota"), nullptr, 0},
        {205, VXKeptText("Pozemky - tržní"), nullptr, 0},
        {206, VXKeptText("Obvyklá cena"), nullptr, 0},
        {500, VXKeptText("COJ - Místopis a rizika"), nullptr, 0},
        {501, VXKeptText("COJ - Ocenění staveb"), nullptr, 0},
        {502, VXKeptText("COJ - Ocenění pozemku"), nullptr, 0},
        {503, VXKeptText("COJ - Rekapitulace"), nullptr, 0},
        {153, VXKeptText("ZMOR - Analýza trhu"), nullptr, 0},
        {152, VXKeptText("ZMOR - Metodiky"), nullptr, 0},
        {154, VXKeptText("ZMOR - Tržní hodnota"), nullptr, 0},
        {SEL_END, nullptr, nullptr, 0},
    };
    return rows;
}

// Codes 1 to 18 are looked up by position, so 3 becomes 5 and 17 becomes 3; most of the codes from
// 100 to 110 fall into 150 or 151, and the rest stay as they are. Running a result through again
// can change it once more (3 to 5, then 5 to 9), so version 4 items must not come here.
uint16_t ConvertOldCategory(uint16_t oldCode) {
    static const uint16_t kFirst[] = {0, 1, 2, 5, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 3, 25};
    if (oldCode >= 1 && oldCode <= 18) return kFirst[oldCode];
    if ((oldCode >= 100 && oldCode <= 105) || (oldCode >= 108 && oldCode <= 110)) return 150;
    if (oldCode == 106 || oldCode == 107) return 151;
    return oldCode;
}

// Several codes may share a result, as 0x803A and 0x803B do with 15. For an unknown code the
// output is left untouched and false is returned.
bool TranslateVersion1Code(uint16_t code, uint16_t& oldCode) {
    static const uint16_t kRows[][2] = {
        {0x8263, 1},  {0x8265, 2},  {0x822B, 5},  {0x822C, 8},  {0x822D, 9},  {0x82B8, 10},
        {0x82A4, 11}, {0x8298, 12}, {0x828E, 13}, {0x8636, 20}, {0x8038, 14}, {0x803A, 15},
        {0x8039, 16}, {0x803D, 17}, {0x8029, 18}, {0x803C, 19}, {0x803B, 15}, {0x803E, 17},
    };
    for (const auto& row : kRows)
        if (row[0] == code) {
            oldCode = row[1];
            return true;
        }
    return false;
}

// A reference to the pointer itself is returned, so the constructor and destructor can set it
// through this function; it is null while no store exists.
TZasobnikTextu*& ZasobnikTextu() {
    static TZasobnikTextu* store = nullptr;
    return store;
}

TZasobnikTextu::TZasobnikTextu() {
    ZasobnikTextu() = this;
}

TZasobnikTextu::~TZasobnikTextu() {
    // Set before Save, which uses it to avoid showing the same failure twice at exit.
    destroying_ = true;
    // An exception leaving a destructor would end the program, so a failed save is swallowed here.
    try {
        Save();
    } catch (...) {
    }
    // A store created later may have taken the pointer over, and then it must keep it.
    if (ZasobnikTextu() == this) ZasobnikTextu() = nullptr;
}

std::string& TZasobnikTextu::MakerFolder() {
    static std::string folder;
    return folder;
}

std::string TZasobnikTextu::MakerFilePath() {
    // The file name is appended as it is, so a folder set here must end with its separator.
    if (!MakerFolder().empty()) return MakerFolder() + "vxzasobnik.dat";
    TVXString dir = GetExeDir();
    AddBackslash(dir);
    return NativePath(dir + "vxzasobnik.dat");
}

std::string TZasobnikTextu::UserFilePath(const char* name) {
    TVXString dir = GetUserDataDir();
    AddBackslash(dir);
    return NativePath(dir + name);
}

// Returns false without adding an item when the file is missing or damaged; only a version above
// the known one raises an exception.
bool TZasobnikTextu::ReadMakerFile() {
    std::string bytes;
    if (!ReadWholeFile(MakerFilePath(), bytes)) return false;
    TByteReader in(bytes);
    uint8_t version = 0;
    if (!in.U8(version)) return false;
    if (version > kFileVersion)
        throw EVXException(
            "Soubor VXZasobnik se zásobníkem textů obsahuje chybná data nebo se jedná o novou verzi"_vx);
    uint32_t index = 0, count = 0;
    // Damaged data leaves no maker's items.
    if (!in.U32(index) || !in.Seek(index) || !in.U32(count) || count > in.Left() / 17) return false;
    // Items are gathered apart and join the list only after the last entry was read, so damage in
    // the middle adds none.
    std::vector<std::unique_ptr<ZTItem>> read;
    for (uint32_t i = 0; i < count; ++i) {
        auto item = std::make_unique<ZTItem>();
        uint8_t isDefault = 0;
        if (!ShortText(in, item->Name) || !ShortText(in, item->Shortcut) || !in.U16(item->Category) ||
            !in.U32(item->TextPosition) || !in.U32(item->Size) || !in.U32(item->Stamp) || !in.U8(isDefault))
            return false;
        // Summed in 64 bits because two 32-bit values could wrap. An entry whose text would reach
        // past the file is left out and the others are kept.
        if (uint64_t(item->TextPosition) + item->Size > bytes.size()) continue;
        item->Default = isDefault != 0;
        // A maker's item: Save does not write it, and DeleteItem and SetDefault refuse it.
        item->Kind = false;
        item->Text = StreamOf(bytes.substr(item->TextPosition, item->Size));
        read.push_back(std::move(item));
    }
    for (auto& item : read)
        items_.push_back(std::move(item));
    return true;
}

// Returns false for anything it cannot read whole, and Load then turns to Recover. Up to the last
// entry neither the list nor indexPosition_ is touched.
bool TZasobnikTextu::ReadUserFile(const std::string& bytes) {
    TByteReader in(bytes);
    uint8_t version = 0;
    uint32_t index = 0, count = 0;
    if (!in.U8(version) || version < 1 || version > kFileVersion) return false;
    // The least an index entry can take: with empty strings 1 + 2 + 4 + 4 bytes up to version 2,
    // and 1 more for the shortcut, 4 for the stamp and 1 for the default mark later. A count that
    // could not fit into the rest of the file is refused before the loop.
    const uint64_t smallest = version <= 2 ? 11 : 17;
    if (!in.U32(index) || !in.Seek(index) || !in.U32(count) || count > in.Left() / smallest) return false;
    std::vector<std::unique_ptr<ZTItem>> read;
    for (uint32_t i = 0; i < count; ++i) {
        auto item = std::make_unique<ZTItem>();
        uint8_t isDefault = 0;
        if (!ShortText(in, item->Name)) return false;
        if (version >= 3 && !ShortText(in, item->Shortcut)) return false;
        if (!in.U16(item->Category) || !in.U32(item->TextPosition) || !in.U32(item->Size)) return false;
        // Version 3 has the mark too, and it must be read to reach the next entry, but only
        // version 4 hands it on to the item.
        if (version >= 3 && (!in.U32(item->Stamp) || !in.U8(isDefault))) return false;
        // A text over the file's own head cannot be: the file is damaged.
        if (item->Size > 0 && item->TextPosition < kFirstText) return false;
        bool keep = uint64_t(item->TextPosition) + item->Size <= bytes.size();
        switch (version) {
        case 1:
            item->Stamp = 0xFFFFFFFF;
            if (item->Category >= 0x8000) {
                uint16_t oldCode = 0;
                // A code missing from the table drops this one item, not the file.
                keep = keep && TranslateVersion1Code(item->Category, oldCode);
                item->Category = oldCode;
            }
            item->Category = ConvertOldCategory(item->Category);
            break;
        case 2:
            item->Stamp = GetTimeStamp();
            item->Category = ConvertOldCategory(item->Category);
            break;
        case 3:
            item->Category = ConvertOldCategory(item->Category);
            break;
        default:
            item->Default = isDefault != 0;
            break;
        }
        // The text stays unread; position and size are enough for LoadText to fetch it when it is
        // wanted.
        item->Kind = true;
        if (keep) read.push_back(std::move(item));
    }
    // Save writes new texts from here on, over the old index, and leaves the texts before it
    // alone.
    indexPosition_ = index;
    for (auto& item : read)
        items_.push_back(std::move(item));
    return true;
}

void TZasobnikTextu::Load() {
    // A missing or damaged maker's file is tolerated, so the result is not used.
    ReadMakerFile();
    indexPosition_ = kFirstText;
    // Read also without the maker's file: a later save must keep the valuer's items.
    const std::string path = UserFilePath();
    std::string bytes;
    // No user's file yet is the usual state of a first run, so no message appears and only the
    // import is offered.
    if (!ReadWholeFile(path, bytes)) {
        ImportOldStore();
        return;
    }
    if (ReadUserFile(bytes)) {
        ImportOldStore();
        return;
    }
    indexPosition_ = kFirstText;
    Recover();
}

// Moves the damaged file aside and starts again from the backup, or with no user's items when
// there is none.
void TZasobnikTextu::Recover() {
    const std::string path = UserFilePath();
    const std::string damaged = UserFilePath("zasobnik.err");
    const std::string backup = UserFilePath("zasobnik.bak");
    ::unlink(damaged.c_str());
    // Kept under another name, so the next save cannot overwrite what might still be rescued from
    // it.
    std::rename(path.c_str(), damaged.c_str());
    if (!Exists(backup)) {
        VXMessageBox(
            "Soubor se zásobníkem textů obsahuje chybná data.\nKontaktujte prosím firmu VEXOR-KYV."_vx,
            kInfoTitle, MB_OK | MB_ICONWARNING);
        ImportOldStore();
        return;
    }
    VXMessageBox("Soubor se zásobníkem textů obsahuje chybná data.\nBude otevřen soubor se záložní kopií.\n"
                 "Kontaktujte prosím firmu VEXOR-KYV."_vx,
                 kInfoTitle, MB_OK | MB_ICONWARNING);
    // The backup is moved, not copied. Should it be damaged too, the next pass finds no backup and
    // ends with the other message instead of going round again.
    std::rename(backup.c_str(), path.c_str());
    // Load reads the maker's file again, so its items would otherwise stand in the list twice.
    items_.clear();
    Load();
}

void TZasobnikTextu::MakeBackupOnce() {
    if (backupMade_) return;
    // Set before the attempt, so that even a failed one is not repeated: a later copy would
    // already hold this run's changes.
    backupMade_ = true;
    const std::string path = UserFilePath();
    const std::string backup = UserFilePath("zasobnik.bak");
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) return;
    // Goes through a new file as well, so an older backup survives when the copy fails.
    ReplaceFile(backup, bytes);
}

// Writes the user's items either as an update, where unchanged texts keep their place, or as a
// whole new file. The new contents are built in memory first, so the disk is touched by a single
// replacement. Positions, sizes and Modified marks are changed while building and put back if that
// replacement fails.
void TZasobnikTextu::Save() {
    bool modified = false;
    for (const auto& item : items_)
        modified = modified || (item->Kind && item->Modified);
    // Changed maker's items do not count, as they are never written.
    if (!RewriteFlag && !modified) return;
    const std::string path = UserFilePath();
    RemoveLeftParts(path);
    RemoveLeftParts(UserFilePath("zasobnik.bak"));
    // The backup holds the file as it stood before this run's first write.
    MakeBackupOnce();
    std::string file;
    // Updating needs the index position of the file as it was read; a file that was not read
    // (or changed since) is written anew.
    bool rewrite = RewriteFlag || !ReadWholeFile(path, file) || indexPosition_ <= kFirstText ||
                   file.size() < indexPosition_;
    // An update writes from the index position on: a text kept in place that reaches there would
    // be overwritten, so the file is written anew.
    for (size_t i = 0; !rewrite && i < items_.size(); ++i) {
        const ZTItem& item = *items_[i];
        rewrite = item.Kind && !item.Modified && item.Size > 0 &&
                  uint64_t(item.TextPosition) + item.Size > indexPosition_;
    }
    // What the items said of the file, put back when the new one cannot be written.
    struct TPlace {
        uint32_t position, size;
        bool modified;
    };
    std::vector<TPlace> places;
    places.reserve(items_.size());
    for (const auto& item : items_)
        places.push_back({item->TextPosition, item->Size, item->Modified});
    const uint32_t oldIndex = indexPosition_;
    if (rewrite) {
        // The missing texts must be fetched now, while the items still hold their places in the
        // old file; those places are overwritten below.
        for (size_t i = 0; i < items_.size(); ++i)
            if (items_[i]->Kind && !items_[i]->Text) LoadText(i);
        file.clear();
        indexPosition_ = kFirstText;
    }
    std::string head(1, static_cast<char>(kFileVersion));
    // A placeholder: the index position is known only after all texts have been laid out.
    PutU32(head, 0);
    WriteAt(file, 0, head);
    std::string tail;
    uint32_t offset = indexPosition_;
    for (auto& item : items_) {
        // In an update an unchanged text stays where it is, and only its index entry is written
        // again.
        if (!item->Kind || (!rewrite && !item->Modified)) continue;
        const std::string text = TextBytes(*item);
        // Texts follow one another without gaps: from offset 5, texts of 100 and 40 bytes lie at 5
        // and 105, and the index starts at 145.
        item->TextPosition = offset + static_cast<uint32_t>(tail.size());
        item->Size = static_cast<uint32_t>(text.size());
        tail += text;
        item->Modified = false;
    }
    const uint32_t newIndex = offset + static_cast<uint32_t>(tail.size());
    // Must agree with the number of entries written below; both go by Kind.
    PutU32(tail, static_cast<uint32_t>(CountItems(1)));
    for (const auto& item : items_) {
        if (!item->Kind) continue;
        PutShortText(tail, item->Name);
        PutShortText(tail, item->Shortcut);
        PutU16(tail, item->Category);
        PutU32(tail, item->TextPosition);
        PutU32(tail, item->Size);
        PutU32(tail, item->Stamp);
        tail += static_cast<char>(item->Default ? 1 : 0);
    }
    // When the new part is shorter than the old, old bytes remain behind it. They do no harm,
    // since readers follow the index position and the count.
    WriteAt(file, offset, tail);
    std::string index;
    PutU32(index, newIndex);
    // Offset 1 is just behind the version byte, where the zero placeholder was written.
    WriteAt(file, 1, index);
    if (ReplaceFile(path, file)) {
        // Taken over only once the file is in place, because the next update starts from it.
        indexPosition_ = newIndex;
        failureShown_ = false;
        return;
    }
    // The old file stays as it was, and so does what the items say of it: the next save tries again.
    for (size_t i = 0; i < items_.size(); ++i) {
        // Matched by list index, which holds because nothing is added or removed during a save.
        items_[i]->TextPosition = places[i].position;
        items_[i]->Size = places[i].size;
        items_[i]->Modified = places[i].modified;
    }
    indexPosition_ = oldIndex;
    // At exit the program's own save comes first: a second failure of the same texts says nothing new.
    if (destroying_ && failureShown_) return;
    failureShown_ = true;
    VXMessageBox(
        "Soubor "_vx + FromNativePath(path) +
            " se zásobníkem textů se nepodařilo uložit.\nPředchozí uložený soubor zůstal beze změny."_vx,
        "Chyba"_vx, MB_OK | MB_ICONSTOP);
}

// Fetches one user's text from the file on disk. Whatever goes wrong, the item's Text stays as it
// was, so callers must test it for null afterwards.
void TZasobnikTextu::LoadText(size_t index) {
    ZTItem& item = *items_.at(index);
    // Maker's items got their text when they were read, and their positions belong to another
    // file.
    if (!item.Kind) return;
    std::ifstream in(UserFilePath(), std::ios::binary);
    if (!in) return;
    char version = 0;
    if (!in.get(version)) return;
    if (static_cast<uint8_t>(version) > kFileVersion)
        VXMessageBox("Soubor se zásobníkem textů obsahuje chybná data\n nebo se jendá o novou verzi"_vx,
                     "Chyba!", MB_OK | MB_ICONWARNING);
    in.seekg(0, std::ios::end);
    const uint64_t size = static_cast<uint64_t>(in.tellg());
    // Tested before the buffer is made, so a wrong size does not ask for memory the file could
    // never fill.
    if (uint64_t(item.TextPosition) + item.Size > size) return;
    std::string bytes(item.Size, '\0');
    in.seekg(item.TextPosition);
    if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return;
    item.Text = StreamOf(bytes);
}

// Counts the maker's and the user's items alike.
int32_t TZasobnikTextu::GetCount(uint16_t category) const {
    int32_t count = 0;
    for (const auto& item : items_)
        if (item->Category == category) ++count;
    return count;
}

// The first marked item in list order decides; if its text cannot be loaded the result is null and
// no other item is tried. The stream still belongs to the item, so the caller must not free it or
// keep it beyond the item's life.
TStream* TZasobnikTextu::GetDefaultText(uint16_t category) {
    for (size_t i = 0; i < items_.size(); ++i) {
        ZTItem& item = *items_[i];
        if (item.Category != category || !item.Default) continue;
        if (!item.Text) LoadText(i);
        if (!item.Text) return nullptr;
        item.Text->SetPosition(0);
        return item.Text.get();
    }
    return nullptr;
}

TStream* TZasobnikTextu::FindText(uint16_t category, const TVXString& word) {
    // Items without a shortcut have an empty one, so an empty word would match the first of them.
    if (word.IsEmpty()) return nullptr;
    for (size_t i = 0; i < items_.size(); ++i) {
        ZTItem& item = *items_[i];
        // Category 0 is global and answers in every category. The first match wins, whether it is
        // global or of the category itself.
        if ((item.Category != category && item.Category != 0) || !(item.Shortcut == word)) continue;
        if (!item.Text) LoadText(i);
        return item.Text.get();
    }
    return nullptr;
}

// 0 counts all items, 1 the user's and 2 the maker's: for 2 the inner comparison is false, which
// matches items whose Kind is false.
int32_t TZasobnikTextu::CountItems(int32_t kind) const {
    if (kind < 0 || kind > 2) return 0;
    int32_t count = 0;
    for (const auto& item : items_)
        if (kind == 0 || item->Kind == (kind == 1)) ++count;
    return count;
}

void TZasobnikTextu::AddItem(ZTItem&& item) {
    // Each item lives on the heap, so its address stays the same when the list grows; IndexOf
    // depends on that.
    items_.push_back(std::make_unique<ZTItem>(std::move(item)));
}

bool TZasobnikTextu::DeleteItem(size_t index) {
    if (index >= items_.size() || !items_[index]->Kind) return false;
    // Frees the item and moves all later ones down by one, so indexes kept from before are no
    // longer right.
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

void TZasobnikTextu::SetDefault(size_t index) {
    if (index >= items_.size() || !items_[index]->Kind) return;
    ZTItem& item = *items_[index];
    // Global items serve every category, so none of them can be the default of one.
    if (item.Category == 0) {
        VXMessageBox("Globální zásobník nemůže mít výchozí text!"_vx, "Upozornění"_vx,
                     MB_OK | MB_ICONWARNING);
        item.Default = false;
        return;
    }
    // Clears the mark on every item of the category, the maker's included, before setting it here;
    // otherwise GetDefaultText might stop at an earlier one.
    for (auto& other : items_)
        if (other->Category == item.Category) other->Default = false;
    item.Default = true;
}

// Compares addresses and not contents, so an equal copy of an item is not found and gives -1.
int32_t TZasobnikTextu::IndexOf(const ZTItem* item) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == item) return static_cast<int32_t>(i);
    return -1;
}

TVXDataClass* DC_ZT_ITEM() {
    // Built at the first call and shared by all later ones.
    static TVXOwnedDataClass dc("DC_ZT_ITEM",
                                TVXRowTable()
                                    .Add("Nazev", dtString)
                                    .Add("Shortcut", dtString)
                                    .Add("Default", dtBool)
                                    .Add("Typ", dtWord),
                                [](TVXDataObject* r) {
                                    r->SetBool("Default", false);
                                    r->SetWord("Typ", 0);
                                });
    return dc.Get();
}
