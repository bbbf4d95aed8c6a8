/*
 * Builds five form frames in code, for wear, ownership share, radon, protected monuments and
 * unfinished buildings. A constructor creates panels and editors, ties the editors to record items
 * by name through Reference, connects the handlers and calls FinishLoading last. Later calls
 * mostly show or hide what already exists. The wear frame carries most of the logic: a chosen
 * variant or an edited number selects a formula, the items in the shared DataObject are
 * recalculated, and the other editors then read their values back from it. The frames with lists
 * fill their grids from the record's list on request.
 */
#include "AdjustmentFrames.h"

#include "ControlVyhlaska.h"
#include "VXBasic.h"
#include "VXCheckBox.h"
#include "VXDataObject.h"
#include "VXDoubleEdit.h"
#include "VXGrid.h"
#include "VXIntEdit.h"
#include "VXLabel.h"
#include "VXList.h"
#include "VXRichText.h"
#include "VXScrollBox.h"
#include "VXSelection.h"
#include "VXStringEdit.h"
#include "Wear.h"
#include "WindowHelpers.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QVBoxLayout>

#include <cmath>
#include <deque>

namespace {

// The helpers take owner before parent, while the widget constructors take parent first. The
// layout is installed here because the Add helpers append through panel->layout() without checking
// it, so a panel passed to them needs a layout already.
TVXPanel* MakePanel(TVXComponent* owner, QWidget* parent, const char* name) {
    auto* panel = new TVXPanel(parent, owner);
    panel->setObjectName(name);
    panel->BevelOuter = bvNone;
    auto* l = new QHBoxLayout(panel);
    l->setContentsMargins(4, 2, 4, 2);
    return panel;
}

TVXLabel* AddLabel(TVXComponent* owner, TVXPanel* panel, const char* text, bool bold = false,
                   const char* name = nullptr) {
    auto* label = new TVXLabel(panel, owner);
    if (name) label->setObjectName(name);
    if (bold) {
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
    }
    label->SetAutoWidth(true);
    label->SetText(QString::fromUtf8(text));
    // The width is read only after the font, auto width and text are set, so that the minimum fits
    // the finished caption, bold or not.
    label->setMinimumSize(label->width(), 21);
    panel->layout()->addWidget(label);
    return label;
}

// The object name and the record item are independent. Two editors may refer to the same item, as
// VXIntEdit3 and VXIntEdit4 of the wear frame do with "Celkova zivotnost".
TVXIntEdit* AddInt(TVXComponent* owner, TVXPanel* panel, const char* name, const char* item, eIntType type,
                   int32_t max) {
    auto* edit = new TVXIntEdit(panel, owner);
    edit->setObjectName(name);
    edit->Reference = item;
    edit->SetIntType(type);
    edit->SetMaxValue(max);
    edit->setFixedWidth(80);
    panel->layout()->addWidget(edit);
    return edit;
}

TVXDoubleEdit* AddDouble(TVXComponent* owner, TVXPanel* panel, const char* name, const char* item,
                         int decimals) {
    auto* edit = new TVXDoubleEdit(panel, owner);
    edit->setObjectName(name);
    edit->Reference = item;
    edit->SetDecimalPlaces(decimals);
    edit->setFixedWidth(90);
    panel->layout()->addWidget(edit);
    return edit;
}

// The object name is fixed, so this suits frames with a single check box; a second box in the same
// frame would get the same name.
TVXCheckBox* AddBox(TVXComponent* owner, TVXPanel* panel, const char* item, const char* text) {
    auto* box = new TVXCheckBox(panel, owner);
    box->setObjectName("VXCheckBox1");
    box->Reference = item;
    box->setText(QString::fromUtf8(text));
    panel->layout()->addWidget(box);
    return box;
}

// A row-editor grid on the list, its cells edited through hidden pattern editors named in columns.
TVXGrid* MakeGrid(TVXComponent* owner, QWidget* parent, const char* list, const QStringList& columns) {
    auto* grid = new TVXGrid(parent, owner);
    grid->setObjectName("VXGrid1");
    grid->Reference = list;
    grid->ReferenceType = rtSeqEditor;
    // The column count follows from the name list, and an empty name marks a column without an
    // editor. {"", "NazevEdit", "", "CenaEdit", ""} gives five columns, of which 1 and 3 have one.
    grid->SetColCount(static_cast<int32_t>(columns.size()));
    grid->ColControls = columns;
    grid->setMinimumHeight(60);
    return grid;
}

// The name must equal the entry in the grid's ColControls, since that text is the link between a
// column and its editor. The editor stays hidden as a widget of the form, and is returned with its
// own type so that the caller can go on to set, say, the decimal places.
template <typename E>
E* MakePattern(TVXComponent* owner, QWidget* parent, const char* name, const char* item) {
    auto* edit = new E(parent, owner);
    edit->setObjectName(name);
    edit->Reference = item;
    edit->ControlFunction = cfGridPattern;
    edit->hide();
    return edit;
}

// A missing number (NaN) becomes an empty cell instead of the text "nan". Separators follow the
// application's default locale.
QString Number(double v, int decimals) {
    return std::isnan(v) ? QString() : QLocale().toString(v, 'f', decimals);
}

// Must come after the last widget of the panel, because the stretch takes the remaining width and
// pushes everything before it to the left. The cast relies on the horizontal layout from
// MakePanel, so a panel given another kind of layout must not be passed here.
void Finish(TVXPanel* panel) {
    static_cast<QHBoxLayout*>(panel->layout())->addStretch(1);
}

// The wear variants offered by mode 1 .. 4, in their order.
SelItem kList1[] = {{0, "Lineární metoda", nullptr, SEL_NO_IMAGE},
                    {1, "Odborný odhad opotřebení", nullptr, SEL_NO_IMAGE},
                    {SEL_END, nullptr, nullptr, SEL_NO_IMAGE}};
// The number in an entry is the variant's value, not its position, so the order can be chosen
// freely: here 2 stands before 1. The values have to agree with the cases in
// TFOpotrebeniFrame::VXSelection1ChangeData.
SelItem kList2[] = {{0, "Lineární metoda", nullptr, SEL_NO_IMAGE},
                    {2, "Analytická metoda", nullptr, SEL_NO_IMAGE},
                    {1, "Odborný odhad opotřebení", nullptr, SEL_NO_IMAGE},
                    {SEL_END, nullptr, nullptr, SEL_NO_IMAGE}};
SelItem kList3[] = {{0, "Lineární metoda", nullptr, SEL_NO_IMAGE},
                    {3, "Semikvadratická metoda", nullptr, SEL_NO_IMAGE},
                    {4, "Kvadratická metoda", nullptr, SEL_NO_IMAGE},
                    {5, "Kubická metoda", nullptr, SEL_NO_IMAGE},
                    {1, "Odborný odhad opotřebení", nullptr, SEL_NO_IMAGE},
                    {SEL_END, nullptr, nullptr, SEL_NO_IMAGE}};
// The entries of mode 3 in the same order, with the analytic method (2) added at the end.
SelItem kList4[] = {{0, "Lineární metoda", nullptr, SEL_NO_IMAGE},
                    {3, "Semikvadratická metoda", nullptr, SEL_NO_IMAGE},
                    {4, "Kvadratická metoda", nullptr, SEL_NO_IMAGE},
                    {5, "Kubická metoda", nullptr, SEL_NO_IMAGE},
                    {1, "Odborný odhad opotřebení", nullptr, SEL_NO_IMAGE},
                    {2, "Analytická metoda", nullptr, SEL_NO_IMAGE},
                    {SEL_END, nullptr, nullptr, SEL_NO_IMAGE}};

// The captions are cp1250 in the program; the tables are converted once.
SelItem* WearList(int32_t mode) {
    // Shared by all instances of the frame. A list is built on the first request for its mode and
    // kept from then on, so pointers handed to a selection stay valid.
    static SelItem* lists[4] = {nullptr, nullptr, nullptr, nullptr};
    // The list entries keep c_str() pointers into these strings. Appending to a deque does not
    // move the elements already there, whereas a growing vector would, and the earlier captions
    // could then point to released memory.
    static std::deque<TVXString> texts; // stable addresses
    SelItem* sources[4] = {kList1, kList2, kList3, kList4};
    // Modes 1 to 4 map to indexes 0 to 3; any other mode falls back to the list of mode 1.
    const int i = mode >= 1 && mode <= 4 ? mode - 1 : 0;
    if (!lists[i]) {
        // Counts the entries before the SEL_END terminator. For mode 2 that gives n = 3, so four
        // entries are allocated, 0 to 2 are converted and the terminator is copied to index 3 as
        // it is, having no caption to convert.
        size_t n = 0;
        while (sources[i][n].value != SEL_END)
            ++n;
        lists[i] = new SelItem[n + 1];
        for (size_t k = 0; k < n; ++k) {
            texts.push_back(Utf8ToVX(sources[i][k].caption));
            lists[i][k] = SelItem{sources[i][k].value, texts.back().c_str(), nullptr, SEL_NO_IMAGE};
        }
        lists[i][n] = sources[i][n];
    }
    return lists[i];
}

} // namespace

