#pragma once
// TPozemkyIMMainFrame: the editing page of land valued by the index method: the building plots and
// the other plots, the base price, the coefficient sheet and the adjustment chain. It prices
// nothing.

#include "VXFrame.h"

#include <cstdint>

class TFKorekceFrame;
class TFPozemkyIFrame;
class TVXDoubleEdit;
class TVXGrid;
class TVXPageControl;
class TVXPanel;
class TVXScrollBox;

class TPozemkyIMMainFrame : public TVXMainFrame {
public:
    explicit TPozemkyIMMainFrame(TVXComponent* owner);

    void InitFrameParams(uint8_t) override {}

    void VXGrid1GetData(TVXGrid* sender, bool& handled);
    void VXGrid2GetData(TVXGrid* sender, bool& handled);
    void VXGridEnableCell(TVXGrid* sender, int32_t col, int32_t row, uint8_t& state);

    TVXPageControl* VXPageControl1 = nullptr;
    TVXScrollBox* VXScrollBox1 = nullptr;
    TVXPanel* VXPanel6 = nullptr;
    TVXPanel* VXPanel2 = nullptr;
    TVXGrid* VXGrid1 = nullptr;
    TVXPanel* VXPanel3 = nullptr;
    TVXGrid* VXGrid2 = nullptr;
    TVXPanel* VXPanel4 = nullptr;
    TVXDoubleEdit* VXDoubleEdit4 = nullptr;
    TFPozemkyIFrame* FPozemkyIFrame1 = nullptr;
    TFKorekceFrame* FKorekceFrame1 = nullptr;
};
