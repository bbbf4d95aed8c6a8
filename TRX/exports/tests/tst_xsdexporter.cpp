// The XML export over small schema tables of the test and records of its own data classes: the
// whole document byte for byte in both encodings, judged by xmllint (against a schema with the
// tables' facets), the value faults by element path, the valuer's answer on an adjusted value, and
// the schema and handler faults that stop an export.

#include "RtfStorage.h"
#include "TestUtils.h"
#include "VXDataClass.h"
#include "VXDataClassObject.h"
#include "VXException.h"
#include "VXFile.h"
#include "VXList.h"
#include "VXMessageBox.h"
#include "VXStream.h"
#include "VXString.h"
#include "VXXSDExporter.h"
#include "XsdElement.h"
#include "XsdRestrDefs.h"

#include "VXBookCode.h"

#include <gtest/gtest.h>

#include <clocale>
#include <memory>
#include <string>
#include <vector>

namespace {

// Turns a UTF-8 literal of this source into the single-byte Windows-1250 text that the exporter's
// labels and the expected documents use. The result is a copy, so it outlives the converted
// temporary.
std::string Cz(const char* utf8) {
    return Utf8ToVX(utf8).c_str();
}

// The class and its rows are static: records and other row tables keep pointers to them, and each
// call must give the same class. The row with a null name ends the table.
TVXDataClass* EntryClass() {
    static DataItem rows[] = {{"Nazev", dtString, 0, 0, 0, 1, nullptr}, {nullptr, 0, 0, 0, 0, 0, nullptr}};
    static TVXDataClass dc("DC_XSDT_ENTRY", 0, rows);
    return &dc;
}

// One item for each way the exporter reads a value. The schema tables below find these items by
// name, so renaming a row here means changing the tables too. "Adresa" and "Polozky" hold records
// of the entries' class.
TVXDataClass* MainClass() {
    static DataItem rows[] = {
        {"Cislo", dtDword, 0, 0, 0, 1, nullptr},
        {"Cena", dtDouble, 0, 0, 0, 1, nullptr},
        {"Nazev", dtString, 0, 0, 0, 1, nullptr},
        {"Datum", dtString, 0, 0, 0, 1, nullptr},
        {"Rok", dtInt16, 0, 0, 0, 1, nullptr},
        {"Kod", dtByte, 0, 0, 0, 1, nullptr},
        {"Priznaky", dtWord, 0, 0, 0, 1, nullptr},
        {"Kniha", dtBookCode, 0, 0, 0, 1, nullptr},
        {"KnihaIdx", dtByte, 0, 0, 0, 1, nullptr},
        {"Foto", dtFile, 0, 0, 0, 1, nullptr},
        {"Adresa", dtDataObject, EntryClass(), 0, 0, 1, nullptr},
        {"Polozky", dtList, EntryClass(), 0, 0, 1, nullptr},
        {"Text", dtString, 0, 0, 0, 1, nullptr},
        {"Plocha", dtDouble, 0, 0, 0, 1, nullptr},
        {"Popis", dtRichText, 0, 0, 0, 1, nullptr},
        {nullptr, 0, 0, 0, 0, 0, nullptr},
    };
    static TVXDataClass dc("DC_XSDT_MAIN", 0, rows);
    return &dc;
}

// Two code-book rows and an end row of zeros. An item can point into the table by its text, "DUM"
// giving key 20, or by a zero-based row index, 0 giving key 10.
const BookCodeItem* Book() {
    static const BookCodeItem rows[] = {
        {10, "BYT", "byt", 0, 0, 0}, {20, "DUM", "dům", 0, 0, 0}, {0, nullptr, nullptr, 0, 0, 0}};
    return rows;
}

// Ends a table of elements, which carry no count of their own. It is a macro so that the same
// braces serve in an initializer and in an assignment.
#define END                                                                                                  \
    { nullptr, XSD::EndOfArray, XSD::pnoRestr, nullptr, 0, nullptr, nullptr, 0, nullptr, nullptr }

// Fills an element that has no children, attributes or fixed text. In the full form, written out
// in the tables below, the sixth value is the child table, the seventh the attributes or the code
// book, the eighth the occurrence, the ninth a fixed text and the tenth the label for messages.
XSD::Element Leaf(const char* name, uint8_t kind, const char* item, uint8_t type,
                  uint8_t occur = XSD::Required, XSD::Restriction* restriction = XSD::pnoRestr,
                  const char* hlaska = nullptr) {
    return {name, kind, restriction, item, type, nullptr, nullptr, occur, nullptr, hlaska};
}

// Gives each test an exporter with all its handlers set to harmless answers. A test then changes
// one answer or removes one handler to reach the case it is about.
class XsdExporterTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testutils::UseCzechLocale());
        // The handler reads the member at the time of the call, so a test can change the answer
        // after the set-up. It decides for elements whose table entry says NotSet.
        x.OnEditOccurance = [this](TVXXSDExporter*, XSD::Element*, TVXDataObject*) { return occurance; };
        // Accepts the value as it was read. Text and number come by reference, but this handler
        // leaves both alone.
        x.OnEditValue = [](TVXXSDExporter*, XSD::Element*, TVXString&, double&, TVXDataObject*) {
            return true;
        };
        x.OnProcessBookCode = [](TVXXSDExporter*, XSD::Element*, const BookCodeItem*, uint32_t, TVXString&,
                                 TVXString&) { return true; };
        // The answer is a zero-based index into the alternatives; the default 1 takes the second
        // one.
        x.OnProcessChoices = [this](TVXXSDExporter*, char, XSD::Element*, TVXDataObject*) { return choice; };
        x.OnProcessSpecialType = [](TVXXSDExporter* e, XSD::Element* element, TVXDataObject* data) {
            // Static, because the exporter is given its address and the document is written later,
            // after the handler has returned.
            static XSD::Element inner = Leaf("Vlastni", XSD::String, nullptr, 0);
            e->AddLeaf(&inner, TVXString("od handleru"), data);
            (void)element;
            // With this answer the export goes on, as the full document below shows.
            return 0;
        };
    }
    void TearDown() override {
        testutils::ResetLocale();
        // The tests take the address of restrictions such as maxLen(30) and delete none of them.
        // This call must therefore wait until the last export of the test is done.
        XSD::Restriction::EmptyGarbage();
    }

    // Writes the document of the latest export into a new stream. The caller owns that stream, so
    // it goes into a unique_ptr at once; if none was made, the failed check is joined by an empty
    // text instead of a crash.
    std::string Memory() {
        TMemoryStream* stream = nullptr;
        EXPECT_TRUE(x.GenerateMemoryStream(stream));
        std::unique_ptr<TMemoryStream> owned(stream);
        return owned ? testutils::Bytes(*owned) : std::string();
    }

    TVXXSDExporter x;
    // Excluded by default, so an undecided element simply stays out of the document.
    int occurance = XSD::Excluded;
    int choice = 1;
};

} // namespace

