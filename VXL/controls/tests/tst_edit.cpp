// The editing model of the edit base: active, edited and inactive looks, the first key replacing
// the text, commit on focus loss, Enter as Tab, Escape reloading, refusals and the kill-focus modes.

#include "GridForm.h"

#include <QClipboard>

using namespace kit;

namespace {

// The hook is a free function and can reach only static state, so the counter lives outside the
// fixture and a test that uses it sets it to zero first.
int dataChanged = 0;
void CountDataChanged(QWidget*) {
    ++dataChanged;
}

// Names the Active group explicitly, so the colour read does not depend on whether the window is
// active at that moment.
QColor Base(const QWidget* w) {
    return w->palette().color(QPalette::Active, QPalette::Base);
}

} // namespace

class EditTest : public GridTest {};

TEST_F(EditTest, TabIntoTypeAndLeaveCommits) {
    dataChanged = 0;
    Globals->OnDataChanged = &CountDataChanged;
    TTestEdit* a1 = E("A1");
    EXPECT_EQ(a1->text(), "A1-value");
    FocusOn("A1");
    EXPECT_EQ(a1->MStatus, stActive);
    EXPECT_EQ(Base(a1), VXColor(Globals->ActiveColor));
    EXPECT_FALSE(a1->CaretVisible());

    // In the active state the key replaces all of "A1-value" and the edit turns edited; a plain
    // insertion would have left the old text around the 4.
    Type("4");
    EXPECT_EQ(a1->text(), "4");
    EXPECT_EQ(a1->cursorPosition(), 1);
    EXPECT_EQ(a1->MStatus, stEdited);
    EXPECT_EQ(Base(a1), VXColor(Globals->EditColor));
    EXPECT_TRUE(a1->CaretVisible());

    Press(Qt::Key_Tab);
    EXPECT_EQ(Focused(), E("A2"));
    EXPECT_EQ(a1->MStatus, stInactive);
    EXPECT_EQ(Base(a1), VXColor(Globals->InactiveColor));
    EXPECT_EQ(Stored("A1"), "4");
    // One commit raises the hook once, although leaving involves both a focus change and a change
    // of state.
    EXPECT_EQ(dataChanged, 1);
    EXPECT_EQ(E("A2")->MStatus, stActive);
}

TEST_F(EditTest, LeavingUnchangedWritesNothing) {
    FocusOn("A1");
    Press(Qt::Key_Tab);
    // The count covers attempts to write, so an edit left in the active state does not even try.
    EXPECT_EQ(E("A1")->SetDataCalls, 0);
    EXPECT_EQ(E("A1")->MStatus, stInactive);
}

TEST_F(EditTest, EnterActsAsTabOnlyWhenEdited) {
    FocusOn("B1");
    Press(Qt::Key_Return);
    // An active edit only starts editing, with the caret at the end.
    EXPECT_EQ(Focused(), E("B1"));
    EXPECT_EQ(E("B1")->MStatus, stEdited);
    EXPECT_EQ(E("B1")->text(), "B1-value");
    EXPECT_EQ(E("B1")->cursorPosition(), E("B1")->text().length());
    // The edit is already edited, so the x is appended and does not replace the value. The second
    // Enter then moves on and commits.
    Type("x");
    Press(Qt::Key_Return);
    EXPECT_EQ(Focused(), E("B2"));
    EXPECT_EQ(Stored("B1"), "B1-valuex");
}

