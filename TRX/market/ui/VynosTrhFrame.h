#pragma once
// TFVynosTrhFrame: the editing frame of the market income method: the leased spaces with their
// rents, the loss of income, the costs of ownership with their bases, the capitalisation rate typed
// or built from a risk-free rate and five premiums, the economic life and the cost of a leasable
// state. Every change runs the method again in the object window that hosts the frame.

#include "VXFrame.h"

#include <cstdint>

class QScrollArea;

class IObjektWindow;
class TFTextEditorFrame;
class TVXButton;
class TVXCheckBox;
class TVXDataObject;
class TVXDoubleEdit;
class TVXIntEdit;
class TVXLabel;
class TVXMethod;
class TVXPageControl;
class TVXReview;
class TVXSelection;
class TVXSheet;
class TVXWinControl;
struct SelItem;

class TFVynosTrhFrame : public TVXMainFrame {
public:
    explicit TFVynosTrhFrame(TVXComponent* owner, QWidget* parent = nullptr);

    // Adapts the rows to the variant code (35, 36 or 37).
    void InitFrameParams(uint8_t variant) override;
    // Once, after the frame has its parent: takes the reproduction cost, runs the method and lets
    // the three cost percentages announce themselves.
    void InitFromMethod(TVXMethod* method, bool futureState);
    double SumReprodukciCena();
    void Recalc();

    void VXSheet1SelectionSetParams(SelItem** table);
    void VXSheet1ColumnShow(int32_t col, bool& visible);
    void VXSheet1LineInserted();
    void VXSheet1LineDeleted();
    void VXSheet1DataChanged(int32_t row, int32_t col);
    void VXSheet2EditControlEnable(int32_t col, uint8_t& state);
    void VXSheet2LineInserted();
    void VXSheet2LineDeleted();
    void VXSheet2DataChanged(int32_t row, int32_t col);
    void VXButton1Click();
    void VXButton2Click();
    void VXDoubleEdit1ChangeData(bool onLoad);
    void VXDoubleEdit4ChangeData(bool onLoad);
    void VXDoubleEdit5ChangeData(bool onLoad);
    void VXDoubleEdit6ChangeData(bool onLoad);
    void VXDoubleEdit7ChangeData(bool onLoad);
    void VXDoubleEdit20ChangeData(bool onLoad);
    void VXDoubleEdit28ChangeData(bool onLoad);
    void VXDoubleEdit29ChangeData(bool onLoad);
    void VXDoubleEdit30ChangeData(bool onLoad);
    void VXDoubleEdit33ChangeData(bool onLoad);
    void VXIntEdit1ChangeData(bool onLoad);
    // The bases of management (1), maintenance (2) and insurance (3).
    void VXSelection1ChangeData(uint32_t basis);
    void VXSelection2ChangeData(uint32_t basis);
    void VXSelection3ChangeData(uint32_t basis);
    // The risk levels of the five premiums (4..8).
    void VXSelection4ChangeData(uint32_t level);
    void VXSelection5ChangeData(uint32_t level);
    void VXSelection6ChangeData(uint32_t level);
    void VXSelection7ChangeData(uint32_t level);
    void VXSelection8ChangeData(uint32_t level);
    void VXSelection4SetParams(TVXSelection* sender);
    void VXSelection5SetParams(TVXSelection* sender);
    void VXSelection6SetParams(TVXSelection* sender);
    void VXSelection7SetParams(TVXSelection* sender);
    void VXSelection8SetParams(TVXSelection* sender);
    void NakladySelectionSetParams(TVXWinControl* sender);
    void KapitalizacniMiraChangeData(bool onLoad);
    void VXCheckBox1ChangeData(bool checked);

    bool FutureState() const { return futureState_; }

    TVXPageControl* VXPageControl1 = nullptr;
    QScrollArea* VXScrollBox1 = nullptr;
    TFTextEditorFrame* FTextEditorFrame1 = nullptr;
    TVXSheet* VXSheet1 = nullptr;
    TVXSheet* VXSheet2 = nullptr;
    TVXButton* VXButton1 = nullptr;
    TVXButton* VXButton2 = nullptr;
    TVXCheckBox* VXCheckBox1 = nullptr;
    TVXIntEdit* VXIntEdit1 = nullptr;
    TVXIntEdit* VXIntEdit2 = nullptr;
    TVXSelection* VXSelection1 = nullptr;
    TVXSelection* VXSelection2 = nullptr;
    TVXSelection* VXSelection3 = nullptr;
    TVXSelection* VXSelection4 = nullptr;
    TVXSelection* VXSelection5 = nullptr;
    TVXSelection* VXSelection6 = nullptr;
    TVXSelection* VXSelection7 = nullptr;
    TVXSelection* VXSelection8 = nullptr;
    // VXDoubleEdit1 ... VXDoubleEdit33 at their numbers; [0] stays null.
    TVXDoubleEdit* VXDoubleEdit[34] = {};
    TVXLabel* VXLabel54 = nullptr;
    TVXLabel* VXLabel62 = nullptr;
    TVXLabel* VXLabel64 = nullptr;
    TVXLabel* VXLabel74 = nullptr;
    TVXLabel* VXLabel79 = nullptr;
    QWidget* VXPanel1 = nullptr;
    QWidget* VXPanel2 = nullptr;
    QWidget* VXPanel4 = nullptr;
    QWidget* VXPanel5 = nullptr;
    QWidget* VXPanel6 = nullptr;
    QWidget* VXPanel7 = nullptr;
    QWidget* VXPanel8 = nullptr;
    QWidget* VXPanel9 = nullptr;
    QWidget* Panel16 = nullptr;
    QWidget* Panel19 = nullptr;
    // The rows that a variant hides, and the build-up that a typed rate hides.
    QWidget* GrowthRow = nullptr;
    QWidget* InflationRow = nullptr;
    QWidget* RiskBuildUp = nullptr;

private:
    TVXDataObject* Input();
    // The appraisal of the report window, else that of the hosting object window's object.
    TVXReview* Review() const;
    IObjektWindow* Host() const;
    void TakeReproductionCost();
    void Basis(uint32_t basis, TVXDoubleEdit* percent, QWidget* percentUnit, TVXDoubleEdit* amount);
    void Level(uint32_t level, TVXLabel* hint, const char* textItem);
    void ApplyRentChange(TVXDataObject& row, int32_t col);

    bool futureState_ = false;
    bool showCapitalisation_ = false;
    QWidget* percentUnits_[4] = {};
};

class TVXForm;

// The creator that the method's frame hook calls: the variant code becomes the object window's
// frame parameter, then the frame by units or the frame of rents is built and initialised.
TVXFrame* MakeVynosTrhFrame(TVXMethod* method, TVXForm* objectWindow, bool byUnits);
