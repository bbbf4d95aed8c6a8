#include "ServerLibrary.h"

#include <dlfcn.h>

namespace testutils {

int32_t CallServerEntry(const std::string& library, const char* entry) {
    void* handle = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) return -1;
    auto fn = reinterpret_cast<int32_t (*)()>(::dlsym(handle, entry));
    const int32_t hr = fn ? fn() : -1;
    ::dlclose(handle);
    return hr;
}

} // namespace testutils
