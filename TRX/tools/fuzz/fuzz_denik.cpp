// Feeds arbitrary bytes to the expert's journal and client database: the first byte chooses the
// file ("denik.dat" or "objednatele.dat"), the rest is its content. The journal loads (a damaged
// file with its message), filters, and writes and reads both files again. A crash, a sanitizer
// report or an exception is a finding.

#include "Options.h"
#include "SharedRecords.h"
#include "TestUtils.h"
#include "VXBasic.h"
#include "VXDataClassObject.h"
#include "VXMessageBox.h"
#include "ZnaleckyDenik.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>

namespace {

const char* const kFiles[] = {"denik.dat", "objednatele.dat"};

std::string PathOf(const char* name) {
    return VXToUtf8(TZnaleckyDenik::FilePath(name));
}

void Prepare() {
    static const bool ready = [] {
        VXLibraryInit();
        RegisterOptionsClasses();
        RegisterSharedRecordClasses();
        SetMessageBoxHook([](const TVXString&, const TVXString&, uint32_t) { return IDOK; });
        std::filesystem::create_directories(std::filesystem::path(PathOf(kFiles[0])).parent_path());
        return true;
    }();
    (void)ready;
    for (const char* name : kFiles) {
        std::filesystem::remove(PathOf(name));
        std::string err = PathOf(name);
        std::filesystem::remove(err.substr(0, err.size() - 3) + "err");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    Prepare();
    testutils::WriteBytes(PathOf(kFiles[data[0] & 1]),
                          std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    {
        TZnaleckyDenik journal;
        journal.ApplyFilter();
        for (uint16_t i = 0; i < journal.DenikCount(); ++i)
            journal.UpdateDenikStrings(journal.GetDenik(i));
        journal.SaveObjednatele();
        journal.SaveDenik();
    }
    TZnaleckyDenik again;
    return 0;
}
