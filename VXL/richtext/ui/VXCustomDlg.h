#pragma once
// TVXCustomDlg: base of the rich-text editor's formatting dialogs. Execute shows the dialog
// modally for one editor and answers whether the user confirmed it. The lengths helpers are the
// dialogs' common arithmetic: the editor stores twips, the forms show centimetres.

#include "VXForm.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>

class QBoxLayout;
class TVXDoubleEdit;
class TVXUpDown;
class QWidget;

class TVXCustomDlg : public QObject {
public:
    explicit TVXCustomDlg(QObject* owner = nullptr) : QObject(owner) {}
    virtual bool Execute() = 0;
};

namespace VXDlg {

constexpr double kTwipsPerCm = 566.929;

// Twips truncated, in cm, rounded half up to 2 decimals.
double TwipsToCmShown(double twips);
inline double CmToTwips(double cm) {
    return cm * kTwipsPerCm;
}
// Centimetres to whole twips, rounded to the nearest.
int32_t Twips(double cm);
// The number in an edit's text (expressions and the user's decimal separator allowed); NaN when it
// does not convert, an empty text included.
double EditNumber(const TVXDoubleEdit* edit);
// The number, or fallback when it does not convert.
double EditNumberOr(const TVXDoubleEdit* edit, double fallback);
void ShowCm(TVXDoubleEdit* edit, double cm);
// The text of each paragraph of the dialogs' previews.
QString SampleText();
// A length edit of the forms: 2 decimals, empty allowed; with its up-down button of step 0.1.
TVXDoubleEdit* NewCmEdit(QWidget* parent, const char* name, TVXUpDown** upDown = nullptr);
// The forms' buttons OK (object name okName) and "Zrušit" at the right of a row below top.
void AddOkCancelRow(QWidget* form, QBoxLayout* top, const char* okName, std::function<void()> ok,
                    std::function<void()> cancel);
// Shows a form that CreateForm made; the form goes when it ends. True when confirmed.
template <class Form> bool ExecuteForm(const QPointer<Form>& form) {
    const bool ok = form->ShowModal() == mrOk;
    if (form) form->deleteLater();
    return ok;
}

} // namespace VXDlg
