#pragma once
// Family houses, cottages, ancillary buildings and garages valued by a price decree: their kinds,
// checks and computations, priced per m³ of enclosed volume from the type tables.

#include "VyhlaskaCode.h"

#include <cstdint>

class TVXConsistList;
class TVXDataClassObject;
class TVXForm;
class TVXFrame;
class TVXMethod;
class TVXString;
struct CalcInfo;

bool CheckDomek(TVXMethod* method, TVXConsistList& list);
bool CheckChata(TVXMethod* method, TVXConsistList& list);
bool CheckVedlejsi(TVXMethod* method, TVXConsistList& list);

double ComputeDomek(TVXMethod* method, CalcInfo* info, TVXDataClassObject* result);
double ComputeChata(TVXMethod* method, CalcInfo* info, TVXDataClassObject* result);
double ComputeVedlejsi(TVXMethod* method, CalcInfo* info, TVXDataClassObject* result);
double ComputeGaraz(TVXMethod* method, CalcInfo* info, TVXDataClassObject* result);

// Coefficients by the type attributes; a code outside the choice list gives 1.0.
double DomekRadovyKoef(uint8_t radovy);
double DomekPodkroviKoef(uint8_t patrovy, uint8_t podkrovi);
double ChataPodkroviKoef(uint8_t podkrovi);
double VedlejsiPodkroviKoef(uint8_t podkrovi);
double GarazPodkroviKoef(uint8_t podkrovi);

// Type letters: the index of the letter and the label ("typ A" ...); empty for a wall kind outside
// the kind's list.
int32_t DomekTypLabelIndex(uint8_t konstrukce, uint8_t podsklepena, uint8_t patrovy);
int32_t ChataTypLabelIndex(uint8_t konstrukce, uint8_t krov);
TVXString DomekTypLabel(uint8_t konstrukce, uint8_t podsklepena, uint8_t patrovy);
TVXString ChataTypLabel(VyhlaskaCode decree, uint8_t konstrukce, uint8_t krov);
TVXString VedlejsiTypLabel(uint8_t konstrukce, uint8_t krov, uint8_t podkrovi);
TVXString GarazTypLabel(uint8_t konstrukce, uint8_t krov);

TVXFrame* CreateDomekFrame(TVXMethod* method, TVXForm* objectWindow);
TVXFrame* CreateChataFrame(TVXMethod* method, TVXForm* objectWindow);
TVXFrame* CreateGarazFrame(TVXMethod* method, TVXForm* objectWindow);
TVXFrame* CreateVedlejsiFrame(TVXMethod* method, TVXForm* objectWindow);
TVXFrame* CreateBytDomekFrame(TVXMethod* method, TVXForm* objectWindow);

// Completes the ten kinds of houses, cottages, ancillary buildings, garages and the units in a
// family house in place; run by RegisterDecreeValuationKinds().
void RegisterDomky();
