/*
 * Edits lists of floor areas in a sheet, either rooms or units, where a line has a name, a kind,
 * an area, a coefficient and a converted area. TFPlochyFrameBase builds the sheet, the popup menu
 * and the event wiring; the two derived frames add their columns, kinds and name menus and then
 * call BindEvents. A sheet button opens the menu through PopupAt, which keeps the row in FRow for
 * the choice that follows. Changes are in the record before the converted area is computed from it
 * and the affected cells are repainted.
 */
#include "MistnostiFrame.h"

#include "ConstructionShares.h"
#include "RoomAreas.h"
#include "SheetColumns.h"
#include "VXBasic.h"
#include "VXConfig.h"
#include "VXDataObject.h"
#include "VXLabel.h"
#include "VXList.h"
#include "VXPopupMenu.h"
#include "VXSheet.h"
#include "VXString.h"

#include <QAction>
#include <QVBoxLayout>

#include <deque>
#include <initializer_list>
#include <vector>

namespace {

// Choice tables of the kinds, captions converted once; they live for the run.
SelItem* KindTable(std::initializer_list<const char*> captions) {
    // The tables hold raw pointers into these texts, so the containers are deques: push_back
    // leaves existing elements where they are, whereas a growing vector would move the strings and
    // could leave the c_str() pointers dangling.
    static std::deque<TVXString> texts;
    static std::deque<std::vector<SelItem>> tables;
    std::vector<SelItem> t;
    int32_t code = 0;
    for (const char* c : captions) {
        texts.push_back(Utf8ToVX(c));
        // The code is the caption's position counted from 0, so seven captions give 0 to 6. It is
        // the value kept in Typ_vymery, and reordering the captions would change the meaning of
        // existing records.
        t.push_back({code++, texts.back().c_str(), nullptr, SEL_NO_IMAGE});
    }
    // Callers get a bare pointer without a length, so this entry marks the end of the table.
    t.push_back({SEL_END, nullptr, nullptr, SEL_NO_IMAGE});
    tables.push_back(std::move(t));
    return tables.back().data();
}

SelItem* RoomKinds() {
    // The static keeps this to one call; KindTable appends a new table on each call and frees
    // none.
    static SelItem* t =
        KindTable({"Obytné prostory", "Kancelářské prostory", "Skladovací prostory", "Provozní prostory",
                   "Výrobní prostory", "Ostatní prostory", "Nepronajatelné prostory"});
    return t;
}

SelItem* UnitKinds() {
    static SelItem* t =
        KindTable({UnitKindCaption(0), UnitKindCaption(1), UnitKindCaption(2), UnitKindCaption(3),
                   UnitKindCaption(4), UnitKindCaption(5), UnitKindCaption(6)});
    return t;
}

const std::vector<std::vector<const char*>>& RoomNames() {
    static const std::vector<std::vector<const char*>> names = {
        {"bytová jednotka", "nebytová jednotka", "atelier", "garáž", "sklep", "venkovní terasa", "balkon",
         "lodžie"},
        {"sklad", "archiv", "dílna", "provozní místnost", "kuchyňka", "kancelář", "zasedací místnost",
         "jídelna"},
        {"kancelář", "dílna", "denní místnost", "provozní prostor", "údržba", "příjmový prostor", "expedice"},
        {"sklad", "příjem", "expedice", "kancelář", "jídelna", "denní místnost", "dílna"},
        {"výrobní hala", "manipulace", "příjem", "expedice", "sklad", "údržba", "dílna", "výdejna",
         "kancelář", "zkušebna", "vývojová dílna", "sklad nebezpečných látek"},
        {"skladové zpevněné plochy venkovní", "nezpevněné skladové plochy venkovní", "parkovací plochy",
         "přestřešené venkovní plochy", "přístřešek", "ocelový sklad opláštěný", "ocelový sklad neopláštěný",
         "stavba nezapsaná v KN"},
        {"chodby", "výtahové šachty", "ostatní zázemí"}};
    return names;
}

struct TUnitMenuEntry {
    const char* name;
    int32_t kind;
};
// The number is the kind code stored in Typ_vymery together with the name: choosing "balkon" sets
// kind 2, "sklad" kind 4.
constexpr TUnitMenuEntry kUnitMenu[] = {{"pokoj", 0},    {"ložnice", 0}, {"kuchyň", 0}, {"chodba", 0},
                                        {"koupelna", 0}, {"WC", 0},      {"sklad", 4},  {"komora", 0},
                                        {"spíž", 0},     {"balkon", 2},  {"lodžie", 2}, {"terasa", 3}};

// The area columns that both lists end with: area, its value, coefficient, converted area.
void AddAreaColumns(TVXSheet* sheet) {
    // A room's area is never negative.
    VXNonNegativeColumn(AddSheetColumn(sheet, "Plocha", "Plocha [m2]", 110, gctExpression));
    // Bound to the same field as the column before it: that one takes the typed expression, this
    // one shows its result.
    AddSheetColumn(sheet, "Plocha", "=", 100, gctExprResult)->StaticText = "= % m2";
    TGridColumn* k = AddSheetColumn(sheet, "Koeficient", "Koeficient", 70);
    k->DblDecimalPlaces = 1;
    k->SetMaxValue(1.0);
    TGridColumn* c = AddSheetColumn(sheet, "Prepoctena_plocha", "Přepočt. plocha  [m2]", 140, gctStatic);
    c->DblDecimalPlaces = 2;
    c->DblDecimalPlacesFixed = true;
    c->ContentAlignment = taRightJustify;
}

// These hold for both lists because each puts three columns before AddAreaColumns, whose four then
// take 3 to 6: area, result, coefficient, converted area. Another column in front would shift
// them, along with the literal column numbers in the handlers.
constexpr int32_t kConvertedCol = 6;
constexpr int32_t kCoefficientCol = 5;

} // namespace

