// List boxes: item values and user pointers per line, the line operations and their refusals, the
// keys at the list's ends, focus entry, closing the owner form, dragging within the list and the
// drawing of plain and image lines.

#include "ControlTestKit.h"
#include "VXImageList.h"
#include "VXListBox.h"

#include <QMouseEvent>

using namespace kit;

namespace {

// The list stands between two edits, so that leaving it upwards or downwards has a visible target.
// Each test starts with three unsorted lines, nothing selected and the event counter at zero.
class ListBoxTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        // The record is for the next form constructed, so this call has to come before the form.
        SetNextFormData(record.get(), nullptr);
        form = new TTestForm();
        above = new TTestEdit(form, "A1");
        above->setGeometry(10, 10, 120, 20);
        list = new TVXListBox(form);
        list->setObjectName("Seznam");
        list->SetType(TVXListBox::tStrings);
        list->setGeometry(10, 40, 160, 100);
        below = new TTestEdit(form, "B1");
        below->setGeometry(10, 160, 120, 20);
        for (const char* t : {"Praha", "Brno", "Ostrava"})
            list->AddString(QString::fromUtf8(t));
        // Connected after the lines are added, so filling the list cannot count as a selection.
        list->OnSelect = [this](TVXWinControl*) { ++selects; };
        form->Loaded();
        Activate(form);
    }
    void TearDown() override {
        // The form takes its controls with it, and it has to go before the base class takes down
        // its own part.
        delete form;
        ControlTest::TearDown();
    }
    QStringList Texts() const {
        QStringList t;
        for (int i = 0; i < list->GetCount(); ++i)
            t << list->GetItemText(i);
        return t;
    }
    // In viewport coordinates, which is what Mouse expects. The position depends on the present
    // line heights, so it is asked for again after each change of the list.
    QPoint LineCentre(int i) const { return list->visualItemRect(list->item(i)).center(); }
    // The event is delivered at once, before the call returns. The button that caused it and the
    // buttons held are given separately: a move during a drag has no causing button but a held
    // one, and a release has a causing button that is no longer held.
    void Mouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, Qt::KeyboardModifiers mods,
               QPoint pos) {
        QWidget* vp = list->viewport();
        QMouseEvent e(type, QPointF(pos), QPointF(vp->mapToGlobal(pos)), button, held, mods);
        QApplication::sendEvent(vp, &e);
    }

    TTestForm* form = nullptr;
    TTestEdit* above = nullptr;
    TTestEdit* below = nullptr;
    TVXListBox* list = nullptr;
    int selects = 0;
};

} // namespace

