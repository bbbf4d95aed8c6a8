// The schema facets one by one (result, corrected value, Czech message, terminate flag), chains,
// the evaluator's modifier bits and the precision of bounds. xmllint judges every facet that XML
// Schema knows: what goes out is valid under the same facet, and what a facet of the schema's own
// test refuses is invalid.

#include "TestUtils.h"
#include "VXString.h"
#include "XsdBasicType.h"
#include "XsdLog.h"
#include "XsdRestrDefs.h"
#include "XsdRestriction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Compares run byte for byte, so the UTF-8 literals of these tests are turned into the encoding of
// the library's own texts before they meet a logged message or a held value. The result is a
// std::string because the converted object dies at the end of the return statement; a bare pointer
// into it would dangle.
std::string Cz(const char* utf8) {
    return Utf8ToVX(utf8).c_str();
}

// Stands for a value that was not given. NaN is unequal even to itself, so the tables check such
// rows by the text "nan" and not by the number.
const double NaN = std::numeric_limits<double>::quiet_NaN();

// The log and the release list are static state shared by all tests. The log is reset on both
// sides of a test because messages append and the terminate flag stays up. Emptying the release
// list deletes the restrictions on it, so no reference to a listed one may be kept past the end of
// its test.
class XsdRestrictions : public ::testing::Test {
protected:
    void SetUp() override { XSD::Log::ReInit(); }
    void TearDown() override {
        XSD::Restriction::EmptyGarbage();
        XSD::Log::ReInit();
    }
};

// One value under one facet. A row without text holds a number.
struct FacetCase {
    const char* name;
    // Must return a reference. A lambda without the written return type would return a plain
    // Restriction by value, and its copy constructor puts an accepting head before copies of the
    // chain; the reference would then point to a dead temporary.
    std::function<XSD::Restriction&()> make;
    // Also the key by which rows are grouped: rows with the same text here are judged in one
    // xmllint run. It is dereferenced without a check, so a row with no counterpart needs "" and
    // not null.
    const char* xsdFacets; // the same facet in XML Schema; empty: not judged by xmllint
    const char* text;      // the value as a text, or null for a number
    // Ignored as soon as text is not null, even when the text is empty.
    double number;
    // Number of decimals in which a number is written: 1.5 at precision 2 reads "1.50", and that
    // text is what the length facet counts.
    int precision;
    // Null leaves the holder's own step. The step decides how far an exclusive bound moves a
    // value: above 0 the correction is 1 without a step and 0.01 with "0.01".
    const char* step;
    // False for a corrected value too: "abcdefg" under a maximum of 5 answers false although
    // "abcde" goes out.
    bool result;
    const char* after; // UTF-8
    const char* log;   // UTF-8
    // True means the value must not go out. A false result with this flag down is a correction
    // that may be sent.
    bool terminate;
};

// A text holder for a text (UTF-8), else a number holder.
std::unique_ptr<XSD::BasicType> MakeHolder(const char* text, double number) {
    // Only null selects the number. An empty text makes a text holder, which the rows on empty
    // values depend on.
    if (text) return std::make_unique<XSD::BasicTypeEx<std::string>>(Cz(text));
    return std::make_unique<XSD::BasicTypeEx<double>>(number);
}

std::unique_ptr<XSD::BasicType> Holder(const FacetCase& c) {
    std::unique_ptr<XSD::BasicType> h = MakeHolder(c.text, c.number);
    h->SetPrecision(c.precision);
    if (c.step) h->SetStep(c.step);
    return h;
}

// Only these two characters could start markup inside element text; quotes need no escape there.
// "a<b&c" becomes "a&lt;b&amp;c". Working on single bytes is enough, as both are plain ASCII.
std::string Escape(const std::string& text) {
    std::string out;
    for (char ch : text) {
        if (ch == '<')
            out += "&lt;";
        else if (ch == '&')
            out += "&amp;";
        else
            out += ch;
    }
    return out;
}

// For each value, the document <v>value</v> in cp1250 under a schema of that facet: the verdict
// of xmllint --schema, true when it validates.
std::vector<bool> SchemaVerdicts(const std::string& folder, const std::string& base,
                                 const std::string& facets, const std::vector<std::string>& values) {
    // The file names are fixed, so each call needs a folder of its own or it would overwrite the
    // files of another call.
    const std::string xsd = folder + "/facet.xsd";
    // The facets go in verbatim under one restriction, so a value must satisfy a minimum and a
    // maximum given together, as the positive int row does.
    testutils::WriteBytes(xsd, "<?xml version=\"1.0\"?>\n"
                               "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">\n"
                               " <xs:element name=\"v\"><xs:simpleType><xs:restriction base=\"" +
                                   base + "\">" + facets +
                                   "</xs:restriction></xs:simpleType></xs:element>\n"
                                   "</xs:schema>\n");
    std::string files;
    for (size_t i = 0; i < values.size(); ++i) {
        const std::string doc = folder + "/v" + std::to_string(i) + ".xml";
        // The declaration has to name the encoding: without it the parser would take the bytes as
        // UTF-8 and reject Czech letters as malformed. The value touches both tags because
        // xs:string keeps white space, and a stray blank would count towards its length.
        testutils::WriteBytes(doc, "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n<v>" +
                                       Escape(values[i]) + "</v>\n");
        files += " '" + doc + "'";
    }
    // One run judges all documents of the facet. The verdicts are printed on the error stream,
    // hence the redirection into the captured output.
    const std::string report =
        testutils::RunCommand("xmllint --noout --schema '" + xsd + "'" + files + " 2>&1");
    std::vector<bool> verdicts;
    for (size_t i = 0; i < values.size(); ++i) {
        const std::string doc = folder + "/v" + std::to_string(i) + ".xml";
        // The path is matched with its extension, so the verdict on v1.xml cannot be found in the
        // line on v10.xml.
        const bool valid = report.find(doc + " validates") != std::string::npos;
        const bool invalid = report.find(doc + " fails to validate") != std::string::npos;
        // Exactly one of the two phrases must appear. If the schema did not compile or xmllint did
        // not run, neither would, and a bare "not valid" would look like a correct refusal in rows
        // that expect one.
        EXPECT_NE(valid, invalid) << "no verdict on " << values[i] << ":\n" << report;
        // Pushed even after a failed expectation, so that verdict i still belongs to value i.
        verdicts.push_back(valid);
    }
    return verdicts;
}

