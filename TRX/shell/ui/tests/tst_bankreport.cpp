// A chamber appraisal in the program: its status-bar figures come from its recapitulation, and its
// report prints the estimate result record and walks its objects with the report loops.

#include "BankEditions.h"
#include "CalcInfo.h"
#include "Catalogue.h"
#include "Grab.h"
#include "MainWindow.h"
#include "MethodologyCallbacks.h"
#include "Object.h"
#include "Posudek.h"
#include "ProgramTestSetup.h"
#include "ReportPlugins.h"
#include "ReportText.h"
#include "Review.h"
#include "RichPagePainter.h"
#include "SouborProfilu.h"
#include "SystemProfiles.h"
#include "TestUtils.h"
#include "VXAppStatus.h"
#include "VXConfig.h"
#include "VXDataClassObject.h"
#include "VXList.h"
#include "VXReporter.h"
#include "VXRichText.h"
#include "VXStream.h"
#include "VXWindowHooks.h"
#include "WPRichText.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTextDocument>

using namespace testutils;

namespace {

class BankReport : public ::testing::Test {
protected:
    void SetUp() override {
        StartProgramLibraries();
        InstallReportWindows();
        BuildMethodologyCatalogue();
        InstallBankEditions();
        InstallRichPagePainter();
        StatusLineInfo() = CalcInfo();
        main = std::make_unique<TFMainWindow>();
        main->TamApplication->SetRecoveryDir(Utf8ToVX((MakeTempDir("recovery") + "/").c_str()));
        main->InstallStatusHandlers();
        RegisterReportFunctions(main->VXReporter1.get());
        main->show();
    }
    void TearDown() override {
        for (TVXDocument* d : main->TamApplication->Documents)
            d->Saved = true;
        main.reset();
        MethodologyHooks().CheckBankReviewHeader = nullptr;
        MethodologyHooks().BuildBankValuationResult = nullptr;
        ForgetProgramState();
    }
    TFPosudek* OpenReport(TVXMReview* methodology) {
        auto* review = new TVXReview(methodology);
        review->Window = CreateReportWindowOfMethodology(review);
        main->TamApplication->InsertDocWnd(review->Window, review);
        main->TamApplication->ChangeActiveWnd(review->Window);
        WindowHooks().ShowWindow(review->Window);
        return dynamic_cast<TFPosudek*>(review->Window);
    }
    void WriteReportTemplate(const char* name, const std::string& body) {
        InstallSystemProfiles(
            *main->VXReporter1,
            {{name, "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset238 Arial;}}" + body +
                        "}"}});
    }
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
    std::unique_ptr<TFMainWindow> main;
};

TEST_F(BankReport, StatusBarFiguresComeFromTheRecapitulation) {
    TFPosudek* report = OpenReport(GetMethodologyZmor());
    ASSERT_NE(report, nullptr);
    TVXDataObject& data = report->Review->ReviewData;
    // Totals typed into the record are replaced by the recapitulation's at the next change.
    data.SetDouble("Vecna celkem SS", 2750000);
    data.SetDouble("Vynosova SS", 3100000);
    Globals->OnDataChanged(report);
    EXPECT_EQ(data.GetDouble("Vecna celkem SS"), 0);
    EXPECT_EQ(StatusLineInfo().VHCelk, 0);
    EXPECT_EQ(StatusLineInfo().Vynos, 0);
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
        QTextDocument* doc = text->Editor().Document().Body();
        doc->setTextWidth(680);
        QImage image(700, 120, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        doc->drawContents(&painter);
        painter.end();
        image.save(GrabPath("bankreport_text.png"));
    }
    EXPECT_EQ(main->VXReporter1->GetDataStack().Count(), 0u);
    EXPECT_EQ(ReportRunRecordCount(), 0u);
}

} // namespace
