/*
 * Builds and runs the recapitulation section of a property appraisal, where values for the present
 * and the future state are shown, commented on and settled. The constructor creates the panels for
 * the different property groups at once and ties each editor to a data item through its Reference;
 * InitFrameParams later decides which of them the user sees. Apartment buildings get a tabbed unit
 * view instead of the main view. There a cell edit or a price command updates the units overview,
 * repaints the cells reported back and ends in UpdateUnitSums, which refreshes the sums and the
 * bounds that the price validators compare against. The creators at the end return either the
 * ordinary frame or one whose unit view is rebound to the future-state items.
 */
#include "BUZRekapitulace.h"

#include "BankPropertyTypes.h"
#include "DefaultText.h"
#include "RtfStorage.h"
#include "SheetColumns.h"
#include "SpellCheck.h"
#include "UnitUsualPrices.h"
#include "UnitsOverview.h"
#include "VXBasic.h"
#include "VXButton.h"
#include "VXCheckBox.h"
#include "VXConfig.h"
#include "VXControlsInit.h"
#include "VXDataObject.h"
#include "VXDoubleEdit.h"
#include "VXForm.h"
#include "VXPageControl.h"
#include "VXPopupMenu.h"
#include "VXRichText.h"
#include "VXSheet.h"
#include "VXStream.h"
#include "WPRichText.h"
#include "ZasobnikTextu.h"

#include <QAction>
#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