TEST_F(XsdExporterTest, EveryKindGivesTheDocumentInBothEncodings) {
    // Static like the tables, because an element stores just the pointer to its label.
    static const std::string cisloLabel = Cz("Číslo LV|List vlastnictví");
    static XSD::Element addressRows[] = {Leaf("Obec", XSD::String, "Nazev", dtString), END};
    static XSD::Element entryRows[] = {Leaf("Polozka", XSD::String, "Nazev", dtString), END};
    static XSD::Element plainRows[] = {Leaf("Jmeno", XSD::String, "Nazev", dtString), END};
    // An element with a fixed text needs no item: "1" is written whatever the record holds.
    static XSD::Element one[] = {
        {"Jedna", XSD::String, XSD::pnoRestr, nullptr, 0, nullptr, nullptr, XSD::Required, "1", nullptr},
        END};
    // Each row pairs a code with the elements written for it; the item "Kod" holds 1, so "Jedna"
    // is the one that goes out.
    static XSD::ElementArrayDefs choices[] = {{1, one}, {XSD::EndOfChoices, nullptr}};
    // "Value" is no item of the main class. A flag set feeds its rows once for each set bit, with
    // the number of the bit as the value.
    static XSD::Element bitRows[] = {Leaf("Bit", XSD::Integer, "Value", dtDword), END};
    // The ampersand shows that attribute values are escaped like element text.
    static XSD::Element typeAttr[] = {
        {"typ", XSD::String, XSD::pnoRestr, nullptr, 0, nullptr, nullptr, XSD::Required, "x&y", nullptr},
        END};
    static XSD::Element alt0[] = {
        {"Prvni", XSD::String, XSD::pnoRestr, nullptr, 0, nullptr, nullptr, XSD::Required, "a", nullptr},
        END};
    // NotSet here is deliberate: the chosen alternative must take over the occurrence of the
    // choice, which is checked after the loop.
    static XSD::Element alt1[] = {
        {"Druha", XSD::String, XSD::pnoRestr, nullptr, 0, nullptr, nullptr, XSD::NotSet, "b", nullptr}, END};
    // The names of the alternatives and of the choice itself do not reach the document; the
    // children of the chosen one stand directly in the parent.
    static XSD::Element alternatives[] = {
        {"A", XSD::ComplexType, XSD::pnoRestr, nullptr, 0, alt0, nullptr, XSD::Required, nullptr, nullptr},
        {"B", XSD::ComplexType, XSD::pnoRestr, nullptr, 0, alt1, nullptr, XSD::Required, nullptr, nullptr},
        END};
    static XSD::Element docAttr[] = {{"xmlns", XSD::String, XSD::pnoRestr, nullptr, 0, nullptr, nullptr,
                                      XSD::Required, "urn:test", nullptr},
                                     END};
    // The document follows the order of this table. Both lists read the same item: the named one
    // wraps its entries in "Polozky", the one with an empty name puts them straight into "Doc".
    // "Plocha" reads a double as text, and "Cislo" reads a number out of text. "Nevim" is
    // undecided, gets Excluded from the handler and must be missing from the output.
    static XSD::Element children[] = {
        Leaf("CisloLV", XSD::Integer, "Cislo", dtDword, XSD::Required, XSD::pPosInt, cisloLabel.c_str()),
        Leaf("Cena", XSD::Decimal, "Cena", dtDouble, XSD::Required,
             &(XSD::maxIncl(1e7) | XSD::fracDigits(2))),
        Leaf("Nazev", XSD::String, "Nazev", dtString, XSD::Required, &XSD::maxLen(30)),
        Leaf("Datum", XSD::Date, "Datum", dtString),
        Leaf("Rok", XSD::Year, "Rok", dtInt16),
        Leaf("Plocha", XSD::String, "Plocha", dtDouble),
        Leaf("Cislo", XSD::Integer, "Text", dtString),
        {"Adresa", XSD::ComplexType, XSD::pnoRestr, "Adresa", dtDataObject, addressRows, nullptr,
         XSD::Required, nullptr, nullptr},
        {"Polozky", XSD::List, XSD::pnoRestr, "Polozky", 15, entryRows, nullptr, XSD::Required, nullptr,
         nullptr},
        {"", XSD::List, XSD::pnoRestr, "Polozky", 15, plainRows, nullptr, XSD::Required, nullptr, nullptr},
        {"Kod", XSD::CodeChoice, XSD::pnoRestr, "Kod", dtByte, choices, nullptr, XSD::Required, nullptr,
         nullptr},
        {"Priznaky", XSD::FlagSet, XSD::pnoRestr, "Priznaky", dtWord, bitRows, nullptr, XSD::Required,
         nullptr, nullptr},
        {"Kniha", XSD::BookCode, XSD::pnoRestr, "Kniha", dtBookCode, nullptr,
         const_cast<BookCodeItem*>(Book()), XSD::Required, nullptr, nullptr},
        {"KnihaIdx", XSD::BookCode, XSD::pnoRestr, "KnihaIdx", dtByte, nullptr,
         const_cast<BookCodeItem*>(Book()), XSD::Required, nullptr, nullptr},
        {"Prazdny", XSD::EmptyElement, XSD::pnoRestr, nullptr, 0, nullptr, typeAttr, XSD::Required, nullptr,
         nullptr},
        Leaf("Foto", XSD::Base64File, "Foto", dtFile),
        {"Zvlastni", XSD::SpecialType, XSD::pnoRestr, nullptr, 0, nullptr, nullptr, XSD::Required, nullptr,
         nullptr},
        {"V", XSD::HandlerChoice, XSD::pnoRestr, nullptr, 0, alternatives, nullptr, XSD::Required, nullptr,
         nullptr},
        Leaf("Nevim", XSD::String, "Nazev", dtString, XSD::NotSet),
        END};
    static XSD::Element root[] = {{"Doc", XSD::ComplexType, XSD::pnoRestr, nullptr, 0, children, docAttr,
                                   XSD::Required, nullptr, nullptr},
                                  END};

    TVXDataClassObject r(MainClass());
    r.GetDword("Cislo") = 123;
    r.GetDouble("Cena") = 1234.5;
    // Holds each character that needs escaping here. The text has 22 characters and about 42 once
    // escaped, yet passes maxLen(30): the limit counts the value, not its written form.
    r.GetString("Nazev") = "Dům \"U lípy\" & <sklep>"_vx;
    r.GetString("Datum") = "5.3.2008";
    // A year is written with at least four digits, so 812 becomes 0812.
    r.GetInt16("Rok") = 812;
    r.GetDouble("Plocha") = 1234567;
    // The blank between the thousands is dropped and leaves 1234.
    r.GetString("Text") = "1 234";
    r.GetByte("Kod") = 1;
    // Bits 0 and 2 are set, which gives two "Bit" lines with 0 and 2.
    r.GetWord("Priznaky") = 0x0005;
    r.GetBookCode("Kniha") = "DUM";
    r.GetByte("KnihaIdx") = 0;
    // Three bytes fill one Base64 group exactly: "abc" becomes "YWJj" with no padding.
    r.GetFile("Foto")->GetFile()->Write("abc", 3);
    // The nested record has to be made before the next line can fill it.
    r.CreateDataObject("Adresa");
    static_cast<TVXDataClassObject*>(r.GetDataObject("Adresa"))->GetString("Nazev") = "Brno";
    for (const char* name : {"první", "druhá"}) {
        auto* e = new TVXDataClassObject(EntryClass());
        e->GetString("Nazev") = Utf8ToVX(name);
        // The entry is handed to the list and not deleted here.
        r.GetList("Polozky")->Insert(e);
    }

    // The expected text is kept in Windows-1250 and converted for the UTF-8 pass, so both
    // encodings are held to one document. Each level is indented by two blanks, lines end in CR
    // LF, and an element with attributes but no content closes itself.
    const std::string body = Cz("<Doc xmlns=\"urn:test\">\r\n"
                                "  <CisloLV>123</CisloLV>\r\n"
                                "  <Cena>1234.50</Cena>\r\n"
                                "  <Nazev>Dům &quot;U lípy&quot; &amp; &lt;sklep&gt;</Nazev>\r\n"
                                "  <Datum>2008-03-05</Datum>\r\n"
                                "  <Rok>0812</Rok>\r\n"
                                "  <Plocha>1234567</Plocha>\r\n"
                                "  <Cislo>1234</Cislo>\r\n"
                                "  <Adresa>\r\n"
                                "    <Obec>Brno</Obec>\r\n"
                                "  </Adresa>\r\n"
                                "  <Polozky>\r\n"
                                "    <Polozka>první</Polozka>\r\n"
                                "    <Polozka>druhá</Polozka>\r\n"
                                "  </Polozky>\r\n"
                                "  <Jmeno>první</Jmeno>\r\n"
                                "  <Jmeno>druhá</Jmeno>\r\n"
                                "  <Kod>\r\n"
                                "    <Jedna>1</Jedna>\r\n"
                                "  </Kod>\r\n"
                                "  <Priznaky>\r\n"
                                "    <Bit>0</Bit>\r\n"
                                "    <Bit>2</Bit>\r\n"
                                "  </Priznaky>\r\n"
                                "  <Kniha key=\"20\" cis_p1=\"DUM\" />\r\n"
                                "  <KnihaIdx key=\"10\" cis_p1=\"BYT\" />\r\n"
                                "  <Prazdny typ=\"x&amp;y\" />\r\n"
                                "  <Foto>YWJj</Foto>\r\n"
                                "  <Zvlastni>\r\n"
                                "    <Vlastni>od handleru</Vlastni>\r\n"
                                "  </Zvlastni>\r\n"
                                "  <Druha>b</Druha>\r\n"
                                "</Doc>\r\n");
    const std::string dir = testutils::MakeTempDir("full");
    // The same tables and record go through twice, so the first export must leave them fit for a
    // second one.
    for (const XSD::Encoding_t encoding : {XSD::WCP1250, XSD::UTF8}) {
        x.XMLFormat = encoding;
        // Catches the message boxes shown while it is in scope; a clean export shows none.
        testutils::MessageBoxRecorder boxes;
        ASSERT_TRUE(x.ExportToXml(root, &r, false)) << VXToUtf8(x.GetErrors());
        EXPECT_TRUE(boxes.Shown().empty());
        EXPECT_EQ(VXToUtf8(x.GetErrors()), "");
        std::string expected =
            encoding == XSD::WCP1250
                ? "<?xml version=\"1.0\" encoding=\"Windows-1250\"?>\r\n" + body
                : "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n" + VXToUtf8(TVXString(body.c_str()));
        const std::string xml = Memory();
        EXPECT_EQ(xml, expected) << "encoding " << int(encoding);
        // The file name carries the number of the encoding; the schema check below counts on doc0
        // and doc1.
        const std::string file = dir + "/doc" + std::to_string(int(encoding)) + ".xml";
        testutils::WriteBytes(file, xml);
        // With --noout xmllint is silent about a well-formed file. Its complaints go to the error
        // stream, which is joined to the output, so an empty answer means success.
        EXPECT_EQ(testutils::RunCommand("xmllint --noout '" + file + "' 2>&1"), "");
    }
    // The chosen alternative took the choice's occurrence in the table.
    EXPECT_EQ(alt1[0].occur, XSD::Required);

    // The restricted values under a schema with the same facets.
    const std::string xsd = dir + "/doc.xsd";
    // The first five elements have the facets of the table: minInclusive 1 for pPosInt, 10000000
    // for maxIncl(1e7), two fraction digits and a length of 30. The xs:any with processContents
    // "skip" lets the remaining elements through unchecked, so a new element placed among the
    // first five needs a line here as well.
    testutils::WriteBytes(
        xsd,
        "<?xml version=\"1.0\"?>\n"
        "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" targetNamespace=\"urn:test\" "
        "xmlns=\"urn:test\" elementFormDefault=\"qualified\">\n"
        " <xs:element name=\"Doc\"><xs:complexType><xs:sequence>\n"
        "  <xs:element name=\"CisloLV\"><xs:simpleType><xs:restriction base=\"xs:int\">"
        "<xs:minInclusive value=\"1\"/></xs:restriction></xs:simpleType></xs:element>\n"
        "  <xs:element name=\"Cena\"><xs:simpleType><xs:restriction base=\"xs:decimal\">"
        "<xs:maxInclusive value=\"10000000\"/><xs:fractionDigits "
        "value=\"2\"/></xs:restriction></xs:simpleType></xs:element>\n"
        "  <xs:element name=\"Nazev\"><xs:simpleType><xs:restriction base=\"xs:string\">"
        "<xs:maxLength value=\"30\"/></xs:restriction></xs:simpleType></xs:element>\n"
        "  <xs:element name=\"Datum\" type=\"xs:date\"/>\n"
        "  <xs:element name=\"Rok\" type=\"xs:gYear\"/>\n"
        "  <xs:any processContents=\"skip\" namespace=\"##any\" minOccurs=\"0\" maxOccurs=\"unbounded\"/>\n"
        " </xs:sequence></xs:complexType></xs:element>\n"
        "</xs:schema>\n");
    // One call checks both encodings. xmllint reports "validates" for each file on the error
    // stream, hence the joined streams and the exact text below.
    const std::string verdict = testutils::RunCommand("xmllint --noout --schema '" + xsd + "' '" + dir +
                                                      "/doc0.xml' '" + dir + "/doc1.xml' 2>&1");
    EXPECT_EQ(verdict, dir + "/doc0.xml validates\n" + dir + "/doc1.xml validates\n");
}

