/*
 * Edits one parcel of an ownership sheet in a form whose controls are bound to the parcel's items
 * by name. A code choice stores its number through that binding, and its change handler writes the
 * matching short text beside it and shows or hides the fields that depend on it. Choice tables are
 * built when first asked for and kept by the form. The constructor builds the controls, attaches
 * the handlers, sets the building link and then loads. Later the overridden hooks clear, enable,
 * refresh and verify the parcel, with the data changed before the controls read it again.
 */
#include "LVPozemek.h"

// The lexicon tables build choice rows.
#include "VXBasic.h"

#include "KatastrCodes.h"
#include "LVBuildingChoice.h"
#include "LVFrame.h"
#include "LVItemValidation.h"
#include "LexiconChoices.h"
#include "OwnershipRecords.h"
#include "Review.h"
#include "VXButton.h"
#include "VXDataObject.h"
#include "VXIntEdit.h"
#include "VXLabel.h"
#include "VXStringEdit.h"
#include "VXValidators.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace lvitem;

namespace {

constexpr uint32_t kNone = 0xFFFFFFFFu;

// The code choices in the order of tables_: table, the text item kept in step.
struct CodeChoice {
    // A function and not a finished table, so the codes are fetched when a choice or a text needs
    // them.
    TKatastrCodes (*table)();
    const char* text;
};
const CodeChoice kCodes[] = {{CislovaniCodes, "Cislovani"},
                             {TypParcelyCodes, "TypParcely"},
                             {PuvodParcelyCodes, "PuvodParcely"},
                             {DruhPozemkuCodes, "DruhPozemku"},
                             {ZpusobVyuzitiPozemkuCodes, "ZpusobVyuziti"},
                             {UrceniVymeryCodes, "UrceniVymery"}};
// These positions index both kCodes and tables_, so an entry added or moved in one place must
// follow in the others.
enum { kCislovani, kTyp, kPuvod, kDruh, kZpusob, kUrceni };

} // namespace

