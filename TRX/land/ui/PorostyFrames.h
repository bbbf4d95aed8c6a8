#pragma once
// What the growth frames of a valued growths object share: the eight tabs, the grids of labels and
// value cells on the lists of the growths record, the plot on which the growths stand, the forest
// deductions sheet built on the first visit of its tab, the jump buttons of the first tab and the
// description. Each member adds its grids, texts and the few rules that differ.

#include "DecreeLookups.h"
#include "VXFrame.h"
#include "VyhlaskaCode.h"

#include <QString>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <vector>

class QGridLayout;
class QVBoxLayout;
class TFTextEditorFrame;
class TFVPodilFrame;
class TVXButton;
class TVXDataObject;
class TVXDynamicPanel;
class TVXGrid;
class TVXLabel;
class TVXPageControl;
class TVXPanel;
class TVXRichText;
class TVXSelection;

// How a column of a growth grid reads and what its hidden pattern edits.
enum TGrowthCell : uint8_t {
    gcLabel,    // a label; Text is its caption
    gcKind,     // "Typ" by the grid's kind table
    gcText,     // a string item
    gcAmount,   // a number shown and edited with two decimals
    gcNumber,   // a number shown with two decimals, edited as typed
    gcPrice,    // a number shown without decimals, empty when not given
    gcStocking, // a number shown with one decimal
    gcShare,    // a number in the general number text
    gcWord,     // a whole Word, empty when it holds 65535
    gcPercent,  // a whole Byte, empty when it holds 255
    gcByte,     // a whole Byte as stored
};

struct TGrowthColumn {
    TGrowthCell Cell;
    const char* Text; // the label (UTF-8) or the row's item
    int32_t Width;
};

// A kind table as the choice and the fill take it: a copy that the taker owns, or a constant.
struct TGrowthKinds {
    TSelItems Owned;
    const SelItem* Shared = nullptr;
    const SelItem* Items() const { return Owned ? Owned.Items() : Shared; }
};

// The layouts that several members share: the fruit grids with the minimum price (13 columns), the
// vineyard and ornamental grids counted in pieces (10), the vineyard grid with a surcharge (13) and
// the hop-field grid by area (10).
const TGrowthColumn* FruitColumns();
const TGrowthColumn* PieceColumns();
const TGrowthColumn* SurchargeColumns();
const TGrowthColumn* HopColumns();

// One option of the kind of ornamental planting ("Druh okr"): its text and the value it stores.
struct TPlantingOption {
    const char* Text;
    int32_t Value;
};
class TVXComponent;
class TVXGroupBox;
// The radio group "Druh výsadby okrasných rostlin:" on "Druh okr"; its buttons are named
// VXRadioButton<first> onwards.
TVXGroupBox* KindOfPlanting(QWidget* parent, TVXComponent* owner, const char* name,
                            const TPlantingOption* options, size_t count, int first);

// The tabs in the order of member 1; a member gives its own order.
enum TGrowthTab : uint8_t {
    tgZatrideni,
    tgOvocne,
    tgOkrasne,
    tgVinice,
    tgChmelnice,
    tgLesni,
    tgMaleLesni,
    tgPopis
};

class TFPorostyFrameBase : public TVXMainFrame {
public:
    VyhlaskaCode FrameVyhlaska() const;
    QWidget* TabPage(TGrowthTab tab) const;

    // The common handlers; the members bind them to their controls.
    void VXButton1Click(TVXButton* sender);
    void VXButton2Click(TVXButton* sender);
    void VXButton3Click(TVXButton* sender);
    void VXButton4Click(TVXButton* sender);
    void VXButton5Click(TVXButton* sender);
    void VXButton6Click(TVXButton* sender);
    void VXButton7Click(TVXButton* sender);
    void VXGrid1GetData(TVXGrid* sender, bool& handled);
    void VXGrid2GetData(TVXGrid* sender, bool& handled);
    void VXGrid3GetData(TVXGrid* sender, bool& handled);
    void VXGrid4GetData(TVXGrid* sender, bool& handled);
    void VXGridLesGetData(TVXGrid* sender, bool& handled);
    void VXGrid6GetData(TVXGrid* sender, bool& handled);
    void VXSelection1SetParams(TVXSelection* sender);
    void VXSelection2SetParams(TVXSelection* sender);
    void VXSelection3SetParams(TVXSelection* sender);
    void VXSelection4SetParams(TVXSelection* sender);
    void VXSelection5SetParams(TVXSelection* sender);
    void VXSelection6SetParams(TVXSelection* sender);
    void VXSelection9SetParams(TVXSelection* sender);
    // Frees the plot list the choice lets go of; it touches no frame, since the choice may let go
    // of it while the frame is being destroyed.
    static void VXSelection9EraseData(TVXSelection* sender, SelItem* table);
    void VXGrid2EnableCell(TVXGrid* sender, int32_t col, int32_t row, uint8_t& state);
    void VXGrid3EnableCell(TVXGrid* sender, int32_t col, int32_t row, uint8_t& state);
    void VXGrid4EnableCell(TVXGrid* sender, int32_t col, int32_t row, uint8_t& state);
    void VXGridLesEnableCell(TVXGrid* sender, int32_t col, int32_t row, uint8_t& state);
    void VXGrid6EnableCell(TVXGrid* sender, int32_t col, int32_t row, uint8_t& state);
    void VXGrid4DataChanged(TVXGrid* sender, int32_t col, int32_t row);
    void VXPageControl1Change(TVXPageControl* sender);
    void FTextEditorFrame1VXRichText1GetContext(TVXRichText* sender, uint16_t& context);

