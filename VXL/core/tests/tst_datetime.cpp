/*
 * Checks a date and time value kept as one double: the whole part counts days, with 1.1.0001 as
 * 365, and the fraction is the time of day. Encoding and decoding are compared with Python's
 * calendar, and the texts of dates and times are parsed and printed in their formats. Setting a
 * date drops the time of day, while setting a time keeps the date. A refused text or a broken
 * stream must leave the value as it was, so failing cases start from a known value. Some tests run
 * python3 as a command.
 */
#include "TestUtils.h"
#include "VXBasic.h"
#include "VXDateTime.h"
#include "VXException.h"
#include "VXStream.h"
#include "VXString.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <memory>
#include <sstream>

using testutils::Bytes;
using testutils::StreamOf;

namespace {

// EncodeDate does not check its input, so this also builds dates such as month 13 or 30 February,
// which carry over.
TVXDateTime Date(uint16_t y, uint8_t m, uint8_t d) {
    TVXDateTime t;
    t.EncodeDate(y, m, d);
    return t;
}

// Prints without leading zeros, so expected texts read "2008-8-30". std::to_string widens the
// small fields to int, so they come out as numbers, not characters.
std::string Ymd(const TVXDate& d) {
    return std::to_string(d.year) + "-" + std::to_string(d.month) + "-" + std::to_string(d.day);
}

// Python's proleptic Gregorian ordinal counts 1.1.0001 as 1.
int64_t PythonDayNumber(const std::string& dateExpr) {
    const std::string out =
        testutils::RunCommand("python3 -c 'import datetime; print(" + dateExpr + ".toordinal() + 364)'");
    return std::stoll(out);
}

} // namespace

// ---- day numbers -------------------------------------------------------------------------------

TEST(DateTimeDays, FixedPoints) {
    EXPECT_EQ(Date(1, 1, 1).GetValue(), 365.0);
    // 30.12.1899 is day 0 of OLE Automation dates, so subtracting 693958 converts to them: 730484
    // - 693958 = 36526 for 1.1.2000.
    EXPECT_EQ(Date(1899, 12, 30).GetValue(), 693958.0);
    EXPECT_EQ(Date(2000, 1, 1).GetValue(), 730484.0);
    EXPECT_EQ(Ymd(TVXDateTime(Date(1899, 12, 30)).DecodeDate()), "1899-12-30");
}

TEST(DateTimeDays, AgreeWithPythonOverTheWholeRange) {
    // Python lists (day number, y, m, d) for a spread of days from 1.1.0001 to 31.12.9999,
    // plus every day around the leap-year edges.
    const std::string script = "import datetime\n"
                               "days = list(range(1, 3652060, 613))\n"
                               "for y in (4, 100, 400, 1600, 1700, 1900, 2000, 2004, 2099, 2100, 9996):\n"
                               "    o = datetime.date(y, 2, 27).toordinal()\n"
                               "    days += range(o, o + 4)\n"
                               "    o = datetime.date(y, 12, 30).toordinal()\n"
                               "    days += range(o, o + 3)\n"
                               "for o in days:\n"
                               "    if o > 3652059: continue\n"
                               "    d = datetime.date.fromordinal(o)\n"
                               "    print(o + 364, d.year, d.month, d.day)\n";
    const std::string dir = testutils::MakeTempDir("days");
    testutils::WriteBytes(dir + "/days.py", script);
    std::istringstream lines(testutils::RunCommand("python3 " + dir + "/days.py"));
    int64_t n;
    int y, m, d, count = 0;
    // Stops at the first line that does not parse as four numbers, and also at once when Python
    // printed nothing.
    while (lines >> n >> y >> m >> d) {
        ++count;
        const TVXDateTime t = Date(uint16_t(y), uint8_t(m), uint8_t(d));
        ASSERT_EQ(t.GetValue(), double(n)) << y << "-" << m << "-" << d;
        TVXDateTime v;
        v.SetValue(double(n) + 0.75); // the time of day does not move the date
        ASSERT_EQ(Ymd(v.DecodeDate()), std::to_string(y) + "-" + std::to_string(m) + "-" + std::to_string(d))
            << n;
    }
    // Without this, a failed Python run would pass with no line compared. The step of 613 days
    // gives 5958 lines and the edge days 77 more, well above the limit.
    EXPECT_GT(count, 5000);
}

