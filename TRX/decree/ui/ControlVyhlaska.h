#pragma once
// The decree of what a control shows: the price-decree frames ask it from their handlers to pick
// tables, item sets and labels. The report window and the object window implement
// IVyhlaskaWindow; the walk tests each component and then its visual parent.

#include "VyhlaskaCode.h"

#include <optional>

class QObject;

class IVyhlaskaWindow {
public:
    virtual ~IVyhlaskaWindow() = default;
    // The decree byte of the descriptor of the window's current method (bank flag included), or
    // nothing when the window has no current method. A report window has none.
    virtual std::optional<VyhlaskaCode> CurrentMethodVyhlaska() const = 0;
    // The decree of the appraisal the window shows or its object belongs to (19 when none).
    virtual VyhlaskaCode ReviewVyhlaska() const = 0;
};

// Tests the control and then each visual parent (QObject::parent, which for widgets is the parent
// widget); 19 when the control is null or no window on the way implements IVyhlaskaWindow.
VyhlaskaCode GetControlVyhlaska(const QObject* control);
