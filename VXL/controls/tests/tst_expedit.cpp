// The expression edit: the result texts, the label while typing, commits of valid, empty and
// invalid expressions, grid patterns, the inner edit's width, focus hand-over, paste and undo.

#include "ControlTestKit.h"
#include "VXExpEdit.h"
#include "VXExpression.h"
#include "VXLabel.h"

#include <QClipboard>

using namespace kit;

namespace {

// The table and the class are function statics, so the returned pointer stays valid for as long as
// a record needs it. The row with the null name ends the table.
TVXDataClass* ExpClass() {
    static DataItem rows[] = {
        {"Vymera", dtExpression, 0, 0, 0, 1, nullptr},
        {"Pozn", dtString, 0, 0, 0, 1, nullptr},
        {nullptr, 0, 0, 0, 0, 0, nullptr},
    };
    static TVXDataClass dc("DC_EXP_TEST", 0, rows);
    return &dc;
}

class ExpEditTest : public ControlTest {
protected:
    // The record is handed over before the form exists, and the controls are created, named and
    // given their Reference before Loaded, which fills them. The tests therefore start with "2*3"
    // in the edit and "= 6,00 m2" in the label.
    void SetUp() override {
        ControlTest::SetUp();
        data = std::make_unique<TVXDataClassObject>(ExpClass());
        data->SetExpression("Vymera", TVXExpression("2*3"));
        SetNextFormData(data.get(), nullptr);
        form = new TTestForm();
        exp = new TVXExpEdit(form);
        exp->setObjectName("Vymera");
        exp->Reference = "Vymera";
        exp->SetResultText("= % m2"_vx);
        exp->SetDecimalPlaces(2);
        exp->move(10, 10);
        next = new TTestEdit(form, "Pozn");
        next->setGeometry(10, 50, 120, 20);
        form->Loaded();
    }
    // The form goes first and takes its controls with it. They are bound to the record, so the
    // record has to live until they are gone.
    void TearDown() override {
        delete form;
        data.reset();
        ControlTest::TearDown();
    }
    QString LabelText() const { return exp->Label()->text(); }
    // Reads the record and not the control, so a test can tell a committed expression from one
    // that is only typed.
    TVXString Stored() { return data->GetExpression("Vymera"); }

    std::unique_ptr<TVXDataClassObject> data;
    TTestForm* form = nullptr;
    TVXExpEdit* exp = nullptr;
    TTestEdit* next = nullptr;
};

} // namespace