// Runs every row: the facet's answer, the value afterwards, the log and the flag; then lets
// xmllint judge, per facet, the values that go out (passed, or corrected without the terminate
// flag) and, where schemaOwnTest, the values refused.
void RunFacetTable(const char* table, const char* base, bool schemaOwnTest,
                   const std::vector<FacetCase>& cases) {
    struct Judged {
        std::string value;
        // True for a value that goes out, false for one the facet refused as it came in. A single
        // corrected row can yield both: "abcde" must validate and "abcdefg" must not.
        bool mustBeValid;
        std::string row;
    };
    std::map<std::string, std::vector<Judged>> byFacet;
    for (const FacetCase& c : cases) {
        XSD::Log::ReInit();
        auto h = Holder(c);
        // Has to be read before Evaluate, which may rewrite the holder. The refused value is the
        // one that came in, not the corrected one.
        const std::string before = h->GetString();
        const bool result = c.make().Evaluate(*h);
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(h->GetString(), Cz(c.after)) << c.name;
        EXPECT_EQ(std::string(XSD::Log::GetMessageA()), Cz(c.log)) << c.name;
        EXPECT_EQ(XSD::Log::IsTerminate(), c.terminate) << c.name;
        // Rows without a schema counterpart stop here, and so does a value still "nan" afterwards,
        // since xs:decimal has no such number. The test looks at the value after correction: a
        // missing number raised to "1" by an exclusive minimum is still judged.
        if (!*c.xsdFacets || h->GetString() == "nan") continue;
        // A value counts as sent if it passed, or if it was corrected with the flag down. One
        // lowered to a maximum has the flag up and is left out.
        if (result || !c.terminate) byFacet[c.xsdFacets].push_back({h->GetString(), true, c.name});
        // Held back for tables where the library is stricter than XML Schema. Under three total
        // digits it refuses "-123" because it counts the sign, while the schema counts digits only
        // and accepts it.
        if (!result && schemaOwnTest) byFacet[c.xsdFacets].push_back({before, false, c.name});
    }
    int n = 0;
    for (const auto& [facets, judged] : byFacet) {
        std::vector<std::string> values;
        for (const Judged& j : judged)
            values.push_back(j.value);
        // The counter gives each facet group its own folder name, such as lengths0 and lengths1,
        // as the file names inside repeat.
        const auto verdicts = SchemaVerdicts(testutils::MakeTempDir(std::string(table) + std::to_string(n++)),
                                             base, facets, values);
        for (size_t i = 0; i < judged.size() && i < verdicts.size(); ++i)
            EXPECT_EQ(verdicts[i], judged[i].mustBeValid)
                << judged[i].row << ": xmllint on \"" << judged[i].value << "\" under " << facets;
    }
}

} // namespace

// A maximum cuts the text, answers false and leaves the flag down, while a minimum or an exact
// length cannot be mended and raises it. Lengths count letters: "žluťoučký" has nine and is cut to
// "žluťo". In UTF-8 bytes, a cut at five would fall inside the ť.
TEST_F(XsdRestrictions, Lengths) {
    // The arguments are the bound, the evaluator and the own message. A null evaluator leaves the
    // facet to its default behaviour, and an empty message lets it build its text.
    const auto max5 = []() -> XSD::Restriction& { return XSD::maxLen(5, nullptr, ""); };
    // Unlike maxLen, this one answers true and logs nothing after cutting "abcdef" to "abc", so a
    // caller cannot tell from the result that letters were lost.
    const auto cut3 = []() -> XSD::Restriction& { return XSD::maxTextLen(3, nullptr, ""); };
    const auto min3 = []() -> XSD::Restriction& { return XSD::minLen(3, nullptr, ""); };
    const auto len4 = []() -> XSD::Restriction& { return XSD::length(4, nullptr, ""); };
    const char* maxXsd = "<xs:maxLength value=\"5\"/>";
    const char* cutXsd = "<xs:maxLength value=\"3\"/>";
    const char* minXsd = "<xs:minLength value=\"3\"/>";
    const char* lenXsd = "<xs:length value=\"4\"/>";
    RunFacetTable(
        "lengths", "xs:string", true,
        {
            {"max passes", max5, maxXsd, "abcde", 0, 0, nullptr, true, "abcde", "", false},
            {"max cuts", max5, maxXsd, "abcdefg", 0, 0, nullptr, false, "abcde",
             "Řetězec musí být pro odeslání zarovnán na délku 5 znaků.Zarovnaný řetězec=\"abcde\"", false},
            {"max counts Czech letters once", max5, maxXsd, "žluťoučký", 0, 0, nullptr, false, "žluťo",
             "Řetězec musí být pro odeslání zarovnán na délku 5 znaků.Zarovnaný řetězec=\"žluťo\"", false},
            {"silent cut", cut3, cutXsd, "abcdef", 0, 0, nullptr, true, "abc", "", false},
            {"silent cut of a short text", cut3, cutXsd, "ab", 0, 0, nullptr, true, "ab", "", false},
            {"min passes", min3, minXsd, "abc", 0, 0, nullptr, true, "abc", "", false},
            {"min refuses", min3, minXsd, "ab", 0, 0, nullptr, false, "ab",
             "Řetězec musí mít minimální délku 3 znaků. Hodnota=\"ab\"", true},
            {"min refuses the empty text", min3, minXsd, "", 0, 0, nullptr, false, "",
             "Řetězec musí mít minimální délku 3 znaků. Hodnota=\"\"", true},
            {"length passes", len4, lenXsd, "abcd", 0, 0, nullptr, true, "abcd", "", false},
            {"length refuses shorter", len4, lenXsd, "abc", 0, 0, nullptr, false, "abc",
             "Řetězec musí mít délku 4 znaků. Hodnota=abc", true},
            {"length refuses longer", len4, lenXsd, "abcde", 0, 0, nullptr, false, "abcde",
             "Řetězec musí mít délku 4 znaků. Hodnota=abcde", true},
            {"length of a number is its text's", len4, "", nullptr, 1.5, 2, nullptr, true, "1.50", "", false},
        });
}

