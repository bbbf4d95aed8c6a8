// The scroll box (markers, wheel) and the panel (client area, bevel look, lock, keeping auto-sized
// frames fitted).

#include "ControlTestKit.h"
#include "VXFrame.h"
#include "VXScrollBox.h"

#include <QScrollBar>
#include <QWheelEvent>

using namespace kit;

namespace {

class ScrollBoxTest : public ControlTest {};

// The constructor turns AutoSize on, so a frame's height follows its visible children. The fitting
// test nests two of these.
class TTestFrame : public TVXFrame {
public:
    explicit TTestFrame(TVXComponent* owner, QWidget* parent) : TVXFrame(owner, parent) { AutoSize = true; }
};

// Sends the event synchronously, so the caller can read the bar's value right after the call. Only
// the vertical angle delta is filled in; a positive one scrolls up.
void Wheel(QWidget* w, int delta) {
    QWheelEvent e(QPointF(10, 10), w->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(w, &e);
}

} // namespace

TEST_F(ScrollBoxTest, MarkersAtOnceAndAgainAtWindowCreation) {
    TVXScrollBox box(nullptr);
    EXPECT_EQ(box.Tag, TAG_VX_SCROLLBOX);
    EXPECT_EQ(box.NavMarks, NAV_CONTAINER);
    EXPECT_EQ(box.VertMargin, 24);
    EXPECT_EQ(box.HorzMargin, 12);
    box.Tag = 5; // a stored Tag
    box.show();
    EXPECT_EQ(box.Tag, TAG_VX_SCROLLBOX);
}

TEST_F(ScrollBoxTest, WheelMovesByTheBarsStepPerNotch) {
    TTestForm form;
    auto* box = new TVXScrollBox(&form, &form);
    box->setGeometry(0, 0, 200, 100);
    // The tall child goes into Content(), and its 1000 pixels against a box height of 100 give the
    // bar a range wide enough for every move below.
    auto* tall = new QWidget(box->Content());
    tall->setGeometry(0, 0, 150, 1000);
    Activate(&form);
    QScrollBar* bar = box->verticalScrollBar();
    bar->setSingleStep(8);
    struct Row {
        int delta;
        int move;
    };
    // One notch is 120, so -240 is two notches and moves 2 * 8 = 16 down. Half a notch moves
    // nothing and is not saved up: a carried 60 would leave the following -120 short of a full
    // notch.
    for (const Row row : {Row{120, -8}, Row{-240, 16}, Row{60, 0}, Row{-120, 8}}) {
        SCOPED_TRACE(row.delta);
        bar->setValue(100);
        Wheel(box->viewport(), row.delta);
        EXPECT_EQ(bar->value(), 100 + row.move);
    }
}

TEST_F(ScrollBoxTest, WheelWithoutScrollBarDoesNothingAndStaysThere) {
    TTestForm form;
    auto* outer = new TVXScrollBox(&form, &form);
    outer->setGeometry(0, 0, 300, 150);
    auto* content = new QWidget(outer->Content());
    content->setGeometry(0, 0, 280, 1000);
    auto* inner = new TVXScrollBox(&form, content);
    inner->setGeometry(0, 0, 200, 100);
    Activate(&form);
    outer->verticalScrollBar()->setValue(50);
    // The inner box must really have no bar, or the wheel would have something to move there and
    // the check would prove nothing.
    ASSERT_FALSE(inner->verticalScrollBar()->isVisible());
    Wheel(inner->viewport(), -120);
    // Qt offers an unaccepted wheel event to the parent widget, so an inner box that ignored it
    // would scroll the outer one away from 50.
    EXPECT_EQ(outer->verticalScrollBar()->value(), 50);
}

TEST_F(ScrollBoxTest, PanelDefaultsAndClientArea) {
    TVXPanel panel;
    EXPECT_EQ(panel.width(), 185);
    EXPECT_EQ(panel.height(), 41);
    EXPECT_EQ(panel.Tag, TAG_VX_PANEL);
    EXPECT_EQ(panel.NavMarks, NAV_CONTAINER);
    EXPECT_TRUE(panel.IsToolControl());
    panel.Locked = true;
    EXPECT_FALSE(panel.IsToolControl());
    panel.SetBorderWidth(2);
    panel.SetBevelInner(bvLowered);
    // The inset of 4 exceeds the border width of 2, so the bevels take their share too. The layout
    // margins must agree with the client rectangle.
    EXPECT_EQ(panel.ClientRect().topLeft(), QPoint(4, 4));
    EXPECT_EQ(panel.contentsMargins(), QMargins(4, 4, 4, 4));
}

TEST_F(ScrollBoxTest, PanelBevels) {
    const QColor light = VXColor(GetSystemColor(COLOR_BTNHIGHLIGHT)),
                 shadow = VXColor(GetSystemColor(COLOR_BTNSHADOW));
    ASSERT_NE(light, shadow);
    struct Row {
        TBevelCut cut;
        QColor topLeft;
    };
    for (const Row& row : {Row{bvRaised, light}, Row{bvSpace, light}, Row{bvLowered, shadow}}) {
        TVXPanel panel;
        panel.SetBevelOuter(row.cut);
        const QImage image = panel.grab().toImage();
        // Pixel (0, 5) lies on the left edge and the next one on the right edge, which takes the
        // opposite colour. bvSpace is expected to look like bvRaised.
        EXPECT_EQ(image.pixelColor(0, 5), row.topLeft);
        EXPECT_EQ(image.pixelColor(panel.width() - 1, 5), row.topLeft == light ? shadow : light);
        EXPECT_EQ(image.pixelColor(20, 20), VXColor(panel.Color));
    }
}

TEST_F(ScrollBoxTest, HidingAPanelRefitsTheAutoSizedFramesInnerFirst) {
    TTestForm form;
    auto* outer = new TTestFrame(&form, &form);
    outer->setGeometry(0, 0, 300, 200);
    auto* inner = new TTestFrame(outer, outer);
    inner->setGeometry(0, 0, 300, 200);
    auto* top = new TVXPanel(inner);
    top->setGeometry(0, 0, 300, 41);
    auto* bottom = new TVXPanel(inner);
    bottom->setGeometry(0, 41, 300, 41);
    ASSERT_EQ(bottom->Owner(), inner);
    ASSERT_EQ(inner->Owner(), outer);
    bottom->hide();
    // Only the top panel's 41 pixels remain. The outer frame takes its height from the inner one,
    // so fitting it first would leave it at the old height. No events are processed in between, so
    // the refit happens within hide().
    EXPECT_EQ(inner->height(), 41);
    EXPECT_EQ(outer->height(), 41);
    bottom->show();
    EXPECT_EQ(inner->height(), 82);
    EXPECT_EQ(outer->height(), 82);
}
