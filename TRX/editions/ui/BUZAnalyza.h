#pragma once
// "Analýza tržního nájemného" of the savings bank: the market rents found for six kinds of space,
// each kind's usual rent per square metre and year as the mean of the listed unit rents, and a
// comment.

#include "VXFrame.h"

#include <cstdint>

class QScrollArea;
class TFTextEditorFrame;
class TVXDoubleEdit;
class TVXForm;
class TVXList;
class TVXPageControl;
class TVXRichText;
class TVXSheet;

// The row's other rent items after the valuer changed one of area, monthly rent, yearly rent or
// unit rent (column 1 to 4); repaints the cells it wrote when a sheet is given.
void RecomputeRentRow(TVXSheet* sheet, TVXList* list, int32_t row, int32_t column);
// The mean "JCena" of the rows that give one; 0.0 when none does.
double AverageUnitRent(TVXList* list);

class TFBUZAnalyza : public TVXFrame {
public:
    static constexpr int kKinds = 6;

    explicit TFBUZAnalyza(TVXComponent* owner, QWidget* parent = nullptr);
    void InitFrameParams(uint8_t) override {}

    void VXSheet3DataChanged(int32_t row, int32_t column);
    void VXSheet1DataChanged(int32_t row, int32_t column);
    void VXSheet2DataChanged(int32_t row, int32_t column);
    void VXSheet4DataChanged(int32_t row, int32_t column);
    void VXSheet5DataChanged(int32_t row, int32_t column);
    void VXSheet6DataChanged(int32_t row, int32_t column);
    void VXSheet3LineDeleted();
    void VXSheet1LineDeleted();
    void VXSheet2LineDeleted();
    void VXSheet4LineDeleted();
    void VXSheet5LineDeleted();
    void VXSheet6LineDeleted();
    static void FTextEditorFrame1VXRichText1GetContext(TVXRichText* sender, uint16_t& context);
    void FTextEditorFrame1VXRichText1SetDefaultText(TVXRichText* sender);

    TVXPageControl* PageControl1 = nullptr;
    QScrollArea* ScrollBox1 = nullptr;
    // In the order of the page: residential, offices, storage, operating, production, other.
    TVXSheet* Sheets[kKinds] = {};
    TVXDoubleEdit* UsualRents[kKinds] = {};
    TVXSheet* VXSheet3 = nullptr;
    TVXSheet* VXSheet1 = nullptr;
    TVXSheet* VXSheet2 = nullptr;
    TVXSheet* VXSheet4 = nullptr;
    TVXSheet* VXSheet5 = nullptr;
    TVXSheet* VXSheet6 = nullptr;
    TVXDoubleEdit* VXDoubleEdit16 = nullptr;
    TVXDoubleEdit* VXDoubleEdit1 = nullptr;
    TVXDoubleEdit* VXDoubleEdit2 = nullptr;
    TVXDoubleEdit* VXDoubleEdit3 = nullptr;
    TVXDoubleEdit* VXDoubleEdit4 = nullptr;
    TVXDoubleEdit* VXDoubleEdit5 = nullptr;
    TFTextEditorFrame* FTextEditorFrame1 = nullptr;

private:
    void KindChanged(int kind, int32_t row, int32_t column);
    void UpdateUsualRent(int kind);
};

// The section's creator: the frame owned by the report window, in the section area.
TVXFrame* CreateRentAnalysisFrame(TVXForm* owner, QWidget* parent);
