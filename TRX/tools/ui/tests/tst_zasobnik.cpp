// The text store's windows on the real store and the real chapter-text editor: the pick window's
// refusals and what it adds, insertion at the caret, the store editor's tree, its commands and
// what it keeps of an edit, the item dialog, and the import of the older program's store.

#include "FZasobnik.h"
#include "FZasobnikEdit.h"
#include "FZasobnikItem.h"
#include "Grab.h"
#include "ProgramFolders.h"
#include "RichPagePainter.h"
#include "TestUtils.h"
#include "TextEditorFrame.h"
#include "ToolWindowHooks.h"
#include "VXAppStatus.h"
#include "VXButton.h"
#include "VXCheckBox.h"
#include "VXConfig.h"
#include "VXControlsInit.h"
#include "VXDataClassObject.h"
#include "VXImageList.h"
#include "VXLabel.h"
#include "VXListBox.h"
#include "VXMessageBox.h"
#include "VXPath.h"
#include "VXRichText.h"
#include "VXScrollBox.h"
#include "VXSelection.h"
#include "VXStringEdit.h"
#include "VXTreeView.h"
#include "WPRichText.h"
#include "WidgetTestUtils.h"
#include "ZasobnikImport.h"
#include "ZasobnikTextu.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QTextBlock>

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// The literals here are UTF-8 while Qt text is UTF-16, so Czech letters must be decoded before
// they are compared or typed. Pure ASCII strings are left bare in places, as both encodings agree
// on them.
QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Lets the rich text control itself write the RTF, so the items and chapters of the tests hold
// what a real control produces and not hand-made markup.
std::string Rtf(const QString& text) {
    TWPRichText r;
    QTextCursor(r.Body()).insertText(text);
    return r.RtfText();
}

// The way back from Rtf(). Tests compare the plain text, so a difference in how the RTF is written
// does not fail them.
QString Plain(const std::string& rtf) {
    TWPRichText r;
    r.SetRtfText(rtf);
    return r.Body()->toPlainText();
}

QString TextOf(const ZTItem& item) {
    if (!item.Text) return QStringLiteral("<none>");
    const auto& b = item.Text->Bytes();
    return Plain(std::string(b.begin(), b.end()));
}

QString Name(const ZTItem& item) {
    return VXToQString(item.Name);
}

// The category the chapter editor reports as its context. Items of this category are the local
// texts of the pick window, category 0 holds the global ones, and 402 in the tests stands for some
// other chapter.
constexpr uint16_t kContext = 401;

// Typed as the valuer types, Czech letters included.
void Type(QWidget* w, const QString& text) {
    // The key code is 0 because the letter travels in the event's text, so letters without a key
    // code of their own work too. sendEvent delivers at once: when Type() returns, the widget has
    // handled each letter.
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &release);
    }
}

