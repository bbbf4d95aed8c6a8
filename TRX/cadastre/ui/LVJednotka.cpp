/*
 * Builds the dialog for one unit and keeps its controls, its data object and its verification
 * state in step. The edits and choices are bound by item name to the object that Item() returns,
 * and handlers pass derived values through that object, then call GetData() so a control shows
 * what was written. Most handlers take an onLoad flag, which separates filling the form from a
 * user's edit; an edit of the numbers, shares or building drops the verification. Closing checks
 * the shares and then composes the text stored as "CPAll".
 */
#include "LVJednotka.h"

#include "KatastrCodes.h"
#include "LVBuildingChoice.h"
#include "LVItemValidation.h"
#include "LVItems.h"
#include "Review.h"
#include "VXBasic.h"
#include "VXButton.h"
#include "VXDataObject.h"
#include "VXIntEdit.h"
#include "VXLabel.h"
#include "VXList.h"
#include "VXStringEdit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace lvitem;

namespace {

// Stored for a code or building index that has no choice; ClearCadastreData writes it.
constexpr uint32_t kNone = 0xFFFFFFFFu;

// Puts two fields and the slash between them into one grid cell. The widgets become children of
// the new container, and the layout holds a at 0, the slash at 1, b at 2 and a stretch at 3 that
// keeps them to the left.
QWidget* Pair(QWidget* parent, QWidget* a, QWidget* slash, QWidget* b) {
    auto* w = new QWidget(parent);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(4);
    for (QWidget* x : {a, slash, b}) {
        x->setParent(w);
        h->addWidget(x);
    }
    h->addStretch(1);
    return w;
}

} // namespace

