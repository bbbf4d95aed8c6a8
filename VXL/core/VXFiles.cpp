/*
 * Provides file and folder operations with Windows-like behaviour on top of POSIX calls. Program
 * paths may use either slash and pass through NativePath before a system call, while names read
 * from disk come back through FromNativePath. Deleting and walking report failures as
 * EVXException, with errno translated to a code and then to a Czech text; copying and the
 * existence tests just return false. Wildcard tests and DirIterator share ListFolder and
 * MatchFileMask, and RemoveFullDir is a walk that deletes each file it is given.
 */
#include "VXFiles.h"

#include "Cp1250.h"
#include "FileWrite.h"
#include "VXException.h"
#include "VXPath.h"

#include "PlatformFolders.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

namespace {

bool IsSep(char c) {
    return c == '/' || c == '\\';
}

// Position of the last separator, or -1.
int64_t LastSep(const char* text, size_t length) {
    // The index is lowered inside the test, so an unsigned counter can reach 0 without wrapping.
    for (size_t i = length; i-- > 0;)
        if (IsSep(text[i])) return static_cast<int64_t>(i);
    return -1;
}

TVXString Part(const char* text, size_t from, size_t count) {
    return TVXString(AnsiString(text + from, count));
}

// Folder part of a native path ("." when it has none).
std::string NativeParent(const std::string& path) {
    // "/x/a" gives "/x", "/a" gives "/" and "a" gives ".".
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NativeBaseName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool InGroup(gid_t gid) {
    // The effective group is tested separately because getgroups need not list it. If getgroups
    // fails it returns -1, the loop does not run and the answer is false.
    if (gid == ::getegid()) return true;
    gid_t groups[256];
    const int n = ::getgroups(256, groups);
    for (int i = 0; i < n; ++i)
        if (groups[i] == gid) return true;
    return false;
}

// The permission bits as they apply to this user. Windows' read-only attribute belongs to the file,
// so the superuser's right to write anything is left out on purpose.
bool UserMayWrite(const struct stat& st) {
    // The first class that fits decides alone, as in the kernel: with mode 0464 the owner may not
    // write, although the group may.
    if (st.st_uid == ::geteuid()) return st.st_mode & S_IWUSR;
    if (InGroup(st.st_gid)) return st.st_mode & S_IWGRP;
    return st.st_mode & S_IWOTH;
}

[[noreturn]] void RaiseCode(uint32_t code) {
    throw EVXException(SystemErrorText(code));
}

[[noreturn]] void RaiseErrno(int error) {
    RaiseCode(SystemErrorFromErrno(error));
}

// Wildcard match of upper-cased texts: '*' any run, '?' one character.
bool WildMatch(const char* n, const char* m) {
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*n) {
        if (*m == '*') {
            star = m++;
            resume = n;
        } else if (*m == '?' || *m == *n) {
            ++m;
            ++n;
        } else if (star) {
            m = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    // Stars left over at the end of the mask match an empty run.
    while (*m == '*')
        ++m;
    return *m == 0;
}

// Names on disk that cp1250 cannot spell cannot be reached through a program path.
bool SpellableInCp1250(const std::string& utf8) {
    // A name passes only when converting it to cp1250 and back gives the same bytes.
    return Cp1250ToUtf8(Utf8ToCp1250(utf8, '\0')) == utf8;
}

struct Entry {
    std::string native; // name on disk (UTF-8)
    TVXString name;     // the same name as program text
    std::string key;    // order of the walk
};

// The entries of a folder, without "." and "..", in name order without regard to case.
// False with errno set when the folder cannot be read.
bool ListFolder(const std::string& native, std::vector<Entry>& out) {
    DIR* dir = ::opendir(native.empty() ? "." : native.c_str());
    if (!dir) return false;
    int error = 0;
    for (;;) {
        // readdir returns null both at the end and on an error; errno tells them apart only if it
        // was cleared before the call.
        errno = 0;
        const dirent* e = ::readdir(dir);
        if (!e) {
            error = errno;
            break;
        }
        const std::string n = e->d_name;
        if (n == "." || n == ".." || !SpellableInCp1250(n)) continue;
        Entry entry{n, FromNativePath(n), std::string()};
        TVXString key = entry.name;
        key.ToUpper();
        entry.key = key;
        out.push_back(std::move(entry));
    }
    ::closedir(dir);
    if (error) {
        // Restored because closedir may have changed it, and the callers report errno.
        errno = error;
        return false;
    }
    // Names that differ only in case share a key, so the name on disk decides and the order stays
    // the same from run to run.
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) {
        return a.key != b.key ? a.key < b.key : a.native < b.native;
    });
    return true;
}

// Any drive letter stands for the root file system; other characters fail.
bool Statvfs(char drive, struct statvfs& vfs) {
    const bool letter = (drive >= 'A' && drive <= 'Z') || (drive >= 'a' && drive <= 'z');
    return letter && ::statvfs("/", &vfs) == 0;
}

// Moves from onto to unless to exists; false with errno set otherwise.
bool RenameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    // Other errors, such as an existing target or a different file system, are final; the caller
    // reads errno to tell them apart.
    if (errno != EINVAL && errno != ENOSYS) return false;
    // File systems without the flag: a hard link fails on an existing name just as well.
    if (::link(from.c_str(), to.c_str()) != 0) return false;
    ::unlink(from.c_str());
    return true;
}

