/*
 * Implements a small in-process component runtime on top of dlopen and a registry: length-prefixed
 * strings, GUID text, error objects, class registration and object creation. Registering writes a
 * library path under the class's CLSID key; CoGetClassObject later reads that path, OpenServer
 * loads the library or finds its handle in a table, and the exported DllGetClassObject supplies
 * the factory that CoCreateInstance uses once and releases. Threads share the handle table under a
 * mutex, while error information sits in a thread-local slot that SetErrorInfo fills and
 * GetErrorInfo empties. A class has to be registered before it can be created.
 */
#include "Com.h"

#include "Cp1250.h"
#include "Registry.h"

#include <atomic>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <map>
#include <mutex>
#include <vector>

// ---------------------------------------------------------------------------------------------------
// Wide strings

BSTR SysAllocStringLen(const OLECHAR* text, uint32_t length) {
    // Keeps the byte count and the 6 extra bytes within 32 bits: the largest accepted length,
    // 2147483643, gives 4294967286 bytes of text and a block of 4294967292.
    if (length > (UINT32_MAX - 8) / 2) return nullptr;
    const size_t bytes = size_t(length) * sizeof(OLECHAR);
    // Prefix, characters and closing zero share one block: 3 characters take 4 + 6 + 2 = 12 bytes
    // and store 6 as the prefix. The caller gets the address 4 bytes in, which free itself would
    // not accept.
    auto* block = static_cast<uint8_t*>(std::malloc(sizeof(uint32_t) + bytes + sizeof(OLECHAR)));
    if (!block) return nullptr;
    const uint32_t stored = static_cast<uint32_t>(bytes);
    std::memcpy(block, &stored, sizeof stored);
    auto* chars = reinterpret_cast<OLECHAR*>(block + sizeof(uint32_t));
    if (text)
        std::memcpy(chars, text, bytes);
    else
        std::memset(chars, 0, bytes);
    chars[length] = 0;
    return chars;
}

// Measures up to the first zero character, so text with embedded zeros needs SysAllocStringLen and
// an explicit length.
BSTR SysAllocString(const OLECHAR* text) {
    if (!text) return nullptr;
    uint32_t n = 0;
    while (text[n])
        ++n;
    return SysAllocStringLen(text, n);
}

// Steps back over the prefix to the address malloc returned; the argument must therefore be null
// or the start of a string from the functions above.
void SysFreeString(BSTR text) {
    if (text) std::free(reinterpret_cast<uint8_t*>(text) - sizeof(uint32_t));
}

// Reads the prefix instead of scanning, so embedded zeros count as characters; a stored 6 gives 3,
// and null counts as an empty string.
uint32_t SysStringLen(BSTR text) {
    if (!text) return 0;
    uint32_t bytes;
    std::memcpy(&bytes, reinterpret_cast<uint8_t*>(text) - sizeof(uint32_t), sizeof bytes);
    return bytes / sizeof(OLECHAR);
}

// Overwrites without releasing, so it suits fresh memory; a VARIANT that already owns a string or
// object goes through VariantClear.
void VariantInit(VARIANT* value) {
    if (!value) return;
    std::memset(value, 0, sizeof *value);
}

HRESULT VariantClear(VARIANT* value) {
    if (!value) return E_INVALIDARG;
    // With VT_BYREF the variant only points at storage owned elsewhere, so nothing is freed or
    // released and just the variant itself is reset.
    if (!(value->vt & VT_BYREF)) {
        if (value->vt == VT_BSTR)
            SysFreeString(value->bstrVal);
        else if ((value->vt == VT_UNKNOWN || value->vt == VT_DISPATCH) && value->punkVal)
            value->punkVal->Release();
    }
    // Zero in vt is VT_EMPTY, so clearing the same variant again finds nothing to release.
    std::memset(value, 0, sizeof *value);
    return S_OK;
}

namespace {

char Cp1250Of(char16_t c) {
    const int b = UnicodeToCp1250(c);
    return b < 0 ? '?' : static_cast<char>(b);
}

} // namespace

std::u16string platform::ComUtf16FromCp1250(const std::string& text) {
    std::u16string out;
    out.reserve(text.size());
    for (unsigned char b : text)
        out.push_back(Cp1250ToUnicode(b));
    return out;
}

// Null stays null, but "" gives an allocated string of length 0. The caller owns the result and
// frees it with SysFreeString.
BSTR platform::ComStringFromCp1250(const char* text) {
    if (!text) return nullptr;
    const std::u16string wide = ComUtf16FromCp1250(text);
    return SysAllocStringLen(wide.data(), static_cast<uint32_t>(wide.size()));
}

