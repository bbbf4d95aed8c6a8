#pragma once
// TFDBPorovTrhMsg: the small modeless message window with a progress picture, shown while a long
// step runs on the GUI thread (the auto-save) without taking the focus from the valuer's window.

#include "VXForm.h"

class QLabel;
class QTimer;

class TFDBPorovTrhMsg : public TVXDialogForm {
public:
    explicit TFDBPorovTrhMsg(QWidget* parent = nullptr);

    QLabel* StaticText1 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Label1 = nullptr;
    // Disabled; its tick closes the window when a caller enables it.
    QTimer* Timer1 = nullptr;

    void SetTexts(const QString& text, const QString& caption);
    // Shown over the main window and painted at once: the caller keeps the thread busy afterwards.
    void FormStaticShow();
    void FormStaticHide();
    void Timer1Timer();
};

// The one window made at start-up; it stays hidden and lives until the program ends.
TFDBPorovTrhMsg* FDBPorovTrhMsg();
// The forms made at entry after the main window.
void CreateShellEntryForms();
