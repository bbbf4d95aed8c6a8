/*
 * Turns the older program's text file into items of the text store. ReadOldStore checks the
 * header, reads the table of contexts and then each context's items, whose blocks become
 * paragraphs directly or through ReadOldParagraph; each block is entered once for every category
 * its context maps to. ImportOldStore asks the user, reads the file, moves it aside and only then
 * adds the items, whose rich text comes from the installed converter. Nothing is written to the
 * store's own file here: the items are marked as modified and wait for the next save.
 */
#include "ZasobnikImport.h"

#include "ByteReader.h"
#include "ProgramFolders.h"
#include "VXFiles.h"
#include "VXMessageBox.h"
#include "VXPath.h"
#include "VXWindowHooks.h"
#include "ZasobnikTextu.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <unistd.h>

namespace {

// The text is 26 characters and the closing 0x1A makes 27; the literal's own zero byte is not part
// of the comparison.
const char kHeader[] = "Generalized Clipboard File\x1A";
constexpr size_t kHeaderSize = 27;
constexpr uint32_t kChainEnd = 0xFFFFFFFF;

// The codes on the right are not yet store categories: they still pass through ConvertOldCategory,
// so context 3 gives 100 and then 150.
const struct {
    uint16_t Context;
    uint16_t OldCode;
} kUnnamed[] = {
    {0, 0},    {1, 0},    {3, 100},  {4, 0},    {5, 101},  {6, 108},   {7, 102},
    {8, 103},  {9, 104},  {10, 106}, {11, 0},   {12, 109}, {13, 110},  {14, 105},
    {15, 105}, {16, 105}, {17, 105}, {18, 105}, {19, 105}, {109, 107}, {111, 105},
};

// A named context may feed several categories, and these are final ones that are not converted
// again. An item under "HLAVNI_STAVBY178" is entered six times.
const struct {
    const char* Prefix;
    std::vector<uint16_t> Categories;
} kNamed[] = {
    {"HLAVNI_STAVBY", {1, 2, 5, 8, 9, 10}},
    {"BYTY", {21}},
    {"VEDLEJSI_STAVBY", {14}},
    {"VENKOVNI_UPRAVY", {15}},
    {"STUDNY", {16}},
    {"RYBNIKY", {18}},
    {"POROSTY", {19}},
    {"POZEMKY", {17}},
};

const char* const kDecreeSuffixes[] = {"178", "295", "279", "127"};

// A short string as the old file keeps it: at most 254 bytes.
bool OldShort(TByteReader& in, std::string& out) {
    uint8_t length = 0;
    return in.U8(length) && length < 255 && in.Bytes(length, out);
}

// The context key: a number, or a name shorter than its key byte.
bool ContextKey(TByteReader& in, bool& named, uint16_t& number, std::string& name) {
    uint8_t k = 0;
    if (!in.U8(k)) return false;
    // A zero key byte announces a 16-bit number. Any other value bounds the name that follows:
    // with 5 the name may have 0 to 4 characters.
    named = k != 0;
    if (!named) return in.U16(number);
    uint8_t length = 0;
    return in.U8(length) && length < k && in.Bytes(length, name);
}

// The record whose 0xFFFFFFFF field ends at e (R = e - 8), read from there; false when it does
// not check out.
bool RecordAt(TByteReader& in, uint64_t start, uint64_t e, uint64_t end, std::string& text) {
    // Keeps the record inside the searched range and the unsigned subtraction below from wrapping.
    if (e < start + 8) return false;
    const uint64_t r = e - 8;
    const std::string& bytes = in.Data();
    const auto kind = static_cast<uint8_t>(bytes[r + 1]);
    if (kind != 0 && kind != 1) return false;
    // The length is stored low byte first and counts from r + 4, so it includes the four 0xFF
    // bytes; the record ends at r + 4 + length.
    const uint16_t length = static_cast<uint16_t>(uint8_t(bytes[r + 2]) | (uint8_t(bytes[r + 3]) << 8));
    if (r + 4 + length > end) return false;
    in.Seek(e);
    std::string collected;
    for (;;) {
        uint32_t p = 0;
        if (in.Position() + 4 > end || !in.U32(p)) return false;
        // The chain of sized pieces ends here; what remains of the record is its last piece, which
        // has no size of its own.
        if (p == kChainEnd) break;
        uint8_t hidden = 0;
        if (in.Position() + 5 > end || !in.U8(hidden) || !in.Skip(4)) return false;
        // The size p covers the whole piece: 4 bytes of size, 1 flag, 4 skipped, the text and the
        // size repeated, 13 bytes besides the text. A p of 20 thus carries 7 characters. Testing p
        // < 13 first keeps p - 13 from wrapping.
        if (p < 13 || in.Position() + (p - 13) + 4 > end) return false;
        std::string piece;
        uint32_t repeated = 0;
        // The size stands at both ends of a piece, and a mismatch shows that these 0xFF bytes did
        // not belong to a record.
        if (!in.Bytes(p - 13, piece) || !in.U32(repeated) || repeated != p) return false;
        // Pieces with a nonzero flag are read to keep the position right, but their text is
        // dropped.
        if (hidden == 0) collected += piece;
    }
    uint8_t hidden = 0;
    if (in.Position() + 5 > end || !in.U8(hidden) || !in.Skip(4)) return false;
    const uint64_t used = in.Position() - (r + 4);
    // The chain may have run past the length the record claims; without this test the count of
    // remaining bytes below would wrap to a huge number.
    if (used > length) return false;
    std::string last;
    if (!in.Bytes(r + 4 + length - in.Position(), last)) return false;
    if (hidden == 0) collected += last;
    // Set only once everything has checked out, so a failed candidate leaves the caller's text
    // alone.
    text = std::move(collected);
    return true;
}

} // namespace

