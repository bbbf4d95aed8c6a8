/*
 * Pins down the bytes that the free Write, WriteShort and WriteBuffer functions put in a stream,
 * and how their Read counterparts take them back. Written bytes are compared as hex text through
 * Written or CheckValue, while reads start from byte strings turned into streams by StreamOf.
 * Numbers are little-endian, plain text carries a four-byte length and short text a one-byte
 * length. The failure tests also check what a refused read leaves behind: the stream position, the
 * target buffer or the caller's pointer.
 */
#include "TestUtils.h"
#include "VXBasic.h"
#include "VXException.h"
#include "VXExpression.h"
#include "VXFile.h"
#include "VXPath.h"
#include "VXStream.h"
#include "VXStreamIO.h"
#include "VXString.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <new>

using testutils::Hex;

using testutils::Bytes;
using testutils::StreamOf;

namespace {

// Runs one writer on a fresh memory stream and gives its bytes as hex, so a case fits on one line:
// a uint16_t of 7 gives "07 00".
std::string Written(const std::function<void(TStream*)>& write) {
    TMemoryStream m;
    write(&m);
    return Hex(Bytes(m));
}

// The expected text is converted once, on the first call, and the same object is returned
// afterwards. Tests compare it with the exception's message to tell a refused length from an
// ordinary read error, which raises the same exception type.
const TVXString& BadLength() {
    static const TVXString text = "Špatná délka načítaných dat"_vx;
    return text;
}

// T is deduced from the argument, so the cast at the call site picks both the Write and the Read
// overload. The final Remaining check catches a Read that takes fewer bytes than Write produced.
// The values are compared with ==, so a NaN cannot be passed here; those patterns are compared by
// their bits in a test of their own.
template <typename T> void CheckValue(T value, const char* hex) {
    SCOPED_TRACE(hex);
    TMemoryStream m;
    Write(&m, value);
    EXPECT_EQ(Hex(Bytes(m)), hex);
    m.SetPosition(0);
    T back{};
    Read(&m, back);
    EXPECT_EQ(back, value);
    EXPECT_EQ(m.Remaining(), 0);
}

// Which overload a call picks, checked by the compiler.
template <typename P>
concept WritableAlone = requires(TStream* s, P p) {
    // The expression is only checked for compiling, not run. It has no length argument, so it asks
    // whether the pointer alone is enough.
    Write(s, p);
};

// Any object pointer converts implicitly to bool, and a bool can be written. Unless such calls are
// ruled out, passing a block without its length would compile and store the single byte 01 in
// place of the data. Character pointers are accepted because their length can be found from the
// terminating NUL.
static_assert(WritableAlone<const char*>);
static_assert(WritableAlone<char*>);
static_assert(!WritableAlone<const unsigned char*>);
static_assert(!WritableAlone<const int*>);
static_assert(!WritableAlone<void*>);

} // namespace

// Each expected text lists the low byte first: 0x1234 becomes "34 12", and -2 as int16_t is
// 0xFFFE, hence "FE FF".
TEST(StreamIO, SimpleValuesAreLittleEndianImages) {
    CheckValue(true, "01");
    CheckValue(false, "00");
    CheckValue(uint8_t(0xAB), "AB");
    CheckValue(uint16_t(0x1234), "34 12");
    CheckValue(uint32_t(0x12345678), "78 56 34 12");
    CheckValue(uint64_t(0x0102030405060708), "08 07 06 05 04 03 02 01");
    CheckValue(int8_t(-2), "FE");
    CheckValue(int16_t(-2), "FE FF");
    CheckValue(int32_t(-2), "FE FF FF FF");
    // The stored image is 0x80000000, which is the lowest int32_t, so that number cannot be told
    // from the not-given value in a stream.
    CheckValue(NaN_Int32, "00 00 00 80");
    CheckValue(NaN_Int64, "00 00 00 00 00 00 00 80");
    CheckValue(char('\x9A'), "9A");
    // 1.0 has the bit pattern 0x3FF0000000000000, so its two significant bytes come last in the
    // stream.
    CheckValue(1.0, "00 00 00 00 00 00 F0 3F");
    CheckValue(-2.5, "00 00 00 00 00 00 04 C0");
}

