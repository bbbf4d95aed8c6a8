#pragma once
// The address of the valued property with its municipality tied to the appraisal's lexicon, the
// list of municipality parts found by name, and the dialogs of a report part and of an owner.

#include "VXDataSeq.h"
#include "VXForm.h"
#include "VXFrame.h"

#include <cstdint>

class QTreeWidget;
class TFPolohaFrame;
class TVXButton;
class TVXCheckBox;
class TVXIntEdit;
class TVXLabel;
class TVXSelection;
class TVXStringEdit;
struct ILexikon;
struct TObceList;

// Postcode text of the lexicon: decimal, five digits as "110 00".
QString LexikonPostcodeText(uint32_t psc);

// The lexicon of the appraisal whose report window holds the widget; null outside one.
ILexikon* LexiconOf(const QWidget* w);

// The part code that the user picks for a municipality name: none when the lexicon knows no such
// name or the user chose none among several (the list "Seznam nalezených obcí").
bool ChooseObecPart(ILexikon* lexikon, const char* name, QWidget* parent, uint32_t& partCode);

class TFAdresaFrame : public TVXFrame {
public:
    explicit TFAdresaFrame(TVXComponent* owner, QWidget* parent = nullptr);

    // The municipality typed: its part looked up in the lexicon, the part's cadastral area made the
    // lexicon's current one and the area's postcode put into "Nemovitost.PSC". False when no part
    // was taken (a name the lexicon does not know, or the list closed): then nothing changes.
    bool VXStringEdit5ChangeData(const char* text, bool onLoad);
    // The lexicon browser at the appraisal's date; a transferred area becomes the current one.
    void LexButtonClick();
    void FrameNotify(TVXCustomFrame* sender, int a, int b) override;

    TVXLabel* TitleLabel = nullptr;
    TVXStringEdit* VXStringEdit1 = nullptr; // "Nemovitost.Nazev"
    TVXStringEdit* VXStringEdit2 = nullptr; // "Nemovitost.Ulice"
    TVXStringEdit* VXStringEdit3 = nullptr; // "Nemovitost.CP"
    TVXStringEdit* VXStringEdit4 = nullptr; // "Nemovitost.CO"
    TVXStringEdit* VXStringEdit5 = nullptr; // "Nemovitost.Mesto"
    TVXStringEdit* VXStringEdit6 = nullptr; // "Nemovitost.PSC"
    TVXButton* LexButton = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    // The appraisal's lexicon; null outside an appraisal (the journal's dialogs).
    ILexikon* Lexicon() const;
    void PutPostcode(ILexikon* lexikon);
};

// "Seznam nalezených obcí": ends with 10000 + the chosen part's code.
class TFObce : public TVXDialogForm {
public:
    explicit TFObce(QWidget* parent = nullptr, TVXComponent* owner = nullptr);
    ~TFObce() override;
    // One row per entry up to the end row (an entry without Cast).
    void SetObceList(const TObceList* list);
    void VXListView1DblClick();
    void VXListView1KeyDown(QKeyEvent* e);
    void FormDestroy();

    QTreeWidget* VXListView1 = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

// "Údaje o části": one part of the appraisal, bound to the part's record (SetNextFormData); the
// list line it edits follows its name and is refreshed when it closes.
class TFCast : public TVXDialogForm {
public:
    explicit TFCast(QWidget* parent = nullptr, TVXComponent* owner = nullptr);
    // 0 hides the address and location; 1 shows both with the location's Kp class; 2 without it.
    void SetMode(uint8_t mode);
    void SetRow(const TVXDataSeqLine& row) { Row = row; }

    void FormActivate();
    void FormClose();
    void VXCheckBox1ChangeData(bool state, bool onLoad);
    void VXStringEdit1ChangeData(const char* text, bool onLoad);

    void done(int result) override;

    TVXDataSeqLine Row;
    TVXStringEdit* VXStringEdit1 = nullptr; // "Název"
    TVXStringEdit* VXStringEdit2 = nullptr; // "Poznámka"
    TVXCheckBox* VXCheckBox1 = nullptr;     // "Is VPodil"
    TVXLabel* VXLabel6 = nullptr;
    TVXIntEdit* VXIntEdit1 = nullptr; // "Podil 1"
    TVXLabel* VXLabel24 = nullptr;
    TVXIntEdit* VXIntEdit2 = nullptr; // "Podil 2"
    TFAdresaFrame* FAdresaFrame1 = nullptr;
    TFPolohaFrame* FPolohaFrame1 = nullptr;
    TVXButton* OkButton = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool activated_ = false;
    bool closed_ = false;
};

// "Údaje o vlastníkovi": one owner's address record (SetNextFormData).
class TFVlastnikItem : public TVXDialogForm {
public:
    explicit TFVlastnikItem(QWidget* parent = nullptr, TVXComponent* owner = nullptr);
    void SetRow(const TVXDataSeqLine& row) { Row = row; }

    void FormClose();
    void VXSelection1SetParams();
    void VXSelection1ChangeData(uint32_t value, bool onLoad);
    void VXSelection2SetParams();
    void VXButton1Click();
    void VXStringEdit11ChangeData(const char* text, bool onLoad);

    void done(int result) override;

    TVXDataSeqLine Row;
    TVXStringEdit* VXStringEdit37 = nullptr; // "Osloveni"
    TVXStringEdit* VXStringEdit13 = nullptr; // "Titul pred"
    TVXStringEdit* VXStringEdit7 = nullptr;  // "Jmeno"
    TVXStringEdit* VXStringEdit14 = nullptr; // "Prijmeni"
    TVXStringEdit* VXStringEdit22 = nullptr; // "Spolecnost"
    TVXStringEdit* VXStringEdit1 = nullptr;  // "ICO"
    TVXStringEdit* VXStringEdit8 = nullptr;  // "Ulice"
    TVXStringEdit* VXStringEdit9 = nullptr;  // "CP"
    TVXStringEdit* VXStringEdit10 = nullptr; // "CO"
    TVXStringEdit* VXStringEdit11 = nullptr; // "Mesto"
    TVXStringEdit* VXStringEdit12 = nullptr; // "PSC"
    TVXSelection* VXSelection2 = nullptr;    // "Vlastnictvi"
    TVXSelection* VXSelection1 = nullptr;    // "Forma VP"
    TVXLabel* VXLabel3 = nullptr;
    TVXIntEdit* VXIntEdit1 = nullptr; // "Podil 1"
    TVXLabel* VXLabel4 = nullptr;
    TVXIntEdit* VXIntEdit2 = nullptr; // "Podil 2"
    TVXButton* VXButton1 = nullptr;
    TVXButton* OkButton = nullptr;

private:
    bool closed_ = false;
};
