// The border-and-shading dialog, driven through its controls and its preview.

#include "ControlTestKit.h"
#include "Grab.h"
#include "RichFormat.h"
#include "RichText.h"
#include "VXBorderDlg.h"
#include "VXButton.h"
#include "VXCheckBox.h"
#include "VXColorPick.h"
#include "VXIntEdit.h"
#include "VXRichText.h"

#include <QColorDialog>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>

using namespace kit;
using namespace RichFormat;

namespace {

// Colours carry red in the lowest byte. At 50 per cent, pure red takes 127.5 off green and blue,
// rounded to 128, which leaves 127 or 0x7F. For black at 1 per cent 3 comes off 255, giving 0xFC.
// 150 per cent acts like 100, and white stays white.
TEST(BorderArithmetic, TintFollowsTheSaturation) {
    struct Case {
        uint32_t color;
        int percent;
        uint32_t tint;
    } cases[] = {
        {0x0000FF, 50, 0x7F7FFF}, // pure red: (255, 127, 127)
        {0x0000FF, 0, 0xFFFFFF},  {0x0000FF, 100, 0x0000FF}, {0x0000FF, 150, 0x0000FF},
        {0xFFFFFF, 50, 0xFFFFFF}, {0x000000, 1, 0xFCFCFC}, // 255 × 0.01 = 2.55 rounds to 3
        {0x000000, 10, 0xE5E5E5},                          // 25.5 rounds away from zero to 26
    };
    for (const Case& c : cases)
        EXPECT_EQ(VXBorder::Tint(c.color, c.percent), c.tint) << std::hex << c.color << " " << c.percent;
}

// Sides are numbered 0 top, 1 bottom, 2 left, 3 right, and -1 stands for no side. The points lie
// at the limits of the strips: 24 still belongs to top or left and 101 already to bottom or right.
// The middle and the outer corners, such as (16, 16), belong to none.
TEST(BorderArithmetic, PreviewZones) {
    struct Case {
        int x, y, side;
    } cases[] = {
        {17, 0, 0},   {108, 16, 0}, {25, 24, 0},   {20, 30, 2},  {100, 101, 1}, {17, 124, 1},   {0, 17, 2},
        {24, 100, 2}, {101, 25, 3}, {124, 108, 3}, {60, 60, -1}, {16, 16, -1},  {109, 109, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VXBorder::ZoneAt(c.x, c.y), c.side) << c.x << "," << c.y;
}

class BorderDialogTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        form = std::make_unique<TTestForm>();
        // The form is the parent and deletes the editor with itself, so rich is a plain pointer
        // that is valid only until TearDown.
        rich = new TVXRichText(form.get());
        rich->resize(300, 200);
        form->Loaded();
        dlg.RichText = rich;
    }
    void TearDown() override {
        form.reset();
        ControlTest::TearDown();
    }
    // A document starts with one empty block, so a new one is inserted only from the second text
    // on. set may be left out; otherwise it fills in the format for the paragraph with the given
    // index.
    void Paragraphs(const QStringList& texts, const std::function<void(int, QTextBlockFormat&)>& set = {}) {
        QTextCursor c(rich->Editor().Body());
        for (int i = 0; i < texts.size(); ++i) {
            if (i > 0) c.insertBlock();
            c.insertText(texts[i]);
            QTextBlockFormat f; // not the previous paragraph's
            if (set) set(i, f);
            c.setBlockFormat(f);
        }
    }
    // Moves the editor's own cursor, as the dialog works on that selection. Each paragraph break
    // counts as one position.
    void Select(int from, int to) {
        QTextCursor& c = rich->Editor().Cursor();
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
    }
    QTextBlockFormat Par(int i) { return rich->Editor().Body()->findBlockByNumber(i).blockFormat(); }
    // Execute blocks until the form closes, so the step is queued first and runs inside the
    // dialog's event loop. Form() is asked for only there, once Execute has built the form. Each
    // step has to end with Ok or Cancel, or Execute would not return.
    template <typename F> bool Run(F step) {
        QTimer::singleShot(0, [&] { step(*dlg.Form()); });
        return dlg.Execute();
    }
    static void Ok(TFBorderDlg& f) { f.findChild<TVXButton*>("OkButton")->Click(); }
    static void Cancel(TFBorderDlg& f) { f.findChild<TVXButton*>("CancelButton")->Click(); }
    // x and y are pixels of the preview widget, the same coordinates that ZoneAt takes.
    static void ClickPreview(TFBorderDlg& f, int x, int y) {
        QTest::mouseClick(f.Preview, Qt::LeftButton, {}, QPoint(x, y));
    }
    static QImage Shot(TFBorderDlg& f) { return f.Preview->grab().toImage(); }
    std::unique_ptr<TTestForm> form;
    TVXRichText* rich = nullptr;
    TVXBorderDlg dlg;
};

