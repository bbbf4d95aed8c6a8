/*
 * Checks a named file object and a SHA-1 class from the outside: the byte layout in a stream,
 * copying, loading from and saving to disk, and digests. Small helpers build the inputs and read
 * back results as strings, so a test compares plain bytes. Tests that touch the disk work in
 * folders from MakeTempDir. The expected digests of the size series come from the external sha1sum
 * command, which the machine must provide.
 */
#include "SHA1.h"
#include "TestUtils.h"
#include "VXException.h"
#include "VXFile.h"
#include "VXPath.h"
#include "VXStream.h"
#include "VXString.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <random>
#include <sys/stat.h>

namespace fs = std::filesystem;
using testutils::Hex;

using testutils::Bytes;
using testutils::StreamOf;

namespace {

// The length comes from the string rather than from a terminator, so contents may hold zero bytes.
TVXFile FileOf(const char* name, const std::string& contents) {
    TVXFile f;
    f.ChangeName(name);
    f.GetFile()->Write(contents.data(), static_cast<int64_t>(contents.size()));
    return f;
}

std::string ContentsOf(const TVXFile& f) {
    return Bytes(*f.GetFile());
}

// The command prints 40 hex digits followed by the file name; the cut keeps the digits, and upper
// case matches the form ReportHash gives. The path goes into single quotes, so it must not contain
// one. If the command fails, the result is not a digest, which the caller has to check.
std::string Sha1sum(const std::string& path) {
    std::string out = testutils::RunCommand("sha1sum '" + path + "'").substr(0, 40);
    // Taking unsigned char matters: toupper is undefined for negative values other than EOF.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::toupper(c); });
    return out;
}

// The fixed seed gives the same bytes on every run, so a failure can be repeated.
std::string PseudoRandom(size_t size) {
    std::mt19937 gen(20240611);
    std::string s(size, '\0');
    for (char& c : s)
        c = static_cast<char>(gen() & 0xFF);
    return s;
}

// Directory iteration has no defined order, hence the sort. Callers compare the whole list, so a
// leftover temporary file shows up as an extra name.
std::vector<std::string> Listing(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The buffer starts zeroed because a report is appended to the text already there. Its size fits
// the longest form: twenty decimals of up to three digits, nineteen spaces and the terminator make
// 60 + 19 + 1 = 80.
std::string AbcReport(unsigned char type) {
    CSHA1 sha;
    sha.Update(reinterpret_cast<const unsigned char*>("abc"), 3);
    sha.Final();
    char out[80] = {};
    sha.ReportHash(out, type);
    return out;
}

} // namespace

TEST(VXFile, StreamForm) {
    const TVXFile f = FileOf("a.jpg", "\x01\x02\x03");
    TMemoryStream m;
    f.Write(&m);
    // Name length as four bytes, low byte first (5), the name, the content size in the same form
    // (3), then the contents: 16 bytes in all.
    EXPECT_EQ(Hex(Bytes(m)), "05 00 00 00 61 2E 6A 70 67 03 00 00 00 01 02 03");
    EXPECT_EQ(f.GetFile()->GetPosition(), 0);

    m.SetPosition(0);
    // The target starts with another name and longer contents, so reading has to replace both
    // rather than append or leave a tail.
    TVXFile back = FileOf("old.bin", "old contents");
    back.Read(&m);
    EXPECT_EQ(back.GetName(), "a.jpg");
    EXPECT_EQ(Hex(ContentsOf(back)), "01 02 03");
    EXPECT_EQ(back.GetFile()->GetPosition(), 0);
    // Reading takes exactly its own bytes, so whatever follows in a stream would stay readable.
    EXPECT_EQ(m.Remaining(), 0);

    // A named file without contents still carries its zero size.
    TMemoryStream named;
    FileOf("a", "").Write(&named);
    EXPECT_EQ(Hex(Bytes(named)), "01 00 00 00 61 00 00 00 00");
}

// An empty name is written as its zero length alone, with no size field. The reader must therefore
// stop after those four bytes; looking for a size would run off the end.
TEST(VXFile, NoNameMeansNoContents) {
    TMemoryStream m;
    FileOf("", "lost").Write(&m);
    EXPECT_EQ(Hex(Bytes(m)), "00 00 00 00");
    m.SetPosition(0);
    TVXFile back = FileOf("x", "y");
    back.Read(&m);
    EXPECT_TRUE(back.GetName().IsEmpty());
    EXPECT_EQ(back.GetFile()->GetSize(), 0);
}

TEST(VXFile, TruncatedOrLyingStreamsLeaveTheFileEmpty) {
    TMemoryStream full;
    FileOf("a.jpg", "\x01\x02\x03").Write(&full);
    const std::string bytes = Bytes(full);
    // Every cut, from inside the name length to the last content byte.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        // The full form has 16 bytes, so the cuts run from 0 to 15. A cut at 9 leaves a complete
        // name but no size, and even then the name must be dropped along with the contents.
        TMemoryStream m = StreamOf(bytes.substr(0, cut));
        TVXFile f = FileOf("old", "old");
        EXPECT_THROW(f.Read(&m), EVXException) << "cut at " << cut;
        EXPECT_TRUE(f.GetName().IsEmpty()) << "cut at " << cut;
        EXPECT_EQ(f.GetFile()->GetSize(), 0) << "cut at " << cut;
    }
    // Lengths far beyond the stream are refused without trying to allocate them.
    for (const std::string& lying : {std::string("\xFF\xFF\xFF\xFF", 4) + "ab",
                                     std::string("\x01\x00\x00\x00", 4) + "a" + "\xFF\xFF\xFF\xFF" + "xy"}) {
        // The first stream lies about the name length, the second gives a valid name "a" and lies
        // about the content size; both claim 0xFFFFFFFF with two bytes left.
        TMemoryStream m = StreamOf(lying);
        TVXFile f = FileOf("old", "old");
        EXPECT_THROW(f.Read(&m), EVXException) << Hex(lying);
        EXPECT_TRUE(f.GetName().IsEmpty());
        EXPECT_EQ(f.GetFile()->GetSize(), 0);
    }
}

