// The commands of a construction-progress protocol on the program's main window: the document
// from the sample templates, its PDF judged with pdftotext, the view as a new text document, and
// the e-mail through a real SMTP server on loopback.

#include "BankEditions.h"
#include "BankExport.h"
#include "EstimateData.h"
#include "JudgedMessage.h"
#include "Mail.h"
#include "MailThread.h"
#include "MainWindow.h"
#include "MarketMethodologies.h"
#include "MethodologyCallbacks.h"
#include "Options.h"
#include "Posudek.h"
#include "ProgramTestSetup.h"
#include "ProtocolCommands.h"
#include "ProtocolRecords.h"
#include "ReportOutput.h"
#include "ReportPlugins.h"
#include "Review.h"
#include "RichPagePainter.h"
#include "SharedRecords.h"
#include "ShellServices.h"
#include "SmtpServer.h"
#include "SystemProfiles.h"
#include "TestUtils.h"
#include "TextDocument.h"
#include "VXAppStatus.h"
#include "VXButton.h"
#include "VXDataClassObject.h"
#include "VXLabel.h"
#include "VXList.h"
#include "VXMessageBox.h"
#include "VXRegistry.h"
#include "VXRichText.h"
#include "VXStream.h"
#include "WidgetTestUtils.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <filesystem>

using namespace testutils;
namespace fs = std::filesystem;

