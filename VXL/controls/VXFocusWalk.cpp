/*
 * Answers which data object and form a component belongs to, and moves the keyboard focus
 * according to where controls lie in the window. For a step in one direction, Pick scores the
 * children of one container, and FindNeighbourControl uses it to look beside the control, then
 * down into containers, then outwards. The page keys instead compute a target height in the
 * nearest scroll box or form and take the control found there. Both rest on NavParent, NavChildren
 * and NavRect, which must agree on what counts as a level. Nothing is remembered between calls:
 * each walk reads the current geometry, visibility and marks.
 */
#include "VXFocusWalk.h"

#include "VXForm.h"
#include "VXFrame.h"
#include "VXGrid.h"
#include "VXScrollBox.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>

#include <climits>
#include <cstdlib>

// Asking can change the component in spite of the const: a form may take its pending data, and a
// frame without data is loaded first. An ordinary control's tag gives null, so callers pass the
// owner, not the control.
TVXDataObject* GetDataObject(const TVXComponent* c) {
    if (!c) return nullptr;
    switch (c->Tag) {
    case TAG_VX_FORM:
        // The first question creates the form's window, which takes the pending data.
        if (TVXForm* form = const_cast<TVXComponent*>(c)->AsForm()) form->HandleNeeded();
        return c->OwnDataObject();
    case TAG_VX_DATAHOLDER:
        return c->OwnDataObject();
    case TAG_VX_FRAME:
        if (!c->OwnDataObject()) const_cast<TVXComponent*>(c)->Loaded();
        return c->OwnDataObject();
    case TAG_VX_DYNAMICPANEL:
        return GetDataObject(c->Owner());
    default:
        return nullptr;
    }
}

// A form is not made to take its pending data here, so GetDataObject has to come first for a form
// that has not been shown or loaded. For a frame the test is on the data object, since a missing
// extra object alone is no reason to load it.
void* GetExtraDataObject(const TVXComponent* c) {
    if (!c) return nullptr;
    switch (c->Tag) {
    case TAG_VX_FORM:
        return c->OwnExtraDataObject();
    case TAG_VX_FRAME:
        if (!c->OwnDataObject()) const_cast<TVXComponent*>(c)->Loaded();
        return c->OwnExtraDataObject();
    default:
        return nullptr;
    }
}

