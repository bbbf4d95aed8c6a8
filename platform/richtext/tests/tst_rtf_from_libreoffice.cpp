// RTF from another program: LibreOffice turns a small ODF text that the test writes into RTF, and
// our reader must find in it what the test put in.

#include "LibreOffice.h"
#include "RichDocument.h"
#include "RichFormat.h"
#include "RichPages.h"
#include "RichText.h"
#include "Rtf.h"
#include "RtfCodePages.h"
#include "RtfTestKit.h"

#include "TestUtils.h"

#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>

#include <gtest/gtest.h>

using namespace RichFormat;

namespace {

// Page: A4, margins 2 cm left and right, 2.5 cm top and bottom; a header and a footer with the
// page number.
const char kFodt[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
 <office:font-face-decls>
  <style:font-face style:name="Liberation Serif" svg:font-family="'Liberation Serif'"/>
  <style:font-face style:name="Liberation Sans" svg:font-family="'Liberation Sans'"/>
 </office:font-face-decls>
 <office:automatic-styles>
  <style:style style:name="PCenter" style:family="paragraph">
   <style:paragraph-properties fo:text-align="center"/></style:style>
  <style:style style:name="PIndent" style:family="paragraph">
   <style:paragraph-properties fo:margin-left="1.5cm">
    <style:tab-stops><style:tab-stop style:position="5cm"/></style:tab-stops>
   </style:paragraph-properties></style:style>
  <style:style style:name="TBold" style:family="text"><style:text-properties fo:font-weight="bold"/></style:style>
  <style:style style:name="TItalic" style:family="text"><style:text-properties fo:font-style="italic"/></style:style>
  <style:style style:name="TBig" style:family="text">
   <style:text-properties fo:font-size="16pt" style:font-name="Liberation Sans"/></style:style>
  <style:style style:name="THidden" style:family="text"><style:text-properties text:display="none"/></style:style>
  <style:page-layout style:name="PL">
   <style:page-layout-properties fo:page-width="21cm" fo:page-height="29.7cm" fo:margin-left="2cm"
    fo:margin-right="2cm" fo:margin-top="2.5cm" fo:margin-bottom="2.5cm"/></style:page-layout>
 </office:automatic-styles>
 <office:master-styles>
  <style:master-page style:name="Standard" style:page-layout-name="PL">
   <style:header><text:p>Záhlaví posudku</text:p></style:header>
   <style:footer><text:p text:style-name="PCenter">Strana <text:page-number text:select-page="current">1</text:page-number></text:p></style:footer>
  </style:master-page>
 </office:master-styles>
 <office:body><office:text>
  <text:p>Příliš <text:span text:style-name="TBold">žluťoučký</text:span> <text:span text:style-name="TItalic">kůň</text:span> <text:span text:style-name="TBig">úpěl</text:span><text:span text:style-name="THidden">[Nazev]</text:span> ďábelské ódy.</text:p>
  <text:p text:style-name="PCenter">Na střed</text:p>
  <text:p text:style-name="PIndent">Odsazeno<text:tab/>za tabulátorem</text:p>
 </office:text></office:body>
</office:document>
)";

// A price table with a merged last row, and a framed, shaded paragraph.
const char kTableFodt[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
 <office:automatic-styles>
  <style:style style:name="Tab" style:family="table"><style:table-properties style:width="10cm" table:align="left"/></style:style>
  <style:style style:name="ColA" style:family="table-column"><style:table-column-properties style:column-width="6cm"/></style:style>
  <style:style style:name="ColB" style:family="table-column"><style:table-column-properties style:column-width="4cm"/></style:style>
  <style:style style:name="Shaded" style:family="table-cell"><style:table-cell-properties fo:background-color="#ffff00" fo:border="0.5pt solid #000000"/></style:style>
  <style:style style:name="Framed" style:family="paragraph">
   <style:paragraph-properties fo:border="0.5pt solid #000000" fo:padding="0.1cm" fo:background-color="#c0c0c0"/></style:style>
 </office:automatic-styles>
 <office:body><office:text>
  <text:p>Před tabulkou</text:p>
  <table:table table:name="Ceny" table:style-name="Tab">
   <table:table-column table:style-name="ColA"/><table:table-column table:style-name="ColB"/>
   <table:table-row><table:table-cell table:style-name="Shaded"><text:p>Položka</text:p></table:table-cell>
    <table:table-cell table:style-name="Shaded"><text:p>Cena</text:p></table:table-cell></table:table-row>
   <table:table-row><table:table-cell><text:p>Pozemek</text:p></table:table-cell>
    <table:table-cell><text:p>100 000 Kč</text:p></table:table-cell></table:table-row>
   <table:table-row><table:table-cell table:number-columns-spanned="2"><text:p>Celkem 100 000 Kč</text:p></table:table-cell>
    <table:covered-table-cell/></table:table-row>
  </table:table>
  <text:p text:style-name="Framed">Orámováno</text:p>
  <text:p><draw:frame draw:name="Foto" text:anchor-type="as-char" svg:width="4cm" svg:height="2cm"><draw:image>
   <office:binary-data>PICTURE</office:binary-data></draw:image></draw:frame></text:p>
 </office:text></office:body>
</office:document>
)";

// The format of the first character of text in the block, which must hold it.
QTextCharFormat FormatOf(const QTextBlock& block, const QString& text) {
    // Qt gives fragment positions in the whole document but at counts from the block's start, so
    // the loop takes block.position() off before it compares. For a block at 100 and text at 7, a
    // fragment at 105 of length 9 covers 5 to 13 and is the match.
    const int at = block.text().indexOf(text);
    EXPECT_GE(at, 0) << text.toStdString();
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        // Only the fragment that holds the first character decides. If the text runs on into a
        // fragment of another format, the later format goes unseen, so callers pass pieces that
        // are formatted alike.
        if (f.position() - block.position() <= at && at < f.position() - block.position() + f.length())
            return f.charFormat();
    }
    // Reached when the text isn't in the block: at is -1 then, no fragment starts that low, and
    // the caller gets an empty format after the failed expectation above.
    return {};
}