namespace {

// Key under HKEY_LOCAL_MACHINE in which the mail test stores the bank's address.
constexpr const char* kProductKey = "Software\\Vexor-Kyv\\TamvaronixZMOR";

// Wraps body text in the smallest usable RTF document. The 1250 code page and font charset 238
// make readers take the \'xx bytes written by RtfText as Central European letters. The body goes
// in as it is, so it must already be valid RTF.
std::string Rtf(const std::string& body) {
    return "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset238 Arial;}}" + body + "}";
}

// Page 0 reads the whole document; any other number is passed as both first and last page. The
// path stands in single quotes on a shell command line, so it must not contain one itself.
// Whitespace runs are collapsed at the end, so a phrase that the PDF breaks across two lines still
// matches.
std::string PdfText(const std::string& pdf, int page = 0) {
    const std::string pages = page > 0 ? " -f " + std::to_string(page) + " -l " + std::to_string(page) : "";
    const std::string text = RunCommand("pdftotext -enc UTF-8" + pages + " '" + pdf + "' -");
    return QString::fromUtf8(text.c_str()).simplified().toStdString();
}

// A Czech text as RTF body text.
std::string RtfText(const char* utf8) {
    // Only bytes from 128 up are escaped, for example 0xED becomes \'ed. Backslashes and braces
    // pass through and would act as RTF control characters, so callers give plain sentences only.
    std::string out;
    for (const char ch : std::string(Utf8ToVX(utf8).c_str())) {
        // Where char is signed, a Czech letter would be negative, pass the test below as ASCII and
        // leave here unescaped.
        const auto byte = static_cast<unsigned char>(ch);
        if (byte < 128) {
            out += ch;
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\'%02x", byte);
            out += escaped;
        }
    }
    return out;
}

// An empty part is found in every text, so callers must not use it to check that something is
// absent.
bool Has(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

// Gives each test a shown main window with one appraisal that holds one protocol. Options, hooks
// and shell services are global, so whatever is installed here is undone in TearDown.
class ProtocolCommands : public ::testing::Test {
protected:
    void SetUp() override {
        StartProgramLibraries();
        InstallReportWindows();
        BuildMethodologyCatalogue();
        InstallBankEditions();
        InstallRichPagePainter();
        InstallShellServices();
        dir = MakeTempDir("protocols");
        main = std::make_unique<TFMainWindow>();
        main->TamApplication->SetRecoveryDir(Utf8ToVX((MakeTempDir("recovery") + "/").c_str()));
        RegisterReportFunctions(main->VXReporter1.get());
        main->show();
        // The appraisal needs its window before it can be inserted among the application's
        // documents. The fixture keeps a plain pointer and does not delete it.
        review = new TVXReview(GetMethodologyMarvelna());
        review->Window = review->CreateDocWindow();
        main->TamApplication->InsertDocWnd(review->Window, review);
        TVXDataObject& data = review->ReviewData;
        data.SetString("Číslo odhadu"_vx.c_str(), "12/2026");
        data.SetString("Objednatel.Spolecnost", "Stavby Tábor s.r.o."_vx);
        // The protocol goes into the appraisal's own list first and is filled afterwards through
        // the same pointer, so the commands see it as part of the appraisal.
        protocol = new TVXDataClassObject(DC_COJ_PROTOKOLY_ITEM());
        data.GetList("Protokoly")->Insert(protocol);
        protocol->SetString("Číslo protokolu"_vx.c_str(), "3");
        protocol->SetString("Datum vyhotovení P"_vx.c_str(), "15.3.2026");
        // Expected in print as "62,50 %", with a decimal comma and two places.
        protocol->SetDouble("Rozestavěnost"_vx.c_str(), 62.5);
        protocol->SetDouble("Obvyklá cena stavby"_vx.c_str(), 2000000);
        protocol->SetDouble("Obvyklá cena stavby B"_vx.c_str(), 3200000);
        protocol->SetDouble("Obvyklá cena pozemku"_vx.c_str(), 900000);
        // Keeps the sample consistent: 2,000,000 for the building plus 900,000 for the land is
        // 2,900,000.
        protocol->SetDouble("Obvyklá cena"_vx.c_str(), 2900000);
        protocol->GetRichText("Zhodnoceni")
            ->SetRtfText(Rtf("\\pard " + RtfText("Stavba pokračuje podle harmonogramu.") + "\\par"));
        // The defects text is printed by report types 1 and 3 only, while the evaluation above is
        // expected in all four types.
        protocol->GetRichText("Vady")->SetRtfText(
            Rtf("\\pard " + RtfText("Chybí zábradlí schodiště.") + "\\par"));
    }
    // Documents are marked as saved first because tests leave them unsaved, as the viewing test
    // even requires. The window is then destroyed while the hooks and shell services are still in
    // place; they are cleared only after it is gone.
    void TearDown() override {
        for (TVXDocument* d : main->TamApplication->Documents)
            d->Saved = true;
        main.reset();
        MethodologyHooks().CheckBankReviewHeader = nullptr;
        MethodologyHooks().BuildBankValuationResult = nullptr;
        ShellServices() = {};
        ForgetProgramState();
    }
    // The program's sample templates of the protocol.
    void InstallSampleTemplates() {
        // Not part of SetUp, because one test needs a profile set in which neither of these two
        // names exists.
        InstallSystemProfiles(
            *main->VXReporter1,
            {{"BUZ Protokol"_vx, ReadBytes(std::string(TRX_TEMPLATE_DIR) + "/BUZ_Protokol.rtf")},
             {"BUZ Protokol SAO"_vx, ReadBytes(std::string(TRX_TEMPLATE_DIR) + "/BUZ_Protokol_SAO.rtf")}});
    }
    // Writes no file. A file name inside the temporary folder is enough for the appraisal to count
    // as saved and for the PDF to get its folder.
    void SaveReview() { review->FileName = TVXString((dir + "/odhad.tam").c_str()); }
    // Built from the current file name and protocol number, so call it after SaveReview and again
    // after changing the number.
    std::string ExpectedPdf() {
        return VXToUtf8(GetProtocolExportFileName(review, protocol->GetString("Číslo protokolu"_vx.c_str()),
                                                  TVXString(), ".pdf", true));
    }
    // An empty body is stored as an empty string, not as an RTF shell without text, so the header
    // counts as not set.
    static void SetPageText(const char* item, const std::string& body) {
        GetOptions(OPT_PAGE)->GetRichText(item)->SetRtfText(body.empty() ? std::string() : Rtf(body));
    }
    // Owns the window; the two pointers below are only borrowed and are not valid after TearDown
    // resets it.
    std::unique_ptr<TFMainWindow> main;
    TVXReview* review = nullptr;
    TVXDataObject* protocol = nullptr;
    std::string dir;
};

TEST_F(ProtocolCommands, TheReportTypeChoosesTheTemplate) {
    InstallSampleTemplates();
    for (uint8_t type : {0, 1, 2, 3}) {
        SCOPED_TRACE(static_cast<int>(type));
        protocol->SetByte("Typ zprávy"_vx.c_str(), type);
        // One file per type, so a PDF left by an earlier round cannot satisfy the checks of a
        // later one.
        const std::string pdf = dir + "/typ" + std::to_string(type) + ".pdf";
        ASSERT_TRUE(ExportProtocolPdf(review, protocol, TVXString(pdf.c_str())));
        // An export must take back whatever it pushed on the reporter's data stack, or the next
        // report would start with leftover data.
        EXPECT_EQ(main->VXReporter1->GetDataStack().Count(), 0u);
        const std::string text = PdfText(pdf);
        EXPECT_TRUE(Has(text, "Protokol o dohlídce č. 3")) << text;
        EXPECT_TRUE(Has(text, "Odhad č. 12/2026")) << text;
        EXPECT_TRUE(Has(text, "Rozestavěnost: 62,50 %")) << text;
        EXPECT_TRUE(Has(text, "Stavba pokračuje podle harmonogramu.")) << text;
        // A report of the kind with a buildings list prints its buildings in place of the rows.
        EXPECT_EQ(Has(text, "Svislé nosné konstrukce"), type != 2) << "the element rows: " << text;
        // Type 0 prints element rows only, type 1 rows and monitoring, type 2 neither, type 3 both
        // again. The heading and the defects text therefore appear or vanish together.
        const bool monitoring = type == 1 || type == 3;
        EXPECT_EQ(Has(text, "Stavební monitoring"), monitoring) << text;
        EXPECT_EQ(Has(text, "Chybí zábradlí schodiště."), monitoring) << text;
    }
}

TEST_F(ProtocolCommands, PdfQualityAndPageHeaders) {
    struct Quality {
        uint8_t option;
        int jpeg;
    };
    // Options 0, 2 and 4 must give what PdfJpegQuality returns for them; option 7 must leave the
    // default of a fresh TRichPdfSettings.
    for (const Quality& q : {Quality{0, PdfJpegQuality(0)}, Quality{2, PdfJpegQuality(2)},
                             Quality{4, PdfJpegQuality(4)}, Quality{7, TRichPdfSettings().JpegQuality}}) {
        GetOptions(OPT_PROGRAM)->SetByte("Kvalita PDF", q.option);
        EXPECT_EQ(ProtocolPdfSettings().JpegQuality, q.jpeg) << static_cast<int>(q.option);
    }

    // Two pages: a long evaluation.
    InstallSampleTemplates();
    // Eighty short paragraphs overflow the first page. The page count is asserted after each
    // export, before page 2 is read.
    std::string body;
    for (int i = 1; i <= 80; ++i)
        body += "\\pard Odstavec " + std::to_string(i) + ".\\par";
    protocol->GetRichText("Zhodnoceni")->SetRtfText(Rtf(body));
    struct Case {
        const char* first;
        const char* all;
        const char* page1;
        const char* page2;
    };
    // Without a first-page header the common one stands on both pages; with one, page 1 shows it
    // alone and page 2 returns to the common header.
    for (const Case& c : {Case{"", "Záhlaví všech stran", "Záhlaví všech stran", "Záhlaví všech stran"},
                          Case{"Záhlaví úvodní strany", "Záhlaví všech stran", "Záhlaví úvodní strany",
                               "Záhlaví všech stran"}}) {
        SCOPED_TRACE(c.first);
        SetPageText("HeaderFirst", *c.first ? std::string("\\pard ") + RtfText(c.first) + "\\par" : "");
        SetPageText("HeaderAll", std::string("\\pard ") + RtfText(c.all) + "\\par");
        const std::string pdf = dir + "/hlavicky.pdf";
        ASSERT_TRUE(ExportProtocolPdf(review, protocol, TVXString(pdf.c_str())));
        ASSERT_GE(std::stoi(RunCommand("pdfinfo '" + pdf + "' | awk '/^Pages:/{print $2}'")), 2);
        const std::string page1 = PdfText(pdf, 1), page2 = PdfText(pdf, 2);
        EXPECT_TRUE(Has(page1, c.page1)) << page1;
        EXPECT_TRUE(Has(page2, c.page2)) << page2;
        // Skipped for the first case: its common header belongs on page 1, and searching for its
        // empty first header would succeed on any page.
        if (*c.first) {
            EXPECT_FALSE(Has(page1, c.all)) << page1;
            EXPECT_FALSE(Has(page2, c.first)) << page2;
        }
    }
}

TEST_F(ProtocolCommands, ViewingOpensANewUnsavedDocument) {
    InstallSampleTemplates();
    // The protocol is serialised before and after viewing, so a change to any field that it writes
    // shows up as a byte difference.
    TMemoryStream before;
    protocol->Write(&before);
    const size_t documents = main->TamApplication->Documents.size();
    {
        MessageBoxRecorder boxes;
        EXPECT_TRUE(ViewProtocol(review, protocol));
        EXPECT_TRUE(boxes.Shown().empty());
    }
    // The command must restore the normal cursor before it returns.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    ASSERT_EQ(main->TamApplication->Documents.size(), documents + 1);
    auto* document = dynamic_cast<TVXTextDocument*>(main->TamApplication->ActiveDocument);
    ASSERT_NE(document, nullptr);
    // No file name and not saved: the view is a new document that the user still has to store.
    EXPECT_TRUE(document->FileName.IsEmpty());
    EXPECT_FALSE(document->Saved);
    auto* window = dynamic_cast<TFTextEditor*>(document->Window);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    const std::string pdf = dir + "/nahled.pdf";
    // The editor's content is printed to PDF so that the text can be judged by the same means as
    // an export.
    WriteRichPdf(window->VXRichText1->Editor().Document(), QString::fromStdString(pdf));
    EXPECT_TRUE(Has(PdfText(pdf), "Protokol o dohlídce č. 3"));
    TMemoryStream after;
    protocol->Write(&after);
    EXPECT_EQ(Bytes(after), Bytes(before)) << "the protocol is not changed";
}

TEST_F(ProtocolCommands, ATemplateThatGivesNothingIsReported) {
    // The only installed profile has a name other than the two protocol templates, so the report
    // finds nothing to print.
    InstallSystemProfiles(*main->VXReporter1,
                          {{"Jiná šablona"_vx, Rtf("\\pard Jiná\\par\\pard {\\v endtemplate}\\par")}});
    // The file name and the internal mailer are set so that mailing gets past its other conditions
    // and fails on the template alone.
    SaveReview();
    GetOptions(OPT_KOMUNIKACE)->SetBool("Pouzit interni e-mail", true);
    const size_t documents = main->TamApplication->Documents.size();
    for (bool mail : {false, true}) {
        SCOPED_TRACE(mail ? "mail" : "view");
        MessageBoxRecorder boxes;
        EXPECT_FALSE(mail ? MailProtocol(review, protocol) : ViewProtocol(review, protocol));
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, "Šablona dohlídky nevytvořila žádný text.");
        EXPECT_EQ(boxes.Shown()[0].title, "Chyba");
    }
    // A failed run must leave nothing behind: no extra document, no PDF and no mail window. The
    // direct export below returns false and creates no file either.
    EXPECT_EQ(main->TamApplication->Documents.size(), documents);
    EXPECT_FALSE(fs::exists(ExpectedPdf()));
    EXPECT_EQ(OpenMailWindow(), nullptr);
    EXPECT_FALSE(ExportProtocolPdf(review, protocol, TVXString((dir + "/nic.pdf").c_str())));
    EXPECT_FALSE(fs::exists(dir + "/nic.pdf"));
}

TEST_F(ProtocolCommands, MailGoesToTheContactWithTheBankInCopy) {
    InstallSampleTemplates();
    TestSmtpServer server(MakeTempDir("server"), {});
    ASSERT_TRUE(server.Running());
    {
        // The block closes the key and ends the registry object before any command reads the
        // address.
        TVXRegistry reg;
        reg.SetAccess(0x100);
        ASSERT_TRUE(reg.OpenKey(HKEY_LOCAL_MACHINE, kProductKey, true));
        reg.WriteString("BankEmail", "zajisteni@banka.example");
        reg.CloseKey();
    }
    TVXDataObject* k = GetOptions(OPT_KOMUNIKACE);
    k->SetString("Odesilatel email", "znalec@example.cz");
    k->SetString("SMTP server", "127.0.0.1");
    k->SetWord("SMTP port", static_cast<uint16_t>(server.Port()));
    k->SetBool("Pouzit interni e-mail", true);
    // Stored from the start but used only while "Activate internal" is on, so the cases can switch
    // it with one flag.
    GetOptions(OPT_PROGRAM)->SetString("Email internal", "interni@banka.example");

    // Never saved: refused before anything is written.
    {
        MessageBoxRecorder boxes;
        EXPECT_FALSE(MailProtocol(review, protocol));
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, "Vytvoření dohlídky se nezdařilo, protože odhad není uložen.");
        EXPECT_EQ(boxes.Shown()[0].title, "Chyba");
    }
    EXPECT_EQ(OpenMailWindow(), nullptr);

