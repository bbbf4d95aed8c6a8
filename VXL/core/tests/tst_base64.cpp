/*
 * Checks Base64 encoding and decoding against fixed texts, random bytes and the base64 command
 * line tool. Small helpers turn strings into streams and back, so that a case fits in one table
 * row. The encoder returning a string serves as the measure for the buffer and stream forms; the
 * stream form differs in that it adds a NUL and may leave spare bytes behind it. The comparison
 * with the tool needs a shell with base64 and tr.
 */
#include "TestUtils.h"
#include "VXBase64.h"
#include "VXFile.h"
#include "VXPath.h"
#include "VXStream.h"

#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <string>

namespace {

// The rewind matters because the encoders read from the current position: left at the end, the
// stream would look empty.
TMemoryStream StreamOf(const std::string& bytes) {
    TMemoryStream m;
    m.Write(bytes.data(), static_cast<int64_t>(bytes.size()));
    m.SetPosition(0);
    return m;
}

// Takes the whole contents whatever the position is, including any NUL bytes.
std::string Bytes(const TMemoryStream& m) {
    return std::string(reinterpret_cast<const char*>(m.Memory()), m.Bytes().size());
}

std::string Encode(const std::string& bytes, int32_t lineLength) {
    TMemoryStream in = StreamOf(bytes);
    return EncodeBase64(&in, lineLength);
}

// The unfilled-buffer form, which the XML export uses.
std::string EncodeToBuffer(const std::string& bytes, int32_t lineLength) {
    TMemoryStream in = StreamOf(bytes);
    const TBase64Text text = EncodeBase64Text(&in, lineLength);
    // Uses the stored size, as the buffer form is not read up to a NUL.
    return std::string(text.text.get(), text.size);
}

std::string Decode(const std::string& text) {
    TMemoryStream in = StreamOf(text);
    TMemoryStream out;
    DecodeBase64(&in, &out);
    return Bytes(out);
}

// The standard fixes the sequence of mt19937 for a given seed, so a failing case comes back with
// the same bytes on any platform.
std::string RandomBytes(size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::string s(n, '\0');
    for (char& c : s)
        c = static_cast<char>(gen() & 0xFF);
    return s;
}

// Drops a CR only directly before an LF. A stray CR stays in the text and would make the
// comparison with the tool fail.
std::string CrLfToLf(std::string s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i)
        if (!(s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n')) out += s[i];
    return out;
}

} // namespace

TEST(Base64, EncodesGroupsWithPadding) {
    // The line length is rounded down to whole groups of four characters: 11 becomes 8, so nine
    // bytes give two groups on the first line and one on the second. The last line also ends with
    // CR LF, but empty input gives no text at all.
    struct Case {
        std::string bytes;
        int32_t lineLength;
        std::string text;
    } cases[] = {
        {"ABC", 76, "QUJD\r\n"},
        {"AB", 76, "QUI=\r\n"},
        {"A", 76, "QQ==\r\n"},
        {"", 80, ""},
        {"ABCD", 80, "QUJDRA==\r\n"},
        {std::string("\0\0\0", 3), 80, "AAAA\r\n"},
        {"\xFF\xFF\xFF", 80, "////\r\n"},
        {"\xFB\xEF\xBE", 80, "++++\r\n"},
        // below four characters, and below 1, every group has a line of its own
        {"ABCABCA", 3, "QUJD\r\nQUJD\r\nQQ==\r\n"},
        {"ABCABC", 0, "QUJD\r\nQUJD\r\n"},
        {"ABCABC", -7, "QUJD\r\nQUJD\r\n"},
        {"ABCABC", 8, "QUJDQUJD\r\n"},
        {"ABCABCABC", 11, "QUJDQUJD\r\nQUJD\r\n"},
    };
    for (const Case& c : cases) {
        // The hex form names the failing row even when its bytes cannot be printed.
        EXPECT_EQ(Encode(c.bytes, c.lineLength), c.text) << testutils::Hex(c.bytes);
        EXPECT_EQ(EncodeToBuffer(c.bytes, c.lineLength), c.text) << testutils::Hex(c.bytes);
    }
}

TEST(Base64, LineLengths) {
    const std::string sixty(60, 'x');
    // 60 bytes make 20 groups, exactly 80 characters. One break follows, 82 in all, and no empty
    // line comes after it.
    const std::string t60 = Encode(sixty, 80);
    ASSERT_EQ(t60.size(), 82u);
    EXPECT_EQ(t60.find('\r'), 80u);
    EXPECT_EQ(t60.substr(80), "\r\n");
    // One more byte opens a second line holding a single padded group.
    const std::string t61 = Encode(sixty + "y", 80);
    ASSERT_EQ(t61.size(), 80u + 2 + 4 + 2);
    EXPECT_EQ(t61.substr(80, 2), "\r\n");
    EXPECT_EQ(t61.substr(82), "eQ==\r\n");
    // 77 gives 19 groups, lines of 76 characters
    const std::string t = Encode(std::string(114, 'z'), 77);
    EXPECT_EQ(t.find("\r\n"), 76u);
    // 114 bytes make 38 groups, so 152 characters on two lines of 76, each with a break of two
    // characters.
    EXPECT_EQ(t.size(), 152u + 4);
}

TEST(Base64, AgreesWithCoreutils) {
    const std::string dir = testutils::MakeTempDir("base64");
    int seed = 1;
    // 57 and 60 bytes exactly fill a line of 76 and of 80 characters, and their neighbours fall
    // just beside those limits. The sizes also cover all three remainders after division by 3.
    for (size_t n : {1u, 2u, 3u, 57u, 58u, 59u, 60u, 61u, 1000u, 100000u, 200003u}) {
        const std::string bytes = RandomBytes(n, static_cast<unsigned>(seed++));
        const std::string path = dir + "/in.bin";
        testutils::WriteBytes(path, bytes);
        for (int32_t lineLength : {80, 76, 4, 100, 77}) {
            // The tool breaks at the exact width it is given, so it gets the rounded length: 76
            // for 77. Lengths below 4 would give width 0, which tells the tool not to break lines
            // at all.
            const int width = lineLength / 4 * 4;
            const std::string reference =
                testutils::RunCommand("base64 -w " + std::to_string(width) + " '" + path + "'");
            // Stops here if the command gave no output, since the comparisons below would then
            // mean nothing.
            ASSERT_FALSE(reference.empty());
            const std::string ours = Encode(bytes, lineLength);
            EXPECT_EQ(CrLfToLf(ours), reference) << n << " bytes, line " << lineLength;
            EXPECT_EQ(EncodeToBuffer(bytes, lineLength), ours) << n << " bytes, line " << lineLength;
            EXPECT_EQ(ours.find('\n'), ours.find("\r\n") + 1); // every line ends with CR LF
            // and the tool's text (LF breaks only) decodes back
            EXPECT_EQ(Decode(reference), bytes) << n << " bytes, line " << lineLength;
        }
    }
    // every byte value, and the tool decoding our text
    std::string all;
    // Counts in an int, because a byte would wrap from 255 to 0 and never reach 256.
    for (int i = 0; i < 256; ++i)
        all += static_cast<char>(i);
    testutils::WriteBytes(dir + "/ours.txt", Encode(all, 80));
    // tr removes the CRs first: the tool accepts LF between lines but rejects other characters
    // outside the alphabet.
    EXPECT_EQ(testutils::RunCommand("tr -d '\\r' < '" + dir + "/ours.txt' | base64 -d"), all);
}

TEST(Base64, StreamFormEndsWithNulBehindAnEstimatedSize) {
    // ABC, line length 76: estimate 4, text and NUL 7 bytes.
    TMemoryStream in = StreamOf("ABC");
    TMemoryStream out = StreamOf(std::string(100, 'q')); // old contents are overwritten and cut
    EncodeBase64(&in, &out, 76);
    // The length 7 is given so that the closing NUL is part of the comparison.
    EXPECT_EQ(Bytes(out), std::string("QUJD\r\n\0", 7));
    EXPECT_EQ(out.GetPosition(), 7);

    // Empty input still writes the NUL, so the 7 bytes from before shrink to one.
    TMemoryStream empty;
    EncodeBase64(&empty, &out, 80);
    EXPECT_EQ(Bytes(out), std::string(1, '\0'));
    EXPECT_EQ(out.GetPosition(), 1);

    // A short line length makes the estimate (4 + 2 * 4 / 2 = 8) larger than the text: the output
    // keeps the estimated size and the text ends at its NUL.
    in.SetPosition(0);
    EncodeBase64(&in, &out, 2);
    EXPECT_EQ(Bytes(out), std::string("QUJD\r\n\0\0", 8));
    // The position stands right behind the NUL, one byte before the end of the stream.
    EXPECT_EQ(out.GetPosition(), 7);

    // 60 bytes, line length 80: estimate 80 + 2, written 83.
    TMemoryStream sixty = StreamOf(std::string(60, 'x'));
    EncodeBase64(&sixty, &out, 80);
    EXPECT_EQ(Bytes(out), Encode(std::string(60, 'x'), 80) + std::string(1, '\0'));
}

TEST(Base64, EncodersStartAtTheInputsPosition) {
    TMemoryStream in = StreamOf("xABC");
    in.SetPosition(1);
    EXPECT_EQ(EncodeBase64(&in, 80), "QUJD\r\n");
    // The encoder leaves its input at the end, having read the three bytes behind x.
    EXPECT_EQ(in.GetPosition(), 4);

    // A file stream as input: a real file, read from its position to its end.
    const std::string dir = testutils::MakeTempDir("base64-file");
    const std::string bytes = RandomBytes(150000, 7);
    testutils::WriteBytes(dir + "/f.bin", "skip" + bytes);
    TFileStream file(FromNativePath(dir + "/f.bin"), fmOpenRead);
    // Steps over the word in front, which must not show up in the text.
    file.SetPosition(4);
    TMemoryStream out;
    EncodeBase64(&file, &out, 80);
    // Built as a C string, so it ends at the NUL and leaves out any spare bytes from the estimate.
    const std::string text(reinterpret_cast<const char*>(out.Memory()));
    EXPECT_EQ(text, Encode(bytes, 80));
    EXPECT_EQ(out.GetPosition(), static_cast<int64_t>(text.size()) + 1);
    // and read in chunks into the unfilled buffer
    file.SetPosition(4);
    const TBase64Text buffer = EncodeBase64Text(&file, 80);
    EXPECT_EQ(std::string(buffer.text.get(), buffer.size), text);
    EXPECT_EQ(file.GetPosition(), file.GetSize());
}

TEST(Base64, DecodesSkippingWhatIsNotInTheAlphabet) {
    // Characters outside the alphabet drop out before groups are formed: the row with blanks, tab
    // and line feed shrinks to QUJDQQ, which is ABC and then A.
    struct Case {
        std::string text;
        std::string bytes;
    } cases[] = {
        {"QUJD", "ABC"},
        {"QUJD\r\n", "ABC"},
        {std::string("QUJD\r\n\0", 7), "ABC"},
        {"QQ==", "A"},
        {"QUI=", "AB"},
        {"QUI", "AB"}, // no padding
        {"Q", ""},     // one character gives nothing
        {"", ""},
        {"Q\r\nU\r\nJ\r\nD", "ABC"},
        {"QU JD\tQQ\n==", "ABCA"},
        {"QUJD=QUJD", "ABCABC"}, // '=' is skipped wherever it stands
        {"!!!***...", ""},
        {"QUJDQ", "ABC"},
        {"////", "\xFF\xFF\xFF"},
        {"++++", "\xFB\xEF\xBE"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Decode(c.text), c.bytes) << testutils::Hex(c.text);
}

TEST(Base64, DecoderRewindsInputAndReplacesOutput) {
    TMemoryStream in = StreamOf("QUJD");
    // The input stands at its end, so a decoder starting from there would find nothing.
    in.SetPosition(4);
    TMemoryStream out = StreamOf(std::string(50, 'o'));
    // Neither this position nor the 50 old bytes may survive the decoding.
    out.SetPosition(20);
    DecodeBase64(&in, &out);
    EXPECT_EQ(Bytes(out), "ABC");
    EXPECT_EQ(out.GetPosition(), 3);
}

TEST(Base64, HostileInputDecodesWithinItsBytes) {
    // Random bytes: only alphabet characters count, four give three bytes and a last group of k
    // gives k - 1.
    const std::string noise = RandomBytes(300001, 99);
    size_t alphabet = 0;
    for (unsigned char c : noise) {
        // The test against 0x80 comes first because isalnum depends on the locale and might accept
        // letters beyond ASCII, which Base64 does not use.
        if ((c < 0x80 && std::isalnum(c)) || c == '+' || c == '/') ++alphabet;
    }
    // With 10 alphabet characters, two full groups give 6 bytes and the remaining 2 give one more,
    // 7 in all. A remainder of 1 adds nothing.
    const size_t expected = alphabet / 4 * 3 + (alphabet % 4 > 1 ? alphabet % 4 - 1 : 0);
    EXPECT_EQ(Decode(noise).size(), expected);
    EXPECT_EQ(Decode(std::string(1000, '=')), "");
    EXPECT_EQ(Decode(std::string(1000, '\0')), "");
}

TEST(Base64, EmbeddedFiles) {
    const std::string bytes = RandomBytes(5000, 3);
    TVXFile file;
    file.ChangeName("výkres.pdf"_vx);
    TMemoryStream* contents = file.GetFile();
    contents->Write(bytes.data(), static_cast<int64_t>(bytes.size()));
    const AnsiString text = EncodeBase64(file, 80);
    EXPECT_EQ(text, Encode(bytes, 80));
    EXPECT_EQ(EncodeBase64(file, 80), text); // the whole contents again, wherever the stream stood

    TVXFile target;
    target.ChangeName("jiný.bin"_vx);
    // Longer than the 5000 new bytes, so a decoder that merely wrote over the old contents would
    // leave a tail.
    const std::string old(9000, 'o');
    target.GetFile()->Write(old.data(), static_cast<int64_t>(old.size()));
    DecodeBase64(text, target);
    EXPECT_EQ(Bytes(*target.GetFile()), bytes);
    EXPECT_EQ(target.GetName(), "jiný.bin"_vx);
    // The two files have different names, so equal hashes show that the name is not part of the
    // hash.
    EXPECT_EQ(target.GetSHA1Hash(), file.GetSHA1Hash());

    // Taken before the second decoding and read after it: DecodeBase64 refills the stream the file
    // already has, and a pointer to that stream stays good.
    TMemoryStream* decoded = target.GetFile();
    DecodeBase64(TVXString("QUJD"), target);
    EXPECT_EQ(Bytes(*decoded), "ABC");
    // The file form rewinds its stream, while the stream form leaves the output position behind
    // the last byte.
    EXPECT_EQ(decoded->GetPosition(), 0);
    EXPECT_EQ(EncodeBase64(TVXFile(), 80), "");
}
