/*
 * Runs a document class through saving, opening, locking, auto-saving and crash recovery on real
 * files in temporary folders, and checks the bytes, names and locks left on disk as well as the
 * boxes and window calls made. A small document type writes a length and a payload, so an expected
 * file can be built by hand and compared whole. Recording hooks and a message box recorder stand
 * in for the user interface. Some tests fork a child that is killed or leaves without cleanup,
 * because a lock and a half-done save behave differently once their process is gone. Class
 * registration has to happen before a test document is used, and an application status has to
 * exist before a document can be registered in it.
 */
#include "FileWrite.h"
#include "TestUtils.h"
#include "VXAppStatus.h"
#include "VXDocument.h"
#include "VXException.h"
#include "VXFiles.h"
#include "VXMessageBox.h"
#include "VXStream.h"
#include "VXStreamIO.h"
#include "VXWindowHooks.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <poll.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using testutils::MessageBoxRecorder;
using testutils::ReadBytes;
using testutils::WriteBytes;

// The test's own windows: the library only ever holds them as opaque pointers.
class TVXForm {};

namespace {

// Owns the windows made by the tests and keeps them until the process ends, so raw pointers in
// documents, hooks and the application status stay valid. Holding unique_ptr means a growing
// vector moves the pointers, not the windows themselves.
std::vector<std::unique_ptr<TVXForm>>& Windows() {
    static std::vector<std::unique_ptr<TVXForm>> windows;
    return windows;
}

// What the hooks have seen for one window. The counts begin at zero because the map creates an
// entry on first use.
struct TWindowState {
    int shown = 0;
    int raised = 0;
    std::string caption;
};

// Installs itself on construction and puts the former hooks back on destruction, so nested
// instances must end in the reverse order of their creation.
class TRecordingHooks : public TVXWindowHooks {
public:
    TRecordingHooks() { previous_ = SetWindowHooks(this); }
    ~TRecordingHooks() override { SetWindowHooks(previous_); }
    void ShowWindow(TVXForm* w) override { state[w].shown++; }
    void BringToFront(TVXForm* w) override { state[w].raised++; }
    void SetCaption(TVXForm* w, const TVXString& c) override { state[w].caption = VXToUtf8(c); }
    // Hands out a distinct window for each waiting message; the window stays in Windows() after
    // the message is closed, and closing is merely counted.
    TVXForm* OpenMessageWindow(const TVXString& text) override {
        waits.push_back(VXToUtf8(text));
        Windows().push_back(std::make_unique<TVXForm>());
        return Windows().back().get();
    }
    void CloseMessageWindow(TVXForm*) override { closedWaits++; }
    // Counts first and calls back second, so the callback sees the number of the call it runs in.
    // The callback may close documents, as a user could while events are handled.
    void ProcessPendingMessages() override {
        processed++;
        if (onProcess) onProcess();
    }

    std::map<TVXForm*, TWindowState> state;
    std::vector<std::string> waits;
    int closedWaits = 0;
    int processed = 0;
    std::function<void()> onProcess;

private:
    TVXWindowHooks* previous_;
};

// The stream: a 32-bit length and the payload. failAfter >= 0 writes that many payload bytes and
// then raises, as a subclass failing half-way through its Write.
class TTestDoc : public TVXDocument {
public:
    // Null until RegisterTestClasses has run; _get_class_desc passes it on as it is.
    static _class_description* class_desc;
    _class_description* _get_class_desc() const override { return class_desc; }
    static TVXBasic* CreateObj() { return new TTestDoc(); }

    void Write(TStream* s) const override {
        ::Write(s, static_cast<uint32_t>(Payload.size()));
        // The length written above promises the full payload, so the stream ends short. With
        // failAfter 5 it holds the 4 length bytes and 5 payload bytes when the exception leaves.
        // failAfter must not exceed the payload size.
        if (failAfter >= 0) {
            s->WriteBuffer(Payload.data(), failAfter);
            throw EVXException("Zápis dokumentu selhal."_vx);
        }
        s->WriteBuffer(Payload.data(), static_cast<int64_t>(Payload.size()));
    }
    void Read(TStream* s) override {
        uint32_t n = 0;
        ::Read(s, n);
        // The length comes from the file and may be damaged, so it is checked before memory is set
        // aside for it. The tests feed lengths far beyond the file's end.
        CheckRemaining(s, n);
        Payload.resize(n);
        s->ReadBuffer(Payload.data(), n);
    }
    // The document gets a borrowed pointer; the window belongs to Windows().
    TVXForm* CreateDocWindow() override {
        Windows().push_back(std::make_unique<TVXForm>());
        return Windows().back().get();
    }
    TVXString GetWindowCaption() const override { return "Okno "_vx + FileName; }
    bool WritesOwnFile() const override { return ownFile; }

    std::string Payload;
    // Negative means the write succeeds; 0 would fail right after the length.
    int failAfter = -1;
    // When false, neither a save nor an auto-save may put the stream over the document's file.
    bool ownFile = true;
};
_class_description* TTestDoc::class_desc = nullptr;

// Registered but no document: a recovery file naming it must never create it.
class TNotADocument : public TVXBasic {
public:
    static _class_description* class_desc;
    _class_description* _get_class_desc() const override { return class_desc; }
    // Counts the objects made through CreateObj, so a test can show that a recovery file naming
    // this class created none.
    static int& Made() {
        static int made = 0;
        return made;
    }
    static TVXBasic* CreateObj() {
        ++Made();
        return new TNotADocument();
    }
};
_class_description* TNotADocument::class_desc = nullptr;

// Fills both class_desc fields once per process. The fixture calls it before each of its tests,
// and the flag turns the later calls into nothing.
void RegisterTestClasses() {
    static bool done = false;
    if (done) return;
    done = true;
    TTestDoc::class_desc = TVXClass::RegistryClass("TTestDoc", "TVXDocument", &TTestDoc::CreateObj, nullptr);
    // The parent is TVXBasic, not TVXDocument: the name is found in the registry, yet the class is
    // no document.
    TNotADocument::class_desc =
        TVXClass::RegistryClass("TNotADocument", "TVXBasic", &TNotADocument::CreateObj, nullptr);
}

// Builds the bytes TTestDoc::Write produces. The length is copied in the machine's byte order: on
// a little-endian machine "first" becomes 05 00 00 00 and the five letters, 9 bytes in all.
std::string DocBytes(const std::string& payload) {
    const uint32_t n = static_cast<uint32_t>(payload.size());
    std::string out(reinterpret_cast<const char*>(&n), 4);
    return out + payload;
}

std::string Text32(const std::string& text) {
    return DocBytes(text); // the same form: 32-bit length, then the bytes
}

TVXString P(const std::string& path) {
    return TVXString(path.c_str());
}

// Sorted because a directory iterator gives no fixed order, and the tests compare whole lists. The
// order is by bytes: "N" comes before "x", and "x.pos" before "x[2].pos" because a dot is smaller
// than a bracket.
std::vector<std::string> FolderNames(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Tries to take the lock itself without waiting. flock belongs to an open file description, so
// this fresh open conflicts even with a lock held in the same process. A lock won here goes again
// with close. A file that cannot be opened counts as not locked.
bool LockedByOthers(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return false;
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return locked;
}

// The hooks are a member, so they are in place before the test body and outlive the documents and
// application status declared in it. Each test gets a new fixture and so fresh counts.
class DocumentTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterTestClasses(); }
    TRecordingHooks hooks;
};

} // namespace

