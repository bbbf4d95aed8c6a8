#pragma once
// TVXScrollBox: the scroll area of a data form, the area within which the page, Home and End keys
// move the focus; a control that receives the focus is scrolled into view with a margin.
// TVXPanel: the bevelled panel, usually a row of a data form, that keeps the auto-sized frames
// owning it fitted to their contents.

#include "VXWinControl.h"

#include <QFrame>
#include <QScrollArea>

#include <cstdint>

class TVXScrollBox : public QScrollArea, public TVXComponent {
public:
    explicit TVXScrollBox(TVXComponent* owner, QWidget* parent = nullptr);
    ~TVXScrollBox() override;

    // The room kept around a control scrolled into view (and beyond the last control).
    int32_t HorzMargin = 12;
    int32_t VertMargin = 24;

    // The window creation: marker and navigation mark again (a stored Tag is replaced).
    void CreateWindowHandle();
    // Scrolls so that the child is in view with the margins.
    void ScrollInView(QWidget* child);
    // The widget that holds the scroll box's controls.
    QWidget* Content() const { return widget(); }
    // The content takes the extent of its controls plus the margins (at least the visible area).
    void FitContent();
    QScrollArea* ScrollArea() const override { return const_cast<TVXScrollBox*>(this); }
    QWidget* ClientWidget() const override { return viewport(); }

protected:
    // The wheel scrolls by the vertical bar's step per notch and is never passed on.
    void wheelEvent(QWheelEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};