// Values are compared at their precision: 9.996 at two decimals is within 0.005 of 10 and passes,
// and its text "10.00" is valid for the schema as well. Raising to a minimum leaves the flag down;
// lowering to a maximum raises it.
TEST_F(XsdRestrictions, Bounds) {
    // The outer call fixes the bound and hands back the maker. The inner lambda captures v by
    // value because it runs long after the outer call has returned.
    const auto minI = [](double v) {
        return [v]() -> XSD::Restriction& { return XSD::minIncl(v, nullptr, ""); };
    };
    // A value equal to the bound is refused here, and a missing number behaves like an equal one:
    // it passes the inclusive minimum but is corrected by the exclusive one, to 0 + 1 = 1.
    const auto minE = [](double v) {
        return [v]() -> XSD::Restriction& { return XSD::minExcl(v, nullptr, ""); };
    };
    const auto maxI = [](double v) {
        return [v]() -> XSD::Restriction& { return XSD::maxIncl(v, nullptr, ""); };
    };
    // Precision does not set the step. 100.004 at two decimals counts as equal to 100 and is
    // lowered by the default step to 99.00; only with the step "0.01" does it land on 99.99.
    const auto maxE = [](double v) {
        return [v]() -> XSD::Restriction& { return XSD::maxExcl(v, nullptr, ""); };
    };
    const std::string up = "Hodnota musí být pro odeslání upravena minimálně na ";
    const std::string down = "Hodnota musí být pro odeslání upravena maximálně na ";
    // Each message holds the corrected value first and the incoming one second, both written at
    // the holder's precision, so 9.991 shows as 9.99. The rows keep pointers into these strings,
    // which must therefore outlive the table run.
    const std::string m1 = up + "10.00. Hodnota=9.99", m2 = up + "1. Hodnota=0", m3 = up + "1. Hodnota=nan",
                      m4 = up + "0.01. Hodnota=0.00", m5 = up + "20. Hodnota=15",
                      m6 = down + "12. Hodnota=13", m7 = down + "1234567. Hodnota=2000000",
                      m8 = down + "2147483647. Hodnota=3000000000", m9 = down + "99.00. Hodnota=100.00",
                      m10 = down + "99.99. Hodnota=100.00", m11 = down + "99. Hodnota=nan",
                      m12 = down + "2147483647. Hodnota=2147483648";
    RunFacetTable(
        "bounds", "xs:decimal", false,
        {
            {"minIncl within half a step passes", minI(10), "<xs:minInclusive value=\"10\"/>", nullptr, 9.996,
             2, nullptr, true, "10.00", "", false},
            {"minIncl a step below is raised", minI(10), "<xs:minInclusive value=\"10\"/>", nullptr, 9.991, 2,
             nullptr, false, "10.00", m1.c_str(), false},
            {"minIncl not given passes", minI(10), "<xs:minInclusive value=\"10\"/>", nullptr, NaN, 0,
             nullptr, true, "nan", "", false},
            {"minExcl on the bound", minE(0), "<xs:minExclusive value=\"0\"/>", nullptr, 0, 0, nullptr, false,
             "1", m2.c_str(), false},
            {"minExcl not given", minE(0), "<xs:minExclusive value=\"0\"/>", nullptr, NaN, 0, nullptr, false,
             "1", m3.c_str(), false},
            {"minExcl by the value's step", minE(0), "<xs:minExclusive value=\"0\"/>", nullptr, 0, 2, "0.01",
             false, "0.01", m4.c_str(), false},
            {"minExcl above passes", minE(0), "<xs:minExclusive value=\"0\"/>", nullptr, 0.01, 2, "0.01",
             true, "0.01", "", false},
            {"minIncl of a text", minI(20), "<xs:minInclusive value=\"20\"/>", "15", 0, 0, nullptr, false,
             "20", m5.c_str(), false},
            {"maxIncl rounds within", maxI(12), "<xs:maxInclusive value=\"12\"/>", nullptr, 12.4, 0, nullptr,
             true, "12", "", false},
            {"maxIncl over half a step is lowered", maxI(12), "<xs:maxInclusive value=\"12\"/>", nullptr,
             12.6, 0, nullptr, false, "12", m6.c_str(), true},
            {"maxIncl to all seven digits", maxI(1234567), "<xs:maxInclusive value=\"1234567\"/>", nullptr,
             2000000, 0, nullptr, false, "1234567", m7.c_str(), true},
            {"maxIncl of the largest int", maxI(2147483647), "<xs:maxInclusive value=\"2147483647\"/>",
             nullptr, 3e9, 0, nullptr, false, "2147483647", m8.c_str(), true},
            {"maxIncl at two decimals", maxI(100), "<xs:maxInclusive value=\"100\"/>", nullptr, 100.004, 2,
             nullptr, true, "100.00", "", false},
            {"maxExcl equal at two decimals", maxE(100), "<xs:maxExclusive value=\"100\"/>", nullptr, 100.004,
             2, nullptr, false, "99.00", m9.c_str(), true},
            {"maxExcl by the value's step", maxE(100), "<xs:maxExclusive value=\"100\"/>", nullptr, 100, 2,
             "0.01", false, "99.99", m10.c_str(), true},
            {"maxExcl below passes", maxE(100), "<xs:maxExclusive value=\"100\"/>", nullptr, 99.994, 2,
             nullptr, true, "99.99", "", false},
            {"maxExcl not given", maxE(100), "<xs:maxExclusive value=\"100\"/>", nullptr, NaN, 0, nullptr,
             false, "99", m11.c_str(), true},
            {"positive int", []() -> XSD::Restriction& { return XSD::PosInt(); },
             "<xs:minInclusive value=\"1\"/><xs:maxInclusive value=\"2147483647\"/>", nullptr, 2147483648.0,
             0, nullptr, false, "2147483647", m12.c_str(), true},
        });
}

