// The colour-pick button and the table dialog, driven through their controls.

#include "ControlTestKit.h"
#include "Grab.h"
#include "RichFormat.h"
#include "RichText.h"
#include "VXButton.h"
#include "VXColorPick.h"
#include "VXComboBox.h"
#include "VXDoubleEdit.h"
#include "VXIntEdit.h"
#include "VXRichText.h"
#include "VXTableDlg.h"
#include "VXUpDown.h"

#include <QColorDialog>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QTimer>

using namespace kit;

namespace {

// ---- colour pick ----

class ColorPickTest : public ControlTest {
protected:
    // The record is handed over before the form is made, so the form's controls can reach the
    // record that the bound-picker test fills. The picker is a child of the form and dies with it.
    void SetUp() override {
        ControlTest::SetUp();
        SetNextFormData(record.get(), nullptr);
        form = std::make_unique<TTestForm>();
        pick = new TVXColorPick(form.get());
        pick->setObjectName("Pick");
        pick->setGeometry(10, 10, 80, 24);
        form->Loaded();
    }
    // ExecHook is static and the tests' hooks capture locals by reference, so it is cleared here
    // before it can reach into a finished test.
    void TearDown() override {
        TVXColorPick::ExecHook = nullptr;
        form.reset();
        ControlTest::TearDown();
    }
    std::unique_ptr<TTestForm> form;
    TVXColorPick* pick = nullptr;
};

TEST_F(ColorPickTest, EditablePickerReportsAChosenColourOnce) {
    int changed = 0, clicked = 0, shown = 0;
    pick->OnColorChanged = [&](TVXColorPick*) { ++changed; };
    pick->OnClick = [&](TVXButton*) { ++clicked; };
    // Colours are packed with red in the low byte: 0x00112233 is expected in the dialog as red
    // 0x33, green 0x22, blue 0x11.
    pick->SetPickedColor(0x00112233);
    // The hook stands in for running the modal dialog; its result says whether the user accepted
    // (true) or cancelled (false).
    TVXColorPick::ExecHook = [&](QColorDialog* d) {
        ++shown;
        EXPECT_EQ(d->windowTitle(), " ");
        EXPECT_EQ(d->currentColor(), QColor(0x33, 0x22, 0x11));
        d->setCurrentColor(QColor(255, 0, 0));
        return true;
    };
    // Not editable: no dialog, the button's click still runs.
    QTest::mouseClick(pick, Qt::LeftButton);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(clicked, 1);
    pick->SetEditable(true);
    QTest::mouseClick(pick, Qt::LeftButton);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(changed, 1);
    // The click handler runs for the editable picker as well, after the dialog has been dealt
    // with, so this second click counts too.
    EXPECT_EQ(clicked, 2);
    EXPECT_EQ(pick->PickedColor, 0x000000FFu);
    // Cancelled: the colour stays, nothing reported.
    TVXColorPick::ExecHook = [](QColorDialog* d) {
        // The dialog's colour is changed before the refusal, which shows that the picker takes it
        // over only on acceptance.
        d->setCurrentColor(Qt::blue);
        return false;
    };
    QTest::mouseClick(pick, Qt::LeftButton);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(pick->PickedColor, 0x000000FFu);
    pick->grab().save(testutils::GrabPath("colorpick.png"));
}

TEST_F(ColorPickTest, BoundPickerReadsAndWritesItsItem) {
    pick->Reference = "Dvojslovo";
    record->SetDword("Dvojslovo", 0x00ABCDEF);
    pick->GetData();
    EXPECT_EQ(pick->PickedColor, 0x00ABCDEFu);
    // Setting the colour writes it straight to the item named by Reference; no separate save call
    // is needed.
    pick->SetPickedColor(0x00010203);
    EXPECT_EQ(record->GetDword("Dvojslovo"), 0x00010203u);
}

TEST_F(ColorPickTest, OneSharedDialogLivesWhileAnyPickerLives) {
    QColorDialog* d = TVXColorPick::SharedDialog();
    ASSERT_NE(d, nullptr);
    // The fixture's picker is already alive, so this one has to join the existing dialog, and its
    // end must not take the dialog away.
    auto second = std::make_unique<TVXColorPick>();
    EXPECT_EQ(TVXColorPick::SharedDialog(), d);
    second.reset();
    EXPECT_EQ(TVXColorPick::SharedDialog(), d);
    // Deleting the form deletes the last picker and with it the dialog. The later reset in
    // TearDown then finds an empty pointer and does nothing.
    form.reset();
    EXPECT_EQ(TVXColorPick::SharedDialog(), nullptr);
}

TEST_F(ColorPickTest, DrawsTheColourInsideAndThePictureWhenEditable) {
    pick->SetPickedColor(0x0000FF00);
    QImage img = pick->grab().toImage();
    // Points are image pixels within the 80 by 24 control, so they hold at a device pixel ratio of
    // 1. At x = 70 lies the area that the picture covers once the picker is editable.
    EXPECT_EQ(img.pixelColor(70, 12), QColor(0, 255, 0));
    pick->SetEditable(true);
    img = pick->grab().toImage();
    EXPECT_EQ(img.pixelColor(20, 12), QColor(0, 255, 0));
    EXPECT_NE(img.pixelColor(70, 12), QColor(0, 255, 0)); // the picture's square
}

// ---- table arithmetic ----

TEST(TableArithmetic, WidthAndAlignmentShown) {
    // Width and the left and right distances in twips. The share is rounded to one decimal: (9000
    // - 1000 - 1000) / 9000 gives 77.8. Alignment is 0 left, 1 centred, 2 right; unequal distances
    // on both sides (500 and 400) count as left, and a zero width shows 100 instead of dividing by
    // it.
    struct Case {
        int32_t w, l, r;
        double percent;
        int alignment;
    } cases[] = {
        {9000, 1000, 1000, 77.8, 1}, {9000, 0, 0, 100, 0},    {9000, 900, 0, 90, 2},
        {9000, 0, 900, 90, 0},       {9000, 500, 400, 90, 0}, {0, 0, 0, 100, 0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(VXTable::PercentShown(c.w, c.l, c.r), c.percent, 1e-9) << c.l << " " << c.r;
        EXPECT_EQ(VXTable::AlignmentShown(c.l, c.r), c.alignment) << c.l << " " << c.r;
    }
}

TEST(TableArithmetic, DistancesWrittenAndSizeLimit) {
    // 77.8 % of 9000 leaves 1998 twips: 999 on each side, the display's rounding not compensated.
    EXPECT_EQ(VXTable::SpanFor(9000, 77.8, 1).Left, 999);
    EXPECT_EQ(VXTable::SpanFor(9000, 77.8, 1).Right, 999);
    // Half of 9000 leaves 4500 twips, all put on the side away from the table: left for alignment
    // 2, right for alignment 0.
    EXPECT_EQ(VXTable::SpanFor(9000, 50, 2).Left, 4500);
    EXPECT_EQ(VXTable::SpanFor(9000, 50, 2).Right, 0);
    EXPECT_EQ(VXTable::SpanFor(9000, 50, 0).Right, 4500);
    for (int a = 0; a < 3; ++a) {
        EXPECT_EQ(VXTable::SpanFor(9000, 100, a).Left, 0);
        EXPECT_EQ(VXTable::SpanFor(9000, 100, a).Right, 0);
    }
    // The first count passes at 63 and fails at 64 even with a single row. The product counts too:
    // 63 x 1587 = 99981 passes, 10 x 10001 = 100010 does not. 65535 x 65535 would overflow a
    // signed 32-bit product and must still be refused.
    EXPECT_TRUE(VXTable::SizeAllowed(63, 1587));
    EXPECT_FALSE(VXTable::SizeAllowed(64, 1));
    EXPECT_FALSE(VXTable::SizeAllowed(10, 10001));
    EXPECT_FALSE(VXTable::SizeAllowed(65535, 65535));
}

// ---- table dialog ----

class TableDialogTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        form = std::make_unique<TTestForm>();
        rich = new TVXRichText(form.get());
        rich->resize(300, 200);
        form->Loaded();
        TRichPageLayout& p = rich->Editor().Document().Page;
        p.PaperWidth = 11000;
        p.MarginLeft = p.MarginRight = 1000; // W = 9000
        dlg.RichText = rich;
    }
    void TearDown() override {
        form.reset();
        ControlTest::TearDown();
    }
    // Execute blocks while the dialog is open, so the step is queued first and runs inside the
    // dialog's own event loop. The step must end by closing the dialog, or Execute does not
    // return. Use it only where a dialog really opens, since the queued call refers to step by
    // reference.
    template <typename F> bool Run(F step) {
        QTimer::singleShot(0, [&] { step(*dlg.Form()); });
        return dlg.Execute();
    }
    // Cell paragraphs are blocks of the document too, so walking the blocks reaches the first one
    // that lies in a table; null means there is none.
    QTextTable* FirstTable() {
        QTextCursor c(rich->Editor().Body());
        for (QTextBlock b = rich->Editor().Body()->begin(); b.isValid(); b = b.next()) {
            c.setPosition(b.position());
            if (c.currentTable()) return c.currentTable();
        }
        return nullptr;
    }
    static void Click(TFTableDlg& f, const char* name) { f.findChild<TVXButton*>(name)->Click(); }
    std::unique_ptr<TTestForm> form;
    TVXRichText* rich = nullptr;
    TVXTableDlg dlg;
};

