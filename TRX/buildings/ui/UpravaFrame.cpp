/*
 * Edits one record whose value is a percentage of a price, and keeps price, percentage and value
 * in step. The constructor builds a classification page and a valuation page and attaches the
 * handlers; InitFrameParams then hides the first page and sets the sub-frames by decree. A changed
 * price or percentage arrives as an argument, the other factor is read from the record, and both
 * paths end in SetValue. Clearing the manual switch goes the same way after summing the price from
 * the appraisal's objects. The handlers that write to the record skip calls flagged as loading, so
 * they leave the stored value alone then.
 */
#include "UpravaFrame.h"

#include "AdjustmentFrames.h"
#include "ControlVyhlaska.h"
#include "EngineeringTables.h"
#include "FrameRows.h"
#include "KPFrame.h"
#include "Method.h"
#include "Object.h"
#include "ObjectFramePages.h"
#include "ObjectLists.h"
#include "ObjektWindow.h"
#include "Review.h"
#include "Structures.h"
#include "TextEditorFrame.h"
#include "VXCheckBox.h"
#include "VXDataObject.h"
#include "VXDoubleEdit.h"
#include "VXExpEdit.h"
#include "VXLabel.h"
#include "VXList.h"
#include "VXPageControl.h"
#include "VXRichText.h"
#include "VXScrollBox.h"
#include "VXSelection.h"
#include "VXStringEdit.h"
#include "VXUpDown.h"
#include "WindowHelpers.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr uint16_t kContext = 15;
// Stands in for a part number when the sum covers the whole appraisal; the single-part flag passed
// along with it is then false.
constexpr uint32_t kAllParts = 0xABCD;

QString Q(const char* utf8) {
    return QString::fromUtf8(utf8);
}

TVXLabel* Label(TVXComponent* owner, QWidget* parent, const char* text) {
    auto* label = new TVXLabel(parent, owner);
    label->SetAutoWidth(true);
    label->SetText(Q(text));
    FitLabel(label);
    return label;
}

// The name identifies the widget, while item names the record entry the edit works on. Several
// edits of this frame share one item, so the two differ on purpose.
TVXDoubleEdit* Number(TVXComponent* owner, QWidget* parent, const char* name, const char* item, int decimals,
                      int width = 110) {
    auto* edit = new TVXDoubleEdit(parent, owner);
    edit->setObjectName(name);
    edit->Reference = item;
    edit->SetDecimalPlaces(decimals);
    edit->setFixedWidth(width);
    return edit;
}

// The object of the bundle whose method edits the record.
TVXObject* OwnerOf(TVXList* objects, const TVXDataObject* input) {
    // A record belongs to a method when it is that method's own Input member, so addresses are
    // compared, not contents. A null list counts as empty, and an item that is not a TVXObject
    // gets m = 0 and is passed over.
    for (uint32_t i = 0, n = objects ? objects->Count() : 0; i < n; ++i) {
        auto* object = dynamic_cast<TVXObject*>(objects->GetItem(static_cast<uint16_t>(i)));
        for (uint32_t j = 0, m = object ? object->MethodCount() : 0; j < m; ++j)
            if (TVXMethod* method = object->GetMethod(j); method && &method->Input == input) return object;
    }
    return nullptr;
}

// Membership goes by pointer identity: an equal copy of the object in the other list does not
// count. A null list holds nothing.
bool Holds(TVXList* objects, const TVXObject* object) {
    for (uint32_t i = 0, n = objects ? objects->Count() : 0; i < n; ++i)
        if (objects->GetItem(static_cast<uint16_t>(i)) == object) return true;
    return false;
}

} // namespace

