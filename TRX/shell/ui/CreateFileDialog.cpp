/*
 * Builds and runs the dialog that settles the full path of a new appraisal file. The constructor
 * fills folder and name from the OPT_ADRESAR options and lists the recent files for reading only.
 * VXButton1Click may swap the folder, and OKButtonClick checks the name, joins it to the folder
 * and writes the path through Result. The file itself is not created here; the caller gets the
 * path and mrOk, or mrCancel with Result's target untouched.
 */
#include "CreateFileDialog.h"

#include "Directories.h"
#include "MainWindow.h"
#include "Options.h"
#include "VXAppStatus.h"
#include "VXButton.h"
#include "VXDataObject.h"
#include "VXFiles.h"
#include "VXLabel.h"
#include "VXListBox.h"
#include "VXMessageBox.h"
#include "VXWinControl.h"

#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

QLabel* Label(TVXForm*, QWidget* parent, const char* text, bool bold = false) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

TVXButton* Button(TVXForm* form, QWidget* parent, const char* name, const char* text) {
    auto* button = new TVXButton(parent, form);
    button->setObjectName(name);
    button->setText(QString::fromUtf8(text));
    return button;
}

// Tests the bare name, not a path, so both slashes are refused and the joined path stays directly
// in the folder shown. For "a:b" the loop stops at index 1 and returns true; an empty name gives
// false, which is why OKButtonClick tests for emptiness itself. A zero character inside the name
// counts as forbidden too, since strchr also finds the terminator.
bool HasForbiddenCharacter(const TVXString& name) {
    for (uint32_t i = 0; i < name.Length(); ++i)
        if (std::strchr("\\/|*?:<>\"", name[i])) return true;
    return false;
}

} // namespace

