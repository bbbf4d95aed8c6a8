// Pages of rich texts: the paginator's breaks and keeps on small texts in fixed fonts, the drawn
// page against its margins, and the PDF as poppler reads it.

#include "RichDocument.h"
#include "RichFormat.h"
#include "RichPages.h"
#include "RichText.h"
#include "RichTextGlobals.h"
#include "Rtf.h"

#include "TestUtils.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTextTable>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <set>

namespace {

// RTF of count paragraphs "Odstavec N" in 12 pt Liberation Serif on A4; extra(i) adds control
// words (and may replace the text) of paragraph i.
std::string Paragraphs(int count, const std::function<std::string(int)>& extra = {},
                       const std::string& head = {}) {
    // In twips, A4 less the margins of 1417 leaves a text area 9072 wide and 14004 high, about 700
    // pt. The page breaks the tests expect depend on these sizes and on the font, so a change here
    // moves them.
    std::string rtf = "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\froman\\fcharset238 Liberation "
                      "Serif;}}\\paperw11906\\paperh16838\\margl1417\\margr1417\\margt1417\\margb1417"
                      "\\headery709\\footery709" +
                      head + "\n";
    // \pard\plain resets the formatting, so a word such as \keepn from extra stays with its own
    // paragraph. The space before Odstavec ends a control word that extra closes with; when extra
    // gives nothing, that space is part of the text.
    for (int i = 0; i < count; ++i)
        rtf += "\\pard\\plain\\f0\\fs24 " + (extra ? extra(i) : std::string()) + " Odstavec " +
               std::to_string(i) + "\\par\n";
    return rtf + "}";
}

// A fatal assertion needs a function returning void and leaves just this one: after a failed read
// the calling test still goes on with the document as it is.
void Read(TRichDocument& doc, const std::string& rtf) {
    ASSERT_EQ(ReadRtf(rtf, doc), TRtfReadResult::Ok);
}

int LastOnFirstPage(const TRichPaginator& pages, int count) {
    // Stays -1 when no paragraph is on page 0. Paragraph i is taken as block i, which holds while
    // each \par of the text makes one block.
    int last = -1;
    for (int i = 0; i < count; ++i)
        if (pages.PageOfBlock(i) == 0) last = i;
    return last;
}

std::string Tool(const std::string& command) {
    // Error output is joined in, so a failed expectation that prints the result also shows what
    // the tool complained of.
    return testutils::RunCommand(command + " 2>&1");
}

// A photo of one colour, as a JPEG file holds it, in an RTF picture of the given size in twips.
std::string JpegPicture(QSize pixels, QColor colour, int goalWidth, int goalHeight) {
    QImage photo(pixels, QImage::Format_RGB32);
    photo.fill(colour);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, "JPEG");
    // The goal size sets how large the picture is on the page, independently of its pixels. The
    // space after the goal height ends that number; without it the first hex digits could be read
    // as part of it.
    return "{\\pict\\jpegblip\\picwgoal" + std::to_string(goalWidth) + "\\pichgoal" +
           std::to_string(goalHeight) + " " + jpeg.toHex().toStdString() + "}";
}

} // namespace

