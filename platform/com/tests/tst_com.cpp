// The component stand-in: GUIDs, wide strings, error information, and servers registered in the
// sandboxed registry and created from it.

#include "Com.h"
#include "Registry.h"
#include "ServerLibrary.h"
#include "TestServer.h"
#include "TestUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using testutils::MachineKeyExists;
using testutils::MachineValue;

// Creates the key when it is absent and writes one string value into it; a null name stands for
// the key's default value. ASSERT_EQ leaves this helper alone, so the calling test runs on after a
// failure here.
void WriteValue(const std::string& key, const char* name, const std::string& value) {
    HKEY k = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &k, nullptr),
              ERROR_SUCCESS);
    // The size counts the terminating zero, so an empty value is still stored as one byte.
    RegSetValueEx(k, name, 0, REG_SZ, reinterpret_cast<const uint8_t*>(value.c_str()),
                  static_cast<uint32_t>(value.size() + 1));
    RegCloseKey(k);
}

// The text form of CLSID_TestCounter. It has to stay equal to the constant in TestServer.h, since
// the registry is searched by this text and the objects are created by the constant.
const std::string kClsidKey = "Software\\Classes\\CLSID\\{0B9E4C1A-6F2D-4E8B-9A51-3C7D2E1F0A42}";

} // namespace

TEST(ComGuid, TextForms) {
    constexpr GUID g = {0x7543B7E0, 0xF3F8, 0x4648, {0xB7, 0x4D, 0x45, 0x15, 0xDE, 0x49, 0xCD, 0x56}};
    EXPECT_EQ(platform::ComGuidToString(g), "{7543B7E0-F3F8-4648-B74D-4515DE49CD56}");
    // Hex digits may be in either case, and braces come as a pair or not at all. The refused texts
    // are one digit short, hold a G, have the first hyphen one place too late at the right total
    // length, close a brace that was not opened, or are empty.
    struct Case {
        const char* text;
        bool ok;
    } cases[] = {
        {"{7543B7E0-F3F8-4648-B74D-4515DE49CD56}", true},  {"{7543b7e0-f3f8-4648-b74d-4515de49cd56}", true},
        {"7543B7E0-F3F8-4648-B74D-4515DE49CD56", true},    {"{7543B7E0-F3F8-4648-B74D-4515DE49CD5}", false},
        {"{7543B7E0-F3F8-4648-B74D-4515DE49CD5G}", false}, {"{7543B7E0F-3F8-4648-B74D-4515DE49CD56}", false},
        {"7543B7E0-F3F8-4648-B74D-4515DE49CD56}", false},  {"", false},
    };
    for (const Case& c : cases) {
        // Reset for each case, so that a match cannot be left over from the case before.
        GUID parsed = GUID_NULL;
        EXPECT_EQ(platform::ComGuidFromString(c.text, &parsed), c.ok) << c.text;
        if (c.ok) {
            EXPECT_TRUE(parsed == g) << c.text;
        }
    }
}

