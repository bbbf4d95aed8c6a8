/*
 * Edits one building of an ownership sheet: its controls are bound by field name to the data
 * object from Item(), and the handlers keep dependent fields and enabled states in step. Changes
 * to the type or the parts list run through SyncBuildingParts, which copies the first part's
 * number into "CP" and resets the verification; UpdateControls then derives what may be edited
 * from the building's flags and type. Parcel links live in the review data, so adding or deleting
 * one changes that data first and then refills the list. FormCloseQuery checks hand-entered
 * buildings and composes "CPAll".
 */
#include "LVStavba.h"

#include "ILexikon.h"
#include "KatastrCodes.h"
#include "LVFrame.h"
#include "LVItemValidation.h"
#include "LVPrehledParcel.h"
#include "OwnershipRecords.h"
#include "Review.h"
#include "SharedRecords.h"
#include "VXButton.h"
#include "VXDataClassObject.h"
#include "VXLabel.h"
#include "VXList.h"
#include "VXListView.h"
#include "VXSheet.h"
#include "VXStringEdit.h"
#include "VXValidators.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

#include <vector>

using namespace lvitem;

namespace {

// Stands for a missing code or index. As the largest unsigned value it also fails every "type <=
// 1" test, so a form without a building is not taken for a numbered type.
constexpr uint32_t kNone = 0xFFFFFFFFu;

// Null comes back without a building, so callers test the result before they count or read parts.
TVXList* Parts(TVXDataObject* building) {
    return building ? building->GetList("CastiBudovy") : nullptr;
}

TVXString PartNumber(TVXList* parts, uint32_t i) {
    return Text(dynamic_cast<TVXDataObject*>(parts->GetItem(static_cast<uint16_t>(i))), "Název");
}

// The parts of the municipality in the lexicon, as a choice table.
SelItem* PartsOfMunicipality(ILexikon* lex, uint32_t municipality) {
    std::vector<TStrCode> parts;
    int32_t count = 0;
    // The lexicon is asked twice: the call with a null buffer yields just the count, the next one
    // fills a buffer of that size. The second call may change the count, so the vector is resized
    // to it, and a failure there empties the vector instead of leaving half-filled rows.
    if (lex && SUCCEEDED(lex->GetCastiForObec(municipality, &count, nullptr)) && count > 1) {
        parts.resize(static_cast<size_t>(count));
        if (SUCCEEDED(lex->GetCastiForObec(municipality, &count, parts.data())) && count >= 0)
            parts.resize(static_cast<size_t>(count));
        else
            parts.clear();
    }
    std::vector<TSelPair> pairs;
    // Rows without a text are left out of the choices.
    for (const TStrCode& p : parts)
        if (p.Text) pairs.push_back({p.Text, static_cast<int32_t>(p.Kod)});
    // The null caption closes the table. It is added even when the lexicon is absent or fails, so
    // the result is then a table with no choices rather than a null pointer.
    pairs.push_back({nullptr, 0});
    // Ownership passes to the caller as a raw pointer; the form keeps it in CastiObce and frees it
    // with delete[].
    return MakeSelectionItems(pairs.data()).release();
}

} // namespace

// ---- the parcel list

