// Copying between editor cores without RTF: places, ranges with paragraph breaks and joins, the
// keep-last flag, styles and fonts carried by name, pictures and placeholders answered by the data
// stack, text appended as lines, raised parts of inserted text and the final clean-up.

#include "DataStack.h"
#include "LibreOffice.h"
#include "RichFormat.h"
#include "RichPicture.h"
#include "TestUtils.h"
#include "VXDataClass.h"
#include "VXDataClassObject.h"
#include "VXFile.h"
#include "VXReporter.h"
#include "VXRichTextCore.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTextTable>
#include <QUrl>

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

using namespace RichFormat;

namespace testutils {
// Must run before a test touches fonts or documents that need a GUI application. The zero passed
// to setenv keeps a platform plugin already chosen in the environment; "offscreen" is only the
// default, so that no display is needed.
void PrepareTestProgram(int& argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Allocated once and not deleted, so the application lives as long as the process.
    // QGuiApplication keeps a reference to argc, which therefore has to outlive it too.
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
}
} // namespace testutils

namespace {

// Walks the text blocks in document order, including those in table cells. A QTextDocument has at
// least one block, so an empty document gives a list with one empty string, not an empty list.
QStringList Blocks(const QTextDocument* doc) {
    QStringList out;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        out << b.text();
    return out;
}

QTextCharFormat Plain() {
    QTextCharFormat f;
    f.setFontFamilies({QStringLiteral("Arial")});
    return f;
}

// Three paragraphs: "Alpha" bold in Courier New, "Beta" in the style "Nadpis", "Gamma".
void FillSource(TVXRichTextCore& src) {
    // Fonts and styles are entered in the document's own tables, apart from the formats below.
    // Style number 1 here has to match the StyleNumber property given to the "Beta" block.
    TRichDocument& d = src.Editor().Document();
    d.AddFont(QStringLiteral("Arial"));
    // The last argument is the pitch; the copy test reads it back as Pitch 1 to see that the whole
    // font entry travels, not just its name.
    d.AddFont(QStringLiteral("Courier New"), 0, 1);
    TRichStyle heading;
    heading.Number = 1;
    heading.Name = QStringLiteral("Nadpis");
    d.Styles.push_back(heading);
    QTextCursor c(src.Editor().Body());
    QTextCharFormat bold = Plain();
    bold.setFontFamilies({QStringLiteral("Courier New")});
    bold.setFontWeight(QFont::Bold);
    c.insertText(QStringLiteral("Alpha"), bold);
    QTextBlockFormat styled;
    styled.setProperty(StyleNumber, 1);
    // Set on the block itself and not in the style, so a copied margin shows that the paragraph
    // format was carried over.
    styled.setLeftMargin(30);
    c.insertBlock(styled);
    c.insertText(QStringLiteral("Beta"), Plain());
    // An explicit empty format is needed: insertBlock() without one would take over the format of
    // "Beta", and "Gamma" would get its margin and style number as well.
    c.insertBlock(QTextBlockFormat());
    c.insertText(QStringLiteral("Gamma"), Plain());
}

// The values CopyFrom takes by reference and updates. Passing the same object to the next call
// continues the same output; the defaults stand for a fresh start outside a table.
struct CopyState {
    bool inTable = false;
    int column = 0;
    int row = 0;
    bool join = false;
    bool keepLast = false;
};

TEST(TextAssembly, LocationsCountLinesAndBreaks) {
    TVXRichTextCore core;
    QTextCursor c(core.Editor().Body());
    c.insertText(QStringLiteral("ab") + QChar(QChar::LineSeparator) + QStringLiteral("cd"));
    c.insertBlock();
    c.insertText(QStringLiteral("ef"));
    // Six letters, the soft break, the break between the paragraphs and the closing break of the
    // last one make nine. Without the two paragraph breaks seven remain.
    ASSERT_EQ(core.GetCharCount(true), 9);
    EXPECT_EQ(core.GetCharCount(false), 7);
    // The expected place of each position. A block of -1 means that no location exists there, and
    // line and offset are then not compared.
    const struct {
        int position, block, line, offset;
    } rows[] = {
        {0, 0, 0, 0},   {2, 0, 0, 2}, // the soft break belongs to its line
        {3, 0, 1, 0},                 // the end of a line that another follows is the start of the next
        {5, 0, 1, 2},                 // the paragraph break: the last line and its length
        {6, 1, 0, 0},   {8, 1, 0, 2}, {9, -1, 0, 0}, // beyond the text
        {-1, -1, 0, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.position);
        const TLocationInRichText loc = core.GetLocation(r.position);
        EXPECT_EQ(loc.Exists() ? loc.Paragraph.blockNumber() : -1, r.block);
        if (!loc.Exists()) continue;
        EXPECT_EQ(loc.Line, r.line);
        EXPECT_EQ(loc.Offset, r.offset);
        ASSERT_TRUE(core.SetLocation(loc));
        EXPECT_EQ(core.GetCPPosition(), r.position);
        // The second paragraph starts at 6, after the five characters of the first and its break.
        EXPECT_EQ(core.GetParStart(loc.Paragraph), r.block ? 6 : 0);
    }
    // A line beyond the paragraph falls back to its first line; the offset is limited to the line.
    EXPECT_TRUE(core.SetLocation({core.Editor().Body()->begin(), 7, 99}));
    EXPECT_EQ(core.GetCPPosition(), 3);
    TVXRichTextCore other;
    // A location points at a block of one document, so a core has to refuse one taken from another
    // core, just as it refuses the empty location below.
    EXPECT_FALSE(core.SetLocation(other.GetLocation(0)));
    EXPECT_FALSE(core.SetLocation({}));
}

TEST(TextAssembly, CopyRangesJoinsAndKeepLast) {
    // "Alpha" 0-4, break 5, "Beta" 6-9, break 10, "Gamma" 11-15.
    const struct {
        const char* name;
        // The end is exclusive: 1 to 4 takes "lph" out of "Alpha".
        int from, to;
        bool join, keepLast;
        QStringList blocks;
        // The join flag as the call should leave it. It is used up when the range starts at a
        // paragraph break, as in 5 to 10, and stays set for the next call when the range is empty
        // or starts inside a paragraph, as in 6 to 10.
        bool joinAfter;
    } rows[] = {
        {"empty range", 5, 5, false, false, {""}, false},
        {"reversed range", 6, 2, true, false, {""}, true},
        {"beyond the text", 40, 50, false, false, {""}, false},
        {"part of a paragraph", 1, 4, false, false, {"lph"}, false},
        {"start at a break opens a paragraph", 5, 10, false, false, {"", "Beta"}, false},
        {"start at a break with join", 5, 10, true, false, {"Beta"}, false},
        {"join only counts at a break", 6, 10, true, false, {"Beta"}, true},
        {"a closing break opens the next paragraph", 0, 11, false, false, {"Alpha", "Beta", ""}, false},
        {"whole text", 0, 16, false, true, {"Alpha", "Beta", "Gamma"}, false},
    };
    TVXRichTextCore src;
    FillSource(src);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // A new target for each row, because CopyFrom adds to what the target already holds.
        TVXRichTextCore dst;
        CopyState st;
        st.join = r.join;
        st.keepLast = r.keepLast;
        dst.CopyFrom(src, r.from, r.to, st.inTable, st.column, st.row, st.join, st.keepLast);
        EXPECT_EQ(Blocks(dst.Editor().Body()), r.blocks);
        EXPECT_EQ(st.join, r.joinAfter);
        // With the flag set, each copied paragraph is checked for KeepWithNext, the last one
        // included; without it, the first paragraph is enough to show that nothing was added.
        if (r.keepLast)
            for (QTextBlock b = dst.Editor().Body()->begin(); b.isValid(); b = b.next())
                EXPECT_TRUE(b.blockFormat().boolProperty(KeepWithNext)) << b.text().toStdString();
        else
            EXPECT_FALSE(dst.Editor().Body()->begin().blockFormat().boolProperty(KeepWithNext));
        EXPECT_FALSE(st.inTable);
    }
}