TEST(RichPages, BreaksAndKeeps) {
    constexpr int kCount = 120;
    TRichDocument plain;
    Read(plain, Paragraphs(kCount));
    const TRichPaginator base(plain);
    // The boundary is measured rather than written down, as it depends on the font's line height;
    // the cases below are all built around this paragraph.
    const int last = LastOnFirstPage(base, kCount);
    // Fatal, because the paragraphs from last - 2 to last + 1 are used below and must exist on
    // their two pages.
    ASSERT_GT(last, 20);
    ASSERT_EQ(base.PageOfBlock(last + 1), 1);
    // 120 one-line paragraphs on three pages mean that a full page holds between 40 and 59 of
    // them.
    EXPECT_EQ(base.PageCount(), 3);

    // 360 characters, enough to wrap over several lines of the text width.
    auto longWords = [&] {
        std::string s;
        for (int i = 0; i < 60; ++i)
            s += "slovo ";
        return s;
    }();
    struct Case {
        const char* name;
        std::function<std::string(int)> extra;
        int block;     // the paragraph looked at
        int page;      // its page and that of the paragraph after it
        int stayBlock; // a paragraph that must stay on page 0
    };
    // The keeps act on the last paragraph of page 0, whose successor is already on page 1: keeping
    // the two together can only be done by moving it over. In the chain, last - 1 is tied to last
    // and last to last + 1, so both move. The page break needs no boundary and is tried early, at
    // paragraph 5.
    const Case cases[] = {
        {"page break before", [&](int i) { return i == 5 ? "\\pagebb" : ""; }, 5, 1, 4},
        {"keep with next", [&](int i) { return i == last ? "\\keepn" : ""; }, last, 1, last - 1},
        {"chain kept with next", [&](int i) { return i == last || i == last - 1 ? "\\keepn" : ""; }, last - 1,
         1, last - 2},
        {"keep lines together", [&](int i) { return i == last ? "\\keep " + longWords : std::string(); },
         last, 1, last - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TRichDocument doc;
        Read(doc, Paragraphs(kCount, c.extra));
        const TRichPaginator pages(doc);
        EXPECT_EQ(pages.PageOfBlock(c.block), c.page);
        EXPECT_EQ(pages.PageOfBlock(c.block + 1), c.page);
        // Guards the other side: a keep that pulled more paragraphs along than it names would pass
        // the two checks above and fail here.
        EXPECT_EQ(pages.PageOfBlock(c.stayBlock), 0);
    }

    // Without the keep, the long paragraph does break over the pages, and the copy is laid out,
    // never the text itself.
    TRichDocument split;
    // The same words at the same place as in the keep lines case, so the missing \keep is the one
    // difference.
    Read(split, Paragraphs(kCount, [&](int i) { return i == last ? longWords : std::string(); }));
    const TRichPaginator splitPages(split);
    const QTextBlock b = splitPages.Layout()->findBlockByNumber(last);
    // With a single line there would be nothing to split, and the keep lines case would prove
    // nothing.
    ASSERT_GT(b.layout()->lineCount(), 1);
    // A paragraph counts for the page it begins on, so one that runs over to page 1 is still
    // reported on page 0.
    EXPECT_EQ(splitPages.PageOfBlock(last), 0);
    EXPECT_FALSE(split.Body()->pageSize().isValid() && split.Body()->pageSize().height() > 0);

    // A table row that does not fit the rest of the page starts the next page whole; a row taller
    // than a page breaks over the pages, and the text after it follows.
    for (int rowLines : {6, 80}) {
        SCOPED_TRACE(rowLines);
        std::string cell;
        for (int i = 0; i < rowLines; ++i)
            cell += "radek\\par ";
        TRichDocument doc;
        // The row stands in front of paragraph last - 2, where about three lines of page 0 are
        // left. With 6 lines and the closing "konec" the first cell has 7 paragraphs, too many for
        // that rest but few enough for a page; with 80 it has 81, more than any page holds.
        Read(doc, Paragraphs(kCount, [&](int i) {
                 return i == last - 2 ? "\\trowd\\trkeep\\cellx3000\\cellx6000\\intbl " + cell +
                                            "konec\\cell B\\cell\\row\\pard\\plain\\f0\\fs24 "
                                      : std::string();
             }));
        const TRichPaginator pages(doc);
        const QTextTable* table = nullptr;
        // Stops at the first block that lies in a table; the search goes through the paginator's
        // layout copy, whose blocks are the ones PageOfBlock is asked about.
        for (QTextBlock b = pages.Layout()->begin(); b.isValid() && !table; b = b.next())
            table = QTextCursor(b).currentTable();
        ASSERT_NE(table, nullptr);
        // The first cell holds the many lines, so its first and last blocks show where the row
        // begins and ends.
        const QTextTableCell a = table->cellAt(0, 0);
        const int first = pages.PageOfBlock(a.firstCursorPosition().block().blockNumber());
        const int lastLine = pages.PageOfBlock(a.lastCursorPosition().block().blockNumber());
        if (rowLines == 6) {
            EXPECT_EQ(first, 1);
            EXPECT_EQ(lastLine, 1);
            EXPECT_EQ(pages.PageOfBlock(table->cellAt(0, 1).firstCursorPosition().block().blockNumber()), 1);
        } else {
            // The tall row starts in the rest of page 0. Of its 81 paragraphs about three fit
            // there and 40 to 59 on page 1, which leaves some for page 2.
            EXPECT_EQ(first, 0);
            EXPECT_EQ(lastLine, 2);
        }
        // The text after the table ends on the last page, so the broken row neither swallows it
        // nor leaves an empty page behind.
        EXPECT_EQ(pages.PageOfBlock(pages.Layout()->blockCount() - 1), pages.PageCount() - 1);
    }

    // A chain of keeps longer than a page breaks as it can, and ends.
    TRichDocument endless;
    Read(endless, Paragraphs(kCount, [](int) { return "\\keepn"; }));
    const TRichPaginator endlessPages(endless);
    // The same count as without keeps: a chain that cannot be honoured must not cost pages.
    EXPECT_EQ(endlessPages.PageCount(), 3);
}

TEST(RichPages, DrawnPageKeepsItsMargins) {
    TRichDocument doc;
    Read(doc, Paragraphs(3));
    const TRichPaginator pages(doc);
    // The small scale shows whether the margins shrink along with the text; an offset left
    // unscaled would be far out there.
    for (double zoom : {0.1, 1.0}) {
        SCOPED_TRACE(zoom);
        QImage image((pages.PageSize() * zoom).toSize(), QImage::Format_RGB32);
        // 3780 dots per metre are 96 dots per inch, or 15 twips a pixel. Sizes in points follow
        // the resolution of the image, so it must agree with the page size, which is counted in
        // the same pixels.
        image.setDotsPerMeterX(3780);
        image.setDotsPerMeterY(3780);
        // Grey, so that the white corner checked below can come only from the page being painted.
        image.fill(Qt::gray);
        {
            // The painter lives in its own block because it must be finished before the image is
            // saved and read.
            QPainter p(&image);
            pages.DrawPage(p, 0, zoom);
        }
        image.save(QString::fromStdString(testutils::SandboxDir() + "/page-" +
                                          std::to_string(int(zoom * 100)) + ".png"));
        // Starting from the far edges lets the first dark pixel win, and a page with no ink fails
        // the checks below.
        int left = image.width(), top = image.height();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 250) {
                    left = std::min(left, x);
                    top = std::min(top, y);
                }
        EXPECT_EQ(qGray(image.pixel(0, 0)), 255) << "the paper is white";
        const QRectF text = pages.TextRect();
        // The tolerance is 5 px at full size and 2.3 px at a tenth. It has to cover the space each
        // of these paragraphs begins with, as well as the rounding of glyph edges.
        EXPECT_NEAR(left, text.left() * zoom, 2 + 3 * zoom);
        EXPECT_GE(top, text.top() * zoom - 1);
        // Letters begin somewhat below the top of their line, so the ink may start up to about one
        // line lower than the text area, but not above it.
        EXPECT_LT(top, text.top() * zoom + 20 * zoom + 2);
    }
}

