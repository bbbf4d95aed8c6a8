// The XML export of records: exact bytes of the three documents for small classes in every flavour,
// and xmllint as the judge of well-formedness and of the schema against the document.

#include "RtfStorage.h"
#include "TestUtils.h"
#include "VXBasic.h"
#include "VXDataClass.h"
#include "VXDataClassObject.h"
#include "VXExpression.h"
#include "VXFile.h"
#include "VXList.h"
#include "VXStream.h"
#include "VXXMLInterface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using testutils::ReadBytes;
using testutils::RunCommand;

namespace {

// Builds its item table and class once, as function-local statics, and hands out the same pointer
// on each call. The names carry a blank and a non-ASCII letter so that the flavours have something
// to rewrite: "Cena celkem" becomes Cena_celkem or, in the Fennik flavour, CenaCelkem.
TVXDataClass* SmallClass() {
    // The rows keep the raw pointers that c_str() returns, so both strings have to be static like
    // the table and be initialised before it.
    static TVXString cena = "Cena celkem";
    static TVXString cislo = "Číslo odhadu"_vx;
    // The row with a null name ends the table. The sixth column is 1 for items that are exported
    // normally and 0 for "Interni", which appears only with SaveAll.
    static DataItem rows[] = {
        {cena.c_str(), dtDouble, 0, 0, 0, 1, nullptr},
        {cislo.c_str(), dtString, 0, 0, 0, 1, nullptr},
        {"Interni", dtInt32, 0, 0, 0, 0, nullptr},
        {nullptr, 0, 0, 0, 0, 0, nullptr},
    };
    static TVXDataClass dc("DC VECNA THU", 0, rows);
    return &dc;
}

// The one-item record class that FullClass uses both for the entries of its list and for its
// nested records.
TVXDataClass* EntryClass() {
    static DataItem rows[] = {
        {"Nazev", dtString, 0, 0, 0, 1, nullptr},
        {nullptr, 0, 0, 0, 0, 0, nullptr},
    };
    static TVXDataClass dc("DC_OBJECT", 0, rows);
    return &dc;
}

// Covers the item types along with the awkward cases: an item name that is no legal XML name, a
// nested record that FillFull never creates ("Chybi") and an item that is not saved ("Skryte").
// Tests look for exact element names and order, so a new row also changes what the schema and DTD
// of this class contain.
TVXDataClass* FullClass() {
    static DataItem rows[] = {
        {"Ano", dtBool, 0, 0, 0, 1, nullptr},
        {"Stav", dtByte, 0, 0, 0, 1, nullptr},
        {"Slovo", dtWord, 0, 0, 0, 1, nullptr},
        {"Kod", dtDword, 0, 0, 0, 1, nullptr},
        {"Maly", dtInt8, 0, 0, 0, 1, nullptr},
        {"Patro", dtInt16, 0, 0, 0, 1, nullptr},
        {"Sklep", dtInt16, 0, 0, 0, 1, nullptr},
        {"Plocha", dtInt32, 0, 0, 0, 1, nullptr},
        {"Cena", dtDouble, 0, 0, 0, 1, nullptr},
        {"Nic", dtDouble, 0, 0, 0, 1, nullptr},
        {"Popis", dtString, 0, 0, 0, 1, nullptr},
        {"Poznamka", dtRichString, 0, 0, 0, 1, nullptr},
        {"Text", dtRichText, 0, 0, 0, 1, nullptr},
        {"Vzorec", dtExpression, 0, 0, 0, 1, nullptr},
        {"Objekty", dtList, EntryClass(), 0, 0, 1, nullptr},
        {"Adresa", dtDataObject, EntryClass(), 0, 0, 1, nullptr},
        {"Chybi", dtDataObject, EntryClass(), 0, 0, 1, nullptr},
        {"Foto", dtFile, 0, 0, 0, 1, nullptr},
        {"Plan", dtFile, 0, 0, 0, 1, nullptr},
        {"Balik", dtBundle, "TVXDataClassObject", 0, 0, 1, nullptr},
        {"1 patro & <sklep>", dtString, 0, 0, 0, 1, nullptr},
        {"Skryte", dtString, 0, 0, 0, 0, nullptr},
        {nullptr, 0, 0, 0, 0, 0, nullptr},
    };
    static TVXDataClass dc("DC_FULL", 0, rows);
    return &dc;
}

// The converter the tests install with SetXMLRichPlainText. It passes the stored text through
// unchanged, which is enough because FillFull stores plain words there instead of RTF markup.
TVXString PlainOfRtf(const TWPRtfStorage& storage) {
    return TVXString(storage.RtfText());
}

// Expected texts are typed in this source as UTF-8; this gives the bytes they have in a
// windows-1250 document, so they can be compared with the raw output.
std::string Win1250(const char* utf8) {
    return std::string(Utf8ToVX(utf8).c_str());
}

class XmlExportTest : public ::testing::Test {
protected:
    // Runs before each test, so the file names used below need to be distinct only within one
    // test.
    void SetUp() override { dir = testutils::MakeTempDir("xml"); }

