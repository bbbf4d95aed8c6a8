#pragma once
// The land frames of a valued land object: the classification tab with Kp, the ownership share and
// the jump rows, the seven plot grids with their deductions, the two deduction sheets and the
// description. One base builds the whole family; each member gives its data (tabs, columns,
// texts, Kp set-up) and the few cell rules that differ.

#include "VXFrame.h"
#include "VyhlaskaCode.h"

#include <QString>

#include <cstdint>
#include <vector>

class QVBoxLayout;
struct SelItem;
class TFKPFrame;
class TFTextEditorFrame;
class TFVPodilFrame;
class TVXButton;
class TVXCheckBox;
class TVXDataObject;
class TVXDoubleEdit;
class TVXDynamicPanel;
class TVXGrid;
class TVXGroupBox;
class TVXIntEdit;
class TVXMemo;
class TVXPageControl;
class TVXPanel;
class TVXRichText;
class TVXScrollBox;
class TVXSelection;
class TVXStringEdit;

// The tab a classification row's button opens.
enum TLandJump : uint8_t { kJumpStav1, kJumpStav2, kJumpStav3, kJumpZem, kJumpLes, kJumpOstatni };

// One classification row: the button's caption, its tab and the text beside it ("\n" breaks).
struct TLandClassRow {
    const char* Button;
    TLandJump Jump;
    const char* Text;
};

// One row of a fixed deduction panel: an edit ("-", the per cent, "%") or a check box on an element of
// the panel's array, a bold heading, or the start of the next panel.
enum TLandDeductionKind : uint8_t { kDeductEdit, kDeductBox, kDeductHeading, kDeductPanel };
struct TLandDeduction {
    TLandDeductionKind Kind;
    int32_t Element;  // the array element; unused by headings and panel starts
    const char* Text; // UTF-8, "\n" breaks
    int32_t Max;      // the highest per cent of an edit
};

// What a member of the family is made of.
struct TLandFrameSpec {
    uint8_t Member = 5;            // 1..8: the variant "Pozemky N"
    bool Kp = true;                // the Kp frame on the first tab
    bool Stav2Tab = true;          // the chalet plots' tab with its fixed deductions
    bool Location = true;          // the location choice on the first tab
    int32_t Stav1Cols = 16;        // 15: no "skutečná zast." column; 12: no built-up area
    int32_t Stav2Cols = 16;        // 12: no built-up area
    int32_t Stav3Cols = 12;        // 13: the "Min" column
    int32_t JineCols = 15;         // 12: no deduction column
    int32_t VodniCols = 12;        // 15: the wetland deduction columns
    bool Stav2Element7 = false;    // the garden chalets' deduction of list II
    bool ZemAreaDecimals = true;   // false: the farm area editor keeps the edit's default decimals
    const char* Stav1Heading = ""; // UTF-8
    const char* Stav2Heading = ""; // UTF-8
    const char* ZemHeading = "Zemědelské pozemky dle § 29";
    const char* LesHeading = "Lesní pozemky dle § 30";
    const char* VodniHeading = "";   // UTF-8
    const char* MinCenaHeading = ""; // UTF-8; empty: no minimum-price panel
    const char* Stav3MinCaption = "výkup státem";
    const char* Stav3MinName = nullptr; // the "Min" pattern's name; null: the grid's name and "Min"
    const char* ZemDistance =
        "Pozemky, jejichž vzdálenost od nejbližších míst souvisle\nzastavěné části obce nebo města je:";
    const TLandClassRow* Rows = nullptr;
    int32_t RowCount = 0;
    // Empty: the panels of the decrees from 540/2002.
    std::vector<TLandDeduction> Stav2Rows; // on "Stav2 srazky"
    std::vector<TLandDeduction> ZemRows;   // on "Zem srazky"
};

// The chalet plots' deductions that every decree has ("Stav2 srazky.#0" to "#3", "#8" to "#13").
std::vector<TLandDeduction> LandStav2Rows();
// The six reduced-use rows of agricultural land ("Zem srazky.#0" to "#5").
std::vector<TLandDeduction> LandZemRows();

