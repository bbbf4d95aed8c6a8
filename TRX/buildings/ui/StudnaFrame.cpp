/*
 * Edits the record of a well on a page of panels and sub-frames, with a second page for the
 * description. The constructor builds the controls, ties them to the record's items by reference,
 * binds the handlers, finishes loading and lastly sets the sub-frames' modes by the decree. The
 * selected type then decides which depth and profile rows are visible. Two groups of life spans,
 * for the drilled part and for the pumps, share LifeSpanChanged, which derives the missing values
 * and the wear from any two of age, further life and total.
 */
#include "StudnaFrame.h"

#include "AdjustmentFrames.h"
#include "ControlVyhlaska.h"
#include "FrameRows.h"
#include "KPFrame.h"
#include "ObjectFramePages.h"
#include "Rounding.h"
#include "Structures.h"
#include "TextEditorFrame.h"
#include "VXCheckBox.h"
#include "VXDataObject.h"
#include "VXDoubleEdit.h"
#include "VXForm.h"
#include "VXIntEdit.h"
#include "VXPageControl.h"
#include "VXRichText.h"
#include "VXSelection.h"

#include <QLocale>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Marks a life span that has not been filled in; LifeSpanChanged neither stores it as a new value
// nor calculates with it.
constexpr uint16_t kNotGiven = 65535;
// The first column of the main panel's rows.
constexpr int kLabelWidth = 175;
// The largest life span a 16-bit item holds below the not-given value.
constexpr uint32_t kMostYears = 65534;
// The items of the two life-span groups: age, further life, total life and wear.
constexpr const char* kKombiItems[] = {"Kombi stari", "Kombi predpokl ziv", "Kombi celk ziv",
                                       "Opotrebeni kombi"};
constexpr const char* kPumpItems[] = {"Pumpy stari", "Pumpy predpokl ziv", "Pumpy celk ziv",
                                      "Opotrebeni pump"};

// Adds in 32 bits and caps the result: 65000 + 1000 gives 65534, where 16 bits would wrap to 464.
// The cap also keeps a sum from being taken for kNotGiven.
uint16_t Sum(uint16_t a, uint16_t b) {
    return static_cast<uint16_t>(std::min<uint32_t>(uint32_t{a} + b, kMostYears));
}

TVXIntEdit* YearsEdit(QWidget* parent, TVXComponent* owner, const char* name, const char* item) {
    auto* edit = new TVXIntEdit(parent, owner);
    edit->setObjectName(name);
    edit->Reference = item;
    edit->IntType = itWord;
    // Allows the field to stay empty, since a life span may be unknown.
    edit->allowedNaN = true;
    AddToRow(parent, edit, 60);
    return edit;
}

TVXDoubleEdit* MetresEdit(QWidget* parent, TVXComponent* owner, const char* name, const char* item) {
    auto* edit = new TVXDoubleEdit(parent, owner);
    edit->setObjectName(name);
    edit->Reference = item;
    edit->DecimalPlaces = 2;
    AddToRow(parent, edit, 90);
    return edit;
}

} // namespace

// The items of one life-span group and the controls that show them.
struct TFStudnaFrame::LifeGroup {
    // Four item names, then the three edits in the same order and the label for the wear.
    // KombiGroup and PumpGroup fill the struct by position, so the order of the fields matters.
    const char* age;
    const char* further;
    const char* total;
    const char* wear;
    TVXIntEdit* ageEdit;
    TVXIntEdit* furtherEdit;
    TVXIntEdit* totalEdit;
    TVXLabel* label;
};

