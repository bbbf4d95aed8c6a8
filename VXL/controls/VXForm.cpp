/*
 * Gives dialogs, main windows and child windows one shared behaviour for receiving data and for
 * closing. TVXForm is combined with a Qt window class, and the window classes pass their show,
 * activation and close events on to it. Data set by SetNextFormData waits in a single slot until
 * HandleNeeded takes it, once for each form; later changes go through SetDataObject, which rebinds
 * frames and controls. Closing first asks in CloseQuery and then acts in CloseNow on the answer of
 * OnClose.
 */
#include "VXForm.h"

#include "VXAppStatus.h"
#include "VXConfig.h"
#include "VXFocusWalk.h"
#include "VXFrame.h"
#include "VXGrid.h"
#include "VXWindowHooks.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

struct PendingPair {
    TVXDataObject* data = nullptr;
    void* extra = nullptr;
};

PendingPair& Pending() {
    static PendingPair pending;
    return pending;
}

TVXForm*& MainFormSlot() {
    static TVXForm* form = nullptr;
    return form;
}

} // namespace

// There is one slot for the whole program, so a second call before a form has taken the first pair
// replaces it. Set it just before the form that should receive it is shown or loaded.
void SetNextFormData(TVXDataObject* data, void* extra) {
    Pending() = {data, extra};
}

TVXDataObject* PendingFormData() {
    return Pending().data;
}

TVXForm* AsForm(TVXComponent* c) {
    return c ? c->AsForm() : nullptr;
}

// Starts with w itself and follows widget parents, whereas GetOwnerForm follows owners; the two
// can give different forms.
TVXForm* ParentFormOf(const QWidget* w) {
    for (; w; w = w->parentWidget())
        if (TVXComponent* c = VXComponentOf(w); c && c->Tag == TAG_VX_FORM) return c->AsForm();
    return nullptr;
}

TVXForm::TVXForm(QWidget* self, TVXComponent* owner) : TVXComponent(self, owner), self_(self) {
    // A form is owned only by whom its creator names, never by the window it sits on.
    if (!owner) SetOwner(nullptr);
    // Set at once as well, so that the controls built in the form's constructor find their owner.
    Tag = TAG_VX_FORM;
}

TVXForm::~TVXForm() {
    // Clears the slot so that MainForm() does not return a destroyed form.
    if (MainFormSlot() == this) MainFormSlot() = nullptr;
    VXFormDestroyed(this);
}

TVXForm* TVXForm::MainForm() {
    return MainFormSlot();
}

void TVXForm::SetMainForm(TVXForm* form) {
    MainFormSlot() = form;
}

// Reached from Loaded, from showing and from the first question for data, whichever comes first.
// The flag is set at the top, so a nested call returns at once.
void TVXForm::HandleNeeded() {
    if (handleCreated_) return;
    handleCreated_ = true;
    QWidget* active = QApplication::activeWindow();
    // The window active at this moment counts as the caller, and NativeHide later uses it to hand
    // the activation back. The form itself is never recorded.
    CallerForm = active != self_ ? active : nullptr;
    Tag = TAG_VX_FORM;
    // An extra object without a data object is not taken. A form that declines pending data leaves
    // the slot filled for another; one that takes it empties the slot, so the next form does not
    // inherit it.
    if (TakesPendingData() && Pending().data) {
        DataObject = Pending().data;
        ExtraDataObject = Pending().extra;
        Pending() = {};
    }
}

// The form takes its data first, since its components look it up while loading. The loop runs over
// a local copy of the list, so components created meanwhile do not disturb it, and the size is
// adjusted last, when the contents are ready.
void TVXForm::Loaded() {
    HandleNeeded();
    const std::vector<TVXComponent*> components = Components();
    for (TVXComponent* c : components)
        c->Loaded();
    if (AutoSize) self_->adjustSize();
}

void TVXForm::SetFrameData(QWidget* host, TVXDataObject* data, void* extra) {
    FrameHost = host;
    MainFrameData = data;
    MainFrameExtra = extra;
}

// Hands the object over once; a second call returns null.
TVXDataObject* TVXForm::TakeMainFrameData() {
    TVXDataObject* data = MainFrameData;
    MainFrameData = nullptr;
    return data;
}

void* TVXForm::TakeMainFrameExtra() {
    void* extra = MainFrameExtra;
    MainFrameExtra = nullptr;
    return extra;
}

// The previous object is replaced, not deleted, so its lifetime is the caller's concern.
void TVXForm::SetDataObject(TVXDataObject* data, void* extra) {
    DataObject = data;
    ExtraDataObject = extra;
    RebindComponents(this);
}