// Both ODF texts are converted in one run. The first is checked for text, formats, page and
// header, the second for its table, framed paragraph and picture, and each is then written by
// WriteRtf and read once more.
TEST(RtfFromLibreOffice, TextFormatsPageAndHeaderAreRead) {
    // Without LibreOffice the test returns here and checks nothing.
    if (!rtftest::HaveTool("soffice")) return;
    const std::string dir = testutils::MakeTempDir("from");
    testutils::WriteBytes(dir + "/posudek.fodt", kFodt);
    // The picture is made here: a red PNG of 40 by 20 pixels.
    QImage photo(40, 20, QImage::Format_RGB32);
    photo.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, "PNG");
    std::string pricesFodt = kTableFodt;
    // The 7 is the length of the word PICTURE, which stands once in the template. Were it gone,
    // find would give npos and replace would throw std::out_of_range.
    pricesFodt.replace(pricesFodt.find("PICTURE"), 7, png.toBase64().toStdString());
    testutils::WriteBytes(dir + "/ceny.fodt", pricesFodt);
    // The results land in the same directory under the same base names, so posudek.fodt becomes
    // posudek.rtf. Everything below reads those files, hence ASSERT.
    ASSERT_TRUE(rtftest::Convert("rtf", {dir + "/posudek.fodt", dir + "/ceny.fodt"}, dir));
    const std::string rtf = testutils::ReadBytes(dir + "/posudek.rtf");

    TRichDocument doc;
    ASSERT_EQ(ReadRtf(rtf, doc), TRtfReadResult::Ok);
    const QTextDocument* body = doc.Body();
    // One block for each text:p of the body. The count is asserted because the checks below step
    // to the second and third block without testing them.
    ASSERT_EQ(body->blockCount(), 3) << rtftest::Dump(doc);
    const QTextBlock first = body->begin();
    // The block keeps hidden text among the rest, marked only by its format, so [Nazev] is
    // expected here and missing from what VisibleText returns.
    EXPECT_EQ(first.text(), QString::fromUtf8("Příliš žluťoučký kůň úpěl[Nazev] ďábelské ódy."));
    EXPECT_EQ(VisibleText(doc.Body()), QString::fromUtf8("Příliš žluťoučký kůň úpěl ďábelské ódy.\nNa střed\n"
                                                         "Odsazeno\tza tabulátorem"));

    // The ODF gives this run no font and no size, so Liberation Serif at 12 points are the
    // defaults that LibreOffice wrote into the RTF.
    const QTextCharFormat plain = FormatOf(first, "Příliš");
    EXPECT_EQ(plain.fontFamilies().toStringList(), QStringList{"Liberation Serif"});
    EXPECT_EQ(plain.fontPointSize(), 12);
    EXPECT_NE(plain.fontWeight(), QFont::Bold);
    EXPECT_EQ(FormatOf(first, QString::fromUtf8("žluťoučký")).fontWeight(), QFont::Bold);
    EXPECT_TRUE(FormatOf(first, QString::fromUtf8("kůň")).fontItalic());
    const QTextCharFormat big = FormatOf(first, QString::fromUtf8("úpěl"));
    EXPECT_EQ(big.fontPointSize(), 16);
    EXPECT_EQ(big.fontFamilies().toStringList(), QStringList{"Liberation Sans"});
    EXPECT_TRUE(FormatOf(first, "[Nazev]").boolProperty(Hidden));
    // Hiding must end with its span: the text right after [Nazev] is visible again.
    EXPECT_FALSE(FormatOf(first, QString::fromUtf8("ódy")).boolProperty(Hidden));

    EXPECT_EQ(first.next().blockFormat().alignment(), Qt::AlignHCenter);
    const QTextBlockFormat indented = first.next().next().blockFormat();
    // Block formats hold pixels, so lengths are turned back into twips, 1440 to the inch: 1.5 /
    // 2.54 * 1440 = 850.4, compared as 850.
    EXPECT_EQ(PixelsToTwips(indented.leftMargin()), 850); // 1.5 cm
    // Asserted, since the next check takes element 0 of the list.
    ASSERT_EQ(indented.tabPositions().size(), 1);
    // The tab stop is counted from the page margin here and not from the indent, so both lengths
    // add up: 850 + 2835 = 3685 twips.
    EXPECT_EQ(PixelsToTwips(indented.tabPositions()[0].position), 850 + 2835); // 5 cm from the indent

    // 21 cm are 11905.5 twips and 29.7 cm are 16837.8, both rounded to the nearest whole number.
    EXPECT_EQ(doc.Page.PaperWidth, 11906);
    EXPECT_EQ(doc.Page.PaperHeight, 16838);
    EXPECT_EQ(doc.Page.PageSize, wp_DinA4);
    EXPECT_EQ(doc.Page.MarginLeft, 1134); // 2 cm
    EXPECT_EQ(doc.Page.MarginRight, 1134);
    // 2.5 cm to the header and footer; the body begins below the header, as RTF counts margins.
    EXPECT_EQ(doc.Page.HeaderDistance, 1417);
    EXPECT_EQ(doc.Page.FooterDistance, 1417);
    // The exact value depends on the height LibreOffice gives the header line, so the test asks
    // only that the body starts further in than the header does.
    EXPECT_GT(doc.Page.MarginTop, 1417);
    EXPECT_GT(doc.Page.MarginBottom, 1417);

    EXPECT_EQ(doc.HeaderFooter(TRichDocument::hfHeaderAll)->toPlainText(),
              QString::fromUtf8("Záhlaví posudku"));
    const QTextDocument* footer = doc.HeaderFooter(TRichDocument::hfFooterAll);
    // The number is the field's stored result, kept as ordinary text. What makes it a page number
    // is the PageField property on that character, checked below.
    EXPECT_EQ(footer->toPlainText(), "Strana 1");
    EXPECT_EQ(footer->begin().blockFormat().alignment(), Qt::AlignHCenter);
    EXPECT_EQ(FormatOf(footer->begin(), "1").stringProperty(PageField), "PAGE");

    // What LibreOffice wrote goes through our writer and back unchanged (but for the fonts'
    // character sets: we write every text font as cp1250).
    TRichDocument again;
    const std::string ours = WriteRtf(doc);
    // The second reading goes into a fresh document, so nothing left from the first can make the
    // comparison succeed.
    ASSERT_EQ(ReadRtf(ours, again), TRtfReadResult::Ok);
    EXPECT_EQ(rtftest::Text(again.Body()), rtftest::Text(doc.Body()));
    // Writing must have settled after one round: the RTF of the reread document is byte for byte
    // the RTF it was read from. This catches formats that the text comparison above might not
    // show.
    EXPECT_EQ(WriteRtf(again), ours);

    // LibreOffice's table: rows, cells, widths, shading, the merged row; the framed paragraph.
    TRichDocument prices;
    ASSERT_EQ(ReadRtf(testutils::ReadBytes(dir + "/ceny.rtf"), prices), TRtfReadResult::Ok);
    // PlainText puts each table row on a line of its own with tabs between the cells. The merged
    // last row therefore has no tab, and the first four lines are the opening paragraph and the
    // three rows.
    EXPECT_EQ(PlainText(prices.Body()).split("\r\n").mid(0, 4).join("|"),
              QString::fromUtf8("Před tabulkou|Položka\tCena|Pozemek\t100 000 Kč|Celkem 100 000 Kč"));
    // The block after the opening paragraph is the one in the table's first cell, so a cursor
    // placed there finds the table; outside a table currentTable() returns null.
    QTextTable* table = QTextCursor(prices.Body()->begin().next()).currentTable();
    ASSERT_NE(table, nullptr) << rtftest::Dump(prices);
    EXPECT_EQ(table->rows(), 3);
    // Asserted because a table with fewer columns would make the cell and width checks below
    // meaningless.
    ASSERT_EQ(table->columns(), 2);
    // The covered cell adds no column of its own: cell (2, 0) spans both, and the table stays two
    // columns wide.
    EXPECT_EQ(table->cellAt(2, 0).columnSpan(), 2);
    const QList<QTextLength> widths = table->format().columnWidthConstraints();
    ASSERT_EQ(widths.size(), 2);
    // The tolerance of 30 twips, about half a millimetre, leaves room for LibreOffice's own
    // rounding of the column edges and for the way through pixels.
    EXPECT_NEAR(PixelsToTwips(widths[0].rawValue()), 3402, 30); // 6 cm
    EXPECT_NEAR(PixelsToTwips(widths[1].rawValue()), 2268, 30); // 4 cm
    const QTextTableCellFormat head = table->cellAt(0, 0).format().toTableCellFormat();
    EXPECT_EQ(head.colorProperty(ShadingColor), QColor(255, 255, 0));
    // The mask keeps just the four sides, because the property can carry other bits as well, such
    // as BorderHas.
    EXPECT_EQ(head.intProperty(BorderFlags) & (BorderTop | BorderBottom | BorderLeft | BorderRight),
              BorderTop | BorderBottom | BorderLeft | BorderRight);
    // The search starts right behind the table and passes over blocks with other text, so an extra
    // empty paragraph after the table does no harm. If the text is never found, the loop ends on
    // an invalid block and the assertion below fails.
    QTextBlock framed = prices.Body()->findBlock(table->lastPosition() + 1);
    while (framed.isValid() && framed.text() != QString::fromUtf8("Orámováno"))
        framed = framed.next();
    ASSERT_TRUE(framed.isValid());
    EXPECT_EQ(framed.blockFormat().intProperty(BorderFlags) & (BorderTop | BorderLeft),
              BorderTop | BorderLeft);
    // #c0c0c0 in the ODF is 192 for each of red, green and blue.
    EXPECT_EQ(framed.blockFormat().colorProperty(ShadingColor), QColor(192, 192, 192));
    // The expectations in the loop run only where an image is found. The count afterwards makes
    // sure that there was one, and no second.
    int pictures = 0;
    for (QTextBlock b = framed; b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (!f.isImageFormat()) continue;
            ++pictures;
            // The picture's encoded bytes are kept in the character format. Decoding them proves
            // that they came through whole: damaged data would give a null image, whose size is
            // not 40 by 20.
            const QImage image = QImage::fromData(f.property(PictureData).toByteArray());
            EXPECT_EQ(image.size(), QSize(40, 20));
            EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::red));
            // The shown width comes from the frame's 4 cm and not from the picture's 40 pixels, so
            // size and resolution are checked apart from each other.
            EXPECT_NEAR(f.toImageFormat().width(), TwipsToPixels(2268), 2); // 4 cm
        }
    EXPECT_EQ(pictures, 1);
    const std::string ourTable = WriteRtf(prices);
    TRichDocument pricesAgain;
    ASSERT_EQ(ReadRtf(ourTable, pricesAgain), TRtfReadResult::Ok);
    // Nested content and cell order pass through the writer here too; the RTF is printed on
    // failure, since the temporary files don't include it.
    EXPECT_EQ(rtftest::Text(pricesAgain.Body()), rtftest::Text(prices.Body())) << ourTable;
}

