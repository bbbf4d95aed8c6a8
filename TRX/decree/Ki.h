#pragma once
// The price index Ki: the Ki tables of the decrees, the map from an object's kind to its
// classification, the classifications offered for an object, the text of an SKP code, the annex
// holding the table and the inflation coefficient. Every decree argument counts by its low 7 bits.
// A code or decree that a table lacks gives Ki 1.0, never an error.

#include "DecreeTableTypes.h"
#include "VXString.h"
#include "VyhlaskaCode.h"

#include <cstdint>
#include <memory>
#include <vector>

class TVXMethod;

// Classification not given (the stored "KP.Sel Ki" and a kind map's "any classification").
constexpr uint32_t KI_CODE_NONE = 0xFFFFFFFFu;

// The decree's table, rows ended by the row with code SEL_END; never null (empty for codes without
// a table). Code 19 is the table used outside the decrees.
const KiRow* KiTable(VyhlaskaCode decree);
// The text of the row for the code: the same code, else the first whose code / 10, then / 1000
// equals the code's; null when none.
const char* KiText(VyhlaskaCode decree, uint32_t code);
// The decree's map, ended by the row of category 255; codes without a map of their own use the newest.
const KiMapRow* KiKindMap(VyhlaskaCode decree);
// Without a list: the classification of the first matching map row, 0 when none. With a list:
// appends every match in map order and returns how many there are.
uint32_t KiCodesOfKind(VyhlaskaCode decree, uint8_t category, uint8_t type, uint8_t subType,
                       std::vector<uint32_t>* out = nullptr);
double KiValue(VyhlaskaCode decree, uint32_t code);
double KiValueOfKind(VyhlaskaCode decree, uint8_t category, uint8_t type, uint8_t subType);

// The decree of a method: its descriptor's decree byte, 255 without a descriptor.
VyhlaskaCode MethodVyhlaska(const TVXMethod* method);
// From decree 3/2008 the method's "KP.Sel Ki", before it the first classification of the kind.
uint32_t KiCodeOfMethod(TVXMethod* method, uint8_t category, uint8_t type, uint8_t subType);
// Ki of the method's object. From decree 3/2008 a classification not chosen yet becomes the first
// one KiItems offers, stored in "KP.Sel Ki".
double GetKi(TVXMethod* method, uint8_t category, uint8_t type, uint8_t subType);
// The text naming the decree's Ki table (or its kind map) when it holds sample data only and lacks
// the row the method's Ki is read from, so that Ki counts 1.0; empty otherwise.
TVXString KiMissingText(TVXMethod* method, uint8_t category, uint8_t type, uint8_t subType);
// The inflation coefficient: the options' fixed "Koeficient inflace" when "Is fixed KI" is set,
// else Ki of the table outside the decrees.
double LookupKi(TVXMethod* method, uint8_t category, uint8_t type, uint8_t subType);
// "AA.BB.CC", "AA.BB.CC.D" or "AA.BB.CC.D..E"; empty for a classification not given.
TVXString FormatSkpCode(TVXMethod* method, uint8_t category, uint8_t type, uint8_t subType);
// The number of the decree annex holding the Ki table.
int32_t KiPriloha(VyhlaskaCode decree);

// The whole Ki table as a choice table (group rows kept). One list per table is built on first use
// and kept for the life of the program, so a control may hold it for as long as it likes.
const SelItem* KiAllItems(VyhlaskaCode decree);
// The classifications that fit the method's object (code = SKP code, caption = its KiText); null
// when none fits or the method has no kind.
std::unique_ptr<SelItem[]> KiItems(TVXMethod* method);

// The same rules on a given table, ended by the row with code SEL_END.
const char* KiTextIn(const KiRow* table, uint32_t code);
// classRule: from decree 3/2008 a code no row carries is tried as a class number.
double KiValueIn(const KiRow* table, uint32_t code, bool classRule);
// The rows of the class numbers in order (a group's rows for its header's class, a plain row of the
// class; a class that matches nothing tried again divided by 10 while it is 101 or more). A single
// KI_CODE_NONE lists the whole table. Null when nothing fits.
std::unique_ptr<SelItem[]> KiClassItems(const KiRow* table, const std::vector<uint32_t>& classes);
// The choice table of every row, group rows included.
std::unique_ptr<SelItem[]> KiTableItems(const KiRow* table);