TEST(DateTimeDays, EveryDayRoundTripsThroughDecode) {
    // Goes up by one for each calendar day, so a day skipped or counted twice by EncodeDate or
    // DaysInMonth stops the test right where it happens.
    int64_t expected = 365;
    for (int y = 1; y <= 2200; ++y)
        for (int m = 1; m <= 12; ++m)
            for (int d = 1; d <= TVXDateTime::DaysInMonth(y, m); ++d) {
                const TVXDateTime t = Date(uint16_t(y), uint8_t(m), uint8_t(d));
                ASSERT_EQ(t.GetValue(), double(expected++)) << y << "-" << m << "-" << d;
                const TVXDate back = t.DecodeDate();
                ASSERT_TRUE(back.year == y && back.month == m && back.day == d) << y << "-" << m << "-" << d;
            }
}

TEST(DateTimeDays, ValuesOutsideTheCalendarDecodeToZero) {
    const double inf = std::numeric_limits<double>::infinity();
    // 364.999 lies just before 1.1.0001. NaN, the infinities and 1e300 fit no integer, and
    // converting them would be undefined in C++, so the range has to be tested before the
    // conversion.
    for (double v : {0.0, 364.999, -5.0, std::nan(""), inf, -inf, 1e300}) {
        TVXDateTime t;
        t.SetValue(v);
        const TVXDate d = t.DecodeDate();
        EXPECT_TRUE(d.year == 0 && d.month == 0 && d.day == 0) << v;
        EXPECT_EQ(t.DateToString(dfDot), "0.0.0") << v;
        EXPECT_EQ(t.DateToString(dfMonthName), "0.  0") << v; // no month name to print
    }
    TVXDateTime last;
    // 65535 is the largest year the 16-bit field holds. The next day must decode to zeros instead
    // of wrapping round to a small year.
    last.EncodeDate(65535, 12, 31);
    EXPECT_EQ(Ymd(last.DecodeDate()), "65535-12-31");
    last.SetValue(last.GetValue() + 1);
    EXPECT_EQ(last.DecodeDate().year, 0);
}

TEST(DateTimeDays, EncodeWithoutCheckCarriesOver) {
    EXPECT_EQ(Date(2008, 13, 1).GetValue(), Date(2009, 1, 1).GetValue());
    EXPECT_EQ(Date(2008, 0, 1).GetValue(), Date(2007, 12, 1).GetValue());
    EXPECT_EQ(Date(2008, 2, 30).GetValue(), Date(2008, 3, 1).GetValue());
    // Month 255 is 21 years and 3 months, so it lands in March 2029; day 255 is 254 days after the
    // first of that month.
    EXPECT_EQ(Date(2008, 255, 255).GetValue(), Date(2029, 3, 1).GetValue() + 254);
    TVXDateTime t = Date(2008, 10, 5);
    t.EncodeTime(12, 0, 0, 0);
    // TVXDate lists day, month and year in this order, unlike the other EncodeDate, which takes
    // the year first.
    t.EncodeDate(TVXDate{1, 1, 2000}); // drops the time of day
    EXPECT_EQ(t.GetValue(), 730484.0);
    EXPECT_TRUE(TVXDateTime::IsLeapYear(2000));
    EXPECT_FALSE(TVXDateTime::IsLeapYear(1900));
    // An invalid month has 0 days, so no day number can pass for valid in it.
    EXPECT_EQ(TVXDateTime::DaysInMonth(2008, 13), 0);
}

// ---- parsing dates -----------------------------------------------------------------------------

