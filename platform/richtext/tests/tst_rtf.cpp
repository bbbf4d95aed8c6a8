// The RTF reader and writer on their own: round trips of one feature each, damaged input, the
// other load and save formats, hidden text and the rich-text globals.

#include "RichDocument.h"
#include "RichFormat.h"
#include "RichPages.h"
#include "RichPicture.h"
#include "RichText.h"
#include "RichTextGlobals.h"
#include "Rtf.h"
#include "RtfStorage.h"
#include "RtfTestKit.h"

#include "Cp1250.h"
#include "Options.h"
#include "TestUtils.h"
#include "VXException.h"
#include "VXString.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

using namespace RichFormat;
using rtftest::Dump;
using rtftest::Fragments;

namespace {

// The group opened here is left open: a test appends its body and the closing brace, or omits the
// brace to get damaged input. Bodies rely on the numbers: \f0 is the default font, \f1 the serif
// one, \f2 a symbol font, since its character set is 2. Colour 0 is the empty first entry, 1 is
// red and 2 is blue. FontTableAndDocumentTables counts four fonts and three colours, so an entry
// added here has to be added there too.
const std::string kHead = "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset238 Arial;}"
                          "{\\f1\\froman\\fcharset238 Times New Roman;}{\\f2\\fnil\\fcharset2 Wingdings;}"
                          "{\\f3\\fcharset238 Arial CE;}}"
                          "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}";

// One feature of the format with the properties it must give. The check runs twice, on the
// document read from the body and on the one read back from the writer's output, so it may ask
// only for what survives a save.
struct RoundTrip {
    const char* name;
    // RTF that follows kHead, without the last closing brace, which the test adds.
    std::string body;
    // An ASSERT inside returns from this function alone. The test then still writes the document
    // and reads it back, so one broken case can report several failures.
    std::function<void(const TRichDocument&)> check;
};

// Blocks are numbered through the whole document, paragraphs in table cells included. A number
// past the end gives an invalid block whose text is empty, so a check that expects an empty
// paragraph should assert the block count first.
QTextBlock BlockAt(const TRichDocument& d, int n) {
    return d.Body()->findBlockByNumber(n);
}

// The list is built at the first call and handed out by reference, so its strings and functions
// live until the program ends. To cover another feature, add an entry here: the test below takes
// it through reading, writing and rereading.
const std::vector<RoundTrip>& RoundTrips() {
    static const std::vector<RoundTrip> cases = {
        {"Czech and Unicode text",
         "\\f0\\fs20 P\\'f8\\'edli\\'9a \\'9elu\\'9dou\\'e8k\\'fd \\u8364?\\u-10179?\\u-8704? "
         "\\f3\\u1044?\\u1072? {\\f0\\uc2\\u1046??x}\\par",
         [](const TRichDocument& d) {
             EXPECT_EQ(d.Body()->toPlainText(), QString::fromUtf8("Příliš žluťoučký €\U0001F600 Да Жx"));
             // \fs counts half points, so \fs20 is 10 points.
             EXPECT_EQ(BlockAt(d, 0).begin().fragment().charFormat().fontPointSize(), 10);
         }},
        {"character formats",
         "\\f1\\fs28 a\\b b\\i c\\b0\\i0\\ul d\\ulnone\\strike e\\strike0\\super f\\nosupersub\\sub "
         "g\\plain\\up6 "
         "h\\plain\\cf1 i\\highlight2 j\\plain\\uld k\\plain\\v l\\par",
         [](const TRichDocument& d) {
             const auto f = Fragments(BlockAt(d, 0));
             // The body holds the letters a to l, one fragment for each, so f[0] is a and f[11] is
             // l. The count is asserted first because the lines below index up to 11 and would
             // read past the end if two neighbours had merged.
             ASSERT_EQ(f.size(), 12u);
             EXPECT_EQ(f[0].second.fontFamilies().toStringList(), QStringList{"Times New Roman"});
             EXPECT_EQ(f[0].second.fontPointSize(), 14);
             EXPECT_EQ(f[1].second.fontWeight(), QFont::Bold);
             // Formats add up until something ends them: c was written after both \b and \i, so it
             // has to be bold as well as italic.
             EXPECT_TRUE(f[2].second.fontItalic() && f[2].second.fontWeight() == QFont::Bold);
             EXPECT_EQ(f[3].second.underlineStyle(), QTextCharFormat::SingleUnderline);
             EXPECT_TRUE(f[4].second.fontStrikeOut());
             EXPECT_EQ(f[5].second.verticalAlignment(), QTextCharFormat::AlignSuperScript);
             EXPECT_EQ(f[6].second.verticalAlignment(), QTextCharFormat::AlignSubScript);
             EXPECT_EQ(f[7].second.verticalAlignment(), QTextCharFormat::AlignSuperScript);
             // The body starts with \f1, but \plain before h puts the font back to the default one
             // that \deff0 names.
             EXPECT_EQ(f[7].second.fontFamilies().toStringList(), QStringList{"Arial"});
             EXPECT_EQ(f[8].second.foreground().color(), QColor(255, 0, 0));
             EXPECT_EQ(f[9].second.background().color(), QColor(0, 0, 255));
             EXPECT_EQ(f[10].second.underlineStyle(), QTextCharFormat::DotLine);
             EXPECT_TRUE(f[11].second.boolProperty(Hidden));
         }},
        {"paragraph formats",
         "\\pard\\qc\\li567\\ri283\\fi-283\\sb120\\sa240\\keep\\keepn centred\\par"
         "\\pard\\qr\\sl360\\slmult1\\pagebb right\\par\\pard\\qj\\sl-300\\slmult0 exact\\par"
         "\\pard\\sl280\\slmult0\\tx1134\\tqr\\tx5670\\tqc\\tx3000\\tqdec\\tx7000 a\\tab b\\par",
         [](const TRichDocument& d) {
             const QTextBlockFormat a = BlockAt(d, 0).blockFormat();
             EXPECT_EQ(a.alignment(), Qt::AlignHCenter);
             // Block formats hold pixels, as Qt lays text out, while RTF counts twips. The
             // comparison is made in twips, so that it shows the number from the file coming back
             // exact, with negative indents like -283 among them.
             EXPECT_EQ(PixelsToTwips(a.leftMargin()), 567);
             EXPECT_EQ(PixelsToTwips(a.rightMargin()), 283);
             EXPECT_EQ(PixelsToTwips(a.textIndent()), -283);
             EXPECT_EQ(PixelsToTwips(a.topMargin()), 120);
             EXPECT_EQ(PixelsToTwips(a.bottomMargin()), 240);
             EXPECT_TRUE(a.boolProperty(KeepTogether) && a.boolProperty(KeepWithNext));
             const QTextBlockFormat b = BlockAt(d, 1).blockFormat();
             EXPECT_EQ(b.alignment(), Qt::AlignRight);
             EXPECT_EQ(b.lineHeightType(), QTextBlockFormat::ProportionalHeight);
             // With \slmult1 the spacing is a multiple of single spacing, which is 240: 360 / 240
             // = 1.5, held as 150 percent.
             EXPECT_EQ(b.lineHeight(), 150);
             EXPECT_EQ(b.pageBreakPolicy(), QTextFormat::PageBreak_AlwaysBefore);
             // A negative \sl asks for exactly that height, whatever the font needs, hence a fixed
             // height for -300.
             EXPECT_EQ(BlockAt(d, 2).blockFormat().lineHeightType(), QTextBlockFormat::FixedHeight);
             // A word such as \tqr sets the kind of the next \tx and no later one. The stops stay
             // in the order of the file and are not sorted by position: 5670 is tabs[1], though
             // the centred stop at 3000 comes after it.
             const QList<QTextOption::Tab> tabs = BlockAt(d, 3).blockFormat().tabPositions();
             ASSERT_EQ(tabs.size(), 4);
             EXPECT_EQ(PixelsToTwips(tabs[1].position), 5670);
             EXPECT_EQ(tabs[1].type, QTextOption::RightTab);
             EXPECT_EQ(tabs[2].type, QTextOption::CenterTab);
             EXPECT_EQ(tabs[3].type, QTextOption::DelimiterTab);
             // \tqdec names no character to align at, but Qt needs one for a delimiter tab. The
             // reader supplies the decimal comma.
             EXPECT_EQ(tabs[3].delimiter, QChar(','));
             EXPECT_EQ(BlockAt(d, 3).text(), "a\tb");
         }},
        {"breaks", "one\\line two\\page three\\par\\par",
         [](const TRichDocument& d) {
             // \page starts a new paragraph that carries the page break. The first \par ends
             // \"three\", the second ends an empty paragraph, and the last one opens no fourth: a
             // reader that added a block at each \par would give one too many.
             ASSERT_EQ(d.Body()->blockCount(), 3);
             EXPECT_EQ(BlockAt(d, 0).text(), QString("one") + QChar::LineSeparator + "two");
             EXPECT_EQ(BlockAt(d, 1).text(), "three");
             EXPECT_EQ(BlockAt(d, 1).blockFormat().pageBreakPolicy(), QTextFormat::PageBreak_AlwaysBefore);
             EXPECT_EQ(BlockAt(d, 2).text(), "");
             // Visible text shows a line break inside a paragraph and the end of a paragraph
             // alike, as a newline.
             EXPECT_EQ(VisibleText(d.Body()), "one\ntwo\nthree\n");
         }},
        {"style sheet",
         "{\\stylesheet{\\ql\\fs20 Normal;}{\\s1\\sbasedon0\\snext2\\qc\\b\\fs28 Nadpis 1;}"
         "{\\*\\cs10\\additive Default Paragraph Font;}{\\cs11\\b Znak;}}"
         "\\pard\\s1\\qc\\b\\fs28 Title\\par\\pard\\plain\\fs20 Text\\par",
         [](const TRichDocument& d) {
             // The sheet lists four styles, but the two character styles, \cs10 and \cs11, are not
             // kept. The entry without a number, Normal, becomes style 0.
             ASSERT_EQ(d.Styles.size(), 2u);
             EXPECT_EQ(d.Styles[0].Number, 0);
             EXPECT_EQ(d.Styles[0].Name, "Normal");
             EXPECT_EQ(d.Styles[1].Number, 1);
             EXPECT_EQ(d.Styles[1].Name, "Nadpis 1");
             EXPECT_EQ(d.Styles[1].BasedOn, 0);
             // \snext2 points at a style that the sheet does not hold. The number is kept as it
             // was read, so whoever follows Next or BasedOn must be ready to find no such style.
             EXPECT_EQ(d.Styles[1].Next, 2);
             EXPECT_EQ(d.Styles[1].BlockFormat.alignment(), Qt::AlignHCenter);
             EXPECT_EQ(d.Styles[1].CharFormat.fontWeight(), QFont::Bold);
             EXPECT_EQ(BlockAt(d, 0).blockFormat().intProperty(StyleNumber), 1);
             // \pard ends the style of the paragraph before. The second paragraph names none, and
             // this shows as a missing property, not as number 0.
             EXPECT_FALSE(BlockAt(d, 1).blockFormat().hasProperty(StyleNumber));
         }},
        {"page layout",
         "\\paperw16838\\paperh11906\\landscape\\margl1134\\margr1134\\margt851\\margb851"
         "\\headery567\\footery500\\deftab425\\sectd\\marglsxn1200 text\\par",
         [](const TRichDocument& d) {
             EXPECT_EQ(d.Page.PaperWidth, 16838);
             EXPECT_EQ(d.Page.PaperHeight, 11906);
             EXPECT_TRUE(d.Page.Landscape);
             // The section's own \marglsxn1200 comes later and wins over the document's
             // \margl1134. The right margin has no section word and stays at 1134.
             EXPECT_EQ(d.Page.MarginLeft, 1200);
             EXPECT_EQ(d.Page.MarginRight, 1134);
             EXPECT_EQ(d.Page.MarginTop, 851);
             EXPECT_EQ(d.Page.HeaderDistance, 567);
             EXPECT_EQ(d.Page.FooterDistance, 500);
             EXPECT_EQ(d.Page.DefaultTab, 425);
             // The size is recognised with the sides swapped as well: 16838 by 11906 is A4 lying
             // down.
             EXPECT_EQ(d.Page.PageSize, wp_DinA4);
         }},
        {"headers and footers",
         "\\titlepg{\\header\\pard\\qr\\f1 Hlavi\\'e8ka\\par}{\\headerf\\pard First\\par}"
         "{\\footer\\pard\\qc\\fs18 - {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}} -\\par}{\\footerf\\pard\\par}"
         "body\\par",
         [](const TRichDocument& d) {
             EXPECT_TRUE(d.TitlePage);
             const QTextDocument* h = d.HeaderFooter(TRichDocument::hfHeaderAll);
             // The \par that ends the header's text adds no empty paragraph to it, else a newline
             // would follow the word.
             EXPECT_EQ(h->toPlainText(), QString::fromUtf8("Hlavička"));
             EXPECT_EQ(h->begin().blockFormat().alignment(), Qt::AlignRight);
             EXPECT_EQ(d.HeaderFooter(TRichDocument::hfHeaderFirst)->toPlainText(), "First");
             // The page number stays in the footer as the stored result, here 1, with the field's
             // name in the character format. Putting in the real number is left to whoever shows
             // the page.
             EXPECT_EQ(d.HeaderFooter(TRichDocument::hfFooterAll)->toPlainText(), "- 1 -");
             // The four header and footer groups stand before the body text and must leave nothing
             // in it.
             EXPECT_EQ(d.Body()->toPlainText(), "body");
         }},
        {"fields",
         "{\\field{\\*\\fldinst{ PAGE }}{\\fldrslt 3}}/{\\field{\\*\\fldinst NUMPAGES}{\\fldrslt 9}} "
         "{\\v\\vxfs [}{\\field{\\*\\fldinst MERGEFIELD Nazev}{\\fldrslt Nazev]}} "
         "{\\field{\\*\\fldinst MERGEFIELD Cena}{\\fldrslt{\\v [}Cena]}} "
         "{\\field{\\*\\fldinst { HYPERLINK \"https://example.org/\" }}{\\fldrslt {\\ul odkaz}}}\\par",
         [](const TRichDocument& d) {
             const auto f = Fragments(BlockAt(d, 0));
             // The two merge fields are written differently, the hidden bracket standing before
             // the first field and inside the result of the second. Both must read to the same
             // shape: a hidden bracket that marks the start, then the name with its closing
             // bracket.
             EXPECT_EQ(d.Body()->toPlainText(), "3/9 [Nazev] [Cena] odkaz");
             // Gives the format of the first fragment with exactly this text. It must return a
             // value, so it cannot use FAIL or ASSERT; a text that is not found is reported, and
             // the empty format returned then fails the comparisons after it too.
             auto at = [&](const QString& text) {
                 for (const auto& [t, fmt] : f)
                     if (t == text) return fmt;
                 ADD_FAILURE() << "no fragment " << text.toStdString();
                 return QTextCharFormat();
             };
             EXPECT_EQ(at("3").stringProperty(PageField), "PAGE");
             EXPECT_EQ(at("9").stringProperty(PageField), "NUMPAGES");
             EXPECT_EQ(at("Nazev]").stringProperty(MergeField), "Nazev");
             EXPECT_EQ(at("Cena]").stringProperty(MergeField), "Cena");
             // Counts the opening brackets of merge fields. They are hidden and carry FieldStart
             // but no MergeField, so code that looks for the field's name finds it on the text
             // after the bracket, not on the bracket.
             int starts = 0;
             for (const auto& [t, fmt] : f)
                 if (fmt.boolProperty(FieldStart)) {
                     ++starts;
                     EXPECT_EQ(t, "[");
                     EXPECT_TRUE(fmt.boolProperty(Hidden));
                     EXPECT_FALSE(fmt.hasProperty(MergeField));
                 }
             EXPECT_EQ(starts, 2);
             // An instruction of another kind is kept letter by letter, with the spaces at both
             // ends, so that the writer can put it back as it was.
             EXPECT_EQ(at("odkaz").stringProperty(FieldInstruction), " HYPERLINK \"https://example.org/\" ");
             EXPECT_EQ(at("odkaz").underlineStyle(), QTextCharFormat::SingleUnderline);
             // The hidden opening brackets drop out while the closing ones, which are ordinary
             // text, stay. Code that needs the whole field must take the document's text instead.
             EXPECT_EQ(VisibleText(d.Body()), "3/9 Nazev] Cena] odkaz");
         }},
        {"fields without result",
         "{\\field{\\*\\fldinst PAGE}} {\\field{\\*\\fldinst MERGEFIELD Jmeno}}\\par",
         [](const TRichDocument& d) { EXPECT_EQ(d.Body()->toPlainText(), "1 [Jmeno]"); }},
        {"footnotes and command markers",
         "a{\\v @}{\\footnote\\pard\\plain !\"#$%}X "
         "b{\\super\\chftn}{\\footnote\\pard\\plain{\\super\\chftn} Pozn\\'e1mka}\\par",
         [](const TRichDocument& d) {
             const QString text = d.Body()->toPlainText();
             // The two notes have different jobs. The hidden @ marks a command whose code is the
             // note's text, and \chftn is a real footnote mark. The command is not counted, so the
             // real footnote still gets number 1.
             EXPECT_EQ(text, "a@X b1");
             QTextCursor c(d.Body());
             // A cursor reports the format of the character before it. In \"a@X b1\" position 2
             // therefore asks about the @, and position 6 below about the 1 at the end.
             c.setPosition(2);
             const QTextCharFormat marker = c.charFormat();
             EXPECT_TRUE(marker.boolProperty(Footnote));
             EXPECT_TRUE(marker.boolProperty(Hidden));
             EXPECT_EQ(marker.stringProperty(FootnoteText), "!\"#$%");
             c.setPosition(6);
             // The note's own \chftn is its mark.
             EXPECT_EQ(c.charFormat().stringProperty(FootnoteText), QString::fromUtf8("1 Poznámka"));
         }},
        {"marks of our own",
         "\\pard{\\*\\vxpartag7}tagged {\\vxip ip}{\\*\\vxobj\\vxtag999\\vxmode2 Foto}#"
         "{\\f2\\'fd\\'a8\\'fc\\'41}\\par\\pard plain\\par",
         [](const TRichDocument& d) {
             EXPECT_EQ(BlockAt(d, 0).blockFormat().intProperty(ParagraphTag), 7);
             // The tag belongs to the paragraph in which it stands, and the next \pard must end
             // it.
             EXPECT_FALSE(BlockAt(d, 1).blockFormat().hasProperty(ParagraphTag));
             EXPECT_EQ(BlockAt(d, 0).text(), QString::fromUtf8("tagged ip#☒☐✓✌"));
             QTextCursor c(d.Body());
             // The text is \"tagged ip#\" followed by four symbols, and a cursor looks at the
             // character before it: position 8 is the i, 10 the #, and 11 the first symbol.
             c.setPosition(8);
             EXPECT_TRUE(c.charFormat().boolProperty(InsertPoint));
             c.setPosition(10);
             // The \vxobj group puts no text of its own into the paragraph. Its tag, name and mode
             // go to the one character that follows the group, here the #.
             EXPECT_EQ(c.charFormat().intProperty(ObjectTag), kPicturePlaceholderTag);
             EXPECT_EQ(c.charFormat().stringProperty(ObjectName), "Foto");
             EXPECT_EQ(c.charFormat().intProperty(ObjectWriteMode), 2);
             c.setPosition(11);
             // The text holds a Unicode character that looks like the symbol, while the format
             // keeps the font and the original code. Both are needed to write the same symbol
             // back, because the shown character alone does not tell which code it came from.
             EXPECT_EQ(c.charFormat().intProperty(SymbolCode), 0xFD);
             EXPECT_EQ(c.charFormat().fontFamilies().toStringList(), QStringList{"Wingdings"});
             c.setPosition(12);
             EXPECT_FALSE(c.charFormat().hasProperty(ObjectTag));
         }},
        {"borders and shading",
         "\\pard\\box\\brdrdb\\brdrw15\\brsp40\\brdrcf1\\cbpat2\\shading2500 Or\\'e1mov\\'e1no\\par"
         "\\pard\\brdrt\\brdrhair\\brdrcf2\\brdrb\\brdrhair\\brdrbtw\\brdrhair skupina\\par"
         "\\pard\\trowd\\trbrdrt\\brdrs\\brdrw30\\pard bez\\par",
         [](const TRichDocument& d) {
             const QTextBlockFormat box = BlockAt(d, 0).blockFormat();
             // \box stands for all four sides, so each side's flag is set together with the line's
             // kind. The width, spacing and colour that follow it hold for the four sides as well.
             EXPECT_EQ(box.intProperty(BorderFlags),
                       BorderHas | BorderTop | BorderBottom | BorderLeft | BorderRight | BorderDouble);
             EXPECT_EQ(box.intProperty(BorderWidth), 15);
             EXPECT_EQ(box.intProperty(BorderSpacing), 40);
             for (int side : {BorderColorTop, BorderColorBottom, BorderColorLeft, BorderColorRight})
                 EXPECT_EQ(box.colorProperty(side), QColor(255, 0, 0));
             EXPECT_EQ(box.colorProperty(ShadingColor), QColor(0, 0, 255));
             // \shading counts hundredths of a percent, so 2500 is 25.
             EXPECT_EQ(box.intProperty(ShadingPercent), 25);
             const QTextBlockFormat group = BlockAt(d, 1).blockFormat();
             EXPECT_EQ(group.intProperty(BorderFlags),
                       BorderHas | BorderTop | BorderBottom | BorderBetween | BorderThin);
             EXPECT_EQ(group.colorProperty(BorderColorTop), QColor(0, 0, 255));
             // \brdrcf2 stands after the top border and colours that one alone. A side without a
             // colour has no property at all, which must stay different from a side set to black.
             EXPECT_FALSE(group.hasProperty(BorderColorBottom));
             // The \brdrs and \brdrw30 here follow \trbrdrt and describe the table row. They must
             // not end up as a border of the paragraph after them.
             EXPECT_FALSE(BlockAt(d, 2).blockFormat().hasProperty(BorderFlags));
         }},
        {"tables",
         "\\pard before\\par"
         "\\trowd\\trgaph108\\trleft-108\\trqc\\trhdr\\trkeep\\trrh400\\clcbpat1\\clshdng2000\\clbrdrt\\brdrs"
         "\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\cellx2000\\clvertalc\\cellx4000\\clvmgf\\cellx6000"
         "\\pard\\intbl\\b Cena\\b0\\cell\\pard\\intbl\\qr 1\\par 2\\cell\\pard\\intbl C\\cell\\row"
         "\\trowd\\trgaph108\\trleft-108\\trqc\\cellx4000\\clvmrg\\cellx6000"
         "\\pard\\intbl wide\\cell\\pard\\intbl\\cell\\row"
         "\\pard after\\par"
         "\\trowd\\cellx1000\\clmgf\\cellx2000\\clmrg\\cellx3000\\pard\\intbl x\\cell y\\cell z\\cell\\row",
         [](const TRichDocument& d) {
             QTextBlock b = d.Body()->begin();
             EXPECT_EQ(b.text(), "before");
             // The table begins right after the first paragraph, so the next block is the first
             // one of its first cell, and a cursor there knows its table.
             QTextTable* t = QTextCursor(b.next()).currentTable();
             ASSERT_NE(t, nullptr);
             ASSERT_EQ(t->rows(), 2);
             ASSERT_EQ(t->columns(), 3);
             EXPECT_EQ(t->format().headerRowCount(), 1);
             EXPECT_EQ(t->format().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
             EXPECT_EQ(t->format().intProperty(TableGap), 108);
             const QList<QTextLength> widths = t->format().columnWidthConstraints();
             ASSERT_EQ(widths.size(), 3);
             // A column runs from the left edge to its first boundary, and \trleft-108 moves that
             // edge to the left: 2000 - (-108) = 2108 twips.
             EXPECT_NEAR(widths[0].rawValue(), TwipsToPixels(2108), 0.01);
             const QTextTableCell price = t->cellAt(0, 0);
             EXPECT_EQ(QTextCursor(price.firstCursorPosition()).block().text(), "Cena");
             const QTextTableCellFormat pf = price.format().toTableCellFormat();
             EXPECT_EQ(pf.colorProperty(ShadingColor), QColor(255, 0, 0));
             // \clshdng counts hundredths of a percent as well, so 2000 gives 20.
             EXPECT_EQ(pf.intProperty(ShadingPercent), 20);
             EXPECT_EQ(pf.intProperty(BorderFlags), BorderHas | BorderTop | BorderBottom);
             EXPECT_TRUE(pf.boolProperty(RowKeep));
             EXPECT_EQ(pf.intProperty(RowHeight), 400);
             const QTextTableCell two = t->cellAt(0, 1);
             // The \par inside the cell divides it into two paragraphs, and \cell ends the second.
             // The alignment \qr is given once and holds for both, as no \pard stands between
             // them.
             EXPECT_EQ(two.firstCursorPosition().block().text(), "1");
             EXPECT_EQ(two.lastCursorPosition().block().text(), "2");
             EXPECT_EQ(two.lastCursorPosition().block().blockFormat().alignment(), Qt::AlignRight);
             EXPECT_EQ(two.format().intProperty(CellVAlign), 1);
             // \clvmgf opens the vertical merge in the first row and \clvmrg continues it in the
             // second, so one cell covers both rows.
             EXPECT_EQ(t->cellAt(0, 2).rowSpan(), 2);
             // The second row has no boundary at 2000, and its first cell reaches to 4000. Over
             // the columns that the first row set at 2000, 4000 and 6000, it therefore spans two.
             EXPECT_EQ(t->cellAt(1, 0).columnSpan(), 2);
             EXPECT_EQ(t->cellAt(1, 0).firstCursorPosition().block().text(), "wide");
             // Row properties are kept on the cells. \trkeep was given for the first row only, and
             // the next \trowd starts from nothing.
             EXPECT_FALSE(t->cellAt(1, 0).format().hasProperty(RowKeep));
             // Looks for the paragraph between the two tables by its text and starts just behind
             // the first table, so that empty blocks around it do not matter. The second table
             // follows directly after that paragraph.
             QTextBlock after = d.Body()->findBlock(t->lastPosition() + 1);
             while (after.isValid() && after.text() != "after")
                 after = after.next();
             ASSERT_TRUE(after.isValid());
             QTextTable* merged = QTextCursor(after.next()).currentTable();
             ASSERT_NE(merged, nullptr);
             // \clmgf and \clmrg merge sideways. The text of the cell that was merged away, z, is
             // dropped: the plain text below ends with x and y.
             EXPECT_EQ(merged->cellAt(0, 1).columnSpan(), 2);
             EXPECT_EQ(merged->cellAt(0, 1).firstCursorPosition().block().text(), "y");
             // Plain text puts a tab between cells and CR LF after a row, and a paragraph break
             // inside a cell is also CR LF, so \"1\" and \"2\" fall on two lines. The cell merged
             // downwards appears in its first row and adds nothing to the second, not even a tab.
             EXPECT_EQ(PlainText(d.Body()), "before\r\nCena\t1\r\n2\tC\r\nwide\r\nafter\r\nx\ty\r\n");
         }},
        {"table name, distances and cell side colours",
         "\\trowd{\\*\\vxtblname Rekapitulace}\\trleft500\\vxtblright700\\clbrdrt\\brdrs\\brdrcf1"
         "\\clbrdrl\\brdrs\\brdrcf2\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\brdrcf1\\cellx3000"
         "\\pard\\intbl a\\cell\\row\\pard\\par",
         [](const TRichDocument& d) {
             QTextTable* t = QTextCursor(d.Body()->begin().next()).currentTable();
             ASSERT_NE(t, nullptr);
             EXPECT_EQ(t->format().stringProperty(TableName), "Rekapitulace");
             EXPECT_EQ(t->format().intProperty(TableLeft), 500);
             EXPECT_EQ(t->format().intProperty(TableRight), 700);
             const QTextTableCellFormat f = t->cellAt(0, 0).format().toTableCellFormat();
             EXPECT_EQ(f.colorProperty(BorderColorTop), QColor(255, 0, 0));
             EXPECT_EQ(f.colorProperty(BorderColorLeft), QColor(0, 0, 255));
             // \brdrs without \brdrcf gives a line with no colour of its own. Nothing is carried
             // over from the side before it, which was blue.
             EXPECT_FALSE(f.hasProperty(BorderColorBottom));
             EXPECT_EQ(f.colorProperty(BorderColorRight), QColor(255, 0, 0));
             // The colour is kept twice, as the property that is compared above and as Qt's own
             // border brush. Code that changes one has to change the other.
             EXPECT_EQ(f.topBorderBrush().color(), QColor(255, 0, 0));
         }},
        // The outer row defined before its cells, the inner ones after theirs, as others write
        // them; an inner table at a cell's start and one after text, two levels deep.
        {"nested tables",
         "\\trowd\\trgaph50\\cellx3000\\cellx6000"
         "\\pard\\intbl\\itap2 a1\\nestcell\\pard\\intbl\\itap2 a2\\nestcell"
         "{\\*\\nesttableprops\\trowd\\trgaph20{\\*\\vxtblname Vnitrni}\\cellx1000\\cellx2000\\nestrow}"
         "{\\nonesttables\\par}"
         "\\pard\\intbl\\itap2 b1\\nestcell\\pard\\intbl\\itap3 c\\nestcell"
         "{\\*\\nesttableprops\\trowd\\cellx500\\nestrow}\\pard\\intbl\\itap2\\nestcell"
         "{\\*\\nesttableprops\\trowd\\trgaph20\\cellx1000\\cellx2000\\nestrow}"
         "\\pard\\intbl po\\cell\\pard\\intbl text\\par"
         "\\pard\\intbl\\itap2 d\\nestcell{\\*\\nesttableprops\\trowd\\cellx900\\nestrow}"
         "\\pard\\intbl\\cell\\row\\pard za\\par",
         [](const TRichDocument& d) {
             // The document starts with an empty paragraph, since Qt needs one before a table. The
             // next block is the empty paragraph at the start of the first cell, ahead of the
             // nested table, so the cursor there still finds the outer table.
             QTextTable* outer = QTextCursor(d.Body()->begin().next()).currentTable();
             ASSERT_NE(outer, nullptr);
             ASSERT_EQ(outer->rows(), 1);
             ASSERT_EQ(outer->columns(), 2);
             EXPECT_EQ(outer->format().intProperty(TableGap), 50);
             // Walks the blocks of the cell, those of nested tables included, and gives the
             // innermost table around the first one with this text. Each call therefore needs a
             // text that occurs once in its cell. A missing text gives null, which the callers
             // assert against.
             auto tableIn = [](const QTextTableCell& cell, const QString& text) -> QTextTable* {
                 for (QTextBlock b = cell.firstCursorPosition().block();
                      b.isValid() && b.position() <= cell.lastPosition(); b = b.next())
                     if (b.text() == text) return QTextCursor(b).currentTable();
                 return nullptr;
             };
             QTextTable* inner = tableIn(outer->cellAt(0, 0), "a1");
             ASSERT_NE(inner, nullptr);
             // If the nested cells had been read as cells of the outer row, the search would have
             // found the outer table itself.
             ASSERT_NE(inner, outer);
             EXPECT_EQ(inner->parentFrame(), outer);
             // Two rows at the same depth, each ended by its own \nestrow, must join into one
             // table. The table inside the second row must not split them.
             EXPECT_EQ(inner->rows(), 2);
             EXPECT_EQ(inner->columns(), 2);
             EXPECT_EQ(inner->format().stringProperty(TableName), "Vnitrni");
             EXPECT_EQ(inner->cellAt(1, 0).firstCursorPosition().block().text(), "b1");
             // The deepest table stands at the very start of the cell in the second row and
             // column, and the paragraph that ends this cell comes after it.
             QTextTable* third = tableIn(inner->cellAt(1, 1), "c");
             ASSERT_NE(third, nullptr);
             EXPECT_EQ(third->parentFrame(), inner);
             // Text after a nested table returns to the outer cell, as its last paragraph.
             EXPECT_EQ(outer->cellAt(0, 0).lastCursorPosition().block().text(), "po");
             QTextTable* second = tableIn(outer->cellAt(0, 1), "d");
             ASSERT_NE(second, nullptr);
             EXPECT_EQ(second->parentFrame(), outer);
             EXPECT_EQ(outer->cellAt(0, 1).firstCursorPosition().block().text(), "text");
             EXPECT_EQ(d.Body()->lastBlock().text(), "za");
         }},
    };
    return cases;
}

// Shows three things for each case: the body is read as expected, a save loses nothing, and a
// second save gives the same bytes as the first. Dump compares the whole documents, while the
// case's check names the property that went wrong.
TEST(RtfRoundTrip, EachFeatureReadsWritesAndReadsBackTheSame) {
    for (const RoundTrip& c : RoundTrips()) {
        SCOPED_TRACE(c.name);
        TRichDocument first;
        ASSERT_EQ(ReadRtf(kHead + c.body + "}", first), TRtfReadResult::Ok);
        // Comes before the writing: if the first reading is wrong, two equal dumps prove nothing.
        c.check(first);
        const std::string written = WriteRtf(first);
        TRichDocument second;
        ASSERT_EQ(ReadRtf(written, second), TRtfReadResult::Ok) << written;
        EXPECT_EQ(Dump(second), Dump(first)) << written;
        c.check(second);
        // The written form must be stable, so that saving an unchanged document again does not
        // change the file.
        EXPECT_EQ(WriteRtf(second), written);

        // The file has to stay plain 7-bit text in short lines, so letters such as \"ř\" must be
        // written as escapes. The loop looks at raw bytes as unsigned, because a byte above 127 in
        // a signed char would be negative and pass the comparison.
        std::istringstream lines(written);
        for (std::string line; std::getline(lines, line);) {
            EXPECT_LE(line.size(), 230u) << line;
            for (unsigned char ch : line)
                EXPECT_LT(ch, 0x80) << line;
        }
    }
}

// Fonts that the table lists twice, late or by a name the writer must spell in a symbol font.
TEST(RtfRoundTrip, FontsListedTwiceLateOrInSymbolsReadBackTheSame) {
    // These are whole documents and do not build on kHead, because the font table itself, its
    // place and its character sets are what they test.
    const std::pair<const char*, std::string> cases[] = {
        // Text before the table has the default font, which the table then spells in lower case.
        {"text before the font table", "{\\rtf1\\ansi\\deff0 x{\\fonttbl{\\f0 arial;}}y\\fs20 z\\par}"},
        // The empty cells around nested tables get the plain font, the one the table names later;
        // a level deeper than the reader keeps is its deepest.
        {"nested tables before the font table",
         "{\\rtf1\\ansi\\deff0 \\intbl\\itap1417 a\\par\\pard b{\\fonttbl{\\f0 Times;}{\\f1 Arial;}}\\par}"},
        // One name with two character sets: "Ů" is text, the later bullet a symbol of that font.
        {"a font that becomes a symbol font",
         "{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0\\fcharset238 Arial;}{\\f1\\fcharset2 Arial;}}"
         "\\f0 \\'d9 {\\f1\\'b7}\\par}"},
        {"a symbol font named with a euro sign",
         "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset238 Arial;}{\\f1\\fcharset2 Euro\\u8364?;}}"
         "\\f0 a {\\f1\\'b7}\\par}"},
        {"a style in a symbol font named with a euro sign",
         "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset238 Arial;}{\\f1\\fcharset2 Sym;}}"
         "{\\stylesheet{\\s1\\f1 Euro\\u8364?;}}\\pard\\s1\\f0 a\\par}"},
        // The note's text is written after \plain, in the default font: here a symbol font.
        {"a footnote where the default font is a symbol font",
         "{\\rtf1\\ansi\\ansicpg1250\\deff1{\\fonttbl{\\f0\\fcharset238 Arial;}{\\f1\\fcharset2 Sym;}}"
         "\\f0 a{\\super\\chftn{\\footnote\\f0 cenov\\'e9 mapy}}\\par}"},
        {"a footnote's private-use character where the default font is a symbol font",
         "{\\rtf1\\ansi\\deff1{\\fonttbl{\\f0\\fcharset2 Sym;}{\\f1\\fcharset2 Symbol;}}"
         "a{\\super\\chftn{\\footnote\\f0 \\'b7}}\\par}"},
        // U+F0B7 as text, not as a symbol, in a font that also holds a symbol or that the table
        // makes a symbol font after the text.
        {"a private-use character as text in a font that holds a symbol",
         "{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0\\fcharset238 Arial;}{\\f1\\fcharset2 Arial;}}"
         "\\f0 a\\u-3913?\\'e9 {\\f1\\'b7}\\par}"},
        {"a private-use character before the table makes its font a symbol font",
         "{\\rtf1\\ansi\\deff0 a\\u-3913?b{\\fonttbl{\\f0\\fcharset2 Arial;}}x\\par}"},
        {"a style named with a private-use character in a symbol font",
         "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset238 Arial;}{\\f1\\fcharset2 Symbol;}}"
         "{\\stylesheet{\\s1\\f0 Odr\\u-3913?\\f1;}}\\pard\\s1\\f1 a\\par}"},
        // A field's instruction is read in the font of the text before it: here a symbol font.
        {"a field after a symbol",
         "{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0\\fcharset238 Arial;}{\\f1\\fcharset2 Sym;}}"
         "\\f1\\'b7{\\field{\\*\\fldinst\\f0 HYPERLINK \"x\\'e9\"}{\\fldrslt\\f0 odkaz}}\\par}"},
    };
    // Weaker than the round trip above: texts, style names and font names are compared, but not
    // the fonts' character sets. The saved bytes still have to be stable from the first save on.
    for (const auto& [name, rtf] : cases) {
        SCOPED_TRACE(name);
        TRichDocument first;
        ASSERT_EQ(ReadRtf(rtf, first), TRtfReadResult::Ok);
        const std::string written = WriteRtf(first);
        TRichDocument second;
        ASSERT_EQ(ReadRtf(written, second), TRtfReadResult::Ok) << written;
        // The writer may make a font that holds symbols a symbol font: the texts stay.
        EXPECT_EQ(rtftest::Text(second.Body()), rtftest::Text(first.Body())) << written;
        EXPECT_EQ(WriteRtf(second), written);
        // The sizes are asserted before the loop, which indexes both lists with the same number.
        ASSERT_EQ(second.Styles.size(), first.Styles.size());
        for (size_t i = 0; i < first.Styles.size(); ++i)
            EXPECT_EQ(second.Styles[i].Name, first.Styles[i].Name) << written;
        ASSERT_EQ(second.Fonts().size(), first.Fonts().size());
        for (size_t i = 0; i < first.Fonts().size(); ++i)
            EXPECT_EQ(second.Fonts()[i].Name, first.Fonts()[i].Name) << written;
    }
}

TEST(RtfWriter, WritesCp1250AndUnicodeEscapes) {
    TRichDocument doc;
    QTextCursor(doc.Body()).insertText(QString::fromUtf8("Žák {x} \\ €Ж\t"));
    const std::string rtf = WriteRtf(doc);
    EXPECT_NE(rtf.find("\\ansi\\ansicpg1250\\uc1"), std::string::npos) << rtf;
    EXPECT_NE(rtf.find("\\fcharset238 Arial;"), std::string::npos) << rtf;
    EXPECT_NE(rtf.find("\\'8e\\'e1k \\{x\\} \\\\ \\'80\\u1046?\\tab"), std::string::npos) << rtf;
}

// A command marker's code uses every byte from 33 to 254 of cp1250, DEL and the unassigned ones too.
TEST(RtfWriter, EveryCommandMarkerCodeSurvives) {
    TRichDocument doc;
    QTextCursor c(doc.Body());
    // Each marker takes five codes: 33 to 37, then 38 to 42, and so on. The last one starts at
    // 253, where min stops the count at 254, so its code is 253 followed by 254 four times. That
    // makes 45 markers.
    for (int b = 33; b <= 254; b += 5) {
        QString code;
        for (int k = 0; k < 5; ++k)
            code += QChar(Cp1250ToUnicode(static_cast<unsigned char>(std::min(254, b + k))));
        QTextCharFormat marker;
        marker.setProperty(Footnote, true);
        marker.setProperty(FootnoteText, code);
        c.insertText("@", marker);
        // An ordinary letter stands between two markers, so that every marker is a fragment of its
        // own and the two lists can be compared one by one.
        c.insertText("X", QTextCharFormat());
    }
    TRichDocument back;
    ASSERT_EQ(ReadRtf(WriteRtf(doc), back), TRtfReadResult::Ok);
    QTextBlock a = doc.Body()->begin(), b = back.Body()->begin();
    // Text and number of fragments are asserted first; only then does the same index mean the same
    // marker in both documents.
    ASSERT_EQ(b.text(), a.text());
    const auto fa = Fragments(a), fb = Fragments(b);
    ASSERT_EQ(fb.size(), fa.size());
    for (size_t i = 0; i < fa.size(); ++i)
        EXPECT_EQ(fb[i].second.stringProperty(FootnoteText), fa[i].second.stringProperty(FootnoteText)) << i;
}

TEST(RtfWriter, LongTextIsWrittenInShortLines) {
    TRichDocument doc;
    // There is no space in the whole text, so the writer must break lines inside a run and not
    // only between words. Each \"ř\" takes four bytes as \'f8, about 25 000 bytes in all, which at
    // 210 bytes a line needs some 120 lines.
    QTextCursor(doc.Body()).insertText(QString(5000, QChar(u'ř')) + QString(5000, QLatin1Char('a')));
    const std::string rtf = WriteRtf(doc);
    std::istringstream lines(rtf);
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count)
        EXPECT_LE(line.size(), 210u);
    EXPECT_GT(count, 50);
    TRichDocument back;
    ASSERT_EQ(ReadRtf(rtf, back), TRtfReadResult::Ok);
    // A line end in RTF is not text, so none of the breaks may come back, neither as a paragraph
    // nor as a space.
    EXPECT_EQ(back.Body()->toPlainText(), doc.Body()->toPlainText());
}

TEST(RtfReader, PageSizesAndMarginsAreChecked) {
    struct Case {
        const char* words;
        int32_t width, height, left, right;
        TWPPageSize size;
    };
    // A side that is too small or negative falls back to A4's. At least 567 twips must stay free
    // between the margins: 11906 - 567 = 11339. Margins of 9000 and 9000 are cut to 5669 and 5670,
    // which is that sum, and a margin too large for an int ends at 11339 next to a left margin of
    // 0.
    const Case cases[] = {
        {"", 11906, 16838, 1800, 1800, wp_DinA4},
        {"\\paperw1000\\paperh16838", 11906, 16838, 1800, 1800, wp_DinA4},
        {"\\paperw-5\\paperh-5", 11906, 16838, 1800, 1800, wp_DinA4},
        {"\\paperw12240\\paperh15840", 12240, 15840, 1800, 1800, wp_Custom},
        {"\\paperw11906\\paperh16838\\margl9000\\margr9000", 11906, 16838, 5669, 5670, wp_DinA4},
        {"\\margl-100\\margr2147483647999", 11906, 16838, 0, 11339, wp_DinA4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        TRichDocument doc;
        // The space before x ends the last control word. Without it the x would become part of the
        // word, and the number before it would still be read but the text would be lost.
        ASSERT_EQ(ReadRtf(std::string("{\\rtf1") + c.words + " x}", doc), TRtfReadResult::Ok);
        EXPECT_EQ(doc.Page.PaperWidth, c.width);
        EXPECT_EQ(doc.Page.PaperHeight, c.height);
        EXPECT_EQ(doc.Page.MarginLeft, c.left);
        EXPECT_EQ(doc.Page.MarginRight, c.right);
        EXPECT_EQ(doc.Page.PageSize, c.size);
    }
}

TEST(RtfReader, CodePagesOfFontsAndDocument) {
    struct Case {
        const char* rtf;
        const char* text;
    };
    // Without \ansicpg the byte e8 reads as in cp1252, \"è\"; with 1250 it is \"č\". A font's
    // character set goes before the document's code page: in the last case the document says 1250,
    // yet e8 gives \"è\", \"и\", \"θ\" and \"č\" from one font to the next.
    const Case cases[] = {
        {"{\\rtf1\\ansi\\ansicpg1250 \\'9e\\'e8}", "žč"},
        {"{\\rtf1\\ansi \\'9e\\'e8}", "žè"},
        {"{\\rtf1\\ansi\\ansicpg1251 \\'c6}", "Ж"},
        {"{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0\\fcharset0 A;}{\\f1\\fcharset204 B;}{\\f2\\fcharset161 "
         "C;}"
         "{\\f3\\fcharset162 D;}{\\f4\\fcharset186 E;}{\\f5\\fcharset238 F;}}"
         "\\f0\\'e8\\f1\\'e8\\f2\\'e8\\f3\\'fd\\f4\\'e8\\f5\\'e8}",
         "èиθıčč"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rtf);
        TRichDocument doc;
        ASSERT_EQ(ReadRtf(c.rtf, doc), TRtfReadResult::Ok);
        EXPECT_EQ(doc.Body()->toPlainText(), QString::fromUtf8(c.text));
    }
}

// What other writers put in: where LibreOffice's own reading differs from the files, the files
// and the RTF rules decide.
TEST(RtfReader, NumberingSymbolsAndAlternativesOfOtherWriters) {
    // A head of its own, with code page 1252, three symbol fonts and one font with two-byte
    // characters. The bodies below bring their own closing brace, so nothing is added after them.
    const std::string head = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
                             "{\\f1\\ftech\\fcharset2 Symbol;}{\\f2\\fnil\\fcharset2 Wingdings;}"
                             "{\\f3\\fnil\\fcharset2 Webdings;}{\\f4\\fnil\\fcharset128 MS Mincho;}}";
    struct Case {
        const char* name;
        std::string body;
        const char* text;
    };
    // The numbers are made by counting. In the first case the level above has no number yet, so
    // \"sub\" gets a plain 1. After \"I.\" the second level gives \"I.1.\", and after \"II.\" it
    // starts again with \"II.1.\". \pnstart3 with capital letters begins at C. A number stored as
    // text is taken over, not counted twice. Footnotes start at 5 and the mark * takes no number,
    // so the next one is 6.
    const Case cases[] = {
        {"letters, roman numbers and the level above",
         "\\pard{\\*\\pn\\pnlvlbody\\pnlcltr\\pnstart1{\\pntxta .}}a\\par b\\par c\\par"
         "\\pard{\\*\\pn\\pnlvl2\\pndec\\pnprev1\\pnstart1{\\pntxta .}}sub\\par"
         "\\pard{\\*\\pn\\pnlvl1\\pnucrm\\pnstart1{\\pntxta .}}one\\par"
         "\\pard{\\*\\pn\\pnlvl2\\pndec\\pnprev1\\pnstart1{\\pntxta .}}under one\\par"
         "\\pard{\\*\\pn\\pnlvl1\\pnucrm\\pnstart1{\\pntxta .}}two\\par"
         "\\pard{\\*\\pn\\pnlvl2\\pndec\\pnprev1\\pnstart1{\\pntxta .}}under two\\par"
         "\\pard{\\*\\pn\\pnlvlbody\\pnucltr\\pnstart3{\\pntxtb (}{\\pntxta )}}again\\par}",
         "a.\ta\nb.\tb\nc.\tc\n1.\tsub\nI.\tone\nI.1.\tunder one\nII.\ttwo\nII.1.\tunder two\n(C)\tagain"},
        {"a stored number is not numbered again",
         "{\\pntext\\f0 7.\\tab}\\pard{\\*\\pn\\pnlvlbody\\pndec\\pnstart7{\\pntxta .}}stored\\par"
         "{\\listtext\\f1 \\'b7\\tab}\\pard{\\*\\pn\\pnlvlblt\\pnf1{\\pntxtb \\'b7}}listed\\par}",
         "7.\tstored\n\u2022\tlisted"},
        {"bullets of symbol fonts",
         "\\pard{\\*\\pn\\pnlvlblt\\pnf2{\\pntxtb \\'a7}}square\\par"
         "\\pard{\\*\\pn\\pnlvlblt\\pnf1{\\pntxtb \\u-3913 ?}}round\\par"
         "\\pard no number\\par}",
         "\u25AA\tsquare\n\u2022\tround\nno number"},
        {"symbol and Wingdings characters in the text",
         "\\pard{\\f1 \\'b7\\'61\\'b3\\'de}{\\f2 \\'a7\\'d8\\'fe\\u-3937 ?}{\\f3 \\'61}\\par}",
         "\u2022\u03B1\u2265\u21D2\u25AA\u27A2\u2611\u2022\uF061"},
        {"case switches of fields without a stored result; a stored result stays",
         "\\pard{\\field{\\*\\fldinst QUOTE \"velk\\'e1 slova\" \\\\* Upper}}|"
         "{\\field{\\*\\fldinst{ QUOTE \"Mal\\'c1 Slova\" \\\\* Lower \\\\* MERGEFORMAT }}{\\fldrslt }}|"
         "{\\field{\\*\\fldinst QUOTE \"jan noVAK\" \\\\* Caps}}|"
         "{\\field{\\*\\fldinst QUOTE \"prvni slovo\" \\\\*FirstCap}}|"
         "{\\field{\\*\\fldinst QUOTE slovo \\\\* upper}}|"
         "{\\field{\\*\\fldinst QUOTE \"ulice\" \\\\* Upper}{\\fldrslt ulice}}|"
         "{\\field{\\*\\fldinst DATE \\\\* Upper}}\\par}",
         "VELK\u00C1 SLOVA|mal\u00E1 slova|Jan NoVAK|Prvni slovo|SLOVO|ulice|"},
        {"upr: the Unicode part, not the ANSI one",
         "\\pard A{\\upr{P\\'f8\\'edli\\'9a}{\\*\\ud{P\\u345\\'72\\u237\\'69li\\u353\\'73}}}B\\par}",
         "AP\u0159\u00EDli\u0161B"},
        {"stored numbers of a list in a table cell and after the table",
         "\\trowd\\cellx2000\\cellx4000 {\\listtext\\pard\\plain 1.\\tab}\\pard\\plain\\intbl first\\par "
         "{\\listtext\\pard\\plain 2.\\tab}second\\cell other\\cell\\row "
         "{\\listtext\\pard\\plain 3.\\tab}\\pard\\plain after\\par}",
         "\n1.\tfirst\n2.\tsecond\nother\n3.\tafter"},
        {"footnote numbers from ftnstart, custom marks not counted",
         "\\ftnstart5\\pard a\\chftn{\\footnote\\chftn x}b*{\\footnote y}c\\chftn{\\footnote z}\\par}",
         "a5b*c6"},
        {"two-byte characters: escaped second bytes, a first byte on its own",
         "\\pard{\\f4 \\'95\\\\\\'83\\{\\'83\\}}{\\f4 \\'93}x{\\f4 \\'93\\par}y\\par}",
         "\u8868\u30DC\u30DEx\ny"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TRichDocument doc;
        ASSERT_EQ(ReadRtf(head + c.body, doc), TRtfReadResult::Ok);
        // Compared as UTF-8 bytes, so that a failure prints readable text.
        EXPECT_EQ(doc.Body()->toPlainText().toStdString(), c.text);
        // Written back (every text font as cp1250), it reads to the same text and formats.
        TRichDocument back;
        // The head's fonts use other character sets than the writer does, so this shows that
        // characters survive the change of code page, symbols and two-byte ones among them.
        ASSERT_EQ(ReadRtf(WriteRtf(doc), back), TRtfReadResult::Ok);
        EXPECT_EQ(rtftest::Text(back.Body()), rtftest::Text(doc.Body()));
    }
}

TEST(RtfReader, FontTableAndDocumentTables) {
    TRichDocument doc;
    ASSERT_EQ(ReadRtf(kHead + "\\f1 x}", doc), TRtfReadResult::Ok);
    ASSERT_EQ(doc.Fonts().size(), 4u);
    // Fonts are found by name without regard to case. An unknown name gives -1 and an unknown
    // number an empty name, so callers must test for both and not index with the result.
    EXPECT_EQ(doc.GetFontNr("times new roman"), 1);
    EXPECT_EQ(doc.GetFontName(2), "Wingdings");
    EXPECT_EQ(doc.Fonts()[2].CharSet, 2);
    EXPECT_EQ(doc.GetFontNr("Courier"), -1);
    EXPECT_EQ(doc.GetFontName(99), "");
    EXPECT_EQ(doc.DefaultFontName, "Arial");
    ASSERT_EQ(doc.Colors.size(), 3);
    // The empty first entry of the colour table means the automatic colour. It keeps its place as
    // an invalid colour, because the numbers of the others count from it.
    EXPECT_FALSE(doc.Colors[0].isValid());

    // Four fonts are already there and 300 new names follow, more than the table may hold. It
    // stops at kMaxFonts, and a further font gets -1 instead of a number.
    for (int i = 0; i < 300; ++i)
        doc.AddFont(QString("Font %1").arg(i));
    EXPECT_EQ(doc.Fonts().size(), size_t(TRichDocument::kMaxFonts));
    EXPECT_EQ(doc.AddFont("One more"), -1);

    TRichDocument copy;
    QTextCursor(copy.Body()).insertText("keeps its text");
    // Fonts, colours and page layout are taken over while the text of the target stays. Clear,
    // further down, empties both the text and the tables.
    copy.CopyPropertiesFrom(doc);
    EXPECT_EQ(copy.Fonts(), doc.Fonts());
    EXPECT_EQ(copy.Colors, doc.Colors);
    EXPECT_EQ(copy.Page, doc.Page);
    EXPECT_EQ(copy.Body()->toPlainText(), "keeps its text");
    copy.Clear();
    EXPECT_TRUE(copy.Body()->isEmpty());
    EXPECT_TRUE(copy.Fonts().empty());
}

TEST(RtfReader, DefaultFooterOfTheOptions) {
    TRichDocument doc;
    ASSERT_EQ(ReadRtf(DefaultFooterAllRtf(), doc), TRtfReadResult::Ok);
    ASSERT_EQ(doc.Body()->blockCount(), 1);
    const QTextBlock b = doc.Body()->begin();
    EXPECT_EQ(b.blockFormat().alignment(), Qt::AlignHCenter);
    EXPECT_EQ(b.text(), "- 1 -");
    const auto f = Fragments(b);
    // The fragments are \"- \", the page number and \" -\". The field stands apart from the dashes
    // because only its format names PAGE.
    ASSERT_EQ(f.size(), 3u);
    EXPECT_EQ(f[1].first, "1");
    EXPECT_EQ(f[1].second.stringProperty(PageField), "PAGE");
    for (const auto& [text, format] : f) {
        EXPECT_EQ(format.fontFamilies().toStringList(), QStringList{"Arial"});
        EXPECT_EQ(format.fontPointSize(), 9);
    }
}

// A document read again may have cursors of others in it (an editor's): the reading leaves them at
// its start, where clearing the document put them, and valid to edit with.
TEST(RtfReader, OtherCursorsOfTheDocumentStayAtItsStart) {
    const std::string rtf = kHead + "\\pard prvn\\'ed {\\b tu\\'e8n\\'e9}\\par\\pard\\intbl A\\cell B\\cell\\row"
                            "\\pard za tabulkou\\par}";
    // The same text read into a new document is the measure for the document that already held
    // text and a foreign cursor.
    TRichDocument fresh;
    ASSERT_EQ(ReadRtf(rtf, fresh), TRtfReadResult::Ok);
    TRichDocument doc;
    QTextCursor other(doc.Body());
    other.insertText("star\u00fd text");
    // The cursor holds a selection from 2 to 6 before the reading, so both its ends must move, not
    // just the position.
    other.setPosition(2);
    other.setPosition(6, QTextCursor::KeepAnchor);
    // The first round replaces typed text, the second what the first one read, a table included.
    // Either way nothing of the old content may remain.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(ReadRtf(rtf, doc), TRtfReadResult::Ok);
        EXPECT_EQ(Dump(doc), Dump(fresh));
        EXPECT_EQ(other.position(), 0);
        EXPECT_EQ(other.anchor(), 0);
    }
    // Shows that the cursor is usable and not merely at 0: an insertion through it must land
    // before the first character and leave the rest as it was.
    other.insertText("X");
    EXPECT_EQ(doc.Body()->toPlainText(), "X" + fresh.Body()->toPlainText());
}

TEST(RtfReader, DamagedInputKeepsWhatWasRead) {
    struct Case {
        const char* name;
        std::string rtf;
        TRtfReadResult result;
        QString text;
    };
    // 10 000 groups inside one another, with text in the deepest. The reader must neither run out
    // of stack nor lose its place, since the c after them belongs to the outer group again.
    const std::string deep = "{\\rtf1 a" + std::string(10000, '{') + "\\b b" + std::string(10000, '}') + "c}";
    // Damaged means that the input broke off or could not be followed, and the text up to there
    // stays. A surplus closing brace is no damage: reading ends with the outer group and leaves
    // \"def\" out. \bin3 takes exactly three bytes, here both braces and the backslash, so \"def\"
    // after them is plain text and not a control word.
    const Case cases[] = {
        {"not RTF", "plain words", TRtfReadResult::NotRtf, ""},
        {"empty", "", TRtfReadResult::NotRtf, ""},
        {"unbalanced braces", "{\\rtf1 abc{\\b def", TRtfReadResult::Damaged, "abcdef"},
        {"too many closing braces", "{\\rtf1 abc}}}def", TRtfReadResult::Ok, "abc"},
        {"bin past the end", "{\\rtf1 abc\\bin999 xyz}", TRtfReadResult::Damaged, "abc"},
        {"bin of the largest size", "{\\rtf1 abc\\bin2147483647 xyz}", TRtfReadResult::Damaged, "abc"},
        {"bin within the text", "{\\rtf1 abc\\bin3 {}\\def}", TRtfReadResult::Ok, "abcdef"},
        // Groups deeper than the reader follows are passed over whole.
        {"10 000 nested groups", deep, TRtfReadResult::Ok, "ac"},
        {"u beyond Unicode", "{\\rtf1 a\\u99999999?b\\u-99999?c}", TRtfReadResult::Ok,
         QString::fromUtf8("a\uFFFDb\uFFFDc")},
        {"truncated hex", "{\\rtf1 ab\\'e", TRtfReadResult::Damaged, "ab"},
        {"bad hex", "{\\rtf1 ab\\'zz cd}", TRtfReadResult::Damaged, "ab"},
        {"backslash at the end", "{\\rtf1 ab\\", TRtfReadResult::Damaged, "ab"},
        {"huge parameters", "{\\rtf1\\fs99999999999999\\li-99999999999\\uc99999999 a\\tx99999999999 b}",
         TRtfReadResult::Ok, "ab"},
        {"long control word", "{\\rtf1 a\\" + std::string(5000, 'x') + " b}", TRtfReadResult::Ok, "ab"},
        {"unclosed destinations", "{\\rtf1 a{\\footnote note{\\field{\\*\\fldinst PAGE",
         TRtfReadResult::Damaged, "a"},
        {"characters Qt reserves", "{\\rtf1 a\\u8233?\\u-560?\\u-559?\\u1?\\u13?b}", TRtfReadResult::Ok,
         "ab"},
        {"colour and font numbers out of range", "{\\rtf1{\\colortbl;\\red1\\green2\\blue3;}\\cf77\\f99 a}",
         TRtfReadResult::Ok, "a"},
        // A table that begins right after another one leaves the first one whole.
        {"a table right after another", "{\\rtf1\\intbl a\\cell b{\\pard c}d}", TRtfReadResult::Ok,
         "\na\nb\n\ncd\n"},
        {"pictures of a table right after another",
         "{\\rtf1\\cell{\\pict ab}{j \\pard x}y{\\pict ab}}", TRtfReadResult::Ok,
         QString::fromUtf8("\n\n\uFFFCj \n\nxy\uFFFC\n")},
        // Cells that end inside the tables nested in them take those tables whole.
        {"a cell ended inside its nested table", "{\\rtf x\\par\\itap2 a\\nestcell\\nestrow\\cell\\row}",
         TRtfReadResult::Ok, "x\n\na\n\n\n\n"},
        // Qt's empty paragraph before a table at a cell's start, which is not written, reads in the
        // plain format whatever the text around it.
        {"a nested table at a cell's start after italics", "{\\rtf1\\i\\itap1 k\\pard 0\\itap2 x}",
         TRtfReadResult::Ok, "\nk\n\n\n0x\n\n"},
        {"a nested table at a cell's start after an indent", "{\\rtf1\\itap2 i{\\pard x} \\fi2}",
         TRtfReadResult::Ok, "\n\ni\n\n\n\nx \n\n"},
        {"a paragraph before a table that begins with a nested one",
         "{\\rtf1\\itap2{\\pard\\fs22\\par\\cell}v}", TRtfReadResult::Ok, "\n\nv\n\n"},
        {"nested tables without their ends", "{\\rtf\\par\\itap4a", TRtfReadResult::Damaged, "\n\n\n\na\n\n\n\n"},
    };
    // Set to zero here so that the limit after the loop speaks of these inputs. A length that the
    // input claims, such as \bin2147483647, must not decide how much memory is asked for.
    testutils::LargestAllocation() = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TRichDocument doc;
        EXPECT_EQ(ReadRtf(c.rtf, doc), c.result);
        EXPECT_EQ(doc.Body()->toPlainText(), c.text);
        // Nothing was read in this case, so there is nothing to write back.
        if (c.result == TRtfReadResult::NotRtf) continue;
        // What was read writes and reads back the same.
        TRichDocument back;
        // The result is Ok even where the input was damaged, because the writer closes all that it
        // opens.
        ASSERT_EQ(ReadRtf(WriteRtf(doc), back), TRtfReadResult::Ok);
        EXPECT_EQ(Dump(back), Dump(doc));
    }
    EXPECT_LT(testutils::LargestAllocation().load(), size_t(16) << 20);
}

TEST(RtfReader, TablesOfOutsideInputAreLimited) {
    // 64 cells in a row: the 63rd keeps the text of the rest.
    std::string wide = kHead + "\\trowd";
    // Boundaries at 100, 200 and so on up to 6400, one for each cell.
    for (int i = 1; i <= 64; ++i)
        wide += "\\cellx" + std::to_string(i * 100);
    for (int i = 1; i <= 64; ++i)
        wide += "\\pard\\intbl c" + std::to_string(i) + "\\cell";
    TRichDocument doc;
    ASSERT_EQ(ReadRtf(wide + "\\row}", doc), TRtfReadResult::Ok);
    QTextTable* t = QTextCursor(doc.Body()->begin().next()).currentTable();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->columns(), kMaxTableColumns);
    // Index 62 is the last column allowed. The 64th cell has no column of its own, so its text
    // becomes another paragraph there and is not lost.
    EXPECT_EQ(t->cellAt(0, 62).firstCursorPosition().block().text(), "c63");
    EXPECT_EQ(t->cellAt(0, 62).lastCursorPosition().block().text(), "c64");