namespace {

// A document of one required child labelled "Pole|Sekce".
struct OneChild {
    explicit OneChild(XSD::Element child) {
        rows[0] = child;
        // Replaces whatever label the child came with, so each message has the same heading.
        rows[0].hlaska = label.c_str();
        rows[1] = END;
        root[0] = {"Doc", XSD::ComplexType, XSD::pnoRestr, nullptr, 0,
                   rows,  nullptr,          XSD::Required, nullptr, nullptr};
        root[1] = END;
    }
    // The part before the bar names the field, the part behind it the section. Messages turn them
    // round: the section is the heading, the field comes below it.
    std::string label = Cz("Pole|Sekce");
    XSD::Element rows[2];
    XSD::Element root[2];
};

} // namespace

TEST_F(XsdExporterTest, ValueFaultsGoUnderTheElementsPath) {
    static XSD::Element one[] = {
        {"Jedna", XSD::String, XSD::pnoRestr, nullptr, 0, nullptr, nullptr, XSD::Required, "1", nullptr},
        END};
    static XSD::ElementArrayDefs choices[] = {{1, one}, {XSD::EndOfChoices, nullptr}};
    static XSD::Element bitRows[] = {Leaf("Bit", XSD::Integer, "Value", dtDword), END};
    struct Case {
        const char* name;
        XSD::Element child;
        std::function<void(TVXDataClassObject&)> fill;
        // An empty text, not null, marks the cases that must pass.
        const char* fault;   // UTF-8; empty: the export passes
        const char* written; // the child's line when it passes
    };
    // The dates meet both sides of the upper limit: 31.12.2099 passes and 1.1.2100 does not. The
    // minus of -12 stands before the four digits, "-0012". "12,5" gets two decimals, "12.50", even
    // without a restriction. A Dword left alone counts as missing, not as 0. In 0x81 the bits 0
    // and 7 are set, in 0x80000002 the bits 1 and 31, so the top bit of each width is covered.
    // Code 5 has no row in the choices, and index 7 lies past the two rows of the book.
    const std::vector<Case> cases = {
        {"date", Leaf("D", XSD::Date, "Datum", dtString),
         [](auto& r) { r.GetString("Datum") = "31.12.2099"; }, "", "<D>2099-12-31</D>"},
        {"date with a short year", Leaf("D", XSD::Date, "Datum", dtString),
         [](auto& r) { r.GetString("Datum") = "5.3.08"; },
         "- Chybně zadaný formát datumu. formát = den.mesíc.rok", nullptr},
        {"no such day", Leaf("D", XSD::Date, "Datum", dtString),
         [](auto& r) { r.GetString("Datum") = "30.2.2008"; },
         "- Chybně zadaný formát datumu. formát = den.mesíc.rok", nullptr},
        {"date out of range", Leaf("D", XSD::Date, "Datum", dtString),
         [](auto& r) { r.GetString("Datum") = "1.1.2100"; },
         "- Datum není zadán v povoleném rozsahu: 1.1.1900 - 31.12.2099", nullptr},
        {"no date", Leaf("D", XSD::Date, "Datum", dtString), [](auto&) {}, " Chybí vyplněna povinná položka",
         nullptr},
        {"year 0", Leaf("R", XSD::Year, "Rok", dtInt16), [](auto& r) { r.GetInt16("Rok") = 0; },
         "Rok nesmí být 0", nullptr},
        {"negative year", Leaf("R", XSD::Year, "Rok", dtInt16), [](auto& r) { r.GetInt16("Rok") = -12; }, "",
         "<R>-0012</R>"},
        {"a number that is none", Leaf("C", XSD::Integer, "Text", dtString),
         [](auto& r) { r.GetString("Text") = "abc"; }, "Chybně zadané číslo. Hodnota=abc", nullptr},
        {"a Czech decimal", Leaf("C", XSD::Decimal, "Text", dtString),
         [](auto& r) { r.GetString("Text") = "12,5"; }, "", "<C>12.50</C>"},
        {"a double rounds for an integer", Leaf("C", XSD::Integer, "Cena", dtDouble),
         [](auto& r) { r.GetDouble("Cena") = 12.6; }, "", "<C>13</C>"},
        {"a Dword not given", Leaf("C", XSD::Integer, "Cislo", dtDword), [](auto&) {},
         " Chybí vyplněna povinná položka", nullptr},
        {"flags of a Byte",
         {"F", XSD::FlagSet, XSD::pnoRestr, "Kod", dtByte, bitRows, nullptr, XSD::Required, nullptr, nullptr},
         [](auto& r) { r.GetByte("Kod") = 0x81; },
         "",
         "<F>\r\n    <Bit>0</Bit>\r\n    <Bit>7</Bit>\r\n  </F>"},
        {"flags of a Dword",
         {"F", XSD::FlagSet, XSD::pnoRestr, "Cislo", dtDword, bitRows, nullptr, XSD::Required, nullptr,
          nullptr},
         [](auto& r) { r.GetDword("Cislo") = 0x80000002u; },
         "",
         "<F>\r\n    <Bit>1</Bit>\r\n    <Bit>31</Bit>\r\n  </F>"},
        {"no matching choice",
         {"K", XSD::CodeChoice, XSD::pnoRestr, "Kod", dtByte, choices, nullptr, XSD::Required, nullptr,
          nullptr},
         [](auto& r) { r.GetByte("Kod") = 5; },
         " neni vybrana hodnota hodnota",
         nullptr},
        {"a code-book index past the table",
         {"B", XSD::BookCode, XSD::pnoRestr, "KnihaIdx", dtByte, nullptr, const_cast<BookCodeItem*>(Book()),
          XSD::Required, nullptr, nullptr},
         [](auto& r) { r.GetByte("KnihaIdx") = 7; },
         " chybně vybraná položka",
         nullptr},
    };
    // Table and record are new for each case, but the exporter is the fixture's. The exact
    // comparison of the messages therefore also shows that an export starts without those of the
    // one before.
    for (const Case& c : cases) {
        OneChild doc(c.child);
        TVXDataClassObject r(MainClass());
        c.fill(r);
        x.XMLFormat = XSD::WCP1250;
        testutils::MessageBoxRecorder boxes;
        const bool passed = x.ExportToXml(doc.root, &r, false);
        // A wrong value is reported through GetErrors; boxes are kept for faults of the schema and
        // for questions.
        EXPECT_TRUE(boxes.Shown().empty()) << c.name;
        if (!*c.fault) {
            EXPECT_TRUE(passed) << c.name << ": " << VXToUtf8(x.GetErrors());
            // The two blanks before the value indent its first line. Cases with several lines
            // bring the indentation of the others themselves.
            EXPECT_EQ(Memory(), "<?xml version=\"1.0\" encoding=\"Windows-1250\"?>\r\n<Doc>\r\n  " +
                                    std::string(c.written) + "\r\n</Doc>\r\n")
                << c.name;
            continue;
        }
        EXPECT_FALSE(passed) << c.name;
        // The section stands between asterisks, then come the field and the fault on one line,
        // closed by a single line feed.
        EXPECT_EQ(VXToUtf8(x.GetErrors()), std::string("***Sekce***\n  #Pole - ") + c.fault + "\n") << c.name;
    }
}

