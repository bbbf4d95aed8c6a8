// The formatting dialogs of the rich-text control, driven through their controls: page setup,
// paragraph and tab stops.

#include "ControlTestKit.h"
#include "Grab.h"
#include "RichFormat.h"
#include "RichText.h"
#include "VXButton.h"
#include "VXCheckBox.h"
#include "VXComboBox.h"
#include "VXDoubleEdit.h"
#include "VXGroupBox.h"
#include "VXListBox.h"
#include "VXPageDlg.h"
#include "VXParDlg.h"
#include "VXRichText.h"
#include "VXTabsDlg.h"
#include "VXUpDown.h"

#include <QLabel>
#include <QPageSize>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QTimer>

using namespace kit;

namespace {

// The form owns the editor, and the tests reach the dialogs in two ways: Run executes one and
// works in its shown form, while CreateForm builds the form without an event loop, so its controls
// can be checked directly.
class RichDialogTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        // The expected texts use a decimal comma, as in "21,00", so the locale is set before any
        // control is created.
        testutils::UseCzechLocale();
        form = std::make_unique<TTestForm>();
        rich = new TVXRichText(form.get());
        rich->resize(300, 200);
        form->Loaded();
    }
    void TearDown() override {
        form.reset();
        ControlTest::TearDown();
    }
    // A reference to the layout in the live document: a test can prepare a page through it and
    // sees at once what a dialog has written.
    TRichPageLayout& Page() { return rich->Editor().Document().Page; }
    // Setting the text alone does not hand the value to the dialog; SetData commits it. Tests that
    // call setText only leave the reading to a later button click or a direct call.
    static void Commit(TVXDoubleEdit* e, const QString& text) {
        e->setText(text);
        e->SetData(nullptr, soNormalSet);
    }
    // Runs Execute with step run inside the shown form.
    template <typename D, typename F> bool Run(D& dlg, F step) {
        // Queued before Execute, because Execute returns only when the form closes. The dialog
        // needs an editor, or there is no form for the step, and the step must close the form
        // itself. The captures by reference are valid as long as Execute is still running.
        QTimer::singleShot(0, [&] { step(*dlg.Form()); });
        return dlg.Execute();
    }
    static void Grab(QWidget* w, const char* name) {
        w->grab().save(testutils::GrabPath(name + QString(".png")));
    }
    // Paragraphs of the given texts, each with its format changed by set.
    void Paragraphs(const QStringList& texts, const std::function<void(int, QTextBlockFormat&)>& set = {}) {
        // Writes from the start of the body and expects it to be empty. After insertBlock the
        // format is that of the previous paragraph, so a value that set does not touch is carried
        // on to the following ones.
        QTextCursor c(rich->Editor().Body());
        for (int i = 0; i < texts.size(); ++i) {
            if (i > 0) c.insertBlock();
            c.insertText(texts[i]);
            QTextBlockFormat f = c.blockFormat();
            if (set) set(i, f);
            c.setBlockFormat(f);
        }
    }
    // Returns a copy, so a format fetched before a dialog runs stays a snapshot to compare with.
    QTextBlockFormat Par(int i) { return rich->Editor().Body()->findBlockByNumber(i).blockFormat(); }
    std::unique_ptr<TTestForm> form;
    TVXRichText* rich = nullptr;
};

// Qt keeps the formats in pixels, while the tests reckon in twips, 1440 to the inch: 1 cm is 567
// and 2 cm is 1134.
int Twips(double px) {
    return RichFormat::PixelsToTwips(px);
}

// ---- page setup ----

TEST_F(RichDialogTest, PageDialogWithoutEditorShowsNothing) {
    TVXPageDlg dlg;
    // Called directly and not through Run, whose step would need the form that is never created
    // here.
    EXPECT_FALSE(dlg.Execute());
    EXPECT_EQ(dlg.Form(), nullptr);
}