    // Rows beyond the limit are read as text; a row without boundaries and a cut table still read.
    std::string tall = kHead;
    // Two rows more than a table may have, numbered from r0, so the two left over are r10000 and
    // r10001.
    for (int i = 0; i < kMaxTableRows + 2; ++i)
        tall += "\\trowd\\cellx1000\\pard\\intbl r" + std::to_string(i) + "\\cell\\row\n";
    ASSERT_EQ(ReadRtf(tall + "\\pard after\\par}", doc), TRtfReadResult::Ok);
    // The table has to be fetched again: the reading replaced the document's content, and the
    // pointer from above belongs to a table that is gone.
    t = QTextCursor(doc.Body()->begin().next()).currentTable();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->rows(), kMaxTableRows);
    const QString text = PlainText(doc.Body());
    EXPECT_TRUE(text.endsWith("\r\nr10000\r\nr10001\r\nafter")) << text.right(40).toStdString();
    // The closing brace is missing on purpose. The first row has no \cellx at all, the second is
    // cut before its \cell, and the text of both must still be in the result.
    EXPECT_EQ(ReadRtf(kHead + "\\pard\\intbl a\\cell b\\cell\\row\\trowd\\cellx500\\pard\\intbl cut", doc),
              TRtfReadResult::Damaged);
    EXPECT_EQ(PlainText(doc.Body()), "\r\na\tb\t\r\ncut\r\n");

    // Nesting deeper than allowed, a nested row without its table and a table cut inside a nested
    // one: the text stays, the tables stop at the deepest level.
    std::string deep = kHead +
                       "\\pard\\intbl\\itap2000000000 tief\\nestcell"
                       "{\\*\\nesttableprops\\trowd\\cellx500\\nestrow}\\nestrow\\pard\\intbl\\cell\\row"
                       "\\pard\\intbl\\itap3 cut";
    // Damaged because the last cell and the outer group are not closed, not because of the depth,
    // which the reader limits without complaint.
    EXPECT_EQ(ReadRtf(deep, doc), TRtfReadResult::Damaged);
    int depth = 0;
    // Takes the deepest nesting over all blocks: from the innermost table of a block it climbs
    // from frame to frame and counts until it reaches the root frame, which is no table.
    for (QTextBlock b = doc.Body()->begin(); b.isValid(); b = b.next()) {
        int d = 0;
        for (const QTextFrame* f = QTextCursor(b).currentTable(); f && f != doc.Body()->rootFrame();
             f = f->parentFrame())
            ++d;
        depth = std::max(depth, d);
    }
    // Equal and not merely below: the text that asks for depth 2000000000 must land at the deepest
    // level allowed.
    EXPECT_EQ(depth, kMaxTableDepth);
    EXPECT_TRUE(PlainText(doc.Body()).contains("tief"));
    EXPECT_TRUE(PlainText(doc.Body()).contains("cut"));
}

