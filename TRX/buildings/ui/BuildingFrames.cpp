/*
 * Builds the entry forms for several kinds of building and adapts them to the decree and to the
 * savings bank's methodology. A constructor lays out sections and sub-frames from top to bottom,
 * attaches the handlers and ends with FinishKindFrame, which runs InitFrameParams and then loads
 * the stored values. InitFrameParams sets the adjustment frames from a table indexed by decree
 * code, and SavingsBankPart may then replace part of the result. Later changes come back through
 * the handlers, where a load flag tells stored values from a user's choice. The hall and the
 * garage are variants chosen by a flag in their base class.
 */
#include "BuildingFrames.h"

#include "AditionalFrame.h"
#include "AdjustmentFrames.h"
#include "BuildingMethods.h"
#include "BuildingTables.h"
#include "Catalogue.h"
#include "FrameRows.h"
#include "HouseTables.h"
#include "KPFrame.h"
#include "Method.h"
#include "Object.h"
#include "Objekt4Multi.h"
#include "ObjektWindow.h"
#include "OstatniStavbyFrame.h"
#include "PristavbyFrame.h"
#include "Review.h"
#include "TextEditorFrame.h"
#include "VXButton.h"
#include "VXCheckBox.h"
#include "VXConfig.h"
#include "VXDataObject.h"
#include "VXDoubleEdit.h"
#include "VXForm.h"
#include "VXGroupBox.h"
#include "VXIntEdit.h"
#include "VXPageControl.h"
#include "VXRichText.h"
#include "VXScrollBox.h"
#include "VXSelection.h"
#include "VynosAdminFrame.h"
#include "WindowHelpers.h"

#include <QTabBar>
#include <QVBoxLayout>

namespace {

constexpr int kLabelWidth = 175;
constexpr int kChoiceWidth = 420;

// By decree code 1 to 13: monument, Kp mode and correction limit, income part, radon.
constexpr TAdjustmentSetUp kBuilding[13] = {
    {2, 0, 0, 1, 0},   {1, 0, 0, 1, 0},   {1, 0, 0, 2, 1},   {0, 0, 0, 2, 1}, {0, 0, 0, 2, 1},
    {0, 0, 1, 0, 1},   {0, 0, 1, 0, 1},   {0, 0, 2, 0, 1},   {0, 0, 2, 0, 1}, {0, 0, 3, 0, 1},
    {0, 100, 4, 0, 1}, {0, 100, 4, 0, 1}, {0, 100, 4, 0, 1},
};
// Columns as in kBuilding. Code 3, for example, is row 2: monument mode 1, Kp mode 1 with limit 0,
// income part 2, radon 1.
constexpr TAdjustmentSetUp kAncillary[13] = {
    {2, 0, 0, 1, 0}, {1, 0, 0, 1, 0}, {1, 1, 0, 2, 1}, {0, 1, 0, 2, 1}, {0, 2, 0, 2, 1},
    {0, 2, 1, 0, 1}, {0, 2, 1, 0, 1}, {0, 2, 2, 0, 1}, {0, 2, 2, 0, 1}, {0, 2, 3, 0, 1},
    {0, 2, 4, 0, 1}, {0, 2, 4, 0, 1}, {0, 2, 4, 0, 1},
};

constexpr uint32_t kAnalytic = 2;

// For lists that do not depend on the decree. The lambda keeps only the pointer, so the table must
// outlive the selection; the const_cast is there because SetParams takes a non-const pointer.
void FixedTable(TVXSelection* choice, const SelItem* table) {
    choice->OnSetParams = [table](TVXSelection* s) { s->SetParams(const_cast<SelItem*>(table)); };
}

} // namespace

// Decree codes count from 1 and rows from 0, so code 13 gives row 12. A code outside 1 to 13 falls
// back to the first row instead of reading past the table.
const TAdjustmentSetUp& BuildingAdjustments(uint8_t code) {
    return kBuilding[code >= 1 && code <= 13 ? code - 1 : 0];
}

const TAdjustmentSetUp& AncillaryAdjustments(uint8_t code) {
    return kAncillary[code >= 1 && code <= 13 ? code - 1 : 0];
}

// Asks GetControlReview first, then climbs the component owners to the nearest object window. The
// search ends at that window even if it has neither a method nor an object, so the result can be
// null and callers have to test it.
TVXReview* GetFrameReview(QWidget* frame) {
    if (TVXReview* review = GetControlReview(frame)) return review;
    for (TVXComponent* c = VXComponentOf(frame); c; c = c->Owner()) {
        TVXMethod* m = nullptr;
        TVXObject* o = nullptr;
        if (auto* window = dynamic_cast<IObjektWindow*>(c)) {
            m = window->Method();
            o = window->Object();
        } else if (auto* multi = dynamic_cast<TFObjekt4Multi*>(c)) {
            m = multi->Method();
            o = multi->Object();
        } else {
            continue;
        }
        // The method's TVXReview takes precedence; the object's is used only when there is no
        // method or the method has none.
        return m && m->Review ? m->Review : o ? o->Review : nullptr;
    }
    return nullptr;
}

// ---- what every kind frame shares

