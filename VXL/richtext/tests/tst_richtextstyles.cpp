// Paragraph styles on a core without widgets: applied to paragraphs and selections, and described
// in Czech in full or against the parent style.

#include "RichFormat.h"
#include "TestUtils.h"
#include "VXConfig.h"
#include "VXException.h"
#include "VXRichTextCore.h"
#include "WPStyles.h"

#include <QGuiApplication>
#include <QLocale>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace testutils {
void PrepareTestProgram(int& argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Created on the first call and never deleted, because fonts and text documents need it until
    // the program ends. It has to follow the setenv call, as the platform is chosen during
    // construction.
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
}
} // namespace testutils

namespace {

// One style as it would stand in a style file: a name and its key and value pairs, all as text.
// Measures are in twips, so "567" is 1 cm.
struct StyleDef {
    const char* name;
    std::vector<std::pair<const char*, const char*>> values;
};

// Gives each test a fresh collection and a core with three unstyled paragraphs. The styles form
// chains, such as Odstavec on Nadpis on Normální, so that inherited, overridden and missing values
// all occur. The Czech locale set here supplies the decimal comma in the expected texts and is
// reset in TearDown.
class StylesTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitGlobals();
        testutils::UseCzechLocale();
        const StyleDef defs[] = {
            {"Normální",
             {{"Font", "Arial"},
              {"Size", "10"},
              {"Bold", "0"},
              {"Alignment", "3"},
              {"LineSpacing", "240"},
              {"LineSpacingMultiple", "1"}}},
            {"Nadpis", {{"BasedOn", "Normální"}, {"Bold", "1"}, {"Size", "14"}}},
            {"Tučný", {{"BasedOn", "Normální"}, {"Bold", "1"}}},
            {"Odstavec", {{"BasedOn", "Nadpis"}, {"Bold", "0"}, {"IndentLeft", "567"}}},
            {"Odsazený", {{"BasedOn", "Normální"}, {"IndentLeft", "567"}}},
            {"Odsazený2", {{"BasedOn", "Odsazený"}, {"IndentLeft", "568"}}},
            {"Řídký", {{"BasedOn", "Normální"}, {"LineSpacing", "360"}}},
            {"Sirotek",
             {{"BasedOn", "Neexistuje"},
              {"Font", "Times New Roman"},
              {"Size", "12"},
              {"Italic", "1"},
              {"Underline", "1"},
              {"IndentFirst", "709"},
              {"SpaceAfter", "-283"},
              {"LineSpacing", "-283"},
              {"LineSpacingMultiple", "0"}}},
            {"Hrubý", {{"Font", "Courier New"}, {"Size", "1,5"}}},
        };
        for (const StyleDef& d : defs) {
            TWPParStyle* s = styles.Add(Utf8ToVX(d.name));
            for (const auto& [k, v] : d.values)
                s->SetValue(k, Utf8ToVX(v));
        }
        // The core is switched from the global collection to this one and updated from it before
        // any text goes in, so the tests can look up style numbers by name.
        core.SetUseGlobalStyCol(false);
        core.SetStyleCollection(&styles);
        core.UpdateAll(&styles);
        // Makes paragraphs 0, 1 and 2. Their characters start at positions 0, 6 and 12, as each
        // word has five letters and each separator takes one position.
        core.Editor().InsertTextAtCP(QStringLiteral("První\u2029Druhý\u2029Třetí"));
    }
    void TearDown() override {
        testutils::ResetLocale();
        Globals->SetDefaults();
    }
    TWPParStyle* Style(const char* name) { return styles.Find(Utf8ToVX(name)); }
    QTextBlock Par(int n) { return core.Editor().Body()->findBlockByNumber(n); }
    // intProperty gives 0 for a property that isn't set, which could be mistaken for style number
    // 0. The property is therefore tested first, and -1 stands for an unstyled paragraph.
    int StyleOf(int n) {
        const QTextBlockFormat f = Par(n).blockFormat();
        return f.hasProperty(RichFormat::StyleNumber) ? f.intProperty(RichFormat::StyleNumber) : -1;
    }

    // The order of these two members matters: the core holds a pointer to the collection, and
    // since members are destroyed in reverse order, the core goes first.
    TWPStyleCollection styles;
    TVXRichTextCore core;
};

