// The update check against a loopback update server: list, HEAD and download bytes, the sizes, the
// signature of the download, stopping, and the dial-up steps with a scripted layer.

#include "UpdateCheck.h"
#include "UpdateServer.h"

#include "TestUtils.h"
#include "VXRegistry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>

namespace fs = std::filesystem;
using testutils::MakeTempDir;
using testutils::ReadBytes;
using testutils::RunCommand;
using testutils::WriteBytes;

namespace {

// One ShowMessage call as the worker made it. The kind is widened to int, so a failed comparison
// prints a number and not a character.
struct Message {
    std::string title, text, button;
    int kind;
};

// Stands in for the windows: records what is shown and answers as the test tells it.
class ScriptedView : public TUpdateView {
public:
    bool download = true;
    // The hooks run inside the view's methods, so a test can cancel or answer at an exact point of
    // the check. An empty hook is skipped.
    std::function<void(TAktualizaceThread*, const Message&)> onMessage;
    std::function<void(TAktualizaceThread*, int)> onProgress;
    std::function<void(TAktualizaceThread*)> onDialUp;

    void ShowMessage(TAktualizaceThread* worker, const std::string& title, const std::string& text,
                     const std::string& button, uint8_t kind) override {
        Message m{title, text, button, kind};
        {
            // The lock ends before the hook runs: std::mutex is not recursive, so a hook that
            // called Texts() while it was held would deadlock.
            std::lock_guard lock(mutex);
            messages.push_back(m);
        }
        if (onMessage) onMessage(worker, m);
    }
    void CloseMessage() override {}
    void ShowFound(TAktualizaceThread* worker, const std::string& installed, const std::string& found,
                   const std::string& size) override {
        foundShown = {installed, found, size};
        // The answer has to be in place before Resume, because the worker may go on and read it as
        // soon as it is released.
        worker->Answer = download;
        worker->Resume();
    }
    void ShowDialUp(TAktualizaceThread* worker, const std::vector<TDialEntryItem>& entries) override {
        for (const auto& e : entries)
            dialEntries.push_back(e.Name);
        if (onDialUp) onDialUp(worker);
    }
    // Progress is not told which worker calls it, so the one passed here is kept for the
    // onProgress hook.
    void ShowProgress(TAktualizaceThread* worker) override { progressWorker = worker; }
    void Progress(int percent) override {
        percents.push_back(percent);
        if (onProgress) onProgress(progressWorker, percent);
    }
    void CloseProgress() override {}

    // Copies the texts under the lock, so the caller can walk through them while further messages
    // come in.
    std::vector<std::string> Texts() {
        std::lock_guard lock(mutex);
        std::vector<std::string> texts;
        for (const auto& m : messages)
            texts.push_back(m.text);
        return texts;
    }
    std::string LastText() {
        auto texts = Texts();
        return texts.empty() ? "" : texts.back();
    }

    std::mutex mutex;
    std::vector<Message> messages;
    std::vector<std::string> foundShown;
    std::vector<std::string> dialEntries;
    std::vector<int> percents;
    TAktualizaceThread* progressWorker = nullptr;
};

// Must stay above kTwoEntries, which is built from it: namespace-scope strings of one source file
// are initialised from top to bottom.
const std::string kMarker = "#!VEXOR-KYV/TAMVARONIX_V3/UPDATE_INFO\r\n";

// A fresh key pair, and signatures made with the openssl command line.
struct Keys {
    // These paths go unquoted into shell commands, so the name given to the constructor must not
    // contain spaces.
    std::string dir, privateKey, publicKey;
    explicit Keys(const std::string& name) : dir(MakeTempDir(name)) {
        privateKey = dir + "/key.pem";
        publicKey = dir + "/pub.pem";
        RunCommand("openssl genpkey -algorithm ed25519 -out " + privateKey + " 2>&1");
        RunCommand("openssl pkey -in " + privateKey + " -pubout -out " + publicKey + " 2>&1");
    }
    // Each call overwrites data and data.sig in the key folder, so one Keys object must not sign
    // from two threads at once. Ed25519 signatures are deterministic: the same bytes give the same
    // signature, which lets a test compare a kept signature file with a fresh call.
    std::string Sign(const std::string& bytes) const {
        WriteBytes(dir + "/data", bytes);
        RunCommand("openssl pkeyutl -sign -rawin -inkey " + privateKey + " -in " + dir + "/data -out " + dir +
                   "/data.sig 2>&1");
        return ReadBytes(dir + "/data.sig");
    }
};

// The pair is made at the first call and then shared, so the public key in a Fixture's settings
// belongs to the private key that ServeFile signs with.
const Keys& MakerKeys() {
    static Keys keys("maker-keys");
    return keys;
}

// A repeatable pattern: byte 0 is 7, byte 1 is 138 and byte 2 is 269 % 251 = 18. It repeats after
// 251 bytes, which divides neither 4096 nor 1000, so a lost or swapped piece of a download changes
// the content.
std::string Body(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 131 + 7) % 251);
    return bytes;
}

