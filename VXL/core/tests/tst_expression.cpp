/*
 * Pins down the text calculator behind Evaluate and the TVXExpression class that stores such a
 * text together with a block of attached bytes. The first tests drive the free function through
 * Eval, which hands back value, error position and message in one struct, so each table row checks
 * all three. The later tests use the class: its member Evaluate, which answers errors with NaN,
 * then its stream form, and finally copying and joining. Stream expectations are built byte by
 * byte with Le32 instead of by calling Write, so a matching mistake in Write and Read cannot hide.
 */
#include "TestUtils.h"
#include "VXBasic.h"
#include "VXException.h"
#include "VXExpression.h"
#include "VXStream.h"
#include "VXString.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

using testutils::Bytes;
using testutils::StreamOf;

namespace {

// Both pointers are borrowed. On an error pos points into the evaluated text, so that text must
// outlive the struct; without an error both are null.
struct TEval {
    double value;
    const char* pos;
    const char* message;
};

TEval Eval(const char* text) {
    // Stale values must be cleared on success.
    const char* pos = "stale";
    const char* message = "stale";
    const double value = Evaluate(text, &pos, &message);
    return {value, pos, message};
}

// Lowest byte first, so 8 becomes 08 00 00 00. The braces build the string from four single
// characters, which keeps zero bytes that a C string would end at.
std::string Le32(uint32_t n) {
    return std::string{static_cast<char>(n), static_cast<char>(n >> 8), static_cast<char>(n >> 16),
                       static_cast<char>(n >> 24)};
}

std::vector<uint8_t> Block(std::initializer_list<uint8_t> bytes) {
    return std::vector<uint8_t>(bytes);
}

} // namespace

// Powers group from the left: 2^3^2 is (2^3)^2 = 64, not 2^9 = 512. The root operator takes its
// degree on the left, so 3v27 is 3. Spaces inside the whole part of a number are dropped, which
// makes "1 2" twelve, and round and square brackets may close each other.
TEST(Expression, Values) {
    struct Case {
        const char* text;
        double expected;
    } cases[] = {
        {"12,5*4+3", 53},
        {"1 000,5", 1000.5},
        {"1\xA0"
         "000,5",
         1000.5}, // no-break space between thousands
        {"1 2", 12},
        {"1, 5", 1.5},
        {",5", 0.5},
        {"1.", 1},
        {"0,125", 0.125},
        {"  7  ", 7},
        {"\xA0"
         "7\xA0",
         7},
        {"999 999 999 999 999", 999999999999999.0},
        {"999999999999999,5", 999999999999999.5},
        {"2*PI", 6.283184},
        {"-PI", -3.141592},
        {"PI*PI", 3.141592 * 3.141592},
        {"2*-3", -6},
        {"2--3", 5},
        {"+-+5", -5},
        {"- -5", 5},
        {"5+-", 5},
        {"2 * - 3", -6},
        {"2^3^2", 64},
        {"8/2/2", 2},
        {"1+2*3", 7},
        {"2v9", 3},
        {"3v27", 3},
        {"2^0,5", std::sqrt(2.0)},
        {"2^-1", 0.5},
        {"1+2+3+4+5", 15},
        {"2^2^2^2^2", 65536},
        {"2*3*4*5*6", 720},
        {"10-2-3-4-1", 0},
        {"100/10/5*3", 6},
        {"1+2*3*4+5", 30},
        {"1-2-3*4-5", -18},
        {"1+2+3*4^2", 51},
        {"1+2*3^2^2", 163},
        {"1-2*3^2+4/2-1", -16},
        {"2*3+4*5-6/3", 24},
        {"9-4-3-2*2^3", -14},
        {"1+2*3+4*5+6*7+8", 77},
        {"2*(3+4)", 14},
        {"((2))", 2},
        {"(1+2]", 3},
        {"[2+3)*4", 20},
        {"( 1 + 2 ) * ( 3 - 1 )", 6},
        {"2^(1+1)^3", 64},
        {"(1+2+3+4+5)*(2*2*2*2*2)", 480},
    };
    for (const Case& c : cases) {
        const TEval r = Eval(c.text);
        // Compares within a few units in the last place, because roots and products of decimals
        // need not come out bit for bit the same.
        EXPECT_DOUBLE_EQ(r.value, c.expected) << c.text;
        EXPECT_EQ(r.pos, nullptr) << c.text;
        EXPECT_EQ(r.message, nullptr) << c.text;
    }
}

