/*
 * Holds the calculator's one state object and turns results into text. CalcState hands out a
 * reference into a slot filled on first use, so a reference taken before ResetCalcState dangles
 * afterwards. The text functions format with a point and swap in the caller's decimal mark last.
 */
#include "CalcState.h"

#include "VXNumberText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

std::unique_ptr<TCalcState>& Slot() {
    static std::unique_ptr<TCalcState> state;
    return state;
}

void TrimZeros(std::string& s) {
    // Without a point the zeros carry value: 100 must stay 100.
    if (s.find('.') == std::string::npos) return;
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
}

TVXString WithPoint(std::string s, char decimalPoint) {
    for (char& c : s)
        if (c == '.') c = decimalPoint;
    return TVXString(s);
}

} // namespace

TCalcState& CalcState() {
    if (!Slot()) Slot() = std::make_unique<TCalcState>();
    return *Slot();
}

void ResetCalcState() {
    Slot() = std::make_unique<TCalcState>();
}

TVXString CalcGeneralText(double value, char decimalPoint) {
    if (value == 0) return TVXString("0");
    char buf[64];
    // Rounded to 8 significant digits first: the exponent after rounding decides the form.
    const std::string scientific = VXScientificText(value, 7);
    const char* e = std::strchr(scientific.c_str(), 'e');
    const int exponent = std::atoi(e + 1);
    // 99999999.9 rounds to 1.0000000e+08, so its exponent is 8 and the text becomes 1E+08.
    if (exponent >= 8 || std::fabs(value) < 0.00001) {
        std::string mantissa(scientific.c_str(), static_cast<size_t>(e - scientific.c_str()));
        TrimZeros(mantissa);
        std::snprintf(buf, sizeof buf, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        return WithPoint(mantissa + buf, decimalPoint);
    }
    // Decimals shrink as integer digits grow: 123.456 has exponent 2 and gets 5 decimals,
    // 123.45600, trimmed to 123.456.
    std::string s = VXFixedText(value, exponent >= 7 ? 0 : 7 - exponent);
    TrimZeros(s);
    if (s == "-0") s = "0";
    return WithPoint(s, decimalPoint);
}

TVXString CalcFixedText(double value, char decimalPoint) {
    return WithPoint(VXFixedText(value, 2), decimalPoint);
}
