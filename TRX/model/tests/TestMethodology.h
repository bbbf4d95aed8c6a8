#pragma once
// A small catalogue built by the tests themselves: two methodologies with their record classes,
// sections, descriptors, method entries and variants. Built afresh for each test and cleared after.

#include "Catalogue.h"

class TVXDataClass;

struct TestCatalogue {
    // Review and static record classes, the input classes of the variants and one result class.
    TVXDataClass* reviewClass;
    TVXDataClass* staticClass;
    TVXDataClass* budovaIn;  // "Plocha", "Cena m2", "Popis"
    TVXDataClass* budovaBIn; // "Plocha", "Koef"
    TVXDataClass* pozemekIn; // "Vymera", "Cena m2"
    TVXDataClass* trzniIn;   // "Cena"
    TVXDataClass* result;    // "Cena"

    TVXMMethod* decree;   // kind 0
    TVXMMethod* market;   // kind 1
    TVXMVariant* budova;  // "TstBudova", kind 0
    TVXMVariant* budovaB; // "TstBudovaB", kind 0, variant number 1
    TVXMVariant* hala;    // "TstHala", kind 1, variant number 3
    TVXMVariant* pozemek; // "TstPozemek", kind 19
    TVXMVariant* trzni;   // "TstTrzni", kind 211

    // "REV_TST_A" (129): "ObjektyA" (SG_OBJEKTY: "TstA_Ob" decree always used with budova and hala,
    // "TstA_Trh" market with trzni) and "PozemkyA" (SG_POZEMKY: "TstA_Poz" with pozemek); pages 1, 2, 2.
    TVXMReview* a;
    TVXMSection* aObjekty;
    TVXMSection* aPozemky;
    TVXMethodDesc* aOb;
    TVXMethodDesc* aTrh;
    TVXMethodDesc* aPoz;
    // "REV_TST_B" (1280): "ObjektyB" (SG_OBJEKTY: "TstB_Ob" with budovaB and hala) only.
    TVXMReview* b;
    TVXMSection* bObjekty;
    TVXMethodDesc* bOb;
};

// Registers the core, the model, the lexicon server and the test's record classes, and builds the
// catalogue.
TestCatalogue BuildTestCatalogue();
// Empties the catalogue registry.
void ClearTestCatalogue();

// Computes "Plocha" * "Cena m2" of the input (or "Cena" for the market variant) into "Cena".
double TestCompute(TVXMethod* method, CalcInfo* info, TVXDataClassObject* result);