// Offsets count bytes from the start of the text and mark where the error was noticed, which may
// lie past its cause. In "1/0" the division runs only at the end of the text, hence 3 and not 2.
// Sixteen digits are one too many, so the plain number fails at offset 15, its last digit.
TEST(Expression, Errors) {
    const char* badChar = "Výraz je chybně zadán";
    const char* bad = "Výraz je chybně zadán.";
    const char* opening = "Příliš mnoho otevíracich závorek.";
    const char* closing = "Příliš mnoho uzavíracích závorek.";
    const char* tooBig = "číslo je příliš velké";
    const char* divZero = "Nelze dělit nulou.";
    const char* zeroRoot = "Nelze použít nultou odmocninu.";
    struct Case {
        const char* text;
        const char* message;
        int offset;
    } cases[] = {
        {"x", badChar, 0},
        {"1+a", badChar, 2},
        {"1+\t2", badChar, 2},
        {"1;2", badChar, 1},
        {"(1+2)p", badChar, 5},
        {"-(1+2)", bad, 1}, // a sign belongs to a number, not to a bracket
        {"   ", bad, 3},
        {"5+", bad, 2},
        {"5*(", bad, 3},
        {")", bad, 0},
        {"()", bad, 1},
        {"1+2+)", bad, 4},
        {"2(3)", bad, 1},
        {"2PI", bad, 1},
        {"P", bad, 0},
        {"PI5", bad, 2},
        {"1.2.3", bad, 3},
        {"1,5 5", bad, 4},
        {"1+2+3+4P", bad, 7},
        {"(1+2", opening, 4},
        {"((1+2)", opening, 6},
        {"[[1]", opening, 4},
        {"1+2)", closing, 3},
        {"(1+2))", closing, 5},
        {"1)+(", closing, 1},
        {"1+2+3+4]", closing, 7},
        {"9 999 999 999 999 999", tooBig, 20},
        {"9999999999999999", tooBig, 15},
        {"(9999999999999999)", tooBig, 16},
        {"1/0", divZero, 3},
        {"1/-0", divZero, 4},
        {"1/(2-2)", divZero, 7},
        {"(1/0)+2", divZero, 4},
        {"(1/0", divZero, 4},      // the inner level is reduced before the bracket is missed
        {"1/0+2+3+4", divZero, 7}, // found by the partial reduction at the fourth operator
        {"1/0+2+3P", divZero, 7},
        {"0v4", zeroRoot, 3},
        {"2*0v5 ", zeroRoot, 6},
        {"(0v4)", zeroRoot, 4},
    };
    for (const Case& c : cases) {
        const TEval r = Eval(c.text);
        EXPECT_EQ(r.value, 0.0) << c.text;
        // The assertion leaves the test at once, so the lines below never build a string from a
        // null message.
        ASSERT_NE(r.message, nullptr) << c.text;
        EXPECT_EQ(TVXString(r.message), Utf8ToVX(c.message)) << c.text;
        ASSERT_NE(r.pos, nullptr) << c.text;
        EXPECT_EQ(r.pos - c.text, c.offset) << c.text;
    }
    // The message is one constant text, not a fresh copy per call.
    EXPECT_EQ(Eval("1/0").message, Eval("(2/0)").message);
    // The out-parameters may be omitted.
    EXPECT_EQ(Evaluate("1/0", nullptr, nullptr), 0.0);
}

// A value that was not given is told apart from an error: null and empty text yield NaN with no
// message, whereas an error yields 0.0 with one.
TEST(Expression, NotGivenAndNoRealValue) {
    TEval r = Eval(nullptr);
    EXPECT_TRUE(std::isnan(r.value));
    EXPECT_EQ(r.pos, nullptr);
    EXPECT_EQ(r.message, nullptr);
    r = Eval("");
    EXPECT_TRUE(std::isnan(r.value));
    EXPECT_EQ(r.message, nullptr);
    // No real root of a negative number: NaN as pow gives it, and no error.
    for (const char* text : {"-8^0,5", "2v-4"}) {
        r = Eval(text);
        EXPECT_TRUE(std::isnan(r.value)) << text;
        EXPECT_EQ(r.message, nullptr) << text;
    }
}

