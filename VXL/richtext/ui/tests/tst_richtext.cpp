// The rich-text control on a form: the bound text shown and stored on focus loss within the
// program (not to another program), the commit of the active editor, merge fields with the form's
// provider, undo and redo through the library's stack, copy and paste between two controls, the
// layout mode and the size rules.

#include "ControlTestKit.h"
#include "RichFormat.h"
#include "RichText.h"
#include "RtfStorage.h"
#include "VXRichText.h"
#include "WindowHelpers.h"

#include <QClipboard>
#include <QMimeData>
#include <QTextBlock>
#include <QTextDocument>

using namespace kit;

namespace {

// Both the rows and the class are static: they are built on the first call and outlive the data
// objects made from the returned pointer.
TVXDataClass* TextClass() {
    static DataItem rows[] = {
        {"Popis", dtRichText, 0, 0, 0, 1, nullptr},
        {"Vady", dtRichText, 0, 0, 0, 1, nullptr},
        {"Nazev", dtString, 0, 0, 0, 1, nullptr},
        {nullptr, 0, 0, 0, 0, 0, nullptr},
    };
    static TVXDataClass dc("DC_RICHTEXT_TEST", 0, rows);
    return &dc;
}

// Makes RTF through an editor of its own, with no control or form involved, so preparing test data
// moves none of the counters below.
std::string RtfOf(const QString& text) {
    TWPRichText e;
    e.InsertTextAtCP(text);
    return e.RtfText();
}

// The way back from RTF gives the visible text only: hidden runs, such as the "[" that opens a
// merge field, don't appear in the result.
QString TextOf(const std::string& rtf) {
    TWPRichText e;
    e.SetRtfText(rtf);
    return VisibleText(e.Body());
}

// Kept at file level because the hook functions get only a widget and can't reach the fixture.
// SetUp zeroes dataChanged alone; a test that uses the other two zeroes them itself.
int dataChanged = 0, editedHook = 0, leftHook = 0;
void CountDataChanged(QWidget*) {
    ++dataChanged;
}
void CountEdited(QWidget*) {
    ++editedHook;
}
void CountLeft(QWidget*) {
    ++leftHook;
}

class RichTextTest : public ControlTest {
protected:
    // The order matters: the data is filled and given to the form first, then the controls get
    // their references, and OnChangeData is set before form->Loaded(). The load is therefore
    // recorded as changes[0], and tests that look at later changes start from index 1.
    void SetUp() override {
        ControlTest::SetUp();
        data = std::make_unique<TVXDataClassObject>(TextClass());
        TWPRtfStorage popis;
        popis.SetRtfText(RtfOf(QStringLiteral("Původní popis")));
        data->SetRichText("Popis", &popis);
        *Flags("Popis") |= 1; // still the default text
        form = std::make_unique<TTestForm>();
        form->SetDataObject(data.get(), nullptr);
        first = new TVXRichText(form.get());
        first->Reference = QStringLiteral("Popis");
        first->setGeometry(10, 10, 300, 80);
        second = new TVXRichText(form.get());
        second->Reference = QStringLiteral("Vady");
        second->setGeometry(10, 100, 300, 80);
        edit = new TTestEdit(form.get(), "Nazev");
        edit->setGeometry(10, 200, 100, 20);
        first->OnChangeData = [this](TVXRichText* sender, TWPRtfStorage* value, bool fromLoaded) {
            changes.push_back({sender, value ? value->RtfText() : std::string(), fromLoaded});
        };
        dataChanged = 0;
        Globals->OnDataChanged = &CountDataChanged;
        form->Loaded();
    }
    // The form goes first and takes its controls along while the data they are bound to still
    // exists. The undo tests point the global at a stack local to their body, so it is set back to
    // null for the next test.
    void TearDown() override {
        form.reset();
        Globals->UndoStack = nullptr;
        ControlTest::TearDown();
    }
    // Points at the item's own flags, not at a copy, so a test can set or clear the default-text
    // bit (1) through it and see the control clear it when storing.
    uint8_t* Flags(const char* item) {
        uint8_t type = dtRichText;
        return data->GetFlagData(item, type);
    }
    // What the data object holds, as opposed to Shown, which reads the live editor. An item with
    // no storage reads as an empty string.
    QString Stored(const char* item) {
        TWPRtfStorage* s = data->GetRichText(item);
        return s ? TextOf(s->RtfText()) : QString();
    }
    static QString Shown(TVXRichText* c) { return VisibleText(c->Internal()->document()); }
    // A rich text takes the focus through its own SetFocus, other widgets through Qt's. Events are
    // processed at once so that the storing done on leaving is over before the test looks at the
    // data.
    void FocusTo(QWidget* w) {
        if (auto* r = dynamic_cast<TVXRichText*>(w))
            r->SetFocus();
        else
            w->setFocus();
        QApplication::processEvents();
    }

