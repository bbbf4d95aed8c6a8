// The launcher's window with its worker, against a real update server on loopback, a stand-in of
// the main program that reports its start-up steps through the mailslot, and a stand-in update
// program; keys and signatures are made by the openssl command line.

#include "AktualizaceThread.h"
#include "Grab.h"
#include "LauncherSupport.h"
#include "Mailslot.h"
#include "StartFMainWindow.h"
#include "TestUtils.h"
#include "UpdateServer.h"
#include "VXButton.h"
#include "VXConfig.h"
#include "VXControlsInit.h"
#include "VXFiles.h"
#include "VXLabel.h"
#include "VXMessageBox.h"
#include "VXPath.h"
#include "VXRegistry.h"
#include "VXScrollBox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QThread>
#include <QToolButton>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves this declaration to the program; the launcher spawned by a test gets the same
// environment through it.
extern char** environ;

using testutils::ReadBytes;
using testutils::RunCommand;
using testutils::WriteBytes;
namespace fs = std::filesystem;

namespace {

QString Cz(const char* utf8) {
    return QString::fromUtf8(utf8);
}

const char* const kFound = "Stav:  Byla nalezena aktualizace programu Tamvaronix";
const char* const kNoUpdate =
    "Stav:  Nové aktualizace programu nejsou k dispozici. Spouští se program Tamvaronix .....";
const char* const kNoConnection =
    "Stav:  Nepodařilo se spojit s internetovým serverem. Spouští se program Tamvaronix .....";
const char* const kOnDisk = "Stav:  Na disku počítače je aktualizace připravená k instalaci";
const char* const kBadSignature = "Chyba:  Soubor aktualizace nemá platný podpis výrobce a byl smazán.";

// Paths of PEM files. There is no public half of the other key, since it serves only to make
// signatures that must be refused.
struct Keys {
    std::string privateKey, publicKey, otherPrivateKey;
};

const Keys& MakerKeys() {
    // Made once for the whole run, so the public key named in the registry matches the signatures
    // of every test.
    static const Keys keys = [] {
        const std::string dir = testutils::MakeTempDir("keys");
        Keys k{dir + "/maker.pem", dir + "/maker.pub", dir + "/other.pem"};
        RunCommand("openssl genpkey -algorithm ed25519 -out " + k.privateKey + " 2>&1");
        RunCommand("openssl pkey -in " + k.privateKey + " -pubout -out " + k.publicKey + " 2>&1");
        RunCommand("openssl genpkey -algorithm ed25519 -out " + k.otherPrivateKey + " 2>&1");
        return k;
    }();
    return keys;
}

// The detached signature of the file's bytes.
std::string Sign(const std::string& path, const std::string& key = MakerKeys().privateKey) {
    // Ed25519 signs the message itself and not a digest made beforehand, hence -rawin. The
    // signature lands beside the file, where IsUpdateReady looks for it.
    RunCommand("openssl pkeyutl -sign -rawin -inkey " + key + " -in '" + path + "' -out '" + path +
               ".sig' 2>&1");
    return ReadBytes(path + ".sig");
}

// Points the launcher at a server and at the maker's public key. A failed ASSERT here leaves only
// this helper and not the test that called it.
void SetServer(const std::string& address) {
    TVXRegistry reg;
    reg.SetAccess(0x100);
    ASSERT_TRUE(reg.OpenKey(HKEY_LOCAL_MACHINE, "Software\\Vexor-Kyv\\TamvaronixZMOR", true));
    reg.WriteString("UpdateServer", address.c_str());
    reg.WriteString("UpdatePublicKey", MakerKeys().publicKey.c_str());
    reg.CloseKey();
}

// Serves the GUI thread until done answers true; false after the bound (a hung launcher).
bool ServeUntil(const std::function<bool()>& done, int boundMs = 60000) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > boundMs) return false;
        // The worker's screens run on this thread, so a loop that merely slept would never see
        // them.
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    return true;
}

