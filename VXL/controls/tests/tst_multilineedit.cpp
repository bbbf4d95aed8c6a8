// The multi-line edit: formulas typeset as in print (lines, marks, stored content, positions),
// the height rule, typing and editing over repeated operators, Enter, the arrows at the edges,
// commits to String and Expression items with the sheet told, the refusal, and the result label.

#include "ControlTestKit.h"
#include "VXExpression.h"
#include "VXLabel.h"
#include "VXMultiLineEdit.h"
#include "VXSheetLink.h"

#include <QClipboard>
#include <QPointer>

using namespace kit;

namespace {

// Checks a multi-line edit that wraps a long formula the way print does: a line ends with an
// operator and the next line starts with a copy of it. The edit keeps two views of one text, the
// window text with the copies and the content without them, and a mark per window character tells
// them apart. The typesetting function is tested first on its own. The fixture then binds an edit
// to an in-memory record, and the tests type, move focus away to commit, and compare the stored
// item with the window.
TVXDataClass* MemoClass() {
    // The rows and the class are static because callers keep the returned pointer. The row with a
    // null name ends the table.
    static DataItem rows[] = {
        {"Popis", dtString, 0, 0, 0, 1, nullptr},
        {"Vymera", dtExpression, 0, 0, 0, 1, nullptr},
        {"Dalsi", dtString, 0, 0, 0, 1, nullptr},
        {nullptr, 0, 0, 0, 0, 0, nullptr},
    };
    static TVXDataClass dc("DC_MEMO_TEST", 0, rows);
    return &dc;
}

// A sheet as a cell editor sees it: it only counts what it is told.
class RecordingSheet : public QWidget, public IVXSheet {
public:
    void DataChanged() override { ++changed; }
    void UpdateCells(const QString& ref) override { updates << ref; }
    void ButtonFocused(TVXWinControl*) override {}
    // Returns false and leaves the reference arguments untouched, so a caller must not read them.
    bool FindCellByControl(TVXWinControl*, int32_t&, int32_t&, QString&) override { return false; }
    int32_t GetLineCnt() const override { return 0; }
    int32_t LastActiveLine() const override { return -1; }
    bool ShowExtraLine() const override { return false; }
    int changed = 0;
    QStringList updates;
};

// Turns a string of digits into one byte per window character: "0010" gives 0, 0, 1, 0. Anything
// but '1' counts as unmarked.
std::vector<uint8_t> MarksOf(const char* pattern) {
    std::vector<uint8_t> m;
    for (const char* p = pattern; *p; ++p)
        m.push_back(*p == '1' ? 1 : 0);
    return m;
}

} // namespace

// Traced for width 6: 1250*0,85+300*1,2 becomes lines of 5, 6, 5 and 4 characters, 20 in the
// window. The copies stand at 5, 11 and 16, and 20 less 3 gives back the 17 characters of the
// content.
TEST(Typesetting, FormulasBreakAfterAnOperatorAndRepeatIt) {
    struct Case {
        const char* content;
        int width; // characters a line holds
        QStringList lines;
        const char* marks;
    } cases[] = {
        {"1250*0,85+300*1,2", 10, {"1250*0,85+", "+300*1,2"}, "000000000010000000"},
        {"1250*0,85+300*1,2", 6, {"1250*", "*0,85+", "+300*", "*1,2"}, "00000100000100001000"},
        // No break between two operators: "*-" stays together.
        {"12*-3+4", 4, {"12*", "*-3+", "+4"}, "000100010"},
        // The blanks after an operator follow its copy.
        {"100 + 20", 6, {"100 +", "+ 20"}, "000001000"},
        // No operator at all: broken where the line is full.
        {"123456789", 4, {"1234", "5678", "9"}, "000000000"},
        {"12+34", 20, {"12+34"}, "00000"},
        {"", 5, {}, ""},
    };
    for (const Case& c : cases) {
        // The caller decides what fits. Here a line fits by its character count, so the expected
        // breaks depend on no font.
        const TVXTypesetLines set = VXTypesetFormula(
            QString::fromUtf8(c.content), [&c](const QString& line) { return line.size() <= c.width; });
        EXPECT_EQ(set.Lines, c.lines) << c.content << " / " << c.width;
        EXPECT_EQ(set.Marks, MarksOf(c.marks)) << c.content << " / " << c.width;
        // The content is the window text without the marked characters.
        QString content;
        const QString window = set.Lines.join(QString());
        // Fatal on purpose: the loops below index Marks by window position and would run past its
        // end if the sizes differed.
        ASSERT_EQ(static_cast<size_t>(window.size()), set.Marks.size());
        for (int i = 0; i < window.size(); ++i)
            if (!set.Marks[static_cast<size_t>(i)]) content += window[i];
        EXPECT_EQ(content, QString::fromUtf8(c.content));
        // Marks stand only at the start of a line.
        int pos = 0;
        // pos is the window index of the line's first character. The inner loop starts at 1
        // because a copy may stand at index 0 only.
        for (const QString& l : set.Lines) {
            for (int i = 1; i < l.size(); ++i)
                EXPECT_EQ(set.Marks[static_cast<size_t>(pos + i)], 0) << c.content;
            pos += static_cast<int>(l.size());
        }
    }
}

