// A pond of a decree appraisal as the valuer prices it: added in the ponds list (under 3/2008 in
// the buildings list, given its kind under "Varianta:"), its area typed into the pond frame, the
// price on the status bar and, after the window is closed, in the list line.

#include "ReportTestKit.h"

#include "CalcInfo.h"
#include "FigureTexts.h"
#include "HeaderFrame.h"
#include "LandFrames.h"
#include "MarketFrames.h"
#include "Method.h"
#include "Object.h"
#include "Objekt.h"
#include "OceneniFrame.h"
#include "Rybnik.h"
#include "RybnikFrame.h"
#include "VXDataClassObject.h"
#include "VXDataSeq.h"
#include "VXExpEdit.h"
#include "VXSelection.h"
#include "VXStatusBar.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTreeWidget>

namespace {

class PondValuation : public ReportWindowTest {
protected:
    void SetUp() override {
        // The pond kind and its frame before the catalogue lists them, as at start-up.
        VXLibraryInit();
        RegisterAppraisalModel();
        RegisterRybnik();
        InstallLandFrames();
        InstallMarketFrames();
        ReportWindowTest::SetUp();
        main->InstallStatusHandlers();
    }

    TFObjekt* ObjectWindow() const {
        for (QMdiSubWindow* sub : main->MdiArea->subWindowList())
            if (auto* w = dynamic_cast<TFObjekt*>(sub->widget())) return w;
        return nullptr;
    }

    QString StatusFigure() const {
        for (int i = 0; i < main->VXStatusBar1->PanelCount(); ++i)
            if (main->VXStatusBar1->PanelText(i).startsWith("CC = ")) return main->VXStatusBar1->PanelText(i);
        return {};
    }

    // Opens the insert line of the list: the new object's window.
    TFObjekt* Insert(TVXDataSeq* list) {
        list->setFocus();
        list->setCurrentItem(list->topLevelItem(list->topLevelItemCount() - 1));
        QTest::keyClick(list, Qt::Key_Return);
        QApplication::processEvents();
        return ObjectWindow();
    }

    // Types the area, closes the window with "OK-Zavřít"; the price the status bar showed.
    void PriceAndClose(TFObjekt* window, TFRybnikFrame* frame, TVXDataSeq* list, double expected) {
        Type(frame->VXExpEdit1->Edit(), "5000");
        TVXMethod* method = window->Object()->GetMethod(0);
        ASSERT_TRUE(method);
        CalcInfo info;
        TVXDataClassObject result(method->Variant->ResultClass);
        const double price = CalcRybnik(method, &info, &result);
        EXPECT_NEAR(price, expected, 1e-6);
        EXPECT_EQ(StatusFigure(), "CC = " + StatusLineCurrency(price));

        const QString close = QString::fromUtf8("OK-Zavřít");
        for (int i = 0; i < window->dxSideBar1->count(); ++i)
            if (QListWidgetItem* item = window->dxSideBar1->item(i); item->text() == close)
                QTest::mouseClick(window->dxSideBar1->viewport(), Qt::LeftButton, {},
                                  window->dxSideBar1->visualItemRect(item).center());
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(ObjectWindow());
        ASSERT_EQ(list->topLevelItemCount(), 2);
        EXPECT_EQ(list->topLevelItem(0)->text(2), StatusLineCurrency(price));
    }
};

// 640/2004: the ponds list; a large reservoir, land only: 5000 m² at 3 % of 400 Kč/m².
TEST_F(PondValuation, APondOfThePondsListIsPricedOnTheStatusBarAndInTheList) {
    ASSERT_TRUE(
        Open(GetDecreeMethodology(10), [](TVXReview& r) { r.ReviewData.SetDouble("Cena SPoz", 400.0); }));
    auto* page = Show<TFOceneniFrame>("Ocenění");
    ASSERT_TRUE(page);
    TVXDataSeq* list = page->VXDataSeq3;
    ASSERT_EQ(list->topLevelItem(0)->text(1), QString::fromUtf8("Vložte další položku ..."));
    TFObjekt* window = Insert(list);
    ASSERT_TRUE(window);
    auto* frame = dynamic_cast<TFRybnikFrame*>(window->VariantFrame());
    ASSERT_TRUE(frame);
    uint32_t kind = 2;
    ASSERT_TRUE(frame->VXSelection2->SetData(&kind, soNormalSet));
    ReportWindowTest::Grab(window->window(), "pond_object_window_640");
    PriceAndClose(window, frame, list, 60000.0);
    EXPECT_TRUE(shown.empty()) << shown.front();
}

// 3/2008: the buildings list; the kind "Rybnik" chosen under "Varianta:" shows the pond frame. No
// land under this decree: the dam of 100 m × (2 · 3 + 4) · 0.6 · 3 m at 600 Kč/m³.
TEST_F(PondValuation, UnderTheLatestDecreeAPondIsABuildingListKind) {
    ASSERT_TRUE(Open(GetDecreeMethodology(13)));
    auto* page = Show<TFOceneniFrame>("Ocenění");
    ASSERT_TRUE(page);
    TVXDataSeq* list = page->VXDataSeq1;
    TFObjekt* window = Insert(list);
    ASSERT_TRUE(window);
    // The choice offers the descriptor's kinds by their position.
    const TVXMethodDesc* desc = window->Object()->GetMethod(0)->MethodDesc;
    ASSERT_TRUE(desc);
    uint32_t index = 0;
    while (index < desc->Variants.size() && std::string(desc->Variants[index]->Name) != "Rybnik")
        ++index;
    ASSERT_LT(index, desc->Variants.size());
    TVXSelection* variants = window->FHeaderFrame1->VarSelection;
    ASSERT_TRUE(variants->SetData(&index, soNormalSet));
    QApplication::processEvents();
    auto* frame = dynamic_cast<TFRybnikFrame*>(window->VariantFrame());
    ASSERT_TRUE(frame);
    TVXDataObject& in = window->Object()->GetMethod(0)->Input;
    in.SetDouble("Delka hraze", 100.0);
    in.SetDouble("Sirka koruny", 4.0);
    in.SetDouble("Vyska hraze", 1.0);
    in.SetDouble("Hloubka vody", 2.0);
    in.SetByte("Vyznam rybnika", 6);
    in.SetByte("Prutok", 1);
    in.SetDouble("Zasobeni vodou", 1.0e9);
    ReportWindowTest::Grab(window->window(), "pond_object_window_003");
    // KR4 1.4 (supply class 4), KR5 0.6, KR6 1.2, KR7 1.2: 1 080 000 · 1.4 · 0.6 · 1.2 · 1.2.
    PriceAndClose(window, frame, list, 1306368.0);
}

} // namespace