    // One call of OnChangeData. The RTF is copied out as a string, so it stays readable after the
    // storage passed to the hook has changed; a null storage is noted as empty.
    struct Change {
        TVXRichText* sender;
        std::string rtf;
        bool fromLoaded;
    };
    std::vector<Change> changes;
    std::unique_ptr<TVXDataClassObject> data;
    std::unique_ptr<TTestForm> form;
    // Owned by the form as their parent; they are valid until form.reset() in TearDown.
    TVXRichText* first = nullptr;
    TVXRichText* second = nullptr;
    TTestEdit* edit = nullptr;
};

TEST_F(RichTextTest, StoresOnFocusLossWithinTheProgramOnly) {
    EXPECT_EQ(first->Tag, TAG_VX_RICHTEXT);
    EXPECT_EQ(VXNavMarks(first), NAV_CONTROL);
    EXPECT_EQ(Shown(first), QStringLiteral("Původní popis"));
    // Only the first control has the hook, so the load of the second adds nothing here.
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_TRUE(changes[0].fromLoaded);

    Globals->OnControlEdited = &CountEdited;
    Globals->OnControlLeave = &CountLeft;
    editedHook = leftHook = 0;
    Activate(form.get());
    FocusTo(first);
    EXPECT_EQ(first->GetMStatus(), stEdited);
    EXPECT_EQ(first->Color, Globals->EditColor);
    EXPECT_EQ(first->FontColor, Globals->EditTextColor);
    EXPECT_GE(editedHook, 1);
    Type("Novy ");
    // Taken after the typing, so the "hooked + 1" below counts the store alone: one notification
    // for one loss of focus.
    const int hooked = dataChanged;
    FocusTo(edit);
    EXPECT_EQ(first->GetMStatus(), stInactive);
    EXPECT_EQ(Stored("Popis"), QStringLiteral("Novy Původní popis"));
    EXPECT_FALSE(*Flags("Popis") & 1);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_FALSE(changes[1].fromLoaded);
    EXPECT_EQ(TextOf(changes[1].rtf), QStringLiteral("Novy Původní popis"));
    EXPECT_EQ(dataChanged, hooked + 1);
    EXPECT_GE(leftHook, 1);

    // From one rich text to the other: the first stores, the second starts editing.
    FocusTo(second);
    Type("Vlhkost");
    FocusTo(first);
    EXPECT_EQ(Stored("Vady"), QStringLiteral("Vlhkost"));
    EXPECT_EQ(second->GetMStatus(), stInactive);
    EXPECT_EQ(first->GetMStatus(), stEdited);

    // Another program takes the focus: nothing stored, still edited.
    Type("X");
    const int before = dataChanged;
    // With no active window no widget of the program has the focus, which is how the control sees
    // a switch to another program.
    QApplication::setActiveWindow(nullptr);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(Stored("Popis"), QStringLiteral("Novy Původní popis"));
    EXPECT_EQ(first->GetMStatus(), stEdited);
    EXPECT_EQ(dataChanged, before);
}

// The commit stores without any change of focus, so the data is up to date while the user stays in
// the field.
TEST_F(RichTextTest, CommitActiveEditorStoresTheEditedText) {
    Activate(form.get());
    FocusTo(first);
    Type("Doplnek ");
    CommitActiveEditor(form.get());
    EXPECT_EQ(Stored("Popis"), QStringLiteral("Doplnek Původní popis"));
    // The editor keeps the focus and goes on editing.
    EXPECT_EQ(Focused(), first->Internal());
    EXPECT_EQ(first->GetMStatus(), stEdited);
}

// SetData reports false in three states: a control without a form, an empty reference, and a form
// bound to the shared empty object. Null as the first argument means the editor's own text is to
// be stored.
TEST_F(RichTextTest, UnboundOrEmptyDataStoresNothing) {
    TVXRichText loose(nullptr);
    EXPECT_FALSE(loose.SetData(nullptr, soNormalSet));
    first->Reference.clear();
    EXPECT_FALSE(first->SetData(nullptr, soNormalSet));
    first->Reference = QStringLiteral("Popis");
    form->SetDataObject(TVXDataEmptyObject::Instance(), nullptr);
    EXPECT_FALSE(first->SetData(nullptr, soNormalSet));
    // A storage given in place of the editor's text.
    form->SetDataObject(data.get(), nullptr);
    TWPRtfStorage given;
    given.SetRtfText(RtfOf(QStringLiteral("Zvenku")));
    EXPECT_TRUE(first->SetData(&given, soNormalSet));
    EXPECT_EQ(Stored("Popis"), QStringLiteral("Zvenku"));
}

TEST_F(RichTextTest, MergeFieldsWithTheFormsProvider) {
    first->OnMailMergeGetText = [](const QString& name, QString& text, QTextCharFormat&) {
        if (name == QLatin1String("Obec")) text = QStringLiteral("Kolín");
    };
    first->SetRtfText(RtfOf(QStringLiteral("Obec: ")));
    QTextCursor end = first->Internal()->textCursor();
    end.movePosition(QTextCursor::End);
    first->Internal()->setTextCursor(end);
    first->InsertFieldAtCP(QStringLiteral("Obec"));
    // The document holds "Obec: [Obec]", but the opening bracket is hidden text. Hence ten visible
    // characters and a half-open field, while the caret below stands at 6 + 6 = 12.
    EXPECT_EQ(Shown(first), QStringLiteral("Obec: Obec]"));
    // The caret stands behind the field; what is typed there is no part of it.
    EXPECT_EQ(first->Internal()->textCursor().position(), 12);
    Activate(form.get());
    FocusTo(first);
    Type(" a okoli");

    // Switching to values replaces the field's name with the provider's text; the words typed
    // behind the field stay as they are.
    first->SetFieldViewMode(vmValues);
    EXPECT_EQ(Shown(first), QStringLiteral("Obec: Kolín a okoli"));
    first->SetFieldViewMode(vmNames);

    FocusTo(edit);
    // The data gets the value even though the control was showing names when it lost the focus.
    // The control itself stays in the names mode, and the stored RTF still carries the field, as
    // the reading back below shows.
    EXPECT_EQ(Stored("Popis"), QStringLiteral("Obec: Kolín a okoli"));
    EXPECT_EQ(first->FieldViewMode(), vmNames);
    EXPECT_EQ(Shown(first), QStringLiteral("Obec: Obec] a okoli"));

    // Read back, the field shows its name again.
    first->GetData();
    EXPECT_EQ(Shown(first), QStringLiteral("Obec: Obec] a okoli"));
}

TEST_F(RichTextTest, UndoAndRedoThroughTheLibraryStack) {
    TVXUndoStack stack;
    Globals->UndoStack = &stack;
    Activate(form.get());
    FocusTo(first);
    // Opening the group puts its entry on the stack at once, before anything is typed.
    first->CreateUndo(uikGroupStart);
    ASSERT_EQ(stack.UndoList().size(), 1u);
    EXPECT_STREQ(stack.UndoList()[0].Description, "Změna textového editoru");
    EXPECT_EQ(stack.UndoList()[0].Source, 4);

    // A step is recorded before the edit it covers. The first one precedes "abc ", the second the
    // Return, so the paragraph break and "def" go back together in a single undo.
    first->CreateUndo(uikStep);
    Type("abc ");
    first->CreateUndo(uikStep);
    Press(Qt::Key_Return);
    Type("def");
    const QString edited = Shown(first);
    EXPECT_EQ(edited, QStringLiteral("abc \ndefPůvodní popis"));

    // Each step entry takes back the edits made after it.
    stack.Undo();
    EXPECT_EQ(Shown(first), QStringLiteral("abc Původní popis"));
    stack.Undo();
    EXPECT_EQ(Shown(first), QStringLiteral("Původní popis"));
    stack.Redo();
    EXPECT_EQ(Shown(first), QStringLiteral("abc Původní popis"));
    stack.Redo();
    EXPECT_EQ(Shown(first), edited);

    // Once the group is closed, undo restores the text before editing and redo the edited one.
    first->CreateUndo(uikGroupEnd);
    // The steps are now folded into the group: one Undo goes from the full edit to the original
    // text, where two were needed before.
    ASSERT_TRUE(stack.IsUndo());
    stack.Undo();
    EXPECT_EQ(Shown(first), QStringLiteral("Původní popis"));
    stack.Redo();
    EXPECT_EQ(Shown(first), edited);

    // No stack: nothing recorded.
    Globals->UndoStack = nullptr;
    first->CreateUndo(uikGroupStart);
    // Still the one entry of the closed group, so the call without a stack added nothing.
    EXPECT_EQ(stack.UndoList().size(), 1u);
}

TEST_F(RichTextTest, UndoEntryOfADestroyedControlIsDropped) {
    TVXUndoStack stack;
    Globals->UndoStack = &stack;
    first->CreateUndo(uikSingle);
    // Deleting a child widget takes it out of its parent, so the form won't delete it again. The
    // entry stays on the stack, and Undo has to discard it without reaching for the control.
    delete first;
    first = nullptr;
    stack.Undo();
    EXPECT_FALSE(stack.IsUndo());
}

TEST_F(RichTextTest, CopyAndPasteKeepHiddenTextAndFields) {
    first->SetRtfText(RtfOf(QStringLiteral("Cena ")));
    QTextCursor c = first->Internal()->textCursor();
    c.movePosition(QTextCursor::End);
    QTextCharFormat hidden = c.charFormat();
    hidden.setProperty(RichFormat::Hidden, true);
    // Inserting moves this cursor behind the hidden run; handing it to the editor makes the field
    // follow the run.
    c.insertText(QStringLiteral("<<cmd>>"), hidden);
    first->Internal()->setTextCursor(c);
    first->InsertFieldAtCP(QStringLiteral("Cena"));

    first->Internal()->selectAll();
    first->Internal()->copy();
    const QMimeData* clip = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(clip->hasFormat(QStringLiteral("text/rtf")));
    // The plain text leaves out "<<cmd>>" and the "[", both hidden. They travel in the RTF format,
    // from which the paste below restores them.
    EXPECT_EQ(clip->text(), QStringLiteral("Cena Cena]"));
    EXPECT_TRUE(clip->hasHtml());

    second->Internal()->paste();
    QTextDocument* doc = second->Internal()->document();
    EXPECT_EQ(doc->firstBlock().text(), QStringLiteral("Cena <<cmd>>[Cena]"));
    // charFormat() describes the character before the cursor. In "Cena <<cmd>>[Cena]" position 7
    // therefore tests the second "<" region's next character at index 6, 13 the "[" at index 12,
    // and 14 the "C" of the field at index 13.
    QTextCursor at(doc);
    at.setPosition(7);
    EXPECT_TRUE(RichFormat::IsHidden(at.charFormat()));
    at.setPosition(13); // the "["
    EXPECT_TRUE(at.charFormat().boolProperty(RichFormat::FieldStart));
    EXPECT_TRUE(RichFormat::IsHidden(at.charFormat()));
    at.setPosition(14);
    EXPECT_EQ(at.charFormat().stringProperty(RichFormat::MergeField), QStringLiteral("Cena"));
    EXPECT_EQ(Shown(second), QStringLiteral("Cena Cena]"));

    // Plain text from elsewhere pastes as text.
    auto* plain = new QMimeData;
    plain->setText(QStringLiteral(" a dost"));
    // The clipboard takes ownership of the data, so it isn't deleted here.
    QApplication::clipboard()->setMimeData(plain);
    second->Internal()->moveCursor(QTextCursor::End);
    second->Internal()->paste();
    EXPECT_EQ(Shown(second), QStringLiteral("Cena Cena] a dost"));
}

TEST_F(RichTextTest, LayoutModeAndSizeRules) {
    int layoutChanges = 0;
    first->OnSetLayoutMode = [&](TVXRichText*) { ++layoutChanges; };
    // The hook reports changes only: setting the mode already in force, here and again with the
    // full layout further down, doesn't call it.
    first->SetLayoutMode(wplayNormal);
    EXPECT_EQ(layoutChanges, 0);
    first->SetLayoutMode(wplayFullLayout);
    EXPECT_EQ(layoutChanges, 1);
    EXPECT_EQ(first->Internal()->lineWrapMode(), QTextEdit::FixedPixelWidth);
    // The page's width less its margins, at 100 %.
    const TRichPageLayout& page = first->Editor().Document().Page;
    // 15 twips make a pixel at 96 dpi (1440 / 96). The fraction is cut off only after the zoom is
    // applied, so the width at 200 % can be one more than twice this one.
    EXPECT_EQ(first->Internal()->lineWrapColumnOrWidth(),
              static_cast<int>((page.PaperWidth - page.MarginLeft - page.MarginRight) / 15.0));
    first->SetZooming(200);
    EXPECT_EQ(first->Internal()->lineWrapColumnOrWidth(),
              static_cast<int>((page.PaperWidth - page.MarginLeft - page.MarginRight) / 15.0 * 2));
    first->SetLayoutMode(wplayFullLayout);
    EXPECT_EQ(layoutChanges, 1);
    first->SetLayoutMode(wplayNormal);
    EXPECT_EQ(first->Internal()->lineWrapMode(), QTextEdit::WidgetWidth);

    // Whether a control's own width and height setters take effect under an alignment. On the top
    // or bottom edge only the height can be set, on the left or right only the width, and a
    // client-aligned control accepts neither.
    struct Case {
        TVXAlign align;
        bool widthFollows, heightFollows;
    } cases[] = {
        {alNone, true, true},  {alTop, false, true},   {alBottom, false, true},
        {alLeft, true, false}, {alRight, true, false}, {alClient, false, false},
    };
    for (const Case& c : cases) {
        // Back to no alignment first, as otherwise the starting size of 300 x 80 would itself be
        // refused for a side the alignment governs.
        second->Align = alNone;
        second->SetWidth(300);
        second->SetHeight(80);
        second->Align = c.align;
        second->SetWidth(200);
        second->SetHeight(50);
        EXPECT_EQ(second->width() == 200, c.widthFollows) << int(c.align);
        EXPECT_EQ(second->height() == 50, c.heightFollows) << int(c.align);
        EXPECT_EQ(second->Internal()->geometry(), second->contentsRect());
    }

    // Growing with the text.
    second->Align = alNone;
    second->resize(300, 20);
    second->SetEditBoxModes(wpemAutoSizeHeight);
    const int oneLine = second->height();
    second->SetRtfText(
        RtfOf(QStringLiteral("1\n2\n3\n4\n5").replace(QLatin1Char('\n'), QChar::ParagraphSeparator)));
    // Five paragraphs are four lines more than one; asking for over three line heights leaves room
    // for differences in font metrics.
    EXPECT_GT(second->height(), oneLine + 3 * QFontMetrics(second->font()).height());
}

TEST_F(RichTextTest, ContextDefaultTextAndPageControl) {
    EXPECT_EQ(first->GetContext(), 0);
    first->OnGetContext = [](TVXRichText*, uint16_t& context) { context = 402; };
    EXPECT_EQ(first->GetContext(), 402);

    // A bound item that still holds its default asks for the default text when loading.
    int asked = 0;
    // A second control on the same item, loaded by hand, so the default flag can be set and
    // cleared between two loads without loading the whole form again.
    auto* fresh = new TVXRichText(form.get());
    fresh->Reference = QStringLiteral("Popis");
    fresh->OnSetDefaultText = [&](TVXRichText*) { ++asked; };
    *Flags("Popis") |= 1;
    fresh->Loaded();
    EXPECT_EQ(asked, 1);
    *Flags("Popis") &= ~1u;
    fresh->Loaded();
    EXPECT_EQ(asked, 1);

    EXPECT_EQ(first->GetParentPageControl(), nullptr);
    QWidget pages;
    // The property is what marks a plain widget as a page control. The search starts at the
    // control and goes past the untagged sheet up to it.
    pages.setProperty("VXTag", static_cast<int32_t>(TAG_VX_PAGECONTROL));
    QWidget sheet(&pages);
    // Declared after its parents, so it is destroyed before them and no parent tries to delete an
    // object on the stack.
    TVXRichText inside(&sheet);
    EXPECT_EQ(inside.GetParentPageControl(), &pages);
    EXPECT_TRUE(TVXRichText::ExistingRichTexts().count(&inside));
}

} // namespace