// The last dot of the file's own name decides: "x.tar.gz" loses just ".gz". A name already ending
// in ".bak" maps to itself, a case that saving has to handle apart.
TEST(DocumentBase, BackupNamesAndDefaults) {
    const struct {
        const char* path;
        const char* backup;
    } rows[] = {
        {"/data/x.pos", "/data/x.bak"},
        {"/data/x", "/data/x.bak"},
        {"/data/x.tar.gz", "/data/x.tar.bak"},
        {"/data/x.bak", "/data/x.bak"},
        // A dot in a folder above does not count: the backup stays beside the file.
        {"/data/archiv.2008/report", "/data/archiv.2008/report.bak"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(TVXDocument::BackupName(row.path), TVXString(row.backup)) << row.path;

    // This test does not use the fixture, so it has to register the classes itself.
    RegisterTestClasses();
    TTestDoc doc;
    EXPECT_EQ(doc.GetFilter(), "Všechny soubory (*.*)|*.*"_vx);
    EXPECT_EQ(doc.GetTitle(), TVXString("soubor"));
    EXPECT_EQ(doc.GetExtension(), TVXString(""));
    EXPECT_FALSE(doc.ReadOnly || doc.KeepBackup || doc.Saved);
    EXPECT_EQ(doc.Window, nullptr);
    const TVXClass cls("TVXDocument");
    ASSERT_TRUE(cls.IsRegistered());
    // The base class is registered without a way to create it, so asking for an instance gives
    // null instead of an object.
    EXPECT_EQ(cls.CreateInstance(), nullptr);
    EXPECT_TRUE(TVXClass("TTestDoc").IsParent(cls));
}

TEST_F(DocumentTest, SaveKeepsTheBackupAndTakesTheLock) {
    const std::string dir = testutils::MakeTempDir("save");
    MessageBoxRecorder boxes;
    {
        // First save with a backup wanted: there is nothing to back up.
        TTestDoc doc;
        doc.KeepBackup = true;
        doc.Payload = "first";
        doc.WriteToFile(P(dir + "/x.pos"));
        EXPECT_TRUE(doc.Saved);
        EXPECT_EQ(ReadBytes(dir + "/x.pos"), DocBytes("first"));
        EXPECT_FALSE(fs::exists(dir + "/x.bak"));
    }
    // A backup already in the way must be replaced by the contents the file had before the save,
    // here "first".
    WriteBytes(dir + "/x.bak", "older backup");
    // The document of the block above is destroyed by now, so its lock does not stand in the way
    // of this save.
    TTestDoc doc;
    doc.KeepBackup = true;
    doc.Payload = "second";
    doc.WriteToFile(P(dir + "/x.pos"));
    EXPECT_TRUE(doc.Saved);
    EXPECT_EQ(ReadBytes(dir + "/x.pos"), DocBytes("second"));
    EXPECT_EQ(ReadBytes(dir + "/x.bak"), DocBytes("first"));
    EXPECT_EQ(FolderNames(dir), (std::vector<std::string>{"x.bak", "x.pos"})); // no temporary left
    ASSERT_NE(doc.LockStream, nullptr);
    EXPECT_FALSE(doc.ReadOnly);
    EXPECT_TRUE(LockedByOthers(dir + "/x.pos"));

    // An empty name keeps the file name; without a backup the old contents are simply replaced.
    doc.KeepBackup = false;
    doc.Payload = "third";
    doc.WriteToFile(TVXString());
    EXPECT_EQ(ReadBytes(dir + "/x.pos"), DocBytes("third"));
    // Still "first" from the save before: with KeepBackup off, "second" is replaced without a copy
    // being kept.
    EXPECT_EQ(ReadBytes(dir + "/x.bak"), DocBytes("first"));
    EXPECT_TRUE(boxes.Shown().empty());

    // Nothing to save to: nothing touched, Saved as it was, no lock.
    TTestDoc unnamed;
    unnamed.WriteToFile(TVXString());
    EXPECT_FALSE(unnamed.Saved);
    EXPECT_EQ(unnamed.LockStream, nullptr);
    EXPECT_TRUE(boxes.Shown().empty());
}

// Each row makes the save fail at another point, then checks that both files keep their bytes, no
// temporary stays and the lock is given up. The cause is then removed and the same document saved
// again.
TEST_F(DocumentTest, FailedSavesLeaveTheOldFileAndItsBackup) {
    const struct {
        const char* name;
        bool writeFails;
        bool backupReadOnly;
        const char* message; // part of the report
    } rows[] = {
        {"write raises half-way", true, false, "Zápis dokumentu selhal."},
        {"old backup cannot be deleted", false, true, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string dir = testutils::MakeTempDir("failed");
        WriteBytes(dir + "/x.pos", DocBytes("good"));
        WriteBytes(dir + "/x.bak", DocBytes("older"));
        // Deleting a file on POSIX needs write permission on its folder, not on the file. Mode
        // 0444 alone would not stop the deletion, so this row holds only while the save code
        // itself respects the read-only mode.
        if (row.backupReadOnly) ::chmod((dir + "/x.bak").c_str(), 0444);
        MessageBoxRecorder boxes;
        TTestDoc doc;
        // Opening first gives the document a lock, so that the null LockStream after the failed
        // save shows a lock given up and not one never taken.
        doc.ReadFromFile(P(dir + "/x.pos"));
        ASSERT_NE(doc.LockStream, nullptr);
        doc.KeepBackup = true;
        doc.Payload = "a much longer new text that never gets complete";
        if (row.writeFails) doc.failAfter = 5;
        doc.WriteToFile(TVXString());
        EXPECT_EQ(ReadBytes(dir + "/x.pos"), DocBytes("good"));
        EXPECT_EQ(ReadBytes(dir + "/x.bak"), DocBytes("older"));
        EXPECT_EQ(FolderNames(dir), (std::vector<std::string>{"x.bak", "x.pos"}));
        EXPECT_FALSE(doc.Saved);
        EXPECT_EQ(doc.LockStream, nullptr);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].title, "Nastala vyjímka");
        // For the row with an empty message only the "Message: " prefix is required, because the
        // reason for a refused deletion is not fixed here.
        EXPECT_NE(boxes.Shown()[0].text.find(std::string("Message: ") + row.message), std::string::npos)
            << boxes.Shown()[0].text;
        // The next good save takes the lock again.
        doc.failAfter = -1;
        if (row.backupReadOnly) ::chmod((dir + "/x.bak").c_str(), 0644);
        doc.WriteToFile(TVXString());
        EXPECT_TRUE(doc.Saved);
        EXPECT_NE(doc.LockStream, nullptr);
        // The backup takes what the file held before the good save; nothing of the failed attempt
        // gets into it.
        EXPECT_EQ(ReadBytes(dir + "/x.bak"), DocBytes("good"));
    }
}

// BackupName gives "x.bak" for "x.bak", so target and backup are one file. Treating it as an
// ordinary backup would remove or replace the very file being saved; the new contents must simply
// take its place, with "x.pos" left alone.
TEST_F(DocumentTest, SavingADocumentOpenedFromItsBackupKeepsIt) {
    const std::string dir = testutils::MakeTempDir("frombak");
    WriteBytes(dir + "/x.pos", DocBytes("current"));
    WriteBytes(dir + "/x.bak", DocBytes("backup"));
    MessageBoxRecorder boxes;
    TTestDoc doc;
    doc.KeepBackup = true;
    doc.ReadFromFile(P(dir + "/x.bak"));
    EXPECT_EQ(doc.Payload, "backup");
    doc.Payload = "edited backup";
    doc.WriteToFile(TVXString());
    EXPECT_TRUE(doc.Saved);
    EXPECT_EQ(ReadBytes(dir + "/x.bak"), DocBytes("edited backup"));
    EXPECT_EQ(ReadBytes(dir + "/x.pos"), DocBytes("current"));
    EXPECT_EQ(FolderNames(dir), (std::vector<std::string>{"x.bak", "x.pos"}));
    EXPECT_TRUE(boxes.Shown().empty());
}

// No application status exists here, so a second open of the same name reaches the lock instead of
// being answered with the window already open.
TEST_F(DocumentTest, TheLockMakesEveryOtherOpenReadOnly) {
    const std::string dir = testutils::MakeTempDir("lock");
    const std::string path = dir + "/x.pos";
    WriteBytes(path, DocBytes("shared"));
    MessageBoxRecorder boxes;
    TTestDoc first;
    first.ReadFromFile(P(path));
    ASSERT_NE(first.LockStream, nullptr);
    EXPECT_FALSE(first.ReadOnly);
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(hooks.waits, std::vector<std::string>{"Probíhá načítání souboru ..."});
    EXPECT_EQ(hooks.closedWaits, 1);
    EXPECT_EQ(hooks.state[first.Window].caption, "Okno " + path);

    // The same file again, and once more under another spelling of its name.
    for (const std::string& spelling : {path, dir + "/X.POS"}) {
        SCOPED_TRACE(spelling);
        MessageBoxRecorder again;
        TTestDoc second;
        // On a case-sensitive file system "X.POS" is not in the folder. The expected payload and
        // read-only state hold only if the library finds "x.pos" under that spelling.
        second.ReadFromFile(P(spelling));
        EXPECT_TRUE(second.ReadOnly);
        EXPECT_EQ(second.LockStream, nullptr);
        EXPECT_EQ(second.Payload, "shared");
        ASSERT_EQ(again.Shown().size(), 1u);
        EXPECT_EQ(again.Shown()[0].text, "Soubor nelze otevřít pro zápis, bude otevřen pro čtení");
        EXPECT_EQ(again.Shown()[0].title, "Upozornění");
        EXPECT_EQ(again.Shown()[0].flags, uint32_t(MB_ICONWARNING | MB_TASKMODAL));
        // Save As onto the locked file is refused; the holder's file stays as it was.
        second.Payload = "overwritten";
        second.WriteToFile(TVXString());
        EXPECT_FALSE(second.Saved);
        EXPECT_EQ(ReadBytes(path), DocBytes("shared"));
        // Two boxes by now: the read-only warning from opening and the report of the refused save.
        EXPECT_EQ(again.Shown().size(), 2u);
    }

    // Another process sees the lock as well.
    const pid_t child = ::fork();
    if (child == 0) {
        // The child must not wait for a user, and a failed expectation in it would not reach the
        // parent. It therefore answers each box with OK and reports through its exit code.
        SetMessageBoxHook([](const TVXString&, const TVXString&, uint32_t) { return IDOK; });
        TTestDoc other;
        other.ReadFromFile(P(path));
        ::_exit(other.ReadOnly && !other.LockStream && other.Payload == "shared" ? 0 : 1);
    }
    int status = -1;
    // The child inherited the descriptor behind the first document's lock, and an flock lasts
    // while any copy of its descriptor is open. Waiting for the child's end lets CloseStream below
    // release the lock for good.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    // Released for a while (a mail attachment), the file can be taken by another; then not by us.
    first.CloseStream();
    EXPECT_FALSE(LockedByOthers(path));
    {
        TTestDoc third;
        third.ReadFromFile(P(path));
        EXPECT_NE(third.LockStream, nullptr);
        // The attempt has to return false at once and not wait for the holder. After the block the
        // third document is gone and the same call succeeds.
        EXPECT_FALSE(first.OpenStream());
    }
    EXPECT_TRUE(first.OpenStream());
    EXPECT_TRUE(LockedByOthers(path));

    // A file whose permissions forbid writing opens read-only, whoever runs the program.
    WriteBytes(dir + "/ro.pos", DocBytes("fixed"));
    ::chmod((dir + "/ro.pos").c_str(), 0444);
    MessageBoxRecorder ro;
    TTestDoc readOnly;
    // For root an open for writing succeeds in spite of mode 0444, so the read-only state has to
    // come from the permission bits, not from a failed open.
    readOnly.ReadFromFile(P(dir + "/ro.pos"));
    EXPECT_TRUE(readOnly.ReadOnly);
    EXPECT_EQ(readOnly.Payload, "fixed");
    EXPECT_EQ(ro.Shown().size(), 1u);
}

TEST_F(DocumentTest, OpeningRegistersOrShowsTheOpenDocument) {
    const std::string dir = testutils::MakeTempDir("open");
    const std::string path = dir + "/x.pos";
    WriteBytes(path, DocBytes("content"));
    MessageBoxRecorder boxes;
    // ReadFromFile is not given this object, yet registers documents in it; that it exists is
    // enough.
    TVXAppStatus app;
    // Made with new and not deleted here, because a registered document belongs to the application
    // status.
    auto* first = new TTestDoc();
    first->ReadFromFile(P(path));
    ASSERT_NE(first->Window, nullptr);
    EXPECT_EQ(app.GetDocumentCount(), 1);
    EXPECT_EQ(app.ActiveDocument, first);
    EXPECT_EQ(app.ActiveWindow, first->Window);
    ASSERT_EQ(app.MRUList.size(), 1u);
    EXPECT_EQ(app.MRUList[0], P(path));
    EXPECT_EQ(hooks.state[first->Window].shown, 1);
    EXPECT_EQ(hooks.state[first->Window].raised, 1);

    // A missing file opens as an empty document with its window, silently.
    auto* missing = new TTestDoc();
    missing->ReadFromFile(P(dir + "/new.pos"));
    EXPECT_NE(missing->Window, nullptr);
    EXPECT_EQ(missing->LockStream, nullptr);
    EXPECT_FALSE(missing->ReadOnly);
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(app.ActiveDocument, missing);

    // The same name again: the first window comes to the front, no second document exists.
    TTestDoc second;
    second.ReadFromFile(P(path));
    EXPECT_EQ(second.Window, nullptr);
    EXPECT_EQ(app.GetDocumentCount(), 2);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "Soubor " + path +
                                         " je již otevřen. Soubor bude nyní pouze zobrazen a nebude znovu "
                                         "načítán z disku.");
    EXPECT_EQ(boxes.Shown()[0].title, "Upozornění");
    EXPECT_EQ(boxes.Shown()[0].flags, uint32_t(MB_OK));
    EXPECT_EQ(app.ActiveWindow, first->Window);
    EXPECT_EQ(app.ActiveDocument, first);
    EXPECT_EQ(app.MRUList[0], P(path));
    // Once when the file was opened and once for the repeated open.
    EXPECT_EQ(hooks.state[first->Window].shown, 2);
    EXPECT_EQ(hooks.state[first->Window].raised, 2);
}

