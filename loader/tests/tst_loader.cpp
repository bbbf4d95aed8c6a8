// The edition loader end to end: editions installed in the sandboxed registry, each with a stand-in
// main program that records how it was started, and the loader run on appraisal files.

#include "Registry.h"
#include "TestUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

// The edition keys that SetUp registers. Each gets an install folder of its own, so the program
// path in the log tells which edition the loader chose.
const char* const kEditions[] = {"TamvaronixBUZ", "Tamvaronix",    "TamvaronixQIF",  "TamvaronixVOQ",
                                 "TamvaronixZOK", "TamvaronixXYD", "TamvaronixZMOR", "TamvaronixWOH"};

// Creates the key or opens an existing one, so a test can call it again to replace what SetUp
// wrote. The stored size counts the terminating NUL. A failed assertion leaves only this function,
// not the calling test.
void SetInstallDir(const std::string& key, const std::string& folder) {
    HKEY k = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &k, nullptr),
              ERROR_SUCCESS);
    RegSetValueEx(k, "DefaultInstallDir", 0, REG_SZ, reinterpret_cast<const uint8_t*>(folder.c_str()),
                  static_cast<uint32_t>(folder.size() + 1));
    RegCloseKey(k);
}

// The folder of an installed program with the recording stand-in under the program's name.
std::string Install(const std::string& edition, const char* program) {
    const std::string folder = testutils::SandboxDir() + "/install/" + edition;
    fs::create_directories(folder);
    const std::string file = folder + "/" + program;
    // SetUp comes here before each test, so a copy that is already in place is kept.
    if (!fs::exists(file)) {
        fs::copy_file(TRX_RECORDER, file);
        fs::permissions(file, fs::perms::owner_all);
    }
    return folder;
}

// Builds a file image: version byte 0, the identifier's length, the identifier and some trailing
// bytes. "REV_ZMOR" gives 00 08 00 00 00, the eight letters and 05 00 00 00, 17 bytes in all. The
// default rest is given with its length because it contains NULs.
std::string Appraisal(const std::string& id, const std::string& rest = std::string("\x05\x00\x00\x00", 4)) {
    std::string bytes(1, '\0');
    const uint32_t n = static_cast<uint32_t>(id.size());
    // Low byte first, by shifts, so the result does not depend on the byte order of the machine.
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<char>(n >> (8 * i)));
    return bytes + id + rest;
}

// Returns the full path, which a test uses both as the loader's argument and as the argument it
// expects to find recorded.
std::string File(const std::string& name, const std::string& bytes) {
    const std::string path = testutils::SandboxDir() + "/files/" + name;
    fs::create_directories(fs::path(path).parent_path());
    testutils::WriteBytes(path, bytes);
    return path;
}

struct TStart {
    std::string program; // the path it was started as
    std::vector<std::string> args;
    // Orders by program and then by arguments, so that expected and recorded starts can both be
    // sorted and compared as lists.
    bool operator<(const TStart& o) const {
        return program != o.program ? program < o.program : args < o.args;
    }
    bool operator==(const TStart& o) const { return program == o.program && args == o.args; }
};

// GoogleTest finds this by its name and argument type and uses it to show a start in readable form
// when a comparison fails.
void PrintTo(const TStart& s, std::ostream* os) {
    *os << s.program;
    for (const std::string& a : s.args)
        *os << " [" << a << "]";
}

// Runs the loader, waits for it and for every program it started (the test process adopts them),
// and returns what they recorded, sorted: the started programs run side by side.
std::vector<TStart> RunLoader(const std::vector<std::string>& args) {
    // Set once for the process, and before the spawn. The loader ends without waiting for its
    // programs, and an orphan passes to the nearest subreaper; without this call the wait for all
    // children below would miss them.
    static const bool adopted = prctl(PR_SET_CHILD_SUBREAPER, 1) == 0;
    EXPECT_TRUE(adopted);
    const std::string log = testutils::SandboxDir() + "/started.log";
    fs::remove(log);
    std::vector<std::string> argvText = {TRX_LOADER};
    argvText.insert(argvText.end(), args.begin(), args.end());
    // The pointers lead into the strings of argvText, which must not change or grow from here
    // until the spawn.
    std::vector<char*> argv;
    for (std::string& a : argvText)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t loader = 0;
    EXPECT_EQ(posix_spawn(&loader, TRX_LOADER, nullptr, nullptr, argv.data(), environ), 0);
    int status = 0;
    EXPECT_EQ(waitpid(loader, &status, 0), loader);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the loader always ends with 0";
    // Goes on until waitpid reports that no child is left. Reading the log any earlier could miss
    // a program that has not written its line yet.
    while (waitpid(-1, &status, 0) > 0 || errno == EINTR) {
    }

    std::vector<TStart> started;
    std::string text = fs::exists(log) ? testutils::ReadBytes(log) : std::string();
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t end = text.find('\n', pos);
        const std::string line = text.substr(pos, end - pos);
        pos = end == std::string::npos ? text.size() : end + 1;
        TStart s;
        size_t p = 0;
        // The first field is the program and each later one an argument, empty fields included.
        // Tab and newline are the separators, so the paths used in these tests must contain
        // neither.
        for (bool first = true;; first = false) {
            const size_t tab = line.find('\t', p);
            const std::string field = line.substr(p, tab - p);
            if (first)
                s.program = field;
            else
                s.args.push_back(field);
            if (tab == std::string::npos) break;
            p = tab + 1;
        }
        started.push_back(s);
    }
    std::sort(started.begin(), started.end());
    return started;
}

