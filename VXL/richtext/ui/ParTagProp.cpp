/*
 * Runs a small modal form with one text field and copies what was typed into the caller's string
 * when OK is clicked. Cancel ends the form and leaves that string as it was. The string belongs to
 * the caller and must outlive the form.
 */
#include "ParTagProp.h"

#include "VXButton.h"
#include "VXLabel.h"
#include "VXStringEdit.h"

TFParTagProp* FParTagProp = nullptr;

TFParTagProp::TFParTagProp(QString* name, QWidget* parent) : TVXDialogForm(parent), name_(name) {
    setObjectName(QStringLiteral("FParTagProp"));
    setFixedSize(339, 85);
    Label1 = new TVXLabel(this, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->SetText(QStringLiteral("Jméno značky:"));
    Label1->setGeometry(8, 10, 100, 18);
    Edit1 = new TVXStringEdit(this, this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(112, 8, 219, 21);
    Button1 = new TVXButton(this, this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setText(QStringLiteral("OK"));
    Button1->setGeometry(172, 48, 75, 25);
    Button1->setDefault(true);
    Button2 = new TVXButton(this, this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setText(QStringLiteral("Zrušit"));
    Button2->setGeometry(255, 48, 75, 25);
    Button1->OnClick = [this](TVXButton*) {
        // The text is stored before the form ends, so the caller finds it in place with mrOk. With
        // a null pointer the form still ends with mrOk.
        if (name_) *name_ = Edit1->text();
        EndModal(mrOk);
    };
    Button2->OnClick = [this](TVXButton*) { EndModal(mrCancel); };
    Loaded();
}

TFParTagProp::~TFParTagProp() {
    // Destroying another instance leaves the global alone.
    if (FParTagProp == this) FParTagProp = nullptr;
}

void TFParTagProp::showEvent(QShowEvent* e) {
    TVXDialogForm::showEvent(e);
    Edit1->setFocus(Qt::OtherFocusReason);
}
