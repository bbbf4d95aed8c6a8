/*
 * Builds the editing page for plots valued by comparison and keeps the figures in its rows
 * consistent. The constructor binds the record, stacks the panels and connects the handlers;
 * InitFrameParams then reads the review and shows the panels that suit the property group. Edits
 * go straight into the row's data object, after which the plot sheet asks for a recalculation
 * through Globals and reads the totals back from the record. Two plot sheets show the same list
 * "Pozemky", one for units and one for the other groups, and future_, partsInAreas_ and
 * builtUpText_ steer what the sheets display when they refresh.
 */
#include "PozemkyPMFrame.h"

#include "BankPropertyTypes.h"
#include "Catalogue.h"
#include "FrameParts.h"
#include "KorekceFrame.h"
#include "Method.h"
#include "Object.h"
#include "ObjektWindow.h"
#include "PorovPozemekPM2.h"
#include "Review.h"
#include "Rounding.h"
#include "SharedRecords.h"
#include "SheetParts.h"
#include "SpellCheck.h"
#include "SubItemsList.h"
#include "TextEditorFrame.h"
#include "VXBasic.h"
#include "VXButton.h"
#include "VXCheckBox.h"
#include "VXConfig.h"
#include "VXDataClassObject.h"
#include "VXDataObject.h"
#include "VXDoubleEdit.h"
#include "VXLabel.h"
#include "VXList.h"
#include "VXListView.h"
#include "VXPageControl.h"
#include "VXPopupMenu.h"
#include "VXRichText.h"
#include "VXShape.h"
#include "VXSheet.h"
#include "VXString.h"
#include "WindowHelpers.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

constexpr uint16_t kTextContext = 404;
// The variant kind by which IsPlotInPMValuation picks out the methods whose plots count as already
// valued.
constexpr uint16_t kPmKind = 202;

// Columns of the plot sheets and of the structure sheets.
constexpr int32_t kName = 0, kStem = 2, kSubdivision = 4, kArea = 5, kBuiltUp = 6;
// These positions must follow the order in which the constructor adds the columns. PlotColumns
// fills 0 to 4, with the "..." button at 1 and the slash at 3, so the area lands on 5, the
// built-up check on 6 and the cadastral pair on 11 and 12.
constexpr int32_t kUnitPrice = 7, kPrice = 8, kUnitPriceB = 9, kPriceB = 10, kAreaCode = 11, kAreaName = 12;
// The unit sheet parts from the other one at 8, where it has the share check in place of the
// total. The slash between the two share numbers takes 10, which is why the second number is at 11
// and the cadastral pair moves to 12 and 13.
constexpr int32_t kShare = 8, kShare1 = 9, kShare2 = 11, kUnitAreaCode = 12, kUnitAreaName = 13;
// Positions in the order of StructureColumns. RC at 7 and VH at 9 are results, the others named
// here are the inputs that OstatniSheetDataChanged computes them from.
constexpr int32_t kQuantity = 3, kCostPrice = 5, kCompletion = 6, kReproduction = 7, kWear = 8,
                  kTimeValue = 9;

// MenuItemClick writes the chosen text itself into the plot's name, so rewording an entry changes
// what is stored from then on, while plots named earlier keep the old wording.
const char* const kLandKinds[] = {"orná půda",     "chmelnice",    "vinice",
                                  "zahrada",       "ovocný sad",   "trvalý travní porost",
                                  "lesní pozemek", "vodní plocha", "zastavěná plocha a nádvoří",
                                  "ostatní plocha"};

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// An empty figure is held as NaN, and one NaN would spread through a product into the total; here
// it counts as zero.
double Given(double v) {
    return std::isnan(v) ? 0.0 : v;
}

// Gives null for a null list, an index past the end or an item of another class, so callers can
// pass the result of GetList unchecked and test the entry alone. The list is addressed with 16
// bits, which bounds the index that can be used.
TVXDataObject* Entry(TVXList* list, uint32_t i) {
    return list && i < list->Count() ? dynamic_cast<TVXDataObject*>(list->GetItem(static_cast<uint16_t>(i)))
                                     : nullptr;
}

TGridColumn* Column(TVXSheet* sheet, const char* item, const char* caption, int width,
                    TGridColumnType type = gctAuto) {
    return AddSheetColumn(sheet, item, caption, type, width);
}

// A column without a data item: it repeats one text on its lines. With no item to identify it, it
// gets its own name.
TGridColumn* Fixed(TVXSheet* sheet, const char* name, const char* text, int width) {
    TGridColumn* c = Column(sheet, "", "", width, gctStatic);
    c->Name = U(name);
    c->StaticText = U(text);
    c->ContentAlignment = taCenter;
    return c;
}

// Two decimals are shown even for whole figures, so 85 appears with its two zeros. The right flag
// is given for areas, quantities and totals but not for the unit prices of plots.
TGridColumn* Amount(TVXSheet* sheet, const char* item, const char* caption, int width, bool right) {
    TGridColumn* c = Column(sheet, item, caption, width);
    c->DblDecimalPlaces = 2;
    c->DblDecimalPlacesFixed = true;
    if (right) c->ContentAlignment = taRightJustify;
    // Areas, quantities, prices and shares: none is negative.
    VXNonNegativeColumn(c);
    return c;
}

// The text stands in the cell beside the check and not in the heading, which stays empty;
// PozemkySheetCellSetText can replace it while the sheet is drawn.
TGridColumn* Check(TVXSheet* sheet, const char* item, const char* text, int width) {
    TGridColumn* c = Column(sheet, item, "", width, gctCheck);
    c->StaticText = U(text);
    return c;
}

// Name with its "..." button, then the parcel number: the first five columns of both plot sheets.
void PlotColumns(TVXSheet* sheet) {
    Column(sheet, "Název", "Druh pozemku", 170);
    TGridColumn* button = Column(sheet, "", "", 22, gctButton);
    button->Name = QStringLiteral("Druh");
    button->StaticText = QStringLiteral("...");
    button->ContentAlignment = taCenter;
    TGridColumn* stem = Column(sheet, "Parcelní číslo.Kmen", "Parcelní číslo pozemku", 70);
    stem->HeaderColSpan = 2; // over the stem, "/" and the subdivision
    Fixed(sheet, "Lomitko", "/", 10);
    Column(sheet, "Parcelní číslo.PozDíl", "", 60);
}

void CadastralColumns(TVXSheet* sheet) {
    // Both columns go together: the column handlers of the two plot sheets show or hide the pair
    // by partsInAreas_.
    Fixed(sheet, "KodKU", "kód kú:", 50);
    Column(sheet, "Katastrální území", "", 140);
}

