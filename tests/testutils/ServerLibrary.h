#pragma once
// Calls an entry point without arguments of an in-process server library (DllRegisterServer,
// DllUnregisterServer), so that a test can register a real server in its own sandbox, and reads
// back what the registration left below HKEY_LOCAL_MACHINE.

#include <cstdint>
#include <string>

namespace testutils {

// The entry's result (an HRESULT); -1 when the library or the entry cannot be found.
int32_t CallServerEntry(const std::string& library, const char* entry);

// A text value below HKEY_LOCAL_MACHINE (name nullptr: the key's default value); "<no key>" or
// "<no value>" when there is none.
std::string MachineValue(const std::string& key, const char* name);
bool MachineKeyExists(const std::string& key);

} // namespace testutils
