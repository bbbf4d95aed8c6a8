/*
 * Covers the string class with its storage, comparison, editing, formatting and conversion, and
 * the free functions for Czech ordering and letter case. Texts are held in the one-byte code page
 * 1250, while this source is UTF-8, so accented literals pass through Utf8ToVX or the _vx suffix
 * before they are used. Many tests carry one string through a chain of edits, where each expected
 * value depends on the steps before it; a line moved or removed there changes the later results.
 */
#include "TestUtils.h"
#include "VXException.h"
#include "VXStream.h"
#include "VXString.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using testutils::Bytes;
using testutils::StreamOf;

// The capacity is a multiple of the step and must hold the terminating NUL as well. Sixteen
// characters need 17 places, so the capacity goes from 16 to 32; cutting to three characters
// brings it back to 16.
TEST(String, CapacityGrowsInSteps) {
    TVXString s;
    EXPECT_EQ(s.Length(), 0u);
    EXPECT_EQ(s.Capacity(), 16u);
    EXPECT_EQ(s.c_str()[0], 0);
    s += "0123456789abcdef";
    EXPECT_EQ(s.Length(), 16u);
    EXPECT_EQ(s.Capacity(), 32u);
    s.Cut(3);
    EXPECT_EQ(s.Capacity(), 16u);
    EXPECT_EQ(s, "012");
    // The second argument is the step, not a length. It belongs to the object, so assigning a text
    // with another step does not change it.
    TVXString big("x", 64);
    EXPECT_EQ(big.Capacity(), 64u);
    big = "abc"; // assignment keeps the target's step
    EXPECT_EQ(big.Step(), 64u);
}

TEST(String, ComparisonsStopAtNulAndNullIsNeverEqual) {
    TVXString s("abc");
    EXPECT_TRUE(s == "abc");
    // A null pointer is unequal to the string but neither before nor after it, so code that sorts
    // or searches cannot infer equality from two failed order tests.
    EXPECT_FALSE(s == static_cast<const char*>(nullptr));
    EXPECT_TRUE(s != static_cast<const char*>(nullptr));
    EXPECT_FALSE(s < static_cast<const char*>(nullptr));
    EXPECT_FALSE(s > static_cast<const char*>(nullptr));
    EXPECT_TRUE(TVXString() == AnsiString());
    // The explicit length keeps the NUL and the three characters after it. Length counts all
    // seven, but the comparison ends at the NUL and sees "abc".
    TVXString withNul(AnsiString("abc\0def", 7));
    EXPECT_EQ(withNul.Length(), 7u);
    EXPECT_TRUE(withNul == "abc");
    // Equality is case-sensitive, although str_cmp gives 0 for texts that differ only in case.
    EXPECT_FALSE(TVXString("Abc") == "abc");
    EXPECT_FALSE(TVXString("Abc") < "abc" && TVXString("Abc") > "abc");
}

// The order is that of Czech and not of the byte values: "ch" is one letter between h and i, so
// "hz" < "cha" < "ia", and č, ř, š and ž come after every c, r, s and z. Digits follow the
// letters. An accent on a vowel still decides between "a" and "á", while case does not count.
TEST(String, CzechOrder) {
    struct Case {
        const char* a;
        const char* b;
        int expected;
    } cases[] = {
        {"ch", "h", 1},    {"ch", "i", -1},       {"Chata", "chata", 0},  {"a", "á", -1},
        {"ab", "a", 1},    {"9", "z", 1},         {"abc", "Ábc", -1},     {"hz", "cha", -1},
        {"cha", "ia", -1}, {"cz", "č", -1},       {"rz", "ř", -1},        {"sz", "š", -1},
        {"zz", "ž", -1},   {"ch", "cz", 1},       {"Chata", "CHATA", 0},  {"", "", 0},
        {"", "a", -1},     {"0", "-", -1},        {"-", ".", -1},         {" ", "a", -1},
        {"ľ", "ŕ", -1},    {"Dvůr", "Dvorec", 1}, {"Čáslav", "Cheb", -1}, {"šroub", "Šroub", 0},
    };
    for (const Case& c : cases) {
        const TVXString a = Utf8ToVX(c.a), b = Utf8ToVX(c.b);
        EXPECT_EQ(str_cmp(a.c_str(), b.c_str()), c.expected) << c.a << " vs " << c.b;
        // Swapping the arguments must flip the sign. Sorting needs that symmetry, and a special
        // rule such as the one for "ch" can easily be applied to one side alone.
        EXPECT_EQ(str_cmp(b.c_str(), a.c_str()), -c.expected) << c.b << " vs " << c.a;
    }
    EXPECT_TRUE("a"_vx < "á"_vx);
    EXPECT_TRUE("ch"_vx > "h"_vx);
}