TEST(DateFromString, Accepted) {
    // Month names are taken in two grammatical forms and in upper or lower case, and the
    // separators around a name may differ. "července" (July) begins with "červen" (June), so a
    // name has to be compared whole, not by its first letters. Leading zeros do not count towards
    // overflow, however many there are.
    struct Case {
        const char* text;
        EDateFormat format;
        int y, m, d;
    } cases[] = {
        {"1. ledna 2008", dfFree, 2008, 1, 1},
        {"1. ledna 2008", dfMonthName, 2008, 1, 1},
        {"  1.LEDEN.2008  ", dfMonthName, 2008, 1, 1},
        {"1-Ledna 2008", dfFree, 2008, 1, 1},
        {"29. února 2008", dfFree, 2008, 2, 29},
        {"3. Březen 2008", dfFree, 2008, 3, 3},
        {"15. září 2008", dfFree, 2008, 9, 15},
        {"1. října 2008", dfMonthName, 2008, 10, 1},
        {"24/prosince/2008", dfFree, 2008, 12, 24},
        {"5. července 2008", dfFree, 2008, 7, 5},
        {"5. červen 2008", dfFree, 2008, 6, 5},
        {"1.1.2008", dfFree, 2008, 1, 1},
        {"1/1/2008", dfFree, 2008, 1, 1},
        {"1-1-2008", dfFree, 2008, 1, 1},
        {"29.2.2008", dfDot, 2008, 2, 29},
        {"29.2.2000", dfDot, 2000, 2, 29},
        {"31.12.2099", dfDot, 2099, 12, 31},
        {"1.1.1", dfDot, 1, 1, 1},
        {"1.1.08", dfDotShort, 8, 1, 1}, // two-digit years are not widened
        {"01.02.0008", dfDot, 8, 2, 1},
        {"1. 2. 2008", dfDot, 2008, 2, 1},
        {"1.2.2008 odpoledne", dfDot, 2008, 2, 1}, // the rest behind a blank is ignored
        {"1/2/2008", dfSlash, 2008, 2, 1},
        {"1/2/2008", dfSlashShort, 2008, 2, 1},
        {"1-2-2008", dfDash, 2008, 2, 1},
        {"1-2-2008", dfDashShort, 2008, 2, 1},
        {"2008-1-31", dfYearFirst, 2008, 1, 31},
        {"000000000000000000000001.1.2008", dfDot, 2008, 1, 1}, // leading zeros are no overflow
    };
    for (const Case& c : cases) {
        TVXDateTime t;
        // Starts with half a day in the value; the comparison below holds only if parsing replaces
        // the fraction too.
        t.SetValue(1.5);
        ASSERT_TRUE(t.DateFromString(Utf8ToVX(c.text), c.format))
            << c.text << " / " << int(c.format) << ": " << VXToUtf8(t.GetErrorText());
        EXPECT_EQ(t.GetValue(), Date(uint16_t(c.y), uint8_t(c.m), uint8_t(c.d)).GetValue()) << c.text;
    }
}

