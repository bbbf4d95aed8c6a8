// Our RTF checked by LibreOffice: a document built in memory is written as RTF and converted to
// text, PDF and ODF; poppler and xmllint read what LibreOffice made of it.

#include "LibreOffice.h"
#include "RichDocument.h"
#include "RichFormat.h"
#include "RichPages.h"
#include "RichPicture.h"
#include "Rtf.h"
#include "RtfTestKit.h"

#include "TestUtils.h"

#include <QBuffer>
#include <QImage>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <gtest/gtest.h>

#include <regex>

using namespace RichFormat;

namespace {

// Names family and size outright, so no run depends on a default font. Callers change the copy
// they get for bold, italic or hidden text.
QTextCharFormat Font(double size = 12) {
    QTextCharFormat f;
    f.setFontFamilies(QStringList{"Liberation Sans"});
    f.setFontPointSize(size);
    return f;
}

// The words and lengths put in here are repeated in the expectations of
// OpensOurRtfWithItsTextAndFormats, so change both together. The body fills two pages: the page
// break in the third paragraph is the only forced one, and the page count is checked.
void Build(TRichDocument& doc) {
    // In twips: 1134 are 2 cm at the sides, 1417 are 2.5 cm at top and bottom.
    doc.Page.MarginLeft = doc.Page.MarginRight = 1134;
    doc.Page.MarginTop = doc.Page.MarginBottom = 1417;
    QTextCursor c(doc.Body());
    c.insertText(QString::fromUtf8("Příliš "), Font());
    QTextCharFormat bold = Font();
    bold.setFontWeight(QFont::Bold);
    c.insertText(QString::fromUtf8("žluťoučký"), bold);
    c.insertText(QString::fromUtf8(" kůň "), Font());
    QTextCharFormat hidden = Font();
    hidden.setProperty(Hidden, true);
    c.insertText(QString::fromUtf8("SKRYTÝ PŘÍKAZ"), hidden);
    // The Cyrillic letters are not in cp1250, so they show whether the writer gets characters
    // outside its fonts' code page across.
    c.insertText(QString::fromUtf8(" Жж€"), Font());

    QTextBlockFormat tabbed;
    // The tab list wants pixels, so the 2835 twips (5 cm) are converted here and come back as
    // twips from LibreOffice's ODF.
    tabbed.setTabPositions({QTextOption::Tab(TwipsToPixels(2835), QTextOption::LeftTab)});
    c.insertBlock(tabbed, Font());
    c.insertText("Pole:\t", Font());
    // Copied from hidden, so the opening bracket is both the field's start mark and invisible. The
    // name and the closing bracket after it stay visible, which is why the PDF must show Nazev]
    // but not [Nazev.
    QTextCharFormat start = hidden;
    start.setProperty(FieldStart, true);
    c.insertText("[", start);
    QTextCharFormat field = Font();
    field.setProperty(MergeField, QString("Nazev"));
    c.insertText("Nazev]", field);

    QTextBlockFormat newPage;
    // Starts the second page, which the header, footer and page count checks rely on.
    newPage.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    c.insertBlock(newPage, Font());
    QTextCharFormat italic = Font();
    italic.setFontItalic(true);
    c.insertText(QString::fromUtf8("Druhá strana"), italic);

    // A price table, its last row one cell over both columns, and a framed, shaded paragraph.
    QTextTableFormat tf;
    tf.setColumnWidthConstraints({QTextLength(QTextLength::FixedLength, TwipsToPixels(3402)),
                                  QTextLength(QTextLength::FixedLength, TwipsToPixels(2268))});
    // insertTable leaves the cursor in the table's first cell. The cells below are filled through
    // cursors of their own, and c stays there until it is moved to the end.
    QTextTable* table = c.insertTable(3, 2, tf);
    const char* const kCells[] = {"Položka", "Cena", "Pozemek", "100 000 Kč"};
    // i / 2 is the row and i % 2 the column: i = 3 puts the price into row 1, column 1.
    for (int i = 0; i < 4; ++i)
        table->cellAt(i / 2, i % 2).firstCursorPosition().insertText(QString::fromUtf8(kCells[i]), Font());
    // Merged while still empty and filled afterwards, so the text goes into the one cell that
    // covers both columns.
    table->mergeCells(2, 0, 1, 2);
    table->cellAt(2, 0).firstCursorPosition().insertText(QString::fromUtf8("Celkem 100 000 Kč"), Font());
    // Starts from the cell's present format, because setFormat replaces it as a whole and a fresh
    // one would lose what the cell had.
    QTextTableCellFormat shaded = table->cellAt(0, 0).format().toTableCellFormat();
    shaded.setProperty(ShadingColor, QColor(255, 255, 0));
    shaded.setProperty(ShadingPercent, 100);
    table->cellAt(0, 0).setFormat(shaded);
    // Takes the cursor out of the table; without it the framed paragraph would be put into the
    // first cell.
    c.movePosition(QTextCursor::End);
    QTextBlockFormat framed;
    framed.setProperty(BorderFlags, BorderHas | BorderTop | BorderBottom | BorderLeft | BorderRight);
    framed.setProperty(BorderWidth, 10);
    framed.setProperty(ShadingColor, QColor(192, 192, 192));
    framed.setProperty(ShadingPercent, 100);
    c.insertBlock(framed, Font());
    c.insertText(QString::fromUtf8("Orámováno"), Font());
    QImage photo(40, 20, QImage::Format_RGB32);
    photo.fill(Qt::blue);
    TRichPicture picture;
    // The buffer writes straight into picture.Data, so the encoded bytes need no copying.
    QBuffer buffer(&picture.Data);
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, "JPEG");
    // Has to agree with the format the image was saved in above, as the bytes are passed on as
    // they are.
    picture.Kind = TRichPicture::Jpeg;
    // The shown size in twips, 4 by 2 cm, keeps the 2 to 1 shape of the 40 by 20 pixels.
    picture.GoalWidth = 2268; // 4 cm
    picture.GoalHeight = 1134;
    // insertBlock() without a format takes over that of the block before it, so the picture's
    // paragraph is framed and shaded too.
    c.insertBlock();
    c.insertImage(PictureFormat(doc.Body(), picture, "foto"));
    // A table in a table's cell.
    c.insertBlock();
    QTextTable* outer = c.insertTable(1, 2, tf);
    outer->cellAt(0, 0).firstCursorPosition().insertText(QString::fromUtf8("Vnější"), Font());
    QTextTableFormat innerFormat;
    // 1700 twips, about 3 cm, fit into the 2268 of the outer cell that holds this table.
    innerFormat.setColumnWidthConstraints({QTextLength(QTextLength::FixedLength, TwipsToPixels(1700))});
    QTextTable* inner = outer->cellAt(0, 1).firstCursorPosition().insertTable(2, 1, innerFormat);
    for (int i = 0; i < 2; ++i)
        inner->cellAt(i, 0).firstCursorPosition().insertText(QString::fromUtf8("Vnitřní %1").arg(i + 1),
                                                             Font());
    c.movePosition(QTextCursor::End);

