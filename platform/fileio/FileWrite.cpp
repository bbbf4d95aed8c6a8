/*
 * Replaces files so that a new content appears under its name only when complete. The content goes
 * into a temporary file in the target's folder, is synced, and is then renamed over the target,
 * after which the folder is synced too. CreateBeside names and locks these temporaries, and the
 * sweeping functions use the name pattern, the age and the lock to remove those left by writers
 * that died. ReplaceTogether builds on this for two files, with a backup of the first. Failure
 * paths put errno back after their cleanup, so the caller sees the cause.
 */
#include "FileWrite.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t kSuffixLength = 13; // ".xxxxxxxx.tmp"

// Strictly earlier: a file with exactly the limit's time does not count as stale.
bool Before(const timespec& a, const timespec& b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

// In "a.txt.0012abcd.tmp", 18 characters long, the suffix starts at 5, the digits fill 6 to 13 and
// ".tmp" starts at 14. Something must stand before the suffix, and capital hex digits are refused
// because CreateBeside writes small ones.
bool IsTemporaryName(const std::string& name) {
    if (name.size() <= kSuffixLength) return false;
    const size_t at = name.size() - kSuffixLength;
    if (name[at] != '.' || name.compare(at + 9, 4, ".tmp") != 0) return false;
    for (size_t i = at + 1; i < at + 9; ++i) {
        const char c = name[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

// The lock tells a live writer from a dead one: CreateBeside's files stay locked while written.
void RemoveIfStale(const std::string& path, const timespec& before) {
    // A symbolic link is not followed, and O_NONBLOCK keeps a named pipe with a matching name from
    // hanging the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    struct stat held {};
    struct stat named {};
    // The lock belongs to the opened file, not to its name. Once it is held, the name is looked up
    // again and must still lead to the same device and inode; otherwise another file put there
    // meanwhile would be deleted.
    if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && Before(held.st_mtim, before) &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(path.c_str(), &named) == 0 &&
        named.st_dev == held.st_dev && named.st_ino == held.st_ino)
        (void)::unlink(path.c_str());
    ::close(fd);
}

std::string FolderOf(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    // A bare file name has no parent part, so its folder is the current one.
    return folder.empty() ? std::string(".") : folder;
}

platform::SaveStepHook& Hook() {
    static platform::SaveStepHook hook = nullptr;
    return hook;
}

// A synced copy of source under tmp, which CreateBeside made beside target.
bool CopyInto(int from, int to) {
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(from, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        // Synced at the end of the input, before success is reported, so the caller's rename does
        // not publish data still waiting to reach the disk.
        if (n == 0) return ::fsync(to) == 0;
        if (!platform::WriteAll(to, buffer, static_cast<size_t>(n))) return false;
    }
}

} // namespace

// A write may take just a part: of 10 bytes with 4 taken, the pointer moves by 4 and 6 remain for
// the next round. A size of 0 succeeds without a write.
bool platform::WriteAll(int fd, const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        // A result of 0 counts as failure too, since repeating it could loop without end.
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Renaming over a symbolic link would replace the link and leave its file unchanged, so the link's
// real path is given instead. A link that cannot be resolved yields the path as passed.
std::string platform::ReplacedFile(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::is_symlink(path, ec)) {
        const auto real = std::filesystem::canonical(path, ec);
        if (!ec) return real.string();
    }
    return path;
}

// The real-time clock, because the result is compared with the modification times of files.
timespec platform::Now() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now;
}

// The exact length ties the temporary to one base name: one made for "a.txt.bak" is not taken for
// one of "a.txt".
bool platform::IsTemporaryOf(const std::string& name, const std::string& base) {
    return name.size() == base.size() + kSuffixLength && name.compare(0, base.size(), base) == 0 &&
           IsTemporaryName(name);
}

void platform::RemoveStaleBeside(const std::string& target, const timespec& before) {
    const std::filesystem::path path(target);
    const std::string base = path.filename().string();
    // A path ending in a slash has no file name, and so no temporaries of its own.
    if (base.empty()) return;
    const std::string folder = FolderOf(target);
    std::error_code ec;
    // The error-code forms do not throw for a folder that cannot be read; the sweep just ends
    // early.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (IsTemporaryOf(name, base)) RemoveIfStale(folder + "/" + name, before);
    }
}

void platform::RemoveStaleTemporaries(const std::string& folder, const timespec& before) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (IsTemporaryName(name)) RemoveIfStale(folder + "/" + name, before);
    }
}

int platform::CreateBeside(const std::string& target, std::string& tmp, int access) {
    // Leftovers of earlier writers go first; those still being written are held by their locks.
    RemoveStaleBeside(target, Now());
    std::random_device random;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".%08x.tmp", static_cast<unsigned>(random()));
        tmp = target + suffix;
        // O_EXCL makes the open fail on an existing name, so another writer's file is never
        // reused. That failure alone draws a new number; other errors end the attempt, with tmp
        // still holding a name that was not created.
        fd = ::open(tmp.c_str(), access | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return -1;
    }
    if (fd < 0) return -1;
    // A file of ours that nobody else has opened yet: the lock cannot be refused.
    (void)::flock(fd, LOCK_EX | LOCK_NB);
    struct stat old {};
    // The new file takes over the permissions of the regular file it will replace. Without one it
    // keeps 0666 less the umask.
    if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) (void)::fchmod(fd, old.st_mode & 07777);
    return fd;
}

