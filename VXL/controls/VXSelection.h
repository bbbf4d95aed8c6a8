#pragma once
// TVXSelection: the choice control. It shows the text of the alternative whose code the bound
// item holds and lets the user pick another from a popup menu built from a choice table (groups
// as submenus, long levels split into columns or continued in "Další...", images beside the
// captions). A second mode chooses from a code-book table and writes the row's code text.
//
// The menu is built as a plain model first (TVXSelMenu) and shown one level at a time: a level
// without column breaks as a QMenu, a level with them as a popup of our own (QMenu cannot start
// a column at a given row).

#include "VXWinControl.h"

#include <QLineEdit>
#include <QPixmap>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class TVXImageList;
class TVXString;
struct BookCodeItem;
struct SelItem;

// The identifier of a submenu entry.
constexpr uint32_t SEL_MENU_SUBMENU_ID = 0xFFFF;

struct TVXSelMenu;

struct TVXSelMenuEntry {
    QString Caption;
    uint32_t Id = 0;   // the row index; SEL_MENU_SUBMENU_ID for a submenu
    uint32_t Data = 0; // the row's code
    bool ColumnBreak = false;
    int32_t Bitmap = -1; // index into the control's menu bitmaps; -1 none
    std::unique_ptr<TVXSelMenu> Submenu;
};

struct TVXSelMenu {
    std::vector<TVXSelMenuEntry> Entries;
    bool HasColumnBreaks() const;
    // The item data of the string entry with this identifier, submenus included.
    bool FindData(uint32_t id, uint32_t& data) const;
};

class TVXSelection : public QLineEdit, public TVXWinControl {
public:
    enum eSelectionIntType : uint8_t { itByte, itWord, itDWord, itInt8, itInt16, itInt32, itBookCode };

    explicit TVXSelection(QWidget* parent = nullptr, TVXComponent* owner = nullptr);
    ~TVXSelection() override;

    void SetParams(SelItem* table);
    void SetSpecParams(BookCodeItem* table);
    void UpdateParams();
    void SetFirst(bool check);
    uint32_t GetFirstId() const;
    void GetText(TVXString& text);
    void Launch();
    std::unique_ptr<TVXSelMenu> MyCreateMenu(uint32_t& index);
    bool FindTextA(TVXString* text, uint32_t code, uint32_t index);
    bool CreateText(TVXString* text, uint32_t code);
    void zahodMojeBitmapy();
    // A menu entry was chosen (its identifier).
    void MenuCommand(uint32_t id);

    void GetData() override;
    // value: a 32-bit unsigned code, or null for the current value.
    bool SetData(void* value, eSetOperation operation) override;
    void ChangeData(bool onLoad) override;
    void CopyFromPattern(TVXWinControl* pattern, int32_t n, bool flag) override;
    void CreateWnd() override;
    void Loaded() override;
    void SetActive() override;
    void SetEdited() override;
    void SetInactive() override;
    bool KillFocus(QWidget* receiving) override;
    void FocusGained(QWidget* previous) override;

    SelItem* ChoiceTable() const { return table_; }
    BookCodeItem* BookCodeTable() const { return bookTable_; }
    uint32_t CurrentValue() const { return value_; }
    // The model of the menu last built; null when none.
    const TVXSelMenu* MenuModel() const { return menu_.get(); }
    // The top level shown now, null when no menu is open.
    QWidget* MenuWidget() const;
    bool MenuShowing() const { return menuShowing_; }
    const std::vector<QPixmap>& MenuBitmaps() const { return bitmaps_; }
    // The text; an AutoWidth control fits its width to it.
    void SetText(const QString& text);

    // The process-wide column length of the menus (rows per screen height); -1 until the first
    // control's window is made. Tests may set it.
    static int32_t MenuColumnLength();
    static void SetMenuColumnLength(int32_t rows);
    // The overflow length of a level: the column length × 4 / 5.
    static int32_t OverflowLength();

    eSelectionIntType IntType = itByte;
    bool ResetData4Unknown = true;
    bool AlwaysChange = false;
    bool AlwaysSetParams = false;
    bool AutoWidth = true;
    bool EnableFullText = false;
    bool CaretInvisible = true;
    bool AutoEraseData = false;
    QPointer<TVXImageList> Images;
    int32_t MenuBreakCount = 0;

    std::function<void(TVXSelection* sender, int32_t arg)> OnExecute;
    std::function<void(TVXSelection* sender, uint32_t code)> OnChange;
    std::function<void(TVXSelection* sender, uint32_t value, bool onLoad)> OnChangeData;
    std::function<void(TVXSelection* sender, SelItem* table)> OnEraseData;
    std::function<void(TVXSelection* sender, BookCodeItem* table)> OnEraseSpecData;
    std::function<void(TVXSelection* sender)> OnSetParams;
    std::function<void(TVXSelection* sender, uint32_t code, bool& canChange)> OnCanChange;
    std::function<void(TVXSelection* sender)> OnResize;

    static const char* const UndoDescription;

protected:
    bool event(QEvent* e) override;
    void changeEvent(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void InheritedKeyPress(QKeyEvent* e) override { QLineEdit::keyPressEvent(e); }
    void WMKeyDown(QKeyEvent* e) override;
    void WMChar(QKeyEvent*) override {}
    void WMPaste() override {}
    void WMCut() override {}
    TVXUndoState* SaveUndoState() override;
    void ApplyUndoState(TVXUndoItem* entry) override;

private:
    std::unique_ptr<TVXSelMenu> BuildLevel(const SelItem* table, uint32_t& index);
    QWidget* ShowLevel(const TVXSelMenu* level, QWidget* parent);
    void MenuClosed();
    void DestroyMenu();
    void EraseTable();
    void EraseBookTable();
    uint32_t BookRowCount() const;
    bool IsPattern() const { return ControlMaster && ControlFunction == cfGridPattern; }
    // The bound item read by IntType (Int8 and Int16 sign-extended).
    uint32_t ReadItem(TVXDataObject* data, const char* path) const;
    uint32_t NotGiven() const;
    void FitWidth();
    void UpdateMargin();

    SelItem* table_ = nullptr;
    BookCodeItem* bookTable_ = nullptr;
    bool tableShared_ = false;
    uint32_t value_ = 0xFFFFFFFF;
    std::unique_ptr<TVXSelMenu> menu_;
    QPointer<QWidget> menuWidget_;
    bool menuShowing_ = false;
    std::vector<QPixmap> bitmaps_;
};
