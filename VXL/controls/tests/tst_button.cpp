// The button: the positions and colours of its painting, its keys, the click as one undo group
// (also when the handler throws), the data button; and the image list's value.

#include "ControlTestKit.h"
#include "SheetStandIn.h"
#include "VXButton.h"
#include "VXCheckBox.h"
#include "VXImageList.h"

#include <QImage>
#include <QPainter>

#include <stdexcept>

using namespace kit;

namespace {

// A one-colour picture lets a test recognise it by a single pixel.
QPixmap Square(QColor c, int size = 16) {
    QPixmap p(size, size);
    p.fill(c);
    return p;
}

// Holds a button and three check boxes on one loaded form. The boxes cover a Bool item, bit 0 of a
// Byte and bit 5 of a Dword, so one click can touch three kinds of item.
class ButtonTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        // The record is handed over before the form exists, and the references and bit numbers are
        // set before Loaded() runs.
        SetNextFormData(record.get(), nullptr);
        form = new TTestForm();
        button = new TVXButton(form);
        button->setText("OK");
        button->move(10, 10);
        for (int n = 0; n < 3; ++n) {
            boxes3[n] = new TVXCheckBox(form);
            boxes3[n]->Reference = "Ano";
            boxes3[n]->move(10, 50 + 25 * n);
        }
        boxes3[1]->Reference = "Bajt";
        boxes3[1]->IntType = TVXCheckBox::itByte;
        boxes3[1]->BitNr = 0;
        boxes3[2]->Reference = "Dvojslovo";
        boxes3[2]->IntType = TVXCheckBox::itDword;
        boxes3[2]->BitNr = 5;
        form->Loaded();
    }
    void TearDown() override {
        // The button and the boxes are children of the form and go with it.
        delete form;
        ControlTest::TearDown();
    }
    TTestForm* form = nullptr;
    TVXButton* button = nullptr;
    TVXCheckBox* boxes3[3] = {};
};

} // namespace

TEST(ButtonLayout, PositionsWithTruncatingDivisions) {
    struct Row {
        QSize button, caption, image;
        QPoint imagePos, captionPos;
    };
    // Without an image the caption is centred with the half pixel dropped: (75 - 30) / 2 gives 22
    // and (25 - 14) / 2 gives 5. In the third row 36 + 16 is wider than the button's 40, so the
    // image's x stops at 2. In the last row (30 - 28) / 2 would be 1, and its y is raised to 2.
    const Row rows[] = {
        {{75, 25}, {30, 14}, {16, 16}, {7, 4}, {30, 5}},
        {{75, 25}, {30, 14}, {}, {}, {22, 5}},            // no image: centred
        {{40, 25}, {36, 15}, {16, 16}, {2, 4}, {10, 5}},  // x at least 2
        {{80, 30}, {20, 15}, {16, 28}, {11, 2}, {41, 7}}, // y at least 2
    };
    for (const Row& r : rows) {
        const TVXButtonLayout l = TVXButton::Layout(r.button, r.caption, r.image);
        // A row with no image has no image position to compare.
        if (!r.image.isEmpty()) {
            EXPECT_EQ(l.Image, r.imagePos);
        }
        EXPECT_EQ(l.Caption, r.captionPos) << r.button.width() << "x" << r.button.height();
    }
    const TVXButtonLayout l = TVXButton::Layout({75, 25}, {30, 14}, {});
    // The face leaves 2 pixels free on each side (75 - 4, 25 - 4) and the focus frame leaves 4 (75
    // - 8, 25 - 8).
    EXPECT_EQ(l.Face, QRect(2, 2, 71, 21));
    EXPECT_EQ(l.Focus, QRect(4, 4, 67, 17));
}

