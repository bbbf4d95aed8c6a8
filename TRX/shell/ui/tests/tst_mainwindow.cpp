// The main window's file commands, the new-file dialog and the folder chooser, on real appraisal
// files in the test's sandbox.

#include "CatalogueRegistry.h"
#include "CreateFileDialog.h"
#include "DBPorovTrhMsg.h"
#include "DecreeMethodologies.h"
#include "Directories.h"
#include "ExpImp.h"
#include "FZnaleckyDenik.h"
#include "FileWrite.h"
#include "FotoEditorMDI.h"
#include "Grab.h"
#include "Kalendar.h"
#include "MainWindow.h"
#include "MarketMethodologies.h"
#include "ModelRegistration.h"
#include "Options.h"
#include "Posudek.h"
#include "ProgramFolders.h"
#include "Review.h"
#include "ServerLibrary.h"
#include "TestUtils.h"
#include "TextDocument.h"
#include "VXAppStatus.h"
#include "VXButton.h"
#include "VXConfig.h"
#include "VXControlsInit.h"
#include "VXDataClass.h"
#include "VXDataClassObject.h"
#include "VXDataObject.h"
#include "VXException.h"
#include "VXFiles.h"
#include "VXLabel.h"
#include "VXListBox.h"
#include "VXMessageBox.h"
#include "VXRichText.h"
#include "VXStream.h"
#include "VXStringEdit.h"
#include "VXToolBar.h"
#include "VXWinControl.h"
#include "VXWindowHooks.h"
#include "VXXSDExporter.h"
#include "WidgetTestUtils.h"
#include "XsdElement.h"
#include "XsdRestriction.h"
#include "ZnaleckyDenik.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QTextCursor>
#include <QThread>
#include <QTimer>
#include <QTreeView>

#include <atomic>
#include <filesystem>
#include <functional>
#include <regex>
#include <vector>

using namespace testutils;
namespace fs = std::filesystem;

namespace {

// Drives a real main window through its commands and checks what the user would find afterwards:
// open documents, files on disk, message boxes and command states. The fixture builds the window
// on fresh temporary folders, and its tests reach the documents through App(). Because a command
// blocks inside the dialog it opens, the answer is armed first with OnNextModal and runs from the
// dialog's own event loop. Auto-save tests park the writing thread with gHold and gHeld, so that
// they can act in the middle of a flush. Options, window hooks and the save-step hook are
// process-wide, so tests set what they need and put replaced hooks back.
std::string Utf8(const TVXString& s) {
    return VXToUtf8(s);
}

TVXString Vx(const std::string& s) {
    return Utf8ToVX(s.c_str());
}

// Runs the action on the next modal widget that opens, e.g. to drive a dialog of a command.
void OnNextModal(std::function<void(QWidget*)> action) {
    // On the heap because it has to outlive this call: it starts to fire when an event loop runs,
    // usually that of the dialog itself. It goes away with the first modal widget it meets; if
    // none opens it keeps polling, so arm it just before a command that does open one.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            // Stopped before the action runs. The action may open a nested event loop, for
            // instance a message box, and a timer still running would apply the same action to
            // that second modal widget.
            timer->stop();
            timer->deleteLater();
            action(modal);
        }
    });
    timer->start(10);
}

// Types the path into Qt's own file dialog and confirms it.
void Choose(QFileDialog* dialog, const std::string& path) {
    testutils::ChooseFile(dialog, QString::fromStdString(path));
}

// Records whether the document's file existed when its window was first shown.
struct ShowRecorder : TVXWindowHooks {
    // The hooks that were in force before. Each call is passed on to them, so windows really are
    // shown, raised and closed while the recorder listens.
    TVXWindowHooks* next;
    // One entry for each time a document's window is shown, in order. A vector rather than a flag,
    // so that a window shown twice is noticed too.
    std::vector<bool> fileOnDisk;
    explicit ShowRecorder(TVXWindowHooks* n) : next(n) {}
    void ShowWindow(TVXForm* f) override {
        TVXAppStatus* app = VXLBasedApplication;
        // A form that belongs to no document, such as a dialog, matches nothing and is not
        // recorded. An unnamed document gives false without a look at the disk.
        for (const TVXDocWindow& w : app->DocWindows)
            if (w.Window == f)
                fileOnDisk.push_back(!w.Document->FileName.IsEmpty() && FileExist(w.Document->FileName));
        // Passed on after the recording, so the entry tells the state of the disk before the
        // window appeared.
        next->ShowWindow(f);
    }
    void BringToFront(TVXForm* f) override { next->BringToFront(f); }
    void SetCaption(TVXForm* f, const TVXString& c) override { next->SetCaption(f, c); }
    void CloseWindow(TVXForm* f) override { next->CloseWindow(f); }
    void ProcessPendingMessages() override { next->ProcessPendingMessages(); }
};

// Holds the flush of an appraisal's own file at its first step until released.
std::atomic<bool> gHold{false};
// Set by the writing thread once it is parked. A test waits for it before it acts, otherwise it
// could act before the flush has begun. Both flags are atomic because two threads use them.
std::atomic<bool> gHeld{false};
void HoldingHook(platform::SaveStep step) {
    // Blocks at the Written step only, and only while a test asks for it. With gHold false the
    // hook lets saves through, so it may stay installed after the release.
    if (step != platform::SaveStep::Written || !gHold) return;
    gHeld = true;
    while (gHold)
        QThread::msleep(2);
}

// Waits up to 3000 rounds of 10 ms, about 30 seconds, and stops as soon as the condition holds.
// qWait processes events meanwhile, which the main thread needs to learn that a worker has
// finished; a plain sleep would hold those events back.
bool WaitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 3000 && !done(); ++i)
        QTest::qWait(10);
    // Asked once more after the loop, so a condition that came true in the last round still
    // counts.
    return done();
}

// Grabs the widget, checks that something was drawn and keeps the picture as a PNG in the
// sandbox's "grabs" folder. Drawn means that at least one sampled pixel differs from the top left
// one; the content itself is not compared.
void ExpectPicture(QWidget* w, const std::string& name) {
    const QImage image = w->grab().toImage();
    // A failed ASSERT leaves this helper, not the test that called it, which goes on with its next
    // line.
    ASSERT_FALSE(image.isNull()) << name;
    bool varied = false;
    const QRgb first = image.pixel(0, 0);
    // Every third pixel in both directions is enough, about a ninth of the picture, and both loops
    // end at the first difference.
    for (int y = 0; y < image.height() && !varied; y += 3)
        for (int x = 0; x < image.width() && !varied; x += 3)
            varied = image.pixel(x, y) != first;
    EXPECT_TRUE(varied) << name << " is of one colour";
    const std::string dir = SandboxDir() + "/grabs";
    fs::create_directories(dir);
    EXPECT_TRUE(image.save(QString::fromStdString(dir + "/" + name + ".png")));
}

