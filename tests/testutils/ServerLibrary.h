#pragma once
// Calls an entry point without arguments of an in-process server library (DllRegisterServer,
// DllUnregisterServer), so that a test can register a real server in its own sandbox.

#include <cstdint>
#include <string>

namespace testutils {

// The entry's result (an HRESULT); -1 when the library or the entry cannot be found.
int32_t CallServerEntry(const std::string& library, const char* entry);

} // namespace testutils
