#pragma once
// What the bank editions decide of a property-type code from their options.

#include "PropertyTypes.h"

#include <cstdint>

// The internal-estimate types (100 to 106, 150, 1031); in the internal mode (IsInternalMode) the
// commercial types as well.
bool IsInternalPropertyType(uint16_t code);
