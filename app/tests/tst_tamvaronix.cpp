// The program itself, started offscreen in the test's sandbox as the launcher and the edition
// loader start it.

#include "BankEditions.h"
#include "Budova.h"
#include "CalcInfo.h"
#include "CatalogueRegistry.h"
#include "Cp1250.h"
#include "DecreeMethodologies.h"
#include "FigureTexts.h"
#include "InstanceGuard.h"
#include "Mailslot.h"
#include "MarketMethodologies.h"
#include "Method.h"
#include "ModelRegistration.h"
#include "Object.h"
#include "Options.h"
#include "PlatformFolders.h"
#include "Review.h"
#include "Rounding.h"
#include "ServerLibrary.h"
#include "TestUtils.h"
#include "VXConsistList.h"
#include "VXDataObject.h"
#include "VXFiles.h"
#include "VXList.h"
#include "VXRegistry.h"
#include "VynosTrh.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <pwd.h>
#include <regex>
#include <spawn.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

using namespace testutils;
namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kStartupTexts = {
    "Načítá se označení verze z registru ...",
    "Načítají se data voleb ...",
    "Načítají se data kontextových nabídek ...",
    "Nastavení parametrů běhu programu ...",
    "Načítají se data editoru vybavení ...",
    "Načítají se data zásobníku textů ...",
    "Probíhá inicializace menu ...",
    "Probíhá inicializace stavu programu ...",
    "Zavádí se uživatelské rozhraní ...",
    "END",
};

class Program {
public:
    // errors: a file that receives the program's standard error, when not empty.
    // program: the program file, the build's own unless an installed one is named.
    explicit Program(const std::vector<std::string>& args = {}, const std::string& errors = {},
                     const std::string& program = TRX_TAMVARONIX) {
        std::vector<std::string> all = {program};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        ::posix_spawn_file_actions_init(&actions);
        if (!errors.empty())
            ::posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                               0600);
        if (::posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        ::posix_spawn_file_actions_destroy(&actions);
    }
    ~Program() {
        if (pid_ > 0 && !exited_) {
            ::kill(pid_, SIGKILL);
            Wait(10000);
        }
    }
    pid_t Pid() const { return pid_; }
    // True when the program ended within the time; its exit code is then in Status().
    bool Wait(int ms) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!exited_) {
            const pid_t r = ::waitpid(pid_, &status_, WNOHANG);
            if (r == pid_) exited_ = true;
            if (exited_ || std::chrono::steady_clock::now() > end) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return exited_;
    }
    bool Running() { return !Wait(0); }
    int ExitCode() const { return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1; }
    void Signal(int sig) { ::kill(pid_, sig); }

private:
    pid_t pid_ = -1;
    int status_ = 0;
    bool exited_ = false;
};

// The texts that reach the launcher's slot, up to "END" or a pause of timeoutMs.
std::vector<std::string> Texts(platform::MailslotReader& reader, int timeoutMs) {
    std::vector<std::string> texts;
    std::string m;
    while (reader.Read(m, timeoutMs)) {
        EXPECT_TRUE(!m.empty() && m.back() == '\0') << "each text goes with its NUL";
        if (!m.empty() && m.back() == '\0') m.pop_back();
        texts.push_back(Cp1250ToUtf8(m));
        if (texts.back() == "END") break;
    }
    return texts;
}

// An amount as the report templates write it with the currency form "|-" under the program's
// default symbols: grouped thousands, a decimal comma, whole amounts ended by ",-".
std::string ReportAmount(double x) {
    char buffer[64];
    // The test runs in the Czech locale: the C library may write the point as a comma.
    std::snprintf(buffer, sizeof buffer, "%.2f", x);
    std::string digits = buffer;
    const size_t point = digits.find_first_of(".,");
    std::string fraction = digits.substr(point + 1);
    std::string whole = digits.substr(0, point);
    for (size_t i = whole.size(); i > 3 && std::isdigit(static_cast<unsigned char>(whole[i - 4])); i -= 3)
        whole.insert(i - 3, " ");
    return whole + "," + (fraction == "00" ? "-" : fraction);
}