TEST_F(DocumentTest, AReadErrorIsOneChainedMessage) {
    const std::string dir = testutils::MakeTempDir("readerror");
    // The length bytes ff ff 00 00 mean 65535 on a little-endian machine, but five bytes follow.
    // The explicit size 9 is needed because the text contains zero bytes, at which a plain C
    // string would end.
    WriteBytes(dir + "/bad.pos", std::string("\xff\xff\x00\x00short", 9));
    MessageBoxRecorder boxes;
    TVXAppStatus app;
    TTestDoc doc;
    doc.ReadFromFile(P(dir + "/bad.pos"));
    EXPECT_EQ(doc.Window, nullptr);
    EXPECT_EQ(app.GetDocumentCount(), 0);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].title, "Nastala výjimka");
    // The general sentence and the stream's own reason are joined by " - " in one box, so the user
    // is not asked to close two.
    EXPECT_EQ(boxes.Shown()[0].text,
              "Soubor nelze načíst - Chyba při čtení dat: data jsou kratší, než se očekávalo.");
    EXPECT_EQ(hooks.closedWaits, 1); // the waiting message went with the failure
}

// Only a file that reads but cannot be written opens read-only: a folder or a file that cannot be
// read fails at once with the one failure message, and no promise to open it for reading.
TEST_F(DocumentTest, AFolderOrAnUnreadableFileFailsAtOnce) {
    const std::string dir = testutils::MakeTempDir("unreadable");
    fs::create_directory(dir + "/slozka.pos");
    fs::create_symlink(dir + "/gone.pos", dir + "/odkaz.pos"); // it exists, yet nothing reads
    for (const char* name : {"slozka.pos", "odkaz.pos"}) {
        SCOPED_TRACE(name);
        MessageBoxRecorder boxes;
        TVXAppStatus app;
        TTestDoc doc;
        // A name that is not in the folder opens silently as an empty document. The dangling link
        // must not take that path: its own entry exists, though its target does not.
        doc.ReadFromFile(P(dir + "/" + name));
        EXPECT_EQ(doc.Window, nullptr);
        EXPECT_EQ(app.GetDocumentCount(), 0);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].title, "Nastala výjimka");
        EXPECT_EQ(boxes.Shown()[0].text, "Soubor nelze načíst - Soubor nelze otevřít: " + dir + "/" + name);
    }
}

