#pragma once
// What the frames of a valued object ask of the object window of the valuation lists that hosts
// them: its object and the method whose frame it shows.

#include "VXWinControl.h"

class TVXMethod;
class TVXObject;

class IObjektWindow {
public:
    virtual ~IObjektWindow() = default;
    virtual TVXObject* Object() const = 0;
    virtual TVXMethod* Method() const = 0;
};

// The first object window along the owners of component, or null.
inline IObjektWindow* FindOwnerObjektWindow(TVXComponent* component) {
    for (TVXComponent* c = component; c; c = c->Owner())
        if (auto* window = dynamic_cast<IObjektWindow*>(c)) return window;
    return nullptr;
}