TEST(TextAssembly, CopyKeepsFormattingAndCarriesStylesAndFontsByName) {
    TVXRichTextCore src;
    FillSource(src);
    TVXRichTextCore dst;
    TRichStyle own;
    // The target already uses number 1 for a style of its own. Taking the source's number over
    // unchanged would turn "Beta" into "Vlastni", so this clash is what the checks at the end rely
    // on.
    own.Number = 1;
    own.Name = QStringLiteral("Vlastni");
    dst.Editor().Document().Styles.push_back(own);
    CopyState st;
    // Two calls continue the same output: the second starts at the break and opens a paragraph.
    dst.CopyFrom(src, 0, 5, st.inTable, st.column, st.row, st.join, st.keepLast);
    dst.CopyFrom(src, 5, 10, st.inTable, st.column, st.row, st.join, st.keepLast);
    QTextDocument* out = dst.Editor().Body();
    ASSERT_EQ(Blocks(out), (QStringList{"Alpha", "Beta"}));
    const QTextBlock alpha = out->begin();
    const QTextCharFormat af = alpha.begin().fragment().charFormat();
    EXPECT_EQ(af.fontWeight(), QFont::Bold);
    EXPECT_EQ(af.fontFamilies().toStringList().value(0), QStringLiteral("Courier New"));
    const int courier = dst.GetFontNr(QStringLiteral("Courier New"));
    // The number is used as an index into Fonts() next, so a negative "not found" has to stop the
    // test first.
    ASSERT_GE(courier, 0);
    EXPECT_EQ(dst.Editor().Document().Fonts()[size_t(courier)].Pitch, 1);
    // The style comes under its name with a number of this text.
    const QTextBlock beta = alpha.next();
    EXPECT_DOUBLE_EQ(beta.blockFormat().leftMargin(), 30);
    const int nr = beta.blockFormat().intProperty(StyleNumber);
    EXPECT_EQ(dst.GetStyleNameForNr(nr), QStringLiteral("Nadpis"));
    // Number 1 still belongs to "Vlastni", so the style that came with the copy must have been
    // given another one.
    EXPECT_NE(nr, 1);
}

