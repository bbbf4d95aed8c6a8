/*
 * Builds a three-page form that prices flats, non-residential spaces and garages, and keeps the
 * prices in step with the user's edits. The constructor ties each sheet to a named list of the
 * data object and connects the handlers, which read the changed inputs, write derived values back
 * into the records and repaint the affected cells. Flats take their unit price from the average of
 * the comparable properties, while spaces and garages take it from their type row. Handlers
 * address columns by number, counted in the order in which the constructor adds them, so a column
 * that is moved, added or removed there changes the numbers used further down.
 */
#include "PorovTrhFrame2.h"

#include "PorovTrhLayout.h"

#include "Rounding.h"
#include "VXDataClassObject.h"
#include "VXDoubleEdit.h"
#include "VXForm.h"
#include "VXLabel.h"
#include "VXList.h"
#include "VXPageControl.h"
#include "VXSheet.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>
#include <deque>
#include <memory>
#include <string>
#include <vector>

using namespace porovtrh;

namespace {

// The two highest 16-bit values are reserved codes, which leaves 0 to 65533 for the Ids of real
// orientation rows.
constexpr uint16_t kNoMatter = 65534; // "nerozhoduje"
// Written to a unit when the orientation row it pointed to is deleted.
constexpr uint16_t kNotGiven = 65535;

// Item names are code-page-1250 texts.
const char* Item(const char* utf8) {
    // A deque, because adding at its end does not move the elements already there, so every
    // pointer handed out earlier stays valid. In a vector, growth would move the strings and could
    // leave old pointers dangling.
    static std::deque<std::pair<std::string, TVXString>> kept;
    for (const auto& k : kept)
        if (k.first == utf8) return k.second.c_str();
    // The key is the UTF-8 spelling from the source and the value its converted form, so each
    // distinct name is converted once and found by comparison afterwards.
    kept.emplace_back(utf8, Utf8ToVX(utf8));
    return kept.back().second.c_str();
}

// A value that was not given is held as NaN, which would spread through every product and sum it
// enters; here it counts as 0.
double Zero(double v) {
    return std::isnan(v) ? 0.0 : v;
}

// The factor of the last row whose range holds x (from inclusive, to exclusive); 1.0 when none.
double RangeFactor(TVXList* rows, double x) {
    // 1.0 leaves a price unchanged, so an empty table or a value outside all the ranges has no
    // effect. A NaN x fails both comparisons and also ends at 1.0.
    double k = 1.0;
    for (uint32_t i = 0; i < Count(rows); ++i) {
        TVXDataObject* r = Row(rows, i);
        // There is no early exit, so where ranges overlap the later row wins. With rows 0 to 50 =
        // 1.10 and 50 to 100 = 1.00, x = 49.5 gives 1.10 and x = 50 gives 1.00.
        if (r && r->GetInt32("Od") <= x && x < r->GetInt32("Do")) k = r->GetDouble("Hodnota");
    }
    return k;
}

double OrientationFactor(TVXList* rows, uint16_t orientation) {
    // NewOrientationId hands out Ids below the reserved codes while one is free, so a unit holding
    // either code matches no such row and stays at the neutral 1.0.
    double k = 1.0;
    for (uint32_t i = 0; i < Count(rows); ++i) {
        TVXDataObject* r = Row(rows, i);
        if (r && r->GetWord("Id") == orientation) k = r->GetDouble("Hodnota");
    }
    return k;
}

// The "UJC" of the first type row of that id; 0 when there is none.
double TypePrice(TVXList* types, uint16_t id) {
    // Unlike the factor lookups, this stops at the first match, so a second row with the same Id
    // is not reached.
    for (uint32_t i = 0; i < Count(types); ++i) {
        TVXDataObject* t = Row(types, i);
        if (t && t->GetWord("Id") == id) return t->GetDouble("UJC");
    }
    // With no matching type the unit price is 0, and the unit's whole price therefore comes out as
    // 0 as well.
    return 0.0;
}

// The lowest Id above every given one; the lowest free Id when that would be a reserved code.
uint16_t NewOrientationId(TVXList* rows, const TVXDataObject* fresh) {
    // One flag for each usable Id, 0 to 65533. Ids from 65534 up are skipped below, which also
    // keeps the index inside the vector.
    std::vector<bool> used(kNoMatter, false);
    // Signed and wider than an Id, so that -1 can stand for an empty list and give 0 as the first
    // Id, and so that adding 1 cannot wrap.
    int32_t largest = -1;
    for (uint32_t i = 0; i < Count(rows); ++i) {
        TVXDataObject* r = Row(rows, i);
        // The new row may already be in the list with an Id that has not been assigned yet;
        // counting it would distort the result.
        if (!r || r == fresh) continue;
        const uint16_t id = r->GetWord("Id");
        if (id >= kNoMatter) continue;
        used[id] = true;
        largest = std::max<int32_t>(largest, id);
    }
    // Ids 0, 1 and 5 give 6; the gap at 2 is left alone. Only when 65533 is taken does the search
    // for the lowest gap below run.
    if (largest + 1 < kNoMatter) return static_cast<uint16_t>(largest + 1);
    for (uint16_t id = 0; id < kNoMatter; ++id)
        if (!used[id]) return id;
    // Reached only when all 65534 usable Ids are taken.
    return kNotGiven;
}

// Adds a column at the right end of the sheet and returns it, so that the caller can still set
// limits or a column type. The position it gets is the column number that the handlers receive and
// use.
TGridColumn* Column(TVXSheet* sheet, const char* item, const char* caption, int width, int decimals = -1,
                    bool enabled = true) {
    TGridColumn* c = sheet->Columns.Add();
    // The item name serves both as the data reference and as the column's own name.
    c->Reference = c->Name = U(item);
    c->Caption = U(caption);
    c->SetWidth(width);
    // The default of -1 leaves the number format untouched, as text and selection columns need; 0
    // or more fixes the number of decimals shown.
    if (decimals >= 0) {
        c->DblDecimalPlaces = decimals;
        c->DblDecimalPlacesFixed = true;
    }
    c->Enabled = enabled;
    return c;
}

TVXSheet* Sheet(QWidget* parent, TVXComponent* owner, const char* name, const char* list,
                bool extraLine = true) {
    auto* sheet = new TVXSheet(parent, owner);
    sheet->setObjectName(name);
    // The list name may be a path: "Přehled jednotek.Byty" leads to the list "Byty" inside the
    // nested overview object.
    sheet->Reference = U(list);
    sheet->SetShowExtraLine(extraLine);
    return sheet;
}

void CoefficientColumns(TVXSheet* sheet) {
    // "Do" is exclusive in RangeFactor, so adjoining rows share their boundary: 0 to 50 is
    // followed by 50 to 100, not by 51 to 100.
    Column(sheet, "Od", "Od [m2]", 70)->SetMaxValue(1000000);
    Column(sheet, "Do", "Do [m2]", 70)->SetMaxValue(1000000);
    Column(sheet, "Hodnota", "Koeficient", 70, 2);
}

void FloorColumns(TVXSheet* sheet) {
    // The upper bound is exclusive for floors too: floors 1 to 3 are entered as 1 and 4, and a
    // single floor 2 as 2 and 3.
    Column(sheet, "Od", "Od", 70);
    Column(sheet, "Do", "Do", 70);
    Column(sheet, "Hodnota", "Koeficient", 70, 2);
}

// Both ends are included. The row comes first here but second in ClearAndRepaintCell, which is
// easy to swap because both are plain integers.
void RepaintCells(TVXSheet* sheet, int32_t row, int32_t from, int32_t to) {
    for (int32_t c = from; c <= to; ++c)
        sheet->ClearAndRepaintCell(c, row);
}

// Makes a scrollable page and hands back two things: the content widget, as parent for further
// widgets, and through the reference the layout that stacks them. The constructor reuses one stack
// variable, so after each call it refers to the newest page.
QWidget* Page(TVXPageControl* pages, const char* caption, QVBoxLayout*& stack) {
    auto* scroll = new QScrollArea(pages);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll);
    scroll->setWidget(content);
    stack = new QVBoxLayout(content);
    stack->setContentsMargins(6, 6, 6, 6);
    pages->AddPage(scroll, U(caption));
    return content;
}

