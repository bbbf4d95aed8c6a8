// The savings bank's exports: recipients, subject and reasons of the e-mail, the temporary copies
// of the supporting documents, the package archive read back with unzip, and the commands.

#include "BankExport.h"
#include "BankSettings.h"
#include "CatalogueRegistry.h"
#include "EstimateData.h"
#include "FKatastr.h"
#include "Grab.h"
#include "JudgedMessage.h"
#include "Mail.h"
#include "MailThread.h"
#include "MainWindow.h"
#include "MarketMethodologies.h"
#include "MethodologyCallbacks.h"
#include "ModelRegistration.h"
#include "Options.h"
#include "OwnershipRecords.h"
#include "Posudek.h"
#include "ProgramTestSetup.h"
#include "Review.h"
#include "RichPagePainter.h"
#include "SPZContent.h"
#include "SPZExport.h"
#include "ServerLibrary.h"
#include "SmtpServer.h"
#include "SouborProfilu.h"
#include "SystemProfiles.h"
#include "TestSigner.h"
#include "TestUtils.h"
#include "VXAppStatus.h"
#include "VXButton.h"
#include "VXConfig.h"
#include "VXConsistList.h"
#include "VXControlsInit.h"
#include "VXDataClassObject.h"
#include "VXFile.h"
#include "VXFiles.h"
#include "VXLabel.h"
#include "VXList.h"
#include "VXListView.h"
#include "VXMessageBox.h"
#include "VXRegistry.h"
#include "VXReporter.h"
#include "VXStream.h"
#include "WidgetTestUtils.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QObject>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <regex>
#include <sstream>
#include <sys/stat.h>

using namespace testutils;
namespace fs = std::filesystem;

