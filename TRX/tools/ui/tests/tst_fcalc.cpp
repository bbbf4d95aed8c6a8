// The calculator window: keys and their display and marks, the memory, bodies and their lines,
// the views and their option, the one window and its state for the run, and the transfer into the
// control that had the focus.

#include "CalcState.h"
#include "FCalc.h"
#include "Grab.h"
#include "Options.h"
#include "TestUtils.h"
#include "VXAppStatus.h"
#include "VXButton.h"
#include "VXConfig.h"
#include "VXControlsInit.h"
#include "VXDataClass.h"
#include "VXDataClassObject.h"
#include "VXDoubleEdit.h"
#include "VXExpEdit.h"
#include "VXExpression.h"
#include "VXFiles.h"
#include "VXGroupBox.h"
#include "VXIntEdit.h"
#include "VXLabel.h"
#include "VXListView.h"
#include "VXMessageBox.h"
#include "VXScrollBox.h"
#include "VXStringEdit.h"

#include <QAction>
#include <QApplication>
#include <QLocale>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A data class with one item for each kind of transfer under test: Double and Expression take a
// value, Int32 is refused, Word takes a limited range. The row with a null name ends the table.
// Table and class are static, so the returned pointer stays valid for every object made from it.
TVXDataClass* TargetClass() {
    static DataItem rows[] = {
        {"Cena", dtDouble, 0, 0, 0, 1, nullptr}, {"Vymera", dtExpression, 0, 0, 0, 1, nullptr},
        {"Pocet", dtInt32, 0, 0, 0, 1, nullptr}, {"Slovo", dtWord, 0, 0, 0, 1, nullptr},
        {nullptr, 0, 0, 0, 0, 0, nullptr},
    };
    static TVXDataClass dc("DC_CALC_TARGET", 0, rows);
    return &dc;
}

// An empty form that hosts the bound edits of the transfer test.
class TTargetForm : public TVXDialogForm {
public:
    TTargetForm() { resize(300, 200); }
};

// The calculator's state and its view option outlive a window, so both are put back before each
// test. Tests that want the constructor view set the option before they open the window.
class CalcTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitVXControls();
        Globals->SetDefaults();
        // The expected texts have a decimal comma, so the locale must be set before any window
        // formats a number.
        testutils::UseCzechLocale();
        status = std::make_unique<TVXAppStatus>();
        boxes = std::make_unique<testutils::MessageBoxRecorder>(IDOK);
        // The option can be set only after its class is registered, hence this order.
        RegisterOptionsClasses();
        GetOptions(OPT_PROGRAM)->SetBool("Calc special", false);
        ResetCalcState();
    }
    void TearDown() override {
        // The window goes first, while the status and the message recorder it may use still exist.
        // If a test has closed it already, the pointer is null and the delete does nothing.
        delete WCalc().data();
        Settle();
        boxes.reset();
        status.reset();
        testutils::ResetLocale();
    }
    // processEvents alone does not carry out deletions posted outside a running event loop, so
    // those are sent separately. Checks that the window has gone need this call first.
    static void Settle() {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Waits for the window to become active, since without that no widget has the keyboard focus
    // and the focus checks would mean nothing. An already open calculator is returned as it is, so
    // a test that wants a fresh one deletes or closes the old one first.
    TFCalc* Open(QWidget* target = nullptr) {
        TFCalc* c = OpenCalculator(target);
        QApplication::setActiveWindow(c);
        EXPECT_TRUE(QTest::qWaitForWindowActive(c));
        return c;
    }
    // A missing child is reported by its name and returned as null. The test runs on, which is why
    // Keys checks the result before clicking.
    template <typename T> static T* Child(TFCalc* c, const char* name) {
        T* w = c->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Blank-separated button names, clicked with the mouse.
    static void Keys(TFCalc* c, const std::string& names) {
        std::istringstream in(names);
        std::string name;
        while (in >> name) {
            TVXButton* b = Child<TVXButton>(c, name.c_str());
            if (!b) return;
            QTest::mouseClick(b, Qt::LeftButton);
        }
    }
    // Digits and "," and the operators as the buttons that type them.
    static void Type(TFCalc* c, const std::string& text) {
        static const std::map<char, const char*> keys = {
            {'0', "BNula"},    {'1', "BJedna"},    {'2', "BDva"},      {'3', "BTri"},      {'4', "BCtyri"},
            {'5', "BPet"},     {'6', "BSest"},     {'7', "BSedum"},    {'8', "BOsum"},     {'9', "BDevet"},
            {',', "BTecka"},   {'+', "BPlus"},     {'-', "BMinus"},    {'*', "BKrat"},     {'/', "BDeleno"},
            {'=', "BRovnase"}, {'(', "BLZavorka"}, {')', "BPZavorka"}, {'%', "BProcenta"}, {'^', "BMocnina"},
        };
        // at() throws for a character that has no button, so a mistyped expression fails the test
        // and is not silently shortened.
        for (char ch : text)
            Keys(c, keys.at(ch));
    }
    static QString Display(TFCalc* c) { return c->VXStringEdit1->text(); }

    std::unique_ptr<TVXAppStatus> status;
    std::unique_ptr<testutils::MessageBoxRecorder> boxes;
};

} // namespace