TEST(String, CaseTables) {
    // In code page 1250 these two are 0xBC and 0xBE, not 0x20 apart like ASCII letters, so case
    // has to come from a table.
    EXPECT_EQ(Utf8ToVX("Ľ").c_str()[0], ToUpper(Utf8ToVX("ľ").c_str()[0]));
    EXPECT_EQ(Utf8ToVX("ľ").c_str()[0], ToLower(Utf8ToVX("Ľ").c_str()[0]));
    TVXString s = "příliš žluťoučký kůň úpěl ďábelské ódy ÷ ąłşż"_vx;
    s.ToUpper();
    EXPECT_EQ(s, "PŘÍLIŠ ŽLUŤOUČKÝ KŮŇ ÚPĚL ĎÁBELSKÉ ÓDY ÷ ĄŁŞŻ"_vx);
    s.ToLower();
    EXPECT_EQ(s, "příliš žluťoučký kůň úpěl ďábelské ódy ÷ ąłşż"_vx);
    // The signs × and ÷ are 0xD7 and 0xF7, exactly 0x20 apart and in the midst of letters.
    // Lowering by offset would turn one into the other.
    TVXString x = "×ß"_vx;
    x.ToLower();
    EXPECT_EQ(x, "×ß"_vx);
    // The euro sign and the unassigned codes keep their value: no NUL appears in the text.
    for (unsigned char c : {0x80, 0x81, 0x83, 0x88, 0x90, 0x98}) {
        TVXString t;
        t += 'a';
        t += static_cast<char>(c);
        t += 'b';
        t.ToUpper();
        EXPECT_EQ(static_cast<unsigned char>(t[1]), c);
        t.ToLower();
        EXPECT_EQ(static_cast<unsigned char>(t[1]), c);
        // A table entry left at zero would put a NUL in the middle and shorten this to 1.
        EXPECT_EQ(std::strlen(t.c_str()), 3u);
    }
    TVXString one = "ab"_vx;
    // With a position given, the character before it keeps its case.
    one.ToUpper(1);
    EXPECT_EQ(one, "aB");
    TVXString empty;
    empty.ToUpper(0);
    EXPECT_EQ(empty.Length(), 0u);
}

// Each accented letter is replaced by one base letter, so the length stays the same. Signs without
// a base letter, ß, × and ÷, are left alone.
TEST(String, WithoutDiacritics) {
    TVXString s = "ÁÂĂÄĄĆÇČĎĐÉĘËĚÍÎĹĽŁŃŇÓÔŐÖŔŘŚŠŞŤŢÚŮŰÜÝŹŽŻ áâăäąćçčďđéęëěíîĺľłńňóôőöŕřśšşťţúůűüýźžż ß×÷"_vx;
    s.ToANSI();
    EXPECT_EQ(s, "AAAAACCCDDEEEEIILLLNNOOOORRSSSTTUUUUYZZZ aaaaacccddeeeeiilllnnoooorrsssttuuuuyzzz ß×÷"_vx);
    TVXString a = "Ąą"_vx;
    // With a position, just the character there is converted: the first letter changes and the
    // second keeps its tail.
    a.ToANSI(0);
    EXPECT_EQ(a, "Aą"_vx);
}

TEST(String, Editing) {
    TVXString s("abc");
    s.Insert(0, 'x');
    EXPECT_EQ(s, "xabc");
    // The largest count stands for the whole text, so both characters are inserted although far
    // more were asked for.
    s.Insert(4, "yz", 0xFFFFFFFF);
    EXPECT_EQ(s, "xabcyz");
    // Here the count limits the source: of "123" two characters go in.
    s.Insert(1, "123", 2);
    EXPECT_EQ(s, "x12abcyz");
    s.Insert(2, static_cast<const char*>(nullptr));
    EXPECT_EQ(s, "x12abcyz");
    s.Remove(1, 2);
    EXPECT_EQ(s, "xabcyz");
    // A count past the end removes what there is.
    s.Remove(0, 100);
    EXPECT_EQ(s.Length(), 0u);
    s = "abcdef";
    // Replacing may run past the old end: X and Y overwrite e and f, Z is appended, and the length
    // grows from 6 to 7.
    s.Replace(4, "XYZ", 3);
    EXPECT_EQ(s, "abcdXYZ");
    s.Replace(0, TVXString("12"), 1);
    EXPECT_EQ(s, "1bcdXYZ");
    // The source lies in the buffer that is being shifted and perhaps reallocated, so the inserted
    // text must be kept apart from the move. "1b" stays in front, the whole "1bcdXYZ" follows,
    // then the old rest "cdXYZ": 14 characters, doubled to 28 by the append below.
    s.Insert(2, s); // inserting a string into itself
    EXPECT_EQ(s, "1b1bcdXYZcdXYZ");
    s += s;
    EXPECT_EQ(s.Length(), 28u);
}