TEST(TextAssembly, FontNumbersFillTheTableAndAFullTableGivesTheDefault) {
    TVXRichTextCore dst;
    const int arial = dst.VXGetFontNr(QStringLiteral("Arial"));
    // Names are compared without regard to case; a second spelling gives the same number and takes
    // no new entry.
    EXPECT_EQ(dst.VXGetFontNr(QStringLiteral("arial")), arial);
    const int times = dst.VXGetFontNr(QStringLiteral("Times New Roman"));
    EXPECT_EQ(dst.GetFontName(times), QStringLiteral("Times New Roman"));
    // Fills the table until AddFont answers with a negative number. Naming each font after the
    // current table size keeps the names different, so no call finds an existing entry and the
    // loop ends.
    while (dst.Editor().Document().AddFont(
               QStringLiteral("F%1").arg(dst.Editor().Document().Fonts().size())) >= 0) {
    }
    EXPECT_EQ(dst.VXGetFontNr(QStringLiteral("Nove Pismo")), 0);
    // A full table only stops new names; those entered before are still found under their old
    // numbers.
    EXPECT_EQ(dst.VXGetFontNr(QStringLiteral("Times New Roman")), times);
}

// A picture as the RTF reader makes it: its bytes in the format.
void InsertReadPicture(QTextCursor& c, int w, int h, Qt::GlobalColor color) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(color);
    TRichPicture p;
    p.Kind = TRichPicture::Png;
    // The buffer writes straight into p.Data, so the encoded PNG becomes the picture's data
    // without a further copy. Kind has to name the same encoding as the one given to save().
    QBuffer buffer(&p.Data);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    p.Width = w;
    p.Height = h;
    // The goal size is in twips while Width and Height are in pixels. At 15 twips to a pixel, 30
    // pixels become 450.
    p.GoalWidth = PixelsToTwips(w);
    p.GoalHeight = PixelsToTwips(h);
    QTextCharFormat f = Plain();
    // The colour number makes the name, so pictures of different colours in one document do not
    // share a name.
    f.merge(PictureFormat(c.document(), p, QStringLiteral("rtfpict:%1").arg(int(color))));
    c.insertText(QString(QChar::ObjectReplacementCharacter), f);
}

// A picture that only Qt holds: an image resource of the document.
void InsertPicture(QTextCursor& c, int w, int h, Qt::GlobalColor color) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(color);
    const QString name = QStringLiteral("obr%1").arg(int(color));
    // The resource has to be registered under the same name as the one set in the format below,
    // since that name is the only link between the character and its image.
    c.document()->addResource(QTextDocument::ImageResource, QUrl(name), img);
    QTextImageFormat f;
    f.setName(name);
    f.setWidth(w);
    f.setHeight(h);
    f.setProperty(ObjectTag, 1);
    c.insertImage(f);
}

// Inserts one object character that carries a tag, a name and a box in pixels, but no image. As
// its format is not an image format, Pictures() does not count a placeholder that was left in the
// text.
void InsertPlaceholder(QTextCursor& c, const QString& name, double w, double h) {
    QTextCharFormat f = Plain();
    f.setProperty(ObjectTag, kPicturePlaceholderTag);
    f.setProperty(ObjectName, name);
    f.setProperty(QTextFormat::ImageWidth, w);
    f.setProperty(QTextFormat::ImageHeight, h);
    c.insertText(QString(QChar::ObjectReplacementCharacter), f);
}

struct PictureImage {
    // The size at which the picture is shown, taken from the format and not from the image data. A
    // picture fitted into a box therefore gives the fitted size.
    QSize size;
    // The top left pixel stands for the whole picture, which is enough because the test pictures
    // have one colour. It is 0 when the document has no image under the name.
    QRgb color;
    bool operator==(const PictureImage&) const = default;
};

// Gives one entry for each image fragment in text order. Neighbouring characters with the same
// format form one fragment, so two equal pictures side by side would count once; the tests use
// different colours or put text between them.
std::vector<PictureImage> Pictures(const QTextDocument* doc) {
    std::vector<PictureImage> out;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (!f.isImageFormat()) continue;
            const QTextImageFormat img = f.toImageFormat();
            const QImage data = doc->resource(QTextDocument::ImageResource, QUrl(img.name())).value<QImage>();
            out.push_back(
                {QSize(int(img.width()), int(img.height())), data.isNull() ? 0u : data.pixel(0, 0)});
        }
    return out;
}

