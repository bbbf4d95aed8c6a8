// A stand-in for the older program's reader, for the tests: its "older file" is the letters "T3K",
// then an appraisal stream, which it hands back unchanged once the catalogue confirms the
// methodology named in it. Anything else is a failed conversion.

#include "../Tam3KReader.h"

#include <cstring>

extern "C" {

__attribute__((visibility("default"))) uint32_t T3KReaderVersion(void) {
    return 3000;
}

__attribute__((visibility("default"))) int32_t
readOldTAM3000(const uint8_t* source, uint64_t size, T3KWriteFunc write, void* sink, const T3KHost* host) {
    if (!source || size < 8 || std::memcmp(source, "T3K", 3) != 0 || !host || host->size < sizeof(T3KHost))
        return 1;
    const uint8_t* body = source + 3;
    const uint64_t left = size - 3;
    // version byte, identifier length, identifier
    uint32_t length = 0;
    std::memcpy(&length, body + 1, 4);
    if (length > 64 || 5 + uint64_t(length) > left) return 1;
    char identifier[65] = {};
    std::memcpy(identifier, body + 5, length);
    if (!host->HasMethodology(host->context, identifier)) return 2;
    if (host->DataClassVersion(host->context, "DC_OBJECT") < 0) return 3;
    write(sink, body, static_cast<uint32_t>(left));
    return 0;
}

} // extern "C"
