#pragma once
// TPozemkyCMMainFrame: the editing page of land valued by unit prices: the plots with their areas
// and unit prices, and the adjustment chain. It prices nothing.

#include "VXFrame.h"

#include <cstdint>

class TFKorekceFrame;
class TVXGrid;
class TVXPageControl;
class TVXPanel;
class TVXScrollBox;

class TPozemkyCMMainFrame : public TVXMainFrame {
public:
    explicit TPozemkyCMMainFrame(TVXComponent* owner);

    void InitFrameParams(uint8_t) override {}

    void VXGrid1GetData(TVXGrid* sender, bool& handled);
    void VXGrid1EnableCell(TVXGrid* sender, int32_t col, int32_t row, uint8_t& state);

    TVXPageControl* VXPageControl1 = nullptr;
    TVXScrollBox* VXScrollBox1 = nullptr;
    TVXPanel* VXPanel2 = nullptr;
    TVXGrid* VXGrid1 = nullptr;
    TFKorekceFrame* FKorekceFrame1 = nullptr;
};
