#pragma once
// The cadastre's windows in the program: its pages in the catalogue's page-creator table and the
// main window's lexicon browser.

// Registers "CreateLocationFrame" (every other name goes to the finder installed before) and the
// main window's "Lexikon měst a obcí" (the browser at today's date, without transfer), and the
// certificate prompt of signing ("Elektronický podpis").
void InstallCadastreFrames();
