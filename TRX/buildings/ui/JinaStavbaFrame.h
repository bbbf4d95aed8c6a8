#pragma once
// TFJinaStavbaFrame: the editing frame of an other building ("DC_JINA_STAVBA"): the price
// determined another way with the entered Ki and Kp, the adjustment frames and the income part set
// up by the decree, and the description.

#include "VXFrame.h"

#include <cstdint>

class TFKPamatkaFrame;
class TFNedostavbaFrame;
class TFOpotrebeniFrame;
class TFRadonFrame;
class TFTextEditorFrame;
class TFVPodilFrame;
class TFVynosAdminFrame;
class TVXDoubleEdit;
class TVXLabel;
class TVXPageControl;
class TVXPanel;
class TVXRichText;
class TVXScrollBox;

class TFJinaStavbaFrame : public TVXFrame {
public:
    explicit TFJinaStavbaFrame(TVXComponent* owner, QWidget* parent = nullptr);

    // The parameter is not read: the decree comes from the window.
    void InitFrameParams(uint8_t param) override;
    void FTextEditorFrame1VXRichText1GetContext(TVXRichText* sender, uint16_t& context);

    TVXPageControl* VXPageControl1 = nullptr;
    TVXScrollBox* VXScrollBox1 = nullptr;
    TVXPanel* MainPanel = nullptr;
    TVXDoubleEdit* VXDoubleEdit1 = nullptr;
    TVXDoubleEdit* VXDoubleEdit2 = nullptr;
    TVXLabel* VXLabel4 = nullptr;
    TVXDoubleEdit* VXDoubleEdit3 = nullptr;
    TFKPamatkaFrame* FKPamatkaFrame1 = nullptr;
    TFNedostavbaFrame* FNedostavbaFrame1 = nullptr;
    TFVynosAdminFrame* FVynosAdminFrame1 = nullptr;
    TFOpotrebeniFrame* FOpotrebeniFrame1 = nullptr;
    TFVPodilFrame* FVPodilFrame1 = nullptr;
    TFRadonFrame* FRadonFrame1 = nullptr;
    TFTextEditorFrame* FTextEditorFrame1 = nullptr;
};
