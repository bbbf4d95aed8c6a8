#pragma once
// Record classes of the market land methods: the price-adjustment chain that every one of them
// keeps, the land by location class with its plots and keys, the index method, the comparative
// index method with its comparable plots, the land by unit prices, and the land comparison method
// with the bank editions' valued plot.

class TVXDataClass;

// Registers DC KOREKCE CENY ITEM, DC KOREKCE CENY, then DC_POZEMEK_TP, DC_FAKTOR_TP,
// DC_POZEMKY_TP, DC_POZEMKY_TP_V, then DC_POZEMEK_IM, DC_POZEMKY_IM, DC_POZEMKY_IM_V, then
// DC_POZEMEK_SIM, DC_SROV_POZEMEK_SIM, DC_POZEMKY_SIM, DC_POZEMKY_SIM_V, DC_POZEMKY_SIM_DB, then
// DC_POZEMEK_CM, DC_POZEMKY_CM, DC_POZEMKY_CM_V, then DC_COJ_POZEMEK, DC_POROV_POZEMEK_PM,
// DC_POZEMKY_PM and DC_POZEMKY_PM_V in this order (after the parcel-number and other-structure
// records they nest and list); a second call does nothing. They live until the program ends
// (destroyed in reverse order).
void RegisterMarketLandRecordClasses();

TVXDataClass* DC_KOREKCE_CENY();
TVXDataClass* DC_POZEMKY_TP();
TVXDataClass* DC_POZEMKY_TP_V();
TVXDataClass* DC_POZEMKY_IM();
TVXDataClass* DC_POZEMKY_IM_V();
TVXDataClass* DC_POZEMKY_SIM();
TVXDataClass* DC_POZEMKY_SIM_V();
TVXDataClass* DC_SROV_POZEMEK_SIM();
// The prepared comparables file: one list "Seznam" of DC_SROV_POZEMEK_SIM.
TVXDataClass* DC_POZEMKY_SIM_DB();
TVXDataClass* DC_POZEMKY_CM();
TVXDataClass* DC_POZEMKY_CM_V();
TVXDataClass* DC_COJ_POZEMEK();
TVXDataClass* DC_POZEMKY_PM();
TVXDataClass* DC_POZEMKY_PM_V();
