// Form fields of .docx documents that the test writes with libzip, damaged and hostile ones, and one
// that LibreOffice makes from an RTF with form fields.

#include "DocxForms.h"

#include "DocxTestFiles.h"

#include "LibreOffice.h"
#include "TestUtils.h"

#include <gtest/gtest.h>

#include <QFile>

#include <string>
#include <sys/resource.h>
#include <utility>
#include <vector>

namespace {

using namespace docxtest;

TEST(DocxForms, TextFieldsAndCheckBoxesByName) {
    const std::string path =
        Docx("kontaktni_list.docx",
             TextField("KlientJmeno", {"Jana"}) + TextField("KlientPrijmeni", {"Nová", "ková"}) +
                 TextField("KlientPSC", {" 110 00 "}) + TextField("Prazdne", {}) +
                 CheckBox("VYNOS", "<w:default w:val=\"0\"/><w:checked/>") +
                 CheckBox("Vychozi", "<w:default w:val=\"1\"/>") +
                 CheckBox("Vypnuto", "<w:default w:val=\"1\"/><w:checked w:val=\"0\"/>") +
                 // A field inside a text field's result is read as part of that result.
                 TextField("KlientObec", {"Praha"}) + "<w:r><w:t>mimo pole</w:t></w:r>");
    TDocxFormFields fields;
    QString error;
    ASSERT_TRUE(fields.Read(QString::fromStdString(path), error)) << error.toStdString();
    EXPECT_EQ(fields.Count(), 8u);
    const struct {
        const char* name;
        const char* text;
    } texts[] = {{"KlientJmeno", "Jana"},
                 {"KlientPrijmeni", "Nováková"},
                 {"KlientPSC", " 110 00 "},
                 {"Prazdne", ""},
                 {"KlientObec", "Praha"}};
    for (const auto& t : texts) {
        const TDocxFormField* f = fields.Find(QString::fromUtf8(t.name));
        ASSERT_NE(f, nullptr) << t.name;
        EXPECT_EQ(f->Kind, TDocxFormField::ffText);
        EXPECT_EQ(f->Result, QString::fromUtf8(t.text)) << t.name;
    }
    const struct {
        const char* name;
        bool checked;
    } boxes[] = {{"VYNOS", true}, {"Vychozi", true}, {"Vypnuto", false}};
    for (const auto& b : boxes) {
        const TDocxFormField* f = fields.Find(QString::fromUtf8(b.name));
        ASSERT_NE(f, nullptr) << b.name;
        EXPECT_EQ(f->Kind, TDocxFormField::ffCheckBox);
        EXPECT_EQ(f->Checked, b.checked) << b.name;
    }
    EXPECT_EQ(fields.Find("KL_TITUL"), nullptr);
}

TEST(DocxForms, UnreadableAndHostileDocumentsAreRefusedWithTheirReason) {
    const std::string dir = testutils::MakeTempDir("bad");
    const std::string notZip = dir + "/text.docx";
    testutils::WriteBytes(notZip, "Toto není zip, jen text kontaktního listu.");
    std::string damaged = testutils::ReadBytes(Docx("whole.docx", TextField("A", {"x"})));
    damaged.resize(damaged.size() / 2);
    const std::string cut = dir + "/cut.docx";
    testutils::WriteBytes(cut, damaged);
    const std::string big(TDocxFormFields::kMaxDocumentSize + 1, ' ');
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {notZip, "není dokument"},
        {cut, "není dokument"},
        {dir + "/chybi.docx", "není dokument"},
        {WriteZip("no_document.docx", {{"word/styles.xml", "<w:styles/>"}}), "chybí jeho text"},
        {WriteZip("broken_xml.docx", {{"word/document.xml", kHead + "<w:r><w:t>x</w:r>"}}),
         "není platné XML"},
        {WriteZip("doctype.docx",
                  {{"word/document.xml", "<?xml version=\"1.0\"?><!DOCTYPE w:document [<!ENTITY x \"" +
                                             std::string(2000, 'a') + "\">]>" + kOpen +
                                             TextField("A", {"&x;"}) + kTail}}),
         "DTD"},
        {WriteZip("entity.docx", {{"word/document.xml", kHead + TextField("A", {"&unknown;"}) + kTail}}),
         "XML"},
        {WriteZip("big.docx", {{"word/document.xml", big}}), "příliš velký"},
    };
    for (const auto& c : cases) {
        TDocxFormFields fields;
        QString error;
        EXPECT_FALSE(fields.Read(QString::fromStdString(c.path), error)) << c.path;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.reason))) << c.path << ": " << error.toStdString();
        EXPECT_EQ(fields.Count(), 0u);
    }
}

