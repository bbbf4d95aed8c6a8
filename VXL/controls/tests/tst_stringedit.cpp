// The text edit: trimming, both acceptance events, writing only changes, undo and redo through a
// real stack, and the context menu with the stored phrases of its context.

#include "ControlTestKit.h"
#include "SheetStandIn.h"
#include "VXMemIniFile.h"
#include "VXStringEdit.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>

using namespace kit;

namespace {

class StringEditTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        record->SetString("A1", "Brno");
        SetNextFormData(record.get(), nullptr);
        form = new TTestForm();
        e = new TVXStringEdit(form);
        e->Reference = "A1";
        e->setObjectName("A1");
        e->setGeometry(10, 10, 150, 20);
        next = new TVXStringEdit(form);
        next->Reference = "A2";
        next->setGeometry(10, 40, 150, 20);
        form->Loaded();
    }
    void TearDown() override {
        delete form;
        delete TVXStringEdit::Kontexty;
        TVXStringEdit::Kontexty = nullptr;
        TVXStringEdit::FileNameForContextAdding() = TVXString();
        ControlTest::TearDown();
    }
    bool Commit(const QString& text) {
        e->setText(text);
        return e->SetData(nullptr, soNormalSet);
    }
    // The menu the edit shows at a context request; its actions by caption, submenus flattened.
    QMenu* OpenMenu() {
        QContextMenuEvent ev(QContextMenuEvent::Mouse, QPoint(5, 5), e->mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(e, &ev);
        return e->PopupMenu();
    }
    static QAction* Find(QMenu* menu, const QString& caption) {
        for (QAction* a : menu->actions()) {
            if (a->text() == caption) return a;
            if (a->menu())
                if (QAction* in = Find(a->menu(), caption)) return in;
        }
        return nullptr;
    }
    // The file's text given in UTF-8, stored in cp1250.
    void Store(const char* utf8) {
        path = testutils::MakeTempDir("kontexty") + "/kontexty.ini";
        testutils::WriteBytes(path, Utf8ToVX(utf8).c_str());
        TVXStringEdit::Kontexty = new TVXMemIniFile(path.c_str());
        TVXStringEdit::FileNameForContextAdding() = path.c_str();
    }

    TTestForm* form = nullptr;
    TVXStringEdit* e = nullptr;
    TVXStringEdit* next = nullptr;
    std::string path;
};

} // namespace

TEST_F(StringEditTest, TrimValidateAndWriteOnlyChanges) {
    int changes = 0;
    std::string last;
    e->OnChangeData = [&](TVXStringEdit*, const char* text, bool onLoad) {
        ++changes;
        last = text;
        EXPECT_FALSE(onLoad);
    };
    EXPECT_TRUE(Commit("  Praha  "));
    EXPECT_EQ(record->GetString("A1"), "Praha");
    EXPECT_EQ(e->text(), "Praha");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(last, "Praha");

    EXPECT_TRUE(Commit("Praha "));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(e->text(), "Praha"); // reloaded

    e->Trim = false;
    EXPECT_TRUE(Commit("  Praha  "));
    EXPECT_EQ(record->GetString("A1"), "  Praha  ");

    // Clearing a stored text stores the empty text and tells so.
    EXPECT_TRUE(Commit(""));
    EXPECT_EQ(record->GetString("A1"), "");
    EXPECT_EQ(changes, 3);
    EXPECT_TRUE(Commit(""));
    EXPECT_EQ(changes, 3);

    e->OnValidate = [](TVXStringEdit*, const char* text, bool& valid, TVXString& message) {
        valid = std::string(text) != "x";
        message = "Špatně"_vx;
    };
    EXPECT_FALSE(Commit("x"));
    ASSERT_EQ(boxes->Shown().size(), 1u);
    EXPECT_EQ(boxes->Shown()[0].text, "Špatně");
    EXPECT_EQ(boxes->Shown()[0].title, "Upozornění");
    EXPECT_EQ(e->text(), "x");
    EXPECT_EQ(record->GetString("A1"), "");

    // OnValidateEx replaces the text and takes the place of OnValidate.
    e->OnValidateEx = [](TVXStringEdit*, TVXString& text, bool&, TVXString&) { text = "nahrada"; };
    EXPECT_TRUE(Commit("x"));
    EXPECT_EQ(record->GetString("A1"), "nahrada");
}

