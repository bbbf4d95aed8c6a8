#include "WindowHelpers.h"

#include "Review.h"
#include "VXDateTime.h"
#include "VXForm.h"
#include "VXWinControl.h"

#include <QApplication>
#include <QWidget>

namespace {

TVXReview* ReviewOf(const QWidget* control, int depth) {
    for (const QWidget* c = control; c && depth < 64; ++depth) {
        if (const auto* window = dynamic_cast<const IReportWindow*>(c)) return window->GetReview();
        TVXComponent* component = VXComponentOf(c);
        TVXForm* form = component ? component->AsForm() : nullptr;
        // A form goes on to the form it was opened from; the active window of an MDI child is the
        // main window, so a form parented to its report window is found through its parent.
        if (form && form->CallerForm)
            if (TVXReview* review = ReviewOf(form->CallerForm.data(), depth + 1)) return review;
        c = c->parentWidget();
    }
    return nullptr;
}

} // namespace

TVXReview* GetControlReview(const QWidget* control) {
    return ReviewOf(control, 0);
}

uint16_t GetValuationDateYear(const QWidget* control) {
    TVXReview* review = GetControlReview(control);
    const TVXString text =
        review ? TVXString(review->ReviewData.GetString("Datum započtení"_vx.c_str())) : TVXString();
    TVXDateTime date;
    if (text.IsEmpty() || !date.DateFromString(text, dfDot)) date = TVXDateTime::Today();
    return date.DecodeDate().year;
}

void CommitActiveEditor(TVXForm* form) {
    if (!form) return;
    QWidget* window = form->FormWidget();
    if (!window || QApplication::activeWindow() != window->window()) return;
    QWidget* focused = QApplication::focusWidget();
    if (!focused || (focused != window && !window->isAncestorOf(focused))) return;
    // The focus may sit on an inner part of the control (the edit of a combo box).
    TVXWinControl* control = nullptr;
    for (QWidget* w = focused; w && !control; w = w == window ? nullptr : w->parentWidget())
        control = TVXWinControl::Of(w);
    if (!control) return;
    if (control->ControlFunction == cfGridControl) control->SetMStatus(stEdited);
    control->KillFocus(control->Widget());
}