// Copies the regular file source into a temporary file beside target, then renames it over target
// (or onto a free name when overwrite is false). Attributes and the time of the last change come
// along, as with the system's copy.
bool CopyNative(const std::string& source, const std::string& target, bool overwrite) {
    struct stat dst {};
    // lstat looks at the target name itself, so a link there is replaced and not followed.
    if (::lstat(target.c_str(), &dst) == 0) {
        if (!overwrite || S_ISDIR(dst.st_mode)) return false;
        // Needed because rename asks for write access to the folder, not to the file it replaces,
        // and would overwrite a read-only file.
        if (S_ISREG(dst.st_mode) && !UserMayWrite(dst)) return false;
    }
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    struct stat src {};
    // The checks, the mode and the times come from the opened descriptor, so they describe the
    // same file that is read.
    if (::fstat(in, &src) != 0 || !S_ISREG(src.st_mode)) {
        ::close(in);
        return false;
    }
    // The temporary file lies in the target's folder, since rename cannot cross file systems. For
    // "/x/a.txt" the pattern is "/x/.a.txt.XXXXXX", and mkostemp replaces the X characters in the
    // string itself.
    std::string temp = NativeParent(target) + "/." + NativeBaseName(target) + ".XXXXXX";
    const int out = ::mkostemp(temp.data(), O_CLOEXEC);
    if (out < 0) {
        ::close(in);
        return false;
    }
    bool ok = true;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(in, buf, sizeof buf);
        // A read interrupted by a signal has transferred nothing and is simply repeated.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        if (!platform::WriteAll(out, buf, static_cast<size_t>(n))) {
            ok = false;
            break;
        }
    }
    ::close(in);
    if (ok) {
        // mkostemp creates the file for its owner alone, so the source's mode has to be set. The
        // times are set after the last write, which would change them again, and fsync comes
        // before the rename so that the final name does not appear ahead of the data.
        const struct timespec times[2] = {src.st_atim, src.st_mtim};
        ok = ::fchmod(out, src.st_mode & 07777) == 0 && ::futimens(out, times) == 0 && ::fsync(out) == 0;
    }
    // Some file systems report a failed write only on closing.
    if (::close(out) != 0) ok = false;
    if (ok) ok = overwrite ? ::rename(temp.c_str(), target.c_str()) == 0 : RenameNoReplace(temp, target);
    // From here on the temporary name is no longer wanted; after a failure at any step it is
    // deleted and the target stays as it was.
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

// Gives the walk a plain function to call, since RemoveFile is overloaded and returns a value.
void RemoveWalkedFile(const TVXString& path) {
    RemoveFile(path);
}

} // namespace

// ---- error texts -------------------------------------------------------------------------------

