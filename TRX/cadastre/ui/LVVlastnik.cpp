/*
 * Edits one owner's record through controls bound to its items by name, in one of three panel
 * layouts chosen by the kind of owner. A change of kind, number or share by the user resets the
 * verification, because the cadastre's answer belonged to the former values. Edits of names
 * recompose "Nazev" at once, while the address text is composed on "OK". "OK" first commits the
 * editor in use, then writes both display texts and closes, and FormCloseQuery may still refuse.
 * Code that writes the record directly has to reread the controls afterwards, as they do not
 * follow it here by themselves.
 */
#include "LVVlastnik.h"

#include "KatastrCodes.h"
#include "LVItemValidation.h"
#include "LVItems.h"
#include "VXButton.h"
#include "VXDataObject.h"
#include "VXIntEdit.h"
#include "VXLabel.h"
#include "VXStringEdit.h"
#include "VXValidators.h"
#include "WindowHelpers.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>
#include <string>

using namespace lvitem;

namespace {

// Written by ClearIdentifiers into the index items to mean no index; 0 is not used for that.
constexpr uint32_t kNone = 0xFFFFFFFFu;
constexpr int kLabelWidth = 150;

// The person and company items of both persons that the cadastre returns.
constexpr const char* kPersonItems[] = {"Titul pred", "Jmeno", "Prijmeni", "Ulice", "CP",
                                        "CO",         "Mesto", "PSC",      "Stat"};

// A missing record reads as an empty text. The result is a string of its own, so callers may
// append to it without touching the record.
TVXString Get(TVXDataObject* o, const char* item) {
    return o ? TVXString(o->GetString(item)) : TVXString();
}

QGridLayout* Grid(QWidget* panel) {
    auto* g = new QGridLayout(panel);
    g->setContentsMargins(0, 0, 0, 0);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(4);
    g->setColumnMinimumWidth(0, kLabelWidth);
    return g;
}

// A row of the label and its controls, separated by "/" where two numbers go together.
void Row(QGridLayout* g, int row, TVXLabel* label, std::initializer_list<QWidget*> controls) {
    g->addWidget(label, row, 0);
    auto* h = new QHBoxLayout;
    h->setSpacing(4);
    for (QWidget* w : controls)
        h->addWidget(w);
    // The stretch takes the spare width, so the controls stay at the left in their own widths.
    h->addStretch(1);
    g->addLayout(h, row, 1);
}

// Counts the blanks, not the words: "A B C" gives 2, and two blanks in a row count twice. A null
// text gives 0.
size_t Blanks(const char* text) {
    return text ? static_cast<size_t>(std::count(text, text + std::strlen(text), ' ')) : 0;
}

} // namespace

// Kinds 2 and 1 are answered from a single item; other values are composed as a natural person.
// The title brings its blank and the title after the name its comma just when given: "Ing.", "A",
// "B", "CSc." give "Ing. A B, CSc.".
TVXString LVOwnerDisplayName(TVXDataObject* o) {
    if (!o) return TVXString();
    const uint32_t kind = o->GetDword("TypVlastnictviCode");
    if (kind == 2) return Get(o, "NazevSJM");
    if (kind == 1) return Get(o, "Vlastnik.Spolecnost");
    TVXString name = Get(o, "Vlastnik.Titul pred");
    if (!name.IsEmpty()) name += " ";
    name += Get(o, "Vlastnik.Jmeno");
    name += " ";
    name += Get(o, "Vlastnik.Prijmeni");
    const TVXString after = Get(o, "Vlastnik.Titul za");
    if (!after.IsEmpty()) {
        name += ", ";
        name += after;
    }
    return name;
}

