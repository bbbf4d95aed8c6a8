#pragma once
// TFVynosTrhFrame2: the market income method of an apartment building, unit by unit: the flats,
// the non-residential spaces and the garages of the appraisal's units overview, each priced from
// its usual rent, its type's occupancy, costs and rate and (but for garages) a size coefficient;
// the totals of the three groups go into the method's input.

#include "VXFrame.h"

#include <cstdint>

class TVXButton;
class TVXDataObject;
class TVXDoubleEdit;
class TVXList;
class TVXPageControl;
class TVXSheet;
struct SelItem;

class TFVynosTrhFrame2 : public TVXMainFrame {
public:
    explicit TFVynosTrhFrame2(TVXComponent* owner, QWidget* parent = nullptr);

    void InitFrameParams(uint8_t param) override { param_ = param; }
    uint8_t Param() const { return param_; }

    void RecalcByty();
    void RecalcNebyty();
    void RecalcGaraze();

    void BytyVelikostSheetDataChanged();
    void NebytyVelikostSheetDataChanged();
    void BytySheetDataChanged(int32_t row, int32_t col);
    void NebytySheetDataChanged(int32_t row, int32_t col);
    void GarazeSheetDataChanged(int32_t row, int32_t col);
    void VXSheet2DataChanged(int32_t row, int32_t col);
    void TypyNebytuSheetDataChanged(int32_t row, int32_t col);
    void TypyGaraziSheetDataChanged(int32_t row, int32_t col);
    void VXButton3Click();
    void VXButton4Click();
    void VXButton5Click();
    void Button1Click();
    void VXButton1Click();
    void VXButton2Click();
    void BytySheetSelectionSetParams(SelItem** table);
    void NebytySheetSelectionSetParams(SelItem** table);
    void GarazeSheetSelectionSetParams(SelItem** table);
    void DisableInsertLine(bool& can);

    TVXPageControl* VXPageControl1 = nullptr;
    TVXSheet* BytyVelikostSheet = nullptr;
    TVXSheet* BytySheet = nullptr;
    TVXSheet* VXSheet2 = nullptr;
    TVXSheet* TypyNebytuSheet = nullptr;
    TVXSheet* NebytySheet = nullptr;
    TVXSheet* NebytyVelikostSheet = nullptr;
    TVXSheet* TypyGaraziSheet = nullptr;
    TVXSheet* GarazeSheet = nullptr;
    TVXButton* Button1 = nullptr;
    TVXButton* VXButton1 = nullptr;
    TVXButton* VXButton2 = nullptr;
    TVXButton* VXButton3 = nullptr;
    TVXButton* VXButton4 = nullptr;
    TVXButton* VXButton5 = nullptr;
    TVXDoubleEdit* VXDoubleEdit1 = nullptr;
    TVXDoubleEdit* VXDoubleEdit2 = nullptr;
    TVXDoubleEdit* VXDoubleEdit3 = nullptr;

private:
    enum TGroup { gByty, gNebyty, gGaraze };
    struct TGroupParts {
        const char* Units;
        const char* Types;
        const char* Sizes; // null for garages
        const char* Total;
        TVXSheet* UnitSheet;
        TVXDoubleEdit* TotalEdit;
    };
    TGroupParts Parts(TGroup group) const;
    TVXDataObject* Input();
    // The units overview the input refers to; null when it refers to none.
    TVXDataObject* Overview();
    TVXList* List(const char* item);
    void Recalc(TGroup group);
    void UnitChanged(TGroup group, int32_t row, int32_t col);
    void TypeChanged(TGroup group, TVXSheet* types, int32_t row, int32_t col);
    // The type's usual rent into every unit of that type.
    void RentOfType(TGroup group, TVXDataObject& type);
    void UsualRentsFromTypes(TGroup group);
    void ValueAll(TGroup group);
    void TypeChoice(TGroup group, SelItem** table);

    uint8_t param_ = 0;
};