// Each test starts with an emptied user folder, a new store that has loaded nothing, and a visible
// chapter editor. The windows are never handed the store; they find the current one themselves, so
// a test can swap the store by assigning a new one.
class Zasobnik : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        VXLibraryInit();
        // The chapter editor shows its pages as in the program.
        InstallRichPagePainter();
    }
    void SetUp() override {
        testutils::UseCzechLocale();
        InitVXControls();
        Globals->SetDefaults();
        // The maker's folder, the converter and the hooks set by the tests are process-wide, not
        // part of the fixture. TearDown has to put them back or they would reach the next test.
        TZasobnikTextu::MakerFolder() = testutils::MakeTempDir("program") + "/";
        userDir = NativePath(GetUserDataDir());
        // Closing the store editor writes the store to this folder. Without the removal, a test
        // that loads from disk could find the items of an earlier test.
        fs::remove_all(userDir);
        fs::create_directories(userDir);
        status = std::make_unique<TVXAppStatus>();
        store = std::make_unique<TZasobnikTextu>();
        host = std::make_unique<QWidget>();
        host->resize(500, 300);
        // Owned by the host widget through the Qt parent, so this plain pointer must not be
        // deleted and is dead after host.reset().
        editor = new TVXRichText(host.get());
        editor->resize(480, 280);
        // Gives the editor a fixed nonzero context. A test that needs a chapter of context 0 takes
        // the handler away again.
        editor->OnGetContext = [](TVXRichText*, uint16_t& c) { c = kContext; };
        host->show();
        // The import calls this converter to turn the plain paragraphs of an older store into RTF,
        // so it has to be set before a test loads such a store.
        OldTextRtfConverter() = &OldParagraphsToRtf;
    }
    void TearDown() override {
        // The editor window goes before the store because its tree nodes point at the store's
        // items. When the window is already gone the pointer is null and delete does nothing.
        delete WZasobnikEdit().data();
        Flush();
        host.reset();
        store.reset();
        status.reset();
        OldTextRtfConverter() = nullptr;
        ZasobnikExpImpHook() = nullptr;
        ToolWindowHooks().OpenZasobnik = nullptr;
        ToolWindowHooks().OpenZasobnikEdit = nullptr;
        TZasobnikTextu::MakerFolder().clear();
    }
    static void Flush() {
        // processEvents() alone does not reliably carry out deleteLater() outside a running event
        // loop. Sending the deferred deletes explicitly makes closed windows really disappear
        // before the next check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    // Puts an item straight into the store, past the checks of the windows. The user argument
    // decides between an item of the valuer (Kind true) and one of the maker (Kind false). The
    // returned reference is taken as the last item, so it relies on AddItem() appending.
    ZTItem& Add(const char* name, const char* shortcut, uint16_t category, const char* text, bool user = true,
                bool isDefault = false) {
        ZTItem item;
        item.Name = Utf8ToVX(name);
        item.Shortcut = Utf8ToVX(shortcut);
        item.Category = category;
        const std::string rtf = Rtf(U(text));
        item.Text = std::make_unique<TMemoryStream>();
        item.Text->WriteBuffer(rtf.data(), static_cast<int64_t>(rtf.size()));
        // Writing leaves the position at the end of the stream. It goes back to the start so that
        // a reader that begins at the current position gets the whole text.
        item.Text->SetPosition(0);
        // Size has to match the length of the stream; the tests check the same rule on items that
        // the windows and the import create.
        item.Size = static_cast<uint32_t>(rtf.size());
        item.Kind = user;
        item.Default = isDefault;
        store->AddItem(std::move(item));
        return store->GetItem(store->ItemCount() - 1);
    }
    // The offsets count UTF-16 units, not UTF-8 bytes, so a Czech letter is one step. With from
    // equal to to there is no selection, just a caret; otherwise the caret ends at to.
    void SetChapter(const char* text, int from, int to) {
        editor->SetRtfText(Rtf(U(text)));
        QTextCursor c = editor->Internal()->textCursor();
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        editor->Internal()->setTextCursor(c);
    }
    // The opening function's result is not used, so the window is searched for among the top-level
    // widgets. The visibility test passes over a window that is closed but not yet deleted, which
    // is why a null result means that the window has closed.
    static TFZasobnik* PickWindow() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = dynamic_cast<TFZasobnik*>(w); p && p->isVisible()) return p;
        return nullptr;
    }
    static QStringList Lines(TVXListBox* list) {
        QStringList out;
        for (int i = 0; i < list->GetCount(); ++i)
            out << list->GetItemText(i);
        return out;
    }
    // Through the main window's hook, as the menu command opens it.
    TFZasobnikEdit* OpenEditor() {
        // Installs the hooks that the next line calls; TearDown empties them again.
        InstallZasobnikWindows({}, {});
        ToolWindowHooks().OpenZasobnikEdit();
        Flush();
        return WZasobnikEdit();
    }
    // Looks among the direct children of one category and returns the first with that name. An
    // index outside the tree, such as the -1 from Row(), gives a null category and so a null
    // result.
    static QTreeWidgetItem* Node(TFZasobnikEdit* w, int top, const char* name) {
        QTreeWidgetItem* t = w->VXTreeView1->Tree()->topLevelItem(top);
        for (int i = 0; t && i < t->childCount(); ++i)
            if (t->child(i)->text(0) == U(name)) return t->child(i);
        return nullptr;
    }
    // The row of a category in the tree.
    static int Row(uint16_t category) {
        int i = 0;
        for (const SelItem* row = ZTCategoryTable(); row->value != SEL_END; ++row, ++i)
            if (row->value == category) return i;
        return -1;
    }
    // Compares the drawn picture, since an icon does not tell which list image it was made from.
    // Both sides are converted to one format because QImage treats images of different formats as
    // unequal. A negative image asks for a node with no visible picture, that is, one plain
    // colour.
    static bool Shows(TFZasobnikEdit* w, QTreeWidgetItem* node, int image) {
        const QImage got = node->icon(0).pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
        if (image < 0) return !testutils::NotOneColour(got);
        return got == w->VXImageList1->GetImage(image).toImage().convertToFormat(QImage::Format_ARGB32);
    }
    static QString EditorText(TFZasobnikEdit* w) {
        return w->FTextEditorFrame1->VXRichText1->Editor().Body()->toPlainText();
    }

    std::string userDir;
    std::unique_ptr<TVXAppStatus> status;
    std::unique_ptr<TZasobnikTextu> store;
    std::unique_ptr<QWidget> host;
    TVXRichText* editor = nullptr;
};

} // namespace