// The order of the steps matters: the record is bound, the controls are made, the handlers
// attached, and only then FinishLoading runs. The controls of the hidden page are still created in
// full, since InitFrameParams and the kind handlers use them without null checks.
TFUpravaFrame::TFUpravaFrame(TVXComponent* owner, QWidget* parent) : TVXFrame(owner, parent) {
    setObjectName("FUpravaFrame");
    // Bound first, so that the sub-frames made below find their records.
    Bind(false);
    // The classification by the decree's items: kept for the stored items, never shown.
    const TObjectFramePages pages = MakeObjectFramePages(this, "Zatřídění:");
    VXPageControl1 = pages.Pages;
    VXScrollBox1 = pages.ScrollBox;
    // The page is the scroll box itself, so both members point to one widget; InitFrameParams
    // looks the tab up through this one.
    TabZatrideni = pages.ScrollBox;
    QWidget* c1 = pages.Content;
    QVBoxLayout* hidden = pages.Stack;
    auto* grid = new QGridLayout();
    VXSelection1 = new TVXSelection(c1, this);
    VXSelection1->setObjectName("VXSelection1");
    VXSelection1->Reference = "Druh";
    VXStringEdit1 = new TVXStringEdit(c1, this);
    VXStringEdit1->setObjectName("VXStringEdit1");
    VXStringEdit1->Reference = "Jednotka";
    VXExpEdit1 = new TVXExpEdit(c1, this);
    VXExpEdit1->setObjectName("VXExpEdit1");
    VXExpEdit1->Reference = "Mnozstvi";
    VXDoubleEdit1 = Number(this, c1, "VXDoubleEdit1", "Jed cena", 2);
    // The quantity and the unit price price the works: neither can be negative.
    VXRefuseNegative(VXExpEdit1, Q("Množství"));
    VXRefuseNegative(VXDoubleEdit1, Q("Jednotková cena"));
    VXCheckBox2 = new TVXCheckBox(c1, this);
    VXCheckBox2->setObjectName("VXCheckBox2");
    // VXCheckBox1 on the valuation page is bound to the same item, where it means a manually
    // entered price. Whatever one box stores is what the other reads.
    VXCheckBox2->Reference = "Stavba movita";
    VXCheckBox2->setText(Q("Stavba bez základů"));
    grid->addWidget(Label(this, c1, "Druh:"), 0, 0);
    grid->addWidget(VXSelection1, 0, 1);
    grid->addWidget(Label(this, c1, "Jednotka:"), 1, 0);
    grid->addWidget(VXStringEdit1, 1, 1);
    grid->addWidget(Label(this, c1, "Množství:"), 2, 0);
    grid->addWidget(VXExpEdit1, 2, 1);
    grid->addWidget(Label(this, c1, "Jednotková cena:"), 3, 0);
    grid->addWidget(VXDoubleEdit1, 3, 1);
    grid->addWidget(VXCheckBox2, 4, 1);
    hidden->addLayout(grid);
    FKPFrame1 = new TFKPFrame(this, c1);
    FNedostavbaFrame1 = new TFNedostavbaFrame(this, c1);
    FKPamatkaFrame1 = new TFKPamatkaFrame(this, c1);
    FRadonFrame1 = new TFRadonFrame(this, c1);
    FVPodilFrame1 = new TFVPodilFrame(this, c1);
    FKPFrame1->setObjectName("FKPFrame1");
    FNedostavbaFrame1->setObjectName("FNedostavbaFrame1");
    FKPamatkaFrame1->setObjectName("FKPamatkaFrame1");
    FRadonFrame1->setObjectName("FRadonFrame1");
    FVPodilFrame1->setObjectName("FVPodilFrame1");
    for (QWidget* w : std::initializer_list<QWidget*>{FKPFrame1, FNedostavbaFrame1, FKPamatkaFrame1,
                                                      FRadonFrame1, FVPodilFrame1})
        hidden->addWidget(w);
    // Starts empty and is filled by VXSelection1ChangeData. It has to exist before the selection
    // reports its first change.
    ZivotnostLabel = Label(this, c1, "");
    ZivotnostLabel->setObjectName("ZivotnostLabel");
    hidden->addWidget(ZivotnostLabel);
    hidden->addWidget(Label(this, c1, "Zjednodušené ocenění: 2,0 až 3,5 % nebo 3,5 až 5,0 % z ceny staveb."));
    auto* percent = new QHBoxLayout();
    VXDoubleEdit3 = Number(this, c1, "VXDoubleEdit3", "Procento", 1, 70);
    // The bounds 2 and 5 enclose both bands named in the label above, 2,0 to 3,5 and 3,5 to 5,0.
    // They hold for this edit only; VXDoubleEdit4 works on the same item with its own limit.
    VXDoubleEdit3->SetMinValue(2);
    VXDoubleEdit3->SetMaxValue(5);
    auto* step = new TVXUpDown(c1, this);
    step->setObjectName("VXUpDown1");
    step->SetAssociate(VXDoubleEdit3);
    step->SetStep(0.1);
    step->setFixedSize(14, VXDoubleEdit3->sizeHint().height());
    VXDoubleEdit7 = Number(this, c1, "VXDoubleEdit7", "Rozestavenost", 2, 70);
    percent->addWidget(Label(this, c1, "Procento:"));
    percent->addWidget(VXDoubleEdit3);
    percent->addWidget(step);
    percent->addWidget(Label(this, c1, "Dokončenost:"));
    percent->addWidget(VXDoubleEdit7);
    percent->addStretch(1);
    hidden->addLayout(percent);
    hidden->addStretch(1);

    // The call hands back the page's layout and fills VXScrollBox2 through the pointer, so the
    // next lines may use it at once.
    QVBoxLayout* stack = AddScrollPage(VXPageControl1, this, Q("Ocenění:"), "VXScrollBox2", &VXScrollBox2);
    TabOceneni = VXScrollBox2;
    QWidget* c2 = VXScrollBox2->Content();
    auto* panel = new TVXPanel(c2, this);
    panel->setObjectName("VXPanel8");
    panel->BevelOuter = bvNone;
    auto* rows = new QGridLayout(panel);
    rows->setContentsMargins(4, 4, 4, 4);
    rows->setHorizontalSpacing(8);
    VXCheckBox1 = new TVXCheckBox(panel, this);
    VXCheckBox1->setObjectName("VXCheckBox1");
    VXCheckBox1->Reference = "Stavba movita";
    VXCheckBox1->setText(Q("Stanovit reprodukční cenu staveb manuálně"));
    VXCheckBox1->SetTextAlignment(taRight);
    rows->addWidget(VXCheckBox1, 0, 0, 1, 4, Qt::AlignLeft | Qt::AlignAbsolute);
    // Shares "Jed cena" with VXDoubleEdit1 of the hidden page. Here the item holds the whole
    // reproduction price of the buildings, not a price per unit.
    VXDoubleEdit6 = Number(this, panel, "VXDoubleEdit6", "Jed cena", 2, 130);
    VXRefuseNegative(VXDoubleEdit6, Q("Reprodukční cena hlavních staveb"));
    rows->addWidget(Label(this, panel, "Reprodukční cena hlavních staveb:"), 1, 0);
    rows->addWidget(VXDoubleEdit6, 1, 1);
    rows->addWidget(Label(this, panel, "Kč"), 1, 2);
    VXDoubleEdit4 = Number(this, panel, "VXDoubleEdit4", "Procento", 2, 70);
    VXDoubleEdit4->SetMaxValue(100);
    VXUpDown2 = new TVXUpDown(panel, this);
    VXUpDown2->setObjectName("VXUpDown2");
    VXUpDown2->SetStep(0.5);
    VXUpDown2->setFixedSize(14, VXDoubleEdit4->sizeHint().height());
    auto* percentCell = new QHBoxLayout();
    percentCell->setSpacing(0);
    percentCell->addWidget(VXDoubleEdit4);
    percentCell->addWidget(VXUpDown2);
    percentCell->addStretch(1);
    rows->addWidget(Label(this, panel, "Procento z ceny staveb:"), 2, 0);
    rows->addLayout(percentCell, 2, 1);
    VXDoubleEdit5 = Number(this, panel, "VXDoubleEdit5", "Cena", 2, 130);
    // The value is a result: SetValue writes it to the record and refreshes this edit, so typing
    // is disabled.
    VXDoubleEdit5->setEnabled(false);
    rows->addWidget(Label(this, panel, "Hodnota venkovních úprav:"), 3, 0);
    rows->addWidget(VXDoubleEdit5, 3, 1);
    rows->addWidget(Label(this, panel, "Kč"), 3, 2);
    rows->setColumnStretch(3, 1);
    stack->addWidget(panel);
    FOpotrebeniFrame1 = new TFOpotrebeniFrame(this, c2);
    FOpotrebeniFrame1->setObjectName("FOpotrebeniFrame1");
    stack->addWidget(FOpotrebeniFrame1);
    stack->addStretch(1);

    FTextEditorFrame1 = AddDescriptionPage(this, VXPageControl1, "Popis:");
    FTextEditorFrame1->VXRichText1->OnGetContext = [this](TVXRichText* s, uint16_t& context) {
        FTextEditorFrame1VXRichText1GetContext(s, context);
    };

    // Attached before FinishLoading, so that changes reported from then on reach the handlers; the
    // onLoad flag lets them tell loading from a user's edit.
    VXCheckBox1->OnChangeData = [this](TVXCheckBox* s, bool v, bool onLoad) {
        VXCheckBox1ChangeData(s, v, onLoad);
    };
    VXDoubleEdit6->OnChangeData = [this](TVXDoubleEdit* s, double v, bool onLoad) {
        VXDoubleEdit6ChangeData(s, v, onLoad);
    };
    VXDoubleEdit4->OnChangeData = [this](TVXDoubleEdit* s, double v, bool onLoad) {
        VXDoubleEdit4ChangeData(s, v, onLoad);
    };
    VXSelection1->OnSetParams = [this](TVXSelection* s) { VXSelection1SetParams(s); };
    VXSelection1->OnChangeData = [this](TVXSelection* s, uint32_t v, bool onLoad) {
        VXSelection1ChangeData(s, v, onLoad);
    };
    FinishLoading();
    InitAsMainFrame(this);
    // Associated once the edit has its place, since the up-down moves to its right edge.
    VXUpDown2->SetAssociate(VXDoubleEdit4);
}