// Built from two halves, street with numbers and postcode with town, each of which may be empty.
// "Dlouhá", "12", "3", "110 00", "Praha" give "Dlouhá 12/3, 110 00 Praha". A joint ownership gets
// an empty text, as does a null record.
TVXString LVOwnerAddress(TVXDataObject* o) {
    if (!o || o->GetDword("TypVlastnictviCode") == 2) return TVXString();
    const TVXString street = Get(o, "Vlastnik.Ulice"), town = Get(o, "Vlastnik.Mesto");
    const TVXString cp = Get(o, "Vlastnik.CP"), co = Get(o, "Vlastnik.CO");
    // Without a street the town takes its place before the number, so the town then stands in both
    // halves: "Lhota 12, 500 00 Lhota".
    TVXString address = street.IsEmpty() ? town : street;
    if (!cp.IsEmpty() || !co.IsEmpty()) address += " ";
    address += cp;
    if (!cp.IsEmpty() && !co.IsEmpty()) address += "/";
    address += co;
    // Parts not given leave no separators behind.
    TVXString postal = Get(o, "Vlastnik.PSC");
    if (!postal.IsEmpty() && !town.IsEmpty()) postal += " ";
    postal += town;
    // The comma needs text on both sides; with one half empty the other stands alone.
    if (!address.IsEmpty() && !postal.IsEmpty()) address += ", ";
    address += postal;
    return address;
}

