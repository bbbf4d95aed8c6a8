#pragma once
// Row types of the decree annex tables. The tables themselves are data files under data/decree,
// turned into constant arrays of these rows at build time and read again at start-up from the
// table files of the installation; no row count is fixed in code, so a full table replaces a sample
// one by its data file alone.

#include "VXBasic.h"
#include "VXUpravyItem.h"

#include <cstddef>
#include <cstdint>

// A constant table: Rows[0 .. Count - 1] are the table's rows, Rows[Count] its end row.
template <typename Row> struct TDecreeTable {
    const Row* Rows;
    uint32_t Count;
};

// One row of a Ki table. Code is an SKP code, SEL_GROUP_BEGIN for a group header (whose ClassNo is
// the group's class number) or SEL_GROUP_END; the end row carries SEL_END.
struct KiRow {
    uint32_t ClassNo; // CZ-CC class number; 0 before the classification of structures
    uint32_t Code;
    const char* Text; // cp1250; null on group ends and the end row
    uint16_t Ki;      // Ki x 1000
};

// One row of a kind map; the end row has category 255. Type and sub-type 255 match anything.
struct KiMapRow {
    uint8_t Category;
    uint8_t Type;
    uint8_t SubType;
    uint32_t Classification;
};

// One construction element of a building kind; the end row has code SEL_END.
struct ElementRow {
    int32_t Code;
    const char* Name; // cp1250
};

// One standard description: applies to element Element of every type or purpose whose bit is set
// in Mask. The end row has element SEL_END.
struct PopisRow {
    int32_t Element;
    uint32_t Mask;
    const char* Text; // cp1250
};

// Lifetime range of one element, in years, in element order; the end row has element SEL_END.
struct LifetimeRow {
    int32_t Element;
    int32_t Min;
    int32_t Max;
};

// Per-mille volume shares: Rows rows of Width values each, every row summing to 1000. Order, when
// present, lists the purpose code that each row position stands for; it may be longer than the
// rows a sample table holds.
struct TShareTable {
    const uint16_t* Values; // null when the table holds no row
    uint32_t Rows;
    uint32_t Width;
    const int32_t* Order; // null when rows are addressed by position only
    uint32_t OrderCount;
};

// One building type of the cost value by price indicators: its building category (0 building,
// 1 hall, 2 family house, 3 cottage, 4 garage, 9 ancillary building) and the row of that category's
// volume-share table. Code 0xFFFF0000 starts a group (Caption is its heading), 0xFFFF0001 ends it,
// 0xFFFF0002 ends the table; marker rows have category 255. Shares are per mille, 0 past the
// category's construction count (and in rows whose shares are not held).
struct ThuTypRow {
    uint32_t Code;
    uint8_t Category;
    uint8_t ShareRow;
    uint8_t ConstructionCount;
    uint8_t Reserved;
    const char* Caption;   // cp1250
    const char* ShortText; // none
    uint16_t Shares[26];
};

struct TParsedTable;
struct TDecreeTableMemory;

// One generated table: its name, kind, whether the build's data is a sample and its rows; the table
// object that the program reads (TableSize bytes), and the function that installs the rows of a
// table file read at run time over it, giving back what owns them.
struct TDecreeTableInfo {
    const char* Name;
    const char* Kind;
    bool Sample;
    uint32_t Rows;
    void* Table;
    size_t TableSize;
    TDecreeTableMemory* (*Install)(const TParsedTable& table, void* object);
};

// Plain numbers: Rows rows of Width values each, row by row. At() gives 0 beyond the table, so an
// index made from stored attributes never reads past it.
struct TNumberTable {
    const uint32_t* Values; // null when the table holds no row
    uint32_t Rows;
    uint32_t Width;

    uint32_t At(int64_t row, int64_t column) const {
        if (!Values || row < 0 || column < 0 || row >= int64_t(Rows) || column >= int64_t(Width)) return 0;
        return Values[size_t(row) * Width + size_t(column)];
    }
};

