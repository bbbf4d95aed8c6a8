#include "VXDocument.h"

#include "FileWrite.h"
#include "VXAppStatus.h"
#include "VXException.h"
#include "VXFiles.h"
#include "VXMessageBox.h"
#include "VXPath.h"
#include "VXStream.h"
#include "VXStreamIO.h"
#include "VXWindowHooks.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The permission bits as they apply to this user: a read-only file stays read-only even for the
// superuser, as Windows' read-only attribute does.
bool UserMayWrite(const struct stat& st) {
    if (st.st_uid == ::geteuid()) return st.st_mode & S_IWUSR;
    if (st.st_gid == ::getegid()) return st.st_mode & S_IWGRP;
    gid_t groups[256];
    const int n = ::getgroups(256, groups);
    for (int i = 0; i < n; ++i)
        if (groups[i] == st.st_gid) return st.st_mode & S_IWGRP;
    return st.st_mode & S_IWOTH;
}

[[noreturn]] void ThrowLocked(const TVXString& path) {
    throw EVXException(SystemErrorText(kVXErrorSharingViolation) + " " + path);
}

// The file opened for reading and writing under our exclusive lock; null when it cannot be opened
// that way or another holder has the lock.
std::unique_ptr<TFileStream> TakeLock(const TVXString& path) {
    std::unique_ptr<TFileStream> stream;
    try {
        stream = std::make_unique<TFileStream>(path, fmOpenReadWrite | fmShareDenyWrite);
    } catch (const EVXException&) {
        return nullptr;
    }
    struct stat st {};
    if (::fstat(stream->Handle(), &st) != 0 || !UserMayWrite(st)) return nullptr;
    if (::flock(stream->Handle(), LOCK_EX | LOCK_NB) != 0) return nullptr;
    return stream;
}

// Holds the lock of the file being replaced, so that no other instance takes it meanwhile; refuses
// a file whose lock another holder has, as the file of a document open elsewhere.
class TReplaceGuard {
public:
    TReplaceGuard(const std::string& native, const TVXString& path) {
        fd_ = ::open(native.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0) return; // missing, or not ours to read: nothing to protect
        if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd_);
            fd_ = -1;
            ThrowLocked(path);
        }
    }
    ~TReplaceGuard() {
        if (fd_ >= 0) ::close(fd_);
    }
    TReplaceGuard(const TReplaceGuard&) = delete;
    TReplaceGuard& operator=(const TReplaceGuard&) = delete;

private:
    int fd_ = -1;
};

// A complete, synced copy of bytes in a fresh file beside target, already under our lock; its name
// goes to tmp. Nothing of it is left behind on a failure.
std::unique_ptr<TFileStream> WriteBeside(const std::string& target, const TVXString& path,
                                         const TMemoryStream& bytes, std::string& tmp) {
    const int fd = platform::CreateBeside(target, tmp, O_RDWR);
    if (fd < 0) throw EVXException("Soubor nelze vytvořit: "_vx + path);
    const bool ok = ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
                    platform::WriteAll(fd, bytes.Memory(), bytes.Bytes().size()) && ::fsync(fd) == 0;
    ::close(fd);
    std::unique_ptr<TFileStream> stream;
    if (ok) {
        try {
            stream = std::make_unique<TFileStream>(FromNativePath(tmp), fmOpenReadWrite);
        } catch (const EVXException&) {
        }
    }
    if (!stream || ::flock(stream->Handle(), LOCK_EX | LOCK_NB) != 0) {
        stream.reset();
        ::unlink(tmp.c_str());
        throw EVXException("Chyba při zápisu dat."_vx);
    }
    return stream;
}

void ShowLastFault() {
    ShowExceptionReport(LastFault());
}

void ShowInWindow(TVXDocument* doc) {
    TVXWindowHooks& hooks = WindowHooks();
    hooks.SetCaption(doc->Window, doc->GetWindowCaption());
    hooks.ShowWindow(doc->Window);
    hooks.BringToFront(doc->Window);
}

void Register(TVXDocument* doc) {
    if (TVXAppStatus* app = VXLBasedApplication) {
        app->AddMRUItem(doc->FileName);
        app->InsertDocWnd(doc->Window, doc);
        app->ChangeActiveWnd(doc->Window);
    }
}

TVXString Upper(TVXString text) {
    text.ToUpper();
    return text;
}

