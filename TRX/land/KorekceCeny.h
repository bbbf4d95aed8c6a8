#pragma once
// The price-adjustment chain of the market land methods as the report and the frames reach it.

class TVXDataObject;

// The nested chain record "Korekce" of a market land method's input record; null when the record
// is null or has no such record.
TVXDataObject* GetKorekce(TVXDataObject* input);
