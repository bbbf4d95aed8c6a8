#pragma once
// Row types of the decree annex tables. The tables themselves are data files under data/decree,
// turned into constant arrays of these rows at build time; no row count is fixed in code, so a full
// table replaces a sample one by its data file alone.

#include "VXBasic.h"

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

// One generated table as the build saw it: its name, kind, whether it is a sample, its rows.
struct TDecreeTableInfo {
    const char* Name;
    const char* Kind;
    bool Sample;
    uint32_t Rows;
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