// Builds the panels, connects the handlers and only then calls Loaded(), so whatever that call
// raises already finds them. The panels are created once; Arrange later just reorders, shows and
// hides them.
TFLVVlastnik::TFLVVlastnik(QWidget* parent, TVXReview* review) : TLVItemForm(parent, review, nullptr) {
    setObjectName("FLVVlastnik");
    setWindowTitle(U("LV - Vlastník"));
    HandleNeeded();
    stack_ = new QVBoxLayout(this);
    stack_->setContentsMargins(10, 10, 10, 10);
    stack_->setSpacing(6);
    // The window is held at the size the layout asks for, so it shrinks and grows with the panels
    // that Arrange shows.
    stack_->setSizeConstraint(QLayout::SetFixedSize);
    const auto panel = [this](const char* name) {
        auto* p = new QWidget(this);
        p->setObjectName(name);
        return p;
    };
    const auto label = [this](QWidget* p, const char* text) { return Label(p, this, nullptr, text); };
    const auto edit = [this](QWidget* p, const char* name, const char* item, int width) {
        return Edit(p, this, name, item, width);
    };

    VXPanel1 = panel("VXPanel1");
    VXSelection1 = Choice(VXPanel1, this, "VXSelection1", "TypVlastnictviCode", 300);
    Row(Grid(VXPanel1), 0, label(VXPanel1, "Typ vlastníka:"), {VXSelection1});

    VXPanel2 = panel("VXPanel2");
    VXStringEdit3 = edit(VXPanel2, "VXStringEdit3", "Vlastnik.ICO", 140);
    Row(Grid(VXPanel2), 0, label(VXPanel2, "IČ:"), {VXStringEdit3});

    VXPanel6 = panel("VXPanel6");
    // Bound to the same item as VXStringEdit3: the record keeps a birth number and a company
    // number in one place. Arrange shows either VXPanel2 or VXPanel6, never both.
    VXStringEdit5 = edit(VXPanel6, "VXStringEdit5", "Vlastnik.ICO", 140);
    VXStringEdit12 = edit(VXPanel6, "VXStringEdit12", "Vlastnik 2.ICO", 140);
    Row(Grid(VXPanel6), 0, label(VXPanel6, "Rodné číslo:"), {VXStringEdit5, VXStringEdit12});

    VXPanel5 = panel("VXPanel5");
    VXIntEdit1 = Share(VXPanel5, this, "VXIntEdit1", "Podil 1");
    VXIntEdit2 = Share(VXPanel5, this, "VXIntEdit2", "Podil 2");
    Row(Grid(VXPanel5), 0, label(VXPanel5, "Vlastnický podíl:"),
        {VXIntEdit1, label(VXPanel5, "/"), VXIntEdit2});

    VXPanel7 = panel("VXPanel7");
    {
        QGridLayout* g = Grid(VXPanel7);
        VXStringEdit2 = edit(VXPanel7, "VXStringEdit2", "Vlastnik.Spolecnost", 330);
        VXStringEdit22 = edit(VXPanel7, "VXStringEdit22", "Vlastnik.Ulice", 200);
        VXStringEdit23 = edit(VXPanel7, "VXStringEdit23", "Vlastnik.CP", 55);
        VXStringEdit24 = edit(VXPanel7, "VXStringEdit24", "Vlastnik.CO", 55);
        VXStringEdit25 = edit(VXPanel7, "VXStringEdit25", "Vlastnik.PSC", 70);
        VXStringEdit26 = edit(VXPanel7, "VXStringEdit26", "Vlastnik.Mesto", 200);
        VXStringEdit29 = edit(VXPanel7, "VXStringEdit29", "Vlastnik.Stat", 200);
        Row(g, 0, label(VXPanel7, "Společnost:"), {VXStringEdit2});
        Row(g, 1, label(VXPanel7, "Ulice č.p./č.o."),
            {VXStringEdit22, VXStringEdit23, label(VXPanel7, "/"), VXStringEdit24});
        Row(g, 2, label(VXPanel7, "PSČ:"), {VXStringEdit25});
        Row(g, 3, label(VXPanel7, "Obec:"), {VXStringEdit26});
        Row(g, 4, label(VXPanel7, "Stát:"), {VXStringEdit29});
    }

    VXPanel8 = panel("VXPanel8");
    VXStringEdit13 = edit(VXPanel8, "VXStringEdit13", "NazevSJM", 330);
    Row(Grid(VXPanel8), 0, label(VXPanel8, "Název SJM:"), {VXStringEdit13});

    // Both persons side by side: the first, and the second of a joint ownership.
    VXPanel4 = panel("VXPanel4");
    {
        QGridLayout* g = Grid(VXPanel4);
        // The edits and their names run in step with kPersonItems, so both lists need its nine
        // entries in its order. The fifth item "CP", for example, gets the width 45 and for the
        // first person lands in VXStringEdit14 with the path "Vlastnik.CP".
        const auto person = [&](const char* prefix, std::initializer_list<TVXStringEdit**> edits,
                                std::initializer_list<const char*> names) {
            auto e = edits.begin();
            auto n = names.begin();
            const int widths[] = {90, 160, 160, 160, 45, 45, 160, 70, 160};
            int i = 0;
            for (const char* item : kPersonItems) {
                const std::string path = std::string(prefix) + "." + item;
                **e = Edit(VXPanel4, this, *n, path.c_str(), widths[i]);
                ++e;
                ++n;
                ++i;
            }
        };
        person("Vlastnik",
               {&VXStringEdit10, &VXStringEdit4, &VXStringEdit6, &VXStringEdit1, &VXStringEdit14,
                &VXStringEdit15, &VXStringEdit16, &VXStringEdit17, &VXStringEdit27},
               {"VXStringEdit10", "VXStringEdit4", "VXStringEdit6", "VXStringEdit1", "VXStringEdit14",
                "VXStringEdit15", "VXStringEdit16", "VXStringEdit17", "VXStringEdit27"});
        person("Vlastnik 2",
               {&VXStringEdit7, &VXStringEdit8, &VXStringEdit9, &VXStringEdit11, &VXStringEdit20,
                &VXStringEdit21, &VXStringEdit18, &VXStringEdit19, &VXStringEdit28},
               {"VXStringEdit7", "VXStringEdit8", "VXStringEdit9", "VXStringEdit11", "VXStringEdit20",
                "VXStringEdit21", "VXStringEdit18", "VXStringEdit19", "VXStringEdit28"});
        // Puts the street and both numbers into one widget, so they fill a single grid cell and
        // can be hidden together for the second person.
        const auto pair = [this](TVXStringEdit* street, TVXStringEdit* cp, TVXStringEdit* co) {
            auto* w = new QWidget(VXPanel4);
            auto* h = new QHBoxLayout(w);
            h->setContentsMargins(0, 0, 0, 0);
            h->setSpacing(4);
            street->setParent(w);
            cp->setParent(w);
            co->setParent(w);
            h->addWidget(street);
            h->addWidget(cp);
            h->addWidget(Label(w, this, nullptr, "/"));
            h->addWidget(co);
            h->addStretch(1);
            return w;
        };
        QWidget* street1 = pair(VXStringEdit1, VXStringEdit14, VXStringEdit15);
        QWidget* street2 = pair(VXStringEdit11, VXStringEdit20, VXStringEdit21);
        TVXLabel* psc2 = Label(VXPanel4, this, "VXLabel19", "PSČ:");
        // The rows on the screen, first person left and second right. Their order is not that of
        // kPersonItems: the town stands above the postcode here.
        const std::pair<const char*, std::pair<QWidget*, QWidget*>> rows[] = {
            {"Titul:", {VXStringEdit10, VXStringEdit7}},   {"Jméno:", {VXStringEdit4, VXStringEdit8}},
            {"Příjmení:", {VXStringEdit6, VXStringEdit9}}, {"Ulice č.p./č.o.", {street1, street2}},
            {"Obec:", {VXStringEdit16, VXStringEdit18}},   {"PSČ:", {VXStringEdit17, VXStringEdit19}},
            {"Stát:", {VXStringEdit27, VXStringEdit28}}};
        int r = 0;
        for (const auto& [text, controls] : rows) {
            g->addWidget(label(VXPanel4, text), r, 0);
            g->addWidget(controls.first, r, 1, Qt::AlignLeft);
            // The row is recognised by its control, not by its number, so rows can be moved
            // without changing this test.
            if (controls.second == VXStringEdit19) {
                // The second person's postcode keeps a label of its own.
                auto* w = new QWidget(VXPanel4);
                auto* h = new QHBoxLayout(w);
                h->setContentsMargins(0, 0, 0, 0);
                psc2->setParent(w);
                VXStringEdit19->setParent(w);
                h->addWidget(psc2);
                h->addWidget(VXStringEdit19);
                h->addStretch(1);
                g->addWidget(w, r, 2, Qt::AlignLeft);
                // The wrapping widget is collected, not the edit alone, so the label disappears
                // together with the postcode.
                SecondPerson.push_back(w);
            } else {
                g->addWidget(controls.second, r, 2, Qt::AlignLeft);
                SecondPerson.push_back(controls.second);
            }
            ++r;
        }
        g->setColumnStretch(3, 1);
    }
    // The second birth number stands on VXPanel6, outside the table above, and has to be added by
    // itself to be hidden with the rest.
    SecondPerson.push_back(VXStringEdit12);

    VXPanel3 = MakeButtonPanel(this, "VXPanel3", "VXButton1");
    VXButton1 = OKButton;
    VXButton1->OnClick = [this](TVXButton*) { VXButton1Click(); };
    // The control is disabled and hidden, so this form offers no such choice for an owner.
    Used->setEnabled(false);
    Used->hide();

    // Names and addresses start locked and open through EnableHandEntry. The number edits 3, 5 and
    // 12 are not in AllEdits and stay usable, since the cadastre is searched by them.
    for (TVXStringEdit* e : AllEdits())
        e->setEnabled(false);
    // All panels enter the layout at first; the kind of owner picks from them in Arrange.
    for (QWidget* p : {VXPanel1, VXPanel2, VXPanel6, VXPanel5, VXPanel7, VXPanel8, VXPanel4, VXPanel3})
        stack_->addWidget(p);

    VXSelection1->OnSetParams = [this](TVXSelection*) { VXSelection1SetParams(); };
    VXSelection1->OnChangeData = [this](TVXSelection*, uint32_t v, bool l) { VXSelection1ChangeData(v, l); };
    // These edits feed the display name, so a change in one of them recomposes it. The address
    // edits are left out, because "OK" composes the address.
    for (TVXStringEdit* e : NameEdits())
        e->OnChangeData = [this](TVXStringEdit*, const char*, bool l) { NazevChangeData(l); };
    // A changed number asks for a different owner, so an earlier verification no longer holds.
    for (TVXStringEdit* e : {VXStringEdit3, VXStringEdit5, VXStringEdit12})
        e->OnChangeData = [this](TVXStringEdit*, const char*, bool l) { UnValidated(l); };
    VXStringEdit3->OnValidate = [this](TVXStringEdit*, const char* t, bool& ok, TVXString& m) {
        VXStringEdit3Validate(t, ok, m);
    };
    VXStringEdit5->OnValidate = [this](TVXStringEdit*, const char* t, bool& ok, TVXString& m) {
        VXStringEdit5Validate(t, ok, m);
    };
    VXStringEdit12->OnValidate = [this](TVXStringEdit*, const char* t, bool& ok, TVXString& m) {
        VXStringEdit12Validate(t, ok, m);
    };
    // First and second person share the check of the first name, as they share that of the surname
    // below.
    for (TVXStringEdit* e : {VXStringEdit4, VXStringEdit8})
        e->OnValidate = [this](TVXStringEdit*, const char* t, bool& ok, TVXString& m) {
            VXStringEdit4Validate(t, ok, m);
        };
    for (TVXStringEdit* e : {VXStringEdit6, VXStringEdit9})
        e->OnValidate = [this](TVXStringEdit*, const char* t, bool& ok, TVXString& m) {
            VXStringEdit9Validate(t, ok, m);
        };
    for (TVXIntEdit* e : {VXIntEdit1, VXIntEdit2})
        e->OnChangeData = [this](TVXIntEdit*, int32_t, bool l) { VXIntEditChangeData(l); };
    // Checks the first number by itself; whether it fits the second is tested in FormCloseQuery,
    // when both are final.
    VXIntEdit1->OnValidate = [this](TVXIntEdit*, int32_t v, TVXString& m, bool& ok) {
        VXIntEdit1Validate(v, m, ok);
    };

    Loaded();
    adjustSize();
}