// Ties a loopback server, an empty user-data folder, a scripted view and matching settings
// together for one check. Answers and changed settings must be in place before Run, which starts
// the worker. With listening false the server has an address but takes no connection until
// Listen() is called.
struct Fixture {
    TestUpdateServer server;
    std::string userData;
    ScriptedView view;
    TUpdateSettings settings;

    explicit Fixture(const std::string& name, bool listening = true) : server(listening) {
        userData = MakeTempDir(name);
        settings.ServerAddress = server.Address();
        settings.UserDataDir = userData;
        settings.PublicKeyPath = MakerKeys().publicKey;
    }
    std::string Url(const std::string& path) const { return server.Address() + "/Tamvaronix/" + path; }
    void ServeList(const std::string& list) { server.Serve("GET " + Url("Update.lst"), list); }
    // The file b: its HEAD answer, its bytes (with what goes in front) and its signature.
    void ServeFile(const std::string& body, const std::string& head, const std::string& front = "",
                   size_t chunk = 0, int pauseMs = 0) {
        // The signature is made over the body alone, so whatever is put in front of it must be
        // stripped before the download is verified. The failure cases call Serve again for one of
        // these requests and rely on the later answer replacing this one.
        server.Serve("HEAD " + Url("b") + " HTTP/1.0", head);
        server.Serve("GET " + Url("b"), front + body, chunk, pauseMs);
        server.Serve("GET " + Url("b.sig"), MakerKeys().Sign(body));
    }
    static std::string Head(size_t length) {
        return "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(length) + "\r\n\r\n";
    }
    // Start with false as its last argument leaves the worker to the caller, here to the
    // unique_ptr. Waiting for the thread to finish means that the view's lists can be read
    // afterwards without the lock. The ASSERT macros return from Run alone, so the calling test
    // still goes on to its own checks.
    void Run(TDialUpLayer* layer = nullptr) {
        std::unique_ptr<TAktualizaceThread> worker(TAktualizaceThread::Start(settings, &view, layer, false));
        ASSERT_TRUE(worker);
        ASSERT_TRUE(worker->wait(20000));
    }
    // Nothing but the kept files in the user-data folder.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(userData))
            names.push_back(entry.path().filename());
        // A directory iterator gives no fixed order, so the names are sorted to compare with a
        // literal list.
        std::sort(names.begin(), names.end());
        return names;
    }
};

// An entry is the installed version it applies to, the version it leads to and the path of its
// file, separated by tabs. Both entries fit version 1.19.8, so the higher target, 1.20.0 at path
// b, has to win.
const std::string kTwoEntries = kMarker + "1.19.8\t1.19.9\ta\r\n1.19.8\t1.20.0\tb\r\n";

} // namespace

// The worker is never started: the reply is put in by hand and parsed directly, without a server.
// Its settings are empty, so the installed version 1.19.8 that the entries are matched against
// does not come from them.
TEST(UpdateCheck, FindNewestUpdateTable) {
    struct Case {
        const char* name;
        std::string list;
        bool found;
        std::string path, version;
    };
    // A higher target for another installed version must not win: 1.30.0 for 1.19.7 loses to
    // 1.19.9 for 1.19.8. On equal targets the first entry stays, so a later one needs a strictly
    // higher version. Tabs, line breaks and comments all separate tokens, so a path may stand on
    // the next line, and 1.20.0/"beta":2 is shown as 1.20.0 beta.2. A path that ends the text
    // without a line break does not count, as a list cut off in transit could end in half a path.
    const std::vector<Case> cases = {
        {"newest of two", kTwoEntries, true, "b", "1.20.0"},
        {"other installed version ignored", kMarker + "1.19.7\t1.30.0\tx\r\n1.19.8\t1.19.9\ta\n", true, "a",
         "1.19.9"},
        {"only other versions", kMarker + "1.19.7\t1.30.0\tx\n", false, "", ""},
        {"equal targets keep the earlier", kMarker + "1.19.8\t1.20.0\tfirst\n1.19.8\t1.20.0\tsecond\n", true,
         "first", "1.20.0"},
        {"comments and runs of separators", kMarker + "# note\n\n1.19.8\t\t1.20.0/\"beta\":2\t# x\n\tc#end\n",
         true, "c", "1.20.0 beta.2"},
        {"last path without line break", kMarker + "1.19.8\t1.20.0\tb", false, "", ""},
        {"older target is no update", kMarker + "1.19.8\t1.19.7\told\n", false, "", ""},
    };
    for (const auto& c : cases) {
        TAktualizaceThread worker({}, nullptr);
        worker.Reply = c.list;
        EXPECT_EQ(worker.FindNewestUpdate(), c.found) << c.name;
        // Path and version are compared only after a hit; a miss makes no promise about what they
        // hold.
        if (c.found) {
            EXPECT_EQ(worker.UpdateFilePath, c.path) << c.name;
            EXPECT_EQ(worker.FoundVersionText, c.version) << c.name;
        }
    }
}