// The structure sheets; degree of completion and wear are per cent, 0 to 100.
void StructureColumns(TVXSheet* sheet) {
    Column(sheet, "Nazev", "Název", 140);
    Column(sheet, "PC", "Parcelní číslo", 90);
    Column(sheet, "Popis", "Popis", 160, gctMemo);
    Amount(sheet, "Mnozstvi", "Množství", 75, true);
    Column(sheet, "Jednotka", "Jednotka", 60);
    Amount(sheet, "JC", "Jedn. cena", 85, true);
    for (const auto& [item, caption] :
         {std::pair{"Rozestavenost", "Rozestavěnost [%]"}, std::pair{"RC", "Repr. cena [Kč]"},
          std::pair{"Opotrebeni", "Opotřebení [%]"}, std::pair{"VH", "Věcná hodnota [Kč]"}}) {
        TGridColumn* c = Amount(sheet, item, caption, 125, true);
        // The loop treats its four columns alike except for this range, which belongs to the two
        // percentages. The comparison is by item name, so a renamed item here and in the table
        // above must change together, or the limits are lost without an error.
        if (std::strcmp(item, "Rozestavenost") == 0 || std::strcmp(item, "Opotrebeni") == 0) {
            c->SetMinValue(0);
            c->SetMaxValue(100);
        }
    }
}

// A sheet sizes itself to its columns and lines; the holder follows it in the layout.
QWidget* SheetHolder(TVXSheet* sheet, QWidget* parent) {
    auto* holder = new QWidget(parent);
    sheet->setParent(holder);
    sheet->move(0, 0);
    // The sheet is placed by hand and not by a layout, so the holder's fixed size is what the
    // surrounding layout sees. This takes the sheet's single OnResize slot; assigning another
    // handler later would leave the holder at its old size and cut off added lines.
    sheet->OnResize = [holder](TVXSheet* s) { holder->setFixedSize(s->size()); };
    holder->setFixedSize(sheet->size());
    return holder;
}

QVBoxLayout* PanelColumn(QWidget* panel) {
    auto* l = new QVBoxLayout(panel);
    l->setContentsMargins(8, 4, 8, 4);
    l->setSpacing(3);
    return l;
}

// A figure that displays a result and takes no typing. It may hold NaN, so a total that has not
// been computed needs no substitute number, and it shows a new result once GetData is called on
// it.
TVXDoubleEdit* Figure(QWidget* parent, TVXComponent* owner, const char* name, const char* item, int width) {
    auto* e = new TVXDoubleEdit(parent, owner);
    e->setObjectName(name);
    e->Reference = item;
    e->SetDecimalPlaces(2);
    e->DecimalPlacesFixed = true;
    e->allowedNaN = true;
    e->SetReadOnly(true);
    e->setFixedWidth(width);
    return e;
}

TVXPanel* Separator(QWidget* parent, TVXComponent* owner, const char* name) {
    // The panel is made but not put into the page; the caller adds it to the stack, and the moment
    // of that call decides its place.
    TVXPanel* panel = FramePanel(parent, owner, name);
    QWidget* w = PanelWidget(panel);
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(8, 3, 8, 3);
    auto* line = new QFrame(w);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    l->addWidget(line);
    return panel;
}

} // namespace

