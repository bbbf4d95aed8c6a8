/*
 * Scales, floors and divides back, so -2.5 becomes -2 at n = 0.
 */
#include "VXRounding.h"

#include <cmath>

double RoundToDecimals(double x, int32_t n) {
    double p = 1.0;
    for (int32_t i = 0; i < n; ++i)
        p *= 10.0;
    return std::floor(x * p + 0.5) / p;
}
