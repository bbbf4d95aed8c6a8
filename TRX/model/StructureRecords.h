#pragma once
// Record classes of the engineering structures, wells, other buildings, demolitions, cemetery
// structures and outdoor works valued by a price decree.

class TVXDataClass;

// Registers, in this order, DC_ING_STAVBA, DC_ING_STAVBA_V, DC_STUDNA, DC_STUDNA_V,
// DC_JINA_STAVBA, DC_JINA_STAVBA_V, DC_DEMOLICE, DC_DEMOLICE_V, DC_ITEM_HRBITOV,
// DC_HRBITOVNI_STAVBA, DC_HRBITOV_ITEM_V, DC_HRBITOVNI_STAVBA_V, DC_UPRAVA, DC_UPRAVA_ITEM_V and
// DC_UPRAVA_V (after the adjustment, building and income records they nest); a second call does
// nothing. They live until the program ends (destroyed in reverse order).
void RegisterStructureRecordClasses();

TVXDataClass* DC_ING_STAVBA();
TVXDataClass* DC_ING_STAVBA_V();
TVXDataClass* DC_STUDNA();
TVXDataClass* DC_STUDNA_V();
TVXDataClass* DC_JINA_STAVBA();
TVXDataClass* DC_JINA_STAVBA_V();
TVXDataClass* DC_DEMOLICE();
TVXDataClass* DC_DEMOLICE_V();
TVXDataClass* DC_HRBITOVNI_STAVBA();
TVXDataClass* DC_HRBITOVNI_STAVBA_V();
TVXDataClass* DC_UPRAVA();
TVXDataClass* DC_UPRAVA_V();
