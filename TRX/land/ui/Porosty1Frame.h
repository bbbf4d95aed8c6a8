#pragma once
// The growth frame of the decrees 178/1994 to 127/1999: one fruit grid with the minimum price, the
// hop fields with the age of their structure, the forest paragraphs named by decree.

#include "PorostyFrames.h"

class TFPorosty1Frame : public TFPorostyFrameBase {
public:
    explicit TFPorosty1Frame(TVXComponent* owner);

    void InitFrameParams(uint8_t param) override;

    void VXGrid1DataChanged(TVXGrid* sender, int32_t col, int32_t row);
    void VXGrid1EnableCell(TVXGrid* sender, int32_t col, int32_t row, uint8_t& state);

    TVXLabel* VXLabel7 = nullptr; // the forest classification row
    TVXLabel* VXLabel8 = nullptr; // the small-forest classification row

protected:
    TGrowthKinds KindTable(TVXGrid* grid) const override;
};
