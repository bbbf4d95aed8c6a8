#include "BookMarkItem.h"
#include "VXDataClass.h"
#include "VXExpression.h"
#include "VXList.h"
#include "VXReportFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// One item value as the data stack hands it: numbers in place, texts and lists behind a pointer.
struct Value {
    uint8_t type = 0;
    unsigned char bytes[8] = {};
    TVXString text;
    TVXExpression expression;
    // Set just before use and not in Str or Expr, because a copied Value would still point into
    // the object it was copied from.
    void* ref = nullptr;

    // For texts, expressions and lists the result is the address of the pointer, one level more
    // than for numbers.
    const void* Address() const {
        return type == dtString || type == dtExpression || type == dtList ? static_cast<const void*>(&ref)
                                                                          : static_cast<const void*>(bytes);
    }
};

// The type must fit in the 8 bytes and match the tag; neither is checked here.
template <typename T> Value Num(uint8_t type, T v) {
    Value x;
    x.type = type;
    std::memcpy(x.bytes, &v, sizeof v);
    return x;
}
Value Str(const char* utf8) {
    Value x;
    x.type = dtString;
    x.text = Utf8ToVX(utf8);
    return x;
}
Value Expr(const char* text) {
    Value x;
    x.type = dtExpression;
    x.expression = text;
    return x;
}

// Format letters as the decoder stores them: the bits and the last digit written.
uint32_t Letters(const char* letters, int& digit) {
    // A letter's position is its bit number: "z3w" sets bits 12 and 5 and TFF_DIGITS, with digit
    // 3. The string must keep the order of the format flags and hold every letter used, and
    // without a digit the result is -1.
    static const std::string order = "lL-cCwWasn?jztR";
    uint32_t f = 0;
    digit = -1;
    for (const char* p = letters; *p; ++p) {
        if (*p >= '0' && *p <= '9') {
            f |= TFF_DIGITS;
            digit = *p - '0';
        } else
            f |= 1u << order.find(*p);
    }
    return f;
}

std::string Format(Value& v, const char* letters, const TNumberSymbols& s = {}) {
    if (v.type == dtString) v.ref = &v.text;
    if (v.type == dtExpression) v.ref = &v.expression;
    int digit = 0;
    const uint32_t f = Letters(letters, digit);
    // A call that reports success without writing a text would show up as this word.
    TVXString out("unchanged");
    if (!FormatFieldValue(v.Address(), v.type, f, digit, s, out)) return "<none>";
    TVXString utf8(out);
    utf8.ToUTF8();
    return utf8.c_str();
}

struct Row {
    Value value;
    const char* letters;
    const char* expected;
};

TEST(FieldFormat, ValuesByTypeAndLetters) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The largest unsigned value, the smallest signed one and NaN stand for "not given" and yield
    // no text, whatever the letters. A digit means width for integers, where the minus counts too
    // (-5 with 3 gives "-05"), and decimals for doubles, six by default. An expression with a
    // digit is evaluated, "2*3.5" with 1 giving "7,0"; without one it is only rewritten with the
    // symbols.
    std::vector<Row> rows = {
        {Num<uint32_t>(dtDword, 1234567), "", "1 234 567"},
        {Num<uint32_t>(dtDword, 1234567), "t", "1234567"},
        {Num<uint32_t>(dtDword, 0), "z", "<none>"},
        {Num<uint32_t>(dtDword, 0), "", "0"},
        {Num<uint32_t>(dtDword, 4294967295u), "", "<none>"},
        {Num<uint32_t>(dtDword, 250000), "-", "250 000 Kč"},
        {Num<uint32_t>(dtDword, 14), "R", "XIV"},
        {Num<uint32_t>(dtDword, 2), "l", "b"},
        {Num<uint32_t>(dtDword, 2), "L", "B"},
        {Num<uint16_t>(dtWord, 7), "3", "007"},
        {Num<uint16_t>(dtWord, 65535), "3", "<none>"},
        {Num<uint8_t>(dtByte, 255), "", "<none>"},
        {Num<uint8_t>(dtByte, 255), "z3w", "<none>"},
        {Num<uint64_t>(dtQword, 12345678901234ull), "", "12 345 678 901 234"},
        {Num<uint64_t>(dtQword, ~0ull), "", "<none>"},
        {Num<int32_t>(dtInt32, -1234), "a", "1 234"},
        {Num<int32_t>(dtInt32, -1234), "s", "-"},
        {Num<int32_t>(dtInt32, -1234), "n", "+"},
        {Num<int32_t>(dtInt32, 5), "s", "+"},
        {Num<int32_t>(dtInt32, -1234), "4", "-1 234"},
        {Num<int32_t>(dtInt32, -123), "", "-123"},
        {Num<int32_t>(dtInt32, -1234567), "-", "-1 234 567 Kč"},
        {Num<int16_t>(dtInt16, -5), "3", "-05"},
        {Num<int16_t>(dtInt16, -32768), "", "<none>"},
        {Num<int8_t>(dtInt8, -128), "a", "<none>"},
        {Num<int64_t>(dtInt64, std::numeric_limits<int64_t>::min()), "a", "<none>"},
        {Num<int64_t>(dtInt64, -9000000000ll), "a", "9 000 000 000"},
        {Num<double>(dtDouble, 1234.5), "", "1 234,500000"},
        {Num<double>(dtDouble, 1234.5), "2", "1 234,50"},
        {Num<double>(dtDouble, 2.5), "-", "2,50"},
        {Num<double>(dtDouble, 2.0), "-", "2"},
        {Num<double>(dtDouble, 1234567.891), "2", "1 234 567,89"},
        {Num<double>(dtDouble, -1234.5), "a2", "1 234,50"},
        {Num<double>(dtDouble, 0.000004), "z", "<none>"},
        {Num<double>(dtDouble, 0.000004), "", "0,000004"},
        {Num<double>(dtDouble, nan), "", "<none>"},
        {Num<double>(dtDouble, 3.0), "n", "-"},
        {Num<double>(dtDouble, 2.0), "R", "2,000000"},
        {Expr("2*3.5"), "", "2x3,5"},
        {Expr("2*3.5"), "1", "7,0"},
        {Expr("8/2"), "", "8÷2"},
        {Expr(""), "", "<none>"},
        {Str("dům"), "c", "Dům"},
        {Str("dům"), "C", "DŮM"},
        {Str("dům"), "cC", "Dům"},
        {Str("dům"), "", "dům"},
        {Str("dům"), "2", "dům"},
        {Num<uint8_t>(dtBool, 1), "", "<none>"},
    };
    for (Row& r : rows)
        EXPECT_EQ(Format(r.value, r.letters), r.expected) << "letters " << r.letters;
}