// A relative description names the parent and then just the attributes whose shown text differs
// from the parent's. Odstavec turns off the bold of Nadpis and sets 567 twips, so it reads "není
// tučné" and 1 cm, while the inherited size 14 isn't mentioned. Where the difference disappears in
// rounding, nothing follows the plus sign.
TEST_F(StylesTest, DescriptionsInFullAndRelative) {
    const struct {
        const char* style;
        bool relative;
        const char* text;
    } rows[] = {
        {"Tučný", true, "Normální + tučné"},
        {"Odstavec", true, "Nadpis + není tučné, odsazení zleva 1 cm"},
        {"Nadpis", true, "Normální + velikost písma 14, tučné"},
        // 567 and 568 twips are both 1,00 cm.
        {"Odsazený2", true, "Odsazený + "},
        // 1,5 and 1 are both 1 in whole lines.
        {"Řídký", true, "Normální + "},
        {"Řídký", false,
         "typ písma Arial, velikost písma 10, zarovnání do bloku, odsazení zleva 0 cm, odsazení zprava 0 cm, "
         "odsazení prvního řádku 0 cm, mezera před 0 cm, mezera za 0 cm, řádkování 1,5 řádku"},
        {"Normální", true,
         "typ písma Arial, velikost písma 10, zarovnání do bloku, odsazení zleva 0 cm, odsazení zprava 0 cm, "
         "odsazení prvního řádku 0 cm, mezera před 0 cm, mezera za 0 cm, řádkování jednoduché"},
        // A parent that does not exist gives the full form.
        {"Sirotek", true,
         "typ písma Times New Roman, velikost písma 12, kurzíva, podtržené, zarovnání vlevo, odsazení zleva "
         "0 cm, "
         "odsazení zprava 0 cm, odsazení prvního řádku 1,25 cm, mezera před 0 cm, mezera za -0,5 cm, "
         "řádkování přesně 0,5 cm"},
        {"Odsazený", false,
         "typ písma Arial, velikost písma 10, zarovnání do bloku, odsazení zleva 1 cm, odsazení zprava 0 cm, "
         "odsazení prvního řádku 0 cm, mezera před 0 cm, mezera za 0 cm, řádkování jednoduché"},
    };
    // In the Sirotek row 709 twips give 1,25 cm and -283 twips give -0,5 cm. A negative line
    // spacing with multiple 0 is an exact height, so its sign is dropped and it reads "přesně 0,5
    // cm".
    for (const auto& r : rows)
        EXPECT_EQ(core.GetStyleDescription(Style(r.style), r.relative), QString::fromUtf8(r.text))
            << r.style << (r.relative ? " relative" : " full");
    EXPECT_TRUE(core.GetStyleDescription(nullptr, false).isEmpty());
    // Without a collection the relative form is empty, but the full form still begins with Arial,
    // which Tučný doesn't name itself and inherits from Normální.
    core.SetStyleCollection(nullptr);
    EXPECT_TRUE(core.GetStyleDescription(Style("Tučný"), true).isEmpty());
    EXPECT_TRUE(
        core.GetStyleDescription(Style("Tučný"), false).startsWith(QStringLiteral("typ písma Arial")));
}

// Covers styling a given paragraph, styling the one with the caret, and spreading the caret
// paragraph's style to those that have none.
TEST_F(StylesTest, StyleAppliedToParagraphsTakesItsNumberAndAttributes) {
    core.ApplyStyleToPar(QStringLiteral("Odstavec"), Par(1));
    EXPECT_EQ(StyleOf(1), core.GetStyleNrForName(QStringLiteral("Odstavec")));
    const QTextBlockFormat f = Par(1).blockFormat();
    // 15 twips make one pixel at 96 dpi, so the 567 twips of the style become a margin of 37.8
    // pixels.
    EXPECT_DOUBLE_EQ(f.leftMargin(), 567 / 15.0);
    EXPECT_EQ(f.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify); // inherited from Normální
    // Normální has LineSpacingMultiple 1, inherited through Nadpis, so the line height is a
    // proportion and not a fixed distance.
    EXPECT_EQ(f.lineHeightType(), QTextBlockFormat::ProportionalHeight);
    EXPECT_EQ(StyleOf(0), -1);

    // Unknown names and no collection change nothing.
    core.ApplyStyleToPar(QStringLiteral("Neznámý"), Par(0));
    EXPECT_EQ(StyleOf(0), -1);

    // The current paragraph is unstyled: nothing happens.
    core.Editor().SetCPPosition(0);
    core.ApplyCurParStyle2UnstyledPars();
    EXPECT_EQ(StyleOf(0), -1);
    EXPECT_EQ(StyleOf(2), -1);
    // From a styled one, every unstyled paragraph takes its style; styled ones keep theirs.
    core.ApplyStyleToCurPar(QStringLiteral("Tučný"));
    core.ApplyCurParStyle2UnstyledPars();
    const int bold = core.GetStyleNrForName(QStringLiteral("Tučný"));
    EXPECT_EQ(StyleOf(0), bold);
    EXPECT_EQ(StyleOf(1), core.GetStyleNrForName(QStringLiteral("Odstavec")));
    EXPECT_EQ(StyleOf(2), bold);
}

