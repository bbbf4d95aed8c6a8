// The update check's windows driven through their buttons, against a loopback update server.

#include "UpdateServer.h"
#include "UpdateWindows.h"

#include "TestUtils.h"
#include "VXAppStatus.h"
#include "VXButton.h"
#include "VXCheckBox.h"
#include "VXHyperLink.h"
#include "VXLabel.h"
#include "VXSelection.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProgressBar>
#include <QTest>

#include <filesystem>

namespace fs = std::filesystem;
using testutils::MakeTempDir;
using testutils::ReadBytes;
using testutils::RunCommand;
using testutils::WriteBytes;

namespace {

// A header line, then one row with tabs between its fields. The tests expect 1.19.8 to be shown as
// the installed version and 1.20.0 as the found one; "b" is the name under which ServeFile offers
// the download.
const std::string kList = "#!VEXOR-KYV/TAMVARONIX_V3/UPDATE_INFO\r\n1.19.8\t1.20.0\tb\r\n";

// Byte i is i * 7 mod 253: 0, 7, 14 and so on up to 252 at index 36, then 6 at index 37. The
// pattern repeats after 253 bytes, which does not divide the chunk sizes used here, so a lost or
// swapped chunk would show when the saved file is compared.
std::string Body(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i * 7 % 253);
    return bytes;
}

// An Ed25519 pair made by the openssl command in its own temporary directory. The field order
// matters: publicKey is built from dir, so dir must be initialised first.
struct Keys {
    std::string dir = MakeTempDir("keys");
    std::string publicKey = dir + "/pub.pem";
    Keys() {
        RunCommand("openssl genpkey -algorithm ed25519 -out " + dir + "/key.pem 2>&1");
        RunCommand("openssl pkey -in " + dir + "/key.pem -pubout -out " + publicKey + " 2>&1");
    }
    // Works through the fixed names data and data.sig, so a later call overwrites the files of the
    // one before. Ed25519 signs the message itself and not a digest of it, hence -rawin.
    std::string Sign(const std::string& bytes) const {
        WriteBytes(dir + "/data", bytes);
        RunCommand("openssl pkeyutl -sign -rawin -inkey " + dir + "/key.pem -in " + dir + "/data -out " +
                   dir + "/data.sig 2>&1");
        return ReadBytes(dir + "/data.sig");
    }
};

// The pair is generated on the first call and then shared by the tests, so openssl does not have
// to make new keys for each of them.
const Keys& MakerKeys() {
    static Keys keys;
    return keys;
}

// The grab is saved and must show more than one colour.
void Grab(QWidget* widget, const std::string& name) {
    // A failed ASSERT leaves only this function; the calling test goes on.
    const QImage image = widget->grab().toImage();
    ASSERT_FALSE(image.isNull()) << name;
    const QRgb first = image.pixel(0, 0);
    bool varied = false;
    for (int y = 0; y < image.height() && !varied; ++y)
        for (int x = 0; x < image.width() && !varied; ++x)
            varied = image.pixel(x, y) != first;
    EXPECT_TRUE(varied) << name;
    fs::create_directories(testutils::SandboxDir() + "/grabs");
    image.save(QString::fromStdString(testutils::SandboxDir() + "/grabs/" + name + ".png"));
}

// A missing window and a hidden one both give an empty string, so the waiting macros can poll this
// before the window exists.
QString MessageText() {
    TFAktualizaceMsg* msg = TFAktualizaceMsg::Instance();
    return msg && msg->isVisible() ? msg->Text->text() : QString();
}

// Members are destroyed in reverse order, so status, which holds the pop-up list, outlives the
// area and the windows still inside it.
struct UpdateWindows : ::testing::Test {
    TVXAppStatus status;
    QMdiArea area;
    TestUpdateServer server;
    TUpdateSettings settings;
    std::string userData = MakeTempDir("userdata");