TEST_F(XsdExporterTest, AnAdjustedValueGoesOutOnlyAfterYes) {
    const std::string label = Cz("Název|Hlavička");
    // One row is one run: the restriction and occurrence, the user's answer, and what must come of
    // it.
    struct Case {
        const char* name;
        XSD::Restriction* restriction;
        uint8_t occur;
        int answer;
        // Whether the question is expected at all, which is not the case when no adjusted value
        // can be offered.
        bool asked;
        bool passed;
        const char* written; // null: the element is left out
        const char* errors;
        const char* warnings;
    };
    // "Dlouhý" has 6 characters; under maxLen(5) the value offered is the first five, "Dlouh".
    const char* cut = "Řetězec musí být pro odeslání zarovnán na délku 5 znaků.Zarovnaný řetězec=\"Dlouh\"";
    // The same message is an error for a required element and a warning for an optional one. The
    // cases keep pointers into this string and the next, so both must outlive them.
    const std::string refused = std::string("***Hlavička***\n  #Název - ") + cut + "\n";
    const std::string tooShort = std::string("***Hlavička***\n  #Název - ") +
                                 "Řetězec musí mít minimální délku 10 znaků. Hodnota=\"Dlouhý\"\n";
    // After "no" a required element fails the export, while an optional one is left out and the
    // export passes. A text that is too short cannot be mended by cutting: 6 characters against
    // minLen(10) fail at once, without a question, although the answer would be "yes".
    const std::vector<Case> cases = {
        {"yes", &XSD::maxLen(5), XSD::Required, IDYES, true, true, "<N>Dlouh</N>", "", ""},
        {"no", &XSD::maxLen(5), XSD::Required, IDNO, true, false, nullptr, refused.c_str(), ""},
        {"no, optional", &XSD::maxLen(5), XSD::Optional, IDNO, true, true, nullptr, "", refused.c_str()},
        {"cannot be sent", &XSD::minLen(10), XSD::Required, IDYES, false, false, nullptr, tooShort.c_str(),
         ""},
    };
    for (const Case& c : cases) {
        XSD::Element rows[] = {{"N", XSD::String, c.restriction, "Nazev", dtString, nullptr, nullptr, c.occur,
                                nullptr, label.c_str()},
                               END};
        XSD::Element root[] = {{"Doc", XSD::ComplexType, XSD::pnoRestr, nullptr, 0, rows, nullptr,
                                XSD::Required, nullptr, nullptr},
                               END};
        TVXDataClassObject r(MainClass());
        r.GetString("Nazev") = "Dlouhý"_vx;
        x.XMLFormat = XSD::UTF8;
        // The recorder answers each box with the value of the case.
        testutils::MessageBoxRecorder boxes(c.answer);
        EXPECT_EQ(x.ExportToXml(root, &r, false), c.passed) << c.name;
        // This check has to end the test on failure, because the lines below read the first box.
        ASSERT_EQ(boxes.Shown().size(), c.asked ? 1u : 0u) << c.name;
        if (c.asked) {
            EXPECT_EQ(boxes.Shown()[0].title, "Chybné data");
            EXPECT_EQ(boxes.Shown()[0].flags & MB_YESNO, MB_YESNO);
            // Here section and field are joined by an arrow, and the message about the cut stands
            // between the statement and the question.
            EXPECT_EQ(boxes.Shown()[0].text,
                      std::string("Hlavička->Název : zadaná hodnota neodpovídá její specifikaci "
                                  "podle banky.\n") +
                          cut + "\nChcete do výstupu zařadit takto upravenou hodnotu?")
                << c.name;
        }
        EXPECT_EQ(VXToUtf8(x.GetErrors()), c.errors) << c.name;
        EXPECT_EQ(VXToUtf8(x.GetWarnings()), c.warnings) << c.name;
        // After a failed export there is no document to compare. When the element is left out,
        // "Doc" still has its opening and closing tags on lines of their own.
        if (c.passed) {
            EXPECT_EQ(Memory(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Doc>\r\n" +
                                    (c.written ? "  " + std::string(c.written) + "\r\n" : std::string()) +
                                    "</Doc>\r\n")
                << c.name;
        }
    }
}

TEST_F(XsdExporterTest, SchemaAndHandlerFaultsStopTheExportWithABox) {
    static XSD::Element plain[] = {Leaf("N", XSD::String, "Nazev", dtString), END};
    // A single alternative, so 0 is the one valid index.
    static XSD::Element alternatives[] = {
        {"A", XSD::ComplexType, XSD::pnoRestr, nullptr, 0, plain, nullptr, XSD::Required, nullptr, nullptr},
        END};
    struct Case {
        const char* name;
        XSD::Element child;
        // Takes away a handler before the export; null where the fault lies in the table itself.
        std::function<void(TVXXSDExporter&)> change;
        const char* box;
    };
    // Each row breaks one thing and leaves the rest in order, so the box names that fault alone.
    // The missing occurrence handler is reported even though the element is already Required.
    const std::vector<Case> cases = {
        {"no occurrence handler", Leaf("N", XSD::String, "Nazev", dtString),
         [](TVXXSDExporter& e) { e.OnEditOccurance = nullptr; }, "OnEditOccurance neni definovan"},
        {"no value handler", Leaf("N", XSD::String, "Nazev", dtString),
         [](TVXXSDExporter& e) { e.OnEditValue = nullptr; },
         "Neni definovan handler TVXXSDExporter::OnEditValue"},
        {"no children",
         {"X", XSD::ComplexType, XSD::pnoRestr, nullptr, 0, nullptr, nullptr, XSD::Required, nullptr,
          nullptr},
         nullptr,
         "X-ComplexType Error - nextElement neexistuje"},
        {"no restriction",
         {"N", XSD::String, nullptr, "Nazev", dtString, nullptr, nullptr, XSD::Required, nullptr, nullptr},
         nullptr,
         "N:TVXXSDExporter::ProcessSimpleType Error:Neni definovana restrikce"},
        {"an unreadable type", Leaf("N", XSD::Integer, "Adresa", dtDataObject), nullptr,
         "N:TVXXSDExporter::GetIntegerData: Neznamy typ reference"},
        {"a kind without a value", Leaf("N", XSD::SpecialType, nullptr, 0),
         [](TVXXSDExporter& e) { e.OnProcessSpecialType = nullptr; },
         "N:Neni definovan handler OnProcessSpecialType"},
        {"an alternative past the end",
         {"V", XSD::HandlerChoice, XSD::pnoRestr, nullptr, 0, alternatives, nullptr, XSD::Required, nullptr,
          nullptr},
         nullptr,
         "V:HandlerChoice Error: neplatny index alternativy"},
    };
    for (const Case& c : cases) {
        // A new exporter for each case, since a case may remove handlers; those of the fixture
        // stay complete for the end of the test.
        TVXXSDExporter e;
        e.OnEditOccurance = x.OnEditOccurance;
        e.OnEditValue = x.OnEditValue;
        e.OnProcessSpecialType = x.OnProcessSpecialType;
        // Index 1 is one past the single alternative, which is what the last case needs.
        e.OnProcessChoices = [](TVXXSDExporter*, char, XSD::Element*, TVXDataObject*) { return 1; };
        // Must come after the handlers are set, or the assignments above would put the removed one
        // back.
        if (c.change) c.change(e);
        OneChild doc(c.child);
        TVXDataClassObject r(MainClass());
        // The item has a value, so that a missing one cannot be the reason for the failure.
        r.GetString("Nazev") = "a";
        testutils::MessageBoxRecorder boxes;
        EXPECT_FALSE(e.ExportToXml(doc.root, &r, false)) << c.name;
        // Exactly one box: the export stops at the first fault and does not report it again on the
        // way out.
        ASSERT_EQ(boxes.Shown().size(), 1u) << c.name;
        EXPECT_EQ(boxes.Shown()[0].text, c.box) << c.name;
        EXPECT_EQ(boxes.Shown()[0].title, "Chyba!!") << c.name;
    }

    // Nothing to write before an export.
    TVXXSDExporter fresh;
    testutils::MessageBoxRecorder boxes;
    // Any address that is not null will do; it is not read through. The check below then proves
    // that the failed call set the pointer to null itself.
    TMemoryStream* stream = reinterpret_cast<TMemoryStream*>(&fresh);
    EXPECT_FALSE(fresh.GenerateMemoryStream(stream));
    EXPECT_EQ(stream, nullptr);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "m_root == NULL");
    EXPECT_EQ(boxes.Shown()[0].title, "Chyba při ukládání do souboru!!");
    // The fault was told in the box and does not also appear among the errors of the values.
    EXPECT_EQ(VXToUtf8(fresh.GetErrors()), "");

    // An item that its handler left undecided stops the test of the tree, for the caller.
    occurance = XSD::NotSet;
    OneChild doc(Leaf("Nevim", XSD::String, "Nazev", dtString, XSD::NotSet));
    TVXDataClassObject r(MainClass());
    try {
        // The export must leave by an exception here, not return false; reaching the next line is
        // the failure.
        x.ExportToXml(doc.root, &r, false);
        ADD_FAILURE() << "no exception";
    } catch (const EVXException& e) {
        EXPECT_STREQ(e.what(), "Nevim:neznama occurance(occur == NotSet)");
    }
}

