#pragma once
// The savings bank's SPZ export of an appraisal: the main document and, for an apartment house,
// one document for every flat, non-residential space and garage of its units overview.

#include "VXString.h"

#include <cstdint>
#include <functional>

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

// Fills SPZExtraRecord from the appraisal and its report-data record (null when the methodology
// makes none), all but the estimate identifier; sets the unit-wide names for an apartment house.
void FillSPZExtraRecord(TVXReview& review, TVXDataObject* reportData);

// Writes one document into a file beside path and renames it over path once complete; a failing
// write removes the partial file, leaves path as it was and raises the error.
void WriteSPZFile(const TVXString& path, const std::function<void(TStream&)>& write);

// Appends every file written and ";" to files. silent replaces an existing file without asking.
// False when the valuer cancelled the save dialog: nothing written, files unchanged.
bool ExportSPZ(TVXReview& review, TVXString& files, bool silent);
