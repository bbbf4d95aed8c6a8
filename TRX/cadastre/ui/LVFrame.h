#pragma once
// "Identifikace nemovitosti" of one ownership sheet (DC_LV): the sheet number, the location from
// the appraisal's lexicon with its official codes, the sheet numbers of a unit's house and land,
// the four item sheets and the verification of the whole sheet in the cadastre. The mode says which
// sections show: 0 any appraisal, 1 a unit on several sheets, 2 a unit on one sheet (any other
// value too), 3 agricultural land (no parcels).

#include "VXFrame.h"
#include "WindowHelpers.h"

#include <cstdint>
#include <memory>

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
class TLVBuildingChoice;
enum eEnableCell : uint8_t;

// The location section shared by the sheet's frame and the list of sheets: its controls and the
// cascade of region, district, municipality and area on the record edited (a sheet or the appraisal).
struct TLVLocation {
    TVXSelection *VXSelection4 = nullptr, *VXSelection6 = nullptr, *VXSelection7 = nullptr,
                 *VXSelection8 = nullptr;
    TVXStringEdit *VXStringEdit3 = nullptr, *VXStringEdit2 = nullptr, *VXStringEdit8 = nullptr,
                  *VXStringEdit9 = nullptr;
    TVXIntEdit *VXIntEdit1 = nullptr, *VXIntEdit3 = nullptr;

    // The controls in a grid on panel, owned by owner.
    void Build(QWidget* panel, TVXComponent* owner);
    void RegionParams(TVXDataObject* data, ILexikon* lex);
    void DistrictParams(TVXDataObject* data, ILexikon* lex);
    void MunicipalityParams(TVXDataObject* data, ILexikon* lex);
    void AreaParams(TVXDataObject* data, ILexikon* lex);
    // A user's choice runs down the cascade: the first district, municipality and area follow.
    void RegionChosen(TVXDataObject* data, ILexikon* lex, uint32_t region);
    void DistrictChosen(TVXDataObject* data, ILexikon* lex, uint32_t district);
    void MunicipalityChosen(TVXDataObject* data, ILexikon* lex, uint32_t municipality);
    // A given area: the lexicon set to it, the region's, district's and municipality's names and the
    // official codes (the area's own name with withAreaName). False for an area not given.
    bool AreaChosen(TVXDataObject* data, ILexikon* lex, uint32_t area, bool withAreaName);
    // A typed area code sets the lexicon; a valid one typed by the user fills region to area with
    // their lists and codes (true). An invalid one shows the lexicon's text and changes nothing.
    bool CodeTyped(TVXDataObject* data, ILexikon* lex, uint32_t area, bool onLoad);
    void ComputeCodes(TVXDataObject* data, uint8_t region, uint8_t district, uint32_t municipality);
};

class TFLVFrame : public TVXFrame, public ISectionFrameParams {
public:
    // sheet: the record edited; null binds as a frame of its owner does. review: the sheet's
    // appraisal; null finds it through the parents.
    TFLVFrame(TVXComponent* owner, QWidget* parent, TVXDataObject* sheet = nullptr,
              TVXReview* review = nullptr);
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