// One BPEJ code (five digits) with its price in hundredths of Kč/m²; codes rise, the end row has
// code 0.
struct BpejRow {
    uint32_t Code;
    uint16_t Price;
};

// One kind of a growth table (fruit trees, plantations, vineyards): Code is the kind's code,
// SEL_GROUP_BEGIN for a species header or SEL_GROUP_END; Values[year - 1] for the first Years
// years of age, Final above them. The end row has code SEL_END.
struct TGrowthRow {
    int32_t Code;
    const char* Name;      // cp1250
    const char* ShortName; // null when the kind has none
    const uint16_t* Values;
    uint32_t ValueCount; // at least Years
    uint8_t Years;
    uint16_t Final;
};

// One ornamental category: Count values by age band; Values is null while the table holds none.
struct TOkrasneRow {
    int32_t Code;
    const char* Name;
    const char* ShortName;
    uint32_t Count;
    const uint16_t* Values;
    uint32_t ValueCount; // 0 or Count
};

// One ornamental species; the end row has a null Czech name.
struct TOkrasnyDruhRow {
    uint8_t Category;
    uint16_t Number;
    const char* Latin;
    const char* Czech;
};

// One forest species with its species group; group headers and ends as in a choice table, the end
// row has code SEL_END and group 255.
struct TLesniDrevinaRow {
    int32_t Code;
    const char* Name;
    const char* ShortName; // null for a species without one
    uint8_t Group;
};

// The forest stand values of one species group. Values holds Points rows of Columns values
// (hundredths of Kč), one row per age point; Matrices holds three matrices of Classes rows by
// Columns (thousandths), one per age point, or nothing. The end row has group 255.
struct TLesniPorostRow {
    uint8_t Group;
    const char* Name;
    uint8_t Columns;
    uint8_t Points;
    const uint16_t* Ages; // rising
    uint32_t AgeCount;    // Points
    const uint32_t* Values;
    uint32_t ValueCount; // Points * Columns
    const uint32_t* Further;
    uint32_t FurtherCount; // 5
    uint8_t Classes;
    const uint32_t* Matrices;
    uint32_t MatrixCount; // 0 or 3 * Classes * Columns
};

// One code of a code list (cadastral areas, municipalities); the end row carries 0xFFFFFFFF.
struct CodeRow {
    uint32_t Code;
};

// One row of a Kp value table: a territory code and Kp x 1000 of each column (column 13 is always
// 0). The end row has territory 0.
struct KpRow {
    uint32_t Code;
    uint16_t Kp[14];
};

// A cadastral area with a territory of its own (a place code); the end row has area 0.
struct KpExceptionRow {
    uint32_t KodKU;
    uint32_t Code;
};

// Kp category and type to a table column; type 255 matches any type, column 100 stands for the
// host category's column. The end row has category 255.
constexpr uint8_t KP_COLUMN_ANY_TYPE = 255;
constexpr uint8_t KP_COLUMN_DELEGATE = 100;
struct KpColumnRow {
    uint8_t Category;
    uint8_t Type;
    uint8_t Column;
};

// A region or district of the Kp territory list; the end row has code 0. Places and PlaceShorts
// hold their names one after another, each ended by a NUL, the list by an empty name; null when
// the row has none.
constexpr uint8_t KP_REGION_MASK = 0xFF;
struct KpDistrictRow {
    uint16_t Code; // region x 100 + district
    const char* Caption;
    const char* Seat; // null when none
    uint8_t Mask;     // bit k: population class k occurs; KP_REGION_MASK for a region row
    const char* Places;
    const char* PlaceShorts;
};

// A building-land price: a fixed price in Kč/m² when Factor is 0, else the population formula's
// price times Factor / 10. The end row has key 0xFFFFFFFF.
struct LandPriceRow {
    uint32_t Key;
    uint32_t Price;
    uint8_t Factor;
};

