// The parts of the cost-method frame that work on sheets: the floors and unit-area sub-frames and
// the sheet of other structures.

#include "BUZVecnaFrame.h"

#include "MistnostiFrame.h"
#include "PodlaziFrame.h"
#include "SheetColumns.h"
#include "VXButton.h"
#include "VXConfig.h"
#include "VXDoubleEdit.h"
#include "VXIntEdit.h"
#include "VXSheet.h"

#include <QVBoxLayout>

// Both sub-frames are always created, one below the other, and ShowFloorFrames later picks the one
// to show. BindSubFrameEvents relies on both pointers.
void TFBUZVecnaFrame::BuildFloorFrames(QWidget* parent, QVBoxLayout* stack) {
    FPodlaziFrameVecna1 = new TFPodlaziFrameVecna(this, parent);
    FPodlaziFrameVecna1->setObjectName("FPodlaziFrameVecna1");
    stack->addWidget(FPodlaziFrameVecna1);
    KeepFloorsHeight(FPodlaziFrameVecna1);
    FJednotkyFrame1 = new TFJednotkyFrame(this, parent);
    FJednotkyFrame1->setObjectName("FJednotkyFrame1");
    stack->addWidget(FJednotkyFrame1);
    // The unit-area list sizes itself; the frame asks the layout for the room it takes.
    TFJednotkyFrame* units = FJednotkyFrame1;
    // In Qt, bottom() is the last pixel row inside the rectangle. A sheet 100 high at y 30 ends at
    // 129, which gives a minimum height of 136 and leaves 6 free rows below it.
    auto fit = [units] { units->setMinimumHeight(units->JednotkySheet->geometry().bottom() + 7); };
    // The handler already set on the sheet is copied before it is replaced and is called first, so
    // its work is kept and fit measures the geometry that results from it.
    auto arrange = units->JednotkySheet->OnResize;
    units->JednotkySheet->OnResize = [arrange, fit](TVXSheet* s) {
        if (arrange) arrange(s);
        fit();
    };
    // Sets the height once at the start, without waiting for the first resize.
    fit();
}

// The order of the columns is a contract: OstatniSheetEditControlEnable locks 7 and 9 by number,
// ShowOtherStructuresProgress toggles 6, and OstatniSheetDataChanged passes the edited number on
// to the computation. The holder is returned, not the sheet, because the holder is what the layout
// must place.
QWidget* TFBUZVecnaFrame::BuildOtherStructuresSheet(QWidget* parent) {
    OstatniSheet = new TVXSheet(parent, this);
    OstatniSheet->setObjectName("OstatniSheet");
    OstatniSheet->Reference = "Ostatni stavby";
    AddSheetColumn(OstatniSheet, "Nazev", "Název", 140);
    AddSheetColumn(OstatniSheet, "PC", "Parcelní číslo", 80);
    AddSheetColumn(OstatniSheet, "Popis", "Popis", 140, gctMemo);
    // The quantity and the unit price are never negative.
    VXNonNegativeColumn(AddSheetColumn(OstatniSheet, "Mnozstvi", "Množství", 70))->DblDecimalPlaces = 2;
    AddSheetColumn(OstatniSheet, "Jednotka", "Jednotka", 60);
    VXNonNegativeColumn(AddSheetColumn(OstatniSheet, "JC", "Jedn. cena", 80))->DblDecimalPlaces = 2;
    AddSheetColumn(OstatniSheet, "Rozestavenost", "Rozestavěnost [%]", 105)->DblDecimalPlaces = 2;
    AddSheetColumn(OstatniSheet, "RC", "Repr. cena [Kč]", 100)->DblDecimalPlaces = 2;
    AddSheetColumn(OstatniSheet, "Opotrebeni", "Opotřebení [%]", 90)->DblDecimalPlaces = 2;
    AddSheetColumn(OstatniSheet, "VH", "Věcná hodnota [Kč]", 115)->DblDecimalPlaces = 2;
    QWidget* holder = SheetHolder(OstatniSheet, parent);
    holder->setObjectName("OstatniHolder");
    return holder;
}

// Takes over the sheet's OnResize, so a handler set on the sheet earlier would be lost.
QWidget* TFBUZVecnaFrame::SheetHolder(TVXSheet* sheet, QWidget* parent) {
    // The sheet sizes itself; its holder passes that size on to the layout.
    auto* holder = new QWidget(parent);
    sheet->setParent(holder);
    sheet->move(0, 0);
    // The holder gets the sheet's exact width and 4 pixels more height; a sheet of 600 by 200
    // yields 600 by 204.
    sheet->OnResize = [holder](TVXSheet* s) { holder->setFixedSize(s->width(), s->height() + 4); };
    holder->setFixedSize(sheet->size());
    return holder;
}

