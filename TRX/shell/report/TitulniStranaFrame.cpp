/*
 * Builds the title page form of an appraisal report and keeps its record, the lexicon and the
 * report window in step with what the valuer enters. The constructor lays out the controls, binds
 * them by item path to the record, wires their events to the handlers below and only then finishes
 * loading. Handlers that depend on the kind of parts or of owner read that kind from the record,
 * not from the control. Many skip their work while loading, so that stored values are not
 * overwritten or sections rebuilt. Choosing a territory in the address copies the lexicon's codes
 * and prices into the record.
 */
#include "TitulniStranaFrame.h"

#include "AdresaFrame.h"
#include "BuildingLandPrice.h"
#include "CatalogueRegistry.h"
#include "ChoiceTable.h"
#include "ControlVyhlaska.h"
#include "ILexikon.h"
#include "K5.h"
#include "Kp.h"
#include "MethodologyChoice.h"
#include "Part.h"
#include "ReportSectionFrames.h"
#include "Review.h"
#include "ReviewData.h"
#include "SharedRecords.h"
#include "VXButton.h"
#include "VXCheckBox.h"
#include "VXDataClassObject.h"
#include "VXDataSeq.h"
#include "VXGroupBox.h"
#include "VXIntEdit.h"
#include "VXLabel.h"
#include "VXList.h"
#include "VXMessageBox.h"
#include "VXScrollBox.h"
#include "VXSelection.h"
#include "VXStringEdit.h"
#include "VXValidators.h"
#include "WindowHelpers.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <memory>
#include <vector>

namespace {

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The item is joined to a prefix to give the full path in the record: "Ulice" becomes
// "Objednatel.Ulice" for the client and "Vlastnici.#0.Ulice" for the first owner.
struct TEditRow {
    const char* item; // below "Objednatel." or "Vlastnici.#0."
    const char* label;
};

// The ten name and address items of an address record, in the order of the edits.
constexpr TEditRow kAddressItems[10] = {
    {"Titul pred", "Titul:"},  {"Jmeno", "Jméno:"}, {"Prijmeni", "Příjmení:"}, {"Spolecnost", "Společnost:"},
    {"Osloveni", "Oslovení:"}, {"Ulice", "Ulice:"}, {"CP", "č. p.:"},          {"CO", "č. o.:"},
    {"Mesto", "Město:"},       {"PSC", "PSČ:"},
};
// Positions of "Mesto" and "PSC" in kAddressItems, counted from 0. They index both the client's
// and the owner's edits, so reordering the table means changing them too.
constexpr int kTownEdit = 8;
constexpr int kPscEdit = 9;

// What the client hands to the first owner while the owner is the client.
TVXLabel* Label(QWidget* parent, TVXComponent* owner, const char* text, const char* name = nullptr) {
    auto* l = new TVXLabel(parent, owner);
    if (name) l->setObjectName(name);
    l->SetAutoWidth(true);
    l->SetText(U(text));
    return l;
}

TVXLabel* Header(QWidget* parent, TVXComponent* owner, const char* text) {
    TVXLabel* l = Label(parent, owner, text);
    QFont bold = l->font();
    bold.setBold(true);
    l->setFont(bold);
    return l;
}

// The item path serves as both the object name and the binding to the record, so an edit can be
// found by the item it shows.
TVXStringEdit* Edit(QWidget* parent, TVXComponent* owner, const QString& item) {
    auto* e = new TVXStringEdit(parent, owner);
    e->setObjectName(item);
    e->Reference = item;
    return e;
}

// The panel's grid of the ten name and address edits below the prefix, two to a row.
QGridLayout* AddressGrid(QWidget* panel, TVXComponent* owner, const QString& prefix,
                         TVXStringEdit* (&edits)[10]) {
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    // Even positions go to the left pair of columns and odd ones to the right: edit 7 has its
    // label in row 3, column 2 and its field in column 3. Ten edits fill rows 0 to 4, which leaves
    // row 5 onwards for the caller.
    for (int i = 0; i < 10; ++i) {
        const TEditRow& row = kAddressItems[i];
        grid->addWidget(Label(panel, owner, row.label), i / 2, (i % 2) * 2);
        edits[i] = Edit(panel, owner, prefix + U(row.item));
        edits[i]->setFixedWidth(200);
        grid->addWidget(edits[i], i / 2, (i % 2) * 2 + 1);
    }
    return grid;
}

TVXIntEdit* IntEdit(QWidget* parent, TVXComponent* owner, const QString& item, eIntType type) {
    auto* e = new TVXIntEdit(parent, owner);
    e->setObjectName(item);
    e->Reference = item;
    e->IntType = type;
    e->setMaximumWidth(80);
    return e;
}

// The buttons are numbered from 0 in the order of the captions, and that number is the value of
// the bound item. Reordering the captions would change the meaning of stored records and of the
// handlers that compare the value.
TVXGroupBox* RadioGroup(QWidget* parent, TVXComponent* owner, const char* name, const char* item,
                        std::initializer_list<const char*> captions) {
    auto* group = new TVXGroupBox(parent, owner);
    group->setObjectName(name);
    group->Reference = item;
    group->SetHideBorder(true);
    auto* layout = new QHBoxLayout(group);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    int32_t index = 0;
    for (const char* caption : captions) {
        auto* button = new TVXRadioButton(group, owner);
        button->setObjectName(QString::fromLatin1(name) + "_" + QString::number(index));
        button->Index = index++;
        button->SetText(U(caption));
        layout->addWidget(button);
    }
    layout->addStretch(1);
    return group;
}

// The two parts of the fraction are shown as stored, without reduction: 2 and 4 give "2 / 4".
QString Share(TVXDataObject* record) {
    return QString::number(record->GetDword("Podil 1")) + " / " +
           QString::number(record->GetDword("Podil 2"));
}

} // namespace

