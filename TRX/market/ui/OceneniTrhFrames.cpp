/*
 * Builds the market valuation pages, each a frame with a single list of valued objects. The shared
 * base creates the list and points it at the present or the future objects of a review,
 * remembering the choice in FutureState, which the F5 handler consults before it copies anything.
 * The subclasses supply the section and captions, the land page adds a button, and the income page
 * has its own rule for showing prices. The creators return a frame without data, so AttachObjects
 * or AttachObjectsF has to follow.
 */
#include "OceneniTrhFrames.h"

#include "Method.h"
#include "VXButton.h"
#include "VXDataSeq.h"
#include "VXForm.h"

TFOceneniTrhListFrame::TFOceneniTrhListFrame(TVXComponent* owner, QWidget* parent, const char* sectionId,
                                             const char* label, const char* lastLineText, bool withButton)
    : TFOceneniListFrame(owner, parent, 3) {
    // Without a button its name and caption both go in as null, which is why AttachObjectsF tests
    // what ButtonOf returns.
    VXDataSeq1 =
        AddList("VXPanel1", "VXDataSeq1", label, sectionId, lastLineText, withButton ? "VXButton1" : nullptr,
                withButton ? "Převzít data ze stávajícího stavu" : nullptr);
}

void TFOceneniTrhListFrame::AttachObjects(TVXReview* review) {
    FutureState = false;
    AttachList(VXDataSeq1, review, "Objects");
}

void TFOceneniTrhListFrame::AttachObjectsF(TVXReview* review) {
    FutureState = true;
    // Reverses the hide() in the land frame's AttachObjects, so a frame can be switched from the
    // present state to the future one.
    if (TVXButton* button = ButtonOf(VXDataSeq1)) button->show();
    AttachList(VXDataSeq1, review, "ObjectsF");
}

bool TFOceneniTrhListFrame::VXDataSeq1KeyDown(TVXDataSeq* sender, int key) {
    if (key != Qt::Key_F5) return false;
    // The present state takes over nothing.
    if (FutureState) TakeOverPresentState(sender, false);
    // F5 is reported as handled in the present state too, although nothing is copied then.
    return true;
}

bool TFOceneniTrhListFrame::ListKeyDown(TVXDataSeq* list, int key, Qt::KeyboardModifiers) {
    return VXDataSeq1KeyDown(list, key);
}

TFOceneniPozemkyTrhFrame::TFOceneniPozemkyTrhFrame(TVXComponent* owner, QWidget* parent)
    : TFOceneniTrhListFrame(owner, parent, "SG_POZEMKY", "Ocenění pozemků", "Vložte další pozemek ...",
                            true) {
    setObjectName("FOceneniPozemkyTrhFrame");
    VXButton1 = ButtonOf(VXDataSeq1);
    // VXButton1 can be used unchecked because this constructor passes withButton as true.
    VXButton1->OnClick = [this](TVXButton*) { VXButton1Click(); };
}

void TFOceneniPozemkyTrhFrame::AttachObjects(TVXReview* review) {
    VXButton1->hide();
    TFOceneniTrhListFrame::AttachObjects(review);
}

void TFOceneniPozemkyTrhFrame::VXButton1Click() {
    // Unlike the F5 path this does not test FutureState: attaching the present state hides the
    // button.
    TakeOverPresentState(VXDataSeq1, false);
}

TFOceneniPorovTrhFrame::TFOceneniPorovTrhFrame(TVXComponent* owner, QWidget* parent)
    : TFOceneniTrhListFrame(owner, parent, "SG_POROVNANI",
                            "Ocenění staveb porovnávacím způsobem:", "Vložte další stavbu ...", false) {
    setObjectName("FOceneniPorovTrhFrame");
}

TFOceneniVynosyFrame::TFOceneniVynosyFrame(TVXComponent* owner, QWidget* parent)
    : TFOceneniTrhListFrame(owner, parent, "SG_VYNOSY",
                            "Ocenění staveb výnosovým způsobem:", "Vložte další stavbu ...", false) {
    setObjectName("FOceneniVynosyFrame");
}

bool TFOceneniVynosyFrame::PriceShownOnFill(const TVXMethod* method) const {
    return method->Used != 0;
}

TVXFrame* CreateOceneniPozemkyTrhFrame(TVXForm* owner, QWidget* parent) {
    return new TFOceneniPozemkyTrhFrame(owner, parent);
}

TVXFrame* CreateOceneniPorovTrhFrame(TVXForm* owner, QWidget* parent) {
    return new TFOceneniPorovTrhFrame(owner, parent);
}

TVXFrame* CreateOceneniVynosyFrame(TVXForm* owner, QWidget* parent) {
    return new TFOceneniVynosyFrame(owner, parent);
}
