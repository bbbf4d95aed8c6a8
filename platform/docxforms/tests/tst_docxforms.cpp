// Form fields of .docx documents that the test writes with libzip, damaged and hostile ones, and one
// that LibreOffice makes from an RTF with form fields.

#include "DocxForms.h"

#include "LibreOffice.h"
#include "TestUtils.h"

#include <gtest/gtest.h>

#include <QFile>

#include <zip.h>

#include <string>
#include <utility>
#include <vector>

namespace {

const std::string kOpen =
    "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body><w:p>";
const std::string kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n" + kOpen;
const char* const kTail = "</w:p></w:body></w:document>";

std::string TextField(const std::string& name, const std::vector<std::string>& runs) {
    std::string s = "<w:r><w:fldChar w:fldCharType=\"begin\"><w:ffData><w:name w:val=\"" + name +
                    "\"/><w:enabled/><w:textInput/></w:ffData></w:fldChar></w:r>"
                    "<w:r><w:instrText xml:space=\"preserve\"> FORMTEXT </w:instrText></w:r>"
                    "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>";
    for (const std::string& r : runs)
        s += "<w:r><w:t xml:space=\"preserve\">" + r + "</w:t></w:r>";
    return s + "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>";
}

std::string CheckBox(const std::string& name, const std::string& inner) {
    return "<w:r><w:fldChar w:fldCharType=\"begin\"><w:ffData><w:name w:val=\"" + name +
           "\"/><w:enabled/><w:checkBox><w:sizeAuto/>" + inner +
           "</w:checkBox></w:ffData></w:fldChar></w:r>"
           "<w:r><w:instrText> FORMCHECKBOX </w:instrText></w:r><w:r><w:fldChar "
           "w:fldCharType=\"end\"/></w:r>";
}

// A zip of the entries, written to a file of the sandbox.
std::string WriteZip(const std::string& name,
                     const std::vector<std::pair<std::string, std::string>>& entries) {
    // One folder for all: each case keeps its file until the cases are read.
    static const std::string dir = testutils::MakeTempDir("docx");
    const std::string path = dir + "/" + name;
    int code = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    EXPECT_NE(z, nullptr);
    if (!z) return path;
    for (const auto& [entry, bytes] : entries) {
        zip_source_t* src = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
        EXPECT_GE(zip_file_add(z, entry.c_str(), src, ZIP_FL_OVERWRITE), 0);
    }
    EXPECT_EQ(zip_close(z), 0);
    return path;
}

std::string Docx(const std::string& name, const std::string& body) {
    return WriteZip(name, {{"[Content_Types].xml", "<Types/>"}, {"word/document.xml", kHead + body + kTail}});
}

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