namespace {

class MultiLineTest : public ControlTest {
protected:
    // Binds the form to the record but gives the edit no Reference yet. Each test picks the text
    // or the formula item itself.
    void SetUp() override {
        ControlTest::SetUp();
        memo = std::make_unique<TVXDataClassObject>(MemoClass());
        form = std::make_unique<TTestForm>();
        form->SetDataObject(memo.get(), nullptr);
        edit = new TVXMultiLineEdit(form.get());
        edit->setObjectName("Vymera");
        edit->setGeometry(10, 10, 90, 20);
        other = new TTestEdit(form.get(), "Dalsi");
        other->setGeometry(10, 200, 100, 20);
    }
    // The form goes first, since it was given memo as a plain pointer and must not outlive it.
    void TearDown() override {
        form.reset();
        ControlTest::TearDown();
    }
    // A narrow formula edit, typesetting, focused and edited.
    void Formula(int width) {
        // Sets the item, size and typesetting before the form is activated, then gives the edit
        // focus so that typed keys reach it. Nothing is loaded here: a test that wants the stored
        // formula shown calls GetData itself.
        edit->Reference = "Vymera";
        edit->resize(width, 60);
        edit->SetExprAutoDivide(true);
        Activate(form.get());
        edit->setFocus();
        QApplication::processEvents();
    }
    int LineHeight() const { return QFontMetrics(edit->font()).lineSpacing(); }
    // Reads the record, not the edit, so it shows what a commit really wrote.
    QString Stored() const { return VXToQString(memo->GetExpression("Vymera")); }

    std::unique_ptr<TVXDataClassObject> memo;
    std::unique_ptr<TTestForm> form;
    TVXMultiLineEdit* edit = nullptr;
    TTestEdit* other = nullptr;
};

} // namespace

TEST_F(MultiLineTest, TypedFormulaWrapsWithRepeatedOperatorsAndStoresEachOnce) {
    EXPECT_EQ(edit->Tag, TAG_VX_MULTILINEEDIT);
    // The width is measured in the edit's own font, with a few pixels to spare, so that the first
    // ten characters fit on one line whatever font is in use.
    Formula(edit->fontMetrics().horizontalAdvance(QStringLiteral("1250*0,85+")) + 6);
    Type("1250*0,85+300*1,2");
    // With a single line the loop below would check nothing and still pass.
    ASSERT_GE(edit->Lines().size(), 2);
    for (int i = 1; i < edit->Lines().size(); ++i) {
        const QString prev = edit->Lines()[i - 1];
        EXPECT_EQ(edit->Lines()[i].front(), prev.back()) << "line " << i << " repeats the operator";
    }
    // The lines are joined without separators, so a window position counts characters only, copies
    // included.
    EXPECT_EQ(edit->WindowText(), edit->Lines().join(QString()));
    EXPECT_EQ(edit->Marks().size(), static_cast<size_t>(edit->WindowText().size()));
    EXPECT_EQ(edit->GetContent(), QStringLiteral("1250*0,85+300*1,2"));
    // Enter does nothing while typesetting.
    Press(Qt::Key_Return);
    EXPECT_EQ(edit->GetContent(), QStringLiteral("1250*0,85+300*1,2"));
    EXPECT_EQ(Focused(), edit);

    // Moving the focus away is what commits. The stored formula has each operator once, although
    // the window repeats one at every break.
    other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(Stored(), QStringLiteral("1250*0,85+300*1,2"));
}