// The table of kinds belongs to the form. It is still null when the selection never asked for it,
// and delete[] accepts that.
TFLVVlastnik::~TFLVVlastnik() {
    delete[] TypyVlastniku;
}

// Titles, first names and surnames of both persons, the company and the name of the joint
// ownership.
std::vector<TVXStringEdit*> TFLVVlastnik::NameEdits() const {
    return {VXStringEdit10, VXStringEdit4, VXStringEdit6, VXStringEdit7,
            VXStringEdit8,  VXStringEdit9, VXStringEdit2, VXStringEdit13};
}

// The edits opened for entry by hand, 26 of the 29. The numbers 3, 5 and 12 are missing on purpose
// of use: they are entered in either mode, so code that means every edit must add them, as
// RefreshControls does.
std::vector<TVXStringEdit*> TFLVVlastnik::AllEdits() const {
    return {VXStringEdit2,  VXStringEdit22, VXStringEdit23, VXStringEdit24, VXStringEdit25, VXStringEdit26,
            VXStringEdit29, VXStringEdit13, VXStringEdit10, VXStringEdit4,  VXStringEdit6,  VXStringEdit1,
            VXStringEdit14, VXStringEdit15, VXStringEdit16, VXStringEdit17, VXStringEdit27, VXStringEdit7,
            VXStringEdit8,  VXStringEdit9,  VXStringEdit11, VXStringEdit20, VXStringEdit21, VXStringEdit18,
            VXStringEdit19, VXStringEdit28};
}