// Number text of the grids: five significant digits, two decimals (or those given), the locale's
// separator; more than five digits before the point give the exponent form ("1,2346E+05"). Empty
// for not given.
QString LandNumberText(double value, int decimals = 2);

class TFPozemkyFrame : public TVXMainFrame {
public:
    // The decree the frame's tables and sheets follow now (the general methodology reads as 3/2008).
    VyhlaskaCode FrameVyhlaska() const;
    const TLandFrameSpec& Spec() const { return spec_; }

    // Jump buttons: open the tab, build its sheet when still empty, focus its grid.
    void Stav1Click();
    void Stav2Click();
    void Stav3Click();
    void ZemClick();
    void LesClick();
    void OstatniClick();
    void Jump(TLandJump jump);

    void VXGridS1GetData(TVXGrid* sender, bool& handled);
    void VXGridS2GetData(TVXGrid* sender, bool& handled);
    void VXGridS3GetData(TVXGrid* sender, bool& handled);
    void VXGridJineGetData(TVXGrid* sender, bool& handled);
    void VXGridVodniGetData(TVXGrid* sender, bool& handled);
    void VXGrid1GetData(TVXGrid* sender, bool& handled);
    void VXGrid15GetData(TVXGrid* sender, bool& handled);

    // Building-plot grids (list I and II): the built-up area columns follow type 1.
    void VXGridS1a2EnableCell(TVXGrid* sender, int32_t col, int32_t row, uint8_t& state);
    void VXGridEnableCell(TVXGrid* s, int32_t c, int32_t r, uint8_t& st) {
        VXGridS1a2EnableCell(s, c, r, st);
    }
    void VXGrid3EnableCell(TVXGrid* sender, int32_t col, int32_t row, uint8_t& state);
    void VXGrid1EnableCell(TVXGrid* sender, int32_t col, int32_t row, uint8_t& state);
    void VXGrid15EnableCell(TVXGrid* sender, int32_t col, int32_t row, uint8_t& state);
    void VXGrid5EnableCell(TVXGrid* sender, int32_t col, int32_t row, uint8_t& state);
    void VXGrid6EnableCell(TVXGrid* sender, int32_t col, int32_t row, uint8_t& state);

    void VXGridS1a2DataChanged(TVXGrid* sender, int32_t col, int32_t row);
    void VXGrid2DataChanged(TVXGrid* s, int32_t c, int32_t r) { VXGridS1a2DataChanged(s, c, r); }
    void VXGridS3DataChanged(TVXGrid* sender, int32_t col, int32_t row);
    void VXGrid1DataChanged(TVXGrid* sender, int32_t col, int32_t row);
    void VXGrid15DataChanged(TVXGrid* sender, int32_t col, int32_t row);
    void VXGrid5DataChanged(TVXGrid* sender, int32_t col, int32_t row);

    void VXSelection1SetParams(TVXSelection* sender);
    void VXSelection2SetParams(TVXSelection* sender);
    void VXSelection3SetParams(TVXSelection* sender);
    void VXSelection4SetParams(TVXSelection* sender);
    void VXSelection5SetParams(TVXSelection* sender);
    void VXSelection6SetParams(TVXSelection* sender);
    void VXPageControl1Change(TVXPageControl* sender);
    void FTextEditorFrame1VXRichText1GetContext(TVXRichText* sender, uint16_t& context);

    // The page of a jump's tab; null when the member lacks it.
    QWidget* JumpPage(TLandJump jump) const;

    TVXPageControl* VXPageControl1 = nullptr;
    TFKPFrame* FKPFrame1 = nullptr;
    TFVPodilFrame* FVPodilFrame1 = nullptr;
    TVXSelection* VXSelection6 = nullptr; // location
    std::vector<TVXMemo*> ClassMemos;
    std::vector<TVXButton*> ClassButtons;

