#pragma once
// What the frames of cemetery structures, outdoor works, multi-part buildings and the other
// structures of a building share: the lists of objects with their pictures, the opening of a list
// row's object in a window of its own, and the pieces of their pages.

#include <QPixmap>
#include <QString>

#include <vector>

class QWidget;
class QVBoxLayout;
class TFObjekt4Multi;
class TVXComponent;
class TVXCustomFrame;
class TVXDataObject;
class TVXLabel;
class TVXListView;
class TVXPageControl;
class TVXScrollBox;

// The step of a kind's main frame at the end of its construction: the owning object window's
// frame parameter goes to InitFrameParams. The kinds' frame operations answer a TVXFrame, so the
// main frames of these kinds are TVXFrames that take this step themselves.
void InitAsMainFrame(TVXCustomFrame* frame);

// The pictures of an object list's lines by the row's "Status": 0 the check found an error, 1 only
// warnings; 2 is the adding line's.
std::vector<QPixmap> ObjectListImages();

// A report-style list of "DC_MULTI_ITEM" rows (name and price) with its adding line.
void SetUpObjectList(TVXListView* view, const QString& reference, const QString& nameCaption, int nameWidth,
                     int priceWidth, const QString& addingText);

// Opens the row's "Object" in a window of its own, a child of the form that owns the frame, made
// active; the window writes name, price and status back into the row. Null without an object.
TFObjekt4Multi* OpenRowObjectWindow(TVXComponent* frame, TVXListView* view, TVXDataObject* row);

// A further page like the classification page of the object frames: a scroll box whose content
// stacks its widgets from the top; the stack is returned.
QVBoxLayout* AddScrollPage(TVXPageControl* pages, TVXComponent* owner, const QString& caption,
                           const QString& boxName, TVXScrollBox** box = nullptr);

TVXLabel* MakeBoldLabel(TVXComponent* owner, QWidget* parent, const char* name, const QString& text);
