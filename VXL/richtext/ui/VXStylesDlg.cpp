/*
 * Lists the styles of a collection with a preview and lets the user add, edit and delete them.
 * CreateForm builds the form and fills WorkStyles from the collection; the list, the preview and
 * the property dialog all work on that copy. List items are tied to styles by name, not by
 * position, because the list may be filtered and sorted. Cancelling drops the copy, while Ok
 * carries it over into StyleCollection and then has the existing rich-text controls take up the
 * change.
 */
#include "VXStylesDlg.h"

#include "RichFormat.h"
#include "VXButton.h"
#include "VXComboBox.h"
#include "VXLabel.h"
#include "VXListBox.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString Q(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// A null c_str() on either side counts as an empty name.
bool SameName(const TVXString& a, const TVXString& b) {
    return str_cmp(a.c_str() ? a.c_str() : "", b.c_str() ? b.c_str() : "") == 0;
}

} // namespace

TFStylesDlg::TFStylesDlg(QWidget* parent) : TVXDialogForm(parent) {
    setObjectName("FStylesDlg");
    setWindowTitle(Q("Styly"));
    auto* top = new QHBoxLayout(this);

    auto* listBox = new QGroupBox(Q(" Seznam stylů "), this);
    auto* ll = new QVBoxLayout(listBox);
    StyleListBox = new TVXListBox(listBox);
    StyleListBox->setObjectName("StyleListBox");
    StyleListBox->SetType(TVXListBox::tStrings);
    StyleListBox->OnSelect = [this](TVXWinControl*) { ListSelect(); };
    StyleListBox->OnClear = [this](TVXListBox*) { ListClear(); };
    ll->addWidget(StyleListBox, 1);
    auto* showRow = new QHBoxLayout;
    showRow->addWidget(new QLabel(Q("Zobrazit:")));
    ShowComboBox = new TVXSimpleComboBox(listBox);
    ShowComboBox->setObjectName("ShowComboBox");
    ShowComboBox->OnChange = [this](TVXSimpleComboBox*) { FillList(); };
    QObject::connect(ShowComboBox, &QComboBox::activated, this, [this] { FillList(); });
    showRow->addWidget(ShowComboBox, 1);
    ll->addLayout(showRow);
    auto* listButtons = new QHBoxLayout;
    auto button = [this](QWidget* parent, const char* name, const char* caption) {
        auto* b = new TVXButton(parent);
        b->setObjectName(name);
        b->setText(Q(caption));
        return b;
    };
    NewButton = button(listBox, "NewButton", "Nový");
    EditButton = button(listBox, "EditButton", "Upravit");
    DeleteButton = button(listBox, "DeleteButton", "Odstranit");
    NewButton->OnClick = [this](TVXButton*) { NewClick(); };
    EditButton->OnClick = [this](TVXButton*) { EditClick(); };
    DeleteButton->OnClick = [this](TVXButton*) { DeleteClick(); };
    for (TVXButton* b : {NewButton, EditButton, DeleteButton})
        listButtons->addWidget(b);
    ll->addLayout(listButtons);
    top->addWidget(listBox);

    auto* right = new QVBoxLayout;
    // The preview keeps the address of WorkStyles, so CreateForm has to fill that object in place.
    Shown.Build(this, right, &WorkStyles);
    TypeLabel = new TVXLabel(this);
    TypeLabel->setObjectName("TypeLabel");
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(TypeLabel, 1);
    OkButton = button(this, "OkButton", "OK");
    CancelButton = button(this, "CancelButton", "Zrušit");
    OkButton->OnClick = [this](TVXButton*) { Ok(); };
    CancelButton->OnClick = [this](TVXButton*) { EndModal(mrCancel); };
    bottom->addWidget(OkButton);
    bottom->addWidget(CancelButton);
    right->addLayout(bottom);
    top->addLayout(right, 1);
    resize(640, 420);
}

// WorkStyles is a member and is destroyed before the base class deletes the child widgets, the
// preview among them.
TFStylesDlg::~TFStylesDlg() {
    // The preview outlives the working copy it reads.
    Shown.Preview->SetStyleCollection(nullptr);
}

void TFStylesDlg::showEvent(QShowEvent* e) {
    TVXDialogForm::showEvent(e);
    // A window can be shown more than once. Only the first time may select the caret's style, or
    // the user's own selection would be lost.
    if (shown_) return;
    shown_ = true;
    FormShow();
}

