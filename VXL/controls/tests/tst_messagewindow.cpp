// The waiting message: shown at once at the screen's centre, its second line and progress bar,
// and the screen cursor given back whatever happens.

#include "ControlTestKit.h"
#include "VXLabel.h"
#include "VXMessageWindow.h"
#include "VXWindowHooks.h"

#include <QGuiApplication>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>

using namespace kit;

namespace {

class MessageWindowTest : public ControlTest {};

// Qt returns null while no override cursor is set, so the tests can use this to tell whether the
// window still holds one.
QCursor* Override() {
    return QGuiApplication::overrideCursor();
}

} // namespace

TEST_F(MessageWindowTest, ShownAtOnceNearTheCentre) {
    // Becomes null by itself when the window is deleted, so it can be checked after the scope has
    // ended.
    QPointer<QWidget> shown;
    {
        MessageWindow waiting("Načítám posudek"_vx);
        auto* form = dynamic_cast<TFMessage*>(waiting.Form());
        ASSERT_NE(form, nullptr);
        shown = form;
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(form->windowTitle(), "Zpráva programu Tamvaronix");
        EXPECT_EQ(form->Zprava1->text(), "Načítám posudek");
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // The top left corner lies 60 left of and 20 above the middle of the screen. On a screen
        // of 1920 by 1080 that is (900, 520).
        EXPECT_EQ(form->pos(), QPoint(screen.width() / 2 - 60, screen.height() / 2 - 20));
        EXPECT_FALSE(form->ProgressBar1->isVisible());
    }
    // The form is deleted through a posted event, and no event loop runs in the test, so the event
    // has to be delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(shown.isNull());
}

TEST_F(MessageWindowTest, SecondLineAndProgress) {
    MessageWindow waiting("Odesílám"_vx, "krok 1 z 3"_vx);
    auto* form = dynamic_cast<TFMessage*>(waiting.Form());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Zprava2->text(), "krok 1 z 3");
    const int twoLines = form->height();
    // An empty text folds the second line to height 0 and shrinks the form. The next text must
    // restore exactly the former height.
    waiting.ExtendedMessage(TVXString());
    EXPECT_EQ(form->Zprava2->height(), 0);
    EXPECT_LT(form->height(), twoLines);
    waiting.ExtendedMessage("krok 2 z 3"_vx);
    EXPECT_EQ(form->Zprava2->height(), form->Zprava1->height());
    EXPECT_EQ(form->height(), twoLines);

    waiting.ProgressBarShow();
    EXPECT_FALSE(form->ProgressBar1->isHidden());
    EXPECT_EQ(form->ProgressBar1->value(), 0);
    waiting.ProgressBarPosition(40);
    EXPECT_EQ(form->ProgressBar1->value(), 40);
    waiting.ProgressBarHide();
    // Showing the bar again starts from 0, not from the 40 it had when hidden.
    waiting.ProgressBarShow();
    EXPECT_EQ(form->ProgressBar1->value(), 0);
}

TEST_F(MessageWindowTest, CursorComesBack) {
    ASSERT_EQ(Override(), nullptr);
    {
        MessageWindow waiting("Počkejte"_vx, crHourGlass);
        ASSERT_NE(Override(), nullptr);
        EXPECT_EQ(Override()->shape(), Qt::WaitCursor);
        waiting.Hide();
        EXPECT_EQ(Override(), nullptr);
        // Qt keeps override cursors on a stack, so each one set may be given back only once. The
        // second Hide and the destructor must not take another.
        waiting.Hide();
    }
    EXPECT_EQ(Override(), nullptr);
    {
        // Without a cursor argument nothing is set, so there is nothing to give back.
        MessageWindow plain("Bez kurzoru"_vx);
        EXPECT_EQ(Override(), nullptr);
    }
    EXPECT_EQ(Override(), nullptr);
    // An exception leaving the scope closes the window too.
    QPointer<QWidget> shown;
    try {
        MessageWindow waiting("Chyba"_vx, crHourGlass);
        shown = waiting.Form()->FormWidget();
        // The window's destructor runs while the stack unwinds, and that is what restores the
        // cursor.
        throw std::runtime_error("x");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(Override(), nullptr);
    // Deletion may still be pending here, so a hidden form is accepted as well as a deleted one.
    EXPECT_FALSE(shown && shown->isVisible());
}
