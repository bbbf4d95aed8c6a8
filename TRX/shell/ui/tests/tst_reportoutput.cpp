// The report of an appraisal from a methodology template of profile files written here: generated
// text, preview and edit windows, printing to PDF files, RTF and PDF outputs judged by poppler and
// LibreOffice, the print dialog, the calculation sheet and the text and picture documents.

#include "CatalogueRegistry.h"
#include "DecreeMethodologies.h"
#include "EstimateData.h"
#include "FotoEditorFrame.h"
#include "FotoEditorMDI.h"
#include "Grab.h"
#include "HeaderFooterFields.h"
#include "MainWindow.h"
#include "MarketMethodologies.h"
#include "Method.h"
#include "ModelRegistration.h"
#include "Object.h"
#include "Objekt.h"
#include "ObjektWindow.h"
#include "Options.h"
#include "Posudek.h"
#include "ProgramTestSetup.h"
#include "RecordTables.h"
#include "ReportOutput.h"
#include "ReportText.h"
#include "Review.h"
#include "RichDocument.h"
#include "RichFormat.h"
#include "RichPagePainter.h"
#include "RichPages.h"
#include "RichText.h"
#include "RichTextGlobals.h"
#include "ServerLibrary.h"
#include "SouborProfilu.h"
#include "SystemProfiles.h"
#include "TestUtils.h"
#include "TextDocument.h"
#include "TextEditorFrame.h"
#include "Tisk.h"
#include "TiskDialog.h"
#include "VXAppStatus.h"
#include "VXButton.h"
#include "VXConfig.h"
#include "VXConsistList.h"
#include "VXControlsInit.h"
#include "VXDataClassObject.h"
#include "VXException.h"
#include "VXGroupBox.h"
#include "VXImageScrollBox.h"
#include "VXIntEdit.h"
#include "VXMessageBox.h"
#include "VXReporter.h"
#include "VXRichText.h"
#include "VXStream.h"
#include "VXStringEdit.h"
#include "WPRichText.h"
#include "WidgetTestUtils.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>
#include <QUrl>

#include <csignal>
#include <filesystem>
#include <functional>
#include <regex>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace testutils;
namespace fs = std::filesystem;

namespace {

// While it lives, every write past the first few bytes of a file fails as on a full disk; unlike a
// read-only folder this holds for the superuser too.
class DiskFull {
public:
    // The kernel answers a write beyond the limit with SIGXFSZ, which ends the process by default.
    // It is ignored before the limit drops, so the write fails with an error code that the program
    // can handle.
    DiskFull() {
        getrlimit(RLIMIT_FSIZE, &old_);
        handler_ = std::signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit becomes 16 bytes. The hard limit keeps its value, because an
        // ordinary user could not raise it again in the destructor.
        const rlimit small{16, old_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &small);
    }
    // Undone in reverse order: the limit goes up before the old handler returns, so a late write
    // never meets the small limit with the signal active.
    ~DiskFull() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, handler_);
    }
    // A copy would restore the limit and the handler a second time, possibly while another object
    // still needs them lowered.
    DiskFull(const DiskFull&) = delete;
    DiskFull& operator=(const DiskFull&) = delete;

private:
    rlimit old_{};
    void (*handler_)(int) = nullptr;
};

TVXString Vx(const std::string& s) {
    return Utf8ToVX(s.c_str());
}

