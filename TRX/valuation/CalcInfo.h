#pragma once
// CalcInfo: the price record that the caller of a compute operation supplies and the operation
// fills. Flags say which figures hold values; the status bar shows exactly those. The record is
// never stored, so its layout is free; callers may reuse one record, and every compute operation
// sets Flags afresh before it fills figures.

#include <cstdint>
#include <limits>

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
constexpr uint64_t CI_BUILT_UP_AREA = 0x800000; // "ZP = "  BuiltUpArea (total floor area)
constexpr uint64_t CI_QUANTITY_UNITS = 0x8000;  // "JM = "  EnclosedVolume, without a unit
constexpr uint64_t CI_WEAR_AM = 0x2000;         // "AM = "  WearPercent
constexpr uint64_t CI_VH_STAV = 1ull << 17;     // "VH stav. = " (and "VH stav. BS = ")
constexpr uint64_t CI_VH_POZ = 1ull << 18;      // "VH poz. = "
constexpr uint64_t CI_VH_CELK = 1ull << 19;     // "VH celk. = " (and "VH celk. BS = ")
constexpr uint64_t CI_PH = 1ull << 20;          // "PH = " (twice with the future state)
constexpr uint64_t CI_VYNOS = 1ull << 21;       // "Vynos = " (and "Vynos BS = ")
constexpr uint64_t CI_OC = 1ull << 22;          // "OC = "
constexpr uint64_t CI_UP = 1ull << 24;          // "UP = "
constexpr uint64_t CI_PRIJ = 1ull << 25;        // "Příj. = "
constexpr uint64_t CI_NAKL = 1ull << 26;        // "Nákl. = "
constexpr uint64_t CI_ZISK = 1ull << 27;        // "Zisk = "
constexpr uint64_t CI_KAP = 1ull << 28;         // "Kap. = "
constexpr uint64_t CI_LAND_VALUE = 1ull << 30;  // "Hodnota poz. = "
constexpr uint64_t CI_LAND_AREA = 1ull << 31;   // "Plocha = "
// The editor panels of the status bar: page layout, field display, page, undo depth.
constexpr uint64_t CI_PAGE_LAYOUT = 1ull << 48;
constexpr uint64_t CI_FIELD_VIEW = 1ull << 49;
constexpr uint64_t CI_PAGE = 1ull << 50;
constexpr uint64_t CI_UNDO = 1ull << 51;
constexpr uint64_t CI_EDITOR_PANELS = CI_PAGE_LAYOUT | CI_FIELD_VIEW | CI_PAGE;

// The flags a building computation starts with: base price, adjusted unit price, quantity,
// final price and K1 to K5.
constexpr uint64_t CI_BUILDING_START = 0x7E7;

struct CalcInfo {
    static constexpr double NotGiven = std::numeric_limits<double>::quiet_NaN();

    // What the status bar found room for: written by its fitting only, never by a computation.
    uint8_t ShownCount = 0;
    uint64_t Shown = 0;
    // The panels requested.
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

    // The figures of the report and of the market and income valuations; NaN while not given.
    uint8_t FutureState = 0; // not 0: the "BS" companions of VH stav., VH celk., PH and Vynos show
    double VHStav = NotGiven;
    double VHStavBS = NotGiven;
    double VHPoz = NotGiven;
    double VHCelk = NotGiven;
    double VHCelkBS = NotGiven;
    double PH = NotGiven;
    double PHBS = NotGiven;
    double Vynos = NotGiven;
    double VynosBS = NotGiven;
    double OC = NotGiven;
    double UP = NotGiven;
    double Prij = NotGiven;
    double Nakl = NotGiven;
    double Zisk = NotGiven;
    double Kap = NotGiven;
    double LandValue = NotGiven;
    double LandArea = NotGiven;
};

// The one status-line record of the program: the compute operations fill it, the main window
// shows it.
CalcInfo& StatusLineInfo();
