/*
 * Classifies where a property lies and derives from it the land prices, the coefficients and the
 * surcharge of farm land. A choice of region, district or municipality runs down to the first area
 * below it, and ApplyArea then points the lexicon at that area and writes what it answers into the
 * record. The lexicon keeps the current area as shared state, so it must be set before anything is
 * read from it. Values go into the record first and the controls reread them with GetData. Loading
 * shows stored values and does not recompute them. The decree decides which lists, classes and
 * controls apply.
 */
#include "PolohaFrame.h"

#include "BuildingLandPrice.h"
#include "ControlVyhlaska.h"
#include "FrameFit.h"
#include "ILexikon.h"
#include "K5.h"
#include "Kp.h"
#include "LexiconChoices.h"
#include "LocationTables.h"
#include "PozemkyLookups.h"
#include "Review.h"
#include "VXBasic.h"
#include "VXCheckBox.h"
#include "VXDataObject.h"
#include "VXDoubleEdit.h"
#include "VXForm.h"
#include "VXGroupBox.h"
#include "VXIntEdit.h"
#include "VXLabel.h"
#include "VXMessageBox.h"
#include "VXScrollBox.h"
#include "VXSelection.h"
#include "VXUpDown.h"
#include "VyhlaskaCode.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLocale>
#include <QVBoxLayout>

#include <cmath>
#include <vector>

namespace {

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Marks no area; ApplyArea and the handlers of the area controls ignore it.
constexpr uint32_t kNoArea = 0xFFFFFFFFu;

// A population not given counts as none in the price classes.
uint32_t KnownPopulation(uint32_t population) {
    return population == STP_POPULATION_NOT_GIVEN ? 0 : population;
}

// Items of the bound record (cp1250 names).
const char* Item(const char* utf8) {
    // The few names with diacritics, converted once each.
    static const TVXString kodKU = Utf8ToVX("Kód KU");
    static const TVXString obyvatel = Utf8ToVX("Počet obyvatel");
    static const TVXString kodObce = Utf8ToVX("Kód obce");
    // Names with diacritics must be given to the record in its own encoding, so the three used
    // here are swapped for converted ones. Other names pass unchanged and therefore have to be
    // plain ASCII. The returned pointers stay valid, because the converted strings are static.
    const QString name = U(utf8);
    if (name == U("Kód KU")) return kodKU.c_str();
    if (name == U("Počet obyvatel")) return obyvatel.c_str();
    if (name == U("Kód obce")) return kodObce.c_str();
    return utf8;
}

TVXLabel* Label(QWidget* parent, TVXComponent* owner, const char* text, const char* name = nullptr) {
    auto* l = new TVXLabel(parent, owner);
    if (name) l->setObjectName(name);
    l->SetText(U(text));
    // The height is fixed from the font, so a label that is still empty, such as the price, keeps
    // its row.
    l->setMinimumHeight(l->fontMetrics().height() + 4);
    return l;
}

// The type has to match the way the item is stored: "Region", "Okres" and "Index K5" are bytes,
// while "Obec", "KU" and "Kód obce" are double words.
TVXSelection* Selection(QWidget* parent, TVXComponent* owner, const char* name, const char* item,
                        TVXSelection::eSelectionIntType type) {
    auto* s = new TVXSelection(parent, owner);
    s->setObjectName(name);
    s->Reference = U(item);
    s->IntType = type;
    return s;
}

// One radio button: the value stored in "Prirazka ZP" and its text.
struct TOption {
    int32_t value;
    const char* caption;
};
// One class of municipality with up to three options; a null caption ends a shorter row.
struct TSurchargeRow {
    const char* label;
    TOption options[3];
};

// The classes of municipality with their surcharge options, by stored value.
const TSurchargeRow kGroup4[] = {
    {"Hlavní město Praha",
     {{1, "vlastní území (560 %)"},
      {2, "všechna k.ú. sousedních obcí (280 %)"},
      {3, "ostatní k.ú. v okolí  do 7 km (140 %)"}}},
    {"Obce nad 250 tis. obyvatel",
     {{4, "vlastní území (320 %)"},
      {5, "všechna k.ú. sousedních obcí (160 %)"},
      {6, "ostatní k.ú. v okolí  do 5 km (80 %)"}}},
    {"Obce s 100 - 250 tis. obyvatel",
     {{7, "vlastní území (240 %)"},
      {8, "všechna k.ú. sousedních obcí (120 %)"},
      {9, "ostatní k.ú. v okolí  do 4 km (60 %)"}}},
    {"Obce s 50 - 100 tis. obyvatel",
     {{10, "vlastní území (200 %)"},
      {11, "všechna k.ú. sousedních obcí (100 %)"},
      {12, "ostatní k.ú. v okolí  do 3 km (50 %)"}}},
    {"Obce s 25 - 50 tis obyvatel",
     {{13, "vlastní území (160 %)"}, {14, "všechna k.ú. sousedních obcí (80 %)"}, {0, nullptr}}},
    {"Obce s 10 - 25 tis. obyvatel",
     {{15, "vlastní území (120 %)"}, {16, "všechna k.ú. sousedních obcí (60 %)"}, {0, nullptr}}},
    {"Obce s 5 - 10 tis. obyvatel",
     {{17, "vlastní území (80 %)"}, {18, "sousední k.ú. (40 %)"}, {0, nullptr}}},
    {"Obce s 2 - 5 tis obyvatel", {{19, "vlastní území (40 %)"}, {20, "sousední k.ú. (20 %)"}, {0, nullptr}}},
};
// Stored in the same item as the values of kGroup4 but numbered differently: 3 means the
// surroundings of Prague up to 7 km there and the own territory of a town over 250 thousand here.
// A stored value can therefore be read only together with the decree.
const TSurchargeRow kGroup3[] = {
    {"Hlavní město Praha", {{1, "vlastní území (560 %)"}, {2, "okolí do 7 km (280 %)"}, {0, nullptr}}},
    {"Obce nad 250 tis. obyvatel",
     {{3, "vlastní území (310 %)"}, {4, "okolí do 5 km (155 %)"}, {0, nullptr}}},
    {"Obce s 100 - 250 tis. obyvatel",
     {{5, "vlastní území (250 %)"}, {6, "okolí do 4 km (125 %)"}, {0, nullptr}}},
    {"Obce s 50 - 100 tis. obyvatel",
     {{7, "vlastní území (200 %)"}, {8, "okolí do 3 km (100 %)"}, {0, nullptr}}},
    {"Obce s 25 - 50 tis obyvatel",
     {{9, "vlastní území (160 %)"}, {10, "okolí do 2 km (80 %)"}, {0, nullptr}}},
    {"Obce s 5 - 25 tis. obyvatel",
     {{11, "vlastní území (130 %)"}, {12, "okolí do 1 km (65 %)"}, {0, nullptr}}},
    {"Obce s 2 - 5 tis obyvatel",
     {{13, "vlastní území (110 %)"}, {14, "sousední katastrální území (55 %)"}, {0, nullptr}}},
};

// Turns a table into a group with a grid row per class and a button per option. The button's Index
// is the value stored, so the numbers in the tables must not be renumbered. A non-null option18
// receives the button of value 18.
template <size_t N>
TVXGroupBox* SurchargeGroup(QWidget* parent, TVXComponent* owner, const char* name,
                            const TSurchargeRow (&rows)[N], TVXRadioButton** option18) {
    auto* group = new TVXGroupBox(parent, owner);
    group->setObjectName(name);
    group->Reference = "Prirazka ZP";
    group->AllowUncheck = true;
    group->setTitle(U("Poloha zemědělského pozemku:"));
    auto* grid = new QGridLayout(group);
    grid->setContentsMargins(8, 18, 8, 6);
    grid->setVerticalSpacing(2);
    for (size_t r = 0; r < N; ++r) {
        grid->addWidget(Label(group, owner, rows[r].label), static_cast<int>(r), 0);
        // Stops at the first option without a caption: the row of 25 to 50 thousand inhabitants
        // gets two buttons, that of Prague in kGroup4 three.
        for (int c = 0; c < 3 && rows[r].options[c].caption; ++c) {
            auto* b = new TVXRadioButton(group, owner);
            // The value makes the name unique within the frame, for example "VXGroupBox4_18".
            b->setObjectName(
                QStringLiteral("%1_%2").arg(QString::fromLatin1(name)).arg(rows[r].options[c].value));
            b->Index = rows[r].options[c].value;
            b->SetText(U(rows[r].options[c].caption));
            grid->addWidget(b, static_cast<int>(r), c + 1);
            if (option18 && b->Index == 18) *option18 = b;
        }
    }
    return group;
}

QWidget* AddPanel(QWidget* parent, const char* name, QBoxLayout* top) {
    auto* p = new QWidget(parent);
    p->setObjectName(name);
    top->addWidget(p);
    return p;
}

} // namespace