TEST_F(RichDialogTest, PageDialogOkWritesOnceAndCancelNothing) {
    rich->Editor().InsertTextAtCP("Text posudku");
    const TRichPageLayout before = Page();
    TVXPageDlg dlg;
    dlg.RichText = rich;
    // The controls are changed before Escape, so an unchanged page proves that cancelling drops
    // the edits, not merely that there were none.
    EXPECT_FALSE(Run(dlg, [&](TFPagePropDlg& f) {
        f.OrientationComboBox->SelectItem(1);
        Commit(f.TopEdit, "4");
        QTest::keyClick(&f, Qt::Key_Escape);
    }));
    EXPECT_EQ(Page(), before);

    EXPECT_TRUE(Run(dlg, [&](TFPagePropDlg& f) {
        f.OrientationComboBox->SelectItem(1);
        Commit(f.TopEdit, "4");
        Commit(f.FooterEdit, "1");
        Grab(&f, "page_dialog");
        // The edits are already committed to the controls here, so this separates committing a
        // control from writing to the document.
        EXPECT_EQ(Page(), before) << "nothing before OK";
        f.findChild<TVXButton*>("OKButton")->Click();
    }));
    EXPECT_TRUE(Page().Landscape);
    // 4 cm / 2.54 x 1440 = 2267.7, rounded to 2268.
    EXPECT_EQ(Page().MarginTop, 2268);
    EXPECT_EQ(Page().FooterDistance, 567);
    // Turning the page to landscape leaves the margins that were not edited as they were.
    EXPECT_EQ(Page().MarginLeft, before.MarginLeft);
}

TEST_F(RichDialogTest, PaperNameSelectsAndCustomEnablesTheSize) {
    TVXPageDlg dlg;
    dlg.RichText = rich;
    ASSERT_TRUE(dlg.CreateForm());
    TFPagePropDlg& f = *dlg.Form();
    // Item 0 is the custom size, so a recognised paper has an index above 0. Papers runs parallel
    // to the items of the combo box, which is why the index can be used for both.
    ASSERT_GT(f.PageComboBox->currentIndex(), 0);
    EXPECT_EQ(f.Papers[f.PageComboBox->currentIndex()].Id, QPageSize::A4);
    EXPECT_EQ(f.PageComboBox->itemText(0), "Vlastní");
    EXPECT_FALSE(f.WidthEdit->isEnabled());
    EXPECT_FALSE(f.HeightUpDown->isEnabled());
    EXPECT_EQ(f.WidthEdit->text(), "21,00");
    EXPECT_EQ(f.HeightEdit->text(), "29,70");

    // Switching to the custom size only unlocks the edits; they go on from the size of the paper
    // chosen before.
    f.PageComboBox->SelectItem(0);
    EXPECT_TRUE(f.WidthEdit->isEnabled());
    EXPECT_TRUE(f.HeightUpDown->isEnabled());
    EXPECT_EQ(f.WidthEdit->text(), "21,00");
    // The up-down steps by 0.1 cm and the preview follows.
    QTest::mouseClick(f.WidthUpDown, Qt::LeftButton, {}, QPoint(4, 2));
    EXPECT_EQ(f.WidthEdit->text(), "21,10");
    // 21.1 cm / 2.54 x 1440 = 11962.2, so the page follows the value shown after the step.
    EXPECT_EQ(f.Preview->Page().PaperWidth, 11962);

    int letter = -1;
    // Looked up by its id, so the test does not depend on the order of the papers.
    for (size_t i = 0; i < f.Papers.size(); ++i)
        if (f.Papers[i].Id == QPageSize::Letter) letter = static_cast<int>(i);
    ASSERT_GT(letter, 0);
    f.PageComboBox->SelectItem(letter);
    EXPECT_FALSE(f.WidthEdit->isEnabled());
    EXPECT_EQ(f.WidthEdit->text(), "21,59");
    // 8.5 inches x 1440 twips; the edit shows the same width as 21.59 cm.
    EXPECT_EQ(f.Preview->Page().PaperWidth, 12240);

    // A cleared height counts as 29.7 cm and the edit stays empty.
    f.PageComboBox->SelectItem(0);
    Commit(f.HeightEdit, "");
    EXPECT_EQ(f.HeightEdit->text(), "");
    EXPECT_EQ(f.Preview->Page().PaperHeight, 16838);
}