// Gives each test its own main window, appraisal folder and recovery folder, on top of the
// process-wide model, catalogue and options.
class MainWindowTest : public ::testing::Test {
protected:
    // The libraries, the model and the methodologies are set up before the window, and the folder
    // and default name are in the options by then. Tests rely on these values: new files land in
    // dir and the proposed name is "Posudek".
    void SetUp() override {
        VXLibraryInit();
        InitGlobals();
        InitVXControls();
        RegisterAppraisalModel();
        CallServerEntry(TRX_LEXIKON_SERVER, "DllRegisterServer");
        BuildMethodologyCatalogue();
        InstallReportWindows();
        dir = MakeTempDir("appraisals");
        GetOptions(OPT_ADRESAR)->SetString("Adresar", Vx(dir));
        GetOptions(OPT_ADRESAR)->SetString("Adresar open", Vx(dir));
        GetOptions(OPT_ADRESAR)->SetString("Default name", "Posudek");
        main = std::make_unique<TFMainWindow>();
        // A recovery folder of its own, empty at the start. The auto-save test compares the whole
        // content of this folder with a list, so files of another test would break it.
        main->TamApplication->SetRecoveryDir(Vx(MakeTempDir("recovery") + "/"));
        main->resize(900, 600);
        main->show();
    }
    void TearDown() override {
        // The window goes first, while the options and the catalogue it was built on still exist;
        // the rest is then cleared for the next test.
        main.reset();
        FreeOptions();
        TVXRegReviewHierarchy::Clear();
        ForgetMethodologyCatalogue();
    }
    TVXAppStatus& App() { return *main->TamApplication; }
    // A saved appraisal on disk, written by the document base.
    std::string WriteAppraisal(const std::string& name) {
        // The review is a local that is not added to the window's documents, so just the file
        // stays behind and the document count covers what the test opens itself. The name must
        // bring its extension, since it is joined to dir as it is.
        TVXReview review(GetMethodologyVyhlaska003());
        const std::string path = dir + "/" + name;
        review.WriteToFile(Vx(path));
        return path;
    }
    std::unique_ptr<TFMainWindow> main;
    std::string dir;
};

// Covers the three ways through NewBUZ: a name given, the dialog cancelled, and no dialog at all.
// The recorder shows that the named file is on disk before its window appears.
TEST_F(MainWindowTest, NewAppraisalAsksForTheNameOnlyWhenNamesAreRequired) {
    ShowRecorder recorder(&WindowHooks());
    // Installed before the first command. The recorder is a local, so the earlier hooks must be
    // back before the test ends; otherwise later windows would call into a destroyed object.
    TVXWindowHooks* previous = SetWindowHooks(&recorder);
    GetOptions(OPT_PROGRAM)->SetBool("Auto save", true);
    GetOptions(OPT_PROGRAM)->SetBool("Required name", true);
    OnNextModal([](QWidget* w) {
        auto* dialog = dynamic_cast<TFCreateFileDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        dialog->NameEdit->setText("Chata");
        dialog->OKButtonClick();
    });
    main->NewBUZ();
    ASSERT_EQ(App().GetDocumentCount(), 1);
    // "Chata" was typed without an extension; the dialog adds the "Adresar" folder and ".pos".
    const std::string path = dir + "/Chata.pos";
    EXPECT_EQ(Utf8(App().Documents[0]->FileName), path);
    EXPECT_TRUE(fs::exists(path));
    // Exactly one entry that is true: the window was shown once, and the file existed by then.
    EXPECT_EQ(recorder.fileOnDisk, std::vector<bool>{true});
    EXPECT_EQ(Utf8(App().MRUList.at(0)), path);

    // Cancelled: nothing is made.
    OnNextModal([](QWidget* w) { dynamic_cast<TFCreateFileDialog*>(w)->CancelButtonClick(); });
    main->NewBUZ();
    // Still the one document from the first round.
    EXPECT_EQ(App().GetDocumentCount(), 1);

    // Either option off: no dialog, an unnamed appraisal.
    GetOptions(OPT_PROGRAM)->SetBool("Required name", false);
    main->NewBUZ();
    ASSERT_EQ(App().GetDocumentCount(), 2);
    EXPECT_TRUE(App().Documents[1]->FileName.IsEmpty());
    SetWindowHooks(previous);
}

// Tries the new-file dialog with folders that are not there. A folder the user typed is refused
// and not created, while the program's default folder is created on demand, unless something
// blocks it.
TEST_F(MainWindowTest, NewAppraisalOfAFreshProfileGoesToTheDefaultFolder) {
    GetOptions(OPT_PROGRAM)->SetBool("Auto save", true);
    GetOptions(OPT_PROGRAM)->SetBool("Required name", true);
    const std::string reports = Utf8(GetDefaultReportsDir());
    // The default folder ends with a slash, which is cut off here so that the same path can also
    // name a plain file. A path "a/b/" becomes "a/b".
    const std::string blocked = reports.substr(0, reports.size() - 1);
    fs::remove_all(blocked);
    // Confirms the dialog without typing, so the proposed name "Posudek" from the options is used.
    const auto confirm = [] {
        OnNextModal([](QWidget* w) {
            auto* dialog = dynamic_cast<TFCreateFileDialog*>(w);
            ASSERT_NE(dialog, nullptr);
            dialog->OKButtonClick();
        });
    };

    // A folder the valuer typed that does not exist, and a default one that cannot be made (a file
    // holds its name): the message, and nothing is made.
    for (const std::string& folder : {dir + "/neni/", reports}) {
        SCOPED_TRACE(folder);
        if (folder == reports) {
            // The methodologies' folders are the same default: made by the first round.
            fs::remove_all(blocked);
            // An empty file under the folder's name makes creating the folder fail, whatever
            // rights the test runs with.
            WriteBytes(blocked, "");
        }
        GetOptions(OPT_ADRESAR)->SetString("Adresar", Vx(folder));
        // A new recorder for each round, so the count of one message below belongs to this folder
        // alone.
        MessageBoxRecorder boxes;
        confirm();
        main->NewBUZ();
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, "Neplatná cesta souboru!");
        EXPECT_EQ(App().GetDocumentCount(), 0);
    }
    EXPECT_FALSE(fs::exists(dir + "/neni"));
    // The blocking file has to go, or the last part could not create the folder either.
    fs::remove(blocked);

    // The default folder of a new profile is made when the dialog proposes it.
    GetOptions(OPT_ADRESAR)->SetString("Adresar", GetDefaultReportsDir());
    confirm();
    main->NewBUZ();
    ASSERT_EQ(App().GetDocumentCount(), 1);
    EXPECT_EQ(Utf8(App().Documents[0]->FileName), reports + "Posudek.pos");
    EXPECT_TRUE(fs::is_regular_file(reports + "Posudek.pos"));
}

// Fails a save at its Written step by throwing, the way a full disk would show up in the middle of
// a write. Other steps pass.
void FailingHook(platform::SaveStep step) {
    if (step == platform::SaveStep::Written) throw EVXException("Disk je plný"_vx);
}

// A write error while a new appraisal is created must undo the whole command: one message with the
// error's text, no document, no MDI window and no file under the chosen name.
TEST_F(MainWindowTest, NewAppraisalThatCannotBeWrittenLeavesNoWindow) {
    GetOptions(OPT_PROGRAM)->SetBool("Auto save", true);
    GetOptions(OPT_PROGRAM)->SetBool("Required name", true);
    MessageBoxRecorder boxes;
    const platform::SaveStepHook previous = platform::SetSaveStepHook(&FailingHook);
    OnNextModal([](QWidget* w) {
        auto* dialog = dynamic_cast<TFCreateFileDialog*>(w);
        dialog->NameEdit->setText("Plny");
        dialog->OKButtonClick();
    });
    main->NewBUZ();
    // Put back before the checks, so a failing ASSERT below cannot leave the failing hook
    // installed for later tests.
    platform::SetSaveStepHook(previous);
    EXPECT_EQ(App().GetDocumentCount(), 0);
    EXPECT_TRUE(main->MdiArea->subWindowList().isEmpty());
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_NE(boxes.Shown()[0].text.find("Disk je plný"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir + "/Plny.pos"));
}