TEST_F(TableDialogTest, WithoutEditorShowsNothing) {
    // With no RichText set Execute returns at once, so no step is queued through Run.
    TVXTableDlg none;
    EXPECT_FALSE(none.Execute());
}

TEST_F(TableDialogTest, DefaultsInsertAFullWidthTableAtTheCaret) {
    EXPECT_TRUE(Run([&](TFTableDlg& f) {
        EXPECT_EQ(f.windowTitle(), QString::fromUtf8("Nová tabulka"));
        EXPECT_EQ(f.ColumnsEdit->text(), "5");
        EXPECT_EQ(f.RowsEdit->text(), "2");
        EXPECT_TRUE(f.ColumnsEdit->isEnabled());
        EXPECT_EQ(f.AlignmentBox->currentText(), "Vlevo");
        f.grab().save(testutils::GrabPath("tabledlg-new.png"));
        Click(f, "OkButton");
    }));
    QTextTable* t = FirstTable();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->columns(), 5);
    EXPECT_EQ(t->rows(), 2);
    const TVXTableSpan s = VXTable::TableSpan(t, 9000);
    EXPECT_EQ(s.Left, 0);
    // The right distance is allowed one twip of rounding, the left one must be exact.
    EXPECT_NEAR(s.Right, 0, 1);
}

