/*
 * Classifies property-type codes as internal, for the commercial group depending on the mode.
 */
#include "BankPropertyTypes.h"

#include "Options.h"

bool IsInternalPropertyType(uint16_t code) {
    if ((code >= 100 && code <= 106) || code == 150 || code == 1031) return true;
    return GetPropertyTypeGroup(code) == kPropertyGroupCommercial && IsInternalMode();
}