    // Exports one fixed small record to memory and returns the bytes. If no result stream comes
    // back it returns an empty string, so the caller's comparison fails instead of dereferencing
    // null.
    std::string ExportSmall(eXMLFormat format, bool saveAll = false) {
        TVXDataClassObject r(SmallClass());
        r.GetDouble("Cena celkem") = 1234.5;
        r.GetString("Číslo odhadu"_vx.c_str()) = "Dům <1>"_vx;
        r.GetInt32("Interni") = 7;
        TVXXMLExport x;
        x.XMLFormat = format;
        x.SaveAll = saveAll;
        x.XMLOutput = xmlOutputStream;
        x.RootElement = "Posudek";
        EXPECT_TRUE(x.ExportToXML(&r));
        auto stream = x.TakeResultStream();
        return stream ? testutils::Bytes(*stream) : std::string();
    }

    // Fills a FullClass record with values at the edges of their types. "Chybi", "Balik" and
    // "Skryte" are left untouched on purpose: the value test checks how an unset record, an unset
    // bundle and an unsaved item come out.
    void FillFull(TVXDataClassObject& r) {
        r.GetBool("Ano") = true;
        r.GetByte("Stav") = 3;
        // The largest word and dword and the smallest 16-bit integer are the values the export
        // marks with is_NaN="true"; "Sklep" with -1 is the ordinary negative value that must not
        // be marked.
        r.GetWord("Slovo") = 65535;
        r.GetDword("Kod") = 4294967295u;
        r.GetInt8("Maly") = -5;
        r.GetInt16("Patro") = -32768;
        r.GetInt16("Sklep") = -1;
        r.GetInt32("Plocha") = 120;
        r.GetDouble("Cena") = 1234.5;
        r.GetDouble("Nic") = std::nan("");
        // Holds the characters that need escaping, plus a control character that XML 1.0 forbids
        // and a tab that it allows. The expected line has the tab but no trace of the \x01.
        r.GetString("Popis") = TVXString("Dům \"A\" & 'B'\x01\tkonec"_vx);
        r.GetRichString("Poznamka")->SetRtfText("kratce");
        // The storage keeps bytes as given, so the text is converted to windows-1250 before it
        // goes in.
        r.GetRichText("Text")->SetRtfText(Win1250("Řádek 1\r\nŘádek 2"));
        // Written with a decimal comma. The export keeps the text as typed and adds the result as
        // an attribute: 12.5 times 4 gives value="50.00".
        r.GetExpression("Vzorec") = "12,5*4";
        // Three entries with accented names, so that both the order of the list and the conversion
        // of nested texts show up in the output.
        for (const char* name : {"první", "druhý", "třetí"}) {
            auto* e = new TVXDataClassObject(EntryClass());
            e->GetString("Nazev") = Utf8ToVX(name);
            r.GetList("Objekty")->Insert(e);
        }
        r.CreateDataObject("Adresa");
        static_cast<TVXDataClassObject*>(r.GetDataObject("Adresa"))->GetString("Nazev") = "Praha";
        // Only a name and no content, which the export shows as an empty sha1 attribute. "Plan"
        // below gets three bytes and therefore a real digest.
        r.GetFile("Foto")->ChangeName("foto.jpg");
        r.GetFile("Plan")->ChangeName("plan.png");
        r.GetFile("Plan")->GetFile()->Write("abc", 3);
        r.GetString("1 patro & <sklep>") = "x";
    }

