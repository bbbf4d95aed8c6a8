#pragma once
// "Identifikace nemovitosti" of one ownership sheet (DC_LV): the sheet number, the location from
// the appraisal's lexicon with its official codes, the sheet numbers of a unit's house and land,
// the four item sheets and the verification of the whole sheet in the cadastre. The mode says which
// sections show: 0 any appraisal, 1 a unit on several sheets, 2 a unit on one sheet (any other
// value too), 3 agricultural land (no parcels).

#include "VXFrame.h"
#include "WindowHelpers.h"

#include <cstdint>

class QVBoxLayout;
class QWidget;
class TVXButton;
class TVXCheckBox;
class TVXForm;
class TVXImageList;
class TVXIntEdit;
class TVXLabel;
class TVXReview;
class TVXSelection;
class TVXSheet;
class TVXStringEdit;
struct ILexikon;
struct SelItem;

class TFLVFrame : public TVXFrame, public ISectionFrameParams {
public:
    // sheet: the record edited; null binds as a frame of its owner does.
    TFLVFrame(TVXComponent* owner, QWidget* parent, TVXDataObject* sheet = nullptr);
    // The land plot list follows the parcels, while the appraisal still exists.
    ~TFLVFrame() override;

    // multi: the appraisal's "Multi LV" (1 hides the location, which the sheet list holds); a
    // negative mode counts as not given (0).
    void InitFrameParams(int32_t multi, int32_t mode) override;
    void InitFrameParams(uint8_t) override {}
    void SetMode(int32_t mode);
    void SetValidated(bool flag);

    void VXSelection4SetParams();
    void VXSelection6SetParams();
    void VXSelection7SetParams();
    void VXSelection8SetParams();
    void VXSelection4ChangeData(uint32_t value, bool onLoad);
    void VXSelection6ChangeData(uint32_t value, bool onLoad);
    void VXSelection7ChangeData(uint32_t value, bool onLoad);
    void VXSelection8ChangeData(uint32_t value, bool onLoad);
    void VXIntEdit3ChangeData(uint32_t value, bool onLoad);
    void VXIntEdit3Validate(uint32_t value, TVXString& message, bool& valid);
    void VXButton2Click();
    void VXCheckBox1ChangeData(bool state, bool onLoad);
    // text: the building's new sheet number.
    void VXStringEdit4ChangeData(const char* text, bool onLoad);
    void VXButton1Click() {}

    int32_t mode = 0;
    // The parts of the sheet's municipality, made by the buildings sheet; owned.
    SelItem* CastiObce = nullptr;

    QWidget *VXPanel1, *VXPanel2, *VXPanel3, *VXPanel4, *VXPanel5, *VXPanel6, *VXPanel7, *VXPanel8, *VXPanel9,
        *VXPanel10;
    TVXStringEdit *VXStringEdit1, *VXStringEdit2, *VXStringEdit3, *VXStringEdit4, *VXStringEdit5,
        *VXStringEdit7, *VXStringEdit8, *VXStringEdit9;
    TVXIntEdit *VXIntEdit1, *VXIntEdit3;
    TVXSelection *VXSelection4, *VXSelection6, *VXSelection7, *VXSelection8;
    TVXLabel *VXLabel3, *VXLabel4, *VXLabel5;
    TVXCheckBox* VXCheckBox1;
    TVXButton *VXButton1, *VXButton2;
    TVXSheet *VXSheet1, *VXSheet2, *VXSheet3, *VXSheet4;
    // Images 0 (verified) and 2 (to verify) of the verify-all button, and the one it shows.
    TVXImageList* VXImageList1;
    int32_t ButtonImage = -1;

private:
    ILexikon* Lexicon() const;
    TVXReview* Review() const;
    void ShowButton(bool validated);
    void ComputeCodes(uint8_t region, uint8_t district, uint32_t municipality);
    // The sheet's items lose their verification and their links to the area's buildings.
    void ResetItems();
    void Refit();

    QVBoxLayout* stack_ = nullptr;
    TVXReview* review_ = nullptr;
};

// The page "Identifikace nemovitosti": the first sheet of the appraisal (made when there is none) in a
// TFLVFrame.
TVXFrame* CreateLVFrame(TVXForm* owner, QWidget* parent);

// The official region code ("CZ0" and the region with 21 as 20 and 81 as 80) and district code (the
// region code and the district as one base-36 digit; the region code alone for a district of 36 or
// more or one not given).
TVXString OfficialRegionCode(uint8_t region);
TVXString OfficialDistrictCode(uint8_t region, uint8_t district);
