#pragma once
// TFMessage: the form of the waiting message (the scoped MessageWindow of VXWindowHooks.h shows
// it): one or two lines of text and a progress bar, shown at once, modeless.

#include "VXForm.h"

class QProgressBar;
class TVXLabel;
class TVXString;

class TFMessage : public TVXChildForm {
public:
    explicit TFMessage(TVXComponent* owner = nullptr);
    ~TFMessage() override;

    TVXLabel* Zprava1;          // the main line
    TVXLabel* Zprava2;          // the second line; no height while it is empty
    QProgressBar* ProgressBar1; // 0 to 100, hidden until asked for

    void SetText(const TVXString& text);
    void ExtendedMessage(const TVXString& text);
    void ProgressBarShow();
    void ProgressBarHide();
    void ProgressBarPosition(int position);

    // The upper left corner just left of and above the centre of the screen.
    void FormCreate();
    // The second line takes the first line's height, or none when it is empty.
    void Zprava2AutoWidth(uint32_t newWidth);

    // The window fits its visible lines and the progress bar.
    void Fit();
    static constexpr int kBorder = 5;

protected:
    // A waiting message shown before a form is created must not take that form's data.
    bool TakesPendingData() const override { return false; }
};
