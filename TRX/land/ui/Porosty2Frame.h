#pragma once
// The growth frame of the decrees 173/2000 to 325/2002: plantation orchards and extensive planting,
// the kind of ornamental planting, and of the two vineyard grids the one of the decree.

#include "PorostyFrames.h"

class TVXGroupBox;

class TFPorosty2Frame : public TFPorostyFrameBase {
public:
    explicit TFPorosty2Frame(TVXComponent* owner);

    void InitFrameParams(uint8_t param) override;

    void VXOvoceGridDataChanged(TVXGrid* sender, int32_t col, int32_t row);
    void VXOvocneGridEnableCell(TVXGrid* sender, int32_t col, int32_t row, uint8_t& state);
    void VXGrid8EnableCell(TVXGrid* sender, int32_t col, int32_t row, uint8_t& state);
    void VXGrid7GetData(TVXGrid* sender, bool& handled);
    void VXGrid8GetData(TVXGrid* sender, bool& handled);
    void VXSelection7SetParams(TVXSelection* sender);
    void VXSelection8SetParams(TVXSelection* sender);

    TVXPanel* VXPanelVinice2 = nullptr; // the vineyard grid with the surcharge
    TVXPanel* VXPanelVinice8 = nullptr; // the vineyard grid without it
    TVXGroupBox* VXGroupBox1 = nullptr; // the kinds of ornamental planting of 173/2000
    TVXGroupBox* VXGroupBox2 = nullptr; // those of 338/2001 and 325/2002

protected:
    TGrowthKinds KindTable(TVXGrid* grid) const override;
};
