// The main window's colour and border pickers (the picker window's panels and results, the four
// tool buttons' press and drop-down on the attached editor) and its context menu of rich-text
// controls: the clipboard items, "Vložit jako pole" and the Czech spelling (Debian's dictionary
// with word lists in the sandbox).

#include "CatalogueRegistry.h"
#include "DecreeMethodologies.h"
#include "EditorContextMenu.h"
#include "LgSpel.h"
#include "MainWindow.h"
#include "MarketMethodologies.h"
#include "MethodologyCallbacks.h"
#include "ModelRegistration.h"
#include "Options.h"
#include "Posudek.h"
#include "RichFormat.h"
#include "RichText.h"
#include "ServerLibrary.h"
#include "SpellCheck.h"
#include "StatusLine.h"
#include "TestUtils.h"
#include "TextDocument.h"
#include "TextEditorFrame.h"
#include "ToolWin.h"
#include "VXAppStatus.h"
#include "VXConfig.h"
#include "VXControlsInit.h"
#include "VXDataObject.h"
#include "VXDocument.h"
#include "VXMessageBox.h"
#include "VXPath.h"
#include "VXPopupMenu.h"
#include "VXRichText.h"
#include "VXToolBar.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QTextBlock>
#include <QTextTable>
#include <QTimer>
#include <QToolButton>

#include <filesystem>
#include <functional>

using namespace testutils;

