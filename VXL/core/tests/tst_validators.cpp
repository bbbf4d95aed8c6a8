/*
 * Exercises the checks for typed-in values: numbers, birth or company numbers, e-mail addresses,
 * order identifiers and dates. A check returns true or false and reports through a message
 * argument, so the tests fill that message beforehand and look at what became of it: untouched,
 * replaced, cleared or extended, depending on the function. The date conversions answer
 * differently, with null for success and a text otherwise, and can also store a day number. An
 * empty input is accepted by the checks, but the conversions answer it with an empty text.
 */
#include "TestUtils.h"
#include "VXString.h"
#include "VXValidators.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QLocale>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

using Check = bool (*)(const TVXString&, TVXString&);

// Days since 30.12.1899 of a date, computed apart from the code under test.
double Day(int year, int month, int day) {
    // The count is signed and starts at zero, so 30.12.1899 gives 0 and 1.1.1900 gives 2. Those
    // two and 36526 for 1.1.2000 also stand as plain numbers in the date table, which ties this
    // helper to fixed values.
    return static_cast<double>(QDate(1899, 12, 30).daysTo(QDate(year, month, day)));
}

// The date tests need the Czech locale for the order day, month, year. It is process-wide state,
// so it is reset after each test even if that test failed.
class Validators : public ::testing::Test {
protected:
    void SetUp() override { testutils::UseCzechLocale(); }
    void TearDown() override { testutils::ResetLocale(); }
};

} // namespace

// The text must first convert to a signed 32-bit integer, then be at least 1, then keep within the
// limit, and the first failing step picks the message. So 2147483647 converts and is refused as
// too large, while 2147483648 is refused as no number. A leading blank or plus sign is allowed,
// but anything after the digits is not.
TEST_F(Validators, NumberTexts) {
    const char* notNumber = "Zadaný údaj není platné číslo.";
    const char* belowOne = "Zadané číslo musí být větší než 0.";
    struct Case {
        Check check;
        const char* text;
        const char* refusal; // null: accepted
    } cases[] = {
        {ValidateStringPNUM5, "0", belowOne},
        {ValidateStringPNUM5, "100000", "Zadané číslo musí být maximálně 99 999."},
        {ValidateStringPNUM5, "99999", nullptr},
        {ValidateStringPNUM5, "1", nullptr},
        {ValidateStringPNUM5, "", nullptr},
        {ValidateStringPNUM5, "abc", notNumber},
        {ValidateStringPNUM5, "-5", belowOne},
        {ValidateStringPNUM5, " 12", nullptr},
        {ValidateStringPNUM5, "+7", nullptr},
        {ValidateStringPNUM5, "12 ", notNumber},
        {ValidateStringPNUM5, "12a", notNumber},
        {ValidateStringPNUM5, " ", notNumber},
        {ValidateStringPNUM5, "-", notNumber},
        {ValidateStringPNUM5, "1e3", notNumber},
        {ValidateStringPNUM5, "0x10", notNumber},
        {ValidateStringPNUM5, "1.5", notNumber},
        // beyond 32 bits the text does not convert at all
        {ValidateStringPNUM5, "2147483648", notNumber},
        {ValidateStringPNUM5, "99999999999999999999", notNumber},
        {ValidateStringPNUM5, "2147483647", "Zadané číslo musí být maximálně 99 999."},
        {ValidateStringPNUM5, "-2147483648", belowOne},
        {ValidateStringPNUM5, "-2147483649", notNumber},
        {ValidateStringPNUM6, "999999", nullptr},
        {ValidateStringPNUM6, "1000000", "Zadané číslo musí být maximálně 999 999."},
        {ValidateStringPNUM4, "9999", nullptr},
        {ValidateStringPNUM4, "10000", "Zadané číslo musí být maximálně 9 999."},
        {ValidateStringPNUM3, "999", nullptr},
        {ValidateStringPNUM3, "1000", "Zadané číslo musí být maximálně 999."},
        {ValidateStringPNUM3, "x", notNumber},
        {ValidateStringPNUM1, "9", nullptr},
        {ValidateStringPNUM1, "10", "Zadané číslo musí být maximálně 9."},
        {ValidateStringPNUM1, "0", belowOne},
        {ValidateNonZeroString, "", nullptr},
        {ValidateNonZeroString, "2147483647", nullptr},
        {ValidateNonZeroString, "abc", "Zadaná hodnota musí být kladné číslo."},
        {ValidateNonZeroString, "0", "Zadaná hodnota musí být kladná."},
        {ValidateNonZeroString, "-3", "Zadaná hodnota musí být kladná."},
    };
    for (const Case& c : cases) {
        TVXString message;
        // Acceptance and message are checked together: an accepted text must leave the message
        // empty, a refused one must give exactly the expected sentence.
        EXPECT_EQ(c.check(Utf8ToVX(c.text), message), c.refusal == nullptr) << "'" << c.text << "'";
        EXPECT_EQ(message, Utf8ToVX(c.refusal ? c.refusal : "")) << "'" << c.text << "'";
    }
}

