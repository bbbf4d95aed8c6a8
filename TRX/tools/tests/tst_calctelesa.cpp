// The calculator's bodies: every variant's volume and formula text, the text's value through the
// library's evaluator, variants a body lacks and the computations that give no finite volume.

#include "CalcState.h"
#include "CalcTelesa.h"
#include "TestUtils.h"
#include "VXExpression.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Looks the caption up by exact byte comparison and returns the first match. A caption that is not
// in the table is recorded as a failure, and the first row stands in so that the reference is
// still valid and the test can go on.
const CalcTeleso& Row(const char* caption) {
    for (const CalcTeleso& t : CalcTelesa)
        if (std::strcmp(t.Caption, caption) == 0) return t;
    ADD_FAILURE() << caption;
    return CalcTelesa[0];
}

// The evaluator reports an error through the message pointer, so a null message is what counts as
// success. The check does not stop the test, and the value is returned even after an error.
double EvaluateText(const TVXString& text) {
    const char* pos = nullptr;
    const char* message = nullptr;
    const double v = Evaluate(text.c_str(), &pos, &message);
    EXPECT_EQ(message, nullptr) << text.c_str();
    return v;
}

// One variant of one body with its inputs and both expected outputs. The pair of caption and
// variant must be unique here, because the test compares the number of these rows with the number
// of variants in the table.
struct Case {
    const char* caption;
    // Counted from 1. Variants of a body can differ in how the height comes about: "Jehlan" with
    // 4, 3 and 45 degrees takes half of the first side in variant 2 (height 2, volume 8) and half
    // of the second in variant 3 (height 1.5, volume 6).
    int32_t variant;
    // Only the leading parameters the variant uses; the test pads them with zeros to
    // CalcParamCount, so there must not be more than that.
    std::vector<double> params;
    double volume;
    // Compared character by character and then evaluated, so it also fixes the evaluator's
    // notation. "2v(" is a square root: for "Komolý jehlan" the root of 4*4*2*2 is 8, and
    // (1/3)*3*(16 + 8 + 4) gives 28.
    const char* text;
};

