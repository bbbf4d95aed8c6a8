// The savings bank's exports: recipients, subject and reasons of the e-mail, the temporary copies
// of the supporting documents, the package archive read back with unzip, and the commands.

#include "BankExport.h"
#include "CatalogueRegistry.h"
#include "MainWindow.h"
#include "MarketMethodologies.h"
#include "MethodologyCallbacks.h"
#include "ModelRegistration.h"
#include "Options.h"
#include "Posudek.h"
#include "Review.h"
#include "ServerLibrary.h"
#include "TestUtils.h"
#include "VXAppStatus.h"
#include "VXConfig.h"
#include "VXConsistList.h"
#include "VXControlsInit.h"
#include "VXDataClassObject.h"
#include "VXFile.h"
#include "VXFiles.h"
#include "VXList.h"
#include "VXRegistry.h"
#include "VXStream.h"

#include <gtest/gtest.h>

#include <QObject>

#include <filesystem>
#include <regex>
#include <sys/stat.h>

using namespace testutils;
namespace fs = std::filesystem;

namespace {

constexpr const char* kProductKey = "Software\\Vexor-Kyv\\TamvaronixZMOR";

void SetBankMailbox(const char* address) {
    TVXRegistry reg;
    reg.SetAccess(0x100);
    ASSERT_TRUE(reg.OpenKey(HKEY_LOCAL_MACHINE, kProductKey, true));
    reg.WriteString("BankEmail", address);
    reg.CloseKey();
}

TVXList* ListOf(TVXDataObject* record, const char* item) {
    if (!record->GetList(item)) record->SetList(item, new TVXList);
    return record->GetList(item);
}

// One source document holding files of the given kinds; a null name leaves the file empty.
void AddSupportingFiles(TVXReview& review, const std::vector<std::pair<uint8_t, const char*>>& files) {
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
            TVXFile*& file = entry->GetFile("Soubor1");
            if (!file) file = new TVXFile;
            file->ChangeName(Utf8ToVX(name));
            TMemoryStream* contents = file->GetFile();
            const std::string bytes = std::string("obsah ") + name;
            contents->WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
        }
        ListOf(source, "Soubory")->Insert(entry);
    }
}

class BankExport : public ::testing::Test {
protected:
    void SetUp() override {
        VXLibraryInit();
        InitGlobals();
        InitVXControls();
        RegisterAppraisalModel();
        CallServerEntry(TRX_LEXIKON_SERVER, "DllRegisterServer");
        BuildMethodologyCatalogue();
        InstallReportWindows();
        dir = MakeTempDir("bank");
        GetOptions(OPT_ADRESAR)->SetString("Adresar", TVXString(dir.c_str()));
        main = std::make_unique<TFMainWindow>();
        main->show();
    }
    void TearDown() override {
        ExportSPZHook() = nullptr;
        ExportREVHook() = nullptr;
        SignDataHook() = nullptr;
        MethodologyHooks().CheckBankReviewHeader = nullptr;
        main.reset();
        FreeOptions();
        TVXRegReviewHierarchy::Clear();
        ForgetMethodologyCatalogue();
    }
    // A new bank appraisal, the active document of the main window.
    TVXReview* ActiveReview() {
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
        TVXString to = "x", copy = "x";
        BankMailRecipients(&review, to, copy);
        EXPECT_EQ(VXToUtf8(to), c.to);
        EXPECT_EQ(VXToUtf8(copy), c.copy);
    }

    review.ReviewData.SetString("Objednatel.Jmeno", "Jan");
    review.ReviewData.SetString("Objednatel.Prijmeni", "Dvořák"_vx);
    EXPECT_EQ(VXToUtf8(BankMailSubject(&review)), "Jan Dvořák - SPZ a PDF soubor");
    review.ReviewData.SetString("Objednatel.Spolecnost", "Stavby Tábor s.r.o."_vx);
    EXPECT_EQ(VXToUtf8(BankMailSubject(&review)), "Stavby Tábor s.r.o. - SPZ a PDF soubor");
}

