#pragma once
// Record classes of the engineering structures and the wells valued by a price decree.

class TVXDataClass;

// Registers DC_ING_STAVBA, DC_ING_STAVBA_V, DC_STUDNA and DC_STUDNA_V in this order (after the
// adjustment and building records they nest); a second call does nothing. They live until the
// program ends (destroyed in reverse order).
void RegisterStructureRecordClasses();

TVXDataClass* DC_ING_STAVBA();
TVXDataClass* DC_ING_STAVBA_V();
TVXDataClass* DC_STUDNA();
TVXDataClass* DC_STUDNA_V();