TEST_F(CalcTest, KeySequencesShowTheirExpressionAndMarks) {
    struct Row {
        const char* keys; // button names
        // After "=" an operator continues from the result, so 2+3 and then *2 gives 10, while a
        // digit starts anew and shows 7. A comma without a number before it becomes "0,". Results
        // keep eight significant digits: 123456789 shows as 1,2345679E+08, and 1/3 as 0,33333333.
        const char* display;
        // Text of the error label. A failed "=" leaves the expression on the display beside it, as
        // with "1/0". In "(2" the mark stays, because the expression is still incomplete; adding
        // ")" makes it valid and clears the mark.
        const char* error;
        // Text of the memory label. Recall replaces what is on the display: after storing 5 and
        // typing 1 it shows 5, and a further 3 makes 53. Adding 0 to the memory sets the mark too,
        // and BMC removes it.
        const char* memory;
    };
    // The root key takes the degree on its left, so 2 and 9 give 3. A percent sign with nothing
    // after it cannot be evaluated.
    const Row rows[] = {
        {"BDva BPlus BTri BRovnase", "5", "", ""},
        {"BDva BPlus BTri BRovnase BKrat BDva BRovnase", "10", "", ""},
        {"BDva BPlus BTri BRovnase BKrat BDva BRovnase BSedum", "7", "", ""},
        {"BTecka", "0,", "", ""},
        {"BPet BRovnase BTecka BDva", "0,2", "", ""},
        {"BJedna BDva BTri BCtyri BPet BSest BSedum BOsum BDevet BRovnase", "1,2345679E+08", "", ""},
        {"BJedna BDva BTri BCtyri BPet BSest BSedum BOsum BDevet BRovnase BRovnase", "1,2345679E+08", "Error",
         ""},
        {"BJedna BDeleno BJedna BNula BNula BNula BNula BNula BNula BRovnase", "1E-06", "", ""},
        {"BJedna BDeleno BTri BRovnase", "0,33333333", "", ""},
        {"PPI BKrat BDva BRovnase", "6,283184", "", ""},
        {"BDva BOdmocnina BDevet BRovnase", "3", "", ""},
        {"BPet BProcenta BRovnase", "5%", "Error", ""},
        {"BJedna BDeleno BNula BRovnase", "1/0", "Error", ""},
        // An appending key never sets the mark, but clears it once the expression evaluates.
        {"BLZavorka BRovnase BDva", "(2", "Error", ""},
        {"BLZavorka BRovnase BDva BPZavorka", "(2)", "", ""},
        {"BLZavorka BRovnase BBack", "", "", ""},
        {"BJedna BDva BBack", "1", "", ""},
        {"BClear BMPlus", "0", "", "M"},
        {"BDva BTecka BPet BMS BJedna BPlus BMR", "2,5", "", "M"},
        {"BPet BMS BJedna BMR BTri", "53", "", "M"},
        {"BPet BMS BMC", "5", "", ""},
        {"BLZavorka BMS", "(", "Error", ""},
        {"BDva BMPlus BTri BMPlus BMR BRovnase", "5", "", "M"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.keys);
        // Reset before opening, because the expression and the memory live outside the window and
        // would leak from one row into the next.
        ResetCalcState();
        TFCalc* c = Open();
        Keys(c, r.keys);
        EXPECT_EQ(Display(c), QString::fromUtf8(r.display));
        EXPECT_EQ(c->LError->text(), r.error);
        EXPECT_EQ(c->LMemory->text(), r.memory);
        // Deleted directly, so that the next Open builds a new window and does not return this
        // one.
        delete c;
    }
    // The memory behind the marks.
    ResetCalcState();
    TFCalc* c = Open();
    // The 3 typed after the first adding starts a new number. The memory therefore gets 2 and then
    // 3, not 2 and 23.
    Keys(c, "BDva BMPlus BTri BMPlus");
    EXPECT_DOUBLE_EQ(CalcState().CalcMemory, 5);
    // Storing replaces the memory where BMPlus adds to it: the cleared display counts 0, and the 5
    // is gone.
    Keys(c, "BClear BMS");
    EXPECT_DOUBLE_EQ(CalcState().CalcMemory, 0);
}

