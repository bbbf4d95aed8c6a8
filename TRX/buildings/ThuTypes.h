#pragma once
// Building types of the cost value by price indicators: each type's building category and the row
// of that category's volume-share table in the decree construction tables. The table is data
// (data/buildings/ThuTyp.tsv) turned into constant rows at build time.
//
// Codes 55 and 68 each name two types; a look-up by code answers the first of them, which is what a
// stored input means by the code.

#include "DecreeTableTypes.h"

#include <cstdint>
#include <memory>

// All rows, group markers included, ended by the row of code 0xFFFF0002.
const ThuTypRow* ThuTypTable();

// A new choice table owned by the caller: for a given category (neither 0xFFFFFFFF nor 255) its
// types in table order, otherwise every row of the table with its group markers and headings; each
// ended by the end row. Rows carry no short text and no picture.
std::unique_ptr<SelItem[]> ThuTypItems(uint32_t category);
// The share row and the category of the first row with the code; 0 when no row has it.
uint8_t ThuTypPodilIndex(uint32_t code);
uint8_t ThuTypKategorie(uint32_t code);
