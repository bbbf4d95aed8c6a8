#pragma once
// TFBUZVecnaFrame: the cost method of the savings-bank and chamber appraisals by price indicators
// (object kind 210, "Vecna THU"). It edits the method's input "DC VECNA THU": the indicator
// database and the indicator with its price variant, or a list of comparable indicators and their
// average; the floors and enclosed volumes or the unit areas; the house or unit data; the wear;
// the statement on damage, costs and schedule. The layout follows the property type T and the
// state mode M of the appraisal's cost-value section (16, or 17 for the future state).

#include "VXFrame.h"
#include "VXString.h"

#include <cstdint>

class QVBoxLayout;
class QWidget;
class TFJednotkyFrame;
class TFOpotrebeniFrame;
class TFPodlaziFrameVecna;
class TFTextEditorFrame;
class TVXButton;
class TVXCheckBox;
class TVXComboBox;
class TVXDataObject;
class TVXDoubleEdit;
class TVXForm;
class TVXGrid;
class TVXImageList;
class TVXIntEdit;
class TVXLabel;
class TVXList;
class TVXListView;
class TVXMethod;
class TVXPageControl;
class TVXPanel;
class TVXRadioButtonG;
class TVXReview;
class TVXRichText;
class TVXScrollBox;
class TVXSelection;
class TVXSheet;
class TVXStringEdit;
struct SelItem;

// The section parameters the frame lays itself out by. Without the section (or with parameters
// not given) T is the appraisal's "Typ nemovitosti" and M is 0, or 3 for a future-state record.
struct TCostSectionParams {
    uint32_t PropertyType = 0;
    uint32_t StateMode = 0;
};
TCostSectionParams CostSectionParams(TVXReview* review, bool fullFuture);

// Looks for both databases; a database found sets its flag of the run (never cleared).
void ProbeDatabases();
// A new choice table of "Volba databáze:": "RTS" and "ÚRS" for the databases found, "žádná
// databáze" always. The caller owns it (delete[]). Probing sets the found flags of the run.
SelItem* BuildDatabaseChoice();

// The first cost-method input of "Objects" that a future-state record takes over: the first method
// of an object in the buildings section valued as a building of any kind; null when none.
TVXMethod* FindExistingStateMethod(TVXReview* review);
// Copies the source's input into the record, which stays the future state it is: its own "Is
// FullFuture", "IsFuture" and link "Přehled jednotek" are kept. False when nothing was copied.
bool TakeOverExistingState(TVXDataObject* record, TVXMethod* source);

class TFBUZVecnaFrame : public TVXMainFrame {
public:
    explicit TFBUZVecnaFrame(TVXComponent* owner, QWidget* parent = nullptr);
    ~TFBUZVecnaFrame() override;

    void InitFrameParams(uint8_t param) override;
    void UpdateComparisonPrices();
    void SetTypeCategoryFilter();

    void VXSelection1SetParams(TVXSelection* sender);
    void VXSelection1ChangeData(uint32_t value, bool onLoad);
    void VXSelection2SetParams(TVXSelection* sender);
    void VXSelection2ChangeData(uint32_t value, bool onLoad);
    void VXSelection3SetParams(TVXSelection* sender);
    void VXSelection3ChangeData(uint32_t value, bool onLoad);
    void VXSelection4SetParams(TVXSelection* sender);
    void VXSelection4ChangeData(uint32_t value, bool onLoad);
    void VXButton1Click();
    void VXButton2Click();
    void VXListView1SelectItem();
    void VXSelection5ChangeData(uint32_t value, bool onLoad);
    void VXSelection6ChangeData(uint32_t value, bool onLoad);
    void DispoziceSelectionSetParams(TVXSelection* sender);
    void VXSelection6SetParams(TVXSelection* sender);
    void VXButton6Click();
    void VXSelection7SetParams(TVXSelection* sender);
    void VXSelection7ChangeData(uint32_t value, bool onLoad);
    void VXCheckBox1ChangeData(bool checked, bool onLoad);
    void VXCheckBox2ChangeData(bool checked, bool onLoad);
    void VXCheckBox3ChangeData(bool checked, bool onLoad);
    void VXButton3Click();
    void FPodlaziFrameVecna1VXButton3Click();
    void FPodlaziFrameVecna1VXSheet1DataChanged(int32_t row, int32_t col);
    void FPodlaziFrameVecna1VXSheet2DataChanged(int32_t row, int32_t col);
    void FPodlaziFrameVecna1VXSheet1LineInserted(TVXDataObject* line, TVXDataObject* src, int32_t pos);
    void FPodlaziFrameVecna1VXSheet2LineInserted(TVXDataObject* line, TVXDataObject* src, int32_t pos);
    void FJednotkyFrame1JednotkySheetButtonClick(int32_t row, int32_t col);
    void VXPageControl1Change();
    static void FTextEditorFrame1VXRichText1GetContext(TVXRichText* sender, uint16_t& context);
    static void VXRichText2SpellCheckWord(TVXRichText* sender, const QString& word, uint8_t& result);

