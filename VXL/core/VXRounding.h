#pragma once
// Rounding to a number of decimals, shared by the controls' number texts and the valuations.

#include <cstdint>

// Half up: floor of the scaled value plus 0.5. The factor is 10.0 multiplied into 1.0 n times (1 for
// n <= 0); the whole number is divided by it. NaN and infinities pass through unchanged.
double RoundToDecimals(double x, int32_t n);
