#pragma once
// Record classes nested in the input of every object valued by a price decree: the marketability
// coefficient settings, the cultural monument, the unfinished building, the ownership share, radon
// and the wear, each with its report record.

class TVXDataClass;

// Registers, in this order, DC_KP; DC_UMELECKE_PREDMETY, DC_KULTURNI_PAMATKA,
// DC_KULTURNI_PAMATKA_V; DC_NEDOKONCENA_ITEM, DC_NEDOKONCENA_STAVBA, DC_KONSTRUKCE_ITEM_V,
// DC_NEDOKONCENA_STAVBA_V; DC_VLASTNICKY_PODIL, DC_VLASTNICKY_PODIL_V; DC_RADON, DC_RADON_V;
// DC_OPOTREBENI_BASE, DC_ANALYTIKA_ITEM, DC_OPOTREBENI_ANALYT, DC_OPOTREBENI_ITEM_V. A second call
// does nothing. They live until the program ends (destroyed in reverse order).
void RegisterAdjustmentRecordClasses();

TVXDataClass* DC_KP();
TVXDataClass* DC_KULTURNI_PAMATKA();
TVXDataClass* DC_KULTURNI_PAMATKA_V();
TVXDataClass* DC_NEDOKONCENA_STAVBA();
TVXDataClass* DC_NEDOKONCENA_STAVBA_V();
TVXDataClass* DC_VLASTNICKY_PODIL();
TVXDataClass* DC_VLASTNICKY_PODIL_V();
TVXDataClass* DC_RADON();
TVXDataClass* DC_RADON_V();
TVXDataClass* DC_OPOTREBENI_BASE();
TVXDataClass* DC_OPOTREBENI_ANALYT();
TVXDataClass* DC_OPOTREBENI_ITEM_V();
