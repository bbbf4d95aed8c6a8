// Entry points of the lexicon server library: the class factory of `Lexikon`, unloading and
// self-registration. The process's one `TLexikonData` lives from the library's load to its unload.

#include "ILexikon.h"
#include "Lexikon.h"
#include "LexikonData.h"

#include <exception>
#include <new>
#include <string>

#define LEXIKON_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Null means that no data could be created, which `CreateInstance` checks for.
TLexikonData*& SharedData() {
    static TLexikonData* data = nullptr;
    return data;
}

// An exception must not leave a load hook, so a failure ends in a null pointer and the library
// still loads; creating an object then answers E_OUTOFMEMORY.
__attribute__((constructor)) void LexikonAttach() {
    try {
        SharedData() = new TLexikonData();
    } catch (const std::exception&) {
        SharedData() = nullptr;
    }
}

// Lexikon objects hold this pointer without owning it, so they must all be gone before the library
// is unloaded.
__attribute__((destructor)) void LexikonDetach() {
    delete SharedData();
    SharedData() = nullptr;
}

class TLexikonFactory final : public IClassFactory {
public:
    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IClassFactory) {
            *object = static_cast<IClassFactory*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // The factory is part of the library; a reference held on it keeps the library loaded.
    ULONG AddRef() override { return static_cast<ULONG>(++LexikonModuleCount()); }
    // Nothing is deleted at zero, since the factory is a static object.
    ULONG Release() override { return static_cast<ULONG>(--LexikonModuleCount()); }

    HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        // An aggregate hands out its inner IUnknown only.
        if (outer && !(iid == IID_IUnknown)) return CLASS_E_NOAGGREGATION;
        TLexikonData* data = SharedData();
        if (!data) return E_OUTOFMEMORY;
        TLexikonImpl* impl = nullptr;
        try {
            impl = new TLexikonImpl(data, outer);
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
        // The query takes the client's reference and the release drops the one from construction.
        // If the query fails, that release brings the count to zero and deletes the object.
        IUnknown* inner = impl->Inner();
        const HRESULT hr = inner->QueryInterface(iid, object);
        inner->Release();
        return hr;
    }
    // Each lock needs its own unlock: locks share one counter with objects and factory references,
    // and a surplus unlock would let the library go while objects live.
    HRESULT LockServer(int32_t lock) override {
        if (lock)
            ++LexikonModuleCount();
        else
            --LexikonModuleCount();
        return S_OK;
    }
};

TLexikonFactory& Factory() {
    static TLexikonFactory factory;
    return factory;
}

// Both strings must live until the registration call returns, because the record is filled from
// their `c_str()`. The temporary made from "" in `DllUnregisterServer` lasts to the end of the
// full expression, which is long enough.
platform::TComClassRegistration Registration(const std::string& path, const std::string& description) {
    platform::TComClassRegistration reg{};
    reg.clsid = CLSID_Lexikon;
    reg.description = description.c_str();
    reg.progId = LEXIKON_PROGID;
    reg.threadingModel = LEXIKON_THREADING_MODEL;
    reg.libraryPath = path.c_str();
    reg.libid = LIBID_VizAvo;
    reg.typeLibName = LEXIKON_TYPELIB_NAME;
    reg.typeLibVersion = LEXIKON_TYPELIB_VERSION;
    reg.iid = IID_ILexikon;
    reg.interfaceName = "ILexikon";
    return reg;
}

} // namespace

LEXIKON_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (!(clsid == CLSID_Lexikon)) return CLASS_E_CLASSNOTAVAILABLE;
    return Factory().QueryInterface(iid, object);
}

LEXIKON_EXPORT HRESULT DllCanUnloadNow() {
    return LexikonModuleCount() == 0 ? S_OK : S_FALSE;
}

LEXIKON_EXPORT HRESULT DllRegisterServer() {
    try {
        // The function passes its own address, which lies inside this library, so the path found
        // is the library's and not that of the host program.
        const std::string path = platform::ComModulePathOf(reinterpret_cast<const void*>(&DllRegisterServer));
        if (path.empty()) return SELFREG_E_CLASS;
        const std::string description = LexUtf8ToCp1250(LEXIKON_DESCRIPTION_UTF8);
        return platform::ComRegisterClass(Registration(path, description));
    } catch (const std::exception&) {
        return E_OUTOFMEMORY;
    }
}

LEXIKON_EXPORT HRESULT DllUnregisterServer() {
    try {
        const std::string path =
            platform::ComModulePathOf(reinterpret_cast<const void*>(&DllUnregisterServer));
        return platform::ComUnregisterClass(Registration(path, ""));
    } catch (const std::exception&) {
        return E_OUTOFMEMORY;
    }
}
