#include "VXStatusBar.h"

#include <QLabel>

TVXStatusBar::TVXStatusBar(QWidget* parent, TVXComponent* owner)
    : QStatusBar(parent), TVXComponent(this, owner) {
    Tag = TAG_VX_STATUSBAR;
    setSizeGripEnabled(false);
    // Panels start at the left edge with no gaps, so their widths give their positions.
    setContentsMargins(0, 0, 0, 0);
    setStyleSheet(QStringLiteral("QStatusBar::item { border: none; margin: 0px; }"));
}

TStatusPanel* TVXStatusBar::AddPanel(int32_t width, const QString& text) {
    auto* label = new QLabel(text, this);
    label->setFixedWidth(std::max(0, width));
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setContentsMargins(2, 0, 2, 0);
    addWidget(label);
    panels_.push_back({static_cast<int32_t>(panels_.size()), std::max(0, width), label});
    return &panels_.back();
}

TStatusPanel* TVXStatusBar::Panel(int32_t index) {
    return index >= 0 && index < PanelCount() ? &panels_[static_cast<size_t>(index)] : nullptr;
}

void TVXStatusBar::SetPanelText(int32_t index, const QString& text) {
    if (TStatusPanel* p = Panel(index)) p->Label->setText(text);
}

QString TVXStatusBar::PanelText(int32_t index) const {
    return index >= 0 && index < PanelCount() ? panels_[static_cast<size_t>(index)].Label->text() : QString();
}

TStatusPanel* TVXStatusBar::GetPanelAtPos(int32_t x, int32_t) {
    int64_t right = 0;
    for (TStatusPanel& p : panels_) {
        right += p.Width;
        if (right > x) return &p;
    }
    return nullptr;
}