namespace {

constexpr const char* kProductKey = "Software\\Vexor-Kyv\\TamvaronixZMOR";

// Writes the bank's address where the mail code looks it up. The assertion leaves only this
// helper, so a failure is reported but the calling test goes on.
void SetBankMailbox(const char* address) {
    TVXRegistry reg;
    reg.SetAccess(0x100);
    ASSERT_TRUE(reg.OpenKey(HKEY_LOCAL_MACHINE, kProductKey, true));
    reg.WriteString("BankEmail", address);
    reg.CloseKey();
}

// Gives the record an empty list on first use, so callers can insert without asking whether one
// exists.
TVXList* ListOf(TVXDataObject* record, const char* item) {
    if (!record->GetList(item)) record->SetList(item, new TVXList);
    return record->GetList(item);
}

// One source document holding files of the given kinds; a null name leaves the file empty.
void AddSupportingFiles(TVXReview& review, const std::vector<std::pair<uint8_t, const char*>>& files) {
    // The path is the record Podklady, its list Podklady, one source document in it and that
    // document's list Soubory, which takes one entry for each pair. The classes come from the
    // lists themselves, so the entries have the fields the program expects.
    TVXDataObject& data = review.ReviewData;
    TVXDataClass* sourceClass = data.GetListClass("Podklady.Podklady");
    ASSERT_NE(sourceClass, nullptr);
    auto* source = new TVXDataClassObject(sourceClass);
    ListOf(data.GetDataObject("Podklady"), "Podklady")->Insert(source);
    TVXDataClass* fileClass = source->GetListClass("Soubory");
    ASSERT_NE(fileClass, nullptr);
    for (const auto& [kind, name] : files) {
        auto* entry = new TVXDataClassObject(fileClass);
        entry->SetByte("Druh podkladu", kind);
        if (name) {
            // GetFile yields a reference to the record's own pointer, so assigning to it stores
            // the new file in the entry.
            TVXFile*& file = entry->GetFile("Soubor1");
            if (!file) file = new TVXFile;
            file->ChangeName(Utf8ToVX(name));
            TMemoryStream* contents = file->GetFile();
            // The contents repeat the name as given here. A copy saved under a changed name can
            // thus still be traced to its source.
            const std::string bytes = std::string("obsah ") + name;
            contents->WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
        }
        ListOf(source, "Soubory")->Insert(entry);
    }
}

// Has to be called before the command that opens the dialog, since the command blocks until the
// dialog is answered. The path is captured by value because the handler runs after this function
// has returned.
void Choose(const std::string& path) {
    OnNextModal([path](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Export odhadu pro systém REV"));
        testutils::ChooseFile(dialog, QString::fromStdString(path));
    });
}

// The smallest RTF frame for a test template: code page 1250 and one font, f0, which the body
// refers to.
std::string RtfText(const std::string& body) {
    return "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset238 Arial;}}" + body + "}";
}

class BankExport : public ::testing::Test {
protected:
    void SetUp() override {
        StartProgramLibraries();
        BuildMethodologyCatalogue();
        InstallReportWindows();
        InstallRichPagePainter();
        dir = MakeTempDir("bank");
        // Output of an appraisal that has no file of its own goes to this folder, which is why
        // tests look for the report PDF in dir.
        GetOptions(OPT_ADRESAR)->SetString("Adresar", TVXString(dir.c_str()));
        main = std::make_unique<TFMainWindow>();
        main->show();
    }
    // The bank's report template in the profile set of the main window's generator.
    void WriteReportTemplate() {
        // The template carries one hidden field, [LV], and a hidden end mark. With LV set to 1234
        // the report reads "Odhad pro banku 1234", the text the mail test looks for in the PDF.
        InstallSystemProfiles(*main->VXReporter1,
                              {{GetMethodologyMarvelna()->ReportTemplate,
                                RtfText("\\pard\\plain\\f0\\fs22 Odhad pro banku {\\v [LV]}\\par"
                                        "\\pard {\\v endtemplate}\\par")}});
    }
    // A complete bank appraisal with its export hook, ready for the mail and the package.
    TVXReview* OrderedReview() {
        // Sets the order of things the commands rely on: template and mailbox first, then the
        // active appraisal with its number, date, client and supporting files, and last the export
        // hook.
        WriteReportTemplate();
        SetBankMailbox("zajisteni@banka.example");
        TVXReview* review = ActiveReview();
        TVXDataObject& data = review->ReviewData;
        data.SetString("LV", "1234");
        data.SetString("Číslo odhadu"_vx.c_str(), "12/2026");
        data.SetString("Datum vyhotovení"_vx.c_str(), "15.3.2026");
        data.SetString("Objednatel.Spolecnost", "Stavby Tábor s.r.o."_vx);
        // Of the two files only the first is mailed: kind 20 is among those copied, kind 24 is
        // not.
        AddSupportingFiles(*review, {{20, "Výpis z KN.pdf"}, {24, "Smlouva.pdf"}});
        spz = dir + "/ZP_odhad.spz";
        // Stands in for the export: it leaves a small file and adds its path to the list, ended by
        // a semicolon as the list format asks. Mode 1 is the call that must not ask the user for a
        // name.
        ExportSPZHook() = [this](TVXReview*, TVXString& files, uint8_t mode) {
            EXPECT_EQ(mode, 1) << "written without asking";
            WriteBytes(spz, "#SPZ");
            files += TVXString((spz + ";").c_str());
            return true;
        };
        return review;
    }
    std::string spz;
    // The hooks are global, and several hold the fixture or a test's local variables by reference;
    // left in place they would be called by the next test after those are gone.
    void TearDown() override {
        ExportSPZHook() = nullptr;
        SPZSaveDialogHook() = nullptr;
        ExportREVHook() = nullptr;
        SignDataHook() = nullptr;
        CertificatePromptHook() = nullptr;
        MethodologyHooks().CheckBankReviewHeader = nullptr;
        // The window is destroyed here explicitly, before the program state is dropped; as a
        // member it would otherwise live on until after TearDown.
        main.reset();
        ForgetProgramState();
    }
    // A new bank appraisal, the active document of the main window.
    TVXReview* ActiveReview() {
        // The document window has to be inserted into the application before it can be made the
        // active one, and the commands under test work on the active one.
        auto* review = new TVXReview(GetMethodologyMarvelna());
        review->Window = review->CreateDocWindow();
        main->TamApplication->InsertDocWnd(review->Window, review);
        main->TamApplication->ChangeActiveWnd(review->Window);
        return review;
    }
    std::unique_ptr<TFMainWindow> main;
    std::string dir;
};

TEST_F(BankExport, RecipientsAndSubjectOfTheMail) {
    SetBankMailbox("zajisteni@banka.example");
    GetOptions(OPT_PROGRAM)->SetString("Email internal", "interni@banka.example");
    TVXReview review(GetMethodologyMarvelna());
    struct Case {
        const char* client;
        bool internal;
        const char *to, *copy;
    };
    // Without a client address the bank is the recipient and the copy stays empty; with one, the
    // client is the recipient and the bank moves to the copy. The internal switch only replaces
    // the bank's address: the last row gives the client and then the internal address.
    const Case cases[] = {
        {"", false, "zajisteni@banka.example", ""},
        {"novak@example.cz", false, "novak@example.cz", "zajisteni@banka.example"},
        {"", true, "interni@banka.example", ""},
        {"novak@example.cz", true, "novak@example.cz", "interni@banka.example"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.client) + (c.internal ? " internal" : ""));
        review.ReviewData.SetString("Kontakt.Email", c.client);
        GetOptions(OPT_PROGRAM)->SetBool("Activate internal", c.internal);
        // Both start with a text, so an output that the function fails to overwrite, the empty
        // copy above all, shows up.
        TVXString to = "x", copy = "x";
        BankMailRecipients(&review, to, copy);
        EXPECT_EQ(VXToUtf8(to), c.to);
        EXPECT_EQ(VXToUtf8(copy), c.copy);
    }

    // With only a person given, the subject starts with first name and surname. Once the company
    // is filled in it takes their place, although the person is still there.
    review.ReviewData.SetString("Objednatel.Jmeno", "Jan");
    review.ReviewData.SetString("Objednatel.Prijmeni", "Dvořák"_vx);
    EXPECT_EQ(VXToUtf8(BankMailSubject(&review)), "Jan Dvořák - SPZ a PDF soubor");
    review.ReviewData.SetString("Objednatel.Spolecnost", "Stavby Tábor s.r.o."_vx);
    EXPECT_EQ(VXToUtf8(BankMailSubject(&review)), "Stavby Tábor s.r.o. - SPZ a PDF soubor");
}

TEST(MailFailureReason, NamesEveryResult) {
    // Besides known results the table holds 0, 27 and a negative number, which have no text of
    // their own and give the same words as result 7.
    const std::pair<int32_t, const char*> cases[] = {
        {1, "Přerušeno uživatelem."},  {2, "Nespecifikovaná chyba."}, {7, "Neznámá chyba."},
        {11, "Příloha nenalezena."},   {14, "Neznámý příjemce"},      {23, "Chyba síťového připojení."},
        {26, "Nepodporovaná funkce."}, {0, "Neznámá chyba."},         {27, "Neznámá chyba."},
        {-1006, "Neznámá chyba."},
    };
    for (const auto& [result, text] : cases)
        EXPECT_EQ(VXToUtf8(MailFailureReason(result)), text) << result;
}

