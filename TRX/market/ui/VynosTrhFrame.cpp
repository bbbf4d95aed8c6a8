/*
 * Builds and runs the editing page of a market income valuation: rents, running costs, the
 * capitalisation rate and the resulting value. The constructor creates controls tied by Reference
 * to named items of one data object and then attaches the handlers. An edit passes through a
 * handler that first brings dependent items into line and then usually calls Recalc, which runs
 * the method's Calculate, loads the controls again and tells the application. InitFrameParams
 * shows or hides parts by variant, and InitFromMethod supplies the present or future state that
 * the reproduction cost depends on. A factory at the end chooses between this frame and the one
 * for units.
 */
#include "VynosTrhFrame.h"

#include "CalcInfo.h"
#include "Catalogue.h"
#include "ConstructionShares.h"
#include "Method.h"
#include "Object.h"
#include "ObjektWindow.h"
#include "RecordTables.h"
#include "Rounding.h"
#include "TextEditorFrame.h"
#include "VXBasic.h"
#include "VXButton.h"
#include "VXCheckBox.h"
#include "VXConfig.h"
#include "VXDataObject.h"
#include "VXDoubleEdit.h"
#include "VXExpression.h"
#include "VXForm.h"
#include "VXIntEdit.h"
#include "VXLabel.h"
#include "VXList.h"
#include "VXPageControl.h"
#include "VXRichText.h"
#include "VXSelection.h"
#include "VXSheet.h"
#include "VynosTrh.h"
#include "VynosTrhFrame2.h"
#include "VynosTrhPanels.h"
#include "VynosTrhSheetHolder.h"
#include "WindowHelpers.h"
#include <QScrollArea>

#include <QGridLayout>
#include <QVBoxLayout>

#include <cmath>
#include <initializer_list>
#include <string>
#include <tuple>
#include <utility>

namespace {

// Captions and item names here contain Czech letters, so they are decoded as UTF-8 explicitly.
QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Positions of the columns in VXSheet1. They must follow the order of the Column calls in the
// constructor; 1 is missing because no code here treats the description column specially.
constexpr int32_t kColTyp = 0, kColVymera = 2, kColJCena = 3, kColNajem = 4, kColHodnota = 5, kColUrok = 6;

// The ids are what the selection stores: Basis compares with 2 for a fixed amount. The table is
// static so that the returned pointer stays valid after the call, and the SEL_END row closes it.
SelItem* BasisItems() {
    static SelItem items[] = {
        {1, VXKeptText("% z výnosů"), nullptr, SEL_NO_IMAGE},
        {2, VXKeptText("stanoveny částkou"), nullptr, SEL_NO_IMAGE},
        {SEL_END, nullptr, nullptr, SEL_NO_IMAGE},
    };
    return items;
}

// Ids 1 to 4 are also used by Level, which takes id - 1 as the index into kHints and kLevels. A
// level added here needs an entry in both arrays and a wider range check in Level.
SelItem* RiskItems() {
    static SelItem items[] = {
        {1, VXKeptText("nízké"), nullptr, SEL_NO_IMAGE},
        {2, VXKeptText("přiměřené"), nullptr, SEL_NO_IMAGE},
        {3, VXKeptText("zvýšené"), nullptr, SEL_NO_IMAGE},
        {4, VXKeptText("vysoké"), nullptr, SEL_NO_IMAGE},
        {SEL_END, nullptr, nullptr, SEL_NO_IMAGE},
    };
    return items;
}

// In the order of the risk ids: id 1 takes the first text, id 4 the last. Level shows the text
// beside the selection and also stores it.
constexpr const char* kHints[] = {"(doporučená hodnota 0,10 - 0,25)", "(doporučená hodnota 0,25 - 0,60)",
                                  "(doporučená hodnota 0,60 - 1,00)", "(doporučená hodnota 1,00 - 2,00)"};
// The same words as in RiskItems, kept as plain UTF-8 because Level joins them with a hint into
// one stored text.
constexpr const char* kLevels[] = {"nízké", "přiměřené", "zvýšené", "vysoké"};

// A form of rows: caption, control, unit, built into a grid of its panel.
class TRows {
public:
    // The grid becomes the panel's layout, so a panel takes one TRows and must not have a layout
    // yet. Column 0 is at least 420 wide to line up the edits of different panels, and column 4
    // takes the spare width so that the others stay to the left.
    TRows(QWidget* panel, TVXComponent* owner) : panel_(panel), owner_(owner) {
        grid_ = new QGridLayout(panel);
        grid_->setContentsMargins(4, 2, 4, 2);
        grid_->setHorizontalSpacing(6);
        grid_->setVerticalSpacing(3);
        grid_->setColumnMinimumWidth(0, 420);
        grid_->setColumnStretch(4, 1);
    }
    TVXLabel* Label(const char* text, bool bold = false) {
        auto* l = new TVXLabel(panel_, owner_);
        l->SetText(U(text));
        if (bold) {
            QFont f = l->font();
            f.setBold(true);
            l->setFont(f);
        }
        // Measured after the font is set, since bold text is wider; the label then cannot be
        // squeezed below its text.
        l->setMinimumWidth(l->sizeHint().width());
        return l;
    }
    // The edit is created but not placed: the caller hands it to Row or puts it into a layout of
    // its own. A read-only edit is simply disabled and shows what the calculation left in its
    // item. NaN is allowed, so a field can stand empty.
    TVXDoubleEdit* Edit(const char* name, const char* item, bool readOnly, int decimals = 2) {
        auto* e = new TVXDoubleEdit(panel_, owner_);
        e->setObjectName(name);
        e->Reference = U(item);
        e->DecimalPlaces = decimals;
        e->allowedNaN = true;
        e->setFixedWidth(110);
        e->setEnabled(!readOnly);
        return e;
    }
    // One row: caption, control and unit; answers the row's first cell for hiding it whole.
    void Row(QWidget* caption, QWidget* control, QWidget* unit = nullptr, QWidget* extra = nullptr) {
        // A null argument leaves its cell empty, but the row is still counted, so the next call
        // always starts on a new line.
        if (caption) grid_->addWidget(caption, row_, 0);
        if (control) grid_->addWidget(control, row_, 1);
        if (unit) grid_->addWidget(unit, row_, 2);
        if (extra) grid_->addWidget(extra, row_, 3);
        ++row_;
    }
    QGridLayout* Grid() const { return grid_; }
    // Next and Skip serve callers that place widgets through Grid themselves. They must call Skip
    // once for each row they fill, or the next Row would land on top of their widgets.
    int Next() const { return row_; }
    void Skip() { ++row_; }

private:
    QWidget* panel_;
    TVXComponent* owner_;
    QGridLayout* grid_;
    int row_ = 0;
};

// Returns the column so that the caller can go on and set NonNegativeField on it. NaN is refused
// unless asked for, which is how the yearly rent differs from the other amounts of its sheet.
TGridColumn* Column(TVXSheet* sheet, const char* ref, const char* caption, int width, TGridColumnType type,
                    int decimals = -1, bool allowNaN = false) {
    TGridColumn* c = AddVynosColumn(sheet, ref, caption, width, type, true, decimals);
    c->AllowedNaN = allowNaN;
    return c;
}

} // namespace

