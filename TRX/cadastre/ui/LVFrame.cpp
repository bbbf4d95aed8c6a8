/*
 * Builds the page that edits one sheet record: location, owners, buildings, units, parcels and the
 * verify button, arranged by mode. The location is a chain from region over district and
 * municipality to area: a choice refills the list below it and takes its first entry, while a
 * typed area code is looked up in the lexicon and fills the chain from the top. A new area resets
 * the items and the verified flag. Derived values go into the record first, and the edits showing
 * them then read it again. Verification covers this sheet or all sheets depending on the review's
 * "Multi LV", which also decides the page CreateLVFrame makes.
 */
#include "LVFrame.h"

#include "LVMultiFrame.h"

#include "FrameFit.h"
#include "ILexikon.h"
#include "K5.h"
#include "KatastrEval.h"
#include "LVBuildingChoice.h"
#include "LVItemForm.h"
#include "LVLocationWiring.h"
#include "LVPozemky.h"
#include "LVValidation.h"
#include "LexiconChoices.h"
#include "OwnershipRecords.h"
#include "Review.h"
#include "ReviewLiveness.h"
#include "VXButton.h"
#include "VXCheckBox.h"
#include "VXDataClassObject.h"
#include "VXFiles.h"
#include "VXForm.h"
#include "VXImageList.h"
#include "VXIntEdit.h"
#include "VXLabel.h"
#include "VXList.h"
#include "VXMessageBox.h"
#include "VXPath.h"
#include "VXSelection.h"
#include "VXSheet.h"
#include "VXStringEdit.h"
#include "VyhlaskaCode.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPixmap>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace {

// Stands for "nothing chosen" in the DWord items. The area code handlers treat 0 the same way,
// while ResetItems writes this value, so a test for "no code" has to look for both.
constexpr uint32_t kNone = 0xFFFFFFFFu;
// 1.1.2011 as a day number: the decree whose K5 classes a typed area takes.
constexpr double kK5Date = 40544.0;

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

TVXLabel* Label(QWidget* parent, TVXComponent* owner, const char* text, const char* name = nullptr) {
    auto* l = new TVXLabel(parent, owner);
    if (name) l->setObjectName(name);
    l->SetText(U(text));
    l->setMinimumHeight(l->fontMetrics().height() + 4);
    return l;
}

TVXLabel* Title(QWidget* parent, TVXComponent* owner, const char* text, const char* name = nullptr) {
    TVXLabel* l = Label(parent, owner, text, name);
    QFont bold = l->font();
    bold.setBold(true);
    l->setFont(bold);
    return l;
}

TVXSelection* Selection(QWidget* parent, TVXComponent* owner, const char* name, const char* item,
                        TVXSelection::eSelectionIntType type) {
    auto* s = new TVXSelection(parent, owner);
    s->setObjectName(name);
    s->Reference = U(item);
    s->IntType = type;
    s->setMinimumWidth(260);
    s->AutoEraseData = true;
    s->AlwaysSetParams = true;
    return s;
}

using lvitem::Edit;

// The numbers edited here are codes, not quantities, so they are unsigned and shown without digit
// separators.
TVXIntEdit* IntEdit(QWidget* parent, TVXComponent* owner, const char* name, const char* item) {
    auto* e = new TVXIntEdit(parent, owner);
    e->setObjectName(name);
    e->Reference = U(item);
    e->IntType = itDWord;
    e->UseNrSeparator = false;
    e->setFixedWidth(90);
    return e;
}

TVXSheet* Sheet(QWidget* parent, TVXComponent* owner, const char* name, const char* list) {
    auto* s = new TVXSheet(parent, owner);
    s->setObjectName(name);
    s->Reference = U(list);
    s->setMinimumWidth(600);
    return s;
}

QWidget* MakePanel(QWidget* parent, const char* name) {
    auto* p = new QWidget(parent);
    p->setObjectName(name);
    return p;
}

// A panel of a title above an item sheet.
QWidget* SheetPanel(QWidget* parent, TVXComponent* owner, const char* name, const char* title,
                    const char* labelName, TVXLabel** label, TVXSheet* (*make)(QWidget*, TVXComponent*)) {
    QWidget* p = MakePanel(parent, name);
    auto* v = new QVBoxLayout(p);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    TVXLabel* l = Title(p, owner, title, labelName);
    v->addWidget(l);
    // The sheet sizes itself to its columns and lines; the layout takes a holder that follows it.
    auto* holder = new QWidget(p);
    TVXSheet* sheet = make(holder, owner);
    sheet->move(0, 0);
    holder->setFixedSize(sheet->size());
    v->addWidget(holder);
    if (label) *label = l;
    return p;
}