    // From here on the appraisal counts as saved, so a refusal must have another cause.
    SaveReview();
    // A date text whose end is no year for a file name: refused with the field named, nothing sent.
    const TVXString date = review->ReviewData.GetString("Datum vyhotovení"_vx.c_str());
    review->ReviewData.SetString("Datum vyhotovení"_vx.c_str(), "1.1.2020/../");
    {
        MessageBoxRecorder boxes;
        EXPECT_FALSE(MailProtocol(review, protocol));
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_NE(boxes.Shown()[0].text.find("Datum vyhotovení"), std::string::npos) << boxes.Shown()[0].text;
        EXPECT_EQ(boxes.Shown()[0].title, "Chyba");
    }
    EXPECT_EQ(OpenMailWindow(), nullptr);
    // The original date is put back so that the cases below can build a file name.
    review->ReviewData.SetString("Datum vyhotovení"_vx.c_str(), date);
    // A protocol number never leads out of the appraisal's folder.
    protocol->SetString("Číslo protokolu"_vx.c_str(), "../3");
    // The envelope holds the sender followed by each recipient, one per line; copy recipients are
    // listed like the others.
    struct Case {
        const char* contact;
        bool internal;
        const char *to, *copy, *envelope;
    };
    // With a contact the bank gets the copy. Without one the bank becomes the recipient and the
    // copy stays empty. With the internal flag the internal address takes the bank's place.
    const Case cases[] = {
        {"klient@example.cz", false, "klient@example.cz", "zajisteni@banka.example",
         "znalec@example.cz\nklient@example.cz\nzajisteni@banka.example\n"},
        {"", false, "zajisteni@banka.example", "", "znalec@example.cz\nzajisteni@banka.example\n"},
        {"", true, "interni@banka.example", "", "znalec@example.cz\ninterni@banka.example\n"},
    };
    int sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.contact) + (c.internal ? " internal" : ""));
        review->ReviewData.SetString("Kontakt.Email", c.contact);
        GetOptions(OPT_PROGRAM)->SetBool("Activate internal", c.internal);
        {
            MessageBoxRecorder boxes;
            EXPECT_TRUE(MailProtocol(review, protocol));
            // The text after << is evaluated only on failure, so front() is not called on an empty
            // list.
            EXPECT_TRUE(boxes.Shown().empty()) << boxes.Shown().front().text;
        }
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        const std::string pdf = ExpectedPdf();
        // The number "../3" must not move the file up one folder, yet the printed document still
        // shows it unchanged.
        EXPECT_EQ(fs::path(pdf).parent_path(), fs::path(dir));
        ASSERT_TRUE(fs::exists(pdf)) << pdf;
        EXPECT_TRUE(Has(PdfText(pdf), "Protokol o dohlídce č. ../3"));
        TFMail* w = OpenMailWindow();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->Komu->text().toStdString(), c.to);
        EXPECT_EQ(w->Kopie->text().toStdString(), c.copy);
        EXPECT_EQ(w->Predmet->text(), QString::fromUtf8("Stavby Tábor s.r.o. - Dohlídka - PDF soubor"));
        EXPECT_EQ(VXToUtf8(w->AttachmentList()), pdf);
        QTest::mouseClick(w->Odeslat, Qt::LeftButton);
        // Sending runs in its own thread; the wait keeps the event loop going until the window has
        // let go of it, for at most 20 seconds. Only then is the send state final.
        ASSERT_TRUE(QTest::qWaitFor([w] { return w->MailThread.isNull(); }, 20000));
        EXPECT_EQ(w->SendState, kMailSent) << w->Status->text().toStdString();
        // Counted up before comparing, so the first case expects one message and reads envelope 1
        // and msg-1.eml.
        ASSERT_EQ(server.MessageCount(), ++sent);
        EXPECT_EQ(server.Envelope(sent), c.envelope);
        // The summary lists the subject, the copy address or "None", the body and the attachment's
        // file name without its folder.
        EXPECT_EQ(JudgedMessage(server.Dir() + "/msg-" + std::to_string(sent) + ".eml"),
                  std::string("Stavby Tábor s.r.o. - Dohlídka - PDF soubor\n") + (*c.copy ? c.copy : "None") +
                      "\nAutomatický e-mail z programu Tamvaronix\n" + fs::path(pdf).filename().string() +
                      "\n");
        // The next case must get a new mail window, so this one has to be gone before the loop
        // goes on.
        w->Close();
        ASSERT_TRUE(QTest::qWaitFor([] { return OpenMailWindow() == nullptr; }, 5000));
    }
}