TFLVJednotka::TFLVJednotka(QWidget* parent, TVXReview* review) : TLVItemForm(parent, review, "jednotka") {
    setObjectName("FLVJednotka");
    setWindowTitle("LV - Jednotka");
    HandleNeeded();
    // VXSelection2SetParams dereferences this without a check, so it has to exist before the
    // building choice can ask for its table.
    buildings_ = std::make_unique<TLVBuildingChoice>("CP", false);
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(10, 10, 10, 10);
    top->setSpacing(8);
    // Ties the window to its size hint, so it follows the layout when ShowRegistered hides or
    // shows the auxiliary row, and the user cannot resize it.
    top->setSizeConstraint(QLayout::SetFixedSize);

    VXPanel1 = new QWidget(this);
    VXPanel1->setObjectName("VXPanel1");
    auto* g = new QGridLayout(VXPanel1);
    g->setContentsMargins(0, 0, 0, 0);
    g->setVerticalSpacing(4);
    NumbersLabel = Label(VXPanel1, this, "VXLabel1", "Číslo vchodu / číslo jednotky:");
    VXStringEdit2 = Edit(VXPanel1, this, "VXStringEdit2", "CisloStavby", 70);
    NumbersSlash = Label(VXPanel1, this, "VXLabel2", "/");
    VXStringEdit1 = Edit(VXPanel1, this, "VXStringEdit1", "CisloJednotky", 70);
    HouseShareLabel = Label(VXPanel1, this, "VXLabel3", "Spoluvl. podíl na spol. částech domu:");
    VXIntEdit1 = Share(VXPanel1, this, "VXIntEdit1", "SPodil 1");
    HouseShareSlash = Label(VXPanel1, this, "VXLabel4", "/");
    VXIntEdit3 = Share(VXPanel1, this, "VXIntEdit3", "SPodil 2");
    LandShareLabel = Label(VXPanel1, this, "VXLabel5", "Spoluvlastnický podíl na pozemku:");
    VXIntEdit2 = Share(VXPanel1, this, "VXIntEdit2", "SPodil P1");
    LandShareSlash = Label(VXPanel1, this, "VXLabel6", "/");
    VXIntEdit4 = Share(VXPanel1, this, "VXIntEdit4", "SPodil P2");
    VXCheckBox1 = Check(VXPanel1, this, "VXCheckBox1", "dtto", "SPodil dtto");
    TVXLabel* building = Label(VXPanel1, this, "VXLabel7", "Jednotka v budově:");
    VXSelection2 = Choice(VXPanel1, this, "VXSelection2", "StavbaIdx", 330);
    VXCheckBox2 = MakeRegisteredBox(VXPanel1, "VXCheckBox2", "Jednotka je zapsána v KN");
    VXCheckBox2->SetTextAlignment(taRight);
    AuxLabel = Label(VXPanel1, this, "VXLabel8", "Pomocná identifikace:");
    VXStringEdit3 = Edit(VXPanel1, this, "VXStringEdit3", "PomocnaIdent", 330);
    g->addWidget(NumbersLabel, 0, 0);
    g->addWidget(Pair(VXPanel1, VXStringEdit2, NumbersSlash, VXStringEdit1), 0, 1);
    g->addWidget(HouseShareLabel, 1, 0);
    g->addWidget(Pair(VXPanel1, VXIntEdit1, HouseShareSlash, VXIntEdit3), 1, 1);
    g->addWidget(LandShareLabel, 2, 0);
    auto* land = Pair(VXPanel1, VXIntEdit2, LandShareSlash, VXIntEdit4);
    VXCheckBox1->setParent(land);
    // Index 3 is the stretch that Pair added last, so the box lands between the second number and
    // the stretch. A plain addWidget would push it to the far right.
    static_cast<QHBoxLayout*>(land->layout())->insertWidget(3, VXCheckBox1);
    g->addWidget(land, 2, 1);
    g->addWidget(building, 3, 0);
    g->addWidget(VXSelection2, 3, 1, Qt::AlignLeft);
    g->addWidget(VXCheckBox2, 4, 1, Qt::AlignLeft);
    g->addWidget(AuxLabel, 5, 0);
    g->addWidget(VXStringEdit3, 5, 1, Qt::AlignLeft);
    g->setColumnStretch(1, 1);
    top->addWidget(VXPanel1);

    VXPanel4 = new QWidget(this);
    VXPanel4->setObjectName("VXPanel4");
    auto* g4 = new QGridLayout(VXPanel4);
    g4->setContentsMargins(0, 0, 0, 0);
    g4->setVerticalSpacing(4);
    VXSelection5 = Choice(VXPanel4, this, "VXSelection5", "ZpusobVyuzitiCode", 330);
    VXSelection1 = Choice(VXPanel4, this, "VXSelection1", "TypJednotkyCode", 330);
    g4->addWidget(Label(VXPanel4, this, "VXLabel9", "Způsob využití:"), 0, 0);
    g4->addWidget(VXSelection5, 0, 1, Qt::AlignLeft);
    g4->addWidget(Label(VXPanel4, this, "VXLabel10", "Typ jednotky:"), 1, 0);
    g4->addWidget(VXSelection1, 1, 1, Qt::AlignLeft);
    g4->setColumnMinimumWidth(0, NumbersLabel->sizeHint().width());
    // Both grids get the same minimum for their first column, so the fields of the two panels line
    // up as long as no label is wider than this one.
    g->setColumnMinimumWidth(0, HouseShareLabel->sizeHint().width());
    g4->setColumnMinimumWidth(0, HouseShareLabel->sizeHint().width());
    g4->setColumnStretch(1, 1);
    top->addWidget(VXPanel4);

    VXPanel3 = MakeButtonPanel(this, "VXPanel3", "VXButton2");
    VXButton2 = OKButton;
    top->addWidget(VXPanel3);

    // The handlers are attached before Loaded(), so anything it sets off in the controls already
    // finds them.
    VXSelection1->OnSetParams = [this](TVXSelection*) { VXSelection1SetParams(); };
    VXSelection2->OnSetParams = [this](TVXSelection*) { VXSelection2SetParams(); };
    VXSelection5->OnSetParams = [this](TVXSelection*) { VXSelection5SetParams(); };
    VXSelection2->OnChangeData = [this](TVXSelection*, uint32_t v, bool l) { VXSelection2ChangeData(v, l); };
    for (TVXStringEdit* e : {VXStringEdit1, VXStringEdit2})
        e->OnChangeData = [this](TVXStringEdit*, const char*, bool l) { UnValidate(l); };
    for (TVXIntEdit* e : {VXIntEdit1, VXIntEdit2, VXIntEdit3, VXIntEdit4})
        e->OnValidate = [this](TVXIntEdit*, int32_t v, TVXString& m, bool& ok) {
            VXIntEditValidate(v, m, ok);
        };
    VXIntEdit1->OnChangeData = [this](TVXIntEdit*, int32_t, bool l) { VXIntEdit1ChangeData(l); };
    VXIntEdit3->OnChangeData = [this](TVXIntEdit*, int32_t, bool l) { VXIntEdit3ChangeData(l); };
    for (TVXIntEdit* e : {VXIntEdit2, VXIntEdit4})
        e->OnChangeData = [this](TVXIntEdit*, int32_t, bool l) { VXIntEditChangeData(l); };
    VXCheckBox1->OnChangeData = [this](TVXCheckBox*, bool s, bool l) { VXCheckBox1ChangeData(s, l); };
    VXCheckBox2->OnChangeData = [this](TVXCheckBox*, bool s, bool l) { VXCheckBox2ChangeData(s, l); };
    Manual->OnChangeData = [this](TVXCheckBox*, bool s, bool l) { ManualChangeData(s, l); };

    Loaded();
    adjustSize();
}

