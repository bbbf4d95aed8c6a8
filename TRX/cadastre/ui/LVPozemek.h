#pragma once
// "LV - Pozemek": one parcel of an ownership sheet (DC_LV_POZEMEK) in its item form: its number or
// auxiliary identification, what the cadastre gives (type, origin, numbering, kind, use, area and
// how it was measured) and the building standing on it.

#include "LVItemForm.h"

#include <memory>

class TLVBuildingChoice;
class TVXIntEdit;
class TVXLabel;
class TVXStringEdit;
struct SelItem;

class TFLVPozemek : public TLVItemForm {
public:
    // The parcel handed with SetNextFormData; review: its appraisal (null: through the parents).
    TFLVPozemek(QWidget* parent, TVXReview* review);
    ~TFLVPozemek() override;

    // The sheet of the parcel, whose "Kód KU" names its cadastral area.
    void SetSheet(TVXDataObject* sheet) { Sheet = sheet; }
    TVXDataObject* Sheet = nullptr;

    void VXButton1Click() { OKButtonClick(); }
    void VXSelection1SetParams();
    void VXSelection2SetParams();
    void VXSelection3SetParams();
    void VXSelection4SetParams();
    void VXSelection5SetParams();
    void VXSelection6SetParams();
    void VXSelection7SetParams();
    void VXSelection8SetParams();
    void VXSelection1ChangeData(uint32_t value, bool onLoad);
    void VXSelection2ChangeData(uint32_t value, bool onLoad);
    void VXSelection3ChangeData(uint32_t value, bool onLoad);
    void VXSelection4ChangeData(uint32_t value, bool onLoad);
    void VXSelection6ChangeData(uint32_t value, bool onLoad);
    void VXSelection7ChangeData(uint32_t value, bool onLoad);
    void VXSelection8ChangeData(uint32_t value, bool onLoad);
    void VXStringEdit1Validate(const char* text, bool& valid, TVXString& message);
    void VXStringEdit2Validate(const char* text, bool& valid, TVXString& message);
    void VXStringEdit4Validate(const char* text, bool& valid, TVXString& message);
    void UnValidate(bool onLoad);
    void VXCheckBox1ChangeData(bool state, bool onLoad);
    void RefreshControls() override;

    QWidget *VXPanel1, *VXPanel2, *VXPanel3, *VXPanel4;
    TVXStringEdit *VXStringEdit1, *VXStringEdit2, *VXStringEdit3, *VXStringEdit4;
    TVXLabel *VXLabel4, *NumberLabel, *SlashLabel, *DilLabel, *AuxLabel, *OriginLabel, *FormerAreaLabel;
    TVXCheckBox* VXCheckBox1;
    // 1 numbering, 2 building, 3 type, 4 origin, 5 former cadastral area, 6 land kind, 7 use, 8 area
    // measurement.
    TVXSelection *VXSelection1, *VXSelection2, *VXSelection3, *VXSelection4, *VXSelection5, *VXSelection6,
        *VXSelection7, *VXSelection8;
    TVXIntEdit* VXIntEdit1;
    TVXButton* VXButton2;

protected:
    bool VerifyItem(TVXString& error) override;
    void AfterVerification(bool verified) override;
    void ClearCadastreData() override;
    std::vector<const char*> CadastreIdentifiers() const override { return {"Id", "IdLV", "IdStavba"}; }
    void EnableHandEntry(bool byHand) override;
    void ShowRegistered(bool registered) override;
    void ClearNumbers() override;

private:
    std::vector<TVXSelection*> CodeChoices() const;
    void EnableNumbers();
    std::unique_ptr<SelItem[]> tables_[6];
    std::unique_ptr<SelItem[]> areas_;
    std::unique_ptr<TLVBuildingChoice> buildings_;
};