TEST(MailFailureReason, NamesEveryResult) {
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
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    const char* names[] = {"Výpis z KN.pdf", "sken-1--.jpg", "plan.pdf", "plan.pdf"};
    const char* contents[] = {"Výpis z KN.pdf", "sken:1*?.jpg", "../../etc/plan.pdf", "../../etc/plan.pdf"};
    for (size_t i = 0; i < saved.size(); ++i) {
        SCOPED_TRACE(i);
        const std::string path = VXToUtf8(saved[i]);
        EXPECT_EQ(fs::path(path).parent_path().string() + "/", tmp);
        const std::string name = fs::path(path).filename().string();
        EXPECT_TRUE(
            std::regex_match(name, std::regex("[0-9A-F]{8}(-[0-9]+)?_" +
                                              std::regex_replace(names[i], std::regex("[.*?+]"), "\\$&"))))
            << name;
        EXPECT_EQ(ReadBytes(path), std::string("obsah ") + contents[i]);
        struct stat file {};
        ASSERT_EQ(::stat(path.c_str(), &file), 0);
        EXPECT_EQ(file.st_mode & 0777, 0600u);
    }
    EXPECT_NE(saved[2], saved[3]) << "a clash of names never overwrites the first copy";

    // The copies live as long as their owner.
    auto* owner = new QObject;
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
    const auto folderEntries = [&] {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    {
        TBankPackage package;
        ASSERT_TRUE(package.Create(TVXString(target.c_str()))) << VXToUtf8(package.Error());
        EXPECT_TRUE(package.AddBytes("export/odhad.spz", "SPZ", 3));
        EXPECT_EQ(folderEntries().size(), 2u) << "the new archive is built beside the target";
    }
    EXPECT_EQ(ReadBytes(target), "starý balík") << "an archive that was not committed changes nothing";
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"balik.zip"});

    const std::string companion = dir + "/priloha.txt";
    WriteBytes(companion, "příloha");
    TBankPackage package;
    ASSERT_TRUE(package.Create(TVXString(target.c_str())));
    EXPECT_TRUE(package.AddBytes("export/odhad.spz", "SPZ", 3));
    EXPECT_TRUE(package.AddFile(TVXString(companion.c_str())));
    EXPECT_TRUE(package.AddBytes("ZP_1.pdf", "%PDF", 4));
    ASSERT_TRUE(package.Commit()) << VXToUtf8(package.Error());
    fs::remove(companion);
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"balik.zip"});
    const std::string listing = RunCommand("unzip -Z1 '" + target + "'");
    EXPECT_EQ(listing, "odhad.spz\npriloha.txt\nZP_1.pdf\n");
    EXPECT_EQ(RunCommand("unzip -p '" + target + "' odhad.spz"), "SPZ");
    EXPECT_FALSE(package.AddBytes("pozde.txt", "x", 1)) << "a committed package takes nothing more";

    TBankPackage nowhere;
    EXPECT_FALSE(nowhere.Create(TVXString((dir + "/chybi/balik.zip").c_str())));
    EXPECT_FALSE(nowhere.Error().IsEmpty());
}

TEST_F(BankExport, TextExportChecksTheAppraisalFirst) {
    int exports = 0;
    ExportSPZHook() = [&](TVXReview*, TVXString& files, uint8_t mode) {
        ++exports;
        EXPECT_EQ(mode, 0);
        files += "/tmp/odhad.spz;";
        return true;
    };
    {
        MessageBoxRecorder boxes;
        main->ExportSPZClick();
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, "Není aktivní žádný odhad!\n");
        EXPECT_EQ(boxes.Shown()[0].title, "Upozornění");
    }
    TVXReview* review = ActiveReview();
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
        EXPECT_EQ(exports, 0);
    }
    review->ReviewData.SetString("Objednatel.Prijmeni", "Dvořák"_vx);
    {
        MessageBoxRecorder boxes;
        main->ExportSPZClick();
        EXPECT_EQ(exports, 1);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, "Výstup do SPZ souboru byl úspěšně dokončen");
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

} // namespace