// The controls are built from the top of the page down, the handlers are attached next, and
// FinishLoading comes last. Handlers use members such as VXLabel54, RiskBuildUp and percentUnits_,
// so these must be filled before a handler can run.
TFVynosTrhFrame::TFVynosTrhFrame(TVXComponent* owner, QWidget* parent) : TVXMainFrame(owner, parent) {
    setObjectName("FVynosTrhFrame");
    resize(906, 864);
    Loaded();
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    VXPageControl1 = new TVXPageControl(this, this);
    VXPageControl1->setObjectName("VXPageControl1");
    top->addWidget(VXPageControl1);

    VXScrollBox1 = MakeVynosScrollTab(this, VXPageControl1, U("Zatřídění"), "VXScrollBox1");
    QWidget* content = ScrollContent(VXScrollBox1);
    auto* stack = new QVBoxLayout(content);
    // Holds the content at no less than the layout's minimum size, so the scroll box scrolls
    // instead of squeezing the panels.
    stack->setSizeConstraint(QLayout::SetMinimumSize);
    stack->setContentsMargins(4, 4, 4, 4);
    stack->setSpacing(2);

    // The leased spaces.
    VXPanel1 = MakeVynosPanel(content, this, "VXPanel1");
    auto* rentsBox = new QVBoxLayout(VXPanel1);
    rentsBox->setContentsMargins(4, 2, 4, 2);
    auto* rentsTitle = new TVXLabel(VXPanel1, this);
    rentsTitle->SetText(U("Výnosy z pronajatých prostor:"));
    QFont bold = rentsTitle->font();
    bold.setBold(true);
    rentsTitle->setFont(bold);
    rentsBox->addWidget(rentsTitle);
    VXSheet1 = new TVXSheet(VXPanel1, this);
    VXSheet1->setObjectName("VXSheet1");
    VXSheet1->Reference = "Vynosy";
    // The order of these calls fixes the column numbers that the kCol constants name. Inserting or
    // moving a column means changing the constants as well.
    Column(VXSheet1, "Typ", "Typ prostoru", 170, gctSelection);
    Column(VXSheet1, "Nazev", "Podlaží (popis)", 250, gctEdit);
    // Areas and rents are never negative.
    Column(VXSheet1, "Vymera", "Plocha [m2]", 90, gctEdit, 2, true)->NonNegativeField = U("Plocha");
    Column(VXSheet1, "JCena", "Nájem [Kč/(m2*rok)]", 120, gctEdit, 2, true)->NonNegativeField = U("Nájem");
    Column(VXSheet1, "Najem", "Nájem [Kč/měsíc]", 110, gctEdit, 2, true)->NonNegativeField = U("Nájem");
    Column(VXSheet1, "Hodnota", "Nájem [Kč/rok]", 110, gctEdit, 2)->NonNegativeField = U("Nájem");
    // VXSheet1ColumnShow decides whether this column appears; InitFrameParams clears the switch it
    // reads.
    Column(VXSheet1, "Urok", "Kapitalizace", 80, gctEdit, 2, true);
    rentsBox->addWidget(HoldSheet(VXSheet1));
    auto* buttons = new QHBoxLayout();
    VXButton1 = new TVXButton(VXPanel1, this);
    VXButton1->setObjectName("VXButton1");
    VXButton1->setText(U("Převzít údaje ze seznamu podlaží ve věcné hodnotě"));
    VXButton2 = new TVXButton(VXPanel1, this);
    VXButton2->setObjectName("VXButton2");
    VXButton2->setText(U("Přepočítat údaje podle analýzy tržního nájemného"));
    buttons->addWidget(VXButton1);
    buttons->addWidget(VXButton2);
    buttons->addStretch(1);
    rentsBox->addLayout(buttons);
    stack->addWidget(VXPanel1);

    // The index equals the number in the control's object name. The handler table, Basis and the
    // reload in InitFromMethod use the same numbers, so an edit cannot change its slot here alone.
    TVXDoubleEdit** E = VXDoubleEdit;
    // Rents and the land.
    QWidget* rents = MakeVynosPanel(content, this, nullptr);
    TRows r(rents, this);
    // The disabled edits of this panel are results. They get their numbers when Recalc loads the
    // controls after the calculation.
    E[2] = r.Edit("VXDoubleEdit2", "Prijmy celkem", true);
    r.Row(r.Label("Hrubé výnosy z pronajatých prostor celkem:"), E[2], r.Label("Kč"));
    E[33] = r.Edit("VXDoubleEdit33", "Vynos navic", false);
    r.Row(r.Label("Jiné výnosy z pronájmu:"), E[33], r.Label("Kč"));
    VXRefuseNegative(E[33], U("Jiné výnosy z pronájmu"));
    E[1] = r.Edit("VXDoubleEdit1", "Procento pronajmuti", false);
    E[1]->SetMaxValue(95);
    r.Row(r.Label("Odborný odhad možné ztráty příjmů:"), E[1], r.Label("%"));
    E[3] = r.Edit("VXDoubleEdit3", "Vynosy celkem", true);
    r.Row(r.Label("Upravené výnosy z pronajatých prostor:"), E[3], r.Label("Kč"));
    E[16] = r.Edit("VXDoubleEdit16", "Cena pozemku", true);
    r.Row(r.Label("Tržní hodnota pozemku:"), E[16], r.Label("Kč"));
    E[17] = r.Edit("VXDoubleEdit17", "Podil pozemku", true);
    r.Row(r.Label("Podíl nájemného připadající na pozemek:"), E[17], r.Label("Kč"));
    E[18] = r.Edit("VXDoubleEdit18", "Podil stavby", true);
    r.Row(r.Label("Podíl nájemného připadající na stavbu:"), E[18], r.Label("Kč"));
    stack->addWidget(rents);

    // The three costs with a basis each: percent, basis, amount.
    auto costPanel = [&](const char* name, const char* caption, const char* percentName,
                         const char* percentItem, TVXSelection*& basis, const char* basisName,
                         const char* basisItem, const char* amountName, const char* amountItem,
                         int unitSlot) {
        // Each call builds one panel with percent, basis and amount. The selection goes straight
        // into the member passed by reference, while the two edits are returned for the caller to
        // put into their slots.
        QWidget* p = MakeVynosPanel(content, this, name);
        TRows c(p, this);
        TVXDoubleEdit* percent = c.Edit(percentName, percentItem, false);
        percent->SetMaxValue(100);
        basis = new TVXSelection(p, this);
        basis->setObjectName(basisName);
        basis->Reference = U(basisItem);
        basis->IntType = TVXSelection::itByte;
        basis->setFixedWidth(130);
        TVXDoubleEdit* amount = c.Edit(amountName, amountItem, false);
        TVXLabel* unit = c.Label("%");
        // The slot is the number of the selection: 1 for VXSelection1, 2 for VXSelection2, 3 for
        // VXSelection3. Basis later hides this sign together with the percent edit.
        percentUnits_[unitSlot] = unit;
        auto* line = new QHBoxLayout();
        line->addWidget(unit);
        line->addWidget(basis);
        line->addWidget(c.Label("Náklady:"));
        line->addWidget(amount);
        line->addWidget(c.Label("Kč"));
        line->addStretch(1);
        // Placed by hand instead of by Row, because the unit, the basis and the amount share one
        // line that spans columns 2 to 4.
        c.Grid()->addWidget(c.Label(caption), 0, 0);
        c.Grid()->addWidget(percent, 0, 1);
        c.Grid()->addLayout(line, 0, 2, 1, 3);
        stack->addWidget(p);
        return std::pair{percent, amount};
    };
    // The pairs are 30 with 4, 14 with 15 and 28 with 6, percent first. The VXSelection1 to
    // VXSelection3 change handlers repeat them, so both places must agree.
    std::tie(E[30], E[4]) =
        costPanel("VXPanel2", "Náklady na údržbu a opravy:", "VXDoubleEdit30", "Udrzba P", VXSelection2,
                  "VXSelection2", "Udrzba D", "VXDoubleEdit4", "Udrzba H", 2);
    // The lambda returns only the edits, so the panel is recovered as the parent of the percent
    // edit.
    VXPanel2 = E[30]->parentWidget();
    std::tie(E[14], E[15]) =
        costPanel("VXPanel7", "Náklady na správu nemovitosti:", "VXDoubleEdit14", "Provoz P", VXSelection1,
                  "VXSelection1", "Provoz D", "VXDoubleEdit15", "Provoz H", 1);
    VXPanel7 = E[14]->parentWidget();
    std::tie(E[28], E[6]) =
        costPanel("Panel19", "Pojištění nemovitosti:", "VXDoubleEdit28", "Pojisteni P", VXSelection3,
                  "VXSelection3", "Pojisteni D", "VXDoubleEdit6", "Pojisteni H", 3);
    Panel19 = E[28]->parentWidget();
    // The annual costs typed by the valuer are never negative.
    VXRefuseNegative(E[4], U("Náklady na údržbu a opravy"));
    VXRefuseNegative(E[15], U("Náklady na správu nemovitosti"));
    VXRefuseNegative(E[6], U("Pojištění nemovitosti"));

    QWidget* taxes = MakeVynosPanel(content, this, nullptr);
    TRows t(taxes, this);
    // The two taxes and the other costs share one handler, because a change in any of them needs
    // nothing but a new calculation.
    E[7] = t.Edit("VXDoubleEdit7", "Dan H", false);
    t.Row(t.Label("Daň z nemovitosti:"), E[7], t.Label("Kč"));
    E[19] = t.Edit("VXDoubleEdit19", "Dan pozemek H", false);
    t.Row(t.Label("Daň z pozemku:"), E[19], t.Label("Kč"));
    E[8] = t.Edit("VXDoubleEdit8", "Ostatni H", false);
    t.Row(t.Label("Ostatní náklady:"), E[8], t.Label("Kč"));
    E[10] = t.Edit("VXDoubleEdit10", "Naklady celkem", true);
    t.Row(t.Label("Náklady celkem:", true), E[10], t.Label("Kč"));
    VXRefuseNegative(E[7], U("Daň z nemovitosti"));
    VXRefuseNegative(E[19], U("Daň z pozemku"));
    VXRefuseNegative(E[8], U("Ostatní náklady"));
    stack->addWidget(taxes);

    Panel16 = MakeVynosPanel(content, this, "Panel16");
    TRows y(Panel16, this);
    E[11] = y.Edit("VXDoubleEdit11", "Zisk", true);
    y.Row(y.Label("Čistý roční výnos:", true), E[11], y.Label("Kč"));
    stack->addWidget(Panel16);

    // The capitalisation rate: typed, or the risk-free rate and five premiums.
    VXPanel4 = MakeVynosPanel(content, this, "VXPanel4");
    auto* capital = new QVBoxLayout(VXPanel4);
    capital->setContentsMargins(0, 4, 0, 0);
    capital->setSpacing(2);
    VXCheckBox1 = new TVXCheckBox(VXPanel4, this);
    VXCheckBox1->setObjectName("VXCheckBox1");
    VXCheckBox1->Reference = U("Stanovit míru");
    VXCheckBox1->setText(U("Stanovit ručně míru kapitalizace"));
    auto* manual = new QHBoxLayout();
    manual->addWidget(VXCheckBox1);
    manual->addStretch(1);
    capital->addLayout(manual);
    VXPanel8 = MakeVynosPanel(VXPanel4, this, "VXPanel8");
    TRows k(VXPanel8, this);
    E[23] = k.Edit("VXDoubleEdit23", "Urok", false);
    E[23]->SetMinValue(4);
    E[23]->SetMaxValue(100);
    k.Row(k.Label("Míra kapitalizace pro výpočet výnosové hodnoty (pro stavby):", true), E[23], k.Label("%"));
    capital->addWidget(VXPanel8);

    QWidget* buildUp = MakeVynosPanel(VXPanel4, this, nullptr);
    // Kept as a member because VXCheckBox1ChangeData hides the whole block while the rate is typed
    // by hand.
    RiskBuildUp = buildUp;
    TRows b(buildUp, this);
    E[27] = b.Edit("VXDoubleEdit27", "Bezriziková výnos míra", false);
    E[27]->SetMaxValue(100);
    b.Row(b.Label("Bezriziková výnosová míra:"), E[27], b.Label("%"));
    // One premium of the rate. The double pointers let the loop fill the frame's members, and edit
    // is the slot in VXDoubleEdit. The item name serves three values: the premium under the name
    // itself, the chosen level with " KR" added, and the text that Level writes with " txt" added.
    struct Premium {
        const char* caption;
        const char* sub;
        TVXSelection** selection;
        const char* selectionName;
        int edit;
        TVXLabel** hint;
        const char* hintName;
        const char* item;
    };
    // The order here is the order on the page. The item names appear again in
    // KapitalizacniMiraChangeData and in the calls of Level; a premium renamed in one place only
    // would drop out of the sum or lose its text.
    const Premium premiums[] = {
        {"Tržní rizika - ekonomická:", "hospodářský růst - legislativní rizika - politická rizika",
         &VXSelection4, "VXSelection4", 24, &VXLabel54, "VXLabel54", "Tržní rizika"},
        {"Lokální tržní prostřední a konkurence:", "nabídka a poptávka - konkurenční prostředí",
         &VXSelection5, "VXSelection5", 25, &VXLabel62, "VXLabel62", "Lokální tržní"},
        {"Specifická rizika oceňovaného majetku:",
         "Lokalita atraktivita obce, města - atraktivita situování majetku v rámci obce, města - - dopravní "
         "dostupnost lokality - ostatní....",
         &VXSelection6, "VXSelection6", 26, &VXLabel64, "VXLabel64", "Specifická rizika"},
        {"Technická charakteristika:", "technický stav majetku - vady a poruchy - ostatní....", &VXSelection7,
         "VXSelection7", 29, &VXLabel74, "VXLabel74", "Tech charakteristika"},
        {"Další zvláštní přirážka:",
         "poddolované území - záplavové území - rozdílné vlastnictví stavby a pozemku - - ostatní....",
         &VXSelection8, "VXSelection8", 32, &VXLabel79, "VXLabel79", "Zvláštní přirážka"},
    };
    for (const Premium& p : premiums) {
        auto* selection = new TVXSelection(buildUp, this);
        selection->setObjectName(p.selectionName);
        // For the first premium this gives "Tržní rizika KR", apart from the percentage itself,
        // which stays under "Tržní rizika".
        selection->Reference = U((std::string(p.item) + " KR").c_str());
        selection->IntType = TVXSelection::itByte;
        selection->setFixedWidth(110);
        *p.selection = selection;
        E[p.edit] = b.Edit(("VXDoubleEdit" + std::to_string(p.edit)).c_str(), p.item, false);
        E[p.edit]->SetMaxValue(100);
        // Empty until a level is chosen. The minimum width replaces the one Label measured from
        // the empty text and keeps room for the hint.
        TVXLabel* hint = b.Label("");
        hint->setObjectName(p.hintName);
        hint->setMinimumWidth(230);
        *p.hint = hint;
        TVXLabel* caption = b.Label(p.caption);
        TVXLabel* sub = b.Label(p.sub);
        QFont small = sub->font();
        small.setPointSizeF(small.pointSizeF() * 0.9);
        sub->setFont(small);
        auto* level = new QHBoxLayout();
        level->addWidget(selection);
        level->addWidget(hint);
        level->addStretch(1);
        // A premium takes two grid rows, hence the two calls of Skip. The risk-free rate is in row
        // 0, so the first premium has its edit in row 1 and its small text in row 2, the fifth
        // uses rows 9 and 10, and the total below comes in row 11.
        const int row = b.Next();
        b.Grid()->addWidget(caption, row, 0);
        b.Grid()->addWidget(E[p.edit], row, 1);
        b.Grid()->addWidget(b.Label("%"), row, 2);
        b.Grid()->addLayout(level, row, 3, 1, 2);
        b.Skip();
        b.Grid()->addWidget(sub, row + 1, 0, 1, 5);
        b.Skip();
    }
    // Read-only, because KapitalizacniMiraChangeData writes the sum of the five premiums into this
    // item.
    E[31] = b.Edit("VXDoubleEdit31", "Celková přirážka", true);
    b.Row(b.Label("Celková riziková přirážka:", true), E[31], b.Label("%"));
    capital->addWidget(buildUp);
    stack->addWidget(VXPanel4);

    // Life, growth, inflation, the land's rate.
    QWidget* life = MakeVynosPanel(content, this, nullptr);
    TRows l(life, this);
    VXIntEdit1 = new TVXIntEdit(life, this);
    VXIntEdit1->setObjectName("VXIntEdit1");
    VXIntEdit1->Reference = U("Doba pronajmuti");
    VXIntEdit1->IntType = itWord;
    // A life of 1 to 100 years can be typed, and NaN is allowed so that the field can also stay
    // empty.
    VXIntEdit1->SetMinValue(1);
    VXIntEdit1->SetMaxValue(100);
    VXIntEdit1->allowedNaN = true;
    VXIntEdit1->setFixedWidth(110);
    l.Row(l.Label("Ekonomická životnost stavby do modernizace:"), VXIntEdit1, l.Label("let"));
    // A row that the variant hides as a whole: caption, edit and unit on one widget.
    auto hideableRow = [&](const char* caption, TVXDoubleEdit* edit) {
        // Row would spread the caption, edit and unit over separate grid cells, and each would
        // have to be hidden on its own. One widget around them lets InitFrameParams switch the
        // line with a single setVisible. The fixed width of 420 repeats the minimum of column 0 to
        // keep the edits in line.
        auto* row = new QWidget(life);
        auto* g = new QHBoxLayout(row);
        g->setContentsMargins(0, 0, 0, 0);
        TVXLabel* label = l.Label(caption);
        label->setFixedWidth(420);
        g->addWidget(label);
        // Edit created the control as a child of the life panel; it must belong to the row widget
        // to disappear with it.
        edit->setParent(row);
        g->addWidget(edit);
        g->addWidget(l.Label("%"));
        g->addStretch(1);
        l.Grid()->addWidget(row, l.Next(), 0, 1, 5);
        l.Skip();
        return row;
    };
    E[5] = l.Edit("VXDoubleEdit5", "Progres", false);
    GrowthRow = hideableRow("Tempo růstu trvalého výnosu:", E[5]);
    E[21] = l.Edit("VXDoubleEdit21", "Inflace", false);
    InflationRow = hideableRow("Inflace:", E[21]);
    E[22] = l.Edit("VXDoubleEdit22", "Urok pozemek", false);
    // The same limits as for the buildings' rate in edit 23.
    E[22]->SetMinValue(4);
    E[22]->SetMaxValue(100);
    l.Row(l.Label("Míra kapitalizace pro výpočet výnosové hodnoty (pro pozemek):"), E[22], l.Label("%"));
    stack->addWidget(life);

    // InitFrameParams hides this panel and VXPanel6. Their controls are still created, so handlers
    // can use VXSheet2 without testing for null.
    VXPanel5 = MakeVynosPanel(content, this, "VXPanel5");
    TRows p5(VXPanel5, this);
    VXIntEdit2 = new TVXIntEdit(VXPanel5, this);
    VXIntEdit2->setObjectName("VXIntEdit2");
    VXIntEdit2->Reference = U("Doba uroceni");
    VXIntEdit2->IntType = itWord;
    p5.Row(p5.Label("Doba úročení:"), VXIntEdit2, p5.Label("let"));
    E[13] = p5.Edit("VXDoubleEdit13", "Zbytek", false);
    p5.Row(p5.Label("Předpokládaná cena zbytku v roce n:"), E[13], p5.Label("Kč"));
    VXRefuseNegative(E[13], U("Předpokládaná cena zbytku v roce n"));
    stack->addWidget(VXPanel5);

    VXPanel6 = MakeVynosPanel(content, this, "VXPanel6");
    auto* profits = new QVBoxLayout(VXPanel6);
    auto* profitsTitle = new TVXLabel(VXPanel6, this);
    profitsTitle->SetText(U("Výpočet zisku v jednotlivých letech:"));
    profits->addWidget(profitsTitle);
    VXSheet2 = new TVXSheet(VXPanel6, this);
    VXSheet2->setObjectName("VXSheet2");
    VXSheet2->Reference = "Zisky";
    // Both "Vynosy" and "Naklady" take two columns, one for the expression and one for its result.
    // The numbers are therefore 0 for the year, 1 and 2 for the income, 3 and 4 for the costs and
    // 5 for the profit, and the VXSheet2 handlers rely on them.
    Column(VXSheet2, "Nazev", "Rok", 80, gctEdit);
    Column(VXSheet2, "Vynosy", "Výnosy", 120, gctExpression)->NonNegativeField = U("Výnosy");
    Column(VXSheet2, "Vynosy", "", 100, gctExprResult);
    Column(VXSheet2, "Naklady", "Náklady", 120, gctExpression)->NonNegativeField = U("Náklady");
    Column(VXSheet2, "Naklady", "", 100, gctExprResult);
    Column(VXSheet2, "DZisk", "Zisk", 100, gctEdit, 2);
    profits->addWidget(HoldSheet(VXSheet2));
    stack->addWidget(VXPanel6);

    VXPanel9 = MakeVynosPanel(content, this, "VXPanel9");
    TRows p9(VXPanel9, this);
    E[9] = p9.Edit("VXDoubleEdit9", "Uvedeni do stavu H", false);
    p9.Row(p9.Label("Náklady na uvedení do pronajímatelného stavu:"), E[9], p9.Label("Kč"));
    VXRefuseNegative(E[9], U("Náklady na uvedení do pronajímatelného stavu"));
    E[12] = p9.Edit("VXDoubleEdit12", "Cena", true);
    p9.Row(p9.Label("Výnosová hodnota:", true), E[12], p9.Label("Kč"));
    stack->addWidget(VXPanel9);
    // Takes the spare height at the bottom, so the panels stay together at the top.
    stack->addStretch(1);

    FTextEditorFrame1 = new TFTextEditorFrame(this, VXPageControl1);
    FTextEditorFrame1->setObjectName("FTextEditorFrame1");
    FTextEditorFrame1->VXRichText1->Reference = "Popis";
    VXPageControl1->AddPage(FTextEditorFrame1, U("Popis"));
    FTextEditorFrame1->FinishLoading();
    FTextEditorFrame1->show();
    // One control name for each page, in the order in which the pages were added.
    VXPageControl1->SetTopControlsNames({"VXSheet1", "VXRichText1"});

    // Handlers.
    VXSheet1->OnSelectionSetParams = [this](void*, int32_t, int32_t, const QString&, SelItem** table) {
        VXSheet1SelectionSetParams(table);
    };
    VXSheet1->OnColumnShow = [this](TVXSheet*, int32_t col, const QString&, bool& v) {
        VXSheet1ColumnShow(col, v);
    };
    VXSheet1->OnLineInserted = [this](TVXSheet*, TVXDataObject*, TVXDataObject*, int32_t) {
        VXSheet1LineInserted();
    };
    VXSheet1->OnLineDeleted = [this](TVXSheet*, int32_t, TVXBasic*) { VXSheet1LineDeleted(); };
    VXSheet1->OnDataChanged = [this](TVXSheet*, int32_t row, int32_t col, const QString&) {
        VXSheet1DataChanged(row, col);
    };
    VXSheet2->OnEditControlEnable = [this](void*, int32_t, int32_t col, const QString&, eEnableCell& state) {
        // The handler works on a plain byte while the sheet passes an enum. The state is copied in
        // and back, so a column the handler does not touch keeps the state the sheet proposed.
        uint8_t s = state;
        VXSheet2EditControlEnable(col, s);
        state = static_cast<eEnableCell>(s);
    };
    VXSheet2->OnLineInserted = [this](TVXSheet*, TVXDataObject*, TVXDataObject*, int32_t) {
        VXSheet2LineInserted();
    };
    VXSheet2->OnLineDeleted = [this](TVXSheet*, int32_t, TVXBasic*) { VXSheet2LineDeleted(); };
    VXSheet2->OnDataChanged = [this](TVXSheet*, int32_t row, int32_t col, const QString&) {
        VXSheet2DataChanged(row, col);
    };
    VXButton1->OnClick = [this](TVXButton*) { VXButton1Click(); };
    VXButton2->OnClick = [this](TVXButton*) { VXButton2Click(); };

    using Handler = void (TFVynosTrhFrame::*)(bool);
    // Joins slots to handlers. The handler's number is often not the slot's: slot 5 goes to
    // VXDoubleEdit20ChangeData, slot 14 to VXDoubleEdit29ChangeData and slot 15 to
    // VXDoubleEdit5ChangeData. Look the handler up here before changing it.
    const std::pair<int, Handler> edits[] = {
        {1, &TFVynosTrhFrame::VXDoubleEdit1ChangeData},
        {4, &TFVynosTrhFrame::VXDoubleEdit4ChangeData},
        {7, &TFVynosTrhFrame::VXDoubleEdit7ChangeData},
        {19, &TFVynosTrhFrame::VXDoubleEdit7ChangeData},
        {8, &TFVynosTrhFrame::VXDoubleEdit7ChangeData},
        {23, &TFVynosTrhFrame::VXDoubleEdit20ChangeData},
        {5, &TFVynosTrhFrame::VXDoubleEdit20ChangeData},
        {21, &TFVynosTrhFrame::VXDoubleEdit20ChangeData},
        {22, &TFVynosTrhFrame::VXDoubleEdit20ChangeData},
        {9, &TFVynosTrhFrame::VXDoubleEdit20ChangeData},
        {33, &TFVynosTrhFrame::VXDoubleEdit33ChangeData},
        {30, &TFVynosTrhFrame::VXDoubleEdit30ChangeData},
        {14, &TFVynosTrhFrame::VXDoubleEdit29ChangeData},
        {15, &TFVynosTrhFrame::VXDoubleEdit5ChangeData},
        {28, &TFVynosTrhFrame::VXDoubleEdit28ChangeData},
        {6, &TFVynosTrhFrame::VXDoubleEdit6ChangeData},
        {27, &TFVynosTrhFrame::KapitalizacniMiraChangeData},
        {24, &TFVynosTrhFrame::KapitalizacniMiraChangeData},
        {25, &TFVynosTrhFrame::KapitalizacniMiraChangeData},
        {26, &TFVynosTrhFrame::KapitalizacniMiraChangeData},
        {29, &TFVynosTrhFrame::KapitalizacniMiraChangeData},
        {32, &TFVynosTrhFrame::KapitalizacniMiraChangeData},
    };
    // The handler is copied into a capture of its own, since C++17 does not let a lambda capture a
    // structured binding and the array is gone once the constructor ends.
    for (const auto& [n, handler] : edits)
        E[n]->OnChangeData = [this, h = handler](TVXDoubleEdit*, double, bool onLoad) { (this->*h)(onLoad); };
    VXIntEdit1->OnChangeData = [this](TVXIntEdit*, int32_t, bool onLoad) { VXIntEdit1ChangeData(onLoad); };
    for (TVXSelection* s : {VXSelection1, VXSelection2, VXSelection3})
        s->OnSetParams = [this](TVXSelection* sender) { NakladySelectionSetParams(sender); };
    VXSelection1->OnChangeData = [this](TVXSelection*, uint32_t v, bool) { VXSelection1ChangeData(v); };
    VXSelection2->OnChangeData = [this](TVXSelection*, uint32_t v, bool) { VXSelection2ChangeData(v); };
    VXSelection3->OnChangeData = [this](TVXSelection*, uint32_t v, bool) { VXSelection3ChangeData(v); };
    VXSelection4->OnSetParams = [this](TVXSelection* s) { VXSelection4SetParams(s); };
    VXSelection5->OnSetParams = [this](TVXSelection* s) { VXSelection5SetParams(s); };
    VXSelection6->OnSetParams = [this](TVXSelection* s) { VXSelection6SetParams(s); };
    VXSelection7->OnSetParams = [this](TVXSelection* s) { VXSelection7SetParams(s); };
    VXSelection8->OnSetParams = [this](TVXSelection* s) { VXSelection8SetParams(s); };
    VXSelection4->OnChangeData = [this](TVXSelection*, uint32_t v, bool) { VXSelection4ChangeData(v); };
    VXSelection5->OnChangeData = [this](TVXSelection*, uint32_t v, bool) { VXSelection5ChangeData(v); };
    VXSelection6->OnChangeData = [this](TVXSelection*, uint32_t v, bool) { VXSelection6ChangeData(v); };
    VXSelection7->OnChangeData = [this](TVXSelection*, uint32_t v, bool) { VXSelection7ChangeData(v); };
    VXSelection8->OnChangeData = [this](TVXSelection*, uint32_t v, bool) { VXSelection8ChangeData(v); };
    VXCheckBox1->OnChangeData = [this](TVXCheckBox*, bool checked, bool) { VXCheckBox1ChangeData(checked); };

    FinishLoading();
    // The present state is assumed until InitFromMethod says otherwise.
    futureState_ = false;
}