TEST_F(ListBoxTest, LinesKeepValuesAndPointersByPosition) {
    EXPECT_EQ(list->Tag, TAG_VX_LISTBOX);
    EXPECT_EQ(list->NavMarks, NAV_TAKESFOCUS);
    // The list is emptied before OnClear is connected, so the counter later shows only the Clear
    // near the end of the test.
    list->Clear();
    int cleared = 0;
    list->OnClear = [&](TVXListBox*) { ++cleared; };
    // The argument types choose the overload. The value fills the low 16 bits; a 16-bit second
    // number fills the high word, while two 8-bit ones take bits 16 to 23 and 24 to 31. So 7, 2, 1
    // becomes 0x01020007 and 5, 3 becomes 0x00030005.
    EXPECT_EQ(list->AddItem("a", 5, uint16_t{3}), 0);
    EXPECT_EQ(list->AddItem("b", 7, uint8_t{2}, uint8_t{1}), 1);
    EXPECT_EQ(list->AddString("c"), 2);
    EXPECT_EQ(list->GetItemData(0), 5u | (3u << 16));
    EXPECT_EQ(list->GetItemData(1), 7u | (2u << 16) | (1u << 24));
    EXPECT_EQ(list->GetItemData(2), 0u);

    // The list keeps only the addresses, and the tests compare them without looking at what they
    // point to.
    int p0 = 0, p1 = 1, p2 = 2;
    EXPECT_TRUE(list->SetUserData(0, &p0));
    EXPECT_TRUE(list->SetUserData(1, &p1));
    EXPECT_TRUE(list->SetUserData(2, &p2));

    // Swapping exchanges texts and values, not the pointers.
    EXPECT_TRUE(list->SwapItems(0, 2));
    EXPECT_EQ(Texts(), (QStringList{"c", "b", "a"}));
    EXPECT_EQ(list->GetItemData(2), 5u | (3u << 16));
    EXPECT_EQ(list->GetUserData(0), &p0);

    // A copy is inserted; the pointers stay at their positions.
    EXPECT_TRUE(list->CopyItem(2, 0));
    EXPECT_EQ(Texts(), (QStringList{"a", "c", "b", "a"}));
    EXPECT_EQ(list->GetUserData(0), &p0);
    EXPECT_EQ(list->GetUserData(3), nullptr);
    // Copying a line onto itself is accepted but adds nothing.
    EXPECT_TRUE(list->CopyItem(1, 1));
    EXPECT_EQ(list->GetCount(), 4);

    // Deleting moves the following pointers up with their lines.
    EXPECT_TRUE(list->DeleteItem(0));
    EXPECT_TRUE(list->DeleteItem(0));
    EXPECT_EQ(Texts(), (QStringList{"b", "a"}));
    EXPECT_EQ(list->GetUserData(0), &p2);
    EXPECT_EQ(list->GetUserData(1), nullptr);

    // The value 0xFFFFFFFF means that only the text changes: the line keeps 5 and 3 from the time
    // it was added, carried along by the swap and the deletions.
    EXPECT_TRUE(list->ChangeItem(1, "z", 0xFFFFFFFF));
    EXPECT_EQ(list->GetItemText(1), "z");
    EXPECT_EQ(list->GetItemData(1), 5u | (3u << 16));
    EXPECT_TRUE(list->ChangeItemData(1, 42));
    list->UpdateItem("x", 1, 4);
    EXPECT_EQ(list->GetItemText(1), "x");
    EXPECT_EQ(list->GetItemData(1), 1u | (4u << 16));
    list->UpdateItem("never", 2, 0);
    EXPECT_EQ(Texts(), (QStringList{"b", "x"}));

    // Nothing selected, and positions that are no line's.
    EXPECT_EQ(list->GetCurSel(), -1);
    EXPECT_EQ(list->GetCurSelText(), QString());
    EXPECT_EQ(list->GetCurSelData(), 0xFFFFFFFFu);
    // Below the first line, exactly one past the last of the two lines, and far beyond. Changes
    // are refused with false, and reads give null, an empty text or 0xFFFFFFFF, which is also what
    // reading the selection gives when there is none.
    for (int bad : {-1, 2, 100}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(list->DeleteItem(bad));
        EXPECT_FALSE(list->SwapItems(0, bad));
        EXPECT_FALSE(list->CopyItem(bad, 0));
        EXPECT_FALSE(list->ChangeItem(bad, "q", 1));
        EXPECT_FALSE(list->ChangeItemData(bad, 1));
        EXPECT_FALSE(list->SetUserData(bad, &p0));
        EXPECT_EQ(list->GetUserData(bad), nullptr);
        EXPECT_EQ(list->GetItemText(bad), QString());
        EXPECT_EQ(list->GetItemData(bad), 0xFFFFFFFFu);
        EXPECT_EQ(list->SetCurSel(bad), -1);
    }
    EXPECT_EQ(Texts(), (QStringList{"b", "x"}));
    // Nothing done so far by program has raised OnSelect, the refused selections included.
    EXPECT_EQ(selects, 0);

    // Line heights from the top; below all lines the count.
    const int h = list->LineHeight(0);
    EXPECT_EQ(h, QFontMetrics(list->font()).height() + 2);
    EXPECT_EQ(list->ItemAtPos(0, h - 1), 0);
    EXPECT_EQ(list->ItemAtPos(0, h), 1);
    EXPECT_EQ(list->ItemAtPos(0, 5 * h), 2);

    list->SetAutoHeight(true);
    list->PerformAutoSizing();
    // The viewport is measured, without the frame, and it must hold the two lines exactly.
    EXPECT_EQ(list->viewport()->height(), 2 * h);

    list->Clear();
    EXPECT_EQ(cleared, 1);
    // In an empty list the count is 0, so the result looks like the first line; a caller has to
    // compare it with GetCount.
    EXPECT_EQ(list->ItemAtPos(0, 0), 0);
    list->AddString("n");
    // Position 0 had p2 before Clear. The new line must not inherit it, so Clear has to drop the
    // pointers with the lines.
    EXPECT_EQ(list->GetUserData(0), nullptr);
}