    TVXPageControl* VXPageControl1 = nullptr;
    TVXPanel* VXPanelPozemek = nullptr; // the plot choice
    TVXLabel* VXLabel16 = nullptr;
    TVXSelection* VXSelection9 = nullptr;
    TVXPanel* VXPanelZatrideni = nullptr; // the classification rows
    TFVPodilFrame* FVPodilFrame1 = nullptr;
    TVXGrid* VXGrid1 = nullptr;
    TVXGrid* VXGrid2 = nullptr;
    TVXGrid* VXGrid3 = nullptr;
    TVXGrid* VXGrid4 = nullptr;
    TVXGrid* VXGrid5 = nullptr;
    TVXGrid* VXGrid6 = nullptr;
    TVXGrid* VXGrid7 = nullptr;
    TVXGrid* VXGrid8 = nullptr;
    // The kind choices: the patterns of column 0 of the grids of the same number.
    TVXSelection* VXSelection1 = nullptr;
    TVXSelection* VXSelection2 = nullptr;
    TVXSelection* VXSelection3 = nullptr;
    TVXSelection* VXSelection4 = nullptr;
    TVXSelection* VXSelection5 = nullptr;
    TVXSelection* VXSelection6 = nullptr;
    TVXSelection* VXSelection7 = nullptr;
    TVXSelection* VXSelection8 = nullptr;
    TVXLabel* VXLabel11 = nullptr; // the forest tab's caption
    TVXLabel* VXLabel12 = nullptr; // the small-forest tab's caption
    TVXDynamicPanel* VXDynamicPanel1 = nullptr;
    TFTextEditorFrame* FTextEditorFrame1 = nullptr;
    std::vector<TVXLabel*> ClassLabels;
    std::vector<TVXButton*> ClassButtons;

protected:
    // tabs: the member's tab order; the tab captions are the common ones.
    TFPorostyFrameBase(TVXComponent* owner, const char* name, std::initializer_list<TGrowthTab> tabs);

    // The stack of a tab's scroll box.
    QVBoxLayout* Stack(TGrowthTab tab) const;
    QWidget* Content(TGrowthTab tab) const;
    TVXLabel* AddCaption(TGrowthTab tab, const char* text, const char* name = nullptr);
    // A grid on the list with its hidden patterns; the kind column's pattern is named kindName and
    // returned in kind. parent: the widget that holds the grid (a tab's content or a panel).
    TVXGrid* AddGrid(QWidget* parent, QVBoxLayout* stack, const char* name, const char* list,
                     const TGrowthColumn* columns, int32_t count, const char* kindName, TVXSelection** kind);
    // Builds the plot choice, the forest tabs and the description; call once the member's own
    // tabs are built, before AddClassRow and the podil frame.
    void BuildPlotChoice();
    void BuildForestTabs(const char* lesCaption, const char* maleCaption);
    void BuildDescription();
    // One classification row of tab 1: the text and under it its "Zobrazit" button VXButton<number>.
    TVXLabel* AddClassRow(const char* text, int number, const char* labelName = nullptr);
    void AddPodilFrame();
    // The set-up and the loading of the controls; the last step of a member's constructor.
    void FinishFrame();
    // FinishFrame in two steps, for a member that gives its grids their own handlers in between:
    // the grids must have their handlers before the frame loads its data.
    void SetCommonHandlers();
    void LoadFrame();
    // The common part of InitFrameParams: the ownership share, the plot choice on top.
    void InitCommon(bool plotChoiceByCount);

    // The kind table of a grid for the frame's decree.
    virtual TGrowthKinds KindTable(TVXGrid* grid) const;
    // The text of a label cell (the layout's by default).
    virtual QString LabelCell(TVXGrid* grid, int32_t col, TVXDataObject* entry) const;

    // The rows of the list in the grid: algorithm of every fill.
    void FillGrid(TVXGrid* grid);
    // Label columns closed, value columns open.
    uint8_t CellState(TVXGrid* grid, int32_t col) const;
    // Entry row of the grid's list, null beyond it.
    TVXDataObject* Entry(TVXGrid* grid, int32_t row) const;
    void GiveKinds(TVXSelection* sender, TVXGrid* grid);
    // Fruit grids, kind column: the labels by the area kinds and the kind's minimum price.
    void FruitKindChanged(TVXGrid* grid, int32_t col, int32_t row);
    // Ornamental grid, description column: the labels by the kind.
    void OrnamentalLabels(TVXGrid* grid, int32_t col, int32_t row);
    // Opens the tab and focuses the first grid that can take the focus.
    void Jump(TGrowthTab tab, std::initializer_list<TVXGrid*> grids);
    void BuildForestSheet();

private:
    struct TLayout {
        const TGrowthColumn* Columns;
        int32_t Count;
    };
    std::map<const TVXGrid*, TLayout> layouts_;
    std::map<TGrowthTab, QWidget*> pages_;
    QGridLayout* classRows_ = nullptr;
};
