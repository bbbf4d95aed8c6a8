// A savings-bank appraisal of an apartment building taken from "Nový odhad" to its report, as a
// valuer goes: the title page, the findings, the units loaded from a file, the cost method on its
// market page with the sample price indicators, the units' usual prices in the recapitulation,
// saved, closed and opened again, and the sample report judged by pdftotext.

#include "BankFrameTestKit.h"

#include "AdjustmentFrames.h"
#include "BUZPrehledJednotek.h"
#include "BUZRekapitulace.h"
#include "BUZStavNemovitostiFrame.h"
#include "BUZTitulniStranaFrame.h"
#include "BUZVecnaFrame.h"
#include "CostValueRecords.h"
#include "CreateFileDialog.h"
#include "Grab.h"
#include "HeaderFrame.h"
#include "MarketFrames.h"
#include "Method.h"
#include "Nalez.h"
#include "PodlaziFrame.h"
#include "ReportPlugins.h"
#include "RichPagePainter.h"
#include "RichPages.h"
#include "SystemProfiles.h"
#include "TextDocument.h"
#include "TextEditorFrame.h"
#include "Thu.h"
#include "ThuFolders.h"
#include "TrhWindows.h"
#include "VXButton.h"
#include "VXConfig.h"
#include "VXDateTime.h"
#include "VXDoubleEdit.h"
#include "VXList.h"
#include "VXPageControl.h"
#include "VXPopupMenu.h"
#include "VXReporter.h"
#include "VXRichText.h"
#include "VXSelection.h"
#include "VXStatusBar.h"
#include "VecnaThu.h"
#include "WPRichText.h"

#include <QAction>
#include <QFileDialog>
#include <QLineEdit>
#include <QMdiArea>

#include <filesystem>
#include <functional>

