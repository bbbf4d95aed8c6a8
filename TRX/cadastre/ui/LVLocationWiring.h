/*
 * Lets frames of different classes share one location section. One template copies the control
 * pointers out of a built TLVLocation into the frame's own members, the other hooks the controls'
 * events to the frame's methods. The hooks are set through those members, so the pointers must be
 * taken first.
 */
#pragma once
// The location section's controls on a frame that edits a location (the sheet's frame, the list of
// sheets): its named controls and its handlers of the same names on both.

#include "LVFrame.h"
#include "VXIntEdit.h"
#include "VXSelection.h"

template <class Frame> void TakeLocationControls(Frame* f, const TLVLocation& l) {
    f->VXSelection4 = l.VXSelection4;
    f->VXSelection6 = l.VXSelection6;
    f->VXSelection7 = l.VXSelection7;
    f->VXSelection8 = l.VXSelection8;
    f->VXStringEdit2 = l.VXStringEdit2;
    f->VXStringEdit3 = l.VXStringEdit3;
    f->VXStringEdit8 = l.VXStringEdit8;
    f->VXStringEdit9 = l.VXStringEdit9;
    f->VXIntEdit1 = l.VXIntEdit1;
    f->VXIntEdit3 = l.VXIntEdit3;
}

// The handlers keep the bare frame pointer, so the frame has to outlive the events its controls
// raise.
template <class Frame> void WireLocationHandlers(Frame* f) {
    f->VXSelection4->OnSetParams = [f](TVXSelection*) { f->VXSelection4SetParams(); };
    f->VXSelection6->OnSetParams = [f](TVXSelection*) { f->VXSelection6SetParams(); };
    f->VXSelection7->OnSetParams = [f](TVXSelection*) { f->VXSelection7SetParams(); };
    f->VXSelection8->OnSetParams = [f](TVXSelection*) { f->VXSelection8SetParams(); };
    f->VXSelection4->OnChangeData = [f](TVXSelection*, uint32_t v, bool l) {
        f->VXSelection4ChangeData(v, l);
    };
    f->VXSelection6->OnChangeData = [f](TVXSelection*, uint32_t v, bool l) {
        f->VXSelection6ChangeData(v, l);
    };
    f->VXSelection7->OnChangeData = [f](TVXSelection*, uint32_t v, bool l) {
        f->VXSelection7ChangeData(v, l);
    };
    f->VXSelection8->OnChangeData = [f](TVXSelection*, uint32_t v, bool l) {
        f->VXSelection8ChangeData(v, l);
    };
    // The edit reports a signed number and the handler takes an unsigned one, so -1 arrives as
    // 0xFFFFFFFF.
    f->VXIntEdit3->OnChangeData = [f](TVXIntEdit*, int32_t v, bool l) {
        f->VXIntEdit3ChangeData(static_cast<uint32_t>(v), l);
    };
}
