#pragma once
// Property kinds and groups of the bank methodologies' property-type codes. Constant, so that the
// appraisal model and the computations map codes below the bank editions, which read the options.

#include <cstdint>

// Codes of the savings-bank and chamber methodologies (ids 256 and 2816).
constexpr uint8_t PropertyTypeToKind(uint16_t code) {
    switch (code) {
    case 0:
    case 100:
        return 1;
    case 1:
    case 2:
    case 6:
    case 101:
    case 102:
    case 106:
        return 2;
    case 3:
    case 31:
    case 103:
    case 1031:
        return 4;
    case 4:
    case 104:
        return 5;
    case 5:
    case 105:
        return 7;
    case 99:
        return 8;
    case 150:
        return 6;
    default:
        return code >= 50 && code <= 72 ? 6 : 1;
    }
}

// The group of a property-type code in the low byte, 0xFF in the high byte: 1 flats and units,
// 2 land, 3 commercial property, 4 agricultural land, 0 all others. Callers compare the whole value.
constexpr uint32_t kPropertyGroupOther = 0xFF000000u;
constexpr uint32_t kPropertyGroupUnits = 0xFF000001u;
constexpr uint32_t kPropertyGroupLand = 0xFF000002u;
constexpr uint32_t kPropertyGroupCommercial = 0xFF000003u;
constexpr uint32_t kPropertyGroupFarmLand = 0xFF000004u;

constexpr uint32_t GetPropertyTypeGroup(uint16_t code) {
    switch (code) {
    case 3:
    case 4:
    case 31:
    case 103:
    case 104:
    case 1031:
        return kPropertyGroupUnits;
    case 5:
    case 105:
        return kPropertyGroupLand;
    case 99:
        return kPropertyGroupFarmLand;
    case 150:
        return kPropertyGroupCommercial;
    default:
        return code >= 50 && code <= 72 ? kPropertyGroupCommercial : kPropertyGroupOther;
    }
}

// Codes 0 to 20 of the methodologies 2560 and 2561.
constexpr uint8_t PropertyTypeToKind2(uint16_t code) {
    if (code <= 2) return 1;
    if (code == 14) return 7;
    if (code == 15 || code == 16) return 4;
    if (code >= 17 && code <= 20) return 5;
    return 2;
}
