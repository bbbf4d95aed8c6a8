// The reader of the older program's text store on files built byte by byte: contexts unnamed and
// named, the three block formats, records that do not check out, and damaged files.

#include "LittleEndian.h"
#include "TestUtils.h"
#include "ZasobnikImport.h"
#include "ZasobnikTextu.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

// The old file's texts are cp1250.
std::string Cp(const std::string& utf8) {
    // c_str() is tested for null first, as building a std::string from a null pointer is
    // undefined.
    const TVXString text = Utf8ToVX(utf8.c_str());
    return text.c_str() ? text.c_str() : "";
}

// The text is given in UTF-8 and converted by Record, so lengths are counted on the converted
// bytes: "ú" takes two bytes here but one in the file.
struct Piece {
    std::string text;
    // Written as the byte after the piece's length. The reader is expected to leave out the text
    // of a piece where it is 1.
    uint8_t hidden = 0;
    // A repeated length other than the piece's own breaks the record.
    bool broken = false;
};

// One paragraph record of the older editor: the pieces, then the last piece.
std::string Record(const std::vector<Piece>& pieces, const Piece& last, uint8_t kind = 0) {
    // The same value stands twice in a record: here at the head of the body, and again below in
    // place of the last piece's length.
    std::string body = U32(0xFFFFFFFF);
    for (const Piece& p : pieces) {
        // The 13 bytes besides the text are the length (4), the hidden byte (1), a zero (4) and
        // the repeated length (4), so "Al" gives 15. With the length on both sides of the piece, a
        // reader can check one against the other.
        const auto length = static_cast<uint32_t>(Cp(p.text).size() + 13);
        body += U32(length) + static_cast<char>(p.hidden) + U32(0) + Cp(p.text) +
                U32(p.broken ? length + 1 : length);
    }
    // The last piece has neither a length nor a repeat. Its text runs to the end of the body, so
    // only the body size in the record's head bounds it.
    body += U32(0xFFFFFFFF) + static_cast<char>(last.hidden) + U32(0) + Cp(last.text);
    // The head takes four bytes: a zero, the kind and the 16-bit body size. Record({}, {"x"}) has
    // a body of 4 + 4 + 1 + 4 + 1 = 14 bytes and is 18 bytes long. The cast cuts sizes above
    // 65535, so texts must stay shorter.
    return std::string(1, '\0') + static_cast<char>(kind) + U16(static_cast<uint16_t>(body.size())) + body;
}

// The size counts only the data behind it, which lets a reader step over a format it does not
// know.
std::string Block(const std::string& format, const std::string& data) {
    return Short(format) + U32(static_cast<uint32_t>(data.size())) + data;
}

// Unlike in Block, the 32-bit field after the format is zero and says nothing about the size; the
// text's own 16-bit length follows it.
std::string StringBlock(const std::string& text) {
    const std::string bytes = Cp(text);
    return Short("String_data") + U32(0) + U16(static_cast<uint16_t>(bytes.size())) + bytes;
}

// The name is converted before Short measures it, so the stored length counts cp1250 bytes.
std::string Item(const std::string& name, const std::vector<std::string>& blocks) {
    std::string out = Short(Cp(name)) + U16(static_cast<uint16_t>(blocks.size()));
    for (const std::string& b : blocks)
        out += b;
    return out;
}

// A whole file: the contexts (a name, or a number when the name is empty) with their items.
struct Context {
    // Goes into the file without Cp, so it has to be ASCII.
    std::string name;
    uint16_t number = 0;
    std::vector<std::string> items;
};

std::string Gcl(const std::vector<Context>& contexts) {
    std::string head = std::string("Generalized Clipboard File\x1A") + U16(0) + U32(0) +
                       U32(static_cast<uint32_t>(contexts.size()));
    // The table's size must be known before the first offset can be written. An unnamed context
    // takes 3 + 4 = 7 bytes, "BYTY178" takes 2 + 7 + 4 = 13. The sum must match what the next loop
    // appends, or the offsets point to wrong places.
    size_t keys = 0;
    for (const Context& c : contexts)
        keys += (c.name.empty() ? 3 : 2 + c.name.size()) + 4;
    std::string lists;
    std::string entries;
    for (const Context& c : contexts) {
        // Offsets count from the start of the file and are taken before this context's list is
        // appended. The head is 27 + 2 + 4 + 4 = 37 bytes, so a single unnamed context has its
        // list at 37 + 7 = 44.
        const auto offset = static_cast<uint32_t>(head.size() + keys + lists.size());
        // A zero first byte announces a number; otherwise it holds the size of the name together
        // with the name's own length byte.
        entries += c.name.empty() ? std::string(1, '\0') + U16(c.number)
                                  : static_cast<char>(c.name.size() + 1) + Short(c.name);
        entries += U32(offset);
        lists += U32(0) + U32(static_cast<uint32_t>(c.items.size()));
        for (const std::string& item : c.items)
            lists += item;
    }
    return head + entries + lists;
}

