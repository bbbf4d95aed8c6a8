/*
 * Builds and runs the page that values a building, a part of one or a complex by its income: rents
 * in two grids, costs, the purpose of the building and a development group. Each control names the
 * record item it edits in its Reference, so most data moves between record and controls without
 * code here. The constructor makes the widgets, hooks up the handlers, converts an old purpose
 * code and only then lets the controls load. Two separate mechanisms decide what is visible:
 * InitFrameParams hides sections by the decree in force, while the change handlers switch panels
 * by the valuation kind and the check boxes. The grid handlers fill the rows from the record's
 * lists and work out the third of area, unit rent and yield.
 */
#include "VynosFrame.h"

#include "AdjustmentFrames.h"
#include "Catalogue.h"
#include "ConstructionShares.h"
#include "ControlVyhlaska.h"
#include "MethodSupport.h"
#include "FrameRows.h"
#include "Method.h"
#include "Object.h"
#include "ObjectFramePages.h"
#include "ObjectLists.h"
#include "ObjektWindow.h"
#include "RecordTables.h"
#include "Review.h"
#include "Rounding.h"
#include "TextEditorFrame.h"
#include "VXBasic.h"
#include "VXCheckBox.h"
#include "VXConfig.h"
#include "VXDataObject.h"
#include "VXDoubleEdit.h"
#include "VXForm.h"
#include "VXGrid.h"
#include "VXGroupBox.h"
#include "VXIntEdit.h"
#include "VXList.h"
#include "VXListView.h"
#include "VXPageControl.h"
#include "VXRichText.h"
#include "VXSelection.h"
#include "VXStringEdit.h"
#include "VynosAdmin.h"

#include <QGridLayout>
#include <QLocale>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {

QString Q(const char* utf8) {
    return QString::fromUtf8(utf8);
}

constexpr uint16_t kContext = 26;
// Pixel widths by column. The four value columns use them exactly, because the cell editors are
// sized from the same numbers; a caption column may grow beyond its width in MakeGrid.
constexpr int32_t kGridWidths[10] = {34, 226, 42, 100, 33, 92, 23, 35, 93, 23};
// A null marks a value column: 1 is the name, 3 the area, 5 the rent and 8 the yield. MakeGrid,
// GridsGetData and GridsEnableCell all tell captions from values by this test, and the column
// numbers in GridsDataChanged must agree with it.
const char* const kGridCaptions[10] = {
    "Název:", nullptr, "Výměra:", nullptr, "Nájem:", nullptr, "Kč", "Výnos:", nullptr, "Kč"};

// The valuation kinds; from 452/2003 the complex is valued by § 31a.
SelItem* OceneniItems(bool from452) {
    // Static, so the rows stay valid after the return for as long as the selection points to them.
    // Both tables keep the codes 0 to 2 and differ only in the text of code 2, so a stored kind
    // stays valid under either decree.
    static SelItem before[] = {
        {0, VXKeptText("Ocenění podle §21 odst. 1) (stavba)"), nullptr, 0},
        {1, VXKeptText("Ocenění podle §21 odst. 2) (část stavby)"), nullptr, 0},
        {2, VXKeptText("Ocenění podle §23 (soubor staveb)"), nullptr, 0},
        {SEL_END, nullptr, nullptr, 0},
    };
    static SelItem later[] = {
        {0, VXKeptText("Ocenění podle §21 odst. 1) (stavba)"), nullptr, 0},
        {1, VXKeptText("Ocenění podle §21 odst. 2) (část stavby)"), nullptr, 0},
        {2, VXKeptText("Ocenění podle §31a (soubor staveb)"), nullptr, 0},
        {SEL_END, nullptr, nullptr, 0},
    };
    return from452 ? later : before;
}

TVXLabel* Label(TVXComponent* owner, QWidget* parent, const char* text) {
    auto* label = new TVXLabel(parent, owner);
    label->SetText(Q(text));
    FitLabel(label);
    return label;
}

// The panel gets a QVBoxLayout of its own before it joins the stack. Callers cast layout() back to
// that type, so a different layout class here would break those casts.
TVXPanel* Section(TVXComponent* owner, QWidget* parent, QVBoxLayout* stack, const char* name) {
    auto* panel = new TVXPanel(parent, owner);
    panel->setObjectName(name);
    panel->BevelOuter = bvNone;
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(1);
    stack->addWidget(panel);
    return panel;
}

TVXDoubleEdit* Amount(TVXComponent* owner, QWidget* parent, const char* name, const char* item, int decimals,
                      int width = 120) {
    auto* e = new TVXDoubleEdit(parent, owner);
    e->setObjectName(name);
    e->Reference = item;
    e->SetDecimalPlaces(decimals);
    // NaN stands for a value not given, which the edit must be able to hold; zero is a real
    // amount.
    e->allowedNaN = true;
    e->setFixedWidth(width);
    return e;
}

