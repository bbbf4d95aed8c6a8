// The rich-text control's keys on a form with two controls between two edits: the typing aids,
// the Ctrl shortcuts, the keys that move the focus, close the form or turn pages, the selection
// notices, the mouse events and the font reset after a paste.

#include "ControlTestKit.h"
#include "RichFormat.h"
#include "RichText.h"
#include "RtfStorage.h"
#include "VXFrame.h"
#include "VXLabel.h"
#include "VXPageControl.h"
#include "VXRichText.h"
#include "WPStyles.h"

#include <QClipboard>
#include <QMimeData>
#include <QTextBlock>
#include <QTextDocument>

using namespace kit;

namespace {

// Drives TVXRichText with synthesized keys and mouse events on a live form, then checks the
// document, the focus and the callbacks. The fixture stacks an edit, two rich-text controls and a
// second edit, and starts each test with the focus in the first rich-text control. Key helpers
// name no target: they act on whatever holds the focus, so a test that moves it must let pending
// events run before it types again. Positions in the checks count characters from 0. The selection
// hooks in Globals outlive a test and are cleared in TearDown.
TVXDataClass* TextClass() {
    // The table and the class object are function-local statics, built at the first call and alive
    // until the program ends, so the data object of each test can refer to the same class.
    static DataItem rows[] = {
        {"Popis", dtRichText, 0, 0, 0, 1, nullptr},
        {"A1", dtString, 0, 0, 0, 1, nullptr},
        {"A2", dtString, 0, 0, 0, 1, nullptr},
        {nullptr, 0, 0, 0, 0, 0, nullptr},
    };
    static TVXDataClass dc("DC_RICHKEYS_TEST", 0, rows);
    return &dc;
}

// File-wide because CountOn and CountOff are free functions that cannot reach a test's locals.
// They keep their values between tests, so a test that reads them has to zero them first.
int selectionOn = 0, selectionOff = 0;
void CountOn(QWidget*) {
    ++selectionOn;
}
void CountOff(QWidget*) {
    ++selectionOff;
}

class RichKeysTest : public ControlTest {
protected:
    // The order matters: the form gets its data object before the controls are created, Loaded
    // runs once all four exist, and the focus is set only after the form has been activated.
    void SetUp() override {
        ControlTest::SetUp();
        data = std::make_unique<TVXDataClassObject>(TextClass());
        form = std::make_unique<TTestForm>();
        form->SetDataObject(data.get(), nullptr);
        // Closing only hides the form, so the unique_ptr still owns it and a test can look at
        // isVisible() afterwards.
        form->OnClose = [](TVXForm*, TCloseAction& action) { action = caHide; };
        // The controls are created from top to bottom, with the form as parent. The fixture keeps
        // plain pointers and never deletes them itself.
        above = new TTestEdit(form.get(), "A1");
        above->setGeometry(10, 10, 300, 20);
        first = new TVXRichText(form.get());
        first->setGeometry(10, 40, 300, 80);
        second = new TVXRichText(form.get());
        second->setGeometry(10, 130, 300, 80);
        below = new TTestEdit(form.get(), "A2");
        below->setGeometry(10, 220, 300, 20);
        form->Loaded();
        Activate(form.get());
        first->SetFocus();
        // Lets the focus change settle, so that the first key of a test reaches the first control.
        QApplication::processEvents();
    }
    // The form goes first, while the data object it was given still exists; the data member is
    // destroyed only with the fixture. The hooks are reset because Globals would carry them into
    // the next test.
    void TearDown() override {
        form.reset();
        Globals->OnSelectionOn = Globals->OnSelectionOff = nullptr;
        ControlTest::TearDown();
    }
    static QTextDocument* Doc(TVXRichText* c) { return c->Internal()->document(); }
    // A QTextCursor reports the format of the character before it, hence the step of one: for
    // character 0 the cursor stands at 1. The position must lie inside the text.
    static QTextCharFormat FormatAt(TVXRichText* c, int pos) {
        QTextCursor cur(Doc(c));
        cur.setPosition(pos + 1);
        return cur.charFormat();
    }
    static bool Raised(TVXRichText* c, int pos) {
        return FormatAt(c, pos).verticalAlignment() == QTextCharFormat::AlignSuperScript;
    }
    // Types the text into the focused widget; "\n" is the Enter key.
    static void Keys(const char* text) {
        // Decoding to UTF-16 first makes an accented letter one keystroke instead of several
        // bytes.
        const QString all = QString::fromUtf8(text);
        // The focus widget is looked up again for each character, so the rest of the text would
        // follow a key that moved the focus.
        for (QChar ch : all) {
            if (ch == QLatin1Char('\n'))
                Press(Qt::Key_Return);
            else
                QTest::keyClicks(QApplication::focusWidget(), QString(ch));
        }
        QCoreApplication::processEvents();
    }
    // A Ctrl chord as a keyboard sends it: no text.
    static void Chord(Qt::Key key, Qt::KeyboardModifiers mods) {
        // The empty text is passed explicitly, so the control has only the key code and the
        // modifiers to go by.
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), key, QString(), mods);
        QCoreApplication::processEvents();
    }
    // Positions lie between characters: 1 to 3 covers characters 1 and 2. Equal positions leave a
    // bare caret without a selection.
    void Select(TVXRichText* c, int start, int end) {
        QTextCursor cur(Doc(c));
        cur.setPosition(start);
        cur.setPosition(end, QTextCursor::KeepAnchor);
        c->Internal()->setTextCursor(cur);
    }

    // Declared before the form, so that even in the destructor the form would go before the data
    // it refers to.
    std::unique_ptr<TVXDataClassObject> data;
    std::unique_ptr<TTestForm> form;
    TTestEdit* above = nullptr;
    TTestEdit* below = nullptr;
    TVXRichText* first = nullptr;
    TVXRichText* second = nullptr;
};