// Kind 0 is a natural person, 1 a company and 2 a joint ownership, which adds VXPanel8 and the
// second person to the layout of kind 0. An unknown kind returns before anything is touched.
void TFLVVlastnik::Arrange(uint32_t kind) {
    std::vector<QWidget*> order;
    switch (kind) {
    case 0:
        order = {VXPanel1, VXPanel6, VXPanel5, VXPanel4, VXPanel3};
        break;
    case 1:
        order = {VXPanel1, VXPanel2, VXPanel5, VXPanel7, VXPanel3};
        break;
    case 2:
        order = {VXPanel1, VXPanel6, VXPanel5, VXPanel8, VXPanel4, VXPanel3};
        break;
    default:
        return;
    }
    // Deleting a layout item frees just the entry in the layout. The panels remain children of the
    // form and can be added again.
    while (QLayoutItem* item = stack_->takeAt(0))
        delete item;
    for (QWidget* p : {VXPanel1, VXPanel2, VXPanel3, VXPanel4, VXPanel5, VXPanel6, VXPanel7, VXPanel8})
        p->hide();
    for (QWidget* p : order) {
        stack_->addWidget(p);
        p->show();
    }
    // Kinds 0 and 2 share VXPanel4 and VXPanel6, so the second person's controls must be switched
    // on each change, not just the panels.
    for (QWidget* w : SecondPerson)
        w->setVisible(kind == 2);
    adjustSize();
}

