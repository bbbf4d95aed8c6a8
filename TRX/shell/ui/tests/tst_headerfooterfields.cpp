// The header and footer fields the program evaluates, without widgets, and a printed report whose
// footer counts its pages in words, read back from the PDF by pdftotext.

#include "HeaderFooterFields.h"
#include "RichDocument.h"
#include "RichFormat.h"
#include "RichPages.h"
#include "RichTextGlobals.h"
#include "Rtf.h"
#include "TestUtils.h"
#include "Tisk.h"
#include "VXString.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QLocale>
#include <QTextBlock>

#include <stdexcept>
#include <string>

namespace {

// The evaluator installed before ours: "PAGE" in a form of its own, "NUMPAGES" as given; it can
// be told to answer the count empty or to fail.
enum class Count { Given, Empty, Fails };
Count gCount = Count::Given;

bool Before(const QString& name, int32_t page, int32_t count, QString& text) {
    if (name == "PAGE") {
        text = QString("str. %1/%2").arg(page).arg(count);
        return true;
    }
    if (name == "NUMPAGES") {
        if (gCount == Count::Fails) throw std::runtime_error("count failed");
        text = gCount == Count::Empty ? QString() : QString::number(count);
        return true;
    }
    return false;
}

class HeaderFooterFields : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        SetWPFieldGetText(&Before);
        InstallHeaderFooterFieldText();
        InstallHeaderFooterFieldText(); // a second call must not chain ours behind itself
    }
    void TearDown() override {
        gCount = Count::Given;
        CopyNumberText() = TVXString();
        ReportNumberText() = TVXString();
    }
};

TEST_F(HeaderFooterFields, PageCountInWordsAndTheOtherFields) {
    CopyNumberText() = "2";
    ReportNumberText() = "123/2026";
    struct Case {
        const char* field;
        int32_t pages;
        QString text;
    };
    const Case cases[] = {
        {"NP", 1, "1 stranu"},      {"NP", 2, "2 strany"},   {"NP", 3, "3 strany"}, {"NP", 4, "4 strany"},
        {"NP", 5, "5 stran"},       {"NP", 7, "7 stran"},    {"NP", 0, "0 stran"},  {"NP", 11, "11 stran"},
        {"NPM2", 3, "3 strany"},    {"PAGE", 3, "str. 2/3"}, {"NUMPAGES", 3, "3"},  {"VYHOTOVENI", 3, "2"},
        {"POSUDEK", 3, "123/2026"}, {"np", 3, ""},           {"JINE", 3, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PageFieldText(c.field, 2, c.pages), c.text) << c.field << " " << c.pages;
    }
    EXPECT_EQ(PageFieldText("DATUM", 1, 1),
              QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat));
    CopyNumberText() = TVXString();
    EXPECT_EQ(PageFieldText("VYHOTOVENI", 1, 1), QString()) << "no copy number while the text goes to a file";
}

TEST_F(HeaderFooterFields, EmptyAndFailingCounts) {
    gCount = Count::Empty;
    EXPECT_EQ(PageFieldText("NP", 1, 3), QString());
    EXPECT_EQ(PageCountInWords("x"), "x");

    // A failing count reaches the caller; the field keeps its name and the next call counts.
    gCount = Count::Fails;
    const QString name = "NP";
    QString text;
    EXPECT_THROW(HeaderFooterFieldText(name, 1, 3, text), std::runtime_error);
    EXPECT_EQ(name, "NP");
    gCount = Count::Given;
    EXPECT_EQ(PageFieldText(name, 1, 3), "3 strany");
}

// A report of `paragraphs` paragraphs with "NP" in its footer; the footer text of every page.
std::string FooterPages(int paragraphs, int& pages) {
    std::string rtf =
        "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\froman\\fcharset238 Liberation Serif;}}"
        "\\paperw11906\\paperh16838\\margl1417\\margr1417\\margt1417\\margb1417\\footery709"
        "{\\footer\\pard\\plain\\f0 Posudek m\\'e1 {\\field{\\*\\fldinst NP}{\\fldrslt 1}}\\par}\n";
    for (int i = 0; i < paragraphs; ++i)
        rtf += "\\pard\\plain\\f0\\fs24 Odstavec " + std::to_string(i) + "\\par\n";
    rtf += "}";
    TRichDocument doc;
    EXPECT_EQ(ReadRtf(rtf, doc), TRtfReadResult::Ok);
    const std::string pdf = testutils::MakeTempDir("np" + std::to_string(paragraphs)) + "/posudek.pdf";
    WriteRichPdf(doc, QString::fromStdString(pdf));
    pages = TRichPaginator(doc).PageCount();
    return testutils::RunCommand("pdftotext -layout '" + pdf + "' - 2>&1");
}

