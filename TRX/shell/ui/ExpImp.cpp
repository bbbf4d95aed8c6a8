/*
 * Asks for the folder of a data import or export, with one dialog serving eight kinds.
 * ShowExpImpDialog creates a temporary record, hands it over for the form, lets SetKind adapt the
 * texts and returns the button's result. The folder edit and the record meet in the field
 * "Adresar", which starts at the user-data folder. Closing with mrOk moves no data by itself; that
 * is left to the caller.
 */
#include "ExpImp.h"

#include "Directories.h"
#include "ProgramFolders.h"
#include "RecordTables.h"
#include "VXButton.h"
#include "VXDataClass.h"
#include "VXDataClassObject.h"
#include "VXMessageBox.h"
#include "VXStringEdit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

#include <memory>

namespace {

struct KindTexts {
    const char* caption;
    bool import;
    bool older;
};

// The index is the kind number, so the order must not change: even kinds import, odd ones export,
// and OlderClick tests for kind 2 by its number. The last value shows BOlder, which only kinds 0
// and 2 have.
constexpr KindTexts kKinds[8] = {
    {"Import dat Editoru vybavení:", true, true},
    {"Export dat Editoru vybavení:", false, false},
    {"Import dat Znaleckého deníku:", true, true},
    {"Export dat Znaleckého deníku:", false, false},
    {"Import dat Zásobníku textů:", true, false},
    {"Export dat Zásobníku textů:", false, false},
    {"Import dat Databáze porovnatelných nemovitostí:", true, false},
    {"Export dat Databáze porovnatelných nemovitostí:", false, false},
};

TVXButton* Button(TVXForm* form, QWidget* parent, const char* name) {
    auto* button = new TVXButton(parent, form);
    button->setObjectName(name);
    return button;
}

// A new record starts at the user-data folder.
void InitExpImp(TVXDataObject* record) {
    record->SetString("Adresar", GetUserDataDir().c_str());
}

} // namespace

TVXDataClass* ExpImpDataClass() {
    // Made at the first call and kept in a static, so the class outlives the records that use it.
    // Later calls return the same one.
    static std::unique_ptr<TVXOwnedDataClass> owned;
    if (!owned) {
        TVXRowTable table;
        // The field name is repeated in InitExpImp and in Folder->Reference; renaming it means
        // changing all three.
        table.Run(dtString, {"Adresar"});
        owned = std::make_unique<TVXOwnedDataClass>("DC_EXPIMP", std::move(table), &InitExpImp);
        // A class already registered under this name is left in place instead of being registered
        // twice.
        if (!TVXDataClass::FindDataClass("DC_EXPIMP")) TVXDataClass::RegisterDataClass(owned->Get());
    }
    return owned->Get();
}

TFExpImp::TFExpImp(QWidget* parent) : TVXDialogForm(parent) {
    setObjectName("FExpImp");
    auto* grid = new QGridLayout(this);
    FolderLabel = new QLabel(this);
    FolderLabel->setObjectName("FolderLabel");
    grid->addWidget(FolderLabel, 0, 0, 1, 2);
    Folder = new TVXStringEdit(this, this);
    Folder->setObjectName("Folder");
    Folder->Reference = "Adresar";
    Folder->setMinimumWidth(320);
    grid->addWidget(Folder, 1, 0);
    BVyber = Button(this, this, "BVyber");
    BVyber->setText(QString::fromUtf8("Výběr adresáře"));
    grid->addWidget(BVyber, 1, 1);
    BAction = Button(this, this, "BAction");
    BZrusit = Button(this, this, "BZrusit");
    BZrusit->setText(QString::fromUtf8("Zrušit"));
    BOlder = Button(this, this, "BOlder");
    BOlder->setText(QString::fromUtf8("Importovat data ze starší verze"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BOlder);
    buttons->addStretch(1);
    buttons->addWidget(BAction);
    buttons->addWidget(BZrusit);
    grid->addLayout(buttons, 2, 0, 1, 2);
    grid->setSizeConstraint(QLayout::SetFixedSize);

    // Writes the chosen folder into the edit; a cancelled choice leaves its text alone.
    BVyber->OnClick = [this](TVXButton*) { SelectFolderForEdit(Folder); };
    BAction->OnClick = [this](TVXButton*) { done(mrOk); };
    BZrusit->OnClick = [this](TVXButton*) { done(mrCancel); };
    BOlder->OnClick = [this](TVXButton*) { OlderClick(); };
    Loaded();
}

// kind indexes the table directly and must be 0 to 7, which ShowExpImpDialog ensures before
// calling. Kind 3, for example, takes the row "Export dat Znaleckého deníku:", so the button reads
// "Exportovat data" and BOlder is hidden.
void TFExpImp::SetKind(int kind) {
    Kind = kind;
    const KindTexts& k = kKinds[kind];
    setWindowTitle(QString::fromUtf8(k.caption));
    FolderLabel->setText(QString::fromUtf8(k.import ? "Adresář pro import dat:" : "Adresář pro export dat:"));
    BAction->setText(QString::fromUtf8(k.import ? "Importovat data" : "Exportovat data"));
    BOlder->setVisible(k.older);
}

void TFExpImp::OlderClick() {
    if (Kind == 2)
        VXMessageBox("Na načítání znaleckého deníku ze starších verzí zřady programů TAM se pracuje."_vx,
                     "Informace"_vx, MB_OK | MB_ICONINFORMATION);
}

int ShowExpImpDialog(int kind, QWidget* opener) {
    // An unknown kind looks to the caller like a cancelled dialog, and no window is shown.
    if (kind < 0 || kind > 7) return mrCancel;
    // Owned here: freed once, whichever way the dialog ends.
    auto record = std::make_unique<TVXDataClassObject>();
    record->SetDataClass(ExpImpDataClass());
    // Handed over before the dialog is constructed, because it is meant for the next form made;
    // another form created in between would come first.
    SetNextFormData(record.get(), nullptr);
    // Declared after the record, so it is destroyed before it and the form never outlives its
    // data. A null opener gives a dialog without a parent.
    TFExpImp dialog(opener ? opener->window() : nullptr);
    dialog.Opener = opener;
    dialog.SetKind(kind);
    return dialog.ShowModal();
}