// Walks one button through its states in order. Each step builds on the one before, so the focus
// gained at the start is still there when the button is pressed.
TEST_F(ButtonTest, ColoursByState) {
    EXPECT_EQ(button->FaceColor(), Globals->ButtonColor);
    Activate(form);
    button->SetFocus();
    EXPECT_EQ(button->MStatus, stActive);
    EXPECT_EQ(button->FaceColor(), Globals->ButtonActiveColor);
    EXPECT_EQ(button->CaptionColor(), Globals->ButtonActiveTextColor);
    // Pressed wins over focused.
    button->setDown(true);
    EXPECT_EQ(button->FaceColor(), Globals->ButtonPressedColor);
    EXPECT_EQ(button->CaptionColor(), Globals->ButtonPressedTextColor);
    // Grabbing the widget checks that the painting really uses the colour, beyond what FaceColor()
    // returns.
    const QImage pressed = button->grab().toImage();
    EXPECT_EQ(pressed.pixelColor(10, 12), VXColor(Globals->ButtonPressedColor));
    button->setDown(false);
    button->setEnabled(false);
    EXPECT_EQ(button->CaptionColor(), Globals->ButtonDisabledTextColor);
    button->setEnabled(true);
    // With UseFontColor the face stays unfilled and the caption takes UserColor.
    button->SetUseFontColor(true);
    button->SetUserColor(0x0000FF);
    EXPECT_EQ(button->CaptionColor(), 0x0000FFu);
    EXPECT_NE(button->grab().toImage().pixelColor(10, 12), VXColor(Globals->ButtonActiveColor));
}

TEST_F(ButtonTest, ImageFromTheListOrTheSheet) {
    auto* list = new TVXImageList(16, 16, form);
    list->Add(Square(Qt::red));
    list->Add(Square(Qt::green));
    button->Images = list;
    button->SetImageIndex(1);
    QImage img = button->grab().toImage();
    // The image of 16 by 16 starts at (7, 4), so this pixel, (15, 12), is its centre. The later
    // checks read the same one.
    EXPECT_EQ(img.pixelColor(7 + 8, 4 + 8), QColor(Qt::green));
    // The sheet may replace the picture.
    SheetStandIn sheet;
    int32_t seenRow = -1, seenCol = -1;
    sheet.OnCellSetImage = [&](QWidget*, int32_t row, int32_t col, const QString& name, QPixmap& image) {
        seenRow = row;
        seenCol = col;
        EXPECT_EQ(name, "Stav");
        image = Square(Qt::blue);
    };
    button->Sheet = &sheet;
    img = button->grab().toImage();
    EXPECT_EQ(seenRow, 2);
    EXPECT_EQ(seenCol, 4);
    EXPECT_EQ(img.pixelColor(15, 12), QColor(Qt::blue));
    // This index means no image. The handler is still set, yet its blue picture must not appear.
    button->SetImageIndex(0xFFFF);
    EXPECT_NE(button->grab().toImage().pixelColor(15, 12), QColor(Qt::blue));
}

// A click wraps whatever its handler writes into one undo group, so a single Undo takes back three
// writes to three items.
TEST_F(ButtonTest, ClickOfThreeBoxesIsOneUndoStep) {
    TVXUndoStack stack;
    Globals->UndoStack = &stack;
    record->SetBool("Ano", 0);
    record->SetByte("Bajt", 0x10);
    record->SetDword("Dvojslovo", 0);
    // The record was changed after the form had loaded, so the boxes have to read it again before
    // they are clicked.
    for (TVXCheckBox* b : boxes3)
        b->GetData();
    button->OnClick = [&](TVXButton*) {
        for (TVXCheckBox* b : boxes3)
            b->SetChecked(true);
    };
    button->click();
    EXPECT_EQ(record->GetBool("Ano"), 1);
    // Bit 0 joins the existing 0x10 to give 0x11, and bit 5 of an empty Dword gives 0x20.
    EXPECT_EQ(record->GetByte("Bajt"), 0x11);
    EXPECT_EQ(record->GetDword("Dvojslovo"), 0x20u);
    EXPECT_FALSE(stack.GroupOpen);
    EXPECT_STREQ(stack.UndoList().front().Description, "Stisknutí tlačítka");
    stack.Undo();
    // Nothing is left to undo after one step, which proves that the three writes shared one entry.
    EXPECT_FALSE(stack.IsUndo());
    EXPECT_EQ(record->GetBool("Ano"), 0);
    EXPECT_EQ(record->GetByte("Bajt"), 0x10);
    EXPECT_EQ(record->GetDword("Dvojslovo"), 0u);
    for (TVXCheckBox* b : boxes3)
        EXPECT_FALSE(b->GetChecked());
    stack.Redo();
    EXPECT_EQ(record->GetBool("Ano"), 1);
    EXPECT_EQ(record->GetByte("Bajt"), 0x11);
    // The stack is a local object, so the global pointer has to be cleared before it goes out of
    // scope.
    Globals->UndoStack = nullptr;
}