// A labelled amount row of its own panel: caption, edit, unit.
TVXPanel* AmountRow(TVXComponent* owner, QWidget* parent, const char* name, const char* caption,
                    TVXDoubleEdit* edit, const char* unit, int captionWidth = 260) {
    TVXPanel* row = MakeRowPanel(parent, owner, name);
    TVXLabel* label = AddRowLabel(row, owner, caption);
    // The minimum width lines up the edits of neighbouring rows, while a caption longer than that
    // keeps the width it needs.
    label->setMinimumWidth(std::max(captionWidth, label->minimumWidth()));
    // Rents, prices, costs and areas are never negative.
    if (Q(unit) == Q("Kč") || Q(unit) == Q("m2")) {
        // The field name handed to the check is the caption without its colon: "Cena pozemku:"
        // becomes "Cena pozemku". A row with another unit, such as the percent row, gets no such
        // check from here.
        QString field = Q(caption).trimmed();
        if (field.endsWith(QLatin1Char(':'))) field.chop(1);
        VXRefuseNegative(edit, field);
    }
    // The edit exists before its row does, so it was made with the surrounding panel as its parent
    // and moves into the row here. Its component owner stays the same.
    edit->setParent(row);
    AddToRow(row, edit);
    AddRowLabel(row, owner, unit);
    EndRow(row);
    return row;
}

// A switch in a row panel of its own (its parent widget), so that it keeps its own width.
TVXCheckBox* Switch(TVXComponent* owner, QWidget* parent, const char* name, const char* item,
                    const char* text) {
    // To hide the switch or to place it in a layout, callers use box->parentWidget(), which is
    // this row. Hiding only the box would leave the empty row taking up space.
    TVXPanel* row = MakeRowPanel(parent, owner, (std::string(name) + "Row").c_str());
    auto* box = new TVXCheckBox(row, owner);
    box->setObjectName(name);
    box->Reference = item;
    box->setText(Q(text));
    AddToRow(row, box);
    EndRow(row);
    return box;
}

// The general number text (at most 15 significant digits), empty for a value not given.
QString GeneralText(double v) {
    if (std::isnan(v)) return QString();
    QLocale locale = QLocale::system();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(v, 'g', 15);
}

// Used when a grid is filled, so that a column shows the same number of decimals in every row. It
// shapes the text only; the record keeps its full value.
QString FixedText(double v, int decimals) {
    return std::isnan(v) ? QString() : QLocale::system().toString(v, 'f', decimals);
}

} // namespace

