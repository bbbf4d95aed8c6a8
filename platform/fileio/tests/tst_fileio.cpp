// Files beside their targets: what interrupted saves leave is found and removed, and nothing else;
// the backup is a second name of the old file, or a copy where no link can be made.

#include "FileWrite.h"
#include "TestUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using testutils::ReadBytes;
using testutils::WriteBytes;

namespace {

// What Plant puts under a row's name. Stale means only a plain file that is unlocked and not dated
// ahead; whether a sweep takes it then depends on the name alone, so Stale rows with a near-miss
// name are expected to survive.
enum class Kind { Stale, Locked, Newer, Link, Folder };

// One planted name with its fate in both sweeps. The two flags differ where the name belongs to
// another target: y.pos.0123abcd.tmp outlives a save of x.pos but not the sweep of the folder.
struct Row {
    const char* name;
    Kind kind;
    bool goneBeside;   // removed by a save of x.pos
    bool goneInFolder; // removed by the sweep of the whole folder
};

// Plant and the checks walk this same table, so a new row is planted and verified in both sweeps
// without further code. The near misses vary one thing each: upper-case digits, seven or nine
// digits instead of eight, no digits, or a suffix after .tmp.
const std::vector<Row>& Rows() {
    static const std::vector<Row> rows = {
        {"x.pos.0123abcd.tmp", Kind::Stale, true, true},
        {"x.pos.ffffffff.tmp", Kind::Locked, false, false}, // a live writer's
        {"x.pos.00000001.tmp", Kind::Newer, false, false},  // made after the save began
        {"x.pos.11111111.tmp", Kind::Link, false, false},
        {"x.pos.22222222.tmp", Kind::Folder, false, false},
        {"y.pos.0123abcd.tmp", Kind::Stale, false, true}, // another target's
        {"x.pos.0123ABCD.tmp", Kind::Stale, false, false},
        {"x.pos.0123abc.tmp", Kind::Stale, false, false},
        {"x.pos.0123abcde.tmp", Kind::Stale, false, false},
        {"x.pos.tmp", Kind::Stale, false, false},
        {"x.pos.0123abcd.tmp.bak", Kind::Stale, false, false},
        {"xx.pos.0123abcd.tmp", Kind::Stale, false, true},
        {"x.pos", Kind::Stale, false, false},
        {"x.bak", Kind::Stale, false, false},
    };
    return rows;
}

// The rows' files in a fresh folder; the lock of the live writer is held while `held` is open.
std::string Plant(const std::string& name, int& held, std::string& elsewhere) {
    const std::string dir = testutils::MakeTempDir(name);
    elsewhere = testutils::MakeTempDir(name + "-elsewhere") + "/kept";
    WriteBytes(elsewhere, "not ours");
    for (const Row& row : Rows()) {
        const std::string path = dir + "/" + row.name;
        switch (row.kind) {
        case Kind::Link:
            fs::create_symlink(elsewhere, path);
            break;
        case Kind::Folder:
            fs::create_directory(path);
            break;
        default:
            WriteBytes(path, "left by a save");
        }
        // There is room for one descriptor, so the table may hold one Locked row; a second would
        // overwrite held and leave the first lock open until the process ends.
        if (row.kind == Kind::Locked) {
            held = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            EXPECT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
        }
        if (row.kind == Kind::Newer) {
            // UTIME_OMIT leaves the access time as it is. The modification time goes an hour
            // ahead, so it is later than the Now() a test passes to the sweep, however long
            // planting takes.
            const timespec times[2] = {{0, UTIME_OMIT}, {platform::Now().tv_sec + 3600, 0}};
            EXPECT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
        }
    }
    return dir;
}

// lstat looks at the name itself, so a symbolic link counts as present whatever has become of the
// file it points to.
bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

} // namespace

TEST(FileBeside, StaleTemporariesGoAndNothingElse) {
    int held = -1;
    std::string elsewhere;
    const std::string beside = Plant("beside", held, elsewhere);
    platform::RemoveStaleBeside(beside + "/x.pos", platform::Now());
    // held is still open here; closing it before the sweep would turn the Locked row into a stale
    // one.
    for (const Row& row : Rows())
        EXPECT_EQ(Exists(beside + "/" + row.name), !row.goneBeside) << row.name;
    ::close(held);

    const std::string folder = Plant("folder", held, elsewhere);
    platform::RemoveStaleTemporaries(folder, platform::Now());
    for (const Row& row : Rows())
        EXPECT_EQ(Exists(folder + "/" + row.name), !row.goneInFolder) << row.name;
    ::close(held);
    // The planted link points at this file, so intact contents show that the sweep did not reach
    // through the link.
    EXPECT_EQ(ReadBytes(elsewhere), "not ours");

    // Once its writer is gone, the locked file is stale too.
    platform::RemoveStaleTemporaries(folder, platform::Now());
    // Closing held released the flock, and the name and age already qualified, so the lock alone
    // had kept this file through the first sweep.
    EXPECT_FALSE(Exists(folder + "/x.pos.ffffffff.tmp"));
}

