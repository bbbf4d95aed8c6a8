#pragma once
// Record classes nested in the input of every object valued by a price decree: the marketability
// coefficient settings and the ownership share.

class TVXDataClass;

// Registers DC_KP, DC_VLASTNICKY_PODIL and DC_VLASTNICKY_PODIL_V in this order; a second call does
// nothing. They live until the program ends (destroyed in reverse order).
void RegisterAdjustmentRecordClasses();

TVXDataClass* DC_KP();
TVXDataClass* DC_VLASTNICKY_PODIL();
TVXDataClass* DC_VLASTNICKY_PODIL_V();
