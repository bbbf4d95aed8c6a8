#pragma once
// The report-window pages of the income and comparison methods, offered to the methodology
// catalogue while it is built: "CreateValuationFrame" is the valuation summary "Ocenění"; the
// market-value pages (cost value, land, comparison and income, present and future) are the object
// windows of TrhWindows.h.

// Chains the finder of these pages before the catalogue's current one (a second call does
// nothing) and sets the frame hooks of the methods' kinds. Call once at start-up, before the
// catalogue is built.
void InstallMarketFrames();
