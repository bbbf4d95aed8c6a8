// The tab "Jednotky" of the cost-method frame: the flats, non-residential spaces and garages of
// the linked units overview with their cost values, "Přepočítat", and the sheet of other
// structures.

#include "BUZVecnaFrame.h"

#include "Review.h"
#include "Rounding.h"
#include "SheetColumns.h"
#include "UnitCostValues.h"
#include "UnitsOverview.h"
#include "VXButton.h"
#include "VXConfig.h"
#include "VXDataObject.h"
#include "VXPageControl.h"
#include "VXSheet.h"
#include "WindowHelpers.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace {

// Columns of the unit sheets that carry logic: the flats' numbers, the others one lower.
struct TUnitColumns {
    // The fields follow the items JRC, RC, Opotrebeni, VHB, Rozestavenost and VHS, in that order.
    int32_t price, cost, wear, future, progress, current;
};
// Positions count from zero in the order in which BuildUnitSheet adds the columns. JRC comes
// seventh on the flats' sheet, hence 6; the other sheets have no "Kategorie", so there it is 5. A
// column added or moved in BuildUnitSheet must be followed here, or edits would trigger the wrong
// step.
constexpr TUnitColumns kFlatColumns{6, 7, 8, 9, 10, 11};
constexpr TUnitColumns kOtherColumns{5, 6, 7, 8, 9, 10};

// Non-residential spaces and garages share one layout, so whatever is not a flat gets the second
// set.
const TUnitColumns& ColumnsOf(TUnitKind kind) {
    return kind == TUnitKind::Flat ? kFlatColumns : kOtherColumns;
}

TGridColumn* UnitColumn(TVXSheet* sheet, const char* item, const char* caption, int width, bool readOnly,
                        int decimals = -1, TGridColumnType type = gctAuto) {
    TGridColumn* c = AddFittedSheetColumn(sheet, item, caption, width, type, decimals);
    c->Enabled = !readOnly;
    return c;
}

// A sheet binds by a dotted path that starts at the frame's record, passes through the overview
// and ends at the list of the given kind.
TVXString UnitsPath(TUnitKind kind) {
    TVXString path = "Přehled jednotek."_vx;
    path += UnitListName(kind);
    return path;
}

} // namespace

// Must run before BindUnitEvents, which dereferences the three sheets and the button created here.
void TFBUZVecnaFrame::BuildJednotky() {
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName("TabSheet2");
    auto* v = new QVBoxLayout(TabSheet2);
    v->setContentsMargins(4, 4, 4, 4);
    auto* line = new QHBoxLayout;
    VXButton7 = new TVXButton(TabSheet2, this);
    VXButton7->setObjectName("VXButton7");
    VXButton7->setText(QString::fromUtf8("Přepočítat"));
    line->addWidget(VXButton7);
    line->addStretch(1);
    v->addLayout(line);
    VXPageControl2 = new TVXPageControl(TabSheet2, this);
    VXPageControl2->setObjectName("VXPageControl2");
    // The addresses of the members are kept so that the loop can assign them. The order has to
    // match the captions, the object names in BuildUnitSheet and the values of TUnitKind, because
    // the index is cast to that type.
    TVXSheet** sheets[3] = {&BytySheet, &NebytySheet, &VXSheet1};
    const char* captions[3] = {"Bytové prostory", "Nebytové prostory", "Garáže a garážová stání"};
    for (int32_t i = 0; i < 3; ++i) {
        auto* page = new QWidget;
        auto* pv = new QVBoxLayout(page);
        pv->setContentsMargins(2, 2, 2, 2);
        *sheets[i] = BuildUnitSheet(page, i);
        // SheetHolder moves the sheet from the page into a holder of fixed size; the alignment and
        // the stretch below keep it in the top left corner.
        pv->addWidget(SheetHolder(*sheets[i], page), 0, Qt::AlignLeft | Qt::AlignTop);
        pv->addStretch(1);
        VXPageControl2->AddPage(page, QString::fromUtf8(captions[i]));
    }
    v->addWidget(VXPageControl2, 1);
    VXPageControl1->AddPage(TabSheet2, QString::fromUtf8("Jednotky"));
}

