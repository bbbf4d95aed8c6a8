#pragma once
// The rounding of every valuation computation. All round half up: floor of the scaled value plus
// 0.5, so a negative half goes towards zero (-2.5 -> -2). NaN and infinities pass through unchanged.
// The three hundredths forms (RoundTo2, RoundToDecimals(x, 2), RoundToCents) may differ in the last
// bit; each caller uses the form its computation is defined with.

#include "VXRounding.h"

#include <cstdint>

double RoundToInt(double x);
double RoundTo2(double x);     // floor(x * 100 + 0.5) * 0.01
double RoundTo3(double x);     // floor(x * 1000 + 0.5) * 0.001
double RoundToCents(double x); // RoundToInt(x / 0.01) * 0.01
// The same arithmetic as RoundToCents; the price of a valued object (its methods summed) uses it.
double RoundToCentsB(double x);
double RoundToUnits(double x);     // RoundToInt(x / 1) * 1
double RoundToThousands(double x); // RoundToInt(x / 1000) * 1000
double RoundToTens(double x);      // RoundToInt(x * 0.1) * 10