TFKVAKindFrame::TFKVAKindFrame(TVXComponent* owner, QWidget* parent, uint16_t context)
    : TFKVAMainFrame(owner, parent), context_(context) {
    // The frame takes the record its window reserved before its sub-frames bind to its parts.
    Loaded();
    VXScrollBox1->setWidgetResizable(true);
    content_ = VXScrollBox1->Content();
    stack_ = new QVBoxLayout(content_);
    // Gives the content the minimum size of its sections, so the scroll box scrolls in a small
    // window instead of squeezing them.
    stack_->setSizeConstraint(QLayout::SetMinimumSize);
    stack_->setContentsMargins(0, 0, 0, 0);
    stack_->setSpacing(0);

    FTextEditorFrame1->VXRichText1->Reference = "Description";
    FTextEditorFrame1->VXRichText1->DataObjectType = dotExtra;
    FTextEditorFrame1->VXRichText1->OnGetContext = [this](TVXRichText* s, uint16_t& c) {
        FTextEditorFrame1VXRichText1GetContext(s, c);
    };
    FTextEditorFrame1->FinishLoading();
    FTextEditorFrame1->show();
}

TFKVAKindFrame::~TFKVAKindFrame() = default;

// Sections appear on screen in the order they are added, because each goes to the end of the
// stack. The layout made here is the one AddRow later puts rows into.
TVXPanel* TFKVAKindFrame::AddSection(const char* name) {
    auto* section = new TVXPanel(content_, this);
    section->setObjectName(name);
    section->BevelOuter = bvNone;
    auto* lines = new QVBoxLayout(section);
    lines->setContentsMargins(0, 2, 0, 2);
    lines->setSpacing(0);
    stack_->addWidget(section);
    return section;
}

TVXPanel* TFKVAKindFrame::AddRow(TVXPanel* section, const char* name) {
    TVXPanel* row = MakeRowPanel(section, this, name);
    section->layout()->addWidget(row);
    return row;
}

// Builds one complete row of caption and selection. The item names the record field the selection
// edits, and intType the integer type it is stored in. Pass labelOut when the row may be hidden
// later, since the caption has to be hidden separately, as with VXLabel9 and the truss choice.
TVXSelection* TFKVAKindFrame::AddChoice(TVXPanel* row, const char* label, const char* name, const char* item,
                                        uint8_t intType, TVXLabel** labelOut, const char* labelName) {
    TVXLabel* l = AddRowLabel(row, this, label, labelName);
    l->setFixedWidth(kLabelWidth);
    if (labelOut) *labelOut = l;
    auto* choice = new TVXSelection(row, this);
    choice->setObjectName(name);
    choice->Reference = item;
    choice->IntType = static_cast<TVXSelection::eSelectionIntType>(intType);
    AddToRow(row, choice, kChoiceWidth);
    EndRow(row);
    return choice;
}

// The caption speaks of a building without foundations, but the value lives in the item "Stavba
// movita". The decree code decides in InitFrameParams whether the box is offered.
void TFKVAKindFrame::AddBezZakladu(TVXPanel* section) {
    TVXPanel* row = AddRow(section, "VXPanelBezZakladu");
    VXCheckBox2 = new TVXCheckBox(row, this);
    VXCheckBox2->setObjectName("VXCheckBox2");
    VXCheckBox2->Reference = "Stavba movita";
    VXCheckBox2->setText(QString::fromUtf8("Stavba bez základů"));
    AddToRow(row, VXCheckBox2);
    EndRow(row);
}

// Must be the last call of the constructor that lays out the concrete kind. InitFrameParams is
// reached virtually, and during construction a virtual call goes no further than the class whose
// constructor is running. Called from the base constructor, it would miss the kind's own version
// and run before its sub-frames exist.
void TFKVAKindFrame::FinishKindFrame() {
    stack_->addStretch(1);
    FOpotrebeniFrame1->VXSelection1->OnChangeData = [this](TVXSelection* s, uint32_t v, bool onLoad) {
        FOpotrebeniFrame1VXSelection1ChangeData(s, v, onLoad);
    };
    // The set-up first, then the controls report their stored values, as when the object window
    // fills a frame it has made.
    if (TVXComponent* owner = Owner(); owner && owner->Tag == TAG_VX_FORM)
        if (TVXForm* form = owner->AsForm()) InitFrameParams(form->FrameParam);
    TVXCustomFrame::FinishLoading();
    // The analytic wear tab follows the stored wear method.
    FOpotrebeniFrame1->VXSelection1->ChangeData(true);
}

// Passes one table row to the adjustment frames, which must have been added by then; only
// FVynosAdminFrame1 may be null. Runs before SavingsBankPart, which may replace the Kp settings.
void TFKVAKindFrame::SetUpAdjustments(const TAdjustmentSetUp& s) {
    FKPamatkaFrame1->SetMode(s.Pamatka);
    FKPFrame1->InitFrameParams(s.KpMode, s.KpLimit);
    if (FVynosAdminFrame1) FVynosAdminFrame1->InitFrameParams(s.Vynos);
    FRadonFrame1->SetMode(s.Radon);
    FVPodilFrame1->InitFrameParams(0xFF);
}