// The order matters: bind, make the widgets, attach the handlers, convert the purpose, load. The
// selections get their choices through OnSetParams, so the handlers have to be in place before
// FinishLoading.
TFVynosFrame::TFVynosFrame(TVXComponent* owner, QWidget* parent) : TVXFrame(owner, parent) {
    setObjectName("FVynosFrame");
    // Bound first, so that the sub-frames made below find their records.
    Bind(false);
    const TObjectFramePages pages = MakeObjectFramePages(this, "Zatřídění");
    VXPageControl1 = pages.Pages;
    VXScrollBox1 = pages.ScrollBox;
    QWidget* content = pages.Content;
    QVBoxLayout* stack = pages.Stack;

    PanelOceneni = MakeRowPanel(content, this, "PanelOceneni");
    AddToRow(PanelOceneni, MakeBoldLabel(this, PanelOceneni, "LabelOceneni", Q("Ocenění:")));
    VXSelection3 = new TVXSelection(PanelOceneni, this);
    VXSelection3->setObjectName("VXSelection3");
    VXSelection3->Reference = "Oceneni";
    // The item is read elsewhere with GetByte("Oceneni"), so the selection has to treat it as a
    // byte as well.
    VXSelection3->IntType = TVXSelection::itByte;
    AddToRow(PanelOceneni, VXSelection3, 320);
    EndRow(PanelOceneni);
    stack->addWidget(PanelOceneni);

    PanelVynosy = Section(this, content, stack, "PanelVynosy");
    PanelVynosy->layout()->addWidget(
        MakeBoldLabel(this, PanelVynosy, "LabelVynosy", Q("Výnosy z pronajatých prostor:")));
    VXGrid1 = MakeGrid(PanelVynosy, "VXGrid1", "Vynosy", 1);
    PanelVynosyObvykle = Section(this, content, stack, "PanelVynosyObvykle");
    PanelVynosyObvykle->layout()->addWidget(
        MakeBoldLabel(this, PanelVynosyObvykle, "LabelVynosyObvykle",
                      Q("Výnosy s nepronajatých částí (obvyklé nájemné):")));
    VXGrid2 = MakeGrid(PanelVynosyObvykle, "VXGrid2", "Vynosy obvykle", 2);

    EditNajemneZPozemku = Amount(this, content, "EditNajemneZPozemku", "Najemne z pozemku", 2);
    PanelNajemPozemku =
        AmountRow(this, content, "PanelNajemPozemku", "Nájemné z pozemku:", EditNajemneZPozemku, "Kč", 140);
    stack->addWidget(PanelNajemPozemku);

    PanelDruhKap = MakeRowPanel(content, this, "PanelDruhKap");
    AddToRow(PanelDruhKap, MakeBoldLabel(this, PanelDruhKap, "LabelDruhKap", Q("Účel užití stavby:")));
    VXSelection2 = new TVXSelection(PanelDruhKap, this);
    VXSelection2->setObjectName("VXSelection2");
    VXSelection2->Reference = "Druh kap";
    // A byte here too, matching the GetByte and SetByte calls in ConvertPurpose.
    VXSelection2->IntType = TVXSelection::itByte;
    AddToRow(PanelDruhKap, VXSelection2, 420);
    EndRow(PanelDruhKap);
    stack->addWidget(PanelDruhKap);

    // The cost panel: land, cost value, embedded objects, life and the annual costs.
    PanelNaklady = Section(this, content, stack, "PanelNaklady");
    // The cast relies on Section having given the panel a QVBoxLayout. The panels added below are
    // children of PanelNaklady, so hiding that one panel for the oldest decrees hides all of them,
    // whatever the check box handlers set on each.
    auto* costs = static_cast<QVBoxLayout*>(PanelNaklady->layout());
    VXCheckBox1 =
        Switch(this, PanelNaklady, "VXCheckBox1", "Poz same owner", "Pozemek i stavba stejného vlastníka");
    costs->addWidget(VXCheckBox1->parentWidget());
    EditNajemPoz = Amount(this, PanelNaklady, "EditNajemPoz", "Najem poz", 2);
    PanelNajemPoz = AmountRow(this, PanelNaklady, "PanelNajemPoz", "Nájemné z pozemku:", EditNajemPoz, "Kč");
    costs->addWidget(PanelNajemPoz);
    PanelPozemek = Section(this, PanelNaklady, costs, "PanelPozemek");
    auto* landRows = static_cast<QVBoxLayout*>(PanelPozemek->layout());
    // This section lies inside another one that already has margins; without zero margins here its
    // rows would be indented against their neighbours.
    landRows->setContentsMargins(0, 0, 0, 0);
    // While ticked, the total area and the land price come from the object's land and their edits
    // are disabled; the built-up area below stays open to typing. See VXCheckBox2ChangeData.
    VXCheckBox2 =
        Switch(this, PanelPozemek, "VXCheckBox2", "Is auto poz", "Převzít cenu pozemku automaticky");
    landRows->addWidget(VXCheckBox2->parentWidget());
    EditCelkVymera = Amount(this, PanelPozemek, "EditCelkVymera", "Celk vymera", 2);
    landRows->addWidget(
        AmountRow(this, PanelPozemek, "PanelCelkVymera", "Celková výměra pozemku:", EditCelkVymera, "m2"));
    EditCenaPoz = Amount(this, PanelPozemek, "EditCenaPoz", "Cena poz", 2);
    landRows->addWidget(AmountRow(this, PanelPozemek, "PanelCenaPoz", "Cena pozemku:", EditCenaPoz, "Kč"));
    EditRealVymera = Amount(this, PanelPozemek, "EditRealVymera", "Real vymera", 2);
    landRows->addWidget(
        AmountRow(this, PanelPozemek, "PanelRealVymera", "Skutečná zastavěná plocha:", EditRealVymera, "m2"));

    // Chooses between two ways to give the cost value: ticked shows the object lists, unticked
    // shows the amounts typed by hand. VXCheckBox3ChangeData swaps the panels.
    VXCheckBox3 = Switch(this, PanelNaklady, "VXCheckBox3", "Is auto stavba",
                         "Převzít cenu stavby a příslušenství automaticky");
    costs->addWidget(VXCheckBox3->parentWidget());
    EditNaklCena = Amount(this, PanelNaklady, "EditNaklCena", "Nakl cena", 2);
    PanelNaklCena = AmountRow(this, PanelNaklady, "PanelNaklCena", "Nákladová cena:", EditNaklCena, "Kč");
    costs->addWidget(PanelNaklCena);
    EditNaklCenaBez = Amount(this, PanelNaklady, "EditNaklCenaBez", "Nakl cena bez opot", 2);
    PanelNaklCenaBez = AmountRow(this, PanelNaklady, "PanelNaklCenaBez",
                                 "Nákladové ceny bez odpočtu opotřebení:", EditNaklCenaBez, "Kč");
    costs->addWidget(PanelNaklCenaBez);
    EditNaklCenaPoz = Amount(this, PanelNaklady, "EditNaklCenaPoz", "Nakl cena poz", 2);
    PanelNaklCenaPoz =
        AmountRow(this, PanelNaklady, "PanelNaklCenaPoz", "Nákladová cena pozemku:", EditNaklCenaPoz, "Kč");
    costs->addWidget(PanelNaklCenaPoz);

    // Makes a titled list section and gives back two things, the panel as the result and the view
    // through the reference. The list names used here are the same ones the insert handlers pass
    // to NewObject.
    auto objectList = [&](const char* panelName, const char* caption, const char* viewName, const char* list,
                          TVXListView*& view) {
        TVXPanel* panel = Section(this, PanelNaklady, costs, panelName);
        panel->layout()->addWidget(
            MakeBoldLabel(this, panel, (std::string(panelName) + "Label").c_str(), Q(caption)));
        view = new TVXListView(panel, this);
        view->setObjectName(viewName);
        SetUpObjectList(view, Q(list), Q("Název"), 500, 150, Q("Přidat objekt"));
        view->setMinimumHeight(90);
        panel->layout()->addWidget(view);
        return panel;
    };
    PanelSeznam =
        objectList("PanelSeznam", "Nákladové ocenění staveb:", "VXListView1", "Seznam", VXListView1);
    PanelSeznamPozemky = objectList("PanelSeznamPozemky", "Nákladové ocenění pozemků:", "VXListView2",
                                    "Seznam pozemky", VXListView2);

    PanelZivotnost = Section(this, PanelNaklady, costs, "PanelZivotnost");
    auto* lifeRows = static_cast<QVBoxLayout*>(PanelZivotnost->layout());
    lifeRows->setContentsMargins(0, 0, 0, 0);
    {
        TVXPanel* row = MakeRowPanel(PanelZivotnost, this, "PanelZivotnostRow");
        TVXLabel* label = AddRowLabel(row, this, "Předpokládaná další životnost:");
        // The same 260 pixels as the default caption width in AmountRow, so this hand-made row
        // lines up with the amount rows below it.
        label->setMinimumWidth(std::max(260, label->minimumWidth()));
        EditZivotnost = new TVXIntEdit(row, this);
        EditZivotnost->setObjectName("EditZivotnost");
        EditZivotnost->Reference = "Zivotnost";
        EditZivotnost->SetIntType(itWord);
        // A given life is a whole number of years from 1 to 30. A life not given is allowed too
        // and is held apart from the range, as a NaN.
        EditZivotnost->SetMinValue(1);
        EditZivotnost->SetMaxValue(30);
        EditZivotnost->allowedNaN = true;
        AddToRow(row, EditZivotnost, 60);
        AddRowLabel(row, this, "let");
        EndRow(row);
        lifeRows->addWidget(row);
    }
    EditOpravy = Amount(this, PanelZivotnost, "EditOpravy", "Opravy", 3, 60);
    // The number is itself in percent: 1.0 means one percent, not the whole, and 0.5 means half a
    // percent. Three decimals leave room for values such as 0.755.
    EditOpravy->SetMaxValue(1.0);
    lifeRows->addWidget(AmountRow(this, PanelZivotnost, "PanelOpravy",
                                  "Náklady na údržbu a opravy (0,5 až 1 %):", EditOpravy, "%"));
    EditSprava = Amount(this, PanelZivotnost, "EditSprava", "Sprava", 2);
    lifeRows->addWidget(
        AmountRow(this, PanelZivotnost, "PanelSprava", "Náklady na správu:", EditSprava, "Kč"));
    EditDane = Amount(this, PanelZivotnost, "EditDane", "Dane", 2);
    lifeRows->addWidget(AmountRow(this, PanelZivotnost, "PanelDane", "Daň z nemovitosti:", EditDane, "Kč"));
    EditPojistne = Amount(this, PanelZivotnost, "EditPojistne", "Pojistne", 2);
    lifeRows->addWidget(AmountRow(this, PanelZivotnost, "PanelPojistne", "Pojistné:", EditPojistne, "Kč"));

    GroupKorekce = new TVXGroupBox(content, this);
    GroupKorekce->setObjectName("GroupKorekce");
    GroupKorekce->setTitle(Q("Zohlednit stavby s víceúčelovým užitím"));
    GroupKorekce->Reference = "Korekce multistavba";
    {
        auto* options = new QHBoxLayout(GroupKorekce);
        // The index follows the order of the texts: 0 leaves the capitalisation alone, 1 raises it
        // and 2 lowers it. Reordering the texts would renumber the choices.
        int index = 0;
        for (const char* text :
             {"Nezohledňovat", "Zvýšit kapitalizaci o 0,5 %", "Snížit kapitalizaci o 0,5 %"}) {
            auto* radio = new TVXRadioButton(GroupKorekce, this);
            radio->setObjectName(QStringLiteral("RadioKorekce%1").arg(index));
            radio->SetText(Q(text));
            radio->Index = index++;
            options->addWidget(radio);
        }
        options->addStretch(1);
    }
    // The group box has no Section around it, so this borderless holder gives it the same margins
    // as the other sections.
    auto* korekceHolder = new TVXPanel(content, this);
    korekceHolder->BevelOuter = bvNone;
    auto* korekceLayout = new QVBoxLayout(korekceHolder);
    korekceLayout->setContentsMargins(4, 2, 4, 2);
    korekceLayout->addWidget(GroupKorekce);
    stack->addWidget(korekceHolder);

    PanelSkupina = Section(this, content, stack, "PanelSkupina");
    auto* groupRows = static_cast<QVBoxLayout*>(PanelSkupina->layout());
    groupRows->addWidget(MakeBoldLabel(this, PanelSkupina, "LabelSkupina",
                                       Q("Charakteristika skupin dle analýzy rozvoje nemovitosti:")));
    GroupSkupina = new TVXGroupBox(PanelSkupina, this);
    GroupSkupina->setObjectName("GroupSkupina");
    GroupSkupina->Reference = "Skupina";
    GroupSkupina->SetHideBorder(true);
    {
        auto* grid = new QGridLayout(GroupSkupina);
        grid->setContentsMargins(4, 2, 4, 2);
        grid->setHorizontalSpacing(12);
        const char* captions[3] = {"Změny okolí a podmínek s pozitivním dopadem na \nvýnosnost nebo poptávku "
                                   "po oceňované nemovitosti:",
                                   "Bez zásadních změn - stabilizovaná oblast:",
                                   "Změny okolí a podmínek s negativním dopadem na \nvýnosnost nebo poptávku "
                                   "po oceňované nemovitosti:"};
        const char* options[6] = {"s rozvojovými možnostmi (A)", "bez rozvojových možností (B)",
                                  "s rozvojovými možnostmi (C)", "bez rozvojových možností (D)",
                                  "s rozvojovými možnostmi (E)", "bez rozvojových možností (F)"};
        // Three rows of outlook with two choices each. The number r * 2 + c runs through the
        // groups in order: row 1, column 0 gives 2, which is group C, and row 2, column 1 gives 5,
        // group F. The caption array, the option array and Index all depend on this order.
        for (int r = 0; r < 3; ++r) {
            auto* lines = new QVBoxLayout();
            lines->setSpacing(0);
            // Each line of a caption becomes a label of its own, fitted to its own text, and the
            // lines are stacked without spacing so that they read as one caption.
            for (const QString& line : Q(captions[r]).split('\n')) {
                auto* caption = new TVXLabel(GroupSkupina, this);
                caption->SetText(line);
                FitLabel(caption);
                lines->addWidget(caption);
            }
            grid->addLayout(lines, r, 0);
            for (int c = 0; c < 2; ++c) {
                auto* radio = new TVXRadioButton(GroupSkupina, this);
                radio->setObjectName(QStringLiteral("RadioSkupina%1").arg(r * 2 + c));
                radio->SetText(Q(options[r * 2 + c]));
                radio->Index = r * 2 + c;
                grid->addWidget(radio, r, c + 1);
            }
        }
        // Column 3 holds nothing; it takes the spare width, so the radio buttons stay next to
        // their captions when the page is wide.
        grid->setColumnStretch(3, 1);
    }
    groupRows->addWidget(GroupSkupina);
    groupRows->addWidget(Label(this, PanelSkupina, "Zdůvodnění:"));
    VXRichTextZduvodneni = new TVXRichText(PanelSkupina, this);
    VXRichTextZduvodneni->setObjectName("VXRichTextZduvodneni");
    VXRichTextZduvodneni->Reference = "Zduvodneni skupiny";
    VXRichTextZduvodneni->setMinimumHeight(80);
    groupRows->addWidget(VXRichTextZduvodneni);

    FVPodilFrame1 = new TFVPodilFrame(this, content);
    FVPodilFrame1->setObjectName("FVPodilFrame1");
    stack->addWidget(FVPodilFrame1);
    // Takes up the space left free when sections are hidden, so the visible ones stay together at
    // the top.
    stack->addStretch(1);

    FTextEditorFrame1 = AddDescriptionPage(this, VXPageControl1, "Popis");
    FTextEditorFrame1->VXRichText1->OnGetContext = [this](TVXRichText* s, uint16_t& context) {
        FTextEditorFrame1VXRichText1GetContext(s, context);
    };

    VXSelection3->OnChangeData = [this](TVXSelection*, uint32_t value, bool) {
        VXSelection3ChangeData(value);
    };
    VXSelection3->OnSetParams = [this](TVXSelection* s) { VXSelection3SetParams(s); };
    VXSelection2->OnSetParams = [this](TVXSelection* s) { VXSelection2SetParams(s); };
    VXCheckBox1->OnChangeData = [this](TVXCheckBox*, bool checked, bool) { VXCheckBox1ChangeData(checked); };
    VXCheckBox2->OnChangeData = [this](TVXCheckBox*, bool checked, bool) { VXCheckBox2ChangeData(checked); };
    VXCheckBox3->OnChangeData = [this](TVXCheckBox*, bool checked, bool) { VXCheckBox3ChangeData(checked); };
    // Both grids share these handlers, which find the right list through the Reference of the grid
    // that calls them.
    for (TVXGrid* grid : {VXGrid1, VXGrid2}) {
        grid->OnGetData = [this](TVXGrid* g, bool& handled) { GridsGetData(g, handled); };
        grid->OnEnableCell = [this](TVXGrid* g, int32_t c, int32_t r, uint8_t& s) {
            GridsEnableCell(g, c, r, s);
        };
        grid->OnDataChanged = [this](TVXGrid* g, int32_t c, int32_t r) { GridsDataChanged(g, c, r); };
        // Scrolling is off, so the grid must grow with its lines. The height allows for one row
        // beyond the current count: with 2 rows of 20 pixels it becomes 3 * 20 + 4 = 64.
        grid->OnInsertLine = [grid](TVXGrid*, TVXDataObject*, TVXDataObject*&) {
            grid->setFixedHeight((grid->RowCount() + 1) * grid->DefaultRowHeight + 4);
        };
    }
    VXListView1->OnInsertItem = [this](TVXListView* s, TVXList* l, TVXDataObject* row) {
        VXListView1InsertItem(s, l, row);
    };
    VXListView2->OnInsertItem = [this](TVXListView* s, TVXList* l, TVXDataObject* row) {
        VXListView2InsertItem(s, l, row);
    };
    for (TVXListView* view : {VXListView1, VXListView2})
        view->OnCreateInterface = [this](TVXListView* s, TVXList* l, TVXDataObject* row) {
            VXListView1CreateInterface(s, l, row);
        };
    // Before the controls load: the purpose selection would not show a code of the eleven rows. A
    // frame not placed in its window yet has only the window's parameter.
    VyhlaskaCode decree = GetControlVyhlaska(this);
    if (decree == VYHLASKA_NONE && Owner() && Owner()->AsForm()) decree = Owner()->AsForm()->FrameParam;
    // Only the low seven bits of the code are compared, here and in the handlers below.
    ConvertPurpose(decree & 0x7F);
    FinishLoading();
    InitAsMainFrame(this);
}

