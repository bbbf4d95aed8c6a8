#pragma once
// The start and the end that the tests over the program's main window share: the libraries
// initialised, the appraisal model and the lexicon server registered in the sandbox; and what the
// options, the methodology catalogue and its registry keep between tests, released.

#include "CatalogueRegistry.h"
#include "MarketMethodologies.h"
#include "ModelRegistration.h"
#include "Options.h"
#include "ServerLibrary.h"
#include "VXBasic.h"
#include "VXConfig.h"
#include "VXControlsInit.h"

inline void StartProgramLibraries() {
    VXLibraryInit();
    InitGlobals();
    InitVXControls();
    RegisterAppraisalModel();
    testutils::CallServerEntry(TRX_LEXIKON_SERVER, "DllRegisterServer");
}

inline void ForgetProgramState() {
    FreeOptions();
    TVXRegReviewHierarchy::Clear();
    ForgetMethodologyCatalogue();
}