TEST(TextAssembly, PicturesAndPlaceholdersArePlacedInOrder) {
    // A File item holding a PNG of 200 x 100 pixels.
    static DataItem rows[] = {
        {"Fotografie", dtFile, 0, 0, 0, 1, nullptr},
        {"Popis", dtString, 0, 0, 0, 1, nullptr},
        {nullptr, 0, 0, 0, 0, 0, nullptr},
    };
    static TVXDataClass dc("DC_T_ASM_PHOTO", 0, rows);
    TVXDataClassObject rec(&dc);
    const std::string dir = testutils::MakeTempDir("asm");
    const std::string png = dir + "/foto.png";
    QImage photo(200, 100, QImage::Format_RGB32);
    photo.fill(Qt::green);
    ASSERT_TRUE(photo.save(QString::fromStdString(png)));
    uint8_t type = 0;
    // GetData gives the address of the member and sets the type through its second argument. A
    // File member is itself a pointer, so both levels are checked before the file is loaded.
    auto** slot = static_cast<TVXFile**>(rec.GetData("Fotografie", type));
    ASSERT_TRUE(slot && *slot);
    (*slot)->LoadFile(TVXString(png.c_str()));
    TVXReporter reporter;
    reporter.InsertDataObj(&rec);

    TVXRichTextCore src;
    QTextCursor c(src.Editor().Body());
    c.insertText(QStringLiteral("a"), Plain());
    InsertPicture(c, 40, 20, Qt::red);
    // The name is looked up by its first ten characters.
    InsertPlaceholder(c, QStringLiteral("FotografieNavic"), 100, 100);
    InsertPlaceholder(c, QStringLiteral("Popis"), 100, 100); // not a File item
    InsertPlaceholder(c, QStringLiteral("Chybi"), 100, 100); // nothing answers
    InsertPlaceholder(c, QString(), 100, 100);               // no name
    InsertReadPicture(c, 30, 30, Qt::blue);
    QTextCharFormat insertPoint = Plain();
    // A character marked as an insert point is not copied: the "#" must be absent from the text
    // expected below.
    insertPoint.setProperty(InsertPoint, true);
    c.insertText(QStringLiteral("#"), insertPoint);
    c.insertText(QStringLiteral("b"), Plain());

    TVXRichTextCore dst;
    // Has to be set before CopyFrom, because placeholders are answered while copying and not in
    // PostProcess: the photo is already among the pending objects after the copy.
    dst.DataStack = &reporter.GetDataStack();
    CopyState st;
    // One less than the full count leaves out the closing break of the last paragraph, which would
    // otherwise open an empty paragraph in the target.
    dst.CopyFrom(src, 0, src.GetCharCount(true) - 1, st.inTable, st.column, st.row, st.join, st.keepLast);
    // The red picture, the photo and the blue picture, in source order, so the photo has index 1.
    // The three placeholders without a usable answer add no entry.
    ASSERT_EQ(dst.PendingObjects().size(), 3u);
    EXPECT_EQ(dst.PendingObjects()[1].FileType, QStringLiteral("PNG"));
    // 3000 x 1500 twips into 1500 x 1500: halved.
    ASSERT_TRUE(dst.PendingObjects()[1].Picture);
    EXPECT_EQ(dst.PendingObjects()[1].Picture->GoalWidth, 1500);
    EXPECT_EQ(dst.PendingObjects()[1].Picture->GoalHeight, 750);
    EXPECT_EQ(dst.PendingObjects()[1].Picture->Kind, TRichPicture::Png);
    // Puts the collected pictures into the text and empties the list. Until it has run, the
    // pictures are only pending.
    dst.PostProcess();
    EXPECT_TRUE(dst.PendingObjects().empty());
    const QString text = dst.Editor().Body()->toPlainText();
    EXPECT_EQ(text,
              QStringLiteral("a") + QString(3, QChar::ObjectReplacementCharacter) + QStringLiteral("b"));
    // The photo's 1500 x 750 twips are 100 x 50 pixels; the other two keep the size they had in
    // the source.
    EXPECT_EQ(Pictures(dst.Editor().Body()),
              (std::vector<PictureImage>{{QSize(40, 20), QColor(Qt::red).rgb()},
                                         {QSize(100, 50), QColor(Qt::green).rgb()},
                                         {QSize(30, 30), QColor(Qt::blue).rgb()}}));
    EXPECT_EQ(dst.GetCPPosition(), 0);
    // The fitted picture goes into RTF at its new size, and comes back from it.
    const std::string rtf = dst.RtfText();
    EXPECT_NE(rtf.find("\\picwgoal1500\\pichgoal750"), std::string::npos) << rtf.substr(0, 400);
    TVXRichTextCore reread;
    reread.SetRtfText(rtf);
    EXPECT_EQ(Pictures(reread.Editor().Body()), Pictures(dst.Editor().Body()));

    // A second assembly into the same text leaves the pictures placed before as they were.
    dst.CopyFrom(src, 0, 2, st.inTable, st.column, st.row, st.join, st.keepLast);
    dst.PostProcess();
    const std::vector<PictureImage> twice = Pictures(dst.Editor().Body());
    // Positions 0 to 2 are "a" and the red picture, so one picture joins the three. It comes last
    // although the cursor was at 0 after the first clean-up: copied text goes to the end of the
    // target.
    ASSERT_EQ(twice.size(), 4u);
    EXPECT_EQ(twice[0].color, QColor(Qt::red).rgb());
    EXPECT_EQ(twice[1].color, QColor(Qt::green).rgb());
    EXPECT_EQ(twice[2].color, QColor(Qt::blue).rgb());
    EXPECT_EQ(twice[3].color, QColor(Qt::red).rgb());

    // Without a data stack the placeholder yields nothing either.
    TVXRichTextCore bare;
    bare.CopyFrom(src, 0, src.GetCharCount(true) - 1, st.inTable, st.column, st.row, st.join, st.keepLast);
    bare.PostProcess();
    // Only the red and the blue picture are left, as they bring their own data and need no answer
    // from a stack.
    EXPECT_EQ(Pictures(bare.Editor().Body()).size(), 2u);
    reporter.GetDataStack().PurgeDataStack(0);
}