// Creates the panels from the top down, connects the handlers and then calls FinishLoading, so
// that whatever it raises finds them connected. What depends on the decree, such as the price
// classes and the visible rows, is set by InitFrameParams.
TFPolohaFrame::TFPolohaFrame(TVXComponent* owner, QWidget* parent) : TVXFrame(owner, parent) {
    setObjectName("FPolohaFrame");
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(8, 8, 8, 8);
    top->setSpacing(4);
    // The frame keeps the size its layout asks for, so hiding a panel also makes the frame
    // smaller.
    top->setSizeConstraint(QLayout::SetFixedSize);

    VXPanel1 = AddPanel(this, "VXPanel1", top);
    {
        auto* l = new QHBoxLayout(VXPanel1);
        l->setContentsMargins(0, 0, 0, 0);
        TVXLabel* title = Label(VXPanel1, this, "Zatřídění polohy nemovitosti pro potřeby ocenění:");
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        l->addWidget(title);
    }

    VXPanel2 = AddPanel(this, "VXPanel2", top);
    {
        auto* g = new QGridLayout(VXPanel2);
        g->setContentsMargins(0, 0, 0, 0);
        g->addWidget(Label(VXPanel2, this, "Kraj:"), 0, 0);
        // The four location selections follow one another; the list of each is taken from the
        // value of the one above it.
        VXSelection4 = Selection(VXPanel2, this, "VXSelection4", "Region", TVXSelection::itByte);
        g->addWidget(VXSelection4, 0, 1, Qt::AlignLeft);
        g->addWidget(Label(VXPanel2, this, "Okres:"), 1, 0);
        VXSelection5 = Selection(VXPanel2, this, "VXSelection5", "Okres", TVXSelection::itByte);
        g->addWidget(VXSelection5, 1, 1, Qt::AlignLeft);
        g->addWidget(Label(VXPanel2, this, "Obec:"), 2, 0);
        VXSelection6 = Selection(VXPanel2, this, "VXSelection6", "Obec", TVXSelection::itDWord);
        g->addWidget(VXSelection6, 2, 1, Qt::AlignLeft);
        g->addWidget(Label(VXPanel2, this, "KU:"), 3, 0);
        VXSelection8 = Selection(VXPanel2, this, "VXSelection8", "KU", TVXSelection::itDWord);
        g->addWidget(VXSelection8, 3, 1, Qt::AlignLeft);
        g->addWidget(Label(VXPanel2, this, "Kód katastrálního území:"), 4, 0);
        VXIntEdit7 = new TVXIntEdit(VXPanel2, this);
        VXIntEdit7->setObjectName("VXIntEdit7");
        VXIntEdit7->Reference = U("Kód KU");
        VXIntEdit7->IntType = itDWord;
        // This is a code, not an amount, so its digits are not grouped.
        VXIntEdit7->UseNrSeparator = false;
        VXIntEdit7->allowedNaN = true;
        VXIntEdit7->setFixedWidth(90);
        g->addWidget(VXIntEdit7, 4, 1, Qt::AlignLeft);
        g->addWidget(Label(VXPanel2, this, "Počet obyvatel:"), 5, 0);
        VXIntEdit6 = new TVXIntEdit(VXPanel2, this);
        VXIntEdit6->setObjectName("VXIntEdit6");
        VXIntEdit6->Reference = U("Počet obyvatel");
        VXIntEdit6->IntType = itDWord;
        // Lets the field stand empty for a population not given.
        VXIntEdit6->allowedNaN = true;
        VXIntEdit6->setFixedWidth(90);
        g->addWidget(VXIntEdit6, 5, 1, Qt::AlignLeft);
        SatelitCheckBox = new TVXCheckBox(VXPanel2, this);
        SatelitCheckBox->setObjectName("SatelitCheckBox");
        SatelitCheckBox->Reference = "Is satelit";
        SatelitCheckBox->setText(
            U("Katastrální území územně odděleno od sídelní části obce územím jiné obce"));
        auto* satelit = new QHBoxLayout;
        satelit->addWidget(SatelitCheckBox);
        satelit->addStretch(1);
        g->addLayout(satelit, 6, 0, 1, 2);
        g->setColumnStretch(1, 1);
    }

    // The check box decides between the text of VXPanel4 and the choice in VXPanel5 or VXPanel7;
    // see SurchargePanels.
    VXPanel3 = AddPanel(this, "VXPanel3", top);
    {
        auto* l = new QHBoxLayout(VXPanel3);
        l->setContentsMargins(0, 0, 0, 0);
        VXCheckBox1 = new TVXCheckBox(VXPanel3, this);
        VXCheckBox1->setObjectName("VXCheckBox1");
        VXCheckBox1->Reference = "Is prirazka ZP";
        VXCheckBox1->setText(U("Automaticky nastavit přirážku zemědělského pozemku"));
        l->addWidget(VXCheckBox1);
        l->addStretch(1);
    }

    VXPanel4 = AddPanel(this, "VXPanel4", top);
    {
        auto* l = new QHBoxLayout(VXPanel4);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(Label(VXPanel4, this, "Poloha zemědělského pozemku:"));
        PrirazkaLabel = Label(VXPanel4, this, "", "PrirazkaLabel");
        l->addWidget(PrirazkaLabel, 1);
    }

    VXPanel5 = AddPanel(this, "VXPanel5", top);
    {
        auto* l = new QVBoxLayout(VXPanel5);
        l->setContentsMargins(0, 0, 0, 0);
        // Option18 is kept because ApplyArea changes the text of that button with the decree.
        VXGroupBox4 = SurchargeGroup(VXPanel5, this, "VXGroupBox4", kGroup4, &Option18);
        l->addWidget(VXGroupBox4);
    }
    VXPanel7 = AddPanel(this, "VXPanel7", top);
    {
        auto* l = new QVBoxLayout(VXPanel7);
        l->setContentsMargins(0, 0, 0, 0);
        // No button to hand back: the values of kGroup3 end at 14.
        VXGroupBox3 = SurchargeGroup(VXPanel7, this, "VXGroupBox3", kGroup3, nullptr);
        l->addWidget(VXGroupBox3);
    }

    VXPanel8 = AddPanel(this, "VXPanel8", top);
    {
        auto* v = new QVBoxLayout(VXPanel8);
        v->setContentsMargins(0, 0, 0, 0);
        auto* row = new QHBoxLayout;
        VXCheckBox2 = new TVXCheckBox(VXPanel8, this);
        VXCheckBox2->setObjectName("VXCheckBox2");
        VXCheckBox2->Reference = "Is auto STP";
        VXCheckBox2->setText(U("Automaticky určit cenu stavebního pozemku"));
        row->addWidget(VXCheckBox2);
        row->addStretch(1);
        v->addLayout(row);
        auto* price = new QHBoxLayout;
        price->addWidget(Label(VXPanel8, this, "Jednotková cena stavebních pozemků:"));
        CenaLabel = Label(VXPanel8, this, "", "CenaLabel");
        CenaLabel->setMinimumWidth(120);
        price->addWidget(CenaLabel);
        price->addStretch(1);
        v->addLayout(price);
        // Created without items, because the price classes depend on the decree; InitFrameParams
        // fills them.
        VXGroupBoxEx1 = new TVXGroupBoxEx(VXPanel8, this);
        VXGroupBoxEx1->setObjectName("VXGroupBoxEx1");
        VXGroupBoxEx1->Reference = "Auto cena STP";
        VXGroupBoxEx1->setMinimumWidth(420);
        v->addWidget(VXGroupBoxEx1);
    }

    VXPanel9 = AddPanel(this, "VXPanel9", top);
    {
        auto* g = new QGridLayout(VXPanel9);
        g->setContentsMargins(0, 0, 0, 0);
        g->addWidget(Label(VXPanel9, this, "Polohový koeficient:"), 0, 0);
        auto* k5 = new QWidget(VXPanel9);
        k5->setObjectName("K5Row");
        // This row has no layout, as the coefficient is moved next to the selection by
        // VXSelection2Resize. A widget without a layout asks for no room of its own, hence the
        // fixed minimum.
        k5->setMinimumSize(360, 24);
        VXSelection2 = Selection(k5, this, "VXSelection2", "Index K5", TVXSelection::itByte);
        VXSelection2->move(0, 0);
        VXDoubleEdit1 = new TVXDoubleEdit(k5, this);
        VXDoubleEdit1->setObjectName("VXDoubleEdit1");
        VXDoubleEdit1->Reference = "Koeficient K5";
        VXDoubleEdit1->SetDecimalPlaces(3);
        VXDoubleEdit1->setFixedWidth(70);
        g->addWidget(k5, 0, 1);
        VXLabel31 = Label(VXPanel9, this, "Obec podle počtu obyvatel (pro stanovení Kp):", "VXLabel31");
        g->addWidget(VXLabel31, 1, 0);
        VXSelection3 = Selection(VXPanel9, this, "VXSelection3", "Kód obce", TVXSelection::itDWord);
        VXSelection3->EnableFullText = true;
        g->addWidget(VXSelection3, 1, 1, Qt::AlignLeft);
        VXLabel17 = Label(VXPanel9, this, "Korekce koeficientu Kp:", "VXLabel17");
        g->addWidget(VXLabel17, 2, 0);
        auto* correction = new QHBoxLayout;
        correction->setSpacing(0);
        VXDoubleEdit2 = new TVXDoubleEdit(VXPanel9, this);
        VXDoubleEdit2->setObjectName("VXDoubleEdit2");
        VXDoubleEdit2->Reference = "Korekce KP";
        VXDoubleEdit2->SetDecimalPlaces(1);
        // The correction runs from -10 to 10 with one decimal place, and the arrows move it by 1.
        VXDoubleEdit2->SetMinValue(-10);
        VXDoubleEdit2->SetMaxValue(10);
        VXDoubleEdit2->setFixedWidth(60);
        correction->addWidget(VXDoubleEdit2);
        VXUpDown1 = new TVXUpDown(VXPanel9, this);
        VXUpDown1->setObjectName("VXUpDown1");
        VXUpDown1->SetAssociate(VXDoubleEdit2);
        VXUpDown1->SetStep(1);
        VXUpDown1->setFixedSize(16, 22);
        correction->addWidget(VXUpDown1);
        correction->addStretch(1);
        g->addLayout(correction, 2, 1);
        NoteLabel1 =
            Label(VXPanel9, this,
                  "(Takto nastavená korekce se použije v celém ocenění. Pokud chcete nastavit korekci "
                  "koeficientu prodejnosti Kp",
                  "NoteLabel1");
        g->addWidget(NoteLabel1, 3, 0, 1, 2);
        NoteLabel2 = Label(VXPanel9, this,
                           "pro konkrétní objekt můžete nastavit korekci samostatně u každého objektu.)",
                           "NoteLabel2");
        g->addWidget(NoteLabel2, 4, 0, 1, 2);
        g->setColumnStretch(1, 1);
    }

    for (TVXSelection* s : {VXSelection4, VXSelection5, VXSelection6, VXSelection8, VXSelection3}) {
        // Long names of municipalities and areas are read whole.
        s->setMinimumWidth(260);
        // The tables for these five are allocated anew at each request, so the selection has to
        // free them. VXSelection2 is left out of the loop because its table is a constant one.
        s->AutoEraseData = true;
        s->AlwaysSetParams = true;
    }
    VXSelection4->OnSetParams = [this](TVXSelection*) { VXSelection4SetParams(); };
    VXSelection5->OnSetParams = [this](TVXSelection*) { VXSelection5SetParams(); };
    VXSelection6->OnSetParams = [this](TVXSelection*) { VXSelection6SetParams(); };
    VXSelection8->OnSetParams = [this](TVXSelection*) { VXSelection8SetParams(); };
    VXSelection2->OnSetParams = [this](TVXSelection*) { VXSelection2SetParams(); };
    VXSelection3->OnSetParams = [this](TVXSelection*) { VXSelection3SetParams(); };
    VXSelection4->OnChangeData = [this](TVXSelection*, uint32_t v, bool l) { VXSelection4ChangeData(v, l); };
    VXSelection5->OnChangeData = [this](TVXSelection*, uint32_t v, bool l) { VXSelection5ChangeData(v, l); };
    VXSelection6->OnChangeData = [this](TVXSelection*, uint32_t v, bool l) { VXSelection6ChangeData(v, l); };
    VXSelection8->OnChangeData = [this](TVXSelection*, uint32_t v, bool l) { VXSelection8ChangeData(v, l); };
    VXSelection2->OnChangeData = [this](TVXSelection*, uint32_t v, bool l) { VXSelection2ChangeData(v, l); };
    VXSelection2->OnResize = [this](TVXSelection*) { VXSelection2Resize(); };
    // The edit works with signed numbers. The cast brings a code of all ones, seen by the edit as
    // -1, back to 0xFFFFFFFF, so that the comparison with kNoArea holds.
    VXIntEdit7->OnChangeData = [this](TVXIntEdit*, int32_t v, bool l) {
        VXIntEdit7ChangeData(static_cast<uint32_t>(v), l);
    };
    VXIntEdit6->OnChangeData = [this](TVXIntEdit*, int32_t v, bool l) {
        VXIntEdit6ChangeData(static_cast<uint32_t>(v), l);
    };
    VXCheckBox1->OnChangeData = [this](TVXCheckBox*, bool s, bool l) { VXCheckBox1ChangeData(s, l); };
    VXCheckBox2->OnChangeData = [this](TVXCheckBox*, bool s, bool l) { VXCheckBox2ChangeData(s, l); };
    VXGroupBoxEx1->OnChangeData = [this](TVXGroupBox*, int32_t v, bool l) { VXGroupBoxEx1ChangeData(v, l); };
    FinishLoading();
    // Places the coefficient once by hand; later moves come with the selection's resize event.
    VXSelection2Resize();
    // Shows the stored price as it is, without computing it again.
    if (DataObject) ShowPrice(DataObject->GetDouble("Cena SPoz"));
}

