#pragma once
// Object categories: the byte that the building computations pass to the price-index, Kp, wear and
// classification operations to say what kind of object they value.

#include <cstdint>

using ObjectCategory = uint8_t;

constexpr ObjectCategory OC_BUDOVA = 0;      // building, unit in a building
constexpr ObjectCategory OC_HALA = 1;        // hall, unit in a hall
constexpr ObjectCategory OC_DOMEK = 2;       // family house, unit in a family house
constexpr ObjectCategory OC_CHATA = 3;       // cottage
constexpr ObjectCategory OC_GARAZ = 4;       // garage
constexpr ObjectCategory OC_ING_STAVBA = 5;  // engineering structure
constexpr ObjectCategory OC_HRBITOV = 6;     // cemetery structures
constexpr ObjectCategory OC_JINA_STAVBA = 8; // other building (wear only)
constexpr ObjectCategory OC_VEDLEJSI = 9;    // ancillary building (wear only)
constexpr ObjectCategory OC_STUDNA = 10;     // well (wear only)
constexpr ObjectCategory OC_UPRAVA = 11;     // outdoor works (wear only)
constexpr ObjectCategory OC_BYT_FIRST = 101; // flats and units, 101 to 106
constexpr ObjectCategory OC_BYT_LAST = 106;
constexpr ObjectCategory OC_ADMIN_POROVNANI = 200; // administrative comparison (Kp only)
