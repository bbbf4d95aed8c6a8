// Feeds arbitrary bytes to the reader of the prepared comparable plots ("pozsimdb.dat"). Any input
// must read or be refused, and a refused file leaves the list empty.

#include "MarketLandRecords.h"
#include "ModelRegistration.h"
#include "PozemkySIM.h"
#include "PozemkySIMdb.h"
#include "TestUtils.h"
#include "VXBasic.h"
#include "VXDataClassObject.h"
#include "VXList.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = [] {
        VXLibraryInit();
        RegisterAppraisalModel();
        RegisterPozemkySIM();
        return testutils::MakeTempDir("pozsimdb") + "/pozsimdb.dat";
    }();
    testutils::WriteBytes(path, std::string(reinterpret_cast<const char*>(data), size));
    TVXDataClassObject db(DC_POZEMKY_SIM_DB());
    const bool read = ReadPozemkySIMdb(Utf8ToVX(path.c_str()), db);
    TVXList* list = db.GetList("Seznam");
    if (!list || (!read && list->Count() != 0)) std::abort();
    return 0;
}