    // Tab "Vybavení": the constructions of the building type and their equipment.
    void VSGrid1GetData();
    void VSGrid1EnableCell(int32_t col, int32_t row, uint8_t& state);
    void VSGrid1DataChanged(int32_t col, int32_t row);
    void VSGrid1ButtonClicked(int32_t row);
    void VSGrid1CanDelete(TVXDataObject* row, bool& canDelete);
    void VSGrid1DeleteLine(TVXDataObject* row, int32_t index);
    void VSGrid1ComboDropDown(QWidget* combo, int32_t row);
    void VSGrid1SelectCell(int32_t col, int32_t row);
    void VXSelection8SetParams(TVXSelection* sender);
    void VXSelection8ChangeData(uint32_t value, bool onLoad);
    void AddConstButtonClick();
    void EditConstButtonClick();
    void DelConstButtonClick();
    TVXString ConstructionName(uint8_t k);
    int8_t ConstructionImageIndex(uint8_t k) const;
    void ApplyBuildingType();
    void RebuildConstructions();
    void ConvertConstructions(uint8_t oldCategory, uint8_t newCategory);
    // False, with the row left to the caller, when no further number is free.
    bool InsertExtraConstruction(TVXDataObject* row);
    void RemoveConstruction(uint8_t k);

    // Tab "Jednotky" and the other structures.
    void BytySheetDataChanged(int32_t row, int32_t col);
    void NebytySheetDataChanged(int32_t row, int32_t col);
    void VXSheet1DataChanged(int32_t row, int32_t col);
    void BytySheetSelectionSetParams(int32_t col, SelItem** table);
    void NebytySheetSelectionSetParams(int32_t col, SelItem** table);
    void VXSheet1SelectionSetParams(int32_t col, SelItem** table);
    void VXButton7Click();
    // 0 editable, 1 read-only.
    uint8_t OstatniSheetEditControlEnable(int32_t col);
    void OstatniSheetDataChanged(int32_t row, int32_t col);

    // The standard constructions of BuildingCategory (filled by the constructions grid).
    uint8_t ConstructionCount = 0;
    uint8_t BuildingCategory = 0;
    bool IsCommercial = false;
    bool HasProgress = false;
    // The appraisal item holding this frame's reproduction cost of the whole building; each frame
    // keeps its own, so that the current and the future state never write into each other.
    TVXString ReproductionItem = "Reprodukcni SS";
    // The parameters of the last initialisation.
    uint32_t PropertyType = 0;
    uint32_t StateMode = 0;

    TVXPageControl* VXPageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet3 = nullptr;
    QWidget* TabSheet2 = nullptr;
    QWidget* TabSheet7 = nullptr;
    TVXScrollBox* VXScrollBox1 = nullptr;