// A sheet-number section: its title, "Číslo LV:" and the edit of item.
QWidget* NumberPanel(QWidget* parent, TVXComponent* owner, const char* name, const char* title,
                     const char* editName, const char* item, TVXStringEdit** edit,
                     QVBoxLayout** column = nullptr, QHBoxLayout** row = nullptr) {
    // The edit pointer must be given, since it is written through at once; column and row may be
    // null.
    QWidget* p = MakePanel(parent, name);
    auto* v = new QVBoxLayout(p);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    v->addWidget(Title(p, owner, title));
    auto* h = new QHBoxLayout;
    h->setSpacing(6);
    h->addWidget(Label(p, owner, "Číslo LV:"));
    *edit = Edit(p, owner, editName, item, 120);
    h->addWidget(*edit);
    v->addLayout(h);
    // A caller that asks for the row adds its own controls behind the edit and must end it with a
    // stretch itself, as the parcel section does for its check box. Otherwise the stretch is added
    // here.
    if (row)
        *row = h;
    else
        h->addStretch(1);
    if (column) *column = v;
    return p;
}

// The reference is meant to be used at once: a later call with a new name can grow the vector and
// move its strings, so do not keep it or its c_str() across another call.
const TVXString& Item(const char* utf8) {
    // Names of the sheet's items with diacritics, made cp1250 once each.
    static std::vector<std::pair<std::string, TVXString>> names;
    for (const auto& [u, vx] : names)
        if (u == utf8) return vx;
    names.emplace_back(utf8, Utf8ToVX(utf8));
    return names.back().second;
}

// The lexicon names the same area twice; the valuer knows it by the second name.
void RenameAreas(SelItem* table) {
    // These are static because the table rows are pointed at the text of "to" and go on using it
    // after this function has returned.
    static const TVXString from = Utf8ToVX("Heřmanice v Lužických horách");
    static const TVXString to = Utf8ToVX("Heřmanice v Podještědí");
    // The whole caption must match. Rows without a caption are passed over, a null table is
    // accepted, and a table that was renamed before comes out unchanged. The walk relies on the
    // closing SEL_END row.
    for (SelItem* row = table; row && row->value != SEL_END; ++row)
        if (row->caption && from == row->caption) row->caption = to.c_str();
}

// Maps a K5 class to its coefficient: class 0 gives 1.2 and class 4 gives 0.85. Class 3 and every
// value not listed fall through to the neutral 1.0.
double K5Coefficient(uint8_t k5) {
    switch (k5) {
    case 0:
        return 1.2;
    case 1:
        return 1.1;
    case 2:
        return 1.05;
    case 4:
        return 0.85;
    default:
        return 1.0;
    }
}

// Calls f for each data object in the named list. A null sheet or a missing list means no calls,
// and entries of another type are skipped.
template <class F> void ForItems(TVXDataObject* sheet, const char* list, F f) {
    TVXList* items = sheet ? sheet->GetList(list) : nullptr;
    for (uint32_t i = 0; items && i < items->Count(); ++i)
        if (auto* item = dynamic_cast<TVXDataObject*>(items->GetItem(static_cast<uint16_t>(i)))) f(item);
}

// Reads one text of the lexicon's current area through the getter passed in, so put_KodKU has to
// come first and lex must not be null. A getter that leaves the pointer null gives an empty text.
TVXString LexText(HRESULT (ILexikon::*get)(const char**), ILexikon* lex) {
    const char* text = nullptr;
    (lex->*get)(&text);
    return TVXString(text ? text : "");
}

} // namespace

TVXString OfficialRegionCode(uint8_t region) {
    // Regions 21 and 81 share the code of 20 and 80, so 21 gives "CZ020"; other numbers go in as
    // they are, 42 giving "CZ042".
    const int official = region == 21 ? 20 : region == 81 ? 80 : region;
    TVXString code;
    code.PrintF("CZ0%d", official);
    return code;
}

// Appends the district as one character to the region's code. Region 42 with district 3 gives
// "CZ0423"; region 21 with district 10 takes digits[10], which is A, and gives "CZ020A". From 36
// on there is no character left.
TVXString OfficialDistrictCode(uint8_t region, uint8_t district) {
    static const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    TVXString code = OfficialRegionCode(region);
    // Only one digit exists for a district; a larger or missing one leaves the region's code.
    if (district < sizeof(digits) - 1) code += digits[district];
    return code;
}

