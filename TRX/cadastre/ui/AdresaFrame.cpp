/*
 * Builds the Qt forms in which an appraisal's property address, a part of the property and an
 * owner are edited, and the list from which one of several municipalities is chosen. Edits are
 * tied to data items by their Reference. The forms share one lexicon, reached through the review
 * around a widget, and its current area is common state: the address frame moves it and then reads
 * the postcode from it, while the owner's form puts it back. The part and owner dialogs commit the
 * open editor and refresh their line once, on the first done().
 */
#include "AdresaFrame.h"

#include "FLexikon.h"
#include "ILexikon.h"
#include "Part.h"
#include "PolohaFrame.h"
#include "Review.h"
#include "SharedRecords.h"
#include "VXAppStatus.h"
#include "VXButton.h"
#include "VXCheckBox.h"
#include "VXDataClassObject.h"
#include "VXIntEdit.h"
#include "VXLabel.h"
#include "VXSelection.h"
#include "VXStringEdit.h"
#include "WindowHelpers.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QShowEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>
#include <vector>

namespace {

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Texts of the lexicon are cp1250.
QString FromLexikon(const char* text) {
    // A null text from the lexicon becomes an empty string.
    return text ? VXToQString(TVXString(text)) : QString();
}

TVXLabel* Label(QWidget* parent, TVXComponent* owner, const char* text, const char* name = nullptr) {
    auto* l = new TVXLabel(parent, owner);
    if (name) l->setObjectName(name);
    l->SetAutoWidth(true);
    l->SetText(U(text));
    l->setMinimumHeight(l->fontMetrics().height() + 4);
    return l;
}

TVXStringEdit* Edit(QWidget* parent, TVXComponent* owner, const char* name, const char* item) {
    auto* e = new TVXStringEdit(parent, owner);
    e->setObjectName(name);
    // Item names are converted from UTF-8 because some are accented, such as "Poznámka".
    e->Reference = U(item);
    return e;
}

TVXIntEdit* ShareEdit(QWidget* parent, TVXComponent* owner, const char* name, const char* item) {
    auto* e = new TVXIntEdit(parent, owner);
    e->setObjectName(name);
    e->Reference = U(item);
    e->IntType = itDWord;
    e->setFixedWidth(60);
    return e;
}

TVXButton* CloseButton(TVXDialogForm* form, QVBoxLayout* top) {
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* ok = new TVXButton(form, form);
    ok->setObjectName("OkButton");
    ok->setText(U("OK"));
    // Closing goes through done(), where TFCast and TFVlastnikItem store what is still being
    // edited.
    ok->OnClick = [form](TVXButton*) { form->done(mrOk); };
    buttons->addWidget(ok);
    top->addLayout(buttons);
    return ok;
}

// The lexicon's postcode text of its current area; empty for none known (0).
QString CurrentPostcode(ILexikon* lexikon) {
    // lexikon must not be null. The code starts at 0, so a getter that leaves it alone counts as
    // no postcode.
    uint32_t psc = 0;
    lexikon->get_PSC(&psc);
    return psc ? LexikonPostcodeText(psc) : QString();
}

void PutText(TVXStringEdit* edit, const QString& text) {
    // The converted text is a named local so that the buffer lives through the SetData call.
    TVXString value = VXFromQString(text);
    edit->SetData(const_cast<char*>(value.c_str()), soNormalSet);
}

} // namespace

// Null means that there is no lexicon to use, whether the widget is in no review or GetLexicon
// threw a standard exception. Callers check for it instead of catching anything themselves.
ILexikon* LexiconOf(const QWidget* w) {
    TVXReview* review = GetControlReview(w);
    if (!review) return nullptr;
    try {
        return review->GetLexicon();
    } catch (const std::exception&) {
        return nullptr;
    }
}

QString LexikonPostcodeText(uint32_t psc) {
    AnsiString text = std::to_string(psc);
    FormatPostalCode(text);
    return QString::fromLatin1(text.c_str());
}

