#include "VXWindowHooks.h"

#include "VXAppStatus.h"
#include "VXConfig.h"

#include <vector>

namespace {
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

TVXWindowHooks& WindowHooks() {
    static TVXWindowHooks none;
    return Installed() ? *Installed() : none;
}

MessageWindow::MessageWindow(const TVXString& text) : form_(WindowHooks().OpenMessageWindow(text)) {}

MessageWindow::~MessageWindow() {
    if (form_) WindowHooks().CloseMessageWindow(form_);
}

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