    // The four item sheets (owners, buildings, parcels, units). row and col name the cell; the
    // enabling handler answers ecDisabled for a read-only cell, the check handler refuses a value
    // (value points at the cell's int32_t or const char*).
    void VXSheet1SelectionSetParams(int32_t row, int32_t col, SelItem** table);
    void VXSheet1EditControlEnable(int32_t row, int32_t col, eEnableCell& state);
    void VXSheet1ButtonTextChanged(int32_t row, int32_t col, QString& text);
    void VXSheet1ButtonClick(int32_t row, int32_t col);
    void VXSheet1DataChanged(int32_t row, int32_t col);
    void VXSheet1LineInserted(TVXDataObject* item);
    void VXSheet1ValidateField(int32_t row, int32_t col, void* value, TVXString& message, bool& valid);
    void VXSheet2SelectionSetParams(int32_t row, int32_t col, SelItem** table);
    void VXSheet2EditControlEnable(int32_t row, int32_t col, eEnableCell& state);
    void VXSheet2ButtonTextChanged(int32_t row, int32_t col, QString& text);
    void VXSheet2ButtonClick(int32_t row, int32_t col);
    void VXSheet2DataChanged(int32_t row, int32_t col);
    void VXSheet2LineInserted(TVXDataObject* item);
    void VXSheet2LineDeleted(TVXDataObject* item);
    void VXSheet2CanInsertLine(bool& can);
    void VXSheet2ValidateField(int32_t row, int32_t col, void* value, TVXString& message, bool& valid);
    void VXSheet3EditControlEnable(int32_t row, int32_t col, eEnableCell& state);
    void VXSheet3ButtonTextChanged(int32_t row, int32_t col, QString& text);
    void VXSheet3ButtonClick(int32_t row, int32_t col);
    void VXSheet3DataChanged(int32_t row, int32_t col);
    void VXSheet3LineInserted(TVXDataObject* item);
    void VXSheet3LineDeleted(TVXDataObject* item);
    void VXSheet3ValidateField(int32_t row, int32_t col, void* value, TVXString& message, bool& valid);
    void VXSheet4SelectionSetParams(int32_t row, int32_t col, SelItem** table);
    void VXSheet4EditControlEnable(int32_t row, int32_t col, eEnableCell& state);
    void VXSheet4ButtonTextChanged(int32_t row, int32_t col, QString& text);
    void VXSheet4ButtonClick(int32_t row, int32_t col);
    void VXSheet4DataChanged(int32_t row, int32_t col);
    void VXSheet4LineInserted(TVXDataObject* item);
    void VXSheet4CanInsertLine(bool& can);
    void VXSheet4ValidateField(int32_t row, int32_t col, void* value, TVXString& message, bool& valid);
    void VXSheetLineDeleted();
    // Every unit of the building on every sheet loses its verification and takes the part of
    // municipality; the units sheet repaints.
    void InvalidateUnitsOfBuilding(uint32_t building, const TVXString& castObce);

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
    // The sheet's items lose their verification and their links to the area's buildings.
    void ResetItems();
    void Refit();
    // The columns of the four item sheets and their handlers.
    void BuildItemSheets();
    // A new building or unit takes the part of municipality named like the area, else the first.
    void TakeCastObce(TVXDataObject* item);
    // The parts of the sheet's municipality as a new choice table (null without a lexicon or parts).
    SelItem* MakeCastiObce();
    // "Detail": the item in its form, shown modally.
    void OpenItemForm(TVXSheet* sheet, TVXDataObject* item);
    TVXDataObject* Row(TVXSheet* sheet, int32_t row) const;
    TVXDataObject* ReviewRecord() const;

    std::unique_ptr<SelItem[]> typVlastnika_, typStavby_;
    std::unique_ptr<TLVBuildingChoice> unitBuildings_;
    TLVLocation location_;
    QVBoxLayout* stack_ = nullptr;
    TVXReview* review_ = nullptr;
};

// The page "Identifikace nemovitosti": the first sheet of the appraisal (made when there is none) in a
// TFLVFrame.
// TFLVFrame; with "Multi LV" not 0 the list of sheets (TFLVMultiFrame).
TVXFrame* CreateLVFrame(TVXForm* owner, QWidget* parent);
// The appraisal's lexicon, null when it has none.
ILexikon* ReviewLexicon(TVXReview* review);

// The verify-all button's pictures (image 0 verified, 2 to verify), and the button showing the state
// (toVerify: its caption while not verified); answers the image shown.
TVXImageList* MakeVerifyImages(TVXComponent* owner, QWidget* parent);
int32_t ShowVerifyButton(TVXButton* button, bool validated, const char* toVerify);

// The official region code ("CZ0" and the region with 21 as 20 and 81 as 80) and district code (the
// region code and the district as one base-36 digit; the region code alone for a district of 36 or
// more or one not given).
TVXString OfficialRegionCode(uint8_t region);
TVXString OfficialDistrictCode(uint8_t region, uint8_t district);