// Makes all ten panels once, whatever the mode; SetMode later only picks and orders them. The
// sheet record becomes DataObject before the controls are made. The review may be null and is then
// looked up through the parent widgets near the end.
TFLVFrame::TFLVFrame(TVXComponent* owner, QWidget* parent, TVXDataObject* sheet, TVXReview* review)
    : TVXFrame(owner, parent), review_(review) {
    setObjectName("FLVFrame");
    DataObject = sheet;
    stack_ = new QVBoxLayout(this);
    stack_->setContentsMargins(8, 8, 8, 8);
    stack_->setSpacing(8);
    // The frame always takes the size its layout asks for, so showing or hiding a section changes
    // the page's size and Refit can pass that on to the scroll box.
    stack_->setSizeConstraint(QLayout::SetFixedSize);

    VXPanel9 = MakePanel(this, "VXPanel9");
    {
        auto* l = new QHBoxLayout(VXPanel9);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(Label(VXPanel9, this, "Číslo LV:"));
        VXStringEdit1 = Edit(VXPanel9, this, "VXStringEdit1", "Název", 120);
        l->addWidget(VXStringEdit1);
        l->addStretch(1);
    }

    VXPanel1 = MakePanel(this, "VXPanel1");
    // Build creates the location controls, so it has to run before the frame takes them over and
    // before their handlers are wired further down.
    location_.Build(VXPanel1, this);
    TakeLocationControls(this, location_);

    VXPanel2 = SheetPanel(this, this, "VXPanel2", "VLASTNÍCI", "VXLabel2", nullptr,
                          [](QWidget* p, TVXComponent* o) { return Sheet(p, o, "VXSheet1", "Vlastnici"); });
    VXPanel3 = SheetPanel(this, this, "VXPanel3", "STAVBY", "VXLabel3", &VXLabel3,
                          [](QWidget* p, TVXComponent* o) { return Sheet(p, o, "VXSheet2", "Stavby"); });
    VXPanel5 = SheetPanel(this, this, "VXPanel5", "JEDNOTKY", "VXLabel5", &VXLabel5,
                          [](QWidget* p, TVXComponent* o) { return Sheet(p, o, "VXSheet4", "Jednotky"); });
    VXPanel4 = SheetPanel(this, this, "VXPanel4", "POZEMKY", "VXLabel4", &VXLabel4,
                          [](QWidget* p, TVXComponent* o) { return Sheet(p, o, "VXSheet3", "Pozemky"); });
    // SheetPanel returns only the panel, so the sheets are found again by object name. The names
    // here must match those given in the lambdas above, or the pointers stay null.
    VXSheet1 = VXPanel2->findChild<TVXSheet*>("VXSheet1");
    VXSheet2 = VXPanel3->findChild<TVXSheet*>("VXSheet2");
    VXSheet3 = VXPanel4->findChild<TVXSheet*>("VXSheet3");
    VXSheet4 = VXPanel5->findChild<TVXSheet*>("VXSheet4");

    QVBoxLayout* column = nullptr;
    VXPanel7 =
        NumberPanel(this, this, "VXPanel7", "STAVBY", "VXStringEdit4", "LVStavba", &VXStringEdit4, &column);
    // The note in two lines, so that the page stays as wide as its other sections.
    for (const char* note :
         {"Poznámka: v případě budov, které mají více částí (vchodů) je nutno do položky",
          "Číslo budovy zadat všechny části budovy.", "Lze použít zápis 123,124,125,126 nebo 123-126.  "})
        column->addWidget(Label(VXPanel7, this, note));
    QHBoxLayout* row = nullptr;
    VXPanel8 = NumberPanel(this, this, "VXPanel8", "POZEMKY", "VXStringEdit5", "LVPozemek", &VXStringEdit5,
                           nullptr, &row);
    VXCheckBox1 = new TVXCheckBox(VXPanel8, this);
    VXCheckBox1->setObjectName("VXCheckBox1");
    VXCheckBox1->Reference = "DttoLV";
    VXCheckBox1->setText(U("dtto stavba"));
    row->addSpacing(12);
    row->addWidget(VXCheckBox1);
    row->addStretch(1);
    VXPanel10 = NumberPanel(this, this, "VXPanel10", "JEDNOTKY", "VXStringEdit7", "Název", &VXStringEdit7);

    VXPanel6 = MakePanel(this, "VXPanel6");
    {
        auto* l = new QHBoxLayout(VXPanel6);
        l->setContentsMargins(0, 0, 0, 0);
        VXButton2 = new TVXButton(VXPanel6, this);
        VXButton2->setObjectName("VXButton2");
        VXButton2->setText(U("Ověřit v katastru nemovitostí"));
        // Wide enough for the verified caption with its picture.
        VXButton2->setMinimumWidth(
            VXButton2->fontMetrics().horizontalAdvance(U("Úspěšně ověřeno v katastru nemovitostí")) + 48);
        l->addWidget(VXButton2);
        l->addStretch(1);
        VXButton1 = new TVXButton(VXPanel6, this);
        VXButton1->setObjectName("VXButton1");
        VXButton1->setText(U("OK"));
        VXButton1->hide();
        l->addWidget(VXButton1);
    }

    VXImageList1 = MakeVerifyImages(this, this);
    VXButton2->Images = VXImageList1;

    WireLocationHandlers(this);
    BuildItemSheets();
    VXIntEdit3->OnValidate = [this](TVXIntEdit*, int32_t v, TVXString& message, bool& valid) {
        VXIntEdit3Validate(static_cast<uint32_t>(v), message, valid);
    };
    VXCheckBox1->OnChangeData = [this](TVXCheckBox*, bool s, bool l) { VXCheckBox1ChangeData(s, l); };
    VXStringEdit4->OnChangeData = [this](TVXStringEdit*, const char* text, bool l) {
        VXStringEdit4ChangeData(text, l);
    };
    VXButton2->OnClick = [this](TVXButton*) { VXButton2Click(); };
    VXButton1->OnClick = [this](TVXButton*) { VXButton1Click(); };
    FinishLoading();
    if (!review_) review_ = GetControlReview(this);
    // Comes last because it touches every panel, the section titles and the verify button, and
    // reads the record's verified flag.
    SetMode(0);
}