// Works through the components of a form or frame and recurses into frames. A frame gets its data
// object before its own components are visited, as they read through it.
void TVXForm::RebindComponents(TVXComponent* owner) {
    const std::vector<TVXComponent*> components = owner->Components();
    for (TVXComponent* c : components) {
        if (c->Tag == TAG_VX_FRAME) {
            auto* frame = dynamic_cast<TVXCustomFrame*>(c);
            if (!frame) continue;
            frame->DataObject = owner->OwnDataObject();
            frame->ExtraDataObject = owner->OwnExtraDataObject();
            // A path given in Hint moves to DataPath and the hint is cleared. Later rebinds reuse
            // DataPath until a new hint replaces it.
            if (!frame->Hint.IsEmpty()) {
                frame->DataPath = frame->Hint;
                frame->Hint.Clear();
            }
            // The path is always resolved from the form's own data object.
            if (!frame->DataPath.IsEmpty() && DataObject) {
                TVXDataObject* narrowed = NarrowToPath(DataObject, frame->DataPath);
                // If narrowing returns the form's own object, the frame keeps the one inherited
                // from its owner.
                if (narrowed != DataObject) frame->DataObject = narrowed;
            }
            RebindComponents(frame);
            continue;
        }
        if (c->Tag == TAG_VX_GRID) {
            if (auto* grid = dynamic_cast<TVXGrid*>(c)) grid->GetData();
            continue;
        }
        auto* control = dynamic_cast<TVXWinControl*>(c);
        if (!control) continue;
        // Controls that serve as grid patterns hold no data of their own and are skipped, except
        // rich text controls.
        if (c->Tag == TAG_VX_RICHTEXT || control->ControlFunction != cfGridPattern) control->GetData();
    }
}

// Reaches only frames owned directly by the form, not frames inside frames, and leaves out the
// sender.
void TVXForm::NotifyFrames(TVXCustomFrame* sender, int a, int b) {
    const std::vector<TVXComponent*> components = Components();
    for (TVXComponent* c : components)
        if (c->Tag == TAG_VX_FRAME && c != sender)
            if (auto* frame = dynamic_cast<TVXCustomFrame*>(c)) frame->FrameNotify(sender, a, b);
}

void TVXForm::Close() {
    if (CloseQuery()) CloseNow();
}

// Does not ask again; Close has already done so. A modal form only ends its loop with mrCancel and
// does not call OnClose. Otherwise the handler may change the action, which starts as caFree.
void TVXForm::CloseNow() {
    if (modal_) {
        EndModal(mrCancel);
        return;
    }
    TCloseAction action = caFree;
    if (OnClose) OnClose(this, action);
    // Set before the child windows close and events are processed, because both can run other code
    // while this form still exists.
    if (action == caFree) releasing_ = true;
    if (action == caFree && VXLBasedApplication) {
        VXCloseChildWindows(this);
        QCoreApplication::processEvents();
        VXLBasedApplication->DeleteWnd(this);
    }
    if (action == caNone) return;
    // For the main form every action except caNone ends the program, including hide and minimise.
    if (MainForm() == this) {
        // Quitting closes the top-level windows once more; this one has already agreed.
        closing_ = true;
        QCoreApplication::quit();
        return;
    }
    switch (action) {
    case caHide:
        NativeHide();
        break;
    case caMinimize:
        self_->showMinimized();
        break;
    default:
        // closing_ stays set, so a close event that still arrives is accepted instead of asking
        // once more. The window is hidden first because Release only schedules the deletion.
        closing_ = true;
        NativeHide();
        Release();
        break;
    }
}

// Child windows are asked first, each with its own children. The first refusal ends the round, and
// this form's handler is then not called.
bool TVXForm::CloseQuery() {
    if (VXLBasedApplication) {
        const uint32_t count = VXLBasedApplication->GetNumChildWnd4Parent(this);
        for (uint32_t i = 0; i < count; ++i)
            if (TVXForm* child = VXLBasedApplication->GetChildWindow4Parent(this, i);
                child && !child->CloseQuery())
                return false;
    }
    bool canClose = true;
    if (OnCloseQuery) OnCloseQuery(this, canClose);
    return canClose;
}

void TVXForm::Activate() {
    if (modal_) return;
    VXFormActivated(this, self_);
    if (Globals && Globals->OnDataChanged) Globals->OnDataChanged(self_);
}

void TVXForm::FormCloseEvent(QCloseEvent* event) {
    if (closing_) {
        event->accept();
        return;
    }
    // Closing through the window system asks like Close; the library hides or releases itself.
    event->ignore();
    Close();
}

void TVXForm::FormEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::Show:
        HandleNeeded();
        break;
    case QEvent::WindowActivate:
        // Qt hands the frame window's activation to every widget inside it: a form inside another
        // window (an MDI child) learns its own activation from its sub-window, else the last child
        // in the list would take the activation from the one in front.
        if (self_->isWindow()) Activate();
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------------------------

