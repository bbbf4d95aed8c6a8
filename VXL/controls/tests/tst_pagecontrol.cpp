// The page control: page changes by mouse and Alt+arrows asked first and undone through a real
// stack, the arrows' manual targets and neighbours, characters for the page's rich-text control
// and the tab colours.

#include "ControlTestKit.h"
#include "VXPageControl.h"
#include "VXScrollBox.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QWheelEvent>

using namespace kit;

namespace {

// Tests a page control through its tab bar, with three pages and an edit below as the neighbour to
// leave for. Mouse clicks and Alt with an arrow ask a handler before they change the page, and an
// accepted change is recorded when an undo stack is set. Plain arrows also change pages but can
// leave the control at its edges. The remaining tests cover what the tab bar passes on to the
// active page, characters and the wheel, and the colours that show its focus. SetUp leaves the
// focus on the tab bar, so a test can press keys at once.
class PageControlTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        // Sets the data for the next form made, so it has to stand before the constructor.
        SetNextFormData(record.get(), nullptr);
        form = new TTestForm();
        form->resize(400, 300);
        pages = new TVXPageControl(form);
        pages->setObjectName("Stranky");
        pages->setGeometry(10, 10, 300, 200);
        for (const char* caption : {"Popis", "Výpočet", "Poznámky"}) {
            auto* page = new QWidget;
            pages->AddPage(page, QString::fromUtf8(caption));
        }
        below = new TTestEdit(form, "A1");
        below->setGeometry(10, 230, 120, 20);
        form->Loaded();
        Activate(form);
        pages->TabBar()->setFocus();
    }
    void TearDown() override {
        // The tests' stacks are locals and gone by now, so the global pointer is cleared before
        // the form is deleted.
        Globals->UndoStack = nullptr;
        delete form;
        ControlTest::TearDown();
    }
    void ClickTab(int i) {
        // A real mouse event, so the change takes the user's path with its question and its undo
        // entry.
        QTest::mouseClick(pages->TabBar(), Qt::LeftButton, {}, pages->TabBar()->tabRect(i).center());
    }
    TTestForm* form = nullptr;
    TVXPageControl* pages = nullptr;
    TTestEdit* below = nullptr;
};

} // namespace