// Parameters with two decimals, so the text carries them exactly; an angle of 45 degrees gives a
// height a hair below half of its side, which "%.2f" writes as the half.
const Case kCases[] = {
    {"Hranol", 1, {2, 3, 4}, 24, "2.00*3.00*4.00"},
    {"Koule", 1, {1.5}, 4.188790204786386 * 3.375, "(4/3)*PI*1.50*1.50*1.50"},
    {"Koule", 2, {2}, 4.188790204786386, "(1/6)*PI*2.00*2.00*2.00"},
    {"Válec", 1, {2, 3}, 3.14159265358979 * 12, "PI*2.00*2.00*3.00"},
    {"Válec", 2, {2, 3}, 0.7853981633974475 * 12, "(1/4)*PI*2.00*2.00*3.00"},
    {"Jehlan", 1, {4, 3, 2}, 8, "(1/3)*4.00*3.00*2.00"},
    {"Jehlan", 2, {4, 3, 45}, 8, "(1/3)*4.00*3.00*2.00"},
    {"Jehlan", 3, {4, 3, 45}, 6, "(1/3)*4.00*3.00*1.50"},
    {"Kužel", 1, {2, 3}, 1.0471975511965965 * 12, "(1/3)*PI*2.00*2.00*3.00"},
    {"Kužel", 2, {2, 45}, 4.18879, "(1/3)*PI*2.00*2.00*1.00"},
    {"Komolý jehlan", 1, {4, 4, 2, 2, 3}, 28, "(1/3)*3.00*(4.00*4.00 + 2v(4.00*4.00*2.00*2.00) + 2.00*2.00)"},
    {"Komolý kužel",
     1,
     {2, 1, 3},
     1.0471975511965965 * 21,
     "(1/3)*PI*3.00*(2.00*2.00 + 2.00*1.00 + 1.00*1.00)"},
    {"Kulová úseč", 1, {2, 1}, 0.5235987755982983 * 13, "(1/6)*PI*1.00*(3*2.00*2.00 + 1.00*1.00)"},
    {"Kulová vrstva",
     1,
     {1, 2, 1},
     0.5235987755982983 * 16,
     "(1/6)*PI*1.00*(3.0*1.00*1.00 + 3,0*2.00*2.00 + 1.00*1.00)"},
    {"Rotační hyperboloid",
     1,
     {2, 1, 3, 2},
     3.14159265358979 * 3 * (1 + 0.75 * (3 - 6 + 4)),
     "PI*3.00*(1.00*1.00+((2.00*2.00-1.00*1.00)/(2.00*2.00))*(3.00*3.00/3.0-3.00*2.00+2.00*2.00))"},
    {"Sedlová střecha", 1, {10, 8, 3}, 120, "(1/2)*10.00*8.00*3.00"},
    {"Sedlová střecha", 2, {10, 8, 45}, 160, "(1/2)*10.00*8.00*4.00"},
    {"Sedlová s polovalbou",
     1,
     {10, 4, 6, 5, 3, 2},
     0.5 * 10 * 3 * 10 + 6 * 2 * 22 / 6.0,
     "(1/2)*(4.00+6.00)*3.00*10.00 + (1/6)*(6.00*(5.00-3.00))*(2*10.00+2.00)"},
    {"Mansardová střecha",
     1,
     {10, 6, 2, 1.5, 2.5},
     5 * (5 + 3 + 9),
     "(1/2)*10.00*(2.00*2.50 + 1.50*2.00 + 6.00*1.50)"},
    {"Valbová střecha", 1, {10, 6, 3, 4}, 72, "(1/6)*6.00*3.00*(2*10.00+4.00)"},
    {"Půlvalbová střecha", 1, {10, 6, 3, 6}, 72, "(1/6)*6.00*3.00*(3*10.00-6.00)"},
    {"Stanová střecha", 1, {4, 3, 2}, 8, "(1/3)*4.00*3.00*2.00"},
    {"Stanová střecha", 2, {4, 3, 45}, 8, "(1/3)*4.00*3.00*2.00"},
    {"Stanová střecha", 3, {4, 3, 45}, 6, "(1/3)*4.00*3.00*1.50"},
    {"Pultová střecha", 1, {10, 4, 2}, 40, "0.5*10.00*4.00*2.00"},
    {"Pultová střecha", 2, {10, 4, 45}, 40, "0.5*10.00*4.00*2.00"},
    {"L 2x sedlo",
     1,
     {10, 8, 4, 6, 3},
     7 * 6 + 6 * 9,
     "(1/2)*3.00*4.00*(10.00-6.00/2) + (1/2)*3.00*6.00*(8.00-4.00/2)"},
    {"L 2x valba",
     1,
     {10, 8, 4, 6, 3, 1, 2},
     6 * 6 + 4 * 9 - 12 - 4,
     "(1/2)*3.00*4.00*(10.00-6.00/2-1.00) + (1/2)*3.00*6.00*(8.00-4.00/2-2.00) - (1/3)*6.00*2.00*3.00 - "
     "(1/3)*4.00*1.00*3.00"},
    {"T 2x sedlo stejná v.",
     1,
     {10, 8, 4, 6, 3},
     1.5 * (80 + 24 + 12),
     "(1/2)*3.00*(10.00*8.00 + 4.00*6.00 + (1/4)*8.00*6.00)"},
    {"T 2x sedlo různá v.",
     1,
     {10, 8, 4, 6, 4, 2},
     160 + 24 + 0.125 * 8 * 4 * 4 / 4,
     "(1/2)*10.00*8.00*4.00 + (1/2)*6.00*4.00*2.00 + (1/8)*8.00*4.00*2.00*2.00/4.00"},
};

} // namespace

TEST(CalcTelesa, EveryVariantGivesItsVolumeAndAFormulaOfTheSameValue) {
    // Every variant of every body is in the table once.
    int32_t variants = 0;
    // Only the totals are compared, so a variant added to the table fails here until it gets its
    // own row in kCases.
    for (const CalcTeleso& t : CalcTelesa)
        variants += t.VariantCount();
    EXPECT_EQ(variants, static_cast<int32_t>(std::size(kCases)));

    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.caption) + " " + std::to_string(c.variant));
        const CalcTeleso& row = Row(c.caption);
        // Stops the test when the table has fewer variants than expected, since such a variant
        // would yield zero and an empty text and only cause misleading failures below.
        ASSERT_LE(c.variant, row.VariantCount());
        // Func receives a bare pointer without a length, so it always gets a full array of
        // CalcParamCount values, whatever the variant reads.
        std::vector<double> params(CalcParamCount, 0.0);
        std::copy(c.params.begin(), c.params.end(), params.begin());
        // The old content shows that Func replaces the text and does not append to it.
        TVXString text("stale");
        const double v = row.Func(c.variant, params.data(), text);
        // The tolerance is relative for volumes above 1 and absolute below: a volume of 120 may
        // differ by 0.0012, one of 0.5 by 0.00001.
        EXPECT_NEAR(v, c.volume, 1e-5 * std::max(1.0, std::fabs(c.volume)));
        EXPECT_EQ(text, TVXString(c.text));
        // The evaluator's PI has seven digits, hence the tolerance.
        EXPECT_NEAR(EvaluateText(text), v, 1e-6 * std::fabs(v));
    }
}