// The recovery name, made unique among those of this round: "[n]" goes before the extension.
// Names are compared without regard to case, as files are found on disk that way.
TVXString UniqueName(const TVXString& name, std::set<std::string>& used) {
    if (used.insert(Upper(name)).second) return name;
    const bool dotted = std::strchr(name.c_str(), '.') != nullptr;
    const TVXString base = dotted ? TrimExtension(name) : name;
    const TVXString extension = dotted ? TVXString(".") + GetExtension(name) : TVXString();
    for (uint32_t n = 2;; ++n) {
        TVXString candidate = base;
        TVXString number;
        number.PrintF("[%u]", n);
        candidate += number;
        candidate += extension;
        if (used.insert(Upper(candidate)).second) return candidate;
    }
}

} // namespace

_class_description* TVXDocument::class_desc = nullptr;

namespace {

uint32_t NextDocumentSerial() {
    static std::atomic<uint32_t> serial{0};
    return ++serial;
}

} // namespace

TVXDocument::TVXDocument() : Serial(NextDocumentSerial()) {}

TVXDocument::~TVXDocument() = default;

TVXString TVXDocument::GetFileName() const {
    return FileName;
}

TVXString TVXDocument::GetExtension() const {
    return TVXString();
}

TVXString TVXDocument::GetFilter() const {
    return "Všechny soubory (*.*)|*.*"_vx;
}

TVXString TVXDocument::GetTitle() const {
    return TVXString("soubor");
}

TVXString TVXDocument::GetWindowCaption() const {
    return FileName;
}

TVXString TVXDocument::BackupName(const TVXString& path) {
    // Only a dot of the file's own name counts: "archiv.2008/report" keeps its backup beside it.
    if (std::strchr(::GetName(path).c_str(), '.')) return ReplaceExtension(path, ".bak");
    return path + ".bak";
}

void TVXDocument::ReleaseLock() {
    LockStream.reset();
}

bool TVXDocument::OpenStream() {
    if (!LockStream && !FileName.IsEmpty()) LockStream = TakeLock(FileName);
    return LockStream != nullptr;
}

void TVXDocument::CloseStream() {
    ReleaseLock();
}

namespace {

// The save proper of SaveBytes, without the document: returns the new file under our lock. The
// caller has given up its own lock on the file.
std::unique_ptr<TFileStream> SaveFileBytes(const TVXString& FileName, bool KeepBackup,
                                           const TMemoryStream& bytes) {
    const std::string target = platform::ReplacedFile(NativePath(FileName));
    const TVXString realName = FromNativePath(target);
    struct stat st {};
    const bool exists = ::lstat(target.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode))
        throw EVXException(SystemErrorText(kVXErrorAccessDenied) + " " + FileName);

    TReplaceGuard guard(target, FileName);
    // Replacing a file is deleting it: a file the user may not write is refused, as on Windows.
    if (exists && !KeepBackup && !UserMayWrite(st))
        throw EVXException(SystemErrorText(kVXErrorAccessDenied) + " " + FileName);

    std::string tmp;
    std::unique_ptr<TFileStream> fresh = WriteBeside(target, FileName, bytes, tmp);
    platform::AtSaveStep(platform::SaveStep::Written);
    try {
        if (KeepBackup && exists) {
            const TVXString backupName = TVXDocument::BackupName(realName);
            // A document opened from its own backup file has no other name to keep the old copy
            // under: the new contents simply replace it.
            if (NativePath(backupName) != target) {
                RemoveFile(backupName);
                platform::AtSaveStep(platform::SaveStep::BackupRemoved);
                if (!platform::LinkOrCopy(target, NativePath(backupName)))
                    throw EVXException("Záložní soubor nelze vytvořit: "_vx + backupName);
                platform::AtSaveStep(platform::SaveStep::BackupMade);
            }
        }
        if (::rename(tmp.c_str(), target.c_str()) != 0)
            throw EVXException("Soubor nelze vytvořit: "_vx + FileName);
    } catch (...) {
        fresh.reset();
        ::unlink(tmp.c_str());
        throw;
    }
    platform::AtSaveStep(platform::SaveStep::Replaced);
    platform::SyncFolderOf(target);
    return fresh;
}

} // namespace

// The new contents go to a complete file beside the old one; the backup is a second name of the
// old file, and one rename puts the new file in place, so that the document's name holds the old
// or the new contents at every moment. A failure up to that rename leaves the old file as it was.
void TVXDocument::SaveBytes(const TMemoryStream& bytes) {
    ReleaseLock();
    if (FileName.IsEmpty()) return;
    std::unique_ptr<TFileStream> fresh = SaveFileBytes(FileName, KeepBackup, bytes);
    Saved = true;
    // The new file is already under our lock: no moment in which another instance could take it.
    LockStream = std::move(fresh);
    ReadOnly = false;
}

