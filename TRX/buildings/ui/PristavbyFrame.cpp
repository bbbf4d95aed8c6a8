/*
 * Lists the extensions of a building and opens a modal dialog to edit one of them. The checkbox
 * shows or hides the list, and every change to it, to the list or through the dialog ends in
 * Notify, which sends a code through the owner form to its frames. Code 2 means that something
 * changed, code 3 that the row given as value was deleted. The floors frames use these codes to
 * refresh their choice of extensions.
 */
#include "PristavbyFrame.h"

#include "AdjustmentFrames.h"
#include "ControlVyhlaska.h"
#include "VXCheckBox.h"
#include "VXDataObject.h"
#include "VXFocusWalk.h"
#include "VXLabel.h"
#include "VXRichText.h"
#include "VXSheet.h"
#include "VXStringEdit.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QVBoxLayout>

TFPristavbaItem::TFPristavbaItem(QWidget* parent) : TVXDialogForm(parent) {
    setObjectName("FPristavbaItem");
    setWindowTitle(QString::fromUtf8("Přístavby a nástavby"));
    auto* top = new QVBoxLayout(this);
    auto* row = new QHBoxLayout();
    auto* name = new TVXLabel(this, this);
    name->SetAutoWidth(true);
    name->SetText(QString::fromUtf8("Název:"));
    row->addWidget(name);
    VXStringEdit1 = new TVXStringEdit(this, this);
    VXStringEdit1->setObjectName("VXStringEdit1");
    VXStringEdit1->Reference = "Nazev";
    row->addWidget(VXStringEdit1, 1);
    top->addLayout(row);
    FOpotrebeniFrame1 = new TFOpotrebeniFrame(this, this);
    top->addWidget(FOpotrebeniFrame1);
    auto* popis = new TVXLabel(this, this);
    popis->SetAutoWidth(true);
    popis->SetText(QString::fromUtf8("Popis:"));
    top->addWidget(popis);
    VXRichText1 = new TVXRichText(this, this);
    VXRichText1->setObjectName("VXRichText1");
    VXRichText1->Reference = "Popis";
    VXRichText1->setMinimumHeight(60);
    top->addWidget(VXRichText1, 1);
    // Comes after the controls have their references, so that loading can match them to the
    // record's items.
    Loaded();
    resize(std::max(sizeHint().width(), 460), sizeHint().height());
    // Centred on the main window.
    if (QWidget* main = parent ? parent->window() : QApplication::activeWindow())
        move(main->geometry().center() - rect().center());
}

// The wear sub-frame gets its mode only here, so this has to be called before the dialog is shown.
void TFPristavbaItem::SetVyhlaska(VyhlaskaCode vyhlaska) {
    FVyhlaska = vyhlaska;
    FOpotrebeniFrame1->SetMode(1, vyhlaska);
}

TFPristavbyFrame::TFPristavbyFrame(TVXComponent* owner, QWidget* parent) : TVXFrame(owner, parent) {
    setObjectName("FPristavbyFrame");
    AutoSize = true;
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    VXCheckBox1 = new TVXCheckBox(this, this);
    VXCheckBox1->setObjectName("VXCheckBox1");
    VXCheckBox1->Reference = "Is pristavba";
    VXCheckBox1->setText(QString::fromUtf8("Přístavby a nástavby"));
    top->addWidget(VXCheckBox1);
    VXSheet1 = new TVXSheet(this, this);
    VXSheet1->setObjectName("VXSheet1");
    VXSheet1->Reference = "Pristavba";
    TGridColumn* name = VXSheet1->Columns.Add();
    name->Reference = name->Name = "Nazev";
    name->Caption = QString::fromUtf8("Název");
    name->ColumnType = gctStatic;
    name->SetWidth(150);
    TGridColumn* wear = VXSheet1->Columns.Add();
    wear->Reference = wear->Name = "Opotrebeni";
    wear->Caption = QString::fromUtf8("Opotřebení [%]");
    wear->ColumnType = gctStatic;
    wear->SetWidth(80);
    wear->Visible = false;
    TGridColumn* edit = VXSheet1->Columns.Add();
    // The only button column, which is why the click handler passes on the row and drops the
    // column.
    edit->ColumnType = gctButton;
    edit->StaticText = "Upravit";
    edit->ContentAlignment = taCenter;
    edit->SetWidth(80);
    top->addWidget(VXSheet1);
    top->addStretch(1);

    VXCheckBox1->OnChangeData = [this](TVXCheckBox*, bool v, bool) { VXCheckBox1ChangeData(v); };
    VXSheet1->OnButtonClick = [this](TVXSheet*, int32_t r, int32_t, const QString&) {
        VXSheet1ButtonClick(r);
    };
    VXSheet1->OnLineInserted = [this](TVXSheet*, TVXDataObject* l, TVXDataObject*, int32_t) {
        VXSheet1LineInserted(l);
    };
    VXSheet1->OnLineDeleted = [this](TVXSheet*, int32_t r, TVXBasic*) { VXSheet1LineDeleted(r); };
    VXSheet1->OnDataChanged = [this](TVXSheet*, int32_t, int32_t, const QString&) { VXSheet1DataChanged(); };
    FinishLoading();
}

// Without an owner form there is nobody to tell, and the call does nothing.
void TFPristavbyFrame::Notify(int code, int value) {
    if (TVXForm* form = GetOwnerForm(this)) form->NotifyFrames(this, code, value);
}

void TFPristavbyFrame::VXCheckBox1ChangeData(bool checked) {
    VXSheet1->setVisible(checked);
    Notify(2, 0);
}

// Serves both the button of a line and a newly inserted line; a row without a record is ignored.
void TFPristavbyFrame::EditExtension(TVXDataObject* record) {
    if (!record) return;
    // Must precede the construction of the dialog, which is the next form created and edits this
    // record.
    SetNextFormData(record, nullptr);
    auto dialog = std::make_unique<TFPristavbaItem>(window());
    dialog->SetVyhlaska(GetControlVyhlaska(this));
    dialog->ShowModal();
    dialog.reset();
    // The outcome of the dialog is not examined: the list is reread and the other frames are told
    // in either case.
    VXSheet1->GetData();
    Notify(2, 0);
}

void TFPristavbyFrame::VXSheet1ButtonClick(int32_t row) {
    EditExtension(VXSheet1->GetRowDataObject(row));
}

void TFPristavbyFrame::VXSheet1LineInserted(TVXDataObject* line) {
    EditExtension(line);
}

// The row doubles as the number of the extension: deleting the second line sends 3 with value 1,
// which the floors frames hand to ExtensionDeleted.
void TFPristavbyFrame::VXSheet1LineDeleted(int32_t row) {
    Notify(3, row);
}

void TFPristavbyFrame::VXSheet1DataChanged() {
    Notify(2, 0);
}
