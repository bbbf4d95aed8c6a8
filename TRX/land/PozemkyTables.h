#pragma once
// The land tables of the price decrees: the kinds of each plot list, the deductions and surcharges
// of the building plots and of agricultural land, the deduction sheets of building plots and forest
// land, and the kinds of land bought by the state. Each family has one version per group of decrees,
// chosen by the low 7 bits of the decree code; a code that names no decree gets the newest version
// unless its function says otherwise.

#include "DecreeTableTypes.h"
#include "VXString.h"
#include "VyhlaskaCode.h"

#include <cstdint>

// Type tables of the lists "Stav1", "Stav2", "Stav3", "Jine" and "Vodni". List II has a table for
// the codes 1..10 only (null otherwise).
const SelItem* Stav1TypItems(VyhlaskaCode decree);
const SelItem* Stav2TypItems(VyhlaskaCode decree);
const SelItem* Stav3TypItems(VyhlaskaCode decree);
const SelItem* JineTypItems(VyhlaskaCode decree);
const SelItem* VodniTypItems(VyhlaskaCode decree);
// The short text of a kind; empty for a kind the table lacks and for a null table.
TVXString TypShortText(const SelItem* table, int32_t kind);

// Deduction rows of list I and list II (ended by index 65535); the third list's (from 3/2008 on).
const TLandDeductionRow* Stav1SrazkyRows(VyhlaskaCode decree);
const TLandDeductionRow* Stav2SrazkyRows(VyhlaskaCode decree);
const TLandDeductionRow* Stav3SrazkyRows();
// Agricultural land: the distance classes 1..4 of "Zem srazky B2" with their deductions, and the
// wordings of the six elements of "Zem srazky".
const TLandDeductionRow* ZemVzdalenostRows();
const TLandDeductionRow* ZemSrazkyRows();
// The row of that element; null when the table has none.
const TLandDeductionRow* FindLandDeduction(const TLandDeductionRow* rows, uint16_t index);

// Sheet definitions of the deductions of list I and of forest land; never null.
const TUpravyItem* GetStavPozemkySrazkyDef(VyhlaskaCode decree);
const TUpravyItem* GetLesSrazkyDef(VyhlaskaCode decree);

// The kinds of land bought by the state ("Druh min cena") as a choice table, and the minimum price
// of a kind in Kč/m² (0 for a kind above 6).
const SelItem* GetDruhMinCenaItems();
uint16_t DruhMinCena(uint8_t kind);
