#pragma once
// TVXStatusBar: the main window's status bar with panels of fixed widths, laid side by side from
// the bar's left edge without gaps, so that the panel under the mouse can be found from the widths
// alone. An owner-drawn panel is painted by the bar's draw event in the panels' coordinates.

#include "VXWinControl.h"

#include <QStatusBar>

#include <deque>
#include <functional>

class QLabel;
class QPainter;

enum TStatusPanelStyle : uint8_t { psText = 0, psOwnerDraw = 1 };

struct TStatusPanel {
    int32_t Index;
    int32_t Width;
    QLabel* Label;
    TStatusPanelStyle Style = psText;
    // The left edge in the panels' coordinates (the widths of the panels before it).
    int32_t Left = 0;
};

class TVXStatusBar : public QStatusBar, public TVXComponent {
public:
    explicit TVXStatusBar(QWidget* parent = nullptr, TVXComponent* owner = nullptr);

    // Appends a panel of the given width in pixels; the new panel.
    TStatusPanel* AddPanel(int32_t width, const QString& text = {},
                           Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter,
                           TStatusPanelStyle style = psText);
    // Removes every panel.
    void ClearPanels();
    // Between the two the panels are rebuilt without being shown half done.
    void BeginUpdate();
    void EndUpdate();
    int32_t PanelCount() const { return static_cast<int32_t>(panels_.size()); }
    // Counts the clearings of the panels, so that a writer can tell whether its panels still stand.
    uint32_t PanelGeneration() const { return generation_; }
    TStatusPanel* Panel(int32_t index);
    void SetPanelText(int32_t index, const QString& text);
    QString PanelText(int32_t index) const;
    // The first panel whose right edge, the widths added from the first panel on, lies beyond x;
    // null beyond the last one. y is not used.
    TStatusPanel* GetPanelAtPos(int32_t x, int32_t y);
    // The width the panels may take.
    int32_t ClientWidth() const;
    // Repaints the panels.
    void Repaint();

    // The painter stands at the panels' origin and is clipped to the panel.
    std::function<void(TVXStatusBar* sender, TStatusPanel* panel, QPainter& painter)> OnDrawPanel;
    // x and y in the panels' coordinates.
    std::function<void(TVXStatusBar* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x,
                       int y)>
        OnMouseDown;

protected:
    void mousePressEvent(QMouseEvent* e) override;

private:
    void Place();
    QWidget* strip_;
    std::deque<TStatusPanel> panels_; // stable addresses
    uint32_t generation_ = 0;
};