namespace {

// Uses a separate editor to produce real RTF, so that tests can state plain text and still load it
// the way the program does.
std::string RtfOf(const QString& text) {
    TWPRichText e;
    e.InsertTextAtCP(text);
    return e.RtfText();
}

QString Shown(TVXRichText* editor) {
    return VisibleText(editor->Internal()->document());
}

// Returns -1 if the word is missing. Callers use the index as a document position, which works
// because their texts are short and plain; from lets them find a later occurrence.
int PositionOf(TVXRichText* editor, const char* word, int from = 0) {
    return static_cast<int>(Shown(editor).indexOf(QString::fromUtf8(word), from));
}

// Puts a whole menu into one comparable list: "-" stands for a separator and a trailing "(x)"
// marks a disabled item.
QStringList Captions(const QMenu* menu) {
    QStringList out;
    for (const QAction* a : menu->actions())
        out << (a->isSeparator() ? QStringLiteral("-") : a->text() + (a->isEnabled() ? "" : "(x)"));
    return out;
}

// The tag alone finds a command, but all suggestions share one tag and need the caption as well.
// Accelerator marks are removed before comparing, so "&nemovitost" matches "nemovitost". The first
// match wins.
QAction* ItemTagged(const QMenu* menu, int tag, const QString& caption = QString()) {
    for (QAction* a : menu->actions())
        if (!a->isSeparator() && a->data().toInt() == tag &&
            (caption.isEmpty() || TFMainWindow::StripAccelerator(a->text()) == caption))
            return a;
    return nullptr;
}

// A picture worth looking at: not empty and not of one colour.
bool Varied(const QImage& image) {
    if (image.isNull() || image.width() < 4 || image.height() < 4) return false;
    // One pixel that differs from the top left corner is enough, so the search ends there.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != image.pixel(0, 0)) return true;
    return false;
}

// Runs what while the next modal picker is open; the picker is handed to it.
void WhenPickerOpens(std::function<void(TToolWin*)> what) {
    // Must be called before the picker opens: the zero timer fires once the picker's own event
    // loop runs. The function is captured by value, as this call has returned by then.
    QTimer::singleShot(0, [what] {
        auto* win = dynamic_cast<TToolWin*>(QApplication::activeModalWidget());
        ASSERT_NE(win, nullptr);
        what(win);
    });
}

void ClickPanelButton(TToolWin* win, int tag) {
    // Buttons are found by object name, made of the panel's prefix and the tag, for example
    // "BorderButton47" or "ColorButton6".
    const char* prefix = win->Mode() == TToolWin::tmBorders ? "BorderButton" : "ColorButton";
    auto* b = win->findChild<QToolButton*>(QString::fromLatin1(prefix) + QString::number(tag));
    ASSERT_NE(b, nullptr) << tag;
    QTest::mouseClick(b, Qt::LeftButton);
}

// The tests work on one rich text placed directly in the main window, and on the toolbar and
// context menu that act on whichever editor is attached. Message boxes are recorded and answered
// for the whole test, so an unexpected one shows up in the list instead of blocking.
class ToolWinTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Libraries, controls, model and catalogue are registered before the main window is built,
        // so it finds them in place.
        VXLibraryInit();
        InitGlobals();
        InitVXControls();
        RegisterAppraisalModel();
        CallServerEntry(TRX_LEXIKON_SERVER, "DllRegisterServer");
        InstallReportWindows();
        BuildMethodologyCatalogue();
        StatusLineInfo() = CalcInfo();
        dictDir = MakeTempDir("dict");
        userDir = MakeTempDir("user");
        // Two small word lists with known content stand beside the system dictionary: one of the
        // program and one of the user, which the test of adding a word reads back.
        WriteBytes(dictDir + "/VEXOR.DIC", "BPEJ\r\n");
        WriteBytes(userDir + "/USER.DIC", "Vexorov\r\n");
        SpellDictionaryDir() = FromNativePath(dictDir + "/");
        SpellSetSystemDictionaryDir("/usr/share/hunspell/");
        // Drops a speller loaded by an earlier test, so that the next check loads from the folders
        // just set.
        ResetSpeller();
        main = std::make_unique<TFMainWindow>();
        GetOptions(OPT_ADRESAR)->SetString("Adresar splch", FromNativePath(userDir + "/"));
        main->TamApplication->SetRecoveryDir(Utf8ToVX((MakeTempDir("recovery") + "/").c_str()));
        main->InstallStatusHandlers();
        // Starts with the document commands off, the state in which the picker buttons must be
        // disabled until an editor is attached.
        main->DisableDocumentCommands();
        main->resize(1000, 640);
        main->show();
        // Keyboard focus needs an active window, and TextEditor relies on focus to have its editor
        // attached.
        QApplication::setActiveWindow(main.get());
        boxes = std::make_unique<MessageBoxRecorder>(IDOK);
    }
    void TearDown() override {
        boxes.reset();
        if (TVXPopupMenu* menu = EditorContextMenu(*main)) menu->hide();
        // The recorder is already gone, so a question about unsaved changes would wait for a user.
        // Marking the documents as saved avoids it.
        for (TVXDocument* d : main->TamApplication->Documents)
            d->Saved = true;
        main.reset();
        ResetSpeller();
        MethodologyHooks().StartupAppearance = 0;
        // These registries belong to the whole process and were filled by SetUp. They are emptied
        // after the window is gone, so the next test can fill them anew.
        FreeOptions();
        TVXRegReviewHierarchy::Clear();
        ForgetMethodologyCatalogue();
    }

    // A rich text of the main window, focused, so that the main window attaches it. Not a text
    // document's: its chapter editor frame brings a menu of its own.
    TVXRichText* TextEditor(const QString& text) {
        // Not deleted by the tests; it is created on the main window and left to it.
        auto* e = new TVXRichText(main.get(), nullptr);
        e->setGeometry(20, 120, 600, 300);
        e->show();
        e->SetRtfText(RtfOf(text));
        // Focus normally makes the main window attach the editor. If the platform does not pass
        // the focus on, the editor is attached directly, so the tests do not depend on it.
        e->SetFocus();
        QApplication::processEvents();
        if (main->CurrentEditor != e) main->AttachEditor(e);
        return e;
    }
    // The end is not included and the caret stands at it: 6 to 11 takes the five characters 6 to
    // 10. Equal positions leave a bare caret, which is how CaretAt works.
    void Select(TVXRichText* e, int from, int to) {
        QTextCursor c = e->Internal()->textCursor();
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        e->Internal()->setTextCursor(c);
    }
    void CaretAt(TVXRichText* e, int position) { Select(e, position, position); }
    // Returns null after a reported failure, since a method with a result cannot use ASSERT; tests
    // that go on with the action check it again.
    QAction* Picker(const char* name) {
        auto* a = main->VXToolBar2->findChild<QAction*>(name);
        EXPECT_NE(a, nullptr) << name;
        return a;
    }
    QToolButton* PickerButton(const char* name) {
        return qobject_cast<QToolButton*>(main->VXToolBar2->widgetForAction(Picker(name)));
    }
    // A Qt cursor reports the format of the character before it, so the cursor is put one place
    // further: position 7 reads the character between 7 and 8.
    QTextCharFormat CharAt(TVXRichText* e, int position) {
        QTextCursor c(e->Internal()->document());
        c.setPosition(position + 1);
        return c.charFormat();
    }
    // Rebuilds the menu for the present caret and selection without showing it, through the
    // function that also prepares it for a right click.
    QStringList Menu() {
        EXPECT_TRUE(VXPopupMenuRTFEditPopup(*main));
        return Captions(EditorContextMenu(*main));
    }
    // The menu is built again for each choice, because its items depend on the selection, and
    // triggering a disabled action does nothing. An item not found stops here, before a null
    // pointer is used.
    void Choose(int tag, const QString& caption = QString()) {
        ASSERT_TRUE(VXPopupMenuRTFEditPopup(*main));
        QAction* a = ItemTagged(EditorContextMenu(*main), tag, caption);
        ASSERT_NE(a, nullptr) << tag;
        a->trigger();
    }

    // Both are kept without a closing slash, so names are joined with "/" in the tests.
    std::string dictDir, userDir;
    std::unique_ptr<TFMainWindow> main;
    std::unique_ptr<MessageBoxRecorder> boxes;
};

