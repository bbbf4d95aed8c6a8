#pragma once
// Record classes of the easements' object kind: a rent or price row, the input and the result.

class TVXDataClass;

// Registers DC_VECNA_BREMENA_ITEM, DC_VECNA_BREMENA and DC_VECNA_BREMENA_V in this order (after the
// ownership share that the input nests); a second call does nothing. They live until the program
// ends (destroyed in reverse order).
void RegisterEasementRecordClasses();

TVXDataClass* DC_VECNA_BREMENA_ITEM();
TVXDataClass* DC_VECNA_BREMENA();
TVXDataClass* DC_VECNA_BREMENA_V();