// Finds the code of the municipality part that goes with a typed name. The result is false, with
// partCode untouched, when there is no lexicon or name, nothing is found, or the list is closed
// without a choice.
bool ChooseObecPart(ILexikon* lexikon, const char* name, QWidget* parent, uint32_t& partCode) {
    if (!lexikon || !name) return false;
    // With a null buffer the call only gives the number of entries, and that includes the closing
    // one whose Cast is null. So 2 means a single hit, taken without asking, and 4 means three
    // rows to choose from. The second call fills the buffer and must return 0.
    const int32_t n = lexikon->GetObceList(name, nullptr);
    if (n < 2) return false;
    std::vector<TObceList> list(static_cast<size_t>(n));
    if (lexikon->GetObceList(name, list.data()) != 0 || !list[0].Cast) return false;
    if (n == 2) {
        partCode = list[0].Kod;
        return true;
    }
    // A new list for every choice, gone as soon as it has served.
    auto dialog = std::make_unique<TFObce>(parent);
    dialog->SetObceList(list.data());
    const int result = dialog->ShowModal();
    dialog.reset();
    // TFObce ends with the part's code plus 10000, which keeps codes apart from ordinary dialog
    // results: 10490 gives part 490, while anything below 10000 means that no row was chosen. The
    // offset must stay the same as in VXListView1DblClick.
    if (result < 10000) return false;
    partCode = static_cast<uint32_t>(result - 10000);
    return true;
}

// ---- TFAdresaFrame ----

TFAdresaFrame::TFAdresaFrame(TVXComponent* owner, QWidget* parent) : TVXFrame(owner, parent) {
    setObjectName("FAdresaFrame");
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    TitleLabel = Label(this, this, "Adresa nemovitosti:");
    QFont bold = TitleLabel->font();
    bold.setBold(true);
    TitleLabel->setFont(bold);
    grid->addWidget(TitleLabel, 0, 0, 1, 4);
    grid->addWidget(Label(this, this, "Název nemovitosti:"), 1, 0);
    VXStringEdit1 = Edit(this, this, "VXStringEdit1", "Nemovitost.Nazev");
    grid->addWidget(VXStringEdit1, 1, 1, 1, 3);
    grid->addWidget(Label(this, this, "Ulice:"), 2, 0);
    VXStringEdit2 = Edit(this, this, "VXStringEdit2", "Nemovitost.Ulice");
    grid->addWidget(VXStringEdit2, 2, 1, 1, 3);
    grid->addWidget(Label(this, this, "č. p.:"), 3, 0);
    VXStringEdit3 = Edit(this, this, "VXStringEdit3", "Nemovitost.CP");
    grid->addWidget(VXStringEdit3, 3, 1);
    grid->addWidget(Label(this, this, "č. o.:"), 3, 2);
    VXStringEdit4 = Edit(this, this, "VXStringEdit4", "Nemovitost.CO");
    grid->addWidget(VXStringEdit4, 3, 3);
    grid->addWidget(Label(this, this, "Obec:"), 4, 0);
    VXStringEdit5 = Edit(this, this, "VXStringEdit5", "Nemovitost.Mesto");
    grid->addWidget(VXStringEdit5, 4, 1);
    grid->addWidget(Label(this, this, "PSČ:"), 4, 2);
    VXStringEdit6 = Edit(this, this, "VXStringEdit6", "Nemovitost.PSC");
    grid->addWidget(VXStringEdit6, 4, 3);
    LexButton = new TVXButton(this, this);
    LexButton->setObjectName("LexButton");
    LexButton->setText(U("Lexikon měst a obcí"));
    grid->addWidget(LexButton, 5, 1);
    grid->setColumnStretch(1, 1);
    VXStringEdit5->OnChangeData = [this](TVXStringEdit*, const char* text, bool onLoad) {
        VXStringEdit5ChangeData(text, onLoad);
    };
    LexButton->OnClick = [this](TVXButton*) { LexButtonClick(); };
    // Outside an appraisal (the journal) there is no lexicon to browse.
    LexButton->setEnabled(GetControlReview(parent) != nullptr);
    FinishLoading();
}

void TFAdresaFrame::showEvent(QShowEvent* e) {
    TVXFrame::showEvent(e);
    // The frame may have come into a review, or left one, since it was built, so the button's
    // state is worked out at every show.
    LexButton->setEnabled(GetControlReview(this) != nullptr);
}

ILexikon* TFAdresaFrame::Lexicon() const {
    return LexiconOf(this);
}

// Reads the postcode of whatever area is current, so a caller that changes the area must call
// put_KodKU first. lexikon must not be null.
void TFAdresaFrame::PutPostcode(ILexikon* lexikon) {
    const QString postcode = CurrentPostcode(lexikon);
    // No postcode known: the edit keeps what it holds.
    if (!postcode.isEmpty()) PutText(VXStringEdit6, postcode);
}

