#pragma once
// The records through which report templates receive computed texts and sums (the output
// template's name, the title page, the running recapitulation, a farm-land row, the location) and
// the savings bank's report tables, with the template functions that fill them.

class TDataStack;
class TVXDataClass;
class TVXDataObject;

// The five template records, then the ten table records, each class before the classes that
// list it; a second call does nothing. The unregistration destroys them in the reverse order.
void RegisterTemplateDataClasses();
void UnregisterTemplateDataClasses();

// The classes (null while they are not registered).
TVXDataClass* DC_TEMPLATE_NAME();
TVXDataClass* DC_TITULNI_STRANA();
TVXDataClass* DC_REKAPITULACE_V();
TVXDataClass* DC_REKAPITULACE_PUDA();
TVXDataClass* DC_NEMOVITOST_INF();
TVXDataClass* DC_BUZ_KONSTRUKCE_ITEM();
TVXDataClass* DC_BUZ_KONSTRUKCE();
TVXDataClass* DC_PREPARE_TABLE_ITEM();
TVXDataClass* DC_BUZ_PREPARE_TABLE();
TVXDataClass* DC_BUZ_PREPARE_DATA_VHO();
TVXDataClass* DC_BUZ_PREPARE_DATA_REPORT();
TVXDataClass* DC_BUZ_PREPARE_JOC();
TVXDataClass* DC_BUZ_PJVYNOS();
TVXDataClass* DC_BUZ_PREPARE_KOEFICIENTY_ITEM();
TVXDataClass* DC_BUZ_PREPARE_KOEFICIENTY();

// The program-wide records, made on first use and kept between report runs.
TVXDataObject* TemplateNameRecord();
TVXDataObject* TitlePageRecord();
TVXDataObject* RecapitulationRecord();

// Template functions. A record made for one call belongs to the report run (KeepForReportRun);
// the program-wide records and the appraisal's overview stay where they are.
TVXDataObject* InitTemplateFce(TDataStack* stack);
TVXDataObject* InitTemplateBUZFce(TDataStack* stack);
TVXDataObject* TitulniStranaFce(TDataStack* stack);
TVXDataObject* RekapitulaceInitFce(TDataStack* stack);
TVXDataObject* RekapitulaceSetCMFce(TDataStack* stack);
TVXDataObject* RekapitulaceSetCMNFce(TDataStack* stack);
TVXDataObject* RekapitulaceSetCOFce(TDataStack* stack);
TVXDataObject* RekapitulaceSetCONFce(TDataStack* stack);
TVXDataObject* RekapitulaceSetCNFce(TDataStack* stack);
TVXDataObject* RekapitulaceSetCCFce(TDataStack* stack);
TVXDataObject* RekapitulaceResetSectionFce(TDataStack* stack);
TVXDataObject* RekapitulaceAddItemFce(TDataStack* stack);
TVXDataObject* RekapitulacePudaItemFce(TDataStack* stack);
TVXDataObject* NemovitostInformaceFce(TDataStack* stack);
TVXDataObject* NemovitostPartInformaceFce(TDataStack* stack);

TVXDataObject* PrepareKonstrukceBUZFce(TDataStack* stack);
TVXDataObject* PrepareTableVecnaBUZFce(TDataStack* stack);
TVXDataObject* PrepareDataVHOFce(TDataStack* stack);
TVXDataObject* PrepareDataReportFce(TDataStack* stack);
TVXDataObject* PrepareJOCFce(TDataStack* stack);
TVXDataObject* PrepareJOCPFce(TDataStack* stack);
TVXDataObject* PrepareJOCFFce(TDataStack* stack);
TVXDataObject* PrehledJednotekFce(TDataStack* stack);
TVXDataObject* PrehledJednotekFutureFce(TDataStack* stack);
TVXDataObject* PJVynosFce(TDataStack* stack);
TVXDataObject* PrepareKoeficientyFce(TDataStack* stack);