// Creates all six panels once; ShowPanels later picks the ones that fit the variant. The handlers
// are connected only after every editor exists, since they reach across panels.
TFOpotrebeniFrame::TFOpotrebeniFrame(TVXComponent* owner, QWidget* parent) : TVXFrame(owner, parent) {
    setObjectName("FOpotrebeniFrame");
    Hint = "Opotrebeni";
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);

    VXPanel1 = MakePanel(this, this, "VXPanel1");
    AddLabel(this, VXPanel1, "Opotřebení:", true);
    VXLabel2 = AddLabel(this, VXPanel1, "Varianta:", false, "VXLabel2");
    VXSelection1 = new TVXSelection(VXPanel1, this);
    VXSelection1->setObjectName("VXSelection1");
    VXSelection1->Reference = "Opotrebeni typ";
    VXSelection1->IntType = TVXSelection::itByte;
    VXPanel1->layout()->addWidget(VXSelection1);
    Finish(VXPanel1);

    VXPanel2 = MakePanel(this, this, "VXPanel2");
    AddLabel(this, VXPanel2, "Stáří:");
    VXIntEdit1 = AddInt(this, VXPanel2, "VXIntEdit1", "Stari", itWord, 10000);
    AddLabel(this, VXPanel2, "Rok výstavby:");
    VXStringEdit1 = new TVXStringEdit(VXPanel2, this);
    VXStringEdit1->setObjectName("VXStringEdit1");
    VXStringEdit1->Reference = "Rok";
    VXStringEdit1->setFixedWidth(80);
    VXPanel2->layout()->addWidget(VXStringEdit1);
    Finish(VXPanel2);

    VXPanel3 = MakePanel(this, this, "VXPanel3");
    AddLabel(this, VXPanel3, "Předpokládaná další životnost:");
    VXIntEdit2 = AddInt(this, VXPanel3, "VXIntEdit2", "Dalsi zivotnost", itWord, 10000);
    AddLabel(this, VXPanel3, "Celková životnost:");
    // The limit of 20000 equals the sum of the two limits of 10000 for age and further life, and
    // still fits a 16-bit word below the marker 65 535.
    VXIntEdit3 = AddInt(this, VXPanel3, "VXIntEdit3", "Celkova zivotnost", itWord, 20000);
    Finish(VXPanel3);

    VXPanel4 = MakePanel(this, this, "VXPanel4");
    AddLabel(this, VXPanel4, "Odhadnuté opotřebení:");
    VXDoubleEdit1 = AddDouble(this, VXPanel4, "VXDoubleEdit1", "Opotrebeni", 2);
    AddLabel(this, VXPanel4, "%");
    Finish(VXPanel4);

    VXPanel5 = MakePanel(this, this, "VXPanel5");
    AddLabel(this, VXPanel5, "Základní životnost stavby:");
    // A second editor for the item already bound to VXIntEdit3, under the caption used by the
    // cubic method. ShowPanels is never called with both of their panels visible, but both have to
    // be reloaded when the item changes.
    VXIntEdit4 = AddInt(this, VXPanel5, "VXIntEdit4", "Celkova zivotnost", itWord, 20000);
    AddLabel(this, VXPanel5, "Stav konstrukcí dlouhodobé životnosti:");
    VXDoubleEdit2 = AddDouble(this, VXPanel5, "VXDoubleEdit2", "Konstr dlouhe ziv", 2);
    Finish(VXPanel5);
    // Age and lifetimes not yet given show empty, not as the marker 65 535.
    for (TVXIntEdit* edit : {VXIntEdit1, VXIntEdit2, VXIntEdit3, VXIntEdit4})
        edit->allowedNaN = true;

    VXPanel6 = MakePanel(this, this, "VXPanel6");
    AddLabel(this, VXPanel6, "Opotřebení:");
    ResultLabel = AddLabel(this, VXPanel6, "0.00 %", false, "ResultLabel");
    // AddLabel derived the minimum width from "0.00 %"; the larger one leaves room for longer
    // figures.
    ResultLabel->setMinimumWidth(90);
    Finish(VXPanel6);

    for (QWidget* p : {VXPanel1, VXPanel2, VXPanel3, VXPanel4, VXPanel5, VXPanel6})
        top->addWidget(p);
    top->addStretch(1);

    VXSelection1->OnSetParams = [this](TVXSelection*) { VXSelection1SetParams(); };
    // Changes reported during loading are dropped here, because the handler writes the formula
    // into the record. After a record or mode is set, SetMode runs the handler itself with the
    // stored variant.
    VXSelection1->OnChangeData = [this](TVXSelection*, uint32_t v, bool onLoad) {
        if (!onLoad) VXSelection1ChangeData(v);
    };
    VXIntEdit1->OnChangeData = [this](TVXIntEdit*, int32_t v, bool onLoad) {
        VXIntEdit1ChangeData(v, onLoad);
    };
    VXIntEdit2->OnChangeData = [this](TVXIntEdit*, int32_t v, bool onLoad) {
        VXIntEdit2ChangeData(v, onLoad);
    };
    VXIntEdit3->OnChangeData = [this](TVXIntEdit*, int32_t v, bool onLoad) {
        VXIntEdit3ChangeData(v, onLoad);
    };
    VXStringEdit1->OnChangeData = [this](TVXStringEdit*, const char* t, bool onLoad) {
        VXStringEdit1ChangeData(t, onLoad);
    };
    FinishLoading();
}