    void SetUp() override {
        // A child widget counts as visible only while its parents are, so the area must be shown
        // or the isVisible() waits on its MDI children would time out.
        area.resize(800, 600);
        area.show();
        settings.ServerAddress = server.Address();
        settings.UserDataDir = userData;
        settings.PublicKeyPath = MakerKeys().publicKey;
    }
    void TearDown() override {
        // The checks are stopped before their windows are closed. The deferred deletes are then
        // carried out by hand, because no event loop runs between the tests to do it.
        StopUpdateChecks();
        for (auto* form : {static_cast<TVXForm*>(TFAktualizaceMsg::Instance()),
                           static_cast<TVXForm*>(TFAktualizace::Instance()),
                           static_cast<TVXForm*>(TFAktualizacePripojeni::Instance()),
                           static_cast<TVXForm*>(TFAktualizaceProgress::Instance())})
            if (form) form->CloseNow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::string Url(const std::string& path) { return server.Address() + "/Tamvaronix/" + path; }
    // Sets up the whole exchange: the list, the size, the file and its signature. Only the file
    // itself is slowed down by chunk and pauseMs.
    void ServeFile(const std::string& body, size_t chunk, int pauseMs) {
        server.Serve("GET " + Url("Update.lst"), kList);
        // The size has to come from this answer, as the found-update window shows it before the
        // file is requested.
        server.Serve("HEAD " + Url("b") + " HTTP/1.0",
                     "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n");
        server.Serve("GET " + Url("b"), body, chunk, pauseMs);
        // Signed over the same bytes with the private half of the key that SetUp puts into the
        // settings.
        server.Serve("GET " + Url("b.sig"), MakerKeys().Sign(body));
    }
};

} // namespace