TFLVFrame::~TFLVFrame() {
    // The frame can be destroyed after its review. The parcels are therefore brought up to date
    // from the sheets only while the review is still alive.
    TVXReview* review = review_ ? review_ : GetControlReview(this);
    if (IsReviewAlive(review)) UpdatePozemkyFromLV(review);
    // The array in CastiObce belongs to the frame.
    delete[] CastiObce;
}

ILexikon* TFLVFrame::Lexicon() const {
    return ReviewLexicon(Review());
}

// Answers null both without a review and when getting the lexicon raises an exception, so callers
// need a null check but no handler of their own.
ILexikon* ReviewLexicon(TVXReview* review) {
    if (!review) return nullptr;
    try {
        return review->GetLexicon();
    } catch (const std::exception&) {
        return nullptr;
    }
}

TVXReview* TFLVFrame::Review() const {
    // While no review is kept, the look-up through the parents is repeated on each call, so a
    // frame placed under a review later still finds it.
    return review_ ? review_ : GetControlReview(this);
}

void TFLVFrame::Refit() {
    FitFrameInScrollBox(this);
}

void TFLVFrame::InitFrameParams(int32_t multi, int32_t mode) {
    // SetMode keeps the location section as visible or hidden as it finds it, so the choice made
    // by multi is applied after it. A multi of 1 hides the section and any other value shows it; a
    // negative mode counts as 0.
    SetMode(mode < 0 ? 0 : mode);
    VXPanel1->setVisible(multi != 1);
    Refit();
}

void TFLVFrame::SetMode(int32_t value) {
    mode = value;
    // Modes 0, 1 and 3 have layouts of their own and every other value uses layout 2. The member
    // mode keeps the value as given, so mode 5 is laid out like 2 but still reads as 5.
    const int32_t layout = value == 0 || value == 1 || value == 3 ? value : 2;
    std::vector<QWidget*> order;
    switch (layout) {
    case 0:
        order = {VXPanel9, VXPanel1, VXPanel2, VXPanel3, VXPanel4, VXPanel6};
        break;
    case 1:
        order = {VXPanel9, VXPanel1, VXPanel2, VXPanel3, VXPanel5, VXPanel4, VXPanel6};
        break;
    case 3:
        order = {VXPanel9, VXPanel1, VXPanel2, VXPanel3, VXPanel6};
        break;
    default:
        // This layout puts a sheet-number section ahead of the buildings, the units and the
        // parcels, and leaves out VXPanel9 with its single number.
        order = {VXPanel1, VXPanel2, VXPanel7, VXPanel3, VXPanel10, VXPanel5, VXPanel8, VXPanel4, VXPanel6};
        break;
    }
    // Must be read before the loop below hides all panels, or the location section would never
    // come back. isHidden tells the panel's own state, even while the page itself is not yet on
    // screen.
    const bool location = !VXPanel1->isHidden();
    // Deletes only the layout items. The panels remain children of the frame and are added again
    // in the new order.
    while (QLayoutItem* item = stack_->takeAt(0))
        delete item;
    for (QWidget* p : {VXPanel1, VXPanel2, VXPanel3, VXPanel4, VXPanel5, VXPanel6, VXPanel7, VXPanel8,
                       VXPanel9, VXPanel10})
        p->hide();
    for (QWidget* p : order) {
        stack_->addWidget(p);
        p->setVisible(p != VXPanel1 || location);
    }
    // In layout 2 the number sections already carry the titles STAVBY, JEDNOTKY and POZEMKY, so
    // the same titles above the item sheets are hidden.
    const bool titles = layout != 2;
    VXLabel3->setVisible(titles);
    VXLabel4->setVisible(titles);
    VXLabel5->setVisible(titles);
    if (layout != 3) ShowButton(DataObject && DataObject->GetBool("IsValidated"));
    Refit();
}

void TFLVFrame::ShowButton(bool validated) {
    ButtonImage = ShowVerifyButton(VXButton2, validated, "Ověřit v katastru nemovitostí");
}

TVXImageList* MakeVerifyImages(TVXComponent* owner, QWidget* parent) {
    // Image 1 stays empty: the button shows 0 once verified, 2 while it is to verify.
    const TVXString graphics = GetExeDir() + "Graphics\\";
    auto* images = new TVXImageList(16, 16, parent, owner);
    images->setObjectName("VXImageList1");
    images->hide();
    for (const char* file : {"LVOvereno.png", "", "LVOverit.png"}) {
        QPixmap picture(16, 16);
        picture.fill(Qt::transparent);
        if (*file) picture.load(QString::fromStdString(NativePath(graphics + file)));
        images->Add(picture);
    }
    return images;
}