// Mode 0 hides the frame and leaves the record alone. Modes 1 to 4 offer a choice of variants,
// mode 5 offers none, and mode 6 leaves only the expert estimate to fill in. Both members are
// stored first, because WearList's caller and LinearFormula read them during the calls below.
void TFOpotrebeniFrame::SetMode(int32_t mode, VyhlaskaCode decree) {
    mode_ = mode;
    decree_ = decree;
    if (mode == 0) {
        hide();
        return;
    }
    if (mode >= 1 && mode <= 4) {
        // The list goes in before GetData, so that the stored variant is read against the entries
        // of the new mode.
        VXSelection1->SetParams(WearList(mode));
        VXLabel2->show();
        VXSelection1->show();
        VXSelection1->GetData();
    } else if (mode == 5) {
        VXLabel2->hide();
        VXSelection1->hide();
    } else if (mode == 6) {
        VXLabel2->hide();
        VXSelection1->hide();
        VXPanel3->hide();
        VXPanel5->hide();
        VXPanel6->hide();
        VXPanel4->show();
    }
    // Called directly so that formula, figures and panels match the new mode even if the selected
    // variant is unchanged. Without a record the handler returns at once.
    VXSelection1ChangeData(DataObject ? DataObject->GetByte("Opotrebeni typ") : NaN_Byte);
}