TEST(TextAssembly, PicturesFitTheirBox) {
    const struct {
        // Size, box and expected result. Proportions are kept and division drops the remainder:
        // 1000 x 3000 in a box of 1000 x 1000 gets the width 1000 * 1000 / 3000 = 333. A zero side
        // of the box sets no limit, so 2000 x 1000 with only a width of 1000 gives 1000 x 500.
        int32_t w, h, boxW, boxH, outW, outH;
    } rows[] = {
        {2000, 1000, 1000, 1000, 1000, 500},                             // too wide
        {500, 250, 1000, 1000, 1000, 500},                               // enlarged to the box
        {1000, 3000, 1000, 1000, 333, 1000},                             // too tall, truncated
        {2000, 1000, 0, 0, 2000, 1000},                                  // no box: as it is
        {2000, 1000, 1000, 0, 1000, 500},    {0, 0, 700, 400, 700, 400}, // no size: the box
    };
    for (const auto& r : rows) {
        // FitPicture changes its first two arguments in place, so it works on copies and the row
        // keeps the original size for the message.
        int32_t w = r.w, h = r.h;
        FitPicture(w, h, r.boxW, r.boxH);
        EXPECT_EQ(w, r.outW) << r.w << "x" << r.h;
        EXPECT_EQ(h, r.outH) << r.w << "x" << r.h;
    }
}

TEST(TextAssembly, AppendIgnoringTablesGivesLines) {
    TVXRichTextCore src;
    QTextCursor c(src.Editor().Body());
    c.insertText(QStringLiteral("one"), Plain());
    c.insertBlock();
    // Leaves the cursor in the first cell, so "cell" lands there; moving to the end afterwards
    // takes it out of the table for "two".
    c.insertTable(1, 2);
    c.insertText(QStringLiteral("cell"));
    c.movePosition(QTextCursor::End);
    c.insertText(QStringLiteral("two"));
    // Counts the blocks in the cells as well, the empty second cell included, so each of them
    // should become a line of its own.
    const int paragraphs = src.Editor().Body()->blockCount();
    ASSERT_GE(paragraphs, 4);

    TVXRichTextCore dst;
    QTextCursor d(dst.Editor().Body());
    // Text already in the target shows that the first appended line continues the last paragraph
    // instead of opening a new one.
    d.insertText(QStringLiteral(">"));
    dst.AppendTextIgnoreTables(src);
    const QTextDocument* out = dst.Editor().Body();
    EXPECT_EQ(out->blockCount(), 1);
    EXPECT_TRUE(out->rootFrame()->childFrames().isEmpty());
    const QString text = out->begin().text();
    // Each break between source paragraphs becomes a soft break, and the last paragraph adds none:
    // five paragraphs would give four.
    EXPECT_EQ(text.count(QChar::LineSeparator), paragraphs - 1);
    EXPECT_TRUE(text.startsWith(QStringLiteral(">one") + QChar(QChar::LineSeparator)));
    EXPECT_TRUE(text.endsWith(QChar(QChar::LineSeparator) + QStringLiteral("two")));
    EXPECT_TRUE(text.contains(QStringLiteral("cell")));
}

// The runs of the first paragraph as text, raised ones in ^( ).
QString Runs(const QTextDocument* doc) {
    QString out;
    for (auto it = doc->begin().begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        const bool up = f.charFormat().verticalAlignment() == QTextCharFormat::AlignSuperScript;
        // Checked here for each run, so this helper only suits text inserted with an italic
        // format. It shows that raising a part keeps the rest of the given attributes.
        EXPECT_TRUE(f.charFormat().fontItalic());
        out += up ? "^(" + f.text() + ")" : f.text();
    }
    return out;
}