// Null without an appraisal and also when the lexicon cannot be obtained, since the exception ends
// here. Callers have to test for it.
ILexikon* TFPolohaFrame::Lexicon() const {
    TVXReview* review = GetControlReview(this);
    if (!review) return nullptr;
    try {
        return review->GetLexicon();
    } catch (const std::exception&) {
        return nullptr;
    }
}

uint8_t TFPolohaFrame::Decree() const {
    return GetControlVyhlaska(this);
}

// Called after changes that show or hide panels, as the frame's height changes with them.
void TFPolohaFrame::Refit() {
    FitFrameInScrollBox(this);
}

void TFPolohaFrame::InitFrameParams(int32_t first, int32_t) {
    // 0 hides the title and 1 shows it; other values leave it as it is.
    if (first == 0) VXPanel1->hide();
    if (first == 1) VXPanel1->show();
    // The price classes follow the frame's decree.
    VXGroupBoxEx1->SetItems(const_cast<SelItem*>(GetCenaStavPozemkuItems(Decree())));
    // The top bit is not part of the number compared here: 0x83 is treated as 3. Outside 1 to 13
    // the rows below keep their visibility.
    const uint8_t code = Decree() & 0x7F;
    struct TShown {
        bool kp, correction, satelit;
    };
    if (code >= 1 && code <= 13) {
        // Codes 1 and 2 show none of the three, 3 adds the list for Kp, 4 and 5 also the check box
        // of the separated area, and from 6 on the correction appears too.
        const TShown shown = code <= 2   ? TShown{false, false, false}
                             : code == 3 ? TShown{true, false, false}
                             : code <= 5 ? TShown{true, false, true}
                                         : TShown{true, true, true};
        VXLabel31->setVisible(shown.kp);
        VXSelection3->setVisible(shown.kp);
        for (QWidget* w :
             std::initializer_list<QWidget*>{VXLabel17, VXDoubleEdit2, VXUpDown1, NoteLabel1, NoteLabel2})
            w->setVisible(shown.correction);
        SatelitCheckBox->setVisible(shown.satelit);
    }
    SurchargePanels();
    Refit();
}