TEST(CalcTelesa, TableShape) {
    const char* headers[] = {"Geometrické útvary", "Střechy", "Dvě střechy"};
    int32_t h = 0;
    for (const CalcTeleso& t : CalcTelesa) {
        if (t.IsHeader()) {
            // Ends the test at a fourth header, before headers[h] would read past the array.
            ASSERT_LT(h, 3);
            EXPECT_STREQ(t.Caption, headers[h++]);
            EXPECT_EQ(t.Picture, nullptr);
        } else {
            EXPECT_GE(t.VariantCount(), 1) << t.Caption;
            EXPECT_NE(t.Picture, nullptr) << t.Caption;
        }
    }
    // The loop alone would accept a table with too few headers.
    EXPECT_EQ(h, 3);
    // The index counts header rows too: 21 bodies and three headers make 24 rows, so 23 is the
    // last one.
    EXPECT_STREQ(CalcTelesa[23].Picture, "2SEDLA+.BMP");
}

TEST(CalcTelesa, AVariantTheBodyLacksGivesZeroAndNoText) {
    // Nonzero values, so that a zero result can only come from the refused variant and not from a
    // zero dimension.
    const double p[CalcParamCount] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    for (const CalcTeleso& t : CalcTelesa) {
        if (t.IsHeader()) continue;
        // Tries the value below the first variant, the one just past the last and one far past it;
        // a body with three variants is asked for 0, 4 and 7.
        for (int32_t variant : {0, t.VariantCount() + 1, 7}) {
            TVXString text("stale");
            EXPECT_EQ(t.Func(variant, p, text), 0.0) << t.Caption << " " << variant;
            EXPECT_TRUE(text.IsEmpty()) << t.Caption;
        }
    }
}

TEST(CalcTelesa, DivisionByZeroAndRootOfANegativeProductAreNotFinite) {
    struct Bad {
        const char* caption;
        std::vector<double> params;
    };
    // Each row breaks another step of variant 1. The first divides 3 by 0*0, giving infinity; the
    // third has a zero divisor in its last term; the fourth takes the root of 4*-4*2*2 = -64,
    // giving NaN.
    const Bad bad[] = {
        {"Rotační hyperboloid", {2, 1, 3, 0}},
        {"Rotační hyperboloid", {1, 1, 3, 0}}, // 0/0
        {"T 2x sedlo různá v.", {10, 8, 0, 6, 4, 2}},
        {"Komolý jehlan", {4, -4, 2, 2, 3}},
    };
    for (const Bad& b : bad) {
        std::vector<double> params(CalcParamCount, 0.0);
        std::copy(b.params.begin(), b.params.end(), params.begin());
        TVXString text;
        // Func signals a failed computation only through its value, without an exception, so
        // whoever uses the result has to test it with isfinite.
        EXPECT_FALSE(std::isfinite(Row(b.caption).Func(1, params.data(), text))) << b.caption;
    }
}

TEST(CalcState, NumberTextsOfResultsAndLines) {
    struct Row {
        double value;
        const char* general;
    };
    // The general form keeps eight significant digits and drops trailing zeros. Rounding comes
    // before the choice of notation: 99999999.6 rounds to nine digits and turns into "1E+08",
    // while 99999999 stays plain. At the small end plain notation reaches down to 0.00001, further
    // than printf's "%g", which changes below 0.0001.
    const Row rows[] = {
        {0, "0"},
        {5, "5"},
        {-2.5, "-2,5"},
        {1.0 / 3, "0,33333333"},
        {12345.678912, "12345,679"},
        {99999999, "99999999"},
        {99999999.6, "1E+08"},
        {123456789, "1,2345679E+08"},
        {1e20, "1E+20"},
        {0.00001, "0,00001"},
        {0.0000099, "9,9E-06"},
        {-0.000001234, "-1,234E-06"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(CalcGeneralText(r.value, ','), TVXString(r.general)) << r.value;
    EXPECT_EQ(CalcGeneralText(2.5, '.'), TVXString("2.5"));
    // The fixed form always has two decimals, even for a whole number, and groups no thousands.
    EXPECT_EQ(CalcFixedText(24, ','), TVXString("24,00"));
    EXPECT_EQ(CalcFixedText(4.188790204786386, ','), TVXString("4,19"));
    // The nearest double to this number lies slightly closer to zero than the decimal half, so it
    // rounds to .55 and not to .56.
    EXPECT_EQ(CalcFixedText(-1234567.555, '.'), TVXString("-1234567.55"));
}
