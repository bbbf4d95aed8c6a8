#pragma once
// What the frames of a valued object ask of the object window of the valuation lists that hosts
// them: its object and the method whose frame it shows.

#include "VXWinControl.h"

#include <functional>

class TVXMethod;
class TVXObject;

class IObjektWindow {
public:
    virtual ~IObjektWindow() = default;
    virtual TVXObject* Object() const = 0;
    virtual TVXMethod* Method() const = 0;
};

// The first object window along the owners of component, else along its parents (a page of the
// report window hosts frames that the report window owns), or null.
inline IObjektWindow* FindOwnerObjektWindow(TVXComponent* component) {
    for (TVXComponent* c = component; c; c = c->Owner())
        if (auto* window = dynamic_cast<IObjektWindow*>(c)) return window;
    for (QWidget* w = component ? component->Widget() : nullptr; w; w = w->parentWidget())
        if (auto* window = dynamic_cast<IObjektWindow*>(w)) return window;
    return nullptr;
}

// The report run of an object window that is a page of the report window ("Ocenit objekt"): the
// main window sets it; unset, the command does nothing.
inline std::function<void(IObjektWindow* window)>& ObjectWindowReportHook() {
    static std::function<void(IObjektWindow*)> hook;
    return hook;
}