    // Headers and footers are documents of their own with their own cursors; the body's cursor
    // doesn't reach them.
    QTextCursor h(doc.HeaderFooter(TRichDocument::hfHeaderAll));
    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    h.setBlockFormat(right);
    h.insertText(QString::fromUtf8("Hlavička posudku"), Font(10));
    QTextCursor f(doc.HeaderFooter(TRichDocument::hfFooterAll));
    QTextBlockFormat centre;
    centre.setAlignment(Qt::AlignHCenter);
    f.setBlockFormat(centre);
    f.insertText("- ", Font(9));
    QTextCharFormat page = Font(9);
    // The 1 is only the text held for the field. LibreOffice puts in the number of each page, so
    // the second page must read - 2 -.
    page.setProperty(PageField, QString("PAGE"));
    f.insertText("1", page);
    f.insertText(" -", Font(9));
}

// An ODF length ("0.7874in", "2cm", "20mm", "56.7pt") in twips.
int Twips(const std::string& length) {
    // stod reads the number and stops at the unit. For an empty string, which XPath returns when
    // an attribute is missing, it throws std::invalid_argument and the test fails there.
    const double v = std::stod(length);
    // Adding 0.5 before the cut rounds to the nearest twip, which holds for lengths that aren't
    // negative: 0.7874 * 1440 = 1133.86 gives 1134.
    if (length.find("in") != std::string::npos) return static_cast<int>(v * 1440 + 0.5);
    if (length.find("cm") != std::string::npos) return static_cast<int>(v * 1440 / 2.54 + 0.5);
    if (length.find("mm") != std::string::npos) return static_cast<int>(v * 144 / 2.54 + 0.5);
    // Whatever has none of the units above is taken as points, 20 twips each: 56.7pt gives 1134.
    return static_cast<int>(v * 20 + 0.5);
}

