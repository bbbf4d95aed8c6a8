#pragma once
// Land valued by the comparative index method ("Pozemky SIM", object kind 203): each comparable
// plot's unit price divided by its stored index, the average times the index of the valued land
// (the index method's coefficients) gives the unit price, times the plots' area the price, and the
// adjustment chain follows.

class TVXConsistList;
class TVXDataClassObject;
class TVXDataObject;
class TVXForm;
class TVXFrame;
class TVXMethod;
struct CalcInfo;

bool CheckPozemkySIM(TVXMethod* method, TVXConsistList& list);
void CheckPozemkySIMRecord(TVXDataObject& in, TVXConsistList& list);
// Writes each comparable's "Jedn_cena_uprav" and the result record (when given); returns the price
// after the chain. A comparable whose rounded index is 0 or not given is left out of the average
// and its adjusted price stays not given.
double CalcPozemkySIMRecord(TVXDataObject& in, TVXDataObject* result);
double CalcPozemkySIM(TVXMethod* method, CalcInfo* info, TVXDataClassObject* result);
// The frame through MarketLandFrameHooks().PozemkySIM with the variant number 0 as frame parameter.
TVXFrame* CreatePozemkySIMFrame(TVXMethod* method, TVXForm* objectWindow);
// The comparable's "K" of elements 0 to 5 from its coefficients and its "Index", the product rounded
// to hundredths, as the comparable-plot dialog stores them.
void ComputeSrovPozemekIndex(TVXDataObject& comparable);

// Registers the records (once) and completes the variant; a repeated call completes it again.
void RegisterPozemkySIM();