TFStudnaFrame::TFStudnaFrame(TVXComponent* owner, QWidget* parent) : TVXFrame(owner, parent) {
    setObjectName("FStudnaFrame");
    // The frame takes the record its window reserved before its sub-frames bind to its parts.
    Loaded();
    const TObjectFramePages pages = MakeObjectFramePages(this, "Zatřídění");
    VXPageControl1 = pages.Pages;
    VXScrollBox1 = pages.ScrollBox;
    QWidget* content = pages.Content;
    QVBoxLayout* stack = pages.Stack;

    MainPanel = AddMainPanel(this, pages);
    // The cast is unchecked: it relies on AddMainPanel giving the panel a vertical box layout.
    auto* main = static_cast<QVBoxLayout*>(MainPanel->layout());

    VXPanel1 = MakeRowPanel(MainPanel, this, "VXPanel1");
    AddRowLabel(VXPanel1, this, "Druh:")->setFixedWidth(kLabelWidth);
    VXSelection1 = new TVXSelection(VXPanel1, this);
    VXSelection1->setObjectName("VXSelection1");
    VXSelection1->Reference = "Typ";
    VXSelection1->IntType = TVXSelection::itByte;
    AddToRow(VXPanel1, VXSelection1, 200);
    EndRow(VXPanel1);

    VXPanel2 = MakeRowPanel(MainPanel, this, "VXPanel2");
    AddRowLabel(VXPanel2, this, "Hloubka studny:")->setFixedWidth(kLabelWidth);
    VXDoubleEdit1 = MetresEdit(VXPanel2, this, "VXDoubleEdit1", "Hloubka");
    AddRowLabel(VXPanel2, this, "m");
    EndRow(VXPanel2);

    VXPanel3 = MakeRowPanel(MainPanel, this, "VXPanel3");
    AddRowLabel(VXPanel3, this, "Hloubka studny celkem:")->setFixedWidth(kLabelWidth);
    // Shows the same item as VXDoubleEdit1. Only one of the two rows is visible at a time,
    // depending on the type of well.
    VXDoubleEdit2 = MetresEdit(VXPanel3, this, "VXDoubleEdit2", "Hloubka");
    AddRowLabel(VXPanel3, this, "m");
    AddRowLabel(VXPanel3, this, "Hloubka kopané části:");
    VXDoubleEdit3 = MetresEdit(VXPanel3, this, "VXDoubleEdit3", "Hloubka kop");
    AddRowLabel(VXPanel3, this, "m");
    EndRow(VXPanel3);
    // Depths are never negative.
    VXRefuseNegative(VXDoubleEdit1, QString::fromUtf8("Hloubka studny"));
    VXRefuseNegative(VXDoubleEdit2, QString::fromUtf8("Hloubka studny celkem"));
    VXRefuseNegative(VXDoubleEdit3, QString::fromUtf8("Hloubka kopané části"));

    VXPanel4 = MakeRowPanel(MainPanel, this, "VXPanel4");
    // Kept in a member because VXSelection1ChangeData changes its text with the type.
    VXLabel8 = AddRowLabel(VXPanel4, this, "Profil vrtané části:", "VXLabel8");
    VXLabel8->setFixedWidth(kLabelWidth);
    VXIntEdit3 = new TVXIntEdit(VXPanel4, this);
    VXIntEdit3->setObjectName("VXIntEdit3");
    VXIntEdit3->Reference = "Prumer";
    VXIntEdit3->IntType = itWord;
    AddToRow(VXPanel4, VXIntEdit3, 90);
    AddRowLabel(VXPanel4, this, "mm");
    EndRow(VXPanel4);

    VXPanel5 = MakeRowPanel(MainPanel, this, "VXPanel5");
    AddRowLabel(VXPanel5, this, "Ruční čerpadlo:")->setFixedWidth(kLabelWidth);
    VXIntEdit4 = new TVXIntEdit(VXPanel5, this);
    VXIntEdit4->setObjectName("VXIntEdit4");
    VXIntEdit4->Reference = "Man pumpa";
    AddToRow(VXPanel5, VXIntEdit4, 50);
    AddRowLabel(VXPanel5, this, "ks");
    AddRowLabel(VXPanel5, this, "Elektrické čerpadlo:");
    VXIntEdit5 = new TVXIntEdit(VXPanel5, this);
    VXIntEdit5->setObjectName("VXIntEdit5");
    VXIntEdit5->Reference = "El pumpa";
    AddToRow(VXPanel5, VXIntEdit5, 50);
    AddRowLabel(VXPanel5, this, "ks");
    VXCheckBox1 = new TVXCheckBox(VXPanel5, this);
    VXCheckBox1->setObjectName("VXCheckBox1");
    VXCheckBox1->Reference = "Slouzi trvale";
    VXCheckBox1->setText(QString::fromUtf8("Studna slouží trvale svému účelu"));
    AddToRow(VXPanel5, VXCheckBox1);
    EndRow(VXPanel5);
    for (QWidget* p : {VXPanel1, VXPanel2, VXPanel3, VXPanel4, VXPanel5})
        main->addWidget(p);

    FKPFrame1 = new TFKPFrame(this, content);
    FKPFrame1->setObjectName("FKPFrame1");
    stack->addWidget(FKPFrame1);
    FKPamatkaFrame1 = new TFKPamatkaFrame(this, content);
    FKPamatkaFrame1->setObjectName("FKPamatkaFrame1");
    stack->addWidget(FKPamatkaFrame1);
    FNedostavbaFrame1 = new TFNedostavbaFrame(this, content);
    FNedostavbaFrame1->setObjectName("FNedostavbaFrame1");
    stack->addWidget(FNedostavbaFrame1);

    // The separate wear of a group: its switch, then the panel of its three life spans.
    auto wearPanel = [this, content](const char* panelName, TVXPanel*& outer, TVXCheckBox*& box,
                                     const char* boxName, const char* boxText, const char* item,
                                     const char* innerName, TVXPanel*& inner, const char* title) {
        // The outer panel, the box and the inner panel come in as references to the frame's
        // members, so one lambda can build both groups. The handlers later show or hide just the
        // inner panel, while the switch stays in view.
        outer = new TVXPanel(content, this);
        outer->setObjectName(panelName);
        outer->BevelOuter = bvNone;
        auto* column = new QVBoxLayout(outer);
        column->setContentsMargins(0, 2, 0, 2);
        column->setSpacing(0);
        TVXPanel* row = MakeRowPanel(outer, this, "");
        box = new TVXCheckBox(row, this);
        box->setObjectName(boxName);
        box->Reference = item;
        box->setText(QString::fromUtf8(boxText));
        AddToRow(row, box);
        EndRow(row);
        column->addWidget(row);
        inner = new TVXPanel(outer, this);
        inner->setObjectName(innerName);
        inner->BevelOuter = bvNone;
        auto* lines = new QVBoxLayout(inner);
        lines->setContentsMargins(16, 0, 0, 0);
        lines->setSpacing(0);
        TVXPanel* heading = MakeRowPanel(inner, this, "");
        AddRowLabel(heading, this, title);
        EndRow(heading);
        lines->addWidget(heading);
        column->addWidget(inner);
        return inner;
    };
    auto lifeRow = [this](TVXPanel* inner, const char* names[3], const char* const items[3],
                          TVXIntEdit* edits[3], const char* labelName) {
        TVXPanel* row = MakeRowPanel(inner, this, "");
        const char* texts[] = {"Stáří:", "Předpokládaná další životnost:", "Celková životnost:"};
        // Edits are returned through the array in the order age, further life, total; the names
        // and items passed in must follow the same order.
        for (int i = 0; i < 3; ++i) {
            AddRowLabel(row, this, texts[i]);
            edits[i] = YearsEdit(row, this, names[i], items[i]);
        }
        EndRow(row);
        inner->layout()->addWidget(row);
        TVXPanel* result = MakeRowPanel(inner, this, "");
        TVXLabel* label = AddRowLabel(result, this, "Opotřebení: 100.00 %", labelName);
        EndRow(result);
        inner->layout()->addWidget(result);
        return label;
    };

    wearPanel("VrtOpotPanel", VrtOpotPanel, VXCheckBox2, "VXCheckBox2",
              "Stanovit opotřebení vrtané části samostatně", "Is opotrebeni kombi", "VXPanel7", VXPanel7,
              "Opotřebení vrtané části studny u kombinovaných studen:");
    {
        // Only the first three entries of kKombiItems get an edit; the fourth, the wear, is
        // calculated and shown in the label.
        const char* names[] = {"VXIntEdit7", "VXIntEdit8", "VXIntEdit9"};
        TVXIntEdit* edits[3];
        OpotrebeniKombiLabel = lifeRow(VXPanel7, names, kKombiItems, edits, "OpotrebeniKombiLabel");
        VXIntEdit7 = edits[0];
        VXIntEdit8 = edits[1];
        VXIntEdit9 = edits[2];
    }
    stack->addWidget(VrtOpotPanel);
    wearPanel("CerpadlaOpotPanel", CerpadlaOpotPanel, VXCheckBox3, "VXCheckBox3",
              "Stanovit opotřebení čerpadel samostatně", "Is opotrebeni pumpy", "VXPanel6", VXPanel6,
              "Opotřebení čerpadel:");
    {
        // The numbers of the pump edits do not run on: 1 is the age, 2 the further life and 6 the
        // total.
        const char* names[] = {"VXIntEdit1", "VXIntEdit2", "VXIntEdit6"};
        TVXIntEdit* edits[3];
        OpotrebeniPumpLabel = lifeRow(VXPanel6, names, kPumpItems, edits, "OpotrebeniPumpLabel");
        VXIntEdit1 = edits[0];
        VXIntEdit2 = edits[1];
        VXIntEdit6 = edits[2];
    }
    stack->addWidget(CerpadlaOpotPanel);

    FOpotrebeniFrame1 = new TFOpotrebeniFrame(this, content);
    FOpotrebeniFrame1->setObjectName("FOpotrebeniFrame1");
    stack->addWidget(FOpotrebeniFrame1);
    FRadonFrame1 = new TFRadonFrame(this, content);
    FRadonFrame1->setObjectName("FRadonFrame1");
    stack->addWidget(FRadonFrame1);
    FVPodilFrame1 = new TFVPodilFrame(this, content);
    FVPodilFrame1->setObjectName("FVPodilFrame1");
    stack->addWidget(FVPodilFrame1);
    stack->addStretch(1);

    FTextEditorFrame1 = AddDescriptionPage(this, VXPageControl1, "Popis");
    FTextEditorFrame1->VXRichText1->OnGetContext = [this](TVXRichText* s, uint16_t& context) {
        FTextEditorFrame1VXRichText1GetContext(s, context);
    };

    VXSelection1->OnSetParams = [this](TVXSelection* s) { VXSelection1SetParams(s); };
    VXSelection1->OnChangeData = [this](TVXSelection*, uint32_t v, bool) { VXSelection1ChangeData(v); };
    VXCheckBox2->OnChangeData = [this](TVXCheckBox*, bool v, bool) { VXCheckBox2ChangeData(v); };
    VXCheckBox3->OnChangeData = [this](TVXCheckBox*, bool v, bool) { VXCheckBox3ChangeData(v); };
    // Pairs each edit with its member, so that one loop can bind all six in the same way.
    const std::pair<TVXIntEdit*, void (TFStudnaFrame::*)(int32_t)> lifeHandlers[] = {
        {VXIntEdit7, &TFStudnaFrame::VXIntEdit7ChangeData},
        {VXIntEdit8, &TFStudnaFrame::VXIntEdit8ChangeData},
        {VXIntEdit9, &TFStudnaFrame::VXIntEdit9ChangeData},
        {VXIntEdit1, &TFStudnaFrame::VXIntEdit1ChangeData},
        {VXIntEdit2, &TFStudnaFrame::VXIntEdit2ChangeData},
        {VXIntEdit6, &TFStudnaFrame::VXIntEdit6ChangeData},
    };
    // The init capture copies the handler, because a C++17 lambda cannot capture a structured
    // binding by name.
    for (const auto& [edit, handler] : lifeHandlers)
        edit->OnChangeData = [this, handler = handler](TVXIntEdit*, int32_t v, bool onLoad) {
            // Values that come from loading are skipped. LifeSpanChanged reloads all three edits
            // itself, and reacting to that would start the calculation anew.
            if (!onLoad) (this->*handler)(v);
        };
    FinishLoading();
    // Runs last, as it sets modes on sub-frames that must exist by then.
    if (TVXForm* form = ::AsForm(Owner())) InitFrameParams(form->FrameParam);
}

