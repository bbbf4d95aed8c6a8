#pragma once
// The findings and risks sections of the savings-bank and chamber reports. Both are bound to the
// appraisal's own record and lay themselves out by the property-type group and the valuation mode
// of their interface item.

#include "VXFrame.h"
#include "WindowHelpers.h"

#include <cstdint>
#include <memory>
#include <vector>

class QWidget;
class TChoiceTable;
class TFBUZStavNemovitostiFrame;
class TFTextEditorFrame;
class TVXCheckBox;
class TVXForm;
class TVXGroupBox;
class TVXLabel;
class TVXRichText;
class TVXSelection;
class TVXStringEdit;

// A rich text with its label; the row is what shows and hides.
struct TTextRow {
    QWidget* Row = nullptr;
    TVXLabel* Label = nullptr;
    TFTextEditorFrame* Editor = nullptr;
    TVXRichText* Rich() const;
};

struct SelItem;
// The findings' choices of the location in the town, the heating and the technical state, which
// the estimate result names by their codes.
const SelItem* NalezLocationItems();
const SelItem* NalezHeatingItems();
const SelItem* NalezTechnicalStateItems();

class TFNalez : public TVXFrame, public ISectionFrameParams {
public:
    explicit TFNalez(TVXComponent* owner, QWidget* parent = nullptr);
    ~TFNalez() override;

    void InitFrameParams(uint8_t) override {}
    void InitFrameParams(int32_t propertyType, int32_t mode) override;

    static void VXRichText2GetContext(TVXRichText* sender, uint16_t& context);
    static void VXRichText9GetContext(TVXRichText* sender, uint16_t& context);
    static void VXRichTextGetContext(TVXRichText* sender, uint16_t& context);
    // The context's default text into the risk text's item.
    void VXRichText1SetDefaultText(TVXRichText* sender);
    // Shows the risk's text (and its extras) exactly while the box is checked.
    void RiskChangeData(size_t risk, bool state);
    void VXCheckBox47ChangeData(bool state, bool onLoad);
    void VXCheckBox42ChangeData(bool state, bool onLoad);
    void VXSelection1SetParams();
    void VXSelection2SetParams();
    void VXSelection3SetParams();
    void VXSelection4SetParams();
    void VXSelection5SetParams();

    // Building state
    QWidget* StavPanel = nullptr;
    TVXLabel* StavHeader = nullptr;
    QWidget* DatesPanel = nullptr;
    TVXLabel* DokonceniLabel = nullptr;
    QWidget* ZmenaRow = nullptr;
    QWidget* RekonstrukceRow = nullptr;
    TVXStringEdit* DokonceniEdit = nullptr;
    TVXStringEdit* ZmenaEdit = nullptr;
    TVXStringEdit* RekonstrukceEdit = nullptr;
    TVXSelection* VXSelection3 = nullptr; // "Technicky stav"
    TVXSelection* VXSelection4 = nullptr; // "Konstrukce"
    TVXSelection* VXSelection5 = nullptr; // "Vytapeni"
    TVXCheckBox* VXCheckBox47 = nullptr;  // "celková"
    TVXCheckBox* VXCheckBox42 = nullptr;  // "dílčí"
    TVXCheckBox* RekonstrukceDetail[4] = {};
    QWidget* CountsPanel = nullptr;
    QWidget* LandPanel = nullptr;
    TVXLabel* VyuzitiLabel = nullptr;
    std::vector<TVXCheckBox*> VyuzitiBoxes;
    TVXLabel* OkoliLabel = nullptr;
    std::vector<TVXCheckBox*> OkoliBoxes;
    QWidget* LandClosingLine = nullptr;
    // State of the property
    TVXLabel* SoucasnyHeader = nullptr;
    TFBUZStavNemovitostiFrame* FStavSS = nullptr;
    TVXLabel* BudouciHeader = nullptr;
    TFBUZStavNemovitostiFrame* FStavBS = nullptr;
    // Transport
    QWidget* DopravaPanel = nullptr;
    TVXSelection* VXSelection1 = nullptr; // "Poloha v obci"
    // Site and buildings
    TVXLabel* SiteHeader = nullptr;
    TTextRow Situace[3];
    TVXLabel* BuildingsHeader = nullptr;
    TTextRow PopisStaveb[5];
    TTextRow PopisStavebAlone;
    // Risks, in the order of the panel ("Check socialni riziko" … "Check ostatni")
    QWidget* RisksPanel = nullptr;
    struct TRisk {
        TVXCheckBox* Box = nullptr;
        TTextRow Text;
        std::vector<QWidget*> Extras; // shown with the text
    };
    TRisk Risks[9];
    QWidget* ZanikRow = nullptr;          // "Právní zánik stavby" with its text
    TVXSelection* VXSelection2 = nullptr; // "Rating rizika"
    TTextRow Analyza;

    uint32_t Group = 0xFF000000u;
    int32_t Mode = 0;

private:
    void FitHeight();
    std::unique_ptr<TChoiceTable> tables_[6];
};

class TFRizikaFrame : public TVXFrame, public ISectionFrameParams {
public:
    explicit TFRizikaFrame(TVXComponent* owner, QWidget* parent = nullptr);
    ~TFRizikaFrame() override;

    void InitFrameParams(uint8_t) override {}
    void InitFrameParams(int32_t propertyType, int32_t mode) override;
    // "Bez věcných břemen" checked: the encumbrance set becomes bit 3 alone.
    void VXCheckBox14ChangeData(bool state, bool onLoad);

    TVXGroupBox* PravoGroups[5] = {}; // "Rizika právo.#0" … "#4"
    TVXCheckBox* PravoBoxes[3] = {};  // "#5" … "#7"
    TVXGroupBox* MistoGroup = nullptr;
    std::vector<TVXCheckBox*> MistoBoxes;   // "#1" … "#6"
    TVXCheckBox* BremenoSet[4] = {};        // bits 0 … 3 of "Rizika břemeno.#0"
    TVXCheckBox* VXCheckBox14 = nullptr;    // bit 3
    std::vector<TVXCheckBox*> BremenoBoxes; // "#1" … "#5"
    TVXCheckBox* StavBoxes[4] = {};         // "Rizika stav.#1", "#2", "#3", "#5"
    TVXGroupBox* StavGroup4 = nullptr;      // units: values 0 to 3
    TVXGroupBox* StavGroup5 = nullptr;      // others: values 0 to 4
    TTextRow Comments[4];

    uint32_t Group = 0xFF000000u;
    int32_t Mode = 0;

private:
    void FitHeight();
};

TVXFrame* CreateNalezFrame(TVXForm* owner, QWidget* parent);
TVXFrame* CreateRizikaFrame(TVXForm* owner, QWidget* parent);