void TFKVAKindFrame::ShowTab(QWidget* page, bool shown) {
    // A null page, or one that is not in the page control, gives -1 and the call does nothing, so
    // callers need not know which tabs a kind has.
    const int i = page ? VXPageControl1->indexOf(page) : -1;
    if (i >= 0) VXPageControl1->setTabVisible(i, shown);
}

void TFKVAKindFrame::FOpotrebeniFrame1VXSelection1ChangeData(TVXSelection*, uint32_t value, bool onLoad) {
    // The wear frame's own binding acts on a user's choice only.
    if (!onLoad) FOpotrebeniFrame1->VXSelection1ChangeData(value);
    // Runs for loading too, so the tab matches the stored method as soon as the form opens.
    ShowTab(TabSheet4, value == kAnalytic);
}

void TFKVAKindFrame::FTextEditorFrame1VXRichText1GetContext(TVXRichText*, uint16_t& context) {
    context = context_;
}

// ---- frames with floors, additional data and the take-over command

TFBuildingKindFrame::TFBuildingKindFrame(TVXComponent* owner, QWidget* parent, uint16_t context)
    : TFKVAKindFrame(owner, parent, context) {
    AddOstatniStavbyTab();
}

void TFBuildingKindFrame::AddOstatniStavbyTab() {
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName("TabSheet2");
    auto* l = new QVBoxLayout(TabSheet2);
    l->setContentsMargins(0, 0, 0, 0);
    VXScrollBox2 = new TVXScrollBox(this, TabSheet2);
    VXScrollBox2->setObjectName("VXScrollBox2");
    VXScrollBox2->setWidgetResizable(true);
    l->addWidget(VXScrollBox2);
    auto* list = new QVBoxLayout(VXScrollBox2->Content());
    list->setContentsMargins(4, 4, 4, 4);
    FOstatniStavbyFrame1 = new TFOstatniStavbyFrame(this, VXScrollBox2->Content());
    FOstatniStavbyFrame1->setObjectName("FOstatniStavbyFrame1");
    list->addWidget(FOstatniStavbyFrame1);
    list->addStretch(1);
    const int at = VXPageControl1->AddPage(TabSheet2, QString::fromUtf8("Ostatní stavby"));
    // Moves the new page to index 1, the second tab. This shifts the pages behind it, so a
    // remembered index would go stale, while the lookup by widget in ShowTab still works.
    VXPageControl1->tabBar()->moveTab(at, 1);
}

void TFBuildingKindFrame::AddTakeOverButton(TVXPanel* section) {
    TVXPanel* row = AddRow(section);
    VXButton1 = new TVXButton(row, this);
    VXButton1->setObjectName("VXButton1");
    VXButton1->setText(QString::fromUtf8("Převzít data ze stávajícího stavu"));
    AddToRow(row, VXButton1);
    EndRow(row);
    VXButton1->hide();
    VXButton1->OnClick = [this](TVXButton*) { VXButton1Click(); };
}

// A kind frame must call this and AddAditional2 before FinishKindFrame, because SavingsBankPart
// uses both frames without a null test.
void TFBuildingKindFrame::AddAditional() {
    AddFrame(FAditionalFrame1, "FAditionalFrame1");
}

void TFBuildingKindFrame::AddAditional2() {
    AddFrame(FAditional2Frame1, "FAditional2Frame1");
}

void TFBuildingKindFrame::VXButton1Click() {
    // Without a source method TakeOverInput gets null for both arguments. The controls are
    // refreshed only when it returns true, since the data then changed in the record behind them.
    TVXReview* review = GetFrameReview(this);
    TVXMethod* source = review ? TakeOverMethod(review) : nullptr;
    if (TakeOverInput(source ? Record() : nullptr, source)) GetDataAll(this);
}

// Ties the truss choice to the attic choice. With value 0 the user picks the truss; any other
// value hides that choice and fixes "Krov" at 1, during loading as well.
void TFBuildingKindFrame::VXSelection3ChangeData(TVXSelection*, uint32_t value, bool) {
    if (value == 0) {
        VXLabel9->show();
        VXSelection4->show();
        return;
    }
    // An attic needs a truss that allows it.
    VXLabel9->hide();
    VXSelection4->hide();
    if (TVXDataObject* r = Record()) r->SetByte("Krov", 1);
    VXSelection4->GetData();
    // Reported as a user's change and not as loading, so the kind's own truss handler passes the
    // forced value on with onLoad false.
    VXSelection4->ChangeData(false);
}