// Defined here because the header only forward-declares TLVBuildingChoice, and unique_ptr needs
// the complete type to delete it.
TFLVJednotka::~TFLVJednotka() = default;

// The table is built at the first request and kept for the life of the form. The form owns it; the
// choice gets a bare pointer.
void TFLVJednotka::VXSelection1SetParams() {
    if (!types_) types_.reset(KatastrCodesToSelItems(TypJednotkyCodes()));
    VXSelection1->SetParams(types_.get());
}

void TFLVJednotka::VXSelection5SetParams() {
    if (!uses_) uses_.reset(KatastrCodesToSelItems(ZpusobVyuzitiJednotkyCodes()));
    VXSelection5->SetParams(uses_.get());
}

// Unlike the two code tables, this one is asked of buildings_ at each request, with the current
// appraisal.
void TFLVJednotka::VXSelection2SetParams() {
    VXSelection2->SetParams(buildings_->Table(Review()));
}

void TFLVJednotka::VXSelection2ChangeData(uint32_t value, bool onLoad) {
    ShowVerifyCaption();
    TVXDataObject* u = Item();
    if (onLoad || !u) return;
    ResetVerification();
    // Written after ResetVerification(), so the new choice stands even if the reset clears the
    // cadastre data, which includes this item.
    u->SetDword("StavbaIdx", value);
    // The caption is stored beside the index as plain text; a value without a row, or a row
    // without a caption, gives an empty text.
    const SelItem* row = FindSelItem(static_cast<int32_t>(value), VXSelection2->ChoiceTable());
    u->SetString("Stavba", TVXString(row && row->caption ? row->caption : ""));
    TVXReview* review = Review();
    // The building's identifier and municipality part are copied only when the lookup finds a
    // verified building; otherwise this step leaves both items alone.
    if (TVXDataObject* b = FindVerifiedBuilding(review ? &review->ReviewData : nullptr, value)) {
        u->SetString("IdStavba", b->GetString("Id"));
        u->SetString("CastObce", b->GetString("CastObce"));
    }
    VXSelection2->GetData();
}

void TFLVJednotka::UnValidate(bool onLoad) {
    if (!onLoad) ResetVerification();
}

void TFLVJednotka::VXIntEditValidate(int32_t value, TVXString& message, bool& valid) {
    valid = ValidateShareValue(value, message);
}

// Keeps the first number of the land share equal to that of the house share while "SPodil dtto" is
// set. The number is read from the object, not from the event, so the edit must have stored it
// already. Changing 1/4 to 3/4 sets "SPodil P1" to 3; VXIntEdit3ChangeData does the same for the
// second number.
void TFLVJednotka::VXIntEdit1ChangeData(bool onLoad) {
    TVXDataObject* u = Item();
    if (onLoad || !u) return;
    ResetVerification();
    if (u->GetBool("SPodil dtto")) {
        u->SetDword("SPodil P1", u->GetDword("SPodil 1"));
        VXIntEdit2->GetData();
    }
}

void TFLVJednotka::VXIntEdit3ChangeData(bool onLoad) {
    TVXDataObject* u = Item();
    if (onLoad || !u) return;
    ResetVerification();
    if (u->GetBool("SPodil dtto")) {
        u->SetDword("SPodil P2", u->GetDword("SPodil 2"));
        VXIntEdit4->GetData();
    }
}

void TFLVJednotka::VXIntEditChangeData(bool onLoad) {
    if (!onLoad) ResetVerification();
}

// The land share can be edited only when it is not a copy of the house share and "IsPomocnaIdent"
// is nonzero, the same state in which FormCloseQuery compares the shares. Without an item the
// fields are disabled.
void TFLVJednotka::EnableLandShare() {
    TVXDataObject* u = Item();
    const bool on = u && !u->GetBool("SPodil dtto") && u->GetByte("IsPomocnaIdent") != 0;
    for (QWidget* w : std::initializer_list<QWidget*>{LandShareSlash, VXIntEdit2, VXIntEdit4})
        w->setEnabled(on);
}

// The load flag is ignored, so a unit loaded with the box set also gets its land share
// overwritten: a house share of 1/4 gives P1 = 1 and P2 = 4. Clearing the box keeps the copied
// numbers and only opens the fields for editing.
void TFLVJednotka::VXCheckBox1ChangeData(bool state, bool) {
    EnableLandShare();
    TVXDataObject* u = Item();
    if (!state || !u) return;
    u->SetDword("SPodil P1", u->GetDword("SPodil 1"));
    u->SetDword("SPodil P2", u->GetDword("SPodil 2"));
    VXIntEdit2->GetData();
    VXIntEdit4->GetData();
}