// Runs the dialog's OK handler once per typed name and compares the message, the edit field and
// the result. The dialog is not executed modally, so its result code changes only if the handler
// closes it.
TEST_F(MainWindowTest, NewFileDialogNameRules) {
    // One typed name with its expected outcome. For "a/b:c" answered with Yes, both forbidden
    // characters become "-" and the dialog stays open, so the corrected name has to be confirmed
    // again; answered with No, the text stays as typed.
    struct Case {
        const char* typed;
        int answer;             // to the question, if one comes
        const char* message;    // the first message shown, "" for none
        const char* resultName; // "" when the dialog stays open
        const char* editAfter;
    } cases[] = {
        {"", IDOK, "Musí být vyplněn název souboru.", "", ""},
        {"a/b:c", IDYES, "Soubor zadaného jména obsahuje nepovolené znaky.\nMají se automaticky opravit?", "",
         "a-b-c"},
        {"a?b", IDNO, "Soubor zadaného jména obsahuje nepovolené znaky.\nMají se automaticky opravit?", "",
         "a?b"},
        {"x", IDOK, "", "x.pos", "x"},
        {"x.POS", IDOK, "", "x.POS", "x.POS"},
        {"x.txt", IDOK, "", "x.txt.pos", "x.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Answers whatever box comes up with the case's answer and keeps its text for the
        // comparison below.
        MessageBoxRecorder boxes(c.answer);
        TFCreateFileDialog dialog(main.get());
        TVXString result;
        dialog.Result = &result;
        // A known start value: 0 afterwards means that the handler did not close the dialog.
        dialog.setResult(0);
        dialog.NameEdit->setText(QString::fromUtf8(c.typed));
        dialog.OKButtonClick();
        EXPECT_EQ(boxes.Shown().empty() ? std::string() : boxes.Shown()[0].text, c.message);
        // The extension goes into the result, not into the field: "x" stays "x" while the result
        // ends in "x.pos". "x.POS" already counts as having the extension, but "x.txt" becomes
        // "x.txt.pos".
        EXPECT_EQ(dialog.NameEdit->text().toStdString(), c.editAfter);
        if (*c.resultName) {
            EXPECT_EQ(dialog.result(), mrOk);
            EXPECT_EQ(Utf8(result), dir + "/" + c.resultName);
        } else {
            EXPECT_EQ(dialog.result(), 0);
            EXPECT_TRUE(result.IsEmpty());
        }
    }
}

// Confirming an existing name does not itself destroy the old file. No leaves the dialog without a
// result; Yes lets NewBUZ write the new appraisal, and the old bytes survive as the backup.
TEST_F(MainWindowTest, NewFileDialogKeepsAnExistingFileUntilItIsWritten) {
    const std::string path = WriteAppraisal("Stary.pos");
    // Kept to be compared with the backup once the file has been replaced.
    const std::string before = ReadBytes(path);
    App().AddMRUItem(Vx(path));
    {
        MessageBoxRecorder boxes(IDNO);
        TFCreateFileDialog dialog(main.get());
        EXPECT_EQ(dialog.PathLabel->text().toStdString(), dir);
        EXPECT_EQ(dialog.NameEdit->text().toStdString(), "Posudek");
        ASSERT_EQ(dialog.MRUList->count(), 1);
        // The recent list shows a running number and the bare file name, not the path.
        EXPECT_EQ(dialog.MRUList->item(0)->text().toStdString(), "1. Stary.pos");
        TVXString result;
        dialog.Result = &result;
        dialog.NameEdit->setText("Stary");
        dialog.OKButtonClick();
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, "Soubor zadaného jména již existuje.\nChcete ho opravdu přepsat?");
        EXPECT_TRUE(result.IsEmpty());
    }
    GetOptions(OPT_PROGRAM)->SetBool("Auto save", true);
    GetOptions(OPT_PROGRAM)->SetBool("Required name", true);
    // Answers Yes to the overwrite question that NewBUZ's dialog is about to ask.
    MessageBoxRecorder boxes(IDYES);
    OnNextModal([](QWidget* w) {
        auto* dialog = dynamic_cast<TFCreateFileDialog*>(w);
        dialog->NameEdit->setText("Stary");
        dialog->OKButtonClick();
    });
    main->NewBUZ();
    // The new appraisal replaced the old one, which is now its backup.
    EXPECT_EQ(ReadBytes(dir + "/Stary.bak"), before);
    EXPECT_TRUE(fs::exists(path));
    EXPECT_EQ(App().GetDocumentCount(), 1);

    // A file that cannot be written: the warning, the dialog stays.
    const std::string locked = WriteAppraisal("Zamceny.pos");
    fs::permissions(locked, fs::perms::owner_read);
    // Root may write in spite of the permission bits, so the refusal can be tested only as an
    // ordinary user.
    if (::geteuid() != 0) {
        MessageBoxRecorder refused(IDYES);
        TFCreateFileDialog dialog(main.get());
        TVXString result;
        dialog.Result = &result;
        dialog.NameEdit->setText("Zamceny.pos");
        dialog.OKButtonClick();
        // Two boxes: the overwrite question, answered with Yes, and then the warning that the file
        // cannot be written.
        ASSERT_EQ(refused.Shown().size(), 2u);
        EXPECT_EQ(refused.Shown()[1].title, "Upozornění");
        EXPECT_TRUE(result.IsEmpty());
    }
    EXPECT_TRUE(fs::exists(locked));
}