// These facets rewrite the text even when they accept it: "12" becomes "12.00" and "007" becomes
// "7". The rewritten forms, such as ".5" and "12.", are still legal xs:decimal texts.
TEST_F(XsdRestrictions, Digits) {
    // A text is cut and not rounded: "12.567" gives "12.56" and a false result. A number is merely
    // formatted: 3.14159 becomes "3.14" and passes without a message.
    const auto frac = [](int v) {
        return [v]() -> XSD::Restriction& { return XSD::fracDigits(v, nullptr, ""); };
    };
    // Leading zeros and trailing decimal zeros do not count: "12.50" has the three digits 1, 2 and
    // 5 and keeps its last zero in the text. One zero survives in "000", so the value never turns
    // empty. The sign does count, which makes "-123" four against three.
    const auto total = [](int v) {
        return [v]() -> XSD::Restriction& { return XSD::totalDgts(v, nullptr, ""); };
    };
    const char* f2 = "<xs:fractionDigits value=\"2\"/>";
    // With no decimals the value keeps its point, "12.", which is why the expected message shows
    // two points: one ends the value, the other the sentence.
    const char* f0 = "<xs:fractionDigits value=\"0\"/>";
    const char* t3 = "<xs:totalDigits value=\"3\"/>";
    RunFacetTable(
        "digits", "xs:decimal", false,
        {
            {"frac pads a text", frac(2), f2, "12.5", 0, 0, nullptr, true, "12.50", "", false},
            {"frac pads a whole text", frac(2), f2, "12", 0, 0, nullptr, true, "12.00", "", false},
            {"frac cuts without rounding", frac(2), f2, "12.567", 0, 0, nullptr, false, "12.56",
             "Hodnota musí být pro odeslání upravena na hodnotu s platným počtem 2 desetinných "
             "míst:12.56.Hodnota = "
             "12.567",
             false},
            {"frac 0 gives a point", frac(0), f0, "12", 0, 0, nullptr, true, "12.", "", false},
            {"frac 0 cuts the decimals", frac(0), f0, "12.5", 0, 0, nullptr, false, "12.",
             "Hodnota musí být pro odeslání upravena na hodnotu s platným počtem 0 desetinných "
             "míst:12..Hodnota = 12.5",
             false},
            {"frac formats a number", frac(2), f2, nullptr, 3.14159, 0, nullptr, true, "3.14", "", false},
            {"total strips leading zeros", total(3), t3, "007", 0, 0, nullptr, true, "7", "", false},
            {"total refuses", total(3), t3, "1234", 0, 0, nullptr, false, "1234",
             "Hodnota neobsahuje platný počet číslic:3. Hodnota=1234", true},
            {"total of a fraction", total(3), t3, "0.5", 0, 0, nullptr, true, ".5", "", false},
            {"total keeps a zero", total(3), t3, "000", 0, 0, nullptr, true, "0", "", false},
            {"total keeps a zero before the point", total(3), t3, "0.", 0, 0, nullptr, true, "0.", "", false},
            {"total of a number zero", total(3), t3, nullptr, 0, 0, nullptr, true, "0", "", false},
            {"total ignores trailing decimal zeros", total(3), t3, "12.50", 0, 0, nullptr, true, "12.50", "",
             false},
            {"total counts a sign", total(3), t3, "-123", 0, 0, nullptr, false, "-123",
             "Hodnota neobsahuje platný počet číslic:3. Hodnota=-123", true},
            {"total of the empty text", total(3), "", "", 0, 0, nullptr, true, "", "", false},
        });
}