// Tries to bind the frame when it has no data object yet. The result can still be null, so callers
// test it before use.
TVXDataObject* TFVynosTrhFrame::Input() {
    if (!DataObject) Bind(false);
    return DataObject;
}

// Asks the control's own window first and falls back to the object the host edits. Null comes back
// when there is no host or the host has no object.
TVXReview* TFVynosTrhFrame::Review() const {
    if (TVXReview* review = GetControlReview(this)) return review;
    // While the object window is being built it is not yet tied to its report window.
    IObjektWindow* host = Host();
    TVXObject* object = host ? host->Object() : nullptr;
    return object ? object->Review : nullptr;
}

// Walks up the parent widgets and stops at the nearest one that is an object window. The cast is
// dynamic because the interface is not part of QWidget. A frame with no such parent is looked up
// through its component owner instead.
IObjektWindow* TFVynosTrhFrame::Host() const {
    IObjektWindow* host = nullptr;
    for (QWidget* w = parentWidget(); w && !host; w = w->parentWidget())
        host = dynamic_cast<IObjektWindow*>(w);
    return host ? host : FindOwnerObjektWindow(Owner());
}

// Variant 35 shows neither the growth nor the inflation row, variant 36 shows growth only, and
// other variants show both. The maintenance percent also gets its lower limit of 1 here, while its
// upper limit of 100 comes from the constructor.
void TFVynosTrhFrame::InitFrameParams(uint8_t variant) {
    VXPanel4->show();
    VXPanel5->hide();
    VXPanel6->hide();
    showCapitalisation_ = false;
    VXDoubleEdit[30]->SetMinValue(1);
    GrowthRow->setVisible(variant != 35);
    InflationRow->setVisible(variant != 35 && variant != 36);
}