TLVParcelList::TLVParcelList(QWidget* parent, const QString& heading) : QTreeWidget(parent) {
    VXSetReportLook(this);
    setColumnCount(1);
    setHeaderLabels({heading});
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void TLVParcelList::ClearItems() {
    clear();
}

void TLVParcelList::AddItem(const TVXString& caption, uint32_t data) {
    // Constructing the item with the tree as parent appends it as a top-level row and gives the
    // tree ownership.
    auto* item = new QTreeWidgetItem(this, {VXToQString(caption)});
    // The index travels with the row under Qt::UserRole of column 0; SelectedParcel reads the same
    // role and column, so both must change together.
    item->setData(0, Qt::UserRole, data);
}

// On false the output argument is left untouched. Single selection mode means the first selected
// row is the whole selection.
bool TLVParcelList::SelectedParcel(uint32_t& parcel) const {
    const QList<QTreeWidgetItem*> selected = selectedItems();
    if (selected.isEmpty()) return false;
    parcel = selected.front()->data(0, Qt::UserRole).toUInt();
    return true;
}

// The base class handles the event first, then the owner is told. OnExit is tested because calling
// an empty std::function throws.
void TLVParcelList::focusOutEvent(QFocusEvent* e) {
    QTreeWidget::focusOutEvent(e);
    if (OnExit) OnExit();
}

// ---- the building form

TFLVStavba::TFLVStavba(QWidget* parent, TVXReview* review) : TLVItemForm(parent, review, "budova") {
    setObjectName("FLVStavba");
    setWindowTitle("LV - Stavba");
    HandleNeeded();
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(10, 10, 10, 10);
    top->setSpacing(8);

    VXPanel1 = new QWidget(this);
    VXPanel1->setObjectName("VXPanel1");
    auto* g = new QGridLayout(VXPanel1);
    g->setContentsMargins(0, 0, 0, 0);
    g->setVerticalSpacing(4);
    VXLabel1 = Label(VXPanel1, this, "VXLabel1", "Část obce:");
    VXSelection2 = Choice(VXPanel1, this, "VXSelection2", "CastObceCode", 300);
    VXLabel2 = Label(VXPanel1, this, "VXLabel2", "Typ budovy:");
    VXSelection1 = Choice(VXPanel1, this, "VXSelection1", "TypStavbyCode", 300);
    VXLabel3 = Label(VXPanel1, this, "VXLabel3", "Číslo evidenční:");
    VXStringEdit2 = Edit(VXPanel1, this, "VXStringEdit2", "CP", 100);
    VXLabel5 = Label(VXPanel1, this, "VXLabel5", "Pomocná identifikace:");
    VXStringEdit3 = Edit(VXPanel1, this, "VXStringEdit3", "PomocnaIdent", 300);
    VXCheckBox1 = MakeRegisteredBox(VXPanel1, "VXCheckBox1", "Budova je zapsána v KN");
    VXCheckBox1->SetTextAlignment(taRight);
    int row = 0;
    for (auto [label, control] : {std::pair<QWidget*, QWidget*>{VXLabel1, VXSelection2},
                                  {VXLabel2, VXSelection1},
                                  {VXLabel3, VXStringEdit2},
                                  {VXLabel5, VXStringEdit3}}) {
        g->addWidget(label, row, 0);
        g->addWidget(control, row++, 1, Qt::AlignLeft);
    }
    // After the loop over four pairs row is 4, which puts the check box beneath the last edit in
    // the second column.
    g->addWidget(VXCheckBox1, row, 1, Qt::AlignLeft);
    g->setColumnStretch(1, 1);
    // The edits of both panels stand in one column.
    const int labels = VXLabel5->minimumWidth() + 8;
    g->setColumnMinimumWidth(0, labels);
    top->addWidget(VXPanel1);

    // The panel holds the sheet at its own size; the form follows the panel.
    VXPanel2 = new QWidget(this);
    VXPanel2->setObjectName("VXPanel2");
    VXSheet1 = new TVXSheet(VXPanel2, this);
    VXSheet1->setObjectName("VXSheet1");
    VXSheet1->Reference = "CastiBudovy";
    // The first column shows the same fixed text in each line; the second is bound to "Název", the
    // field PartNumber reads when the number is taken from the parts.
    TGridColumn* fixed = VXSheet1->Columns.Add();
    fixed->Name = "CP";
    fixed->ColumnType = gctStatic;
    fixed->StaticText = U("č.p.:");
    fixed->SetWidth(50);
    TGridColumn* number = VXSheet1->Columns.Add();
    number->Reference = number->Name = U("Název");
    number->Caption = U("Části budovy");
    number->SetWidth(250);
    VXSheet1->move(0, 0);
    // The panel is pinned to the sheet's size whenever the sheet changes. The form is adjusted
    // here just while visible; before that, the adjustSize() closing the constructor does it.
    VXSheet1->OnResize = [this](TVXSheet* s) {
        VXPanel2->setFixedSize(s->size());
        if (isVisible()) adjustSize();
    };
    top->addWidget(VXPanel2, 0, Qt::AlignLeft);

    VXPanel4 = new QWidget(this);
    VXPanel4->setObjectName("VXPanel4");
    auto* p4 = new QGridLayout(VXPanel4);
    p4->setContentsMargins(0, 0, 0, 0);
    p4->setVerticalSpacing(4);
    VXLabel4 = Label(VXPanel4, this, "VXLabel4", "Způsob využití:");
    VXStringEdit1 = Edit(VXPanel4, this, "VXStringEdit1", "ZpusobVyuziti", 300);
    // Disabled until UpdateControls finds a building entered by hand.
    VXStringEdit1->setEnabled(false);
    p4->addWidget(VXLabel4, 0, 0);
    p4->addWidget(VXStringEdit1, 0, 1, Qt::AlignLeft);
    VXListView1 = new TLVParcelList(VXPanel4, U("Budova na pozemcích"));
    VXListView1->setObjectName("VXListView1");
    VXListView1->setFixedHeight(110);
    VXListView1->header()->setStretchLastSection(true);
    p4->addWidget(VXListView1, 1, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    VXButton1 = new TVXButton(VXPanel4, this);
    VXButton1->setObjectName("VXButton1");
    VXButton1->setText(U("Přidat pozemek"));
    VXButton3 = new TVXButton(VXPanel4, this);
    VXButton3->setObjectName("VXButton3");
    VXButton3->setText(U("Smazat pozemek"));
    // The button must not take the focus from the list: leaving the list hides it.
    VXButton3->setFocusPolicy(Qt::NoFocus);
    // Both buttons start hidden: UpdateControls shows the adding one for hand entry, and a
    // selected row shows the deleting one.
    VXButton1->hide();
    VXButton3->hide();
    buttons->addWidget(VXButton1);
    buttons->addWidget(VXButton3);
    buttons->addStretch(1);
    p4->addLayout(buttons, 2, 0, 1, 2);
    p4->setColumnStretch(1, 1);
    p4->setColumnMinimumWidth(0, labels);
    top->addWidget(VXPanel4);

    VXPanel3 = MakeButtonPanel(this, "VXPanel3", "VXButton2");
    VXButton2 = OKButton;
    top->addWidget(VXPanel3);
    top->addStretch(1);

    // The handlers are attached before Loaded(), so changes reported during loading reach them
    // too. Their onLoad argument separates such changes from the user's own, which reset the
    // verification.
    VXSelection1->OnSetParams = [this](TVXSelection*) { VXSelection1SetParams(); };
    VXSelection2->OnSetParams = [this](TVXSelection*) { VXSelection2SetParams(); };
    VXSelection1->OnChangeData = [this](TVXSelection*, uint32_t v, bool l) { VXSelection1ChangeData(v, l); };
    VXSelection2->OnChangeData = [this](TVXSelection*, uint32_t v, bool l) { VXSelection2ChangeData(v, l); };
    VXStringEdit2->OnValidate = [this](TVXStringEdit*, const char* t, bool& ok, TVXString& m) {
        VXStringEdit2Validate(t, ok, m);
    };
    VXStringEdit2->OnChangeData = [this](TVXStringEdit*, const char* t, bool l) {
        VXStringEdit2ChangeData(t, l);
    };
    VXStringEdit1->OnChangeData = [this](TVXStringEdit*, const char* t, bool l) {
        VXStringEdit1ChangeData(t, l);
    };
    VXCheckBox1->OnChangeData = [this](TVXCheckBox*, bool s, bool l) { VXCheckBox1ChangeData(s, l); };
    VXSheet1->OnValidateField = [this](TVXWinControl*, int32_t, int32_t, void* v, const QString&,
                                       TVXString& m, bool& ok) { VXSheet1ValidateField(v, m, ok); };
    VXSheet1->OnLineInserted = [this](TVXSheet*, TVXDataObject*, TVXDataObject*, int32_t) {
        VXSheet1LineInserted();
    };
    VXSheet1->OnLineDeleted = [this](TVXSheet*, int32_t, TVXBasic*) { VXSheet1LineDeleted(); };
    VXSheet1->OnDataChanged = [this](TVXSheet*, int32_t, int32_t, const QString&) { VXSheet1DataChanged(); };
    QObject::connect(VXListView1, &QTreeWidget::itemSelectionChanged, this,
                     [this] { VXListView1SelectItem(); });
    VXListView1->OnExit = [this] { VXListView1Exit(); };
    VXButton1->OnClick = [this](TVXButton*) { AddParcela(); };
    VXButton3->OnClick = [this](TVXButton*) { DelParcela(); };

    Loaded();
    // Filled before the final adjustSize(), once the form has its building.
    FillParcels();
    adjustSize();
}

// Either table may still be null if its selection never asked for it; delete[] accepts that.
TFLVStavba::~TFLVStavba() {
    delete[] CastiObce;
    delete[] TypyStaveb;
}

// Without a building the result is kNone, which matches none of the types 0 to 3.
uint32_t TFLVStavba::Type() const {
    return Item() ? Item()->GetDword("TypStavbyCode") : kNone;
}

// A missing list and an empty one both count as having no parts.
bool TFLVStavba::HasParts() const {
    TVXList* parts = Parts(Item());
    return parts && parts->Count() > 0;
}

// Recomputes the states from the building's data alone, so it can be called after any change and
// repeated without harm. "IsPomocnaIdent" nonzero means the building is registered here, and
// "IsManual" opens the fields for hand entry.
void TFLVStavba::UpdateControls() {
    TVXDataObject* b = Item();
    if (!b) return;
    const bool registered = b->GetByte("IsPomocnaIdent") != 0;
    const bool byHand = b->GetBool("IsManual");
    const uint32_t type = Type();
    VXCheckBox1->setEnabled(byHand);
    VXLabel2->setEnabled(registered);
    VXSelection1->setEnabled(registered);
    // Types 2 and 3 carry no number. For example, a registered building of type 0 with two parts
    // has its number label enabled but the edit disabled; with no parts both are enabled, and with
    // type 2 both are disabled.
    const bool numbered = type != 2 && type != 3 && registered;
    VXLabel3->setEnabled(numbered);
    // A building of parts takes its number from its first part.
    VXStringEdit2->setEnabled(numbered && !(type <= 1 && HasParts()));
    VXLabel5->setVisible(!registered);
    VXStringEdit3->setVisible(!registered);
    VXSheet1->setEnabled(registered);
    VXStringEdit1->setEnabled(byHand);
    VXListView1->setEnabled(byHand);
    // The list's background is set by hand to follow its enabled state: white when rows can be
    // edited, otherwise the window colour.
    QPalette palette = VXListView1->palette();
    palette.setColor(QPalette::Base, byHand ? QColor(Qt::white) : palette.color(QPalette::Window));
    VXListView1->setPalette(palette);
    VXButton1->setVisible(byHand);
    // Verification and hand entry exclude each other: this is enabled exactly when the fields
    // above that depend on byHand are not.
    Overit->setEnabled(!byHand);
}

// Common path for every change to the parts. With parts "12" and "14" the building's "CP" becomes
// "12"; when the last part is deleted "CP" keeps its value and the edit opens for types 0 and 1 of
// a registered building.
void TFLVStavba::SyncBuildingParts() {
    TVXDataObject* b = Item();
    if (!b) return;
    // Must agree with the rule in UpdateControls, which is not called from here.
    if (Type() <= 1) VXStringEdit2->setEnabled(!HasParts() && b->GetByte("IsPomocnaIdent") != 0);
    ResetVerification();
    if (TVXList* parts = Parts(b); parts && parts->Count() > 0) b->SetString("CP", PartNumber(parts, 0));
    // The number was written to the data object, so the edit has to read it again to show it.
    VXStringEdit2->GetData();
}

// These two controls show fields that code also writes directly, so they are reloaded before the
// base class refreshes the rest.
void TFLVStavba::RefreshControls() {
    VXStringEdit1->GetData();
    VXSelection2->GetData();
    TLVItemForm::RefreshControls();
}

void TFLVStavba::VXSelection1SetParams() {
    // Built on the first request and kept for the life of the form; the destructor frees it.
    if (!TypyStaveb) TypyStaveb = KatastrCodesToSelItems(TypStavbyCodes());
    VXSelection1->SetParams(TypyStaveb);
}

// Types 0 and 1 have a number and show the parts sheet; types 2 and 3 have neither. Switching from
// 0 to 2 empties "CP" but only hides the parts, so switching back to 0 lets SyncBuildingParts
// restore "CP" from the first part, "12" of "12" and "14". Other values leave the label and the
// sheet's visibility as they were.
void TFLVStavba::VXSelection1ChangeData(uint32_t value, bool onLoad) {
    TVXDataObject* b = Item();
    if (!b) return;
    if (value == 0 || value == 1) {
        VXLabel3->SetText(U(value == 0 ? "Číslo popisné:" : "Číslo evidenční:"));
        VXPanel2->show();
        // While loading, the stored number and verification must stay as they are, so the parts
        // are not synchronised.
        if (!onLoad) SyncBuildingParts();
    } else if (value == 2 || value == 3) {
        VXLabel3->SetText(U("Číslo popisné:"));
        b->SetString("CP", TVXString());
        VXPanel2->hide();
    }
    // Runs after the type-specific changes, since the enabled states depend on the parts and the
    // type.
    UpdateControls();
    VXStringEdit2->GetData();
    ShowVerifyCaption();
    if (!onLoad) ResetVerification();
}

void TFLVStavba::VXSelection2SetParams() {
    // The table is built once, for the municipality the building has at that moment; a later
    // change of "Obec" would not rebuild it.
    if (!CastiObce) {
        TVXReview* review = Review();
        CastiObce = PartsOfMunicipality(ReviewLexicon(review), Item() ? Item()->GetDword("Obec") : kNone);
    }
    VXSelection2->SetParams(CastiObce);
}

void TFLVStavba::VXSelection2ChangeData(uint32_t value, bool onLoad) {
    TVXDataObject* b = Item();
    if (!b) return;
    // The building keeps the part's name beside its code. A code that is not in the table leaves
    // the stored name unchanged.
    if (const SelItem* row = FindSelItem(static_cast<int32_t>(value), CastiObce); row && row->caption)
        b->SetString("CastObce", row->caption);
    if (!onLoad) ResetVerification();
}

void TFLVStavba::VXStringEdit2Validate(const char* text, bool& valid, TVXString& message) {
    // Null text is checked as an empty string, because a string must not be built from a null
    // pointer.
    valid = ValidateStringPNUM5(TVXString(text ? text : ""), message);
}

void TFLVStavba::VXStringEdit2ChangeData(const char*, bool onLoad) {
    if (!onLoad) ResetVerification();
}

void TFLVStavba::VXSheet1ValidateField(void* value, TVXString& message, bool& valid) {
    // The sheet hands over the address of a text pointer, hence the double indirection; either
    // level may be null and then counts as empty text.
    const char* text = value ? *static_cast<const char**>(value) : nullptr;
    valid = ValidateStringPNUM5(TVXString(text ? text : ""), message);
}

void TFLVStavba::VXSheet1LineInserted() {
    SyncBuildingParts();
}

void TFLVStavba::VXSheet1LineDeleted() {
    SyncBuildingParts();
}

void TFLVStavba::VXSheet1DataChanged() {
    SyncBuildingParts();
}

void TFLVStavba::VXCheckBox1ChangeData(bool state, bool onLoad) {
    RegisteredChangeData(state, onLoad);
}

void TFLVStavba::VXStringEdit1ChangeData(const char*, bool) {
    UpdateControls();
}

// The use is stored as text and as code, and both are cleared together so that neither contradicts
// the other.
void TFLVStavba::ClearCadastreData() {
    if (TVXDataObject* b = Item()) {
        b->SetString("ZpusobVyuziti", TVXString());
        b->SetDword("ZpusobVyuzitiCode", kNone);
    }
}

// Empties the number and the parts in the data, then reloads each control from it. Clearing "CP"
// alone would not last, as SyncBuildingParts would copy it back from the first part.
void TFLVStavba::ClearNumbers() {
    TVXDataObject* b = Item();
    if (!b) return;
    b->SetString("CP", TVXString());
    VXStringEdit2->GetData();
    if (TVXList* parts = Parts(b)) parts->Clear(true);
    VXSheet1->GetData();
    VXSheet1->Paint();
    // The sheet stays disabled until UpdateControls finds the building registered.
    VXSheet1->setEnabled(false);
}

bool TFLVStavba::VerifyItem(TVXString& error) {
    return ValidateStavba(Item(), error, true);
}

// The check works on the building's data rather than on the control, so the edit is reloaded
// whatever the result.
void TFLVStavba::AfterVerification(bool) {
    VXStringEdit2->GetData();
}

// False refuses the close after a warning; true is returned only once "CPAll" is stored, or when
// there is no building.
bool TFLVStavba::FormCloseQuery() {
    TVXDataObject* b = Item();
    if (!b) return true;
    const uint32_t type = Type();
    const TVXString cp = b->GetString("CP");
    // Number and part of the municipality are required just for registered buildings of type 0 or
    // 1 entered by hand.
    if (b->GetByte("IsPomocnaIdent") != 0 && b->GetBool("IsManual") && type <= 1) {
        if (cp.IsEmpty()) {
            Warn(type == 0 ? "Číslo popisné musí být zadáno." : "Číslo evidenční musí být zadáno.");
            return false;
        }
        if (b->GetDword("CastObceCode") == kNone) {
            Warn("Část obce musí být zadána.");
            return false;
        }
    }
    TVXString all = cp;
    TVXList* parts = Parts(b);
    // A nonempty number of a validated building is used as it is. Otherwise the parts are joined
    // for types 0 and 1: "12" and "14" give "12,14", while "CP" itself holds just "12". Without
    // parts, or for other types, "CPAll" equals "CP".
    if (!(!cp.IsEmpty() && b->GetBool("IsValidated")) && type <= 1 && parts && parts->Count() > 0) {
        all = TVXString();
        for (uint32_t i = 0; i < parts->Count(); ++i) {
            if (i) all += ",";
            all += PartNumber(parts, i);
        }
    }
    b->SetString("CPAll", all);
    return true;
}

void TFLVStavba::FillParcels() {
    TVXDataObject* b = Item();
    // Without a building the index is kNone instead of a real one.
    FillParcelListOfBuilding(Review(), VXListView1, b ? b->GetDword("Index") : kNone);
    VXListView1->viewport()->update();
}

// The index is not needed here; the call serves to learn whether a row is selected.
void TFLVStavba::VXListView1SelectItem() {
    uint32_t parcel = 0;
    VXButton3->setVisible(VXListView1->SelectedParcel(parcel));
}

void TFLVStavba::VXListView1Exit() {
    VXButton3->hide();
}

void TFLVStavba::AddParcela() {
    TVXDataObject* b = Item();
    TVXReview* review = Review();
    if (!b || !review) return;
    // The index is taken before the modal dialog runs, and the link is made with this same value.
    const uint32_t building = b->GetDword("Index");
    TFLVPrehledParcel overview(this);
    overview.Fill(review, building);
    overview.ShowModal();
    // Closing the dialog without a choice changes nothing. Otherwise the link goes into the review
    // data and the list is rebuilt from there, so the rows match the stored links.
    if (overview.Chosen) {
        LinkParcelToBuilding(&review->ReviewData, building, *overview.Chosen);
        FillParcels();
    }
    VXListView1->viewport()->update();
}

void TFLVStavba::DelParcela() {
    TVXReview* review = Review();
    uint32_t parcel = 0;
    // The index is copied out of the row before the refill replaces the rows.
    if (!review || !VXListView1->SelectedParcel(parcel)) return;
    RemoveParcelLinks(&review->ReviewData, parcel);
    FillParcels();
    // The row the button acted on is gone, so the button goes too.
    VXButton3->hide();
}
