// The tab "Vybavení" of the cost-method frame: the constructions grid over "Vybaveni", which
// follows the building type, with its parts, standards and the valuer's own constructions.

#include "BUZVecnaFrame.h"

#include "ConstructionShares.h"
#include "ControlVyhlaska.h"
#include "CostConstructions.h"
#include "EditorVybaveni.h"
#include "KVAMainFrame.h"
#include "ObjektWindow.h"
#include "ProtocolElements.h"
#include "Review.h"
#include "ThuTypes.h"
#include "VXButton.h"
#include "VXComboBox.h"
#include "VXConfig.h"
#include "VXDataClassObject.h"
#include "VXDataObject.h"
#include "VXDoubleEdit.h"
#include "VXForm.h"
#include "VXGrid.h"
#include "VXList.h"
#include "VXMessageBox.h"
#include "VlozKonstr.h"
#include "VybaveniCombo.h"
#include "WindowHelpers.h"

#include <QLocale>

#include <cmath>

namespace {

// NaN stands for a missing value and gives an empty cell. Other numbers follow the default locale,
// so 12.5 becomes "12,50" under Czech settings.
QString Fixed2(double v) {
    return std::isnan(v) ? QString() : QLocale().toString(v, 'f', 2);
}

QString Text(const TVXString& s) {
    return QString::fromUtf8(VXToUtf8(s).c_str());
}

} // namespace

// Null while the frame has no record, which callers have to expect.
TVXList* TFBUZVecnaFrame::Constructions() const {
    return DataObject ? DataObject->GetList("Vybaveni") : nullptr;
}

void TFBUZVecnaFrame::BindConstructionEvents() {
    VSGrid1->OnGetData = [this](TVXGrid*, bool& handled) {
        // Marks the request as answered, as the frame fills the cells itself.
        handled = true;
        VSGrid1GetData();
    };
    VSGrid1->OnEnableCell = [this](TVXGrid*, int32_t c, int32_t r, uint8_t& s) {
        VSGrid1EnableCell(c, r, s);
    };
    VSGrid1->OnDataChanged = [this](TVXGrid*, int32_t c, int32_t r) { VSGrid1DataChanged(c, r); };
    VSGrid1->OnButtonClicked = [this](TVXGrid*, int32_t, int32_t r) { VSGrid1ButtonClicked(r); };
    VSGrid1->OnCanDelete = [this](TVXGrid*, TVXDataObject* rec, int32_t, bool& ok) {
        VSGrid1CanDelete(rec, ok);
    };
    VSGrid1->OnDeleteLine = [this](TVXGrid*, TVXDataObject* rec, int32_t r) { VSGrid1DeleteLine(rec, r); };
    VSGrid1->OnComboDropDown = [this](TVXGrid*, int32_t, int32_t r, QWidget* e) {
        VSGrid1ComboDropDown(e, r);
    };
    VSGrid1->OnSelectCell = [this](TVXGrid*, int32_t c, int32_t r, bool&) { VSGrid1SelectCell(c, r); };
    AddConstButton->OnClick = [this](TVXButton*) { AddConstButtonClick(); };
    EditConstButton->OnClick = [this](TVXButton*) { EditConstButtonClick(); };
    DelConstButton->OnClick = [this](TVXButton*) { DelConstButtonClick(); };
}

// The leading :: selects the free function; without it the name would resolve to this member. The
// same holds for the other methods here that share a name with a free function.
TVXString TFBUZVecnaFrame::ConstructionName(uint8_t k) {
    return ::ConstructionName(Constructions(), k);
}

// Depends on BuildingCategory and ConstructionCount, so both must be up to date before the grid is
// filled.
int8_t TFBUZVecnaFrame::ConstructionImageIndex(uint8_t k) const {
    return ::ConstructionImageIndex(BuildingCategory, ConstructionCount, k);
}