// The expression stands in single quotes on the command line and so may hold only double quotes
// itself. A count() comes back as its digits, which is why the tests compare counts with strings
// such as "3".
std::string XPath(const std::string& file, const std::string& expression) {
    std::string value =
        testutils::RunCommand("xmllint --xpath 'string(" + expression + ")' '" + file + "' 2>/dev/null");
    // Removes the line end of xmllint's output, which would spoil every comparison with a plain
    // string.
    while (!value.empty() && std::isspace(static_cast<unsigned char>(value.back())))
        value.pop_back();
    return value;
}

// Has no namespace prefix to resolve, so it fits both as the last step of a path and inside a
// predicate, as in [@*[local-name()="name"]="T1"].
std::string Attr(const std::string& name) {
    return "@*[local-name()=\"" + name + "\"]";
}

// Matches the local name in full: table-cell doesn't match covered-table-cell, and the cell count
// below builds on that.
std::string Element(const std::string& name) {
    return "*[local-name()=\"" + name + "\"]";
}

TEST(RtfToLibreOffice, OpensOurRtfWithItsTextAndFormats) {
    for (const char* tool : {"soffice", "pdftotext", "pdfinfo", "xmllint"})
        if (!rtftest::HaveTool(tool)) return;
    TRichDocument doc;
    Build(doc);
    const std::string dir = testutils::MakeTempDir("to");
    const std::string rtf = dir + "/posudek.rtf";
    testutils::WriteBytes(rtf, WriteRtf(doc));
    // The three exports share the RTF's base name and differ in their extension. The text shows
    // content, the PDF what is printed, and the ODF the formats.
    ASSERT_TRUE(rtftest::Convert("txt:Text (encoded):UTF8", {rtf}, dir));
    ASSERT_TRUE(rtftest::Convert("pdf", {rtf}, dir));
    ASSERT_TRUE(rtftest::Convert("fodt", {rtf}, dir));

    const std::string text = testutils::ReadBytes(dir + "/posudek.txt");
    EXPECT_NE(text.find("Příliš žluťoučký kůň"), std::string::npos) << text;
    EXPECT_NE(text.find("Жж€"), std::string::npos) << text;
    EXPECT_NE(text.find("Pole:\t"), std::string::npos) << text;
    EXPECT_NE(text.find("Nazev]"), std::string::npos) << text;
    EXPECT_NE(text.find("Druhá strana"), std::string::npos) << text;

    // Hidden text is not printed; the page field counts the pages.
    const std::string pdf = testutils::RunCommand("pdftotext '" + dir + "/posudek.pdf' -");
    // The whole hidden text would be SKRYTÝ PŘÍKAZ; its plain ASCII beginning is enough to find
    // any trace of it.
    EXPECT_EQ(pdf.find("SKRYT"), std::string::npos) << pdf;
    EXPECT_EQ(pdf.find("[Nazev"), std::string::npos) << pdf;
    EXPECT_NE(pdf.find("Nazev]"), std::string::npos) << pdf;
    // The hidden run stood between two blanks, and pdftotext sets one space between words, so the
    // visible parts meet with a single one.
    EXPECT_NE(pdf.find("Příliš žluťoučký kůň Жж€"), std::string::npos) << pdf;
    // Checks the order over both pages: header, footer with 1, header again, the second page's
    // text, footer with 2. [\s\S]* is used because a dot doesn't match line ends in this regular
    // expression grammar.
    EXPECT_TRUE(
        std::regex_search(pdf, std::regex("Hlavička posudku[\\s\\S]*-\\s*1\\s*-[\\s\\S]*"
                                          "Hlavička posudku[\\s\\S]*Druhá strana[\\s\\S]*-\\s*2\\s*-")))
        << pdf;
    const std::string info = testutils::RunCommand("pdfinfo '" + dir + "/posudek.pdf'");
    EXPECT_TRUE(std::regex_search(info, std::regex("Pages:\\s+2\\n"))) << info;
    // Build sets only margins, so the A4 paper is the document's own default carried through the
    // RTF.
    EXPECT_NE(info.find("(A4)"), std::string::npos) << info;

    const std::string fodt = dir + "/posudek.fodt";
    const std::string layout = "//" + Element("page-layout-properties");
    // 3 twips of tolerance cover the decimals to which LibreOffice rounds the lengths it writes.
    EXPECT_NEAR(Twips(XPath(fodt, layout + "/" + Attr("margin-left"))), 1134, 3);
    EXPECT_NEAR(Twips(XPath(fodt, layout + "/" + Attr("margin-right"))), 1134, 3);
    EXPECT_NEAR(Twips(XPath(fodt, "//" + Element("tab-stop") + "/" + Attr("position"))), 2835, 3);
    // ODF keeps formats in named styles, so each check takes two steps: find the style name on the
    // span with exactly this text, then look up the property in that style.
    const std::string boldStyle =
        XPath(fodt, "//" + Element("span") + "[.=\"žluťoučký\"]/" + Attr("style-name"));
    // Stops here if the span wasn't found, as the lookup below would only search for a style with
    // an empty name.
    ASSERT_FALSE(boldStyle.empty());
    EXPECT_EQ(XPath(fodt, "//" + Element("style") + "[" + Attr("name") + "=\"" + boldStyle + "\"]/" +
                              Element("text-properties") + "/" + Attr("font-weight")),
              "bold");
    const std::string italicStyle =
        XPath(fodt, "//" + Element("span") + "[.=\"Druhá strana\"]/" + Attr("style-name"));
    EXPECT_EQ(XPath(fodt, "//" + Element("style") + "[" + Attr("name") + "=\"" + italicStyle + "\"]/" +
                              Element("text-properties") + "/" + Attr("font-style")),
              "italic");

    // The table as LibreOffice reads it: three rows, five cells, one of them over two columns.
    const std::string table = "(//" + Element("table") + ")[1]";
    EXPECT_EQ(XPath(fodt, "count(" + table + "/" + Element("table-row") + ")"), "3");
    // Two cells in each of the first two rows and one in the merged row. The place covered by the
    // merge is a covered-table-cell element and isn't counted.
    EXPECT_EQ(XPath(fodt, "count(" + table + "//" + Element("table-cell") + ")"), "5");
    EXPECT_EQ(XPath(fodt, "normalize-space(" + table + "//" + Element("table-cell") + "[" +
                              Attr("number-columns-spanned") + "=\"2\"])"),
              "Celkem 100 000 Kč");
    // XPath counts from 1, so row 2 and cell 2 are row 1 and column 1 of the table made in Build.
    EXPECT_EQ(XPath(fodt, "normalize-space(" + table + "/" + Element("table-row") + "[2]/" +
                              Element("table-cell") + "[2])"),
              "100 000 Kč");
    // The table in the last table's cell, with its two rows.
    const std::string nested = "//" + Element("table-cell") + "//" + Element("table");
    // Only a table inside a cell matches, so the price table and the outer one are left out and
    // exactly one remains.
    EXPECT_EQ(XPath(fodt, "count(" + nested + ")"), "1");
    EXPECT_EQ(XPath(fodt, "count(" + nested + "/" + Element("table-row") + ")"), "2");
    EXPECT_EQ(XPath(fodt, "normalize-space((" + nested + "//" + Element("table-cell") + ")[2])"),
              "Vnitřní 2");
    const std::string framedStyle =
        XPath(fodt, "//" + Element("p") + "[.=\"Orámováno\"]/" + Attr("style-name"));
    ASSERT_FALSE(framedStyle.empty());
    const std::string framedProps = "//" + Element("style") + "[" + Attr("name") + "=\"" + framedStyle +
                                    "\"]/" + Element("paragraph-properties");
    // LibreOffice may write one border for all sides or one for each side. An attribute that isn't
    // there gives an empty string, so joining the two finds the line either way.
    const std::string border = XPath(fodt, framedProps + "/" + Attr("border")) +
                               XPath(fodt, framedProps + "/" + Attr("border-left"));
    EXPECT_NE(border.find("solid"), std::string::npos) << border;
    EXPECT_EQ(XPath(fodt, framedProps + "/" + Attr("background-color")), "#c0c0c0");

    // The photo: one picture, 4 cm wide, its data a JPEG.
    const std::string frame = "//" + Element("frame") + "[" + Element("image") + "]";
    EXPECT_EQ(XPath(fodt, "count(" + frame + ")"), "1");
    // 20 twips are one point, a wider margin than for the page lengths, since the picture's size
    // also passes through pixels.
    EXPECT_NEAR(Twips(XPath(fodt, frame + "/" + Attr("width"))), 2268, 20);
    const std::string data = XPath(fodt, frame + "/" + Element("image") + "/" + Element("binary-data"));
    // fromBase64 skips characters outside its alphabet, so the line breaks within the ODF's data
    // do no harm. A JPEG stream begins with the bytes FF D8.
    const QByteArray bytes = QByteArray::fromBase64(QByteArray::fromStdString(data));
    EXPECT_TRUE(bytes.startsWith("\xFF\xD8")) << "still a JPEG";
}