void TFOpotrebeniFrame::VXSelection1SetParams() {
    VXSelection1->SetParams(WearList(mode_));
}

// The special range is tested first and wins over the comparison. Outside it, decrees up to and
// including VYHLASKA_279_1997 use OM_LINEARNI_80 and later ones OM_LINEARNI_85.
uint8_t TFOpotrebeniFrame::LinearFormula() const {
    if (VyhlaskaInSpecialRange(decree_)) return OM_LINEARNI;
    return VyhlaskaAtMost(decree_, VYHLASKA_279_1997) ? OM_LINEARNI_80 : OM_LINEARNI_85;
}

// The arguments stand for VXPanel2 to VXPanel6 in that order. VXPanel1 with the variant choice is
// not touched here.
void TFOpotrebeniFrame::ShowPanels(bool age, bool lifetimes, bool estimate, bool cubic, bool result) {
    VXPanel2->setVisible(age);
    VXPanel3->setVisible(lifetimes);
    VXPanel4->setVisible(estimate);
    VXPanel5->setVisible(cubic);
    VXPanel6->setVisible(result);
}

// Recalculates with no item marked as edited (OZ_NONE), as needed after a change of variant or
// mode. When the calculation reports failure, wear_ keeps its previous value.
void TFOpotrebeniFrame::Recalc(uint8_t formula) {
    if (!DataObject) return;
    double out = 0;
    if (RecalcOpotrebeniItems(DataObject, formula, OZ_NONE, out, GetValuationDateYear(this))) wear_ = out;
}

void TFOpotrebeniFrame::ShowResult() {
    // The formula's wear with its cap, not the record's uncapped figure.
    ResultLabel->SetText(QLocale().toString(std::isnan(wear_) ? 0.0 : wear_, 'f', 2) + " %");
}

// Stores the formula for the variant as "Opotrebeni met", recalculates, shows the matching panels
// and finally reloads the editors. A variant that has no case, or is not offered in the current
// mode, changes neither the formula nor the panels, but the editors and the result are still
// refreshed.
void TFOpotrebeniFrame::VXSelection1ChangeData(uint32_t variant) {
    TVXDataObject* wear = DataObject;
    if (!wear) return;
    auto setMet = [wear](uint8_t met) { wear->SetByte("Opotrebeni met", met); };
    if (mode_ >= 1 && mode_ <= 4) {
        // Modes 3 and 4 are the ones whose lists contain variants 3, 4 and 5, so the cases below
        // check this before accepting them.
        const bool quadratic = mode_ >= 3;
        switch (variant) {
        case OT_LINEARNI:
            setMet(LinearFormula());
            Recalc(LinearFormula());
            ShowPanels(true, true, false, false, true);
            break;
        case OT_ODHAD:
            VXDoubleEdit1->GetData();
            setMet(OM_ODHAD);
            Recalc(OM_ODHAD);
            // The lifetimes stay visible beside the estimate only in modes 1 and 2. The result
            // panel is hidden because the estimate editor already shows the percentage.
            ShowPanels(true, !quadratic, true, false, false);
            break;
        case OT_ANALYTICKA:
            // Only the lists of modes 2 and 4 contain this variant. Nothing is recalculated, so
            // wear_ keeps its earlier value, and the panel that would show it is hidden with the
            // others.
            if (mode_ == 2 || mode_ == 4) {
                setMet(OM_ANALYTICKA);
                ShowPanels(false, false, false, false, false);
            }
            break;
        case OT_SEMIKVADRATICKA:
        case OT_KVADRATICKA:
            if (quadratic) {
                const uint8_t met = variant == OT_SEMIKVADRATICKA ? OM_SEMIKVADRATICKA : OM_KVADRATICKA;
                setMet(met);
                Recalc(met);
                ShowPanels(true, true, false, false, true);
            }
            break;
        case OT_KUBICKA:
            if (quadratic) {
                setMet(OM_KUBICKA);
                Recalc(OM_KUBICKA);
                // The cubic method swaps the two lifetime fields of VXPanel3 for VXPanel5, which
                // edits the same total lifetime together with the state of the long-life
                // structures.
                ShowPanels(true, false, false, true, true);
            }
            break;
        default:
            break;
        }
    } else if (mode_ == 5) {
        if (VyhlaskaInSpecialRange(decree_)) {
            setMet(OM_LINEARNI);
            Recalc(OM_LINEARNI);
        } else {
            setMet(OM_LINEARNI_85);
            Recalc(OM_LINEARNI_85);
            ShowPanels(true, true, false, false, true);
        }
    } else if (mode_ == 6) {
        Recalc(OM_ODHAD);
    }
    // The calculation works on the record, not on the widgets, so the editors have to fetch their
    // values again.
    VXIntEdit1->GetData();
    VXIntEdit2->GetData();
    VXIntEdit3->GetData();
    VXIntEdit4->GetData();
    VXStringEdit1->GetData();
    ShowResult();
}

