/*
 * Keeps a record's list of constructions in step with its building type. Rows are found by their
 * number in "Konstrukce", not by their place in the list: numbers from 0 up to the table's count
 * are the standard constructions, higher ones are extras, and 255 is a placeholder. Titles show
 * that number plus one. ApplyBuildingType picks the table of the type and then builds, retitles or
 * converts the rows, depending on the category that "Typ stavby" holds from the previous run. The
 * remaining functions add, remove and price single rows and tell how their cells behave.
 */
#include "CostConstructions.h"

#include "BuildingTables.h"
#include "ConstructionShares.h"
#include "DecreeTableTypes.h"
#include "HouseTables.h"
#include "KonstrukceTable.h"
#include "ThuTypes.h"
#include "VXBasic.h"
#include "VXDataClassObject.h"
#include "VXList.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// How a construction of a unit in a building or hall (A) and in a family house (B) counts.
constexpr int8_t kUnitPicturesA[26] = {7, 7, 7, 7, 7, 7, 6, 7, 6, 7, 6, 7, 6,
                                       6, 6, 7, 7, 6, 6, 6, 6, 6, 6, 7, 6, 6};
constexpr int8_t kUnitPicturesB[26] = {7, 7, 7, 7, 7, 7, 6, 7, 7, 6, 7, 6, 6,
                                       6, 6, 6, 6, 7, 6, 6, 6, 6, 6, 6, 6, 6};

TVXList* Rows(TVXDataObject& record) {
    return record.GetList("Vybaveni");
}

// The row takes its class from the record's own list; it belongs to the caller until it is
// inserted.
TVXDataClassObject* NewRow(TVXDataObject& record) {
    return new TVXDataClassObject(record.GetListClass("Vybaveni"));
}

// The item's name in the records' encoding.
const char* TitleItem() {
    // Static, so that the returned pointer stays valid after the call.
    static const TVXString name = "Název konstrukce"_vx;
    return name.c_str();
}

} // namespace

TVXString TConstructionTable::Title(int32_t k) const {
    return KonstrukceName(Names, static_cast<uint8_t>(k));
}

// Shares are stored in tenths, so an entry of 82 gives 8.2. A missing share row or a number
// outside the table gives 0, which lets callers write the result without a test.
double TConstructionTable::Share(int32_t k) const {
    return Shares && k >= 0 && k < Count ? 0.1 * Shares[k] : 0.0;
}

// Names depend on category and decree, shares also on the row. Categories 101, 102 and 103 read
// the same share tables as 0, 1 and 2, but get their names and count under their own category.
TConstructionTable ConstructionTable(uint8_t category, VyhlaskaCode decree, int32_t shareRow) {
    TConstructionTable t;
    t.Category = category;
    t.Count = KonstrukceCount(category);
    t.Names = KonstrukceList(category, decree);
    switch (category) {
    case 0:
    case 101:
        t.Shares = BudovaPodilyRow(decree, shareRow);
        break;
    case 1:
    case 102:
        t.Shares = HalaPodilyRow(decree, shareRow);
        break;
    case 2:
    case 103:
        t.Shares = DomekPodilyRow(decree, shareRow);
        break;
    case 3:
        t.Shares = ChataPodilyRow(decree, shareRow);
        break;
    case 4:
        t.Shares = GarazPodilyRow(decree, shareRow);
        break;
    case 9:
        t.Shares = VedlejsiPodilyRow(decree, shareRow);
        break;
    default:
        break;
    }
    return t;
}

int8_t ConstructionImageIndex(uint8_t category, uint8_t count, uint8_t k) {
    // Tested before the array bound, so an extra gets picture 4 in each category, even with a
    // number of 26 or more.
    if (k >= count) return 4;
    if (k >= 26) return -1;
    if (category == 101 || category == 102) return kUnitPicturesA[k];
    if (category == 103) return kUnitPicturesB[k];
    return -1;
}

TVXString ConstructionName(TVXList* rows, uint8_t k) {
    for (uint16_t i = 0; i < ListCount(rows); ++i) {
        TVXDataObject* r = ListRecord(rows, i);
        if (r && r->GetByte("Konstrukce") == k) return r->GetString(TitleItem());
    }
    return TVXString();
}

uint8_t MapConstruction(uint8_t oldCategory, uint8_t newCategory, uint8_t x) {
    return MapKonstrukce(oldCategory, newCategory, x);
}