void TFPolohaFrame::InitFrameParams(uint8_t param) {
    // 0xFF becomes -1, which neither hides nor shows the title.
    InitFrameParams(param == 0xFF ? -1 : static_cast<int32_t>(param), -1);
}

void TFPolohaFrame::FrameNotify(TVXCustomFrame* sender, int a, int b) {
    TVXFrame::FrameNotify(sender, a, b);
    // Only the value 0 makes the frame take over the lexicon's area. ApplyArea sends its own
    // notice with 1, so such a notice does not start another round.
    if (a != 0) return;
    ILexikon* lex = Lexicon();
    if (!lex) return;
    // Stays 0 when the lexicon gives no code, and ApplyArea ignores 0.
    uint32_t code = 0;
    lex->get_KodKU(&code);
    ApplyArea(code, true);
}

// ---- choice lists ----

void TFPolohaFrame::VXSelection4SetParams() {
    ILexikon* lex = Lexicon();
    VXSelection4->SetParams(RegionTable(lex));
}

void TFPolohaFrame::VXSelection5SetParams() {
    ILexikon* lex = Lexicon();
    // The districts are read for the region in the record, so the record must already hold the new
    // region when the list is asked for.
    const uint8_t region = DataObject ? DataObject->GetByte("Region") : 0;
    VXSelection5->SetParams(DistrictTable(lex, region));
}

