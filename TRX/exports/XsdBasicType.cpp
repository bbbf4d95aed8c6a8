#include "XsdBasicType.h"

#include <cmath>
#include <iomanip>
#include <limits>
#include <locale>
#include <sstream>

namespace XSD {

namespace {

// Number texts are the C locale's, whatever the user's desktop uses.
double ReadNumber(const std::string& text, bool* ok) {
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    double value = 0;
    in >> std::noskipws >> value;
    *ok = !in.fail();
    return value;
}

} // namespace

BasicTypeEx<double>::BasicTypeEx() : BasicTypeEx(0.0) {}

BasicTypeEx<double>::BasicTypeEx(double value) : value_(value) {
    SetStep("1");
    precision_ = 0;
}

std::string BasicTypeEx<double>::GetString() const {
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
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << step_;
    return out.str();
}

BasicTypeEx<std::string>::BasicTypeEx(const std::string& value) : value_(value) {
    SetStep("1");
    precision_ = 0;
}

void BasicTypeEx<std::string>::SetString(const std::string& text, bool raw) {
    if (raw) {
        value_ = text;
        return;
    }
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    std::string word;
    in >> std::noskipws >> word;
    value_ = word;
}

double BasicTypeEx<std::string>::GetDouble() const {
    bool ok = false;
    const double value = ReadNumber(value_, &ok);
    return ok ? value : std::numeric_limits<double>::quiet_NaN();
}

void BasicTypeEx<std::string>::SetStep(const std::string& step) {
    std::istringstream in(step);
    in.imbue(std::locale::classic());
    std::string token;
    in >> token;
    step_ = token;
}

} // namespace XSD
