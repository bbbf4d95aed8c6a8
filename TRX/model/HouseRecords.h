#pragma once
// Record classes of the buildings valued by a price decree: buildings, halls and the units in them,
// and family houses, cottages, ancillary buildings, garages and the units in a family house.

class TVXDataClass;

// Registers DC_BUDOVA_A_HALA, DC_BUDOVA_A_HALA_V, DC_DOMKY and DC_DOMEK_V in this order (after the
// shared building, adjustment and income records they nest); a second call does nothing. They live
// until the program ends (destroyed in reverse order).
void RegisterHouseRecordClasses();

TVXDataClass* DC_BUDOVA_A_HALA();
TVXDataClass* DC_BUDOVA_A_HALA_V();
TVXDataClass* DC_DOMKY();
TVXDataClass* DC_DOMEK_V();