// Looks for four 0xFF bytes in a row and lets RecordAt test each find as a record's marker, so
// stray bytes before a record are passed over.
bool ReadOldParagraph(const std::string& bytes, uint64_t& position, uint64_t end, std::string& text) {
    TByteReader in(bytes);
    const uint64_t start = position;
    if (end > bytes.size()) end = bytes.size();
    static const char kRun[4] = {'\xFF', '\xFF', '\xFF', '\xFF'};
    uint64_t from = position;
    while (from + 4 <= end) {
        const char* found = static_cast<const char*>(
            memmem(bytes.data() + from, static_cast<size_t>(end - from), kRun, sizeof kRun));
        if (!found) break;
        const uint64_t e = static_cast<uint64_t>(found - bytes.data()) + 4;
        if (RecordAt(in, start, e, end, text)) {
            // RecordAt has read up to the record's last byte, so the reader already stands where
            // the next search must begin.
            position = in.Position();
            return true;
        }
        // The search goes on behind the rejected bytes, so every round moves forward and the loop
        // ends.
        from = e;
    }
    position = end;
    text.clear();
    return false;
}

// Code 0 is a proper result (contexts 0, 1, 2, 4 and 11), so a missing context is told by the
// return value and not by the code.
bool OldUnnamedContextCode(uint16_t context, uint16_t& oldCode) {
    for (const auto& row : kUnnamed)
        if (row.Context == context) {
            oldCode = row.OldCode;
            return true;
        }
    return false;
}

// The whole name must match, prefix and decree together: "BYTY295" gives category 21, while "BYTY"
// alone gives none.
std::vector<uint16_t> OldNamedContextCategories(const std::string& name) {
    for (const auto& row : kNamed)
        for (const char* suffix : kDecreeSuffixes)
            if (name == std::string(row.Prefix) + suffix) return row.Categories;
    return {};
}

// Returned by reference so that the rich-text layer can assign it; until then the function is
// empty and tests as false.
std::function<std::string(const std::vector<TOldParagraph>&)>& OldTextRtfConverter() {
    static std::function<std::string(const std::vector<TOldParagraph>&)> converter;
    return converter;
}

