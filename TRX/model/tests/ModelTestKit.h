#pragma once
// What the tests of the appraisal model share: the model registered with the real lexicon server,
// and the bytes and texts the tests compare.

#include "ModelRegistration.h"
#include "ServerLibrary.h"
#include "TestUtils.h"
#include "VXBasic.h"
#include "VXStream.h"
#include "VXString.h"

#include <string>

namespace modeltest {

// The core, the appraisal model and, as every appraisal creates its lexicon object, the real
// server registered in the sandbox.
inline void RegisterModel() {
    VXLibraryInit();
    RegisterAppraisalModel();
    testutils::CallServerEntry(TRX_LEXIKON_SERVER, "DllRegisterServer");
}

// The bytes the object writes.
inline std::string Written(const TVXBasic& object) {
    TMemoryStream s;
    object.Write(&s);
    return testutils::Bytes(s);
}

// A cp1250 text as UTF-8, "<null>" for null.
inline std::string U(const char* cp1250) {
    return cp1250 ? VXToUtf8(TVXString(cp1250)) : std::string("<null>");
}

} // namespace modeltest