// The coefficient tables side by side.
void AddCoefficientTables(QWidget* content, QVBoxLayout* stack, TVXComponent* owner, TVXSheet* size,
                          TVXSheet* floor, TVXSheet* orientation) {
    auto* row = new QWidget(content);
    auto* grid = new QGridLayout(row);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(Label(row, owner, "Koeficienty velikosti:"), 0, 0);
    grid->addWidget(Label(row, owner, "Koeficienty podlaží:"), 0, 1);
    grid->addWidget(Label(row, owner, "Koeficienty orientace:"), 0, 2);
    grid->addWidget(SheetHolder(size, row), 1, 0, Qt::AlignTop);
    grid->addWidget(SheetHolder(floor, row), 1, 1, Qt::AlignTop);
    grid->addWidget(SheetHolder(orientation, row), 1, 2, Qt::AlignTop);
    // The empty fourth column takes all the spare width, which keeps the three tables together at
    // the left.
    grid->setColumnStretch(3, 1);
    stack->addWidget(row);
}

} // namespace

// The one shared set of type dialogs, created at the first call. It is returned by reference, and
// TypesChanged reads it at each use, so a dialog that is installed after a frame was built still
// takes effect.
TPorovTrhTypeDialogs& PorovTrhTypeDialogs() {
    static TPorovTrhTypeDialogs dialogs;
    return dialogs;
}

// The choice tables that the unit sheets ask for: a table stays alive for the frame's life,
// because a sheet's choice keeps using the table it was given; a request with the same rows gets
// the same table again.
struct TFPorovTrhFrame2Choices {
    // Each item points into the text of the same index, so the two vectors belong together and the
    // texts must not change once the items are built.
    struct Table {
        std::vector<TVXString> texts;
        std::vector<SelItem> items;
    };
    // One history per kind: 0 flat orientations, 1 flat types, 2 space orientations, 3 space
    // types, 4 garage types. The tables are held by pointer so that they stay in place when the
    // vector grows.
    std::vector<std::unique_ptr<Table>> kept[5];

    // The kind must be 0 to 4, as it indexes the array directly. The returned table belongs to
    // this object and must not be freed by the caller.
    SelItem* Get(int kind, const std::vector<std::pair<int32_t, TVXString>>& rows) {
        std::vector<std::unique_ptr<Table>>& k = kept[kind];
        if (!k.empty()) {
            // Only the newest table of the kind is compared. Rows that change from A to B and back
            // to A therefore get a third table, while the two earlier ones stay alive for the
            // cells that may still use them.
            const Table& last = *k.back();
            // The number of texts is compared, not of items, because items has one more entry for
            // the end marker. Equal sizes also keep the indexes in the loop within both vectors.
            bool same = last.texts.size() == rows.size();
            for (size_t i = 0; same && i < rows.size(); ++i)
                same = last.items[i].value == rows[i].first && last.texts[i] == rows[i].second;
            if (same) return k.back()->items.data();
        }
        auto t = std::make_unique<Table>();
        // All texts are stored before any item takes a pointer to one; filling both in a single
        // loop would let a growing vector move texts that items already point to.
        for (const auto& r : rows)
            t->texts.push_back(r.second);
        for (size_t i = 0; i < rows.size(); ++i)
            t->items.push_back({rows[i].first, t->texts[i].c_str(), nullptr, SEL_NO_IMAGE});
        // The marker ends the table, since the receiver gets a bare pointer without a length. With
        // no rows the table consists of this marker alone.
        t->items.push_back({SEL_END, nullptr, nullptr, 0});
        k.push_back(std::move(t));
        return k.back()->items.data();
    }
};