// Goes through the four entries of the open dialog's filter: an appraisal, a text, a picture and a
// backup. A backup opens read-only with a warning, cannot be saved in place, and becomes an
// ordinary document through Save As.
TEST_F(MainWindowTest, OpenReadsEachFilterEntryAndABackupOnlyReadOnly) {
    const std::string pos = WriteAppraisal("Dum.pos");
    const std::string bak = WriteAppraisal("Dum2.bak");
    // Opens a file through the window's own dialog. The entry counts from 1, as the filter index
    // of the dialog does, hence the -1 into the list. Capturing the path by reference works
    // because Open returns after the dialog has been answered.
    const auto open = [&](int entry, const std::string& path) {
        OnNextModal([&, entry](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            ASSERT_EQ(dialog, main->OpenDialog1);
            EXPECT_EQ(dialog->windowTitle().toStdString(), "Otevřít soubor");
            ASSERT_EQ(dialog->nameFilters().size(), 4);
            dialog->selectNameFilter(dialog->nameFilters()[entry - 1]);
            Choose(dialog, path);
        });
        main->Open();
    };
    {
        MessageBoxRecorder boxes;
        open(1, pos);
        ASSERT_EQ(App().GetDocumentCount(), 1);
        EXPECT_FALSE(App().Documents[0]->ReadOnly);
        EXPECT_TRUE(boxes.Shown().empty());
        // Opened again: only activated, no second document.
        open(1, pos);
        EXPECT_EQ(App().GetDocumentCount(), 1);
    }
    {
        MessageBoxRecorder boxes;
        open(4, bak);
        ASSERT_EQ(App().GetDocumentCount(), 2);
        TVXDocument* backup = App().Documents[1];
        EXPECT_TRUE(backup->ReadOnly);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].title, "Upozornění!");
        EXPECT_NE(boxes.Shown()[0].text.find("Otevíráte záložní kopii!"), std::string::npos);
    }
    // Save refuses the backup copy; Save As writes it under a new name.
    const std::string bakBytes = ReadBytes(bak);
    // Save and SaveAs work on the active document, so the backup is brought to the front
    // explicitly instead of relying on the order of opening.
    App().ChangeActiveWnd(App().Documents[1]->Window);
    {
        MessageBoxRecorder boxes;
        main->Save();
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text,
                  "Soubor je otevřen pouze pro čtení,\r\nproto jej nelze uložit pod "
                  "stejným názvem.\r\nPro uložení zvolte nabídku \"Uložit jako\".\r\n");
    }
    // Refused means that the file is untouched, not just that a message was shown.
    EXPECT_EQ(ReadBytes(bak), bakBytes);
    const std::string copy = dir + "/Kopie.pos";
    OnNextModal([&](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_EQ(dialog, main->SaveDialog1);
        EXPECT_EQ(dialog->windowTitle().toStdString(), "Uložit posudek");
        // Typed without an extension, so the ".pos" of the resulting file comes from the save
        // command.
        Choose(dialog, dir + "/Kopie");
    });
    main->SaveAs();
    EXPECT_TRUE(fs::exists(copy));
    // The same document goes on under the new name: it is no longer read-only, and the copy heads
    // the recent list.
    EXPECT_EQ(Utf8(App().Documents[1]->FileName), copy);
    EXPECT_FALSE(App().Documents[1]->ReadOnly);
    EXPECT_EQ(Utf8(App().MRUList.at(0)), copy);

    // The text and picture entries open a text and a picture document.
    const std::string rtf = dir + "/Poznamka.rtf";
    WriteBytes(rtf, "{\\rtf1\\ansi \\pard Poznamka k prohlidce\\par}");
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    const std::string png = dir + "/Foto.png";
    ASSERT_TRUE(image.save(QString::fromStdString(png)));
    {
        MessageBoxRecorder boxes;
        open(2, rtf);
        ASSERT_EQ(App().GetDocumentCount(), 3);
        // A newly opened file becomes the active document. The cast proves which kind of document
        // the filter entry has created.
        auto* text = dynamic_cast<TVXTextDocument*>(App().ActiveDocument);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(Utf8(text->FileName), rtf);
        EXPECT_FALSE(text->ReadOnly);
        ASSERT_NE(GetTextEditorRichText(text), nullptr);
        EXPECT_TRUE(GetTextEditorRichText(text)->Internal()->toPlainText().contains("Poznamka k prohlidce"));
        open(3, png);
        ASSERT_EQ(App().GetDocumentCount(), 4);
        auto* photo = dynamic_cast<TVXFotoDocument*>(App().ActiveDocument);
        ASSERT_NE(photo, nullptr);
        EXPECT_EQ(Utf8(photo->FileName), png);
        EXPECT_NE(dynamic_cast<TFFotoEditorMDI*>(photo->Window), nullptr);
        EXPECT_TRUE(boxes.Shown().empty());
    }
}

// A control that writes its item marks the document of its window changed, so closing it asks and
// the next auto-save writes it; a change report without a control (an opened file) or from the
// form itself (it became active) marks nothing.
TEST_F(MainWindowTest, AControlsWriteMarksItsDocumentChanged) {
    // Installs the handler behind Globals->OnDataChanged, through which controls report their
    // writes; the test calls it directly.
    main->InstallStatusHandlers();
    const std::string pos = WriteAppraisal("Zmena.pos");
    OnNextModal([&](QWidget* w) { Choose(qobject_cast<QFileDialog*>(w), pos); });
    main->Open();
    ASSERT_EQ(App().GetDocumentCount(), 1);
    TVXDocument* doc = App().Documents[0];
    doc->Saved = true; // as after a save
    ASSERT_NE(Globals->OnDataChanged, nullptr);
    // The stamp counts changes, and the auto-save test shows why the flag alone is not enough: a
    // change made during a flush has to be told from one the flush has saved.
    const uint32_t stamp = doc->ChangeStamp;
    Globals->OnDataChanged(nullptr);
    EXPECT_TRUE(doc->Saved);
    Globals->OnDataChanged(doc->Window->FormWidget());
    EXPECT_TRUE(doc->Saved);
    // Any widget below the form counts as a control of that document. It is owned by the form and
    // deleted with it.
    auto* inside = new QWidget(doc->Window->FormWidget());
    Globals->OnDataChanged(inside);
    EXPECT_FALSE(doc->Saved);
    // One report, one step of the stamp; the two ignored reports before it did not move it.
    EXPECT_EQ(doc->ChangeStamp, stamp + 1);
    doc->Saved = true; // closes without a question
}

// The text window's control clears its text as it goes: that is no change of the document.
TEST_F(MainWindowTest, ClosingATextWindowLeavesItsDocumentAsItWas) {
    // Declared before the window and destroyed after it, as the window keeps a pointer to the
    // document.
    TVXTextDocument text;
    text.RichText()->SetRtfText("{\\rtf1\\ansi Poznamka\\par}");
    auto* window = new TFTextEditor();
    window->Document = &text;
    window->LoadFromDocument();
    // An edit through a cursor raises the same change signals as typing. It proves that the window
    // is connected to the document, without which the check after the deletion would mean nothing.
    QTextCursor(window->VXRichText1->Internal()->document()).insertText("x");
    EXPECT_FALSE(text.Saved) << "an edit marks it changed";
    text.Saved = true; // as after a save
    const uint32_t stamp = text.ChangeStamp;
    delete window;
    EXPECT_TRUE(text.Saved);
    EXPECT_EQ(text.ChangeStamp, stamp);
}

// The recent files are added as A, B, A. The second A moves the entry to the front instead of
// doubling it, which leaves A and then B.
TEST_F(MainWindowTest, RecentFilesShowOnceAndABackupOpensReadOnly) {
    const std::string a = WriteAppraisal("A.pos");
    const std::string b = WriteAppraisal("B.bak");
    App().AddMRUItem(Vx(a));
    App().AddMRUItem(Vx(b));
    App().AddMRUItem(Vx(a));
    // Collects the recent-file entries of the menu, recognised by their tag, as "text|tool tip".
    // The tool tip carries the full path.
    const auto recent = [&] {
        std::vector<std::string> items;
        for (QAction* action : main->BSoubor->actions())
            if (action->property("tag").toInt() == 125911879)
                items.push_back(action->text().toStdString() + "|" + action->toolTip().toStdString());
        return items;
    };
    // Opened twice on purpose: refilling the menu must replace the entries of the first time, not
    // add to them.
    main->BSouborClick();
    main->BSouborClick();
    const std::vector<std::string> expected{"1. A.pos|" + a, "2. B.bak|" + b};
    EXPECT_EQ(recent(), expected);
    // Directly behind the separator.
    const QList<QAction*> actions = main->BSoubor->actions();
    EXPECT_EQ(actions.indexOf(main->MRUStarter) + 1, actions.indexOf(main->findChild<QAction*>("MRUItem1")));

    MessageBoxRecorder boxes;
    // The second entry is B.bak; opened this way it gets the same warning and read-only state as
    // through the open dialog.
    main->findChild<QAction*>("MRUItem2")->trigger();
    ASSERT_EQ(App().GetDocumentCount(), 1);
    EXPECT_TRUE(App().Documents[0]->ReadOnly);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].title, "Upozornění!");
}