TEST(VXFile, CopiesTakeAllContentsWhateverThePosition) {
    TVXFile source = FileOf("a.bin", "hello");
    source.GetFile()->SetPosition(5);
    // The position is now at the end, so a copy that read on from there would get nothing.
    source.GetFile()->Seek(0, soFromEnd); // GetFile rewinds; move again behind its back
    TVXFile copy(source);
    EXPECT_EQ(copy.GetName(), "a.bin");
    EXPECT_EQ(ContentsOf(copy), "hello");
    EXPECT_EQ(copy.GetFile()->GetPosition(), 0);

    // The old contents are longer than "hello", so a tail left by the assignment would be seen.
    TVXFile assigned = FileOf("b.bin", "longer old contents");
    assigned = source;
    EXPECT_EQ(assigned.GetName(), "a.bin");
    EXPECT_EQ(ContentsOf(assigned), "hello");
    // Self-assignment must not clear the contents before copying them.
    assigned = assigned;
    EXPECT_EQ(ContentsOf(assigned), "hello");

    // Copies are independent.
    copy.GetFile()->Write("J", 1);
    EXPECT_EQ(ContentsOf(source), "hello");

    // ClearContents keeps the name; Clear drops it too.
    assigned.ClearContents();
    EXPECT_EQ(assigned.GetName(), "a.bin");
    EXPECT_EQ(assigned.GetFile()->GetSize(), 0);
    assigned.Clear();
    EXPECT_TRUE(assigned.GetName().IsEmpty());
}

