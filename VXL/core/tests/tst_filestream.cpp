// The file stream reads through its own buffer: what a reader sees is exactly what a memory stream of
// the same bytes gives, across the buffer's edges, after its own writes and when the file changes
// underneath.

#include "TestUtils.h"
#include "VXException.h"
#include "VXFile.h"
#include "VXPath.h"
#include "VXStream.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <unistd.h>

namespace {

constexpr int64_t B = TFileStream::BufferSize;

std::string PseudoRandom(size_t size, unsigned seed) {
    std::mt19937 gen(seed);
    std::string s(size, '\0');
    for (char& c : s)
        c = static_cast<char>(gen() & 0xFF);
    return s;
}

std::string FileWith(const std::string& name, const std::string& bytes) {
    const std::string path = testutils::MakeTempDir("filestream-" + name) + "/data.bin";
    testutils::WriteBytes(path, bytes);
    return path;
}

const char* const kShort = "Chyba při čtení dat: data jsou kratší, než se očekávalo.";

} // namespace

// Every step runs on the file stream and on a memory stream of the same bytes; both must agree on
// the position, the count read and the bytes.
TEST(FileStream, ReadsAndSeeksAsAMemoryStreamOfTheSameBytes) {
    const std::string bytes = PseudoRandom(static_cast<size_t>(3 * B + 1234), 11);
    const std::string path = FileWith("model", bytes);
    struct Step {
        const char* what;
        TSeekOrigin origin;
        int64_t offset;
        int64_t count;
        int repeat = 1; // reads of count bytes in a row
    } steps[] = {
        {"a few bytes at the start", soFromBeginning, 0, 7},
        {"up to just before the edge", soFromBeginning, 8, B - 8 - 1},
        {"straddling the buffer's edge", soFromCurrent, 0, 10},
        {"small values in a row across the next edge", soFromBeginning, 2 * B - 20, 3, 15},
        {"back across the edge", soFromBeginning, B - 5, 3},
        {"back to the start, within no buffer", soFromBeginning, 1, 4},
        {"larger than the buffer, straight to the caller", soFromBeginning, 3, B + 17},
        {"small read right after the large one", soFromCurrent, 0, 9},
        {"straddling the end", soFromEnd, -20, 50},
        {"at the end", soFromEnd, 0, 5},
        {"beyond the end", soFromEnd, 100, 5},
        {"back from beyond the end", soFromBeginning, 2 * B - 1, 2},
        {"forward within the buffer", soFromCurrent, 1000, 1},
        {"nothing", soFromCurrent, 0, 0},
        {"the whole file", soFromBeginning, 0, 3 * B + 1234},
    };
    TFileStream file(FromNativePath(path), fmOpenRead);
    TMemoryStream memory = testutils::StreamOf(bytes);
    EXPECT_EQ(file.GetSize(), memory.GetSize());
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        ASSERT_EQ(file.Seek(s.offset, s.origin), memory.Seek(s.offset, s.origin));
        for (int r = 0; r < s.repeat; ++r) {
            std::string a(static_cast<size_t>(s.count), '\0'), b = a;
            // Readers take what is there with ReadBuffer; near the end the counts must agree.
            if (memory.Remaining() >= s.count) {
                file.ReadBuffer(a.data(), s.count);
                memory.ReadBuffer(b.data(), s.count);
            } else {
                ASSERT_EQ(file.Read(a.data(), s.count), memory.Read(b.data(), s.count));
            }
            EXPECT_TRUE(a == b);
            EXPECT_EQ(file.GetPosition(), memory.GetPosition());
            EXPECT_EQ(file.Remaining(), memory.Remaining());
        }
    }
    // A position before the start is refused; the stream stays where it was.
    file.SetPosition(5);
    EXPECT_EQ(file.Seek(-6, soFromCurrent), 5);
}