    std::string dir;
};

// Compares whole documents, so a change in indentation, attribute order, line ends or the trailing
// line break fails here.
TEST_F(XmlExportTest, SmallRecordInEveryFlavourIsWrittenByteForByte) {
    const std::string decl1250 = "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\r\n";
    const std::string declUtf8 = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n";
    // GarvTec and NoChange1250 give the same bytes for this record, so they share the body. The
    // first line is plain ASCII and needs no conversion; the second has accented letters, and its
    // angle brackets turn into &lt; and &gt;.
    const std::string body1250 =
        " <Cena_celkem type=\"DT_DOUBLE\" dec_places=\"2\" is_NaN=\"false\">1234.50</Cena_celkem>\r\n" +
        Win1250(" <Číslo_odhadu type=\"DT_STRING\">Dům &lt;1&gt;</Číslo_odhadu>\r\n");
    struct Case {
        eXMLFormat format;
        std::string expected;
    } cases[] = {
        {xmlFormatGarvTec, decl1250 + "<Posudek type=\"DT_DATA_OBJECT\" class=\"DC VECNA THU\">\r\n" +
                               body1250 + "</Posudek>\r\n"},
        {xmlFormatNoChange1250, decl1250 + "<Posudek type=\"DT_DATA_OBJECT\" class=\"DC VECNA THU\">\r\n" +
                                    body1250 + "</Posudek>\r\n"},
        {xmlFormatNoChangeUTF8,
         declUtf8 + "<Posudek type=\"DT_DATA_OBJECT\" class=\"DC VECNA THU\">\r\n" +
             " <Cena_celkem type=\"DT_DOUBLE\" dec_places=\"2\" is_NaN=\"false\">1234.50</Cena_celkem>\r\n" +
             " <Číslo_odhadu type=\"DT_STRING\">Dům &lt;1&gt;</Číslo_odhadu>\r\n</Posudek>\r\n"},
        {xmlFormatFennik,
         declUtf8 + "<Posudek type=\"DT_DATA_OBJECT\" class=\"DC VECNA THU\">\r\n" +
             " <CenaCelkem type=\"DT_DOUBLE\" dec_places=\"2\" is_NaN=\"false\">1234.50</CenaCelkem>\r\n" +
             " <CisloOdhadu type=\"DT_STRING\">Dům &lt;1&gt;</CisloOdhadu>\r\n</Posudek>\r\n"},
    };
    // The flavour is printed as a number on failure, because the four expected texts look much
    // alike.
    for (const Case& c : cases)
        EXPECT_EQ(ExportSmall(c.format), c.expected) << "flavour " << int(c.format);

    // Items the class does not save appear only with SaveAll.
    EXPECT_EQ(ExportSmall(xmlFormatNoChange1250).find("Interni"), std::string::npos);
    // The third argument of the lookup is the complete line, so this also pins the form of a
    // 32-bit integer: no dec_places, but an is_NaN attribute.
    EXPECT_NE(ExportSmall(xmlFormatNoChange1250, true)
                  .find(" <Interni type=\"DT_INT32\" is_NaN=\"false\">7</Interni>\r\n"),
              std::string::npos);
}

// Uses one exporter for a schema and then two DTDs, changing its settings between calls. Each call
// has to follow the settings as they stand at that moment.
TEST_F(XmlExportTest, SchemaAndDtdOfSmallClassAreWrittenByteForByte) {
    TVXXMLExport x;
    x.XMLFormat = xmlFormatNoChangeUTF8;
    x.RootElement = "Posudek";
    x.XSDFileName = TVXString(dir + "/small.xsd");
    ASSERT_TRUE(x.ExportToXSD(SmallClass()));
    std::string expected = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                           "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">\r\n"
                           "\r\n"
                           " <xs:simpleType name=\"DCTypes\">\r\n"
                           "  <xs:restriction base=\"xs:string\">\r\n";
    // The enumeration lists the type names in this fixed order, whether or not the class uses
    // them: SmallClass has no list or file item, yet both names are expected.
    for (const char* t : {"DT_BOOL", "DT_BYTE", "DT_WORD", "DT_DWORD", "DT_INT8", "DT_INT16", "DT_INT32",
                          "DT_DOUBLE", "DT_STRING", "DT_TEXT", "DT_RICH_STRING", "DT_RICH_TEXT",
                          "DT_EXPRESSION", "DT_FILE", "DT_LIST", "DT_DATA_OBJECT", "DT_BINARY"})
        expected += std::string("   <xs:enumeration value=\"") + t + "\"/>\r\n";
    // Each item becomes an element with simple content, whose base type follows the item type and
    // whose required attributes match those in the exported XML: a double has dec_places and
    // is_NaN, a string only type. "Interni" is absent because SaveAll is off.
    expected += "  </xs:restriction>\r\n"
                " </xs:simpleType>\r\n"
                "\r\n"
                " <xs:element name=\"Posudek\">\r\n"
                "  <xs:complexType>\r\n"
                "   <xs:sequence>\r\n"
                "    <xs:element name=\"Cena_celkem\">\r\n"
                "     <xs:complexType>\r\n"
                "      <xs:simpleContent>\r\n"
                "       <xs:extension base=\"xs:double\">\r\n"
                "        <xs:attribute name=\"type\" use=\"required\" type=\"DCTypes\"/>\r\n"
                "        <xs:attribute name=\"dec_places\" use=\"required\" type=\"xs:byte\"/>\r\n"
                "        <xs:attribute name=\"is_NaN\" use=\"required\" type=\"xs:boolean\"/>\r\n"
                "       </xs:extension>\r\n"
                "      </xs:simpleContent>\r\n"
                "     </xs:complexType>\r\n"
                "    </xs:element>\r\n"
                "    <xs:element name=\"Číslo_odhadu\">\r\n"
                "     <xs:complexType>\r\n"
                "      <xs:simpleContent>\r\n"
                "       <xs:extension base=\"xs:string\">\r\n"
                "        <xs:attribute name=\"type\" use=\"required\" type=\"DCTypes\"/>\r\n"
                "       </xs:extension>\r\n"
                "      </xs:simpleContent>\r\n"
                "     </xs:complexType>\r\n"
                "    </xs:element>\r\n"
                "   </xs:sequence>\r\n"
                "   <xs:attribute name=\"type\" use=\"required\" type=\"DCTypes\"/>\r\n"
                "   <xs:attribute name=\"class\" use=\"required\" type=\"xs:string\"/>\r\n"
                "  </xs:complexType>\r\n"
                " </xs:element>\r\n"
                "</xs:schema>\r\n";
    EXPECT_EQ(ReadBytes(dir + "/small.xsd"), expected);

    // The DTD is written in the encoding of the current format, so after this switch the accented
    // name is expected in windows-1250 bytes.
    x.XMLFormat = xmlFormatNoChange1250;
    ASSERT_TRUE(x.CreateDTD(TVXString(dir + "/small.dtd"), SmallClass()));
    EXPECT_EQ(ReadBytes(dir + "/small.dtd"), Win1250("<!ELEMENT Posudek (Cena_celkem, Číslo_odhadu)>\r\n"));
    x.SaveAll = true;
    // Writes over the first DTD, and the read below must see the new content. Only fragments are
    // checked: a list is declared as any number of its entry class, followed by the entry class
    // itself, while a nested record lists its items directly.
    ASSERT_TRUE(x.CreateDTD(TVXString(dir + "/small.dtd"), FullClass()));
    const std::string dtd = ReadBytes(dir + "/small.dtd");
    EXPECT_NE(dtd.find("<!ELEMENT Objekty (DC_OBJECT*)>\r\n<!ELEMENT DC_OBJECT (Nazev)>\r\n"),
              std::string::npos)
        << dtd;
    EXPECT_NE(dtd.find("<!ELEMENT Adresa (Nazev)>\r\n"), std::string::npos) << dtd;
}

// Lets an outside tool check what the byte comparisons can't: that the two documents built from
// the same class agree with each other. It needs xmllint on the path.
TEST_F(XmlExportTest, FullRecordIsWellFormedAndValidatesAgainstItsSchemaInEveryFlavour) {
    // The converter is set through a free function and not on an exporter, so it holds for the
    // exporters created below until it is set back to null at the end.
    SetXMLRichPlainText(PlainOfRtf);
    TVXDataClassObject r(FullClass());
    FillFull(r);
    for (eXMLFormat format :
         {xmlFormatGarvTec, xmlFormatFennik, xmlFormatNoChange1250, xmlFormatNoChangeUTF8}) {
        TVXXMLExport x;
        x.XMLFormat = format;
        x.RootElement = "Posudek";
        // The number of the format goes into the file names, so the four flavours don't overwrite
        // each other and a failing pair can be told apart.
        const std::string xml = dir + "/full" + std::to_string(format) + ".xml";
        const std::string xsd = dir + "/full" + std::to_string(format) + ".xsd";
        x.XMLFileName = TVXString(xml);
        x.XSDFileName = TVXString(xsd);
        ASSERT_TRUE(x.ExportToXML(&r));
        ASSERT_TRUE(x.ExportToXSD(FullClass()));
        // xmllint reports its verdict on stderr, hence the redirection. On success it prints the
        // file name and "validates"; on failure "fails to validate", which doesn't contain the
        // searched word.
        const std::string verdict = RunCommand("xmllint --noout --schema '" + xsd + "' '" + xml + "' 2>&1");
        EXPECT_NE(verdict.find("validates"), std::string::npos) << "flavour " << format << ": " << verdict;
        // Without a schema and with --noout, xmllint prints nothing for a well-formed document, so
        // the empty output is the success case.
        EXPECT_EQ(RunCommand("xmllint --noout '" + xml + "' 2>&1"), "") << "flavour " << format;
    }
    SetXMLRichPlainText(nullptr);
}

// Checks single lines of the full record by searching for them, so the order of the items and the
// lines not listed, such as "Stav" or "Plocha", are not covered here.
TEST_F(XmlExportTest, ValuesAttributesAndNestingFollowTheItemTypes) {
    SetXMLRichPlainText(PlainOfRtf);
    TVXDataClassObject r(FullClass());
    FillFull(r);
    TVXXMLExport x;
    x.XMLFormat = xmlFormatNoChangeUTF8;
    x.XMLOutput = xmlOutputStream;
    x.RootElement = "Posudek";
    ASSERT_TRUE(x.ExportToXML(&r));
    const std::string xml = testutils::Bytes(*x.TakeResultStream());
    // The converter is needed only while exporting; the checks below work on the finished bytes.
    SetXMLRichPlainText(nullptr);
    // With the converter installed the rich items come out under the plain types DT_STRING and
    // DT_TEXT. In the last line an underscore goes before the leading digit, since an XML name
    // can't start with one, and each illegal character becomes one underscore: the blank,
    // ampersand, blank and bracket before "sklep" give four.
    const char* lines[] = {
        " <Ano type=\"DT_BOOL\">1</Ano>\r\n",
        " <Slovo type=\"DT_WORD\" is_NaN=\"true\">65535</Slovo>\r\n",
        " <Kod type=\"DT_DWORD\" is_NaN=\"true\">4294967295</Kod>\r\n",
        " <Maly type=\"DT_INT8\" is_NaN=\"false\">-5</Maly>\r\n",
        " <Patro type=\"DT_INT16\" is_NaN=\"true\">-32768</Patro>\r\n",
        " <Sklep type=\"DT_INT16\" is_NaN=\"false\">-1</Sklep>\r\n",
        " <Nic type=\"DT_DOUBLE\" dec_places=\"2\" is_NaN=\"true\">NaN</Nic>\r\n",
        " <Popis type=\"DT_STRING\">Dům &quot;A&quot; &amp; &apos;B&apos;\tkonec</Popis>\r\n",
        " <Poznamka type=\"DT_STRING\">kratce</Poznamka>\r\n",
        " <Text type=\"DT_TEXT\">\r\nŘádek 1\r\nŘádek 2 </Text>\r\n",
        " <Vzorec type=\"DT_EXPRESSION\" value=\"50.00\">12,5*4</Vzorec>\r\n",
        " <Objekty type=\"DT_LIST\" class=\"DC_OBJECT\">\r\n  <DC_OBJECT>\r\n   <Nazev "
        "type=\"DT_STRING\">první</Nazev>\r\n"
        "  </DC_OBJECT>\r\n  <DC_OBJECT>\r\n   <Nazev type=\"DT_STRING\">druhý</Nazev>\r\n  </DC_OBJECT>\r\n"
        "  <DC_OBJECT>\r\n   <Nazev type=\"DT_STRING\">třetí</Nazev>\r\n  </DC_OBJECT>\r\n </Objekty>\r\n",
        " <Adresa type=\"DT_DATA_OBJECT\" class=\"DC_OBJECT\">\r\n  <Nazev "
        "type=\"DT_STRING\">Praha</Nazev>\r\n </Adresa>\r\n",
        " <Foto type=\"DT_FILE\" sha1=\"\" encode=\"Base64\">foto.jpg</Foto>\r\n",
        " <Plan type=\"DT_FILE\" sha1=\"A9993E36 4706816A BA3E2571 7850C26C 9CD0D89D\" "
        "encode=\"Base64\">plan.png</Plan>\r\n",
        " <Balik type=\"\"></Balik>\r\n",
        " <_1_patro____sklep_ type=\"DT_STRING\">x</_1_patro____sklep_>\r\n",
    };
    for (const char* line : lines)
        EXPECT_NE(xml.find(line), std::string::npos) << line << "\nin\n" << xml;
    // A nested record that was never created leaves no element at all, unlike the unset bundle,
    // which is written as an empty element.
    EXPECT_EQ(xml.find("Chybi"), std::string::npos);
    EXPECT_EQ(xml.find("Skryte"), std::string::npos);
}

// Halves must round away from zero by the decimal value, which printf doesn't give: 2.675 is
// stored slightly below the half and 0.125 is an exact tie, so "%.2f" would print 2.67 and 0.12. A
// result that rounds to zero loses its minus sign, and 1e15 switches to exponent form.
TEST_F(XmlExportTest, DoublesRoundLikeFixedNotationWithTwoDecimals) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {1234.5, "1234.50"},
        {0.125, "0.13"},
        {2.675, "2.68"},
        {-0.001, "0.00"},
        {-7.005, "-7.01"},
        {99.999, "100.00"},
        {0, "0.00"},
        {1e15, "1.00000000000000E+15"},
        {123456789012.345, "123456789012.35"},
    };
    for (const Case& c : cases) {
        TVXDataClassObject r(SmallClass());
        r.GetDouble("Cena celkem") = c.value;
        TVXXMLExport x;
        x.XMLOutput = xmlOutputStream;
        ASSERT_TRUE(x.ExportToXML(&r));
        const std::string xml = testutils::Bytes(*x.TakeResultStream());
        // The leading ">" ties the match to the start of the value, so "-0.00" would not pass for
        // "0.00".
        EXPECT_NE(xml.find(std::string(">") + c.text + "</Cena_celkem>"), std::string::npos)
            << c.value << "\n"
            << xml;
    }
    // Only the first comma becomes a point; a later one stays as it is.
    AnsiString s = "12,5,3";
    TVXXMLExport::ReformatValue(s);
    EXPECT_EQ(s, "12.5,3");
}