// Follows a recovery copy from stream to disk and back into a document, then contrasts it with the
// same two steps aimed at the document's own file.
TEST_F(DocumentTest, RecoveryCopiesAreRebuiltAndDoNotCountAsSaved) {
    const std::string dir = testutils::MakeTempDir("recovery");
    MessageBoxRecorder boxes;
    TTestDoc doc;
    // Set directly and never opened: the folder need not exist, because the name is only carried
    // inside the recovery copy.
    doc.FileName = P("/data/posudky/x.pos");
    doc.Payload = "unsaved work";
    doc.WriteToAutoSaveStreamWH(P(dir + "/x.pos"));
    EXPECT_EQ(doc.AutoSaveName, P(dir + "/x.pos"));
    ASSERT_NE(doc.AutoSaveStream, nullptr);
    // Filling the stream and writing it out are separate steps; after the flush AutoSaveStream is
    // null again.
    doc.FlushAutoSaveStream();
    EXPECT_EQ(doc.AutoSaveStream, nullptr);
    EXPECT_FALSE(doc.Saved); // still asks before it is closed
    // Class name, real file name, then what Write produced, each with its 32-bit length: 12 + 23 +
    // 16 = 51 bytes here. The loader needs the first to create the object and the second to give
    // it back its name.
    const std::string expected =
        Text32("TTestDoc") + Text32("/data/posudky/x.pos") + DocBytes("unsaved work");
    EXPECT_EQ(testutils::Hex(ReadBytes(dir + "/x.pos")), testutils::Hex(expected));

    TVXAppStatus app;
    std::unique_ptr<TVXDocument> rebuilt(LoadRecoveryDocument(P(dir + "/x.pos")));
    ASSERT_NE(rebuilt, nullptr);
    rebuilt.release(); // the application status owns it now
    auto* back = dynamic_cast<TTestDoc*>(app.Documents.at(0));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Payload, "unsaved work");
    EXPECT_EQ(back->FileName, P("/data/posudky/x.pos"));
    // The document goes by its real name again but holds no lock, neither on that file nor on the
    // recovery copy it came from.
    EXPECT_EQ(back->LockStream, nullptr);
    EXPECT_FALSE(back->ReadOnly || back->Saved);
    EXPECT_EQ(app.ActiveDocument, back);
    EXPECT_EQ(app.MRUList.at(0), P("/data/posudky/x.pos"));
    EXPECT_EQ(hooks.state[back->Window].caption, "Okno /data/posudky/x.pos");
    EXPECT_EQ(hooks.state[back->Window].shown, 1);
    EXPECT_FALSE(LockedByOthers(dir + "/x.pos"));

    // Into the document's own file: the save rules apply, and that does count as saved.
    TTestDoc own;
    own.FileName = P(dir + "/own.pos");
    own.KeepBackup = true;
    WriteBytes(dir + "/own.pos", DocBytes("before"));
    own.Payload = "after";
    // Unlike the WH call, this one puts no class and file name in front, so the result is an
    // ordinary document file. The name passed in is not kept, and the flush goes to FileName.
    own.WriteToAutoSaveStream(TVXString("ignored"));
    EXPECT_TRUE(own.AutoSaveName.IsEmpty());
    own.FlushAutoSaveStream();
    EXPECT_TRUE(own.Saved);
    EXPECT_NE(own.LockStream, nullptr);
    EXPECT_EQ(ReadBytes(dir + "/own.pos"), DocBytes("after"));
    EXPECT_EQ(ReadBytes(dir + "/own.bak"), DocBytes("before"));
    own.FlushAutoSaveStream(); // nothing pending: nothing happens
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(DocumentTest, UnusableRecoveryFilesYieldNothing) {
    const std::string dir = testutils::MakeTempDir("unusable");
    // 12 bytes of class name, 12 of file name and 11 of payload: 35 in all. The rows below damage
    // it in one respect at a time.
    const std::string good = Text32("TTestDoc") + Text32("/d/x.pos") + DocBytes("payload");
    struct Row {
        std::string name;
        std::string bytes;
    };
    // The foreign text has no length in front, so its first four letters "Toto" are taken for one,
    // about 1.87 billion on a little-endian machine. That, like the huge length, has to be
    // refused, not allocated.
    std::vector<Row> rows = {
        {"unknown class", Text32("TNoSuchDocument") + Text32("/d/x.pos") + DocBytes("payload")},
        {"not a document", Text32("TNotADocument") + Text32("/d/x.pos") + DocBytes("payload")},
        {"root class", Text32("TVXDocument") + Text32("/d/x.pos") + DocBytes("payload")},
        {"foreign text", "Toto neni soubor obnovy, jen obycejny text.\r\n"},
        {"huge length", std::string("\xff\xff\xff\x7f", 4) + "TTestDoc"},
        {"empty", ""},
    };
    // Tries each shorter form from 1 to 34 bytes; length 0 is the "empty" row. A cut at 24 leaves
    // both names whole with no payload length, and a cut at 28 a length of 7 with nothing behind
    // it.
    for (size_t cut = 1; cut < good.size(); ++cut)
        rows.push_back({"cut at " + std::to_string(cut), good.substr(0, cut)});
    MessageBoxRecorder boxes;
    TVXAppStatus app;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string path = dir + "/r.pos";
        WriteBytes(path, row.bytes);
        EXPECT_EQ(LoadRecoveryDocument(P(path)), nullptr);
        EXPECT_FALSE(LockedByOthers(path)); // closed again
    }
    // The class is judged before anything is created; making the object first and dropping it
    // afterwards would show here.
    EXPECT_EQ(TNotADocument::Made(), 0);
    EXPECT_EQ(app.GetDocumentCount(), 0);
    EXPECT_TRUE(boxes.Shown().empty());
    // A file locked by another holder reaches the caller as an exception.
    WriteBytes(dir + "/held.pos", good);
    // Taken through its own descriptor, this lock counts as another holder's although it is in the
    // same process.
    const int fd = ::open((dir + "/held.pos").c_str(), O_RDONLY);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    // Unusable contents give null, while a file that cannot be opened throws. A caller can thus
    // tell a worthless copy from one that is merely in use.
    EXPECT_THROW(LoadRecoveryDocument(P(dir + "/held.pos")), EVXException);
    ::close(fd);
    EXPECT_THROW(LoadRecoveryDocument(P(dir + "/none.pos")), EVXException);
}