// The argument is not used; the decree is read through GetControlVyhlaska.
void TFStudnaFrame::InitFrameParams(uint8_t) {
    const VyhlaskaCode code = GetControlVyhlaska(this);
    // Drops the top bit for the comparisons below, while the full code is kept for VyhlaskaIsBank
    // and the wear frame. The comparisons rely on the decree constants rising in order.
    const uint8_t d = code & 0x7F;
    if (d >= VYHLASKA_178_1994 && d <= VYHLASKA_3_2008) {
        // The earliest decree gives mode 2, those up to 279/1997 mode 1 and later ones mode 0.
        FKPamatkaFrame1->SetMode(d == VYHLASKA_178_1994 ? 2 : d <= VYHLASKA_279_1997 ? 1 : 0);
        FNedostavbaFrame1->SetMode(1);
        if (d <= VYHLASKA_295_1995) {
            FKPFrame1->SetMode(0, 0, 0);
        } else {
            // The last threshold reached wins: a decree from 540/2002 up to, but not including,
            // 640/2004 passes two tests and ends with 2. Below 338/2001 the value stays 0.
            int32_t limit = 0;
            if (d >= VYHLASKA_338_2001) limit = 1;
            if (d >= VYHLASKA_540_2002) limit = 2;
            if (d >= VYHLASKA_640_2004) limit = 3;
            if (d >= VYHLASKA_617_2006) limit = 4;
            FKPFrame1->InitFrameParams(d <= VYHLASKA_127_1999 ? 1 : 2, limit);
        }
        FRadonFrame1->SetMode(d <= VYHLASKA_295_1995 ? 0 : 1);
        FVPodilFrame1->InitFrameParams(0xFF);
    }
    // Comes after the block above, so for a bank code these parameters replace those just given to
    // FKPFrame1.
    if (VyhlaskaIsBank(code)) {
        FKPFrame1->InitFrameParams(0, 0);
        FOpotrebeniFrame1->SetMode(3, code);
    } else {
        FOpotrebeniFrame1->SetMode(1, code);
    }
}

