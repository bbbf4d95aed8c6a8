#pragma once
// "Přehled jednotek" of a bank appraisal: the flats, non-residential spaces and garages of the
// valued building with their types, areas and adjusted areas, garages linked to flats, a transfer
// of the current state into the future state and the import of the three lists from a file.

#include "VXFrame.h"

#include <cstdint>

class QFileDialog;
class QFrame;
class QScrollArea;
class TVXButton;
class TVXDataObject;
class TVXDoubleEdit;
class TVXForm;
class TVXList;
class TVXPageControl;
class TVXPopupMenu;
class TVXSheet;
struct SelItem;
enum class TUnitKind : uint8_t;

class TFBUZPrehledJednotek : public TVXFrame {
public:
    explicit TFBUZPrehledJednotek(TVXComponent* owner, QWidget* parent = nullptr);

    void BytySheetButtonClick(int32_t row, int32_t col);
    void NebytySheetButtonClick(int32_t row, int32_t col);
    void GarazeSheetButtonClick(int32_t row, int32_t col);
    void TypyBytuSheetButtonClick(int32_t row, int32_t col);
    void TypNebytuSheetButtonClick(int32_t row, int32_t col);
    void TypyGaraziSheetButtonClick(int32_t row, int32_t col);
    void PodlaziPopupClick(int8_t floor);
    void KategoriePopupClick(const QString& hint);
    void Byty1Click(const QString& hint);
    void ProstoryPopupClick(const QString& hint);
    void GarazePopupClick(const QString& hint);
    void ChangeKoeficientByt(bool onLoad);
    void ChangeKoeficientNebyty(bool onLoad);
    void BytySheetDataChanged(int32_t row, int32_t col);
    void NebytySheetDataChanged(int32_t row, int32_t col);
    void TypyBytuSheetDataChanged();
    void TypNebytuSheetDataChanged();
    void TypyGaraziSheetDataChanged();
    void TypyBytuSheetLineInserted(TVXDataObject* row);
    void TypNebytuSheetLineInserted(TVXDataObject* row);
    void TypyGaraziSheetLineInserted(TVXDataObject* row);
    void TypyBytuSheetLineDeleted(TVXDataObject* row);
    void TypNebytuSheetLineDeleted(TVXDataObject* row);
    void TypyGaraziSheetLineDeleted(TVXDataObject* row);
    void GarazeSheetLineInserted(TVXDataObject* row);
    void BytySheetSelectionSetParams(int32_t col, SelItem** table);
    void NebytySheetSelectionSetParams(int32_t col, SelItem** table);
    void GarazeSheetSelectionSetParams(int32_t col, SelItem** table);
    void VXButton1Click();
    void VXButton2Click();
    // The import of the chosen file, with its message when it adds nothing.
    bool LoadUnitsFile(const QString& path);

    QFrame* VXPanel8 = nullptr;
    TVXButton* VXButton1 = nullptr;
    TVXButton* VXButton2 = nullptr;
    TVXPageControl* VXPageControl1 = nullptr;
    QScrollArea* ScrollBoxes[3] = {};
    TVXDoubleEdit *VXDoubleEdit1 = nullptr, *VXDoubleEdit2 = nullptr, *VXDoubleEdit3 = nullptr,
                  *VXDoubleEdit4 = nullptr, *VXDoubleEdit5 = nullptr, *VXDoubleEdit6 = nullptr,
                  *VXDoubleEdit7 = nullptr;
    TVXSheet *TypyBytuSheet = nullptr, *BytySheet = nullptr, *TypNebytuSheet = nullptr,
             *NebytySheet = nullptr, *TypyGaraziSheet = nullptr, *GarazeSheet = nullptr;
    TVXPopupMenu *VXPopupMenu1 = nullptr, *VXPopupMenu2 = nullptr, *VXPopupMenu3 = nullptr,
                 *VXPopupMenu4 = nullptr, *VXPopupMenu5 = nullptr;
    QFileDialog* OpenDialog1 = nullptr;

private:
    TVXDataObject* Overview();
    TVXList* List(const char* name);
    void PopupAt(TVXSheet* sheet, int32_t row, int32_t col, TVXPopupMenu* menu);
    TVXDataObject* ClickedRow();
    void TypeNameChosen(const QString& hint);
    void UnitChanged(TUnitKind kind, int32_t row);
    void TypeInserted(TUnitKind kind, TVXDataObject* row);
    void TypeDeleted(TUnitKind kind, TVXDataObject* row);
    void RepaintTypeColumn(TUnitKind kind);
    void RecomputeKind(TUnitKind kind);
    TVXSheet* UnitSheet(TUnitKind kind) const;
    void MarkChanged();

    // The row of the last button click and its sheet; the menus write there.
    uint16_t FRow = 0;
    TVXSheet* FSheet = nullptr;
};

// The section creators: the current state without, the future state with the transfer button.
TVXFrame* CreatePrehledJednotekSection(TVXForm* owner, QWidget* parent);
TVXFrame* CreatePrehledJednotekBSSection(TVXForm* owner, QWidget* parent);
