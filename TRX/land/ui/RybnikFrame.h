#pragma once
// The pond's editing frame: area and kind, the land's position, the dam with its outlet, spillway
// and drains, the state of the structures by age and decree, Kp/Ki, the pond coefficients, the
// ownership share and the description. Its panels follow the decree, the pond's kind and its age.

#include "VXFrame.h"
#include "VyhlaskaCode.h"

#include <cstdint>

class TFKPFrame;
class TFTextEditorFrame;
class TFVPodilFrame;
class TVXCheckBox;
class TVXDataObject;
class TVXDoubleEdit;
class TVXExpEdit;
class TVXGrid;
class TVXIntEdit;
class TVXPageControl;
class TVXPanel;
class TVXRichText;
class TVXScrollBox;
class TVXSelection;

class TFRybnikFrame : public TVXMainFrame {
public:
    explicit TFRybnikFrame(TVXComponent* owner);

    void InitFrameParams(uint8_t param) override;
    // The decree the frame follows (the general methodology reads as 3/2008).
    VyhlaskaCode FrameVyhlaska() const;

    void VXGrid1GetData(TVXGrid* sender, bool& handled);
    void VXGrid1EnableCell(TVXGrid* sender, int32_t col, int32_t row, uint8_t& state);
    void VXGrid1DataChanged(TVXGrid* sender, int32_t col, int32_t row);
    void VXSelection2ChangeData(TVXSelection* sender, uint32_t value, bool onLoad);
    void VXIntEdit1ChangeData(TVXIntEdit* sender, int32_t value, bool onLoad);
    void FTextEditorFrame1VXRichText1GetContext(TVXRichText* sender, uint16_t& context);
    void VXSelection1SetParams(TVXSelection* sender);
    void VXSelection2SetParams(TVXSelection* sender);
    void VXSelection3SetParams(TVXSelection* sender);
    void VXSelection5SetParams(TVXSelection* sender);
    void VXSelection6SetParams(TVXSelection* sender);
    void VXSelection7SetParams(TVXSelection* sender);
    void VXSelection8SetParams(TVXSelection* sender);
    void VXSelection9SetParams(TVXSelection* sender);
    void VXSelection10SetParams(TVXSelection* sender);
    void VXSelection11SetParams(TVXSelection* sender);
    void VXCheckBox5ChangeData(TVXCheckBox* sender, bool state, bool onLoad);
    void VXCheckBox6ChangeData(TVXCheckBox* sender, bool state, bool onLoad);
    void VXCheckBox22ChangeData(TVXCheckBox* sender, bool state, bool onLoad);
    void VXCheckBox23ChangeData(TVXCheckBox* sender, bool state, bool onLoad);
    void VXCheckBox24ChangeData(TVXCheckBox* sender, bool state, bool onLoad);
    void VXCheckBox25ChangeData(TVXCheckBox* sender, bool state, bool onLoad);
    void VXCheckBox36ChangeData(TVXCheckBox* sender, bool state, bool onLoad);
    void VXCheckBox37ChangeData(TVXCheckBox* sender, bool state, bool onLoad);

    TVXPageControl* VXPageControl1 = nullptr;
    TVXScrollBox* VXScrollBox1 = nullptr;
    TVXPanel* VXPanel100 = nullptr;
    TVXExpEdit* VXExpEdit1 = nullptr;
    TVXSelection* VXSelection2 = nullptr;
    TVXPanel* VXPanel14 = nullptr;
    TVXCheckBox* VXCheckBox31 = nullptr;
    TVXCheckBox* VXCheckBox32 = nullptr;
    TVXPanel* VXPanel1 = nullptr;
    TVXIntEdit* VXIntEdit1 = nullptr;
    TVXSelection* VXSelection3 = nullptr;
    TVXDoubleEdit* VXDoubleEdit1 = nullptr;
    TVXDoubleEdit* VXDoubleEdit2 = nullptr;
    TVXDoubleEdit* VXDoubleEdit3 = nullptr;
    TVXDoubleEdit* VXDoubleEdit4 = nullptr;
    TVXDoubleEdit* VXDoubleEdit5 = nullptr;
    TVXCheckBox* VXCheckBox1 = nullptr;
    TVXGrid* VXGrid1 = nullptr;
    TVXSelection* VXSelection1 = nullptr;
    TVXDoubleEdit* VXDoubleEdit6 = nullptr;
    TVXDoubleEdit* VXDoubleEdit7 = nullptr;
    TVXPanel* VXPanel7 = nullptr;
    TVXPanel* VXPanel2 = nullptr;
    TVXPanel* VXPanel12 = nullptr;
    TVXPanel* VXPanel13 = nullptr;
    TVXPanel* VXPanel11 = nullptr;
    TVXPanel* VXPanel3 = nullptr;
    TVXPanel* VXPanel10 = nullptr;
    TVXPanel* VXPanel9 = nullptr;
    TVXPanel* VXPanel8 = nullptr;
    TVXPanel* ZasobeniRow = nullptr; // the water-supply row of VXPanel8
    TVXDoubleEdit* VXDoubleEdit8 = nullptr;
    TFKPFrame* FKPFrame1 = nullptr;
    TVXPanel* VXPanel4 = nullptr;
    TVXPanel* VXPanel5 = nullptr;
    TVXSelection* VXSelection5 = nullptr;
    TVXSelection* VXSelection6 = nullptr;
    TVXSelection* VXSelection7 = nullptr;
    TVXPanel* VXPanel6 = nullptr;
    TVXSelection* VXSelection8 = nullptr;
    TVXSelection* VXSelection9 = nullptr;
    TVXSelection* VXSelection10 = nullptr;
    TVXSelection* VXSelection11 = nullptr;
    TFVPodilFrame* FVPodilFrame1 = nullptr;
    TFTextEditorFrame* FTextEditorFrame1 = nullptr;

private:
    // The age rule under the present "Stari".
    void ApplyAge(uint32_t stari);
    // Ticking one box of a pair clears the other; unticking leaves it.
    void ClearPartner(const char* partner, bool state, bool onLoad);
    // The row's labels by the drain's kind and its values; the new row's labels for none.
    void WriteDrainRow(TVXGrid* grid, int32_t row, TVXDataObject* drain);

    VyhlaskaCode decree_ = VYHLASKA_3_2008;
};
