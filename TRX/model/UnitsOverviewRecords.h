#pragma once
// Record classes of the units overview: the units (flats, non-residential spaces, garages) with their
// areas, coefficients and usual prices, the unit types, the comparables and the coefficient rows.

class TVXDataClass;

// Registers DC_PREHLED_JEDNOTEK_ITEM, DC_PORBUZ_SROV_ITEM, DC_PREHLED_JEDNOTEK_TYP,
// DC_PREHLED_JEDNOTEK_TYP_N, DC_PREHLED_JEDNOTEK and DC_PORBUZ_KOEF_ITEM in this order; a second call
// does nothing. They live until the program ends (destroyed in reverse order).
void RegisterUnitsOverviewClasses();

TVXDataClass* DC_PREHLED_JEDNOTEK_ITEM();
TVXDataClass* DC_PORBUZ_SROV_ITEM();
TVXDataClass* DC_PREHLED_JEDNOTEK_TYP();
TVXDataClass* DC_PREHLED_JEDNOTEK_TYP_N();
TVXDataClass* DC_PREHLED_JEDNOTEK();
TVXDataClass* DC_PORBUZ_KOEF_ITEM();
