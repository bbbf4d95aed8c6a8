#pragma once
// Number texts in the printf form of the "C" locale ('.' as the point, no grouping), whatever
// locale the C library is in: printf and strtod follow LC_NUMERIC, which the desktop session sets
// (a Czech one writes and reads a decimal comma). Callers put in the separators they need.

#include <charconv>
#include <string>
#include <string_view>
#include <system_error>

// As "%.*f" with `decimals` (less than 0 counts as 0).
inline std::string VXFixedText(double value, int decimals) {
    if (decimals < 0) decimals = 0;
    std::string out(static_cast<size_t>(decimals) + 330, '\0');
    const auto r =
        std::to_chars(out.data(), out.data() + out.size(), value, std::chars_format::fixed, decimals);
    out.resize(r.ec == std::errc() ? static_cast<size_t>(r.ptr - out.data()) : 0);
    return out;
}

// As "%.*e": one digit, the point, `digits` digits and the exponent of at least two digits.
inline std::string VXScientificText(double value, int digits) {
    if (digits < 0) digits = 0;
    std::string out(static_cast<size_t>(digits) + 16, '\0');
    const auto r =
        std::to_chars(out.data(), out.data() + out.size(), value, std::chars_format::scientific, digits);
    out.resize(r.ec == std::errc() ? static_cast<size_t>(r.ptr - out.data()) : 0);
    return out;
}

// A whole text that is a number in the "C" form (sign, digits, '.', exponent); false otherwise.
inline bool VXReadDouble(std::string_view text, double& value) {
    const char* first = text.data();
    const char* last = first + text.size();
    if (first != last && *first == '+') ++first;
    const auto r = std::from_chars(first, last, value);
    return r.ec == std::errc() && r.ptr == last && first != last;
}