TVXDialogForm::TVXDialogForm(QWidget* parent, TVXComponent* owner) : QDialog(parent), TVXForm(this, owner) {}

TVXDialogForm::~TVXDialogForm() = default;

int TVXDialogForm::ShowModal() {
    // Taken before exec shows the dialog, so that the window active until now becomes CallerForm.
    HandleNeeded();
    SetModal(true);
    const int result = exec();
    SetModal(false);
    return result;
}

// show() and hide() both come through this virtual, so the data is in place before Qt starts
// showing the window.
void TVXDialogForm::setVisible(bool visible) {
    if (visible) HandleNeeded();
    QDialog::setVisible(visible);
}

// QDialog calls this for Escape. Going through Close gives CloseQuery its say, and on a refusal
// the dialog stays open.
void TVXDialogForm::reject() {
    Close();
}

// While done() runs, a close event is accepted rather than led back into Close. The old value is
// restored afterwards, since the same dialog can be shown again.
void TVXDialogForm::EndModal(int result) {
    const bool was = closing_;
    closing_ = true;
    done(result);
    closing_ = was;
}

bool TVXDialogForm::event(QEvent* event) {
    FormEvent(event);
    return QDialog::event(event);
}

void TVXDialogForm::closeEvent(QCloseEvent* event) {
    FormCloseEvent(event);
}

TVXMainForm::TVXMainForm(QWidget* parent, TVXComponent* owner) : QMainWindow(parent), TVXForm(this, owner) {}

TVXMainForm::~TVXMainForm() = default;

void TVXMainForm::setVisible(bool visible) {
    if (visible) HandleNeeded();
    QMainWindow::setVisible(visible);
}

bool TVXMainForm::event(QEvent* event) {
    FormEvent(event);
    return QMainWindow::event(event);
}

void TVXMainForm::closeEvent(QCloseEvent* event) {
    FormCloseEvent(event);
}

TVXChildForm::TVXChildForm(QWidget* parent, TVXComponent* owner) : QWidget(parent), TVXForm(this, owner) {}

TVXChildForm::~TVXChildForm() = default;

void TVXChildForm::setVisible(bool visible) {
    if (visible) HandleNeeded();
    QWidget::setVisible(visible);
}

bool TVXChildForm::event(QEvent* event) {
    FormEvent(event);
    if (event->type() == QEvent::Show) {
        // An MDI child learns its activation from its sub-window.
        auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
        // Show can come many times; remembering the sub-window keeps Activate from being connected
        // twice to the same one.
        if (sub && sub != watchedSubWindow_) {
            watchedSubWindow_ = sub;
            QObject::connect(sub, &QMdiSubWindow::aboutToActivate, this, [this] { Activate(); });
        }
    }
    return QWidget::event(event);
}

void TVXChildForm::closeEvent(QCloseEvent* event) {
    FormCloseEvent(event);
}

// Inside an MDI area the sub-window has to be hidden, not just the form in it, and another window
// is chosen for the activation.
void TVXChildForm::NativeHide() {
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (!sub) {
        hide();
        return;
    }
    QMdiArea* area = sub->mdiArea();
    // The window that opened this one takes the activation back, and a maximised area stays
    // maximised (Qt would show the next window at its never-used normal size).
    QMdiSubWindow* back = nullptr;
    // Climbs from the caller to the sub-window around it; only another sub-window of the same area
    // is accepted.
    for (QWidget* w = CallerForm.data(); w && !back; w = w->parentWidget())
        if (auto* s = qobject_cast<QMdiSubWindow*>(w); s && s != sub && s->mdiArea() == area) back = s;
    if (back && back->isHidden()) back = nullptr;
    // Opened with no window of the area active (the caller was the main window): the window
    // active before this one takes it back.
    if (!back && area) {
        const QList<QMdiSubWindow*> order = area->subWindowList(QMdiArea::ActivationHistoryOrder);
        // The history lists the most recently activated window last, so it is read backwards.
        for (auto it = order.rbegin(); it != order.rend() && !back; ++it)
            if (*it != sub && !(*it)->isHidden()) back = *it;
    }
    // Read before hiding, while the sub-window still has the state that is to pass to its
    // successor.
    const bool maximised = sub->isMaximized();
    sub->hide();
    if (!area) return;
    if (back && area->activeSubWindow() != back) area->setActiveSubWindow(back);
    QMdiSubWindow* front = back ? back : area->activeSubWindow();
    // A minimised window is left as it is.
    if (maximised && front && !front->isMaximized() && !front->isMinimized()) front->showMaximized();
}

// Deleting the sub-window takes the form inside it along. Deletion is deferred because this can
// run from the form's own close event.
void TVXChildForm::Release() {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->deleteLater();
    else
        deleteLater();
}
