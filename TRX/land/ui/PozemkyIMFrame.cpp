/*
 * Builds a main frame with two tabs and fills its two plot grids on request. The first tab stacks
 * the grids, the base price, the coefficient sheet and the correction sheet. The record is bound
 * before any control is made, and the grid handlers are connected before loading finishes. Both
 * grids then run through the same fill and the same cell rule, which tell them apart by the sender
 * at most.
 */
#include "PozemkyIMFrame.h"

#include "FrameParts.h"
#include "KorekceFrame.h"
#include "PlotGrid.h"
#include "PozemkyIFrame.h"
#include "VXDoubleEdit.h"
#include "VXGrid.h"
#include "VXLabel.h"
#include "VXPageControl.h"
#include "VXScrollBox.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

} // namespace

TPozemkyIMMainFrame::TPozemkyIMMainFrame(TVXComponent* owner) : TVXMainFrame(owner) {
    setObjectName("PozemkyIMMainFrame");
    // Bound first, so that the embedded sheets find their record.
    Loaded();
    const TFramePages pages = MakeFramePages(this, U("Zatřídění"));
    VXPageControl1 = pages.Pages;
    VXScrollBox1 = pages.ScrollBox;
    QWidget* content = pages.Content;
    QVBoxLayout* stack = pages.Stack;

    VXPanel6 = FramePanel(content, this, "VXPanel6");
    VXPanel6->SetBevelOuter(bvRaised);
    {
        auto* plots = new QVBoxLayout(VXPanel6);
        plots->setContentsMargins(2, 2, 2, 2);
        plots->setSpacing(0);
        VXPanel2 = FramePanel(VXPanel6, this, "VXPanel2");
        // The last argument sets the two grids apart: "Pozemky" here, "Pozemky_ostatni" for the
        // grid below.
        VXGrid1 = MakePlotGridPanel(VXPanel2, this, "Stavební pozemky", "VXGrid1", "Pozemky");
        plots->addWidget(VXPanel2);
        VXPanel3 = FramePanel(VXPanel6, this, "VXPanel3");
        VXGrid2 = MakePlotGridPanel(VXPanel3, this, "Ostatní pozemky", "VXGrid2", "Pozemky_ostatni");
        plots->addWidget(VXPanel3);
    }
    stack->addWidget(VXPanel6, 0, Qt::AlignLeft);

    VXPanel4 = FramePanel(content, this, "VXPanel4");
    {
        auto* l = new QHBoxLayout(VXPanel4);
        l->setContentsMargins(8, 4, 8, 4);
        l->addWidget(FrameLabel(VXPanel4, this, U("Základní cena:")));
        VXDoubleEdit4 = new TVXDoubleEdit(VXPanel4, this);
        VXDoubleEdit4->setObjectName("VXDoubleEdit4");
        VXDoubleEdit4->Reference = "Zakl_cena";
        VXRefuseNegative(VXDoubleEdit4, U("Základní cena"));
        VXDoubleEdit4->SetDecimalPlaces(2);
        VXDoubleEdit4->setFixedWidth(110);
        l->addWidget(VXDoubleEdit4);
        l->addWidget(FrameLabel(VXPanel4, this, U("Kč/m2")));
        l->addStretch(1);
    }
    stack->addWidget(VXPanel4);

    FPozemkyIFrame1 = new TFPozemkyIFrame(this, content);
    // Replaces the name "FPozemkyIFrame" that the sheet's own constructor has set.
    FPozemkyIFrame1->setObjectName("FPozemkyIFrame1");
    stack->addWidget(FPozemkyIFrame1);
    FKorekceFrame1 = new TFKorekceFrame(this, content);
    FKorekceFrame1->setObjectName("FKorekceFrame1");
    stack->addWidget(FKorekceFrame1);
    stack->addStretch(1);
    // The second tab is the valuer's own and holds nothing yet.
    auto* second = new TVXScrollBox(this, VXPageControl1);
    second->setObjectName("VXScrollBox2");
    VXPageControl1->AddPage(second, U("Popis"));

    VXGrid1->OnGetData = [this](TVXGrid* s, bool& h) { VXGrid1GetData(s, h); };
    VXGrid2->OnGetData = [this](TVXGrid* s, bool& h) { VXGrid2GetData(s, h); };
    // Both grids get the same rule, since a cell's state depends on its column alone.
    for (TVXGrid* grid : {VXGrid1, VXGrid2})
        grid->OnEnableCell = [this](TVXGrid* s, int32_t c, int32_t r, uint8_t& st) {
            VXGridEnableCell(s, c, r, st);
        };
    // Stays last, so that the grids have their handlers and the edits their References by then.
    // The qualified name calls the base version directly, without virtual dispatch.
    TVXMainFrame::FinishLoading();
}

// Marks the request as handled before filling. A grid may ask while DataObject is still null, so
// the frame binds first and then passes on whatever DataObject holds.
void TPozemkyIMMainFrame::VXGrid1GetData(TVXGrid* sender, bool& handled) {
    handled = true;
    if (!DataObject) Bind(false);
    FillPlotGrid(sender, DataObject);
}

// Can reuse the first grid's handler because that one works on the sender and names no grid
// itself.
void TPozemkyIMMainFrame::VXGrid2GetData(TVXGrid* sender, bool& handled) {
    VXGrid1GetData(sender, handled);
}

// Overwrites the incoming state; the grid and the row are ignored, so a column behaves alike in
// all rows.
void TPozemkyIMMainFrame::VXGridEnableCell(TVXGrid*, int32_t col, int32_t, uint8_t& state) {
    state = PlotGridCellState(col);
}