TFLVPozemek::TFLVPozemek(QWidget* parent, TVXReview* review) : TLVItemForm(parent, review, "parcela") {
    setObjectName("FLVPozemek");
    setWindowTitle("LV - Pozemek");
    HandleNeeded();
    // Must exist before the building choice asks for its rows, since VXSelection2SetParams goes
    // straight through this pointer.
    buildings_ = std::make_unique<TLVBuildingChoice>("CP", true);
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(10, 10, 10, 10);
    top->setSpacing(8);
    // The form follows its size hint, so it closes up when fields are hidden and grows when they
    // return.
    top->setSizeConstraint(QLayout::SetFixedSize);
    const int width = 330;

    VXPanel1 = new QWidget(this);
    VXPanel1->setObjectName("VXPanel1");
    auto* g1 = new QGridLayout(VXPanel1);
    g1->setContentsMargins(0, 0, 0, 0);
    g1->setVerticalSpacing(4);
    NumberLabel = Label(VXPanel1, this, "VXLabel1", "Parcelní číslo:");
    VXLabel4 = Label(VXPanel1, this, "VXLabel4", "st.");
    VXStringEdit2 = Edit(VXPanel1, this, "VXStringEdit2", "PCKmen", 70);
    SlashLabel = Label(VXPanel1, this, "VXLabel2", "/");
    VXStringEdit1 = Edit(VXPanel1, this, "VXStringEdit1", "PCPoddeleni", 55);
    DilLabel = Label(VXPanel1, this, "VXLabel3", "díl");
    VXStringEdit4 = Edit(VXPanel1, this, "VXStringEdit4", "PCDil", 40);
    // Starts closed; EnableNumbers opens it for a registered parcel entered by hand.
    VXStringEdit4->setEnabled(false);
    {
        // The controls stand in the order in which the number is read, for example "st. 123 / 4
        // díl 2".
        auto* h = new QHBoxLayout;
        h->setSpacing(4);
        for (QWidget* w : std::initializer_list<QWidget*>{VXLabel4, VXStringEdit2, SlashLabel, VXStringEdit1,
                                                          DilLabel, VXStringEdit4})
            h->addWidget(w);
        h->addStretch(1);
        g1->addWidget(NumberLabel, 0, 0);
        g1->addLayout(h, 0, 1);
    }
    VXCheckBox1 = MakeRegisteredBox(VXPanel1, "VXCheckBox1", "Pozemek je zapsán v KN");
    VXCheckBox1->SetTextAlignment(taRight);
    g1->addWidget(VXCheckBox1, 1, 1, Qt::AlignLeft);
    AuxLabel = Label(VXPanel1, this, "VXLabel5", "Pomocná identifikace:");
    VXStringEdit3 = Edit(VXPanel1, this, "VXStringEdit3", "PomocnaIdent", width);
    g1->addWidget(AuxLabel, 2, 0);
    g1->addWidget(VXStringEdit3, 2, 1, Qt::AlignLeft);
    top->addWidget(VXPanel1);

    // Adds one row with a label and a choice, hands the choice out through the pointer and returns
    // the label. Callers keep the label where it must later be hidden together with its choice.
    const auto choices = [&](QWidget* panel, QGridLayout* g, int row, const char* caption,
                             const char* labelName, TVXSelection** choice, const char* name,
                             const char* item) {
        TVXLabel* l = Label(panel, this, labelName, caption);
        *choice = Choice(panel, this, name, item, width);
        g->addWidget(l, row, 0);
        g->addWidget(*choice, row, 1, Qt::AlignLeft);
        return l;
    };
    VXPanel2 = new QWidget(this);
    VXPanel2->setObjectName("VXPanel2");
    auto* g2 = new QGridLayout(VXPanel2);
    g2->setContentsMargins(0, 0, 0, 0);
    g2->setVerticalSpacing(4);
    choices(VXPanel2, g2, 0, "Typ parcely:", "VXLabel6", &VXSelection3, "VXSelection3", "TypParcelyCode");
    // Kept because VXSelection3ChangeData hides this label and the one of the former area along
    // with their choices.
    OriginLabel = choices(VXPanel2, g2, 1, "Původ parcely:", "VXLabel7", &VXSelection4, "VXSelection4",
                          "PuvodParcelyCode");
    top->addWidget(VXPanel2);

    VXPanel3 = new QWidget(this);
    VXPanel3->setObjectName("VXPanel3");
    auto* g3 = new QGridLayout(VXPanel3);
    g3->setContentsMargins(0, 0, 0, 0);
    g3->setVerticalSpacing(4);
    FormerAreaLabel = choices(VXPanel3, g3, 0, "Původní katastrální území:", "VXLabel8", &VXSelection5,
                              "VXSelection5", "Původ");
    choices(VXPanel3, g3, 1, "Na pozemku budova:", "VXLabel9", &VXSelection2, "VXSelection2", "StavbaIdx");
    choices(VXPanel3, g3, 2, "Druh číslování:", "VXLabel10", &VXSelection1, "VXSelection1", "CislovaniCode");
    choices(VXPanel3, g3, 3, "Druh pozemku:", "VXLabel11", &VXSelection6, "VXSelection6", "DruhPozemkuCode");
    {
        VXIntEdit1 = new TVXIntEdit(VXPanel3, this);
        VXIntEdit1->setObjectName("VXIntEdit1");
        VXIntEdit1->Reference = "Vymera";
        VXIntEdit1->IntType = itDWord;
        // The area may stay empty, which is also the state ClearCadastreData puts it in.
        VXIntEdit1->allowedNaN = true;
        VXIntEdit1->setFixedWidth(100);
        auto* h = new QHBoxLayout;
        h->setSpacing(4);
        h->addWidget(VXIntEdit1);
        h->addWidget(Label(VXPanel3, this, "VXLabel13", "m2"));
        h->addStretch(1);
        g3->addWidget(Label(VXPanel3, this, "VXLabel12", "Výměra:"), 4, 0);
        g3->addLayout(h, 4, 1);
    }
    choices(VXPanel3, g3, 5, "Způsob využití pozemku:", "VXLabel14", &VXSelection7, "VXSelection7",
            "ZpusobVyuzitiCode");
    choices(VXPanel3, g3, 6, "Způsob určení výměry:", "VXLabel15", &VXSelection8, "VXSelection8",
            "UrceniVymeryCode");
    top->addWidget(VXPanel3);
    // The labels of the three panels line up.
    const int labels = FormerAreaLabel->sizeHint().width() + 8;
    // The panels have separate grids, which would otherwise each size their first column by their
    // own captions. One shared minimum, taken from the caption of the former area, makes the
    // fields start at the same place.
    for (QGridLayout* g : {g1, g2, g3}) {
        g->setColumnMinimumWidth(0, labels);
        g->setColumnStretch(1, 1);
    }

    VXPanel4 = MakeButtonPanel(this, "VXPanel4", "VXButton2");
    // Taken after MakeButtonPanel, which provides the button; both names then mean the same one.
    VXButton2 = OKButton;
    top->addWidget(VXPanel4);

    // The handlers are attached before Loaded, so that tables and dependent fields are ready to
    // follow the values being loaded.
    VXSelection1->OnSetParams = [this](TVXSelection*) { VXSelection1SetParams(); };
    VXSelection2->OnSetParams = [this](TVXSelection*) { VXSelection2SetParams(); };
    VXSelection3->OnSetParams = [this](TVXSelection*) { VXSelection3SetParams(); };
    VXSelection4->OnSetParams = [this](TVXSelection*) { VXSelection4SetParams(); };
    VXSelection5->OnSetParams = [this](TVXSelection*) { VXSelection5SetParams(); };
    VXSelection6->OnSetParams = [this](TVXSelection*) { VXSelection6SetParams(); };
    VXSelection7->OnSetParams = [this](TVXSelection*) { VXSelection7SetParams(); };
    VXSelection8->OnSetParams = [this](TVXSelection*) { VXSelection8SetParams(); };
    VXSelection1->OnChangeData = [this](TVXSelection*, uint32_t v, bool l) { VXSelection1ChangeData(v, l); };
    VXSelection2->OnChangeData = [this](TVXSelection*, uint32_t v, bool l) { VXSelection2ChangeData(v, l); };
    VXSelection3->OnChangeData = [this](TVXSelection*, uint32_t v, bool l) { VXSelection3ChangeData(v, l); };
    VXSelection4->OnChangeData = [this](TVXSelection*, uint32_t v, bool l) { VXSelection4ChangeData(v, l); };
    // VXSelection5 has no change handler, as no text is kept beside its value.
    VXSelection6->OnChangeData = [this](TVXSelection*, uint32_t v, bool l) { VXSelection6ChangeData(v, l); };
    VXSelection7->OnChangeData = [this](TVXSelection*, uint32_t v, bool l) { VXSelection7ChangeData(v, l); };
    VXSelection8->OnChangeData = [this](TVXSelection*, uint32_t v, bool l) { VXSelection8ChangeData(v, l); };
    VXStringEdit1->OnValidate = [this](TVXStringEdit*, const char* t, bool& ok, TVXString& m) {
        VXStringEdit1Validate(t, ok, m);
    };
    VXStringEdit2->OnValidate = [this](TVXStringEdit*, const char* t, bool& ok, TVXString& m) {
        VXStringEdit2Validate(t, ok, m);
    };
    VXStringEdit4->OnValidate = [this](TVXStringEdit*, const char* t, bool& ok, TVXString& m) {
        VXStringEdit4Validate(t, ok, m);
    };
    // A change of either number by the user withdraws the verification; loading only refreshes the
    // caption.
    for (TVXStringEdit* e : {VXStringEdit1, VXStringEdit2})
        e->OnChangeData = [this](TVXStringEdit*, const char*, bool l) { UnValidate(l); };
    VXCheckBox1->OnChangeData = [this](TVXCheckBox*, bool s, bool l) { VXCheckBox1ChangeData(s, l); };

    // The building standing on the parcel is the one its link names.
    if (TVXDataObject* p = Item()) {
        TVXReview* r = Review();
        // The search goes by the parcel's own "Index", and its result replaces the stored link.
        // This has to precede Loaded, or the choice would show the old building. A negative result
        // means that no building was found and becomes the empty mark.
        const int32_t building = FindBuildingOfParcel(r ? &r->ReviewData : nullptr, p->GetDword("Index"));
        p->SetDword("StavbaIdx", building < 0 ? kNone : static_cast<uint32_t>(building));
    }
    Loaded();
    // Reads the link once more after loading, so that the choice shows the building found above.
    VXSelection2->GetData();
    adjustSize();
}