// Looks up the town the user has typed. Loading is skipped, so opening stored data neither asks
// anything nor moves the lexicon's area. When a part is found its postcode replaces the one in the
// edit, even if that is already filled in; LexButtonClick fills only an empty edit.
bool TFAdresaFrame::VXStringEdit5ChangeData(const char* text, bool onLoad) {
    if (onLoad || !text) return false;
    ILexikon* lexikon = Lexicon();
    uint32_t part = 0;
    if (!ChooseObecPart(lexikon, text, window(), part)) return false;
    lexikon->put_KodKU(lexikon->GetKUForCast(part));
    PutPostcode(lexikon);
    // The other frames are told last, when the lexicon already stands on the new area.
    if (TVXForm* form = ParentFormOf(this)) form->NotifyFrames(this, 0, 0);
    return true;
}

void TFAdresaFrame::LexButtonClick() {
    ILexikon* lexikon = Lexicon();
    if (!lexikon) return;
    uint32_t date = 0;
    // The browser opens for the date of the lexicon in use.
    lexikon->get_Datum(&date);
    const std::optional<uint32_t> area = ShowLexikonBrowser(date, window());
    // Closed without a transfer: the current area stays.
    if (!area) return;
    // The chosen area becomes current before its validity is asked, because get_ValidData speaks
    // of the current area. Without valid data no edit is filled and no frame is notified.
    lexikon->put_KodKU(*area);
    char valid = 0;
    lexikon->get_ValidData(&valid);
    if (!valid) return;
    // What the user has already entered stays: postcode and town are each filled only when their
    // edit is empty.
    if (VXStringEdit6->text().isEmpty()) PutPostcode(lexikon);
    if (VXStringEdit5->text().isEmpty() && DataObject) {
        const char* name = nullptr;
        lexikon->get_NazevObce(&name);
        // The town is written to the data object and the edit reads it back with GetData, unlike
        // the postcode, which goes into its edit through PutText. A null name is stored as an
        // empty text.
        DataObject->SetString("Nemovitost.Mesto", name ? name : "");
        VXStringEdit5->GetData();
    }
    if (TVXForm* form = ParentFormOf(this)) form->NotifyFrames(this, 0, 0);
}

void TFAdresaFrame::FrameNotify(TVXCustomFrame* sender, int a, int b) {
    TVXFrame::FrameNotify(sender, a, b);
    // Only a notification with a equal to 1 fills the postcode, and only an empty one. The
    // notifications sent by this frame carry 0, so they do not set off this step in another
    // address frame.
    if (a != 1 || !VXStringEdit6->text().isEmpty()) return;
    if (ILexikon* lexikon = Lexicon()) PutPostcode(lexikon);
}

// ---- TFObce ----

TFObce::TFObce(QWidget* parent, TVXComponent* owner) : TVXDialogForm(parent, owner) {
    setObjectName("FObce");
    setWindowTitle(U("Seznam nalezených obcí"));
    auto* top = new QVBoxLayout(this);
    VXListView1 = new QTreeWidget(this);
    VXListView1->setObjectName("VXListView1");
    VXListView1->setRootIsDecorated(false);
    VXListView1->setHeaderLabels({U("Část obce"), U("Název obce"), U("Okres"), U("Kraj"), U("PSČ")});
    top->addWidget(VXListView1);
    connect(VXListView1, &QTreeWidget::itemDoubleClicked, this, [this] { VXListView1DblClick(); });
    resize(560, 260);
    Loaded();
}

TFObce::~TFObce() {
    FormDestroy();
}

void TFObce::FormDestroy() {
    // The application object is checked because the form may be destroyed when there is none.
    if (VXLBasedApplication) VXLBasedApplication->DeletePopupWnd(this);
}