    TVXGrid* VXGrid2 = nullptr;  // "Stav1"
    TVXGrid* VXGrid4 = nullptr;  // "Stav2"
    TVXGrid* VXGrid3 = nullptr;  // "Stav3"
    TVXGrid* VXGrid1 = nullptr;  // "Zem"
    TVXGrid* VXGrid15 = nullptr; // "Les"
    TVXGrid* VXGrid5 = nullptr;  // "Jine"
    TVXGrid* VXGrid6 = nullptr;  // "Vodni"
    TVXSelection* VXSelection1 = nullptr;
    TVXSelection* VXSelection2 = nullptr; // list II's types, or the minimum-price kinds
    TVXSelection* VXSelection3 = nullptr;
    TVXSelection* VXSelection4 = nullptr;
    TVXSelection* VXSelection5 = nullptr;
    TVXDynamicPanel* VXDynamicPanel2 = nullptr; // building-plot sheet
    TVXDynamicPanel* VXDynamicPanel1 = nullptr; // forest sheet
    TVXGroupBox* VXGroupBox1 = nullptr;         // "Zem srazky B2"
    std::vector<TVXIntEdit*> ZemSrazky;         // "Zem srazky" 0..5
    std::vector<TVXIntEdit*> Stav2SrazkyEdits;  // by element; null where a check box edits it
    std::vector<TVXCheckBox*> Stav2SrazkyBoxes; // by element; null where an edit edits it
    TVXIntEdit* VXIntEdit1 = nullptr;           // "Stav3 srazka 1"
    TVXIntEdit* VXIntEdit2 = nullptr;           // "Stav3 srazka 2"
    std::vector<TVXCheckBox*> Stav3SrazkyBoxes; // "Stav3 srazky" 0..11
    TFTextEditorFrame* FTextEditorFrame1 = nullptr;

protected:
    TFPozemkyFrame(TVXComponent* owner, const TLandFrameSpec& spec);
    // The end of a member's constructor: the set-up by decree, then the controls load.
    void FinishFrame();
    // The Kp frame and the ownership share set up by the member's table.
    void SetUpKp(int32_t mode, int32_t limit);
    // The decree of the frame's object, for its set-up.
    VyhlaskaCode InitVyhlaska(uint8_t param) const;

private:
    TVXGrid* MakeGrid(QWidget* content, QVBoxLayout* stack, const char* name, const char* list, int kind,
                      int32_t cols, TVXSelection** typeChoice, const char* typeName);
    void BuildClassification(QWidget* content, QVBoxLayout* stack);
    void BuildStav2Deductions(QWidget* content, QVBoxLayout* stack);
    void BuildDeductionRows(QWidget* content, QVBoxLayout* stack, const std::vector<TLandDeduction>& rows);
    void BuildZemDeductions(QWidget* content, QVBoxLayout* stack);
    void BuildMinCena(QWidget* content, QVBoxLayout* stack);
    void BuildRoadLand8(QWidget* content, QVBoxLayout* stack);
    void FillTyped(TVXGrid* grid, const SelItem* table, bool& handled);
    void FillLand(TVXGrid* grid, const char* listName, bool forest, QString (*code)(TVXDataObject*),
                  bool& handled);
    void FillSheet(QWidget* page);
    TVXDataObject* Entry(TVXGrid* grid, int32_t row);
    // The grid as tall as its rows and the rows being added.
    void FitGrid(TVXGrid* grid, int32_t adding = 0);

    TLandFrameSpec spec_;
    QWidget* pageStav1_ = nullptr;
    QWidget* pageStav2_ = nullptr;
    QWidget* pageStav3_ = nullptr;
    QWidget* pageZem_ = nullptr;
    QWidget* pageLes_ = nullptr;
    QWidget* pageOstatni_ = nullptr;
};

// 540/2002 and 452/2003.
class TFPozemky5Frame : public TFPozemkyFrame {
public:
    explicit TFPozemky5Frame(TVXComponent* owner);
    void InitFrameParams(uint8_t param) override;
};

// 640/2004.
class TFPozemky6Frame : public TFPozemkyFrame {
public:
    explicit TFPozemky6Frame(TVXComponent* owner);
    void InitFrameParams(uint8_t param) override;
};

// 617/2006 and 76/2007.
class TFPozemky7Frame : public TFPozemkyFrame {
public:
    explicit TFPozemky7Frame(TVXComponent* owner);
    void InitFrameParams(uint8_t param) override;
};

// 3/2008 and the general methodology.
class TFPozemky8Frame : public TFPozemkyFrame {
public:
    explicit TFPozemky8Frame(TVXComponent* owner);
    void InitFrameParams(uint8_t param) override;
};
