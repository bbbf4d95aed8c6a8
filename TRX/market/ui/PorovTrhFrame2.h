#pragma once
// The comparison frame of an apartment building: every flat of the units overview priced from
// comparable flats and the size, floor and orientation coefficients, every non-residential space
// and garage from the average prices of its type.

#include "VXFrame.h"

#include <cstdint>
#include <memory>

class TVXDataObject;
class TVXDoubleEdit;
class TVXPageControl;
class TVXSheet;
class TVXForm;
struct SelItem;
struct TFPorovTrhFrame2Choices;

// The types dialogs of the units overview, set by the tier that has them. Each edits the type row
// (its "UJC" included) modally. Unset, the button only prices the units again.
struct TPorovTrhTypeDialogs {
    void (*EditNonResidentialType)(TVXDataObject* typeRow, QWidget* parent) = nullptr;
    void (*EditGarageType)(TVXDataObject* typeRow, QWidget* parent) = nullptr;
};
TPorovTrhTypeDialogs& PorovTrhTypeDialogs();

class TFPorovTrhFrame2 : public TVXMainFrame {
public:
    explicit TFPorovTrhFrame2(TVXComponent* owner, QWidget* parent = nullptr);
    ~TFPorovTrhFrame2() override;

    void InitFrameParams(uint8_t) override {}

    void BytySrovnaniSheetDataChanged(int32_t line, int32_t col);
    void BytyVelikostSheetDataChanged() { RecalcFlats(); }
    void BytyPodlaziSheetDataChanged() { RecalcFlats(); }
    void BytyOrientaceSheetDataChanged();
    void BytyOrientaceSheetLineInserted(TVXDataObject* row);
    void BytyOrientaceSheetLineDeleted(TVXDataObject* row);
    void NebytyVelikostSheetDataChanged() { RecalcSpaces(); }
    void NebytyPodlaziSheetDataChanged() { RecalcSpaces(); }
    void NebytyOrientaceSheetDataChanged();
    void NebytyOrientaceSheetLineInserted(TVXDataObject* row);
    void NebytyOrientaceSheetLineDeleted(TVXDataObject* row);
    void BytySheetDataChanged() { RecalcFlats(); }
    void NebytySheetDataChanged() { RecalcSpaces(); }
    void GarazeSheetDataChanged() { RecalcGarages(); }
    void BytySheetSelectionSetParams(int32_t col, SelItem** table);
    void NebytySheetSelectionSetParams(int32_t col, SelItem** table);
    void GarazeSheetSelectionSetParams(int32_t col, SelItem** table);
    void TypyNebytuSheetDataChanged(int32_t line, int32_t col);
    void TypyGaraziSheetDataChanged(int32_t line, int32_t col);
    void TypyNebytuSheetButtonClick(int32_t line, int32_t col) { TypyNebytuSheetDataChanged(line, col); }
    void TypyGaraziSheetButtonClick(int32_t line, int32_t col) { TypyGaraziSheetDataChanged(line, col); }
    void DisableInsertLine(bool& can) { can = false; }
    void VXDoubleEdit1ChangeData(bool onLoad);

    void RecalcFlats();
    void RecalcSpaces();
    void RecalcGarages();

    TVXPageControl* VXPageControl1 = nullptr;
    TVXSheet *BytySrovnaniSheet = nullptr, *BytyVelikostSheet = nullptr, *BytyPodlaziSheet = nullptr,
             *BytyOrientaceSheet = nullptr, *BytySheet = nullptr, *TypyNebytuSheet = nullptr,
             *NebytyVelikostSheet = nullptr, *NebytyPodlaziSheet = nullptr, *NebytyOrientaceSheet = nullptr,
             *NebytySheet = nullptr, *TypyGaraziSheet = nullptr, *GarazeSheet = nullptr;
    TVXDoubleEdit *VXDoubleEdit1 = nullptr, *VXDoubleEdit2 = nullptr;

private:
    TVXDataObject* Overview() const;
    void TypesChanged(int32_t line, int32_t col, bool garages);
    void OrientationDeleted(TVXDataObject* row, const char* units, TVXSheet* sheet);
    std::unique_ptr<TFPorovTrhFrame2Choices> choices_;
};

// The apartment-building frame of the object window, for the variant's creator.
TVXFrame* CreatePorovTrhFrame2(TVXForm* objectWindow, uint8_t frameParam);
