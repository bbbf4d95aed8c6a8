/*
 * Lists the stored texts that fit one chapter editor, puts the chosen one in at its caret, and
 * turns the editor's selection into a new stored item. SetMode and FillList have to run before the
 * window is shown, because FillList fixes the editor, its context and the table of item pointers
 * that the later handlers read. A list line carries only a position in that table, and the pointer
 * found there is looked up in the store again before its item is used. Both ways out, inserting
 * and adding, end by closing the window.
 */
#include "FZasobnik.h"

#include "VXButton.h"
#include "VXLabel.h"
#include "VXListBox.h"
#include "VXMessageBox.h"
#include "VXRichText.h"
#include "VXScrollBox.h"
#include "VXStringEdit.h"
#include "ZasobnikTextu.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cstring>

namespace {

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The file keeps a name's and a shortcut's length in one byte (cp1250: one byte a character).
constexpr int kMaxShortText = 255;

// Returns nothing, so AddText can leave with "return Refuse(...)"; Close is then not reached and
// the typed name and shortcut stay in the fields.
void Refuse(const char* text) {
    VXMessageBox(Utf8ToVX(text), TVXString(""), MB_OK | MB_ICONWARNING);
}

// A string without a buffer counts as empty. The comparison is byte for byte, so "Dum" and "dum"
// are different names.
bool Same(const TVXString& a, const TVXString& b) {
    return std::string(a.c_str() ? a.c_str() : "") == std::string(b.c_str() ? b.c_str() : "");
}

TVXListBox* List(QWidget* parent, TVXForm* owner, const char* name) {
    auto* list = new TVXListBox(parent, owner);
    list->setObjectName(name);
    // Sorting separates a line's row from the order in which it was added, which is why FillList
    // gives each line its position in shown_ as a value.
    list->SetSorted(true);
    list->setMinimumSize(220, 240);
    return list;
}

} // namespace

TFZasobnik::TFZasobnik(QWidget* parent) : TVXDialogForm(parent) {
    setObjectName("FZasobnik");
    setWindowTitle(U("Zásobník textů"));
    auto* top = new QVBoxLayout(this);

    Panel3 = new TVXPanel(this, this);
    Panel3->setObjectName("Panel3");
    auto* upper = new QGridLayout(Panel3);
    upper->setContentsMargins(0, 0, 0, 6);
    const auto label = [&](const char* text, int row) {
        auto* l = new TVXLabel(Panel3, this);
        l->SetAutoWidth(true);
        l->SetText(U(text));
        l->setMinimumWidth(l->fontMetrics().horizontalAdvance(l->text()) + 8);
        upper->addWidget(l, row, 0);
    };
    label("Popis:", 0);
    VXStringEdit1 = new TVXStringEdit(Panel3, this);
    VXStringEdit1->setObjectName("VXStringEdit1");
    VXStringEdit1->setMaxLength(kMaxShortText);
    upper->addWidget(VXStringEdit1, 0, 1, 1, 2);
    label("Zkratka:", 1);
    VXStringEdit2 = new TVXStringEdit(Panel3, this);
    VXStringEdit2->setObjectName("VXStringEdit2");
    VXStringEdit2->setMaxLength(kMaxShortText);
    upper->addWidget(VXStringEdit2, 1, 1, 1, 2);
    VXButton1 = new TVXButton(Panel3, this);
    VXButton1->setObjectName("VXButton1");
    VXButton1->setText(U("Přidat do globálního zásobníku"));
    VXButton1->OnClick = [this](TVXButton*) { VXButton1Click(); };
    upper->addWidget(VXButton1, 2, 1);
    VXButton2 = new TVXButton(Panel3, this);
    VXButton2->setObjectName("VXButton2");
    VXButton2->setText(U("Přidat do lokálního zásobníku"));
    VXButton2->OnClick = [this](TVXButton*) { VXButton2Click(); };
    upper->addWidget(VXButton2, 2, 2);
    upper->setColumnStretch(1, 1);
    upper->setColumnStretch(2, 1);
    top->addWidget(Panel3);

    auto* lists = new QGridLayout;
    const auto caption = [&](const char* text, int column) {
        auto* l = new TVXLabel(this, this);
        l->SetAutoWidth(true);
        l->SetText(U(text));
        lists->addWidget(l, 0, column);
    };
    caption("Globální:", 0);
    caption("Lokální:", 1);
    VXListBox1 = List(this, this, "VXListBox1");
    VXListBox2 = List(this, this, "VXListBox2");
    lists->addWidget(VXListBox1, 1, 0);
    lists->addWidget(VXListBox2, 1, 1);
    top->addLayout(lists, 1);
    for (TVXListBox* list : {VXListBox1, VXListBox2})
        list->OnSelected = [this](TVXListBox* sender, int32_t) { VXListBoxSelected(sender); };
    Loaded();
    adjustSize();
}

