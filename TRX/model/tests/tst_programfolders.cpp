// The program folders under both settings of the per-user switch.

#include "ModelRegistration.h"
#include "Options.h"
#include "ProgramFolders.h"
#include "TestUtils.h"
#include "VXBasic.h"
#include "VXDataObject.h"
#include "VXException.h"
#include "VXFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace {

std::string Utf8(const TVXString& s) {
    return VXToUtf8(s);
}

class ProgramFolders : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        VXLibraryInit();
        RegisterAppraisalModel();
    }
    void SetUp() override { FreeOptions(); }
    void TearDown() override {
        FreeOptions();
        SetCurrentUser(false);
    }
};

TEST_F(ProgramFolders, FollowThePerUserSwitchBelowTheStateRoot) {
    const std::string root = testutils::SandboxDir();
    struct Case {
        bool perUser;
        const char* appData;
        const char* documents;
    };
    for (const Case& c :
         {Case{false, "common_appdata", "common_documents"}, Case{true, "appdata", "documents"}}) {
        SCOPED_TRACE(c.perUser);
        SetCurrentUser(c.perUser);
        FreeOptions(); // the defaults of the folders are taken when the tree is made
        EXPECT_EQ(IsCurrentUser(), c.perUser);
        const std::string data = root + "/folders/" + c.appData + "/Vexor-Kyv/Tamvaronix ŽMOR/";
        EXPECT_EQ(Utf8(GetDataDir()), data);
        EXPECT_EQ(Utf8(GetDefaultReportsDir()), root + "/folders/" + c.documents + "/Posudky/");
        EXPECT_EQ(Utf8(GetUserDataDir()), data);
        EXPECT_EQ(Utf8(GetOptions(OPT_ADRESAR)->GetString("Adresar")),
                  root + "/folders/" + c.documents + "/Posudky/");
        EXPECT_EQ(Utf8(GetDialogsIniPath()), data + "dialogs.ini");
        EXPECT_EQ(Utf8(GetModifiedStylesPath()), data + "sty_mod.ini");
        EXPECT_EQ(Utf8(GetUserStylesPath()), data + "sty_usr.ini");
        EXPECT_EQ(Utf8(GetVersionIniPath()), data + "version.ini");
        EXPECT_EQ(Utf8(GetOptionsPath()), data + "Options.dat");
        EXPECT_EQ(Utf8(GetUserTempDir()), data + "Temp/");
    }
    EXPECT_EQ(Utf8(GetRecoveryDir()), root + "/tmp/Recovery ZMOR/");
    EXPECT_EQ(GetSystemStylesPath(), GetExeDir() + "vxstyles.ini");
}

TEST_F(ProgramFolders, AMissingAllUsersFolderIsNeverTheRoot) {
    // Folders this machine lacks and cannot make: a file holds each name.
    const std::string root = testutils::SandboxDir() + "/folders/";
    const auto block = [&](const char* name) {
        std::filesystem::remove_all(root + name);
        testutils::WriteBytes(root + name, "");
    };
    block("common_appdata");
    block("common_documents");
    EXPECT_TRUE(AllUsersFoldersMissing());
    EXPECT_EQ(Utf8(GetDataDir()), root + "appdata/Vexor-Kyv/Tamvaronix ŽMOR/");
    EXPECT_EQ(Utf8(GetDefaultReportsDir()), root + "documents/Posudky/");
    // Without the user's own folder either there is no folder at all, and no guess.
    block("appdata");
    block("documents");
    EXPECT_THROW(GetDataDir(), EVXException);
    EXPECT_THROW(GetDefaultReportsDir(), EVXException);
    for (const char* name : {"common_appdata", "common_documents", "appdata", "documents"})
        std::filesystem::remove(root + name);
    EXPECT_FALSE(AllUsersFoldersMissing());
}

TEST_F(ProgramFolders, UserDataFolderIsTakenAsStored) {
    // Without a trailing separator the joined names land beside the folder; the options file and the
    // temporary folder get their separator.
    GetOptions(OPT_ADRESAR)->SetString("Adresar userdata", "/data/valuer");
    EXPECT_EQ(Utf8(GetUserDataDir()), "/data/valuer");
    EXPECT_EQ(Utf8(GetDialogsIniPath()), "/data/valuerdialogs.ini");
    EXPECT_EQ(Utf8(GetVersionIniPath()), "/data/valuerversion.ini");
    EXPECT_EQ(Utf8(GetOptionsPath()), "/data/valuer/Options.dat");
    EXPECT_EQ(Utf8(GetUserTempDir()), "/data/valuer/Temp/");

    // An empty folder text: the composed names begin at the root, as an empty shell folder gives.
    GetOptions(OPT_ADRESAR)->SetString("Adresar userdata", "");
    EXPECT_EQ(Utf8(GetOptionsPath()), "/Options.dat");
}

TEST_F(ProgramFolders, MissingDefaultFoldersAreMadeAndChosenOnesNever) {
    namespace fs = std::filesystem;
    for (bool perUser : {false, true}) {
        SCOPED_TRACE(perUser);
        SetCurrentUser(perUser);
        FreeOptions();
        const std::string reports = Utf8(GetDefaultReportsDir()), data = Utf8(GetDataDir());
        fs::remove_all(reports);
        fs::remove_all(data);
        // A methodology's folder and the folder to open from that the valuer chose elsewhere.
        const std::string chosen = testutils::SandboxDir() + "/vybrane/";
        fs::remove_all(chosen);
        GetOptions(OPT_ADRESAR)->SetString("Adresar multi save.%", Utf8ToVX(chosen.c_str()), 3);
        GetOptions(OPT_ADRESAR)->SetString("Adresar open", Utf8ToVX((chosen + "open").c_str()));
        const mode_t mask = ::umask(027);
        MakeDefaultFolders();
        ::umask(mask);
        EXPECT_TRUE(fs::is_directory(reports));
        EXPECT_TRUE(fs::is_directory(data));
        EXPECT_FALSE(fs::exists(chosen)) << "nothing is made behind the valuer's back";
        EXPECT_EQ(fs::status(reports).permissions(), fs::perms(0750)) << "the user's umask applies";
        MakeDefaultFolders(); // made once, then left alone
        EXPECT_TRUE(fs::is_directory(reports));
    }

    // A default folder that cannot be made (a file holds its name) stays missing without a word.
    SetCurrentUser(false);
    FreeOptions();
    const std::string reports = Utf8(GetDefaultReportsDir());
    fs::remove_all(reports);
    testutils::WriteBytes(reports.substr(0, reports.size() - 1), "");
    EXPECT_NO_THROW(MakeDefaultFolders());
    EXPECT_FALSE(DirExist(GetDefaultReportsDir()));
    EXPECT_EQ(Utf8(DialogFolder("Adresar")), reports);
    fs::remove(reports.substr(0, reports.size() - 1));
    EXPECT_EQ(Utf8(DialogFolder("Adresar")), reports);
    EXPECT_TRUE(DirExist(GetDefaultReportsDir())) << "made at the latest when a dialog proposes it";
}

} // namespace
