// The undo stack: which entries it accepts, how groups close and collapse, the depth limit, and
// undo and redo replayed by a real edit.

#include "GridForm.h"

#include <QLineEdit>

using namespace kit;

namespace {

// Counts its living objects, so that every release shows.
class CountedState : public TVXUndoState {
public:
    explicit CountedState(int v) : value(v) { ++alive; }
    ~CountedState() override { --alive; }
    int value;
    // The counter is shared by all tests of the program, so the absolute numbers expected below
    // hold only while every stack frees its states when it is destroyed.
    static inline int alive = 0;
};

class UndoStackTest : public ::testing::Test {
protected:
    // The item is a local that the stack copies, but the state behind it is passed by pointer and
    // belongs to the stack from then on, even when the entry is refused. The caller must not
    // delete it.
    void Add(QWidget* w, uint8_t kind, int value = 0) {
        TVXUndoItem item;
        item.Window = w;
        item.Kind = kind;
        item.State = new CountedState(value);
        stack.AddItem(&item);
    }
    std::vector<int> Kinds(const std::vector<TVXUndoItem>& list) const {
        std::vector<int> out;
        for (const TVXUndoItem& e : list)
            out.push_back(e.Kind);
        return out;
    }
    // The windows are declared before the stack and so are destroyed after it; its entries never
    // outlive the widgets they name.
    QWidget a, b, c;
    TVXUndoStack stack;
};

} // namespace

