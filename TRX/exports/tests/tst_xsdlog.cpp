// The validation log, the path splitter, the collector of messages by element path and the value
// holders' text forms, numbers in the C locale whatever the desktop's.

#include "TestUtils.h"
#include "VXString.h"
#include "XsdBasicType.h"
#include "XsdDefs.h"
#include "XsdHalvernLog.h"
#include "XsdLog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <locale>
#include <string>
#include <vector>

namespace {

// Every Czech literal, input and expected alike, goes through this conversion, so both sides of a
// comparison hold the same encoding. It is one byte per character: "Čáp" comes out 3 long, where
// UTF-8 takes 5.
std::string Cz(const char* utf8) {
    return Utf8ToVX(utf8).c_str();
}

// The output string starts filled, so a GenerateOutput that appended, or left the string alone for
// an empty log, would show up as "stale" in the result.
std::string Output(const XSD::HalvernLog& log) {
    TVXString out = "stale";
    log.GenerateOutput(out);
    return out.c_str();
}

} // namespace

// The log is static state shared by the whole process, so the test resets it both before its first
// check and after its last.
TEST(XsdLog, CombinesTextsAndStartsAfresh) {
    XSD::Log::ReInit();
    XSD::Log::SetTerminate(true);
    XSD::Log::ReInit();
    EXPECT_TRUE(XSD::Log::IsEmpty());
    EXPECT_FALSE(XSD::Log::IsTerminate());

    // Insert puts the new text in front and Append behind: "A", then "BA", then "BAC".
    XSD::Log::InsertMessage("A");
    XSD::Log::InsertMessage("B");
    XSD::Log::AppendMessage("C");
    EXPECT_STREQ(XSD::Log::GetMessageA(), "BAC");
    XSD::Log::AppendMessage(nullptr);
    EXPECT_STREQ(XSD::Log::GetMessageA(), "BAC");
    // Any mode but Insert and Append replaces.
    XSD::Log::_SetMessage("D", 7);
    EXPECT_STREQ(XSD::Log::GetMessageA(), "D");
    XSD::Log::SetMessage("E");
    EXPECT_STREQ(XSD::Log::GetMessageA(), "E");
    XSD::Log::SetTerminate(true);
    // Clearing the message drops only the text; the terminate flag stays set until ReInit.
    XSD::Log::ClearMessage();
    EXPECT_TRUE(XSD::Log::IsEmpty());
    EXPECT_TRUE(XSD::Log::IsTerminate());
    XSD::Log::ReInit();
    EXPECT_FALSE(XSD::Log::IsTerminate());
}

// The part before the last bar is the label and the part after it the section, so "a|b|c" gives
// "a|b" and "c". Without a bar the result is false, the label takes the whole text and the section
// is left as it was; a null text leaves both alone.
TEST(XsdLog, ExtractHlaskaSplitsAtTheLastBar) {
    struct Case {
        const char* text;
        bool result;
        const char* label;
        const char* section;
    };
    const std::vector<Case> cases = {
        {"a|b|c", true, "a|b", "c"}, {"abc", false, "abc", "keep"}, {"a|", true, "a", ""},
        {"|s", true, "", "s"},       {"", false, "", "keep"},       {nullptr, false, "keep", "keep"},
    };
    for (const Case& c : cases) {
        TVXString label = "keep", section = "keep";
        EXPECT_EQ(XSD::ExtractHlaska(c.text, label, section), c.result) << (c.text ? c.text : "null");
        EXPECT_STREQ(label.c_str(), c.label) << (c.text ? c.text : "null");
        EXPECT_STREQ(section.c_str(), c.section) << (c.text ? c.text : "null");
    }
    // The text may be an output's own buffer.
    TVXString both = "x|y", section;
    // Here the label output is also the input, so the section "y" has to survive the label being
    // overwritten with "x".
    EXPECT_TRUE(XSD::ExtractHlaska(both.c_str(), both, section));
    EXPECT_STREQ(both.c_str(), "x");
    EXPECT_STREQ(section.c_str(), "y");
}