// RTF text of UTF-8: every non-ASCII character as its cp1250 escape.
std::string Esc(const std::string& utf8) {
    // Converted first so that one character is one byte: "á" is two bytes in UTF-8 but the single
    // byte E1 here, and comes out as \'e1.
    const TVXString cp = Vx(utf8);
    std::string out;
    for (uint32_t i = 0; i < cp.Length(); ++i) {
        // Plain char may be signed; E1 would then be negative, pass the test below 0x80 and go out
        // unescaped.
        const auto c = static_cast<unsigned char>(cp[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\'%02x", c);
            out += buf;
        }
    }
    return out;
}

// The code page and the font's character set in the header have to agree with the escapes of Esc.
// Braces and backslashes of the body are ASCII and pass unchanged, so callers write real RTF
// commands.
std::string Rtf(const std::string& body) {
    return "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset238 Arial;}}" + Esc(body) + "}";
}

// The error output is joined to the normal one, so a failed tool explains itself in the message of
// the check that prints the text.
std::string Tool(const std::string& command) {
    return RunCommand(command + " 2>&1");
}

// Page 0 means the whole file; page 2 adds "-f 2 -l 2", the first and the last page to read. The
// final dash sends the text to the standard output.
std::string PdfText(const std::string& pdf, int page = 0) {
    const std::string pages = page ? " -f " + std::to_string(page) + " -l " + std::to_string(page) : "";
    return Tool("pdftotext -layout" + pages + " '" + pdf + "' -");
}

// A missing or damaged file gives no "Pages:" line and so -1, which equals no expected number of
// pages.
int PdfPages(const std::string& pdf) {
    std::smatch m;
    const std::string info = Tool("pdfinfo '" + pdf + "'");
    return std::regex_search(info, m, std::regex("Pages:\\s+(\\d+)")) ? std::stoi(m[1]) : -1;
}

// The search goes on one character after each hit, so overlapping hits count too: "aa" is found
// twice in "aaa".
size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// The assertion leaves only this function, so with a wrong dialog nothing is chosen and the
// failure is recorded.
void Choose(QWidget* w, const std::string& path) {
    auto* dialog = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    testutils::ChooseFile(dialog, QString::fromStdString(path));
}

// The "emb" column of pdffonts, one entry a font.
std::vector<std::string> EmbeddedColumn(const std::string& listing) {
    std::vector<std::string> lines;
    std::istringstream in(listing);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    std::vector<std::string> column;
    // Fewer than two lines is an error message or no output. The empty result is a failure for the
    // caller, which checks for it separately.
    if (lines.size() < 2) return column;
    // The dashes under the header mark the columns; "emb" is the fourth.
    std::vector<std::pair<size_t, size_t>> spans;
    const std::string& dashes = lines[1];
    // Every run of dashes becomes a pair of start and length: "---- --" gives (0, 4) and (5, 2).
    // The cells are cut by these positions because font names and types can contain blanks
    // themselves.
    for (size_t i = 0; i < dashes.size();) {
        if (dashes[i] != '-') {
            ++i;
            continue;
        }
        const size_t start = i;
        while (i < dashes.size() && dashes[i] == '-')
            ++i;
        spans.emplace_back(start, i - start);
    }
    if (spans.size() < 4) return column;
    for (size_t l = 2; l < lines.size(); ++l) {
        // A line that ends before the column does has no complete cell and is passed over.
        if (lines[l].size() < spans[3].first + spans[3].second) continue;
        std::string cell = lines[l].substr(spans[3].first, spans[3].second);
        // A cell of blanks works too: nothing is found, so the first erase empties it, and npos +
        // 1 wraps round to 0 for the second.
        cell.erase(0, cell.find_first_not_of(' '));
        cell.erase(cell.find_last_not_of(' ') + 1);
        column.push_back(cell);
    }
    return column;
}

// Answers the copy-number field of headers as the header and footer evaluator will.
bool CopyField(const QString& name, int32_t, int32_t, QString& text) {
    // False says that the field is not ours and leaves the text untouched; only the copy number is
    // answered.
    if (name != "VYHOTOVENI") return false;
    text = VXToQString(CopyNumberText());
    return true;
}

// Has the signature that InsertFuncFce takes, so a template can call it by name and make the
// reporter fail in the middle of a run.
TVXDataObject* Boom(TDataStack*) {
    throw EVXException("Šablona je poškozena"_vx);
}

// Each of the two \pagebb paragraphs starts a page, so the report has three. The page counts,
// ranges and copies in the tests below rest on that. The bracketed names in hidden text are
// replaced by values.
const char* const kReport = "\\pard\\plain\\f0\\fs22 Posudek {\\v [Název]}\\par"
                            "\\pard Znalec {\\v [Vypracoval]}\\par"
                            "\\pard Cena {\\v [Kupni cena|-]}\\par"
                            "\\pard\\pagebb Strana dvě\\par"
                            "\\pard\\pagebb Strana tři\\par"
                            "\\pard {\\v endtemplate}\\par";

// A window of a valued object, as the object window of the valuation lists is one.
class TObjectWindow : public TVXChildForm, public IObjektWindow {
public:
    explicit TObjectWindow(TVXMethod* method) : method_(method) { Loaded(); }
    // Taken from the method and not stored separately, so the window's object and method always
    // belong together.
    TVXObject* Object() const override { return method_->Object; }
    TVXMethod* Method() const override { return method_; }

private:
    // Not owned: the test keeps the method and has to delete the window before it.
    TVXMethod* method_;
};

class ReportOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartProgramLibraries();
        BuildMethodologyCatalogue();
        InstallReportWindows();
        InstallRichPagePainter();
        dir = MakeTempDir("reports");
        GetOptions(OPT_ADRESAR)->SetString("Adresar", Vx(dir));
        // The value that [Vypracoval] prints on the "Znalec" line of the report.
        GetOptions(OPT_USER)->SetString("Vypracoval", Vx("Ing. Jan Novák"));
        main = std::make_unique<TFMainWindow>();
        main->TamApplication->SetRecoveryDir(Vx(MakeTempDir("recovery") + "/"));
        main->resize(900, 600);
        main->show();
        // The four templates serve different tests: the whole report, a fragment for the editors,
        // one that fails through Boom, and the calculation sheet. They go into the reporter of the
        // main window, which therefore has to exist already.
        WriteProfiles({{"Vyhlaska", Rtf(kReport)},
                       {"Zlomek", Rtf("\\pard Zlomek {\\v [Název]}\\par\\pard {\\v endtemplate}\\par")},
                       {"Chybna", Rtf("\\pard {\\v func(Boom)}\\par\\pard {\\v endtemplate}\\par")},
                       {"Kalkulace", Rtf("\\pard Objekt {\\v [Name]} stojí {\\v [Cena|-]}\\par"
                                         "\\pard {\\v endtemplate}\\par")}});
        // Makes func(Boom) in the template "Chybna" reach the function above.
        main->VXReporter1->InsertFuncFce(Boom, "Boom");
        printPdf = dir + "/tisk.pdf";
        // The printer writes to a PDF file, so what was printed can be counted and read with the
        // same tools as the PDF output, and no real printer is needed.
        main->Printer = std::make_unique<QPrinter>();
        main->Printer->setOutputFormat(QPrinter::PdfFormat);
        main->Printer->setOutputFileName(QString::fromStdString(printPdf));
    }
    void TearDown() override {
        main.reset();
        ForgetProgramState();
    }

    // The profile "Standardní" (1) with one variant of each template, written and read through the
    // profile files.
    void WriteProfiles(const std::vector<std::pair<std::string, std::string>>& templates) {
        std::vector<std::pair<TVXString, std::string>> named;
        // The names are copied without conversion, so a template name has to be ASCII; only the
        // bodies go through Esc.
        for (const auto& [name, rtf] : templates)
            named.emplace_back(TVXString(name.c_str()), rtf);
        InstallSystemProfiles(*main->VXReporter1, named);
    }

    TVXAppStatus& App() { return *main->TamApplication; }

    // A new decree appraisal in its report window, the active document.
    TVXReview* NewAppraisal(const char* title = "Rodinný dům Lhota") {
        // New makes its document the active one, which is where the appraisal is picked up. The
        // result is null if that document is of another kind, so callers check it.
        main->New();
        auto* review = dynamic_cast<TVXReview*>(App().ActiveDocument);
        if (review) {
            // This item name has accented letters and needs the program's encoding; "Kupni cena"
            // is ASCII and can be passed as it stands.
            review->ReviewData.SetString("Název"_vx.c_str(), Vx(title));
            review->ReviewData.SetDouble("Kupni cena", 1234567);
        }
        return review;
    }

    // Null when an appraisal or a picture is in front, or nothing at all.
    TVXTextDocument* ActiveText() { return dynamic_cast<TVXTextDocument*>(App().ActiveDocument); }

    // An empty body is stored as no text at all, without the RTF frame, so it counts as a missing
    // header. With an empty "HeaderFirst" page 1 then shows "HeaderAll".
    void SetHeader(const char* item, const std::string& body) {
        TWPRtfStorage* text = GetOptions(OPT_PAGE)->GetRichText(item);
        text->SetRtfText(body.empty() ? std::string() : Rtf(body));
    }

    // Prints the active document with the settings, confirming the dialog.
    void PrintWith(uint8_t range, const char* list, uint8_t sides, uint8_t copies) {
        // Registered before Print, which waits inside the dialog until this callback ends it.
        OnNextModal([=](QWidget* w) {
            auto* dialog = dynamic_cast<TFTisk*>(w);
            ASSERT_NE(dialog, nullptr);
            // The values go straight into the dialog's record, without the controls; the behaviour
            // of the controls has its own test, PrintDialog.
            dialog->DataObject->SetByte("ROZSAH", range);
            dialog->DataObject->SetString("VYBER", list);
            dialog->DataObject->SetByte("STRANKY", sides);
            dialog->DataObject->SetByte("POCET_KOPII", copies);
            dialog->done(mrOk);
        });
        main->Print();
    }

    std::unique_ptr<TFMainWindow> main;
    std::string dir;
    std::string printPdf;
};