void TVXDocument::WriteToFile(TVXString name) {
    VXGuardedCall(
        [&] {
            if (!WritesOwnFile()) return;
            if (!name.IsEmpty()) FileName = name;
            ReleaseLock();
            if (FileName.IsEmpty()) return;
            TMemoryStream bytes;
            Write(&bytes);
            SaveBytes(bytes);
        },
        &ShowLastFault);
}

void TVXDocument::ReadFromFile(TVXString name) {
    if (!name.IsEmpty()) FileName = name;
    TVXAppStatus* app = VXLBasedApplication;
    if (app && !FileName.IsEmpty()) {
        for (TVXDocument* open : app->Documents) {
            if (open == this || !(open->FileName == FileName)) continue;
            VXMessageBox(
                "Soubor "_vx + FileName +
                    " je již otevřen. Soubor bude nyní pouze zobrazen a nebude znovu načítán z disku."_vx,
                "Upozornění"_vx, MB_OK);
            app->ChangeActiveWnd(open->Window);
            app->AddMRUItem(FileName);
            WindowHooks().ShowWindow(open->Window);
            WindowHooks().BringToFront(open->Window);
            return;
        }
    }

    MessageWindow wait("Probíhá načítání souboru ..."_vx);
    VXGuardedCall(
        [&] {
            if (!FileName.IsEmpty() && FileExist(FileName)) {
                ReleaseLock(); // our own earlier lock would make us read-only
                LockStream = TakeLock(FileName);
                std::unique_ptr<TFileStream> readOnly;
                TStream* stream = LockStream.get();
                if (!stream) {
                    // Read-only only for a file that reads: a folder or an unreadable file fails here.
                    readOnly = std::make_unique<TFileStream>(FileName, fmOpenRead | fmShareDenyNone);
                    VXMessageBox("Soubor nelze otevřít pro zápis, bude otevřen pro čtení"_vx, "Upozornění"_vx,
                                 MB_ICONWARNING | MB_TASKMODAL);
                    ReadOnly = true;
                    stream = readOnly.get();
                }
                Read(stream);
            }
            Window = CreateDocWindow();
            // Without a window the document is not registered: the caller keeps and frees it.
            if (!Window) return;
            Register(this);
            ShowInWindow(this);
        },
        [] {
            ENextException e("soubor nelze načíst"_vx);
            ShowNextException(e);
        });
}

void TVXDocument::WriteToAutoSaveStream(TVXString) {
    AutoSaveName = "";
    AutoSaveStream.reset();
    // Pending only once complete: a snapshot cut short must never reach a file.
    auto snapshot = std::make_unique<TMemoryStream>();
    Write(snapshot.get());
    snapshot->SetPosition(0);
    AutoSaveStream = std::move(snapshot);
}

void TVXDocument::WriteToAutoSaveStreamWH(TVXString recoveryPath) {
    AutoSaveName = recoveryPath;
    AutoSaveStream.reset();
    auto snapshot = std::make_unique<TMemoryStream>();
    ::Write(snapshot.get(), TVXString(GetName()));
    ::Write(snapshot.get(), FileName);
    Write(snapshot.get());
    snapshot->SetPosition(0);
    AutoSaveStream = std::move(snapshot);
}

void TVXDocument::FlushAutoSaveStream() {
    if (!AutoSaveStream) return;
    const std::unique_ptr<TMemoryStream> snapshot = std::move(AutoSaveStream);
    if (AutoSaveName.IsEmpty()) {
        VXGuardedCall(
            [&] {
                if (!WritesOwnFile()) return;
                ReleaseLock();
                if (FileName.IsEmpty()) return;
                SaveBytes(*snapshot);
            },
            &ShowLastFault);
        return;
    }
    try {
        SaveBytesReplacing(AutoSaveName, snapshot->Memory(), snapshot->Bytes().size());
    } catch (...) {
        // A recovery copy that cannot be written costs nothing but itself.
    }
}

TVXDocument* LoadRecoveryDocument(TVXString path) {
    auto file = std::make_unique<TFileStream>(path, fmOpenReadWrite | fmShareDenyWrite);
    if (::flock(file->Handle(), LOCK_EX | LOCK_NB) != 0) ThrowLocked(path);
    std::unique_ptr<TVXDocument> doc;
    try {
        TVXString className;
        ::Read(file.get(), className);
        // Only a document class is ever made from a recovery file.
        const TVXClass cls(className.c_str());
        if (!cls.IsRegistered() || !cls.IsParent(TVXClass("TVXDocument"))) return nullptr;
        std::unique_ptr<TVXBasic> made(cls.CreateInstance());
        auto* asDocument = dynamic_cast<TVXDocument*>(made.get());
        if (!asDocument) return nullptr;
        made.release();
        doc.reset(asDocument);
        ::Read(file.get(), doc->FileName);
        doc->LockStream = std::move(file);
        doc->Read(doc->LockStream.get());
        doc->Window = doc->CreateDocWindow();
    } catch (...) {
        return nullptr;
    }
    doc->LockStream.reset();
    if (!doc->Window) return nullptr;
    Register(doc.get());
    ShowInWindow(doc.get());
    return doc.release();
}

