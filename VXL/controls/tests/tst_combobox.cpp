// Combo boxes: the text and the chosen item's value stored, the edit field's keys, refusals with a
// long message, the grid's delete command, item drawing with images, and the simple combo box.

#include "ControlTestKit.h"
#include "VXComboBox.h"
#include "VXImageList.h"

#include <QAbstractItemView>
#include <QLineEdit>

using namespace kit;

namespace {

class GridStandIn : public QWidget {
public:
    // Takes the messages a control sends to its grid, keeps their WParam as the command number and
    // marks them handled. Other events go on to QWidget.
    bool event(QEvent* e) override {
        if (auto* m = dynamic_cast<TVXMessageEvent*>(e)) {
            commands.push_back(static_cast<int>(m->WParam));
            m->Handled = true;
            return true;
        }
        return QWidget::event(e);
    }
    std::vector<int> commands;
};

// Places a combo box between two edits, one to its left and one below, so that leaving it by an
// arrow key has a known target. The combo writes its text to A1 and the chosen item's number to
// the Word item Slovo.
class ComboBoxTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        // Emptied so that the combo starts without text; typed letters are then the whole content.
        record->SetString("A1", "");
        SetNextFormData(record.get(), nullptr);
        form = new TTestForm();
        left = new TTestEdit(form, "B1");
        left->setGeometry(10, 10, 100, 20);
        images = new TVXImageList(16, 16, form);
        QPixmap red(16, 16), green(16, 16);
        red.fill(Qt::red);
        green.fill(Qt::darkGreen);
        images->Add(red);
        images->Add(green);
        combo = new TVXComboBox(form);
        combo->setObjectName("Popis");
        combo->setGeometry(150, 10, 160, 20);
        combo->Reference = "A1";
        combo->ReferenceInt = "Slovo";
        combo->IntType = TVXComboBox::itWord;
        combo->WriteInEdit = true;
        combo->SetType(TVXComboBox::tImageList);
        combo->SetImages(images);
        // The arguments are the text, the value to store and the index of the image.
        combo->AddItem(QString::fromUtf8("Garáž"), 7, 0);
        combo->AddItem(QString::fromUtf8("Kůlna"), 9, 1);
        below = new TTestEdit(form, "C1");
        below->setGeometry(150, 60, 100, 20);
        form->Loaded();
        Activate(form);
    }
    void TearDown() override {
        delete form;
        ControlTest::TearDown();
    }
    TTestForm* form = nullptr;
    TTestEdit* left = nullptr;
    TTestEdit* below = nullptr;
    TVXImageList* images = nullptr;
    TVXComboBox* combo = nullptr;
};

} // namespace

TEST_F(ComboBoxTest, StoresTheTextAndTheChosenItemsValue) {
    // The value and the image index share one number: 9 sits in the low 16 bits and image 1 in the
    // high ones, which makes 65545.
    EXPECT_EQ(combo->ItemValue(1), 9u + (1u << 16));
    std::vector<uint32_t> ints;
    combo->OnChangeDataInt = [&](TVXComboBox*, uint32_t v, bool flag) {
        ints.push_back(v);
        EXPECT_FALSE(flag);
    };
    combo->SetCurSel(1);
    // GetSelIndex() returns the item's stored value, 9, and not its row, 1.
    EXPECT_EQ(combo->GetSelIndex(), 9);
    EXPECT_EQ(combo->GetCurSelText(), QString::fromUtf8("Kůlna"));
    EXPECT_TRUE(combo->SetData(nullptr, soNormalSet));
    EXPECT_EQ(record->GetString("A1"), "Kůlna"_vx);
    EXPECT_EQ(record->GetWord("Slovo"), 9);

    // Typed text with nothing chosen: the Word item gets its not-given value.
    combo->SetCurSel(-1);
    combo->setEditText("Sklep");
    EXPECT_EQ(combo->GetSelIndex(), 0xFFFF);
    EXPECT_EQ(combo->GetCurSelText(), QString());
    EXPECT_TRUE(combo->SetData(nullptr, soNormalSet));
    EXPECT_EQ(record->GetString("A1"), "Sklep"_vx);
    EXPECT_EQ(record->GetWord("Slovo"), 65535);
    // The callback ran once for each SetData so far. Choosing an item by SetCurSel alone did not
    // raise it.
    EXPECT_EQ(ints, (std::vector<uint32_t>{9, 65535}));

    // Unbound text: the integer part still runs.
    combo->Reference.clear();
    combo->SetCurSel(0);
    EXPECT_TRUE(combo->SetData(nullptr, soNormalSet));
    EXPECT_EQ(record->GetWord("Slovo"), 7);
    EXPECT_EQ(record->GetString("A1"), "Sklep"_vx);

    // The list is made just high enough for its two items.
    combo->AdjustDropDown();
    EXPECT_EQ(combo->maxVisibleItems(), 2);
}

