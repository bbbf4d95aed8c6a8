#pragma once
// TFDBPorovTrhMsg: the small progress window with a caption line and a text, shown while a long
// step runs without taking the focus from the valuer's window.

#include "VXForm.h"

class QLabel;

class TFDBPorovTrhMsg : public TVXDialogForm {
public:
    explicit TFDBPorovTrhMsg(QWidget* parent = nullptr);

    QLabel* Caption;
    QLabel* Text;

    void SetTexts(const QString& caption, const QString& text);
    // Shown and painted at once, the focus staying where it is.
    void FormStaticShow();
    void FormStaticHide();

private:
    void setFrameStyle();
};

// The one progress window; made on first use (start-up makes it with the entry forms).
TFDBPorovTrhMsg* FDBPorovTrhMsg();
// The forms made at entry after the main window.
void CreateShellEntryForms();