// Follows one auto-save pass in slow motion. The pass takes a snapshot, a thread writes it, and a
// document counts as saved only if it has not changed since its snapshot. A named file is written
// in place with a backup; an unnamed one goes to the recovery folder.
TEST_F(MainWindowTest, AutoSavePassSnapshotsThenFlushesOnTheWorker) {
    GetOptions(OPT_PROGRAM)->SetBool("Auto save", true);
    GetOptions(OPT_PROGRAM)->SetDword("Last Save Time", 0);
    const std::string named = WriteAppraisal("Vlastni.pos");
    const std::string old = ReadBytes(named);
    App().OpenDocument(Vx(named));
    main->New();
    ASSERT_EQ(App().GetDocumentCount(), 2);
    TVXDocument* own = App().Documents[0];
    TVXDocument* unnamed = App().Documents[1];
    own->MarkChanged();

    // Both flags are set before the hook is installed. A gHeld left true by an earlier test would
    // end the wait below at once.
    gHold = true;
    gHeld = false;
    const platform::SaveStepHook previous = platform::SetSaveStepHook(&HoldingHook);
    main->AutoSave();
    // The worker is now parked inside the write of the named file, after the snapshot was taken,
    // and stays there until gHold is cleared.
    ASSERT_TRUE(WaitFor([] { return gHeld.load(); }));
    EXPECT_TRUE(main->AutoSaveBusy);
    // A timer event while the flush runs does nothing.
    QThread* running = main->AutoSaveThread;
    main->AutoSave();
    EXPECT_EQ(main->AutoSaveThread, running);
    // A change after the snapshot: the flush does not count it as saved.
    own->MarkChanged();
    gHold = false;
    ASSERT_TRUE(WaitFor([&] { return !main->AutoSaveBusy; }));
    // The flush did write the file, but what it wrote is older than the second MarkChanged, so the
    // document still needs saving.
    EXPECT_FALSE(own->Saved);
    EXPECT_EQ(ReadBytes(dir + "/Vlastni.bak"), old);
    const std::string recovery = Utf8(App().GetRecoveryDir());
    char unnamedName[64];
    // The recovery name holds the document's serial as eight hexadecimal digits, so a serial of 26
    // gives "[0000001A]". This keeps several unnamed documents apart.
    std::snprintf(unnamedName, sizeof unnamedName, "Nepojmenovaný[%08X].pos", unnamed->Serial);
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(recovery))
        files.push_back(e.path().filename().string());
    // Just the unnamed document: with "Auto save" on, the named one goes to its own file and
    // leaves nothing here.
    EXPECT_EQ(files, std::vector<std::string>{unnamedName});

    // Unchanged since the next snapshot: saved. The wait frees the pass's thread.
    main->AutoSave();
    // A QPointer turns null when its object is deleted, so it can be checked after the thread is
    // gone, where a plain pointer would dangle.
    const QPointer<QThread> last = main->AutoSaveThread;
    ASSERT_TRUE(last);
    main->WaitForAutoSave();
    EXPECT_TRUE(own->Saved);
    EXPECT_FALSE(main->AutoSaveBusy);
    EXPECT_TRUE(last.isNull()) << "the last pass's thread is deleted";
    EXPECT_EQ(main->AutoSaveThread, nullptr);

    // "Auto save" off: everything goes to the recovery folder, the own file stays as it is.
    GetOptions(OPT_PROGRAM)->SetBool("Auto save", false);
    const std::string saved = ReadBytes(named);
    main->AutoSave();
    main->WaitForAutoSave();
    files.clear();
    for (const auto& e : fs::directory_iterator(recovery))
        files.push_back(e.path().filename().string());
    // A directory iterator promises no order, so both lists are sorted before they are compared.
    std::sort(files.begin(), files.end());
    std::vector<std::string> both{unnamedName, "Vlastni.pos"};
    std::sort(both.begin(), both.end());
    EXPECT_EQ(files, both);
    EXPECT_EQ(ReadBytes(named), saved);
    platform::SetSaveStepHook(previous);
}

// What the progress window showed each time it came up: its caption, its text, and whether its
// picture already held the text before any event was processed.
struct ProgressShown {
    QString caption, text;
};

// Sits on the application as an event filter and notes the title and text of a progress window at
// the moment it is shown. This catches a window that appears and vanishes within a single call.
class ProgressWatch : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            if (auto* w = dynamic_cast<TFDBPorovTrhMsg*>(watched))
                shown.push_back({w->windowTitle(), w->StaticText1->text()});
        // False lets the event go on to its receiver; the watch only listens.
        return false;
    }
    std::vector<ProgressShown> shown;
};

// Looks first at the shared progress window on its own and then at the one the auto-save brings
// up. The two must not mix their texts: the shared one still has its title at the end.
TEST_F(MainWindowTest, ProgressWindowIsDrawnAtOnceAndShownByTheAutoSave) {
    TFDBPorovTrhMsg* global = FDBPorovTrhMsg();
    EXPECT_EQ(global->windowTitle(), QString::fromUtf8("Databáze porovnatelných nemovitostí"));
    EXPECT_EQ(global->StaticText1->text(), QString::fromUtf8("Probíhá hledání vyhovujících nemovitostí ..."));
    EXPECT_EQ(global->Label1->text(), QStringLiteral("100 %"));
    // Asks whether the label would be visible if the window were. Plain isVisible would be false
    // here in any case, as the window is not shown yet.
    EXPECT_FALSE(global->Label1->isVisibleTo(global));
    EXPECT_FALSE(global->Timer1->isActive());
    EXPECT_FALSE(global->isModal());
    EXPECT_EQ(global->size(), QSize(316, 82));
    EXPECT_FALSE(global->windowFlags() & Qt::WindowCloseButtonHint);
    // Hiding a window that is not shown does nothing.
    global->FormStaticHide();
    EXPECT_FALSE(global->isVisible());

    // Drawn before the caller goes on: the grab taken at once, with no event processed, holds the text.
    global->SetTexts(QString::fromUtf8("Probíhá dlouhý výpočet ..."), QString::fromUtf8("Zkouška"));
    global->FormStaticShow();
    EXPECT_TRUE(global->isVisible());
    EXPECT_EQ(global->windowTitle(), QString::fromUtf8("Zkouška"));
    const QImage drawn = global->grab().toImage();
    drawn.save(testutils::GrabPath("dbporovtrhmsg.png"));
    // Only the label's rectangle is examined, because the rest of the window could have several
    // colours without the text being drawn.
    EXPECT_TRUE(testutils::NotOneColour(drawn.copy(global->StaticText1->geometry())));
    // Centred over the main window.
    EXPECT_LE((global->frameGeometry().center() - main->frameGeometry().center()).manhattanLength(), 40);
    global->FormStaticHide();
    EXPECT_FALSE(global->isVisible());

    // The auto-save shows its own window with its texts and hides it again.
    ProgressWatch watch;
    // Installed on the application, since the auto-save creates its window itself and the test has
    // no object to watch beforehand.
    qApp->installEventFilter(&watch);
    QApplication::setActiveWindow(main.get());
    // Activation arrives through events, so they are processed before the state is required below.
    // The pass starts with an active application.
    QApplication::processEvents();
    ASSERT_EQ(QGuiApplication::applicationState(), Qt::ApplicationActive);
    GetOptions(OPT_PROGRAM)->SetDword("Last Save Time", 1000);
    main->AutoSave();
    main->WaitForAutoSave();
    qApp->removeEventFilter(&watch);
    ASSERT_EQ(watch.shown.size(), 1u);
    EXPECT_EQ(watch.shown[0].caption, QString::fromUtf8("Upozornění programu TAMVaronix"));
    EXPECT_EQ(watch.shown[0].text, QString::fromUtf8("Probíhá automatické ukládání odhadu ..."));
    // Searches all top-level windows, as the auto-save's own window cannot be reached by a name.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(dynamic_cast<TFDBPorovTrhMsg*>(w) && w->isVisible());
    // The start-up window keeps its own texts.
    EXPECT_EQ(global->windowTitle(), QString::fromUtf8("Zkouška"));
}