// ---------------------------------------------------------------------------------------------
// The picker window

TEST_F(ToolWinTest, ThePickerShowsOnePanelAndAnswersTheTagPlusSeven) {
    struct Mode {
        int mode;
        const char* caption;
        const char* panel;
        // Three modes share the panel of 15 colours, and the border mode has six buttons of its
        // own. The order is that on the screen and does not follow the tags.
        std::vector<std::vector<int>> tags; // rows of buttons, left to right
    } modes[] = {
        {0, "Barva písma", "ColorPanel", {{0, 1, 3, 2, 7}, {14, 5, 9, 8, 4}, {13, 6, 11, 10, 12}}},
        {1, "Barva odstavce", "ColorPanel", {{0, 1, 3, 2, 7}, {14, 5, 9, 8, 4}, {13, 6, 11, 10, 12}}},
        {2, "Barva zvýraznění", "ColorPanel", {{0, 1, 3, 2, 7}, {14, 5, 9, 8, 4}, {13, 6, 11, 10, 12}}},
        {3, "Obrysy", "BorderPanel", {{47, 48, 50}, {46, 45, 49}}},
    };
    // Left and top edges in pixels, 25 apart across and 24 down. Tag 8 is fourth in the second
    // colour row, so it must stand at (79, 28).
    const int columns[] = {4, 29, 54, 79, 104}, rows[] = {4, 28, 52};
    for (const Mode& m : modes) {
        TToolWin win(m.mode, main.get());
        EXPECT_EQ(win.windowTitle(), QString::fromUtf8(m.caption));
        QWidget* panel = win.findChild<QWidget*>(m.panel);
        ASSERT_NE(panel, nullptr);
        QWidget* other = m.mode == 3 ? win.ColorPanel : win.BorderPanel;
        EXPECT_TRUE(other->isHidden()) << m.mode;
        EXPECT_FALSE(panel->isHidden()) << m.mode;
        // The window takes the size of the panel shown, so the hidden one leaves no empty space.
        EXPECT_EQ(win.size(), panel->size()) << m.mode;
        int count = 0;
        for (size_t r = 0; r < m.tags.size(); ++r)
            for (size_t c = 0; c < m.tags[r].size(); ++c) {
                const int tag = m.tags[r][c];
                auto* b = panel->findChild<QToolButton*>(
                    QString::fromLatin1(m.mode == 3 ? "BorderButton" : "ColorButton") + QString::number(tag));
                ASSERT_NE(b, nullptr) << tag;
                EXPECT_EQ(b->pos(), QPoint(columns[c], rows[r])) << tag;
                EXPECT_EQ(b->property("Tag").toInt(), tag);
                EXPECT_TRUE(panel->rect().contains(b->geometry())) << tag;
                ++count;
            }
        // Comparing the total finds buttons that the table does not list: 15 for colours, 6 for
        // borders.
        EXPECT_EQ(panel->findChildren<QToolButton*>().size(), count);
    }
    // Each button closes the modal picker with its tag + 7; Escape with less than 7.
    struct Click {
        // Takes the smallest tag and others of each mode. Tag 0 has to answer 7 and tag 50 has to
        // answer 57.
        int mode, tag;
    } clicks[] = {{0, 0}, {0, 12}, {1, 14}, {2, 7}, {3, 45}, {3, 50}};
    for (const Click& c : clicks) {
        TToolWin win(c.mode, main.get());
        WhenPickerOpens([&](TToolWin* open) { ClickPanelButton(open, c.tag); });
        // The shift by 7 keeps a real choice of tag 0 apart from the small results with which a
        // dialog closes when nothing was chosen.
        EXPECT_EQ(win.ShowModal(), c.tag + 7) << c.mode << " " << c.tag;
    }
    TToolWin win(1, main.get());
    WhenPickerOpens([](TToolWin* open) { QTest::keyClick(open, Qt::Key_Escape); });
    EXPECT_LT(win.ShowModal(), 7);
}

