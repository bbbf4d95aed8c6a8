#pragma once
// TVXStatusBar: the main window's status bar with panels of fixed widths, so that the panel under
// the mouse can be found.

#include "VXWinControl.h"

#include <QStatusBar>

#include <deque>

class QLabel;

struct TStatusPanel {
    int32_t Index;
    int32_t Width;
    QLabel* Label;
};

class TVXStatusBar : public QStatusBar, public TVXComponent {
public:
    explicit TVXStatusBar(QWidget* parent = nullptr, TVXComponent* owner = nullptr);

    // Appends a panel of the given width in pixels; the new panel.
    TStatusPanel* AddPanel(int32_t width, const QString& text = {});
    int32_t PanelCount() const { return static_cast<int32_t>(panels_.size()); }
    TStatusPanel* Panel(int32_t index);
    void SetPanelText(int32_t index, const QString& text);
    QString PanelText(int32_t index) const;
    // The first panel whose right edge, the widths added from the first panel on, lies beyond x;
    // null beyond the last one. y is not used.
    TStatusPanel* GetPanelAtPos(int32_t x, int32_t y);

private:
    std::deque<TStatusPanel> panels_; // stable addresses
};
