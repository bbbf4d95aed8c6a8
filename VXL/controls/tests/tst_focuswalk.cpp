// The geometric focus walk: arrows, Tab and Shift+Tab across a grid of edits, the picker's row and
// span rules, containers entered from their near edge, the skip orders with manual targets, and
// the page, Home and End keys within a scroll box.

#include "GridForm.h"
#include "VXScrollBox.h"

#include <QScrollBar>
#include <QTabWidget>

using namespace kit;

class FocusWalkTest : public GridTest {};

TEST_F(FocusWalkTest, ArrowsAndTabAcrossTheGrid) {
    struct Row {
        const char* from;
        int key;
        Qt::KeyboardModifiers mods;
        const char* to;
    };
    const Row rows[] = {
        {"B1", Qt::Key_Right, Qt::NoModifier, "B2"},
        {"B2", Qt::Key_Right, Qt::NoModifier, "B2"}, // the last of a row moves nowhere
        {"B2", Qt::Key_Left, Qt::NoModifier, "B1"},
        {"A2", Qt::Key_Down, Qt::NoModifier, "B2"},
        {"B1", Qt::Key_Up, Qt::NoModifier, "A1"},
        {"A1", Qt::Key_Up, Qt::NoModifier, "A1"},
        {"C1", Qt::Key_Down, Qt::NoModifier, "C1"},
        {"B2", Qt::Key_Up, Qt::ControlModifier, "A2"},
        {"A2", Qt::Key_Tab, Qt::NoModifier, "B1"}, // Tab at a row's end: the next row's first
        {"A1", Qt::Key_Tab, Qt::NoModifier, "A2"},
        {"C2", Qt::Key_Tab, Qt::NoModifier, "C2"}, // the last control of the last row stays
        {"B1", Qt::Key_Tab, Qt::ShiftModifier, "A2"},
        {"B1", Qt::Key_Backtab, Qt::ShiftModifier, "A2"},
        {"A1", Qt::Key_Tab, Qt::ShiftModifier, "A1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.from) + " -> " + row.to);
        FocusOn(row.from);
        Press(row.key, row.mods);
        EXPECT_EQ(Focused(), E(row.to));
    }
}

TEST_F(FocusWalkTest, TabAndEscapeNeverArriveAsCharacters) {
    FocusOn("A2");
    Type("ab");
    Press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(Focused(), E("A1"));
    EXPECT_EQ(Stored("A2"), "ab");
    Type("c");
    Press(Qt::Key_Escape);
    Press(Qt::Key_Tab);
    EXPECT_EQ(E("A1")->text(), "A1-value");
    EXPECT_EQ(Stored("A1"), "A1-value");
}

TEST_F(FocusWalkTest, SkipOrdersAndManualTargets) {
    struct Row {
        eSkipOrder order;
        bool manualSet;
        const char* to;
    };
    const Row rows[] = {
        {soAlwaysAuto, true, "B2"},  {soFirstAuto, true, "B2"},    {soAlwaysManual, true, "C1"},
        {soFirstManual, true, "C1"}, {soFirstManual, false, "B2"}, {soAlwaysManual, false, "B1"},
        {soSendMessage, true, "B1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(int(row.order));
        TTestEdit* b1 = E("B1");
        b1->SkipOrder = row.order;
        b1->aaRight = row.manualSet ? E("C1") : nullptr;
        FocusOn("B1");
        Press(Qt::Key_Right);
        EXPECT_EQ(Focused(), E(row.to));
    }
}

TEST_F(FocusWalkTest, ManualTargetsForgetDestroyedControls) {
    E("A1")->aaDown = E("C2");
    delete E("C2");
    EXPECT_TRUE(E("A1")->aaDown.isNull());
    E("A1")->SkipOrder = soAlwaysManual;
    FocusOn("A1");
    Press(Qt::Key_Down);
    EXPECT_EQ(Focused(), E("A1"));
}

// Plain edits placed for the picker's rules, on a form of their own.
class PickerTest : public ControlTest {
protected:
    TTestEdit* Add(const char* name, int x, int y, int w = 100, int h = 20, QWidget* parent = nullptr) {
        auto* e = new TTestEdit(parent ? parent : &form, name);
        e->setGeometry(x, y, w, h);
        return e;
    }
    TTestForm form;
};

TEST_F(PickerTest, RowsWithinFourPixelsAndVerticalSpans) {
    TTestEdit* left = Add("L", 10, 10);
    TTestEdit* near = Add("N", 150, 13);
    EXPECT_EQ(FindNeighbourControl(left, fdRight), near);
    // 6 pixels lower and shorter than the left edit: within its span it is reached.
    near->setGeometry(150, 16, 100, 12);
    EXPECT_EQ(FindNeighbourControl(left, fdRight), near);
    // 6 pixels lower and as tall: neither within nor spanning.
    near->setGeometry(150, 16, 100, 20);
    EXPECT_EQ(FindNeighbourControl(left, fdRight), nullptr);
}

TEST_F(PickerTest, DownPicksTheSmallestEdgeOffsetInARow) {
    TTestEdit* top = Add("T", 100, 10);
    Add("D1", 10, 62);
    TTestEdit* best = Add("D2", 95, 64);
    Add("D3", 200, 61); // highest, but farther along
    EXPECT_EQ(FindNeighbourControl(top, fdDown), best);
}

TEST_F(PickerTest, UpEntersAContainerFromItsBottom) {
    auto* box = new QWidget(&form);
    box->setProperty("VXNavMarks", 1);
    box->setGeometry(10, 10, 300, 100);
    Add("G1", 10, 10, 100, 20, box);
    TTestEdit* lowest = Add("G2", 10, 60, 100, 20, box);
    TTestEdit* below = Add("U", 20, 150);
    EXPECT_EQ(FindNeighbourControl(below, fdUp), lowest);
    // And out of it again, downwards, to the control below the container.
    EXPECT_EQ(FindNeighbourControl(lowest, fdDown), below);
    // A hidden or disabled control is passed over; a container of none of them is never entered.
    lowest->setEnabled(false);
    EXPECT_EQ(VXNavMarks(box), 1u);
    EXPECT_EQ(FindNeighbourControl(below, fdUp)->objectName(), "G1");
}

TEST_F(PickerTest, NoMarksNoCandidate) {
    TTestEdit* a = Add("A", 10, 10);
    TTestEdit* b = Add("B", 150, 10);
    b->NavMarks = NAV_TAKESFOCUS; // a list box: focusable, never reached by the walk
    EXPECT_EQ(FindNeighbourControl(a, fdRight), nullptr);
}

// A scroll box of 20 rows (containers of two edits each, 30 pixels high) in a form.
class ScrollWalkTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        form = new TTestForm();
        form->resize(300, 220);
        box = new TVXScrollBox(form, form);
        box->setGeometry(0, 0, 300, 200);
        for (int r = 0; r < 20; ++r) {
            auto* row = new QWidget(box->Content());
            row->setProperty("VXNavMarks", 1);
            row->setGeometry(0, 30 * r, 280, 30);
            for (int c = 0; c < 2; ++c) {
                auto* e = new TTestEdit(row, nullptr, form);
                e->setObjectName(QString("R%1C%2").arg(r).arg(c));
                e->setGeometry(5 + 130 * c, 5, 120, 20);
            }
        }
        box->FitContent();
        form->Loaded();
        Activate(form);
    }
    void TearDown() override {
        delete form;
        ControlTest::TearDown();
    }
    QWidget* Edit(int r, int c) const { return form->findChild<QWidget*>(QString("R%1C%2").arg(r).arg(c)); }
    void Start(int r, int c) {
        FocusControl(Edit(r, c));
        ASSERT_EQ(Focused(), Edit(r, c));
    }
    TTestForm* form = nullptr;
    TVXScrollBox* box = nullptr;
};

