#pragma once
// Record classes of the market comparison method: the records of the database of comparable
// properties, a comparison factor, a comparable property, the method's input and its result.

class TVXDataClass;

// Registers, in this order, DC_LEXIKON_DATA, DC_PLOCHA_ITEM, DC_POROV_NEM_FULL, DC_POROV_NEM_KEY,
// DC_POROV_NEM_SMALL, DC_POROV_NEM_RESULT_LIST, DC_KOEFICIENT_ITEM, DC_POROV_TRH_ITEM,
// DC_POROVNAVACI_TRH and DC_POROVNAVACI_TRH_V (after the units-overview records the input lists
// and refers to); a second call does nothing. They live until the program ends (destroyed in
// reverse order).
void RegisterMarketComparisonRecordClasses();

TVXDataClass* DC_POROVNAVACI_TRH();
TVXDataClass* DC_POROVNAVACI_TRH_V();