namespace {

std::vector<std::pair<int32_t, TVXString>> RowsOf(TVXList* list, bool noMatterFirst) {
    std::vector<std::pair<int32_t, TVXString>> rows;
    // This entry has no row of its own in the list. Choosing it stores the reserved code, which
    // OrientationFactor normally treats as 1.0.
    if (noMatterFirst) rows.emplace_back(kNoMatter, "nerozhoduje"_vx);
    // Null rows are left out, so a position in the result need not equal the position in the list;
    // the Id is what ties an entry to its row.
    for (uint32_t i = 0; i < Count(list); ++i)
        if (TVXDataObject* r = Row(list, i)) rows.emplace_back(r->GetWord("Id"), r->GetString("Nazev"));
    return rows;
}

} // namespace

// Works in a fixed order: first the pages and sheets, then the handlers, then loading, and last a
// full recalculation of all three unit lists. The widgets must exist before the handlers are
// attached, and the recalculation repaints sheets, so it needs them too.
TFPorovTrhFrame2::TFPorovTrhFrame2(TVXComponent* owner, QWidget* parent)
    : TVXMainFrame(owner, parent), choices_(std::make_unique<TFPorovTrhFrame2Choices>()) {
    setObjectName("FPorovTrhFrame2");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    VXPageControl1 = new TVXPageControl(this, this);
    VXPageControl1->setObjectName("VXPageControl1");
    outer->addWidget(VXPageControl1);

    // "Bytové prostory"
    QVBoxLayout* stack = nullptr;
    QWidget* flats = Page(VXPageControl1, "Bytové prostory", stack);
    stack->addWidget(Label(flats, this, "Srovnávací nemovitosti:"));
    auto* comparableRow = new QWidget(flats);
    auto* comparableLayout = new QHBoxLayout(comparableRow);
    comparableLayout->setContentsMargins(0, 0, 0, 0);
    // Column numbers here: 2 area, 3 price, 4 JC, 5 to 11 the coefficients K1 to K7, 12 KC and 13
    // UJC. BytySrovnaniSheetDataChanged relies on them.
    BytySrovnaniSheet = Sheet(comparableRow, this, "BytySrovnaniSheet", "Srovnavaci byty");
    Column(BytySrovnaniSheet, "Lokalita", "Lokalita", 90);
    Column(BytySrovnaniSheet, "Dispozice", "Dispozice", 65);
    Column(BytySrovnaniSheet, "Plocha", "Plocha", 55, 2);
    Column(BytySrovnaniSheet, "Cena", "Cena", 95, 2);
    // Disabled because JC, like KC and UJC below, is computed from the other cells of the row.
    Column(BytySrovnaniSheet, "JC", "JC", 70, 2, false);
    for (const char* k : {"K1", "K2", "K3", "K4", "K5", "K6", "K7"}) {
        TGridColumn* c = Column(BytySrovnaniSheet, k, k, 36, 2);
        // Each single coefficient may move the price by at most a quarter either way. The limit
        // applies to each factor, not to their product in KC.
        c->SetMinValue(0.75);
        c->SetMaxValue(1.25);
    }
    Column(BytySrovnaniSheet, "KC", "KC", 45, 2, false);
    Column(BytySrovnaniSheet, "UJC", "UJC", 75, 2, false);
    comparableLayout->addWidget(SheetHolder(BytySrovnaniSheet, comparableRow), 0, Qt::AlignTop);
    auto* legend = Label(comparableRow, this,
                         "Legenda:\n  JC ... jednotková cena\n  K1 ... koeficient technického stavu\n"
                         "  K3 ... koeficient podlaží\n  K5 ... koeficient velikosti\n"
                         "  K7 ... koeficient zdroje nabídky");
    comparableLayout->addWidget(legend, 0, Qt::AlignTop);
    auto* legend2 =
        Label(comparableRow, this,
              "UJC .. upravená jednotková cena\nK2 ... koeficient typu stavby\n"
              "K4 ... koeficient orientace\nK6 ... koeficient lokality\nKC ... celkový koeficient");
    comparableLayout->addWidget(legend2, 0, Qt::AlignTop);
    comparableLayout->addStretch(1);
    stack->addWidget(comparableRow);

    auto* averageRow = new QWidget(flats);
    auto* averageLayout = new QHBoxLayout(averageRow);
    averageLayout->setContentsMargins(0, 0, 0, 0);
    averageLayout->addWidget(Label(averageRow, this, "Průměrná jednotková cena:"));
    VXDoubleEdit1 = new TVXDoubleEdit(averageRow, this);
    VXDoubleEdit1->setObjectName("VXDoubleEdit1");
    // Shows the computed average but can also be typed over. The typed value then prices the flats
    // until the next edit of a comparable's figures, which computes the average anew and replaces
    // it.
    VXDoubleEdit1->Reference = "SJC byty";
    VXDoubleEdit1->DecimalPlaces = 2;
    VXDoubleEdit1->setFixedWidth(110);
    averageLayout->addWidget(VXDoubleEdit1);
    averageLayout->addWidget(Label(averageRow, this, "Kč/m2"));
    averageLayout->addStretch(1);
    stack->addWidget(averageRow);

    BytyVelikostSheet = Sheet(flats, this, "BytyVelikostSheet", "Koef byty velikost");
    CoefficientColumns(BytyVelikostSheet);
    BytyPodlaziSheet = Sheet(flats, this, "BytyPodlaziSheet", "Koef byty podlazi");
    FloorColumns(BytyPodlaziSheet);
    BytyOrientaceSheet = Sheet(flats, this, "BytyOrientaceSheet", "Koef byty orientace");
    Column(BytyOrientaceSheet, "Nazev", "Název", 120);
    Column(BytyOrientaceSheet, "Hodnota", "Koeficient", 70, 2);
    AddCoefficientTables(flats, stack, this, BytyVelikostSheet, BytyPodlaziSheet, BytyOrientaceSheet);

    auto* gardenRow = new QWidget(flats);
    auto* gardenLayout = new QHBoxLayout(gardenRow);
    gardenLayout->setContentsMargins(0, 0, 0, 0);
    gardenLayout->addWidget(Label(gardenRow, this, "Jednotková cena předzahrádky:"));
    VXDoubleEdit2 = new TVXDoubleEdit(gardenRow, this);
    VXDoubleEdit2->setObjectName("VXDoubleEdit2");
    VXDoubleEdit2->Reference = "JCP";
    VXDoubleEdit2->DecimalPlaces = 2;
    VXDoubleEdit2->setFixedWidth(110);
    gardenLayout->addWidget(VXDoubleEdit2);
    gardenLayout->addWidget(Label(gardenRow, this, "Kč/m2"));
    gardenLayout->addStretch(1);
    stack->addWidget(gardenRow);

    stack->addWidget(Label(flats, this, "Oceňované nemovitosti"));
    // Column numbers here: 4 orientation, 5 type, 8 to 10 the looked-up factors, 11 to 13 JC, KC
    // and UJC, 15 the final price. RecalcFlats, the selection handler and the orientation handlers
    // use them.
    BytySheet = Sheet(flats, this, "BytySheet", "Přehled jednotek.Byty");
    Column(BytySheet, "Objekt", "Objekt", 70, -1, false);
    Column(BytySheet, "Cislo", "Číslo bytu", 60, -1, false);
    Column(BytySheet, "Podlazi", "Podlaží", 50, -1, false);
    Column(BytySheet, "Upravena plocha", "Plocha", 60, 2, false);
    // The cell holds an Id; the names to choose from are supplied on request by
    // BytySheetSelectionSetParams.
    Column(BytySheet, "Orientace", "Orientace", 115)->ColumnType = gctSelection;
    // Also a selection although it is disabled, because the record stores only the Id of the type
    // and the selection table pairs it with a name.
    Column(BytySheet, "Typ prostoru", "Typ bytu", 90, -1, false)->ColumnType = gctSelection;
    Column(BytySheet, "Koef typu", "Kt", 40, 2, false);
    Column(BytySheet, "Koef vybaveni", "Kv", 40, 2);
    Column(BytySheet, "Koef velikost", "Ke", 40, 2, false);
    Column(BytySheet, "Koef podlazi", "Kp", 40, 2, false);
    Column(BytySheet, "Koef orientace", "Ko", 40, 2, false);
    Column(BytySheet, "JC", "JC", 75, 2, false);
    Column(BytySheet, "KC", "KC", 45, 2, false);
    Column(BytySheet, "UJC", "UJC", 75, 2, false);
    Column(BytySheet, "Plocha zahrada", "Plocha zahr.", 70, 2, false);
    Column(BytySheet, "UC", "UC", 90, 2, false);
    // Units come from the overview only; the sheet types its columns at its first layout.
    BytySheet->SetShowExtraLine(false);
    stack->addWidget(SheetHolder(BytySheet, flats));
    stack->addWidget(
        Label(flats, this,
              "Legenda: Kt - koeficient typu prostoru; Kv - koeficient vybavení; Ke - koeficient "
              "velikosti; Kp - koeficient podlaží; Ko - koeficient orientace "));
    stack->addStretch(1);

    // "Nebytové prostory"
    QWidget* spaces = Page(VXPageControl1, "Nebytové prostory", stack);
    stack->addWidget(Label(spaces, this, "Typy nebytových prostor:"));
    TypyNebytuSheet = Sheet(spaces, this, "TypyNebytuSheet", "Přehled jednotek.Typy nebytu");
    Column(TypyNebytuSheet, "Nazev", "Typy prostor", 200);
    Column(TypyNebytuSheet, "UJC", "Prům. jedn. cena", 110, 2);
    // The button column has no data reference. It is column 2, the number by which TypesChanged
    // recognises a request to open the type dialog.
    TGridColumn* count = TypyNebytuSheet->Columns.Add();
    count->ColumnType = gctButton;
    count->StaticText = U("spočítat");
    count->SetWidth(80);
    stack->addWidget(SheetHolder(TypyNebytuSheet, spaces), 0, Qt::AlignLeft);
    NebytyVelikostSheet = Sheet(spaces, this, "NebytyVelikostSheet", "Koef nebyty velikost");
    CoefficientColumns(NebytyVelikostSheet);
    NebytyPodlaziSheet = Sheet(spaces, this, "NebytyPodlaziSheet", "Koef nebyty podlazi");
    FloorColumns(NebytyPodlaziSheet);
    NebytyOrientaceSheet = Sheet(spaces, this, "NebytyOrientaceSheet", "Koef nebyty orientace");
    Column(NebytyOrientaceSheet, "Nazev", "Název", 120);
    Column(NebytyOrientaceSheet, "Hodnota", "Koeficient", 70, 2);
    AddCoefficientTables(spaces, stack, this, NebytyVelikostSheet, NebytyPodlaziSheet, NebytyOrientaceSheet);
    stack->addWidget(Label(spaces, this, "Oceňované nemovitosti"));
    // There is no type factor here as there is for flats, so the numbers shift by one from the
    // equipment factor on: 7 to 9 the looked-up factors, 10 JC, 13 UC.
    NebytySheet = Sheet(spaces, this, "NebytySheet", "Přehled jednotek.Nebyty");
    Column(NebytySheet, "Objekt", "Objekt", 70, -1, false);
    Column(NebytySheet, "Cislo", "Číslo bytu", 60, -1, false);
    Column(NebytySheet, "Podlazi", "Podlaží", 50, -1, false);
    Column(NebytySheet, "Upravena plocha", "Plocha", 60, 2, false);
    Column(NebytySheet, "Orientace", "Orientace", 115)->ColumnType = gctSelection;
    Column(NebytySheet, "Typ prostoru", "Typ prostoru", 110, -1, false)->ColumnType = gctSelection;
    Column(NebytySheet, "Koef vybaveni", "K. vyb.", 50, 2);
    Column(NebytySheet, "Koef velikost", "K. velik.", 55, 2, false);
    Column(NebytySheet, "Koef podlazi", "K. podl.", 55, 2, false);
    Column(NebytySheet, "Koef orientace", "K. orient.", 60, 2, false);
    Column(NebytySheet, "JC", "JC", 75, 2, false);
    Column(NebytySheet, "KC", "KC", 45, 2, false);
    Column(NebytySheet, "UJC", "UJC", 75, 2, false);
    Column(NebytySheet, "UC", "UC", 90, 2, false);
    // Units come from the overview only; the sheet types its columns at its first layout.
    NebytySheet->SetShowExtraLine(false);
    stack->addWidget(SheetHolder(NebytySheet, spaces));
    const char* unitsLegend = "Legenda:\n  JC ... jednotková cena\n  KC ... celkový koeficient\n"
                              "  UJC ... upravená jednotková cena\n  UC ... upravená cena cekem ";
    stack->addWidget(Label(spaces, this, unitsLegend));
    stack->addStretch(1);

    // "Garáže a garážová stání"
    QWidget* garages = Page(VXPageControl1, "Garáže a garážová stání", stack);
    stack->addWidget(Label(garages, this, "Typy garáží:"));
    TypyGaraziSheet = Sheet(garages, this, "TypyGaraziSheet", "Přehled jednotek.Typy garazi");
    Column(TypyGaraziSheet, "Nazev", "Typy prostor", 200);
    Column(TypyGaraziSheet, "UJC", "Průměrná cena", 110, 2);
    TGridColumn* countG = TypyGaraziSheet->Columns.Add();
    countG->ColumnType = gctButton;
    countG->StaticText = U("Spočítat");
    countG->SetWidth(80);
    stack->addWidget(SheetHolder(TypyGaraziSheet, garages), 0, Qt::AlignLeft);
    stack->addWidget(Label(garages, this, "Oceňované nemovitosti"));
    // Garages have no orientation column, so the type is column 4 instead of 5, JC is column 6 and
    // UC column 9.
    GarazeSheet = Sheet(garages, this, "GarazeSheet", "Přehled jednotek.Garaze");
    Column(GarazeSheet, "Objekt", "Objekt", 70, -1, false);
    Column(GarazeSheet, "Cislo", "Číslo", 60, -1, false);
    Column(GarazeSheet, "Podlazi", "Podlaží", 50, -1, false);
    Column(GarazeSheet, "Plocha", "Plocha", 60, 2, false);
    Column(GarazeSheet, "Typ prostoru", "Typ garáže", 120, -1, false)->ColumnType = gctSelection;
    Column(GarazeSheet, "Koef vybaveni", "K. vyb.", 50, 2);
    Column(GarazeSheet, "JC", "JC", 90, 2, false);
    Column(GarazeSheet, "KC", "KC", 45, 2, false);
    Column(GarazeSheet, "UJC", "UJC", 90, 2, false);
    Column(GarazeSheet, "UC", "UC", 90, 2, false);
    // Units come from the overview only; the sheet types its columns at its first layout.
    GarazeSheet->SetShowExtraLine(false);
    stack->addWidget(SheetHolder(GarazeSheet, garages));
    stack->addWidget(Label(garages, this, unitsLegend));
    stack->addStretch(1);

    // The position is passed on because one comparable is recomputed and text columns are ignored.
    // The handlers of the coefficient tables drop it, since a changed coefficient can affect any
    // unit.
    BytySrovnaniSheet->OnDataChanged = [this](TVXSheet*, int32_t row, int32_t col, const QString&) {
        BytySrovnaniSheetDataChanged(row, col);
    };
    BytyVelikostSheet->OnDataChanged = [this](TVXSheet*, int32_t, int32_t, const QString&) {
        BytyVelikostSheetDataChanged();
    };
    BytyPodlaziSheet->OnDataChanged = [this](TVXSheet*, int32_t, int32_t, const QString&) {
        BytyPodlaziSheetDataChanged();
    };
    BytyOrientaceSheet->OnDataChanged = [this](TVXSheet*, int32_t, int32_t, const QString&) {
        BytyOrientaceSheetDataChanged();
    };
    BytyOrientaceSheet->OnLineInserted = [this](TVXSheet*, TVXDataObject* row, TVXDataObject*, int32_t) {
        BytyOrientaceSheetLineInserted(row);
    };
    BytyOrientaceSheet->OnLineDeleted = [this](TVXSheet*, int32_t, TVXBasic* row) {
        // The cast yields null when the deleted line is not a data object, and OrientationDeleted
        // returns at once on null.
        BytyOrientaceSheetLineDeleted(dynamic_cast<TVXDataObject*>(row));
    };
    NebytyVelikostSheet->OnDataChanged = [this](TVXSheet*, int32_t, int32_t, const QString&) {
        NebytyVelikostSheetDataChanged();
    };
    NebytyPodlaziSheet->OnDataChanged = [this](TVXSheet*, int32_t, int32_t, const QString&) {
        NebytyPodlaziSheetDataChanged();
    };
    NebytyOrientaceSheet->OnDataChanged = [this](TVXSheet*, int32_t, int32_t, const QString&) {
        NebytyOrientaceSheetDataChanged();
    };
    NebytyOrientaceSheet->OnLineInserted = [this](TVXSheet*, TVXDataObject* row, TVXDataObject*, int32_t) {
        NebytyOrientaceSheetLineInserted(row);
    };
    NebytyOrientaceSheet->OnLineDeleted = [this](TVXSheet*, int32_t, TVXBasic* row) {
        NebytyOrientaceSheetLineDeleted(dynamic_cast<TVXDataObject*>(row));
    };
    BytySheet->OnDataChanged = [this](TVXSheet*, int32_t, int32_t, const QString&) {
        BytySheetDataChanged();
    };
    NebytySheet->OnDataChanged = [this](TVXSheet*, int32_t, int32_t, const QString&) {
        NebytySheetDataChanged();
    };
    GarazeSheet->OnDataChanged = [this](TVXSheet*, int32_t, int32_t, const QString&) {
        GarazeSheetDataChanged();
    };
    BytySheet->OnSelectionSetParams = [this](void*, int32_t, int32_t col, const QString&, SelItem** t) {
        BytySheetSelectionSetParams(col, t);
    };
    NebytySheet->OnSelectionSetParams = [this](void*, int32_t, int32_t col, const QString&, SelItem** t) {
        NebytySheetSelectionSetParams(col, t);
    };
    GarazeSheet->OnSelectionSetParams = [this](void*, int32_t, int32_t col, const QString&, SelItem** t) {
        GarazeSheetSelectionSetParams(col, t);
    };
    TypyNebytuSheet->OnDataChanged = [this](TVXSheet*, int32_t row, int32_t col, const QString&) {
        TypyNebytuSheetDataChanged(row, col);
    };
    TypyGaraziSheet->OnDataChanged = [this](TVXSheet*, int32_t row, int32_t col, const QString&) {
        TypyGaraziSheetDataChanged(row, col);
    };
    TypyNebytuSheet->OnButtonClick = [this](TVXSheet*, int32_t row, int32_t col, const QString&) {
        TypyNebytuSheetButtonClick(row, col);
    };
    TypyGaraziSheet->OnButtonClick = [this](TVXSheet*, int32_t row, int32_t col, const QString&) {
        TypyGaraziSheetButtonClick(row, col);
    };
    // Covers the unit and type sheets only; the comparables and the coefficient tables are not in
    // this loop.
    for (TVXSheet* units : {BytySheet, NebytySheet, GarazeSheet, TypyNebytuSheet, TypyGaraziSheet})
        units->OnCanInsertLine = [this](TVXSheet*, int32_t, bool& can) { DisableInsertLine(can); };
    // The flag tells a value being loaded from one changed by the user, and the handler acts on
    // the second only.
    VXDoubleEdit1->OnChangeData = [this](TVXDoubleEdit*, double, bool onLoad) {
        VXDoubleEdit1ChangeData(onLoad);
    };

    FinishLoading();
    // Refreshes the stored results once, so that they match the current inputs before anything is
    // edited. Without a data object each of the three calls returns without doing anything.
    RecalcFlats();
    RecalcSpaces();
    RecalcGarages();
}