// The order matters: the state must be set before the reproduction cost is summed, because the sum
// depends on it, and the cost must be stored before the method calculates. A null method skips the
// calculation only.
void TFVynosTrhFrame::InitFromMethod(TVXMethod* method, bool futureState) {
    futureState_ = futureState;
    TakeReproductionCost();
    if (method) {
        CalcInfo scratch;
        method->Calculate(&scratch);
    }
    // The percents of management, insurance and maintenance are loaded after the calculation, so
    // they show what it left in the data; ChangeData follows once the edit holds the loaded value.
    for (int n : {14, 28, 30}) {
        VXDoubleEdit[n]->GetData();
        VXDoubleEdit[n]->ChangeData(false);
    }
}

double TFVynosTrhFrame::SumReprodukciCena() {
    // The leading :: is needed: the member has the same name and would hide the free function.
    return ::SumReprodukciCena(Review(), static_cast<TVXDataObject*>(ExtraDataObject), futureState_);
}

// Leaves the cost in the input data, where the calculation can find it. Recalc does not refresh
// it, so handlers that need a current cost call this first. Without a data object nothing happens.
void TFVynosTrhFrame::TakeReproductionCost() {
    if (TVXDataObject* in = Input()) in->SetDouble("Reprodukci cena", SumReprodukciCena());
}

