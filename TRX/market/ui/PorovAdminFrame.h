#pragma once
// TFPorovAdminFrame: the editing frame of the administrative comparison method (flats, garages and
// cottages). It follows the decree (wear as a percentage under 540/2002, as one of four bands later)
// and the kind, and keeps the list of criteria in step with the kind's criteria set.
// TFPorovAdminItem: the modal dialog of one criterion: its level, correction and description.

#include "VXForm.h"
#include "VXFrame.h"
#include "VyhlaskaCode.h"

#include <cstdint>

class TFBytPodlaziFrame;
class TFNedostavbaFrame;
class TFTextEditorFrame;
class TFVPodilFrame;
class TVXButton;
class TVXCheckBox;
class TVXDoubleEdit;
class TVXExpEdit;
class TVXGrid;
class TVXGroupBox;
class TVXIntEdit;
class TVXLabel;
class TVXList;
class TVXMethod;
class TVXPageControl;
class TVXPanel;
class TVXRadioButton;
class TVXRichText;
class TVXScrollBox;
class TVXSelection;
class TVXStringEdit;
class TVXUpDown;

class TFPorovAdminFrame : public TVXMainFrame {
public:
    explicit TFPorovAdminFrame(TVXComponent* owner, QWidget* parent = nullptr);

    void InitFrameParams(uint8_t decree) override;
    void RefreshComparison();

    void VXGrid1ButtonClicked(int32_t col, int32_t row);
    void VXGrid1EnableCell(int32_t col, int32_t row, uint8_t& state);
    void VXGrid1GetData(bool& handled);
    void VXGrid3EnableCell(int32_t col, int32_t row, uint8_t& state);
    void VXGrid3GetData(bool& handled);
    void VXSelection7SetParams(TVXSelection* sender);
    void VXCheckBox2ChangeData(bool checked);
    void VXCheckBox1ChangeData(bool checked);
    void VXSelection1SetParams(TVXSelection* sender);
    void VXSelection1ChangeData(uint32_t kind, bool onLoad);
    void FTextEditorFrame1VXRichText1GetContext(TVXRichText* sender, uint16_t& context);
    void VXIntEdit6Validate(int32_t value, TVXString& message, bool& valid);
    void VXIntEdit7Validate(int32_t value, TVXString& message, bool& valid);

    // The method the host window edits; null outside an object window.
    TVXMethod* HostMethod() const;

    TVXPageControl* VXPageControl1 = nullptr;
    TVXScrollBox* VXScrollBox2 = nullptr;
    TVXPanel* VXPanel1 = nullptr;
    TVXPanel* VXPanel2 = nullptr;
    TVXPanel* VXPanel3 = nullptr;
    TVXPanel* VXPanel4 = nullptr;
    TVXPanel* VXPanel5 = nullptr;
    TVXPanel* VXPanel6 = nullptr;
    TVXSelection* VXSelection1 = nullptr;
    TVXSelection* VXSelection7 = nullptr;
    TVXLabel* PorZatrideniLabel = nullptr;
    TVXDoubleEdit* VXDoubleEdit1 = nullptr;
    TVXIntEdit* VXIntEdit1 = nullptr;
    TVXIntEdit* VXIntEdit2 = nullptr;
    TVXIntEdit* VXIntEdit3 = nullptr;
    TVXGroupBox* VXGroupBox1 = nullptr;
    TVXRadioButton* WearButton[4] = {};
    TVXCheckBox* VXCheckBox1 = nullptr;
    TFBytPodlaziFrame* FBytPodlaziFrame1 = nullptr;
    TVXGrid* VXGrid3 = nullptr;
    TVXStringEdit* VXStringEdit2 = nullptr;
    TVXExpEdit* VXExpEdit2 = nullptr;
    TVXPanel* SPPanel = nullptr;
    TVXCheckBox* VXCheckBox2 = nullptr;
    TVXLabel* SPodilLabel = nullptr;
    TVXIntEdit* VXIntEdit6 = nullptr;
    TVXLabel* SlashLabel = nullptr;
    TVXIntEdit* VXIntEdit7 = nullptr;
    TFNedostavbaFrame* FNedostavbaFrame1 = nullptr;
    TFVPodilFrame* FVPodilFrame1 = nullptr;
    TVXGrid* VXGrid1 = nullptr;
    TVXButton* VXButton2 = nullptr;
    TFTextEditorFrame* FTextEditorFrame1 = nullptr;

    VyhlaskaCode Decree() const { return decree_; }
    uint8_t Kind() const { return kind_; }

private:
    // Empties the criteria list and appends the kind's rows at level III when the list does not
    // hold exactly count rows.
    void RebuildCriteria(uint8_t count);
    // The first wear band does not exist for cottages of types C, D, I.
    void ShowWearBands(uint32_t kind);

    VyhlaskaCode decree_ = VYHLASKA_NONE;
    uint8_t kind_ = 0;
};

class TFPorovAdminItem : public TVXDialogForm {
public:
    // The record of the criterion comes through SetNextFormData.
    explicit TFPorovAdminItem(QWidget* parent = nullptr);

    void ShowItem(uint8_t index);
    void VXButton1Click();
    void VXButton2Click();
    void VXButton3Click();
    void VXStringEdit1ChangeData(bool onLoad);
    void VXGroupBox1ChangeData(int32_t level, bool onLoad);

    TVXMethod* Method = nullptr;
    TVXList* List = nullptr;
    uint8_t Index = 255;

    TVXPanel* Panel1 = nullptr;
    TVXPanel* Panel2 = nullptr;
    TVXPanel* Panel3 = nullptr;
    TVXGroupBox* VXGroupBox1 = nullptr;
    TVXRadioButton* VXRadioButton[5] = {};
    TVXLabel* VXLabel1 = nullptr;
    TVXIntEdit* VXIntEdit1 = nullptr;
    TVXUpDown* VXUpDown1 = nullptr;
    TVXStringEdit* VXStringEdit1 = nullptr;
    TVXButton* VXButton1 = nullptr;
    TVXButton* VXButton2 = nullptr;
    TVXButton* VXButton3 = nullptr;

private:
    // The correction panel by the level: shown at the extreme levels of a criterion that admits a
    // correction, with the range of that side; a correction of the other side is cleared.
    void FollowLevel(uint8_t level, bool refill);
    void Move(int step);
};

// Gives the comparison method its frame; called by the market frames' installation.
void InstallPorovAdminFrame();