// Sets the frame up for a decree and may run again when the decree changes: everything that
// depends on it is set anew from decree_. The decree found through the control wins over the
// parameter, which serves only when none is found.
void TFUpravaFrame::InitFrameParams(uint8_t param) {
    VXPageControl1->setTabVisible(VXPageControl1->indexOf(TabZatrideni), false);
    VXPageControl1->setCurrentWidget(TabOceneni);
    VyhlaskaCode decree = GetControlVyhlaska(this);
    // A frame not placed in its window yet has only the window's parameter.
    if (decree == VYHLASKA_NONE) decree = param;
    decree_ = decree;
    // The top bit is masked off for the comparisons below, so 0x83 and 0x03 both give code 3. The
    // full value is kept in decree_ and passed on where the bit may matter.
    const uint8_t code = decree & 0x7F;
    if (code >= 1 && code <= 13) {
        // Code 1 gives mode 2, codes 2 and 3 give mode 1, and 4 to 13 give mode 0. For a code
        // outside 1 to 13 these four sub-frames keep the setting they had.
        FKPamatkaFrame1->SetMode(code == 1 ? 2 : code <= 3 ? 1 : 0);
        FNedostavbaFrame1->SetMode(1);
        FRadonFrame1->SetMode(code <= 2 ? 0 : 1);
        FVPodilFrame1->InitFrameParams(0xFF);
    }
    FOpotrebeniFrame1->SetMode(VyhlaskaIsBank(decree) ? 3 : 1, decree);
    // Emptying the list makes VXSelection1SetParams fetch the kinds of the new decree. Without
    // this the kinds of the previous decree would stay in the choice. decree_ must already be set
    // by now.
    kinds_ = TSelItems();
    VXSelection1->UpdateParams();
}