void RebuildConstructions(TVXDataObject& record, const TConstructionTable& table, bool underConstruction) {
    TVXList* rows = Rows(record);
    if (!rows) return;
    // Extras and edited values go too; ApplyBuildingType comes here only when the list has fewer
    // than two rows.
    rows->Clear(true);
    record.SetByte("Typ stavby", table.Category);
    for (uint8_t k = 0; k < table.Count; ++k) {
        TVXDataClassObject* r = NewRow(record);
        r->SetByte("Konstrukce", k);
        r->SetByte("Index", 0);
        r->SetDouble("ZP", table.Share(k));
        r->SetString(TitleItem(), table.Title(k));
        if (underConstruction) r->SetDouble("Rozestavenost", 0.0);
        rows->Insert(r);
    }
}

void RetitleConstructions(TVXDataObject& record, const TConstructionTable& table) {
    TVXList* rows = Rows(record);
    for (uint16_t i = 0; i < ListCount(rows); ++i) {
        TVXDataObject* r = ListRecord(rows, i);
        const uint8_t k = r ? r->GetByte("Konstrukce") : kNoConstruction;
        // Skips extras and the placeholder, which keep their title and share. A null row was given
        // the placeholder's number, so it is skipped here before r is used.
        if (k >= table.Count) continue;
        r->SetString(TitleItem(), table.Title(k));
        r->SetDouble("ZP", table.Share(k));
    }
}

// Renumbers the rows from one category's constructions to another's, keeping what was entered in
// the rows that have a counterpart. Returns false before any change if there is no list or either
// category has no constructions.
bool ConvertConstructions(TVXDataObject& record, uint8_t oldCategory, uint8_t newCategory,
                          VyhlaskaCode decree, int32_t shareRow) {
    TVXList* rows = Rows(record);
    const TConstructionTable old = ConstructionTable(oldCategory, decree, shareRow);
    const TConstructionTable table = ConstructionTable(newCategory, decree, shareRow);
    if (!rows || old.Count == 0 || table.Count == 0) return false;
    record.SetByte("Typ stavby", newCategory);
    // Finished rows wait here, outside the list. Left in it, a row just renumbered could be taken
    // for an old row with that number and be moved a second time.
    std::vector<TVXBasic*> built;
    for (uint8_t j = 0; j < table.Count; ++j) {
        // The mapping counts from 1 on both sides: it takes the new number and gives the old one,
        // or 0 when the new construction has no predecessor and needs a fresh row.
        const uint8_t m = MapConstruction(oldCategory, newCategory, static_cast<uint8_t>(j + 1));
        if (m != 0)
            for (uint16_t i = 0; i < ListCount(rows);) {
                TVXDataObject* r = ListRecord(rows, i);
                if (!r || r->GetByte("Konstrukce") != m - 1) {
                    ++i;
                    continue;
                }
                // The next row slides into place i, so i stays. The search goes on because several
                // rows can carry the same construction number.
                rows->Extract(i);
                r->SetString(TitleItem(), table.Title(j));
                r->SetByte("Konstrukce", j);
                r->SetDouble("ZP", table.Share(j));
                built.push_back(r);
            }
        else {
            TVXDataClassObject* r = NewRow(record);
            r->SetString(TitleItem(), table.Title(j));
            r->SetDouble("ZP", table.Share(j));
            r->SetByte("Konstrukce", j);
            built.push_back(r);
        }
    }
    // What is left has no counterpart. Old standard constructions and the placeholder are deleted,
    // extras move behind the new table.
    while (ListCount(rows) > 0) {
        TVXBasic* entry = rows->Extract(static_cast<uint16_t>(0));
        auto* r = dynamic_cast<TVXDataObject*>(entry);
        const uint8_t k = r ? r->GetByte("Konstrukce") : 0;
        if (!r || k < old.Count || k == kNoConstruction) {
            delete entry;
            continue;
        }
        // Keeps an extra's distance from the end of the table: with 26 old and 30 new
        // constructions, number 27 becomes 31 and its title starts with 32.
        const uint8_t moved = static_cast<uint8_t>(k - old.Count + table.Count);
        r->SetByte("Konstrukce", moved);
        r->SetString(TitleItem(), RenumberName(r->GetString(TitleItem()), moved + 1u));
        built.push_back(r);
    }
    for (TVXBasic* r : built)
        rows->Insert(r);
    return true;
}

TBuildingTypeApplied ApplyBuildingType(TVXDataObject& record, VyhlaskaCode decree, bool underConstruction) {
    TBuildingTypeApplied done;
    const uint32_t type = record.GetDword("Typ");
    // No type chosen: the record stays as it was.
    if (type == NaN_Dword || type == 255) return done;
    const int32_t shareRow = ThuTypPodilIndex(type);
    done.Applied = true;
    done.Category = ThuTypKategorie(type);
    const TConstructionTable table = ConstructionTable(done.Category, decree, shareRow);
    done.Count = table.Count;
    // A single row counts as an unfilled list, since it may be just the placeholder. The rebuild
    // takes its names and shares for VYHLASKA_NONE, while the other two branches use the decree
    // passed in.
    if (ListCount(Rows(record)) < 2)
        RebuildConstructions(record, ConstructionTable(done.Category, VYHLASKA_NONE, shareRow),
                             underConstruction);
    else if (record.GetByte("Typ stavby") == done.Category)
        RetitleConstructions(record, table);
    else
        ConvertConstructions(record, record.GetByte("Typ stavby"), done.Category, decree, shareRow);
    return done;
}