TEST_F(XsdExporterTest, FilesAreReplacedOnlyByACompleteDocument) {
    const std::string dir = testutils::MakeTempDir("files");
    const std::string path = dir + "/export.xml";
    // Known old content, by which the test can tell whether the file was touched.
    testutils::WriteBytes(path, "stary");
    x.XMLFileName = path.c_str();
    x.XMLFormat = XSD::WCP1250;
    OneChild doc(Leaf("N", XSD::String, "Nazev", dtString));
    TVXDataClassObject r(MainClass());
    r.GetString("Nazev") = "Dům"_vx;

    // A walk that stopped leaves an untested tree: nothing replaces the earlier file.
    {
        // Without this handler the walk stops with a box of its own, which is the first of the two
        // counted below.
        x.OnEditValue = nullptr;
        testutils::MessageBoxRecorder boxes;
        EXPECT_FALSE(x.ExportToXml(doc.root, &r, false));
        // The tree was not tested to the end, so its root has no known status and the writer
        // refuses before touching the file.
        EXPECT_FALSE(x.GenerateFile());
        ASSERT_EQ(boxes.Shown().size(), 2u);
        EXPECT_EQ(boxes.Shown()[1].text, "Doc:Export error:Unknown status.");
        EXPECT_EQ(boxes.Shown()[1].title, "Chyba při ukládání do souboru!!");
        EXPECT_EQ(testutils::ReadBytes(path), "stary");
        try {
            // With true the export also writes the file. The same refusal then reaches the caller
            // as an exception, where GenerateFile showed a box and returned false.
            x.ExportToXml(doc.root, &r, true);
            ADD_FAILURE() << "no exception";
        } catch (const EVXException& e) {
            EXPECT_STREQ(e.what(), "Doc:Export error:Unknown status.");
        }
        EXPECT_EQ(testutils::ReadBytes(path), "stary");
    }
    // Puts the handler back; from here on the exports are meant to succeed.
    x.OnEditValue = [](TVXXSDExporter*, XSD::Element*, TVXString&, double&, TVXDataObject*) { return true; };
    const std::string expected =
        Cz("<?xml version=\"1.0\" encoding=\"Windows-1250\"?>\r\n<Doc>\r\n  <N>Dům</N>\r\n</Doc>\r\n");
    ASSERT_TRUE(x.ExportToXml(doc.root, &r, false));
    // The export with false left the old file alone in the steps above; this call is what replaces
    // it.
    EXPECT_TRUE(x.GenerateFile());
    EXPECT_EQ(testutils::ReadBytes(path), expected);
    // Without removing the file, the next check could be met by what GenerateFile wrote just
    // before.
    std::remove(path.c_str());
    ASSERT_TRUE(x.ExportToXml(doc.root, &r, true));
    EXPECT_EQ(testutils::ReadBytes(path), expected);
    EXPECT_EQ(testutils::RunCommand("xmllint --noout '" + path + "' 2>&1"), "");

    // A file that cannot be made is reported, and the export counts as failed.
    x.XMLFileName = (dir + "/no/such/folder/x.xml").c_str();
    testutils::MessageBoxRecorder boxes;
    EXPECT_FALSE(x.ExportToXml(doc.root, &r, true));
    EXPECT_FALSE(x.GenerateFile());
    EXPECT_EQ(boxes.Shown().size(), 2u);
}