// The hook is a function-local static, created on first use, so it can be set from elsewhere
// without depending on the order in which globals are initialised. While it is empty, the button
// that takes a client from the database stays disabled.
TFTitulniStranaFrame::TClientChoice& TFTitulniStranaFrame::ClientChoiceHook() {
    static TClientChoice hook;
    return hook;
}

TFTitulniStranaFrame::TFTitulniStranaFrame(TVXComponent* owner, QWidget* parent) : TVXFrame(owner, parent) {
    setObjectName("FTitulniStranaFrame");
    // The owners are prepared before the edits bound to "Vlastnici.#0." are created, since those
    // paths address the first record of the list.
    if (TVXReview* review = GetControlReview(parent))
        PrepareReviewOwners(review->ReviewData.GetList("Vlastnici"));

    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(8, 8, 8, 8);
    // The frame always takes the size its layout asks for, so hiding or showing a panel changes
    // its height. FitHeight then passes the change on to the scroll box.
    top->setSizeConstraint(QLayout::SetFixedSize);

    // Parts
    top->addWidget(Header(this, this, "Části posudku:"));
    VXGroupBox2 = RadioGroup(
        this, this, "VXGroupBox2", "Druh casti",
        {"Posudek nemá části", "Posudek má části v jednom k.ú.", "Posudek má části v různých k.ú."});
    top->addWidget(VXGroupBox2);
    VXDataSeq2 = new TVXDataSeq(this, this);
    VXDataSeq2->setObjectName("VXDataSeq2");
    VXDataSeq2->LastLineText = U("Vložte další část posudku ...");
    VXDataSeq2->setMinimumWidth(600);
    top->addWidget(VXDataSeq2);

    // Client
    top->addWidget(Header(this, this, "Objednatel:"));
    ClientPanel = new QWidget(this);
    ClientPanel->setObjectName("ClientPanel");
    // All edits are children of the panel as widgets but belong to the frame as components, so the
    // panel can be hidden as a whole while the frame still handles their data.
    QGridLayout* client = AddressGrid(ClientPanel, this, "Objednatel.", ClientEdits);
    VXStringEdit11 = ClientEdits[kTownEdit];
    VXButton1 = new TVXButton(ClientPanel, this);
    VXButton1->setObjectName("VXButton1");
    VXButton1->setText(U("Převzít z databáze"));
    // Tested once, while the frame is built: a hook set later does not enable the button of a
    // frame that already exists.
    VXButton1->setEnabled(static_cast<bool>(ClientChoiceHook()));
    // Row 5 is the first one free below the ten address edits.
    client->addWidget(VXButton1, 5, 3);
    top->addWidget(ClientPanel);

    // Report data
    auto* report = new QGridLayout;
    int r = 0;
    report->addWidget(Label(this, this, "Metodika:"), r, 0);
    auto* methodRow = new QHBoxLayout;
    MetodikaSelection = new TVXSelection(this, this);
    MetodikaSelection->setObjectName("MetodikaSelection");
    MetodikaSelection->Reference = "Metodika";
    MetodikaSelection->IntType = TVXSelection::itDWord;
    MetodikaSelection->EnableFullText = true;
    methodRow->addWidget(MetodikaSelection);
    methodRow->addSpacing(2);
    VyhlaskaLabel = Label(this, this, "V administrativním ocenění použít vyhlášku:", "VyhlaskaLabel");
    methodRow->addWidget(VyhlaskaLabel);
    methodRow->addSpacing(4);
    VXSelection7 = new TVXSelection(this, this);
    VXSelection7->setObjectName("VXSelection7");
    VXSelection7->Reference = "Submetodika";
    VXSelection7->IntType = TVXSelection::itDWord;
    methodRow->addWidget(VXSelection7);
    methodRow->addStretch(1);
    report->addLayout(methodRow, r++, 1, 1, 3);
    // The pointer in a row does two jobs: it stores the created edit in the member the events
    // need, and it marks the row as a date, which gets a width of 120 instead of 300.
    const struct {
        const char* item;
        const char* label;
        TVXStringEdit** edit;
    } texts[] = {
        {"Číslo odhadu", "Číslo posudku:", nullptr},
        {"Číslo dokladu", "Účtováno dokladem číslo:", nullptr},
        {"Za přítomnosti", "Za přítomnosti:", nullptr},
        {"Datum zaměření", "Prohlídka a zaměření provedeno dne:", &DatumZamereniEdit},
        {"Datum vyhotovení", "Posudek vyhotoven dne:", &DatumVyhotoveniEdit},
        {"Datum započtení", "Podle stavu ke dni:", &VXStringEdit20},
    };
    for (const auto& t : texts) {
        report->addWidget(Label(this, this, t.label), r, 0);
        TVXStringEdit* e = Edit(this, this, U(t.item));
        e->setFixedWidth(t.edit ? 120 : 300);
        if (t.edit) *t.edit = e;
        report->addWidget(e, r++, 1, 1, 3);
    }
    report->addWidget(Label(this, this, "Počet vyhotovení:"), r, 0);
    PocetVyhotoveniEdit = IntEdit(this, this, U("Počet vyhotovení"), itByte);
    report->addWidget(PocetVyhotoveniEdit, r, 1);
    report->addWidget(Label(this, this, "Počet stran příloh:"), r, 2);
    PocetPrilohEdit = IntEdit(this, this, U("Počet příloh"), itByte);
    // Either count may be left not given.
    PocetVyhotoveniEdit->allowedNaN = true;
    PocetPrilohEdit->allowedNaN = true;
    report->addWidget(PocetPrilohEdit, r++, 3);
    PosudekCheckBox = new TVXCheckBox(this, this);
    PosudekCheckBox->setObjectName("PosudekCheckBox");
    PosudekCheckBox->Reference = "Is posudek";
    PosudekCheckBox->setText(U("Vytvořit odhad jako posudek se znaleckou doložkou"));
    PosudekCheckBox->SetTextAlignment(taRight);
    report->addWidget(PosudekCheckBox, r++, 1, 1, 3);
    TypVystupuLabel = Label(this, this, "Typ výstupu:", "TypVystupuLabel");
    report->addWidget(TypVystupuLabel, r, 0);
    VXSelection10 = new TVXSelection(this, this);
    VXSelection10->setObjectName("VXSelection10");
    VXSelection10->Reference = U("Typ výstupu");
    report->addWidget(VXSelection10, r++, 1);
    report->setColumnStretch(1, 1);
    report->setColumnStretch(3, 1);
    top->addLayout(report);

    // Address
    FAdresaFrame1 = new TFAdresaFrame(this, this);
    FAdresaFrame1->setObjectName("FAdresaFrame1");
    top->addWidget(FAdresaFrame1);

    // Owners
    top->addWidget(Header(this, this, "Vlastník:"));
    VXGroupBox1 = RadioGroup(this, this, "VXGroupBox1", "Druh vlastnika",
                             {"stejný objednatele", "jeden vlastník", "více vlastníků"});
    top->addWidget(VXGroupBox1);
    VXDataSeq1 = new TVXDataSeq(this, this);
    VXDataSeq1->setObjectName("VXDataSeq1");
    VXDataSeq1->LastLineText = U("Vložte dalšího vlastníka ...");
    VXDataSeq1->setMinimumWidth(600);
    top->addWidget(VXDataSeq1);
    OwnerPanel = new QWidget(this);
    OwnerPanel->setObjectName("OwnerPanel");
    // The panel edits the first owner directly. It serves the kinds with a single owner; with
    // several owners the list replaces it.
    QGridLayout* ownerGrid = AddressGrid(OwnerPanel, this, "Vlastnici.#0.", OwnerEdits);
    OwnerTownEdit = OwnerEdits[kTownEdit];
    ownerGrid->addWidget(Label(OwnerPanel, this, "IČO/RČ:"), 5, 0);
    OwnerIcoEdit = Edit(OwnerPanel, this, "Vlastnici.#0.ICO");
    ownerGrid->addWidget(OwnerIcoEdit, 5, 1);
    ownerGrid->addWidget(Label(OwnerPanel, this, "Forma vlastnictví:"), 5, 2);
    VXSelection1 = new TVXSelection(OwnerPanel, this);
    VXSelection1->setObjectName("VXSelection1");
    VXSelection1->Reference = "Vlastnici.#0.Forma VP";
    ownerGrid->addWidget(VXSelection1, 5, 3);
    ownerGrid->addWidget(Label(OwnerPanel, this, "Vlast. podíl:"), 6, 0);
    auto* share = new QHBoxLayout;
    Podil1Edit = IntEdit(OwnerPanel, this, "Vlastnici.#0.Podil 1", itDWord);
    share->addWidget(Podil1Edit);
    share->addWidget(Label(OwnerPanel, this, "/"));
    Podil2Edit = IntEdit(OwnerPanel, this, "Vlastnici.#0.Podil 2", itDWord);
    share->addWidget(Podil2Edit);
    share->addStretch(1);
    ownerGrid->addLayout(share, 6, 1);
    top->addWidget(OwnerPanel);

    // Events
    MetodikaSelection->OnChangeData = [this](TVXSelection*, uint32_t value, bool onLoad) {
        ChangeMetodiku(value, onLoad);
    };
    MetodikaSelection->OnResize = [this](TVXSelection*) { MetodikaSelectionResize(); };
    MetodikaSelection->OnSetParams = [this](TVXSelection*) { MetodikaSelectionSetParams(); };
    VXSelection7->OnSetParams = [this](TVXSelection*) { VXSelection7SetParams(); };
    VXSelection10->OnSetParams = [this](TVXSelection*) { VXSelection10SetParams(); };
    VXSelection1->OnSetParams = [this](TVXSelection*) { VXSelection1SetParams(); };
    DatumZamereniEdit->OnValidate = [this](TVXStringEdit*, const char* text, bool& valid,
                                           TVXString& message) { DatumValidate(text, valid, message); };
    VXStringEdit20->OnValidate = [this](TVXStringEdit*, const char* text, bool& valid, TVXString& message) {
        VXStringEdit20Validate(text, valid, message);
    };
    VXStringEdit20->OnChangeData = [this](TVXStringEdit*, const char* text, bool onLoad) {
        VXStringEdit20ChangeData(text, onLoad);
    };
    // The town is left out because it has its own handler, which first looks up the postcode and
    // then calls the same copying to the owner.
    for (int i = 0; i < 10; ++i)
        if (i != kTownEdit)
            ClientEdits[i]->OnChangeData = [this](TVXStringEdit*, const char*, bool onLoad) {
                ObjednatelChangeData(onLoad);
            };
    // One handler serves both town edits and tells them apart by the sender.
    auto town = [this](TVXStringEdit* sender, const char* text, bool onLoad) {
        VXStringEdit11ChangeData(sender, text, onLoad);
    };
    VXStringEdit11->OnChangeData = town;
    OwnerTownEdit->OnChangeData = town;
    VXButton1->OnClick = [this](TVXButton*) { VXButton1Click(); };
    VXGroupBox2->OnChangeData = [this](TVXGroupBox*, int32_t value, bool onLoad) {
        VXGroupBox2ChangeData(value, onLoad);
    };
    VXDataSeq2->OnAttachData = [this](TVXDataSeq*) { VXDataSeq2AttachData(); };
    VXDataSeq2->OnSetColumns = [this](TVXDataSeq*, void*) { VXDataSeq2SetColumns(); };
    VXDataSeq2->OnFillItems = [this](TVXDataSeq*, TVXList* list, void*) { VXDataSeq2FillItems(list); };
    VXDataSeq2->OnUpdateItem = [this](TVXDataSeq*, QTreeWidgetItem* item, void*) {
        VXDataSeq2UpdateItem(item);
    };
    VXDataSeq2->OnCreateItem = [this](TVXDataSeq*, TVXList* list, TVXBasic* pattern, TVXBasic*& created) {
        VXDataSeq2CreateItem(list, pattern, created);
    };
    VXDataSeq2->OnCreateInterface = [this](TVXDataSeq*, TVXBasic* data) { VXDataSeq2CreateInterface(data); };
    VXGroupBox1->OnChangeData = [this](TVXGroupBox*, int32_t value, bool onLoad) {
        VXGroupBox1ChangeData(value, onLoad);
    };
    VXDataSeq1->OnSetColumns = [this](TVXDataSeq*, void*) { VXDataSeq1SetColumns(); };
    VXDataSeq1->OnFillItems = [this](TVXDataSeq*, TVXList* list, void*) { VXDataSeq1FillItems(list); };
    VXDataSeq1->OnUpdateItem = [this](TVXDataSeq*, QTreeWidgetItem* item, void*) {
        VXDataSeq1UpdateItem(item);
    };
    VXDataSeq1->OnCreateItem = [this](TVXDataSeq*, TVXList* list, TVXBasic* pattern, TVXBasic*& created) {
        VXDataSeq1CreateItem(list, pattern, created);
    };
    VXDataSeq1->OnCreateInterface = [this](TVXDataSeq*, TVXBasic* data) { VXDataSeq1CreateInterface(data); };
    VXDataSeq1->OnCanDeleteItem = [this](TVXDataSeq*, TVXBasic* data, bool& canDelete) {
        VXDataSeq1CanDeleteItem(data, canDelete);
    };
    FAdresaFrame1->VXStringEdit5->OnChangeData = [this](TVXStringEdit*, const char* text, bool onLoad) {
        FAdresaFrame1VXStringEdit5ChangeData(text, onLoad);
    };

    // Loading comes after the controls exist and the handlers are assigned, because the handlers
    // reach across the form: a change of the owner kind, for example, refreshes the owner's edits,
    // the list and the height.
    FinishLoading();
    VXDataSeq2AttachData();
    // Hides the output type row, so the height has to be fitted after this call.
    InitFrameParams(0);
    FitHeight();
}

