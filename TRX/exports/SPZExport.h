#pragma once
// The savings bank's SPZ export of an appraisal: the main document and, for an apartment house,
// one document for every flat, non-residential space and garage of its units overview.

#include "VXString.h"

#include <cstdint>
#include <functional>
#include <vector>

class TStream;
class TVXDataObject;
class TVXReview;

// The save dialog of the program's main window: title, default extension, preset name, overwrite
// prompt and filter ("text|*.ext"); true with the chosen name, false when cancelled. Unset, the
// dialog counts as cancelled.
using TSPZSaveDialog =
    std::function<bool(const TVXString& title, const TVXString& extension, const TVXString& preset,
                       bool overwritePrompt, const TVXString& filter, TVXString& chosen)>;
TSPZSaveDialog& SPZSaveDialogHook();

// The package for the bank's system takes the plots of farm land from its farm objects and leaves
// the floors, summaries and unit counts of farm land and of commercial property out.
enum class TSPZSummary { Plain, Package };

// Fills SPZExtraRecord from the appraisal and its report-data record (null when the methodology
// makes none), all but the estimate identifier; sets the unit-wide names for an apartment house.
void FillSPZExtraRecord(TVXReview& review, TVXDataObject* reportData, TSPZSummary kind = TSPZSummary::Plain);

// The name of the main SPZ file in name, the export's default on entry. Unless silent, an existing
// file is replaced only when the valuer agrees, else the save dialog asks for another name. False
// when the dialog was cancelled.
bool ChooseSPZFileName(bool silent, TVXString& name);

// One flat, non-residential space or garage of an apartment house's units overview, with the suffix
// of its names. kind: 0 flat, 1 space, 2 garage.
struct TSPZUnit {
    TVXDataObject* record;
    uint8_t kind;
    TVXString suffix;
};
// The units of the overview that FillSPZExtraRecord chose, flats first, then spaces, then garages;
// none for other property types. upperAscii passes "Objekt" and "Cislo" through UpperAsciiText.
std::vector<TSPZUnit> SPZUnits(TVXReview& review, bool upperAscii);

// The "Pozemky" entries of the first method of every farm object of the appraisal, in order.
std::vector<TVXDataObject*> FarmLandParcelEntries(TVXReview& review);

// Writes one document into a file beside path and renames it over path once complete; a failing
// write removes the partial file, leaves path as it was and raises the error.
void WriteSPZFile(const TVXString& path, const std::function<void(TStream&)>& write);

// Appends every file written and ";" to files. silent replaces an existing file without asking.
// False when the valuer cancelled the save dialog: nothing written, files unchanged.
bool ExportSPZ(TVXReview& review, TVXString& files, bool silent);