void TFLVVlastnik::VXSelection1SetParams() {
    // The table is built at the first request and reused afterwards, so it is allocated once per
    // form.
    if (!TypyVlastniku) TypyVlastniku = KatastrCodesToSelItems(TypVlastnikaCodes());
    VXSelection1->SetParams(TypyVlastniku);
}

// The layout follows the kind on loading too, but the record is emptied only when the user changes
// the kind. The number must go then, because the same item would otherwise show a birth number as
// a company number.
void TFLVVlastnik::VXSelection1ChangeData(uint32_t value, bool onLoad) {
    Arrange(value);
    TVXDataObject* o = Item();
    if (onLoad || !o) return;
    for (const char* item :
         {"Vlastnik.ICO", "Vlastnik 2.ICO", "Vlastnik.Spolecnost", "Nazev", "Adresa", "Id"})
        o->SetString(item, TVXString());
    // The share starts again at 1/1, the whole.
    o->SetDword("Podil 1", 1);
    o->SetDword("Podil 2", 1);
    ResetVerification();
    // Comes last, after the record has its new values, since the items above were written past the
    // controls.
    RefreshControls();
}

// Rereads the controls from the record. The three number edits need a loop of their own, as
// AllEdits leaves them out.
void TFLVVlastnik::RefreshControls() {
    for (TVXStringEdit* e : AllEdits())
        e->GetData();
    for (TVXStringEdit* e : {VXStringEdit3, VXStringEdit5, VXStringEdit12})
        e->GetData();
    VXIntEdit1->GetData();
    VXIntEdit2->GetData();
    TLVItemForm::RefreshControls();
}

// Empties the names and addresses of both persons. The numbers and the share stay, so the owner
// can be looked up again without entering them anew.
void TFLVVlastnik::ClearCadastreData() {
    TVXDataObject* o = Item();
    if (!o) return;
    o->SetString("Vlastnik.Spolecnost", TVXString());
    // The item name is joined from both parts: "Vlastnik 2." and "PSC" give "Vlastnik 2.PSC".
    for (const char* person : {"Vlastnik.", "Vlastnik 2."})
        for (const char* item : kPersonItems)
            o->SetString((std::string(person) + item).c_str(), TVXString());
    for (const char* item : {"Adresa", "Adresa 2", "NazevSJM"})
        o->SetString(item, TVXString());
}

// The base class clears first, even without a record; then the three index items get kNone instead
// of 0.
void TFLVVlastnik::ClearIdentifiers() {
    TLVItemForm::ClearIdentifiers();
    if (TVXDataObject* o = Item())
        for (const char* item : {"Idx", "SJMIdx1", "SJMIdx2"})
            o->SetDword(item, kNone);
}

// Touches names and addresses; the kind, the numbers and the share are not affected.
void TFLVVlastnik::EnableHandEntry(bool byHand) {
    for (TVXStringEdit* e : AllEdits())
        e->setEnabled(byHand);
}

// Keeps "Nazev" in step while the user types. For a joint ownership it holds the first person's
// name until "OK" replaces it with "NazevSJM". An unknown kind gives an empty name.
void TFLVVlastnik::NazevChangeData(bool onLoad) {
    TVXDataObject* o = Item();
    if (onLoad || !o) return;
    const uint32_t kind = o->GetDword("TypVlastnictviCode");
    TVXString name;
    if (kind == 0 || kind == 2) {
        name = Get(o, "Vlastnik.Titul pred");
        if (!name.IsEmpty()) name += " ";
        name += Get(o, "Vlastnik.Jmeno");
        if (!name.IsEmpty()) name += " ";
        name += Get(o, "Vlastnik.Prijmeni");
    } else if (kind == 1) {
        name = Get(o, "Vlastnik.Spolecnost");
    }
    o->SetString("Nazev", name);
    // The composed address may no longer belong to the changed owner; "OK" writes it anew.
    o->SetString("Adresa", TVXString());
}