// Makes one rent grid of ten columns over the record list named by list. The panel must already
// have a layout. The number in first goes into the names of the cell editors: both grids belong to
// the same frame and ColControls refers to editors by name, so the two sets need different names.
TVXGrid* TFVynosFrame::MakeGrid(TVXPanel* panel, const char* name, const char* list, int first) {
    auto* grid = new TVXGrid(panel, this);
    grid->setObjectName(name);
    grid->Reference = list;
    grid->ReferenceType = rtSeqEditor;
    grid->DefaultRowHeight = 20;
    grid->SetColCount(10);
    // The value columns' editors: hidden patterns placed into the cell being edited.
    const QString n = QString::number(first);
    auto* text = new TVXStringEdit(panel, this);
    text->setObjectName("VXStringEdit" + n);
    text->Reference = "Nazev";
    text->ControlFunction = cfGridPattern;
    text->hide();
    text->setFixedWidth(kGridWidths[1] - 2);
    // A cell is painted in its pattern's size: each pattern as wide as its column.
    auto pattern = [&](const char* item, const QString& patternName, int decimals, int col) {
        TVXDoubleEdit* e =
            Amount(this, panel, patternName.toUtf8().constData(), item, decimals, kGridWidths[col] - 2);
        e->ControlFunction = cfGridPattern;
        e->hide();
        return e;
    };
    VXRefuseNegative(pattern("Vymera", "VXDoubleEditVymera" + n, 3, 3), Q("Výměra"));
    VXRefuseNegative(pattern("JCena", "VXDoubleEditJCena" + n, 2, 5), Q("Nájem"));
    VXRefuseNegative(pattern("Hodnota", "VXDoubleEditHodnota" + n, 2, 8), Q("Výnos"));
    // One entry per column: an editor's object name for a value column, and for a caption column
    // the text itself behind a star, filled in below. The names must match those given to the
    // patterns above, and their positions the null entries of kGridCaptions.
    grid->ColControls = {
        "", text->objectName(),        "", "VXDoubleEditVymera" + n, "", "VXDoubleEditJCena" + n, "",
        "", "VXDoubleEditHodnota" + n, ""};
    // Caption columns carry their text, so that a line the grid adds has its captions at once.
    for (int32_t c = 0; c < 10; ++c)
        if (kGridCaptions[c]) grid->ColControls[c] = QLatin1Char('*') + Q(kGridCaptions[c]);
    int32_t total = 0;
    // Measured in the grid's own font, so a larger system font widens the caption columns instead
    // of cutting their text. Value columns must not grow, or they would no longer match their
    // editors.
    const QFontMetrics metrics(grid->font());
    for (int32_t c = 0; c < 10; ++c) {
        // A caption column is at least as wide as its caption in the font shown.
        const int32_t width =
            kGridCaptions[c] ? std::max(kGridWidths[c], metrics.horizontalAdvance(Q(kGridCaptions[c])) + 6)
                             : kGridWidths[c];
        grid->SetColWidth(c, width);
        total += width;
    }
    grid->setFrameShape(QFrame::NoFrame);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With both scroll bars off, whatever lies outside the fixed size could not be reached, so the
    // width is the sum of all columns plus a small allowance.
    grid->setFixedWidth(total + 4);
    // Room for one row to begin with; GridsGetData sets the height again once the number of
    // records is known.
    grid->setFixedHeight(grid->DefaultRowHeight + 4);
    panel->layout()->addWidget(grid);
    return grid;
}

