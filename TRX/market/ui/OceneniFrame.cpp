/*
 * Builds the valuation page out of five lists, each tied to one object grid, and adjusts the
 * shared list frame to the decree's rules. The constructor creates the lists, AttachReview then
 * binds them to the appraisal, and the overrides decide which prices appear, how they are written
 * and what number a new object gets.
 */
#include "OceneniFrame.h"

#include "FigureTexts.h"
#include "Method.h"
#include "Object.h"
#include "Review.h"
#include "Rounding.h"
#include "VXConsistList.h"
#include "VXDataSeq.h"
#include "VXForm.h"
#include "VXScrollBox.h"
#include "WindowHelpers.h"

#include <cmath>

namespace {
constexpr int kStopSign = 3;
constexpr int kWarning = 4;
} // namespace

// Five pictures are kept so that the indices of the stop sign (3) and the warning (4) exist.
TFOceneniFrame::TFOceneniFrame(TVXComponent* owner, QWidget* parent) : TFOceneniListFrame(owner, parent, 5) {
    setObjectName("FOceneniFrame");
    VXDataSeq1 = AddList("VXPanel1", "VXDataSeq1",
                         "Ocenění staveb nákladovým, výnosovým a porovnávacím způsobem:", "SG_OBJEKTY",
                         "Vložte další stavbu ...");
    VXDataSeq2 =
        AddList("VXPanel2", "VXDataSeq2", "Ocenění pozemků:", "SG_POZEMKY", "Vložte další pozemky ...");
    VXDataSeq3 = AddList("VXPanel3", "VXDataSeq3", "Ocenění rybníků a vodních nádrží:", "SG_RYBNIKY",
                         "Vložte další položku ...");
    VXDataSeq4 = AddList("VXPanel4", "VXDataSeq4", "Ocenění trvalých porostů:", "SG_POROSTY",
                         "Vložte další porosty ...");
    VXDataSeq5 = AddList("VXPanel5", "VXDataSeq5", "Ocenění věcných břemen:", "SG_BREMENA",
                         "Vložte další věcné břemeno ...");
    VXPanel1 = PanelOf(VXDataSeq1);
    VXPanel2 = PanelOf(VXDataSeq2);
    VXPanel3 = PanelOf(VXDataSeq3);
    VXPanel4 = PanelOf(VXDataSeq4);
    VXPanel5 = PanelOf(VXDataSeq5);
}

void TFOceneniFrame::AttachReview(TVXReview* review) {
    for (TVXDataSeq* list : Lists())
        if (!AttachList(list, review, "Objects")) PanelOf(list)->hide();
}

bool TFOceneniFrame::PriceShownOnFill(const TVXMethod* method) const {
    return method->Used != 0;
}

// An error ends the cell before anything is computed, while a warning only marks the line and
// still shows the price. The NaN test must come before the rounding and formatting. Only a line
// refresh rounds; a fill formats the computed value as it is.
QString TFOceneniFrame::PriceCell(TVXMethod* method, QTreeWidgetItem* line, bool refresh) {
    TVXConsistList findings;
    method->IsConsistent(findings);
    if (findings.IsError()) {
        SetLineImage(line, kStopSign);
        return QString::fromUtf8("0,00 Kč");
    }
    if (findings.IsWarning()) SetLineImage(line, kWarning);
    double price = ListMethodPrice(method);
    if (std::isnan(price)) return QString::fromUtf8("N/A Kč");
    if (refresh) price = RoundToUnits(price);
    return StatusLineCurrency(price);
}

// Runs after the source's data was assigned, so a copy gets its own UID. With "Object UID" at 7
// the object gets 7 and the appraisal keeps 8.
void TFOceneniFrame::PrepareNewObject(TVXObject* object, TVXReview* review, TVXObject*) {
    // Numbers only grow: a deleted object's number is never handed out again.
    const uint32_t next = review->ReviewData.GetDword("Object UID");
    object->Data.SetDword("UID", next);
    review->ReviewData.SetDword("Object UID", next + 1);
}

TVXFrame* CreateOceneniFrame(TVXForm* owner, QWidget* parent) {
    auto* frame = new TFOceneniFrame(owner, parent);
    frame->AttachReview(GetControlReview(frame));
    return frame;
}
