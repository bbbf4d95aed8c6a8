#pragma once
// TFKVAMainFrame: the common base of the frames of buildings valued through their construction
// elements (building, hall, family house, cottage, garage, ancillary building and the units in
// them). It owns the page control with the classification, equipment, analytic wear and
// description tabs, the constructions table "Vybaveni" and the analytic wear table, and keeps the
// two in step. Each building frame implements InitCategory and calls RebuildKonstrukce from its
// InitFrameParams.

#include "VXFrame.h"
#include "VXString.h"
#include "VyhlaskaCode.h"

#include <QString>

#include <cstdint>

class QAction;
class QLabel;
class TFTextEditorFrame;
class TVXButton;
class TVXCheckBox;
class TVXComboBox;
class TVXDataObject;
class TVXDoubleEdit;
class TVXGrid;
class TVXGroupBox;
class TVXImageList;
class TVXIntEdit;
class TVXLabel;
class TVXMemo;
class TVXPageControl;
class TVXPopupMenu;
class TVXRadioButton;
class TVXRadioButtonG;
class TVXScrollBox;
class TEditorVybaveni;

class TFKVAMainFrame : public TVXMainFrame {
public:
    explicit TFKVAMainFrame(TVXComponent* owner, QWidget* parent = nullptr);
    ~TFKVAMainFrame() override;

    // Stores the category's number of standard constructions in FConstCount; the category code.
    virtual uint8_t InitCategory() = 0;

    uint8_t FConstCount = 0;
    uint8_t FAmoMode = 0;

    // The operations on the two lists (the building's input record).
    TVXString GetKonstrukceName(uint8_t k);
    int8_t GetImageIdx(VyhlaskaCode decree, uint8_t k);
    void AddKonstrukce(TVXDataObject* item);
    void RemoveKonstrukce(uint8_t k);
    void SetAmoTyp(uint8_t k, uint8_t i, uint8_t kind);
    void InsertAmoPart(uint8_t k, uint8_t n, uint8_t i, uint8_t kind);
    double GetPodilFactor(uint8_t k);
    double GetDokoncenostSum(uint8_t k);
    double GetDokoncenost(uint8_t k, uint8_t i);
    uint8_t GetPodil(uint8_t k, uint8_t i);
    double GetRozestavenost(uint8_t k, uint8_t i, double& sum);
    bool IsAmoInconsistent();
    void RebuildKonstrukce();
    void ConvertKonstrukce(uint8_t oldCategory, uint8_t newCategory);
    uint8_t MapKonstrukce(uint8_t oldCategory, uint8_t newCategory, uint8_t n);
    void UpdatePodily(bool quiet);

    // Handlers of the constructions table and its buttons.
    void VSGrid1GetData(bool& handled);
    void VSGrid1EnableCell(int32_t col, int32_t row, uint8_t& state);
    void VSGrid1SelectCell(int32_t col, int32_t row, bool& canSelect);
    void VSGrid1ComboDropDown(int32_t col, QWidget* combo, int32_t row);
    void VSGrid1DataChanged(int32_t col, int32_t row);
    void VSGrid1ButtonClicked(int32_t col, int32_t row);
    void VSGrid1CanDelete(TVXDataObject* record, bool& canDelete, int32_t row);
    void VSGrid1DeleteLine(TVXDataObject* record, int32_t row);
    void AddConstButtonClick();
    void EditConstButtonClick();
    void DelConstButtonClick();
    void VXCheckBox1ChangeData(bool checked, bool onLoad);
    void ResetButtonClick();

    // Handlers of the analytic wear tab.
    void AMOGrid1GetData(bool& handled);
    void AMOGrid1EnableCell(int32_t col, int32_t row, uint8_t& state);
    void AMOGrid1DataChanged(int32_t col, int32_t row);
    void AMOGrid1SelectCell(int32_t col, int32_t row);
    void AMOGrid1CanDelete(TVXDataObject* record, int32_t row, bool& canDelete);
    void AMOGrid1DeleteLine(TVXDataObject* record);
    void RozdelitAMOClicked(int32_t row);
    void MinButtonClick();
    void PrumerButtonClick();
    void MaxButtonClick();
    void SetStariButtonClick();
    void VXGroupBox1ChangeData(int32_t value, bool onLoad);
    void Rozdelit_OPClick();
    void Rozdelit_ZPClick();
    void Odstranit_konstrClick();

