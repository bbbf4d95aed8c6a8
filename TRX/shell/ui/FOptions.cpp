/*
 * Runs the options dialog on a private copy of the program's options tree. ShowOptionsDialog()
 * makes the copy and the form; the pages edit the copy, and the two reset buttons put defaults
 * into it and then have the pages reload. Commit() is where the copy goes back to the program,
 * reached from "Ok" or from Yes in the question at closing. decided_ ties the buttons to that
 * question: once it is set, closing no longer asks.
 */
#include "FOptions.h"

#include "MainWindow.h"
#include "OptionPages.h"
#include "Options.h"
#include "VXAppStatus.h"
#include "VXButton.h"
#include "VXDataClassObject.h"
#include "VXMessageBox.h"
#include "WindowHelpers.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Page index → options section: the tabs stand in another order than the sections.
constexpr int8_t kSectionOfPage[TFOptions::kPageCount] = {
    OPT_ADRESAR, OPT_PROGRAM, OPT_PAGE, OPT_USER,       OPT_USER2, OPT_PRINT,
    OPT_COLOR,   OPT_COUNT,   OPT_COJ,  OPT_KOMUNIKACE, OPT_ZD,
};

constexpr const char* kTabCaptions[TFOptions::kPageCount] = {
    "Adresáře", "Program", "Stránka",         "Uživatel",   "Uživatel 2",     "Tisk",
    "Barvy",    "Výpočet", "Dorvanská banka", "Komunikace", "Znalecký deník",
};

TVXButton* Button(TFOptions* form, QWidget* parent, const char* name, const char* caption) {
    auto* button = new TVXButton(parent, form);
    button->setObjectName(name);
    button->setText(QString::fromUtf8(caption));
    return button;
}

// Kept across a reset of the program's section: it comes from the installation at start-up, not
// from the valuer's settings.
struct TRunningMode {
    // Must be built before the reset, since it reads the byte at once. Restore() writes it back
    // through the same pointer, so the reset has to leave the "Program" object in place. Without a
    // tree or that section both steps do nothing.
    explicit TRunningMode(TVXDataObject* tree)
        : program(tree ? tree->GetDataObject("Program") : nullptr),
          mode(program ? program->GetByte("Running mode") : 0) {}
    void Restore() const {
        if (program) program->SetByte("Running mode", mode);
    }
    TVXDataObject* program;
    uint8_t mode;
};

} // namespace

// Page 4, for example, gives OPT_USER2. The range check also covers the -1 that QTabWidget answers
// when no tab is current.
int8_t TFOptions::SectionOfPage(int index) {
    return index >= 0 && index < kPageCount ? kSectionOfPage[index] : 0;
}

TFOptions::TFOptions(QWidget* parent, std::unique_ptr<TVXDataClassObject> copy)
    : TVXDialogForm(parent), copy_(std::move(copy)) {
    setObjectName("FOptions");
    setWindowTitle(QString::fromUtf8("Nastavení"));
    HandleNeeded();
    // The copy becomes the data object here only when the base form has not been given one by now.
    if (!DataObject) DataObject = copy_.get();

    auto* top = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    // Every card's tab in sight: the dialog is at least as wide as its row of tabs.
    PageControl1->setUsesScrollButtons(false);
    top->addWidget(PageControl1, 1);
    for (int i = 0; i < kPageCount; ++i) {
        auto* scroll = new QScrollArea(PageControl1);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        TFOptionsPage* page = nullptr;
        // The cases must stay in step with kSectionOfPage and kTabCaptions, which are read by the
        // same index; the cast of Pages[kBankPage] below also relies on case 8 making a
        // TFCOJOptionFrame.
        switch (i) {
        case 0:
            page = new TFAdresareOptionsFrame(this, scroll);
            break;
        case 1:
            page = new TFProgramOptionsFrame(this, scroll);
            break;
        case 2:
            page = new TFStrankaOptionsFrame(this, scroll);
            break;
        case 3:
            page = new TFUserOptionsFrame(this, scroll);
            break;
        case 4:
            page = new TFUser2OptionsFrame(this, scroll);
            break;
        case 5:
            page = new TFTiskOptionsFrame(this, scroll);
            break;
        case 6:
            page = new TFColorOptionsFrame(this, scroll);
            break;
        case 7:
            page = new TFVypocetOptionsFrame(this, scroll);
            break;
        case 8:
            page = new TFCOJOptionFrame(this, scroll);
            break;
        case 9:
            page = new TFKomunikaceOptionsFrame(this, scroll);
            break;
        default:
            page = new TFZDOptionsFrame(this, scroll);
            break;
        }
        // The scroll area takes the page over, so deleting PageControl1 in the destructor deletes
        // the pages too.
        scroll->setWidget(page);
        Pages[i] = page;
        PageControl1->addTab(scroll, QString::fromUtf8(kTabCaptions[i]));
    }
    // The mortgage bank's page is there but never shown; its index stays 8.
    PageControl1->setTabVisible(kBankPage, false);
    // Hiding a tab does not renumber the others, so the bank page can switch the user card off and
    // on while SectionOfPage() still matches the current index.
    static_cast<TFCOJOptionFrame*>(Pages[kBankPage])->OnShowUserPage = [this](bool shown) {
        PageControl1->setTabVisible(kUserPage, shown);
    };

    auto* buttons = new QHBoxLayout;
    BResetPage = Button(this, this, "BResetPage", "Nastavit původní hodnoty aktuální karty");
    BResetAll = Button(this, this, "BResetAll", "Nastavit vše na původní hodnoty (VEXOR-KYV)");
    BOk = Button(this, this, "BOk", "Ok");
    BZrusit = Button(this, this, "BZrusit", "Zrušit");
    buttons->addWidget(BResetPage);
    buttons->addWidget(BResetAll);
    buttons->addStretch(1);
    buttons->addWidget(BOk);
    buttons->addWidget(BZrusit);
    top->addLayout(buttons);

    BOk->OnClick = [this](TVXButton*) { OkClick(); };
    BZrusit->OnClick = [this](TVXButton*) { ZrusitClick(); };
    BResetPage->OnClick = [this](TVXButton*) { ResetPageClick(); };
    BResetAll->OnClick = [this](TVXButton*) { ResetAllClick(); };
    OnCloseQuery = [this](TVXForm*, bool& canClose) { FormCloseQuery(canClose); };
    Loaded();
    resize(780, 640);
}

