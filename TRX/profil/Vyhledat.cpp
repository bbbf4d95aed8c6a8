/*
 * Builds a small modal form with one text entry and two buttons and passes the entered text to a
 * profile manager. The first button, which is also the default one, stores the text in the manager
 * and ends the form with mrOk; blank text leaves the form open. The other button ends it with
 * mrCancel and stores nothing.
 */
#include "Vyhledat.h"

#include "Profil.h"
#include "VXButton.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QShowEvent>
#include <QVBoxLayout>

TFVyhledat::TFVyhledat(QWidget* parent) : TVXDialogForm(parent) {
    setObjectName("FVyhledat");
    setWindowTitle(QString::fromUtf8("Vyhledat v šablonách text"));
    auto* layout = new QVBoxLayout(this);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName("Edit1");
    Edit1->setMinimumWidth(320);
    layout->addWidget(Edit1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BVyhledat = new TVXButton(this, this);
    BVyhledat->setObjectName("BVyhledat");
    BVyhledat->setText("Vyhledat");
    BVyhledat->setDefault(true);
    BVyhledat->OnClick = [this](TVXButton*) { VyhledatClick(); };
    BZrusit = new TVXButton(this, this);
    BZrusit->setObjectName("BZrusit");
    BZrusit->setText(QString::fromUtf8("Zrušit"));
    BZrusit->OnClick = [this](TVXButton*) { EndModal(mrCancel); };
    buttons->addWidget(BVyhledat);
    buttons->addWidget(BZrusit);
    layout->addLayout(buttons);
    Loaded();
}

void TFVyhledat::VyhledatClick() {
    const QString text = Edit1->text();
    // Blanks and control characters around the text do not count.
    qsizetype from = 0, to = text.size();
    while (from < to && text.at(from).unicode() <= ' ')
        ++from;
    while (to > from && text.at(to - 1).unicode() <= ' ')
        --to;
    // For " \t " from runs up to 3 and meets to, so nothing is stored. The two bounds serve this
    // test alone; SearchText gets the untrimmed text.
    if (from == to) return;
    if (TFProfil* manager = Manager ? Manager : ProfilManager()) manager->SearchText = text;
    EndModal(mrOk);
}

void TFVyhledat::showEvent(QShowEvent* e) {
    TVXDialogForm::showEvent(e);
    Edit1->setFocus(Qt::OtherFocusReason);
}