TVXString VXDefaultRecoveryDir() {
    TVXString dir = GetTmpDir() + "Recovery ZMOR";
    const std::string native = NativePath(dir);
    if (::mkdir(native.c_str(), 0700) != 0 && errno != EEXIST)
        throw EVXException("Složku nelze vytvořit: "_vx + dir);
    (void)::chmod(native.c_str(), 0700);
    return AddBackslash(dir);
}

void VXAutoSave(TVXAppStatus& app, bool ownFile) {
    TVXString dir = app.RecoveryDir;
    if (dir.IsEmpty()) {
        try {
            dir = VXDefaultRecoveryDir();
        } catch (const EVXException&) {
            // Without a private folder no recovery copy is made; own files are still saved.
        }
        app.RecoveryDir = dir;
    }
    if (!dir.IsEmpty()) AddBackslash(dir);

    std::set<std::string> used;
    // A kept file is neither overwritten by a new copy nor removed as stale.
    for (const TVXString& kept : app.KeptRecoveryFiles)
        used.insert(Upper(GetName(kept)).c_str());
    std::vector<std::pair<TVXDocument*, std::string>> pending;
    uint32_t unnamed = 0;
    for (TVXDocument* doc : app.Documents) {
        if (doc->ReadOnly) continue;
        std::string usedName;
        const bool made = VXGuardedCall(
            [&] {
                if (ownFile && !doc->FileName.IsEmpty() && doc->WritesOwnFile()) {
                    doc->WriteToAutoSaveStream(doc->FileName);
                    return;
                }
                if (dir.IsEmpty()) return;
                // Without stream form and file there is nothing to recover.
                if (!doc->WritesOwnFile() && doc->FileName.IsEmpty()) return;
                TVXString name;
                if (doc->FileName.IsEmpty()) {
                    name.PrintF("[%u].pos", ++unnamed);
                    name = "Nepojmenovaný"_vx + name;
                } else {
                    name = GetName(doc->FileName);
                }
                name = UniqueName(name, used);
                usedName = Upper(name).c_str();
                doc->WriteToAutoSaveStreamWH(dir + name);
            },
            &ShowLastFault);
        if (made && doc->AutoSaveStream) pending.emplace_back(doc, usedName);
    }

    for (const auto& [doc, usedName] : pending) {
        WindowHooks().ProcessPendingMessages();
        // A document closed meanwhile took its snapshot with it.
        if (std::find(app.Documents.begin(), app.Documents.end(), doc) == app.Documents.end()) {
            if (!usedName.empty()) used.erase(usedName);
            continue;
        }
        doc->FlushAutoSaveStream();
    }

    // Stale copies go only now, so that a crash during the round still finds the older ones.
    if (dir.IsEmpty() || !DirExist(dir)) return;
    std::vector<TVXString> stale;
    try {
        DirIterator(
            dir, TVXString("*"), false,
            [&](const TVXString& file) {
                if (!used.count(Upper(GetName(file)).c_str())) stale.push_back(file);
            },
            nullptr, faAnyFile)
            .Run();
    } catch (const EVXException&) {
    }
    for (const TVXString& file : stale) {
        try {
            RemoveFile(file);
        } catch (const EVXException&) {
        }
    }
}

TAutoSaveJob::Entry* FindAutoSaveEntry(TAutoSaveJob& job, uint32_t serial) {
    for (TAutoSaveJob::Entry& e : job.Entries)
        if (e.Serial == serial) return &e;
    return nullptr;
}

TVXString UnnamedRecoveryName(uint32_t serial) {
    TVXString name;
    name.PrintF("[%08X].pos", serial);
    return "Nepojmenovaný"_vx + name;
}

