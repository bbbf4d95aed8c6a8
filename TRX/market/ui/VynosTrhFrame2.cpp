/*
 * Builds an editing page that values income unit by unit, with one tab each for flats,
 * non-residential spaces and garages, and keeps its figures current. The slots are thin: each
 * passes a TGroup to shared methods, and Parts turns that into the list names, the total's item
 * and the widgets to work on. Edited rents are first converted or copied between records, then
 * Recalc prices the whole group, repaints the computed columns and stores the sum. The figures
 * live in the data object that Input binds on demand, so code that writes a record directly also
 * has to repaint the cells showing it.
 */
#include "VynosTrhFrame2.h"

#include "ConstructionShares.h"
#include "VXBasic.h"
#include "VXButton.h"
#include "VXDataObject.h"
#include "VXDoubleEdit.h"
#include "VXLabel.h"
#include "VXList.h"
#include "VXPageControl.h"
#include "VXSheet.h"
#include "VynosTrh.h"
#include "VynosTrhPanels.h"
#include "VynosTrhSheetHolder.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The literals hold Czech letters as UTF-8, so captions and References must be decoded this way;
// reading them as Latin-1 would garble the accented characters.
QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Positions in the unit sheets, which must match the order in which UnitColumns adds the columns.
// They hold for all three groups because the variants differ only in the order of columns 4 and 5
// and in what follows column 7.
constexpr int32_t kColPresent = 0, kColMN = 6, kColON = 7;

TGridColumn* Column(TVXSheet* sheet, const char* ref, const char* caption, int width, TGridColumnType type,
                    bool enabled = true, int decimals = -1) {
    return AddVynosColumn(sheet, ref, caption, width, type, enabled, decimals);
}