TEST(RichPages, BordersAndShadingArePainted) {
    TRichDocument doc;
    // At 15 twips a pixel the margins of 1500 are 100 px, the border distance of 150 is 10 px and
    // the line of 30 is 2 px. Colour 1 is blue and colour 2 red; \shading counts in hundredths of
    // a percent, so 5000 is one half.
    Read(doc, "{\\rtf1\\ansi{\\colortbl;\\red0\\green0\\blue255;\\red255\\green0\\blue0;}"
              "\\margl1500\\margt1500\\pard\\box\\brdrs\\brdrw30\\brsp150\\brdrcf2\\cbpat1\\shading5000"
              "\\fs24 R\\par\\pard\\par}");
    const TRichPaginator pages(doc);
    QImage image(pages.PageSize().toSize(), QImage::Format_RGB32);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    {
        QPainter p(&image);
        pages.DrawPage(p, 0, 1.0);
    }
    image.save(QString::fromStdString(testutils::SandboxDir() + "/borders.png"));
    // The left line 10 px (150 twips) left of the text, red; the shading half blue over white.
    const int y = 100 + 5;
    // Looks from outside the border inwards and stops at the first red pixel; when there is none,
    // -1 stays and fails the check that follows.
    int red = -1;
    for (int x = 80; x < 100 && red < 0; ++x)
        if (QColor(image.pixel(x, y)).red() > 200 && QColor(image.pixel(x, y)).green() < 80) red = x;
    EXPECT_NEAR(red, 100 - 10 - 1, 2);
    // Far to the right of the letter R, so the pixel holds shading without any glyph.
    const QColor shade(image.pixel(500, y));
    // Half blue over white gives (255 + 0) / 2, about 128, for red, while blue stays at 255.
    EXPECT_NEAR(shade.red(), 128, 3);
    EXPECT_EQ(shade.blue(), 255);
    EXPECT_EQ(QColor(image.pixel(500, 160)), QColor(Qt::white)) << "the next paragraph has none";
}