// Each of the five options picks from its own table, and the rows mix the indexes so that two
// swapped tables would be noticed.
TEST(NumberSymbols, TablesOfTheOptions) {
    struct Case {
        uint8_t mul, div, dec, tis, cur;
        // A group of '\0' means that thousands are not separated, as in the "1234567.00" of
        // ReportTextFollowsTheOptions.
        char multiply, divide, decimal, group;
        const char* suffix; // cp1250
    } cases[] = {
        {0, 0, 0, 0, 0, '*', '/', ',', ' ', ",-"},
        {1, 1, 1, 1, 4, '\x95', ':', '.', '\0', ".00"},
        {2, 2, 0, 2, 1, '\xD7', '\xF7', ',', '.', ",\x96"},
        {3, 0, 0, 3, 2, '\xB7', '/', ',', ',', ",\x96\x96"},
        {0, 0, 0, 0, 3, '*', '/', ',', ' ', ",\x96  "},
        // Bytes outside a table (an older or hand-edited options file) take its first entry.
        {4, 3, 2, 4, 5, '*', '/', ',', ' ', ",-"},
        {255, 255, 255, 255, 255, '*', '/', ',', ' ', ",-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << int(c.mul) << int(c.div) << int(c.dec) << int(c.tis) << int(c.cur));
        const TNumberSymbols s = NumberSymbolsOf(c.mul, c.div, c.dec, c.tis, c.cur);
        EXPECT_EQ(s.Multiply, c.multiply);
        EXPECT_EQ(s.Divide, c.divide);
        EXPECT_EQ(s.Decimal, c.decimal);
        EXPECT_EQ(s.Group, c.group);
        EXPECT_EQ(s.WholeSuffix, TVXString(c.suffix));
    }
    // One centimetre is 1440 / 2.54 = 566.93 twips and the result is rounded to the nearest:
    // 1133.86 gives 1134, 1417.32 gives 1417 and 11905.51 gives 11906.
    EXPECT_EQ(CentimetresToTwips(2.0), 1134);
    EXPECT_EQ(CentimetresToTwips(2.5), 1417);
    EXPECT_EQ(CentimetresToTwips(21.0), 11906);
}

// Five pages are available. Range 0 ignores the list; range 1 keeps the list's order, takes "3-"
// to the last page and drops numbers out of range, so "4;2 9" gives 4, 2. Sides 1 keeps even pages
// and 2 odd ones, after the list is read: "1-4" with 2 leaves 1, 3.
TEST(PrintSettings, PagesAndPdfQuality) {
    struct Case {
        uint8_t range;
        const char* list;
        uint8_t sides;
        QList<int> pages;
    } cases[] = {
        {0, "", 0, {1, 2, 3, 4, 5}}, {0, "1", 0, {1, 2, 3, 4, 5}}, {1, "1, 3-4", 0, {1, 3, 4}},
        {1, "4;2 9", 0, {4, 2}},     {1, "3-", 0, {3, 4, 5}},      {1, "x, 0, -2", 0, {}},
        {0, "", 1, {2, 4}},          {0, "", 2, {1, 3, 5}},        {1, "1-4", 2, {1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        EXPECT_EQ(PrintPages(c.range, c.list, c.sides, 5), c.pages);
    }
    // Pairs of option and quality. Values past the table, such as 5 or 255, take 50, the same as
    // option 2, and not the first entry as the number symbols do.
    const int quality[][2] = {{0, 100}, {1, 75}, {2, 50}, {3, 25}, {4, 10}, {5, 50}, {255, 50}};
    for (const auto& q : quality)
        EXPECT_EQ(PdfJpegQuality(static_cast<uint8_t>(q[0])), q[1]) << q[0];
}

TEST(PdfPictures, QualityOfTheOptionReachesThePictures) {
    // A photograph-like picture: smooth gradients with noise.
    QImage photo(240, 180, QImage::Format_RGB32);
    // The noise costs bytes that depend strongly on the JPEG quality; a flat area would shrink to
    // almost nothing at either setting and the sizes could not be told apart.
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(
                x, y,
                qRgb((x * 255 / 240 + (x * y) % 37) & 255, (y * 255 / 180 + x % 23) & 255, (x ^ y) & 255));
    // The picture is encoded in memory and goes into the RTF as hexadecimal digits, the usual form
    // of \pict data.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(photo.save(&buffer, "PNG"));
    const std::string rtf =
        "{\\rtf1\\ansi \\pard {\\pict\\pngblip\\picw240\\pich180 " + png.toHex().toStdString() + "}\\par}";
    TRichDocument doc;
    ASSERT_TRUE(LoadRichText(doc, rtf, "RTF"));
    const std::string dir = MakeTempDir("kvalita");
    std::vector<uintmax_t> sizes;
    // The two ends of the scale, quality 100 and quality 10, so the difference in size is clear.
    for (uint8_t option : {0, 4}) {
        TRichPdfSettings settings;
        settings.JpegQuality = PdfJpegQuality(option);
        const std::string pdf = dir + "/q" + std::to_string(option) + ".pdf";
        WriteRichPdf(doc, QString::fromStdString(pdf), settings);
        sizes.push_back(fs::file_size(pdf));
    }
    EXPECT_GT(sizes[0], sizes[1]) << "the best quality keeps more of the picture";
}

TEST_F(ReportOutputTest, ReportTextFollowsTheOptions) {
    TVXReview* review = NewAppraisal();
    ASSERT_NE(review, nullptr);
    // 3.0 cm is 1700.8 twips and 1.5 cm is 850.4, which give the 1701 and 850 expected below. The
    // right margin is not set here and stays at 2 cm, 1134.
    GetOptions(OPT_PAGE)->SetDouble("Stranka LO", 3.0);
    GetOptions(OPT_PAGE)->SetDouble("Stranka HO", 1.5);
    // Left empty on purpose: page 1 must then take the common header, while the first footer set
    // below keeps page 1 different at the bottom.
    SetHeader("HeaderFirst", "");
    SetHeader("HeaderAll", "\\pard Hlavička stránky\\par");
    SetHeader("FooterFirst", "\\pard Patička první\\par");
    SetHeader("FooterAll", "\\pard Patička další\\par");
    TVXDataObject* print = GetOptions(OPT_PRINT);
    // Point, ".00" and no grouping together turn 1234567 into "1234567.00".
    print->SetByte("Symbol dec", 1);
    print->SetByte("Symbol cur", 4);
    print->SetByte("Symbol tis", 1);
    // The switch is global, so a run has to hand it back as it found it; otherwise one report
    // would change how later texts are read.
    const bool fontSwitch = Globals->DefaultFontReset;

    TVXRichText* text = GenerateReportText(main.get(), review);
    // The result is the main window's own text object, so the caller must not delete it.
    ASSERT_EQ(text, main->VXRichText1);
    // Whatever a run pushes it has to take off again, or the next template would look its fields
    // up in data of this appraisal.
    EXPECT_EQ(main->VXReporter1->GetDataStack().Count(), 0u);
    EXPECT_EQ(Globals->DefaultFontReset, fontSwitch);
    const TRichDocument& doc = text->Editor().Document();
    // A4 in twips, 21.0 by 29.7 cm.
    EXPECT_EQ(doc.Page.PaperWidth, 11906);
    EXPECT_EQ(doc.Page.PaperHeight, 16838);
    EXPECT_EQ(doc.Page.MarginLeft, 1701);
    EXPECT_EQ(doc.Page.MarginTop, 850);
    EXPECT_EQ(doc.Page.MarginRight, 1134);
    const std::string visible = VisibleText(doc.Body()).toStdString();
    EXPECT_NE(visible.find("Posudek Rodinný dům Lhota"), std::string::npos) << visible;
    EXPECT_NE(visible.find("Znalec Ing. Jan Novák"), std::string::npos) << visible;
    EXPECT_NE(visible.find("Cena 1234567.00"), std::string::npos) << visible;

    // On the pages: the odd-page header on page 1 too, the first page's own footer.
    ASSERT_TRUE(main->PDFCreate(Vx(dir + "/zahlavi.pdf"), true));
    const std::string pdf = dir + "/zahlavi.pdf";
    ASSERT_EQ(PdfPages(pdf), 3);
    const std::string first = PdfText(pdf, 1), second = PdfText(pdf, 2);
    EXPECT_NE(first.find("Hlavička stránky"), std::string::npos) << first;
    EXPECT_NE(first.find("Patička první"), std::string::npos) << first;
    EXPECT_NE(second.find("Hlavička stránky"), std::string::npos) << second;
    EXPECT_NE(second.find("Patička další"), std::string::npos) << second;
    EXPECT_NE(first.find("1234567.00"), std::string::npos) << first;

    // Printing uses the symbols of the options as they are now, not those of the last run.
    print->SetByte("Symbol dec", 0);
    print->SetByte("Symbol cur", 0);
    print->SetByte("Symbol tis", 0);
    PrintWith(0, "", 0, 1);
    const std::string printed = PdfText(printPdf, 1);
    // The same number with the first entry of each table: blanks between the thousands and ",-" at
    // the end.
    EXPECT_NE(printed.find("1 234 567,-"), std::string::npos) << printed;
}

TEST_F(ReportOutputTest, FailedRunsLeaveNothingOnTheStack) {
    TVXReview* review = NewAppraisal();
    TVXReporter& r = *main->VXReporter1;
    const bool fontSwitch = Globals->DefaultFontReset;
    // No variant for the template: nothing, and the commands say so.
    review->Methodology->ReportTemplate = "Chybi";
    // A missing template is an answer, not an exception: null comes back and the calling command
    // shows its own message.
    EXPECT_EQ(GenerateReportText(main.get(), review), nullptr);
    EXPECT_EQ(r.GetDataStack().Count(), 0u);
    {
        MessageBoxRecorder boxes;
        main->BPreviewClick();
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, "Nelze zobrazit výpočet odhadu. ");
        EXPECT_EQ(boxes.Shown()[0].title, "Chyba");
        EXPECT_FALSE(main->PDFCreate(Vx(dir + "/nic.pdf"), true));
        // The recorder still holds the message of the preview, so the one from the PDF is the
        // last.
        EXPECT_EQ(boxes.Shown().back().text, "Nelze vytvořit výstup odhadu ve formátu PDF. ");
        EXPECT_FALSE(fs::exists(dir + "/nic.pdf"));
    }
    // The template processor raises: the failure passes on with the stack empty and the switch back.
    review->Methodology->ReportTemplate = "Chybna";
    EXPECT_THROW(GenerateReportText(main.get(), review), EVXException);
    EXPECT_EQ(r.GetDataStack().Count(), 0u);
    EXPECT_EQ(Globals->DefaultFontReset, fontSwitch);
    // The fragment path runs the same failing template and has to clean up after itself in the
    // same way.
    EXPECT_THROW(GenerateTemplateFragment(main.get(), "Chybna"), EVXException);
    EXPECT_EQ(r.GetDataStack().Count(), 0u);
    // A good run after the failures shows that the reporter can still be used. It also puts the
    // template name back on the methodology, which later tests use as well.
    review->Methodology->ReportTemplate = "Vyhlaska";
    EXPECT_NE(GenerateReportText(main.get(), review), nullptr);
}

TEST_F(ReportOutputTest, NoTemplateFieldPrintsAPassword) {
    TVXDataObject* mail = GetOptions(OPT_KOMUNIKACE);
    mail->SetString("SMTP heslo", "Smtp-Tajne-41");
    mail->SetString("KN heslo", "Kn-Tajne-42");
    // A harmless value from the same record. Its appearance in the output shows that the template
    // did reach these options, so the missing passwords are not just the result of empty text.
    mail->SetString("KN uzivatel", "odhadce7");
    // A template (a user's may lie in the all-users folder) that names the passwords.
    WriteProfiles({{"Hesla", testutils::ReadBytes(std::string(TRX_TEST_SOURCE_DIR) +
                                                  "/tests/data/template-prints-password.rtf")}});
    TVXReview* review = NewAppraisal();
    // The methodology is shared by the tests: its template is put back whatever happens here.
    struct TTemplateBack {
        // Done in a destructor because a failed ASSERT leaves the test at once and would skip a
        // plain statement at the end.
        TVXReview* review;
        ~TTemplateBack() { review->Methodology->ReportTemplate = "Vyhlaska"; }
    } back{review};
    review->Methodology->ReportTemplate = "Hesla";
    TVXRichText* text = GenerateReportText(main.get(), review);
    ASSERT_NE(text, nullptr);
    const std::string visible = VisibleText(text->Editor().Document().Body()).toStdString();
    EXPECT_NE(visible.find("U=odhadce7"), std::string::npos) << visible;
    // "Tajne" is part of both passwords, so one search covers the two.
    EXPECT_EQ(visible.find("Tajne"), std::string::npos) << visible;
    ASSERT_TRUE(main->PDFCreate(Vx(dir + "/hesla.pdf"), true));
    const std::string pdf = PdfText(dir + "/hesla.pdf");
    EXPECT_NE(pdf.find("odhadce7"), std::string::npos) << pdf;
    EXPECT_EQ(pdf.find("Tajne"), std::string::npos) << pdf;
    // The options themselves keep them.
    EXPECT_EQ(VXToUtf8(mail->GetString("SMTP heslo")), "Smtp-Tajne-41");
    // Reading them back shows that hiding works on the way to the template and does not erase the
    // stored values.
    EXPECT_EQ(VXToUtf8(mail->GetString("KN heslo")), "Kn-Tajne-42");
    EXPECT_EQ(main->VXReporter1->GetDataStack().Count(), 0u);
}

TEST_F(ReportOutputTest, TemplateFragmentsForTheEditors) {
    ASSERT_TRUE(TFTextEditorFrame::TemplateFragmentHook());
    // Has to come before NewAppraisal: the fragment takes its values from the active document, and
    // without one there is nothing to fill in.
    EXPECT_EQ(TFTextEditorFrame::TemplateFragmentHook()("Zlomek"), nullptr) << "no active document";
    NewAppraisal("Chata Borovice");
    // The caller owns the fragment, unlike the report text, which belongs to the main window.
    std::unique_ptr<TWPRichText> fragment = TFTextEditorFrame::TemplateFragmentHook()("Zlomek");
    ASSERT_NE(fragment, nullptr);
    EXPECT_NE(VisibleText(fragment->Body()).indexOf("Zlomek Chata Borovice"), -1);
    EXPECT_EQ(main->VXReporter1->GetDataStack().Count(), 0u);
    // An unknown template gives null, while one that fails inside throws, as the test before last
    // shows with "Chybna".
    EXPECT_EQ(GenerateTemplateFragment(main.get(), "Neni"), nullptr);
}

TEST_F(ReportOutputTest, PreviewAndEditWindows) {
    TVXReview* review = NewAppraisal();
    main->BPreviewClick();
    TVXTextDocument* preview = ActiveText();
    ASSERT_NE(preview, nullptr);
    // The link back to the appraisal tells which document the generated text came from.
    EXPECT_EQ(preview->Source(), review);
    // A preview counts as the first copy, so a copy-number field shows 1 in it.
    EXPECT_EQ(CopyNumberText(), TVXString("1"));
    auto* window = dynamic_cast<TFTextEditor*>(preview->Window);
    ASSERT_NE(window, nullptr);
    // Mode 1 is the read-only preview and mode 0 the editable window; the checks on the editor
    // below follow the same split.
    EXPECT_EQ(window->Mode(), 1);
    EXPECT_TRUE(window->VXRichText1->Internal()->isReadOnly());
    EXPECT_NE(window->VXRichText1->Internal()->toPlainText().indexOf("Posudek Rodinný dům Lhota"), -1);
    window->resize(700, 500);
    ExpectPicture(window, "preview");

    // Edit of an appraisal without an RTF file: an editable window.
    App().ChangeActiveWnd(review->Window);
    main->BEditClick();
    auto* edited = dynamic_cast<TFTextEditor*>(ActiveText()->Window);
    ASSERT_NE(edited, nullptr);
    EXPECT_EQ(edited->Mode(), 0);
    EXPECT_FALSE(edited->VXRichText1->Internal()->isReadOnly());

    // With the RTF file beside the saved appraisal: No opens the stored file as it is.
    review->WriteToFile(Vx(dir + "/dum.pos"));
    const std::string rtf = dir + "/dum.rtf";
    // A text that the template never produces, so it is clear afterwards whether the stored file
    // or a new report was opened.
    WriteBytes(rtf, Rtf("\\pard Upravená verze\\par"));
    App().ChangeActiveWnd(review->Window);
    {
        MessageBoxRecorder boxes(IDNO);
        main->BEditClick();
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].title, "Dotaz");
        // Only the beginning is compared, because the message may go on after the question.
        EXPECT_EQ(
            boxes.Shown()[0].text.rfind("Soubor " + rtf + " již existuje.\r\n\r\nPřejete si jej přepsat?", 0),
            0u);
    }
    TVXTextDocument* stored = ActiveText();
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(VXToUtf8(stored->FileName), rtf);
    TRichDocument opened;
    // The document's stored text is parsed again instead of reading the window, so this checks
    // what would be saved.
    ASSERT_TRUE(LoadRichText(opened, stored->RichText()->RtfText(), "RTF"));
    EXPECT_EQ(VisibleText(opened.Body()).trimmed(), QString::fromUtf8("Upravená verze"));

    // Cancel does nothing; Yes writes the new text over the file and keeps the old one as ".bak".
    App().ChangeActiveWnd(review->Window);
    const int documents = App().GetDocumentCount();
    {
        MessageBoxRecorder boxes(IDCANCEL);
        main->BEditClick();
    }
    EXPECT_EQ(App().GetDocumentCount(), documents);
    // The window showing the stored file is closed first, so the document found after Yes must be
    // the new one.
    stored->Window->Close();
    QTest::qWait(20);
    App().ChangeActiveWnd(review->Window);
    {
        MessageBoxRecorder boxes(IDYES);
        main->BEditClick();
    }
    TVXTextDocument* fresh = ActiveText();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(VXToUtf8(fresh->FileName), rtf);
    EXPECT_TRUE(fresh->Saved);
    // The words stop before their accented letter, because RTF may write that letter as an escape;
    // "Rodinn" and "Upraven" can be found in the raw bytes.
    EXPECT_NE(ReadBytes(rtf).find("Rodinn"), std::string::npos);
    EXPECT_NE(ReadBytes(dir + "/dum.bak").find("Upraven"), std::string::npos);
}