int Lines(const std::string& path) {
    // A log that was never written counts as no runs, so tests can expect 0 without creating it
    // first.
    if (!fs::exists(path)) return 0;
    const std::string text = ReadBytes(path);
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

std::vector<std::string> FolderNames(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    // The order of a directory listing is unspecified, so the names are sorted before tests
    // compare them with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

class Launcher : public ::testing::Test {
protected:
    void SetUp() override {
        InitGlobals();
        InitVXControls();
        boxes = std::make_unique<testutils::MessageBoxRecorder>(IDOK);
        dataDir = ProgramDataDir();
        ASSERT_FALSE(dataDir.empty());
        // This deletes the very folder that ProgramDataDir names in the environment of the run, so
        // nothing from an earlier test is left.
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
        programDir = testutils::MakeTempDir("program");
        fs::copy_file(TRX_STANDIN_PROGRAM, programDir + "/Tamvaronix");
        // Written in the program's own text encoding, as the launcher converts each message from
        // it before showing the text.
        WriteBytes(programDir + "/messages.txt",
                   std::string(Utf8ToVX("Načítají se volby ...\nOtevírá se hlavní okno ...\nEND\n").c_str()));
        server = std::make_unique<TestUpdateServer>();
        SetServer(server->Address());
        // Holds the version that most tests write to "version.ini"; a test with another version or
        // server has to set base again.
        base = server->Address() + "/Tamvaronix/1.19.8/";
    }

    // The window goes before the workers are stopped, and the server after them, so no worker
    // loses its server while it still runs.
    void TearDown() override {
        TVXForm::SetMainForm(nullptr);
        window.reset();
        // Events are processed during the stop, because a worker may be waiting for a call on this
        // thread.
        TAktualizaceThread::StopAll([] { QCoreApplication::processEvents(); });
        server.reset();
        boxes.reset();
    }

    TStartFMainWindow& Open() {
        // Destroys the old window first; the assignment alone would build the new one while the
        // old one still lived. References from an earlier Open are invalid from here on.
        window.reset();
        window = std::make_unique<TStartFMainWindow>();
        window->ProgramFolder = programDir + "/";
        // As the launcher's main form, closing it only ends the (absent) message loop, and the
        // window stays for the checks.
        TVXForm::SetMainForm(window.get());
        window->show();
        return *window;
    }

    void WriteVersion(const std::string& text) { WriteBytes(dataDir + "version.ini", text); }
    int Runs() { return Lines(programDir + "/runs.log"); }
    bool Shown(const char* text) const { return window->StatusLog.contains(Cz(text)); }

    // A program of 2048 bytes that notes its run and ends with code.
    std::string UpdateScript(int code) {
        std::string script = "#!/bin/sh\necho ran >> '" + programDir + "/update-runs.log'\nexit " +
                             std::to_string(code) + "\n";
        // Padded to two blocks of 1024 bytes, which gives the progress reports 0, 50 and 100. The
        // shell has left at "exit" before it reaches the padding.
        script.resize(2048, '#');
        script.back() = '\n';
        return script;
    }
    // What the server answers for a found update with the program and its signature.
    void ServeUpdate(const std::string& program, const std::string& signature, const char* length = "2048") {
        // The body starts with the marker and has no status line. The version is its second line
        // and the changes begin at the fourth, the layout that IsUpdateReady reads from disk.
        server->Serve("GET " + base + "Update.info",
                      std::string(kUpdateInfoMarker) + "\r\n2.1.0\r\n\r\n" +
                          Utf8ToVX("Nové šablony posudku\r\nOprava výpočtu koeficientu K5\r\n").c_str());
        // A null length leaves the header out, which the launcher takes as an unknown size.
        server->Serve("HEAD " + base + "Update.exe HTTP/1.0",
                      length ? std::string("HTTP/1.0 200 OK\r\nContent-Length: ") + length + "\r\n\r\n"
                             : std::string("HTTP/1.0 200 OK\r\n\r\n"));
        server->Serve("GET " + base + "Update.exe", program, 1024);
        server->Serve("GET " + base + "Update.exe.sig", signature);
    }
    std::string SignedProgram(int code) {
        // Ed25519 signatures are deterministic and the script depends only on code and programDir,
        // so this signature fits the bytes that the same test serves.
        const std::string path = testutils::MakeTempDir("signing") + "/program";
        WriteBytes(path, UpdateScript(code));
        return Sign(path);
    }
    void FirstIdleUntil(const char* text) {
        window->OnFirstIdle();
        // Also ends when the window has finished, so a wrong screen fails at once with the log and
        // not after a minute.
        ASSERT_TRUE(ServeUntil([&] { return Shown(text) || window->Finished(); }));
        ASSERT_TRUE(Shown(text)) << window->StatusLog.join('|').toStdString();
    }

    std::unique_ptr<testutils::MessageBoxRecorder> boxes;
    std::unique_ptr<TestUpdateServer> server;
    std::unique_ptr<TStartFMainWindow> window;
    std::string dataDir, programDir, base;
};

TEST_F(Launcher, WithoutAnInstalledVersionTheProgramStartsAtOnceAndItsStepsAreShown) {
    // No file at all, a version with a part missing, and a major number of 0: all three leave
    // Major at 0 and skip the check.
    for (const char* version : {"", "1.2", "0.9.9"}) {
        if (*version) WriteVersion(version);
        TStartFMainWindow& w = Open();
        w.OnFirstIdle();
        EXPECT_TRUE(w.Finished()) << version;
        // The two steps in turn, with one blank after the colon; "END" is not shown.
        const QStringList expected{Cz("Akce: Načítají se volby ..."), Cz("Akce: Otevírá se hlavní okno ...")};
        EXPECT_EQ(w.StatusLog, expected) << version;
        EXPECT_EQ(w.Label1->text(), Cz("Spouští se program"));
        EXPECT_EQ(w.Label2->x(), 194);
        EXPECT_EQ(w.Label4->x(), 354);
        EXPECT_TRUE(w.Label4->isVisibleTo(&w));
    }
    EXPECT_EQ(Runs(), 3);
    // The program starts without a single request to the server.
    EXPECT_TRUE(server->Requests().empty());
    EXPECT_TRUE(boxes->Shown().empty());
}

TEST_F(Launcher, AMailslotHeldByAnotherReaderIsReportedAndTheWaitEndsWithoutMessages) {
    // Holds the slot for the whole test, so the Create in StartProgram fails.
    platform::MailslotReader other;
    ASSERT_TRUE(other.Create("\\\\.\\mailslot\\TamvaronixMailslot"));
    TStartFMainWindow& w = Open();
    // Takes about five seconds of waiting, as no message reaches this window and the loop runs
    // through its 100 empty rounds.
    w.OnFirstIdle();
    EXPECT_TRUE(w.Finished());
    // The failed slot is reported but does not keep the main program from starting.
    EXPECT_EQ(Runs(), 1);
    ASSERT_EQ(boxes->Shown().size(), 1u);
    EXPECT_EQ(boxes->Shown()[0].title, "CreateMailslot error");
    EXPECT_EQ(boxes->Shown()[0].flags, uint32_t(MB_OK | MB_ICONSTOP));
    EXPECT_FALSE(boxes->Shown()[0].text.empty());
    EXPECT_TRUE(w.StatusLog.isEmpty()) << w.StatusLog.join('|').toStdString();
    // The program's steps went to the slot's holder.
    std::string message;
    EXPECT_TRUE(other.Read(message, 1000));
}

TEST_F(Launcher, AFoundUpdateIsShownThenDownloadedCheckedAndInstalled) {
    // A tagged version goes into the address percent-encoded.
    WriteVersion("2.0.1/\"rc\":3");
    base = server->Address() + "/Tamvaronix/2.0.1%20rc.3/";
    const std::string signature = SignedProgram(0);
    ServeUpdate(UpdateScript(0), signature);
    TStartFMainWindow& w = Open();
    FirstIdleUntil(kFound);

    // The first text in the log is the online check, since no update lies on disk yet.
    EXPECT_EQ(w.StatusLog.first(), Cz("Akce:  Zjišťují se nové aktualizace ....."));
    EXPECT_EQ(w.Label4->text(), Cz("verze 2.0.1 rc.3"));
    EXPECT_EQ(w.VXLabel6->text(), Cz("Stávající verze:  2.0.1 rc.3"));
    EXPECT_EQ(w.VXLabel7->text(), Cz("Nalezená verze:  2.1.0"));
    // 2048 / 1024 is 2, with the two blanks that FormatSizeKB puts before the unit.
    EXPECT_EQ(w.VXLabel8->text(), Cz("Velikost aktualizace:  2  kB"));
    EXPECT_EQ(w.Memo1->toPlainText(), Cz("Nové šablony posudku\nOprava výpočtu koeficientu K5"));
    EXPECT_TRUE(w.VXButton1->isEnabled() && w.VXButton2->isEnabled());
    EXPECT_EQ(w.VXButton1->text(), Cz("Stáhnout a provést aktualizaci"));
    EXPECT_EQ(w.VXButton2->text(), Cz("Pouze stáhnout aktualizaci"));
    EXPECT_TRUE(w.VXPanel1->isVisibleTo(&w) && w.Image1->isVisibleTo(&w));
    EXPECT_FALSE(w.Image2->isVisibleTo(&w) || w.SpeedButton1->isVisibleTo(&w));
    // The check makes two requests, one for the info and one for the size. The program itself is
    // not fetched before a button is clicked.
    const std::vector<std::string> check{"GET " + base + "Update.info\n",
                                         "HEAD " + base + "Update.exe HTTP/1.0\n\n"};
    EXPECT_EQ(server->Requests(), check);
    // With an update on offer the main program waits for the user's choice.
    EXPECT_EQ(Runs(), 0);

    // The click returns only after the download, the update run and the main program's start-up,
    // so all results can be checked directly below.
    w.VXButton1->Click();
    EXPECT_TRUE(w.Finished());
    const std::vector<std::string> requests = server->Requests();
    // Two requests of the check and four of the download, which asks for the info and the size
    // again before the program and its signature.
    ASSERT_EQ(requests.size(), 6u);
    EXPECT_EQ(requests[2], "GET " + base + "Update.info\n");
    EXPECT_EQ(requests[4], "GET " + base + "Update.exe\n");
    EXPECT_EQ(requests[5], "GET " + base + "Update.exe.sig\n");
    // One report a new percentage, before each receive of 1024 bytes.
    const QString progress = Cz("Akce:  Stahuje se aktualizace programu Tamvaronix [ %1 % ]");
    const QStringList reports = w.StatusLog.filter(Cz("Tamvaronix [ "));
    // 1024 * 100 / 2048 gives the 50 in the middle.
    EXPECT_EQ(reports, (QStringList{progress.arg(0), progress.arg(50), progress.arg(100)}));
    EXPECT_EQ(Lines(programDir + "/update-runs.log"), 1);
    // Ended with 0: the update program is gone with its signature; the info stays.
    EXPECT_EQ(FolderNames(dataDir), (std::vector<std::string>{"Update.info", "version.ini"}));
    EXPECT_EQ(Runs(), 1);
    EXPECT_TRUE(w.StatusLog.contains(Cz("Akce:  Spouští se program Tamvaronix .....")));
    // The steps of the main program come last in the log, after the update has ended.
    EXPECT_EQ(w.StatusLog.last(), Cz("Akce: Otevírá se hlavní okno ..."));
    // The checked copy that ran is removed.
    for (const std::string& name : FolderNames(NativePath(GetTmpDir())))
        EXPECT_NE(name.rfind("Update", 0), 0u) << name;
}

TEST_F(Launcher, ADownloadedUpdateIsOfferedAtTheNextStartAndKeptWhenItFails) {
    WriteVersion("1.19.8");
    // The update script ends with 1, which the launcher takes as a failed update.
    ServeUpdate(UpdateScript(1), SignedProgram(1));
    {
        TStartFMainWindow& w = Open();
        FirstIdleUntil(kFound);
        // Download only: the program starts at once, the launcher closes after the download.
        w.VXButton2->Click();
        // Finished although the main program's steps were not awaited: this command waits for the
        // worker alone and then closes.
        EXPECT_TRUE(w.Finished());
        EXPECT_EQ(Runs(), 1);
        EXPECT_TRUE(w.StatusLog.contains(Cz("Akce:  Stahuje se aktualizace programu Tamvaronix [ 100 % ]")));
    }
    // After a download without a run, the program and its signature stay on disk for the next
    // start.
    EXPECT_EQ(FolderNames(dataDir),
              (std::vector<std::string>{"Update.exe", "Update.exe.sig", "Update.info", "version.ini"}));
    struct stat st {};
    ASSERT_EQ(::stat((dataDir + "Update.exe").c_str(), &st), 0);
    // Only the owner may read, write or run the downloaded program.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(ReadBytes(dataDir + "Update.exe"), UpdateScript(1));

    // Remembered to show further down that the second start asks the server nothing.
    const size_t asked = server->Requests().size();
    TStartFMainWindow& w = Open();
    // No ServeUntil is needed, because an update on disk is found within this call and no worker
    // starts.
    w.OnFirstIdle();
    EXPECT_EQ(w.Label3->text(), Cz(kOnDisk));
    EXPECT_EQ(w.VXButton1->text(), Cz("Spustit aktualizaci"));
    EXPECT_TRUE(w.VXButton1->isVisibleTo(&w) && w.VXButton3->isVisibleTo(&w));
    // There is nothing left to download and no size to show, so that button and that label are
    // hidden.
    EXPECT_FALSE(w.VXButton2->isVisibleTo(&w) || w.VXLabel8->isVisibleTo(&w));
    EXPECT_EQ(w.VXLabel7->text(), Cz("Nalezená verze:  2.1.0"));
    EXPECT_EQ(w.Memo1->toPlainText(), Cz("Nové šablony posudku\nOprava výpočtu koeficientu K5"));
    EXPECT_EQ(server->Requests().size(), asked);

    w.VXButton1->Click();
    EXPECT_TRUE(w.Finished());
    EXPECT_EQ(Lines(programDir + "/update-runs.log"), 1);
    // Ended with 1: offered again next time.
    EXPECT_TRUE(fs::exists(dataDir + "Update.exe") && fs::exists(dataDir + "Update.exe.sig"));
    // One start from the download-only command of the first window and one after the failed
    // update.
    EXPECT_EQ(Runs(), 2);
}

TEST_F(Launcher, WithoutALengthTheSizeIsUnknownAndNoPercentageIsShown) {
    WriteVersion("1.19.8");
    // The null length makes the HEAD reply come without a "Content-Length" line.
    ServeUpdate(UpdateScript(0), SignedProgram(0), nullptr);
    // What a launcher killed during a download left.
    WriteBytes(dataDir + "Update.exe.Ab12Cd", "part");
    // Neither leftover appears in the folder list below, so the launcher has to clear them away by
    // itself.
    WriteBytes(dataDir + "Update.exe.sig.Ab12Cd", "part");
    TStartFMainWindow& w = Open();
    FirstIdleUntil(kFound);
    EXPECT_EQ(w.VXLabel8->text(), Cz("Velikost aktualizace:  ???"));
    w.VXButton2->Click();
    EXPECT_TRUE(w.Finished());
    // Without a length there is no percentage to report, so no line with a bracket may appear in
    // the log.
    EXPECT_TRUE(w.StatusLog.filter(Cz("Tamvaronix [ ")).isEmpty()) << w.StatusLog.join('|').toStdString();
    EXPECT_EQ(FolderNames(dataDir),
              (std::vector<std::string>{"Update.exe", "Update.exe.sig", "Update.info", "version.ini"}));
    EXPECT_EQ(ReadBytes(dataDir + "Update.exe"), UpdateScript(0));
}

TEST_F(Launcher, AnUpdateOnDiskIsOfferedOnlyWhenNewerAndSigned) {
    const std::string info =
        std::string(kUpdateInfoMarker) + "\r\n2.1.0\r\n\r\n" + Utf8ToVX("Změna\r\n").c_str();
    const std::string marker = std::string(kUpdateInfoMarker) + "\r\n";
    const std::string& maker = MakerKeys().privateKey;
    const std::string& other = MakerKeys().otherPrivateKey;
    // The info file, the program, the key that signs it ("" for none) and the program's bytes
    // swapped in after signing ("" for none).
    const struct {
        // Printed with a failing case, as all of them share one loop.
        const char* name;
        std::string info;
        const char* program;
        std::string key;
        // Written over the program after signing, so the ".sig" file still belongs to the former
        // bytes.
        const char* swapped;
        bool offered;
    } cases[] = {
        {"no info", "", nullptr, "", "", false},
        {"marker only", marker, "x", maker, "", false},
        {"same version", marker + "1.19.8\r\n", "x", maker, "", false},
        {"no program", info, nullptr, "", "", false},
        {"no signature", info, "x", "", "", false},
        {"another key", info, "x", other, "", false},
        {"swapped file", info, "x", maker, "y", false},
        {"an info file larger than any list of changes", info + std::string(kLauncherReplyLimit, 'x'), "x",
         maker, "", false},
        {"signed", info, "x", maker, "", true},
    };
    for (const auto& c : cases) {
        // Each case starts from an empty folder, or files of the case before could make it pass or
        // fail.
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
        if (!c.info.empty()) WriteBytes(dataDir + "Update.info", c.info);
        if (c.program) WriteBytes(dataDir + "Update.exe", c.program);
        if (!c.key.empty()) Sign(dataDir + "Update.exe", c.key);
        if (*c.swapped) WriteBytes(dataDir + "Update.exe", c.swapped);
        TStartFMainWindow& w = Open();
        // Set directly, because OnFirstIdle, which reads the installed version from disk, is not
        // called here.
        ParseVersionText(w.InstalledVersion, "1.19.8");
        EXPECT_EQ(w.IsUpdateReady(), c.offered) << c.name;
    }
    // The last case is the signed one, and window still holds its result: the labels and the list
    // are filled when the offer stands.
    EXPECT_EQ(window->VXLabel7->text(), Cz("Nalezená verze:  2.1.0"));
    EXPECT_EQ(window->ChangeList, QStringList{Cz("Změna")});
}

TEST_F(Launcher, AnUpdateProgramSwappedAfterTheCheckNeverRuns) {
    // Two lines are enough for an offer; the list of changes is then empty.
    WriteBytes(dataDir + "Update.info", std::string(kUpdateInfoMarker) + "\r\n2.1.0\r\n");
    WriteBytes(dataDir + "Update.exe", UpdateScript(0));
    ::chmod((dataDir + "Update.exe").c_str(), 0700);
    Sign(dataDir + "Update.exe");
    WriteVersion("1.19.8");
    TStartFMainWindow& w = Open();
    w.OnFirstIdle();
    // The offer stands at this point, so the first check has accepted the original bytes.
    ASSERT_EQ(w.Label3->text(), Cz(kOnDisk));
    // Replaces the program between the check for the offer and the click. The ".sig" file stays
    // and no longer fits.
    WriteBytes(dataDir + "Update.exe", UpdateScript(0) + "echo swapped\n");
    w.VXButton1->Click();
    EXPECT_TRUE(w.Finished());
    // Neither the former script nor the swapped one has run; both would have written this log.
    EXPECT_FALSE(fs::exists(programDir + "/update-runs.log"));
    // The refused program goes with its signature, so the next start does not offer it again.
    EXPECT_FALSE(fs::exists(dataDir + "Update.exe") || fs::exists(dataDir + "Update.exe.sig"));
    // The main program starts although the update was refused.
    EXPECT_EQ(Runs(), 1);
}

TEST_F(Launcher, ChecksWithoutAnUpdateStartTheProgram) {
    const std::string marker = kUpdateInfoMarker;
    // An answer of the server with the screen that has to follow it and the number of requests
    // made: 1 when the info decides, 2 when the HEAD reply does.
    struct Case {
        const char* name;
        std::function<void(TestUpdateServer&, const std::string& base)> serve;
        const char* screen;
        int requests;
    } cases[] = {
        {"no marker",
         [](TestUpdateServer& s, const std::string& b) { s.Serve("GET " + b + "Update.info", "no marker"); },
         kNoUpdate, 1},
        {"full response",
         [&](TestUpdateServer& s, const std::string& b) {
             // A status line before the marker makes it no update, although marker and version are
             // both in the reply.
             s.Serve("GET " + b + "Update.info", "HTTP/1.0 200 OK\r\n\r\n" + marker + "\r\n2.1.0\r\n");
         },
         kNoUpdate, 1},
        {"marker only",
         [&](TestUpdateServer& s, const std::string& b) { s.Serve("GET " + b + "Update.info", marker); },
         kNoUpdate, 1},
        {"HEAD 404",
         [&](TestUpdateServer& s, const std::string& b) {
             s.Serve("GET " + b + "Update.info", marker + "\r\n2.1.0\r\n");
             // The info is good here, but an update whose program the server does not have is not
             // offered.
             s.Serve("HEAD " + b + "Update.exe HTTP/1.0", "HTTP/1.0 404 Object Not Found\r\n\r\n");
         },
         kNoUpdate, 2},
        {"endless info",
         [&](TestUpdateServer& s, const std::string& b) {
             // The marker alone does not help: a reply that passes the size limit is a receive
             // error and shows as no connection.
             s.ServeEndless("GET " + b + "Update.info", marker);
         },
         kNoConnection, 1},
        {"cut off",
         [&](TestUpdateServer& s, const std::string& b) {
             s.ServeCutOff("GET " + b + "Update.info", marker);
         },
         kNoConnection, 1},
    };
    WriteVersion("1.19.8");
    for (const Case& c : cases) {
        // A new server for each case starts with an empty list of requests, so the counts do not
        // add up.
        server = std::make_unique<TestUpdateServer>();
        SetServer(server->Address());
        c.serve(*server, server->Address() + "/Tamvaronix/1.19.8/");
        Open();
        FirstIdleUntil(c.screen);
        // The screen appears before the main program's start-up has ended, so the end is awaited
        // separately.
        ASSERT_TRUE(ServeUntil([&] { return window->Finished(); })) << c.name;
        EXPECT_EQ(int(server->Requests().size()), c.requests) << c.name;
        EXPECT_FALSE(window->SpeedButton1->isVisibleTo(window.get()));
        EXPECT_EQ(window->StatusLog.last(), Cz("Akce: Otevírá se hlavní okno ...")) << c.name;
    }
    // Each answer leads to exactly one start, and the log is kept across the cases.
    EXPECT_EQ(Runs(), int(std::size(cases)));

    // No server configured, and one that refuses the connection.
    SetServer("");
    Open();
    FirstIdleUntil(kNoConnection);
    TestUpdateServer refusing(false);
    SetServer(refusing.Address());
    Open();
    FirstIdleUntil(kNoConnection);
    // The failed connection leaves no request behind.
    EXPECT_TRUE(refusing.Requests().empty());
}

TEST_F(Launcher, DownloadFailuresAreShownInRedAndLeaveNoFile) {
    WriteVersion("1.19.8");
    // The same bytes and signature serve all cases; each one then spoils a single part of the
    // answer.
    const std::string program = UpdateScript(0);
    const std::string signature = SignedProgram(0);
    struct Case {
        const char* name;
        std::function<void()> serve;
        const char* error;
    } cases[] = {
        {"cut off",
         [&] {
             ServeUpdate(program, signature);
             // Replaces the full answer by 1500 of the 2048 announced bytes before the connection
             // ends.
             server->ServeCutOff("GET " + base + "Update.exe", program.substr(0, 1500));
         },
         "Chyba:  Chyba při komunikaci s internetovým serverem"},
        {"wrong signature",
         [&] {
             const std::string dir = testutils::MakeTempDir("wrong");
             WriteBytes(dir + "/p", program);
             // A well-formed signature of the right bytes, made with a key that the registry does
             // not name.
             ServeUpdate(program, Sign(dir + "/p", MakerKeys().otherPrivateKey));
         },
         kBadSignature},
        {"other bytes", [&] { ServeUpdate(program + "x", signature, "2049"); }, kBadSignature},
        {"no signature",
         [&] {
             ServeUpdate(program, "");
             // Replaces the signature's answer by a connection that ends without a byte.
             server->ServeCutOff("GET " + base + "Update.exe.sig", "");
         },
         kBadSignature},
        {"endless program",
         [&] {
             ServeUpdate(program, signature);
             server->ServeEndless("GET " + base + "Update.exe", program);
         },
         "Chyba:  Chyba při komunikaci s internetovým serverem"},
    };
    for (const Case& c : cases) {
        server = std::make_unique<TestUpdateServer>();
        SetServer(server->Address());
        // Each server has its own address, and the serve functions read base when they are called,
        // so it is set before them.
        base = server->Address() + "/Tamvaronix/1.19.8/";
        c.serve();
        TStartFMainWindow& w = Open();
        // Small enough that the endless download stops at once.
        w.UpdateDownloadLimit = 64 * 1024;
        FirstIdleUntil(kFound);
        w.VXButton1->Click();
        // Looked for in the whole log, because the main program's start-up steps follow the error.
        EXPECT_TRUE(w.StatusLog.contains(Cz(c.error)))
            << c.name << ": " << w.StatusLog.join('|').toStdString();
        // The colour outlasts the error text, although the label shows other texts by now.
        EXPECT_EQ(w.Label3->palette().color(QPalette::WindowText), QColor(255, 0, 0)) << c.name;
        // A failed download does not keep the launcher open; it goes on to the main program.
        EXPECT_TRUE(w.Finished()) << c.name;
        // Neither a partial download nor a refused program is left, while the info file stays.
        EXPECT_EQ(FolderNames(dataDir), (std::vector<std::string>{"Update.info", "version.ini"})) << c.name;
    }
    EXPECT_FALSE(fs::exists(programDir + "/update-runs.log"));
    // One start of the main program for every failed download.
    EXPECT_EQ(Runs(), int(std::size(cases)));
}

TEST_F(Launcher, AHostileServerLeavesTheLauncherWithinItsLimitsAndTheDiskUnchanged) {
    WriteVersion("1.19.8");
    const std::string program = UpdateScript(0);
    const std::string signature = SignedProgram(0);
    const char* const kNoServer = "Chyba:  Chyba při komunikaci s internetovým serverem";
    const std::vector<std::string> infoKept{"Update.info", "version.ini"};
    // What the server answers once the check has found the update, with the length of its HEAD
    // reply, and what the download leaves.
    struct Case {
        const char* name;
        const char* length;
        // Called after the check has succeeded, so that the download meets an answer that the
        // check did not.
        std::function<void()> hostile;
        const char* error;
        std::vector<std::string> left;
        // A length above the limit is not even asked for.
        bool programAsked = true;
    } cases[] = {
        {"endless list of changes",
         "2048",
         [&] {
             // The download asks for the info again, and this reply begins like a good one but has
             // no end.
             server->ServeEndless("GET " + base + "Update.info",
                                  std::string(kUpdateInfoMarker) + "\r\n2.1.0\r\n");
         },
         kNoServer,
         {"version.ini"},
         false},
        {"a program longer than its length", "2048",
         [&] { server->ServeEndless("GET " + base + "Update.exe", program); }, kNoServer, infoKept},
        {"a program shorter than its length", "4096", [] {}, kNoServer, infoKept},
        {"a length beyond the limit", "2147483647", [] {}, kNoServer, infoKept, false},
        {"an endless program without a length", nullptr,
         [&] { server->ServeEndless("GET " + base + "Update.exe", program); }, kNoServer, infoKept},
        {"an endless signature", "2048", [&] { server->ServeEndless("GET " + base + "Update.exe.sig", ""); },
         kBadSignature, infoKept},
    };
    for (const Case& c : cases) {
        server = std::make_unique<TestUpdateServer>();
        SetServer(server->Address());
        base = server->Address() + "/Tamvaronix/1.19.8/";
        // Good answers first, with the length of the case, so that the update is found and the
        // buttons are enabled.
        ServeUpdate(program, signature, c.length);
        TStartFMainWindow& w = Open();
        // A length of 2147483647 is far above this limit of 65536 bytes, while the real program of
        // 2048 bytes fits.
        w.UpdateDownloadLimit = 64 * 1024;
        FirstIdleUntil(kFound);
        c.hostile();
        w.VXButton1->Click();
        EXPECT_TRUE(w.StatusLog.contains(Cz(c.error)))
            << c.name << ": " << w.StatusLog.join('|').toStdString();
        EXPECT_TRUE(w.Finished()) << c.name;
        // An info file that fails during the download is not left behind either, as the first case
        // shows with "version.ini" alone.
        EXPECT_EQ(FolderNames(dataDir), c.left) << c.name;
        EXPECT_FALSE(fs::exists(programDir + "/update-runs.log")) << c.name;
        const std::vector<std::string> asked = server->Requests();
        // The line break at the end makes the comparison exact, so requests for "Update.exe.sig"
        // are not counted.
        EXPECT_EQ(std::count_if(asked.begin(), asked.end(),
                                [&](const std::string& r) { return r == "GET " + base + "Update.exe\n"; }),
                  c.programAsked ? 1 : 0)
            << c.name;
    }
}

TEST_F(Launcher, SkipDuringTheCheckStartsTheProgramOnceAndNoScreenFollows) {
    // A server that takes the request and never answers.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays 0, so the system picks a free one, and getsockname reads it back for the
    // address.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // The kernel completes connections to a listening socket without an accept, so the worker
    // connects and then waits for a reply that never comes.
    ASSERT_EQ(::listen(listener, 4), 0);
    socklen_t length = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    SetServer("http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)));
    WriteVersion("1.19.8");

    TStartFMainWindow& w = Open();
    w.OnFirstIdle();
    // Makes sure that the check is still under way when the skip button is clicked.
    ASSERT_NE(TAktualizaceThread::Running(), nullptr);
    w.SpeedButton1->click();
    EXPECT_TRUE(w.Finished());
    // The command has taken the mark, which says nothing yet about the thread itself.
    EXPECT_EQ(TAktualizaceThread::Running(), nullptr);
    // The interrupted worker has to end by itself, although the server still holds the connection
    // open.
    ASSERT_TRUE(ServeUntil([] { return TAktualizaceThread::LiveCount() == 0; }));
    // Delivers calls that the worker may have queued before it ended; a late screen would show up
    // in the log checked below.
    QCoreApplication::processEvents();
    EXPECT_EQ(Runs(), 1);
    EXPECT_TRUE(w.StatusLog.contains(Cz("Stav:  Spouští se program Tamvaronix .....")));
    EXPECT_FALSE(Shown(kNoConnection) || Shown(kNoUpdate) || Shown(kFound));
    ::close(listener);
}

// Runs the real launcher program as a process of its own, with its own message loop and no help
// from the fixture's window.
TEST_F(Launcher, TheProgramRunsTheCheckAndStartsTheMainProgramBesideIt) {
    WriteVersion("1.19.8");
    // A reply without the marker means no update, so the launcher needs no click to reach its end.
    server->Serve("GET " + base + "Update.info", "HTTP/1.0 404 Object Not Found\r\n\r\n");
    const std::string folder = testutils::MakeTempDir("installed");
    fs::copy_file(TRX_LAUNCHER_PROGRAM, folder + "/TamvaronixStart");
    fs::copy_file(TRX_STANDIN_PROGRAM, folder + "/Tamvaronix");
    // "END" as the only message ends the launcher's wait without the five seconds of silence.
    WriteBytes(folder + "/messages.txt", "END\n");
    std::string path = folder + "/TamvaronixStart";
    // posix_spawn wants writable strings, which path.data() gives; the array ends with a null
    // pointer.
    char* argv[] = {path.data(), nullptr};
    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, environ), 0);
    int status = 0;
    // The test server answers on its own thread meanwhile.
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(Lines(folder + "/runs.log"), 1);
    EXPECT_EQ(server->Requests(), std::vector<std::string>{"GET " + base + "Update.info\n"});
}

// The screens a valuer sees, for a person to look at.
TEST_F(Launcher, ScreensAreGrabbed) {
    // An ASSERT in here leaves only the lambda, so the remaining pictures are still taken after a
    // failed one.
    auto check = [](const QImage& image, const char* name) {
        ASSERT_FALSE(image.isNull()) << name;
        EXPECT_EQ(image.size(), QSize(632, 293)) << name;
        // A picture in one colour means that nothing was painted. Every third pixel in both
        // directions is compared with the first until one differs.
        const QRgb first = image.pixel(0, 0);
        bool varied = false;
        for (int y = 0; y < image.height() && !varied; y += 3)
            for (int x = 0; x < image.width() && !varied; x += 3)
                varied = image.pixel(x, y) != first;
        EXPECT_TRUE(varied) << name;
        EXPECT_TRUE(image.save(testutils::GrabPath(QString("launcher-%1.png").arg(name)))) << name;
    };
    // OnFirstIdle is not called, so no worker runs and the test fills in the fields that the check
    // would have set.
    TStartFMainWindow& w = Open();
    check(w.grab().toImage(), "splash");
    ParseVersionText(w.InstalledVersion, "1.19.8");
    w.Label4->setText(Cz("verze 1.19.8"));
    w.VXLabel6->SetText(Cz("Stávající verze:  1.19.8"));
    ParseVersionText(w.FoundVersion, "1.20.0");
    w.SizeText = Cz("12 345  kB");
    w.ChangeList = QStringList{Cz("Nové šablony posudku pro banky"), Cz("Oprava výpočtu koeficientu K5"),
                               Cz("Aktualizované ceny podle vyhlášky"), Cz("Rychlejší tisk do PDF"),
                               Cz("Opravy drobných chyb")};
    w.VXButton1->setText(Cz("Stáhnout a provést aktualizaci"));
    w.VXButton2->setText(Cz("Pouze stáhnout aktualizaci"));
    // Runs the whole shrinking of the splash picture, so the grab shows the final layout with its
    // list.
    w.ShowUpdateFound();
    check(w.grab().toImage(), "update-found");
    w.ShowProgress(37);
    check(w.grab().toImage(), "download");
    w.ErrorText = Cz("Chyba při komunikaci s internetovým serverem");
    w.ShowError();
    check(w.grab().toImage(), "error");

    // The start of the main program with its last step.
    TStartFMainWindow& starting = Open();
    starting.Label4->setText(Cz("verze 1.19.8"));
    starting.Label4->adjustSize();
    // Called without the start-up decision; StartProgram has to come first, as it creates the slot
    // that WaitForProgram reads.
    starting.StartProgram();
    starting.WaitForProgram();
    // The window has closed itself by now but still exists, so its last state can be grabbed.
    check(starting.grab().toImage(), "starting");
}

} // namespace
