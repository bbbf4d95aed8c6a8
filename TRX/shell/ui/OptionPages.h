#pragma once
// The eleven pages of the options dialog. Each page is a frame bound to one section of the
// dialog's copy of the options tree; its controls are bound to the section's items by name, so the
// pages only add the behaviours that show, hide or fill controls.

#include "VXFrame.h"

#include <QString>

#include <array>
#include <functional>
#include <vector>

class QGridLayout;
class QGroupBox;
class QWidget;
class TVXButton;
class TVXCheckBox;
class TVXColorPick;
class TVXDoubleEdit;
class TVXIntEdit;
class TVXLabel;
class TVXRichText;
class TVXSelection;
class TVXStringEdit;
struct SelItem;

// A page: the frame of one section, whose controls edit that section only.
class TFOptionsPage : public TVXFrame {
public:
    // section: the item of the tree that holds the page's section ("Adresar", "Program", ...).
    TFOptionsPage(TVXComponent* owner, QWidget* parent, const char* section);

    // Refills every control from the section and lays the page out again (after a reset).
    virtual void Reload();

protected:
    // The shown, hidden and editable states that follow the section's items.
    virtual void ApplyRules() {}
    // The page's constructor ends with it: binds the frame and fills the controls.
    void Finish();

    // A caption in column 0 of the grid with the control beside it (the caption's buddy), and an
    // optional extra widget (a unit or a button) after it.
    TVXLabel* Row(QGridLayout* grid, int row, const char* caption, QWidget* control,
                  QWidget* extra = nullptr);
    TVXLabel* Caption(QWidget* parent, const char* text);
    TVXStringEdit* Text(QWidget* parent, const char* item);
    TVXCheckBox* Check(QWidget* parent, const char* item, const char* caption);
    TVXIntEdit* Integer(QWidget* parent, const char* item, uint8_t type, int32_t min, int32_t max);
    TVXDoubleEdit* Number(QWidget* parent, const char* item, double min, double max, int32_t decimals);
    TVXSelection* Choice(QWidget* parent, const char* item, const SelItem* table, uint8_t type);
    // A rich-text editor with a ruler in centimetres above it; the editor's buddy is the returned
    // container's editor.
    TVXRichText* Rich(QWidget* parent, const char* item, QWidget** container);
    // "Výběr adresáře" beside a folder edit: the chosen folder goes into the edit's item.
    TVXButton* FolderButton(QWidget* parent, TVXStringEdit* edit);
    QGroupBox* Group(QWidget* parent, const char* title);

    bool loading_ = false;
};

class TFAdresareOptionsFrame : public TFOptionsPage {
public:
    TFAdresareOptionsFrame(TVXComponent* owner, QWidget* parent);
    TVXCheckBox* IsMultiSave;
    QWidget* SingleFolder; // "Adresář pro ukládání odhadů:" with its edit and button
    QWidget* FolderTable;  // the folders of the methodologies, one row each
    std::array<TVXStringEdit*, 15> TableFolders{};
    std::array<TVXButton*, 15> TableButtons{};
    static const char* const RowNames[15];

protected:
    void ApplyRules() override;
};

class TFProgramOptionsFrame : public TFOptionsPage {
public:
    TFProgramOptionsFrame(TVXComponent* owner, QWidget* parent);
    TVXCheckBox* ActivateInternal;
    TVXLabel* EmailInternalLabel;
    TVXStringEdit* EmailInternal;
    TVXDoubleEdit* IntervalAS;
    QGroupBox* Marvela;

protected:
    void ApplyRules() override;
    // Sets the main window's running auto-save timer to the interval of minutes.
    static void SetAutoSaveInterval(double minutes);
};

class TFStrankaOptionsFrame : public TFOptionsPage {
public:
    TFStrankaOptionsFrame(TVXComponent* owner, QWidget* parent);
    std::array<TVXRichText*, 4> Editors{}; // HeaderFirst, HeaderAll, FooterFirst, FooterAll
    std::array<TVXButton*, 5> FieldButtons{};
    // The header or footer editor edited last; null until the first edit.
    TVXRichText* LastEditor = nullptr;
    // Inserts a page field (or a named field) into the editor edited last and stores the text.
    void InsertField(const QString& name);
};

// The expert's fields shared by "Uživatel" and "Uživatel 2".
class TFUserFieldsPage : public TFOptionsPage {
public:
    TFUserFieldsPage(TVXComponent* owner, QWidget* parent, const char* section, bool second);
    TVXStringEdit* PSC;
    QWidget* Fields;  // the expert's one-line fields
    QWidget* Koncese; // "Koncesní listina:" with its editor
    QWidget* Dolozka; // "Znalecká doložka:" with its editor
    TVXCheckBox* Enable = nullptr;
};

class TFUserOptionsFrame : public TFUserFieldsPage {
public:
    TFUserOptionsFrame(TVXComponent* owner, QWidget* parent);
};

class TFUser2OptionsFrame : public TFUserFieldsPage {
public:
    TFUser2OptionsFrame(TVXComponent* owner, QWidget* parent);

protected:
    void ApplyRules() override;
};

class TFTiskOptionsFrame : public TFOptionsPage {
public:
    TFTiskOptionsFrame(TVXComponent* owner, QWidget* parent);
    TVXSelection* Profil;
};

class TFColorOptionsFrame : public TFOptionsPage {
public:
    TFColorOptionsFrame(TVXComponent* owner, QWidget* parent);
    TVXCheckBox* TakeSystem;
    std::array<TVXColorPick*, 12> Pickers{};

protected:
    void ApplyRules() override;
};

class TFVypocetOptionsFrame : public TFOptionsPage {
public:
    TFVypocetOptionsFrame(TVXComponent* owner, QWidget* parent);
    TVXLabel* InflationLabel;
    TVXDoubleEdit* Inflation;

protected:
    void ApplyRules() override;

private:
    int fixedKI_ = -1; // the "Is fixed KI" last followed; -1 before
};

class TFCOJOptionFrame : public TFOptionsPage {
public:
    TFCOJOptionFrame(TVXComponent* owner, QWidget* parent);
    TVXLabel* VersionLabel;
    TVXSelection* Version;
    TVXLabel* TechnikLabel;
    TVXStringEdit* Technik;
    TVXLabel* TechnikBankyLabel;
    TVXSelection* TechnikBanky;
    // The dialog shows its "Uživatel" tab with true and hides it with false.
    std::function<void(bool)> OnShowUserPage;
    ~TFCOJOptionFrame() override;

protected:
    void ApplyRules() override;

private:
    SelItem* technicians_ = nullptr;
};

class TFKomunikaceOptionsFrame : public TFOptionsPage {
public:
    TFKomunikaceOptionsFrame(TVXComponent* owner, QWidget* parent);
    TVXCheckBox* UseInternal;
    QGroupBox* Settings; // sender and SMTP server
    TVXCheckBox* UseAuth;
    TVXStringEdit* UserName;
    TVXStringEdit* Password;
    TVXStringEdit* KNPassword; // of the cadastre's service

protected:
    void ApplyRules() override;
};

class TFZDOptionsFrame : public TFOptionsPage {
public:
    TFZDOptionsFrame(TVXComponent* owner, QWidget* parent);
};
