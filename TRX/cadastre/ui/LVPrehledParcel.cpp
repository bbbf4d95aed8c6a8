/*
 * Lists parcels of the review's sheets in two columns and hands the picked one back as its
 * "Index". Fill has to run before the dialog is shown, because it builds the rows and empties
 * Chosen. Selecting a row enables "OK", and the click copies the index kept in that row into
 * Chosen and closes the form. The caller then reads Chosen, which stays empty if "OK" was not
 * used.
 */
#include "LVPrehledParcel.h"

#include "LVCaption.h"
#include "OwnershipRecords.h"
#include "Review.h"
#include "VXButton.h"
#include "VXDataObject.h"
#include "VXList.h"
#include "VXListView.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The list takes a 16-bit position, so i must stay below 65536. An entry that is not a data object
// comes back as null, which Fill tests for sheets and parcels alike.
TVXDataObject* At(TVXList* list, uint32_t i) {
    return dynamic_cast<TVXDataObject*>(list->GetItem(static_cast<uint16_t>(i)));
}

} // namespace

TFLVPrehledParcel::TFLVPrehledParcel(QWidget* parent) : TVXDialogForm(parent) {
    setObjectName("FLVPrehledParcel");
    setWindowTitle(QString::fromUtf8("Přehled parcel"));
    HandleNeeded();
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(10, 10, 10, 10);
    VXListView1 = new QTreeWidget(this);
    VXListView1->setObjectName("VXListView1");
    VXSetReportLook(VXListView1);
    VXListView1->setColumnCount(2);
    VXListView1->setHeaderLabels(
        {QString::fromUtf8("List vlastnictví"), QString::fromUtf8("Parcelní číslo")});
    VXListView1->headerItem()->setTextAlignment(1, Qt::AlignCenter);
    VXListView1->setColumnWidth(0, 160);
    VXListView1->header()->setStretchLastSection(true);
    VXListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    VXListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    VXListView1->setMinimumSize(340, 220);
    top->addWidget(VXListView1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    VXButton1 = new TVXButton(this, this);
    VXButton1->setObjectName("VXButton1");
    VXButton1->setText("OK");
    VXButton1->setMinimumWidth(80);
    // No row is selected at the start; VXListView1SelectItem switches the button from then on.
    VXButton1->setEnabled(false);
    buttons->addWidget(VXButton1);
    top->addLayout(buttons);
    QObject::connect(VXListView1, &QTreeWidget::itemSelectionChanged, this,
                     [this] { VXListView1SelectItem(); });
    VXButton1->OnClick = [this](TVXButton*) { VXButton1Click(); };
    Loaded();
}

void TFLVPrehledParcel::Fill(TVXReview* review, uint32_t building) {
    VXListView1->clear();
    // Reset before the review is tested, so a choice from an earlier run is gone even when there
    // is nothing to list.
    Chosen.reset();
    if (!review) return;
    TVXDataObject* data = &review->ReviewData;
    TVXList* sheets = data->GetList("Listy vlastnictvi");
    // With three sheets and "Multi LV" 0 the count is min(3, 1) = 1; an empty list gives 0 and no
    // rows.
    const uint32_t count = !sheets                          ? 0
                           : data->GetByte("Multi LV") != 0 ? sheets->Count()
                                                            : std::min(sheets->Count(), 1u);
    for (uint32_t s = 0; s < count; ++s) {
        TVXDataObject* sheet = At(sheets, s);
        TVXList* parcels = sheet ? sheet->GetList("Pozemky") : nullptr;
        for (uint32_t i = 0; parcels && i < parcels->Count(); ++i) {
            TVXDataObject* parcel = At(parcels, i);
            if (!parcel) continue;
            const uint32_t index = parcel->GetDword("Index");
            if (FindBuildingOfParcel(data, index) == static_cast<int32_t>(building)) continue;
            QString number = VXToQString(parcel->GetString("PCKmen"));
            const TVXString poddeleni = parcel->GetString("PCPoddeleni");
            // "PCKmen" 120 with "PCPoddeleni" 3 shows as "120/3", and without the second part as
            // "120".
            if (!poddeleni.IsEmpty()) number += "/" + VXToQString(poddeleni);
            auto* row = new QTreeWidgetItem(VXListView1, {VXToQString(GetLVCaption(review, sheet)), number});
            row->setTextAlignment(1, Qt::AlignCenter);
            // VXButton1Click reads the index from this column and role, so the two places must
            // change together.
            row->setData(0, Qt::UserRole, index);
        }
    }
}

void TFLVPrehledParcel::VXListView1SelectItem() {
    VXButton1->setEnabled(!VXListView1->selectedItems().isEmpty());
}

void TFLVPrehledParcel::VXButton1Click() {
    const QList<QTreeWidgetItem*> selected = VXListView1->selectedItems();
    if (selected.isEmpty())
        Chosen.reset();
    else
        Chosen = selected.front()->data(0, Qt::UserRole).toUInt();
    CloseNow();
}
