#include "CatalogueRegistry.h"
#include "CatalogueVariants.h"
#include "Cp1250.h"
#include "DecreeMethodologies.h"
#include "MainWindow.h"
#include "MarketMethodologies.h"
#include "ModelRegistration.h"
#include "Options.h"
#include "Posudek.h"
#include "ProgramFolders.h"
#include "Review.h"
#include "ServerLibrary.h"
#include "Startup.h"
#include "StartupServices.h"
#include "TestUtils.h"
#include "TextDocument.h"
#include "Tisk.h"
#include "VXAppStatus.h"
#include "VXConfig.h"
#include "VXControlsInit.h"
#include "VXDataClassObject.h"
#include "VXDataObject.h"
#include "VXException.h"
#include "VXFiles.h"
#include "VXMessageBox.h"
#include "VXRegistry.h"
#include "VXReporter.h"
#include "VXRichText.h"
#include "VXStatusBar.h"
#include "VXStyleCollection.h"
#include "VXWinControl.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QTimer>

#include <cstdio>
#include <filesystem>
#include <memory>

using namespace testutils;

namespace {

class Startup : public ::testing::Test {
protected:
    void SetUp() override {
        VXLibraryInit();
        InitGlobals();
        InitVXControls();
        RegisterAppraisalModel();
        CallServerEntry(TRX_LEXIKON_SERVER, "DllRegisterServer");
        BuildMethodologyCatalogue();
        InstallReportWindows();
        main = std::make_unique<TFMainWindow>();
    }
    void TearDown() override {
        main.reset();
        FreeOptions();
        TVXRegReviewHierarchy::Clear();
        ForgetMethodologyCatalogue();
    }
    // A recovery file of an appraisal, written by the document base itself.
    std::string PlantRecoveryFile(const std::string& name, const char* fileName) {
        const std::string dir = MakeTempDir("recovery");
        TVXReview review(GetMethodologyVyhlaska003());
        review.FileName = fileName;
        const std::string path = dir + "/" + name;
        review.WriteToAutoSaveStreamWH(Utf8ToVX(path.c_str()));
        review.FlushAutoSaveStream();
        return path;
    }
    std::unique_ptr<TFMainWindow> main;
    MessageBoxRecorder boxes{IDNO};
};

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

TEST_F(Startup, UnusableRecoveryFilesAreSkipped) {
    const std::string dir = MakeTempDir("bad");
    WriteBytes(dir + "/Poskozeny.pos", std::string("\x09\x00\x00\x00TVXReview\xFF\xFF", 15));
    WriteBytes(dir + "/Cizi.pos", std::string("\x09\x00\x00\x00TVXObject\x00\x00\x00\x00", 17));
    EXPECT_FALSE(ReopenRecoveryFile(Utf8ToVX((dir + "/Poskozeny.pos").c_str())));
    EXPECT_FALSE(ReopenRecoveryFile(Utf8ToVX((dir + "/Cizi.pos").c_str())));
    EXPECT_FALSE(ReopenRecoveryFile(Utf8ToVX((dir + "/Chybi.pos").c_str())));
    EXPECT_EQ(main->TamApplication->GetDocumentCount(), 0);
    EXPECT_TRUE(boxes.Shown().empty());
}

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
    doc->FileName = Utf8ToVX(file.c_str());
    program->SetBool("Auto save", true);
    EXPECT_TRUE(doc->Window->CloseQuery());
    EXPECT_EQ(boxes.Shown().size(), 2u);
    EXPECT_TRUE(doc->Saved);
    EXPECT_GT(ReadBytes(file).size(), 0u);
    ASSERT_FALSE(main->TamApplication->MRUList.empty());
    EXPECT_EQ(main->TamApplication->MRUList[0], doc->FileName);
}

TEST_F(Startup, MainWindowTakesItsStoredPlacement) {
    const std::string ini = VXToUtf8(GetDialogsIniPath());
    struct Case {
        const char* name;
        std::string text;
        bool maximized;
        QRect geometry; // checked when not maximised
    };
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
        std::filesystem::remove(ini);
        if (!c.text.empty()) WriteBytes(ini, c.text);
        TFMainWindow window;
        PlaceMainWindow(&window);
        EXPECT_EQ(window.windowState().testFlag(Qt::WindowMaximized), c.maximized);
        if (!c.maximized) {
            EXPECT_EQ(window.geometry(), c.geometry);
        }
    }
}

