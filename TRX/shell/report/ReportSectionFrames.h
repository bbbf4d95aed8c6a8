#pragma once
// The report window's title page, findings and risks sections: their factories in the catalogue's
// page-creator table, and the conversion of the lexicon's agricultural-land surcharge code.

#include <cstdint>
#include <functional>

// Registers "CreateTitlePageFrame", "CreateFindingsFrame" and "CreateRisksFrame"; every other
// name goes to the finder installed before.
void InstallReportSectionFrames();

// The class index of an agricultural-land surcharge code under the decree (its code byte), 0 for a
// code without a class; the land valuation installs the conversion, without it every code answers 0.
using TSurchargeIndex = std::function<uint8_t(uint8_t code, uint8_t decree)>;
TSurchargeIndex& SurchargeIndexHook();
uint8_t SurchargeClassIndex(uint8_t code, uint8_t decree);