// Sets picture and caption together so that they cannot disagree, and answers the picture's index
// for the caller to remember. Only the caption of the unverified state differs between callers.
int32_t ShowVerifyButton(TVXButton* button, bool validated, const char* toVerify) {
    const int32_t image = validated ? 0 : 2;
    button->SetImageIndex(static_cast<uint16_t>(image));
    button->setText(validated ? U("Úspěšně ověřeno v katastru nemovitostí") : U(toVerify));
    button->update();
    return image;
}

void TFLVFrame::SetValidated(bool flag) {
    if (DataObject) DataObject->SetBool("IsValidated", flag);
    // One unverified sheet makes the whole review unverified. The reverse does not hold, so a
    // verified sheet leaves the review's flag as it is.
    if (!flag)
        if (TVXReview* review = Review()) review->ReviewData.SetBool("IsValidated", false);
    ShowButton(flag);
}

// ---- the location section ----

void TLVLocation::Build(QWidget* panel, TVXComponent* owner) {
    // Lays out five rows, each with a choice or text on the left and its code or number on the
    // right. The same controls serve any panel and owner passed in.
    auto* g = new QGridLayout(panel);
    g->setContentsMargins(0, 0, 0, 0);
    g->setHorizontalSpacing(8);
    VXSelection4 = Selection(panel, owner, "VXSelection4", "Region", TVXSelection::itByte);
    VXSelection6 = Selection(panel, owner, "VXSelection6", "Okres", TVXSelection::itByte);
    VXSelection7 = Selection(panel, owner, "VXSelection7", "Obec", TVXSelection::itDWord);
    VXSelection8 = Selection(panel, owner, "VXSelection8", "KU", TVXSelection::itDWord);
    VXStringEdit3 = Edit(panel, owner, "VXStringEdit3", "Kód region", 90);
    VXStringEdit2 = Edit(panel, owner, "VXStringEdit2", "Kód okres", 90);
    VXIntEdit1 = IntEdit(panel, owner, "VXIntEdit1", "Kód obce");
    VXIntEdit3 = IntEdit(panel, owner, "VXIntEdit3", "Kód KU");
    // The area code may be left without a value, since a sheet need not have an area yet.
    VXIntEdit3->allowedNaN = true;
    // These three codes are derived from the chosen location and only displayed. The area code
    // stays editable, because typing it is the other way to set the whole location.
    for (QWidget* w : std::initializer_list<QWidget*>{VXStringEdit3, VXStringEdit2, VXIntEdit1})
        w->setEnabled(false);
    VXStringEdit8 = Edit(panel, owner, "VXStringEdit8", "Ulice", 260);
    VXStringEdit9 = Edit(panel, owner, "VXStringEdit9", "ČO", 90);
    // Both arrays are read with the same index, so a line added to one needs a partner in the
    // other and a new loop limit.
    const std::pair<const char*, QWidget*> left[] = {{"Kraj:", VXSelection4},
                                                     {"Okres:", VXSelection6},
                                                     {"Obec:", VXSelection7},
                                                     {"Katastrální území:", VXSelection8},
                                                     {"Ulice:", VXStringEdit8}};
    const std::pair<const char*, QWidget*> right[] = {{"Kód kraje:", VXStringEdit3},
                                                      {"Kód okresu:", VXStringEdit2},
                                                      {"Kód obce:", VXIntEdit1},
                                                      {"Kód kú:", VXIntEdit3},
                                                      {"č.o.:", VXStringEdit9}};
    for (int r = 0; r < 5; ++r) {
        TVXLabel* caption = Label(panel, owner, left[r].first);
        caption->setMinimumWidth(caption->fontMetrics().horizontalAdvance(caption->text()) + 6);
        g->addWidget(caption, r, 0);
        g->addWidget(left[r].second, r, 1, Qt::AlignLeft);
        g->addWidget(Label(panel, owner, right[r].first), r, 2);
        g->addWidget(right[r].second, r, 3, Qt::AlignLeft);
    }
    // The empty fifth column takes up the spare width, which keeps the captions next to their
    // fields.
    g->setColumnStretch(4, 1);
}

void TLVLocation::RegionParams(TVXDataObject*, ILexikon* lex) {
    VXSelection4->SetParams(RegionTable(lex));
}

void TLVLocation::DistrictParams(TVXDataObject* data, ILexikon* lex) {
    // The list depends on the record's "Region", which must already hold the new value when a
    // region has just been chosen. Without a record the region is 0.
    VXSelection6->SetParams(DistrictTable(lex, data ? data->GetByte("Region") : 0));
}

