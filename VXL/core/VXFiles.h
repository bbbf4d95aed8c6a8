#pragma once
// Paths, files, folders, disks and the special folders. Paths are program texts (cp1250) with '/'
// as the separator; a '\' from older data counts as '/'. File names are found on disk without
// regard to case (see NativePath).

#include "VXString.h"

#include <cstdint>
#include <functional>
#include <string>

// Special folders, without a trailing '/'; the empty text when there is none.
TVXString GetCommonApplicationDir();
TVXString GetDataApplicationDir(bool perUser);
TVXString GetDocumentsDir(bool perUser);

// The running program.
void GetExeName(TVXString& out);
TVXString GetExeName();
void GetExeDir(TVXString& out);
TVXString GetExeDir();
// The per-user temporary folder (mode 0700), with a trailing '/'.
void GetTmpDir(TVXString& out);
TVXString GetTmpDir();

// Path texts.
void GetDir(const char* path, TVXString& out);
TVXString GetDir(const char* path);
void GetName(const char* path, TVXString& out);
TVXString GetName(const char* path);
TVXString GetName(const TVXString& path);
TVXString& AddBackslash(TVXString& path);
TVXString& RemoveBackslash(TVXString& path);
TVXString TrimDir(TVXString path, TVXString base);
TVXString GetExtension(TVXString name);
TVXString TrimExtension(TVXString name);
TVXString ReplaceExtension(TVXString name, const char* extension);
TVXString CorrectFileName(TVXString name);

// Disks and existence. There are no drive letters: every letter A-Z (either case) names the file
// system that holds "/"; any other character names no disk (size and free space 0).
bool DiskExist(char drive);
uint64_t GetDiskSize(char drive);
uint64_t GetDiskFree(char drive);
// A file or folder of that name; the name part may hold the wildcards of MatchFileMask.
bool FileExist(const char* path);
bool FileExist(const TVXString& path);
bool DirExist(const char* path);
bool DirExist(const TVXString& path);

// Changing files and folders. A copy is written beside the target under a temporary name and
// renamed over it, so a failed copy never leaves a half-written target; an existing target that
// is read-only is not replaced. RenameFile never replaces an existing file. RemoveFile refuses a
// read-only file (no write permission for the user) with the access-denied text.
bool VXCopyFile(const char* source, const char* target, bool overwrite);
void RenameFile(const char* oldPath, const char* newPath);
bool RemoveFile(const char* path);
bool RemoveFile(TVXString path);
void RemoveFullDir(const char* path);
void RemoveFullDir(TVXString path);
void MakeDir(const char* path);
void MakeDir(TVXString path);

// Masks as on Windows: '*' any run of characters, '?' one character, without regard to case; a
// trailing ".*" also matches a name without a dot ("*.*" matches every name), a trailing '.'
// only names without a dot.
bool MatchFileMask(const TVXString& name, const TVXString& mask);

// Windows error codes of the file operations, with their Czech message texts.
constexpr uint32_t kVXErrorFileNotFound = 2;
constexpr uint32_t kVXErrorPathNotFound = 3;
constexpr uint32_t kVXErrorAccessDenied = 5;
constexpr uint32_t kVXErrorNoMoreFiles = 18;
constexpr uint32_t kVXErrorWriteProtect = 19;
constexpr uint32_t kVXErrorSharingViolation = 32;
constexpr uint32_t kVXErrorDiskFull = 112;
constexpr uint32_t kVXErrorDirNotEmpty = 145;
constexpr uint32_t kVXErrorAlreadyExists = 183;
constexpr uint32_t kVXErrorNameTooLong = 206;
TVXString SystemErrorText(uint32_t code);
// The Windows code for an errno value of a file operation; an errno without one is kept as
// 0x20000000 | errno, which SystemErrorText shows as a general text with that number.
uint32_t SystemErrorFromErrno(int error);

// File attribute bits that take part in a walk's filter. On Linux every regular file carries
// faArchive, a name beginning with '.' faHidden, a file the user may not write faReadOnly;
// nothing is faSysFile.
enum : int {
    faReadOnly = 0x01,
    faHidden = 0x02,
    faSysFile = 0x04,
    faDirectory = 0x10,
    faArchive = 0x20,
    faAnyFile = 0x3F,
};

// Walks a folder tree in name order (without regard to case); a folder's callbacks come after
// every callback of its contents. Symlinked folders are reported but not entered; names that
// cp1250 cannot spell are left out, as no program path reaches them. A listing in
// which the mask matches nothing raises EVXException, unless the mask would match "." or ".."
// (as "*" and "*.*" do), which a Windows listing holds; a missing folder raises too.
class DirIterator {
public:
    using Function = void (*)(const TVXString& path);
    using Method = std::function<void(const TVXString& path)>;

    DirIterator(const TVXString& folder, const TVXString& mask, bool recursive, Function fileFunction,
                Function folderFunction, int filter);
    DirIterator(const TVXString& folder, const TVXString& mask, bool recursive, Method fileMethod,
                Method folderMethod, int filter);

    void Run();
    void Find(const TVXString& folder);

private:
    void Walk(const TVXString& folder, const std::string& native);

    TVXString folder_;
    TVXString mask_;
    int filter_;
    bool recursive_;
    Function fileFunction_ = nullptr;
    Function folderFunction_ = nullptr;
    Method fileMethod_;
    Method folderMethod_;
};