// Two behaviours that callers may depend on when several checks share one message. The checks for
// 4, 5 and 6 digits put their sentence directly before the old text, with no blank or line break
// between; the others discard the old text.
TEST_F(Validators, LargerLimitsPutTheirSentenceInFrontSmallerOnesReplace) {
    struct Case {
        Check check;
        const char* text;
        const char* message;
    } cases[] = {
        {ValidateStringPNUM6, "0", "Zadané číslo musí být větší než 0.Dříve."},
        {ValidateStringPNUM5, "abc", "Zadaný údaj není platné číslo.Dříve."},
        {ValidateStringPNUM4, "10000", "Zadané číslo musí být maximálně 9 999.Dříve."},
        {ValidateStringPNUM3, "0", "Zadané číslo musí být větší než 0."},
        {ValidateStringPNUM1, "10", "Zadané číslo musí být maximálně 9."},
        {ValidateNonZeroString, "abc", "Zadaná hodnota musí být kladné číslo."},
    };
    for (const Case& c : cases) {
        // Set anew for each row, since the calls change it.
        TVXString message = "Dříve."_vx;
        EXPECT_FALSE(c.check(TVXString(c.text), message)) << c.text;
        EXPECT_EQ(message, Utf8ToVX(c.message)) << c.text;
    }
    TVXString message = "Dříve."_vx;
    EXPECT_TRUE(ValidateStringPNUM6("5", message));
    EXPECT_TRUE(ValidateStringPNUM1("5", message));
    EXPECT_EQ(message, "Dříve."_vx); // an accepted value leaves the message alone
}

TEST_F(Validators, Numbers) {
    const TVXString atLeastOne = "Zadaná hodnota musí být nejméně 1."_vx;
    TVXString m = "x";
    EXPECT_TRUE(ValidateNonZeroInt(1, m));
    EXPECT_TRUE(ValidateNonZeroInt(std::numeric_limits<int32_t>::max(), m));
    EXPECT_EQ(m, "x"_vx);
    // Zero, the value just below it and the lowest integer are all refused with the same sentence.
    for (int32_t v : {0, -1, std::numeric_limits<int32_t>::min()}) {
        m = "x";
        EXPECT_FALSE(ValidateNonZeroInt(v, m)) << v;
        EXPECT_EQ(m, atLeastOne);
    }
    m = "x";
    EXPECT_TRUE(ValidateNonZeroDword(1, m));
    // As an unsigned value this is the largest number and is accepted, though the same bits read
    // as int32_t are -1, which the signed check refuses.
    EXPECT_TRUE(ValidateNonZeroDword(0xFFFFFFFFu, m));
    EXPECT_EQ(m, "x"_vx);
    EXPECT_FALSE(ValidateNonZeroDword(0, m));
    EXPECT_EQ(m, atLeastOne);

    // Despite the name, zero passes, and so does -0.0, which compares equal to it. There is no
    // upper limit, so infinity passes too.
    for (double v : {0.0, -0.0, 1e-300, 5.0, std::numeric_limits<double>::infinity()}) {
        m = "x";
        EXPECT_TRUE(ValidatePositiveDouble(v, m)) << v;
        EXPECT_EQ(m, "x"_vx);
    }
    // NaN must be refused. Every ordered comparison with it is false, so a test for "less than
    // zero" would let it through; the condition has to ask for "at least zero".
    for (double v : {-0.5, -1e-300, std::nan(""), -std::numeric_limits<double>::infinity()}) {
        m = "x";
        EXPECT_FALSE(ValidatePositiveDouble(v, m)) << v;
        EXPECT_EQ(m, "Zadaná hodnota musí být kladná."_vx);
    }
}