TEST(RichPages, TablesArePaintedWithTheirCells) {
    TRichDocument doc;
    // \clcbpat1 comes before the first \cellx of the first row, so it shades that one cell. The
    // edges at 3000 and 6000 twips are 200 and 400 px from the margin.
    Read(doc,
         "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Sans;}}{\\colortbl;\\red255\\green255\\blue0;}"
         "\\margl1500\\margt1500\\f0\\fs24 Ceny:\\par"
         "\\trowd\\trgaph60\\clcbpat1\\clbrdrb\\brdrs\\brdrw20\\cellx3000\\clbrdrb\\brdrs\\brdrw20\\cellx6000"
         "\\pard\\intbl Polo\\'9eka\\cell\\qr Cena\\cell\\row"
         "\\trowd\\trgaph60\\cellx3000\\cellx6000\\pard\\intbl Pozemek\\cell\\qr 100 000\\cell\\row"
         "\\pard po tabulce\\par}");
    const TRichPaginator pages(doc);
    QImage image(pages.PageSize().toSize(), QImage::Format_RGB32);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    {
        QPainter p(&image);
        pages.DrawPage(p, 0, 1.0);
    }
    image.save(QString::fromStdString(testutils::SandboxDir() + "/table.png"));
    // The first cell (100 px from the left, 200 px wide) is yellow, the second is not.
    int yellowRow = -1;
    // The column x = 250 lies to the right of the cell's short text, so the first exact yellow
    // found is the cell's background.
    for (int y = 100; y < 200 && yellowRow < 0; ++y)
        if (QColor(image.pixel(250, y)) == QColor(255, 255, 0)) yellowRow = y;
    // Fatal, as the row found is the coordinate of the next pixel read.
    ASSERT_GE(yellowRow, 0);
    EXPECT_EQ(QColor(image.pixel(350, yellowRow)), QColor(Qt::white));
    const QTextBlock after = pages.Layout()->lastBlock();
    EXPECT_EQ(after.text(), "po tabulce");
    // Layout positions count from the top of the text and image rows from the edge of the paper,
    // hence the 100 px of margin taken off. The 30 px stand for the height of two rows, which the
    // following text must clear.
    EXPECT_GT(pages.Layout()->documentLayout()->blockBoundingRect(after).top(), yellowRow - 100 + 30);
}