// Three items give the rules something to hit: Podpis/pz is global, Popis/ps is local to 401 and
// Jiný/jj belongs to 402. A global text needs a name free among the global ones and a shortcut
// used in none of the three, so jj and ps are refused. A local text is compared with its own
// category, so pz, jj and the name Podpis are accepted. An empty shortcut passes, a single letter
// does not.
TEST_F(Zasobnik, ThePickWindowRefusesByTheGlobalAndLocalRules) {
    const struct {
        bool global;
        const char* name;
        const char* shortcut;
        const char* refusal; // empty: added
    } cases[] = {
        {true, "", "", "Nelze zadat prázdný název"},
        {true, "   ", "ab", "Nelze zadat prázdný název"},
        {true, "Nový", "x", "Zkratka musí mít alespoň dva znaky"},
        {false, "Nový", "x", "Zkratka musí mít alespoň dva znaky"},
        {true, "Podpis", "", "Nelze zadat již použitý název"},
        {true, "Nový", "jj", "Nelze zadat již použitou zkratku"},
        {true, "Nový", "ps", "Nelze zadat již použitou zkratku"},
        {false, "Popis", "", "Nelze zadat již použitý název"},
        {false, "Nový", "ps", "Nelze zadat již použitou zkratku"},
        {true, "Nový", "", ""},
        {true, "Nový", "ab", ""},
        {true, "Popis", "", ""},
        {false, "Nový", "pz", ""},
        {false, "Podpis", "jj", ""},
    };
    for (const auto& c : cases) {
        const std::string what = std::string(c.global ? "global " : "local ") + c.name + "/" + c.shortcut;
        // A new store for each case, so a text added by one case cannot make the next one a
        // duplicate. The new store is constructed before the assignment destroys the old one.
        store = std::make_unique<TZasobnikTextu>();
        Add("Podpis", "pz", 0, "podpis");
        Add("Popis", "ps", kContext, "popis");
        Add("Jiný", "jj", 402, "jiný");
        // Positions 5 to 9 cover "Beta", the text an accepted case must store.
        SetChapter("Alfa Beta Gama", 5, 9);
        // Must exist before the click: it records the message boxes and answers them, so that none
        // waits for a user.
        testutils::MessageBoxRecorder boxes;
        InstallZasobnikWindows({}, {});
        // With 0 as the second argument the window shows Panel3, which has the fields for a new
        // text; with 1, as in the picking tests, the panel is hidden.
        ToolWindowHooks().OpenZasobnik(editor, 0, false);
        TFZasobnik* w = PickWindow();
        ASSERT_NE(w, nullptr) << what;
        EXPECT_TRUE(w->Panel3->isVisible());
        w->VXStringEdit1->setText(U(c.name));
        w->VXStringEdit2->setText(U(c.shortcut));
        QTest::mouseClick(c.global ? w->VXButton1 : w->VXButton2, Qt::LeftButton);
        Flush();
        // A first character of zero means an empty string, so the case expects the text to be
        // added.
        if (*c.refusal) {
            ASSERT_EQ(boxes.Shown().size(), 1u) << what;
            EXPECT_EQ(boxes.Shown()[0].text, c.refusal) << what;
            EXPECT_EQ(boxes.Shown()[0].title, "") << what;
            EXPECT_EQ(store->ItemCount(), 3u) << what;
            // A refusal leaves the window open so the valuer can correct the entry. The test then
            // closes it, or PickWindow() could return it in the next case.
            EXPECT_EQ(PickWindow(), w) << what;
            w->Close();
            Flush();
            continue;
        }
        EXPECT_TRUE(boxes.Shown().empty()) << what;
        EXPECT_EQ(PickWindow(), nullptr) << what;
        // Stops here on a wrong count because the next line reads index 3.
        ASSERT_EQ(store->ItemCount(), 4u) << what;
        const ZTItem& added = store->GetItem(3);
        EXPECT_EQ(Name(added), U(c.name)) << what;
        EXPECT_EQ(VXToQString(added.Shortcut), U(c.shortcut)) << what;
        EXPECT_EQ(added.Category, c.global ? 0 : kContext) << what;
        EXPECT_TRUE(added.Kind && added.Modified && !added.Default) << what;
        // Texts added from the pick window carry this stamp, while one made in the item dialog
        // must have a different one.
        EXPECT_EQ(added.Stamp, 0xFFFFFFFFu) << what;
        // The selection, not the whole chapter; the chapter keeps it.
        EXPECT_EQ(TextOf(added), "Beta") << what;
        EXPECT_EQ(added.Size, added.Text->GetSize()) << what;
        EXPECT_EQ(editor->Editor().Body()->toPlainText(), "Alfa Beta Gama") << what;
    }
}

// Both cases must end in the same sentence. In the first, position 6 lies between the two spaces
// after "Stěna"; in the second, 6 to 11 covers exactly the five X letters.
TEST_F(Zasobnik, APickedTextGoesInAtTheCaret) {
    Add("Zeď", "zd", kContext, "zděná");
    Add("Beton", "bt", 0, "betonová");
    Add("Ahoj", "", 0, "ahoj");
    Add("Cizí", "", 402, "cizí");
    const struct {
        const char* chapter;
        int from, to;
    } cases[] = {
        {"Stěna  je nová", 6, 6},       // at the caret
        {"Stěna XXXXX je nová", 6, 11}, // in place of the selection
    };
    for (const auto& c : cases) {
        SetChapter(c.chapter, c.from, c.to);
        OpenZasobnik(editor, 1, false);
        TFZasobnik* w = PickWindow();
        ASSERT_NE(w, nullptr);
        EXPECT_FALSE(w->Panel3->isVisible());
        // Beton was added before Ahoj but is listed after it, so the list is ordered by name and
        // not by position in the store. Cizí of category 402 appears in neither list.
        EXPECT_EQ(Lines(w->VXListBox1), (QStringList{"Ahoj", "Beton"}));
        EXPECT_EQ(Lines(w->VXListBox2), (QStringList{U("Zeď")}));
        EXPECT_EQ(w->focusWidget(), w->VXListBox2);
        // Enter on the chosen line, as the valuer picks it.
        w->VXListBox2->SetCurSel(0);
        // The line was chosen by SetCurSel() without a mouse click, so this checks that the key
        // alone inserts the text and closes the window.
        QTest::keyClick(w->VXListBox2, Qt::Key_Return);
        Flush();
        EXPECT_EQ(PickWindow(), nullptr);
        EXPECT_EQ(editor->Editor().Body()->toPlainText(), U("Stěna zděná je nová")) << c.chapter;
    }
}