// ---------------------------------------------------------------------------------------------
// The picker buttons

TEST_F(ToolWinTest, PickerButtonsCarryTheirHintsAndFirstChoices) {
    // The image also holds the button's current choice, as an offset plus the tag: 0 for font
    // colour, 15 for paragraph colour, 30 for highlight and 0 for borders. So 37 is highlight 7
    // and 22 is paragraph colour 7.
    struct Row {
        const char* name;
        const char* caption;
        int image;
        bool visible;
    } rows[] = {
        {"ToolButton10", "Obrysy", 49, false},
        {"ToolButton11", "Zvýraznění", 37, true},
        {"ToolButton12", "Barva písma", 6, true},
        {"ToolButton13", "Barva odstavce", 22, true},
    };
    for (const Row& r : rows) {
        QAction* a = Picker(r.name);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(), QString::fromUtf8(r.caption));
        EXPECT_EQ(a->property("ImageIndex").toInt(), r.image) << r.name;
        // The border button is hidden, yet it still has its menu and image; its test calls the
        // drop-down function directly.
        EXPECT_EQ(a->isVisible(), r.visible) << r.name;
        EXPECT_NE(a->menu(), nullptr) << r.name;
        // Without an attached editor they cannot be used.
        EXPECT_FALSE(a->isEnabled()) << r.name;
    }
    EXPECT_EQ(PickerButton("ToolButton12")->popupMode(), QToolButton::MenuButtonPopup);
    // Pressing without an editor does nothing.
    PickerButtonClick(*main, Picker("ToolButton12"));
}

TEST_F(ToolWinTest, PressingAndDroppingDownColourTheAttachedEditor) {
    TVXRichText* e = TextEditor(QStringLiteral("první druhý třetí"));
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(main->CurrentEditor, e);
    EXPECT_TRUE(Picker("ToolButton12")->isEnabled());
    // The press runs the shown choice: font colour 6 (red) on the selection.
    Select(e, 6, 11);
    // A point near the left edge hits the button itself and not its arrow, so the shown choice
    // runs without a picker.
    QTest::mouseClick(PickerButton("ToolButton12"), Qt::LeftButton, {}, QPoint(4, 6));
    EXPECT_EQ(CharAt(e, 7).foreground().color(), QColor(Qt::red));
    EXPECT_FALSE(CharAt(e, 2).hasProperty(QTextFormat::ForegroundBrush));

    // The arrow opens the picker under the button; the choice becomes the image and is applied.
    struct Row {
        // The image is the offset of the button plus the chosen tag: highlight 4 gives 30 + 4 =
        // 34, paragraph colour 7 gives 15 + 7 = 22. Highlight 0 gives 30 and takes the background
        // away.
        const char* button;
        int mode, tag, image;
        std::function<bool(TVXRichText*)> applied;
    } rows[] = {
        {"ToolButton12", 0, 2, 2,
         [&](TVXRichText* r) { return CharAt(r, 7).foreground().color() == QColor(Qt::blue); }},
        {"ToolButton11", 2, 4, 34,
         [&](TVXRichText* r) { return CharAt(r, 7).background().color() == QColor(Qt::green); }},
        {"ToolButton13", 1, 7, 22,
         [&](TVXRichText* r) {
             // Paragraph colour is a property of the block, not of the characters, so it is read
             // from the block format.
             return r->Internal()->document()->firstBlock().blockFormat().colorProperty(
                        RichFormat::ShadingColor) == QColor(Qt::yellow);
         }},
        {"ToolButton11", 2, 0, 30,
         [&](TVXRichText* r) { return !CharAt(r, 7).hasProperty(QTextFormat::BackgroundBrush); }},
    };
    for (const Row& r : rows) {
        // Selected anew in each round, so that a row does not depend on what the one before left
        // selected.
        Select(e, 6, 11);
        QToolButton* b = PickerButton(r.button);
        ASSERT_NE(b, nullptr);
        const QPoint under = b->mapToGlobal(QPoint(0, b->height()));
        int mode = -1;
        QPoint at;
        // Position and mode are read while the picker is open, and the click then closes it.
        // Capturing by reference is sound because all this happens during the mouse click below.
        WhenPickerOpens([&](TToolWin* open) {
            mode = open->Mode();
            at = open->pos();
            ClickPanelButton(open, r.tag);
        });
        // Three pixels from the right edge lies on the arrow part, which opens the picker instead
        // of running the current choice.
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(b->width() - 3, b->height() / 2));
        EXPECT_EQ(mode, r.mode) << r.button;
        EXPECT_EQ(at, under) << r.button;
        EXPECT_EQ(Picker(r.button)->property("ImageIndex").toInt(), r.image) << r.button;
        EXPECT_TRUE(r.applied(e)) << r.button << " " << r.tag;
    }
    // A picker closed without a choice changes nothing.
    WhenPickerOpens([](TToolWin* open) { QTest::keyClick(open, Qt::Key_Escape); });
    PickerButtonDropDown(*main, Picker("ToolButton12"));
    // Image 2 and the blue text come from the first row of the table; the later rows changed just
    // the highlight and the paragraph.
    EXPECT_EQ(Picker("ToolButton12")->property("ImageIndex").toInt(), 2);
    EXPECT_EQ(CharAt(e, 7).foreground().color(), QColor(Qt::blue));
}