TEST(VXFile, LoadFileTakesNameAndContents) {
    const std::string dir = testutils::MakeTempDir("vxfile-load");
    const std::string path = dir + "/Foto 1.jpg";
    // Random bytes include zeros and line-end values, so a load that stops at a terminator or
    // translates text would fail.
    const std::string data = PseudoRandom(10000);
    testutils::WriteBytes(path, data);

    TVXFile f = FileOf("old", "old");
    f.LoadFile(FromNativePath(path));
    EXPECT_EQ(f.GetName(), "Foto 1.jpg");
    EXPECT_EQ(ContentsOf(f), data);
    EXPECT_EQ(f.GetFile()->GetPosition(), 0);

    TVXFile byConstructor(FromNativePath(path));
    EXPECT_EQ(byConstructor.GetName(), "Foto 1.jpg");
    EXPECT_EQ(ContentsOf(byConstructor), data);

    // A missing file empties quietly.
    f.LoadFile(FromNativePath(dir + "/missing.jpg"));
    EXPECT_TRUE(f.GetName().IsEmpty());
    EXPECT_EQ(f.GetFile()->GetSize(), 0);
}

TEST(VXFile, SaveFileReplacesAtomically) {
    const std::string dir = testutils::MakeTempDir("vxfile-save");
    const std::string path = dir + "/out.bin";
    testutils::WriteBytes(path, "previous contents, longer than the new ones");
    ::chmod(path.c_str(), 0640);

    // The path argument decides where the data goes; the object's own name "x" plays no part.
    FileOf("x", "new").SaveFile(FromNativePath(path));
    EXPECT_EQ(testutils::ReadBytes(path), "new");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask removes the file-type bits. The replacement must take over the permissions set
    // above, not the defaults of a newly created file.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // No temporary file may remain beside the target.
    EXPECT_EQ(Listing(dir), std::vector<std::string>{"out.bin"});

    // A new file appears where there was none.
    FileOf("x", "fresh").SaveFile(FromNativePath(dir + "/fresh.bin"));
    EXPECT_EQ(testutils::ReadBytes(dir + "/fresh.bin"), "fresh");

    // Through a link the link stays and its target changes.
    fs::create_symlink("out.bin", dir + "/link.bin");
    FileOf("x", "via link").SaveFile(FromNativePath(dir + "/link.bin"));
    EXPECT_TRUE(fs::is_symlink(dir + "/link.bin"));
    EXPECT_EQ(testutils::ReadBytes(path), "via link");

    // A folder that does not exist: an error, and nothing is left behind.
    EXPECT_THROW(FileOf("x", "y").SaveFile(FromNativePath(dir + "/no/such/dir/f.bin")), EVXException);
    EXPECT_EQ(Listing(dir), (std::vector<std::string>{"fresh.bin", "link.bin", "out.bin"}));
}

// Empty contents make SaveFile a no-op: an existing file keeps its data, and a missing one is not
// created.
TEST(VXFile, SavingEmptyContentsWritesNothing) {
    const std::string dir = testutils::MakeTempDir("vxfile-empty");
    const std::string path = dir + "/keep.bin";
    testutils::WriteBytes(path, "keep me");
    TVXFile empty;
    empty.ChangeName("keep.bin");
    empty.SaveFile(FromNativePath(path));
    EXPECT_EQ(testutils::ReadBytes(path), "keep me");
    empty.SaveFile(FromNativePath(dir + "/never.bin"));
    EXPECT_FALSE(fs::exists(dir + "/never.bin"));
    EXPECT_EQ(Listing(dir), std::vector<std::string>{"keep.bin"});
}

