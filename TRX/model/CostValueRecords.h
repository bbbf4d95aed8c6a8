#pragma once
// Record classes of the cost value by price indicators: a price indicator taken from a database,
// the constructions, other structures and floor lines of the input, the input and the result.

#include <cstdint>

class TVXDataClass;

// What the price-indicator databases tell a new input record. The savings-bank frame sets the two
// flags when it finds a database (they are never cleared in a run); FirstRtsIndicator answers the
// second publisher's first indicator row and its first price variant while that database is loaded.
struct TPriceIndicatorState {
    bool rtsFound = false;
    bool ursFound = false;
    bool (*FirstRtsIndicator)(uint32_t& row, uint8_t& priceVariant) = nullptr;
};
TPriceIndicatorState& PriceIndicatorState();

// Registers DC THU VYPIS ITEM, DC_THU_ITEM, then DC_VECNA_VYBAVENI_ITEM, DC_VECNA_OSTATNI,
// DC_PODLAZI_VECNA, DC VECNA THU and DC VECNA THU V in this order (after the building, wear and
// units-overview records they list, nest or refer to); a second call does nothing. They live until
// the program ends (destroyed in reverse order).
void RegisterCostValueRecordClasses();

TVXDataClass* DC_THU_ITEM();
TVXDataClass* DC_VECNA_OSTATNI();
TVXDataClass* DC_VECNA_THU();
TVXDataClass* DC_VECNA_THU_V();
