// A small import filter for the tests: it delivers the bytes of the file named by
// TRX_TEST_FILTER_INPUT in small pieces and answers TRX_TEST_FILTER_RESULT (0 when unset).
#include "ImportFilter.h"

#include <cstdio>
#include <cstdlib>

namespace {
int32_t calls = 0;
}

extern "C" {

__attribute__((visibility("default"))) int32_t TestFilterCalls() {
    return calls;
}

#ifndef TRX_FILTER_WITHOUT_EXPORT
__attribute__((visibility("default"))) int32_t ImportSS(TImportWriteFunc write, void* sink) {
    ++calls;
    if (const char* path = std::getenv("TRX_TEST_FILTER_INPUT")) {
        if (FILE* f = std::fopen(path, "rb")) {
            uint8_t piece[7];
            size_t n;
            while ((n = std::fread(piece, 1, sizeof piece, f)) > 0)
                write(sink, piece, static_cast<uint32_t>(n));
            std::fclose(f);
        }
    }
    const char* result = std::getenv("TRX_TEST_FILTER_RESULT");
    return result ? std::atoi(result) : 0;
}
#endif
}