void TFLVJednotka::VXCheckBox2ChangeData(bool state, bool onLoad) {
    RegisteredChangeData(state, onLoad);
}

// The auxiliary row is hidden for a registered unit, while the numbers and the house share stay
// visible and are just disabled for an unregistered one.
void TFLVJednotka::ShowRegistered(bool registered) {
    AuxLabel->setVisible(!registered);
    VXStringEdit3->setVisible(!registered);
    for (QWidget* w : std::initializer_list<QWidget*>{NumbersLabel, NumbersSlash, HouseShareLabel,
                                                      LandShareLabel, HouseShareSlash, VXStringEdit1,
                                                      VXStringEdit2, VXIntEdit1, VXIntEdit3, VXCheckBox1})
        w->setEnabled(registered);
    // The land fields also depend on "dtto", so they are set apart from the list above. This reads
    // "IsPomocnaIdent" from the object, not the argument, so the object must hold the new state by
    // now.
    EnableLandShare();
}

void TFLVJednotka::ClearNumbers() {
    if (TVXDataObject* u = Item()) {
        u->SetString("CisloStavby", TVXString());
        u->SetString("CisloJednotky", TVXString());
    }
    VXStringEdit1->GetData();
    VXStringEdit2->GetData();
}

// The building choice is not in the list, so this switch leaves it as it is.
void TFLVJednotka::EnableHandEntry(bool byHand) {
    for (QWidget* w : std::initializer_list<QWidget*>{VXSelection1, VXSelection5, VXCheckBox2})
        w->setEnabled(byHand);
}

void TFLVJednotka::ManualChangeData(bool state, bool onLoad) {
    TLVItemForm::ManualChangeData(state, onLoad);
    TVXDataObject* u = Item();
    // Only a user's clearing of the box goes on. With parts "12" and "14", "CP" becomes "12"; with
    // no parts it keeps its value.
    if (onLoad || state || !u) return;
    TVXList* parts = u->GetList("CastiBudovy");
    if (parts && parts->Count() > 0)
        if (auto* first = dynamic_cast<TVXDataObject*>(parts->GetItem(0)))
            u->SetString("CP", Text(first, "Název"));
}

// Changes the object only; the three choices show it after RefreshControls.
void TFLVJednotka::ClearCadastreData() {
    if (TVXDataObject* u = Item())
        for (const char* item : {"ZpusobVyuzitiCode", "TypJednotkyCode", "StavbaIdx"})
            u->SetDword(item, kNone);
}

void TFLVJednotka::RefreshControls() {
    VXSelection1->GetData();
    VXSelection5->GetData();
    VXSelection2->GetData();
    TLVItemForm::RefreshControls();
}

bool TFLVJednotka::VerifyItem(TVXString& error) {
    TVXDataObject* u = Item();
    if (!u) return false;
    TVXReview* review = Review();
    // Looked up again because the building may have been verified after it was chosen, and the
    // validation should see its current identifier.
    if (TVXDataObject* b =
            FindVerifiedBuilding(review ? &review->ReviewData : nullptr, u->GetDword("StavbaIdx")))
        u->SetString("IdStavba", b->GetString("Id"));
    return ValidateJednotka(u, error, true);
}

// Returning false refuses the close. "CPAll" is written only after both share checks pass, so a
// refused close leaves it unchanged.
bool TFLVJednotka::FormCloseQuery() {
    TVXDataObject* u = Item();
    if (!u) return true;
    if (u->GetByte("IsPomocnaIdent") != 0) {
        // Comparing the two numbers needs no division, so a zero second number is harmless: 1/4
        // passes, 5/4 and 1/0 are refused.
        if (u->GetDword("SPodil 1") > u->GetDword("SPodil 2")) {
            Warn("Hodnota spoluvlastnického podílu na společných částech domu musí být menší než 1/1");
            return false;
        }
        if (u->GetDword("SPodil P1") > u->GetDword("SPodil P2")) {
            Warn("Hodnota spoluvlastnického podílu na pozemku musí být menší než 1/1");
            return false;
        }
    }
    const TVXString cp = u->GetString("CP");
    TVXString all = cp;
    TVXList* parts = u->GetList("CastiBudovy");
    // A validated unit with a "CP" keeps that single number. Otherwise the names of the building's
    // parts are joined, so "12" and "14" give "12,14"; without parts "CP" is used even when empty.
    if (!(!cp.IsEmpty() && u->GetBool("IsValidated")) && parts && parts->Count() > 0) {
        all = TVXString();
        for (uint32_t i = 0; i < parts->Count(); ++i) {
            if (i) all += ",";
            all += Text(dynamic_cast<TVXDataObject*>(parts->GetItem(static_cast<uint16_t>(i))), "Název");
        }
    }
    u->SetString("CPAll", all);
    return true;
}