TEST_F(ToolWinTest, BorderChoicesSetTheCellBordersOfTheCaretsCell) {
    using namespace RichFormat;
    TVXRichText* e = TextEditor(QStringLiteral("tabulka"));
    ASSERT_NE(e, nullptr);
    QTextCursor c(e->Internal()->document());
    c.movePosition(QTextCursor::End);
    QTextTable* t = c.insertTable(3, 3);
    // The middle cell has neighbours on every side, so a border set on the wrong cell can be
    // noticed.
    e->Internal()->setTextCursor(t->cellAt(1, 1).firstCursorPosition());
    // The mask leaves the four side flags and drops any others stored in the same property.
    const auto sides = [&](int r, int col) {
        return t->cellAt(r, col).format().intProperty(BorderFlags) &
               (BorderTop | BorderBottom | BorderLeft | BorderRight);
    };
    const int T = BorderTop, B = BorderBottom, L = BorderLeft, R = BorderRight;
    // One after another, each adding its side; 50 takes all away, 49 draws all.
    struct Row {
        // The rows build on each other, so their order matters: 47 sets left, 46 adds top, 48
        // right and 45 bottom, 50 clears them, and 49 sets all four at once.
        int tag, expected;
    } rows[] = {{47, L}, {46, L | T}, {48, L | T | R}, {45, L | T | R | B}, {50, 0}, {49, L | T | R | B}};
    QAction* borders = Picker("ToolButton10");
    for (const Row& r : rows) {
        WhenPickerOpens([&](TToolWin* open) {
            EXPECT_EQ(open->Mode(), TToolWin::tmBorders);
            ClickPanelButton(open, r.tag);
        });
        // Called directly, because the button is hidden and cannot be clicked.
        PickerButtonDropDown(*main, borders);
        EXPECT_EQ(borders->property("ImageIndex").toInt(), r.tag);
        EXPECT_EQ(sides(1, 1), r.expected) << r.tag;
        // The cells above and to the left and one diagonal cell must stay without flags; joining
        // them with "or" gives zero only if each of them is zero.
        EXPECT_EQ(sides(0, 1) | sides(1, 0) | sides(2, 2), 0) << r.tag;
    }
    // The press repeats the last choice on another cell.
    e->Internal()->setTextCursor(t->cellAt(0, 0).firstCursorPosition());
    // The last choice was 49, so a press without a picker must draw all four sides, now on the
    // cell that holds the caret.
    borders->trigger();
    EXPECT_EQ(sides(0, 0), L | T | R | B);
}