// Whether another process holds the document lock of the file.
bool LockedElsewhere(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return locked;
}

bool Eventually(const std::function<bool()>& test, int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!test()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

std::vector<std::string> FileNames(const std::string& dir) {
    std::vector<std::string> names;
    if (fs::is_directory(dir))
        for (const auto& e : fs::directory_iterator(dir))
            names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class Tamvaronix : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        VXLibraryInit();
        RegisterAppraisalModel();
        ASSERT_EQ(CallServerEntry(TRX_LEXIKON_SERVER, "DllRegisterServer"), 0);
        // The building kinds price the walk's house from its file.
        RegisterDecreeValuationKinds();
        // The income method prices the market walk's object from its file.
        RegisterVynosTrhClasses();
        // The chamber's totals as the program's report sums them.
        InstallBankEditions();
        BuildMethodologyCatalogue();
    }
    static void TearDownTestSuite() {
        TVXRegReviewHierarchy::Clear();
        ForgetMethodologyCatalogue();
    }
    void SetUp() override {
        ASSERT_TRUE(reader.Create("\\\\.\\mailslot\\TamvaronixMailSlot"));
        recovery = platform::TempDir() + "/Recovery ZMOR";
        fs::remove_all(recovery);
        userData = platform::SpecialFolderPath(platform::SpecialFolder::CommonAppData) +
                   "/Vexor-Kyv/Tamvaronix ŽMOR";
        docs = MakeTempDir("docs");
    }
    // An appraisal file written by the document base, its lock released again.
    std::string WriteAppraisal(const std::string& name) {
        const std::string path = docs + "/" + name;
        TVXReview review(GetMethodologyVyhlaska003());
        review.WriteToFile(Utf8ToVX(path.c_str()));
        return path;
    }
    void PlantRecoveryFile(const std::string& name, const std::string& fileName) {
        fs::create_directories(recovery);
        TVXReview review(GetMethodologyVyhlaska003());
        review.FileName = Utf8ToVX(fileName.c_str());
        review.WriteToAutoSaveStreamWH(Utf8ToVX((recovery + "/" + name).c_str()));
        review.FlushAutoSaveStream();
    }

    platform::MailslotReader reader;
    std::string recovery, userData, docs;
};

