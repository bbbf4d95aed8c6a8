/*
 * Edits the overview of flats, non-residential spaces and garages, one page each, with a table of
 * types above a table of units. A change to a type is carried over to the units that refer to it,
 * and a change to an area or coefficient recomputes the adjusted areas in the data before their
 * cells are repainted. Buttons in the sheets open menus whose answer comes later, so PopupAt keeps
 * the clicked sheet and row in FSheet and FRow for the menu handlers. Whole tables can also come
 * from the current state or a CSV file.
 */
#include "BUZPrehledJednotek.h"

#include "BUZPrehledJednotekTypy.h"
#include "Review.h"
#include "SheetColumns.h"
#include "UnitsOverview.h"
#include "VXBasic.h"
#include "VXButton.h"
#include "VXConfig.h"
#include "VXDataObject.h"
#include "VXDoubleEdit.h"
#include "VXForm.h"
#include "VXLabel.h"
#include "VXList.h"
#include "VXMessageBox.h"
#include "VXPageControl.h"
#include "VXPopupMenu.h"
#include "VXSheet.h"
#include "WindowHelpers.h"

#include <QAction>
#include <QFileDialog>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLocale>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>

namespace {

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Columns of the unit sheets.
constexpr int32_t kFloorButton = 3, kTypeCol = 4, kCategoryCol = 5, kCategoryButton = 6;
// These follow from the order of the Column and Button calls, counted from 0. For flats UnitHead
// takes 0 to 3, the type 4, the category and its button 5 and 6, AreaColumns 7 to 11 and the
// garage 12. Spaces lack the two category columns, so their adjusted area is at 9 and the garage
// at 10. A column added or moved in the constructor means changing the numbers here.
constexpr int32_t kFlatAreaCol = 11, kFlatGarageCol = 12, kSpaceAreaCol = 9, kSpaceGarageCol = 10;
// In the three type sheets the name is column 0 and its menu button column 1.
constexpr int32_t kFloorCol = 2, kTypeNameButton = 1;

TGridColumn* Column(TVXSheet* sheet, const char* item, const char* caption, int width,
                    TGridColumnType type = gctAuto, int decimals = -1) {
    return AddFittedSheetColumn(sheet, item, caption, width, type, decimals);
}

// A button is a column of its own and takes up an index, which the column constants count in.
TGridColumn* Button(TVXSheet* sheet) {
    TGridColumn* c = sheet->Columns.Add();
    c->ColumnType = gctButton;
    c->Caption = QStringLiteral("...");
    c->StaticText = QStringLiteral("...");
    c->SetWidth(25);
    return c;
}

void TypeColumns(TVXSheet* sheet, bool coefficient) {
    Column(sheet, "Nazev", "Název typu", 200);
    Button(sheet);
    Column(sheet, "DPH", "Sazba DPH", 70, gctAuto, 2);
    // Flats alone have this item per type; CopyTypeCoefficient carries it over to each flat of the
    // type.
    if (coefficient) Column(sheet, "Koeficient", "Koeficient typu pronájmu", 130, gctAuto, 2);
}

// The unit sheets up to their type column: building, number, floor and its menu button.
void UnitHead(TVXSheet* sheet, const char* number) {
    // Shared by the three unit sheets, which is why one floor column, one floor button and one
    // type column number serve them all.
    Column(sheet, "Objekt", "objekt", 60);
    Column(sheet, "Cislo", number, 60);
    Column(sheet, "Podlazi", "podlaží", 55);
    Button(sheet);
}

void AreaColumns(TVXSheet* sheet, const char* main) {
    // The areas typed are never negative.
    VXNonNegativeColumn(Column(sheet, "Plocha", main, 95, gctAuto, 2));
    VXNonNegativeColumn(Column(sheet, "Plocha sklep", "plocha sklepa [m2]", 95, gctAuto, 2));
    VXNonNegativeColumn(Column(sheet, "Plocha balkon", "pl. balk./teras [m2]", 95, gctAuto, 2));
    VXNonNegativeColumn(Column(sheet, "Plocha zahrada", "pl. předzahrádky [m2]", 105, gctAuto, 2));
    // Static because it is a result: UnitChanged and RecomputeKind fill it from the areas and the
    // page's coefficients.
    Column(sheet, "Upravena plocha", "upravená plocha [m2]", 105, gctStatic, 2);
}

TVXDoubleEdit* Coefficient(QWidget* parent, TVXComponent* owner, const char* name, const char* item,
                           bool editable) {
    auto* e = new TVXDoubleEdit(parent, owner);
    e->setObjectName(name);
    e->Reference = U(item);
    e->SetDecimalPlaces(2);
    e->DecimalPlacesFixed = true;
    e->allowedNaN = true;
    e->setFixedWidth(80);
    // An editable coefficient can be lowered from 1.00 but not raised above it; a fixed one is
    // shown greyed out.
    if (editable)
        e->SetMaxValue(1.0);
    else
        e->setEnabled(false);
    return e;
}

TVXPopupMenu* Menu(QWidget* parent, TVXComponent* owner, const char* name,
                   std::initializer_list<const char*> captions) {
    auto* m = new TVXPopupMenu(parent, owner);
    m->setObjectName(name);
    for (const char* c : captions) {
        QAction* a = m->addAction(U(c));
        // The handlers take the entry's hint, which is its caption.
        a->setStatusTip(U(c));
        a->setToolTip(U(c));
    }
    return m;
}

} // namespace