TVXLabel* Caption(QWidget* parent, TVXComponent* owner, const char* text, bool bold = true) {
    auto* l = new TVXLabel(parent, owner);
    l->SetText(U(text));
    if (bold) {
        // font() gives read access only, so a copy is changed and set back on the label.
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

// Each line is a band of areas with its coefficient. Both bounds are capped at 1,000,000 m2 and
// may not be negative; the coefficient gets neither limit.
void SizeColumns(TVXSheet* sheet) {
    // The size classes' bounds are areas, never negative.
    TGridColumn* from = Column(sheet, "Od", "od [m2]", 90, gctEdit);
    from->SetMaxValue(1000000);
    from->NonNegativeField = U("od");
    TGridColumn* to = Column(sheet, "Do", "do [m2]", 90, gctEdit);
    to->SetMaxValue(1000000);
    to->NonNegativeField = U("do");
    Column(sheet, "Hodnota", "koeficient", 90, gctEdit, true, 2);
}

// Column order matters here: TypeChanged looks for the usual rent at column 1, and the text shown
// for an empty occupancy is tied to column 2. In a type record "ON" holds the other costs, while
// in a unit record the same item name holds the yearly rent.
void TypeColumns(TVXSheet* sheet, const char* first, const char* otherCosts) {
    Column(sheet, "Nazev", first, 150, gctEdit, false);
    Column(sheet, "OC", "obvyklé nájemné [Kč/(m2*rok)]", 195, gctEdit, true, 2)->NonNegativeField =
        U("obvyklé nájemné");
    Column(sheet, "Procento pronajmuti", "procento pronajmutí [%]", 160, gctEdit, true, 2)->AllowedNaN = true;
    Column(sheet, "Naklady P", "údržba a správa [%]", 140, gctEdit, true, 2);
    TGridColumn* other = Column(sheet, "ON", otherCosts, 195, gctEdit, true, 2);
    other->NonNegativeField = U(otherCosts);
    // The field name drops the unit of measure that the caption carries: "ostatní náklady [Kč/m2]"
    // is cut at index 15 to "ostatní náklady". A caption without " [" gives -1 and stays whole.
    if (const qsizetype unit = other->NonNegativeField.indexOf(QLatin1String(" [")); unit > 0)
        other->NonNegativeField.truncate(unit);
    Column(sheet, "Urok", "míra kapitalizace [%]", 150, gctEdit, true, 2);
}

// The unit columns; garages have no area coefficient and their area is the plain one.
void UnitColumns(TVXSheet* sheet, bool flats, bool garages, const char* number, const char* type) {
    Column(sheet, "Present", "ocenit", 50, gctCheck);
    Column(sheet, "Objekt", "objekt", 90, gctEdit, false);
    Column(sheet, "Cislo", number, 80, gctEdit, false);
    Column(sheet, "Podlazi", "podlaží", 60, gctEdit, false);
    const char* area = garages ? "Plocha" : "Upravena plocha";
    // Flats show the area before the type, the other groups the type before the area. Either way
    // the two fill columns 4 and 5, which keeps the monthly rent at 6 and the yearly rent at 7.
    if (flats) {
        Column(sheet, area, "plocha", 70, gctEdit, false, 2);
        Column(sheet, "Typ prostoru", type, 130, gctSelection, false)->SelEraseData = true;
    } else {
        Column(sheet, "Typ prostoru", type, 130, gctSelection, false)->SelEraseData = true;
        Column(sheet, area, "plocha", 70, gctEdit, false, 2);
    }
    // The rents typed are never negative.
    Column(sheet, "MN", "měsíční nájemné", 100, gctEdit, true, 2)->NonNegativeField = U("měsíční nájemné");
    Column(sheet, "ON", "roční nájemné", 100, gctEdit, true, 2)->NonNegativeField = U("roční nájemné");
    // Without this column the garage sheet is one column shorter and its rent moves up to column
    // 8, so code that walks the computed columns has to ask the sheet for its column count.
    if (!garages) Column(sheet, "KV", "koeficient", 70, gctEdit, false, 2);
    Column(sheet, "Najem", "nájem", 90, gctEdit, false, 2);
    Column(sheet, "RC", "repr. cena", 100, gctEdit, false, 2);
    Column(sheet, "Naklady", "náklady", 90, gctEdit, false, 2);
    Column(sheet, "Zisk", "zisk", 90, gctEdit, false, 2);
    Column(sheet, "CV", "výnosová hodnota", 110, gctEdit, false, 0)->AllowedNaN = true;
}

} // namespace

// Widgets are created first and handlers attached afterwards, since the handlers go through Parts,
// which reads the sheet and total pointers set here. The order of the addTab calls fixes both the
// tab order and the numbers in the scroll box names.
TFVynosTrhFrame2::TFVynosTrhFrame2(TVXComponent* owner, QWidget* parent) : TVXMainFrame(owner, parent) {
    setObjectName("FVynosTrhFrame2");
    Loaded();
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    VXPageControl1 = new TVXPageControl(this, this);
    VXPageControl1->setObjectName("VXPageControl1");
    top->addWidget(VXPageControl1);

    int tab = 0;
    auto addTab = [&](const char* caption) {
        QScrollArea* box =
            MakeVynosScrollTab(this, VXPageControl1, U(caption), QStringLiteral("VXScrollBox%1").arg(++tab));
        auto* stack = new QVBoxLayout(ScrollContent(box));
        // Keeps the page at least as large as its contents need, so a small window scrolls instead
        // of squeezing the sheets together.
        stack->setSizeConstraint(QLayout::SetMinimumSize);
        stack->setContentsMargins(4, 4, 4, 4);
        stack->setSpacing(4);
        return stack;
    };
    // Creates a sheet bound to a list by its Reference. With fixedRows set the user cannot insert
    // lines; only the two size coefficient sheets leave it off.
    auto sheet = [this](QVBoxLayout* stack, const char* name, const char* ref, bool fixedRows) {
        auto* s = new TVXSheet(stack->parentWidget(), this);
        s->setObjectName(name);
        s->Reference = U(ref);
        if (fixedRows) s->OnCanInsertLine = [this](TVXSheet*, int32_t, bool& can) { DisableInsertLine(can); };
        // The layout receives the holder that HoldSheet returns, not the sheet itself; the sheet
        // pointer is still what the caller keeps.
        stack->addWidget(HoldSheet(s));
        return s;
    };
    // The button members are passed by reference because they are assigned here. Their numbers do
    // not follow the tabs: flats use Button1 and VXButton3, spaces VXButton1 and VXButton4,
    // garages VXButton2 and VXButton5.
    auto buttons = [this](QVBoxLayout* stack, TVXButton*& all, const char* allName, TVXButton*& recalc,
                          const char* recalcName) {
        auto* row = new QHBoxLayout();
        all = new TVXButton(stack->parentWidget(), this);
        all->setObjectName(allName);
        all->setText(U("Ocenit vše"));
        recalc = new TVXButton(stack->parentWidget(), this);
        recalc->setObjectName(recalcName);
        recalc->setText(U("Přepočíst tabulku výnosové hodnoty"));
        row->addWidget(all);
        row->addWidget(recalc);
        row->addStretch(1);
        stack->addLayout(row);
        stack->addWidget(Caption(stack->parentWidget(), this,
                                 "Legenda:: měsíční nájemné - nájemné za celý prostor v Kč/měsíc", false));
        stack->addWidget(Caption(stack->parentWidget(), this,
                                 "roční nájemné - jednotkové obvyklé nájemné v Kč/(m2*rok)", false));
    };
    // The item named here must be the one Parts gives as Total for the same group, because Recalc
    // writes that item and then has this field read it. The field is disabled, so the sum is not
    // typed over.
    auto total = [this](QVBoxLayout* stack, const char* name, const char* item) {
        auto* row = new QHBoxLayout();
        row->addWidget(Caption(stack->parentWidget(), this, "Celková výnosová hodnota:"));
        auto* e = new TVXDoubleEdit(stack->parentWidget(), this);
        e->setObjectName(name);
        e->Reference = U(item);
        e->DecimalPlaces = 0;
        e->allowedNaN = true;
        e->setEnabled(false);
        e->setFixedWidth(150);
        row->addWidget(e);
        row->addWidget(Caption(stack->parentWidget(), this, "Kč", false));
        row->addStretch(1);
        stack->addLayout(row);
        return e;
    };

    QVBoxLayout* flats = addTab("Bytové prostory");
    flats->addWidget(Caption(flats->parentWidget(), this, "Definice koeficientů velikosti"));
    BytyVelikostSheet = sheet(flats, "BytyVelikostSheet", "Koef byty velikost", false);
    SizeColumns(BytyVelikostSheet);
    flats->addWidget(Caption(flats->parentWidget(), this, "Oceňované bytové prostory"));
    BytySheet = sheet(flats, "BytySheet", "Přehled jednotek.Byty", true);
    UnitColumns(BytySheet, true, false, "číslo bytu", "typ bytu");
    buttons(flats, Button1, "Button1", VXButton3, "VXButton3");
    flats->addWidget(Caption(flats->parentWidget(), this, "Typy bytů:"));
    VXSheet2 = sheet(flats, "VXSheet2", "Přehled jednotek.Typy bytu", true);
    TypeColumns(VXSheet2, "Typy prostor", "ostatní náklady [Kč/(m2*rok)]");
    VXDoubleEdit1 = total(flats, "VXDoubleEdit1", "CVB");
    flats->addStretch(1);

    QVBoxLayout* spaces = addTab("Nebytové prostory");
    spaces->addWidget(Caption(spaces->parentWidget(), this, "Typy nebytových prostor:"));
    TypyNebytuSheet = sheet(spaces, "TypyNebytuSheet", "Přehled jednotek.Typy nebytu", true);
    TypeColumns(TypyNebytuSheet, "Typy prostor", "ostatní náklady [Kč/m2]");
    spaces->addWidget(Caption(spaces->parentWidget(), this, "Oceňované nebytové prostory"));
    NebytySheet = sheet(spaces, "NebytySheet", "Přehled jednotek.Nebyty", true);
    UnitColumns(NebytySheet, false, false, "č. jednotky", "typ prostoru");
    buttons(spaces, VXButton1, "VXButton1", VXButton4, "VXButton4");
    spaces->addWidget(Caption(spaces->parentWidget(), this, "Definice koeficientů velikosti"));
    NebytyVelikostSheet = sheet(spaces, "NebytyVelikostSheet", "Koef nebyty velikost", false);
    SizeColumns(NebytyVelikostSheet);
    VXDoubleEdit2 = total(spaces, "VXDoubleEdit2", "CVN");
    spaces->addStretch(1);

    QVBoxLayout* garages = addTab("Garáže a garážová stání");
    garages->addWidget(Caption(garages->parentWidget(), this, "Typy garáží:"));
    TypyGaraziSheet = sheet(garages, "TypyGaraziSheet", "Přehled jednotek.Typy garazi", true);
    TypeColumns(TypyGaraziSheet, "Typy garáží", "ostatní náklady [Kč/m2]");
    garages->addWidget(Caption(garages->parentWidget(), this, "Oceňované garáže a garážová stání:"));
    GarazeSheet = sheet(garages, "GarazeSheet", "Přehled jednotek.Garaze", true);
    UnitColumns(GarazeSheet, false, true, "č. garáže", "typ garáže");
    buttons(garages, VXButton2, "VXButton2", VXButton5, "VXButton5");
    VXDoubleEdit3 = total(garages, "VXDoubleEdit3", "CVG");
    garages->addStretch(1);

    // Set once the columns stand: the sheet types its columns at its first layout.
    for (TVXSheet* s : {BytySheet, VXSheet2, TypyNebytuSheet, NebytySheet, TypyGaraziSheet, GarazeSheet})
        s->SetShowExtraLine(false);

    // A type whose occupancy is not given asks for it.
    for (TVXSheet* types : {VXSheet2, TypyNebytuSheet, TypyGaraziSheet})
        types->OnCellSetText = [](void*, int32_t, int32_t col, const QString&, QString& text) {
            // Only the displayed text is replaced; the occupancy in the type record stays empty.
            if (col == 2 && text.isEmpty()) text = U("spočítat");
        };

    // The size sheets drop the row and column, as a change to a band can affect any unit of the
    // group and the whole group is priced again.
    BytyVelikostSheet->OnDataChanged = [this](TVXSheet*, int32_t, int32_t, const QString&) {
        BytyVelikostSheetDataChanged();
    };
    NebytyVelikostSheet->OnDataChanged = [this](TVXSheet*, int32_t, int32_t, const QString&) {
        NebytyVelikostSheetDataChanged();
    };
    BytySheet->OnDataChanged = [this](TVXSheet*, int32_t r, int32_t c, const QString&) {
        BytySheetDataChanged(r, c);
    };
    NebytySheet->OnDataChanged = [this](TVXSheet*, int32_t r, int32_t c, const QString&) {
        NebytySheetDataChanged(r, c);
    };
    GarazeSheet->OnDataChanged = [this](TVXSheet*, int32_t r, int32_t c, const QString&) {
        GarazeSheetDataChanged(r, c);
    };
    VXSheet2->OnDataChanged = [this](TVXSheet*, int32_t r, int32_t c, const QString&) {
        VXSheet2DataChanged(r, c);
    };
    TypyNebytuSheet->OnDataChanged = [this](TVXSheet*, int32_t r, int32_t c, const QString&) {
        TypyNebytuSheetDataChanged(r, c);
    };
    TypyGaraziSheet->OnDataChanged = [this](TVXSheet*, int32_t r, int32_t c, const QString&) {
        TypyGaraziSheetDataChanged(r, c);
    };
    // The cell position is ignored: a unit sheet has a single selection column, and its choices
    // are the same for every row.
    BytySheet->OnSelectionSetParams = [this](void*, int32_t, int32_t, const QString&, SelItem** t) {
        BytySheetSelectionSetParams(t);
    };
    NebytySheet->OnSelectionSetParams = [this](void*, int32_t, int32_t, const QString&, SelItem** t) {
        NebytySheetSelectionSetParams(t);
    };
    GarazeSheet->OnSelectionSetParams = [this](void*, int32_t, int32_t, const QString&, SelItem** t) {
        GarazeSheetSelectionSetParams(t);
    };
    VXButton3->OnClick = [this](TVXButton*) { VXButton3Click(); };
    VXButton4->OnClick = [this](TVXButton*) { VXButton4Click(); };
    VXButton5->OnClick = [this](TVXButton*) { VXButton5Click(); };
    Button1->OnClick = [this](TVXButton*) { Button1Click(); };
    VXButton1->OnClick = [this](TVXButton*) { VXButton1Click(); };
    VXButton2->OnClick = [this](TVXButton*) { VXButton2Click(); };

    FinishLoading();
}

// Single place where a group's names and widgets are tied together. Units and Types are lists
// inside the overview object, whereas Sizes and Total belong to the input object itself. The
// widget pointers are copied at the call, so it is usable only once the constructor has created
// them.
TFVynosTrhFrame2::TGroupParts TFVynosTrhFrame2::Parts(TGroup group) const {
    switch (group) {
    case gByty:
        return {"Byty", "Typy bytu", "Koef byty velikost", "CVB", BytySheet, VXDoubleEdit1};
    case gNebyty:
        return {"Nebyty", "Typy nebytu", "Koef nebyty velikost", "CVN", NebytySheet, VXDoubleEdit2};
    default:
        // Garages have no size coefficients; the null name makes Recalc pass a null list instead
        // of looking one up.
        return {"Garaze", "Typy garazi", nullptr, "CVG", GarazeSheet, VXDoubleEdit3};
    }
}

// Binds at first use, so a method may run before anything else has attached the data. The result
// can still be null after the attempt, and callers have to test it.
TVXDataObject* TFVynosTrhFrame2::Input() {
    if (!DataObject) Bind(false);
    return DataObject;
}

TVXDataObject* TFVynosTrhFrame2::Overview() {
    TVXDataObject* in = Input();
    return in ? in->GetDataObject("Přehled jednotek"_vx.c_str()) : nullptr;
}

// Looks the list up afresh at each call and gives null when there is no input or no overview, so
// callers need no separate check before asking.
TVXList* TFVynosTrhFrame2::List(const char* item) {
    TVXDataObject* overview = Overview();
    return overview ? overview->GetList(item) : nullptr;
}

// Prices all units of the group at once, then brings the screen in line. Without an input object
// it does nothing.
void TFVynosTrhFrame2::Recalc(TGroup group) {
    TVXDataObject* in = Input();
    if (!in) return;
    const TGroupParts p = Parts(group);
    const double sum = PriceUnitGroup(List(p.Units), List(p.Types), p.Sizes ? in->GetList(p.Sizes) : nullptr,
                                      group == gGaraze);
    TVXSheet* sheet = p.UnitSheet;
    // Repainting starts right after the yearly rent, at column 8, because the columns before it
    // are not results of the pricing. A caller that changes column 7 must repaint that cell
    // itself. List index and sheet row are taken to be the same number.
    for (int32_t row = 0, n = ListCount(List(p.Units)); row < n; ++row)
        for (int32_t col = kColON + 1; col < sheet->GetColCnt(); ++col)
            sheet->ClearAndRepaintCell(col, row);
    // The sum has to be stored before the field reads it, otherwise the old total would stay on
    // screen.
    in->SetDouble(p.Total, sum);
    p.TotalEdit->GetData();
}

void TFVynosTrhFrame2::RecalcByty() {
    Recalc(gByty);
}
void TFVynosTrhFrame2::RecalcNebyty() {
    Recalc(gNebyty);
}
void TFVynosTrhFrame2::RecalcGaraze() {
    Recalc(gGaraze);
}

void TFVynosTrhFrame2::BytyVelikostSheetDataChanged() {
    RecalcByty();
}
void TFVynosTrhFrame2::NebytyVelikostSheetDataChanged() {
    RecalcNebyty();
}

// A new monthly rent for the whole unit is converted to the yearly rent per m2 before pricing.
// Edits in other columns, the yearly rent included, skip the conversion and go straight to Recalc.
void TFVynosTrhFrame2::UnitChanged(TGroup group, int32_t row, int32_t col) {
    const TGroupParts p = Parts(group);
    TVXDataObject* unit =
        col == kColMN && Overview() ? ListRecord(List(p.Units), static_cast<uint16_t>(row)) : nullptr;
    // The row is tested here as well because the cast above turns a negative number into a large
    // index, -1 into 65535.
    if (unit && row >= 0) {
        const double area = unit->GetDouble(group == gGaraze ? "Plocha" : "Upravena plocha");
        // A missing or practically zero area cannot be divided by, so the yearly rent then keeps
        // its previous value. Garages use their plain area, the other groups the adjusted one.
        if (!std::isnan(area) && std::fabs(area) > 0.005) {
            const double monthly = unit->GetDouble("MN");
            // For example, 15,000 Kč a month for 75 m2 gives 15,000 / 75 * 12 = 2,400 Kč per m2
            // and year. An empty monthly rent counts as 0 and so sets the yearly rent to 0.
            unit->SetDouble("ON", (std::isnan(monthly) ? 0.0 : monthly) / area * 12);
            p.UnitSheet->ClearAndRepaintCell(kColON, row);
        }
    }
    Recalc(group);
}

void TFVynosTrhFrame2::BytySheetDataChanged(int32_t row, int32_t col) {
    UnitChanged(gByty, row, col);
}
void TFVynosTrhFrame2::NebytySheetDataChanged(int32_t row, int32_t col) {
    UnitChanged(gNebyty, row, col);
}
void TFVynosTrhFrame2::GarazeSheetDataChanged(int32_t row, int32_t col) {
    UnitChanged(gGaraze, row, col);
}

// Column 1 is the type's usual rent; changing it overwrites the rent of the units of that type.
// Changes to the other columns leave the unit rents alone, but the group is priced again in every
// case.
void TFVynosTrhFrame2::TypeChanged(TGroup group, TVXSheet* types, int32_t row, int32_t col) {
    TVXDataObject* type = col == 1 && Overview() ? types->GetRowDataObject(row) : nullptr;
    if (type) RentOfType(group, *type);
    Recalc(group);
}

void TFVynosTrhFrame2::VXSheet2DataChanged(int32_t row, int32_t col) {
    TypeChanged(gByty, VXSheet2, row, col);
}
void TFVynosTrhFrame2::TypyNebytuSheetDataChanged(int32_t row, int32_t col) {
    TypeChanged(gNebyty, TypyNebytuSheet, row, col);
}
void TFVynosTrhFrame2::TypyGaraziSheetDataChanged(int32_t row, int32_t col) {
    TypeChanged(gGaraze, TypyGaraziSheet, row, col);
}

// Copies the type's usual rent into each unit whose "Typ prostoru" equals the type's Id, replacing
// a yearly rent typed there. With Id 3 and a rent of 2,400, units of type 3 get 2,400 and the rest
// keep theirs. It does not price anything; both callers run Recalc afterwards.
void TFVynosTrhFrame2::RentOfType(TGroup group, TVXDataObject& type) {
    const TGroupParts p = Parts(group);
    TVXList* units = List(p.Units);
    for (uint16_t i = 0, n = ListCount(units); i < n; ++i)
        if (TVXDataObject* unit = ListRecord(units, i);
            unit && unit->GetWord("Typ prostoru") == type.GetWord("Id")) {
            unit->SetDouble("ON", type.GetDouble("OC"));
            p.UnitSheet->ClearAndRepaintCell(kColON, i);
        }
}

// Resets yearly rents to the usual rents of their types, discarding individual edits. Units whose
// type matches no row keep their rent. Pricing runs once after the loop, not once per type.
void TFVynosTrhFrame2::UsualRentsFromTypes(TGroup group) {
    const TGroupParts p = Parts(group);
    TVXList* types = List(p.Types);
    for (uint16_t t = 0, nt = ListCount(types); t < nt; ++t)
        if (TVXDataObject* type = ListRecord(types, t)) RentOfType(group, *type);
    Recalc(group);
}

void TFVynosTrhFrame2::VXButton3Click() {
    UsualRentsFromTypes(gByty);
}
void TFVynosTrhFrame2::VXButton4Click() {
    UsualRentsFromTypes(gNebyty);
}
void TFVynosTrhFrame2::VXButton5Click() {
    UsualRentsFromTypes(gGaraze);
}

void TFVynosTrhFrame2::ValueAll(TGroup group) {
    const TGroupParts p = Parts(group);
    TVXList* units = List(p.Units);
    for (uint16_t i = 0, n = ListCount(units); i < n; ++i)
        if (TVXDataObject* unit = ListRecord(units, i)) {
            unit->SetBool("Present", true);
            // The flag is written to the record behind the sheet's back, so the check box cell
            // needs its own repaint.
            p.UnitSheet->ClearAndRepaintCell(kColPresent, i);
        }
}

void TFVynosTrhFrame2::Button1Click() {
    ValueAll(gByty);
}
void TFVynosTrhFrame2::VXButton1Click() {
    ValueAll(gNebyty);
}
void TFVynosTrhFrame2::VXButton2Click() {
    ValueAll(gGaraze);
}

// Offers the group's types as choices keyed by Id, the same value that RentOfType compares with
// the unit's "Typ prostoru". The list is rebuilt at each request, so renamed types show up with
// their current names.
void TFVynosTrhFrame2::TypeChoice(TGroup group, SelItem** table) {
    TVXList* types = List(Parts(group).Types);
    const uint16_t n = ListCount(types);
    // The sheet's column frees the table; the captions stay with the type rows.
    auto* items = new SelItem[n + 1];
    // Counts the entries actually filled, apart from the list index, so that a missing record
    // leaves no gap in the table.
    uint16_t k = 0;
    for (uint16_t i = 0; i < n; ++i)
        if (TVXDataObject* type = ListRecord(types, i))
            items[k++] =
                SelItem{type->GetWord("Id"), type->GetString("Nazev").c_str(), nullptr, SEL_NO_IMAGE};
    // The end mark goes right after the last filled entry, for which the array has one extra
    // place. With no types at all it is the only entry.
    items[k] = SelItem{SEL_END, nullptr, nullptr, SEL_NO_IMAGE};
    *table = items;
}

void TFVynosTrhFrame2::BytySheetSelectionSetParams(SelItem** table) {
    TypeChoice(gByty, table);
}
void TFVynosTrhFrame2::NebytySheetSelectionSetParams(SelItem** table) {
    TypeChoice(gNebyty, table);
}
void TFVynosTrhFrame2::GarazeSheetSelectionSetParams(SelItem** table) {
    TypeChoice(gGaraze, table);
}

// Refuses the insertion whatever the flag held before. The sheets built with fixedRows share this
// answer, so their units and types can be edited here but not added.
void TFVynosTrhFrame2::DisableInsertLine(bool& can) {
    can = false;
}