TEST_F(StringEditTest, GridEditorWritesTellsTheSheetButRaisesNothing) {
    int changes = 0;
    e->OnChangeData = [&](TVXStringEdit*, const char*, bool) { ++changes; };
    SheetStandIn sheet;
    e->Sheet = &sheet;
    e->ControlFunction = cfGridControl;
    EXPECT_TRUE(Commit("Olomouc"));
    EXPECT_EQ(record->GetString("A1"), "Olomouc");
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(sheet.dataChanged, 1);
    EXPECT_TRUE(Commit("Olomouc"));
    EXPECT_EQ(sheet.dataChanged, 1);
}

TEST_F(StringEditTest, TypedTextUndoAndRedo) {
    TVXUndoStack stack;
    Globals->UndoStack = &stack;
    Activate(form);
    e->SetFocus();
    Type("Kolin");
    Press(Qt::Key_Tab);
    EXPECT_EQ(record->GetString("A1"), "Kolin");
    EXPECT_EQ(Focused(), next);
    ASSERT_EQ(stack.UndoList().size(), 1u);
    EXPECT_STREQ(stack.UndoList()[0].Description, "Změna hodnoty editačního políčka");

    stack.Undo();
    EXPECT_EQ(record->GetString("A1"), "Brno");
    EXPECT_EQ(e->text(), "Brno");
    EXPECT_EQ(Focused(), e);
    stack.Redo();
    EXPECT_EQ(record->GetString("A1"), "Kolin");
    EXPECT_EQ(e->text(), "Kolin");
    Globals->UndoStack = nullptr;
}