namespace {

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

constexpr uint16_t kPurchaseContext = 407;
constexpr uint16_t kCommentContext = 154;
// Stands for a bound that refuses nothing: no finite price compares greater than infinity, so the
// validators need no separate flag for a missing sum.
constexpr double kNoBound = std::numeric_limits<double>::infinity();
constexpr int kLabelWidth = 270, kAmountWidth = 130;

const char* const kHint = "(zhodnocení kvality zástavby z hlediska možnosti jejího využití v případě její "
                          "nutné realizace, investice vyvolané změnou využití nemovitosti v příštích "
                          "obdobích, specifikace stavebních úprav)";

QLabel* Label(QWidget* parent, const char* text, bool bold = false) {
    auto* l = new QLabel(U(text), parent);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

// Makes an amount editor tied to a data item. The default max of 0 means that no maximum is set,
// so a real limit of zero can't be asked for here. The object name is derived from the item, so
// editors that show the same item in different panels also share a name unless the caller renames
// them.
TVXDoubleEdit* Amount(QWidget* parent, TVXComponent* owner, const char* item, bool readOnly, bool mayBeEmpty,
                      double max = 0) {
    auto* e = new TVXDoubleEdit(parent, owner);
    e->Reference = U(item);
    e->setObjectName(QStringLiteral("Edit ") + U(item));
    e->SetDecimalPlaces(2);
    e->DecimalPlacesFixed = true;
    // A read-only amount must accept not-given whatever mayBeEmpty says, because the user has no
    // way to fill in a total that has no value yet.
    e->allowedNaN = mayBeEmpty || readOnly;
    e->setFixedWidth(kAmountWidth);
    e->setAlignment(Qt::AlignRight);
    if (max > 0) e->SetMaxValue(max);
    if (readOnly) e->setEnabled(false);
    return e;
}

// A block of rows: caption, current-state amount with "Kč", future-state amount with "Kč".
class Block {
public:
    // The grid belongs to the panel and the panel to its parent, so a Block is just a building
    // aid: it may go out of scope at the end of the constructor while its widgets live on. The
    // grid's columns are 0 caption, 1 and 2 the current amount and its unit, 3 a gap, 4 and 5 the
    // future pair, 6 filler.
    Block(QWidget* parent, const char* name) : panel(new QWidget(parent)), grid(new QGridLayout(panel)) {
        panel->setObjectName(name);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setHorizontalSpacing(6);
        grid->setVerticalSpacing(3);
        grid->setColumnMinimumWidth(0, kLabelWidth);
        grid->setColumnMinimumWidth(1, kAmountWidth);
        grid->setColumnMinimumWidth(3, 24);
        grid->setColumnMinimumWidth(4, kAmountWidth);
        // The empty last column takes the surplus width, which keeps captions and amounts at their
        // fixed widths and in line from one panel to the next.
        grid->setColumnStretch(6, 1);
    }
    // The row's widgets: caption, then the current-state pair, then the future-state pair.
    std::vector<QWidget*> Row(TVXComponent* owner, const char* caption, const char* ss, const char* bs,
                              bool readOnly, bool bold = false, bool mayBeEmpty = false, double max = 0,
                              bool bsMayBeEmpty = false) {
        // Callers pick widgets out of the result by position. With both items given the order is 0
        // caption, 1 current amount, 2 its unit, 3 future amount, 4 its unit. A null item leaves
        // its grid cells empty and shortens the vector, so with a null ss the future amount sits
        // at index 1.
        std::vector<QWidget*> w;
        w.push_back(Label(panel, caption, bold));
        grid->addWidget(w.back(), row, 0);
        if (ss) {
            w.push_back(Amount(panel, owner, ss, readOnly, mayBeEmpty, max));
            grid->addWidget(w.back(), row, 1);
            w.push_back(Label(panel, "Kč"));
            grid->addWidget(w.back(), row, 2);
        }
        if (bs) {
            w.push_back(Amount(panel, owner, bs, readOnly, bsMayBeEmpty, max));
            grid->addWidget(w.back(), row, 4);
            w.push_back(Label(panel, "Kč"));
            grid->addWidget(w.back(), row, 5);
        }
        ++row;
        return w;
    }
    // Takes one whole grid row across the seven columns and moves the row counter on, so calls to
    // Span and Row can be mixed freely and land in call order.
    void Span(QWidget* w) { grid->addWidget(w, row++, 0, 1, 7); }

    QWidget* panel;
    QGridLayout* grid;
    int row = 0;
};

// The last two widgets of a row: its future-state amount and "Kč".
std::vector<QWidget*> Future(const std::vector<QWidget*>& row) {
    // Expects a row that was built with a future-state item. If bs was null, the last two widgets
    // would be the current-state pair.
    return {row.end() - 2, row.end()};
}

void Append(std::vector<QWidget*>& to, const std::vector<QWidget*>& from) {
    to.insert(to.end(), from.begin(), from.end());
}

void ShowAll(const std::vector<QWidget*>& widgets, bool visible) {
    for (QWidget* w : widgets)
        w->setVisible(visible);
}

TGridColumn* Column(TVXSheet* sheet, const char* item, const char* caption, int width, TGridColumnType type,
                    int decimals = -1) {
    // The default of -1 decimals marks a column that is not an amount. Columns with a decimal
    // count also accept not-given, so a unit or part without that value can have an empty cell.
    TGridColumn* c = AddFittedSheetColumn(sheet, item, caption, width, type, decimals);
    if (decimals >= 0) c->AllowedNaN = true;
    return c;
}

// The sheet sits in a holder that passes the sheet's own size on to the layout.
TVXSheet* Sheet(QWidget* parent, TVXComponent* owner, const char* name, const char* list, QLayout* into) {
    // The layout manages the holder and not the sheet, because the sheet sets its own size as its
    // content changes. The handler stored in OnResize keeps the two in step with 4 pixels of extra
    // height; code that replaces this handler later has to call it, or the holder stays at its old
    // size.
    auto* holder = new QWidget(parent);
    auto* s = new TVXSheet(holder, owner);
    s->setObjectName(name);
    s->Reference = U(list);
    s->move(0, 0);
    holder->setFixedSize(s->size());
    s->OnResize = [holder](TVXSheet* x) { holder->setFixedSize(x->width(), x->height() + 4); };
    into->addWidget(holder);
    return s;
}

// The order of these calls is a contract: SetSingleState addresses the columns by index. Counting
// from 0, VHS is 4, VHB is 5, OCS is 9, OCSDPH is 10, OCB is 11 and OCBDPH is 12. A column
// inserted or moved here needs the same change there.
void UnitColumns(TVXSheet* sheet, TUnitKind kind) {
    const bool flat = kind == TUnitKind::Flat, garage = kind == TUnitKind::Garage;
    Column(sheet, "Objekt", "Objekt", 55, gctStatic);
    Column(sheet, "Cislo", flat ? "Číslo bytu" : garage ? "Č. garáže" : "Č. jednotky", 60, gctStatic);
    Column(sheet, "Podlazi", "Podlaží", 50, gctStatic);
    // Garages read their area from a different item than flats and non-residential units, although
    // the caption is the same.
    Column(sheet, garage ? "Plocha" : "Upravena plocha", "Plocha", 65, gctStatic, 2);
    Column(sheet, "VHS", flat ? "Věcná hodnota SS" : "Věcná hodnota", 105, gctStatic, 2);
    Column(sheet, "VHB", "Věcná hodnota BS", 105, gctStatic, 2);
    Column(sheet, "UC", "Porovnávací hodnota", 110, gctStatic, 2);
    Column(sheet, "CV", "Výnosová hodnota", 105, gctStatic, 2);
    Column(sheet, "VZ", "VZ", 30, gctCheck);
    Column(sheet, "OCS", flat ? "Obvyklá cena SS" : "Obvyklá cena", 105, gctAuto, 2);
    Column(sheet, "OCSDPH", flat ? "OC bez DPH" : "OCS bez DPH", 100, gctStatic, 2);
    Column(sheet, "OCB", "Obvyklá cena BS", 105, gctAuto, 2);
    Column(sheet, "OCBDPH", "OCB bez DPH", 100, gctStatic, 2);
    // The units are listed in their overview: no line is added here.
    sheet->SetShowExtraLine(false);
}

// Position matters here too. The constructor lines up the six total editors with columns 1 to 6
// and takes the width of column 0 for the check box, and VXSheet2EditControlEnable locks column 7,
// the usual price.
void PartColumns(TVXSheet* sheet) {
    Column(sheet, "Název části", "Název části", 150, gctStatic);
    Column(sheet, "Věcná hodnota stavby", "VH hlavních staveb", 110, gctAuto, 2);
    Column(sheet, "Věcná hodnota ostatni stavby", "VH ostatních staveb", 110, gctAuto, 2);
    Column(sheet, "Hodnota pozemku", "Hodnota pozemků", 110, gctAuto, 2);
    Column(sheet, "Věcná hodnota", "Věcná hodnota", 110, gctStatic, 2);
    Column(sheet, "Porovnávací hodnota", "Porovnávací hodnota", 110, gctStatic, 2);
    Column(sheet, "Výnosová hodnota", "Výnosová hodnota", 110, gctStatic, 2);
    Column(sheet, "Obvyklá cena", "Obvyklá cena", 110, gctAuto, 2);
    sheet->SetShowExtraLine(false);
}

TVXRichText* RichText(QWidget* parent, TVXComponent* owner, const char* name, const char* item) {
    auto* r = new TVXRichText(parent, owner);
    r->setObjectName(name);
    r->Reference = U(item);
    r->setToolTip(U(kHint));
    r->SetDefaultFont(QStringLiteral("Arial"), 9);
    // A scroll bar that is always present keeps the text width constant. If it came and went with
    // the height, the text would wrap differently and the height computed below would change
    // again.
    r->Internal()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    r->setMinimumWidth(560);
    r->setFixedHeight(60);
    // The editor grows with its text between 60 and 300 pixels.
    QTextDocument* doc = r->Internal()->document();
    // The editor is the context object of the connection, so the lambda with its raw pointers is
    // dropped together with the editor.
    QObject::connect(doc, &QTextDocument::contentsChanged, r, [r, doc] {
        // The height is the text rounded up, plus the frame on both sides, plus 6. With a frame of
        // 1, a text 100.2 high gives 101 + 2 + 6 = 109, a text 40 high gives 48 and is raised to
        // 60, and a text 400 high is cut to 300 and scrolls.
        const int h = static_cast<int>(std::ceil(doc->size().height())) + 2 * r->frameWidth() + 6;
        r->setFixedHeight(std::clamp(h, 60, 300));
    });
    return r;
}

TVXPopupMenu* Menu(QWidget* parent, TVXComponent* owner, const char* name) {
    auto* m = new TVXPopupMenu(parent, owner);
    m->setObjectName(name);
    return m;
}

// The handler is moved into the connection, and the context object limits its life: once the
// context is destroyed, the action no longer calls it. Handlers that capture the frame therefore
// pass the frame as context.
void Item(TVXPopupMenu* menu, QObject* context, const char* caption, std::function<void()> handler) {
    QAction* a = menu->addAction(U(caption));
    QObject::connect(a, &QAction::triggered, context, [handler = std::move(handler)] { handler(); });
}

void OfferMenu(TVXSheet* sheet, TVXPopupMenu* menu) {
    // With this policy Qt emits a signal in place of its own context menu handling. The signal
    // carries a point relative to the widget, while popup expects screen coordinates, hence the
    // mapping.
    sheet->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(sheet, &QWidget::customContextMenuRequested, menu,
                     [sheet, menu](const QPoint& at) { menu->popup(sheet->mapToGlobal(at)); });
}

} // namespace

// Both price bounds start without a limit, so the two building price validators refuse no finite
// price until UpdateUnitSums has real sums. Both views are created here whatever the property type
// is, since the type is read later, in InitFrameParams.
TFBUZRekapitulace::TFBUZRekapitulace(TVXComponent* owner, QWidget* parent)
    : TVXFrame(owner, parent), UnitsPath("Přehled jednotek"_vx), FBound20(kNoBound), FBound25(kNoBound) {
    setObjectName("FBUZRekapitulace");
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(8, 8, 8, 8);
    top->setSpacing(0);
    // Ties the frame to its size hint. Hidden panels don't count in the hint, so the frame shrinks
    // and grows as InitFrameParams switches panels.
    top->setSizeConstraint(QLayout::SetFixedSize);

    // ---- main view
    MainView = new QWidget(this);
    MainView->setObjectName("MainView");
    auto* stack = new QVBoxLayout(MainView);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(10);
    top->addWidget(MainView);

    Block states(MainView, "StatesPanel");
    StateLabelSS = Label(states.panel, "Současný stav:", true);
    StateLabelBS = Label(states.panel, "Budoucí stav:", true);
    // The headings go straight into the grid, each across an amount and its unit, so they stand
    // above the columns that Row fills in the panels below.
    states.grid->addWidget(StateLabelSS, 0, 1, 1, 2);
    states.grid->addWidget(StateLabelBS, 0, 4, 1, 2);
    StatesPanel = states.panel;
    stack->addWidget(StatesPanel);

    Block cost(MainView, "CostPanel");
    // The future-state half of each line is also kept in a list, so that SetSingleState can hide
    // or show those widgets without knowing the panels they sit in.
    Append(FutureCost,
           Future(cost.Row(this, "Věcná hodnota:", "Vecna celkem SS", "Vecna celkem BS", true, true)));
    Append(FutureCost,
           Future(cost.Row(this, "Věcná hodnota stavby:", "Vecna stav SS", "Vecna stav BS", true)));
    Append(FutureCost,
           Future(cost.Row(this, "Věcná hodnota pozemku:", "Vecna poz SS", "Vecna poz BS", true)));
    Append(FutureCost,
           Future(cost.Row(this, "Věcná hodnota příslušenství:", "Vecna prisl SS", "Vecna prisl BS", true)));
    CostPanel = cost.panel;
    stack->addWidget(CostPanel);

    Block repro(MainView, "ReproductionPanel");
    Append(FutureReproductionTotal,
           Future(repro.Row(this, "Reprodukční hodnota:", "Reprodukcni SS", "Reprodukcni BS", true, true)));
    for (auto [caption, ss, bs] :
         {std::tuple{"Reprodukční hodnota hlavní stavby:", "Reprodukcni stavby SS", "Reprodukcni stavby BS"},
          std::tuple{"Reprodukční hodnota ost. staveb:", "Reprodukcni ostatni SS",
                     "Reprodukcni ostatni BS"}}) {
        // These lines go into two lists: the whole line can be switched off by property group, and
        // its future half can be switched off when there is one state.
        const std::vector<QWidget*> line = repro.Row(this, caption, ss, bs, true);
        Append(ReproductionSubLines, line);
        Append(FutureReproductionSub, Future(line));
    }
    ReproductionPanel = repro.panel;
    stack->addWidget(ReproductionPanel);

    Block land(MainView, "LandComparisonPanel");
    // The comparison value of land shows the same pair of items as the land line of the cost
    // panel, so there is no separate comparison item to keep in step.
    Append(FutureLand,
           Future(land.Row(this, "Porovnávací hodnota:", "Vecna poz SS", "Vecna poz BS", true, true)));
    LandComparisonPanel = land.panel;
    stack->addWidget(LandComparisonPanel);

    Block comparison(MainView, "ComparisonPanel");
    Append(FutureComparison, Future(comparison.Row(this, "Porovnávací hodnota:", "Porovnavaci SS",
                                                   "Porovnavaci BS", true, true)));
    ComparisonPanel = comparison.panel;
    stack->addWidget(ComparisonPanel);

    Block income(MainView, "IncomePanel");
    Append(FutureIncome,
           Future(income.Row(this, "Výnosová hodnota:", "Vynosova SS", "Vynosova BS", true, true)));
    IncomePanel = income.panel;
    stack->addWidget(IncomePanel);

    Block summary(MainView, "SummaryPanel");
    summary.grid->addWidget(Label(summary.panel, "Současný stav:", true), 0, 1, 1, 2);
    SummaryLabelBS = Label(summary.panel, "Budoucí stav:", true);
    summary.grid->addWidget(SummaryLabelBS, 0, 4, 1, 2);
    // Row 0 already holds the headings, which were added without Row. Without this step the first
    // line would be placed on top of them.
    summary.row = 1;
    for (auto [caption, ss, bs] :
         {std::tuple{"Věcná hodnota staveb:", "Vecna stav SS", "Vecna stav BS"},
          std::tuple{"Věcná hodnota pozemku:", "Vecna poz SS", "Vecna poz BS"},
          std::tuple{"Věcná hodnota příslušenství:", "Vecna prisl SS", "Vecna prisl BS"},
          std::tuple{"Věcná hodnota:", "Vecna celkem SS", "Vecna celkem BS"},
          std::tuple{"Porovnávací hodnota:", "Porovnavaci SS", "Porovnavaci BS"},
          std::tuple{"Výnosová hodnota:", "Vynosova SS", "Vynosova BS"}})
        Append(FutureSummary, Future(summary.Row(this, caption, ss, bs, true)));
    SummaryPanel = summary.panel;
    stack->addWidget(SummaryPanel);

    // The per-part table: a sheet per state, and under it the totals the valuer may type.
    PartsPanel = new QWidget(MainView);
    PartsPanel->setObjectName("PartsPanel");
    {
        auto* v = new QVBoxLayout(PartsPanel);
        v->setContentsMargins(0, 0, 0, 0);
        VXPageControl2 = new TVXPageControl(PartsPanel, this);
        VXPageControl2->setObjectName("VXPageControl2");
        v->addWidget(VXPageControl2, 0, Qt::AlignLeft);
        // The names end in a space so that the state suffix completes them: "Vecna stav " and "SS"
        // give the item "Vecna stav SS". The order follows sheet columns 1 to 6.
        const char* totals[6] = {"Vecna stav ",   "Vecna prisl ", "Vecna poz ",
                                 "Vecna celkem ", "Porovnavaci ", "Vynosova "};
        for (int state = 0; state < 2; ++state) {
            const char* suffix = state == 0 ? "SS" : "BS";
            auto* page = new QWidget(VXPageControl2);
            page->setObjectName(state == 0 ? "TabSheetSS" : "TabSheetBS");
            auto* pv = new QVBoxLayout(page);
            pv->setContentsMargins(2, 2, 2, 2);
            pv->setSpacing(2);
            TVXSheet* sheet = Sheet(page, this, state == 0 ? "VXSheet2" : "VXSheet3",
                                    state == 0 ? "Rekapitulace.SS" : "Rekapitulace.BS", pv);
            PartColumns(sheet);
            (state == 0 ? VXSheet2 : VXSheet3) = sheet;
            // The box stands under the part names, the six totals under columns 1 to 6.
            auto* row = new QHBoxLayout;
            row->setSpacing(2);
            auto* check = new TVXCheckBox(page, this);
            check->setObjectName(state == 0 ? "VXCheckBox1" : "VXCheckBox2");
            check->setText(U("Zadat součty cen manuálně"));
            check->Reference =
                U(state == 0 ? "Rekapitulace.Manuální součty SS" : "Rekapitulace.Manuální součty BS");
            (state == 0 ? VXCheckBox1 : VXCheckBox2) = check;
            // The wider of the two widths is taken so that the caption is not cut. With a column
            // of 150 and a caption that needs 180 the box gets 180, and the totals then start 30
            // pixels further right than their columns.
            check->setFixedWidth(std::max(sheet->Columns.GetItem(0)->Width, check->sizeHint().width()));
            row->addWidget(check);
            std::vector<TVXDoubleEdit*>& edits = state == 0 ? TotalsSS : TotalsBS;
            for (int i = 0; i < 6; ++i) {
                // The joined name needs a variable of its own, because Amount receives a bare
                // pointer into it and the buffer has to last until that call returns.
                const QByteArray item = QByteArray(totals[i]) + suffix;
                TVXDoubleEdit* e = Amount(page, this, item.constData(), false, true);
                // The 2 pixels taken off are given back by the row spacing of 2: a column of 110
                // gives an editor of 108, and the next editor starts 110 further on, under its own
                // column.
                e->setFixedWidth(sheet->Columns.GetItem(i + 1)->Width - 2);
                edits.push_back(e);
                row->addWidget(e);
            }
            row->addStretch(1);
            pv->addLayout(row);
            pv->addStretch(1);
            VXPageControl2->AddPage(page, U(state == 0 ? "Současný stav" : "Budoucí stav"));
        }
    }
    stack->addWidget(PartsPanel);

    Block purchase(MainView, "PurchasePanel");
    purchase.Span(Label(purchase.panel, "Vyhodnocení kupní ceny", true));
    purchase.Span(Label(purchase.panel, "Vyhodnocení kupní ceny:"));
    VXRichText1 = RichText(purchase.panel, this, "VXRichText1", "Vyhodnoceni kupni ceny");
    purchase.Span(VXRichText1);
    // The null future item leaves the right half of the row empty. The purchase price may be left
    // out and is capped at 100000000.
    purchase.Row(this, "Kupní cena:", "Kupni cena", nullptr, false, false, true, 100000000.0);
    PurchasePanel = purchase.panel;
    stack->addWidget(PurchasePanel);

    Block comment(MainView, "CommentPanel");
    comment.Span(Label(comment.panel, "Komentář ke stanovení výsledné hodnoty posuzovaných nemovitostí"));
    VXRichText2 = RichText(comment.panel, this, "VXRichText2", "Zduvodneni ceny");
    comment.Span(VXRichText2);
    CommentPanel = comment.panel;
    stack->addWidget(CommentPanel);

    Block found(MainView, "FoundPanel");
    found.Row(this, "Zjištěná hodnota nemovitosti:", "Summa OCS", nullptr, true);
    const std::vector<QWidget*> determined =
        found.Row(this, "Stanovená hodnota nemovitosti:", "Obvykla cena SS", nullptr, false);
    // Index 1 is the current-state amount in the order that Row returns, which is what makes the
    // cast valid. The pointer is kept because this price has its own validator and is reloaded by
    // UpdateUnitSums.
    VXDoubleEdit51 = static_cast<TVXDoubleEdit*>(determined[1]);
    VXDoubleEdit51->setObjectName("VXDoubleEdit51");
    FoundPanel = found.panel;
    stack->addWidget(FoundPanel);

    Block value(MainView, "ValuePanel");
    // The cap of 1000000000 applies to both amounts, but just the future value may be left empty.
    Append(FutureValue, Future(value.Row(this, "Hodnota nemovitosti:", "Obvykla cena SS", "Obvykla cena BS",
                                         false, true, false, 1000000000.0, true)));
    ValuePanel = value.panel;
    stack->addWidget(ValuePanel);

    Block minimal(MainView, "MinimalPanel");
    // A null current item puts the amount into the future column, below the other future-state
    // values.
    minimal.Row(this, "Minimální hodnota v rekonstrukci:", nullptr, "Obvykla cena min", false, false, false,
                0, true);
    MinimalPanel = minimal.panel;
    stack->addWidget(MinimalPanel);

    Block investment(MainView, "InvestmentPanel");
    investment.Row(this, "Vklad investic do nemovitosti:", "Investice SS", nullptr, true);
    InvestmentPanel = investment.panel;
    stack->addWidget(InvestmentPanel);

    // ---- unit view
    VXPageControl1 = new TVXPageControl(this, this);
    VXPageControl1->setObjectName("VXPageControl1");
    top->addWidget(VXPageControl1);
    VXPopupMenu1 = Menu(this, this, "VXPopupMenu1");
    Item(VXPopupMenu1, this, "Nastavit obvyklou cenu podle výnosové hodnoty",
         [this] { Nastavitobvykloucenupodlevnosovhodnoty1Click(); });
    Item(VXPopupMenu1, this, "Nastavit obvyklou cenu podle porovnávací hodnoty",
         [this] { Nastavitobvykloucenupodleporovnvachodnoty1Click(); });
    VXPopupMenu2 = Menu(this, this, "VXPopupMenu2");
    Item(VXPopupMenu2, this, "Nastavit obvyklou cenu podle věcné hodnoty",
         [this] { Nastavitobvykloucenupodlevcnhodnoty2Click(); });
    Item(VXPopupMenu2, this, "Nastavit obvyklou cenu podle porovnávací hodnoty",
         [this] { Nastavitobvykloucenupodleporovnvachodnoty2Click(); });
    Item(VXPopupMenu2, this, "Nastavit obvyklou cenu podle výnosové hodnoty",
         [this] { Nastavitobvykloucenupodlevnosovhodnoty2Click(); });
    VXPopupMenu3 = Menu(this, this, "VXPopupMenu3");
    Item(VXPopupMenu3, this, "Nastavit obvyklou cenu podle věcné hodnoty",
         [this] { Nastavitobvykloucenupodlevcnhodnoty3Click(); });
    Item(VXPopupMenu3, this, "Nastavit obvyklou cenu podle porovnávací hodnoty",
         [this] { Nastavitobvykloucenupodleporovnvachodnoty3Click(); });
    Item(VXPopupMenu3, this, "Nastavit obvyklou cenu podle výnosové hodnoty",
         [this] { Nastavitobvykloucenupodlevnosovhodnoty3Click(); });

    // Describes one unit tab. The method pointers let the two buttons on the page run the same
    // commands as the matching entries of the context menu, so the price logic stays in one place.
    struct UnitTab {
        const char* caption;
        const char* sheet;
        const char* list;
        TUnitKind kind;
        TVXPopupMenu* menu;
        void (TFBUZRekapitulace::*comparison)();
        void (TFBUZRekapitulace::*income)();
    };
    // The order of the entries is fixed by the loop below, which turns index 0, 1 and 2 into the
    // sheet pointers for flats, non-residential units and garages and into the first index of
    // PriceButtons.
    const UnitTab tabs[3] = {
        {"Bytové prostory", "BytySheet", "Přehled jednotek.Byty", TUnitKind::Flat, VXPopupMenu1,
         &TFBUZRekapitulace::Nastavitobvykloucenupodleporovnvachodnoty1Click,
         &TFBUZRekapitulace::Nastavitobvykloucenupodlevnosovhodnoty1Click},
        {"Nebytové prostory", "NebytySheet", "Přehled jednotek.Nebyty", TUnitKind::NonResidential,
         VXPopupMenu2, &TFBUZRekapitulace::Nastavitobvykloucenupodleporovnvachodnoty2Click,
         &TFBUZRekapitulace::Nastavitobvykloucenupodlevnosovhodnoty2Click},
        {"Garážová stání", "GarazeSheet", "Přehled jednotek.Garaze", TUnitKind::Garage, VXPopupMenu3,
         &TFBUZRekapitulace::Nastavitobvykloucenupodleporovnvachodnoty3Click,
         &TFBUZRekapitulace::Nastavitobvykloucenupodlevnosovhodnoty3Click},
    };
    for (int t = 0; t < 3; ++t) {
        auto* page = new QWidget(VXPageControl1);
        auto* v = new QVBoxLayout(page);
        v->setContentsMargins(6, 6, 6, 6);
        v->setSpacing(6);
        v->addWidget(Label(page, "Oceňované nemovitosti", true));
        TVXSheet* sheet = Sheet(page, this, tabs[t].sheet, tabs[t].list, v);
        UnitColumns(sheet, tabs[t].kind);
        OfferMenu(sheet, tabs[t].menu);
        (t == 0 ? BytySheet : t == 1 ? NebytySheet : GarazeSheet) = sheet;
        v->addWidget(
            Label(page, "VZ - vhodná zástava, OCS - obvyklá cena stávajícím, OCB - obvyklá cena budoucí"));
        auto* buttons = new QHBoxLayout;
        for (int b = 0; b < 2; ++b) {
            auto* button = new TVXButton(page, this);
            button->setObjectName(QStringLiteral("PriceButton%1%2").arg(t + 1).arg(b + 1));
            button->setText(
                U(b == 0 ? "Nastavit OC podle porovnávací hodnoty" : "Nastavit OC podle výnosové hodnoty"));
            const auto handler = b == 0 ? tabs[t].comparison : tabs[t].income;
            // The method pointer is captured by value, because the table of tabs is local to the
            // constructor and is gone by the time a button is clicked.
            button->OnClick = [this, handler](TVXButton*) { (this->*handler)(); };
            PriceButtons[t][b] = button;
            buttons->addWidget(button);
        }
        buttons->addStretch(1);
        v->addLayout(buttons);
        v->addStretch(1);
        VXPageControl1->AddPage(page, U(tabs[t].caption));
    }
    OfferMenu(VXSheet2, VXPopupMenu1);
    OfferMenu(VXSheet3, VXPopupMenu1);

    {
        auto* page = new QWidget(VXPageControl1);
        page->setObjectName("TabSheetObvyklaCena");
        Block tab(page, "UsualPricePanel");
        tab.grid->setContentsMargins(6, 6, 6, 6);
        // Widgets created on the page move over to the block's panel when its grid takes them,
        // since a Qt layout adopts the widgets added to it.
        tab.Span(Label(page, "Vyhodnocení kupní ceny a vhodnosti zástavy:", true));
        tab.Span(Label(page, "Vyhodnocení kupní ceny:"));
        VXRichText3 = RichText(page, this, "VXRichText3", "Vyhodnoceni kupni ceny");
        tab.Span(VXRichText3);
        tab.Row(this, "Kupní cena:", "Kupni cena", nullptr, false, false, true, 100000000.0);
        const std::vector<QWidget*> price =
            tab.Row(this, "Obvyklá cena:", "Obvykla cena SS", "Obvykla cena BS", false, true, false, 0, true);
        // Both states are given here, so Row returns the current amount at 1, the future amount at
        // 3 and the future unit label at 4. The future amount and its label are kept separately
        // because they are hidden when there is a single state.
        VXDoubleEdit20 = static_cast<TVXDoubleEdit*>(price[1]);
        VXDoubleEdit20->setObjectName("VXDoubleEdit20");
        VXDoubleEdit25 = static_cast<TVXDoubleEdit*>(price[3]);
        VXDoubleEdit25->setObjectName("VXDoubleEdit25");
        CurrencyLabel25 = static_cast<QLabel*>(price[4]);
        const std::vector<QWidget*> sums =
            tab.Row(this, "Součet obvyklých cen jednotek:", "Summa OCS", "Summa OCB", true, false, true);
        SumEditSS = static_cast<TVXDoubleEdit*>(sums[1]);
        SumEditBS = static_cast<TVXDoubleEdit*>(sums[3]);
        CurrencyLabelSumBS = static_cast<QLabel*>(sums[4]);
        tab.Span(
            Label(page, "Komentář ke stanovení ceny obvyklé posuzovaných nemovitostí a vhodnosti zástavy:"));
        VXRichText4 = RichText(page, this, "VXRichText4", "Zduvodneni ceny");
        tab.Span(VXRichText4);
        // After the last Span, row is the index of the first unused grid row. Giving it the
        // stretch gathers the spare height at the bottom and keeps the lines together at the top.
        tab.grid->setRowStretch(tab.row, 1);
        auto* v = new QVBoxLayout(page);
        v->setContentsMargins(0, 0, 0, 0);
        v->addWidget(tab.panel);
        VXPageControl1->AddPage(page, U("Obvyklá cena"));
    }
    VXPageControl1->setMinimumSize(1240, 560);
    // Until InitFrameParams knows the property type, the main view is the one left on.
    VXPageControl1->hide();

    // ---- events
    for (TVXRichText* r : {VXRichText1, VXRichText3, VXRichText4})
        r->OnGetContext = [this](TVXRichText* s, uint16_t& c) { VXRichText1GetContext(s, c); };
    VXRichText2->OnGetContext = [this](TVXRichText* s, uint16_t& c) { VXRichText2GetContext(s, c); };
    // One pair of handlers serves the four editors; they tell the editors apart by the sender they
    // are given.
    for (TVXRichText* r : {VXRichText1, VXRichText2, VXRichText3, VXRichText4}) {
        r->OnSetDefaultText = [this](TVXRichText* s) { VXRichText1SetDefaultText(s); };
        r->SetOnSpellCheckWord(
            [this](TVXRichText* s, const QString& w, uint8_t& res) { VXRichText1SpellCheckWord(s, w, res); });
    }
    for (TVXSheet* s : {BytySheet, VXSheet2, VXSheet3})
        s->OnDataChanged = [this](TVXSheet*, int32_t r, int32_t c, const QString&) {
            JednotkySheetDataChanged(r, c);
        };
    NebytySheet->OnDataChanged = [this](TVXSheet*, int32_t r, int32_t c, const QString&) {
        NebytySheetDataChanged(r, c);
    };
    GarazeSheet->OnDataChanged = [this](TVXSheet*, int32_t r, int32_t c, const QString&) {
        GarazeSheetDataChanged(r, c);
    };
    // Sheet has already stored a handler that resizes the holder. It is copied and called first,
    // because plain replacement would freeze the holder at its present size. The copy has to be
    // taken before the assignment.
    const auto onResize = VXSheet2->OnResize;
    VXSheet2->OnResize = [this, onResize](TVXSheet* s) {
        onResize(s);
        VXSheet2Resize();
    };
    for (TVXSheet* s : {VXSheet2, VXSheet3})
        s->OnEditControlEnable = [this](void*, int32_t, int32_t c, const QString&, eEnableCell& state) {
            VXSheet2EditControlEnable(c, state);
        };
    VXCheckBox1->OnChangeData = [this](TVXCheckBox*, bool v, bool) { VXCheckBox1ChangeData(v); };
    VXCheckBox2->OnChangeData = [this](TVXCheckBox*, bool v, bool) { VXCheckBox2ChangeData(v); };
    VXDoubleEdit20->OnValidate = [this](TVXDoubleEdit*, double v, TVXString& m, bool& ok) {
        VXDoubleEdit20Validate(v, m, ok);
    };
    VXDoubleEdit25->OnValidate = [this](TVXDoubleEdit*, double v, TVXString& m, bool& ok) {
        VXDoubleEdit25Validate(v, m, ok);
    };
    VXDoubleEdit51->OnValidate = [this](TVXDoubleEdit*, double v, TVXString& m, bool& ok) {
        VXDoubleEdit51Validate(v, m, ok);
    };
    // The handlers are run once by hand to set the starting state. The totals were created
    // enabled, so without these calls they could be typed into while the boxes are still
    // unchecked.
    VXCheckBox1ChangeData(false);
    VXCheckBox2ChangeData(false);
    // Gives the page control its first height; later changes arrive through OnResize.
    VXSheet2Resize();

    FinishLoading();
}

TFBUZRekapitulace::~TFBUZRekapitulace() = default;

// Binds on first use, so methods can run before the frame has been given its data. The result can
// still be null, which is why callers test it.
TVXDataObject* TFBUZRekapitulace::Appraisal() {
    if (!DataObject) Bind(false);
    return DataObject;
}

// The lookup goes through UnitsPath instead of a fixed name. BindFutureState changes that path,
// and the commands and change handlers then work on the future-state overview with no code of
// their own.
TVXDataObject* TFBUZRekapitulace::UnitsOverview() {
    TVXDataObject* a = Appraisal();
    return a ? a->GetDataObject(UnitsPath.c_str()) : nullptr;
}

// A kind that is neither flat nor non-residential falls through to the garage sheet.
TVXSheet* TFBUZRekapitulace::UnitSheet(TUnitKind kind) const {
    return kind == TUnitKind::Flat             ? BytySheet
           : kind == TUnitKind::NonResidential ? NebytySheet
                                               : GarazeSheet;
}

// Reports a change that did not come from typing into a control, as when a command fills in prices
// for a whole sheet. Without Globals or a registered callback it does nothing.
void TFBUZRekapitulace::MarkChanged() {
    if (Globals && Globals->OnDataChanged) Globals->OnDataChanged(this);
}

// ---- layout

void TFBUZRekapitulace::SetSingleState(bool single) {
    // Hides the widgets of the future state, or shows them for two states. InitFrameParams calls
    // it after choosing the panels for the group, and the two-state part below relies on that
    // order.
    if (single) {
        StatesPanel->hide();
        MinimalPanel->hide();
        for (const auto* block : {&FutureCost, &FutureReproductionTotal, &FutureReproductionSub,
                                  &FutureComparison, &FutureIncome, &FutureValue, &FutureSummary})
            ShowAll(*block, false);
        SummaryLabelBS->hide();
        for (TVXSheet* s : {BytySheet, NebytySheet, GarazeSheet}) {
            // Indexes follow the column order in UnitColumns: 4, 9 and 10 are the current-state
            // cost, usual price and price without VAT, which lose their state suffix when there is
            // nothing to tell apart.
            s->Columns.GetItem(4)->SetCaption(U("věcná hodnota"));
            s->Columns.GetItem(9)->SetCaption(U("obvyklá cena"));
            s->Columns.GetItem(10)->SetCaption(U("OC bez DPH"));
            // The future-state cost, usual price and price without VAT.
            for (int c : {5, 11, 12})
                s->Columns.GetItem(c)->SetVisible(false);
            s->Refresh();
        }
        return;
    }
    StatesPanel->show();
    // The minimal value is not offered for land. isVisibleTo asks whether the land panel would
    // show once MainView does; plain isVisible would answer false for as long as the frame itself
    // is not on screen.
    MinimalPanel->setVisible(!LandComparisonPanel->isVisibleTo(MainView));
    // The reproduction sub-lines are left out on purpose of this list: InitFrameParams has already
    // set them by group, and showing them here would bring back half of each line for group 1,
    // where they are hidden.
    for (const auto* block :
         {&FutureCost, &FutureComparison, &FutureIncome, &FutureValue, &FutureReproductionTotal})
        ShowAll(*block, true);
    // Undoes the hiding that InitFrameParams does at its start for the future-state fields of the
    // unit view.
    for (QWidget* w : {static_cast<QWidget*>(VXDoubleEdit25), static_cast<QWidget*>(CurrencyLabel25),
                       static_cast<QWidget*>(SumEditBS), static_cast<QWidget*>(CurrencyLabelSumBS)})
        w->show();
}

// Sets the frame up for a property group and building state. The steps depend on each other: first
// the view, then the panels of the group, then the one-state or two-state layout on top of them,
// and last the unit sums, which read TwoState. Without a data object the property counts as not
// being an apartment building.
void TFBUZRekapitulace::InitFrameParams(int32_t group, int32_t buildingState) {
    TVXDataObject* a = Appraisal();
    const bool apartments = a && IsApartmentBuilding(a->GetWord("Typ nemovitosti"));
    const int32_t t = buildingState;
    // In the ordinary frame of an apartment building in state 2 the price is no longer held to the
    // sum of the units: VXDoubleEdit20Validate tests this flag first, and UpdateUnitSums hands it
    // on to the calculation.
    if (apartments && !FutureState && t == 2) LimitToUnitSum = false;
    MainView->setVisible(!apartments);
    VXPageControl1->setVisible(apartments);
    // Single-state until shown otherwise: the future state's fields of the unit view.
    for (QWidget* w : {static_cast<QWidget*>(VXDoubleEdit25), static_cast<QWidget*>(CurrencyLabel25),
                       static_cast<QWidget*>(SumEditBS), static_cast<QWidget*>(CurrencyLabelSumBS)})
        w->hide();

    // The group is in the low byte; higher bits are ignored. For example 259 is 0x103 and gives
    // group 3, while -1 gives 255 and ends in the default case.
    const uint32_t g = static_cast<uint32_t>(group) & 0xFFu;
    const auto show = [](std::initializer_list<QWidget*> on, std::initializer_list<QWidget*> off) {
        for (QWidget* w : on)
            w->show();
        for (QWidget* w : off)
            w->hide();
    };
    switch (g) {
    case 2: // land
        show({LandComparisonPanel, PurchasePanel, CommentPanel, ValuePanel},
             {CostPanel, ReproductionPanel, ComparisonPanel, IncomePanel, SummaryPanel, PartsPanel,
              FoundPanel, MinimalPanel, InvestmentPanel});
        break;
    case 3: { // commercial
        // A non-zero part kind means the property is valued by parts, and the per-part table then
        // takes the place of the summary.
        const bool parts = a && a->GetByte("Druh casti") != 0;
        show({PurchasePanel, CommentPanel, ValuePanel, InvestmentPanel},
             {StatesPanel, CostPanel, ReproductionPanel, LandComparisonPanel, ComparisonPanel, IncomePanel,
              FoundPanel});
        SummaryPanel->setVisible(!parts);
        PartsPanel->setVisible(parts);
        // In state 0 there is no future to value, so the second page of the part table is removed
        // from view.
        VXPageControl2->setTabVisible(1, t != 0);
        break;
    }
    case 4: // agricultural land
        show({StatesPanel, ComparisonPanel, IncomePanel, PurchasePanel, CommentPanel, FoundPanel},
             {CostPanel, ReproductionPanel, LandComparisonPanel, SummaryPanel, PartsPanel, ValuePanel,
              MinimalPanel, InvestmentPanel});
        // Agricultural land shows the current state alone. It arranges this itself and returns,
        // because the common ending would treat the states panel according to the building state.
        StateLabelBS->hide();
        ShowAll(FutureComparison, false);
        ShowAll(FutureIncome, false);
        return;
    default: // 0 others, 1 units
        show({CostPanel, ReproductionPanel, ComparisonPanel, IncomePanel, PurchasePanel, CommentPanel,
              ValuePanel, InvestmentPanel},
             {LandComparisonPanel, SummaryPanel, PartsPanel, FoundPanel});
        // Group 1 shows the total reproduction value without its split into main and other
        // buildings.
        ShowAll(ReproductionSubLines, g != 1);
        break;
    }

    // State 0 has a single state for every property, and state 2 has one for apartment buildings.
    // So state 2 gives two states for a house but one for an apartment building, and state 1 gives
    // two for both.
    TwoState = !(t == 0 || (apartments && t == 2));
    SetSingleState(!TwoState);
    // SetSingleState may just have shown this panel again. Group 3 doesn't need it, since the
    // summary has headings of its own and the part table has a page for each state.
    if (g == 3) StatesPanel->hide();
    if (apartments) UpdateUnitSums();
}

// ---- sums, bounds and prices

void TFBUZRekapitulace::UpdateUnitSums() {
    // Brings the sums, the bounds and the price editors in line with the unit prices. It is called
    // after each edit or price command in the unit view and at the end of InitFrameParams, and
    // does nothing when the property is not an apartment building.
    TVXDataObject* a = Appraisal();
    if (!a || !IsApartmentBuilding(a->GetWord("Typ nemovitosti"))) return;
    // The leading colons are needed: inside the class the plain name would find this method and
    // not the free function that does the calculation on the data object.
    const TUnitSums sums = ::UpdateUnitSums(*a, LimitToUnitSum);
    SumEditSS->GetData();
    SumEditBS->GetData();
    // A sum of no unit prices bounds nothing.
    const double current = sums.CurrentGiven ? sums.Current : kNoBound;
    const double future = sums.FutureGiven ? sums.Future : kNoBound;
    // With two states the current price gets a fixed limit of 100000000 in place of the unit sum.
    // With one state the current sum is the limit, or no limit if no unit has a price.
    FBound20 = TwoState ? 100000000.0 : current;
    FBound25 = future;
    // In the future-state frame this editor holds the future price, so it is measured against the
    // future sum. The test has to come last, because it overrides the bound chosen just above.
    if (VXDoubleEdit20->Reference == U("Obvykla cena BS")) FBound20 = future;
    VXDoubleEdit20->GetData();
    VXDoubleEdit25->GetData();
    VXDoubleEdit51->GetData();
}

void TFBUZRekapitulace::UnitSheetChanged(TUnitKind kind, int32_t row, int32_t col) {
    // ApplyUnitVat works on the data object and returns the cells that need redrawing, so the
    // sheet is not refreshed as a whole. Mind the argument order: the repaint call takes the
    // column first, while the change handlers pass the row first.
    if (TVXDataObject* overview = UnitsOverview())
        for (const TUnitCell& cell : ApplyUnitVat(overview, kind, row, col))
            UnitSheet(kind)->ClearAndRepaintCell(cell.Column, cell.Row);
    UpdateUnitSums();
}

// The three unit sheets differ in nothing but the kind passed on, which selects both the list in
// the overview and the sheet to repaint.
void TFBUZRekapitulace::JednotkySheetDataChanged(int32_t row, int32_t col) {
    UnitSheetChanged(TUnitKind::Flat, row, col);
}

void TFBUZRekapitulace::NebytySheetDataChanged(int32_t row, int32_t col) {
    UnitSheetChanged(TUnitKind::NonResidential, row, col);
}

void TFBUZRekapitulace::GarazeSheetDataChanged(int32_t row, int32_t col) {
    UnitSheetChanged(TUnitKind::Garage, row, col);
}

// Fills the usual prices of one kind of unit from another column of the same overview, named by
// source. Nothing happens unless both the appraisal and its overview are available. The sums are
// updated before the change is reported, so whoever listens finds them up to date.
void TFBUZRekapitulace::SetUnitUsualPrices(TUnitKind kind, const char* source) {
    TVXDataObject* a = Appraisal();
    TVXDataObject* overview = UnitsOverview();
    if (!a || !overview) return;
    TVXSheet* sheet = UnitSheet(kind);
    for (const TUnitCell& cell : ::SetUnitUsualPrices(overview, kind, source, a->GetDword("Typ stavby")))
        sheet->ClearAndRepaintCell(cell.Column, cell.Row);
    UpdateUnitSums();
    MarkChanged();
}

// The digit at the end of these command names gives the kind: 1 flats, 2 non-residential units, 3
// garages. The source is a column item from UnitColumns: UC the comparison value, CV the income
// value, VHS the cost value. Flats have no command for the cost value.
void TFBUZRekapitulace::Nastavitobvykloucenupodleporovnvachodnoty1Click() {
    SetUnitUsualPrices(TUnitKind::Flat, "UC");
}
void TFBUZRekapitulace::Nastavitobvykloucenupodlevnosovhodnoty1Click() {
    SetUnitUsualPrices(TUnitKind::Flat, "CV");
}
void TFBUZRekapitulace::Nastavitobvykloucenupodlevcnhodnoty2Click() {
    SetUnitUsualPrices(TUnitKind::NonResidential, "VHS");
}
void TFBUZRekapitulace::Nastavitobvykloucenupodleporovnvachodnoty2Click() {
    SetUnitUsualPrices(TUnitKind::NonResidential, "UC");
}
void TFBUZRekapitulace::Nastavitobvykloucenupodlevnosovhodnoty2Click() {
    SetUnitUsualPrices(TUnitKind::NonResidential, "CV");
}
void TFBUZRekapitulace::Nastavitobvykloucenupodlevcnhodnoty3Click() {
    SetUnitUsualPrices(TUnitKind::Garage, "VHS");
}
void TFBUZRekapitulace::Nastavitobvykloucenupodleporovnvachodnoty3Click() {
    SetUnitUsualPrices(TUnitKind::Garage, "UC");
}
void TFBUZRekapitulace::Nastavitobvykloucenupodlevnosovhodnoty3Click() {
    SetUnitUsualPrices(TUnitKind::Garage, "CV");
}

// ---- validations

void TFBUZRekapitulace::VXDoubleEdit20Validate(double value, TVXString& message, bool& valid) {
    // A price equal to the bound passes: with a sum of 5000000, 5000000 is accepted and 5000001 is
    // refused. An accepted value leaves valid as the caller set it, so the validator can refuse
    // but never approve.
    if (LimitToUnitSum && value > FBound20) {
        message = "Obvyklá cena bytového domu nesmí překročit součet obvyklých cen jednotek."_vx;
        valid = false;
    }
}

void TFBUZRekapitulace::VXDoubleEdit25Validate(double value, TVXString& message, bool& valid) {
    // The future price does not look at LimitToUnitSum; it is limited as soon as a future sum is
    // given.
    if (value > FBound25) {
        message = "Obvyklá cena bytového domu nesmí překročit součet obvyklých cen jednotek."_vx;
        valid = false;
    }
}

// Accepts a determined value up to 1 above the sum found, which absorbs rounding: for a sum of
// 1000000, 1000001 passes and 1000001.5 is refused. The sum is read from the data at each check,
// not kept in a field like the other two bounds.
void TFBUZRekapitulace::VXDoubleEdit51Validate(double value, TVXString& message, bool& valid) {
    TVXDataObject* a = Appraisal();
    const double sum = a ? a->GetDouble("Summa OCS") : NaN_Double();
    // A not-given sum compares false: every value is refused.
    if (!(sum + 1.0 >= value)) {
        message = "Stanovená obvyklá cena nesmí být větší než zjištěná cena obvyklá."_vx;
        valid = false;
    }
}

// ---- per-part table

void TFBUZRekapitulace::VXSheet2Resize() {
    // The height follows the current-state sheet alone, with 60 pixels added for what stands
    // around it: a sheet 200 high gives a control of 260, whichever page is open.
    VXPageControl2->setFixedHeight(VXSheet2->height() + 60);
}

void TFBUZRekapitulace::VXSheet2EditControlEnable(int32_t col, eEnableCell& state) {
    // Column 7 of the part table is the usual price. It is shown there but can't be edited, and
    // the decision is the same for every row of both state sheets.
    state = col == 7 ? ecDisabled : ecEnabled;
}

// The six current-state totals can be typed into while the box is checked and are locked
// otherwise. Their values are not touched, so switching the box changes access and nothing else.
void TFBUZRekapitulace::VXCheckBox1ChangeData(bool value) {
    for (TVXDoubleEdit* e : TotalsSS)
        e->setEnabled(value);
}

void TFBUZRekapitulace::VXCheckBox2ChangeData(bool value) {
    for (TVXDoubleEdit* e : TotalsBS)
        e->setEnabled(value);
}

// ---- rich texts

void TFBUZRekapitulace::VXRichText1GetContext(TVXRichText*, uint16_t& context) {
    // The number identifies the kind of text. VXRichText1SetDefaultText reads it back through
    // GetContext to find the matching default text in the store.
    context = kPurchaseContext;
}

void TFBUZRekapitulace::VXRichText2GetContext(TVXRichText*, uint16_t& context) {
    context = kCommentContext;
}

// Puts the stored default text into the editor that asked for it. The text is found by the
// editor's context number and the target by its Reference, so one handler can serve several
// editors. If a piece is absent along the way, it returns and the existing text stays.
void TFBUZRekapitulace::VXRichText1SetDefaultText(TVXRichText* sender) {
    if (!sender) return;
    const uint16_t context = sender->GetContext();
    if (context == 0) return;
    TZasobnikTextu* store = ZasobnikTextu();
    TStream* text = store ? store->GetDefaultText(context) : nullptr;
    // Calling Appraisal here is more than a test: it binds the data object if that has not
    // happened yet, and the next line uses DataObject directly.
    if (!text || sender->Reference.isEmpty() || !Appraisal()) return;
    TWPRtfStorage*& storage = DataObject->GetRichText(VXFromQString(sender->Reference).c_str());
    if (!storage) return;
    LoadDefaultText(*text, *storage, *sender);
}

void TFBUZRekapitulace::VXRichText1SpellCheckWord(TVXRichText* sender, const QString& word, uint8_t& result) {
    SpellCheckWord(sender, word, result);
}

// ---- creators

void TFBUZRekapitulace::BindFutureState() {
    // Turns a finished frame into its future-state variant. It has to run after the constructor,
    // which sets the ordinary references, and each control is reloaded because a new Reference
    // alone does not fetch the new item. The sum and the price keep their current-state editors
    // and just show the future items in them.
    const std::pair<TVXWinControl*, const char*> rebound[] = {{BytySheet, "Přehled jednotek BS.Byty"},
                                                              {NebytySheet, "Přehled jednotek BS.Nebyty"},
                                                              {GarazeSheet, "Přehled jednotek BS.Garaze"},
                                                              {SumEditSS, "Summa OCB"},
                                                              {VXDoubleEdit20, "Obvykla cena BS"}};
    for (auto [control, item] : rebound) {
        control->Reference = U(item);
        control->GetData();
    }
    // Must name the same overview as the lists bound above; otherwise edits would show in one
    // overview while VAT and prices were worked out in the other.
    UnitsPath = "Přehled jednotek BS"_vx;
    // Tells InitFrameParams to leave the limit by the unit sum in force for this variant.
    FutureState = true;
}

namespace {

// Shared by both creators. The rebinding is done before the frame is handed out, so the caller can
// go straight on to InitFrameParams with the right items in place.
TFBUZRekapitulace* CreateSection(TVXForm* owner, QWidget* parent, bool future) {
    auto* frame = new TFBUZRekapitulace(owner, parent);
    if (future) frame->BindFutureState();
    frame->setParent(parent);
    return frame;
}

} // namespace

TVXFrame* CreateRecapitulationFrame(TVXForm* owner, QWidget* parent) {
    return CreateSection(owner, parent, false);
}

// Same class and layout as the ordinary section; the two differ in the data items behind the unit
// view and in the FutureState flag.
TVXFrame* CreateFutureRecapitulationFrame(TVXForm* owner, QWidget* parent) {
    return CreateSection(owner, parent, true);
}