// Defined here, where the building choice's header is included, because unique_ptr needs the
// complete type to delete it.
TFLVPozemek::~TFLVPozemek() = default;

// The choices that keep a text in step. The building and the former area are not among them, so
// RefreshControls reads those two separately.
std::vector<TVXSelection*> TFLVPozemek::CodeChoices() const {
    return {VXSelection1, VXSelection3, VXSelection4, VXSelection6, VXSelection7, VXSelection8};
}

// ---- choices ----

namespace {

// Builds the rows at the first request and reuses them afterwards. The choice gets a bare pointer,
// so the table must stay in the form's member for as long as the choice uses it.
void SetCodeParams(TVXSelection* choice, std::unique_ptr<SelItem[]>& table, TKatastrCodes (*codes)()) {
    if (!table) table.reset(KatastrCodesToSelItems(codes()));
    choice->SetParams(table.get());
}

// The text item of a code choice takes the short text of its code; unknown codes give none.
void KeepText(TVXDataObject* item, int kind, uint32_t code) {
    // Called by the change handlers during loading as well, so the text is brought in line even
    // when only the code was set. Without a parcel nothing is written.
    if (item) item->SetString(kCodes[kind].text, FindKatastrCode(kCodes[kind].table(), code).ShortText);
}

} // namespace

