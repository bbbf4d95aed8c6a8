#pragma once
// TVXExpEdit: a quantity typed as an arithmetic expression, stored as an Expression item, with
// its value shown beside it through a pattern such as "= % m2". The control is a frame-less
// container of an inner text edit (TVXStringEditExp), whose binding it takes over, and a label.

#include "VXStringEdit.h"
#include "VXWinControl.h"

#include <QWidget>

#include <functional>

class TVXExpEdit;
class TVXLabel;

// The pattern with its first "%" replaced by the value of the expression ("%.*f", "." as the
// decimal point), or by "???" for an error or an empty text; empty for a null pattern or one
// without "%".
TVXString ExpressionResultText(const char* text, const char* pattern, uint8_t decimals);

class TVXStringEditExp : public TVXStringEdit {
public:
    explicit TVXStringEditExp(QWidget* parent = nullptr, TVXComponent* owner = nullptr);

    // Inside a TVXExpEdit: the parent's; otherwise nothing (SetData accepts).
    void GetData() override;
    bool SetData(void* value, eSetOperation operation) override;
    void CreateWnd() override;

protected:
    void WMChar(QKeyEvent* e) override;
    void WMPaste() override;
    void ReplayValue(const QString& saved) override;

private:
    TVXExpEdit* Host() const;
};

class TVXExpEdit : public QWidget, public TVXWinControl {
public:
    explicit TVXExpEdit(QWidget* parent = nullptr, TVXComponent* owner = nullptr);
    ~TVXExpEdit() override;

    void GetData() override;
    // value: an expression text, or null for the inner edit's text.
    bool SetData(void* value, eSetOperation operation) override;
    void CopyFromPattern(TVXWinControl* pattern, int32_t n, bool flag) override;
    void Loaded() override;
    void CreateWnd() override;
    bool KillFocus(QWidget* receiving) override;

    void WriteLabelResult();
    void SetResultText(const TVXString& pattern) { ResultText = pattern; }
    void SetDecimalPlaces(int32_t decimals) { DecimalPlaces = decimals; }
    void SetEditWidth(int32_t width);
    int32_t GetEditWidth() const;

    TVXStringEditExp* Edit() const { return edit_; }
    TVXLabel* Label() const { return label_; }

    int32_t DecimalPlaces = 0;
    std::function<void(TVXExpEdit* sender, double value, bool flag)> OnChangeData;
    TVXString ResultText;

protected:
    bool event(QEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void InheritedKeyPress(QKeyEvent* e) override;

private:
    TVXLabel* label_;
    TVXStringEditExp* edit_;
};
