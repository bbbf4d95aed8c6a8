#include "CalcInfo.h"
#include "Rounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Round1 = double (*)(double);

struct Row {
    const char* name;
    Round1 round;
    double x;
    double expected; // exact: every form keeps its own last bit
};

double Decimals2(double x) {
    return RoundToDecimals(x, 2);
}

// Expected values are what floor(scaled + 0.5) gives in IEEE doubles (checked with python3), including
// the cases where the decimal value and its binary double disagree.
const Row kRows[] = {
    // Half up; a negative half goes towards zero.
    {"RoundToInt", RoundToInt, 2.5, 3.0},
    {"RoundToInt", RoundToInt, -2.5, -2.0},
    {"RoundToInt", RoundToInt, -2.6, -3.0},
    {"RoundToInt", RoundToInt, -0.5, 0.0},
    {"RoundToInt", RoundToInt, 1.4999999999999998, 1.0},
    // The largest double below 0.5: x + 0.5 rounds to 1.0 before the floor.
    {"RoundToInt", RoundToInt, 0.49999999999999994, 1.0},

    {"RoundTo2", RoundTo2, 0.125, 0.13},
    {"RoundTo2", RoundTo2, -0.125, -0.12},
    {"RoundTo2", RoundTo2, 2.675, 2.68},
    // 0.285 * 100 is 28.499999999999996 and 1.005 * 100 is 100.49999999999999: rounded down.
    {"RoundTo2", RoundTo2, 0.285, 0.28},
    {"RoundTo2", RoundTo2, -0.285, -0.28},
    {"RoundTo2", RoundTo2, 1.005, 1.0},
    {"RoundTo2", RoundTo2, 0.235, 0.24},
    // 35 * 0.01 is not the double nearest 0.35.
    {"RoundTo2", RoundTo2, 0.3455, 0.35000000000000003},

    {"RoundToDecimals2", Decimals2, 0.125, 0.13},
    {"RoundToDecimals2", Decimals2, -0.125, -0.12},
    {"RoundToDecimals2", Decimals2, 1.005, 1.0},
    {"RoundToDecimals2", Decimals2, 0.235, 0.24},
    {"RoundToDecimals2", Decimals2, 0.3455, 0.35}, // divides by 100: the nearest double

    // 0.235 / 0.01 is 23.499999999999996, while 0.235 * 100 is exactly 23.5: the cents form rounds
    // a stored half cent down where the other two forms round it up.
    {"RoundToCents", RoundToCents, 0.235, 0.23},
    {"RoundToCents", RoundToCents, 1.045, 1.04},
    {"RoundToCents", RoundToCents, 0.125, 0.13},
    {"RoundToCents", RoundToCents, -0.125, -0.12},
    {"RoundToCents", RoundToCents, 0.285, 0.28},
    {"RoundToCents", RoundToCents, 0.3455, 0.35000000000000003},
    {"RoundToCentsB", RoundToCentsB, 0.235, 0.23},
    {"RoundToCentsB", RoundToCentsB, 100.008, 100.01},
    {"RoundToCentsB", RoundToCentsB, -0.125, -0.12},

    {"RoundTo3", RoundTo3, 2.0005, 2.001},
    {"RoundTo3", RoundTo3, -2.0005, -2.001},
    {"RoundTo3", RoundTo3, -0.0005, 0.0},
    {"RoundTo3", RoundTo3, 1.0005, 1.0010000000000001},

    {"RoundToUnits", RoundToUnits, 2.5, 3.0},
    {"RoundToUnits", RoundToUnits, -2.5, -2.0},
    {"RoundToUnits", RoundToUnits, 1499.5, 1500.0},

    {"RoundToThousands", RoundToThousands, 1499.99, 1000.0},
    {"RoundToThousands", RoundToThousands, 1500.0, 2000.0},
    {"RoundToThousands", RoundToThousands, 2500.0, 3000.0},
    {"RoundToThousands", RoundToThousands, -1500.0, -1000.0},
    {"RoundToThousands", RoundToThousands, -1500.01, -2000.0},

    {"RoundToTens", RoundToTens, 15.0, 20.0},
    {"RoundToTens", RoundToTens, 25.0, 30.0},
    {"RoundToTens", RoundToTens, 45.0, 50.0},
    {"RoundToTens", RoundToTens, 14.99, 10.0},
    {"RoundToTens", RoundToTens, -15.0, -10.0},
};

TEST(Rounding, TableOfCases) {
    for (const Row& row : kRows) {
        SCOPED_TRACE(::testing::Message() << row.name << "(" << row.x << ")");
        EXPECT_EQ(row.round(row.x), row.expected);
    }
}

TEST(Rounding, DecimalsBuildsItsFactorAndIgnoresNegativeCounts) {
    struct DRow {
        double x;
        int32_t n;
        double expected;
    };
    const DRow rows[] = {
        {1234.5, -1, 1235.0}, // a negative count rounds to a whole number, not to tens
        {2.5, -5, 3.0},       {1234.5, 0, 1235.0},        {1.23456, 4, 1.2346},
        {0.00005, 4, 0.0001}, {12.3456789, 6, 12.345679},
    };
    for (const DRow& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.x << ", " << r.n);
        EXPECT_EQ(RoundToDecimals(r.x, r.n), r.expected);
    }
}

TEST(Rounding, WholeNumberFormsAgree) {
    // RoundToUnits, RoundToDecimals with n <= 0 and RoundToInt are the same operation.
    for (int i = -4000; i <= 4000; ++i) {
        const double x = i * 0.25 + (i % 7) * 1e-9;
        SCOPED_TRACE(x);
        const double expected = RoundToInt(x);
        EXPECT_EQ(RoundToUnits(x), expected);
        EXPECT_EQ(RoundToDecimals(x, 0), expected);
        EXPECT_EQ(RoundToDecimals(x, -3), expected);
    }
}

TEST(Rounding, NotGivenAndInfinitePassThrough) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Round1 all[] = {RoundToInt,   RoundTo2,         RoundTo3,    RoundToCents, RoundToCentsB,
                          RoundToUnits, RoundToThousands, RoundToTens, Decimals2};
    for (Round1 round : all) {
        EXPECT_TRUE(std::isnan(round(nan)));
        EXPECT_EQ(round(inf), inf);
        EXPECT_EQ(round(-inf), -inf);
    }
    EXPECT_TRUE(std::isnan(RoundToDecimals(nan, -2)));
    EXPECT_EQ(RoundToDecimals(-inf, 4), -inf);
}

TEST(CalcInfo, FreshRecordHoldsNoFiguresAndNeutralCoefficients) {
    const CalcInfo info;
    EXPECT_EQ(info.Flags, 0u);
    EXPECT_EQ(info.FinalPrice, 0.0);
    EXPECT_EQ(info.BasePrice, 0.0);
    for (double k : {info.K1, info.K2, info.K3, info.K4, info.K5, info.Ki, info.Kp})
        EXPECT_EQ(k, 1.0);
    // The start set of a building: base price, adjusted unit price, quantity, final price, K1..K5.
    EXPECT_EQ(CI_BASE_PRICE | CI_ADJUSTED_PRICE | CI_QUANTITY | CI_FINAL_PRICE | CI_K1 | CI_K2 | CI_K3 |
                  CI_K4 | CI_K5,
              CI_BUILDING_START);
    EXPECT_EQ(CI_BUILT_UP_AREA, uint64_t(1) << 23);
    EXPECT_EQ(CI_COMPLETION, uint64_t(1) << 16);
    EXPECT_EQ(sizeof(info.Flags), 8u);
}

} // namespace