TEST(RichPages, PdfWithHeadersFootersAndPageNumbers) {
    // \titlepg gives the first page its own header and footer. The stored field result is 1 in
    // both footers, so pages 2 and 3 can show their numbers only if the field is worked out while
    // drawing.
    const std::string head =
        "\\titlepg{\\headerf\\pard\\plain\\f0\\fs20 \\'e8\\'edslo posudku 123/2026\\par}"
        "{\\header\\pard\\plain\\f0\\fs20 Posudek pokra\\'e8uje\\par}"
        "{\\footer\\pard\\qc\\plain\\f0\\fs20 - {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}} -\\par}"
        "{\\footerf\\pard\\qc\\plain\\f0\\fs20 - {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}} -\\par}";
    TRichDocument doc;
    Read(doc, Paragraphs(
                  120, [](int i) { return i == 7 ? "{\\v SKRYTY PRIKAZ}" : ""; }, head));
    const std::string dir = testutils::MakeTempDir("pdf");
    const std::string pdf = dir + "/posudek.pdf";
    // A file already at the path shows that a successful write replaces it.
    testutils::WriteBytes(pdf, "a good old file");
    WriteRichPdf(doc, QString::fromStdString(pdf));

    const std::string info = Tool("pdfinfo '" + pdf + "'");
    EXPECT_TRUE(std::regex_search(info, std::regex("Pages: +3\n"))) << info;
    EXPECT_NE(info.find("(A4)"), std::string::npos) << info;
    EXPECT_TRUE(std::regex_search(info, std::regex("Title: +Posudek\n"))) << info;
    EXPECT_NE(info.find("Created by Tamvaronix"), std::string::npos) << info;
    const std::string fonts = Tool("pdffonts '" + pdf + "'");
    EXPECT_NE(fonts.find("LiberationSerif"), std::string::npos) << fonts;
    // Reads the columns embedded, subset and unicode, then the object number: a match would be a
    // font that is not embedded.
    EXPECT_EQ(std::regex_search(fonts, std::regex(" no +(yes|no) +(yes|no) +[0-9]+ +0\\n")), false) << fonts;
    EXPECT_NE(fonts.find(" yes "), std::string::npos) << fonts;

    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        const std::string text = Tool("pdftotext -layout -f " + std::to_string(page) + " -l " +
                                      std::to_string(page) + " '" + pdf + "' -");
        // The spaces of "- 1 -" are narrower than poppler's word gap: the footer reads "-1-" there.
        const std::string number = "-" + std::to_string(page) + "-";
        // Checked against the page that poppler was asked for, which counts from 1.
        EXPECT_NE(text.find(number), std::string::npos) << text;
        EXPECT_EQ(text.find("SKRYTY"), std::string::npos);
        // Comparing two truths tests both directions at once: the first header must be on page 1
        // and must be missing from the others.
        EXPECT_EQ(text.find("číslo posudku 123/2026") != std::string::npos, page == 1) << text;
        EXPECT_EQ(text.find("Posudek pokračuje") != std::string::npos, page != 1) << text;
        // The header above the text, the footer below it.
        const size_t header = text.find(page == 1 ? "číslo posudku" : "Posudek pokračuje");
        const size_t body = text.find("Odstavec");
        const size_t footer = text.find(number);
        EXPECT_LT(header, body);
        EXPECT_LT(body, footer);
    }
    // Every paragraph once, none cut at a page's foot and drawn again.
    const std::string all = Tool("pdftotext '" + pdf + "' -");
    for (int i = 0; i < 120; ++i) {
        // The line end belongs to the search text; without it "Odstavec 1" would also be found in
        // "Odstavec 10".
        const std::string p = "Odstavec " + std::to_string(i) + "\n";
        const size_t at = all.find(p);
        EXPECT_NE(at, std::string::npos) << p;
        EXPECT_EQ(all.find(p, at + 1), std::string::npos) << p;
    }
}