// The depth comes from the input, so a parser that called itself once per bracket would need
// 200000 nested frames here.
TEST(Expression, DeepBracketsDoNotExhaustTheStack) {
    const int depth = 200000;
    std::string text(depth, '(');
    text += "1+1";
    text += std::string(depth, ')');
    EXPECT_EQ(Eval(text.c_str()).value, 2.0);
    // One closing bracket fewer leaves a single level open, which shows only at the terminating
    // zero, hence the expected position text.size(). The text must not change after Eval, since
    // r.pos points into its buffer.
    text.pop_back();
    const TEval r = Eval(text.c_str());
    EXPECT_EQ(TVXString(r.message), "Příliš mnoho otevíracich závorek."_vx);
    EXPECT_EQ(r.pos, text.c_str() + text.size());
}

TEST(Expression, MemberValue) {
    EXPECT_DOUBLE_EQ(TVXExpression("12,5*4+3").Evaluate(), 53);
    EXPECT_DOUBLE_EQ(static_cast<double>(TVXExpression("2v9")), 3);
    EXPECT_TRUE(std::isnan(TVXExpression().Evaluate()));
    // The member has no way to pass a message on, so the 0.0 that the free function returns on an
    // error becomes NaN here.
    EXPECT_TRUE(std::isnan(TVXExpression("1/0").Evaluate()));
    EXPECT_TRUE(std::isnan(static_cast<double>(TVXExpression("(1+2"))));
    // No cached value: a changed text is evaluated afresh.
    TVXExpression e("1+1");
    EXPECT_EQ(e.Evaluate(), 2);
    // Appending joins texts, not values: "1+1" and "*3" give "1+1*3", which is 1 + 3 = 4 and not 2
    // * 3 = 6.
    e += TVXExpression("*3");
    EXPECT_EQ(e.Evaluate(), 4);
}