// Headers and footers by page kind: each is read into its own part, written back as its own kind,
// and shown on the pages LibreOffice shows it on, in our PDF and in LibreOffice's of our RTF.
TEST(RtfToLibreOffice, HeadersAndFootersOfEachPageKindStayOnTheirPages) {
    for (const char* tool : {"soffice", "pdftotext"})
        if (!rtftest::HaveTool(tool)) return;
    struct Case {
        const char* name;
        const char* head; // document words and header groups before the three pages
        // The header and footer text of pages 1, 2 and 3; "" for none.
        const char* pages[3][2];
    };
    // The order matters: the checks after the conversion take the fourth and fifth case by index,
    // so new cases belong at the end.
    const Case cases[] = {
        {"first",
         "\\titlepg{\\headerf\\pard HFIRST\\par}{\\footerf\\pard FFIRST\\par}"
         "{\\header\\pard HALL\\par}{\\footer\\pard FALL\\par}",
         {{"HFIRST", "FFIRST"}, {"HALL", "FALL"}, {"HALL", "FALL"}}},
        {"left and right",
         "\\facingp{\\headerl\\pard HLEFT\\par}{\\footerl\\pard FLEFT\\par}"
         "{\\headerr\\pard HRIGHT\\par}{\\footerr\\pard FRIGHT\\par}",
         {{"HRIGHT", "FRIGHT"}, {"HLEFT", "FLEFT"}, {"HRIGHT", "FRIGHT"}}},
        {"right only",
         "\\facingp{\\headerr\\pard HRIGHT\\par}{\\footer\\pard FRIGHT\\par}",
         {{"HRIGHT", "FRIGHT"}, {"", ""}, {"HRIGHT", "FRIGHT"}}},
        {"every kind",
         "\\facingp\\titlepg{\\headerf\\pard HFIRST\\par}{\\headerl\\pard HLEFT\\par}"
         "{\\headerr\\pard HRIGHT\\par}{\\footerf\\pard FFIRST\\par}"
         "{\\footerl\\pard FLEFT\\par}{\\footerr\\pard FRIGHT\\par}",
         {{"HFIRST", "FFIRST"}, {"HLEFT", "FLEFT"}, {"HRIGHT", "FRIGHT"}}},
        // Without facing pages a left part is kept for the save but never shown.
        {"left without facing pages",
         "{\\headerl\\pard HLEFT\\par}{\\headerr\\pard HRIGHT\\par}",
         {{"HRIGHT", ""}, {"HRIGHT", ""}, {"HRIGHT", ""}}},
        // A first page of its own without a header of its own shows none.
        {"title page without its own",
         "\\titlepg{\\header\\pard HALL\\par}{\\footer\\pard FALL\\par}",
         {{"", ""}, {"HALL", "FALL"}, {"HALL", "FALL"}}},
    };
    // Every label is looked for on every page, so a header on a page where it doesn't belong is
    // found as well as a missing one. No label may be part of another or of the body's words.
    const char* const kLabels[] = {"HFIRST", "FFIRST", "HALL", "FALL", "HLEFT", "FLEFT", "HRIGHT", "FRIGHT"};
    const std::string dir = testutils::MakeTempDir("pagekinds");
    std::vector<std::string> files;
    // The documents outlive the loop because their parts are checked after the conversion.
    std::vector<std::unique_ptr<TRichDocument>> docs;
    for (size_t i = 0; i < std::size(cases); ++i) {
        docs.push_back(std::make_unique<TRichDocument>());
        // The two \page breaks make three pages, each with one word of its own: a first page, a
        // left one and a right one.
        const std::string rtf = std::string("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}") +
                                cases[i].head + "\\pard Telo\\page Druha\\page Treti\\par}";
        ASSERT_EQ(ReadRtf(rtf, *docs.back()), TRtfReadResult::Ok) << cases[i].name;
        const std::string ours = WriteRtf(*docs.back());
        // What we wrote reads back to the same parts.
        TRichDocument back;
        ASSERT_EQ(ReadRtf(ours, back), TRtfReadResult::Ok);
        // Dump is compared rather than the text, since the body alone wouldn't show a part that
        // had changed its kind.
        EXPECT_EQ(rtftest::Dump(back), rtftest::Dump(*docs.back())) << cases[i].name;
        files.push_back(dir + "/kind" + std::to_string(i) + ".rtf");
        testutils::WriteBytes(files.back(), ours);
        // LibreOffice's PDFs are named kind0.pdf and so on, ours our0.pdf, so neither overwrites
        // the other in the shared directory.
        WriteRichPdf(*docs.back(), QString::fromStdString(dir + "/our" + std::to_string(i) + ".pdf"));
    }
    ASSERT_TRUE(rtftest::Convert("pdf", files, dir));

    // The parts as read: every label is in the part of its kind.
    const TRichDocument& every = *docs[3];
    // The parts for right-hand pages are expected in hfHeaderAll and hfFooterAll; they have no
    // kind of their own in the document.
    const std::pair<TRichDocument::THeaderFooter, const char*> kKinds[] = {
        {TRichDocument::hfHeaderFirst, "HFIRST"}, {TRichDocument::hfHeaderLeft, "HLEFT"},
        {TRichDocument::hfHeaderAll, "HRIGHT"},   {TRichDocument::hfFooterFirst, "FFIRST"},
        {TRichDocument::hfFooterLeft, "FLEFT"},   {TRichDocument::hfFooterAll, "FRIGHT"}};
    for (const auto& [which, label] : kKinds)
        EXPECT_EQ(every.HeaderFooter(which)->toPlainText().toStdString(), label);
    EXPECT_TRUE(every.TitlePage);
    EXPECT_TRUE(every.FacingPages);
    EXPECT_EQ(docs[4]->HeaderFooter(TRichDocument::hfHeaderLeft)->toPlainText(), "HLEFT");
    // The left header is kept although the pages don't face each other, and the page checks below
    // show that it is printed nowhere.
    EXPECT_FALSE(docs[4]->FacingPages);

    for (size_t i = 0; i < std::size(cases); ++i) {
        // The same expectations hold for both PDFs, so our page layout is measured against the
        // same table as LibreOffice's.
        for (const std::string& pdf :
             {dir + "/kind" + std::to_string(i) + ".pdf", dir + "/our" + std::to_string(i) + ".pdf"}) {
            for (int page = 0; page < 3; ++page) {
                SCOPED_TRACE(std::string(cases[i].name) + ", " + pdf + ", page " + std::to_string(page + 1));
                const std::string text =
                    testutils::RunCommand("pdftotext -f " + std::to_string(page + 1) + " -l " +
                                          std::to_string(page + 1) + " '" + pdf + "' -");
                // Makes sure that the text comes from the page meant: a shifted page break would
                // otherwise look like a wrong header.
                EXPECT_NE(text.find(page == 0   ? "Telo"
                                    : page == 1 ? "Druha"
                                                : "Treti"),
                          std::string::npos)
                    << text;
                for (const char* label : kLabels) {
                    // The empty string in the table equals no label, so a page with "" twice, such
                    // as page 2 of the right only case, must show none of the eight.
                    const bool shown = std::string(cases[i].pages[page][0]) == label ||
                                       std::string(cases[i].pages[page][1]) == label;
                    EXPECT_EQ(text.find(label) != std::string::npos, shown) << label << "\n" << text;
                }
            }
        }
    }
}

} // namespace
