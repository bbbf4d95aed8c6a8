/*
 * Lays out the editing page for land valued by unit prices. The constructor binds the record,
 * builds the page with a plot grid and the adjustment frame below it, and attaches the grid
 * handlers before FinishLoading. When the grid asks for data, FillPlotGrid goes through the plots
 * and a callback adds the unit price columns.
 */
#include "PozemkyCMFrame.h"

#include "FrameParts.h"
#include "KorekceFrame.h"
#include "PlotGrid.h"
#include "VXDataObject.h"
#include "VXDoubleEdit.h"
#include "VXGrid.h"
#include "VXLabel.h"
#include "VXPageControl.h"
#include "VXScrollBox.h"

#include <QVBoxLayout>

namespace {

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Columns this page adds to the common plot grid; the patterns, the fill callback and the cell
// states must use the same numbers.
constexpr int32_t kUnitPriceLabel = 7, kUnitPrice = 8, kUnit = 9;

} // namespace

TPozemkyCMMainFrame::TPozemkyCMMainFrame(TVXComponent* owner) : TVXMainFrame(owner) {
    setObjectName("PozemkyCMMainFrame");
    // Bound first, so that the adjustment sheet finds its record.
    Loaded();
    const TFramePages pages = MakeFramePages(this, U("Zatřídění"));
    VXPageControl1 = pages.Pages;
    VXScrollBox1 = pages.ScrollBox;
    QWidget* content = pages.Content;
    QVBoxLayout* stack = pages.Stack;

    VXPanel2 = FramePanel(content, this, "VXPanel2");
    VXPanel2->SetBevelOuter(bvRaised);
    {
        VXGrid1 = MakePlotGridPanel(VXPanel2, this, "Oceňované pozemky", "VXGrid1", "Pozemky", {112, 90, 40});
        VXGrid1->ColControls[kUnitPriceLabel] = U("*Jednotková cena:");
        VXGrid1->ColControls[kUnit] = U("*Kč/m2");
        auto* unitPrice = new TVXDoubleEdit(VXPanel2, this);
        unitPrice->allowedNaN = true;
        unitPrice->SetDecimalPlaces(2);
        VXRefuseNegative(unitPrice, U("Jednotková cena"));
        MakeGridPattern(VXGrid1, unitPrice, unitPrice, kUnitPrice, "Jedn_cena", "VXGrid1Jedn_cena");
    }
    stack->addWidget(VXPanel2, 0, Qt::AlignLeft);

    FKorekceFrame1 = new TFKorekceFrame(this, content);
    FKorekceFrame1->setObjectName("FKorekceFrame1");
    stack->addWidget(FKorekceFrame1);
    stack->addStretch(1);

    VXGrid1->OnGetData = [this](TVXGrid* s, bool& h) { VXGrid1GetData(s, h); };
    VXGrid1->OnEnableCell = [this](TVXGrid* s, int32_t c, int32_t r, uint8_t& st) {
        VXGrid1EnableCell(s, c, r, st);
    };
    TVXMainFrame::FinishLoading();
}

void TPozemkyCMMainFrame::VXGrid1GetData(TVXGrid* sender, bool& handled) {
    handled = true;
    // The grid may ask before a record is bound, so the binding is tried here. In the callback a
    // null plot still gets its labels, with an empty price cell.
    if (!DataObject) Bind(false);
    FillPlotGrid(sender, DataObject, [sender](int32_t row, TVXDataObject* plot) {
        sender->SetCell(kUnitPriceLabel, row, U("Jednotková cena:"));
        sender->SetCell(kUnitPrice, row, plot ? PlotNumberText(plot->GetDouble("Jedn_cena")) : QString());
        sender->SetCell(kUnit, row, U("Kč/m2"));
    });
}

void TPozemkyCMMainFrame::VXGrid1EnableCell(TVXGrid*, int32_t col, int32_t, uint8_t& state) {
    // State 0 opens the unit price for typing; the other columns follow the common rule.
    state = col == kUnitPrice ? 0 : PlotGridCellState(col);
}