// Stops at the first zero character, whatever length a BSTR stores, and emits one byte for each
// 16-bit unit before it.
std::string platform::ComStringToCp1250(const OLECHAR* text) {
    std::string out;
    if (!text) return out;
    for (; *text; ++text)
        out.push_back(Cp1250Of(*text));
    return out;
}

// ---------------------------------------------------------------------------------------------------
// GUIDs

std::string platform::ComGuidToString(REFGUID g) {
    // The text takes 38 characters and the closing zero one more, so 40 bytes suffice.
    char buf[40];
    std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.Data1, g.Data2,
                  g.Data3, g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6],
                  g.Data4[7]);
    return buf;
}

// Parses into a local array first, so a false result leaves *guid as it was. A null guid turns the
// call into a mere check of the form.
bool platform::ComGuidFromString(const std::string& text, GUID* guid) {
    std::string s = text;
    // Braces come off only as a pair around 36 characters; a single brace leaves 37 and fails the
    // next test.
    if (s.size() == 38 && s.front() == '{' && s.back() == '}') s = s.substr(1, 36);
    if (s.size() != 36) return false;
    uint8_t bytes[16];
    size_t n = 0;
    for (size_t i = 0; i < s.size();) {
        // Hyphens follow groups of 8, 4, 4 and 4 digits. Every group has an even length, so
        // reading digits in pairs cannot straddle a hyphen, and the last pair sits at 34 and 35,
        // within the text.
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (s[i] != '-') return false;
            ++i;
            continue;
        }
        int v = 0;
        for (int k = 0; k < 2; ++k) {
            const char c = s[i + k];
            int d;
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                d = c - 'A' + 10;
            else
                return false;
            v = v * 16 + d;
        }
        bytes[n++] = static_cast<uint8_t>(v);
        i += 2;
    }
    if (!guid) return true;
    // The text gives the high byte of the first three fields first, so shifts assemble them
    // whatever the machine's byte order: 75 43 B7 E0 becomes 0x7543B7E0. Data4 is a byte array and
    // keeps the order of the text.
    guid->Data1 = uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
    guid->Data2 = static_cast<uint16_t>(bytes[4] << 8 | bytes[5]);
    guid->Data3 = static_cast<uint16_t>(bytes[6] << 8 | bytes[7]);
    std::memcpy(guid->Data4, bytes + 8, 8);
    return true;
}

// ---------------------------------------------------------------------------------------------------
// Error information

namespace {

// Immutable error object apart from its reference count: the texts are converted once on
// construction, and each getter hands out a fresh copy that the caller must free.
class TErrorInfo final : public IErrorInfo {
public:
    TErrorInfo(REFIID iid, const char* source, const char* description)
        : iid_(iid), source_(platform::ComUtf16FromCp1250(source ? source : "")),
          description_(platform::ComUtf16FromCp1250(description ? description : "")) {}

    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IErrorInfo) {
            *object = static_cast<IErrorInfo*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override {
        const ULONG left = --refs_;
        // The object must live on the heap, and left is held in a local because no member may be
        // touched after the delete.
        if (left == 0) delete this;
        return left;
    }
    HRESULT GetGUID(GUID* guid) override {
        if (!guid) return E_POINTER;
        *guid = iid_;
        return S_OK;
    }
    HRESULT GetSource(BSTR* source) override { return Copy(source_, source); }
    HRESULT GetDescription(BSTR* description) override { return Copy(description_, description); }
    HRESULT GetHelpFile(BSTR* helpFile) override {
        if (!helpFile) return E_POINTER;
        *helpFile = nullptr;
        return S_OK;
    }
    HRESULT GetHelpContext(uint32_t* helpContext) override {
        if (!helpContext) return E_POINTER;
        *helpContext = 0;
        return S_OK;
    }

private:
    // An empty text still yields an allocated string, so a null result can only mean that the
    // allocation failed.
    static HRESULT Copy(const std::u16string& text, BSTR* out) {
        if (!out) return E_POINTER;
        *out = SysAllocStringLen(text.data(), static_cast<uint32_t>(text.size()));
        return *out ? S_OK : E_OUTOFMEMORY;
    }

    // Starts at 1 for the creator, who has to call Release once after passing the object on.
    std::atomic<ULONG> refs_{1};
    IID iid_;
    std::u16string source_;
    std::u16string description_;
};

// The error information of the calling thread, released when the thread ends.
struct TErrorSlot {
    IErrorInfo* info = nullptr;
    ~TErrorSlot() {
        if (info) info->Release();
    }
};

// Each thread gets its own slot on its first call here, so the slot needs no lock.
TErrorSlot& ErrorSlot() {
    thread_local TErrorSlot slot;
    return slot;
}

} // namespace