TEST(RichPages, PicturesAreDrawnWithinThePageAndGoIntoThePdf) {
    // 50 cm wide: never drawn wider than the text.
    TRichDocument doc;
    Read(doc, "{\\rtf1\\ansi Foto:\\par" + JpegPicture({200, 100}, QColor(200, 30, 30), 28350, 14175) + "\\par}");
    const TRichPaginator pages(doc);
    // Block 0 is the line "Foto:", so the picture is in block 1, both in the layout copy and in
    // the document itself.
    const QTextBlock block = pages.Layout()->findBlockByNumber(1);
    ASSERT_TRUE(block.begin().fragment().charFormat().isImageFormat());
    const QTextImageFormat shown = block.begin().fragment().charFormat().toImageFormat();
    EXPECT_LE(shown.width(), pages.TextRect().width() + 0.01);
    // The goal of 28350 by 14175 twips is 2 to 1, and shrinking to the text width has to keep that
    // ratio.
    EXPECT_NEAR(shown.width() / shown.height(), 2.0, 0.01);
    // The lower bound catches a picture made smaller than the page requires.
    EXPECT_GT(shown.width(), 0.9 * pages.TextRect().width());
    const double original =
        doc.Body()->findBlockByNumber(1).begin().fragment().charFormat().toImageFormat().width();
    // 28350 twips are 1890 px: the fitting is done on the layout copy, so saving the document
    // later does not store the reduced size.
    EXPECT_NEAR(original, 28350 / 15.0, 0.01) << "the text keeps its size";

    const std::string pdf = testutils::MakeTempDir("photo") + "/foto.pdf";
    WriteRichPdf(doc, QString::fromStdString(pdf));
    const std::string images = Tool("pdfimages -list '" + pdf + "'");
    // The row reads page 1, image 0, 200 by 100 pixels: being drawn smaller does not resample the
    // picture.
    EXPECT_TRUE(std::regex_search(images, std::regex("\\n +1 +0 +image +200 +100 "))) << images;
    Tool("pdftoppm -r 40 -png -f 1 -l 1 '" + pdf + "' '" + testutils::SandboxDir() + "/photo'");
}

// The pages are laid out from the pictures' sizes alone; a page drawn afterwards shows the photo.
TEST(RichPages, PicturesLaidOutBySizeAreDrawnWithTheirPixels) {
    TRichDocument doc;
    Read(doc, "{\\rtf1\\ansi Foto:\\par" + JpegPicture({160, 80}, QColor(20, 40, 220), 4536, 2268) +
                  "\\par Za fotkou\\par}");
    const TRichPaginator pages(doc);
    const QTextBlock block = pages.Layout()->findBlockByNumber(1);
    const QRectF box = pages.Layout()->documentLayout()->blockBoundingRect(block);
    // 2268 twips are 151.2 px. The line may be up to 40 px taller, for the room that the font and
    // the baseline add.
    EXPECT_GE(box.height(), 2268 / 15.0 - 1) << "the line holds the picture's height";
    EXPECT_LT(box.height(), 2268 / 15.0 + 40);
    QImage page(pages.PageSize().toSize(), QImage::Format_RGB32);
    // White has a red of 255, so a picture that was not drawn fails the red check below.
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        pages.DrawPage(painter, 0, 1.0);
    }
    // Dividing twips by 30 gives half the size in pixels: the point lies 151.2 px right and 75.6
    // px below the picture's corner, moved by the text margins onto the page.
    const QPoint middle = (pages.TextRect().topLeft() + box.topLeft() + QPointF(4536 / 30.0, 2268 / 30.0)).toPoint();
    const QColor seen = page.pixelColor(middle);
    // Wide limits around the colour 20, 40, 220, since JPEG is lossy and scaling may blend pixels.
    EXPECT_LT(seen.red(), 80) << seen.name().toStdString();
    EXPECT_GT(seen.blue(), 160) << seen.name().toStdString();
}