TOldStoreRead ReadOldStore(const std::string& bytes, std::vector<TOldText>& texts, int& unknownFormats) {
    texts.clear();
    unknownFormats = 0;
    TByteReader in(bytes);
    std::string header;
    uint32_t contexts = 0;
    // The order matters: the comparison runs only after all 27 bytes were read.
    if (!in.Bytes(kHeaderSize, header) || std::memcmp(header.data(), kHeader, kHeaderSize) != 0 ||
        !in.Skip(6) || !in.U32(contexts))
        return TOldStoreRead::Damaged;
    struct TContextEntry {
        bool named = false;
        uint16_t number = 0;
        std::string name;
        uint32_t offset = 0;
    };
    // The context table first: each entry takes at least 7 bytes, so a count beyond them fails there.
    std::vector<TContextEntry> table;
    for (uint32_t c = 0; c < contexts; ++c) {
        TContextEntry entry;
        if (!ContextKey(in, entry.named, entry.number, entry.name) || !in.U32(entry.offset))
            return TOldStoreRead::Damaged;
        table.push_back(std::move(entry));
    }
    // Each context has an item list of its own after the table: lists that share bytes would
    // multiply what is read, so they mark the file as damaged.
    std::map<uint64_t, uint64_t> lists{{0, in.Position()}};
    // Ranges are half open. With 100 to 150 taken, a list starting at 120 overlaps and one
    // starting at 150 does not. Only the neighbours need a look, since the stored ranges never
    // overlap each other.
    const auto overlaps = [&](uint64_t start, uint64_t end) {
        auto next = lists.upper_bound(start);
        if (next != lists.begin() && std::prev(next)->second > start) return true;
        return next != lists.end() && next->first < end;
    };
    std::vector<TOldText> read;
    for (const TContextEntry& context : table) {
        std::vector<uint16_t> categories;
        uint16_t oldCode = 0;
        if (context.named)
            categories = OldNamedContextCategories(context.name);
        else if (OldUnnamedContextCode(context.number, oldCode))
            categories.push_back(ConvertOldCategory(oldCode));
        uint32_t items = 0;
        // The list's end is not known yet, so only its first byte is tested here; the full range
        // is tested once the list has been read.
        if (overlaps(context.offset, uint64_t(context.offset) + 1) || !in.Seek(context.offset) ||
            !in.Skip(4) || !in.U32(items))
            return TOldStoreRead::Damaged;
        for (uint32_t i = 0; i < items; ++i) {
            std::string itemName;
            uint16_t blocks = 0;
            if (!OldShort(in, itemName) || !in.U16(blocks)) return TOldStoreRead::Damaged;
            for (uint16_t b = 0; b < blocks; ++b) {
                std::string format;
                uint32_t z = 0;
                if (!OldShort(in, format) || !in.U32(z)) return TOldStoreRead::Damaged;
                const uint64_t start = in.Position();
                // Added in 64 bits, so a large block size cannot wrap round and pass the test
                // against the file's size.
                const uint64_t end = start + z;
                std::vector<TOldParagraph> paragraphs;
                // This format has a 16-bit length of its own, and reading goes on right behind
                // those characters.
                if (format == "String_data") {
                    uint16_t n = 0;
                    std::string text;
                    if (!in.U16(n) || !in.Bytes(n, text)) return TOldStoreRead::Damaged;
                    paragraphs.push_back({std::move(text), true});
                } else {
                    if (end > bytes.size()) return TOldStoreRead::Damaged;
                    if (format == "Rich_text_data") {
                        uint64_t at = start;
                        std::string text;
                        // When no further record checks out, the position is set to the block's
                        // end, and what is left of the block is passed over.
                        while (at < end && ReadOldParagraph(bytes, at, end, text))
                            paragraphs.push_back({std::move(text), true});
                    } else if (format == "Rich_string_data") {
                        // One record at most is taken, and its paragraph gets no closing break.
                        uint64_t at = start;
                        std::string text;
                        if (ReadOldParagraph(bytes, at, end, text))
                            paragraphs.push_back({std::move(text), false});
                    } else {
                        ++unknownFormats;
                    }
                    // The next block starts at the stated end, however far the paragraphs reached.
                    in.Seek(end);
                }
                // A context without a known category adds nothing, yet its blocks were read and
                // checked like the others.
                for (uint16_t category : categories)
                    read.push_back({itemName, category, paragraphs});
            }
        }
        if (overlaps(context.offset, in.Position())) return TOldStoreRead::Damaged;
        lists.emplace(context.offset, in.Position());
    }
    // Handed over only after the whole file was read, so damage near the end leaves no half
    // import.
    texts = std::move(read);
    return TOldStoreRead::Ok;
}

