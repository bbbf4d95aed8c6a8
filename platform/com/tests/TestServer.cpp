// A small in-process server for the tests of the component stand-in: one class whose objects count
// and can fail with error information.

#include "TestServer.h"

#include <atomic>
#include <string>

namespace {

// Counts living counters plus outstanding factory references; DllCanUnloadNow rests on this sum
// alone.
std::atomic<int>& Live() {
    static std::atomic<int> live{0};
    return live;
}

class TCounter final : public ITestCounter {
public:
    TCounter() { ++Live(); }
    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_ITestCounter) {
            *object = static_cast<ITestCounter*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override {
        const ULONG left = --refs_;
        if (left == 0) delete this;
        return left;
    }
    HRESULT Increment(int32_t* value) override {
        if (!value) return E_POINTER;
        *value = ++count_;
        return S_OK;
    }
    HRESULT Fail(const char* description) override {
        // The error goes into the calling thread's slot before the return, so the client must
        // fetch it with GetErrorInfo on that same thread.
        platform::ComSetErrorInfo(IID_ITestCounter, "Test.Counter", description);
        return DISP_E_EXCEPTION;
    }

private:
    // Private, so that objects can end only through Release, which keeps the live count right.
    ~TCounter() { --Live(); }
    std::atomic<ULONG> refs_{1};
    int32_t count_ = 0;
};

// A single static object that is never deleted: its references go straight into the live count, so
// the numbers AddRef and Release return include living counters too.
class TFactory final : public IClassFactory {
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
    ULONG AddRef() override { return static_cast<ULONG>(++Live()); }
    ULONG Release() override { return static_cast<ULONG>(--Live()); }
    HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        auto* counter = new TCounter();
        // Success raises the count to 2 and the Release below leaves the caller's 1. For an
        // unsupported interface the count is still 1, so that Release destroys the object.
        const HRESULT hr = counter->QueryInterface(iid, object);
        counter->Release();
        return hr;
    }
    HRESULT LockServer(int32_t) override { return S_OK; }
};

// The result points into path, so the caller's string must outlive its use. libid stays zero,
// which equals GUID_NULL, so no type library keys are written.
platform::TComClassRegistration Registration(const std::string& path) {
    platform::TComClassRegistration reg{};
    reg.clsid = CLSID_TestCounter;
    reg.description = "Test counter";
    reg.progId = "Test.Counter";
    reg.threadingModel = "Apartment";
    reg.libraryPath = path.c_str();
    return reg;
}

// Uses its own address as a point inside this library, so the path found is that of the server and
// not of the program that loaded it.
std::string OwnPath() {
    return platform::ComModulePathOf(reinterpret_cast<const void*>(&OwnPath));
}

} // namespace

extern "C" __attribute__((visibility("default"))) HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid,
                                                                            void** object) {
    static TFactory factory;
    if (!object) return E_POINTER;
    *object = nullptr;
    if (!(clsid == CLSID_TestCounter)) return CLASS_E_CLASSNOTAVAILABLE;
    return factory.QueryInterface(iid, object);
}

// One counter still held gives S_FALSE; once it and the factory references are released, the sum
// is 0 and the library may go.
extern "C" __attribute__((visibility("default"))) HRESULT DllCanUnloadNow() {
    return Live() == 0 ? S_OK : S_FALSE;
}

extern "C" __attribute__((visibility("default"))) HRESULT DllRegisterServer() {
    // A named local keeps the text alive while the registration refers to it.
    const std::string path = OwnPath();
    return platform::ComRegisterClass(Registration(path));
}

extern "C" __attribute__((visibility("default"))) HRESULT DllUnregisterServer() {
    const std::string path = OwnPath();
    return platform::ComUnregisterClass(Registration(path));
}