TEST_F(RichDialogTest, MarginsThatDoNotFitAreCorrected) {
    // Set before the form is created, since the correction takes place on opening. Together the
    // margins make 25 cm on a page 21 cm wide, where only 20.5 cm may be used.
    Page().MarginLeft = 8504;  // 15 cm
    Page().MarginRight = 5669; // 10 cm
    TVXPageDlg dlg;
    dlg.RichText = rich;
    ASSERT_TRUE(dlg.CreateForm());
    TFPagePropDlg& f = *dlg.Form();
    // Scaled on opening: right = trunc(10 / 25 x 20.5 cm) in twips.
    EXPECT_EQ(f.LeftEdit->text(), "12,30");
    EXPECT_EQ(f.RightEdit->text(), "8,20");
    // 8.2 cm is 4648.8 twips, and the fraction is cut off, not rounded up to 4649.
    EXPECT_EQ(f.Preview->Page().MarginRight, 4648);
    EXPECT_NEAR(f.LeftEdit->MaxValue, 20.5, 0.001);

    // A typed margin leaves the other what remains of the page less 0.5 cm.
    struct {
        TVXDoubleEdit* typed;
        const char* text;
        TVXDoubleEdit* other;
        const char* shown;
    } rows[] = {{f.LeftEdit, "15", f.RightEdit, "5,50"},
                {f.RightEdit, "19", f.LeftEdit, "1,50"},
                {f.TopEdit, "28", f.BottomEdit, "1,20"},
                {f.BottomEdit, "5", f.TopEdit, "24,20"},
                {f.BottomEdit, "1", f.TopEdit, "24,20"}};
    for (auto& r : rows) {
        // The rows build on one another. Left 15 leaves the right 20.5 - 15 = 5.5, and top 28
        // leaves the bottom 29.2 - 28 = 1.2. Bottom 5 then lowers the top to 24.2, but bottom 1
        // does not raise it again: the other margin changes only when the two no longer fit.
        Commit(r.typed, r.text);
        EXPECT_EQ(r.other->text(), r.shown) << r.text;
    }
    // Unconvertible margins count as 2 cm; the edit keeps its text.
    Commit(f.LeftEdit, "");
    EXPECT_EQ(f.Preview->Page().MarginLeft, 1134);
    f.LeftEdit->setText("x");
    // setText alone commits nothing, so the handler for the left margin is called directly.
    dlg.PagePropChangeLM();
    EXPECT_EQ(f.Preview->Page().MarginLeft, 1134);
    EXPECT_EQ(f.LeftEdit->text(), "x");
    f.deleteLater();
}

// Fit needs neither a form nor an editor. The landscape page is wider, so the same view gives a
// zoom of 17 instead of 24. A page of zero size gets the same result as A4. In the 30 by 30 view
// the zoom stops at 10 although the page does not fit, and both offsets turn negative.
TEST_F(RichDialogTest, PreviewFitsThePageAndNeverBelowTenPercent) {
    TRichPageLayout a4, land, none;
    land.Landscape = true;
    none.PaperWidth = none.PaperHeight = 0;
    struct {
        const TRichPageLayout* page;
        int w, h, zoom, x, y;
    } rows[] = {{&a4, 220, 300, 24, 11, 581},
                {&land, 220, 300, 17, 11, 6753},
                {&none, 220, 300, 24, 11, 581},
                {&a4, 30, 30, 10, -25, -6258}};
    for (auto& r : rows) {
        const TVXPageDlg::TFit fit = TVXPageDlg::Fit(*r.page, r.w, r.h);
        EXPECT_EQ(fit.Zoom, r.zoom) << r.w;
        EXPECT_EQ(fit.XOffset, r.x) << r.w;
        EXPECT_EQ(fit.YOffset, r.y) << r.w;
    }
}