TEST(RtfReader, CheckedReadRaisesTheCzechError) {
    TRichDocument doc;
    try {
        ReadRtfChecked("{\\rtf1\\ansicpg1250 Za\\'e8\\'e1tek{", doc, "popis.rtf"_vx);
        // Reached when nothing was thrown. FAIL leaves the test at once, so the checks below do
        // not run on a document whose error was missed.
        FAIL() << "no error";
    } catch (const EVXException& e) {
        EXPECT_EQ(VXToUtf8(e.Message()), "Soubor popis.rtf není platný dokument RTF.");
    }
    // The error comes after the reading, so the document already holds what could be read. A
    // caller that catches it can still show the text.
    EXPECT_EQ(doc.Body()->toPlainText(), QString::fromUtf8("Začátek"));
    EXPECT_NO_THROW(ReadRtfChecked("{\\rtf1 ok}", doc, "popis.rtf"_vx));
    // Reading is no step that the editor could undo.
    EXPECT_TRUE(doc.Body()->isUndoRedoEnabled());
    EXPECT_FALSE(doc.Body()->isUndoAvailable());
}

TEST(RichTextFormats, LoadAndSaveByFormatName) {
    TRichDocument doc;
    // Bytes that start neither as RTF nor as HTML are taken as cp1250 text. CR LF, a lone CR and a
    // lone LF each end a paragraph, so the three kinds here give four paragraphs.
    EXPECT_TRUE(LoadRichText(doc, "\x8e\x6c\x75\x9d\x6f\x75\xe8\x6b\xfd\r\nk\xf9\xf2\rx\ny", "AUTO"));
    EXPECT_EQ(doc.Body()->toPlainText(), QString::fromUtf8("Žluťoučký\nkůň\nx\ny"));
    // Whatever line ends were read, CR LF is written for all, so saving does not give the same
    // bytes back here.
    EXPECT_EQ(SaveRichText(doc, "ANSI"), "\x8e\x6c\x75\x9d\x6f\x75\xe8\x6b\xfd\r\nk\xf9\xf2\r\nx\r\ny");

    EXPECT_TRUE(LoadRichText(doc, "{\\rtf1 a{\\v skryto}b\\par c}", "AUTO"));
    EXPECT_EQ(doc.Body()->toPlainText(), "askrytob\nc");
    // Saving as plain text leaves hidden text out, although the document holds it. A document
    // saved this way cannot be restored in full.
    EXPECT_EQ(SaveRichText(doc, "ANSI"), "ab\r\nc");
    EXPECT_EQ(SaveRichText(doc, "AUTO").substr(0, 5), "{\\rtf");
    EXPECT_EQ(SaveRichText(doc, "RTF"), WriteRtf(doc));

    // A named format is taken at its word: as ANSI, the RTF source is just text, and nothing looks
    // at how it begins.
    EXPECT_TRUE(LoadRichText(doc, "{\\rtf1 text}", "ANSI"));
    EXPECT_EQ(doc.Body()->toPlainText(), "{\\rtf1 text}");
    EXPECT_FALSE(LoadRichText(doc, "no rtf", "RTF"));
    // Asked for RTF, a cut input gives false, but the part that was read replaces the old content.
    // False therefore does not mean that the document is unchanged.
    EXPECT_FALSE(LoadRichText(doc, "{\\rtf1 cut", "RTF"));
    EXPECT_EQ(doc.Body()->toPlainText(), "cut");
}

