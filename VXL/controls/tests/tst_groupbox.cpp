// Radio groups: choosing, unchecking, refusals and read-only boxes, undo through a real stack, the
// buttons made from choice tables and adjustment rows, and the grid's own radio button.

#include "ControlTestKit.h"
#include "VXBasic.h"
#include "VXGroupBox.h"
#include "VXUpravyItem.h"

using namespace kit;

namespace {

// Takes the place of the grid a radio button reports to: it is set as ControlMaster in the last
// test, and the order and number of messages it collects show when the button committed its cell.
class GridStandIn : public QWidget {
public:
    // Only TVXMessageEvent is intercepted, and of it only WParam is kept. Marking it handled and
    // returning true ends the delivery here, while paint, show and other events still go to
    // QWidget.
    bool event(QEvent* e) override {
        if (auto* m = dynamic_cast<TVXMessageEvent*>(e)) {
            msgs.push_back(static_cast<int>(m->WParam));
            m->Handled = true;
            return true;
        }
        return QWidget::event(e);
    }
    std::vector<int> msgs;
};

// Gives each test a form with one box of six buttons, indexed 0 to 5 and bound to the byte field
// "Bajt". The box and its buttons are children of the form, so deleting the form frees them, and
// the pointers kept here own nothing.
class GroupBoxTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        // The field is filled and the record handed over before the form is constructed, and
        // Reference is set before Loaded(). The tests rely on this: they start with choice 1
        // selected without calling GetData themselves.
        record->SetByte("Bajt", 1);
        SetNextFormData(record.get(), nullptr);
        form = new TTestForm();
        box = new TVXGroupBox(form);
        box->setObjectName("Druh");
        box->setTitle("Druh");
        box->Reference = "Bajt";
        box->setGeometry(10, 10, 180, 160);
        for (int i = 0; i < 6; ++i) {
            auto* b = new TVXRadioButton(box);
            b->setText(QStringLiteral("Volba %1").arg(i));
            b->Index = i;
            b->setGeometry(8, 20 + i * 22, 150, 20);
            buttons.push_back(b);
        }
        form->Loaded();
        Activate(form);
    }
    void TearDown() override {
        delete form;
        ControlTest::TearDown();
    }
    // Returns the state of the buttons in index order, so one comparison also proves that no
    // second button stayed checked.
    std::vector<bool> Checked() const {
        std::vector<bool> v;
        for (auto* b : buttons)
            v.push_back(b->IsChecked());
        return v;
    }
    TTestForm* form = nullptr;
    TVXGroupBox* box = nullptr;
    std::vector<TVXRadioButton*> buttons;
};

} // namespace

TEST_F(GroupBoxTest, ChoosingWritesTheIndexAndReadingChecksIt) {
    EXPECT_EQ(box->GetCurSel(), 1);
    std::vector<int32_t> changes;
    box->OnChangeData = [&](TVXGroupBox*, int32_t v, bool flag) {
        changes.push_back(v);
        EXPECT_FALSE(flag);
    };
    QTest::mouseClick(buttons[3], Qt::LeftButton);
    EXPECT_EQ(record->GetByte("Bajt"), 3);
    EXPECT_EQ(changes, (std::vector<int32_t>{3}));
    EXPECT_EQ(Checked(), (std::vector<bool>{false, false, false, true, false, false}));

    // The chosen one again: nothing, or 0 with AllowUncheck.
    QTest::mouseClick(buttons[3], Qt::LeftButton);
    EXPECT_EQ(changes.size(), 1u);
    // Unchecking stores 0, the same value as choosing the button with Index 0.
    box->AllowUncheck = true;
    QTest::mouseClick(buttons[3], Qt::LeftButton);
    EXPECT_EQ(record->GetByte("Bajt"), 0);
    EXPECT_EQ(box->GetCurSel(), 0);

    // Space once per press, X and Enter too.
    box->AllowUncheck = false;
    buttons[5]->SetFocus();
    Press(Qt::Key_Space);
    EXPECT_EQ(record->GetByte("Bajt"), 5);
    // The three changes are the click to 3, the uncheck to 0 and this Space to 5. A key press
    // handled twice would make the count larger.
    EXPECT_EQ(changes.size(), 3u);
    buttons[2]->SetFocus();
    Press(Qt::Key_X);
    EXPECT_EQ(record->GetByte("Bajt"), 2);

    // Writing to the record directly does not go through the box, so GetData has to be called
    // before the buttons are compared.
    record->SetByte("Bajt", 4);
    box->GetData();
    EXPECT_EQ(Checked(), (std::vector<bool>{false, false, false, false, true, false}));
    // No button has Index 9, so an unmatched value leaves all six unchecked instead of keeping the
    // previous choice, 4.
    record->SetByte("Bajt", 9);
    box->GetData();
    EXPECT_EQ(Checked(), std::vector<bool>(6, false));
}

