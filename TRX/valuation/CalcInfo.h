#pragma once
// CalcInfo: the price record that the caller of a compute operation supplies and the operation
// fills. Flags say which figures hold values; the status bar shows exactly those. The record is
// never stored, so its layout is free; callers may reuse one record, and every compute operation
// sets Flags afresh before it fills figures.

#include <cstdint>

// Bits of CalcInfo::Flags, with the status-bar label of each figure.
constexpr uint64_t CI_BASE_PRICE = 0x1;         // "ZC = "  BasePrice
constexpr uint64_t CI_ADJUSTED_PRICE = 0x2;     // "ZCU = " AdjustedPrice
constexpr uint64_t CI_QUANTITY = 0x4;           // "OP = "  EnclosedVolume
constexpr uint64_t CI_WEAR_ANALYTIC = 0x8;      // "OA = "  WearPercent, wear kind 2
constexpr uint64_t CI_WEAR = 0x10;              // "OL = "  WearPercent, any other wear kind
constexpr uint64_t CI_FINAL_PRICE = 0x20;       // "CC = "  FinalPrice
constexpr uint64_t CI_K1 = 0x40;                // "K1 = "
constexpr uint64_t CI_K2 = 0x80;                // "K2 = "
constexpr uint64_t CI_K3 = 0x100;               // "K3 = "
constexpr uint64_t CI_K4 = 0x200;               // "K4 = "
constexpr uint64_t CI_K5 = 0x400;               // "K5 = "
constexpr uint64_t CI_KI = 0x800;               // "Ki = "
constexpr uint64_t CI_KP = 0x1000;              // "Kp = "  Kp applied
constexpr uint64_t CI_UNIT_PRICE = 0x4000;      // "JC = "  UnitPrice
constexpr uint64_t CI_COMPLETION = 0x10000;     // "Rozest. = " Completion
constexpr uint64_t CI_BUILT_UP_AREA = 0x800000; // BuiltUpArea (total floor area)

// The flags a building computation starts with: base price, adjusted unit price, quantity,
// final price and K1 to K5.
constexpr uint64_t CI_BUILDING_START = 0x7E7;

struct CalcInfo {
    uint64_t Flags = 0;

    double UnitPrice = 0.0;      // unit price of the price-indicator and market methods
    double BasePrice = 0.0;      // base price per unit (ZC)
    double AdjustedPrice = 0.0;  // adjusted unit price (ZCU)
    double EnclosedVolume = 0.0; // quantity: the total enclosed volume
    double BuiltUpArea = 0.0;    // total floor area of a house
    double WearPercent = 0.0;    // wear in per cent
    double Completion = 0.0;     // degree of completion in per cent
    double FinalPrice = 0.0;     // price after all adjustments

    // Intermediate prices between the adjustments (see the decree computations).
    double PriceNoWear = 0.0;     // after the monument and unfinished-building steps
    double PriceBeforeWear = 0.0; // before the adjustments
    double ObjectPrice = 0.0;     // after the monument step
    double FinalPriceNoKp = 0.0;  // divided by Kp after the radon step
    double PriceNoWearNoKp = 0.0; // divided by Kp after the monument and unfinished-building steps
    double PriceNoKp = 0.0;       // computed without Kp

    // Coefficients start neutral, so a computation that leaves some unwritten still multiplies
    // correctly where a caller scales them.
    double K1 = 1.0;
    double K2 = 1.0;
    double K3 = 1.0;
    double K4 = 1.0;
    double K5 = 1.0;
    double Ki = 1.0;
    double Kp = 1.0;
};
