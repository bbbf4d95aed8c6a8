#include "LVItemForm.h"

#include "LVFrame.h"
#include "LVViewer.h"
#include "VXButton.h"
#include "VXDataObject.h"
#include "VXIntEdit.h"
#include "VXLabel.h"
#include "VXMessageBox.h"
#include "VXStringEdit.h"
#include "WindowHelpers.h"

#include <QHBoxLayout>

namespace lvitem {

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

TVXLabel* Label(QWidget* parent, TVXComponent* owner, const char* name, const char* text) {
    auto* l = new TVXLabel(parent, owner);
    if (name) l->setObjectName(name);
    l->SetAutoWidth(true);
    l->SetText(U(text));
    l->setMinimumHeight(l->fontMetrics().height() + 4);
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(U(text)) + 6);
    return l;
}

TVXStringEdit* Edit(QWidget* parent, TVXComponent* owner, const char* name, const char* item, int width) {
    auto* e = new TVXStringEdit(parent, owner);
    e->setObjectName(name);
    e->Reference = U(item);
    e->setFixedWidth(width);
    return e;
}

TVXSelection* Choice(QWidget* parent, TVXComponent* owner, const char* name, const char* item, int width) {
    auto* s = new TVXSelection(parent, owner);
    s->setObjectName(name);
    s->Reference = U(item);
    s->IntType = TVXSelection::itDWord;
    s->AutoWidth = false;
    s->setFixedWidth(width);
    return s;
}

TVXIntEdit* Share(QWidget* parent, TVXComponent* owner, const char* name, const char* item) {
    auto* e = new TVXIntEdit(parent, owner);
    e->setObjectName(name);
    e->Reference = U(item);
    e->IntType = itDWord;
    e->UseNrSeparator = false;
    e->setFixedWidth(70);
    return e;
}

TVXCheckBox* Check(QWidget* parent, TVXComponent* owner, const char* name, const char* text, const char* item,
                   TVXCheckBox::eIntType type) {
    auto* c = new TVXCheckBox(parent, owner);
    c->setObjectName(name);
    c->setText(U(text));
    c->Reference = U(item);
    c->IntType = type;
    return c;
}

TVXString Text(TVXDataObject* item, const char* name) {
    return item ? TVXString(item->GetString(Utf8ToVX(name).c_str())) : TVXString();
}

} // namespace lvitem

using namespace lvitem;

TLVItemForm::TLVItemForm(QWidget* parent, TVXReview* review, const char* viewerKind)
    : TVXDialogForm(parent), review_(review), viewerKind_(viewerKind) {
    // Whatever closes the form, the value being typed is kept first.
    OnCloseQuery = [this](TVXForm*, bool& canClose) {
        CommitActiveEditor(this);
        canClose = FormCloseQuery();
    };
}

void TLVItemForm::SetHostFrame(TFLVFrame* host) {
    host_ = host;
}

TFLVFrame* TLVItemForm::Host() const {
    return static_cast<TFLVFrame*>(host_.data());
}

TVXReview* TLVItemForm::Review() const {
    return review_ ? review_ : GetControlReview(this);
}