// Only the characters are checked, not the length, the place of the slash or a check digit; a lone
// "/" is accepted. Blanks, tabs, dashes and dots are refused.
TEST_F(Validators, BirthOrCompanyNumber) {
    const TVXString refusal =
        "Položka RČ/IČO obsahuje neplatné znaky. Povolené znaky jsou číslice 0-9 a znak /."_vx;
    for (const char* ok : {"", "8001011234", "800101/1234", "/", "12345678"}) {
        TVXString m = "x";
        EXPECT_TRUE(ValidateRCICO(ok, m)) << ok;
        EXPECT_EQ(m, "x"_vx);
    }
    for (const char* bad : {"800101 1234", "12-3", "A123", "123\t", "12.3"}) {
        TVXString m = "x";
        EXPECT_FALSE(ValidateRCICO(bad, m)) << bad;
        EXPECT_EQ(m, refusal);
    }
    TVXString m;
    // An octal escape takes at most three digits, so this is 1, 2, NUL, 3. A check that stopped at
    // the NUL would see "12" and accept it.
    EXPECT_FALSE(ValidateRCICO(TVXString(AnsiString("12\0003", 4)), m)); // a NUL inside is no digit
}

// The name part may hold many signs, but a dot must stand between other characters. The domain
// needs at least one dot, with no empty part, and ends in two to six letters: "museum" is just
// short enough, seven letters are refused.
TEST_F(Validators, EmailAddress) {
    struct Case {
        const char* text;
        bool ok;
    } cases[] = {
        {"", true},
        {"jan.novak@example.cz", true},
        {"J.Novak-2@posta.firma.co.uk", true},
        {"a!#$%&'*+/=?^_`{|}~-@x.info", true},
        {"a@b.museum", true},
        {"a@b.cz", true},
        {"a@b.c", false},       // one-letter top-level part
        {"a@b.abcdefg", false}, // seven letters
        {"a@b.c1", false},
        {"a@b", false},
        {"@b.cz", false},
        {"a@.cz", false},
        {"a.@b.cz", false},
        {"a..b@c.cz", false},
        {"a@b..cz", false},
        {"a@@b.cz", false},
        {"jan novak@x.cz", false},
        {" a@b.cz", false},
        {"novák@b.cz", false},
        // further addresses: ';', any one character, then a whole address
        {"a@b.cz; c@d.cz", true},
        {"a@b.cz;xjan@d.cz", true},
        {"a@b.cz;c@d.cz", false}, // the 'c' is the one character, so "@d.cz" lacks its name
        {"a@b.cz; c@d.cz; e@f.com", true},
        {"a@b.cz;", false},
        {"a@b.cz; c@d", false},
    };
    for (const Case& c : cases) {
        TVXString m = "x";
        // Converted from UTF-8 first, so that the accented letter in "novák" reaches the check as
        // one code page 1250 character.
        EXPECT_EQ(ValidateEmail(Utf8ToVX(c.text), m), c.ok) << c.text;
        EXPECT_EQ(m, c.ok ? "x"_vx : "Emailová adresa je v nesprávném tvaru."_vx) << c.text;
    }
}

TEST_F(Validators, EmailList) {
    // The sentence ends with a line break, unlike those of the other checks.
    const char* second = "2. emailová adresa je v nesprávném tvaru.\r\n";
    struct Case {
        const char* text;
        bool ok;
        const char* message;
    } cases[] = {
        {"", true, "předtím"}, // untouched
        {"a@b.cz; c@d.cz", true, ""},
        {"a@b.cz;c@d.cz", true, ""},
        {" a@b.cz\t;\r\n c@d.cz ", true, ""},
        {"a@b.cz;", true, ""},
        {"a@b.cz;;c@d.cz", true, ""}, // an empty part passes
        {"a@b.cz; bad", false, second},
        {"a@b.cz;c@d", false, second},
        {"bad;a@b.cz", false, "1. emailová adresa je v nesprávném tvaru.\r\n"},
        {"a@b.cz;b@c.cz;c@d.cz;d@e.cz;e@f.cz;f@g.cz;g@h.cz;h@i.cz;i@j.cz;x", false,
         "10. emailová adresa je v nesprávném tvaru.\r\n"},
    };
    for (const Case& c : cases) {
        // Unlike elsewhere, a valid list clears the old message. Just the empty input returns
        // before touching it, so a caller cannot count on an earlier message surviving a
        // successful call.
        TVXString m = "předtím"_vx;
        EXPECT_EQ(ValidateEmails(Utf8ToVX(c.text), m), c.ok) << c.text;
        EXPECT_EQ(m, Utf8ToVX(c.message)) << c.text;
    }
}