TEST_F(EditTest, EscapeReloadsThenClosesTheForm) {
    FocusOn("A1");
    Type("xyz");
    // Escape depends on the state: in an edited edit it reloads the stored value and goes back to
    // active, and only in an active one does it close the form.
    Press(Qt::Key_Escape);
    EXPECT_EQ(E("A1")->text(), "A1-value");
    EXPECT_EQ(E("A1")->MStatus, stActive);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(Stored("A1"), "A1-value");
    Press(Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    // Qt holds back deferred deletions until control returns to the event loop, so they are
    // delivered by hand before the pointer is expected to be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
}

TEST_F(EditTest, RefusedValueKeepsFocusAndIsCommittedOnce) {
    TTestEdit* a1 = E("A1");
    a1->Validate = [](const QString& text, QString& message) {
        message = QString::fromUtf8("Hodnota je chybná");
        return text != "bad";
    };
    FocusOn("A1");
    Type("bad");
    Press(Qt::Key_Tab);
    ASSERT_EQ(boxes->Shown().size(), 1u);
    EXPECT_EQ(boxes->Shown()[0].title, "Upozornění");
    EXPECT_EQ(boxes->Shown()[0].text, "Hodnota je chybná");
    EXPECT_EQ(Focused(), a1);
    EXPECT_EQ(a1->MStatus, stEdited);
    EXPECT_EQ(a1->text(), "bad");
    // The refused attempt counts as one. Warning the user and putting the focus back must not
    // start a second.
    EXPECT_EQ(a1->SetDataCalls, 1);
    EXPECT_EQ(Stored("A1"), "A1-value");
    EXPECT_EQ(E("A2")->MStatus, stInactive);

    // The edit is still edited, so typing would insert beside "bad"; selecting everything makes
    // the new text replace it.
    a1->selectAll();
    Type("good");
    Press(Qt::Key_Tab);
    EXPECT_EQ(Focused(), E("A2"));
    EXPECT_EQ(Stored("A1"), "good");
}

TEST_F(EditTest, FocusToAnotherWindowCommitsNothing) {
    FocusOn("A1");
    Type("later");
    QDialog other;
    Activate(&other);
    // Switching windows is not leaving the edit: the text stays pending and is neither checked nor
    // stored.
    EXPECT_EQ(E("A1")->SetDataCalls, 0);
    EXPECT_EQ(E("A1")->MStatus, stEdited);
    other.hide();
    Activate(form);
    E("A1")->SetFocus();
    // Coming back must keep the edited state, otherwise the next key would replace the pending
    // "later".
    EXPECT_EQ(E("A1")->MStatus, stEdited);
    Press(Qt::Key_Down);
    EXPECT_EQ(Focused(), E("B1"));
    EXPECT_EQ(Stored("A1"), "later");
}

TEST_F(EditTest, SynchronousKillFocusCommitsInPlace) {
    TTestEdit* a1 = E("A1");
    FocusOn("A1");
    Type("77");
    // Commits without moving the focus, so afterwards the edit is inactive although it still has
    // the focus.
    EXPECT_TRUE(a1->KillFocus(form));
    EXPECT_EQ(Stored("A1"), "77");
    EXPECT_EQ(a1->MStatus, stInactive);
    EXPECT_EQ(Focused(), a1);

    // A refusal keeps the edit as it is, with one warning and one commit.
    a1->Validate = [](const QString&, QString& message) {
        message = "ne";
        return false;
    };
    Type("88");
    // The successful call above has already counted, so the refusal is measured as a difference.
    const int calls = a1->SetDataCalls;
    EXPECT_FALSE(a1->KillFocus(form));
    EXPECT_EQ(a1->SetDataCalls, calls + 1);
    EXPECT_EQ(boxes->Shown().size(), 1u);
    EXPECT_EQ(Focused(), a1);
    EXPECT_EQ(a1->MStatus, stEdited);
}

TEST_F(EditTest, KillFocusModes) {
    struct Row {
        uint8_t mode;
        bool commits;
        eStatus after;
    };
    // The mode acts as two bits: 2 commits the value and 1 makes the edit inactive. Mode 2
    // therefore stores "new" but leaves the edit edited, and mode 0 does neither.
    const Row rows[] = {
        {0, false, stEdited}, {1, false, stInactive}, {2, true, stEdited}, {3, true, stInactive}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mode);
        // Every round starts from the stored "old" and an inactive edit, so that a commit in one
        // mode cannot pass for one in the next.
        record->SetString("C1", "old");
        TTestEdit* c1 = E("C1");
        c1->GetData();
        c1->SetInactive();
        c1->KillFocusMode = row.mode;
        FocusOn("C1");
        Type("new");
        // Typing leaves the caret at the end, where Right moves on to the neighbour.
        Press(Qt::Key_Right);
        EXPECT_EQ(Focused(), E("C2"));
        EXPECT_EQ(Stored("C1") == "new", row.commits);
        EXPECT_EQ(c1->MStatus, row.after);
        c1->SetMStatus(stInactive);
    }
}