TEST(RichTextFormats, HtmlLoadsNoResourceThatItNames) {
    const std::string dir = testutils::MakeTempDir("html");
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    // A real, readable picture: if the document tried to load it, it would succeed, so an absent
    // resource shows that no attempt got through.
    const QString png = QString::fromStdString(dir + "/foto.png");
    ASSERT_TRUE(image.save(png));
    const QString url = QUrl::fromLocalFile(png).toString();

    TRichDocument doc;
    // Names the picture in three ways: by the full URL of the file, by a relative name and by a
    // web URL.
    const std::string html =
        "<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body><p><b>Dobrý</b> "
        "den<img src=\"" +
        url.toStdString() +
        "\"><img src=\"foto.png\">"
        "<img src=\"http://127.0.0.1:9/x.png\"></p></body></html>";
    // The spaces in front check that HTML is recognised even when it does not begin at the first
    // byte.
    ASSERT_TRUE(LoadRichText(doc, "  " + html, "AUTO"));
    // With this base the relative name points at the existing file. The layout on the next line
    // makes Qt ask for the images, so the checks come after the moment when they would have been
    // loaded.
    doc.Body()->setBaseUrl(QUrl::fromLocalFile(QString::fromStdString(dir + "/")));
    doc.Body()->documentLayout()->documentSize();
    EXPECT_EQ(VisibleText(doc.Body()), QString::fromUtf8("Dobrý den"));
    EXPECT_FALSE(doc.Body()->resource(QTextDocument::ImageResource, QUrl(url)).isValid());
    EXPECT_FALSE(doc.Body()->resource(QTextDocument::ImageResource, QUrl("foto.png")).isValid());
    QTextCursor c(doc.Body());
    c.setPosition(2);
    EXPECT_EQ(c.charFormat().fontWeight(), QFont::Bold);
    // Resources given to the document are used.
    doc.Body()->setBaseUrl(QUrl());
    // The block is on loading, not on pictures: one that the program itself adds under the same
    // name is found.
    doc.Body()->addResource(QTextDocument::ImageResource, QUrl("foto.png"), image);
    EXPECT_TRUE(doc.Body()->resource(QTextDocument::ImageResource, QUrl("foto.png")).isValid());
}