TEST_F(MultiLineTest, EditingOverARepeatedOperator) {
    Formula(edit->fontMetrics().horizontalAdvance(QStringLiteral("1250*0,85+")) + 6);
    Type("1250*0,85+300*1,2");
    // The positions below rest on a break after the plus sign, so any other layout stops the test.
    ASSERT_EQ(edit->Lines().size(), 2);
    // Lines count from 0 and columns from 1, so this is the first character of the second line,
    // the copied plus sign.
    const int32_t second = edit->IndexesToPos(1, 1);
    ASSERT_EQ(edit->Marks()[static_cast<size_t>(second)], 1);

    // Typing over the copy removes it first; the content gets the typed character only.
    edit->SetSelStart(second);
    Type("9");
    EXPECT_EQ(edit->GetContent(), QStringLiteral("1250*0,85+9300*1,2"));

    // Backspace behind a copy, and Delete on one, take the operator it repeats.
    const QStringList lines = edit->Lines();
    int32_t line = -1, column = -1;
    // Looks for a line that starts with a copy, since the typed digit may have moved the breaks.
    // If several do, the last one is used.
    for (int i = 1; i < lines.size(); ++i)
        if (edit->Marks()[static_cast<size_t>(edit->IndexesToPos(i, 1))] == 1) line = i;
    ASSERT_GE(line, 1);
    const int32_t copy = edit->IndexesToPos(line, 1);
    const QString before = edit->GetContent();
    const QChar op = edit->WindowText()[copy];
    // The caret goes right behind the copy, so Backspace hits a character that is not part of the
    // content.
    edit->SetSelStart(copy + 1);
    Press(Qt::Key_Backspace);
    // Removing just the copy would leave the content as it was, and the next layout would bring
    // the copy back. One character less, and one such operator less, shows that the real one went.
    EXPECT_EQ(edit->GetContent().size(), before.size() - 1);
    EXPECT_EQ(edit->GetContent().count(op), before.count(op) - 1);
    // Asks for the line of the caret after the new layout. A result of -1 would mean the caret was
    // left outside the text.
    edit->PosToIndexes(edit->GetSelStart(), line, column);
    EXPECT_GE(line, 0);

    // Every mark stands at the start of a line, whatever was edited.
    for (int i = 0; i < edit->Lines().size(); ++i)
        for (int c = 2; c <= edit->Lines()[i].size(); ++c)
            EXPECT_EQ(edit->Marks()[static_cast<size_t>(edit->IndexesToPos(i, c))], 0);
}

TEST_F(MultiLineTest, PositionsAndIndexes) {
    Formula(edit->fontMetrics().horizontalAdvance(QStringLiteral("1250*0,85+")) + 6);
    memo->SetExpression("Vymera", TVXExpression("1250*0,85+300*1,2"));
    edit->GetData();
    ASSERT_EQ(edit->Lines(), (QStringList{"1250*0,85+", "+300*1,2"}));
    struct Case {
        int32_t pos, line, column;
    } cases[] = {{0, 0, 1}, {9, 0, 10}, {10, 1, 1}, {17, 1, 8}, {18, 1, 9}, {19, -1, -1}, {-1, -1, -1}};
    for (const Case& c : cases) {
        int32_t line = 0, column = 0;
        edit->PosToIndexes(c.pos, line, column);
        EXPECT_EQ(line, c.line) << c.pos;
        EXPECT_EQ(column, c.column) << c.pos;
        // Valid positions must also convert back to themselves. The pair -1, -1 has no way back
        // and is left out.
        if (c.line >= 0) {
            EXPECT_EQ(edit->IndexesToPos(line, column), c.pos);
        }
    }
    EXPECT_EQ(edit->IndexesToPos(0, 11), -1); // beyond a line that is not the last
    EXPECT_EQ(edit->IndexesToPos(2, 1), -1);
    EXPECT_EQ(edit->IndexesToPos(0, 0), -1);
}

// No lines give 20 pixels scaled from 96 dpi, one line gives its height plus 5, and more lines
// give their sum plus 6. With a line height of 15 that is 20 for one line and 51 for three.
TEST_F(MultiLineTest, HeightFollowsTheLines) {
    edit->Reference = "Popis";
    edit->resize(200, 20);
    edit->SetAutoHeight(true);
    const int h = LineHeight();
    struct Case {
        const char* text;
        int lines;
        int height;
    } cases[] = {
        {"", 0, edit->logicalDpiY() * 20 / 96},
        {"jeden", 1, h + 5},
        {"a\r\n\r\nb", 3, 3 * h + 6}, // the empty middle line counts
        {"a\r\nb", 2, 2 * h + 6},
    };
    for (const Case& c : cases) {
        // The record is changed behind the edit's back, so GetData has to run before lines and
        // height can follow.
        memo->SetString("Popis", Utf8ToVX(c.text));
        edit->GetData();
        EXPECT_EQ(edit->Lines().size(), c.lines) << c.text;
        EXPECT_EQ(edit->height(), c.height) << c.text;
    }
    EXPECT_EQ(edit->GetContent(), QStringLiteral("a\r\nb"));
}