TEST(FieldFormat, ListCountAndWords) {
    TVXList list, empty;
    for (int i = 0; i < 3; ++i)
        list.Insert(new TVXList);
    Value v;
    v.type = dtList;
    // Format fills the pointer only for texts and expressions, so a list sets its own.
    v.ref = &list;
    EXPECT_EQ(Format(v, ""), "3");
    EXPECT_EQ(Format(v, "w"), "tři");
    EXPECT_EQ(Format(v, "W"), "Tři");
    v.ref = &empty;
    EXPECT_EQ(Format(v, "z"), "0"); // a count has no zero test
}

TEST(FieldFormat, OtherNumberSymbols) {
    TNumberSymbols s;
    s.Decimal = '.';
    s.Group = '\'';
    s.WholeSuffix = ",-";
    s.Multiply = '*';
    Value d = Num<double>(dtDouble, 2.0);
    EXPECT_EQ(Format(d, "-", s), "2.-"); // the suffix's comma is the first separator of the text
    Value big = Num<uint32_t>(dtDword, 250000);
    // The suffix goes in before the currency, and its comma turns into the decimal sign: 250000
    // becomes "250'000,- Kč" and then "250'000.- Kč".
    EXPECT_EQ(Format(big, "-", s), "250'000.- Kč");
    Value e = Expr("2*3,5");
    EXPECT_EQ(Format(e, "", s), "2*3.5");
    s.Group = '\0';
    EXPECT_EQ(Format(big, "", s), "250000");
    TNumberSymbols def;
    def.WholeSuffix = ",-";
    EXPECT_EQ(Format(d, "-", def), "2,-");
}

TEST(FieldFormat, NormalizeNumberLeavesTheFirstCharacterAndSigns) {
    const TNumberSymbols s;
    // Only the first separator is changed, and grouping covers the digits before it: "1.000.5" has
    // the whole part 1 and becomes "1,000.5". A sign is not counted as a digit, so "-123" gets no
    // gap.
    struct {
        const char* in;
        const char* out;
    } rows[] = {{"1234567", "1 234 567"},
                {"-123", "-123"},
                {"-1234", "-1 234"},
                {"123", "123"},
                {"1234,- Kč", "1 234,- Kč"},
                {"12.5", "12,5"},
                {"", ""},
                {"1.000.5", "1,000.5"}};
    for (auto& r : rows) {
        TVXString t(r.in);
        NormalizeNumber(t, false, s);
        EXPECT_STREQ(t.c_str(), r.out) << r.in;
    }
}