TEST_F(Tamvaronix, StartsReopensWhatACrashLeftAndShutsDownInOrder) {
    const std::string named = docs + "/Byt.pos";
    PlantRecoveryFile("Nepojmenovaný[1].pos", "");
    PlantRecoveryFile("Byt.pos", named);
    WriteBytes(recovery + "/Poskozeny.pos", std::string("\x09\x00\x00\x00TVXReview\xFF", 14));
    // Temporary files of saves that a crash cut short: in the recovery folder and beside a document.
    WriteBytes(recovery + "/Byt.pos.0123abcd.tmp", ReadBytes(recovery + "/Byt.pos").substr(0, 20));
    WriteBytes(named + ".89abcdef.tmp", "cut short");
    WriteBytes(docs + "/Jiny.pos.89abcdef.tmp", "another file's");
    // The valuer's options with two recent files, written as the program writes them.
    const std::string recent1 = WriteAppraisal("Dum.pos"), recent2 = WriteAppraisal("Sklad.pos");
    GetOptions(OPT_PROGRAM)->SetString("MRU List.%", Utf8ToVX(recent1.c_str()), 0);
    GetOptions(OPT_PROGRAM)->SetString("MRU List.%", Utf8ToVX(recent2.c_str()), 1);
    GetOptions(OPT_PROGRAM)->SetDouble("Interval AS", 0.5);
    fs::create_directories(userData);
    SaveOptions();
    FreeOptions();

    Program program;
    ASSERT_GT(program.Pid(), 0);
    EXPECT_EQ(Texts(reader, 60000), kStartupTexts);
    ASSERT_TRUE(program.Running());
    EXPECT_EQ(ReadBytes(userData + "/version.ini"), "1.19.8");
    EXPECT_FALSE(fs::exists(named + ".89abcdef.tmp"));
    EXPECT_TRUE(fs::exists(docs + "/Jiny.pos.89abcdef.tmp"));

    program.Signal(SIGTERM);
    ASSERT_TRUE(program.Wait(30000));
    EXPECT_EQ(program.ExitCode(), 0);
    // The named appraisal came back: the last auto-save round wrote it into its own file.
    EXPECT_TRUE(fs::exists(named));
    EXPECT_FALSE(LockedElsewhere(named));
    // What was reopened is gone but for the unnamed appraisal, whose only copy is the recovery copy
    // of the last round: a session ended from outside keeps it, as it keeps the file that could
    // not be reopened, for the next start.
    // The unnamed one is named after its document's serial number, eight hexadecimal digits.
    const std::vector<std::string> kept = FileNames(recovery);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_TRUE(std::regex_match(kept[0], std::regex("Nepojmenovaný\\[[0-9A-F]{8}\\]\\.pos"))) << kept[0];
    EXPECT_EQ(kept[1], "Poskozeny.pos");

    // The options went back with the recent files restored in their order, the reopened named
    // appraisal, whose window the end closed, ahead of them.
    LoadOptions();
    TVXDataObject* program_ = GetOptions(OPT_PROGRAM);
    EXPECT_EQ(VXToUtf8(program_->GetString("MRU List.%", 0)), named);
    EXPECT_EQ(VXToUtf8(program_->GetString("MRU List.%", 1)), recent1);
    EXPECT_EQ(VXToUtf8(program_->GetString("MRU List.%", 2)), recent2);
    EXPECT_EQ(VXToUtf8(program_->GetString("MRU List.%", 3)), "");
    EXPECT_EQ(program_->GetDouble("Interval AS"), 0.5);
    FreeOptions();
}

TEST_F(Tamvaronix, FreshMachineGetsItsUserDataFolderAndVersionFile) {
    fs::remove_all(userData);
    {
        // The installation's running mode reaches the options at every start.
        TVXRegistry reg;
        reg.SetAccess(0x100);
        ASSERT_TRUE(reg.OpenKey(HKEY_LOCAL_MACHINE, "Software\\Vexor-Kyv\\TamvaronixZMOR", true));
        reg.WriteDword("RunningMode", 0x101);
        reg.CloseKey();
    }
    WriteBytes(userData + "/../../version.ini", "x"); // an unrelated file stays
    // A recovery folder with nothing to reopen, a folder of its own in it.
    fs::create_directories(recovery + "/stary");
    Program program;
    EXPECT_EQ(Texts(reader, 60000), kStartupTexts);
    EXPECT_EQ(ReadBytes(userData + "/version.ini"), "1.19.8");
    program.Signal(SIGTERM);
    ASSERT_TRUE(program.Wait(30000));
    // The end removes the recovery folder when it keeps nothing for the next start.
    EXPECT_FALSE(fs::exists(recovery));
    // A second start writes the same text again.
    Program again;
    EXPECT_EQ(Texts(reader, 60000), kStartupTexts);
    EXPECT_EQ(ReadBytes(userData + "/version.ini"), "1.19.8");
    again.Signal(SIGTERM);
    ASSERT_TRUE(again.Wait(30000));

    LoadOptions();
    EXPECT_EQ(GetOptions(OPT_PROGRAM)->GetByte("Running mode"), 1);
    EXPECT_TRUE(GetOptions(OPT_PROGRAM)->GetBool("Activate internal"));
    FreeOptions();
    TVXRegistry reg;
    reg.SetAccess(0x100);
    ASSERT_TRUE(reg.OpenKey(HKEY_LOCAL_MACHINE, "Software\\Vexor-Kyv\\TamvaronixZMOR", false));
    reg.DeleteValue("RunningMode");
}

