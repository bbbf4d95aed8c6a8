#pragma once
// The method entries of the market methods that the savings-bank, chamber and general methodologies
// keep: cost value by price indicators, the market land methods, the market comparison and the
// market income method. Each is built and registered on its getter's first call.

class TVXMMethod;

// "Věcná hodnota" with the variants "Vecna THU" and "Vecna VARSAN".
TVXMMethod* RegisterVecnaThu();
TVXMMethod* GetMethodPozemkyPM();
TVXMMethod* GetMethodPozemkyTP();
TVXMMethod* GetMethodPozemkyIM();
TVXMMethod* GetMethodPozemkySIM();
TVXMMethod* GetMethodPorovnavaciHodnota();
// "Výnosová hodnota" with the four chamber variants of the market income method.
TVXMMethod* GetMethodVynosovaHodnota();

// Forgets the built entries, for a registry that was emptied (tests).
void ForgetMarketEntries();
