#pragma once
// "LV - Vlastník": one owner of an ownership sheet (DC_LV_VLASTNIK) in its item form: the kind of
// owner, the birth or company number by which the cadastre finds it, the share, and the names and
// addresses the cadastre returns or the valuer enters by hand. "OK" composes the display name and
// address that the owners sheet shows.

#include "LVItemForm.h"

class TVXIntEdit;
class TVXLabel;
class TVXStringEdit;
class QVBoxLayout;
struct SelItem;

// The display texts of an owner as "OK" composes them: the name by kind (joint ownership: "NazevSJM";
// legal person: the company; else titles, first name and surname) and, but for a joint ownership,
// the address from the first person's street or town, numbers, postcode and town.
TVXString LVOwnerDisplayName(TVXDataObject* owner);
TVXString LVOwnerAddress(TVXDataObject* owner);

class TFLVVlastnik : public TLVItemForm {
public:
    // The owner handed with SetNextFormData; review: its appraisal (null: through the parents).
    TFLVVlastnik(QWidget* parent, TVXReview* review);
    ~TFLVVlastnik() override;

    void VXSelection1SetParams();
    void VXSelection1ChangeData(uint32_t value, bool onLoad);
    // "OK": the display texts composed, then the close check.
    void VXButton1Click();
    void NazevChangeData(bool onLoad);
    void UnValidated(bool onLoad);
    void VXIntEditChangeData(bool onLoad);
    void VXIntEdit1Validate(int32_t value, TVXString& message, bool& valid);
    void VXStringEdit3Validate(const char* text, bool& valid, TVXString& message);
    void VXStringEdit5Validate(const char* text, bool& valid, TVXString& message);
    void VXStringEdit12Validate(const char* text, bool& valid, TVXString& message);
    void VXStringEdit4Validate(const char* text, bool& valid, TVXString& message);
    void VXStringEdit9Validate(const char* text, bool& valid, TVXString& message);
    void RefreshControls() override;

    QWidget *VXPanel1, *VXPanel2, *VXPanel3, *VXPanel4, *VXPanel5, *VXPanel6, *VXPanel7, *VXPanel8;
    TVXSelection* VXSelection1;
    TVXIntEdit *VXIntEdit1, *VXIntEdit2;
    // The edits of the table: numbers 3, 5, 12; company and its address 2, 22–26, 29; "Název SJM" 13;
    // first person 10, 4, 6, 1, 14–17, 27; second person 7, 8, 9, 11, 20, 21, 18, 19, 28.
    TVXStringEdit *VXStringEdit1, *VXStringEdit2, *VXStringEdit3, *VXStringEdit4, *VXStringEdit5,
        *VXStringEdit6, *VXStringEdit7, *VXStringEdit8, *VXStringEdit9, *VXStringEdit10, *VXStringEdit11,
        *VXStringEdit12, *VXStringEdit13, *VXStringEdit14, *VXStringEdit15, *VXStringEdit16, *VXStringEdit17,
        *VXStringEdit18, *VXStringEdit19, *VXStringEdit20, *VXStringEdit21, *VXStringEdit22, *VXStringEdit23,
        *VXStringEdit24, *VXStringEdit25, *VXStringEdit26, *VXStringEdit27, *VXStringEdit28, *VXStringEdit29;
    TVXButton* VXButton1;
    // The second person's controls, shown only for a joint ownership of spouses.
    std::vector<QWidget*> SecondPerson;
    SelItem* TypyVlastniku = nullptr;

protected:
    bool VerifyItem(TVXString& error) override;
    void ClearCadastreData() override;
    std::vector<const char*> CadastreIdentifiers() const override {
        return {"Id", "Id Vlastnik 1", "Id Vlastnik 2", "IdSJM"};
    }
    void ClearIdentifiers() override;
    void EnableHandEntry(bool byHand) override;
    bool FormCloseQuery() override;

private:
    // The panels of the kind from the top; 3 to 6 keep the layout.
    void Arrange(uint32_t kind);
    std::vector<TVXStringEdit*> NameEdits() const;
    std::vector<TVXStringEdit*> AllEdits() const;
    QVBoxLayout* stack_ = nullptr;
};