TEST_F(EditTest, DeleteCutInsertAndArrows) {
    TTestEdit* b1 = E("B1");
    FocusOn("B1");
    // Delete in an active edit clears the whole value and starts editing.
    Press(Qt::Key_Delete);
    EXPECT_EQ(b1->text(), "");
    EXPECT_EQ(b1->MStatus, stEdited);
    Type("abc");
    // The caret stands behind "abc", where a plain forward delete would remove nothing; with Ctrl
    // the whole text goes.
    Press(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(b1->text(), "");

    // Insert twice gives the first state back; while on, typing overwrites.
    const bool start = Globals->OverwriteMode;
    Press(Qt::Key_Insert);
    EXPECT_NE(Globals->OverwriteMode, start);
    Type("wxyz");
    b1->setCursorPosition(1);
    // Overwriting turns "wxyz" into "wQyz", where inserting would give "wQxyz".
    Type("Q");
    EXPECT_EQ(b1->text(), "wQyz");
    // The mode is shared through Globals, so it is switched back rather than left on.
    Press(Qt::Key_Insert);
    EXPECT_EQ(Globals->OverwriteMode, start);

    // Left at the start of an edited edit moves to no neighbour (none on the left); Right walks
    // from the end and commits on the way.
    b1->setCursorPosition(0);
    Press(Qt::Key_Left);
    EXPECT_EQ(Focused(), b1);
    b1->setCursorPosition(b1->text().length());
    Press(Qt::Key_Right);
    EXPECT_EQ(Focused(), E("B2"));
    EXPECT_EQ(Stored("B1"), "wQyz");

    // Ctrl+X in an active edit cuts the whole value and commits the empty value at once.
    FocusOn("A2");
    Press(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "A2-value");
    EXPECT_EQ(Stored("A2"), "");
    // Unlike Delete, the cut leaves the edit active, because nothing is pending after the commit.
    EXPECT_EQ(E("A2")->MStatus, stActive);
}

TEST_F(EditTest, ReadOnlyIgnoresChangesButCopies) {
    TTestEdit* c2 = E("C2");
    c2->SetReadOnly(true);
    FocusOn("C2");
    Type("zz");
    Press(Qt::Key_Delete);
    // A different text goes to the clipboard first, so the last check proves that the copy really
    // wrote to it.
    QApplication::clipboard()->setText("pasted");
    Press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(c2->text(), "C2-value");
    Press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "C2-value");
}

TEST_F(EditTest, PasteIntoAnActiveEditReplacesTheValue) {
    QApplication::clipboard()->setText("vlozeno");
    FocusOn("C1");
    Press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(E("C1")->text(), "vlozeno");
    EXPECT_EQ(E("C1")->MStatus, stEdited);
}

TEST_F(EditTest, SelectionHooks) {
    // The counters are static so that lambdas without a capture can reach them, and they are reset
    // because they outlive a run of the test.
    static int on = 0, off = 0;
    on = off = 0;
    Globals->OnSelectionOn = [](QWidget*) { ++on; };
    Globals->OnSelectionOff = [](QWidget*) { ++off; };
    FocusOn("A1");
    // Home first brings the active edit into editing; Ctrl+A then makes a selection and End drops
    // it, one hook call each.
    Press(Qt::Key_Home);
    EXPECT_EQ(E("A1")->MStatus, stEdited);
    Press(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(on, 1);
    Press(Qt::Key_End);
    EXPECT_EQ(off, 1);
}

TEST_F(EditTest, DropTakesTheSourcesSelectionAndCommits) {
    TTestEdit* a1 = E("A1");
    a1->setSelection(3, 5); // "value" of "A1-value"
    a1->InspectSelection();
    QObject plain;
    EXPECT_FALSE(E("B1")->DragOver(&plain));
    EXPECT_TRUE(E("B1")->DragOver(a1));
    // Neither a foreign object nor the edit itself is a valid source, so both drops leave the
    // stored value alone.
    E("B1")->DragDrop(&plain);
    E("B1")->DragDrop(E("B1"));
    EXPECT_EQ(Stored("B1"), "B1-value");
    E("B1")->DragDrop(a1);
    EXPECT_EQ(Focused(), E("B1"));
    EXPECT_EQ(E("B1")->MStatus, stEdited);
    // The dropped text replaces all of "B1-value" and is stored at once, even though the edit
    // stays edited and keeps the focus.
    EXPECT_EQ(Stored("B1"), "value");
}