TFBUZPrehledJednotek::TFBUZPrehledJednotek(TVXComponent* owner, QWidget* parent) : TVXFrame(owner, parent) {
    setObjectName("FBUZPrehledJednotek");
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);

    VXPanel8 = new QFrame(this);
    VXPanel8->setObjectName("VXPanel8");
    auto* strip = new QHBoxLayout(VXPanel8);
    strip->setContentsMargins(6, 4, 6, 4);
    VXButton1 = new TVXButton(VXPanel8, this);
    VXButton1->setObjectName("VXButton1");
    VXButton1->setText(U("Přenést data ze současného stavu"));
    strip->addWidget(VXButton1);
    VXButton2 = new TVXButton(VXPanel8, this);
    VXButton2->setObjectName("VXButton2");
    VXButton2->setText(U("Načíst tabulky ze souboru CSV"));
    strip->addWidget(VXButton2);
    strip->addStretch(1);
    // Hidden by default, so a frame made without CreateSection offers neither transfer nor import.
    VXPanel8->hide();
    top->addWidget(VXPanel8);

    VXPageControl1 = new TVXPageControl(this, this);
    VXPageControl1->setObjectName("VXPageControl1");
    top->addWidget(VXPageControl1);

    // Returns the layout and not the scroll area: callers reach the widget that must hold their
    // controls through its parentWidget().
    auto page = [this](int index, const char* caption) {
        auto* box = new QScrollArea(VXPageControl1);
        box->setObjectName(QStringLiteral("VXScrollBox%1").arg(index + 1));
        box->setWidgetResizable(true);
        box->setFrameShape(QFrame::NoFrame);
        auto* content = new QWidget(box);
        auto* stack = new QVBoxLayout(content);
        stack->setContentsMargins(6, 6, 6, 6);
        stack->setSpacing(4);
        box->setWidget(content);
        VXPageControl1->AddPage(box, U(caption));
        ScrollBoxes[index] = box;
        return stack;
    };
    // Setting Reference ties the sheet to a list of the overview, so the name passed here must be
    // the one List() is asked for elsewhere.
    auto sheet = [this](QVBoxLayout* stack, const char* name, const char* list) {
        QWidget* content = stack->parentWidget();
        auto* s = new TVXSheet(content, this);
        s->setObjectName(name);
        s->Reference = U(list);
        // The sheet sizes itself; its holder passes that size on to the layout.
        auto* holder = new QWidget(content);
        // The holder and not the sheet goes into the layout, which therefore cannot stretch or
        // squeeze the sheet.
        s->setParent(holder);
        s->move(0, 0);
        // A sheet that grows to 500 by 120 makes its holder 500 by 124, so the next title keeps a
        // gap of 4 pixels and moves down as lines are added.
        s->OnResize = [holder](TVXSheet* x) { holder->setFixedSize(x->width(), x->height() + 4); };
        holder->setFixedSize(s->size());
        stack->addWidget(holder);
        return s;
    };
    // The edits array holds the addresses of the frame's members, so the controls made here land
    // in VXDoubleEdit1 to 3 or 4 to 6. The three arrays and the labels must keep the same order.
    auto coefficients = [this](QVBoxLayout* stack, const char* names[3], const char* items[3],
                               TVXDoubleEdit** edits[3]) {
        QWidget* content = stack->parentWidget();
        stack->addWidget(UnitsOverviewBoldLabel(content, this, "Koeficienty pro výpočet upravené plochy"));
        const char* labels[3] = {"Plochy bytu:", "Plochy sklepů:", "Plochy balkonů a teras:"};
        auto* grid = new QHBoxLayout;
        // Index 0, the unit's main area, is shown but locked; the user can change the weights of
        // cellars and balconies.
        for (int i = 0; i < 3; ++i) {
            auto* l = new TVXLabel(content, this);
            l->SetAutoWidth(true);
            l->SetText(U(labels[i]));
            grid->addWidget(l);
            *edits[i] = Coefficient(content, this, names[i], items[i], i > 0);
            grid->addWidget(*edits[i]);
            grid->addSpacing(16);
        }
        grid->addStretch(1);
        stack->addLayout(grid);
    };

    QVBoxLayout* flats = page(0, "Bytové prostory");
    {
        const char* names[3] = {"VXDoubleEdit1", "VXDoubleEdit2", "VXDoubleEdit3"};
        const char* items[3] = {"Koef byt", "Koef byt sklep", "Koef byt balkon"};
        TVXDoubleEdit** edits[3] = {&VXDoubleEdit1, &VXDoubleEdit2, &VXDoubleEdit3};
        coefficients(flats, names, items, edits);
    }
    flats->addWidget(UnitsOverviewBoldLabel(flats->parentWidget(), this, "Typy bytových prostor"));
    TypyBytuSheet = sheet(flats, "TypyBytuSheet", "Typy bytu");
    TypeColumns(TypyBytuSheet, true);
    flats->addWidget(UnitsOverviewBoldLabel(flats->parentWidget(), this, "Seznam bytů"));
    BytySheet = sheet(flats, "BytySheet", "Byty");
    UnitHead(BytySheet, "č. bytu");
    Column(BytySheet, "Typ prostoru", "typ prostoru", 100, gctSelection);
    Column(BytySheet, "Kategorie", "kategorie", 70);
    Button(BytySheet);
    AreaColumns(BytySheet, "plocha bytu [m2]");
    Column(BytySheet, "Ref garaz", "garáž", 100, gctSelection);
    flats->addStretch(1);

    QVBoxLayout* spaces = page(1, "Nebytové prostory");
    {
        const char* names[3] = {"VXDoubleEdit4", "VXDoubleEdit5", "VXDoubleEdit6"};
        const char* items[3] = {"Koef nebyt", "Koef nebyt sklep", "Koef nebyt balkon"};
        TVXDoubleEdit** edits[3] = {&VXDoubleEdit4, &VXDoubleEdit5, &VXDoubleEdit6};
        coefficients(spaces, names, items, edits);
    }
    spaces->addWidget(UnitsOverviewBoldLabel(spaces->parentWidget(), this, "Typy nebytových prostor"));
    TypNebytuSheet = sheet(spaces, "TypNebytuSheet", "Typy nebytu");
    // No coefficient column here, so a changed type of space needs a repaint but no copying into
    // the units.
    TypeColumns(TypNebytuSheet, false);
    spaces->addWidget(UnitsOverviewBoldLabel(spaces->parentWidget(), this, "Seznam nebytových prostor"));
    NebytySheet = sheet(spaces, "NebytySheet", "Nebyty");
    UnitHead(NebytySheet, "č. jedn.");
    Column(NebytySheet, "Typ prostoru", "typ prostoru", 150, gctSelection);
    AreaColumns(NebytySheet, "plocha jedn. [m2]");
    Column(NebytySheet, "Ref garaz", "garáž", 100, gctSelection);
    spaces->addStretch(1);

    QVBoxLayout* garages = page(2, "Garáže a garážová stání");
    garages->addWidget(UnitsOverviewBoldLabel(
        garages->parentWidget(), this, "Koeficient pro přepočet jednotkové ceny garáže ve věcné hodnotě"));
    {
        auto* row = new QHBoxLayout;
        auto* l = new TVXLabel(garages->parentWidget(), this);
        l->SetAutoWidth(true);
        l->SetText(U("Koeficient:"));
        row->addWidget(l);
        // Editable, so it too is capped at 1.00.
        VXDoubleEdit7 = Coefficient(garages->parentWidget(), this, "VXDoubleEdit7", "Koef garaz", true);
        row->addWidget(VXDoubleEdit7);
        row->addStretch(1);
        garages->addLayout(row);
    }
    garages->addWidget(UnitsOverviewBoldLabel(garages->parentWidget(), this, "Typy garážových prostor"));
    TypyGaraziSheet = sheet(garages, "TypyGaraziSheet", "Typy garazi");
    TypeColumns(TypyGaraziSheet, false);
    garages->addWidget(
        UnitsOverviewBoldLabel(garages->parentWidget(), this, "Seznam garáží a garážových stání"));
    GarazeSheet = sheet(garages, "GarazeSheet", "Garaze");
    UnitHead(GarazeSheet, "č. garáže");
    Column(GarazeSheet, "Typ prostoru", "typ prostoru", 150, gctSelection);
    VXNonNegativeColumn(Column(GarazeSheet, "Plocha", "plocha [m2]", 80, gctAuto, 2));
    garages->addStretch(1);

    VXPopupMenu1 = Menu(this, this, "VXPopupMenu1",
                        {"-2", "-1", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"});
    {
        // Counts along with the captions above: the first entry is -2 and the thirteenth -2 + 12 =
        // 10. A caption put in or taken out elsewhere than at the end makes the numbers and the
        // texts part company.
        int8_t floor = -2;
        for (QAction* a : VXPopupMenu1->actions()) {
            a->setData(static_cast<int>(floor));
            // The handler captures this copy by value; the counter itself moves on and is gone by
            // the time an entry is clicked.
            const int8_t f = floor++;
            QObject::connect(a, &QAction::triggered, this, [this, f] { PodlaziPopupClick(f); });
        }
    }
    VXPopupMenu2 = Menu(this, this, "VXPopupMenu2", {"I.", "II.", "III.", "IV."});
    VXPopupMenu3 =
        Menu(this, this, "VXPopupMenu3", {"Obchodní prostor", "Kancelářský prostor", "Ateliér", "Sklad"});
    VXPopupMenu4 = Menu(this, this, "VXPopupMenu4", {"Garážové stání", "Garáž"});
    VXPopupMenu5 = Menu(
        this, this, "VXPopupMenu5",
        {"všechny typy", "nepronajaté", "pronajaté s tržním nájemným", "pronajaté s regulovaným nájemným"});
    // Lets the menus with texts share one wiring: the entry's status tip is read when it is
    // clicked and passed to the given method.
    auto hinted = [this](TVXPopupMenu* menu, void (TFBUZPrehledJednotek::*handler)(const QString&)) {
        for (QAction* a : menu->actions())
            QObject::connect(a, &QAction::triggered, this,
                             [this, a, handler] { (this->*handler)(a->statusTip()); });
    };
    hinted(VXPopupMenu2, &TFBUZPrehledJednotek::KategoriePopupClick);
    hinted(VXPopupMenu3, &TFBUZPrehledJednotek::ProstoryPopupClick);
    hinted(VXPopupMenu4, &TFBUZPrehledJednotek::GarazePopupClick);
    hinted(VXPopupMenu5, &TFBUZPrehledJednotek::Byty1Click);

    OpenDialog1 = new QFileDialog(this, U("Načíst přehled jednotek"));
    OpenDialog1->setObjectName("OpenDialog1");
    OpenDialog1->setOption(QFileDialog::DontUseNativeDialog);
    OpenDialog1->setAcceptMode(QFileDialog::AcceptOpen);
    OpenDialog1->setFileMode(QFileDialog::ExistingFile);
    OpenDialog1->setDefaultSuffix(QStringLiteral("CSV"));
    OpenDialog1->setNameFilter(U("Přehled jednotek ve formátu CSV (*.csv *.CSV)"));
    OpenDialog1->setSizeGripEnabled(true);

    // Events.
    BytySheet->OnButtonClick = [this](TVXSheet*, int32_t r, int32_t c, const QString&) {
        BytySheetButtonClick(r, c);
    };
    NebytySheet->OnButtonClick = [this](TVXSheet*, int32_t r, int32_t c, const QString&) {
        NebytySheetButtonClick(r, c);
    };
    GarazeSheet->OnButtonClick = [this](TVXSheet*, int32_t r, int32_t c, const QString&) {
        GarazeSheetButtonClick(r, c);
    };
    TypyBytuSheet->OnButtonClick = [this](TVXSheet*, int32_t r, int32_t c, const QString&) {
        TypyBytuSheetButtonClick(r, c);
    };
    TypNebytuSheet->OnButtonClick = [this](TVXSheet*, int32_t r, int32_t c, const QString&) {
        TypNebytuSheetButtonClick(r, c);
    };
    TypyGaraziSheet->OnButtonClick = [this](TVXSheet*, int32_t r, int32_t c, const QString&) {
        TypyGaraziSheetButtonClick(r, c);
    };
    for (TVXDoubleEdit* e : {VXDoubleEdit1, VXDoubleEdit2, VXDoubleEdit3, VXDoubleEdit7})
        e->OnChangeData = [this](TVXDoubleEdit*, double, bool onLoad) { ChangeKoeficientByt(onLoad); };
    for (TVXDoubleEdit* e : {VXDoubleEdit4, VXDoubleEdit5, VXDoubleEdit6})
        e->OnChangeData = [this](TVXDoubleEdit*, double, bool onLoad) { ChangeKoeficientNebyty(onLoad); };
    // Flats and spaces report changed cells because their areas feed an adjusted area. The garage
    // sheet has no such column and gets no handler of this kind.
    BytySheet->OnDataChanged = [this](TVXSheet*, int32_t r, int32_t c, const QString&) {
        BytySheetDataChanged(r, c);
    };
    NebytySheet->OnDataChanged = [this](TVXSheet*, int32_t r, int32_t c, const QString&) {
        NebytySheetDataChanged(r, c);
    };
    TypyBytuSheet->OnDataChanged = [this](TVXSheet*, int32_t, int32_t, const QString&) {
        TypyBytuSheetDataChanged();
    };
    TypNebytuSheet->OnDataChanged = [this](TVXSheet*, int32_t, int32_t, const QString&) {
        TypNebytuSheetDataChanged();
    };
    TypyGaraziSheet->OnDataChanged = [this](TVXSheet*, int32_t, int32_t, const QString&) {
        TypyGaraziSheetDataChanged();
    };
    TypyBytuSheet->OnLineInserted = [this](TVXSheet*, TVXDataObject* r, TVXDataObject*, int32_t) {
        TypyBytuSheetLineInserted(r);
    };
    TypNebytuSheet->OnLineInserted = [this](TVXSheet*, TVXDataObject* r, TVXDataObject*, int32_t) {
        TypNebytuSheetLineInserted(r);
    };
    TypyGaraziSheet->OnLineInserted = [this](TVXSheet*, TVXDataObject* r, TVXDataObject*, int32_t) {
        TypyGaraziSheetLineInserted(r);
    };
    GarazeSheet->OnLineInserted = [this](TVXSheet*, TVXDataObject* r, TVXDataObject*, int32_t) {
        GarazeSheetLineInserted(r);
    };
    // The deleted line comes as a TVXBasic. If it is not a data object the cast gives null, and
    // TypeDeleted then does nothing.
    TypyBytuSheet->OnLineDeleted = [this](TVXSheet*, int32_t, TVXBasic* r) {
        TypyBytuSheetLineDeleted(dynamic_cast<TVXDataObject*>(r));
    };
    TypNebytuSheet->OnLineDeleted = [this](TVXSheet*, int32_t, TVXBasic* r) {
        TypNebytuSheetLineDeleted(dynamic_cast<TVXDataObject*>(r));
    };
    TypyGaraziSheet->OnLineDeleted = [this](TVXSheet*, int32_t, TVXBasic* r) {
        TypyGaraziSheetLineDeleted(dynamic_cast<TVXDataObject*>(r));
    };
    // The handler answers through the table pointer and leaves it untouched for columns it does
    // not know.
    BytySheet->OnSelectionSetParams = [this](void*, int32_t, int32_t c, const QString&, SelItem** t) {
        BytySheetSelectionSetParams(c, t);
    };
    NebytySheet->OnSelectionSetParams = [this](void*, int32_t, int32_t c, const QString&, SelItem** t) {
        NebytySheetSelectionSetParams(c, t);
    };
    GarazeSheet->OnSelectionSetParams = [this](void*, int32_t, int32_t c, const QString&, SelItem** t) {
        GarazeSheetSelectionSetParams(c, t);
    };
    VXButton1->OnClick = [this](TVXButton*) { VXButton1Click(); };
    VXButton2->OnClick = [this](TVXButton*) { VXButton2Click(); };

    resize(900, 600);
    // Comes after the references and handlers are in place, so that loading finds the frame
    // complete.
    FinishLoading();
}

TVXDataObject* TFBUZPrehledJednotek::Overview() {
    // Binds on first need, because a handler may ask for the overview before the frame has its
    // record. The result can still be null, and callers check for it.
    if (!DataObject) Bind(false);
    return DataObject;
}

// Gives null when no overview can be bound; the loops over units in this frame take that as an
// empty list.
TVXList* TFBUZPrehledJednotek::List(const char* name) {
    TVXDataObject* d = Overview();
    return d ? d->GetList(name) : nullptr;
}

// Any kind other than Flat and NonResidential ends at the garage sheet, so a new kind needs a case
// of its own.
TVXSheet* TFBUZPrehledJednotek::UnitSheet(TUnitKind kind) const {
    switch (kind) {
    case TUnitKind::Flat:
        return BytySheet;
    case TUnitKind::NonResidential:
        return NebytySheet;
    default:
        return GarazeSheet;
    }
}

void TFBUZPrehledJednotek::MarkChanged() {
    // A value taken from a menu or a file is the user's change like one typed into a sheet.
    if (Globals && Globals->OnDataChanged) Globals->OnDataChanged(this);
}

// ---- menus

void TFBUZPrehledJednotek::PopupAt(TVXSheet* sheet, int32_t row, int32_t col, TVXPopupMenu* menu) {
    // Stored before the menu opens: popup() returns at once, and the choice arrives later through
    // the action's signal, which knows neither sheet nor row. The floor menu serves three sheets,
    // so without FSheet its handler could not tell them apart.
    FRow = static_cast<uint16_t>(row);
    FSheet = sheet;
    TGridColumn* column = sheet->Columns.GetItem(col);
    TGridLine* line = sheet->GetLine(row);
    // The menu opens at the top left corner of the clicked cell; a missing column or line counts
    // as 0, the sheet's own edge.
    const QPoint at(column ? column->Left : 0, line ? line->Top : 0);
    menu->popup(sheet->mapToGlobal(at));
}

TVXDataObject* TFBUZPrehledJednotek::ClickedRow() {
    // No sheet means that no button was clicked yet, and every menu handler gives up on the null
    // returned.
    if (!FSheet || !Overview()) return nullptr;
    return FSheet->GetRowDataObject(FRow);
}

// The column tells which menu is meant, the floors for column 3 and the categories for column 6;
// other columns open none.
void TFBUZPrehledJednotek::BytySheetButtonClick(int32_t row, int32_t col) {
    if (col == kFloorButton) PopupAt(BytySheet, row, col, VXPopupMenu1);
    if (col == kCategoryButton) PopupAt(BytySheet, row, col, VXPopupMenu2);
}

void TFBUZPrehledJednotek::NebytySheetButtonClick(int32_t row, int32_t col) {
    if (col == kFloorButton) PopupAt(NebytySheet, row, col, VXPopupMenu1);
}

void TFBUZPrehledJednotek::GarazeSheetButtonClick(int32_t row, int32_t col) {
    if (col == kFloorButton) PopupAt(GarazeSheet, row, col, VXPopupMenu1);
}

void TFBUZPrehledJednotek::TypyBytuSheetButtonClick(int32_t row, int32_t col) {
    if (col == kTypeNameButton) PopupAt(TypyBytuSheet, row, col, VXPopupMenu5);
}

void TFBUZPrehledJednotek::TypNebytuSheetButtonClick(int32_t row, int32_t col) {
    if (col == kTypeNameButton) PopupAt(TypNebytuSheet, row, col, VXPopupMenu3);
}

void TFBUZPrehledJednotek::TypyGaraziSheetButtonClick(int32_t row, int32_t col) {
    if (col == kTypeNameButton) PopupAt(TypyGaraziSheet, row, col, VXPopupMenu4);
}

void TFBUZPrehledJednotek::PodlaziPopupClick(int8_t floor) {
    TVXDataObject* r = ClickedRow();
    if (!r) return;
    // Signed, since the menu goes down to floor -2.
    r->SetInt8("Podlazi", floor);
    // Takes the column first and the row second, the reverse of PopupAt. The cell must be redrawn
    // by hand because the value went into the record past the sheet.
    FSheet->ClearAndRepaintCell(kFloorCol, FRow);
    MarkChanged();
}

void TFBUZPrehledJednotek::KategoriePopupClick(const QString& hint) {
    TVXDataObject* r = ClickedRow();
    if (!r) return;
    // The caption itself is stored, "II." with its full stop for example, so rewording the menu
    // changes what goes into the record.
    r->SetString("Kategorie", VXFromQString(hint));
    FSheet->ClearAndRepaintCell(kCategoryCol, FRow);
    MarkChanged();
}

void TFBUZPrehledJednotek::TypeNameChosen(const QString& hint) {
    TVXDataObject* r = ClickedRow();
    if (!r) return;
    r->SetString("Nazev", VXFromQString(hint));
    // Column 0 holds the type's name.
    FSheet->ClearAndRepaintCell(0, FRow);
    // Each type menu belongs to one type sheet, so the sheet noted by PopupAt also says which
    // units are concerned.
    const TUnitKind kind = FSheet == TypyBytuSheet    ? TUnitKind::Flat
                           : FSheet == TypNebytuSheet ? TUnitKind::NonResidential
                                                      : TUnitKind::Garage;
    // The units show the name of their type, so their type cells are out of date now. The name
    // does not affect the coefficient, so nothing is copied to the flats.
    RepaintTypeColumn(kind);
    MarkChanged();
}

void TFBUZPrehledJednotek::Byty1Click(const QString& hint) {
    TypeNameChosen(hint);
}
void TFBUZPrehledJednotek::ProstoryPopupClick(const QString& hint) {
    TypeNameChosen(hint);
}
void TFBUZPrehledJednotek::GarazePopupClick(const QString& hint) {
    TypeNameChosen(hint);
}

// ---- adjusted areas

void TFBUZPrehledJednotek::RecomputeKind(TUnitKind kind) {
    TVXDataObject* d = Overview();
    if (!d) return;
    // The record is brought up to date first and the cells are redrawn from it afterwards.
    RecomputeAdjustedAreas(*d, kind);
    TVXSheet* sheet = UnitSheet(kind);
    // Column 11 for flats and 9 for spaces. Garages have no adjusted area, and the callers here
    // pass just the other two kinds.
    const int32_t col = kind == TUnitKind::Flat ? kFlatAreaCol : kSpaceAreaCol;
    const TVXList* units = d->GetList(UnitListName(kind));
    // Every row is redrawn, because a coefficient weighs on all units of its kind. A missing list
    // ends the loop before it starts.
    for (uint32_t i = 0; units && i < units->Count(); ++i)
        sheet->ClearAndRepaintCell(col, static_cast<int32_t>(i));
}

void TFBUZPrehledJednotek::ChangeKoeficientByt(bool onLoad) {
    // While the record loads, its stored adjusted areas are kept; they are recomputed once the
    // user changes a coefficient or VXButton1Click reports one as changed.
    if (onLoad) return;
    RecomputeKind(TUnitKind::Flat);
}

void TFBUZPrehledJednotek::ChangeKoeficientNebyty(bool onLoad) {
    if (onLoad) return;
    RecomputeKind(TUnitKind::NonResidential);
}

void TFBUZPrehledJednotek::UnitChanged(TUnitKind kind, int32_t row) {
    TVXDataObject* d = Overview();
    TVXSheet* sheet = UnitSheet(kind);
    TVXDataObject* u = sheet->GetRowDataObject(row);
    // A row without a data object has nothing to compute.
    if (!d || !u) return;
    // Recomputes the one unit, where RecomputeKind goes through the whole list: an edit in row 3
    // redraws one cell of row 3.
    UpdateAdjustedArea(*d, *u, kind);
    sheet->ClearAndRepaintCell(kind == TUnitKind::Flat ? kFlatAreaCol : kSpaceAreaCol, row);
}

void TFBUZPrehledJednotek::BytySheetDataChanged(int32_t row, int32_t col) {
    UnitChanged(TUnitKind::Flat, row);
    // A new type brings its own coefficient, which is copied into the flat. The sheet has no
    // column for it, so no further cell needs redrawing.
    if (col != kTypeCol) return;
    if (TVXDataObject* flat = BytySheet->GetRowDataObject(row))
        (void)CopyTypeCoefficient(List("Typy bytu"), *flat);
}

void TFBUZPrehledJednotek::NebytySheetDataChanged(int32_t row, int32_t) {
    // The column is not looked at, so an edit of the number or floor recomputes the area as well.
    UnitChanged(TUnitKind::NonResidential, row);
}

// ---- types

void TFBUZPrehledJednotek::RepaintTypeColumn(TUnitKind kind) {
    TVXSheet* sheet = UnitSheet(kind);
    const TVXList* units = List(UnitListName(kind));
    // The type cells show text taken from the type list, so they go stale though the units
    // themselves did not change. Rows of the sheet and entries of the list share their index.
    for (uint32_t i = 0; units && i < units->Count(); ++i)
        sheet->ClearAndRepaintCell(kTypeCol, static_cast<int32_t>(i));
}

void TFBUZPrehledJednotek::TypyBytuSheetDataChanged() {
    // The changed column is not passed on, so the coefficients are copied to the flats after a
    // change of name or VAT rate too.
    TVXList* types = List("Typy bytu");
    TVXList* flats = List("Byty");
    // Goes through all flats, since several may share the changed type. Entries that are not data
    // objects are passed over.
    for (uint32_t i = 0; flats && i < flats->Count(); ++i)
        if (auto* flat = dynamic_cast<TVXDataObject*>(flats->GetItem(static_cast<uint16_t>(i))))
            (void)CopyTypeCoefficient(types, *flat);
    RepaintTypeColumn(TUnitKind::Flat);
}

void TFBUZPrehledJednotek::TypNebytuSheetDataChanged() {
    RepaintTypeColumn(TUnitKind::NonResidential);
}

void TFBUZPrehledJednotek::TypyGaraziSheetDataChanged() {
    // As with the spaces, a garage type has no coefficient to hand down, so redrawing the names is
    // enough.
    RepaintTypeColumn(TUnitKind::Garage);
}

void TFBUZPrehledJednotek::TypeInserted(TUnitKind kind, TVXDataObject* row) {
    if (!row) return;
    // Given as soon as the line exists, because units are tied to their type by this number and
    // TypeDeleted finds them by it. Renaming a type therefore does not break the tie.
    row->SetWord("Id", NextTypeId(List(UnitTypeListName(kind)), row));
}

void TFBUZPrehledJednotek::TypeDeleted(TUnitKind kind, TVXDataObject* row) {
    if (!row) return;
    // ClearUnitType takes the deleted Id out of the units and returns the rows it touched. If
    // flats 0 and 4 had the type, just those two cells are redrawn.
    TVXSheet* sheet = UnitSheet(kind);
    for (int32_t r : ClearUnitType(List(UnitListName(kind)), row->GetWord("Id")))
        sheet->ClearAndRepaintCell(kTypeCol, r);
}

void TFBUZPrehledJednotek::TypyBytuSheetLineInserted(TVXDataObject* row) {
    TypeInserted(TUnitKind::Flat, row);
}
void TFBUZPrehledJednotek::TypNebytuSheetLineInserted(TVXDataObject* row) {
    TypeInserted(TUnitKind::NonResidential, row);
}
void TFBUZPrehledJednotek::TypyGaraziSheetLineInserted(TVXDataObject* row) {
    TypeInserted(TUnitKind::Garage, row);
}
void TFBUZPrehledJednotek::TypyBytuSheetLineDeleted(TVXDataObject* row) {
    TypeDeleted(TUnitKind::Flat, row);
}
void TFBUZPrehledJednotek::TypNebytuSheetLineDeleted(TVXDataObject* row) {
    TypeDeleted(TUnitKind::NonResidential, row);
}
void TFBUZPrehledJednotek::TypyGaraziSheetLineDeleted(TVXDataObject* row) {
    TypeDeleted(TUnitKind::Garage, row);
}

void TFBUZPrehledJednotek::GarazeSheetLineInserted(TVXDataObject* row) {
    TVXDataObject* d = Overview();
    if (!d || !row) return;
    // Taken from the whole overview and set at insertion, so a garage has its index before any
    // other table can offer it.
    row->SetDword("Idx garaz", NextGarageIndex(*d));
}

// ---- choices

void TFBUZPrehledJednotek::BytySheetSelectionSetParams(int32_t col, SelItem** table) {
    // Built anew at each request, so types added or renamed a moment ago are in the choice.
    if (col == kTypeCol) *table = TypeChoiceTable(List("Typy bytu"));
    // The garages are listed on the third page but chosen on the first two, so both sheets read
    // the same "Garaze" list here.
    if (col == kFlatGarageCol) *table = GarageChoiceTable(List("Garaze"));
}

void TFBUZPrehledJednotek::NebytySheetSelectionSetParams(int32_t col, SelItem** table) {
    if (col == kTypeCol) *table = TypeChoiceTable(List("Typy nebytu"));
    if (col == kSpaceGarageCol) *table = GarageChoiceTable(List("Garaze"));
}

// The column needs no test: the type is the one choice column of the garage sheet.
void TFBUZPrehledJednotek::GarazeSheetSelectionSetParams(int32_t, SelItem** table) {
    *table = TypeChoiceTable(List("Typy garazi"));
}

// ---- transfer and import

void TFBUZPrehledJednotek::VXButton1Click() {
    TVXReview* review = GetControlReview(this);
    // The transfer works on the data of the whole review and not just on this frame's overview.
    // When it reports false the controls are left as they are.
    if (!review || !TransferCurrentState(review->ReviewData)) return;
    // The copied coefficients recompute the adjusted areas, kind by kind.
    for (TVXWinControl* c : std::initializer_list<TVXWinControl*>{VXDoubleEdit1, VXDoubleEdit2, VXDoubleEdit3,
                                                                  TypyBytuSheet, BytySheet})
        c->GetData();
    // One call per kind is enough, since the handler recomputes the kind as a whole. It follows
    // the GetData calls, so the coefficient edits already show the transferred values.
    VXDoubleEdit3->ChangeData(false);
    for (TVXWinControl* c : std::initializer_list<TVXWinControl*>{VXDoubleEdit4, VXDoubleEdit5, VXDoubleEdit6,
                                                                  TypNebytuSheet, NebytySheet})
        c->GetData();
    VXDoubleEdit6->ChangeData(false);
    for (TVXWinControl* c :
         std::initializer_list<TVXWinControl*>{VXDoubleEdit7, TypyGaraziSheet, GarazeSheet})
        c->GetData();
    VXDoubleEdit7->ChangeData(false);
    update();
}

// Kept apart from the file dialog, so a file can be read by its path alone. False means that no
// overview was bound or that the import failed, the latter after its message was shown.
bool TFBUZPrehledJednotek::LoadUnitsFile(const QString& path) {
    TVXDataObject* d = Overview();
    if (!d) return false;
    TVXString message;
    // QLocale() is the application's default locale, so the same file can be read differently
    // where a comma and where a point separates decimals.
    if (!ImportUnitsFile(path, *d, QLocale(), message)) {
        VXMessageBox(message, "Chyba"_vx, MB_OK | MB_ICONSTOP);
        return false;
    }
    // The import writes to the record directly, so the unit sheets have to be told to read their
    // lists again.
    for (TVXSheet* s : {BytySheet, NebytySheet, GarazeSheet})
        s->Refresh();
    // Reached after a successful import alone; a failed one does not mark the appraisal as
    // changed.
    MarkChanged();
    return true;
}

void TFBUZPrehledJednotek::VXButton2Click() {
    // The dialog object is kept between uses, so the file picked last time is cleared first.
    OpenDialog1->selectFile(QString());
    // The test for an empty list guards front() below, which must not be called on one.
    if (OpenDialog1->exec() != QDialog::Accepted || OpenDialog1->selectedFiles().isEmpty()) return;
    (void)LoadUnitsFile(OpenDialog1->selectedFiles().front());
}

namespace {

TVXFrame* CreateSection(TVXForm* owner, QWidget* parent, bool future) {
    auto* frame = new TFBUZPrehledJednotek(owner, parent);
    frame->setParent(parent);
    // Undoes the hide() from the constructor; the strip holds the import button, which both
    // sections offer.
    frame->VXPanel8->show();
    // The transfer from the current state makes sense just in the section created with future set,
    // so the other one hides its button.
    frame->VXButton1->setVisible(future);
    return frame;
}

} // namespace

TVXFrame* CreatePrehledJednotekSection(TVXForm* owner, QWidget* parent) {
    return CreateSection(owner, parent, false);
}

// Differs from CreatePrehledJednotekSection in one thing, the visible transfer button; the frame
// and its tables are the same.
TVXFrame* CreatePrehledJednotekBSSection(TVXForm* owner, QWidget* parent) {
    return CreateSection(owner, parent, true);
}