TEST_F(DocumentTest, AutoSaveWritesUniqueRecoveryCopiesThenDropsStaleOnes) {
    // Two folders with the same file name in each, so that the recovery copies would collide
    // without a suffix.
    const std::string a = testutils::MakeTempDir("as_a"), b = testutils::MakeTempDir("as_b");
    WriteBytes(a + "/x.pos", DocBytes("saved a"));
    MessageBoxRecorder boxes;
    TVXAppStatus app;
    const TVXString recovery = VXDefaultRecoveryDir();
    const std::string rdir = recovery.c_str();
    EXPECT_EQ(rdir, testutils::SandboxDir() + "/tmp/Recovery ZMOR/");
    struct stat st {};
    ASSERT_EQ(::stat(rdir.c_str(), &st), 0);
    // The mask drops the file type bits. What remains must be 0700: the copies hold users'
    // documents, so other accounts get no access.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    app.SetRecoveryDir(recovery);
    // Belongs to no open document, so the first auto-save has to remove it; the list checked below
    // does not contain it.
    WriteBytes(rdir + "stale.pos", "left from a closed document");

    // Registers a document without reading a file, so FileName may be empty or name a file that
    // does not exist. The application status owns the result.
    auto add = [&](const std::string& file, const std::string& payload) {
        auto* d = new TTestDoc();
        d->FileName = P(file);
        d->Payload = payload;
        app.InsertDocWnd(d->CreateDocWindow(), d);
        return d;
    };
    TTestDoc* docA = add(a + "/x.pos", "edited a");
    // add() skips ReadFromFile, so the lock an opened document would hold is taken by hand.
    docA->OpenStream();
    TTestDoc* docB = add(b + "/x.pos", "edited b");
    TTestDoc* new1 = add("", "new one");
    TTestDoc* new2 = add("", "new two");
    TTestDoc* readOnly = add(a + "/ro.pos", "read only");
    readOnly->ReadOnly = true;

    VXAutoSave(app, false);
    // Five documents give four copies, as the read-only one gets none. docA comes first and keeps
    // "x.pos", docB gets "x[2].pos", and the unnamed ones are numbered from 1.
    EXPECT_EQ(FolderNames(rdir), (std::vector<std::string>{"Nepojmenovaný[1].pos", "Nepojmenovaný[2].pos",
                                                           "x.pos", "x[2].pos"}));
    // Pending events are processed once for each copy written.
    EXPECT_EQ(hooks.processed, 4);
    for (TTestDoc* d : {docA, docB, new1, new2, readOnly})
        EXPECT_FALSE(d->Saved);
    EXPECT_EQ(ReadBytes(a + "/x.pos"), DocBytes("saved a")); // recovery copies only
    const std::string upper = "TTestDoc";                    // every copy keeps its document's real file name
    EXPECT_EQ(ReadBytes(rdir + "x.pos"), Text32(upper) + Text32(a + "/x.pos") + DocBytes("edited a"));
    EXPECT_EQ(ReadBytes(rdir + "x[2].pos"), Text32(upper) + Text32(b + "/x.pos") + DocBytes("edited b"));
    EXPECT_EQ(ReadBytes(rdir + "Nepojmenovaný[2].pos"), Text32(upper) + Text32("") + DocBytes("new two"));

    // A document closed while pending events run takes its copy along; the others are written.
    const int before = hooks.processed;
    hooks.onProcess = [&] {
        // True only in the first call of the next run, while documents are still waiting their
        // turn. DeleteWnd destroys docB, so its pointer must not be used afterwards, and the
        // auto-save has to cope with a document list that changes under it.
        if (hooks.processed == before + 1) app.DeleteWnd(docB->Window);
    };
    VXAutoSave(app, false);
    EXPECT_EQ(FolderNames(rdir),
              (std::vector<std::string>{"Nepojmenovaný[1].pos", "Nepojmenovaný[2].pos", "x.pos"}));
    EXPECT_EQ(app.GetDocumentCount(), 4);
    hooks.onProcess = nullptr;

    // With the own-file option a named document is saved under its own name and its backup rule.
    docA->KeepBackup = true;
    VXAutoSave(app, true);
    EXPECT_TRUE(docA->Saved);
    EXPECT_EQ(ReadBytes(a + "/x.pos"), DocBytes("edited a"));
    EXPECT_EQ(ReadBytes(a + "/x.bak"), DocBytes("saved a"));
    // docA is now safe in its own file, so its recovery copy counts as stale and goes. The unnamed
    // documents have no file of their own and keep theirs.
    EXPECT_EQ(FolderNames(rdir), (std::vector<std::string>{"Nepojmenovaný[1].pos", "Nepojmenovaný[2].pos"}));
    EXPECT_TRUE(boxes.Shown().empty());
}