TEST_F(Zasobnik, WithoutLocalTextsTheGlobalListHasTheFocus) {
    Add("Beton", "bt", 0, "betonová");
    OpenZasobnik(editor, 1, false);
    TFZasobnik* w = PickWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->VXListBox2->GetCount(), 0);
    EXPECT_EQ(w->focusWidget(), w->VXListBox1);
    w->Close();
    // A chapter of context 0 has no local list.
    editor->OnGetContext = nullptr;
    Add("Nula", "", 0, "nula");
    OpenZasobnik(editor, 0, false);
    w = PickWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->VXListBox2->GetCount(), 0);
    EXPECT_EQ(w->VXListBox1->GetCount(), 2);
    // These two entries are not submitted; they fill the fields for the saved picture.
    w->VXStringEdit1->setText(U("Popis zděné stavby"));
    w->VXStringEdit2->setText(U("pzs"));
    EXPECT_TRUE(w->grab().save(testutils::GrabPath("zasobnik-pick.png")));
    w->Close();
}

// The first four items cover the combinations of user or maker with default or not, each with its
// own picture. The fifth has a category that is not in the table.
TEST_F(Zasobnik, TheStoreEditorShowsEveryCategoryWithItsTexts) {
    Add("Vlastní", "", 1, "v");
    Add("Vlastní výchozí", "", 1, "vv", true, true);
    Add("Výrobce", "", 1, "m", false);
    Add("Výrobce výchozí", "", 2, "mv", false, true);
    Add("Neznámá", "", 7777, "n");
    TFZasobnikEdit* w = OpenEditor();
    ASSERT_EQ(WZasobnikEdit(), w);
    // Opening the editor already sets the flag, before anything is edited.
    EXPECT_TRUE(store->RewriteFlag);
    QTreeWidget* tree = w->VXTreeView1->Tree();
    // Checked with ASSERT because the loop below reads 47 nodes by index.
    ASSERT_EQ(tree->topLevelItemCount(), 47);
    int shown = 0;
    for (int i = 0; i < 47; ++i) {
        EXPECT_EQ(tree->topLevelItem(i)->text(0), VXToQString(TVXString(ZTCategoryTable()[i].caption)));
        shown += tree->topLevelItem(i)->childCount();
    }
    // The item of an unknown category is not shown.
    EXPECT_EQ(shown, 4);
    // No picture for a plain user text, 5 for a user default, 10 for a maker's text and 11 for a
    // maker's default.
    EXPECT_TRUE(Shows(w, Node(w, Row(1), "Vlastní"), -1));
    EXPECT_TRUE(Shows(w, Node(w, Row(1), "Vlastní výchozí"), 5));
    EXPECT_TRUE(Shows(w, Node(w, Row(1), "Výrobce"), 10));
    EXPECT_TRUE(Shows(w, Node(w, Row(2), "Výrobce výchozí"), 11));
    EXPECT_EQ(w->NazevLabel->text(), U("Není"));
    EXPECT_FALSE(w->ToolButton2->isEnabled());
    // The selected node shows the arrow; the one left gets its own picture back.
    tree->setCurrentItem(Node(w, Row(1), "Vlastní výchozí"));
    EXPECT_TRUE(Shows(w, Node(w, Row(1), "Vlastní výchozí"), TFZasobnikEdit::kArrowImage));
    EXPECT_EQ(EditorText(w), "vv");
    EXPECT_EQ(w->NazevLabel->text(), U("Vlastní výchozí"));
    EXPECT_TRUE(w->ToolButton2->isEnabled() && w->ToolButton3->isEnabled() && w->ToolButton8->isEnabled());
    tree->setCurrentItem(Node(w, Row(1), "Výrobce"));
    EXPECT_TRUE(Shows(w, Node(w, Row(1), "Vlastní výchozí"), 5));
    // Calls the popup's handler directly, since it is what enables or disables the menu commands
    // for the current node. Delete is enabled even on a maker's text; DelText() itself leaves such
    // an item in place.
    w->VXPopupMenu1Popup();
    EXPECT_TRUE(w->MenuDelete->isEnabled());
    tree->setCurrentItem(tree->topLevelItem(3));
    w->VXPopupMenu1Popup();
    EXPECT_FALSE(w->MenuDelete->isEnabled() || w->MenuUpdate->isEnabled() || w->MenuDefault->isEnabled());
    EXPECT_FALSE(w->ToolButton2->isEnabled());
    // The command a second time brings the same window.
    EXPECT_EQ(OpenZasobnikEdit(nullptr, QIcon()), w);
}