TEST(UpdateCheck, UpdateListTokenSkipsCommentsAndTellsTheEnd) {
    TAktualizaceThread worker({}, nullptr);
    // The first call skips the comment and the white space and stops at the second '#', giving
    // "one". The second skips "#x" and reads "two", but runs into the end of the text: the token
    // is filled and the result is still false. A caller must therefore not take false to mean an
    // empty token; that comes with the third call.
    worker.Reply = "#c\r\n\tone#x\ntwo";
    size_t position = 1;
    std::string token;
    EXPECT_TRUE(worker.UpdateListToken(position, token));
    EXPECT_EQ(token, "one");
    EXPECT_FALSE(worker.UpdateListToken(position, token));
    EXPECT_EQ(token, "two");
    EXPECT_FALSE(worker.UpdateListToken(position, token));
    EXPECT_EQ(token, "");
}

TEST(UpdateCheck, SizeFromHeadReplyAndItsText) {
    struct Case {
        std::string reply;
        int32_t size;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"HTTP/1.0 200 OK\r\n\r\n", -1, "???"},
        {"Content-Length: 0\r\n", -1, "???"},
        {"Content-Length: 1023\r\n", 1023, "< 1 kB"},
        {"Content-Length: 1048576\r\n", 1048576, "1 024 kB"},
        {"Content-Length: 524288x9", 524288, "512 kB"},
        {"Content-Length: 1263616\r\n", 1263616, "1 234 kB"},
        {"Content-Length: 1234567890\r\n", 1234567890, "1 205 632 kB"},
        // Beyond the 32-bit size the length counts as not given.
        {"Content-Length: 5000000000\r\n", -1, "???"},
    };
    for (const auto& c : cases) {
        TAktualizaceThread worker({}, nullptr);
        worker.Reply = c.reply;
        worker.ReadUpdateSize();
        EXPECT_EQ(worker.UpdateSize, c.size) << c.reply;
        EXPECT_EQ(TAktualizaceThread::FormatUpdateSize(worker.UpdateSize), c.text) << c.reply;
    }
}

TEST(UpdateCheck, SignedUpdateIsDownloadedWithTheExactRequests) {
    Fixture f("signed");
    const std::string body = Body(300000);
    f.ServeList(kTwoEntries);
    // Sent in pieces of 4096 bytes without a pause, so the body is spread over many pieces and the
    // progress has steps to report.
    f.ServeFile(body, Fixture::Head(body.size()), "", 4096, 0);
    f.Run();

    // 300000 / 1024 is 292.97, and the fraction is dropped.
    EXPECT_EQ(f.view.foundShown, (std::vector<std::string>{"1.19.8", "1.20.0", "292 kB"}));
    EXPECT_EQ(f.view.LastText(), "Stahování dokončeno. Program bude aktualizován při příštím spuštění.");
    EXPECT_EQ(f.view.messages.back().title, "Aktualizace programu");
    ASSERT_FALSE(f.view.percents.empty());
    EXPECT_EQ(f.view.percents.front(), 0);
    EXPECT_EQ(f.view.percents.back(), 100);
    // Equal neighbours are allowed here; what must not happen is a percentage that falls.
    EXPECT_TRUE(std::is_sorted(f.view.percents.begin(), f.view.percents.end()));
    EXPECT_EQ(ReadBytes(f.userData + "/Update.exe"), body);
    // Comparing with a new signature works because signing the same bytes again gives the same
    // result.
    EXPECT_EQ(ReadBytes(f.userData + "/Update.exe.sig"), MakerKeys().Sign(body));
    EXPECT_TRUE(fs::is_directory(f.userData + "/Update"));
    // The complete list also proves that no temporary download file stays behind.
    EXPECT_EQ(f.Files(), (std::vector<std::string>{"Update", "Update.exe", "Update.exe.sig"}));
    // openssl agrees that the kept pair verifies.
    EXPECT_NE(RunCommand("openssl pkeyutl -verify -rawin -pubin -inkey " + MakerKeys().publicKey + " -in " +
                         f.userData + "/Update.exe -sigfile " + f.userData + "/Update.exe.sig 2>&1")
                  .find("Success"),
              std::string::npos);
    // The order is part of the check: list, size, file, signature. The GET lines name no protocol
    // version and end with a single line feed, while the HEAD line names HTTP/1.0 and is closed by
    // an empty line.
    EXPECT_EQ(
        f.server.Requests(),
        (std::vector<std::string>{"GET " + f.Url("Update.lst") + "\n", "HEAD " + f.Url("b") + " HTTP/1.0\n\n",
                                  "GET " + f.Url("b") + "\n", "GET " + f.Url("b.sig") + "\n"}));
}

