#include "Rounding.h"

#include <cmath>

// Each form keeps its own arithmetic (multiply or divide, by the factor or its inverse): stored
// figures were computed that way and differ in the last bit between the forms.

double RoundToInt(double x) {
    return std::floor(x + 0.5);
}

double RoundTo2(double x) {
    return std::floor(x * 100.0 + 0.5) * 0.01;
}

double RoundTo3(double x) {
    return std::floor(x * 1000.0 + 0.5) * 0.001;
}

double RoundToCents(double x) {
    const double step = 0.01;
    return RoundToInt(x / step) * step;
}

double RoundToCentsB(double x) {
    static const double step = 0.01;
    return RoundToInt(x / step) * step;
}

double RoundToUnits(double x) {
    const double step = 1.0;
    return RoundToInt(x / step) * step;
}

double RoundToThousands(double x) {
    const double step = 1000.0;
    return RoundToInt(x / step) * step;
}

double RoundToTens(double x) {
    return RoundToInt(x * 0.1) * 10.0;
}
