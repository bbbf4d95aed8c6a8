// Feeds arbitrary bytes to the reader of the older program's text store. Any input must read or be
// refused as damaged, a refusal leaves nothing, and what is read stays within a multiple of the
// input: each block gives at most the six items of a named context.

#include "ZasobnikImport.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::vector<TOldText> texts;
    int unknown = 0;
    const TOldStoreRead result = ReadOldStore(bytes, texts, unknown);
    if (result == TOldStoreRead::Damaged && !texts.empty()) std::abort();
    // A block takes at least its format name's length byte and its size.
    if (texts.size() > 6 * (size / 5 + 1)) std::abort();
    return 0;
}