TEST(FileStream, OwnWritesAreReadBackAndMoveTheEnd) {
    const std::string bytes = PseudoRandom(static_cast<size_t>(B + 100), 12);
    const std::string path = FileWith("writes", bytes);
    TFileStream file(FromNativePath(path), fmOpenReadWrite);
    char c;
    file.ReadBuffer(&c, 1); // the first buffer is filled
    file.SetPosition(10);
    file.WriteBuffer("XYZ", 3);
    EXPECT_EQ(file.GetPosition(), 13);
    std::string back(5, '\0');
    file.SetPosition(9);
    file.ReadBuffer(back.data(), 5);
    EXPECT_EQ(back, bytes.substr(9, 1) + "XYZ" + bytes.substr(13, 1));

    // Writing beyond the end moves it; the gap reads as zeros.
    file.SetPosition(B + 200);
    file.WriteBuffer("end", 3);
    EXPECT_EQ(file.GetSize(), B + 203);
    file.SetPosition(B + 98);
    std::string tail(105, '\x7f');
    file.ReadBuffer(tail.data(), 105);
    EXPECT_EQ(tail, bytes.substr(static_cast<size_t>(B + 98)) + std::string(100, '\0') + "end");

    // Cutting the file: what was buffered beyond the new end is gone.
    file.SetSize(20);
    EXPECT_EQ(file.GetSize(), 20);
    file.SetPosition(15);
    std::string cut(10, '\0');
    EXPECT_EQ(file.Read(cut.data(), 10), 5);
    EXPECT_EQ(testutils::ReadBytes(path), bytes.substr(0, 10) + "XYZ" + bytes.substr(13, 7));

    // A created file is written where the stream stands, not where the descriptor does.
    TFileStream created(FromNativePath(path + ".new"), fmCreate);
    created.WriteBuffer("abcdef", 6);
    created.SetPosition(2);
    created.WriteBuffer("CD", 2);
    created.Flush();
    EXPECT_EQ(testutils::ReadBytes(path + ".new"), "abCDef");
}

TEST(FileStream, FileThatShrinksWhileOpenEndsTheReadWithTheReadError) {
    const std::string bytes = PseudoRandom(static_cast<size_t>(3 * B), 13);
    const std::string path = FileWith("shrinks", bytes);
    TFileStream file(FromNativePath(path), fmOpenRead | fmShareDenyNone);
    std::string head(100, '\0');
    file.ReadBuffer(head.data(), 100);
    ASSERT_EQ(::truncate(path.c_str(), B + 50), 0);

    // What the buffer holds is still given; the next fill finds the new end.
    file.SetPosition(B - 10);
    std::string part(100, '\0');
    try {
        file.ReadBuffer(part.data(), 100);
        FAIL() << "read past the new end";
    } catch (const EVXException& e) {
        EXPECT_EQ(VXToUtf8(e.Message()), kShort);
    }
    EXPECT_EQ(file.GetSize(), B + 50);
    file.SetPosition(B);
    EXPECT_EQ(file.Remaining(), 50);
    EXPECT_THROW(CheckRemaining(&file, 51), EVXException);

    // Growth is seen at the next fill.
    testutils::WriteBytes(path, bytes + "more");
    file.SetPosition(3 * B);
    std::string more(4, '\0');
    EXPECT_EQ(file.Read(more.data(), 4), 4);
    EXPECT_EQ(more, "more");
}

// A stored file cut anywhere, within the first buffer or beyond it, gives the stream's read error,
// and a declared length is checked against the file, not against what the buffer holds.
TEST(FileStream, TruncatedRecordsGiveTheReadError) {
    TVXFile stored;
    stored.ChangeName("foto.jpg"_vx);
    const std::string contents = PseudoRandom(static_cast<size_t>(2 * B), 14);
    stored.GetFile()->WriteBuffer(contents.data(), static_cast<int64_t>(contents.size()));
    TMemoryStream whole;
    stored.Write(&whole);
    const std::string bytes = testutils::Bytes(whole);
    for (const size_t cut : {size_t(3), size_t(12), size_t(B - 1), size_t(B + 1), bytes.size() - 1}) {
        SCOPED_TRACE(cut);
        const std::string path = FileWith("cut", bytes.substr(0, cut));
        TFileStream file(FromNativePath(path), fmOpenRead);
        TVXFile back;
        try {
            back.Read(&file);
            ADD_FAILURE() << "read a cut file";
        } catch (const EVXException& e) {
            EXPECT_EQ(VXToUtf8(e.Message()), kShort);
        }
        EXPECT_EQ(back.GetFile()->GetSize(), 0);
    }
    const std::string path = FileWith("whole", bytes);
    TFileStream file(FromNativePath(path), fmOpenRead);
    TVXFile back;
    back.Read(&file);
    EXPECT_EQ(back.GetSHA1Hash(), stored.GetSHA1Hash());
    EXPECT_EQ(file.Remaining(), 0);
}