void TLVLocation::MunicipalityParams(TVXDataObject* data, ILexikon* lex) {
    const uint8_t region = data ? data->GetByte("Region") : 0;
    const uint8_t okres = data ? data->GetByte("Okres") : 0;
    VXSelection7->SetParams(MunicipalityTable(lex, region, okres));
}

void TLVLocation::AreaParams(TVXDataObject* data, ILexikon* lex) {
    // The lexicon's table is renamed before the selection gets it, so the valuer sees only the
    // familiar name.
    SelItem* table = AreaTable(lex, data ? data->GetDword("Obec") : 0, true);
    RenameAreas(table);
    VXSelection8->SetParams(table);
}

// Stores the codes of region, district and municipality and lets the three display edits read them
// again. The data must not be null.
void TLVLocation::ComputeCodes(TVXDataObject* data, uint8_t region, uint8_t district, uint32_t municipality) {
    data->SetString(Item("Kód region").c_str(), OfficialRegionCode(region));
    data->SetString(Item("Kód okres").c_str(), OfficialDistrictCode(region, district));
    data->SetDword(Item("Kód obce").c_str(), municipality);
    VXStringEdit3->GetData();
    VXStringEdit2->GetData();
    VXIntEdit1->GetData();
}

// The district list comes from the record's "Region" while the code comes from value, so the
// record must already hold value when this is called.
void TLVLocation::RegionChosen(TVXDataObject* data, ILexikon* lex, uint32_t value) {
    DistrictParams(data, lex);
    data->SetString(Item("Kód region").c_str(), OfficialRegionCode(static_cast<uint8_t>(value)));
    VXStringEdit3->GetData();
    uint32_t first = 0;
    // A district of the former region would no longer fit, so the first one of the new list is
    // taken. An empty list leaves the district as it was.
    if (FirstCode(VXSelection6->ChoiceTable(), first)) VXSelection6->SetData(&first, soNormalSet);
}

void TLVLocation::DistrictChosen(TVXDataObject* data, ILexikon* lex, uint32_t value) {
    TVXString name;
    // The name is taken from the selection itself, so it is the caption the user has just picked.
    VXSelection6->GetText(name);
    data->SetString("Okres TXT", name);
    // Reads both "Region" and "Okres" from the record, so the chosen district must be stored there
    // before this method runs.
    MunicipalityParams(data, lex);
    data->SetString(Item("Kód okres").c_str(),
                    OfficialDistrictCode(data->GetByte("Region"), static_cast<uint8_t>(value)));
    uint32_t first = 0;
    if (FirstCode(VXSelection7->ChoiceTable(), first)) VXSelection7->SetData(&first, soNormalSet);
    VXStringEdit2->GetData();
}

// Works from value rather than from the record's "Obec". The municipality's code is stored before
// an area is picked, so the area's own handling finds it already set.
void TLVLocation::MunicipalityChosen(TVXDataObject* data, ILexikon* lex, uint32_t value) {
    SelItem* table = AreaTable(lex, value, false);
    RenameAreas(table);
    VXSelection8->SetParams(table);
    data->SetDword(Item("Kód obce").c_str(), value);
    VXIntEdit1->GetData();
    uint32_t first = 0;
    if (FirstCode(VXSelection8->ChoiceTable(), first)) VXSelection8->SetData(&first, soNormalSet);
}

// Fills names and codes from the lexicon for a chosen area. True means the lexicon was used and
// the caller should reset what depended on the old area; false means that only the area code was
// stored.
bool TLVLocation::AreaChosen(TVXDataObject* data, ILexikon* lex, uint32_t value, bool withAreaName) {
    data->SetDword(Item("Kód KU").c_str(), value);
    // With no area chosen or no lexicon there is nothing to derive from, so the names and the
    // codes of the higher levels keep their values.
    if (value == kNone || !lex) {
        VXIntEdit3->GetData();
        return false;
    }
    // Moves the lexicon to the area. All getters below answer for this record, so it must stay
    // ahead of them.
    lex->put_KodKU(value);
    if (withAreaName) data->SetString("KU TXT", LexText(&ILexikon::get_NazevKU, lex));
    data->SetString("Kraj TXT", LexText(&ILexikon::get_NazevKraje, lex));
    data->SetString("Okres TXT", LexText(&ILexikon::get_NazevOkresu, lex));
    data->SetString("Obec TXT", LexText(&ILexikon::get_NazevObce, lex));
    VXIntEdit3->GetData();
    uint8_t region = 0, district = 0;
    uint32_t municipality = 0;
    lex->get_KodKraje(&region);
    lex->get_KodOkresu(&district);
    lex->get_KodObce(&municipality);
    ComputeCodes(data, region, district, municipality);
    return true;
}

