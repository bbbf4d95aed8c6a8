#pragma once
// Property kinds of the bank editions' property-type codes. Kept inline so that the appraisal model
// can map codes without linking the bank editions, which build on the model.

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

// Codes 0 to 20 of the methodologies 2560 and 2561.
constexpr uint8_t PropertyTypeToKind2(uint16_t code) {
    if (code <= 2) return 1;
    if (code == 14) return 7;
    if (code == 15 || code == 16) return 4;
    if (code >= 17 && code <= 20) return 5;
    return 2;
}
