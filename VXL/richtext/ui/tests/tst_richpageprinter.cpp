// Printing through QPrinter into a PDF file, read with pdfinfo and pdftotext: the page range, the
// page list, copies and collation give the pages expected.

#include "RichDocument.h"
#include "RichPagePrinter.h"
#include "Rtf.h"

#include "TestUtils.h"

#include <QPrinter>

#include <gtest/gtest.h>

#include <regex>

namespace {

// Three pages, each starting with "Strana N".
void ThreePages(TRichDocument& doc) {
    std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24 ";
    // The break goes in front of pages 2 and 3 only, so the document has no empty first page and
    // no trailing fourth one.
    for (int p = 1; p <= 3; ++p)
        rtf += std::string(p > 1 ? "\\page " : "") + "Strana " + std::to_string(p) + "\\par ";
    ASSERT_EQ(ReadRtf(rtf + "}", doc), TRtfReadResult::Ok);
}

// Joins the digit behind each "Strana " in the order pdftotext gives the text, so two collated
// copies of pages 1-2 read "1212". The pattern takes one digit, which keeps one character per
// page.
std::string PageStarts(const std::string& pdf) {
    const std::string text = testutils::RunCommand("pdftotext '" + pdf + "' - 2>&1");
    std::string order;
    const std::regex page("Strana ([0-9])");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), page); it != std::sregex_iterator(); ++it)
        order += (*it)[1].str();
    return order;
}

} // namespace

TEST(RichPagePrinter, RangesListsAndCopies) {
    TRichDocument doc;
    ThreePages(doc);
    struct Case {
        const char* name;
        TRichPrintJob job;
        std::string pages; // the pages printed, in order
    };
    auto job = [](int from, int to, QList<int> list, int copies, bool collate) {
        TRichPrintJob j;
        j.FromPage = from;
        j.ToPage = to;
        j.Pages = list;
        j.Copies = copies;
        j.Collate = collate;
        return j;
    };
    // From and to of 0 with an empty list print everything. The list {3, 1, 7} prints in its own
    // order and drops 7, as the document has three pages.
    const Case cases[] = {
        {"all", job(0, 0, {}, 1, true), "123"},
        {"range", job(2, 3, {}, 1, true), "23"},
        {"range past the end", job(3, 9, {}, 1, true), "3"},
        {"list", job(0, 0, {3, 1, 7}, 1, true), "31"},
        {"copies collated", job(1, 2, {}, 2, true), "1212"},
        {"copies not collated", job(1, 2, {}, 2, false), "1122"},
    };
    const std::string dir = testutils::MakeTempDir("print");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The index comes from the element's address, so the loop has to run by reference; the
        // files are 0.pdf to 5.pdf.
        const std::string pdf = dir + "/" + std::to_string(&c - cases) + ".pdf";
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
        // Print counts the copies too: pages 1-2 twice return 4, the length of "1212".
        EXPECT_EQ(TRichPagePrinter(doc).Print(printer, c.job), static_cast<int>(c.pages.size()));
        const std::string info = testutils::RunCommand("pdfinfo '" + pdf + "' 2>&1");
        // The line end in the pattern keeps an expected 1 from matching a count such as 12.
        EXPECT_TRUE(std::regex_search(info, std::regex("Pages: +" + std::to_string(c.pages.size()) + "\\n")))
            << info;
        EXPECT_NE(info.find("(A4)"), std::string::npos) << info;
        EXPECT_EQ(PageStarts(pdf), c.pages);
    }
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(dir + "/none.pdf"));
    EXPECT_EQ(TRichPagePrinter(doc).Print(printer, job(5, 6, {}, 1, true)), 0) << "no page in the range";
}