TEST(FileBeside, ANewFileSweepsItsTargetsLeftoversAndStaysLocked) {
    const std::string dir = testutils::MakeTempDir("create");
    WriteBytes(dir + "/x.pos", "old");
    ::chmod((dir + "/x.pos").c_str(), 0640);
    WriteBytes(dir + "/x.pos.deadbeef.tmp", "left by a crash");
    std::string tmp;
    const int fd = platform::CreateBeside(dir + "/x.pos", tmp, O_WRONLY);
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(platform::IsTemporaryOf(fs::path(tmp).filename().string(), "x.pos")) << tmp;
    // No sweep has been called by the test yet, so CreateBeside itself removed the leftover.
    EXPECT_FALSE(Exists(dir + "/x.pos.deadbeef.tmp"));
    struct stat st {};
    ASSERT_EQ(::stat(tmp.c_str(), &st), 0);
    // The mask drops the file type bits of st_mode. 0640 was set on the old x.pos, so the new file
    // must have taken it from there.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // A second save meanwhile leaves the file being written alone.
    platform::RemoveStaleBeside(dir + "/x.pos", platform::Now());
    // A flock belongs to the open file and not to the process, so the sweep meets the lock held
    // through fd although both run in this test.
    EXPECT_TRUE(Exists(tmp));
    ::close(fd);
}

TEST(FileBeside, TheBackupIsASecondNameOfTheOldFile) {
    const std::string dir = testutils::MakeTempDir("link");
    WriteBytes(dir + "/x.pos", "old contents");
    ASSERT_TRUE(platform::LinkOrCopy(dir + "/x.pos", dir + "/x.bak"));
    struct stat a {
    }, b{};
    ASSERT_EQ(::stat((dir + "/x.pos").c_str(), &a), 0);
    ASSERT_EQ(::stat((dir + "/x.bak").c_str(), &b), 0);
    // Equal inode numbers within one folder mean one file with two names; a copy would have an
    // inode of its own.
    EXPECT_EQ(a.st_ino, b.st_ino);
    // An existing name is never replaced.
    WriteBytes(dir + "/y.bak", "other");
    EXPECT_FALSE(platform::LinkOrCopy(dir + "/x.pos", dir + "/y.bak"));
    EXPECT_EQ(ReadBytes(dir + "/y.bak"), "other");
    EXPECT_FALSE(platform::LinkOrCopy(dir + "/missing.pos", dir + "/z.bak"));
    EXPECT_FALSE(Exists(dir + "/z.bak"));
}

TEST(FileBeside, WhereNoLinkCanBeMadeTheBackupIsACompleteCopy) {
    // Another file system refuses the link: /dev/shm is one where the sandbox is not.
    const std::string source = "/dev/shm/tst_fileio-" + std::to_string(::getpid());
    const std::string dir = testutils::MakeTempDir("copy");
    struct stat shm {
    }, sandbox{};
    // Hard links cannot cross devices. With equal device numbers the link would succeed and the
    // copying path would go untested, hence the skip.
    if (::stat("/dev/shm", &shm) != 0 || ::stat(dir.c_str(), &sandbox) != 0 || shm.st_dev == sandbox.st_dev)
        GTEST_SKIP() << "no second file system here";
    // The pattern repeats every 251 bytes, which no power-of-two block size is a multiple of, so a
    // block that is lost, doubled or misplaced changes the comparison.
    std::string bytes(300000, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7 % 251);
    WriteBytes(source, bytes);
    ::chmod(source.c_str(), 0604);
    // The result is kept until the source is unlinked, because a failing ASSERT leaves the test at
    // once and would strand the file in /dev/shm.
    const bool made = platform::LinkOrCopy(source, dir + "/x.bak");
    ::unlink(source.c_str());
    ASSERT_TRUE(made);
    EXPECT_EQ(ReadBytes(dir + "/x.bak"), bytes);
    struct stat st {};
    ASSERT_EQ(::stat((dir + "/x.bak").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0604u);
    // The single entry is x.bak, so the temporary name used for copying is gone.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST(FileBeside, TwoFilesAreReplacedTogetherOrNotAtAll) {
    struct Case {
        const char* what;
        bool firstExists;
        bool secondBlocked; // a folder holds the second name, so its rename fails
        const char* first;  // the first target afterwards, "-" when absent
    };
    const std::vector<Case> cases = {
        {"both replaced", true, false, "new 1"},
        {"a first file made", false, false, "new 1"},
        {"the old first file comes back", true, true, "old 1"},
        {"a first file that was not there is not left", false, true, "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string dir = testutils::MakeTempDir(std::string("together-") + c.what);
        const std::string a = dir + "/a.rtf", b = dir + "/b.dat";
        if (c.firstExists) WriteBytes(a, "old 1");
        if (c.secondBlocked)
            fs::create_directories(b + "/inside");
        else
            WriteBytes(b, "old 2");
        // FileContents holds bare pointers, so these strings must outlive the call.
        const std::string one = "new 1", two = "new 2";
        std::string failed;
        const bool done =
            platform::ReplaceTogether({a, one.data(), one.size()}, {b, two.data(), two.size()}, failed);
        EXPECT_EQ(done, !c.secondBlocked);
        EXPECT_EQ(failed, c.secondBlocked ? b : "");
        EXPECT_EQ(Exists(a) ? ReadBytes(a) : "-", c.first);
        if (!c.secondBlocked) {
            EXPECT_EQ(ReadBytes(b), "new 2");
        }
        // Nothing of the attempt beside the targets.
        const long expected = (std::string(c.first) == "-" ? 0 : 1) + 1;
        // The iterator does not descend, so a blocking folder counts as one entry. With the old
        // first file back that makes 2; with no first file, 1.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), expected);
    }
}
