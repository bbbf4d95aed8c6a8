/*
 * Shows the rooms of one floor record in a dialog and keeps the floor's two area sums current.
 * Inserting, deleting or editing a line in the sheet leads to UpdateTotals, which sums the whole
 * list again instead of adjusting the old sums.
 */
#include "MistnostiForm.h"

#include "MistnostiFrame.h"
#include "RoomAreas.h"
#include "VXDataObject.h"
#include "VXList.h"
#include "VXSheet.h"
#include "VXStatusBar.h"

#include <QApplication>
#include <QVBoxLayout>

#include <algorithm>

TFMistnostiForm::TFMistnostiForm(QWidget* parent) : TVXDialogForm(parent) {
    setObjectName("FMistnostiForm");
    setWindowTitle(QString::fromUtf8("Výčet místností"));
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    FMistnostiFrame1 = new TFMistnostiFrame(this, this);
    top->addWidget(FMistnostiFrame1, 1);
    VXStatusBar1 = new TVXStatusBar(this, this);
    VXStatusBar1->setObjectName("VXStatusBar1");
    VXStatusBar1->AddPanel(260);
    VXStatusBar1->AddPanel(260);
    top->addWidget(VXStatusBar1);

    TVXSheet* sheet = FMistnostiFrame1->JednotkySheet;
    sheet->OnLineInserted = [this](TVXSheet*, TVXDataObject*, TVXDataObject*, int32_t) { UpdateTotals(); };
    sheet->OnLineDeleted = [this](TVXSheet*, int32_t, TVXBasic*) { UpdateTotals(); };
    // Takes the place of the handler set in BindEvents, so it has to call the frame's
    // recalculation itself, and before the sums, which would otherwise include the old converted
    // area.
    sheet->OnDataChanged = [this](TVXSheet*, int32_t r, int32_t c, const QString&) {
        FMistnostiFrame1->JednotkySheetDataChanged(r, c);
        UpdateTotals();
    };
    Loaded();
    UpdateTotals();
    resize(std::max(sizeHint().width(), 820), std::max(sizeHint().height(), 300));
    // Comes after resize because rect() must have its final size: for 820 x 300 its centre is
    // (409, 149), so a main window centred on (960, 540) puts the dialog at (551, 391).
    if (QWidget* main = parent ? parent->window() : QApplication::activeWindow())
        move(main->geometry().center() - rect().center());
}

void TFMistnostiForm::UpdateTotals() {
    TVXDataObject* floor = DataObject;
    if (!floor) return;
    const TFloorAreaTotals t = SumRoomAreas(floor->GetList("Jednotky"));
    floor->SetDouble("PPlocha", t.area);
    floor->SetDouble("UPlocha", t.converted);
    // Only the text is rounded to whole metres: a sum of 12.6 is stored as it is and shown as 13.
    VXStatusBar1->SetPanelText(0, QString::fromUtf8("Součet ploch: ") + QString::number(t.area, 'f', 0));
    VXStatusBar1->SetPanelText(1, QString::fromUtf8("Součet upravených ploch: ") +
                                      QString::number(t.converted, 'f', 0));
}