// Tries to bind again if no record was found earlier. The result can still be null, so callers
// test it before use.
TVXDataObject* TFVynosFrame::Data() {
    if (!DataObject) Bind(false);
    return DataObject;
}

// Hides what the decree in force does not use. It only hides and never shows, so it expects a
// freshly built page. The panels it touches are not among those the change handlers show or hide,
// so neither undoes the other's work. A decree not listed leaves all sections in place.
void TFVynosFrame::InitFrameParams(uint8_t) {
    const VyhlaskaCode d = GetControlVyhlaska(this) & 0x7F;
    switch (d) {
    case VYHLASKA_338_2001:
    case VYHLASKA_325_2002: {
        PanelNaklady->hide();
        PanelSkupina->hide();
        VXCheckBox1->parentWidget()->hide();
        // Repeats the constructor's conversion for a frame whose decree was not yet known then.
        // The selection is reloaded only if the record really changed.
        if (ConvertPurpose(d)) VXSelection2->GetData();
        break;
    }
    case VYHLASKA_540_2002:
    case VYHLASKA_452_2003:
    case VYHLASKA_640_2004:
        PanelNajemPozemku->hide();
        PanelSkupina->hide();
        VXCheckBox1->parentWidget()->hide();
        break;
    case VYHLASKA_617_2006:
    case VYHLASKA_76_2007:
        PanelNajemPozemku->hide();
        PanelZivotnost->hide();
        VXCheckBox1->parentWidget()->hide();
        break;
    case VYHLASKA_3_2008:
        PanelNajemPozemku->hide();
        PanelZivotnost->hide();
        break;
    default:
        break;
    }
}

