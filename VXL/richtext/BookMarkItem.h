#pragma once
// One decoded command of a report template, and the codes of its kind and of a field's format
// letters.

#include "VXString.h"

#include <cstdint>
#include <memory>

// Command kinds.
enum : uint8_t {
    TPC_FIELD = 1,
    TPC_SUFFIX = 2,
    TPC_CHECK = 3,
    TPC_IF = 4,
    TPC_ELSE = 5,
    TPC_ENDIF = 6,
    TPC_FOR = 7,
    TPC_ENDFOR = 8,
    TPC_FUNC = 9,
    TPC_INCLUDE = 10,
    TPC_MARK = 11,
    TPC_SYMBOL = 12,
    TPC_ENDTEMPLATE = 13,
    TPC_INDEX = 14,
    TPC_COMMENT = 15,
    TPC_NONE = 255,
};

// Bits of a field's format word, one a letter.
enum : uint32_t {
    TFF_LOWER_LABEL = 0x1,     // l
    TFF_UPPER_LABEL = 0x2,     // L
    TFF_CURRENCY = 0x4,        // -
    TFF_FIRST_CAPITAL = 0x8,   // c
    TFF_ALL_CAPITALS = 0x10,   // C
    TFF_WORDS = 0x20,          // w
    TFF_WORDS_CAPITAL = 0x40,  // W
    TFF_ABSOLUTE = 0x80,       // a
    TFF_SIGN = 0x100,          // s
    TFF_OPPOSITE_SIGN = 0x200, // n
    TFF_DIGITS = 0x400,        // 0 to 9, the digit in Number
    TFF_UNIT = 0x800,          // j, the unit word in SecondText
    TFF_ZERO_EMPTY = 0x1000,   // z
    TFF_NO_GROUPING = 0x2000,  // t
    TFF_ROMAN = 0x4000,        // R
};

struct TBookMarkItem {
    uint32_t Identifier = 0xFFFFFFFF; // given from the generator's command counter
    uint8_t Kind = TPC_NONE;
    // Fields: the format word. Marks and symbols: 1 to 4 in the order # & @ § and * / ,.
    // check: 1 simple, 2 with N, 3 with B, 4 with R. endfor: 1 plain, 2 with the minus sign.
    // include: 1 direct, 2 indirect.
    uint32_t Variant = 0;
    // Fields: the decimals. check: N. if, else and for: the position of the partner's marker.
    int32_t Number = -1;
    uint32_t Partner = 0; // if, else and for: the identifier of the bound else, endif or endfor

    // Null where the command wrote nothing.
    // The data item of fields, suffixes, checks and if(name); the argument of if(cond(arg)); the
    // data name of for; the name of func and include; the name list of an index reference.
    std::unique_ptr<TVXString> FirstText;
    // The unit word of a field; word one of a suffix; the condition of if; the loop name of for.
    std::unique_ptr<TVXString> SecondText;
    // Word few of a suffix; the second argument of if; the loop function of for and its endfor.
    std::unique_ptr<TVXString> ThirdText;
    // Word many of a suffix.
    std::unique_ptr<TVXString> FourthText;
};
