#pragma once
// The base price of building land in Kč/m² that the decrees fix for a municipality: from the
// lexicon's municipality, or from the class the valuer chose.

#include "VyhlaskaCode.h"

#include <cstdint>

struct ILexikon;

// A population that the caller does not give.
constexpr uint32_t STP_POPULATION_NOT_GIVEN = 0xFFFFFFFFu;

// From the municipality the lexicon stands on; population not given: the lexicon's. Rounded to
// hundredths; 35 without a municipality, 0 for a decree outside 279/1997 to 364/2010.
double BuildingLandBasePriceAuto(VyhlaskaCode decree, ILexikon* lexicon, uint32_t population);
// From the municipality class 1..15; population not given counts as 0. 0 for a class or decree the
// decree's table does not hold.
double BuildingLandBasePrice(VyhlaskaCode decree, uint8_t municipalityClass, uint32_t population);
