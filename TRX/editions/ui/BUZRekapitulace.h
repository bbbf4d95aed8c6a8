#pragma once
// "Rekapitulace" of a bank appraisal: the totals of the current and the future state, the per-part
// table, the purchase price and the property's usual price; for an apartment building the units
// with their usual prices with and without VAT, the commands that set them and the bound their sum
// sets on the building's price.

#include "VXFrame.h"
#include "VXString.h"
#include "WindowHelpers.h"

#include <cstdint>
#include <vector>

class QLabel;
class QWidget;
class TVXButton;
class TVXCheckBox;
class TVXDataObject;
class TVXDoubleEdit;
class TVXForm;
class TVXPageControl;
class TVXPopupMenu;
class TVXRichText;
class TVXSheet;
enum class TUnitKind : uint8_t;
enum eEnableCell : uint8_t;

class TFBUZRekapitulace : public TVXFrame, public ISectionFrameParams {
public:
    explicit TFBUZRekapitulace(TVXComponent* owner, QWidget* parent = nullptr);
    ~TFBUZRekapitulace() override;

    // group: the property-type group (GetPropertyTypeGroup); buildingState: "Typ stavby" as the
    // title page passes it.
    void InitFrameParams(int32_t group, int32_t buildingState) override;
    void InitFrameParams(uint8_t) override {}
    // Sums the units' usual prices, sets the bounds of the usual-price fields and lowers a price
    // above them.
    void UpdateUnitSums();
    // The future-state section: the unit sheets and the tab's price fields of the future state.
    void BindFutureState();

    void VXRichText1GetContext(TVXRichText* sender, uint16_t& context);
    void VXRichText2GetContext(TVXRichText* sender, uint16_t& context);
    void VXRichText1SetDefaultText(TVXRichText* sender);
    void VXRichText1SpellCheckWord(TVXRichText* sender, const QString& word, uint8_t& result);
    void JednotkySheetDataChanged(int32_t row, int32_t col);
    void NebytySheetDataChanged(int32_t row, int32_t col);
    void GarazeSheetDataChanged(int32_t row, int32_t col);
    void VXSheet2Resize();
    void VXSheet2EditControlEnable(int32_t col, eEnableCell& state);
    void VXCheckBox1ChangeData(bool value);
    void VXCheckBox2ChangeData(bool value);
    void VXDoubleEdit20Validate(double value, TVXString& message, bool& valid);
    void VXDoubleEdit25Validate(double value, TVXString& message, bool& valid);
    void VXDoubleEdit51Validate(double value, TVXString& message, bool& valid);

    void Nastavitobvykloucenupodleporovnvachodnoty1Click();
    void Nastavitobvykloucenupodlevnosovhodnoty1Click();
    void Nastavitobvykloucenupodlevcnhodnoty2Click();
    void Nastavitobvykloucenupodleporovnvachodnoty2Click();
    void Nastavitobvykloucenupodlevnosovhodnoty2Click();
    void Nastavitobvykloucenupodlevcnhodnoty3Click();
    void Nastavitobvykloucenupodleporovnvachodnoty3Click();
    void Nastavitobvykloucenupodlevnosovhodnoty3Click();

    bool IsFutureState() const { return FutureState; }
    bool LimitsToUnitSum() const { return LimitToUnitSum; }
    const TVXString& UnitsOverviewPath() const { return UnitsPath; }
    // The bounds UpdateUnitSums set; infinite while nothing bounds the field.
    double Bound20() const { return FBound20; }
    double Bound25() const { return FBound25; }

    // The two views: one of them fills the frame.
    QWidget* MainView = nullptr;
    TVXPageControl* VXPageControl1 = nullptr; // unit view

    // Blocks of the main view, top to bottom.
    QWidget *StatesPanel = nullptr, *CostPanel = nullptr, *ReproductionPanel = nullptr,
            *LandComparisonPanel = nullptr, *ComparisonPanel = nullptr, *IncomePanel = nullptr,
            *SummaryPanel = nullptr, *PartsPanel = nullptr, *PurchasePanel = nullptr, *CommentPanel = nullptr,
            *FoundPanel = nullptr, *ValuePanel = nullptr, *MinimalPanel = nullptr, *InvestmentPanel = nullptr;
    QLabel *StateLabelSS = nullptr, *StateLabelBS = nullptr, *SummaryLabelBS = nullptr;
    // The reproduction value's two sub-lines.
    std::vector<QWidget*> ReproductionSubLines;

    TVXPageControl* VXPageControl2 = nullptr; // per-part table
    TVXSheet *VXSheet2 = nullptr, *VXSheet3 = nullptr;
    TVXCheckBox *VXCheckBox1 = nullptr, *VXCheckBox2 = nullptr;
    std::vector<TVXDoubleEdit*> TotalsSS, TotalsBS;

    TVXRichText *VXRichText1 = nullptr, *VXRichText2 = nullptr, *VXRichText3 = nullptr,
                *VXRichText4 = nullptr;
    TVXDoubleEdit *VXDoubleEdit20 = nullptr, *VXDoubleEdit25 = nullptr, *VXDoubleEdit51 = nullptr;
    TVXDoubleEdit *SumEditSS = nullptr, *SumEditBS = nullptr;
    QLabel *CurrencyLabel25 = nullptr, *CurrencyLabelSumBS = nullptr;

    TVXSheet *BytySheet = nullptr, *NebytySheet = nullptr, *GarazeSheet = nullptr;
    TVXPopupMenu *VXPopupMenu1 = nullptr, *VXPopupMenu2 = nullptr, *VXPopupMenu3 = nullptr;
    // Per unit tab: "podle porovnávací hodnoty", "podle výnosové hodnoty".
    TVXButton* PriceButtons[3][2] = {};

private:
    TVXDataObject* Appraisal();
    TVXDataObject* UnitsOverview();
    TVXSheet* UnitSheet(TUnitKind kind) const;
    void UnitSheetChanged(TUnitKind kind, int32_t row, int32_t col);
    void SetUnitUsualPrices(TUnitKind kind, const char* source);
    void SetSingleState(bool single);
    void MarkChanged();

    bool FutureState = false;
    bool LimitToUnitSum = true;
    bool TwoState = false;
    TVXString UnitsPath;

    double FBound20, FBound25;
    // The future-state fields of the main view with their "Kč", by block.
    std::vector<QWidget*> FutureCost, FutureReproductionTotal, FutureReproductionSub, FutureLand,
        FutureComparison, FutureIncome, FutureSummary, FutureValue;
};

// The section creators for the catalogue's keys "CreateRecapitulationFrame" and
// "CreateFutureRecapitulationFrame".
TVXFrame* CreateRecapitulationFrame(TVXForm* owner, QWidget* parent);
TVXFrame* CreateFutureRecapitulationFrame(TVXForm* owner, QWidget* parent);
