#pragma once
// TVXScrollBox: the scroll area of a data form, the area within which the page, Home and End keys
// move the focus; a control that receives the focus is scrolled into view with a margin.
// TVXPanel: the bevelled panel, usually a row of a data form, that keeps the auto-sized frames
// owning it fitted to their contents.

#include "VXAlignment.h"
#include "VXWinControl.h"

#include <QFrame>
#include <QScrollArea>

class QPainter;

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

enum TBevelCut : uint8_t { bvNone, bvLowered, bvRaised, bvSpace };

class TVXPanel : public QFrame, public TVXWinControl {
public:
    explicit TVXPanel(QWidget* parent = nullptr, TVXComponent* owner = nullptr);
    ~TVXPanel() override;

    void SetTransparent(bool value);
    void SetAlignment(TAlignment value);
    void SetBevelInner(TBevelCut value);
    void SetBevelOuter(TBevelCut value);
    void SetBevelWidth(int32_t value);
    void SetBorderWidth(int32_t value);
    void SetBorderStyle(TFormBorderStyle value);
    void SetCaption(const QString& caption);
    QString Caption() const { return caption_; }
    // The area in which child controls are aligned: inside the border and the bevels.
    QRect ClientRect() const;
    // A locked panel does not answer as a tool control.
    bool IsToolControl() const { return !Locked; }
    // Every auto-sized library frame up the owner chain takes the height of its contents.
    void ResizeFrame();
    // The panel's look, painted into painter over the widget's rectangle.
    void Paint(QPainter& painter);

    TBevelCut BevelInner = bvNone;
    TBevelCut BevelOuter = bvRaised;
    int32_t BevelWidth = 1;
    int32_t BorderWidth = 0;
    TFormBorderStyle BorderStyle = bsNone;
    bool FullRepaint = true;
    bool Locked = false;
    // The panel's own flags (they hide the control base's of the same names).
    TAlignment Alignment = taCenter;
    bool Transparent = false;

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void InheritedKeyPress(QKeyEvent* e) override { QFrame::keyPressEvent(e); }

private:
    void Realign();
    // The panel inside its window border.
    QRect FrameInside() const;
    QString caption_;
};