    TVXPanel* VXPanel12 = nullptr;
    TVXSelection* VXSelection8 = nullptr;
    TVXPanel* VXPanel11 = nullptr;
    TVXSelection* VXSelection7 = nullptr;
    TVXLabel* VXLabel28 = nullptr; // "Jednotková cena:" per m2
    TVXDoubleEdit* VXDoubleEdit10 = nullptr;
    TVXLabel* VXLabel29 = nullptr; // "Kč/m2"
    TVXPanel* VXPanel1 = nullptr;
    TVXSelection* VXSelection1 = nullptr;
    TVXPanel* VXPanel2 = nullptr;
    TVXSelection* VXSelection2 = nullptr;
    TVXSelection* VXSelection3 = nullptr;
    TVXPanel* VXPanel3 = nullptr;
    TVXSelection* VXSelection4 = nullptr;
    TVXButton* VXButton1 = nullptr;
    TVXButton* VXButton2 = nullptr;
    TVXListView* VXListView1 = nullptr;
    TVXLabel* VXLabel10 = nullptr;
    TVXLabel* VXLabel13 = nullptr;
    TVXLabel* VXLabel15 = nullptr;
    TVXPanel* VXPanel4 = nullptr;
    TVXDoubleEdit* VXDoubleEdit1 = nullptr;
    TVXLabel* VXLabel7 = nullptr;
    TVXButton* VXButton3 = nullptr;
    TFPodlaziFrameVecna* FPodlaziFrameVecna1 = nullptr;
    TFJednotkyFrame* FJednotkyFrame1 = nullptr;
    TVXPanel* VXPanel7 = nullptr;
    TVXLabel* VXLabel23 = nullptr;
    TVXSelection* VXSelection5 = nullptr;
    TVXStringEdit* VXStringEdit1 = nullptr;
    TVXDoubleEdit* VXDoubleEdit4 = nullptr;
    TVXDoubleEdit* VXDoubleEdit5 = nullptr;
    TVXIntEdit* VXIntEdit1 = nullptr;
    TVXDoubleEdit* VXDoubleEdit6 = nullptr;
    TVXDoubleEdit* VXDoubleEdit7 = nullptr;
    TVXIntEdit* VXIntEdit4 = nullptr;
    TVXIntEdit* VXIntEdit5 = nullptr;
    TVXButton* VXButton6 = nullptr;
    TVXPanel* VXPanel8 = nullptr;
    TVXIntEdit* VXIntEdit2 = nullptr;
    TVXIntEdit* VXIntEdit3 = nullptr;
    TVXStringEdit* VXStringEdit2 = nullptr;
    TVXStringEdit* VXStringEdit3 = nullptr;
    TVXSelection* VXSelection6 = nullptr;
    TVXStringEdit* VXStringEdit4 = nullptr;
    TVXIntEdit* VXIntEdit6 = nullptr;
    TVXPanel* VXPanel13 = nullptr;
    TVXCheckBox* VXCheckBox3 = nullptr;
    TFOpotrebeniFrame* FOpotrebeniFrame1 = nullptr;
    TVXPanel* VXPanel5 = nullptr;
    TVXLabel* VXLabel5 = nullptr;
    TVXCheckBox* VXCheckBox2 = nullptr;
    TVXLabel* VXLabel20 = nullptr; // "Náklady na odstranění závady:"
    TVXDoubleEdit* VXDoubleEdit3 = nullptr;
    TVXLabel* VXLabel22 = nullptr; // "Kč"
    TVXLabel* VXLabel21 = nullptr; // "Stanovisko k rozpočtu a harmonogramu:"
    TVXRichText* VXRichText2 = nullptr;
    TVXPanel* VXPanel6 = nullptr;
    TVXCheckBox* VXCheckBox1 = nullptr;
    TVXLabel* VXLabel19 = nullptr;
    TVXSheet* OstatniSheet = nullptr;