TFCreateFileDialog::TFCreateFileDialog(QWidget* parent) : TVXDialogForm(parent) {
    setObjectName("FCreateFileDialog");
    setWindowTitle(QString::fromUtf8("Založit nový soubor"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label(this, this, "Zadejte název nového souboru", true), 0, 0, 1, 2);
    grid->addWidget(Label(this, this,
                          "V režimu automatického ukládádní je nutné vždy zadat název pro nově "
                          "vytvářený soubor !"),
                    1, 0, 1, 2);
    grid->addWidget(Label(this, this,
                          "Výchozí cestu a název souboru je možné změnit v menu Volby / Nastavení - "
                          "na kartě Adresáře"),
                    2, 0, 1, 2);
    grid->addWidget(Label(this, this, "Seznam naposledy zpracovávaných souborů:"), 3, 0, 1, 2);
    MRUList = new TVXListBox(this, this);
    MRUList->setObjectName("MRUList");
    // Disabled because the list is only a reminder of names already used; no handler reads a
    // choice from it.
    MRUList->setEnabled(false);
    MRUList->setMinimumHeight(80);
    grid->addWidget(MRUList, 4, 0, 1, 2);
    grid->addWidget(Label(this, this, "Výchozí cesta:"), 5, 0);
    VXButton1 = Button(this, this, "VXButton1", "Změnit aktuální cestu pro uložení nového souboru");
    grid->addWidget(VXButton1, 5, 1);
    PathLabel = new TVXLabel(this, this);
    PathLabel->setObjectName("PathLabel");
    // The label draws its text with a margin: a line of the font and room above and below.
    PathLabel->setMinimumHeight(PathLabel->fontMetrics().height() + 8);
    grid->addWidget(PathLabel, 6, 0, 1, 2);
    grid->addWidget(Label(this, this, "Název souboru:", true), 7, 0, 1, 2);
    NameEdit = new QLineEdit(this);
    NameEdit->setObjectName("NameEdit");
    grid->addWidget(NameEdit, 8, 0, 1, 2);
    OKButton = Button(this, this, "OKButton", "Ok");
    CancelButton = Button(this, this, "CancelButton", "Zrušit");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    grid->addLayout(buttons, 9, 0, 1, 2);
    // The layout fixes the dialog at its size hint, so a longer folder in PathLabel can make it
    // grow, but the user cannot resize it.
    grid->setSizeConstraint(QLayout::SetFixedSize);

    // Without this options record both fields stay empty, and the user has to supply the name.
    if (TVXDataObject* folders = GetOptions(OPT_ADRESAR)) {
        PathLabel->SetText(VXToQString(folders->GetString("Adresar")));
        NameEdit->setText(VXToQString(folders->GetString("Default name")));
    }
    if (VXLBasedApplication) {
        int position = 0;
        for (const TVXString& path : VXLBasedApplication->MRUList) {
            // Empty entries are skipped before the counter moves, so the numbers have no gaps:
            // "a.pos", "", "b.pos" are listed as 1 and 2.
            if (path.IsEmpty()) continue;
            MRUList->addItem(QString::number(++position) + ". " + VXToQString(GetName(path)));
        }
    }

    VXButton1->OnClick = [this](TVXButton*) { VXButton1Click(); };
    OKButton->OnClick = [this](TVXButton*) { OKButtonClick(); };
    CancelButton->OnClick = [this](TVXButton*) { CancelButtonClick(); };
    OKButton->setDefault(true);
    NameEdit->setFocus();
    // Centred on the main window once the layout has given the dialog its size.
    adjustSize();
    // The dialog's own centre is subtracted from the main window's: with that centre at (500, 400)
    // and a dialog of 300 x 200, rect().center() is (149, 99) and the corner goes to (351, 301).
    // Before adjustSize the size would not be the final one and the result would be off.
    if (parent) move(parent->window()->geometry().center() - rect().center());
    Loaded();
}

// The chooser writes into folder only when its choice is confirmed; after a cancel the label
// simply gets its old text back.
void TFCreateFileDialog::VXButton1Click() {
    TVXString folder = VXFromQString(PathLabel->text());
    SelectFolderForText(&folder);
    PathLabel->SetText(VXToQString(folder));
}

// The checks run from cheap to costly, and each failing one returns with the dialog still open, so
// the user can correct the name and press Ok again. Result is written only after all of them.
void TFCreateFileDialog::OKButtonClick() {
    TVXString name = VXFromQString(NameEdit->text());
    if (name.IsEmpty()) {
        VXMessageBox("Musí být vyplněn název souboru."_vx, "Upozornění"_vx, MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (HasForbiddenCharacter(name)) {
        // The corrected name is only put into the edit. The method still returns, so the user sees
        // what was changed and has to confirm it with another Ok, which runs every check again.
        if (VXMessageBox("Soubor zadaného jména obsahuje nepovolené znaky.\nMají se automaticky opravit?"_vx,
                         "Upozornění"_vx, MB_YESNO | MB_ICONQUESTION) == IDYES)
            NameEdit->setText(VXToQString(CorrectFileName(name)));
        return;
    }
    TVXString extension = GetExtension(name);
    extension.ToUpper();
    // The extension is compared in upper case, so "dum.pos" and "dum.POS" are both kept as typed.
    // Any other extension is taken as part of the name: "dum.txt" becomes "dum.txt.pos".
    if (!(extension == "POS")) name += ".pos";
    TVXString path = VXFromQString(PathLabel->text());
    AddBackslash(path);
    path += name;
    if (FileExist(path)) {
        if (VXMessageBox("Soubor zadaného jména již existuje.\nChcete ho opravdu přepsat?"_vx,
                         "Upozornění"_vx, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
        // The old appraisal stays until the new one is written over it (and kept as its backup):
        // only whether it may be written is checked here.
        QFile probe(VXToQString(path));
        // Append opens for writing without truncating, whereas WriteOnly alone would empty the old
        // appraisal at this point. Nothing is written, and the probe closes the file at the end of
        // this block, before the caller gets the path.
        if (!probe.open(QIODevice::Append)) {
            VXMessageBox("Soubor není možné vytvořit! Buď je již otevřen, nebo k němu nemáte příslušná "
                         "oprávnění!\nZkuste zvolit jiný název souboru."_vx,
                         "Upozornění"_vx, MB_OK | MB_ICONWARNING);
            NameEdit->setFocus();
            return;
        }
    }
    // The path is stored before done, so it is ready when the caller sees mrOk. With no Result set
    // the dialog still closes, and the path is dropped.
    if (Result) *Result = path;
    done(mrOk);
}

void TFCreateFileDialog::CancelButtonClick() {
    done(mrCancel);
}