void TFPolohaFrame::VXSelection6SetParams() {
    ILexikon* lex = Lexicon();
    // Both codes are needed, since a district is looked up within its region. Without a record
    // both are 0.
    const uint8_t region = DataObject ? DataObject->GetByte("Region") : 0;
    const uint8_t okres = DataObject ? DataObject->GetByte("Okres") : 0;
    VXSelection6->SetParams(MunicipalityTable(lex, region, okres));
}

void TFPolohaFrame::VXSelection8SetParams() {
    ILexikon* lex = Lexicon();
    const uint32_t obec = DataObject ? DataObject->GetDword("Obec") : 0;
    // A stored property may have no area, so the list for display offers "Nezařazeno", unlike the
    // lists built after a choice.
    VXSelection8->SetParams(AreaTable(lex, obec, true));
}

void TFPolohaFrame::VXSelection2SetParams() {
    // A constant table of the decree module: the selection must not free it.
    VXSelection2->AutoEraseData = false;
    VXSelection2->SetParams(const_cast<SelItem*>(GetK5Items(Decree())));
}

void TFPolohaFrame::VXSelection3SetParams() {
    // The part's own district is offered even where the decree's list has no row of it.
    ILexikon* lex = Lexicon();
    char valid = 0;
    if (lex) lex->get_ValidData(&valid);
    // Without a valid area there is no district to add, and the decree's list is offered alone.
    // release() hands the table over to the selection, which frees it.
    if (!valid) {
        VXSelection3->SetParams(KpTerritoryItems(Decree()).release());
        return;
    }
    uint8_t region = 0, okres = 0;
    const char* name = nullptr;
    const char* obec = nullptr;
    char seat = 0;
    lex->get_KodKraje(&region);
    lex->get_KodOkresu(&okres);
    lex->get_NazevOkresu(&name);
    lex->get_NazevObce(&obec);
    lex->get_IsOkres(&seat);
    const TVXString district = "okres "_vx + TVXString(name ? name : "");
    const TVXString town = "město "_vx + TVXString(obec ? obec : "");
    // The town gets a row of its own only when it is the seat of the district and its name is
    // known; otherwise null leaves that row out.
    VXSelection3->SetParams(
        KpTerritoryItems(Decree(), region, okres, district.c_str(), seat && obec ? town.c_str() : nullptr)
            .release());
}

