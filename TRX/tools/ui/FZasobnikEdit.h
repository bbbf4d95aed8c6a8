#pragma once
// TFZasobnikEdit: "Editor zásobníku textů", the store editor: a tree of the categories with their
// texts, the selected text editable in the chapter-text editor beside it, and the commands to add,
// change, delete and make default. One window per run, a child of the main window.

#include "VXForm.h"
#include "ZasobnikImport.h"

#include <QIcon>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QAction;
class QMdiArea;
class QSplitter;
class QTreeWidgetItem;
class TFTextEditorFrame;
class TVXImageList;
class TVXLabel;
class TVXPopupMenu;
class TVXToolBar;
class TVXTreeView;
struct ZTItem;

class TFZasobnikEdit : public TVXChildForm {
public:
    explicit TFZasobnikEdit(QWidget* parent = nullptr);
    ~TFZasobnikEdit() override;

    void FillTree(int32_t index);
    // The editor's text into the item being edited.
    void StoreEditedText();
    // Stores the edited text, then empties the editor and the header: no item is edited any more.
    void ClearEditor();
    void AddText();
    void UpdateText();
    void DelText();
    void SetDefaultText();
    void ImportText();
    void ExportText();
    void VXTreeView1Select(QTreeWidgetItem* node);
    void VXTreeView1Changing(QTreeWidgetItem* node);
    // True when the key was taken.
    bool VXTreeView1KeyDown(int key, Qt::KeyboardModifiers modifiers);
    void VXPopupMenu1Popup();
    void FormDestroy();

    // The item of a node, null for a category node.
    static ZTItem* NodeItem(const QTreeWidgetItem* node);
    ZTItem* SelectedItem() const;
    ZTItem* EditedItem() const { return editing_; }
    // The state picture of an item (-1 none) and the arrow of the selected one.
    static int StateImage(const ZTItem& item);
    static constexpr int kArrowImage = 6;

    TVXToolBar* ToolBar1 = nullptr;
    QAction* ToolButton1 = nullptr;
    QAction* ToolButton2 = nullptr;
    QAction* ToolButton3 = nullptr;
    QAction* ToolButton6 = nullptr;
    QAction* ToolButton7 = nullptr;
    QAction* ToolButton8 = nullptr;
    QSplitter* Splitter1 = nullptr;
    TVXTreeView* VXTreeView1 = nullptr;
    TVXPopupMenu* VXPopupMenu1 = nullptr;
    QAction* MenuAdd = nullptr;
    QAction* MenuUpdate = nullptr;
    QAction* MenuDelete = nullptr;
    QAction* MenuDefault = nullptr;
    TVXLabel* NazevLabel = nullptr;
    TVXLabel* ShortcutLabel = nullptr;
    TFTextEditorFrame* FTextEditorFrame1 = nullptr;
    TVXImageList* VXImageList1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void EnableCommands(bool item);
    void ShowAgain();
    void SetNodeImage(QTreeWidgetItem* node, int image);
    int OpenItemDialog(TVXDataObject* record, int mode, int32_t index);
    ZTItem* editing_ = nullptr;
    bool filling_ = false;
};

// The window of the run, null when none is open.
QPointer<TFZasobnikEdit>& WZasobnikEdit();

// The command "Editor zásobníku textů": the window is made and filled once (with the icon given,
// registered as a pop-up window, in the area when one is given), later only brought forward.
TFZasobnikEdit* OpenZasobnikEdit(QMdiArea* area, const QIcon& icon);

// The shell's import/export dialog (kind 4 import, 5 export), installed by the program; without it
// the two commands only clear the editor.
std::function<int(int kind, QWidget* owner)>& ZasobnikExpImpHook();

// The text-store windows into the main window's hooks, and the rich text of the older store's
// import.
void InstallZasobnikWindows(std::function<QMdiArea*()> area, std::function<QIcon()> icon);

// The paragraphs of an old text as RTF: the editor's default paragraph, justified, Times New Roman
// (its Central-European variant when the configuration asks for it), 12 points.
std::string OldParagraphsToRtf(const std::vector<TOldParagraph>& paragraphs);