// The order of the addWidget calls on the stack is the order of the panels from top to bottom, and
// VXCheckBox4ChangeData and PlacePanel work with those positions. Handlers are assigned after the
// controls exist, and the edit controls of the price columns are reached last, after TypeColumns.
TPozemkyPMMainFrame::TPozemkyPMMainFrame(TVXComponent* owner) : TVXMainFrame(owner) {
    setObjectName("PozemkyPMMainFrame");
    // Bound first, so that the adjustment sheet finds its record.
    Loaded();
    const TFramePages pages = MakeFramePages(this, U("Zatřídění"));
    VXPageControl1 = pages.Pages;
    VXScrollBox1 = pages.ScrollBox;
    QWidget* content = pages.Content;
    QVBoxLayout* stack = pages.Stack;

    // Makes a heading with a rich text under it and adds the panel to the page. The text control
    // is returned through the reference, so the member is set before the panel itself is assigned.
    auto richPanel = [&](const char* name, const char* caption, const char* item, TVXRichText*& rich,
                         const char* richName) {
        TVXPanel* panel = FramePanel(content, this, name);
        QWidget* w = PanelWidget(panel);
        QVBoxLayout* l = PanelColumn(w);
        l->addWidget(FrameLabel(w, this, U(caption), true));
        rich = new TVXRichText(w, this);
        rich->setObjectName(richName);
        rich->Reference = U(item);
        rich->setMinimumHeight(110);
        l->addWidget(rich);
        stack->addWidget(w);
        return panel;
    };
    VXPanel5 =
        richPanel("VXPanel5", "Základní popis oceňovaných pozemků:", "Popis", VXRichText2, "VXRichText2");
    VXPanel6 = richPanel("VXPanel6", "Stanovení a zdůvodnění jednotkové ceny pozemků:", "Popis srovnatelne",
                         VXRichText1, "VXRichText1");

    VXPanel9 = Separator(content, this, "VXPanel9");
    stack->addWidget(PanelWidget(VXPanel9));

    VXPanel8 = FramePanel(content, this, "VXPanel8");
    {
        QWidget* w = PanelWidget(VXPanel8);
        auto* l = new QHBoxLayout(w);
        l->setContentsMargins(8, 2, 8, 2);
        VXCheckBox4 = new TVXCheckBox(w, this);
        VXCheckBox4->setObjectName("VXCheckBox4");
        VXCheckBox4->Reference = "IsPorov";
        VXCheckBox4->setText(U("Zjištění jednotkové ceny pozemků porovnávacím způsobem"));
        l->addWidget(VXCheckBox4);
        l->addStretch(1);
        stack->addWidget(w);
    }

    VXPanel1 = FramePanel(content, this, "VXPanel1");
    {
        QWidget* w = PanelWidget(VXPanel1);
        QVBoxLayout* l = PanelColumn(w);
        auto* group = new QGroupBox(U("Porovnatelné pozemky"), w);
        group->setObjectName("VXGroupBox1");
        auto* g = new QVBoxLayout(group);
        auto* row = new QHBoxLayout();
        VXListView1 = new TVXListView(group, this);
        VXListView1->setObjectName("VXListView1");
        VXListView1->Reference = "Porov_pozemky";
        // References, header labels and widths are matched by position, five of each; a column
        // added to one must be added to the others and to the count. The item "Kp" is the one
        // shown under the heading "Kc".
        VXListView1->ColumnReferences = {"Nazev", "Vymera", "Realiz_cena", "Kp", "Uprav_jedn_cena"};
        VXListView1->setColumnCount(5);
        VXListView1->setHeaderLabels({U("Název / Lokalita"), U("Výměra [m2]"), U("Realizovaná cena [Kč]"),
                                      U("Kc"), U("Upravená cena [Kč/m2]")});
        const int widths[] = {230, 95, 150, 55, 150};
        for (int c = 0; c < 5; ++c)
            VXListView1->setColumnWidth(c, widths[c]);
        VXListView1->headerItem()->setTextAlignment(3, Qt::AlignCenter);
        VXListView1->setSelectionMode(QAbstractItemView::SingleSelection);
        VXListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
        VXListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
        VXListView1->EnableAdding = true;
        VXListView1->LastLineText = U("Přidat");
        VXListView1->AutoHeight = false;
        VXListView1->setMinimumWidth(690);
        VXListView1->setFixedHeight(130);
        row->addWidget(VXListView1, 1);
        auto* buttons = new QVBoxLayout();
        // The first parameter is a reference to the member pointer, so the button is created and
        // stored in one call. Editing and removing start disabled because nothing is selected yet;
        // VXListView1SelectItem switches them with the selection.
        auto button = [&](TVXButton*& b, const char* name, const char* text, bool enabled) {
            b = new TVXButton(group, this);
            b->setObjectName(name);
            b->setText(U(text));
            b->setEnabled(enabled);
            buttons->addWidget(b);
        };
        button(VXButton1, "VXButton1", "Přidat nový", true);
        button(VXButton3, "VXButton3", "Upravit", false);
        button(VXButton4, "VXButton4", "Odebrat", false);
        buttons->addStretch(1);
        row->addLayout(buttons);
        g->addLayout(row);
        auto* pjc = new QHBoxLayout();
        pjc->addWidget(
            FrameLabel(group, this, U("Zjištěná průměrná jednotková cena srovnatelných pozemků:  ")));
        VXDoubleEdit2 = Figure(group, this, "VXDoubleEdit2", "PJC", 110);
        pjc->addWidget(VXDoubleEdit2);
        pjc->addWidget(FrameLabel(group, this, U("Kč/m2")));
        pjc->addStretch(1);
        g->addLayout(pjc);
        l->addWidget(group);
        VXShape1 = new TVXShape(w, this);
        VXShape1->setObjectName("VXShape1");
        VXShape1->setFixedHeight(2);
        VXShape1->SetPenColor(0x808080);
        l->addWidget(VXShape1);
        stack->addWidget(w);
    }

    VXPanel7 = FramePanel(content, this, "VXPanel7");
    {
        QWidget* w = PanelWidget(VXPanel7);
        QVBoxLayout* l = PanelColumn(w);
        auto* head = new QHBoxLayout();
        head->addWidget(FrameLabel(w, this, U("Seznam oceňovaných pozemků:"), true));
        head->addStretch(1);
        VXButton7 = new TVXButton(w, this);
        VXButton7->setObjectName("VXButton7");
        VXButton7->setText(U("přidat / odebrat pozemky"));
        // Hidden until InitFrameParams finds a commercial property with a part kind other than 0.
        // Without a review the button stays hidden.
        VXButton7->hide();
        head->addWidget(VXButton7);
        l->addLayout(head);
        auto* legend = new QHBoxLayout();
        legend->addWidget(FrameLabel(
            w, this, U("ZHS ... zastavěno hlavní stavbou     SJC ... jednotková cena pro současný stav")));
        legend->addSpacing(16);
        BJCLegendaLabel = FrameLabel(w, this, U("BJC ... jednotková cena pro budoucí stav"));
        BJCLegendaLabel->setObjectName("BJCLegendaLabel");
        legend->addWidget(BJCLegendaLabel);
        legend->addStretch(1);
        l->addLayout(legend);
        // This sheet and PozemkyBytSheet are two views of the same list. InitFrameParams hides the
        // panel of one of them once it knows the property group, so a column added to one does not
        // appear in the other by itself.
        PozemkySheet = MakeListSheet(w, this, "PozemkySheet", "Pozemky", false);
        PlotColumns(PozemkySheet);
        Amount(PozemkySheet, "Rozloha", "Výměra [m2]", 85, true);
        Check(PozemkySheet, "Zastavěno", "ZHS", 50);
        Amount(PozemkySheet, "Jednotková cena", "SJC [Kč/m2]", 90, false);
        Amount(PozemkySheet, "Celková cena", "SC [Kč]", 110, true);
        Amount(PozemkySheet, "Jednotková cena B", "BJC [Kč/m2]", 90, false);
        Amount(PozemkySheet, "Celková cena B", "BC [Kč]", 110, true);
        CadastralColumns(PozemkySheet);
        l->addWidget(SheetHolder(PozemkySheet, w));
        stack->addWidget(w);
    }

    VXPanel4 = FramePanel(content, this, "VXPanel4");
    {
        QWidget* w = PanelWidget(VXPanel4);
        QVBoxLayout* l = PanelColumn(w);
        l->addWidget(FrameLabel(w, this, U("Seznam oceňovaných pozemků:"), true));
        l->addWidget(FrameLabel(w, this,
                                U("ZHS ... zastavěno hlavní stavbou     JC ... jednotková cena     SP ... "
                                  "stanovit  spoluvlastnický podíl")));
        PozemkyBytSheet = MakeListSheet(w, this, "PozemkyBytSheet", "Pozemky", false);
        PlotColumns(PozemkyBytSheet);
        Amount(PozemkyBytSheet, "Rozloha", "Výměra [m2]", 85, true);
        Check(PozemkyBytSheet, "Zastavěno", "ZHS", 50);
        Amount(PozemkyBytSheet, "Jednotková cena", "JC [Kč/m2]", 90, false);
        Check(PozemkyBytSheet, "SPodil", "SP", 40);
        // The heading spans this column and the slash after it. The second number of the share has
        // a column of its own with an empty heading.
        TGridColumn* share = Column(PozemkyBytSheet, "SPodil 1", "Spoluvlastnický podíl", 70);
        share->HeaderColSpan = 2;
        share->ContentAlignment = taRightJustify;
        Fixed(PozemkyBytSheet, "LomitkoPodil", "/", 10);
        Column(PozemkyBytSheet, "SPodil 2", "", 70);
        CadastralColumns(PozemkyBytSheet);
        l->addWidget(SheetHolder(PozemkyBytSheet, w));
        stack->addWidget(w);
    }

    VXPanel10 = FramePanel(content, this, "VXPanel10");
    {
        QWidget* w = PanelWidget(VXPanel10);
        auto* l = new QHBoxLayout(w);
        l->setContentsMargins(8, 4, 8, 4);
        l->addWidget(FrameLabel(w, this, U("Oceňované pozemky celkem:"), true));
        l->addSpacing(8);
        VXDoubleEdit1 = Figure(w, this, "VXDoubleEdit1", "Plocha celkem", 110);
        l->addWidget(VXDoubleEdit1);
        l->addWidget(FrameLabel(w, this, U("m2")));
        l->addSpacing(12);
        VXDoubleEdit3 = Figure(w, this, "VXDoubleEdit3", "Celkova cena", 130);
        l->addWidget(VXDoubleEdit3);
        l->addWidget(FrameLabel(w, this, U("Kč")));
        l->addSpacing(12);
        VXDoubleEdit4 = Figure(w, this, "VXDoubleEdit4", "Celkova cena B", 130);
        l->addWidget(VXDoubleEdit4);
        VXLabel8 = FrameLabel(w, this, U("Kč"));
        VXLabel8->setObjectName("VXLabel8");
        l->addWidget(VXLabel8);
        l->addStretch(1);
        stack->addWidget(w);
    }

    // The heading is handed back only when a label pointer is given: the first panel's caption
    // changes in InitFrameParams, the second one's stays as written, so it passes null.
    auto structures = [&](const char* name, const char* caption, TVXLabel** label, TVXSheet*& sheet,
                          const char* sheetName, const char* list) {
        TVXPanel* panel = FramePanel(content, this, name);
        QWidget* w = PanelWidget(panel);
        QVBoxLayout* l = PanelColumn(w);
        TVXLabel* heading = FrameLabel(w, this, U(caption), true);
        if (label) *label = heading;
        l->addWidget(heading);
        sheet = MakeListSheet(w, this, sheetName, list, true);
        StructureColumns(sheet);
        l->addWidget(SheetHolder(sheet, w));
        stack->addWidget(w);
        return panel;
    };
    VXPanel11 = structures("VXPanel11", "Věcná hodnota ostatních staveb:", &VXLabel15, OstatniSheet,
                           "OstatniSheet", "Ostatni stavby");
    VXLabel15->setObjectName("VXLabel15");
    // The label takes the longer caption of a building with two states.
    VXLabel15->setMinimumWidth(
        VXLabel15->fontMetrics().horizontalAdvance(U("Věcná hodnota ostatních staveb pro stávající stav:")) +
        8);
    VXPanel12 = structures("VXPanel12", "Věcná hodnota ostatních staveb pro budoucí stav:", nullptr, VXSheet1,
                           "VXSheet1", "Ostatni stavby BS");

    VXPanel2 = Separator(content, this, "VXPanel2");
    stack->addWidget(PanelWidget(VXPanel2));

    FKorekceFrame1 = new TFKorekceFrame(this, content);
    FKorekceFrame1->setObjectName("FKorekceFrame1");
    stack->addWidget(FKorekceFrame1);
    stack->addStretch(1);

    VXPopupMenu1 = new TVXPopupMenu(this, this);
    VXPopupMenu1->setObjectName("VXPopupMenu1");
    for (const char* kind : kLandKinds)
        VXPopupMenu1->addAction(U(kind));

    VXCheckBox4->OnChangeData = [this](TVXCheckBox*, bool v, bool) { VXCheckBox4ChangeData(v); };
    VXButton1->OnClick = [this](TVXButton*) { VXButton1Click(); };
    VXButton3->OnClick = [this](TVXButton*) { VXButton3Click(); };
    VXButton4->OnClick = [this](TVXButton*) { VXButton4Click(); };
    VXButton7->OnClick = [this](TVXButton*) { VXButton7Click(); };
    connect(VXListView1, &QTreeWidget::itemSelectionChanged, this, [this] { VXListView1SelectItem(); });
    // The list is read-only: the adding line and a double click open the dialog, and the keys
    // neither copy nor delete a comparable behind the frame's back.
    VXListView1->OnInsertItem = [this](TVXListView*, TVXList* list, TVXDataObject* object) {
        // The list view has already put a new record into the list when it calls this. The record
        // is taken out and freed at once, because a new comparable enters the list through the
        // dialog and would otherwise stand beside an empty one.
        delete list->Extract(object);
        // Queued, so the dialog opens from the event loop after this handler has returned. A
        // direct call would run a modal dialog inside the list view's own insertion, with the
        // record it was inserting already deleted.
        QMetaObject::invokeMethod(
            this, [this] { VXButton1Click(); }, Qt::QueuedConnection);
    };
    VXListView1->OnCopyItem = [](TVXListView*, TVXList*, TVXDataObject*, TVXDataObject*, int32_t) {};
    VXListView1->OnCanDeleteItem = [](TVXListView*, TVXList*, TVXDataObject*, bool& can) { can = false; };
    VXListView1->OnCreateInterface = [this](TVXListView*, TVXList*, TVXDataObject*) { VXButton3Click(); };
    connect(VXPopupMenu1, &QMenu::triggered, this, [this](QAction* a) { MenuItemClick(a); });

    // Both plot sheets share the button and the line handlers. The button handler is told which
    // sheet was pressed, since the one menu serves both.
    for (TVXSheet* s : {PozemkySheet, PozemkyBytSheet}) {
        s->OnButtonClick = [this](TVXSheet* sheet, int32_t row, int32_t col, const QString&) {
            PozemkySheetButtonClick(sheet, row, col);
        };
        s->OnCanInsertLine = [this](TVXSheet*, int32_t, bool& can) { PozemkySheetCanInsertLine(can); };
        s->OnCanDeleteLine = [this](TVXSheet*, int32_t, bool& can) { PozemkySheetCanDeleteLine(can); };
    }
    PozemkySheet->OnEditControlEnable = [this](void*, int32_t, int32_t col, const QString&,
                                               eEnableCell& state) {
        PozemkySheetEditControlEnable(col, state);
    };
    PozemkyBytSheet->OnEditControlEnable = [this](void*, int32_t row, int32_t col, const QString&,
                                                  eEnableCell& state) {
        PozemkyBytSheetEditControlEnable(row, col, state);
    };
    // Visibility is asked for while the sheet refreshes, so a change of future_ or partsInAreas_
    // shows after the next Refresh and not at once.
    PozemkySheet->OnColumnShow = [this](TVXSheet*, int32_t col, const QString&, bool& visible) {
        PozemkySheetColumnShow(col, visible);
    };
    PozemkyBytSheet->OnColumnShow = [this](TVXSheet*, int32_t col, const QString&, bool& visible) {
        PozemkyBytSheetColumnShow(col, visible);
    };
    PozemkySheet->OnCellSetText = [this](void*, int32_t, int32_t col, const QString&, QString& text) {
        PozemkySheetCellSetText(col, text);
    };
    PozemkySheet->OnDataChanged = [this](TVXSheet*, int32_t row, int32_t col, const QString&) {
        PozemkySheetDataChanged(row, col);
    };
    PozemkyBytSheet->OnDataChanged = [this](TVXSheet*, int32_t row, int32_t col, const QString&) {
        PozemkyBytSheetDataChanged(row, col);
    };
    // The two structure sheets hold different lists but the same columns, so one pair of handlers
    // serves both; the sheet is passed on because the computation must write into the row of the
    // sheet that changed.
    for (TVXSheet* s : {OstatniSheet, VXSheet1}) {
        s->OnEditControlEnable = [this](void*, int32_t, int32_t col, const QString&, eEnableCell& state) {
            OstatniSheetEditControlEnable(col, state);
        };
        s->OnDataChanged = [this](TVXSheet* sheet, int32_t row, int32_t col, const QString&) {
            OstatniSheetDataChanged(sheet, row, col);
        };
    }
    for (TVXRichText* rich : {VXRichText2, VXRichText1}) {
        rich->OnGetContext = [this](TVXRichText*, uint16_t& context) { VXRichText2GetContext(context); };
        rich->SetOnSpellCheckWord([this](TVXRichText* sender, const QString& word, uint8_t& result) {
            VXRichText2SpellCheckWord(sender, word, result);
        });
    }
    VXRichText2->OnSetDefaultText = [this](TVXRichText* sender) { VXRichText2SetDefaultText(sender); };

    FinishLoading();
    // A typed total gives its unit price before the edit sends the recalculation notification:
    // the computation prices the plot from its unit price and would put the old total back.
    PozemkySheet->TypeColumns();
    // The edit does not know its row, so the active line of the sheet is used. Values put in by
    // loading are passed over: otherwise moving to a line would recompute its unit price from the
    // stored total without anything having been typed. A column whose control is not a double edit
    // is skipped.
    for (int32_t col : {kPrice, kPriceB})
        if (auto* edit = dynamic_cast<TVXDoubleEdit*>(PozemkySheet->Columns.GetItem(col)->EditControl))
            edit->OnChangeData = [this, col](TVXDoubleEdit*, double, bool onLoad) {
                if (!onLoad) UnitPriceFromTotal(PozemkySheet->LastActiveLine(), col);
            };
    // Brings the two selection buttons into line with the list as it stands after loading.
    VXListView1SelectItem();
}

