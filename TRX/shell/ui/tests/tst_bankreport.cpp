// A chamber appraisal in the program: its status-bar figures come from its recapitulation, and its
// report prints the estimate result record and walks its objects with the report loops.

#include "BankEditions.h"
#include "CalcInfo.h"
#include "Catalogue.h"
#include "Grab.h"
#include "MainWindow.h"
#include "MarketMethodologies.h"
#include "Method.h"
#include "MethodologyCallbacks.h"
#include "Object.h"
#include "Options.h"
#include "Posudek.h"
#include "ProgramTestSetup.h"
#include "ReportPlugins.h"
#include "ReportText.h"
#include "Review.h"
#include "RichPagePainter.h"
#include "RichPages.h"
#include "SouborProfilu.h"
#include "SystemProfiles.h"
#include "TestUtils.h"
#include "TextDocument.h"
#include "VXAppStatus.h"
#include "VXConfig.h"
#include "VXDataClassObject.h"
#include "VXExpression.h"
#include "VXList.h"
#include "VXReporter.h"
#include "VXRichText.h"
#include "VXStream.h"
#include "VXWindowHooks.h"
#include "VecnaThu.h"
#include "WPRichText.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTextDocument>

using namespace testutils;

namespace {

// Each test starts from a main window and installed report services, opens an appraisal through
// OpenReport, fills its ReviewData and objects, and then either recalculates it or generates its
// report. The hooks, the status figures and the report state are reached through global functions
// and so outlive a test, which is why SetUp and TearDown both reset part of them.
class BankReport : public ::testing::Test {
protected:
    void SetUp() override {
        StartProgramLibraries();
        InstallReportWindows();
        BuildMethodologyCatalogue();
        InstallBankEditions();
        InstallRichPagePainter();
        // The status figures sit outside the fixture, so they are cleared here; otherwise the
        // totals of an earlier test in the same process could still be in them.
        StatusLineInfo() = CalcInfo();
        main = std::make_unique<TFMainWindow>();
        main->TamApplication->SetRecoveryDir(Utf8ToVX((MakeTempDir("recovery") + "/").c_str()));
        main->InstallStatusHandlers();
        RegisterReportFunctions(main->VXReporter1.get());
        main->show();
    }
    // The order matters: documents are marked as saved while the window still exists, so that none
    // counts as changed when it is destroyed, and the program state is forgotten only after the
    // window is gone.
    void TearDown() override {
        for (TVXDocument* d : main->TamApplication->Documents)
            d->Saved = true;
        main.reset();
        MethodologyHooks().CheckBankReviewHeader = nullptr;
        MethodologyHooks().BuildBankValuationResult = nullptr;
        ForgetProgramState();
    }
    // Builds an appraisal the way the tests need it: the review comes first because its window is
    // created from it, and the window is stored in the review before both are inserted as a
    // document. Making it the active window matters to PreviewAsPdfText, whose menu action works
    // on the active appraisal. The result is null when the methodology's window is not a
    // TFPosudek, so callers assert on it before use.
    TFPosudek* OpenReport(TVXMReview* methodology) {
        auto* review = new TVXReview(methodology);
        review->Window = CreateReportWindowOfMethodology(review);
        main->TamApplication->InsertDocWnd(review->Window, review);
        main->TamApplication->ChangeActiveWnd(review->Window);
        WindowHooks().ShowWindow(review->Window);
        return dynamic_cast<TFPosudek*>(review->Window);
    }
    // Stores a one-font RTF document as the system profile of the given name. The header declares
    // code page 1250, so accented letters in the body are written as escapes of that page, such as
    // \'e1 for á and \'fd for ý. Braces in the body must balance, since the closing brace of the
    // document is appended after it.
    void WriteReportTemplate(const char* name, const std::string& body) {
        InstallSystemProfiles(
            *main->VXReporter1,
            {{name, "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset238 Arial;}}" + body +
                        "}"}});
    }
    // The grid must name a section of the review's methodology. The object gets its review,
    // section, name and used flag before it enters the review's list. The returned pointer lets a
    // test go on to fill the inputs of the object's methods.
    TVXObject* AddObject(TVXReview* review, const char* grid, const char* name) {
        TVXMSection* section = review->Methodology->FindSection(grid);
        EXPECT_NE(section, nullptr) << grid;
        auto* o = new TVXObject;
        o->Review = review;
        o->SetSection(section);
        o->Data.SetString("Name", Utf8ToVX(name));
        o->Data.SetBool("Is used", true);
        review->GetObjects()->Insert(o);
        return o;
    }
    // The sample templates of the program's profile, as the build writes them into it.
    void InstallSampleTemplates() { InstallBankSampleTemplates(*main->VXReporter1, TRX_TEMPLATE_DIR); }
    // "Prohlédnout odhad" of the active appraisal, its text through the PDF export and pdftotext.
    std::string PreviewAsPdfText(const char* name) {
        // Triggering the action is expected to leave the generated preview as the active document,
        // so the active document is read only afterwards.
        main->findChild<QAction*>("MProhlednout")->trigger();
        auto* preview = dynamic_cast<TVXTextDocument*>(main->TamApplication->ActiveDocument);
        auto* window = preview ? dynamic_cast<TFTextEditor*>(preview->Window) : nullptr;
        // A readable marker instead of a crash: the searches for expected text then fail and print
        // it.
        if (!window) return "<no preview>";
        window->resize(800, 900);
        window->grab().save(GrabPath((std::string(name) + "_preview.png").c_str()));
        const std::string pdf = SandboxDir() + "/" + name + ".pdf";
        WriteRichPdf(window->VXRichText1->Editor().Document(), QString::fromStdString(pdf));
        // Blanks and line ends as single blanks, so that the columns read in a line.
        const std::string text = RunCommand("pdftotext -layout -enc UTF-8 " + pdf + " -");
        // Simplifying also turns non-breaking spaces into plain ones, so amounts such as 2 599
        // 840,00 match whichever blank groups their digits.
        return QString::fromUtf8(text.c_str()).simplified().toStdString();
    }
    std::unique_ptr<TFMainWindow> main;
};

TEST_F(BankReport, StatusBarFiguresComeFromTheRecapitulation) {
    TFPosudek* report = OpenReport(GetMethodologyZmor());
    ASSERT_NE(report, nullptr);
    TVXDataObject& data = report->Review->ReviewData;
    // Totals typed into the record are replaced by the recapitulation's at the next change.
    data.SetDouble("Vecna celkem SS", 2750000);
    data.SetDouble("Vynosova SS", 3100000);
    // The appraisal has no objects, so recalculation brings both typed totals down to 0, in the
    // record as well as in the status figures.
    Globals->OnDataChanged(report);
    EXPECT_EQ(data.GetDouble("Vecna celkem SS"), 0);
    EXPECT_EQ(StatusLineInfo().VHCelk, 0);
    EXPECT_EQ(StatusLineInfo().Vynos, 0);
    // Even without objects the recapitulation keeps one row.
    ASSERT_EQ(data.GetList("Rekapitulace.SS")->Count(), 1u);
    // With "Manuální součty SS" the valuer's totals stay and show.
    data.SetBool("Rekapitulace.Manuální součty SS"_vx.c_str(), true);
    data.SetDouble("Vecna celkem SS", 2750000);
    Globals->OnDataChanged(report);
    EXPECT_EQ(StatusLineInfo().VHCelk, 2750000);
    main->resize(1100, 600);
    main->grab().save(GrabPath("bankreport_status.png"));
}

TEST_F(BankReport, ReportPrintsTheResultRecordAndWalksRisksAndObjects) {
    TFPosudek* report = OpenReport(GetMethodologyZmor());
    ASSERT_NE(report, nullptr);
    TVXReview* review = report->Review;
    review->ReviewData.SetDword("Typ stavby", 1);
    review->ReviewData.SetByte("Rizika právo.#3"_vx.c_str(), 1);
    AddObject(review, "SG_OBJEKTY", "Rodinný dům");
    AddObject(review, "SG_POZEMKY", "Zahrada");
    // Commands stand in hidden text (\v) and only the visible characters around them are printed.
    // The first loop prints String2 and a semicolon for entries whose Val2 is set. The nested
    // loops go through parts, sections and objects; the brackets around OBJECT_NAME are visible
    // text, so two objects come out as [Rodinný dům][Zahrada], with nothing in between.
    WriteReportTemplate(
        GetMethodologyZmor()->ReportTemplate,
        "\\pard\\plain\\f0\\fs22 Typ: {\\v [Typ oceneni]}\\par"
        "\\pard {\\v for(r,Rizika pr\\'e1vo seznam)}{\\v if(Val2)}{\\v [String2]}; {\\v endif}{\\v endfor}"
        "{\\v [Rizika pr\\'e1vo result]}\\par"
        "\\pard {\\v func(ResetPlugins)}{\\v for(p,PART,x)}{\\v for(s,SECTION,x)}"
        "{\\v for(o,OBJECT,x)}[{\\v [OBJECT_NAME]}]{\\v endfor}{\\v endfor}{\\v endfor}\\par"
        "\\pard {\\v endtemplate}\\par");
    TVXRichText* text = GenerateReportText(main.get(), review);
    ASSERT_NE(text, nullptr);
    const QString plain = text->Editor().Document().Body()->toPlainText();
    EXPECT_TRUE(plain.contains(QString::fromUtf8("Typ: ocenění novostavby ve výstavbě")))
        << plain.toStdString();
    EXPECT_TRUE(plain.contains(QString::fromUtf8("Průběh výstavby neodpovídá projektové dokumentaci; ")))
        << plain.toStdString();
    EXPECT_TRUE(plain.contains(QString::fromUtf8("[Rodinný dům][Zahrada]"))) << plain.toStdString();
    {
        // Draws the text to an image for inspection by eye; no expectation depends on it. Painting
        // is ended before the image is saved.
        QTextDocument* doc = text->Editor().Document().Body();
        doc->setTextWidth(680);
        QImage image(700, 120, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        doc->drawContents(&painter);
        painter.end();
        image.save(GrabPath("bankreport_text.png"));
    }
    // A finished run must leave nothing behind: every data level pushed by the loops is popped and
    // no run record remains.
    EXPECT_EQ(main->VXReporter1->GetDataStack().Count(), 0u);
    EXPECT_EQ(ReportRunRecordCount(), 0u);
}

TEST_F(BankReport, SavingsBankReportPrintsFromTheSampleTemplates) {
    RegisterVecnaThuVariants();
    TFPosudek* report = OpenReport(GetMethodologyMarvelna());
    ASSERT_NE(report, nullptr);
    TVXReview* review = report->Review;
    TVXDataObject& data = review->ReviewData;
    // The valuer's name and town come from the user options, not from the appraisal. The town is
    // given already inflected, as the report prints it before the date of issue.
    TVXDataObject* user = GetOptions(OPT_USER);
    user->SetString("Znalec.Jmeno", Utf8ToVX("Jiří"));
    user->SetString("Znalec.Prijmeni", Utf8ToVX("Šťastný"));
    user->SetString("Město v 6 pádě"_vx.c_str(), Utf8ToVX("Pardubicích"));
    user->SetByte("Pohlaví"_vx.c_str(), 0);
    data.SetDword("Submetodika", 128 + 15);
    data.SetString("Číslo odhadu"_vx.c_str(), "2026/42");
    data.SetString("Datum započtení"_vx.c_str(), "1.6.2010");
    data.SetString("Datum vyhotovení"_vx.c_str(), "17.12.2026");
    data.SetString("Objednatel.Spolecnost", Utf8ToVX("Žluťoučký kůň s.r.o."));
    data.SetString("Nemovitost.Ulice", Utf8ToVX("Příčná"));
    data.SetString("Nemovitost.CP", "12");
    data.SetString("Nemovitost.Mesto", "Pardubice");
    data.SetDouble("Obvykla cena SS", 2600000);
    // A flat priced by its converted floor area at 40 000 Kč/m², without wear.
    data.SetWord("Typ nemovitosti", 3);
    TVXDataObject& flatInput = AddObject(review, "SG_OBJEKTY", "Byt 12/3 v domě čp. 12")->GetMethod(0)->Input;
    flatInput.SetDouble("Jedn_cena", 40000);
    flatInput.SetDouble("Opotrebeni.Opotrebeni", 0);
    // A new row is built from the class of the list it will join, so that it has that list's
    // fields.
    auto* area = new TVXDataClassObject(flatInput.GetListClass("Jednotky"));
    area->GetExpression("Plocha") = TVXString("65");
    // The price uses this converted area: 64.996 × 40 000 = 2 599 840. The report shows the area
    // rounded to 65,00 m2, while 65 × 40 000 would give 2 600 000, so the two areas can be told
    // apart in the printed price.
    area->SetDouble("Prepoctena_plocha", 64.996);
    flatInput.GetList("Jednotky")->Insert(area);
    AddObject(review, "SG_OSTATNI", "Kůlna");
    TVXObject* land = AddObject(review, "SG_POZEMKY", "Zahrada");
    TVXDataObject& in = land->GetMethod(0)->Input;
    in.SetDouble("Plocha celkem", 800);
    auto* other = new TVXDataClassObject(in.GetListClass("Ostatni stavby"));
    other->SetString("Nazev", Utf8ToVX("Zpevněné plochy"));
    other->SetDouble("Mnozstvi", 50);
    other->SetString("Jednotka", "m2");
    other->SetDouble("VH", 25000);
    in.GetList("Ostatni stavby")->Insert(other);
    const char* flats = "Přehled jednotek.Byty";
    auto* flat = new TVXDataClassObject(data.GetListClass(Utf8ToVX(flats).c_str()));
    flat->SetString("Cislo", "12/3");
    // Differs from the flat's own area of 65, so the units overview is seen to print its own
    // figure. The usual price per m2 is expected as 2 600 000 / 65 = 40 000; dividing by 64.5
    // would give about 40 310.
    flat->SetDouble("Upravena plocha", 64.5);
    flat->SetDouble("OCS", 2600000);
    data.GetList(Utf8ToVX(flats).c_str())->Insert(flat);
    InstallSampleTemplates();

    const std::string text = PreviewAsPdfText("marvela");
    // Each entry is text on one line with single blanks, as PreviewAsPdfText returns it, so one
    // entry can span several columns or table rows.
    for (const char* expected :
         {"ODHAD OBVYKLÉ CENY NEMOVITOSTI",
          "Zpracovatel: Jiří Šťastný",
          "Objednatel: Žluťoučký kůň s.r.o.",
          "3/2008 Sb. ve znění vyhlášek č. 456/2008 Sb. a č. 460/2009 Sb., podle stavu ke dni 1.6.2010 "
          "posudek "
          "vypracoval: Jiří Šťastný",
          "Pardubicích, 17.12.2026",
          "Identifikace nemovitosti Adresa: Příčná 12, Pardubice",
          "Ocenění nákladovou metodou Byt 12/3 v domě čp. 12",
          "Podlahová plocha 65,00 m2",
          "Reprodukční cena 2 599 840,00 Kč",
          "Věcná hodnota Byt 12/3 v domě čp. 12 2 599 840,00 Kč",
          "Pozemek 800,00 m2",
          "Kůlna Ostatní stavby a venkovní úpravy Zpevněné plochy 50,00 m2 25 000,00 Kč",
          "Rekapitulace výsledných cen",
          "Byt 12/3 v domě čp. 12 2 599 840,- Kč",
          "Přehled jednotek",
          "12/3 64,50 m2 2 600 000,- Kč",
          "Byty celkem 64,50 m2",
          "Obvyklá cena 2 600 000,- Kč",
          "slovy: Dvamilionyšestsettisíc korun českých",
          "Obvyklá cena na m2 podlahové plochy 40 000,00 Kč/m2"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    EXPECT_EQ(text.find("Budoucí stav"), std::string::npos) << "an existing building has no future state";
    EXPECT_EQ(text.find("Vzorov"), std::string::npos) << text;
    // Template fields are written in square brackets, so a bracket in the output would mean a
    // field that was not replaced.
    EXPECT_EQ(text.find('['), std::string::npos) << text;
    EXPECT_EQ(main->VXReporter1->GetDataStack().Count(), 0u);
    EXPECT_EQ(ReportRunRecordCount(), 0u);
}

TEST_F(BankReport, ChamberReportPrintsTheUsualPrice) {
    TFPosudek* report = OpenReport(GetMethodologyZmor());
    ASSERT_NE(report, nullptr);
    report->Review->ReviewData.SetDouble("Obvykla cena SS", 1250000);
    InstallSampleTemplates();
    const std::string text = PreviewAsPdfText("zmor");
    // Checks the same amount twice, as grouped digits and spelled out in Czech words.
    for (const char* expected :
         {"Obvyklá cena 1 250 000,- Kč", "slovy: Jedenmiliondvěstěpadesáttisíc korun českých"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

TEST_F(BankReport, EveryReportRunStartsInTheCurrentState) {
    TFPosudek* report = OpenReport(GetMethodologyZmor());
    ASSERT_NE(report, nullptr);
    TVXDataObject& data = report->Review->ReviewData;
    // The row goes only into the future-state overview; the current one stays empty. Which text
    // the template prints therefore tells which overview it read.
    auto* future = new TVXDataClassObject(data.GetListClass("Přehled jednotek BS.Byty"_vx.c_str()));
    future->SetBool("Present", true);
    data.GetList("Přehled jednotek BS.Byty"_vx.c_str())->Insert(future);
    // The template reads the units with an income and then switches to the future state.
    WriteReportTemplate(
        GetMethodologyZmor()->ReportTemplate,
        "\\pard {\\v func(PJVynos)}{\\v if(VynosByty)}byty s v\\'fdnosem{\\v else}bez "
        "v\\'fdnosu{\\v endif}{\\v func(Prehled jednotek Future)}\\par\\pard {\\v endtemplate}\\par");
    // The first run ends with the future state selected. If the second run began there, it would
    // find the inserted unit instead of printing "bez výnosu" again.
    for (int run = 0; run < 2; ++run) {
        TVXRichText* generated = GenerateReportText(main.get(), report->Review);
        ASSERT_NE(generated, nullptr);
        EXPECT_EQ(generated->Editor().Document().Body()->toPlainText().trimmed().toStdString(), "bez výnosu")
            << run;
    }
    // The selection is still the future one after the last run, so the switch did take effect and
    // the return to the current state belongs to the start of a run, not to its end.
    EXPECT_EQ(ReportStateSelection().CurrentUnitsOverview, "Přehled jednotek BS"_vx)
        << "the template's own switch";
}

} // namespace