// The common end of most changes. The handler must have written its items before calling, since
// Calculate works from the data and GetDataAll then overwrites what the controls show. Without a
// host or a method the calculation is left out, but the controls are still loaded and the
// application is still told.
void TFVynosTrhFrame::Recalc() {
    IObjektWindow* host = Host();
    if (TVXMethod* method = host ? host->Method() : nullptr) {
        CalcInfo scratch;
        method->Calculate(&scratch);
    }
    GetDataAll(this);
    if (Globals && Globals->OnDataChanged) Globals->OnDataChanged(this);
}

void TFVynosTrhFrame::VXSheet1SelectionSetParams(SelItem** table) {
    *table = GetVynosTypItems();
}

void TFVynosTrhFrame::VXSheet1ColumnShow(int32_t col, bool& visible) {
    // Other columns keep the visibility the sheet passed in.
    if (col == kColUrok) visible = showCapitalisation_;
}

void TFVynosTrhFrame::VXSheet1LineInserted() {
    Recalc();
}

void TFVynosTrhFrame::VXSheet1LineDeleted() {
    Recalc();
}

// Keeps the yearly rate per square metre, the monthly rent and the yearly rent of one row in step,
// starting from the cell just edited. With 50 m2 and 10 000 a month typed, the year becomes 120
// 000 and the rate 2 400. An edited amount that is NaN leaves the others as they were.
void TFVynosTrhFrame::ApplyRentChange(TVXDataObject& row, int32_t col) {
    const double area = row.GetDouble("Vymera");
    // Works back from the yearly rent to the rate: 90 000 a year for 50 m2 gives 1 800. A missing
    // or zero area gives NaN instead of a division by zero.
    auto fromYearly = [&] {
        row.SetDouble("JCena",
                      !std::isnan(area) && area > 0 ? row.GetDouble("Hodnota") / area : NaN_Double());
    };
    switch (col) {
    case kColTyp: {
        // A new kind of space brings its usual rent, which replaces a rate typed before.
        const double usual = UsualRentOfKind(Review(), row.GetDword("Typ"));
        PriceRentRow(row, usual);
        break;
    }
    case kColVymera:
    case kColJCena: {
        const double rent = row.GetDouble("JCena");
        // The row is priced only when both numbers are known, so a half-filled row keeps its
        // amounts.
        if (!std::isnan(rent) && !std::isnan(area)) PriceRentRow(row, rent);
        break;
    }
    case kColNajem:
        if (const double monthly = row.GetDouble("Najem"); !std::isnan(monthly)) {
            // The yearly rent must be stored before fromYearly runs, because that reads it back
            // from the row. 833.33 a month gives 9 999.96.
            row.SetDouble("Hodnota", RoundTo2(monthly * 12));
            fromYearly();
        }
        break;
    case kColHodnota:
        if (const double yearly = row.GetDouble("Hodnota"); !std::isnan(yearly)) {
            fromYearly();
            // Stored without rounding: 100 000 a year leaves 8 333.333... in the item, although
            // the column is set to two decimals.
            row.SetDouble("Najem", yearly * (1.0 / 12.0));
        }
        break;
    default:
        break;
    }
}