TEST_F(RichDialogTest, PreviewShowsTheCurrentPageOrSamples) {
    TVXPageDlg dlg;
    dlg.RichText = rich;
    ASSERT_TRUE(dlg.CreateForm());
    QTextDocument* body = dlg.Form()->Preview->Editor().Body();
    // With an empty document the preview has three paragraphs of sample text; the next form, made
    // after a text is inserted, starts with that text.
    EXPECT_EQ(body->blockCount(), 3);
    EXPECT_TRUE(body->firstBlock().text().startsWith("A B C D"));
    EXPECT_TRUE(body->firstBlock().text().endsWith("7 8 9"));
    dlg.Form()->deleteLater();

    rich->Editor().InsertTextAtCP("První odstavec");
    ASSERT_TRUE(dlg.CreateForm());
    // The body belongs to the preview of one form, so it is fetched again after a new form is
    // created.
    body = dlg.Form()->Preview->Editor().Body();
    EXPECT_EQ(body->firstBlock().text(), "První odstavec");
    dlg.Form()->deleteLater();
}

// ---- paragraph ----

TEST_F(RichDialogTest, ParagraphDialogWithoutEditorShowsNothing) {
    TVXParDlg dlg;
    EXPECT_FALSE(dlg.Execute());
    EXPECT_EQ(dlg.Form(), nullptr);
}

// A hanging indent is shown from the edge of its first line: left 1134 with first -567 gives 567,
// so "1,00" for the left indent and "1,00" for the amount. Multiples count 240 to a line, so 360
// is one and a half lines and 300 is "1,25". For plain heights a negative value means exactly and
// a positive one at least.
TEST_F(RichDialogTest, ParagraphValuesShownAsTheRulesGive) {
    struct {
        int first, left;
        TVXLineSpacing spacing;
        const char *special, *leftShown, *amount, *item, *height;
    } rows[] = {
        {-567, 1134, {0, false}, "předsazení", "1,00", "1,00", "Jednoduché", ""},
        {283, 0, {360, true}, "první řádek", "0,00", "0,50", "1,5 řádku", ""},
        {0, 567, {300, true}, "(žádné)", "1,00", "", "Násobky", "1,25"},
        {0, 0, {-283, false}, "(žádné)", "0,00", "", "Přesně", "0,50"},
        {0, 0, {567, false}, "(žádné)", "0,00", "", "Nejméně", "1,00"},
        {0, 0, {480, true}, "(žádné)", "0,00", "", "Dvojité", ""},
    };
    for (auto& r : rows) {
        // Each row starts from an empty document, as Paragraphs writes at the start of the body
        // and Par(0) must be the paragraph of this row.
        rich->Editor().Clear();
        Paragraphs({"Odstavec textu"}, [&](int, QTextBlockFormat& f) {
            f.setTextIndent(RichFormat::TwipsToPixels(r.first));
            f.setLeftMargin(RichFormat::TwipsToPixels(r.left));
            VXSetLineSpacing(f, r.spacing);
        });
        const QTextBlockFormat before = Par(0);
        TVXParDlg dlg;
        dlg.RichText = rich;
        ASSERT_TRUE(Run(dlg, [&](TFParPropDlg& f) {
            // SamplePar is the preview's copy of the paragraph being edited; the dialog applies
            // changes to it before anything reaches the document.
            EXPECT_EQ(f.SamplePar.text(), "Odstavec textu");
            EXPECT_EQ(Twips(f.SamplePar.blockFormat().leftMargin()), r.left) << "copied with its format";
            EXPECT_EQ(f.SpecialIndentComboBox->currentText(), r.special) << r.first;
            EXPECT_EQ(f.LeftIndentEdit->text(), r.leftShown) << r.first;
            EXPECT_EQ(f.SpecialIndentEdit->text(), r.amount) << r.first;
            EXPECT_EQ(f.SpecialIndentEdit->isEnabled(), r.first != 0);
            EXPECT_EQ(f.SpacingComboBox->currentText(), r.item) << r.spacing.Value;
            EXPECT_EQ(f.SpacingEdit->text(), r.height) << r.spacing.Value;
            // The unit belongs only to a height in centimetres, so it is hidden for single spacing
            // (0) and for multiples.
            EXPECT_EQ(f.SpacingCmLabel->isVisibleTo(&f), r.spacing.Value != 0 && !r.spacing.Multiple);
            f.findChild<TVXButton*>("OKButton")->Click();
        }));
        // Nothing changed, nothing written: the indents keep their twips.
        EXPECT_EQ(Par(0), before) << r.first;
    }
}