// The handler sees each item before it is written and can change the element name or clear
// exportIt to leave the item out. It selects by DataName and renames through Name, so renaming
// doesn't disturb the selection.
TEST_F(XmlExportTest, ExportItemHandlerRenamesAndDropsElements) {
    TVXDataClassObject r(FullClass());
    FillFull(r);
    TVXXMLExport x;
    x.XMLOutput = xmlOutputStream;
    x.RootElement = "Posudek";
    x.OnExportItem = [](TVXXMLExport*, XMLItem& item, TVXDataClassObject* object, bool& exportIt) {
        if (item.DataName == "Adresa" || item.DataName == "Popis") exportIt = false;
        // For the list item itself the handler gets a null object, so a handler has to check
        // before using it.
        if (item.DataName == "Objekty") {
            EXPECT_EQ(object, nullptr);
        }
        if (item.DataName == "Cena") item.Name = "CenaKc";
    };
    ASSERT_TRUE(x.ExportToXML(&r));
    const std::string xml = testutils::Bytes(*x.TakeResultStream());
    EXPECT_EQ(xml.find("Adresa"), std::string::npos);
    EXPECT_EQ(xml.find("Praha"), std::string::npos); // the dropped record's items go with it
    EXPECT_EQ(xml.find("Popis"), std::string::npos);
    // Only the element name changes; type, attributes and value stay those of "Cena".
    EXPECT_NE(xml.find("<CenaKc type=\"DT_DOUBLE\" dec_places=\"2\" is_NaN=\"false\">1234.50</CenaKc>"),
              std::string::npos);
    EXPECT_NE(xml.find("<Objekty"), std::string::npos);
}

