#pragma once
// TFVynosAdminFrame: the income part of a building under the early decrees (its sub-record
// "Vynos"): the switch and the rent items that the income value is computed from. The host sets the
// mode by decree: 0 hides the frame, 1 asks for the typed capitalisation rate, 2 for the purpose
// whose decree rate applies.

#include "VXFrame.h"

#include <cstdint>

class TVXCheckBox;
class TVXDoubleEdit;
class TVXLabel;
class TVXPanel;
class TVXSelection;

class TFVynosAdminFrame : public TVXFrame {
public:
    explicit TFVynosAdminFrame(TVXComponent* owner, QWidget* parent = nullptr);

    // Stores the mode, shows the rows of the mode and announces the switch again as a user change.
    void InitFrameParams(uint8_t mode) override;
    int32_t Mode() const { return mode_; }

    void VXCheckBox1ChangeData(bool checked);
    void VXSelection1SetParams(TVXSelection* sender);

    TVXPanel* VXPanel1 = nullptr;
    TVXCheckBox* VXCheckBox1 = nullptr;
    TVXPanel* VXPanel2 = nullptr;
    TVXLabel* KapitalizaceLabel = nullptr;
    TVXDoubleEdit* VXDoubleEdit1 = nullptr; // "Kapitalizace"
    TVXLabel* ProcentLabel = nullptr;
    TVXLabel* DruhKapLabel = nullptr;
    TVXSelection* VXSelection1 = nullptr;   // "Druh kap"
    TVXDoubleEdit* VXDoubleEdit2 = nullptr; // "Rocni najemne"
    TVXDoubleEdit* VXDoubleEdit3 = nullptr; // "Dan z nemovitosti"
    TVXDoubleEdit* VXDoubleEdit4 = nullptr; // "Pojistne nemovitosti"
    TVXDoubleEdit* VXDoubleEdit5 = nullptr; // "Odpisy"
    TVXDoubleEdit* VXDoubleEdit6 = nullptr; // "Udrzba"
    TVXDoubleEdit* VXDoubleEdit7 = nullptr; // "Sprava"
    TVXDoubleEdit* VXDoubleEdit8 = nullptr; // "Najemne z pozemku"

private:
    void ShowRateRows();
    int32_t mode_ = 0;
};