// list must end with an entry whose Cast is null, as that is the only stop of the loop. A null
// list just empties the view, and a new call replaces the earlier rows.
void TFObce::SetObceList(const TObceList* list) {
    VXListView1->clear();
    for (const TObceList* e = list; e && e->Cast; ++e) {
        auto* row = new QTreeWidgetItem(VXListView1,
                                        {FromLexikon(e->Cast), FromLexikon(e->Obec), FromLexikon(e->Okres),
                                         FromLexikon(e->Kraj), QString::number(e->PSC)});
        // The code travels with the row, in the user data of its first column, and
        // VXListView1DblClick reads it from there.
        row->setData(0, Qt::UserRole, e->Kod);
    }
    for (int c = 0; c < VXListView1->columnCount(); ++c)
        VXListView1->resizeColumnToContents(c);
    // With the first row current, Enter can choose at once without a click.
    if (VXListView1->topLevelItemCount() > 0) VXListView1->setCurrentItem(VXListView1->topLevelItem(0));
}

void TFObce::VXListView1DblClick() {
    QTreeWidgetItem* row = VXListView1->currentItem();
    // The current row may have been deselected, and then nothing is chosen and the list stays
    // open.
    if (!row || !row->isSelected()) return;
    // Part 490 ends the dialog with 10490, and ChooseObecPart takes the 10000 off again.
    EndModal(static_cast<int>(row->data(0, Qt::UserRole).toUInt() + 10000));
}

void TFObce::VXListView1KeyDown(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) VXListView1DblClick();
}

// Both Enter keys choose the current row and go no further, so the base dialog does not act on
// them as well. Other keys take the usual way.
void TFObce::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        VXListView1KeyDown(e);
        return;
    }
    TVXDialogForm::keyPressEvent(e);
}

// ---- TFCast ----

TFCast::TFCast(QWidget* parent, TVXComponent* owner) : TVXDialogForm(parent, owner) {
    setObjectName("FCast");
    setWindowTitle(U("Údaje o části"));
    auto* top = new QVBoxLayout(this);
    // The layout sets the dialog's size, so the window shrinks and grows as SetMode and the share
    // check box hide and show widgets.
    top->setSizeConstraint(QLayout::SetFixedSize);
    auto* grid = new QGridLayout;
    grid->addWidget(Label(this, this, "Název části / listu vlastnictví:"), 0, 0);
    VXStringEdit1 = Edit(this, this, "VXStringEdit1", "Název");
    VXStringEdit1->setMinimumWidth(320);
    grid->addWidget(VXStringEdit1, 0, 1, 1, 4);
    grid->addWidget(Label(this, this, "Poznámka:"), 1, 0);
    VXStringEdit2 = Edit(this, this, "VXStringEdit2", "Poznámka");
    grid->addWidget(VXStringEdit2, 1, 1, 1, 4);
    VXCheckBox1 = new TVXCheckBox(this, this);
    VXCheckBox1->setObjectName("VXCheckBox1");
    VXCheckBox1->Reference = "Is VPodil";
    VXCheckBox1->setText(U("Vlastnický podíl"));
    grid->addWidget(VXCheckBox1, 2, 0);
    auto* share = new QHBoxLayout;
    VXLabel6 = Label(this, this, "Vlastnický podíl:", "VXLabel6");
    share->addWidget(VXLabel6);
    VXIntEdit1 = ShareEdit(this, this, "VXIntEdit1", "Podil 1");
    share->addWidget(VXIntEdit1);
    VXLabel24 = Label(this, this, " / ", "VXLabel24");
    share->addWidget(VXLabel24);
    VXIntEdit2 = ShareEdit(this, this, "VXIntEdit2", "Podil 2");
    share->addWidget(VXIntEdit2);
    share->addStretch(1);
    grid->addLayout(share, 2, 1, 1, 4);
    grid->setColumnStretch(1, 1);
    top->addLayout(grid);
    FAdresaFrame1 = new TFAdresaFrame(this, this);
    FAdresaFrame1->setObjectName("FAdresaFrame1");
    top->addWidget(FAdresaFrame1);
    FPolohaFrame1 = new TFPolohaFrame(this, this);
    FPolohaFrame1->setObjectName("FPolohaFrame1");
    top->addWidget(FPolohaFrame1);
    OkButton = CloseButton(this, top);
    VXCheckBox1->OnChangeData = [this](TVXCheckBox*, bool state, bool onLoad) {
        VXCheckBox1ChangeData(state, onLoad);
    };
    VXStringEdit1->OnChangeData = [this](TVXStringEdit*, const char* text, bool onLoad) {
        VXStringEdit1ChangeData(text, onLoad);
    };
    Loaded();
    FPolohaFrame1->InitFrameParams(1, -1);
}

