/*
 * Builds three rows of check boxes once and then shows or hides whole rows to suit the property
 * group. The boxes keep their state in the bound data items: MakeBox gives a box its bit number,
 * and BindItems gives it the item's name and integer width. The access row and the simple row
 * write to the same connection item, and InitFrameParams shows one of the two for the groups it
 * knows. The constructor has to create the boxes before BindItems runs, because BindItems goes
 * through them without testing for null.
 */
#include "BUZStavNemovitostiFrame.h"

#include "VXLabel.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <initializer_list>

namespace {

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

TVXLabel* Label(QWidget* parent, TVXComponent* owner, const char* text, const char* name = nullptr) {
    auto* l = new TVXLabel(parent, owner);
    if (name) l->setObjectName(name);
    l->SetAutoWidth(true);
    l->SetText(U(text));
    return l;
}

// The box comes back with a bit number but no item. It is not tied to data until BindItems sets
// its Reference and IntType.
TVXCheckBox* MakeBox(QWidget* parent, TVXComponent* owner, const char* name, const char* text, int32_t bit) {
    auto* b = new TVXCheckBox(parent, owner);
    b->setObjectName(name);
    b->BitNr = bit;
    b->setText(U(text));
    b->SetTextAlignment(taRight);
    b->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return b;
}

QWidget* MakePanel(QWidget* parent, const char* name) {
    auto* p = new QWidget(parent);
    p->setObjectName(name);
    return p;
}

// The low byte of a group in its 0xFF000000 form; a bare group number as it is.
uint32_t GroupNumber(uint32_t group) {
    // For example, 0xFF000002 has the full mark in its top byte and gives 2, and a plain 2 also
    // gives 2. A value such as 0x01000002 is returned unchanged and then matches no case in
    // InitFrameParams.
    return (group & 0xFF000000u) == 0xFF000000u ? group & 0xFFu : group;
}

// Shared minimum width of the leading labels, so that the first box starts at about the same place
// in the rows.
constexpr int kLabelWidth = 70;

} // namespace