// Lines with their runs of blanks made one space, without empty lines: LibreOffice's text export
// indents list items and writes a number's tab as a space.
QString Normalised(QString text) {
    // A byte order mark at the start of an exported file would otherwise count as a character of
    // the first line and make it differ.
    text.remove(QChar(0xFEFF));
    text.replace(QChar(QChar::LineSeparator), QLatin1Char('\n'));
    QStringList lines;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        // simplified() trims the ends and turns each run of white space into one space, so "
        // 1.\tText" becomes "1. Text". A line of blanks alone becomes empty and is dropped, which
        // means that these comparisons can't notice lost blanks or empty paragraphs.
        const QString simple = line.simplified();
        if (!simple.isEmpty()) lines.append(simple);
    }
    return lines.join(QLatin1Char('\n'));
}

// RTF written by other programs, small files made for this test: our reader must read the same
// text from each as LibreOffice does.
TEST(RtfFromLibreOffice, CorpusReadsAsLibreOfficeReadsIt) {
    if (!rtftest::HaveTool("soffice")) return;
    struct Case {
        // The name must end in three letters after the dot, because the path of the exported text
        // is made by replacing the last three characters.
        const char* file;
        // Used only in the trace message, to tell what a failing file was about.
        const char* shows;
    };
    const Case cases[] = {
        {"japanese.rtf", "Shift_JIS pairs, second bytes as plain letters, half-width katakana"},
        {"thai.rtf", "\\ansicpg874 and a Thai font"},
        {"chinese_korean.rtf", "GBK, Big5 and Korean fonts in a Western document"},
        {"mac.rtf", "\\mac: Mac Roman"},
        {"scripts.rtf", "Greek, Cyrillic, Hebrew, Arabic, Turkish, Baltic and Czech fonts"},
        {"wordlist.rtf", "a Word list with Symbol bullets in its stored list texts"},
        {"pnlist.rtf", "old-style numbering and bullets without stored numbers"},
        {"footnote.rtf", "footnote marks numbered by \\chftn"},
        {"upr.rtf", "\\upr: the Unicode font table counts"},
        {"deepnest.rtf", "3000 nested groups with an HTML tag destination inside"},
        {"destinations.rtf", "unknown and ignored destinations, hidden text, field results"},
        {"unicode.rtf", "\\u with one and two fallback bytes and none"},
        {"macpage.rtf", "\\ansicpg10000 and a \\fcharset77 font: Mac Roman"},
        {"headers.rtf", "headers and footers by page kind with \\facingp and \\titlepg"},
        {"fieldswitch.rtf", "field results with case switches"},
        {"formfield.rtf", "a text form field with its default text and a drop-down"},
        {"ftnletters.rtf", "footnotes numbered in lower-case letters"},
        {"ftnroman.rtf", "footnotes numbered in lower-case Roman numerals"},
        {"listtext.rtf", "stored list texts and an old-style number text"},
    };
    const std::string dir = testutils::MakeTempDir("corpus");
    std::vector<std::string> files;
    for (const Case& c : cases) {
        // The files are copied to the temporary directory first, so that the exports written
        // beside them stay out of the source tree.
        files.push_back(dir + "/" + c.file);
        testutils::WriteBytes(
            files.back(), testutils::ReadBytes(std::string(TRX_TEST_SOURCE_DIR) + "/rtfcorpus/" + c.file));
    }
    // All files go through a single LibreOffice run. One that can't be converted therefore stops
    // the test before any file is compared.
    ASSERT_TRUE(rtftest::Convert("txt:Text (encoded):UTF8", files, dir));
    for (const Case& c : cases) {
        // An ASSERT that fails in this loop ends the whole test, and the files after it are not
        // looked at; a failed EXPECT lets the loop go on.
        SCOPED_TRACE(std::string(c.file) + ": " + c.shows);
        const std::string path = dir + "/" + c.file;
        TRichDocument doc;
        ASSERT_EQ(ReadRtf(testutils::ReadBytes(path), doc), TRtfReadResult::Ok);
        // japanese.rtf loses its last three characters and gains txt, giving japanese.txt.
        const std::string txt = testutils::ReadBytes(path.substr(0, path.size() - 3) + "txt");
        const QString theirs = Normalised(QString::fromUtf8(txt.data(), static_cast<qsizetype>(txt.size())));
        // Guards against a comparison of nothing with nothing, which would succeed without showing
        // anything.
        ASSERT_FALSE(theirs.isEmpty());
        EXPECT_EQ(Normalised(doc.Body()->toPlainText()).toStdString(), theirs.toStdString());
        // What we read writes and reads back to the same text.
        TRichDocument back;
        ASSERT_EQ(ReadRtf(WriteRtf(doc), back), TRtfReadResult::Ok);
        // This compares our two readings without Normalised, so blanks and empty lines count here
        // although they don't in the comparison with LibreOffice.
        EXPECT_EQ(rtftest::Text(back.Body()), rtftest::Text(doc.Body()));
    }
}