// A full border: the flag that there is one, and its four sides.
const int kBox = BorderHas | BorderTop | BorderBottom | BorderLeft | BorderRight;

// The second paragraph has no border and must not turn the sides off in the display, although it
// counts among the 2 selected. Cancel then has to leave both formats as they were.
TEST_F(BorderDialogTest, OnlyBorderedParagraphsCountForTheSidesShown) {
    Paragraphs({"jedna", "dva"}, [](int i, QTextBlockFormat& f) {
        if (i == 0) {
            f.setProperty(BorderFlags, kBox | BorderDouble);
            f.setProperty(BorderWidth, 60);
            f.setProperty(BorderColorBottom, QColor(0, 0, 255));
        }
    });
    // "jedna" takes positions 0 to 5 and "dva" starts at 6, so 8 lies inside the second paragraph.
    Select(0, 8);
    EXPECT_FALSE(Run([&](TFBorderDlg& f) {
        EXPECT_EQ(f.Count, 2);
        for (QToolButton* b : f.SideButtons)
            EXPECT_TRUE(b->isChecked());
        EXPECT_TRUE(f.AllButton->isChecked());
        EXPECT_TRUE(f.BetweenButton->isEnabled());
        EXPECT_FALSE(f.BetweenButton->isChecked());
        EXPECT_TRUE(f.DoubleCheck->isChecked());
        // The width is stored in twips, 20 to a point, so 60 shows as 3.
        EXPECT_EQ(f.ThicknessEdit->text(), "3");
        // Blue is the highest byte here, so QColor(0, 0, 255) reads as 0xFF0000.
        EXPECT_EQ(f.ColorPick->PickedColor, 0xFF0000u);
        f.grab().save(testutils::GrabPath("borderdlg.png"));
        Cancel(f);
    }));
    EXPECT_EQ(Par(0).intProperty(BorderFlags), kBox | BorderDouble);
    EXPECT_FALSE(Par(1).hasProperty(BorderFlags));
}

TEST_F(BorderDialogTest, PreviewClicksToggleSidesAndPaint) {
    Paragraphs({"jedna"});
    EXPECT_TRUE(Run([&](TFBorderDlg& f) {
        EXPECT_FALSE(f.BetweenButton->isEnabled()); // a single paragraph
        // The hook answers in place of the user, so no colour dialog waits for input. It is static
        // and is cleared after the click, or it would act in later tests too.
        TVXColorPick::ExecHook = [](QColorDialog* d) {
            d->setCurrentColor(QColor(255, 0, 0));
            return true;
        };
        f.ShadingPick->click();
        TVXColorPick::ExecHook = nullptr;
        f.SaturationEdit->setText("50");
        QImage img = Shot(f);
        // The same tint as in the arithmetic test: red at 50 per cent gives (255, 127, 127). The
        // pixel at y 18 lies on the place of the top line, which is white while that side is off.
        EXPECT_EQ(img.pixelColor(60, 60), QColor(255, 127, 127));
        EXPECT_EQ(img.pixelColor(60, 18), QColor(Qt::white));
        ClickPreview(f, 60, 5); // the top strip
        EXPECT_TRUE(f.SideButtons[0]->isChecked());
        EXPECT_FALSE(f.AllButton->isChecked());
        img = Shot(f);
        // The line is two pixels thick, at y 18 and 19.
        EXPECT_EQ(img.pixelColor(60, 18), QColor(Qt::black));
        EXPECT_EQ(img.pixelColor(60, 19), QColor(Qt::black));
        EXPECT_EQ(img.pixelColor(18, 18), QColor(Qt::black)); // a drawn line runs from 18
        EXPECT_EQ(img.pixelColor(18, 60), QColor(Qt::white)); // erased left side
        ClickPreview(f, 5, 60);                               // left
        ClickPreview(f, 60, 115);                             // bottom
        ClickPreview(f, 104, 60);                             // right, inner strip
        // The three clicks complete the four sides, and the button for all of them goes down
        // without being clicked itself.
        EXPECT_TRUE(f.AllButton->isChecked());
        ClickPreview(f, 60, 5); // top off again: an erased line stops short of drawn neighbours
        img = Shot(f);
        EXPECT_EQ(img.pixelColor(19, 18), QColor(Qt::black)); // the left side's line
        EXPECT_EQ(img.pixelColor(20, 18), QColor(Qt::white));
        EXPECT_EQ(img.pixelColor(106, 105), QColor(Qt::black)); // bottom and right drawn
        EXPECT_FALSE(f.AllButton->isChecked());
        f.Preview->grab().save(testutils::GrabPath("borderpreview.png"));
        Ok(f);
    }));
    const QTextBlockFormat p = Par(0);
    // The top was clicked twice and is off again; the other three sides stay, and so does
    // BorderHas.
    EXPECT_EQ(p.intProperty(BorderFlags), BorderHas | BorderBottom | BorderLeft | BorderRight);
    EXPECT_EQ(p.colorProperty(ShadingColor), QColor(255, 0, 0));
    EXPECT_EQ(p.intProperty(ShadingPercent), 50);
}