TFBUZStavNemovitostiFrame::TFBUZStavNemovitostiFrame(TVXComponent* owner, QWidget* parent)
    : TVXFrame(owner, parent) {
    setObjectName("FBUZStavNemovitostiFrame");
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(2);

    LocationPanel = MakePanel(this, "LocationPanel");
    {
        auto* row = new QHBoxLayout(LocationPanel);
        row->setContentsMargins(0, 0, 0, 0);
        PolohaLabel = Label(LocationPanel, this, "Poloha:", "PolohaLabel");
        PolohaLabel->setMinimumWidth(kLabelWidth);
        row->addWidget(PolohaLabel);
        VXCheckBox17 = MakeBox(LocationPanel, this, "VXCheckBox17", "centrum", 0);
        VXCheckBox18 = MakeBox(LocationPanel, this, "VXCheckBox18", "kraj obce", 1);
        VXCheckBox19 = MakeBox(LocationPanel, this, "VXCheckBox19", "bytová zóna", 2);
        VXCheckBox20 = MakeBox(LocationPanel, this, "VXCheckBox20", "průmyslová zóna", 3);
        VXCheckBox21 = MakeBox(LocationPanel, this, "VXCheckBox21", "nákupní zóna", 4);
        VXCheckBox22 = MakeBox(LocationPanel, this, "VXCheckBox22", "ostatní", 5);
        for (TVXCheckBox* b :
             {VXCheckBox17, VXCheckBox18, VXCheckBox19, VXCheckBox20, VXCheckBox21, VXCheckBox22})
            row->addWidget(b);
        row->addStretch(1);
    }
    top->addWidget(LocationPanel);

    AccessPanel = MakePanel(this, "AccessPanel");
    {
        auto* grid = new QGridLayout(AccessPanel);
        grid->setContentsMargins(0, 0, 0, 4);
        grid->setVerticalSpacing(1);
        auto* prijezd = Label(AccessPanel, this, "Příjezd:");
        prijezd->setMinimumWidth(kLabelWidth);
        grid->addWidget(prijezd, 0, 0);
        VXCheckBox31 = MakeBox(AccessPanel, this, "VXCheckBox31", "zpevněná komunikace", 5);
        // Spans columns 1 to 5, the same columns the five connections use below, so this long
        // caption does not widen the first connection's column.
        grid->addWidget(VXCheckBox31, 0, 1, 1, 5, Qt::AlignLeft | Qt::AlignAbsolute);
        grid->addWidget(Label(AccessPanel, this, "Přípojky:"), 1, 0);
        // Each public connection with the mark of the owner's own before it.
        VXCheckBox30 = MakeBox(AccessPanel, this, "VXCheckBox30", "/", 10);
        // An own mark uses its connection's bit plus 10: water is bit 0 and its mark bit 10,
        // electricity is bit 3 and its mark bit 13. A public and an own connection can therefore
        // be stored side by side.
        VXCheckBox7 = MakeBox(AccessPanel, this, "VXCheckBox7", "voda", 0);
        VXCheckBox32 = MakeBox(AccessPanel, this, "VXCheckBox32", "/", 11);
        VXCheckBox8 = MakeBox(AccessPanel, this, "VXCheckBox8", "kanalizace", 1);
        VXCheckBox33 = MakeBox(AccessPanel, this, "VXCheckBox33", "/", 12);
        VXCheckBox9 = MakeBox(AccessPanel, this, "VXCheckBox9", "plyn", 2);
        VXCheckBox34 = MakeBox(AccessPanel, this, "VXCheckBox34", "/", 13);
        VXCheckBox10 = MakeBox(AccessPanel, this, "VXCheckBox10", "elektro", 3);
        VXCheckBox29 = MakeBox(AccessPanel, this, "VXCheckBox29", "telefon", 4);
        const std::initializer_list<std::pair<TVXCheckBox*, TVXCheckBox*>> pairs = {
            {VXCheckBox30, VXCheckBox7},
            {VXCheckBox32, VXCheckBox8},
            {VXCheckBox33, VXCheckBox9},
            {VXCheckBox34, VXCheckBox10},
            {nullptr, VXCheckBox29}};
        int column = 1;
        // The telephone has no own mark, so its pair holds null and the cell gets a single box.
        // The five cells take columns 1 to 5.
        for (const auto& [own, connection] : pairs) {
            auto* cell = new QHBoxLayout;
            cell->setSpacing(2);
            if (own) cell->addWidget(own);
            cell->addWidget(connection);
            grid->addLayout(cell, 1, column++, Qt::AlignLeft);
        }
        auto* note = Label(AccessPanel, this, "(veřejná / vlastní)", "NoteLabel");
        QFont small = note->font();
        small.setPointSizeF(small.pointSizeF() * 0.85);
        note->setFont(small);
        grid->addWidget(note, 2, 1, 1, 5, Qt::AlignLeft);
        // Column 6 holds nothing and takes the spare width, which keeps the connections together
        // on the left.
        grid->setColumnStretch(6, 1);
    }
    top->addWidget(AccessPanel);

    SimplePanel = MakePanel(this, "SimplePanel");
    {
        auto* row = new QHBoxLayout(SimplePanel);
        row->setContentsMargins(0, 0, 0, 0);
        auto* label = Label(SimplePanel, this, "Přípojky:");
        label->setMinimumWidth(kLabelWidth);
        row->addWidget(label);
        // Same bits as the access row, with the paved access road on bit 5 in both. What was
        // ticked in one layout is thus the same data in the other when the property type changes.
        VXCheckBox23 = MakeBox(SimplePanel, this, "VXCheckBox23", "voda", 0);
        VXCheckBox24 = MakeBox(SimplePanel, this, "VXCheckBox24", "kanalizace", 1);
        VXCheckBox25 = MakeBox(SimplePanel, this, "VXCheckBox25", "plyn", 2);
        VXCheckBox26 = MakeBox(SimplePanel, this, "VXCheckBox26", "elektro", 3);
        VXCheckBox27 = MakeBox(SimplePanel, this, "VXCheckBox27", "telefon", 4);
        VXCheckBox28 = MakeBox(SimplePanel, this, "VXCheckBox28", "zpevněný příjezd", 5);
        for (TVXCheckBox* b :
             {VXCheckBox23, VXCheckBox24, VXCheckBox25, VXCheckBox26, VXCheckBox27, VXCheckBox28})
            row->addWidget(b);
        row->addStretch(1);
    }
    top->addWidget(SimplePanel);

    // Word is needed here because the own marks reach bit 13, which a Byte could not hold.
    BindItems("Poloha", "Pripojky", TVXCheckBox::itWord);
    VXCheckBox17->OnChangeData = [this](TVXCheckBox*, bool s, bool l) { VXCheckBox17ChangeData(s, l); };
    VXCheckBox18->OnChangeData = [this](TVXCheckBox*, bool s, bool l) { VXCheckBox18ChangeData(s, l); };
    VXCheckBox22->OnChangeData = [this](TVXCheckBox*, bool s, bool l) { VXCheckBox22ChangeData(s, l); };
    FinishLoading();
    // Set last: a Loaded call that comes earlier stops after the base class's part.
    built_ = true;
}

