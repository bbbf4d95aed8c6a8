#pragma once
// The fixed texts of the price-indicator databases in UTF-8; Thu.cpp turns them into cp1250
// once.

#include <cstdint>

constexpr int kThuElementNames = 59;
constexpr int kUrsBuiltInUnits = 79;
constexpr int kJksoCaptionedClasses = 22;

struct JksoClassTexts {
    int16_t jkso1;
    const char* caption;
    const char* subclasses[9];
};

extern const char* const kThuElementNamesUtf8[kThuElementNames];
extern const char* const kUrsQuantityCaptionsUtf8[kUrsBuiltInUnits];
extern const JksoClassTexts kJksoClassesUtf8[kJksoCaptionedClasses];