// The width written follows from the argument's static type, and that width is part of the stored
// layout. Changing a variable from uint16_t to int at some call would turn "07 00" into "07 00 00
// 00" and shift everything after it.
TEST(StreamIO, OverloadsPickTheIntendedWidth) {
    const uint32_t dword = 7;
    const uint16_t word = 7;
    const int literal = 7;
    // A writable array decays to char*, not const char*. It has to be taken as text and not fall
    // to the bool overload.
    char mutableText[] = "ab";
    EXPECT_EQ(Written([&](TStream* s) { Write(s, dword); }), "07 00 00 00");
    EXPECT_EQ(Written([&](TStream* s) { Write(s, word); }), "07 00");
    EXPECT_EQ(Written([&](TStream* s) { Write(s, literal); }), "07 00 00 00");
    EXPECT_EQ(Written([&](TStream* s) { Write(s, 'x'); }), "78");
    EXPECT_EQ(Written([](TStream* s) { Write(s, "abc"); }), "03 00 00 00 61 62 63");
    EXPECT_EQ(Written([&](TStream* s) { Write(s, mutableText); }), "02 00 00 00 61 62");
    // A bare nullptr counts as a missing text, which is stored as a zero length of four bytes.
    EXPECT_EQ(Written([](TStream* s) { Write(s, nullptr); }), "00 00 00 00");
    // A float is promoted, not turned into an integer.
    EXPECT_EQ(Written([](TStream* s) { Write(s, 1.0f); }), "00 00 00 00 00 00 F0 3F");
}

TEST(StreamIO, BoolReadsAnyNonZeroByteAsTrue) {
    // The length is given explicitly because the data begins with a NUL, where a plain C string
    // would end.
    TMemoryStream m = StreamOf(std::string("\x00\x02\xFF", 3));
    // The start value is the opposite of the expected result, so a read that leaves b alone is
    // noticed. The same reason lies behind the reset to false before the last read.
    bool b = true;
    Read(&m, b);
    EXPECT_FALSE(b);
    Read(&m, b);
    EXPECT_TRUE(b);
    b = false;
    Read(&m, b);
    EXPECT_TRUE(b);
}

// The check works on bit patterns because == cannot do it: a NaN differs even from itself, and
// -0.0 equals 0.0. The signalling pattern 0x7FF4000000000123 would come back as 0x7FFC000000000123
// if some step on the way made it quiet.
TEST(StreamIO, DoubleKeepsEveryBitIncludingNaNPayloads) {
    const uint64_t patterns[] = {
        0x7FF8000000000000ull, // the not-given value
        0x7FF4000000000123ull, // signalling NaN with a payload
        0xFFF800000000BEEFull, // negative quiet NaN with a payload
        0x8000000000000000ull, // -0.0
        0x0000000000000001ull, // smallest subnormal
        0x7FF0000000000000ull, // infinity
    };
    for (const uint64_t bits : patterns) {
        SCOPED_TRACE(bits);
        TMemoryStream m;
        Write(&m, std::bit_cast<double>(bits));
        // The expected bytes come from shifts, which give the low byte first whatever the byte
        // order of the machine running the test.
        uint8_t expected[8];
        for (int i = 0; i < 8; ++i)
            expected[i] = static_cast<uint8_t>(bits >> (8 * i));
        EXPECT_EQ(Hex(Bytes(m)), Hex(expected, 8));
        m.SetPosition(0);
        double back = 0;
        Read(&m, back);
        EXPECT_EQ(std::bit_cast<uint64_t>(back), bits);
    }
    EXPECT_EQ(std::bit_cast<uint64_t>(NaN_Double()), 0x7FF8000000000000ull);
}

// Three bytes are one too few for a uint32_t, and the empty stream has none for the double. Both
// must raise and not return a partly filled value.
TEST(StreamIO, ShortStreamRaisesTheStreamsReadError) {
    TMemoryStream m = StreamOf("\x01\x02\x03");
    uint32_t v = 0;
    EXPECT_THROW(Read(&m, v), EVXException);
    TMemoryStream empty;
    double d = 0;
    EXPECT_THROW(Read(&empty, d), EVXException);
}