// ---- shared

TFPlochyFrameBase::TFPlochyFrameBase(TVXComponent* owner, QWidget* parent) : TVXFrame(owner, parent) {
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(2, 2, 2, 2);
    VXLabel1 = new TVXLabel(this, this);
    VXLabel1->setObjectName("VXLabel1");
    VXLabel1->SetAutoWidth(true);
    VXLabel1->SetText(QString::fromUtf8("Seznam podlahových ploch jednotek:"));
    VXLabel1->setMinimumHeight(VXLabel1->sizeHint().height() + 2);
    top->addWidget(VXLabel1);
    JednotkySheet = new TVXSheet(this, this);
    JednotkySheet->setObjectName("JednotkySheet");
    JednotkySheet->Reference = "Jednotky";
    top->addWidget(JednotkySheet);
    top->addStretch(1);
    VXPopupMenu1 = new TVXPopupMenu(this, this);
    VXPopupMenu1->setObjectName("VXPopupMenu1");
}

// Last step of the derived constructors, once their columns are in place. The sheet has one
// handler per event, so an owner that assigns its own afterwards replaces the one set here and
// must do its work too.
void TFPlochyFrameBase::BindEvents() {
    JednotkySheet->OnSelectionSetParams = [this](void*, int32_t, int32_t, const QString&, SelItem** t) {
        JednotkySheetSelectionSetParams(t);
    };
    JednotkySheet->OnButtonClick = [this](TVXSheet*, int32_t r, int32_t c, const QString&) {
        ButtonClick(r, c);
    };
    JednotkySheet->OnDataChanged = [this](TVXSheet*, int32_t r, int32_t c, const QString&) {
        DataChanged(r, c);
    };
    JednotkySheet->OnValidateField = [this](TVXWinControl*, int32_t c, int32_t r, void* v, const QString&,
                                            TVXString& m,
                                            bool& ok) { JednotkySheetValidateField(c, r, v, m, ok); };
    FinishLoading();
}

void TFPlochyFrameBase::JednotkySheetSelectionSetParams(SelItem** table) {
    *table = Kinds();
}

// Checks the coefficient column only; for other columns accepted keeps the value the caller gave
// it. The check depends on the line's kind, and a row without a record counts as kind 0. The value
// is read as a double, so the column must stay a floating-point one. Column comes before row here,
// unlike in the button and data handlers.
void TFPlochyFrameBase::JednotkySheetValidateField(int32_t col, int32_t row, void* value, TVXString& message,
                                                   bool& accepted) {
    if (col != kCoefficientCol || !value) return;
    TVXDataObject* line = JednotkySheet->GetRowDataObject(row);
    const uint8_t kind = line ? line->GetByte("Typ_vymery") : 0;
    accepted = CoefficientAllowed(kind, *static_cast<double*>(value), message);
}

// The lambda carries the text and kind by value, so they outlive this call. The rooms list passes
// -1 because its names don't set a kind.
void TFPlochyFrameBase::AddMenuEntry(const QString& text, int32_t kind) {
    QAction* a = VXPopupMenu1->addAction(text);
    a->setData(text);
    QObject::connect(a, &QAction::triggered, this, [this, text, kind] { MenuChoice(text, kind); });
}

void TFPlochyFrameBase::MarkChanged() {
    // A name taken from the menu is the user's change like one typed into the sheet.
    if (Globals && Globals->OnDataChanged) Globals->OnDataChanged(this);
}

void TFPlochyFrameBase::PopupAt(int32_t row, int32_t col) {
    // The menu's choice arrives in a later call that knows only the text and kind, so the row has
    // to be kept until then.
    FRow = row;
    TGridColumn* column = JednotkySheet->Columns.GetItem(col);
    TGridLine* line = JednotkySheet->GetLine(row);
    const QPoint at(column ? column->Left : 0, line ? line->Top : 0);
    VXPopupMenu1->popup(JednotkySheet->mapToGlobal(at));
}