// The paragraphs differ in width and in the dotted flag. Only the sides are changed in the dialog,
// so each must keep its own width, shading and dots; the third is outside the selection and keeps
// its whole border.
TEST_F(BorderDialogTest, OnlyChangedGroupsAreWrittenAndHasBorderStays) {
    Paragraphs({"a", "b", "c"}, [](int i, QTextBlockFormat& f) {
        f.setProperty(BorderFlags, kBox | (i == 1 ? BorderDotted : 0));
        f.setProperty(BorderWidth, 20 * (i + 1));
        f.setProperty(ShadingPercent, 30);
    });
    Select(0, 3); // "a\nb": two paragraphs
    EXPECT_TRUE(Run([&](TFBorderDlg& f) {
        EXPECT_EQ(f.Count, 2);
        // A style that only some paragraphs have shows as off. Since the user leaves it alone,
        // that display must not be written back over the second one's flag.
        EXPECT_FALSE(f.DottedCheck->isChecked()); // only the second has it
        f.AllButton->click();                     // all sides off
        EXPECT_FALSE(f.SideButtons[2]->isChecked());
        Ok(f);
    }));
    for (int i = 0; i < 2; ++i) {
        // The four side bits are gone, but BorderHas stays although no side is left.
        EXPECT_EQ(Par(i).intProperty(BorderFlags), BorderHas | (i == 1 ? BorderDotted : 0)) << i;
        EXPECT_EQ(Par(i).intProperty(BorderWidth), 20 * (i + 1)) << i;
        EXPECT_EQ(Par(i).intProperty(ShadingPercent), 30) << i;
    }
    EXPECT_EQ(Par(2).intProperty(BorderFlags), kBox);
}

// A line between paragraphs needs at least two of them, so two are selected. Asking for it also
// turns on the four sides, and the style values go to both paragraphs.
TEST_F(BorderDialogTest, BetweenPutsAllSidesDownAndStyleIsWritten) {
    Paragraphs({"a", "b"});
    Select(0, 3);
    EXPECT_TRUE(Run([&](TFBorderDlg& f) {
        f.BetweenButton->click();
        EXPECT_TRUE(f.AllButton->isChecked());
        for (QToolButton* b : f.SideButtons)
            EXPECT_TRUE(b->isChecked());
        f.ThicknessEdit->setText("2");
        f.SpacingEdit->setText("4");
        f.ThinCheck->setChecked(true);
        // A thin line locks the thickness, yet the 2 typed before is still written, as 40 twips;
        // the spacing of 4 becomes 80.
        EXPECT_FALSE(f.ThicknessEdit->isEnabled());
        Ok(f);
    }));
    for (int i = 0; i < 2; ++i) {
        const QTextBlockFormat p = Par(i);
        EXPECT_EQ(p.intProperty(BorderFlags), kBox | BorderBetween | BorderThin);
        EXPECT_EQ(p.intProperty(BorderWidth), 40);
        EXPECT_EQ(p.intProperty(BorderSpacing), 80);
        // The shading was not touched, so no shading property may appear.
        EXPECT_FALSE(p.hasProperty(ShadingColor));
    }
}

// No step is queued to close a form here, so Execute has to return by itself, without opening one.
TEST(BorderDialogNoEditor, ExecuteWithoutEditorShowsNothing) {
    TVXBorderDlg none;
    EXPECT_FALSE(none.Execute());
}

} // namespace
