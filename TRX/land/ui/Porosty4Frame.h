#pragma once
// The growth frame of the decree 3/2008 and of the general methodology: member 3's frame with the
// simplified valuation always offered (also for other grapevines), a growth area that can follow
// the land area, and a simplified forest sheet by species.

#include "Porosty3Frame.h"

class TFPorosty4Frame : public TFPorosty3Frame {
public:
    explicit TFPorosty4Frame(TVXComponent* owner);

    void InitFrameParams(uint8_t param) override;

    void VXGrid4EnableCell(TVXGrid* sender, int32_t col, int32_t row, uint8_t& state) override;
    void VXCheckBox1ChangeData(TVXCheckBox* sender, bool state, bool onLoad) override;
    void VXCheckBox2ChangeData(TVXCheckBox* sender, bool state, bool onLoad) override;
    void VXCheckBox3ChangeData(TVXCheckBox* sender, bool state, bool onLoad) override;
    void VXCheckBox4ChangeData(TVXCheckBox* sender, bool state, bool onLoad) override;
    void VXCheckBox6ChangeData(TVXCheckBox* sender, bool state, bool onLoad) override;
    void VXCheckBox7ChangeData(TVXCheckBox* sender, bool state, bool onLoad);
    void VXCheckBox8ChangeData(TVXCheckBox* sender, bool state, bool onLoad);
    void VXCheckBox9ChangeData(TVXCheckBox* sender, bool state, bool onLoad);
    void VXDoubleEdit22ChangeData(TVXDoubleEdit* sender, double value, bool onLoad);
    void VXSelection8ChangeData(TVXSelection* sender, uint32_t value, bool onLoad);
    void VXSheet1SelectionSetParams(int32_t line, int32_t col, SelItem** table);
    void VXSheet1DataChanged(TVXSheet* sender, int32_t line, int32_t col) override;

private:
    // A box on "Simple ovocne" or "Simple mix" ticked or unticked: its partners on the same item
    // show the record, and a ticked box clears the other kinds.
    void SimpleFruitOrMix(TVXCheckBox* sender, bool state, bool mix);
};