void TFStudnaFrame::VXSelection1SetParams(TVXSelection* sender) {
    // The table is constant and the cast only satisfies the parameter type, so nothing may be
    // written through it.
    sender->SetParams(const_cast<SelItem*>(StudnaTypItems()));
}

void TFStudnaFrame::PlaceAfter(QWidget* panel, QWidget* anchor) {
    auto* stack = static_cast<QVBoxLayout*>(VXScrollBox1->Content()->layout());
    // The panel is taken out before the anchor is looked up, since its removal can shift the
    // anchor. Moving A behind C in A, B, C leaves C at index 1 and inserts A at 2.
    stack->removeWidget(panel);
    stack->insertWidget(stack->indexOf(anchor) + 1, panel);
}

void TFStudnaFrame::VXSelection1ChangeData(uint32_t type) {
    // 255 stands for no choice yet: the first entry is selected instead, and no panel is changed
    // for this value.
    if (type == 255) {
        VXSelection1->SetFirst(false);
        return;
    }
    switch (type) {
    case 0:
        // Type 0 needs only the single depth; the profile and the separate wear of a drilled part
        // are hidden.
        VXPanel3->hide();
        VXPanel4->hide();
        VXPanel2->show();
        VXPanel5->show();
        VrtOpotPanel->hide();
        VXPanel7->hide();
        break;
    case 1:
    case 2:
        // Types 1 and 2 have one depth and a profile that applies to the whole well, hence the
        // other label.
        VXPanel3->hide();
        VXPanel2->show();
        VXLabel8->SetText(QString::fromUtf8("Profil studny:"));
        VXPanel4->show();
        VXPanel5->show();
        VrtOpotPanel->hide();
        VXPanel7->hide();
        break;
    case 3:
        // Type 3 combines a dug and a drilled part: the total depth appears with the dug depth
        // beside it, and the drilled part can have its own wear.
        VXPanel2->hide();
        VXPanel3->show();
        VXLabel8->SetText(QString::fromUtf8("Profil vrtané části:"));
        VXPanel4->show();
        VXPanel5->show();
        // The constructor put this panel above the one for the pumps; here it moves below it.
        // Repeating the move changes nothing.
        PlaceAfter(VrtOpotPanel, CerpadlaOpotPanel);
        VrtOpotPanel->show();
        // A switch already on shows its life spans with the panel.
        VXPanel7->setVisible(VXCheckBox2->isChecked());
        break;
    default:
        break;
    }
    // Both edits show "Hloubka", so the one now visible must pick up what was typed in the other.
    VXDoubleEdit1->GetData();
    VXDoubleEdit2->GetData();
}

