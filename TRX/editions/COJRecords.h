#pragma once
// Record classes of the mortgage bank's reports: the appraisal record DC_COJ_ODHAD with its nested
// valuations, land, income method, units, location and risks, supervision and recapitulation, the
// records that only the report templates fill, and the export record of a protocol. The protocol
// records themselves, their attachments and the parcel row belong to the model.

#include "CodeTables.h"

class TVXDataClass;

// Registers the model's protocol and parcel classes first, then the mortgage bank's own; a second
// call does nothing. Stored appraisals naming DC_COJ_ODHAD are readable from then on.
void RegisterCOJDataClasses();
// Destroys the mortgage bank's own classes in reverse order; the model's stay.
void UnregisterCOJDataClasses();

// The classes while registered, else null.
TVXDataClass* DC_COJ_KONSTRUKCE_TISK();
TVXDataClass* DC_COJ_OCENENI();
TVXDataClass* DC_COJ_OCENENI_BS();
TVXDataClass* DC_COJ_PRISLUSENSTVI_ITEM();
TVXDataClass* DC_COJ_OCENENI_POZEMEK();
TVXDataClass* DC_COJ_VYNOS_ITEM();
TVXDataClass* DC_COJ_VYNOS();
TVXDataClass* DC_COJ_JEDNOTKY_ITEM();
TVXDataClass* DC_COJ_JEDNOTKY();
TVXDataClass* DC_COJ_NALEZ();
TVXDataClass* DC_COJ_NAKLAD_ITEM();
TVXDataClass* DC_COJ_SN();
TVXDataClass* DC_COJ_REKAPITULACE();
TVXDataClass* DC_FENNIK_KEY();
TVXDataClass* DC_COJ_SUPERVIZE();
TVXDataClass* DC_COJ_AREAL_ITEM();
TVXDataClass* DC_COJ_ODHAD();
TVXDataClass* DC_COJ_ODHAD_V();
TVXDataClass* DC_COJ_PROTOKOL_V();
TVXDataClass* DC_COJ_PROTOKOL_ITEM_EXPORT();

// The code tables that turn the choice positions of older appraisals into codes: the bank's
// branches ("P001" to "P013"), the building kinds ("01" to "05") and the flood zones ("NAN", "1" to
// "4"); each row's key is its old position.
const TCodeTable& COJBranchTable();
const TCodeTable& COJBuildingKindTable();
const TCodeTable& COJZoneTable();
