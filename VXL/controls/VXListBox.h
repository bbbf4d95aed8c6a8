#pragma once
// TVXListBox: an owner-drawn list of text lines for dialogs and tool windows. A line carries a
// 32-bit item value: for plain and image lines its own value in bits 0-15, an image index in bits
// 16-23 and a font selector in bits 24-31; for icon lines the icon's number in the control's icon
// table. The list binds no item; one untyped user pointer may be kept per line position. Up on the
// first line and Down on the last hand the focus to the neighbouring control; Ctrl or
// SelectOnMouseMove with a button held drags a line within the list (right button: a copy).

#include "VXWinControl.h"

#include <QFont>
#include <QIcon>
#include <QListWidget>

#include <functional>
#include <map>
#include <vector>

class TVXImageList;

// The role of a line's 32-bit item value.
constexpr int VXListValueRole = Qt::UserRole + 1;

class TVXListBox : public QListWidget, public TVXWinControl {
public:
    enum eType : uint8_t { tStrings, tIcons, tImageList };
    enum eListBoxStyle : uint8_t { lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable };

    explicit TVXListBox(QWidget* parent = nullptr, TVXComponent* owner = nullptr);
    ~TVXListBox() override;

    // Lines. Each answers the new line's index.
    int32_t AddString(const QString& text);
    int32_t AddItem(const QString& text, uint16_t value, uint16_t image);
    int32_t AddItem(const QString& text, uint16_t value, uint8_t image, uint8_t font);
    int32_t AddIcon(const QString& text, const QIcon& icon);
    // The icon read from the file at 32 × 32.
    int32_t AddIcon(const QString& text, const QString& fileName);
    // The icon of the program's resources (":/name").
    int32_t AddIconFromResource(const QString& text, const QString& name);
    void UpdateItem(const QString& text, uint16_t value, uint16_t image);
    // itemValue 0xFFFFFFFF keeps the line's value.
    bool ChangeItem(int32_t index, const QString& text, uint32_t itemValue);
    bool ChangeItemData(int32_t index, uint32_t itemValue);
    bool DeleteItem(int32_t index);
    bool SwapItems(int32_t a, int32_t b);
    bool CopyItem(int32_t from, int32_t to);
    void Clear();
    // The pointers belong to positions; the list never frees what they point to.
    bool SetUserData(int32_t index, void* pointer);
    void* GetUserData(int32_t index) const;

    // Reading.
    int32_t GetCount() const { return count(); }
    int32_t GetCurSel() const;
    QString GetItemText(int32_t index) const;
    QString GetCurSelText() const;
    uint32_t GetItemData(int32_t index) const;
    uint32_t GetCurSelData() const;
    // In viewport coordinates; -1 when no line lies there.
    int32_t ItemUnderPoint(int32_t x, int32_t y) const;
    // Adds up the line heights from line 0 until they exceed y; the count when y lies below all.
    int32_t ItemAtPos(int32_t x, int32_t y) const;
    const QIcon& Icon(int32_t number) const;
    // The drawn height of a line.
    int32_t LineHeight(int32_t index) const;

    // -1 clears the selection; OnSelect fires when a line was selected. The window's answer: the
    // index, or -1 on failure and for -1.
    int32_t SetCurSel(int32_t index, bool toTop = false);
    void PerformAutoSizing();

    void SetImages(TVXImageList* images);
    void SetImagesSelected(TVXImageList* images);
    void SetType(eType value);
    void SetFont2(const QFont& font, uint32_t color);
    // These only store; they take effect when the window is created.
    void SetSorted(bool value) { Sorted = value; }
    void SetStyle(eListBoxStyle value) { Style = value; }
    void SetAutoWidth(bool value) { AutoWidth = value; }
    void SetAutoHeight(bool value) { AutoHeight = value; }
    void SetVScroll(bool value) { VScrollBar = value; }
    void SetHScroll(bool value) { HScrollBar = value; }
    void SetSelectOnMouseMove(bool value) { SelectOnMouseMove = value; }

    void CreateWnd() override;
    bool KillFocus(QWidget* receiving) override;
    void FocusGained(QWidget* previous) override;

    QPointer<TVXImageList> Images;
    QPointer<TVXImageList> ImagesSelected;
    bool SelectOnMouseMove = false;
    bool AutoHeight = false;
    bool AutoWidth = false;
    bool HScrollBar = false;
    bool VScrollBar = false;
    bool HideSelection = false;
    eListBoxStyle Style = lbStandard;
    QFont Font2;
    uint32_t Font2Color = 0;
    eType Type = tIcons;
    int32_t ImageWidth = 16;
    int32_t IconLineHeight = 16;
    bool Sorted = false;

    // OnSelChange is kept for the forms; nothing fires it.
    std::function<void(TVXListBox*sender)> OnSelChange, OnEnterDown, OnClear;
    std::function<void(TVXListBox* sender, int32_t index)> OnSelected;

protected:
    bool event(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;
    void InheritedKeyPress(QKeyEvent* e) override { QListWidget::keyPressEvent(e); }
    void WMKeyDown(QKeyEvent* e) override;
    void WMChar(QKeyEvent* e) override;

private:
    int32_t InsertAt(const QString& text) const;
    int32_t Insert(int32_t index, const QString& text, uint32_t value);
    void Drop(const QPoint& pos);
    void CheckAutoWidth(const QString& text, const QFont& font);
    friend class TListBoxDelegate;

    std::map<int32_t, void*> userData_;
    std::vector<QIcon> icons_;
    // The selection changes made by the program fire no OnSelect of the window's own.
    int quiet_ = 0;
    bool keyDone_ = false;
    // A drag armed by a press, started once the mouse moved 4 pixels.
    bool dragArmed_ = false;
    bool dragging_ = false;
    bool dragCopy_ = false;
    QPoint dragStart_;
};
