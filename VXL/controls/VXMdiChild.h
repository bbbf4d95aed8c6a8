#pragma once
// MDI children of the program's windows: one that is not maximised lies wholly in the visible part
// of its area, never partly outside it.

class QMdiArea;
class QMdiSubWindow;
class QSize;
class QWidget;

// Bounds the child to the area's visible size and moves it into the visible part; a maximised or
// minimised child stays as it is. A child of an area not shown yet is fitted once the event loop
// runs (the area has its size only then).
void KeepInsideMdiArea(QMdiSubWindow* child);

// A tool window of one instance: a child of the area at the size given, kept inside it (its frame
// is not freed by closing: the window frees it), or a window of its own when there is no area.
void ShowInMdiArea(QMdiArea* area, QWidget* window, const QSize& size);

// The window of ShowInMdiArea to the front of its area, or of the desktop.
void BringMdiChildForward(QWidget* window);
