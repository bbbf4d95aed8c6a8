#pragma once
// The construction-elements grid "VSGrid1" of a construction-progress protocol and of a building
// it follows: the header labels, the grid over "Konstrukce" with its hidden pattern controls, and
// the demolition line. The controls are components of the window that owns the grid, whose data
// object (a protocol or a building) holds the rows; the windows differ only in the completion sum,
// which is a parameter, and in when they switch the completion mode.

#include <cstdint>

class QWidget;
class TVXButton;
class TVXComboBox;
class TVXComponent;
class TVXDataObject;
class TVXDoubleEdit;
class TVXGrid;
class TVXImageList;
class TVXIntEdit;
class TVXLabel;
class TVXStringEdit;

class TConstructionGrid {
public:
    // Stores the record's computed completion and answers it.
    using TCompletionSum = double (*)(TVXDataObject* record);

    // Builds everything into a panel of parent; owner is the window whose data object holds the rows.
    TConstructionGrid(TVXComponent* owner, QWidget* parent, TCompletionSum sum);
    TConstructionGrid(const TConstructionGrid&) = delete;
    TConstructionGrid& operator=(const TConstructionGrid&) = delete;

    QWidget* Panel = nullptr;
    TVXImageList* AMOImageList1 = nullptr;
    TVXGrid* VSGrid1 = nullptr;
    TVXDoubleEdit* VSDoubleEdit2 = nullptr; // "Podíl"
    TVXComboBox* VSComboBox1 = nullptr;     // "Popis"
    TVXIntEdit* VSIntEdit1 = nullptr;       // "Podil100"
    TVXDoubleEdit* VSDoubleEdit3 = nullptr; // "UP"
    TVXDoubleEdit* VSDoubleEdit1 = nullptr; // "Rozestavěnost"
    TVXButton* VSButton1 = nullptr;         // "Rozdělit konstrukci"
    TVXStringEdit* DemolitionEdit = nullptr;
    TVXDoubleEdit* DemolitionDoneEdit = nullptr;
    // The window's completion edit, which shows the recomputed value; may stay null.
    TVXDoubleEdit* CompletionEdit = nullptr;

    // Mode 0 (computed) recomputes and disables the edit, any other enables it; the label says
    // which; then the grid is refilled so that the completion column follows the mode.
    void SetCompletionMode(int32_t mode, TVXLabel* label, TVXDoubleEdit* edit);
    // The computed completion stored, shown in the completion edit and notified.
    void Recompute();
    // Every cell anew from the rows.
    void Refill();

    void VSGrid1GetData(bool& handled);
    void VSGrid1EnableCell(int32_t col, int32_t row, uint8_t& state);
    void VSGrid1ComboDropDown(QWidget* combo, int32_t row);
    void VSGrid1ButtonClicked(int32_t col, int32_t row);
    void VSGrid1CanDelete(TVXDataObject* row, bool& canDelete);
    void VSGrid1DeleteLine(TVXDataObject* row);
    void VSGrid1DataChanged(int32_t col, int32_t row);

private:
    TVXDataObject* Record() const;
    bool Computed() const;
    void FillRow(int32_t row);
    TVXComponent* owner_;
    TCompletionSum sum_;
};
