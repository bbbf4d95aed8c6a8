// Signing with the valuer's certificate: detached signatures that openssl verifies, and no signature
// for a cancelled prompt or an unusable certificate.

#include "FKatastr.h"
#include "Options.h"
#include "TestUtils.h"
#include "VXConfig.h"
#include "VXDataObject.h"
#include "VXStream.h"

#include <gtest/gtest.h>

#include <string>

using namespace testutils;

namespace {

constexpr const char* kPassword = "Tajne-42 heslo";

// The certificate files are made once and shared through the static dir, while gtest builds a new
// fixture for every test, so katastr starts afresh and prompts counts from 0.
class SignDataTest : public ::testing::Test {
protected:
    // The commands are chained with &&, so a failing openssl step leaves the later files unmade,
    // and SetUp notices that. expired.pem is the same certificate signed again with the same key,
    // with its validity ending in the past.
    static void SetUpTestSuite() {
        VXLibraryInit();
        dir = new std::string(MakeTempDir("certificates"));
        const std::string d = *dir;
        // The valuer's certificate, one that has expired, and a file with a certificate only.
        RunCommand("cd '" + d +
                   "' && openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2"
                   " -subj '/CN=Ing. Jan Znalec' -keyout key.pem -out cert.pem 2>&1"
                   " && openssl x509 -in cert.pem -signkey key.pem -days -1 -out expired.pem 2>&1"
                   " && openssl pkcs12 -export -inkey key.pem -in cert.pem -passout 'pass:" +
                   kPassword +
                   "' -out znalec.p12 2>&1"
                   " && openssl pkcs12 -export -inkey key.pem -in expired.pem -passout 'pass:" +
                   kPassword +
                   "' -out expired.p12 2>&1"
                   " && openssl pkcs12 -export -nokeys -in cert.pem -passout 'pass:" +
                   kPassword + "' -out nokey.p12 2>&1");
    }
    static void TearDownTestSuite() {
        delete dir;
        FreeOptions();
    }
    // An unmade nokey.p12 or expired.p12 would also end in no signature, and the refusal test
    // would pass for the wrong reason. A failed ASSERT here keeps the test body from running.
    void SetUp() override {
        ASSERT_FALSE(ReadBytes(*dir + "/znalec.p12").empty());
        ASSERT_FALSE(ReadBytes(*dir + "/nokey.p12").empty());
        ASSERT_FALSE(ReadBytes(*dir + "/expired.p12").empty());
        Prompt(*dir + "/znalec.p12", kPassword);
    }
    // The installed prompt holds this fixture's this pointer, so it must be gone before the
    // fixture is destroyed.
    void TearDown() override { CertificatePromptHook() = nullptr; }
    // The prompt answers file and password, and records where it started.
    void Prompt(const std::string& file, const std::string& password) {
        // file and password are captured by value because the hook outlives this call.
        CertificatePromptHook() = [this, file, password](const TVXString& start, TVXString& path,
                                                         std::string& pw) {
            started = AnsiString(start);
            ++prompts;
            path = TVXString(file.c_str());
            pw = password;
            return true;
        };
    }
    // Whether openssl accepts signature for content, signed by the valuer's certificate.
    bool Verifies(const TMemoryStream& signature, const std::string& content) {
        const std::string d = MakeTempDir("verify");
        WriteBytes(d + "/data.bin", content);
        WriteBytes(d + "/data.p7s", Bytes(signature));
        // The signature holds no content, so -content supplies it, and -binary keeps openssl from
        // converting line ends. The certificate is self-signed and therefore serves as its own
        // -CAfile. openssl's verdict is searched for in the text, with stderr merged in.
        const std::string out =
            RunCommand("openssl cms -verify -inform DER -binary -in '" + d + "/data.p7s' -content '" + d +
                       "/data.bin' -CAfile '" + *dir + "/cert.pem' -purpose any -out /dev/null 2>&1");
        return out.find("Verification successful") != std::string::npos;
    }
    static std::string* dir;
    TFKatastr katastr;
    std::string started;
    int prompts = 0;
};

std::string* SignDataTest::dir = nullptr;

TEST_F(SignDataTest, TheWholeStreamIsSignedDetached) {
    struct Case {
        const char* what;
        std::string content;
        bool atEnd;
    };
    // Lengths are given where the content holds zeros, since a plain C string would stop at the
    // first: "a\0b\0\0c\0" would shrink from 7 bytes to 1. The 14 of the third case counts í as
    // two bytes and takes in the literal's closing zero.
    const Case cases[] = {
        {"text", "<odhad>Bytový dům</odhad>", false},
        {"zero bytes inside", std::string("a\0b\0\0c\0", 7), false},
        {"positioned at its end", std::string("PK\3\4\0\0 balík", 14), true},
        {"empty", std::string(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TMemoryStream data = StreamOf(c.content);
        // Signing from the current position would cover no bytes here, and the check against the
        // full content would fail.
        if (c.atEnd) data.Seek(0, soFromEnd);
        const std::unique_ptr<TMemoryStream> signature = SignData(katastr, data);
        ASSERT_NE(signature, nullptr);
        EXPECT_EQ(signature->GetPosition(), 0);
        EXPECT_GT(signature->GetSize(), 100);
        EXPECT_TRUE(Verifies(*signature, c.content));
        // One byte more must break the signature, which also shows that Verifies can answer no.
        EXPECT_FALSE(Verifies(*signature, c.content + "x")) << "the signature belongs to these bytes";
    }
    EXPECT_TRUE(katastr.Settings1.EnablePromptForCertificateUI);
    // The next prompt starts at the file chosen last; only its path is kept.
    const std::string chosen = *dir + "/znalec.p12";
    EXPECT_EQ(AnsiString(GetOptions(OPT_KOMUNIKACE)->GetString("KN certifikat")), chosen);
    // started was recorded by the fourth prompt, so it shows the path remembered from the third.
    EXPECT_EQ(started, chosen);
    EXPECT_EQ(AnsiString(katastr.Signer1.Certificate), chosen);
}

TEST_F(SignDataTest, NothingIsSignedWithoutAUsableCertificate) {
    struct Case {
        const char* what;
        std::string file, password;
    };
    // Each row spoils one thing: the first keeps the good file, the others keep the right
    // password.
    const Case cases[] = {
        {"a wrong password", *dir + "/znalec.p12", "spatne"},
        {"a file without key", *dir + "/nokey.p12", kPassword},
        {"an expired certificate", *dir + "/expired.p12", kPassword},
        {"no such file", *dir + "/chybi.p12", kPassword},
        {"not a certificate file", *dir + "/cert.pem", kPassword},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Prompt(c.file, c.password);
        TMemoryStream data = StreamOf("obsah balíku");
        EXPECT_EQ(SignData(katastr, data), nullptr);
    }
    // Prompt() replaces the hook but not the counter, so 5 means one prompt for each case and no
    // second try after a refusal.
    EXPECT_EQ(prompts, 5);

    // The valuer cancels the prompt.
    CertificatePromptHook() = [this](const TVXString&, TVXString& path, std::string&) {
        ++prompts;
        // A path is filled in although the prompt returns false: the return value decides, not the
        // path.
        path = "vybrany.p12";
        return false;
    };
    TMemoryStream data = StreamOf("obsah");
    EXPECT_EQ(SignData(katastr, data), nullptr);
    EXPECT_EQ(prompts, 6);
    // No prompt installed.
    CertificatePromptHook() = nullptr;
    EXPECT_EQ(SignData(katastr, data), nullptr);
}

} // namespace
