#pragma once
// The open windows that each edit one valued object. A window registers itself while it lives, so
// that a list finds the window of an object it shows and so that no window outlives its object:
// when an object is destroyed, its windows close at once, without questions, without committing
// into it and without refreshing a list line.

class TVXObject;

class IObjectHoldingWindow {
public:
    virtual ~IObjectHoldingWindow() = default;
    virtual TVXObject* HeldObject() const = 0;
    // The object is going: the window lets go of it and destroys itself at once.
    virtual void DropObject() = 0;
};

// Installs the guard in every object's destructor; start-up calls it, and registering a window
// makes sure of it.
void InstallObjectWindows();
void RegisterObjectWindow(IObjectHoldingWindow* window);
void UnregisterObjectWindow(IObjectHoldingWindow* window);
// The first open window of the object, or null.
IObjectHoldingWindow* FindObjectWindow(const TVXObject* object);
