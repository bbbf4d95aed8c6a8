#pragma once
// Option choices: TVXGroupBox binds one integer item to the Index of the radio button chosen in
// it; TVXRadioButton only tells its group box which Index the user chose; TVXGroupBoxEx makes its
// radio buttons from a choice table or from the option rows of an adjustment description.

#include "VXWinControl.h"

#include <QGroupBox>
#include <QRadioButton>

#include <functional>

struct SelItem;
struct TUpravyItem;

class TVXGroupBox : public QGroupBox, public TVXWinControl {
public:
    enum eIntType : uint8_t { itByte, itWord, itDWord, itInt8, itInt16, itInt32 };

    explicit TVXGroupBox(QWidget* parent = nullptr, TVXComponent* owner = nullptr);

    // The Index of the first checked radio button; 0 when none is.
    int32_t GetCurSel() const;
    // Checks the buttons whose Index is value and unchecks the others; whether one has it. False
    // and nothing changed before the window exists.
    bool SetCurSel(int32_t value);
    void SetHideBorder(bool value);
    int32_t CurrentValue() const { return value_; }

    void GetData() override;
    // value: a 32-bit signed value, or null for the current one.
    bool SetData(void* value, eSetOperation operation) override;
    void ChangeData(bool onLoad) override;
    void CreateWnd() override;

    eIntType IntType = itByte;
    bool AllowUncheck = false;
    bool HideBorder = false;
    int32_t NoDataDefault = 0;
    std::function<void(TVXGroupBox* sender, int32_t value, bool flag)> OnChangeData;
    std::function<void(TVXGroupBox* sender, int32_t value, bool& valid)> OnValidate;

    static const char* const UndoDescription;

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void InheritedKeyPress(QKeyEvent* e) override { QGroupBox::keyPressEvent(e); }
    TVXUndoState* SaveUndoState() override;
    void ApplyUndoState(TVXUndoItem* entry) override;
    // The selection-change message of a radio button.
    void OnWM_SelectChange(int32_t value);

private:
    int32_t value_ = 0;
    bool created_ = false;
    bool read_ = false;
};

// A radio button of a group box: it never checks itself; the group box checks it.
class TVXRadioButton : public QRadioButton, public TVXWinControl {
public:
    explicit TVXRadioButton(QWidget* parent = nullptr, TVXComponent* owner = nullptr);

    bool IsChecked() const { return isChecked(); }
    void SetAutoHeight(bool value);
    // The height of the caption wrapped to Width - 19.
    int32_t MeasuredHeight() const;
    void SetText(const QString& text);

    void SetActive() override;
    void SetInactive() override;
    void CreateWnd() override;
    bool KillFocus(QWidget* receiving) override;
    void FocusGained(QWidget* previous) override;

    int32_t Index = 0;
    bool AutoHeight = false;

protected:
    bool event(QEvent* e) override;
    void nextCheckState() override {}
    // The whole control answers a click, not only the indicator and the caption.
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void InheritedKeyPress(QKeyEvent* e) override { QRadioButton::keyPressEvent(e); }
    void WMKeyDown(QKeyEvent* e) override;

private:
    void SendSelectChange();
    void FitHeight();
};

class TVXGroupBoxEx : public TVXGroupBox {
public:
    explicit TVXGroupBoxEx(QWidget* parent = nullptr, TVXComponent* owner = nullptr);

    // The buttons anew from a choice table (the row's code is the Index) or from the option rows
    // of an adjustment description (the position is the Index); the number made.
    int32_t SetItems(SelItem* table);
    int32_t SetItems(const TUpravyItem* rows);
    void SetAutoRadioHeight(bool value);
    void SetAutoHeight(bool value);
    SelItem* Items() const { return table_; }

    std::function<void(TVXGroupBoxEx* sender, SelItem* previous)> OnEraseData;
    bool AutoRadioHeight = false;
    bool AutoHeight = true;

private:
    void RemoveButtons();
    TVXRadioButton* AddButton(const char* caption, int32_t index);
    SelItem* table_ = nullptr;
};

// A radio button bound by itself to a Bool or Byte item, the pattern of a grid column.
class TVXRadioButtonG : public QRadioButton, public TVXWinControl {
public:
    enum eIntType : uint8_t { itByte, itBool };

    explicit TVXRadioButtonG(QWidget* parent = nullptr, TVXComponent* owner = nullptr);

    bool GetChecked();
    bool GetCheck() const { return isChecked(); }
    // Shows the state and writes it.
    void SetChecked(bool value);
    // Shows the state, writes it and asks the grid to commit its cell.
    void SetCheck(bool value);
    void SetChecked();
    void SetIndex(int32_t value) { Index = value; }
    void Click();

    void GetData() override;
    // value: a byte, or null for the shown state.
    bool SetData(void* value, eSetOperation operation) override;
    void CopyFromPattern(TVXWinControl* pattern, int32_t n, bool flag) override;
    void SetActive() override;
    void SetInactive() override;
    void CreateWnd() override;
    bool KillFocus(QWidget* receiving) override;
    void FocusGained(QWidget* previous) override;

    int32_t Index = 0;
    eIntType IntType = itByte;
    bool AllowUncheck = false;
    std::function<void(TVXRadioButtonG* sender, bool state, bool flag)> OnChangeData;

protected:
    bool event(QEvent* e) override;
    void nextCheckState() override {}
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent*) override {}
    void paintEvent(QPaintEvent* e) override;
    void InheritedKeyPress(QKeyEvent* e) override { QRadioButton::keyPressEvent(e); }
    void WMKeyDown(QKeyEvent* e) override;

private:
    // The value an itByte button writes when checked.
    uint8_t OwnByte() const { return Index == 0 ? 1 : static_cast<uint8_t>(Index); }
    bool last_ = false;
};