void TFVynosTrhFrame::VXSheet1DataChanged(int32_t row, int32_t col) {
    if (TVXDataObject* line = VXSheet1->GetRowDataObject(row)) {
        ApplyRentChange(*line, col);
        // One edit can change the area's neighbours too, so the cells from the area to the yearly
        // rent are repainted, not just the edited one.
        for (int32_t c = kColVymera; c <= kColHodnota; ++c)
            VXSheet1->ClearAndRepaintCell(c, row);
    }
    Recalc();
}

// Opens the year's name and the profit for typing; the state of the other columns is left as it
// came.
void TFVynosTrhFrame::VXSheet2EditControlEnable(int32_t col, uint8_t& state) {
    if (col == 0 || col == 5) state = ecEnabled;
}

// Numbers the whole list again from "1. rok", so the names follow the order of the rows even after
// an insertion in the middle. A name typed by the valuer is overwritten. The sheet is loaded
// afterwards to show the new names.
void TFVynosTrhFrame::VXSheet2LineInserted() {
    TVXDataObject* in = Input();
    TVXList* profits = in ? in->GetList("Zisky") : nullptr;
    for (uint16_t i = 0, n = ListCount(profits); i < n; ++i)
        if (TVXDataObject* r = ListRecord(profits, i))
            r->SetString("Nazev", Utf8ToVX((std::to_string(i + 1) + ". rok").c_str()));
    VXSheet2->GetData();
    Recalc();
}