// The review comes from the control itself if it has one, otherwise from the method of the object
// window around it. The result is null when neither is found, and callers must allow for that.
TVXReview* TPozemkyPMMainFrame::Review() const {
    if (TVXReview* review = GetControlReview(this)) return review;
    IObjektWindow* window = FindOwnerObjektWindow(const_cast<TPozemkyPMMainFrame*>(this));
    return window && window->Method() ? window->Method()->Review : nullptr;
}

void TPozemkyPMMainFrame::ShowPanel(TVXPanel* panel, bool visible) {
    PanelWidget(panel)->setVisible(visible);
}

// The panel must sit in a parent widget that has a layout. Nothing is moved when it already stands
// at the index, which spares the page a new layout; otherwise it is taken out first, so the index
// counts the places without it.
void TPozemkyPMMainFrame::PlacePanel(QWidget* panel, int index) {
    auto* stack = qobject_cast<QVBoxLayout*>(panel->parentWidget()->layout());
    if (!stack || stack->indexOf(panel) == index) return;
    stack->removeWidget(panel);
    stack->insertWidget(index, panel);
}

void TPozemkyPMMainFrame::InitFrameParams(uint8_t) {
    TVXReview* review = Review();
    TVXDataObject* a = review ? &review->ReviewData : nullptr;
    const uint8_t partKind = a ? a->GetByte("Druh casti") : 0;
    // Set even when there is no interface item, since the column handlers read it at the refresh
    // that ends this method. Without a review the part kind is 0 and the cadastral columns stay
    // hidden.
    partsInAreas_ = partKind == 2;
    TVXReviewInterfaceItem* item = review ? review->FindInterfaceItem(8) : nullptr;
    if (item) {
        const auto group = static_cast<uint32_t>(item->FrameParam1);
        const int32_t second = item->FrameParam2;
        // The group is tested before the second parameter. Other property gives 11 and units give
        // 12 whatever that parameter is; for the remaining groups 10 gives mode 2 and anything
        // else mode 1, so a commercial property with 10 runs in mode 2.
        mode_ = group == kPropertyGroupOther ? 11 : group == kPropertyGroupUnits ? 12 : second == 10 ? 2 : 1;
        // The record is used without a null test because an item can only have come from a review,
        // and with a review the record is there.
        if (IsInternalPropertyType(a->GetWord("Typ nemovitosti"))) ShowPanel(VXPanel6, false);
        const bool commercial = group == kPropertyGroupCommercial;
        VXButton7->setVisible(commercial && partKind != 0);
        // Stored and not written into the column, because PozemkySheetCellSetText hands it out
        // each time a cell asks for its text.
        builtUpText_ = commercial ? U("ZS") : U("ZHS");
        // A commercial property shows neither the totals line nor the structures panel. This
        // stands before the switch, whose cases leave these two panels alone.
        ShowPanel(VXPanel10, !commercial);
        ShowPanel(VXPanel11, !commercial);

        switch (mode_) {
        case 1:
        case 2:
            ShowPanel(VXPanel4, false);
            ShowPanel(VXPanel5, true);
            PlacePanel(PanelWidget(VXPanel5), 0);
            ShowPanel(VXPanel12, mode_ == 2);
            // Makes the future-state columns visible to begin with. VXCheckBox4ChangeData sets the
            // same flag from the check box, so whichever of the two ran last decides.
            ShowFuture(true);
            break;
        case 11:
            ShowPanel(VXPanel5, true);
            ShowPanel(VXPanel2, false);
            ShowPanel(VXPanel4, false);
            FKorekceFrame1->hide();
            // The second parameter grades the page: 0 shows the present state alone, 1 adds the
            // future prices, 2 adds the future structures as well and names the first structures
            // panel as the present state. Another value leaves these parts as they were.
            if (second >= 0 && second <= 2) {
                ShowPanel(VXPanel12, second == 2);
                VXLabel15->SetText(second == 2 ? U("Věcná hodnota ostatních staveb pro stávající stav:")
                                               : U("Věcná hodnota ostatních staveb:"));
                ShowFuture(second != 0);
            }
            break;
        case 12:
            ShowPanel(VXPanel5, true);
            ShowPanel(VXPanel2, false);
            // Units use VXPanel4 with the shares, so the sheet with the totals goes. The future
            // columns belong to that hidden sheet, and ShowFuture(false) clears the matching total
            // and legend too.
            ShowPanel(VXPanel7, false);
            FKorekceFrame1->hide();
            ShowPanel(VXPanel12, false);
            ShowFuture(false);
            break;
        default:
            break;
        }
    }
    // The sheets ask again which columns they show and what the built-up column says.
    PozemkySheet->Refresh();
    PozemkyBytSheet->Refresh();
}

