#pragma once
// The status line: which panels of the status-line record fit the main window's status bar, their
// texts and widths, the two owner-drawn editor panels and their clicks. The figures are the
// record's (CalcInfo.h); a figure that is NaN leaves its panel empty but keeps its place.

#include "CalcInfo.h"
#include "FigureTexts.h"

#include <QPixmap>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class QPainter;
class TVXRichText;
class TVXStatusBar;
class TVXUndoStack;
struct TStatusPanel;

// Texts of the two owner-drawn panels, by which draw and click recognise them.
inline constexpr const char* kPageLayoutPanel = "PageLayout";
inline constexpr const char* kFieldViewPanel = "DisplayFieds";

// Marks as shown the requested panels that fit into width, by their priority, stopping at the
// first that does not; the width they reserve.
int32_t StatusLineFitPanels(CalcInfo& info, int32_t width);

struct TStatusPanelPlan {
    QString Text;
    int32_t Width = 0;
    bool OwnerDraw = false;
    bool Centred = false;
    bool operator==(const TStatusPanelPlan&) const = default;
};

// The panels a bar of the width shows for the record, left to right; none when nothing fits (the
// bar then stays as it is). undo: the stack whose depth the undo panel shows, or null.
std::optional<std::vector<TStatusPanelPlan>> StatusLinePlanPanels(CalcInfo& info, int32_t clientWidth,
                                                                  const TVXUndoStack* undo);
// Rebuilds the bar's panels from the record.
void StatusLineBuildPanels(TVXStatusBar* bar, CalcInfo& info);

// The panel pictures: "PAGELAYOUT1" to "PAGELAYOUT3", "FIELDSNAME", "FIELDSMERGED".
QPixmap StatusLinePicture(const char* name);

// Paints an owner-drawn panel for the editor; nothing without one.
void StatusLineDrawPanel(TVXStatusBar* bar, TStatusPanel* panel, TVXRichText* editor, QPainter& painter);
// A left click at x, y on the bar: the page-layout icons and the field-display icon switch the
// editor.
void StatusLineMouseDown(TVXStatusBar* bar, TVXRichText* editor, int32_t x, int32_t y);
