/*
 * Holds the arithmetic and control builders that the formatting dialogs share. Stored twips become
 * centimetres for display, the edit's text is evaluated back into a number, and that is rounded to
 * whole twips. NaN marks text without a usable number along this path, so callers must test for it
 * or use EditNumberOr.
 */
#include "VXCustomDlg.h"

#include "VXButton.h"
#include "VXDoubleEdit.h"
#include "VXExpression.h"
#include "VXString.h"
#include "VXUpDown.h"
#include "VXWinControl.h"

#include <QBoxLayout>

#include <cmath>

namespace VXDlg {

double TwipsToCmShown(double twips) {
    // 1000 twips show as 1.76 cm, and Twips(1.76) gives 998. Reading back an untouched edit can
    // therefore shift the stored length slightly.
    const double cm = std::trunc(twips) / kTwipsPerCm;
    return std::floor(cm * 100 + 0.5) * 0.01;
}

int32_t Twips(double cm) {
    return static_cast<int32_t>(std::lround(CmToTwips(cm)));
}

double EditNumber(const TVXDoubleEdit* edit) {
    const TVXString text = VXFromQString(edit->text().trimmed());
    if (text.IsEmpty()) return std::nan("");
    const char* pos = nullptr;
    const char* msg = nullptr;
    const double x = Evaluate(text.c_str(), &pos, &msg);
    // A message set by Evaluate marks failure, and its numeric result is then ignored.
    return msg ? std::nan("") : x;
}

double EditNumberOr(const TVXDoubleEdit* edit, double fallback) {
    const double x = EditNumber(edit);
    // NaN compares unequal even to itself, so isnan is needed here.
    return std::isnan(x) ? fallback : x;
}

QString SampleText() {
    const QString more = QStringLiteral("odstavec odstavec odstavec odstavec odstavec odstavec odstavec");
    return QStringLiteral("Odstavec odstavec odstavec odstavec odstavec odstavec odstavec ") + more +
           QLatin1Char(' ') + more;
}

void ShowCm(TVXDoubleEdit* edit, double cm) {
    edit->setText(edit->FormatValue(cm));
}

TVXDoubleEdit* NewCmEdit(QWidget* parent, const char* name, TVXUpDown** upDown) {
    auto* edit = new TVXDoubleEdit(parent);
    edit->setObjectName(name);
    edit->DecimalPlaces = 2;
    edit->allowedNaN = true;
    edit->setMinimumWidth(70);
    // Without upDown the caller gets a plain edit with no step button.
    if (upDown) {
        auto* up = new TVXUpDown(parent);
        up->setObjectName(QString::fromLatin1(name) + "UpDown");
        up->SetStep(0.1);
        up->SetAssociate(edit);
        up->setFixedSize(16, edit->sizeHint().height());
        *upDown = up;
    }
    return edit;
}

void AddOkCancelRow(QWidget* form, QBoxLayout* top, const char* okName, std::function<void()> ok,
                    std::function<void()> cancel) {
    auto* buttons = new QHBoxLayout;
    top->addLayout(buttons);
    buttons->addStretch();
    auto* okButton = new TVXButton(form);
    okButton->setObjectName(okName);
    okButton->setText("OK");
    // The buttons keep the callbacks, so whatever these capture must live as long as the form's
    // buttons.
    okButton->OnClick = [ok = std::move(ok)](TVXButton*) { ok(); };
    auto* cancelButton = new TVXButton(form);
    cancelButton->setObjectName("CancelButton");
    cancelButton->setText(QString::fromUtf8("Zrušit"));
    cancelButton->OnClick = [cancel = std::move(cancel)](TVXButton*) { cancel(); };
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
}

} // namespace VXDlg
