#pragma once
// The easement's editing frame: the calculation variant, the grids of usual rents, usual prices
// and agreed rents (area × unit price = amount kept in every row), the annual benefit, the
// restriction, the duration, how the easement enters the valuation, the share and the description.

#include "VXFrame.h"

#include <cstdint>

class TFTextEditorFrame;
class TFVPodilFrame;
class TVXDataObject;
class TVXDoubleEdit;
class TVXGrid;
class TVXGroupBox;
class TVXIntEdit;
class TVXLabel;
class TVXMemo;
class TVXPageControl;
class TVXPanel;
class TVXScrollBox;
class TVXSelection;

class TFBremenaFrame : public TVXMainFrame {
public:
    explicit TFBremenaFrame(TVXComponent* owner);

    void InitFrameParams(uint8_t param) override;

    // The rent grids (9 columns) and the price grid (11 columns).
    void VXGridsGetData(TVXGrid* sender, bool& handled);
    void VXGrid2GetData(TVXGrid* sender, bool& handled);
    void VXGridsEnableCell(TVXGrid* sender, int32_t col, int32_t row, uint8_t& state);
    void VXGrid2EnableCell(TVXGrid* sender, int32_t col, int32_t row, uint8_t& state);
    // Keeps area, unit price and amount of the edited row consistent.
    void VXGridsDataChanged(TVXGrid* sender, int32_t col, int32_t row);
    void VXSelection1SetParams(TVXSelection* sender);
    void VXSelection3SetParams(TVXSelection* sender);
    void VXSelection1ChangeData(TVXSelection* sender, uint32_t value, bool onLoad);
    void VXGroupBox1ChangeData(TVXGroupBox* sender, int32_t value, bool onLoad);

    TVXPageControl* VXPageControl1 = nullptr;
    TVXScrollBox* VXScrollBox1 = nullptr;
    TVXPanel* VXPanel1 = nullptr;
    TVXSelection* VXSelection1 = nullptr;
    TVXPanel* VXPanel2 = nullptr;
    TVXGrid* VXGrid1 = nullptr;
    TVXPanel* VXPanel3 = nullptr;
    TVXGrid* VXGrid2 = nullptr;
    TVXPanel* VXPanel4 = nullptr;
    TVXMemo* VXMemo1 = nullptr;
    TVXPanel* VXPanel5 = nullptr;
    TVXGrid* VXGrid3 = nullptr;
    TVXPanel* VXPanel7 = nullptr;
    TVXPanel* VXPanel6 = nullptr;
    TVXPanel* UzitekRow = nullptr; // the annual-benefit row of VXPanel6
    TVXDoubleEdit* VXDoubleEdit4 = nullptr;
    TVXIntEdit* VXIntEdit1 = nullptr;
    TVXGroupBox* VXGroupBox1 = nullptr;
    TVXLabel* PocetLetLabel = nullptr;
    TVXIntEdit* VXIntEdit2 = nullptr;
    TVXPanel* VXPanel9 = nullptr;
    TVXSelection* VXSelection3 = nullptr;
    TVXPanel* VXPanel8 = nullptr;
    TFVPodilFrame* FVPodilFrame1 = nullptr;
    TFTextEditorFrame* FTextEditorFrame1 = nullptr;

private:
    TVXDataObject* Row(TVXGrid* grid, int32_t row);
    void FillGrid(TVXGrid* grid);
    // The row's labels and values; the new row's labels for none.
    void WriteRow(TVXGrid* grid, int32_t row, TVXDataObject* item);
};
