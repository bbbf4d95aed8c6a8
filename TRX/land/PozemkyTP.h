#pragma once
// Land valued by location class ("Pozemky TP", "Pozemky TP BUZ", object kind 201): five keys rated 1
// to 8 and two shifts give the location class, the class gives the land's share of the property's
// value, and the main building's reproduction price gives the price of the building land; the rest
// of the plots is priced at a fraction of that unit price. The variant number tells the general
// form (0) from the savings bank's (1).

#include <cstdint>

class TVXConsistList;
class TVXDataClassObject;
class TVXDataObject;
class TVXForm;
class TVXFrame;
class TVXMethod;
struct CalcInfo;
struct SelItem;

// The use table (codes 0 to 3 of "Vyuziti") and the nine levels of key 0 to 4; null for another key.
const SelItem* TridyPolohyVyuzitiItems();
const SelItem* TridyPolohyKeyItems(int key);

// The findings of the input record, in the order the valuer fixes them; always answers false.
bool CheckPozemkyTP(TVXMethod* method, TVXConsistList& list);
void CheckPozemkyTPRecord(TVXDataObject& in, TVXConsistList& list);
// The computation over an input record: writes the result record (when given), the keys' report
// texts and "Cena_final" and returns the price after the adjustments; 0 for an unknown variant.
double CalcPozemkyTPRecord(TVXDataObject& in, uint8_t variantNumber, TVXDataObject* result);
double CalcPozemkyTP(TVXMethod* method, CalcInfo* info, TVXDataClassObject* result);
// The frame through MarketLandFrameHooks().PozemkyTP with the variant number as frame parameter.
TVXFrame* CreatePozemkyTPFrame(TVXMethod* method, TVXForm* objectWindow);

// Registers the records (once) and completes both variants; a repeated call completes them again.
void RegisterPozemkyTP();
void UnregisterPozemkyTP();