TVXString SystemErrorText(uint32_t code) {
    switch (code) {
    case kVXErrorFileNotFound:
        return "Systém nemůže nalézt uvedený soubor."_vx;
    case kVXErrorPathNotFound:
        return "Systém nemůže nalézt uvedenou cestu."_vx;
    case kVXErrorAccessDenied:
        return "Přístup byl odepřen."_vx;
    case kVXErrorNoMoreFiles:
        return "Nejsou k dispozici žádné další soubory."_vx;
    case kVXErrorWriteProtect:
        return "Médium je chráněno proti zápisu."_vx;
    case kVXErrorSharingViolation:
        return "Proces nemá přístup k souboru, neboť jej právě používá jiný proces."_vx;
    case kVXErrorDiskFull:
        return "Na disku není dost místa."_vx;
    case kVXErrorDirNotEmpty:
        return "Adresář není prázdný."_vx;
    case kVXErrorAlreadyExists:
        return "Nelze vytvořit soubor, který již existuje."_vx;
    case kVXErrorNameTooLong:
        return "Název souboru nebo přípona je příliš dlouhá."_vx;
    default:
        break;
    }
    // This bit marks codes made by SystemErrorFromErrno from an errno without a code of its own.
    // The text then shows the bare errno, without the mark.
    const bool fromErrno = code & 0x20000000u;
    TVXString text = fromErrno ? "Operace se souborem se nezdařila (chyba systému "_vx
                               : "Operace se souborem se nezdařila (kód chyby "_vx;
    TVXString number;
    number.PrintF("%u).", fromErrno ? code & 0x1FFFFFFFu : code);
    text += number;
    return text;
}

uint32_t SystemErrorFromErrno(int error) {
    switch (error) {
    case ENOENT:
        return kVXErrorFileNotFound;
    case ENOTDIR:
        return kVXErrorPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
        return kVXErrorAccessDenied;
    case EROFS:
        return kVXErrorWriteProtect;
    case EBUSY:
    case ETXTBSY:
        return kVXErrorSharingViolation;
    case ENOSPC:
    case EDQUOT:
        return kVXErrorDiskFull;
    case ENOTEMPTY:
        return kVXErrorDirNotEmpty;
    case EEXIST:
        return kVXErrorAlreadyExists;
    case ENAMETOOLONG:
        return kVXErrorNameTooLong;
    default:
        // Keeps the number for the message: EIO, which is 5 on Linux, becomes 0x20000005 and is
        // shown as 5.
        return 0x20000000u | (static_cast<uint32_t>(error) & 0x1FFFFFFFu);
    }
}

// ---- special folders, the program, the temporary folder ----------------------------------------

TVXString GetCommonApplicationDir() {
    return FromNativePath(platform::SpecialFolderPath(platform::SpecialFolder::CommonProgramFiles));
}

TVXString GetDataApplicationDir(bool perUser) {
    return FromNativePath(platform::SpecialFolderPath(perUser ? platform::SpecialFolder::AppData
                                                              : platform::SpecialFolder::CommonAppData));
}

TVXString GetDocumentsDir(bool perUser) {
    return FromNativePath(platform::SpecialFolderPath(perUser ? platform::SpecialFolder::Documents
                                                              : platform::SpecialFolder::CommonDocuments));
}

void GetExeName(TVXString& out) {
    out = FromNativePath(platform::ExePath());
}

TVXString GetExeName() {
    TVXString out;
    GetExeName(out);
    return out;
}

void GetExeDir(TVXString& out) {
    // The temporary name lives until the end of the statement, so its c_str stays valid during the
    // call.
    GetDir(GetExeName().c_str(), out);
}

TVXString GetExeDir() {
    TVXString out;
    GetExeDir(out);
    return out;
}

void GetTmpDir(TVXString& out) {
    const std::string dir = platform::TempDir();
    // Falling back to the current or the shared folder would put private files where others see them.
    if (dir.empty()) throw EVXException("Dočasnou složku nelze vytvořit."_vx);
    out = FromNativePath(dir);
    AddBackslash(out);
}

TVXString GetTmpDir() {
    TVXString out;
    GetTmpDir(out);
    return out;
}

// ---- path texts --------------------------------------------------------------------------------

void GetDir(const char* path, TVXString& out) {
    // A null path leaves out unchanged, unlike GetName, which empties it.
    if (!path) return;
    const size_t length = std::strlen(path);
    const int64_t sep = LastSep(path, length);
    // The separator stays on the result: "a/b" gives "a/". A path without one, even an empty path,
    // gives "./".
    if (sep < 0)
        out = "./";
    else
        out = Part(path, 0, static_cast<size_t>(sep) + 1);
}

TVXString GetDir(const char* path) {
    TVXString out;
    GetDir(path, out);
    return out;
}