// Neither facet corrects a value; a refusal leaves it as it was and raises the flag. A pattern has
// to cover the whole text, as in XML Schema, so "nevim" fails although it begins with the allowed
// "ne". A malformed pattern refuses with the ordinary message.
TEST_F(XsdRestrictions, EnumerationAndPattern) {
    // The bar separates symbols. A bar at the end adds none, so "A|B|" refuses the empty text,
    // while a bar at the start does make an empty symbol and "|A" accepts it.
    const auto en = [](const char* s, const char* m = "") {
        return [s, m]() -> XSD::Restriction& { return XSD::tEnum(s, nullptr, Cz(m)); };
    };
    const auto pat = [](const char* s) {
        return [s]() -> XSD::Restriction& { return XSD::tPattern(s, nullptr, ""); };
    };
    const char* ab = "<xs:enumeration value=\"A\"/><xs:enumeration value=\"B\"/>";
    // An empty enumeration value is the schema's way to write the leading empty symbol, so the
    // empty document has to validate here.
    const char* emptyA = "<xs:enumeration value=\"\"/><xs:enumeration value=\"A\"/>";
    const char* digits = "<xs:pattern value=\"[0-9]+\"/>";
    const char* code = "<xs:pattern value=\"[A-Z]{2}[0-9]{3}\"/>";
    const char* yesNo = "<xs:pattern value=\"(ano|ne)\"/>";
    RunFacetTable(
        "symbols", "xs:string", true,
        {
            {"enum passes", en("A|B"), ab, "B", 0, 0, nullptr, true, "B", "", false},
            {"enum refuses", en("A|B"), ab, "D", 0, 0, nullptr, false, "D",
             "Povolený obsah: A,B,\n.Hodnota=D", true},
            {"enum is case-sensitive", en("A|B"), ab, "a", 0, 0, nullptr, false, "a",
             "Povolený obsah: A,B,\n.Hodnota=a", true},
            {"enum trailing bar adds nothing", en("A|B|"), ab, "", 0, 0, nullptr, false, "",
             "Povolený obsah: A,B,\n.Hodnota=", true},
            {"enum leading empty symbol", en("|A"), emptyA, "", 0, 0, nullptr, true, "", "", false},
            {"enum own message", en("A|B", "Jen A nebo B."), ab, "D", 0, 0, nullptr, false, "D",
             "Jen A nebo B.", true},
            {"pattern passes", pat("[0-9]+"), digits, "123", 0, 0, nullptr, true, "123", "", false},
            {"pattern matches the whole text", pat("[0-9]+"), digits, "12a", 0, 0, nullptr, false, "12a",
             "Hodnota nevyhovuje požadovanému vzoru. Hodnota=12a", true},
            {"pattern interval", pat("[A-Z]{2}[0-9]{3}"), code, "AB123", 0, 0, nullptr, true, "AB123", "",
             false},
            {"pattern interval short", pat("[A-Z]{2}[0-9]{3}"), code, "AB12", 0, 0, nullptr, false, "AB12",
             "Hodnota nevyhovuje požadovanému vzoru. Hodnota=AB12", true},
            {"pattern alternation", pat("(ano|ne)"), yesNo, "ne", 0, 0, nullptr, true, "ne", "", false},
            {"pattern alternation whole", pat("(ano|ne)"), yesNo, "nevim", 0, 0, nullptr, false, "nevim",
             "Hodnota nevyhovuje požadovanému vzoru. Hodnota=nevim", true},
            {"pattern malformed", pat("[0-9"), "", "1", 0, 0, nullptr, false, "1",
             "Hodnota nevyhovuje požadovanému vzoru. Hodnota=1", true},
        });
}

// A template used without its argument holds no symbols. It refuses instead of letting everything
// through, and its message says that the list or the pattern was not given, so it is not mistaken
// for a bad value.
TEST_F(XsdRestrictions, TemplatesWithoutSymbolsRefuseWithTheirOwnMessage) {
    XSD::BasicTypeEx<std::string> value("x");
    EXPECT_EQ(XSD::tEnum.get().GetSymbols(), nullptr);
    EXPECT_FALSE(XSD::tEnum.get().Evaluate(value));
    EXPECT_EQ(std::string(XSD::Log::GetMessageA()), Cz("Povolený obsah není zadán. Hodnota=x"));
    EXPECT_TRUE(XSD::Log::IsTerminate());
    // Without this reset the second message would be appended to the first, and the flag left up
    // by the enumeration would hide a pattern that failed to raise it.
    XSD::Log::ReInit();
    EXPECT_FALSE(XSD::tPattern.get().Evaluate(value));
    EXPECT_EQ(std::string(XSD::Log::GetMessageA()), Cz("Vzor hodnoty není zadán. Hodnota=x"));
    EXPECT_TRUE(XSD::Log::IsTerminate());
    // The accepting restriction accepts, and is the default every row points to.
    XSD::Log::ReInit();
    EXPECT_TRUE(XSD::pnoRestr->Evaluate(value));
    EXPECT_EQ(XSD::pnoRestr.get(), &XSD::noRestr.get());
    EXPECT_TRUE(XSD::Log::IsEmpty());
}

// The own message stands alone: neither the bound nor the "Hodnota=" part with the value is added
// to it. The facet's verdict does not change.
TEST_F(XsdRestrictions, AnOwnMessageReplacesTheBuiltText) {
    struct Case {
        std::function<XSD::Restriction&()> make;
        // Chosen to fail its facet, as a passing value would log nothing. The numeric facets read
        // the number out of the text, so "1" is below the minimum of 5.
        const char* value;
    };
    const std::vector<Case> cases = {
        {[]() -> XSD::Restriction& { return XSD::maxLen(1, nullptr, Cz("Vlastní")); }, "ab"},
        {[]() -> XSD::Restriction& { return XSD::minLen(3, nullptr, Cz("Vlastní")); }, "ab"},
        {[]() -> XSD::Restriction& { return XSD::length(3, nullptr, Cz("Vlastní")); }, "ab"},
        {[]() -> XSD::Restriction& { return XSD::fracDigits(0, nullptr, Cz("Vlastní")); }, "1.5"},
        {[]() -> XSD::Restriction& { return XSD::totalDgts(1, nullptr, Cz("Vlastní")); }, "12"},
        {[]() -> XSD::Restriction& { return XSD::minIncl(5, nullptr, Cz("Vlastní")); }, "1"},
        {[]() -> XSD::Restriction& { return XSD::maxExcl(0, nullptr, Cz("Vlastní")); }, "1"},
        {[]() -> XSD::Restriction& { return XSD::tPattern("a", nullptr, Cz("Vlastní")); }, "b"},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        XSD::Log::ReInit();
        // Made anew for each case, since several of these facets change the value they refuse.
        XSD::BasicTypeEx<std::string> value(cases[i].value);
        EXPECT_FALSE(cases[i].make().Evaluate(value)) << i;
        EXPECT_EQ(std::string(XSD::Log::GetMessageA()), Cz("Vlastní")) << i;
    }
}