TEST_F(StylesTest, SelectionTakesOnlyTheFontAttributes) {
    // Start 1 and length 8 cover positions 1 to 8, across the separator at position 5. Positions 0
    // and 9 lie just outside and serve as the limits checked below.
    core.Editor().SetSelection(1, 8); // "rvní\u2029Dru"
    core.ApplyStyleAttrToCurSel(QStringLiteral("Nadpis"));
    QTextCursor c(core.Editor().Body());
    // charFormat reads the character before the cursor, so the cursor goes to pos + 1 to get the
    // format of the character at pos.
    const auto at = [&](int pos) {
        c.setPosition(pos + 1);
        return c.charFormat();
    };
    EXPECT_EQ(at(1).fontPointSize(), 14);
    EXPECT_EQ(at(1).fontWeight(), QFont::Bold);
    EXPECT_EQ(at(1).fontFamilies().toStringList().value(0), QStringLiteral("Arial"));
    EXPECT_EQ(at(8).fontWeight(), QFont::Bold);
    EXPECT_NE(at(0).fontWeight(), QFont::Bold);
    EXPECT_NE(at(9).fontWeight(), QFont::Bold);
    EXPECT_EQ(StyleOf(0), -1); // the paragraphs keep their styles
    EXPECT_NE(core.GetFontNr(QStringLiteral("Arial")), -1);

    // A size that is not a whole number fails before any character changes.
    const std::string before = core.RtfText();
    // Hrubý has the size "1,5" and names Courier New. After the exception the RTF is unchanged and
    // the font has no number either, so the size must be checked before the font is entered in the
    // font table.
    core.Editor().SetSelection(0, 3);
    EXPECT_THROW(core.ApplyStyleAttrToCurSel(QStringLiteral("Hrubý")), EVXException);
    EXPECT_EQ(core.RtfText(), before);
    EXPECT_EQ(core.GetFontNr(QStringLiteral("Courier New")), -1);
    // An empty selection does nothing.
    core.Editor().SetCPPosition(2);
    core.ApplyStyleAttrToCurSel(QStringLiteral("Hrubý"));
}

// Writes a style's attributes to a paragraph, reads them back into a new style and compares the
// two descriptions.
TEST_F(StylesTest, StyleAndParagraphExchangeAttributes) {
    core.AssignAttrFromStyle(Style("Sirotek"), Par(2));
    QTextCursor c(Par(2));
    // At the end of the block the character before the cursor belongs to this paragraph, so
    // charFormat shows what the style gave its text.
    c.movePosition(QTextCursor::EndOfBlock);
    EXPECT_TRUE(c.charFormat().fontItalic());
    EXPECT_EQ(c.charFormat().fontPointSize(), 12);
    EXPECT_DOUBLE_EQ(Par(2).blockFormat().textIndent(), 709 / 15.0);

    TWPParStyle* taken = styles.Add("Nový"_vx);
    core.AssignStyleFromPar(taken, Par(2));
    // With no parent left, the new style has nothing to inherit, so an equal description means
    // that the attributes were read from the paragraph.
    taken->SetBasedOnStyle(TVXString(""));
    EXPECT_EQ(core.GetStyleDescription(taken, false), core.GetStyleDescription(Style("Sirotek"), false));
}