// Selects the style of the paragraph at the caret. Without a control, a style number, a known name
// or a matching list item, the selection stays as it is.
void TFStylesDlg::FormShow() {
    if (!RichText) return;
    RichText->GetCPPosition(); // the view's caret
    const QTextBlock par = RichText->Editor().Cursor().block();
    if (!par.isValid() || !par.blockFormat().hasProperty(RichFormat::StyleNumber)) return;
    const TVXString name =
        VXFromQString(RichText->GetStyleNameForNr(par.blockFormat().intProperty(RichFormat::StyleNumber)));
    const TWPStyleCollection* styles = RichText->GetStyleCollection();
    if (name.IsEmpty() || !styles || !styles->Find(name)) return;
    for (int i = 0; i < StyleListBox->GetCount(); ++i)
        if (SameName(VXFromQString(StyleListBox->GetItemText(i)), name)) {
            StyleListBox->SetCurSel(i);
            return;
        }
}

void TFStylesDlg::FillList() {
    // Read before Clear, which empties the list and its selection with it.
    const TVXString remembered = VXFromQString(StyleListBox->GetCurSelText());
    StyleListBox->Clear();
    // Item 1 shows only the styles used in the document. CreateForm adds that item only when there
    // is a control.
    if (ShowComboBox->currentIndex() == 1) {
        std::vector<TVXString> names;
        if (RichText) {
            for (QTextBlock b = RichText->Editor().Body()->begin(); b.isValid(); b = b.next()) {
                const QTextBlockFormat f = b.blockFormat();
                if (!f.hasProperty(RichFormat::StyleNumber)) continue;
                const TVXString name =
                    VXFromQString(RichText->GetStyleNameForNr(f.intProperty(RichFormat::StyleNumber)));
                // The document still gives the names it had before this dialog, so a style renamed
                // or deleted in the working copy is not found and stays out of this list.
                const TWPParStyle* s = name.IsEmpty() ? nullptr : WorkStyles.Find(name);
                if (!s) continue;
                if (std::none_of(names.begin(), names.end(),
                                 [&](const TVXString& n) { return SameName(n, s->Name); }))
                    names.push_back(s->Name);
            }
        }
        // The names were gathered in document order. The full list below keeps the collection's
        // order instead.
        std::sort(names.begin(), names.end(),
                  [](const TVXString& a, const TVXString& b) { return str_cmp(a.c_str(), b.c_str()) < 0; });
        for (const TVXString& n : names)
            StyleListBox->AddString(VXToQString(n));
        if (!names.empty()) StyleListBox->SetCurSel(0);
    } else {
        // Looks for the style selected before the refill. If it is gone, for instance after a
        // rename, the first one is selected.
        int again = -1;
        for (int i = 0; i < WorkStyles.Count(); ++i) {
            StyleListBox->AddString(VXToQString(WorkStyles.Items(i)->Name));
            if (again < 0 && !remembered.IsEmpty() && SameName(WorkStyles.Items(i)->Name, remembered))
                again = i;
        }
        if (WorkStyles.Count() > 0) StyleListBox->SetCurSel(again < 0 ? 0 : again);
    }
    const bool any = StyleListBox->GetCount() > 0;
    EditButton->setEnabled(any);
    DeleteButton->setEnabled(any);
}

// Looks the style up by name. When nothing is found, the labels are emptied.
void TFStylesDlg::ListSelect() {
    const TWPParStyle* style = WorkStyles.Find(VXFromQString(StyleListBox->GetCurSelText()));
    Shown.Show(style);
    TypeLabel->SetText(style ? QString::number(style->Tag) : QString());
}

// Serves as the list's OnClear and is called by DeleteClick when the last item goes. It switches
// the buttons off, so FillList sets them again at its end.
void TFStylesDlg::ListClear() {
    Shown.Clear();
    TypeLabel->SetText(QString());
    EditButton->setEnabled(false);
    DeleteButton->setEnabled(false);
}

void TFStylesDlg::DeleteClick() {
    const int pos = StyleListBox->GetCurSel();
    if (pos < 0) return;
    const int index = WorkStyles.IndexOf(VXFromQString(StyleListBox->GetItemText(pos)));
    if (index < 0) return;
    const TWPParStyle* removed = WorkStyles.Items(index);
    // Both are copies, since the removed style no longer exists after Delete.
    const TVXString name = removed->Name, base = removed->BasedOnStyle();
    // Styles based on the removed one move up to its base: with A based on B and B on C, deleting
    // B leaves A based on C.
    for (int i = 0; i < WorkStyles.Count(); ++i) {
        TWPParStyle* s = WorkStyles.Items(i);
        if (s == removed || !SameName(s->BasedOnStyle(), name)) continue;
        // A loop through the removed style must not leave a style based on itself.
        s->SetBasedOnStyle(SameName(base, s->Name) ? TVXString("") : base);
    }
    WorkStyles.Delete(index);
    StyleListBox->DeleteItem(pos);
    if (StyleListBox->GetCount() > 0)
        StyleListBox->SetCurSel(pos > 0 ? pos - 1 : 0);
    else
        ListClear();
}

