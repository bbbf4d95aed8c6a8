#pragma once
// TUpravyItem: one row of an adjustment description (a surcharge, deduction, check, heading,
// option or note). A description is a constant array of them ending with a row of kind 0.

#include <cstdint>

enum : uint8_t {
    UPR_END = 0,
    UPR_HEADING = 1,
    UPR_SURCHARGE = 2,
    UPR_DEDUCTION = 3,
    UPR_RANGE = 4,
    UPR_CHECK = 5,
    UPR_OPTIONGROUP = 6,
    UPR_OPTION = 7,
    UPR_NOTE = 8,
    UPR_EXCLUSIVECHECK = 9,
    UPR_MULTILINE = 10,
};

struct TUpravyItem {
    uint8_t Kind;          // row kind; 0 ends the list
    uint8_t Flag;          // not read by the controls
    const char* Title;     // caption (cp1250)
    const char* Units;     // unit shown after the value; may be null
    int32_t Min;           // lower limit; on check rows the bit number and the deduction shown
    int32_t Max;           // upper limit; on check rows the surcharge shown
    uint8_t DataType;      // item type code of the bound item
    const char* Reference; // data path of the bound item
};