TEST_F(Tamvaronix, FileOfTheCommandLineOpensAndNoEndIsSent) {
    const std::string path = WriteAppraisal("Chata.pos");
    Program program({path});
    // Up to the last step before the file: a loaded machine may pause long between two texts.
    std::vector<std::string> texts;
    std::string m;
    while (texts.empty() || texts.back() != "Probíhá inicializace stavu programu ...") {
        ASSERT_TRUE(reader.Read(m, 60000)) << "after " << (texts.empty() ? "nothing" : texts.back());
        if (!m.empty() && m.back() == '\0') m.pop_back();
        texts.push_back(Cp1250ToUtf8(m));
        ASSERT_NE(texts.back(), "END");
    }
    // Once the file is open start-up has ended: nothing more comes, no "END" either.
    EXPECT_TRUE(Eventually([&] { return LockedElsewhere(path); }, 30000));
    EXPECT_FALSE(reader.Read(m, 500)) << Cp1250ToUtf8(m);
    program.Signal(SIGTERM);
    ASSERT_TRUE(program.Wait(30000));
    EXPECT_FALSE(LockedElsewhere(path));
}

TEST_F(Tamvaronix, SecondInstanceHandsItsFileToTheFirstAndEnds) {
    Program first;
    ASSERT_EQ(Texts(reader, 60000), kStartupTexts);

    Program plain;
    ASSERT_TRUE(plain.Wait(30000));
    EXPECT_EQ(plain.ExitCode(), 0);

    const std::string path = WriteAppraisal("Rodinný dům.pos");
    ASSERT_FALSE(LockedElsewhere(path));
    Program second({"\"" + path + "\""});
    ASSERT_TRUE(second.Wait(30000));
    EXPECT_EQ(second.ExitCode(), 0);
    // The first instance opened it: it holds the document's lock.
    EXPECT_TRUE(Eventually([&] { return LockedElsewhere(path); }, 30000));
    std::string m;
    EXPECT_FALSE(reader.Read(m, 200)) << "the second instance reports no start-up";
    ASSERT_TRUE(first.Running());

    first.Signal(SIGTERM);
    ASSERT_TRUE(first.Wait(30000));
    EXPECT_EQ(first.ExitCode(), 0);
}

TEST_F(Tamvaronix, AfterAKillTheNextStartRunsAsTheFirstInstance) {
    {
        Program killed;
        ASSERT_EQ(Texts(reader, 60000), kStartupTexts);
        killed.Signal(SIGKILL);
        ASSERT_TRUE(killed.Wait(10000));
    }
    Program next;
    EXPECT_EQ(Texts(reader, 60000), kStartupTexts);
    ASSERT_TRUE(next.Running());

    const std::string path = WriteAppraisal("Garaz.pos");
    Program second({path});
    ASSERT_TRUE(second.Wait(30000));
    EXPECT_TRUE(Eventually([&] { return LockedElsewhere(path); }, 30000));

    next.Signal(SIGTERM);
    ASSERT_TRUE(next.Wait(30000));
    EXPECT_EQ(next.ExitCode(), 0);
}

// Blocks of the instance guard's names made by another user, as anyone may make them in the shared
// namespace; removed again at the end, whatever the test found.
class ForeignBlocks {
public:
    explicit ForeignBlocks(const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            const std::string path = "/dev/shm/" + name;
            // A block that a killed earlier run left behind would keep the other user out.
            ::unlink(path.c_str());
            RunCommand("runuser -u nobody -- sh -c 'umask 077; printf foreign > \"" + path + "\"'");
            paths_.push_back(path);
        }
    }
    ~ForeignBlocks() {
        for (const std::string& path : paths_)
            ::unlink(path.c_str());
    }
    const std::vector<std::string>& Paths() const { return paths_; }

private:
    std::vector<std::string> paths_;
};

uid_t OwnerOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_uid : static_cast<uid_t>(-1);
}

