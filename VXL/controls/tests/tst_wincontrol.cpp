// The control base: status changes with their events, hooks and colours, keys forwarded to a grid
// or sheet, the sheet hand-over on focus gain, scaling and copying from a pattern.

#include "GridForm.h"
#include "VXFrame.h"

using namespace kit;

namespace {

// Stands for a grid or a sheet: records the library messages it receives.
class Receiver : public QWidget {
public:
    using QWidget::QWidget;
    // A library message is recorded and marked as handled, and does not reach QWidget; everything
    // else is passed on, so the widget still behaves normally.
    bool event(QEvent* e) override {
        if (auto* m = dynamic_cast<TVXMessageEvent*>(e)) {
            got.push_back({m->Msg, m->WParam, m->LParam});
            m->Handled = true;
            return true;
        }
        return QWidget::event(e);
    }
    struct Msg {
        uint32_t msg;
        intptr_t w, l;
        // The memberwise comparison lets a test check a whole message, number and both parameters,
        // at once.
        bool operator==(const Msg&) const = default;
    };
    std::vector<Msg> got;
};

// The log is reached through a function because the hooks capture nothing. It outlives a single
// test, so a test that uses it has to clear it first.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

class WinControlTest : public GridTest {};

} // namespace

TEST_F(WinControlTest, StatusEventsThenHooks) {
    Calls().clear();
    Globals->OnControlActive = [](QWidget* w) {
        Calls().push_back("active hook " + w->objectName().toStdString());
    };
    Globals->OnControlEdited = [](QWidget*) { Calls().push_back("edited hook"); };
    Globals->OnControlLeave = [](QWidget*) { Calls().push_back("leave hook"); };
    TTestEdit* b1 = E("B1");
    b1->OnActive = [](TVXWinControl*) { Calls().push_back("active"); };
    b1->OnEdited = [](TVXWinControl*) { Calls().push_back("edited"); };
    b1->OnInactive = [](TVXWinControl*) { Calls().push_back("inactive"); };
    FocusOn("B1");
    Type("q");
    // Up leaves B1 for A1, which brings the leaving events of one and the activation of the other
    // in a single key.
    Press(Qt::Key_Up);
    // The control that the window's activation focused leaves first.
    const std::vector<std::string> expected = {"leave hook",  "active",   "active hook B1", "edited",
                                               "edited hook", "inactive", "leave hook",     "active hook A1"};
    // For each change the control's own event comes before the global hook, and the old control is
    // finished before the new one is activated. A1 has no handlers of its own, so it shows only in
    // the hook.
    EXPECT_EQ(Calls(), expected);
}

TEST_F(WinControlTest, ColourOnDeactivation) {
    auto* frame = new TVXFrame(form, form);
    frame->setPalette(QPalette(Qt::darkGreen));
    auto* onFrame = new TTestEdit(frame, "F", frame);
    struct Row {
        const char* name;
        bool enabled, transparent, useInactive;
        QWidget* parent;
        uint32_t expected;
    };
    const uint32_t green = VXColorRef(QColor(Qt::darkGreen));
    // The rows show which rule wins: disabled beats the control's own inactive colour, the own
    // colour beats the global one, and a transparent control takes the colour of its parent.
    const Row rows[] = {
        {"enabled", true, false, false, form, Globals->InactiveColor},
        {"own inactive colour", true, false, true, form, 0x123456},
        {"transparent on a frame", true, true, false, frame, green},
        {"disabled", false, false, true, form, Globals->DisabledColor},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // C1 serves three of the rows, so every property is written again before SetInactive picks
        // the colour.
        TTestEdit* e = row.parent == frame ? onFrame : E("C1");
        e->setEnabled(row.enabled);
        e->Transparent = row.transparent;
        // The own colour is set in each row but counts only together with InactiveColorUse, as the
        // first row shows.
        e->InactiveColor = 0x123456;
        e->InactiveColorUse = row.useInactive;
        e->SetInactive();
        EXPECT_EQ(e->Color, row.expected);
        EXPECT_EQ(e->palette().color(QPalette::Base), VXColor(row.expected));
    }
}

TEST_F(WinControlTest, InactiveColourSettersRepaintOnlyWhenInactive) {
    TTestEdit* c2 = E("C2");
    c2->SetInactiveColor(0x00FF00);
    EXPECT_EQ(c2->Color, Globals->InactiveColor); // not in use yet
    c2->SetInactiveColorUse(true);
    EXPECT_EQ(c2->Color, 0x00FF00u);
    FocusOn("C2");
    // While the control has the focus the setter must not repaint it: the active colour stays.
    c2->SetInactiveColorUse(false);
    EXPECT_EQ(c2->Color, Globals->ActiveColor);
}

