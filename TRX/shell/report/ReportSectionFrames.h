#pragma once
// The report window's title page, findings and risks sections: their factories in the catalogue's
// page-creator table, and the conversion of the lexicon's agricultural-land surcharge code.

#include <cstdint>
#include <functional>

// Registers "CreateTitlePageFrame", "CreateFindingsFrame" and "CreateRisksFrame"; every other
// name goes to the finder installed before.
void InstallReportSectionFrames();

// The position of an agricultural-land surcharge code in its choice list, 0 outside the range; the
// land valuation installs the conversion, without it every code answers 0.
using TSurchargeIndex = std::function<uint8_t(uint8_t code)>;
TSurchargeIndex& SurchargeIndexHook();
uint8_t KodPrirazkyZPToIndex(uint8_t code);
