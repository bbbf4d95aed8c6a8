// A negative area or price typed into a frame that prices it is refused at its edit with a message
// naming the field, and what was stored stays; a positive figure is taken as before.

#include "ReportTestKit.h"

#include "LandFrames.h"
#include "MarketFrames.h"
#include "Method.h"
#include "Object.h"
#include "Objekt.h"
#include "OceneniFrame.h"
#include "PorovTrh.h"
#include "PorovTrhFrame.h"
#include "Pozemky.h"
#include "PozemkyFrames.h"
#include "VXCheckBox.h"
#include "VXDataSeq.h"
#include "VXDoubleEdit.h"
#include "VXGrid.h"
#include "VXList.h"
#include "VXPageControl.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

// Where the figure goes, and what is stored there.
struct TField {
    std::function<void(const QString&)> type;
    std::function<double()> stored;
};

class NegativeFigures : public ReportWindowTest {
protected:
    void SetUp() override {
        VXLibraryInit();
        RegisterAppraisalModel();
        RegisterPozemky();
        InstallLandFrames();
        InstallMarketFrames();
        ReportWindowTest::SetUp();
        RegisterPorovTrhClasses();
    }

public:
    TFObjekt* ObjectWindow() const {
        for (QMdiSubWindow* sub : main->MdiArea->subWindowList())
            if (auto* w = dynamic_cast<TFObjekt*>(sub->widget())) return w;
        return nullptr;
    }

    // The plot grid of a decree appraisal's land, opened from the valuation page's insert line.
    TVXGrid* PlotGrid() {
        if (!Open(GetDecreeMethodology(13))) return nullptr;
        auto* page = Show<TFOceneniFrame>("Ocenění");
        if (!page) return nullptr;
        TVXDataSeq* list = page->VXDataSeq2;
        list->setFocus();
        list->setCurrentItem(list->topLevelItem(0));
        QTest::keyClick(list, Qt::Key_Return);
        QApplication::processEvents();
        TFObjekt* w = ObjectWindow();
        auto* frame = w ? dynamic_cast<TFPozemky8Frame*>(w->VariantFrame()) : nullptr;
        if (!frame) return nullptr;
        frame->VXPageControl1->ChangePage(1);
        QApplication::processEvents();
        return frame->VXGrid2;
    }

    // The comparison frame of a chamber appraisal's comparison object.
    TFPorovTrhFrame* ComparisonFrame() {
        TVXMReview* chamber = TVXRegReviewHierarchy::FindReview(2816);
        if (!chamber || !Open(chamber, [](TVXReview& r) { r.ReviewData.SetWord("Typ nemovitosti", 0); }))
            return nullptr;
        TVXMSection* comparison = review->Methodology->FindSection("SG_POROVNANI");
        auto* object = new TVXObject();
        object->Review = review.get();
        object->SetSection(comparison);
        object->Data.SetString("Name", "Porovnání"_vx);
        review->GetObjects()->Insert(object);
        comparisonObject = object;
        TFObjekt* w = OpenObjektWindow(object, window, TVXDataSeqLine());
        QApplication::processEvents();
        auto* frame = w ? dynamic_cast<TFPorovTrhFrame*>(w->VariantFrame()) : nullptr;
        if (!frame) return nullptr;
        // The areas typed, not taken from the appraisal.
        frame->VXCheckBox2->SetData(nullptr, soNormalSet);
        frame->VXCheckBox2->SetChecked(false);
        frame->VXCheckBox2->ChangeData(false);
        QApplication::processEvents();
        return frame;
    }

    // Typed as the valuer does it and committed as leaving the edit does.
    static void TypeAndLeave(TVXDoubleEdit* edit, const QString& text) {
        QApplication::setActiveWindow(edit->window());
        edit->setFocus();
        QApplication::processEvents();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, text);
        edit->SetData(nullptr, soNormalSet);
        QApplication::processEvents();
    }

    // In the grid's new or current row, committed as Enter does.
    static void TypeIntoGrid(TVXGrid* grid, int32_t col, const QString& text) {
        ASSERT_TRUE(grid->NewSelection(col, 0));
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

    TVXObject* comparisonObject = nullptr;
};

TVXDataObject* Plot(TFObjekt* w) {
    TVXMethod* method = w ? w->Object()->GetMethod(0) : nullptr;
    TVXList* plots = method ? method->Input.GetList("Stav1") : nullptr;
    return plots && plots->Count() ? dynamic_cast<TVXDataObject*>(plots->GetItem(0)) : nullptr;
}

TEST_F(NegativeFigures, RefusedInEveryFrameThatPricesThem) {
    struct Row {
        const char* frame;
        const char* field;
        const char* reference; // the data item the figure is stored in
        std::function<TField(NegativeFigures&)> open;
    };
    const std::vector<Row> rows = {
        {"pozemky", "Výměra", "Rozloha",
         [](NegativeFigures& t) {
             TVXGrid* grid = t.PlotGrid();
             if (!grid) return TField{};
             TypeIntoGrid(grid, 3, QString::fromUtf8("Zahrada"));
             return TField{
                 [grid](const QString& s) { TypeIntoGrid(grid, 7, s); },
                 [&t] { return Plot(t.ObjectWindow()) ? Plot(t.ObjectWindow())->GetDouble("Rozloha") : -1; }};
         }},
        {"pozemky", "Jednotková cena", "Jedn cena",
         [](NegativeFigures& t) {
             TVXGrid* grid = t.PlotGrid();
             if (!grid) return TField{};
             TypeIntoGrid(grid, 3, QString::fromUtf8("Zahrada"));
             return TField{[grid](const QString& s) { TypeIntoGrid(grid, 10, s); },
                           [&t] {
                               return Plot(t.ObjectWindow()) ? Plot(t.ObjectWindow())->GetDouble("Jedn cena")
                                                             : -1;
                           }};
         }},
        {"porovnání", "Užitná plocha stavby", "Plocha",
         [](NegativeFigures& t) {
             TFPorovTrhFrame* f = t.ComparisonFrame();
             if (!f) return TField{};
             TVXDoubleEdit* edit = f->VXDoubleEdit1;
             return TField{[edit](const QString& s) { TypeAndLeave(edit, s); },
                           [&t] { return t.comparisonObject->GetMethod(0)->Input.GetDouble("Plocha"); }};
         }},
        {"porovnání", "Jednotková porovnávací cena", "JCena",
         [](NegativeFigures& t) {
             TFPorovTrhFrame* f = t.ComparisonFrame();
             if (!f) return TField{};
             // The unit price typed by the valuer, not derived from the comparables.
             f->VXCheckBox1->click();
             QApplication::processEvents();
             TVXDoubleEdit* edit = f->VXDoubleEdit6;
             return TField{[edit](const QString& s) { TypeAndLeave(edit, s); },
                           [&t] { return t.comparisonObject->GetMethod(0)->Input.GetDouble("JCena"); }};
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.frame) + ": " + row.field);
        for (TFObjekt* w = ObjectWindow(); w; w = ObjectWindow()) {
            w->CloseNow();
            QApplication::processEvents();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        const TField field = row.open(*this);
        ASSERT_TRUE(field.type && field.stored);
        field.type("160");
        ASSERT_DOUBLE_EQ(field.stored(), 160.0);
        shown.clear();
        field.type("-160");
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0], std::string("Upozornění: Údaj „") + row.field + "“ nesmí být záporný.");
        EXPECT_DOUBLE_EQ(field.stored(), 160.0) << "nothing stored is changed";
        shown.clear();
    }
}

} // namespace
