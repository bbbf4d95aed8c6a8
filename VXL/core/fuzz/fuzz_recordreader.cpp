// Feeds arbitrary bytes to the record and list readers. Bad input must end in EVXException (or a
// clean read); anything else (a crash, a sanitizer report, another exception) is a finding. What
// reads cleanly must write back and read again to the same bytes.

#include "RecordTestClasses.h"

#include <cstdlib>

using namespace rt;

namespace {

// Writes object, reads the bytes into fresh the same way and writes that again: both must agree.
void CheckRoundTrip(const TVXBasic& object, TVXBasic& fresh, bool selfDescribed) {
    const std::string first = Written(object);
    TMemoryStream m = StreamOf(first);
    if (auto* list = dynamic_cast<TVXList*>(&fresh))
        list->Read(&m, selfDescribed);
    else if (selfDescribed)
        static_cast<TVXDataClassObject&>(fresh).ReadUnknownEx(&m);
    else
        fresh.Read(&m);
    if (Written(fresh) != first) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        VXLibraryInit();
        RegisterTestObjects();
        AllClass();
        return true;
    }();
    (void)ready;
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    try {
        TVXDataClassObject record;
        TMemoryStream m = StreamOf(bytes);
        record.Read(&m);
        TVXDataClassObject back;
        CheckRoundTrip(record, back, false);
    } catch (const EVXException&) {
    }
    try {
        TVXDataClassObject record;
        TMemoryStream m = StreamOf(bytes);
        record.ReadUnknownEx(&m);
        TVXDataClassObject back;
        CheckRoundTrip(record, back, true);
    } catch (const EVXException&) {
    }
    for (bool selfDescribed : {false, true}) {
        try {
            TVXList list;
            TMemoryStream m = StreamOf(bytes);
            list.Read(&m, selfDescribed);
            TVXList back;
            CheckRoundTrip(list, back, selfDescribed);
        } catch (const EVXException&) {
        }
    }
    return 0;
}