// Returns true only if the stored code was changed, so the caller knows when to reload. Calling it
// twice does no harm: the results lie between 0 and 4, and codes below 5 are left alone.
bool TFVynosFrame::ConvertPurpose(VyhlaskaCode decree) {
    TVXDataObject* data = Data();
    if (!data || !VyhlaskaBefore(decree, VYHLASKA_540_2002)) return false;
    // Purposes of the eleven rows that the five rows lack, converted by meaning.
    static const uint8_t kToFive[] = {2, 0, 0, 3, 2, 4};
    // The table starts at code 5, hence the subtraction: 8 reads entry 3 and becomes 3, 10 reads
    // entry 5 and becomes 4. The range test before it keeps the index inside the six entries.
    const uint8_t kind = data->GetByte("Druh kap");
    if (kind < 5 || kind > 10) return false;
    data->SetByte("Druh kap", kToFive[kind - 5]);
    return true;
}

void TFVynosFrame::VXSelection2SetParams(TVXSelection* sender) {
    // The tables are constant; the choice never frees what it did not make.
    sender->SetParams(const_cast<SelItem*>(VynosAdminPurposeItems(GetControlVyhlaska(this) & 0x7F)));
}

void TFVynosFrame::VXSelection3SetParams(TVXSelection* sender) {
    sender->SetParams(OceneniItems(VyhlaskaAtLeast(GetControlVyhlaska(this) & 0x7F, VYHLASKA_452_2003)));
}