TEST_F(ScrollWalkTest, DownScrollsTheFocusedControlIntoView) {
    Start(0, 1);
    for (int i = 0; i < 9; ++i) {
        Press(Qt::Key_Down);
        ASSERT_EQ(Focused(), Edit(i + 1, 1)) << i << " " << Focused()->objectName().toStdString();
    }
    EXPECT_EQ(Focused(), Edit(9, 1));
    const QRect inView(Edit(9, 1)->mapTo(box->viewport(), QPoint()), Edit(9, 1)->size());
    EXPECT_TRUE(box->viewport()->rect().contains(inView));
    // Kept clear of the bottom edge by the vertical margin.
    EXPECT_LE(inView.bottom() + box->VertMargin, box->viewport()->height());
    EXPECT_GT(box->verticalScrollBar()->value(), 0);
}

TEST_F(ScrollWalkTest, PageHomeAndEnd) {
    Start(2, 0);
    Press(Qt::Key_End);
    EXPECT_EQ(Focused()->objectName().left(3), "R19");
    Press(Qt::Key_Home);
    EXPECT_EQ(Focused()->objectName().left(2), "R0");
    Start(0, 0);
    Press(Qt::Key_PageDown);
    const QString afterPage = Focused()->objectName();
    EXPECT_NE(afterPage.left(2), "R0");
    EXPECT_TRUE(afterPage.startsWith("R5") || afterPage.startsWith("R6")) << afterPage.toStdString();
    Press(Qt::Key_PageUp);
    EXPECT_EQ(Focused()->objectName().left(2), "R0");
    // Page down at the end of the content lands on the last row.
    Start(18, 0);
    Press(Qt::Key_PageDown);
    EXPECT_EQ(Focused()->objectName().left(3), "R19");
}

TEST_F(PickerTest, PagesOfATabWidgetAreSeenThroughItsStack) {
    auto* tabs = new QTabWidget(&form);
    tabs->setProperty("VXNavMarks", 1);
    tabs->setGeometry(10, 10, 300, 150);
    auto* page = new QWidget();
    page->setProperty("VXNavMarks", 1);
    tabs->addTab(page, "Strana");
    TTestEdit* inside = Add("P", 10, 10, 100, 20, page);
    TTestEdit* below = Add("B", 20, 200);
    form.show();
    EXPECT_EQ(NavParent(page), tabs);
    EXPECT_EQ(FindNeighbourControl(below, fdUp), inside);
    EXPECT_EQ(FindNeighbourControl(inside, fdDown), below);
}