// Gives the row the next free number and inserts it. On false the row was neither changed nor
// inserted and still belongs to the caller.
bool InsertExtraConstruction(TVXList* rows, TVXDataObject* row) {
    if (!rows || !row) return false;
    // The placeholder's 255 is no number in use.
    int32_t largest = -1;
    for (uint16_t i = 0; i < ListCount(rows); ++i) {
        TVXDataObject* r = ListRecord(rows, i);
        const uint8_t k = r ? r->GetByte("Konstrukce") : kNoConstruction;
        if (k != kNoConstruction && k > largest) largest = k;
    }
    // With numbers 0 to 25 in use the extra becomes 26 and its title starts with "27."; in an
    // empty list it becomes 0. The number 255 is refused because it would turn the row into a
    // placeholder.
    const int32_t k = largest + 1;
    if (k >= kNoConstruction) return false;
    TVXString title;
    title.PrintF("%d. %s", k + 1, row->GetString(TitleItem()).c_str());
    row->SetString(TitleItem(), title);
    row->SetDouble("Cena", row->GetDouble("Cena konstrukce"));
    row->SetByte("Konstrukce", static_cast<uint8_t>(k));
    // Marks the row as an extra; ConstructionCellState tests for this value.
    row->SetInt8("Image idx", 4);
    row->SetByte("Index", 0);
    for (const char* s : {"S1", "S2", "S3", "S4"})
        row->SetBool(s, false);
    row->SetBool("S5", true);
    rows->Insert(row);
    return true;
}

// Deletes the rows numbered k and closes the gap. Each higher number moves down, so a k below the
// table's count would also shift the standard constructions after it.
void RemoveConstruction(TVXList* rows, uint8_t k) {
    for (uint16_t i = 0; i < ListCount(rows);) {
        TVXDataObject* r = ListRecord(rows, i);
        if (r && r->GetByte("Konstrukce") == k) {
            delete rows->Extract(i);
            continue;
        }
        const uint8_t own = r ? r->GetByte("Konstrukce") : kNoConstruction;
        if (own > k && own != kNoConstruction) {
            r->SetByte("Konstrukce", static_cast<uint8_t>(own - 1));
            // The title counts from 1, so the old number is the new title number: after removing
            // 26, row 27 becomes 26 and its title starts with 27.
            r->SetString(TitleItem(), RenumberName(r->GetString(TitleItem()), own));
        }
        // Moving on matters: a row just lowered to k would be deleted if it were looked at again.
        ++i;
    }
}

// Sets exactly one of the four marks and reprices the row; other columns change nothing. The
// offset from kConstrColS1 serves as the index, so the four column constants must stay consecutive
// and in order.
bool ChooseConstructionStandard(TVXDataObject& row, int32_t col) {
    if (col < kConstrColS1 || col > kConstrColS4) return false;
    const char* marks[4] = {"S1", "S2", "S3", "S4"};
    const int32_t chosen = col - kConstrColS1;
    for (int32_t m = 0; m < 4; ++m)
        row.SetBool(marks[m], m == chosen);
    // "Podil" is a percentage: a computed price of 2000 with 50 gives 1000. S2 always gives 0.
    row.SetDouble("Cena", chosen == 1 ? 0.0 : row.GetDouble("Computed_cena") * row.GetByte("Podil") * 0.01);
    return true;
}

uint8_t ConstructionCellState(TVXDataObject& row, int32_t col, bool progressShown, bool demolitionShown) {
    switch (col) {
    case kConstrColDescription:
    case kConstrColPart:
    case kConstrColSplit:
        return 0;
    case 7:
    case 8:
    case 9:
    case 10:
        return row.GetInt8("Image idx") == 4 ? 1 : 0;
    case kConstrColPrice: {
        // The last standard set decides: below standard and above standard are priced by hand.
        uint8_t state = 0;
        const char* marks[4] = {"S1", "S2", "S3", "S4"};
        const uint8_t states[4] = {0, 1, 0, 1};
        for (int32_t m = 0; m < 4; ++m)
            if (row.GetBool(marks[m])) state = states[m];
        return state;
    }
    case kConstrColProgress:
        return progressShown ? 0 : 2;
    case kConstrColDemolition:
        return demolitionShown ? 0 : 2;
    default:
        return 1;
    }
}
