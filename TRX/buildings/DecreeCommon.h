#pragma once
// Steps that every decree computation and check of a building shares: the enclosed-volume walk,
// the rule for buildings without foundations, the bank's figures and the labels of the rows.

#include "Budova.h"
#include "Catalogue.h"
#include "MethodSupport.h"
#include "VyhlaskaCode.h"

#include <cstdint>

class TVXConsistList;
class TVXDataObject;
class TVXMethod;
class TVXString;
struct SelItem;

// "Původní část" for 255, the extension's name, or empty for an extension that is gone.
TVXString PristavbaLabel(TVXDataObject& in, uint8_t pristavba);
// The savings bank's figures of a building's result: built-up area, enclosed volume, unit price,
// degree of completion, age, wear, and the reproduction and current prices (rounded to thousands
// for the bank's building type 2).
struct TBankFigures {
    double BuiltUpArea, EnclosedVolume, UnitPrice, Completion, Reproduction, Current, Wear;
};
void WriteBankFigures(TVXDataObject& out, TVXDataObject& in, TVXMethod* method, const TBankFigures& f);

// Checks the adjustments that a structure's record carries: monument, unfinished building, wear,
// radon and ownership share.
void CheckStructureAdjustments(TVXDataObject& in, TVXConsistList& list, VyhlaskaCode decree);

// Sums the "OP" rows (each rounded to hundredths, rows not given skipped) and labels them.
double WalkEnclosedVolume(TVXDataObject& in);

// Whether a set "Stavba movita" reduces the price under the decree; clears the flag where the rule
// does not apply. An empty construction list counts as foundations present.
bool MovableReduces(TVXDataObject& in, VyhlaskaCode decree);
