/*
 * Tests the functions that work on the one-byte decree code: comparing codes, finding the code
 * from a date or a methodology identifier, and turning it into text. The low bits hold the decree
 * and the high bit marks a bank appraisal, and much of the file settles which functions ignore
 * that bit and which look at the whole byte. The date and identifier tests probe both sides of
 * each limit they list, and the input that gives no decree. The text tests compare full sentences
 * and the encoded bytes of the captions.
 */
#include "TestUtils.h"
#include "VXBasic.h"
#include "VXDateTime.h"
#include "VyhlaskaCode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The class library's date of a calendar day, through the core's own calendar.
double Date(int y, int m, int d) {
    // Counts days from 30 December 1899, which is therefore day 0, so 1 January 1900 is 2.
    return static_cast<double>(TVXDateTime::DayNumber(y, m, d) - TVXDateTime::DayNumber(1899, 12, 30));
}

// 0x8D is 0x80 + 13, the bank form of decree 13, so the two must compare as equal from either
// side.
TEST(VyhlaskaCompare, BankFlagIgnoredByComparisons) {
    EXPECT_TRUE(VyhlaskaEqual(0x8D, 13));
    EXPECT_TRUE(VyhlaskaEqual(13, 0x8D));
    EXPECT_FALSE(VyhlaskaEqual(0x8D, 12));
    EXPECT_TRUE(VyhlaskaAtLeast(0x8D, 13));
    EXPECT_TRUE(VyhlaskaAtLeast(0x84, 4));
    EXPECT_FALSE(VyhlaskaAtLeast(0x83, 4));
    EXPECT_TRUE(VyhlaskaAtMost(13, 0x8D));
    EXPECT_FALSE(VyhlaskaAtMost(0x8E, 13));
    EXPECT_TRUE(VyhlaskaBefore(0x8C, 13));
    EXPECT_FALSE(VyhlaskaBefore(0x8D, 13));
    EXPECT_FALSE(VyhlaskaBefore(13, 0x8D));
    // On the whole byte 0x83 would lie above 4; on the decree it is earlier.
    EXPECT_TRUE(VyhlaskaBefore(0x83, 4));
}

TEST(VyhlaskaCompare, RangeOnLowBits) {
    struct Row {
        VyhlaskaCode code, low, high;
        bool expected;
    };
    // Both ends belong to the range, so 3 and 7 lie in 3..7. The flag may stand on the code or on
    // either limit: 0x88 is decree 8 and falls outside 0x83..7, while 16 lies in 1..0x90.
    const Row rows[] = {
        {5, 3, 7, true},        {8, 3, 7, false},   {3, 3, 7, true},       {7, 3, 7, true},
        {2, 3, 7, false},       {0x85, 3, 7, true}, {5, 0x83, 0x87, true}, {0x88, 0x83, 7, false},
        {0x82, 3, 0x87, false}, {19, 1, 16, false}, {0x93, 1, 16, false},  {16, 1, 0x90, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << int(r.code) << " in " << int(r.low) << ".." << int(r.high));
        EXPECT_EQ(VyhlaskaInRange(r.code, r.low, r.high), r.expected);
    }
}

// A condition of the form "from this decree on" therefore also holds when no decree is known, and
// one of the form "up to this decree" does not. Callers for whom that matters must test for
// VYHLASKA_NONE themselves.
TEST(VyhlaskaCompare, MissingDecreeIsLaterThanEveryDecree) {
    for (VyhlaskaCode c = 1; c <= VYHLASKA_LAST; ++c) {
        EXPECT_TRUE(VyhlaskaAtLeast(VYHLASKA_NONE, c));
        EXPECT_FALSE(VyhlaskaAtMost(VYHLASKA_NONE, c));
        EXPECT_TRUE(VyhlaskaBefore(c, VYHLASKA_NONE));
    }
}

// Unlike the comparisons above, these functions look at the flag. The loop counts in an int,
// because a byte would wrap from 255 to 0 and never reach the end.
TEST(VyhlaskaCompare, WholeByteTests) {
    EXPECT_TRUE(VyhlaskaIsPlain(13));
    EXPECT_TRUE(VyhlaskaIsPlain(127));
    EXPECT_FALSE(VyhlaskaIsPlain(0x8D));
    EXPECT_FALSE(VyhlaskaIsPlain(255));
    EXPECT_TRUE(VyhlaskaIsBank(0x8D));
    EXPECT_TRUE(VyhlaskaIsBank(0x80));
    EXPECT_FALSE(VyhlaskaIsBank(13));
    EXPECT_FALSE(VyhlaskaIsBank(19));
    // 32..36 on the whole byte: the flag takes a code out of the range.
    for (int c = 0; c < 256; ++c)
        EXPECT_EQ(VyhlaskaInSpecialRange(static_cast<VyhlaskaCode>(c)), c >= 32 && c <= 36) << c;
    // 0x80 | 33 is 161, well above 36, although its low bits alone would fit.
    EXPECT_FALSE(VyhlaskaInSpecialRange(0x80 | 33));
}