void TFUpravaFrame::SetValue(double price, double percent) {
    if (!DataObject) return;
    // The percentage is in whole per cent: a price of 2 000 000 at 3.5 gives 70 000. No rounding
    // takes place here.
    const double value = price * percent * 0.01;
    // The three items always get the same number from here; a change to one alone would let them
    // drift apart.
    DataObject->SetDouble("NCena", value);
    DataObject->SetDouble("ZCena", value);
    DataObject->SetDouble("Cena", value);
    // The edit reads its item again, so this has to follow the write of "Cena".
    VXDoubleEdit5->GetData();
}

void TFUpravaFrame::VXCheckBox1ChangeData(TVXCheckBox*, bool manual, bool onLoad) {
    // The edit of a newly opened frame stays enabled; only the valuer's switch changes it.
    if (onLoad) return;
    // Switching to manual only unlocks the edit and keeps the last price as a starting point.
    // Switching back locks it and computes the price again, replacing whatever was typed.
    VXDoubleEdit6->setEnabled(manual);
    if (manual || !DataObject) return;
    TVXReview* review = GetControlReview(this);
    // A nonzero "Druh casti" asks for the sum of one part only. It takes effect only if the
    // window's object is known, since the part index comes from that object; otherwise the flag is
    // dropped below.
    bool thisPartOnly = review && review->ReviewData.GetByte("Druh casti") != 0;
    uint32_t part = kAllParts;
    bool future = false;
    TVXObject* self = nullptr;
    IObjektWindow* window = FindOwnerObjektWindow(this);
    TVXObject* windowObject = window ? window->Object() : nullptr;
    if (windowObject) {
        // The future state's objects are those of "ObjectsF".
        future = review && Holds(review->GetObjects("ObjectsF"), windowObject);
        self = windowObject;
    }
    if (windowObject && thisPartOnly)
        part = windowObject->Data.GetDword("Part index");
    else
        thisPartOnly = false;
    // The buildings come from the same state as the edited object, so present and future prices
    // are not mixed. Without a review the list is null.
    TVXList* objects = review ? review->GetObjects(future ? "ObjectsF" : "Objects") : nullptr;
    // With no object from the window, the owner is searched for by the record it edits. That
    // search covers "Objects" only, because future is still false then, and it may end with null.
    if (!self) self = OwnerOf(objects, DataObject);
    // The price is the sum of two groups, taken with the same part, state and object. A new
    // argument or filter has to go into both calls.
    const double price = SumReproductionPrices(objects, part, "SG_OBJEKTY", thisPartOnly, future, self) +
                         SumReproductionPrices(objects, part, "SG_OSTATNI", thisPartOnly, future, self);
    // The price is stored before VXDoubleEdit6 reads it back below. It must also be in the record
    // for later, because a change of the percentage takes the price from there.
    DataObject->SetDouble("Jed cena", price);
    SetValue(price, DataObject->GetDouble("Procento"));
    VXDoubleEdit6->GetData();
}

