#pragma once
// TFProfil ("Správa profilů - ADMIN MODE"): the maintenance window of the system layer of the
// output templates. It edits the report generator's own profile set in place (templates, their
// variants with the rich texts, the profiles choosing one variant per template), writes
// "sysprof.dat" and "sysvar.rtf" on request and carries the tools that prepare the variants'
// texts. TFProfilDotaz asks for a profile name.

#include "VXForm.h"
#include "VXString.h"

#include <QPointer>
#include <QString>

#include <cstdint>

class QGroupBox;
class QLabel;
class QLineEdit;
class QMdiArea;
class QTimer;
class QTreeWidgetItem;
class TFProfil;
class TSouborProfilu;
class TVXButton;
class TVXCheckBox;
class TVXImageList;
class TVXListBox;
class TVXPopupMenu;
class TVXReporter;
class TVXRichText;
class TVXSelection;
class TVXStatusBar;
class TVXTreeView;
struct SelItem;
class QAction;

class TFProfilDotaz : public TVXDialogForm {
public:
    explicit TFProfilDotaz(QWidget* parent = nullptr);

    QLabel* Label1;
    QLineEdit* Edit1;
    TVXButton* BOK;
    TVXButton* BZrusit;

    // mrOk with the entry's text in text, or mrCancel (the window's closing too); the entry keeps
    // the last text typed.
    int Dotaz(const QString& label, TVXString& text);
};

class TFProfil : public TVXChildForm {
public:
    // Node kinds in the tree's data, as the records' kind markers have them.
    enum : int { kVariantNode = 0, kTemplateNode = 1 };
    static constexpr int NodeKindRole = Qt::UserRole + 10;
    static constexpr int NodeIdRole = Qt::UserRole + 11;
    static constexpr int NodeImageRole = Qt::UserRole + 12;
    // The object tag of a picture that stands for a referenced image.
    static constexpr int kTaggedPicture = 999;

    TFProfil(TVXReporter* reporter, QWidget* parent = nullptr);
    ~TFProfil() override;

    // The folder of "emptyvar.rtf", "Graphics/emptyimg.bmp" and the export; the program's own.
    TVXString ProgramFolder;

    // Profile group.
    QGroupBox* GBProfily;
    QLabel* ProfileImage;
    TVXSelection* VXSelection1;
    TVXButton *BNovy, *BOdstranit, *BPrejmenovat, *BKopirovat;
    // Editing tools.
    TVXButton *BOznacitPrikaz, *BZrusitPrikaz;
    TVXCheckBox *CBShowCommands, *CBShowGridlines;
    TVXButton *BSetPageBreak, *BClearPageBreak, *BOstylovat;
    TVXButton *BWhite, *BGray, *BBlue, *BSpojitBunky;
    TVXButton *BPocetStranek, *BCisloStranky, *BVytvorObrazek, *BOpravObjTag;
    QLineEdit* EReference;
    TVXButton *BZjistiReferenci, *BUlozReferenci;
    QLineEdit *EVyska, *ESirka;
    TVXButton *BZjistiRozmery, *BUlozRozmery;
    TVXButton *BNajit, *BNajitDalsi, *BExport;
    // Tree, editor, styles.
    TVXImageList* ImageList1;
    TVXTreeView* VXTreeView1;
    TVXRichText* VXRichText1;
    TVXListBox* VXListBox1;
    QLabel* LPozice;
    TVXButton *BZapsat, *BZrusit, *BZavrit;
    TVXStatusBar* StatusBar1;
    TVXPopupMenu* PopupMenu1;
    QAction *MNastavitVariantu, *MPrejmenovat, *MNovaSablona, *MNovaVarianta, *MOdebratSablonu,
        *MOdebratVariantu;
    // Restores the highlighted name of the edited variant after a search hit elsewhere.
    QTimer* Timer1;

    // Search state: the text set by the search dialog, the variant node and position to go on from.
    QString SearchText;
    QTreeWidgetItem* SearchNode = nullptr;
    int SearchPos = 0;

    // Profile choice by the row's value (a profile identifier); -1 shows no profile.
    void ChooseProfile(int32_t id);
    int CurrentRow() const { return currentRow_; }
    const SelItem* ProfileTable() const { return profileTable_; }
    TSouborProfilu* Soubor() const;
    bool Changed() const;