TEST(HiddenText, ShowsOnlyWhenAskedAndKeepsItsFormats) {
    TRichDocument doc;
    ASSERT_EQ(ReadRtf("{\\rtf1 Viditelny{\\v WWWWWWWWWWWWWWWWWWWW}text}", doc), TRtfReadResult::Ok);
    QTextDocument* body = doc.Body();
    const std::string before = WriteRtf(doc);
    // Asks for the document's size first, because Qt lays text out on demand and the first line
    // has no valid width before that.
    auto width = [&] {
        body->documentLayout()->documentSize();
        return body->begin().layout()->lineAt(0).naturalTextWidth();
    };
    ApplyHiddenTextLook(body, true);
    const qreal shown = width();
    ApplyHiddenTextLook(body, false);
    const qreal hidden = width();
    // The hidden part is 20 wide letters against 13 others, so hiding it must take away more than
    // half of the line.
    EXPECT_LT(hidden, shown / 2);
    // The characters stay in the document while hidden: 9 + 20 + 4 letters and the paragraph's end
    // make 34. Positions do not shift when the look changes.
    EXPECT_EQ(body->characterCount(), 34);
    // The look is for the screen alone. If it got into the formats that are saved, switching it
    // would change the file.
    EXPECT_EQ(WriteRtf(doc), before);
    ApplyHiddenTextLook(body, true);
    EXPECT_EQ(width(), shown);
}