void TFStudnaFrame::VXCheckBox2ChangeData(bool checked) {
    VXPanel7->setVisible(checked);
}

void TFStudnaFrame::VXCheckBox3ChangeData(bool checked) {
    VXPanel6->setVisible(checked);
}

TFStudnaFrame::LifeGroup TFStudnaFrame::KombiGroup() const {
    return {kKombiItems[0], kKombiItems[1], kKombiItems[2], kKombiItems[3],
            VXIntEdit7,     VXIntEdit8,     VXIntEdit9,     OpotrebeniKombiLabel};
}

TFStudnaFrame::LifeGroup TFStudnaFrame::PumpGroup() const {
    return {kPumpItems[0], kPumpItems[1], kPumpItems[2], kPumpItems[3],
            VXIntEdit1,    VXIntEdit2,    VXIntEdit6,    OpotrebeniPumpLabel};
}

// Keeps total = age + further after one of the three was edited, then works out the wear. The new
// value always stands unchanged and one of the others gives way; only a sum capped by Sum breaks
// the equation.
void TFStudnaFrame::LifeSpanChanged(const LifeGroup& g, Field field, int32_t value) {
    TVXDataObject* r = DataObject;
    // A cleared field stops here, and the other values stay as they were.
    if (!r || value == kNotGiven) return;
    const auto v = static_cast<uint16_t>(value);
    // The record may still hold the old value of the edited field, so the switch puts v in its
    // place.
    uint16_t age = r->GetWord(g.age), further = r->GetWord(g.further), total = r->GetWord(g.total);
    const auto given = [](uint16_t x) { return x != kNotGiven; };
    switch (field) {
    case Field::Age:
        age = v;
        // A known total takes precedence over the further life: age 30 of 80 leaves 50. An age of
        // 90 raises the total to 90 and leaves 0, so the subtraction cannot go below zero.
        if (given(total)) {
            total = std::max(total, v);
            further = static_cast<uint16_t>(total - v);
        } else if (given(further)) {
            total = Sum(v, further);
        } else {
            // With only one value known nothing can be derived, so nothing is written here.
            return;
        }
        break;
    case Field::Further:
        further = v;
        // Here a known age takes precedence: age 30 and further life 40 make a total of 70. Only
        // without an age is it derived from the total.
        if (given(age)) {
            total = Sum(age, v);
        } else if (given(total)) {
            total = std::max(total, v);
            age = static_cast<uint16_t>(total - v);
        } else {
            return;
        }
        break;
    case Field::Total:
        total = v;
        // The new total is a ceiling for the age: age 50 with total 40 becomes age 40 and further
        // life 0.
        if (given(age)) {
            age = std::min(age, v);
            further = static_cast<uint16_t>(v - age);
        } else if (given(further)) {
            further = std::min(further, v);
            age = static_cast<uint16_t>(v - further);
        } else {
            return;
        }
        break;
    }
    r->SetWord(g.age, age);
    r->SetWord(g.further, further);
    r->SetWord(g.total, total);
    // Age 20 of 60 gives 33.333. A total of 0 would mean dividing by zero and counts as fully
    // worn, 100.
    const double wear = total > 0 ? RoundToDecimals(age * 100.0 / total, 3) : 100.0;
    r->SetDouble(g.wear, wear);
    // The values were written to the record directly, so the edits have to read them again.
    for (TVXIntEdit* edit : {g.ageEdit, g.furtherEdit, g.totalEdit})
        edit->GetData();
    // The label shows two decimals in the format of the locale, while the record keeps three.
    g.label->SetText(QStringLiteral("Opotrebeni: ") + QLocale().toString(wear, 'f', 2) +
                     QStringLiteral(" %"));
}

void TFStudnaFrame::VXIntEdit7ChangeData(int32_t value) {
    LifeSpanChanged(KombiGroup(), Field::Age, value);
}

void TFStudnaFrame::VXIntEdit8ChangeData(int32_t value) {
    LifeSpanChanged(KombiGroup(), Field::Further, value);
}

void TFStudnaFrame::VXIntEdit9ChangeData(int32_t value) {
    LifeSpanChanged(KombiGroup(), Field::Total, value);
}

void TFStudnaFrame::VXIntEdit1ChangeData(int32_t value) {
    LifeSpanChanged(PumpGroup(), Field::Age, value);
}

void TFStudnaFrame::VXIntEdit2ChangeData(int32_t value) {
    LifeSpanChanged(PumpGroup(), Field::Further, value);
}

void TFStudnaFrame::VXIntEdit6ChangeData(int32_t value) {
    LifeSpanChanged(PumpGroup(), Field::Total, value);
}

void TFStudnaFrame::FTextEditorFrame1VXRichText1GetContext(TVXRichText*, uint16_t& context) {
    context = 16;
}