void TFLVPozemek::VXSelection1SetParams() {
    SetCodeParams(VXSelection1, tables_[kCislovani], kCodes[kCislovani].table);
}
void TFLVPozemek::VXSelection3SetParams() {
    SetCodeParams(VXSelection3, tables_[kTyp], kCodes[kTyp].table);
}
void TFLVPozemek::VXSelection4SetParams() {
    SetCodeParams(VXSelection4, tables_[kPuvod], kCodes[kPuvod].table);
}
void TFLVPozemek::VXSelection6SetParams() {
    SetCodeParams(VXSelection6, tables_[kDruh], kCodes[kDruh].table);
}
void TFLVPozemek::VXSelection7SetParams() {
    SetCodeParams(VXSelection7, tables_[kZpusob], kCodes[kZpusob].table);
}
void TFLVPozemek::VXSelection8SetParams() {
    SetCodeParams(VXSelection8, tables_[kUrceni], kCodes[kUrceni].table);
}

void TFLVPozemek::VXSelection2SetParams() {
    // The rows belong to buildings_, which lives as long as the form.
    VXSelection2->SetParams(buildings_->Table(Review()));
}

void TFLVPozemek::VXSelection5SetParams() {
    // The areas are those for the parcel's "Obec" at the first request. The table is not rebuilt,
    // so a later change of that item would not show in this form.
    if (!areas_) {
        TVXDataObject* p = Item();
        areas_.reset(AreaTable(ReviewLexicon(Review()), p ? p->GetDword("Obec") : kNone, true));
    }
    VXSelection5->SetParams(areas_.get());
}

void TFLVPozemek::VXSelection1ChangeData(uint32_t value, bool) {
    // An empty code is not 1 either, so a parcel just cleared shows "st.".
    KeepText(Item(), kCislovani, value);
    // Anything but a land plot (code 1) is a building plot, written "st." before its number.
    VXLabel4->setVisible(value != 1);
}

void TFLVPozemek::VXSelection3ChangeData(uint32_t value, bool) {
    // Any other type hides the four controls, the empty code included; their stored values are not
    // changed by this.
    KeepText(Item(), kTyp, value);
    // Only a parcel of the simplified record has an origin and a former cadastral area.
    for (QWidget* w :
         std::initializer_list<QWidget*>{OriginLabel, VXSelection4, FormerAreaLabel, VXSelection5})
        w->setVisible(value == 1);
}

void TFLVPozemek::VXSelection4ChangeData(uint32_t value, bool) {
    KeepText(Item(), kPuvod, value);
}
void TFLVPozemek::VXSelection6ChangeData(uint32_t value, bool) {
    KeepText(Item(), kDruh, value);
}
void TFLVPozemek::VXSelection7ChangeData(uint32_t value, bool) {
    KeepText(Item(), kZpusob, value);
}
void TFLVPozemek::VXSelection8ChangeData(uint32_t value, bool) {
    KeepText(Item(), kUrceni, value);
}

void TFLVPozemek::VXSelection2ChangeData(uint32_t value, bool onLoad) {
    TVXDataObject* p = Item();
    // While loading, the stored description is kept; it is rewritten when another building is
    // chosen.
    if (onLoad || !p) return;
    // A value without a row, or a row without a caption, leaves an empty description and not the
    // previous building's.
    const SelItem* row = FindSelItem(static_cast<int32_t>(value), VXSelection2->ChoiceTable());
    p->SetString("Stavba", TVXString(row && row->caption ? row->caption : ""));
}

// ---- numbers ----

void TFLVPozemek::VXStringEdit2Validate(const char* text, bool& valid, TVXString& message) {
    // Null is checked as an empty text. The three number fields differ in the rule they call,
    // which decides the result and gives the message.
    valid = ValidateStringPNUM5(TVXString(text ? text : ""), message);
}
void TFLVPozemek::VXStringEdit1Validate(const char* text, bool& valid, TVXString& message) {
    valid = ValidateStringPNUM3(TVXString(text ? text : ""), message);
}
void TFLVPozemek::VXStringEdit4Validate(const char* text, bool& valid, TVXString& message) {
    valid = ValidateStringPNUM1(TVXString(text ? text : ""), message);
}