TEST_F(ListBoxTest, SortedListsAndSelectionEvents) {
    auto* sorted = new TVXListBox(form);
    // Sorting is switched on before the lines are added, so each one goes to its place on
    // insertion.
    sorted->SetSorted(true);
    for (const char* t : {"Zlín", "Brno", "Cheb"})
        sorted->AddString(QString::fromUtf8(t));
    EXPECT_EQ(sorted->GetItemText(0), "Brno");
    EXPECT_EQ(sorted->GetItemText(2), QString::fromUtf8("Zlín"));
    EXPECT_EQ(sorted->GetItemText(1).size(), 4);

    std::vector<int> seen;
    list->OnSelect = [&](TVXWinControl*) { seen.push_back(list->GetCurSel()); };
    EXPECT_EQ(list->SetCurSel(2, true), 2);
    EXPECT_EQ(list->SetCurSel(-1), -1);
    EXPECT_EQ(list->GetCurSel(), -1);
    // A click is the window's own change.
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, LineCentre(1));
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, Qt::NoModifier, LineCentre(1));
    // A press and a release on the same line together give a single event.
    EXPECT_EQ(seen, (std::vector<int>{2, 1}));
    EXPECT_EQ(list->GetCurSelText(), "Brno");

    // A long line is read back in 199 characters.
    const QString longText(250, QLatin1Char('x'));
    list->AddString(longText);
    EXPECT_EQ(list->GetItemText(3).size(), 199);
}

