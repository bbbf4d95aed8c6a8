#pragma once
// How the status bar and the valuation summary write a figure: in the locale's currency or as a
// fixed number, both with a limit of significant digits.

#include <QString>

// The locale's currency (12 significant digits, no decimals); a figure of more than 12 digits
// before the point in exponent form.
QString StatusLineCurrency(double value);
// A fixed number without grouping of the given precision and decimals.
QString StatusLineFixed(double value, int precision, int decimals);