TEST_F(XsdExporterTest, RichItemsGiveThePlainTextOfTheInstalledConverter) {
    OneChild doc(Leaf("P", XSD::String, "Popis", dtRichText));
    TVXDataClassObject r(MainClass());
    // The stored text goes to the converter as it is, which is why the braces turn up in the
    // document.
    r.GetRichText("Popis")->SetRtfText("{\\rtf1 text}");
    x.XMLFormat = XSD::WCP1250;
    // Without a converter a rich item is empty, and the required element is missing.
    SetXSDRichPlainText(nullptr);
    EXPECT_FALSE(x.ExportToXml(doc.root, &r, false));
    // The prefix proves that the text came from the converter. The line break it adds at the end
    // must not reach the element.
    SetXSDRichPlainText([](const TWPRtfStorage& storage) {
        return TVXString(("plain:" + std::string(storage.RtfText()) + "\r\n").c_str());
    });
    EXPECT_TRUE(x.ExportToXml(doc.root, &r, false));
    // The converter is removed before the document is written: the text was already taken during
    // the export, so the output still has it.
    SetXSDRichPlainText(nullptr);
    EXPECT_EQ(Memory(), "<?xml version=\"1.0\" encoding=\"Windows-1250\"?>\r\n<Doc>\r\n  <P>plain:{\\rtf1 "
                        "text}</P>\r\n</Doc>\r\n");
}