// Must follow BuildFloorFrames. Each assignment replaces the whole handler, so the methods called
// here have to forward to the sub-frame themselves, or the floors would no longer be recomputed.
void TFBUZVecnaFrame::BindSubFrameEvents() {
    // The floors sub-frame's own handlers run first; this frame then shows what they recomputed.
    TFPodlaziFrameVecna* floors = FPodlaziFrameVecna1;
    floors->VXButton3->OnClick = [this](TVXButton*) { FPodlaziFrameVecna1VXButton3Click(); };
    floors->VXSheet1->OnDataChanged = [this](TVXSheet*, int32_t r, int32_t c, const QString&) {
        FPodlaziFrameVecna1VXSheet1DataChanged(r, c);
    };
    floors->VXSheet2->OnDataChanged = [this](TVXSheet*, int32_t r, int32_t c, const QString&) {
        FPodlaziFrameVecna1VXSheet2DataChanged(r, c);
    };
    floors->VXSheet1->OnLineInserted = [this](TVXSheet*, TVXDataObject* l, TVXDataObject* s, int32_t p) {
        FPodlaziFrameVecna1VXSheet1LineInserted(l, s, p);
    };
    floors->VXSheet2->OnLineInserted = [this](TVXSheet*, TVXDataObject* l, TVXDataObject* s, int32_t p) {
        FPodlaziFrameVecna1VXSheet2LineInserted(l, s, p);
    };
    FJednotkyFrame1->JednotkySheet->OnButtonClick = [this](TVXSheet*, int32_t r, int32_t c, const QString&) {
        FJednotkyFrame1JednotkySheetButtonClick(r, c);
    };
}

// The two sub-frames exclude each other: exactly one of them is set visible.
void TFBUZVecnaFrame::ShowFloorFrames(bool floors) {
    FPodlaziFrameVecna1->setVisible(floors);
    FJednotkyFrame1->setVisible(!floors);
}

// Leaves the unit-area sub-frame as it is, unlike ShowFloorFrames.
void TFBUZVecnaFrame::ShowFloors(bool shown) {
    FPodlaziFrameVecna1->setVisible(shown);
}

// More than a matter of display: OstatniSheetDataChanged reads the visibility of this column to
// decide whether progress enters the computation.
void TFBUZVecnaFrame::ShowOtherStructuresProgress(bool shown) {
    if (TGridColumn* c = OstatniSheet->Columns.GetItem(6)) c->SetVisible(shown);
}

void TFBUZVecnaFrame::ShowOtherStructuresSheet(bool shown) {
    // The holder has a fixed size and would keep its room in the layout if only the sheet inside
    // it were hidden.
    OstatniSheet->parentWidget()->setVisible(shown);
}

void TFBUZVecnaFrame::RefreshSheets() {
    FPodlaziFrameVecna1->VXSheet1->GetData();
    FPodlaziFrameVecna1->VXSheet2->GetData();
    FJednotkyFrame1->JednotkySheet->GetData();
    // isVisibleTo looks at the parents up to this frame, so the sheet is skipped while its holder
    // is hidden, yet is still loaded when the frame itself has not been shown.
    if (OstatniSheet->isVisibleTo(this)) OstatniSheet->GetData();
}

namespace {
// Does nothing while there are no globals or no listener is registered.
void AfterChangeOf(TVXCustomFrame* frame) {
    if (Globals && Globals->OnDataChanged) Globals->OnDataChanged(frame);
}
} // namespace

// The order matters: the sub-frame recomputes, the change is announced, and only then does the
// edit read its value again, so it shows the final figure.
void TFBUZVecnaFrame::FPodlaziFrameVecna1VXButton3Click() {
    FPodlaziFrameVecna1->VXButton3Click();
    AfterChangeOf(this);
    VXDoubleEdit6->GetData();
}

// Edits in the first floors sheet show in VXDoubleEdit7 and the two integer edits, those in the
// second in VXDoubleEdit6.
void TFBUZVecnaFrame::FPodlaziFrameVecna1VXSheet1DataChanged(int32_t row, int32_t col) {
    FPodlaziFrameVecna1->VXSheet1DataChanged(row, col);
    AfterChangeOf(this);
    VXDoubleEdit7->GetData();
    VXIntEdit4->GetData();
    VXIntEdit5->GetData();
}

void TFBUZVecnaFrame::FPodlaziFrameVecna1VXSheet2DataChanged(int32_t row, int32_t col) {
    FPodlaziFrameVecna1->VXSheet2DataChanged(row, col);
    VXDoubleEdit6->GetData();
}

// An inserted line affects the same totals as an edited cell, so the same controls are read again.
void TFBUZVecnaFrame::FPodlaziFrameVecna1VXSheet1LineInserted(TVXDataObject* line, TVXDataObject* src,
                                                              int32_t pos) {
    FPodlaziFrameVecna1->VXSheet1LineInserted(line, src, pos);
    AfterChangeOf(this);
    VXDoubleEdit7->GetData();
    VXIntEdit4->GetData();
    VXIntEdit5->GetData();
}

void TFBUZVecnaFrame::FPodlaziFrameVecna1VXSheet2LineInserted(TVXDataObject* line, TVXDataObject* src,
                                                              int32_t pos) {
    FPodlaziFrameVecna1->VXSheet2LineInserted(line, src, pos);
    AfterChangeOf(this);
    VXDoubleEdit6->GetData();
}

// Plain forwarding; no control of this frame is read again afterwards.
void TFBUZVecnaFrame::FJednotkyFrame1JednotkySheetButtonClick(int32_t row, int32_t col) {
    FJednotkyFrame1->JednotkySheetButtonClick(row, col);
}
