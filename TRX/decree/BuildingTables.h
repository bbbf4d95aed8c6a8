#pragma once
// Construction tables of buildings and halls: purpose and wall choice lists, element lists,
// per-mille volume shares by purpose, standard descriptions and element lifetimes. Decree
// arguments count by their low 7 bits; constant tables are never freed. A share row that a table
// does not hold is null, which callers treat as shares not given.

#include "DecreeLookups.h"
#include "VyhlaskaCode.h"

#include <cstdint>

// Purposes by the decree's wording; codes outside 1..10 get the grouped form of the flats' host
// buildings when grouped is set.
const SelItem* BudovaUcelItems(VyhlaskaCode decree, bool grouped);
const SelItem* HalaUcelItems(VyhlaskaCode decree);
const SelItem* HalaStenyItems();

const ElementRow* BudovaKonstrukce(VyhlaskaCode decree = VYHLASKA_NONE);
const ElementRow* HalaKonstrukce(VyhlaskaCode decree = VYHLASKA_NONE);
TSelItems BudovaKonstrukceItems(VyhlaskaCode decree);
TSelItems HalaKonstrukceItems(VyhlaskaCode decree);

// The share table a decree reads for the kind.
const TShareTable& BudovaPodilyTable(VyhlaskaCode decree);
const TShareTable& HalaPodilyTable(VyhlaskaCode decree);
// The row position of a purpose in the decree's share table (0 for a purpose it does not list),
// and the row there; null beyond the rows the table holds.
int32_t BudovaPodilyIndex(VyhlaskaCode decree, int32_t purpose);
const uint16_t* BudovaPodilyRow(VyhlaskaCode decree, int32_t purpose);
int32_t HalaPodilyIndex(VyhlaskaCode decree, int32_t purpose);
const uint16_t* HalaPodilyRow(VyhlaskaCode decree, int32_t purpose);

// Append the first description of element index + 1 whose purpose mask shares a bit with the
// given one: 0 when appended, 2 when no row matched, 1 when the decree has no table.
int32_t BudovaKonstrukcePopis(TVXString& out, VyhlaskaCode decree, uint32_t purposeMask,
                              int32_t elementIndex);
int32_t HalaKonstrukcePopis(TVXString& out, VyhlaskaCode decree, uint32_t purposeMask, int32_t elementIndex);

// Lifetime range of the element at index (from 0), halls included; 10 and 100 beyond the list.
void BudovaZivotnost(int32_t index, int32_t& minimum, int32_t& maximum);

// Base prices by purpose code; a code a table lacks gives 0. Buildings and halls in Kč/m³, units in
// Kč/m²: in a building by the decree's table (whole Kč), the first table for any decree, in a hall
// with its tenths.
double BudovaZakladniCena(uint32_t code);
double HalaZakladniCena(uint32_t code);
double BytBudovaZakladniCenaDleVyhlasky(VyhlaskaCode decree, uint32_t code);
double BytBudovaZakladniCena(uint32_t code);
double BytHalaZakladniCena(uint32_t code);
// Kč/m³ of family houses, cottages, ancillary buildings and garages by their type index.
double DomekZakladniCeny(uint32_t index);
double ChataZakladniCeny(uint32_t index);
double VedlejsiZakladniCeny(uint32_t index);
double GarazZakladniCeny(uint32_t index);