// Entries without a section come first and without a heading, then the sections sorted by their
// bytes. Within a section the order of adding holds: Datum stays before Cena.
TEST(XsdHalvernLog, GroupsEntriesBySectionInByteOrder) {
    XSD::HalvernLog log;
    log.Add(Cz("Datum|Hlavička"), Cz("chybí"));
    log.Add(Cz("Cena|Hlavička"));
    log.Add("Adresa");
    // An empty message is written like a missing one, without the " - ".
    log.Add("Obec|Adresa", "");
    log.Add(Cz("Výměra|Hlavička"), "0");
    EXPECT_EQ(log.StorageSize(), 5);
    EXPECT_EQ(Output(log), Cz("  #Adresa\n"
                              "***Adresa***\n"
                              "  #Obec\n"
                              "***Hlavička***\n"
                              "  #Datum - chybí\n"
                              "  #Cena\n"
                              "  #Výměra - 0\n"));

    log.ClearLog();
    EXPECT_EQ(log.StorageSize(), 0);
    EXPECT_EQ(Output(log), "");
}

// A child with no entries becomes an "Element" line, under its section's heading if its path has
// one. A child with several entries gets a framed block, in which entries without a section again
// lead. The children do not come out in the order they were added.
TEST(XsdHalvernLog, ALogWithChildrenWritesOnlyTheChildren) {
    XSD::HalvernLog log;
    log.Add("Vlastni|S", "nikdy");

    XSD::HalvernLog one; // its only entry has its own path: into the common group at the end
    one.Add(Cz("Cena|Hlavička"), "mimo rozsah");
    XSD::HalvernLog several;
    several.Add(Cz("Jméno|Osoba"), Cz("chybí"));
    several.Add(Cz("Rodné číslo"));
    XSD::HalvernLog grandchild;
    grandchild.Add("Hluboko", "x");
    several.Add("Vnuk", grandchild); // not written: only a child's own entries are
    const XSD::HalvernLog empty;

    log.Add(Cz("Cena|Hlavička"), one);
    log.Add(Cz("Vlastník|Strana"), several);
    log.Add("Parcela", empty);
    log.Add("Budova|Stavby", empty);
    // The log keeps copies: what the caller does with its own afterwards changes nothing.
    one.ClearLog();
    several.Add("Pozdě", "pozdě");

    const std::string expected = Cz("***Stavby***\n"
                                    "  #Element Budova\n"
                                    "#Element Parcela\n"
                                    " \n----Element Vlastník ------\n"
                                    "  #Rodné číslo\n"
                                    "***Osoba***\n"
                                    "  #Jméno - chybí\n"
                                    "----------------\n \n"
                                    "***Hlavička***\n"
                                    "  #Cena - mimo rozsah\n");
    EXPECT_EQ(Output(log), expected);

    // Copies are deep, down to the children's children.
    const XSD::HalvernLog copy = log;
    log.ClearLog();
    EXPECT_EQ(Output(copy), expected);
    EXPECT_EQ(Output(log), "");
}