TEST_F(GroupBoxTest, RefusalsAndReadOnly) {
    // The validator turns down 4 alone. After the click the record, CurrentValue and GetCurSel
    // must all still give 1, so a refused choice leaves neither the data nor the buttons changed.
    box->OnValidate = [](TVXGroupBox*, int32_t v, bool& ok) { ok = v != 4; };
    QTest::mouseClick(buttons[4], Qt::LeftButton);
    EXPECT_EQ(record->GetByte("Bajt"), 1);
    EXPECT_EQ(box->CurrentValue(), 1);
    EXPECT_EQ(box->GetCurSel(), 1);

    // The validator is still installed but accepts 2 and 3, so it is ReadOnly that stops both the
    // mouse and the keyboard here.
    box->ReadOnly = true;
    QTest::mouseClick(buttons[2], Qt::LeftButton);
    buttons[3]->SetFocus();
    Press(Qt::Key_Space);
    EXPECT_EQ(record->GetByte("Bajt"), 1);
    EXPECT_EQ(box->GetCurSel(), 1);

    // Before its window exists a box sets nothing.
    TVXGroupBox fresh;
    auto* b = new TVXRadioButton(&fresh);
    b->Index = 2;
    EXPECT_FALSE(fresh.SetCurSel(2));
    EXPECT_FALSE(b->IsChecked());
}

TEST_F(GroupBoxTest, UndoAndRedoOfAChoice) {
    TVXUndoStack stack;
    // The stack is a local variable, so the global pointer must not be left pointing to it once
    // the test ends.
    Globals->UndoStack = &stack;
    QTest::mouseClick(buttons[5], Qt::LeftButton);
    ASSERT_EQ(record->GetByte("Bajt"), 5);
    ASSERT_EQ(stack.UndoList().size(), 1u);
    EXPECT_EQ(stack.UndoList()[0].Source, 2);
    // The value goes 1, 5, back to 1 and again to 5. Both the record and the buttons are checked,
    // as undo has to refresh the box as well as the data.
    stack.Undo();
    EXPECT_EQ(record->GetByte("Bajt"), 1);
    EXPECT_EQ(box->GetCurSel(), 1);
    stack.Redo();
    EXPECT_EQ(record->GetByte("Bajt"), 5);
    EXPECT_TRUE(buttons[5]->IsChecked());
    Globals->UndoStack = nullptr;
}