// A base price by purpose code, in the unit its table names; the end row has code 0xFFFFFFFF.
struct PriceRow {
    uint32_t Code;
    uint32_t Value;
};

// One row of an outdoor-works table: an item, or a section header (code 0xFFFF0000) or section end
// (0xFFFF0001) nesting the items; the end row has code 0xFFFF0002. Group is the top-level section
// 1..35 (36 for the special item), Unit the unit code 1..10, Price in Kč per unit, the lifetime in
// years (0 and 0 for an item without one).
struct UpravaRow {
    uint32_t Code;
    uint8_t Group;
    const char* Text; // cp1250; null on section ends and the end row
    uint8_t Unit;
    uint32_t Price;
    uint8_t LifeFrom;
    uint8_t LifeTo;
};

// One kind of engineering structure: its texts (cp1250, units as rich text), the codes and names of
// its two attributes' choices (names one after another, each ended by a NUL; null when none), and
// its price matrix in Kč per unit, one row per attribute-1 choice and one column per attribute-2
// choice (0: not priced; null when the table holds no prices). The end row has code 0.
struct IngKindRow {
    uint8_t Code;
    const char* Name;
    const char* Unit;
    const char* UnitText;
    const char* Label1;
    const char* Label2; // null when the kind has no second attribute
    const uint16_t* Codes1;
    uint32_t Count1;
    const char* Names1;
    const uint16_t* Codes2;
    uint32_t Count2;
    const char* Names2;
    const uint32_t* Prices;
    uint32_t PriceCount; // 0 or Count1 * Count2
};

// One deduction or surcharge of a land list: the element of the input array that holds its value,
// its report text, its limit in per cent, its kind (0 surcharge of the limit, 1 surcharge of the
// value up to the limit, 2 deduction of the limit, 3 deduction of the value up to the limit) and
// its group (1 the first group of list I). The end row has index 65535.
struct TLandDeductionRow {
    uint16_t Index;
    const char* Text; // cp1250
    uint16_t Limit;
    uint8_t Kind;
    uint8_t Group;
};

// A choice with a price in Kč/m²; the end row has code SEL_END.
struct TMinPriceRow {
    int32_t Code;
    const char* Caption; // cp1250
    uint16_t Price;
};

// A forest type (two characters, digit then letter) with its price in hundredths of Kč/m²; the end
// row has price 0 and no code.
struct TSltRow {
    const char* Code;
    uint16_t Price;
};

// An agricultural surcharge class: its index (rising from 0), per cent and report wording; the end
// row has index 255.
struct TClassSurchargeRow {
    uint8_t Index;
    uint16_t Percent;
    const char* Text; // cp1250
};

// A municipality's two-digit surcharge code with its class index and wording (null: none); the
// end row has code 0.
struct TSurchargeCodeRow {
    uint8_t Code;
    uint8_t Index;
    const char* Text; // cp1250
};

// One location class of a comparison-method price table: whole base prices and the coefficients
// KCR of the four wear bands. Classes rise row by row; a class without a row has no price. The end
// row has class 65535.
struct PorovPriceRow {
    uint16_t Class;
    uint32_t Price1, Price2, Price3, Price4;
    double Kcr1, Kcr2, Kcr3, Kcr4;
};

// One criterion of a comparison-method criteria set: its row number (from 1), name, weight,
// whether its extreme levels admit a correction, and the texts of the five levels (null: the level
// cannot be chosen). All texts cp1250; the end row has row 0.
struct PorovZnakRow {
    uint8_t Row;
    const char* Name;
    uint8_t Vaha;
    uint8_t Korekce;
    const char *Level1, *Level2, *Level3, *Level4, *Level5;
};

// One row of the index method's coefficients: code 0 is the heading of coefficient Element with its
// range Value to High; codes 1 to 254 are its options with their values. Values in hundredths; the
// caption is cp1250; the end row has element 255.
struct TIndexCoefRow {
    uint8_t Element;
    uint8_t Code;
    const char* Caption;
    uint16_t Value;
    uint16_t High;
};