// Mode 0 hides the address and position frames, 1 shows them in full, and 2 shows them without
// VXLabel31 and VXSelection3 of the position frame. A mode above 2 changes nothing.
void TFCast::SetMode(uint8_t mode) {
    if (mode > 2) return;
    FAdresaFrame1->setVisible(mode != 0);
    FPolohaFrame1->setVisible(mode != 0);
    FPolohaFrame1->VXLabel31->setVisible(mode == 1);
    FPolohaFrame1->VXSelection3->setVisible(mode == 1);
}

void TFCast::showEvent(QShowEvent* e) {
    TVXDialogForm::showEvent(e);
    // Only the first show sets the lexicon's area from the part. Doing it again when a hidden
    // dialog reappears would drop an area chosen in the meantime.
    if (activated_) return;
    activated_ = true;
    FormActivate();
}

// Makes the part's stored area the lexicon's current one, so that the frames of this dialog start
// from it. Row has to be set before the dialog is shown; with no line, or a line whose object is
// no TVXPart, the lexicon is left as it is.
void TFCast::FormActivate() {
    QTreeWidgetItem* line = Row.Item();
    auto* part = line ? dynamic_cast<TVXPart*>(TVXDataSeq::LineObject(line)) : nullptr;
    if (!part) return;
    if (ILexikon* lexikon = LexiconOf(this)) lexikon->put_KodKU(part->Data.GetDword("Kód KU"_vx.c_str()));
}

// onLoad is ignored on purpose: the share fields must match the box after loading as well as after
// a click.
void TFCast::VXCheckBox1ChangeData(bool state, bool) {
    for (QWidget* w : std::initializer_list<QWidget*>{VXLabel6, VXLabel24, VXIntEdit1, VXIntEdit2})
        w->setVisible(state);
    VXIntEdit1->setEnabled(state);
}

// The line's name follows the edit while the dialog is open, and a null text clears it. Loading is
// skipped because the line has not been renamed by then.
void TFCast::VXStringEdit1ChangeData(const char* text, bool onLoad) {
    if (onLoad || !Row.Item()) return;
    Row.UpdateName(VXToQString(TVXString(text ? text : "")));
}

void TFCast::FormClose() {
    // The focused edit may hold text that has not reached the data yet, so it is committed before
    // the data is used and the line redrawn.
    CommitActiveEditor(this);
    QTreeWidgetItem* line = Row.Item();
    if (auto* part = line ? dynamic_cast<TVXPart*>(TVXDataSeq::LineObject(line)) : nullptr) {
        ILexikon* lexikon = LexiconOf(this);
        // valid stays 0 without a lexicon, so the block below, which uses the pointer unchecked,
        // runs only when there is one.
        char valid = 0;
        if (lexikon) lexikon->get_ValidData(&valid);
        // The name of no area is never written over the part's.
        if (valid) {
            const char* name = nullptr;
            lexikon->get_NazevKU(&name);
            part->Data.SetString("KU TXT", name ? name : "");
        }
    }
    // This comes last so that the line is built from the finished data.
    if (Row.Item()) Row.UpdateLine();
}

void TFCast::done(int result) {
    // done() can be called more than once, but the closing work must run only once. The flag is
    // set before FormClose, so a done() coming from inside it does not start the work again. The
    // base class gets every call.
    if (!closed_) {
        closed_ = true;
        FormClose();
    }
    TVXDialogForm::done(result);
}

// ---- TFVlastnikItem ----

namespace {

// The table holds bare pointers into texts, so both are static and live on after the return; texts
// must also be built first. The SEL_END row closes the table. VXSelection1ChangeData relies on the
// value 2 for the shared form, so the numbers must not be shifted.
SelItem* FormaVPItems() {
    static const TVXString texts[3] = {Utf8ToVX("Výhradní"), Utf8ToVX("SJM"), Utf8ToVX("Podílové")};
    static SelItem table[4] = {{0, texts[0].c_str(), nullptr, SEL_NO_IMAGE},
                               {1, texts[1].c_str(), nullptr, SEL_NO_IMAGE},
                               {2, texts[2].c_str(), nullptr, SEL_NO_IMAGE},
                               {SEL_END, nullptr, nullptr, SEL_NO_IMAGE}};
    return table;
}

// Built like the table above, with static texts behind the pointers. The numbers are the values of
// the item "Vlastnictvi", so a new kind needs a new number and the present ones must keep theirs.
SelItem* VlastnictviItems() {
    static const TVXString texts[3] = {Utf8ToVX("Vlastník stavby a pozemku"), Utf8ToVX("Vlastník stavby"),
                                       Utf8ToVX("Vlastník pozemku")};
    static SelItem table[4] = {{0, texts[0].c_str(), nullptr, SEL_NO_IMAGE},
                               {1, texts[1].c_str(), nullptr, SEL_NO_IMAGE},
                               {2, texts[2].c_str(), nullptr, SEL_NO_IMAGE},
                               {SEL_END, nullptr, nullptr, SEL_NO_IMAGE}};
    return table;
}

} // namespace

