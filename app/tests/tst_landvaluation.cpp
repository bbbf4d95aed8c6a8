// The land of a decree appraisal as the valuer prices it: from the insert line of the valuation
// page into the land frame, a plot typed into its grid, the price on the status bar and, after the
// window is closed, in the list line, all three the same figure.

#include "ProgramWalk.h"
#include "ReportTestKit.h"

#include "CalcInfo.h"
#include "FigureTexts.h"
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
#include "VXCheckBox.h"
#include "VXDataClassObject.h"
#include "VXDataSeq.h"
#include "VXGrid.h"
#include "VXList.h"
#include "VXPageControl.h"
#include "VXSelection.h"
#include "VXStatusBar.h"

#include <QLineEdit>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QTreeWidget>
#include <cmath>

namespace {

using walk::TypeInto;

class LandValuation : public ReportWindowTest {
protected:
    void SetUp() override {
        // The land kind and its frames before the catalogue lists them, as at start-up.
        VXLibraryInit();
        RegisterAppraisalModel();
        RegisterPozemky();
        RegisterPorosty();
        InstallLandFrames();
        InstallMarketFrames();
        ReportWindowTest::SetUp();
        main->InstallStatusHandlers();
    }

    TFObjekt* ObjectWindow() const { return walk::ObjectWindow(main.get()); }
    QString StatusFigure() const { return walk::StatusFigure(main.get()); }
    void CloseByOk(TFObjekt* window) { walk::CloseByOk(window); }
    TFObjekt* InsertInto(TVXDataSeq* list, const char* lastLine) {
        return walk::InsertInto(main.get(), list, lastLine);
    }
};

TEST_F(LandValuation, APlotTypedIntoTheLandFrameIsPricedAlikeOnTheStatusBarAndInTheList) {
    ASSERT_TRUE(Open(GetDecreeMethodology(13)));
    auto* page = Show<TFOceneniFrame>("Ocenění");
    ASSERT_TRUE(page);
    TVXDataSeq* list = page->VXDataSeq2;
    ASSERT_EQ(list->topLevelItem(0)->text(1), QString::fromUtf8("Vložte další pozemky ..."));
    list->setFocus();
    list->setCurrentItem(list->topLevelItem(0));
    QTest::keyClick(list, Qt::Key_Return);
    QApplication::processEvents();

    TFObjekt* window = ObjectWindow();
    ASSERT_TRUE(window);
    auto* frame = dynamic_cast<TFPozemky8Frame*>(window->VariantFrame());
    ASSERT_TRUE(frame);
    ASSERT_EQ(frame->VXPageControl1->tabText(1), QString::fromUtf8("Stavební poz. I."));
    frame->VXPageControl1->ChangePage(1);
    QApplication::processEvents();
    TypeInto(frame->VXGrid2, 3, 0, QString::fromUtf8("Zahrada u domu"));
    TypeInto(frame->VXGrid2, 7, 0, "350,5");
    TypeInto(frame->VXGrid2, 10, 0, "1200");
    QApplication::processEvents();
    // The grid with the plot in sight.
    for (QWidget* w = frame->VXGrid2->parentWidget(); w; w = w->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(w)) area->ensureWidgetVisible(frame->VXGrid2, 0, 0);
    QApplication::processEvents();
    ReportWindowTest::Grab(window->window(), "land_object_window");

    TVXMethod* method = window->Object()->GetMethod(0);
    ASSERT_TRUE(method && method->Variant);
    ASSERT_EQ(method->Input.GetList("Stav1")->Count(), 1u);
    CalcInfo info;
    TVXDataClassObject result(method->Variant->ResultClass);
    const double price = CalcPozemky(method, &info, &result);
    ASSERT_GT(price, 0.0);
    EXPECT_EQ(StatusFigure(), "CC = " + StatusLineCurrency(price));

    CloseByOk(window);
    EXPECT_FALSE(ObjectWindow());
    ASSERT_EQ(list->topLevelItemCount(), 2);
    // The page writes its prices as the status bar does.
    EXPECT_EQ(list->topLevelItem(0)->text(2), StatusLineCurrency(price));
    EXPECT_TRUE(shown.empty()) << shown.front();
}

// Under 3/2008 the growths on a priced building plot are valued the simplified way: the fruit trees
// at 3.5 % of the price that the plot hands over, on the status bar and in the list alike.
TEST_F(LandValuation, GrowthsOnAPricedPlotAreValuedByThePercentOfItsPrice) {
    ASSERT_TRUE(Open(GetDecreeMethodology(13)));
    auto* page = Show<TFOceneniFrame>("Ocenění");
    ASSERT_TRUE(page);
    TFObjekt* land = InsertInto(page->VXDataSeq2, "Vložte další pozemky ...");
    ASSERT_TRUE(land);
    auto* plots = dynamic_cast<TFPozemky8Frame*>(land->VariantFrame());
    ASSERT_TRUE(plots);
    plots->VXPageControl1->ChangePage(1);
    QApplication::processEvents();
    TypeInto(plots->VXGrid2, 3, 0, QString::fromUtf8("Zahrada u domu"));
    TypeInto(plots->VXGrid2, 7, 0, "800");
    TypeInto(plots->VXGrid2, 10, 0, "1500");
    TVXObject* landObject = land->Object();
    const uint32_t plotId = landObject->Data.GetDword("UID");
    CloseByOk(land);
    ASSERT_FALSE(ObjectWindow());

    TFObjekt* window = InsertInto(page->VXDataSeq4, "Vložte další porosty ...");
    ASSERT_TRUE(window);
    ASSERT_TRUE(window->VariantFrame()) << "no frame";
    auto* frame = dynamic_cast<TFPorosty4Frame*>(window->VariantFrame());
    ASSERT_TRUE(frame) << typeid(*window->VariantFrame()).name();
    ASSERT_TRUE(frame);
    walk::ShowFruitTrees(frame, plotId, tgOvocne);
    ASSERT_TRUE(frame->VXCheckBox1->isVisible());
    // The boxes stand at the panel's left edge, where their texts can be read.
    for (TVXCheckBox* box : {frame->VXCheckBox1, frame->VXCheckBox2})
        EXPECT_LT(box->x(), 20) << box->text().toStdString();
    // The fruit grids' insert lines carry their labels, as every other grid of the frame.
    for (TVXGrid* grid : {frame->VXGrid1, frame->VXGrid7}) {
        EXPECT_EQ(grid->Cell(2, 0), QString::fromUtf8("Počet:")) << grid->objectName().toStdString();
        EXPECT_EQ(grid->Cell(10, 0), QString::fromUtf8("Přirážka:")) << grid->objectName().toStdString();
    }
    frame->VXCheckBox1->click();
    QApplication::processEvents();
    ReportWindowTest::Grab(window->window(), "growths_object_window");

    TVXMethod* landMethod = landObject->GetMethod(0);
    ASSERT_TRUE(landMethod);
    CalcInfo scratch;
    landMethod->Calculate(&scratch);
    const double landPrice = landMethod->Input.GetDouble("Cena4SimplePorost");
    ASSERT_GT(landPrice, 0.0);
    TVXMethod* method = window->Object()->GetMethod(0);
    ASSERT_TRUE(method);
    EXPECT_EQ(method->Input.GetDouble("Simple cena poz"), landPrice);
    // The growth area follows the plot's, so the whole land price is the base.
    const double expected = std::round(landPrice * 0.035 * 100.0) / 100.0;
    EXPECT_EQ(StatusFigure(), "CC = " + StatusLineCurrency(expected));

    CloseByOk(window);
    EXPECT_FALSE(ObjectWindow());
    TVXDataSeq* list = page->VXDataSeq4;
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(0)->text(2), StatusLineCurrency(expected));
    EXPECT_TRUE(shown.empty()) << shown.front();
}

