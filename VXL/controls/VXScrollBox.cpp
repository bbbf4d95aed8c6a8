#include "VXScrollBox.h"

#include <QScrollBar>
#include <QWheelEvent>

TVXScrollBox::TVXScrollBox(TVXComponent* owner, QWidget* parent)
    : QScrollArea(parent), TVXComponent(this, owner) {
    setWidget(new QWidget());
    setWidgetResizable(false);
    Tag = TAG_VX_SCROLLBOX;
    NavMarks = NAV_CONTAINER;
}

TVXScrollBox::~TVXScrollBox() = default;

void TVXScrollBox::CreateWindowHandle() {
    NavMarks = NAV_CONTAINER;
    Tag = TAG_VX_SCROLLBOX;
}

void TVXScrollBox::ScrollInView(QWidget* child) {
    if (child) ensureWidgetVisible(child, HorzMargin, VertMargin);
}

void TVXScrollBox::FitContent() {
    QWidget* content = widget();
    if (!content) return;
    int right = 0, bottom = 0;
    for (QObject* o : content->children())
        if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow() && !w->isHidden()) {
            right = std::max(right, w->geometry().right() + 1);
            bottom = std::max(bottom, w->geometry().bottom() + 1);
        }
    content->resize(std::max(right + HorzMargin, viewport()->width()),
                    std::max(bottom + VertMargin, viewport()->height()));
}

void TVXScrollBox::wheelEvent(QWheelEvent* event) {
    // Never passed on, whether it scrolls or not.
    event->accept();
    QScrollBar* bar = verticalScrollBar();
    if (!bar->isVisible()) return;
    const int steps = event->angleDelta().y() / 120;
    bar->setValue(bar->value() - bar->singleStep() * steps);
}

void TVXScrollBox::showEvent(QShowEvent* event) {
    CreateWindowHandle();
    FitContent();
    QScrollArea::showEvent(event);
}

void TVXScrollBox::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    FitContent();
}
