/*
 * Turns a lexicon list into a heap array of choice rows and a price into text. The array is sized
 * by a first pass over the list, so the leading and the end row always fit. A price is rounded
 * first and padded with zeros afterwards, and the decimal separator is put in last.
 */
#include "LocationTables.h"

#include "ILexikon.h"
#include "VXBasic.h"
#include "VXNumberText.h"
#include "VXString.h"

#include <cmath>

SelItem* StrCodeToSelectionItems(const TStrCode* list) {
    if (!list) return nullptr;
    size_t n = 0;
    while (list[n].Text)
        ++n;
    auto* table = new SelItem[n + 2];
    table[0] = SelItem{static_cast<int32_t>(0xFFFFFFFFu), NezarazenoText(), nullptr, SEL_NO_IMAGE};
    for (size_t i = 0; i < n; ++i)
        table[i + 1] = SelItem{static_cast<int32_t>(list[i].Kod), list[i].Text, nullptr, SEL_NO_IMAGE};
    table[n + 1] = SelItem{SEL_END, nullptr, nullptr, SEL_NO_IMAGE};
    return table;
}

const char* NezarazenoText() {
    static const TVXString text = Utf8ToVX("Nezařazeno");
    return text.c_str();
}

QString FormatLocationNumber(double value, QChar decimalPoint) {
    if (!std::isfinite(value)) return QString();
    const double magnitude = std::fabs(value);
    QString text;
    if (magnitude >= 100000.0) {
        text = QString::fromStdString(VXScientificText(value, 4)).toUpper();
    } else {
        // Whole digits in front of the point decide how many decimals five significant digits leave.
        int whole = magnitude >= 1.0 ? static_cast<int>(std::floor(std::log10(magnitude))) + 1 : 0;
        // 1234.56 has four whole digits, so one decimal is left and it shows as 1234.60; 12345.67
        // has five and shows as 12346.00.
        int decimals = whole >= 5 ? 0 : std::min(2, 5 - whole);
        const double scale = std::pow(10.0, decimals);
        // The nudge keeps a half written in decimal (1234.565) from falling below it in binary.
        double rounded = std::round(magnitude * scale * (1.0 + 1e-12)) / scale;
        // The sign returns only when a digit is left, so -0.001 shows as 0.00 without a minus.
        if (value < 0 && rounded != 0.0) rounded = -rounded;
        text = QString::fromStdString(VXFixedText(rounded, 2));
    }
    text.replace(QLatin1Char('.'), decimalPoint);
    return text;
}
