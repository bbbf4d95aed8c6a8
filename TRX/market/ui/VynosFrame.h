#pragma once
// TFVynosFrame: the editing frame of the object kind "Výnosová hodnota" under the decrees 338/2001
// to 3/2008 ("DC_VYNOSOVA"): the rents of the leased and the not leased parts, the purpose of use,
// the land and the cost value (entered, or from the buildings and land valued inside the method),
// the group of the property and the ownership share; a second page describes the object. Panels
// show or hide by decree and by the valuation kind and the three switches.

#include "VXFrame.h"
#include "VyhlaskaCode.h"

#include <QString>

#include <cstdint>

class TFTextEditorFrame;
class TFVPodilFrame;
class TVXCheckBox;
class TVXDataObject;
class TVXDoubleEdit;
class TVXGrid;
class TVXGroupBox;
class TVXIntEdit;
class TVXLabel;
class TVXList;
class TVXListView;
class TVXMethodDesc;
class TVXPageControl;
class TVXPanel;
class TVXRichText;
class TVXScrollBox;
class TVXSelection;
class TVXStringEdit;

class TFVynosFrame : public TVXFrame {
public:
    explicit TFVynosFrame(TVXComponent* owner, QWidget* parent = nullptr);

    // The parameter is not used: the decree comes from the frame's object.
    void InitFrameParams(uint8_t param) override;

    void VXSelection3ChangeData(uint32_t value);
    void VXCheckBox1ChangeData(bool checked);
    void VXCheckBox2ChangeData(bool checked);
    void VXCheckBox3ChangeData(bool checked);
    void VXSelection2SetParams(TVXSelection* sender);
    void VXSelection3SetParams(TVXSelection* sender);
    void GridsGetData(TVXGrid* sender, bool& handled);
    void GridsEnableCell(TVXGrid* sender, int32_t col, int32_t row, uint8_t& state);
    void GridsDataChanged(TVXGrid* sender, int32_t col, int32_t row);
    void FTextEditorFrame1VXRichText1GetContext(TVXRichText* sender, uint16_t& context);
    void VXListView1InsertItem(TVXListView* sender, TVXList* list, TVXDataObject* row);
    void VXListView2InsertItem(TVXListView* sender, TVXList* list, TVXDataObject* row);
    void VXListView1CreateInterface(TVXListView* sender, TVXList* list, TVXDataObject* row);

    TVXPageControl* VXPageControl1 = nullptr;
    TVXScrollBox* VXScrollBox1 = nullptr;
    // 1. Valuation kind.
    TVXPanel* PanelOceneni = nullptr;
    TVXSelection* VXSelection3 = nullptr; // "Oceneni"
    // 2. and 3. The rent grids.
    TVXPanel* PanelVynosy = nullptr;
    TVXGrid* VXGrid1 = nullptr; // "Vynosy"
    TVXPanel* PanelVynosyObvykle = nullptr;
    TVXGrid* VXGrid2 = nullptr; // "Vynosy obvykle"
    // 4. Land rent of 338/2001 and 325/2002.
    TVXPanel* PanelNajemPozemku = nullptr;
    TVXDoubleEdit* EditNajemneZPozemku = nullptr;
    // 5. Purpose of use.
    TVXPanel* PanelDruhKap = nullptr;
    TVXSelection* VXSelection2 = nullptr; // "Druh kap"
    // 6. Costs.
    TVXPanel* PanelNaklady = nullptr;
    TVXCheckBox* VXCheckBox1 = nullptr; // "Poz same owner"
    TVXPanel* PanelNajemPoz = nullptr;
    TVXDoubleEdit* EditNajemPoz = nullptr;
    TVXPanel* PanelPozemek = nullptr;   // the land-price rows
    TVXCheckBox* VXCheckBox2 = nullptr; // "Is auto poz"
    TVXDoubleEdit* EditCelkVymera = nullptr;
    TVXDoubleEdit* EditCenaPoz = nullptr;
    TVXDoubleEdit* EditRealVymera = nullptr;
    TVXCheckBox* VXCheckBox3 = nullptr; // "Is auto stavba"
    TVXPanel* PanelNaklCena = nullptr;
    TVXDoubleEdit* EditNaklCena = nullptr;
    TVXPanel* PanelNaklCenaBez = nullptr;
    TVXDoubleEdit* EditNaklCenaBez = nullptr;
    TVXPanel* PanelNaklCenaPoz = nullptr;
    TVXDoubleEdit* EditNaklCenaPoz = nullptr;
    TVXPanel* PanelSeznam = nullptr;
    TVXListView* VXListView1 = nullptr; // "Seznam"
    TVXPanel* PanelSeznamPozemky = nullptr;
    TVXListView* VXListView2 = nullptr; // "Seznam pozemky"
    TVXPanel* PanelZivotnost = nullptr; // life and the annual costs
    TVXIntEdit* EditZivotnost = nullptr;
    TVXDoubleEdit* EditOpravy = nullptr;
    TVXDoubleEdit* EditSprava = nullptr;
    TVXDoubleEdit* EditDane = nullptr;
    TVXDoubleEdit* EditPojistne = nullptr;
    // 7. Buildings of several uses.
    TVXGroupBox* GroupKorekce = nullptr; // "Korekce multistavba"
    // 8. Group of the property.
    TVXPanel* PanelSkupina = nullptr;
    TVXGroupBox* GroupSkupina = nullptr; // "Skupina"
    TVXRichText* VXRichTextZduvodneni = nullptr;
    // 9. Ownership share.
    TFVPodilFrame* FVPodilFrame1 = nullptr;
    TFTextEditorFrame* FTextEditorFrame1 = nullptr;

private:
    TVXDataObject* Data();
    // Under 338/2001 and 325/2002 a stored purpose of the eleven rows becomes its five-row twin.
    bool ConvertPurpose(VyhlaskaCode decree);
    TVXDataObject* GridRow(TVXGrid* grid, int32_t row);
    void NewObject(TVXList* list, TVXDataObject* row, const char* listName, const char* gridKey,
                   TVXMethodDesc* desc);
    TVXGrid* MakeGrid(TVXPanel* panel, const char* name, const char* list, int first);
    QString exprText_;
};