TEST_F(BankExport, SupportingDocumentsGoToPrivateTemporaryCopies) {
    TVXReview review(GetMethodologyMarvelna());
    // Seven entries, four copies: kinds 19 and 24 lie just outside the range that is copied, and
    // the entry of kind 21 has no file. Left are 20, 22 and 23 twice, the last two with the same
    // name.
    AddSupportingFiles(review, {{19, "pred.pdf"},
                                {20, "Výpis z KN.pdf"},
                                {21, nullptr},
                                {22, "sken:1*?.jpg"},
                                {23, "../../etc/plan.pdf"},
                                {23, "../../etc/plan.pdf"},
                                {24, "po.pdf"}});
    const std::vector<TVXString> saved = SaveSupportingDocuments(&review);
    ASSERT_EQ(saved.size(), 4u);
    const std::string tmp = VXToUtf8(GetTmpDir());
    struct stat folder {};
    ASSERT_EQ(::stat(tmp.c_str(), &folder), 0);
    // The mask keeps the permission bits and drops the file type; 0700 means that only the user
    // can enter the folder.
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    // The expected names after cleaning: each of the characters : * ? turns into a hyphen, so
    // sken:1*?.jpg becomes sken-1--.jpg, and of a path only the last part remains.
    const char* names[] = {"Výpis z KN.pdf", "sken-1--.jpg", "plan.pdf", "plan.pdf"};
    const char* contents[] = {"Výpis z KN.pdf", "sken:1*?.jpg", "../../etc/plan.pdf", "../../etc/plan.pdf"};
    for (size_t i = 0; i < saved.size(); ++i) {
        SCOPED_TRACE(i);
        const std::string path = VXToUtf8(saved[i]);
        // Each copy lies directly in the temporary folder, also the one whose name tried to climb
        // out of it with "..".
        EXPECT_EQ(fs::path(path).parent_path().string() + "/", tmp);
        const std::string name = fs::path(path).filename().string();
        EXPECT_TRUE(
            std::regex_match(name, std::regex("[0-9A-F]{8}(-[0-9]+)?_" +
                                              std::regex_replace(names[i], std::regex("[.*?+]"), "\\$&"))))
            << name;
        // The contents name the original, which ties each copy to its entry and not just to its
        // cleaned name.
        EXPECT_EQ(ReadBytes(path), std::string("obsah ") + contents[i]);
        struct stat file {};
        ASSERT_EQ(::stat(path.c_str(), &file), 0);
        // Readable and writable by the user alone, whatever the process's mask would have allowed.
        EXPECT_EQ(file.st_mode & 0777, 0600u);
    }
    EXPECT_NE(saved[2], saved[3]) << "a clash of names never overwrites the first copy";

    // The copies live as long as their owner.
    auto* owner = new QObject;
    // Ties the files to the life of a QObject: they are still there after this call and gone after
    // the delete.
    RemoveFilesWith(owner, saved);
    for (const TVXString& f : saved)
        EXPECT_TRUE(fs::exists(VXToUtf8(f)));
    delete owner;
    for (const TVXString& f : saved)
        EXPECT_FALSE(fs::exists(VXToUtf8(f)));
}

TEST_F(BankExport, APackageReplacesItsTargetOnlyWhenCommitted) {
    const std::string target = dir + "/balik.zip";
    WriteBytes(target, "starý balík");
    // Sorted, because the order in which a folder is listed is not fixed.
    const auto folderEntries = [&] {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    {
        // The inner scope ends without a Commit, so it is the package's destructor that has to
        // remove the unfinished archive.
        TBankPackage package;
        ASSERT_TRUE(package.Create(TVXString(target.c_str()))) << VXToUtf8(package.Error());
        EXPECT_TRUE(package.AddBytes("export/odhad.spz", "SPZ", 3));
        // The old target and the new archive in progress, which shows that the target is not
        // written to directly.
        EXPECT_EQ(folderEntries().size(), 2u) << "the new archive is built beside the target";
    }
    EXPECT_EQ(ReadBytes(target), "starý balík") << "an archive that was not committed changes nothing";
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"balik.zip"});

    const std::string companion = dir + "/priloha.txt";
    WriteBytes(companion, "příloha");
    TBankPackage package;
    // The same target again, now through to Commit, with members from memory and from a file.
    ASSERT_TRUE(package.Create(TVXString(target.c_str())));
    EXPECT_TRUE(package.AddBytes("export/odhad.spz", "SPZ", 3));
    EXPECT_TRUE(package.AddFile(TVXString(companion.c_str())));
    EXPECT_TRUE(package.AddBytes("ZP_1.pdf", "%PDF", 4));
    ASSERT_TRUE(package.Commit()) << VXToUtf8(package.Error());
    // Removed after Commit so that the folder should hold nothing but the target; a leftover
    // working file would be listed.
    fs::remove(companion);
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"balik.zip"});
    const std::string listing = RunCommand("unzip -Z1 '" + target + "'");
    // unzip -Z1 prints one member name a line in archive order. The folder given with
    // export/odhad.spz is dropped, and a file on disk goes in under its bare name.
    EXPECT_EQ(listing, "odhad.spz\npriloha.txt\nZP_1.pdf\n");
    EXPECT_EQ(RunCommand("unzip -p '" + target + "' odhad.spz"), "SPZ");
    EXPECT_FALSE(package.AddBytes("pozde.txt", "x", 1)) << "a committed package takes nothing more";

    TBankPackage nowhere;
    // The folder does not exist, so the failure has to come at Create, with a text for the user,
    // and not only at Commit.
    EXPECT_FALSE(nowhere.Create(TVXString((dir + "/chybi/balik.zip").c_str())));
    EXPECT_FALSE(nowhere.Error().IsEmpty());
}