// Applies what the savings bank's methodology changes, and therefore runs after the decree
// settings it may replace. Outside methodology 256 the additional frames and the tab of other
// buildings are hidden; inside it the frames are set up from the parameters of an interface item.
void TFBuildingKindFrame::SavingsBankPart(VyhlaskaCode d, TBankPart part) {
    if (part == TBankPart::Cottage && VyhlaskaIsBank(d)) {
        FKPFrame1->InitFrameParams(0, 0);
        FOpotrebeniFrame1->SetMode(4, d);
        ShowTab(TabSheet2, true);
    }
    TVXReview* review = GetFrameReview(this);
    if (!review || !review->Methodology || review->Methodology->Id != 256) {
        FAditionalFrame1->hide();
        FAditional2Frame1->hide();
        ShowTab(TabSheet2, false);
        // An ancillary building has already chosen its wear mode by decree code, so only the other
        // kinds are set here.
        if (part != TBankPart::Ancillary) FOpotrebeniFrame1->SetMode(2, d);
        return;
    }
    TVXDataObject* r = Record();
    const bool future = r && r->GetBool("Is FullFuture");
    // Item 17 serves a record with "Is FullFuture" set, item 16 the rest. If the item is not
    // found, both parameters fall back to 0.
    const TVXReviewInterfaceItem* item = review->FindInterfaceItem(future ? 17 : 16);
    VXButton1->setVisible(future);
    const int32_t i1 = item ? item->FrameParam1 : 0;
    const int32_t i2 = item ? item->FrameParam2 : 0;
    FAditionalFrame1->InitFrameParams(i1, i2);
    // The second parameter doubles as the budget mode: 0 offers the check box, 3 hides the whole
    // panel. The first is the property type that decides whether the house type is shown.
    FAditional2Frame1->InitFrameParams(static_cast<uint8_t>(i2));
    if (part == TBankPart::Cottage) return;
    if (part == TBankPart::Full) {
        FKPFrame1->InitFrameParams(0, 0);
        FOpotrebeniFrame1->SetMode(4, d);
    }
    ShowTab(TabSheet2, true);
}

// ---- building and hall

TFBudovaFrame::TFBudovaFrame(TVXComponent* owner, QWidget* parent) : TFBudovaFrame(owner, parent, false) {}

// Builds both the building and the hall. The difference has to be a constructor flag and not an
// override in TFHalaFrame, because FinishKindFrame runs here, before TFHalaFrame's own part
// exists, and would not reach such an override.
TFBudovaFrame::TFBudovaFrame(TVXComponent* owner, QWidget* parent, bool hall)
    : TFBuildingKindFrame(owner, parent, hall ? 2 : 1), hall_(hall) {
    setObjectName(hall ? "FHalaFrame" : "FBudovaFrame");
    VXPanel1 = AddSection("VXPanel1");
    VXSelection1 = AddChoice(AddRow(VXPanel1), "Účel užití:", "VXSelection1", "Typ", TVXSelection::itDWord);
    VXSelection2 =
        AddChoice(AddRow(VXPanel1), "Konstrukce:", "VXSelection2", "Konstrukce", TVXSelection::itByte);
    AddTakeOverButton(VXPanel1);
    AddExtensionsAndFloors();
    BezZakladuPanel = AddSection("BezZakladuPanel");
    AddBezZakladu(BezZakladuPanel);
    AddAditional();
    if (hall) {
        AddFrame(FKPFrame1, "FKPFrame1");
        AddFrame(FKPamatkaFrame1, "FKPamatkaFrame1");
    } else {
        AddFrame(FKPamatkaFrame1, "FKPamatkaFrame1");
        AddFrame(FKPFrame1, "FKPFrame1");
    }
    AddFrame(FOpotrebeniFrame1, "FOpotrebeniFrame1");
    AddAditional2();
    AddFrame(FVynosAdminFrame1, "FVynosAdminFrame1");
    AddFrame(FRadonFrame1, "FRadonFrame1");
    AddFrame(FVPodilFrame1, "FVPodilFrame1");

    // Attached before FinishKindFrame, so that the values reported during loading already reach
    // them.
    VXSelection1->OnSetParams = [this](TVXSelection* s) { VXSelection1SetParams(s); };
    VXSelection2->OnSetParams = [this](TVXSelection* s) { VXSelection2SetParams(s); };
    VXSelection1->OnChangeData = [this](TVXSelection* s, uint32_t v, bool onLoad) {
        VXSelection1ChangeData(s, v, onLoad);
    };
    BindFloors(!hall, false);
    FinishKindFrame();
}

uint8_t TFBudovaFrame::InitCategory() {
    FConstCount = hall_ ? 25 : 26;
    return hall_ ? 1 : 0;
}

// Ignores the parameter and works from the decree given by Vyhlaska. The order counts: the decree
// settings come first, SavingsBankPart may then replace the Kp and wear settings, and the closing
// GetData fills the group box once everything is set up.
void TFBudovaFrame::InitFrameParams(uint8_t) {
    const VyhlaskaCode d = Vyhlaska();
    const uint8_t c = Code(d);
    RebuildKonstrukce();
    if (InDecrees(d)) {
        SetUpAdjustments(BuildingAdjustments(c));
        VXCheckBox2->setVisible(c != 9 && c != 10);
    }
    SavingsBankPart(d, TBankPart::Full);
    VXGroupBox1->GetData();
}

// The purpose list depends on the decree, so it is fetched each time the selection asks rather
// than fixed once.
void TFBudovaFrame::VXSelection1SetParams(TVXSelection* sender) {
    const VyhlaskaCode d = Vyhlaska();
    sender->SetParams(const_cast<SelItem*>(hall_ ? HalaUcelItems(d) : BudovaUcelItems(d, false)));
}

