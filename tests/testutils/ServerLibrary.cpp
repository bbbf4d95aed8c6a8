/*
 * Calls an entry of a server library loaded into the test process just for that call, and looks up
 * registry keys and text values.
 */
#include "ServerLibrary.h"

#include "Registry.h"

#include <dlfcn.h>

namespace testutils {

int32_t CallServerEntry(const std::string& library, const char* entry) {
    // RTLD_NOW makes an unresolved symbol fail the load, giving -1, and not the later call.
    void* handle = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) return -1;
    auto fn = reinterpret_cast<int32_t (*)()>(::dlsym(handle, entry));
    const int32_t hr = fn ? fn() : -1;
    ::dlclose(handle);
    return hr;
}

std::string MachineValue(const std::string& key, const char* name) {
    HKEY k = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return "<no key>";
    char buf[2048] = {};
    // One byte of the zeroed buffer is held back, so text stored without its terminator still
    // ends.
    uint32_t size = sizeof buf - 1, type = 0;
    const int32_t rc = RegQueryValueEx(k, name, nullptr, &type, reinterpret_cast<uint8_t*>(buf), &size);
    RegCloseKey(k);
    return rc == ERROR_SUCCESS ? std::string(buf) : "<no value>";
}

bool MachineKeyExists(const std::string& key) {
    HKEY k = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return false;
    RegCloseKey(k);
    return true;
}

} // namespace testutils
