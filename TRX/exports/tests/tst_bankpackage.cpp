// The bank package's archive when a save is killed: the files it left are removed by the next
// package saved in that folder, and only those.

#include "BankPackage.h"
#include "TestUtils.h"
#include "VXPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::vector<std::string> Names(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(BankPackage, FilesOfAKilledSaveAreRemovedByTheNextOne) {
    const std::string dir = testutils::MakeTempDir("package");
    // A save killed after its archive was begun leaves our part file.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        TBankPackage package;
        const std::string data(100000, 'd');
        if (package.Create(FromNativePath(dir + "/ZP_7@2020_1.zip")) &&
            package.AddBytes("a.xml"_vx, data.data(), data.size()))
            ::raise(SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    std::vector<std::string> left = Names(dir);
    ASSERT_EQ(left.size(), 1u);
    ASSERT_EQ(left[0].rfind("ZP_7@2020_1.zip.", 0), 0u);
    // One killed inside libzip's own write leaves its file beside ours; other files stay.
    testutils::WriteBytes(dir + "/" + left[0] + ".Qw3rTy", "PK");
    for (const char* kept :
         {"ZP_7@2020_1.zip.txt", "poznamky.zip.abc", "stary.zip", "ZP_7@2020_1.pdf.Ab12Cd"})
        testutils::WriteBytes(dir + "/" + kept, "x");

    TBankPackage package;
    ASSERT_TRUE(package.Create(FromNativePath(dir + "/ZP_7@2020_2.zip"))) << VXToUtf8(package.Error());
    const std::string text = "<a/>";
    ASSERT_TRUE(package.AddBytes("a.xml"_vx, text.data(), text.size()));
    ASSERT_TRUE(package.Commit()) << VXToUtf8(package.Error());
    EXPECT_EQ(Names(dir), (std::vector<std::string>{"ZP_7@2020_1.pdf.Ab12Cd", "ZP_7@2020_1.zip.txt",
                                                    "ZP_7@2020_2.zip", "poznamky.zip.abc", "stary.zip"}));
    EXPECT_NE(testutils::RunCommand("unzip -t '" + dir + "/ZP_7@2020_2.zip' 2>&1").find("No errors detected"),
              std::string::npos);
}

} // namespace
