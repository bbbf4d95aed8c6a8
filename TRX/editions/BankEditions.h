#pragma once
// Start-up of the bank editions: their record classes and the hooks that the savings-bank and
// chamber methodologies call (the header check and the total price with its result record).

void InstallBankEditions();
