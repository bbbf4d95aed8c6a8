// The report of a 3/2008 appraisal priced through its windows: a building plot typed into the land
// frame and the fruit trees on it, then the PDF as the valuer exports it. Each object's line carries
// the price its list line shows and "Cena celkem" is their sum, which the status bar shows too.

#include "ReportTestKit.h"

#include "FigureTexts.h"
#include "LandFrames.h"
#include "MarketFrames.h"
#include "Object.h"
#include "Objekt.h"
#include "OceneniFrame.h"
#include "Porosty.h"
#include "Porosty4Frame.h"
#include "Pozemky.h"
#include "PozemkyFrames.h"
#include "ReportPlugins.h"
#include "VXCheckBox.h"
#include "VXDataSeq.h"
#include "VXGrid.h"
#include "VXPageControl.h"
#include "VXReporter.h"
#include "VXSelection.h"
#include "VXStatusBar.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <cmath>
#include <filesystem>

namespace {

void TypeInto(TVXGrid* grid, int32_t col, int32_t row, const QString& text) {
    ASSERT_TRUE(grid->NewSelection(col, row));
    auto* line = qobject_cast<QLineEdit*>(grid->CurrentEditor());
    ASSERT_NE(line, nullptr);
    line->setFocus();
    line->selectAll();
    QTest::keyClicks(line, text.left(1));
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    QWidget* editor = grid->CurrentEditor();
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClicks(editor, text.mid(1));
    QCoreApplication::processEvents();
    SendVXMessage(grid, WM_GRID_COMMAND, 7, 0);
    QCoreApplication::processEvents();
}

// "1 234 567,00 Kč" or "1 234 567,- Kč" as a number.
double Amount(QString text) {
    text.remove(QChar(0xA0)).remove(QChar(0x202F)).remove(' ').remove(QString::fromUtf8("Kč"));
    text.replace(",-", "").replace(',', '.');
    return text.toDouble();
}

class DecreeReport : public ReportWindowTest {
protected:
    void SetUp() override {
        VXLibraryInit();
        RegisterAppraisalModel();
        RegisterPozemky();
        RegisterPorosty();
        InstallLandFrames();
        InstallMarketFrames();
        InstallReportPlugins();
        ReportWindowTest::SetUp();
        main->InstallStatusHandlers();
        RegisterReportFunctions(main->VXReporter1.get());
        TVXReporter& r = *main->VXReporter1;
        r.ProfileFileName = TRX_SAMPLE_PROFILE_DIR "/sysprof.dat";
        r.VariantFileName = TRX_SAMPLE_PROFILE_DIR "/sysvar.rtf";
        r.InitProfiles(true, false);
    }

    TFObjekt* ObjectWindow() const {
        for (QMdiSubWindow* sub : main->MdiArea->subWindowList())
            if (auto* w = dynamic_cast<TFObjekt*>(sub->widget())) return w;
        return nullptr;
    }
    void CloseByOk(TFObjekt* window) {
        const QString close = QString::fromUtf8("OK-Zavřít");
        for (int i = 0; i < window->dxSideBar1->count(); ++i)
            if (QListWidgetItem* item = window->dxSideBar1->item(i); item->text() == close)
                QTest::mouseClick(window->dxSideBar1->viewport(), Qt::LeftButton, {},
                                  window->dxSideBar1->visualItemRect(item).center());
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    TFObjekt* InsertInto(TVXDataSeq* list) {
        const int last = list->topLevelItemCount() - 1;
        list->setFocus();
        list->setCurrentItem(list->topLevelItem(last));
        QTest::keyClick(list, Qt::Key_Return);
        QApplication::processEvents();
        return ObjectWindow();
    }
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
    const uint32_t plotId = land->Object()->Data.GetDword("UID");
    CloseByOk(land);
    ASSERT_FALSE(ObjectWindow());

    TFObjekt* trees = InsertInto(page->VXDataSeq4);
    ASSERT_TRUE(trees);
    auto* frame = dynamic_cast<TFPorosty4Frame*>(trees->VariantFrame());
    ASSERT_TRUE(frame);
    uint32_t id = plotId;
    ASSERT_TRUE(frame->VXSelectionPozemek()->SetData(&id, soNormalSet));
    if (!frame->VXCheckBox6->isChecked()) frame->VXCheckBox6->click();
    QApplication::processEvents();
    frame->VXPageControl1->ChangePage(frame->VXPageControl1->indexOf(frame->TabPage(tgOvocne)));
    QApplication::processEvents();
    frame->VXCheckBox1->click();
    QApplication::processEvents();
    CloseByOk(trees);
    ASSERT_FALSE(ObjectWindow());

    // What the valuation page lists: each object's price, in whole crowns as the list shows it,
    // and the object's own price, which its window shows.
    std::vector<std::pair<double, double>> lines;
    for (TVXDataSeq* list : {page->VXDataSeq2, page->VXDataSeq4}) {
        ASSERT_EQ(list->topLevelItemCount(), 2);
        const double listed = Amount(list->topLevelItem(0)->text(2));
        EXPECT_GT(listed, 0) << list->topLevelItem(0)->text(2).toStdString();
        auto* object = dynamic_cast<TVXObject*>(review->GetObjects("Objects")->GetItem(lines.size()));
        ASSERT_TRUE(object);
        lines.emplace_back(listed, object->GetPrice());
    }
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
    // The object lines of the valuation, in the list's order, then the total.
    const qsizetype from = text.indexOf(QString::fromUtf8("Ocenění"));
    const qsizetype to = text.indexOf(QString::fromUtf8("Cena celkem:"));
    ASSERT_TRUE(from >= 0 && to > from) << text.toStdString();
    const QRegularExpression priceLine(QString::fromUtf8(":\\s+([0-9 \u00a0,.\\-]+) Kč"));
    std::vector<double> printed;
    for (auto it = priceLine.globalMatch(text.mid(from, to - from)); it.hasNext();)
        printed.push_back(Amount(it.next().captured(1)));
    ASSERT_EQ(printed.size(), lines.size()) << text.toStdString();
    double sum = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        // The object's price to the haléř; the list shows it without decimal places.
        EXPECT_EQ(printed[i], lines[i].second) << i;
        EXPECT_EQ(std::round(printed[i]), lines[i].first) << i;
        sum += printed[i];
    }
    const QRegularExpressionMatch total =
        QRegularExpression(QString::fromUtf8("Cena celkem:\\s+([0-9 \u00a0,.\\-]+) Kč")).match(text);
    ASSERT_TRUE(total.hasMatch()) << text.toStdString();
    EXPECT_NEAR(Amount(total.captured(1)), sum, 0.001) << text.toStdString();
    EXPECT_NE(Amount(total.captured(1)), 0.0);
    // The status bar shows the same total.
    QString status;
    for (int i = 0; i < main->VXStatusBar1->PanelCount(); ++i)
        if (main->VXStatusBar1->PanelText(i).startsWith("CC = ")) status = main->VXStatusBar1->PanelText(i);
    EXPECT_EQ(status, "CC = " + StatusLineCurrency(sum));
    EXPECT_TRUE(shown.empty()) << shown.front();
}

} // namespace