// ---------------------------------------------------------------------------------------------
// The editors' context menu

TEST_F(ToolWinTest, TheMenuHoldsTheEditingItemsAndSpellingOnlyForAnUnknownWord) {
    TVXRichText* e = TextEditor(QStringLiteral("nemovitost nemovytost  dům"));
    ASSERT_NE(e, nullptr);
    // Cut and copy are disabled because nothing is selected; the other items do not need a
    // selection.
    const QStringList editing = {"Vyjmout(x)", "Kopírovat(x)", "Vložit", "-", "Vložit jako pole"};
    const QStringList spelling = {"-", "Přeskakovat", "Přidat do slovníku", "-", "Kontrola pravopisu"};
    CaretAt(e, 3);
    EXPECT_EQ(Menu(), editing);
    // No word at the caret: unlike the frames' menu, no spelling part.
    CaretAt(e, PositionOf(e, "  ") + 1);
    EXPECT_EQ(Menu(), editing);
    Select(e, 0, 4);
    EXPECT_EQ(Menu(), QStringList({"Vyjmout", "Kopírovat", "Vložit", "-", "Vložit jako pole"}));
    // An unknown word: its suggestions, then the spelling commands; a second opening is the same.
    CaretAt(e, PositionOf(e, "nemovytost") + 3);
    const QStringList items = Menu();
    // Five editing items, one separator and five spelling items make 11, so more than 11 means at
    // least one suggestion.
    ASSERT_GT(items.size(), editing.size() + spelling.size() + 1);
    EXPECT_EQ(items.mid(0, editing.size()), editing);
    EXPECT_EQ(items[editing.size()], "-");
    EXPECT_TRUE(items.contains(QStringLiteral("&nemovitost"))) << items.join('|').toStdString();
    EXPECT_EQ(items.mid(items.size() - spelling.size()), spelling);
    // A second build must replace the items; if it added to them, the list would grow at each
    // opening.
    EXPECT_EQ(Menu(), items);
    TVXPopupMenu* menu = EditorContextMenu(*main);
    // Skip stands for the spelling commands and tag 10, cut, for the editing ones.
    EXPECT_FALSE(ItemTagged(menu, kSpellTagSkip)->icon().isNull());
    EXPECT_FALSE(ItemTagged(menu, 10)->icon().isNull());
    // Without an attached editor the menu is not built.
    main->DetachEditor(e);
    EXPECT_FALSE(VXPopupMenuRTFEditPopup(*main));
    // The menu object stays, but a failed build must leave it empty, so that no item of the
    // detached editor can be chosen.
    EXPECT_TRUE(menu->actions().isEmpty());
    EXPECT_TRUE(boxes->Shown().empty());
}

TEST_F(ToolWinTest, ARightClickOpensTheMenuOnTheClickedWord) {
    TVXRichText* e = TextEditor(QStringLiteral("dům nemovytost"));
    ASSERT_NE(e, nullptr);
    // The caret starts in "dům", so the menu can offer suggestions only if the click itself moves
    // it to the other word.
    CaretAt(e, 0);
    QTextEdit* inner = e->Internal();
    QTextCursor word(inner->document());
    word.setPosition(PositionOf(e, "nemovytost") + 4);
    const QPoint at = inner->cursorRect(word).center();
    // The event needs the point twice: relative to the viewport that receives it, and on the
    // screen, where the menu opens.
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, inner->viewport()->mapToGlobal(at));
    QApplication::sendEvent(inner->viewport(), &request);
    TVXPopupMenu* menu = EditorContextMenu(*main);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_NE(ItemTagged(menu, kSpellTagSuggestion, QStringLiteral("nemovitost")), nullptr);
    // The word at the caret is the clicked one, which is what a chosen suggestion would replace.
    EXPECT_EQ(e->GetCPWord(), QStringLiteral("nemovytost"));
    menu->hide();
}

