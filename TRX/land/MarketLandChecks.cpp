/*
 * Fetches list entries as records and reports a plot's missing name or area as errors.
 */
#include "MarketLandChecks.h"

#include "VXConsistList.h"
#include "VXDataObject.h"
#include "VXList.h"
#include "VXString.h"

TVXDataObject* MarketListEntry(TVXList* list, uint32_t i) {
    // The bound is tested on the full 32-bit index, before it is narrowed for GetItem.
    return list && i < list->Count() ? dynamic_cast<TVXDataObject*>(list->GetItem(uint16_t(i))) : nullptr;
}

void CheckMarketPlot(TVXDataObject& plot, TVXConsistList& list) {
    if (plot.GetString("Nazev").IsEmpty()) list.AddError("Musí být zadán název pozemku."_vx, "Nazev"_vx);
    if (!MarketPositive(plot.GetDouble("Vymera")))
        list.AddError("Musí být zadána výměra pozemku."_vx, "Vymera"_vx);
}
