// The formatting dialogs of the rich-text control, driven through their controls: page setup,
// paragraph and tab stops.

#include "ControlTestKit.h"
#include "RichText.h"
#include "VXButton.h"
#include "VXComboBox.h"
#include "VXDoubleEdit.h"
#include "VXPageDlg.h"
#include "VXRichText.h"
#include "VXUpDown.h"

#include <QPageSize>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

using namespace kit;

namespace {

class RichDialogTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
        form = std::make_unique<TTestForm>();
        rich = new TVXRichText(form.get());
        rich->resize(300, 200);
        form->Loaded();
    }
    void TearDown() override {
        form.reset();
        ControlTest::TearDown();
    }
    TRichPageLayout& Page() { return rich->Editor().Document().Page; }
    static void Commit(TVXDoubleEdit* e, const QString& text) {
        e->setText(text);
        e->SetData(nullptr, soNormalSet);
    }
    // Runs Execute with step run inside the shown form.
    template <typename D, typename F> bool Run(D& dlg, F step) {
        QTimer::singleShot(0, [&] { step(*dlg.Form()); });
        return dlg.Execute();
    }
    static void Grab(QWidget* w, const char* name) {
        w->grab().save(QString("/work/notes/grabs/") + name + ".png");
    }
    std::unique_ptr<TTestForm> form;
    TVXRichText* rich = nullptr;
};

// ---- page setup ----

TEST_F(RichDialogTest, PageDialogWithoutEditorShowsNothing) {
    TVXPageDlg dlg;
    EXPECT_FALSE(dlg.Execute());
    EXPECT_EQ(dlg.Form(), nullptr);
}

TEST_F(RichDialogTest, PageDialogOkWritesOnceAndCancelNothing) {
    rich->Editor().InsertTextAtCP("Text posudku");
    const TRichPageLayout before = Page();
    TVXPageDlg dlg;
    dlg.RichText = rich;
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
        EXPECT_EQ(Page(), before) << "nothing before OK";
        f.findChild<TVXButton*>("OKButton")->Click();
    }));
    EXPECT_TRUE(Page().Landscape);
    EXPECT_EQ(Page().MarginTop, 2268);
    EXPECT_EQ(Page().FooterDistance, 567);
    EXPECT_EQ(Page().MarginLeft, before.MarginLeft);
}

TEST_F(RichDialogTest, PaperNameSelectsAndCustomEnablesTheSize) {
    TVXPageDlg dlg;
    dlg.RichText = rich;
    ASSERT_TRUE(dlg.CreateForm());
    TFPagePropDlg& f = *dlg.Form();
    ASSERT_GT(f.PageComboBox->currentIndex(), 0);
    EXPECT_EQ(f.Papers[f.PageComboBox->currentIndex()].Id, QPageSize::A4);
    EXPECT_EQ(f.PageComboBox->itemText(0), "Vlastní");
    EXPECT_FALSE(f.WidthEdit->isEnabled());
    EXPECT_FALSE(f.HeightUpDown->isEnabled());
    EXPECT_EQ(f.WidthEdit->text(), "21,00");
    EXPECT_EQ(f.HeightEdit->text(), "29,70");

    f.PageComboBox->SelectItem(0);
    EXPECT_TRUE(f.WidthEdit->isEnabled());
    EXPECT_TRUE(f.HeightUpDown->isEnabled());
    EXPECT_EQ(f.WidthEdit->text(), "21,00");

    int letter = -1;
    for (size_t i = 0; i < f.Papers.size(); ++i)
        if (f.Papers[i].Id == QPageSize::Letter) letter = static_cast<int>(i);
    ASSERT_GT(letter, 0);
    f.PageComboBox->SelectItem(letter);
    EXPECT_FALSE(f.WidthEdit->isEnabled());
    EXPECT_EQ(f.WidthEdit->text(), "21,59");
    EXPECT_EQ(f.Preview->Page().PaperWidth, 12240);

    // A cleared height counts as 29.7 cm and the edit stays empty.
    f.PageComboBox->SelectItem(0);
    Commit(f.HeightEdit, "");
    EXPECT_EQ(f.HeightEdit->text(), "");
    EXPECT_EQ(f.Preview->Page().PaperHeight, 16838);
}

TEST_F(RichDialogTest, MarginsThatDoNotFitAreCorrected) {
    Page().MarginLeft = 8504;  // 15 cm
    Page().MarginRight = 5669; // 10 cm
    TVXPageDlg dlg;
    dlg.RichText = rich;
    ASSERT_TRUE(dlg.CreateForm());
    TFPagePropDlg& f = *dlg.Form();
    // Scaled on opening: right = trunc(10 / 25 x 20.5 cm) in twips.
    EXPECT_EQ(f.LeftEdit->text(), "12,30");
    EXPECT_EQ(f.RightEdit->text(), "8,20");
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
        Commit(r.typed, r.text);
        EXPECT_EQ(r.other->text(), r.shown) << r.text;
    }
    // Unconvertible margins count as 2 cm; the edit keeps its text.
    Commit(f.LeftEdit, "");
    EXPECT_EQ(f.Preview->Page().MarginLeft, 1134);
    f.LeftEdit->setText("x");
    dlg.PagePropChangeLM();
    EXPECT_EQ(f.Preview->Page().MarginLeft, 1134);
    EXPECT_EQ(f.LeftEdit->text(), "x");
    f.deleteLater();
}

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
    EXPECT_EQ(body->blockCount(), 3);
    EXPECT_TRUE(body->firstBlock().text().startsWith("A B C D"));
    EXPECT_TRUE(body->firstBlock().text().endsWith("7 8 9"));
    dlg.Form()->deleteLater();

    rich->Editor().InsertTextAtCP("První odstavec");
    ASSERT_TRUE(dlg.CreateForm());
    body = dlg.Form()->Preview->Editor().Body();
    EXPECT_EQ(body->firstBlock().text(), "První odstavec");
    dlg.Form()->deleteLater();
}

} // namespace