// Guards the link between nodes and items: removing one from the middle shifts the later items of
// the store, and a node tied to a position would then show its neighbour's text.
TEST_F(Zasobnik, DeletingOneItemLeavesEveryOtherNodeOnItsOwnText) {
    for (const char* name : {"jedna", "dva", "tři", "čtyři", "pět"})
        Add(name, "", 5, name);
    Add("výrobce", "", 5, "výrobce", false);
    TFZasobnikEdit* w = OpenEditor();
    QTreeWidget* tree = w->VXTreeView1->Tree();
    QTreeWidgetItem* category = tree->topLevelItem(Row(5));
    // Answers Yes to the question, so the deletion goes through without a user.
    testutils::MessageBoxRecorder yes(IDYES);
    tree->setCurrentItem(category->child(2));
    w->DelText();
    ASSERT_EQ(yes.Shown().size(), 1u);
    EXPECT_EQ(yes.Shown()[0].text, "Chystáte se odstranit položku - tři");
    EXPECT_EQ(yes.Shown()[0].title, "Upozornění");
    EXPECT_EQ(store->ItemCount(), 5u);
    ASSERT_EQ(category->childCount(), 5);
    const char* const left[] = {"jedna", "dva", "čtyři", "pět", "výrobce"};
    // For each remaining node the caption, the loaded text and the name label must agree. The loop
    // ends with the maker's item selected, and the next DelText() works on that one.
    for (int i = 0; i < 5; ++i) {
        tree->setCurrentItem(category->child(i));
        EXPECT_EQ(category->child(i)->text(0), U(left[i]));
        EXPECT_EQ(EditorText(w), U(left[i]));
        EXPECT_EQ(w->NazevLabel->text(), U(left[i]));
    }
    // A maker's item stays, in the tree and in the store.
    w->DelText();
    EXPECT_EQ(store->ItemCount(), 5u);
    EXPECT_EQ(category->childCount(), 5);
    // Without an item node: the warning.
    tree->setCurrentItem(category);
    w->DelText();
    // Reads the last box, so the check does not depend on whether the attempt on the maker's item
    // showed one.
    EXPECT_EQ(yes.Shown().back().text,
              "Nemáte vybranou žádnou položku.\nKlikněte nejprve na nějaký popis v seznamu,\n(objeví se u "
              "něj šipka) a tu pak můžete zrušit.");
}

TEST_F(Zasobnik, AnEditIsKeptByEveryCommandThatClearsTheEditor) {
    // The reference is used after a second Add() and after several commands, so the test relies on
    // items keeping their place in memory while the store grows.
    ZTItem& item = Add("Text", "", 5, "původní");
    Add("Jiný", "", 5, "jiný");
    TFZasobnikEdit* w = OpenEditor();
    QTreeWidget* tree = w->VXTreeView1->Tree();
    // The commands clear the editor, so each step selects the node again and then replaces the
    // loaded text. Nothing is stored at this point; the command that follows has to do it.
    const auto edit = [&](const char* typed) {
        tree->setCurrentItem(Node(w, Row(5), "Text"));
        TVXRichText* e = w->FTextEditorFrame1->VXRichText1;
        e->SetRtfText(Rtf(U(typed)));
    };
    // Answering No matters: the item survives the command, and its edit must have been stored all
    // the same.
    testutils::MessageBoxRecorder no(IDNO);
    edit("po mazání");
    w->DelText();
    EXPECT_EQ(TextOf(item), U("po mazání"));
    EXPECT_EQ(store->ItemCount(), 2u);
    int calls = 0;
    // Stands in for the import and export windows. It adds up the kinds it is called with, 4 for
    // import and 5 for export, so the expected total is 9.
    ZasobnikExpImpHook() = [&](int kind, QWidget*) {
        calls += kind;
        return 0;
    };
    edit("po importu");
    w->ImportText();
    EXPECT_EQ(TextOf(item), U("po importu"));
    edit("po exportu");
    w->ExportText();
    EXPECT_EQ(TextOf(item), U("po exportu"));
    EXPECT_EQ(calls, 4 + 5);
    edit("po přidání");
    // Has to be registered before AddText(), which does not return until its modal dialog is
    // closed. The dialog is cancelled here, so no item is added but the edit must still be kept.
    testutils::OnNextModal([](QWidget* modal) { static_cast<TFZasobnikItem*>(modal)->StornoButtonClick(); });
    w->AddText();
    EXPECT_EQ(TextOf(item), U("po přidání"));
    EXPECT_EQ(store->ItemCount(), 2u);
    // Closing stores the last edit and saves the store.
    edit("při zavření");
    w->Close();
    Flush();
    EXPECT_EQ(WZasobnikEdit(), nullptr);
    // A second store object that reads from disk, so the text found in it was really saved and not
    // just held in memory.
    TZasobnikTextu again;
    again.Load();
    ASSERT_EQ(again.ItemCount(), 2u);
    // Load() is followed by a separate call for the text of the one item that is compared.
    again.LoadText(0);
    EXPECT_EQ(TextOf(again.GetItem(0)), U("při zavření"));
}