TEST_F(RichDialogTest, OnlyChangedGroupsAreWrittenToEveryParagraph) {
    // The alignment and the top margin differ from paragraph to paragraph, so writing an untouched
    // group to the whole selection would be noticed.
    Paragraphs({"První", "Druhý", "Třetí", "Mimo"}, [](int i, QTextBlockFormat& f) {
        static const Qt::Alignment a[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
        f.setAlignment(a[i]);
        f.setTopMargin(i * 10);
    });
    // From the middle of the first paragraph into the third.
    rich->Editor().SetSelection(2, 12);
    TVXParDlg dlg;
    dlg.RichText = rich;
    ASSERT_TRUE(Run(dlg, [&](TFParPropDlg& f) {
        EXPECT_EQ(f.Pars.size(), 3u);
        // With several paragraphs selected, the controls show the values of the first one.
        EXPECT_EQ(f.AlignmentComboBox->currentText(), "Vlevo");
        Commit(f.RightIndentEdit, "2");
        f.PageBreakCheckBox->click();
        // Block 0 of the preview is filler text, and the edited paragraph follows it.
        EXPECT_EQ(f.Preview->Editor().Body()->findBlockByNumber(1).text(), "První");
        Grab(&f, "paragraph_dialog");
        f.findChild<TVXButton*>("OKButton")->Click();
    }));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Twips(Par(i).rightMargin()), 1134) << i;
        // The top margins stay 0, 10 and 20: the spacing group was not changed, so the first
        // paragraph's value is not spread to the others.
        EXPECT_EQ(Par(i).topMargin(), i * 10) << i;
        EXPECT_TRUE(Par(i).pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) << i;
    }
    EXPECT_EQ(Par(1).alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(Par(2).alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(Par(3).rightMargin(), 0);
    EXPECT_EQ(rich->Editor().SelStart(), 2);
    EXPECT_EQ(rich->Editor().SelLength(), 12);
}

TEST_F(RichDialogTest, LineSpacingItemsAndTheRememberedMultiple) {
    Paragraphs({"Text"});
    TVXParDlg dlg;
    dlg.RichText = rich;
    ASSERT_TRUE(Run(dlg, [&](TFParPropDlg& f) {
        // The block is a handle into the preview document, so blockFormat() gives the current
        // format after each change below, though the variable itself is const.
        const QTextBlock sample = f.SamplePar;
        f.SpacingComboBox->SelectItem(2);
        EXPECT_EQ(f.SpacingEdit->text(), "");
        EXPECT_FALSE(f.SpacingEdit->isEnabled());
        f.SpacingComboBox->SelectItem(3);
        // The double item chosen before is remembered as the multiple, 2 x 240 = 480, so switching
        // to multiples does not change the spacing.
        EXPECT_EQ(f.SpacingEdit->text(), "2,00");
        EXPECT_TRUE(f.SpacingUpDown->isEnabled());
        EXPECT_EQ(f.SpacingUpDown->Step, 0.5);
        EXPECT_EQ(VXGetLineSpacing(sample.blockFormat()).Value, 480);
        f.SpacingComboBox->SelectItem(5);
        Commit(f.SpacingEdit, "0,5");
        // Half a centimetre is 283 twips, stored as negative because item 5 is the exact height.
        EXPECT_EQ(VXGetLineSpacing(sample.blockFormat()).Value, -283);
        EXPECT_TRUE(f.SpacingCmLabel->isVisibleTo(&f));
        f.SpacingComboBox->SelectItem(0);
        f.SpacingComboBox->SelectItem(4);
        EXPECT_EQ(f.SpacingEdit->text(), "0,00") << "the height is forgotten by a multiple item";
        Commit(f.SpacingEdit, "1");
        f.findChild<TVXButton*>("OKButton")->Click();
    }));
    // Item 4 is the minimum height, so 1 cm is stored as a positive 567 and not as a multiple.
    EXPECT_EQ(VXGetLineSpacing(Par(0)).Value, 567);
    EXPECT_FALSE(VXGetLineSpacing(Par(0)).Multiple);
}

TEST_F(RichDialogTest, UnconvertibleIndentChangesNothingAndKeepsTheFormOpen) {
    Paragraphs({"První", "Druhý"});
    rich->Editor().SelectAll();
    const QTextBlockFormat before = Par(0);
    TVXParDlg dlg;
    dlg.RichText = rich;
    EXPECT_FALSE(Run(dlg, [&](TFParPropDlg& f) {
        // A valid change beside the bad one: had OK written the groups it could convert, the
        // alignment would show it.
        f.AlignmentComboBox->SelectItem(3);
        f.SpecialIndentComboBox->SelectItem(1);
        f.SpecialIndentEdit->setText("");
        f.findChild<TVXButton*>("OKButton")->Click();
        ASSERT_FALSE(boxes->Shown().empty());
        EXPECT_EQ(boxes->Shown().back().text, "'' není platné číslo.");
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(Par(0), before);
        // The failed OK leaves the form running, so the step has to close it; Execute then returns
        // false.
        f.findChild<TVXButton*>("CancelButton")->Click();
    }));
    EXPECT_EQ(Par(0), before);
    EXPECT_EQ(Par(1).alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
}

TEST_F(RichDialogTest, EmptyParagraphPreviewAndCellAlignment) {
    rich->Editor().NewTable("T", 2, 1, 4000);
    QTextCursor c(rich->Editor().Body());
    // The first block lies before the table, so one step forward enters the first cell. The
    // editor's own cursor is then put there, as the dialog works on the paragraph at that
    // position.
    c.movePosition(QTextCursor::NextBlock);
    ASSERT_TRUE(c.currentTable());
    rich->Editor().SetCPPosition(c.position());
    TVXParDlg dlg;
    dlg.RichText = rich;
    ASSERT_TRUE(Run(dlg, [&](TFParPropDlg& f) {
        QTextDocument* preview = f.Preview->Editor().Body();
        EXPECT_EQ(preview->blockCount(), 3);
        // The paragraph in the cell is empty and would show nothing, so the preview puts its
        // sample text in its place.
        EXPECT_EQ(f.SamplePar.text(), preview->firstBlock().text());
        EXPECT_TRUE(f.SamplePar.text().startsWith("Odstavec odstavec"));
        f.VertAlComboBox->SelectItem(2);
        f.findChild<TVXButton*>("OKButton")->Click();
    }));
    QTextCursor cell(rich->Editor().Body());
    cell.setPosition(rich->Editor().CPPosition());
    ASSERT_TRUE(cell.currentTable());
    // The vertical alignment is kept in the format of the cell, not of the paragraph, as the index
    // of the chosen item.
    EXPECT_EQ(cell.currentTable()->cellAt(cell).format().intProperty(RichFormat::CellVAlign), 2);
}

// ---- tab stops ----

QList<QTextOption::Tab> Stops(std::initializer_list<std::pair<int, QTextOption::TabType>> list) {
    QList<QTextOption::Tab> tabs;
    // Only decimal stops carry a delimiter, the comma; the others get a null character.
    for (auto& [twips, type] : list)
        tabs.append(QTextOption::Tab(RichFormat::TwipsToPixels(twips), type,
                                     type == QTextOption::DelimiterTab ? QChar(',') : QChar()));
    return tabs;
}

// Reduces the stops to whole twips and their type, so positions kept as fractional pixels can be
// compared exactly. The delimiter is left out and is checked separately where it matters.
QList<std::pair<int, int>> Twips(const QList<QTextOption::Tab>& tabs) {
    QList<std::pair<int, int>> out;
    for (const auto& t : tabs)
        out.append({RichFormat::PixelsToTwips(t.position), static_cast<int>(t.type)});
    return out;
}

TEST_F(RichDialogTest, TabDialogWithoutEditorOrStops) {
    TVXTabsDlg dlg;
    EXPECT_FALSE(dlg.Execute());
    Paragraphs({"Bez zarážek"});
    dlg.RichText = rich;
    EXPECT_FALSE(Run(dlg, [&](TFTabsDlg& f) {
        EXPECT_EQ(f.TabsListBox->count(), 0);
        EXPECT_EQ(f.KindGroupBox->GetCurSel(), 0);
        EXPECT_EQ(f.PositionEdit->text(), "0,00");
        EXPECT_FALSE(f.ChangeButton->isEnabled());
        EXPECT_FALSE(f.DeleteButton->isEnabled());
        // 1.27 cm is half an inch, or 720 twips.
        EXPECT_EQ(f.DefaultTabEdit->text(), "1,27");
        // Not positive, not a number: nothing is added.
        for (const char* t : {"0", "-1", "", "x"}) {
            f.PositionEdit->setText(t);
            f.AddButton->Click();
        }
        EXPECT_EQ(f.TabsListBox->count(), 0);
        QTest::keyClick(&f, Qt::Key_Escape);
    }));
}

TEST_F(RichDialogTest, TabChangesThatCancelOutWriteNothing) {
    // 2.5 cm left and 5 cm decimal on both paragraphs.
    Paragraphs({"Jedna", "Dvě"}, [](int, QTextBlockFormat& f) {
        f.setTabPositions(Stops({{1417, QTextOption::LeftTab}, {2835, QTextOption::DelimiterTab}}));
    });
    rich->Editor().SelectAll();
    // Building the paragraphs can be undone too. With the stacks cleared here, CanUndo() at the
    // end tells whether the dialog wrote anything.
    rich->Editor().Body()->clearUndoRedoStacks();
    const auto before = Twips(Par(0).tabPositions());
    const qreal step = rich->Editor().Body()->defaultTextOption().tabStopDistance();
    TVXTabsDlg dlg;
    dlg.RichText = rich;
    EXPECT_TRUE(Run(dlg, [&](TFTabsDlg& f) {
        ASSERT_EQ(f.TabsListBox->count(), 2);
        EXPECT_EQ(f.TabsListBox->item(0)->text(), "    2,50 cm");
        EXPECT_EQ(f.TabsListBox->item(1)->text(), "    5,00 cm");
        EXPECT_EQ(f.PositionEdit->text(), "2,50");
        EXPECT_TRUE(f.DeleteButton->isEnabled());
        // Removed and added again.
        f.DeleteButton->Click();
        EXPECT_EQ(f.TabsListBox->count(), 1);
        f.PositionEdit->setText("2,5");
        f.KindGroupBox->SetCurSel(0);
        f.AddButton->Click();
        EXPECT_EQ(f.Entries[0]->State, TVXTabEntry::tsKept);
        // Added and removed again.
        f.PositionEdit->setText("4");
        f.KindGroupBox->SetCurSel(2);
        f.AddButton->Click();
        // The new stop is appended, not sorted: 4 cm lies between 2.5 and 5 cm but becomes the
        // last row, 2.
        EXPECT_EQ(f.TabsListBox->GetCurSel(), 2);
        f.DeleteButton->Click();
        EXPECT_EQ(f.Entries.back()->State, TVXTabEntry::tsAddedRemoved);
        // Already listed: nothing.
        f.PositionEdit->setText("5");
        f.KindGroupBox->SetCurSel(3);
        f.AddButton->Click();
        EXPECT_EQ(f.TabsListBox->count(), 2);
        Grab(&f, "tabs_dialog");
        f.findChild<TVXButton*>("OKButton")->Click();
    }));
    EXPECT_EQ(Twips(Par(0).tabPositions()), before);
    EXPECT_EQ(Twips(Par(1).tabPositions()), before);
    EXPECT_FALSE(rich->Editor().CanUndo());
    // The unchanged default step reformats nothing.
    EXPECT_EQ(rich->Editor().Body()->defaultTextOption().tabStopDistance(), step);
}

TEST_F(RichDialogTest, TabChangeMovesTheStopAndTheDefaultStep) {
    Paragraphs({"Jedna", "Dvě", "Tři"}, [](int, QTextBlockFormat& f) {
        f.setTabPositions(Stops({{1417, QTextOption::LeftTab}}));
    });
    // "Jedna" and its paragraph end take 6 positions, so the selection ends after the first letter
    // of "Dvě"; touching a paragraph is enough to include it.
    rich->Editor().SetSelection(0, 7); // the first two paragraphs
    TVXTabsDlg dlg;
    dlg.RichText = rich;
    EXPECT_TRUE(Run(dlg, [&](TFTabsDlg& f) {
        f.PositionEdit->setText("3");
        f.KindGroupBox->SetCurSel(1);
        // Change replaces the position and the kind of the selected stop, so the list still has
        // one row and the old 2.5 cm must be gone from the result.
        f.ChangeButton->Click();
        EXPECT_EQ(f.TabsListBox->count(), 1);
        EXPECT_EQ(f.TabsListBox->item(0)->text(), "    3,00 cm");
        EXPECT_EQ(f.TabsListBox->GetCurSel(), 0);
        f.PositionEdit->setText("8");
        f.KindGroupBox->SetCurSel(3);
        f.AddButton->Click();
        // Only the text is set here, so the default step is read when OK is clicked.
        f.DefaultTabEdit->setText("1");
        f.findChild<TVXButton*>("OKButton")->Click();
    }));
    using P = std::pair<int, int>;
    const QList<P> moved{P(1701, QTextOption::RightTab), P(4535, QTextOption::DelimiterTab)};
    EXPECT_EQ(Twips(Par(0).tabPositions()), moved);
    EXPECT_EQ(Twips(Par(1).tabPositions()), moved);
    EXPECT_EQ(Par(1).tabPositions().back().delimiter, QChar(','));
    // The stops belong to the selected paragraphs, so the third keeps its own, while the default
    // step checked next applies to the whole document.
    EXPECT_EQ(Twips(Par(2).tabPositions()), QList<P>{P(1417, QTextOption::LeftTab)});
    EXPECT_EQ(Page().DefaultTab, 567);
    EXPECT_EQ(rich->Editor().Body()->defaultTextOption().tabStopDistance(), RichFormat::TwipsToPixels(567));

    // Remove all, then OK: every stop of the paragraph goes.
    rich->Editor().SetCPPosition(0);
    EXPECT_TRUE(Run(dlg, [&](TFTabsDlg& f) {
        f.DeleteAllButton->Click();
        EXPECT_EQ(f.TabsListBox->count(), 0);
        f.findChild<TVXButton*>("OKButton")->Click();
    }));
    EXPECT_TRUE(Par(0).tabPositions().isEmpty());
}

} // namespace
