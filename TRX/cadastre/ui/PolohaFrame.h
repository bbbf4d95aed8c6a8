#pragma once
// The location of the valued property for the price decrees: region, district, municipality and
// cadastral area from the appraisal's lexicon, and from them the population, the satellite flag, the
// agricultural-land surcharge, the building-plot price, the K5 class and the Kp class with its
// correction. The page "Poloha nemovitosti" and the report-part form show it.

#include "VXFrame.h"
#include "WindowHelpers.h"

#include <cstdint>

class QWidget;
class TVXCheckBox;
class TVXDoubleEdit;
class TVXForm;
class TVXGroupBox;
class TVXGroupBoxEx;
class TVXIntEdit;
class TVXLabel;
class TVXRadioButton;
class TVXSelection;
class TVXUpDown;
struct ILexikon;

class TFPolohaFrame : public TVXFrame, public ISectionFrameParams {
public:
    explicit TFPolohaFrame(TVXComponent* owner, QWidget* parent = nullptr);

    // 0 hides VXPanel1, 1 shows it, any other value leaves it; then the decree's panels.
    void InitFrameParams(uint8_t param) override;
    void InitFrameParams(int32_t first, int32_t second) override;
    // 0: the appraisal lexicon's current area is applied in full.
    void FrameNotify(TVXCustomFrame* sender, int a, int b) override;

    // full: region, district and municipality follow and an unknown area is reported.
    void ApplyArea(uint32_t code, bool full);

    void VXSelection4SetParams();
    void VXSelection5SetParams();
    void VXSelection6SetParams();
    void VXSelection8SetParams();
    void VXSelection2SetParams();
    void VXSelection3SetParams();
    void VXSelection4ChangeData(uint32_t value, bool onLoad);
    void VXSelection5ChangeData(uint32_t value, bool onLoad);
    void VXSelection6ChangeData(uint32_t value, bool onLoad);
    void VXSelection8ChangeData(uint32_t value, bool onLoad);
    void VXSelection2ChangeData(uint32_t value, bool onLoad);
    void VXSelection2Resize();
    void VXIntEdit7ChangeData(uint32_t value, bool onLoad);
    void VXCheckBox1ChangeData(bool state, bool onLoad);
    void VXCheckBox2ChangeData(bool state, bool onLoad);
    void VXGroupBoxEx1ChangeData(int32_t value, bool onLoad);
    void VXIntEdit6ChangeData(uint32_t value, bool onLoad);

    QWidget* VXPanel1 = nullptr;
    QWidget* VXPanel2 = nullptr;
    QWidget* VXPanel3 = nullptr;
    QWidget* VXPanel4 = nullptr;
    QWidget* VXPanel5 = nullptr;
    QWidget* VXPanel7 = nullptr;
    QWidget* VXPanel8 = nullptr;
    QWidget* VXPanel9 = nullptr;
    TVXSelection* VXSelection4 = nullptr; // "Region"
    TVXSelection* VXSelection5 = nullptr; // "Okres"
    TVXSelection* VXSelection6 = nullptr; // "Obec"
    TVXSelection* VXSelection8 = nullptr; // "KU"
    TVXIntEdit* VXIntEdit7 = nullptr;     // "Kód KU"
    TVXIntEdit* VXIntEdit6 = nullptr;     // "Počet obyvatel"
    TVXCheckBox* SatelitCheckBox = nullptr;
    TVXCheckBox* VXCheckBox1 = nullptr; // "Is prirazka ZP"
    TVXLabel* PrirazkaLabel = nullptr;  // the surcharge of the lexicon's area
    TVXGroupBox* VXGroupBox4 = nullptr; // from decree code 5
    TVXGroupBox* VXGroupBox3 = nullptr; // before decree code 5
    TVXRadioButton* Option18 = nullptr;
    TVXCheckBox* VXCheckBox2 = nullptr; // "Is auto STP"
    TVXLabel* CenaLabel = nullptr;      // "Cena SPoz"
    TVXGroupBoxEx* VXGroupBoxEx1 = nullptr;
    TVXSelection* VXSelection2 = nullptr; // "Index K5"
    TVXDoubleEdit* VXDoubleEdit1 = nullptr;
    TVXLabel* VXLabel31 = nullptr;
    TVXSelection* VXSelection3 = nullptr; // "Kód obce"
    TVXLabel* VXLabel17 = nullptr;
    TVXDoubleEdit* VXDoubleEdit2 = nullptr; // "Korekce KP"
    TVXUpDown* VXUpDown1 = nullptr;
    TVXLabel* NoteLabel1 = nullptr;
    TVXLabel* NoteLabel2 = nullptr;

private:
    ILexikon* Lexicon() const;
    uint8_t Decree() const;
    void ApplyK5(uint8_t value, bool write);
    void SetSurcharge(bool write);
    void ShowPrice(double price);
    double PlotPrice(bool automatic, uint32_t population) const;
    void SurchargePanels();
    void Refit();
};

// The frame creator of the page "Poloha nemovitosti".
TVXFrame* CreatePolohaFrame(TVXForm* owner, QWidget* parent);