TEST_F(BankExport, TextExportChecksTheAppraisalFirst) {
    int exports = 0;
    // Counts its calls, which shows below whether the check let the export through. Mode 0 is the
    // call from the menu, where the user may be asked.
    ExportSPZHook() = [&](TVXReview*, TVXString& files, uint8_t mode) {
        ++exports;
        EXPECT_EQ(mode, 0);
        // The semicolon belongs to the list format; the message at the end shows the path without
        // it.
        files += "/tmp/odhad.spz;";
        return true;
    };
    {
        // Each step has its own recorder in its own block, so the counts start from nothing each
        // time.
        MessageBoxRecorder boxes;
        main->ExportSPZClick();
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, "Není aktivní žádný odhad!\n");
        EXPECT_EQ(boxes.Shown()[0].title, "Upozornění");
    }
    TVXReview* review = ActiveReview();
    // The hook returns false in both runs; what holds the export back is the error in the list.
    // With the surname filled in the list stays empty and the export goes ahead.
    MethodologyHooks().CheckBankReviewHeader = [](TVXReview* r, TVXConsistList& list) {
        if (r->ReviewData.GetString("Objednatel.Prijmeni").IsEmpty())
            list.AddError("Objednatel", "Objednatel");
        return false;
    };
    {
        MessageBoxRecorder boxes;
        main->ExportSPZClick();
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, "Posudek není úplný. Chybí vyplněny položky:\n\rChyba: Objednatel");
        // The missing item stopped the command before the hook was reached.
        EXPECT_EQ(exports, 0);
    }
    review->ReviewData.SetString("Objednatel.Prijmeni", "Dvořák"_vx);
    {
        MessageBoxRecorder boxes;
        main->ExportSPZClick();
        EXPECT_EQ(exports, 1);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        // The file written is named, so that the valuer can find it.
        EXPECT_EQ(boxes.Shown()[0].text, "Výstup do SPZ souboru byl úspěšně dokončen:\r\n/tmp/odhad.spz");
    }
    // Without the export module nothing is written and no success is claimed.
    ExportSPZHook() = nullptr;
    {
        MessageBoxRecorder boxes;
        main->ExportSPZClick();
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, "Výstup do formátu SPZ není v této instalaci k dispozici.");
    }
}

// The valuer's menu command on a saved appraisal, with the program's export behind it.
TEST_F(BankExport, MenuCommandWritesTheSPZFileBesideTheSavedAppraisal) {
    RegisterSPZDataClasses();
    // The program's own export behind the hook; mode 1 becomes its flag for writing without a
    // question.
    ExportSPZHook() = [](TVXReview* review, TVXString& files, uint8_t mode) {
        return ExportSPZ(*review, files, mode == 1);
    };
    OfferSPZExport(main.get());
    TVXReview* review = ActiveReview();
    review->ReviewData.SetString("Číslo odhadu"_vx.c_str(), "12/2026");
    review->ReviewData.SetString("Datum vyhotovení"_vx.c_str(), "15.3.2026");
    // Name and saved state together make this a saved appraisal, whose folder is where the export
    // is to go.
    review->FileName = TVXString((dir + "/odhad.tam").c_str());
    review->Saved = true;
    // The name comes from the program's own function, so the two checks after it test folder and
    // prefix independently of that.
    const std::string expected = VXToUtf8(GetExportFileName(review, TVXString(), ".spz", true));
    EXPECT_EQ(fs::path(expected).parent_path(), fs::path(dir));
    // rfind with start 0 can only match at the beginning, so the result 0 means "starts with ZP_".
    EXPECT_EQ(fs::path(expected).filename().string().rfind("ZP_", 0), 0u) << expected;

    auto* item = main->findChild<QAction*>(QStringLiteral("ExportSPZ"));
    ASSERT_NE(item, nullptr);
    MessageBoxRecorder boxes;
    item->trigger();
    QApplication::processEvents();
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "Výstup do SPZ souboru byl úspěšně dokončen:\r\n" + expected);
    const std::string doc = ReadBytes(expected);
    EXPECT_EQ(doc.rfind("<HD", 0), 0u) << "the document starts with its head line";
    EXPECT_NE(doc.find("<FT"), std::string::npos);
    EXPECT_NE(doc.find("fd_poz_obj"), std::string::npos);
    // The last line is closed too: the document's final two bytes are a carriage return and a line
    // feed.
    EXPECT_EQ(doc.substr(doc.size() - 2), "\r\n");
}