// The result keeps the texts' cp1250, so the caller converts it before comparing. An item without
// paragraphs still shows, as "E/0: ".
std::string Describe(const std::vector<TOldText>& texts) {
    std::string out;
    for (const TOldText& t : texts) {
        out += t.Name + "/" + std::to_string(t.Category) + ":";
        for (const TOldParagraph& p : t.Paragraphs)
            out += "[" + p.Text + (p.Break ? "\\par" : "") + "]";
        out += " ";
    }
    return out;
}

} // namespace

// The unknown count covers block formats only: an unknown context leaves it at 0, while
// "Picture_data" raises it to 1 and still gives an item with no paragraphs.
TEST(OldStore, ContextsAndBlocksGiveTheirItems) {
    const struct {
        const char* what;
        std::vector<Context> file;
        std::string expected;
        int unknown;
    } cases[] = {
        {"a global plain text", {{"", 0, {Item("Podpis", {StringBlock("abc")})}}}, "Podpis/0:[abc\\par] ", 0},
        {"an introduction and a conclusion by number",
         {{"", 3, {Item("Úvod", {StringBlock("u")})}}, {"", 10, {Item("Konec", {StringBlock("k")})}}},
         "Úvod/150:[u\\par] Konec/151:[k\\par] ",
         0},
        {"a named context gives one item per category",
         {{"HLAVNI_STAVBY178", 0, {Item("Zdivo", {StringBlock("z")})}}},
         "Zdivo/1:[z\\par] Zdivo/2:[z\\par] Zdivo/5:[z\\par] Zdivo/8:[z\\par] Zdivo/9:[z\\par] "
         "Zdivo/10:[z\\par] ",
         0},
        {"an unknown name and number give nothing, the next context is read",
         {{"NECO178", 0, {Item("x", {StringBlock("x")})}},
          {"", 2, {Item("y", {StringBlock("y")})}},
          {"POZEMKY127", 0, {Item("Pole", {StringBlock("p")})}}},
         "Pole/17:[p\\par] ",
         0},
        {"two blocks give two sets",
         {{"BYTY295", 0, {Item("Byt", {StringBlock("a"), StringBlock("b")})}}},
         "Byt/21:[a\\par] Byt/21:[b\\par] ",
         0},
        {"rich text: hidden pieces are left out, a broken record is skipped for the next",
         {{"",
           0,
           {Item("R", {Block("Rich_text_data", Record({{"Al"}, {"skryté", 1}, {"fa"}}, {" beta"}) +
                                                   Record({{"ztra", 0, true}}, {"ceno"}) +
                                                   Record({{"Ga"}}, {"ma", 0}, 1))})}}},
         "R/0:[Alfa beta\\par][Gama\\par] ",
         0},
        {"a rich string is one paragraph without a break; a hidden last piece is left out",
         {{"", 0, {Item("S", {Block("Rich_string_data", Record({{"Jen"}}, {" skryté", 1}))})}}},
         "S/0:[Jen] ",
         0},
        {"a rich block without a record is empty; the next block's record stays its own",
         {{"",
           0,
           {Item("E", {Block("Rich_text_data", std::string(12, '\x07')),
                       Block("Rich_string_data", Record({}, {"druhý"}))})}}},
         "E/0: E/0:[druhý] ",
         0},
        {"an unknown format is skipped with an empty text",
         {{"", 0, {Item("U", {Block("Picture_data", "\x01\x02\x03"), StringBlock("po")})}}},
         "U/0: U/0:[po\\par] ",
         1},
    };
    for (const auto& c : cases) {
        std::vector<TOldText> texts;
        // Starts at -1, so an expected 0 proves that the call has set it.
        int unknown = -1;
        ASSERT_EQ(ReadOldStore(Gcl(c.file), texts, unknown), TOldStoreRead::Ok) << c.what;
        const std::string got = Describe(texts);
        EXPECT_EQ(VXToUtf8(TVXString(got.c_str())), c.expected) << c.what;
        EXPECT_EQ(unknown, c.unknown) << c.what;
    }
}