TEST_F(Tamvaronix, AnotherUsersBlockOfTheGuardsNameStopsNothing) {
    if (::geteuid() != 0) GTEST_SKIP() << "another user's block can only be made as root (runuser)";
    const passwd* nobody = ::getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    // The block's name now, and the name it had before it held the user id.
    const std::string name =
        InstanceGuardName(fs::canonical(TRX_TAMVARONIX).string(), platform::StateRoot(), ::geteuid());
    std::vector<std::string> names = {name};
    const std::string user = "@u" + std::to_string(::geteuid());
    if (const size_t at = name.find(user); at != std::string::npos)
        names.push_back(std::string(name).erase(at, user.size()));
    ForeignBlocks blocks(names);
    for (const std::string& path : blocks.Paths())
        ASSERT_EQ(OwnerOf(path), nobody->pw_uid) << path;

    Program first;
    ASSERT_EQ(Texts(reader, 60000), kStartupTexts);
    ASSERT_TRUE(first.Running());
    // A later instance hands its file over through the socket alone.
    const std::string path = WriteAppraisal("Vila.pos");
    Program second({path});
    ASSERT_TRUE(second.Wait(30000));
    EXPECT_EQ(second.ExitCode(), 0);
    EXPECT_TRUE(Eventually([&] { return LockedElsewhere(path); }, 30000));
    std::string m;
    EXPECT_FALSE(reader.Read(m, 200)) << "the second instance reports no start-up";

    first.Signal(SIGTERM);
    ASSERT_TRUE(first.Wait(30000));
    EXPECT_EQ(first.ExitCode(), 0);
    // The other user's blocks are neither written nor removed.
    for (const std::string& block : blocks.Paths()) {
        EXPECT_EQ(OwnerOf(block), nobody->pw_uid) << block;
        EXPECT_EQ(ReadBytes(block), "foreign") << block;
    }
}

TEST_F(Tamvaronix, WithoutTheAllUsersFolderTheUsersOwnFoldersServe) {
    // The machine lacks the folder and it cannot be made: something else holds its name.
    const std::string common = platform::StateRoot() + "/folders/common_appdata";
    fs::remove_all(common);
    WriteBytes(common, "");
    const bool rootHadIt = fs::exists("/Vexor-Kyv");
    const std::string own =
        platform::SpecialFolderPath(platform::SpecialFolder::AppData) + "/Vexor-Kyv/Tamvaronix ŽMOR";
    fs::remove_all(own);
    const std::string errors = MakeTempDir("errors") + "/stderr.txt";

    Program program({}, errors);
    EXPECT_EQ(Texts(reader, 60000), kStartupTexts);
    ASSERT_TRUE(program.Running());
    EXPECT_EQ(ReadBytes(own + "/version.ini"), "1.19.8");
    program.Signal(SIGTERM);
    ASSERT_TRUE(program.Wait(30000));
    EXPECT_EQ(program.ExitCode(), 0);
    EXPECT_TRUE(fs::exists(own + "/Options.dat"));
    EXPECT_EQ(fs::exists("/Vexor-Kyv"), rootHadIt) << "nothing is made at the root of the file system";

    const std::string log = ReadBytes(errors);
    const std::string said = "Složka dat pro všechny uživatele neexistuje, použijí se složky uživatele.";
    const size_t at = log.find(said);
    EXPECT_NE(at, std::string::npos) << log;
    EXPECT_EQ(log.find(said, at + 1), std::string::npos) << "said once: " << log;
    fs::remove(common);
}

} // namespace