TEST(VyhlaskaFromDate, EveryBoundaryDayBeforeAndOn) {
    struct Row {
        int y, m, d;
        VyhlaskaCode on; // the decree from this day on; the day before has on - 1
    };
    // The codes rise by one from row to row without a gap, and this is what allows on - 1 as the
    // answer for the day before. For the first row, 31 December 1995 gives 1.
    const Row rows[] = {
        {1996, 1, 1, 2},   {1998, 1, 1, 3},  {1999, 7, 1, 4},  {2000, 7, 1, 5},  {2001, 10, 1, 6},
        {2002, 7, 19, 7},  {2003, 1, 1, 8},  {2004, 1, 1, 9},  {2005, 1, 1, 10}, {2007, 1, 1, 11},
        {2007, 4, 13, 12}, {2008, 1, 1, 13}, {2009, 1, 1, 14}, {2010, 1, 1, 15}, {2011, 1, 1, 16},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.d << "." << r.m << "." << r.y);
        const double day = Date(r.y, r.m, r.d);
        EXPECT_EQ(VyhlaskaFromDate(day), r.on);
        EXPECT_EQ(VyhlaskaFromDate(day - 1.0), r.on - 1);
        // The last moment of the day before, and a time of day on the threshold day itself.
        EXPECT_EQ(VyhlaskaFromDate(day - 1.0 / 86400.0), r.on - 1);
        // 0.75 of a day is 18:00, so the time of day must not move the date past its decree.
        EXPECT_EQ(VyhlaskaFromDate(day + 0.75), r.on);
    }
}

// Dates beyond the table at either end keep the first or the last decree, 1 or 16, and so do the
// infinities.
TEST(VyhlaskaFromDate, NamedDatesAndExtremes) {
    // Date uses the calendar of the core, so a known day number guards against an error shared by
    // the helper and the code under test.
    EXPECT_EQ(Date(2000, 1, 1), 36526.0); // the library date's own origin, independently
    EXPECT_EQ(VyhlaskaFromDate(Date(2002, 7, 18)), 6);
    EXPECT_EQ(VyhlaskaFromDate(Date(2002, 7, 19)), 7);
    EXPECT_EQ(VyhlaskaFromDate(Date(2007, 4, 12)), 11);
    EXPECT_EQ(VyhlaskaFromDate(Date(2007, 4, 13)), 12);
    EXPECT_EQ(VyhlaskaFromDate(Date(2010, 12, 31)), 15);
    EXPECT_EQ(VyhlaskaFromDate(Date(2011, 1, 1)), 16);
    EXPECT_EQ(VyhlaskaFromDate(Date(2025, 6, 30)), 16);
    EXPECT_EQ(VyhlaskaFromDate(Date(1990, 3, 1)), 1);
    EXPECT_EQ(VyhlaskaFromDate(0.0), 1);
    EXPECT_EQ(VyhlaskaFromDate(-700000.0), 1);
    EXPECT_EQ(VyhlaskaFromDate(std::numeric_limits<double>::infinity()), 16);
    EXPECT_EQ(VyhlaskaFromDate(-std::numeric_limits<double>::infinity()), 1);
}

// NaN compares false with every threshold, so its result depends on how the search is written. It
// must be 1 for either sign, unlike positive infinity, which gives 16.
TEST(VyhlaskaFromDate, NotGivenDateGivesFirstDecree) {
    EXPECT_EQ(VyhlaskaFromDate(NaN_Double()), 1);
    EXPECT_EQ(VyhlaskaFromDate(-std::numeric_limits<double>::quiet_NaN()), 1);
}

// An identifier is 128 plus the decree, valid from 129 to 144. -115 has 141 as its low byte, so it
// would pass for decree 13 if the identifier were cut to a byte. 128 + 0x8D checks that a flagged
// code is not accepted either.
TEST(VyhlaskaMethodId, IdentifiersAndOutOfRange) {
    EXPECT_EQ(VyhlaskaFromMethodId(129), 1);
    EXPECT_EQ(VyhlaskaFromMethodId(141), 13);
    EXPECT_EQ(VyhlaskaFromMethodId(144), 16);
    for (int32_t id :
         {0, 1, 13, 128, 145, 147, 255, 2816, -115, NaN_Int32, static_cast<int32_t>(NaN_Dword), 128 + 0x8D})
        EXPECT_EQ(VyhlaskaFromMethodId(id), VYHLASKA_NONE) << id;
}

