#pragma once
// The C interface of an import filter, a library outside the program that turns another system's
// data into one DC_SUPER_DATA record. Filters are registered under HKEY_LOCAL_MACHINE
// "Software\VEXOR-KYV\Filtry" (values "Name" and "Path", the library's absolute path).

#include <cstdint>

extern "C" {

// Appends bytes of the record stream being built.
typedef void (*TImportWriteFunc)(void* sink, const uint8_t* bytes, uint32_t count);

// The filter writes one DC_SUPER_DATA record in the record stream form through write and returns
// 0 when it succeeded. Must not let an exception out.
typedef int32_t (*TImportSSFunc)(TImportWriteFunc write, void* sink);

} // extern "C"

constexpr const char* kImportSSExport = "ImportSS";