// The valuer's walk through the installed program: a new decree appraisal opens with its sections
// in the side bar, each section shows, the appraisal is saved and closed without a question, the
// recent entry of the File menu opens it again with the same sections, and the program ends.
namespace {

// Installs the program as the run command does; empty when the install failed.
std::string InstallProgram() {
    const std::string prefix = SandboxDir() + "/install";
    const std::string installLog = SandboxDir() + "/install.log";
    for (const char* component : {"lexikon", "tamvaronix"}) {
        // A failed install (a full disk, say) is told as such, not as a program that never ran.
        const std::string status =
            RunCommand(std::string("'" TRX_CMAKE "' --install '" TRX_BUILD_DIR "' --prefix '") + prefix +
                       "' --component " + component + " >'" + installLog + "' 2>&1; echo $?");
        EXPECT_EQ(status, "0\n") << component << ": " << ReadBytes(installLog);
        if (status != "0\n") return {};
    }
    return prefix + "/bin/Tamvaronix";
}

std::vector<std::string> LogLines(const std::string& log) {
    std::vector<std::string> lines;
    std::string all = ReadBytes(log);
    for (size_t at = 0; at < all.size();) {
        const size_t end = all.find('\n', at);
        lines.push_back(all.substr(at, end - at));
        at = end == std::string::npos ? all.size() : end + 1;
    }
    return lines;
}

} // namespace

// The market walk: "Nový odhad" makes a chamber appraisal in the named file, its income page holds
// the one income object, a rent row prices it on the page and in the status bar, code 37 switches
// the frame, the preview prints the appraisal's income value, and the saved file opens again with
// the same object, row and value.
TEST_F(Tamvaronix, ChamberIncomePageValuesItsObjectAndKeepsIt) {
    const std::string installed = InstallProgram();
    ASSERT_FALSE(installed.empty());
    const std::string log = docs + "/market.log";
    const std::string file = docs + "/Výnosový dům.pos";
    ::setenv("TRX_WALK", "market", 1);
    ::setenv("TRX_WALK_LOG", log.c_str(), 1);
    ::setenv("TRX_WALK_FILE", file.c_str(), 1);
    ::setenv("LD_PRELOAD", TRX_WALK_DRIVER, 1);
    Program program({}, {}, installed);
    ::unsetenv("LD_PRELOAD");
    ::unsetenv("TRX_WALK");
    ASSERT_GT(program.Pid(), 0);
    ASSERT_TRUE(program.Wait(120000)) << ReadBytes(log);
    EXPECT_EQ(program.ExitCode(), 0);

    TVXReview saved;
    saved.ReadFromFile(Utf8ToVX(file.c_str()));
    ASSERT_NE(saved.Methodology, nullptr);
    EXPECT_STREQ(saved.Methodology->Identifier, "REV_ZMOR");
    std::vector<TVXObject*> income;
    TVXList* objects = saved.GetObjects();
    for (uint32_t i = 0; objects && i < objects->Count(); ++i)
        if (auto* o = dynamic_cast<TVXObject*>(objects->GetItem(static_cast<uint16_t>(i))))
            if (o->Section && std::string(o->Section->GridKey) == "SG_VYNOSY") income.push_back(o);
    ASSERT_EQ(income.size(), 1u);
    EXPECT_TRUE(income[0]->Data.GetBool("Is used"));
    EXPECT_EQ(income[0]->Data.GetWord("Variant index"), 37);
    TVXMethod* method = income[0]->GetMethod(0);
    ASSERT_TRUE(method && method->Variant);
    EXPECT_STREQ(method->Variant->Name, "VYNOSOVA_HODNOTA_VAR3_ZMOR");
    EXPECT_FALSE(method->Input.GetBool("IsFuture"));
    TVXList* rows = method->Input.GetList("Vynosy");
    ASSERT_TRUE(rows && rows->Count() == 1);
    auto* row = dynamic_cast<TVXDataObject*>(rows->GetItem(0));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->GetDouble("Vymera"), 100);
    EXPECT_EQ(row->GetDouble("Hodnota"), 120000);
    CalcInfo info;
    const double switched = method->Calculate(&info);
    EXPECT_GT(switched, 0);
    EXPECT_EQ(saved.ReviewData.GetDouble("Vynosova SS"), RoundToThousands(switched));
    // The report prints the appraisal's income value as its totals leave it.
    delete saved.GetSummaryData();
    const double reported = saved.ReviewData.GetDouble("Vynosova SS");
    // The recapitulation takes the page's value; the report prints it as the page shows it.
    EXPECT_EQ(RoundToThousands(reported), RoundToThousands(switched));
    // The first variant's figure, as the page showed it before the switch.
    method->SetVariant(method->MethodDesc->Variants[0]);
    const double first = method->Calculate(&info);
    const QLocale czech(QLocale::Czech, QLocale::CzechRepublic);
    auto shown = [&czech](double v) { return czech.toString(v, 'f', 2).toStdString(); };

    std::vector<std::string> lines = LogLines(log);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find("sections: Titulní strana|"), std::string::npos) << lines[0];
    // A building valued as it stands has no future-state pages.
    EXPECT_NE(lines[0].find("|Výnosová metoda|Rekapitulace|"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[0].find("budoucí stav"), std::string::npos) << lines[0];
    lines.erase(lines.begin());
    const std::string var1 = "ŽMOR Konstantní zisk po neomezenou dobu";
    const std::string var3 = "ŽMOR Konstantní zisk + rostoucí výnos + inflace";
    const std::vector<std::string> expected = {
        "income: " + var1 + " | growth 0 | inflation 0",
        "value: " + shown(first) + " / status: CC = " + StatusLineCurrency(first).toStdString(),
        "switched: " + var3 + " | growth 1 | inflation 1 | value " + shown(switched),
        "preview: Výnosová hodnota " + ReportAmount(RoundToThousands(switched)) + " Kč",
        "saved",
        "closed",
        "reopened: " + var3 + " | growth 1 | inflation 1 | value " + shown(switched),
        "asked: Upozornění: Chcete opravdu zavřít aplikaci TAMVaronix a s ní všechny rozpracované odhady? "
        "Data "
        "všech odhadů budou automaticky uložena.",
        "quit"};
    EXPECT_EQ(lines, expected);
}

