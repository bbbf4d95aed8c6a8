/*
 * Runs the SMTP client against a scripted server and reads the result from three sides: the codes
 * the client answers, the server's log and envelope, and the stored message as parsed by Python's
 * mail module. A Mail goes into Send, which takes one channel from attach to release and hands
 * back an Outcome with one code per phase. SetCaFile has to run before a Send that is to trust the
 * server's certificate, since that trust comes from the registry. Two further tests call
 * SmtpBuildMessage directly, without a network, to look at the header lines.
 */
#include "Cp1250.h"
#include "Registry.h"
#include "Smtp.h"
#include "SmtpServer.h"
#include "TestUtils.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* kProductKey = "Software\\Vexor-Kyv\\TamvaronixZMOR";

// Points the client at a CA file through the registry value it reads. ASSERT_EQ leaves just this
// function when it fails, so the calling test runs on and fails later at its own checks.
void SetCaFile(const std::string& path) {
    HKEY key = nullptr;
    ASSERT_EQ(
        RegCreateKeyEx(HKEY_LOCAL_MACHINE, kProductKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    // A REG_SZ value counts its closing zero byte, hence the size plus one.
    RegSetValueEx(key, "SMTP CA", 0, REG_SZ, reinterpret_cast<const uint8_t*>(path.c_str()),
                  static_cast<uint32_t>(path.size() + 1));
    RegCloseKey(key);
}

// Input of one Send, with defaults that make a valid mail without login, so a test sets just what
// it is about. Texts are cp1250 bytes (\xE1, \xFD), as the client expects them. The "<>" in cc
// stands for an empty recipient list.
struct Mail {
    std::string sender = "Jan Nov\xE1k <jan@example.cz>";
    std::string to = "<petr@example.cz>";
    std::string cc = "<>";
    std::string subject = "Posudek";
    std::string text = "Dobr\xFD den";
    std::string attachments;
    bool auth = false;
    std::string user, password;
};

// A 0 in send means an accepted message just when connect is 0 too: after a failed connect phase
// Send skips the second phase and leaves send at its initial 0.
struct Outcome {
    int32_t connect = 0; // first negative code of the connect phase
    int32_t send = 0;    // first negative code of the send phase
};

// Drives channel 0 until the phase ends. A negative start code is handed back without a step,
// because the phase never began; 0 or more goes on to SmtpDriver, whose positive answers mean
// another round.
int32_t RunPhase(int32_t start) {
    if (start < 0) return start;
    // With at most a fifth of a second of waiting per step, 1000 steps bound a hanging phase to
    // about 200 seconds.
    for (int i = 0; i < 1000; ++i) {
        const int32_t rc = SmtpDriver(0);
        if (rc <= 0) return rc;
    }
    // Lies outside both libcurl's negated codes and the layer's own, so a phase that never ended
    // can't pass for an expected error.
    return -9999;
}

// The worker's order of calls.
Outcome Send(int port, const Mail& m) {
    Outcome o;
    EXPECT_EQ(SmtpAttach(1), 0);
    SmtpIntegerParam(0, kSmtpPort, port);
    SmtpIntegerParam(0, kSmtpCallMode, 1);
    // The login parameters are left untouched without auth, so the anonymous tests run with the
    // channel's own defaults.
    if (m.auth) {
        SmtpIntegerParam(0, kSmtpUseAuth, 1);
        SmtpIntegerParam(0, kSmtpAuthKind, 1);
        SmtpStringParam(0, kSmtpUser, m.user);
        SmtpStringParam(0, kSmtpPassword, m.password);
    }
    SmtpIntegerParam(0, kSmtpAutoClose, 0);
    o.connect = RunPhase(SmtpConnect(0, "127.0.0.1", m.sender, ""));
    if (o.connect == 0) {
        SmtpIntegerParam(0, kSmtpAutoClose, 1);
        o.send = RunPhase(SmtpSendEmail(0, m.to, m.cc, "", m.subject, m.text, m.attachments));
    }
    // Close and release run after success and failure alike, so the next Send can attach afresh;
    // the abort comes first and just for a phase that failed.
    if (o.connect < 0 || o.send < 0) SmtpAbort(0);
    SmtpClose(0);
    SmtpRelease();
    return o;
}

// Python's mail parser reads what arrived: headers decoded, body, each attachment's name and bytes.
std::string Judge(const std::string& eml) {
    // A header that is absent prints as None, and blanks at the end of the body are cut off before
    // the comparison. The hash needs bytes, so an attachment sent with a text type, which Python
    // returns as str, would make the script fail. The path stands in single quotes for the shell
    // and must not contain one.
    return testutils::RunCommand(
        "python3 -c \"import sys,email,email.policy,hashlib;"
        "m=email.message_from_binary_file(open(sys.argv[1],'rb'),policy=email.policy.default);"
        "print('From:',m['From']);print('To:',m['To']);print('Cc:',m['Cc']);print('Subject:',m['Subject']);"
        "print('Body:',m.get_body(('plain',)).get_content().replace(chr(13),'').rstrip());"
        "[print('File:',a.get_filename(),hashlib.sha1(a.get_content()).hexdigest()) for a in "
        "m.iter_attachments()]"
        "\" '" +
        eml + "'");
}

std::string Sha1(const std::string& path) {
    // Keeps the 40 hex digits of sha1sum's line and drops the line end, so the digest can be
    // joined straight into an expected text.
    return testutils::RunCommand("sha1sum '" + path + "' | cut -c1-40 | tr -d '\\n'");
}

TEST(Smtp, SendsOverStartTlsWithLoginTheWholeMessage) {
    // The server knows the password in UTF-8 (\xC3\xA9) while the mail gives it in cp1250 (\xE9):
    // the login succeeds just when the client converts it.
    TestSmtpServer server(testutils::MakeTempDir("tls-login"), {true, "valuer:tajn\xC3\xA9"});
    ASSERT_TRUE(server.Running());
    SetCaFile(server.CertFile());
    const std::string dir = testutils::MakeTempDir("files");
    // Steps of 7 run through all 256 byte values before repeating, so zero bytes, CR and LF are
    // among the 3000 and any change in transport alters the hash.
    std::string binary;
    for (int i = 0; i < 3000; ++i)
        binary += char(i * 7);
    testutils::WriteBytes(dir + "/posudek.pdf", binary);
    // A line holding a single dot would end the SMTP data if sent as it is, and the last line ends
    // in LF alone; both must arrive unchanged. The file name is UTF-8 on disk and is passed in
    // cp1250 below.
    testutils::WriteBytes(dir + "/p\xC5\x99\xC3\xADloha 1.txt", "ahoj\r\n.\r\ntecka\n");

    Mail m;
    // Two addresses inside one outer pair of brackets, the second with a name and brackets of its
    // own. The envelope and the To header are expected to hold the bare addresses.
    m.to = "<petr@example.cz; Eva <eva@example.cz>>";
    m.cc = "<banka@example.cz>";
    m.subject = "Posudek \xE8. 12 \x96 \x9Elu\x9Dou\xE8k\xFD k\xF9\xF2";
    m.text = "Dobr\xFD den,\r\nzas\xEDl\xE1m posudek.\r\n.\r\nS pozdravem";
    m.attachments = dir + "/posudek.pdf;" + Utf8ToCp1250(dir + "/p\xC5\x99\xC3\xADloha 1.txt");
    m.auth = true;
    m.user = "valuer";
    m.password = "tajn\xE9";
    const Outcome o = Send(server.Port(), m);
    ASSERT_EQ(o.connect, 0);
    ASSERT_EQ(o.send, 0);

    ASSERT_EQ(server.MessageCount(), 1);
    EXPECT_EQ(server.Envelope(1), "jan@example.cz\npetr@example.cz\neva@example.cz\nbanka@example.cz\n");
    EXPECT_EQ(
        Judge(server.Dir() + "/msg-1.eml"),
        "From: Jan Nov\xC3\xA1k <jan@example.cz>\n"
        "To: petr@example.cz, eva@example.cz\n"
        "Cc: banka@example.cz\n"
        "Subject: Posudek \xC4\x8D. 12 \xE2\x80\x93 \xC5\xBElu\xC5\xA5ou\xC4\x8Dk\xC3\xBD k\xC5\xAF\xC5\x88\n"
        "Body: Dobr\xC3\xBD den,\nzas\xC3\xADl\xC3\xA1m posudek.\n.\nS pozdravem\n"
        "File: posudek.pdf " +
            Sha1(dir + "/posudek.pdf") + "\nFile: p\xC5\x99\xC3\xADloha 1.txt " +
            Sha1(dir + "/p\xC5\x99\xC3\xADloha 1.txt") + "\n");
    const std::string log = server.Log();
    // find answers npos, the largest value, for a missing word: a log without STARTTLS fails here,
    // but one without AUTH would pass, which is why LOGIN OK is looked for next.
    EXPECT_LT(log.find("STARTTLS"), log.find("AUTH")) << log;
    EXPECT_NE(log.find("LOGIN OK"), std::string::npos) << log;
    const std::string eml = server.Message(1);
    EXPECT_NE(eml.find("\r\nDate: "), std::string::npos);
    EXPECT_NE(eml.find("\r\nMessage-ID: <"), std::string::npos);
    EXPECT_NE(eml.find("MIME-Version: 1.0\r\n"), std::string::npos);
}

// The login, and so the password, never travels without TLS; certificates are verified.
TEST(Smtp, LoginIsSentOnlyOverVerifiedTls) {
    struct Case {
        const char* name;
        bool tls;
        bool trustCertificate;
        int32_t connect;
        const char* password;
    } cases[] = {
        {"no STARTTLS offered", false, false, kSmtpNoTls, "heslo"},
        {"certificate not trusted", true, false, -60, "heslo"}, // CURLE_PEER_FAILED_VERIFICATION
        // The user name alone must not cross in the clear either.
        {"no STARTTLS offered, no password", false, false, kSmtpNoTls, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestSmtpServer server(testutils::MakeTempDir(std::string("no-tls-") + (c.tls ? "1" : "0")),
                              {c.tls, "valuer:heslo"});
        ASSERT_TRUE(server.Running());
        SetCaFile(c.trustCertificate ? server.CertFile() : "");
        Mail m;
        m.auth = true;
        m.user = "valuer";
        m.password = c.password;
        EXPECT_EQ(Send(server.Port(), m).connect, c.connect);
        // The result code alone would not show whether the login had already gone out, so the
        // server's log is asked too.
        EXPECT_EQ(server.Log().find("AUTH"), std::string::npos) << server.Log();
        EXPECT_EQ(server.MessageCount(), 0);
    }
    EXPECT_EQ(SmtpErrorText(kSmtpNoTls),
              "Server nenab\xC3\xADz\xC3\xAD \xC5\xA1ifrovan\xC3\xA9 spojen\xC3\xAD (TLS), "
              "heslo proto nebylo odesl\xC3\xA1no.");
}

TEST(Smtp, WithoutLoginUsesStartTlsWhenOfferedAndPlainOtherwise) {
    for (bool tls : {true, false}) {
        TestSmtpServer server(testutils::MakeTempDir(std::string("anon-") + (tls ? "1" : "0")), {tls, ""});
        ASSERT_TRUE(server.Running());
        SetCaFile(server.CertFile());
        // A default Mail carries no login, so a server without TLS must be accepted here, unlike
        // in the login test.
        const Outcome o = Send(server.Port(), Mail{});
        EXPECT_EQ(o.connect, 0);
        EXPECT_EQ(o.send, 0);
        EXPECT_EQ(server.MessageCount(), 1);
        EXPECT_EQ(server.Log().find("STARTTLS") != std::string::npos, tls) << server.Log();
    }
}

TEST(Smtp, FailedStepsAnswerNegativeCodesAndSendNothing) {
    // One server serves the whole test, so the count of 0 near the end covers the refused login,
    // the missing attachment and all the table's cases together.
    TestSmtpServer server(testutils::MakeTempDir("failures"), {true, "valuer:heslo"});
    ASSERT_TRUE(server.Running());
    SetCaFile(server.CertFile());
    Mail refused;
    refused.auth = true;
    refused.user = "valuer";
    refused.password = "spatne";
    EXPECT_EQ(Send(server.Port(), refused).connect, -67); // CURLE_LOGIN_DENIED
    EXPECT_NE(server.Log().find("LOGIN REFUSED"), std::string::npos);

    Mail missing;
    missing.attachments = testutils::SandboxDir() + "/neni.pdf";
    // The connect phase succeeds here; the unreadable file shows up in the send phase.
    EXPECT_EQ(Send(server.Port(), missing).send, kSmtpBadAttachment);

    // Header injection through any address, or no recipient at all.
    struct Case {
        const char* name;
        std::string sender, to, cc;
        // A bad sender is refused by the connect phase, bad recipients by the send phase, so one
        // of the two codes is 0 in each case. The lengths add up to 255: "petr@" 5 + 247 + ".cz"
        // 3, and "jan@" 4 + 248 + 3. The text with the zero byte needs its length of 16 spelled
        // out, or it would end at that byte.
        int32_t connect, send;
    } cases[] = {
        {"line break in To", "<jan@example.cz>", "<petr@example.cz>\r\nBcc: x@example.cz", "<>", 0,
         kSmtpBadAddress},
        {"NUL in Cc", "<jan@example.cz>", "<petr@example.cz>", std::string("<a@example.cz\0b>", 16), 0,
         kSmtpBadAddress},
        {"blank inside an address", "<jan@example.cz>", "<petr novak@example.cz>", "<>", 0, kSmtpBadAddress},
        {"no recipient", "<jan@example.cz>", "<>", "<>", 0, kSmtpNoRecipient},
        {"line break in the sender's address", "<jan@exa\nmple.cz>", "<petr@example.cz>", "<>",
         kSmtpBadAddress, 0},
        {"an address of 255 characters", "<jan@example.cz>", "<petr@" + std::string(247, 'd') + ".cz>", "<>",
         0, kSmtpBadAddress},
        {"65 characters before the @", "<jan@example.cz>", "<>", "<" + std::string(65, 'p') + "@example.cz>",
         0, kSmtpBadAddress},
        {"a sender of 255 characters", "Jan <jan@" + std::string(248, 'd') + ".cz>", "<petr@example.cz>",
         "<>", kSmtpBadAddress, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mail m;
        m.sender = c.sender;
        m.to = c.to;
        m.cc = c.cc;
        const Outcome o = Send(server.Port(), m);
        EXPECT_EQ(o.connect, c.connect);
        EXPECT_EQ(o.send, c.send);
    }
    EXPECT_EQ(server.MessageCount(), 0);

    // Nobody listens on a port held bound (so no other program on the machine can take it).
    const int held = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(held, 0);
    sockaddr_in address{};
    // The port stays 0 from the initialisation, so bind picks a free one and getsockname reads
    // back which.
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(held, reinterpret_cast<sockaddr*>(&address), length), 0);
    ASSERT_EQ(::getsockname(held, reinterpret_cast<sockaddr*>(&address), &length), 0);
    EXPECT_EQ(Send(ntohs(address.sin_port), Mail{}).connect, -7); // CURLE_COULDNT_CONNECT
    ::close(held);
}

TEST(Smtp, LineBreaksInSubjectAndSenderNameBecomeBlanks) {
    std::string out;
    ASSERT_EQ(SmtpBuildMessage("Jan\r\nBcc: x@example.cz <jan@example.cz>", "<petr@example.cz>", "<>",
                               "Posudek\r\nBcc: y@example.cz", "text", "", "Thu, 1 Jan 2026 10:00:00 +0100",
                               "<1@example.cz>", out),
              0);
    // Cuts at the blank line but keeps the CR LF of the last header, so that a search for a whole
    // line finds that one too.
    const std::string headers = out.substr(0, out.find("\r\n\r\n") + 2);
    EXPECT_EQ(headers.find("\nBcc"), std::string::npos) << headers;
    // CR and LF become one blank each, hence the two blanks after Jan. The rest stays as harmless
    // text inside the quoted name.
    EXPECT_NE(headers.find("From: \"Jan  Bcc: x@example.cz\" <jan@example.cz>\r\n"), std::string::npos)
        << headers;
    EXPECT_NE(headers.find("Subject: Posudek  Bcc: y@example.cz\r\n"), std::string::npos) << headers;
    // An empty Cc list leaves the header out. The search is case-sensitive, so the "Bcc:" inside
    // the name and subject does not match.
    EXPECT_EQ(headers.find("Cc:"), std::string::npos) << headers;
}

// Fields that made header lines longer than the 998 characters a line may have (sender, To, Cc,
// subject and text apart by zero bytes): the lines are folded, and a mail parser unfolds them
// to the texts given.
TEST(Smtp, LongHeaderFieldsAreFoldedAndUnfoldToTheirTexts) {
    for (const char* file : {"smtp-long-subject.bin", "smtp-many-recipients.bin"}) {
        SCOPED_TRACE(file);
        const std::string bytes =
            testutils::ReadBytes(std::string(TRX_TEST_SOURCE_DIR) + "/tests/data/" + file);
        std::vector<std::string> fields;
        // Splits at zero bytes and keeps empty fields, the last one included: four zero bytes give
        // the five fields asserted below.
        for (size_t start = 0;;) {
            const size_t end = bytes.find('\0', start);
            fields.push_back(bytes.substr(start, end == std::string::npos ? std::string::npos : end - start));
            if (end == std::string::npos) break;
            start = end + 1;
        }
        ASSERT_EQ(fields.size(), 5u);
        std::string out;
        ASSERT_EQ(SmtpBuildMessage(fields[0], fields[1], fields[2], fields[3], fields[4], "",
                                   "Thu, 1 Jan 2026 10:00:00 +0100", "<1@example.cz>", out),
                  0);
        // Walks the whole message, body included. The length is taken without the CR LF, and a
        // last line lacking it fails the assertion.
        for (size_t start = 0; start < out.size();) {
            const size_t end = out.find("\r\n", start);
            ASSERT_NE(end, std::string::npos);
            EXPECT_LE(end - start, 998u) << out.substr(start, 80);
            start = end + 2;
        }
        const std::string path = testutils::MakeTempDir("folded") + "/m.eml";
        testutils::WriteBytes(path, out);
        // The fields go in as cp1250 and are compared with UTF-8 output byte for byte, so the data
        // files must hold text that reads the same in both. Their third field must name no
        // recipient, as Cc is expected to be None.
        EXPECT_EQ(Judge(path), "From: " + fields[0] + "\nTo: " + fields[1] +
                                   "\nCc: None\nSubject: " + fields[3] + "\nBody: " + fields[4] + "\n");
    }
    // A short field stays on its line.
    std::string out;
    ASSERT_EQ(SmtpBuildMessage("<a@b.cz>", "<c@d.cz>", "", "Posudek", "x", "",
                               "Thu, 1 Jan 2026 10:00:00 +0100", "<1@example.cz>", out),
              0);
    EXPECT_NE(out.find("\r\nSubject: Posudek\r\nDate: "), std::string::npos) << out;
}

} // namespace