// ---- rooms

TFMistnostiFrame::TFMistnostiFrame(TVXComponent* owner, QWidget* parent) : TFPlochyFrameBase(owner, parent) {
    setObjectName("FMistnostiFrame");
    AddSheetColumn(JednotkySheet, "Typ_vymery", "Typ výměry", 160, gctSelection);
    AddSheetColumn(JednotkySheet, "Nazev", "Název", 180);
    AddSheetButton(JednotkySheet, "...", 22);
    AddAreaColumns(JednotkySheet);
    BindEvents();
}

SelItem* TFMistnostiFrame::Kinds() const {
    return RoomKinds();
}

void TFMistnostiFrame::JednotkySheetButtonClick(int32_t row, int32_t col) {
    // The names depend on the line's kind, so the menu is rebuilt on each click; without clearing,
    // the entries of the previous click would stay in it.
    VXPopupMenu1->clear();
    TVXDataObject* line = JednotkySheet->GetRowDataObject(row);
    const uint8_t kind = line ? line->GetByte("Typ_vymery") : 0;
    // A kind code beyond the lists leaves the menu empty instead of indexing past the end.
    if (kind < RoomNames().size())
        for (const char* name : RoomNames()[kind])
            AddMenuEntry(QString::fromUtf8(name), -1);
    PopupAt(row, col);
}

void TFMistnostiFrame::VXPopupMenu1Click(const QString& text) {
    TVXDataObject* line = JednotkySheet->GetRowDataObject(FRow);
    // Without a record in the remembered row the choice is dropped and no change is reported.
    if (!line) return;
    line->SetString("Nazev", VXFromQString(text));
    JednotkySheet->ClearAndRepaintCell(1, FRow);
    MarkChanged();
}

// Columns 3 to 5 are the area, its result and the coefficient; editing the kind or the name (0 and
// 1) doesn't recompute the converted area. Column 6 is static and filled from the record, so its
// cell is repainted explicitly.
void TFMistnostiFrame::JednotkySheetDataChanged(int32_t row, int32_t col) {
    if (col < 3 || col > 5) return;
    TVXDataObject* line = JednotkySheet->GetRowDataObject(row);
    if (!line) return;
    UpdateRoomConvertedArea(*line);
    JednotkySheet->ClearAndRepaintCell(kConvertedCol, row);
}

// ---- units

TFJednotkyFrame::TFJednotkyFrame(TVXComponent* owner, QWidget* parent) : TFPlochyFrameBase(owner, parent) {
    setObjectName("FJednotkyFrame");
    AddSheetColumn(JednotkySheet, "Nazev", "Název", 180);
    AddSheetButton(JednotkySheet, "...", 22);
    AddSheetColumn(JednotkySheet, "Typ_vymery", "Typ výměry", 130, gctSelection);
    AddAreaColumns(JednotkySheet);
    // The unit names don't depend on the line, so the menu is filled once here and the button only
    // has to open it.
    for (const TUnitMenuEntry& e : kUnitMenu)
        AddMenuEntry(QString::fromUtf8(e.name), e.kind);
    BindEvents();
}

SelItem* TFJednotkyFrame::Kinds() const {
    return UnitKinds();
}

void TFJednotkyFrame::JednotkySheetButtonClick(int32_t row, int32_t col) {
    PopupAt(row, col);
}

// Stores the name and kind, then calls JednotkySheetDataChanged as if column 2 had been edited in
// the sheet. The kind must be stored first because that call works from the record: "terasa"
// stores kind 3, and the converted area is then updated with that kind in place.
void TFJednotkyFrame::VXPopupMenu1Click(const QString& text, int32_t kind) {
    TVXDataObject* line = JednotkySheet->GetRowDataObject(FRow);
    if (!line) return;
    line->SetString("Nazev", VXFromQString(text));
    line->SetByte("Typ_vymery", static_cast<uint8_t>(kind));
    JednotkySheet->ClearAndRepaintCell(0, FRow);
    JednotkySheet->ClearAndRepaintCell(2, FRow);
    JednotkySheetDataChanged(FRow, 2);
    MarkChanged();
}

void TFJednotkyFrame::JednotkySheetDataChanged(int32_t row, int32_t col) {
    if (col != 2 && col != 3 && col != kCoefficientCol) return;
    TVXDataObject* line = JednotkySheet->GetRowDataObject(row);
    if (!line) return;
    // Runs before the conversion so that the converted area is computed from the record as the new
    // kind leaves it. A true result also calls for repainting the coefficient; edits of the area
    // or coefficient skip this step.
    if (col == 2 && UnitKindChanged(*line)) JednotkySheet->ClearAndRepaintCell(kCoefficientCol, row);
    UpdateUnitConvertedArea(*line);
    JednotkySheet->ClearAndRepaintCell(kConvertedCol, row);
}
