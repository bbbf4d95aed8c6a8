// The report of a 3/2008 appraisal priced through its windows: a building plot typed into the land
// frame and the fruit trees on it, then the PDF as the valuer exports it. Each object's line carries
// the price its list line shows and "Cena celkem" is their sum, which the status bar shows too.

#include "ProgramWalk.h"
#include "ReportTestKit.h"

#include "AdjustmentFrames.h"
#include "Catalogue.h"
#include "FigureTexts.h"
#include "HeaderFrame.h"
#include "LandFrames.h"
#include "MarketFrames.h"
#include "Method.h"
#include "Object.h"
#include "Objekt.h"
#include "OceneniFrame.h"
#include "Porosty.h"
#include "Porosty4Frame.h"
#include "Pozemky.h"
#include "PozemkyFrames.h"
#include "ReportPlugins.h"
#include "StructureFrames.h"
#include "Structures.h"
#include "StudnaFrame.h"
#include "TemplateRecords.h"
#include "VXCheckBox.h"
#include "VXConsistList.h"
#include "VXDataSeq.h"
#include "VXDoubleEdit.h"
#include "VXFrame.h"
#include "VXGrid.h"
#include "VXIntEdit.h"
#include "VXPageControl.h"
#include "VXReporter.h"
#include "VXSelection.h"
#include "VXStatusBar.h"
#include "VXStringEdit.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numeric>

namespace {

using walk::Amount;
using walk::Name;
using walk::TypeInto;

class DecreeReport : public ReportWindowTest {
protected:
    void SetUp() override {
        VXLibraryInit();
        RegisterAppraisalModel();
        RegisterPozemky();
        RegisterPorosty();
        InstallLandFrames();
        InstallMarketFrames();
        RegisterStudna();
        InstallStructureFrames();
        InstallReportPlugins();
        RegisterTemplateDataClasses();
        ReportWindowTest::SetUp();
        main->InstallStatusHandlers();
        RegisterReportFunctions(main->VXReporter1.get());
        TVXReporter& r = *main->VXReporter1;
        r.ProfileFileName = TRX_SAMPLE_PROFILE_DIR "/sysprof.dat";
        r.VariantFileName = TRX_SAMPLE_PROFILE_DIR "/sysvar.rtf";
        r.InitProfiles(true, false);
    }

