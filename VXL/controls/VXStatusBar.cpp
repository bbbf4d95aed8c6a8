/*
 * Keeps a row of fixed-width panels as labels on one child strip, each placed at the sum of the
 * widths before it. AddPanel appends a panel and Place sets the geometry, which is set again
 * whenever the strip is resized. Drawing, clicks and GetPanelAtPos share one coordinate system
 * that starts at the strip's left edge. A rebuild runs BeginUpdate, ClearPanels, AddPanel for each
 * panel, then EndUpdate; ClearPanels ends the life of the panel pointers handed out before it.
 */
#include "VXStatusBar.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace {

// A panel label that the bar's draw event paints.
class OwnerDrawnPanel : public QLabel {
public:
    OwnerDrawnPanel(TVXStatusBar* bar, QWidget* parent) : QLabel(parent), bar_(bar) {}
    TStatusPanel* Panel = nullptr;

protected:
    void paintEvent(QPaintEvent* e) override {
        // Calls QFrame rather than QLabel, so the sunken frame is drawn but no label content. The
        // clip is set before the shift, in the label's own coordinates; after it a handler drawing
        // at x = 120 for a panel with Left 120 hits the label's left edge.
        QFrame::paintEvent(e);
        if (!Panel || !bar_->OnDrawPanel) return;
        QPainter painter(this);
        painter.setClipRect(rect());
        painter.translate(-Panel->Left, 0);
        bar_->OnDrawPanel(bar_, Panel, painter);
    }

private:
    TVXStatusBar* bar_;
};

// The panels' strip: places them again whenever the bar's layout resizes it.
class PanelStrip : public QWidget {
public:
    explicit PanelStrip(QWidget* parent, std::function<void()> placed)
        : QWidget(parent), placed_(std::move(placed)) {}

protected:
    void resizeEvent(QResizeEvent* e) override {
        QWidget::resizeEvent(e);
        placed_();
    }

private:
    std::function<void()> placed_;
};

} // namespace

TVXStatusBar::TVXStatusBar(QWidget* parent, TVXComponent* owner)
    : QStatusBar(parent), TVXComponent(this, owner) {
    Tag = TAG_VX_STATUSBAR;
    setSizeGripEnabled(false);
    setContentsMargins(0, 0, 0, 0);
    setStyleSheet(QStringLiteral("QStatusBar::item { border: none; margin: 0px; }"));
    // The panels sit on one strip of their own, placed by their widths rather than by a layout
    // with gaps.
    strip_ = new PanelStrip(this, [this] { Place(); });
    strip_->setObjectName("PanelStrip");
    strip_->setMinimumHeight(fontMetrics().height() + 6);
    addWidget(strip_, 1);
}

TStatusPanel* TVXStatusBar::AddPanel(int32_t width, const QString& text, Qt::Alignment alignment,
                                     TStatusPanelStyle style) {
    QLabel* label = style == psOwnerDraw ? new OwnerDrawnPanel(this, strip_) : new QLabel(strip_);
    // Clicks go to the bar.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (style == psText) label->setText(text);
    label->setAlignment(alignment);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setContentsMargins(2, 0, 2, 0);
    const int32_t w = std::max(0, width);
    // Panels of widths 100 and 50 put the third one at 150.
    const int32_t left = panels_.empty() ? 0 : panels_.back().Left + panels_.back().Width;
    panels_.push_back({static_cast<int32_t>(panels_.size()), w, label, style, left});
    // The pointer is taken after push_back; a deque keeps its elements' addresses when it grows at
    // the end, so it holds until ClearPanels.
    if (style == psOwnerDraw) static_cast<OwnerDrawnPanel*>(label)->Panel = &panels_.back();
    // The text stays with the panel for the owner-drawn one too, so it can be recognised.
    label->setProperty("panelText", text);
    Place();
    if (updatesEnabled()) label->show();
    return &panels_.back();
}

void TVXStatusBar::ClearPanels() {
    for (TStatusPanel& p : panels_)
        delete p.Label;
    panels_.clear();
    ++generation_;
}

void TVXStatusBar::BeginUpdate() {
    strip_->setUpdatesEnabled(false);
}

void TVXStatusBar::EndUpdate() {
    // A child added to a parent that is already visible stays hidden until shown, hence the
    // explicit show before painting resumes.
    for (TStatusPanel& p : panels_)
        p.Label->show();
    strip_->setUpdatesEnabled(true);
    strip_->update();
}

TStatusPanel* TVXStatusBar::Panel(int32_t index) {
    return index >= 0 && index < PanelCount() ? &panels_[static_cast<size_t>(index)] : nullptr;
}

void TVXStatusBar::SetPanelText(int32_t index, const QString& text) {
    if (TStatusPanel* p = Panel(index)) {
        p->Label->setProperty("panelText", text);
        if (p->Style == psText) p->Label->setText(text);
    }
}

QString TVXStatusBar::PanelText(int32_t index) const {
    return index >= 0 && index < PanelCount()
               ? panels_[static_cast<size_t>(index)].Label->property("panelText").toString()
               : QString();
}

// With widths 100 and 50, x = 99 gives the first panel, x = 100 the second and x = 150 null. A
// negative x gives the first panel. The sum is 64-bit so that wide panels can't overflow it.
TStatusPanel* TVXStatusBar::GetPanelAtPos(int32_t x, int32_t) {
    int64_t right = 0;
    for (TStatusPanel& p : panels_) {
        right += p.Width;
        if (right > x) return &p;
    }
    return nullptr;
}

int32_t TVXStatusBar::ClientWidth() const {
    return width();
}

void TVXStatusBar::Repaint() {
    strip_->update();
    for (TStatusPanel& p : panels_)
        p.Label->update();
}

void TVXStatusBar::mousePressEvent(QMouseEvent* e) {
    if (OnMouseDown) {
        // The event's position is relative to the bar; mapping it to the strip makes x usable in
        // GetPanelAtPos.
        const QPoint at = strip_->mapFrom(this, e->position().toPoint());
        OnMouseDown(this, e->button(), e->modifiers(), at.x(), at.y());
    }
    QStatusBar::mousePressEvent(e);
}

void TVXStatusBar::Place() {
    const int h = std::max(strip_->height(), strip_->minimumHeight());
    for (TStatusPanel& p : panels_)
        p.Label->setGeometry(p.Left, 0, p.Width, h);
}
