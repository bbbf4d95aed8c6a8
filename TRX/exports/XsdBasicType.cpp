#include "XsdBasicType.h"

#include <charconv>
#include <cmath>
#include <iomanip>
#include <limits>
#include <locale>
#include <sstream>

namespace XSD {

namespace {

// The plain decimal form ("-12", "3.25") that nearly every value has, read without a stream and
// its locale; the stream reads every other text, so that each reads as it always did.
bool ReadPlainNumber(const std::string& text, double* value) {
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const char* p = begin;
    if (p != end && *p == '-') ++p;
    const char* const digits = p;
    while (p != end && *p >= '0' && *p <= '9')
        ++p;
    if (p == digits) return false;
    if (p != end && *p == '.') {
        const char* const fraction = ++p;
        while (p != end && *p >= '0' && *p <= '9')
            ++p;
        if (p == fraction) return false;
    }
    if (p != end) return false;
    const auto [at, error] = std::from_chars(begin, end, *value);
    return error == std::errc() && at == end;
}

// Number texts are the C locale's, whatever the user's desktop uses.
double ReadNumber(const std::string& text, bool* ok) {
    if (double value = 0; ReadPlainNumber(text, &value)) {
        *ok = true;
        return value;
    }
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    double value = 0;
    in >> std::noskipws >> value;
    *ok = !in.fail();
    return value;
}

// White space as the C locale's stream skips it.
bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The first word of the text, as the C locale's stream extracts a string: leading white space
// skipped when skip, then everything up to the next white space.
std::string FirstWord(const std::string& text, bool skip) {
    size_t from = 0;
    if (skip)
        while (from < text.size() && IsSpace(text[from]))
            ++from;
    size_t to = from;
    while (to < text.size() && !IsSpace(text[to]))
        ++to;
    return text.substr(from, to - from);
}

} // namespace

BasicTypeEx<double>::BasicTypeEx() : BasicTypeEx(0.0) {}

// The starting step is 1, as reading the step "1" gives it.
BasicTypeEx<double>::BasicTypeEx(double value) : value_(value) {
    step_ = 1.0;
    precision_ = 0;
}

std::string BasicTypeEx<double>::GetString() const {
    const int precision = precision_ < 0 ? 0 : precision_;
    // As printf's "%.*f" writes it, which is what the stream does, without a stream for each value.
    if (std::isfinite(value_)) {
        char text[512];
        const auto [end, error] =
            std::to_chars(text, text + sizeof text, value_, std::chars_format::fixed, precision);
        if (error == std::errc()) return std::string(text, end);
    }
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << std::fixed << std::setprecision(precision_ < 0 ? 0 : precision_) << value_;
    return out.str();
}

void BasicTypeEx<double>::SetString(const std::string& text, bool) {
    bool ok = false;
    // A failed extraction leaves 0, as the stream does.
    value_ = ReadNumber(text, &ok);
}

void BasicTypeEx<double>::SetStep(const std::string& step) {
    bool ok = false;
    step_ = ReadNumber(step, &ok);
}

std::string BasicTypeEx<double>::GetStep() const {
    // The stream's default, printf's "%g".
    if (std::isfinite(step_)) {
        char text[32];
        const auto [end, error] =
            std::to_chars(text, text + sizeof text, step_, std::chars_format::general, 6);
        if (error == std::errc()) return std::string(text, end);
    }
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << step_;
    return out.str();
}

BasicTypeEx<std::string>::BasicTypeEx(const std::string& value) : value_(value) {
    step_ = "1";
    precision_ = 0;
}

BasicTypeEx<std::string>::BasicTypeEx(std::string&& value) : value_(std::move(value)) {
    step_ = "1";
    precision_ = 0;
}

void BasicTypeEx<std::string>::SetString(const std::string& text, bool raw) {
    if (raw) {
        value_ = text;
        return;
    }
    // The stream without skipping: a text that starts with white space gives no word.
    value_ = FirstWord(text, false);
}

double BasicTypeEx<std::string>::GetDouble() const {
    bool ok = false;
    const double value = ReadNumber(value_, &ok);
    return ok ? value : std::numeric_limits<double>::quiet_NaN();
}

void BasicTypeEx<std::string>::SetStep(const std::string& step) {
    step_ = FirstWord(step, true);
}

} // namespace XSD