TEST_F(Zasobnik, TheItemDialogAddsAndChangesItems) {
    Add("Starý", "st", 5,
        "Rodinný dům je samostatně stojící, zděný, s jedním nadzemním podlažím a obytným podkrovím.", true,
        true);
    Add("Globální", "gl", 0, "g");
    TFZasobnikEdit* w = OpenEditor();
    QTreeWidget* tree = w->VXTreeView1->Tree();
    testutils::MessageBoxRecorder boxes;
    // From the category node "Popisy rodinných domků": an item of that category, made default.
    tree->setCurrentItem(tree->topLevelItem(Row(5)));
    bool grabbed = false;
    // Runs while AddText() waits in its modal dialog, so the captured variables are still alive
    // and the checks inside see the dialog as the valuer would.
    testutils::OnNextModal([&](QWidget* modal) {
        auto* d = static_cast<TFZasobnikItem*>(modal);
        EXPECT_EQ(d->VXSelection1->CurrentValue(), 5u);
        EXPECT_EQ(d->VXSelection1->text(), VXToQString(TVXString(ZTCategoryTable()[Row(5)].caption)));
        Type(d->VXStringEdit1, U("Nový domek"));
        Type(d->VXStringEdit2, "nd");
        QTest::mouseClick(d->VXCheckBox1, Qt::LeftButton);
        grabbed = d->grab().save(testutils::GrabPath("zasobnik-item.png"));
        QTest::mouseClick(d->OKButton, Qt::LeftButton);
    });
    w->AddText();
    EXPECT_TRUE(grabbed);
    ASSERT_EQ(store->ItemCount(), 3u);
    const ZTItem& added = store->GetItem(2);
    EXPECT_EQ(Name(added), U("Nový domek"));
    EXPECT_EQ(VXToQString(added.Shortcut), "nd");
    EXPECT_EQ(added.Category, 5);
    EXPECT_TRUE(added.Kind && added.Modified && added.Default && added.Stamp != 0xFFFFFFFFu);
    // Exactly one default in the category: the new one.
    EXPECT_FALSE(store->GetItem(0).Default);
    QTreeWidgetItem* node = tree->currentItem();
    ASSERT_NE(node, nullptr);
    // The node must point at the very item in the store, not at a copy, since later edits go
    // through that pointer.
    EXPECT_EQ(TFZasobnikEdit::NodeItem(node), &added);
    EXPECT_EQ(node->parent(), tree->topLevelItem(Row(5)));
    EXPECT_EQ(w->NazevLabel->text(), U("Nový domek"));
    EXPECT_TRUE(Shows(w, Node(w, Row(5), "Starý"), -1));

    // A global item cannot be a default, neither through the dialog nor through the command.
    tree->setCurrentItem(Node(w, Row(0), "Globální"));
    // The item is renamed and the default box ticked in one go. The new name must be stored
    // although the default flag is refused with a message.
    testutils::OnNextModal([](QWidget* modal) {
        auto* d = static_cast<TFZasobnikItem*>(modal);
        EXPECT_EQ(d->VXStringEdit1->text(), U("Globální"));
        // With the old name selected, the first typed letter replaces it; otherwise the new name
        // would be added to "Globální".
        d->VXStringEdit1->selectAll();
        Type(d->VXStringEdit1, "Podpis");
        QTest::mouseClick(d->VXCheckBox1, Qt::LeftButton);
        QTest::mouseClick(d->OKButton, Qt::LeftButton);
    });
    w->UpdateText();
    EXPECT_EQ(Name(store->GetItem(1)), "Podpis");
    EXPECT_FALSE(store->GetItem(1).Default);
    ASSERT_FALSE(boxes.Shown().empty());
    EXPECT_EQ(boxes.Shown().back().text, "Globální zásobník nemůže mít výchozí text!");
    tree->setCurrentItem(Node(w, Row(0), "Podpis"));
    w->SetDefaultText();
    EXPECT_FALSE(store->GetItem(1).Default);
    EXPECT_EQ(boxes.Shown().back().text, "Globální zásobník nemůže mít výchozí text!");
    // Making the old one default again through the command.
    tree->setCurrentItem(Node(w, Row(5), "Starý"));
    w->SetDefaultText();
    // Setting a default takes the flag from the category's previous one, so item 2 loses what the
    // dialog gave it, and its picture goes too.
    EXPECT_TRUE(store->GetItem(0).Default);
    EXPECT_FALSE(store->GetItem(2).Default);
    EXPECT_EQ(TFZasobnikEdit::NodeItem(tree->currentItem()), &store->GetItem(0));
    EXPECT_TRUE(Shows(w, Node(w, Row(5), "Nový domek"), -1));
    w->resize(860, 520);
    w->show();
    tree->expandAll();
    Flush();
    EXPECT_TRUE(EditorText(w).startsWith(U("Rodinný dům"))) << EditorText(w).toStdString();
    EXPECT_TRUE(w->grab().save(testutils::GrabPath("zasobnik-edit.png")));
}

TEST_F(Zasobnik, TheItemDialogWarnsOfANameUsedInItsCategory) {
    Add("Stejný", "", 5, "a");
    Add("Jinde", "", 6, "b");
    testutils::MessageBoxRecorder boxes;
    // The form picks up its data record while it is constructed, so SetNextFormData() must come
    // before the dialog. The test goes on using the pointer, so the record has to live as long as
    // the dialog.
    auto* record = new TVXDataClassObject(DC_ZT_ITEM());
    record->SetWord("Typ", 5);
    SetNextFormData(record, nullptr);
    TFZasobnikItem d;
    d.show();
    Type(d.VXStringEdit1, "Jinde");
    // The name is checked when the field loses the focus, so the handler is called directly.
    // "Jinde" exists in category 6 only, and the record is of category 5, so no warning comes.
    d.VXStringEdit1->KillFocus(d.OKButton);
    EXPECT_TRUE(boxes.Shown().empty());
    d.VXStringEdit1->selectAll();
    Type(d.VXStringEdit1, U("Stejný"));
    d.VXStringEdit1->KillFocus(d.OKButton);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "Tento název je již použit.");
    // Another category clears the default flag.
    record->SetBool("Default", true);
    // The record was changed behind the control's back, so the box first reads it again and
    // becomes ticked. The change of category must then clear both the record and the box.
    d.VXCheckBox1->GetData();
    d.VXSelection1ChangeData();
    EXPECT_FALSE(record->GetBool("Default"));
    EXPECT_FALSE(d.VXCheckBox1->isChecked());
}

