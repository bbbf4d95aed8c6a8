/*
 * Runs Loaded again on the sheet's components when a record first gets bound outside
 * FinishLoading.
 */
#include "HostedFrame.h"

void THostedFrame::FinishLoading() {
    finishing_ = true;
    TVXFrame::FinishLoading();
    finishing_ = false;
}

void THostedFrame::Loaded() {
    const bool bound = DataObject != nullptr;
    TVXFrame::Loaded();
    if (!bound && DataObject && !finishing_)
        for (TVXComponent* c : Components())
            c->Loaded();
}