// Each row gives the keys, the text they must produce and the indexes of the characters that must
// be superscript. In "10 m3, " the 3 is character 4. In the quoted row the two quotes and the word
// take 0 to 6, which puts the 2 at 11. The digit is raised only when a space, punctuation or Enter
// follows it directly, so "m2x" and "m22" stay flat.
TEST_F(RichKeysTest, TypingAidsRaiseUnitsAndTurnQuotes) {
    const struct {
        const char* keys;
        const char* text;
        std::vector<int> raised;
    } rows[] = {
        {"m2 ", "m2 ", {1}},  {"10 m3, ", "10 m3, ", {4}},
        {"m2.", "m2.", {1}},  {"m2\nx", "m2\nx", {1}},
        {"m2x ", "m2x ", {}}, {"m22 ", "m22 ", {}},
        {"m4 ", "m4 ", {}},   {"\"slovo\" a m2 ", "\u201Eslovo\u201D a m2 ", {11}},
    };
    for (const auto& r : rows) {
        // The rows share one control, so each must start from an empty text with the caret at its
        // start.
        first->SetRtfText("");
        first->Internal()->moveCursor(QTextCursor::Start);
        Keys(r.keys);
        EXPECT_EQ(VisibleText(Doc(first)), QString::fromUtf8(r.text)) << r.keys;
        const QString shown = VisibleText(Doc(first));
        // Looks at every character, not just the listed ones, so superscript that spreads to the
        // separator or the next word fails too.
        for (int i = 0; i < shown.size(); ++i)
            EXPECT_EQ(Raised(first, i), std::count(r.raised.begin(), r.raised.end(), i) == 1)
                << r.keys << " at " << i;
    }
    // The quote toggle is one for all controls: an opening quote here, the closing one there.
    first->SetRtfText("");
    // The first control still has the focus. The quoted row above held an even number of quotes,
    // so the toggle is back at the opening quote.
    Keys("\"");
    second->SetFocus();
    QApplication::processEvents();
    Keys("\"");
    EXPECT_EQ(VisibleText(Doc(first)), QStringLiteral("\u201E"));
    EXPECT_EQ(VisibleText(Doc(second)), QStringLiteral("\u201D"));
}