// The bar operator links restrictions, and evaluating the chain passes one holder through all
// members from left to right. A later member sees what an earlier one changed, a refusal does not
// stop the run, the messages are joined, and a single false makes the whole result false.
TEST_F(XsdRestrictions, ChainsRunEveryMemberInOrder) {
    struct Case {
        const char* name;
        std::function<XSD::Restriction&()> make;
        const char* text; // null: the number
        // For the positive long, a double cannot hold 9223372036854775807; the nearest one is 2 to
        // the 63rd, so the expected bound ends in 808.
        double number;
        bool result;
        const char* after;
        const char* log;
        bool terminate;
    };
    const std::vector<Case> cases = {
        {"the pattern sees the cut text",
         []() -> XSD::Restriction& {
             // The cut comes first: "12a4567" becomes "12a45", and the pattern then refuses that
             // for its letter. The first message comes from the cut, and the flag from the pattern
             // alone.
             return XSD::maxLen(5, nullptr, "") | XSD::tPattern("[0-9]+", nullptr, "");
         },
         "12a4567", 0, false, "12a45",
         "Řetězec musí být pro odeslání zarovnán na délku 5 znaků.Zarovnaný řetězec=\"12a45\""
         "Hodnota nevyhovuje požadovanému vzoru. Hodnota=12a45",
         true},
        {"a cut that the pattern then accepts",
         []() -> XSD::Restriction& {
             // The pattern accepts "123", yet the chain answers false, because the cut already
             // did. The flag stays down, so the value may be sent.
             return XSD::maxLen(3, nullptr, "") | XSD::tPattern("[0-9]+", nullptr, "");
         },
         "1234", 0, false, "123",
         "Řetězec musí být pro odeslání zarovnán na délku 3 znaků.Zarovnaný řetězec=\"123\"", false},
        {"a later member runs after a refusal",
         []() -> XSD::Restriction& { return XSD::minLen(3, nullptr, "") | XSD::maxTextLen(1, nullptr, ""); },
         "ab", 0, false, "a", "Řetězec musí mít minimální délku 3 znaků. Hodnota=\"ab\"", true},
        {"the digits' step reaches the bound",
         []() -> XSD::Restriction& { return XSD::fracDigits(2, nullptr, "") | XSD::minExcl(0, nullptr, ""); },
         nullptr, 0, false, "0.01", "Hodnota musí být pro odeslání upravena minimálně na 0.01. Hodnota=0.00",
         false},
        {"all pass",
         []() -> XSD::Restriction& {
             // "08.5" meets one decimal, is below 9, and loses its leading zero, which leaves the
             // two digits allowed. The result is "8.5" and still true, as no member refused.
             return XSD::fracDigits(1, nullptr, "") | XSD::maxIncl(9, nullptr, "") |
                    XSD::totalDgts(2, nullptr, "");
         },
         "08.5", 0, true, "8.5", "", false},
        {"positive int below", []() -> XSD::Restriction& { return *XSD::pPosInt; }, nullptr, 0, false, "1",
         "Hodnota musí být pro odeslání upravena minimálně na 1. Hodnota=0", false},
        {"positive int within", []() -> XSD::Restriction& { return *XSD::pPosInt; }, nullptr, 7, true, "7",
         "", false},
        {"positive long above", []() -> XSD::Restriction& { return *XSD::pPosLong; }, nullptr, 1e19, false,
         "9223372036854775808",
         "Hodnota musí být pro odeslání upravena maximálně na 9223372036854775808. "
         "Hodnota=10000000000000000000",
         true},
        {"positive long within", []() -> XSD::Restriction& { return XSD::PosLong(); }, nullptr, 3e12, true,
         "3000000000000", "", false},
    };
    for (const Case& c : cases) {
        XSD::Log::ReInit();
        // No precision or step is set on the holder here. In the row with fracDigits(2) before
        // minExcl(0), the step of 0.01 has to come from the earlier member; the same minimum on
        // its own would give 1.
        const auto h = MakeHolder(c.text, c.number);
        EXPECT_EQ(c.make().Evaluate(*h), c.result) << c.name;
        EXPECT_EQ(h->GetString(), c.after) << c.name;
        EXPECT_EQ(std::string(XSD::Log::GetMessageA()), Cz(c.log)) << c.name;
        EXPECT_EQ(XSD::Log::IsTerminate(), c.terminate) << c.name;
    }
}