namespace {

// Writes the lowest byte first: Le(44, 4) gives 2C 00 00 00 and Le(501, 2) gives F5 01. The value
// is widened to 64 bits because OldStore() asks for six bytes, and shifting a 32-bit value by 32
// or more is undefined.
std::string Le(uint32_t v, int bytes) {
    std::string s;
    for (int i = 0; i < bytes; ++i)
        s += static_cast<char>((static_cast<uint64_t>(v) >> (8 * i)) & 0xFF);
    return s;
}

// An old store with one global item "Podpis" of the plain text "abc".
std::string OldStore() {
    // The 44 is a position: 27 bytes of signature, then 6, 4, 1, 2 and the 4 of the number itself,
    // so it points at the byte right after it. A change to the length of this header must change
    // it too. Names carry a leading length byte, 6 for Podpis and 11 for String_data. The single
    // zero byte is built as a string because a literal would end at it.
    return std::string("Generalized Clipboard File\x1A") + Le(0, 6) + Le(1, 4) + std::string(1, '\0') +
           Le(0, 2) + Le(44, 4) + Le(0, 4) + Le(1, 4) + "\x06Podpis" + Le(1, 2) + "\x0BString_data" +
           Le(0, 4) + Le(3, 2) + "abc";
}

} // namespace

TEST_F(Zasobnik, TheOlderStoreIsConvertedOnceWhenTheValuerAgrees) {
    const std::string gcl = userDir + "/tam.gcl";
    const std::string bak = userDir + "/tam_gcl.bak";
    testutils::WriteBytes(gcl, OldStore());
    std::vector<testutils::ShownMessage> shown;
    int answer = IDNO;
    // Hand-made instead of the recorder because the answer changes during the test. It captures
    // locals by reference, so it is removed at the end before they go.
    SetMessageBoxHook([&](const TVXString& text, const TVXString& title, uint32_t flags) {
        shown.push_back({VXToUtf8(text), VXToUtf8(title), flags});
        return answer;
    });
    const std::string question = "Byl nalezen soubor programu TAM2000 se zásobníkem textů.\n Chcete jej "
                                 "převést do programu Tamvaronix?";
    // No: nothing changes and the next start asks again.
    for (int run = 0; run < 2; ++run) {
        store = std::make_unique<TZasobnikTextu>();
        store->Load();
        EXPECT_EQ(store->ItemCount(), 0u);
        EXPECT_TRUE(fs::exists(gcl));
    }
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, question);
    EXPECT_EQ(shown[0].title, "Informace");
    EXPECT_EQ(shown[0].flags, uint32_t(MB_YESNO | MB_ICONINFORMATION));

    // The hook reads this variable at each box, so from here on the question is answered Yes.
    answer = IDYES;
    store = std::make_unique<TZasobnikTextu>();
    store->Load();
    ASSERT_EQ(store->ItemCount(), 1u);
    const ZTItem& item = store->GetItem(0);
    EXPECT_EQ(Name(item), "Podpis");
    EXPECT_TRUE(item.Shortcut.IsEmpty());
    EXPECT_EQ(item.Category, 0);
    EXPECT_TRUE(item.Kind && item.Modified && !item.Default);
    ASSERT_TRUE(item.Text);
    EXPECT_EQ(item.Size, item.Text->GetSize());
    // The converted text must be left ready to read from its start, as Add() does for its items.
    EXPECT_EQ(item.Text->GetPosition(), 0);
    const auto& b = item.Text->Bytes();
    TWPRichText rich;
    rich.SetRtfText(std::string(b.begin(), b.end()));
    const QTextBlock first = rich.Body()->firstBlock();
    EXPECT_EQ(first.text(), "abc");
    // alignment() can also hold vertical flags, so the mask keeps just the horizontal part for the
    // comparison.
    EXPECT_EQ(first.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
    QTextCursor at(first);
    // charFormat() describes the character before the cursor, so the cursor steps over the "a" to
    // report its font.
    at.movePosition(QTextCursor::NextCharacter);
    EXPECT_EQ(at.charFormat().fontPointSize(), 12);
    EXPECT_EQ(at.charFormat().font().family(), "Times New Roman");
    // The old file is kept under its new name, and nothing is asked again.
    EXPECT_FALSE(fs::exists(gcl));
    EXPECT_EQ(testutils::ReadBytes(bak), OldStore());
    // The converting store is gone before the next one loads, so the item found below comes from
    // disk.
    store.reset();
    shown.clear();
    store = std::make_unique<TZasobnikTextu>();
    store->Load();
    EXPECT_TRUE(shown.empty());
    ASSERT_EQ(store->ItemCount(), 1u);
    store->LoadText(0);
    EXPECT_EQ(TextOf(store->GetItem(0)).trimmed(), "abc");
    SetMessageBoxHook(nullptr);
}