// A hook for field texts. Returning false leaves the field to others, and the text is set only
// together with true.
bool AnswerDate(const QString& name, int32_t, int32_t, QString& text) {
    if (name != "DATUM") return false;
    text = "1.1.2026";
    return true;
}

TEST(RichTextGlobals, FieldHookChainsAndGlobalsAreKept) {
    EXPECT_EQ(PageFieldText("PAGE", 3, 7), "3");
    EXPECT_EQ(PageFieldText("NUMPAGES", 3, 7), "7");
    EXPECT_EQ(PageFieldText("DATUM", 3, 7), "");
    // The setter returns the hook that was there before. It is kept and put back at the end, as
    // the hook is shared by the whole process and other tests would otherwise see this one.
    const TWPFieldGetText before = SetWPFieldGetText(AnswerDate);
    EXPECT_EQ(WPFieldGetText(), AnswerDate);
    EXPECT_EQ(PageFieldText("DATUM", 3, 7), "1.1.2026");
    // The hook refuses PAGE, so the built-in answer must still come through: 3 is the page and 7
    // the number of pages.
    EXPECT_EQ(PageFieldText("PAGE", 3, 7), "3");
    EXPECT_EQ(SetWPFieldGetText(before), AnswerDate);

    SetRichTextGlobals(1600, 2);
    EXPECT_EQ(GlobalLanguage, 1600);
    EXPECT_EQ(GlobalValueUnit, 2);
}

} // namespace

