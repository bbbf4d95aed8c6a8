// The check box: Bool items, whole values and single bits, the read-only swallow, its keys, the
// write before the state changes, and undo.

#include "ControlTestKit.h"
#include "SheetStandIn.h"
#include "VXCheckBox.h"

using namespace kit;

namespace {

// One box bound to a Bool item on a loaded form. Tests that need another item or a single bit
// rebind the same box through Bits().
class CheckBoxTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        SetNextFormData(record.get(), nullptr);
        form = new TTestForm();
        box = new TVXCheckBox(form);
        box->setText("Ano");
        box->Reference = "Ano";
        box->setGeometry(10, 10, 120, 20);
        form->Loaded();
    }
    void TearDown() override {
        delete form;
        ControlTest::TearDown();
    }
    // GetData() comes last because it has to read with the new reference, type and bit; until then
    // the box would show the old item's state.
    TVXCheckBox* Bits(const char* ref, TVXCheckBox::eIntType type, int32_t bit) {
        box->Reference = ref;
        box->IntType = type;
        box->BitNr = bit;
        box->GetData();
        return box;
    }
    TTestForm* form = nullptr;
    TVXCheckBox* box = nullptr;
};

} // namespace

// Follows one click through to the record, the two callbacks and the sheet, then checks that
// SetChecked writes in the same way. Setting the state the box already has must not report a
// change.
TEST_F(CheckBoxTest, ClickWritesBeforeTheStateChanges) {
    int changes = 0, checkChanged = 0;
    bool seen = false;
    box->OnChangeData = [&](TVXCheckBox*, bool state, bool onLoad) {
        ++changes;
        seen = state;
        // The third argument tells a change made by the user or by code from one made while
        // loading data.
        EXPECT_FALSE(onLoad);
    };
    box->OnCheckChanged = [&](TVXCheckBox*) { ++checkChanged; };
    SheetStandIn sheet;
    box->Sheet = &sheet;
    Globals->OnDataChanged = [](QWidget*) {};
    record->SetBool("Ano", 0);
    box->click();
    EXPECT_TRUE(box->GetChecked());
    EXPECT_EQ(record->GetBool("Ano"), 1);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(seen);
    EXPECT_EQ(checkChanged, 2); // the nested state message and the outer one
    EXPECT_EQ(sheet.dataChanged, 1);

    box->SetChecked(false);
    EXPECT_EQ(record->GetBool("Ano"), 0);
    EXPECT_EQ(changes, 2);
    box->SetChecked(false); // already so: nothing
    EXPECT_EQ(changes, 2);
}

TEST_F(CheckBoxTest, BitsOfIntegerItems) {
    struct Row {
        const char* ref;
        TVXCheckBox::eIntType type;
        int32_t bit;
        uint32_t stored;
        bool shown;
        uint32_t afterToggle;
    };
    // A bit number picks one bit: 0x0C has bit 3 set, and toggling it leaves 0x04. With -1 the
    // whole value counts: anything but zero shows as checked, switching off writes 0 and switching
    // on writes 1. A bit at or past the type's width shows unchecked, and a click must leave the
    // value as it was.
    const Row rows[] = {
        {"Bajt", TVXCheckBox::itByte, 3, 0x08, true, 0x00},
        {"Bajt", TVXCheckBox::itByte, 3, 0x0C, true, 0x04},
        {"Bajt", TVXCheckBox::itByte, -1, 0x0C, true, 0x00},
        {"Bajt", TVXCheckBox::itByte, -1, 0x00, false, 0x01},
        {"Bajt", TVXCheckBox::itByte, 8, 0x0C, false, 0x0C}, // beyond the width: no bit
        {"Slovo", TVXCheckBox::itWord, 11, 0x0001, false, 0x0801},
        {"Slovo", TVXCheckBox::itWord, 11, 0x0801, true, 0x0001},
        {"Slovo", TVXCheckBox::itWord, 16, 0x0001, false, 0x0001},
        {"Dvojslovo", TVXCheckBox::itDword, 31, 0x80000001u, true, 0x00000001u},
        {"Dvojslovo", TVXCheckBox::itDword, 32, 0x00000001u, false, 0x00000001u},
        {"Dvojslovo", TVXCheckBox::itDword, 40, 0xFFFFFFFFu, false, 0xFFFFFFFFu},
    };
    for (const Row& r : rows) {
        // The three items are written in every round, cut to their width, but only the one named
        // by the row is read back.
        record->SetByte("Bajt", static_cast<uint8_t>(r.stored));
        record->SetWord("Slovo", static_cast<uint16_t>(r.stored));
        record->SetDword("Dvojslovo", r.stored);
        Bits(r.ref, r.type, r.bit);
        EXPECT_EQ(box->GetChecked(), r.shown) << r.ref << " bit " << r.bit;
        box->click();
        const uint32_t now = r.type == TVXCheckBox::itByte   ? record->GetByte(r.ref)
                             : r.type == TVXCheckBox::itWord ? record->GetWord(r.ref)
                                                             : record->GetDword(r.ref);
        EXPECT_EQ(now, r.afterToggle) << r.ref << " bit " << r.bit;
    }
}