TEST(ExpressionResultText, Table) {
    struct Row {
        const char* text;
        const char* pattern;
        uint8_t decimals;
        const char* result;
    };
    const Row rows[] = {
        {"2*2", "= %", 1, "= 4,0"},       {"2*2", "bez znaku", 1, ""},
        {"2*2", nullptr, 1, ""},          {"3,5*4+2*2,25", "= % m2", 2, "= 18,50 m2"},
        {"", "= % m2", 2, "= ??? m2"},    {"3*(2+", "= % m2", 2, "= ??? m2"},
        {"1/3", "% a %", 3, "0,333 a %"}, {"1 000,4", "%", 0, "1000"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(ExpressionResultText(r.text, r.pattern, r.decimals), TVXString(r.result)) << r.text;
}

TEST_F(ExpEditTest, LabelWhileTypingAndTheExpressionStoredAsTyped) {
    EXPECT_EQ(exp->Edit()->text(), "2*3");
    EXPECT_EQ(LabelText(), "= 6,00 m2");
    std::vector<double> values;
    exp->OnChangeData = [&](TVXExpEdit*, double v, bool flag) {
        values.push_back(v);
        EXPECT_FALSE(flag);
    };
    int hooks = 0;
    // The hook below is a lambda without captures, which cannot reach a local variable. The static
    // pointer leads it to this test's counter.
    static int* hookCount = nullptr;
    hookCount = &hooks;
    Globals->OnDataChanged = [](QWidget*) { ++*hookCount; };
    Activate(form);
    exp->SetFocus();
    QApplication::processEvents();
    // The focus moves on to the inner edit, which is edited at once.
    ASSERT_EQ(Focused(), exp->Edit());
    EXPECT_EQ(exp->Edit()->GetMStatus(), stEdited);
    // Reports made by the activation and the entry are dropped. What is counted after Tab is then
    // one report for clearing, typing and leaving together: the label follows each key, but only
    // the commit calls the handlers.
    values.clear();
    hooks = 0;
    exp->Edit()->clear();
    Type("3,5*4+2*2,25");
    EXPECT_EQ(LabelText(), "= 18,50 m2");
    Press(Qt::Key_Tab);
    EXPECT_EQ(Focused(), next);
    EXPECT_EQ(Stored(), "3,5*4+2*2,25"_vx);
    ASSERT_EQ(values.size(), 1u);
    EXPECT_DOUBLE_EQ(values[0], 18.5);
    EXPECT_EQ(hooks, 1);

    // An empty text stores an empty expression.
    exp->Edit()->setText("");
    // SetData commits directly, without a focus change. An empty text is accepted where an
    // unfinished one is refused, and the handler gets NaN because there is no value to report.
    EXPECT_TRUE(exp->SetData(nullptr, soNormalSet));
    EXPECT_EQ(Stored(), ""_vx);
    EXPECT_EQ(LabelText(), "= ??? m2");
    EXPECT_TRUE(std::isnan(values.back()));
    // The hook is global and counts through a pointer to a local of this test, so it must not
    // outlive the test.
    Globals->OnDataChanged = nullptr;
}

TEST_F(ExpEditTest, AnInvalidExpressionIsRefusedAndKeepsTheFocus) {
    Activate(form);
    exp->SetFocus();
    QApplication::processEvents();
    exp->Edit()->clear();
    Type("3*(2+");
    EXPECT_EQ(LabelText(), "= ??? m2");
    Press(Qt::Key_Tab);
    ASSERT_EQ(boxes->Shown().size(), 1u);
    const std::string& text = boxes->Shown()[0].text;
    // Searching backwards from position 0 can only match at the start, so this checks the
    // beginning of the message. The reason that follows varies with the expression; only its
    // mention of a position is checked.
    EXPECT_EQ(text.rfind("Zapsaný údaj není platné číslo\n - ", 0), 0u) << text;
    EXPECT_NE(text.find(" na pozici "), std::string::npos);
    EXPECT_EQ(boxes->Shown()[0].title, "Upozornění");
    EXPECT_EQ(Focused(), exp->Edit());
    EXPECT_EQ(exp->Edit()->text(), "3*(2+");
    EXPECT_EQ(Stored(), "2*3"_vx);
}

TEST_F(ExpEditTest, UnboundAndPatternControlsWriteNothing) {
    // Unbound: accepted without a message, so that the edit lets the focus go.
    auto* loose = new TVXExpEdit(form);
    loose->Edit()->setText("1+");
    EXPECT_TRUE(loose->SetData(nullptr, soNormalSet));
    EXPECT_TRUE(boxes->Shown().empty());

    // As a grid pattern the control does nothing in either direction. SetData returns true without
    // storing "9", and GetData leaves "9" in the edit although the record now holds "5". Three
    // different values make a transfer either way visible.
    exp->ControlFunction = cfGridPattern;
    exp->Edit()->setText("9");
    EXPECT_TRUE(exp->SetData(nullptr, soNormalSet));
    data->SetExpression("Vymera", TVXExpression("5"));
    exp->GetData();
    EXPECT_EQ(Stored(), "5"_vx);
    EXPECT_EQ(exp->Edit()->text(), "9");
}

TEST_F(ExpEditTest, EditWidthAndGeometry) {
    EXPECT_EQ(exp->size(), QSize(241, 20));
    EXPECT_EQ(exp->Edit()->geometry(), QRect(0, 0, 120, 20));
    EXPECT_EQ(exp->Label()->geometry().left(), 121);
    exp->resize(400, 20);
    exp->SetEditWidth(250);
    EXPECT_EQ(exp->GetEditWidth(), 250);
    // After SetEditWidth the label starts right at the edit's width and takes the rest: 400 - 250
    // leaves 150 pixels. In the default layout above it starts at 121, one pixel after the edit.
    EXPECT_EQ(exp->Label()->geometry(), QRect(250, 0, 150, 20));
    EXPECT_EQ(exp->Tag, TAG_VX_EXPEDIT);
}

TEST_F(ExpEditTest, PasteCommitsAtOnceAndUndoPutsTheExpressionBack) {
    TVXUndoStack stack;
    // The stack has to be in place before the paste, or the commit would have nowhere to record
    // its undo step. It is a local object, hence the reset at the end.
    Globals->UndoStack = &stack;
    Activate(form);
    exp->SetFocus();
    QApplication::processEvents();
    exp->Edit()->selectAll();
    QApplication::clipboard()->setText("10*2");
    Press(Qt::Key_V, Qt::ControlModifier);
    // Checked before Tab is pressed: the paste itself has already stored the expression.
    EXPECT_EQ(Stored(), "10*2"_vx);
    EXPECT_EQ(LabelText(), "= 20,00 m2");
    Press(Qt::Key_Tab);
    ASSERT_TRUE(stack.IsUndo());
    // One Undo goes all the way back from "10*2" to "2*3", so leaving with Tab after the paste
    // adds no second step to take back.
    stack.Undo();
    EXPECT_EQ(Stored(), "2*3"_vx);
    EXPECT_EQ(exp->Edit()->text(), "2*3");
    EXPECT_EQ(LabelText(), "= 6,00 m2");
    Globals->UndoStack = nullptr;
}

TEST_F(ExpEditTest, Grab) {
    exp->Edit()->setText("3,5*4+2*2,25");
    exp->WriteLabelResult();
    form->resize(280, 80);
    Activate(form);
    const QString dir = QString::fromUtf8(testutils::SandboxDir().c_str());
    // save returns false when the file cannot be written. That is all this checks; the picture is
    // for looking at.
    EXPECT_TRUE(form->grab().save(dir + "/expedit.png"));
}