TEST_F(ButtonTest, ThrowingHandlerStillClosesTheGroup) {
    TVXUndoStack stack;
    Globals->UndoStack = &stack;
    button->OnClick = [](TVXButton*) { throw std::runtime_error("chyba"); };
    // The exception has to reach the caller and not be swallowed, and the group has to be closed
    // on the way out. A group left open would take in later writes that have nothing to do with
    // the click.
    EXPECT_THROW(button->Click(), std::runtime_error);
    EXPECT_FALSE(stack.GroupOpen);
    EXPECT_EQ(stack.GroupOwner(), nullptr);
    // A later write is an entry of its own.
    boxes3[0]->SetChecked(true);
    EXPECT_EQ(stack.UndoList().back().Window, boxes3[0]);
    Globals->UndoStack = nullptr;
}

// Return runs the handler inside an undo group, Space runs it with no group open, and Ctrl+Return
// does not run it. The handler notes the group's state while it runs, since the group is closed
// again by the time Press() returns.
TEST_F(ButtonTest, KeysClickOrRaiseOnClick) {
    TVXUndoStack stack;
    Globals->UndoStack = &stack;
    int clicks = 0;
    bool inGroup = false;
    button->OnClick = [&](TVXButton*) {
        ++clicks;
        inGroup = stack.GroupOpen;
    };
    Activate(form);
    button->SetFocus();
    Press(Qt::Key_Return);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(inGroup);
    Press(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(clicks, 1);
    Press(Qt::Key_Space);
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(inGroup);
    Globals->UndoStack = nullptr;
}

TEST_F(ButtonTest, DataButtonAndSetData) {
    record->SetByte("Bajt", 3);
    button->Reference = "Bajt";
    button->GetData();
    // The Byte holds 3, but the image follows the item's value only once DataButton is set.
    EXPECT_EQ(button->ImageIndex, 0); // not a data button
    button->DataButton = true;
    button->GetData();
    EXPECT_EQ(button->ImageIndex, 3);
    SheetStandIn sheet;
    button->Sheet = &sheet;
    uint8_t v = 7;
    // One call stores the value, moves the image index to it and tells the sheet once.
    EXPECT_TRUE(button->SetData(&v, soNormalSet));
    EXPECT_EQ(record->GetByte("Bajt"), 7);
    EXPECT_EQ(button->ImageIndex, 7);
    EXPECT_EQ(sheet.dataChanged, 1);
    button->Reference.clear();
    // With no reference SetData still reports success, unlike the check box, which returns false
    // when unbound.
    EXPECT_TRUE(button->SetData(&v, soNormalSet));
}

// GetData returns -1 both when no reference is set and when the item is not an integer.
TEST_F(ButtonTest, ImageListReadsIntegerItems) {
    auto* list = new TVXImageList(16, 16, form);
    list->setObjectName("ImageList1");
    EXPECT_EQ(form->FindComponent("ImageList1"), list);
    EXPECT_EQ(list->Tag, TAG_VX_IMAGELIST);
    EXPECT_EQ(list->GetData(), -1);
    record->SetWord("Slovo", 3);
    list->SetReference("Slovo");
    EXPECT_EQ(list->GetData(), 3);
    record->SetDword("Dvojslovo", 0xFFFFFFFEu);
    list->SetReference("Dvojslovo");
    // The Dword is read as a signed number, so 0xFFFFFFFE comes back as -2.
    EXPECT_EQ(list->GetData(), -2);
    list->SetReference("A1"); // not an integer item
    EXPECT_EQ(list->GetData(), -1);
    list->Add(Square(Qt::red, 32));
    // A picture of 32 by 32 is brought to the list's own size, and an index past the end yields a
    // null pixmap.
    EXPECT_EQ(list->GetImage(0).size(), QSize(16, 16));
    EXPECT_TRUE(list->GetImage(1).isNull());
}