void TFZasobnik::SetMode(int mode) {
    mode_ = mode;
    Panel3->setVisible(mode == 0);
    if (mode == 1) VXListBox1->setFocus();
    adjustSize();
}

// Without an editor the context is 0, and then only global texts are listed.
void TFZasobnik::FillList(TVXRichText* editor) {
    editor_ = editor;
    context_ = editor ? editor->GetContext() : 0;
    VXListBox1->Clear();
    VXListBox2->Clear();
    shown_.clear();
    TZasobnikTextu* store = ZasobnikTextu();
    if (!store) return;
    for (size_t i = 0; i < store->ItemCount(); ++i) {
        const ZTItem& item = store->GetItem(i);
        // Category 0 goes to the global list, the editor's own context to the local one, and the
        // rest is left out. With context 3, items of categories 0, 3 and 5 land left, right and
        // nowhere.
        TVXListBox* list = item.Category == 0                           ? VXListBox1
                           : context_ != 0 && item.Category == context_ ? VXListBox2
                                                                        : nullptr;
        // The line value has 16 bits, so filling stops at 65535 entries, with 65534 as the last
        // position; the cast below can't wrap round to an earlier item.
        if (!list || shown_.size() >= 0xFFFF) continue;
        list->AddItem(VXToQString(item.Name), static_cast<uint16_t>(shown_.size()), uint16_t(0));
        shown_.push_back(&item);
    }
}

// Only the pick mode moves the focus: to the local texts if there are some, otherwise to the
// global ones. With both lists empty the focus stays where it is.
void TFZasobnik::FormShow() {
    if (mode_ != 1) return;
    if (VXListBox2->GetCount() > 0)
        VXListBox2->setFocus();
    else if (VXListBox1->GetCount() > 0)
        VXListBox1->setFocus();
}

void TFZasobnik::showEvent(QShowEvent* e) {
    TVXDialogForm::showEvent(e);
    FormShow();
}

void TFZasobnik::VXListBoxSelected(TVXListBox* list) {
    TZasobnikTextu* store = ZasobnikTextu();
    if (!store || !list || list->GetCurSel() < 0) return;
    const uint32_t line = list->GetCurSelData();
    if (line >= shown_.size()) return;
    // The store is asked for the item's present index first, and a negative answer ends the call
    // before the item behind the remembered pointer is read here.
    const int32_t index = store->IndexOf(shown_[line]);
    TVXRichText* e = editor_;
    if (index < 0 || !e) return;
    ZTItem& item = store->GetItem(size_t(index));
    // Texts are loaded on demand. If there is still none after this, nothing is inserted, but the
    // window closes all the same.
    if (!item.Text) store->LoadText(size_t(index));
    if (item.Text) {
        item.Text->SetPosition(0);
        const auto& bytes = item.Text->Bytes();
        // At the caret, in place of the selection: the rest of the chapter stays.
        QTextEdit* inner = e->Internal();
        // The insertion works through the editor's own cursor, so that takes over the widget's
        // caret and selection first and hands the new place back afterwards. The edit block makes
        // the whole insertion one undo step.
        e->Editor().Cursor() = inner->textCursor();
        e->Editor().Cursor().beginEditBlock();
        e->Editor().InsertBytes(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                                QStringLiteral("AUTO"));
        e->Editor().Cursor().endEditBlock();
        inner->setTextCursor(e->Editor().Cursor());
        if (e->MStatus != stEdited) e->SetEdited();
        inner->viewport()->update();
        // The stream is shared with the store, so it is left rewound for the next reader.
        item.Text->SetPosition(0);
    }
    Close();
}