// Defined here and not in the header because destroying the unique_ptr needs the full definition
// of TFPorovTrhFrame2Choices, which only this source has.
TFPorovTrhFrame2::~TFPorovTrhFrame2() = default;

// Null when the frame has no data object, so callers check the result before using it. The name
// goes through Item because it contains letters outside ASCII.
TVXDataObject* TFPorovTrhFrame2::Overview() const {
    return DataObject ? DataObject->GetDataObject(Item("Přehled jednotek")) : nullptr;
}

void TFPorovTrhFrame2::BytySrovnaniSheetDataChanged(int32_t line, int32_t col) {
    // Columns 0 and 1 are the locality and the layout, texts that do not enter the price.
    if (col < 2 || !DataObject) return;
    TVXList* comparables = DataObject->GetList("Srovnavaci byty");
    // The clamp keeps a negative line from turning into a huge unsigned index. When there is no
    // such row, only the average and the flats are refreshed.
    if (TVXDataObject* c = Row(comparables, static_cast<uint32_t>(std::max(line, 0)))) {
        const double price = Zero(c->GetDouble("Cena"));
        const double area = Zero(c->GetDouble("Plocha"));
        // The threshold prevents division by zero and by a tiny area, which would give an absurd
        // unit price; a missing area arrives here as 0 and also gives 0.
        const double jc = area > 0.01 ? RoundTo2(price / area) : 0.0;
        double kc = 1.0;
        for (const char* k : {"K1", "K2", "K3", "K4", "K5", "K6", "K7"})
            kc *= Zero(c->GetDouble(k));
        // KC is rounded before it is used, so the stored UJC follows from the stored factors. A
        // price of 3000000 for 60 m2 gives JC 50000; K1 = 0.90 and K5 = 1.10 with the rest at 1.00
        // give KC 0.99 and UJC 49500.
        kc = RoundTo2(kc);
        c->SetDouble("JC", jc);
        c->SetDouble("KC", kc);
        c->SetDouble("UJC", RoundTo2(jc * kc));
        RepaintCells(BytySrovnaniSheet, line, 4, 13);
    }
    // A comparable whose adjusted price is not given stays out of the average.
    double sum = 0.0;
    uint32_t counted = 0;
    for (uint32_t i = 0; i < Count(comparables); ++i) {
        const double ujc = Row(comparables, i)->GetDouble("UJC");
        if (std::isnan(ujc)) continue;
        sum += ujc;
        ++counted;
    }
    // With nothing to count the average is 0.0, which avoids a division by zero. It must be stored
    // before the next two calls, because the edit field is bound to this item and RecalcFlats
    // reads it as the unit price of every flat.
    DataObject->SetDouble("SJC byty", counted > 0 ? RoundTo2(sum / counted) : 0.0);
    VXDoubleEdit1->GetData();
    RecalcFlats();
}