TEST(SuffixNumber, AgreementAndWideValues) {
    // The value arrives as a copy, so the pointer is set here, to the copy's own expression.
    auto index = [](Value v, bool many) {
        bool wide = false;
        if (v.type == dtExpression) v.ref = &v.expression;
        const uint64_t n = SuffixNumber(v.Address(), v.type, wide);
        return SuffixWordIndex(n, wide, many);
    };
    const double inf = std::numeric_limits<double>::infinity();
    // With three word forms, 1 gives index 0, 2 to 4 give 1 and the rest, 0 included, give 2; with
    // two forms everything but 1 gives 1. Sign and fraction are dropped, so -1.9 counts as 1.
    EXPECT_EQ(index(Num<uint32_t>(dtDword, 0), true), 2);
    EXPECT_EQ(index(Num<uint32_t>(dtDword, 1), true), 0);
    EXPECT_EQ(index(Num<uint32_t>(dtDword, 4), true), 1);
    EXPECT_EQ(index(Num<uint32_t>(dtDword, 5), true), 2);
    EXPECT_EQ(index(Num<uint32_t>(dtDword, 5), false), 1);
    EXPECT_EQ(index(Num<uint32_t>(dtDword, 0), false), 1);
    EXPECT_EQ(index(Num<int32_t>(dtInt32, -3), true), 1);
    EXPECT_EQ(index(Num<int64_t>(dtInt64, std::numeric_limits<int64_t>::min()), true), 2);
    EXPECT_EQ(index(Num<double>(dtDouble, -1.9), true), 0);
    EXPECT_EQ(index(Num<double>(dtDouble, 1e30), true), 2);
    EXPECT_EQ(index(Num<double>(dtDouble, inf), false), 1);
    EXPECT_EQ(index(Num<double>(dtDouble, 18446744073709551616.0 + 1e5), true), 2);
    EXPECT_EQ(index(Expr("1+1"), true), 1);
    EXPECT_EQ(index(Num<uint8_t>(dtBool, 1), true), 2);
    bool wide = false;
    EXPECT_EQ(SuffixNumber(nullptr, dtDword, wide), 0u);
}

TEST(CheckBox, FormsAndBits) {
    // Form 1 ticks a non-zero value and form 2 a value equal to the digit. Form 3 ticks when the
    // numbered bit is set and form 4 when it is clear: 8 has bit 3 set, 7 has not.
    EXPECT_TRUE(CheckTicked(CheckValue(Num<uint8_t>(dtBool, 1).bytes, dtBool), 1, -1));
    EXPECT_FALSE(CheckTicked(0, 1, -1));
    EXPECT_TRUE(CheckTicked(3, 2, 3));
    EXPECT_FALSE(CheckTicked(4, 2, 3));
    EXPECT_TRUE(CheckTicked(8, 3, 3));
    EXPECT_FALSE(CheckTicked(7, 3, 3));
    EXPECT_FALSE(CheckTicked(8, 4, 3));
    EXPECT_TRUE(CheckTicked(7, 4, 3));
    // Bits beyond the 32 of the value count as clear.
    EXPECT_FALSE(CheckTicked(0xFFFFFFFFu, 3, 32));
    EXPECT_TRUE(CheckTicked(0xFFFFFFFFu, 4, 40));
    EXPECT_EQ(CheckValue(Num<uint32_t>(dtDword, 70000).bytes, dtDword), 70000u);
    EXPECT_EQ(CheckValue(Num<int32_t>(dtInt32, 1).bytes, dtInt32), 0u);
}

TEST(IfTruth, ByType) {
    EXPECT_FALSE(IfTruth(nullptr, 0));
    EXPECT_TRUE(IfTruth(Num<uint8_t>(dtByte, 255).bytes, dtByte)); // not given counts as non-zero
    EXPECT_FALSE(IfTruth(Num<int16_t>(dtInt16, 0).bytes, dtInt16));
    // The limit lies between 0.00004 and 0.00005, and the sign does not matter.
    EXPECT_TRUE(IfTruth(Num<double>(dtDouble, -0.00005).bytes, dtDouble));
    EXPECT_FALSE(IfTruth(Num<double>(dtDouble, 0.00004).bytes, dtDouble));
    EXPECT_FALSE(IfTruth(Num<double>(dtDouble, std::nan("")).bytes, dtDouble));
    Value s = Str("");
    s.ref = &s.text;
    EXPECT_FALSE(IfTruth(s.Address(), dtString));
    s.text = "x";
    EXPECT_TRUE(IfTruth(s.Address(), dtString));
    // The expression is evaluated, so a text that is not empty still counts as false when its
    // result is 0.
    Value e = Expr("0.5-0.5");
    e.ref = &e.expression;
    EXPECT_FALSE(IfTruth(e.Address(), dtExpression));
    EXPECT_FALSE(IfTruth(Num<uint8_t>(dtDataObject, 1).bytes, dtDataObject));
}

} // namespace