TEST_F(Startup, ImportMenuListsTheRegisteredFilters) {
    FillImportMenu(main.get());
    EXPECT_FALSE(main->BImportMain->isEnabled());
    EXPECT_TRUE(main->BImportMain->actions().isEmpty());

    for (const char* name : {"Beta", "alfa"}) {
        TVXRegistry reg;
        reg.SetAccess(0x100);
        ASSERT_TRUE(reg.OpenKey(HKEY_LOCAL_MACHINE, TVXString("Software\\VEXOR-KYV\\Filtry\\") + name, true));
        reg.WriteString("Name", TVXString("Filtr ") + name);
        reg.WriteString("Path", TVXString("/opt/filtry/") + name + ".so");
        reg.CloseKey();
    }
    TFMainWindow fresh;
    FillImportMenu(&fresh);
    EXPECT_TRUE(fresh.BImportMain->isEnabled());
    ASSERT_EQ(fresh.BImportMain->actions().size(), 2);
    // In the registry's order: names without regard to case.
    EXPECT_EQ(fresh.BImportMain->actions()[0]->text(), "Filtr alfa");
    EXPECT_EQ(fresh.BImportMain->actions()[1]->text(), "Filtr Beta");
    EXPECT_EQ(fresh.FilterMenuItems[0], fresh.BImportMain->actions()[0]);
    EXPECT_EQ(std::string(fresh.FilterPaths[1].c_str()), "/opt/filtry/Beta.so");
    EXPECT_EQ(fresh.FilterMenuItems[2], nullptr);
}

TEST_F(Startup, ATwentyFirstFilterIsNotOffered) {
    for (int i = 1; i <= 21; ++i) {
        char name[16];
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
    ASSERT_EQ(fresh.BImportMain->actions().size(), TFMainWindow::kFilterSlots);
    // In the registry's order, the last entry is left out.
    EXPECT_EQ(fresh.FilterMenuItems[19], fresh.BImportMain->actions()[19]);
    for (QAction* item : fresh.BImportMain->actions())
        EXPECT_NE(item->text(), "Filtr F21");
}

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
        GetOptions(OPT_PROGRAM)->SetDouble("Interval AS", c.minutes);
        StartUp(&window, c.withFile ? Utf8ToVX(file.c_str()) : TVXString());
        EXPECT_EQ(window.Timer->isActive(), c.active);
        if (c.active) {
            EXPECT_EQ(window.Timer->interval(), c.interval);
        }
        FreeOptions();
    }
}

TEST_F(Startup, ANewProfileGetsTheDefaultFolderOfItsAppraisals) {
    FreeOptions();
    const std::string reports = VXToUtf8(GetDefaultReportsDir());
    std::filesystem::remove_all(reports);
    TFMainWindow window;
    StartUp(&window, TVXString());
    EXPECT_TRUE(std::filesystem::is_directory(reports));
    EXPECT_EQ(VXToUtf8(GetOptions(OPT_ADRESAR)->GetString("Adresar")), reports);
    FreeOptions();
}

TEST(StartupProbe, OlderProgramHeader) {
    const std::string dir = MakeTempDir("probe");
    struct Case {
        const char* name;
        std::string bytes;
        int expected;
    };
    const std::string header = Utf8ToCp1250("Posudek o ceně nemovitosti");
    const std::string padded = header + std::string(28 - header.size(), '\0');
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
    EXPECT_THROW(ProbeOldReviewHeader(Utf8ToVX((dir + "/none").c_str())), EVXException);
}

} // namespace

TEST(StartupStyles, TheSlotsMakeLoadAndFreeTheGlobalCollection) {
    TStartupServices services;
    InstallStyleServices(services);
    services.LoadSystemStyles("nowhere.ini"); // before the collection: nothing happens
    services.CreateStyleCollection();
    ASSERT_TRUE(GlobalStyleCollection());
    services.LoadSystemStyles(TVXString(TRX_TEST_SOURCE_DIR "/../../data/vxstyles.ini"));
    EXPECT_EQ(GlobalStyleCollection()->Count(), 7);
    EXPECT_EQ(GlobalStyleCollection()->Items(6)->Tag, stSystem);
    services.FreeStyleCollection();
    EXPECT_FALSE(GlobalStyleCollection());
}

