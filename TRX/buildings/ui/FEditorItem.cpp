/*
 * Dialog for the name of a construction and its building element, picked from a list that depends
 * on the kind. The opener sets the record as next form data, constructs the dialog, calls
 * InitEditorItem and sets Editor and, for an edit, Stored. The dialog owns the record it works on,
 * so Cancel leaves the store as it was. Ok passes the record to the editor if that still exists;
 * otherwise the dialog itself adds it to the store or copies it over the stored one.
 */
#include "FEditorItem.h"

#include "BuildingTables.h"
#include "EditorVybaveni.h"
#include "FEditorVybaveni.h"
#include "HouseTables.h"
#include "VXAppStatus.h"
#include "VXButton.h"
#include "VXDataClassObject.h"
#include "VXLabel.h"
#include "VXSelection.h"
#include "VXStringEdit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

constexpr VyhlaskaCode kItemDecree = 13;

const char* ClassText(uint8_t kind) {
    switch (kind) {
    case 0:
        return "Zatřídit do Budov";
    case 1:
        return "Zatřídit do Hal";
    case 2:
        return "Zatřídit do Rodinných domků";
    case 3:
        return "Zatřídit do Rekreačních chat";
    case 4:
        return "Zatřídit do Garáží";
    case 9:
        return "Zatřídit do Vedlejších staveb";
    default:
        return "";
    }
}

// Compares addresses only and does not read through record, so it can be asked about a pointer
// whose object may be gone.
bool InStore(TEditorVybaveni* store, const TVXDataObject* record, uint8_t kind) {
    if (!store || !record) return false;
    for (uint16_t i = 0; i < store->GetCount(kind); ++i)
        if (store->GetItem(i, kind) == record) return true;
    return false;
}

} // namespace

TSelItems EditorElementItems(uint8_t kind) {
    switch (kind) {
    case 0:
        return BudovaKonstrukceItems(kItemDecree);
    case 1:
        return HalaKonstrukceItems(kItemDecree);
    case 2:
        return DomekKonstrukceItems(kItemDecree);
    case 3:
        return ChataKonstrukceItems(kItemDecree);
    case 4:
        return GarazKonstrukceItems(kItemDecree);
    case 9:
        return VedlejsiKonstrukceItems(kItemDecree);
    default:
        return {};
    }
}

TFEditorItem::TFEditorItem(QWidget* parent) : TVXDialogForm(parent) {
    setObjectName("FEditorItem");
    setWindowTitle(U("Položka editoru vybavení:"));
    auto* top = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    auto* nameLabel = new TVXLabel(this, this);
    nameLabel->SetAutoWidth(true);
    nameLabel->SetText(U("Název konstrukce:"));
    nameLabel->setMinimumWidth(nameLabel->fontMetrics().horizontalAdvance(nameLabel->text()) + 8);
    grid->addWidget(nameLabel, 0, 0);
    VXStringEdit1 = new TVXStringEdit(this, this);
    VXStringEdit1->setObjectName("VXStringEdit1");
    VXStringEdit1->Reference = "Nazev";
    grid->addWidget(VXStringEdit1, 0, 1);
    ClassLabel = new TVXLabel(this, this);
    ClassLabel->setObjectName("ClassLabel");
    ClassLabel->SetAutoWidth(true);
    QFont bold = ClassLabel->font();
    bold.setBold(true);
    ClassLabel->setFont(bold);
    grid->addWidget(ClassLabel, 1, 0, 1, 2);
    auto* elementLabel = new TVXLabel(this, this);
    elementLabel->SetAutoWidth(true);
    elementLabel->SetText(U("Konstrukce:"));
    grid->addWidget(elementLabel, 2, 0);
    VXSelection1 = new TVXSelection(this, this);
    VXSelection1->setObjectName("VXSelection1");
    VXSelection1->Reference = "Konstrukce";
    VXSelection1->IntType = TVXSelection::itByte;
    VXSelection1->AutoWidth = false;
    grid->addWidget(VXSelection1, 2, 1);
    grid->setColumnStretch(1, 1);
    top->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    OKButton = new TVXButton(this, this);
    OKButton->setObjectName("OKButton");
    OKButton->setText(U("Ok"));
    CancelButton = new TVXButton(this, this);
    CancelButton->setObjectName("CancelButton");
    CancelButton->setText(U("Zrušit"));
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    top->addLayout(buttons);

    OKButton->OnClick = [this](TVXButton*) { OKButtonClick(); };
    CancelButton->OnClick = [this](TVXButton*) { CancelButtonClick(); };
    VXSelection1->OnSetParams = [this](TVXSelection*) { VXSelection1SetParams(); };
    OnClose = [this](TVXForm*, TCloseAction&) { FormClose(); };
    Loaded();
    if (!DataObject) DataObject = new TVXDataClassObject(DC_EDITOR_ITEM());
    // record_ and DataObject point to the same object; record_ is the owner and deletes it if the
    // dialog ends without Ok.
    record_.reset(DataObject);
    setFixedSize(460, 140);
}

