#pragma once
// The editing frames of the buildings valued by the price decree: building, hall, family house,
// cottage, ancillary building and garage. Each adds to the common building frame the classification
// choices of its kind, the extensions, floors and volume, the savings bank's additional data and the
// adjustment frames, sets them up by the decree and the appraisal's methodology, and takes the
// existing state over for a building valued in its future state.

#include "KVAMainFrame.h"

#include <QVBoxLayout>

#include <array>
#include <cstdint>

class QVBoxLayout;
class TFAditional2Frame;
class TFAditionalFrame;
class TFKPFrame;
class TFKPamatkaFrame;
class TFNedostavbaFrame;
class TFOpotrebeniFrame;
class TFOstatniStavbyFrame;
class TFPodlaziFrameVecna;
class TFPristavbyFrame;
class TFRadonFrame;
class TFVPodilFrame;
class TFVynosAdminFrame;
class TVXMethod;
class TVXPanel;
class TVXReview;
class TVXRichText;
class TVXSelection;

// The numbers the adjustment frames are set up with under one decree.
struct TAdjustmentSetUp {
    uint8_t Pamatka;
    int32_t KpMode;
    int32_t KpLimit;
    uint8_t Vynos;
    uint8_t Radon;
};
// The rows of the building family and of the ancillary buildings, by decree code 1 to 13.
const TAdjustmentSetUp& BuildingAdjustments(uint8_t code);
const TAdjustmentSetUp& AncillaryAdjustments(uint8_t code);

// What the frames of the decree building kinds share: the classification page's stack, the
// adjustment frames, the wear-method forwarder and the description context.
class TFKVAKindFrame : public TFKVAMainFrame {
public:
    ~TFKVAKindFrame() override;

    // The wear frame's method choice: the wear frame's own handler, then the analytic wear tab is
    // shown for the analytic method only.
    void FOpotrebeniFrame1VXSelection1ChangeData(TVXSelection* sender, uint32_t value, bool onLoad);
    void FTextEditorFrame1VXRichText1GetContext(TVXRichText* sender, uint16_t& context);

    TVXPanel* VXPanel1 = nullptr;        // the type choices
    TVXPanel* BezZakladuPanel = nullptr; // "Stavba bez základů", in the units with the share
    TVXCheckBox* VXCheckBox2 = nullptr;
    TFKPFrame* FKPFrame1 = nullptr;
    TFKPamatkaFrame* FKPamatkaFrame1 = nullptr;
    TFOpotrebeniFrame* FOpotrebeniFrame1 = nullptr;
    TFVynosAdminFrame* FVynosAdminFrame1 = nullptr;
    TFRadonFrame* FRadonFrame1 = nullptr;
    TFVPodilFrame* FVPodilFrame1 = nullptr;

protected:
    TFKVAKindFrame(TVXComponent* owner, QWidget* parent, uint16_t context);

    QWidget* Content() const { return content_; }
    QVBoxLayout* Stack() const { return stack_; }
    // A section of the classification page with its rows one under the other.
    TVXPanel* AddSection(const char* name);
    // A row of a section.
    TVXPanel* AddRow(TVXPanel* section, const char* name = "");
    // A labelled choice of the row, bound to the item; the label is returned through label.
    TVXSelection* AddChoice(TVXPanel* row, const char* label, const char* name, const char* item,
                            uint8_t intType, TVXLabel** labelOut = nullptr, const char* labelName = nullptr);
    void AddBezZakladu(TVXPanel* section);
    template <typename F> F* AddFrame(F*& member, const char* name) {
        member = new F(this, content_);
        member->setObjectName(name);
        stack_->addWidget(member);
        return member;
    }
    // Binds what every kind frame binds and loads the frame; the set-up runs last.
    void FinishKindFrame();

    void SetUpAdjustments(const TAdjustmentSetUp& s);
    void ShowTab(QWidget* page, bool shown);
    // The ownership-share, monument, radon and income frames go by the same decree in every kind.
    static uint8_t Code(VyhlaskaCode d) { return d & 0x7F; }
    static bool InDecrees(VyhlaskaCode d) { return Code(d) >= 1 && Code(d) <= 13; }

private:
    uint16_t context_;
    QWidget* content_ = nullptr;
    QVBoxLayout* stack_ = nullptr;
};