    // The context menu over the tree at pos (the tree's viewport coordinates); the menu's items are
    // made visible as the node allows, then the menu is shown unless show is false.
    void ContextMenuAt(const QPoint& pos, bool show = true);
    QTreeWidgetItem* CurrentNode() const { return currentNode_; }
    QTreeWidgetItem* NodeOfTemplate(int32_t templateId) const;
    QTreeWidgetItem* NodeOfVariant(int32_t variantId) const;

    // Commands.
    void NastavitVariantuClick();
    void PrejmenovatNodeClick();
    void NovaSablonaClick();
    void NovaVariantaClick();
    void OdebratSablonuClick();
    void OdebratVariantuClick();
    void NovyClick();
    void OdstranitClick();
    void PrejmenovatClick();
    void KopirovatClick();
    // False, with the message shown and the buttons left enabled, when the files were not written.
    bool ZapsatClick();
    void ZrusitClick();
    // The result of a node's text editing.
    void NodeEdited(QTreeWidgetItem* node, const QString& text);
    // Whether editing a node's text may start (a template's only once after a rename command).
    bool CanEditNode(QTreeWidgetItem* node);

    // Tools.
    void OznacitPrikazClick(bool hidden);
    void ShowCommandsClick();
    void ShowGridlinesClick();
    void PageBreakClick(bool set);
    void OstylovatClick();
    void StyleListClick(int row);
    void ShadingClick(int kind); // 0 white, 1 gray, 2 blue
    void SpojitBunkyClick();
    void InsertPageField(const QString& name);
    void VytvorObrazekClick();
    void OpravObjTagClick();
    void ZjistiReferenciClick();
    void UlozReferenciClick();
    void ZjistiRozmeryClick();
    void UlozRozmeryClick();
    void NajitClick();
    void NajitDalsiClick();
    void ExportClick();
    // The search from SearchNode and SearchPos; true on a hit.
    bool Search();
    // The export folder of now: program folder + "TiskSablony/" + "yyyy-mm-dd hh_mm".
    TVXString ExportFolder() const;
    // A template or variant name as a file name that stays inside its folder.
    static TVXString ExportName(const TVXString& name);
    // The text of the position label for the editor's cursor.
    void UpdatePosition();
    // Ten random characters of the codes 33 to 125.
    static TVXString RandomPrefix();

    void Activate() override;

private:
    void BuildTree();
    void RebuildProfileTable();
    void SelectRow(int row);
    // The profile-name question; false when the user cancels it.
    bool AskProfileName(const QString& label, TVXString& name);
    // The rows made anew, then the profile of that name selected.
    void RebuildAndSelect(const TVXString& name);
    void SetChanged(bool changed);
    void UpdateProfileButtons(bool enabled);
    void ShowProfileInTree();
    void SetVariantImage(QTreeWidgetItem* node, bool chosen);
    void ShowTemplateText(QTreeWidgetItem* templateNode);
    void NodeChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    void CommitVariant(QTreeWidgetItem* node);
    void LoadVariant(QTreeWidgetItem* node);
    void ShowEditedInStatus();
    void TextChanged();
    void ForgetNode(QTreeWidgetItem* node);
    // The selected tagged picture's character format position, -1 when none.
    int SelectedObject(bool taggedOnly) const;
    int32_t ChosenVariant(int32_t templateId) const;
    bool IsVariant(const QTreeWidgetItem* node) const;
    QTreeWidgetItem* SelectedNode() const;

    TVXReporter* reporter_;
    SelItem* profileTable_ = nullptr;
    int currentRow_ = -1;
    int32_t currentProfile_ = -1;
    QTreeWidgetItem* currentNode_ = nullptr;
    int32_t currentTemplate_ = -1;
    int32_t currentVariant_ = -1;
    bool renameAllowed_ = false;
    bool changeHandling_ = false;
    bool rebuilding_ = false;
    bool typed_ = false;
    QPointer<TFProfilDotaz> dotaz_;
};

// The one open manager, null when none is open.
TFProfil* ProfilManager();
// Creates the manager on first use as a child window of area (a window of its own without one),
// registers it as a pop-up window and brings it to the front.
TFProfil* OpenProfilManager(TVXReporter* reporter, QMdiArea* area);
