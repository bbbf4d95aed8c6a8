/*
 * Keeps a single static list of the windows that hold an object and hooks into object destruction,
 * so that a dying object has its windows dropped. Registration, removal and lookup work on that
 * same list, whose plain pointers it does not own.
 */
#include "ObjectWindows.h"

#include "Object.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<IObjectHoldingWindow*>& Windows() {
    static std::vector<IObjectHoldingWindow*> windows;
    return windows;
}

void CloseWindowsOf(TVXObject* object) {
    // Taken first: each window leaves the list as it goes.
    std::vector<IObjectHoldingWindow*> doomed;
    for (IObjectHoldingWindow* w : Windows())
        if (w->HeldObject() == object) doomed.push_back(w);
    // Membership is checked again before each call, since dropping one window may delete another,
    // which then has already left the list.
    for (IObjectHoldingWindow* w : doomed)
        if (std::find(Windows().begin(), Windows().end(), w) != Windows().end()) w->DropObject();
}

} // namespace

void InstallObjectWindows() {
    TVXObject::DestroyHook() = &CloseWindowsOf;
}

void RegisterObjectWindow(IObjectHoldingWindow* window) {
    InstallObjectWindows();
    if (window && std::find(Windows().begin(), Windows().end(), window) == Windows().end())
        Windows().push_back(window);
}

void UnregisterObjectWindow(IObjectHoldingWindow* window) {
    auto& all = Windows();
    all.erase(std::remove(all.begin(), all.end(), window), all.end());
}

IObjectHoldingWindow* FindObjectWindow(const TVXObject* object) {
    if (!object) return nullptr;
    for (IObjectHoldingWindow* w : Windows())
        if (w->HeldObject() == object) return w;
    return nullptr;
}