TEST(ComString, LengthPrefixAndCp1250) {
    BSTR s = SysAllocString(u"Ahoj");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(SysStringLen(s), 4u);
    EXPECT_EQ(std::u16string(s), u"Ahoj");
    SysFreeString(s);
    // A null source gives a null string, and the length of a null string is 0 rather than an
    // error.
    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    // Without a source the given length alone sets the size: three characters, the first of which
    // is expected to be zero.
    BSTR zeros = SysAllocStringLen(nullptr, 3);
    EXPECT_EQ(SysStringLen(zeros), 3u);
    EXPECT_EQ(zeros[0], 0);
    SysFreeString(zeros);

    // Every cp1250 byte that Python's codec knows gives the same character, and back.
    std::string all;
    // Starts at 1 because the bytes go through c_str() further down, where a zero byte would end
    // the text at once.
    for (int b = 1; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    const std::u16string wide = platform::ComUtf16FromCp1250(all);
    std::ostringstream ours;
    // Each code is written in decimal with a space after it, so bytes 1 and 2 give "1 2 ". The
    // script's end=' ' adds the same trailing space.
    for (char16_t c : wide)
        ours << unsigned(c) << ' ';
    // A byte the codec does not define decodes to an empty string, and chr(b) then stands in for
    // it. Byte 0x81 is such a case and is expected as 129, its own number.
    const std::string reference = testutils::RunCommand(
        "python3 -c \"print(' '.join(str(ord(bytes([b]).decode('cp1250', errors='ignore') or chr(b))) "
        "for b in range(1, 256)), end=' ')\"");
    EXPECT_EQ(ours.str(), reference);
    // The way back covers the undefined bytes too, so the conversion must lose none of the 255
    // values.
    BSTR round = platform::ComStringFromCp1250(all.c_str());
    EXPECT_EQ(platform::ComStringToCp1250(round), all);
    SysFreeString(round);
    // U+4E00 has no place in cp1250 and becomes a question mark, while the letters around it stay.
    EXPECT_EQ(platform::ComStringToCp1250(u"a\u4E00b"), "a?b");
}

TEST(ComErrorInfo, PerThreadAndTakenOnce) {
    // Byte 0x9A is the cp1250 code of U+0161, the character expected in the description below.
    platform::ComSetErrorInfo(IID_IDispatch, "VizAvo.Lexikon", "Chyba \x9A");
    std::thread other([] {
        // Starts as a non-null pointer, so the null check proves that GetErrorInfo wrote to it.
        IErrorInfo* none = reinterpret_cast<IErrorInfo*>(1);
        EXPECT_EQ(GetErrorInfo(0, &none), S_FALSE);
        EXPECT_EQ(none, nullptr);
    });
    // Joined before this thread asks, so the other thread's call is known to have come first and
    // to have left this thread's information in place.
    other.join();

    IErrorInfo* info = nullptr;
    ASSERT_EQ(GetErrorInfo(0, &info), S_OK);
    ASSERT_NE(info, nullptr);
    BSTR source = nullptr, description = nullptr;
    GUID guid = GUID_NULL;
    EXPECT_EQ(info->GetSource(&source), S_OK);
    EXPECT_EQ(info->GetDescription(&description), S_OK);
    EXPECT_EQ(info->GetGUID(&guid), S_OK);
    EXPECT_EQ(std::u16string(source), u"VizAvo.Lexikon");
    EXPECT_EQ(std::u16string(description), u"Chyba \u0161");
    EXPECT_TRUE(guid == IID_IDispatch);
    SysFreeString(source);
    SysFreeString(description);
    info->Release();
    // The first successful call took the information away, so the same thread now finds none.
    EXPECT_EQ(GetErrorInfo(0, &info), S_FALSE);
}

// Registration, creation by ProgID and CLSID, error information from inside the server, unloading
// and unregistration, on the tests' own server library.
TEST(ComServer, RegisteredCreatedAndUnregistered) {
    // Made absolute because registration refuses a bare file name, as the call with
    // "tst_com_server.so" shows.
    const std::string server = fs::canonical(TST_COM_SERVER).string();
    CLSID clsid = GUID_NULL;
    // Nothing may be registered at this point: both lookups must fail first, or the later
    // successes would prove nothing about the registration.
    EXPECT_EQ(CLSIDFromProgID("Test.Counter", &clsid), CO_E_CLASSSTRING);
    ITestCounter* counter = nullptr;
    EXPECT_EQ(CoCreateInstance(CLSID_TestCounter, nullptr, CLSCTX_INPROC_SERVER, IID_ITestCounter,
                               reinterpret_cast<void**>(&counter)),
              REGDB_E_CLASSNOTREG);

    EXPECT_EQ(platform::ComRegisterServerLibrary("tst_com_server.so", false), CO_E_DLLNOTFOUND);
    ASSERT_EQ(platform::ComRegisterServerLibrary(server, false), S_OK);
    EXPECT_EQ(MachineValue(kClsidKey, nullptr), "Test counter");
    EXPECT_EQ(MachineValue(kClsidKey + "\\InprocServer32", nullptr), server);
    EXPECT_EQ(MachineValue(kClsidKey + "\\InprocServer32", "ThreadingModel"), "Apartment");
    EXPECT_EQ(MachineValue(kClsidKey + "\\ProgID", nullptr), "Test.Counter");
    EXPECT_EQ(MachineValue("Software\\Classes\\Test.Counter\\CLSID", nullptr),
              "{0B9E4C1A-6F2D-4E8B-9A51-3C7D2E1F0A42}");

    // Registered as "Test.Counter" and looked up in lower case: the case of a ProgID does not
    // matter.
    ASSERT_EQ(CLSIDFromProgID("test.counter", &clsid), S_OK);
    EXPECT_TRUE(clsid == CLSID_TestCounter);
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_ITestCounter,
                               reinterpret_cast<void**>(&counter)),
              S_OK);
    int32_t n = 0;
    counter->Increment(&n);
    counter->Increment(&n);
    EXPECT_EQ(n, 2);
    void* none = nullptr;
    EXPECT_EQ(counter->QueryInterface(IID_IDispatch, &none), E_NOINTERFACE);
    EXPECT_EQ(none, nullptr);

    // Error information set inside the server is the client's.
    EXPECT_EQ(counter->Fail("Nelze"), DISP_E_EXCEPTION);
    IErrorInfo* info = nullptr;
    ASSERT_EQ(GetErrorInfo(0, &info), S_OK);
    BSTR source = nullptr;
    info->GetSource(&source);
    EXPECT_EQ(std::u16string(source), u"Test.Counter");
    SysFreeString(source);
    info->Release();

    // An object alive keeps the library loaded; a second creation finds the same library.
    ITestCounter* second = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_TestCounter, nullptr, CLSCTX_ALL, IID_ITestCounter,
                               reinterpret_cast<void**>(&second)),
              S_OK);
    // Both objects are alive here. Were the library unloaded now, the next Increment would jump
    // into code no longer mapped.
    CoFreeUnusedLibraries();
    counter->Increment(&n);
    // The count goes on from 2 to 3, so creating the second object has not reset the first one's.
    EXPECT_EQ(n, 3);
    counter->Release();
    second->Release();
    CoFreeUnusedLibraries();

    // The class is still registered, but as an in-process server, so asking for a local server
    // alone finds no class.
    EXPECT_EQ(CoCreateInstance(CLSID_TestCounter, nullptr, CLSCTX_LOCAL_SERVER, IID_ITestCounter,
                               reinterpret_cast<void**>(&counter)),
              REGDB_E_CLASSNOTREG);

    ASSERT_EQ(platform::ComRegisterServerLibrary(server, true), S_OK);
    EXPECT_FALSE(MachineKeyExists(kClsidKey));
    EXPECT_FALSE(MachineKeyExists("Software\\Classes\\Test.Counter"));
    EXPECT_EQ(CLSIDFromProgID("Test.Counter", &clsid), CO_E_CLASSSTRING);
}

