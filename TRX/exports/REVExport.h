#pragma once
// The savings bank's package for its valuation system: the SPZ document with the XML of the lists
// of ownership appended, one SPZ document for every unit of an apartment house, and a detached
// signature beside each of them.

#include "VXString.h"

class TBankPackage;
class TVXDataClassObject;
class TVXReview;

// Adds the members and their signatures to the archive in their order; the main SPZ file (with its
// XML) is also written beside the appraisal. Without an archive the documents are written as files
// and nothing is signed. silent replaces an existing main file without asking. fileName receives the
// path of the main SPZ file. False when the valuer cancelled the file dialog, the XML was refused or
// a member could not be signed or added; the reason has been shown.
bool ExportREV(TVXReview& review, TVXString& fileName, TBankPackage* archive, bool silent);

// The DC_XMLPACK record of the appraisal's exported lists of ownership, each a normalised copy; the
// appraisal's records stay as they were. The caller owns the record.
TVXDataClassObject* MakeOwnershipPackage(TVXReview& review);