class Loader : public ::testing::Test {
protected:
    // Both trees are deleted first, so that keys a previous test removed or changed do not carry
    // over. The older program is registered under its own key and program name.
    void SetUp() override {
        RegDeleteTree(HKEY_LOCAL_MACHINE, "Software\\Vexor-Kyv");
        RegDeleteTree(HKEY_LOCAL_MACHINE, "Software\\Kyv");
        for (const char* edition : kEditions)
            SetInstallDir(std::string("Software\\Vexor-Kyv\\") + edition, Install(edition, "Tamvaronix"));
        SetInstallDir("Software\\Kyv\\TAM3000", Install("TAM3000", "TAM3000RT"));
    }
    static std::string Main(const char* edition) {
        return testutils::SandboxDir() + "/install/" + edition + "/Tamvaronix";
    }
};

} // namespace

// All cases go through one run, so a skipped file also shows that the loop continues. An
// identifier must match as a whole: REV_MARVELNAX is not REV_MARVELNA and falls to the edition
// that takes the other REV_ texts, as does the bare prefix. The case without a rest has a length
// that reaches exactly to the end of the file, and a lone 'P' is enough for the older program.
TEST_F(Loader, EachIdentifierStartsItsEdition) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* edition; // null: skipped; "TAM3000": the older program
    } cases[] = {
        {"marvelna", Appraisal("REV_MARVELNA"), "TamvaronixBUZ"},
        {"dorvanska", Appraisal("REV_DORVANSKA_BANKA"), "Tamvaronix"},
        {"varsan", Appraisal("REV_VARSAN"), "TamvaronixQIF"},
        {"welmoren", Appraisal("REV_WELMOREN"), "TamvaronixVOQ"},
        {"xandera", Appraisal("REV_XANDERA"), "TamvaronixZOK"},
        {"yarven", Appraisal("REV_YARVEN"), "TamvaronixXYD"},
        {"zmor", Appraisal("REV_ZMOR"), "TamvaronixZMOR"},
        {"vyhlaska", Appraisal("REV_VYHLASKA003"), "TamvaronixWOH"},
        {"obecna", Appraisal("REV_OBECNA_METODIKA"), "TamvaronixWOH"},
        {"longer", Appraisal("REV_MARVELNAX"), "TamvaronixWOH"},
        {"prefix-only", Appraisal("REV_"), "TamvaronixWOH"},
        {"no-rest", Appraisal("REV_ZMOR", ""), "TamvaronixZMOR"},
        {"lower", Appraisal("rev_marvelna"), nullptr},
        {"short-prefix", Appraisal("REV"), nullptr},
        {"other", Appraisal("TAM_X"), nullptr},
        {"zero-length", Appraisal(""), nullptr},
        {"old-program", "P" + Appraisal("REV_MARVELNA").substr(1), "TAM3000"},
        {"old-empty", "P", "TAM3000"},
        {"version-byte", "\x7F" + Appraisal("REV_XANDERA").substr(1), "TamvaronixZOK"},
    };
    std::vector<std::string> args;
    std::vector<TStart> expected;
    for (const Case& c : cases) {
        args.push_back(File(std::string(c.name) + ".pos", c.bytes));
        // A skipped file stays among the arguments but adds no expected start.
        if (!c.edition) continue;
        const std::string program = std::string(c.edition) == "TAM3000"
                                        ? testutils::SandboxDir() + "/install/TAM3000/TAM3000RT"
                                        : Main(c.edition);
        expected.push_back({program, {args.back()}});
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(RunLoader(args), expected);
}