TEST(DateFromString, RefusedWithTheReason) {
    const char* fmt = "Zadané datum je ve špatném formátu.";
    const char* year = "Zadaný rok je neplatný.";
    const char* month = "Zadaný měsíc je neplatný.";
    const char* day = "Zadaný den je neplatný.";
    // Numeric dates need the same separator twice, even in the free form. Parsing accepts years 1
    // to 2099, though EncodeDate takes more. The year is judged before the length of the month:
    // 29.2.2100 is refused for its year, 29.2.1900 for its day. Numbers too large for the field
    // must not wrap: 257 would turn into day 1 in a byte, and 65537 into year 1 in 16 bits.
    struct Case {
        const char* text;
        EDateFormat format;
        const char* reason;
    } cases[] = {
        {"1.1.2008", dfMonthName, fmt},
        {"1-1-2008", dfDotShort, fmt},
        {"1-1-2008", dfDot, fmt},
        {"1.1.2008", dfSlash, fmt},
        {"1.1.2008", dfDash, fmt},
        {"1.1.2008", dfYearFirst, fmt},
        {"1.1-2008", dfFree, fmt},
        {"1.1 2008", dfFree, fmt},
        {"1. ledna 2008", dfDot, fmt}, // month names only in the free and month-name forms
        {"1. lednax 2008", dfFree, fmt},
        {"1. ledna 2008", static_cast<EDateFormat>(9), fmt},
        {"", dfFree, fmt},
        {"   ", dfDot, fmt},
        {"nesmysl", dfFree, fmt},
        {"1", dfDot, fmt},
        {"1.", dfDot, fmt},
        {"1.1", dfDot, fmt},
        {"1.1.", dfDot, fmt},
        {".1.2008", dfDot, fmt},
        {"1..2008", dfDot, fmt},
        {"1 .1.2008", dfDot, fmt},
        {"1a.1.2008", dfDot, fmt},
        {"1.1a.2008", dfDot, fmt},
        {"1.1.2008a", dfDot, fmt},
        {"1.+1.2008", dfDot, fmt},
        {"31.4.2008", dfDot, day},
        {"29.2.2007", dfDot, day},
        {"29.2.1900", dfDot, day},
        {"0.1.2008", dfDot, day},
        {"32.1.2008", dfDot, day},
        {"257.1.2008", dfDot, day},        // not reduced to a byte
        {"4294967297.1.2008", dfDot, day}, // nor to 32 bits
        {"99999999999999999999.1.2008", dfDot, day},
        {"31-1-2008", dfYearFirst, day}, // year 31, day 2008
        {"1.13.2008", dfDot, month},
        {"1.0.2008", dfDot, month},
        {"1.257.2008", dfDot, month},
        {"1.99999999999999999999.2008", dfDot, month},
        {"29.2.2100", dfDot, year},
        {"1.1.2100", dfDot, year},
        {"1.1.0", dfDot, year},
        {"1.1.65537", dfDot, year},
        {"1.1.18446744073709551617", dfDot, year}, // 2^64 + 1
        {"1.1.99999999999999999999", dfDot, year},
        {"99999999999999999999. ledna 2008", dfFree, day},
    };
    for (const Case& c : cases) {
        TVXDateTime t;
        // The quarter day shows that a refused text leaves the time of day alone as well as the
        // date.
        t.SetValue(123.25);
        EXPECT_FALSE(t.DateFromString(Utf8ToVX(c.text), c.format)) << c.text;
        EXPECT_EQ(VXToUtf8(t.GetErrorText()), c.reason) << c.text << " / " << int(c.format);
        EXPECT_EQ(t.GetValue(), 123.25) << c.text; // unchanged
    }
}

TEST(DateFromString, DropsTheTimeOfDay) {
    TVXDateTime t = Date(2000, 1, 1);
    t.EncodeTime(13, 30, 0, 0);
    ASSERT_TRUE(t.DateFromString("5.10.2008", dfDot));
    EXPECT_EQ(t.GetValue(), Date(2008, 10, 5).GetValue());
}

// ---- printing dates ----------------------------------------------------------------------------