// A document whose window writes its file: neither saving nor either auto-save puts the stream
// over the file; a named one leaves a recovery copy, an unnamed one nothing.
TEST_F(DocumentTest, ADocumentWithoutOwnFileWritingKeepsItsFile) {
    const std::string a = testutils::MakeTempDir("window_written");
    WriteBytes(a + "/foto.png", "picture bytes");
    MessageBoxRecorder boxes;
    TVXAppStatus app;
    // The folder is passed with a closing slash, the form VXDefaultRecoveryDir returns.
    const std::string rdir = testutils::MakeTempDir("window_written_recovery") + "/";
    app.SetRecoveryDir(P(rdir));
    auto add = [&](const std::string& file) {
        auto* d = new TTestDoc();
        d->ownFile = false;
        d->FileName = P(file);
        d->Payload = "stream";
        app.InsertDocWnd(d->CreateDocWindow(), d);
        return d;
    };
    TTestDoc* named = add(a + "/foto.png");
    add("");
    named->WriteToFile(TVXString());
    EXPECT_EQ(ReadBytes(a + "/foto.png"), "picture bytes");
    // Even with the own-file option on, this document must fall back to a recovery copy.
    VXAutoSave(app, true);
    EXPECT_EQ(ReadBytes(a + "/foto.png"), "picture bytes");
    EXPECT_EQ(FolderNames(rdir), std::vector<std::string>{"foto.png"});
    EXPECT_EQ(ReadBytes(rdir + "foto.png"),
              Text32("TTestDoc") + Text32(a + "/foto.png") + DocBytes("stream"));
    // The same auto-save in three steps, which must run in this order and have to give the same
    // result as the single call. The middle step receives only the job and not the application
    // status.
    TAutoSaveJob job = VXAutoSaveSnapshot(app, true);
    VXAutoSaveFlush(job);
    VXAutoSaveFinish(app, job);
    EXPECT_EQ(ReadBytes(a + "/foto.png"), "picture bytes");
    EXPECT_EQ(FolderNames(rdir), std::vector<std::string>{"foto.png"});
    EXPECT_FALSE(named->Saved);
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(DocumentTest, ACrashedSessionIsRebuiltFromTheRecoveryFolder) {
    const std::string dir = testutils::MakeTempDir("crash");
    const std::string path = dir + "/posudek.pos";
    const TVXString recovery = VXDefaultRecoveryDir();
    // The default recovery folder is shared with another test; copies left there would be rebuilt
    // too and spoil the count of two.
    RemoveFullDir(recovery);
    std::string large(200000, '\0');
    // Gives bytes of many values, zero among them, so a copy that treated the payload as text
    // would show. For i = 1 the value is 7919 >> 3 = 989, whose low byte is 221.
    for (size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<char>((i * 7919) >> 3);

    const pid_t child = ::fork();
    if (child == 0) {
        SetMessageBoxHook([](const TVXString&, const TVXString&, uint32_t) { return IDOK; });
        auto* app = new TVXAppStatus();
        app->SetRecoveryDir(recovery);
        auto* doc = new TTestDoc();
        doc->KeepBackup = true;
        doc->Payload = "saved state";
        doc->WriteToFile(P(path));
        doc->ReadFromFile(TVXString()); // opens its window, keeps the lock
        doc->Payload = large;
        // Marks the new payload as unsaved. A recovery copy must leave it so; the child reports
        // exit code 2 if the auto-save set it.
        doc->Saved = false;
        auto* unnamed = new TTestDoc();
        unnamed->Payload = "never named";
        app->InsertDocWnd(unnamed->CreateDocWindow(), unnamed);
        VXAutoSave(*app, false);
        ::_exit(doc->Saved ? 2 : 0); // no shutdown, no destructors: the lock dies with the process
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    // The document's own file still holds the last regular save; the edit lives in the recovery
    // copy alone.
    EXPECT_EQ(ReadBytes(path), DocBytes("saved state"));
    EXPECT_FALSE(LockedByOthers(path));

    // What a start after the crash finds, with a damaged and a foreign file beside.
    const std::string rdir = recovery.c_str();
    // The class and file name survive in the first 1000 bytes, but the payload length still says
    // 200000, so the damage appears only when the payload is read.
    WriteBytes(rdir + "damaged.pos", ReadBytes(rdir + "posudek.pos").substr(0, 1000));
    WriteBytes(rdir + "foreign.txt", "nothing of ours");
    MessageBoxRecorder boxes;
    // Must exist before the loop, since LoadRecoveryDocument hands each rebuilt document over to
    // it.
    TVXAppStatus app;
    int rebuilt = 0;
    DirIterator(
        recovery, TVXString("*"), false,
        [&](const TVXString& file) {
            if (LoadRecoveryDocument(file)) ++rebuilt;
        },
        nullptr, faAnyFile)
        .Run();
    // Four files are offered: the two copies are rebuilt, the damaged and the foreign one give
    // null without a box.
    EXPECT_EQ(rebuilt, 2);
    ASSERT_EQ(app.GetDocumentCount(), 2);
    std::map<std::string, TTestDoc*> byName;
    for (TVXDocument* d : app.Documents)
        byName[d->FileName.c_str()] = dynamic_cast<TTestDoc*>(d);
    // Checked before the lookups below, because operator[] would insert a null pointer for a
    // missing name and the test would crash on it.
    ASSERT_TRUE(byName.count(path) && byName.count(""));
    // Compared inside EXPECT_TRUE so that a failure does not print 200000 bytes.
    EXPECT_TRUE(byName[path]->Payload == large); // nothing lost
    EXPECT_EQ(byName[""]->Payload, "never named");
    EXPECT_FALSE(byName[path]->Saved);
    EXPECT_TRUE(boxes.Shown().empty());
}

namespace {

// A version of an appraisal whose every byte follows from its number: a file cut short, mixed from
// two versions or empty shows as not whole.
std::string Version(uint32_t n) {
    // The head is 10 characters, such as "v00000002:", and the pattern starts behind it at index
    // 10. Numbers must stay within eight digits, as WholeVersion reads just that many. Versions
    // whose numbers differ by a multiple of 253 share the pattern and differ in the head alone.
    char head[16];
    std::snprintf(head, sizeof head, "v%08u:", n);
    std::string payload(head);
    payload.resize(48 * 1024);
    for (size_t i = 10; i < payload.size(); ++i)
        payload[i] = static_cast<char>((i * 31 + n * 17) % 253);
    return payload;
}

// The version the file holds whole, or -1.
long WholeVersion(const std::string& path) {
    if (!fs::exists(path)) return -1;
    const std::string bytes = ReadBytes(path);
    // Four length bytes, "v", eight digits and ":" make 14, so the digits start at offset 5. A
    // shorter file cannot hold them, and substr would throw on one shorter than 5.
    if (bytes.size() < 14) return -1;
    const uint32_t n = static_cast<uint32_t>(std::strtoul(bytes.substr(5, 8).c_str(), nullptr, 10));
    // The number read is only a guess at the version; the file counts as whole when every byte,
    // length included, equals that version built anew.
    return bytes == DocBytes(Version(n)) ? static_cast<long>(n) : -1;
}

std::vector<std::string> Temporaries(const std::string& dir) {
    std::vector<std::string> found;
    for (const std::string& name : FolderNames(dir))
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0) found.push_back(name);
    return found;
}

// The writer's side of a kill: at the chosen step it tells the parent and waits for its end.
int g_killPipe = -1;
// Set in the child after the fork, so the parent's own saves are not affected.
platform::SaveStep g_killAt = platform::SaveStep::Written;

// Holds the writer still at one step, so the files stay exactly as that step left them until the
// parent kills it. The parent looks only for the arrival of a byte, not its value.
void StopAtStep(platform::SaveStep step) {
    if (step != g_killAt) return;
    const char c = static_cast<char>(step);
    (void)!::write(g_killPipe, &c, 1);
    // pause returns after a handled signal, so it is called again and again; only the kill may end
    // the writer here.
    for (;;)
        ::pause();
}

// Saves versions from `first` on under path with a backup, for ever or until killed.
[[noreturn]] void SaveInALoop(const std::string& path, uint32_t first, int ready) {
    SetMessageBoxHook([](const TVXString&, const TVXString&, uint32_t) { return IDOK; });
    TTestDoc doc;
    doc.KeepBackup = true;
    doc.FileName = P(path);
    // A negative descriptor means nobody waits. The byte goes out before the first save, so a very
    // early kill may find nothing written by this child.
    if (ready >= 0) {
        const char c = 1;
        (void)!::write(ready, &c, 1);
    }
    for (uint32_t n = first;; ++n) {
        doc.Payload = Version(n);
        doc.WriteToFile(TVXString());
        if (!doc.Saved) ::_exit(3);
        // Cleared so that the check above judges the next save and not the success of this one.
        doc.Saved = false;
    }
}

// Reads one byte from fd, waiting up to a generous time for it.
bool AwaitByte(int fd) {
    pollfd p{fd, POLLIN, 0};
    char c = 0;
    return ::poll(&p, 1, 60000) == 1 && ::read(fd, &c, 1) == 1;
}

// SIGKILL cannot be caught, so no cleanup runs in the child. Waiting for its end ensures that its
// writes have stopped and its lock is gone before the files are looked at.
void Kill(pid_t child) {
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
}

} // namespace

TEST_F(DocumentTest, AKillAtAnyStepOfASaveLeavesTheNameWhole) {
    using platform::SaveStep;
    // The folder starts with version 1 under the name and 0 as backup, and the writer saves 2. The
    // name holds 1 until the temporary replaces it. In between, the old backup goes and 1 is held
    // under both names, so at no step is the name missing.
    const struct {
        SaveStep step;
        long name;   // the version the document's name holds after the kill
        long backup; // the backup's, -1 when there is none
        size_t temporaries;
    } rows[] = {
        {SaveStep::Written, 1, 0, 1},
        {SaveStep::BackupRemoved, 1, -1, 1},
        {SaveStep::BackupMade, 1, 1, 1},
        {SaveStep::Replaced, 2, 1, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.step));
        const std::string dir = testutils::MakeTempDir("kill");
        const std::string path = dir + "/x.pos";
        WriteBytes(dir + "/x.bak", DocBytes(Version(0)));
        WriteBytes(path, DocBytes(Version(1)));
        int pipe[2];
        ASSERT_EQ(::pipe(pipe), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            g_killPipe = pipe[1];
            g_killAt = row.step;
            platform::SetSaveStepHook(&StopAtStep);
            // Never returns, so the child cannot run on into the parent's part of the test.
            SaveInALoop(path, 2, -1);
        }
        ::close(pipe[1]);
        // Not an ASSERT: leaving here would skip the kill and let the child live on.
        EXPECT_TRUE(AwaitByte(pipe[0])) << "the writer never reached the step";
        Kill(child);
        ::close(pipe[0]);

        EXPECT_EQ(WholeVersion(path), row.name);
        EXPECT_EQ(WholeVersion(dir + "/x.bak"), row.backup);
        EXPECT_EQ(Temporaries(dir).size(), row.temporaries);

        // The next save finds the name whole and takes away what the killed one left.
        TTestDoc doc;
        doc.KeepBackup = true;
        doc.Payload = Version(3);
        doc.WriteToFile(P(path));
        EXPECT_TRUE(doc.Saved);
        EXPECT_EQ(WholeVersion(path), 3);
        // The backup is what the name held when this save began: version 1 for the first three
        // rows, 2 for the last.
        EXPECT_EQ(WholeVersion(dir + "/x.bak"), row.name);
        EXPECT_TRUE(Temporaries(dir).empty());
    }
}

TEST_F(DocumentTest, RandomKillsDuringSavesLeaveAtMostOneTemporary) {
    const std::string dir = testutils::MakeTempDir("randomkill");
    const std::string path = dir + "/x.pos";
    WriteBytes(path, DocBytes(Version(1)));
    // The fixed seed repeats the series of pauses, 0 to 4000 microseconds each; where in a save
    // the kill lands still depends on the machine.
    std::mt19937 random(62);
    std::uniform_int_distribution<int> pause(0, 4000);
    uint32_t next = 2;
    for (int round = 0; round < 100; ++round) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        if (child == 0) SaveInALoop(path, next, ready[1]);
        ::close(ready[1]);
        ASSERT_TRUE(AwaitByte(ready[0]));
        ::close(ready[0]);
        ::usleep(static_cast<useconds_t>(pause(random)));
        Kill(child);

        const long held = WholeVersion(path);
        // WholeVersion gives -1 for a missing or torn file, so any value from 1 up means that one
        // complete version is there.
        ASSERT_GE(held, 1) << "round " << round;
        // The backup may be absent, as a kill can fall between removing the old one and making the
        // new one. If it is there, it must be whole.
        if (fs::exists(dir + "/x.bak")) {
            ASSERT_GE(WholeVersion(dir + "/x.bak"), 1) << "round " << round;
        }
        // Each save clears what a killed one left behind; without that, the temporaries would pile
        // up over the 100 rounds.
        ASSERT_LE(Temporaries(dir).size(), 1u) << "round " << round;
        // Every child goes on from versions no earlier child can have written.
        next += 100000;
    }
    TTestDoc doc;
    doc.KeepBackup = true;
    // After 100 rounds next is 10000002, still eight digits, so WholeVersion can read it back.
    doc.Payload = Version(next);
    doc.WriteToFile(P(path));
    EXPECT_EQ(WholeVersion(path), static_cast<long>(next));
    EXPECT_TRUE(Temporaries(dir).empty());
}