TEST_F(UpdateWindows, FoundUpdateDownloadsWithProgressAndEndsWithTheMessage) {
    const std::string body = Body(1048576);
    // 1048576 / 32768 gives 32 chunks, with 15 ms pauses about half a second in all, so that the
    // polling below can catch the progress window half way.
    ServeFile(body, 32768, 15);
    ASSERT_TRUE(StartUpdateCheck(&area, settings));
    EXPECT_FALSE(StartUpdateCheck(&area, settings)); // one check at a time

    QTRY_VERIFY_WITH_TIMEOUT(TFAktualizace::Instance() && TFAktualizace::Instance()->isVisible(), 10000);
    // The pointer is kept to the end of the test, where the window is already gone; there it is
    // only compared as an address and not dereferenced.
    TFAktualizace* found = TFAktualizace::Instance();
    EXPECT_EQ(found->windowTitle(), QStringLiteral("Nalezena aktualizace"));
    EXPECT_EQ(found->Installed->text(), QStringLiteral("1.19.8"));
    EXPECT_EQ(found->Found->text(), QStringLiteral("1.20.0"));
    // 1048576 bytes / 1024 = 1024 kB, with the thousands set apart.
    EXPECT_EQ(found->Size->text(), QStringLiteral("1 024 kB"));
    EXPECT_TRUE(found->Installed->font().bold());
    EXPECT_EQ(found->Link->text(), QStringLiteral("www.vexor-kyv.cz"));
    EXPECT_EQ(found->Link->Link(), QStringLiteral("http://www.vexor-kyv.cz"));
    // A label narrower than its text would cut the address off.
    EXPECT_GE(found->Link->width(), found->Link->fontMetrics().horizontalAdvance(found->Link->text()))
        << found->Link->width();
    // An MDI child, registered as a pop-up window while it lives.
    EXPECT_NE(qobject_cast<QMdiSubWindow*>(found->parentWidget()), nullptr);
    EXPECT_NE(std::find(status.PopupWindows.begin(), status.PopupWindows.end(), found),
              status.PopupWindows.end());
    Grab(found, "found-update");
    QTest::mouseClick(found->Download, Qt::LeftButton);

    // Ten of the 32 chunks make 31 %, so the picture shows a partly filled bar. Instance() is
    // tested first because the window does not exist until the download begins.
    QTRY_VERIFY_WITH_TIMEOUT(
        TFAktualizaceProgress::Instance() && TFAktualizaceProgress::Instance()->Bar->value() >= 30, 10000);
    TFAktualizaceProgress* progress = TFAktualizaceProgress::Instance();
    // Both values are read without events being processed in between, so the download cannot move
    // one of them on before the other.
    EXPECT_EQ(progress->Percent->text(), QString::number(progress->Bar->value()) + " %");
    Grab(progress, "progress");

    QTRY_COMPARE_WITH_TIMEOUT(
        MessageText(), QStringLiteral("Stahování dokončeno. Program bude aktualizován při příštím spuštění."),
        20000);
    // Checked without waiting: the progress window has to be gone by the time the final message
    // can be seen.
    EXPECT_EQ(TFAktualizaceProgress::Instance(), nullptr);
    EXPECT_EQ(TFAktualizaceMsg::Instance()->windowTitle(), QStringLiteral("Aktualizace programu"));
    EXPECT_EQ(ReadBytes(userData + "/Update.exe"), body);
    // The message may appear before the worker has finished, so its end is waited for separately.
    QTRY_VERIFY_WITH_TIMEOUT(TAktualizaceThread::Running() == nullptr, 5000);
    QTest::mouseClick(TFAktualizaceMsg::Instance()->Button, Qt::LeftButton);
    // Instance() is cleared by the click itself, while deletion may still be pending. The posted
    // deletes are run next, and only then is the pop-up list checked.
    EXPECT_EQ(TFAktualizaceMsg::Instance(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(std::find(status.PopupWindows.begin(), status.PopupWindows.end(), found) ==
                status.PopupWindows.end());
}

TEST_F(UpdateWindows, CancelInTheMessageWindowLetsANewCheckStartAtOnce) {
    // The list is 56 bytes long; two bytes every 50 ms stretch it to about 1.4 s, which leaves
    // time to press the button while the check is still running.
    server.Serve("GET " + Url("Update.lst"), kList, 2, 50);
    ASSERT_TRUE(StartUpdateCheck(&area, settings));
    QTRY_COMPARE_WITH_TIMEOUT(MessageText(), QStringLiteral("Probíhá zjišťování aktualizací..."), 5000);
    EXPECT_EQ(TFAktualizaceMsg::Instance()->Button->text(), QStringLiteral("Zrušit"));
    QTest::mouseClick(TFAktualizaceMsg::Instance()->Button, Qt::LeftButton);
    // Cancelling must clear Running() within the click, without waiting for the worker. That is
    // what allows the second check to start on the next line.
    EXPECT_EQ(TAktualizaceThread::Running(), nullptr);
    EXPECT_TRUE(StartUpdateCheck(&area, settings));
}

TEST_F(UpdateWindows, CancelInTheProgressWindowStopsSilently) {
    // Stands for an update downloaded earlier, which a cancelled download must leave as it was.
    WriteBytes(userData + "/Update.exe", "good");
    // 200000 / 4096 makes 49 chunks at 20 ms, about one second in which to cancel.
    ServeFile(Body(200000), 4096, 20);
    ASSERT_TRUE(StartUpdateCheck(&area, settings));
    QTRY_VERIFY_WITH_TIMEOUT(TFAktualizace::Instance() && TFAktualizace::Instance()->isVisible(), 10000);
    QTest::mouseClick(TFAktualizace::Instance()->Download, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(
        TFAktualizaceProgress::Instance() && TFAktualizaceProgress::Instance()->Bar->value() > 0, 10000);
    // Running() is empty right after the cancel, so the worker is held here. QPointer turns null
    // when the object is destroyed, which is how its end is noticed.
    QPointer<TAktualizaceThread> worker = TAktualizaceThread::Running();
    ASSERT_NE(worker, nullptr);
    QTest::mouseClick(TFAktualizaceProgress::Instance()->Cancel, Qt::LeftButton);
    EXPECT_EQ(TAktualizaceThread::Running(), nullptr);
    EXPECT_EQ(TFAktualizaceProgress::Instance(), nullptr);
    // The worker ends at its next test, deletes its part file and shows nothing more; it frees
    // itself once it has ended, however long a loaded machine takes.
    QTRY_VERIFY_WITH_TIMEOUT(worker.isNull(), 20000);
    EXPECT_EQ(MessageText(), QString());
    EXPECT_EQ(ReadBytes(userData + "/Update.exe"), "good");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(userData))
        names.push_back(entry.path().filename());
    // Directory order is unspecified, so the names are sorted before comparing. A part file left
    // beside them would appear as an extra name.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Update", "Update.exe"}));
}

TEST_F(UpdateWindows, FoundUpdateCancelDownloadsNothing) {
    ServeFile(Body(100), 0, 0);
    ASSERT_TRUE(StartUpdateCheck(&area, settings));
    QTRY_VERIFY_WITH_TIMEOUT(TFAktualizace::Instance() && TFAktualizace::Instance()->isVisible(), 10000);
    QTest::mouseClick(TFAktualizace::Instance()->Cancel, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(TAktualizaceThread::Running() == nullptr, 5000);
    // The list and the size query; neither the file nor its signature was asked for.
    EXPECT_EQ(server.Requests().size(), 2u);
    EXPECT_FALSE(fs::exists(userData + "/Update.exe"));
}

namespace {

// A dial-up layer without a modem: it offers two entries, reports no active connection and
// remembers whose parameters were requested.
class PhoneBook : public TDialUpLayer {
public:
    std::string paramsAskedFor;
    bool PhoneBookEntries(std::vector<std::string>& names) override {
        names = {"Modem", "Připojení ISDN"};
        return true;
    }
    bool ActiveConnections(int& count) override {
        count = 0;
        return true;
    }
    bool EntryDialParams(const std::string& entry, TDialParams&, bool& stored) override {
        paramsAskedFor = entry;
        // The call succeeds but says that nothing is stored for the entry; the test below expects
        // the message about its unknown properties.
        stored = false;
        return true;
    }
    bool Dial(const TDialParams&, TDialNotify, TDialHandle&) override { return false; }
    void HangUp(TDialHandle) override {}
    bool HandleValid(TDialHandle) override { return false; }
};

} // namespace

TEST_F(UpdateWindows, DialUpWindowOffersThePhoneBook) {
    TestUpdateServer refusing(false);
    // Replaces the fixture's server, so the check fails to connect and turns to the phone book.
    settings.ServerAddress = refusing.Address();
    PhoneBook book;
    ASSERT_TRUE(StartUpdateCheck(&area, settings, &book));
    QTRY_VERIFY_WITH_TIMEOUT(
        TFAktualizacePripojeni::Instance() && TFAktualizacePripojeni::Instance()->isVisible(), 10000);
    TFAktualizacePripojeni* dial = TFAktualizacePripojeni::Instance();
    EXPECT_EQ(dial->windowTitle(), QStringLiteral("Připojení k internetu"));
    // The first entry of the phone book is chosen beforehand.
    EXPECT_EQ(dial->Choice->text(), QStringLiteral("Modem"));
    EXPECT_TRUE(dial->HangUp->GetChecked());
    Grab(dial, "dial-up");
    QTest::mouseClick(dial->Connect, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(MessageText(),
                              QStringLiteral("Nepodařilo se zjistit vlastnosti položky tel. seznamu"), 5000);
    EXPECT_EQ(book.paramsAskedFor, "Modem");
    // The book and the second server are locals of this test, so it waits until no check is
    // running before they go out of scope.
    QTRY_VERIFY_WITH_TIMEOUT(TAktualizaceThread::Running() == nullptr, 5000);
}
