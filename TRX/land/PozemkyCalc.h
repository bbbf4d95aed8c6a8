#pragma once
// The base prices of land by decree, as the land computation and the ponds take them: each gives
// the base unit price of a kind and, by its output, the decree's coefficients, surcharge, minimum
// (and maximum) unit price with their wordings.

#include "VXString.h"
#include "VyhlaskaCode.h"

#include <cmath>
#include <cstdint>

class TVXDataObject;
class TVXMethod;

struct TLandBasePrice {
    double Koef = 1.0;
    double Koef2 = NAN;  // not given: the kind has no second coefficient
    double Uprava = 0.0; // surcharge in per cent
    double Min = 0.0;
    TVXString MinText;
    double Max = 0.0; // 0: none
    TVXString MaxText;
};

// The decree the land's own rules follow: a descriptor that names no decree (255) is land of the
// general methodology, whose legal text names 3/2008.
VyhlaskaCode LandRulesVyhlaska(VyhlaskaCode decree);

// The record that holds the land prices of the object's report part: the part's when the appraisal
// is divided into parts ("Druh casti" 2), else the appraisal's; null when the object's "Part index"
// names no part of a divided appraisal, or there is no appraisal.
TVXDataObject* LandPartRecord(TVXMethod* method);

// "Cena SPoz" of the part record (R2 of 0.65 of it for a satellite municipality); 0 without one.
double GetCenaSPoz(TVXMethod* method);
// "Cena ZPoz", "Is satelit" and "Prirazka ZP" of the part record; 0 and false without one.
double GetCenaZPoz(TVXMethod* method);
bool IsPartSatelit(TVXMethod* method);
uint8_t GetPartPrirazkaZP(TVXMethod* method);

double GetCenaStav1(TVXMethod* method, uint8_t kind, TLandBasePrice& out);
double GetCenaStav2(TVXMethod* method, uint8_t kind, TLandBasePrice& out);
double GetCenaStav3(TVXMethod* method, uint8_t kind, TLandBasePrice& out);
double GetCenaJine(TVXMethod* method, uint8_t kind, TLandBasePrice& out);
double GetCenaVodni(TVXMethod* method, uint8_t kind, TLandBasePrice& out);
