#pragma once
// The floor areas of a flat or non-residential unit in four lists of DC_PLOCHA rows: the unit's
// rooms ("Plocha"), balconies ("Plocha B"), terraces and cellars ("Plocha T") and rooms counted at
// a reduced rate ("Plocha G"). The captions follow the decree in force.

#include "VXFrame.h"

#include <cstdint>

class TVXGrid;
class TVXLabel;
class TVXPanel;

class TFBytPodlaziFrame : public TVXFrame {
public:
    explicit TFBytPodlaziFrame(TVXComponent* owner, QWidget* parent = nullptr);

    // The unit's decree code; the second parameter of the frames is not read here.
    void InitFrameParams(uint8_t decree) override;
    void VXGridGetData(TVXGrid* sender, bool& handled);
    void VXGridEnableCell(TVXGrid* sender, int32_t col, int32_t row, uint8_t& state);

    TVXPanel* VXPanel[4] = {};
    TVXLabel* VXLabel[4] = {};
    TVXGrid* VXGrid1 = nullptr;
    TVXGrid* VXGrid2 = nullptr;
    TVXGrid* VXGrid3 = nullptr;
    TVXGrid* VXGrid4 = nullptr;
};