// ---- cascade of the user's choices ----

void TFPolohaFrame::VXSelection4ChangeData(uint32_t, bool onLoad) {
    // On loading the stored district must stay, so the cascade starts only from a choice by the
    // user.
    if (onLoad || !DataObject) return;
    VXSelection5SetParams();
    uint32_t first = 0;
    // Moves the choice one level down: a new region takes its first district, that one its first
    // municipality, and so on to the area. An empty list ends the cascade here and leaves the
    // lower values unchanged.
    if (FirstCode(VXSelection5->ChoiceTable(), first)) VXSelection5->SetData(&first, soNormalSet);
}

void TFPolohaFrame::VXSelection5ChangeData(uint32_t, bool onLoad) {
    if (onLoad || !DataObject) return;
    // The list must be replaced before the first code is taken, or the code would come from the
    // former district.
    VXSelection6SetParams();
    uint32_t first = 0;
    if (FirstCode(VXSelection6->ChoiceTable(), first)) VXSelection6->SetData(&first, soNormalSet);
}

void TFPolohaFrame::VXSelection6ChangeData(uint32_t value, bool onLoad) {
    if (onLoad || !DataObject) return;
    ILexikon* lex = Lexicon();
    // The municipality's areas without "Nezařazeno": its first area follows.
    VXSelection8->SetParams(AreaTable(lex, value, false));
    uint32_t first = 0;
    if (FirstCode(VXSelection8->ChoiceTable(), first)) VXSelection8->SetData(&first, soNormalSet);
}

void TFPolohaFrame::VXSelection8ChangeData(uint32_t value, bool onLoad) {
    // "Nezařazeno" or loading must not overwrite the derived values in the record.
    if (onLoad || value == kNoArea) return;
    // The cascade has already set the region, district and municipality, so they are not written
    // again, and an unknown area shows no box.
    ApplyArea(value, false);
}

// Loading a stored code just points the lexicon at it, so that later questions concern this area.
// A code entered by the user is applied in full, including the selections above it.
void TFPolohaFrame::VXIntEdit7ChangeData(uint32_t value, bool onLoad) {
    if (value == 0 || value == kNoArea) return;
    if (onLoad) {
        if (ILexikon* lex = Lexicon()) lex->put_KodKU(value);
        return;
    }
    ApplyArea(value, true);
}

