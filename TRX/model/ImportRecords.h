#pragma once
// The exchange records of import filters: a filter library hands over one DC_SUPER_DATA record in
// the record stream form, whose nested records and list entries are of the DC_SUPER_ classes.
// The import command copies their values into a new appraisal; the appraisal's own classes take
// no part in the exchange.

class TStream;
class TVXDataClass;
class TVXDataClassObject;

// Registers the twenty-two exchange classes in their fixed order; a second call does nothing.
// Finalize destroys them in the reverse order.
void RegisterImportRecordClasses();
void FinalizeImportRecordClasses();

// The classes by their names, null before the registration.
TVXDataClass* DC_SUPER_ADRESA();
TVXDataClass* DC_SUPER_PODKLADY();
TVXDataClass* DC_SUPER_AC();
TVXDataClass* DC_SUPER_OBJECT();
TVXDataClass* DC_SUPER_DATA();

// Reads the import stream of a filter from its first byte: one DC_SUPER_DATA record. A stream that
// holds another record, or not the whole record, raises EVXException; the caller owns the answer.
TVXDataClassObject* ReadImportStream(TStream* stream);
