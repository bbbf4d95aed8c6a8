/*
 * Checks what start-up builds, what shutdown releases and how the main window behaves in between,
 * with real windows, files and registry entries. The fixture prepares the model, the catalogue and
 * a main window step by step; tests of the full sequence make a window of their own and pass it to
 * StartUp and ShutDown. Options, the catalogue, hooks, service slots and the locale are shared by
 * the whole process, so the order of set-up and release matters. Message boxes are answered by a
 * recorder, so no test waits for a user. The later tests take the sample profile and the sample
 * appraisal through preview, PDF export and saving.
 */
#include "CatalogueRegistry.h"
#include "CatalogueVariants.h"
#include "Cp1250.h"
#include "DecreeMethodologies.h"
#include "FCalc.h"
#include "FZasobnikEdit.h"
#include "Kalendar.h"
#include "MainWindow.h"
#include "MarketMethodologies.h"
#include "MethodologyCallbacks.h"
#include "ModelRegistration.h"
#include "Options.h"
#include "Posudek.h"
#include "ProgramFolders.h"
#include "ReportJudging.h"
#include "ReportPlugins.h"
#include "ReportSectionFrames.h"
#include "Review.h"
#include "ServerLibrary.h"
#include "Startup.h"
#include "StartupServices.h"
#include "TemplateRecords.h"
#include "TestUtils.h"
#include "TextDocument.h"
#include "TextEditorFrame.h"
#include "TextSections.h"
#include "Tisk.h"
#include "VXAppStatus.h"
#include "VXButton.h"
#include "VXConfig.h"
#include "VXControlsInit.h"
#include "VXDataClassObject.h"
#include "VXDataObject.h"
#include "VXDoubleEdit.h"
#include "VXException.h"
#include "VXFiles.h"
#include "VXListView.h"
#include "VXMessageBox.h"
#include "VXRegistry.h"
#include "VXReporter.h"
#include "VXRichText.h"
#include "VXStatusBar.h"
#include "VXStream.h"
#include "VXStringEdit.h"
#include "VXStyleCollection.h"
#include "VXTreeView.h"
#include "VXWinControl.h"
#include "ZasobnikTextu.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QListWidget>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QTimer>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <regex>
#include <set>

using namespace testutils;

namespace {

// Does by hand the part of start-up that most tests need, without calling StartUp. A derived
// fixture adds section frames through InstallSections and has to call this TearDown when it
// overrides it.
class Startup : public ::testing::Test {
protected:
    void SetUp() override {
        VXLibraryInit();
        InitGlobals();
        InitVXControls();
        RegisterAppraisalModel();
        CallServerEntry(TRX_LEXIKON_SERVER, "DllRegisterServer");
        // A virtual call placed before the catalogue is built, because the catalogue's items take
        // their frames from what is installed by then. Installed later, the frames would not reach
        // them.
        InstallSections();
        BuildMethodologyCatalogue();
        InstallReportWindows();
        main = std::make_unique<TFMainWindow>();
    }
    // The section frames that the catalogue's items get; none unless a test's fixture says.
    virtual void InstallSections() {}
    void TearDown() override {
        // The window goes first, with its documents, while the options, the registered kinds and
        // the catalogue that they refer to still exist.
        main.reset();
        FreeOptions();
        TVXRegReviewHierarchy::Clear();
        ForgetMethodologyCatalogue();
    }
    // A recovery file of an appraisal, written by the document base itself.
    std::string PlantRecoveryFile(const std::string& name, const char* fileName) {
        // The appraisal's own file name is separate from the path written to. Both callers pass an
        // empty one, which stands for an appraisal that was never named. The stream is flushed
        // before the return, as the caller reads the file next.
        const std::string dir = MakeTempDir("recovery");
        TVXReview review(GetMethodologyVyhlaska003());
        review.FileName = fileName;
        const std::string path = dir + "/" + name;
        review.WriteToAutoSaveStreamWH(Utf8ToVX(path.c_str()));
        review.FlushAutoSaveStream();
        return path;
    }
    std::unique_ptr<TFMainWindow> main;
    // Answers No to each message box and keeps its title and text, so a test can check both what
    // was asked and that nothing was asked.
    MessageBoxRecorder boxes{IDNO};
};

// A recovered appraisal must be recognisable: its window's caption ends in "(obnovený)". Right
// after reopening it has no auto-save stream of its own.
TEST_F(Startup, RecoveryFileReopensWithItsCaptionMarked) {
    const std::string path = PlantRecoveryFile("Nepojmenovaný[1].pos", "");
    ASSERT_TRUE(ReopenRecoveryFile(Utf8ToVX(path.c_str())));
    TVXAppStatus& app = *main->TamApplication;
    ASSERT_EQ(app.GetDocumentCount(), 1);
    TVXDocument* doc = app.Documents[0];
    ASSERT_NE(doc->Window, nullptr);
    EXPECT_EQ(doc->AutoSaveStream, nullptr);
    const QString caption = doc->Window->FormWidget()->windowTitle();
    EXPECT_TRUE(caption.endsWith(QString::fromUtf8("(obnovený)"))) << caption.toStdString();
    // The report window is an MDI child of the main window and holds its appraisal.
    auto* report = dynamic_cast<TFPosudek*>(doc->Window);
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->Review, doc);
    EXPECT_EQ(main->MdiArea->subWindowList().size(), 1);
}

