#pragma once
// Land valued by the index method ("Pozemky IM", object kind 200): a base unit price times the
// product of six coefficients A to F, each an option of its table or the valuer's own value; the
// building plots take that unit price, the other plots 0.15 of it, and the sum passes through the
// adjustment chain. The coefficient table serves the comparative index method as well.

#include "VXString.h"

#include <cstdint>
#include <vector>

class TVXConsistList;
class TVXDataClassObject;
class TVXDataObject;
class TVXForm;
class TVXFrame;
class TVXMethod;
struct CalcInfo;
struct TIndexCoefRow;

// The coefficients A to F are elements 0 to 5 of "K_Idx", "K_Dbl" and "K_Str"; the code 255 takes
// the element's own value and description.
constexpr int kIndexCoefficients = 6;
constexpr uint8_t kOwnIndexCoefficient = 255;

// The heading row of coefficient j (its caption and range), null outside 0 to 5.
const TIndexCoefRow* IndexCoefHeading(int j);
// The options of coefficient j in table order; empty outside 0 to 5.
std::vector<const TIndexCoefRow*> IndexCoefOptions(int j);
// A table value (hundredths) as a coefficient.
double IndexCoefValue(uint16_t hundredths);

struct TIndexCoef {
    double Value;
    TVXString Text; // cp1250
};
// The value and description of coefficient j for the code: the own ones for 255, else the option's
// value and caption. A code the coefficient lacks (a damaged file) counts as 1.0 without a text.
TIndexCoef LookUpIndexCoef(int j, uint8_t code, double own, const TVXString& ownText);
// Writes "K" and "K_popis" of elements 0 to 5 of result (when given) from the arrays of record and
// returns the product of the values, unrounded.
double IndexOfCoefficients(TVXDataObject& record, TVXDataObject* result);

bool CheckPozemkyIM(TVXMethod* method, TVXConsistList& list);
void CheckPozemkyIMRecord(TVXDataObject& in, TVXConsistList& list);
// Writes the plots' prices and the result record (when given); returns the price after the chain.
// Nothing is rounded outside the chain.
double CalcPozemkyIMRecord(TVXDataObject& in, TVXDataObject* result);
double CalcPozemkyIM(TVXMethod* method, CalcInfo* info, TVXDataClassObject* result);
// The frame through MarketLandFrameHooks().PozemkyIM with the variant number 0 as frame parameter.
TVXFrame* CreatePozemkyIMFrame(TVXMethod* method, TVXForm* objectWindow);

// Registers the records (once) and completes the variant; a repeated call completes it again.
void RegisterPozemkyIM();
