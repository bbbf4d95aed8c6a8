/*
 * Declares the frame's child controls, its event handlers and the small private state behind them.
 * The controls are public raw pointers that start as null, so code outside the class can reach
 * them directly. Three TSelItems members sit beside them as private state, and the change handlers
 * take the new value together with an onLoad flag.
 */
#pragma once
// TFIngFrame: the editing frame of an engineering structure ("DC_ING_STAVBA"): main or accessory
// structure, the decree's kind, object and construction with the table's unit price, the quantity,
// the adjustment frames set up by the decree, and the savings bank's additional data.

#include "DecreeLookups.h"
#include "VXFrame.h"

#include <cstdint>

// The class holds these types through pointers and names them in signatures, so forward
// declarations are enough. A source file that calls into one of them has to include its real
// header.
class TFAditionalFrame;
class TFKPFrame;
class TFKPamatkaFrame;
class TFNedostavbaFrame;
class TFOpotrebeniFrame;
class TFRadonFrame;
class TFTextEditorFrame;
class TFVPodilFrame;
class TVXButton;
class TVXCheckBox;
class TVXDoubleEdit;
class TVXExpEdit;
class TVXLabel;
class TVXPageControl;
class TVXPanel;
class TVXRichText;
class TVXScrollBox;
class TVXSelection;

class TFIngFrame : public TVXFrame {
public:
    explicit TFIngFrame(TVXComponent* owner, QWidget* parent = nullptr);
    ~TFIngFrame() override;

    void InitFrameParams(uint8_t) override;

    void IngMainSelectionSetParams(TVXSelection* sender);
    void IngSelection1SetParams(TVXSelection* sender);
    void IngSelection2SetParams(TVXSelection* sender);
    void IngSelection3SetParams(TVXSelection* sender);
    void IngMainSelectionChangeData(TVXSelection* sender, uint32_t value, bool onLoad);
    void IngSelection1ChangeData(TVXSelection* sender, uint32_t value, bool onLoad);
    void IngSelection2ChangeData(TVXSelection* sender, uint32_t value, bool onLoad);
    void IngSelection3ChangeData(TVXSelection* sender, uint32_t value, bool onLoad);
    void IngLabel1AutoWidth(TVXLabel* sender, uint32_t width);
    void IngLabel2AutoWidth(TVXLabel* sender, uint32_t width);
    void FTextEditorFrame1VXRichText1GetContext(TVXRichText* sender, uint16_t& context);
    void VXButton1Click();

    // These pointers are null until a control is assigned, so code that can run before that has to
    // test them.
    TVXPageControl* VXPageControl1 = nullptr;
    TVXScrollBox* VXScrollBox1 = nullptr;
    TVXPanel* MainPanel = nullptr;
    TVXSelection* IngMainSelection = nullptr;
    TVXSelection* IngSelection1 = nullptr;
    TVXLabel* IngLabel1 = nullptr;
    TVXSelection* IngSelection2 = nullptr;
    TVXLabel* IngLabel2 = nullptr;
    TVXSelection* IngSelection3 = nullptr;
    TVXLabel* IngLabel3 = nullptr;
    TVXDoubleEdit* IngDoubleEdit1 = nullptr;
    TVXLabel* IngLabel4 = nullptr;
    TVXExpEdit* VXExpEdit9 = nullptr;
    TVXDoubleEdit* IngCena = nullptr;
    TVXLabel* IngLabel = nullptr;
    TVXCheckBox* VXCheckBox13 = nullptr;
    TVXButton* VXButton1 = nullptr;
    TFKPFrame* FKPFrame1 = nullptr;
    TFAditionalFrame* FAditionalFrame1 = nullptr;
    TFKPamatkaFrame* FKPamatkaFrame1 = nullptr;
    TFNedostavbaFrame* FNedostavbaFrame1 = nullptr;
    TFOpotrebeniFrame* FOpotrebeniFrame1 = nullptr;
    TFRadonFrame* FRadonFrame1 = nullptr;
    TFVPodilFrame* FVPodilFrame1 = nullptr;
    TFTextEditorFrame* FTextEditorFrame1 = nullptr;

private:
    // Returns a pointer, so a caller has to allow for null before it reads a field.
    TVXDataObject* Record();
    // The table price of the stored kind, object and construction.
    void SetTablePrice();
    void RefreshKi();
    // The three lists are held by value, so they live exactly as long as the frame does.
    TSelItems kinds_;
    TSelItems objects_;
    TSelItems constructions_;
};