// Gives source a second name without overwriting: an existing target is refused with EEXIST both
// by link and on the copying path.
bool platform::LinkOrCopy(const std::string& source, const std::string& target) {
    if (::link(source.c_str(), target.c_str()) == 0) return true;
    if (errno == EEXIST) return false;
    // No link here (a file system without them, a file of another owner): a copy then.
    const int from = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (from < 0) return false;
    std::string tmp;
    const int to = CreateBeside(target, tmp, O_WRONLY);
    if (to < 0) {
        ::close(from);
        return false;
    }
    struct stat st {};
    // The source's permissions replace those CreateBeside may have taken from the target.
    bool ok = ::fstat(from, &st) == 0 && ::fchmod(to, st.st_mode & 07777) == 0 && CopyInto(from, to);
    ::close(from);
    // close stands first so that it runs even after a failed copy, and its own failure counts as
    // well.
    ok = ::close(to) == 0 && ok;
    struct stat existing {};
    // rename would silently replace an existing target where link refuses, so the name is checked
    // first.
    if (ok && ::lstat(target.c_str(), &existing) == 0) {
        ok = false;
        errno = EEXIST;
    }
    ok = ok && ::rename(tmp.c_str(), target.c_str()) == 0;
    if (!ok) {
        const int error = errno;
        ::unlink(tmp.c_str());
        errno = error;
        return false;
    }
    SyncFolderOf(target);
    return true;
}

// A rename is an entry in the folder, so it is the folder that must reach the disk. Failures are
// not reported.
void platform::SyncFolderOf(const std::string& path) {
    const int fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

// Returns the hook that was set before, so the caller can put it back.
platform::SaveStepHook platform::SetSaveStepHook(SaveStepHook hook) {
    const SaveStepHook previous = Hook();
    Hook() = hook;
    return previous;
}

void platform::AtSaveStep(SaveStep step) {
    if (const SaveStepHook hook = Hook()) hook(step);
}

namespace {

// A complete synced file beside the target; its descriptor stays open (and so locked against the
// sweeping of stale temporaries) until the caller closes it.
int WriteBeside(const platform::FileContents& file, std::string& tmp) {
    const int fd = platform::CreateBeside(file.target, tmp, O_WRONLY);
    if (fd < 0) return -1;
    if (!platform::WriteAll(fd, file.data, file.size) || ::fsync(fd) != 0) {
        // close and unlink may change errno, so the cause is saved around them.
        const int error = errno;
        ::close(fd);
        ::unlink(tmp.c_str());
        errno = error;
        return -1;
    }
    return fd;
}

} // namespace

// Both new files are complete and synced before either target is touched, so a failed write leaves
// both targets as they were.
bool platform::ReplaceTogether(const FileContents& first, const FileContents& second, std::string& failed) {
    std::string tmp1, tmp2, backup;
    int fd1 = -1, fd2 = -1;
    bool hadFirst = false;
    // A name that is not empty marks a file still to be removed. Each name must therefore be
    // cleared once its file is renamed or was never made, or this would unlink something else.
    auto fail = [&](const std::string& path) {
        const int error = errno;
        if (fd1 >= 0) ::close(fd1);
        if (fd2 >= 0) ::close(fd2);
        if (!tmp1.empty()) ::unlink(tmp1.c_str());
        if (!tmp2.empty()) ::unlink(tmp2.c_str());
        if (!backup.empty()) ::unlink(backup.c_str());
        failed = path;
        errno = error;
        return false;
    };

    fd1 = WriteBeside(first, tmp1);
    if (fd1 < 0) {
        // WriteBeside has already removed its file or never created it; the name may even be
        // another writer's.
        tmp1.clear();
        return fail(first.target);
    }
    fd2 = WriteBeside(second, tmp2);
    if (fd2 < 0) {
        tmp2.clear();
        return fail(second.target);
    }
    // The old first file under a second name, to be put back when the second rename fails.
    struct stat st {};
    if (::lstat(first.target.c_str(), &st) == 0) {
        hadFirst = true;
        // Used to find a free name: the empty file is removed again at once, because LinkOrCopy
        // refuses a target that exists.
        const int fd = CreateBeside(first.target, backup, O_WRONLY);
        if (fd < 0) {
            backup.clear();
            return fail(first.target);
        }
        ::close(fd);
        ::unlink(backup.c_str());
        if (!LinkOrCopy(first.target, backup)) {
            backup.clear();
            return fail(first.target);
        }
    }
    if (::rename(tmp1.c_str(), first.target.c_str()) != 0) return fail(first.target);
    tmp1.clear();
    if (::rename(tmp2.c_str(), second.target.c_str()) != 0) {
        // The calls that undo the first rename may change errno, while the caller needs the reason
        // the second one failed.
        const int error = errno;
        if (hadFirst) {
            if (::rename(backup.c_str(), first.target.c_str()) == 0) backup.clear();
        } else {
            ::unlink(first.target.c_str());
        }
        errno = error;
        return fail(second.target);
    }
    tmp2.clear();
    ::close(fd1);
    ::close(fd2);
    // The backup is needed until the second rename has succeeded, so it goes only now.
    if (!backup.empty()) ::unlink(backup.c_str());
    SyncFolderOf(first.target);
    SyncFolderOf(second.target);
    return true;
}