TEST_F(GroupBoxTest, ButtonsFromAChoiceTableAndFromAdjustmentRows) {
    // The table holds raw c_str() pointers, so the strings are static and keep the text alive as
    // long as the static table.
    static TVXString a = "Nová"_vx, b = "Starší"_vx, c = "Stará"_vx, g = "Skupina"_vx;
    static SelItem table[] = {
        {7, a.c_str(), nullptr, SEL_NO_IMAGE}, {SEL_GROUP_BEGIN, g.c_str(), nullptr, SEL_NO_IMAGE},
        {8, b.c_str(), nullptr, SEL_NO_IMAGE}, {SEL_GROUP_END, nullptr, nullptr, SEL_NO_IMAGE},
        {9, c.c_str(), nullptr, SEL_NO_IMAGE}, {SEL_END, nullptr, nullptr, 0},
    };
    auto* ex = new TVXGroupBoxEx(form);
    ex->setGeometry(200, 10, 170, 100);
    ex->Reference = "Bajt";
    // Qt keeps a child added to an already visible parent hidden until it is shown. Events are
    // processed before SetItems so that the box has its window by then.
    ex->show();
    QApplication::processEvents();
    std::vector<SelItem*> erased;
    ex->OnEraseData = [&](TVXGroupBoxEx*, SelItem* t) { erased.push_back(t); };
    record->SetByte("Bajt", 8);
    // Six rows give three buttons: the group markers and the end row create none. The field was
    // set to 8 beforehand, so the middle button comes up checked without a call to GetData.
    EXPECT_EQ(ex->SetItems(table), 3);
    EXPECT_EQ(erased, (std::vector<SelItem*>{nullptr}));
    auto radios = ex->findChildren<TVXRadioButton*>();
    ASSERT_EQ(radios.size(), 3);
    std::vector<int> tops, indexes;
    for (auto* r : radios) {
        tops.push_back(r->y());
        indexes.push_back(r->Index);
        EXPECT_EQ(r->geometry().left(), 8);
        // The width is that of the box less a margin of 8 on both sides: 170 - 16 = 154.
        EXPECT_EQ(r->width(), 154);
    }
    EXPECT_EQ(tops, (std::vector<int>{10, 32, 54}));
    EXPECT_EQ(indexes, (std::vector<int>{7, 8, 9}));
    // Rows are 22 apart from 10, and 10 + 3 * 22 + 2 = 78. The adjustment rows below are 20 apart,
    // and 10 + 3 * 20 + 2 = 72 fits the same sum.
    EXPECT_EQ(ex->height(), 78);
    EXPECT_TRUE(radios[1]->IsChecked());
    EXPECT_EQ(radios[2]->text(), QString::fromUtf8("Stará"));
    const QString dir = QString::fromUtf8(testutils::SandboxDir().c_str());
    EXPECT_TRUE(form->grab().save(dir + "/groupbox.png"));

    static TVXString o1 = "Bez úprav"_vx, o2 = "Částečná"_vx, o3 = "Úplná"_vx;
    static const TUpravyItem rows[] = {
        {UPR_OPTION, 0, o1.c_str(), nullptr, 0, 0, 2, nullptr},
        {UPR_OPTION, 0, o2.c_str(), nullptr, 0, 0, 2, nullptr},
        {UPR_OPTION, 0, o3.c_str(), nullptr, 0, 0, 2, nullptr},
        {UPR_NOTE, 0, o1.c_str(), nullptr, 0, 0, 0, nullptr},
        {UPR_END, 0, nullptr, nullptr, 0, 0, 0, nullptr},
    };
    ex->AllowUncheck = true;
    EXPECT_EQ(ex->SetItems(rows), 3);
    // Filling from adjustment rows does not call OnEraseData again, so the count stays at the
    // single call made for the table.
    EXPECT_EQ(erased.size(), 1u);
    // The list is fetched again because SetItems replaced the buttons: three are found, not six,
    // and the earlier pointers must not be used.
    radios = ex->findChildren<TVXRadioButton*>();
    ASSERT_EQ(radios.size(), 3);
    tops.clear();
    indexes.clear();
    for (auto* r : radios) {
        tops.push_back(r->y());
        indexes.push_back(r->Index);
    }
    EXPECT_EQ(tops, (std::vector<int>{10, 30, 50}));
    // Options are numbered by position from 1, which leaves 0 for nothing chosen. The note row
    // gets neither a button nor a number.
    EXPECT_EQ(indexes, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(ex->height(), 72);

    // Stacked by their wrapped heights.
    ex->SetAutoRadioHeight(true);
    // The first button starts at 20, and each next one follows the previous height plus 8. Three
    // buttons of height 20 would stand at 20, 48 and 76, with a box height of 104, so the last gap
    // is counted too.
    int t = 20;
    for (auto* r : radios) {
        EXPECT_EQ(r->y(), t);
        EXPECT_EQ(r->height(), r->MeasuredHeight());
        t += r->height() + 8;
    }
    EXPECT_EQ(ex->height(), t);
    // The cast picks the overload, since a bare nullptr would fit both the table and the
    // adjustment rows. A null table removes the buttons.
    EXPECT_EQ(ex->SetItems(static_cast<SelItem*>(nullptr)), 0);
    EXPECT_TRUE(ex->findChildren<TVXRadioButton*>().isEmpty());
}

TEST_F(GroupBoxTest, GridRadioButtonReadsWithoutWritingAndCommitsItsCell) {
    GridStandIn grid;
    auto* g = new TVXRadioButtonG(form);
    g->setText("S1");
    g->setGeometry(10, 200, 80, 20);
    g->Reference = "Bajt";
    g->Index = 2;
    g->ControlMaster = &grid;
    g->show();
    int changes = 0;
    g->OnChangeData = [&](TVXRadioButtonG*, bool, bool) { ++changes; };
    struct Row {
        uint8_t stored;
        bool checked;
    };
    // With Index 2 only a stored 2 checks the button. The last row leaves 0 in the record, so the
    // first click below starts from an unchecked button.
    for (const Row& r : {Row{2, true}, Row{1, false}, Row{0, false}}) {
        record->SetByte("Bajt", r.stored);
        g->GetData();
        // The cast makes a failure print a number, as a uint8_t would be streamed as a character.
        EXPECT_EQ(g->GetCheck(), r.checked) << int(r.stored);
        EXPECT_EQ(record->GetByte("Bajt"), r.stored); // reading never writes
    }
    EXPECT_EQ(changes, 0);

    // Without AllowUncheck a click keeps it checked and still commits the cell.
    QTest::mouseClick(g, Qt::LeftButton);
    EXPECT_TRUE(g->GetCheck());
    EXPECT_EQ(record->GetByte("Bajt"), 2);
    QTest::mouseClick(g, Qt::LeftButton);
    EXPECT_TRUE(g->GetCheck());
    // Two clicks give two messages although the second changed no value, so the commit depends on
    // the click and not on a change.
    EXPECT_EQ(grid.msgs, (std::vector<int>{7, 7}));
    g->AllowUncheck = true;
    QTest::mouseClick(g, Qt::LeftButton);
    EXPECT_FALSE(g->GetCheck());
    EXPECT_EQ(record->GetByte("Bajt"), 0);

    // In this mode the button works on a bool field. AllowUncheck is still on from above, which is
    // why the click on the checked button stores false.
    g->IntType = TVXRadioButtonG::itBool;
    g->Reference = "Ano";
    record->SetBool("Ano", true);
    g->GetData();
    EXPECT_TRUE(g->GetCheck());
    QTest::mouseClick(g, Qt::LeftButton);
    EXPECT_EQ(record->GetBool("Ano"), false);
}
