#pragma once
// Record classes of the market land methods: the price-adjustment chain that every one of them
// keeps, and the land by location class with its plots and keys.

class TVXDataClass;

// Registers DC KOREKCE CENY ITEM, DC KOREKCE CENY, then DC_POZEMEK_TP, DC_FAKTOR_TP,
// DC_POZEMKY_TP and DC_POZEMKY_TP_V in this order; a second call does nothing. They live until the
// program ends (destroyed in reverse order).
void RegisterMarketLandRecordClasses();

TVXDataClass* DC_KOREKCE_CENY();
TVXDataClass* DC_POZEMKY_TP();
TVXDataClass* DC_POZEMKY_TP_V();