TFTitulniStranaFrame::~TFTitulniStranaFrame() = default;

TVXReview* TFTitulniStranaFrame::Review() const {
    return GetControlReview(this);
}

TVXDataObject* TFTitulniStranaFrame::Data() const {
    return DataObject;
}

// Gives null when there is no record, when the list is missing or empty, or when its first entry
// is not a data object.
TVXDataObject* TFTitulniStranaFrame::FirstOwner() const {
    TVXList* owners = DataObject ? DataObject->GetList("Vlastnici") : nullptr;
    if (!owners || owners->Count() == 0) return nullptr;
    return dynamic_cast<TVXDataObject*>(owners->GetItem(0));
}

// Resizes the frame to its content first, then lets the nearest scroll box among the parent
// widgets adapt to the new size. The search stops at the first one found; without a scroll box
// just the frame is resized.
void TFTitulniStranaFrame::FitHeight() {
    adjustSize();
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* box = dynamic_cast<TVXScrollBox*>(w)) {
            box->FitContent();
            break;
        }
}

// The argument is ignored: the output type is hidden whatever the value.
void TFTitulniStranaFrame::InitFrameParams(uint8_t) {
    TypVystupuLabel->hide();
    VXSelection10->hide();
}

// Climbs the chain of component owners, not of parent widgets, to the nearest report window and
// has it fill its sections again. Without such a window nothing happens.
void TFTitulniStranaFrame::RebuildSections() {
    for (TVXComponent* c = Owner(); c; c = c->Owner())
        if (auto* window = dynamic_cast<IReportWindow*>(c)) {
            window->FillSections(false);
            return;
        }
}