void TFBudovaFrame::VXSelection2SetParams(TVXSelection* sender) {
    sender->SetParams(const_cast<SelItem*>(HalaStenyItems()));
}

void TFBudovaFrame::VXSelection1ChangeData(TVXSelection*, uint32_t, bool onLoad) {
    UpdatePodily(onLoad);
    // The Ki classes follow the purpose.
    FKPFrame1->VXSelection2->UpdateParams();
    FKPFrame1->VXSelection2->SetFirst(true);
}

void TFBudovaFrame::FAditionalFrame1VXButton6Click() {
    FAditionalFrame1->VXButton6Click();
}

TVXMethod* TFBudovaFrame::TakeOverMethod(TVXReview* review) {
    return hall_ ? FindFirstMethodOfKind(review, 1) : FindFirstBuildingMethod(review);
}

TFHalaFrame::TFHalaFrame(TVXComponent* owner, QWidget* parent) : TFBudovaFrame(owner, parent, true) {}

// ---- family house

TFDomekFrame::TFDomekFrame(TVXComponent* owner, QWidget* parent) : TFBuildingKindFrame(owner, parent, 5) {
    // The numbers in the names do not carry over between kinds: VXSelection1 is the roof here but
    // the walls of a cottage. The captions VXLabel8 and VXLabel11 are kept because their rows can
    // be hidden later.
    setObjectName("FDomekFrame");
    VXPanel1 = AddSection("VXPanel1");
    VXSelection2 = AddChoice(AddRow(VXPanel1), "Svislá nosná konstrukce:", "VXSelection2", "D konstrukce",
                             TVXSelection::itByte);
    VXSelection3 = AddChoice(AddRow(VXPanel1), "Dům:", "VXSelection3", "Radovy", TVXSelection::itByte,
                             &VXLabel8, "VXLabel8");
    AddTakeOverButton(VXPanel1);
    VXPanel10 = AddSection("VXPanel10");
    VXSelection4 = AddChoice(AddRow(VXPanel10), "Stavba:", "VXSelection4", "Patrovy", TVXSelection::itByte);
    VXSelection5 =
        AddChoice(AddRow(VXPanel10), "Stavba:", "VXSelection5", "Podsklepena", TVXSelection::itByte);
    VXSelection1 = AddChoice(AddRow(VXPanel10), "Stavba:", "VXSelection1", "Strecha", TVXSelection::itByte);
    VXSelection6 = AddChoice(AddRow(VXPanel10), "Stavba:", "VXSelection6", "Podkrovi", TVXSelection::itByte,
                             &VXLabel11, "VXLabel11");
    AddExtensionsAndFloors();
    BezZakladuPanel = AddSection("BezZakladuPanel");
    AddBezZakladu(BezZakladuPanel);
    AddAditional();
    AddFrame(FKPamatkaFrame1, "FKPamatkaFrame1");
    AddFrame(FKPFrame1, "FKPFrame1");
    AddFrame(FOpotrebeniFrame1, "FOpotrebeniFrame1");
    AddAditional2();
    AddFrame(FVynosAdminFrame1, "FVynosAdminFrame1");
    AddFrame(FRadonFrame1, "FRadonFrame1");
    AddFrame(FVPodilFrame1, "FVPodilFrame1");

    VXSelection1->OnSetParams = [this](TVXSelection* s) { VXSelection1SetParams(s); };
    FixedTable(VXSelection2, DomekStenyItems());
    FixedTable(VXSelection3, DomekRadovyItems());
    FixedTable(VXSelection4, DomekPodlaziItems());
    FixedTable(VXSelection5, PodsklepeniItems());
    FixedTable(VXSelection6, PodkroviItems());
    VXSelection1->OnChangeData = [this](TVXSelection* s, uint32_t v, bool onLoad) {
        VXSelection1ChangeData(s, v, onLoad);
    };
    // These three lead to TypeChanged. The choices for "Radovy" and "Podkrovi" get no handler
    // here, and the roof only toggles the attic row.
    for (TVXSelection* typeChoice : {VXSelection2, VXSelection4, VXSelection5})
        typeChoice->OnChangeData = [this](TVXSelection* s, uint32_t v, bool onLoad) {
            VXSelectionChangeData(s, v, onLoad);
        };
    BindFloors(true, false);
    FinishKindFrame();
}

uint8_t TFDomekFrame::InitCategory() {
    FConstCount = 26;
    return 2;
}

void TFDomekFrame::InitFrameParams(uint8_t) {
    const VyhlaskaCode d = Vyhlaska();
    const uint8_t c = Code(d);
    RebuildKonstrukce();
    if (InDecrees(d)) {
        SetUpAdjustments(BuildingAdjustments(c));
        VXCheckBox2->setVisible(c != 9 && c != 10);
    }
    if (c == 13) {
        VXLabel8->hide();
        VXSelection3->hide();
    }
    SavingsBankPart(d, TBankPart::Full);
    VXGroupBox1->GetData();
}

void TFDomekFrame::VXSelection1SetParams(TVXSelection* sender) {
    sender->SetParams(const_cast<SelItem*>(DomekStrechaItems(Vyhlaska())));
}

