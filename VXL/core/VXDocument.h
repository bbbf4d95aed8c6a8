#pragma once
// TVXDocument: the base of every document shown in a window of its own. The base handles the file
// as a whole (name, lock, backup copy, the two-step auto-save and the recovery file); the subclass's
// Write and Read produce and take the bytes.
//
// The lock is an exclusive flock on the open file: another instance of the program cannot take it
// and opens the file read-only; programs that do not ask for the lock are not kept out.
//
// Recovery file: the class name and FileName (each a 32-bit length and cp1250 text), then the
// document's own stream. A document file is the document's own stream alone.

#include "VXBasic.h"
#include "VXString.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

class TFileStream;
class TMemoryStream;
class TVXForm;
class TVXAppStatus;

class TVXDocument : public TVXBasic {
public:
    static _class_description* class_desc;
    _class_description* _get_class_desc() const override { return class_desc; }

    TVXDocument();
    // Releases the lock; a pending snapshot is dropped unwritten.
    ~TVXDocument() override;
    TVXDocument(const TVXDocument&) = delete;
    TVXDocument& operator=(const TVXDocument&) = delete;

    virtual TVXString GetFileName() const;
    virtual TVXString GetExtension() const;
    virtual TVXString GetFilter() const;
    virtual TVXString GetTitle() const;
    virtual TVXString GetWindowCaption() const;
    virtual TVXForm* CreateDocWindow() = 0;
    // false: the document's file is written by its window, never from the stream form, so neither
    // WriteToFile nor the auto-save puts the stream over it (the auto-save makes a recovery copy of
    // a named one instead).
    virtual bool WritesOwnFile() const { return true; }

    // Saves (an empty name keeps FileName). The new file is complete before it replaces the old
    // one; a failure is shown with the exception report and leaves the old file and its backup.
    void WriteToFile(TVXString name);
    // Opens from the file (an empty name keeps FileName), creates and registers the window.
    void ReadFromFile(TVXString name);
    // Takes the lock again after CloseStream; true when it is held.
    bool OpenStream();
    void CloseStream();

    // Snapshot for the document's own file (the argument is not used).
    void WriteToAutoSaveStream(TVXString name);
    // Snapshot with the recovery header, for the recovery file at recoveryPath.
    void WriteToAutoSaveStreamWH(TVXString recoveryPath);
    // Writes the pending snapshot to its target and drops it. Only a write to the document's own
    // file marks it saved: a recovery copy is no saved document.
    void FlushAutoSaveStream();

    // The backup name of a document file: the extension replaced by ".bak", or ".bak" added to a
    // file name without a dot.
    static TVXString BackupName(const TVXString& path);

    TVXString FileName;
    TVXString AutoSaveName; // empty: the snapshot goes to FileName
    std::unique_ptr<TMemoryStream> AutoSaveStream;
    std::unique_ptr<TFileStream> LockStream;
    bool ReadOnly = false;
    bool KeepBackup = false;
    bool Saved = false;
    TVXForm* Window = nullptr; // not owned
    // Given at construction, unique for the life of the program (never an address).
    const uint32_t Serial;
    // Counts the data changes; a flush marks the document saved only when none came after its
    // snapshot.
    uint32_t ChangeStamp = 0;
    void MarkChanged() {
        Saved = false;
        ++ChangeStamp;
    }

private:
    void SaveBytes(const TMemoryStream& bytes);
    void ReleaseLock();
};

// Rebuilds the document of a recovery file, opens and registers its window; null when the file
// cannot be used (unknown or foreign class, damaged or truncated contents, no window). A file that
// cannot be opened and locked raises.
TVXDocument* LoadRecoveryDocument(TVXString path);

// The recovery folder below the per-user temporary folder, created with mode 0700 when missing;
// with a trailing '/'.
TVXString VXDefaultRecoveryDir();

// The non-visual half of the auto-save timer: every open document that is not read-only makes its
// snapshot (into its own file when ownFile is set and it has a name, else a recovery copy in the
// application's recovery folder), then the snapshots are flushed one by one, pending window
// events let run before each. Afterwards the folder holds exactly the recovery copies just
// written: the stale ones go only once the new ones are on disk.
void VXAutoSave(TVXAppStatus& app, bool ownFile);

// The auto-save of the main window in three steps, so that the writing can run on a worker that
// touches no document: the snapshot takes each document's bytes and target (and the lock of its
// own file) into the job, the flush writes the job on any thread, the finish hands the new locks
// back to the documents still open.
struct TAutoSaveJob {
    struct Entry {
        uint32_t Serial = 0;
        uint32_t Stamp = 0;
        bool OwnFile = false;
        bool KeepBackup = false;
        TVXString Target;
        std::unique_ptr<TMemoryStream> Bytes;
        std::unique_ptr<TFileStream> Lock; // the old lock before the flush, the new one after it
        bool Written = false;
        TVXString Error;
    };
    std::vector<Entry> Entries;
    TVXString RecoveryDir;           // with a trailing '/', empty: no recovery copies
    std::set<std::string> UsedNames; // upper-case names of the recovery folder that stay
};

TAutoSaveJob::Entry* FindAutoSaveEntry(TAutoSaveJob& job, uint32_t serial);
// The name of a recovery copy of a document without a file name.
TVXString UnnamedRecoveryName(uint32_t serial);
// GUI thread. Pending window events run before each document; one whose snapshot raises is
// shown and left out.
TAutoSaveJob VXAutoSaveSnapshot(TVXAppStatus& app, bool ownFile);
// Any thread: reads and writes only the job and the files.
void VXAutoSaveFlush(TAutoSaveJob& job);
// GUI thread: failures are shown; a document is marked saved only when its own file was written
// and no change reached it after the snapshot.
void VXAutoSaveFinish(TVXAppStatus& app, TAutoSaveJob& job);
