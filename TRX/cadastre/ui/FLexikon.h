#pragma once
// The municipality lexicon browser: every municipality part by name with a search, the cadastral
// areas of the chosen municipality with their data at a date, their validity periods, and a tree of
// all areas by region and district. Opened as a look-up at today's date or, from an address, at the
// appraisal's date with the transfer of the chosen area.

#include "VXForm.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QCheckBox;
class QLineEdit;
class QTreeWidget;
class TVXButton;
class TVXLabel;
class TVXListBox;
class TVXPageControl;
class TVXStringEdit;
class TVXTreeView;
struct ILexikon;
struct SelItem;
struct TStrCode;

// A list entry kept by the browser: the server's text (valid while the server is loaded) and code.
struct TLexEntry {
    const char* Text;
    uint32_t Kod;
};

class TFLexikon : public TVXDialogForm {
public:
    // Makes the window's own lexicon object; without one the user is told and EVXException (without
    // a text) is raised, so no window exists.
    explicit TFLexikon(QWidget* parent = nullptr);
    ~TFLexikon() override;

    // A day number, or 0 for today with the transfer disabled.
    void SetDatum(uint32_t date);

    void FormCreate();
    void FormDestroy();
    void VXStringEdit1Change();
    void VXPageControl1Change();
    void VXListBox1Select();
    void VXListView2SelectItem();
    void PreviousButtonClick();
    void NextButtonClick();
    void PrenestClick();
    void Seznamkdatu1Click();
    void Konec1Click();

    // Whether the last showing ended with a transfer.
    bool Transferred() const { return transferred_; }

    ILexikon* Lexikon = nullptr;
    std::vector<TLexEntry> Casti;
    std::vector<TLexEntry> Zmeny;
    uint32_t KodObce = 0;
    uint32_t KodKU = 0;

    QAction* Seznamkdatu1 = nullptr;
    QAction* Prenest1 = nullptr;
    QAction* Konec1 = nullptr;
    TVXPageControl* VXPageControl1 = nullptr;
    TVXStringEdit* VXStringEdit1 = nullptr;
    TVXListBox* VXListBox1 = nullptr;
    TVXTreeView* VXTreeView1 = nullptr;
    TVXLabel* VersionLabel = nullptr;
    TVXLabel* OdLabel = nullptr;
    TVXLabel* DoLabel = nullptr;
    TVXButton* PreviousButton = nullptr;
    TVXButton* NextButton = nullptr;
    QLineEdit* VXStringEdit2 = nullptr; // část obce
    QLineEdit* VXStringEdit3 = nullptr; // obec
    QLineEdit* VXStringEdit4 = nullptr; // kraj
    QLineEdit* VXStringEdit5 = nullptr; // okres
    QLineEdit* VXStringEdit6 = nullptr; // název k.ú.
    QLineEdit* VXStringEdit7 = nullptr; // statut
    QLineEdit* VXStringEdit8 = nullptr; // PSČ
    QLineEdit* VXIntEdit2 = nullptr;    // kód obce
    QLineEdit* VXIntEdit3 = nullptr;    // výměra
    QLineEdit* VXIntEdit4 = nullptr;    // počet obyvatel
    QLineEdit* VXIntEdit5 = nullptr;    // v produktivním věku
    QLineEdit* VXIntEdit7 = nullptr;    // kód k.ú.
    QLineEdit* VXDoubleEdit1 = nullptr; // průměrná cena zemědělské půdy
    TVXLabel* CMNeniLabel = nullptr;
    TVXLabel* CMNazevLabel = nullptr;
    TVXLabel* CMVyhlaskaLabel = nullptr;
    TVXLabel* CMVestnikLabel = nullptr;
    TVXLabel* CMPlatnostLabel = nullptr;
    QCheckBox* Vybaveni[8] = {};
    QTreeWidget* VXListView1 = nullptr; // části obce
    QTreeWidget* VXListView2 = nullptr; // katastrální území obce
    TVXLabel* VXLabel24 = nullptr;
    TVXLabel* VXLabel25 = nullptr;
    TVXLabel* ZemPozLabel = nullptr;
    TVXLabel* SatelitLabel = nullptr;
    TVXLabel* SidloLabel = nullptr;
    TVXLabel* KPNazevLabel = nullptr;
    TVXLabel* KPAdresaLabel = nullptr;
    TVXLabel* KPTelFaxEmailLabel = nullptr;
    TVXButton* PrenestButton = nullptr;

protected:
    void reject() override;

private:
    void FillCasti();
    void SetValidity();
    void SetPeriod(uint32_t start, uint32_t end);
    uint32_t NextChangeAfter(uint32_t day) const;
    // The municipality's areas at the date, the current area shown again.
    void ShowAtDate(uint32_t day);
    void ShowArea();
    void FillAreas();
    void FillTree();
    uint32_t Datum() const;

    std::unique_ptr<SelItem[]> treeTable_;
    bool treeBuilt_ = false;
    bool transferred_ = false;
    uint32_t odDay_ = 0; // what OdLabel shows, 0 none
    uint32_t doDay_ = 0; // what DoLabel shows, 0 none
};

// The browser while one exists; the openers make one only when it is empty.
TFLexikon*& WLexikon();

// The common opening: makes the browser when none exists (null when it cannot be made), sets its
// date (0: today, transfer disabled), registers it as a pop-up window, shows it modally and answers
// the transferred area's code; nothing when it was closed without a transfer.
std::optional<uint32_t> ShowLexikonBrowser(uint32_t date, QWidget* parent);

// Today as a day number (days since 30.12.1899).
uint32_t TodayDayNumber();
// A day number in the locale's short date form.
QString DayNumberText(uint32_t day);