// Loading fills the edits with stored values and must not discard the stored verification.
void TFLVVlastnik::UnValidated(bool onLoad) {
    if (!onLoad) ResetVerification();
}

void TFLVVlastnik::VXIntEditChangeData(bool onLoad) {
    if (!onLoad) ResetVerification();
}

void TFLVVlastnik::VXIntEdit1Validate(int32_t value, TVXString& message, bool& valid) {
    valid = ValidateShareValue(value, message);
}

// Birth and company numbers pass the same check, which is why the handlers of edits 5 and 12 come
// here. A null text is checked as an empty one.
void TFLVVlastnik::VXStringEdit3Validate(const char* text, bool& valid, TVXString& message) {
    valid = ValidateRCICO(TVXString(text ? text : ""), message);
}

void TFLVVlastnik::VXStringEdit5Validate(const char* text, bool& valid, TVXString& message) {
    VXStringEdit3Validate(text, valid, message);
}

void TFLVVlastnik::VXStringEdit12Validate(const char* text, bool& valid, TVXString& message) {
    VXStringEdit3Validate(text, valid, message);
}

// Three blanks mean a fourth word: "A B C" has two and passes, "A B C D" has three and is refused.
// On passing, valid and message keep what the caller put in them.
void TFLVVlastnik::VXStringEdit4Validate(const char* text, bool& valid, TVXString& message) {
    if (Blanks(text) < 3) return;
    valid = false;
    message =
        "Jméno mohou tvořit maximálně 3 slova. Pokud je typ vlastnictví SJM nastavte položku typ vlastníka."_vx;
}

// Same limit as for the first name: a text with fewer than three blanks leaves valid untouched.
void TFLVVlastnik::VXStringEdit9Validate(const char* text, bool& valid, TVXString& message) {
    if (Blanks(text) < 3) return;
    valid = false;
    message =
        "Příjmení mohou tvořit maximálně 3 slova. Pokud je typ vlastnictví SJM nastavte položku typ vlastníka."_vx;
}

bool TFLVVlastnik::VerifyItem(TVXString& error) {
    return ValidateVlastnik(Item(), error, true);
}

void TFLVVlastnik::VXButton1Click() {
    // A text still being typed must reach the record first, or the display texts would be composed
    // from the former value.
    CommitActiveEditor(this);
    if (TVXDataObject* o = Item()) {
        o->SetString("Nazev", LVOwnerDisplayName(o));
        if (o->GetDword("TypVlastnictviCode") == 2)
            o->SetString("Adresa", TVXString());
        else
            o->SetString("Adresa", LVOwnerAddress(o));
    }
    // The texts are already stored when the form asks FormCloseQuery; a refusal leaves them in the
    // record, and the next "OK" composes them again.
    Close();
}

// Returning false keeps the form open after a warning. Without a record there is nothing to check,
// and the form closes.
bool TFLVVlastnik::FormCloseQuery() {
    TVXDataObject* o = Item();
    if (!o) return true;
    // Both numbers are required just for a joint ownership entered by hand; otherwise a missing
    // one does not hold the form.
    if (o->GetDword("TypVlastnictviCode") == 2 && o->GetBool("IsManual") &&
        (Get(o, "Vlastnik.ICO").IsEmpty() || Get(o, "Vlastnik 2.ICO").IsEmpty())) {
        Warn("Při zadávání společného vlastnictví manželů musí být zadány rodná čísla obou manželů.");
        return false;
    }
    // The share is numerator to denominator, so comparing them suffices: 3/4 and 1/1 pass, 5/4 is
    // refused.
    if (o->GetDword("Podil 1") > o->GetDword("Podil 2")) {
        Warn("Hodnota vlastnického podílu musí být nejvýše 1/1");
        return false;
    }
    return true;
}