// After construction the call is passed on to the frame's components. An embedding section that
// has bound other items with BindItems calls this afterwards.
void TFBUZStavNemovitostiFrame::Loaded() {
    TVXFrame::Loaded();
    if (!built_) return;
    for (TVXComponent* c : Components())
        c->Loaded();
}

// Only names and widths are set here; the boxes are not told to reload. The location width is
// fixed at Byte, enough for bits 0 to 5, while the connection width must cover bit 13.
void TFBUZStavNemovitostiFrame::BindItems(const QString& location, const QString& connections,
                                          TVXCheckBox::eIntType connectionType) {
    for (TVXCheckBox* b :
         {VXCheckBox17, VXCheckBox18, VXCheckBox19, VXCheckBox20, VXCheckBox21, VXCheckBox22}) {
        b->Reference = location;
        b->IntType = TVXCheckBox::itByte;
    }
    for (TVXCheckBox* b : {VXCheckBox31, VXCheckBox7, VXCheckBox8, VXCheckBox9, VXCheckBox10, VXCheckBox29,
                           VXCheckBox30, VXCheckBox32, VXCheckBox33, VXCheckBox34, VXCheckBox23, VXCheckBox24,
                           VXCheckBox25, VXCheckBox26, VXCheckBox27, VXCheckBox28}) {
        b->Reference = connections;
        b->IntType = connectionType;
    }
}

// Stores both arguments as given and switches on the plain group number. The unknown groups keep
// the rows as they were, so the result then depends on the previous call.
void TFBUZStavNemovitostiFrame::InitFrameParams(uint32_t group, int32_t mode) {
    Group = group;
    Mode = mode;
    switch (GroupNumber(group)) {
    case 0:
    case 3:
        LocationPanel->show();
        AccessPanel->show();
        SimplePanel->hide();
        break;
    case 1:
        LocationPanel->show();
        AccessPanel->hide();
        SimplePanel->show();
        break;
    case 2:
        LocationPanel->hide();
        AccessPanel->hide();
        SimplePanel->show();
        break;
    default:
        break;
    }
}

// Does nothing while data is loading, so a stored item with several of these bits set is shown as
// it is and is not rewritten.
void TFBUZStavNemovitostiFrame::ClearOthers(TVXCheckBox* a, TVXCheckBox* b, bool onLoad) {
    // The boxes cleared here report their own change: that must not clear the box just set.
    if (onLoad || clearing_) return;
    clearing_ = true;
    a->SetChecked(false);
    b->SetChecked(false);
    clearing_ = false;
}

// The zone boxes on bits 2 to 4 take no part in the exclusion. "centrum" with "bytová zóna" is
// therefore a valid pair and gives 1 + 4 = 5 in the item.
void TFBUZStavNemovitostiFrame::VXCheckBox17ChangeData(bool, bool onLoad) {
    ClearOthers(VXCheckBox18, VXCheckBox22, onLoad);
}

void TFBUZStavNemovitostiFrame::VXCheckBox18ChangeData(bool, bool onLoad) {
    ClearOthers(VXCheckBox17, VXCheckBox22, onLoad);
}

void TFBUZStavNemovitostiFrame::VXCheckBox22ChangeData(bool, bool onLoad) {
    ClearOthers(VXCheckBox17, VXCheckBox18, onLoad);
}
