#pragma once
// "Údaje o části:": one part of a savings-bank or chamber appraisal, with its municipality, cadastral
// area, population, ownership sheet and location class K5 filled from the appraisal's lexicon.

#include "VXDataSeq.h"
#include "VXForm.h"
#include "VXFrame.h"

#include <cstdint>

class TVXButton;
class TVXDoubleEdit;
class TVXIntEdit;
class TVXLabel;
class TVXSelection;
class TVXStringEdit;
struct ILexikon;

// The controls of a part's record (DC_PART).
class TFBUZCastFrame : public TVXFrame {
public:
    explicit TFBUZCastFrame(TVXComponent* owner, QWidget* parent = nullptr);

    // Moves the lexicon to the area and copies what it knows of it into the part; an area the
    // lexicon does not know shows its error text and changes nothing. fromAreaList: the area was
    // chosen in the area list, so region, district, municipality and area stay as chosen.
    void SetCadastralArea(uint32_t code, bool fromAreaList);
    // 0: another frame of the dialog moved the lexicon to another area.
    void FrameNotify(TVXCustomFrame* sender, int a, int b) override;

    void VXSelection4SetParams();
    void VXSelection6SetParams();
    void VXSelection7SetParams();
    void VXSelection8SetParams();
    void VXSelection2SetParams();
    // The user's choices cascade: region, district, municipality, area.
    void VXSelection4ChangeData(uint32_t value, bool onLoad);
    void VXSelection6ChangeData(uint32_t value, bool onLoad);
    void VXSelection7ChangeData(uint32_t value, bool onLoad);
    void VXSelection8ChangeData(uint32_t value, bool onLoad);
    void VXIntEdit3ChangeData(uint32_t value, bool onLoad);
    void VXStringEdit10ChangeData(const char* text, bool onLoad);
    // The coefficient K5 kept within its class's range (also when the class is only shown).
    void VXSelection2ChangeData(uint32_t value, bool onLoad);
    void VXSelection2Resize();

    TVXStringEdit* VXStringEdit2 = nullptr;  // "Název"
    TVXSelection* VXSelection4 = nullptr;    // "Region"
    TVXSelection* VXSelection6 = nullptr;    // "Okres"
    TVXSelection* VXSelection7 = nullptr;    // "Obec"
    TVXStringEdit* VXStringEdit10 = nullptr; // "Část obce"
    TVXSelection* VXSelection8 = nullptr;    // "KU"
    TVXIntEdit* VXIntEdit3 = nullptr;        // "Kód KU"
    TVXIntEdit* VXIntEdit4 = nullptr;        // "Počet obyvatel"
    TVXStringEdit* VXStringEdit1 = nullptr;  // "LV"
    TVXSelection* VXSelection2 = nullptr;    // "Index K5"
    TVXDoubleEdit* VXDoubleEdit1 = nullptr;  // "Koeficient K5"
    // The labels of the location, by their texts' order in the frame.
    TVXLabel* NazevLabel = nullptr;
    TVXLabel* KrajLabel = nullptr;
    TVXLabel* OkresLabel = nullptr;
    TVXLabel* ObecLabel = nullptr;
    TVXLabel* CastLabel = nullptr;
    TVXLabel* KULabel = nullptr;
    TVXLabel* KodKULabel = nullptr;
    TVXLabel* ObyvatelLabel = nullptr;
    TVXLabel* LVLabel = nullptr;
    TVXLabel* K5Label = nullptr;

    // Set while only the name and the K5 class are shown: the class no longer shows its number.
    bool LocationHidden = false;

private:
    ILexikon* Lexicon() const;
};

class TFBUZCast : public TVXDialogForm {
public:
    // The part's record comes through SetNextFormData; parent: the report window (the appraisal's).
    explicit TFBUZCast(QWidget* parent = nullptr, TVXComponent* owner = nullptr);

    void SetRow(const TVXDataSeqLine& row) { Row = row; }
    // false: only the part name and the K5 class; true changes nothing.
    void SetLocationVisible(bool full);
    // The lexicon on the part's area while the dialog is open.
    void FormActivate();
    // The area's name into "KU TXT" (when the lexicon knows the area), the list line refreshed and
    // the lexicon back on the area it stood on before the dialog opened.
    void FormClose();

    void done(int result) override;

    TVXDataSeqLine Row;
    TFBUZCastFrame* FBUZCastFrame1 = nullptr;
    TVXButton* OkButton = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    ILexikon* Lexicon() const;
    uint32_t savedArea_ = 0;
    bool haveSavedArea_ = false;
    bool activated_ = false;
    bool closed_ = false;
};