// The new price comes as the argument and the percentage from the record. With 1 000 000 typed and
// 3 stored, the value becomes 30 000.
void TFUpravaFrame::VXDoubleEdit6ChangeData(TVXDoubleEdit*, double price, bool onLoad) {
    if (onLoad || !DataObject) return;
    SetValue(price, DataObject->GetDouble("Procento"));
}

// The mirror case: the percentage is the argument and the price is read from the record, whether
// it was typed or summed.
void TFUpravaFrame::VXDoubleEdit4ChangeData(TVXDoubleEdit*, double percent, bool onLoad) {
    if (onLoad || !DataObject) return;
    SetValue(DataObject->GetDouble("Jed cena"), percent);
}

void TFUpravaFrame::FTextEditorFrame1VXRichText1GetContext(TVXRichText*, uint16_t& context) {
    context = kContext;
}

void TFUpravaFrame::VXSelection1SetParams(TVXSelection* sender) {
    // The list is fetched on first use and kept in a member, because the selection is given a bare
    // pointer into it. A local list would be gone when this method returns.
    if (!kinds_) kinds_ = UpravaItems(decree_);
    sender->SetParams(const_cast<SelItem*>(kinds_.Items()));
}

void TFUpravaFrame::VXSelection1ChangeData(TVXSelection*, uint32_t kind, bool) {
    // Both limits start at 0, which stands for no known life span and leaves the label empty. One
    // nonzero limit is enough to show it: 20 and 40 give "Životnost: 20 - 40 let". The load flag
    // is ignored, so the label also follows the stored kind.
    int32_t from = 0, to = 0;
    UpravaZivotnost(decree_, kind, from, to);
    ZivotnostLabel->SetText(from || to ? Q("Životnost: %1 - %2 let").arg(from).arg(to) : QString());
}