// Sets the whole location from a typed area code. It answers false, leaving the record untouched,
// for 0, no value, a missing record or lexicon, a code the lexicon rejects, and while loading.
bool TLVLocation::CodeTyped(TVXDataObject* data, ILexikon* lex, uint32_t value, bool onLoad) {
    if (value == 0 || value == kNone || !data || !lex) return false;
    lex->put_KodKU(value);
    char valid = 0;
    lex->get_ValidData(&valid);
    if (!valid) {
        const char* message = nullptr;
        lex->get_ErrorMessage(&message);
        // The user is told even while loading, since the check for onLoad comes only afterwards. A
        // stored code the lexicon does not know is thus reported when the page opens.
        VXMessageBox(TVXString(message ? message : ""), "Upozornění"_vx, MB_OK | MB_ICONINFORMATION);
        return false;
    }
    // The stored location is kept as it is while loading; only the check above applies.
    if (onLoad) return false;
    uint8_t region = 0, district = 0;
    uint32_t municipality = 0;
    lex->get_KodKraje(&region);
    lex->get_KodOkresu(&district);
    lex->get_KodObce(&municipality);
    // Goes from the top down: each list is filled before the record's value for it is shown, so
    // the value finds its entry. The values are written to the record directly instead of being
    // chosen, because choosing a region would put the first district in place of the typed area's
    // own.
    data->SetByte("Region", region);
    VXSelection4->GetData();
    VXSelection6->SetParams(DistrictTable(lex, region));
    data->SetByte("Okres", district);
    VXSelection6->GetData();
    VXSelection7->SetParams(MunicipalityTable(lex, region, district));
    data->SetDword("Obec", municipality);
    VXSelection7->GetData();
    VXSelection8->SetParams(AreaTable(lex, municipality, false));
    data->SetDword("KU", value);
    VXSelection8->GetData();
    ComputeCodes(data, region, district, municipality);
    return true;
}

// ---- choice lists ----

void TFLVFrame::VXSelection4SetParams() {
    location_.RegionParams(DataObject, Lexicon());
}

void TFLVFrame::VXSelection6SetParams() {
    location_.DistrictParams(DataObject, Lexicon());
}

void TFLVFrame::VXSelection7SetParams() {
    location_.MunicipalityParams(DataObject, Lexicon());
}

void TFLVFrame::VXSelection8SetParams() {
    location_.AreaParams(DataObject, Lexicon());
}

// ---- the location chosen ----

void TFLVFrame::VXSelection4ChangeData(uint32_t value, bool onLoad) {
    // Does nothing while loading, here and in the two handlers below. Otherwise opening a sheet
    // would replace its stored district, municipality and area by the first entries of the lists.
    if (!onLoad && DataObject) location_.RegionChosen(DataObject, Lexicon(), value);
}

void TFLVFrame::VXSelection6ChangeData(uint32_t value, bool onLoad) {
    if (!onLoad && DataObject) location_.DistrictChosen(DataObject, Lexicon(), value);
}

void TFLVFrame::VXSelection7ChangeData(uint32_t value, bool onLoad) {
    if (!onLoad && DataObject) location_.MunicipalityChosen(DataObject, Lexicon(), value);
}

void TFLVFrame::VXSelection8ChangeData(uint32_t value, bool onLoad) {
    if (onLoad || !DataObject) return;
    // Without an area or a lexicon the items and the verified flag stay as they are.
    if (!location_.AreaChosen(DataObject, Lexicon(), value, true)) return;
    ResetItems();
    SetValidated(false);
}

// Items were entered for the former area, so none may stay verified. Buildings also lose their
// municipality part and units their link to a building, as both may no longer apply. Owners do not
// depend on the area, which is why VXSheet1 is not refreshed.
void TFLVFrame::ResetItems() {
    ForItems(DataObject, "Stavby", [](TVXDataObject* b) {
        b->SetBool("IsValidated", false);
        b->SetString("CastObce", TVXString());
        b->SetDword("CastObceCode", kNone);
    });
    ForItems(DataObject, "Pozemky", [](TVXDataObject* p) { p->SetBool("IsValidated", false); });
    ForItems(DataObject, "Jednotky", [](TVXDataObject* u) {
        u->SetBool("IsValidated", false);
        u->SetDword("StavbaIdx", kNone);
    });
    for (TVXSheet* s : {VXSheet2, VXSheet3, VXSheet4})
        s->Refresh();
}

void TFLVFrame::VXIntEdit3ChangeData(uint32_t value, bool onLoad) {
    ILexikon* lex = Lexicon();
    // A rejected code or one being loaded ends here, before any item is reset.
    if (!location_.CodeTyped(DataObject, lex, value, onLoad)) return;
    // Runs the same steps as a choice from the list: the area's names are stored, the items reset
    // and the verified flag cleared.
    VXSelection8ChangeData(value, false);
    // Uses the area the lexicon was moved to above, so it must follow the look-up. An area of
    // class 1, for example, stores 1.1.
    DataObject->SetDouble("Koeficient K5", K5Coefficient(GetK5Category(lex, VyhlaskaFromDate(kK5Date))));
}

