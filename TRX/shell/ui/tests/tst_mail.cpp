// The compose window: attachments, the sending steps against a real SMTP server on loopback, the
// close questions, and the routing to this window or the desktop's mail client.
#include "Mail.h"
#include "MailClient.h"
#include "MailThread.h"
#include "ModelRegistration.h"
#include "Options.h"
#include "SmtpServer.h"
#include "TestUtils.h"
#include "VXButton.h"
#include "VXConfig.h"
#include "VXDataObject.h"
#include "VXLabel.h"
#include "VXListView.h"
#include "VXMessageBox.h"
#include "WidgetTestUtils.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QImage>
#include <QLineEdit>
#include <QMap>
#include <QStandardPaths>
#include <QTest>
#include <QUrl>

#include <filesystem>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Passes the bytes on as they are, with no conversion from UTF-8, and stops at the first NUL. It
// is used for paths built from ASCII names; texts with diacritics come through _vx or Utf8ToVX.
TVXString V(const std::string& s) {
    return TVXString(s.c_str());
}

// Reads the attachment tree as pairs of column 0, the file name, and column 1, the size text, in
// the order shown. One comparison with an expected vector then checks number, order and texts
// together.
std::vector<std::pair<QString, QString>> Lines(TFMail* w) {
    std::vector<std::pair<QString, QString>> rows;
    for (int i = 0; i < w->Prilohy->topLevelItemCount(); ++i)
        rows.push_back({w->Prilohy->topLevelItem(i)->text(0), w->Prilohy->topLevelItem(i)->text(1)});
    return rows;
}

// Writes into the options object that every TFMail and the worker's parameters draw on. The values
// outlive the test that set them, which is why each sending test calls this before it clicks
// Odeslat.
void SetSmtpOptions(const std::string& server, int port, bool auth = false) {
    TVXDataObject* k = GetOptions(OPT_KOMUNIKACE);
    // The options hold single-byte text: \xE1 is one byte here, and the sender line shows it as
    // the two UTF-8 bytes \xC3\xA1.
    k->SetString("Odesilatel jmeno", "Jan Nov\xE1k");
    k->SetString("Odesilatel email", "jan@example.cz");
    k->SetString("SMTP server", server.c_str());
    k->SetWord("SMTP port", static_cast<uint16_t>(port));
    k->SetBool("SMTP pouzit auth", auth);
    k->SetString("SMTP uzivatelske jmeno", "valuer");
    k->SetString("SMTP heslo", "heslo");
}

// A peer that takes the connection and never greets: the connect phase keeps going.
struct SilentPeer {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    int port = 0;
    // The port in the address stays 0, which makes bind take any free port. Tests running side by
    // side therefore don't compete for a fixed number.
    SilentPeer() {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        bind(fd, reinterpret_cast<sockaddr*>(&a), len);
        // No accept is needed: the kernel completes the handshake for connections in the backlog.
        // The client's connect succeeds, and the client then waits for a greeting that doesn't
        // come.
        listen(fd, 4);
        // Asks for the port the kernel chose; a still holds port 0 until this call fills it in.
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
    }
    ~SilentPeer() { close(fd); }
};

// A port held bound without listening: connections to it are refused, and no other program on the
// machine can take it meanwhile.
struct RefusingPort {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    int port = 0;
    // The steps of SilentPeer without listen. That one omission turns a connection that hangs into
    // one that is refused at once.
    RefusingPort() {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        bind(fd, reinterpret_cast<sockaddr*>(&a), len);
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
    }
    ~RefusingPort() { close(fd); }
};

// Spins the event loop for up to 20 seconds, so the window goes on handling events while the
// worker ends. A null MailThread is the sign that the worker is gone; false means the time ran
// out.
bool WaitWorkerEnded(TFMail* w) {
    return QTest::qWaitFor([w] { return w->MailThread.isNull(); }, 20000);
}

void Grab(QWidget* w, const std::string& name) {
    const QImage image = w->grab().toImage();
    // An expectation and not an assertion: a picture of one colour fails the test but is still
    // saved below, where it can be looked at.
    EXPECT_TRUE(testutils::NotOneColour(image)) << name;
    const std::string dir = testutils::SandboxDir() + "/grabs";
    // Does nothing when an earlier grab has already made the folder.
    std::filesystem::create_directories(dir);
    image.save(QString::fromStdString(dir + "/" + name));
}

