#pragma once
// TVXDoubleEdit: the one-line edit of a Double item. It takes a number or an arithmetic expression,
// rounds it to its decimals, checks it against its bounds (or OnValidate), writes it and shows it
// in the user's number format.

#include "VXValueEdit.h"

#include <functional>

class TVXDoubleEdit : public TVXValueEdit {
public:
    explicit TVXDoubleEdit(QWidget* parent = nullptr, TVXComponent* owner = nullptr);

    void GetData() override;
    // value: a double, or null for the edit's text.
    bool SetData(void* value, eSetOperation operation) override;
    void ChangeData(bool onLoad) override;
    void CopyFromPattern(TVXWinControl* pattern, int32_t n, bool flag) override;
    void CreateWnd() override;

    QString FormatValue(double value) const;
    virtual bool IsAllowedChar(char c) const;
    void SetMinValue(double v) { MinValue = v; }
    void SetMaxValue(double v) { MaxValue = v; }
    void SetDecimalPlaces(int32_t v) { DecimalPlaces = v; }
    // Whether x lies within the bounds (always, when none are set); else the message says the range.
    bool WithinBounds(double x, TVXString& message) const;
    // floor(x * 10^n + 0.5) / 10^n; NaN stays NaN.
    static double RoundTo(double x, int32_t decimals);

    std::function<void(TVXDoubleEdit* sender, double value, bool onLoad)> OnChangeData;
    std::function<void(TVXDoubleEdit* sender, double value, TVXString& message, bool& valid)> OnValidate;
    int32_t DecimalPlaces = 0;
    bool DecimalPlacesFixed = false;
    double MinValue = 0;
    double MaxValue = 0;

protected:
    void ReplayValue(const QString& saved) override;
};
