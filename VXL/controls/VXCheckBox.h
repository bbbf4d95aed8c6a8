#pragma once
// TVXCheckBox: a check box bound to a Bool item, or to a Byte, Word or Dword item as a whole value
// or as one bit. Every change of the check state (a click, Space, the box's keys, SetChecked)
// passes one entry that writes the item before the state changes, with undo.

#include "VXWinControl.h"

#include <QCheckBox>

#include <functional>

enum eTextAlignment : uint8_t { taLeft, taRight };
enum eCheckAlignment : uint8_t { caTop, caCenter, caBottom };

class TVXCheckBox : public QCheckBox, public TVXWinControl {
public:
    // The box's own item types (not those of the integer edit).
    enum eIntType : uint8_t { itBool, itByte, itWord, itDword };

    explicit TVXCheckBox(QWidget* parent = nullptr, TVXComponent* owner = nullptr);

    bool GetChecked() const { return isChecked(); }
    void SetChecked(bool value);
    void SetTextAlignment(eTextAlignment value);
    void SetCheckAlignment(eCheckAlignment value);

    void GetData() override;
    // value: a bool, or null for the shown state.
    bool SetData(void* value, eSetOperation operation) override;
    void ChangeData(bool onLoad) override;
    void CopyFromPattern(TVXWinControl* pattern, int32_t n, bool flag) override;
    void CreateWnd() override;
    void SetActive() override;
    void SetInactive() override;
    bool KillFocus(QWidget* receiving) override;
    void FocusGained(QWidget* previous) override;

    eTextAlignment TextAlignment = taLeft;
    eCheckAlignment CheckAlignment = caCenter;
    int32_t BitNr = -1;
    eIntType IntType = itBool;
    std::function<void(TVXCheckBox* sender, bool state, bool onLoad)> OnChangeData;
    std::function<void(TVXCheckBox* sender)> OnCheckChanged;

    static const char* const UndoDescription;

protected:
    bool event(QEvent* e) override;
    void changeEvent(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void nextCheckState() override;
    void InheritedKeyPress(QKeyEvent* e) override { QCheckBox::keyPressEvent(e); }
    void WMKeyDown(QKeyEvent* e) override;
    TVXUndoState* SaveUndoState() override;
    void ApplyUndoState(TVXUndoItem* entry) override;

private:
    // The check-state entry: the user's changes and SetChecked all come here.
    void CheckStateMessage(bool state);
    bool IsPattern() const { return ControlMaster && ControlFunction == cfGridPattern; }
    // The mask of BitNr in the item's width; 0 when the bit lies beyond it.
    uint32_t BitMask() const;
    bool created_ = false;
    bool fromData_ = false;
    bool programmatic_ = false;
};