TEST_F(MultiLineTest, TextModeEnterStartsANewLineAndWritesOnlyChanges) {
    RecordingSheet sheet;
    edit->Reference = "Popis";
    // The sheet is a local while the edit lives until TearDown, so the pointer is cleared again at
    // the end of the test.
    edit->Sheet = &sheet;
    edit->resize(200, 60);
    Activate(form.get());
    edit->setFocus();
    Type("ab");
    Press(Qt::Key_Return);
    EXPECT_EQ(Focused(), edit);
    Type("cd");
    other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(VXToQString(memo->GetString("Popis")), QStringLiteral("ab\r\ncd"));
    EXPECT_EQ(sheet.changed, 1);
    // One update arrived, and its reference was an empty string.
    EXPECT_EQ(sheet.updates, QStringList{QString()});

    // An unchanged text writes nothing, and the sheet still hears of it.
    int writes = 0;
    Globals->OnDataChanged = nullptr;
    memo->SetString("Popis", "stejné"_vx);
    edit->GetData();
    const TVXString* before = &memo->GetString("Popis");
    // Commits directly, without a change of focus, so the result can be checked as a return value.
    EXPECT_TRUE(edit->SetData(nullptr, soNormalSet));
    EXPECT_EQ(&memo->GetString("Popis"), before);
    EXPECT_EQ(VXToQString(memo->GetString("Popis")), QStringLiteral("stejné"));
    EXPECT_EQ(sheet.changed, 2);
    (void)writes;
    edit->Sheet = nullptr;
}

TEST_F(MultiLineTest, InvalidFormulaIsRefusedAtItsOffset) {
    // A valid value is stored first, so that a refused commit can be told from one that wrote
    // something.
    memo->SetExpression("Vymera", TVXExpression("5"));
    Formula(200);
    edit->GetData();
    // Typing has to replace the loaded 5. The expected offset is taken from the bare string, and a
    // 5 left in front would shift it by one.
    Type("2*)+1");
    const char* errorPos = nullptr;
    const char* errorMessage = nullptr;
    const char* typed = "2*)+1";
    // The expected offset comes from the evaluator itself, so the test doesn't fix a number for
    // it.
    Evaluate(typed, &errorPos, &errorMessage);
    // Must hold before the subtraction below, as errorPos is meaningful only when an error was
    // reported.
    ASSERT_NE(errorMessage, nullptr);
    const int offset = static_cast<int>(errorPos - typed);
    // Typing leaves the caret at 5, the end of the text. An offset below that makes the later
    // caret check prove that the caret was moved.
    ASSERT_LT(offset, 5);
    other->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(boxes->Shown().size(), 1u);
    const std::string& text = boxes->Shown()[0].text;
    // rfind with start 0 can match only at the beginning, so this is a test for the prefix.
    EXPECT_EQ(text.rfind("Zapsaný údaj není platné číslo\n - ", 0), 0u) << text;
    EXPECT_NE(text.find("na pozici " + std::to_string(offset) + "."), std::string::npos) << text;
    EXPECT_EQ(boxes->Shown()[0].title, "Upozornění");
    EXPECT_EQ(Stored(), QStringLiteral("5"));
    EXPECT_EQ(Focused(), edit);
    EXPECT_EQ(edit->GetSelStart(), offset);

    // Unbound: accepted, nothing written, no box.
    auto* loose = new TVXMultiLineEdit(form.get());
    EXPECT_TRUE(loose->SetData(nullptr, soNormalSet));
    EXPECT_EQ(boxes->Shown().size(), 1u);
}

TEST_F(MultiLineTest, ExpressionCommitWritesAndReports) {
    Formula(200);
    std::vector<double> reported;
    edit->OnChangeData = [&](TVXMultiLineEdit*, double v, bool flag) {
        EXPECT_FALSE(flag);
        reported.push_back(v);
    };
    Type("2*3+1");
    other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(Stored(), QStringLiteral("2*3+1"));
    // Comparing the whole list also proves that the event came once: 2*3+1 gives a single 7.
    EXPECT_EQ(reported, (std::vector<double>{7.0}));
}

