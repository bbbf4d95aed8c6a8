/*
 * Carries the library's window requests to the installed hook object, or to a do-nothing one, so
 * callers need no check for a user interface. MessageWindow ties a waiting message and an optional
 * screen cursor to a scope through these hooks. The remaining functions keep the application
 * status in step as forms are activated, closed and destroyed, and do nothing to it while none
 * exists.
 */
#include "VXWindowHooks.h"

#include "VXAppStatus.h"
#include "VXConfig.h"

#include <vector>

namespace {
// A static inside a function is ready at its first use, even from the initialisation of another
// file's globals.
TVXWindowHooks*& Installed() {
    static TVXWindowHooks* hooks = nullptr;
    return hooks;
}
} // namespace

TVXWindowHooks* SetWindowHooks(TVXWindowHooks* hooks) {
    TVXWindowHooks* previous = Installed();
    Installed() = hooks;
    return previous;
}

// The hooks are looked up anew at each call; a reference kept across SetWindowHooks would still
// lead to the earlier object.
TVXWindowHooks& WindowHooks() {
    static TVXWindowHooks none;
    return Installed() ? *Installed() : none;
}

MessageWindow::MessageWindow(const TVXString& text) : form_(WindowHooks().OpenMessageWindow(text)) {}

// The old cursor has to be read before the new one is set, otherwise the new one would be restored
// later.
MessageWindow::MessageWindow(const TVXString& text, int16_t cursor)
    : CursorSet(true), SavedCursor(WindowHooks().ScreenCursor()), form_(nullptr) {
    WindowHooks().SetScreenCursor(cursor);
    form_ = WindowHooks().OpenMessageWindow(text);
}

// Once the delegated constructor is done the object counts as built, so the destructor closes the
// window even if setting the second line throws.
MessageWindow::MessageWindow(const TVXString& text, const TVXString& text2) : MessageWindow(text) {
    ExtendedMessage(text2);
}

MessageWindow::~MessageWindow() {
    Hide();
    // A window that could not be opened still gives the cursor back.
    if (CursorSet) WindowHooks().SetScreenCursor(SavedCursor);
    CursorSet = false;
}

void MessageWindow::ExtendedMessage(const TVXString& text) {
    if (form_) WindowHooks().SetMessageWindowText2(form_, text);
}

void MessageWindow::ProgressBarShow() {
    if (form_) WindowHooks().ShowMessageWindowProgress(form_, true);
}

void MessageWindow::ProgressBarHide() {
    if (form_) WindowHooks().ShowMessageWindowProgress(form_, false);
}

void MessageWindow::ProgressBarPosition(int32_t position) {
    if (form_) WindowHooks().SetMessageWindowProgress(form_, position);
}

// Without a form this returns before touching the cursor, which is then left to the destructor.
void MessageWindow::Hide() {
    if (!form_) return;
    if (CursorSet) WindowHooks().SetScreenCursor(SavedCursor);
    CursorSet = false;
    TVXForm* form = form_;
    // Cleared before the hook runs, so a call reaching this object while the window closes finds
    // no form and cannot close it twice.
    form_ = nullptr;
    WindowHooks().CloseMessageWindow(form);
}

// The two steps are independent: the settings hook runs even without an application status, and it
// gets the widget rather than the form.
void VXFormActivated(TVXForm* form, QWidget* widget) {
    if (VXLBasedApplication) VXLBasedApplication->ChangeActiveWnd(form);
    if (Globals && Globals->OnFormActive) Globals->OnFormActive(widget);
}

void VXCloseChildWindows(TVXForm* parent) {
    if (!VXLBasedApplication) return;
    // Taken first: each closed child deregisters itself and shifts the indices.
    std::vector<TVXForm*> children;
    const uint32_t count = VXLBasedApplication->GetNumChildWnd4Parent(parent);
    for (uint32_t i = 0; i < count; ++i)
        children.push_back(VXLBasedApplication->GetChildWindow4Parent(parent, i));
    for (TVXForm* child : children)
        if (child) WindowHooks().CloseWindow(child);
}

void VXFormDestroyed(TVXForm* form) {
    if (VXLBasedApplication) VXLBasedApplication->DeleteWnd(form);
}