TEST(DateToString, Forms) {
    TVXDateTime t = Date(2008, 10, 5);
    // The last millisecond of the day must not round the printed date up to 6 October.
    t.EncodeTime(23, 59, 59, 999);
    // The short forms print the year modulo 100 without padding, so 2008 gives 8 and 2000 gives 0.
    // Such a text does not read back to the same date, because parsing takes 8 as the year 8. The
    // free form serves for reading only and prints nothing, as do values outside the enum.
    struct Case {
        EDateFormat format;
        const char* text;
    } cases[] = {
        {dfFree, ""},
        {dfDotShort, "5.10.8"},
        {dfDot, "5.10.2008"},
        {dfSlashShort, "5/10/8"},
        {dfSlash, "5/10/2008"},
        {dfDashShort, "5-10-8"},
        {dfDash, "5-10-2008"},
        {dfYearFirst, "2008-10-5"},
        {dfMonthName, "5. Října 2008"},
        {static_cast<EDateFormat>(9), ""},
        {static_cast<EDateFormat>(-1), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VXToUtf8(t.DateToString(c.format)), c.text) << int(c.format);
    EXPECT_EQ(Date(2000, 1, 1).DateToString(dfDotShort), "1.1.0");
    EXPECT_EQ(Date(1999, 12, 31).DateToString(dfSlashShort), "31/12/99");
}

TEST(DateToString, EveryMonthNameReadsBack) {
    // The names are printed in the form used after a day number, with a capital letter.
    const char* names[] = {"Ledna",    "Února", "Března", "Dubna", "Května",    "Června",
                           "Července", "Srpna", "Září",   "Října", "Listopadu", "Prosince"};
    for (int m = 1; m <= 12; ++m) {
        // Day 28 exists in each month, so no date here carries over into the next one.
        const TVXDateTime t = Date(2008, uint8_t(m), 28);
        const TVXString text = t.DateToString(dfMonthName);
        EXPECT_EQ(VXToUtf8(text), "28. " + std::string(names[m - 1]) + " 2008");
        for (EDateFormat f : {dfMonthName, dfFree}) {
            TVXDateTime back;
            ASSERT_TRUE(back.DateFromString(text, f)) << VXToUtf8(text);
            EXPECT_EQ(back.GetValue(), t.GetValue()) << VXToUtf8(text);
        }
    }
}

// ---- times -------------------------------------------------------------------------------------

TEST(TimeOfDay, EncodeDecodeKeepsTheDays) {
    TVXDateTime t = Date(2099, 12, 31);
    const double days = t.GetValue();
    // 997 shares no factor with 1000, so the steps pass through each millisecond value from 0 to
    // 999 without trying all 86400000 of them.
    for (int ms = 0; ms < 86400000; ms += 997) {
        // For ms = 4985997 this gives 1:23:05.997.
        const TVXTime in{uint8_t(ms / 3600000), uint8_t(ms / 60000 % 60), uint8_t(ms / 1000 % 60),
                         uint16_t(ms % 1000)};
        t.EncodeTime(in);
        ASSERT_EQ(std::floor(t.GetValue()), days) << ms;
        // Near this date neighbouring doubles are about 10 microseconds apart, so the stored
        // fraction can lie a little under the exact millisecond. A decode that merely cut off the
        // rest could come out one millisecond short.
        const TVXTime out = t.DecodeTime();
        ASSERT_TRUE(out.hour == in.hour && out.minute == in.minute && out.second == in.second &&
                    out.millisecond == in.millisecond)
            << ms;
    }
    t.EncodeTime(23, 59, 59, 999);
    EXPECT_EQ(Ymd(t.DecodeDate()), "2099-12-31");
    EXPECT_EQ(t.DecodeTime().millisecond, 999);
    // A fraction just short of the next day is still the last millisecond of this one.
    t.SetValue(std::nextafter(days + 1, 0.0));
    EXPECT_EQ(t.TimeToString(tfHMS), "23:59:59");
    EXPECT_EQ(Ymd(t.DecodeDate()), "2099-12-31");
}

TEST(TimeOfDay, Parsing) {
    const char* fmt = "Zadaný čas je ve špatném formátu.";
    // Blanks are allowed around a number but not inside it, so "8:0 5" is refused. A colon may end
    // the text after the minutes, where the seconds count as 0, but not after the hour. A number
    // too large for 64 bits is reported as a wrong hour, not as a wrong format.
    struct Case {
        const char* text;
        const char* reason; // null: accepted
        int h, m, s;
    } cases[] = {
        {"8:05", nullptr, 8, 5, 0},
        {"8:05:10", nullptr, 8, 5, 10},
        {" 08 : 5 : 09 ", nullptr, 8, 5, 9},
        {"8:05:", nullptr, 8, 5, 0},
        {"0:0:0", nullptr, 0, 0, 0},
        {"23:59:59", nullptr, 23, 59, 59},
        {"8:05:10:3", fmt, 0, 0, 0},
        {"8", fmt, 0, 0, 0},
        {"8:", fmt, 0, 0, 0},
        {":05", fmt, 0, 0, 0},
        {"", fmt, 0, 0, 0},
        {"a:05", fmt, 0, 0, 0},
        {"8:0 5", fmt, 0, 0, 0},
        {"-1:05", fmt, 0, 0, 0},
        {"8:05:x", fmt, 0, 0, 0},
        {"24:00", "Zadaná hodina je neplatná.", 0, 0, 0},
        {"99999999999999999999:00", "Zadaná hodina je neplatná.", 0, 0, 0},
        {"8:60", "Zadané minuty jsou neplatné.", 0, 0, 0},
        {"8:4294967356", "Zadané minuty jsou neplatné.", 0, 0, 0},
        {"8:05:60", "Zadané sekundy jsou neplatné.", 0, 0, 0},
    };
    for (const Case& c : cases) {
        TVXDateTime t = Date(2008, 10, 5);
        // The odd seconds and 4 milliseconds let both outcomes show: an accepted text must clear
        // them, and a refused one must keep them.
        t.EncodeTime(1, 2, 3, 4);
        const double before = t.GetValue();
        const bool ok = t.TimeFromString(Utf8ToVX(c.text), tfHMS);
        if (!c.reason) {
            ASSERT_TRUE(ok) << c.text << ": " << VXToUtf8(t.GetErrorText());
            const TVXTime got = t.DecodeTime();
            EXPECT_TRUE(got.hour == c.h && got.minute == c.m && got.second == c.s && got.millisecond == 0)
                << c.text;
            // TimeFromString replaces the fraction only, the reverse of DateFromString, which
            // drops it.
            EXPECT_EQ(Ymd(t.DecodeDate()), "2008-10-5") << c.text;
        } else {
            EXPECT_FALSE(ok) << c.text;
            EXPECT_EQ(VXToUtf8(t.GetErrorText()), c.reason) << c.text;
            EXPECT_EQ(t.GetValue(), before) << c.text;
        }
    }
}

TEST(TimeOfDay, Printing) {
    TVXDateTime t = Date(2008, 10, 5);
    // The 700 milliseconds are cut off in print, not rounded up to second 4.
    t.EncodeTime(8, 5, 3, 700);
    EXPECT_EQ(t.TimeToString(tfHMS), "8:5:3");
    EXPECT_EQ(t.TimeToString(tfHMSPadded), "08:05:03");
    EXPECT_EQ(t.TimeToString(tfHM), "8:5");
    EXPECT_EQ(t.TimeToString(tfHMPadded), "08:05");
    EXPECT_EQ(t.TimeToString(tfNone), "");
    EXPECT_EQ(t.TimeToString(static_cast<ETimeFormat>(5)), "");
}

// ---- the machine's clock -----------------------------------------------------------------------

TEST(DateTimeNow, FollowsTheLocalClock) {
    // The clock the code reads: time() may lag CLOCK_REALTIME by a tick at a second's edge.
    const auto secondsOfDay = [] {
        timespec ts{};
        clock_gettime(CLOCK_REALTIME, &ts);
        const std::time_t now = ts.tv_sec;
        std::tm tm{};
        localtime_r(&now, &tm);
        return tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec;
    };
    // Taken before the clock is read by the tested code, so the day can only stay the same or move
    // on afterwards.
    const int64_t dayBefore = PythonDayNumber("datetime.date.today()");
    const TVXDateTime today = TVXDateTime::Today();
    TVXDateTime date;
    date.SetFormat(dfMonthName);
    // CurrentDate must replace the whole value: the comparison below takes date without floor, so
    // a left-over half day would fail.
    date.SetValue(5.5);
    date.CurrentDate();
    TVXDateTime time;
    // 1000 whole days, which CurrentTime must keep while it sets the fraction.
    time.SetValue(1000.0);
    // s0 and s1 enclose the call, so the time it stores must lie between them, ends included.
    const int s0 = secondsOfDay();
    time.CurrentTime();
    const int s1 = secondsOfDay();
    TVXDateTime both;
    both.CurrentDateTime();
    // Only the combined value carries a time of day and needs floor; the other two must be whole
    // days already.
    for (double days : {today.GetValue(), date.GetValue(), std::floor(both.GetValue())}) {
        if (days == double(dayBefore)) continue;
        // Only a run across midnight may see the next day.
        EXPECT_EQ(days, double(PythonDayNumber("datetime.date.today()")));
    }
    EXPECT_EQ(today.GetFormat(), dfDot);
    EXPECT_EQ(date.GetFormat(), dfMonthName); // the format stays
    EXPECT_EQ(std::floor(time.GetValue()), 1000.0);
    const TVXTime now = time.DecodeTime();
    const int s = now.hour * 3600 + now.minute * 60 + now.second;
    // Seconds of the day start again at midnight, so s1 below s0 means that the day changed
    // between the readings and the range says nothing.
    if (s1 >= s0) { // not across midnight
        EXPECT_TRUE(s >= s0 && s <= s1) << s0 << " " << s << " " << s1;
    }
    EXPECT_EQ(now.millisecond % 10, 0); // hundredths of a second
}

// ---- class, copies, stream ---------------------------------------------------------------------

TEST(DateTimeClass, RegisteredWithCreateAndCopy) {
    const TVXClass cls("TVXDateTime");
    ASSERT_TRUE(cls.IsRegistered());
    EXPECT_TRUE(cls.IsParent(TVXClass("TVXBasic")));
    // CreateInstance hands over a new object that the caller has to delete, as Duplicate does
    // below.
    std::unique_ptr<TVXBasic> made(cls.CreateInstance());
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->GetName(), "TVXDateTime");
    auto* fresh = static_cast<TVXDateTime*>(made.get());
    EXPECT_EQ(fresh->GetValue(), 0.0);
    EXPECT_EQ(fresh->GetFormat(), dfDot);
    EXPECT_TRUE(fresh->GetErrorText().IsEmpty());

    TVXDateTime t = Date(2008, 10, 5);
    t.SetFormat(dfYearFirst);
    // Fails on purpose to leave an error text in t; otherwise the empty text in the copy would
    // prove nothing.
    EXPECT_FALSE(t.DateFromString("x", dfDot));
    std::unique_ptr<TVXBasic> copy(t.Duplicate());
    ASSERT_NE(copy, nullptr);
    const auto* c = static_cast<const TVXDateTime*>(copy.get());
    EXPECT_EQ(c->GetValue(), t.GetValue());
    EXPECT_EQ(c->GetFormat(), dfYearFirst);
    EXPECT_TRUE(c->GetErrorText().IsEmpty()); // the error text is not copied

    TVXDateTime assigned;
    EXPECT_FALSE(assigned.TimeFromString("x", tfHMS));
    assigned = t;
    EXPECT_EQ(assigned.GetValue(), t.GetValue());
    EXPECT_EQ(assigned.GetFormat(), dfYearFirst);
    EXPECT_FALSE(assigned.GetErrorText().IsEmpty()); // keeps its own

    TVXDateTime viaBasic;
    // Assigns through the base class, where the value and the format must arrive just as with the
    // typed assignment.
    static_cast<TVXBasic&>(viaBasic).BasicAssign(&t);
    EXPECT_EQ(viaBasic.GetValue(), t.GetValue());
    EXPECT_EQ(viaBasic.GetFormat(), dfYearFirst);

    t.EncodeTime(6, 0, 0, 0);
    // Subtracts whole days: 5 lead back to 30 September, 30 more to 31 August and the last one to
    // 30 August. The fraction is not touched, so 6 o'clock stays.
    const TVXDateTime earlier = t - 36;
    EXPECT_EQ(Ymd(earlier.DecodeDate()), "2008-8-30");
    EXPECT_EQ(earlier.DecodeTime().hour, 6);
    EXPECT_EQ(earlier.GetFormat(), dfYearFirst);
    EXPECT_TRUE(earlier.GetErrorText().IsEmpty());
}