// Hashes the same data in three ways, through the file object, HashFile and piecewise Update, and
// compares them with sha1sum. The sizes surround the 64-byte block: padding takes at least nine
// bytes, so 55 + 9 = 64 still fits and 56 + 9 = 65 does not.
TEST(VXFile, Sha1MatchesSha1sum) {
    const std::string dir = testutils::MakeTempDir("vxfile-sha1");
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"abc", "abc"},
        {"55 bytes", std::string(55, 'a')}, // the bit count still fits the block
        {"56 bytes", std::string(56, 'a')}, // the bit count needs a second block
        {"63 bytes", PseudoRandom(63)},
        {"64 bytes", PseudoRandom(64)},
        {"65 bytes", PseudoRandom(65)},
        {"1 MB", PseudoRandom(1 << 20)},
    };
    for (const auto& [what, data] : cases) {
        SCOPED_TRACE(what);
        const std::string path = dir + "/data.bin";
        testutils::WriteBytes(path, data);
        const std::string expected = Sha1sum(path);
        // Stops here if sha1sum gave no full digest, before its output is taken as the expected
        // value.
        ASSERT_EQ(expected.size(), 40u);

        EXPECT_EQ(std::string(FileOf("f", data).GetSHA1Hash().c_str()), expected);

        CSHA1 fromFile;
        ASSERT_TRUE(fromFile.HashFile(FromNativePath(path)));
        // HashFile only feeds the data in; Final has to follow before the digest is read.
        fromFile.Final();
        char report[80] = {};
        fromFile.ReportHash(report, 2);
        EXPECT_EQ(std::string(report), expected);

        // Uneven pieces across block borders give the same digest.
        CSHA1 pieces;
        size_t pos = 0;
        // The steps run 1, 14, 27, 40, 53, 66, 79, 22 and so on, so pieces end at varying places
        // in a block and some are longer than one. For 65 bytes they are 1, 14, 27 and a last
        // piece clamped to 23. Empty data makes no Update call at all.
        for (size_t step = 1; pos < data.size(); step = step % 70 + 13) {
            const size_t n = std::min(step, data.size() - pos);
            pieces.Update(reinterpret_cast<const unsigned char*>(data.data() + pos),
                          static_cast<uint32_t>(n));
            pos += n;
        }
        pieces.Final();
        unsigned char a[20], b[20];
        pieces.GetHash(a);
        fromFile.GetHash(b);
        EXPECT_EQ(Hex(a, 20), Hex(b, 20));
    }
}

TEST(VXFile, Sha1OfAbcAndItsReportForms) {
    EXPECT_EQ(FileOf("f", "abc").GetSHA1Hash(), "A9993E364706816ABA3E25717850C26C9CD0D89D");
    // Type 0 groups the hex digits by four bytes, 1 gives each byte in decimal (A9 is 169), 2 is
    // unbroken hex, and 3 is unknown and yields the error text.
    EXPECT_EQ(AbcReport(0), "A9993E36 4706816A BA3E2571 7850C26C 9CD0D89D");
    EXPECT_EQ(AbcReport(1), "169 153 62 54 71 6 129 106 186 62 37 113 120 80 194 108 156 208 216 157");
    EXPECT_EQ(AbcReport(2), "A9993E364706816ABA3E25717850C26C9CD0D89D");
    EXPECT_EQ(AbcReport(3), "Error: Unknown report type!");

    CSHA1 sha;
    sha.Update(reinterpret_cast<const unsigned char*>("abc"), 3);
    sha.Final();
    // The prefix shows that a valid report is appended to the text in the buffer.
    char out[96] = "sha1: ";
    sha.ReportHash(out, 2);
    EXPECT_STREQ(out, "sha1: A9993E364706816ABA3E25717850C26C9CD0D89D");
    sha.ReportHash(out, 9); // replaces rather than appends
    EXPECT_STREQ(out, "Error: Unknown report type!");
    // A null buffer must be tolerated; the check is that the call returns.
    sha.ReportHash(nullptr, 0);

    // Reset starts a fresh computation after Final.
    sha.Reset();
    // The same input must give the same digest again; state left from the first run would change
    // it.
    sha.Update(reinterpret_cast<const unsigned char*>("abc"), 3);
    sha.Final();
    char again[80] = {};
    sha.ReportHash(again, 2);
    EXPECT_STREQ(again, "A9993E364706816ABA3E25717850C26C9CD0D89D");
}

// A file that cannot be found is reported through the return value, so callers must test it before
// using the digest.
TEST(VXFile, HashFileOfAMissingFileFails) {
    const std::string dir = testutils::MakeTempDir("vxfile-hashmissing");
    CSHA1 sha;
    EXPECT_FALSE(sha.HashFile(FromNativePath(dir + "/missing.bin")));
}
