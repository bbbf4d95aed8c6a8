#pragma once
// TFStudnaFrame: the editing frame of a well ("DC_STUDNA"): type, depths, profile and pumps, the
// adjustment frames set up by the decree, the separate wear of the pumps and of the drilled part of
// a combined well, whose age, further life and total life it keeps consistent, and the description.

#include "VXFrame.h"

#include <cstdint>

class TFKPFrame;
class TFKPamatkaFrame;
class TFNedostavbaFrame;
class TFOpotrebeniFrame;
class TFRadonFrame;
class TFTextEditorFrame;
class TFVPodilFrame;
class TVXCheckBox;
class TVXDoubleEdit;
class TVXIntEdit;
class TVXLabel;
class TVXPageControl;
class TVXPanel;
class TVXRichText;
class TVXScrollBox;
class TVXSelection;

class TFStudnaFrame : public TVXFrame {
public:
    // Built in the object window that reserved the method's input for it; the frame parameter is
    // not read, the decree comes from the window.
    explicit TFStudnaFrame(TVXComponent* owner, QWidget* parent = nullptr);

    void InitFrameParams(uint8_t param) override;

    void VXSelection1SetParams(TVXSelection* sender);
    void VXSelection1ChangeData(uint32_t type);
    void VXCheckBox2ChangeData(bool checked);
    void VXCheckBox3ChangeData(bool checked);
    void VXIntEdit7ChangeData(int32_t value);
    void VXIntEdit8ChangeData(int32_t value);
    void VXIntEdit9ChangeData(int32_t value);
    void VXIntEdit1ChangeData(int32_t value);
    void VXIntEdit2ChangeData(int32_t value);
    void VXIntEdit6ChangeData(int32_t value);
    void FTextEditorFrame1VXRichText1GetContext(TVXRichText* sender, uint16_t& context);

    TVXPageControl* VXPageControl1 = nullptr;
    TVXScrollBox* VXScrollBox1 = nullptr;
    TVXPanel* MainPanel = nullptr;
    TVXPanel* VXPanel1 = nullptr;
    TVXSelection* VXSelection1 = nullptr;
    TVXPanel* VXPanel2 = nullptr;
    TVXDoubleEdit* VXDoubleEdit1 = nullptr;
    TVXPanel* VXPanel3 = nullptr;
    TVXDoubleEdit* VXDoubleEdit2 = nullptr;
    TVXDoubleEdit* VXDoubleEdit3 = nullptr;
    TVXPanel* VXPanel4 = nullptr;
    TVXLabel* VXLabel8 = nullptr;
    TVXIntEdit* VXIntEdit3 = nullptr;
    TVXPanel* VXPanel5 = nullptr;
    TVXIntEdit* VXIntEdit4 = nullptr;
    TVXIntEdit* VXIntEdit5 = nullptr;
    TVXCheckBox* VXCheckBox1 = nullptr;
    TFKPFrame* FKPFrame1 = nullptr;
    TFKPamatkaFrame* FKPamatkaFrame1 = nullptr;
    TFNedostavbaFrame* FNedostavbaFrame1 = nullptr;
    TVXPanel* VrtOpotPanel = nullptr;
    TVXCheckBox* VXCheckBox2 = nullptr;
    TVXPanel* VXPanel7 = nullptr;
    TVXIntEdit* VXIntEdit7 = nullptr;
    TVXIntEdit* VXIntEdit8 = nullptr;
    TVXIntEdit* VXIntEdit9 = nullptr;
    TVXLabel* OpotrebeniKombiLabel = nullptr;
    TVXPanel* CerpadlaOpotPanel = nullptr;
    TVXCheckBox* VXCheckBox3 = nullptr;
    TVXPanel* VXPanel6 = nullptr;
    TVXIntEdit* VXIntEdit1 = nullptr;
    TVXIntEdit* VXIntEdit2 = nullptr;
    TVXIntEdit* VXIntEdit6 = nullptr;
    TVXLabel* OpotrebeniPumpLabel = nullptr;
    TFOpotrebeniFrame* FOpotrebeniFrame1 = nullptr;
    TFRadonFrame* FRadonFrame1 = nullptr;
    TFVPodilFrame* FVPodilFrame1 = nullptr;
    TFTextEditorFrame* FTextEditorFrame1 = nullptr;

private:
    struct LifeGroup;
    enum class Field { Age, Further, Total };
    LifeGroup KombiGroup() const;
    LifeGroup PumpGroup() const;
    void LifeSpanChanged(const LifeGroup& group, Field field, int32_t value);
    void PlaceAfter(QWidget* panel, QWidget* anchor);
};