// ---- applying an area ----

void TFPolohaFrame::ApplyArea(uint32_t code, bool full) {
    // With full, the region, district, municipality and area are also rewritten from the code, and
    // a failure is reported in a box. Without it just the values derived from the area are
    // renewed. Codes 0 and kNoArea, a missing lexicon or a missing record change nothing.
    if (code == kNoArea || code == 0) return;
    ILexikon* lex = Lexicon();
    TVXDataObject* d = DataObject;
    if (!lex || !d) return;
    // Must come first, because each answer read below concerns the area set here.
    lex->put_KodKU(code);
    char valid = 0;
    lex->get_ValidData(&valid);
    // An unknown code leaves the record as it was, although the lexicon already points at that
    // code.
    if (!valid) {
        if (full) {
            const char* message = nullptr;
            lex->get_ErrorMessage(&message);
            VXMessageBox(TVXString(message ? message : ""), "Upozornění"_vx, MB_OK | MB_ICONINFORMATION);
        }
        return;
    }
    if (full) {
        uint8_t region = 0, okres = 0;
        uint32_t obec = 0;
        char statut = 0;
        lex->get_KodKraje(&region);
        lex->get_KodOkresu(&okres);
        lex->get_KodObce(&obec);
        lex->get_Statut(&statut);
        // From here on the order is from the top down: the list of a level is set first, then the
        // value is written into the record, and only then does the selection reread it, so that it
        // finds the row in the new list.
        d->SetByte("Region", region);
        VXSelection4->GetData();
        VXSelection5->SetParams(DistrictTable(lex, region));
        d->SetByte("Okres", okres);
        VXSelection5->GetData();
        VXSelection6->SetParams(MunicipalityTable(lex, region, okres));
        d->SetDword("Obec", obec);
        d->SetByte("Statut obce", static_cast<uint8_t>(statut));
        VXSelection6->GetData();
        VXSelection8->SetParams(AreaTable(lex, obec, false));
        d->SetDword("KU", code);
        VXSelection8->GetData();
    }
    uint32_t kodKU = 0, population = 0;
    lex->get_KodKU(&kodKU);
    lex->get_PocetObyvatel(&population);
    d->SetDword(Item("Kód KU"), kodKU);
    // 0 is the lexicon's "no population known": the item stays not given and shows empty.
    d->SetDword(Item("Počet obyvatel"), population ? population : STP_POPULATION_NOT_GIVEN);
    VXIntEdit7->GetData();
    VXIntEdit6->GetData();

    const uint8_t decree = Decree();
    // The automatic price gets the lexicon itself and no population from here. The price by class
    // uses the class stored in "Auto cena STP" and the population just read, where 0 stands for an
    // unknown one.
    const double price = d->GetBool("Is auto STP")
                             ? BuildingLandBasePriceAuto(decree, lex, STP_POPULATION_NOT_GIVEN)
                             : BuildingLandBasePrice(decree, d->GetByte("Auto cena STP"), population);
    d->SetDouble("Cena SPoz", price);
    double zem = 0.0;
    lex->get_PrumCenaZem(&zem);
    d->SetDouble("Cena ZPoz", zem);
    ShowPrice(price);

    // The territory for Kp follows from the decree and the lexicon's area and replaces an earlier
    // choice in VXSelection3.
    d->SetDword(Item("Kód obce"), KpTerritoryCode(decree, lex));
    VXSelection3->GetData();

    const uint8_t k5 = GetK5Category(lex, decree);
    d->SetByte("Index K5", k5);
    VXSelection2->GetData();
    // Called directly with write set, so the limits and the coefficient follow the new class
    // whatever event the selection raises while rereading.
    ApplyK5(k5, true);

    char satelit = 0;
    lex->get_IsSatelit(&satelit);
    d->SetBool("Is satelit", satelit != 0);
    SatelitCheckBox->GetData();

    // Writes the surcharge before both groups reread the shared item below.
    SetSurcharge(true);
    // Both wordings are set each time, so a change of the decree in either direction leaves the
    // right one.
    if (Option18)
        Option18->SetText(VyhlaskaAtMost(decree, 5) ? U("všechna k.ú. sousedních obcí (40 %)")
                                                    : U("sousední k.ú. (40 %)"));
    VXGroupBox3->GetData();
    VXGroupBox4->GetData();

    // Comes last, so that the other frames find the record complete.
    if (TVXForm* form = ParentFormOf(this)) form->NotifyFrames(this, 1, 0);
}

// Shows the text of the lexicon's surcharge and, with write, stores it. The lexicon's code is
// first converted by decree to the option's value, since both tables number their options
// differently. Without a valid area neither the label nor the record changes.
void TFPolohaFrame::SetSurcharge(bool write) {
    ILexikon* lex = Lexicon();
    if (!lex) return;
    char valid = 0;
    lex->get_ValidData(&valid);
    if (!valid) return;
    char code = 0;
    lex->get_KodPrirazkyZP(&code);
    const uint8_t decree = Decree();
    const char* text = GetTextPrirazkyZP(static_cast<uint8_t>(code), decree);
    PrirazkaLabel->SetText(text ? VXToQString(TVXString(text)) : QString());
    if (write && DataObject)
        DataObject->SetByte("Prirazka ZP", KodPrirazkyZPToIndex(static_cast<uint8_t>(code), decree));
}