// Start-up completes the valuation units' kinds before the catalogue lists them and makes the print
// settings record, which shutdown releases.
TEST_F(Startup, KindsAreCompletedAndPrintSettingsLiveUntilShutdown) {
    TFMainWindow window;
    StartUp(&window, TVXString());
    for (const char* name : {"Studna", "Hrbitov", "Uprava", "Stavba z více konstrukčních systémů",
                             "Stavba s víceúčelovým užitím"}) {
        SCOPED_TRACE(name);
        TVXMVariant* v = TVXRegReviewHierarchy::FindVariant(Utf8ToVX(name).c_str());
        ASSERT_NE(v, nullptr);
        EXPECT_FALSE(IsDeclaredVariant(v));
    }
    TVXDataClassObject* record =
        StartupServices().PrintSettings ? StartupServices().PrintSettings->Record() : nullptr;
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(TVXDataClass::FindDataClass("DC_TISK"), record->GetDataClass());
    EXPECT_EQ(record->GetByte("ROZSAH"), 0);
    EXPECT_EQ(record->GetByte("STRANKY"), 0);
    EXPECT_EQ(record->GetByte("POCET_KOPII"), 1);
    ShutDown(&window);
    EXPECT_FALSE(StartupServices().PrintSettings);
    EXPECT_EQ(TVXDataClass::FindDataClass("DC_TISK"), nullptr);
}

// The status slots install the main window's hooks, disable its document commands and show the
// editor panels; the window takes its hooks back when it goes.
TEST_F(Startup, StatusSlotsInstallTheHooksAndShowTheEditorPanels) {
    TStartupServices& services = StartupServices();
    InstallStatusServices(services);
    {
        TFMainWindow window;
        window.resize(900, 600);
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
    services.InstallStatusHandlers = nullptr;
    services.DisableDocumentCommands = nullptr;
    services.UpdateStatusBar = nullptr;
}

namespace {

// The decree appraisal of the run command with the sample profile written at build time: its
// preview shows the sample report, and its PDF reads back.
TEST_F(Startup, SampleDecreeReportPreviewsAndExportsToPdf) {
    TVXReporter& r = *main->VXReporter1;
    r.ProfileFileName = TRX_SAMPLE_PROFILE_DIR "/sysprof.dat";
    r.VariantFileName = TRX_SAMPLE_PROFILE_DIR "/sysvar.rtf";
    r.InitProfiles(true, false);
    GetOptions(OPT_USER)->SetString("Vypracoval", Utf8ToVX("Ing. Jiří Šťastný"));
    main->New();
    auto* review = dynamic_cast<TVXReview*>(main->TamApplication->ActiveDocument);
    ASSERT_NE(review, nullptr);
    review->ReviewData.SetString("Název"_vx.c_str(), Utf8ToVX("Rodinný dům čp. 12"));
    review->ReviewData.SetString("Objednatel.Jmeno", Utf8ToVX("Jana"));
    review->ReviewData.SetString("Objednatel.Prijmeni", Utf8ToVX("Horáková"));
    review->ReviewData.SetDouble("Cena odhadu", 2600000.0);
    review->ReviewData.GetRichText("Účel posudku"_vx.c_str())
        ->SetRtfText("{\\rtf1\\ansi\\ansicpg1250 \\pard Zji\\'9at\\'ecn\\'ed obvykl\\'e9 ceny pro "
                     "\\'fa\\'e8ely prodeje.\\par}");

    main->findChild<QAction*>("MProhlednout")->trigger();
    auto* preview = dynamic_cast<TVXTextDocument*>(main->TamApplication->ActiveDocument);
    ASSERT_NE(preview, nullptr);
    auto* window = dynamic_cast<TFTextEditor*>(preview->Window);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Mode(), 1);
    const QString shown = window->VXRichText1->Internal()->toPlainText();
    EXPECT_NE(shown.indexOf(QString::fromUtf8("Znalecký posudek o ceně nemovitosti")), -1)
        << shown.toStdString();

    main->TamApplication->ChangeActiveWnd(review->Window);
    const std::string pdf = MakeTempDir("sample") + "/posudek.pdf";
    ASSERT_TRUE(main->PDFCreate(Utf8ToVX(pdf.c_str()), true));
    const std::string text = RunCommand("pdftotext -layout '" + pdf + "' - 2>&1");
    for (const char* expected : {"Znalecký posudek o ceně nemovitosti", "Rodinný dům čp. 12", "Jana Horáková",
                                 "Vypracoval: Ing. Jiří Šťastný", "Zjištění obvyklé ceny pro účely prodeje.",
                                 "Cena celkem: 2 600 000,- Kč"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    std::filesystem::create_directories(SandboxDir() + "/grabs");
    RunCommand("pdftoppm -r 60 -png -f 1 -l 1 '" + pdf + "' '" + SandboxDir() + "/grabs/vyhlaska'");
}

} // namespace