void TFDomekFrame::VXSelection1ChangeData(TVXSelection*, uint32_t value, bool) {
    // Only roof value 0 offers the attic choice. Hiding it does not touch the stored "Podkrovi"
    // item.
    VXLabel11->setVisible(value == 0);
    VXSelection6->setVisible(value == 0);
}

void TFDomekFrame::VXSelectionChangeData(TVXSelection*, uint32_t, bool onLoad) {
    TypeChanged(onLoad);
}

TVXMethod* TFDomekFrame::TakeOverMethod(TVXReview* review) {
    return FindFirstBuildingMethod(review);
}

// ---- cottage

TFChataFrame::TFChataFrame(TVXComponent* owner, QWidget* parent) : TFBuildingKindFrame(owner, parent, 8) {
    // Here the wear and budget frames stand above the Kp frame, unlike the family house, where Kp
    // comes first.
    setObjectName("FChataFrame");
    VXPanel1 = AddSection("VXPanel1");
    VXSelection1 = AddChoice(AddRow(VXPanel1), "Svislá nosná konstrukce:", "VXSelection1", "D konstrukce",
                             TVXSelection::itByte);
    VXSelection2 =
        AddChoice(AddRow(VXPanel1), "Stavba:", "VXSelection2", "Podsklepena", TVXSelection::itByte);
    VXSelection3 = AddChoice(AddRow(VXPanel1), "Stavba:", "VXSelection3", "Podkrovi", TVXSelection::itByte);
    VXSelection4 = AddChoice(AddRow(VXPanel1), "Krov:", "VXSelection4", "Krov", TVXSelection::itByte,
                             &VXLabel9, "VXLabel9");
    AddTakeOverButton(VXPanel1);
    AddExtensionsAndFloors();
    BezZakladuPanel = AddSection("BezZakladuPanel");
    AddBezZakladu(BezZakladuPanel);
    AddAditional();
    AddFrame(FKPamatkaFrame1, "FKPamatkaFrame1");
    AddFrame(FOpotrebeniFrame1, "FOpotrebeniFrame1");
    AddAditional2();
    AddFrame(FKPFrame1, "FKPFrame1");
    AddFrame(FVynosAdminFrame1, "FVynosAdminFrame1");
    AddFrame(FRadonFrame1, "FRadonFrame1");
    AddFrame(FVPodilFrame1, "FVPodilFrame1");

    FixedTable(VXSelection1, ChataStenyItems());
    FixedTable(VXSelection2, PodsklepeniItems());
    FixedTable(VXSelection3, PodkroviItems());
    FixedTable(VXSelection4, PodkroviMoznostItems());
    // The cellar enters the volume shares as the walls and the truss do.
    for (TVXSelection* typeChoice : {VXSelection1, VXSelection2, VXSelection4})
        typeChoice->OnChangeData = [this](TVXSelection* s, uint32_t v, bool onLoad) {
            VXSelectionChangeData(s, v, onLoad);
        };
    // The attic handler can force the truss and then fires the handler of VXSelection4, so one
    // click may end in VXSelectionChangeData as well.
    VXSelection3->OnChangeData = [this](TVXSelection* s, uint32_t v, bool onLoad) {
        VXSelection3ChangeData(s, v, onLoad);
    };
    BindFloors(true, true);
    FinishKindFrame();
}

uint8_t TFChataFrame::InitCategory() {
    FConstCount = 22;
    return 3;
}

void TFChataFrame::InitFrameParams(uint8_t) {
    const VyhlaskaCode d = Vyhlaska();
    const uint8_t c = Code(d);
    RebuildKonstrukce();
    if (InDecrees(d)) {
        SetUpAdjustments(BuildingAdjustments(c));
        VXCheckBox2->setVisible(c < 9);
    }
    SavingsBankPart(d, TBankPart::Cottage);
    VXGroupBox1->GetData();
}

void TFChataFrame::VXSelectionChangeData(TVXSelection*, uint32_t, bool onLoad) {
    TypeChanged(onLoad);
}

TVXMethod* TFChataFrame::TakeOverMethod(TVXReview* review) {
    return FindFirstMethodOfKind(review, 4);
}

// ---- ancillary building and garage

TFVedlejsiFrame::TFVedlejsiFrame(TVXComponent* owner, QWidget* parent)
    : TFVedlejsiFrame(owner, parent, false) {}