TEST_F(XsdRestrictions, LinkingCopyingAndRelease) {
    XSD::Restriction& a = XSD::maxLen(5, nullptr, "");
    // Linking a restriction to itself has to be ignored, or evaluating it would go round without
    // end.
    a | a;
    EXPECT_EQ(a.next, nullptr);
    XSD::Restriction& b = XSD::tPattern("[a-z]+", nullptr, "");
    XSD::Restriction& c = XSD::minLen(2, nullptr, "");
    // The operator groups from the left, so c is joined to the chain that starts at a and ends up
    // behind b, not in its place.
    a | b | c;
    a | b; // already linked: no loop
    EXPECT_EQ(a.next, &b);
    EXPECT_EQ(b.next, &c);
    EXPECT_EQ(c.next, nullptr);
    // Links made by the operator do not own their successor. Here b is both a member of the chain
    // and an object of its own, and an owning link would delete it together with a.
    EXPECT_FALSE(a.ownsNext);

    // A copy has the class, parameter, evaluator and message, and no successor.
    struct None : XSD::AltRestrEvaluator {
        // Not called in this test; only its address is compared. The object lives on the stack, so
        // neither a restriction nor its copy may delete the evaluator it points to.
        bool Evaluate(XSD::BasicType&) override { return true; }
    } evaluator;
    const XSD::Restriction& withAll = XSD::maxIncl(7.5, &evaluator, "m");
    // The caller owns what GetCopy returns. The dynamic cast below shows that the copy keeps the
    // real class of the original, where a copy through the base constructor would lose the bound.
    std::unique_ptr<XSD::Restriction> copy(withAll.GetCopy());
    const auto* typed = dynamic_cast<const XSD::TEMPMaxIncl*>(copy.get());
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->GetValue(), 7.5);
    EXPECT_EQ(typed->alt, &evaluator);
    EXPECT_EQ(typed->message, "m");
    EXPECT_EQ(typed->next, nullptr);
    EXPECT_FALSE(typed->ownsNext);
    std::unique_ptr<XSD::Restriction> symbols(b.GetCopy());
    // The symbols are duplicated, with equal text at a different address, so the copy does not
    // depend on the life of the original.
    EXPECT_STREQ(static_cast<XSD::TEMPPattern*>(symbols.get())->GetSymbols(), "[a-z]+");
    EXPECT_NE(static_cast<XSD::TEMPPattern*>(symbols.get())->GetSymbols(),
              static_cast<XSD::TEMPPattern&>(b).GetSymbols());

    // The copy constructor builds an owning chain of copies behind an accepting head.
    const size_t listed = XSD::Restriction::garbage().size();
    {
        // The head is a plain accepting restriction and not a copy of a, which is why its message
        // and evaluator are empty. Copies of a, b and c follow it, three in all.
        XSD::Restriction owner(a);
        EXPECT_TRUE(owner.message.empty());
        EXPECT_EQ(owner.alt, nullptr);
        int members = 0;
        // Stops at the last copy, whose next is null. Each link must own its successor, and no
        // link may lead back into the original chain.
        for (const XSD::Restriction* r = &owner; r->next; r = r->next) {
            EXPECT_TRUE(r->ownsNext);
            EXPECT_NE(r->next, &a);
            EXPECT_NE(r->next, &b);
            EXPECT_NE(r->next, &c);
            ++members;
        }
        EXPECT_EQ(members, 3);
        XSD::BasicTypeEx<std::string> v("abcdefg");
        // The copied members still work: the copy of a cuts "abcdefg" to "abcde" and answers
        // false, while the other two accept the result.
        EXPECT_FALSE(owner.Evaluate(v));
        EXPECT_EQ(v.GetString(), "abcde");
    }
    // The copies never went on the release list. The owner deleted them at the end of the block;
    // had they been listed too, they would be deleted twice.
    EXPECT_EQ(XSD::Restriction::garbage().size(), listed);

    // Emptying the release list deletes each of its restrictions once.
    static int deleted = 0;
    // The counter is static because a class local to a function cannot use the function's
    // automatic variables.
    struct Counted : XSD::Restriction {
        ~Counted() override { ++deleted; }
    };
    // Clears what the steps above have listed, so that only the counted object is on the list.
    // Listed restrictions from above must not be touched from here on.
    XSD::Restriction::EmptyGarbage();
    XSD::Restriction::PutIntoGarbage(new Counted);
    XSD::Restriction::EmptyGarbage();
    EXPECT_EQ(deleted, 1);
    // The first emptying must also have dropped the entry itself, not just deleted the object. A
    // pointer left behind would be deleted again here.
    XSD::Restriction::EmptyGarbage();
    EXPECT_EQ(deleted, 1);
    EXPECT_TRUE(XSD::Restriction::garbage().empty());

    // The shared chains went with the list; they are there again on next use.
    XSD::BasicTypeEx<double> zero(0);
    EXPECT_FALSE(XSD::pPosInt->Evaluate(zero));
    EXPECT_EQ(zero.GetString(), "1");
    EXPECT_EQ(XSD::Restriction::garbage().size(), 4u);
    // A direct call builds a new chain, a minimum and a maximum, so the list grows by two.
    XSD::PosInt();
    EXPECT_EQ(XSD::Restriction::garbage().size(), 6u);
}

namespace {

// The evaluator of the modifier tests: counts its calls, answers as told, and may change the value.
struct Probe : XSD::AltRestrEvaluator {
    using XSD::AltRestrEvaluator::AltRestrEvaluator;
    bool Evaluate(XSD::BasicType& value) override {
        ++calls;
        // Runs after the facet's own correction, and what it writes stays: "abcdef" is first cut
        // to three letters and then becomes "xy".
        if (setTo) value.SetString(setTo, true);
        return answer;
    }
    // Has weight only with ReturnResult or ByPass; without them the facet's own verdict stands,
    // even when the evaluator is called on a valid value and answers false.
    bool answer = false;
    const char* setTo = nullptr;
    int calls = 0;
};

} // namespace

