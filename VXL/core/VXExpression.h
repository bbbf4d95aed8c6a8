#pragma once
// Number fields that may hold an arithmetic expression ("12,5*4+3"), evaluated on every request.

#include "VXString.h"

#include <cstdint>
#include <utility>
#include <vector>

// The value of an expression text; NaN for a null or empty text. On an error the result is 0.0
// and errorPos/errorMessage point at the place in the text and at a constant Czech sentence
// (cp1250); both are null when there is no error.
double Evaluate(const char* text, const char** errorPos, const char** errorMessage);

class TVXExpression : public TVXString {
public:
    TVXExpression() = default;
    TVXExpression(uint32_t length, uint16_t step) : TVXString(length, step) {}
    TVXExpression(const char* text, uint16_t step = 16) : TVXString(text, step) {}
    TVXExpression(const TVXString& text, uint16_t step = 16) : TVXString(text, step) {}
    TVXExpression(const AnsiString& text, uint16_t step = 16) : TVXString(text, step) {}
    TVXExpression(const TVXExpression& other, uint16_t step = 16);
    TVXExpression& operator=(const TVXExpression& other);
    TVXExpression& operator+=(const TVXExpression& other);
    TVXExpression operator+(const TVXExpression& other) const;
    using TVXString::operator=;
    using TVXString::operator+=;

    double Evaluate() const;
    operator double() const { return Evaluate(); }
    bool IsTrueExpression() const;

    void Write(TStream* stream) const;
    void Read(TStream* stream);

    // Attached bytes carried along unchanged; empty in everything the program writes.
    const std::vector<uint8_t>& Attached() const { return attached_; }
    void SetAttached(std::vector<uint8_t> bytes) { attached_ = std::move(bytes); }

private:
    std::vector<uint8_t> attached_;
};