// Checks the code before it is accepted. An empty code passes, as does any code when there is no
// lexicon; valid is only ever set to false, with the lexicon's message. As a side effect the
// lexicon is left at the typed area.
void TFLVFrame::VXIntEdit3Validate(uint32_t value, TVXString& message, bool& valid) {
    if (value == 0 || value == kNone) return;
    ILexikon* lex = Lexicon();
    if (!lex) return;
    lex->put_KodKU(value);
    char ok = 0;
    lex->get_ValidData(&ok);
    if (ok) return;
    const char* text = nullptr;
    lex->get_ErrorMessage(&text);
    valid = false;
    message = TVXString(text ? text : "");
}

// While ticked, the parcels' sheet number is locked and follows the buildings' one. The lock is
// applied on loading too, even without a record. Unticking only unlocks the edit; the copied
// number stays in it.
void TFLVFrame::VXCheckBox1ChangeData(bool state, bool) {
    VXStringEdit5->setEnabled(!state);
    if (!state || !DataObject) return;
    DataObject->SetString("LVPozemek", DataObject->GetString("LVStavba"));
    VXStringEdit5->GetData();
}

void TFLVFrame::VXStringEdit4ChangeData(const char* text, bool) {
    // The other half of the "dtto" link: with the box ticked, each change of the buildings' number
    // is passed on. The text comes from the argument, so it does not matter whether the record
    // already holds it.
    if (!DataObject || !DataObject->GetBool("DttoLV")) return;
    DataObject->SetString("LVPozemek", TVXString(text ? text : ""));
    VXStringEdit5->GetData();
}

// ---- verify all ----

void TFLVFrame::VXButton2Click() {
    TVXReview* review = Review();
    // A sheet already verified is not checked again until something clears its flag.
    if (!DataObject || !review || DataObject->GetBool("IsValidated")) return;
    std::vector<TVXString> problems;
    IKatastrEval* eval = KatastrEval();
    bool ok = false;
    // With several sheets only the one on this page is checked, and its items are counted
    // beforehand for the progress. Two owners, one building, no units and three parcels make a
    // total of 6. Without "Multi LV" ValidateAllLV does the whole work.
    if (review->ReviewData.GetByte("Multi LV") != 0) {
        const auto count = [this](const char* list) {
            TVXList* items = DataObject->GetList(list);
            return items ? static_cast<int32_t>(items->Count()) : 0;
        };
        int32_t total = count("Vlastnici") + count("Stavby") + count("Jednotky");
        // In mode 3 the page has no parcel sheet, and the farm land parcels of the review are
        // counted instead.
        total += mode == 3 ? CountFarmLandParcels(review) : count("Pozemky");
        if (eval) eval->Start(total);
        // Passed by reference, so that the check can advance it from item to item.
        int32_t counter = 1;
        ok = ValidateLV(review, DataObject, counter, problems, false, false);
    } else {
        ok = ValidateAllLV(review, problems);
    }
    // Without this object the check still runs, only without progress or a list of problems.
    // Problems are shown before Finish closes the run.
    if (eval) {
        if (!ok) eval->ShowProblems(problems);
        eval->Finish();
    }
    // The check may have changed the sheet's data, so the parcels are brought up to date and the
    // sheets redrawn before the result is stored and shown on the button.
    UpdatePozemkyFromLV(review);
    for (TVXSheet* s : {VXSheet1, VXSheet2, VXSheet3, VXSheet4})
        s->Refresh();
    SetValidated(ok);
}

// ---- the page ----

TVXFrame* CreateLVFrame(TVXForm* owner, QWidget* parent) {
    // Chooses the page by "Multi LV": the list of sheets when it is set, otherwise the frame of a
    // single sheet. Answers null without an owner, a review or a list of sheets.
    TVXReview* review = GetControlReview(parent);
    if (!review || !owner) return nullptr;
    TVXList* sheets = review->ReviewData.GetList("Listy vlastnictvi");
    if (!sheets) return nullptr;
    if (review->ReviewData.GetByte("Multi LV") != 0) {
        owner->TakeMainFrameData();
        auto* list = new TFLVMultiFrame(owner, parent);
        list->setParent(parent);
        return list;
    }
    // The page edits the first sheet itself, not the record reserved for it.
    owner->TakeMainFrameData();
    // A review without sheets gets its first one here, because the frame needs a record to edit.
    // The new number is stored as the counter too, so that the next sheet gets a higher one.
    if (sheets->Count() == 0) {
        // Numbers never repeat: one more than the counter and than every sheet's.
        const uint32_t id = NextSheetId(&review->ReviewData);
        auto* sheet = new TVXDataClassObject(DC_LV());
        sheet->SetDword("Id", id);
        review->ReviewData.SetDword("Last LV Index", id);
        sheets->Insert(sheet);
    }
    // Fetched only after the insertion above, so a sheet made just now is found the same way as
    // one that was there before.
    auto* sheet = dynamic_cast<TVXDataObject*>(sheets->GetItem(0));
    auto* frame = new TFLVFrame(owner, parent, sheet);
    frame->setParent(parent);
    return frame;
}