    TVXPageControl* VXPageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet3 = nullptr;
    QWidget* TabSheet4 = nullptr;
    QWidget* TabSheet5 = nullptr;
    TVXScrollBox* VXScrollBox1 = nullptr;
    TFTextEditorFrame* FTextEditorFrame1 = nullptr;
    TVXImageList* AMOImageList1 = nullptr;

    TVXLabel* VXLabel1 = nullptr;
    TVXButton* ResetButton = nullptr;
    TVXGrid* VSGrid1 = nullptr;
    TVXDoubleEdit* VSDoubleEdit2 = nullptr;
    TVXComboBox* VSComboBox1 = nullptr;
    TVXIntEdit* VSIntEdit1 = nullptr;
    TVXRadioButtonG* VSRadioButtonG1 = nullptr;
    TVXRadioButtonG* VSRadioButtonG2 = nullptr;
    TVXRadioButtonG* VSRadioButtonG3 = nullptr;
    TVXRadioButtonG* VSRadioButtonG4 = nullptr;
    TVXDoubleEdit* VSDoubleEdit1 = nullptr;
    TVXButton* VSButton1 = nullptr;
    TVXButton* AddConstButton = nullptr;
    TVXButton* EditConstButton = nullptr;
    TVXButton* DelConstButton = nullptr;
    TVXCheckBox* VXCheckBox1 = nullptr;
    TVXMemo* VSMemo1 = nullptr;
    TVXDoubleEdit* VXDoubleEdit3 = nullptr;
    TVXButton* VXButton9 = nullptr;

    TVXGroupBox* VXGroupBox1 = nullptr;
    TVXRadioButton* K4RadioButton1 = nullptr;
    TVXRadioButton* K4RadioButton2 = nullptr;
    TVXButton* MinButton = nullptr;
    TVXButton* PrumerButton = nullptr;
    TVXButton* MaxButton = nullptr;
    TVXIntEdit* VXIntEdit1 = nullptr;
    TVXButton* SetStariButton = nullptr;
    TVXLabel* VXLabel2 = nullptr;
    TVXGrid* AMOGrid1 = nullptr;
    TVXDoubleEdit* AMODoubleEdit3 = nullptr;
    TVXDoubleEdit* AMODoubleEdit1 = nullptr;
    TVXIntEdit* AMOIntEdit1 = nullptr;
    TVXIntEdit* AMOIntEdit2 = nullptr;
    TVXIntEdit* AMOIntEdit3 = nullptr;
    TVXDoubleEdit* AMODoubleEdit2 = nullptr;
    TVXButton* AMOButton1 = nullptr;
    TVXLabel* AMOPopisLabel = nullptr;
    TVXPopupMenu* VXPopupMenu1 = nullptr;
    QAction* Rozdelit_OP = nullptr;
    QAction* Rozdelit_ZP = nullptr;
    QAction* Odstranit_konstr = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The building's input record; null before the frame is bound.
    TVXDataObject* Record();
    VyhlaskaCode Vyhlaska() const;

private:
    void BuildVybaveniTab();
    void BuildAmoTab();
    void Refill();
    void FillAmoRow(int32_t row);
    void LayoutAmoColumns(int32_t mode);
    void EditKonstrukce(TVXDataObject* item, bool adding);
    void LifetimeButton(int which);
    // The type key of the building's attributes under which the store's descriptions are kinded.
    uint32_t VybaveniTypeKey(uint8_t category);
    // The header labels of the wear table that follow the volume-share column.
    QList<QLabel*> amoHeaderAfterShare_;
};

// The 17 pictures of the constructions tables, a strip of 16 × 16 images beside the program.
void LoadAmoImageList(TVXImageList* list);

