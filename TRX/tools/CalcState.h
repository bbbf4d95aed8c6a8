#pragma once
// The calculator's state for the whole program run: it outlives the calculator window, so that a
// new window continues with the expression, memory, total, body and variant of the last one.

#include "CalcTelesa.h"
#include "VXString.h"

#include <cstdint>

struct TCalcState {
    TVXString CalcExpression;
    // A result stands in the expression: the next digit starts anew, an operator goes on with it.
    bool CalcResultShown = false;
    double CalcMemory = 0;
    double CalcTotal = 0;
    const CalcTeleso* Teleso = nullptr;
    int32_t CalcVariantCount = 0;
    int32_t CalcVariant = 0;
    double CalcParams[CalcParamCount] = {};
    // Where the bodies' pictures are looked for; empty: "Graphics/Calculator/" below the program.
    TVXString PictureDir;
};

// Made on first use; ResetCalcState gives a fresh state (a new program run, or a test).
TCalcState& CalcState();
void ResetCalcState();

// Results put into the expression: at most 8 significant digits without trailing zeros, and the
// scientific form (exponent of at least two digits) from 9 integer digits on or below 0.00001.
TVXString CalcGeneralText(double value, char decimalPoint);
// Body lines, the total and the expression after a body was added: exactly two decimals.
TVXString CalcFixedText(double value, char decimalPoint);