void TFTitulniStranaFrame::ChangeMetodiku(uint32_t value, bool onLoad) {
    TVXReview* review = Review();
    TVXMReview* methodology = TVXRegReviewHierarchy::FindReview(value);
    // A value without a registered methodology leaves the current one in place, and choosing the
    // current one again does not set it a second time.
    if (review && methodology && methodology != review->Methodology) review->SetMethodology(methodology);
    // Values 129 to 141 hide the decree choice and the report check box, and the four values below
    // show them. Any other value, such as 200, leaves them as they were.
    if (value >= 129 && value <= 141) {
        VyhlaskaLabel->hide();
        VXSelection7->hide();
        PosudekCheckBox->hide();
    } else if (value == 256 || value == 768 || value == 1280 || value == 1536) {
        VyhlaskaLabel->show();
        VXSelection7->show();
        PosudekCheckBox->show();
    }
    MetodikaSelectionResize();
    // The sections are rebuilt after the methodology has been set, so they follow the new one.
    // During loading the rebuild is skipped.
    if (!onLoad) RebuildSections();
}

void TFTitulniStranaFrame::MetodikaSelectionResize() {
    // The layout keeps the label 2 and the decree choice 4 pixels to the right.
    if (layout()) layout()->activate();
}

void TFTitulniStranaFrame::MetodikaSelectionSetParams() {
    // The list is held by a member because the selection is given a bare pointer to it; a local
    // list would be destroyed on return.
    metodiky_ = MakeMethodologyChoiceList(3);
    MetodikaSelection->SetParams(metodiky_.get());
}

