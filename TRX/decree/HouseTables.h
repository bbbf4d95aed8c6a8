#pragma once
// Construction tables of family houses, cottages, garages and ancillary buildings: the choice
// lists of their type attributes, element lists, per-mille volume shares, standard descriptions and
// element lifetimes. Decree arguments count by their low 7 bits; constant tables are never freed.
// A share row that a table does not hold is null, which callers treat as shares not given.

#include "DecreeLookups.h"
#include "VyhlaskaCode.h"

#include <cstdint>

const SelItem* GarazDruhItems();
const SelItem* ChataStenyItems();
const SelItem* VedlejsiStenyItems();
const SelItem* DomekStrechaItems(VyhlaskaCode decree);
const SelItem* DomekStenyItems();
const SelItem* DomekPodlaziItems();
const SelItem* DomekRadovyItems();
const SelItem* PodkroviItems();
const SelItem* PodkroviMoznostItems();
const SelItem* PodsklepeniItems();

// Element lists, ended by the row with code SEL_END.
const ElementRow* DomekKonstrukce(VyhlaskaCode decree);
const ElementRow* ChataKonstrukce(VyhlaskaCode decree);
const ElementRow* VedlejsiKonstrukce(VyhlaskaCode decree = VYHLASKA_NONE);
const ElementRow* GarazKonstrukce(VyhlaskaCode decree = VYHLASKA_NONE);
TSelItems DomekKonstrukceItems(VyhlaskaCode decree);
TSelItems ChataKonstrukceItems(VyhlaskaCode decree);
TSelItems VedlejsiKonstrukceItems(VyhlaskaCode decree);
TSelItems GarazKonstrukceItems(VyhlaskaCode decree);

// The share table a decree reads for the kind.
const TShareTable& DomekPodilyTable(VyhlaskaCode decree);
const TShareTable& ChataPodilyTable(VyhlaskaCode decree);
const TShareTable& GarazPodilyTable(VyhlaskaCode decree);
const TShareTable& VedlejsiPodilyTable(VyhlaskaCode decree);
// Share rows by index; null beyond the rows the decree's table holds.
const uint16_t* DomekPodilyRow(VyhlaskaCode decree, int32_t row);
const uint16_t* ChataPodilyRow(VyhlaskaCode decree, int32_t row);
const uint16_t* GarazPodilyRow(VyhlaskaCode decree, int32_t row);
const uint16_t* VedlejsiPodilyRow(VyhlaskaCode decree, int32_t row);

// The share row of a building's type attributes ("Podsklepena", "Patrovy", "D konstrukce", "Krov";
// roof r of an ancillary building: 1 with an attic, else its "Krov"), and the row index it is.
int32_t DomekPodilyIndex(uint8_t podsklepena, uint8_t patrovy);
const uint16_t* DomekPodily(VyhlaskaCode decree, uint8_t podsklepena, uint8_t patrovy);
int32_t ChataPodilyIndex(VyhlaskaCode decree, uint8_t konstrukce, uint8_t podsklepena, uint8_t krov);
const uint16_t* ChataPodily(VyhlaskaCode decree, uint8_t konstrukce, uint8_t podsklepena, uint8_t krov);
int32_t GarazPodilyIndex(uint8_t konstrukce, uint8_t podsklepena, uint8_t krov);
const uint16_t* GarazPodily(VyhlaskaCode decree, uint8_t konstrukce, uint8_t podsklepena, uint8_t krov);
int32_t VedlejsiPodilyIndex(VyhlaskaCode decree, uint8_t konstrukce, uint8_t roof, uint8_t podsklepena);
const uint16_t* VedlejsiPodily(VyhlaskaCode decree, uint8_t konstrukce, uint8_t roof, uint8_t podsklepena);

// Type masks of the standard descriptions: one bit for bit indices 0 to 31, none above.
uint32_t DomekTypMask(uint8_t konstrukce, uint8_t podsklepena, uint8_t patrovy);
uint32_t ChataTypMask(uint8_t konstrukce, uint8_t krov);
uint32_t GarazTypMask(uint8_t konstrukce, uint8_t krov);
uint32_t VedlejsiTypMask(uint8_t konstrukce, uint8_t krov);
// Append to out, in table order, every description of the element (its number from 1) that
// applies to the type.
void DomekKonstrukcePopis(TVXString& out, VyhlaskaCode decree, int32_t element, uint8_t konstrukce,
                          uint8_t podsklepena, uint8_t patrovy);
void ChataKonstrukcePopis(TVXString& out, VyhlaskaCode decree, int32_t element, uint8_t konstrukce,
                          uint8_t krov);
void GarazKonstrukcePopis(TVXString& out, VyhlaskaCode decree, int32_t element, uint8_t konstrukce,
                          uint8_t krov);
void VedlejsiKonstrukcePopis(TVXString& out, VyhlaskaCode decree, int32_t element, uint8_t konstrukce,
                             uint8_t krov);
// The same on a mask already made.
void DomekPopisOfMask(TVXString& out, VyhlaskaCode decree, int32_t element, uint32_t mask);
void ChataPopisOfMask(TVXString& out, VyhlaskaCode decree, int32_t element, uint32_t mask);
void GarazPopisOfMask(TVXString& out, VyhlaskaCode decree, int32_t element, uint32_t mask);
void VedlejsiPopisOfMask(TVXString& out, VyhlaskaCode decree, int32_t element, uint32_t mask);

// Lifetime range of the element at index (from 0); 10 and 100 beyond the list.
void DomekZivotnost(int32_t index, int32_t& minimum, int32_t& maximum);
void ChataZivotnost(int32_t index, int32_t& minimum, int32_t& maximum);
void GarazZivotnost(int32_t index, int32_t& minimum, int32_t& maximum);
void VedlejsiZivotnost(int32_t index, int32_t& minimum, int32_t& maximum);
