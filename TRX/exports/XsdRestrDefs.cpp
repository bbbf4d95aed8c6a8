/*
 * Tests a value against schema facets and, where allowed, rewrites it to fit. Calling a template
 * object makes a configured copy in the release list, and copies joined with | form a chain whose
 * members see the value in turn, with the changes made before them. Apart from the silent cut, a
 * check ends in Passed or Failed, which bring in the evaluator and the log. TEMPFracDigits has to
 * come before the bounds that rely on it, as it sets the precision and step they read. The
 * templates and two ready chains live in one static unit.
 */
#include "XsdRestrDefs.h"

#include "MatchRegex.h"
#include "VXString.h"
#include "XsdBasicType.h"
#include "XsdLog.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <locale>
#include <sstream>

namespace XSD {

namespace {

// The messages are the program's own Czech texts, in cp1250 as the log keeps them.
std::string Cz(const char* utf8) {
    // c_str() points into a temporary, which lives until the returned string has been built from
    // it.
    return Utf8ToVX(utf8).c_str();
}

std::string Decimal(int32_t number) {
    std::ostringstream out;
    // A global locale with digit grouping could otherwise write 1000 as 1,000.
    out.imbue(std::locale::classic());
    out << number;
    return out.str();
}

// The value's step read as a number (C locale).
double StepOf(const BasicType& value) {
    std::istringstream in(value.GetStep());
    in.imbue(std::locale::classic());
    // The result is 0 when the step's text is not a number.
    double step = 0;
    in >> step;
    return step;
}

std::string BoundMessage(bool minimum, const std::string& corrected, const std::string& original) {
    return Cz(minimum ? "Hodnota musí být pro odeslání upravena minimálně na "
                      : "Hodnota musí být pro odeslání upravena maximálně na ") +
           corrected + ". Hodnota=" + original;
}

} // namespace

ValuedRestriction::ValuedRestriction(int32_t value, AltRestrEvaluator* evaluator, const std::string& message)
    : value_(value) {
    alt = evaluator;
    this->message = message;
}

Restriction& ValuedRestriction::operator()(int32_t value, AltRestrEvaluator* evaluator,
                                           const std::string& message) const {
    // NewInstance goes through the virtual GetCopy, so the cast holds only for a class whose
    // GetCopy override returns that same class; a new facet without one would get a plain
    // Restriction here. The result belongs to the release list and dies at EmptyGarbage.
    auto& copy = static_cast<ValuedRestriction&>(NewInstance(evaluator, message));
    copy.value_ = value;
    return copy;
}

ValuedRestrictionDouble::ValuedRestrictionDouble(double value, AltRestrEvaluator* evaluator,
                                                 const std::string& message)
    : value_(value) {
    alt = evaluator;
    this->message = message;
}

Restriction& ValuedRestrictionDouble::operator()(double value, AltRestrEvaluator* evaluator,
                                                 const std::string& message) const {
    auto& copy = static_cast<ValuedRestrictionDouble&>(NewInstance(evaluator, message));
    copy.value_ = value;
    return copy;
}

void ValuedRestrictionDouble::SetNumber(BasicType& value, double number) const {
    // The shortest text that reads back as the same double: the value becomes exactly the number.
    char text[64];
    // 64 characters hold the shortest form of any double, so the error code is not looked at.
    // to_chars writes no closing zero byte, hence the string is built from the two ends.
    const auto written = std::to_chars(text, text + sizeof text, number);
    value.SetString(std::string(text, written.ptr), false);
}

SymbolicRestriction::SymbolicRestriction(const char* symbols, AltRestrEvaluator* evaluator,
                                         const std::string& message) {
    SetSymbols(symbols);
    alt = evaluator;
    this->message = message;
}

SymbolicRestriction::~SymbolicRestriction() {
    delete[] symbols_;
}

// Null leaves the object without symbols, a state that TEMPEnum and TEMPPattern treat as a failure
// for each value.
void SymbolicRestriction::SetSymbols(const char* symbols) {
    delete[] symbols_;
    symbols_ = nullptr;
    if (!symbols) return;
    const size_t size = std::strlen(symbols) + 1;
    symbols_ = new char[size];
    std::memcpy(symbols_, symbols, size);
}

Restriction& SymbolicRestriction::operator()(const char* symbols, AltRestrEvaluator* evaluator,
                                             const std::string& message) const {
    auto& copy = static_cast<SymbolicRestriction&>(NewInstance(evaluator, message));
    // The copy already holds the template's symbols; SetSymbols frees them before it stores the
    // new ones.
    copy.SetSymbols(symbols);
    return copy;
}

// This copy and those below carry the setting, evaluator and message but not next, so a copy
// starts outside any chain.
Restriction* TEMPMaxLen::GetCopy() const {
    return CopyAs<TEMPMaxLen>();
}
Restriction* TEMPMaxTextLen::GetCopy() const {
    return CopyAs<TEMPMaxTextLen>();
}
Restriction* TEMPMinLen::GetCopy() const {
    return CopyAs<TEMPMinLen>();
}
Restriction* TEMPLength::GetCopy() const {
    return CopyAs<TEMPLength>();
}
Restriction* TEMPFracDigits::GetCopy() const {
    return CopyAs<TEMPFracDigits>();
}
Restriction* TEMPTotalDgts::GetCopy() const {
    return CopyAs<TEMPTotalDgts>();
}
Restriction* TEMPMinIncl::GetCopy() const {
    return CopyAs<TEMPMinIncl>();
}
Restriction* TEMPMinExcl::GetCopy() const {
    return CopyAs<TEMPMinExcl>();
}
Restriction* TEMPMaxIncl::GetCopy() const {
    return CopyAs<TEMPMaxIncl>();
}
Restriction* TEMPMaxExcl::GetCopy() const {
    return CopyAs<TEMPMaxExcl>();
}
Restriction* TEMPEnum::GetCopy() const {
    return CopyAs<TEMPEnum>();
}
Restriction* TEMPPattern::GetCopy() const {
    return CopyAs<TEMPPattern>();
}

bool TEMPMaxLen::EvaluateChild(BasicType& value) const {
    if (value.GetTokensLen() <= value_) return Passed(value);
    // A limit below zero counts as zero, since substr would take it as a huge unsigned length.
    // With a limit of 3, "ABCDE" is cut to "ABC". The message shows the cut text even when
    // MayChange() forbids storing it.
    const std::string cut = value.GetString().substr(0, value_ < 0 ? 0 : value_);
    if (MayChange()) value.SetString(cut, true);
    return Failed(value,
                  Cz("Řetězec musí být pro odeslání zarovnán na délku ") + Decimal(value_) + Cz(" znaků.") +
                      Cz("Zarovnaný řetězec=") + "\"" + cut + "\"",
                  false);
}

bool TEMPMaxTextLen::EvaluateChild(BasicType& value) const {
    if (value.GetTokensLen() > value_)
        value.SetString(value.GetString().substr(0, value_ < 0 ? 0 : value_), true);
    // Passed is not called, so even an evaluator that wants to be called on valid values does not
    // run.
    return true;
}

bool TEMPMinLen::EvaluateChild(BasicType& value) const {
    if (value.GetTokensLen() >= value_) return Passed(value);
    // Too short a text cannot be mended: refused even when the evaluator keeps the log closed.
    Log::SetTerminate(true);
    return Failed(value,
                  Cz("Řetězec musí mít minimální délku ") + Decimal(value_) + Cz(" znaků.") + " Hodnota=\"" +
                      value.GetString() + "\"",
                  true);
}

// The value is left as it is; too long and too short alike raise the terminate flag, unless the
// evaluator blocks the log.
bool TEMPLength::EvaluateChild(BasicType& value) const {
    if (value.GetTokensLen() == value_) return Passed(value);
    return Failed(value,
                  Cz("Řetězec musí mít délku ") + Decimal(value_) + Cz(" znaků.") +
                      " Hodnota=" + value.GetString(),
                  true);
}

void TEMPFracDigits::SetStep(BasicType& value) const {
    // A step other than "1" is kept, so one set earlier wins over this facet.
    if (value.GetStep() != "1") return;
    // The step's text depends on the facet's digits only: made once for the element's facet.
    if (stepDigits_ != value_ || stepText_.empty()) {
        // The test for an empty text matters for a facet of 0 digits: stepDigits_ starts at 0 and
        // would match before any text was made. For 2 digits the text is "0.01".
        std::ostringstream out;
        out.imbue(std::locale::classic());
        out << 1.0 / std::pow(10.0, value_);
        stepText_ = out.str();
        stepDigits_ = value_;
    }
    value.SetStep(stepText_);
}

int TEMPFracDigits::ExtractFractionDigits(const std::string& text) const {
    const size_t point = text.find('.');
    if (point == std::string::npos) return -1;
    return static_cast<int>(text.size() - point - 1);
}

bool TEMPFracDigits::EvaluateChild(BasicType& value) const {
    const int digits = value_ < 0 ? 0 : value_;
    SetStep(value);
    // Set before any return, because the bounds later in the chain compare at this precision even
    // when the text needs no change.
    value.SetPrecision(digits);
    std::string text = value.GetString();
    const int n = ExtractFractionDigits(text);
    // With 2 digits, "12" has n = -1 and gains a point and two zeros, "12.00"; "12.5" has n = 1
    // and gains one zero. Padding changes the writing and not the number, so it counts as passed.
    if (n < digits) {
        if (n < 0) text += '.';
        text.append(static_cast<size_t>(digits - (n < 0 ? 0 : n)), '0');
        if (MayChange()) value.SetString(text, false);
        return Passed(value);
    }
    if (n == digits) return Passed(value);
    // With 2 digits, "12.345" has n = 3, so 3 - 2 = 1 character is dropped and "12.34" remains.
    // The uncut text is kept for the message.
    const std::string original = text;
    // Cut, not rounded: the valuer decides on the rounding.
    const std::string cut = text.substr(0, text.size() - static_cast<size_t>(n - digits));
    if (MayChange()) value.SetString(cut, false);
    return Failed(value,
                  Cz("Hodnota musí být pro odeslání upravena na hodnotu s platným počtem ") +
                      Decimal(value_) + Cz(" desetinných míst:") + cut + ".Hodnota = " + original,
                  false);
}

bool TEMPTotalDgts::EvaluateChild(BasicType& value) const {
    const std::string text = value.GetString();
    // For "0012.50" first is 2 and rest is "12.50", 5 characters; the point and one trailing zero
    // are taken off, which leaves 3 digits. Without a point the trailing zeros count, so "100" has
    // 3.
    size_t first = text.find_first_not_of('0');
    if (first == std::string::npos) first = text.size();
    std::string rest = text.substr(first);
    // A zero is written as one: the text of zeros only (or zeros before the point) keeps a "0".
    if (first > 0 && rest.find_first_of("0123456789") == std::string::npos) rest.insert(0, "0");
    int count = static_cast<int>(rest.size());
    if (rest.find('.') != std::string::npos) {
        --count;
        // Zeros at the end of the decimals carry no digit, as the schema counts.
        for (size_t i = rest.size(); i > 0 && rest[i - 1] == '0'; --i)
            --count;
    }
    if (count > value_)
        return Failed(value,
                      Cz("Hodnota neobsahuje platný počet číslic:") + Decimal(value_) + ". Hodnota=" + text,
                      true);
    // Trailing zeros of the decimals are left out of the count but stay in rest, so the padding
    // done by TEMPFracDigits survives.
    if (MayChange()) value.SetString(rest, false);
    return Passed(value);
}

bool TEMPMinIncl::EvaluateChild(BasicType& value) const {
    // With bound 1 and precision 2, 0.996 lies within half a step (0.005) and passes, while 0.99
    // fails and is raised to 1 if MayChange() allows it.
    if (CompareWithPrecision(value_, value.GetDouble(), value.GetPrecision()) != 1) return Passed(value);
    const std::string original = value.GetString();
    if (MayChange()) SetNumber(value, value_);
    return Failed(value, BoundMessage(true, value.GetString(), original), false);
}

bool TEMPMinExcl::EvaluateChild(BasicType& value) const {
    // Only a clear excess over the bound passes. Equality within half a step fails, and so does
    // NaN, which compares as 0 and would pass an inclusive bound. With bound 0, precision 2 and
    // step 0.01, "0.00" is raised to 0.01.
    if (CompareWithPrecision(value_, value.GetDouble(), value.GetPrecision()) == -1) return Passed(value);
    const std::string original = value.GetString();
    if (MayChange()) SetNumber(value, value_ + StepOf(value));
    return Failed(value, BoundMessage(true, value.GetString(), original), false);
}

bool TEMPMaxIncl::EvaluateChild(BasicType& value) const {
    if (CompareWithPrecision(value_, value.GetDouble(), value.GetPrecision()) != -1) return Passed(value);
    // Read before SetNumber overwrites it, as the message quotes both the old and the new text.
    const std::string original = value.GetString();
    if (MayChange()) SetNumber(value, value_);
    // Both upper bounds raise the terminate flag, even when the value has just been lowered; the
    // two lower bounds do not.
    return Failed(value, BoundMessage(false, value.GetString(), original), true);
}

bool TEMPMaxExcl::EvaluateChild(BasicType& value) const {
    if (CompareWithPrecision(value_, value.GetDouble(), value.GetPrecision()) == 1) return Passed(value);
    const std::string original = value.GetString();
    // The step comes from the value: bound 100 gives 99.99 at step 0.01, but 99 while the step is
    // still "1".
    if (MayChange()) SetNumber(value, value_ - StepOf(value));
    return Failed(value, BoundMessage(false, value.GetString(), original), true);
}

// "A|B" is read from 0 to the bar at 1, then from 2 to the end, so "B" matches on the second turn.
// "A||B" also allows the empty text, "A|" does not, and empty symbols allow nothing. The tokens
// tried are collected on the way, so a refusal lists them all.
bool TEMPEnum::EvaluateChild(BasicType& value) const {
    const std::string text = value.GetString();
    if (!symbols_) return Failed(value, Cz("Povolený obsah není zadán. Hodnota=") + text, true);
    const std::string symbols = symbols_;
    std::string allowed = Cz("Povolený obsah: ");
    // Tokens between the separators, an empty one included; a trailing separator adds none.
    for (size_t start = 0; start < symbols.size();) {
        const size_t bar = symbols.find('|', start);
        const std::string token =
            symbols.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        if (token == text) return Passed(value);
        allowed += token + ",";
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    return Failed(value, allowed + "\n" + ".Hodnota=" + text, true);
}

bool TEMPPattern::EvaluateChild(BasicType& value) const {
    const std::string text = value.GetString();
    if (!symbols_) return Failed(value, Cz("Vzor hodnoty není zadán. Hodnota=") + text, true);
    if (MatchRegex(symbols_, text)) return Passed(value);
    return Failed(value, Cz("Hodnota nevyhovuje požadovanému vzoru") + ". Hodnota=" + text, true);
}

namespace {

// The facet unit: its templates and the positive-number chains, built after the restriction unit.
struct FacetUnit {
    FacetUnit() { BuildChains(); }

    // minIncl and maxIncl are this struct's members here, not the shared objects of the same names
    // in XSD; going through those would call Unit() again while its static is still being built.
    // The | links own nothing: the release list owns all four restrictions.
    void BuildChains() {
        posInt = &(minIncl(1.0, nullptr, std::string()) | maxIncl(2147483647.0, nullptr, std::string()));
        // 2 to the power 63 has an exact double; the largest signed 64-bit number, one less, has
        // none and would round to it.
        posLong =
            &(minIncl(1.0, nullptr, std::string()) | maxIncl(9223372036854775808.0, nullptr, std::string()));
        // Remembered with the chains, so that UnitWithChains can tell whether the list has been
        // emptied since.
        generation = Restriction::GarbageGeneration();
    }

    // Declared first, so the accepting restriction and the release list are complete before this
    // unit is. Statics are destroyed in reverse order, so the unit goes before them.
    bool restrictionUnit = (NoRestrInstance(), true);
    TEMPMaxLen maxLen;
    TEMPMaxTextLen maxTextLen;
    TEMPMinLen minLen;
    TEMPLength length;
    TEMPFracDigits fracDigits;
    TEMPTotalDgts totalDgts;
    TEMPMinIncl minIncl;
    TEMPMinExcl minExcl;
    TEMPMaxIncl maxIncl;
    TEMPMaxExcl maxExcl;
    TEMPEnum tEnum;
    TEMPPattern tPattern;
    Restriction* posInt = nullptr;
    Restriction* posLong = nullptr;
    uint32_t generation = 0;
};

FacetUnit& Unit() {
    static FacetUnit unit;
    return unit;
}

// The templates are members of the unit and outlive EmptyGarbage; only the two chains have to be
// made again.
FacetUnit& UnitWithChains() {
    FacetUnit& unit = Unit();
    // The release list was emptied and took the chains with it.
    if (unit.generation != Restriction::GarbageGeneration()) unit.BuildChains();
    return unit;
}

} // namespace

// Templates are not in the release list, so these accessors need no generation check. The first
// call to one of them may also build the two chains, since the unit's constructor does that.
const TEMPMaxLen& MaxLenTemplate() {
    return Unit().maxLen;
}
const TEMPMaxTextLen& MaxTextLenTemplate() {
    return Unit().maxTextLen;
}
const TEMPMinLen& MinLenTemplate() {
    return Unit().minLen;
}
const TEMPLength& LengthTemplate() {
    return Unit().length;
}
const TEMPFracDigits& FracDigitsTemplate() {
    return Unit().fracDigits;
}
const TEMPTotalDgts& TotalDgtsTemplate() {
    return Unit().totalDgts;
}
const TEMPMinIncl& MinInclTemplate() {
    return Unit().minIncl;
}
const TEMPMinExcl& MinExclTemplate() {
    return Unit().minExcl;
}
const TEMPMaxIncl& MaxInclTemplate() {
    return Unit().maxIncl;
}
const TEMPMaxExcl& MaxExclTemplate() {
    return Unit().maxExcl;
}
const TEMPEnum& EnumTemplate() {
    return Unit().tEnum;
}
const TEMPPattern& PatternTemplate() {
    return Unit().tPattern;
}

// The pointer holds only until the next EmptyGarbage, so ask for it again rather than keep it.
Restriction* PosIntChain() {
    return UnitWithChains().posInt;
}
Restriction* PosLongChain() {
    return UnitWithChains().posLong;
}

Restriction& PosInt() {
    // Here the names mean the shared objects of XSD, which is possible because the unit is not
    // under construction at this point.
    return minIncl(1.0, nullptr, std::string()) | maxIncl(2147483647.0, nullptr, std::string());
}

Restriction& PosLong() {
    return minIncl(1.0, nullptr, std::string()) | maxIncl(9223372036854775808.0, nullptr, std::string());
}

} // namespace XSD

int CompareWithPrecision(double a, double b, int precision) {
    // Without this test NaN would fail both comparisons below and come out as -1.
    if (std::isnan(a) || std::isnan(b)) return 0;
    // Equal within half a step: what passes is written within the bound at that precision.
    const double epsilon = 0.5 / std::pow(10.0, precision);
    // At precision 2 epsilon is 0.005, so 1.004 against 1 gives 0 and 1.006 gives 1.
    if (std::fabs(a - b) < epsilon) return 0;
    return a > b ? 1 : -1;
}

const char* BankRulesText() {
    // Converted once; the static keeps the returned pointer valid for later callers.
    static const std::string text = XSD::Cz("zadaná hodnota neodpovídá její specifikaci podle banky.") + "\n";
    return text.c_str();
}

const char* CorrectValueText() {
    static const std::string text = XSD::Cz("Pro odeslání prosím upravte tuto hodnotu.");
    return text.c_str();
}