// Rebuilds every row of the grid from the list; an absent list leaves the grid with no rows.
void TFBUZVecnaFrame::VSGrid1GetData() {
    TVXList* rows = Constructions();
    const int32_t n = ListCount(rows);
    VSGrid1->SetRowCount(n);
    for (int32_t j = 0; j < n; ++j) {
        TVXDataObject* r = ListRecord(rows, static_cast<uint16_t>(j));
        if (!r) continue;
        const uint8_t k = r->GetByte("Konstrukce");
        // The picture's index is kept in the record rather than in a cell, so filling the grid
        // also writes to the data.
        r->SetInt8("Image idx", ConstructionImageIndex(k));
        VSGrid1->SetCell(1, j, Text(ConstructionName(k)));
        VSGrid1->SetCell(2, j, Fixed2(r->GetDouble("ZP")));
        // Unit signs have columns of their own, next to the numbers they belong to.
        for (int32_t c : {3, 6, 14, 16, 18})
            VSGrid1->SetCell(c, j, "%");
        VSGrid1->SetCell(4, j, Text(r->GetString("Popis")));
        const uint8_t part = r->GetByte("Podil");
        // NaN_Byte marks a construction without a part and must not appear as a number.
        VSGrid1->SetCell(5, j, part == NaN_Byte ? QString() : QString::number(part));
        const char* marks[4] = {"S1", "S2", "S3", "S4"};
        // The four standards occupy columns 7 to 10, so S1 lands in 7 and S4 in 10.
        for (int32_t m = 0; m < 4; ++m)
            VSGrid1->SetCell(7 + m, j, r->GetBool(marks[m]) ? "1" : "0");
        const double price = r->GetDouble("Cena");
        // Formatted by the column's edit control, so the price looks the same in the cell as in
        // the editor.
        VSGrid1->SetCell(11, j, std::isnan(price) ? QString() : VSDoubleEdit3->FormatValue(price));
        VSGrid1->SetCell(12, j, QString::fromUtf8("Kč"));
        VSGrid1->SetCell(13, j, Fixed2(r->GetDouble("UP")));
        VSGrid1->SetCell(15, j, Fixed2(r->GetDouble("Rozestavenost")));
        VSGrid1->SetCell(17, j, Fixed2(r->GetDouble("Bouraci_prace")));
    }
    VSGrid1->viewport()->update();
}

// The row is tested before the cast because -1 would turn into 65535. Without a record the state
// stays as the grid passed it in.
void TFBUZVecnaFrame::VSGrid1EnableCell(int32_t col, int32_t row, uint8_t& state) {
    TVXDataObject* r = row >= 0 ? ListRecord(Constructions(), static_cast<uint16_t>(row)) : nullptr;
    if (!r) return;
    // A column of zero width counts as hidden, which tells the cell rule whether progress and
    // demolition are in use.
    state = ConstructionCellState(*r, col, VSGrid1->ColWidth(kConstrColProgress) > 0,
                                  VSGrid1->ColWidth(kConstrColDemolition) > 0);
}

// Handles two kinds of edit: a new description, which updates the store of offered texts, and a
// chosen standard, which changes other cells of the row too. Whatever the column, the change is
// announced and the dependent edit read again.
void TFBUZVecnaFrame::VSGrid1DataChanged(int32_t col, int32_t row) {
    TVXDataObject* r = row >= 0 ? ListRecord(Constructions(), static_cast<uint16_t>(row)) : nullptr;
    if (!r) return;
    // Records number the constructions from 0 and the store of offers from 1, so record value 0 is
    // looked up as 1. VSGrid1ComboDropDown shifts the number in the same way.
    const uint8_t k = static_cast<uint8_t>(r->GetByte("Konstrukce") + 1);
    if (col == kConstrColDescription) {
        // A picked offer edited afterwards is typed text: it names an offer only while it is the
        // offer's own text.
        const uint32_t type = DataObject->GetDword("Typ");
        bool offered = false;
        for (const VybaveniOffer& o : VybaveniOffers(EditorVybaveniStore(), VYHLASKA_3_2008, BuildingCategory,
                                                     k, ThuTypPodilIndex(type)))
            offered = offered || o.text == r->GetString("Popis");
        // From here on NaN_Word means that the text is the valuer's own: it is stored as a new
        // item, while a text that is still an offer only has its counter updated.
        if (!offered) r->SetWord("Select", NaN_Word);
        if (r->GetWord("Select") == NaN_Word)
            StoreVybaveniItem(EditorVybaveniStore(), r->GetString("Popis"), BuildingCategory, k);
        else
            UpdateVybaveniCounter(EditorVybaveniStore(), r->GetString("Popis"), BuildingCategory, k);
    } else if (ChooseConstructionStandard(*r, col)) {
        AfterChange();
        VSGrid1->GetData();
    }
    AfterChange();
    // Read after the announcement, so that it shows what the listeners may have recomputed.
    VXDoubleEdit9->GetData();
}