TFVlastnikItem::TFVlastnikItem(QWidget* parent, TVXComponent* owner) : TVXDialogForm(parent, owner) {
    setObjectName("FVlastnikItem");
    setWindowTitle(U("Údaje o vlastníkovi"));
    auto* top = new QVBoxLayout(this);
    top->setSizeConstraint(QLayout::SetFixedSize);
    auto* grid = new QGridLayout;
    int r = 0;
    // Puts a label in the given column and its edit in the next one, and stores the edit in the
    // member passed by reference. It does not advance r, so two calls without ++r between them
    // share a line: "Oslovení" takes columns 0 and 1, "Titul" columns 2 and 3.
    auto row = [&](const char* label, TVXStringEdit*& edit, const char* name, const char* item, int column) {
        grid->addWidget(Label(this, this, label), r, column);
        edit = Edit(this, this, name, item);
        edit->setFixedWidth(column == 0 ? 220 : 120);
        grid->addWidget(edit, r, column + 1);
    };
    row("Oslovení:", VXStringEdit37, "VXStringEdit37", "Osloveni", 0);
    row("Titul:", VXStringEdit13, "VXStringEdit13", "Titul pred", 2);
    ++r;
    row("Jméno:", VXStringEdit7, "VXStringEdit7", "Jmeno", 0);
    ++r;
    row("Příjmení:", VXStringEdit14, "VXStringEdit14", "Prijmeni", 0);
    ++r;
    row("Společnost:", VXStringEdit22, "VXStringEdit22", "Spolecnost", 0);
    row("IČO / RČ:", VXStringEdit1, "VXStringEdit1", "ICO", 2);
    ++r;
    row("Ulice:", VXStringEdit8, "VXStringEdit8", "Ulice", 0);
    row("č. p.:", VXStringEdit9, "VXStringEdit9", "CP", 2);
    ++r;
    row("Město:", VXStringEdit11, "VXStringEdit11", "Mesto", 0);
    row("č. o.:", VXStringEdit10, "VXStringEdit10", "CO", 2);
    ++r;
    row("PSČ:", VXStringEdit12, "VXStringEdit12", "PSC", 2);
    ++r;
    grid->addWidget(Label(this, this, "Vlastník:"), r, 0);
    VXSelection2 = new TVXSelection(this, this);
    VXSelection2->setObjectName("VXSelection2");
    VXSelection2->Reference = "Vlastnictvi";
    grid->addWidget(VXSelection2, r++, 1, 1, 3, Qt::AlignLeft);
    grid->addWidget(Label(this, this, "Forma vlastnictví:"), r, 0);
    VXSelection1 = new TVXSelection(this, this);
    VXSelection1->setObjectName("VXSelection1");
    VXSelection1->Reference = "Forma VP";
    // r is not advanced here, because the share fields added below stand on the same line, in
    // columns 2 and 3.
    grid->addWidget(VXSelection1, r, 1, Qt::AlignLeft);
    auto* share = new QHBoxLayout;
    VXLabel3 = Label(this, this, "Vlast. podíl:", "VXLabel3");
    share->addWidget(VXLabel3);
    VXIntEdit1 = ShareEdit(this, this, "VXIntEdit1", "Podil 1");
    share->addWidget(VXIntEdit1);
    VXLabel4 = Label(this, this, "/", "VXLabel4");
    share->addWidget(VXLabel4);
    VXIntEdit2 = ShareEdit(this, this, "VXIntEdit2", "Podil 2");
    share->addWidget(VXIntEdit2);
    share->addStretch(1);
    grid->addLayout(share, r++, 2, 1, 2);
    top->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    VXButton1 = new TVXButton(this, this);
    VXButton1->setObjectName("VXButton1");
    VXButton1->setText(U("Vymazat formulář"));
    buttons->addWidget(VXButton1);
    top->addLayout(buttons);
    OkButton = CloseButton(this, top);
    buttons->addStretch(1);

    VXSelection1->OnSetParams = [this](TVXSelection*) { VXSelection1SetParams(); };
    VXSelection2->OnSetParams = [this](TVXSelection*) { VXSelection2SetParams(); };
    VXSelection1->OnChangeData = [this](TVXSelection*, uint32_t value, bool onLoad) {
        VXSelection1ChangeData(value, onLoad);
    };
    VXStringEdit11->OnChangeData = [this](TVXStringEdit*, const char* text, bool onLoad) {
        VXStringEdit11ChangeData(text, onLoad);
    };
    VXButton1->OnClick = [this](TVXButton*) { VXButton1Click(); };
    Loaded();
}