TEST_F(Tamvaronix, NewAppraisalIsSavedClosedAndOpenedAgain) {
    const std::string installed = InstallProgram();
    ASSERT_FALSE(installed.empty());
    ASSERT_TRUE(fs::exists(installed));
    const std::string log = docs + "/walk.log";
    const std::string file = docs + "/Nový dům.pos";
    ::setenv("TRX_WALK_LOG", log.c_str(), 1);
    ::setenv("TRX_WALK_FILE", file.c_str(), 1);
    ::setenv("LD_PRELOAD", TRX_WALK_DRIVER, 1);
    Program program({}, {}, installed);
    ::unsetenv("LD_PRELOAD");
    ASSERT_GT(program.Pid(), 0);
    ASSERT_TRUE(program.Wait(120000)) << ReadBytes(log);
    EXPECT_EQ(program.ExitCode(), 0);

    EXPECT_GT(fs::file_size(file), 0u);
    EXPECT_FALSE(LockedElsewhere(file));

    // The house as the saved file holds it, priced by its method here.
    TVXReview saved;
    saved.ReadFromFile(Utf8ToVX(file.c_str()));
    TVXList* objects = saved.GetObjects();
    ASSERT_TRUE(objects);
    ASSERT_EQ(objects->Count(), 1u);
    auto* house = dynamic_cast<TVXObject*>(objects->GetItem(0));
    ASSERT_TRUE(house);
    EXPECT_EQ(house->Data.GetDword("UID"), 1u);
    EXPECT_EQ(saved.ReviewData.GetDword("Object UID"), 2u);
    TVXMethod* method = house->GetMethod(0);
    ASSERT_TRUE(method && method->Variant);
    EXPECT_STREQ(method->Variant->Name, "Domek");
    EXPECT_EQ(TVXString(house->Data.GetString("Name")), Utf8ToVX("Rodinný dům č. p. 125"));
    CalcInfo info;
    const double price = method->Calculate(&info);
    // The sample share table gives the house's constructions no share and the frame keeps such a
    // construction locked: the check names the table, so the list shows the stop sign and the sheet
    // refuses.
    TVXConsistList findings;
    house->IsConsistent(findings);
    ASSERT_TRUE(findings.IsError());
    const std::string failed = "Chyba: Tabulka objemových podílů konstrukcí pro vyhlášku 3/2008 Sb. (rodinné "
                               "domy) není k dispozici: obsahuje jen vzorová data. Doplňte tabulku "
                               "DomekPodily_8 do složky dat programu.";
    EXPECT_NE(VXToUtf8(findings.AsText()).find(failed.substr(7)), std::string::npos);
    // The sample Kp table lacks the house's municipality: the price takes Kp 1.0 and a warning says why.
    const std::string kp =
        "Upozornění: Tabulka koeficientů Kp pro vyhlášku 3/2008 Sb. není k dispozici: obsahuje "
        "jen vzorová data. Doplňte tabulku KpTable_13 do složky dat programu.";
    EXPECT_NE(VXToUtf8(findings.AsText()).find(kp.substr(12)), std::string::npos);
    const std::string name = "Rodinný dům č. p. 125";
    const std::string insertLine = "2.|Vložte další stavbu ...|";

    const std::string sections =
        "Titulní strana|Poloha nemovitosti|Úvod|Nález|Ocenění|Závěr|Podklady a přílohy";
    std::vector<std::string> expected = {"start: PageLayout|DisplayFieds|Stránka 1/1",
                                         "sections: " + sections};
    for (const char* title :
         {"Titulní strana", "Poloha nemovitosti", "Úvod", "Nález", "Ocenění", "Závěr", "Podklady a přílohy"})
        expected.push_back(std::string("shown: ") + title);
    for (const std::string& line :
         {std::string(
              "panels: Ocenění staveb nákladovým, výnosovým a porovnávacím způsobem:|Ocenění pozemků:|"
              "Ocenění trvalých porostů:|Ocenění věcných břemen:"),
          std::string("lists: 1.|Vložte další stavbu ...| # 1.|Vložte další pozemky ...| # "
                      "1.|Vložte další porosty ...| # 1.|Vložte další věcné břemeno ...|"),
          std::string("columns"),
          // A new building has nothing filled in yet: its check fails.
          "opened: 1.||0,00 Kč [image] / " + insertLine,
          "named: " + name + " / 1.|" + name + "|0,00 Kč [image] / " + insertLine,
          std::string("share: locked"),
          // The status bar shows what the method computes.
          "status: CC = " + StatusLineCurrency(price).toStdString(),
          "asked: Chyba: Nelze zobrazit výpočet objektu. " + failed + " " + kp,
          "asked: Chyba: " + failed + " " + kp + " Chcete chybu hned napravit?",
          "asked: Upozornění: " + failed + " " + kp + " Chcete chybu hned napravit? Chcete toto upravit?",
          "closed window: 1.|" + name + "|0,00 Kč [image] / " + insertLine,
          // The preview's recapitulation prints the house's price in the template's amount form.
          "preview: Rekapitulace / Stavby oceněné nákladovým a výnosovým oceněním / " + name + " " +
              ReportAmount(price) + " Kč / Celkem " + ReportAmount(price) + " Kč",
          std::string("saved"), std::string("closed"), "recent: " + file, "sections: " + sections,
          "reopened: 1.|" + name + "|0,00 Kč [image] / " + insertLine,
          std::string("asked: Upozornění: Chcete opravdu zavřít aplikaci TAMVaronix a s ní všechny "
                      "rozpracované odhady? Data všech odhadů budou automaticky uložena."),
          std::string("quit")})
        expected.push_back(line);
    std::vector<std::string> lines = LogLines(log);
    // The price column is as wide as its caption.
    for (std::string& line : lines)
        if (std::regex_match(line, std::regex("columns: Číslo 40\\|Název 300\\|Administrativní cena [0-9]+")))
            line = "columns";
    EXPECT_EQ(lines, expected);
}
