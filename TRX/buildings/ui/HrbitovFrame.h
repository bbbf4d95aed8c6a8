#pragma once
// TFHrbitovFrame: the editing frame of cemetery structures ("DC_HRBITOVNI_STAVBA"): the grid of
// the constructions with kind, material, description, quantity and unit price, the equipment
// price, the assembly switch and the adjustments. A kind or material chosen in the grid corrects
// the material and sets the table's unit price.

#include "VXFrame.h"

#include <QString>

#include <cstdint>

class TFKPamatkaFrame;
class TFKPFrame;
class TFNedostavbaFrame;
class TFOpotrebeniFrame;
class TFRadonFrame;
class TFTextEditorFrame;
class TFVPodilFrame;
class TVXCheckBox;
class TVXDoubleEdit;
class TVXExpEdit;
class TVXGrid;
class TVXLabel;
class TVXPageControl;
class TVXPanel;
class TVXRichText;
class TVXScrollBox;
class TVXSelection;
class TVXStringEdit;

class TFHrbitovFrame : public TVXFrame {
public:
    explicit TFHrbitovFrame(TVXComponent* owner, QWidget* parent = nullptr);

    // The decree of the frame's object sets up the adjustment sub-frames.
    void InitFrameParams(uint8_t decree) override;

    void VXGrid1EnableCell(TVXGrid* sender, int32_t col, int32_t row, uint8_t& state);
    void VXGrid1GetData(TVXGrid* sender, bool& handled);
    void VXGrid1GetExprLabelText(TVXGrid* sender, int32_t col, int32_t row, const QString*& text);
    void VXGrid1DataChanged(TVXGrid* sender, int32_t col, int32_t row);
    void VXSelection1SetParams(TVXSelection* sender);
    void VXSelection2SetParams(TVXSelection* sender);
    void VXCheckBox1ChangeData(TVXCheckBox* sender, bool state, bool onLoad);
    void FTextEditorFrame1VXRichText1GetContext(TVXRichText* sender, uint16_t& context);

    TVXPageControl* VXPageControl1 = nullptr;
    TVXScrollBox* VXScrollBox1 = nullptr;
    TVXPanel* VXPanelMain = nullptr;
    TVXPanel* VXPanel1 = nullptr;
    TVXLabel* VXLabel1 = nullptr;
    TVXGrid* VXGrid1 = nullptr;
    TVXSelection* VXSelection1 = nullptr;
    TVXSelection* VXSelection2 = nullptr;
    TVXStringEdit* VXStringEdit1 = nullptr;
    TVXExpEdit* VXExpEdit1 = nullptr;
    TVXDoubleEdit* VXDoubleEdit1 = nullptr;
    TVXPanel* VXPanel2 = nullptr;
    TVXDoubleEdit* VXDoubleEdit2 = nullptr;
    TVXCheckBox* VXCheckBox1 = nullptr;
    TFKPFrame* FKPFrame1 = nullptr;
    TFNedostavbaFrame* FNedostavbaFrame1 = nullptr;
    TFKPamatkaFrame* FKPamatkaFrame1 = nullptr;
    TFOpotrebeniFrame* FOpotrebeniFrame1 = nullptr;
    TFRadonFrame* FRadonFrame1 = nullptr;
    TFVPodilFrame* FVPodilFrame1 = nullptr;
    TFTextEditorFrame* FTextEditorFrame1 = nullptr;

private:
    void FitGrid();
    // The template handed to the quantity editor of the row being edited.
    QString exprLabel_;
};
