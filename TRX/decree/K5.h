#pragma once
// The location coefficient K5: the class of a municipality, the decrees' class choice lists and the
// coefficient of a valued object from its report part.

#include "VXBasic.h"
#include "VyhlaskaCode.h"

#include <cstdint>

class TVXMethod;
struct ILexikon;

// The class 0..4 of the municipality and cadastral area the lexicon stands on; 4 without one.
uint8_t GetK5Category(ILexikon* lexicon, VyhlaskaCode decree);
// Whether the cadastral area is listed among the decree's places of class 1 or 2.
bool K5InList1(uint32_t kodKU, VyhlaskaCode decree);
bool K5InList2(uint32_t kodKU, VyhlaskaCode decree);
// The decree's class choice table (constant, codes 0..4).
const SelItem* GetK5Items(VyhlaskaCode decree);
// The coefficient K5 that the class leaves of the current one: kept within the range of class 0 or
// 1 (a not-given value takes the lower bound), fixed for classes 2 to 4; any other class keeps it.
double K5CoefficientForClass(uint8_t k5, double current);
// The range of the coefficient that classes 0 and 1 let the valuer type; false for the others.
bool K5CoefficientRange(uint8_t k5, double& min, double& max);
// K5 of the method's object: its part's "Koeficient K5", or the appraisal's when it has no parts.
double GetKoeficientK5(TVXMethod* method);
// The annex holding the K5 table.
int32_t GetK5Priloha(VyhlaskaCode decree);
