#pragma once
// TFKPFrame: the Kp settings of a valued object (its nested record "KP"): automatic or manual Kp
// through the columns of the Kp table, the accessory switch, the Ki classification and the Kp
// correction with its justification. The host sets it up for the kind and the decree.

#include "VXFrame.h"
#include "VyhlaskaCode.h"

#include <array>
#include <cstdint>

class TVXCheckBox;
class TVXDoubleEdit;
class TVXLabel;
class TVXPanel;
class TVXRichText;
class TVXSelection;
class TVXUpDown;

class TFKPFrame : public TVXFrame {
public:
    explicit TFKPFrame(TVXComponent* owner, QWidget* parent = nullptr);

    // SetMode with the limit class 0 and the top Ki choice shown.
    void InitFrameParams(uint8_t mode) override;
    void InitFrameParams(int32_t mode, int32_t limitClass);
    void SetMode(int32_t mode, int32_t limitClass, uint32_t kiSwitch);

    void VXCheckBox1ChangeData(bool manual);
    void VXCheckBox15ChangeData(bool accessory);
    void VXCheckBox16ChangeData(bool correction);
    void VXSelection1SetParams();
    void VXSelection1ChangeData(uint32_t value, bool onLoad);
    void VXSelection2SetParams();
    void VXSelection2ChangeData(uint32_t value);

    int32_t Mode() const { return mode_; }
    int32_t LimitClass() const { return limit_; }
    uint32_t KiSwitch() const { return kiSwitch_; }

    TVXPanel* VXPanel5 = nullptr;
    TVXSelection* VXSelection2 = nullptr;
    TVXPanel* VXPanel2 = nullptr;
    TVXCheckBox* VXCheckBox15 = nullptr;
    TVXPanel* VXPanel4 = nullptr;
    TVXPanel* VXPanel1 = nullptr;
    TVXCheckBox* VXCheckBox1 = nullptr;
    TVXLabel* VXLabel6 = nullptr;
    TVXLabel* NameLabel = nullptr;
    TVXPanel* VXPanel3 = nullptr;
    // VXCheckBox2 .. VXCheckBox14 on the bits 1 .. 13 of "Map KP".
    std::array<TVXCheckBox*, 13> ColumnBoxes{};
    TVXCheckBox* VXCheckBox14 = nullptr;
    TVXPanel* KiPanel = nullptr;
    TVXSelection* VXSelection1 = nullptr;
    TVXDoubleEdit* VXDoubleEdit2 = nullptr;
    TVXPanel* KorekceKPPanel = nullptr;
    TVXCheckBox* VXCheckBox16 = nullptr;
    TVXLabel* VXLabel1 = nullptr;
    TVXDoubleEdit* VXDoubleEdit1 = nullptr;
    TVXUpDown* VXUpDown1 = nullptr;
    TVXRichText* VXRichText1 = nullptr;

private:
    bool Flag(const char* item) const;
    // Shows the correction panel unless the limit class allows no correction.
    void ShowKorekce();
    void MoveFirst(QWidget* panel);

    int32_t mode_ = 0;
    int32_t limit_ = 0;
    uint32_t kiSwitch_ = 0;
    VyhlaskaCode decree_ = VYHLASKA_NONE;
};
