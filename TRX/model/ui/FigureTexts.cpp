#include "FigureTexts.h"

#include <QLocale>

#include <cmath>

namespace {

// The value with at most precision significant digits, as the run-time library's conversion
// rounds before it formats.
double ToPrecision(double value, int precision) {
    return QString::number(value, 'g', precision).toDouble();
}

// More digits before the point than the precision: the number is written in exponent form.
bool TooWide(double value, int precision) {
    return value != 0.0 && std::floor(std::log10(std::fabs(value))) + 1 > precision;
}

} // namespace

QString StatusLineCurrency(double value) {
    const QLocale locale = QLocale();
    const double rounded = ToPrecision(value, 12);
    if (TooWide(rounded, 12)) return locale.toString(rounded, 'E', 11) + ' ' + locale.currencySymbol();
    return locale.toCurrencyString(rounded, locale.currencySymbol(), 0);
}

QString StatusLineFixed(double value, int precision, int decimals) {
    QLocale locale = QLocale();
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    const double rounded = ToPrecision(value, precision);
    if (TooWide(rounded, precision)) return locale.toString(rounded, 'E', precision - 1);
    return locale.toString(rounded, 'f', decimals);
}