void TFPorovTrhFrame2::VXDoubleEdit1ChangeData(bool onLoad) {
    // Loading changes no input, and the code that writes a new average calls RecalcFlats itself.
    if (onLoad) return;
    RecalcFlats();
}

namespace {

// Prices one flat or space: JC, the size, floor and orientation factors of the tables of its kind
// ("Koef byty …" or "Koef nebyty …"), KC with the further factors, UJC and UC (plus the garden).
void PriceUnit(TVXDataObject& input, TVXDataObject* u, const char* kind, double jc, double further,
               double garden) {
    // The kind becomes part of the list names, so "byty" leads to "Koef byty velikost" and
    // "nebyty" to "Koef nebyty velikost". The three tables of a kind must keep this naming
    // pattern.
    const std::string k = kind;
    u->SetDouble("JC", jc);
    const double area = u->GetDouble("Upravena plocha");
    const double ke = RangeFactor(input.GetList(("Koef " + k + " velikost").c_str()), area);
    // Floors use the same range lookup as areas, with the floor number as x.
    const double kp = RangeFactor(input.GetList(("Koef " + k + " podlazi").c_str()), u->GetInt8("Podlazi"));
    const double ko =
        OrientationFactor(input.GetList(("Koef " + k + " orientace").c_str()), u->GetWord("Orientace"));
    // Example: factors 1.00, 1.10 and 1.00 with equipment and further factor 1.00 give KC 1.10.
    // With JC 50000 the UJC is 55000, and 60 m2 plus 20000 for the garden make UC 3320000.
    const double kc = RoundTo2(ke * kp * ko * u->GetDouble("Koef vybaveni") * further);
    const double ujc = RoundTo2(kc * jc);
    u->SetDouble("Koef velikost", ke);
    u->SetDouble("Koef podlazi", kp);
    u->SetDouble("Koef orientace", ko);
    u->SetDouble("KC", kc);
    u->SetDouble("UJC", ujc);
    // The garden amount is added after the multiplication, so no coefficient affects it.
    u->SetDouble("UC", RoundTo2(ujc * area + garden));
}

} // namespace