void TFLVPozemek::UnValidate(bool onLoad) {
    // The caption is brought up to date during loading too, but the verification is dropped only
    // when the user changes something.
    ShowVerifyCaption();
    if (!onLoad) ResetVerification();
}

// ---- the pattern ----

void TFLVPozemek::ClearCadastreData() {
    TVXDataObject* p = Item();
    if (!p) return;
    // Clears the data alone. The controls and the texts beside the codes follow in
    // RefreshControls, where an empty code finds no short text and so empties the item.
    for (const char* item : {"TypParcelyCode", "PuvodParcelyCode", "CislovaniCode", "DruhPozemkuCode",
                             "ZpusobVyuzitiCode", "UrceniVymeryCode", "StavbaIdx", "Vymera"})
        p->SetDword(item, kNone);
    // This name has a letter outside ASCII and must be converted first, unlike the names in the
    // loop above.
    p->SetDword(Utf8ToVX("Původ").c_str(), kNone);
    p->SetString("PCDil", TVXString());
}

void TFLVPozemek::RefreshControls() {
    VXStringEdit4->GetData();
    // Reading a value back is not enough: the change handlers must run too, so that the texts,
    // "st." and the origin fields match it. The argument marks this as loading, not as an edit by
    // the user.
    for (TVXSelection* s : CodeChoices()) {
        s->GetData();
        s->ChangeData(true);
    }
    VXSelection2->GetData();
    VXSelection5->GetData();
    VXIntEdit1->GetData();
    // The base form comes last, when the parcel's own controls already show the current data.
    TLVItemForm::RefreshControls();
}

void TFLVPozemek::EnableNumbers() {
    // Both flags are read from the parcel and not passed in, since each caller knows just one of
    // them. The data must therefore hold the new state before this is called.
    TVXDataObject* p = Item();
    // A value other than zero is read as registered; with zero the parcel goes by its auxiliary
    // identification.
    const bool registered = p && p->GetByte("IsPomocnaIdent") != 0;
    const bool byHand = p && p->GetBool("IsManual");
    for (QWidget* w : std::initializer_list<QWidget*>{SlashLabel, NumberLabel, VXLabel4, DilLabel,
                                                      VXStringEdit1, VXStringEdit2})
        w->setEnabled(registered);
    // Needs both flags: a registered parcel not entered by hand has its two main numbers open and
    // this one closed.
    VXStringEdit4->setEnabled(registered && byHand);
}

void TFLVPozemek::EnableHandEntry(bool byHand) {
    for (TVXSelection* s : {VXSelection1, VXSelection2, VXSelection3, VXSelection4, VXSelection5,
                            VXSelection6, VXSelection7, VXSelection8})
        s->setEnabled(byHand);
    VXIntEdit1->setEnabled(byHand);
    VXCheckBox1->setEnabled(byHand);
    // The number fields depend on the registration as well, so they are not simply switched with
    // the rest.
    EnableNumbers();
}

void TFLVPozemek::ShowRegistered(bool registered) {
    // The auxiliary identification takes the place of the number: it is visible just when the
    // number fields are closed.
    AuxLabel->setVisible(!registered);
    VXStringEdit3->setVisible(!registered);
    EnableNumbers();
}

void TFLVPozemek::VXCheckBox1ChangeData(bool state, bool onLoad) {
    // The base form does the common work for the box; this form adds its part through
    // ShowRegistered and ClearNumbers.
    RegisteredChangeData(state, onLoad);
}

void TFLVPozemek::ClearNumbers() {
    // The data is emptied before the edits read it; the other way round they would go on showing
    // the old numbers.
    if (TVXDataObject* p = Item())
        for (const char* item : {"PCKmen", "PCPoddeleni", "PCDil"})
            p->SetString(item, TVXString());
    for (TVXStringEdit* e : {VXStringEdit1, VXStringEdit2, VXStringEdit4})
        e->GetData();
}

bool TFLVPozemek::VerifyItem(TVXString& error) {
    return ValidatePozemek(Item(), Sheet, error, true);
}

void TFLVPozemek::AfterVerification(bool verified) {
    // After a failed verification the fields stay as they are.
    if (!verified) return;
    // Runs the handlers of the two choices that control visibility, so that "st." and the origin
    // fields fit the codes the parcel holds after verification.
    VXSelection1->ChangeData(true);
    VXSelection3->ChangeData(true);
}