TEST(UpdateCheck, StatusLineAndHeadersInFrontOfTheBodyStayOutOfTheFile) {
    Fixture f("headers");
    const std::string body = Body(5000);
    f.ServeList(kTwoEntries);
    // The front is 36 bytes long. In pieces of 7 the fifth ends at byte 34 and the sixth starts
    // with the last line feed of the empty line, so the end of the headers has to be found across
    // pieces.
    f.ServeFile(body, Fixture::Head(body.size()), "HTTP/1.0 200 OK\r\nContent-Type: x\r\n\r\n", 7, 0);
    f.Run();
    EXPECT_EQ(f.view.LastText(), "Stahování dokončeno. Program bude aktualizován při příštím spuštění.");
    EXPECT_EQ(ReadBytes(f.userData + "/Update.exe"), body);
}

TEST(UpdateCheck, WithoutLengthTheSizeIsUnknownAndNoProgressMoves) {
    Fixture f("nolength");
    const std::string body = Body(3000);
    f.ServeList(kTwoEntries);
    // With no announced length there is nothing to take a percentage of, and the download is
    // complete when the server closes the connection in the normal way.
    f.ServeFile(body, "HTTP/1.0 200 OK\r\n\r\n");
    f.Run();
    EXPECT_EQ(f.view.foundShown.at(2), "???");
    EXPECT_TRUE(f.view.percents.empty());
    EXPECT_EQ(ReadBytes(f.userData + "/Update.exe"), body);
}

// Every failed download leaves the good earlier one and its signature as they were, and no part file.
TEST(UpdateCheck, FailedDownloadsKeepTheEarlierOne) {
    const std::string body = Body(4000);
    const std::string signatureMessage = "Soubor aktualizace nemá platný podpis výrobce a byl smazán.";
    const std::string downloadError = "Chyba při stahování souboru ze serveru!";
    struct Case {
        const char* name;
        std::function<void(Fixture&)> serve;
        std::string message;
    };
    // Each case spoils one thing and leaves the rest right, so the expected message points to the
    // check that has to catch it. The 500 reply still carries the full body and a good signature,
    // so the status line alone must stop it. The length cases announce 4010 and 3999 bytes for a
    // body of 4000: too few and too many bytes both count as a failed download and not as a bad
    // signature.
    const std::vector<Case> cases = {
        {"signed by another key",
         [&](Fixture& f) {
             // Static, so this second pair is made once, and only when the case runs.
             static Keys other("other-keys");
             f.ServeFile(body, Fixture::Head(body.size()));
             f.server.Serve("GET " + f.Url("b.sig"), other.Sign(body));
         },
         signatureMessage},
        {"signature missing",
         [&](Fixture& f) {
             f.ServeFile(body, Fixture::Head(body.size()));
             f.server.Serve("GET " + f.Url("b.sig"), "");
         },
         signatureMessage},
        {"signature of other bytes",
         [&](Fixture& f) {
             f.ServeFile(body, Fixture::Head(body.size()));
             // A genuine signature by the right key, but over 4001 bytes, so it has to fail
             // against the 4000 that were sent.
             f.server.Serve("GET " + f.Url("b.sig"), MakerKeys().Sign(body + "x"));
         },
         signatureMessage},
        {"status other than 200",
         [&](Fixture& f) { f.ServeFile(body, Fixture::Head(body.size()), "HTTP/1.0 500 Oops\r\n\r\n"); },
         downloadError},
        {"server closed early", [&](Fixture& f) { f.ServeFile(body, Fixture::Head(body.size() + 10)); },
         downloadError},
        {"more than announced", [&](Fixture& f) { f.ServeFile(body, Fixture::Head(body.size() - 1)); },
         downloadError},
    };
    for (const auto& c : cases) {
        Fixture f(std::string("failed-") + c.name);
        // Placeholder contents are enough, since the test asks only that these bytes are still
        // there afterwards.
        WriteBytes(f.userData + "/Update.exe", "good");
        WriteBytes(f.userData + "/Update.exe.sig", "good-sig");
        f.ServeList(kTwoEntries);
        c.serve(f);
        f.Run();
        EXPECT_EQ(f.view.LastText(), c.message) << c.name;
        EXPECT_EQ(ReadBytes(f.userData + "/Update.exe"), "good") << c.name;
        EXPECT_EQ(ReadBytes(f.userData + "/Update.exe.sig"), "good-sig") << c.name;
        EXPECT_EQ(f.Files(), (std::vector<std::string>{"Update", "Update.exe", "Update.exe.sig"})) << c.name;
    }
}