// Gives the form a copy of its own, so that cancelling it leaves WorkStyles alone. The caller
// still has to set NewStyle, Style and TargetStyle and then call Fill.
TFStylePropDlg* TFStylesDlg::NewPropForm(const QString& caption) {
    auto* prop = new TFStylePropDlg(this);
    prop->setWindowTitle(caption);
    prop->Target = &WorkStyles;
    prop->Copy.Assign(WorkStyles);
    prop->SystemStyle = SystemStyle;
    PropForm = prop;
    return prop;
}

void TFStylesDlg::EditClick() {
    const int pos = StyleListBox->GetCurSel();
    if (pos < 0) return;
    const TVXString name = VXFromQString(StyleListBox->GetItemText(pos));
    TWPParStyle* found = WorkStyles.Find(name);
    if (!found) return;
    // The pointer turns null if the form is destroyed while it runs, so it is tested before
    // deleteLater.
    QPointer<TFStylePropDlg> prop = NewPropForm(Q("Úprava stylu"));
    prop->NewStyle = false;
    // The same name is looked up twice: this style, in the form's copy, is edited, and the one
    // found in WorkStyles receives the result on OK.
    prop->Style = prop->Copy.Find(name);
    prop->TargetStyle = found;
    prop->Fill();
    prop->ShowModal();
    if (prop) prop->deleteLater();
    FillList();
    // After a rename FillList no longer finds the old name, so the position is used instead. A
    // filtered list may have become shorter, hence the test.
    if (pos < StyleListBox->GetCount()) StyleListBox->SetCurSel(pos);
}

void TFStylesDlg::NewClick() {
    QPointer<TFStylePropDlg> prop = NewPropForm(Q("Nový styl"));
    prop->NewStyle = true;
    TVXString name;
    // Takes the first free number: with "Styl1" and "Styl2" present the new style is "Styl3".
    for (int n = 1;; ++n) {
        name = TVXString(("Styl" + std::to_string(n)).c_str());
        if (!prop->Copy.Find(name)) break;
    }
    // Added to the form's copy only. WorkStyles gets the style when the form's Ok accepts it.
    prop->Style = prop->Copy.Add(name);
    prop->TargetStyle = nullptr;
    prop->Fill();
    const bool ok = prop->ShowModal() == mrOk;
    if (prop) prop->deleteLater();
    if (!ok) return;
    FillList();
    if (StyleListBox->GetCount() > 0) StyleListBox->SetCurSel(StyleListBox->GetCount() - 1);
}

void TFStylesDlg::Ok() {
    if (StyleCollection) {
        StyleCollection->BeginUpdate();
        // Runs backwards because Delete shifts the items behind the deleted one. A renamed style
        // is deleted here under its old name and added below under the new one.
        for (int i = StyleCollection->Count() - 1; i >= 0; --i)
            if (!WorkStyles.Find(StyleCollection->Items(i)->Name)) StyleCollection->Delete(i);
        for (int i = 0; i < WorkStyles.Count(); ++i) {
            const TWPParStyle* w = WorkStyles.Items(i);
            // A style that is already there is overwritten in place, and only a missing one is
            // added.
            TWPParStyle* m = StyleCollection->Find(w->Name);
            if (!m) m = StyleCollection->Add(w->Name);
            if (m) *m = *w;
        }
        StyleCollection->EndUpdate();
    }
    // Runs after the collection is complete, so that the controls do not take up a half-updated
    // one.
    for (TVXRichText* r : TVXRichText::ExistingRichTexts())
        r->SyncStylesWithGlobalStyCol();
    EndModal(mrOk);
}

bool TVXStylesDlg::Execute() {
    return CreateForm() && VXDlg::ExecuteForm(form_);
}

// Makes a new form for each run and gives up when there is no collection to edit.
bool TVXStylesDlg::CreateForm() {
    if (!StyleCollection) return false;
    if (form_) form_->deleteLater();
    form_ = new TFStylesDlg(RichText ? RichText->window() : nullptr);
    TFStylesDlg* f = form_;
    f->StyleCollection = StyleCollection;
    f->RichText = RichText;
    // The copy and the control must be in place before an item is selected below, because a change
    // of that box runs FillList, which reads both.
    f->WorkStyles.Assign(*StyleCollection);
    f->ShowComboBox->addItem(Q("Všechny styly"));
    if (RichText) f->ShowComboBox->addItem(Q("Použité styly"));
    f->ShowComboBox->setEnabled(RichText != nullptr);
    f->ShowComboBox->SelectItem(0);
    f->SystemStyle = SystemStyle;
    return true;
}