    // Tab "Vybavení": the constructions grid and the overall progress.
    TVXLabel* VXLabel24 = nullptr; // "Rozestav.:"
    TVXLabel* VXLabel25 = nullptr; // "Bourací p.:"
    TVXGrid* VSGrid1 = nullptr;
    TVXLabel* VXLabel26 = nullptr; // "Celková rozestavěnost:"
    TVXDoubleEdit* VXDoubleEdit9 = nullptr;
    TVXLabel* VXLabel27 = nullptr; // "%"
    TVXImageList* AMOImageList1 = nullptr;
    TVXDoubleEdit* VSDoubleEdit2 = nullptr; // "ZP"
    TVXComboBox* VSComboBox1 = nullptr;     // "Popis"
    TVXIntEdit* VSIntEdit1 = nullptr;       // "Podil"
    TVXRadioButtonG* VSRadioButtonG1 = nullptr;
    TVXRadioButtonG* VSRadioButtonG2 = nullptr;
    TVXRadioButtonG* VSRadioButtonG3 = nullptr;
    TVXRadioButtonG* VSRadioButtonG4 = nullptr;
    TVXDoubleEdit* VSDoubleEdit3 = nullptr; // "Cena"
    TVXDoubleEdit* VXDoubleEdit8 = nullptr; // "UP"
    TVXDoubleEdit* VSDoubleEdit1 = nullptr; // "Rozestavenost"
    TVXDoubleEdit* VXDoubleEdit2 = nullptr; // "Bouraci_prace"
    TVXButton* VSButton1 = nullptr;         // "Rozdělit konstrukci"
    TVXButton* AddConstButton = nullptr;
    TVXButton* EditConstButton = nullptr;
    TVXButton* DelConstButton = nullptr;
    // Tab "Jednotky".
    TVXButton* VXButton7 = nullptr;
    TVXPageControl* VXPageControl2 = nullptr;
    TVXSheet* BytySheet = nullptr;
    TVXSheet* NebytySheet = nullptr;
    TVXSheet* VXSheet1 = nullptr;
    TFTextEditorFrame* FTextEditorFrame1 = nullptr;

private:
    TVXDataObject* Record() const { return DataObject; }
    // Refreshes the control (shows its item again).
    static void Refresh(QWidget* control);
    // Runs the control's change handler as a user change, then the after-change hook.
    static void Notify(QWidget* control);
    void AfterChange();
    void SetLayoutText(const char* item, TVXStringEdit* edit, uint32_t value, bool onLoad);
    void BuildZatrideni();
    void BuildVybaveni();
    void BuildJednotky();
    void BindEvents();
    // The parts that work on sheets.
    void BuildFloorFrames(QWidget* parent, QVBoxLayout* stack);
    QWidget* BuildOtherStructuresSheet(QWidget* parent);
    // A holder of the sheet's own size, for the layouts.
    static QWidget* SheetHolder(TVXSheet* sheet, QWidget* parent);
    void BindSubFrameEvents();
    void BindConstructionEvents();
    // kind: 0 flats, 1 non-residential spaces, 2 garages.
    TVXSheet* BuildUnitSheet(QWidget* parent, int32_t kind);
    void BindUnitEvents();
    TVXList* Constructions() const;
    // The unit sheets in modes 0 and 3 show one value and no progress.
    void ShowUnitProgress(bool shown);
    void UnitRowChanged(TVXSheet* sheet, int32_t kind, int32_t row, int32_t col);
    // Floors with their volumes, or the unit areas.
    void ShowFloorFrames(bool floors);
    void ShowFloors(bool shown);
    void ShowOtherStructuresProgress(bool shown);
    void ShowOtherStructuresSheet(bool shown);
    void RefreshSheets();

    // The tables the indicator choices show; the choices never free them.
    struct Tables;
    Tables* tables_ = nullptr;
    // Panels hidden by "podlahové plochy" that come back with "obestavěného prostoru".
    bool panelWasVisible_[3] = {};
};

// The create-frame hook of "Vecna THU": the frame parameter goes to the object window before the
// frame reads it while it builds.
TVXFrame* CreateBUZVecnaFrame(TVXForm* objectWindow, uint8_t frameParam);