QWidget* TLVItemForm::MakeButtonPanel(QWidget* parent, const char* panelName, const char* okName) {
    auto* panel = new QWidget(parent);
    panel->setObjectName(panelName);
    auto* h = new QHBoxLayout(panel);
    h->setContentsMargins(0, 6, 0, 0);
    h->setSpacing(12);
    OKButton = new TVXButton(panel, this);
    OKButton->setObjectName(okName);
    OKButton->setText("OK");
    OKButton->setMinimumWidth(80);
    OKButton->OnClick = [this](TVXButton*) { OKButtonClick(); };
    h->addWidget(OKButton);
    Used = Check(panel, this, "Used", "Použít v ocenění", "IsUsed");
    Overeno = Check(panel, this, "Overeno", "Ověřeno", "IsValidated");
    Overeno->setEnabled(false);
    Manual = Check(panel, this, "Manual", "Zadat údaje manuálně", "IsManual");
    Manual->OnChangeData = [this](TVXCheckBox*, bool state, bool onLoad) { ManualChangeData(state, onLoad); };
    for (QWidget* w :
         {static_cast<QWidget*>(Used), static_cast<QWidget*>(Overeno), static_cast<QWidget*>(Manual)})
        h->addWidget(w);
    h->addStretch(1);
    Overit = new TVXButton(panel, this);
    Overit->setObjectName("Overit");
    Overit->setText(U("Ověřit"));
    // Wide enough for either caption, so that the panel does not move when it changes.
    Overit->setMinimumWidth(Overit->fontMetrics().horizontalAdvance(U("Nahlížení do KN")) + 24);
    Overit->OnClick = [this](TVXButton*) { OveritClick(); };
    h->addWidget(Overit);
    return panel;
}

TVXCheckBox* TLVItemForm::MakeRegisteredBox(QWidget* parent, const char* name, const char* caption) {
    Registered = Check(parent, this, name, caption, "IsPomocnaIdent", TVXCheckBox::itByte);
    Registered->OnChangeData = [this](TVXCheckBox*, bool state, bool onLoad) {
        RegisteredChangeData(state, onLoad);
    };
    return Registered;
}

void TLVItemForm::Warn(const char* utf8) {
    VXMessageBox(Utf8ToVX(utf8), Utf8ToVX("Upozornění"), MB_OK | MB_ICONWARNING);
}

void TLVItemForm::OKButtonClick() {
    Close();
}

void TLVItemForm::ShowVerifyCaption() {
    TVXDataObject* item = Item();
    const bool viewer = viewerKind_ && item && item->GetBool("IsValidated");
    if (Overit) Overit->setText(U(viewer ? "Nahlížení do KN" : "Ověřit"));
}

void TLVItemForm::RefreshControls() {
    if (Overeno) Overeno->GetData();
}

void TLVItemForm::OveritClick() {
    TVXDataObject* item = Item();
    if (!item || item->GetBool("IsManual")) return;
    if (item->GetBool("IsValidated")) {
        if (viewerKind_) OpenLVViewer(viewerKind_, item->GetString("Id"));
        return;
    }
    CommitActiveEditor(this);
    TVXString error;
    const bool verified = VerifyItem(error);
    if (verified) {
        ShowVerifyCaption();
        RefreshControls();
    } else {
        VXMessageBox(error, Utf8ToVX("Ověření v KN"), MB_OK | MB_ICONINFORMATION);
    }
    AfterVerification(verified);
}

void TLVItemForm::ResetVerification() {
    TVXDataObject* item = Item();
    if (!item) return;
    if (!item->GetBool("IsManual")) {
        ClearCadastreData();
        item->SetBool("IsValidated", false);
        ShowVerifyCaption();
        RefreshControls();
    }
    if (TFLVFrame* host = Host()) host->SetValidated(false);
}

void TLVItemForm::ManualChangeData(bool state, bool onLoad) {
    EnableHandEntry(state);
    if (Overit) Overit->setEnabled(!state);
    TVXDataObject* item = Item();
    if (onLoad || !item) return;
    if (state) {
        item->SetBool("IsValidated", false);
        if (Overeno) Overeno->GetData();
        ShowVerifyCaption();
    } else {
        ResetVerification();
        if (Registered) {
            item->SetByte("IsPomocnaIdent", 1);
            Registered->GetData();
            RegisteredChangeData(Registered->isChecked(), false);
        }
    }
    ClearIdentifiers();
}

void TLVItemForm::ClearIdentifiers() {
    if (TVXDataObject* item = Item())
        for (const char* id : CadastreIdentifiers())
            item->SetString(id, TVXString());
}

void TLVItemForm::RegisteredChangeData(bool state, bool onLoad) {
    ShowRegistered(state);
    if (onLoad) return;
    ResetVerification();
    if (!state) ClearNumbers();
}
