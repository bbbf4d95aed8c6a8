#pragma once
// TVXColorPick: a button that shows a colour (0x00BBGGRR) and, when editable, lets the user choose
// another in the system colour dialog. All pickers share one dialog. Bound to a data item, the
// colour is that item's 32-bit value.

#include "VXButton.h"

#include <QIcon>

#include <functional>

class QColorDialog;

class TVXColorPick : public TVXButton {
public:
    explicit TVXColorPick(QWidget* parent = nullptr, TVXComponent* owner = nullptr);
    ~TVXColorPick() override;

    void SetPickedColor(uint32_t color);
    void SetEditable(bool editable);
    // Editable: the colour dialog first; then the button's own click.
    void Click();
    void GetData() override;

    uint32_t PickedColor = 0;
    bool Editable = false;
    std::function<void(TVXColorPick* sender)> OnColorChanged;

    static QColor ToQColor(uint32_t color);
    static uint32_t FromQColor(const QColor& color);
    // The shared dialog while any picker lives, else null.
    static QColorDialog* SharedDialog();
    // Runs the dialog in place of its exec (for tests); answers whether the user confirmed.
    static std::function<bool(QColorDialog* dialog)> ExecHook;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QIcon icon_;
};