// Leaving the combo runs OnValidate on the typed text. A refusal shows the message whole, all 300
// characters of it, and stores neither the text nor the number; an accepted text is stored.
TEST_F(ComboBoxTest, TypingEditsAndLeavingStoresOrRefuses) {
    bool accept = false;
    const std::string longMessage(300, 'x');
    std::string seen;
    combo->OnValidate = [&](TVXComboBox*, const char* text, TVXString& message, bool& valid) {
        seen = text;
        message = longMessage.c_str();
        valid = accept;
    };
    const uint16_t before = record->GetWord("Slovo");
    combo->SetFocus();
    ASSERT_EQ(Focused(), combo);
    EXPECT_EQ(combo->GetMStatus(), stActive);
    Type("Dilna");
    EXPECT_EQ(combo->GetMStatus(), stEdited);
    EXPECT_EQ(combo->Color, Globals->EditColor);
    below->SetFocus();
    // Pending events are processed before the result of leaving is checked.
    QApplication::processEvents();
    ASSERT_EQ(boxes->Shown().size(), 1u);
    EXPECT_EQ(boxes->Shown()[0].text, longMessage);
    EXPECT_EQ(record->GetString("A1"), ""_vx);
    EXPECT_EQ(record->GetWord("Slovo"), before);

    accept = true;
    combo->SetFocus();
    // The refused text is still in the field and this letter goes to its end, so the second
    // attempt offers "Dilnax".
    Type("x");
    below->SetFocus();
    QApplication::processEvents();
    EXPECT_EQ(VXToUtf8(record->GetString("A1")), "Dilnax");
    EXPECT_EQ(VXToUtf8(TVXString(seen.c_str())), "Dilnax");
}

TEST_F(ComboBoxTest, EditKeysLeaveOnlyAtTheEdgesOrWithTheListClosed) {
    combo->SetFocus();
    Type("abc");
    Press(Qt::Key_Left);
    EXPECT_EQ(Focused(), combo);
    // The cursor stood behind the third letter, so Left moves it to 2 and stays in the field. From
    // position 0 the same key leaves to the neighbour.
    EXPECT_EQ(combo->lineEdit()->cursorPosition(), 2);
    Press(Qt::Key_Home);
    Press(Qt::Key_Left);
    EXPECT_EQ(Focused(), left);

    combo->SetFocus();
    // With the list closed, Down goes to the edit below and does not change the choice.
    Press(Qt::Key_Down);
    EXPECT_EQ(Focused(), below);

    // Tab from the edit field moves on.
    combo->SetFocus();
    Press(Qt::Key_Tab);
    EXPECT_NE(Focused(), combo);
}