HRESULT SetErrorInfo(uint32_t, IErrorInfo* info) {
    TErrorSlot& slot = ErrorSlot();
    // The new reference is taken before the old one is dropped. Setting the object that is already
    // in the slot could otherwise destroy it in between.
    if (info) info->AddRef();
    if (slot.info) slot.info->Release();
    slot.info = info;
    return S_OK;
}

HRESULT GetErrorInfo(uint32_t, IErrorInfo** info) {
    if (!info) return E_POINTER;
    TErrorSlot& slot = ErrorSlot();
    *info = slot.info;
    // The slot's reference moves to the caller without an AddRef, so the caller must Release it. A
    // second call in a row finds the slot empty and answers S_FALSE.
    slot.info = nullptr;
    return *info ? S_OK : S_FALSE;
}

void platform::ComSetErrorInfo(REFIID iid, const char* source, const char* description) {
    // The count goes from 1 to 2 when the slot takes its reference and back to 1 with the Release
    // below, leaving the slot as sole owner.
    auto* info = new TErrorInfo(iid, source, description);
    SetErrorInfo(0, info);
    info->Release();
}

// ---------------------------------------------------------------------------------------------------
// Modules

std::string platform::ComModulePathOf(const void* address) {
    Dl_info info{};
    if (!dladdr(address, &info) || !info.dli_fname || !*info.dli_fname) return {};
    char resolved[PATH_MAX];
    // The loader may report a relative name or a symbolic link; realpath turns it into the
    // absolute path that registration requires.
    if (!realpath(info.dli_fname, resolved)) return {};
    return resolved;
}

// ---------------------------------------------------------------------------------------------------
// Registration

namespace {

constexpr const char* kClassesRoot = "Software\\Classes";

// A null name addresses the key's default value, which is where most of the registration texts go.
bool WriteString(const std::string& key, const char* name, const std::string& value) {
    HKEY k = nullptr;
    if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE,
                       nullptr, &k, nullptr) != ERROR_SUCCESS)
        return false;
    // The size includes the closing zero: "1.0" is written as 4 bytes.
    const int32_t rc = RegSetValueEx(k, name, 0, REG_SZ, reinterpret_cast<const uint8_t*>(value.c_str()),
                                     static_cast<uint32_t>(value.size() + 1));
    RegCloseKey(k);
    return rc == ERROR_SUCCESS;
}

// Asks for type and size first, then for the data. *value changes only on success, and a value of
// another type than the two string types counts as absent.
bool ReadString(const std::string& key, const char* name, std::string* value) {
    HKEY k = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return false;
    uint32_t type = 0, size = 0;
    bool ok = false;
    if (RegQueryValueEx(k, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
        (type == REG_SZ || type == REG_EXPAND_SZ)) {
        // The spare byte keeps the buffer non-empty even for a value of size 0.
        std::vector<uint8_t> data(size + 1, 0);
        if (RegQueryValueEx(k, name, nullptr, &type, data.data(), &size) == ERROR_SUCCESS) {
            value->assign(reinterpret_cast<const char*>(data.data()), size);
            // The stored size may count closing zeros; left in place, they would spoil the length
            // test on a GUID text.
            while (!value->empty() && value->back() == '\0')
                value->pop_back();
            ok = true;
        }
    }
    RegCloseKey(k);
    return ok;
}

// A key that is already gone counts as deleted, so unregistering twice, or after a partial
// registration, still succeeds.
bool DeleteTree(const std::string& key) {
    const int32_t rc = RegDeleteTree(HKEY_LOCAL_MACHINE, key.c_str());
    return rc == ERROR_SUCCESS || rc == ERROR_FILE_NOT_FOUND;
}

bool HasSubkeysOrValues(const std::string& key) {
    HKEY k = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return false;
    uint32_t subKeys = 0, values = 0;
    RegQueryInfoKey(k, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, &values, nullptr, nullptr,
                    nullptr, nullptr);
    RegCloseKey(k);
    return subKeys || values;
}

} // namespace