// The frames with extensions, floors and volume, the additional data and the take-over command.
class TFBuildingKindFrame : public TFKVAKindFrame {
public:
    // The floors frame's sheets: the floors frame's own handler, then the additional data's floor
    // counts, volume and built-up area read again.
    void FPodlaziFrame1VXSheet1DataChanged(int32_t row, int32_t col);
    void FPodlaziFrame1VXSheet2DataChanged(int32_t row, int32_t col);
    // Takes the input of the appraisal's first matching method over and refills the frame.
    void VXButton1Click();
    // The attic rule of the cottage, the ancillary building and the garage.
    void VXSelection3ChangeData(TVXSelection* sender, uint32_t value, bool onLoad);

    TVXButton* VXButton1 = nullptr;
    QWidget* TabSheet2 = nullptr; // "Ostatní stavby"
    TVXScrollBox* VXScrollBox2 = nullptr;
    TFOstatniStavbyFrame* FOstatniStavbyFrame1 = nullptr;
    TFPristavbyFrame* FPristavbyFrame1 = nullptr;
    TFPodlaziFrameVecna* FPodlaziFrameVecna1 = nullptr;
    TFAditionalFrame* FAditionalFrame1 = nullptr;
    TFAditional2Frame* FAditional2Frame1 = nullptr;
    // The attic rule's controls (cottage, ancillary building, garage).
    TVXLabel* VXLabel9 = nullptr;
    TVXSelection* VXSelection4 = nullptr;

protected:
    TFBuildingKindFrame(TVXComponent* owner, QWidget* parent, uint16_t context);
    // The method whose input the take-over command copies.
    virtual TVXMethod* TakeOverMethod(TVXReview* review) = 0;
    // The take-over button in the first section, the "Ostatní stavby" page after the first page.
    void AddTakeOverButton(TVXPanel* section);
    void AddOstatniStavbyTab();
    void AddExtensionsAndFloors();
    void AddAditional();
    void AddAditional2();
    void BindFloors(bool secondSheet, bool announceFirst);

    enum class TBankPart { Full, Cottage, Ancillary };
    void SavingsBankPart(VyhlaskaCode d, TBankPart part);
    // The cellar, truss or walls changed: the volume shares for the new type.
    void TypeChanged(bool onLoad) { UpdatePodily(onLoad); }

private:
    void SheetChanged(bool second, int32_t row, int32_t col);
    bool announceFirst_ = false;
};

class TFBudovaFrame : public TFBuildingKindFrame {
public:
    explicit TFBudovaFrame(TVXComponent* owner, QWidget* parent = nullptr);
    uint8_t InitCategory() override;
    void InitFrameParams(uint8_t) override;

    void VXSelection1SetParams(TVXSelection* sender);
    void VXSelection2SetParams(TVXSelection* sender);
    // The purpose: the volume shares and the Ki choice for the new purpose.
    void VXSelection1ChangeData(TVXSelection* sender, uint32_t value, bool onLoad);
    void FAditionalFrame1VXButton6Click();
    void FPodlaziFrame1VXButton3Click();

    TVXSelection* VXSelection1 = nullptr;
    TVXSelection* VXSelection2 = nullptr;

protected:
    TFBudovaFrame(TVXComponent* owner, QWidget* parent, bool hall);
    TVXMethod* TakeOverMethod(TVXReview* review) override;
    bool hall_ = false;
};

// The hall is the building with the hall's purposes, category and method search; the kind is
// fixed at construction, before the set-up runs.
class TFHalaFrame : public TFBudovaFrame {
public:
    explicit TFHalaFrame(TVXComponent* owner, QWidget* parent = nullptr);
    void FPodlaziFrameVecna1VXSheet1DataChanged(int32_t row, int32_t col) {
        FPodlaziFrame1VXSheet1DataChanged(row, col);
    }
};

