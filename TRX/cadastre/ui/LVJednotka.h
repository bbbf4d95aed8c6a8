#pragma once
// "LV - Jednotka": one unit (a flat or non-residential space) of an ownership sheet (DC_LV_JEDNOTKA)
// in its item form: its numbers, its shares in the common parts and in the land, the building it is
// in, and what the cadastre gives: its type and use.

#include "LVItemForm.h"

#include <memory>

class TLVBuildingChoice;
class TVXIntEdit;
class TVXLabel;
class TVXStringEdit;
struct SelItem;

class TFLVJednotka : public TLVItemForm {
public:
    // The unit handed with SetNextFormData; review: its appraisal (null: through the parents).
    TFLVJednotka(QWidget* parent, TVXReview* review);
    ~TFLVJednotka() override;

    void VXButton1Click() { OKButtonClick(); }
    void VXSelection1SetParams();
    void VXSelection2SetParams();
    void VXSelection2ChangeData(uint32_t value, bool onLoad);
    void VXSelection5SetParams();
    void UnValidate(bool onLoad);
    void VXIntEditValidate(int32_t value, TVXString& message, bool& valid);
    void VXIntEdit1ChangeData(bool onLoad);
    void VXIntEdit3ChangeData(bool onLoad);
    void VXIntEditChangeData(bool onLoad);
    void VXCheckBox1ChangeData(bool state, bool onLoad);
    void VXCheckBox2ChangeData(bool state, bool onLoad);
    // Hand entry as every item form has it; cleared by the user, "CP" takes the first part's number.
    void ManualChangeData(bool state, bool onLoad);
    void RefreshControls() override;

    QWidget *VXPanel1, *VXPanel3, *VXPanel4;
    TVXStringEdit *VXStringEdit1, *VXStringEdit2, *VXStringEdit3;
    TVXIntEdit *VXIntEdit1, *VXIntEdit2, *VXIntEdit3, *VXIntEdit4;
    TVXCheckBox *VXCheckBox1, *VXCheckBox2;
    TVXSelection *VXSelection1, *VXSelection2, *VXSelection5;
    TVXButton* VXButton2;
    // The labels the registered box and "dtto" enable.
    TVXLabel *NumbersLabel, *NumbersSlash, *HouseShareLabel, *HouseShareSlash, *LandShareLabel,
        *LandShareSlash, *AuxLabel;

protected:
    bool VerifyItem(TVXString& error) override;
    void ClearCadastreData() override;
    std::vector<const char*> CadastreIdentifiers() const override {
        return {"Id", "IdLV", "IdStavba", "IdParcela"};
    }
    void EnableHandEntry(bool byHand) override;
    void ShowRegistered(bool registered) override;
    void ClearNumbers() override;
    bool FormCloseQuery() override;

private:
    void EnableLandShare();
    std::unique_ptr<SelItem[]> types_, uses_;
    std::unique_ptr<TLVBuildingChoice> buildings_;
};
