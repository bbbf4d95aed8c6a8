// The rich-text editor core without any widget: headers and footers closed by an empty paragraph,
// merge fields as names and values, the view options, style and font look-ups, the font reset,
// and several cores copying and saving texts.

#include "RichFormat.h"
#include "RichText.h"
#include "RtfStorage.h"
#include "TestUtils.h"
#include "VXConfig.h"
#include "VXException.h"
#include "VXRichTextCore.h"
#include "VXStream.h"
#include "VXStyleCollection.h"

#include <QGuiApplication>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextOption>

#include <gtest/gtest.h>

#include <array>

namespace testutils {
// Fonts and text layout need the Gui application; no window is ever made.
void PrepareTestProgram(int& argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The function-local static creates the application on the first call only, and nothing
    // deletes it, so it stays alive through all the tests. QGuiApplication keeps a reference to
    // argc, so the caller's variable has to live as long. The environment variable must be set
    // before the constructor, which picks the platform plugin; its last argument 0 leaves a
    // platform that is already set in the environment unchanged.
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
}
} // namespace testutils

namespace {

// Returns the text of each paragraph, hidden characters included. A QTextDocument has at least one
// block, so an empty document gives {""} and not an empty list, which is what the single empty
// paragraph in the header test relies on.
QStringList Blocks(const QTextDocument* doc) {
    QStringList out;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        out << b.text();
    return out;
}

// The RTF of a text whose paragraphs are the given lines ({""} is the single empty paragraph).
std::string RtfOf(const QStringList& paragraphs) {
    // The separator stands between paragraphs, not after them: {"Text", ""} joins to "Text" plus
    // one separator and so ends with an empty paragraph, while {""} joins to an empty string and
    // leaves the editor's own single paragraph.
    TWPRichText e;
    e.InsertTextAtCP(paragraphs.join(QChar::ParagraphSeparator));
    return e.RtfText();
}

TWPRtfStorage Storage(const std::string& rtf) {
    TWPRtfStorage s;
    s.SetRtfText(rtf);
    return s;
}

// SetUp runs InitGlobals before each test body, and TearDown puts the global settings back to
// their defaults, so a test may change Globals, as the font reset test does, without affecting the
// next one.
class CoreTest : public ::testing::Test {
protected:
    void SetUp() override { InitGlobals(); }
    void TearDown() override { Globals->SetDefaults(); }
};

// Each case gives the same stored text to header and footer of a new core and compares the
// resulting paragraphs. The rule is that one empty paragraph is appended whatever the text ends
// with, except where the whole text is a single empty paragraph.
TEST_F(CoreTest, HeadersAndFootersEndWithOneEmptyParagraph) {
    struct Case {
        QStringList text;
        QStringList shown;
    } cases[] = {
        {{""}, {""}}, // the single empty paragraph stays as it is
        {{"Znalecký posudek"}, {"Znalecký posudek", ""}},
        {{"Strana", "Praha"}, {"Strana", "Praha", ""}},
        // An empty paragraph at the end is no exception: one more follows.
        {{"Text", ""}, {"Text", "", ""}},
        {{"", "Text"}, {"", "Text", ""}},
    };
    for (const Case& c : cases) {
        TVXRichTextCore core;
        const TWPRtfStorage text = Storage(RtfOf(c.text));
        core.AssignToHeader(&text);
        core.AssignToFooter(&text);
        const TRichDocument& doc = core.Editor().Document();
        EXPECT_EQ(Blocks(doc.HeaderFooter(TRichDocument::hfHeaderAll)), c.shown)
            << c.text.join('|').toStdString();
        EXPECT_EQ(Blocks(doc.HeaderFooter(TRichDocument::hfFooterAll)), c.shown)
            << c.text.join('|').toStdString();
    }
    // The single empty paragraph is passed on byte for byte.
    const std::string empty = RtfOf({""});
    // Comparing the RTF strings is stricter than comparing paragraphs: it also fails if the text
    // is rewritten into different RTF that shows the same single paragraph.
    EXPECT_EQ(TVXRichTextCore::WithClosingParagraph(empty), empty);

    // Null removes a header that was there.
    TVXRichTextCore core;
    const TWPRtfStorage text = Storage(RtfOf({"Hlavička"}));
    core.AssignToHeader(&text);
    core.AssignToHeader(nullptr);
    EXPECT_TRUE(core.Editor().Document().HeaderFooter(TRichDocument::hfHeaderAll)->isEmpty());
}

// Follows one field through both view modes, the export as values, a second core that reads the
// export, and an owner that has gone. The counter shows when the provider is called, so a merge
// that runs needlessly fails the test even if the text comes out right.
TEST_F(CoreTest, MergeFieldsShowNamesOrValues) {
    TVXRichTextCore core;
    int asked = 0;
    core.OnMailMergeGetText = [&](const QString& name, QString& text, QTextCharFormat& attr) {
        ++asked;
        text = name == QLatin1String("Obec") ? QStringLiteral("Kutná Hora") : QStringLiteral("?");
        // The provider changes the format as well as the text; the bold set here is looked for
        // inside the merged value further down.
        attr.setFontWeight(QFont::Bold);
    };
    core.Editor().InsertTextAtCP(QStringLiteral("Obec: "));
    core.InsertFieldAtCP(QStringLiteral("Obec"));
    core.Editor().InsertTextAtCP(QStringLiteral("."));

    // The opening "[" is hidden, the name follows with "]".
    QTextDocument* body = core.Editor().Body();
    // Blocks returns the document's text with the hidden "[", VisibleText leaves it out. The two
    // results differ by just that one character.
    EXPECT_EQ(Blocks(body), QStringList{QStringLiteral("Obec: [Obec].")});
    EXPECT_EQ(VisibleText(body), QStringLiteral("Obec: Obec]."));
    EXPECT_TRUE(core.Editor().ViewOptions() & wpShowInvisibleText);
    EXPECT_EQ(asked, 0);

    core.SetFieldViewMode(vmValues);
    EXPECT_EQ(VisibleText(body), QStringLiteral("Obec: Kutná Hora."));
    EXPECT_FALSE(core.Editor().ViewOptions() & wpShowInvisibleText);
    EXPECT_EQ(asked, 1);
    // The provider's attribute holds for the value.
    QTextCursor at(body);
    // charFormat describes the character before the cursor, so position 10 reads index 9. "Obec: "
    // fills indexes 0 to 5 and the value "Kutná Hora" is ten characters long, so index 9 lies well
    // inside it.
    at.setPosition(10);
    EXPECT_EQ(at.charFormat().fontWeight(), QFont::Bold);
    EXPECT_FALSE(RichFormat::IsHidden(at.charFormat()));

    core.SetFieldViewMode(vmValues); // no change: no merge
    EXPECT_EQ(asked, 1);
    core.SetFieldViewMode(vmNames);
    EXPECT_EQ(VisibleText(body), QStringLiteral("Obec: Obec]."));

    // Stored as values, the view left in names.
    TWPRichText stored;
    // The reading editor is a plain TWPRichText with no provider attached, so the value it shows
    // can only come from the RTF itself.
    stored.SetRtfText(core.RtfTextAsValues());
    EXPECT_EQ(VisibleText(stored.Body()), QStringLiteral("Obec: Kutná Hora."));
    EXPECT_EQ(core.FieldViewMode(), vmNames);
    EXPECT_EQ(VisibleText(body), QStringLiteral("Obec: Obec]."));

    // The stored field is still a field: it reads back and shows its name again.
    TVXRichTextCore reread;
    reread.SetRtfText(core.RtfTextAsValues());
    // The new core is in its initial names mode and has no provider. The merge turns the stored
    // value back into the name, which shows that the RTF carries the field's name beside its
    // value.
    reread.MergeAndScroll();
    EXPECT_EQ(VisibleText(reread.Editor().Body()), QStringLiteral("Obec: Obec]."));

    // An owner that has gone is never asked.
    const int before = asked;
    // With ProviderAlive returning false the callback is skipped although it is still assigned,
    // and the field's value becomes empty, giving "Obec: .". Returning to names needs no provider,
    // so the name comes back.
    core.ProviderAlive = [] { return false; };
    core.SetFieldViewMode(vmValues);
    EXPECT_EQ(asked, before);
    EXPECT_EQ(VisibleText(body), QStringLiteral("Obec: ."));
    core.SetFieldViewMode(vmNames);
    EXPECT_EQ(VisibleText(body), QStringLiteral("Obec: Obec]."));
}

// The value "X" is shorter than "[Jmeno]", so each change of mode changes the length of the text.
// A selection in front of the field must keep its numbers, while a caret behind it must move with
// the text.
TEST_F(CoreTest, MergeKeepsTheCaretAndSelection) {
    TVXRichTextCore core;
    core.OnMailMergeGetText = [](const QString&, QString& text, QTextCharFormat&) {
        text = QStringLiteral("X");
    };
    core.Editor().InsertTextAtCP(QStringLiteral("abc "));
    core.InsertFieldAtCP(QStringLiteral("Jmeno"));
    core.Editor().InsertTextAtCP(QStringLiteral(" konec"));
    // Start 1 and length 2 select "bc", which lies wholly before the field at index 4.
    core.Editor().SetSelection(1, 2);
    core.SetFieldViewMode(vmValues);
    EXPECT_EQ(core.Editor().SelStart(), 1);
    EXPECT_EQ(core.Editor().SelLength(), 2);
    // Behind the field the caret keeps its place in the text, not its number.
    core.Editor().SetSelection(core.Editor().CharCount() - 5, 0);
    core.SetFieldViewMode(vmNames);
    EXPECT_EQ(core.Editor().CPPosition(), core.Editor().CharCount() - 5);
    core.SetFieldViewMode(vmValues);
    EXPECT_EQ(core.Editor().CPPosition(), core.Editor().CharCount() - 5);
}

// Each row performs its action on a new core and then checks both the option bit and how the
// hidden bracket is drawn, because the bit alone wouldn't show that the layout was updated.
TEST_F(CoreTest, ViewOptions) {
    struct Case {
        const char* what;
        std::function<void(TVXRichTextCore&)> act;
        bool invisibleShown;
    } cases[] = {
        {"new", [](TVXRichTextCore&) {}, true},
        {"values", [](TVXRichTextCore& c) { c.SetFieldViewMode(vmValues); }, false},
        {"values, then names",
         [](TVXRichTextCore& c) {
             c.SetFieldViewMode(vmValues);
             c.SetFieldViewMode(vmNames);
         },
         true},
        {"hide", [](TVXRichTextCore& c) { c.HideFieldDelimeters(); }, false},
        {"hide, then show",
         [](TVXRichTextCore& c) {
             c.HideFieldDelimeters();
             c.ShowFieldDelimeters();
         },
         true},
    };
    for (const Case& c : cases) {
        TVXRichTextCore core;
        core.Editor().InsertTextAtCP(QStringLiteral("a"));
        core.InsertFieldAtCP(QStringLiteral("Pole"));
        c.act(core);
        EXPECT_EQ(bool(core.Editor().ViewOptions() & wpShowInvisibleText), c.invisibleShown) << c.what;
        // The hidden "[" shows dotted, or takes no ink; its own format stays hidden.
        const QTextBlock block = core.Editor().Body()->firstBlock();
        bool dotted = false, inkless = false;
        // The text is "a" followed by the field, so the hidden "[" has index 1. The loop looks for
        // the layout's format range covering that index; these ranges affect drawing only and
        // leave the character's own format as it is. If no range covers it, both flags stay false
        // and one of the two checks below fails.
        for (const QTextLayout::FormatRange& r : block.layout()->formats())
            if (r.start <= 1 && r.start + r.length > 1) {
                dotted = r.format.underlineStyle() == QTextCharFormat::DotLine;
                inkless = r.format.foreground().color().alpha() == 0;
            }
        EXPECT_EQ(dotted, c.invisibleShown) << c.what;
        EXPECT_EQ(inkless, !c.invisibleShown) << c.what;
    }
    TVXRichTextCore core;
    core.Editor().SetViewOptions(wpShowCR);
    EXPECT_TRUE(core.Editor().Body()->defaultTextOption().flags() &
                QTextOption::ShowLineAndParagraphSeparators);
    core.Editor().SetViewOptions(0);
    EXPECT_FALSE(core.Editor().Body()->defaultTextOption().flags() &
                 QTextOption::ShowLineAndParagraphSeparators);
}

TEST_F(CoreTest, StyleAndFontLookUps) {
    // The collection is declared before the core that is given its address, so it is destroyed
    // after the core.
    TVXStyleCollection own;
    own.Add("Nadpis 1"_vx, stSystem);
    own.Add("Běžný"_vx, stUser);
    TVXRichTextCore core;
    core.SetUseGlobalStyCol(false);
    core.SetStyleCollection(&own);
    EXPECT_EQ(core.GetStyleCollection(), &own);

    TMemoryStream stream;
    const std::string rtf = RtfOf({"Text"});
    stream.WriteBuffer(rtf.data(), static_cast<int64_t>(rtf.size()));
    // Writing leaves the stream at its end, so it has to be rewound before each of the two loads.
    stream.SetPosition(0);
    core.LoadFromStreamNoStyleSync(stream);
    // Loading without the style sync leaves the collection's names unknown to the document, so the
    // look-up gives -1. The ordinary load below makes both names known, and the look-up there
    // ignores case: "nadpis 1" finds "Nadpis 1".
    EXPECT_EQ(core.GetStyleNrForName(QStringLiteral("Nadpis 1")), -1);

    stream.SetPosition(0);
    core.LoadFromStream(stream);
    const int heading = core.GetStyleNrForName(QStringLiteral("nadpis 1"));
    const int plain = core.GetStyleNrForName(QStringLiteral("Běžný"));
    ASSERT_GE(heading, 0);
    ASSERT_GE(plain, 0);
    EXPECT_NE(heading, plain);
    EXPECT_EQ(core.GetStyleNameForNr(plain), QStringLiteral("Běžný"));
    EXPECT_EQ(core.GetStyleNameForNr(4711), QString());

    // Arial need not be in the font table at this point. Both look-ups must then agree on -1, and
    // the way back from number to name is tested only if there is a number.
    const int arial = core.Editor().Document().GetFontNr(QStringLiteral("Arial"));
    EXPECT_EQ(core.GetFontNr(QStringLiteral("arial")), arial);
    if (arial >= 0) {
        EXPECT_EQ(core.GetFontName(arial), QStringLiteral("Arial"));
    }
    EXPECT_EQ(core.GetFontNr(QStringLiteral("Nikde")), -1);
}

// rfAllways acts with the global switch off and rfNever stays idle with it on; rfAutomatic follows
// the switch.
TEST_F(CoreTest, ResetToDefaultFontFollowsItsMode) {
    struct Case {
        TVXResetFontInRTFMode mode;
        bool globalSwitch;
        bool acts;
    } cases[] = {
        {rfAllways, false, true},
        {rfAutomatic, true, true},
        {rfAutomatic, false, false},
        {rfNever, true, false},
    };
    for (const Case& c : cases) {
        Globals->DefaultFontReset = c.globalSwitch;
        TVXRichTextCore core;
        core.DefaultFontName = QStringLiteral("Times New Roman");
        core.DefaultFontSize = 12;
        QTextCharFormat big;
        big.setFontFamilies({QStringLiteral("Courier New")});
        big.setFontPointSize(20);
        // The text is written in a font and size that differ from the defaults, so a reset can be
        // told from a reset that did nothing.
        core.Editor().CurrAttr = big;
        core.Editor().InsertTextAtCP(QStringLiteral("Text"));
        core.ResetFontInRTFMode = c.mode;
        core.ResetToDefaultFont();
        QTextCursor at(core.Editor().Body());
        at.setPosition(2);
        const QTextCharFormat f = at.charFormat();
        // Both sides are booleans, so a row that must not act also fails if the size became 12.
        // The same form is used for the font family and the alignment.
        EXPECT_EQ(f.fontPointSize() == 12, c.acts) << int(c.mode) << c.globalSwitch;
        EXPECT_EQ(f.fontFamilies().toStringList().value(0) == QLatin1String("Times New Roman"), c.acts);
        EXPECT_EQ(at.blockFormat().alignment() == Qt::AlignJustify, c.acts);
        if (c.acts) {
            EXPECT_EQ(core.Editor().CPPosition(), 0);
        }
    }
}

// Four cores exist side by side. Text with a hidden command and a field passes from one to the
// next as RTF, then goes to files in several formats and back.
TEST_F(CoreTest, FourCoresCopyAndSaveWithoutAnyWindow) {
    const std::string dir = testutils::MakeTempDir("richcore");
    std::array<TVXRichTextCore, 4> cores;
    cores[0].Editor().InsertTextAtCP(QStringLiteral("Kapitola"));
    QTextCharFormat hidden = cores[0].Editor().CurrAttr;
    hidden.setProperty(RichFormat::Hidden, true);
    cores[0].Editor().Cursor().insertText(QStringLiteral("<<cmd>>"), hidden);
    cores[0].InsertFieldAtCP(QStringLiteral("Cena"));
    for (int i = 1; i < 4; ++i) {
        // Each core takes over its predecessor's whole text and adds its own number, so core 3
        // ends with " 1 2 3" and core 2 with " 1 2". The caret is moved to the end first, so that
        // the number lands behind the copied text.
        cores[i].SetRtfText(cores[i - 1].RtfText());
        cores[i].Editor().Cursor().movePosition(QTextCursor::End);
        cores[i].Editor().InsertTextAtCP(QStringLiteral(" %1").arg(i));
    }
    EXPECT_EQ(Blocks(cores[3].Editor().Body()), QStringList{QStringLiteral("Kapitola<<cmd>>[Cena] 1 2 3")});

    const QString rtfFile = QString::fromStdString(dir + "/text.rtf");
    const QString txtFile = QString::fromStdString(dir + "/text.txt");
    const QString htmlFile = QString::fromStdString(dir + "/text.htm");
    // The same call writes three formats, chosen by the file's extension. The explicit "ANSI"
    // format below yields plain text for a name with another ending.
    cores[3].SaveToFile(rtfFile);
    cores[3].SaveToFile(txtFile);
    cores[3].SaveToFile(htmlFile);
    cores[2].SetSaveFormat(QStringLiteral("ANSI"));
    cores[2].SaveToFile(rtfFile + QStringLiteral(".ansi"));

    cores[1].LoadFromFileWithClear(rtfFile);
    EXPECT_EQ(cores[1].RtfText(), cores[3].RtfText());
    // Plain text omits hidden characters: "<<cmd>>" and the field's opening "[" are gone, while
    // the visible "]" remains.
    EXPECT_EQ(testutils::ReadBytes(dir + "/text.txt"), "KapitolaCena] 1 2 3");
    EXPECT_EQ(testutils::ReadBytes(dir + "/text.rtf.ansi"), "KapitolaCena] 1 2");
    EXPECT_NE(testutils::ReadBytes(dir + "/text.htm").find("<html"), std::string::npos);
    EXPECT_TRUE(QGuiApplication::topLevelWindows().isEmpty());

    // A save that cannot be made and a file that cannot be read raise errors; the text stays.
    EXPECT_THROW(cores[0].SaveToFile(QString::fromStdString(dir + "/chybi/text.rtf")), EVXException);
    EXPECT_THROW(cores[0].LoadFromFileWithClear(QString::fromStdString(dir + "/chybi.rtf")), EVXException);
    EXPECT_EQ(Blocks(cores[0].Editor().Body()), QStringList{QStringLiteral("Kapitola<<cmd>>[Cena]")});
}

} // namespace