// Kinds 0 and 1 differ in the usual rents of unlet parts, shown only for part of a building (1). A
// complex (2) has neither those nor the land panel. The handlers of check boxes 1 and 3 read the
// kind from the record, not from this argument, so they depend on the record holding the new kind.
void TFVynosFrame::VXSelection3ChangeData(uint32_t value) {
    if (value == 0 || value == 1) {
        VXCheckBox1->ChangeData(true);
        PanelVynosyObvykle->setVisible(value == 1);
    } else if (value == 2) {
        PanelPozemek->hide();
        PanelVynosyObvykle->hide();
    }
    VXCheckBox3->ChangeData(true);
}

// With one owner of land and building the land's price counts; with different owners the ground
// rent does, so one panel replaces the other. For a complex the land panel stays hidden even when
// the box is ticked. Without a record the kind is taken as 0.
void TFVynosFrame::VXCheckBox1ChangeData(bool checked) {
    TVXDataObject* data = Data();
    const uint8_t oceneni = data ? data->GetByte("Oceneni") : 0;
    PanelNajemPoz->setVisible(!checked);
    PanelPozemek->setVisible(checked && oceneni != 2);
}

void TFVynosFrame::VXCheckBox2ChangeData(bool checked) {
    EditCenaPoz->setEnabled(!checked);
    EditCelkVymera->setEnabled(!checked);
    // Unticking keeps the last figures taken over, as a starting point for typing.
    if (!checked) return;
    double area = 0.0;
    double price = 0.0;
    // The price is the result and the area comes back through the second argument. Outside an
    // object window both stay 0, and the zeros are written to the record.
    if (IObjektWindow* window = FindOwnerObjektWindow(this)) price = CalcVynosPozemky(window->Object(), area);
    if (TVXDataObject* data = Data()) {
        data->SetDouble("Celk vymera", area);
        data->SetDouble("Cena poz", price);
    }
    // The record is written first and the edits then reload from it, so the screen and the record
    // agree.
    EditCelkVymera->GetData();
    EditCenaPoz->GetData();
}

// Ticked: the building list is shown, and the land list as well for a complex from 617/2006 on.
// Unticked: the typed amounts are shown instead, the land amount only from 617/2006 on. The two
// sets are not visible together.
void TFVynosFrame::VXCheckBox3ChangeData(bool checked) {
    const VyhlaskaCode d = GetControlVyhlaska(this) & 0x7F;
    const bool from617 = VyhlaskaAtLeast(d, VYHLASKA_617_2006);
    if (checked) {
        PanelNaklCena->hide();
        PanelNaklCenaBez->hide();
        PanelNaklCenaPoz->hide();
        PanelSeznam->show();
        TVXDataObject* data = Data();
        const uint8_t oceneni = data ? data->GetByte("Oceneni") : 0;
        if (oceneni == 2 && from617)
            PanelSeznamPozemky->show();
        else if (oceneni <= 2)
            PanelSeznamPozemky->hide();
        return;
    }
    PanelNaklCena->show();
    PanelNaklCenaBez->show();
    PanelSeznam->hide();
    PanelSeznamPozemky->hide();
    PanelNaklCenaPoz->setVisible(from617);
}

// Gives null for a negative row and for the blank row below the last record, so callers can pass
// on any row the grid reports.
TVXDataObject* TFVynosFrame::GridRow(TVXGrid* grid, int32_t row) {
    TVXDataObject* data = Data();
    TVXList* list = data ? data->GetList(grid->Reference.toUtf8().constData()) : nullptr;
    return row >= 0 && row < ListCount(list) ? ListRecord(list, static_cast<uint16_t>(row)) : nullptr;
}

// Rebuilds the whole grid from its list. There is one row more than there are records: 3 records
// give 4 rows and a height of 4 * 20 + 4 = 84. The last row has captions only and is there for a
// new entry.
void TFVynosFrame::GridsGetData(TVXGrid* sender, bool& handled) {
    handled = true;
    TVXDataObject* data = Data();
    TVXList* list = data ? data->GetList(sender->Reference.toUtf8().constData()) : nullptr;
    const int32_t n = ListCount(list);
    sender->SetRowCount(n + 1);
    sender->setFixedHeight(sender->RowCount() * sender->DefaultRowHeight + 4);
    for (int32_t r = 0; r <= n; ++r) {
        // All cells are set first, the value cells to empty text, so nothing from an earlier
        // filling remains in the blank row.
        for (int32_t c = 0; c < 10; ++c)
            sender->SetCell(c, r, kGridCaptions[c] ? Q(kGridCaptions[c]) : QString());
        TVXDataObject* item = r < n ? ListRecord(list, static_cast<uint16_t>(r)) : nullptr;
        if (!item) continue;
        sender->SetCell(1, r, VXToQString(item->GetString("Nazev")));
        sender->SetCell(3, r, FixedText(item->GetDouble("Vymera"), 3));
        // Rent and yield are shown in whole crowns, the area above with three decimals.
        // Calculations read the record and so are not affected by this rounding.
        sender->SetCell(5, r, FixedText(item->GetDouble("JCena"), 0));
        sender->SetCell(8, r, FixedText(item->GetDouble("Hodnota"), 0));
    }
}