// Takes what follows the last separator, so "a/b" gives "b" and "a/" gives an empty name.
void GetName(const char* path, TVXString& out) {
    if (!path || !*path) {
        out = "";
        return;
    }
    const size_t length = std::strlen(path);
    const int64_t sep = LastSep(path, length);
    if (sep < 0)
        out = path;
    else
        out = Part(path, static_cast<size_t>(sep) + 1, length - static_cast<size_t>(sep) - 1);
}

TVXString GetName(const char* path) {
    TVXString out;
    GetName(path, out);
    return out;
}

TVXString GetName(const TVXString& path) {
    return GetName(path.c_str());
}

TVXString& AddBackslash(TVXString& path) {
    // An empty path also gets the slash and so becomes the root.
    if (path.IsEmpty() || !IsSep(path[path.Length() - 1])) path += '/';
    return path;
}

TVXString& RemoveBackslash(TVXString& path) {
    if (!path.IsEmpty() && IsSep(path[path.Length() - 1])) path.Cut(path.Length() - 1);
    return path;
}

// Drops the leading folders that path shares with base, comparing case and cutting only at a
// separator. For "/a/b/c.txt", the base "/a/b" leaves "c.txt" and "/a/x" leaves "b/c.txt".
TVXString TrimDir(TVXString path, TVXString base) {
    const uint32_t length = path.Length();
    const uint32_t shorter = std::min(length, base.Length());
    uint32_t m = 0;
    while (m < shorter && path[m] == base[m])
        ++m;
    // Starting at the first difference lets a base without a final separator match as well. The
    // limit of length - 1 keeps the index inside path when base contains all of it, and stopping
    // at 1 keeps the unsigned counter from wrapping.
    for (uint32_t i = std::min(m, length ? length - 1 : 0); i >= 1; --i)
        if (IsSep(path[i])) return Part(path.c_str(), i + 1, length - i - 1);
    // A leading separator is removed even when nothing else is shared.
    if (length && IsSep(path[0])) return Part(path.c_str(), 1, length - 1);
    return path;
}

TVXString GetExtension(TVXString name) {
    // The last dot of the whole text counts, so this expects a name without folders: "a.tar.gz"
    // gives "gz", while "d.x/f" would give "x/f".
    const char* dot = std::strrchr(name.c_str(), '.');
    return dot ? TVXString(dot + 1) : TVXString();
}

TVXString TrimExtension(TVXString name) {
    const char* dot = std::strrchr(name.c_str(), '.');
    if (dot) name.Cut(static_cast<uint32_t>(dot - name.c_str()));
    return name;
}

// The extension must bring its own dot: "a.txt" with ".bak" gives "a.bak". A null extension just
// removes the old one.
TVXString ReplaceExtension(TVXString name, const char* extension) {
    TVXString out = TrimExtension(name);
    if (extension) out += extension;
    return out;
}

TVXString CorrectFileName(TVXString name) {
    // Each forbidden character is replaced by one dash, so the length does not change: "a/b:c"
    // becomes "a-b-c".
    for (uint32_t i = 0; i < name.Length(); ++i)
        if (std::strchr("\\/|*?:<>\"", name[i])) name[i] = '-';
    return name;
}

// ---- disks and existence -----------------------------------------------------------------------

bool DiskExist(char drive) {
    struct statvfs vfs {};
    return Statvfs(drive, vfs);
}

uint64_t GetDiskSize(char drive) {
    struct statvfs vfs {};
    if (!Statvfs(drive, vfs)) return 0;
    // f_blocks is counted in units of f_frsize. The product is formed in 64 bits so that large
    // disks do not overflow.
    return static_cast<uint64_t>(vfs.f_frsize) * vfs.f_blocks;
}

uint64_t GetDiskFree(char drive) {
    struct statvfs vfs {};
    if (!Statvfs(drive, vfs)) return 0;
    // f_bavail leaves out the blocks reserved for the superuser, so this is the space an ordinary
    // user can fill.
    return static_cast<uint64_t>(vfs.f_frsize) * vfs.f_bavail;
}

