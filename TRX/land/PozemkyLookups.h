#pragma once
// Land look-ups that other parts of the program ask: forest land by forest type, the municipality's
// agricultural surcharge class and its wording, the building-land base-price lists, and the land
// value of a report part.

#include "DecreeTableTypes.h"
#include "VXString.h"
#include "VyhlaskaCode.h"

#include <cstdint>

struct CalcInfo;
class TVXMethod;

// The price of the forest type in Kč/m² by its first two characters (compared exactly); null on
// success, else the message "kód SLT nenalezen" (cp1250) and the price left as it was.
const char* GetCenaSLT(const TVXString& code, double& price, VyhlaskaCode decree);

// The class index of a municipality's two-digit surcharge code under the decree; 0 for a code
// without a class.
uint8_t KodPrirazkyZPToIndex(uint8_t code, VyhlaskaCode decree);
// The wording of the code with its per cent (cp1250), null when the code has none.
const char* GetTextPrirazkyZP(uint8_t code, VyhlaskaCode decree);
// The class of that index in the decree's table (before 173/2000 or from it on); null outside it.
const TClassSurchargeRow* PrirazkaZPClass(uint8_t index, VyhlaskaCode decree);

// The building-land base-price choice list of the decree; null for codes outside 1..13.
const SelItem* GetCenaStavPozemkuItems(VyhlaskaCode decree);

// The total land price of the calling object's report part (of the whole appraisal without parts):
// every land method of the part whose check finds no error, computed afresh. Sets the after-share
// prices and the final price of r to the sums.
double GetPozemkyValueOfPart(TVXMethod* method, CalcInfo& r);