TFOptions::~TFOptions() {
    // The pages go before the tree they edit.
    delete PageControl1;
    PageControl1 = nullptr;
    // copy_ is destroyed after this body but before the base class's destructor, which must not
    // find a pointer to it here.
    DataObject = nullptr;
}

void TFOptions::Commit() {
    // Comes first, so that a value still being edited gets into the copy before the copy is
    // assigned.
    CommitActiveEditor(this);
    if (TVXDataObject* program = GetOptions(OPT_TREE)) program->Assign(copy_.get());
    // Some options enter the prices: the figures of the appraisal in front follow them at once.
    TFMainWindow::DataChanged(nullptr);
}

void TFOptions::OkClick() {
    Commit();
    // Set before Close(), because closing runs FormCloseQuery(), which would otherwise ask after
    // the button as well.
    decided_ = true;
    Close();
}

void TFOptions::ZrusitClick() {
    decided_ = true;
    Close();
}

// Never refuses the closing: any answer but Yes just lets the changes go with the copy.
void TFOptions::FormCloseQuery(bool& canClose) {
    canClose = true;
    if (decided_) return;
    if (VXMessageBox("Provedené změny ve volbách nejsou uloženy!\nChcete tyto změny uložit?"_vx,
                     "Upozornění:"_vx, MB_YESNO | MB_ICONINFORMATION) == IDYES)
        Commit();
    decided_ = true;
}

void TFOptions::ResetPageClick() {
    if (VXMessageBox("Chcete nastavit původní hodnoty?"_vx, "Dotaz"_vx, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // The mode is read before the reset and put back before ReloadPages(), so the pages refill
    // from a copy that already holds it again.
    const TRunningMode running(copy_.get());
    ResetOptionsSection(copy_.get(), SectionOfPage(PageControl1->currentIndex()));
    running.Restore();
    ReloadPages();
}

void TFOptions::ResetAllClick() {
    if (VXMessageBox("Chcete nastavit všechny původní hodnoty?"_vx, "Dotaz"_vx, MB_YESNO | MB_ICONQUESTION) !=
        IDYES)
        return;
    const TRunningMode running(copy_.get());
    // OPT_TREE names the whole tree, where ResetPageClick() passes the section of one page; the
    // program itself stays untouched until Commit().
    ResetOptionsSection(copy_.get(), OPT_TREE);
    running.Restore();
    ReloadPages();
}

void TFOptions::ReloadPages() {
    for (TFOptionsPage* page : Pages)
        if (page) page->Reload();
}

// Answers null and shows nothing when the program has no options tree.
TFOptions* ShowOptionsDialog() {
    TVXDataObject* program = GetOptions(OPT_TREE);
    if (!program) return nullptr;
    auto copy = std::make_unique<TVXDataClassObject>(DC_OPTIONS());
    copy->Assign(program);
    // Not a stored item, so the copy does not take it: the bank's page reads it from its section.
    if (TVXDataObject* bank = GetOptions(OPT_COJ))
        copy->GetDataObject("Dorvanska banka")->SetBool("External", bank->GetBool("External"));
    // Has to come before the constructor call, as it is meant for the next form made. Moving the
    // unique_ptr afterwards does not move the object, so the pointer stays valid.
    SetNextFormData(copy.get(), nullptr);
    TVXForm* main = TVXForm::MainForm();
    auto* dialog = new TFOptions(main ? main->FormWidget() : nullptr, std::move(copy));
    if (VXLBasedApplication) VXLBasedApplication->InsertPopupWnd(dialog);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    return dialog;
}