// Takes tabs, borders, shading and pagination from a paragraph into styles, first one kind and
// then all, and applies them to another paragraph through a derived style.
TEST_F(StylesTest, StylesTakeChosenKindsAndCarryTabsBordersAndPagination) {
    using namespace RichFormat;
    const int flags = BorderHas | BorderTop | BorderDouble;
    QTextBlockFormat f;
    f.setAlignment(Qt::AlignRight);
    f.setTabPositions({QTextOption::Tab(1134 / 15.0, QTextOption::RightTab),
                       QTextOption::Tab(2268 / 15.0, QTextOption::DelimiterTab, QLatin1Char(','))});
    f.setProperty(BorderFlags, flags);
    f.setProperty(BorderWidth, 40);
    f.setProperty(BorderSpacing, 60);
    f.setProperty(ShadingColor, QColor(0, 0, 255));
    f.setProperty(ShadingPercent, 20);
    f.setProperty(KeepTogether, true);
    // setBlockFormat replaces the paragraph's whole format, so nothing but the properties set
    // above is there to be read.
    QTextCursor(Par(0)).setBlockFormat(f);

    TWPParStyle* tabs = styles.Add("Tabulátory"_vx);
    core.AssignStyleFromPar(tabs, Par(0), wpsaTabs);
    // Just one value may be present: the right alignment, borders and shading of the same
    // paragraph must not get into a style that asked for tabs only.
    ASSERT_EQ(tabs->Values.size(), 1u);
    // Each tab is stored as its position in twips, a comma and Qt's number for the tab type, with
    // semicolons between tabs. RightTab is 1 and DelimiterTab is 3.
    EXPECT_EQ(tabs->Value(wpstyle::Tabs), "1134,1;2268,3"_vx);
    TWPParStyle* all = styles.Add("Vše"_vx);
    core.AssignStyleFromPar(all, Par(0));
    EXPECT_EQ(all->Value(wpstyle::Alignment), "2"_vx);
    EXPECT_EQ(all->Value(wpstyle::Borders), TVXString(std::to_string(flags).c_str()));
    EXPECT_EQ(all->Value(wpstyle::BorderSpacing), "60"_vx);
    EXPECT_TRUE(all->HasValue(wpstyle::BorderColor));
    EXPECT_EQ(all->Value(wpstyle::BorderColor), ""_vx); // automatic, not inherited
    // The colour is stored as a decimal number with blue in the high byte: 255 * 65536 = 16711680.
    EXPECT_EQ(all->Value(wpstyle::ShadingColor), "16711680"_vx);
    EXPECT_EQ(all->Value(wpstyle::KeepTogether), "1"_vx);

    // A style naming none of them leaves the paragraph's own; one naming them, or based on one
    // that does, sets them, an automatic border colour included.
    QTextBlockFormat own;
    // The paragraph gets one tab, a left border and a red left colour of its own, so that both
    // keeping and replacing can be seen.
    own.setTabPositions({QTextOption::Tab(30, QTextOption::LeftTab)});
    own.setProperty(BorderFlags, BorderHas | BorderLeft);
    own.setProperty(BorderColorLeft, QColor(Qt::red));
    QTextCursor(Par(1)).setBlockFormat(own);
    core.AssignAttrFromStyle(Style("Normální"), Par(1));
    EXPECT_EQ(Par(1).blockFormat().tabPositions().size(), 1);
    EXPECT_EQ(Par(1).blockFormat().intProperty(BorderFlags), BorderHas | BorderLeft);
    // The child has no values except its parent, so all that reaches the paragraph is inherited
    // from the style filled above.
    TWPParStyle* child = styles.Add("Dítě"_vx);
    child->SetBasedOnStyle(all->Name);
    core.AssignAttrFromStyle(child, Par(1));
    const QTextBlockFormat got = Par(1).blockFormat();
    // Tabs are replaced and not merged: the paragraph's own tab at 30 pixels is gone, and two
    // remain, not three.
    ASSERT_EQ(got.tabPositions().size(), 2);
    EXPECT_EQ(got.tabPositions()[0].type, QTextOption::RightTab);
    // The stored tab text holds position and type but no delimiter, so the comma is supplied when
    // the style is applied.
    EXPECT_EQ(got.tabPositions()[1].delimiter, QLatin1Char(','));
    EXPECT_EQ(PixelsToTwips(got.tabPositions()[1].position), 2268);
    EXPECT_EQ(got.intProperty(BorderFlags), flags);
    EXPECT_EQ(got.intProperty(BorderWidth), 40);
    // The empty border colour counts as a value, so applying it removes the red the paragraph had.
    EXPECT_FALSE(got.hasProperty(BorderColorLeft));
    EXPECT_EQ(got.colorProperty(ShadingColor), QColor(0, 0, 255));
    EXPECT_EQ(got.intProperty(ShadingPercent), 20);
    EXPECT_TRUE(got.boolProperty(KeepTogether));
    EXPECT_EQ(got.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
}

} // namespace
