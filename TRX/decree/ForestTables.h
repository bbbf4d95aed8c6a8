#pragma once
// Forest tables: species and their groups, forest stand values by age points, stocking, small
// forests, prices of forest trees and the deduction sheets. Decree arguments count by their low 7
// bits; a species, group or class that a table lacks gives 0 (or the default named below), never
// an error. Every table returned is a constant and never freed.

#include "DecreeTableTypes.h"
#include "VyhlaskaCode.h"

#include <cstdint>

constexpr uint8_t LESNI_SKUPINA_NONE = 255;

// The species choice table (groups kept; rows carry no species group, see LesniDrevinaSkupina).
const SelItem* LesniDreviny();
uint8_t LesniDrevinaSkupina(int32_t species);

const TLesniPorostRow* LesniPorostRowIn(const TLesniPorostRow* table, uint8_t group);
const TLesniPorostRow* LesniPorostRow(VyhlaskaCode decree, uint8_t group);
uint8_t LesniPorostByte(VyhlaskaCode decree, uint8_t group);
// Stand value in Kč by the row's age points: exact, interpolated, or beyond the points held at
// the end value (from 295/1995 on) or extended along the last two points (178/1994). Column from 1,
// clamped to the row's columns. 0 without a row.
double LesniPorostCenaOf(const TLesniPorostRow* row, int32_t age, int32_t column, VyhlaskaCode decree);
double LesniPorostCena(VyhlaskaCode decree, uint8_t group, int32_t age, int32_t column);
// The index-th further value × 0.01 (1 to 5; above 5 counts as 5, below 1 as 1).
double LesniPorostHodnotaOf(const TLesniPorostRow* row, int32_t index);
double LesniPorostHodnota(VyhlaskaCode decree, uint8_t group, int32_t index);
// Age-class coefficient below the limit age (taken at most as the first age point not below it);
// 1.0 without matrices or from the limit age on, 0 without a row. value is set to 1.0.
double LesniPorostCena2Of(const TLesniPorostRow* row, int32_t age, int32_t column, int32_t limit,
                          double& value);
double LesniPorostCena2(VyhlaskaCode decree, uint8_t group, int32_t age, int32_t column, int32_t limit,
                        double& value);

// Stocking value of a species' group for an age (ages below 10 take the first value); 0 when the
// table has no row for the group.
uint32_t LesniZakmeneniIn(const TNumberTable& table, int32_t age, int32_t bound, int32_t species);
uint32_t LesniZakmeneniRow(VyhlaskaCode decree, int32_t age, int32_t bound, int32_t species);

uint32_t MaleLesniRow(VyhlaskaCode decree, int32_t category, int32_t column);
double MaleLesniHodnota(VyhlaskaCode decree, int32_t category);
// Kč; age 0 takes the first row.
double MaleLesniCenaIn(const TNumberTable& table, int32_t kind, int32_t age, int32_t column);
double MaleLesniCena(VyhlaskaCode decree, int32_t kind, int32_t age, int32_t column);
// Kč of a tree by species and age from a species map (code, first row, largest age) and its price
// rows; age 0 takes the first row.
double PorostyCenaIn(const TNumberTable& map, const TNumberTable& prices, int32_t species, int32_t age,
                     int32_t column);
double PorostyCenaTab(VyhlaskaCode decree, int32_t species, int32_t age, int32_t column);

// The deduction sheet of the decree, ended by a row of kind 0.
const TUpravyItem* LesniParagrafTexts(VyhlaskaCode decree);
int32_t LesniVekTrida(int32_t age);