// The model registration and the globals are set up once for the whole suite. The window is
// cleaned up after each test, because SendMail would refill a window left open instead of making a
// new one.
struct MailTest : ::testing::Test {
    static void SetUpTestSuite() {
        RegisterAppraisalModel();
        InitGlobals();
    }
    // OpenMailWindow gives null when no window is open, and deleting null does nothing, so this
    // also fits the tests whose window has already gone.
    void TearDown() override { delete OpenMailWindow(); }
};

TEST(MailSizeText, FollowsTheLocaleWithoutGrouping) {
    // The expected texts have a decimal comma. Under a locale with a point each kB and MB case
    // would fail, so the test stops here with the real reason.
    ASSERT_EQ(QLocale::system().decimalPoint(), QStringLiteral(","));
    // The unit is chosen from the byte count before rounding: 1048575 is one byte short of a MB,
    // stays in kB and rounds up to 1024,0. 1234567890 / 1048576 is 1177,376, shown with two
    // decimals and no thousands separator.
    const std::pair<int64_t, const char*> cases[] = {
        {0, "0 B"},           {1023, "1023 B"},           {1024, "1,0 kB"}, {1048575, "1024,0 kB"},
        {1048576, "1,00 MB"}, {1234567890, "1177,38 MB"},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(MailSizeText(bytes).toStdString(), text) << bytes;
}

// Covers what the window builds by itself, without a worker: the sender line, read from the
// options when the window is created, and the attachment list with its return codes.
TEST_F(MailTest, SenderLineAndAttachmentList) {
    SetSmtpOptions("127.0.0.1", 25);
    auto* w = new TFMail;
    EXPECT_EQ(w->Od->text().toStdString(), "Jan Nov\xC3\xA1k <jan@example.cz>");
    // The sender line belongs to the moment of creation, so the changed option needs a new window
    // to show.
    delete w;
    GetOptions(OPT_KOMUNIKACE)->SetString("Odesilatel jmeno", "");
    w = new TFMail;
    EXPECT_EQ(w->Od->text().toStdString(), "<jan@example.cz>");
    delete w;

    const std::string dir = testutils::MakeTempDir("attach");
    // The sizes lie on both sides of the unit change: 1023 bytes are shown as 1023 B, 2048 bytes
    // as 2,0 kB.
    testutils::WriteBytes(dir + "/a.pdf", std::string(1023, 'a'));
    testutils::WriteBytes(dir + "/b.txt", std::string(2048, 'b'));
    const std::string missing = dir + "/chybi.pdf";
    // A missing file is treated in two ways. Given alone without a semicolon it is listed with no
    // size and the result is 0; within a list it is dropped and the result is 11, while the files
    // that exist are still added. A file named twice is listed once and is no error.
    struct Case {
        const char* name;
        std::string list;
        int32_t result;
        std::vector<std::pair<QString, QString>> lines;
    } cases[] = {
        {"one missing file without ;", missing, 0, {{"chybi.pdf", ""}}},
        {"two of which one is missing", dir + "/a.pdf;" + missing + ";", 11, {{"a.pdf", "1023 B"}}},
        {"the same file twice",
         dir + "/a.pdf;" + dir + "/b.txt;" + dir + "/a.pdf",
         0,
         {{"a.pdf", "1023 B"}, {"b.txt", "2,0 kB"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new window for each case; attachments add up within one window and would spoil the
        // next comparison.
        TFMail window;
        EXPECT_EQ(window.AddMailAttachments(V(c.list)), c.result);
        EXPECT_EQ(Lines(&window), c.lines);
    }
    TFMail window;
    window.AddMailAttachments(V(dir + "/a.pdf;" + dir + "/b.txt"));
    // Adding a file that is already listed gives 1 and leaves the list as it was. The next line
    // confirms it: index 2 is out of range only while the list has two entries, 0 and 1.
    EXPECT_EQ(window.AddMailAttachment(V(dir + "/b.txt")), 1);
    EXPECT_EQ(window.RemoveMailAttachment(2), 1);
    // Removing entry 0 moves b.txt to the front, and the list text then holds its full path with
    // no semicolon after it.
    EXPECT_EQ(window.RemoveMailAttachment(0), 0);
    EXPECT_EQ(std::string(window.AttachmentList().c_str()), dir + "/b.txt");
}

// The whole way of one message: SendMail fills the window, the click starts the worker, the server
// stores the message, and an independent parser reads it back.
TEST_F(MailTest, OdeslatSendsTheMessageToTheServer) {
    TestSmtpServer server(testutils::MakeTempDir("server"), {});
    ASSERT_TRUE(server.Running());
    // The server picks its port when it starts, so the options can only be set after it is
    // running.
    SetSmtpOptions("127.0.0.1", server.Port());
    const std::string dir = testutils::MakeTempDir("files");
    testutils::WriteBytes(dir + "/posudek.pdf", std::string(5000, '\x7f'));
    testutils::WriteBytes(dir + "/export.xml", "<a/>");

    // This option decides where SendMail goes: true opens the program's own compose window, false
    // hands the message to the desktop's client.
    GetOptions(OPT_KOMUNIKACE)->SetBool("Pouzit interni e-mail", true);
    // The blanks around the recipient are deliberate input. The envelope checked further down has
    // the address without them.
    ASSERT_EQ(SendMail(" petr@example.cz "_vx, ""_vx, "Posudek č. 7"_vx,
                       V(dir + "/posudek.pdf;" + dir + "/export.xml"), "Dobrý den,\r\nposudek v příloze."_vx),
              0);
    TFMail* w = OpenMailWindow();
    ASSERT_NE(w, nullptr);
    Grab(w, "mail-compose.png");

    QTest::mouseClick(w->Odeslat, Qt::LeftButton);
    // Read straight after the click, before the wait: the click itself must set the state and lock
    // the button, or a second click could start a second worker.
    EXPECT_EQ(w->SendState, kMailSending);
    EXPECT_FALSE(w->Odeslat->isEnabled());
    ASSERT_TRUE(WaitWorkerEnded(w));
    EXPECT_EQ(w->SendState, kMailSent);
    EXPECT_EQ(w->Status->text(), QStringLiteral("Zpráva odeslána."));
    // The same button stops a running sending and closes the window after a finished one; its text
    // changes with the state.
    EXPECT_EQ(w->ZrusitOdesilani->text(), QStringLiteral("Zavřít"));
    // isVisibleTo asks whether the bar would show if the window did, so the answer doesn't depend
    // on the window being on screen.
    EXPECT_TRUE(w->SendBar->isVisibleTo(w));
    EXPECT_FALSE(w->ComposeBar->isVisibleTo(w));
    Grab(w, "mail-sent.png");

    ASSERT_EQ(server.MessageCount(), 1);
    // The server records the sender on the first line and then one line for each recipient. A
    // single recipient line shows that no copy address was sent along.
    EXPECT_EQ(server.Envelope(1), "jan@example.cz\npetr@example.cz\n");
    // Python's email package decodes the message, so the headers, the encoding and the MIME
    // structure are judged by other code than the code that wrote them. The carriage returns are
    // dropped because the body arrives with CRLF line ends.
    const std::string judged = testutils::RunCommand(
        "python3 -c \"import sys,email,email.policy;"
        "m=email.message_from_binary_file(open(sys.argv[1],'rb'),policy=email.policy.default);"
        "print(m['Subject']);print(m['Cc']);print(m.get_body(('plain',)).get_content().replace(chr(13),''));"
        "[print(a.get_filename(),len(a.get_content())) for a in m.iter_attachments()]\" '" +
        server.Dir() + "/msg-1.eml'");
    // None is Python's answer for a header that isn't there: no Cc line is written. The attachment
    // sizes are those of the files, 5000 bytes and the 4 characters of <a/>.
    EXPECT_EQ(judged, "Posudek \xC4\x8D. 7\nNone\nDobr\xC3\xBD den,\nposudek v p\xC5\x99\xC3\xADloze.\n"
                      "posudek.pdf 5000\nexport.xml 4\n");

    // Sent: the window closes without asking.
    testutils::MessageBoxRecorder boxes(IDNO);
    // The recorder would answer No, which would keep the window, so its going also shows that
    // nothing was asked.
    QTest::mouseClick(w->ZrusitOdesilani, Qt::LeftButton);
    EXPECT_TRUE(boxes.Shown().empty());
    // The window goes through the event loop and not within the click, hence the wait.
    EXPECT_TRUE(QTest::qWaitFor([] { return OpenMailWindow() == nullptr; }, 5000));
}

// The worker's reports in their order, as the window receives them.
TEST_F(MailTest, WorkerReportsEachStepInOrder) {
    TestSmtpServer server(testutils::MakeTempDir("steps"), {});
    ASSERT_TRUE(server.Running());
    QObject receiver;
    QStringList statuses;
    std::vector<int32_t> results;
    int sent = 0;
    TMailReport report;
    report.Receiver = &receiver;
    report.Status = [&](const QString& text) { statuses << text; };
    report.Result = [&](int32_t code) { results.push_back(code); };
    report.Sent = [&] { ++sent; };
    // MailParams is shared by the whole process. Starting from an empty set keeps values of an
    // earlier sending out of this one.
    MailParams() = TMailParams{};
    MailParams().Server = "127.0.0.1";
    MailParams().Port = static_cast<uint16_t>(server.Port());
    MailParams().Sender = "<jan@example.cz>";
    MailParams().Recipients = "<petr@example.cz>";
    MailParams().CopyRecipients = "<>";
    MailParams().Subject = "Kroky";
    TMailThread worker(report);
    worker.start();
    // Both conditions are needed: the thread can have finished while its result is still on the
    // way to the receiver.
    ASSERT_TRUE(QTest::qWaitFor([&] { return worker.isFinished() && !results.empty(); }, 20000));
    // Delivers reports that are still queued, so that the checks below see the full sequence.
    QCoreApplication::processEvents();
    QStringList steps;
    // The number of progress lines depends on how long a step takes, so they are left out. The
    // step texts differ from them: Připojení names the step, Připojování the progress.
    for (const QString& s : statuses) {
        // The progress lines: a step text followed by one or more points.
        if (s.startsWith(QStringLiteral("Připojování k SMTP serveru.")) ||
            s.startsWith(QStringLiteral("Odesílání zprávy.")))
            continue;
        steps << s;
    }
    EXPECT_EQ(steps, QStringList({QStringLiteral("Inicializace interního poštovního klienta..."),
                                  QStringLiteral("Připojení k SMTP serveru..."),
                                  QStringLiteral("Odeslání zprávy..."), QStringLiteral("Zpráva odeslána.")}));
    // Compared as a whole vector: a second result, even an equal one, would fail.
    EXPECT_EQ(results, std::vector<int32_t>{kMailSent});
    EXPECT_EQ(sent, 1);
    EXPECT_EQ(server.MessageCount(), 1);
}

TEST_F(MailTest, FailedStepsShowTheirTextAndCode) {
    // The server is set up without TLS but with a login, which is what the first case needs.
    TestSmtpServer server(testutils::MakeTempDir("plain"), {false, "valuer:heslo"});
    ASSERT_TRUE(server.Running());
    RefusingPort nobody;
    ASSERT_GT(nobody.port, 0);
    // The three cases end at different points. The login stops before the password leaves because
    // TLS isn't offered, the line break is refused as a bad character before it can add a Bcc line
    // to the headers, and the last finds no listener. Each status carries its own negative code.
    struct Case {
        const char* name;
        int port;
        bool auth;
        QString komu;
        QString status;
    } cases[] = {
        {"login without TLS", server.Port(), true, "petr@example.cz",
         "Server nenabízí šifrované spojení (TLS), heslo proto nebylo odesláno. (kód chyby: -64)."},
        {"line break in an address", server.Port(), false, "petr@example.cz\nBcc: x@example.cz",
         "Adresa odesílatele nebo příjemce obsahuje nepřípustný znak. (kód chyby: -1004)."},
        {"nobody listens", nobody.port, false, "petr@example.cz",
         "Chyba při připojování k SMTP serveru (kód chyby: -7)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetSmtpOptions("127.0.0.1", c.port, c.auth);
        TFMail w;
        w.Komu->setText(c.komu);
        QTest::mouseClick(w.Odeslat, Qt::LeftButton);
        EXPECT_TRUE(MailParams().Password.empty()); // the worker holds the only copy
        ASSERT_TRUE(WaitWorkerEnded(&w));
        EXPECT_EQ(w.Status->text(), c.status);
        // Failures leave their negative code in SendState.
        EXPECT_LT(w.SendState, 0);
        EXPECT_FALSE(w.ComposeBar->isVisibleTo(&w));
        // A failed sending asks before the window goes.
        testutils::MessageBoxRecorder boxes(IDNO);
        // No keeps the window in its failed state; it then ends with the scope of this pass.
        w.Close();
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, "Zrušit psaní e-mailové zprávy?");
        EXPECT_EQ(boxes.Shown()[0].title, "Dotaz");
    }
    // Covers all the cases at once: the server never saw a login command, so the password was not
    // sent in the clear.
    EXPECT_EQ(server.Log().find("AUTH"), std::string::npos) << server.Log();
    EXPECT_EQ(server.MessageCount(), 0);
}

// Two ways to interrupt a running worker: closing the window during sending, which only goes back
// to composing, and deleting the window, which has to wait for the thread.
TEST_F(MailTest, StopDuringConnectAndClosingWhileSending) {
    SilentPeer peer;
    SetSmtpOptions("127.0.0.1", peer.port);
    auto* w = new TFMail;
    w->Komu->setText("petr@example.cz");
    QTest::mouseClick(w->Odeslat, Qt::LeftButton);
    // A progress line shows that the worker is inside the connect phase. Closing earlier could hit
    // a step before it.
    ASSERT_TRUE(QTest::qWaitFor(
        [w] { return w->Status->text().startsWith(QStringLiteral("Připojování k SMTP serveru.")); }, 10000));
    Grab(w, "mail-sending.png");
    {
        testutils::MessageBoxRecorder boxes(IDYES);
        // While sending, Close asks about the sending and not about the text being written. Yes
        // stops the worker but keeps the window and returns to the compose bar.
        w->Close();
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, "Zrušit odesílání e-mailu?");
    }
    EXPECT_TRUE(w->ComposeBar->isVisibleTo(w));
    EXPECT_FALSE(w->SendBar->isVisibleTo(w));
    EXPECT_FALSE(w->Odeslat->isEnabled()); // until the stopped worker has ended
    ASSERT_TRUE(WaitWorkerEnded(w));
    // The stopped state and its text are checked only after the worker has ended, since until then
    // its reports can still arrive.
    EXPECT_EQ(w->SendState, kMailStopped);
    EXPECT_EQ(w->Status->text(), QStringLiteral("Odesílání zprávy přerušeno"));
    EXPECT_TRUE(w->Odeslat->isEnabled());

    // Going while the worker runs: the worker ends its step first.
    QTest::mouseClick(w->Odeslat, Qt::LeftButton);
    // A QPointer turns null when the worker is deleted, so it can be read after the window is
    // gone.
    QPointer<TMailThread> worker = w->MailThread;
    ASSERT_FALSE(worker.isNull());
    // Destroying a QThread that still runs aborts the program, so the window's destructor must see
    // the worker to its end.
    delete w;
    EXPECT_TRUE(worker.isNull() || worker->isFinished());
}

// There is at most one compose window: the second call returns 0 as well, keeps the same object
// and replaces its contents, including text already in it.
TEST_F(MailTest, SecondSendMailRefillsTheOpenWindow) {
    GetOptions(OPT_KOMUNIKACE)->SetBool("Pouzit interni e-mail", true);
    EXPECT_EQ(SendMail("a@example.cz"_vx, ""_vx, "První"_vx, ""_vx, "text"_vx), 0);
    TFMail* first = OpenMailWindow();
    EXPECT_EQ(SendMail("b@example.cz"_vx, "c@example.cz"_vx, "Druhý"_vx, ""_vx, "jiný text"_vx), 0);
    EXPECT_EQ(OpenMailWindow(), first);
    EXPECT_EQ(first->Komu->text(), QStringLiteral("b@example.cz"));
    EXPECT_EQ(first->Kopie->text(), QStringLiteral("c@example.cz"));
    EXPECT_EQ(first->Predmet->text(), QStringLiteral("Druhý"));
    // BodyText gives the program's single-byte text, where ý is the byte \xFD.
    EXPECT_EQ(std::string(first->BodyText().c_str()), "jin\xFD text");
    // Composing: asked, and No keeps the window.
    testutils::MessageBoxRecorder boxes(IDNO);
    first->Close();
    EXPECT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(OpenMailWindow(), first);
}

// Puts a script named xdg-email first on the PATH and reads back the arguments it was given. The
// option routes SendMail to SendMailMAPI's way, and the later steps call that function directly.
TEST_F(MailTest, SystemClientGetsTheMessageFromXdgEmail) {
    GetOptions(OPT_KOMUNIKACE)->SetBool("Pouzit interni e-mail", false);
    const std::string bin = testutils::MakeTempDir("bin");
    const std::string record = bin + "/args";
    // Kept for the end of the test: other tests start programs such as python3 through the same
    // PATH.
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", QByteArray(bin.c_str()) + ":/usr/bin:/bin");
    // Each argument is written with a | after it, so blanks inside an argument and the borders
    // between arguments can be told apart. The exit code rc plays the client's success or failure.
    auto script = [&](int rc) {
        testutils::WriteBytes(bin + "/xdg-email",
                              "#!/bin/sh\nfor a in \"$@\"; do printf '%s|' \"$a\"; done > '" + record +
                                  "'\nexit " + std::to_string(rc) + "\n");
        // Without the execute bit the script couldn't be started.
        std::filesystem::permissions(bin + "/xdg-email", std::filesystem::perms::owner_all);
    };
    script(0);
    // The subject holds shell syntax on purpose. It must arrive as one unchanged argument, which
    // it does only when no shell reads the command line.
    EXPECT_EQ(SendMail("petr@example.cz"_vx, "eva@example.cz"_vx, "Posudek; $(rm -rf x)"_vx,
                       "/tmp/a b.pdf;/tmp/c.xml"_vx, "Dobrý den"_vx),
              0);
    EXPECT_EQ(testutils::ReadBytes(record),
              "--utf8|--cc|eva@example.cz|--subject|Posudek; $(rm -rf x)|--body|"
              "Dobr\xC3\xBD den|--attach|/tmp/a b.pdf|--attach|/tmp/c.xml|"
              "petr@example.cz|");
    EXPECT_EQ(SendMail("petr@example.cz"_vx, ""_vx, ""_vx, "/tmp/a.pdf"_vx, ""_vx), 0);
    // Options without a text are left out: xdg-email refuses them.
    EXPECT_EQ(testutils::ReadBytes(record), "--utf8|--attach|/tmp/a.pdf|petr@example.cz|");
    // A recipient that reads like an option reaches the client as a mailto address.
    EXPECT_EQ(SendMailMAPI("--utf8 -x@example.cz"_vx, ""_vx, ""_vx, ""_vx, ""_vx), 0);
    EXPECT_EQ(testutils::ReadBytes(record), "--utf8|mailto:--utf8%20-x@example.cz|");
    script(1);
    // A client that ends with an error gives 2, and so does a client that can't be started, tried
    // below with the PATH cut down to a folder without one.
    EXPECT_EQ(SendMailMAPI("petr@example.cz"_vx, ""_vx, ""_vx, ""_vx, ""_vx), 2);
    std::filesystem::remove(bin + "/xdg-email");
    qputenv("PATH", QByteArray(bin.c_str()));
    EXPECT_EQ(SendMailMAPI("petr@example.cz"_vx, ""_vx, ""_vx, ""_vx, ""_vx), 2);
    qputenv("PATH", oldPath);
}

// The real xdg-email, under the C locale, hands the message to a stand-in mail client (the hook
// xdg-email runs in place of the desktop's client when it is on the PATH).
TEST_F(MailTest, RealXdgEmailReachesTheMailClient) {
    const QString xdgEmail = QStandardPaths::findExecutable("xdg-email", {"/usr/bin", "/bin"});
    // Checked before the environment is changed, because a failed assertion leaves the test at
    // once.
    ASSERT_FALSE(xdgEmail.isEmpty()) << "xdg-utils is not installed";
    GetOptions(OPT_KOMUNIKACE)->SetBool("Pouzit interni e-mail", false);
    const std::string bin = testutils::MakeTempDir("client");
    const std::string record = bin + "/mailto";
    testutils::WriteBytes(bin + "/xdg-email-hook.sh", "#!/bin/sh\nprintf '%s' \"$1\" > '" + record + "'\n");
    std::filesystem::permissions(bin + "/xdg-email-hook.sh", std::filesystem::perms::owner_all);
    // Blanks and a letter outside ASCII, to see that the path survives a script running under the
    // C locale.
    const std::string attachment = bin + "/posudek \xC4\x8D. 1.pdf";
    testutils::WriteBytes(attachment, "%PDF-1.4\n");
    // qgetenv gives an empty value both for an empty and for an unset variable. The set flag keeps
    // them apart, so that an unset one is removed again and not left empty.
    struct Saved {
        const char* name;
        QByteArray value;
        bool set;
    } saved[] = {{"PATH", qgetenv("PATH"), qEnvironmentVariableIsSet("PATH")},
                 {"LANG", qgetenv("LANG"), qEnvironmentVariableIsSet("LANG")},
                 {"LC_ALL", qgetenv("LC_ALL"), qEnvironmentVariableIsSet("LC_ALL")}};
    qputenv("PATH", QByteArray(bin.c_str()) + ":/usr/bin:/bin");
    qputenv("LANG", "C");
    // LC_ALL overrides LANG and the single LC_ variables, so this line is what fixes the locale.
    qputenv("LC_ALL", "C");

    // The result is only stored here. The environment is put back first, since a failed assertion
    // would return and leave the C locale to the tests that follow.
    const int32_t result = SendMail("petr@example.cz"_vx, "eva@example.cz"_vx, "Posudek č. 1/2026"_vx,
                                    Utf8ToVX(attachment.c_str()), ""_vx);
    for (const Saved& v : saved)
        if (v.set)
            qputenv(v.name, v.value);
        else
            qunsetenv(v.name);
    ASSERT_EQ(result, 0);
    const QString mailto = QString::fromStdString(testutils::ReadBytes(record));
    ASSERT_TRUE(mailto.startsWith("mailto:")) << mailto.toStdString();
    const qsizetype mark = mailto.indexOf('?');
    ASSERT_GT(mark, 0) << mailto.toStdString();
    // mailto: has 7 characters, so the address runs from position 7 up to the question mark.
    EXPECT_EQ(QUrl::fromPercentEncoding(mailto.mid(7, mark - 7).toLatin1()), "petr@example.cz");
    QMap<QString, QString> fields;
    // Split first and decoded afterwards: an encoded & or = inside a value would otherwise be
    // taken for a separator.
    for (const QString& pair : mailto.mid(mark + 1).split('&')) {
        const qsizetype eq = pair.indexOf('=');
        fields[pair.left(eq)] = QUrl::fromPercentEncoding(pair.mid(eq + 1).toLatin1());
    }
    EXPECT_EQ(fields.value("cc"), "eva@example.cz");
    EXPECT_EQ(fields.value("subject"), QString::fromUtf8("Posudek č. 1/2026"));
    // The path arrives with symbolic links resolved, hence the comparison with the canonical path.
    EXPECT_EQ(fields.value("attach"), QFileInfo(QString::fromStdString(attachment)).canonicalFilePath());
    EXPECT_FALSE(fields.contains("body"));
}

TEST(MailRegistry, ReadRegistryStringAndExpandEnvironmentText) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "SOFTWARE\\Clients\\Mail", 0, nullptr, 0, KEY_WRITE, nullptr,
                             &key, nullptr),
              ERROR_SUCCESS);
    const char value[] = "Po\x9Atovn\xED klient";
    // sizeof counts the closing NUL too, as a REG_SZ value is stored with it. The bytes \x9A and
    // \xED must come back unchanged.
    RegSetValueEx(key, nullptr, 0, REG_SZ, reinterpret_cast<const uint8_t*>(value), sizeof value);
    RegCloseKey(key);
    // The path begins with a backslash here and has none in the next call; both forms are
    // accepted.
    EXPECT_EQ(
        std::string(ReadRegistryString(HKEY_CURRENT_USER, "\\SOFTWARE\\Clients\\Mail"_vx, ""_vx).c_str()),
        value);
    EXPECT_EQ(std::string(
                  ReadRegistryString(HKEY_CURRENT_USER, "SOFTWARE\\Clients\\Mail"_vx, "DLLPath"_vx).c_str()),
              "");
    EXPECT_EQ(std::string(ReadRegistryString(HKEY_CURRENT_USER, "SOFTWARE\\Nic"_vx, ""_vx).c_str()), "");

    qputenv("TRX_MAIL_DIR", "/opt/posta");
    // Only a known name between two percent signs is replaced. The unknown name keeps its signs,
    // the single % after 100 stays, and the backslash isn't turned into a slash.
    EXPECT_EQ(std::string(ExpandEnvironmentText("%TRX_MAIL_DIR%\\mapi.dll %NEZNAMA% 100%"_vx).c_str()),
              "/opt/posta\\mapi.dll %NEZNAMA% 100%");
    qputenv("TRX_MAIL_DIR", QByteArray(3000, 'x'));
    // The expanded text is cut at 2048 characters: of the 3000 put in, 952 are lost.
    EXPECT_EQ(std::string(ExpandEnvironmentText("%TRX_MAIL_DIR%"_vx).c_str()).size(), 2048u);
}

} // namespace
