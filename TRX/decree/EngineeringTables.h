#pragma once
// Outdoor-works items and engineering-structure kinds by decree: the item tables with their prices,
// units and lifetimes, the kinds with their texts, attribute choices and price matrices. Decree
// arguments count by their low 7 bits; constant tables are never freed, choice tables built here
// belong to the caller.

#include "DecreeLookups.h"
#include "VyhlaskaCode.h"

#include <cstdint>

// Outdoor works. A decree without a table gives none, and a code the table lacks the defaults.
const UpravaRow* UpravaTable(VyhlaskaCode decree);
// Code and caption of every row, section headers and ends kept; empty when the decree has none.
TSelItems UpravaItems(VyhlaskaCode decree);
double UpravaCena(VyhlaskaCode decree, uint32_t code);
// (0, 100) for a code the table lacks; from and to stay untouched when the decree has no table.
void UpravaZivotnost(VyhlaskaCode decree, uint32_t code, int32_t& from, int32_t& to);
uint8_t UpravaJednotka(VyhlaskaCode decree, uint32_t code);
// Top-level section 1..35 (36 for the special item); 0 when absent.
uint8_t UpravaSkupina(VyhlaskaCode decree, uint32_t code);

// The role of an engineering structure: 0 main structure, 1 accessory of a main building.
const SelItem* IngRoleItems();

// Engineering-structure kinds; the texts are cp1250 and null when the kind is absent.
const IngKindRow* IngTable(VyhlaskaCode decree);
// A table that stands in for every decree's (the frames are tried on a priced table, which the
// sample tables lack); null gives back the decrees' own.
void SetIngTableOverride(const IngKindRow* table);
TSelItems IngItems(VyhlaskaCode decree);
const char* IngNazev(VyhlaskaCode decree, uint8_t kind);
const char* IngJednotka(VyhlaskaCode decree, uint8_t kind);
// The long unit text; with plain the first "{\super 2}" (else "{\super 3}") becomes the digit.
// Empty when the kind is absent.
TVXString IngJednotkaText(VyhlaskaCode decree, uint8_t kind, bool plain);
const char* IngPopisek1(VyhlaskaCode decree, uint8_t kind);
const char* IngPopisek2(VyhlaskaCode decree, uint8_t kind);
// Attribute-1 choices (empty when the kind is absent); attribute-2 choices priced for the
// attribute-1 choice.
TSelItems IngVolby1(VyhlaskaCode decree, uint8_t kind);
TSelItems IngVolby2(VyhlaskaCode decree, uint8_t kind, int32_t volba1);
const char* IngVolba1Nazev(VyhlaskaCode decree, uint8_t kind, int32_t code);
const char* IngVolba2Nazev(VyhlaskaCode decree, uint8_t kind, int32_t code);
// The matrix price; a choice code the kind lacks counts as its first choice; 0 when the kind is
// absent.
double IngCena(VyhlaskaCode decree, uint8_t kind, int32_t volba1, int32_t volba2);
// The text naming the decree's table when it holds sample data only and lacks the kind's choices
// or the chosen price; empty otherwise.
TVXString IngPriceMissingText(VyhlaskaCode decree, uint8_t kind, int32_t volba1, int32_t volba2);

// The same look-ups on a given table (rows ended by the end row), for tables beside the decrees'.
const UpravaRow* FindUprava(const UpravaRow* table, uint32_t code);
const IngKindRow* FindIngKind(const IngKindRow* table, uint8_t kind);
TSelItems IngVolby2In(const IngKindRow* table, uint8_t kind, int32_t volba1);
double IngCenaIn(const IngKindRow* table, uint8_t kind, int32_t volba1, int32_t volba2);