// Switches the legend, the second total and its unit label directly, but the sheet columns only
// through the flag. The caller has to refresh PozemkySheet afterwards, as both callers do.
void TPozemkyPMMainFrame::ShowFuture(bool b) {
    future_ = b;
    for (QWidget* w : {static_cast<QWidget*>(BJCLegendaLabel), static_cast<QWidget*>(VXDoubleEdit4),
                       static_cast<QWidget*>(VXLabel8)})
        w->setVisible(b);
}

void TPozemkyPMMainFrame::VXCheckBox4ChangeData(bool checked) {
    QWidget* group = PanelWidget(VXPanel1);
    // Puts the group of comparables directly below the check box. In the order built by the
    // constructor it is there already, so PlacePanel finds equal positions and moves nothing.
    if (auto* stack = qobject_cast<QVBoxLayout*>(group->parentWidget()->layout()))
        PlacePanel(group, stack->indexOf(PanelWidget(VXPanel8)) + 1);
    group->setVisible(checked);
    VXShape1->setVisible(checked);
    ShowFuture(checked);
    PozemkySheet->Refresh();
}

// The recalculation writes into the record and the edits keep their old text until they read it
// again. The average unit price is not among these; the methods that change comparables read it
// themselves.
void TPozemkyPMMainFrame::ReadTotals() {
    for (TVXDoubleEdit* e : {VXDoubleEdit1, VXDoubleEdit3, VXDoubleEdit4})
        e->GetData();
}

