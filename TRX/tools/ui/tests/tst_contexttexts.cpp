// The context-text store against a real "kontexty.ini" in the user-data folder: loading with the
// default rows from the machine settings, adding through a text edit, reloading, and a failed write.

#include "ContextTexts.h"
#include "Grab.h"
#include "ProgramFolders.h"
#include "TestUtils.h"
#include "VXButton.h"
#include "VXConfig.h"
#include "VXControlsInit.h"
#include "VXListBox.h"
#include "VXMemIniFile.h"
#include "VXPath.h"
#include "VXRegistry.h"
#include "VXStringEdit.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMenu>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Each test chooses its default rows through two values under this key. The key lies in
// HKEY_LOCAL_MACHINE, so running the tests changes machine-wide settings.
constexpr const char* kProductKey = "Software\\Vexor-Kyv\\TamvaronixZMOR";

// Every test starts from an empty folder and unset defaults. A test prepares the file and the
// settings first and calls LoadKontexty itself, because loading merges the two into one store.
class ContextTextsTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitVXControls();
        dir = NativePath(GetUserDataDir());
        // The whole user-data folder is deleted, not just the ini file, so nothing kept there
        // survives a run.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        path = (std::filesystem::path(dir) / "kontexty.ini").string();
        SetDefaults("", "");
    }
    // The store hangs on a static member of TVXStringEdit and would otherwise carry its rows over
    // into the next test.
    void TearDown() override { FreeKontexty(); }
    static void SetDefaults(const char* first, const char* second) {
        TVXRegistry reg;
        reg.SetAccess(0x100);
        ASSERT_TRUE(reg.OpenKey(HKEY_LOCAL_MACHINE, kProductKey, true));
        reg.DeleteValue("BUZ Email 1");
        reg.DeleteValue("BUZ Email 2");
        if (*first) reg.WriteString("BUZ Email 1", first);
        if (*second) reg.WriteString("BUZ Email 2", second);
    }
    // Gives the section as "ident=value" lines in the store's own order, so the comparisons check
    // the order of rows as well as their content. A store must be loaded.
    static std::vector<std::string> Section(const char* name) {
        std::vector<std::string> out;
        for (const TVXString& line : TVXStringEdit::Kontexty->ReadSectionValues(name))
            out.push_back(line.c_str());
        return out;
    }
    std::string dir, path;
};

} // namespace

TEST_F(ContextTextsTest, FirstStartOffersTheTwoDefaults) {
    SetDefaults("podatelna@example.cz", "posta@example.cz");
    LoadKontexty();
    ASSERT_NE(TVXStringEdit::Kontexty, nullptr);
    // The name is appended with no separator, so GetUserDataDir has to end with one.
    EXPECT_EQ(std::string(GetKontextyPath().c_str()), std::string(GetUserDataDir().c_str()) + "kontexty.ini");
    EXPECT_EQ(TVXStringEdit::FileNameForContextAdding(), GetKontextyPath());
    // The defaults take idents from the top of the 32-bit signed range, 2147483647 for the first
    // and 2147483646 for the second, which keeps them apart from the file's rows numbered from 0.
    EXPECT_EQ(Section("BUZ Email"),
              (std::vector<std::string>{"2147483647=podatelna@example.cz", "2147483646=posta@example.cz"}));
    // The defaults live in the store only.
    EXPECT_FALSE(std::filesystem::exists(path));

    TVXStringEdit edit;
    edit.SetContextName("BUZ Email");
    QContextMenuEvent ev(QContextMenuEvent::Mouse, QPoint(1, 1), QPoint(1, 1));
    // sendEvent delivers at once, so the menu can be read on the next line without running an
    // event loop.
    QCoreApplication::sendEvent(&edit, &ev);
    ASSERT_NE(edit.PopupMenu(), nullptr);
    const auto actions = edit.PopupMenu()->actions();
    // Counted from the end, because other actions may stand before the offered texts.
    EXPECT_EQ(actions[actions.size() - 2]->text(), "podatelna@example.cz");
    EXPECT_EQ(actions.last()->text(), "posta@example.cz");
}

TEST_F(ContextTextsTest, UnsetSettingsAddNoRow) {
    SetDefaults("", "druha@example.cz");
    LoadKontexty();
    // The second default keeps its own ident, 2147483646, even when the first is missing; it does
    // not move up.
    EXPECT_EQ(Section("BUZ Email"), (std::vector<std::string>{"2147483646=druha@example.cz"}));
    FreeKontexty();
    SetDefaults("", "");
    LoadKontexty();
    EXPECT_FALSE(TVXStringEdit::Kontexty->SectionExists("BUZ Email"));
}

TEST_F(ContextTextsTest, AddedTextReachesFileAndStoreAndSurvivesReload) {
    SetDefaults("a@example.cz", "");
    const std::string file = "[BUZ Email]\r\n0=stara@example.cz\r\n";
    testutils::WriteBytes(path, file);
    LoadKontexty();
    // The file's row comes first and the default follows it.
    EXPECT_EQ(Section("BUZ Email"),
              (std::vector<std::string>{"0=stara@example.cz", "2147483647=a@example.cz"}));

    TVXStringEdit edit;
    edit.SetContextName("BUZ Email");
    // The blanks around the text are deliberate: both the file and the store must get it trimmed.
    edit.setText(" nova@example.cz ");
    QContextMenuEvent ev(QContextMenuEvent::Mouse, QPoint(1, 1), QPoint(1, 1));
    QCoreApplication::sendEvent(&edit, &ev);
    // The adding action is found by its command number, so neither its caption nor its place in
    // the menu matters.
    for (QAction* a : edit.PopupMenu()->actions())
        if (a->data().toInt() == CMD_ADDCONTEXT) a->trigger();
    // The file gets only the new line, under the number of its idents; no default is written.
    EXPECT_EQ(testutils::ReadBytes(path), file + "1=nova@example.cz\r\n");
    // The store gets the same ident as the file, without a reload.
    EXPECT_EQ(TVXStringEdit::Kontexty->ReadString("BUZ Email", "1", ""), "nova@example.cz");

    // The file is changed behind the store's back. The reload must drop both earlier rows, "stara"
    // and "nova", and set the default behind the new one again.
    testutils::WriteBytes(path, "[BUZ Email]\r\n0=jina@example.cz\r\n");
    ReloadKontexty();
    EXPECT_EQ(Section("BUZ Email"),
              (std::vector<std::string>{"0=jina@example.cz", "2147483647=a@example.cz"}));
}