TEST(TextAssembly, InsertTextRaisesTheSuperPart) {
    const struct {
        // The marker is plain text within the string, not parsed RTF. Blanks after the keyword are
        // skipped, so three of them before the 3 still give "^(3)".
        const char* text;
        const char* runs;
    } rows[] = {
        {"m{\\super 2} plochy", "m^(2) plochy"},
        {"m{\\super   3}", "m^(3)"},
        {"{\\super 2}{\\super 3}", "^(2){\\super 3}"}, // only the first marker
        {"a{b{\\super 2}", "a{b{\\super 2}"},          // the first brace is no marker
        {"x{\\super2}", "x^(2})"},                     // no blank: the rest is raised
        {"x{\\super 2 a", "x^(2 a)"},                  // no closing brace: the rest is raised
        {"obyčejný", "obyčejný"},
    };
    QTextCharFormat attr = Plain();
    attr.setFontItalic(true);
    for (const auto& r : rows) {
        TVXRichTextCore dst;
        // Without a source core there is no paragraph format to take over, so only the text and
        // its attributes count.
        dst.InsertTextAtCP(QString::fromUtf8(r.text), attr, nullptr);
        EXPECT_EQ(Runs(dst.Editor().Body()), QString::fromUtf8(r.runs)) << r.text;
    }
}

TEST(TextAssembly, InsertTextAtAParagraphStartTakesTheSourceParagraph) {
    TVXRichTextCore src;
    FillSource(src);
    src.Editor().SetCPPosition(7); // in "Beta"
    TVXRichTextCore dst;
    QTextCursor d(dst.Editor().Body());
    d.insertText(QStringLiteral("x"));
    d.insertBlock();
    // "x" is at 0 and its break at 1, so 2 is the start of the empty second paragraph, where the
    // source's paragraph format may be taken over.
    dst.Editor().SetCPPosition(2);
    dst.InsertTextAtCP(QStringLiteral("y"), Plain(), &src);
    dst.InsertTextAtCP(QStringLiteral("z"), Plain(), &src); // not at the start: nothing copied again
    const QTextBlock second = dst.Editor().Body()->begin().next();
    EXPECT_EQ(second.text(), QStringLiteral("yz"));
    EXPECT_DOUBLE_EQ(second.blockFormat().leftMargin(), 30);
    // Only the paragraph at the cursor takes the margin of "Beta"; the one before it stays as it
    // was.
    EXPECT_DOUBLE_EQ(dst.Editor().Body()->begin().blockFormat().leftMargin(), 0);
}

TEST(TextAssembly, FootnotesAreFoundWithTheirCommandCodes) {
    TVXRichTextCore core;
    core.Editor().CurrAttr = Plain();
    core.Editor().InsertTextAtCP(QStringLiteral("ab"));
    core.Editor().FootNoteInsert(QLatin1Char('@'), 5, CommandCode(4711));
    core.Editor().InsertTextAtCP(QStringLiteral("X"));
    core.Editor().FootNoteInsert(QChar(), 1, QStringLiteral("poznámka"));
    // The cursor is put at a place that is neither a footnote nor an end, so the last check can
    // tell whether the search moved it.
    core.Editor().SetCPPosition(1);
    uint32_t number = 1;
    int position = 0;
    // Position is both the start of the search and the result: from 0 it becomes 2, the mark after
    // "ab". To go on, the caller moves it one past the find, as is done below with 3.
    ASSERT_TRUE(core.FootnoteFindNext(number, position));
    EXPECT_EQ(number, 4711u);
    EXPECT_EQ(position, 2);
    position = 3;
    ASSERT_TRUE(core.FootnoteFindNext(number, position));
    EXPECT_EQ(number, kNoCommand); // the text's own footnote
    EXPECT_EQ(position, 4);
    position = 5;
    EXPECT_FALSE(core.FootnoteFindNext(number, position));
    // A failed search sets the number to 0 but leaves the position alone, so callers must go by
    // the return value and not by the position.
    EXPECT_EQ(number, 0u);
    EXPECT_EQ(position, 5);
    EXPECT_EQ(core.GetCPPosition(), 1);
}

TEST(TextAssembly, CommandCodes) {
    // A code is five digits in base 222, lowest first, each stored as character 33 plus the digit.
    // So 221 gives 33 + 221 = 254 in the first place, and 222 gives digits 0 and 1, "!" and then a
    // quote mark. Five digits are enough, as 222 to the fifth power is beyond 32 bits.
    const struct {
        uint32_t id;
        std::u16string code;
    } rows[] = {
        {0, u"!!!!!"},
        {1, u"\"!!!!"},
        {221, u"\u00FE!!!!"},
        {222, u"!\"!!!"},
        {222u * 222u * 222u * 222u, u"!!!!\""},
        {0xFFFFFFFFu, u""},
    };
    for (const auto& r : rows) {
        const QString code = CommandCode(r.id);
        ASSERT_EQ(code.size(), 5);
        for (QChar ch : code) {
            EXPECT_GE(ch.unicode(), 33);
            EXPECT_LE(ch.unicode(), 254);
        }
        // An empty code means that only the length, the character range and the way back are
        // checked for this number.
        if (!r.code.empty()) {
            EXPECT_EQ(code, QString::fromStdU16String(r.code)) << r.id;
        }
        EXPECT_EQ(CommandIdentifier(code), r.id);
    }
    // Refused in turn: a wrong length, a blank (32, just below the lowest digit 33) and characters
    // above 254.
    EXPECT_EQ(CommandIdentifier(QStringLiteral("1")), std::nullopt);
    EXPECT_EQ(CommandIdentifier(QStringLiteral("!! !!")), std::nullopt);
    EXPECT_EQ(CommandIdentifier(QString(5, QChar(0x100))), std::nullopt);
}

} // namespace