// The program offers the SPZ export: both items show, and the export asks in the main window's save
// dialog, which adds the extension to a name typed without it.
TEST_F(BankExport, OfferedSPZExportShowsItsItemsAndAsksInTheSaveDialog) {
    auto* item = main->findChild<QAction*>(QStringLiteral("ExportSPZ"));
    auto* mail = main->findChild<QAction*>(QStringLiteral("OdeslatSPZaPDFsouboremailem1"));
    ASSERT_NE(item, nullptr);
    ASSERT_NE(mail, nullptr);
    // Hidden until the program offers the export; the next line makes both items appear.
    EXPECT_FALSE(item->isVisible());
    OfferSPZExport(main.get());
    EXPECT_TRUE(item->isVisible());
    EXPECT_TRUE(mail->isVisible());

    const std::string typed = dir + "/vyber";
    // Registered before the hook is called, because the dialog blocks the call until this handler
    // has answered it.
    OnNextModal([this, typed](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("Výstup do SPZ souboru"));
        EXPECT_EQ(dialog->nameFilters(), QStringList{QString::fromUtf8("Dokument ve formátu SPZ (*.spz)")});
        EXPECT_EQ(dialog->directory().absolutePath(), QString::fromStdString(dir));
        EXPECT_FALSE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
        // The name field of Qt's own dialog. It should hold the proposed name, which the typed one
        // without extension then replaces.
        if (auto* name = dialog->findChild<QLineEdit*>("fileNameEdit")) {
            EXPECT_EQ(name->text(), QStringLiteral("ZP_odhad.spz"));
            name->setText(QString::fromStdString(typed));
        }
        // accept() is protected in QFileDialog, so it is called by name through the meta-object.
        QMetaObject::invokeMethod(dialog, "accept");
        // Should the dialog refuse the name it would stay open and the test would hang; rejecting
        // it turns that into a plain failure.
        if (dialog->isVisible()) dialog->reject();
    });
    TVXString chosen;
    // The fourth argument asks for the overwrite question: true here leaves the dialog's
    // confirmation on, false in the second call switches it off.
    EXPECT_TRUE(SPZSaveDialogHook()("Výstup do SPZ souboru"_vx, "SPZ"_vx,
                                    TVXString((dir + "/ZP_odhad.spz").c_str()), true,
                                    "Dokument ve formátu SPZ (*.spz)|*.spz"_vx, chosen));
    // The extension is added exactly as it was passed, in capitals.
    EXPECT_EQ(VXToUtf8(chosen), typed + ".SPZ");

    OnNextModal([](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
        dialog->reject();
    });
    TVXString cancelled;
    EXPECT_FALSE(SPZSaveDialogHook()("Výstup do SPZ souboru"_vx, "SPZ"_vx,
                                     TVXString((dir + "/ZP_odhad.spz").c_str()), false,
                                     "Dokument ve formátu SPZ (*.spz)|*.spz"_vx, cancelled));
    // A cancelled dialog returns false and leaves the output untouched.
    EXPECT_TRUE(cancelled.IsEmpty());
}

TEST_F(BankExport, MailCarriesTheExportThePdfAndTheSupportingDocuments) {
    // A local server takes the message, so the test can compare what was really sent with what the
    // window showed.
    TestSmtpServer server(MakeTempDir("server"), {});
    ASSERT_TRUE(server.Running());
    TVXDataObject* k = GetOptions(OPT_KOMUNIKACE);
    k->SetString("Odesilatel email", "znalec@example.cz");
    k->SetString("SMTP server", "127.0.0.1");
    k->SetWord("SMTP port", static_cast<uint16_t>(server.Port()));
    // Chooses the program's own compose window and not the desktop's mail client.
    k->SetBool("Pouzit interni e-mail", true);
    TVXReview* review = OrderedReview();
    // With a client address the client becomes the recipient and the bank's mailbox the copy.
    review->ReviewData.SetString("Kontakt.Email", "klient@example.cz");

    {
        MessageBoxRecorder boxes;
        main->OdeslatSPZaPDFsouboremailem1Click();
        EXPECT_TRUE(boxes.Shown().empty()) << boxes.Shown().front().text;
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the waiting cursor is restored";
    TFMail* w = OpenMailWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Komu->text(), "klient@example.cz");
    EXPECT_EQ(w->Kopie->text(), "zajisteni@banka.example");
    EXPECT_EQ(w->Predmet->text(), "Stavby Tábor s.r.o. - SPZ a PDF soubor");
    // The attachment list is one string with semicolons between the paths; its order is the
    // export, the report PDF and then the supporting documents.
    const std::vector<std::string> paths = [&] {
        std::vector<std::string> list;
        const QString all = VXToQString(w->AttachmentList());
        for (const QString& p : all.split(';'))
            list.push_back(p.toStdString());
        return list;
    }();
    // Two supporting files were added, but only one is of a kind that is sent, so there are three
    // paths and not four.
    ASSERT_EQ(paths.size(), 3u);
    EXPECT_EQ(paths[0], spz);
    const std::string pdf = paths[1];
    EXPECT_EQ(fs::path(pdf).extension(), ".pdf");
    // Reading the text back proves that the PDF was made from the bank's template with the number
    // 1234 filled in.
    EXPECT_NE(RunCommand("pdftotext '" + pdf + "' -").find("Odhad pro banku 1234"), std::string::npos);
    const std::string copy = paths[2];
    // The pattern skips over the accented letter, which takes more than one byte in UTF-8.
    EXPECT_TRUE(
        std::regex_match(fs::path(copy).filename().string(), std::regex("[0-9A-F]{8}_V.*z KN\\.pdf")));
    EXPECT_TRUE(fs::exists(copy)) << "the compose window still reads it";
    w->resize(640, 480);
    QTest::qWait(30);
    const QImage image = w->grab().toImage();
    EXPECT_TRUE(NotOneColour(image));
    fs::create_directories(SandboxDir() + "/grabs");
    image.save(QString::fromStdString(SandboxDir() + "/grabs/bank_mail.png"));

    QTest::mouseClick(w->Odeslat, Qt::LeftButton);
    // The window's pointer to the mail thread turns null when the thread has ended; only then is
    // the send state final.
    ASSERT_TRUE(QTest::qWaitFor([w] { return w->MailThread.isNull(); }, 20000));
    EXPECT_EQ(w->SendState, kMailSent) << w->Status->text().toStdString();
    ASSERT_EQ(server.MessageCount(), 1);
    // The sender comes first, then every recipient: the copy address has to be in the envelope as
    // well as in the message head.
    EXPECT_EQ(server.Envelope(1), "znalec@example.cz\nklient@example.cz\nzajisteni@banka.example\n");
    EXPECT_EQ(JudgedMessage(server.Dir() + "/msg-1.eml"),
              "Stavby Tábor s.r.o. - SPZ a PDF soubor\nzajisteni@banka.example\n"
              "Automatický e-mail z programu Tamvaronix\nZP_odhad.spz\n" +
                  fs::path(pdf).filename().string() + "\n" + fs::path(copy).filename().string() + "\n");
    // A successful sending alone does not remove the copy; it goes only when the window does.
    EXPECT_TRUE(fs::exists(copy));
    MessageBoxRecorder boxes;
    w->Close();
    ASSERT_TRUE(QTest::qWaitFor([] { return OpenMailWindow() == nullptr; }, 5000));
    // Lets pending deletions run before the file is looked for.
    QTest::qWait(20);
    EXPECT_FALSE(fs::exists(copy)) << "the copy goes with the compose window";
}

