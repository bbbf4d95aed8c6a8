#pragma once
// The savings bank's additional data of a building (nested record "AdditionalBUZ" of
// DC_ADDITIONAL): TFAditionalFrame with the house type, floor areas, garages, volumes and floors
// and the take-over of usable areas from the floors; TFAditional2Frame with the budget of a
// property whose present state does not allow use.

#include "VXFrame.h"

#include <cstdint>

class TVXButton;
class TVXCheckBox;
class TVXDoubleEdit;
class TVXIntEdit;
class TVXLabel;
class TVXPanel;
class TVXRichText;
class TVXSelection;
class TVXStringEdit;

class TFAditionalFrame : public TVXFrame {
public:
    explicit TFAditionalFrame(TVXComponent* owner, QWidget* parent = nullptr);

    // The appraisal's property-type code; a code of the commercial group hides the house type.
    void InitFrameParams(int32_t propertyType, int32_t second);
    void InitFrameParams(uint8_t propertyType) override { InitFrameParams(propertyType, -1); }
    void VXSelection5ChangeData(uint32_t value, bool onLoad);
    void VXButton6Click();

    bool FCommercial = false;

    TVXLabel* VXLabel23 = nullptr;
    TVXSelection* VXSelection5 = nullptr;
    TVXStringEdit* VXStringEdit1 = nullptr;
    TVXDoubleEdit* VXDoubleEdit4 = nullptr;
    TVXDoubleEdit* VXDoubleEdit5 = nullptr;
    TVXIntEdit* VXIntEdit1 = nullptr;
    TVXDoubleEdit* VXDoubleEdit6 = nullptr;
    TVXDoubleEdit* VXDoubleEdit7 = nullptr;
    TVXIntEdit* VXIntEdit4 = nullptr;
    TVXIntEdit* VXIntEdit5 = nullptr;
    TVXButton* VXButton6 = nullptr;
};

class TFAditional2Frame : public TVXFrame {
public:
    explicit TFAditional2Frame(TVXComponent* owner, QWidget* parent = nullptr);

    // Mode 0 offers the check box; 1 and 2 show the budget with its caption; 3 hides everything.
    void InitFrameParams(uint8_t mode) override;
    void VXCheckBox2ChangeData(bool checked);

    TVXPanel* VXPanel5 = nullptr;
    TVXCheckBox* VXCheckBox2 = nullptr;
    TVXLabel* VXLabel5 = nullptr;
    TVXLabel* VXLabel20 = nullptr;
    TVXDoubleEdit* VXDoubleEdit3 = nullptr;
    TVXLabel* VXLabel22 = nullptr;
    TVXLabel* VXLabel21 = nullptr;
    TVXRichText* VXRichText2 = nullptr;
};