TEST(XsdHolders, NumberTextsAreFixedPointInTheCLocale) {
    // A Czech desktop writes decimal commas and groups thousands; the bank's XML never does.
    const std::locale previous = std::locale::global(std::locale("cs_CZ.UTF-8"));
    struct Case {
        double value;
        int precision;
        const char* text;
    };
    const std::vector<Case> cases = {
        {12, 0, "12"},
        {12.5, 2, "12.50"},
        {-3.14159, 3, "-3.142"},
        {1234567.25, 1, "1234567.2"},
        {2147483647, 0, "2147483647"},
        {0.004, 2, "0.00"},
    };
    // 1234567.25 is exact in binary, so one decimal is a true tie and goes to the even digit:
    // "1234567.2".
    for (const Case& c : cases) {
        XSD::BasicTypeEx<double> h(c.value);
        EXPECT_EQ(h.GetPrecision(), 0);
        h.SetPrecision(c.precision);
        EXPECT_EQ(h.GetString(), c.text) << c.value;
        EXPECT_EQ(h.GetTokensLen(), static_cast<int>(std::string(c.text).size()));
    }

    XSD::BasicTypeEx<double> h;
    EXPECT_EQ(h.GetString(), "0");
    EXPECT_EQ(h.GetStep(), "1");
    h.SetPrecision(2);
    h.SetString("1234.5", false);
    EXPECT_EQ(h.GetDouble(), 1234.5);
    // This is 2^63, one more than a signed 64-bit integer can hold, yet exact as a double.
    h.SetString("9223372036854775808", true);
    EXPECT_EQ(h.GetDouble(), 9223372036854775808.0);
    h.SetString("12,5", false); // the C locale's number ends at the comma
    EXPECT_EQ(h.GetDouble(), 12.0);
    h.SetString(" 7", false); // leading whitespace is not skipped
    EXPECT_EQ(h.GetDouble(), 0.0);
    // The plain forms and those around them read as the C library reads them.
    const std::vector<std::pair<const char*, double>> read = {
        {"-12", -12.0}, {"3.25", 3.25}, {"0.1", 0.1},     {"1e3", 1000.0}, {"+5", 5.0},
        {"5.", 5.0},    {".5", 0.5},    {"-.5", -0.5},    {"7abc", 7.0},   {"-", 0.0},
        {"abc", 0.0},   {"1.5.2", 1.5}, {"2.5e-1", 0.25}, {"", 0.0},
    };
    // The same holder is reused, so "-" right after "7abc" also shows that a text without a number
    // sets 0 instead of keeping the earlier 7.
    for (const auto& [text, value] : read) {
        h.SetString(text, false);
        EXPECT_EQ(h.GetDouble(), value) << text;
    }
    h.SetString("-0", false);
    // Negative zero compares equal to zero, so only the sign bit tells them apart. The two
    // decimals in its text come from the precision set above.
    EXPECT_TRUE(std::signbit(h.GetDouble()));
    EXPECT_EQ(h.GetString(), "-0.00");
    h.SetString(std::string(400, '9').c_str(), false); // beyond a double: the largest one
    EXPECT_EQ(h.GetDouble(), std::numeric_limits<double>::max());
    // The step ignores the precision of 2 and is written with up to six significant digits,
    // switching to an exponent for very small or large values.
    h.SetStep("0.01");
    EXPECT_EQ(h.GetStep(), "0.01");
    h.SetStep("0.00001");
    EXPECT_EQ(h.GetStep(), "1e-05");
    h.SetStep("1234567");
    EXPECT_EQ(h.GetStep(), "1.23457e+06");
    XSD::BasicTypeEx<double> five(5);
    EXPECT_TRUE(five < 6);
    EXPECT_FALSE(five < 5);
    EXPECT_TRUE(five > 4);
    EXPECT_TRUE(five == 5);
    EXPECT_FALSE(five == 5.5);
    std::locale::global(previous);
}

TEST(XsdHolders, TextKeepsRawOrUpToItsFirstWhitespace) {
    XSD::BasicTypeEx<std::string> h(Cz("Čáp"));
    // The length counts the bytes of the converted text.
    EXPECT_EQ(h.GetTokensLen(), 3);
    EXPECT_EQ(h.GetStep(), "1");
    h.SetString("ab cd", false);
    EXPECT_EQ(h.GetString(), "ab");
    h.SetString("ab\tcd", false);
    EXPECT_EQ(h.GetString(), "ab");
    // Leading whitespace ends the text at once, leaving it empty.
    h.SetString(" ab", false);
    EXPECT_EQ(h.GetString(), "");
    h.SetString(" ab cd ", true);
    EXPECT_EQ(h.GetString(), " ab cd ");
    // Unlike the value, the step skips leading whitespace and then stops at the next one.
    h.SetStep("  0.01 x");
    EXPECT_EQ(h.GetStep(), "0.01");
    h.SetPrecision(3);
    EXPECT_EQ(h.GetPrecision(), 3);
    // The comparisons of a text are always true.
    EXPECT_TRUE(h < -1e9);
    EXPECT_TRUE(h > 1e9);
    EXPECT_TRUE(h == 42);
    h.SetString("12.5", true);
    EXPECT_EQ(h.GetDouble(), 12.5);
    h.SetString("abc", true);
    // A text that is no number gives NaN here, where the number holder gives 0. NaN is unequal
    // even to itself, hence isnan.
    EXPECT_TRUE(std::isnan(h.GetDouble()));
}