// Runs each toggle on characters 1 and 2 of "abcdef" and checks character 3 to see that the change
// stops at the end of the selection. Every row switches its attribute off again, which the next
// row depends on: D, H and S all use the vertical alignment, so one left on would spoil the check
// that follows.
TEST_F(RichKeysTest, CtrlShortcutsToggleAttributes) {
    Keys("abcdef");
    const struct {
        Qt::Key key;
        std::function<bool(const QTextCharFormat&)> on;
    } rows[] = {
        {Qt::Key_B, [](const QTextCharFormat& f) { return f.fontWeight() >= QFont::Bold; }},
        {Qt::Key_I, [](const QTextCharFormat& f) { return f.fontItalic(); }},
        {Qt::Key_U, [](const QTextCharFormat& f) { return f.fontUnderline(); }},
        {Qt::Key_D,
         [](const QTextCharFormat& f) { return f.verticalAlignment() == QTextCharFormat::AlignSubScript; }},
        {Qt::Key_H,
         [](const QTextCharFormat& f) { return f.verticalAlignment() == QTextCharFormat::AlignSuperScript; }},
        {Qt::Key_S,
         [](const QTextCharFormat& f) { return f.verticalAlignment() == QTextCharFormat::AlignSuperScript; }},
        {Qt::Key_Q, [](const QTextCharFormat& f) { return RichFormat::IsHidden(f); }},
    };
    for (const auto& r : rows) {
        Select(first, 1, 3);
        // With Shift or Alt beside Ctrl nothing toggles.
        Chord(r.key, Qt::ControlModifier | Qt::ShiftModifier);
        Chord(r.key, Qt::ControlModifier | Qt::AltModifier);
        EXPECT_FALSE(r.on(FormatAt(first, 1))) << r.key;
        Press(r.key, Qt::ControlModifier);
        EXPECT_TRUE(r.on(FormatAt(first, 1))) << r.key;
        EXPECT_TRUE(r.on(FormatAt(first, 2))) << r.key;
        EXPECT_FALSE(r.on(FormatAt(first, 3))) << r.key;
        Press(r.key, Qt::ControlModifier);
        EXPECT_FALSE(r.on(FormatAt(first, 1))) << r.key;
    }
    // None of the chords may have typed its letter or replaced the selection.
    EXPECT_EQ(VisibleText(Doc(first)), QStringLiteral("abcdef"));

    // T types a tab at the caret, A selects all, W shows and hides the marks, M sets the default font.
    first->Internal()->moveCursor(QTextCursor::End);
    Press(Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(VisibleText(Doc(first)), QStringLiteral("abcdef\t"));
    Press(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(first->Internal()->textCursor().selectedText(), QStringLiteral("abcdef\t"));
    // The second press must clear both mark bits and leave the other view options as they were,
    // which is why the later comparison masks the saved value.
    const uint32_t view = first->ViewOptions();
    Press(Qt::Key_W, Qt::ControlModifier);
    EXPECT_TRUE(first->ViewOptions() & wpShowCR);
    EXPECT_TRUE(first->ViewOptions() & wpShowTAB);
    Press(Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(first->ViewOptions(), view & ~(wpShowCR | wpShowTAB));

    Select(first, 0, 2);
    // A size and a family set on characters 0 and 1, so that the reset has something visible to
    // undo.
    QTextCharFormat big;
    big.setFontPointSize(30);
    big.setFontFamilies({QStringLiteral("Courier New")});
    first->Internal()->mergeCurrentCharFormat(big);
    // The caret stands outside the enlarged characters with nothing selected. The reset must
    // therefore reach the whole text, and still leave the caret at 3 without a selection.
    Select(first, 3, 3);
    Press(Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(FormatAt(first, 0).fontPointSize(), first->Core().DefaultFontSize);
    EXPECT_EQ(FormatAt(first, 0).fontFamilies().toStringList().value(0), first->Core().DefaultFontName);
    EXPECT_EQ(first->Internal()->textCursor().position(), 3);
    EXPECT_FALSE(first->Internal()->textCursor().hasSelection());
}

// Starts with the caret on the second line. A plain arrow leaves the control only from the
// outermost line, and with Shift it stays even there, since Shift extends the selection.
TEST_F(RichKeysTest, UpAndDownLeaveTheTextAtItsEdges) {
    Keys("a\nb");
    Press(Qt::Key_Up); // to line 0, the focus stays
    EXPECT_EQ(Focused(), first->Internal());
    Press(Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(Focused(), first->Internal());
    Press(Qt::Key_Up);
    EXPECT_EQ(Focused(), above);

    first->SetFocus();
    QApplication::processEvents();
    // Leaving upwards left the caret on the first line, so it is moved to the last one before Down
    // is tried.
    first->Internal()->moveCursor(QTextCursor::End);
    Press(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(Focused(), first->Internal());
    Press(Qt::Key_Down);
    EXPECT_EQ(Focused(), second->Internal());
    // An empty text has no line to go down to.
    Press(Qt::Key_Down);
    EXPECT_EQ(Focused(), below);
}

// Both keys must ask OnCloseQuery. A refusal keeps the form open, and consent leads on to the
// OnClose handler of SetUp, which hides it.
TEST_F(RichKeysTest, EscapeAndCtrlEnterCloseTheFormThroughItsCloseQuery) {
    int asked = 0;
    bool allow = false;
    form->OnCloseQuery = [&](TVXForm*, bool& canClose) {
        ++asked;
        canClose = allow;
    };
    Keys("text");
    Press(Qt::Key_Escape);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(form->isVisible());
    Press(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(VisibleText(Doc(first)), QStringLiteral("text")); // the key went no further
    allow = true;
    Press(Qt::Key_Escape);
    EXPECT_EQ(asked, 3);
    EXPECT_FALSE(form->isVisible());
}

// The host is a plain QWidget, so no form stands above the control that Escape could close. The
// key then has to bring back the text held in the data object.
TEST_F(RichKeysTest, EscapeWithoutFormDiscardsTheEdits) {
    TWPRtfStorage stored;
    {
        // This editor only serves to produce valid RTF for the stored value and is gone before the
        // control is built.
        TWPRichText e;
        e.InsertTextAtCP(QStringLiteral("uložený"));
        stored.SetRtfText(e.RtfText());
    }
    data->SetRichText("Popis", &stored);
    QWidget host;
    host.resize(300, 200);
    auto* frame = new TVXFrame(nullptr, &host);
    frame->DataObject = data.get();
    frame->setGeometry(0, 0, 300, 200);
    auto* rich = new TVXRichText(frame);
    rich->Reference = QStringLiteral("Popis");
    rich->setGeometry(0, 0, 300, 100);
    // Called by hand, because there is no form here whose Loaded would be called.
    rich->Loaded();
    Activate(&host);
    rich->SetFocus();
    QApplication::processEvents();
    // The control must be in the edited state as soon as it has the focus, before any key. Without
    // that the later Escape would prove nothing.
    ASSERT_EQ(rich->GetMStatus(), stEdited);
    Keys("novy ");
    EXPECT_EQ(VisibleText(Doc(rich)), QStringLiteral("novy uložený"));
    Press(Qt::Key_Escape);
    EXPECT_EQ(VisibleText(Doc(rich)), QStringLiteral("uložený"));
}

TEST_F(RichKeysTest, AltArrowsTurnThePagesOfAPageControl) {
    auto* pages = new TVXPageControl(form.get());
    pages->setGeometry(10, 250, 300, 120);
    TVXRichText* onPage[2];
    for (int i = 0; i < 2; ++i) {
        auto* page = new QWidget;
        onPage[i] = new TVXRichText(page);
        onPage[i]->setGeometry(0, 0, 200, 60);
        pages->AddPage(page, QStringLiteral("Strana %1").arg(i + 1));
    }
    // The form is already on screen, and Qt does not show a child added to a visible parent until
    // it is told to.
    pages->show();
    onPage[0]->SetFocus();
    QApplication::processEvents();
    // No page lies before the first one: the key neither wraps round to the last page nor moves
    // the focus.
    Press(Qt::Key_Left, Qt::AltModifier); // the first page: nothing
    EXPECT_EQ(pages->currentIndex(), 0);
    EXPECT_EQ(Focused(), onPage[0]->Internal());
    Press(Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(pages->currentIndex(), 1);
    // Accepts the page control itself or anything inside it, as long as the focus did not leave
    // it.
    EXPECT_TRUE(Focused() == pages || pages->isAncestorOf(Focused()));

    // Outside a page control the key reaches the editor (here it moves the caret).
    first->SetFocus();
    QApplication::processEvents();
    Keys("ab");
    Press(Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(Focused(), first->Internal());
}

TEST_F(RichKeysTest, SelectionNoticesMouseEventsAndPaste) {
    Globals->OnSelectionOn = &CountOn;
    Globals->OnSelectionOff = &CountOff;
    selectionOn = selectionOff = 0;
    int selects = 0, unselects = 0;
    first->OnSelect = [&](TVXWinControl*) { ++selects; };
    first->OnUnselect = [&](TVXWinControl*) { ++unselects; };
    Keys("abcd");
    // Two steps extend one selection, so a notice is due only when it first appears. Right then
    // collapses it, which gives one notice of the end and no new one of a start.
    Press(Qt::Key_Left, Qt::ShiftModifier);
    Press(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(selectionOn, 1);
    EXPECT_EQ(selects, 1);
    Press(Qt::Key_Right);
    EXPECT_EQ(selectionOff, 1);
    EXPECT_EQ(unselects, 1);
    EXPECT_EQ(selectionOn, 1);

    QStringList mouse;
    first->OnMouseDown = [&](TVXRichText*, Qt::MouseButton, Qt::KeyboardModifiers, QPoint) {
        mouse << "down";
    };
    first->OnMouseUp = [&](TVXRichText*, Qt::MouseButton, Qt::KeyboardModifiers, QPoint) { mouse << "up"; };
    first->OnClick = [&](TVXRichText*) { mouse << "click"; };
    first->OnDblClick = [&](TVXRichText*) { mouse << "dblclick"; };
    // The click is reported between the press and the release. The double click sends presses and
    // releases of its own, so only the first three entries are compared in order and "dblclick" is
    // merely searched for.
    QTest::mouseClick(first->Internal()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseDClick(first->Internal()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QApplication::processEvents();
    EXPECT_EQ(mouse.mid(0, 3), QStringList({"down", "click", "up"}));
    EXPECT_TRUE(mouse.contains(QStringLiteral("dblclick")));

    // A paste resets the text to the default font.
    first->ResetFontInRTFMode() = rfAllways;
    {
        // Puts RTF with a 30-point font on the clipboard and offers no plain text beside it, so
        // the paste has to read the RTF.
        TWPRichText e;
        QTextCharFormat f;
        f.setFontPointSize(30);
        e.CurrAttr = f;
        e.InsertTextAtCP(QStringLiteral("VELKÉ"));
        auto* mime = new QMimeData;
        mime->setData(QStringLiteral("text/rtf"), QByteArray::fromStdString(e.RtfText()));
        // The clipboard takes ownership of the mime data, so it is not deleted here.
        QApplication::clipboard()->setMimeData(mime);
    }
    // Drops the selection made by the double click, which the paste would otherwise replace.
    first->Internal()->moveCursor(QTextCursor::End);
    Press(Qt::Key_V, Qt::ControlModifier);
    // Stops the test if nothing was pasted. "abcd" takes 0 to 3, so position 5 read below is the
    // second letter of the pasted word.
    ASSERT_TRUE(VisibleText(Doc(first)).contains(QStringLiteral("VELKÉ")));
    EXPECT_EQ(FormatAt(first, 5).fontPointSize(), first->Core().DefaultFontSize);
}

// The preview sets the label's text to the font name and takes size, weight and colour from the
// style. A null style empties the text.
TEST_F(RichKeysTest, StylePreviewOnALabel) {
    TWPStyleCollection styles;
    TWPParStyle* s = styles.Add("Nadpis"_vx);
    s->SetValue("Font", "Times New Roman"_vx);
    s->SetValue("Size", "16"_vx);
    s->SetValue("Bold", "1"_vx);
    s->SetValue("Color", "255"_vx);
    first->SetUseGlobalStyCol(false);
    first->SetStyleCollection(&styles);
    auto* label = new TVXLabel(form.get());
    label->SetText(QStringLiteral("stará"));
    first->StyleFontPreviewToLabel(s, label);
    EXPECT_EQ(label->text(), QStringLiteral("Times New Roman"));
    EXPECT_EQ(label->font().pointSizeF(), 16);
    EXPECT_TRUE(label->font().bold());
    EXPECT_EQ(label->FontColor, 255u);
    first->StyleFontPreviewToLabel(nullptr, label);
    EXPECT_TRUE(label->text().isEmpty());
}

} // namespace