TEST_F(ToolWinTest, SuggestionsReplaceAndTheDictionaryCommandsUnmarkEveryOccurrence) {
    TVXRichText* e = TextEditor(QStringLiteral("Oceňovaná nemovytost a Kvadrixov, Kvadrixov."));
    ASSERT_NE(e, nullptr);
    // Switches the marking of unknown words on; the events are then processed so that the marks
    // exist before they are checked.
    e->SetOnSpellCheckWord(SpellCheckWord);
    QApplication::processEvents();
    CaretAt(e, PositionOf(e, "nemovytost") + 2);
    Choose(kSpellTagSuggestion, QStringLiteral("nemovitost"));
    // The caret stood two characters inside the word, yet the whole word is replaced and the rest
    // stays as it was.
    EXPECT_EQ(Shown(e), QStringLiteral("Oceňovaná nemovitost a Kvadrixov, Kvadrixov."));
    EXPECT_FALSE(e->IsMisspelledAt(PositionOf(e, "nemovitost")));

    // The second search starts one character after the first hit; otherwise it would find the same
    // place.
    const int k1 = PositionOf(e, "Kvadrixov"), k2 = PositionOf(e, "Kvadrixov", k1 + 1);
    ASSERT_TRUE(e->IsMisspelledAt(k1) && e->IsMisspelledAt(k2));
    CaretAt(e, k2 + 3);
    // Chosen on the second occurrence, so the first one shows that the marks are renewed in the
    // whole text.
    Choose(kSpellTagAdd);
    EXPECT_FALSE(e->IsMisspelledAt(k1));
    EXPECT_FALSE(e->IsMisspelledAt(k2));
    EXPECT_EQ(e->Internal()->textCursor().position(), k2 + 3);
    // The new word is added after the existing one with the same line end, and the file is written
    // at once.
    EXPECT_EQ(ReadBytes(userDir + "/USER.DIC"), "Vexorov\r\nKvadrixov\r\n");
    EXPECT_TRUE(boxes->Shown().empty());
}