TEST_F(UndoStackTest, AcceptanceOfEntries) {
    struct Row {
        const char* name;
        bool groupOfA; // a group of window a is open before
        int window;    // 0 a, 1 b
        uint8_t kind;
        bool accepted;
    };
    // The rules in short: while a group is open no second one starts, its owner may add steps and
    // close it, other windows may add changes, and a single entry is taken from anyone. Without a
    // group only a start or a single entry is accepted.
    const Row rows[] = {
        {"start while a group is open", true, 1, uikGroupStart, false},
        {"start without a group", false, 0, uikGroupStart, true},
        {"end from another window", true, 1, uikGroupEnd, false},
        {"end without a group", false, 0, uikGroupEnd, false},
        {"change from the owner", true, 0, uikChange, false},
        {"change from another window", true, 1, uikChange, true},
        {"step outside the owner's group", true, 1, uikStep, false},
        {"step without a group", false, 0, uikStep, false},
        {"step of the owner", true, 0, uikStep, true},
        {"single, always", true, 1, uikSingle, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        {
            // The inner block ends the stack's life before the states are counted. Zero then
            // proves both that accepted states are freed with the stack and that refused ones were
            // freed by AddItem.
            TVXUndoStack s;
            TVXUndoItem open{&a, 0, uikGroupStart, new CountedState(0), nullptr, nullptr};
            if (row.groupOfA)
                s.AddItem(&open);
            else
                delete open.State;
            // Size and handler are taken after the group was opened, so the start entry counts
            // neither as growth nor as a change.
            const size_t before = s.UndoList().size();
            int changes = 0;
            s.OnChange = [&](TVXUndoStack*) { ++changes; };
            TVXUndoItem item{row.window == 0 ? &a : &b, 0, row.kind, new CountedState(1), nullptr, nullptr};
            s.AddItem(&item);
            // Growth is a fair sign of acceptance only because no row closes the group; closing
            // can collapse entries and make the list shorter.
            EXPECT_EQ(s.UndoList().size() > before, row.accepted);
            EXPECT_EQ(changes, row.accepted ? 1 : 0);
        }
        EXPECT_EQ(CountedState::alive, 0);
    }
}

TEST_F(UndoStackTest, EditingOneFieldLeavesOneSingleEntry) {
    Add(&a, uikGroupStart, 10);
    Add(&a, uikStep, 11);
    Add(&a, uikStep, 12);
    EXPECT_EQ(stack.GroupOwner(), &a);
    EXPECT_TRUE(stack.GroupOpen);
    // Nothing but the owner's steps lies in the group, so closing it folds start, steps and end
    // into one single entry.
    Add(&a, uikGroupEnd, 13);
    EXPECT_FALSE(stack.GroupOpen);
    ASSERT_EQ(Kinds(stack.UndoList()), (std::vector<int>{uikSingle}));
    // The entry keeps the state of the start, 10, which is the one from before the editing. Undo
    // thus goes back over the whole edit at once, and the states 11, 12 and 13 are released.
    EXPECT_EQ(static_cast<CountedState*>(stack.UndoList()[0].State)->value, 10);
    EXPECT_EQ(CountedState::alive, 1);
}

TEST_F(UndoStackTest, AGroupWithChangesOfOtherControlsStays) {
    Add(&a, uikGroupStart);
    Add(&a, uikStep);
    Add(&b, uikChange);
    Add(&c, uikChange);
    Add(&a, uikGroupEnd);
    // Five entries went in and four remain: the owner's own step is dropped at the close, while
    // the changes of b and c keep the group from collapsing.
    EXPECT_EQ(Kinds(stack.UndoList()), (std::vector<int>{uikGroupStart, uikChange, uikChange, uikGroupEnd}));
}

TEST_F(UndoStackTest, AGroupWithWritesOfOtherControlsStays) {
    // A button's click writing two check boxes: undone as one group, not collapsed into the click.
    Add(&a, uikGroupStart);
    Add(&b, uikSingle);
    Add(&c, uikSingle);
    Add(&a, uikGroupEnd);
    EXPECT_EQ(Kinds(stack.UndoList()), (std::vector<int>{uikGroupStart, uikSingle, uikSingle, uikGroupEnd}));
}

TEST_F(UndoStackTest, ANewEntryEmptiesTheRedoList) {
    Add(&a, uikSingle);
    Add(&b, uikSingle);
    stack.Undo(); // no window handles the replay: the stack drops what it was told to remove
    EXPECT_EQ(stack.UndoList().size(), 1u);
    Add(&c, uikSingle);
    EXPECT_TRUE(stack.RedoList().empty());
    // The two living states belong to a and c. The one of b was released by the undo.
    EXPECT_EQ(CountedState::alive, 2);
}

TEST_F(UndoStackTest, EmptyListsDoNothing) {
    int changes = 0;
    stack.OnChange = [&](TVXUndoStack*) { ++changes; };
    stack.Undo();
    stack.Redo();
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(stack.IsUndo());
    EXPECT_FALSE(stack.IsRedo());
}

TEST_F(UndoStackTest, DepthLimits) {
    struct Row {
        int32_t set;
        int32_t depth;
    };
    // Depths below 10 are raised to 10: 3 and 9 both give 10, while 10 and 250 are kept as they
    // are.
    for (const Row row : {Row{3, 10}, Row{9, 10}, Row{10, 10}, Row{250, 250}}) {
        stack.SetMaxUndoDepth(row.set);
        EXPECT_EQ(stack.GetMaxUndoDepth(), row.depth);
    }
    struct Cut {
        const char* name;
        int groupAt; // -1: no group; else a 5-entry group starting at this position
        size_t left;
    };
    // The cut takes 20 entries, so 121 leave 101. The group at 17 fills places 17 to 21, and a cut
    // after place 19 would split it; the cut therefore moves on to its end, 22 entries go and 99
    // stay.
    const Cut cuts[] = {
        {"120 entries are kept", -2, 120},
        {"the 121st cuts the 20 oldest", -1, 101},
        {"a group across the cut is cut whole", 17, 99},
    };
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.name);
        // A fresh stack is needed for the default limit, since the fixture's one was just set to
        // 250.
        TVXUndoStack s;
        // The mark -2 means no group as well, but one entry less, to stay just at the limit.
        // Neither negative mark can equal the index i.
        const int total = cut.groupAt == -2 ? 120 : 121;
        for (int i = 0; i < total;) {
            if (i == cut.groupAt) {
                // The entries carry no state, which the stack has to accept. It also lets the same
                // change item be added three times without two copies owning one state.
                TVXUndoItem start{&a, 0, uikGroupStart, nullptr, nullptr, nullptr};
                TVXUndoItem change{&b, 0, uikChange, nullptr, nullptr, nullptr};
                TVXUndoItem end{&a, 0, uikGroupEnd, nullptr, nullptr, nullptr};
                s.AddItem(&start);
                for (int k = 0; k < 3; ++k)
                    s.AddItem(&change);
                s.AddItem(&end);
                // The loop has no step of its own: a group advances the index by its five entries,
                // a single by one.
                i += 5;
                continue;
            }
            TVXUndoItem single{&c, 0, uikSingle, nullptr, nullptr, nullptr};
            s.AddItem(&single);
            ++i;
        }
        EXPECT_EQ(s.UndoList().size(), cut.left);
    }
}

TEST_F(UndoStackTest, WithoutMakeRedoUndoRecordsNoRedo) {
    stack.MakeRedo = false;
    Add(&a, uikSingle);
    stack.Undo();
    EXPECT_TRUE(stack.RedoList().empty());
    // With no redo list to move to, the state has to be freed by the undo itself.
    EXPECT_EQ(CountedState::alive, 0);
}

// Undo and redo replayed through WM_MAKEUNDO by a bound edit.
class UndoReplayTest : public GridTest {
protected:
    void SetUp() override {
        GridTest::SetUp();
        // The controls reach the stack through this global pointer, so it is set once the base has
        // prepared the form, and cleared before the base tears it down. Left set, it would point
        // to a member that is gone after the test.
        Globals->UndoStack = &stack;
    }
    void TearDown() override {
        Globals->UndoStack = nullptr;
        GridTest::TearDown();
    }
    TVXUndoStack stack;
};