// First checks schema types made from a selection table, then goes through the cases where there
// is no usable target, all with the same exporter.
TEST_F(XmlExportTest, SchemaTypesFromSelectionTablesAndFailuresKeepTheOldFile) {
    // The documentation text is the third column where there is one, so value 1 gives "RD"; value
    // 2 has none and falls back to the second column. The group row yields no enumeration value,
    // and the SEL_END row closes the table.
    static const SelItem kinds[] = {{1, "Rodinný dům", "RD", 0},
                                    {SEL_GROUP_BEGIN, "Skupina", nullptr, 0},
                                    {2, "Byt <1+1>", nullptr, 0},
                                    {SEL_END, nullptr, nullptr, 0}};
    TVXXMLExport x;
    x.RootElement = "Posudek";
    x.XSDFileName = TVXString(dir + "/types.xsd");
    // Works like the item handler, but on schema elements. AddXSDTypeAlt registers a type under
    // the prefix DT_ and its result is put into the first attribute, so "Druh" is referred to as
    // DT_Druh.
    x.OnExportXSDElement = [](TVXXMLExport* sender, XSDItem& item, bool& exportIt) {
        if (item.Name == "Interni") exportIt = false;
        if (item.Name == "Cena_celkem")
            item.Attributes[0].Type = sender->AddXSDTypeAlt("Druh", "xs:int", kinds);
    };
    x.SaveAll = true;
    ASSERT_TRUE(x.ExportToXSD(SmallClass()));
    const std::string xsd = ReadBytes(dir + "/types.xsd");
    EXPECT_NE(xsd.find(" <xs:simpleType name=\"DT_Druh\">\r\n  <xs:restriction base=\"xs:int\">\r\n"
                       "   <xs:enumeration value=\"1\">\r\n"
                       "    <xs:annotation><xs:documentation>RD</xs:documentation></xs:annotation>\r\n"
                       "   </xs:enumeration>\r\n   <xs:enumeration value=\"2\">\r\n" +
                       Win1250("    <xs:annotation><xs:documentation>Byt &lt;1+1&gt;</xs:documentation>"
                               "</xs:annotation>\r\n") +
                       "   </xs:enumeration>\r\n  </xs:restriction>\r\n </xs:simpleType>\r\n\r\n"),
              std::string::npos)
        << xsd;
    EXPECT_NE(xsd.find("type=\"DT_Druh\"/>"), std::string::npos);
    EXPECT_EQ(xsd.find("Interni"), std::string::npos);
    // Two types are registered after the export. Adding one that is already there must leave the
    // count at two.
    ASSERT_EQ(x.Types().size(), 2u);
    x.AddXSDType(x.Types()[1]);
    EXPECT_EQ(x.Types().size(), 2u);

    // A file that cannot be written: false, and a previous good file stays.
    testutils::WriteBytes(dir + "/keep.xml", "old");
    TVXDataClassObject r(SmallClass());
    // The folder doesn't exist, and the export is expected to report failure instead of creating
    // it.
    x.XMLFileName = TVXString(dir + "/missing/folder/a.xml");
    EXPECT_FALSE(x.ExportToXML(&r));
    // An empty file name counts as failure for a schema, but for the XML export just below it
    // means there is nothing to do and gives true.
    x.XSDFileName = "";
    EXPECT_FALSE(x.ExportToXSD(SmallClass()));
    x.XMLFileName = "";
    EXPECT_TRUE(x.ExportToXML(&r)); // nowhere to write: nothing written, no failure
    EXPECT_EQ(ReadBytes(dir + "/keep.xml"), "old");
    EXPECT_FALSE(x.CreateDTD(TVXString(dir + "/missing/a.dtd"), SmallClass()));

    // With an external DTD set, a DOCTYPE line naming the root element follows the XML
    // declaration. This export succeeds and replaces the "old" content of keep.xml.
    x.ExternalDTD = "posudek.dtd";
    x.XMLFileName = TVXString(dir + "/keep.xml");
    ASSERT_TRUE(x.ExportToXML(&r));
    // The 94 bytes are 47 for the declaration with its line end, 42 for the DOCTYPE line with its
    // own, and the first 5 of the root element.
    EXPECT_EQ(ReadBytes(dir + "/keep.xml").substr(0, 94),
              "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\r\n<!DOCTYPE Posudek SYSTEM \"posudek.dtd\" "
              ">\r\n<Posu");
}

} // namespace