namespace {

class BankAppraisalWalk : public BankWindowTest {
protected:
    void SetUp() override {
        BankWindowTest::SetUp();
        // The market pages and the cost variant's operations come before the catalogue, as at
        // start-up; the sample price-indicator databases are the program's folders.
        InstallMarketFrames();
        TVXRegReviewHierarchy::Clear();
        ForgetMethodologyCatalogue();
        RegisterVecnaThuVariants();
        BuildMethodologyCatalogue();
        SetFolders(std::string(TRX_THU_FIXTURES) + "/urs", std::string(TRX_THU_FIXTURES) + "/rts");
        ResetPriceDatabasesForTest();
        PriceIndicatorState() = TPriceIndicatorState();
        InstallRichPagePainter();
        main->InstallStatusHandlers();
        RegisterReportFunctions(main->VXReporter1.get());
        InstallBankSampleTemplates(*main->VXReporter1, TRX_TEMPLATE_DIR);
    }
    void TearDown() override {
        for (TVXDocument* d : main->TamApplication->Documents)
            d->Saved = true;
        BankWindowTest::TearDown();
        ResetPriceDatabasesForTest();
        PriceIndicatorState() = TPriceIndicatorState();
    }
    // The report window of the active appraisal.
    TVXReview* ActiveReview() const { return dynamic_cast<TVXReview*>(main->TamApplication->ActiveDocument); }
    bool TakeActiveWindow() {
        TVXReview* r = ActiveReview();
        window = r ? dynamic_cast<TFPosudekBar*>(r->Window) : nullptr;
        if (window) QApplication::setActiveWindow(window);
        return window != nullptr;
    }
    static void Choose(TVXSelection* s, uint32_t value) {
        s->UpdateParams();
        s->SetData(&value, soNormalSet);
        QApplication::processEvents();
    }
    static TVXDataObject* Unit(TVXDataObject& a, const char* list, uint16_t i) {
        return dynamic_cast<TVXDataObject*>(a.GetList(Utf8ToVX(list).c_str())->GetItem(i));
    }
    // The stand-in for the decree's volume shares of buildings, which the sample tables lack.
    static void TakeWholeVolumeOnFirstConstruction(TVXDataObject& in) {
        TVXList* constructions = in.GetList("Vybaveni");
        ASSERT_GT(constructions->Count(), 0u);
        for (uint16_t i = 0; i < constructions->Count(); ++i)
            dynamic_cast<TVXDataObject&>(*constructions->GetItem(i)).SetDouble("ZP", i == 0 ? 100.0 : 0.0);
    }
    // "Nový odhad" asks for the file's name and makes a chamber appraisal.
    bool NewAppraisal(const char* name) {
        testutils::OnNextModal([name](QWidget* w) {
            auto* dialog = dynamic_cast<TFCreateFileDialog*>(w);
            if (!dialog) {
                w->close();
                return;
            }
            dialog->NameEdit->setText(QString::fromUtf8(name));
            QTest::mouseClick(dialog->OKButton, Qt::LeftButton);
        });
        main->findChild<QAction*>("MNovyOdhad")->trigger();
        QApplication::processEvents();
        return TakeActiveWindow();
    }
    // The title page as a valuer fills it: the property, the state, today's dates, the estimate's
    // order in its year, the purpose and the client. The year of the dates.
    std::string FillTitlePage(TFBUZTitulniStranaFrame* title, uint32_t type, const char* number) {
        Choose(title->VXSelection1, type);
        Choose(title->VXSelection2, 0);
        const std::string today = VXToUtf8(TVXDateTime::Today().DateToString(dfDot));
        Type(title->VXStringEdit13, today.c_str());
        Type(title->VXStringEdit7, today.c_str());
        Type(title->VXStringEdit16, number);
        Type(title->VXStringEdit1, "Zajištění úvěru");
        Type(title->VXStringEdit22, "Jana");
        Type(title->VXStringEdit21, "Nováková");
        Type(title->VXStringEdit10, "Lipová 12");
        return today.substr(today.rfind('.') + 1);
    }
    // "Uložit", the window closed and the file opened again; the saved file's path.
    std::string SaveCloseReopen() {
        const std::string file = VXToUtf8(ActiveReview()->FileName);
        main->findChild<QAction*>("MUlozit")->trigger();
        QApplication::processEvents();
        EXPECT_TRUE(ActiveReview()->Saved) << testing::PrintToString(shown);
        window->CloseNow();
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(ActiveReview(), nullptr);
        main->OpenFileAs(Utf8ToVX(file.c_str()), kDocReview, false);
        QApplication::processEvents();
        EXPECT_TRUE(TakeActiveWindow());
        return file;
    }
    // "Prohlédnout odhad", its "Výstup do PDF ..." into the sandbox, and the PDF's text.
    std::string ReportText(const char* name) {
        main->findChild<QAction*>("MProhlednout")->trigger();
        QApplication::processEvents();
        auto* preview = dynamic_cast<TVXTextDocument*>(main->TamApplication->ActiveDocument);
        if (!preview || !dynamic_cast<TFTextEditor*>(preview->Window)) return "<no preview>";
        const std::string pdf = testutils::SandboxDir() + "/" + name + ".pdf";
        // A PDF of an earlier run would make the dialog ask whether to replace it.
        std::filesystem::remove(pdf);
        // Answered again until the dialog closes: it may refuse the name while it reads its folder.
        std::function<void(QWidget*)> answer = [&pdf, &answer](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            if (!dialog) {
                w->close();
                return;
            }
            // The name typed as the valuer would: selectFile leaves a focused name edit as it is.
            if (auto* name = dialog->findChild<QLineEdit*>("fileNameEdit"))
                name->setText(QString::fromStdString(pdf));
            else
                dialog->selectFile(QString::fromStdString(pdf));
            static_cast<QDialog*>(dialog)->accept();
            if (dialog->isVisible()) testutils::OnNextModal(answer);
        };
        testutils::OnNextModal(answer);
        main->MPDFClick();
        QApplication::processEvents();
        if (!std::filesystem::exists(pdf)) return "<no pdf>";
        const std::string text = testutils::RunCommand("pdftotext -layout -enc UTF-8 '" + pdf + "' -");
        return QString::fromStdString(text).simplified().toStdString();
    }
    // The status bar's panels, one after another.
    std::string StatusText() const {
        QStringList panels;
        for (int i = 0; i < main->VXStatusBar1->PanelCount(); ++i)
            panels << main->VXStatusBar1->PanelText(i);
        // The locale's group separator is a no-break space.
        return panels.join(" | ").replace(QChar(0xA0), ' ').replace(QChar(0x202F), ' ').toStdString();
    }
    bool StatusShows(const char* text) const {
        return QString::fromStdString(StatusText()).contains(QString::fromUtf8(text));
    }
    static void ExpectHolds(const std::string& text, const std::vector<std::string>& parts) {
        for (const std::string& part : parts)
            EXPECT_NE(text.find(QString::fromStdString(part).simplified().toStdString()), std::string::npos)
                << part << "\n"
                << text;
    }
};

TEST_F(BankAppraisalWalk, ApartmentBuildingFromNewFileToItsReport) {
    // A chamber appraisal, turned into MarVela's on its title page.
    ASSERT_TRUE(NewAppraisal("Lipová 12"));
    auto* title = Show<TFBUZTitulniStranaFrame>("Titulní strana");
    ASSERT_NE(title, nullptr);
    Choose(title->MetodikaSelection, 256);
    ASSERT_EQ(ActiveReview()->Methodology, GetMethodologyMarvelna());
    title = Show<TFBUZTitulniStranaFrame>("Titulní strana");
    ASSERT_NE(title, nullptr);
    const std::string year = FillTitlePage(title, 6, "117");
    TVXDataObject& a = ActiveReview()->ReviewData;
    EXPECT_TRUE(shown.empty()) << testing::PrintToString(shown);
    EXPECT_EQ(a.GetWord("Typ nemovitosti"), 6);
    EXPECT_EQ(VXToUtf8(a.GetString("Číslo odhadu"_vx.c_str())), "117");
    EXPECT_EQ(VXToUtf8(a.GetString("Objednatel.Prijmeni")), "Nováková");
    EXPECT_TRUE(Listed("Přehled jednotek")) << testing::PrintToString(Sections());
    EXPECT_TRUE(Listed("Rekapitulace"));

    // The findings: the building's technical state, its place in the town on the state strip and
    // the documents the valuer had.
    auto* findings = Show<TFNalez>("Místopis a rizika");
    ASSERT_NE(findings, nullptr);
    Choose(findings->VXSelection3, 1);
    QTest::mouseClick(findings->FStavSS->VXCheckBox17, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(a.GetByte("Technicky stav"), 1);
    EXPECT_EQ(a.GetDword("Druh polohy") & 1u, 1u);
    TVXRichText* site = findings->Situace[0].Rich();
    ASSERT_NE(site, nullptr);
    QApplication::setActiveWindow(window);
    site->SetFocus();
    QApplication::processEvents();
    QTest::keyClicks(site->Internal(), "Vypis z katastru nemovitosti");
    QApplication::processEvents();

    // The units from a file, as the overview's button loads them.
    auto* units = Show<TFBUZPrehledJednotek>("Přehled jednotek");
    ASSERT_NE(units, nullptr);
    const std::string csv = testutils::SandboxDir() + "/jednotky.csv";
    testutils::WriteBytes(csv, "Přehled;;\r\n;;\r\n;;\r\n"
                               "x;2;Blok A;B;1;;;62,5;;;;;;;;\r\n"
                               "x;2;Blok A;B;2;;;48;;;;;;;;\r\n"
                               "x;1;Blok A;N;N1;;;35;;;;;;;;\r\n"
                               "x;-1;Blok A;G;G1;;;18;;;;;;;;\r\n");
    ASSERT_TRUE(units->LoadUnitsFile(QString::fromStdString(csv))) << testing::PrintToString(shown);
    ASSERT_EQ(a.GetList("Přehled jednotek.Byty"_vx.c_str())->Count(), 2u);

    // The cost method on its market page: the building named, the indicator from the sample
    // database, one floor turned into its enclosed volume, the valuer's estimate of the wear.
    auto* page = Show<TFVecnaTrh>("Věcná hodnota");
    ASSERT_NE(page, nullptr);
    auto* cost = dynamic_cast<TFBUZVecnaFrame*>(page->VariantFrame());
    ASSERT_NE(cost, nullptr);
    Type(page->FHeaderFrame1->VXStringEdit1, "Bytový dům");
    Choose(cost->VXSelection1, 0);
    TVXDataObject& in = page->Method()->Input;
    EXPECT_EQ(in.GetDouble("Jedn_cena"), 4100.0);
    // The sample decree tables hold no volume shares of buildings: the first construction takes
    // the whole volume.
    TakeWholeVolumeOnFirstConstruction(in);
    // A new floor from the sheet's extra line, as Enter on it makes one.
    TVXSheet* floors = cost->FPodlaziFrameVecna1->VXSheet1;
    QApplication::setActiveWindow(window);
    floors->setFocus();
    QApplication::processEvents();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(in.GetList("Podlazi")->Count(), 1u);
    EnterCell(floors, 0, 1, "1.NP");
    EnterCell(floors, 0, 2, "3");
    EnterCell(floors, 0, 3, "200");
    QTest::mouseClick(cost->FPodlaziFrameVecna1->VXButton3, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(in.GetList("OP")->Count(), 1u);
    Choose(cost->FOpotrebeniFrame1->VXSelection1, 1);
    TypeInto(cost->FOpotrebeniFrame1->VXDoubleEdit1, "20");
    // 600 m3 at 4 100 Kč, a fifth worn.
    EXPECT_TRUE(StatusShows("OP = 600 m3")) << StatusText();
    EXPECT_TRUE(StatusShows("CC = 1 968 000 Kč")) << StatusText();
    EXPECT_TRUE(Grab(window, "walk_vecna"));

    // "Přepočítat" on the tab "Jednotky" spreads the reproduction cost over the units by area.
    cost->VXPageControl1->setCurrentWidget(cost->TabSheet2);
    QApplication::processEvents();
    QTest::mouseClick(cost->VXButton7, Qt::LeftButton);
    QApplication::processEvents();
    // 2 460 000 Kč over 62,5 + 48 + 35 m2 and the garage's 18 m2 at 0,7: 15 560 Kč/m2, a fifth worn.
    EXPECT_DOUBLE_EQ(Unit(a, "Přehled jednotek.Byty", 0)->GetDouble("JRC"), 15560);
    EXPECT_DOUBLE_EQ(Unit(a, "Přehled jednotek.Byty", 0)->GetDouble("RC"), 972500);
    EXPECT_DOUBLE_EQ(Unit(a, "Přehled jednotek.Nebyty", 0)->GetDouble("VHS"), 435680);
    EXPECT_DOUBLE_EQ(Unit(a, "Přehled jednotek.Garaze", 0)->GetDouble("JRC"), 10892);
    EXPECT_DOUBLE_EQ(Unit(a, "Přehled jednotek.Garaze", 0)->GetDouble("VHS"), 156845);
    EXPECT_TRUE(Grab(window, "walk_jednotky"));

    // The recapitulation: the flats' prices typed, the space's and the garage's from their cost value.
    auto* recap = Show<TFBUZRekapitulace>("Rekapitulace");
    ASSERT_NE(recap, nullptr);
    ASSERT_TRUE(recap->VXPageControl1->isVisibleTo(recap));
    recap->VXPageControl1->setCurrentIndex(0);
    QApplication::processEvents();
    EnterCell(recap->BytySheet, 0, 9, "2500000");
    EnterCell(recap->BytySheet, 1, 9, "1900000");
    recap->VXPageControl1->setCurrentIndex(1);
    QApplication::processEvents();
    recap->Nastavitobvykloucenupodlevcnhodnoty2Click();
    recap->VXPageControl1->setCurrentIndex(2);
    QApplication::processEvents();
    recap->Nastavitobvykloucenupodlevcnhodnoty3Click();
    const double sum = 2500000 + 1900000 + 440000 + 160000;
    EXPECT_DOUBLE_EQ(a.GetDouble("Summa OCS"), sum);
    recap->VXPageControl1->setCurrentIndex(3);
    QApplication::processEvents();
    // Above the sum of the units' prices the building's price is refused.
    TypeInto(recap->VXDoubleEdit20, "5100000");
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(),
              "Upozornění: Obvyklá cena bytového domu nesmí překročit součet obvyklých cen jednotek.");
    TypeInto(recap->VXDoubleEdit20, "4900000");
    EXPECT_DOUBLE_EQ(a.GetDouble("Obvykla cena SS"), 4900000);
    // The status bar totals the appraisal: the cost value and the usual price.
    EXPECT_TRUE(StatusShows("VH celk. = 1 968 000 Kč")) << StatusText();
    EXPECT_TRUE(StatusShows("OC = 4 900 000 Kč")) << StatusText();
    EXPECT_TRUE(Grab(window, "walk_rekapitulace"));

    // Saved, closed and opened again: the same sections and figures.
    const std::vector<std::string> sections = Sections();
    const std::string file = SaveCloseReopen();
    EXPECT_NE(file.find("Lipová 12"), std::string::npos) << file;
    ASSERT_TRUE(window);
    EXPECT_EQ(Sections(), sections);
    TVXDataObject& b = ActiveReview()->ReviewData;
    EXPECT_DOUBLE_EQ(b.GetDouble("Obvykla cena SS"), 4900000);
    EXPECT_DOUBLE_EQ(b.GetDouble("Summa OCS"), sum);
    EXPECT_DOUBLE_EQ(Unit(b, "Přehled jednotek.Nebyty", 0)->GetDouble("OCS"), 440000);
    EXPECT_EQ(b.GetByte("Technicky stav"), 1);
    EXPECT_EQ(b.GetDword("Druh polohy") & 1u, 1u);
    findings = Show<TFNalez>("Místopis a rizika");
    ASSERT_NE(findings, nullptr);
    EXPECT_TRUE(findings->FStavSS->VXCheckBox17->isChecked());
    EXPECT_TRUE(
        findings->Situace[0].Rich()->Internal()->toPlainText().contains("Vypis z katastru nemovitosti"));
    page = Show<TFVecnaTrh>("Věcná hodnota");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Method()->Input.GetList("OP")->Count(), 1u);
    // Opening the section takes the shares afresh from the decree tables: the stand-in again.
    TakeWholeVolumeOnFirstConstruction(page->Method()->Input);
    Globals->OnDataChanged(dynamic_cast<TFBUZVecnaFrame*>(page->VariantFrame()));
    QApplication::processEvents();
    EXPECT_TRUE(StatusShows("CC = 1 968 000 Kč")) << StatusText();
    recap = Show<TFBUZRekapitulace>("Rekapitulace");
    ASSERT_NE(recap, nullptr);
    EXPECT_DOUBLE_EQ(b.GetDouble("Obvykla cena SS"), 4900000) << "opening the section keeps the price";

    ExpectHolds(ReportText("odhad_bytovy_dum"),
                {"117/" + year, "Nováková", "Ocenění nákladovou metodou Bytový dům",
                 "Reprodukční cena 2 460 000,00 Kč", "Věcná hodnota Bytový dům 1 968 000,00 Kč",
                 "Bytový dům 1 968 000,- Kč", "Přehled jednotek", "1 62,50 m2 2 500 000,- Kč",
                 "2 48,00 m2 1 900 000,- Kč", "Byty celkem 110,50 m2", "N1 35,00 m2 440 000,- Kč",
                 "G1 18,00 m2 160 000,- Kč", "Obvyklá cena 4 900 000,- Kč"});
}

TEST_F(BankAppraisalWalk, ChamberFamilyHouseFromNewFileToItsReport) {
    ASSERT_TRUE(NewAppraisal("Rodinný dům Lesní"));
    ASSERT_EQ(ActiveReview()->Methodology, GetMethodologyZmor());
    auto* title = Show<TFBUZTitulniStranaFrame>("Titulní strana");
    ASSERT_NE(title, nullptr);
    (void)FillTitlePage(title, 1, "45");
    EXPECT_TRUE(shown.empty()) << testing::PrintToString(shown);
    TVXDataObject& a = ActiveReview()->ReviewData;

    // The recapitulation of a house: the main view, one state; the valuer sets the property's value.
    auto* recap = Show<TFBUZRekapitulace>("Rekapitulace");
    ASSERT_NE(recap, nullptr);
    ASSERT_TRUE(recap->MainView->isVisibleTo(recap));
    EXPECT_FALSE(recap->VXPageControl1->isVisibleTo(recap));
    TVXDoubleEdit* value = nullptr;
    for (auto* e : recap->ValuePanel->findChildren<TVXDoubleEdit*>())
        if (e->Reference == QStringLiteral("Obvykla cena SS")) value = e;
    ASSERT_NE(value, nullptr);
    TypeInto(value, "3450000");
    // The last field of its column: the valuer goes on to the comment.
    recap->VXRichText2->SetFocus();
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(a.GetDouble("Obvykla cena SS"), 3450000);
    EXPECT_TRUE(Grab(window, "walk_rekapitulace_zmor"));

    SaveCloseReopen();
    ASSERT_TRUE(window);
    EXPECT_DOUBLE_EQ(ActiveReview()->ReviewData.GetDouble("Obvykla cena SS"), 3450000);
    ASSERT_NE(Show<TFBUZRekapitulace>("Rekapitulace"), nullptr);
    ExpectHolds(ReportText("odhad_rodinny_dum"), {"ZNALECKÝ POSUDEK", "Obvyklá cena 3 450 000,- Kč",
                                                  "slovy: Třimilionyčtyřistapadesáttisíc korun českých"});
}

} // namespace