// A plain number with any signs before it does not count, nor does one whose only operator is '^'
// or 'v'. The text need not be valid: "-5+" counts although a sum without its second operand
// cannot be evaluated cleanly by the rules above.
TEST(Expression, IsTrueExpression) {
    struct Case {
        const char* text;
        bool expected;
    } cases[] = {
        {"-5", false},    {"5-3", true},  {"2^3", false},   {"2v9", false},  {"", false},
        {"  +-5", false}, {"- 5", false}, {"\t-5*2", true}, {"(1+2)", true}, {"1,5", false},
        {"5 ", false},    {"8/2", true},  {"-5+", true},    {"PI*2", true},  {"abc", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TVXExpression(c.text).IsTrueExpression(), c.expected) << c.text;
}

// The layout is text length, text, block length, block, with no terminating zero. An expression
// without attached bytes still writes the second length as 0.
TEST(Expression, StreamFormKeepsAttachedBytes) {
    TVXExpression e("12,5*4+3");
    {
        TMemoryStream m;
        e.Write(&m);
        EXPECT_EQ(testutils::Hex(Bytes(m)), testutils::Hex(Le32(8) + "12,5*4+3" + Le32(0)));
    }
    e.SetAttached(Block({1, 2, 3, 0, 0xFF}));
    TMemoryStream m;
    e.Write(&m);
    // The explicit length 5 is needed because the block holds a zero byte, at which a plain
    // literal would be cut to three bytes.
    const std::string expected = Le32(8) + "12,5*4+3" + Le32(5) + std::string("\x01\x02\x03\x00\xFF", 5);
    EXPECT_EQ(testutils::Hex(Bytes(m)), testutils::Hex(expected));

    m.SetPosition(0);
    // Starts with other text so that a Read that appended instead of replacing would be noticed.
    TVXExpression back("old text");
    back.Read(&m);
    EXPECT_EQ(back, "12,5*4+3");
    EXPECT_EQ(back.Attached(), e.Attached());
    EXPECT_EQ(m.Remaining(), 0);

    TMemoryStream again;
    back.Write(&again);
    EXPECT_EQ(Bytes(again), expected);
}

// A stored block length of 0 means "nothing to say about the block", so the {9, 9} set before
// stays while the text is replaced.
TEST(Expression, StoredCountZeroKeepsTheBlock) {
    TVXExpression e("1");
    e.SetAttached(Block({9, 9}));
    TMemoryStream zero = StreamOf(Le32(3) + "7*2" + Le32(0) + "next");
    e.Read(&zero);
    EXPECT_EQ(e, "7*2");
    EXPECT_EQ(e.Attached(), Block({9, 9}));
    EXPECT_EQ(zero.Remaining(), 4); // the following data is left alone

    // The reverse case: text length 0 does empty the text, and a block length of 1 replaces both
    // old bytes by the single 0x42.
    TMemoryStream one = StreamOf(Le32(0) + Le32(1) + "\x42");
    e.Read(&one);
    EXPECT_EQ(e, "");
    EXPECT_EQ(e.Attached(), Block({0x42}));
}

// Read must take in the whole record before it touches the object, so that a failure at any point
// leaves both text and block as they were.
TEST(Expression, BadStreamsRaiseAndLeaveTheExpression) {
    const std::string cases[] = {
        Le32(5) + "1+2",                        // text cut short
        Le32(3) + "1+2",                        // no attached count
        Le32(3) + "1+2" + Le32(1).substr(0, 2), // count cut short
        Le32(3) + "1+2" + Le32(10) + "abcd",    // attached bytes cut short
        Le32(3) + "1+2" + Le32(0xFFFFFFFF) + "abcd",
        Le32(0xFFFFFFF0) + "1+2",
    };
    for (const std::string& bytes : cases) {
        TVXExpression e("5");
        e.SetAttached(Block({7}));
        TMemoryStream m = StreamOf(bytes);
        // Reset before each case, as the counter would otherwise still show an earlier, larger
        // allocation.
        testutils::LargestAllocation().store(0);
        EXPECT_THROW(e.Read(&m), EVXException) << testutils::Hex(bytes);
        // Lengths such as 0xFFFFFFF0 come straight from the stream. Reserving that much before
        // checking what is left would exceed this bound of 2^20 = 1048576 bytes.
        EXPECT_LT(testutils::LargestAllocation().load(), 1u << 20) << testutils::Hex(bytes);
        EXPECT_EQ(e, "5");
        EXPECT_EQ(e.Attached(), Block({7}));
    }
}

TEST(Expression, CopyAssignAndJoin) {
    TVXExpression a("1+2");
    a.SetAttached(Block({1, 2}));
    TVXExpression b("*3");
    b.SetAttached(Block({3}));

    const TVXExpression copy(a, 64);
    EXPECT_EQ(copy, "1+2");
    EXPECT_EQ(copy.Step(), 64u);
    EXPECT_EQ(copy.Attached(), Block({1, 2}));
    TVXExpression assigned("9");
    assigned = b;
    EXPECT_EQ(assigned, "*3");
    EXPECT_EQ(assigned.Attached(), Block({3}));

    // The sum has Step 16 even though its left operand was made with 32, so the step is not
    // inherited. The joined text follows normal precedence: 1+2*3 is 7, not (1+2)*3 = 9.
    const TVXExpression joined = TVXExpression(a, 32) + b;
    EXPECT_EQ(joined, "1+2*3");
    EXPECT_EQ(joined.Step(), 16u);
    EXPECT_EQ(joined.Attached(), Block({1, 2, 3}));
    EXPECT_EQ(joined.Evaluate(), 7);
    EXPECT_EQ(a, "1+2"); // operands untouched
    EXPECT_EQ(a.Attached(), Block({1, 2}));

    TVXExpression plain("4");
    plain += b;
    EXPECT_EQ(plain, "4*3");
    EXPECT_EQ(plain.Attached(), Block({3}));
    // Source and target are the same object here, so the append must cope with its source growing
    // or moving while it is copied.
    a += a;
    EXPECT_EQ(a, "1+21+2");
    EXPECT_EQ(a.Attached(), Block({1, 2, 1, 2}));

    TMemoryStream m;
    joined.Write(&m);
    EXPECT_EQ(Bytes(m), Le32(5) + "1+2*3" + Le32(3) + "\x01\x02\x03");
}