// The three editable columns, JRC, Opotrebeni and Rozestavenost, are the ones UnitRowChanged
// reacts to; the rest is shown read-only because it comes from the overview or is computed.
TVXSheet* TFBUZVecnaFrame::BuildUnitSheet(QWidget* parent, int32_t index) {
    const auto kind = static_cast<TUnitKind>(index);
    static const char* const names[3] = {"BytySheet", "NebytySheet", "VXSheet1"};
    auto* sheet = new TVXSheet(parent, this);
    sheet->setObjectName(names[index]);
    sheet->Reference = QString::fromUtf8(VXToUtf8(UnitsPath(kind)).c_str());
    sheet->ExtraLineShown = false;
    const bool flat = kind == TUnitKind::Flat;
    UnitColumn(sheet, "Objekt", "objekt", 60, true);
    UnitColumn(sheet, "Cislo", flat ? "číslo bytu" : "číslo jednotky", 70, true);
    UnitColumn(sheet, "Podlazi", "podlaží", 55, true);
    // Garages show their plain area and the other kinds the adjusted one, under the same caption.
    UnitColumn(sheet, kind == TUnitKind::Garage ? "Plocha" : "Upravena plocha", "plocha", 70, true, 2);
    UnitColumn(sheet, "Typ prostoru", "typ prostoru", 120, true, -1, gctSelection);
    // This single extra column is why the later positions differ by one between the two layouts.
    if (flat) UnitColumn(sheet, "Kategorie", "kategorie", 70, true);
    VXNonNegativeColumn(UnitColumn(sheet, "JRC", "jednotková cena", 95, false));
    UnitColumn(sheet, "RC", "reprodukční cena", 105, true);
    TGridColumn* wear = UnitColumn(sheet, "Opotrebeni", "opotřebení", 75, false, 2);
    if (flat) wear->SetMaxValue(100);
    UnitColumn(sheet, "VHB", "věcná hodnota BS", 110, true);
    UnitColumn(sheet, "Rozestavenost", "rozestavěnost", 90, false, 2);
    // Nothing recomputes from the current value: it stays the computed one in every sheet.
    UnitColumn(sheet, "VHS", "věcná hodnota SS", 110, true);
    return sheet;
}

// Needs the unit sheets and the sheet of other structures to exist already, as it assigns handlers
// on all of them.
void TFBUZVecnaFrame::BindUnitEvents() {
    BytySheet->OnDataChanged = [this](TVXSheet*, int32_t r, int32_t c, const QString&) {
        BytySheetDataChanged(r, c);
    };
    NebytySheet->OnDataChanged = [this](TVXSheet*, int32_t r, int32_t c, const QString&) {
        NebytySheetDataChanged(r, c);
    };
    VXSheet1->OnDataChanged = [this](TVXSheet*, int32_t r, int32_t c, const QString&) {
        VXSheet1DataChanged(r, c);
    };
    BytySheet->OnSelectionSetParams = [this](void*, int32_t, int32_t c, const QString&, SelItem** t) {
        BytySheetSelectionSetParams(c, t);
    };
    NebytySheet->OnSelectionSetParams = [this](void*, int32_t, int32_t c, const QString&, SelItem** t) {
        NebytySheetSelectionSetParams(c, t);
    };
    VXSheet1->OnSelectionSetParams = [this](void*, int32_t, int32_t c, const QString&, SelItem** t) {
        VXSheet1SelectionSetParams(c, t);
    };
    VXButton7->OnClick = [this](TVXButton*) { VXButton7Click(); };
    OstatniSheet->OnEditControlEnable = [this](void*, int32_t, int32_t c, const QString&,
                                               eEnableCell& state) {
        // The handler answers 0 for an editable cell, which is translated here into the sheet's
        // own enumeration.
        state = OstatniSheetEditControlEnable(c) == 0 ? ecEnabled : ecDisabled;
    };
    OstatniSheet->OnDataChanged = [this](TVXSheet*, int32_t r, int32_t c, const QString&) {
        OstatniSheetDataChanged(r, c);
    };
}

// Without progress there is only one value to show, so the future value drops the "BS" from its
// caption and the progress and current value columns disappear. They are hidden, not removed,
// which keeps the column positions valid.
void TFBUZVecnaFrame::ShowUnitProgress(bool shown) {
    for (TVXSheet* sheet : {BytySheet, NebytySheet, VXSheet1}) {
        // Garages may ask for the non-residential layout because ColumnsOf returns the same one
        // for both.
        const TUnitColumns& c = ColumnsOf(sheet == BytySheet ? TUnitKind::Flat : TUnitKind::NonResidential);
        if (TGridColumn* future = sheet->Columns.GetItem(c.future))
            future->SetCaption(QString::fromUtf8(shown ? "věcná hodnota BS" : "věcná hodnota"));
        for (int32_t col : {c.progress, c.current})
            if (TGridColumn* column = sheet->Columns.GetItem(col)) column->SetVisible(shown);
    }
}

