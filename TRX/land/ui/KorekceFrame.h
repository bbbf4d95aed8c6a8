#pragma once
// TFKorekceFrame: the price-adjustment sheet that every market land frame embeds. It narrows its
// host's record to the nested chain "Korekce": a check box switches the chain on, the sheet lists
// its steps (name, operation, amount or coefficient). The frame keeps no state of its own.

#include "HostedFrame.h"

#include <QString>

#include <cstdint>

struct SelItem;
class TVXCheckBox;
class TVXPanel;
class TVXSheet;

class TFKorekceFrame : public THostedFrame {
public:
    explicit TFKorekceFrame(TVXComponent* owner, QWidget* parent = nullptr);

    void VXCheckBox1ChangeData(bool checked);
    void VXSheet1SelectionSetParams(SelItem** table);
    void VXSheet1CellSetText(int32_t row, int32_t col, QString& text);
    void VXSheet1DataChanged(int32_t row, int32_t col);

    // The label and unit cells of an operation; both empty for an unknown operation.
    static QString LabelText(uint8_t op);
    static QString UnitText(uint8_t op);

    TVXPanel* VXPanel1 = nullptr;
    TVXCheckBox* VXCheckBox1 = nullptr;
    TVXPanel* VXPanel2 = nullptr;
    TVXSheet* VXSheet1 = nullptr;

private:
    // The operation of the step on the line; false for the extra line and past the list.
    bool LineOperator(int32_t row, uint8_t& op);
};
