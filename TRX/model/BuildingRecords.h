#pragma once
// The small records that every building-like object kind shares: rooms, linked items, floors,
// enclosed volumes, areas, extensions, the savings bank's additional data and the construction
// elements.

class TVXDataClass;

// Registers DC_JEDNOTKA, DC_MULTI_ITEM, DC_PODLAZI, DC_OP, DC_PLOCHA, DC_PRISTAVBA,
// DC_ADDITIONAL, DC_ADITIONAL and DC_VYBAVENI_ITEM in this order (after the wear records that an
// extension nests); a second call does nothing. They live until the program ends (destroyed in
// reverse order).
void RegisterBuildingRecordClasses();

TVXDataClass* DC_JEDNOTKA();
TVXDataClass* DC_MULTI_ITEM();
TVXDataClass* DC_PODLAZI();
TVXDataClass* DC_OP();
TVXDataClass* DC_PLOCHA();
TVXDataClass* DC_PRISTAVBA();
TVXDataClass* DC_ADDITIONAL();
TVXDataClass* DC_VYBAVENI_ITEM();