void TFTitulniStranaFrame::VXSelection7SetParams() {
    vyhlasky_ = MakeMethodologyChoiceList(1);
    VXSelection7->SetParams(vyhlasky_.get());
}

void TFTitulniStranaFrame::VXSelection10SetParams() {
    // The table is built on the first call and kept for the life of the frame, so the rows given
    // to the selection stay valid. The numbers are the stored values and must not be renumbered.
    if (!typVystupu_)
        typVystupu_ = std::make_unique<TChoiceTable>(
            std::initializer_list<TChoiceRow>{{0, "Kontrolní posudek"},
                                              {1, "Posudek o ceně"},
                                              {2, "Přepočet znaleckého posudku"},
                                              {3, "Znalecký posudek"}});
    VXSelection10->SetParams(typVystupu_->Rows());
}

void TFTitulniStranaFrame::VXSelection1SetParams() {
    // Built once and kept, as for the output type; the number in a row is what the owner's "Forma
    // VP" stores.
    if (!formaVP_)
        formaVP_ = std::make_unique<TChoiceTable>(
            std::initializer_list<TChoiceRow>{{0, "Výhradní"}, {1, "SJM"}, {2, "Podílové"}});
    VXSelection1->SetParams(formaVP_->Rows());
}

namespace {

// A date of the user's locale or d.M.yyyy, as days since 30.12.1899.
bool ReadDay(const char* text, double& day) {
    if (!text || !*text) return false;
    // The conversion returns zero on success, hence the negation. If it refuses the text, the
    // fixed Czech form below is tried, whatever the user's locale.
    if (!ValidateAndConvertStrToDate(&day, text)) return true;
    const QDate date = QDate::fromString(QString::fromLatin1(text).trimmed(), "d.M.yyyy");
    if (!date.isValid()) return false;
    // Day 0 is 30.12.1899, so 1.1.1900 gives 2.
    day = static_cast<double>(QDate(1899, 12, 30).daysTo(date));
    return true;
}

bool AcceptedDate(const char* text) {
    double day = 0.0;
    // An empty date is accepted because it may be left out. It has to be tested here, since
    // ReadDay reports failure for empty text.
    return !text || !*text || ReadDay(text, day);
}

} // namespace

void TFTitulniStranaFrame::DatumValidate(const char* text, bool& valid, TVXString& message) {
    valid = AcceptedDate(text);
    if (!valid) message = "Chybně zadané datum!"_vx;
}

void TFTitulniStranaFrame::VXStringEdit20Validate(const char* text, bool& valid, TVXString& message) {
    DatumValidate(text, valid, message);
}

// Runs during loading as well, so the lexicon gets the stored date as soon as the page opens and
// later territory lookups work with it.
void TFTitulniStranaFrame::VXStringEdit20ChangeData(const char* text, bool) {
    // An empty date gives the lexicon no date: it keeps the one it has.
    if (!text || !*text) return;
    double day = 0.0;
    if (!ReadDay(text, day)) return;
    TVXReview* review = Review();
    ILexikon* lexikon = review ? review->GetLexicon() : nullptr;
    // Day 0 and earlier days are not passed on, as the lexicon takes an unsigned number. The cast
    // also drops a time of day: 45000.75 becomes 45000.
    if (lexikon && day > 0) lexikon->put_Datum(static_cast<uint32_t>(day));
}

void TFTitulniStranaFrame::CopyClientToOwner() {
    if (DataObject) CopyClientToFirstOwner(DataObject);
}

// Reads the first owner's values back into the controls. Needed after the record was changed
// directly, because the edits would otherwise go on showing the old values.
void TFTitulniStranaFrame::RefreshOwnerEdits() {
    for (TVXStringEdit* e : OwnerEdits)
        e->GetData();
    OwnerIcoEdit->GetData();
    VXSelection1->GetData();
    Podil1Edit->GetData();
    Podil2Edit->GetData();
}