TEST_F(BankExport, MailFailuresAreReportedAndCopiesWaitForTheDesktopClient) {
    OrderedReview();
    GetOptions(OPT_KOMUNIKACE)->SetBool("Pouzit interni e-mail", false);
    // An empty folder for a fake xdg-email, put at the front of PATH so that it is found before
    // any real one.
    const std::string bin = MakeTempDir("bin");
    const std::string record = bin + "/seen";
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", QByteArray(bin.c_str()) + ":/usr/bin:/bin");
    // The desktop client: records which attachments it could read, and fails.
    WriteBytes(bin + "/xdg-email", "#!/bin/sh\nwhile [ $# -gt 0 ]; do if [ \"$1\" = --attach ]; then "
                                   "[ -f \"$2\" ] && echo \"$2\" >> '" +
                                       record + "'; shift; fi; shift; done\nexit 3\n");
    fs::permissions(bin + "/xdg-email", fs::perms::owner_all);
    {
        MessageBoxRecorder boxes;
        main->OdeslatSPZaPDFsouboremailem1Click();
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, "Odeslání e-mailu se nezdařilo. Nespecifikovaná chyba.");
        EXPECT_EQ(boxes.Shown()[0].title, "Chyba");
    }
    // Put back at once, so that the commands that follow run with the usual search path.
    qputenv("PATH", oldPath);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    std::vector<std::string> seen;
    {
        std::istringstream lines(ReadBytes(record));
        for (std::string line; std::getline(lines, line);)
            seen.push_back(line);
    }
    ASSERT_EQ(seen.size(), 3u) << "the export, the PDF and the supporting document";
    // The third line is the supporting document, after the export and the PDF.
    const std::string copy = seen[2];
    EXPECT_TRUE(fs::exists(copy)) << "the desktop client may still read it";
    // These copies belong to the main window, as no compose window exists that could own them;
    // destroying it removes them.
    main.reset();
    EXPECT_FALSE(fs::exists(copy)) << "gone at program end";
}