// Shared by ancillary buildings and garages. garage_ is set in the initializer list, so it already
// holds when FinishKindFrame calls InitFrameParams at the end.
TFVedlejsiFrame::TFVedlejsiFrame(TVXComponent* owner, QWidget* parent, bool garage)
    : TFBuildingKindFrame(owner, parent, garage ? 9 : 14), garage_(garage) {
    setObjectName(garage ? "FGarazFrame" : "FVedlejsiFrame");
    VXPanel1 = AddSection("VXPanel1");
    VXSelection1 = AddChoice(AddRow(VXPanel1), "Svislá nosná konstrukce:", "VXSelection1", "D konstrukce",
                             TVXSelection::itByte);
    VXSelection2 =
        AddChoice(AddRow(VXPanel1), "Stavba:", "VXSelection2", "Podsklepena", TVXSelection::itByte);
    VXSelection3 = AddChoice(AddRow(VXPanel1), "Stavba:", "VXSelection3", "Podkrovi", TVXSelection::itByte);
    VXSelection4 = AddChoice(AddRow(VXPanel1), "Krov:", "VXSelection4", "Krov", TVXSelection::itByte,
                             &VXLabel9, "VXLabel9");
    AddTakeOverButton(VXPanel1);
    AddExtensionsAndFloors();
    BezZakladuPanel = AddSection("BezZakladuPanel");
    AddBezZakladu(BezZakladuPanel);
    AddAditional();

    // VybaveniPanel and K4ManualPanel both hold an edit bound to "G vybaveni". InitFrameParams
    // hides the second for decree codes 1 to 5 and the first for 6 to 13, so one of them is left
    // to edit the value.
    VybaveniPanel = AddSection("VybaveniPanel");
    {
        TVXPanel* heading = AddRow(VybaveniPanel);
        TVXLabel* title = AddRowLabel(
            heading, this, garage ? "Standardní vybavení garáží:" : "Standardní vybavení vedlejších staveb:");
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        FitLabel(title);
        EndRow(heading);
        // Position k stands for structure k + 1 in UpdateVybaveniLabels, so the order has to match
        // the description functions. The two lists part at k = 7: the eighth row is "Schodiště"
        // here and "Dveře" for a garage.
        const char* ancillaryRows[12] = {
            "Základy:",        "Obvodové stěny:", "Stropy:", "Krov:", "Krytina:", "Klempířské práce:",
            "Úprava povrchů:", "Schodiště:",      "Dveře:",  "Okna:", "Podlahy:", "Elektroinstalace:"};
        const char* garageRows[12] = {
            "Základy:",        "Obvodové stěny:", "Stropy:", "Krov:",  "Krytina:", "Klempířské práce:",
            "Úprava povrchů:", "Dveře:",          "Okna:",   "Vrata:", "Podlahy:", "Elektroinstalace:"};
        for (int k = 0; k < 12; ++k) {
            TVXPanel* row = AddRow(VybaveniPanel);
            AddRowLabel(row, this, garage ? garageRows[k] : ancillaryRows[k])->setFixedWidth(kLabelWidth);
            const QByteArray name = "VybaveniLabel" + QByteArray::number(k + 1);
            VybaveniLabel[k] = AddRowLabel(row, this, "", name.constData());
            VybaveniLabel[k]->setWordWrap(true);
            VybaveniLabel[k]->setMinimumWidth(420);
            EndRow(row);
        }
        TVXPanel* row = AddRow(VybaveniPanel);
        AddRowLabel(row, this, "Koeficient vybavení stavby:")->setMinimumWidth(kLabelWidth);
        VXDoubleEdit2 = new TVXDoubleEdit(row, this);
        VXDoubleEdit2->setObjectName("VXDoubleEdit2");
        VXDoubleEdit2->Reference = "G vybaveni";
        VXDoubleEdit2->DecimalPlaces = 2;
        AddToRow(row, VXDoubleEdit2, 90);
        EndRow(row);
    }
    K4ManualPanel = AddSection("K4ManualPanel");
    {
        TVXPanel* row = AddRow(K4ManualPanel);
        VXCheckBox4 = new TVXCheckBox(row, this);
        VXCheckBox4->setObjectName("VXCheckBox4");
        VXCheckBox4->Reference = "Is G vybaveni";
        VXCheckBox4->setText(QString::fromUtf8("Zadat koeficient vybavení K4 manuálně"));
        QFont bold = VXCheckBox4->font();
        bold.setBold(true);
        VXCheckBox4->setFont(bold);
        AddToRow(row, VXCheckBox4);
        EndRow(row);
        row = AddRow(K4ManualPanel);
        VXLabel14 = AddRowLabel(row, this, "Koeficient vybavení stavby:", "VXLabel14");
        VXLabel14->setMinimumWidth(kLabelWidth);
        VXDoubleEdit1 = new TVXDoubleEdit(row, this);
        VXDoubleEdit1->setObjectName("VXDoubleEdit1");
        VXDoubleEdit1->Reference = "G vybaveni";
        VXDoubleEdit1->DecimalPlaces = 2;
        AddToRow(row, VXDoubleEdit1, 90);
        EndRow(row);
    }
    AddFrame(FNedostavbaFrame1, "FNedostavbaFrame1");
    AddFrame(FKPamatkaFrame1, "FKPamatkaFrame1");
    AddFrame(FOpotrebeniFrame1, "FOpotrebeniFrame1");
    AddAditional2();
    AddFrame(FKPFrame1, "FKPFrame1");
    AddFrame(FVynosAdminFrame1, "FVynosAdminFrame1");
    AddFrame(FRadonFrame1, "FRadonFrame1");
    AddFrame(FVPodilFrame1, "FVPodilFrame1");

    FixedTable(VXSelection1, garage ? GarazDruhItems() : VedlejsiStenyItems());
    FixedTable(VXSelection2, PodsklepeniItems());
    FixedTable(VXSelection3, PodkroviItems());
    FixedTable(VXSelection4, PodkroviMoznostItems());
    // The cellar enters the volume shares as the walls and the truss do.
    for (TVXSelection* typeChoice : {VXSelection1, VXSelection2, VXSelection4})
        typeChoice->OnChangeData = [this](TVXSelection* s, uint32_t v, bool onLoad) {
            VXSelectionChangeData(s, v, onLoad);
        };
    VXSelection3->OnChangeData = [this](TVXSelection* s, uint32_t v, bool onLoad) {
        VXSelection3ChangeData(s, v, onLoad);
    };
    VXCheckBox4->OnChangeData = [this](TVXCheckBox* s, bool v, bool onLoad) {
        VXCheckBox4ChangeData(s, v, onLoad);
    };
    BindFloors(true, false);
    FinishKindFrame();
}