// A damaged file, a file of another class and a missing file each give false, leave no half-opened
// document behind and show no message box.
TEST_F(Startup, UnusableRecoveryFilesAreSkipped) {
    const std::string dir = MakeTempDir("bad");
    // The explicit sizes are needed because the content holds zero bytes, at which a plain C
    // string would end. The first file has 4 + 9 + 2 = 15 bytes and breaks off after the class
    // name; the second has 4 + 9 + 4 = 17 and names another class.
    WriteBytes(dir + "/Poskozeny.pos", std::string("\x09\x00\x00\x00TVXReview\xFF\xFF", 15));
    WriteBytes(dir + "/Cizi.pos", std::string("\x09\x00\x00\x00TVXObject\x00\x00\x00\x00", 17));
    EXPECT_FALSE(ReopenRecoveryFile(Utf8ToVX((dir + "/Poskozeny.pos").c_str())));
    EXPECT_FALSE(ReopenRecoveryFile(Utf8ToVX((dir + "/Cizi.pos").c_str())));
    EXPECT_FALSE(ReopenRecoveryFile(Utf8ToVX((dir + "/Chybi.pos").c_str())));
    EXPECT_EQ(main->TamApplication->GetDocumentCount(), 0);
    EXPECT_TRUE(boxes.Shown().empty());
}

// Takes one document through the cases of closing in turn: saved, changed without a name, and
// changed with a name. The boxes add up across the steps, so the counts below are running totals.
TEST_F(Startup, ReportWindowAsksOnlyAboutChangedAppraisals) {
    const std::string path = PlantRecoveryFile("Byt.pos", "");
    ASSERT_TRUE(ReopenRecoveryFile(Utf8ToVX(path.c_str())));
    TVXDocument* doc = main->TamApplication->Documents[0];
    TVXDataObject* program = GetOptions(OPT_PROGRAM);
    doc->Saved = true;
    EXPECT_TRUE(doc->Window->CloseQuery());
    EXPECT_TRUE(boxes.Shown().empty());

    // Answered No: the window closes without saving.
    doc->Saved = false;
    program->SetBool("Auto save", true);
    // "Auto save" cannot save an appraisal that has no name, so it still asks, with the "Varování"
    // box. Switched off, the same appraisal gives the ordinary "Upozornění" question. The
    // recorder's No lets the window close both times.
    EXPECT_TRUE(doc->Window->CloseQuery());
    program->SetBool("Auto save", false);
    EXPECT_TRUE(doc->Window->CloseQuery());
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[0].title, "Varování");
    EXPECT_NE(boxes.Shown()[0].text.find("není uložen, protože doposud nebyl pojmenován!"),
              std::string::npos);
    EXPECT_EQ(boxes.Shown()[1].title, "Upozornění");
    EXPECT_NE(boxes.Shown()[1].text.find("není uložen, chcete jej uložit."), std::string::npos);

    // With "Auto save" a named appraisal is saved without a question.
    const std::string file = MakeTempDir("named") + "/Byt.pos";
    // With a name and "Auto save" on, closing writes the file itself: the count of boxes stays at
    // 2, the document becomes saved and its name moves to the front of the recently used list.
    doc->FileName = Utf8ToVX(file.c_str());
    program->SetBool("Auto save", true);
    EXPECT_TRUE(doc->Window->CloseQuery());
    EXPECT_EQ(boxes.Shown().size(), 2u);
    EXPECT_TRUE(doc->Saved);
    EXPECT_GT(ReadBytes(file).size(), 0u);
    ASSERT_FALSE(main->TamApplication->MRUList.empty());
    EXPECT_EQ(main->TamApplication->MRUList[0], doc->FileName);
}