// Every flat shares the one average as its JC. All flats are recomputed each time, because a
// change of the average or of a table can affect any of them.
void TFPorovTrhFrame2::RecalcFlats() {
    TVXDataObject* overview = Overview();
    if (!overview || !DataObject) return;
    TVXList* flats = overview->GetList("Byty");
    const double average = DataObject->GetDouble("SJC byty");
    const double gardenPrice = DataObject->GetDouble("JCP");
    for (uint32_t i = 0; i < Count(flats); ++i) {
        TVXDataObject* f = Row(flats, i);
        if (!f) continue;
        // The type factor of the flat is the further factor. The garden is its area times the
        // price per square metre in "JCP".
        PriceUnit(*DataObject, f, "byty", average, f->GetDouble("Koef typu"),
                  gardenPrice * f->GetDouble("Plocha zahrada"));
        // The list index is also the sheet line. Columns 8 to 15 span everything PriceUnit writes;
        // the garden area in column 14 lies between them and is merely redrawn.
        RepaintCells(BytySheet, static_cast<int32_t>(i), 8, 15);
    }
}

void TFPorovTrhFrame2::RecalcSpaces() {
    TVXDataObject* overview = Overview();
    if (!overview || !DataObject) return;
    TVXList* spaces = overview->GetList("Nebyty");
    TVXList* types = overview->GetList("Typy nebytu");
    for (uint32_t i = 0; i < Count(spaces); ++i) {
        TVXDataObject* n = Row(spaces, i);
        if (!n) continue;
        // The price per square metre comes from the type of the space, so the neutral 1.0 stands
        // in for the type factor and 0.0 for the garden.
        PriceUnit(*DataObject, n, "nebyty", TypePrice(types, n->GetWord("Typ prostoru")), 1.0, 0.0);
        RepaintCells(NebytySheet, static_cast<int32_t>(i), 7, 13);
    }
}