// The document and its window go away while the worker is parked in the middle of writing. The
// flush must then finish without the document and leave the file in place.
TEST_F(MainWindowTest, ClosingADocumentDuringTheFlushIsSafe) {
    GetOptions(OPT_PROGRAM)->SetBool("Auto save", true);
    const std::string named = WriteAppraisal("Zavreny.pos");
    App().OpenDocument(Vx(named));
    ASSERT_EQ(App().GetDocumentCount(), 1);
    gHold = true;
    gHeld = false;
    const platform::SaveStepHook previous = platform::SetSaveStepHook(&HoldingHook);
    main->AutoSave();
    ASSERT_TRUE(WaitFor([] { return gHeld.load(); }));
    App().Documents[0]->Saved = true; // closes without a question
    App().Documents[0]->Window->CloseNow();
    // Waits with events running until the document has really left the list. Only then is the
    // worker released, so the end of the pass meets a document that no longer exists.
    ASSERT_TRUE(WaitFor([&] { return App().GetDocumentCount() == 0; }));
    gHold = false;
    ASSERT_TRUE(WaitFor([&] { return !main->AutoSaveBusy; }));
    platform::SetSaveStepHook(previous);
    EXPECT_TRUE(fs::exists(named));
}

// The clipboard commands come in two groups that are switched separately. With cut and copy
// enabled and the stack's paste as well, the plain paste and MCutz stay off.
TEST_F(MainWindowTest, CommandStatesAndAccelerators) {
    main->EnableCutCopyCommands(true);
    main->EnableStackPasteCommand(true);
    EXPECT_TRUE(main->BCut->isEnabled() && main->MCopy->isEnabled() && main->MPastez->isEnabled());
    EXPECT_FALSE(main->BPaste->isEnabled() || main->MCutz->isEnabled());
    main->DisableClipboardCommands();
    for (QAction* a : {main->BCut, main->BCopy, main->BPastez, main->MCut, main->MPaste, main->MCopyz})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    // Both texts come back as they were given, ampersands included.
    EXPECT_EQ(TFMainWindow::StripAccelerator("&Uložit j&ako").toStdString(), "Uložit j&ako");
    EXPECT_EQ(TFMainWindow::StripAccelerator("Konec").toStdString(), "Konec");
}

// The chooser starts in the folder named by the field or text and writes back only when it is
// confirmed.
TEST_F(MainWindowTest, FolderChooserReturnsTheChosenFolder) {
    const std::string sub = dir + "/Podslozka";
    fs::create_directories(sub);
    QLineEdit edit(main.get());
    edit.setText(QString::fromStdString(sub));
    OnNextModal([&](QWidget* w) {
        auto* chooser = dynamic_cast<TFDirectories*>(w);
        ASSERT_NE(chooser, nullptr);
        EXPECT_EQ(chooser->CurrentFolder().toStdString(), sub);
        chooser->BPrenes->click();
    });
    SelectFolderForEdit(&edit);
    EXPECT_EQ(edit.text().toStdString(), sub);

    // "Zrušit" and a folder that does not exist leave the text.
    TVXString text = Vx(dir + "/neni");
    OnNextModal([](QWidget* w) { dynamic_cast<TFDirectories*>(w)->BZrusit->click(); });
    SelectFolderForText(&text);
    // The path named a missing folder, and after a cancel it is still there letter by letter, not
    // replaced by some folder that exists.
    EXPECT_EQ(Utf8(text), dir + "/neni");

    // The root keeps its slash; other folders have none.
    TFDirectories chooser;
    chooser.StartIn("/");
    EXPECT_EQ(chooser.CurrentFolder().toStdString(), "/");
    chooser.StartIn(QString::fromStdString(sub + "/"));
    EXPECT_EQ(chooser.CurrentFolder().toStdString(), sub);
}

// Saves pictures of the window and two dialogs for looking at, and checks a little of their
// layout. The short waits let the widgets be laid out and painted before they are grabbed.
TEST_F(MainWindowTest, Pictures) {
    main->New();
    QTest::qWait(50);
    ExpectPicture(main.get(), "mainwindow");
    TFCreateFileDialog dialog(main.get());
    dialog.show();
    QTest::qWait(20);
    // Centred on the main window, its folder line as high as its font needs.
    EXPECT_LE((dialog.frameGeometry().center() - main->frameGeometry().center()).manhattanLength(), 4);
    // The four pixels above the font's height leave room for a frame, so the path is not clipped
    // with a larger font.
    EXPECT_GE(dialog.PathLabel->height(), dialog.PathLabel->fontMetrics().height() + 4);
    ExpectPicture(&dialog, "newfile");
    TFDirectories chooser(main.get());
    chooser.StartIn(QString::fromStdString(dir));
    chooser.show();
    QTest::qWait(50);
    ExpectPicture(&chooser, "folders");
}

} // namespace