bool MatchFileMask(const TVXString& name, const TVXString& mask) {
    TVXString n = name, m = mask;
    n.ToUpper();
    m.ToUpper();
    const uint32_t ml = m.Length();
    // A final ".*" also matches names without an extension: "README" fails against "*.*", but
    // passes once the mask is cut to "*".
    if (ml >= 2 && m[ml - 2] == '.' && m[ml - 1] == '*') {
        if (WildMatch(n.c_str(), m.c_str())) return true;
        m.Cut(ml - 2);
        return WildMatch(n.c_str(), m.c_str());
    }
    // A final dot asks for names without any dot, so "*." accepts "README" and refuses "a.txt".
    // The mask ".." is exempt and compared as it stands.
    if (ml >= 1 && m[ml - 1] == '.' && !(ml == 2 && m[0] == '.')) {
        if (std::strchr(n.c_str(), '.')) return false;
        m.Cut(ml - 1);
    }
    return WildMatch(n.c_str(), m.c_str());
}

bool FileExist(const char* path) {
    if (!path || !*path) return false;
    const TVXString name = GetName(path);
    // Without wildcards lstat answers directly, so folders count as existing, and so does a link
    // whose target is gone. Wildcards are recognised in the last part of the path only.
    if (!std::strpbrk(name.c_str(), "*?")) {
        struct stat st {};
        return ::lstat(NativePath(path).c_str(), &st) == 0;
    }
    const size_t length = std::strlen(path);
    const int64_t sep = LastSep(path, length);
    const std::string folder = sep < 0 ? std::string(".") : NativePath(Part(path, 0, size_t(sep) + 1));
    std::vector<Entry> entries;
    if (!ListFolder(folder, entries)) return false;
    for (const Entry& e : entries)
        if (MatchFileMask(e.name, name)) return true;
    return false;
}

bool FileExist(const TVXString& path) {
    return FileExist(path.c_str());
}

