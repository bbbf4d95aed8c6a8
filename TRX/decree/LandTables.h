#pragma once
// Agricultural-land and growth tables: BPEJ prices, fruit trees, plantations, vineyards, hop gardens
// and ornamental plants. Decree arguments count by their low 7 bits; a kind or code that a table
// lacks gives 0 (or the default named below), never an error. Choice tables of type TSelItems are
// owned by the caller; the others are constants and never freed.

#include "DecreeLookups.h"
#include "VyhlaskaCode.h"

#include <cstdint>

// The message of a BPEJ code that no table holds.
extern const char* const BPEJ_NOT_FOUND; // "BPEJ nenalezena." in cp1250

// The code a decree reads: 75202 stands for 75201 under 295/1995 and 279/1997.
uint32_t BpejCodeOf(VyhlaskaCode decree, uint32_t code);
// Null with the price in Kč/m² set, or BPEJ_NOT_FOUND with price 0.
const char* BpejUnitPrice(VyhlaskaCode decree, uint32_t code, double& price);
// What a check says of a code that the decree's BPEJ table lacks because it holds sample data only
// (MissingTableText); empty when the code has its price or the table is complete.
TVXString BpejMissingText(VyhlaskaCode decree, uint32_t code);
// The price of a code in one table; false when the table lacks it.
bool BpejPriceIn(const BpejRow* table, uint32_t code, double& price);

// Choice tables of growth rows (code, caption, short name), groups kept.
TSelItems GrowthItems(const TGrowthRow* table);
TSelItems OvocneDrevinyItemsOld();
TSelItems OvocneSadyItems(VyhlaskaCode decree);
TSelItems OvocneDrevinyItems(VyhlaskaCode decree);
TSelItems VinniceItems(VyhlaskaCode decree);

// The growth row of a kind; null for group rows and kinds the table lacks.
const TGrowthRow* GrowthRowOf(const TGrowthRow* table, int32_t code);
// The value of a kind at an age: the final value above the row's year count, else the value of that
// year (year 1 first; age 0 counts as year 1); 0 for a kind the table lacks.
uint32_t GrowthValueIn(const TGrowthRow* table, int32_t code, int32_t age);

uint32_t OvocneMaxCena(VyhlaskaCode decree, int32_t code);
uint32_t OvocneCenaOld(int32_t code, int32_t age);
uint32_t OvocneDrevinyCena(int32_t code, int32_t age, VyhlaskaCode decree);
// Value × 0.01; 1.0 above the row's year count; 0 for a kind the table lacks.
double OvocneSadyCenaIn(const TGrowthRow* table, int32_t code, int32_t age);
double OvocneSadyCena(int32_t code, int32_t age, VyhlaskaCode decree);
// The name (cp1250) of a vineyard kind; null when the table lacks it.
const char* VinniceNazev(int32_t code, VyhlaskaCode decree);
uint32_t VinniceCena(int32_t code, int32_t age, VyhlaskaCode decree);
// What a check says of an item of the growth list "Ovocne", "Ovocne2", "Chmelnice", "Vinice" or
// "Okrasne" whose kind has no values in the decree's table because it holds sample data only;
// empty when the values are there or the table is complete.
TVXString GrowthMissingText(const char* list, int32_t code, VyhlaskaCode decree);

const SelItem* ChmelniceItems(VyhlaskaCode decree);
// One price per row; the hop-garden computation indexes it by age plus ChmelniceVekOffset.
const TNumberTable& ChmelniceCeny(VyhlaskaCode decree);
int32_t ChmelniceVekOffset(VyhlaskaCode decree);

TSelItems OkrasneItems(VyhlaskaCode decree);
// The position (from 1) in a category's value list that an age takes.
uint32_t OkrasneValueIndex(int32_t age, VyhlaskaCode decree);
uint32_t OkrasneCenaIn(const TOkrasneRow* table, int32_t code, int32_t age, VyhlaskaCode decree);
uint32_t OkrasneCena(int32_t code, int32_t age, VyhlaskaCode decree);
// The ornamental species of a decree; rows end with a null Czech name.
const TDecreeTable<TOkrasnyDruhRow>& OkrasneDruhy(VyhlaskaCode decree);

// Kind codes of the simplified growth valuation.
int32_t PorostyRecodeIn(const TNumberTable& pairs, int32_t form, int32_t category, int32_t code);
int32_t PorostyRecodeA(int32_t form, int32_t category, int32_t code);
int32_t PorostyRecodeB(int32_t form, int32_t category, int32_t code);
int32_t PorostyRecodeCIn(const TNumberTable& triples, int32_t from, int32_t to, int32_t code);
int32_t PorostyRecodeC(int32_t from, int32_t to, int32_t code);
