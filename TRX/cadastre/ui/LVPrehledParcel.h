#pragma once
// "Přehled parcel": the parcels of the appraisal's taking-part sheets that are not linked to a
// building, or linked to another, for the building form to link one to its building.

#include "VXForm.h"

#include <cstdint>
#include <optional>

class QTreeWidget;
class QTreeWidgetItem;
class TVXButton;
class TVXReview;

class TFLVPrehledParcel : public TVXDialogForm {
public:
    explicit TFLVPrehledParcel(QWidget* parent = nullptr);

    // One row per parcel of the taking-part sheets (every sheet with "Multi LV" not 0, else the
    // first) whose linked building is not this one; each row keeps the parcel's "Index".
    void Fill(TVXReview* review, uint32_t building);
    void VXListView1SelectItem();
    // Ends the dialog with the selected parcel (none when no row is selected).
    void VXButton1Click();

    // The parcel chosen with "OK"; none after any other way of closing.
    std::optional<uint32_t> Chosen;

    QTreeWidget* VXListView1;
    TVXButton* VXButton1;
};
