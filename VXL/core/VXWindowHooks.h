#pragma once
// What the non-visual library asks of windows. The library sees a window only as an opaque
// TVXForm pointer; the controls tier, which defines the form base, installs hooks that act on it.
// Until then every hook does nothing.

#include <cstdint>

class QWidget;
class TVXForm;
class TVXString;

class TVXWindowHooks {
public:
    virtual ~TVXWindowHooks() = default;

    virtual void ShowWindow(TVXForm*) {}
    virtual void BringToFront(TVXForm*) {}
    virtual void SetCaption(TVXForm*, const TVXString&) {}
    // Closes the form without asking (the form base's CloseNow); the form deregisters itself.
    virtual void CloseWindow(TVXForm*) {}
    // The modeless message form with the text as its caption line; null when there is none.
    virtual TVXForm* OpenMessageWindow(const TVXString&) { return nullptr; }
    virtual void CloseMessageWindow(TVXForm*) {}
    // Lets pending window events run (between the flushes of an auto-save).
    virtual void ProcessPendingMessages() {}
    // The program is the foreground application.
    virtual bool ApplicationActive() { return false; }
};

// Installs the hooks (not owned; null: do nothing again) and returns the previous ones.
TVXWindowHooks* SetWindowHooks(TVXWindowHooks* hooks);
// The installed hooks, or ones that do nothing.
TVXWindowHooks& WindowHooks();

// The waiting message: shown while the object lives.
class MessageWindow {
public:
    explicit MessageWindow(const TVXString& text);
    ~MessageWindow();
    MessageWindow(const MessageWindow&) = delete;
    MessageWindow& operator=(const MessageWindow&) = delete;
    TVXForm* Form() const { return form_; }

private:
    TVXForm* form_;
};

// The form base's side of the application status, so that every form does the same.
// A form became active: the application status learns it, then the settings hook runs.
void VXFormActivated(TVXForm* form, QWidget* widget);
// Closes the child windows recorded for parent, before the parent itself closes.
void VXCloseChildWindows(TVXForm* parent);
// A form is being destroyed: it leaves the application status (freeing its document, if any).
void VXFormDestroyed(TVXForm* form);