TEST_F(CalcTest, KeyboardOfTheKeypad) {
    struct Row {
        // The modifier is part of each key. Digits and the basic operators come with the keypad
        // modifier, brackets, "^" and "|" with Shift, and the plain Return key works like the
        // keypad's Enter.
        std::vector<std::pair<int, Qt::KeyboardModifiers>> keys;
        const char* display;
    };
    const auto pad = Qt::KeypadModifier;
    const auto shift = Qt::ShiftModifier;
    // "|" is the root key, so 2|49 gives 7. Backspace removes one character, which leaves "2^" of
    // "2^3". The first row needs no "=" key, since Enter evaluates 7*3 to 21.
    const Row rows[] = {
        {{{Qt::Key_7, pad}, {Qt::Key_Asterisk, pad}, {Qt::Key_3, pad}, {Qt::Key_Enter, pad}}, "21"},
        {{{Qt::Key_1, pad}, {Qt::Key_Comma, pad}, {Qt::Key_5, pad}, {Qt::Key_Plus, pad}, {Qt::Key_2, pad}},
         "1,5+2"},
        {{{Qt::Key_ParenLeft, shift},
          {Qt::Key_8, pad},
          {Qt::Key_Minus, pad},
          {Qt::Key_2, pad},
          {Qt::Key_ParenRight, shift},
          {Qt::Key_Slash, pad},
          {Qt::Key_3, pad},
          {Qt::Key_Return, {}}},
         "2"},
        {{{Qt::Key_2, pad}, {Qt::Key_AsciiCircum, shift}, {Qt::Key_3, pad}, {Qt::Key_Backspace, {}}}, "2^"},
        {{{Qt::Key_2, pad}, {Qt::Key_Bar, shift}, {Qt::Key_4, pad}, {Qt::Key_9, pad}, {Qt::Key_Return, {}}},
         "7"},
        // Main-row digits are not keypad keys.
        {{{Qt::Key_5, {}}}, "0"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.display);
        ResetCalcState();
        TFCalc* c = Open();
        // The keypad group must have the focus as soon as the window opens; the keys below go to
        // whichever widget has it.
        ASSERT_EQ(QApplication::focusWidget(), c->VXGroupBox4);
        for (const auto& [key, mods] : r.keys)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), mods);
        EXPECT_EQ(Display(c), QString::fromUtf8(r.display));
        delete c;
    }
}

TEST_F(CalcTest, TypedDisplayIsEvaluatedWhenLeftAndColoursFollowTheKeypadFocus) {
    TFCalc* c = Open();
    // Taken while the keypad has the focus, as the colour to compare with later.
    const QColor keypadColour = c->VXStringEdit1->palette().color(QPalette::Base);
    c->VXStringEdit1->setFocus();
    QApplication::processEvents();
    // setText only fills the field; the calculator takes the text over when the focus leaves. 3*4
    // counts 12, and the keys then add 1, which gives 13.
    c->VXStringEdit1->setText("3*4");
    // A key takes the focus back to the keypad: the typed text is computed first.
    Keys(c, "BPlus BJedna BRovnase");
    EXPECT_EQ(Display(c), "13");
    EXPECT_EQ(QApplication::focusWidget(), c->VXGroupBox4);
    c->BPrenes->setFocus();
    // Lets the focus change take effect before the colour is read.
    QApplication::processEvents();
    EXPECT_NE(c->VXStringEdit1->palette().color(QPalette::Base), keypadColour);
    // A click on a plain label also brings the focus back to the keypad, and the colour with it.
    QTest::mouseClick(c->LError, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), c->VXGroupBox4);
    EXPECT_EQ(c->VXStringEdit1->palette().color(QPalette::Base), keypadColour);
}