// Splits a construction into two parts. A null copy means that nothing was split, so neither the
// grid nor the data is touched.
void TFBUZVecnaFrame::VSGrid1ButtonClicked(int32_t row) {
    TVXList* rows = Constructions();
    TVXDataObject* copy = SplitElementRow(rows, row, "Podil");
    if (!copy) return;
    // With 3 rows counted, splitting row 1 inserts at 2. Splitting row 2 has no row after it and
    // passes the largest int32_t, a position beyond the end of the list.
    VSGrid1->InsertLine(copy, row + 1 < ListCount(rows) ? row + 1 : 2147483647);
    AfterChange();
    VSGrid1->GetData();
}

// Answers before the row goes: the last remaining row of a construction has to stay, and the user
// is told why.
void TFBUZVecnaFrame::VSGrid1CanDelete(TVXDataObject* row, bool& canDelete) {
    canDelete = CanDeleteElementRow(Constructions(), row);
    if (!canDelete) VXMessageBox("Poslední položku dané konstrukce nelze odstranit."_vx, "Chyba!!"_vx, MB_OK);
}

// The part of the deleted row passes to another row, and only that row's part cell is rewritten.
// The index returned serves both the list and the grid, so the two must be numbered alike; a
// negative one means that there is no heir.
void TFBUZVecnaFrame::VSGrid1DeleteLine(TVXDataObject* row, int32_t) {
    const int32_t heir = JoinDeletedElementRow(Constructions(), row, "Podil");
    TVXDataObject* r = heir >= 0 ? ListRecord(Constructions(), static_cast<uint16_t>(heir)) : nullptr;
    if (r) VSGrid1->SetCell(5, heir, QString::number(r->GetByte("Podil")));
}

void TFBUZVecnaFrame::VSGrid1ComboDropDown(QWidget* combo, int32_t row) {
    TVXDataObject* r = row >= 0 ? ListRecord(Constructions(), static_cast<uint16_t>(row)) : nullptr;
    auto* box = dynamic_cast<TVXComboBox*>(combo);
    if (!r || !box || !DataObject) return;
    const uint32_t type = DataObject->GetDword("Typ");
    // The category is taken afresh from the building type, so the offers match it even if the
    // field is behind.
    BuildingCategory = ThuTypKategorie(type);
    FillVybaveniCombo(EditorVybaveniStore(), box, VYHLASKA_3_2008, BuildingCategory,
                      static_cast<uint8_t>(r->GetByte("Konstrukce") + 1), ThuTypPodilIndex(type));
    // The row's own text stays shown; the offer of that text is the chosen one.
    const QString shown = Text(r->GetString("Popis"));
    // findText gives -1 for a text that is not on offer, which clears the selection. The edit text
    // is set afterwards because a change of selection would overwrite it.
    box->SetCurSel(box->findText(shown));
    if (box->isEditable()) box->setEditText(shown);
}

// Numbers below ConstructionCount belong to the table, the rest was added by the valuer. With a
// count of 20, number 19 hides both buttons and number 20 shows them; no row at all hides them
// too.
void TFBUZVecnaFrame::VSGrid1SelectCell(int32_t, int32_t row) {
    TVXDataObject* r = row >= 0 ? ListRecord(Constructions(), static_cast<uint16_t>(row)) : nullptr;
    const bool added = r && r->GetByte("Konstrukce") >= ConstructionCount;
    EditConstButton->setVisible(added);
    DelConstButton->setVisible(added);
}

void TFBUZVecnaFrame::VXSelection8ChangeData(uint32_t value, bool) {
    // Also on loading: the names and shares follow the tables whenever the frame is shown.
    if (value != NaN_Dword && value != 255) ApplyBuildingType();
}

// Runs the shared computation over the record and takes over its category and count. If it did not
// apply, the previous fields and the grid stay as they were.
void TFBUZVecnaFrame::ApplyBuildingType() {
    if (!DataObject) return;
    TVXReview* review = GetControlReview(this);
    const bool underConstruction = review && review->ReviewData.GetDword("Typ stavby") == 1;
    const TBuildingTypeApplied done =
        ::ApplyBuildingType(*DataObject, GetControlVyhlaska(this), underConstruction);
    if (!done.Applied) return;
    // Both fields are set before the grid is filled, since ConstructionImageIndex reads them for
    // every row.
    BuildingCategory = done.Category;
    ConstructionCount = done.Count;
    VSGrid1->GetData();
}