void TPozemkyPMMainFrame::Recalculate() {
    // Does nothing when no handler is registered; the reads that follow then show the record as it
    // stands.
    if (Globals && Globals->OnDataChanged) Globals->OnDataChanged(this);
}

// The list allows a single selection, so the first entry is the whole of it. No selection gives
// null, which the buttons and the removal both rely on.
TVXDataObject* TPozemkyPMMainFrame::SelectedComparable() const {
    const QList<QTreeWidgetItem*> selected = VXListView1->selectedItems();
    return selected.isEmpty() ? nullptr : VXListView1->LineObject(selected.front());
}

void TPozemkyPMMainFrame::VXListView1SelectItem() {
    const bool any = SelectedComparable() != nullptr;
    VXButton3->setEnabled(any);
    VXButton4->setEnabled(any);
}

// Null adds a comparable, a record changes that one. Either way the dialog works on a record of
// its own, so typing does not touch the listed plot while the dialog is open.
void TPozemkyPMMainFrame::OpenComparable(TVXDataObject* toChange) {
    // One such dialog at a time: if one is open it is brought to the front and the request ends
    // there, before a second working record is made.
    if (TFPorovPozemekPM2* open = TFPorovPozemekPM2::Open()) {
        open->raise();
        return;
    }
    TVXList* list = DataObject ? DataObject->GetList("Porov_pozemky") : nullptr;
    TVXDataClass* cls = DataObject ? DataObject->GetListClass("Porov_pozemky") : nullptr;
    if (!list || !cls) return;
    // The dialog owns the record until "OK" hands a new plot to the list.
    auto* record = new TVXDataClassObject(cls);
    if (toChange) record->Assign(toChange);
    // The record is registered before the dialog is constructed on the next line; keep this order,
    // since the dialog gets no record through its constructor.
    SetNextFormData(record, nullptr);
    auto dialog = std::make_unique<TFPorovPozemekPM2>(window());
    dialog->TargetList = list;
    dialog->PlotToChange = toChange;
    dialog->ListControl = VXListView1;
    dialog->setWindowTitle(toChange ? U("Upravit srovnávací pozemek") : U("Přidat porovnávací pozemek"));
    dialog->ShowModal();
    // The dialog is destroyed before the recalculation, so the computation does not meet it still
    // open. What follows runs after a cancelled dialog too.
    dialog.reset();
    Recalculate();
    VXDoubleEdit2->GetData();
    VXListView1SelectItem();
}

void TPozemkyPMMainFrame::VXButton1Click() {
    OpenComparable(nullptr);
}

void TPozemkyPMMainFrame::VXButton3Click() {
    // The test matters beyond the disabled button, because a double click in the list comes here
    // as well. Passing null on would open the dialog for adding instead of changing.
    if (TVXDataObject* c = SelectedComparable()) OpenComparable(c);
}

void TPozemkyPMMainFrame::VXButton4Click() {
    TVXDataObject* c = SelectedComparable();
    TVXList* list = DataObject ? DataObject->GetList("Porov_pozemky") : nullptr;
    if (!c || !list) return;
    const int32_t index = list->IndexOf(c);
    if (index < 0) return;
    // Extract takes the record out of the list and the delete frees it, so c must not be used
    // after this. The index was taken beforehand because it cannot be looked up any more.
    delete list->Extract(static_cast<uint16_t>(index));
    delete VXListView1->selectedItems().front();
    // The position of the removed line now belongs to its successor: with three comparables and
    // the second removed, index 1 is the former third, and numbering has to be set right from
    // there.
    VXListView1->_UpdateNumbering(static_cast<uint32_t>(index));
    Recalculate();
    VXDoubleEdit2->GetData();
    VXListView1SelectItem();
}

// Walks from the review's objects to their methods and on to the plots, and stops at the first
// plot with the same "Index". Objects outside the section SG_POZEMKY and methods of another kind
// are passed over. A null review or a missing list means not found, so the parcel is still
// offered.
bool TPozemkyPMMainFrame::IsPlotInPMValuation(TVXReview* review, uint32_t index) {
    TVXList* objects = review ? review->GetObjects("Objects") : nullptr;
    for (uint32_t i = 0; objects && i < objects->Count(); ++i) {
        auto* object = dynamic_cast<TVXObject*>(objects->GetItem(static_cast<uint16_t>(i)));
        if (!object || !object->Section || !object->Section->GridKey ||
            std::strcmp(object->Section->GridKey, "SG_POZEMKY") != 0)
            continue;
        TVXList* methods = object->Methods();
        for (uint32_t k = 0; methods && k < methods->Count(); ++k) {
            auto* method = dynamic_cast<TVXMethod*>(methods->GetItem(static_cast<uint16_t>(k)));
            if (!method || !method->Variant || method->Variant->Kind != kPmKind) continue;
            // Looks in the list of valued plots and not in "Pozemky tmp", so a parcel merely
            // offered for choice does not count as taken.
            TVXList* plots = method->Input.GetList("Pozemky");
            for (uint32_t p = 0; plots && p < plots->Count(); ++p)
                if (TVXDataObject* plot = Entry(plots, p); plot && plot->GetDword("Index") == index)
                    return true;
        }
    }
    return false;
}

