#pragma once
// What the market land methods' checks and computations share: a list's entry as a record and the
// findings of one valued plot.

#include <cstdint>

class TVXConsistList;
class TVXDataObject;
class TVXList;

// Entry i of the list as a record; null past its end or for an entry that is no record.
TVXDataObject* MarketListEntry(TVXList* list, uint32_t i);
// Greater than 0; false for the not-given value.
inline bool MarketPositive(double x) {
    return x > 0.0;
}
// "Musí být zadán název pozemku." and "Musí být zadána výměra pozemku." as the plot needs them.
void CheckMarketPlot(TVXDataObject& plot, TVXConsistList& list);