TEST(DateTimeStream, FormAndRoundTrip) {
    TVXDateTime t = Date(2008, 10, 5);
    t.EncodeTime(12, 0, 0, 0);
    TMemoryStream m;
    t.Write(&m);
    const double v = t.GetValue();
    // One version byte 0, then the format as four bytes with the lowest first, here 2 for dfDot.
    // The length 5 has to be given, because a string made from the literal alone would end at its
    // first zero byte.
    std::string expected("\x00\x02\x00\x00\x00", 5);
    // Shifting the bits out one byte at a time fixes the order, lowest byte first, whatever the
    // byte order of the machine. With these eight bytes the record is 13 bytes long.
    const uint64_t bits = std::bit_cast<uint64_t>(v);
    for (int i = 0; i < 8; ++i)
        expected += char(bits >> (8 * i));
    EXPECT_EQ(testutils::Hex(Bytes(m)), testutils::Hex(expected));

    m.SetPosition(0);
    TVXDateTime back;
    // Differs from the stored dfDot, so the check below shows that Read overwrites the format.
    back.SetFormat(dfFree);
    back.Read(&m);
    EXPECT_EQ(back.GetValue(), v);
    EXPECT_EQ(back.GetFormat(), dfDot);
    // Read must take exactly its own 13 bytes, or whatever follows in a stream would be read from
    // the wrong place.
    EXPECT_EQ(m.Remaining(), 0);

    // The format byte is sign-extended.
    TVXDateTime odd;
    odd.SetFormat(static_cast<EDateFormat>(-1));
    TMemoryStream m2;
    odd.Write(&m2);
    EXPECT_EQ(testutils::Hex(Bytes(m2).substr(0, 5)), "00 FF FF FF FF");
    m2.SetPosition(0);
    back.Read(&m2);
    EXPECT_EQ(back.GetFormat(), static_cast<EDateFormat>(-1));
    // No date was ever set in odd, so reading it replaces the value left in back by the first
    // round trip.
    EXPECT_EQ(back.GetValue(), 0.0);
}