HRESULT platform::ComRegisterClass(const TComClassRegistration& reg) {
    if (!reg.progId || !reg.libraryPath || reg.libraryPath[0] != '/') return E_INVALIDARG;
    const std::string root = kClassesRoot;
    const std::string clsid = ComGuidToString(reg.clsid);
    const std::string clsKey = root + "\\CLSID\\" + clsid;
    const std::string desc = reg.description ? reg.description : "";
    const bool hasTypeLib = !(reg.libid == GUID_NULL);
    // The chain stops at the first failed write, and keys written before it stay in place.
    // Failures up to the TypeLib link answer SELFREG_E_CLASS, later ones SELFREG_E_TYPELIB.
    bool ok = WriteString(clsKey, nullptr, desc) &&
              WriteString(clsKey + "\\InprocServer32", nullptr, reg.libraryPath) &&
              WriteString(clsKey + "\\InprocServer32", "ThreadingModel",
                          reg.threadingModel ? reg.threadingModel : "Apartment") &&
              WriteString(clsKey + "\\ProgID", nullptr, reg.progId) &&
              WriteString(root + "\\" + reg.progId, nullptr, desc) &&
              WriteString(root + "\\" + reg.progId + "\\CLSID", nullptr, clsid);
    if (ok && hasTypeLib) ok = WriteString(clsKey + "\\TypeLib", nullptr, ComGuidToString(reg.libid));
    if (!ok) return SELFREG_E_CLASS;
    if (!hasTypeLib) return S_OK;

    // The type library is described in code inside the server library, so the library itself is
    // named as its file.
    const std::string libid = ComGuidToString(reg.libid);
    const std::string version = reg.typeLibVersion ? reg.typeLibVersion : "1.0";
    const std::string libKey = root + "\\TypeLib\\" + libid + "\\" + version;
    std::string folder = reg.libraryPath;
    // Keeps the trailing slash: "/opt/srv/a.so" gives "/opt/srv/". The check at the top guarantees
    // a slash to find.
    folder = folder.substr(0, folder.rfind('/') + 1);
    const std::string ifKey = root + "\\Interface\\" + ComGuidToString(reg.iid);
    ok = WriteString(libKey, nullptr, reg.typeLibName ? reg.typeLibName : "") &&
         WriteString(libKey + "\\0\\linux64", nullptr, reg.libraryPath) &&
         WriteString(libKey + "\\FLAGS", nullptr, "0") &&
         WriteString(libKey + "\\HELPDIR", nullptr, folder) &&
         WriteString(ifKey, nullptr, reg.interfaceName ? reg.interfaceName : "") &&
         WriteString(ifKey + "\\ProxyStubClsid32", nullptr, ComGuidToString(CLSID_PSOAInterface)) &&
         WriteString(ifKey + "\\TypeLib", nullptr, libid) &&
         WriteString(ifKey + "\\TypeLib", "Version", version);
    return ok ? S_OK : SELFREG_E_TYPELIB;
}

// Needs only the identifiers, the ProgID and the version, not the library path. The default
// version has to match the one in ComRegisterClass, or the version key would be missed.
HRESULT platform::ComUnregisterClass(const TComClassRegistration& reg) {
    if (!reg.progId) return E_INVALIDARG;
    const std::string root = kClassesRoot;
    bool ok =
        DeleteTree(root + "\\CLSID\\" + ComGuidToString(reg.clsid)) && DeleteTree(root + "\\" + reg.progId);
    if (!ok) return SELFREG_E_CLASS;
    if (reg.libid == GUID_NULL) return S_OK;
    const std::string libRoot = root + "\\TypeLib\\" + ComGuidToString(reg.libid);
    const std::string version = reg.typeLibVersion ? reg.typeLibVersion : "1.0";
    ok =
        DeleteTree(libRoot + "\\" + version) && DeleteTree(root + "\\Interface\\" + ComGuidToString(reg.iid));
    // Other versions of the type library may still be registered.
    if (ok && !HasSubkeysOrValues(libRoot)) ok = DeleteTree(libRoot);
    return ok ? S_OK : SELFREG_E_TYPELIB;
}

// ---------------------------------------------------------------------------------------------------
// Creation