TEST_F(Loader, PathsFoldersAndTwoInstances) {
    EXPECT_TRUE(RunLoader({}).empty()) << "no arguments, nothing started";

    // The path reaches the program as one argument, blanks and quotes included; a folder written
    // with a trailing slash gives the same program path.
    const std::string blanks = File("a file \"with\" blanks.pos", Appraisal("REV_VARSAN"));
    const std::string first = File("first.pos", Appraisal("REV_YARVEN"));
    const std::string second = File("second.pos", Appraisal("REV_YARVEN"));
    // Replaces the folder SetUp registered, while the expected paths below keep a single slash.
    // The two files of this edition must start it twice, once for each file.
    SetInstallDir("Software\\Vexor-Kyv\\TamvaronixXYD", Install("TamvaronixXYD", "Tamvaronix") + "/");
    std::vector<TStart> expected = {{Main("TamvaronixQIF"), {blanks}},
                                    {Main("TamvaronixXYD"), {first}},
                                    {Main("TamvaronixXYD"), {second}}};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(RunLoader({blanks, first, second}), expected);
}

// Arguments that are skipped, and the loop goes on with the next one.
TEST_F(Loader, SkippedArguments) {
    // Passed as the last argument, so its start proves that none of the skipped ones ended the
    // run.
    const std::string good = File("good.pos", Appraisal("REV_MARVELNA"));
    RegDeleteTree(HKEY_LOCAL_MACHINE, "Software\\Vexor-Kyv\\TamvaronixQIF");
    HKEY k = nullptr;
    // The key exists since SetUp and is only opened here. Deleting just its value makes a case of
    // its own, apart from the edition above whose whole key is gone.
    RegCreateKeyEx(HKEY_LOCAL_MACHINE, "Software\\Vexor-Kyv\\TamvaronixVOQ", 0, nullptr, 0, KEY_WRITE,
                   nullptr, &k, nullptr);
    RegDeleteValue(k, "DefaultInstallDir");
    RegCloseKey(k);
    SetInstallDir("Software\\Vexor-Kyv\\TamvaronixZOK", "");
    SetInstallDir("Software\\Vexor-Kyv\\TamvaronixXYD", "install/TamvaronixXYD");
    const std::vector<std::string> args = {
        testutils::SandboxDir() + "/files/missing.pos",
        testutils::MakeTempDir("a-folder.pos"),
        File("zero.pos", Appraisal("")),
        File("no-key.pos", Appraisal("REV_VARSAN")),
        File("no-value.pos", Appraisal("REV_WELMOREN")),
        File("empty-folder.pos", Appraisal("REV_XANDERA")),
        File("relative-folder.pos", Appraisal("REV_YARVEN")),
        good,
    };
    const fs::path old = fs::current_path();
    fs::current_path(testutils::SandboxDir());
    EXPECT_EQ(RunLoader(args), (std::vector<TStart>{{Main("TamvaronixBUZ"), {good}}}));
    // The working folder belongs to the whole process, so later tests would inherit the change.
    fs::current_path(old);
}

// A file that ends inside its header, or cannot be read, ends the run: what came before was
// started, what comes after is not handled.
TEST_F(Loader, ShortOrUnreadableFileEndsTheRun) {
    const std::string before = File("before.pos", Appraisal("REV_ZMOR"));
    const std::string after = File("after.pos", Appraisal("REV_ZMOR"));
    std::string huge = Appraisal("REV_ZMOR");
    // The length becomes 0xFFFFFFFF, while only 12 bytes follow the five of version and length.
    // The cut identifier below is a milder case: it promises eight bytes and has five.
    huge[1] = huge[2] = huge[3] = huge[4] = '\xFF';
    std::vector<std::string> enders = {
        File("empty.pos", ""),
        File("three.pos", std::string("\0\x08\x00", 3)),
        File("cut-id.pos", Appraisal("REV_ZMOR", "").substr(0, 10)),
        File("huge-length.pos", huge),
        "/proc/self/mem", // a regular file whose first byte cannot be read
    };
    // Root can open a file whatever its permission bits, so for root this file would start its
    // edition instead of ending the run.
    if (geteuid() != 0) {
        const std::string locked = File("locked.pos", Appraisal("REV_ZMOR"));
        fs::permissions(locked, fs::perms::none);
        enders.push_back(locked);
    }
    // Each file gets a run of its own, because the first to end a run would hide the ones behind
    // it.
    for (const std::string& ender : enders) {
        EXPECT_EQ(RunLoader({before, ender, after}),
                  (std::vector<TStart>{{Main("TamvaronixZMOR"), {before}}}))
            << ender;
    }
}