TEST_F(ContextTextsTest, AFailedWriteKeepsFileAndStore) {
    // The recorder takes the message box and keeps its title and text, so the test does not wait
    // for a user.
    testutils::MessageBoxRecorder boxes(1);
    const std::string file = "[Obce]\r\n0=Brno\r\n";
    testutils::WriteBytes(path, file);
    LoadKontexty();
    // The file's folder replaced by a file: the new file cannot be made beside it.
    const std::string blocked = (std::filesystem::path(dir) / "blocked").string();
    testutils::WriteBytes(blocked, "x");
    // Redirected only after loading, so the rows come from the real file while the write goes to a
    // path whose parent is a plain file.
    TVXStringEdit::FileNameForContextAdding() = (blocked + "/kontexty.ini").c_str();
    TVXStringEdit edit;
    edit.SetContextName("Obce");
    edit.setText("Zlin");
    QContextMenuEvent ev(QContextMenuEvent::Mouse, QPoint(1, 1), QPoint(1, 1));
    QCoreApplication::sendEvent(&edit, &ev);
    for (QAction* a : edit.PopupMenu()->actions())
        if (a->data().toInt() == CMD_ADDCONTEXT) a->trigger();
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].title, "Upozornění");
    // The store must not run ahead of the file: a text that could not be written is not offered
    // either.
    EXPECT_EQ(Section("Obce"), (std::vector<std::string>{"0=Brno"}));
    EXPECT_EQ(testutils::ReadBytes(path), file);
}

TEST_F(ContextTextsTest, TheEditorWritesTheContextsTextsOnOkOnly) {
    SetDefaults("podatelna@example.cz", "posta@example.cz");
    const std::string file = "[Obce]\r\n0=Brno\r\n[BUZ Email]\r\n3=abc=def\r\n";
    testutils::WriteBytes(path, file);
    LoadKontexty();
    TFEditorKontextu* editor = OpenEditorKontextu(nullptr);
    // A second call while the editor is open returns the same window.
    EXPECT_EQ(OpenEditorKontextu(nullptr), editor);
    EXPECT_EQ(editor->windowTitle(), QString::fromUtf8("Editor kontextových nabídek"));
    // The file has two sections but one context is listed. [Obce] still has to come through the
    // save unchanged, as the file's bytes show below.
    ASSERT_EQ(editor->VXListBox1->GetCount(), 1);
    EXPECT_EQ(editor->VXListBox1->GetItemText(0), "BUZ Email");
    EXPECT_TRUE(editor->Memo1->isEnabled());
    // The row is split at its first "=" only: "3=abc=def" has the ident 3 and the text "abc=def".
    EXPECT_EQ(editor->Memo1->toPlainText(), "abc=def"); // the defaults are not the file's

    // "Zrušit" after an edit leaves the file as it was.
    editor->Memo1->setPlainText("zahozeno@example.cz");
    editor->VXButton2->click();
    // The closed editor goes by deferred deletion, which has to be carried out here, or the next
    // call could still meet the old window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(testutils::ReadBytes(path), file);

    // Two lines and "OK" while the memo still has the focus.
    editor = OpenEditorKontextu(nullptr);
    editor->Memo1->setFocus();
    // The newline at the end must not make a third, empty row.
    editor->Memo1->setPlainText("prvni@example.cz\ndruha@example.cz\n");
    ASSERT_TRUE(editor->grab().save(testutils::GrabPath("editor_kontextu.png")));
    editor->VXButton1->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Saving numbers the rows anew from 0, so the old ident 3 is gone, and the section keeps its
    // place after [Obce].
    EXPECT_EQ(testutils::ReadBytes(path),
              "[Obce]\r\n0=Brno\r\n[BUZ Email]\r\n0=prvni@example.cz\r\n1=druha@example.cz\r\n");
    // The store follows the saved file at once, with the defaults again behind the file's rows.
    EXPECT_EQ(Section("BUZ Email"),
              (std::vector<std::string>{"0=prvni@example.cz", "1=druha@example.cz",
                                        "2147483647=podatelna@example.cz", "2147483646=posta@example.cz"}));
    TVXStringEdit edit;
    edit.SetContextName("BUZ Email");
    QContextMenuEvent ev(QContextMenuEvent::Mouse, QPoint(1, 1), QPoint(1, 1));
    QCoreApplication::sendEvent(&edit, &ev);
    // Texts are gathered from the menu and from its submenus, so the check holds at whichever of
    // the two levels they are offered.
    QStringList offered;
    for (QAction* a : edit.PopupMenu()->actions()) {
        offered << a->text();
        if (a->menu())
            for (QAction* sub : a->menu()->actions())
                offered << sub->text();
    }
    EXPECT_TRUE(offered.contains("prvni@example.cz") && offered.contains("druha@example.cz"))
        << offered.join("|").toStdString();
}