TEST_F(WinControlTest, KeysOfAGridPatternGoToTheGrid) {
    Receiver grid(form);
    TTestEdit* pattern = E("C1");
    pattern->ControlFunction = cfGridPattern;
    pattern->ControlMaster = &grid;
    FocusOn("C1");
    struct Row {
        int key;
        Qt::KeyboardModifiers mods;
        Receiver::Msg msg;
    };
    // The command number travels in WParam, and Control changes it: Down is 3, with Control 9.
    // Shift with Tab keeps the number 4 and sets LParam to 1. A letter goes as a different message
    // with its character code.
    const Row rows[] = {
        {Qt::Key_Left, Qt::NoModifier, {WM_GRID_COMMAND, 0, 0}},
        {Qt::Key_Down, Qt::NoModifier, {WM_GRID_COMMAND, 3, 0}},
        {Qt::Key_Down, Qt::ControlModifier, {WM_GRID_COMMAND, 9, 0}},
        {Qt::Key_Tab, Qt::NoModifier, {WM_GRID_COMMAND, 4, 0}},
        {Qt::Key_Tab, Qt::ShiftModifier, {WM_GRID_COMMAND, 4, 1}},
        {Qt::Key_PageDown, Qt::NoModifier, {WM_GRID_COMMAND, 11, 0}},
        {Qt::Key_End, Qt::NoModifier, {WM_GRID_COMMAND, 13, 0}},
        {Qt::Key_V, Qt::ControlModifier, {WM_GRID_COMMAND, 14, 0}},
        {Qt::Key_K, Qt::NoModifier, {WM_GRID_INC, 'k', 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        grid.got.clear();
        // The status is put back before each key, so that no row depends on what the previous key
        // did to the pattern.
        pattern->SetMStatus(stActive);
        Press(row.key, row.mods);
        ASSERT_EQ(grid.got.size(), 1u);
        EXPECT_EQ(grid.got[0], row.msg);
        EXPECT_EQ(Focused(), pattern);
    }
    EXPECT_EQ(pattern->text(), "C1-value"); // the pattern itself types nothing

    // A live cell editor forwards Insert with its own handle; a button pattern swallows characters.
    grid.got.clear();
    pattern->ControlFunction = cfGridControl;
    Press(Qt::Key_Insert);
    ASSERT_EQ(grid.got.size(), 1u);
    EXPECT_EQ(grid.got[0], (Receiver::Msg{WM_GRID_COMMAND, 6, reinterpret_cast<intptr_t>(pattern)}));
    grid.got.clear();
    pattern->ControlFunction = cfGridPattern;
    // The tag decides what the control passes for, so the same edit can play a button here.
    pattern->Tag = TAG_VX_BUTTON;
    pattern->SetMStatus(stActive);
    Press(Qt::Key_K);
    EXPECT_TRUE(grid.got.empty());
}

TEST_F(WinControlTest, SheetEditorsForwardAndHandOver) {
    Receiver sheet(form);
    TTestEdit* editor = E("B2");
    editor->Sheet = &sheet;
    FocusOn("B2");
    Press(Qt::Key_Up);
    Press(Qt::Key_Home);
    Press(Qt::Key_Home);
    // Three keys were pressed but only two messages are expected: Up is sent as 1 and just one
    // Home as 8, the other staying in the edit.
    ASSERT_EQ(sheet.got.size(), 2u);
    EXPECT_EQ(sheet.got[0], (Receiver::Msg{WM_SHEET_COMMAND, 1, 0}));
    EXPECT_EQ(sheet.got[1], (Receiver::Msg{WM_SHEET_COMMAND, 8, 0}));
    // A control answers with the address of its sheet, or 0 when it has none. This is how the next
    // control can find the sheet to notify.
    EXPECT_EQ(SendVXMessage(editor, WM_GET_SHEET_PTR), reinterpret_cast<intptr_t>(&sheet));
    EXPECT_EQ(SendVXMessage(E("A1"), WM_GET_SHEET_PTR), 0);

    // The control that takes the focus from the sheet's editor makes the sheet leave its edit mode.
    sheet.got.clear();
    FocusOn("A1");
    ASSERT_EQ(sheet.got.size(), 1u);
    EXPECT_EQ(sheet.got[0], (Receiver::Msg{WM_SHEET_COMMAND, 12, 0}));
}

TEST_F(WinControlTest, ResizeAgainstTheDesignGeometryAndCopyFromPattern) {
    TTestEdit* a1 = E("A1");
    // This call records the design geometry and font, against which the scaling below is computed.
    a1->CreateWnd();
    EXPECT_EQ(a1->DesignLeft, 10);
    EXPECT_EQ(a1->DesignWidth, 120);
    const int32_t font = a1->DesignFontHeight;
    // The first percentage scales horizontally and the second vertically: left 10 becomes 5 and
    // width 120 becomes 60, while top and height double to 20 and 40. The font follows the first
    // one here.
    EXPECT_TRUE(a1->ResizeControl(50, 200));
    EXPECT_EQ(a1->geometry(), QRect(5, 20, 60, 40));
    EXPECT_EQ(QFontInfo(a1->font()).pixelSize(), font * 50 / 100);

    TTestEdit* copy = E("C2");
    a1->SkipOrder = soFirstManual;
    a1->SetAlignment(almRight);
    copy->CopyFromPattern(a1, 0, true);
    EXPECT_EQ(copy->geometry(), a1->geometry());
    // The copy gets the scaled place but the unscaled design value, 10 and not 5. Otherwise a
    // later resize would apply the percentage twice.
    EXPECT_EQ(copy->DesignLeft, 10);
    EXPECT_EQ(copy->SkipOrder, soFirstManual);
    EXPECT_EQ(copy->Alignment, almRight);
    // The alignment has to reach the Qt edit too, not just the library's own field.
    EXPECT_TRUE(copy->alignment() & Qt::AlignRight);
    EXPECT_EQ(copy->text(), ""); // the edit base empties the copy's text when told so
}