TAutoSaveJob VXAutoSaveSnapshot(TVXAppStatus& app, bool ownFile) {
    TAutoSaveJob job;
    TVXString dir = app.RecoveryDir;
    if (dir.IsEmpty()) {
        try {
            dir = VXDefaultRecoveryDir();
        } catch (const EVXException&) {
            // Without a private folder no recovery copy is made; own files are still saved.
        }
        app.RecoveryDir = dir;
    }
    if (!dir.IsEmpty()) AddBackslash(dir);
    job.RecoveryDir = dir;
    for (const TVXString& kept : app.KeptRecoveryFiles)
        job.UsedNames.insert(Upper(GetName(kept)).c_str());

    const std::vector<TVXDocument*> documents = app.Documents;
    for (TVXDocument* doc : documents) {
        WindowHooks().ProcessPendingMessages();
        // Closed while the events ran.
        if (std::find(app.Documents.begin(), app.Documents.end(), doc) == app.Documents.end()) continue;
        if (doc->ReadOnly) continue;
        TAutoSaveJob::Entry entry;
        entry.Serial = doc->Serial;
        entry.Stamp = doc->ChangeStamp;
        std::string usedName;
        const bool made = VXGuardedCall(
            [&] {
                if (ownFile && !doc->FileName.IsEmpty() && doc->WritesOwnFile()) {
                    doc->WriteToAutoSaveStream(doc->FileName);
                    entry.OwnFile = true;
                    entry.Target = doc->FileName;
                    return;
                }
                if (dir.IsEmpty()) return;
                // Without stream form and file there is nothing to recover.
                if (!doc->WritesOwnFile() && doc->FileName.IsEmpty()) return;
                TVXString name =
                    doc->FileName.IsEmpty() ? UnnamedRecoveryName(doc->Serial) : GetName(doc->FileName);
                name = UniqueName(name, job.UsedNames);
                usedName = Upper(name).c_str();
                entry.Target = dir + name;
                doc->WriteToAutoSaveStreamWH(entry.Target);
            },
            &ShowLastFault);
        if (!made || !doc->AutoSaveStream) {
            if (!usedName.empty()) job.UsedNames.erase(usedName);
            continue;
        }
        entry.Bytes = std::move(doc->AutoSaveStream);
        doc->AutoSaveName = "";
        if (entry.OwnFile) {
            entry.KeepBackup = doc->KeepBackup;
            // Replacing the file needs its lock free; the job keeps it until then.
            entry.Lock = std::move(doc->LockStream);
        }
        job.Entries.push_back(std::move(entry));
    }
    return job;
}

void VXAutoSaveFlush(TAutoSaveJob& job) {
    for (TAutoSaveJob::Entry& e : job.Entries) {
        try {
            if (e.OwnFile) {
                e.Lock.reset();
                e.Lock = SaveFileBytes(e.Target, e.KeepBackup, *e.Bytes);
            } else {
                SaveBytesReplacing(e.Target, e.Bytes->Memory(), e.Bytes->Bytes().size());
            }
            e.Written = true;
        } catch (const std::exception& ex) {
            // A recovery copy that cannot be written costs nothing but itself.
            if (e.OwnFile) e.Error = TVXString(ex.what());
        } catch (...) {
        }
        e.Bytes.reset();
    }

    // Stale copies go only now, so that a crash during the round still finds the older ones.
    const TVXString& dir = job.RecoveryDir;
    if (dir.IsEmpty() || !DirExist(dir)) return;
    std::set<std::string> stay = job.UsedNames;
    for (const TAutoSaveJob::Entry& e : job.Entries)
        if (!e.OwnFile && !e.Written) stay.erase(Upper(GetName(e.Target)).c_str());
    std::vector<TVXString> stale;
    try {
        DirIterator(
            dir, TVXString("*"), false,
            [&](const TVXString& file) {
                if (!stay.count(Upper(GetName(file)).c_str())) stale.push_back(file);
            },
            nullptr, faAnyFile)
            .Run();
    } catch (const EVXException&) {
    }
    for (const TVXString& file : stale) {
        try {
            RemoveFile(file);
        } catch (const EVXException&) {
        }
    }
}

void VXAutoSaveFinish(TVXAppStatus& app, TAutoSaveJob& job) {
    for (TAutoSaveJob::Entry& e : job.Entries) {
        if (!e.OwnFile) continue;
        TVXDocument* doc = nullptr;
        for (TVXDocument* open : app.Documents)
            if (open->Serial == e.Serial) doc = open;
        if (!doc) continue; // closed during the flush: its new lock goes with the job
        if (e.Written) {
            doc->LockStream = std::move(e.Lock);
            doc->ReadOnly = false;
            if (doc->ChangeStamp == e.Stamp) doc->Saved = true;
        } else {
            doc->OpenStream();
            if (!e.Error.IsEmpty()) VXMessageBox(e.Error, "Chyba"_vx, MB_OK | MB_ICONSTOP);
        }
    }
    job.Entries.clear();
}