// Does not use PriceUnit, since garages have no size, floor or orientation tables; equipment is
// the only factor.
void TFPorovTrhFrame2::RecalcGarages() {
    TVXDataObject* overview = Overview();
    if (!overview) return;
    TVXList* garages = overview->GetList("Garaze");
    TVXList* types = overview->GetList("Typy garazi");
    for (uint32_t i = 0; i < Count(garages); ++i) {
        TVXDataObject* g = Row(garages, i);
        if (!g) continue;
        const double jc = TypePrice(types, g->GetWord("Typ prostoru"));
        g->SetDouble("JC", jc);
        const double kc = RoundTo2(g->GetDouble("Koef vybaveni"));
        // A type price of 300000 with equipment 0.90 gives 270000, and the same amount becomes the
        // final price whatever the area.
        const double ujc = RoundTo2(kc * jc);
        g->SetDouble("KC", kc);
        g->SetDouble("UJC", ujc);
        // A garage is priced per unit, not per area.
        g->SetDouble("UC", ujc);
        RepaintCells(GarazeSheet, static_cast<int32_t>(i), 6, 9);
    }
}

void TFPorovTrhFrame2::BytyOrientaceSheetDataChanged() {
    // The edit may have renamed an orientation, and the name is shown in column 4, which
    // RecalcFlats does not redraw because its range starts at column 8.
    for (int32_t i = 0; i < BytySheet->GetLineCnt(); ++i)
        BytySheet->ClearAndRepaintCell(4, i);
    RecalcFlats();
}

void TFPorovTrhFrame2::NebytyOrientaceSheetDataChanged() {
    // Column 4 is redrawn here for the same reason as with flats: RecalcSpaces starts at column 7.
    for (int32_t i = 0; i < NebytySheet->GetLineCnt(); ++i)
        NebytySheet->ClearAndRepaintCell(4, i);
    RecalcSpaces();
}

// A new orientation row is neutral (1.0, the factor of a unit no row matches) until its coefficient is
// typed; the record's own default 0.0 would price every unit given that orientation at nothing.
void TFPorovTrhFrame2::BytyOrientaceSheetLineInserted(TVXDataObject* row) {
    if (!row || !DataObject) return;
    // The row itself is passed along so that its own, not yet assigned Id is not counted among the
    // used ones.
    row->SetWord("Id", NewOrientationId(DataObject->GetList("Koef byty orientace"), row));
    row->SetDouble("Hodnota", 1.0);
}