void TFVynosTrhFrame::VXSheet2LineDeleted() {
    // A deletion leaves a gap in the numbering, which the same renumbering closes.
    VXSheet2LineInserted();
}

// Editing either expression sets the profit anew: 120 000 of income less 45 000 of costs gives 75
// 000. A profit typed directly into column 5 stays until one of the expressions in its row
// changes.
void TFVynosTrhFrame::VXSheet2DataChanged(int32_t row, int32_t col) {
    if (col == 1 || col == 3)
        if (TVXDataObject* r = VXSheet2->GetRowDataObject(row)) {
            r->SetDouble("DZisk",
                         r->GetExpression("Vynosy").Evaluate() - r->GetExpression("Naklady").Evaluate());
            VXSheet2->ClearAndRepaintCell(5, row);
        }
    Recalc();
}

// When TakeOverFloors answers false, the sheet is left as it is.
void TFVynosTrhFrame::VXButton1Click() {
    TVXDataObject* in = Input();
    if (!in || !TakeOverFloors(Review(), static_cast<TVXDataObject*>(ExtraDataObject), futureState_, *in))
        return;
    VXSheet1->Refresh();
}

// Gives each row the usual rent of its kind, so rates typed by hand are replaced. It works on the
// list itself, and the sheet is refreshed once at the end.
void TFVynosTrhFrame::VXButton2Click() {
    TVXDataObject* in = Input();
    TVXList* rows = in ? in->GetList("Vynosy") : nullptr;
    TVXReview* review = Review();
    for (uint16_t i = 0, n = ListCount(rows); i < n; ++i)
        if (TVXDataObject* r = ListRecord(rows, i))
            PriceRentRow(*r, UsualRentOfKind(review, r->GetDword("Typ")));
    VXSheet1->Refresh();
}

// A loaded value is already part of the stored data and needs no new calculation; only an edit
// does. The handlers below that test the flag follow the same rule.
void TFVynosTrhFrame::VXDoubleEdit1ChangeData(bool onLoad) {
    if (!onLoad) Recalc();
}
void TFVynosTrhFrame::VXDoubleEdit4ChangeData(bool onLoad) {
    if (!onLoad) Recalc();
}
void TFVynosTrhFrame::VXDoubleEdit7ChangeData(bool onLoad) {
    if (!onLoad) Recalc();
}
void TFVynosTrhFrame::VXDoubleEdit20ChangeData(bool onLoad) {
    if (!onLoad) Recalc();
}
void TFVynosTrhFrame::VXDoubleEdit33ChangeData(bool onLoad) {
    if (!onLoad) Recalc();
}
void TFVynosTrhFrame::VXIntEdit1ChangeData(bool onLoad) {
    if (!onLoad) Recalc();
}
// The maintenance percent recalculates on loading as well, as do the handlers below that leave the
// flag unnamed.
void TFVynosTrhFrame::VXDoubleEdit30ChangeData(bool) {
    Recalc();
}
void TFVynosTrhFrame::VXDoubleEdit5ChangeData(bool) {
    Recalc();
}
// Attached to the management percent. The reproduction cost is refreshed before the calculation so
// that the method does not work with an older sum.
void TFVynosTrhFrame::VXDoubleEdit29ChangeData(bool) {
    TakeReproductionCost();
    Recalc();
}
void TFVynosTrhFrame::VXDoubleEdit6ChangeData(bool) {
    TakeReproductionCost();
    Recalc();
}
// The cost is stored on loading too, but the calculation waits for a real edit.
void TFVynosTrhFrame::VXDoubleEdit28ChangeData(bool onLoad) {
    TakeReproductionCost();
    if (!onLoad) Recalc();
}