TVXForm* GetOwnerForm(const TVXComponent* c) {
    for (; c; c = c->Owner())
        if (c->Tag == TAG_VX_FORM) return const_cast<TVXComponent*>(c)->AsForm();
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Qt's levels

namespace {

// The scroll area whose content widget w is.
QScrollArea* ScrollAreaOfContent(const QWidget* w) {
    // The content widget sits in the viewport and the viewport in the area, hence two steps up.
    // The final comparison rules out other widgets placed on the viewport.
    if (!w) return nullptr;
    QWidget* viewport = w->parentWidget();
    if (!viewport) return nullptr;
    auto* area = qobject_cast<QScrollArea*>(viewport->parentWidget());
    return area && area->widget() == w ? area : nullptr;
}

// The widget whose children are the container's children for the walk.
const QWidget* ContentOf(const QWidget* container) {
    if (auto* area = qobject_cast<const QScrollArea*>(container)) return area->widget();
    return container;
}

// The widget whose origin is the container's client origin.
const QWidget* OriginOf(const QWidget* container) {
    if (auto* area = qobject_cast<const QScrollArea*>(container)) return area->viewport();
    return container;
}

bool IsForm(const QWidget* w) {
    return VXTag(w) == TAG_VX_FORM;
}

bool IsPageControl(const QWidget* w) {
    return VXTag(w) == TAG_VX_PAGECONTROL;
}

// In a window that is not shown, isVisible is false for every widget, so there only explicit
// hiding counts. In a shown window the widget must really be visible.
bool Visible(const QWidget* w) {
    return w && w->isVisibleTo(w->window()) && (w->isVisible() || !w->window()->isVisible());
}

// A widget counts as containing itself.
bool Contains(const QWidget* outer, const QWidget* inner) {
    for (const QWidget* w = inner; w; w = w->parentWidget())
        if (w == outer) return true;
    return false;
}

struct Ref {
    int64_t L, T, R, B;
};

// R and B lie one past the last pixel, unlike QRect::right() and bottom(): left 10 and width 100
// give R = 110, not 109.
Ref RefOf(const QRect& r) {
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

} // namespace

// A form ends the walk even when it is embedded in another window, so the focus does not wander
// out of an MDI child.
QWidget* NavParent(const QWidget* w) {
    if (!w || w->isWindow() || IsForm(w)) return nullptr;
    QWidget* p = w->parentWidget();
    if (QScrollArea* area = ScrollAreaOfContent(p)) return area;
    // The stack that holds the pages of a tab widget is a level of Qt's own.
    if (qobject_cast<QStackedWidget*>(p) && p->parentWidget() && !p->isWindow()) return p->parentWidget();
    return p;
}

QList<QWidget*> NavChildren(const QWidget* container) {
    QList<QWidget*> out;
    const QWidget* content = ContentOf(container);
    if (!content) return out;
    for (QObject* o : content->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow()) continue;
        // A stack without marks is replaced by its pages, the counterpart of the level NavParent
        // skips; without this the walk would stop at a widget that is no candidate.
        if (qobject_cast<QStackedWidget*>(w) && VXNavMarks(w) == 0) {
            for (QObject* page : w->children())
                if (auto* pw = qobject_cast<QWidget*>(page); pw && !pw->isWindow()) out.append(pw);
            continue;
        }
        out.append(w);
    }
    return out;
}

QRect NavRect(const QWidget* child, const QWidget* container) {
    const QWidget* origin = OriginOf(container);
    // mapTo needs an ancestor, so a child outside the origin widget falls back to its plain
    // geometry.
    if (!origin || !Contains(origin, child)) return child->geometry();
    return QRect(child->mapTo(origin, QPoint(0, 0)), child->size());
}

bool VisibleEnabledUpToForm(const QWidget* w) {
    // No loop is needed, as both isVisibleTo and isEnabled already take the ancestors into
    // account.
    return Visible(w) && w->isEnabled();
}

// A container qualifies as soon as one descendant does. An empty list view is refused without a
// look at its children.
bool CanTakeFocus(QWidget* w) {
    if (!w) return false;
    if ((VXNavMarks(w) & NAV_TAKESFOCUS) && Visible(w) && w->isEnabled()) {
        // A list view with no items is never reached.
        const TVXComponent* c = VXComponentOf(w);
        return !(c && c->Tag == TAG_VX_LISTVIEW && c->IsEmptyList());
    }
    for (QWidget* child : NavChildren(w))
        if (CanTakeFocus(child)) return true;
    return false;
}

namespace {

// Returns the best direct child of container in the given direction, or null. Up and down compare
// top edges, left and right compare left edges, in the container's coordinates, which ref must
// share. CanTakeFocus is asked last because it searches the child's whole subtree.
QWidget* Pick(int dir, const Ref& ref, QWidget* container, bool climbing, QWidget* start) {
    QWidget* best = nullptr;
    int64_t bestD = INT32_MAX, bestOff = INT32_MAX;
    for (QWidget* child : NavChildren(container)) {
        if (!Visible(child) || !(VXNavMarks(child) & NAV_CANDIDATE)) continue;
        const QRect g = NavRect(child, container);
        const int64_t cl = g.left(), ct = g.top(), cr = cl + g.width(), cb = ct + g.height();
        if (dir == fdUp || dir == fdDown) {
            const int64_t d = dir == fdUp ? ref.T - ct : ct - ref.T;
            // Tops less than 4 pixels apart belong to the same row, and a negative distance lies
            // the wrong way: from a top of 100 going down, 103 is passed over and 104 counts.
            if (d < 4) continue;
            // While climbing, the child that holds the starting control would lead back to where
            // the walk began. A page control is exempt because it can itself be the target.
            if (dir == fdUp && climbing && Contains(child, start) && !IsPageControl(child)) continue;
            // Measures how badly the columns line up. For ref 100 to 200, a child from 100 to 150
            // gives min(0, 50) = 0, one from 150 to 250 gives 50, and one from 0 to 80 gives
            // min(100, 120) = 100.
            const int64_t off = std::llabs(std::min(ref.L - cl, ref.R - cr));
            // Clearly nearer wins whatever its column; within 3 pixels of the best distance the
            // rows count as one and the better aligned column wins. With bestD at 30, a distance
            // of 26 wins outright, while 27 to 33 is decided by the offset.
            if (d < bestD - 3) {
                if (CanTakeFocus(child)) best = child, bestD = d, bestOff = off;
            } else if (d >= bestD - 3 && d < bestD + 4) {
                if (off < bestOff && CanTakeFocus(child)) best = child, bestD = d, bestOff = off;
            }
            continue;
        }
        // Tops up to 4 pixels apart make one row. Otherwise one of the two must cover the other's
        // full height, as a tall memo does beside a short edit.
        if (std::llabs(ref.T - ct) > 4) {
            const bool spans = ct <= ref.T && cb >= ref.B;
            const bool within = ct >= ref.T && cb <= ref.B;
            if (!spans && !within) continue;
        }
        int64_t d;
        if (dir == fdLeft) {
            if (cl >= ref.L) continue;
            d = ref.L - cl;
        } else {
            if (cl <= ref.L) continue;
            // A child lying wholly inside the reference rectangle is not to the right of it, even
            // though its left edge is.
            if (ct >= ref.T && cb <= ref.B && cr <= ref.R) continue;
            d = cl - ref.L;
        }
        // Only a strictly smaller distance replaces the best, so at equal distance the earlier
        // child stays.
        if (d < bestD && CanTakeFocus(child)) best = child, bestD = d;
    }
    return best;
}

// Pushes one edge far out, so that every child of an entered container lies in the direction of
// travel. The nearest is then the one on the entry side: topmost going down, bottommost going up,
// leftmost going right, rightmost going left. The other edges stay and keep the alignment.
void OpenRef(int dir, Ref& ref) {
    switch (dir) {
    case fdUp:
        ref.T = 32767;
        break;
    case fdDown:
        ref.T = -32768;
        break;
    case fdRight:
        ref.L = -32768;
        break;
    default:
        ref.L = 32767;
        break;
    }
}

// A focus-taking result answers, except that going up a page control not holding c is entered.
bool Answers(int dir, QWidget* result, QWidget* c) {
    if (!(VXNavMarks(result) & NAV_TAKESFOCUS)) return false;
    return !(dir == fdUp && IsPageControl(result) && !Contains(result, c));
}

} // namespace

// Looks among the siblings first, then descends into the container found there, and if that leads
// nowhere climbs level by level and descends again from the first hit. There is no wrap-around:
// null means that the form's edge was reached or the container finally entered held no target.
QWidget* FindNeighbourControl(QWidget* c, int direction) {
    QWidget* container = NavParent(c);
    if (!c || !container) return nullptr;
    Ref ref = RefOf(NavRect(c, container));
    if (IsPageControl(c) && direction == fdDown) {
        // Down from a page control leads into its own pages before anything below it. The
        // reference top becomes 0, the control's own upper edge, so children at least 4 pixels
        // lower count.
        ref = {ref.L, 0, ref.R, ref.T};
        container = c;
    }
    QWidget* result = Pick(direction, ref, container, false, c);
    if (result && (VXNavMarks(result) & NAV_TAKESFOCUS)) return result;
    OpenRef(direction, ref);
    // The climbing result is entered with this reference, not shifted into its coordinates.
    const Ref opened = ref;
    QWidget* entered = nullptr;
    while (result) {
        if (Answers(direction, result, c)) return result;
        const QPoint shift = NavRect(result, container).topLeft();
        // Moves the reference into the coordinates of the container being entered: with the
        // container at x 20, an L of 120 becomes 100.
        ref.L -= shift.x(), ref.R -= shift.x(), ref.T -= shift.y(), ref.B -= shift.y();
        entered = container = result;
        result = Pick(direction, ref, result, false, c);
    }
    // Climbing out of the containers until one of them has a neighbour.
    QWidget* k = entered ? entered : NavParent(c);
    // For a page control going down, its own inside was just searched without result, so the climb
    // starts at the control itself and looks for something beneath it.
    if (IsPageControl(c) && direction == fdDown && !entered) k = c;
    for (;;) {
        QWidget* parent = NavParent(k);
        if (!parent) return nullptr;
        ref = RefOf(NavRect(k, parent));
        result = Pick(direction, ref, parent, true, c);
        // With nothing above inside the page control, going up stops at the page control itself.
        if (!result && direction == fdUp && IsPageControl(parent) && VisibleEnabledUpToForm(parent))
            return parent;
        if (result) break;
        k = parent;
    }
    while (result) {
        if (Answers(direction, result, c)) return result;
        result = Pick(direction, opened, result, false, c);
    }
    return nullptr;
}

namespace {

// The second way is tried only when the first found no usable target. True means that a target was
// given to FocusControl, not that Qt has confirmed the focus.
bool Move(int dir, QWidget* c, QWidget* neighbour, eSkipOrder skip) {
    auto automatic = [&] {
        QWidget* t = FindNeighbourControl(c, dir);
        if (!t || !t->isEnabled() || !Visible(t)) return false;
        FocusControl(t);
        return true;
    };
    auto manual = [&] {
        if (!neighbour || !VisibleEnabledUpToForm(neighbour)) return false;
        FocusControl(neighbour);
        return true;
    };
    switch (skip) {
    case soAlwaysAuto:
        return automatic();
    case soFirstAuto:
        return automatic() || manual();
    case soAlwaysManual:
        return manual();
    case soFirstManual:
        return manual() || automatic();
    default:
        return false;
    }
}

} // namespace

bool MoveFocusUp(QWidget* c, QWidget* neighbour, eSkipOrder skip) {
    return Move(fdUp, c, neighbour, skip);
}

bool MoveFocusDown(QWidget* c, QWidget* neighbour, eSkipOrder skip) {
    return Move(fdDown, c, neighbour, skip);
}

bool MoveFocusRight(QWidget* c, QWidget* neighbour, eSkipOrder skip) {
    return Move(fdRight, c, neighbour, skip);
}

bool MoveFocusLeft(QWidget* c, QWidget* neighbour, eSkipOrder skip) {
    return Move(fdLeft, c, neighbour, skip);
}

// Goes outwards through all enclosing areas, since with nested scroll boxes the inner one may
// itself be out of view.
void ScrollIntoView(QWidget* c) {
    for (QWidget* p = c ? c->parentWidget() : nullptr; p; p = p->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(p);
        if (!area || !area->widget() || !Contains(area->widget(), c)) continue;
        if (auto* box = dynamic_cast<TVXScrollBox*>(area))
            box->ScrollInView(c);
        else
            area->ensureWidgetVisible(c);
        // repaint draws immediately instead of waiting for the event loop.
        if (c->parentWidget()) c->parentWidget()->repaint();
    }
}

void FocusControl(QWidget* c) {
    if (!c) return;
    c->setFocus(Qt::OtherFocusReason);
    ScrollIntoView(c);
}

// ---------------------------------------------------------------------------------------------
// Page keys

namespace {

enum PageKey { pkUp, pkDown, pkHome, pkEnd };

// The position is the scroll offset, the range the full content height and the height the visible
// part, all in pixels. A null area means that no form or scroll box was found.
struct ScrollSpace {
    QWidget* area = nullptr;
    int position = 0, range = 0, height = 0;
};

// Other containers on the way up are passed over, so paging inside a panel covers the whole scroll
// box or form around it.
ScrollSpace ScrollSpaceOf(QWidget* c) {
    ScrollSpace s;
    for (QWidget* p = NavParent(c); p; p = NavParent(p)) {
        const int32_t tag = VXTag(p);
        if (tag != TAG_VX_FORM && tag != TAG_VX_SCROLLBOX) continue;
        s.area = p;
        if (auto* area = qobject_cast<QScrollArea*>(p)) {
            s.position = area->verticalScrollBar()->value();
            s.range = area->widget() ? area->widget()->height() : 0;
            s.height = area->viewport()->height();
        } else {
            // A form scrolls nothing: its range is the extent of its controls.
            for (QWidget* child : NavChildren(p)) {
                const QRect g = NavRect(child, p);
                s.range = std::max(s.range, g.top() + g.height());
            }
            s.height = OriginOf(p)->height();
        }
        return s;
    }
    return s;
}

// Heights are measured from the top of the visible part, so content scrolled out above it is
// negative. On return targetY is relative to the last container entered, not to the scroll area.
QWidget* PageWalk(PageKey key, QWidget* c, int64_t* targetY = nullptr) {
    const ScrollSpace s = ScrollSpaceOf(c);
    if (!s.area) return nullptr;
    const QRect own = NavRect(c, s.area);
    int64_t y = 0;
    switch (key) {
    case pkUp:
        // One visible height less 20 pixels, so a strip of the old view remains. With height 400,
        // own top 300 and position 50, y is 300 - 380 = -80; that lies above the content, so it
        // becomes -50, the content's first line.
        y = own.top() - (s.height - 20);
        if (s.position + y < 0) y = -s.position;
        if (s.range < s.position + y) y = s.range;
        break;
    case pkDown:
        y = own.top() + own.height() + (s.height - 20);
        if (s.position + y < 0) y = -s.position;
        if (s.position + y > s.range) MoveFocusEnd(c);
        break;
    case pkHome:
        y = -s.position;
        break;
    case pkEnd:
        // The content's bottom edge as seen from the view: range 1000 at position 300 gives 700.
        y = s.range - s.position;
        break;
    }
    QWidget* taken = nullptr;
    const QList<QWidget*> children = NavChildren(s.area);
    if (key == pkEnd) {
        // Takes the child whose bottom edge is nearest to the end. Hidden children are considered
        // only when no visible one exists.
        for (bool visibleOnly : {true, false}) {
            int64_t best = INT64_MAX;
            for (QWidget* child : children) {
                if (visibleOnly && !Visible(child)) continue;
                const QRect g = NavRect(child, s.area);
                const int64_t d = std::llabs(y - (g.top() + g.height()));
                if (d < best) best = d, taken = child;
            }
            if (taken) break;
        }
    } else {
        for (QWidget* child : children) {
            if (key == pkDown && !Visible(child)) continue;
            const QRect g = NavRect(child, s.area);
            const bool hit = key == pkDown ? (g.top() <= y && y < g.top() + g.height())
                                           : (g.top() <= y && y <= g.top() + g.height());
            if (hit) {
                taken = child;
                break;
            }
        }
    }
    // Into the containers down to a control that takes the focus.
    QWidget* container = s.area;
    // At each level y is made relative to the container entered. For the page keys a child that
    // spans y wins at once; otherwise the one whose top is nearest is taken. A container without a
    // usable child ends the search with null.
    while (taken && !(VXNavMarks(taken) & NAV_TAKESFOCUS)) {
        y -= NavRect(taken, container).top();
        container = taken;
        QWidget* next = nullptr;
        int64_t best = INT64_MAX;
        for (QWidget* child : NavChildren(container)) {
            if (!Visible(child) || !(VXNavMarks(child) & NAV_CANDIDATE) || !CanTakeFocus(child)) continue;
            const QRect g = NavRect(child, container);
            if ((key == pkUp || key == pkDown) && g.top() < y && y < g.top() + g.height()) {
                next = child;
                break;
            }
            const int64_t d = std::llabs(y - g.top());
            if (d < best) best = d, next = child;
        }
        taken = next;
    }
    if (targetY) *targetY = y;
    return taken;
}

bool PageMove(PageKey key, QWidget* c) {
    int64_t y = 0;
    QWidget* taken = PageWalk(key, c, &y);
    if (!taken || !taken->isEnabled() || !Visible(taken)) return false;
    // A grid places its current cell by the target height, in its parent's coordinates.
    if (auto* grid = dynamic_cast<TVXGrid*>(taken)) {
        QWidget* container = NavParent(grid);
        // y counts from the visible top, while the grid expects its Qt parent's coordinates, so
        // the scroll offset is added back: a grid at 500 that appears at 300 turns a y of 350 into
        // 550.
        if (container) y += grid->geometry().top() - NavRect(grid, container).top();
        grid->SelectCellAtPosY(static_cast<int32_t>(y), container);
        // The cell already has an editor open; FocusControl would set the focus on the grid
        // itself.
        if (grid->CurrentEditor()) return true;
    }
    FocusControl(taken);
    return true;
}

} // namespace

bool MoveFocusPageUp(QWidget* c) {
    return PageMove(pkUp, c);
}

bool MoveFocusPageDown(QWidget* c) {
    return PageMove(pkDown, c);
}

bool MoveFocusHome(QWidget* c) {
    return PageMove(pkHome, c);
}

bool MoveFocusEnd(QWidget* c) {
    return PageMove(pkEnd, c);
}