// Rebuilds the list of parcels that can still be taken into the valuation and opens it. The rows
// are copies of data from the ownership sheets, made anew at each press, so changes in those
// sheets since the last press are picked up.
void TPozemkyPMMainFrame::VXButton7Click() {
    TVXReview* review = Review();
    TVXList* tmp = DataObject ? DataObject->GetList("Pozemky tmp") : nullptr;
    TVXDataClass* cls = DataObject ? DataObject->GetListClass("Pozemky tmp") : nullptr;
    if (!review || !tmp || !cls) return;
    // A window still open on the record shows the rows that go now.
    CloseSubItemsList(DataObject);
    tmp->Clear(true);
    TVXDataObject& a = review->ReviewData;
    TVXList* sheets = a.GetList("Listy vlastnictvi");
    // Without the multiple-sheet flag just the first ownership sheet counts: of three sheets one
    // is read, with the flag all three. The minimum keeps an empty list at 0 where a plain 1 would
    // go past its end.
    const uint32_t taken = !sheets                      ? 0
                           : a.GetByte("Multi LV") != 0 ? sheets->Count()
                                                        : std::min<uint32_t>(1, sheets->Count());
    for (uint32_t i = 0; i < taken; ++i) {
        TVXDataObject* sheet = Entry(sheets, i);
        if (!sheet) continue;
        // The share is that of the first owner on the sheet and goes to each row made from it. A
        // sheet without owners gives 1/1.
        uint32_t s1 = 1, s2 = 1;
        if (TVXDataObject* owner = Entry(sheet->GetList("Vlastnici"), 0)) {
            s1 = owner->GetDword("Podil 1");
            s2 = owner->GetDword("Podil 2");
        }
        TVXList* parcels = sheet->GetList("Pozemky");
        for (uint32_t p = 0; parcels && p < parcels->Count(); ++p) {
            TVXDataObject* parcel = Entry(parcels, p);
            if (!parcel || !parcel->GetBool("IsUsed")) continue;
            const uint32_t index = parcel->GetDword("Index");
            // Leaves out parcels that already stand in a comparison valuation, so that the same
            // parcel is not offered for a second one.
            if (IsPlotInPMValuation(review, index)) continue;
            auto* row = new TVXDataClassObject(cls);
            const uint32_t numbering = parcel->GetDword("CislovaniCode");
            const TVXString stem = parcel->GetString("PCKmen"),
                            subdivision = parcel->GetString("PCPoddeleni");
            row->SetDword("Index", index);
            row->SetDword("CislovaniCode", numbering);
            row->SetString("Název"_vx.c_str(), parcel->GetString("DruhPozemku"));
            row->SetString("Parcelní číslo.Kmen"_vx.c_str(), stem);
            row->SetString("Parcelní číslo.PozDíl"_vx.c_str(), subdivision);
            // Composes the displayed parcel number. Numbering code 0 puts "st. " in front: stem
            // 123 with subdivision 4 becomes "st. 123/4", while another code and no subdivision
            // gives "123". The slash depends on the subdivision, so no number ends in one.
            TVXString pc = numbering == 0 ? "st. "_vx : TVXString();
            pc += stem;
            if (!subdivision.IsEmpty()) {
                pc += "/";
                pc += subdivision;
            }
            row->SetString("Parcelní číslo.PC"_vx.c_str(), pc);
            const uint32_t area = parcel->GetDword("Vymera");
            // An empty integer is marked by NaN_Dword, an ordinary number to the conversion;
            // unchecked it would arrive as a huge area. It becomes 0, and in the next line the
            // same mark in the building index means not built up.
            row->SetDouble("Rozloha", area == NaN_Dword ? 0.0 : static_cast<double>(area));
            row->SetBool("Zastavěno"_vx.c_str(), parcel->GetDword("StavbaIdx") != NaN_Dword);
            row->SetDword("KU", sheet->GetDword("KU"));
            row->SetString("Katastrální území"_vx.c_str(), sheet->GetString("KU TXT"));
            row->SetDword("SPodil 1", s1);
            row->SetDword("SPodil 2", s2);
            tmp->Insert(row);
        }
    }
    // Opened after the loop, so the window finds the complete list.
    OpenSubItemsList(DataObject, this);
}

void TPozemkyPMMainFrame::PozemkySheetButtonClick(TVXSheet* sheet, int32_t row, int32_t col) {
    if (!sheet) return;
    // popup returns at once and the choice arrives later in MenuItemClick, which knows the action
    // but not the cell. The sheet and row are kept for it here.
    menuSheet_ = sheet;
    menuRow_ = row;
    TGridLine* line = sheet->GetLine(row);
    const TGridColumn* column = sheet->Columns.GetItem(col);
    // The menu opens at the lower left corner of the button's cell. If the line or the column
    // cannot be found it opens at the sheet's own corner.
    const QPoint at = line && column ? QPoint(column->Left, line->Top + line->Height) : QPoint();
    VXPopupMenu1->popup(sheet->mapToGlobal(at));
}

void TPozemkyPMMainFrame::MenuItemClick(QAction* item) {
    // Nothing happens if no button has been pressed yet or the remembered row has no record. The
    // name is written into the record directly, so the cell must be redrawn by hand afterwards.
    TVXDataObject* plot = item && menuSheet_ ? menuSheet_->GetRowDataObject(menuRow_) : nullptr;
    if (!plot) return;
    plot->SetString("Název"_vx.c_str(), VXFromQString(item->text()));
    menuSheet_->ClearAndRepaintCell(kName, menuRow_);
}

// The name, parcel number and area come from the ownership sheets; the "..." button stays open so
// that it can be pressed (a closed cell's button could not be).
void TPozemkyPMMainFrame::PozemkySheetEditControlEnable(int32_t col, eEnableCell& state) {
    if (col >= 0 && col <= kArea && col != 1) state = ecDisabled;
}

// The two share numbers can be edited only where the share check of the same row is set; a row
// without a record keeps them closed. Columns not handled here keep the state they came with.
void TPozemkyPMMainFrame::PozemkyBytSheetEditControlEnable(int32_t row, int32_t col, eEnableCell& state) {
    if (col >= 0 && col <= kArea && col != 1) {
        state = ecDisabled;
    } else if (col == kShare1 || col == kShare2) {
        TVXDataObject* plot = PozemkyBytSheet->GetRowDataObject(row);
        state = plot && plot->GetBool("SPodil") ? ecEnabled : ecDisabled;
    }
}

void TPozemkyPMMainFrame::PozemkySheetCanInsertLine(bool& can) {
    can = false;
}

void TPozemkyPMMainFrame::PozemkySheetCanDeleteLine(bool& can) {
    can = false;
}

void TPozemkyPMMainFrame::PozemkySheetColumnShow(int32_t col, bool& visible) {
    // Columns other than these four keep the visibility the sheet passed in; assigning it for the
    // rest would override the sheet's own setting.
    if (col == kUnitPriceB || col == kPriceB) visible = future_;
    if (col == kAreaCode || col == kAreaName) visible = partsInAreas_;
}