// Handles a typed change: finds the formula for the current mode and variant, recalculates around
// the edited item and reloads the other number editors. The changed argument names the edited
// item, and yearHandler is true only for the construction year.
void TFOpotrebeniFrame::EditChanged(uint8_t changed, bool yearHandler) {
    TVXDataObject* wear = DataObject;
    if (!wear) return;
    const uint8_t variant = wear->GetByte("Opotrebeni typ");
    // Wider than the formula codes so that -1 can mean that no formula applies. In mode 1 or 2
    // with the analytic variant it stays -1, and the function returns without touching the record
    // or the editors.
    int formula = -1;
    if (mode_ == 1 || mode_ == 2) {
        if (variant == OT_ODHAD)
            formula = OM_ODHAD;
        else if (variant == OT_LINEARNI)
            formula = LinearFormula();
    } else if (mode_ == 3 || mode_ == 4) {
        VyhlaskaCode decree = GetControlVyhlaska(this);
        if (changed == OZ_STARI) decree |= VYHLASKA_BANK_FLAG;
        formula = SetOpotrebeniTyp(decree, variant, static_cast<ObjectCategory>(0), wear);
    } else if (yearHandler && mode_ == 5) {
        formula = OM_LINEARNI;
    } else if (yearHandler && mode_ == 6) {
        formula = OM_ODHAD;
    }
    if (formula < 0) return;
    // The valuation year is needed only when the age or the construction year was edited; a change
    // of lifetime passes 0.
    const uint16_t year = changed == OZ_STARI || changed == OZ_ROK ? GetValuationDateYear(this) : 0;
    double out = 0;
    if (RecalcOpotrebeniItems(wear, static_cast<uint8_t>(formula), changed, out, year)) wear_ = out;
    // The edited field is left out so that the text being typed is not replaced under the user's
    // hands. After an age edit, for example, the further life and both total lifetime editors are
    // reloaded. Those two are skipped together because they share one item.
    if (changed != OZ_STARI) VXIntEdit1->GetData();
    if (changed != OZ_DALSI_ZIVOTNOST) VXIntEdit2->GetData();
    if (changed != OZ_CELKOVA_ZIVOTNOST) {
        VXIntEdit3->GetData();
        VXIntEdit4->GetData();
    }
    ShowResult();
}

// A value that arrives while a record loads is not an edit and must not start a calculation. The
// item is a 16-bit word, so the value is narrowed before it is compared with the empty marker; an
// emptied field therefore leaves the other figures as they were.
void TFOpotrebeniFrame::VXIntEdit1ChangeData(int32_t value, bool onLoad) {
    if (onLoad || is_NaN(static_cast<uint16_t>(value))) return;
    EditChanged(OZ_STARI, false);
}

void TFOpotrebeniFrame::VXIntEdit2ChangeData(int32_t value, bool onLoad) {
    if (onLoad || is_NaN(static_cast<uint16_t>(value))) return;
    EditChanged(OZ_DALSI_ZIVOTNOST, false);
}

void TFOpotrebeniFrame::VXIntEdit3ChangeData(int32_t value, bool onLoad) {
    if (onLoad || is_NaN(static_cast<uint16_t>(value))) return;
    EditChanged(OZ_CELKOVA_ZIVOTNOST, false);
}

// The year is edited as text, so an empty string takes the place of the marker check. Clearing the
// field starts no calculation.
void TFOpotrebeniFrame::VXStringEdit1ChangeData(const char* text, bool onLoad) {
    if (onLoad || !text || !*text) return;
    EditChanged(OZ_ROK, true);
}