// Null for no window and also for a window whose parent is not an MDI frame, so one check by the
// caller covers both.
QMdiSubWindow* SubWindowOf(TVXForm* window) {
    return window ? qobject_cast<QMdiSubWindow*>(window->FormWidget()->parentWidget()) : nullptr;
}

// Button and label texts carry "&" before the shortcut letter, which differs between translations.
// The parameter is a copy, so removing in place does not touch the caller's text.
QString Plain(QString text) {
    return text.remove('&');
}

TEST_F(ReportOutputTest, ReportWindowAndPreviewFillTheAreaAndQtsDialogsSpeakCzech) {
    TVXReview* review = NewAppraisal();
    ASSERT_NE(review, nullptr);
    QMdiSubWindow* report = SubWindowOf(review->Window);
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(report->isMaximized());
    // The frame's geometry is relative to the viewport, so it can be compared with the viewport's
    // own rectangle.
    EXPECT_EQ(report->geometry(), main->MdiArea->viewport()->rect()) << "the report window fills the area";
    EXPECT_TRUE(main->grab().save(GrabPath("report_window_maximised.png")));

    // Another appraisal saved under a name of its own and closed again: its name is proposed
    // nowhere afterwards.
    {
        TVXReview* other = NewAppraisal("Jiný dům");
        ASSERT_NE(other, nullptr);
        OnNextModal([&](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            ASSERT_NE(dialog, nullptr);
            dialog->selectFile(QString::fromStdString(dir + "/jiny.pos"));
            // accept is protected in QFileDialog but public in its base QDialog; the call is
            // virtual, so the file dialog's own version still runs.
            static_cast<QDialog*>(dialog)->accept();
        });
        ASSERT_TRUE(main->SaveReviewAs(other));
        other->Window->Close();
        QTest::qWait(20);
        // Closed windows are deleted through a posted event. Sending it here makes the MDI area
        // drop the window before the windows are counted.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        main->MdiArea->setActiveSubWindow(report);
        QApplication::processEvents();
        ASSERT_EQ(main->MdiArea->subWindowList().size(), 1);
        EXPECT_EQ(App().ActiveDocument, review);
    }

    // The preview opens maximised over it; the window list switches between the two.
    main->BPreviewClick();
    TVXTextDocument* preview = ActiveText();
    ASSERT_NE(preview, nullptr);
    QMdiSubWindow* shown = SubWindowOf(preview->Window);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isMaximized());
    EXPECT_EQ(shown->geometry(), main->MdiArea->viewport()->rect());
    EXPECT_EQ(main->MdiArea->activeSubWindow(), shown);
    EXPECT_EQ(main->MdiArea->subWindowList().size(), 2);
    EXPECT_TRUE(main->grab().save(GrabPath("preview_maximised.png")));

    // "Výstup do PDF ..." of the preview (a text without a name) asks in the folder of appraisals,
    // in Czech.
    ASSERT_TRUE(InstallQtTranslation()) << "qtbase_cs.qm missing: scripts/setup.sh installs it";
    // The proposed name starts as "?" because an empty one is expected: if the edit field were not
    // found, the check would fail instead of passing by accident.
    QString save, cancel, label, folder, title, proposed = "?";
    OnNextModal([&](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        // An unexpected dialog is closed before the assertion, since the assertion only leaves the
        // lambda and the modal loop would wait for ever.
        if (!dialog) w->close();
        ASSERT_NE(dialog, nullptr) << w->metaObject()->className() << " " << w->windowTitle().toStdString();
        dialog->resize(700, 450);
        // These are the object names inside Qt's own file dialog; a native dialog of the desktop
        // has no such children.
        auto* box = dialog->findChild<QDialogButtonBox*>("buttonBox");
        auto* name = dialog->findChild<QLabel*>("fileNameLabel");
        if (box && box->button(QDialogButtonBox::Save))
            save = Plain(box->button(QDialogButtonBox::Save)->text());
        if (box && box->button(QDialogButtonBox::Cancel))
            cancel = Plain(box->button(QDialogButtonBox::Cancel)->text());
        if (name) label = Plain(name->text());
        folder = dialog->directory().absolutePath();
        title = dialog->windowTitle();
        if (auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit")) proposed = edit->text();
        EXPECT_TRUE(dialog->grab().save(GrabPath("pdf_dialog_czech.png")));
        // Comes last: once the dialog is rejected, MPDFClick goes on and the dialog's widgets can
        // no longer be read.
        dialog->reject();
    });
    main->MPDFClick();
    // The translation belongs to the whole application, so it is removed before the checks, none
    // of which could then leave it behind for other tests.
    RemoveQtTranslation();
    EXPECT_EQ(save, QString::fromUtf8("Uložit"));
    EXPECT_EQ(cancel, QString::fromUtf8("Zrušit"));
    EXPECT_EQ(label, QString::fromUtf8("Název souboru:"));
    EXPECT_EQ(title, QString::fromUtf8("Výstup do PDF"));
    // A text without a name proposes none, not that of an appraisal saved before.
    EXPECT_EQ(proposed, QString());
    EXPECT_EQ(folder, QString::fromStdString(dir));
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_NE(entry.path().extension(), ".pdf") << "cancelled, nothing is written";

    main->MdiArea->setActiveSubWindow(report);
    EXPECT_EQ(App().ActiveDocument, review);
    EXPECT_TRUE(report->isMaximized());
}

