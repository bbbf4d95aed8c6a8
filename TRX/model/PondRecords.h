#pragma once
// Record classes of the ponds' object kind: a drain row, the pond's input and its result.

class TVXDataClass;

// Registers DC_STOKA, DC_RYBNIK and DC_RYBNIK_V in this order (after the adjustment records that
// the input nests); a second call does nothing. They live until the program ends (destroyed in
// reverse order).
void RegisterPondRecordClasses();

TVXDataClass* DC_STOKA();
TVXDataClass* DC_RYBNIK();
TVXDataClass* DC_RYBNIK_V();