TEST_F(ListBoxTest, ArrowsLeaveAtTheEndsAndFocusEntersByDirection) {
    // An arrow that moves the selection raises OnSelect twice. One that leaves the list clears the
    // selection and raises nothing, and neither do the swallowed keys.
    struct Case {
        const char* name;
        int selected; // before the key; -1 none
        int key;
        int selectedAfter;
        int focusTo; // 0 the list, 1 above, 2 below
        int selectEvents;
    };
    const Case cases[] = {
        {"Up with nothing selected leaves upwards", -1, Qt::Key_Up, -1, 1, 0},
        {"Up on the first line leaves upwards", 0, Qt::Key_Up, -1, 1, 0},
        {"Up inside selects the line above", 2, Qt::Key_Up, 1, 0, 2},
        {"Down with nothing selected selects the first line", -1, Qt::Key_Down, 0, 0, 2},
        {"Down on the last line leaves downwards", 2, Qt::Key_Down, -1, 2, 0},
        {"Left is swallowed", 1, Qt::Key_Left, 1, 0, 0},
        {"Right is swallowed", 1, Qt::Key_Right, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Focus comes before the selection: entering the list with nothing selected selects a line
        // by itself, which would spoil the cases that start with -1. The counter is reset last, so
        // that only the key is counted.
        list->SetFocus();
        ASSERT_EQ(Focused(), list);
        list->SetCurSel(c.selected);
        selects = 0;
        Press(c.key);
        EXPECT_EQ(list->GetCurSel(), c.selectedAfter);
        QWidget* const targets[] = {list, above, below};
        EXPECT_EQ(Focused(), targets[c.focusTo]);
        EXPECT_EQ(selects, c.selectEvents);
    }

    // Entered with nothing selected: from below the last line, from above the first.
    list->SetCurSel(-1);
    // Which control had the focus before decides the line, so the edit is focused first and the
    // list afterwards. The events are processed before the selection is read.
    below->SetFocus();
    QApplication::processEvents();
    list->SetFocus();
    QApplication::processEvents();
    EXPECT_EQ(list->GetCurSel(), 2);
    list->SetCurSel(-1);
    above->SetFocus();
    list->SetFocus();
    QApplication::processEvents();
    EXPECT_EQ(list->GetCurSel(), 0);
}

TEST_F(ListBoxTest, EnterFiresSelectedOrEnterDownAndCtrlEnterClosesTheForm) {
    std::vector<int> chosen;
    int enters = 0;
    list->SetFocus();
    list->SetCurSel(1);
    // OnEnterDown is called only as long as OnSelected is not set. Once it is, Enter and a double
    // click go there with the line's number, and the counter stays at 1.
    list->OnEnterDown = [&](TVXListBox*) { ++enters; };
    Press(Qt::Key_Return);
    EXPECT_EQ(enters, 1);
    list->OnSelected = [&](TVXListBox*, int32_t index) { chosen.push_back(index); };
    Press(Qt::Key_Return);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, LineCentre(2));
    EXPECT_EQ(chosen, (std::vector<int>{1, 2}));
    EXPECT_EQ(enters, 1);

    // A form that refuses to close keeps its marker; one that closes tells Ctrl+Enter by Tag 1.
    bool allow = false;
    form->OnCloseQuery = [&](TVXForm*, bool& canClose) { canClose = allow; };
    list->SetFocus();
    Press(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->Tag, TAG_VX_FORM);
    allow = true;
    // Hiding instead of freeing keeps the form alive, so its Tag can be read after closing and
    // TearDown can delete it.
    form->OnClose = [](TVXForm*, TCloseAction& action) { action = caHide; };
    Press(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->Tag, 1);
    // Ctrl+Enter only closes the form: it does not also count as choosing the line.
    EXPECT_EQ(chosen.size(), 2u);
}