TEST_F(MultiLineTest, ResultLabelShowsTheValue) {
    auto* label = new TVXLabel(form.get());
    edit->ResultText = QStringLiteral("= % m2");
    Formula(200);
    // The percent sign in ResultText is the place where the value goes.
    edit->SetResultLabel(label);
    struct Case {
        const char* content;
        const char* shown;
    } cases[] = {{"2*3", "= 6.00 m2"}, {"2**", "= ??? m2"}, {"", "= ??? m2"}, {"10/4", "= 2.50 m2"}};
    for (const Case& c : cases) {
        // The label follows the window text at once, with no commit. An empty or unfinished
        // formula shows question marks in place of the number.
        edit->SetWindowText(QString::fromUtf8(c.content));
        EXPECT_EQ(label->text(), QString::fromUtf8(c.shown)) << c.content;
    }
    // Redraws the label from the formula already there, the 10/4 of the last case.
    edit->SetResultDecPlaces(0);
    EXPECT_EQ(label->text(), QStringLiteral("= 2 m2")); // printf rounds half to even: 2.5 gives 2
    // A label destroyed before the edit is never written again.
    delete label;
    edit->SetWindowText(QStringLiteral("1+1"));
    EXPECT_EQ(edit->ResultLabel(), nullptr);
}

TEST_F(MultiLineTest, ArrowsMoveWithinAndLeaveAtTheEdges) {
    auto* above = new TTestEdit(form.get(), "Dalsi");
    // Lies above the edit once that is moved down to 20, while other stays below it at 200. Each
    // direction thus has one neighbour to go to.
    above->setGeometry(10, 0, 90, 8);
    edit->move(10, 20);
    edit->Reference = "Popis";
    edit->resize(200, 60);
    memo->SetString("Popis", "první\r\ndruhá"_vx);
    edit->GetData();
    Activate(form.get());
    edit->setFocus();
    QTest::mouseClick(edit->viewport(), Qt::LeftButton, {}, QPoint(3, 3)); // edited, caret on line 1
    ASSERT_EQ(edit->GetMStatus(), stEdited);
    // The first Down still has a line to go to and stays inside. The second starts on the last
    // line and leaves the edit.
    Press(Qt::Key_Down);
    EXPECT_EQ(Focused(), edit);
    Press(Qt::Key_Down);
    EXPECT_EQ(Focused(), other);

    edit->setFocus();
    QTest::mouseClick(edit->viewport(), Qt::LeftButton, {}, QPoint(3, 3));
    edit->SetSelStart(0);
    Press(Qt::Key_Up);
    EXPECT_EQ(Focused(), above);
}

TEST_F(MultiLineTest, PasteWhileTypesetting) {
    Formula(edit->fontMetrics().horizontalAdvance(QStringLiteral("100+200")) + 6);
    Type("1");
    // Continues the typed 1 and carries a line break, which must vanish from the content rather
    // than split the formula.
    QApplication::clipboard()->setText(QStringLiteral("00+200\r\n+3000"));
    Press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->GetContent(), QStringLiteral("100+200+3000"));
    EXPECT_GE(edit->Lines().size(), 2);
    // Copying gives the formula without its repeated operators.
    edit->selectAll();
    Press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("100+200+3000"));
}

TEST_F(MultiLineTest, GrabFormulaAndMemo) {
    form->resize(260, 160);
    auto* memoEdit = new TVXMultiLineEdit(form.get());
    memoEdit->Reference = "Popis";
    memoEdit->setGeometry(120, 10, 130, 20);
    memoEdit->SetAutoHeight(true);
    memo->SetString("Popis", "Stěny zděné,\r\n\r\nstřecha sedlová."_vx);
    memoEdit->GetData();
    memo->SetExpression("Vymera", TVXExpression("1250*0,85+300*1,2-45,5"));
    edit->Reference = "Vymera";
    edit->SetAutoHeight(true);
    edit->SetExprAutoDivide(true);
    // Loading comes after the reference and both modes are set, so the grabbed picture shows the
    // finished layout.
    edit->GetData();
    Activate(form.get());
    EXPECT_GE(edit->Lines().size(), 2);
    EXPECT_EQ(memoEdit->Lines().size(), 3);
    const QString out = QString::fromUtf8(testutils::SandboxDir().c_str()) + "/multilineedit.png";
    // The picture is not compared with anything. The test asks only that it can be drawn and
    // saved.
    EXPECT_TRUE(form->grab().save(out));
}