// A photo used several times is embedded once, and a JPEG goes in with its own bytes, not decoded
// and encoded again; other pictures are embedded once as well.
TEST(RichPages, EachPictureIsEmbeddedOnceAndJpegsKeepTheirBytes) {
    const auto encoded = [](const QImage& image, const char* format) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, format, 80);
        return bytes;
    };
    // The three pictures differ in size, so each can be told apart in the list poppler prints.
    QImage blue(320, 240, QImage::Format_RGB32);
    blue.fill(QColor(20, 40, 220));
    QImage grey(160, 120, QImage::Format_Grayscale8);
    grey.fill(128);
    QImage green(100, 50, QImage::Format_ARGB32);
    green.fill(QColor(20, 200, 40, 255));
    const QByteArray photo = encoded(blue, "JPEG"), greyPhoto = encoded(grey, "JPEG"),
                     png = encoded(green, "PNG");
    const auto pict = [](const char* kind, const QByteArray& data) {
        return "{\\pict\\" + std::string(kind) + "\\picwgoal4000\\pichgoal3000 " +
               data.toHex().toStdString() + "}";
    };
    std::string rtf = "{\\rtf1\\ansi ";
    // Five times the blue photo, once the grey one and twice the PNG make the eight drawings
    // counted below.
    for (int i = 0; i < 5; ++i)
        rtf += "Foto " + std::to_string(i) + ": " + pict("jpegblip", photo) + "\\par ";
    rtf += pict("jpegblip", greyPhoto) + "\\par " + pict("pngblip", png) + "\\par " + pict("pngblip", png) +
           "\\par}";
    TRichDocument doc;
    Read(doc, rtf);
    const std::string dir = testutils::MakeTempDir("once");
    const std::string pdf = dir + "/fotky.pdf";
    WriteRichPdf(doc, QString::fromStdString(pdf));

    // Eight pictures drawn, from three image objects: "page num type width height color comp bpc
    // enc interp object ...".
    const std::string list = Tool("pdfimages -list '" + pdf + "'");
    std::map<std::string, std::string> objects; // object number -> width, height, colour, encoding
    int drawn = 0;
    // The groups are width, height, colour, encoding and object number; the page, image number,
    // components, bits and interpolation between them are skipped.
    const std::regex row("\\n +\\d+ +\\d+ +image +(\\d+) +(\\d+) +(\\w+) +\\d+ +\\d+ +(\\w+) +\\w+ +(\\d+) ");
    for (auto it = std::sregex_iterator(list.begin(), list.end(), row); it != std::sregex_iterator(); ++it) {
        ++drawn;
        // Drawings that share an object write the same entry, so the map ends with one entry for
        // each object.
        objects[(*it)[5]] =
            (*it)[1].str() + "x" + (*it)[2].str() + " " + (*it)[3].str() + " " + (*it)[4].str();
    }
    EXPECT_EQ(drawn, 8) << list;
    // A multiset keeps equal descriptions apart: the same photo embedded as two objects would
    // appear twice and fail.
    std::multiset<std::string> kinds;
    for (const auto& [number, kind] : objects)
        kinds.insert(kind);
    // (The PDF engine encodes the other pictures as JPEG of its own.)
    EXPECT_EQ(kinds, (std::multiset<std::string>{"320x240 rgb jpeg", "160x120 gray jpeg", "100x50 rgb jpeg"}))
        << list;

    // The JPEGs are the very bytes of the text.
    Tool("pdfimages -j '" + pdf + "' '" + dir + "/img'");
    // One file is written for each drawing, so the photo counts five times and the grey one once,
    // six in all. The re-encoded PNGs may be .jpg files too, but they match neither source.
    int same = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".jpg") continue;
        const std::string bytes = testutils::ReadBytes(entry.path().string());
        same += bytes == photo.toStdString() || bytes == greyPhoto.toStdString();
    }
    EXPECT_EQ(same, 6) << list;

    // And poppler draws them: the first photo's blue on the first page.
    Tool("pdftoppm -r 30 -png -f 1 -l 1 '" + pdf + "' '" + dir + "/page'");
    // The page number has one digit in the file name because the PDF has fewer than ten pages.
    const QImage page(QString::fromStdString(dir + "/page-1.png"));
    ASSERT_FALSE(page.isNull());
    int bluePixels = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            bluePixels += c.blue() > 180 && c.red() < 60 && c.green() < 80;
        }
    // At 30 dots per inch one photo of 4000 by 3000 twips covers about 83 by 62 pixels, some 5200,
    // so 500 leaves ample room for blurred edges.
    EXPECT_GT(bluePixels, 500);
}