void TZasobnikTextu::ImportOldStore() {
    const auto& converter = OldTextRtfConverter();
    // Tested before the question, so the user is not asked about texts that could not be
    // converted.
    if (!converter) return;
    const std::string path = UserFilePath("tam.gcl");
    if (::access(path.c_str(), F_OK) != 0) return;
    if (VXMessageBox("Byl nalezen soubor programu TAM2000 se zásobníkem textů.\n Chcete jej převést do "
                     "programu Tamvaronix?"_vx,
                     "Informace"_vx, MB_YESNO | MB_ICONINFORMATION) != IDYES)
        return;
    MessageWindow message("Importuje se seznam textů ..."_vx);
    std::string bytes;
    {
        std::ifstream file(path, std::ios::binary);
        // A file that cannot be opened leaves the bytes empty; these fail the header test and take
        // the path of a damaged file.
        if (file) bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    std::vector<TOldText> texts;
    int unknown = 0;
    // A damaged file adds nothing; it is kept aside under a name of its own, so that it is not
    // offered again at every start.
    if (ReadOldStore(bytes, texts, unknown) != TOldStoreRead::Ok) {
        const std::string kept = UserFilePath("tam_gcl.err");
        ::unlink(kept.c_str());
        std::rename(path.c_str(), kept.c_str());
        message.Hide();
        VXMessageBox("Soubor se zásobníkem textů je poškozen"_vx, "Chyba"_vx, MB_OK | MB_ICONSTOP);
        return;
    }
    // Once, however many blocks: a file of thousands would otherwise hold the start behind as many
    // boxes of the same text. Their items still come in, with empty texts.
    if (unknown > 0) VXMessageBox("Nalezen neznámý formát"_vx, "Chyba"_vx, MB_OK | MB_ICONSTOP);
    // The file is moved aside before its texts are taken: a file that keeps its name would be
    // offered again at the next start and its texts taken twice.
    const std::string backup = UserFilePath("tam_gcl.bak");
    ::unlink(backup.c_str());
    if (std::rename(path.c_str(), backup.c_str()) != 0) {
        message.Hide();
        VXMessageBox("Soubor tam.gcl nelze přejmenovat na tam_gcl.bak, texty z něj nebyly převedeny."_vx,
                     "Chyba"_vx, MB_OK | MB_ICONSTOP);
        return;
    }
    for (const TOldText& text : texts) {
        ZTItem item;
        item.Name = TVXString(text.Name.c_str());
        item.Category = text.Category;
        item.Stamp = GetTimeStamp();
        // Marks the item as the user's own; with Modified set, the next Save writes its text to
        // the user's file.
        item.Kind = true;
        item.Modified = true;
        const std::string rtf = converter(text.Paragraphs);
        item.Text = std::make_unique<TMemoryStream>();
        if (!rtf.empty()) item.Text->WriteBuffer(rtf.data(), static_cast<int64_t>(rtf.size()));
        // Writing leaves the position at the end, and a reader would find nothing there.
        item.Text->SetPosition(0);
        item.Size = static_cast<uint32_t>(rtf.size());
        AddItem(std::move(item));
    }
    message.Hide();
}