void TFTitulniStranaFrame::ObjednatelChangeData(bool onLoad) {
    if (onLoad || !DataObject) return;
    // The owner follows the client just for kind 0, the owner being the same as the client. For
    // the other kinds the owner's data are the valuer's own and must not be overwritten.
    if (DataObject->GetByte("Druh vlastnika") != 0) return;
    // The record is changed first and the edits reread after it; the other way round they would
    // show the previous client.
    CopyClientToOwner();
    RefreshOwnerEdits();
    DataObject->SetBool("ZD updated", false);
    VXDataSeq1->UpdateAllLines();
}

void TFTitulniStranaFrame::VXStringEdit11ChangeData(TVXStringEdit* sender, const char* text, bool onLoad) {
    if (onLoad) return;
    const bool ofClient = sender == VXStringEdit11;
    TVXReview* review = Review();
    // Empty text leaves the lexicon null and so skips the lookup, but the client's change is still
    // carried over to the owner at the end.
    ILexikon* lexikon = review && text && *text ? review->GetLexicon() : nullptr;
    if (lexikon) {
        // The lexicon is asked twice: without a buffer it returns the number of entries, then it
        // fills a buffer of that size, where a result of 0 means success. The extra entry
        // allocated at the end stays zeroed.
        const int32_t n = lexikon->GetObceList(text, nullptr);
        if (n >= 2) {
            std::vector<TObceList> list(static_cast<size_t>(n) + 1);
            if (lexikon->GetObceList(text, list.data()) == 0) {
                const TObceList* chosen = nullptr;
                // A count of 2 takes the first entry without asking, a greater one opens the list
                // for a choice, and one below 2 changes nothing.
                if (n == 2) {
                    chosen = &list[0];
                } else {
                    auto* dialog = new TFObce(window());
                    dialog->SetObceList(list.data());
                    const int result = dialog->ShowModal();
                    delete dialog;
                    // The dialog returns the chosen code raised by 10000: 10025 stands for the
                    // entry with code 25. A smaller result means no choice. Entries without a name
                    // in Cast are passed over.
                    if (result >= 10000)
                        for (const TObceList& e : list)
                            if (e.Cast && e.Kod == static_cast<uint32_t>(result - 10000)) {
                                chosen = &e;
                                break;
                            }
                }
                // A part without a postcode leaves the one typed.
                if (chosen && chosen->PSC != 0) {
                    // The owner's town gives the owner's postcode, never the client's.
                    TVXStringEdit* target = ofClient ? ClientEdits[kPscEdit] : OwnerEdits[kPscEdit];
                    const TVXString psc = VXFromQString(LexikonPostcodeText(chosen->PSC));
                    target->SetData(const_cast<char*>(psc.c_str()), soNormalSet);
                }
            }
        }
    }
    // Comes after the postcode was set, so an owner who is the client receives the new town and
    // postcode together.
    if (ofClient) ObjednatelChangeData(false);
}

void TFTitulniStranaFrame::VXButton1Click() {
    TClientChoice& choose = ClientChoiceHook();
    TVXDataObject* client = DataObject ? DataObject->GetDataObject("Objednatel") : nullptr;
    if (!choose || !client) return;
    // The hook writes into the client's record itself. When it returns false, the edits are not
    // reread.
    if (!choose(client)) return;
    for (TVXStringEdit* e : ClientEdits)
        e->GetData();
}

void TFTitulniStranaFrame::VXGroupBox2ChangeData(int32_t value, bool onLoad) {
    // While loading the box has no window yet and shows no choice: the record has it.
    if (DataObject) value = DataObject->GetByte("Druh casti");
    TVXReview* review = Review();
    VXDataSeq2->setVisible(value != 0);
    // Flag 14 gets 0 for parts in different cadastral areas and 1 for the other two kinds. It is
    // set before the sections are rebuilt below.
    if (review) review->SetInterfaceItemFlag(14, value == 2 ? 0 : 1);
    // The cadastral-area column comes and goes with the kind.
    VXDataSeq2AttachData();
    FitHeight();
    if (!onLoad) RebuildSections();
}

void TFTitulniStranaFrame::VXDataSeq2AttachData() {
    TVXReview* review = Review();
    // Without an appraisal the list is attached to nothing, so an earlier attachment does not
    // remain.
    VXDataSeq2->AttachedData(review ? &review->Parts : nullptr, this, nullptr);
}

void TFTitulniStranaFrame::VXDataSeq2SetColumns() {
    VXDataSeq2->AddColumn(U("Poř. č."), 50, false);
    VXDataSeq2->AddColumn(U("Název části"), 250, true);
    // The same test is repeated in VXDataSeq2UpdateItem and the two must agree, or the share would
    // land in the wrong column.
    if (DataObject && DataObject->GetByte("Druh casti") == 2)
        VXDataSeq2->AddColumn(U("Katastrální území"), 180, false);
    VXDataSeq2->AddColumn(U("Vlastnický podíl"), 120, false);
}

void TFTitulniStranaFrame::VXDataSeq2FillItems(TVXList* list) {
    // A missing list adds no lines. New lines are filled by the same method that refreshes them
    // later, so both show the same text.
    for (uint32_t i = 0; list && i < list->Count(); ++i)
        VXDataSeq2UpdateItem(VXDataSeq2->AddLine(list->GetItem(static_cast<uint16_t>(i))));
}