// A server that lies about the download: an endless body is cut at the limit, a body broken off
// fails; either way nothing is left but the good earlier download, and part files of a program
// killed during an earlier download are gone too.
TEST(UpdateCheck, EndlessOrBrokenDownloadsLeaveNothingBehind) {
    const std::string body = Body(4000);
    const std::string noLength = "HTTP/1.0 200 OK\r\n\r\n";
    struct Case {
        const char* name;
        std::function<void(Fixture&)> serve;
    };
    // The HEAD answer gives no length in the first three cases, so an endless body can be stopped
    // only by the download limit. A break after 1500 of 4000 bytes must be told from a normal
    // close even without a length: the expected text is the download error, not the signature
    // message.
    const std::vector<Case> cases = {
        {"endless body without a length",
         [&](Fixture& f) {
             f.ServeFile(body, noLength);
             f.server.ServeEndless("GET " + f.Url("b"), body);
         }},
        {"endless body after its status line",
         [&](Fixture& f) {
             f.ServeFile(body, noLength);
             f.server.ServeEndless("GET " + f.Url("b"), "HTTP/1.0 200 OK\r\n\r\n" + body);
         }},
        {"broken off without a length",
         [&](Fixture& f) {
             f.ServeFile(body, noLength);
             f.server.ServeCutOff("GET " + f.Url("b"), body.substr(0, 1500));
         }},
        {"broken off with a length",
         [&](Fixture& f) {
             f.ServeFile(body, Fixture::Head(body.size()));
             f.server.ServeCutOff("GET " + f.Url("b"), body.substr(0, 1500));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f(std::string("hostile-") + c.name);
        // Lowered to 262144 bytes, so the endless cases reach the limit quickly; the 4000-byte
        // body stays far below it.
        f.settings.DownloadLimit = 256 * 1024;
        WriteBytes(f.userData + "/Update.exe", "good");
        WriteBytes(f.userData + "/Update.exe.sig", "good-sig");
        // A leftover part file and its signature, with extra characters after the name Update.exe.
        // The list of files at the end shows that both are removed although this download fails
        // too.
        WriteBytes(f.userData + "/Update.exe.Ab12Cd", "left by a killed download");
        WriteBytes(f.userData + "/Update.exe.Ab12Cd.sig", "its signature");
        f.ServeList(kTwoEntries);
        c.serve(f);
        f.Run();
        EXPECT_EQ(f.view.LastText(), "Chyba při stahování souboru ze serveru!");
        EXPECT_EQ(ReadBytes(f.userData + "/Update.exe"), "good");
        EXPECT_EQ(f.Files(), (std::vector<std::string>{"Update", "Update.exe", "Update.exe.sig"}));
    }
}

TEST(UpdateCheck, BadlySignedFirstDownloadLeavesNoFile) {
    Fixture f("badsig");
    const std::string body = Body(2000);
    f.ServeList(kTwoEntries);
    f.ServeFile(body, Fixture::Head(body.size()));
    // 64 bytes is the right length for an Ed25519 signature, so it is the verification that has to
    // refuse it and not a length check.
    f.server.Serve("GET " + f.Url("b.sig"), std::string(64, 'x'));
    f.Run();
    EXPECT_EQ(f.view.LastText(), "Soubor aktualizace nemá platný podpis výrobce a byl smazán.");
    // The Update folder stays although the download was refused; it is created before the outcome
    // is known.
    EXPECT_EQ(f.Files(), (std::vector<std::string>{"Update"}));
}

TEST(UpdateCheck, ListAndQueryFailuresShowTheirMessages) {
    struct Case {
        const char* name;
        std::string list;
        bool headMissing;
        std::string message;
    };
    // The list must begin with its marker, so a status line in front of it is an error here, while
    // the download accepts one. The last list is longer than kUpdateReplyLimit by the length of
    // the marker.
    const std::vector<Case> cases = {
        {"status line before the marker", "HTTP/1.0 200 OK\r\n\r\n" + kTwoEntries, false,
         "Chyba při zjišťování aktualizací!"},
        {"no entry for the installed version", kMarker + "1.19.7\t1.20.0\tb\n", false,
         "Aktualizace pro vaši verzi programu není na serveru k dispozici."},
        {"HEAD answers 404", kTwoEntries, true, "Chyba při zjišťování informací o aktualizaci!"},
        {"list too long", kMarker + std::string(kUpdateReplyLimit, '#'), false,
         "Chyba při zjišťování aktualizací!"},
    };
    for (const auto& c : cases) {
        Fixture f(std::string("list-") + c.name);
        f.ServeList(c.list);
        // The other cases get a complete file on the server, so their failure can come only from
        // the list.
        if (!c.headMissing) f.ServeFile("x", Fixture::Head(1));
        f.Run();
        EXPECT_EQ(f.view.LastText(), c.message) << c.name;
        EXPECT_TRUE(f.view.foundShown.empty()) << c.name;
        EXPECT_EQ(f.view.messages.back().kind, kUpdMsgAcknowledge) << c.name;
        EXPECT_EQ(f.view.messages.back().button, "OK") << c.name;
    }
}

TEST(UpdateCheck, UnreachableServerWithoutPhoneBookEntries) {
    // An empty address and a port where nobody listens must end the same way. No dial-up layer is
    // passed, so there is nothing else to try and the check ends with the error text.
    for (bool noHost : {true, false}) {
        Fixture f(noHost ? "nohost" : "refused", false);
        if (noHost) f.settings.ServerAddress.clear();
        f.Run();
        EXPECT_EQ(f.view.Texts(), (std::vector<std::string>{"Probíhá zjišťování aktualizací...",
                                                            "Připojení k serveru se nezdařilo (1)!"}));
    }
}

TEST(UpdateCheck, CancelWhileFetchingTheListLetsANewCheckStartAtOnce) {
    Fixture f("cancel-list");
    // The list is 73 bytes long; in pieces of 4 with 20 ms between them it takes 19 pieces, so the
    // cancel falls well before the list is complete.
    f.server.Serve("GET " + f.Url("Update.lst"), kTwoEntries, 4, 20);
    std::unique_ptr<TAktualizaceThread> second;
    f.view.onMessage = [&](TAktualizaceThread* worker, const Message& m) {
        // Acts on the first message with a cancel button and ignores later ones, so just one
        // second check is started.
        if (m.kind != kUpdMsgCancel || second) return;
        // The cancel button of the message window.
        worker->MarkStopped();
        // Gives up the place of the running check while this worker is still alive, which is what
        // lets the next Start succeed.
        TAktualizaceThread::ClearRunning(worker);
        EXPECT_EQ(TAktualizaceThread::Running(), nullptr);
        // The second check gets a view of its own, or its messages would mix with those compared
        // below. It is deleted only after wait, because the thread uses it until it ends.
        ScriptedView* quiet = new ScriptedView;
        second.reset(TAktualizaceThread::Start({}, quiet, nullptr, false));
        EXPECT_TRUE(second);
        second->wait(20000);
        delete quiet;
    };
    f.Run();
    EXPECT_EQ(f.view.Texts(), (std::vector<std::string>{"Probíhá zjišťování aktualizací..."}));
    EXPECT_TRUE(f.view.foundShown.empty());
}

TEST(UpdateCheck, CancelDuringTheDownloadDeletesThePartialFileSilently) {
    Fixture f("cancel-download");
    const std::string body = Body(20000);
    f.ServeList(kTwoEntries);
    // 20 pieces of 1000 bytes are 5 percent each, so the stop at 20 percent comes after about 4
    // pieces, with most of the body still to come.
    f.ServeFile(body, Fixture::Head(body.size()), "", 1000, 10);
    WriteBytes(f.userData + "/Update.exe", "good");
    f.view.onProgress = [](TAktualizaceThread* worker, int percent) {
        if (percent >= 20) {
            worker->MarkStopped();
            TAktualizaceThread::ClearRunning(worker);
        }
    };
    f.Run();
    // The last text is the one shown before the download: a cancelled download reports neither
    // success nor an error.
    EXPECT_EQ(f.view.LastText(), "Probíhá zjišťování informací o souboru aktualizace...");
    EXPECT_LT(f.view.percents.back(), 100);
    EXPECT_EQ(ReadBytes(f.userData + "/Update.exe"), "good");
    EXPECT_EQ(f.Files(), (std::vector<std::string>{"Update", "Update.exe"}));
}

TEST(UpdateCheck, ProgramEndReleasesAWaitingCheck) {
    Fixture f("program-end");
    f.ServeList(kTwoEntries);
    f.ServeFile("x", Fixture::Head(1));
    // The found-update window stays open: nobody answers.
    struct Silent : ScriptedView {
        void ShowFound(TAktualizaceThread*, const std::string&, const std::string&,
                       const std::string&) override {
            shown = true;
        }
        // Atomic because the worker sets it while the test thread polls it.
        std::atomic<bool> shown{false};
    } view;
    TAktualizaceThread* worker = TAktualizaceThread::Start(f.settings, &view, nullptr, false);
    ASSERT_TRUE(worker);
    // Polls for at most 400 x 10 ms = 4 seconds, so a check that never gets this far fails the
    // test and does not hang it.
    for (int i = 0; i < 400 && !view.shown; ++i)
        QThread::msleep(10);
    ASSERT_TRUE(view.shown);
    // ShowFound never called Resume, so the worker is still waiting for an answer; StopAndWait has
    // to release it and return only when the thread has ended.
    TAktualizaceThread::StopAndWait();
    EXPECT_TRUE(worker->isFinished());
    EXPECT_EQ(TAktualizaceThread::Running(), nullptr);
    // The folder is made only after the user agrees to the download, which did not happen here.
    EXPECT_FALSE(fs::exists(f.userData + "/Update"));
    // The test owns the worker, as it was started with false as the last argument.
    delete worker;
}

namespace {

// A phone book of the test: it records the calls and plays the dial's notifications.
class ScriptedDialUp : public TDialUpLayer {
public:
    std::vector<std::string> entries{"Modem", "ISDN"};
    bool passwordStored = true;
    std::vector<std::pair<TDialState, uint32_t>> script;
    std::function<void()> onConnected;
    std::vector<std::string> calls;
    std::string dialledEntry, dialledDomain;
    bool valid = false;

    bool PhoneBookEntries(std::vector<std::string>& names) override {
        names = entries;
        return true;
    }
    bool ActiveConnections(int& count) override {
        // Reports no open connection, so the worker has to dial.
        count = 0;
        return true;
    }
    bool EntryDialParams(const std::string& entry, TDialParams& params, bool& stored) override {
        calls.push_back("params " + entry);
        // Filled in so that the log can show what the worker does with it: the expected calls read
        // "dial phone=", so the number is cleared before dialling.
        params.PhoneNumber = "123";
        stored = passwordStored;
        return true;
    }
    bool Dial(const TDialParams& params, TDialNotify notify, TDialHandle& handle) override {
        dialledEntry = params.Entry;
        dialledDomain = params.Domain;
        calls.push_back("dial phone=" + params.PhoneNumber);
        // The handle is set before the script is played, as the notifications arrive while Dial is
        // still running. The number itself is arbitrary and comes back in the "hangup 7" entries.
        handle = 7;
        valid = true;
        for (const auto& [state, error] : script) {
            // The hook runs before the notification, so the server is already listening when the
            // worker hears that it is connected.
            if (state == TDialState::Connected && onConnected) onConnected();
            notify(state, error);
        }
        return true;
    }
    void HangUp(TDialHandle handle) override {
        calls.push_back("hangup " + std::to_string(handle));
        valid = false;
    }
    bool HandleValid(TDialHandle) override { return valid; }
};

} // namespace

TEST(UpdateCheck, DialUpFlows) {
    struct Case {
        const char* name;
        bool passwordStored;
        std::vector<std::pair<TDialState, uint32_t>> script;
        bool interrupt; // the button of the interrupt message
        std::vector<std::string> texts;
        std::vector<std::string> calls;
    };
    const std::string checking = "Probíhá zjišťování aktualizací...";
    // Without a stored password the check ends after reading the entry, with no dial and no
    // hang-up. Once dialled, the line is hung up in each case: after an error, after an interrupt
    // and after a finished check. An error code in a notification replaces the text of its state,
    // so ConnectDevice with 633 shows the failure. Connected has no text of its own; the check
    // goes on to the list.
    const std::vector<Case> cases = {
        {"no stored password",
         false,
         {},
         false,
         {checking, "Nepodařilo se zjistit vlastnosti položky tel. seznamu"},
         {"params ISDN"}},
        {"failed dial",
         true,
         {{TDialState::OpenPort, 0}, {TDialState::ConnectDevice, 633}},
         false,
         {checking, "Otevírání portu...", "Připojení se nezdařilo (kód chyby: 633)."},
         {"params ISDN", "dial phone=", "hangup 7"}},
        {"interrupted dial",
         true,
         {{TDialState::OpenPort, 0}, {TDialState::Authenticate, 0}},
         true,
         {checking, "Otevírání portu...", "Ověřování uživatelského jména a hesla..."},
         {"params ISDN", "dial phone=", "hangup 7"}},
        {"connected, then the list",
         true,
         {{TDialState::OpenPort, 0}, {TDialState::Authenticated, 0}, {TDialState::Connected, 0}},
         false,
         {checking, "Otevírání portu...", "Přihlašování do sítě...",
          "Aktualizace pro vaši verzi programu není na serveru k dispozici."},
         {"params ISDN", "dial phone=", "hangup 7"}},
    };
    for (const auto& c : cases) {
        // The server starts out unreachable, which is what makes the worker offer the phone book.
        Fixture f(std::string("dial-") + c.name, false);
        // A list with a marker and no entries, so the connected case ends with a known message and
        // asks for no download.
        f.ServeList(kMarker);
        ScriptedDialUp layer;
        layer.passwordStored = c.passwordStored;
        layer.script = c.script;
        layer.onConnected = [&] { f.server.Listen(); };
        f.view.onDialUp = [](TAktualizaceThread* worker) {
            worker->Answer = true;
            worker->HangUpAfterwards = true;
            // The second of the two entries, so a worker that took the first one regardless would
            // be noticed in the calls.
            worker->SetDialUpEntry("ISDN");
            worker->Resume();
        };
        f.view.onMessage = [&](TAktualizaceThread* worker, const Message& m) {
            if (m.kind == kUpdMsgInterrupt) {
                EXPECT_EQ(m.title, "Připojení k internetu - ISDN");
                EXPECT_EQ(m.button, "Přerušit");
                // Answers only at the last expected text, so the earlier dial messages are shown
                // before the interrupt.
                if (c.interrupt && m.text == c.texts.back()) {
                    worker->Answer = true;
                    worker->Resume();
                }
            }
        };
        f.Run(&layer);
        EXPECT_EQ(f.view.dialEntries, layer.entries) << c.name;
        EXPECT_EQ(f.view.Texts(), c.texts) << c.name;
        EXPECT_EQ(layer.calls, c.calls) << c.name;
        // Without a stored password Dial is never reached, and the recorded domain stays empty.
        if (c.passwordStored) {
            EXPECT_EQ(layer.dialledDomain, "*") << c.name;
        }
    }
}

TEST(UpdateCheck, SettingsComeFromTheProductKey) {
    // Nothing set: no host, and the key beside the program.
    TUpdateSettings none = ReadUpdateSettings();
    EXPECT_EQ(none.ServerAddress, "");
    EXPECT_EQ(fs::path(none.PublicKeyPath).filename(), "update-key.pem");

    TestUpdateServer server;
    {
        // The inner block ends the registry object's life before the settings are read back.
        TVXRegistry reg;
        reg.SetAccess(0x100);
        ASSERT_TRUE(reg.OpenKey(HKEY_LOCAL_MACHINE, "Software\\Vexor-Kyv\\TamvaronixZMOR", true));
        reg.WriteString("UpdateServer", server.Address().c_str());
        reg.WriteString("UpdatePublicKey", "/opt/key.pem");
        reg.CloseKey();
    }
    const TUpdateSettings set = ReadUpdateSettings();
    EXPECT_EQ(set.PublicKeyPath, "/opt/key.pem");
    ScriptedView view;
    std::unique_ptr<TAktualizaceThread> worker(TAktualizaceThread::Start(set, &view, nullptr, false));
    ASSERT_TRUE(worker->wait(20000));
    // The server has no answer prepared, so the list fails its marker check and the worker stops
    // after this one request. The request shows that the address from the registry is the one
    // used.
    EXPECT_EQ(server.Requests(),
              (std::vector<std::string>{"GET " + server.Address() + "/Tamvaronix/Update.lst\n"}));
    EXPECT_EQ(view.LastText(), "Chyba při zjišťování aktualizací!");
}