TEST_F(UndoReplayTest, UndoAndRedoOfAnEdit) {
    FocusOn("A1");
    Press(Qt::Key_Home); // editing starts with the whole text
    Press(Qt::Key_End);
    Type("X");
    Press(Qt::Key_Tab);
    ASSERT_EQ(Stored("A1"), "A1-valueX");
    // Leaving the edit finishes the entry. The whole editing makes one entry, not one for each
    // key.
    ASSERT_EQ(stack.UndoList().size(), 1u);
    EXPECT_EQ(stack.UndoList()[0].Kind, uikSingle);
    EXPECT_EQ(stack.UndoList()[0].Window, E("A1"));
    EXPECT_EQ(stack.UndoList()[0].Form, form.data());

    // The undo has to restore both the record and the shown text, and it moves the entry to the
    // redo list instead of losing it.
    stack.Undo();
    EXPECT_EQ(Stored("A1"), "A1-value");
    EXPECT_EQ(E("A1")->text(), "A1-value");
    EXPECT_TRUE(stack.UndoList().empty());
    ASSERT_EQ(stack.RedoList().size(), 1u);

    stack.Redo();
    EXPECT_EQ(Stored("A1"), "A1-valueX");
    EXPECT_TRUE(stack.RedoList().empty());
    // The redo gives the entry back to the undo list, so the pair can be repeated.
    EXPECT_EQ(stack.UndoList().size(), 1u);
}

TEST_F(UndoReplayTest, EntriesOfADestroyedControlAreDropped) {
    FocusOn("C2");
    Press(Qt::Key_Home);
    Type("Y");
    Press(Qt::Key_Left); // C2 has no left neighbour: stays
    // Moving the focus away ends the editing, so the entry is complete before its control is
    // deleted.
    FocusOn("C1");
    ASSERT_EQ(stack.UndoList().size(), 1u);
    delete E("C2");
    // The entry itself stays in the list and only its window pointer turns null. The undo must
    // then discard it without sending anything.
    EXPECT_TRUE(stack.UndoList()[0].Window.isNull());
    stack.Undo();
    EXPECT_TRUE(stack.UndoList().empty());
}

namespace {

// A window that replays entries by recording them, removing those it is told to remove.
class Replayer : public QWidget {
public:
    Replayer(TVXUndoStack& s, std::vector<std::string>& log, const char* name)
        : stack(s), sent(log), tag(name) {}
    bool event(QEvent* e) override {
        auto* m = dynamic_cast<TVXMessageEvent*>(e);
        if (!m || m->Msg != WM_MAKEUNDO) return QWidget::event(e);
        // The message carries the address of the entry in WParam, and a non-zero LParam asks the
        // window to remove it. The entry is logged before RemoveItem, because it may not be read
        // afterwards.
        auto* entry = reinterpret_cast<TVXUndoItem*>(m->WParam);
        // A log word is the window's tag, the kind as a number and an "r" for removal: "c2r" is a
        // change replayed by c and removed.
        sent.push_back(tag + std::to_string(entry->Kind) + (m->LParam ? "r" : ""));
        if (m->LParam) stack.RemoveItem(entry);
        m->Handled = true;
        return true;
    }
    TVXUndoStack& stack;
    std::vector<std::string>& sent;
    std::string tag;
};

} // namespace

TEST_F(UndoStackTest, UndoOfAGroupReplaysItsStartFirstAndReversesIt) {
    // The log is declared before the replayers because they keep a reference to it.
    std::vector<std::string> sent;
    Replayer ra(stack, sent, "a"), rb(stack, sent, "b"), rc(stack, sent, "c");
    Add(&ra, uikGroupStart, 1);
    Add(&rb, uikChange, 2);
    Add(&rc, uikChange, 3);
    Add(&ra, uikGroupEnd, 4);
    int changes = 0;
    stack.OnChange = [&](TVXUndoStack*) { ++changes; };
    stack.Undo();
    // The start goes first as a single entry and stays; then the changes, newest first, removed.
    EXPECT_EQ(sent, (std::vector<std::string>{"a3", "c2r", "b2r"}));
    EXPECT_TRUE(stack.UndoList().empty());
    EXPECT_EQ(Kinds(stack.RedoList()), (std::vector<int>{uikGroupStart, uikGroupEnd}));
    // The states change places with the direction: the old end, 4, now opens the group, so a redo
    // returns to the state after the action.
    EXPECT_EQ(static_cast<CountedState*>(stack.RedoList()[0].State)->value, 4);
    // Several entries were replayed and removed, yet the listener is told once, after the undo as
    // a whole.
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(stack.Undoing());
    // The states 1 and 4 live on in the redo list. Those of the changes are gone, as these
    // replayers record no counterpart of their own.
    EXPECT_EQ(CountedState::alive, 2);
}