TFEditorItem::~TFEditorItem() {
    FormDestroy();
}

// Runs from the destructor, before the members are destroyed. DataObject is cleared so that the
// form no longer refers to the record that record_ then deletes.
void TFEditorItem::FormDestroy() {
    if (VXLBasedApplication) VXLBasedApplication->DeletePopupWnd(this);
    DataObject = nullptr;
}

void TFEditorItem::InitEditorItem(int mode, uint8_t kind) {
    mode_ = mode;
    kind_ = kind;
    ClassLabel->SetText(U(ClassText(kind)));
    // kind_ must be set by now, since it selects the element list. GetData comes after, so that
    // the record's element is read with the right list in place.
    VXSelection1SetParams();
    VXSelection1->GetData();
    VXStringEdit1->setFocus();
}

void TFEditorItem::VXSelection1SetParams() {
    TSelItems items = EditorElementItems(kind_);
    // The control gets the new rows before items_ lets go of the old ones; items_ then holds the
    // list while the dialog offers it.
    VXSelection1->SetParams(const_cast<SelItem*>(items.Items()));
    items_ = std::move(items);
}

void TFEditorItem::VXSelection1EraseData() {
    VXSelection1->SetParams(nullptr);
    items_ = TSelItems();
}

void TFEditorItem::OKButtonClick() {
    // The typed name is the record's before it is handed over.
    VXStringEdit1->KillFocus(OKButton);
    // From here the dialog owns nothing: each branch below passes the record on or deletes it.
    // DataObject is cleared at the same time, so the form no longer refers to a record that may be
    // gone.
    TVXDataObject* record = record_.release();
    DataObject = nullptr;
    if (mode_ == kAdd) {
        if (Editor) {
            Editor->AddVybaveniItem(record, kind_);
        } else {
            // The editor was closed meanwhile: the store takes the construction all the same.
            const uint8_t konstrukce = record->GetByte("Konstrukce");
            TEditorVybaveni* store = EditorVybaveniStore();
            if (store && konstrukce != 0 && konstrukce != NaN_Byte) {
                record->SetDword("Datum", GetTimeStamp());
                store->AddItem(record, kind_);
            } else {
                delete record;
            }
        }
    } else if (Editor) {
        Editor->UpdateVybaveniItem(record, Stored, kind_);
    } else {
        std::unique_ptr<TVXDataObject> copy(record);
        // Stored is looked up in the store before it is written to. If it is not there, the edit
        // is dropped and copy is freed at the end of the block.
        if (Stored && InStore(EditorVybaveniStore(), Stored, kind_)) {
            copy->SetDword("Datum", GetTimeStamp());
            // An edited temporary construction (Typ 2) becomes a user's one (Typ 1); other values
            // stay as they are.
            if (copy->GetByte("Typ") == 2) copy->SetByte("Typ", 1);
            Stored->Assign(copy.get());
        }
    }
    Close();
}

void TFEditorItem::CancelButtonClick() {
    Close();
}

void TFEditorItem::FormClose() {
    if (Editor) {
        Editor->show();
        Editor->raise();
    }
}
