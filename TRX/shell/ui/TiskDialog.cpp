/*
 * Builds the controls of a modal print form and reacts to its buttons. Edits travel through each
 * control's Reference, which names the field it stands for, so the handlers here copy hardly any
 * values themselves. Closing yields mrOk or mrAbort and nothing is printed here; that is left to
 * whoever opened the form. Printer has to be set before the options button can do anything.
 */
#include "TiskDialog.h"

#include "VXButton.h"
#include "VXDataObject.h"
#include "VXGroupBox.h"
#include "VXIntEdit.h"
#include "VXLabel.h"
#include "VXStringEdit.h"
#include "WindowHelpers.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QVBoxLayout>

namespace {

// Captions contain Czech letters as UTF-8 bytes, so visible text goes through here, while object
// names stay plain ASCII.
QString Q(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The button is created in the group but placed in whatever layout is passed, which lets one
// choice share its row with an edit field. Index is the number of the choice and has to differ
// within a group.
TVXRadioButton* Radio(TVXGroupBox* group, TVXForm* form, const char* name, const char* caption, int index,
                      QLayout* layout) {
    auto* button = new TVXRadioButton(group, form);
    button->setObjectName(name);
    button->setText(Q(caption));
    button->Index = index;
    layout->addWidget(button);
    return button;
}

} // namespace

TFTisk::TFTisk(QWidget* parent) : TVXDialogForm(parent) {
    setObjectName("FTisk");
    setWindowTitle(Q("Tisk"));
    auto* layout = new QVBoxLayout(this);

    RozsahGroup = new TVXGroupBox(this, this);
    RozsahGroup->setObjectName("RozsahGroup");
    RozsahGroup->setTitle(Q("Rozsah stránek:"));
    RozsahGroup->Reference = "ROZSAH";
    auto* range = new QGridLayout(RozsahGroup);
    auto* first = new QVBoxLayout;
    RozsahVse = Radio(RozsahGroup, this, "RozsahVse", "Všechny", 0, first);
    auto* listed = new QHBoxLayout;
    RozsahListy = Radio(RozsahGroup, this, "RozsahListy", "Vybrané listy", 1, listed);
    Vyber = new TVXStringEdit(RozsahGroup, this);
    Vyber->setObjectName("Vyber");
    Vyber->Reference = "VYBER";
    Vyber->setMinimumWidth(160);
    Vyber->OnEdited = [this](TVXWinControl*) { VyberEdited(); };
    listed->addWidget(Vyber);
    range->addLayout(first, 0, 0);
    range->addLayout(listed, 1, 0);
    layout->addWidget(RozsahGroup);

    auto* copies = new QHBoxLayout;
    auto* copiesLabel = new TVXLabel(this, this);
    copiesLabel->setObjectName("PocetKopiiLabel");
    copiesLabel->setText(Q("Počet kopií:"));
    copies->addWidget(copiesLabel);
    PocetKopii = new TVXIntEdit(this, this);
    PocetKopii->setObjectName("PocetKopii");
    PocetKopii->Reference = "POCET_KOPII";
    PocetKopii->IntType = itByte;
    PocetKopii->Alignment = almRight;
    PocetKopii->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    PocetKopii->setMaximumWidth(80);
    copies->addWidget(PocetKopii);
    copies->addStretch();
    layout->addLayout(copies);

    StrankyGroup = new TVXGroupBox(this, this);
    StrankyGroup->setObjectName("StrankyGroup");
    StrankyGroup->setTitle(Q("Tisknout stránky:"));
    StrankyGroup->Reference = "STRANKY";
    auto* sides = new QHBoxLayout(StrankyGroup);
    // Index 0 means all pages, 1 even and 2 odd. The numbers are given explicitly, so moving a
    // button in the row does not change them.
    StrankyVse = Radio(StrankyGroup, this, "StrankyVse", "Všechny", 0, sides);
    StrankySude = Radio(StrankyGroup, this, "StrankySude", "Sudé", 1, sides);
    StrankyLiche = Radio(StrankyGroup, this, "StrankyLiche", "Liché", 2, sides);
    layout->addWidget(StrankyGroup);

    auto* buttons = new QHBoxLayout;
    const auto button = [&](const char* name, const char* caption) {
        auto* b = new TVXButton(this, this);
        b->setObjectName(name);
        b->setText(Q(caption));
        buttons->addWidget(b);
        return b;
    };
    BMoznosti = button("BMoznosti", "Možnosti");
    buttons->addStretch();
    BTisk = button("BTisk", "Tisk");
    BStorno = button("BStorno", "Storno");
    BTisk->setDefault(true);
    BTisk->OnClick = [this](TVXButton*) { BTiskClick(); };
    BStorno->OnClick = [this](TVXButton*) { BStornoClick(); };
    BMoznosti->OnClick = [this](TVXButton*) { BMoznostiClick(); };
    layout->addLayout(buttons);
    // Comes last, when every control exists and has its Reference.
    Loaded();
}

void TFTisk::BTiskClick() {
    // What was typed last counts even without leaving the field.
    CommitActiveEditor(this);
    done(mrOk);
}

// Unlike BTiskClick, this closes without committing the active editor.
void TFTisk::BStornoClick() {
    done(mrAbort);
}

void TFTisk::BMoznostiClick() {
    if (!Printer) return;
    // The printer's dialog takes the focus: what was typed is stored first.
    CommitActiveEditor(this);
    // The dialog works on the caller's printer object itself, so accepted settings stay there and
    // the result of exec is not needed.
    QPrintDialog dialog(Printer, this);
    dialog.setObjectName("PrintSetupDialog");
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.exec();
}

void TFTisk::VyberEdited() {
    if (!DataObject) return;
    // The 1 is the Index of RozsahListy. The record is written before the group is told to read it
    // again, otherwise the group would still show the earlier choice.
    DataObject->SetByte("ROZSAH", 1);
    RozsahGroup->GetData();
    RozsahGroup->ChangeData(false);
}