uint8_t TFVedlejsiFrame::InitCategory() {
    FConstCount = 12;
    return garage_ ? 4 : 9;
}

// The decree code splits the set-up in two: 1 to 5 show the equipment descriptions, 6 to 13 the
// manual K4 entry. Any other code keeps the layout as built and goes straight to SavingsBankPart.
void TFVedlejsiFrame::InitFrameParams(uint8_t) {
    const VyhlaskaCode d = Vyhlaska();
    const uint8_t c = Code(d);
    RebuildKonstrukce();
    if (c >= 1 && c <= 5) {
        UpdateVybaveniLabels();
        FNedostavbaFrame1->SetMode(1);
        if (c == 1) {
            // Directly below "Stavba bez základů".
            Stack()->removeWidget(FNedostavbaFrame1);
            // The index is looked up after the removal, so it counts the stack as it then stands:
            // with the panel at index 3 the frame goes in at 4.
            Stack()->insertWidget(Stack()->indexOf(BezZakladuPanel) + 1, FNedostavbaFrame1);
        }
        SetUpAdjustments(AncillaryAdjustments(c));
        // Within this range only codes 4 and 5 are tested for a bank decree. If it is one, they
        // take wear mode 3 and a Kp set-up of 0, 0 in place of the table row; otherwise wear mode
        // 1 applies.
        if (c >= 4 && VyhlaskaIsBank(d)) {
            FKPFrame1->InitFrameParams(0, 0);
            FOpotrebeniFrame1->SetMode(3, d);
        } else {
            FOpotrebeniFrame1->SetMode(1, d);
        }
        ShowTab(TabSheet3, false);
        ShowTab(TabSheet4, false);
        K4ManualPanel->hide();
        VXCheckBox2->show();
    } else if (c >= 6 && c <= 13) {
        VybaveniPanel->hide();
        FNedostavbaFrame1->SetMode(0);
        SetUpAdjustments(AncillaryAdjustments(c));
        if (VyhlaskaIsBank(d)) {
            FKPFrame1->InitFrameParams(0, 0);
            FOpotrebeniFrame1->SetMode(4, d);
        } else {
            FOpotrebeniFrame1->SetMode(2, d);
        }
        VXCheckBox2->setVisible(c != 9 && c != 10);
    }
    // Ancillary makes SavingsBankPart keep the wear mode and Kp settings chosen above.
    SavingsBankPart(d, TBankPart::Ancillary);
    VXGroupBox1->GetData();
}

void TFVedlejsiFrame::UpdateVybaveniLabels() {
    TVXDataObject* r = Record();
    const VyhlaskaCode d = Vyhlaska();
    // Without a record both codes are 0 and the descriptions are built from that.
    const uint8_t walls = r ? r->GetByte("D konstrukce") : 0;
    const uint8_t truss = r ? r->GetByte("Krov") : 0;
    for (int32_t k = 0; k < 12; ++k) {
        TVXString text;
        if (garage_)
            GarazKonstrukcePopis(text, d, k + 1, walls, truss);
        else
            VedlejsiKonstrukcePopis(text, d, k + 1, walls, truss);
        VybaveniLabel[static_cast<size_t>(k)]->SetText(VXToQString(text));
    }
}

// Codes 1 to 5 only need new descriptions, which depend on walls and truss; 6 to 13 go through
// TypeChanged. For other codes nothing happens.
void TFVedlejsiFrame::VXSelectionChangeData(TVXSelection*, uint32_t, bool onLoad) {
    const uint8_t c = Code(Vyhlaska());
    if (c >= 1 && c <= 5)
        UpdateVybaveniLabels();
    else if (c >= 6 && c <= 13)
        TypeChanged(onLoad);
}

void TFVedlejsiFrame::VXCheckBox4ChangeData(TVXCheckBox*, bool checked, bool) {
    VXLabel14->setVisible(checked);
    VXDoubleEdit1->setVisible(checked);
}

TVXMethod* TFVedlejsiFrame::TakeOverMethod(TVXReview* review) {
    return garage_ ? FindFirstMethodOfKind(review, 6) : FindFirstBuildingMethod(review);
}

// Only passes the flag on: the base constructor finishes the frame, so garage behaviour during
// set-up has to depend on garage_ and not on overrides here.
TFGarazFrame::TFGarazFrame(TVXComponent* owner, QWidget* parent) : TFVedlejsiFrame(owner, parent, true) {}