// The share is kept as two whole numbers, numerator and denominator, each with its own check. 0/1
// is accepted, while 1/0 and -1/2 are refused with a message.
TFVPodilFrame::TFVPodilFrame(TVXComponent* owner, QWidget* parent) : TVXFrame(owner, parent) {
    setObjectName("FVPodilFrame");
    Hint = "VPodil";
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    VXPanel1 = MakePanel(this, this, "VXPanel1");
    VXCheckBox1 = AddBox(this, VXPanel1, "Is vpodil", "Vlastnický podíl");
    Finish(VXPanel1);
    VXPanel2 = MakePanel(this, this, "VXPanel2");
    AddLabel(this, VXPanel2, "Vlastnický podíl:");
    VXIntEdit1 = AddInt(this, VXPanel2, "VXIntEdit1", "Podil 1", itDWord, 0);
    AddLabel(this, VXPanel2, "/");
    VXIntEdit2 = AddInt(this, VXPanel2, "VXIntEdit2", "Podil 2", itDWord, 0);
    Finish(VXPanel2);
    top->addWidget(VXPanel1);
    top->addWidget(VXPanel2);
    top->addStretch(1);
    // The loading flag is ignored on purpose of display: the handler only sets visibility, which
    // has to follow a loaded record as well as a click.
    VXCheckBox1->OnChangeData = [this](TVXCheckBox*, bool v, bool) { VXCheckBox1ChangeData(v); };
    VXIntEdit1->OnValidate = [](TVXIntEdit*, int32_t v, TVXString& message, bool& valid) {
        valid = v >= 0;
        if (!valid) message = "Podíl nemůže být záporný"_vx;
    };
    // Stricter than the check of the numerator, since a denominator of 0 would leave the share
    // undefined.
    VXIntEdit2->OnValidate = [](TVXIntEdit*, int32_t v, TVXString& message, bool& valid) {
        valid = v >= 1;
        if (!valid) message = "Podíl musí být větší než 0"_vx;
    };
    FinishLoading();
}

// Only hides the numbers; the share stored in the record is not cleared.
void TFVPodilFrame::VXCheckBox1ChangeData(bool checked) {
    VXPanel2->setVisible(checked);
}

TFRadonFrame::TFRadonFrame(TVXComponent* owner, QWidget* parent) : TVXFrame(owner, parent) {
    setObjectName("FRadonFrame");
    Hint = "Radon";
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    auto* panel = MakePanel(this, this, "VXPanel1");
    VXCheckBox1 = AddBox(this, panel, "Is radon", "Výskyt radonu ve stavbě");
    Finish(panel);
    VXRichText1 = new TVXRichText(this, this);
    VXRichText1->setObjectName("VXRichText1");
    VXRichText1->Reference = "Popis";
    VXRichText1->setMinimumHeight(80);
    top->addWidget(panel);
    // The stretch factor gives the description all the height left below the check box.
    top->addWidget(VXRichText1, 1);
    VXCheckBox1->OnChangeData = [this](TVXCheckBox*, bool v, bool) { VXCheckBox1ChangeData(v); };
    FinishLoading();
}

// Only mode 0 has a visible effect here; other values are just stored.
void TFRadonFrame::SetMode(int32_t mode) {
    mode_ = mode;
    if (mode == 0) hide();
}

void TFRadonFrame::VXCheckBox1ChangeData(bool checked) {
    VXRichText1->setVisible(checked);
    // Showing or hiding the text changes the height the frame asks for. updateGeometry reports
    // that to the parent layout, and activate arranges the frame's own contents at once instead of
    // waiting for the event loop.
    updateGeometry();
    if (layout()) layout()->activate();
}

namespace {

SelItem* PamatkaList() {
    // Static, and defined before the list, because the entries hold pointers into these strings
    // for as long as the selection uses them. The values 0 and 1 are the categories that
    // VXSelection1ChangeData tells apart.
    static TVXString texts[2] = {"Stavba je kulturní památka"_vx, "Stavba je národní kulturní památka"_vx};
    static SelItem list[] = {{0, texts[0].c_str(), nullptr, SEL_NO_IMAGE},
                             {1, texts[1].c_str(), nullptr, SEL_NO_IMAGE},
                             {SEL_END, nullptr, nullptr, SEL_NO_IMAGE}};
    return list;
}

} // namespace