TEST_F(Zasobnik, BlocksOfAnUnknownFormatInAnOlderStoreAreReportedInOneBox) {
    const std::string gcl = userDir + "/tam.gcl";
    std::string blocks;
    // Each block has a name with its length byte 12, a four-byte length and three bytes of data.
    // The import can therefore step over a format it does not know and reach the next block.
    for (int i = 0; i < 500; ++i)
        blocks += "\x0CPicture_data" + Le(3, 4) + "xyz";
    // The same layout as OldStore(), except that the item count is 501: the 500 unknown blocks and
    // one readable text at the end.
    testutils::WriteBytes(gcl, std::string("Generalized Clipboard File\x1A") + Le(0, 6) + Le(1, 4) +
                                   std::string(1, '\0') + Le(0, 2) + Le(44, 4) + Le(0, 4) + Le(1, 4) +
                                   "\x06Podpis" + Le(501, 2) + blocks + "\x0BString_data" + Le(0, 4) +
                                   Le(3, 2) + "abc");
    testutils::MessageBoxRecorder yes(IDYES);
    store = std::make_unique<TZasobnikTextu>();
    store->Load();
    // One box is the question whether to convert, the other the error. 500 unknown blocks must not
    // bring 500 boxes.
    ASSERT_EQ(yes.Shown().size(), 2u);
    EXPECT_EQ(yes.Shown()[1].text, "Nalezen neznámý formát");
    EXPECT_EQ(yes.Shown()[1].title, "Chyba");
    EXPECT_EQ(yes.Shown()[1].flags, uint32_t(MB_OK | MB_ICONSTOP));
    // Each block still gives its item, the unknown ones with empty texts.
    ASSERT_EQ(store->ItemCount(), 501u);
    EXPECT_EQ(TextOf(store->GetItem(0)).trimmed(), "");
    EXPECT_EQ(TextOf(store->GetItem(500)).trimmed(), "abc");
    EXPECT_FALSE(fs::exists(gcl));
}

TEST_F(Zasobnik, AnOlderStoreThatCannotBeMovedAsideIsNeverTakenTwice) {
    const std::string gcl = userDir + "/tam.gcl";
    testutils::WriteBytes(gcl, OldStore());
    // A folder in the backup's place: neither deleted nor replaced by the rename.
    fs::create_directories(userDir + "/tam_gcl.bak/obsah");
    for (int run = 0; run < 2; ++run) {
        // Created inside the loop so that each run counts its own boxes from zero.
        testutils::MessageBoxRecorder yes(IDYES);
        store = std::make_unique<TZasobnikTextu>();
        store->Load();
        // The texts may come in only after the old file has been moved. Otherwise each start would
        // find the file again and add the same texts once more.
        EXPECT_EQ(store->ItemCount(), 0u) << run;
        ASSERT_EQ(yes.Shown().size(), 2u) << run;
        EXPECT_EQ(yes.Shown()[1].text,
                  "Soubor tam.gcl nelze přejmenovat na tam_gcl.bak, texty z něj nebyly převedeny.");
        EXPECT_EQ(yes.Shown()[1].title, "Chyba");
        EXPECT_EQ(testutils::ReadBytes(gcl), OldStore());
    }
    // Once it can be moved, its texts come in once.
    fs::remove_all(userDir + "/tam_gcl.bak");
    testutils::MessageBoxRecorder yes(IDYES);
    store = std::make_unique<TZasobnikTextu>();
    store->Load();
    EXPECT_EQ(store->ItemCount(), 1u);
    EXPECT_FALSE(fs::exists(gcl));
}

// The user folder is not emptied between the two rounds, so the second also shows that a .err file
// left by the first is replaced by the new bytes.
TEST_F(Zasobnik, ADamagedOlderStoreAddsNothingAndIsKeptAsideNotOfferedAgain) {
    const std::string gcl = userDir + "/tam.gcl";
    const std::string good = OldStore();
    // Cutting two bytes leaves just the "a" of the text while its length field still says 3, so
    // the data ends too early.
    const std::string damaged[] = {
        good.substr(0, good.size() - 2),
        // Contexts that all share one item list of an unknown format: no box of it comes.
        testutils::ReadBytes(std::string(TRX_TEST_SOURCE_DIR) +
                             "/../tests/data/gcl-contexts-share-items-small.gcl"),
    };
    for (const std::string& bytes : damaged) {
        testutils::WriteBytes(gcl, bytes);
        {
            // The inner block ends this recorder before the next one is created, so the two do not
            // overlap and the second counts only the later start.
            testutils::MessageBoxRecorder yes(IDYES);
            store = std::make_unique<TZasobnikTextu>();
            store->Load();
            EXPECT_EQ(store->ItemCount(), 0u);
            ASSERT_EQ(yes.Shown().size(), 2u);
            EXPECT_EQ(yes.Shown()[1].text, "Soubor se zásobníkem textů je poškozen");
            EXPECT_EQ(yes.Shown()[1].title, "Chyba");
            EXPECT_EQ(yes.Shown()[1].flags, uint32_t(MB_OK | MB_ICONSTOP));
        }
        EXPECT_FALSE(fs::exists(gcl));
        EXPECT_FALSE(fs::exists(userDir + "/tam_gcl.bak"));
        // The damaged file is kept byte for byte under another ending. As tam.gcl is gone, the
        // next start has nothing to ask about.
        EXPECT_EQ(testutils::ReadBytes(userDir + "/tam_gcl.err"), bytes);
        // The next start asks nothing.
        testutils::MessageBoxRecorder next(IDYES);
        store = std::make_unique<TZasobnikTextu>();
        store->Load();
        EXPECT_TRUE(next.Shown().empty());
    }
}