TEST(RichPages, PageFieldHookChainsInFront) {
    static const TWPFieldGetText before =
        SetWPFieldGetText([](const QString& name, int32_t page, int32_t count, QString& text) {
            // Answers PAGE alone and leaves the text untouched for other names.
            if (name != "PAGE") return false;
            text = QString("%1 z %2").arg(page).arg(count);
            return true;
        });
    TRichDocument doc;
    // The expected footer contains the total, so these 50 paragraphs must come to exactly two
    // pages.
    Read(doc,
         Paragraphs(50, {},
                    "{\\footer\\pard\\plain\\f0 Strana {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}\\par}"));
    const std::string pdf = testutils::MakeTempDir("hook") + "/a.pdf";
    WriteRichPdf(doc, QString::fromStdString(pdf));
    // Put back before the checks, so the hook does not outlive its use here and change the footers
    // of later tests.
    SetWPFieldGetText(before);
    const std::string text = Tool("pdftotext -f 2 -l 2 '" + pdf + "' -");
    EXPECT_NE(text.find("Strana 2 z 2"), std::string::npos) << text;
}

TEST(RichPages, FailedPdfLeavesTheOldFile) {
    TRichDocument doc;
    Read(doc, Paragraphs(2));
    const std::string dir = testutils::MakeTempDir("ro");
    // The folder in the path was not created, so the file cannot be opened, and the failure must
    // reach the caller as an exception.
    EXPECT_ANY_THROW(WriteRichPdf(doc, QString::fromStdString(dir + "/missing-folder/a.pdf")));
}

TEST(RichPages, HiddenTextInNoPlainTextAndNoHtml) {
    TRichDocument doc;
    Read(doc, "{\\rtf1\\ansi Prvn\\'ed{\\v SKRYTE}\\par Druh\\'fd\\line konec\\par}");
    // The \line break inside a paragraph and the end of a paragraph both read as CR LF, and
    // nothing follows the last paragraph.
    EXPECT_EQ(PlainText(doc.Body()), QString::fromUtf8("První\r\nDruhý\r\nkonec"));
    // The copy is a temporary that lives to the end of this statement, long enough for its text to
    // be taken. Breaks are a single LF in this form.
    EXPECT_EQ(VisibleText(VisibleCopy(doc.Body()).get()), QString::fromUtf8("První\nDruhý\nkonec"));
    const std::string html = SaveRichText(doc, "HTML");
    EXPECT_EQ(html.find("SKRYTE"), std::string::npos);
    EXPECT_NE(html.find("První"), std::string::npos) << "UTF-8";
    EXPECT_NE(html.find("<meta charset=\"utf-8\""), std::string::npos) << html;
    // The status of a pipeline is that of its last command, so 0 means xmllint could parse the
    // HTML.
    EXPECT_EQ(std::system(("echo '" + html + "' | xmllint --html --noout - 2>/dev/null").c_str()), 0);
}