TEST_F(ListBoxTest, DraggingSwapsOrCopiesWithinTheList) {
    struct Case {
        const char* name;
        Qt::MouseButton button;
        Qt::KeyboardModifiers mods;
        bool selectOnMove;
        int moveBy; // pixels before the drop
        QStringList after;
        int selectedAfter;
    };
    const Case cases[] = {
        {"Ctrl and the left button move by swapping",
         Qt::LeftButton,
         Qt::ControlModifier,
         false,
         30,
         {"Ostrava", "Brno", "Praha"},
         2},
        {"Ctrl and the right button copy",
         Qt::RightButton,
         Qt::ControlModifier,
         false,
         30,
         {"Praha", "Brno", "Praha", "Ostrava"},
         2},
        {"SelectOnMouseMove starts a drag without Ctrl",
         Qt::LeftButton,
         Qt::NoModifier,
         true,
         30,
         {"Ostrava", "Brno", "Praha"},
         2},
        {"a plain press drags nothing",
         Qt::LeftButton,
         Qt::NoModifier,
         false,
         30,
         {"Praha", "Brno", "Ostrava"},
         -2},
        {"three pixels are below the threshold",
         Qt::LeftButton,
         Qt::ControlModifier,
         false,
         3,
         {"Praha", "Brno", "Ostrava"},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The lines are rebuilt for each case, because the cases before may have reordered them or
        // added one.
        list->Clear();
        for (const char* t : {"Praha", "Brno", "Ostrava"})
            list->AddString(t);
        list->SetSelectOnMouseMove(c.selectOnMove);
        list->SetCurSel(0);
        const QPoint from = LineCentre(0);
        const QPoint to = c.moveBy == 3 ? from + QPoint(0, 3) : LineCentre(2);
        Mouse(QEvent::MouseButtonPress, c.button, c.button, c.mods, from);
        // Past the threshold on the way, unless the case stays below it.
        Mouse(QEvent::MouseMove, Qt::NoButton, c.button, c.mods, from + QPoint(0, std::min(c.moveBy, 5)));
        Mouse(QEvent::MouseMove, Qt::NoButton, c.button, c.mods, to);
        Mouse(QEvent::MouseButtonRelease, c.button, Qt::NoButton, c.mods, to);
        EXPECT_EQ(Texts(), c.after);
        if (c.selectedAfter != -2) {
            EXPECT_EQ(list->GetCurSel(), c.selectedAfter);
        }
    }

    // A drop outside the lines changes nothing.
    list->Clear();
    for (const char* t : {"Praha", "Brno"})
        list->AddString(t);
    list->SetCurSel(0);
    // Two lines do not fill the 100 pixel high list, so a point just above the bottom edge is
    // below them both.
    const QPoint empty(20, list->viewport()->height() - 2);
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier, LineCentre(0));
    Mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, Qt::ControlModifier, empty);
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, Qt::ControlModifier, empty);
    EXPECT_EQ(Texts(), (QStringList{"Praha", "Brno"}));

    // Moving the mouse alone selects the line under it.
    list->SetSelectOnMouseMove(true);
    Mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, Qt::NoModifier, LineCentre(1));
    EXPECT_EQ(list->GetCurSel(), 1);
}

