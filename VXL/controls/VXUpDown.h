#pragma once
// TVXUpDown: a pair of arrow buttons beside an integer or number edit; each press steps the edit's
// item (or, unbound, its text) by Step, clamped to the item type and the edit's range.

#include "VXWinControl.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class TVXUpDown : public QWidget, public TVXWinControl {
public:
    explicit TVXUpDown(QWidget* parent = nullptr, TVXComponent* owner = nullptr);

    // Only an integer or number edit is taken; the up-down moves to its right edge.
    void SetAssociate(QWidget* control);
    void SetStep(double step) { Step = step; }
    // One step in the direction of the pressed half.
    void Klik();
    uint8_t PressedHalf() const { return pressed_; }

    QPointer<QWidget> Associate;
    double Step = 0;
    // Replaces the stepping: 1 the upper half, 2 the lower.
    std::function<void(TVXUpDown* sender, uint8_t half)> OnUpDown;

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void InheritedKeyPress(QKeyEvent* e) override { QWidget::keyPressEvent(e); }

private:
    void Press(int y);
    uint8_t pressed_ = 0;
};