// Checks everything before it builds the item, so a refused entry leaves the store untouched. Name
// and shortcut are compared and stored without surrounding blanks.
void TFZasobnik::AddText(bool global) {
    TZasobnikTextu* store = ZasobnikTextu();
    if (!store) return;
    const TVXString name = VXFromQString(VXStringEdit1->text().trimmed());
    const TVXString shortcut = VXFromQString(VXStringEdit2->text().trimmed());
    if (name.IsEmpty()) return Refuse("Nelze zadat prázdný název");
    // An empty shortcut is allowed and means none; only a length of exactly 1 is refused.
    const size_t shortLength = shortcut.c_str() ? std::strlen(shortcut.c_str()) : 0;
    if (shortLength == 1) return Refuse("Zkratka musí mít alespoň dva znaky");
    const uint16_t category = global ? 0 : context_;
    if (global) {
        for (size_t i = 0; i < store->ItemCount(); ++i)
            if (store->GetItem(i).Category == 0 && Same(store->GetItem(i).Name, name))
                return Refuse("Nelze zadat již použitý název");
        // A global shortcut must be free among the items of every category, while a global name
        // competes only with other global names. A local text is checked, name and shortcut alike,
        // only against its own category.
        for (size_t i = 0; shortLength > 0 && i < store->ItemCount(); ++i)
            if (Same(store->GetItem(i).Shortcut, shortcut)) return Refuse("Nelze zadat již použitou zkratku");
    } else {
        for (size_t i = 0; i < store->ItemCount(); ++i) {
            const ZTItem& other = store->GetItem(i);
            if (other.Category != category) continue;
            if (Same(other.Name, name)) return Refuse("Nelze zadat již použitý název");
            if (shortLength > 0 && Same(other.Shortcut, shortcut))
                return Refuse("Nelze zadat již použitou zkratku");
        }
    }
    std::string rtf;
    // If the editor is gone, the RTF stays empty and the item is stored with an empty stream and
    // size 0.
    if (TVXRichText* e = editor_)
        rtf = TVXRichText_Internal::SelectionRtf(e->Internal()->textCursor(), e->Editor().Document());
    ZTItem item;
    item.Name = name;
    item.Shortcut = shortcut;
    item.Text = std::make_unique<TMemoryStream>();
    if (!rtf.empty()) item.Text->WriteBuffer(rtf.data(), static_cast<int64_t>(rtf.size()));
    item.Text->SetPosition(0);
    item.Size = static_cast<uint32_t>(rtf.size());
    item.Category = category;
    item.Stamp = 0xFFFFFFFF;
    item.Modified = true;
    item.Default = false;
    // Items with Kind set are the ones StateImage in the store editor shows without the grey
    // sheet.
    item.Kind = true;
    store->AddItem(std::move(item));
    Close();
}

int OpenZasobnik(TVXRichText* editor, int mode, bool modal) {
    TVXForm* main = TVXForm::MainForm();
    auto* window = new TFZasobnik(main ? main->FormWidget() : nullptr);
    // Qt must not free the window on closing, since the modal branch still reads the result and
    // deletes the window itself.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->SetMode(mode);
    window->FillList(editor);
    if (QWidget* over = main ? main->FormWidget() : nullptr)
        window->move(over->geometry().center() - window->rect().center());
    if (modal) {
        const int result = window->ShowModal();
        delete window;
        return result;
    }
    // Closing frees it.
    window->show();
    return 0;
}