TEST_F(ListBoxTest, LinesAreDrawnInTheListColoursWithImagesAndTheSecondFont) {
    // Plain lines: an unfocused selection is silver, or looks unselected with HideSelection.
    below->SetFocus();
    QApplication::processEvents();
    list->SetCurSel(1);
    const QRect line1 = list->visualItemRect(list->item(1));
    QImage shot = list->viewport()->grab().toImage();
    // Read near the right edge of the line, where the short text does not reach, so the pixel
    // shows the background.
    EXPECT_EQ(shot.pixelColor(line1.right() - 2, line1.center().y()), VXColor(0xC0C0C0));
    list->HideSelection = true;
    shot = list->viewport()->grab().toImage();
    EXPECT_EQ(shot.pixelColor(line1.right() - 2, line1.center().y()), VXColor(Globals->ListColor));
    list->SetFocus();
    QApplication::processEvents();
    shot = list->viewport()->grab().toImage();
    EXPECT_EQ(shot.pixelColor(line1.right() - 2, line1.center().y()), VXColor(Globals->ListSelColor));

    // Image lines: the image at the left edge one pixel down, the selected line's from the second
    // list while focused; the text after the image width, bold lines in the second font.
    auto* images = new TVXImageList(16, 16, form);
    // Both images in this list are blue, while the ordinary list has red and green. Blue in a line
    // therefore proves that the second list was used, whatever the image number.
    auto* selectedImages = new TVXImageList(16, 16, form);
    for (QColor c : {QColor(Qt::red), QColor(Qt::darkGreen)}) {
        QPixmap p(16, 16);
        p.fill(c);
        images->Add(p);
    }
    QPixmap blue(16, 16);
    blue.fill(Qt::blue);
    selectedImages->Add(blue);
    selectedImages->Add(blue);
    list->Clear();
    list->SetType(TVXListBox::tImageList);
    list->SetImages(images);
    list->SetImagesSelected(selectedImages);
    QFont bold = list->font();
    bold.setBold(true);
    list->SetFont2(bold, 0x0000C0);
    // After the value come the image number and a switch for the second font. Only "Garáž" has the
    // switch set, so only that line may show the second colour.
    list->AddItem(QString::fromUtf8("Rodinný dům"), 1, uint8_t{0}, uint8_t{0});
    list->AddItem(QString::fromUtf8("Garáž"), 2, uint8_t{1}, uint8_t{1});
    list->AddItem(QString::fromUtf8("Pozemek"), 3, uint8_t{1}, uint8_t{0});
    list->SetCurSel(2);
    // The height is chosen so that the viewport holds exactly three lines of 16 pixels, the height
    // of the images, and all three are painted.
    list->resize(220, 3 * 16 + 2 * list->frameWidth());
    EXPECT_EQ(list->LineHeight(0), 16);
    shot = list->viewport()->grab().toImage();
    const QRect r0 = list->visualItemRect(list->item(0)), r1 = list->visualItemRect(list->item(1)),
                r2 = list->visualItemRect(list->item(2));
    EXPECT_EQ(r1.top(), 16);
    EXPECT_EQ(shot.pixelColor(r0.left() + 4, r0.top() + 4), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(r1.left() + 4, r1.top() + 4), QColor(Qt::darkGreen));
    EXPECT_EQ(shot.pixelColor(r2.left() + 4, r2.top() + 4), QColor(Qt::blue));
    // The top row of pixels in the line is still background, which shows that the image starts one
    // pixel lower.
    EXPECT_EQ(shot.pixelColor(r0.left() + 4, r0.top()), VXColor(Globals->ListColor));
    // The second font's colour appears only in the line that uses it.
    auto hasColour = [&](const QRect& r, const QColor& c) {
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left() + 16; x < r.right(); ++x)
                if (shot.pixelColor(x, y) == c) return true;
        return false;
    };
    EXPECT_TRUE(hasColour(r1, VXColor(0x0000C0)));
    EXPECT_FALSE(hasColour(r0, VXColor(0x0000C0)));

    // AutoWidth: the list widens to a drawn line's text + 30.
    list->SetAutoWidth(true);
    const QString wide = QString::fromUtf8("Stavební pozemek v zastavěném území obce");
    list->AddItem(wide, 4, uint8_t{0}, uint8_t{0});
    // The width is taken from lines as they are painted, so the list is first made high enough for
    // the new fourth line. The grab then paints it, and the events are processed before the width
    // is read.
    list->resize(list->width(), 4 * 16 + 2 * list->frameWidth());
    QApplication::processEvents();
    list->viewport()->grab();
    QApplication::processEvents();
    EXPECT_EQ(list->width(), QFontMetrics(list->font()).horizontalAdvance(wide) + 30);

    // Icon lines: the icon of the line's number in the icon table, the text 6 pixels after it.
    auto* icons = new TVXListBox(form);
    icons->setGeometry(200, 200, 150, 60);
    QPixmap yellow(16, 16);
    yellow.fill(Qt::yellow);
    // AddIcon returns the line's position, and the number of its icon is kept as the line's value:
    // 1 for the second line.
    EXPECT_EQ(icons->AddIcon("Stavba", QIcon(blue)), 0);
    EXPECT_EQ(icons->AddIcon("Pozemek", QIcon(yellow)), 1);
    EXPECT_EQ(icons->GetItemData(1), 1u);
    EXPECT_EQ(icons->LineHeight(0), 18);
    icons->show();
    const QImage iconShot = icons->viewport()->grab().toImage();
    // Lines are 18 pixels high for a 16 pixel icon. The second line starts at 18, its icon one
    // pixel lower, and 4 more pixels reach well inside it.
    EXPECT_EQ(iconShot.pixelColor(4, 18 + 1 + 4), QColor(Qt::yellow));
    EXPECT_EQ(iconShot.pixelColor(4, 0), VXColor(Globals->ListColor));
    const QString dir = QString::fromUtf8(testutils::SandboxDir().c_str());
    EXPECT_TRUE(form->grab().save(dir + "/listbox.png"));
}
