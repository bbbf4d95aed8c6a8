#pragma once
// Land valued by unit prices ("Pozemky CM", object kind 204): each plot's area times the unit price
// the valuer enters for it, rounded to hundredths; the sum passes through the adjustment chain. No
// methodology offers it; an appraisal that names it finds it.

class TVXConsistList;
class TVXDataClassObject;
class TVXDataObject;
class TVXForm;
class TVXFrame;
class TVXMethod;
struct CalcInfo;

bool CheckPozemkyCM(TVXMethod* method, TVXConsistList& list);
void CheckPozemkyCMRecord(TVXDataObject& in, TVXConsistList& list);
// Writes the plots' prices, "Celk_cena" of the result (when given) and the input's "Cena_final";
// returns the price after the chain.
double CalcPozemkyCMRecord(TVXDataObject& in, TVXDataObject* result);
double CalcPozemkyCM(TVXMethod* method, CalcInfo* info, TVXDataClassObject* result);
// The frame through MarketLandFrameHooks().PozemkyCM with the variant number 0 as frame parameter.
TVXFrame* CreatePozemkyCMFrame(TVXMethod* method, TVXForm* objectWindow);

// Registers the records (once) and completes the variant; a repeated call completes it again.
void RegisterPozemkyCM();
