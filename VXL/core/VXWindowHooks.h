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
    // The message form's second line.
    virtual void SetMessageWindowText2(TVXForm*, const TVXString&) {}
    // The message form's progress bar: shown at 0, hidden, or moved to a position of 0 to 100.
    virtual void ShowMessageWindowProgress(TVXForm*, bool) {}
    virtual void SetMessageWindowProgress(TVXForm*, int32_t) {}
    // The cursor of the whole screen (crDefault: every window its own).
    virtual int16_t ScreenCursor() { return 0; }
    virtual void SetScreenCursor(int16_t) {}
    // Lets pending window events run (between the flushes of an auto-save).
    virtual void ProcessPendingMessages() {}
    // The program is the foreground application.
    virtual bool ApplicationActive() { return false; }
};

// Installs the hooks (not owned; null: do nothing again) and returns the previous ones.
TVXWindowHooks* SetWindowHooks(TVXWindowHooks* hooks);
// The installed hooks, or ones that do nothing.
TVXWindowHooks& WindowHooks();

// Screen cursors by the class library's numbers.
enum : int16_t { crDefault = 0, crArrow = -2, crHourGlass = -11 };

// The waiting message: shown while the object lives, also when an exception leaves the scope.
class MessageWindow {
public:
    explicit MessageWindow(const TVXString& text);
    // Also sets the screen cursor (the hourglass) until the window is hidden.
    MessageWindow(const TVXString& text, int16_t cursor);
    MessageWindow(const TVXString& text, const TVXString& text2);
    ~MessageWindow();
    MessageWindow(const MessageWindow&) = delete;
    MessageWindow& operator=(const MessageWindow&) = delete;
    TVXForm* Form() const { return form_; }

    void ExtendedMessage(const TVXString& text);
    void ProgressBarShow();
    void ProgressBarHide();
    void ProgressBarPosition(int32_t position);
    // Restores the cursor and closes the window; a second call does nothing.
    void Hide();

private:
    bool CursorSet = false;
    int16_t SavedCursor = crDefault;
    TVXForm* form_;
};

// The form base's side of the application status, so that every form does the same.
// A form became active: the application status learns it, then the settings hook runs.
void VXFormActivated(TVXForm* form, QWidget* widget);
// Closes the child windows recorded for parent, before the parent itself closes.
void VXCloseChildWindows(TVXForm* parent);
// A form is being destroyed: it leaves the application status (freeing its document, if any).
void VXFormDestroyed(TVXForm* form);
