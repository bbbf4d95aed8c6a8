#pragma once
// TVXComboBox: a combo box bound to a text item (Reference, the edit field's text) and an integer
// item (ReferenceInt, the chosen item's value). Items carry a 32-bit value; they may be drawn with
// an image of an image list or an icon of the control's own icon table. TVXSimpleComboBox: a plain
// combo box that tells when its list closes.

#include "VXWinControl.h"

#include <QComboBox>
#include <QIcon>

#include <functional>
#include <vector>

class TVXImageList;
class TVXString;

// The role of an item's 32-bit value.
constexpr int VXComboValueRole = Qt::UserRole + 1;

class TVXComboBox : public QComboBox, public TVXWinControl {
public:
    enum eIntType : uint8_t { itByte, itWord, itDWord, itInt8, itInt16, itInt32 };
    enum eType : uint8_t { tStrings, tIcons, tImageList };

    explicit TVXComboBox(QWidget* parent = nullptr, TVXComponent* owner = nullptr);
    ~TVXComboBox() override;

    int AddString(const QString& text);
    // Item value = value + image × 65536.
    int AddItem(const QString& text, uint16_t value, uint16_t image);
    // The item's value is the icon's number in the control's icon table.
    int AddIcon(const QString& text, const QIcon& icon);
    // The icon read from the file at 32 × 32.
    int AddIcon(const QString& text, const QString& fileName);
    void ResetContent();
    int GetCount() const { return count(); }
    int GetCurSel() const { return currentIndex(); }
    // Without an event.
    void SetCurSel(int index);
    QString GetCurSelText() const;
    // The low 16 bits of the chosen item's value; 0xFFFF when none is chosen.
    uint16_t GetSelIndex() const;
    uint32_t ItemValue(int index) const;
    const QIcon& Icon(int number) const;
    void SetDroppedWidth(int width);
    int GetDroppedWidth() const;
    // The list shows all items at once.
    void AdjustDropDown();
    bool CursorOnBegin() const;
    bool CursorOnEnd() const;
    bool ListOpen() const { return listOpen_; }
    void ToggleList();

    void SetType(eType value);
    void SetImages(TVXImageList* images);

    void GetData() override;
    // value: a text, or null for the window text. Always runs SetDataInt afterwards.
    bool SetData(void* value, eSetOperation operation) override;
    bool SetDataInt();
    void SetActive() override;
    void SetEdited() override;
    void SetInactive() override;
    bool KillFocus(QWidget* receiving) override;
    void FocusGained(QWidget* previous) override;
    void CopyFromPattern(TVXWinControl* pattern, int32_t n, bool flag) override;
    bool ResizeControl(int32_t xPercent, int32_t yPercent) override;
    void CreateWnd() override;

    void showPopup() override;
    void hidePopup() override;

    bool Sorted = false;
    bool WriteInEdit = false;
    QPointer<TVXImageList> Images;
    int32_t ItemHeight = 16;
    int32_t ImageWidth = 16;
    eIntType IntType = itByte;
    eType Type = tStrings;
    QString ReferenceInt;
    bool allowedNaN = false;

    std::function<void(TVXComboBox*sender)> OnDropDown, OnSelChange, OnEnterDown;
    std::function<void(TVXComboBox* sender, int32_t index)> OnSelected;
    std::function<void(TVXComboBox* sender, const char* text, TVXString& message, bool& valid)> OnValidate;
    std::function<void(TVXComboBox* sender, const char* text, bool flag)> OnChangeData;
    std::function<void(TVXComboBox* sender, uint32_t value, bool flag)> OnChangeDataInt;

protected:
    bool event(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void InheritedKeyPress(QKeyEvent* e) override { QComboBox::keyPressEvent(e); }
    void WMKeyDown(QKeyEvent* e) override;

private:
    int InsertAt(const QString& text) const;
    // The edit field's keys reported to the control as WM_EDITKEYDOWN, WM_EDITCHAR and
    // WM_COMBOEDITED; true when the key goes no further.
    bool EditFieldKey(QKeyEvent* k);
    intptr_t EditKeyDown(int key, Qt::KeyboardModifiers mods);
    bool FromOwnList(const QWidget* w) const;
    std::vector<QIcon> icons_;
    bool listOpen_ = false;
};

class TVXSimpleComboBox : public QComboBox {
public:
    explicit TVXSimpleComboBox(QWidget* parent = nullptr);

    // Sets the index (the selection changes only when it differs), then OnChange in every case.
    void SelectItem(int index);
    void hidePopup() override;

    std::function<void(TVXSimpleComboBox* sender)> OnChange;
    // The list closed, with or without a choice.
    std::function<void(TVXSimpleComboBox* sender)> OnSelectionEnd;
};
