#pragma once
// The schema facets (lengths, bounds, digits, enumeration, pattern), their template objects, from
// which a schema row's chain is written as one expression, and the predefined positive-number
// chains. Every refusal is explained in Czech (cp1250) in the validation log.

#include "XsdRestriction.h"

#include <cstdint>
#include <string>

namespace XSD {

class ValuedRestriction : public Restriction {
public:
    ValuedRestriction() = default;
    ValuedRestriction(int32_t value, AltRestrEvaluator* evaluator, const std::string& message);
    ValuedRestriction(const ValuedRestriction&) = delete;
    int32_t GetValue() const { return value_; }
    // A new restriction of this one's class in the release list, with these settings.
    Restriction& operator()(int32_t value, AltRestrEvaluator* evaluator = nullptr,
                            const std::string& message = std::string()) const;

protected:
    template <class T> Restriction* CopyAs() const { return new T(value_, alt, message); }
    int32_t value_ = 0;
};

class ValuedRestrictionDouble : public Restriction {
public:
    ValuedRestrictionDouble() = default;
    ValuedRestrictionDouble(double value, AltRestrEvaluator* evaluator, const std::string& message);
    ValuedRestrictionDouble(const ValuedRestrictionDouble&) = delete;
    double GetValue() const { return value_; }
    Restriction& operator()(double value, AltRestrEvaluator* evaluator = nullptr,
                            const std::string& message = std::string()) const;

protected:
    template <class T> Restriction* CopyAs() const { return new T(value_, alt, message); }
    // Raises or lowers the value to the number, written so that it reads back exactly.
    void SetNumber(BasicType& value, double number) const;
    double value_ = 0;
};

class SymbolicRestriction : public Restriction {
public:
    SymbolicRestriction() = default;
    SymbolicRestriction(const char* symbols, AltRestrEvaluator* evaluator, const std::string& message);
    SymbolicRestriction(const SymbolicRestriction&) = delete;
    ~SymbolicRestriction() override;
    // Null for a template object.
    const char* GetSymbols() const { return symbols_; }
    // Keeps a copy of the text (null for null).
    void SetSymbols(const char* symbols);
    Restriction& operator()(const char* symbols, AltRestrEvaluator* evaluator = nullptr,
                            const std::string& message = std::string()) const;

protected:
    template <class T> Restriction* CopyAs() const { return new T(symbols_, alt, message); }
    char* symbols_ = nullptr;
};

#define TRX_XSD_FACET(Name, Base)                                                                            \
    class Name : public Base {                                                                               \
    public:                                                                                                  \
        using Base::Base;                                                                                    \
        Restriction* GetCopy() const override;                                                               \
        bool EvaluateChild(BasicType& value) const override;                                                 \
    }

// maxLength: a longer text is cut to the length (the value is offered cut).
TRX_XSD_FACET(TEMPMaxLen, ValuedRestriction);
// A silent cut to the length: never fails, never logs, ignores the evaluator.
TRX_XSD_FACET(TEMPMaxTextLen, ValuedRestriction);
// minLength; refuses (terminate) even when the evaluator blocks the log.
TRX_XSD_FACET(TEMPMinLen, ValuedRestriction);
TRX_XSD_FACET(TEMPLength, ValuedRestriction);
TRX_XSD_FACET(TEMPTotalDgts, ValuedRestriction);
TRX_XSD_FACET(TEMPMinIncl, ValuedRestrictionDouble);
TRX_XSD_FACET(TEMPMinExcl, ValuedRestrictionDouble);
TRX_XSD_FACET(TEMPMaxIncl, ValuedRestrictionDouble);
TRX_XSD_FACET(TEMPMaxExcl, ValuedRestrictionDouble);
// Symbols separated by "|", compared exactly.
TRX_XSD_FACET(TEMPEnum, SymbolicRestriction);
// Symbols: a regular expression that must match the whole text.
TRX_XSD_FACET(TEMPPattern, SymbolicRestriction);

#undef TRX_XSD_FACET

// fractionDigits: sets the value's precision, pads a text with zeros, cuts surplus decimals without
// rounding, and hands the facets after it the step of its last decimal.
class TEMPFracDigits : public ValuedRestriction {
public:
    using ValuedRestriction::ValuedRestriction;
    Restriction* GetCopy() const override;
    bool EvaluateChild(BasicType& value) const override;
    // Gives the value the step 10 to the power -v when its step is still "1".
    void SetStep(BasicType& value) const;
    // Characters behind the first ".", or -1 without one.
    int ExtractFractionDigits(const std::string& text) const;

private:
    mutable std::string stepText_; // the step of stepDigits_ digits, once made
    mutable int32_t stepDigits_ = 0;
};

// The template objects, one each, built on first use.
const TEMPMaxLen& MaxLenTemplate();
const TEMPMaxTextLen& MaxTextLenTemplate();
const TEMPMinLen& MinLenTemplate();
const TEMPLength& LengthTemplate();
const TEMPFracDigits& FracDigitsTemplate();
const TEMPTotalDgts& TotalDgtsTemplate();
const TEMPMinIncl& MinInclTemplate();
const TEMPMinExcl& MinExclTemplate();
const TEMPMaxIncl& MaxInclTemplate();
const TEMPMaxExcl& MaxExclTemplate();
const TEMPEnum& EnumTemplate();
const TEMPPattern& PatternTemplate();

inline constexpr SharedObject<const TEMPMaxLen, &MaxLenTemplate> maxLen{};
inline constexpr SharedObject<const TEMPMaxTextLen, &MaxTextLenTemplate> maxTextLen{};
inline constexpr SharedObject<const TEMPMinLen, &MinLenTemplate> minLen{};
inline constexpr SharedObject<const TEMPLength, &LengthTemplate> length{};
inline constexpr SharedObject<const TEMPFracDigits, &FracDigitsTemplate> fracDigits{};
inline constexpr SharedObject<const TEMPTotalDgts, &TotalDgtsTemplate> totalDgts{};
inline constexpr SharedObject<const TEMPMinIncl, &MinInclTemplate> minIncl{};
inline constexpr SharedObject<const TEMPMinExcl, &MinExclTemplate> minExcl{};
inline constexpr SharedObject<const TEMPMaxIncl, &MaxInclTemplate> maxIncl{};
inline constexpr SharedObject<const TEMPMaxExcl, &MaxExclTemplate> maxExcl{};
inline constexpr SharedObject<const TEMPEnum, &EnumTemplate> tEnum{};
inline constexpr SharedObject<const TEMPPattern, &PatternTemplate> tPattern{};

// Whole numbers from 1 to 2147483647, and from 1 to 2^63. Built into the release list; after it
// is emptied they are built afresh on next use.
Restriction* PosIntChain();
Restriction* PosLongChain();
inline constexpr SharedPointer<Restriction, &PosIntChain> pPosInt{};
inline constexpr SharedPointer<Restriction, &PosLongChain> pPosLong{};

// New chains equal to those, two more restrictions in the release list each time.
Restriction& PosInt();
Restriction& PosLong();

} // namespace XSD

// 0 when a and b lie within half a step of the precision's last decimal (or either is NaN, the
// not-given number), else 1 when a > b and -1 when a < b.
int CompareWithPrecision(double a, double b, int precision);

// The sentences that the exporter's question puts around the log's text (cp1250).
const char* BankRulesText();
const char* CorrectValueText();
