#pragma once
// "LV - Stavba": one building of an ownership sheet (DC_LV_STAVBA) in its item form: the part of
// the municipality, the type and number or the auxiliary identification, the parts of a building
// of several numbers, and the parcels it stands on.

#include "LVItemForm.h"
#include "ParcelListView.h"

#include <QTreeWidget>

#include <functional>

class TVXLabel;
class TVXSheet;
class TVXStringEdit;
struct SelItem;

// The building's parcels as FillParcelListOfBuilding fills them; each row keeps the parcel's "Index".
class TLVParcelList : public QTreeWidget, public IParcelListView {
public:
    TLVParcelList(QWidget* parent, const QString& heading);
    void ClearItems() override;
    void AddItem(const TVXString& caption, uint32_t data) override;
    // The parcel of the selected row; false when none is selected.
    bool SelectedParcel(uint32_t& parcel) const;
    std::function<void()> OnExit;

protected:
    void focusOutEvent(QFocusEvent* e) override;
};

class TFLVStavba : public TLVItemForm {
public:
    // The building handed with SetNextFormData; review: its appraisal (null: through the parents).
    TFLVStavba(QWidget* parent, TVXReview* review);
    ~TFLVStavba() override;

    void UpdateControls();
    void SyncBuildingParts();
    void RefreshControls() override;
    void VXSelection1SetParams();
    void VXSelection1ChangeData(uint32_t value, bool onLoad);
    void VXSelection2SetParams();
    void VXSelection2ChangeData(uint32_t value, bool onLoad);
    void VXStringEdit2Validate(const char* text, bool& valid, TVXString& message);
    void VXStringEdit2ChangeData(const char* text, bool onLoad);
    void VXSheet1ValidateField(void* value, TVXString& message, bool& valid);
    void VXSheet1LineInserted();
    void VXSheet1LineDeleted();
    void VXSheet1DataChanged();
    void VXCheckBox1ChangeData(bool state, bool onLoad);
    void VXStringEdit1ChangeData(const char* text, bool onLoad);
    void VXListView1SelectItem();
    void VXListView1Enter() {}
    void VXListView1Exit();
    // "Přidat pozemek": a parcel chosen in the overview is linked to the building.
    void AddParcela();
    // "Smazat pozemek": the selected parcel loses its link.
    void DelParcela();
    // The list of the building's parcels filled again.
    void FillParcels();

    QWidget *VXPanel1, *VXPanel2, *VXPanel3, *VXPanel4;
    TVXSelection *VXSelection1, *VXSelection2;
    TVXLabel *VXLabel1, *VXLabel2, *VXLabel3, *VXLabel4, *VXLabel5;
    TVXStringEdit *VXStringEdit1, *VXStringEdit2, *VXStringEdit3;
    TVXCheckBox* VXCheckBox1;
    TVXSheet* VXSheet1;
    TLVParcelList* VXListView1;
    TVXButton *VXButton1, *VXButton2, *VXButton3;
    // The choice tables the form built; owned.
    SelItem* CastiObce = nullptr;
    SelItem* TypyStaveb = nullptr;

protected:
    bool VerifyItem(TVXString& error) override;
    void AfterVerification(bool verified) override;
    void ClearCadastreData() override;
    std::vector<const char*> CadastreIdentifiers() const override { return {"Id", "IdLV", "IdParcela"}; }
    void EnableHandEntry(bool) override { UpdateControls(); }
    void ShowRegistered(bool) override { UpdateControls(); }
    void ClearNumbers() override;
    bool FormCloseQuery() override;

private:
    uint32_t Type() const;
    bool HasParts() const;
};
