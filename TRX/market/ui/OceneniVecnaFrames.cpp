/*
 * Shows buildings, other buildings and accessories valued by cost as three stacked lists, with one
 * frame for the present state and another for the future one. Each frame creates its lists through
 * AddList and later attaches them all to one review. In the future frame a button and F5 lead to
 * the same click method, which takes over the present objects for its own list. The creators
 * attach the review at once, so the returned frame needs no further call.
 */
#include "OceneniVecnaFrames.h"

#include "VXButton.h"
#include "VXDataSeq.h"
#include "VXForm.h"
#include "WindowHelpers.h"

namespace {
const char* const kBuildings = "Ocenění staveb nákladovým způsobem:";
const char* const kOther = "Ocenění ostatních staveb nákladovým způsobem:";
const char* const kAccessories = "Ocenění příslušenství nákladovým způsobem:";
const char* const kNextBuilding = "Vložte další stavbu ...";
const char* const kTakeOver = "Převzít data ze stávajícho stavu";
} // namespace

TFOceneniVecnaFrame::TFOceneniVecnaFrame(TVXComponent* owner, QWidget* parent)
    : TFOceneniListFrame(owner, parent, 3) {
    setObjectName("FOceneniVecnaFrame");
    // The order on the page follows these calls, not the list numbers: VXDataSeq2 is on top and
    // VXDataSeq1 at the bottom. The future frame numbers from the top, so VXDataSeq1 means
    // accessories here but buildings there.
    VXDataSeq2 = AddList("VXPanel1", "VXDataSeq2", kBuildings, "SG_OBJEKTY", kNextBuilding);
    VXDataSeq3 = AddList("VXPanel2", "VXDataSeq3", kOther, "SG_OSTATNI", kNextBuilding);
    VXDataSeq1 = AddList("VXPanel3", "VXDataSeq1", kAccessories, "SG_PRISLUSENSTVI", kNextBuilding);
}

void TFOceneniVecnaFrame::AttachReview(TVXReview* review) {
    for (TVXDataSeq* list : Lists())
        AttachList(list, review, "Objects");
}

TFOceneniVecnaFFrame::TFOceneniVecnaFFrame(TVXComponent* owner, QWidget* parent)
    : TFOceneniListFrame(owner, parent, 3) {
    setObjectName("FOceneniVecnaFFrame");
    VXDataSeq1 =
        AddList("VXPanel1", "VXDataSeq1", kBuildings, "SG_OBJEKTY", kNextBuilding, "VXButton1", kTakeOver);
    VXDataSeq2 =
        AddList("VXPanel2", "VXDataSeq2", kOther, "SG_OSTATNI", kNextBuilding, "VXButton2", kTakeOver);
    VXDataSeq3 = AddList("VXPanel3", "VXDataSeq3", kAccessories, "SG_PRISLUSENSTVI", kNextBuilding,
                         "VXButton3", kTakeOver);
    // ButtonOf can be asked only after the AddList calls above have made the lists with their
    // buttons.
    VXButton1 = ButtonOf(VXDataSeq1);
    VXButton2 = ButtonOf(VXDataSeq2);
    VXButton3 = ButtonOf(VXDataSeq3);
    VXButton1->OnClick = [this](TVXButton*) { VXButton1Click(); };
    VXButton2->OnClick = [this](TVXButton*) { VXButton2Click(); };
    VXButton3->OnClick = [this](TVXButton*) { VXButton3Click(); };
}

void TFOceneniVecnaFFrame::AttachReview(TVXReview* review) {
    for (TVXDataSeq* list : Lists())
        AttachList(list, review, "ObjectsF");
}

void TFOceneniVecnaFFrame::VXButton1Click() {
    // True replaces the future objects of the list, whereas the market frames pass false to
    // append.
    TakeOverPresentState(VXDataSeq1, true);
}

void TFOceneniVecnaFFrame::VXButton2Click() {
    TakeOverPresentState(VXDataSeq2, true);
}

void TFOceneniVecnaFFrame::VXButton3Click() {
    TakeOverPresentState(VXDataSeq3, true);
}

bool TFOceneniVecnaFFrame::VXDataSeq1KeyDown(TVXDataSeq*, int key) {
    if (key != Qt::Key_F5) return false;
    VXButton1Click();
    return true;
}

bool TFOceneniVecnaFFrame::VXDataSeq2KeyDown(TVXDataSeq* sender, int key) {
    if (key != Qt::Key_F5) return false;
    // One handler serves two lists, so the sender decides; a sender other than VXDataSeq2 counts
    // as the third list.
    if (sender == VXDataSeq2)
        VXButton2Click();
    else
        VXButton3Click();
    return true;
}

bool TFOceneniVecnaFFrame::ListKeyDown(TVXDataSeq* list, int key, Qt::KeyboardModifiers) {
    return list == VXDataSeq1 ? VXDataSeq1KeyDown(list, key) : VXDataSeq2KeyDown(list, key);
}

TVXFrame* CreateOceneniVecnaFrame(TVXForm* owner, QWidget* parent) {
    auto* frame = new TFOceneniVecnaFrame(owner, parent);
    // The review is looked up from the frame itself, so the frame must be constructed first.
    frame->AttachReview(GetControlReview(frame));
    return frame;
}

TVXFrame* CreateOceneniVecnaFFrame(TVXForm* owner, QWidget* parent) {
    auto* frame = new TFOceneniVecnaFFrame(owner, parent);
    frame->AttachReview(GetControlReview(frame));
    return frame;
}
