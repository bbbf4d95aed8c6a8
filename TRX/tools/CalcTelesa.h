#pragma once
// The calculator's bodies and roof shapes: the table in display order, the parameter names of each
// variant, the volume and the formula text of every computation. The text evaluates with Evaluate
// to the volume up to the two-decimal rounding of its numbers.

#include "VXString.h"

#include <cstdint>

// (variant from 1, parameters in the order of the variant's names, text) -> volume. A variant the
// body lacks answers 0 with an empty text. A volume that cannot be computed (a division by zero,
// a root of a negative product) is not finite.
using TelesoFunc = double (*)(int32_t variant, const double* params, TVXString& text);

struct CalcTeleso {
    const char* Caption;     // UTF-8
    const char* Picture;     // file name in the pictures folder; null for a group header
    const char* Variants[6]; // UTF-8 comma-separated parameter names; unused ones null
    TelesoFunc Func;         // null for a group header

    bool IsHeader() const { return Func == nullptr; }
    int32_t VariantCount() const;
};

constexpr int32_t CalcTelesaCount = 24;
constexpr int32_t CalcParamCount = 10;
extern const CalcTeleso CalcTelesa[CalcTelesaCount];