TEST_F(ProtocolCommands, AFailingSendIsReported) {
    InstallSampleTemplates();
    SaveReview();
    // With the internal mailer off, the message is handed to the xdg-email command.
    GetOptions(OPT_KOMUNIKACE)->SetBool("Pouzit interni e-mail", false);
    const std::string bin = MakeTempDir("bin");
    const QByteArray oldPath = qgetenv("PATH");
    // The temporary folder comes first, so the stub below is found before an installed xdg-email,
    // while the system tools stay reachable.
    qputenv("PATH", QByteArray(bin.c_str()) + ":/usr/bin:/bin");
    WriteBytes(bin + "/xdg-email", "#!/bin/sh\nexit 3\n");
    // Without the execute permission the stub could not be started, and its exit code 3 would
    // never be seen.
    fs::permissions(bin + "/xdg-email", fs::perms::owner_all);
    {
        MessageBoxRecorder boxes;
        EXPECT_FALSE(MailProtocol(review, protocol));
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, "Odeslání e-mailu se nezdařilo. Nespecifikovaná chyba.");
        EXPECT_EQ(boxes.Shown()[0].title, "Chyba");
    }
    qputenv("PATH", oldPath);
    // The PDF is written before the hand-over to the mailer, and a failed send does not remove it.
    EXPECT_TRUE(fs::exists(ExpectedPdf())) << "the PDF stays";
}

} // namespace