void TPozemkyPMMainFrame::PozemkyBytSheetColumnShow(int32_t col, bool& visible) {
    if (col == kUnitAreaCode || col == kUnitAreaName) visible = partsInAreas_;
}

void TPozemkyPMMainFrame::PozemkySheetCellSetText(int32_t col, QString& text) {
    // Until InitFrameParams has set a text, the one given to the column in the constructor
    // remains.
    if (col == kBuiltUp && !builtUpText_.isEmpty()) text = builtUpText_;
}

// Keeps area, unit price and total of a row in step, whichever was typed. With 250 m2 a unit price
// of 1200 gives a total of 300000, and a typed total of 300000 gives 1200 back. A changed area
// keeps the unit prices and moves both totals.
void TPozemkyPMMainFrame::PozemkySheetDataChanged(int32_t row, int32_t col) {
    TVXDataObject* plot = PozemkySheet->GetRowDataObject(row);
    if (!plot) return;
    const TVXString unitPrice = "Jednotková cena"_vx, unitPriceB = "Jednotková cena B"_vx,
                    total = "Celková cena"_vx, totalB = "Celková cena B"_vx;
    const double area = Given(plot->GetDouble("Rozloha"));
    auto product = [&](const TVXString& into, const TVXString& price) {
        plot->SetDouble(into.c_str(), area * Given(plot->GetDouble(price.c_str())));
    };
    switch (col) {
    case kStem:
    case kSubdivision:
        UpdateParcelNumber(plot->GetDataObject("Parcelní číslo"_vx.c_str()), col == kSubdivision);
        break;
    case kArea:
        product(total, unitPrice);
        product(totalB, unitPriceB);
        break;
    case kUnitPrice:
        product(total, unitPrice);
        break;
    case kUnitPriceB:
        product(totalB, unitPriceB);
        break;
    case kPrice:
    // For a typed total this repeats what the edit's own handler did before the notification. The
    // repeat divides the same total by the same area, so it does not change the result.
    case kPriceB:
        UnitPriceFromTotal(row, col);
        break;
    default:
        break;
    }
    // The values were written past the cells, so the four price cells are redrawn whichever of
    // them changed.
    for (int32_t c : {kUnitPrice, kPrice, kUnitPriceB, kPriceB})
        PozemkySheet->ClearAndRepaintCell(c, row);
    // The totals are read after the recalculation; in the other order the page would show the sums
    // from before the edit.
    Recalculate();
    ReadTotals();
}

// Serves both price pairs: kPrice selects the present one and anything else the future one, so
// callers must pass one of the two total columns.
void TPozemkyPMMainFrame::UnitPriceFromTotal(int32_t row, int32_t col) {
    TVXDataObject* plot = PozemkySheet->GetRowDataObject(row);
    if (!plot) return;
    const TVXString unitPrice = col == kPrice ? "Jednotková cena"_vx : "Jednotková cena B"_vx;
    const TVXString total = col == kPrice ? "Celková cena"_vx : "Celková cena B"_vx;
    const double area = Given(plot->GetDouble("Rozloha"));
    // A plot of no real area has no unit price.
    plot->SetDouble(unitPrice.c_str(), area > 0.01 ? Given(plot->GetDouble(total.c_str())) / area : 0.0);
}

// This sheet has no total column, so a changed area or price computes nothing here. A changed
// share check redraws the two share cells, whose editing depends on it.
void TPozemkyPMMainFrame::PozemkyBytSheetDataChanged(int32_t row, int32_t col) {
    TVXDataObject* plot = PozemkyBytSheet->GetRowDataObject(row);
    if (!plot) return;
    if (col == kStem || col == kSubdivision) {
        UpdateParcelNumber(plot->GetDataObject("Parcelní číslo"_vx.c_str()), col == kSubdivision);
    } else if (col == kShare) {
        PozemkyBytSheet->ClearAndRepaintCell(kShare1, row);
        PozemkyBytSheet->ClearAndRepaintCell(kShare2, row);
    }
}

void TPozemkyPMMainFrame::OstatniSheetEditControlEnable(int32_t col, eEnableCell& state) {
    // These two columns hold results of OstatniSheetDataChanged; a typed value would be
    // overwritten at the next change of an input.
    if (col == kReproduction || col == kTimeValue) state = ecDisabled;
}

// Computes the replacement price and from it the value after wear. Quantity 2 at 1500 and 50 %
// complete gives 3000 and then 1500; wear of 20 % leaves 1200. Changes in other columns end at the
// first test, so editing a name or a description does not touch the figures.
void TPozemkyPMMainFrame::OstatniSheetDataChanged(TVXSheet* sheet, int32_t row, int32_t col) {
    TVXDataObject* s = sheet ? sheet->GetRowDataObject(row) : nullptr;
    if (!s || (col != kQuantity && col != kCostPrice && col != kCompletion && col != kWear)) return;
    double rc = 0.0;
    if (col == kWear) {
        // Wear does not enter the replacement price, so the stored one is reused and stays as it
        // is.
        rc = s->GetDouble("RC");
    } else {
        rc = RoundTo2(s->GetDouble("Mnozstvi") * s->GetDouble("JC"));
        // The degree of completion counts only while its column is shown. In the example above a
        // hidden column leaves the price at 3000 whatever percentage the record holds. Rounding is
        // done before and after the factor.
        if (sheet->Columns.GetItem(kCompletion)->Visible)
            rc = RoundTo2(0.01 * s->GetDouble("Rozestavenost") * rc);
        s->SetDouble("RC", rc);
    }
    const double wear = s->GetDouble("Opotrebeni");
    // An empty wear, or one under 0.1 %, leaves the full price, and one above 99.9 % gives exactly
    // 0. Testing for NaN first matters, because an empty field would otherwise fail both
    // comparisons and make the value NaN. Between the limits the result is not rounded here.
    const double vh = std::isnan(wear) || wear < 0.1 ? rc : wear > 99.9 ? 0.0 : 0.01 * (100.0 - wear) * rc;
    s->SetDouble("VH", vh);
    sheet->Refresh();
}

void TPozemkyPMMainFrame::VXRichText2GetContext(uint16_t& context) {
    // Both rich texts answer with the same context number.
    context = kTextContext;
}

void TPozemkyPMMainFrame::VXRichText2SetDefaultText(TVXRichText* sender) {
    // The default text is made from the record of the frame; the handler is assigned to
    // VXRichText2, not to VXRichText1.
    ReplaceDefaultText(DataObject, sender, true);
}

void TPozemkyPMMainFrame::VXRichText2SpellCheckWord(TVXRichText* sender, const QString& word,
                                                    uint8_t& result) {
    SpellCheckWord(sender, word, result);
}
