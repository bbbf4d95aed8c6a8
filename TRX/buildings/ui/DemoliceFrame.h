#pragma once
// TFDemoliceFrame: the editing frame of a building to be demolished ("DC_DEMOLICE"): the residual
// price of the material and the removal costs, the ownership share and the description.

#include "VXFrame.h"

#include <cstdint>

class TFTextEditorFrame;
class TFVPodilFrame;
class TVXDoubleEdit;
class TVXPageControl;
class TVXPanel;
class TVXRichText;
class TVXScrollBox;

class TFDemoliceFrame : public TVXFrame {
public:
    explicit TFDemoliceFrame(TVXComponent* owner, QWidget* parent = nullptr);

    void InitFrameParams(uint8_t param) override;
    void FTextEditorFrame1VXRichText1GetContext(TVXRichText* sender, uint16_t& context);

    TVXPageControl* VXPageControl1 = nullptr;
    TVXScrollBox* VXScrollBox1 = nullptr;
    TVXPanel* MainPanel = nullptr;
    TVXDoubleEdit* VXDoubleEdit1 = nullptr;
    TVXDoubleEdit* VXDoubleEdit2 = nullptr;
    TFVPodilFrame* FVPodilFrame1 = nullptr;
    TFTextEditorFrame* FTextEditorFrame1 = nullptr;
};
