#pragma once
// Record classes of the multi-part building and of the administrative comparison method.

class TVXDataClass;

// Registers DC_MULTISTAVBA, DC_MULTISTAVBA_V, then DC_POROV_ADMIN_ITEM, DC_POROV_ADMIN_B,
// DC_POROV_ADMIN_G, DC_POROV_ADMIN_CH and DC_POROV_ADMIN_V (after the building and adjustment
// records they list and nest); a second call does nothing. They live until the program ends
// (destroyed in reverse order).
void RegisterComparisonRecordClasses();

TVXDataClass* DC_MULTISTAVBA();
TVXDataClass* DC_MULTISTAVBA_V();
TVXDataClass* DC_POROV_ADMIN_B();
TVXDataClass* DC_POROV_ADMIN_G();
TVXDataClass* DC_POROV_ADMIN_CH();
TVXDataClass* DC_POROV_ADMIN_V();
