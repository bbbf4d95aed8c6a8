/*
 * Checks the file layer from pure text work up to the disk: splitting and trimming paths, wildcard
 * masks, error texts, names found without regard to case, copying, renaming and removing, folder
 * walks, and the special folders. Disk tests build their own tree with MakeTempDir and look at the
 * outcome through std::filesystem or plain system calls, so the functions under test do not vouch
 * for themselves. P and U convert between UTF-8 and program text at that border. Failures that
 * raise are compared by message through RaisedText, and tests that depend on the environment
 * change it through ScopedEnv, which puts it back at scope end.
 */
#include "TestUtils.h"
#include "VXException.h"
#include "VXFiles.h"
#include "VXPath.h"
#include "VXString.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Program text of a UTF-8 path, and back.
TVXString P(const std::string& utf8) {
    return FromNativePath(utf8);
}
std::string U(const TVXString& text) {
    return VXToUtf8(text);
}

// Uses lstat, so a symlink reports its own mode and not that of its target. The mask drops the
// file type and keeps the permission, set-id and sticky bits. If the call fails, the zeroed struct
// gives 0 and the test is marked as failed.
mode_t ModeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

// Lists one level, hidden names included, without "." and "..". The set makes comparisons
// independent of the order in which the disk returns entries.
std::set<std::string> NamesIn(const std::string& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.insert(e.path().filename().string());
    return names;
}

// Sets or clears an environment variable for one scope.
class ScopedEnv {
public:
    // The old value is copied, because the pointer from getenv may stop being valid once the
    // variable is changed. A null value means unset. Only the name is kept as a pointer, so it
    // must outlive the object; the value may be a temporary, as setenv makes its own copy.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    // Several of these in one scope are undone in reverse order, so nested changes of the same
    // variable unwind to the first value.
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    // No value means the variable was not set, which is different from set but empty; the
    // destructor has to tell the two apart.
    std::optional<std::string> old_;
};

// The text of the EVXException that work raises, or "(nothing raised)".
template <class F> std::string RaisedText(F&& work) {
    // Other exception types pass through and fail the test, so a wrong kind of error is not
    // mistaken for a message.
    try {
        work();
    } catch (const EVXException& e) {
        return U(e.Message());
    }
    return "(nothing raised)";
}

// Walk events as "F:<path below root>" and "D:<path below root>".
std::vector<std::string> Walk(const std::string& root, const char* mask, bool recursive, int filter) {
    std::vector<std::string> events;
    const TVXString base = P(root);
    // Cuts the root off so that the expected lists do not depend on where the temporary folder
    // lies.
    auto rel = [&](const TVXString& full) { return U(TrimDir(full, base)); };
    DirIterator it(
        base, TVXString(mask), recursive, [&](const TVXString& p) { events.push_back("F:" + rel(p)); },
        [&](const TVXString& p) { events.push_back("D:" + rel(p)); }, filter);
    // If Run raises, the events gathered so far are lost with this frame. Tests that need a count
    // despite an exception keep their own counter outside.
    it.Run();
    return events;
}

} // namespace

// ---- path texts --------------------------------------------------------------------------------

