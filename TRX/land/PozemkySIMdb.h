#pragma once
// The prepared comparable plots of the comparative index method: "pozsimdb.dat" in the program
// folder, 19 bytes that the layout reserves for its signature, then the list of comparables in the
// list and record streams. The program reads it and never writes it.

#include "VXString.h"

class TVXDataObject;

// The file's path in the program folder (its name matched without regard to case when opened).
TVXString PozemkySIMdbPath();
// Reads the comparables into "Seznam" of a DC_POZEMKY_SIM_DB record. Any failure (no file, a short
// or damaged one, a newer record version, an entry of another class) leaves the list empty and is
// not reported; answers whether the file was read.
bool ReadPozemkySIMdb(const TVXString& path, TVXDataObject& record);