// A library path that is not absolute is never loaded, even when a library of that name lies in
// the working folder.
TEST(ComServer, OnlyAbsolutePathsAreLoaded) {
    const std::string dir = testutils::MakeTempDir("cwd");
    // The copy makes the relative names point at a real library, so a refusal cannot be put down
    // to a missing file.
    fs::copy_file(TST_COM_SERVER, dir + "/tst_com_server.so");
    const fs::path old = fs::current_path();
    fs::current_path(dir);
    for (const char* path : {"tst_com_server.so", "./tst_com_server.so", ""}) {
        // Written straight into the registry, because ComRegisterServerLibrary would refuse such a
        // path before creation was ever tried.
        WriteValue(kClsidKey + "\\InprocServer32", nullptr, path);
        void* object = nullptr;
        EXPECT_EQ(
            CoCreateInstance(CLSID_TestCounter, nullptr, CLSCTX_INPROC_SERVER, IID_ITestCounter, &object),
            CO_E_DLLNOTFOUND)
            << path;
        EXPECT_EQ(object, nullptr);
    }
    // An absolute path passes the rule on paths, yet a file that does not exist ends in the same
    // error code.
    WriteValue(kClsidKey + "\\InprocServer32", nullptr, dir + "/missing.so");
    void* object = nullptr;
    EXPECT_EQ(CoCreateInstance(CLSID_TestCounter, nullptr, CLSCTX_INPROC_SERVER, IID_ITestCounter, &object),
              CO_E_DLLNOTFOUND);
    // The working folder belongs to the whole process, so it is put back for the tests that
    // follow.
    fs::current_path(old);
    // The key was written by hand and is removed by hand; the registration test expects to find
    // the class unregistered.
    RegDeleteTree(HKEY_LOCAL_MACHINE, kClsidKey.c_str());
}