namespace {

// "Nazev" one row later than in the entries' class, behind a text of its own.
TVXDataClass* ShiftedClass() {
    // "Jiny" takes the place that "Nazev" has in the entries' class. An exporter that reused the
    // row position of the first entry would read the wrong text here.
    static DataItem rows[] = {{"Jiny", dtString, 0, 0, 0, 1, nullptr},
                              {"Nazev", dtString, 0, 0, 0, 1, nullptr},
                              {nullptr, 0, 0, 0, 0, 0, nullptr}};
    static TVXDataClass dc("DC_XSDT_SHIFTED", 0, rows);
    return &dc;
}

// "Nazev" where the entries' class has it, holding a number.
TVXDataClass* NumberClass() {
    // Same name and same position, but another type, so neither of the two is enough to tell that
    // the item can be read as text.
    static DataItem rows[] = {{"Nazev", dtDword, 0, 0, 0, 1, nullptr}, {nullptr, 0, 0, 0, 0, 0, nullptr}};
    static TVXDataClass dc("DC_XSDT_NUMBER", 0, rows);
    return &dc;
}

} // namespace

TEST_F(XsdExporterTest, ListEntriesOfOtherClassesGiveTheirOwnItems) {
    // Optional, so that the entry without a usable name is passed over and does not fail the
    // export.
    static XSD::Element entryRows[] = {Leaf("Polozka", XSD::String, "Nazev", dtString, XSD::Optional), END};
    static XSD::Element rows[] = {{"Polozky", XSD::List, XSD::pnoRestr, "Polozky", 15, entryRows, nullptr,
                                   XSD::Required, nullptr, nullptr},
                                  END};
    static XSD::Element root[] = {
        {"Doc", XSD::ComplexType, XSD::pnoRestr, nullptr, 0, rows, nullptr, XSD::Required, nullptr, nullptr},
        END};
    TVXDataClassObject r(MainClass());
    TVXList* list = r.GetList("Polozky");
    // Makes an entry of the given class, fills it and then hands it to the list, so the order of
    // the calls below is the order in the document.
    const auto add = [list](TVXDataClass* dataClass, const std::function<void(TVXDataClassObject&)>& fill) {
        auto* e = new TVXDataClassObject(dataClass);
        fill(*e);
        list->Insert(e);
    };
    // Entries of the first class return after each of the others. What was found for another class
    // must not be carried over to them.
    add(EntryClass(), [](auto& e) { e.GetString("Nazev") = "prvni"; });
    add(ShiftedClass(), [](auto& e) {
        // Must not show up in the document; it sits where the first class has its name.
        e.GetString("Jiny") = "spatne";
        e.GetString("Nazev") = "druha";
    });
    add(EntryClass(), [](auto& e) { e.GetString("Nazev") = "treti"; });
    // A number is no text: the entry has no name.
    add(NumberClass(), [](auto& e) { e.GetDword("Nazev") = 7; });
    // A record that reads its items from a nested one.
    add(MainClass(), [](auto& e) {
        e.GetString("Nazev") = "vnejsi";
        e.CreateDataObject("Adresa");
        static_cast<TVXDataClassObject*>(e.GetDataObject("Adresa"))->GetString("Nazev") = "ctvrta";
        // From here the export finds the items of the nested record: "Nazev" gives "ctvrta", not
        // "vnejsi". The nested record has to exist by then.
        e.SetRoot("Adresa");
    });
    add(EntryClass(), [](auto& e) { e.GetString("Nazev") = "pata"; });

    x.XMLFormat = XSD::WCP1250;
    ASSERT_TRUE(x.ExportToXml(root, &r, false)) << VXToUtf8(x.GetErrors());
    // Six entries give five lines: the one that holds the number 7 leaves no element at all.
    EXPECT_EQ(Memory(), "<?xml version=\"1.0\" encoding=\"Windows-1250\"?>\r\n<Doc>\r\n  <Polozky>\r\n"
                        "    <Polozka>prvni</Polozka>\r\n    <Polozka>druha</Polozka>\r\n"
                        "    <Polozka>treti</Polozka>\r\n    <Polozka>ctvrta</Polozka>\r\n"
                        "    <Polozka>pata</Polozka>\r\n  </Polozky>\r\n</Doc>\r\n");

    // A class made anew where an earlier one was, with its rows in another order.
    static XSD::Element named[] = {Leaf("N", XSD::String, "Nazev", dtString), END};
    static XSD::Element doc[] = {
        {"Doc", XSD::ComplexType, XSD::pnoRestr, nullptr, 0, named, nullptr, XSD::Required, nullptr, nullptr},
        END};
    // The two tables have the same rows in opposite order, so a position remembered from the first
    // one points to "Jiny" in the second.
    DataItem first[] = {{"Nazev", dtString, 0, 0, 0, 1, nullptr},
                        {"Jiny", dtString, 0, 0, 0, 1, nullptr},
                        {nullptr, 0, 0, 0, 0, 0, nullptr}};
    DataItem second[] = {{"Jiny", dtString, 0, 0, 0, 1, nullptr},
                         {"Nazev", dtString, 0, 0, 0, 1, nullptr},
                         {nullptr, 0, 0, 0, 0, 0, nullptr}};
    // Both classes are built in this one piece of memory and so have the same address. An exporter
    // that knew a class by its address alone would take the second for the first and write
    // "spatne".
    alignas(TVXDataClass) unsigned char room[sizeof(TVXDataClass)];
    for (DataItem* classRows : {first, second}) {
        auto* dataClass = new (room) TVXDataClass(nullptr, 0, classRows, 0, nullptr, nullptr, false);
        {
            // The record lives in a block of its own, because it must be gone before its class is
            // destroyed.
            TVXDataClassObject e(dataClass);
            e.GetString("Nazev") = "jmeno";
            e.GetString("Jiny") = "spatne";
            ASSERT_TRUE(x.ExportToXml(doc, &e, false));
            EXPECT_EQ(Memory(), "<?xml version=\"1.0\" encoding=\"Windows-1250\"?>\r\n<Doc>\r\n"
                                "  <N>jmeno</N>\r\n</Doc>\r\n");
        }
        // An object built by placement new has to be destroyed by hand; the memory itself belongs
        // to the array and is used again in the next round.
        dataClass->~TVXDataClass();
    }
}

