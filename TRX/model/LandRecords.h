#pragma once
// Record classes of the land valued by a price decree: the plots of the seven groups, the land
// input, and the result with its deduction and unit-price lines.

class TVXDataClass;

// Registers DC_ST, DC_LES, DC_ZEM, DC_POZEMKY, DC_SRAZKY_ITEM, DC_CENY_ITEM and DC_POZEMKY_V in
// this order (after the adjustment records that the input nests); a second call does nothing.
// They live until the program ends (destroyed in reverse order).
void RegisterLandRecordClasses();

TVXDataClass* DC_ST();
TVXDataClass* DC_LES();
TVXDataClass* DC_ZEM();
TVXDataClass* DC_POZEMKY();
TVXDataClass* DC_SRAZKY_ITEM();
TVXDataClass* DC_CENY_ITEM();
TVXDataClass* DC_POZEMKY_V();