TEST(PathTexts, DirAndName) {
    struct Row {
        const char* path;
        const char* dir;
        const char* name;
    };
    // The last separator of either kind splits the path: "data\old/x.pos" gives "data\old/" and
    // "x.pos". A path without a separator lies in "./", and so does the empty path, so the folder
    // part can be put in front of a name as it is.
    const Row rows[] = {
        {"/data/x.pos", "/data/", "x.pos"},
        {"x.pos", "./", "x.pos"},
        {"/data/", "/data/", ""},
        {"/", "/", ""},
        {"", "./", ""},
        {"data\\old\\x.pos", "data\\old\\", "x.pos"}, // older data with backslashes
        {"data\\old/x.pos", "data\\old/", "x.pos"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(GetDir(r.path), TVXString(r.dir)) << r.path;
        EXPECT_EQ(GetName(r.path), TVXString(r.name)) << r.path;
        EXPECT_EQ(GetName(TVXString(r.path)), TVXString(r.name)) << r.path;
    }
    // The two out-parameter forms treat null differently: GetDir leaves the target alone, GetName
    // empties it. Callers that reuse a buffer depend on which one they call.
    TVXString out("kept");
    GetDir(nullptr, out);
    EXPECT_EQ(out, TVXString("kept"));
    // Null gives an empty folder here, unlike the empty text above, which gives "./".
    EXPECT_TRUE(GetDir(nullptr).IsEmpty());
    GetName(nullptr, out);
    EXPECT_TRUE(out.IsEmpty());
    EXPECT_EQ(GetDir("/data/Žluťoučký/kůň.pos"_vx.c_str()), "/data/Žluťoučký/"_vx);
}

// The separator added is '/', whatever the function is called, but a backslash at the end counts
// as one already. "C:\data\" therefore does not end up with two. An empty text becomes "/", the
// root, so callers with a possibly empty folder must check first.
TEST(PathTexts, Separators) {
    TVXString s;
    EXPECT_EQ(AddBackslash(s), TVXString("/"));
    s = "/data";
    EXPECT_EQ(AddBackslash(s), TVXString("/data/"));
    EXPECT_EQ(AddBackslash(s), TVXString("/data/"));
    EXPECT_EQ(RemoveBackslash(s), TVXString("/data"));
    EXPECT_EQ(RemoveBackslash(s), TVXString("/data"));
    s = "C:\\data\\";
    EXPECT_EQ(AddBackslash(s), TVXString("C:\\data\\"));
    EXPECT_EQ(RemoveBackslash(s), TVXString("C:\\data"));
    s = "";
    EXPECT_TRUE(RemoveBackslash(s).IsEmpty());
}

TEST(PathTexts, TrimDir) {
    struct Row {
        const char* path;
        const char* base;
        const char* expected;
    };
    // The result begins after the last '/' up to which both texts agree, not at the first
    // differing byte. Against "/dat" the agreement ends inside the name "data", so the cut falls
    // back to the leading '/' and leaves "data/sub/x.pos". A base that ends exactly at a folder
    // name works with or without its closing '/'.
    const Row rows[] = {
        {"/data/sub/x.pos", "/data", "sub/x.pos"},
        {"/data/sub/x.pos", "/data/", "sub/x.pos"},
        {"/data/sub/x.pos", "/dat", "data/sub/x.pos"},
        {"/data/sub/x.pos", "/DATA", "data/sub/x.pos"}, // exact bytes: only the leading '/' agrees
        {"Data/sub/x.pos", "data", "Data/sub/x.pos"},   // nothing agrees: the whole path
        {"/data/sub/x.pos", "/data/sub/x.pos", "x.pos"},
        {"/data/sub/x.pos", "", "data/sub/x.pos"},
        {"/data", "/data/sub", "data"},
        {"", "", ""},
    };
    for (const Row& r : rows)
        EXPECT_EQ(TrimDir(TVXString(r.path), TVXString(r.base)), TVXString(r.expected))
            << r.path << " against " << r.base;
}

TEST(PathTexts, ExtensionsAndCorrectedNames) {
    // The last dot counts wherever it stands, folder names included, so "/a.b/c" has the extension
    // "b/c" and trims to "/a". Pass a bare name where folders may contain dots.
    EXPECT_EQ(GetExtension(TVXString("/a.b/c")), TVXString("b/c"));
    EXPECT_EQ(GetExtension(TVXString("x.tar.gz")), TVXString("gz"));
    EXPECT_TRUE(GetExtension(TVXString("x")).IsEmpty());
    EXPECT_TRUE(GetExtension(TVXString("x.")).IsEmpty());
    EXPECT_EQ(TrimExtension(TVXString("x.tar.gz")), TVXString("x.tar"));
    EXPECT_EQ(TrimExtension(TVXString("x")), TVXString("x"));
    EXPECT_EQ(TrimExtension(TVXString("/a.b/c")), TVXString("/a"));
    // The new extension brings its own dot, while GetExtension returns the text without one.
    // Feeding one into the other needs the dot added.
    EXPECT_EQ(ReplaceExtension(TVXString("x.pos"), ".bak"), TVXString("x.bak"));
    EXPECT_EQ(ReplaceExtension(TVXString("x"), ".bak"), TVXString("x.bak"));
    // Each forbidden character becomes one '-', so the length stays the same. Separators are
    // replaced too, which means this is for single names and would flatten a whole path.
    EXPECT_EQ(CorrectFileName(TVXString("a/b:c?")), TVXString("a-b-c-"));
    EXPECT_EQ(CorrectFileName(TVXString("\\/|*?:<>\"")), TVXString("---------"));
    EXPECT_EQ(CorrectFileName("Žluťoučký kůň.pos"_vx), "Žluťoučký kůň.pos"_vx);
}

TEST(Masks, WindowsWildcards) {
    struct Row {
        const char* name; // UTF-8
        const char* mask; // UTF-8
        bool match;
    };
    // A '?' stands for exactly one character, a '*' for any number including none. The dot has its
    // own rules: "*.*" takes names without a dot, "readme.*" takes "readme", and "*." takes only
    // names that have no dot. The row "*b*d*" needs the matcher to try a later place for a star
    // when the first one leads nowhere.
    const Row rows[] = {
        {"x.pos", "*.pos", true},
        {"X.POS", "*.pos", true},
        {"x.posx", "*.pos", false},
        {"pos", "*.pos", false},
        {"urs2024.dat", "urs*.dat", true},
        {"URS.DAT", "urs*.dat", true},
        {"aurs.dat", "urs*.dat", false},
        {"readme", "*.*", true},
        {"a.b.c", "*.*", true},
        {"readme", "*", true},
        {"ab", "a?", true},
        {"a", "a?", false},
        {"abc", "a?", false},
        {"readme", "readme.*", true},
        {"readme.txt", "readme.*", true},
        {"readmex", "readme.*", false},
        {"readme", "*.", true},
        {"readme.txt", "*.", false},
        {"ŽLUŤOUČKÝ.pos", "žluť*.POS", true},
        {"ab.cd.ef", "*b*d*", true},
        {"abd", "a*b*d", true},
        {"abd", "a*c*d", false},
        {".", "*", true},
        {"..", "*.*", true},
        {".", "*.pos", false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(MatchFileMask(Utf8ToVX(r.name), Utf8ToVX(r.mask)), r.match) << r.name << " ~ " << r.mask;
}

// An errno without a counterpart among the codes is still carried through to the text: EIO ends in
// "chyba systému 5". Its wording differs from that for an unknown code such as 1234, so a reader
// of the message can tell which number space it belongs to.
TEST(ErrorTexts, CodesAndErrno) {
    EXPECT_EQ(SystemErrorText(kVXErrorFileNotFound), "Systém nemůže nalézt uvedený soubor."_vx);
    EXPECT_EQ(SystemErrorText(kVXErrorPathNotFound), "Systém nemůže nalézt uvedenou cestu."_vx);
    EXPECT_EQ(SystemErrorText(kVXErrorAccessDenied), "Přístup byl odepřen."_vx);
    EXPECT_EQ(SystemErrorFromErrno(ENOENT), kVXErrorFileNotFound);
    EXPECT_EQ(SystemErrorFromErrno(ENOTDIR), kVXErrorPathNotFound);
    EXPECT_EQ(SystemErrorFromErrno(EACCES), kVXErrorAccessDenied);
    EXPECT_EQ(SystemErrorFromErrno(ENOSPC), kVXErrorDiskFull);
    EXPECT_EQ(U(SystemErrorText(SystemErrorFromErrno(EIO))),
              "Operace se souborem se nezdařila (chyba systému 5).");
    EXPECT_EQ(U(SystemErrorText(1234)), "Operace se souborem se nezdařila (kód chyby 1234).");
}

// ---- case-insensitive names on disk ------------------------------------------------------------

TEST(NativePath, FindsNamesWithoutRegardToCase) {
    const std::string root = testutils::MakeTempDir("case");
    testutils::WriteBytes(root + "/userdata/Options.DAT", "o");
    testutils::WriteBytes(root + "/Žluťoučký/kůň.txt", "k");
    // These two names differ only in case, so the test needs a file system that keeps them apart.
    // 'A' is byte 0x41 and 'a' is 0x61, which is why "a.TXT" below, matching neither exactly,
    // resolves to A.txt.
    testutils::WriteBytes(root + "/both/a.txt", "lower");
    testutils::WriteBytes(root + "/both/A.txt", "upper");
    struct Row {
        std::string spelled; // UTF-8, converted to program text
        std::string native;
    };
    // Each part of the path is looked up on its own. Parts that exist take the spelling on disk
    // and a missing one keeps its own: "UserData/New.dat" becomes "userdata/New.dat". This is what
    // lets a new file land in the existing folder. Backslashes turn into '/' and doubled
    // separators shrink to one.
    const Row rows[] = {
        {root + "/userdata/Options.DAT", root + "/userdata/Options.DAT"},
        {root + "/UserData/options.dat", root + "/userdata/Options.DAT"},
        {root + "\\USERDATA\\OPTIONS.DAT", root + "/userdata/Options.DAT"},
        {root + "/UserData/New.dat", root + "/userdata/New.dat"},
        {root + "/USERDATA/", root + "/userdata/"},
        {root + "/Missing/Sub/X.dat", root + "/Missing/Sub/X.dat"},
        {root + "/ŽLUŤOUČKÝ/KŮŇ.TXT", root + "/Žluťoučký/kůň.txt"},
        {root + "/both/a.TXT", root + "/both/A.txt"}, // several spellings: the byte-wise first
        {root + "/userdata//options.dat", root + "/userdata/Options.DAT"},
        {"rel\\x.dat", "rel/x.dat"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(NativePath(P(r.spelled)), r.native) << r.spelled;
    EXPECT_EQ(NativePath(static_cast<const char*>(nullptr)), "");

    // The file functions find them too.
    EXPECT_TRUE(FileExist(P(root + "/USERDATA/OPTIONS.DAT")));
    EXPECT_TRUE(DirExist(P(root + "/ŽLUŤOUČKÝ")));
    // The parent is found as "userdata", so Sub is made inside it. Without the lookup the parent
    // would count as missing and nothing would be created.
    MakeDir(P(root + "/UserData/Sub"));
    EXPECT_TRUE(fs::is_directory(root + "/userdata/Sub"));
    EXPECT_FALSE(fs::exists(root + "/UserData"));
}

// ---- existence, copy, rename, folders ----------------------------------------------------------

TEST(Files, ExistenceWithWildcards) {
    const std::string root = testutils::MakeTempDir("exist");
    testutils::WriteBytes(root + "/urs2024.dat", "u");
    fs::create_directories(root + "/sub");
    EXPECT_TRUE(FileExist(P(root + "/urs2024.dat")));
    EXPECT_TRUE(FileExist(P(root + "/sub"))); // a folder is an entry too
    EXPECT_TRUE(FileExist(P(root + "/URS*.DAT")));
    // Four question marks cover "2024" exactly; the single one in the next line cannot, since it
    // never stands for more than one character.
    EXPECT_TRUE(FileExist(P(root + "/urs????.dat")));
    EXPECT_FALSE(FileExist(P(root + "/urs?.dat")));
    EXPECT_FALSE(FileExist(P(root + "/*.pos")));
    // A missing folder is a plain "no" here, whereas walking one with DirIterator raises an error.
    EXPECT_FALSE(FileExist(P(root + "/nothere/*.*")));
    EXPECT_FALSE(FileExist(P(root + "/none.dat")));
    EXPECT_FALSE(FileExist(static_cast<const char*>(nullptr)));
    EXPECT_TRUE(DirExist(P(root + "/sub")));
    EXPECT_TRUE(DirExist(P(root + "/sub/")));
    EXPECT_FALSE(DirExist(P(root + "/urs2024.dat")));
    EXPECT_FALSE(DirExist(P(root + "/none")));
}

TEST(Files, CopyReplacesTargetOnlyWhenComplete) {
    const std::string root = testutils::MakeTempDir("copy");
    std::string big(200000, '\0');
    // The pattern i * 7 alone would repeat every 256 bytes. Adding i / 251 shifts it, so byte 0 is
    // 0 and byte 256 is 1, and a lost, doubled or swapped chunk shows up in the comparison.
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 7 + i / 251);
    testutils::WriteBytes(root + "/src.bin", big);
    ::chmod((root + "/src.bin").c_str(), 0640);
    testutils::WriteBytes(root + "/old.bin", "old");

    ASSERT_TRUE(VXCopyFile(P(root + "/src.bin").c_str(), P(root + "/new.bin").c_str(), false));
    EXPECT_EQ(testutils::ReadBytes(root + "/new.bin"), big);
    // Mode and modification time travel with the content. The source was set to 0640 by chmod,
    // which ignores the umask, so the expected value is the same on any machine.
    EXPECT_EQ(ModeOf(root + "/new.bin"), 0640u);
    EXPECT_EQ(fs::last_write_time(root + "/new.bin"), fs::last_write_time(root + "/src.bin"));

    // With false as the last argument an existing target makes the copy fail; only true allows it
    // to be replaced.
    EXPECT_FALSE(VXCopyFile(P(root + "/src.bin").c_str(), P(root + "/old.bin").c_str(), false));
    EXPECT_EQ(testutils::ReadBytes(root + "/old.bin"), "old");
    // Failed copies leave the target as it was.
    EXPECT_FALSE(VXCopyFile(P(root + "/missing.bin").c_str(), P(root + "/old.bin").c_str(), true));
    EXPECT_FALSE(VXCopyFile(P(root).c_str(), P(root + "/old.bin").c_str(), true));
    EXPECT_EQ(testutils::ReadBytes(root + "/old.bin"), "old");
    // The target is found under its disk name old.bin and replaced there. The listing at the end
    // proves that no second file OLD.BIN appeared.
    EXPECT_TRUE(VXCopyFile(P(root + "/src.bin").c_str(), P(root + "/OLD.BIN").c_str(), true));
    EXPECT_EQ(testutils::ReadBytes(root + "/old.bin"), big);

    // A read-only target is not replaced, as the system's copy refuses it.
    testutils::WriteBytes(root + "/ro.bin", "ro");
    ::chmod((root + "/ro.bin").c_str(), 0444);
    // The file's own mode would not stop a rename over it, and root may write to it regardless, so
    // the copy has to look at the mode itself.
    EXPECT_FALSE(VXCopyFile(P(root + "/src.bin").c_str(), P(root + "/ro.bin").c_str(), true));
    EXPECT_EQ(testutils::ReadBytes(root + "/ro.bin"), "ro");
    // No temporary copies are left behind.
    EXPECT_EQ(NamesIn(root), (std::set<std::string>{"new.bin", "old.bin", "ro.bin", "src.bin"}));
}

TEST(Files, RenameAndMakeDir) {
    const std::string root = testutils::MakeTempDir("rename");
    testutils::WriteBytes(root + "/a.txt", "a");
    testutils::WriteBytes(root + "/b.txt", "b");
    MakeDir(P(root + "/sub"));
    MakeDir(P(root + "/no/deeper")); // the parent is missing: nothing happens
    MakeDir(static_cast<const char*>(nullptr));
    EXPECT_TRUE(fs::is_directory(root + "/sub"));
    EXPECT_FALSE(fs::exists(root + "/no"));

    RenameFile(P(root + "/a.txt").c_str(), P(root + "/b.txt").c_str()); // never over an existing file
    EXPECT_EQ(testutils::ReadBytes(root + "/a.txt"), "a");
    EXPECT_EQ(testutils::ReadBytes(root + "/b.txt"), "b");
    // Both sides are resolved without regard to case: the source A.TXT is a.txt, and the target
    // folder Sub is sub. The new name itself keeps the spelling it was given.
    RenameFile(P(root + "/A.TXT").c_str(), P(root + "/Sub/moved.txt").c_str());
    EXPECT_FALSE(fs::exists(root + "/a.txt"));
    EXPECT_EQ(testutils::ReadBytes(root + "/sub/moved.txt"), "a");
    RenameFile(P(root + "/missing.txt").c_str(), P(root + "/c.txt").c_str()); // ignored
    EXPECT_FALSE(fs::exists(root + "/c.txt"));
}

TEST(Files, RemoveFileRefusesReadOnlyFiles) {
    const std::string root = testutils::MakeTempDir("remove");
    testutils::WriteBytes(root + "/a.txt", "a");
    testutils::WriteBytes(root + "/ro.txt", "r");
    ::chmod((root + "/ro.txt").c_str(), 0444);
    fs::create_directories(root + "/sub");

    // A missing file is reported by the return value, while a refused removal raises. Callers that
    // only test the result must still be ready for the exception.
    EXPECT_FALSE(RemoveFile(P(root + "/missing.txt")));
    EXPECT_TRUE(RemoveFile(P(root + "/A.TXT")));
    EXPECT_FALSE(fs::exists(root + "/a.txt"));
    // On POSIX systems removing a file needs write permission on its folder, not on the file. The
    // refusal therefore comes from an explicit look at the mode, and it must hold for root as
    // well.
    EXPECT_EQ(RaisedText([&] { RemoveFile(P(root + "/ro.txt")); }), "Přístup byl odepřen.");
    EXPECT_TRUE(fs::exists(root + "/ro.txt"));
    EXPECT_EQ(RaisedText([&] { RemoveFile(P(root + "/sub")); }), "Přístup byl odepřen.");
    EXPECT_TRUE(fs::is_directory(root + "/sub"));
}

// ---- walks -------------------------------------------------------------------------------------

TEST(DirIterator, WalksInNameOrderWithFoldersAfterTheirContents) {
    const std::string root = testutils::MakeTempDir("walk");
    for (const char* f : {"b.txt", "A.txt", "c.txt", "sub/z.txt", "sub/deeper/y.txt", "Sub2/x.txt"})
        testutils::WriteBytes(root + "/" + f, f);
    // The link leads to a folder that the walk visits anyway. It is reported as a folder but not
    // entered, so the files of sub appear only once, and a link back to a parent cannot make the
    // walk endless.
    fs::create_directory_symlink(root + "/sub", root + "/link");

    // Files and folders share one order by name, without regard to case: deeper comes before z.txt
    // inside sub, and sub before Sub2. A folder's own event follows everything below it.
    EXPECT_EQ(Walk(root, "*.*", true, faAnyFile),
              (std::vector<std::string>{"F:A.txt", "F:b.txt", "F:c.txt", "D:link", "F:sub/deeper/y.txt",
                                        "D:sub/deeper", "F:sub/z.txt", "D:sub", "F:Sub2/x.txt", "D:Sub2"}));
    // Without recursion the folders are still reported, just not entered.
    EXPECT_EQ(Walk(root, "*", false, faAnyFile),
              (std::vector<std::string>{"F:A.txt", "F:b.txt", "F:c.txt", "D:link", "D:sub", "D:Sub2"}));
    // Only folders that match the mask are found; the filter does not apply to folders.
    EXPECT_EQ(Walk(root, "s*", false, 0), (std::vector<std::string>{"D:sub", "D:Sub2"}));

    // Full paths: the folder, one '/', the name; the function form reports the same.
    static std::vector<std::string>* seen = nullptr;
    std::vector<std::string> paths;
    seen = &paths;
    // The lambda captures nothing, as a plain function could not either. It reaches the list
    // through the static pointer, which needs no capture.
    DirIterator::Function record = [](const TVXString& p) { seen->push_back(U(p)); };
    DirIterator(P(root + "/sub/"), TVXString("*.txt"), false, record, nullptr, faArchive).Run();
    DirIterator(P(root + "/SUB"), TVXString("*.txt"), false, record, nullptr, faArchive).Run();
    // The folder keeps the spelling the caller gave, here SUB, although the disk has sub; names
    // found inside come from the disk. The closing '/' on the first base is not doubled.
    EXPECT_EQ(paths, (std::vector<std::string>{root + "/sub/z.txt", root + "/SUB/z.txt"}));
    // The vector dies with this test while the static pointer would live on.
    seen = nullptr;
}

TEST(DirIterator, ReportsFilesByAttribute) {
    const std::string root = testutils::MakeTempDir("attributes");
    testutils::WriteBytes(root + "/plain.txt", "p");
    testutils::WriteBytes(root + "/.hidden", "h");
    testutils::WriteBytes(root + "/ro.txt", "r");
    ::chmod((root + "/ro.txt").c_str(), 0444);
    // A pipe is not a regular file and carries none of the attribute bits, so it is missing even
    // from the faAnyFile row.
    ASSERT_EQ(::mkfifo((root + "/pipe").c_str(), 0644), 0); // no attribute at all
    struct Row {
        int filter;
        std::vector<std::string> reported;
    };
    // One shared bit between filter and file is enough. A leading dot makes a file hidden, and
    // missing write permission makes it read-only, but both also carry the archive bit. That is
    // why faArchive lists all three files and faHidden just one.
    const Row rows[] = {
        {faAnyFile, {"F:.hidden", "F:plain.txt", "F:ro.txt"}},
        {faArchive, {"F:.hidden", "F:plain.txt", "F:ro.txt"}},
        {faHidden, {"F:.hidden"}},
        {faReadOnly, {"F:ro.txt"}},
        {faSysFile, {}},
        {faDirectory, {}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(Walk(root, "*.*", false, r.filter), r.reported) << r.filter;
}

TEST(DirIterator, ListingErrors) {
    const std::string root = testutils::MakeTempDir("walkerrors");
    testutils::WriteBytes(root + "/full/a.txt", "a");
    fs::create_directories(root + "/empty");
    fs::create_directories(root + "/old.pos"); // a matching folder without matching files

    // Finding nothing is an error with two faces: a folder without a match says the file was not
    // found, while a missing folder, or a file in its place, says the path was not found.
    EXPECT_EQ(RaisedText([&] { Walk(root + "/full", "*.pos", false, faAnyFile); }),
              "Systém nemůže nalézt uvedený soubor.");
    EXPECT_EQ(RaisedText([&] { Walk(root + "/missing", "*.*", false, faAnyFile); }),
              "Systém nemůže nalézt uvedenou cestu.");
    EXPECT_EQ(RaisedText([&] { Walk(root + "/full/a.txt", "*.*", false, faAnyFile); }),
              "Systém nemůže nalézt uvedenou cestu.");
    // "*" and "*.*" would also match "." and "..": an empty folder is no error.
    for (const char* mask : {"*", "*.*"}) {
        std::vector<std::string> events;
        EXPECT_EQ(RaisedText([&] { events = Walk(root + "/empty", mask, true, faAnyFile); }),
                  "(nothing raised)");
        EXPECT_TRUE(events.empty()) << mask;
    }
    // The walk of a matching folder lists it with the same mask.
    EXPECT_EQ(RaisedText([&] { Walk(root, "*.pos", true, faAnyFile); }),
              "Systém nemůže nalézt uvedený soubor.");

    // A callback that raises ends the walk with its exception.
    testutils::WriteBytes(root + "/full/b.txt", "b");
    int calls = 0;
    DirIterator it(
        P(root + "/full"), TVXString("*.txt"), false,
        [&](const TVXString&) {
            ++calls;
            throw EVXException(TVXString("stop"));
        },
        nullptr, faAnyFile);
    EXPECT_EQ(RaisedText([&] { it.Run(); }), "stop");
    // Two files match the mask, so a count of 1 shows that the walk stopped at the first exception
    // and did not go on to b.txt.
    EXPECT_EQ(calls, 1);
}

TEST(RemoveFullDir, EmptiesTwoLevelsAndKeepsTheFolders) {
    const std::string root = testutils::MakeTempDir("fulldir");
    for (const char* f : {"a.txt", ".hidden", "sub/b.dat", "sub/deep/c", "sub/deep/.d"})
        testutils::WriteBytes(root + "/" + f, f);
    ASSERT_EQ(::mkfifo((root + "/sub/deep/pipe").c_str(), 0644), 0);

    // Removes the files at every depth of this tree, hidden ones included, and leaves the folders
    // standing. The checks below go down level by level to show what remains.
    RemoveFullDir(P(root));
    EXPECT_TRUE(NamesIn(root) == std::set<std::string>{"sub"});
    EXPECT_TRUE(NamesIn(root + "/sub") == std::set<std::string>{"deep"});
    // A file without any of the attributes is never reported, so it stays.
    EXPECT_TRUE(NamesIn(root + "/sub/deep") == std::set<std::string>{"pipe"});

    // These calls carry no expectation of their own: they pass by returning. A missing folder,
    // null and an empty path must not raise, unlike a direct walk of a missing folder.
    RemoveFullDir(P(root + "/missing"));
    RemoveFullDir(static_cast<const char*>(nullptr));
    RemoveFullDir(TVXString());
}

TEST(RemoveFullDir, StopsAtAReadOnlyFile) {
    const std::string root = testutils::MakeTempDir("fulldirro");
    for (const char* f : {"a.txt", "b.txt", "c.txt"})
        testutils::WriteBytes(root + "/" + f, f);
    ::chmod((root + "/b.txt").c_str(), 0444);
    EXPECT_EQ(RaisedText([&] { RemoveFullDir(P(root)); }), "Přístup byl odepřen.");
    // The walk goes by name, so a.txt is already gone when b.txt raises, and c.txt is never
    // reached. A failed call thus leaves the folder partly emptied, with nothing rolled back.
    EXPECT_EQ(NamesIn(root), (std::set<std::string>{"b.txt", "c.txt"}));
}

// ---- disks, the program, special and temporary folders ----------------------------------------

TEST(Disks, LettersNameTheRootFileSystem) {
    // Any letter in either case names a disk, and all of them stand for the file system at "/".
    // Digits and punctuation name none.
    EXPECT_TRUE(DiskExist('C'));
    EXPECT_TRUE(DiskExist('z'));
    EXPECT_FALSE(DiskExist('1'));
    EXPECT_FALSE(DiskExist(':'));
    // stat -f: %S the fundamental block size, %b the number of blocks.
    std::istringstream df(testutils::RunCommand("stat -f -c '%S %b' /"));
    uint64_t blockSize = 0, blocks = 0;
    df >> blockSize >> blocks;
    ASSERT_GT(blockSize, 0u);
    EXPECT_EQ(GetDiskSize('C'), blockSize * blocks);
    EXPECT_GT(GetDiskFree('D'), 0u);
    // Comparing both for the same letter also holds on a full disk only because free may equal
    // size; the strict check above needs some space left.
    EXPECT_LE(GetDiskFree('D'), GetDiskSize('D'));
    // An unknown disk gives 0 and not an error, so callers cannot tell it from a full one by
    // GetDiskFree alone; DiskExist makes that distinction.
    EXPECT_EQ(GetDiskSize('#'), 0u);
    EXPECT_EQ(GetDiskFree('#'), 0u);
}

TEST(Program, NameAndFolder) {
    const TVXString exe = GetExeName();
    // The expected name is that of the test program itself, so renaming the build target breaks
    // this test.
    EXPECT_EQ(GetName(exe), TVXString("tst_files"));
    EXPECT_TRUE(FileExist(exe));
    TVXString dir;
    GetExeDir(dir);
    EXPECT_EQ(dir, GetDir(exe.c_str()));
    EXPECT_EQ(dir[dir.Length() - 1], '/');
    // Works without adding a separator, because the folder already ends in '/'. Code that joins a
    // file name to it relies on that.
    EXPECT_EQ(dir + "tst_files", exe);
}

TEST(SpecialFolders, LieBelowTheStateRoot) {
    const std::string root = testutils::SandboxDir();
    struct Row {
        TVXString dir;
        const char* name;
    };
    // The getters run while this table is built, so the loop below can check that each returned
    // folder also exists on disk. These paths have no closing '/', in contrast to GetTmpDir.
    const Row rows[] = {
        {GetDataApplicationDir(true), "appdata"},
        {GetDataApplicationDir(false), "common_appdata"},
        {GetDocumentsDir(true), "documents"},
        {GetDocumentsDir(false), "common_documents"},
        {GetCommonApplicationDir(), "common_program_files"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(U(r.dir), root + "/folders/" + r.name);
        EXPECT_TRUE(fs::is_directory(root + "/folders/" + r.name)) << r.name;
    }
}

TEST(SpecialFolders, TemporaryFolderIsPrivate) {
    const std::string root = testutils::SandboxDir();
    EXPECT_EQ(U(GetTmpDir()), root + "/tmp/");
    EXPECT_EQ(ModeOf(root + "/tmp"), 0700u);
    // An existing folder with looser permissions is narrowed.
    ::chmod((root + "/tmp").c_str(), 0777);
    TVXString tmp;
    // The mode is checked on each call and not only when the folder is created, so permissions
    // loosened in between, here to 0777, go back to 0700.
    GetTmpDir(tmp);
    EXPECT_EQ(U(tmp), root + "/tmp/");
    EXPECT_EQ(ModeOf(root + "/tmp"), 0700u);
    // A symlink in its place is refused rather than followed.
    fs::create_directories(root + "/elsewhere");
    // The real folder is moved aside first, as the link needs its name. A link could lead to a
    // place with other permissions or another owner, so the call raises instead of using it.
    fs::rename(root + "/tmp", root + "/tmp.real");
    fs::create_directory_symlink(root + "/elsewhere", root + "/tmp");
    EXPECT_EQ(RaisedText([] { GetTmpDir(); }), "Dočasnou složku nelze vytvořit.");
    // Removes the link only, not the folder it points to. Link and folder must be swapped back so
    // that later tests in this process find the temporary folder in place.
    fs::remove(root + "/tmp");
    fs::rename(root + "/tmp.real", root + "/tmp");
}

TEST(SpecialFolders, XdgLocationsWithoutStateRoot) {
    const std::string sandbox = testutils::SandboxDir();
    const std::string home = testutils::MakeTempDir("home");
    const std::string run = testutils::MakeTempDir("run");
    ::chmod(run.c_str(), 0700);
    // Without this variable the getters fall back to the XDG locations below the home folder. All
    // the overrides go into named objects, because an unnamed one would be undone at the end of
    // its own line.
    ScopedEnv noRoot("TRX_ROOT", nullptr);
    ScopedEnv homeEnv("HOME", home.c_str());
    ScopedEnv data("XDG_DATA_HOME", nullptr);
    ScopedEnv config("XDG_CONFIG_HOME", nullptr);
    ScopedEnv cache("XDG_CACHE_HOME", nullptr);
    ScopedEnv runtime("XDG_RUNTIME_DIR", run.c_str());

    EXPECT_EQ(U(GetDataApplicationDir(true)), home + "/.local/share");
    EXPECT_TRUE(fs::is_directory(home + "/.local/share"));
    // Must run before user-dirs.dirs is written further down: this is the fallback for a home
    // folder without that file.
    EXPECT_EQ(U(GetDocumentsDir(true)), home + "/Documents");
    EXPECT_EQ(U(GetTmpDir()), run + "/tamvaronix/");
    EXPECT_EQ(ModeOf(run + "/tamvaronix"), 0700u);
    // The all-users folders come from the install step; without it there are none.
    for (const char* name : {"common_appdata", "common_documents", "common_program_files"}) {
        // These paths lie outside the temporary tree, so the result depends on the machine. The
        // check accepts both states: the path where the folder exists, an empty text where it does
        // not.
        const std::string path = std::string("/var/lib/tamvaronix/") + name;
        const TVXString got = std::string(name) == "common_appdata"     ? GetDataApplicationDir(false)
                              : std::string(name) == "common_documents" ? GetDocumentsDir(false)
                                                                        : GetCommonApplicationDir();
        EXPECT_EQ(U(got), fs::is_directory(path) ? path : std::string()) << name;
    }

    {
        // Names a documents folder other than the default, with $HOME left in the text, so the
        // test fails if the file is ignored or the variable is not expanded. The desktop line
        // checks that the right key is picked.
        testutils::WriteBytes(home + "/.config/user-dirs.dirs", "# written by xdg-user-dirs-update\n"
                                                                "XDG_DESKTOP_DIR=\"$HOME/Plocha\"\n"
                                                                "XDG_DOCUMENTS_DIR=\"$HOME/Dokumenty\"\n");
        ScopedEnv otherData("XDG_DATA_HOME", (sandbox + "/data").c_str());
        // With no runtime folder the temporary one moves to the cache location. XDG_CACHE_HOME is
        // unset as well, so that becomes ".cache" in the home folder, again with mode 0700.
        ScopedEnv noRuntime("XDG_RUNTIME_DIR", nullptr);
        EXPECT_EQ(U(GetDocumentsDir(true)), home + "/Dokumenty");
        EXPECT_EQ(U(GetDataApplicationDir(true)), sandbox + "/data");
        EXPECT_EQ(U(GetTmpDir()), home + "/.cache/tamvaronix/");
        EXPECT_EQ(ModeOf(home + "/.cache/tamvaronix"), 0700u);
    }
    {
        ScopedEnv relative("XDG_DATA_HOME", "relative/data"); // not absolute: ignored
        EXPECT_EQ(U(GetDataApplicationDir(true)), home + "/.local/share");
    }
}

TEST(SpecialFolders, ForeignTemporaryFolderIsNotUsed) {
    // Only root may give a folder to another user, so other accounts skip this test instead of
    // failing it.
    if (::geteuid() != 0) GTEST_SKIP() << "needs to hand a folder to another user";
    const std::string sandbox = testutils::SandboxDir();
    const std::string run = testutils::MakeTempDir("foreignrun");
    // Created with the right mode 0700, so that the foreign owner set in the next line is the only
    // reason to reject it.
    ASSERT_EQ(::mkdir((run + "/tamvaronix").c_str(), 0700), 0);
    ASSERT_EQ(::chown((run + "/tamvaronix").c_str(), 12345, 12345), 0);
    ScopedEnv noRoot("TRX_ROOT", nullptr);
    ScopedEnv runtime("XDG_RUNTIME_DIR", run.c_str());
    ScopedEnv cache("XDG_CACHE_HOME", (sandbox + "/cache").c_str());
    // A folder with the wrong owner makes the search move on to the cache location. That differs
    // from the link below the state root, where no second choice is tried and the call raises.
    EXPECT_EQ(U(GetTmpDir()), sandbox + "/cache/tamvaronix/");
}