// The expression is set between single quotes for the shell and must use double quotes for its own
// strings. string() takes the first match in document order and gives an empty string for no
// match. Error output is dropped, so a broken expression looks the same as a missing node, and
// callers assert where that matters.
std::string XPath(const std::string& file, const std::string& expression) {
    std::string value =
        testutils::RunCommand("xmllint --xpath 'string(" + expression + ")' '" + file + "' 2>/dev/null");
    // Takes off the line end that xmllint prints. The cast is needed because isspace is undefined
    // for negative values, which bytes of UTF-8 letters are where char is signed.
    while (!value.empty() && std::isspace(static_cast<unsigned char>(value.back())))
        value.pop_back();
    return value;
}

// Matching by local-name() spares the ODF namespace prefixes, which would have to be declared to
// xmllint first. Named("list-style", "name", "L1") gives
// *[local-name()="list-style"][@*[local-name()="name"]="L1"]; the caller puts the / or // in
// front.
std::string Named(const std::string& element, const std::string& attribute, const std::string& value) {
    return "*[local-name()=\"" + element + "\"][@*[local-name()=\"" + attribute + "\"]=\"" + value + "\"]";
}

// Bullets that a list level's text names in a symbol font, without a stored list text: LibreOffice
// keeps each level's byte and font (its ODF), and our paragraph starts with the character that the
// font shows for that byte, followed by the level's tab.
TEST(RtfFromLibreOffice, ListBulletsOfSymbolFontsAreTheCharactersTheLevelTextsName) {
    // xmllint is needed as well as LibreOffice, because XPath runs it on the exported ODF.
    for (const char* tool : {"soffice", "xmllint"})
        if (!rtftest::HaveTool(tool)) return;
    const std::string dir = testutils::MakeTempDir("bullets");
    const std::string rtf = dir + "/listbullets.rtf";
    testutils::WriteBytes(
        rtf, testutils::ReadBytes(std::string(TRX_TEST_SOURCE_DIR) + "/rtfcorpus/listbullets.rtf"));
    ASSERT_TRUE(rtftest::Convert("fodt", {rtf}, dir));
    const std::string fodt = dir + "/listbullets.fodt";
    TRichDocument doc;
    ASSERT_EQ(ReadRtf(testutils::ReadBytes(rtf), doc), TRtfReadResult::Ok);

    struct Case {
        const char* text;
        char16_t bullet; // as the font defines the character
    };
    const Case cases[] = {
        {"plynove topeni", 0x2022}, // Symbol 0xB7 given as \u-3913
        {"kotel", 0x25AA},          // Wingdings 0xA7, the second level
        {"kanalizace", 0x27A2},     // Wingdings 0xD8
        {"zahrada", 0x27A2},        // Wingdings 0xD8 given as \u-3880
        {"garaz", u'o'},            // a letter of a text font
        {"bazen", 0x2022},          // Symbol 0xB7 as \'b7
        {"sklep", 0x2022},          // a stored list text, not numbered again
    };
    // The list begins with the second block; the first one is stepped over unchecked.
    QTextBlock block = doc.Body()->begin().next();
    // The cases stand in the order of the paragraphs, and the block moves on by one for each. An
    // item too many or too few would shift all the comparisons after it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(block.isValid());
        EXPECT_EQ(block.text().toStdString(), (QString(QChar(c.bullet)) + '\t' + c.text).toStdString());
        // The level LibreOffice gives the paragraph: its list style, level, bullet byte and font.
        const std::string para =
            "(//*[local-name()=\"p\"][normalize-space(.)=\"" + std::string(c.text) + "\"])[1]";
        // The ancestor axis counts outward from the paragraph, so last() picks the outermost list,
        // where the style's name is looked up even for a paragraph in a nested list.
        const std::string style =
            XPath(fodt, para + "/ancestor::*[local-name()=\"list\"][last()]/@*[local-name()=\"style-name\"]");
        // The number of lists around the paragraph is its level, counted from 1 as in the list
        // style: one list gives 1, and kotel, nested in a second, gives 2.
        const std::string level = XPath(fodt, "count(" + para + "/ancestor::*[local-name()=\"list\"])");
        ASSERT_FALSE(style.empty());
        const std::string bulletLevel = "//" + Named("list-style", "name", style) + "/" +
                                        Named("list-level-style-bullet", "level", level);
        const QString theirs =
            QString::fromStdString(XPath(fodt, bulletLevel + "/@*[local-name()=\"bullet-char\"]"));
        const QString font = QString::fromStdString(XPath(
            fodt, bulletLevel + "/*[local-name()=\"text-properties\"]/@*[local-name()=\"font-family\"]"));
        // Must be exactly one UTF-16 unit, since only theirs[0] is looked at. An empty result
        // means that the style has no bullet at this level.
        ASSERT_EQ(theirs.size(), 1) << style << " " << level;
        // LibreOffice holds a symbol font's byte as the private-use character or as the byte read
        // in the document's code page.
        const char16_t u = theirs[0].unicode();
        // A private-use character carries the byte in its low half: 0xF0B7 gives 0xB7. Any other
        // character leaves -1, which sends the search below through the code page.
        int byte = u >= 0xF000 && u <= 0xF0FF ? u - 0xF000 : -1;
        // Looks for the byte that cp1250 shows as this character and stops at the first hit:
        // U+0158 comes from byte 0xD8.
        for (int b = 0; b < 256 && byte < 0; ++b)
            if (DecodeByte(1250, static_cast<unsigned char>(b)) == u) byte = b;
        const TSymbolFont symbols = SymbolFontOf(font);
        // For an ordinary text font the character stands for itself and the byte plays no part, as
        // with the letter o. For a symbol font the byte is translated by that font's table.
        const char16_t expected =
            symbols == TSymbolFont::Other ? u : SymbolToUnicode(static_cast<unsigned char>(byte), symbols);
        EXPECT_EQ(block.text()[0].unicode(), expected) << font.toStdString() << " " << byte;
        block = block.next();
    }
    // The block right after the last case must be the closing paragraph, which shows that no
    // further list item was read.
    EXPECT_EQ(block.text(), "Konec.");
    // Written and read back, the bullets stay as they are, once.
    TRichDocument back;
    ASSERT_EQ(ReadRtf(WriteRtf(doc), back), TRtfReadResult::Ok);
    // The whole text is compared, so a bullet written both as stored text and as list numbering
    // would show up as a doubled one.
    EXPECT_EQ(back.Body()->toPlainText(), doc.Body()->toPlainText());
}

