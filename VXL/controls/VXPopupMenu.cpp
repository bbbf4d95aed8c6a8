/*
 * Marks a context menu with its library kind and estimates its size from its own actions and font,
 * so entries inside submenus do not count.
 */
#include "VXPopupMenu.h"

#include <QFontMetrics>

TVXPopupMenu::TVXPopupMenu(QWidget* parent, TVXComponent* owner) : QMenu(parent), TVXComponent(this, owner) {
    Tag = TAG_VX_POPUPMENU;
}

int32_t TVXPopupMenu::ComputeHeight() const {
    return static_cast<int32_t>(actions().size()) * 16;
}

int32_t TVXPopupMenu::ComputeWidth() const {
    const QFontMetrics metrics(font());
    int widest = 0;
    for (const QAction* a : actions())
        widest = std::max(widest, metrics.horizontalAdvance(a->text()));
    return widest + 17;
}