TEST(StreamIO, FailingStreamWriteRaises) {
    const std::string dir = testutils::MakeTempDir("streamio");
    const std::string path = dir + "/ro.bin";
    // The file has to exist before it is opened, since fmOpenRead is used here to get a stream
    // that refuses writing.
    testutils::WriteBytes(path, "x");
    TFileStream f(FromNativePath(path), fmOpenRead);
    EXPECT_THROW(Write(&f, uint32_t(1)), EVXException);
    EXPECT_THROW(Write(&f, "abc"), EVXException);
}

// Each row pairs a writer with its bytes. A missing text or block is stored as length zero even
// when the caller gives a length, so a reader is not told to expect bytes that were not written.
// WriteBuffer has no length field to correct, and therefore fills the place with zeros.
TEST(StreamIO, TextAndBlockWriters) {
    struct Case {
        const char* what;
        std::function<void(TStream*)> write;
        const char* hex;
    };
    // 300 does not fit in a one-byte length. The stored length must be FF, that is 255, followed
    // by exactly 255 characters, and not 300 modulo 256, which is 44.
    const std::string longText(300, 'q');
    const std::string first255 = Hex(std::string(255, 'q'));
    // The zero in the middle shows that the length comes from the argument and not from a search
    // for a NUL.
    const unsigned char block[] = {1, 2, 0, 3};
    const Case cases[] = {
        {"missing text", [](TStream* s) { Write(s, static_cast<const char*>(nullptr)); }, "00 00 00 00"},
        {"missing text with a length", [](TStream* s) { Write(s, static_cast<const char*>(nullptr), 5); },
         "00 00 00 00"},
        {"own length", [](TStream* s) { Write(s, "abc"); }, "03 00 00 00 61 62 63"},
        {"given length stops short", [](TStream* s) { Write(s, "abcdef", 3); }, "03 00 00 00 61 62 63"},
        {"given length passes a NUL", [](TStream* s) { Write(s, "a\0b", 3); }, "03 00 00 00 61 00 62"},
        {"empty text", [](TStream* s) { Write(s, ""); }, "00 00 00 00"},
        {"short own length", [](TStream* s) { WriteShort(s, "abc"); }, "03 61 62 63"},
        {"short given length", [](TStream* s) { WriteShort(s, "abcdef", 2); }, "02 61 62"},
        {"short missing text", [](TStream* s) { WriteShort(s, nullptr); }, "00"},
        {"block", [&](TStream* s) { Write(s, block, 4); }, "04 00 00 00 01 02 00 03"},
        {"missing block", [](TStream* s) { Write(s, static_cast<const unsigned char*>(nullptr), 4); },
         "00 00 00 00"},
        {"raw buffer", [&](TStream* s) { WriteBuffer(s, block, 3); }, "01 02 00"},
        {"raw buffer without bytes keeps the layout", [](TStream* s) { WriteBuffer(s, nullptr, 3); },
         "00 00 00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Written(c.write), c.hex) << c.what;

    // A text longer than 255 is cut to its first 255 bytes.
    EXPECT_EQ(Written([&](TStream* s) { WriteShort(s, longText.c_str()); }), "FF " + first255);
}

TEST(StreamIO, ReadBufferFillsOrSkips) {
    TMemoryStream m = StreamOf("\x01\x02\x03\x04\x05");
    unsigned char got[2] = {};
    // Of five bytes this takes two and the null target skips two more, so the position is 4 and
    // one byte is left. The next request for two bytes must then fail, whether it skips or fills.
    ReadBuffer(&m, got, 2);
    EXPECT_EQ(Hex(got, 2), "01 02");
    ReadBuffer(&m, nullptr, 2);
    EXPECT_EQ(m.GetPosition(), 4);
    // Skipping past the end fails and leaves the stream where it was.
    EXPECT_THROW(ReadBuffer(&m, nullptr, 2), EVXException);
    EXPECT_EQ(m.GetPosition(), 4);
    EXPECT_THROW(ReadBuffer(&m, got, 2), EVXException);
}

// The size passed in includes the terminating NUL, so a buffer of 8 takes a text of 7 and refuses
// one of 8.
TEST(StreamIO, BufferReadChecksTheLengthBeforeTheText) {
    const std::string seven = std::string("\x07\x00\x00\x00", 4) + "1234567";
    const std::string eight = std::string("\x08\x00\x00\x00", 4) + "12345678";
    char buffer[8];
    TMemoryStream ok = StreamOf(seven);
    Read(&ok, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "1234567");
    EXPECT_EQ(ok.Remaining(), 0);

    // The second length, 0xFFFFFFFF, guards the arithmetic: adding one for the NUL in 32 bits
    // gives 0, which would pass a comparison with the buffer size.
    for (const std::string& bytes : {eight, std::string("\xFF\xFF\xFF\xFF", 4) + "abc"}) {
        TMemoryStream bad = StreamOf(bytes);
        try {
            Read(&bad, buffer, sizeof buffer);
            ADD_FAILURE() << "no error for " << Hex(bytes.substr(0, 4));
        } catch (const EVXException& e) {
            EXPECT_EQ(e.Message(), BadLength());
            // The length has been consumed but none of the text, so the refusal came before any
            // byte was copied to the buffer.
            EXPECT_EQ(bad.GetPosition(), 4);
        }
    }

    // The zero length from a missing text reads back as the empty text.
    TMemoryStream zero = StreamOf(std::string(4, '\0'));
    // The old content makes sure that the read itself writes the terminating NUL.
    std::strcpy(buffer, "old");
    Read(&zero, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "");
}

// The buffer is allocated by the read and belongs to the caller, who frees it with delete[]. Zero
// length gives null and not an empty allocated text.
TEST(StreamIO, AllocatingReadOwnsANewBufferOrGivesNull) {
    TMemoryStream m = StreamOf(std::string("\x03\x00\x00\x00", 4) + "abc" + std::string(4, '\0'));
    char* text = nullptr;
    Read(&m, text);
    // Ownership is taken before the assertions, because a failed ASSERT returns from the test at
    // once.
    std::unique_ptr<char[]> owned(text);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "abc");
    // The variable starts as a copy of a pointer that owned still holds. The read may overwrite it
    // but must not free it, or the buffer would be deleted twice.
    char* none = text;
    Read(&m, none);
    EXPECT_EQ(none, nullptr);

    // A length beyond the bytes left fails before anything is allocated or assigned.
    TMemoryStream huge = StreamOf(std::string("\xF0\xFF\xFF\xFF", 4) + "ab");
    char* kept = text;
    EXPECT_THROW(Read(&huge, kept), EVXException);
    EXPECT_EQ(kept, text);
    EXPECT_EQ(huge.GetPosition(), 4);
}

// Short text has a one-byte length, and the buffer is left as a valid empty text whenever the read
// throws. A caller that catches the error can still use the buffer as a string.
TEST(StreamIO, ReadShortLeavesTheEmptyTextOnEveryFailure) {
    char buffer[8];
    // The literal is split because a hex escape takes in every hex digit that follows it; unsplit,
    // the digits would become part of the length byte.
    TMemoryStream ok = StreamOf("\x07"
                                "1234567");
    ReadShort(&ok, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "1234567");

    TMemoryStream tooLong = StreamOf("\x08"
                                     "12345678");
    std::strcpy(buffer, "old");
    try {
        ReadShort(&tooLong, buffer, sizeof buffer);
        ADD_FAILURE() << "no error for length 8";
    } catch (const EVXException& e) {
        EXPECT_EQ(e.Message(), BadLength());
        EXPECT_EQ(tooLong.GetPosition(), 1);
    }
    EXPECT_STREQ(buffer, "");

    // The first stream lacks even the length byte; the second promises five characters and holds
    // two. Here the buffer may already be partly filled when the failure comes, and it must still
    // end up empty.
    for (const char* bytes : {"", "\x05"
                                  "ab"}) {
        TMemoryStream shortStream = StreamOf(bytes);
        std::strcpy(buffer, "old");
        EXPECT_THROW(ReadShort(&shortStream, buffer, sizeof buffer), EVXException) << Hex(std::string(bytes));
        EXPECT_STREQ(buffer, "");
    }
}

// A first byte of zero announces a 16-bit index. Otherwise that byte is the buffer size for a
// name, NUL included, and the name follows as short text: 04 03 "abc" is a buffer of 4 for 3
// characters. A name sets the index to 65535, so the caller can tell the two forms apart.
TEST(StreamIO, ReadAtomGivesAnIndexOrANewName) {
    // The pointer starts at a local array, so the index form must neither replace it nor free it.
    char untouched[] = "keep";
    char* name = untouched;
    uint16_t index = 0;
    TMemoryStream byIndex = StreamOf(std::string("\x00\x05\x00", 3));
    ReadAtom(&byIndex, name, index);
    EXPECT_EQ(index, 5);
    EXPECT_EQ(name, untouched);

    TMemoryStream byName = StreamOf("\x04\x03"
                                    "abc");
    ReadAtom(&byName, name, index);
    std::unique_ptr<char[]> owned(name);
    EXPECT_STREQ(name, "abc");
    EXPECT_EQ(index, 65535);

    TMemoryStream tooLong = StreamOf("\x03\x03"
                                     "abc");
    // Both outputs are compared afterwards: a refused name must not leave the caller with a new
    // pointer or an index of 65535.
    char* before = name;
    index = 1;
    try {
        ReadAtom(&tooLong, name, index);
        ADD_FAILURE() << "no error for a name as long as its buffer";
    } catch (const EVXException& e) {
        EXPECT_EQ(e.Message(), BadLength());
    }
    EXPECT_EQ(name, before);
    EXPECT_EQ(index, 1);
}

TEST(StreamIO, ObjectsUseTheirOwnStreamForms) {
    TMemoryStream m;
    Write(&m, TVXString("abc"));
    EXPECT_EQ(Hex(Bytes(m)), "03 00 00 00 61 62 63");
    m.SetPosition(0);
    TVXString s;
    Read(&m, s);
    EXPECT_EQ(s, "abc");

    // The old form has a 16-bit length. The value 0xFFFF is a mark that the real length follows in
    // 32 bits, so both streams hold "abc".
    for (const std::string& old :
         {std::string("\x03\x00", 2) + "abc", std::string("\xFF\xFF\x03\x00\x00\x00", 6) + "abc"}) {
        TMemoryStream o = StreamOf(old);
        TVXString back;
        ReadOld(&o, back);
        EXPECT_EQ(back, "abc") << Hex(old);
        EXPECT_EQ(o.Remaining(), 0);
    }

    // The expression's own form, not that of its base string.
    TVXExpression expr("1+2");
    // The object's own Write gives the expected bytes, so this test stays valid if the form
    // changes and checks just that the free function passes the call on.
    TMemoryStream own, forwarded;
    expr.Write(&own);
    Write(&forwarded, expr);
    EXPECT_EQ(Hex(Bytes(forwarded)), Hex(Bytes(own)));
    forwarded.SetPosition(0);
    TVXExpression exprBack;
    Read(&forwarded, exprBack);
    EXPECT_EQ(exprBack, "1+2");
    EXPECT_EQ(forwarded.Remaining(), 0);

    TVXFile file;
    file.ChangeName("a.txt");
    file.GetFile()->Write("xy", 2);
    TMemoryStream fileOwn, fileForwarded;
    file.Write(&fileOwn);
    Write(&fileForwarded, file);
    EXPECT_EQ(Hex(Bytes(fileForwarded)), Hex(Bytes(fileOwn)));
    fileForwarded.SetPosition(0);
    TVXFile fileBack;
    Read(&fileForwarded, fileBack);
    EXPECT_EQ(fileBack.GetName(), "a.txt");
    EXPECT_EQ(fileBack.GetFile()->GetSize(), 2);
}