// A \chftn in a footnote's own text is the note's mark, in the document's numbering: our notes read
// as LibreOffice prints them below the text (the body is the files' first line).
TEST(RtfFromLibreOffice, FootnoteTextsBeginWithTheirOwnMarks) {
    for (const char* tool : {"soffice", "pdftotext"})
        if (!rtftest::HaveTool(tool)) return;
    // Three files for three ways of numbering: the default one, letters and Roman numerals.
    const char* const files[] = {"footnote.rtf", "ftnletters.rtf", "ftnroman.rtf"};
    const std::string dir = testutils::MakeTempDir("notes");
    std::vector<std::string> paths;
    for (const char* file : files) {
        paths.push_back(dir + "/" + file);
        testutils::WriteBytes(paths.back(),
                              testutils::ReadBytes(std::string(TRX_TEST_SOURCE_DIR) + "/rtfcorpus/" + file));
    }
    ASSERT_TRUE(rtftest::Convert("pdf", paths, dir));
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        TRichDocument doc;
        ASSERT_EQ(ReadRtf(testutils::ReadBytes(path), doc), TRtfReadResult::Ok);
        QStringList notes;
        // Walks all fragments in document order, so the notes are gathered in the order of their
        // marks in the text, the order in which LibreOffice prints them.
        for (QTextBlock b = doc.Body()->begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().boolProperty(Footnote))
                    notes.append(it.fragment().charFormat().stringProperty(FootnoteText));
        // With an empty list the comparison below would have little to say, and a second note is
        // needed to see the numbering move on.
        ASSERT_GE(notes.size(), 2);
        // The dash sends the text to standard output, where RunCommand picks it up; -layout keeps
        // the lines as they are placed on the page.
        const std::string pdf =
            testutils::RunCommand("pdftotext -layout '" + path.substr(0, path.size() - 3) + "pdf' -");
        QString theirs = QString::fromUtf8(pdf.data(), static_cast<qsizetype>(pdf.size()));
        // Cuts off the first line, which is the body with its marks, and makes the rest one line.
        // Line ends and the page's form feed count as white space and vanish.
        theirs = theirs.mid(theirs.indexOf(QLatin1Char('\n'))).simplified();
        // The notes are joined by a single space and simplified in the same way, so how
        // LibreOffice broke the lines doesn't matter.
        EXPECT_EQ(notes.join(QLatin1Char(' ')).simplified().toStdString(), theirs.toStdString());
    }
}

} // namespace