TEST(OldStore, DamagedFilesGiveNothing) {
    // The last text ends on the file's last byte, so a cut of even one byte takes away something
    // the reader needs.
    const std::string good =
        Gcl({{"", 0, {Item("A", {StringBlock("abc")})}}, {"BYTY178", 0, {Item("B", {StringBlock("b")})}}});
    std::vector<std::string> damaged = {
        "Generalized Clipboard Filf\x1A" + good.substr(27), // header
        good.substr(0, 20),                                 // inside the header
    };
    // Cut anywhere after the header: every cut is a read past the end.
    for (size_t cut = 33; cut < good.size(); cut += 3)
        damaged.push_back(good.substr(0, cut));
    // A context offset beyond the end, a block size beyond the end, a 255-byte name.
    std::string far = good;
    // The first context's offset field is at 40: the marker's 27 bytes, 6 bytes of zeros, the
    // 4-byte count, then the zero byte and the number of an unnamed context.
    far.replace(27 + 6 + 4 + 3, 4, U32(0x7FFFFFF0));
    damaged.push_back(far);
    damaged.push_back(
        Gcl({{"", 0, {Item("Z", {Short("Rich_text_data") + U32(0xFFFFFFF0) + Record({}, {"x"})})}}}));
    damaged.push_back(Gcl({{"", 0, {Item(std::string(255, 'n'), {StringBlock("x")})}}}));
    for (size_t i = 0; i < damaged.size(); ++i) {
        // The stale entry shows that a refused file also clears what the caller passed in.
        std::vector<TOldText> texts{{"stale", 0, {}}};
        int unknown = 0;
        EXPECT_EQ(ReadOldStore(damaged[i], texts, unknown), TOldStoreRead::Damaged) << i;
        EXPECT_TRUE(texts.empty()) << i;
    }
    // The undamaged bytes must read, or the refusals above would prove nothing.
    std::vector<TOldText> texts;
    int unknown = 0;
    EXPECT_EQ(ReadOldStore(good, texts, unknown), TOldStoreRead::Ok);
    EXPECT_EQ(texts.size(), 2u);
}

TEST(OldStore, RecordsAreCheckedAgainstTheirBlock) {
    // A record whose length runs past the block's end, a piece shorter than its own header, a
    // last piece longer than the record: none gives text, and nothing is read beyond the block.
    std::string tooLong = Record({}, {"abc"});
    // Byte 2 is the low byte of the body size. It goes from 16 to 100 in a record of 20 bytes.
    tooLong[2] = 100;
    std::string shortPiece = Record({}, {"x"});
    // Offset 8 follows the head and the body's first four bytes. The value there marks the last
    // piece; 5 makes it a length below the 13 that a piece needs.
    shortPiece.replace(8, 4, U32(5));
    std::string overrun = Record({{"abcdefgh"}}, {""});
    // The body size falls from 34 to 8, so the record ends right after the length of its first
    // piece, which is 21.
    overrun[2] = 8;
    for (const std::string& bad : {tooLong, shortPiece, overrun}) {
        const std::string bytes = bad + Record({}, {"after"});
        uint64_t position = 0;
        std::string text;
        // The third argument is the block's end. A failed read must leave the position there, so a
        // caller's loop over the block comes to its end.
        EXPECT_FALSE(ReadOldParagraph(bytes, position, bad.size(), text)) << testutils::Hex(bad);
        EXPECT_EQ(position, bad.size());
        // With the limit moved to the end of all the bytes, the same start must reach the good
        // record. For tooLong, a step by the stated length would have jumped past it.
        position = 0;
        EXPECT_TRUE(ReadOldParagraph(bytes, position, bytes.size(), text));
        EXPECT_EQ(text, "after");
        EXPECT_EQ(position, bytes.size());
    }
}

namespace {

// Linux gives ru_maxrss in KiB. It is a high-water mark that does not fall, so only the growth
// between two calls tells anything.
long PeakMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

} // namespace

TEST(OldStore, ItemListsSharedByContextsAreRefusedWithoutMultiplyingTheirItems) {
    // Every context of the file points at one list of items of an unknown format.
    const long before = PeakMiB();
    std::vector<TOldText> texts;
    int unknown = 0;
    EXPECT_EQ(ReadOldStore(testutils::ReadBytes(std::string(TRX_TEST_SOURCE_DIR) +
                                                "/tests/data/gcl-contexts-share-items-small.gcl"),
                           texts, unknown),
              TOldStoreRead::Damaged);
    EXPECT_TRUE(texts.empty());
    EXPECT_LT(PeakMiB() - before, 100) << "MiB more at the peak";

    // Two unnamed contexts with lists of their own read; the second's offset at 47.
    const std::string good =
        Gcl({{"", 0, {Item("A", {StringBlock("abc")})}}, {"", 1, {Item("B", {StringBlock("b")})}}});
    ASSERT_EQ(ReadOldStore(good, texts, unknown), TOldStoreRead::Ok);
    EXPECT_EQ(Describe(texts), "A/0:[abc\\par] B/0:[b\\par] ");
    // The first list starts at 37 + 2 * 7 = 51, which fits the low byte; the mask undoes the sign
    // of char.
    const uint32_t first = static_cast<uint32_t>(good[40] & 0xFF);
    const struct {
        const char* what;
        uint32_t offset;
    } cases[] = {
        {"the same list", first},
        {"inside the first list", first + 4},
        {"the file's head", 0},
        {"the context table", 40},
    };
    for (const auto& c : cases) {
        std::string bad = good;
        // Only the second context's offset changes. The first context stays readable, yet the
        // whole file must be refused.
        bad.replace(47, 4, U32(c.offset));
        EXPECT_EQ(ReadOldStore(bad, texts, unknown), TOldStoreRead::Damaged) << c.what;
        EXPECT_TRUE(texts.empty()) << c.what;
    }
}