namespace {

// Makes a real encoded picture of one colour in memory, so the tests need no picture files. The
// buffer writes straight into the byte array, which therefore has to be declared before it and
// outlive it.
QByteArray ImageBytes(const char* format, QColor colour, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Lists the pictures in document order, those in table cells too. Neighbouring pictures with equal
// formats share one fragment, so the inner loop adds one entry for each character. Counting
// fragments would give too few.
std::vector<QTextImageFormat> Pictures(const QTextDocument* doc) {
    std::vector<QTextImageFormat> found;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                for (int i = 0; i < it.fragment().length(); ++i)
                    found.push_back(it.fragment().charFormat().toImageFormat());
    return found;
}

} // namespace

TEST(RtfPictures, KeptAsReadShownOrFramedAndWrittenBack) {
    const QByteArray png = ImageBytes("PNG", Qt::red, {4, 3});
    const QByteArray jpeg = ImageBytes("JPEG", Qt::blue, {8, 8});
    // Five pictures are expected from six \pict groups, as the one in \nonshppict only stands in
    // for the first. The others cover scaling, a format that Qt does not draw, bytes that are no
    // picture at all, and raw binary data after \bin4 in place of hex digits.
    const std::string rtf =
        kHead + "{\\*\\shppict{\\pict\\pngblip\\picw4\\pich3\\picwgoal600\\pichgoal450 " +
        png.toHex().toStdString() + "}}{\\nonshppict{\\pict\\wmetafile8 0102}}" +
        " {\\pict\\jpegblip\\picscalex50\\picscaley50\\picwgoal1500\\pichgoal1500\n" +
        jpeg.toHex().toStdString() +
        "} {\\pict\\wmetafile8\\picw2540\\pich1270\\picwgoal1440\\pichgoal720 01 02 03 04 05}" +
        "{\\pict\\pngblip 00ff}{\\pict\\pngblip\\bin4 \x89PNG}\\par}";
    TRichDocument doc;
    ASSERT_EQ(ReadRtf(rtf, doc), TRtfReadResult::Ok);
    const auto pictures = Pictures(doc.Body());
    ASSERT_EQ(pictures.size(), 5u) << "the picture for shape readers only, not its stand-in";
    struct Expected {
        int kind;
        QByteArray data;
        QSizeF shown;
        bool drawn; // Qt draws the picture itself, else its frame
    };
    // Sizes come from the goal in twips, 15 to a pixel: 600 by 450 gives 40 by 30. For the JPEG,
    // 1500 at 50 percent is 750, which gives 50. The last two state no size and get 96 by 96.
    const Expected expected[] = {
        {TRichPicture::Png, png, {40, 30}, true},
        {TRichPicture::Jpeg, jpeg, {50, 50}, true},
        {TRichPicture::Wmf, QByteArray::fromHex("0102030405"), {96, 48}, false},
        {TRichPicture::Png, QByteArray::fromHex("00ff"), {96, 96}, false},
        {TRichPicture::Png, QByteArray("\x89PNG", 4), {96, 96}, false},
    };
    for (size_t i = 0; i < pictures.size(); ++i) {
        SCOPED_TRACE(i);
        const QTextImageFormat& f = pictures[i];
        EXPECT_EQ(f.intProperty(PictureKind), expected[i].kind);
        // The bytes must be those of the file even where the picture cannot be shown, for a save
        // can only write back what was kept.
        EXPECT_EQ(f.property(PictureData).toByteArray(), expected[i].data);
        EXPECT_NEAR(f.width(), expected[i].shown.width(), 0.01);
        EXPECT_NEAR(f.height(), expected[i].shown.height(), 0.01);
        // The image to show is stored in the document under the name that the format carries, so
        // the name has to lead to it. There is one even for data that cannot be decoded.
        const QImage shown =
            doc.Body()->resource(QTextDocument::ImageResource, QUrl(f.name())).value<QImage>();
        ASSERT_FALSE(shown.isNull());
        if (expected[i].drawn) {
            EXPECT_EQ(shown.size(), QImage::fromData(expected[i].data).size());
        } else {
            // In place of a picture that cannot be drawn there is a frame, so the pixel in the
            // middle has to be fully transparent.
            EXPECT_EQ(shown.pixelColor(shown.width() / 2, shown.height() / 2).alpha(), 0) << "an empty frame";
        }
    }
    EXPECT_EQ(pictures[2].intProperty(PictureKindParam), 8);

    const std::string written = WriteRtf(doc);
    TRichDocument again;
    ASSERT_EQ(ReadRtf(written, again), TRtfReadResult::Ok);
    EXPECT_EQ(Dump(again), Dump(doc));
    EXPECT_EQ(WriteRtf(again), written);
    EXPECT_NE(written.find("\\jpegblip"), std::string::npos) << "a JPEG stays a JPEG";

    // Binary data longer than the text left is damage, never an allocation.
    EXPECT_EQ(ReadRtf(kHead + "{\\pict\\pngblip\\bin2000000000 ab}}", doc), TRtfReadResult::Damaged);
    // The claimed length is 2 000 000 000 bytes. Staying below 100 MB shows that it was compared
    // with what is left of the input before any memory was asked for.
    EXPECT_LT(testutils::LargestAllocation().load(), size_t(100) << 20);
}

TEST(RtfPictures, ATaggedPictureKeepsItsTagAndName) {
    const QByteArray png = ImageBytes("PNG", Qt::red, {4, 3});
    // The name holds braces and a backslash, which must be escaped in RTF. If the writer missed
    // one, the second round would read another name or lose the group's end.
    const std::string rtf =
        kHead + "a{\\*\\vxobj\\vxtag999\\vxmode2 x\\{y\\}\\\\Foto}{\\pict\\pngblip\\picw4\\pich3 " +
        png.toHex().toStdString() + "}b\\par}";
    TRichDocument doc;
    ASSERT_EQ(ReadRtf(rtf, doc), TRtfReadResult::Ok);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(Pictures(doc.Body()).size(), 1u);
        QTextCursor c(doc.Body());
        // The text is a, the picture and b. Position 2 therefore asks about the picture, and
        // position 3 below about the b.
        c.setPosition(2);
        EXPECT_TRUE(c.charFormat().isImageFormat());
        EXPECT_EQ(c.charFormat().intProperty(ObjectTag), kPicturePlaceholderTag);
        EXPECT_EQ(c.charFormat().stringProperty(ObjectName), "x{y}\\Foto");
        EXPECT_EQ(c.charFormat().intProperty(ObjectWriteMode), 2);
        c.setPosition(3);
        EXPECT_FALSE(c.charFormat().hasProperty(ObjectTag)) << "the mark is the picture's alone";
        const std::string written = WriteRtf(doc);
        // The document is read from its own saved form, so the second round checks that the tag
        // and the name came through the writer.
        ASSERT_EQ(ReadRtf(written, doc), TRtfReadResult::Ok);
    }
}