// Fifteen characters are accepted and sixteen refused, with blanks counted as well: two blanks and
// fourteen digits make sixteen. A text with nothing but blanks or control characters is treated as
// not filled in and passes even at sixteen.
TEST_F(Validators, OrderIdentifier) {
    const TVXString refusal = "Identifikátor zakázky musí obsahovat 15 znaků. Pokud identifikátor zakázky "
                              "neznáte nechte pole prázdné."_vx;
    struct Case {
        // Kept as raw bytes and passed on without conversion, because the last row is already in
        // code page 1250. Where char is signed, 0xE8 is negative, and a simple comparison with the
        // blank would take those letters for control characters.
        AnsiString text;
        bool ok;
    } cases[] = {
        {"", true},
        {"abc", true},
        {"123456789012345", true},
        {"1234567890123456", false},
        {AnsiString(16, ' '), true}, // nothing but blanks
        {"\t\r\n \x01", true},       // nothing but control characters
        {"  12345678901234", false}, // 16 counted before trimming
        {"\xE8\xE8\xE8\xE8\xE8\xE8\xE8\xE8\xE8\xE8\xE8\xE8\xE8\xE8\xE8\xE8", false}, // cp1250 letters count
    };
    for (const Case& c : cases) {
        TVXString m = "x";
        // The input is shown as hex on failure, since some rows hold control characters.
        EXPECT_EQ(ValidateHashId(c.text, m), c.ok) << testutils::Hex(c.text);
        EXPECT_EQ(m, c.ok ? TVXString("x") : refusal) << testutils::Hex(c.text);
    }
}

// Each text goes through both date functions, which must agree on what is valid but differ in
// their refusal: one ends in a full stop, the other in an exclamation mark. Leading zeros, blanks
// between the parts and one dot at the end are tolerated. Days are checked against the calendar,
// so 29.2. passes for 2020 and not for 2021.
TEST_F(Validators, DatesInTheCzechShortForm) {
    // A date without a year, such as "24.12", is taken to be in the current one, so its expected
    // day cannot be a constant.
    const int thisYear = QDate::currentDate().year();
    struct Case {
        const char* text;
        double day; // NaN: refused
    } cases[] = {
        {"1.2.2020", Day(2020, 2, 1)},
        {"01.02.2020", Day(2020, 2, 1)},
        {"1. 2. 2020", Day(2020, 2, 1)},
        {" 1.2.2020 ", Day(2020, 2, 1)},
        {"1.2.2020.", Day(2020, 2, 1)},
        {"29.2.2020", Day(2020, 2, 29)},
        {"1.1.1900", 2.0},
        {"30.12.1899", 0.0},
        {"1.1.2000", 36526.0},
        {"1.2.20", Day(2020, 2, 1)}, // two-digit years within fifty years of today
        {"1.2.99", Day(1999, 2, 1)},
        {"24.12", Day(thisYear, 12, 24)},
        {"29.2.2021", NAN},
        {"31.4.2020", NAN},
        {"32.1.2020", NAN},
        {"1.13.2020", NAN},
        {"0.1.2020", NAN},
        {"1.2.0", Day(2000, 2, 1)},
        {"1.2.10000", NAN},
        {"1/2/2020", NAN},
        {"1.2.2020 x", NAN},
        {"1.2.2020..", NAN},
        {"1..2020", NAN},
        {"24", NAN},
        {"abc", NAN},
        {".", NAN},
        {"1.2.-2020", NAN},
    };
    for (const Case& c : cases) {
        // The refusal mark is NaN because every ordinary number could be a day; 0.0, for one, is
        // the valid 30.12.1899. It has to be found with isnan, as NaN equals nothing.
        const bool ok = !std::isnan(c.day);
        TVXString m = "x";
        EXPECT_EQ(ValidateDate(c.text, m), ok) << c.text;
        EXPECT_EQ(m, ok ? "x"_vx : "Chybně zadané datum."_vx) << c.text;

        // A start value that no row expects, so the comparison below fails if nothing was stored.
        double value = -1.0;
        const char* answer = ValidateAndConvertStrToDate(&value, c.text);
        if (ok) {
            EXPECT_EQ(answer, nullptr) << c.text;
            EXPECT_EQ(value, c.day) << c.text;
        } else {
            ASSERT_NE(answer, nullptr) << c.text;
            EXPECT_EQ(TVXString(answer), "Chybně zadané datum!"_vx) << c.text;
            // A refusal still stores a date, namely today's. The caller has to look at the
            // returned text and cannot tell from the value alone that the input was bad.
            EXPECT_EQ(value, Day(thisYear, QDate::currentDate().month(), QDate::currentDate().day()));
        }
    }
}