TEST_F(ToolWinTest, InsertAsFieldTakesTheBracketedNameAndLeavesBracketsAlone) {
    TVXRichText* e = TextEditor(QStringLiteral("Cena: [Cena] a [] konec"));
    ASSERT_NE(e, nullptr);
    e->SetSaveFormat(QStringLiteral("RTF"));
    const int empty = PositionOf(e, "[]");
    // Empty brackets name no field, so the text and even the selection must remain.
    Select(e, empty, empty + 2);
    Choose(20);
    EXPECT_EQ(Shown(e), QStringLiteral("Cena: [Cena] a [] konec"));
    EXPECT_EQ(e->Internal()->textCursor().selectedText(), QStringLiteral("[]"));
    const int at = PositionOf(e, "[Cena]");
    // "[Cena]" is six characters long, brackets included.
    Select(e, at, at + 6);
    Choose(20);
    // The save format set at the start must still be there after the insertion.
    EXPECT_EQ(e->TextSaveFormat(), QStringLiteral("RTF"));
    EXPECT_FALSE(Shown(e).contains(QStringLiteral("[Cena]")));
    bool found = false;
    // The field is a property of a piece of text, so every fragment of every block is searched.
    // Its value is the name without the brackets.
    for (QTextBlock b = e->Internal()->document()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            found = found || it.fragment().charFormat().stringProperty(RichFormat::MergeField) ==
                                 QStringLiteral("Cena");
    EXPECT_TRUE(found);
    // Nothing selected: nothing is inserted.
    CaretAt(e, 0);
    const QString before = Shown(e);
    Choose(20);
    EXPECT_EQ(Shown(e), before);
}

TEST_F(ToolWinTest, ClipboardItemsWorkOnTheInnerEditor) {
    TVXRichText* e = TextEditor(QStringLiteral("Dům konec"));
    ASSERT_NE(e, nullptr);
    Select(e, 0, 3);
    // Tag 11 copies, 12 pastes and 10 cuts, which the texts below show: "Dům" is added at the end,
    // then "Dům " with its space is removed from the start.
    Choose(11);
    CaretAt(e, Shown(e).size());
    Choose(12);
    EXPECT_EQ(Shown(e), QStringLiteral("Dům konecDům"));
    Select(e, 0, 4);
    Choose(10);
    EXPECT_EQ(Shown(e), QStringLiteral("konecDům"));
}

TEST_F(ToolWinTest, ASpellerThatCannotLoadIsShownOnceAndTheMenuDoesNotOpen) {
    // Both dictionary folders are new and empty, and the reset makes the speller try them instead
    // of using what it had loaded.
    SpellSetSystemDictionaryDir(MakeTempDir("nohunspell").c_str());
    SpellDictionaryDir() = FromNativePath(MakeTempDir("nodict") + "/");
    ResetSpeller();
    TVXRichText* e = TextEditor(QStringLiteral("nemovytost"));
    ASSERT_NE(e, nullptr);
    CaretAt(e, 2);
    // The first opening reports the failure and gives up, although the editing items would not
    // need a dictionary.
    EXPECT_FALSE(VXPopupMenuRTFEditPopup(*main));
    ASSERT_EQ(boxes->Shown().size(), 1u);
    EXPECT_EQ(boxes->Shown()[0].title, "Chyba");
    EXPECT_EQ(boxes->Shown()[0].text, "nelze otevřít hlavní slovník");
    // Later openings go on without spelling, silently.
    EXPECT_EQ(Menu(), QStringList({"Vyjmout(x)", "Kopírovat(x)", "Vložit", "-", "Vložit jako pole"}));
    EXPECT_EQ(boxes->Shown().size(), 1u);
    SpellSetSystemDictionaryDir("/usr/share/hunspell/");
}

// ---------------------------------------------------------------------------------------------
// Pictures

TEST_F(ToolWinTest, PicturesOfTheMenuAndThePickers) {
    const std::string dir = SandboxDir() + "/grabs";
    std::filesystem::create_directories(dir);
    TVXRichText* e = TextEditor(QStringLiteral("Oceňovaná nemovytost stojí v obci."));
    ASSERT_NE(e, nullptr);
    CaretAt(e, PositionOf(e, "nemovytost") + 3);
    ASSERT_TRUE(VXPopupMenuRTFEditPopup(*main));
    TVXPopupMenu* menu = EditorContextMenu(*main);
    // popup returns at once, unlike exec, so the open menu can be grabbed and hidden from here.
    menu->popup(main->mapToGlobal(QPoint(200, 200)));
    QApplication::processEvents();
    struct Shot {
        const char* file;
        QImage image;
    };
    std::vector<Shot> shots;
    shots.push_back({"editor_context_menu.png", menu->grab().toImage()});
    menu->hide();
    // One colour mode and the border mode are enough to show both panels.
    for (int mode : {0, 3}) {
        TToolWin win(mode, main.get());
        win.show();
        QApplication::processEvents();
        // Enlarged, to look at the pictures.
        const QImage image = win.grab().toImage();
        // Enlarged three times without smoothing, so single pixels of the small images stay sharp.
        shots.push_back({mode == 3 ? "toolwin_borders.png" : "toolwin_colours.png",
                         image.scaled(image.size() * 3, Qt::KeepAspectRatio, Qt::FastTransformation)});
        win.hide();
    }
    // The picker buttons with their images, enlarged.
    for (const char* name : {"ToolButton11", "ToolButton12", "ToolButton13"}) {
        QToolButton* b = PickerButton(name);
        ASSERT_NE(b, nullptr);
        const QImage image = b->grab().toImage();
        // Has no file name yet: these three are collected only to be joined into one strip below.
        shots.push_back({"", image.scaled(image.size() * 3, Qt::KeepAspectRatio, Qt::FastTransformation)});
    }
    {
        // Three pictures with two gaps of 4 pixels take three widths plus 8. The width comes from
        // the first one and the height from the last, which fits as long as the buttons are of one
        // size.
        QImage strip(shots[shots.size() - 3].image.width() * 3 + 8, shots.back().image.height(),
                     QImage::Format_RGB32);
        strip.fill(Qt::white);
        QPainter p(&strip);
        for (int i = 0; i < 3; ++i)
            p.drawImage(i * (shots[shots.size() - 3].image.width() + 4), 0,
                        shots[shots.size() - 3 + i].image);
        // Painting is ended before the strip is copied into the list, since an image should not be
        // copied while a painter is still working on it.
        p.end();
        // Removes the three nameless pictures, so that the loop below saves only entries with a
        // file name.
        shots.resize(shots.size() - 3);
        shots.push_back({"picker_buttons.png", strip});
    }
    for (const Shot& s : shots) {
        const std::string path = dir + "/" + s.file;
        EXPECT_TRUE(s.image.save(QString::fromStdString(path))) << path;
        // A file could be saved and still be blank, so the picture must also show more than one
        // colour.
        EXPECT_TRUE(Varied(s.image)) << path;
    }
}

} // namespace