bool DirExist(const char* path) {
    if (!path || !*path) return false;
    struct stat st {};
    // stat follows links, so a link to a folder counts as a folder.
    return ::stat(NativePath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool DirExist(const TVXString& path) {
    return DirExist(path.c_str());
}

// ---- changing files and folders ----------------------------------------------------------------

bool VXCopyFile(const char* source, const char* target, bool overwrite) {
    if (!source || !target || !*source || !*target) return false;
    return CopyNative(NativePath(source), NativePath(target), overwrite);
}

void RenameFile(const char* oldPath, const char* newPath) {
    if (!oldPath || !newPath) return;
    const std::string from = NativePath(oldPath), to = NativePath(newPath);
    // A failure other than a move between file systems ends here without a report; that includes a
    // target that already exists, which is left alone.
    if (RenameNoReplace(from, to) || errno != EXDEV) return;
    // Another file system: a file moves as a copy, and the original goes only once the copy is whole.
    struct stat st {};
    if (::lstat(from.c_str(), &st) == 0 && S_ISREG(st.st_mode) && CopyNative(from, to, false))
        ::unlink(from.c_str());
}

// A missing file is not an error and gives false; a file that exists but cannot be deleted raises
// an exception.
bool RemoveFile(const char* path) {
    if (!FileExist(path)) return false;
    // From here on the path is taken literally. A pattern that FileExist matched is not expanded,
    // so unless a file really has that name, lstat raises file not found.
    const std::string native = NativePath(path);
    struct stat st {};
    if (::lstat(native.c_str(), &st) != 0) RaiseErrno(errno);
    if (S_ISDIR(st.st_mode)) RaiseCode(kVXErrorAccessDenied);
    // Linux would delete a file the user may not write; Windows refuses a read-only one.
    if (S_ISREG(st.st_mode) && !UserMayWrite(st)) RaiseCode(kVXErrorAccessDenied);
    if (::unlink(native.c_str()) != 0) RaiseErrno(errno);
    return true;
}

bool RemoveFile(TVXString path) {
    return RemoveFile(path.c_str());
}

void RemoveFullDir(const char* path) {
    if (!path || !*path || !DirExist(path)) return;
    // Deletes the files of the whole tree, but with no folder function the folders themselves
    // stay, path included. The first file that cannot be deleted raises an exception and ends the
    // walk.
    DirIterator(TVXString(path), TVXString("*.*"), true, &RemoveWalkedFile, nullptr, faAnyFile).Run();
}

void RemoveFullDir(TVXString path) {
    RemoveFullDir(path.c_str());
}

void MakeDir(const char* path) {
    if (!path || !*path) return;
    ::mkdir(NativePath(path).c_str(), 0777);
}

void MakeDir(TVXString path) {
    MakeDir(path.c_str());
}

// ---- DirIterator -------------------------------------------------------------------------------

DirIterator::DirIterator(const TVXString& folder, const TVXString& mask, bool recursive,
                         Function fileFunction, Function folderFunction, int filter)
    : folder_(folder), mask_(mask), filter_(filter), recursive_(recursive), fileFunction_(fileFunction),
      folderFunction_(folderFunction) {}

DirIterator::DirIterator(const TVXString& folder, const TVXString& mask, bool recursive, Method fileMethod,
                         Method folderMethod, int filter)
    : folder_(folder), mask_(mask), filter_(filter), recursive_(recursive),
      fileMethod_(std::move(fileMethod)), folderMethod_(std::move(folderMethod)) {}

void DirIterator::Run() {
    Find(folder_);
}

void DirIterator::Find(const TVXString& folder) {
    Walk(folder, NativePath(folder));
}

// Both spellings of the path are carried along, so names read from disk reach the system calls
// exactly as they were read.
void DirIterator::Walk(const TVXString& folder, const std::string& native) {
    struct stat st {};
    // A missing folder is reported as a missing path; SystemErrorFromErrno would call it a missing
    // file.
    if (::stat(native.empty() ? "." : native.c_str(), &st) != 0)
        RaiseCode(errno == EACCES ? kVXErrorAccessDenied : kVXErrorPathNotFound);
    if (!S_ISDIR(st.st_mode)) RaiseCode(kVXErrorPathNotFound);
    std::vector<Entry> entries;
    if (!ListFolder(native, entries)) RaiseErrno(errno);
    // The mask filters folders too: with "*.txt" a recursive walk enters only subfolders whose own
    // names match. As the listing is complete before the callbacks run, they may delete entries
    // without disturbing it.
    std::erase_if(entries, [this](const Entry& e) { return !MatchFileMask(e.name, mask_); });
    // A Windows listing holds "." and "..", so a mask that matches them never comes back empty.
    if (entries.empty() && !MatchFileMask(TVXString("."), mask_) && !MatchFileMask(TVXString(".."), mask_))
        RaiseCode(kVXErrorFileNotFound);

    TVXString prefix = folder;
    if (!prefix.IsEmpty()) AddBackslash(prefix);
    // An empty path stays empty, so the entries remain relative to the current folder and do not
    // move to the root.
    const std::string nativePrefix = native.empty() || native.back() == '/' ? native : native + "/";
    // A file is reported when it has at least one of the requested attributes. With faHidden
    // alone, ".x" is reported and "a.txt" is not; with none of the four, no file is reported but
    // folders still are.
    const int reported = filter_ & (faReadOnly | faHidden | faSysFile | faArchive);
    for (const Entry& e : entries) {
        const TVXString full = prefix + e.name;
        const std::string nativeFull = nativePrefix + e.native;
        struct stat link {};
        if (::lstat(nativeFull.c_str(), &link) != 0) continue; // gone since the listing
        struct stat target = link;
        const bool isLink = S_ISLNK(link.st_mode);
        // For a link, target is replaced by what it points to. If that is gone, resolved is false
        // and the entry goes on as a file without the archive or read-only attribute.
        const bool resolved = !isLink || ::stat(nativeFull.c_str(), &target) == 0;
        if (resolved && S_ISDIR(target.st_mode)) {
            // A symlinked folder is not entered: it may lead out of the tree or back into it.
            if (recursive_ && !isLink) Walk(full, nativeFull);
            // Called after the folder's contents have been walked, so a callback may remove a
            // folder that the walk has just emptied. Linked folders are passed on as well, though
            // not entered.
            if (folderFunction_) folderFunction_(full);
            if (folderMethod_) folderMethod_(full);
            continue;
        }
        int attributes = 0;
        if (resolved && S_ISREG(target.st_mode)) {
            attributes |= faArchive;
            if (!UserMayWrite(target)) attributes |= faReadOnly;
        }
        if (e.native[0] == '.') attributes |= faHidden;
        if (!(attributes & reported)) continue;
        if (fileFunction_) fileFunction_(full);
        if (fileMethod_) fileMethod_(full);
    }
}