// Optional items without a value are left out of the tree; nothing of what the export writes or
// reports may change by it.
TEST_F(XsdExporterTest, EmptyOptionalItemsChangeNeitherTheDocumentNorTheMessages) {
    // The labels are locals, so the tables that point to them are not static, unlike the choices,
    // which hold no label.
    const std::string groupLabel = Cz("Skupina|Sekce"), noteLabel = Cz("Poznámka|Sekce");
    // A choice without children: its row can match but adds no element.
    static XSD::Element none[] = {END};
    static XSD::ElementArrayDefs choices[] = {{1, none}, {XSD::EndOfChoices, nullptr}};
    // Neither item is filled in the record below, which leaves the group without a single child.
    XSD::Element group[] = {Leaf("A", XSD::String, "Nazev", dtString, XSD::Optional),
                            Leaf("B", XSD::Integer, "Cislo", dtDword, XSD::Optional), END};
    // The choice has neither name nor label. Its fault is therefore filed under "Poznamka", the
    // item made before it, even though that item is empty and does not reach the document.
    XSD::Element rows[] = {
        // A required group of empty items is still there: written, and not missing.
        {"Skupina", XSD::ComplexType, XSD::pnoRestr, nullptr, 0, group, nullptr, XSD::Required, nullptr,
         groupLabel.c_str()},
        // A fault found before the next item is made goes to the empty item before it.
        Leaf("Poznamka", XSD::String, "Datum", dtString, XSD::Optional, XSD::pnoRestr, noteLabel.c_str()),
        {"", XSD::CodeChoice, XSD::pnoRestr, "Text", dtString, choices, nullptr, XSD::Optional, nullptr,
         nullptr},
        // The last item of the document empty too.
        Leaf("Konec", XSD::String, "Datum", dtString, XSD::Optional),
        END};
    XSD::Element root[] = {
        {"Doc", XSD::ComplexType, XSD::pnoRestr, nullptr, 0, rows, nullptr, XSD::Required, nullptr, nullptr},
        END};
    TVXDataClassObject r(MainClass());
    // The choice needs a number, and "abc" is none. As the choice is optional, this ends as a
    // warning and the export passes.
    r.GetString("Text") = "abc";

    x.XMLFormat = XSD::WCP1250;
    testutils::MessageBoxRecorder boxes;
    ASSERT_TRUE(x.ExportToXml(root, &r, false)) << VXToUtf8(x.GetErrors());
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(VXToUtf8(x.GetErrors()), "");
    // The heading and field come from the label of "Poznamka", which shows that the empty item was
    // still known when the fault was found.
    EXPECT_EQ(VXToUtf8(x.GetWarnings()), "***Sekce***\n  #Poznámka - Chybně zadané číslo. Hodnota=abc\n");
    // The required group keeps an opening and a closing tag on separate lines; it is not shortened
    // to one tag, and the empty items around it leave no trace.
    EXPECT_EQ(Memory(), "<?xml version=\"1.0\" encoding=\"Windows-1250\"?>\r\n<Doc>\r\n  <Skupina>\r\n"
                        "  </Skupina>\r\n</Doc>\r\n");
}
