#pragma once
// Record classes of the permanent growths valued by a price decree: the item rows of the seven
// lists, the growths input, and the results of the valuation and of its items.

class TVXDataClass;

// Registers, in this order, DC_OVOCNE, DC_VINICE, DC_CHMELNICE, DC_OKRASNE, DC_MALE_LESNI,
// DC_SIMPLE_LESNI, DC_LESNI, DC_POROSTY, DC_SRAZKY_OKR, DC_POROSTY_V, DC_OVOCNE_V, DC_CHMELNICE_V,
// DC_VINICE_V, DC_SRAZKA_ITEM, DC_LESNI_V, DC_MALE_LESNI_V and DC_OKRASNE_V (after the adjustment
// records that the input nests); a second call does nothing. They live until the program ends
// (destroyed in reverse order).
void RegisterGrowthRecordClasses();

TVXDataClass* DC_POROSTY();
TVXDataClass* DC_POROSTY_V();