    TFObjekt* ObjectWindow() const { return walk::ObjectWindow(main.get()); }
    void CloseByOk(TFObjekt* window) { walk::CloseByOk(window); }
    TFObjekt* InsertInto(TVXDataSeq* list) { return walk::InsertInto(main.get(), list); }
};

TEST_F(DecreeReport, EachObjectsLineCarriesItsListPriceAndTheTotalIsTheirSum) {
    ASSERT_TRUE(Open(GetDecreeMethodology(13)));
    auto* page = Show<TFOceneniFrame>("Ocenění");
    ASSERT_TRUE(page);
    TFObjekt* land = InsertInto(page->VXDataSeq2);
    ASSERT_TRUE(land);
    auto* plots = dynamic_cast<TFPozemky8Frame*>(land->VariantFrame());
    ASSERT_TRUE(plots);
    plots->VXPageControl1->ChangePage(1);
    QApplication::processEvents();
    TypeInto(plots->VXGrid2, 3, 0, QString::fromUtf8("Zahrada u domu"));
    TypeInto(plots->VXGrid2, 7, 0, "800");
    TypeInto(plots->VXGrid2, 10, 0, "1500");
    Name(land, "Stavební pozemek");
    const uint32_t plotId = land->Object()->Data.GetDword("UID");
    CloseByOk(land);
    ASSERT_FALSE(ObjectWindow());

    TFObjekt* trees = InsertInto(page->VXDataSeq4);
    ASSERT_TRUE(trees);
    auto* frame = dynamic_cast<TFPorosty4Frame*>(trees->VariantFrame());
    ASSERT_TRUE(frame);
    walk::ShowFruitTrees(frame, plotId, tgOvocne);
    frame->VXCheckBox1->click();
    QApplication::processEvents();
    Name(trees, "Ovocné stromy");
    CloseByOk(trees);
    ASSERT_FALSE(ObjectWindow());

    // A dug well of 8 m from the buildings list, its kind chosen under "Varianta:".
    TFObjekt* well = InsertInto(page->VXDataSeq1);
    ASSERT_TRUE(well);
    ASSERT_TRUE(walk::ChooseVariant(well, "Studna"));
    auto* wellFrame = dynamic_cast<TFStudnaFrame*>(well->VariantFrame());
    ASSERT_TRUE(wellFrame);
    uint32_t dug = 0;
    wellFrame->VXSelection1->SetData(&dug, soNormalSet);
    // Its depth and wear typed in: 8 m, 10 years old, 70 more of its 80.
    // Each edit looked up afresh: a typed value may remake the wear frame.
    auto wear = [&] {
        // Not by qobject_cast: the frame classes carry no meta-object of their own.
        for (QWidget* w : wellFrame->findChildren<QWidget*>())
            if (auto* f = dynamic_cast<TFOpotrebeniFrame*>(w); f && f->isVisibleTo(wellFrame)) return f;
        return static_cast<TFOpotrebeniFrame*>(nullptr);
    };
    walk::Type(wellFrame->VXDoubleEdit1, "8");
    ASSERT_TRUE(wear());
    walk::Type(wear()->VXIntEdit1, "10");
    walk::Type(wear()->VXIntEdit2, "70");
    walk::Type(wear()->VXIntEdit3, "80");
    EXPECT_EQ(well->Object()->GetMethod(0)->Input.GetDouble("Hloubka"), 8.0);
    Name(well, "Studna");
    wellFrame->VXDoubleEdit1->GetData();
    QApplication::processEvents();
    ReportWindowTest::Grab(well->window(), "decree_well_window");
    CloseByOk(well);
    ASSERT_FALSE(ObjectWindow());

    // What the valuation page lists, in whole crowns, and the objects' own prices, which their
    // windows show.
    std::vector<double> listed, prices;
    for (TVXDataSeq* list : {page->VXDataSeq1, page->VXDataSeq2, page->VXDataSeq4}) {
        ASSERT_EQ(list->topLevelItemCount(), 2);
        listed.push_back(Amount(list->topLevelItem(0)->text(2)));
        EXPECT_GT(listed.back(), 0) << list->topLevelItem(0)->text(2).toStdString();
    }
    TVXList* objects = review->GetObjects("Objects");
    ASSERT_TRUE(objects && objects->Count() == 3);
    for (uint32_t i = 0; i < objects->Count(); ++i)
        prices.push_back(dynamic_cast<TVXObject*>(objects->GetItem(i))->GetPrice());
    ReportWindowTest::Grab(window->window(), "decree_valuation_page");

    // The PDF, as the valuer exports it with the appraisal's window active.
    TVXDocument* active = main->TamApplication->ActiveDocument;
    main->TamApplication->ActiveDocument = review.get();
    const std::string pdf = testutils::SandboxDir() + "/decree_report.pdf";
    std::filesystem::remove(pdf);
    const bool made = main->PDFCreate(Utf8ToVX(pdf.c_str()), true);
    main->TamApplication->ActiveDocument = active;
    ASSERT_TRUE(made);
    const QString text =
        QString::fromStdString(testutils::RunCommand("pdftotext -layout -enc UTF-8 '" + pdf + "' -"));
    std::filesystem::create_directories(testutils::SandboxDir() + "/grabs");
    testutils::RunCommand("pdftoppm -r 60 -png -f 1 -l 1 '" + pdf + "' '" + testutils::SandboxDir() +
                          "/grabs/decree_report'");
    // The object lines of the recapitulation, in the list's order, then the total.
    const qsizetype from = text.indexOf(QString::fromUtf8("Rekapitulace"));
    const qsizetype to = text.indexOf(QString::fromUtf8("Součet cen všech objektů"), from);
    ASSERT_TRUE(from >= 0 && to > from) << text.toStdString();
    std::vector<double> printed;
    QStringList names;
    for (const auto& [name, amount] : walk::RecapitulationLines(text)) {
        names << name;
        printed.push_back(amount);
    }
    // The lines follow the page's lists; each carries the object's price to the haléř, which its
    // list shows without decimal places.
    ASSERT_EQ(printed.size(), listed.size()) << text.toStdString();
    // Named as the valuer named them.
    for (const char* name : {"Studna", "Stavební pozemek", "Ovocné stromy"})
        EXPECT_TRUE(names.contains(QString::fromUtf8(name))) << name << "\n" << text.toStdString();
    for (size_t i = 0; i < printed.size(); ++i)
        EXPECT_EQ(std::round(printed[i]), listed[i]) << i;
    std::vector<double> sortedPrinted = printed;
    std::sort(sortedPrinted.begin(), sortedPrinted.end());
    std::sort(prices.begin(), prices.end());
    EXPECT_EQ(sortedPrinted, prices);
    const double sum = std::accumulate(printed.begin(), printed.end(), 0.0);
    const QRegularExpressionMatch total =
        QRegularExpression(QString::fromUtf8("Cena celkem\\s+([0-9 \u00a0,.\\-]+) Kč")).match(text);
    ASSERT_TRUE(total.hasMatch()) << text.toStdString();
    EXPECT_NEAR(Amount(total.captured(1)), sum, 0.001) << text.toStdString();
    EXPECT_NE(Amount(total.captured(1)), 0.0);
    // The status bar shows the same total.
    EXPECT_EQ(walk::StatusFigure(main.get()), "CC = " + StatusLineCurrency(sum));

    // Saved and read back, the appraisal prints the same report.
    const std::string file = testutils::SandboxDir() + "/decree_report.pos";
    review->WriteToFile(Utf8ToVX(file.c_str()));
    // A copy, as the saved file stays locked by the appraisal that wrote it.
    const std::string copy = testutils::SandboxDir() + "/decree_report_copy.pos";
    std::filesystem::copy_file(file, copy, std::filesystem::copy_options::overwrite_existing);
    TVXReview reread(GetDecreeMethodology(13));
    reread.ReadFromFile(Utf8ToVX(copy.c_str()));
    ASSERT_EQ(reread.GetObjects("Objects")->Count(), 3u);
    main->TamApplication->ActiveDocument = &reread;
    const std::string again = testutils::SandboxDir() + "/decree_report_reread.pdf";
    std::filesystem::remove(again);
    const bool remade = main->PDFCreate(Utf8ToVX(again.c_str()), true);
    main->TamApplication->ActiveDocument = active;
    ASSERT_TRUE(remade);
    EXPECT_EQ(QString::fromStdString(testutils::RunCommand("pdftotext -layout -enc UTF-8 '" + again + "' -")),
              text);
    reread.Saved = true;
    // The test owns the copy: the program's document list lets go of it.
    std::erase(main->TamApplication->Documents, static_cast<TVXDocument*>(&reread));
    // Under the shipped sample tables the well's window warns that its Ki and Kp tables hold
    // samples only; nothing else is shown.
    for (const std::string& message : shown)
        EXPECT_NE(message.find("obsahuje jen vzorová data"), std::string::npos) << message;
}

// A well without its wear is refused by its check: its list line shows 0,00 Kč with a stop sign,
// and the report prints it so and leaves it out of the total.
TEST_F(DecreeReport, AnObjectItsCheckRefusesPrintsNothingAndCountsNothing) {
    ASSERT_TRUE(Open(GetDecreeMethodology(13)));
    auto* page = Show<TFOceneniFrame>("Ocenění");
    ASSERT_TRUE(page);
    TFObjekt* well = InsertInto(page->VXDataSeq1);
    ASSERT_TRUE(well);
    ASSERT_TRUE(walk::ChooseVariant(well, "Studna"));
    well->Object()->GetMethod(0)->Input.SetDouble("Hloubka", 8.0);
    Name(well, "Studna");
    CloseByOk(well);
    ASSERT_EQ(page->VXDataSeq1->topLevelItem(0)->text(2), QString::fromUtf8("0,00 Kč"));

    TVXDocument* active = main->TamApplication->ActiveDocument;
    main->TamApplication->ActiveDocument = review.get();
    const std::string pdf = testutils::SandboxDir() + "/decree_refused.pdf";
    std::filesystem::remove(pdf);
    const bool made = main->PDFCreate(Utf8ToVX(pdf.c_str()), true);
    main->TamApplication->ActiveDocument = active;
    ASSERT_TRUE(made);
    const QString text =
        QString::fromStdString(testutils::RunCommand("pdftotext -layout -enc UTF-8 '" + pdf + "' -"))
            .replace(QChar(0xA0), ' ');
    EXPECT_TRUE(
        QRegularExpression(QString::fromUtf8("^  Studna\\s{2,}0,- Kč$"), QRegularExpression::MultilineOption)
            .match(text)
            .hasMatch())
        << text.toStdString();
    EXPECT_TRUE(QRegularExpression(QString::fromUtf8("Cena celkem\\s+0,- Kč")).match(text).hasMatch())
        << text.toStdString();
}

} // namespace