void TFTitulniStranaFrame::VXDataSeq2UpdateItem(QTreeWidgetItem* item) {
    auto* part = dynamic_cast<TVXPart*>(TVXDataSeq::LineObject(item));
    if (!part) return;
    // Text starts in column 1; the number column is not written here. With kind 2 the name, area
    // and share take columns 1, 2 and 3, otherwise the name and share take 1 and 2.
    int c = 1;
    item->setText(c++, VXToQString(part->Data.GetString("Název"_vx.c_str())));
    if (DataObject && DataObject->GetByte("Druh casti") == 2)
        item->setText(c++, VXToQString(part->Data.GetString("KU TXT")));
    item->setText(c, Share(&part->Data));
}

void TFTitulniStranaFrame::VXDataSeq2CreateItem(TVXList*, TVXBasic* pattern, TVXBasic*& created) {
    // With a pattern the new part is a copy of it, otherwise an empty part of the current
    // appraisal. The new object is handed over through the reference.
    if (auto* source = dynamic_cast<TVXPart*>(pattern))
        created = new TVXPart(*source);
    else
        created = new TVXPart(Review());
}

void TFTitulniStranaFrame::VXDataSeq2CreateInterface(TVXBasic* data) {
    auto* part = dynamic_cast<TVXPart*>(data);
    if (!part) return;
    TVXReview* review = Review();
    // Mode 0 is for parts that share one cadastral area or for no parts. With different areas the
    // mode is 1 from methodology 131 up and 2 below it, or when no methodology is known.
    uint8_t mode = 0;
    if (DataObject && DataObject->GetByte("Druh casti") == 2)
        mode = review && review->Methodology && review->Methodology->Id >= 131 ? 1 : 2;
    QTreeWidgetItem* line = nullptr;
    for (int i = 0; i < VXDataSeq2->topLevelItemCount(); ++i)
        if (TVXDataSeq::LineObject(VXDataSeq2->topLevelItem(i)) == data) line = VXDataSeq2->topLevelItem(i);
    // The part's data are set for the next form before the dialog is constructed, so this order
    // must be kept and no other form may be opened in between.
    SetNextFormData(&part->Data, nullptr);
    // The form refreshes its own line.
    // Parented to the report window, through which the form finds its appraisal and decree.
    TVXForm* host = ParentFormOf(this);
    auto dialog = std::make_unique<TFCast>(host ? host->FormWidget() : window());
    dialog->SetMode(mode);
    // A part that is not in the list yet has no line, and the dialog then opens without one.
    if (line) dialog->SetRow(VXDataSeq2->LineHandle(line));
    dialog->ShowModal();
}

void TFTitulniStranaFrame::VXGroupBox1ChangeData(int32_t value, bool onLoad) {
    (void)onLoad;
    if (DataObject) value = DataObject->GetByte("Druh vlastnika");
    // Kind 0 shows the panel with the client's data copied in, kind 1 the same panel open for
    // editing, and any other kind the list instead of the panel.
    switch (value) {
    case 0:
        VXDataSeq1->hide();
        OwnerPanel->show();
        // Copied here too, not just when the client is edited, so that switching back to "same as
        // the client" replaces an owner typed in the meantime.
        CopyClientToOwner();
        RefreshOwnerEdits();
        // Locks the ten name and address edits, which come from the client. The identification
        // number, form of ownership and share belong to the owner and stay editable.
        for (TVXStringEdit* e : OwnerEdits)
            e->setEnabled(false);
        break;
    case 1:
        VXDataSeq1->AttachedData(DataObject ? DataObject->GetList("Vlastnici") : nullptr, this, nullptr);
        VXDataSeq1->hide();
        OwnerPanel->show();
        for (TVXStringEdit* e : OwnerEdits)
            e->setEnabled(true);
        break;
    default:
        VXDataSeq1->AttachedData(DataObject ? DataObject->GetList("Vlastnici") : nullptr, this, nullptr);
        VXDataSeq1->show();
        OwnerPanel->hide();
        break;
    }
    FitHeight();
}

void TFTitulniStranaFrame::VXDataSeq1SetColumns() {
    VXDataSeq1->AddColumn(U("Poř. č."), 50, false);
    VXDataSeq1->AddColumn(U("Jméno | Společnost"), 200, false);
    VXDataSeq1->AddColumn(U("Adresa"), 200, false);
    VXDataSeq1->AddColumn(U("Vlastnický podíl"), 150, false);
}

void TFTitulniStranaFrame::VXDataSeq1FillItems(TVXList* list) {
    for (uint32_t i = 0; list && i < list->Count(); ++i)
        VXDataSeq1UpdateItem(VXDataSeq1->AddLine(list->GetItem(static_cast<uint16_t>(i))));
}

void TFTitulniStranaFrame::VXDataSeq1UpdateItem(QTreeWidgetItem* item) {
    auto* owner = dynamic_cast<TVXDataObject*>(TVXDataSeq::LineObject(item));
    if (!owner) return;
    // Columns 1 to 3 follow the order set in VXDataSeq1SetColumns; the number in column 0 is not
    // written here.
    item->setText(1, VXToQString(FormatAddresseeName(owner)));
    item->setText(2, VXToQString(FormatAddress(owner)));
    item->setText(3, Share(owner));
}

void TFTitulniStranaFrame::VXDataSeq1CreateItem(TVXList*, TVXBasic* pattern, TVXBasic*& created) {
    // The record is created with the address class first, and a pattern then just fills in its
    // values.
    auto* record = new TVXDataClassObject(DC_ADRESA());
    if (auto* source = dynamic_cast<TVXDataObject*>(pattern)) record->Assign(source);
    created = record;
}