void TFPorovTrhFrame2::NebytyOrientaceSheetLineInserted(TVXDataObject* row) {
    if (!row || !DataObject) return;
    // Ids are numbered separately for flats and spaces, so the same number may stand for different
    // orientations in the two lists.
    row->SetWord("Id", NewOrientationId(DataObject->GetList("Koef nebyty orientace"), row));
    row->SetDouble("Hodnota", 1.0);
}

// Releases the units that used a deleted orientation. The sheet passed in must be the one that
// shows the named unit list, because list indexes are used as its lines.
void TFPorovTrhFrame2::OrientationDeleted(TVXDataObject* row, const char* units, TVXSheet* sheet) {
    TVXDataObject* overview = Overview();
    if (!row || !overview) return;
    const uint16_t id = row->GetWord("Id");
    TVXList* list = overview->GetList(units);
    for (uint32_t i = 0; i < Count(list); ++i) {
        TVXDataObject* u = Row(list, i);
        if (!u || u->GetWord("Orientace") != id) continue;
        // A stale Id could later meet a new row: after the highest Id, say 5, is deleted,
        // NewOrientationId gives 5 to the next row, and the old units would silently take on its
        // factor.
        u->SetWord("Orientace", kNotGiven);
        sheet->ClearAndRepaintCell(4, static_cast<int32_t>(i));
    }
}

void TFPorovTrhFrame2::BytyOrientaceSheetLineDeleted(TVXDataObject* row) {
    OrientationDeleted(row, "Byty", BytySheet);
}

void TFPorovTrhFrame2::NebytyOrientaceSheetLineDeleted(TVXDataObject* row) {
    OrientationDeleted(row, "Nebyty", NebytySheet);
}

// Supplies the choices for the orientation and type columns; for other columns, or without data,
// the caller's table pointer stays as it was. The lists are read at each request, so newly added
// or renamed rows show up.
void TFPorovTrhFrame2::BytySheetSelectionSetParams(int32_t col, SelItem** table) {
    TVXDataObject* overview = Overview();
    if (col == 4 && DataObject)
        *table = choices_->Get(0, RowsOf(DataObject->GetList("Koef byty orientace"), true));
    else if (col == 5 && overview)
        *table = choices_->Get(1, RowsOf(overview->GetList("Typy bytu"), false));
}

// Uses kinds of its own, 2 and 3. Sharing 0 and 1 with the flats would make differing lists
// alternate in one history and add a new table at each switch.
void TFPorovTrhFrame2::NebytySheetSelectionSetParams(int32_t col, SelItem** table) {
    TVXDataObject* overview = Overview();
    if (col == 4 && DataObject)
        *table = choices_->Get(2, RowsOf(DataObject->GetList("Koef nebyty orientace"), true));
    else if (col == 5 && overview)
        *table = choices_->Get(3, RowsOf(overview->GetList("Typy nebytu"), false));
}

void TFPorovTrhFrame2::GarazeSheetSelectionSetParams(int32_t col, SelItem** table) {
    TVXDataObject* overview = Overview();
    // Neither here nor for the types of flats and spaces is the "nerozhoduje" entry offered; it
    // belongs to orientations only.
    if (col == 4 && overview) *table = choices_->Get(4, RowsOf(overview->GetList("Typy garazi"), false));
}

void TFPorovTrhFrame2::TypyNebytuSheetDataChanged(int32_t line, int32_t col) {
    TypesChanged(line, col, false);
}

void TFPorovTrhFrame2::TypyGaraziSheetDataChanged(int32_t line, int32_t col) {
    TypesChanged(line, col, true);
}

// Serves both type sheets; the flag picks the lists, sheets, dialog and column numbers. For the
// button column it first lets the user edit the type in a dialog, then goes on as for a typed
// change, because the dialog may have altered the price.
void TFPorovTrhFrame2::TypesChanged(int32_t line, int32_t col, bool garages) {
    TVXDataObject* overview = Overview();
    if (!overview) return;
    TVXList* types = overview->GetList(garages ? "Typy garazi" : "Typy nebytu");
    TVXSheet* typeSheet = garages ? TypyGaraziSheet : TypyNebytuSheet;
    TVXDataObject* type = Row(types, static_cast<uint32_t>(std::max(line, 0)));
    // The extra line holds no type: nothing to edit.
    if (col == 2) {
        if (!type) return;
        const TPorovTrhTypeDialogs& dialogs = PorovTrhTypeDialogs();
        const auto edit = garages ? dialogs.EditGarageType : dialogs.EditNonResidentialType;
        // A dialog that was not installed is skipped, and the units are still refreshed from the
        // type's current price.
        if (edit) edit(type, window());
    }
    TVXList* units = overview->GetList(garages ? "Garaze" : "Nebyty");
    TVXSheet* unitSheet = garages ? GarazeSheet : NebytySheet;
    // The position of JC differs because the space sheet has four more columns before it:
    // orientation and the size, floor and orientation factors.
    const int32_t jcColumn = garages ? 6 : 10;
    for (uint32_t i = 0; i < Count(units); ++i) {
        TVXDataObject* u = Row(units, i);
        if (!u) continue;
        // The price is looked up again for every unit, since the changed row may serve several of
        // them.
        u->SetDouble("JC", TypePrice(types, u->GetWord("Typ prostoru")));
        unitSheet->ClearAndRepaintCell(jcColumn, static_cast<int32_t>(i));
    }
    // Column 1 shows the type's price, which the dialog may have changed in the record without the
    // sheet knowing.
    if (type) typeSheet->ClearAndRepaintCell(1, line);
    // KC, UJC and UC depend on JC, so the matching list is recomputed in full at the end.
    if (garages)
        RecalcGarages();
    else
        RecalcSpaces();
}

TVXFrame* CreatePorovTrhFrame2(TVXForm* objectWindow, uint8_t frameParam) {
    if (!objectWindow) return nullptr;
    // Set before the frame is created, so the window already carries the parameter while the frame
    // is being constructed.
    objectWindow->FrameParam = frameParam;
    return new TFPorovTrhFrame2(objectWindow);
}
