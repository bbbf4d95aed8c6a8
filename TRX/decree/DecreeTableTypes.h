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