TFKPamatkaFrame::TFKPamatkaFrame(TVXComponent* owner, QWidget* parent) : TVXFrame(owner, parent) {
    setObjectName("FKPamatkaFrame");
    Hint = "Pamatka";
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    VXPanel1 = MakePanel(this, this, "VXPanel1");
    VXCheckBox1 = AddBox(this, VXPanel1, "Is pamatka", "Kulturní památka");
    Finish(VXPanel1);
    NPPanel = MakePanel(this, this, "NPPanel");
    VXSelection1 = new TVXSelection(NPPanel, this);
    VXSelection1->setObjectName("VXSelection1");
    VXSelection1->Reference = "Kategorie pamatky";
    VXSelection1->IntType = TVXSelection::itByte;
    VXSelection1->setMinimumWidth(260);
    NPPanel->layout()->addWidget(VXSelection1);
    NakladyLabel =
        AddLabel(this, NPPanel, "Náklady na nutné obnovení kulturní památky:", false, "NakladyLabel");
    VXDoubleEdit1 = AddDouble(this, NPPanel, "VXDoubleEdit1", "Naklady na obnoveni", 2);
    KcLabel = AddLabel(this, NPPanel, "Kč", false, "KcLabel");
    Finish(NPPanel);
    VXPanel3 = MakePanel(this, this, "VXPanel3");
    auto* p3 = new QVBoxLayout();
    // A Qt widget refuses a new layout while it still has one, so the horizontal layout from
    // MakePanel is deleted before the vertical one is set. This is also why Finish is not called
    // for this panel.
    delete VXPanel3->layout();
    VXPanel3->setLayout(p3);
    auto* caption = new TVXLabel(VXPanel3, this);
    caption->SetText(QString::fromUtf8("Seznam uměleckých předmětů:"));
    p3->addWidget(caption);
    VXGrid1 = MakeGrid(this, VXPanel3, "Umelecke predmety", {"", "NazevEdit", "", "CenaEdit", ""});
    p3->addWidget(VXGrid1);
    // Column 1 holds the name and column 3 the price; the narrow ones hold fixed captions.
    for (int32_t c = 0; c < 5; ++c)
        VXGrid1->SetColWidth(c, c == 1 ? 220 : c == 3 ? 130 : 50);
    MakePattern<TVXStringEdit>(this, VXPanel3, "NazevEdit", "Nazev predmetu");
    MakePattern<TVXDoubleEdit>(this, VXPanel3, "CenaEdit", "Cena predmetu")->SetDecimalPlaces(2);
    top->addWidget(VXPanel1);
    top->addWidget(NPPanel);
    top->addWidget(VXPanel3);
    top->addStretch(1);

    VXCheckBox1->OnChangeData = [this](TVXCheckBox*, bool v, bool) { VXCheckBox1ChangeData(v); };
    VXSelection1->OnSetParams = [this](TVXSelection*) { VXSelection1SetParams(); };
    VXSelection1->OnChangeData = [this](TVXSelection*, uint32_t v, bool) { VXSelection1ChangeData(v); };
    VXGrid1->OnGetData = [this](TVXGrid*, bool& handled) { VXGrid1GetData(handled); };
    VXGrid1->OnEnableCell = [this](TVXGrid*, int32_t col, int32_t, uint8_t& state) {
        VXGrid1EnableCell(col, state);
    };
    VXGrid1->OnInsertLine = [this](TVXGrid*, TVXDataObject*, TVXDataObject*&) { VXGrid1InsertLine(); };
    VXSelection1SetParams();
    FinishLoading();
}

// Shows the frame for a non-zero mode and leaves the hiding in mode 0 to the check box handler. A
// missing record counts as an unchecked box.
void TFKPamatkaFrame::SetMode(int32_t mode) {
    mode_ = mode;
    if (mode != 0) show();
    VXCheckBox1ChangeData(DataObject && DataObject->GetBool("Is pamatka"));
}

void TFKPamatkaFrame::VXSelection1SetParams() {
    VXSelection1->SetParams(PamatkaList());
}

// With the box checked, mode 1 shows only the list of art objects, while mode 2 adds the category
// and cost panel. Unchecking hides both panels. Mode 0 hides the whole frame whatever the box
// says.
void TFKPamatkaFrame::VXCheckBox1ChangeData(bool checked) {
    if (mode_ == 0) {
        hide();
        return;
    }
    if (checked && mode_ == 1) {
        NPPanel->hide();
        VXPanel3->show();
    } else if (checked && mode_ == 2) {
        NPPanel->show();
        VXPanel3->show();
    } else if (!checked) {
        NPPanel->hide();
        VXPanel3->hide();
    }
    // The cost fields depend on the category as well, so they are brought into line each time the
    // panel may have appeared.
    VXSelection1ChangeData(DataObject ? DataObject->GetByte("Kategorie pamatky") : NaN_Byte);
}

// Restoration costs are asked for only in category 1, the national monument. A value other than 0
// or 1 leaves the fields as they are.
void TFKPamatkaFrame::VXSelection1ChangeData(uint32_t category) {
    if (category != 0 && category != 1) return;
    const bool costs = category == 1;
    NakladyLabel->setVisible(costs);
    VXDoubleEdit1->setVisible(costs);
    KcLabel->setVisible(costs);
}

// Fills the grid from the record's list. One row more than the list has items is kept as a blank
// line for a new entry: two items give three rows, with row 2 empty. Without a record or list
// there is just that blank row.
void TFKPamatkaFrame::VXGrid1GetData(bool& handled) {
    handled = true;
    TVXList* list = DataObject ? DataObject->GetList("Umelecke predmety") : nullptr;
    const int32_t n = list ? static_cast<int32_t>(list->Count()) : 0;
    VXGrid1->SetRowCount(n + 1);
    for (int32_t r = 0; r <= n; ++r) {
        // The extra last row and an item of another type both give null, which leaves the value
        // cells empty while the captions are still written.
        auto* row = r < n ? dynamic_cast<TVXDataObject*>(list->GetItem(static_cast<uint16_t>(r))) : nullptr;
        VXGrid1->SetCell(0, r, QString::fromUtf8("název:"));
        VXGrid1->SetCell(1, r, row ? VXToQString(row->GetString("Nazev predmetu")) : QString());
        VXGrid1->SetCell(2, r, QString::fromUtf8("cena:"));
        VXGrid1->SetCell(3, r, row ? Number(row->GetDouble("Cena predmetu"), 2) : QString());
        VXGrid1->SetCell(4, r, QString::fromUtf8("Kč"));
    }
}