TEST_F(BankExport, MailWithoutAnAttachmentIsSentAgainBare) {
    TVXReview* review = OrderedReview();
    GetOptions(OPT_KOMUNIKACE)->SetBool("Pouzit interni e-mail", true);
    // Claims success but names a file that was never written, so attaching it has to fail.
    ExportSPZHook() = [this](TVXReview*, TVXString& files, uint8_t) {
        files += TVXString((dir + "/nezapsano.spz;").c_str());
        return true;
    };
    {
        MessageBoxRecorder boxes;
        main->OdeslatSPZaPDFsouboremailem1Click();
        ASSERT_EQ(boxes.Shown().size(), 1u);
        // The user is told about the attachments, and the compose window opens all the same,
        // without them.
        EXPECT_EQ(boxes.Shown()[0].text,
                  "Vytvoření e-mailové zprávy s přílohami se nezdařilo, z důvodů omezení daných systémem.");
    }
    ASSERT_NE(OpenMailWindow(), nullptr);
    delete OpenMailWindow();

    // Without a report PDF the mail is not made.
    review->Methodology->ReportTemplate = "Chybi";
    {
        MessageBoxRecorder boxes;
        main->OdeslatSPZaPDFsouboremailem1Click();
        ASSERT_FALSE(boxes.Shown().empty());
        EXPECT_EQ(boxes.Shown().back().text, "Nelze vytvořit výstup do PDF souboru");
        EXPECT_EQ(OpenMailWindow(), nullptr);
    }
    review->Methodology->ReportTemplate = GetMethodologyMarvelna()->ReportTemplate;
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(BankExport, PackageHoldsTheExportThePdfAndItsSignature) {
    OrderedReview();
    // Makes its own certificate in a folder of its own, and can later verify what it signed.
    const TestSigner signer(MakeTempDir("signer"));
    ASSERT_TRUE(fs::exists(signer.cert));
    SignDataHook() = [&](TMemoryStream& data) { return signer.Sign(data); };
    ExportREVHook() = [](TVXReview*, TVXString&, TBankPackage& archive, uint8_t mode) {
        EXPECT_EQ(mode, 1);
        return archive.AddBytes("ZP_odhad.spz", "#SPZ", 4) &&
               archive.AddBytes("prilohy/seznam.xml", "<a/>", 4);
    };
    const std::string out = MakeTempDir("out");
    const std::string target = out + "/balik.zip";
    WriteBytes(target, "starý balík");
    // Counts what lies in the output folder: 1 means the target alone, with no unfinished archive
    // beside it.
    const auto leftovers = [&] {
        return std::distance(fs::directory_iterator(out), fs::directory_iterator());
    };

    // Each failure leaves the earlier file as it was, and nothing beside it.
    struct Failure {
        const char* what;
        std::function<void()> arrange;
        const char* message; // the last message, null: none
    };
    const Failure failures[] = {
        {"the export fails",
         [] { ExportREVHook() = [](TVXReview*, TVXString&, TBankPackage&, uint8_t) { return false; }; },
         nullptr},
        {"signing fails",
         [] { SignDataHook() = [](TMemoryStream&) { return std::unique_ptr<TMemoryStream>(); }; },
         "Výstup se nepodařilo dokončit, kvůli problémům s elektronickým podpisem.\r\nZkontrolujte, prosím, "
         "zda máte "
         "certifikát z klíčenky zaregistrovaný ve Windows zda je klíčenka správně zasunuta v USB portu."},
        {"no report PDF", [] { GetMethodologyMarvelna()->ReportTemplate = "Chybi"; },
         "Nelze vytvořit výstup do PDF souboru"},
    };
    // The working hooks and the template are kept, because each case overwrites one of these
    // global settings.
    const auto rev = ExportREVHook();
    const auto sign = SignDataHook();
    const char* reportTemplate = GetMethodologyMarvelna()->ReportTemplate;
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.what);
        // Every round starts from the working state and then breaks exactly one thing, so an
        // earlier case cannot cause a later failure.
        ExportREVHook() = rev;
        SignDataHook() = sign;
        GetMethodologyMarvelna()->ReportTemplate = reportTemplate;
        f.arrange();
        // Answers Yes to the overwrite question, so that each failure comes after the user has
        // agreed to lose the old file.
        MessageBoxRecorder boxes(IDYES);
        Choose(target);
        main->CreateForREVClick();
        if (f.message) {
            ASSERT_FALSE(boxes.Shown().empty());
            EXPECT_EQ(boxes.Shown().back().text, f.message);
        } else {
            // The single message is the question, so the failed export neither added an error box
            // nor claimed success.
            EXPECT_EQ(boxes.Shown().size(), 1u) << "only the overwrite question";
        }
        // The agreed overwrite is not carried out until the package is complete.
        EXPECT_EQ(ReadBytes(target), "starý balík");
        EXPECT_EQ(leftovers(), 1);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    // The last case leaves its missing template in place, so all three settings are restored
    // before the run that should succeed.
    ExportREVHook() = rev;
    SignDataHook() = sign;
    GetMethodologyMarvelna()->ReportTemplate = reportTemplate;

    MessageBoxRecorder boxes(IDYES);
    Choose(target);
    main->CreateForREVClick();
    // First the question about the existing file, then the report of success.
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[0].text, "Soubor " + target + " již existuje, chcete jej opravdu přepsat?");
    EXPECT_EQ(boxes.Shown()[1].text, "Odhad pro systém REV byl uložen do souboru " + target + ".");
    EXPECT_EQ(leftovers(), 1);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The appraisal's number 12/2026 appears as 12_2026, as a slash cannot stand in a file name.
    const std::string pdfName = "ZP_@2026_12_2026.pdf";
    // The export's members come first, then the PDF and its signature, which has the same name
    // with .p7s added.
    EXPECT_EQ(RunCommand("unzip -Z1 '" + target + "'"),
              "ZP_odhad.spz\nseznam.xml\n" + pdfName + "\n" + pdfName + ".p7s\n");
    const std::string check = MakeTempDir("check");
    RunCommand("cd '" + check + "' && unzip -q '" + target + "'");
    // The PDF in the archive is byte for byte the one written to the output folder, which matters
    // because the signature covers exactly these bytes.
    EXPECT_EQ(ReadBytes(check + "/" + pdfName), ReadBytes(dir + "/" + pdfName)) << "the PDF of the report";
    EXPECT_TRUE(signer.Verifies(check + "/" + pdfName + ".p7s", check + "/" + pdfName));

    // Cancelled in the dialog: nothing happens.
    OnNextModal([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
    // Read before the command, to compare the finished package with itself after the cancelled
    // dialog.
    const std::string before = ReadBytes(target);
    main->CreateForREVClick();
    EXPECT_EQ(ReadBytes(target), before);
}

// The valuer's command with the real export on a saved appraisal: the archive's name asked in the
// dialog, the signed package committed with the SPZ member and the PDF, each beside its signature.
TEST_F(BankExport, OfferedPackageCommandWritesTheSignedPackage) {
    TVXReview* review = OrderedReview();
    // Gives the appraisal a file of its own, as the command meets it in daily use.
    review->FileName = TVXString((dir + "/odhad.tam").c_str());
    auto* sheet = new TVXDataClassObject(DC_LV());
    ListOf(&review->ReviewData, "Listy vlastnictvi")->Insert(sheet);
    // An ownership sheet with the number 1234, the same as the appraisal's LV, and only the codes
    // of its region, district and cadastral area.
    sheet->SetString("Název"_vx.c_str(), "1234");
    sheet->SetString("Kód region"_vx.c_str(), "62");
    sheet->SetString("Kód okres"_vx.c_str(), "2");
    sheet->SetDword("Kód KU"_vx.c_str(), 610771);
    const TestSigner signer(MakeTempDir("signer-rev"));
    SignDataHook() = [&](TMemoryStream& data) { return signer.Sign(data); };
    auto* item = main->findChild<QAction*>(QStringLiteral("CreateForREV"));
    ASSERT_NE(item, nullptr);
    // Hidden until the export is offered, like the SPZ items.
    EXPECT_FALSE(item->isVisible());
    OfferREVExport(main.get());
    EXPECT_TRUE(item->isVisible());
    if (auto* menu = main->findChild<QMenu*>(QStringLiteral("BVystup"))) {
        menu->adjustSize();
        EXPECT_TRUE(menu->grab().save(GrabPath("vystup_rev.png")));
    }

    // A new folder, so there is no file to overwrite and the only message is the one about
    // success.
    const std::string target = MakeTempDir("rev-out") + "/balik.zip";
    MessageBoxRecorder boxes(IDYES);
    Choose(target);
    item->trigger();
    // The one word at the end says where the package went.
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "Odhad pro systém REV byl uložen do souboru " + target + ".");
    const std::string base = "ZP_@2026_12_2026";
    // Order counts: each document is followed directly by its signature.
    const std::vector<std::string> members = {base + ".spz", base + ".spz.p7s", base + ".pdf",
                                              base + ".pdf.p7s"};
    std::string listed;
    for (const std::string& m : members)
        listed += m + "\n";
    EXPECT_EQ(RunCommand("unzip -Z1 '" + target + "'"), listed);
    // unzip -t reads every member and checks its checksum, which a mere listing would not do.
    EXPECT_NE(RunCommand("unzip -t '" + target + "'").find("No errors detected"), std::string::npos);
    const std::string check = MakeTempDir("rev-check");
    RunCommand("cd '" + check + "' && unzip -q '" + target + "'");
    // Indices 0 and 2 are the two documents; the signature's name is derived from each.
    for (const std::string& m : {members[0], members[2]})
        EXPECT_TRUE(signer.Verifies(check + "/" + m + ".p7s", check + "/" + m)) << m;
    EXPECT_EQ(ReadBytes(check + "/" + members[0]), ReadBytes(dir + "/" + members[0]));
    // The test sets only codes, never this name, so the export has to look it up from them.
    EXPECT_NE(ReadBytes(check + "/" + members[0]).find("<NazevKU>Černá Pole</NazevKU>"), std::string::npos);
}

