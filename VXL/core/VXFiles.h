#pragma once
// Paths, files, folders, disks and the special folders. Paths are program texts (cp1250) with '/'
// as the separator; a '\' from older data counts as '/'.

#include "VXString.h"

#include <cstdint>
#include <functional>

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

// Disks and existence.
bool DiskExist(char drive);
uint64_t GetDiskSize(char drive);
uint64_t GetDiskFree(char drive);
bool FileExist(const char* path);
bool FileExist(const TVXString& path);
bool DirExist(const char* path);
bool DirExist(const TVXString& path);

// Changing files and folders.
bool VXCopyFile(const char* source, const char* target, bool overwrite);
void RenameFile(const char* oldPath, const char* newPath);
bool RemoveFile(const char* path);
bool RemoveFile(TVXString path);
void RemoveFullDir(const char* path);
void RemoveFullDir(TVXString path);
void MakeDir(const char* path);
void MakeDir(TVXString path);

// File attribute bits that take part in a walk's filter.
enum : int {
    faReadOnly = 0x01,
    faHidden = 0x02,
    faSysFile = 0x04,
    faDirectory = 0x10,
    faArchive = 0x20,
    faAnyFile = 0x3F,
};

// Walks a folder tree; a folder's callbacks come after every callback of its contents.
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
    TVXString folder_;
    TVXString mask_;
    int filter_;
    bool recursive_;
    Function fileFunction_ = nullptr;
    Function folderFunction_ = nullptr;
    Method fileMethod_;
    Method folderMethod_;
};