void TFPolohaFrame::ShowPrice(double price) {
    // The decimal point is taken from the user's locale.
    CenaLabel->SetText(FormatLocationNumber(price, QLocale().decimalPoint().at(0)) + U(" Kč/m2"));
}

// The population comes as an argument rather than from the record, so a handler can pass a number
// that was just typed. Without a record the class counts as 0.
double TFPolohaFrame::PlotPrice(bool automatic, uint32_t population) const {
    const uint8_t decree = Decree();
    if (automatic) return BuildingLandBasePriceAuto(decree, Lexicon(), population);
    return BuildingLandBasePrice(decree, DataObject ? DataObject->GetByte("Auto cena STP") : 0, population);
}

// ---- K5 ----

void TFPolohaFrame::VXSelection2ChangeData(uint32_t value, bool onLoad) {
    // On loading only the limits and the visibility follow the class; the stored coefficient is
    // kept.
    ApplyK5(static_cast<uint8_t>(value), !onLoad);
}

// Classes with a range show the coefficient and limit it to that range; for the others it is
// hidden. Only classes 0 to 4 write a coefficient, and higher values leave the stored one alone.
void TFPolohaFrame::ApplyK5(uint8_t value, bool write) {
    TVXDataObject* d = DataObject;
    double min = 0.0, max = 0.0;
    const bool shown = K5CoefficientRange(value, min, max);
    VXDoubleEdit1->setVisible(shown);
    if (shown) {
        // The limits are set before the edit rereads its value below, so the new coefficient meets
        // the new range and not that of the former class.
        VXDoubleEdit1->SetMinValue(min);
        VXDoubleEdit1->SetMaxValue(max);
    }
    if (!write || !d || value > 4) return;
    // The present coefficient is passed in along with the class, and the result replaces it.
    d->SetDouble("Koeficient K5", K5CoefficientForClass(value, d->GetDouble("Koeficient K5")));
    VXDoubleEdit1->GetData();
}

void TFPolohaFrame::VXSelection2Resize() {
    // QRect::right() is the last pixel inside, so 1 leads past the selection and 2 is the gap: a
    // selection at 0 with the width 100 puts the edit at 102.
    VXDoubleEdit1->move(VXSelection2->geometry().right() + 1 + 2, 0);
}

// ---- surcharge and building-plot price ----

void TFPolohaFrame::SurchargePanels() {
    // Exactly one of the three panels is visible: the text when automatic, else the group of
    // kGroup4 from decree 5 on and that of kGroup3 before it.
    const bool automatic = VXCheckBox1->GetChecked();
    const bool from5 = VyhlaskaAtLeast(Decree(), 5);
    VXPanel4->setVisible(automatic);
    VXPanel5->setVisible(!automatic && from5);
    VXPanel7->setVisible(!automatic && !from5);
}

void TFPolohaFrame::VXCheckBox1ChangeData(bool, bool onLoad) {
    SurchargePanels();
    // Loading only shows the lexicon's text: a stored choice stays.
    SetSurcharge(!onLoad);
    // The user's change has stored the lexicon's surcharge, so both groups reread it. This also
    // holds when the automatic is switched off: the choice by hand starts from the lexicon's
    // value.
    if (!onLoad) {
        VXGroupBox3->GetData();
        VXGroupBox4->GetData();
    }
    Refit();
}

void TFPolohaFrame::VXCheckBox2ChangeData(bool state, bool onLoad) {
    // The price classes are for choosing by hand, so they are hidden while the price is automatic.
    VXGroupBoxEx1->setVisible(!state);
    // Switching the automatic off keeps the last price until a class is chosen; switching it on
    // computes a new one at once.
    if (onLoad || !state || !DataObject) {
        Refit();
        return;
    }
    const double price = PlotPrice(true, KnownPopulation(DataObject->GetDword(Item("Počet obyvatel"))));
    DataObject->SetDouble("Cena SPoz", price);
    ShowPrice(price);
    Refit();
}

void TFPolohaFrame::VXGroupBoxEx1ChangeData(int32_t, bool onLoad) {
    // While the price is automatic, a change of class must not replace it.
    if (onLoad || !DataObject || DataObject->GetBool("Is auto STP")) return;
    const double price = PlotPrice(false, KnownPopulation(DataObject->GetDword(Item("Počet obyvatel"))));
    DataObject->SetDouble("Cena SPoz", price);
    ShowPrice(price);
}

void TFPolohaFrame::VXIntEdit6ChangeData(uint32_t value, bool onLoad) {
    // Loading keeps the stored price; a population entered by the user computes it anew in the
    // current mode, from the value the event brings.
    if (onLoad || !DataObject) return;
    const double price = PlotPrice(DataObject->GetBool("Is auto STP"), value);
    DataObject->SetDouble("Cena SPoz", price);
    ShowPrice(price);
}

TVXFrame* CreatePolohaFrame(TVXForm* owner, QWidget* parent) {
    auto* frame = new TFPolohaFrame(owner, parent);
    frame->setParent(parent);
    return frame;
}