TEST_F(ReportOutputTest, PrintingCopiesRangesAndSides) {
    NewAppraisal();
    // With both first-page texts empty, the copy number in "HeaderAll" appears on every page, so
    // it can be counted page by page.
    SetHeader("HeaderFirst", "");
    SetHeader("FooterFirst", "");
    SetHeader("HeaderAll", "\\pard Vyhotovení č. {\\field{\\*\\fldinst VYHOTOVENI}{\\fldrslt 0}}\\par");
    // The earlier hook is returned and put back after the loop, before the part with "Storno".
    const TWPFieldGetText before = SetWPFieldGetText(&CopyField);
    CopyNumberText() = "1";

    PrintWith(0, "", 0, 3);
    // Three pages in three copies.
    ASSERT_EQ(PdfPages(printPdf), 9);
    const std::string all = PdfText(printPdf);
    for (const char* copy : {"Vyhotovení č. 1", "Vyhotovení č. 2", "Vyhotovení č. 3"})
        EXPECT_EQ(Count(all, copy), 3u) << copy << "\n" << all;
    // Page 4 is the first page of the second copy: copies are printed one whole set after another,
    // not page by page.
    EXPECT_NE(PdfText(printPdf, 4).find("Vyhotovení č. 2"), std::string::npos);
    EXPECT_EQ(CopyNumberText(), TVXString("1")) << "the copy number is restored";

    // The report has pages 1 to 3. Even sides leave page 2 alone; odd sides leave 1 and 3, which
    // in two copies make 4. "3, 1" prints in the order of the list, so "Strana tři" comes first.
    // No copies, or an empty list, print nothing.
    struct Case {
        uint8_t range;
        const char* list;
        uint8_t sides;
        uint8_t copies;
        int pages; // -1: nothing printed
        const char* firstPage;
    } cases[] = {
        {1, "2-3", 0, 1, 2, "Strana dvě"},  {0, "", 1, 1, 1, "Strana dvě"}, {0, "", 2, 2, 4, "Posudek"},
        {1, "3, 1", 0, 1, 2, "Strana tři"}, {0, "", 0, 0, -1, ""},          {1, "", 0, 1, -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.list << " sides " << int(c.sides) << " copies " << int(c.copies));
        // The file of the previous row must go, or the rows that print nothing would still find
        // one.
        fs::remove(printPdf);
        PrintWith(c.range, c.list, c.sides, c.copies);
        if (c.pages < 0) {
            EXPECT_FALSE(fs::exists(printPdf));
            continue;
        }
        EXPECT_EQ(PdfPages(printPdf), c.pages);
        EXPECT_NE(PdfText(printPdf, 1).find(c.firstPage), std::string::npos);
    }
    SetWPFieldGetText(before);

    // "Storno" prints nothing; the dialog answers 3 (abort), not Cancel.
    fs::remove(printPdf);
    int answer = -1;
    OnNextModal([&](QWidget* w) {
        auto* dialog = dynamic_cast<TFTisk*>(w);
        dialog->BStorno->click();
        // Read inside the callback, while the dialog still exists; Print does not pass the answer
        // on.
        answer = dialog->result();
    });
    main->Print();
    EXPECT_EQ(answer, mrAbort);
    EXPECT_FALSE(fs::exists(printPdf));
}