// A text field up to its result: its end is the caller's.
std::string OpenedField(const std::string& name) {
    return "<w:r><w:fldChar w:fldCharType=\"begin\"><w:ffData><w:name w:val=\"" + name +
           "\"/><w:textInput/></w:ffData></w:fldChar></w:r><w:r><w:fldChar "
           "w:fldCharType=\"separate\"/></w:r>";
}

// The process's peak memory in MiB so far.
long PeakMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

std::string Fixture(const char* name) {
    return std::string(TRX_TEST_SOURCE_DIR) + "/tests/data/" + name;
}

TEST(DocxForms, FieldsNestedOrEndedOutOfOrderAreReadOrRefusedWithinTheDocumentsSize) {
    // Form-field data that outlives its field's end: the name belongs to no field.
    {
        TDocxFormFields fields;
        QString error;
        EXPECT_TRUE(fields.Read(QString::fromStdString(Fixture("docx-name-after-field-end.docx")), error))
            << error.toStdString();
        EXPECT_EQ(fields.Count(), 0u);
    }
    // The same fault reached by a damaged body: refused as XML, nothing known.
    {
        TDocxFormFields fields;
        QString error;
        EXPECT_FALSE(fields.ReadDocumentXml(
            QByteArray::fromStdString(testutils::ReadBytes(Fixture("docx-fuzz-crash-1.bin"))), error));
        EXPECT_TRUE(error.contains(QString::fromUtf8("není platné XML"))) << error.toStdString();
        EXPECT_EQ(fields.Count(), 0u);
    }
    // 20 000 nested fields in 6.6 kB: refused at once, without building their results.
    const long before = PeakMiB();
    {
        TDocxFormFields fields;
        QString error;
        EXPECT_FALSE(fields.Read(QString::fromStdString(Fixture("docx-nested-fields-memory.docx")), error));
        EXPECT_TRUE(error.contains(QString::fromUtf8("vnořená hlouběji než 32"))) << error.toStdString();
        EXPECT_EQ(fields.Count(), 0u);
    }
    // Nested just within the bound, with a text that every level would keep: the results would
    // be longer than the document itself.
    std::string deep;
    for (int level = 0; level < 32; ++level)
        deep += OpenedField("Pole" + std::to_string(level));
    deep += "<w:r><w:t>" + std::string(100000, 'x') + "</w:t></w:r>";
    for (int level = 0; level < 32; ++level)
        deep += "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>";
    {
        TDocxFormFields fields;
        QString error;
        EXPECT_FALSE(fields.ReadDocumentXml(QByteArray::fromStdString(kHead + deep + kTail), error));
        EXPECT_TRUE(error.contains(QString::fromUtf8("delší než celý dokument"))) << error.toStdString();
        EXPECT_EQ(fields.Count(), 0u);
    }
    EXPECT_LT(PeakMiB() - before, 200) << "MiB more at the peak";

    // A field nested in another's result (as Word nests them) is read, and its text belongs to
    // both results.
    TDocxFormFields fields;
    QString error;
    const std::string inner = TextField("Vnitrni", {"b"});
    const std::string outer = OpenedField("Vnejsi") + "<w:r><w:t>a</w:t></w:r>" + inner +
                              "<w:r><w:t>c</w:t></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r>";
    ASSERT_TRUE(fields.ReadDocumentXml(QByteArray::fromStdString(kHead + outer + kTail), error))
        << error.toStdString();
    ASSERT_NE(fields.Find("Vnitrni"), nullptr);
    ASSERT_NE(fields.Find("Vnejsi"), nullptr);
    EXPECT_EQ(fields.Find("Vnitrni")->Result, "b");
    EXPECT_EQ(fields.Find("Vnejsi")->Result, "abc");
}

TEST(DocxForms, DocumentMadeByLibreOfficeFromAnRtfForm) {
    if (!rtftest::HaveTool("soffice")) return;
    const std::string dir = testutils::MakeTempDir("libreoffice");
    const std::string rtf = dir + "/kontaktni_list.rtf";
    // A text field; Czech letters as RTF escapes of cp1250.
    testutils::WriteBytes(
        rtf, "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0 Arial;}}\\f0 Klient: "
             "{\\field{\\*\\fldinst{ FORMTEXT {\\*\\formfield{\\fftype0{\\*\\ffname KlientPrijmeni}}}}}"
             "{\\fldrslt Nov\\'e1kov\\'e1}}"
             "\\par}");
    ASSERT_TRUE(rtftest::Convert("docx:MS Word 2007 XML", {rtf}, dir));
    TDocxFormFields fields;
    QString error;
    ASSERT_TRUE(fields.Read(QString::fromStdString(dir + "/kontaktni_list.docx"), error))
        << error.toStdString();
    const TDocxFormField* name = fields.Find("KlientPrijmeni");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->Kind, TDocxFormField::ffText);
    EXPECT_EQ(name->Result, QString::fromUtf8("Nováková"));
    // LibreOffice's RTF import drops the names of check boxes: those come from the written documents.
}

} // namespace