TEST_F(CalcTest, ViewsFollowAndStoreTheOption) {
    TFCalc* c = Open();
    EXPECT_FALSE(c->SpecialView());
    EXPECT_TRUE(c->Standardni->isChecked());
    EXPECT_FALSE(c->BodyGroup->isVisible());
    // The standard size, against which the wider constructor view is measured.
    const QSize small = c->size();
    c->Stavarska->trigger();
    // The option is stored when the view changes, not when the window closes.
    EXPECT_TRUE(GetOptions(OPT_PROGRAM)->GetBool("Calc special"));
    EXPECT_TRUE(c->Stavarska->isChecked());
    EXPECT_FALSE(c->Standardni->isChecked());
    EXPECT_TRUE(c->BodyGroup->isVisible());
    EXPECT_TRUE(c->VyrazyGroup->isVisible());
    EXPECT_GT(c->width(), small.width());
    // The ticked view again changes nothing.
    c->Stavarska->trigger();
    EXPECT_TRUE(c->Stavarska->isChecked());
    EXPECT_TRUE(GetOptions(OPT_PROGRAM)->GetBool("Calc special"));
    // The window has to go first, because OpenCalculator returns an open one and the stored option
    // would not be read again.
    delete c;
    // A new window opens in the stored view.
    c = Open();
    EXPECT_TRUE(c->SpecialView());
    EXPECT_TRUE(c->Stavarska->isChecked());
    c->Standardni->trigger();
    EXPECT_FALSE(GetOptions(OPT_PROGRAM)->GetBool("Calc special"));
    EXPECT_FALSE(c->BodyColumn->isVisible());
}

TEST_F(CalcTest, OneWindowWhoseStateOutlivesIt) {
    TFCalc* c = Open();
    EXPECT_EQ(OpenCalculator(nullptr), c);
    // An open calculator is listed among the application's popup windows and must leave that list
    // when it closes.
    ASSERT_EQ(status->PopupWindows.size(), 1u);
    Keys(c, "BDva BMS BPlus BTri");
    c->Konec1->trigger();
    // Closing deletes the window later, so the pointer from WCalc becomes null only after this.
    Settle();
    EXPECT_TRUE(WCalc().isNull());
    EXPECT_TRUE(status->PopupWindows.empty());
    // The expression is kept as typed, not evaluated. The 2 stored in the memory stays as well.
    EXPECT_EQ(CalcState().CalcExpression, TVXString("2+3"));
    EXPECT_DOUBLE_EQ(CalcState().CalcMemory, 2);
    c = Open();
    // The new window shows none of the kept state: the display reads 0 and there is no memory
    // mark, although the memory still holds 2.
    EXPECT_EQ(Display(c), "0");
    EXPECT_EQ(c->LError->text(), "");
    EXPECT_EQ(c->LMemory->text(), "");
    EXPECT_EQ(c->LTotal->text(), "0.0");
    EXPECT_EQ(c->VXListView1->topLevelItemCount(), 0);
    // The expression behind the fresh display goes on.
    Keys(c, "BRovnase");
    EXPECT_EQ(Display(c), "5");
}