TEST(String, CutTrimAndSplit) {
    TVXString s("abc");
    // A length at or past the end changes nothing; Cut shortens and does not pad.
    s.Cut(0xFFFFFFFF);
    s.Cut(3);
    EXPECT_EQ(s, "abc");
    s.Cut(0);
    EXPECT_EQ(s.Length(), 0u);
    TVXString blanks("   ");
    blanks.Trim();
    EXPECT_EQ(blanks.Length(), 0u);
    TVXString inner(" a b ");
    inner.Trim();
    EXPECT_EQ(inner, "a b");
    // Trim takes blanks from both ends but not a tab.
    TVXString tab("\ta ");
    tab.Trim();
    EXPECT_EQ(tab, "\ta");

    TVXString t("12:34:56");
    // Returns the text before the first separator and removes both from the string. When no
    // separator is left, the whole rest is returned and the string becomes empty, so a loop can
    // run until the length is 0.
    EXPECT_EQ(t.RemoveSubStringSep(':'), "12");
    EXPECT_EQ(t, "34:56");
    EXPECT_EQ(t.RemoveSubStringSep(':'), "34");
    EXPECT_EQ(t, "56");
    EXPECT_EQ(t.RemoveSubStringSep(':'), "56");
    EXPECT_EQ(t.Length(), 0u);
}

TEST(String, PrintFUsesTheCLocaleAndNeverOverruns) {
    TVXString s;
    s.PrintF("%d", 5);
    EXPECT_EQ(s, "5");
    // Asserted, not just expected: without a locale that uses the decimal comma, the checks below
    // would pass without showing anything.
    ASSERT_TRUE(testutils::UseCzechLocale());
    char local[16];
    std::snprintf(local, sizeof local, "%.2f", 1.5);
    EXPECT_STREQ(local, "1,50"); // the user's locale is in force...
    s.PrintF("%.2f", 1.5);
    EXPECT_EQ(s, "1.50"); // ...and does not reach PrintF
    // The leading number is the position where output starts. Of "1.50" the "1" is kept and "0.25"
    // follows it, which gives "10.25".
    s.PrintF(1, "%g", 0.25);
    EXPECT_EQ(s, "10.25");
    testutils::ResetLocale();
    std::string longText(3000, 'x');
    // Output is cut to 1023 characters, with no error raised.
    s.PrintF("%s", longText.c_str());
    EXPECT_EQ(s.Length(), 1023u);
    s = "abcdef";
    // Writing from position 2 also drops the old rest, so "ef" is gone.
    s.PrintF(2, "%s", "XY");
    EXPECT_EQ(s, "abXY");
}

// The words are joined without blanks, and the noun follows the Czech count: jedenmilion,
// dvamiliony, pětmilionů. The digit 2 alone is "dvě", but within 22 or before tisíce it is "dva".
// The argument is a double, which also holds values beyond 32 bits such as 3000000000.
TEST(String, NumbersInCzechWords) {
    struct Case {
        double x;
        const char* words;
    } cases[] = {
        {0, "nula"},
        {1, "jedna"},
        {2, "dvě"},
        {21, "dvacetjedna"},
        {22, "dvacetdva"},
        {101, "jednostojedna"},
        {200, "dvěstě"},
        {345, "třistačtyřicetpět"},
        {999, "devětsetdevadesátdevět"},
        {1000, "jedentisíc"},
        {1234, "jedentisícdvěstětřicetčtyři"},
        {2000, "dvatisíce"},
        {5000, "pěttisíc"},
        {21000, "dvacetjednatisíc"},
        {1000000, "jedenmilion"},
        {2000000, "dvamiliony"},
        {5000000, "pětmilionů"},
        {1000000000, "jednamiliarda"},
        {3000000000, "třimiliardy"},
        {1000001, "jedenmilionjedna"},
    };
    for (const Case& c : cases) {
        // The old content must vanish, since InWord replaces the text, whereas the label and Roman
        // functions append to it.
        TVXString s("old");
        s.InWord(c.x);
        EXPECT_EQ(s, Utf8ToVX(c.words)) << c.x;
    }
}