// The package signed through the hook by the cadastre module's signing, with the valuer's PKCS #12
// file chosen in the certificate prompt.
TEST_F(BankExport, PackageSignedWithTheValuersCertificate) {
    OrderedReview();
    const std::string certs = MakeTempDir("p12");
    // Makes a key and a certificate signed by itself, valid for two days, and packs both into one
    // file under the password that the prompt below gives.
    RunCommand("cd '" + certs +
               "' && openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2"
               " -subj '/CN=Znalec' -keyout key.pem -out cert.pem 2>/dev/null && openssl pkcs12 -export"
               " -inkey key.pem -in cert.pem -passout pass:heslo -out znalec.p12 2>/dev/null");
    ASSERT_TRUE(fs::exists(certs + "/znalec.p12"));
    TFKatastr katastr;
    int prompts = 0;
    // Takes the place of the user at the prompt and counts how often the question comes.
    CertificatePromptHook() = [&](const TVXString&, TVXString& path, std::string& password) {
        ++prompts;
        path = TVXString((certs + "/znalec.p12").c_str());
        password = "heslo";
        return true;
    };
    SignDataHook() = [&](TMemoryStream& data) { return SignData(katastr, data); };
    // The export signs its own member too: two signatures, one password prompt.
    ExportREVHook() = [](TVXReview*, TVXString&, TBankPackage& archive, uint8_t) {
        // Signs the same four bytes that are stored as the member; a missing signature makes the
        // export fail before anything is added.
        TMemoryStream spz;
        spz.Write("#SPZ", 4);
        const std::unique_ptr<TMemoryStream> signature = SignData(spz);
        return signature && archive.AddBytes("ZP_odhad.spz", "#SPZ", 4) &&
               archive.AddBytes("ZP_odhad.spz.p7s", signature->Memory(),
                                static_cast<size_t>(signature->GetSize()));
    };
    const std::string target = MakeTempDir("signed") + "/balik.zip";
    MessageBoxRecorder boxes(IDYES);
    Choose(target);
    main->CreateForREVClick();
    // Two signatures were made, one by the export and one for the PDF, so the certificate chosen
    // the first time was used again.
    EXPECT_EQ(prompts, 1);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "Odhad pro systém REV byl uložen do souboru " + target + ".");
    EXPECT_TRUE(fs::exists(fs::path(target)));
    const std::string pdfName = "ZP_@2026_12_2026.pdf";
    const std::string check = MakeTempDir("signed-check");
    RunCommand("cd '" + check + "' && unzip -q '" + target + "'");
    ASSERT_TRUE(fs::exists(check + "/" + pdfName + ".p7s"));
    // The certificate signed itself, so it also serves as the trusted root. The purpose check is
    // lifted because the certificate was not made for e-mail, and the error output is joined in
    // because openssl prints its verdict there.
    const std::string verified = RunCommand(
        "openssl cms -verify -inform DER -binary -in '" + check + "/" + pdfName + ".p7s' -content '" + check +
        "/" + pdfName + "' -CAfile '" + certs + "/cert.pem' -purpose any -out /dev/null 2>&1");
    EXPECT_NE(verified.find("Verification successful"), std::string::npos) << verified;
}

} // namespace