class TFDomekFrame : public TFBuildingKindFrame {
public:
    explicit TFDomekFrame(TVXComponent* owner, QWidget* parent = nullptr);
    uint8_t InitCategory() override;
    void InitFrameParams(uint8_t) override;

    void VXSelection1SetParams(TVXSelection* sender);
    // The roof: a flat roof has no attic to choose.
    void VXSelection1ChangeData(TVXSelection* sender, uint32_t value, bool onLoad);
    void VXSelectionChangeData(TVXSelection* sender, uint32_t value, bool onLoad);

    TVXPanel* VXPanel10 = nullptr;
    TVXSelection* VXSelection1 = nullptr; // "Strecha"
    TVXSelection* VXSelection2 = nullptr; // "D konstrukce"
    TVXLabel* VXLabel8 = nullptr;
    TVXSelection* VXSelection3 = nullptr; // "Radovy"
    TVXSelection* VXSelection4 = nullptr; // "Patrovy"
    TVXSelection* VXSelection5 = nullptr; // "Podsklepena"
    TVXLabel* VXLabel11 = nullptr;
    TVXSelection* VXSelection6 = nullptr; // "Podkrovi"

protected:
    TVXMethod* TakeOverMethod(TVXReview* review) override;
};

class TFChataFrame : public TFBuildingKindFrame {
public:
    explicit TFChataFrame(TVXComponent* owner, QWidget* parent = nullptr);
    uint8_t InitCategory() override;
    void InitFrameParams(uint8_t) override;
    void VXSelectionChangeData(TVXSelection* sender, uint32_t value, bool onLoad);

    TVXSelection* VXSelection1 = nullptr; // "D konstrukce"
    TVXSelection* VXSelection2 = nullptr; // "Podsklepena"
    TVXSelection* VXSelection3 = nullptr; // "Podkrovi"

protected:
    TVXMethod* TakeOverMethod(TVXReview* review) override;
};

// The ancillary building and the garage: under the decrees before 338/2001 the decree's standard
// equipment in place of the constructions table.
class TFVedlejsiFrame : public TFBuildingKindFrame {
public:
    explicit TFVedlejsiFrame(TVXComponent* owner, QWidget* parent = nullptr);
    uint8_t InitCategory() override;
    void InitFrameParams(uint8_t) override;

    void UpdateVybaveniLabels();
    void VXSelectionChangeData(TVXSelection* sender, uint32_t value, bool onLoad);
    void VXCheckBox4ChangeData(TVXCheckBox* sender, bool checked, bool onLoad);

    TVXSelection* VXSelection1 = nullptr; // "D konstrukce"
    TVXSelection* VXSelection2 = nullptr; // "Podsklepena"
    TVXSelection* VXSelection3 = nullptr; // "Podkrovi"
    TVXPanel* VybaveniPanel = nullptr;
    std::array<TVXLabel*, 12> VybaveniLabel{};
    TVXDoubleEdit* VXDoubleEdit2 = nullptr;
    TVXPanel* K4ManualPanel = nullptr;
    TVXCheckBox* VXCheckBox4 = nullptr;
    TVXLabel* VXLabel14 = nullptr;
    TVXDoubleEdit* VXDoubleEdit1 = nullptr;
    TFNedostavbaFrame* FNedostavbaFrame1 = nullptr;

protected:
    TFVedlejsiFrame(TVXComponent* owner, QWidget* parent, bool garage);
    TVXMethod* TakeOverMethod(TVXReview* review) override;
    bool garage_ = false;
};

class TFGarazFrame : public TFVedlejsiFrame {
public:
    explicit TFGarazFrame(TVXComponent* owner, QWidget* parent = nullptr);
};

// The appraisal of the report window the frame is in; while the object window that builds the frame
// is not yet tied to its report window, the appraisal of the window's method.
TVXReview* GetFrameReview(QWidget* frame);

// Gives the decree building kinds their frames: each hook stores the decree in the object window's
// frame parameter and builds the kind's frame there.
void InstallBuildingFrames();