TEST_F(ReportOutputTest, PrintingATextDocument) {
    // Without an active document: the warning and nothing else.
    {
        MessageBoxRecorder boxes;
        main->Print();
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, "Dokument nelze vytisknout. Není aktivní žádný dokument.");
    }
    // A text on letter paper prints on A4.
    const std::string rtf = dir + "/dopis.rtf";
    // 12240 by 15840 twips is 8.5 by 11 inches, so A4 in the output can only come from the
    // printing.
    WriteBytes(rtf, "{\\rtf1\\ansi\\paperw12240\\paperh15840 \\pard Dopis klientovi\\par}");
    main->OpenFileAs(Vx(rtf), kDocText, false);
    ASSERT_NE(ActiveText(), nullptr);
    PrintWith(0, "", 0, 1);
    EXPECT_NE(PdfText(printPdf).find("Dopis klientovi"), std::string::npos);
    // pdfinfo adds the name of the paper to the page size when it recognises it.
    EXPECT_NE(Tool("pdfinfo '" + printPdf + "'").find("(A4)"), std::string::npos)
        << Tool("pdfinfo " + printPdf);
}

// With no editor window to take it from, printing and the PDF use the document's stored text.
TEST_F(ReportOutputTest, ATextDocumentWithoutItsWindow) {
    // Built by hand and entered both in the list and as the active document, because opening it
    // through the main window would also create an editor.
    auto* text = new TVXTextDocument();
    text->RichText()->SetRtfText("{\\rtf1\\ansi \\pard Zapis z prohlidky bez okna\\par}");
    App().Documents.push_back(text);
    App().ActiveDocument = text;
    // Confirms the starting point: if an editor were found, the test would pass without using the
    // stored text.
    ASSERT_EQ(GetTextEditorRichText(text), nullptr);
    PrintWith(0, "", 0, 1);
    EXPECT_NE(PdfText(printPdf).find("Zapis z prohlidky bez okna"), std::string::npos);
    const std::string pdf = dir + "/bez-okna.pdf";
    MessageBoxRecorder boxes;
    EXPECT_TRUE(main->PDFCreate(Vx(pdf), true));
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_NE(PdfText(pdf).find("Zapis z prohlidky bez okna"), std::string::npos);
}

TEST_F(ReportOutputTest, PrintDialog) {
    // Kept for the whole test, since the dialog works on the record that belongs to these
    // settings.
    auto settings = RegisterTisk();
    TVXDataObject* record = settings->Record();
    // The form takes its record while it is being constructed, so this has to come before the
    // dialog.
    SetNextFormData(record, nullptr);
    TFTisk dialog(main.get());
    EXPECT_EQ(dialog.windowTitle(), "Tisk");
    dialog.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_TRUE(dialog.RozsahVse->isChecked());
    EXPECT_TRUE(dialog.StrankyVse->isChecked());
    EXPECT_EQ(dialog.PocetKopii->text(), "1");
    // Typing a sheet list chooses the listed sheets at once.
    dialog.Vyber->setFocus();
    // Real key events are used, because setting the text directly would pass by the reaction to
    // typing that switches the range.
    QTest::keyClicks(dialog.Vyber, "2-3");
    EXPECT_EQ(record->GetByte("ROZSAH"), 1);
    EXPECT_TRUE(dialog.RozsahListy->isChecked());
    ExpectPicture(&dialog, "tisk");
    // "Možnosti" sets up the printer and the dialog stays.
    QPrinter printer;
    dialog.Printer = &printer;
    bool setUp = false;
    OnNextModal([&](QWidget* w) {
        // Recognised by its object name, then rejected so that the waiting click can return.
        setUp = w->objectName() == "PrintSetupDialog";
        qobject_cast<QDialog*>(w)->reject();
    });
    dialog.BMoznosti->click();
    EXPECT_TRUE(setUp);
    EXPECT_TRUE(dialog.isVisible());
    // "Tisk" keeps what was typed without leaving the field.
    dialog.BTisk->click();
    EXPECT_EQ(dialog.result(), mrOk);
    // Clicking the button by program moves no focus, so the usual storing on leaving the field has
    // not happened; the button has to store the list itself.
    EXPECT_EQ(record->GetString("VYBER"), TVXString("2-3"));
}

TEST_F(ReportOutputTest, RtfOutputAndTheOutsideEditor) {
    TVXReview* review = NewAppraisal();
    // An unsaved appraisal always asks for the name.
    const std::string chosen = dir + "/vystup.rtf";
    {
        MessageBoxRecorder boxes;
        OnNextModal([&](QWidget* w) { Choose(w, chosen); });
        main->MRTFClick();
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, "Výstup do RTF byl úspěšně dokončen.");
    }
    ASSERT_TRUE(fs::exists(chosen));
    TRichDocument read;
    ASSERT_TRUE(LoadRichText(read, ReadBytes(chosen), "RTF"));
    EXPECT_NE(VisibleText(read.Body()).indexOf("Posudek Rodinný dům Lhota"), -1);
    // An RTF file stands for no particular copy, so the number is empty, where the preview has
    // "1".
    EXPECT_EQ(CopyNumberText(), TVXString());
    // The mode that writes fields for an outside program is global and has to be off again, or
    // previews and PDFs would be made with it.
    EXPECT_FALSE(ExternalRtfOutput());
    // Only where the office program is installed. It gets a temporary HOME, so it neither reads
    // nor changes the settings of the person running the tests.
    if (fs::exists("/usr/bin/soffice")) {
        const std::string out = MakeTempDir("office");
        Tool("HOME='" + out + "' soffice --headless --convert-to 'txt:Text (encoded):UTF8' --outdir '" + out +
             "' '" + chosen + "'");
        const std::string txt = ReadBytes(out + "/vystup.txt");
        EXPECT_NE(txt.find("Rodinný dům Lhota"), std::string::npos) << txt;
    }

    // A saved one goes beside its file; an existing file is overwritten only after Yes.
    review->WriteToFile(Vx(dir + "/chata.pos"));
    const std::string beside = dir + "/chata.rtf";
    // Content that is not RTF, so the check after Yes can tell that the file was really replaced.
    WriteBytes(beside, "stary");
    {
        MessageBoxRecorder boxes(IDYES);
        main->MRTFClick();
        // The question about overwriting and then the report of success.
        ASSERT_EQ(boxes.Shown().size(), 2u);
        EXPECT_EQ(boxes.Shown()[0].text, "Soubor " + beside + " již existuje, chcete jej opravdu přepsat?");
    }
    EXPECT_NE(ReadBytes(beside).find("\\rtf1"), std::string::npos);

    // A file that cannot be written: the message, no success, the old file whole.
    {
        MessageBoxRecorder boxes(IDYES);
        const std::string before = ReadBytes(beside);
        // The number of entries is taken before the attempt, so a temporary file left beside the
        // target would show as one more.
        const auto entries = std::distance(fs::directory_iterator(dir), fs::directory_iterator());
        {
            // The limit covers the whole process, so it lasts only for the command; the reads and
            // checks after it run under the normal one.
            DiskFull full;
            main->MRTFClick();
        }
        ASSERT_EQ(boxes.Shown().size(), 2u);
        EXPECT_EQ(boxes.Shown()[1].text,
                  "Do souboru " + beside +
                      " nelze zapsat. Pravděpodobně je soubor používán jiným programem.");
        // The old file must survive a failed write, so the new text cannot be written directly
        // over it.
        EXPECT_EQ(ReadBytes(beside), before);
        EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), entries)
            << "no half-written file left beside";
    }

    // The outside editor gets the written file; its failure is told.
    QTextBrowser opener;
    // Qt now passes file addresses to the browser's setSource instead of starting a program, and
    // the source then shows which file would have been opened.
    QDesktopServices::setUrlHandler("file", &opener, "setSource");
    {
        MessageBoxRecorder boxes(IDYES);
        main->BWordClick();
        ASSERT_EQ(boxes.Shown().size(), 1u) << "only the overwrite question";
    }
    // Taken back while the browser object still exists, since the handler is registered for the
    // whole application.
    QDesktopServices::unsetUrlHandler("file");
    EXPECT_EQ(opener.source(), QUrl::fromLocalFile(QString::fromStdString(beside)));
    {
        // A text document in front: no appraisal is active.
        main->BNewDocClick();
        ASSERT_NE(ActiveText(), nullptr);
        MessageBoxRecorder boxes;
        main->BWordClick();
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text,
                  "Převod do externího editoru nelze dokončit. Není aktivní žádný odhad.");
        main->MRTFClick();
        // The recorder still holds the message of the Word command; the count staying at 1 means
        // that the RTF command added none.
        EXPECT_EQ(boxes.Shown().size(), 1u) << "RTF ends silently";
    }
}

