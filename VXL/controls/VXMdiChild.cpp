/*
 * Shows windows as children of an MDI area, or as windows of their own without one, and keeps a
 * child inside the visible part. ShowInMdiArea hands the shown frame to KeepInsideMdiArea, which
 * fits it at once or, while the area is hidden, after the event loop has run.
 */
#include "VXMdiChild.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>

namespace {

bool AreaShown(QMdiSubWindow* child) {
    QMdiArea* area = child->mdiArea();
    return area && area->viewport()->isVisible();
}

// The size is cut first and the left and top edges are set last, so the upper left corner wins. In
// an area 800 wide, a frame 1000 wide at x 100 becomes 800 wide and moves to x 0.
void Fit(QMdiSubWindow* child) {
    if (child->isMaximized() || child->isMinimized()) return;
    const QRect visible = child->mdiArea()->viewport()->rect();
    QRect frame = child->geometry();
    frame.setSize(frame.size().boundedTo(visible.size()));
    if (frame.right() > visible.right()) frame.moveRight(visible.right());
    if (frame.bottom() > visible.bottom()) frame.moveBottom(visible.bottom());
    if (frame.left() < visible.left()) frame.moveLeft(visible.left());
    if (frame.top() < visible.top()) frame.moveTop(visible.top());
    if (frame != child->geometry()) child->setGeometry(frame);
}

} // namespace

void KeepInsideMdiArea(QMdiSubWindow* child) {
    if (!child || !child->mdiArea()) return;
    if (AreaShown(child)) {
        Fit(child);
        return;
    }
    QPointer<QMdiSubWindow> later(child);
    QTimer::singleShot(0, child, [later] {
        if (later && AreaShown(later)) Fit(later);
    });
}

void ShowInMdiArea(QMdiArea* area, QWidget* window, const QSize& size) {
    if (!window) return;
    if (!area) {
        window->resize(size);
        window->show();
        return;
    }
    QMdiSubWindow* sub = area->addSubWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    sub->resize(size);
    sub->show();
    KeepInsideMdiArea(sub);
}

void BringMdiChildForward(QWidget* window) {
    if (!window) return;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget())) {
        if (QMdiArea* area = sub->mdiArea()) area->setActiveSubWindow(sub);
        sub->raise();
    } else {
        window->raise();
        window->activateWindow();
    }
}