TEST_F(HeaderFooterFields, PrintedFooterCountsThePages) {
    struct Case {
        int paragraphs;
        int pages;
        const char* text;
    };
    for (const Case& c : {Case{3, 1, "Posudek má 1 stranu"}, Case{120, 3, "Posudek má 3 strany"},
                          Case{300, 7, "Posudek má 7 stran"}}) {
        int pages = 0;
        const std::string text = FooterPages(c.paragraphs, pages);
        ASSERT_EQ(pages, c.pages) << c.paragraphs;
        size_t found = 0, at = 0;
        while ((at = text.find(c.text, at)) != std::string::npos) {
            ++found;
            ++at;
        }
        EXPECT_EQ(found, static_cast<size_t>(c.pages)) << text;
    }
}

// For an RTF export the page counts become text of the count, also where their result came in
// several runs or in a table cell; an empty count leaves nothing; the page number stays a field.
TEST_F(HeaderFooterFields, PageCountsRenderedAsText) {
    std::string rtf =
        "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\froman\\fcharset238 Liberation Serif;}}"
        "\\paperw11906\\paperh16838\\margl1417\\margr1417\\margt1417\\margb1417"
        "{\\header\\trowd\\cellx3000\\pard\\intbl Celkem {\\field{\\*\\fldinst NPM2}{\\fldrslt 9}}"
        "\\cell\\row\\pard\\par}"
        "{\\footer\\pard\\plain\\f0 List {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}} z "
        "{\\field{\\*\\fldinst NP}{\\fldrslt {\\b 1} x}}\\par}\n";
    for (int i = 0; i < 120; ++i)
        rtf += "\\pard\\plain\\f0\\fs24 Odstavec " + std::to_string(i) + "\\par\n";
    rtf += "}";
    for (Count count : {Count::Given, Count::Empty}) {
        gCount = count;
        TRichDocument doc;
        ASSERT_EQ(ReadRtf(rtf, doc), TRtfReadResult::Ok);
        ASSERT_EQ(TRichPaginator(doc).PageCount(), 3);
        RenderPageCountFields(doc);
        const bool given = count == Count::Given;
        EXPECT_EQ(PlainText(doc.HeaderFooter(TRichDocument::hfFooterAll)).trimmed(),
                  given ? "List 1 z 3 strany" : "List 1 z");
        EXPECT_EQ(PlainText(doc.HeaderFooter(TRichDocument::hfHeaderAll)).trimmed(),
                  given ? "Celkem 3 strany" : "Celkem");
        const std::string written = WriteRtf(doc);
        EXPECT_EQ(written.find("fldinst NP"), std::string::npos) << written;
        EXPECT_NE(written.find("fldinst PAGE"), std::string::npos) << written;
    }
}

TEST_F(HeaderFooterFields, NamedFieldsStayFieldsThroughRtf) {
    TRichDocument doc;
    ASSERT_EQ(ReadRtf("{\\rtf1\\ansi {\\field{\\*\\fldinst VYHOTOVENI}{\\fldrslt [VYHOTOVENI]}} a "
                      "{\\field{\\*\\fldinst DATE}{\\fldrslt 1.1.2026}}\\par}",
                      doc),
              TRtfReadResult::Ok);
    const QTextBlock block = doc.Body()->begin();
    auto it = block.begin();
    EXPECT_EQ(it.fragment().charFormat().stringProperty(RichFormat::PageField), "VYHOTOVENI");
    std::string rtf = WriteRtf(doc);
    EXPECT_NE(rtf.find("fldinst VYHOTOVENI"), std::string::npos) << rtf;
    // A field the program does not evaluate stays what it was.
    TRichDocument again;
    ASSERT_EQ(ReadRtf(rtf, again), TRtfReadResult::Ok);
    bool date = false, copy = false;
    for (auto f = again.Body()->begin().begin(); !f.atEnd(); ++f) {
        const QTextCharFormat format = f.fragment().charFormat();
        copy |= format.stringProperty(RichFormat::PageField) == "VYHOTOVENI";
        date |= format.stringProperty(RichFormat::FieldInstruction).contains("DATE");
        EXPECT_NE(format.stringProperty(RichFormat::PageField), "DATE");
    }
    EXPECT_TRUE(copy && date) << rtf;
}

} // namespace
