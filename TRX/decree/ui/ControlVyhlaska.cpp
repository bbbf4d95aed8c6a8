#include "ControlVyhlaska.h"

#include <QObject>

VyhlaskaCode GetControlVyhlaska(const QObject* control) {
    for (const QObject* c = control; c != nullptr; c = c->parent()) {
        const auto* window = dynamic_cast<const IVyhlaskaWindow*>(c);
        if (window == nullptr) continue;
        // An object window's current method decides, unless its descriptor names no decree.
        const std::optional<VyhlaskaCode> method = window->CurrentMethodVyhlaska();
        if (method && *method != VYHLASKA_NOT_SET) return *method;
        return window->ReviewVyhlaska();
    }
    return VYHLASKA_NONE;
}