namespace {

// ShowKalendar returns the chosen day as a number counted from 30.12.1899, or mrCancel, and writes
// the date into the field if there is one. Its two menu settings are read from the options and
// stored there again.
TEST_F(MainWindowTest, CalendarTransfersTheDateAndKeepsItsSettings) {
    GetOptions(OPT_PROGRAM)->SetBool("Calen always on top", true);
    GetOptions(OPT_PROGRAM)->SetBool("Calen week number", false);
    TVXStringEdit edit(main.get());
    edit.setText("stary text");
    const QDate chosen(2024, 2, 29);
    OnNextModal([&](QWidget* w) {
        auto* k = dynamic_cast<TFKalendar*>(w);
        ASSERT_NE(k, nullptr);
        EXPECT_EQ(k->windowTitle().toStdString(), "Kalendář");
        EXPECT_EQ(k->Calendar->selectedDate(), QDate::currentDate());
        EXPECT_TRUE(k->windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_TRUE(k->MPrenest->isEnabled());
        k->Calendar->setSelectedDate(chosen);
        k->MPrenest->trigger();
    });
    // 1.1.2024 is day 45292. Adding 31 days of January and 28 of February gives 45351 for the
    // 29th, so a leap day is counted correctly as well.
    EXPECT_EQ(ShowKalendar(&edit), 45351); // days since 30.12.1899
    // The program's own date form, whatever the locale.
    EXPECT_EQ(edit.text(), "29.2.2024");

    // No text field: nothing to transfer into; Enter closes with today's number; the menu
    // settings go to the options.
    OnNextModal([&](QWidget* w) {
        auto* k = dynamic_cast<TFKalendar*>(w);
        EXPECT_FALSE(k->MPrenest->isEnabled());
        // Each trigger flips its setting: always on top goes from true to false and the week
        // numbers from false to true, which the options must show afterwards.
        k->MVzdyNavrchu->trigger();
        k->MCislaTydnu->trigger();
        // The key goes to the table inside the calendar, because that is the widget which has the
        // keyboard there.
        QTest::keyClick(k->Calendar->findChild<QTableView*>(), Qt::Key_Return);
    });
    EXPECT_EQ(ShowKalendar(nullptr), static_cast<int>(QDate(1899, 12, 30).daysTo(QDate::currentDate())));
    EXPECT_FALSE(GetOptions(OPT_PROGRAM)->GetBool("Calen always on top"));
    EXPECT_TRUE(GetOptions(OPT_PROGRAM)->GetBool("Calen week number"));
    OnNextModal([](QWidget* w) { dynamic_cast<TFKalendar*>(w)->MKonec->trigger(); });
    // Leaving through MKonec returns the cancel code and no day number, unlike Enter above.
    EXPECT_EQ(ShowKalendar(nullptr), mrCancel);
    delete Kalendar();
}

// Checks for several kinds that the number handed to ShowExpImpDialog picks the direction, the
// captions and whether the button for older data is offered.
TEST_F(MainWindowTest, ExportImportDialogCaptionsByKind) {
    struct Case {
        int kind;
        const char* caption;
        const char* label;
        const char* action;
        bool older;
    } cases[] = {
        {0, "Import dat Editoru vybavení:", "Adresář pro import dat:", "Importovat data", true},
        {2, "Import dat Znaleckého deníku:", "Adresář pro import dat:", "Importovat data", true},
        {5, "Export dat Zásobníku textů:", "Adresář pro export dat:", "Exportovat data", false},
        {6, "Import dat Databáze porovnatelných nemovitostí:", "Adresář pro import dat:", "Importovat data",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        MessageBoxRecorder boxes;
        OnNextModal([&](QWidget* w) {
            auto* d = dynamic_cast<TFExpImp*>(w);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->windowTitle().toStdString(), c.caption);
            EXPECT_EQ(d->FolderLabel->text().toStdString(), c.label);
            EXPECT_EQ(d->BAction->text().toStdString(), c.action);
            EXPECT_EQ(d->BOlder->isVisible(), c.older);
            // The dialog works on a data object which ShowExpImpDialog has to provide before it
            // opens.
            ASSERT_NE(d->DataObject, nullptr);
            // click() also works on a hidden button, so this runs for the kinds without it too. In
            // each case the dialog must stay open.
            d->BOlder->click();
            EXPECT_TRUE(d->isVisible());
            d->BAction->click();
        });
        EXPECT_EQ(ShowExpImpDialog(c.kind, main.get()), mrOk);
        // Kind 2 brings up one message during the run; the other kinds in the table bring up none.
        EXPECT_EQ(boxes.Shown().size(), c.kind == 2 ? 1u : 0u);
    }
    OnNextModal([](QWidget* w) { dynamic_cast<TFExpImp*>(w)->BZrusit->click(); });
    EXPECT_EQ(ShowExpImpDialog(1, main.get()), mrCancel);
    // The data handed over for the form has been taken, also after a cancel; a leftover would
    // reach the next form that is created.
    EXPECT_EQ(PendingFormData(), nullptr);
}

TEST_F(MainWindowTest, PicturesOfTheSmallDialogs) {
    TFKalendar calendar(main.get());
    calendar.show();
    QTest::qWait(30);
    ExpectPicture(&calendar, "calendar");
    // Declared before the dialog, so it is destroyed after it and the dialog's data stays valid
    // for its whole life.
    auto record = std::make_unique<TVXDataClassObject>();
    record->SetDataClass(ExpImpDataClass());
    // Has to come before the dialog is constructed, since it sets the data for the next form.
    // ShowExpImpDialog does this itself; here the dialog is built by hand.
    SetNextFormData(record.get(), nullptr);
    TFExpImp dialog(main.get());
    dialog.SetKind(0);
    dialog.show();
    QTest::qWait(30);
    ExpectPicture(&dialog, "expimp");
}

// The output commands follow the window in front: none at first, the report window's after a file
// is opened (also once the frame is active again behind the closed dialog), another window's for a
// text document, and none again when the last window is gone.
TEST_F(MainWindowTest, OutputCommandsFollowTheWindowInFront) {
    // Looks a command up by its object name and returns null if there is none. Document windows
    // may have commands with the same names, so the search is limited to the main window's own
    // holders.
    const auto action = [&](const char* name) {
        // The main window's own menus and command bar, not those of its document windows.
        std::vector<QWidget*> holders = {main->menuBar(), main->VXToolBar1};
        // Direct children only: the menus of a document window lie deeper in the tree and are left
        // out.
        for (QMenu* menu : main->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
            holders.push_back(menu);
        for (QWidget* holder : holders)
            if (auto* a = holder->findChild<QAction*>(name)) return a;
        return static_cast<QAction*>(nullptr);
    };
    // Commands that need a report window in front. MPDF is checked apart because it also works for
    // a text document.
    const char* const output[] = {"MProhlednout", "BProhlednout", "MUpravit", "BUpravit",
                                  "MExterne",     "BExterne",     "MRTF"};
    // Checks all output commands at once; the third argument names the moment in a failure
    // message. The two MOcenitObjekt and BOcenitObjekt commands stay disabled throughout this
    // test.
    const auto expect = [&](bool outputOn, bool pdfOn, const char* when) {
        for (const char* name : output) {
            ASSERT_NE(action(name), nullptr) << name;
            EXPECT_EQ(action(name)->isEnabled(), outputOn) << name << " " << when;
        }
        EXPECT_EQ(action("MPDF")->isEnabled(), pdfOn) << when;
        for (const char* name : {"MOcenitObjekt", "BOcenitObjekt"})
            EXPECT_FALSE(action(name)->isEnabled()) << name << " " << when;
    };
    expect(false, false, "at the start");

    const std::string pos = WriteAppraisal("Dum.pos");
    OnNextModal([&](QWidget* w) { Choose(qobject_cast<QFileDialog*>(w), pos); });
    main->Open();
    ASSERT_EQ(App().GetDocumentCount(), 1);
    expect(true, true, "after Open");
    QApplication::setActiveWindow(main.get());
    // Repeats what happens when the closed dialog gives the focus back to the frame: the
    // document's window must remain the active one, or its commands would go grey.
    main->Activate();
    EXPECT_EQ(App().ActiveWindow, App().Documents[0]->Window);
    expect(true, true, "with the frame active again");

    main->BNewDocClick();
    expect(false, true, "with a text document in front");
    // Answers No if closing the new text document asks whether to save it.
    MessageBoxRecorder boxes(IDNO);
    TVXForm* text = App().ActiveWindow;
    text->Close();
    // Lets the closing finish, so that the count and the command states below are those after the
    // window has gone.
    QApplication::processEvents();
    ASSERT_EQ(App().GetDocumentCount(), 1);
    expect(true, true, "back at the report window");
    App().Documents[0]->Window->Close();
    QApplication::processEvents();
    ASSERT_EQ(App().GetDocumentCount(), 0);
    expect(false, false, "with no window");
}

// Three windows are cascaded. Each must lie fully inside the MDI area, keep at least a third of
// its width and height, and leave the title bars behind it in sight.
TEST_F(MainWindowTest, CascadeLeavesEveryWindowUsable) {
    main->New();
    main->New();
    main->BNewDocClick();
    ASSERT_EQ(main->MdiArea->subWindowList().size(), 3);
    QAction* cascade = main->menuBar()->findChild<QAction*>("MKaskada");
    ASSERT_NE(cascade, nullptr);
    cascade->trigger();
    QApplication::processEvents();
    const QRect area = main->MdiArea->viewport()->rect();
    for (QMdiSubWindow* sub : main->MdiArea->subWindowList()) {
        EXPECT_GE(sub->width(), area.width() / 3);
        EXPECT_GE(sub->height(), area.height() / 3);
        EXPECT_TRUE(area.contains(sub->geometry())) << sub->x() << "," << sub->y();
    }
    // One behind the other, each title bar in sight.
    QList<QMdiSubWindow*> windows = main->MdiArea->subWindowList(QMdiArea::StackingOrder);
    for (int i = 1; i < windows.size(); ++i)
        EXPECT_GT(windows[i]->y(), windows[i - 1]->y());
    ExpectPicture(main.get(), "cascade");
    // Marked as saved so that closing the window in TearDown asks no question that nobody would
    // answer.
    for (TVXDocument* doc : App().Documents)
        doc->Saved = true;
}

// The command bar shows its buttons' pictures, their texts as tool tips, and keeps them all in
// one row of a window 1024 pixels wide: no extension covers the format bar.
TEST_F(MainWindowTest, CommandBarShowsPicturesWithinTheWindow) {
    main->resize(1024, 700);
    QTest::qWait(30);
    int shown = 0;
    for (QAction* a : main->VXToolBar1->actions()) {
        // Separators and hidden commands have no button to look at.
        if (a->isSeparator() || !a->isVisible()) continue;
        ++shown;
        const std::string name = a->objectName().toStdString();
        EXPECT_FALSE(a->icon().isNull()) << name;
        EXPECT_EQ(a->toolTip(), a->text().trimmed()) << name;
        QWidget* button = main->VXToolBar1->widgetForAction(a);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_TRUE(button->isVisible()) << name;
    }
    // Guards the loop: if it had found no buttons, its checks would have passed without testing
    // anything.
    EXPECT_GT(shown, 20);
    // Qt's own button for what does not fit into a tool bar. It may exist while everything fits,
    // so what counts is that it is not visible.
    if (auto* extension = main->VXToolBar1->findChild<QWidget*>("qt_toolbar_ext_button")) {
        EXPECT_FALSE(extension->isVisible());
    }
    EXPECT_LT(main->VXToolBar1->geometry().bottom(), main->VXToolBar2->geometry().top());
    EXPECT_EQ(main->VXToolBar1->findChild<QAction*>("BOtevrit")->toolTip().toStdString(), "Otevřít odhad");
    ExpectPicture(main->VXToolBar1, "toolbar");
    ExpectPicture(main.get(), "mainwindow_1024");
}

} // namespace

// Exports a small schema in which just one row has a value to write. The three others, a row
// marked NotSet, a choice and a special type, have no source in the data and must leave no trace
// in the XML.
TEST_F(MainWindowTest, TheProgramsXmlExporterLeavesUndecidedRecordsOut) {
    ASSERT_EQ(main->VXXSDExporter1, &ProgramXSDExporter());
    static DataItem items[] = {{"Nazev", dtString, 0, 0, 0, 1, nullptr}, {nullptr, 0, 0, 0, 0, 0, nullptr}};
    static TVXDataClass dataClass("DC_XSD_MAINWINDOW", 0, items);
    // Ends each element array below; the arrays carry no length, so each one needs it as its last
    // entry.
    static XSD::Element end = {nullptr, XSD::EndOfArray, XSD::pnoRestr, nullptr, 0, nullptr, nullptr, 0, nullptr, nullptr};
    static XSD::Element alternative[] = {
        {"Alt", XSD::String, XSD::pnoRestr, nullptr, 0, nullptr, nullptr, XSD::Required, "a", nullptr}, end};
    static XSD::Element alternatives[] = {
        {"A", XSD::ComplexType, XSD::pnoRestr, nullptr, 0, alternative, nullptr, XSD::Required, nullptr, nullptr}, end};
    // "Pevny" is bound to the data item "Nazev". "Nevim" has a fixed text, "ne", which still must
    // not appear, because its use is NotSet.
    static XSD::Element rows[] = {
        {"Pevny", XSD::String, XSD::pnoRestr, "Nazev", dtString, nullptr, nullptr, XSD::Required, nullptr, nullptr},
        {"Nevim", XSD::String, XSD::pnoRestr, nullptr, 0, nullptr, nullptr, XSD::NotSet, "ne", nullptr},
        {"V", XSD::HandlerChoice, XSD::pnoRestr, nullptr, 0, alternatives, nullptr, XSD::Required, nullptr, nullptr},
        {"Z", XSD::SpecialType, XSD::pnoRestr, nullptr, 0, nullptr, nullptr, XSD::Optional, nullptr, nullptr},
        end};
    static XSD::Element root[] = {
        {"Doc", XSD::ComplexType, XSD::pnoRestr, nullptr, 0, rows, nullptr, XSD::Required, nullptr, nullptr}, end};
    TVXDataClassObject data(&dataClass);
    data.GetString("Nazev") = "Dům"_vx;
    TVXXSDExporter& exporter = *main->VXXSDExporter1;
    ASSERT_TRUE(exporter.ExportToXml(root, &data, false));
    TMemoryStream* stream = nullptr;
    ASSERT_TRUE(exporter.GenerateMemoryStream(stream));
    // GenerateMemoryStream hands the stream over to the caller, who has to free it.
    std::unique_ptr<TMemoryStream> owned(stream);
    // The letter ů is the two bytes C5 AF in UTF-8. The output has Windows line ends and two
    // spaces of indent per level.
    EXPECT_EQ(Bytes(*owned), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Doc>\r\n  <Pevny>D\xC5\xAFm</Pevny>\r\n</Doc>\r\n");
}

// The first save of an appraisal asks whether to add its client to the client database and the
// appraisal to the journal, then shows the entry for confirmation. A mark in the appraisal's own
// data stops it from asking again.
TEST_F(MainWindowTest, SavingAnAppraisalRecordsItInTheJournalOnce) {
    InstallZnaleckyDenik();
    // Both stores are removed first, so the counts of one below come from this save.
    fs::remove(Utf8(TZnaleckyDenik::FilePath("denik.dat")));
    fs::remove(Utf8(TZnaleckyDenik::FilePath("objednatele.dat")));
    TVXReview review(GetMethodologyVyhlaska003());
    // Named in advance, so the save needs no file dialog; the one modal window expected is that of
    // the journal entry.
    review.FileName = Vx(dir + "/Zaznam.pos");
    review.ReviewData.SetString(ZDItem("Číslo odhadu"), "5/2026"_vx);
    TVXDataObject* client = review.ReviewData.GetDataObject("Objednatel");
    client->SetString("Jmeno", "Jan"_vx);
    client->SetString("Prijmeni", "Novák"_vx);
    client->SetString("Mesto", "Praha"_vx);
    bool dialogShown = false;
    // Qualified because this test stands outside the unnamed namespace, where the helper of this
    // file and the one in testutils would both be found.
    testutils::OnNextModal([&dialogShown](QWidget* w) {
        dialogShown = w->windowTitle() == QString::fromUtf8("Položka znaleckého deníku");
        w->findChild<TVXButton*>("VXButton1")->click();
    });
    {
        MessageBoxRecorder boxes(IDYES);
        ASSERT_TRUE(main->SaveReview(&review));
        ASSERT_EQ(boxes.Shown().size(), 2u);
        EXPECT_EQ(boxes.Shown()[0].text,
                  "Zadaný objednatel není v databázi objednatelů. Chcete ho do databáze přidat?");
        EXPECT_EQ(boxes.Shown()[1].text, "Přidat odhad do znaleckého deníku?");
        EXPECT_EQ(boxes.Shown()[1].title, "Dotaz");
    }
    EXPECT_TRUE(dialogShown);
    // The mark that makes the second save silent.
    EXPECT_TRUE(review.ReviewData.GetBool("ZD updated"));
    {
        // A new journal object finds the entry, so it was stored and did not just live in the
        // object used while saving.
        TZnaleckyDenik zd;
        ASSERT_EQ(zd.DenikCount(), 1);
        EXPECT_EQ(Utf8(zd.GetDenik(0)->GetString(ZDItem("Číslo odhadu"))), "5/2026");
        EXPECT_EQ(zd.ObjednatelCount(), 1);
    }
    // Recorded once: the next save asks nothing.
    MessageBoxRecorder boxes(IDYES);
    ASSERT_TRUE(main->SaveReview(&review));
    EXPECT_TRUE(boxes.Shown().empty());
}