namespace {

// "před", a table "T" of cells A B / C D / E spanning both columns (C has a background), "po".
void FillTableSource(TVXRichTextCore& src) {
    QTextCursor c(src.Editor().Body());
    c.insertText(QStringLiteral("před"), Plain());
    c.insertBlock();
    // NewTable takes no position and works at the editor's own cursor, so that cursor has to be
    // moved to the new paragraph first; afterwards it stands in the new table.
    src.Editor().Cursor() = c;
    src.NewTable(QStringLiteral("T"), 2, 3, 6000);
    QTextTable* t = src.Editor().Cursor().currentTable();
    // Row 2 gets one cell across both columns. The fill loop relies on it: i = 4 gives row 2,
    // column 0, and there is no sixth text.
    t->mergeCells(2, 0, 1, 2);
    const char* texts[] = {"A", "B", "C", "D", "E"};
    for (int i = 0; i < 5; ++i) {
        QTextTableCell cell = t->cellAt(i / 2, i % 2);
        cell.firstCursorPosition().insertText(QString::fromUtf8(texts[i]), Plain());
    }
    // The format is a copy, so the changed background has to be written back with setFormat to
    // take effect.
    QTextTableCellFormat shaded = t->cellAt(1, 0).format().toTableCellFormat();
    shaded.setBackground(Qt::yellow);
    t->cellAt(1, 0).setFormat(shaded);
    c.movePosition(QTextCursor::End);
    c.insertText(QStringLiteral("po"), Plain());
}

// The output's tables as rows of cell texts, "/" between rows.
QStringList Tables(const QTextDocument* doc) {
    QStringList out;
    // Looks only at frames directly under the root, so a table nested in a cell would not be
    // listed on its own.
    for (QTextFrame* f : doc->rootFrame()->childFrames())
        if (auto* t = qobject_cast<QTextTable*>(f)) {
            QString s = t->format().stringProperty(ObjectName) + ":";
            for (int r = 0; r < t->rows(); ++r) {
                if (r) s += "/";
                // Goes by grid position, and a merged cell answers for each position it covers.
                // The spanning cell "E" is therefore listed twice, as "E,E".
                for (int c = 0; c < t->columns(); ++c)
                    s += (c ? "," : "") + t->cellAt(r, c).firstCursorPosition().block().text();
            }
            out << s;
        }
    return out;
}

// Finds the first paragraph whose whole text equals the one sought and gives the position of its
// first character, or -1.
int PositionOf(const TVXRichTextCore& core, const QString& text) {
    for (QTextBlock b = core.Editor().Body()->begin(); b.isValid(); b = b.next())
        if (b.text() == text) return b.position();
    return -1;
}

TEST(TextAssembly, TablesAreRebuiltAsTheCopyGoes) {
    TVXRichTextCore src;
    FillTableSource(src);
    const int a = PositionOf(src, "A"), b = PositionOf(src, "B"), c = PositionOf(src, "C"),
              d = PositionOf(src, "D"), po = PositionOf(src, "po");
    // Guards the ranges below: a text that was not found would give -1 and break this order.
    ASSERT_TRUE(a > 0 && b > a && c > b && d > c && po > d);

    {
        SCOPED_TRACE("all of it");
        TVXRichTextCore dst;
        CopyState st;
        dst.CopyFrom(src, 0, src.GetCharCount(true) - 1, st.inTable, st.column, st.row, st.join, st.keepLast);
        EXPECT_EQ(Tables(dst.Editor().Body()), QStringList{"T:A,B/C,D/E,E"});
        // Counts the tables begun in the target so far; the next block sees it go to 2 when a
        // table is entered again.
        EXPECT_EQ(dst.DestinationTable(), 1);
        EXPECT_EQ(dst.Editor().Body()->begin().text(), QStringLiteral("před"));
        EXPECT_EQ(dst.Editor().Body()->lastBlock().text(), QStringLiteral("po"));
        EXPECT_FALSE(st.inTable);
        QTextTable* t = qobject_cast<QTextTable*>(dst.Editor().Body()->rootFrame()->childFrames().value(0));
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->cellAt(1, 0).format().background().color(), QColor(Qt::yellow));
        EXPECT_NE(t->cellAt(0, 0).format().background().color(), QColor(Qt::yellow));
        EXPECT_EQ(t->cellAt(2, 0).columnSpan(), 2);
        EXPECT_EQ(t->cellAt(1, 0).columnSpan(), 1);
    }
    {
        SCOPED_TRACE("a row in a loop, cell by cell");
        TVXRichTextCore dst;
        CopyState st;
        // After B in column 1 comes A in column 0 again, and this step back opens a new row. Three
        // passes over one source row so give three rows in the same table, provided that the same
        // state is handed on from call to call.
        for (int pass = 0; pass < 3; ++pass) {
            dst.CopyFrom(src, a, a + 1, st.inTable, st.column, st.row, st.join, st.keepLast);
            dst.CopyFrom(src, b, b + 1, st.inTable, st.column, st.row, st.join, st.keepLast);
            EXPECT_TRUE(st.inTable);
        }
        // A range that lies outside the source table ends the one in the target, and the text goes
        // into the paragraph after it.
        dst.CopyFrom(src, po, po + 2, st.inTable, st.column, st.row, st.join, st.keepLast);
        EXPECT_FALSE(st.inTable);
        EXPECT_EQ(Tables(dst.Editor().Body()), QStringList{"T:A,B/A,B/A,B"});
        EXPECT_EQ(dst.Editor().Body()->lastBlock().text(), QStringLiteral("po"));
        // Entered again, the table is a new one.
        dst.CopyFrom(src, c, d + 1, st.inTable, st.column, st.row, st.join, st.keepLast);
        EXPECT_EQ(Tables(dst.Editor().Body()), (QStringList{"T:A,B/A,B/A,B", "T:C,D"}));
        EXPECT_EQ(dst.DestinationTable(), 2);
    }
    {
        SCOPED_TRACE("appended as lines");
        TVXRichTextCore dst;
        dst.AppendTextIgnoreTables(src);
        EXPECT_TRUE(Tables(dst.Editor().Body()).isEmpty());
    }
}

} // namespace