TEST_F(PageControlTest, ChangesAreAskedRecordedUndoneAndRedone) {
    TVXUndoStack stack;
    Globals->UndoStack = &stack;
    int changes = 0;
    bool allow = true;
    pages->OnChange = [&](TVXPageControl*) { ++changes; };
    pages->OnChanging = [&](TVXPageControl*, bool& ok) { ok = allow; };

    ClickTab(2);
    EXPECT_EQ(pages->currentIndex(), 2);
    EXPECT_EQ(changes, 1);
    // Fatal because the entry itself is read next.
    ASSERT_EQ(stack.UndoList().size(), 1u);
    EXPECT_EQ(stack.UndoList()[0].Source, 10);
    EXPECT_STREQ(stack.UndoList()[0].Description, "Změna aktivní záložky");

    allow = false;
    // A refused change leaves both the page and the stack as they were.
    ClickTab(1);
    EXPECT_EQ(pages->currentIndex(), 2);
    EXPECT_EQ(stack.UndoList().size(), 1u);
    allow = true;

    Press(Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(pages->currentIndex(), 1);
    EXPECT_EQ(changes, 2);
    // The pages went 0, 2, 1, so undo leads back through 2 to 0, and redo repeats 2 and 1.
    stack.Undo();
    EXPECT_EQ(pages->currentIndex(), 2);
    stack.Undo();
    EXPECT_EQ(pages->currentIndex(), 0);
    EXPECT_EQ(changes, 2); // replays raise no OnChange
    stack.Redo();
    EXPECT_EQ(pages->currentIndex(), 2);
    stack.Redo();
    EXPECT_EQ(pages->currentIndex(), 1);

    // An entry whose page is gone keeps the page shown.
    ClickTab(2);
    ClickTab(0); // records 2
    // Pages 0 and 1 remain, while the newest entry still asks for 2.
    pages->removeTab(2);
    stack.Undo();
    EXPECT_EQ(pages->currentIndex(), 0);

    // Without a stack nothing is recorded.
    Globals->UndoStack = nullptr;
    const size_t n = stack.UndoList().size();
    ClickTab(1);
    EXPECT_EQ(stack.UndoList().size(), n);
}

TEST_F(PageControlTest, AltArrowsStopAtTheEndsAndAreConsumed) {
    Press(Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(pages->currentIndex(), 0);
    Press(Qt::Key_Right, Qt::AltModifier);
    Press(Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(pages->currentIndex(), 2);
    // At the last page the key does nothing, yet it is used up: it must not move the focus out of
    // the tab bar.
    Press(Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(pages->currentIndex(), 2);
    EXPECT_EQ(Focused(), pages->TabBar());
}

TEST_F(PageControlTest, ArrowsLeaveTowardsTargetsAndNeighbours) {
    auto* left = new TTestEdit(form, "A2");
    // Lies to the right of the pages, so only the manual target can bring the focus here, not its
    // position.
    left->setGeometry(320, 10, 60, 20);
    // The form is already visible, and a child added afterwards stays hidden until it is shown.
    left->show();
    // Without a target Left on the first page stays; on another page it selects the previous.
    Press(Qt::Key_Left);
    EXPECT_EQ(Focused(), pages->TabBar());
    pages->aaLeft = left;
    // Moves to the second page, where Left has a page to go back to and must prefer it to the
    // target.
    Press(Qt::Key_Right);
    EXPECT_EQ(pages->currentIndex(), 1);
    Press(Qt::Key_Left);
    EXPECT_EQ(pages->currentIndex(), 0);
    EXPECT_EQ(Focused(), pages->TabBar());
    // On the first page no previous one is left, so this time the target is used.
    Press(Qt::Key_Left);
    EXPECT_EQ(Focused(), left);

    // Down goes to the neighbour below even with a manual target.
    pages->TabBar()->setFocus();
    pages->aaDown = left;
    Press(Qt::Key_Down);
    EXPECT_EQ(Focused(), below);
}

TEST_F(PageControlTest, CharactersGoToTheRichTextOfTheActivePage) {
    QWidget* page = pages->widget(1);
    auto* frame = new QWidget(page);
    // The rich-text control is found by tag inside a tagged frame, so a plain line edit can stand
    // in for it.
    frame->setProperty("VXTag", static_cast<int32_t>(TAG_VX_FRAME));
    auto* rich = new QLineEdit(frame);
    rich->setProperty("VXTag", static_cast<int32_t>(TAG_VX_RICHTEXT));
    pages->setCurrentIndex(1);
    pages->TabBar()->setFocus();
    // The character typed on the tab bar moves the focus and must also arrive in the text.
    Type("k");
    EXPECT_EQ(Focused(), rich);
    EXPECT_EQ(rich->text(), "k");
}

TEST_F(PageControlTest, TabsPaintInTheTabColours) {
    pages->setCurrentIndex(1);
    auto colourAt = [&](int tab) {
        // A new picture for each call, because the colours depend on the focus at that moment.
        const QImage img = pages->TabBar()->grab().toImage();
        const QRect r = pages->TabBar()->tabRect(tab);
        return img.pixelColor(r.left() + 3, r.top() + 3);
    };
    pages->TabBar()->setFocus();
    // The active tab is blue while the tab bar has the focus and falls back to the shadow colour
    // without it.
    EXPECT_EQ(colourAt(1), VXColor(0xFF0000)); // blue
    EXPECT_EQ(colourAt(0), VXColor(GetSystemColor(COLOR_BTNFACE)));
    const QString dir = QString::fromUtf8(testutils::SandboxDir().c_str());
    EXPECT_TRUE(form->grab().save(dir + "/pagecontrol.png"));
    below->setFocus();
    EXPECT_EQ(colourAt(1), VXColor(GetSystemColor(COLOR_BTNSHADOW)));
    EXPECT_EQ(pages->GetAbsoluteIndex(1), 1);
    pages->setTabVisible(0, false);
    // The argument counts visible tabs only: with the first one hidden, visible 0 is page 1. An
    // index out of range gives -1.
    EXPECT_EQ(pages->GetAbsoluteIndex(0), 1);
    EXPECT_EQ(pages->GetAbsoluteIndex(5), -1);
}

TEST_F(PageControlTest, TheWheelScrollsThePagesOnlyScrollBox) {
    auto* box = new TVXScrollBox(nullptr, pages->widget(0));
    box->setGeometry(0, 0, 280, 150);
    auto* deep = new QWidget(box->Content());
    // Reaches down to 1120 in a box 150 high, which gives the scroll bar a range.
    deep->setGeometry(0, 1100, 50, 20);
    box->show();
    QApplication::processEvents();
    box->FitContent();
    ASSERT_EQ(VXTag(box), TAG_VX_SCROLLBOX);
    // Without a range the value would stay 0 and the wheel check below would say nothing.
    ASSERT_GT(box->verticalScrollBar()->maximum(), 0);
    auto wheel = [&] {
        // A delta of -120 is one notch downwards, sent straight to the tab bar.
        QWheelEvent e(QPointF(5, 5), pages->TabBar()->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(pages->TabBar(), &e);
    };
    wheel();
    const int scrolled = box->verticalScrollBar()->value();
    EXPECT_GT(scrolled, 0);
    EXPECT_EQ(pages->currentIndex(), 0); // the wheel changes no page

    // With a second control on the page nothing scrolls.
    auto* extra = new QWidget(pages->widget(0));
    // The control counts even though it lies below the box and is not shown explicitly.
    extra->setGeometry(0, 160, 10, 10);
    wheel();
    EXPECT_EQ(box->verticalScrollBar()->value(), scrolled);
}

TEST_F(PageControlTest, EnterActsAsTabAndEscapeClosesTheForm) {
    Press(Qt::Key_Return);
    // Asks only that the focus left, not where it went.
    EXPECT_NE(Focused(), pages->TabBar());
    pages->TabBar()->setFocus();
    Press(Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
}
