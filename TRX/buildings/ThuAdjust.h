#pragma once
// The figures that the two price-indicator windows recompute on the window's "DC_THU_ITEM" record:
// the first publisher's adjusted unit price and the second publisher's change of price variant.

#include <cstdint>

class TVXDataObject;
struct RtsPriceDatabase;

// "JC" element 0 × "C INDEX" × "P INDEX" × ("VRN" + 100) × 0.01.
double UrsAdjustedUnitPrice(double unitPrice, double priceIndex, double positionIndex, double vrn);
// Stores the adjusted unit price of the record's items in "U CENA".
void UrsUpdateAdjustedPrice(TVXDataObject* record);

// Takes the price and shares of the variant "KMCH" of the record "INDEX" of level "ROCNIK": "JC"
// element 0, the 59 "OP" and "PC" elements and "U CENA". A record without share table (or one
// the database does not hold) gets zero shares and prices.
void RtsApplyVariant(const RtsPriceDatabase* db, TVXDataObject* record);