TEST_F(CalcTest, BodiesAddTheirLines) {
    // Set before opening, since the window takes its view from the option when it is made.
    GetOptions(OPT_PROGRAM)->SetBool("Calc special", true);
    TFCalc* c = Open();
    // The picture folder's name is found without regard to case.
    ASSERT_TRUE(DirExist(GetExeDir() + "/Graphics/Calculator"));
    QTest::mouseClick(Child<TVXButton>(c, "BTeleso1"), Qt::LeftButton); // Hranol
    ASSERT_TRUE(boxes->Shown().empty()) << boxes->Shown()[0].text;
    EXPECT_FALSE(c->Image1->pixmap().isNull());
    // This body has a single variant, which is selected with the button itself, so its fields can
    // be filled straight away.
    EXPECT_EQ(CalcState().CalcVariant, 1);
    EXPECT_EQ(c->ParamLabel[1]->text(), "b");
    // Three parameters are in use and the fourth field is hidden. isVisibleTo asks about the
    // widget's own state within the window.
    EXPECT_TRUE(c->ParamEdit[2]->isVisibleTo(c));
    EXPECT_FALSE(c->ParamEdit[3]->isVisibleTo(c));
    // Moving with the arrows follows the fields in use: the last visible parameter leads down to
    // the adding button, and the button leads back up to it.
    EXPECT_EQ(c->ParamEdit[2]->aaDown.data(), c->BPridat);
    EXPECT_EQ(c->BPridat->aaUp.data(), c->ParamEdit[2]);
    // Fills in 2, 3 and 4, so the volume is 24.
    for (int i = 0; i < 3; ++i)
        c->ParamEdit[i]->setText(QString::number(i + 2));
    QTest::mouseClick(c->BPridat, Qt::LeftButton);
    ASSERT_EQ(c->VXListView1->topLevelItemCount(), 1);
    // The formula is written with a decimal point and two places, the value in the next column
    // with the locale's comma.
    EXPECT_EQ(c->VXListView1->topLevelItem(0)->text(0), "2.00*3.00*4.00");
    EXPECT_EQ(c->VXListView1->topLevelItem(0)->text(1), "24,00");
    EXPECT_EQ(c->LTotal->text(), "24,00");
    EXPECT_EQ(Display(c), "24,00");

    // Koule: its two variants on switches 1 and 3; the variant stays until a switch is pressed.
    QTest::mouseClick(Child<TVXButton>(c, "BTeleso2"), Qt::LeftButton);
    EXPECT_EQ(CalcState().CalcVariant, 1);
    EXPECT_TRUE(c->BSwitch[0]->isVisibleTo(c));
    EXPECT_FALSE(c->BSwitch[1]->isVisibleTo(c));
    EXPECT_EQ(c->BSwitch[2]->text(), "d");
    // No parameter is offered until a switch is pressed, even though the variant number still
    // reads 1.
    EXPECT_FALSE(c->ParamEdit[0]->isVisibleTo(c));
    QTest::mouseClick(c->BSwitch[2], Qt::LeftButton);
    // The switch's position is not the variant's number: here the third switch selects variant 2,
    // while the body "Jehlan" below uses the second switch for it.
    EXPECT_EQ(CalcState().CalcVariant, 2);
    EXPECT_EQ(c->ParamLabel[0]->text(), "d");
    c->ParamEdit[0]->setText("2");
    QTest::mouseClick(c->BPridat, Qt::LeftButton);
    ASSERT_EQ(c->VXListView1->topLevelItemCount(), 2);
    EXPECT_EQ(c->VXListView1->topLevelItem(1)->text(0), "(1/6)*PI*2.00*2.00*2.00");
    // PI*8/6 is 4.18879, rounded to 4,19. Added to the 24 of the first line, it makes the total
    // 28,19.
    EXPECT_EQ(c->VXListView1->topLevelItem(1)->text(1), "4,19");
    EXPECT_EQ(c->LTotal->text(), "28,19");
    QTest::mouseClick(Child<TVXButton>(c, "BTeleso3"), Qt::LeftButton); // Válec
    // The variant is carried over from the previous body, so 2 still stands here until a switch is
    // pressed.
    EXPECT_EQ(CalcState().CalcVariant, 2);
    QTest::mouseClick(c->BSwitch[0], Qt::LeftButton);
    EXPECT_EQ(CalcState().CalcVariant, 1);
    EXPECT_EQ(c->ParamLabel[1]->text(), "v");

    // Blanks after commas are no part of the names; a shorter variant leaves later parameters.
    QTest::mouseClick(Child<TVXButton>(c, "BTeleso6"), Qt::LeftButton); // Komolý jehlan
    for (int i = 0; i < 5; ++i)
        c->ParamEdit[i]->setText("4");
    QTest::mouseClick(c->BPridat, Qt::LeftButton);
    QTest::mouseClick(Child<TVXButton>(c, "BTeleso7"), Qt::LeftButton); // Komolý kužel
    EXPECT_EQ(c->ParamLabel[1]->text(), "r2");
    // Only the first three values are overwritten. The entries at index 3 and 4 keep the 4 given
    // for the previous body.
    for (int i = 0; i < 3; ++i)
        c->ParamEdit[i]->setText("1");
    QTest::mouseClick(c->BPridat, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(CalcState().CalcParams[3], 4);
    EXPECT_DOUBLE_EQ(CalcState().CalcParams[4], 4);
    EXPECT_EQ(c->VXListView1->topLevelItemCount(), 4);

    // "." in the list deletes the chosen line; the total stays.
    const QString total = c->LTotal->text();
    // The key is handled by the list, so it needs the focus and a current line first.
    c->VXListView1->setFocus();
    c->VXListView1->setCurrentItem(c->VXListView1->topLevelItem(0));
    QTest::keyClick(c->VXListView1, Qt::Key_Period);
    EXPECT_EQ(c->VXListView1->topLevelItemCount(), 3);
    EXPECT_EQ(c->VXListView1->topLevelItem(0)->text(0), "(1/6)*PI*2.00*2.00*2.00");
    EXPECT_EQ(c->LTotal->text(), total);

    QTest::mouseClick(Child<TVXButton>(c, "BTeleso4"), Qt::LeftButton); // Jehlan
    QTest::mouseClick(c->BSwitch[1], Qt::LeftButton);
    EXPECT_EQ(CalcState().CalcVariant, 2);
    EXPECT_EQ(c->ParamLabel[2]->text(), "alfa");
    c->grab().save(testutils::GrabPath("calc_special.png"));
    // Every body's button shows its whole caption ("Sedlová s polovalbou" the longest).
    for (TVXButton* b : c->BodyColumn->widget()->findChildren<TVXButton*>())
        EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();
    // Clearing also empties the list and sets the total to zero; deleting a single line leaves the
    // total alone.
    Keys(c, "BClear");
    EXPECT_EQ(c->VXListView1->topLevelItemCount(), 0);
    EXPECT_EQ(c->LTotal->text(), "0.0");
    EXPECT_DOUBLE_EQ(CalcState().CalcTotal, 0);
}

TEST_F(CalcTest, BodyErrors) {
    GetOptions(OPT_PROGRAM)->SetBool("Calc special", true);
    TFCalc* c = Open();
    // A parameter that is no expression counts 0, after its message.
    QTest::mouseClick(Child<TVXButton>(c, "BTeleso1"), Qt::LeftButton);
    c->ParamEdit[0]->setText("2");
    c->ParamEdit[1]->setText("3+");
    c->ParamEdit[2]->setText("4");
    // The handler is called directly, without a mouse click, so the focus does not move first.
    c->BPridatClick();
    ASSERT_EQ(boxes->Shown().size(), 1u);
    EXPECT_EQ(boxes->Shown()[0].text, "Chybně zadaný výraz");
    EXPECT_EQ(boxes->Shown()[0].title, "Chyba");
    ASSERT_EQ(c->VXListView1->topLevelItemCount(), 1);
    // "3+" is replaced by 0 and the line is still added, so its volume is 0 and the total shows
    // 0,00.
    EXPECT_EQ(c->VXListView1->topLevelItem(0)->text(0), "2.00*0.00*4.00");

    // No finite volume: an error box and no line.
    QTest::mouseClick(Child<TVXButton>(c, "BTeleso10"), Qt::LeftButton); // Rotační hyperboloid
    const char* params[] = {"2", "1", "3", "0"};
    for (int i = 0; i < 4; ++i)
        c->ParamEdit[i]->setText(params[i]);
    c->BPridatClick();
    // The recorder keeps all boxes since the start of the test, so the counts grow and the newest
    // box is the last entry.
    ASSERT_EQ(boxes->Shown().size(), 2u);
    EXPECT_EQ(boxes->Shown()[1].title, "Chyba");
    EXPECT_EQ(c->VXListView1->topLevelItemCount(), 1);
    // Still the total from the first line. The starting text would be "0.0", so this also shows
    // that the label was not reset.
    EXPECT_EQ(c->LTotal->text(), "0,00");

    // A picture that cannot be read: a message naming it, and the body stays as it was.
    const std::string dir = testutils::MakeTempDir("pictures");
    testutils::WriteBytes(dir + "/KOULE.BMP", "not a picture");
    // Ends with a slash because the picture's name is appended as it is.
    CalcState().PictureDir = TVXString(dir + "/");
    c->b_teleso_on_click(2);
    ASSERT_EQ(boxes->Shown().size(), 3u);
    EXPECT_NE(boxes->Shown()[2].text.find("KOULE.BMP"), std::string::npos);
    EXPECT_EQ(boxes->Shown()[2].title, "Chyba");
    // Entry 10 is the body chosen before. The picture is therefore loaded before the choice takes
    // effect, and a failure leaves both the state and the visible fields alone.
    EXPECT_EQ(CalcState().Teleso, &CalcTelesa[10]);
    EXPECT_TRUE(c->ParamEdit[3]->isVisibleTo(c));
    c->b_teleso_on_click(3); // no file at all
    EXPECT_EQ(boxes->Shown().size(), 4u);
    EXPECT_EQ(CalcState().Teleso, &CalcTelesa[10]);
}

TEST_F(CalcTest, TransferIntoTheCallingControl) {
    auto data = std::make_unique<TVXDataClassObject>(TargetClass());
    data->SetExpression("Vymera", TVXExpression("1+1"));
    // The data object is handed over before the form is made, and it must live as long as the
    // form's edits use it.
    SetNextFormData(data.get(), nullptr);
    auto* form = new TTargetForm();
    auto* cena = new TVXDoubleEdit(form);
    cena->Reference = "Cena";
    cena->SetDecimalPlaces(2);
    cena->setGeometry(10, 10, 100, 22);
    auto* exp = new TVXExpEdit(form);
    exp->Reference = "Vymera";
    exp->move(10, 40);
    auto* pocet = new TVXIntEdit(form);
    pocet->Reference = "Pocet";
    // The edit's integer type matches the type of the item it refers to, here and for the Word
    // edit below.
    pocet->SetIntType(itInt32);
    pocet->setGeometry(10, 80, 100, 22);
    auto* slovo = new TVXIntEdit(form);
    slovo->Reference = "Slovo";
    slovo->SetIntType(itWord);
    slovo->setGeometry(10, 110, 100, 22);
    // Called when the controls and their references are in place, before the form is shown.
    form->Loaded();
    form->show();

    // A Double item takes the value; the window closes.
    TFCalc* c = Open(cena);
    // No "=" is pressed: the transfer evaluates the expression itself, so 10 arrives and not the
    // text.
    Type(c, "2,5*4");
    c->grab().save(testutils::GrabPath("calc_standard.png"));
    QTest::mouseClick(c->BPrenes, Qt::LeftButton);
    Settle();
    EXPECT_DOUBLE_EQ(data->GetDouble("Cena"), 10);
    // The edit shows the new value as well, formatted by its own two decimal places.
    EXPECT_EQ(cena->text(), QLocale().toString(10.0, 'f', 2));
    EXPECT_TRUE(WCalc().isNull());

    // An Int32 item is not supported: nothing written, the window stays.
    const int32_t before = data->GetInt32("Pocet");
    c = Open(pocet);
    Type(c, "7");
    c->BPrenesClick();
    Settle();
    // The item is compared with its earlier value, and the window that is still open shows that
    // the transfer was refused.
    EXPECT_EQ(data->GetInt32("Pocet"), before);
    EXPECT_FALSE(WCalc().isNull());

    // A Word item takes the whole part only of what it can hold.
    c->CalcTarget = slovo;
    // 1-4 gives -3, below the range, and 70000 lies above it. 65535 is refused too, and as the
    // unwritten item reads 65535 anyway, it is the window staying open that tells a refusal from a
    // transfer.
    for (const char* refused : {"1-4", "70000", "65535"}) {
        Keys(c, "BClear");
        Type(c, refused);
        c->BPrenesClick();
        Settle();
        EXPECT_EQ(data->GetWord("Slovo"), 65535) << refused;
        ASSERT_FALSE(WCalc().isNull()) << refused;
    }
    // A failed evaluation is silent.
    Keys(c, "BClear");
    Type(c, "2*(");
    c->BPrenesClick();
    Settle();
    ASSERT_FALSE(WCalc().isNull());
    Keys(c, "BClear");
    Type(c, "12,7");
    c->BPrenesClick();
    Settle();
    // 12,7 is cut to 12, not rounded to 13.
    EXPECT_EQ(data->GetWord("Slovo"), 12);
    EXPECT_TRUE(WCalc().isNull());

    // Lines left in the list: an expression edit gets their formulas even in the standard view,
    // a number edit the display's value.
    GetOptions(OPT_PROGRAM)->SetBool("Calc special", true);
    // The target is the inner edit of the expression control, the widget that would have the
    // focus, not the control around it.
    c = Open(exp->Edit());
    QTest::mouseClick(Child<TVXButton>(c, "BTeleso1"), Qt::LeftButton);
    for (int i = 0; i < 3; ++i)
        c->ParamEdit[i]->setText("2");
    c->BPridatClick();
    QTest::mouseClick(Child<TVXButton>(c, "BTeleso2"), Qt::LeftButton);
    // Chooses the variant with the radius, whose formula starts with (4/3).
    QTest::mouseClick(c->BSwitch[0], Qt::LeftButton);
    c->ParamEdit[0]->setText("1");
    c->BPridatClick();
    c->Standardni->trigger();
    Type(c, "7");
    c->BPrenesClick();
    Settle();
    // The formulas of all lines are joined with " + ", and the 7 on the display is ignored. Both
    // the data and the edit must show the same text.
    EXPECT_EQ(data->GetExpression("Vymera"), TVXString("2.00*2.00*2.00 + (4/3)*PI*1.00*1.00*1.00"));
    EXPECT_EQ(exp->Edit()->text(), "2.00*2.00*2.00 + (4/3)*PI*1.00*1.00*1.00");
    EXPECT_TRUE(WCalc().isNull());

    c = Open(cena);
    c->CalcTarget = cena;
    QTest::mouseClick(Child<TVXButton>(c, "BTeleso1"), Qt::LeftButton);
    for (int i = 0; i < 3; ++i)
        c->ParamEdit[i]->setText(i == 0 ? "3" : "1");
    c->BPridatClick();
    c->Standardni->trigger();
    // "=" ends the current entry, so the 3 starts a new number and the display holds just 3.
    Keys(c, "BRovnase BTri");
    c->BPrenesClick();
    Settle();
    EXPECT_DOUBLE_EQ(data->GetDouble("Cena"), 3);

    // In the constructor view with lines the total goes; a target gone meanwhile is never written.
    c = Open(exp->Edit());
    c->Stavarska->trigger();
    // Removes the expression left by the previous window, so the total comes from the new line
    // alone.
    Keys(c, "BClear");
    QTest::mouseClick(Child<TVXButton>(c, "BTeleso1"), Qt::LeftButton);
    for (int i = 0; i < 3; ++i)
        c->ParamEdit[i]->setText(i == 0 ? "1,5" : "1");
    c->BPridatClick();
    // The target may change while the window is open; the one set at the moment of the transfer
    // counts. A number edit gets the total, 1.5*1*1 = 1.5, where an expression edit would get the
    // formula.
    c->CalcTarget = cena;
    c->BPrenesClick();
    Settle();
    EXPECT_DOUBLE_EQ(data->GetDouble("Cena"), 1.5);
    c = Open(pocet);
    // Deleting the form deletes its child edits, the calculator's target among them. The data
    // object is owned by the test and outlives them. The transfer then finds no target and the
    // window stays open.
    delete form;
    Type(c, "5");
    c->BPrenesClick();
    Settle();
    EXPECT_FALSE(WCalc().isNull());
}
