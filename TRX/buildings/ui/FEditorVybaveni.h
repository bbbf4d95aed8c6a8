#pragma once
// TFEditorVybaveni: "Editor vybavení", the catalogue of construction descriptions by building
// kind and construction element, in which the valuer maintains his own constructions: the
// decrees each applies to and its standard class per purpose or type. It edits the constructions
// of the equipment store in place; TFEditorItem is the dialog that names a new or edited one.

#include "VXForm.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QAction;
class QIcon;
class QSplitter;
class QTabBar;
class QTreeWidgetItem;
class TFEditorItem;
class TVXButton;
class TVXCheckBox;
class TVXGrid;
class TVXLabel;
class TVXMemo;
class TVXPopupMenu;
class TVXRadioButtonG;
class TVXToolBar;
class TVXTreeView;

class TFEditorVybaveni : public TVXChildForm {
public:
    explicit TFEditorVybaveni(QWidget* parent = nullptr);
    ~TFEditorVybaveni() override;

    // The building kind of the current tab (0, 1, 2, 3, 4 or 9).
    uint8_t Kind() const;
    // The construction of the selected node, null for an element node or none.
    TVXDataObject* SelectedConstruction() const;
    // The blank record the window shows while no construction is selected; owned.
    TVXDataObject* WorkingRecord() const { return working_.get(); }
    // The construction of a node, null for an element node.
    static TVXDataObject* NodeConstruction(const QTreeWidgetItem* node);

    void FillVybaveniTree();
    void ShowVybaveniPopis();
    // The dialog's "Ok": the record is the store's from then on (or freed when it names no
    // construction element).
    void AddVybaveniItem(TVXDataObject* record, uint8_t kind);
    // The dialog's "Ok" on an edited copy: the stored construction takes its values; the copy is
    // freed.
    void UpdateVybaveniItem(TVXDataObject* copy, TVXDataObject* stored, uint8_t kind);

    void AddConst();
    void DelConst();
    void UpdateConst();
    void Tmp2UsrConst();
    void ImportConst();
    void ExportConst();
    void VXPopupMenu1Popup();
    void BTreeViewSelected(QTreeWidgetItem* node);
    // True when the key was taken.
    bool TreeViewKeyDown(int key);
    void TabControl1Change();
    void GridGetData();
    void GridSelectCell(int32_t col, int32_t row);
    void GridDataChanged(int32_t col, int32_t row);
    void GridEnableCell(int32_t col, int32_t row, uint8_t& state);
    void ButtonPClick() { ClassButton(0); }
    void ButtonSClick() { ClassButton(1); }
    void ButtonNClick() { ClassButton(2); }
    void ButtonCClick() { ClassButton(3); }
    bool SplitterCanResize(int newWidth) const { return newWidth > 250; }
    void FormDestroy();

    TVXToolBar* ToolBar1 = nullptr;
    QAction* ToolAdd = nullptr;
    QAction* ToolDelete = nullptr;
    QAction* ToolEdit = nullptr;
    QAction* ToolSave = nullptr;
    QAction* ToolImport = nullptr;
    QAction* ToolExport = nullptr;
    QTabBar* TabControl1 = nullptr;
    QSplitter* Splitter1 = nullptr;
    TVXTreeView* BTreeView = nullptr;
    TVXPopupMenu* VXPopupMenu1 = nullptr;
    QAction* MenuAdd = nullptr;
    QAction* MenuEdit = nullptr;
    QAction* MenuDelete = nullptr;
    QAction* MenuSave = nullptr;
    TVXLabel* KonstrukceLabel = nullptr;
    TVXCheckBox* VyhlaskaCheck[13] = {};
    TVXButton* ButtonP = nullptr;
    TVXButton* ButtonS = nullptr;
    TVXButton* ButtonN = nullptr;
    TVXButton* ButtonC = nullptr;
    TVXGrid* Grid = nullptr;
    TVXRadioButtonG* PatternClass[4] = {};
    TVXMemo* Memo1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class TFEditorItem;
    void ClassButton(int column);
    void BindTo(TVXDataObject* record);
    void ShowPopis(int32_t row);
    void EnableCommands(bool construction);
    QTreeWidgetItem* ElementNode(uint8_t konstrukce) const;
    QTreeWidgetItem* AddNode(TVXDataObject* record);
    QTreeWidgetItem* FindNode(const TVXDataObject* record) const;
    TFEditorItem* OpenDialog(TVXDataObject* record, int mode);
    static void Warn(const char* text);

    std::unique_ptr<TVXDataObject> working_;
    std::vector<QTreeWidgetItem*> elements_;
    std::vector<std::pair<int32_t, QString>> rows_; // the grid's purpose or type rows
    std::vector<QPointer<TFEditorItem>> dialogs_;
    bool filling_ = false;
    bool refill_ = false;
};

// The window of the run, null when none is open.
QPointer<TFEditorVybaveni>& WEditorVybaveni();

// Fills the tree for the current tab under the waiting message "Připravují se data pro Editor
// vybavení ...".
void ShowEditorVybaveni(TFEditorVybaveni* editor);

// The command "Editor vybavení": the window is made once (with the icon given, registered as a
// popup window and made active), then filled and shown.
TFEditorVybaveni* OpenEditorVybaveni(QWidget* parent, const QIcon& icon);

// The import/export dialog of the equipment editor (mode 0 import with the owner, 1 export),
// installed by the program; without it the commands do nothing.
std::function<int(int mode, QWidget* owner)>& EditorVybaveniExpImpHook();
