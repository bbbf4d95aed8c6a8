#pragma once
// The marketability coefficient Kp: the territory of a municipality, the decrees' value tables,
// the column of an object's kind, and Kp of a valued object with the valuer's corrections within
// the decree's limits. Every decree argument counts by its low 7 bits; a territory or key that a
// table lacks gives the documented default (Kp 1.0, column 10), never an error.

#include "DecreeTableTypes.h"
#include "VXString.h"
#include "VyhlaskaCode.h"

#include <cstdint>
#include <memory>

class TVXMethod;
struct ILexikon;

// Kp categories of KpColumn besides the object categories 0..6 and 101..106.
constexpr uint16_t KP_CATEGORY_ADMIN_COMPARISON = 200;
// The column of family houses: the default of KpColumn and of a manual Kp without a ticked column.
constexpr uint8_t KP_COL_RODINNE_DOMY = 10;
constexpr uint8_t KP_COL_GARAZE = 9;
constexpr uint8_t KP_COL_INZENYRSKE = 8;

// The territory choice list of the decree: groups of regions and districts, entries with territory
// codes. Owned by the caller; its captions are constant.
std::unique_ptr<SelItem[]> KpTerritoryItems(VyhlaskaCode decree);
// The same list, with the population classes (and, for a district seat, the seat) of the given
// district added when the decree's list holds no row of it, so that the part's own territory can
// always be chosen. The captions (cp1250) name the added group and its seat (null: no seat).
std::unique_ptr<SelItem[]> KpTerritoryItems(VyhlaskaCode decree, uint8_t region, uint8_t district,
                                            const char* districtCaption, const char* seatCaption);
// The same for a given district table.
std::unique_ptr<SelItem[]> KpTerritoryItemsIn(const KpDistrictRow* table, VyhlaskaCode decree);
// The district table of the decree, ended by the row of code 0; never null.
const KpDistrictRow* KpDistrictTable(VyhlaskaCode decree);

// The territory code of the municipality and cadastral area the lexicon stands on; 0 outside the
// decrees 3..16 or without a lexicon.
uint32_t KpTerritoryCode(VyhlaskaCode decree, ILexikon* lexicon);
// The decree's exception pairs ended by area 0; null for codes outside 3..16.
const KpExceptionRow* KpExceptionTable(VyhlaskaCode decree);
// The place index (territory code mod 50) of a listed cadastral area; 0 when not listed.
uint32_t KpExceptionClass(uint32_t kodKU, VyhlaskaCode decree);
// The decree's value table ended by the row of territory 0; never null.
const KpRow* KpTable(VyhlaskaCode decree);
// The decree's column map ended by the row of category 255; never null.
const KpColumnRow* KpColumnMap(VyhlaskaCode decree);
uint16_t KpColumn(VyhlaskaCode decree, uint16_t category, int32_t type);
double KpValue(uint32_t code, VyhlaskaCode decree, uint8_t column);
// The "Kód obce" of the object's part, or of the appraisal; 0 when there is none.
uint32_t KpTerritoryOfMethod(TVXMethod* method);
double KpValueOfMethod(TVXMethod* method, uint8_t column);
// The text naming the decree's Kp table when it holds sample data only and lacks the row of the
// method's territory, so that Kp counts 1.0; empty otherwise (also without a territory).
TVXString KpMissingText(TVXMethod* method);

// The correction within the decree's limits, in per cent; not given counts as 0.
double LimitKorekceKp(VyhlaskaCode decree, double correction);
// Kp of an object valued by its own category; flag tells whether a correction was applied, base is
// Kp before it. Writes "KP.Korekce" when it corrects.
double ApplyKp(TVXMethod* method, uint8_t category, uint8_t type, uint8_t& flag, double& base);
// Kp of an object that takes it from the ticked columns, from its host or from the other objects of
// its part; ki (when given) receives the Ki that goes with it.
double ComputeKp(TVXMethod* method, double& base, uint8_t& flag, double* ki);
// The smallest Kp of the columns whose bit column + 1 is set; column 10 when none is.
double ManualKp(TVXMethod* method, VyhlaskaCode decree, uint32_t mask);
// The Kp of the other objects of the part; writes "KP.UID" of the object it took.
double AutomaticKp(TVXMethod* method, double& base, uint8_t& flag, double* ki);
// The Kp of the items of a multi-part building; 100.0 when none is taken. flag tells whether an
// item carries its own correction.
double MultiPartKp(TVXMethod* method, double& ki, uint8_t& flag);
// The annex holding the Kp tables and the legal reference printed with Kp.
int32_t KpPriloha(VyhlaskaCode decree);
TVXString KpParagraf(VyhlaskaCode decree);