// The outside program would show the page-count fields' last result ("1"): they go out as the text
// of our count, while the page number stays a field it fills per page.
TEST_F(ReportOutputTest, RtfOutputWritesPageCountsAsText) {
    // Restores the hook from a destructor, so an ASSERT that ends the test early cannot leave the
    // evaluator installed for the others.
    struct RestoreHook {
        TWPFieldGetText hook;
        ~RestoreHook() { SetWPFieldGetText(hook); }
    } restore{WPFieldGetText()};
    InstallHeaderFooterFieldText();
    NewAppraisal();
    SetHeader("HeaderFirst", "");
    SetHeader("HeaderAll", "");
    // Both footers store "1" as the last result of their count fields. The output must say "3
    // strany" instead, number and word together, since the evaluator supplies both.
    SetHeader("FooterFirst", "\\pard Úvodní list, posudek má {\\field{\\*\\fldinst NPM2}{\\fldrslt 1}}\\par");
    SetHeader("FooterAll", "\\pard List {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}, posudek má "
                           "{\\field{\\*\\fldinst NP}{\\fldrslt 1}}\\par");
    const std::string rtf = dir + "/strany.rtf";
    {
        MessageBoxRecorder boxes;
        OnNextModal([&](QWidget* w) { Choose(w, rtf); });
        main->MRTFClick();
        ASSERT_EQ(boxes.Shown().size(), 1u);
    }
    EXPECT_FALSE(ExternalRtfOutput());

    TRichDocument read;
    ASSERT_TRUE(LoadRichText(read, ReadBytes(rtf), "RTF"));
    // Turns true when a page-number field is met; without it the loop would also pass if every
    // field had been flattened to text.
    bool pageField = false;
    for (auto which : {TRichDocument::hfFooterFirst, TRichDocument::hfFooterAll}) {
        const QTextDocument* part = read.HeaderFooter(which);
        EXPECT_NE(VisibleText(part).indexOf("posudek má 3 strany"), -1) << VisibleText(part).toStdString();
        for (QTextBlock b = part->begin(); b.isValid(); b = b.next())
            for (auto f = b.begin(); !f.atEnd(); ++f) {
                // Goes through each piece of text with its own format. Text without a field has an
                // empty property, and the only field that may remain is PAGE.
                const QString field = f.fragment().charFormat().stringProperty(RichFormat::PageField);
                EXPECT_TRUE(field.isEmpty() || field == "PAGE") << field.toStdString();
                pageField |= field == "PAGE";
            }
    }
    EXPECT_TRUE(pageField);

    if (fs::exists("/usr/bin/soffice")) {
        const std::string out = MakeTempDir("office-pages");
        Tool("HOME='" + out + "' soffice --headless --convert-to pdf --outdir '" + out + "' '" + rtf + "'");
        const std::string pdf = out + "/strany.pdf";
        // The outside program has to reach the same three pages, or the count written as text
        // would be wrong there.
        ASSERT_EQ(PdfPages(pdf), 3) << Tool("ls -l '" + out + "'");
        EXPECT_NE(PdfText(pdf, 1).find("Úvodní list, posudek má 3 strany"), std::string::npos)
            << PdfText(pdf, 1);
        // Page 1 has the other footer, so only pages 2 and 3 show the number that the outside
        // program fills in.
        for (int page : {2, 3}) {
            const std::string footer = "List " + std::to_string(page) + ", posudek má 3 strany";
            EXPECT_NE(PdfText(pdf, page).find(footer), std::string::npos) << PdfText(pdf, page);
        }
    }

    // The PDF still fills the fields per page.
    ASSERT_TRUE(main->PDFCreate(Vx(dir + "/strany.pdf"), true));
    EXPECT_NE(PdfText(dir + "/strany.pdf", 2).find("List 2, posudek má 3 strany"), std::string::npos);
}

TEST_F(ReportOutputTest, PdfOutput) {
    TVXReview* review = NewAppraisal();
    review->ReviewData.SetString("Číslo odhadu"_vx.c_str(), Vx("12/2009-A"));
    review->ReviewData.SetString("Datum vyhotovení"_vx.c_str(), Vx("5.3.2009"));
    GetOptions(OPT_USER)->SetString("Os cislo", "775");
    // The proposal lies beside the appraisal's file.
    review->FileName = Vx(dir + "/odhad.pos");
    // The name is put together from the data: 775 is the number of the user, and the appraisal
    // number 12/2009-A appears as 12_2009_A, with the slash and the hyphen replaced because a
    // slash cannot be part of a file name.
    const std::string expected = dir + "/ZP_775@2009_12_2009_A.pdf";
    EXPECT_EQ(VXToUtf8(GetExportFileName(review, TVXString(), ".pdf", true)), expected);
    {
        MessageBoxRecorder boxes;
        main->MPDFClick();
        // The file did not exist, so there is no question and the only message is the one about
        // success.
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text,
                  "Výstup souboru " + expected + " do formátu PDF byl úspěšně dokončen");
    }
    EXPECT_NE(PdfText(expected).find("Rodinný dům Lhota"), std::string::npos);
    const std::string info = Tool("pdfinfo '" + expected + "'");
    EXPECT_TRUE(std::regex_search(info, std::regex("Title:\\s+Posudek"))) << info;
    EXPECT_TRUE(std::regex_search(info, std::regex("Creator:\\s+Created by Tamvaronix"))) << info;
    // The XMP block is stored apart from the document information read above, so the same creator
    // has to be checked in both places.
    const std::string meta = Tool("pdfinfo -meta '" + expected + "'");
    EXPECT_NE(meta.find("<dc:creator><rdf:Seq><rdf:li>Created by Tamvaronix</rdf:li>"), std::string::npos)
        << meta;
    const std::string fonts = Tool("pdffonts '" + expected + "'");
    // Compared with a list of the same length filled with "yes", so a single font that is not
    // embedded fails. An empty list would equal itself, hence the next check.
    EXPECT_EQ(EmbeddedColumn(fonts), std::vector<std::string>(EmbeddedColumn(fonts).size(), "yes")) << fonts;
    EXPECT_FALSE(EmbeddedColumn(fonts).empty()) << fonts;
    // Writes a small picture of page 1 for looking at; no check depends on it.
    Tool("pdftoppm -r 50 -png -f 1 -l 1 '" + expected + "' '" + SandboxDir() + "/grabs/posudek'");

    // An existing PDF: No leads to the dialog, whose cancel writes nothing; quiet overwrites.
    const auto stamp = fs::last_write_time(expected);
    {
        MessageBoxRecorder boxes(IDNO);
        OnNextModal([](QWidget* w) { qobject_cast<QFileDialog*>(w)->reject(); });
        main->MPDFClick();
        ASSERT_EQ(boxes.Shown().size(), 1u) << "the question, no success";
        EXPECT_EQ(boxes.Shown()[0].text, "Soubor " + expected + " již existuje, chcete jej opravdu přepsat?");
    }
    // An unchanged time shows that the cancelled dialog left the old file alone.
    EXPECT_EQ(fs::last_write_time(expected), stamp);
    {
        MessageBoxRecorder boxes;
        // True makes the call quiet: the existing file is replaced with neither a question nor a
        // message of success.
        EXPECT_TRUE(main->PDFCreate(Vx(expected), true));
        EXPECT_TRUE(boxes.Shown().empty());
    }
    EXPECT_EQ(VXToUtf8(LastPdfFileName()), expected);

    // A PDF that cannot be written: the message, false, and nothing left in the folder.
    const std::string locked = MakeTempDir("zamceno");
    {
        MessageBoxRecorder boxes;
        // Starts as true, so the false expected below must come from PDFCreate itself.
        bool written = true;
        {
            DiskFull full;
            written = main->PDFCreate(Vx(locked + "/blok.pdf"), true);
        }
        EXPECT_FALSE(written);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, "Do souboru " + locked +
                                             "/blok.pdf nelze zapsat. Pravděpodobně je soubor používán jiným "
                                             "programem.");
        // The folder was made only for this attempt, so any file in it would be a remnant of the
        // failed write.
        EXPECT_TRUE(fs::is_empty(locked));
    }

    // A text document prints its own text, open or not.
    main->BPreviewClick();
    TVXTextDocument* text = ActiveText();
    ASSERT_NE(text, nullptr);
    const std::string own = dir + "/text.pdf";
    EXPECT_TRUE(main->PDFCreate(Vx(own), true));
    EXPECT_NE(PdfText(own).find("Rodinný dům Lhota"), std::string::npos);
}