namespace {

// LibreOffice reads the assembled text as RTF: the loop's table rows and the picture are there.
TEST(TextAssembly, LibreOfficeReadsTheAssembledText) {
    // Without either tool there is nothing to convert with, so the test ends early and counts as
    // passed.
    for (const char* tool : {"soffice", "xmllint"})
        if (!rtftest::HaveTool(tool)) return;
    TVXRichTextCore src;
    FillTableSource(src);
    QTextCursor c(src.Editor().Body());
    c.movePosition(QTextCursor::End);
    InsertReadPicture(c, 60, 30, Qt::magenta);
    // The last paragraph is taken by place and not by text: with the picture in it, its text is no
    // longer just "po" and PositionOf would give -1.
    const int a = PositionOf(src, "A"), b = PositionOf(src, "B"),
              po = src.Editor().Body()->lastBlock().position();
    TVXRichTextCore dst;
    CopyState st;
    dst.CopyFrom(src, 0, a, st.inTable, st.column, st.row, st.join, st.keepLast);
    // Here one call covers both cells of the row. The second pass starts at column 0 again and so
    // adds a second row.
    for (int pass = 0; pass < 2; ++pass)
        dst.CopyFrom(src, a, b + 1, st.inTable, st.column, st.row, st.join, st.keepLast);
    dst.CopyFrom(src, po, src.GetCharCount(true) - 1, st.inTable, st.column, st.row, st.join, st.keepLast);
    // Has to come before RtfText, as the picture is only pending until then and would be missing
    // from the RTF.
    dst.PostProcess();

    const std::string dir = testutils::MakeTempDir("lo");
    const std::string rtf = dir + "/sestava.rtf";
    testutils::WriteBytes(rtf, dst.RtfText());
    // Converted twice: the plain text shows the order of the contents, and the flat XML below lets
    // tables, rows and images be counted.
    ASSERT_TRUE(rtftest::Convert("txt:Text (encoded):UTF8", {rtf}, dir));
    ASSERT_TRUE(rtftest::Convert("fodt", {rtf}, dir));
    const std::string text = testutils::ReadBytes(dir + "/sestava.txt");
    // [\s\S] is used because a dot does not match line ends in this regex syntax, and the cell
    // texts may be on separate lines.
    const std::regex order("před[\\s\\S]*A\\s+B\\s+A\\s+B[\\s\\S]*po");
    EXPECT_TRUE(std::regex_search(text, order)) << text;
    // The copy left out the source's second row, so its "C" must not appear. The search covers the
    // whole output, so other test text must stay free of that capital letter too.
    EXPECT_EQ(text.find('C'), std::string::npos) << text;
    // Matching by local-name() spares declaring the document's XML namespaces; %1 is replaced by
    // the element name for each count.
    const std::string count = "xmllint --xpath \"count(//*[local-name()='%1'])\" '" + dir + "/sestava.fodt'";
    auto Count = [&](const char* element) {
        return QString::fromStdString(
                   testutils::RunCommand(QString::fromStdString(count).arg(element).toStdString()))
            .trimmed()
            .toStdString();
    };
    // One table with two rows shows that both passes went into the same table and did not start
    // one each.
    EXPECT_EQ(Count("table"), "1");
    EXPECT_EQ(Count("table-row"), "2");
    EXPECT_EQ(Count("image"), "1");
}

} // namespace
