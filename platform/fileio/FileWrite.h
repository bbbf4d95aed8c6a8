#pragma once
// Writing a file so that a crash never leaves half of it over a good copy: the pieces shared by
// everything that writes a fresh file beside its target and renames it over.

#include <cstddef>
#include <string>

namespace platform {

// Writes all of data, going on after interruptions and short writes; false on any failure.
bool WriteAll(int fd, const void* data, size_t size);

// The file a save to path replaces: through a link, what the link names, so that the link stays and
// its target gets the new contents; path itself otherwise.
std::string ReplacedFile(const std::string& path);

// A fresh file beside target (target plus a random ".xxxxxxxx.tmp"), opened with `access`
// (O_WRONLY or O_RDWR) and given the permission bits of the regular file it is to replace. Its name
// goes to tmp; -1 when none can be made.
int CreateBeside(const std::string& target, std::string& tmp, int access);

// Makes a rename in the folder of path durable; a folder that cannot be synced costs nothing but that.
void SyncFolderOf(const std::string& path);

} // namespace platform
