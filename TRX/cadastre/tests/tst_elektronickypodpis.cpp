// The certificate prompt "Elektronický podpis" driven as the valuer uses it, and signing through it.

#include "ElektronickyPodpis.h"
#include "FKatastr.h"
#include "Grab.h"
#include "Options.h"
#include "TestUtils.h"
#include "VXBasic.h"
#include "VXStream.h"
#include "WidgetTestUtils.h"

#include <gtest/gtest.h>

#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <filesystem>

using namespace testutils;

namespace {

// Every test gets its own directory with a fresh key and certificate, and the real prompt
// installed as the hook that signing asks through.
class ElektronickyPodpis : public ::testing::Test {
protected:
    static void SetUpTestSuite() { VXLibraryInit(); }
    void SetUp() override {
        dir = MakeTempDir("podpis");
        // The commands are chained, so the copy made last exists only if every step before it
        // succeeded. The certificate signs itself, which lets cert.pem serve as the authority when
        // a signature is verified. The password holds a blank on purpose.
        RunCommand("cd '" + dir +
                   "' && openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2"
                   " -subj '/CN=Znalec' -keyout key.pem -out cert.pem 2>/dev/null && openssl pkcs12 -export"
                   " -inkey key.pem -in cert.pem -passout 'pass:heslo 1' -out znalec.p12 2>/dev/null"
                   " && cp znalec.p12 druhy.pfx");
        ASSERT_TRUE(std::filesystem::exists(dir + "/druhy.pfx"));
        InstallCertificatePrompt();
    }
    void TearDown() override {
        // The hook is global, so it is emptied here to keep the prompt from reaching other tests.
        CertificatePromptHook() = nullptr;
        FreeOptions();
    }
    std::string dir;
};

TEST_F(ElektronickyPodpis, TheValuerChoosesTheFileAndEntersThePassword) {
    const std::string start = dir + "/znalec.p12";
    // A failed ASSERT inside the callback leaves only the callback. This flag, set near its end,
    // shows that the whole dialog was walked through.
    bool checked = false;
    // The callback is registered before the prompt opens, because the call that opens a modal
    // dialog returns only when it is closed.
    OnNextModal([&](QWidget* w) {
        auto* dialog = dynamic_cast<TFElektronickyPodpis*>(w);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Elektronický podpis"));
        EXPECT_EQ(dialog->Soubor->text(), QString::fromStdString(start));
        EXPECT_EQ(dialog->Heslo->echoMode(), QLineEdit::Password);
        EXPECT_EQ(dialog->Heslo->contextMenuPolicy(), Qt::NoContextMenu);
        EXPECT_TRUE(dialog->OkButton->isEnabled());
        dialog->Soubor->clear();
        EXPECT_FALSE(dialog->OkButton->isEnabled()) << "no file, nothing to sign with";
        dialog->Soubor->setText(QString::fromStdString(start));
        // The chooser opens at the last file and offers the certificate files.
        OnNextModal([&](QWidget* chooser) {
            auto* files = qobject_cast<QFileDialog*>(chooser);
            ASSERT_NE(files, nullptr);
            EXPECT_EQ(files->directory().absolutePath(), QString::fromStdString(dir));
            EXPECT_TRUE(files->nameFilters().front().contains("*.p12 *.pfx"));
            files->selectFile(QString::fromStdString(dir + "/druhy.pfx"));
            // QFileDialog declares accept() protected, so the slot is called by its name through
            // the meta-object.
            QMetaObject::invokeMethod(files, "accept");
        });
        QTest::mouseClick(dialog->Vybrat, Qt::LeftButton);
        EXPECT_EQ(dialog->Soubor->text(), QString::fromStdString(dir + "/druhy.pfx"));
        // The blanks at both ends would be lost if the prompt trimmed its input; the returned
        // password is compared with them further down.
        QTest::keyClicks(dialog->Heslo, " heslo 1 ");
        EXPECT_NE(dialog->Heslo->displayText(), QStringLiteral(" heslo 1 "));
        dialog->adjustSize();
        EXPECT_TRUE(dialog->grab().save(GrabPath("elektronicky_podpis.png")));
        checked = true;
        QTest::mouseClick(dialog->OkButton, Qt::LeftButton);
    });
    TVXString path;
    std::string password;
    ASSERT_TRUE(CertificatePromptHook()(TVXString(start.c_str()), path, password));
    EXPECT_TRUE(checked);
    EXPECT_EQ(AnsiString(path), dir + "/druhy.pfx");
    EXPECT_EQ(password, " heslo 1 ") << "a password is taken as typed";

    // Cancelled: nothing chosen.
    OnNextModal([](QWidget* w) {
        QTest::mouseClick(dynamic_cast<TFElektronickyPodpis*>(w)->StornoButton, Qt::LeftButton);
    });
    // Both results are emptied first, so that the password found empty below cannot be confused
    // with the one from the accepted prompt.
    path.Clear();
    password.clear();
    EXPECT_FALSE(CertificatePromptHook()(TVXString(start.c_str()), path, password));
    EXPECT_TRUE(password.empty());
}

TEST_F(ElektronickyPodpis, SigningAsksThroughThePrompt) {
    // Serves one prompt only, so it has to be called again before each signing.
    const auto answer = [this](const char* password) {
        OnNextModal([this, password](QWidget* w) {
            auto* dialog = dynamic_cast<TFElektronickyPodpis*>(w);
            ASSERT_NE(dialog, nullptr);
            dialog->Soubor->setText(QString::fromStdString(dir + "/znalec.p12"));
            QTest::keyClicks(dialog->Heslo, password);
            QTest::mouseClick(dialog->OkButton, Qt::LeftButton);
        });
    };
    TFKatastr katastr;
    // The length is given because the text holds a zero byte: six bytes for the word with its
    // two-byte letter, the zero, and three more make 10. Without it the content would end at the
    // zero.
    const std::string content("balík\0dat", 10);
    TMemoryStream data = StreamOf(content);
    answer("spatne");
    // A password that does not open the file gives no signature rather than an exception.
    EXPECT_EQ(SignData(katastr, data), nullptr);
    answer("heslo 1");
    const std::unique_ptr<TMemoryStream> signature = SignData(katastr, data);
    ASSERT_NE(signature, nullptr);
    WriteBytes(dir + "/data.bin", content);
    WriteBytes(dir + "/data.p7s", Bytes(*signature));
    // The signature is detached, so the content is passed beside it, and -binary keeps its bytes
    // from being converted as text. OpenSSL writes its verdict to the error stream, hence the
    // redirection into the text searched here.
    EXPECT_NE(RunCommand("openssl cms -verify -inform DER -binary -in '" + dir + "/data.p7s' -content '" +
                         dir + "/data.bin' -CAfile '" + dir + "/cert.pem' -purpose any -out /dev/null 2>&1")
                  .find("Verification successful"),
              std::string::npos);
}

} // namespace