// Each case writes its own settings file and places a new window from it. The window is maximised
// unless the file gives both a position and Maximized=0.
TEST_F(Startup, MainWindowTakesItsStoredPlacement) {
    const std::string ini = VXToUtf8(GetDialogsIniPath());
    struct Case {
        const char* name;
        std::string text;
        bool maximized;
        QRect geometry; // checked when not maximised
    };
    // The second case has Maximized=0 but no Top, so the stored placement does not count and the
    // window is maximised. The third leaves out Maximized, which also means maximised. The last
    // writes the section name in lower case, so section names have to be matched without regard to
    // case.
    const Case cases[] = {
        {"no file", "", true, {}},
        {"no Top", "[MainForm]\r\nLeft=10\r\nMaximized=0\r\n", true, {}},
        {"maximised", "[MainForm]\r\nTop=5\r\nLeft=7\r\n", true, {}},
        {"normal",
         "[mainform]\r\nLeft=40\r\nTop=30\r\nWidth=700\r\nHeight=500\r\nMaximized=0\r\n",
         false,
         {40, 30, 700, 500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removed before each case, so the "no file" case really has none and no keys are left
        // from the case before.
        std::filesystem::remove(ini);
        if (!c.text.empty()) WriteBytes(ini, c.text);
        TFMainWindow window;
        PlaceMainWindow(&window);
        EXPECT_EQ(window.windowState().testFlag(Qt::WindowMaximized), c.maximized);
        if (!c.maximized) {
            // Compared just for the normal window, since a maximised one has no expected rectangle
            // in the table.
            EXPECT_EQ(window.geometry(), c.geometry);
        }
    }
}

TEST_F(Startup, ImportMenuListsTheRegisteredFilters) {
    FillImportMenu(main.get());
    // Without registered filters the menu button is disabled and has no entries.
    EXPECT_FALSE(main->BImportMain->isEnabled());
    EXPECT_TRUE(main->BImportMain->actions().isEmpty());

    // "Beta" is registered before "alfa", and it would also come first in a comparison by
    // character code. The order found below can therefore come just from sorting without regard to
    // case.
    for (const char* name : {"Beta", "alfa"}) {
        TVXRegistry reg;
        reg.SetAccess(0x100);
        ASSERT_TRUE(reg.OpenKey(HKEY_LOCAL_MACHINE, TVXString("Software\\VEXOR-KYV\\Filtry\\") + name, true));
        reg.WriteString("Name", TVXString("Filtr ") + name);
        reg.WriteString("Path", TVXString("/opt/filtry/") + name + ".so");
        reg.CloseKey();
    }
    // A second window is filled after the registration, as the fixture's own window already had
    // its menu filled from the empty list.
    TFMainWindow fresh;
    FillImportMenu(&fresh);
    EXPECT_TRUE(fresh.BImportMain->isEnabled());
    ASSERT_EQ(fresh.BImportMain->actions().size(), 2);
    // In the registry's order: names without regard to case.
    EXPECT_EQ(fresh.BImportMain->actions()[0]->text(), "Filtr alfa");
    EXPECT_EQ(fresh.BImportMain->actions()[1]->text(), "Filtr Beta");
    // Menu entries and paths share one index, so slot 1 holds the path of the entry shown second.
    // Slots past the last filter stay null.
    EXPECT_EQ(fresh.FilterMenuItems[0], fresh.BImportMain->actions()[0]);
    EXPECT_EQ(std::string(fresh.FilterPaths[1].c_str()), "/opt/filtry/Beta.so");
    EXPECT_EQ(fresh.FilterMenuItems[2], nullptr);
}

TEST_F(Startup, ATwentyFirstFilterIsNotOffered) {
    for (int i = 1; i <= 21; ++i) {
        char name[16];
        // The leading zero keeps the text order equal to the number order: F02 sorts before F10,
        // and F21 comes last, so it is the one left out.
        std::snprintf(name, sizeof name, "F%02d", i);
        TVXRegistry reg;
        reg.SetAccess(0x100);
        ASSERT_TRUE(reg.OpenKey(HKEY_LOCAL_MACHINE, TVXString("Software\\VEXOR-KYV\\Filtry\\") + name, true));
        reg.WriteString("Name", TVXString("Filtr ") + name);
        reg.WriteString("Path", TVXString("/opt/filtry/") + name + ".so");
        reg.CloseKey();
    }
    TFMainWindow fresh;
    FillImportMenu(&fresh);
    // One more filter is registered than there are slots. The menu stops at the slot count, and
    // the last slot, index 19, still matches the last entry.
    ASSERT_EQ(fresh.BImportMain->actions().size(), TFMainWindow::kFilterSlots);
    // In the registry's order, the last entry is left out.
    EXPECT_EQ(fresh.FilterMenuItems[19], fresh.BImportMain->actions()[19]);
    for (QAction* item : fresh.BImportMain->actions())
        EXPECT_NE(item->text(), "Filtr F21");
}

// The option is in minutes and the timer in milliseconds: 1.25 * 60000 = 75000. Zero means no
// timer. The case with a file makes sure that opening an appraisal from the command line does not
// skip the timer.
TEST_F(Startup, AutoSaveTimerTakesTheValuersIntervalAlsoWithAFile) {
    const std::string file = MakeTempDir("cmd") + "/Nový.pos";
    struct Case {
        double minutes;
        bool withFile;
        bool active;
        int interval;
    };
    const Case cases[] = {
        {5.0, false, true, 300000}, {0.5, false, true, 30000}, {1.25, false, true, 75000},
        {1.25, true, true, 75000},  {0.0, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minutes);
        TFMainWindow window;
        // Stored before StartUp, which sets the timer from it.
        GetOptions(OPT_PROGRAM)->SetDouble("Interval AS", c.minutes);
        StartUp(&window, c.withFile ? Utf8ToVX(file.c_str()) : TVXString());
        EXPECT_EQ(window.Timer->isActive(), c.active);
        if (c.active) {
            // An inactive timer's interval means nothing, so it is left unchecked.
            EXPECT_EQ(window.Timer->interval(), c.interval);
        }
        // The options belong to the process and not to the window, so they are released here and
        // the next case does not inherit the changed record.
        FreeOptions();
    }
}

TEST_F(Startup, ANewProfileGetsTheDefaultFolderOfItsAppraisals) {
    FreeOptions();
    const std::string reports = VXToUtf8(GetDefaultReportsDir());
    // Removes the folder with all it holds, so that finding it afterwards proves that StartUp
    // created it.
    std::filesystem::remove_all(reports);
    TFMainWindow window;
    StartUp(&window, TVXString());
    EXPECT_TRUE(std::filesystem::is_directory(reports));
    // Creating the folder is not enough; its path must also be stored in the options.
    EXPECT_EQ(VXToUtf8(GetOptions(OPT_ADRESAR)->GetString("Adresar")), reports);
    FreeOptions();
}

// The probe reads a fixed layout: a title padded with zeros to 28 bytes, then two bytes that give
// the result. It needs neither the fixture nor a window.
TEST(StartupProbe, OlderProgramHeader) {
    const std::string dir = MakeTempDir("probe");
    struct Case {
        const char* name;
        std::string bytes;
        int expected;
    };
    const std::string header = Utf8ToCp1250("Posudek o ceně nemovitosti");
    // The title has 26 characters, one byte each in cp1250, so two zeros are added. In UTF-8 it
    // would be 27 bytes, which is why it is converted first.
    const std::string padded = header + std::string(28 - header.size(), '\0');
    // With the second byte zero, the first is returned up to 0x20, so 07 00 gives 7 and 20 00
    // gives 32. One more, 21 00, gives 240, and so does a second byte that is not zero. The fifth
    // case has the right length of 30 but another text and gives 0, as does the empty file.
    const Case cases[] = {
        {"a", padded + std::string("\x07\x00", 2), 7},
        {"f", padded + std::string("\x07\x01", 2), 240},
        {"b", padded + std::string("\x21\x00", 2), 240},
        {"c", padded + std::string("\x20\x00", 2), 32},
        {"d", std::string(30, 'x'), 0},
        {"e", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(dir + "/" + c.name, c.bytes);
        EXPECT_EQ(ProbeOldReviewHeader(Utf8ToVX((dir + "/" + c.name).c_str())), c.expected);
    }
    // A file that cannot be opened is an exception, unlike an empty file, which gives 0.
    EXPECT_THROW(ProbeOldReviewHeader(Utf8ToVX((dir + "/none").c_str())), EVXException);
}

} // namespace

// The service table is a local one, but the collection its slots work on is global. The test
// therefore has to end with FreeStyleCollection, which sets it back to null.
TEST(StartupStyles, TheSlotsMakeLoadAndFreeTheGlobalCollection) {
    TStartupServices services;
    InstallStyleServices(services);
    services.LoadSystemStyles("nowhere.ini"); // before the collection: nothing happens
    services.CreateStyleCollection();
    ASSERT_TRUE(GlobalStyleCollection());
    services.LoadSystemStyles(TVXString(TRX_TEST_SOURCE_DIR "/../../data/vxstyles.ini"));
    // Tied to the contents of the shipped vxstyles.ini: seven styles, the last of them at index 6
    // marked as a system style. A style added to that file changes these numbers.
    EXPECT_EQ(GlobalStyleCollection()->Count(), 7);
    EXPECT_EQ(GlobalStyleCollection()->Items(6)->Tag, stSystem);
    services.FreeStyleCollection();
    EXPECT_FALSE(GlobalStyleCollection());
}

// Start-up completes the valuation units' kinds before the catalogue lists them and makes the print
// settings record, which shutdown releases.
TEST_F(Startup, KindsAreCompletedAndPrintSettingsLiveUntilShutdown) {
    // A window separate from the fixture's, because StartUp and ShutDown are called here as a pair
    // on the same one.
    TFMainWindow window;
    StartUp(&window, TVXString());
    for (const char* name : {"Studna", "Hrbitov", "Uprava", "Stavba z více konstrukčních systémů",
                             "Stavba s víceúčelovým užitím", "Pozemky 1", "Pozemky 8"}) {
        SCOPED_TRACE(name);
        TVXMVariant* v = TVXRegReviewHierarchy::FindVariant(Utf8ToVX(name).c_str());
        ASSERT_NE(v, nullptr);
        // A kind that is merely declared is already found by name, so the lookup alone would not
        // show that start-up completed it.
        EXPECT_FALSE(IsDeclaredVariant(v));
    }
    // The title page's surcharge classes come from the land tables, by decree.
    EXPECT_EQ(SurchargeClassIndex(21, 13), 4);
    // The same first argument gives another index under another decree: 21 is 4 under 13 and 3
    // under 3.
    EXPECT_EQ(SurchargeClassIndex(21, 3), 3);
    // The service pointer may itself be empty, so it is tested before its record is asked for. The
    // record belongs to the service and must not be used after ShutDown below.
    TVXDataClassObject* record =
        StartupServices().PrintSettings ? StartupServices().PrintSettings->Record() : nullptr;
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(TVXDataClass::FindDataClass("DC_TISK"), record->GetDataClass());
    EXPECT_EQ(record->GetByte("ROZSAH"), 0);
    EXPECT_EQ(record->GetByte("STRANKY"), 0);
    EXPECT_EQ(record->GetByte("POCET_KOPII"), 1);
    ShutDown(&window);
    EXPECT_FALSE(StartupServices().PrintSettings);
    // The record's class must be gone from the register too, so that a later start-up can make it
    // again.
    EXPECT_EQ(TVXDataClass::FindDataClass("DC_TISK"), nullptr);
}

// The status slots install the main window's hooks, disable its document commands and show the
// editor panels; the window takes its hooks back when it goes.
TEST_F(Startup, StatusSlotsInstallTheHooksAndShowTheEditorPanels) {
    // A reference to the process-wide table, not a copy, so the slots filled here are the ones
    // StartUp calls.
    TStartupServices& services = StartupServices();
    InstallStatusServices(services);
    {
        // The inner block ends the window's life before the hooks are checked again. Its
        // destructor has to clear them, or they would go on calling into a window that no longer
        // exists.
        TFMainWindow window;
        window.resize(900, 600);
        // Enabled beforehand, so that finding it disabled after StartUp shows the slot's work and
        // not the button's initial state.
        window.BPaste->setEnabled(true);
        StartUp(&window, TVXString());
        EXPECT_EQ(Globals->OnControlActive, &TFMainWindow::ControlActivated);
        EXPECT_EQ(Globals->OnDataChanged, &TFMainWindow::DataChanged);
        EXPECT_EQ(Globals->OnFormActive, &TFMainWindow::FormActivated);
        EXPECT_FALSE(window.BPaste->isEnabled());
        QStringList panels;
        for (int i = 0; i < window.VXStatusBar1->PanelCount(); ++i)
            panels << window.VXStatusBar1->PanelText(i);
        EXPECT_EQ(panels, QStringList({"PageLayout", "DisplayFieds", QString::fromUtf8("Stránka 1/1")}));
        ShutDown(&window);
    }
    EXPECT_EQ(Globals->OnControlActive, nullptr);
    EXPECT_EQ(Globals->OnDataChanged, nullptr);
    // The slots outlive the window, so they are emptied for the tests that run after this one in
    // the same process.
    services.InstallStatusHandlers = nullptr;
    services.DisableDocumentCommands = nullptr;
    services.UpdateStatusBar = nullptr;
}

// "Editor zásobníku textů" of "Nástroje" opens the store editor in the main window's area with
// the tool bar's picture; the command a second time brings the same window forward, and closing
// the window's frame frees it.
TEST_F(Startup, TheTextStoreEditorOpensFromTheToolsMenu) {
    TFMainWindow window;
    window.resize(900, 600);
    StartUp(&window, TVXString());
    {
        // The text store is made before the command runs and lives in a block of its own, so it
        // outlasts the editor that shows it and is gone before ShutDown.
        TZasobnikTextu store;
        // Found by its object name and triggered as the menu would do it, so the test also covers
        // the connection between the command and the editor.
        QAction* command = window.findChild<QAction*>("MEditorZasobniku");
        ASSERT_NE(command, nullptr);
        command->trigger();
        TFZasobnikEdit* editor = WZasobnikEdit();
        ASSERT_NE(editor, nullptr);
        // The editor is wrapped in a frame of the window area. Placement, icon and closing belong
        // to that frame, so the checks go through it.
        auto* sub = qobject_cast<QMdiSubWindow*>(editor->parentWidget());
        ASSERT_NE(sub, nullptr);
        EXPECT_EQ(sub->mdiArea(), window.MdiArea);
        EXPECT_FALSE(sub->windowIcon().isNull());
        EXPECT_EQ(editor->VXTreeView1->Tree()->topLevelItemCount(), 47);
        // Triggered again while the editor is open: the pointer and the number of frames must stay
        // the same, and the frame must be the active one.
        command->trigger();
        EXPECT_EQ(WZasobnikEdit(), editor);
        EXPECT_EQ(window.MdiArea->subWindowList().size(), 1);
        EXPECT_EQ(window.MdiArea->activeSubWindow(), sub);
        // Closing its frame frees it; the next command makes a new one.
        sub->close();
        // Closing merely posts the deletion, and Qt delays such events until control returns to
        // the event loop. Sending them here carries out the deletion before the checks.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(WZasobnikEdit(), nullptr);
        EXPECT_TRUE(window.MdiArea->subWindowList().empty());
    }
    ShutDown(&window);
}

namespace {

// The decree appraisal of the run command with the sample profile written at build time: its
// preview shows the sample report, and its PDF reads back.
TEST_F(Startup, SampleDecreeReportPreviewsAndExportsToPdf) {
    // Works with the fixture's window, for which StartUp was not called, so the profile, the
    // record classes and the report functions are set up by hand before the new appraisal is made.
    TVXReporter& r = *main->VXReporter1;
    r.ProfileFileName = TRX_SAMPLE_PROFILE_DIR "/sysprof.dat";
    r.VariantFileName = TRX_SAMPLE_PROFILE_DIR "/sysvar.rtf";
    r.InitProfiles(true, false);
    // The template records and report functions, as the program's start-up registers them.
    RegisterTemplateDataClasses();
    RegisterReportFunctions(&r);
    GetOptions(OPT_USER)->SetString("Vypracoval", Utf8ToVX("Ing. Jiří Šťastný"));
    main->New();
    auto* review = dynamic_cast<TVXReview*>(main->TamApplication->ActiveDocument);
    ASSERT_NE(review, nullptr);
    review->ReviewData.SetString("Název"_vx.c_str(), Utf8ToVX("Rodinný dům čp. 12"));
    review->ReviewData.SetString("Objednatel.Jmeno", Utf8ToVX("Jana"));
    review->ReviewData.SetString("Objednatel.Prijmeni", Utf8ToVX("Horáková"));
    // A figure left in the item gives way to the sum of the objects' prices: none here.
    review->ReviewData.SetDouble("Cena odhadu", 2600000.0);
    review->ReviewData.GetRichText("Účel posudku"_vx.c_str())
        ->SetRtfText("{\\rtf1\\ansi\\ansicpg1250 \\pard Zji\\'9at\\'ecn\\'ed obvykl\\'e9 ceny pro "
                     "\\'fa\\'e8ely prodeje.\\par}");

    // The preview opens as a document of its own and becomes the active one, which is why the next
    // line reads ActiveDocument again and expects another class.
    main->findChild<QAction*>("MProhlednout")->trigger();
    auto* preview = dynamic_cast<TVXTextDocument*>(main->TamApplication->ActiveDocument);
    ASSERT_NE(preview, nullptr);
    auto* window = dynamic_cast<TFTextEditor*>(preview->Window);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Mode(), 1);
    const QString shown = window->VXRichText1->Internal()->toPlainText();
    for (const char* line : {"ZNALECKÝ POSUDEK", "o ceně nemovitosti", "Rodinný dům čp. 12"})
        EXPECT_NE(shown.indexOf(QString::fromUtf8(line)), -1) << line << "\n" << shown.toStdString();

    // The preview is active at this point. PDFCreate is given a path and no document, so the
    // appraisal's window is brought forward first.
    main->TamApplication->ChangeActiveWnd(review->Window);
    const std::string pdf = MakeTempDir("sample") + "/posudek.pdf";
    ASSERT_TRUE(main->PDFCreate(Utf8ToVX(pdf.c_str()), true));
    // Error output is merged into the text, so a failing tool explains itself in the message of
    // the failed check.
    const std::string text = Squeezed(RunCommand("pdftotext -layout '" + pdf + "' - 2>&1"));
    for (const char* expected :
         {"ZNALECKÝ POSUDEK", "o ceně nemovitosti Rodinný dům čp. 12", "Objednatel: Jana Horáková",
          "Vypracoval: Ing. Jiří Šťastný", "Účel posudku Zjištění obvyklé ceny pro účely prodeje.",
          "Cena celkem 0,- Kč"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    // Leaves a small picture of the first page in the sandbox for looking at. Nothing is checked
    // here, so a missing pdftoppm does not fail the test.
    std::filesystem::create_directories(SandboxDir() + "/grabs");
    RunCommand("pdftoppm -r 60 -png -f 1 -l 1 '" + pdf + "' '" + SandboxDir() + "/grabs/vyhlaska'");
}

// Under the C locale (no Czech locale on the machine) the program still shows Czech forms.
TEST_F(Startup, CzechFormsWhateverTheSystemLocale) {
    // Set to C first, so that the Czech forms found below can come just from SetProgramLocale and
    // not from the machine.
    QLocale::setDefault(QLocale::c());
    SetProgramLocale();
    {
        TFKalendar calendar(main.get());
        calendar.Calendar->setSelectedDate(QDate(2026, 12, 17));
        calendar.show();
        QApplication::processEvents();
        // These are the object names Qt gives the parts of its calendar. Should they change, the
        // assertion below reports it before the pointers are used.
        auto* month = calendar.Calendar->findChild<QToolButton*>("qt_calendar_monthbutton");
        auto* year = calendar.Calendar->findChild<QToolButton*>("qt_calendar_yearbutton");
        ASSERT_TRUE(month && year);
        EXPECT_EQ((month->text() + ' ' + year->text()).toStdString(), "prosinec 2026");
        EXPECT_EQ(calendar.Calendar->locale().dayName(1, QLocale::ShortFormat).toStdString(), "po");
        TVXStringEdit edit(main.get());
        // The edit starts with other text, so the result also shows that the transfer replaces the
        // content and does not append to it.
        edit.setText("stary text");
        calendar.SetTarget(&edit);
        calendar.Transfer();
        EXPECT_EQ(edit.text().toStdString(), "17.12.2026");
    }
    {
        GetOptions(OPT_PROGRAM)->SetBool("Calc special", true);
        // A second recorder for this block, so that the check for no messages covers the
        // calculator alone.
        MessageBoxRecorder quiet(IDOK);
        TFCalc* calc = OpenCalculator(nullptr);
        ASSERT_NE(calc, nullptr);
        auto* prism = calc->findChild<TVXButton*>("BTeleso1");
        ASSERT_NE(prism, nullptr);
        QTest::mouseClick(prism, Qt::LeftButton);
        // The first side is typed with a decimal comma. The volume is 12.5 * 1 * 1 = 12.5 and is
        // listed as "12,50", so the comma has to be understood on input and used on output.
        const char* const sides[] = {"12,5", "1", "1"};
        for (int i = 0; i < 3; ++i)
            calc->ParamEdit[i]->setText(sides[i]);
        QTest::mouseClick(calc->BPridat, Qt::LeftButton);
        ASSERT_EQ(calc->VXListView1->topLevelItemCount(), 1);
        EXPECT_EQ(calc->VXListView1->topLevelItem(0)->text(1).toStdString(), "12,50");
        EXPECT_TRUE(quiet.Shown().empty());
        // The calculator was opened without a target and is not closed by anything else in this
        // test, so it is deleted here.
        delete WCalc().data();
    }
    // The default locale is process-wide and would otherwise carry over into later tests.
    QLocale::setDefault(QLocale::c());
}

// The report window with the program's own section frames.
class StartupWithSections : public Startup {
protected:
    // Called from the base SetUp just before the catalogue is built. The current page creator is
    // remembered first, because the two installers put their own in its place.
    void InstallSections() override {
        previous = MethodologyHooks().FindPageCreator;
        InstallTextSectionFrames();
        InstallReportSectionFrames();
    }
    void TearDown() override {
        // The base goes first: the window and the catalogue made with these frames are released
        // before the page creator is put back.
        Startup::TearDown();
        MethodologyHooks().FindPageCreator = previous;
    }
    // Calls the side bar's click handler directly, as a choice of the entry would. The result is
    // null both when the caption is not listed and when the section's frame is not a text editor.
    TFTextEditorFrame* ShowSection(TFPosudekBar* window, const char* caption) {
        for (int i = 0; i < window->dxSideBar1->count(); ++i)
            if (window->dxSideBar1->item(i)->text() == QString::fromUtf8(caption)) {
                window->dxSideBar1ItemClick(window->dxSideBar1->item(i));
                return dynamic_cast<TFTextEditorFrame*>(window->CurrentFrame);
            }
        return nullptr;
    }
    TVXReviewInterfaceItem::PageCreator (*previous)(const char*, const char*) = nullptr;
};

// The names of the record classes a stored appraisal holds, each as often as it occurs.
std::multiset<std::string> StoredClasses(const std::string& bytes) {
    // Scans the raw bytes without knowing the file's format. A name runs from "DC_" through
    // capitals, digits and underscores, and the first other byte ends it. A multiset keeps the
    // repeats, so a lost or doubled record shows up as well as a missing kind.
    std::multiset<std::string> names;
    for (size_t at = bytes.find("DC_"); at != std::string::npos; at = bytes.find("DC_", at + 3)) {
        size_t end = at;
        // The casts to unsigned char are required, as the character functions are undefined for
        // negative values and the file holds arbitrary bytes.
        while (end < bytes.size() &&
               (std::isupper(static_cast<unsigned char>(bytes[end])) ||
                std::isdigit(static_cast<unsigned char>(bytes[end])) || bytes[end] == '_'))
            ++end;
        names.insert(bytes.substr(at, end - at));
    }
    return names;
}

// The sample appraisal opened as a first run opens it, every section looked at, saved by the
// program and read again: every item of every record and list is as it was, the ownership
// sheet's owners too.
TEST_F(StartupWithSections, ReSavedSampleAppraisalKeepsEveryItem) {
    // Saving overwrites the opened file, so the test works on a copy and the sample stays as it
    // is.
    const std::string copy = MakeTempDir("sample") + "/vzorovy-posudek.pos";
    std::filesystem::copy_file(TRX_SAMPLE_APPRAISAL, copy);
    const std::string before = ReadBytes(copy);
    main->TamApplication->OpenDocument(Utf8ToVX(copy.c_str()));
    auto* doc = dynamic_cast<TVXReview*>(main->TamApplication->ActiveDocument);
    ASSERT_NE(doc, nullptr);
    auto* window = dynamic_cast<TFPosudekBar*>(doc->Window);
    ASSERT_NE(window, nullptr);
    ASSERT_GT(window->dxSideBar1->count(), 3);
    // Visiting each section makes its frame load its data and hand it back when it is left, the
    // moment at which an item could be altered without any typing.
    for (int i = 0; i < window->dxSideBar1->count(); ++i)
        window->dxSideBar1ItemClick(window->dxSideBar1->item(i));
    // Going back to the first entry makes the last section be left too, before the save.
    window->dxSideBar1ItemClick(window->dxSideBar1->item(0));
    // Looking at the sections changes nothing, so the appraisal is marked changed by hand for the
    // save to have a reason to write.
    doc->MarkChanged();
    ASSERT_TRUE(main->SaveReview(doc));
    const std::string after = ReadBytes(copy);
    // The checks go from coarse to fine. The class names and the size give a readable hint, while
    // the last one compares each byte and prints a sentence in place of the binary content.
    EXPECT_EQ(StoredClasses(after), StoredClasses(before));
    EXPECT_EQ(after.size(), before.size());
    EXPECT_TRUE(after == before) << "the re-saved appraisal differs from the sample";
    // And it reads back as a whole appraisal.
    TFileStream file(Utf8ToVX(copy.c_str()), fmOpenRead);
    TVXReview again;
    again.Read(&file);
    // Nothing may be left over after reading. Remaining bytes would mean that the reader and the
    // writer disagree about the file's structure.
    EXPECT_EQ(file.Remaining(), 0);
    const TVXList* owners = again.ReviewData.GetList("Vlastnici");
    ASSERT_NE(owners, nullptr);
    EXPECT_EQ(owners->Count(), 1u);
    doc->Saved = true;
}

// The decree report of a new appraisal holds what the valuer typed into "Úvod", "Nález" and
// "Závěr", in the report's body font, and the expert's name from the user data.
TEST_F(StartupWithSections, SampleReportHoldsTheTypedSectionsInTheBodyFont) {
    TVXReporter& r = *main->VXReporter1;
    r.ProfileFileName = TRX_SAMPLE_PROFILE_DIR "/sysprof.dat";
    r.VariantFileName = TRX_SAMPLE_PROFILE_DIR "/sysvar.rtf";
    r.InitProfiles(true, false);
    // The template records and report functions, as the program's start-up registers them.
    RegisterTemplateDataClasses();
    RegisterReportFunctions(&r);
    TVXDataObject* user = GetOptions(OPT_USER);
    // The options may already hold an expert's record, which is then kept. A new one is made when
    // it is missing or is the empty placeholder, since the dotted names below need a real record
    // to write to.
    if (!user->GetDataObject("Znalec") || user->GetDataObject("Znalec")->IsDataEmptyObject())
        user->CreateDataObject("Znalec");
    user->SetString("Znalec.Titul pred", "Ing."_vx);
    user->SetString("Znalec.Jmeno", "Jiří"_vx);
    user->SetString("Znalec.Prijmeni", "Šťastný"_vx);
    MethodologyHooks().StartupAppearance = 0;
    main->New();
    auto* review = dynamic_cast<TVXReview*>(main->TamApplication->ActiveDocument);
    ASSERT_NE(review, nullptr);
    // Gives the report's "Objednatel:" line something to show; that word later serves as the
    // measure of the body font.
    review->ReviewData.SetString("Objednatel.Jmeno", Utf8ToVX("Jana"));
    auto* window = dynamic_cast<TFPosudekBar*>(review->Window);
    ASSERT_NE(window, nullptr);
    // Qt gives keyboard focus within the active window. Without this, focusWidget below could be
    // null and the typing would have no target.
    QApplication::setActiveWindow(main.get());
    const struct {
        // The first word of each text is later looked up in the PDF and put into a regular
        // expression, so it must be free of special characters and must not occur earlier in the
        // report.
        const char* caption;
        const char* typed;
    } sections[] = {{"Úvod", "Prohlidka probehla za deste"},
                    {"Nález", "Stavba je podsklepena"},
                    {"Závěr", "Hodnota odpovida mistu"}};
    for (const auto& section : sections) {
        TFTextEditorFrame* frame = ShowSection(window, section.caption);
        ASSERT_NE(frame, nullptr) << section.caption;
        frame->VXRichText1->SetFocus();
        QApplication::processEvents();
        // The keys go to whichever widget has the focus, as real typing does, and not to a widget
        // picked by the test.
        QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(section.typed));
        QApplication::processEvents();
    }
    // Leaves the last typed section before the export, so its text reaches the appraisal as the
    // others' did when the next section was shown.
    window->dxSideBar1ItemClick(window->dxSideBar1->item(0));

    const std::string pdf = MakeTempDir("typed") + "/posudek.pdf";
    ASSERT_TRUE(main->PDFCreate(Utf8ToVX(pdf.c_str()), true));
    const std::string text = RunCommand("pdftotext -layout '" + pdf + "' - 2>&1");
    EXPECT_NE(Squeezed(text).find("Vypracoval: Ing. Jiří Šťastný"), std::string::npos) << text;
    // Each word's box height follows its font: the typed words stand as high as the body's.
    const std::string boxes = RunCommand("pdftotext -bbox '" + pdf + "' - 2>&1");
    // Measures a word by its box in pdftotext's output, taking the first match: yMin 100.0 and
    // yMax 112.5 give 12.5. A word that is not found gives -1, which cannot come near the positive
    // body height and so fails the comparison.
    const auto height = [&](const std::string& word) {
        const std::regex box("yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"([0-9.]+)\">" + word + "</word>");
        std::smatch m;
        if (!std::regex_search(boxes, m, box)) return -1.0;
        return std::stod(m[2].str()) - std::stod(m[1].str());
    };
    const double body = height("Objednatel:");
    ASSERT_GT(body, 0) << boxes;
    for (const auto& section : sections) {
        EXPECT_NE(text.find(section.typed), std::string::npos) << section.typed << "\n" << text;
        const std::string first = std::string(section.typed).substr(0, std::string(section.typed).find(' '));
        // The tolerance allows for rounding. A section kept in an editor font of another size
        // would give a box that differs by more.
        EXPECT_NEAR(height(first), body, 0.5) << first;
    }
    // The appraisal was changed but not stored. Marked as saved, it raises no question when its
    // window closes.
    review->Saved = true;
}

} // namespace
