/*
 * Gives a frame its parent widget and its data, then loads the components it owns. FinishLoading
 * runs the frame's own Loaded first, which attaches the frame to the owner's FrameHost and binds
 * it through Bind, and then the Loaded of each component, so that the controls find the data in
 * place. Bind takes the data from the owning form or outer frame and narrows it with the data
 * path; the frame does not own these objects.
 */
#include "VXFrame.h"

#include "VXDataObject.h"
#include "VXForm.h"
#include "VXGrid.h"

TVXDataObject* NarrowToPath(TVXDataObject* data, const TVXString& path) {
    if (!data || path.IsEmpty()) return data;
    TVXDataObject* record = data->GetDataObject(path.c_str());
    return record && !record->IsDataEmptyObject() ? record : data;
}

TVXCustomFrame::TVXCustomFrame(TVXComponent* owner, QWidget* parent)
    : QFrame(parent), TVXComponent(this, owner) {
    Tag = TAG_VX_FRAME;
    NavMarks = NAV_CONTAINER;
}

TVXCustomFrame::~TVXCustomFrame() {
    DataObject = nullptr;
    ExtraDataObject = nullptr;
    DataPath.Clear();
}

void TVXCustomFrame::Loaded() {
    TVXComponent* owner = Owner();
    if (!owner || parentWidget()) return;
    QWidget* host = nullptr;
    if (owner->Tag == TAG_VX_FORM) {
        if (TVXForm* form = owner->AsForm()) host = form->FrameHost;
    } else if (owner->Tag == TAG_VX_FRAME) {
        if (auto* frame = dynamic_cast<TVXCustomFrame*>(owner)) host = frame->FrameHost;
    }
    if (host) {
        setParent(host);
        // setParent leaves a widget hidden, so the frame has to be shown again here.
        show();
    }
}

void TVXCustomFrame::Bind(bool needOwner) {
    Tag = TAG_VX_FRAME;
    // Loaded may run more than once; data bound earlier stays as it is and is not narrowed a
    // second time.
    if (DataObject) return;
    TVXComponent* owner = Owner();
    if (needOwner && !owner) return;
    if (owner && owner->Tag == TAG_VX_FORM) {
        if (TVXForm* form = owner->AsForm()) {
            // Creating the window takes the form's pending data, so it must come before the form's
            // DataObject is read.
            form->HandleNeeded();
            DataObject = form->TakeMainFrameData();
            if (!DataObject) DataObject = form->DataObject;
            ExtraDataObject = form->TakeMainFrameExtra();
        }
    } else if (owner && owner->Tag == TAG_VX_FRAME) {
        DataObject = owner->OwnDataObject();
        ExtraDataObject = owner->OwnExtraDataObject();
    }
    // Without data the path stays in Hint, where a later Bind can still pick it up.
    if (!DataObject) return;
    // A frame's hint is its data path, never shown.
    if (!Hint.IsEmpty()) {
        DataPath = Hint;
        Hint.Clear();
    }
    DataObject = NarrowToPath(DataObject, DataPath);
}

void TVXCustomFrame::FrameNotify(TVXCustomFrame* sender, int a, int b) {
    const std::vector<TVXComponent*> components = Components();
    for (TVXComponent* c : components)
        if (c->Tag == TAG_VX_FRAME)
            if (auto* frame = dynamic_cast<TVXCustomFrame*>(c)) frame->FrameNotify(sender, a, b);
}

void TVXCustomFrame::GetDataAll(TVXCustomFrame* frame) {
    if (!frame) return;
    const std::vector<TVXComponent*> components = frame->Components();
    for (TVXComponent* c : components) {
        if (c->Tag == TAG_VX_FRAME) {
            if (auto* inner = dynamic_cast<TVXCustomFrame*>(c)) GetDataAll(inner);
            continue;
        }
        if (c->Tag == TAG_VX_GRID) {
            if (auto* grid = dynamic_cast<TVXGrid*>(c)) grid->GetData();
            continue;
        }
        auto* control = dynamic_cast<TVXWinControl*>(c);
        if (!control) continue;
        // The editors that a grid creates have another ControlFunction and are passed by; their
        // grid loads them.
        if (control->ControlFunction == cfNormal || c->Tag == TAG_VX_RICHTEXT) control->GetData();
    }
}

void TVXCustomFrame::FinishLoading() {
    Loaded();
    const std::vector<TVXComponent*> components = Components();
    for (TVXComponent* c : components)
        c->Loaded();
}

void TVXCustomFrame::FitToContents() {
    int bottom = 0;
    // bottom() is the last pixel row inside the rectangle, so a child with top 10 and height 20
    // gives 29 + 1 = 30. isHidden also works while the frame itself is not shown yet, when
    // isVisible would be false for its children.
    for (QObject* o : children())
        if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow() && !w->isHidden())
            bottom = std::max(bottom, w->geometry().bottom() + 1);
    const QMargins m = contentsMargins();
    setGeometry(x(), y(), width(), bottom + m.bottom());
}

TVXMainFrame::TVXMainFrame(TVXComponent* owner, QWidget* parent) : TVXFrame(owner, parent) {}

void TVXMainFrame::Loaded() {
    TVXCustomFrame::Loaded();
    // The base Loaded is called past the one of TVXFrame, so the components are not loaded again
    // from here.
    Bind(false);
}

void TVXMainFrame::FinishLoading() {
    TVXCustomFrame::FinishLoading();
    if (TVXComponent* owner = Owner(); owner && owner->Tag == TAG_VX_FORM)
        if (TVXForm* form = owner->AsForm()) InitFrameParams(form->FrameParam);
}

TVXFrame::TVXFrame(TVXComponent* owner, QWidget* parent) : TVXCustomFrame(owner, parent) {}

void TVXFrame::Loaded() {
    const bool unbound = DataObject == nullptr;
    TVXCustomFrame::Loaded();
    Bind(true);
    // A frame made inside its owner's constructor loaded its controls before the owner held data:
    // bound now, they load what the record holds.
    if (!unbound || !DataObject) return;
    const std::vector<TVXComponent*> components = Components();
    for (TVXComponent* c : components)
        c->Loaded();
}