// In the main window the report window is maximised; the land's window closed over it leaves it
// maximised at its size and in front.
TEST_F(LandValuation, ClosingTheObjectWindowLeavesTheReportWindowMaximisedInFront) {
    const std::string path = testutils::MakeTempDir("mdi") + "/pozemek.pos";
    {
        TVXReview saved(GetDecreeMethodology(13));
        saved.WriteToFile(Utf8ToVX(path.c_str()));
    }
    main->OpenFileAs(Utf8ToVX(path.c_str()), kDocReview, false);
    QApplication::processEvents();
    auto* opened = dynamic_cast<TVXReview*>(main->TamApplication->Documents.back());
    ASSERT_TRUE(opened);
    auto* report = dynamic_cast<TFPosudekBar*>(opened->Window);
    ASSERT_TRUE(report);
    auto* sub = qobject_cast<QMdiSubWindow*>(report->FormWidget()->parentWidget());
    ASSERT_TRUE(sub && sub->isMaximized());
    const QSize size = sub->size();
    TFOceneniFrame* page = nullptr;
    for (int i = 0; i < report->dxSideBar1->count(); ++i)
        if (report->dxSideBar1->item(i)->text() == QString::fromUtf8("Ocenění")) {
            report->dxSideBar1->setCurrentRow(i);
            report->dxSideBar1ItemClick(report->dxSideBar1->item(i));
            QApplication::processEvents();
            page = dynamic_cast<TFOceneniFrame*>(report->CurrentFrame);
        }
    ASSERT_TRUE(page);
    TFObjekt* land = InsertInto(page->VXDataSeq2, "Vložte další pozemky ...");
    ASSERT_TRUE(land);
    EXPECT_EQ(main->MdiArea->activeSubWindow()->widget(), land->FormWidget());
    CloseByOk(land);
    EXPECT_FALSE(ObjectWindow());
    EXPECT_EQ(main->MdiArea->activeSubWindow(), sub);
    EXPECT_TRUE(sub->isMaximized());
    EXPECT_EQ(sub->size(), size);
    EXPECT_EQ(main->TamApplication->ActiveWindow, report);
    for (TVXDocument* doc : main->TamApplication->Documents)
        doc->Saved = true;
}

} // namespace