// Starts again from the table of the current BuildingCategory, so that field has to be set
// beforehand. The count is stored before the grid is filled, for the pictures' sake.
void TFBUZVecnaFrame::RebuildConstructions() {
    if (!DataObject) return;
    TVXReview* review = GetControlReview(this);
    const int32_t shareRow = ThuTypPodilIndex(DataObject->GetDword("Typ"));
    const TConstructionTable table = ConstructionTable(BuildingCategory, VYHLASKA_NONE, shareRow);
    ::RebuildConstructions(*DataObject, table, review && review->ReviewData.GetDword("Typ stavby") == 1);
    ConstructionCount = table.Count;
    VSGrid1->GetData();
}

// Sets neither BuildingCategory nor ConstructionCount; the grid is filled again only if something
// was converted.
void TFBUZVecnaFrame::ConvertConstructions(uint8_t oldCategory, uint8_t newCategory) {
    if (!DataObject) return;
    const int32_t shareRow = ThuTypPodilIndex(DataObject->GetDword("Typ"));
    if (::ConvertConstructions(*DataObject, oldCategory, newCategory, GetControlVyhlaska(this), shareRow))
        VSGrid1->GetData();
}

// On false the row was not taken and still belongs to the caller, who must free it.
bool TFBUZVecnaFrame::InsertExtraConstruction(TVXDataObject* row) {
    if (!::InsertExtraConstruction(Constructions(), row)) {
        VXMessageBox("Další konstrukci nelze přidat."_vx, "Chyba!!"_vx, MB_OK);
        return false;
    }
    VSGrid1->GetData();
    return true;
}

// Takes the number of a construction, not of a row.
void TFBUZVecnaFrame::RemoveConstruction(uint8_t k) {
    ::RemoveConstruction(Constructions(), k);
    VSGrid1->GetData();
}

// Creates an empty row of the list's class, lets the dialog fill it and inserts it only after
// confirmation.
void TFBUZVecnaFrame::AddConstButtonClick() {
    TVXList* rows = Constructions();
    TVXDataClass* cls = DataObject ? DataObject->GetListClass("Vybaveni") : nullptr;
    if (!rows || !cls) return;
    auto* row = new TVXDataClassObject(cls);
    // Has to precede the dialog's construction, because it hands the row to the next form created.
    SetNextFormData(row, nullptr);
    int result = 0;
    {
        // The inner block destroys the dialog before the row is inserted or freed, so no form is
        // left holding a deleted row.
        TFVlozKonstr dialog(window());
        dialog.OwnerObjekt = FindOwnerObjektWindow(this);
        result = dialog.ShowModal();
    }
    // Insertion is tried only after mrOk. A cancelled dialog and a refused insertion both end in
    // deleting the row; after success it stays with the list.
    if (result != mrOk || !InsertExtraConstruction(row)) {
        delete row;
        return;
    }
    AfterChange();
}

void TFBUZVecnaFrame::EditConstButtonClick() {
    // The lower bound of 0 keeps a row of -1 from becoming 65535 in the cast.
    TVXDataObject* r = ListRecord(Constructions(), static_cast<uint16_t>(std::max(VSGrid1->Row(), 0)));
    if (!r) return;
    // The dialog gets the record of the list itself, not a copy made here, so after confirmation
    // it is enough to fill the grid again.
    SetNextFormData(r, nullptr);
    TFVlozKonstr dialog(window());
    dialog.OwnerObjekt = FindOwnerObjektWindow(this);
    if (dialog.ShowModal() != mrOk) return;
    VSGrid1->GetData();
    AfterChange();
}

void TFBUZVecnaFrame::DelConstButtonClick() {
    TVXDataObject* r = ListRecord(Constructions(), static_cast<uint16_t>(std::max(VSGrid1->Row(), 0)));
    // Only the valuer's own constructions go whole.
    if (!r || r->GetByte("Konstrukce") < ConstructionCount) return;
    // Removal goes by the construction's number, so that a split one does not leave its other
    // parts behind.
    RemoveConstruction(r->GetByte("Konstrukce"));
    // The row that the two buttons referred to is gone, so they stay hidden until another
    // selection shows them.
    EditConstButton->hide();
    DelConstButton->hide();
    AfterChange();
}