// Basis 2 means a fixed amount: the percent and its sign disappear and the amount can be typed.
// Other values, including 0 for nothing chosen, show the percent and lock the amount.
void TFVynosTrhFrame::Basis(uint32_t basis, TVXDoubleEdit* percent, QWidget* percentUnit,
                            TVXDoubleEdit* amount) {
    percent->setVisible(basis != 2);
    if (percentUnit) percentUnit->setVisible(basis != 2);
    amount->setEnabled(basis == 2);
    Recalc();
}

void TFVynosTrhFrame::VXSelection1ChangeData(uint32_t basis) {
    Basis(basis, VXDoubleEdit[14], percentUnits_[1], VXDoubleEdit[15]);
}
void TFVynosTrhFrame::VXSelection2ChangeData(uint32_t basis) {
    Basis(basis, VXDoubleEdit[30], percentUnits_[2], VXDoubleEdit[4]);
}
void TFVynosTrhFrame::VXSelection3ChangeData(uint32_t basis) {
    Basis(basis, VXDoubleEdit[28], percentUnits_[3], VXDoubleEdit[6]);
}

// The parameter is a general control, so the cast comes first and a sender of another type is
// ignored.
void TFVynosTrhFrame::NakladySelectionSetParams(TVXWinControl* sender) {
    if (auto* selection = dynamic_cast<TVXSelection*>(sender)) selection->SetParams(BasisItems());
}

void TFVynosTrhFrame::VXSelection4SetParams(TVXSelection* sender) {
    sender->SetParams(RiskItems());
}
void TFVynosTrhFrame::VXSelection5SetParams(TVXSelection* sender) {
    sender->SetParams(RiskItems());
}
void TFVynosTrhFrame::VXSelection6SetParams(TVXSelection* sender) {
    sender->SetParams(RiskItems());
}
void TFVynosTrhFrame::VXSelection7SetParams(TVXSelection* sender) {
    sender->SetParams(RiskItems());
}
void TFVynosTrhFrame::VXSelection8SetParams(TVXSelection* sender) {
    sender->SetParams(RiskItems());
}

// Shows the recommended range for the chosen level and stores it in words. Level 2 shows
// "(doporučená hodnota 0,25 - 0,60)" and stores "přiměřené" followed by the same range. A level
// outside 1 to 4 empties the stored text. The premium itself is not set: the valuer types it into
// the edit beside the selection.
void TFVynosTrhFrame::Level(uint32_t level, TVXLabel* hint, const char* textItem) {
    TVXDataObject* in = Input();
    if (!in) return;
    const TVXString item = Utf8ToVX(textItem);
    if (level >= 1 && level <= 4) {
        hint->SetText(U(kHints[level - 1]));
        in->SetString(item.c_str(),
                      Utf8ToVX((std::string(kLevels[level - 1]) + " " + kHints[level - 1]).c_str()));
    } else {
        in->SetString(item.c_str(), TVXString());
    }
}

void TFVynosTrhFrame::VXSelection4ChangeData(uint32_t level) {
    Level(level, VXLabel54, "Tržní rizika txt");
}
void TFVynosTrhFrame::VXSelection5ChangeData(uint32_t level) {
    Level(level, VXLabel62, "Lokální tržní txt");
}
void TFVynosTrhFrame::VXSelection6ChangeData(uint32_t level) {
    Level(level, VXLabel64, "Specifická rizika txt");
}
void TFVynosTrhFrame::VXSelection7ChangeData(uint32_t level) {
    Level(level, VXLabel74, "Tech charakteristika txt");
}
void TFVynosTrhFrame::VXSelection8ChangeData(uint32_t level) {
    Level(level, VXLabel79, "Zvláštní přirážka txt");
}

// Adds up the five premiums and, after an edit, builds the rate from them. Premiums of 0.2, 0.4,
// 0.8, 0.5 and 0.1 give a total of 2.0; with a risk-free rate of 4 the item "Urok" becomes 6.0. A
// NaN premium makes the total NaN.
void TFVynosTrhFrame::KapitalizacniMiraChangeData(bool onLoad) {
    TVXDataObject* in = Input();
    if (!in) return;
    double total = 0.0;
    for (const char* premium :
         {"Tržní rizika", "Lokální tržní", "Specifická rizika", "Tech charakteristika", "Zvláštní přirážka"})
        total += in->GetDouble(Utf8ToVX(premium).c_str());
    // The total is stored and shown on loading as well, so it agrees with the premiums even when
    // the rate is left alone.
    in->SetDouble("Celková přirážka"_vx.c_str(), total);
    VXDoubleEdit[31]->GetData();
    // Loading shows the stored rate: a new record's 8 % is no sum of premiums, and a rate typed by
    // hand stays. A premium or the risk-free rate changed by the valuer builds it anew.
    if (!onLoad && !in->GetBool("Stanovit míru"_vx.c_str())) {
        in->SetDouble("Urok", total + in->GetDouble("Bezriziková výnos míra"_vx.c_str()));
        VXDoubleEdit[23]->GetData();
    }
    // Comes after the rate is written, so the calculation already uses the new one.
    if (!onLoad) Recalc();
}

// Only switches the controls. The stored rate does not move when the box changes; after unticking,
// it is built again at the next edit of a premium or of the risk-free rate.
void TFVynosTrhFrame::VXCheckBox1ChangeData(bool checked) {
    VXDoubleEdit[23]->setEnabled(checked);
    RiskBuildUp->setVisible(!checked);
}

// Answers null without a method or a window. The variant number is left on the window before
// either frame is created, with 0 for a method that has no variant. Only the frame made here gets
// InitFromMethod, with the state read from the method's input.
TVXFrame* MakeVynosTrhFrame(TVXMethod* method, TVXForm* objectWindow, bool byUnits) {
    if (!method || !objectWindow) return nullptr;
    objectWindow->FrameParam = method->Variant ? method->Variant->VariantNumber : 0;
    if (byUnits) return new TFVynosTrhFrame2(objectWindow);
    auto* frame = new TFVynosTrhFrame(objectWindow, objectWindow->FormWidget());
    frame->InitFromMethod(method, method->Input.GetBool("IsFuture"));
    return frame;
}
