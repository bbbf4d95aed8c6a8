#pragma once
// The C interface of the older program's file reader, Tam3KReader.so, a library outside the
// program. It converts the bytes of an older file into an appraisal stream of the .pos format.

#include <cstdint>

extern "C" {

// Appends converted bytes to the appraisal stream being built.
typedef void (*T3KWriteFunc)(void* sink, const uint8_t* bytes, uint32_t count);

// What the reader may ask of the program: whether the catalogue has a methodology of an
// identifier (1 or 0), and the version of a registered data class (-1 when there is none).
struct T3KHost {
    uint32_t size; // sizeof(T3KHost)
    void* context;
    int32_t (*HasMethodology)(void* context, const char* identifier);
    int32_t (*DataClassVersion)(void* context, const char* name);
};

// source: the file's bytes after the leading 'P'. The whole converted stream goes through write.
// Returns 0 when the conversion succeeded. Must not let an exception out.
typedef int32_t (*T3KReadOldFunc)(const uint8_t* source, uint64_t size, T3KWriteFunc write, void* sink,
                                  const T3KHost* host);
// The reader's own version number.
typedef uint32_t (*T3KReaderVersionFunc)(void);

} // extern "C"

constexpr const char* kTam3KReaderLibrary = "Tam3KReader.so";
constexpr const char* kTam3KReadOldExport = "readOldTAM3000";
constexpr const char* kTam3KVersionExport = "T3KReaderVersion";
