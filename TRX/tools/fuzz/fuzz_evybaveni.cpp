// Feeds arbitrary bytes to the equipment store as a file of its records. A bad file must end in
// EVXException (or a clean read) and leave the store usable; what reads must write and read again.

#include "EditorVybaveni.h"
#include "Options.h"
#include "VXBasic.h"
#include "VXException.h"
#include "VXMessageBox.h"
#include "VXStream.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        VXLibraryInit();
        RegisterOptionsClasses();
        SetMessageBoxHook([](const TVXString&, const TVXString&, uint32_t) { return IDOK; });
        return true;
    }();
    (void)ready;
    TEditorVybaveni store;
    TMemoryStream in;
    if (size) in.WriteBuffer(data, static_cast<int64_t>(size));
    in.SetPosition(0);
    try {
        store.ReadFile(in, "EVYB_USR.DAT", -1);
    } catch (const EVXException&) {
        return 0;
    }
    TMemoryStream written;
    store.WriteFile(written, false);
    written.SetPosition(0);
    TEditorVybaveni again;
    try {
        again.ReadFile(written, "EVYB_USR.DAT", -1);
    } catch (const EVXException&) {
        std::abort();
    }
    return 0;
}