TEST_F(TableDialogTest, TooBigTableIsRefusedAndNothingInserted) {
    EXPECT_FALSE(Run([&](TFTableDlg& f) {
        f.ColumnsEdit->setText("65535");
        f.RowsEdit->setText("65535");
        Click(f, "OkButton");
        EXPECT_EQ(boxes->Shown().size(), 1u);
        // EXPECT_EQ does not stop the test, so an empty list must be kept from the index below.
        if (!boxes->Shown().empty()) {
            EXPECT_EQ(boxes->Shown()[0].text, "Tabulka je příliš velká.");
        }
        // The refusal leaves the dialog open; without this click Execute would keep waiting.
        Click(f, "CancelButton");
    }));
    EXPECT_EQ(FirstTable(), nullptr);
}

TEST_F(TableDialogTest, ExistingCentredTableShowsItsWidthAndKeepsItsSize) {
    rich->NewTable(QString(), 3, 4, 7000);
    QTextTable* t = FirstTable();
    ASSERT_NE(t, nullptr);
    VXTable::SetTableSpan(t, 9000, {1000, 1000});
    // The caret inside the table makes the dialog edit that table instead of inserting a new one.
    rich->Editor().Cursor().setPosition(t->firstPosition());
    EXPECT_TRUE(Run([&](TFTableDlg& f) {
        EXPECT_EQ(f.windowTitle(), "Vlastnosti tabulky");
        EXPECT_EQ(f.ColumnsEdit->text(), "3");
        EXPECT_EQ(f.RowsEdit->text(), "4");
        EXPECT_FALSE(f.ColumnsEdit->isEnabled());
        EXPECT_FALSE(f.RowsUpDown->isEnabled());
        EXPECT_EQ(f.AlignmentBox->currentText(), "Na střed");
        EXPECT_NEAR(VXDlg::EditNumberOr(f.WidthEdit, 0), 77.8, 1e-9);
        f.grab().save(testutils::GrabPath("tabledlg-edit.png"));
        Click(f, "OkButton");
    }));
    const TVXTableSpan s = VXTable::TableSpan(FirstTable(), 9000);
    // Confirming unchanged values still rewrites the distances from the rounded 77.8 %, so 1000
    // becomes 999.
    EXPECT_EQ(s.Left, 999);
    EXPECT_NEAR(s.Right, 999, 1);
    EXPECT_EQ(FirstTable()->columns(), 3);
    // Right-aligned reads back as such.
    VXTable::SetTableSpan(FirstTable(), 9000, {900, 0});
    EXPECT_FALSE(Run([&](TFTableDlg& f) {
        EXPECT_EQ(f.AlignmentBox->currentText(), "Vpravo");
        Click(f, "CancelButton");
    }));
}

} // namespace