// Enter in the last edit, with no control to move on to, still commits what was typed.
TEST_F(StringEditTest, EnterInTheLastEditCommitsWhereItStands) {
    Activate(form);
    next->SetFocus();
    Type("Tabor");
    Press(Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(record->GetString("A2"), "Tabor");
    EXPECT_EQ(Focused(), next);
    // Typed again, the edit takes the new text and commits it as well.
    Type("Pisek");
    Press(Qt::Key_Tab);
    EXPECT_EQ(record->GetString("A2"), "Pisek");
}

TEST_F(StringEditTest, ContextMenuOffersTheStoredTexts) {
    Store("[Obce]\r\n0=Brno\r\n1=Praha=hlavní\r\n2=Zlín\r\n[Ulice]\r\n0=a\r\n1=b\r\n2=c\r\n3=d\r\n");
    // No context: the line edit's own menu.
    QContextMenuEvent ev(QContextMenuEvent::Mouse, QPoint(5, 5), e->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(e, &ev);
    EXPECT_EQ(e->PopupMenu(), nullptr);

    e->SetContextName("Obce");
    QMenu* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    QStringList captions;
    for (QAction* a : menu->actions())
        captions << (a->isSeparator() ? "-" : a->text());
    EXPECT_EQ(captions,
              (QStringList{"Zpět", "-", "Vyjmout", "Kopírovat", "Vložit", "Odstranit", "-", "Vybrat vše", "-",
                           "Přidat do \"Obce\"", "Brno", "Praha=hlavní", "Zlín"}));
    EXPECT_TRUE(Find(menu, "Přidat do \"Obce\"")->isEnabled());
    EXPECT_FALSE(Find(menu, "Vyjmout")->isEnabled());
    EXPECT_EQ(Find(menu, "Vyjmout")->data().toInt(), CMD_CUT);
    EXPECT_EQ(Find(menu, "Zlín")->data().toInt(), 2);

    // Choosing a text makes the edit edited, so that leaving it writes the text.
    Activate(form);
    Find(menu, "Praha=hlavní")->trigger();
    EXPECT_EQ(e->text(), "Praha=hlavní");
    EXPECT_EQ(e->MStatus, stEdited);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(e->PopupMenu(), nullptr);
    next->SetFocus();
    EXPECT_EQ(record->GetString("A1"), "Praha=hlavní"_vx);

    // More than three texts go into a submenu named after the context.
    e->SetContextName("Ulice");
    menu = OpenMenu();
    QAction* sub = menu->actions().last();
    ASSERT_NE(sub->menu(), nullptr);
    EXPECT_EQ(sub->text(), "Ulice");
    EXPECT_EQ(sub->menu()->actions().size(), 4);
}

TEST_F(StringEditTest, ContextMenuOfASheetEditorHasTheLineCommands) {
    Store("[Obce]\r\n0=Brno\r\n");
    e->SetContextName("Obce");
    SheetStandIn sheet;
    e->Sheet = &sheet;
    // Line 1 of two data lines and the extra line: up is possible, down and the objects too.
    QMenu* menu = OpenMenu();
    EXPECT_TRUE(Find(menu, "Posunout řádek nahoru")->isEnabled());
    EXPECT_FALSE(Find(menu, "Posunout řádek dolů")->isEnabled());
    EXPECT_TRUE(Find(menu, "Vyjmout objekt")->isEnabled());
    sheet.active = 2; // the extra line
    menu = OpenMenu();
    EXPECT_FALSE(Find(menu, "Vyjmout objekt")->isEnabled());
    EXPECT_FALSE(Find(menu, "Odstranit objekt")->isEnabled());
    EXPECT_EQ(Find(menu, "Odstranit objekt")->data().toInt(), CMD_OBJCLEAR);
}

TEST_F(StringEditTest, TextCommandsRunAfterTheMenu) {
    Store("[Obce]\r\n0=Brno\r\n");
    e->SetContextName("Obce");
    Activate(form);
    e->SetFocus();
    e->SetSelStartEnd(1, 3);
    uint32_t s = 0, t = 0;
    e->GetSelStartEnd(&s, &t);
    EXPECT_EQ(s, 1u);
    EXPECT_EQ(t, 3u);
    QApplication::clipboard()->clear();
    Find(OpenMenu(), "Kopírovat")->trigger();
    EXPECT_TRUE(QApplication::clipboard()->text().isEmpty());
    QCoreApplication::processEvents();
    // Copy in an active edit copies the whole value.
    EXPECT_EQ(QApplication::clipboard()->text(), "Brno");
    Find(OpenMenu(), "Vybrat vše")->trigger();
    EXPECT_EQ(e->selectedText(), "Brno");
}

TEST_F(StringEditTest, AddingATextUsesAFreeIdentInFileAndStore) {
    // Ident 1 was removed from the middle: two idents, but "2" is taken.
    Store("; moje\r\n[Obce]\r\n0=Brno\r\n2=Zlín\r\n\r\n[Jiné]\r\n0=x\r\n");
    e->SetContextName("Obce");
    e->setText("  Kroměříž ");
    Find(OpenMenu(), "Přidat do \"Obce\"")->trigger();
    EXPECT_EQ(testutils::ReadBytes(path),
              std::string(
                  "; moje\r\n[Obce]\r\n0=Brno\r\n2=Zlín\r\n3=Kroměříž\r\n\r\n[Jiné]\r\n0=x\r\n"_vx.c_str()));
    EXPECT_EQ(TVXStringEdit::Kontexty->ReadString("Obce", "3", ""), "Kroměříž"_vx);
    // The next request shows it.
    EXPECT_NE(Find(OpenMenu(), "Kroměříž"), nullptr);

    // A section held by two idents 0 and 1 gets ident 2.
    e->SetContextName("Jiné"_vx);
    TVXStringEdit::Kontexty->WriteString("Jiné"_vx.c_str(), "1", "y");
    testutils::WriteBytes(path, "[Jin\xE9]\r\n0=x\r\n1=y\r\n");
    e->setText("z");
    Find(OpenMenu(), "Přidat do \"Jiné\"")->trigger();
    EXPECT_EQ(testutils::ReadBytes(path), "[Jin\xE9]\r\n0=x\r\n1=y\r\n2=z\r\n");
}