TEST_F(Validators, DateConversionForms) {
    const QDate today = QDate::currentDate();
    const double todayNumber = Day(today.year(), today.month(), today.day());

    double value = -1.0;
    // Empty input has a third answer: not null as for success, but an empty text, with today's
    // date stored. A caller that treats every non-null answer as an error to show would show an
    // empty one.
    const char* empty = ValidateAndConvertStrToDate(&value, "");
    ASSERT_NE(empty, nullptr);
    EXPECT_STREQ(empty, "");
    EXPECT_EQ(value, todayNumber);
    ASSERT_NE(ValidateAndConvertStrToDate(&value, static_cast<const char*>(nullptr)), nullptr);
    // The target may be null when just the check is wanted. The empty answer is the same for both
    // string classes.
    EXPECT_STREQ(ValidateAndConvertStrToDate(nullptr, TVXString()), "");
    EXPECT_STREQ(ValidateAndConvertStrToDate(nullptr, AnsiString()), "");

    // Reset so that today's date from the empty input above cannot be mistaken for a converted
    // one.
    value = -1.0;
    // The three overloads, for TVXString, AnsiString and plain text, must read a date alike. Each
    // uses a different date, so a value left from the previous call would be noticed.
    EXPECT_EQ(ValidateAndConvertStrToDate(&value, TVXString("3.4.2021")), nullptr);
    EXPECT_EQ(value, Day(2021, 4, 3));
    EXPECT_EQ(ValidateAndConvertStrToDate(&value, AnsiString("4.5.2022")), nullptr);
    EXPECT_EQ(value, Day(2022, 5, 4));
    EXPECT_EQ(ValidateAndConvertStrToDate(nullptr, "5.6.2023"), nullptr);
    EXPECT_NE(ValidateAndConvertStrToDate(nullptr, "5.6."), nullptr); // a separator with no year
    // The refusal is one constant text, not a buffer of the call.
    EXPECT_EQ(ValidateAndConvertStrToDate(nullptr, "x"), ValidateAndConvertStrToDate(nullptr, "y"));
}

// Order and separator come from the default QLocale, not from a fixed pattern: "2/1/2020" is 1
// February here, though a Czech reader would take 2 January.
TEST_F(Validators, DatesFollowTheLocalesOrder) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); // M/d/yy
    double value = 0.0;
    EXPECT_EQ(ValidateAndConvertStrToDate(&value, "2/1/2020"), nullptr);
    EXPECT_EQ(value, Day(2020, 2, 1));
    // There is no month 13, and the text is not tried again with the day first.
    EXPECT_NE(ValidateAndConvertStrToDate(&value, "13/1/2020"), nullptr);
    // The dot is not the separator of this locale, so a date in the Czech form is refused.
    EXPECT_NE(ValidateAndConvertStrToDate(&value, "2.1.2020"), nullptr);

    QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden)); // yyyy-MM-dd
    EXPECT_EQ(ValidateAndConvertStrToDate(&value, "2020-02-01"), nullptr);
    // The refused texts above stored today's date, so this value must come from the Swedish form.
    EXPECT_EQ(value, Day(2020, 2, 1));
}