namespace {

// Holds one dlopen handle for each path, so a single dlclose on removal balances the load. The
// mutex guards every access to the map.
struct TLoadedServers {
    std::mutex lock;
    std::map<std::string, void*> handles; // by absolute path
};

TLoadedServers& LoadedServers() {
    static TLoadedServers servers;
    return servers;
}

// Only an absolute path: a relative one would be resolved against the working folder, a bare name
// against the library search path.
void* OpenServer(const std::string& path, HRESULT* hr) {
    if (path.empty() || path[0] != '/') {
        *hr = CO_E_DLLNOTFOUND;
        return nullptr;
    }
    TLoadedServers& servers = LoadedServers();
    // Held across dlopen as well, so two threads asking for the same path cannot both load it and
    // lose a handle.
    std::lock_guard<std::mutex> guard(servers.lock);
    auto it = servers.handles.find(path);
    if (it != servers.handles.end()) return it->second;
    // RTLD_NOW makes unresolved symbols fail here instead of at a later call; RTLD_LOCAL keeps the
    // equally named entry points of different servers apart.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        *hr = CO_E_DLLNOTFOUND;
        return nullptr;
    }
    servers.handles.emplace(path, handle);
    return handle;
}

} // namespace

HRESULT CLSIDFromProgID(const char* progId, CLSID* clsid) {
    if (!progId || !clsid) return E_INVALIDARG;
    *clsid = GUID_NULL;
    std::string text;
    // A backslash would make the name a path through several keys, and an empty name would not
    // name a ProgID key at all. On these failures *clsid stays GUID_NULL.
    if (!*progId || std::strchr(progId, '\\') ||
        !ReadString(std::string(kClassesRoot) + "\\" + progId + "\\CLSID", nullptr, &text))
        return CO_E_CLASSSTRING;
    return platform::ComGuidFromString(text, clsid) ? S_OK : CO_E_CLASSSTRING;
}

HRESULT CoGetClassObject(REFCLSID clsid, uint32_t context, void*, REFIID iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    // Other context bits are ignored as long as this one is set: CLSCTX_ALL (0x17) passes,
    // CLSCTX_LOCAL_SERVER (0x4) alone does not.
    if (!(context & CLSCTX_INPROC_SERVER)) return REGDB_E_CLASSNOTREG;
    std::string path;
    if (!ReadString(std::string(kClassesRoot) + "\\CLSID\\" + platform::ComGuidToString(clsid) +
                        "\\InprocServer32",
                    nullptr, &path))
        return REGDB_E_CLASSNOTREG;
    HRESULT hr = S_OK;
    void* handle = OpenServer(path, &hr);
    if (!handle) return hr;
    auto getClassObject = reinterpret_cast<DllGetClassObjectFunc>(dlsym(handle, "DllGetClassObject"));
    // The library stays in the table even without the entry point, so a repeated call fails here
    // again without another load.
    if (!getClassObject) return CO_E_ERRORINDLL;
    return getClassObject(clsid, iid, object);
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, uint32_t context, REFIID iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    IClassFactory* factory = nullptr;
    HRESULT hr =
        CoGetClassObject(clsid, context, nullptr, IID_IClassFactory, reinterpret_cast<void**>(&factory));
    if (FAILED(hr)) return hr;
    hr = factory->CreateInstance(outer, iid, object);
    // The factory is needed for one object only and is released whether or not creation succeeded.
    factory->Release();
    return hr;
}

// Asks each loaded server whether it can go. The lock is held during that question, so a server's
// DllCanUnloadNow must not call back into functions that take it.
void CoFreeUnusedLibraries() {
    TLoadedServers& servers = LoadedServers();
    std::lock_guard<std::mutex> guard(servers.lock);
    for (auto it = servers.handles.begin(); it != servers.handles.end();) {
        auto canUnload = reinterpret_cast<DllCanUnloadNowFunc>(dlsym(it->second, "DllCanUnloadNow"));
        // A server that does not export DllCanUnloadNow cannot agree to unloading and stays
        // loaded.
        if (canUnload && canUnload() == S_OK) {
            dlclose(it->second);
            // erase returns the following entry, so the loop goes on without using the removed
            // iterator.
            it = servers.handles.erase(it);
        } else {
            ++it;
        }
    }
}

HRESULT platform::ComRegisterServerLibrary(const std::string& path, bool unregister) {
    if (path.empty() || path[0] != '/') return CO_E_DLLNOTFOUND;
    // Opens its own handle outside the table. dlopen counts references, so the dlclose below does
    // not unload a server that the table still holds.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) return CO_E_DLLNOTFOUND;
    // Both entry points have the same signature, so one pointer type serves for either.
    auto entry = reinterpret_cast<DllRegisterServerFunc>(
        dlsym(handle, unregister ? "DllUnregisterServer" : "DllRegisterServer"));
    const HRESULT hr = entry ? entry() : CO_E_ERRORINDLL;
    dlclose(handle);
    return hr;
}
