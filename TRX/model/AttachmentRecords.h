#pragma once
// Record classes of an appraisal's source documents and attachments: the list, its entries and the
// sheets of an entry.

class TVXDataClass;

// Registers DC_SOUBOR, DC_PODKLAD and DC_PODKLADY in this order; a second call does nothing. They
// live until the program ends (destroyed in reverse order).
void RegisterAttachmentRecordClasses();

TVXDataClass* DC_SOUBOR();
TVXDataClass* DC_PODKLAD();
TVXDataClass* DC_PODKLADY();
