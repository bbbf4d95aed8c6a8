#pragma once
// TPozemkyPMMainFrame: the editing page of land valued by comparison. It shows the descriptions, the
// comparable plots with their average adjusted unit price, the valued plots (from the ownership
// sheets) with their current and future unit prices or, for a unit, the co-ownership share, the
// totals, the other structures of both states and the adjustment chain. What it shows follows the
// property type and building state that the bank title page recorded (interface item 8) and
// whether the unit price is found by comparison. Every plot or comparable change recomputes the
// object through the library's recalculation hook.

#include "VXFrame.h"

#include <QString>

#include <cstdint>

class QAction;
class QTreeWidgetItem;
class TFKorekceFrame;
class TVXButton;
class TVXCheckBox;
class TVXDataObject;
class TVXDoubleEdit;
class TVXLabel;
class TVXListView;
class TVXPageControl;
class TVXPanel;
class TVXPopupMenu;
class TVXReview;
class TVXRichText;
class TVXScrollBox;
class TVXShape;
class TVXSheet;
enum eEnableCell : uint8_t;

class TPozemkyPMMainFrame : public TVXMainFrame {
public:
    explicit TPozemkyPMMainFrame(TVXComponent* owner);

    void InitFrameParams(uint8_t param) override;

    uint8_t Mode() const { return mode_; }
    bool FutureShown() const { return future_; }
    bool PartsInAreas() const { return partsInAreas_; }
    const QString& BuiltUpText() const { return builtUpText_; }

    void VXCheckBox4ChangeData(bool checked);
    void VXButton1Click();
    void VXButton3Click();
    void VXButton4Click();
    void VXListView1SelectItem();
    void VXButton7Click();
    void PozemkySheetButtonClick(TVXSheet* sheet, int32_t row, int32_t col);
    void MenuItemClick(QAction* item);
    void PozemkySheetEditControlEnable(int32_t col, eEnableCell& state);
    void PozemkyBytSheetEditControlEnable(int32_t row, int32_t col, eEnableCell& state);
    void PozemkySheetCanInsertLine(bool& can);
    void PozemkySheetCanDeleteLine(bool& can);
    void PozemkySheetColumnShow(int32_t col, bool& visible);
    void PozemkyBytSheetColumnShow(int32_t col, bool& visible);
    void PozemkySheetCellSetText(int32_t col, QString& text);
    void PozemkySheetDataChanged(int32_t row, int32_t col);
    void PozemkyBytSheetDataChanged(int32_t row, int32_t col);
    void OstatniSheetEditControlEnable(int32_t col, eEnableCell& state);
    void OstatniSheetDataChanged(TVXSheet* sheet, int32_t row, int32_t col);
    void VXRichText2GetContext(uint16_t& context);
    void VXRichText2SetDefaultText(TVXRichText* sender);
    void VXRichText2SpellCheckWord(TVXRichText* sender, const QString& word, uint8_t& result);

    // Whether a plot of that ownership-sheet index is in a comparison valuation of an object of the
    // land section "SG_POZEMKY".
    static bool IsPlotInPMValuation(TVXReview* review, uint32_t index);

    TVXPageControl* VXPageControl1 = nullptr;
    TVXScrollBox* VXScrollBox1 = nullptr;
    TVXPanel* VXPanel5 = nullptr;
    TVXRichText* VXRichText2 = nullptr;
    TVXPanel* VXPanel6 = nullptr;
    TVXRichText* VXRichText1 = nullptr;
    TVXPanel* VXPanel9 = nullptr;
    TVXPanel* VXPanel8 = nullptr;
    TVXCheckBox* VXCheckBox4 = nullptr;
    TVXPanel* VXPanel1 = nullptr;
    TVXListView* VXListView1 = nullptr;
    TVXButton* VXButton1 = nullptr;
    TVXButton* VXButton3 = nullptr;
    TVXButton* VXButton4 = nullptr;
    TVXDoubleEdit* VXDoubleEdit2 = nullptr;
    TVXShape* VXShape1 = nullptr;
    TVXPanel* VXPanel7 = nullptr;
    TVXLabel* BJCLegendaLabel = nullptr;
    TVXButton* VXButton7 = nullptr;
    TVXSheet* PozemkySheet = nullptr;
    TVXPanel* VXPanel4 = nullptr;
    TVXSheet* PozemkyBytSheet = nullptr;
    TVXPanel* VXPanel10 = nullptr;
    TVXDoubleEdit* VXDoubleEdit1 = nullptr;
    TVXDoubleEdit* VXDoubleEdit3 = nullptr;
    TVXDoubleEdit* VXDoubleEdit4 = nullptr;
    TVXLabel* VXLabel8 = nullptr;
    TVXPanel* VXPanel11 = nullptr;
    TVXLabel* VXLabel15 = nullptr;
    TVXSheet* OstatniSheet = nullptr;
    TVXPanel* VXPanel12 = nullptr;
    TVXSheet* VXSheet1 = nullptr;
    TVXPanel* VXPanel2 = nullptr;
    TFKorekceFrame* FKorekceFrame1 = nullptr;
    TVXPopupMenu* VXPopupMenu1 = nullptr;

private:
    TVXReview* Review() const;
    // Algorithm of both comparable buttons: the dialog on the record, modally.
    void OpenComparable(TVXDataObject* toChange);
    TVXDataObject* SelectedComparable() const;
    // Remembers b and shows or hides the future-state legend and total.
    void ShowFuture(bool b);
    // The recalculation hook with this frame, then the three totals re-read.
    void Recalculate();
    void ReadTotals();
    // The unit price of the plot from its total of that column (current or future state).
    void UnitPriceFromTotal(int32_t row, int32_t col);
    void ShowPanel(TVXPanel* panel, bool visible);
    // Moves the panel to that place of the scroll box's stack.
    void PlacePanel(QWidget* panel, int index);

    uint8_t mode_ = 0;
    bool future_ = false;
    bool partsInAreas_ = false;
    QString builtUpText_;
    // The sheet and row whose "..." button opened the land-kind menu.
    TVXSheet* menuSheet_ = nullptr;
    int32_t menuRow_ = -1;
};
