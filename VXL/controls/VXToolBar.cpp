#include "VXToolBar.h"

#include <QEvent>

TVXToolBar::TVXToolBar(QWidget* parent, TVXComponent* owner) : QToolBar(parent), TVXComponent(this, owner) {
    Tag = TAG_VX_TOOLBAR;
    setMovable(false);
    setFloatable(false);
    // Flat: the buttons show no raised edge until the mouse is over them.
    setStyleSheet(QStringLiteral("QToolBar { border: none; }"));
}

bool TVXToolBar::event(QEvent* e) {
    // Hints are off for the whole bar.
    if (e->type() == QEvent::ToolTip && !showHint_) return true;
    return QToolBar::event(e);
}
