#pragma once
// TVXForm: the base of every program window. It holds the window's data object and hands it to the
// frames it owns; it closes the windows that depend on it before it closes itself. The Qt window is
// one of TVXDialogForm (QDialog), TVXMainForm (QMainWindow) and TVXChildForm (a plain top-level or
// MDI child widget); TVXForm itself is the mixin beside it, as the control base is.

#include "VXWinControl.h"

#include <QDialog>
#include <QMainWindow>
#include <QPointer>

#include <cstdint>
#include <functional>

class QCloseEvent;
class QEvent;
class TVXCustomFrame;
class TVXDataObject;

// What closing does with a form; the library's default is caFree (destroyed after the event).
enum TCloseAction : uint8_t { caNone = 0, caHide = 1, caFree = 2, caMinimize = 3 };

// Modal results (QDialog::exec answers them).
enum : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7
};

// Leaves data and extra pending for the next library form whose window is created. A null data
// pointer is never taken. The message form never takes it either.
void SetNextFormData(TVXDataObject* data, void* extra);
// The pending pair, for checks; null when nothing is pending.
TVXDataObject* PendingFormData();

class TVXForm : public TVXComponent {
public:
    // self: the Qt window of this form (the derived Qt class passes itself).
    TVXForm(QWidget* self, TVXComponent* owner);
    ~TVXForm() override;
    TVXForm(const TVXForm&) = delete;
    TVXForm& operator=(const TVXForm&) = delete;

    QWidget* FormWidget() const { return self_; }
    TVXDataObject* OwnDataObject() const override { return DataObject; }
    void* OwnExtraDataObject() const override { return ExtraDataObject; }
    TVXForm* AsForm() override { return this; }

    TVXDataObject* DataObject = nullptr; // not owned
    void* ExtraDataObject = nullptr;     // not owned
    QPointer<QWidget> FrameHost;         // parent of owned frames that have none
    TVXDataObject* MainFrameData = nullptr;
    void* MainFrameExtra = nullptr;
    uint8_t FrameParam = 0;       // handed to InitFrameParams of every main frame owned by the form
    QPointer<QWidget> CallerForm; // the active window when this one was created

    // The window creation: marker, caller form, the pending pair of SetNextFormData. Runs once, at
    // the latest when the form is first shown; HandleNeeded runs it when it has not run yet.
    void HandleNeeded();
    bool HandleAllocated() const { return handleCreated_; }

    // The end of building the form: the window is created (so the pending data is taken), then
    // every owned component runs its own loading step in component order (controls fill
    // themselves, frames bind), then an auto-sized window fits its contents. Program forms call it
    // last in their constructors.
    void Loaded() override;
    bool AutoSize = false;

    void SetFrameData(QWidget* host, TVXDataObject* data, void* extra);
    TVXDataObject* TakeMainFrameData();
    void* TakeMainFrameExtra();

    // Rebinds every owned frame and refills every owned control.
    void SetDataObject(TVXDataObject* data, void* extra);
    // FrameNotify of every frame owned directly by the form, except the sender.
    void NotifyFrames(TVXCustomFrame* sender, int a, int b);

    // Asks CloseQuery, then CloseNow.
    void Close();
    // Closes without asking: a modal form ends with mrCancel; otherwise OnClose may change the
    // action, registered child windows close first and the form leaves the application status.
    void CloseNow();
    // Every registered child window is asked first, then OnCloseQuery.
    virtual bool CloseQuery();
    // A form that is not modal tells the application status and the settings hooks that it is active.
    virtual void Activate();

    // Shown modally (a dialog in exec).
    bool IsModal() const { return modal_; }
    // True from the moment CloseNow frees the window with its document: its edits commit nothing
    // more when the focus leaves them.
    bool Releasing() const { return releasing_; }

    // The form the application ends with when it closes; null when none is set.
    static TVXForm* MainForm();
    static void SetMainForm(TVXForm* form);

    // Events as the program's forms assign them.
    std::function<void(TVXForm* sender, bool& canClose)> OnCloseQuery;
    std::function<void(TVXForm* sender, TCloseAction& action)> OnClose;
    // Kept for the program's forms; the library's activation step never raises it.
    std::function<void(TVXForm* sender)> OnActivate;

protected:
    // Gives the pending pair to this form when it may take it (the message form may not).
    virtual bool TakesPendingData() const { return true; }
    // The Qt side: the derived Qt classes route these events here.
    void FormCloseEvent(QCloseEvent* event);
    // Activation, first show; answers nothing, the event goes on to Qt.
    void FormEvent(QEvent* event);
    // Qt's own close without our handling (for the derived Qt classes).
    virtual void NativeHide() { self_->hide(); }
    // Destroys the window after the current event.
    virtual void Release() { self_->deleteLater(); }
    virtual void EndModal(int result) { (void)result; }
    void SetModal(bool modal) { modal_ = modal; }
    // True while the library itself closes the Qt window (its close event then only passes).
    bool closing_ = false;
    bool releasing_ = false;

private:
    void RebindComponents(TVXComponent* owner);
    QWidget* self_;
    bool handleCreated_ = false;
    bool modal_ = false;
};

// The two kinds of owner lookups a frame and a control need.
TVXForm* AsForm(TVXComponent* c);
// The library form whose window holds w (w itself included), null when none.
TVXForm* ParentFormOf(const QWidget* w);

// A dialog: modal with ShowModal, or modeless with show.
class TVXDialogForm : public QDialog, public TVXForm {
public:
    explicit TVXDialogForm(QWidget* parent = nullptr, TVXComponent* owner = nullptr);
    ~TVXDialogForm() override;
    // Runs the dialog modally and answers its modal result.
    int ShowModal();
    void setVisible(bool visible) override;
    // Closing through Qt (the window's close button, Escape) asks like Close.
    void reject() override;

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void EndModal(int result) override;
};

// The main window.
class TVXMainForm : public QMainWindow, public TVXForm {
public:
    explicit TVXMainForm(QWidget* parent = nullptr, TVXComponent* owner = nullptr);
    ~TVXMainForm() override;
    void setVisible(bool visible) override;

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};

// A window of its own or an MDI child (put into a QMdiSubWindow by the caller).
class TVXChildForm : public QWidget, public TVXForm {
public:
    explicit TVXChildForm(QWidget* parent = nullptr, TVXComponent* owner = nullptr);
    ~TVXChildForm() override;
    void setVisible(bool visible) override;

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void NativeHide() override;
    void Release() override;

private:
    QPointer<QWidget> watchedSubWindow_;
};
