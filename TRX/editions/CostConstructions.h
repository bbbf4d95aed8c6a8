#pragma once
// The constructions list "Vybaveni" of the cost method by price indicators, without widgets: the
// list built from a building category's construction table, renamed within the category or
// converted to another category keeping what the valuer entered, constructions split into parts,
// the valuer's own constructions added and removed, and the standard of execution of a row.
//
// Construction numbers ("Konstrukce") below the table's count are the table's constructions; from
// the count up the valuer's own ones; 255 marks the placeholder of a record never built.

#include "VXString.h"
#include "VyhlaskaCode.h"

#include <cstdint>

class TVXDataObject;
class TVXList;
struct ElementRow;

constexpr uint8_t kNoConstruction = 255;

// One category's construction names and volume shares (tenths of a per cent).
struct TConstructionTable {
    uint8_t Category = kNoConstruction;
    // 0 for a category without a table.
    uint8_t Count = 0;
    const ElementRow* Names = nullptr;
    // Null when the decree's table holds no row for the type (a sample table).
    const uint16_t* Shares = nullptr;

    // "%d. %s": k + 1 and the name of construction k.
    TVXString Title(int32_t k) const;
    // "ZP" of construction k: 0.1 × its share; 0 without a share row.
    double Share(int32_t k) const;
};

// The table of a building category (0, 1, 2, 3, 4, 9, 101, 102, 103) for the decree and the
// share row of the building type; any other category gives a table of count 0.
TConstructionTable ConstructionTable(uint8_t category, VyhlaskaCode decree, int32_t shareRow);

// The picture of construction k in column 0: 4 for the valuer's own, 6 or 7 for how a table
// construction counts for a unit (categories 101 to 103), -1 otherwise.
int8_t ConstructionImageIndex(uint8_t category, uint8_t count, uint8_t k);
// The name of the first row of construction k, which all its parts show; empty when none.
TVXString ConstructionName(TVXList* rows, uint8_t k);
// The old category's number + 1 of the new category's construction x (1-based), 0 when the old
// category lacks it.
uint8_t MapConstruction(uint8_t oldCategory, uint8_t newCategory, uint8_t x);

// Every row freed; one row per construction of the table with the data class's defaults, progress
// 0 for a building under construction; "Typ stavby" := the table's category.
void RebuildConstructions(TVXDataObject& record, const TConstructionTable& table, bool underConstruction);
// The table's constructions take its names and shares; everything else stays.
void RetitleConstructions(TVXDataObject& record, const TConstructionTable& table);
// The list moved from the old category to the new one (decree and share row of the type): shared
// constructions keep their rows and parts, the others go, missing ones come new, the valuer's own
// move behind the new table. False, with nothing changed, for an old category without a table.
bool ConvertConstructions(TVXDataObject& record, uint8_t oldCategory, uint8_t newCategory,
                          VyhlaskaCode decree, int32_t shareRow);

// What choosing a building type did to the list.
struct TBuildingTypeApplied {
    bool Applied = false; // false while no type is chosen
    uint8_t Category = 0;
    uint8_t Count = 0;
};
// The list follows the record's "Typ": rebuilt (from the tables without decree) when it has fewer
// than 2 rows, retitled under the decree within the category it was built for, else converted.
TBuildingTypeApplied ApplyBuildingType(TVXDataObject& record, VyhlaskaCode decree, bool underConstruction);

// Appends the dialog's row as the valuer's construction after the largest number in use; false,
// with nothing changed, when its number would reach 255 (the caller keeps the row).
bool InsertExtraConstruction(TVXList* rows, TVXDataObject* row);
// Every part of construction k removed and freed; the later numbers close up, titles renumbered.
void RemoveConstruction(TVXList* rows, uint8_t k);

// Columns of the constructions grid that carry logic.
enum : int32_t {
    kConstrColImage = 0,
    kConstrColName = 1,
    kConstrColShare = 2,
    kConstrColDescription = 4,
    kConstrColPart = 5,
    kConstrColS1 = 7,
    kConstrColS4 = 10,
    kConstrColPrice = 11,
    kConstrColAdjusted = 13,
    kConstrColProgress = 15,
    kConstrColDemolition = 17,
    kConstrColSplit = 19,
    kConstrColumns = 20,
};

// The standard chosen in column 7 to 10: set, the other three cleared, "Cena" := "Computed_cena" ×
// "Podil" × 0.01, or 0 for the standard ("S2"). False for another column.
bool ChooseConstructionStandard(TVXDataObject& row, int32_t col);
// The state of a cell (0 editable, 1 read-only, 2 not drawn); the progress and demolition columns
// are not drawn while hidden.
uint8_t ConstructionCellState(TVXDataObject& row, int32_t col, bool progressShown, bool demolitionShown);
