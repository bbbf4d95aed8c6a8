#pragma once
// The owner look-ups of the library's components and the geometric focus walk of its data forms.
// The walk goes by the kind markers and navigation marks of the widgets, not by Qt's tab chain, and
// looks through Qt's internal levels (a scroll area's viewport and content widget), so that the
// children of a scroll box are the scroll box's own.

#include <QList>
#include <QRect>

#include <cstdint>

class QWidget;
class TVXComponent;
enum eSkipOrder : uint8_t;
class TVXDataObject;
class TVXForm;

// A form's data object; a frame's (bound first when it has none yet); a dynamic panel's owner's;
// a data holder's own. Null for anything else.
TVXDataObject* GetDataObject(const TVXComponent* c);
void* GetExtraDataObject(const TVXComponent* c);
// The first of c, its owner, its owner's owner ... that is a form.
TVXForm* GetOwnerForm(const TVXComponent* c);

enum eFocusDirection : int { fdUp = 0, fdDown = 1, fdRight = 2, fdLeft = 3 };

// Each answers whether the focus moved.
bool MoveFocusUp(QWidget* c, QWidget* neighbour, eSkipOrder skip);
bool MoveFocusDown(QWidget* c, QWidget* neighbour, eSkipOrder skip);
bool MoveFocusRight(QWidget* c, QWidget* neighbour, eSkipOrder skip);
bool MoveFocusLeft(QWidget* c, QWidget* neighbour, eSkipOrder skip);
// The control that the automatic walk reaches from c, or null.
QWidget* FindNeighbourControl(QWidget* c, int direction);
// Within the nearest scroll box or form.
bool MoveFocusPageUp(QWidget* c);
bool MoveFocusPageDown(QWidget* c);
bool MoveFocusHome(QWidget* c);
bool MoveFocusEnd(QWidget* c);
bool CanTakeFocus(QWidget* w);
// Every scroll area around c scrolls it into view.
void ScrollIntoView(QWidget* c);
// Gives c the keyboard focus and scrolls it into view.
void FocusControl(QWidget* c);

// The levels the walk sees: the parent (null at a window or form), the children in control order
// and a child's rectangle in its parent's client coordinates (a scroll box's content top lies at
// minus the scroll position).
QWidget* NavParent(const QWidget* w);
QList<QWidget*> NavChildren(const QWidget* container);
QRect NavRect(const QWidget* child, const QWidget* container);
// Visible and enabled, up to its window.
bool VisibleEnabledUpToForm(const QWidget* w);