TEST(RtfPictures, FilesByExtension) {
    const std::string dir = testutils::MakeTempDir("pictures");
    const QByteArray jpeg = ImageBytes("JPEG", Qt::green, {10, 5});
    struct Case {
        const char* name;
        QByteArray bytes;
        bool picture;
        int kind;
    };
    // Both the extension and the content decide. The extension is compared without regard to case.
    // A JPEG named as a PDF is refused, and so is a PNG name with no picture behind it. BMP and
    // GIF names end as PNG, since they are converted.
    const Case cases[] = {
        {"foto.JPG", jpeg, true, TRichPicture::Jpeg},
        {"plan.png", ImageBytes("PNG", Qt::red, {3, 3}), true, TRichPicture::Png},
        {"mapa.bmp", ImageBytes("BMP", Qt::red, {3, 3}), true, TRichPicture::Png},
        {"ikona.gif", ImageBytes("PNG", Qt::red, {3, 3}), true, TRichPicture::Png}, // Qt reads by content
        {"smlouva.pdf", jpeg, false, 0},
        {"rozbite.png", QByteArray("not a picture"), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir + "/" + c.name;
        testutils::WriteBytes(path, c.bytes.toStdString());
        const auto picture = PictureFromFile(QString::fromStdString(path));
        ASSERT_EQ(picture.has_value(), c.picture);
        if (!picture) continue;
        EXPECT_EQ(picture->Kind, c.kind);
        if (c.kind == TRichPicture::Jpeg) {
            // A JPEG is taken over byte for byte. Encoding it again would lose quality.
            EXPECT_EQ(picture->Data, c.bytes);
        }
        EXPECT_FALSE(QImage::fromData(picture->Data).isNull());
    }
}

// What the XML export writes for a rich item: its visible text, without hidden commands, in cp1250.
// Inputs that once gave undefined behaviour or lost content on a save: each reads, keeps what it
// holds, and reads back from what was written as the same document.
TEST(RtfReader, FoundInputsReadAndSurviveASave) {
    // The rule that the margins must keep in both directions: none is negative, and at least 567
    // twips of the paper stay free. The sums are made in 64 bits, so that two huge margins cannot
    // overflow in the check itself and seem to fit.
    const auto marginsFit = [](const TRichDocument& d) {
        const TRichPageLayout& p = d.Page;
        EXPECT_GE(p.MarginLeft, 0);
        EXPECT_GE(p.MarginRight, 0);
        EXPECT_LE(int64_t(p.MarginLeft) + p.MarginRight, int64_t(p.PaperWidth) - 567);
        EXPECT_GE(p.MarginTop, 0);
        EXPECT_GE(p.MarginBottom, 0);
        EXPECT_LE(int64_t(p.MarginTop) + p.MarginBottom, int64_t(p.PaperHeight) - 567);
    };
    struct Case {
        const char* file;
        std::function<void(const TRichDocument&)> check;
    };
    const Case cases[] = {
        {"rtf-margin-overflow.rtf", marginsFit},
        {"rtf-margin-overflow2.rtf", marginsFit},
        {"rtf-pict-without-type.rtf",
         [](const TRichDocument& d) {
             const auto pictures = Pictures(d.Body());
             ASSERT_EQ(pictures.size(), 1u);
             // A picture that names no format is kept as kind Other with its one byte, and not
             // dropped.
             EXPECT_EQ(pictures[0].intProperty(PictureKind), TRichPicture::Other);
             EXPECT_EQ(pictures[0].property(PictureData).toByteArray(), QByteArray("\xab", 1));
         }},
        {"rtf-cell-text-after-last-cell.rtf",
         [](const TRichDocument& d) {
             // The text after the last cell is the cell's second paragraph, in the cell's font.
             QTextBlock a = d.Body()->begin();
             // The cell is found by its text and not by a block number, so the empty paragraph
             // before a table does not matter.
             while (a.isValid() && a.text() != "A")
                 a = a.next();
             ASSERT_TRUE(a.isValid());
             const QTextTable* table = QTextCursor(a).currentTable();
             ASSERT_TRUE(table) << rtftest::Text(d.Body());
             EXPECT_EQ(table->rows(), 1);
             EXPECT_EQ(table->columns(), 1);
             const QTextBlock b = a.next();
             EXPECT_EQ(a.text(), "A");
             EXPECT_EQ(b.text(), "B");
             // Being in the same table, which has one row and one column, means being in the same
             // cell.
             EXPECT_EQ(QTextCursor(b).currentTable(), table);
             ASSERT_EQ(Fragments(a).size(), 1u);
             ASSERT_EQ(Fragments(b).size(), 1u);
             EXPECT_EQ(Fragments(b)[0].second, Fragments(a)[0].second);
             const QTextBlock c = b.next();
             EXPECT_EQ(c.text(), "C");
             EXPECT_EQ(QTextCursor(c).currentTable(), nullptr);
             // After the last text there may be an empty paragraph or nothing, but no further
             // text.
             EXPECT_FALSE(c.next().isValid() && !c.next().text().isEmpty());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TRichDocument first;
        // The inputs are files in the test's data directory, whose place the build passes in as a
        // macro. The steps after that are those of the round trip above, without its check of the
        // line lengths.
        ASSERT_EQ(ReadRtf(testutils::ReadBytes(std::string(TRX_TEST_SOURCE_DIR) + "/data/" + c.file), first),
                  TRtfReadResult::Ok);
        c.check(first);
        const std::string written = WriteRtf(first);
        TRichDocument second;
        ASSERT_EQ(ReadRtf(written, second), TRtfReadResult::Ok) << written;
        EXPECT_EQ(Dump(second), Dump(first)) << written;
        c.check(second);
        EXPECT_EQ(WriteRtf(second), written);
    }
}

TEST(RtfPlainText, StoredRichTextGivesItsVisibleText) {
    TWPRtfStorage storage;
    storage.SetRtfText(
        "{\\rtf1\\ansi\\ansicpg1250 Plocha \\b pozemku\\b0 {\\v [skryto]}\\'e8\\par druh\\'fd}");
    // The hidden part is gone and leaves no gap: the space after \b0 only ends the control word,
    // so \"č\" follows the word directly. Paragraphs end in a plain newline here, not in CR LF as
    // in the ANSI format.
    EXPECT_EQ(VXToUtf8(StoragePlainText(storage)), "Plocha pozemkuč\ndruhý");
    // A storage into which nothing was put gives empty text and raises no error.
    EXPECT_EQ(VXToUtf8(StoragePlainText(TWPRtfStorage())), "");
}