// Labels count like spreadsheet columns, with no digit for zero: 26 is z, 27 is aa, 702 = 26*26 +
// 26 is zz and 703 starts aaa. Zero gives a blank.
TEST(String, LetterLabelsAndRomanNumerals) {
    struct Case {
        double x;
        const char* small;
        const char* capital;
    } labels[] = {{0, " ", " "},    {1, "a", "A"},    {12, "l", "L"},    {20, "t", "T"},     {26, "z", "Z"},
                  {27, "aa", "AA"}, {28, "ab", "AB"}, {702, "zz", "ZZ"}, {703, "aaa", "AAA"}};
    for (const auto& c : labels) {
        TVXString a("("), b("(");
        a.InCharacter(c.x);
        b.InCharacterC(c.x);
        EXPECT_EQ(a, TVXString("(") + c.small) << c.x;
        EXPECT_EQ(b, TVXString("(") + c.capital) << c.x;
    }
    struct Roman {
        int n;
        const char* text;
    } romans[] = {{0, ""}, {4000, ""}, {-3, ""}, {1, "I"}, {4, "IV"}, {1994, "MCMXCIV"}, {3999, "MMMCMXCIX"}};
    for (const auto& r : romans) {
        TVXString s("x");
        // Numbers outside 1 to 3999 append nothing, so the text stays "x".
        s.InRoman(r.n);
        EXPECT_EQ(s, TVXString("x") + r.text) << r.n;
    }
}

TEST(String, Utf8Conversions) {
    TVXString s = "Žluťoučký kůň €"_vx;
    s.ToUTF8();
    EXPECT_EQ(std::string(s.c_str()), "Žluťoučký kůň €");
    s.FromUTF8();
    EXPECT_EQ(s, "Žluťoučký kůň €"_vx);

    struct Case {
        std::string utf8;
        std::string cp1250;
    } cases[] = {
        {"abc", "abc"},
        {"\xC3\xA1", "\xE1"},        // á
        {"\xE4\xB8\xAD", "?"},       // not in cp1250
        {"\xF0\x9F\x98\x80x", "?x"}, // four-byte form consumed whole
        {"\x80x", "?x"},             // stray continuation byte
        {"a\xC3", "a?"},             // lead byte at the end
        {"\xE2\x82", "??"},          // three-byte lead with one byte left
    };
    for (const auto& c : cases) {
        TVXString t(c.utf8.c_str());
        t.FromUTF8();
        EXPECT_EQ(std::string(t.c_str(), t.Length()), c.cp1250) << testutils::Hex(c.utf8);
    }
}

TEST(String, StreamForms) {
    TVXString s(AnsiString("a\0b", 3));
    TMemoryStream m;
    s.Write(&m);
    EXPECT_EQ(testutils::Hex(Bytes(m)), "03 00 00 00 61 00 62");
    m.SetPosition(0);
    // The longer old content must be replaced entirely, length included.
    TVXString back("something else");
    back.Read(&m);
    EXPECT_EQ(back.Length(), 3u);
    EXPECT_EQ(std::memcmp(back.c_str(), "a\0b", 3), 0);

    // The literal is split before "ABC" because A, B and C are hex digits and would join the
    // escape. The mark FF FF is followed by a 32-bit length of 3.
    TMemoryStream oldLong = StreamOf(std::string("\xFF\xFF\x03\x00\x00\x00"
                                                 "ABC",
                                                 9));
    TVXString o;
    o.ReadOld(&oldLong);
    EXPECT_EQ(o, "ABC");
    TMemoryStream oldShort = StreamOf(std::string("\x02\x00"
                                                  "AB",
                                                  4));
    o.ReadOld(&oldShort);
    EXPECT_EQ(o, "AB");
}

// A length read from a stream has to be checked against the bytes left before memory is reserved
// for it. The last case claims 0x7FFFFFFF bytes and delivers two.
TEST(String, TruncatedStreamsRaiseWithoutAllocatingTheClaimedLength) {
    const std::string cases[] = {
        std::string("\x03\x00", 2), // length cut short
        std::string("\x05\x00\x00\x00"
                    "ab",
                    6), // fewer bytes than claimed
        std::string("\xFF\xFF\xFF\x7F"
                    "ab",
                    6), // a claim of 2 GB
    };
    for (const auto& bytes : cases) {
        TMemoryStream m = StreamOf(bytes);
        TVXString s("keep");
        EXPECT_THROW(s.Read(&m), EVXException) << testutils::Hex(bytes);
    }
    // The same huge claim in the old form: the mark FF FF, then FF FF FF 7F as the 32-bit length.
    TMemoryStream m = StreamOf(std::string("\xFF\xFF\xFF\xFF\xFF\x7F", 6));
    TVXString s;
    EXPECT_THROW(s.ReadOld(&m), EVXException);
}
