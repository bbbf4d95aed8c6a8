/*
 * Builds the dialog for one item of the text store and writes its result back. The controls are
 * bound by their Reference names to a private record, so typing changes the record and not the
 * store. OKButtonClick moves the record's values into a new or an existing store item, depending
 * on the mode, then has the editor window rebuild its tree. SetMode, Index and Editor have to be
 * set by the caller before "Ok" is pressed; cancelling leaves the store as it was.
 */
#include "FZasobnikItem.h"

#include "FZasobnikEdit.h"
#include "VXBasic.h"
#include "VXButton.h"
#include "VXCheckBox.h"
#include "VXDataClassObject.h"
#include "VXLabel.h"
#include "VXMessageBox.h"
#include "VXSelection.h"
#include "VXStringEdit.h"
#include "ZasobnikTextu.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QVBoxLayout>

#include <cstring>

namespace {

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// A null string counts as an empty one, and the comparison is byte for byte, so "Posudek" and
// "posudek" are different names.
bool Same(const TVXString& a, const TVXString& b) {
    return std::strcmp(a.c_str() ? a.c_str() : "", b.c_str() ? b.c_str() : "") == 0;
}

} // namespace

TFZasobnikItem::TFZasobnikItem(QWidget* parent) : TVXDialogForm(parent) {
    setObjectName("FZasobnikItem");
    setWindowTitle(U("Položka zásobníku textů"));
    auto* top = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    const auto label = [&](const char* text, int row) {
        auto* l = new TVXLabel(this, this);
        l->SetAutoWidth(true);
        l->SetText(U(text));
        grid->addWidget(l, row, 0);
    };
    label("Název:", 0);
    VXStringEdit1 = new TVXStringEdit(this, this);
    VXStringEdit1->setObjectName("VXStringEdit1");
    VXStringEdit1->Reference = "Nazev";
    // The file keeps the length in one byte.
    VXStringEdit1->setMaxLength(255);
    grid->addWidget(VXStringEdit1, 0, 1);
    label("Zkratka:", 1);
    VXStringEdit2 = new TVXStringEdit(this, this);
    VXStringEdit2->setObjectName("VXStringEdit2");
    VXStringEdit2->Reference = "Shortcut";
    VXStringEdit2->setMaxLength(255);
    grid->addWidget(VXStringEdit2, 1, 1);
    label("Zatřídění:", 2);
    VXSelection1 = new TVXSelection(this, this);
    VXSelection1->setObjectName("VXSelection1");
    VXSelection1->Reference = "Typ";
    // Has to agree with the GetWord("Typ") calls below, which read the category as a 16-bit value.
    VXSelection1->IntType = TVXSelection::itWord;
    VXSelection1->AutoWidth = false;
    grid->addWidget(VXSelection1, 2, 1);
    VXCheckBox1 = new TVXCheckBox(this, this);
    VXCheckBox1->setObjectName("VXCheckBox1");
    VXCheckBox1->Reference = "Default";
    VXCheckBox1->setText(U("Použít tento text jako výchozí při tvorbě posudků"));
    VXCheckBox1->SetTextAlignment(taRight);
    grid->addWidget(VXCheckBox1, 3, 1, Qt::AlignLeft);
    grid->setColumnStretch(1, 1);
    top->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    OKButton = new TVXButton(this, this);
    OKButton->setObjectName("OKButton");
    OKButton->setText(U("Ok"));
    StornoButton = new TVXButton(this, this);
    StornoButton->setObjectName("StornoButton");
    StornoButton->setText(U("Zrušit"));
    buttons->addWidget(OKButton);
    buttons->addWidget(StornoButton);
    top->addLayout(buttons);

    OKButton->OnClick = [this](TVXButton*) { OKButtonClick(); };
    StornoButton->OnClick = [this](TVXButton*) { StornoButtonClick(); };
    // Loading the record into the control also raises this event; without the onLoad test the
    // duplicate warning could appear before the user typed anything.
    VXStringEdit1->OnChangeData = [this](TVXStringEdit*, const char*, bool onLoad) {
        if (!onLoad) VXStringEdit1ChangeData();
    };
    VXSelection1->OnSetParams = [this](TVXSelection*) { VXSelection1SetParams(); };
    VXSelection1->OnChangeData = [this](TVXSelection*, uint32_t, bool onLoad) {
        if (!onLoad) VXSelection1ChangeData();
    };
    VXSelection1SetParams();
    Loaded();
    // When the caller passed no record, a blank one is made. Either way record_ takes ownership,
    // so a passed record must come from the heap and the caller must not delete it.
    if (!DataObject) DataObject = new TVXDataClassObject(DC_ZT_ITEM());
    record_.reset(DataObject);
    SetDataObject(record_.get(), nullptr);
    setFixedSize(sizeHint().expandedTo(QSize(470, 0)));
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TFZasobnikItem::~TFZasobnikItem() {
    // The controls go after this body: none may reach the record meanwhile.
    DataObject = nullptr;
}

void TFZasobnikItem::VXSelection1SetParams() {
    VXSelection1->SetParams(const_cast<SelItem*>(ZTCategoryTable()));
}

// Looks for another item of the same category with the same name and warns; the typed name stays
// in the field. In mode 1 the item at Index is skipped, since it would match itself. In mode 0 the
// skipped index is -1, which no item has.
void TFZasobnikItem::VXStringEdit1ChangeData() {
    TZasobnikTextu* store = ZasobnikTextu();
    if (!store || !record_) return;
    const TVXString name = record_->GetString("Nazev");
    const uint16_t category = record_->GetWord("Typ");
    for (size_t i = 0; i < store->ItemCount(); ++i) {
        const ZTItem& item = store->GetItem(i);
        if (int32_t(i) == (mode_ == 1 ? Index : -1) || item.Category != category) continue;
        if (Same(item.Name, name)) {
            VXMessageBox("Tento název je již použit."_vx, TVXString(""), MB_OK | MB_ICONWARNING);
            return;
        }
    }
}

// A default flag set under the former category is dropped, so the user has to tick it again for
// the new one. GetData then brings the check box in line with the changed record.
void TFZasobnikItem::VXSelection1ChangeData() {
    if (!record_) return;
    record_->SetBool("Default", false);
    VXCheckBox1->GetData();
}

void TFZasobnikItem::OKButtonClick() {
    // What is typed is the record's before it is read.
    VXStringEdit1->KillFocus(OKButton);
    VXStringEdit2->KillFocus(OKButton);
    TZasobnikTextu* store = ZasobnikTextu();
    if (!store || !record_) return;
    const uint16_t category = record_->GetWord("Typ");
    const bool isDefault = record_->GetBool("Default");
    if (mode_ == 0) {
        ZTItem item;
        item.Name = record_->GetString("Nazev");
        item.Shortcut = record_->GetString("Shortcut");
        item.Category = category;
        item.Stamp = GetTimeStamp();
        // A new item starts with an empty stream and a matching Size of 0; the text itself is not
        // entered in this dialog.
        item.Text = std::make_unique<TMemoryStream>();
        item.Size = 0;
        item.Modified = true;
        item.Kind = true;
        store->AddItem(std::move(item));
        // Relies on AddItem appending: with 4 items before, the count is now 5 and Index becomes
        // 4. SetDefault and FillTree both use this value.
        Index = static_cast<int32_t>(store->ItemCount()) - 1;
        if (isDefault) store->SetDefault(size_t(Index));
    } else {
        // An index outside the store ends the method with the dialog still open and nothing
        // changed.
        if (Index < 0 || size_t(Index) >= store->ItemCount()) return;
        ZTItem& item = store->GetItem(size_t(Index));
        item.Name = record_->GetString("Nazev");
        item.Shortcut = record_->GetString("Shortcut");
        item.Category = category;
        item.Stamp = GetTimeStamp();
        item.Modified = true;
        if (isDefault)
            store->SetDefault(size_t(Index));
        else
            item.Default = false;
    }
    // Done before the dialog closes, and only if the editor window still exists, because Editor is
    // a QPointer.
    if (Editor) Editor->FillTree(Index);
    done(mrOk);
}

void TFZasobnikItem::StornoButtonClick() {
    done(mrCancel);
}
