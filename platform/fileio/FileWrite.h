#pragma once
// Writing a file so that a crash never leaves half of it over a good copy: the pieces shared by
// everything that writes a fresh file beside its target and renames it over.

#include <cstddef>
#include <ctime>
#include <string>

namespace platform {

// Writes all of data, going on after interruptions and short writes; false on any failure.
bool WriteAll(int fd, const void* data, size_t size);

// The file a save to path replaces: through a link, what the link names, so that the link stays and
// its target gets the new contents; path itself otherwise.
std::string ReplacedFile(const std::string& path);

// A fresh file beside target (target plus a random ".xxxxxxxx.tmp"), opened with `access`
// (O_WRONLY or O_RDWR), under an exclusive flock for as long as the descriptor is open, and given
// the permission bits of the regular file it is to replace. Its name goes to tmp; -1 when none can
// be made. What earlier saves of the same target left behind goes first (RemoveStaleBeside).
int CreateBeside(const std::string& target, std::string& tmp, int access);

// True when name is one of CreateBeside's files for a target named base (no folder).
bool IsTemporaryOf(const std::string& name, const std::string& base);

// Removes the files that interrupted saves of target left: CreateBeside's names for it, regular
// files last changed before `before` and locked by no live writer. Nothing else is touched.
void RemoveStaleBeside(const std::string& target, const timespec& before);

// The same for CreateBeside's files of every target in folder.
void RemoveStaleTemporaries(const std::string& folder, const timespec& before);

// The time a save starts, in the clock of file times.
timespec Now();

// Makes target a second name of source (a hard link), or where the file system cannot link, a
// complete synced copy put in place by one rename. An existing target is refused (false, errno
// EEXIST). False on any failure, with nothing left at target.
bool LinkOrCopy(const std::string& source, const std::string& target);

// Makes a rename in the folder of path durable; a folder that cannot be synced costs nothing but that.
void SyncFolderOf(const std::string& path);

// Puts two new files in place as one change: both are written complete and synced beside their
// targets, then the first and after it the second is renamed over its target. Where the second
// cannot follow, the first target gets its old contents back (or is removed when it had none), so
// the targets are either both new or both old. False on any failure, with errno and the path that
// failed in `failed`; nothing of the attempt is left behind.
struct FileContents {
    std::string target;
    const void* data;
    size_t size;
};
bool ReplaceTogether(const FileContents& first, const FileContents& second, std::string& failed);

// The steps of a document save at which a test may stop the writer. The hook runs on the saving
// thread; without one nothing happens.
enum class SaveStep {
    Written,       // the complete new file exists beside the target
    BackupRemoved, // the old backup is gone
    BackupMade,    // the old contents are under the backup name too
    Replaced,      // the new file holds the target's name
};
using SaveStepHook = void (*)(SaveStep);
SaveStepHook SetSaveStepHook(SaveStepHook hook);
void AtSaveStep(SaveStep step);

} // namespace platform
