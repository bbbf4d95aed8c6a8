#pragma once
// MDI children of the program's windows: one that is not maximised lies wholly in the visible part
// of its area, never partly outside it.

class QMdiSubWindow;

// Bounds the child to the area's visible size and moves it into the visible part; a maximised or
// minimised child stays as it is. A child of an area not shown yet is fitted once the event loop
// runs (the area has its size only then).
void KeepInsideMdiArea(QMdiSubWindow* child);