// ReadOnly stops the keys and the click, not the program: SetData still writes the record. The box
// does not follow that write, so its look and the item differ afterwards.
TEST_F(CheckBoxTest, ReadOnlySwallowsUserChangesButSetDataWrites) {
    record->SetBool("Ano", 0);
    box->ReadOnly = true;
    Activate(form);
    box->SetFocus();
    for (int key : {int(Qt::Key_Space), int(Qt::Key_Return), int(Qt::Key_X)})
        Press(key);
    box->click();
    EXPECT_FALSE(box->GetChecked());
    EXPECT_EQ(record->GetBool("Ano"), 0);
    bool on = true;
    EXPECT_TRUE(box->SetData(&on, soNormalSet));
    EXPECT_EQ(record->GetBool("Ano"), 1);
    EXPECT_FALSE(box->GetChecked()); // keeps its look
}

TEST_F(CheckBoxTest, KeysAndFocusColours) {
    Activate(form);
    box->SetFocus();
    EXPECT_EQ(box->MStatus, stActive);
    EXPECT_EQ(box->palette().color(QPalette::Window), VXColor(Globals->CheckActiveColor));
    // Each press starts from the result of the one before, so the order matters. Return and Space
    // both toggle: Return goes from 0 to 1 and Space back to 0. X and Delete are tried from one
    // state each, so this does not show whether they toggle or set.
    Press(Qt::Key_X);
    EXPECT_EQ(record->GetBool("Ano"), 1);
    Press(Qt::Key_Delete);
    EXPECT_EQ(record->GetBool("Ano"), 0);
    Press(Qt::Key_Return);
    EXPECT_EQ(record->GetBool("Ano"), 1);
    Press(Qt::Key_Space);
    EXPECT_EQ(record->GetBool("Ano"), 0);
    // With Ctrl held, Return must not toggle the box.
    Press(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(record->GetBool("Ano"), 0);
}

// A box without a reference still changes and reports it, but SetData returns false because there
// is no item to write to.
TEST_F(CheckBoxTest, UnboundAndPatternBoxes) {
    auto* loose = new TVXCheckBox(form);
    int changes = 0;
    bool last = false;
    loose->OnChangeData = [&](TVXCheckBox*, bool s, bool) {
        ++changes;
        last = s;
    };
    TVXUndoStack stack;
    Globals->UndoStack = &stack;
    loose->click();
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(last);
    loose->click();
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(last);
    bool v = true;
    EXPECT_FALSE(loose->SetData(&v, soNormalSet));
    // Every write closed its undo group.
    EXPECT_FALSE(stack.GroupOpen);
    Globals->UndoStack = nullptr;

    auto* pattern = new TVXCheckBox(form);
    pattern->Reference = "Ano";
    // A pattern box of a grid does not take part in the data: it stays unchecked although its item
    // holds 1, and its SetData refuses.
    pattern->ControlFunction = cfGridPattern;
    pattern->ControlMaster = form;
    record->SetBool("Ano", 1);
    pattern->GetData();
    EXPECT_FALSE(pattern->GetChecked());
    EXPECT_FALSE(pattern->SetData(nullptr, soNormalSet));
}

TEST_F(CheckBoxTest, UndoAndRedoOfAClick) {
    TVXUndoStack stack;
    Globals->UndoStack = &stack;
    record->SetBool("Ano", 0);
    // Brings the box in line with the 0 just written, so that the click is a change from off to
    // on.
    box->GetData();
    box->click();
    // Asserted, not just expected, because the next lines index into the list.
    ASSERT_EQ(stack.UndoList().size(), 1u);
    EXPECT_EQ(stack.UndoList()[0].Source, 2);
    EXPECT_STREQ(stack.UndoList()[0].Description, "Změna zaškrtávacího políčka");
    // Undo and redo have to move the record and the shown state together, and undo also leaves the
    // box in the active state.
    stack.Undo();
    EXPECT_EQ(record->GetBool("Ano"), 0);
    EXPECT_FALSE(box->GetChecked());
    EXPECT_EQ(box->MStatus, stActive);
    stack.Redo();
    EXPECT_EQ(record->GetBool("Ano"), 1);
    EXPECT_TRUE(box->GetChecked());
    Globals->UndoStack = nullptr;
}