// A combo serving as a grid's control passes Ctrl+Delete to its ControlMaster as command 5,
// exactly once.
TEST_F(ComboBoxTest, CtrlDeleteAsksTheGridToDeleteTheLine) {
    GridStandIn grid;
    combo->ControlMaster = &grid;
    combo->ControlFunction = cfGridControl;
    combo->SetFocus();
    Press(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(grid.commands, (std::vector<int>{5}));
}

TEST_F(ComboBoxTest, ItemsDrawTheirImageInTheListButNotInTheField) {
    combo->SetCurSel(0);
    const QImage closed = combo->grab().toImage();
    // Scans the strip at the left where an image would be, as the closed field shows text alone.
    for (int x = 0; x < 20; ++x)
        EXPECT_NE(closed.pixelColor(x, 10), QColor(Qt::red)) << x;
    combo->showPopup();
    // Lets the popup lay itself out and paint before its viewport is grabbed.
    QApplication::processEvents();
    QAbstractItemView* view = combo->view();
    const QImage list = view->viewport()->grab().toImage();
    const QRect first = view->visualRect(view->model()->index(0, 0));
    // The item's rectangle comes from the view, so the check does not depend on the row height.
    // Four pixels in from its corner lies inside the image.
    EXPECT_EQ(list.pixelColor(first.left() + 4, first.top() + 4), QColor(Qt::red));
    const QRect second = view->visualRect(view->model()->index(1, 0));
    EXPECT_EQ(list.pixelColor(second.left() + 4, second.top() + 4), QColor(Qt::darkGreen));
    const QString dir = QString::fromUtf8(testutils::SandboxDir().c_str());
    EXPECT_TRUE(view->window()->grab().save(dir + "/combobox-list.png"));
    EXPECT_TRUE(form->grab().save(dir + "/combobox.png"));
    combo->hidePopup();
}

TEST_F(ComboBoxTest, SortedItemsAndTheSimpleComboBox) {
    auto* sorted = new TVXComboBox(form);
    // Set before the strings are added, so that each one is put in its place: Byt, Garáž, Sklep.
    sorted->Sorted = true;
    for (const char* t : {"Sklep", "Byt", "Garáž"})
        sorted->AddString(QString::fromUtf8(t));
    EXPECT_EQ(sorted->itemText(0), "Byt");
    EXPECT_EQ(sorted->itemText(2), "Sklep");

    // A local object with a parent is fine here, since it is destroyed first and takes itself off
    // the form's list of children.
    TVXSimpleComboBox simple(form);
    simple.addItems({"A", "B"});
    int changes = 0, ends = 0;
    simple.OnChange = [&](TVXSimpleComboBox*) { ++changes; };
    simple.OnSelectionEnd = [&](TVXSimpleComboBox*) { ++ends; };
    simple.SelectItem(1);
    // Choosing the same item again raises OnChange once more, which is why two changes are
    // expected. OnSelectionEnd is tied to closing the popup and stays silent here.
    simple.SelectItem(1);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(simple.currentIndex(), 1);
    simple.showPopup();
    simple.hidePopup();
    EXPECT_EQ(ends, 1);
}

TEST_F(ComboBoxTest, EnterInADropDownListSelectsOrReports) {
    auto* list = new TVXComboBox(form);
    list->setGeometry(10, 120, 120, 20);
    list->Reference = "A1";
    list->AddString("Byt");
    list->AddString("Sklep");
    // A child added to a form that is already visible stays hidden until it is shown, and a hidden
    // widget cannot take the focus.
    list->show();
    QApplication::processEvents();
    record->SetString("A1", "Sklep");
    list->GetData();
    // GetData looks the stored text up among the items and selects its row.
    EXPECT_EQ(list->GetCurSel(), 1);
    std::vector<int> selected;
    int enters = 0;
    list->OnEnterDown = [&](TVXComboBox*) { ++enters; };
    list->SetFocus();
    // With no OnSelected set, Return raises OnEnterDown. Once OnSelected is there it gets the row
    // instead, and OnEnterDown is not raised as well.
    Press(Qt::Key_Return);
    EXPECT_EQ(enters, 1);
    list->OnSelected = [&](TVXComboBox*, int32_t i) { selected.push_back(i); };
    Press(Qt::Key_Return);
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(selected, (std::vector<int>{1}));
}
