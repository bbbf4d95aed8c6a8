#pragma once
// TFUpravaFrame: the editing frame of outdoor works ("DC_UPRAVA"), valued as a percentage of the
// main buildings' reproduction price. The price is entered by hand or summed from the appraisal's
// buildings; the value ("NCena", "ZCena", "Cena") follows every change of price or percentage.
// The classification tab of the decree's items is kept but never shown.

#include "DecreeLookups.h"
#include "VXFrame.h"
#include "VyhlaskaCode.h"

#include <cstdint>

class TFKPamatkaFrame;
class TFKPFrame;
class TFNedostavbaFrame;
class TFOpotrebeniFrame;
class TFRadonFrame;
class TFTextEditorFrame;
class TFVPodilFrame;
class TVXCheckBox;
class TVXDoubleEdit;
class TVXExpEdit;
class TVXLabel;
class TVXObject;
class TVXPageControl;
class TVXRichText;
class TVXScrollBox;
class TVXSelection;
class TVXStringEdit;
class TVXUpDown;

class TFUpravaFrame : public TVXFrame {
public:
    explicit TFUpravaFrame(TVXComponent* owner, QWidget* parent = nullptr);

    void InitFrameParams(uint8_t decree) override;

    void VXCheckBox1ChangeData(TVXCheckBox* sender, bool manual, bool onLoad);
    void VXDoubleEdit6ChangeData(TVXDoubleEdit* sender, double price, bool onLoad);
    void VXDoubleEdit4ChangeData(TVXDoubleEdit* sender, double percent, bool onLoad);
    void FTextEditorFrame1VXRichText1GetContext(TVXRichText* sender, uint16_t& context);
    // The kind choice of the classification tab.
    void VXSelection1SetParams(TVXSelection* sender);
    void VXSelection1ChangeData(TVXSelection* sender, uint32_t kind, bool onLoad);

    TVXPageControl* VXPageControl1 = nullptr;
    QWidget* TabZatrideni = nullptr;
    QWidget* TabOceneni = nullptr;
    // The classification tab.
    TVXScrollBox* VXScrollBox1 = nullptr;
    TVXSelection* VXSelection1 = nullptr;
    TVXStringEdit* VXStringEdit1 = nullptr;
    TVXExpEdit* VXExpEdit1 = nullptr;
    TVXDoubleEdit* VXDoubleEdit1 = nullptr;
    TVXCheckBox* VXCheckBox2 = nullptr;
    TFKPFrame* FKPFrame1 = nullptr;
    TFNedostavbaFrame* FNedostavbaFrame1 = nullptr;
    TFKPamatkaFrame* FKPamatkaFrame1 = nullptr;
    TFRadonFrame* FRadonFrame1 = nullptr;
    TFVPodilFrame* FVPodilFrame1 = nullptr;
    TVXLabel* ZivotnostLabel = nullptr;
    TVXDoubleEdit* VXDoubleEdit3 = nullptr;
    TVXDoubleEdit* VXDoubleEdit7 = nullptr;
    // The valuation tab.
    TVXScrollBox* VXScrollBox2 = nullptr;
    TVXCheckBox* VXCheckBox1 = nullptr;
    TVXDoubleEdit* VXDoubleEdit6 = nullptr;
    TVXDoubleEdit* VXDoubleEdit4 = nullptr;
    TVXUpDown* VXUpDown2 = nullptr;
    TVXDoubleEdit* VXDoubleEdit5 = nullptr;
    TFOpotrebeniFrame* FOpotrebeniFrame1 = nullptr;
    TFTextEditorFrame* FTextEditorFrame1 = nullptr;

private:
    // "NCena", "ZCena" and "Cena" from price and percentage; the value edit shows them.
    void SetValue(double price, double percent);
    TSelItems kinds_;
    VyhlaskaCode decree_ = VYHLASKA_NONE;
};