TEST_F(ReportOutputTest, CalculationSheetOfTheObjectWindow) {
    TVXRowTable rows;
    rows.Add("Cena", dtDouble, DataItemSub(), 0);
    // Owns the result class that the variant below refers to, so it has to live until the
    // calculation is over.
    TVXOwnedDataClass result("DC_TEST_VYSLEDEK", std::move(rows));
    // Static because the callbacks of the variant have empty capture lists and could not reach
    // ordinary local variables.
    static int warnings = 0;
    static bool error = false;
    // The smallest variant that can be valued: it names the template "Kalkulace", its check
    // reports as many warnings or errors as the test asks for, and its calculation always gives
    // 250000.
    auto* variant = new TVXMVariant(
        "Zkouška", 1, 0, "Zkouška", "Zkouška", "Kalkulace", 1, nullptr, result.Get(),
        [](TVXMethod*, TVXConsistList& list) {
            for (int i = 0; i < warnings; ++i)
                list.AddWarning(Vx("chybí stáří stavby"), "Stari");
            if (error) list.AddError(Vx("chybí obestavěný prostor"), "OP");
            return false;
        },
        nullptr,
        [](TVXMethod*, CalcInfo*, TVXDataClassObject* r) {
            // The template reads the price from the record, so it has to be stored there as well
            // as returned.
            r->SetDouble("Cena", 250000);
            return 250000.0;
        },
        0, nullptr);
    TVXReview* review = NewAppraisal();
    TVXObject object;
    object.Review = review;
    object.Data.SetString("Name", Vx("Garáž"));
    TVXMethod method(&object);
    method.Variant = variant;
    auto* window = new TObjectWindow(&method);
    main->AddDocumentWindow(window);

    // Not an object window: nothing happens.
    App().ChangeActiveWnd(review->Window);
    const int documents = App().GetDocumentCount();
    // The appraisal's window is active and is no object window, so the command has nothing to
    // value and opens no document.
    main->MObjectClick();
    EXPECT_EQ(App().GetDocumentCount(), documents);

    App().InsertPopupWnd(window);
    App().ChangeActiveWnd(window);
    // A warning is shown but does not stop the sheet; the error set further down does.
    warnings = 1;
    {
        MessageBoxRecorder boxes;
        main->MObjectClick();
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].title, "Upozornění");
        EXPECT_NE(boxes.Shown()[0].text.find("chybí stáří stavby"), std::string::npos);
    }
    TVXTextDocument* sheet = ActiveText();
    ASSERT_NE(sheet, nullptr);
    TRichDocument read;
    LoadRichText(read, sheet->RichText()->RtfText(), "RTF");
    // With the default symbols 250000 reads "250 000,-". The object's name and the price come from
    // two different records that one template can both see.
    EXPECT_NE(VisibleText(read.Body()).indexOf("Objekt Garáž stojí 250 000,-"), -1)
        << VisibleText(read.Body()).toStdString();
    EXPECT_EQ(main->VXReporter1->GetDataStack().Count(), 0u);

    App().ChangeActiveWnd(window);
    error = true;
    // Counted again, because the first sheet is open by now; after the error the number must stay
    // the same.
    const int sheets = App().GetDocumentCount();
    {
        MessageBoxRecorder boxes;
        main->MObjectClick();
        // One box although the warning is still switched on: warnings and errors do not get
        // separate messages.
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].title, "Chyba");
        EXPECT_EQ(boxes.Shown()[0].text.rfind("Nelze zobrazit výpočet objektu. ", 0), 0u);
    }
    EXPECT_EQ(App().GetDocumentCount(), sheets);
    App().DeletePopupWnd(window);
    // Deleting the MDI frame deletes the window inside it as its child. It has to happen here,
    // while the method and the object on the stack that the window points to still exist.
    delete window->parentWidget();
}

TEST_F(ReportOutputTest, TextAndPictureDocuments) {
    main->BNewDocClick();
    TVXTextDocument* text = ActiveText();
    ASSERT_NE(text, nullptr);
    auto* editor = dynamic_cast<TFTextEditor*>(text->Window);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->Mode(), 0);
    // Inserted through the editor itself, so the change has to travel from the editor to the
    // document and clear its Saved flag.
    editor->VXRichText1->Internal()->insertPlainText("Poznámka k prohlídce");
    EXPECT_FALSE(text->Saved);
    const std::string path = dir + "/poznamka.rtf";
    text->WriteToFile(Vx(path));
    TRichDocument read;
    // The written file is read back with the RTF reader, since the accented letters may be escaped
    // in its bytes.
    ASSERT_TRUE(LoadRichText(read, ReadBytes(path), "RTF"));
    EXPECT_NE(VisibleText(read.Body()).indexOf("Poznámka k prohlídce"), -1);

    // Open's second and third filter entries.
    text->Window->Close();
    QTest::qWait(20);
    main->OpenFileAs(Vx(path), kDocText, false);
    ASSERT_NE(ActiveText(), nullptr);
    EXPECT_NE(GetTextEditorRichText(ActiveText())->Internal()->toPlainText().indexOf("Poznámka"), -1);

    // Not square on purpose: a quarter turn changes 40 by 30 into 30 by 40, which the size of the
    // written file shows.
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    const std::string picture = dir + "/foto.png";
    ASSERT_TRUE(image.save(QString::fromStdString(picture)));
    main->OpenFileAs(Vx(picture), kDocPicture, false);
    auto* photo = dynamic_cast<TVXFotoDocument*>(App().ActiveDocument);
    ASSERT_NE(photo, nullptr);
    auto* shown = dynamic_cast<TFFotoEditorMDI*>(photo->Window);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->FotoEditor->VXImageScrollBox1->Picture().size(), QSize(40, 30));
    // "Ok" writes the edited picture over its file in the file's own format and closes the window.
    QTest::mouseClick(shown->FotoEditor->RotationRightButton, Qt::LeftButton);
    shown->grab().save(testutils::GrabPath("fotoeditor_mdi.png"));
    // Becomes null when the window is destroyed, so the check after the click never touches a
    // deleted object.
    QPointer<QWidget> window(shown);
    QTest::mouseClick(shown->FotoEditor->SaveButton, Qt::LeftButton);
    // The window is deleted through a posted event, which is delivered here before the check.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    QImageReader written(QString::fromStdString(picture));
    EXPECT_EQ(written.format(), "png");
    EXPECT_EQ(written.size(), QSize(30, 40));

    // A new picture document asks for its picture first.
    OnNextModal([](QWidget* w) { qobject_cast<QFileDialog*>(w)->reject(); });
    main->FotoEditor1Click();
    // Rejecting the choice of a picture does not take the new document away; it stays active
    // without one.
    EXPECT_NE(dynamic_cast<TVXFotoDocument*>(App().ActiveDocument), nullptr);
    EXPECT_NE(main->findChild<QAction*>("MNovyDokument"), nullptr);
    // The actions are found by their object names, so these names as well as the shortcuts have to
    // stay as they are.
    EXPECT_EQ(main->findChild<QAction*>("MOcenitObjekt")->shortcut(), QKeySequence(Qt::Key_F9));
    EXPECT_EQ(main->findChild<QAction*>("MProhlednout")->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F9));
    // An object window's "Ocenit objekt" reaches the calculation sheet.
    EXPECT_TRUE(static_cast<bool>(TFObjekt::ComputeObjectHook()));
}

} // namespace