TEST(VyhlaskaMethodId, AppraisalFollowsItsSubmethodology) {
    const int32_t notGiven = static_cast<int32_t>(NaN_Dword);
    // A decree methodology names its decree whatever "Submetodika" holds.
    EXPECT_EQ(VyhlaskaFromReviewIds(135, 141), 7);
    // 135 - 128 gives 7, so a second identifier that is not given does no harm here.
    EXPECT_EQ(VyhlaskaFromReviewIds(135, notGiven), 7);
    // A savings-bank, chamber or general appraisal takes "Submetodika"; the bank flag is never set.
    EXPECT_EQ(VyhlaskaFromReviewIds(2816, 141), 13);
    EXPECT_EQ(VyhlaskaFromReviewIds(2816, 144), 16);
    EXPECT_EQ(VyhlaskaFromReviewIds(2816, notGiven), VYHLASKA_NONE);
    EXPECT_EQ(VyhlaskaFromReviewIds(2816, 145), VYHLASKA_NONE);
    // 13 is a bare decree code and not an identifier. Only 141 stands for that decree.
    EXPECT_EQ(VyhlaskaFromReviewIds(2816, 13), VYHLASKA_NONE);
}

TEST(VyhlaskaTexts, LegalBasisForEveryDecreeOnly) {
    EXPECT_EQ(VyhlaskaLegalBasisText(1),
              "Dle vyhlášky Ministerstva financí České republiky č. 178/1994 Sb."_vx);
    EXPECT_EQ(VyhlaskaLegalBasisText(8),
              "Dle zákona č. 151/1997 Sb. o oceňování majetku ve znění zákona č. 121/2000 Sb. a vyhlášky "
              "Ministerstva financí České republiky č. 540/2002 Sb."_vx);
    const TVXString last = VyhlaskaLegalBasisText(16);
    EXPECT_EQ(last, "Dle zákona č. 151/1997 Sb. o oceňování majetku ve znění zákonů č. 121/2000 Sb., "
                    "č. 237/2004 Sb., č. 257/2004 Sb., č. 296/2007 Sb. a č. 188/2011 Sb. a vyhlášky "
                    "Ministerstva financí České republiky č. 3/2008 Sb. ve znění vyhlášek č. 456/2008 Sb., "
                    "č. 460/2009 Sb. a č. 364/2010 Sb."_vx);
    // Each sentence names its own decree's amendments, so the texts are distinct and grow.
    for (VyhlaskaCode c = 2; c <= VYHLASKA_LAST; ++c) {
        // Each text is compared with the one before it, so a sentence repeated for the next decree
        // would be noticed.
        EXPECT_FALSE(VyhlaskaLegalBasisText(c).IsEmpty()) << int(c);
        EXPECT_NE(VyhlaskaLegalBasisText(c), VyhlaskaLegalBasisText(c - 1)) << int(c);
    }
    EXPECT_EQ(VyhlaskaLegalBasisText(0x8D), VyhlaskaLegalBasisText(13));
    // Covers codes outside 1..16 with and without the flag: 0x80 is the flag with no decree, and
    // 0x93 is the flag with 19.
    for (VyhlaskaCode c : {0, 17, 19, 0x80, 0x93, 255})
        EXPECT_TRUE(VyhlaskaLegalBasisText(c).IsEmpty()) << int(c);
}

TEST(VyhlaskaTexts, ReportKindsInCp1250) {
    const char* expected[] = {"Kontrolní posudek", "Posudek o ceně", "Přepočet znaleckého posudku",
                              "Znalecký posudek"};
    for (int32_t kind = 0; kind < 4; ++kind) {
        const SelItem* item = FindSelItem(kind, ReportKindItems);
        ASSERT_NE(item, nullptr);
        // Comparing addresses and not just values proves that the table may also be indexed
        // directly by the kind.
        EXPECT_EQ(item, &ReportKindItems[kind]); // row index = report kind
        EXPECT_EQ(TVXString(item->caption), Utf8ToVX(expected[kind]));
        EXPECT_EQ(item->shortText, nullptr);
        EXPECT_EQ(item->image, SEL_NO_IMAGE);
    }
    EXPECT_EQ(ReportKindItems[4].value, SEL_END);
    EXPECT_EQ(FindSelItem(4, ReportKindItems), nullptr);
    // The captions are the same bytes iconv makes of the UTF-8 texts.
    EXPECT_EQ(testutils::RunCommand("printf '%s' 'Přepočet znaleckého posudku' | iconv -f UTF-8 -t CP1250"),
              std::string(ReportKindItems[2].caption));
}

} // namespace