// With an evaluator the facet asks its bits what it may do. ChangeData lets the correction be
// written, LogMessage the message, CallOnValid calls the evaluator for passing values too,
// ReturnResult takes over its answer, and ByPass skips the facet's own test, change and message,
// leaving the verdict to the evaluator.
TEST_F(XsdRestrictions, ModifierBitsOfTheEvaluator) {
    using M = XSD::AltRestrEvaluator;
    // A row names its facet instead of building it, because the restriction needs the address of a
    // probe that exists only inside the loop.
    enum Facet { MaxLen3, MinLen3, MaxIncl10 };
    struct Case {
        const char* name;
        Facet facet;
        uint16_t modifiers;
        bool answer;
        const char* setTo;
        const char* value;
        bool result;
        const char* after;
        const char* log;
        // Blocking the message does not act alike on all facets: a minimum length still raises the
        // flag, while an upper bound without LogMessage leaves it down.
        bool terminate;
        int calls;
    };
    // The text quotes the cut value even where ChangeData is missing and the holder keeps
    // "abcdef".
    const char* cut = "Řetězec musí být pro odeslání zarovnán na délku 3 znaků.Zarovnaný řetězec=\"abc\"";
    const char* lowered = "Hodnota musí být pro odeslání upravena maximálně na 10. Hodnota=20";
    const std::vector<Case> cases = {
        {"no bits: reports only, silently", MaxLen3, 0, true, nullptr, "abcdef", false, "abcdef", "", false,
         1},
        {"change and log", MaxLen3, M::ChangeData | M::LogMessage, true, nullptr, "abcdef", false, "abc", cut,
         false, 1},
        {"log without change", MaxLen3, M::LogMessage, true, nullptr, "abcdef", false, "abcdef",
         "Řetězec musí být pro odeslání zarovnán na délku 3 znaků.Zarovnaný řetězec=\"abc\"", false, 1},
        {"the evaluator's result on failure", MaxLen3, M::ReturnResult | M::ChangeData, true, nullptr,
         "abcdef", true, "abc", "", false, 1},
        {"the evaluator sees the corrected value", MaxLen3, M::ChangeData | M::ReturnResult, false, "xy",
         "abcdef", false, "xy", "", false, 1},
        {"passing calls nothing", MaxLen3, M::ReturnResult, false, nullptr, "ab", true, "ab", "", false, 0},
        {"called on valid", MaxLen3, M::CallOnValid, false, nullptr, "ab", true, "ab", "", false, 1},
        {"called on valid, its result", MaxLen3, M::CallOnValid | M::ReturnResult, false, nullptr, "ab",
         false, "ab", "", false, 1},
        {"bypass accepts", MaxLen3, M::ByPass | M::ChangeData | M::LogMessage, true, nullptr, "abcdef", true,
         "abcdef", "", false, 1},
        {"bypass refuses", MaxLen3, M::ByPass, false, nullptr, "ab", false, "ab", "", false, 1},
        {"minLength refuses with the log blocked", MinLen3, 0, true, nullptr, "ab", false, "ab", "", true, 1},
        {"a bound blocked from logging keeps the flag down", MaxIncl10, M::ChangeData, true, nullptr, "20",
         false, "10", "", false, 1},
        {"a bound with all it may do", MaxIncl10, M::ChangeData | M::LogMessage, true, nullptr, "20", false,
         "10", lowered, true, 1},
    };
    for (const Case& c : cases) {
        XSD::Log::ReInit();
        // One probe per row, so the call count starts at zero. The restriction keeps a pointer to
        // it and must not be evaluated after the iteration ends.
        Probe probe(c.modifiers);
        probe.answer = c.answer;
        probe.setTo = c.setTo;
        XSD::Restriction& r = c.facet == MaxLen3   ? XSD::maxLen(3, &probe, "")
                              : c.facet == MinLen3 ? XSD::minLen(3, &probe, "")
                                                   : XSD::maxIncl(10, &probe, "");
        XSD::BasicTypeEx<std::string> value(c.value);
        EXPECT_EQ(r.Evaluate(value), c.result) << c.name;
        EXPECT_EQ(value.GetString(), c.after) << c.name;
        EXPECT_EQ(std::string(XSD::Log::GetMessageA()), Cz(c.log)) << c.name;
        EXPECT_EQ(XSD::Log::IsTerminate(), c.terminate) << c.name;
        EXPECT_EQ(probe.calls, c.calls) << c.name;
    }
    // The silent cut knows no evaluator.
    Probe probe(M::CallOnValid | M::ReturnResult);
    XSD::BasicTypeEx<std::string> value("abcdef");
    XSD::Log::ReInit();
    // Both bits are set and the probe would answer false, so a true result with no calls shows
    // that maxTextLen ignores its evaluator altogether.
    EXPECT_TRUE(XSD::maxTextLen(2, &probe, "").Evaluate(value));
    EXPECT_EQ(value.GetString(), "ab");
    EXPECT_EQ(probe.calls, 0);
    EXPECT_TRUE(XSD::Log::IsEmpty());
}

// The result is the sign of a minus b once the difference reaches half a unit of the last decimal.
// At precision 1 that is 0.05: 0.96 against 1 is equal, 0.94 is below. Exactly half already counts
// as different, as 11.5 against 12 gives -1.
TEST(XsdCompare, BoundsAreEqualWithinHalfAStep) {
    struct Case {
        double a, b;
        int precision;
        int expected;
    };
    // NaN on either side is expected to compare as equal. This agrees with the bounds table, where
    // a missing number passes an inclusive bound and fails an exclusive one.
    const std::vector<Case> cases = {
        {12.6, 12, 0, 1},     {12.4, 12, 0, 0},   {11.5, 12, 0, -1}, {12, 12, 0, 0},
        {0.96, 1, 1, 0},      {0.94, 1, 1, -1},   {1.06, 1, 1, 1},   {100.004, 100, 2, 0},
        {100.006, 100, 2, 1}, {9.991, 10, 2, -1}, {9.996, 10, 2, 0}, {1.0004, 1, 3, 0},
        {1.0006, 1, 3, 1},    {0.9994, 1, 3, -1}, {NaN, 5, 2, 0},    {5, NaN, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompareWithPrecision(c.a, c.b, c.precision), c.expected)
            << c.a << " against " << c.b << " at " << c.precision;
}

// The first text carries its own line end and the second has none, so code that joins them must
// not add another break after the first.
TEST(XsdTexts, SentencesAroundTheQuestion) {
    EXPECT_EQ(std::string(BankRulesText()),
              Cz("zadaná hodnota neodpovídá její specifikaci podle banky.\n"));
    EXPECT_EQ(std::string(CorrectValueText()), Cz("Pro odeslání prosím upravte tuto hodnotu."));
}