// Recomputes one row from the edited column onwards and repaints just the cells that depend on it.
// Column 8 is the wear on the flats' sheet, so an edit there runs the Wear step and repaints 9 and
// 11; on the other sheets column 8 is the future value and the method returns without doing
// anything.
void TFBUZVecnaFrame::UnitRowChanged(TVXSheet* sheet, int32_t index, int32_t row, int32_t col) {
    const auto kind = static_cast<TUnitKind>(index);
    const TUnitColumns& c = ColumnsOf(kind);
    TVXDataObject* unit = sheet->GetRowDataObject(row);
    if (!unit) return;
    std::vector<int32_t> repaint;
    if (col == c.price) {
        RecomputeUnitRow(*unit, kind, TUnitCostStep::UnitPrice, HasProgress);
        repaint = {c.cost, c.wear, c.future, c.current};
    } else if (col == c.wear) {
        RecomputeUnitRow(*unit, kind, TUnitCostStep::Wear, HasProgress);
        repaint = {c.future, c.current};
    } else if (col == c.progress) {
        RecomputeUnitRow(*unit, kind, TUnitCostStep::Progress, HasProgress);
        repaint = {c.current};
    } else {
        // Other columns feed no cost value, so there is nothing to recompute or repaint.
        return;
    }
    // The new values were written to the record behind the sheet's back, so the cells have to be
    // drawn again.
    for (int32_t cell : repaint)
        sheet->ClearAndRepaintCell(cell, row);
}

void TFBUZVecnaFrame::BytySheetDataChanged(int32_t row, int32_t col) {
    UnitRowChanged(BytySheet, 0, row, col);
}

void TFBUZVecnaFrame::NebytySheetDataChanged(int32_t row, int32_t col) {
    UnitRowChanged(NebytySheet, 1, row, col);
}

void TFBUZVecnaFrame::VXSheet1DataChanged(int32_t row, int32_t col) {
    UnitRowChanged(VXSheet1, 2, row, col);
}

namespace {

// The table is assigned in every case; without a record or an overview the choice is built from a
// null list.
void TypeTable(TVXDataObject* record, TUnitKind kind, SelItem** table) {
    TVXDataObject* overview = record ? record->GetDataObject("Přehled jednotek"_vx.c_str()) : nullptr;
    *table = TypeChoiceTable(overview ? overview->GetList(UnitTypeListName(kind)) : nullptr);
}

} // namespace

// The column can be ignored here and in the two handlers below, since "Typ prostoru" is the only
// selection column of a unit sheet.
void TFBUZVecnaFrame::BytySheetSelectionSetParams(int32_t, SelItem** table) {
    TypeTable(DataObject, TUnitKind::Flat, table);
}

void TFBUZVecnaFrame::NebytySheetSelectionSetParams(int32_t, SelItem** table) {
    TypeTable(DataObject, TUnitKind::NonResidential, table);
}

void TFBUZVecnaFrame::VXSheet1SelectionSetParams(int32_t, SelItem** table) {
    TypeTable(DataObject, TUnitKind::Garage, table);
}

// Collects the building's figures, spreads its reproduction cost over the units of the overview
// and then shows the result. Without a linked overview nothing happens.
void TFBUZVecnaFrame::VXButton7Click() {
    TVXDataObject* in = DataObject;
    TVXDataObject* overview = in ? in->GetDataObject("Přehled jednotek"_vx.c_str()) : nullptr;
    if (!overview) return;
    TUnitSpread spread;
    spread.Mode = in->GetDword("Typ_vypoctuBD");
    TVXReview* review = GetControlReview(this);
    // The appraisal's totals follow the building's latest computation only once the appraisal is
    // summed, as its status line does; a total the valuer keeps typed stays as typed.
    if (review) delete review->GetSummaryData();
    // Read only after the summary above has run, so that the total is current; with no review the
    // cost to spread is 0.
    spread.ReproductionCost = review ? review->ReviewData.GetDouble(ReproductionItem.c_str()) : 0.0;
    spread.UnitPriceM2 = in->GetDouble("Jedn_cenaM2");
    spread.Wear = in->GetDouble("Opotrebeni.Opotrebeni");
    spread.Progress = in->GetDouble("Rozestavenost");
    spread.HasProgress = HasProgress;
    SpreadReproductionCost(*overview, spread);
    // The spread changes records of all three lists, so every sheet is redrawn before the change
    // is announced.
    for (TVXSheet* sheet : {BytySheet, NebytySheet, VXSheet1})
        sheet->Refresh();
    AfterChange();
}

// Columns 7 and 9, counted from zero, are RC and VH, the computed amounts of the sheet; 1 locks
// the cell.
uint8_t TFBUZVecnaFrame::OstatniSheetEditControlEnable(int32_t col) {
    return col == 7 || col == 9 ? 1 : 0;
}

void TFBUZVecnaFrame::OstatniSheetDataChanged(int32_t row, int32_t col) {
    TVXDataObject* r = OstatniSheet->GetRowDataObject(row);
    if (!r) return;
    // Column 6 is Rozestavenost. Its visibility serves as the flag that tells the computation
    // whether progress counts.
    TGridColumn* progress = OstatniSheet->Columns.GetItem(6);
    if (RecomputeOtherStructure(*r, col, progress && progress->Visible)) OstatniSheet->Refresh();
}