TEST(DateTimeStream, BadInputRaises) {
    TVXDateTime t = Date(2008, 10, 5);
    TMemoryStream good;
    t.Write(&good);
    const std::string bytes = Bytes(good);

    std::string newer = bytes;
    // Byte 0 is the version; 1 is newer than the 0 that Write puts there.
    newer[0] = 1;
    TMemoryStream m = StreamOf(newer);
    TVXDateTime target;
    target.SetValue(42.0);
    // Written out instead of using EXPECT_THROW, because the message is checked as well. FAIL ends
    // the test if Read returns normally.
    try {
        target.Read(&m);
        FAIL() << "a newer version was read";
    } catch (const EVXException& e) {
        EXPECT_EQ(VXToUtf8(e.Message()), "Chybná verze třídy TVXDataTime");
    }
    EXPECT_EQ(target.GetValue(), 42.0);

    // Tries the cuts from 0 to 12 of the 13 bytes, so the stream ends before the version, inside
    // the format and inside the value. Because target keeps 42.0 after each failure, it can serve
    // for the whole loop.
    for (size_t len = 0; len < bytes.size(); ++len) {
        TMemoryStream cut = StreamOf(bytes.substr(0, len));
        EXPECT_THROW(target.Read(&cut), EVXException) << len;
        EXPECT_EQ(target.GetValue(), 42.0) << len;
        EXPECT_EQ(target.GetFormat(), dfDot) << len;
    }
}