// Caption columns get state 1 and value columns 0. The set has to agree with the empty names
// passed to MakeGrid, so adding a column means changing both, together with the widths and
// VXGrid1GetData.
void TFKPamatkaFrame::VXGrid1EnableCell(int32_t col, uint8_t& state) {
    state = col == 0 || col == 2 || col == 4 ? 1 : 0;
}

TFNedostavbaFrame::TFNedostavbaFrame(TVXComponent* owner, QWidget* parent) : TVXFrame(owner, parent) {
    setObjectName("FNedostavbaFrame");
    Hint = "Nedostavba";
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    VXPanel1 = MakePanel(this, this, "VXPanel1");
    VXCheckBox1 = AddBox(this, VXPanel1, "Is nedostavba", "Nedokončená stavba");
    Finish(VXPanel1);
    VXPanel2 = MakePanel(this, this, "VXPanel2");
    // Eight columns, with editors in 1 (name), 3 (share) and 6 (degree of completion). The others
    // hold captions and percent signs.
    VXGrid1 = MakeGrid(this, VXPanel2, "Konstrukce",
                       {"", "JmenoEdit", "", "PodilEdit", "", "", "RozestavenostEdit", ""});
    VXPanel2->layout()->addWidget(VXGrid1);
    // One width per column in the order of the names above; the array and the loop bound have to
    // grow together with that list.
    const int32_t widths[8] = {50, 200, 45, 70, 20, 100, 70, 20};
    for (int32_t c = 0; c < 8; ++c)
        VXGrid1->SetColWidth(c, widths[c]);
    MakePattern<TVXStringEdit>(this, VXPanel2, "JmenoEdit", "Jmeno konstrukce");
    MakePattern<TVXDoubleEdit>(this, VXPanel2, "PodilEdit", "Obj podil konstrukce")->SetDecimalPlaces(2);
    MakePattern<TVXDoubleEdit>(this, VXPanel2, "RozestavenostEdit", "Rozestavenost konstrukce")
        ->SetDecimalPlaces(2);
    top->addWidget(VXPanel1);
    top->addWidget(VXPanel2);
    top->addStretch(1);
    VXCheckBox1->OnChangeData = [this](TVXCheckBox*, bool v, bool) { VXCheckBox1ChangeData(v); };
    VXGrid1->OnGetData = [this](TVXGrid*, bool& handled) { VXGrid1GetData(handled); };
    VXGrid1->OnEnableCell = [this](TVXGrid*, int32_t col, int32_t, uint8_t& state) {
        VXGrid1EnableCell(col, state);
    };
    FinishLoading();
}

// As in the radon frame, a non-zero mode is only stored; the check box decides whether the grid is
// visible.
void TFNedostavbaFrame::SetMode(int32_t mode) {
    mode_ = mode;
    if (mode == 0) hide();
}

void TFNedostavbaFrame::VXCheckBox1ChangeData(bool checked) {
    VXPanel2->setVisible(checked);
}

// Works like the grid of the monument frame: one blank row follows the items, so three structures
// give four rows. Number leaves a share or degree that is not yet given as an empty cell.
void TFNedostavbaFrame::VXGrid1GetData(bool& handled) {
    handled = true;
    TVXList* list = DataObject ? DataObject->GetList("Konstrukce") : nullptr;
    const int32_t n = list ? static_cast<int32_t>(list->Count()) : 0;
    VXGrid1->SetRowCount(n + 1);
    for (int32_t r = 0; r <= n; ++r) {
        auto* row = r < n ? dynamic_cast<TVXDataObject*>(list->GetItem(static_cast<uint16_t>(r))) : nullptr;
        VXGrid1->SetCell(0, r, QString::fromUtf8("Název:"));
        VXGrid1->SetCell(1, r, row ? VXToQString(row->GetString("Jmeno konstrukce")) : QString());
        VXGrid1->SetCell(2, r, QString::fromUtf8("Podíl:"));
        VXGrid1->SetCell(3, r, row ? Number(row->GetDouble("Obj podil konstrukce"), 2) : QString());
        VXGrid1->SetCell(4, r, "%");
        VXGrid1->SetCell(5, r, QString::fromUtf8("Rozestavěnost:"));
        VXGrid1->SetCell(6, r, row ? Number(row->GetDouble("Rozestavenost konstrukce"), 2) : QString());
        VXGrid1->SetCell(7, r, "%");
    }
}

// Columns 1, 3 and 6, the ones with a pattern editor, get 0; the captions and percent signs get 1.
void TFNedostavbaFrame::VXGrid1EnableCell(int32_t col, uint8_t& state) {
    state = col == 0 || col == 2 || col == 4 || col == 5 || col == 7 ? 1 : 0;
}