void TFVlastnikItem::VXSelection1SetParams() {
    VXSelection1->SetParams(FormaVPItems());
}

void TFVlastnikItem::VXSelection2SetParams() {
    VXSelection2->SetParams(VlastnictviItems());
}

// Only form 2, "Podílové", has a share to enter. onLoad is ignored, since a loaded value must show
// or hide the fields too.
void TFVlastnikItem::VXSelection1ChangeData(uint32_t value, bool) {
    const bool share = value == 2;
    for (QWidget* w : std::initializer_list<QWidget*>{VXLabel3, VXLabel4, VXIntEdit1, VXIntEdit2})
        w->setVisible(share);
}

// Empties the form by assigning a new address object over the data, then has the controls read it
// again. Without a data object there is nothing to clear.
void TFVlastnikItem::VXButton1Click() {
    if (!DataObject) return;
    TVXDataClassObject empty(DC_ADRESA());
    // The owner's kind is not part of the form's address: it stays.
    const uint8_t kind = DataObject->GetByte("Vlastnictvi");
    // Assign overwrites the kind as well, so it is read before and written back after: a kind of 1
    // is 1 again before any control reads the data.
    DataObject->Assign(&empty);
    DataObject->SetByte("Vlastnictvi", kind);
    // VXSelection2 is left out because its value, the owner's kind, has not changed.
    for (TVXWinControl* c : std::initializer_list<TVXWinControl*>{
             VXStringEdit37, VXStringEdit13, VXStringEdit7, VXStringEdit14, VXStringEdit22, VXStringEdit1,
             VXStringEdit8, VXStringEdit9, VXStringEdit10, VXStringEdit11, VXStringEdit12, VXSelection1,
             VXIntEdit1, VXIntEdit2})
        c->GetData();
    // The share fields are matched to the cleared form of ownership here, without relying on
    // GetData to call the handler.
    VXSelection1ChangeData(VXSelection1->CurrentValue(), true);
}

// Looks up the postcode of a typed town as the address frame does, but only the postcode edit
// changes. No frames are notified, because the lexicon ends on the area it started with.
void TFVlastnikItem::VXStringEdit11ChangeData(const char* text, bool onLoad) {
    if (onLoad || !text) return;
    ILexikon* lexikon = LexiconOf(this);
    uint32_t part = 0;
    if (!ChooseObecPart(lexikon, text, this, part)) return;
    // The appraisal's area is only borrowed to read the postcode.
    uint32_t kept = 0;
    lexikon->get_KodKU(&kept);
    lexikon->put_KodKU(lexikon->GetKUForCast(part));
    const QString postcode = CurrentPostcode(lexikon);
    // The area is put back before the postcode is written and whether or not one was found, so
    // anything PutText sets off already sees the appraisal's own area. An early return between the
    // two put_KodKU calls would leave the appraisal on the owner's town.
    lexikon->put_KodKU(kept);
    if (!postcode.isEmpty()) PutText(VXStringEdit12, postcode);
}

void TFVlastnikItem::FormClose() {
    // Committed first, so that the line is refreshed with the text of the edit that still has the
    // focus.
    CommitActiveEditor(this);
    if (Row.Item()) Row.UpdateLine();
}

void TFVlastnikItem::done(int result) {
    // The same guard as in TFCast::done: the closing work runs on the first call only, and every
    // call reaches the base class.
    if (!closed_) {
        closed_ = true;
        FormClose();
    }
    TVXDialogForm::done(result);
}