void TFTitulniStranaFrame::VXDataSeq1CreateInterface(TVXBasic* data) {
    auto* owner = dynamic_cast<TVXDataObject*>(data);
    if (!owner) return;
    QTreeWidgetItem* line = nullptr;
    for (int i = 0; i < VXDataSeq1->topLevelItemCount(); ++i)
        if (TVXDataSeq::LineObject(VXDataSeq1->topLevelItem(i)) == data) line = VXDataSeq1->topLevelItem(i);
    // As with the parts, the record is set for the next form before the dialog is created.
    SetNextFormData(owner, nullptr);
    TVXForm* host = ParentFormOf(this);
    auto dialog = std::make_unique<TFVlastnikItem>(host ? host->FormWidget() : window());
    if (line) dialog->SetRow(VXDataSeq1->LineHandle(line));
    dialog->ShowModal();
}

void TFTitulniStranaFrame::VXDataSeq1CanDeleteItem(TVXBasic*, bool& canDelete) {
    TVXList* owners = DataObject ? DataObject->GetList("Vlastnici") : nullptr;
    // The list must keep at least one owner, because the panel's edits are bound to
    // "Vlastnici.#0.". With two owners one may still be deleted; with one the deletion is refused
    // with a warning.
    if (owners && owners->Count() == 1) {
        canDelete = false;
        VXMessageBox("Posledního vlstníka nelze smazat!"_vx, "Upozornění!"_vx, MB_OK | MB_ICONWARNING);
    }
}

void TFTitulniStranaFrame::FAdresaFrame1VXStringEdit5ChangeData(const char* text, bool onLoad) {
    if (onLoad) return;
    // A name the lexicon does not know, or a list closed without a choice, changes nothing and
    // needs no message: the valuer goes on typing the address.
    if (!FAdresaFrame1->VXStringEdit5ChangeData(text, onLoad)) return;
    TVXReview* review = Review();
    ILexikon* lexikon = review ? review->GetLexicon() : nullptr;
    if (!lexikon || !DataObject) return;
    // Starts at 0, so the data count as invalid unless the lexicon says otherwise. In that case
    // its message is shown and the record stays untouched.
    char valid = 0;
    lexikon->get_ValidData(&valid);
    if (!valid) {
        const char* message = nullptr;
        lexikon->get_ErrorMessage(&message);
        VXMessageBox(TVXString(message ? message : ""), "Upozornění"_vx, MB_OK | MB_ICONINFORMATION);
        return;
    }
    TVXDataObject* d = DataObject;
    // The values are gathered before the first write to the record and start at zero, so a value
    // the lexicon does not supply is stored as 0 instead of a random number.
    uint8_t kraj = 0, okres = 0;
    uint32_t obec = 0, ku = 0, obyvatel = 0;
    double cenaZem = 0.0;
    char satelit = 0, prirazka = 0;
    lexikon->get_KodKraje(&kraj);
    lexikon->get_KodOkresu(&okres);
    lexikon->get_KodObce(&obec);
    lexikon->get_KodKU(&ku);
    lexikon->get_PocetObyvatel(&obyvatel);
    lexikon->get_PrumCenaZem(&cenaZem);
    lexikon->get_IsSatelit(&satelit);
    lexikon->get_KodPrirazkyZP(&prirazka);
    // One decree is used for all the conversions below, so the prices, territory code and indexes
    // stored together belong to the same regulation.
    const VyhlaskaCode decree = GetControlVyhlaska(this);
    d->SetByte("Region", kraj);
    d->SetByte("Okres", okres);
    d->SetDword("Obec", obec);
    d->SetDword("KU", ku);
    d->SetDword("Kód KU"_vx.c_str(), ku);
    // 0 is the lexicon's "no population known": the item stays not given and shows empty.
    d->SetDword("Počet obyvatel"_vx.c_str(), obyvatel ? obyvatel : STP_POPULATION_NOT_GIVEN);
    // With "Is auto STP" set, the base price comes from the lexicon's territory; otherwise from
    // the stored "Auto cena STP" byte and the population read above.
    d->SetDouble("Cena SPoz", d->GetBool("Is auto STP")
                                  ? BuildingLandBasePriceAuto(decree, lexikon, STP_POPULATION_NOT_GIVEN)
                                  : BuildingLandBasePrice(decree, d->GetByte("Auto cena STP"), obyvatel));
    d->SetDouble("Cena ZPoz", cenaZem);
    d->SetDword("Kód obce"_vx.c_str(), KpTerritoryCode(decree, lexikon));
    d->SetByte("Index K5", GetK5Category(lexikon, decree));
    d->SetBool("Is satelit", satelit != 0);
    // The code arrives as a char, which may be signed. The cast keeps codes above 127 positive, so
    // 200 stays 200 and does not become -56. Without an installed conversion the stored index is
    // 0.
    d->SetByte("Prirazka ZP", SurchargeClassIndex(static_cast<uint8_t>(prirazka), decree));
}

// Has the signature the page-creator table expects, so the finder can return its address for
// "CreateTitlePageFrame". The owner is the form as a component, the parent the widget that shows
// the page and destroys the frame with it.
TVXFrame* CreateTitulniStranaFrame(TVXForm* owner, QWidget* parent) {
    auto* frame = new TFTitulniStranaFrame(owner, parent);
    frame->setParent(parent);
    return frame;
}