void TFVynosFrame::GridsEnableCell(TVXGrid*, int32_t col, int32_t, uint8_t& state) {
    // The caption columns are passed over.
    state = kGridCaptions[col >= 0 && col < 10 ? col : 0] ? 1 : 0;
}

// Keeps area * rent = yield after an edit. The value just typed stays and one of the other two is
// worked out. A changed area or rent gives a new yield if the third value is known: area 50 and
// rent 1200 give 60000. If it is missing, it is derived from the yield instead. Edits to the name
// column are ignored.
void TFVynosFrame::GridsDataChanged(TVXGrid* sender, int32_t col, int32_t row) {
    TVXDataObject* item = GridRow(sender, row);
    if (!item || (col != 3 && col != 5 && col != 8)) return;
    double a = item->GetDouble("Vymera");
    double p = item->GetDouble("JCena");
    double h = item->GetDouble("Hodnota");
    // NaN means not given. At least two known values are needed; with fewer, the row is left as it
    // is.
    const bool ga = !std::isnan(a), gp = !std::isnan(p), gh = !std::isnan(h);
    if (col == 3) {
        if (!ga || (!gp && !gh)) return;
        if (gp)
            h = RoundTo2(a * p);
        else if (a != 0.0)
            p = RoundTo2(h / a);
        else
            return;
    } else if (col == 5) {
        if (!gp || (!ga && !gh)) return;
        if (ga)
            h = RoundTo2(a * p);
        else if (p != 0.0)
            a = RoundTo2(h / p);
        else
            return;
    } else {
        if (!gh || (!gp && !ga)) return;
        // After an edit of the yield the rent is kept and the area follows: 60000 at a rent of
        // 1200 gives 50. Only if the rent is missing or zero is it derived from the area. A zero
        // divisor is passed over in every branch, so no infinity reaches the record.
        if (gp && p != 0.0)
            a = RoundTo2(h / p);
        else if (ga && a != 0.0)
            p = RoundTo2(h / a);
        else
            return;
    }
    // Past the early returns all three values are known. The record gets them unformatted, and the
    // cells get text with all significant digits rather than the fixed decimals used when the grid
    // is filled.
    item->SetDouble("Vymera", a);
    item->SetDouble("JCena", p);
    item->SetDouble("Hodnota", h);
    sender->SetCell(3, row, GeneralText(a));
    sender->SetCell(5, row, GeneralText(p));
    sender->SetCell(8, row, GeneralText(h));
    for (int32_t c : {3, 5, 8})
        sender->RepaintCell(c, row);
}

void TFVynosFrame::FTextEditorFrame1VXRichText1GetContext(TVXRichText*, uint16_t& context) {
    context = kContext;
}

// Completes a row just added to one of the object lists by giving it an object of its own, tied to
// the same method and appraisal as the window's object. The window is checked before anything is
// created, so a refused row leaves no object behind to free.
void TFVynosFrame::NewObject(TVXList* list, TVXDataObject* row, const char* listName, const char* gridKey,
                             TVXMethodDesc* desc) {
    if (!row) return;
    IObjektWindow* window = FindOwnerObjektWindow(this);
    TVXObject* host = window ? window->Object() : nullptr;
    // Outside an object window the object would have no appraisal and no section: no row.
    if (!host || !host->Review) {
        if (list) list->Remove(row);
        return;
    }
    auto* object = new TVXObject();
    // The row owns the object from here on.
    row->SetBasic("Object", object);
    object->HostMethod = window->Method();
    object->Review = host->Review;
    // gridKey picks the section of the methodology in which the new object belongs. Without a
    // methodology the object simply gets no section, and without desc no method is set.
    if (host->Review->Methodology) object->SetSection(host->Review->Methodology->FindSection(gridKey));
    if (desc) object->SetMethodDesc(desc, nullptr);
    // Done after the row holds its object, so that the object is already in the list when the
    // method's accessory objects are linked.
    if (window->Method()) LinkAccessoryObjects(window->Method(), listName);
    // A new object is a change of the appraisal behind the list.
    if (Globals && Globals->OnDataChanged) Globals->OnDataChanged(this);
}

// Buildings and land differ only in the list name, the section key and the method for the decree;
// the rest is shared in NewObject.
void TFVynosFrame::VXListView1InsertItem(TVXListView*, TVXList* list, TVXDataObject* row) {
    NewObject(list, row, "Seznam", "SG_OBJEKTY", GetVynosAdminBuildingMD(GetControlVyhlaska(this) & 0x7F));
}

void TFVynosFrame::VXListView2InsertItem(TVXListView*, TVXList* list, TVXDataObject* row) {
    NewObject(list, row, "Seznam pozemky", "SG_POZEMKY",
              GetVynosAdminLandMD(GetControlVyhlaska(this) & 0x7F));
}

// Serves both lists: the view that asks is passed on as sender, so nothing here depends on which
// of them it is.
void TFVynosFrame::VXListView1CreateInterface(TVXListView* sender, TVXList*, TVXDataObject* row) {
    OpenRowObjectWindow(this, sender, row);
}
