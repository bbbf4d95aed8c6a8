/*
 * Places the floors frames inside the building frames and TFBytFrame and passes sheet edits on. A
 * floors frame is added and sized first; BindFloors then routes sheet changes to SheetChanged,
 * which lets the floors frame process the edit and afterwards makes the additional-data controls
 * re-read the record.
 */
#include "AditionalFrame.h"
#include "BuildingFrames.h"
#include "BytFrames.h"
#include "PodlaziFrame.h"
#include "PristavbyFrame.h"
#include "VXButton.h"
#include "VXConfig.h"
#include "VXDoubleEdit.h"
#include "VXIntEdit.h"
#include "VXLabel.h"

#include <QVBoxLayout>

#include <algorithm>

// The floors frames are kept apart from the units that lay out panels, whose alignment names
// their sheets share.

void KeepFloorsHeight(TFPodlaziFrameBase* floors) {
    // Takes the lowest edge among the parts not hidden and adds a 6 pixel margin. QRect::bottom is
    // y + height - 1, hence the + 1: a sheet at y 100 with height 50 gives 149, then 150, and a
    // minimum height of 156.
    auto fit = [floors] {
        int bottom = 0;
        for (QWidget* w : {static_cast<QWidget*>(floors->VXLabel1), static_cast<QWidget*>(floors->VXSheet1),
                           static_cast<QWidget*>(floors->VXButton3), static_cast<QWidget*>(floors->VXLabel2),
                           static_cast<QWidget*>(floors->VXSheet2)})
            if (!w->isHidden()) bottom = std::max(bottom, w->geometry().bottom() + 1);
        floors->setMinimumHeight(bottom + 6);
    };
    for (TVXSheet* sheet : {floors->VXSheet1, floors->VXSheet2}) {
        // The sheet's earlier handler is kept and runs first, because it may move the parts that
        // fit measures.
        auto arrange = sheet->OnResize;
        sheet->OnResize = [arrange, fit](TVXSheet* s) {
            if (arrange) arrange(s);
            fit();
        };
    }
    fit();
}

void TFBuildingKindFrame::AddExtensionsAndFloors() {
    AddFrame(FPristavbyFrame1, "FPristavbyFrame1");
    AddFrame(FPodlaziFrameVecna1, "FPodlaziFrameVecna1");
    KeepFloorsHeight(FPodlaziFrameVecna1);
}

void TFBuildingKindFrame::BindFloors(bool secondSheet, bool announceFirst) {
    // The floors frame must exist by now, and FAditionalFrame1 before a sheet reports a change, so
    // call this after adding both.
    announceFirst_ = announceFirst;
    FPodlaziFrameVecna1->VXSheet1->OnDataChanged = [this](TVXSheet*, int32_t r, int32_t c, const QString&) {
        FPodlaziFrame1VXSheet1DataChanged(r, c);
    };
    if (secondSheet)
        FPodlaziFrameVecna1->VXSheet2->OnDataChanged = [this](TVXSheet*, int32_t r, int32_t c,
                                                              const QString&) {
            FPodlaziFrame1VXSheet2DataChanged(r, c);
        };
}

void TFBuildingKindFrame::SheetChanged(bool second, int32_t row, int32_t col) {
    if (second)
        FPodlaziFrameVecna1->VXSheet2DataChanged(row, col);
    else
        FPodlaziFrameVecna1->VXSheet1DataChanged(row, col);
    // Only first-sheet edits are announced, and only for frames that asked for it in BindFloors.
    if (!second && announceFirst_ && Globals && Globals->OnDataChanged) Globals->OnDataChanged(this);
    FAditionalFrame1->VXIntEdit4->GetData();
    FAditionalFrame1->VXIntEdit5->GetData();
    FAditionalFrame1->VXDoubleEdit6->GetData();
    FAditionalFrame1->VXDoubleEdit7->GetData();
}

void TFBuildingKindFrame::FPodlaziFrame1VXSheet1DataChanged(int32_t row, int32_t col) {
    SheetChanged(false, row, col);
}

void TFBuildingKindFrame::FPodlaziFrame1VXSheet2DataChanged(int32_t row, int32_t col) {
    SheetChanged(true, row, col);
}

void TFBudovaFrame::FPodlaziFrame1VXButton3Click() {
    FPodlaziFrameVecna1->VXButton3Click();
}

// The panel must already have a layout.
TFPodlaziFrame* TFBytFrame::AddPodlaziFrame(QWidget* panel) {
    FPodlaziFrame1 = new TFPodlaziFrame(this, panel);
    FPodlaziFrame1->setObjectName("FPodlaziFrame1");
    panel->layout()->addWidget(FPodlaziFrame1);
    KeepFloorsHeight(FPodlaziFrame1);
    return FPodlaziFrame1;
}
