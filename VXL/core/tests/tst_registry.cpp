/*
 * Checks the registry wrapper TVXRegistry against a sandboxed registry whose hives are stored in
 * files. A test typically sets access rights, opens or creates a key under Software\Vexor-Kyv,
 * writes and reads values through the held key, and then closes it. The rights have to be set
 * before the open, since they decide what the held key will allow. LastResult holds the code of
 * the latest registry call, so it is checked straight after the call it belongs to. OpenProduct
 * supplies a ready wrapper, while RawValue stores bytes that the wrapper's own writers would not
 * produce.
 */
#include "TestUtils.h"
#include "VXRegistry.h"
#include "VXString.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sys/stat.h>

namespace {

// Several tests share this key. None of them may store a value named "Missing" here, because three
// of them read that name to get the default.
const TVXString kProduct("Software\\Vexor-Kyv\\Tamvaronix");

// A wrapper holding kProduct open with all access.
std::unique_ptr<TVXRegistry> OpenProduct(uint32_t access = 0x100) {
    // EXPECT is used here because the ASSERT macros need a function returning void. A failed open
    // is therefore reported, but the wrapper is still returned.
    auto reg = std::make_unique<TVXRegistry>();
    reg->SetAccess(access);
    EXPECT_TRUE(reg->OpenKey(HKEY_CURRENT_USER, kProduct, true)) << reg->LastResult();
    return reg;
}

// A value written past the wrapper, with the bytes given.
void RawValue(const char* name, uint32_t type, const std::string& bytes) {
    // This goes through a second handle, so a wrapper that already holds the key must see the new
    // value without reopening. An ASSERT failing in here ends only this helper, not the calling
    // test.
    HKEY k = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, kProduct.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k,
                             nullptr),
              ERROR_SUCCESS);
    // The size is exactly that of the string and no terminator is added: "abc" is stored as 3
    // bytes.
    ASSERT_EQ(RegSetValueEx(k, name, 0, type, reinterpret_cast<const uint8_t*>(bytes.data()),
                            static_cast<uint32_t>(bytes.size())),
              ERROR_SUCCESS);
    RegCloseKey(k);
}

} // namespace

TEST(Registry, AccessFlags) {
    struct Case {
        uint32_t set;
        uint32_t get;
    };
    // GetAccess reports 0x008/0x200 for any read right and 0x100 for any right at all of the
    // all-access or write masks, so most single flags come back with company.
    const Case cases[] = {
        {0x000, 0x000}, {0x001, 0x101}, {0x002, 0x102}, {0x004, 0x30C}, {0x008, 0x33C},
        {0x010, 0x318}, {0x020, 0x328}, {0x040, 0x140}, {0x100, 0x37F}, {0x200, 0x33C},
        {0x300, 0x37F}, {0x400, 0x37F}, {0x800, 0x000}, {0x080, 0x000},
    };
    // As an example, 0x004 reads back as 0x30C: the flag itself plus 0x008, 0x200 and 0x100. 0x008
    // and 0x200 both ask for the whole read set and give 0x33C. 0x080 and 0x800 grant nothing.
    for (const Case& c : cases) {
        TVXRegistry reg;
        reg.SetAccess(c.set);
        EXPECT_EQ(reg.GetAccess(), c.get) << std::hex << "SetAccess 0x" << c.set;
    }
    // SetAccess starts from no rights.
    TVXRegistry reg;
    // Rights left over from the first call would make the result 0x37F instead of 0x140.
    reg.SetAccess(0x100);
    reg.SetAccess(0x040);
    EXPECT_EQ(reg.GetAccess(), 0x140u);
}

TEST(Registry, AccessDecidesWhatTheHeldKeyAllows) {
    // Creates the key and lets it go, because the two opens below pass false and would fail on an
    // absent key.
    OpenProduct()->CloseKey();
    TVXRegistry reader;
    reader.SetAccess(0x200);
    // The upper-case path must find the key created as kProduct, since key names match regardless
    // of case.
    ASSERT_TRUE(reader.OpenKey(HKEY_CURRENT_USER, "SOFTWARE\\VEXOR-KYV\\TAMVARONIX", false));
    EXPECT_FALSE(reader.WriteString("Mode", "1"));
    EXPECT_EQ(reader.LastResult(), ERROR_ACCESS_DENIED);
    // Getting the default 7 shows that the refused write stored nothing.
    EXPECT_EQ(reader.ReadDword("Mode", 7), 7u);
    EXPECT_TRUE(reader.CloseKey());

    TVXRegistry writer;
    writer.SetAccess(0x040); // set only: no reading back
    ASSERT_TRUE(writer.OpenKey(HKEY_CURRENT_USER, kProduct, false));
    EXPECT_TRUE(writer.WriteDword("Mode", 3));
    // The value 3 is there by now, so the default 9 comes from the missing read right, as the
    // result code confirms.
    EXPECT_EQ(writer.ReadDword("Mode", 9), 9u);
    EXPECT_EQ(writer.LastResult(), ERROR_ACCESS_DENIED);
    writer.CloseKey();
}

TEST(Registry, OpenCreateCloseAndDeleteKeys) {
    TVXRegistry reg;
    reg.SetAccess(0x100);
    // With false as the last argument an absent key is an error; the same path with true, further
    // down, creates it.
    EXPECT_FALSE(reg.OpenKey(HKEY_CURRENT_USER, "Software\\Vexor-Kyv\\Missing", false));
    EXPECT_EQ(reg.LastResult(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(reg.IsOpen());
    EXPECT_FALSE(reg.CloseKey()); // nothing held
    EXPECT_EQ(reg.LastResult(), ERROR_INVALID_HANDLE);

    ASSERT_TRUE(reg.OpenKey(HKEY_CURRENT_USER, "Software\\Vexor-Kyv\\Missing", true));
    EXPECT_TRUE(reg.IsOpen());
    EXPECT_TRUE(reg.WriteString("A", "a"));
    // Opening another key while one is held: the new one is held.
    ASSERT_TRUE(reg.CreateKey(HKEY_CURRENT_USER, "Software\\Vexor-Kyv\\Other"));
    // "A" was written to the Missing key, so not finding it proves that the wrapper now works on
    // Other.
    EXPECT_FALSE(reg.ValueExists("A"));
    EXPECT_TRUE(reg.CloseKey());
    EXPECT_FALSE(reg.IsOpen());
    EXPECT_FALSE(reg.CloseKey());

    EXPECT_TRUE(reg.KeyExists(HKEY_CURRENT_USER, "software\\vexor-kyv\\missing"));
    EXPECT_TRUE(reg.DeleteKey(HKEY_CURRENT_USER, "Software\\Vexor-Kyv\\MISSING"));
    EXPECT_FALSE(reg.KeyExists(HKEY_CURRENT_USER, "Software\\Vexor-Kyv\\Missing"));
    EXPECT_EQ(reg.LastResult(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(reg.DeleteKey(HKEY_CURRENT_USER, "Software\\Vexor-Kyv\\Missing"));
    // A key with subkeys stays.
    EXPECT_FALSE(reg.DeleteKey(HKEY_CURRENT_USER, "Software\\Vexor-Kyv"));
    // Other, created above, is the subkey that blocks this deletion. The code is about the subkey,
    // not about the wrapper's rights.
    EXPECT_EQ(reg.LastResult(), ERROR_ACCESS_DENIED);

    // CloseKey of a given handle clears the open flag too.
    ASSERT_TRUE(reg.OpenKey(HKEY_CURRENT_USER, "Software\\Vexor-Kyv\\Other", false));
    HKEY extra = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software", 0, KEY_READ, &extra), ERROR_SUCCESS);
    EXPECT_TRUE(reg.CloseKey(extra));
    EXPECT_FALSE(reg.IsOpen());
    // The first call really closed the handle, so closing it again is refused.
    EXPECT_FALSE(reg.CloseKey(extra));
    EXPECT_EQ(reg.LastResult(), ERROR_INVALID_HANDLE);

    // The machine hive works the same way in the sandbox.
    TVXRegistry machine;
    machine.SetAccess(0x100);
    ASSERT_TRUE(machine.OpenKey(HKEY_LOCAL_MACHINE, kProduct, true));
    EXPECT_TRUE(machine.WriteString("Install", "/opt/tamvaronix"));
    TVXString out;
    EXPECT_EQ(machine.ReadString("INSTALL", out, ""), "/opt/tamvaronix");
    machine.CloseKey();
}

TEST(Registry, KeyExistsLeavesTheHeldKeyAlone) {
    auto reg = OpenProduct();
    // A nonzero value lets the last read tell the held key from a lost one, which would give the
    // default 0. Both a present and an absent key are probed in between, as either could disturb
    // the held handle.
    ASSERT_TRUE(reg->WriteDword("Kept", 5));
    EXPECT_TRUE(reg->KeyExists(HKEY_CURRENT_USER, "Software"));
    EXPECT_FALSE(reg->KeyExists(HKEY_CURRENT_USER, "Software\\Nowhere"));
    EXPECT_TRUE(reg->IsOpen());
    EXPECT_EQ(reg->ReadDword("Kept", 0), 5u);
    reg->CloseKey();
}

TEST(Registry, ValueOperationsWithoutAnOpenKey) {
    TVXRegistry reg;
    reg.SetAccess(0x100);
    reg.OpenKey(HKEY_CURRENT_USER, "Software\\Nowhere", false); // leaves result 2
    ASSERT_EQ(reg.LastResult(), ERROR_FILE_NOT_FOUND);
    // No registry call: the last result stays.
    EXPECT_FALSE(reg.ValueExists("X"));
    EXPECT_FALSE(reg.DeleteValue("X"));
    // All bits set is the answer for "no type", which keeps it apart from real type numbers,
    // including 0.
    EXPECT_EQ(reg.GetValueType("X"), 0xFFFFFFFFu);
    EXPECT_EQ(reg.LastResult(), ERROR_FILE_NOT_FOUND);
    // The others fail in the registry.
    EXPECT_FALSE(reg.WriteString("X", "x"));
    EXPECT_EQ(reg.LastResult(), ERROR_INVALID_HANDLE);
    // ReadString returns the string passed to it, so starting from "old" shows that the default
    // replaces earlier contents.
    TVXString out("old");
    EXPECT_EQ(reg.ReadString("X", out, "default"), "default");
    EXPECT_EQ(reg.ReadDword("X", 42), 42u);
    EXPECT_FALSE(reg.HasSubkeys());
}

TEST(Registry, StringsAndTheirDefaults) {
    auto reg = OpenProduct();
    TVXString out;
    EXPECT_EQ(reg->ReadString("Missing", out, "výchozí"_vx.c_str()), "výchozí"_vx);
    // Comparing addresses shows that the result is the caller's own string and not a copy. A null
    // default counts as empty text.
    EXPECT_EQ(&reg->ReadString("Missing", out, nullptr), &out);
    EXPECT_EQ(out, "");

    ASSERT_TRUE(reg->WriteString("Empty", ""));
    EXPECT_EQ(reg->GetValueType("Empty"), REG_SZ);
    // A stored empty string is a found value, so the default must not take its place.
    EXPECT_EQ(reg->ReadString("Empty", out, "default"), "");
    const TVXString czech = "Znalecký posudek – Šťáva"_vx;
    ASSERT_TRUE(reg->WriteString("Czech", czech));
    EXPECT_EQ(reg->ReadString("CZECH", out, ""), czech);

    // Stored data read as the Part's readers do: to the first zero or the end of the data.
    RawValue("NoData", REG_SZ, "");
    RawValue("NoZero", REG_SZ, "abc");
    // The length 9 is given explicitly because a string built from the literal alone would stop at
    // the first zero and store only "one".
    RawValue("TwoParts", REG_MULTI_SZ, std::string("one\0two\0\0", 9));
    RawValue("Number", REG_DWORD, std::string("\x41\x42\0\0", 4)); // types are not checked
    EXPECT_EQ(reg->ReadString("NoData", out, "default"), "");
    EXPECT_EQ(reg->ReadString("NoZero", out, "default"), "abc");
    EXPECT_EQ(reg->ReadString("TwoParts", out, "default"), "one");
    EXPECT_EQ(reg->ReadString("Number", out, "default"), "AB");
    reg->CloseKey();
}

TEST(Registry, NumbersBoolsAndQwords) {
    auto reg = OpenProduct();
    // The top bit is set, so a detour through a signed type or a text form could show up here.
    ASSERT_TRUE(reg->WriteDword("Dword", 0xFEDCBA98u));
    EXPECT_EQ(reg->ReadDword("dword", 0), 0xFEDCBA98u);
    EXPECT_EQ(reg->GetValueType("Dword"), REG_DWORD);
    ASSERT_TRUE(reg->WriteBool("Flag", true));
    EXPECT_EQ(reg->ReadDword("Flag", 9), 1u);
    // The defaults in these reads are the opposite of what is stored, so falling back to the
    // default cannot pass for a successful read.
    EXPECT_TRUE(reg->ReadBool("Flag", false));
    ASSERT_TRUE(reg->WriteBool("Flag", false));
    EXPECT_FALSE(reg->ReadBool("Flag", true));
    EXPECT_TRUE(reg->ReadBool("Missing", true));

    // More than 4 bytes: the default; fewer: the bytes there are.
    RawValue("Long", REG_BINARY, "12345");
    RawValue("Short", REG_BINARY, std::string("\x07\x01", 2));
    EXPECT_EQ(reg->ReadDword("Long", 77), 77u);
    EXPECT_TRUE(reg->ReadBool("Long", true));
    // The bytes 07 01 are read low byte first, giving 0x0107. The missing upper bytes count as
    // zero and take nothing from the default 77.
    EXPECT_EQ(reg->ReadDword("Short", 77), 0x107u);

    // The halves differ, 1 high and 2 low, so swapping them would be noticed.
    const uint64_t big = (uint64_t(1) << 32) + 2;
    ASSERT_TRUE(reg->WriteQword("Size", big));
    EXPECT_EQ(reg->ReadDword("Size_hi", 0), 1u);
    EXPECT_EQ(reg->ReadDword("Size_lo", 0), 2u);
    EXPECT_EQ(reg->GetValueType("Size_hi"), REG_DWORD);
    EXPECT_EQ(reg->ReadQword("Size", 5), big);
    ASSERT_TRUE(reg->DeleteValue("Size_lo"));
    EXPECT_FALSE(reg->ValueExists("Size_lo"));
    // With only the high half left the whole default is returned, not a number pieced together as
    // 1 << 32.
    EXPECT_EQ(reg->ReadQword("Size", 5), 5u);
    EXPECT_EQ(reg->ReadQword("Nothing", 6), 6u);
    reg->CloseKey();

    // A failed first half writes no second half.
    TVXRegistry reader;
    reader.SetAccess(0x200);
    ASSERT_TRUE(reader.OpenKey(HKEY_CURRENT_USER, kProduct, false));
    EXPECT_FALSE(reader.WriteQword("Other", 1));
    EXPECT_FALSE(reader.ValueExists("Other_lo"));
    reader.CloseKey();
}

TEST(Registry, BinaryValues) {
    auto reg = OpenProduct();
    // The zeros at the start and in the middle would cut the data short if it were handled as
    // text.
    const unsigned char data[] = {0, 1, 2, 0xFF, 0, 0x80};
    ASSERT_TRUE(reg->WriteBinary("Blob", data, sizeof data));
    EXPECT_EQ(reg->GetValueType("Blob"), REG_BINARY);

    // Both zero: the wrapper allocates, the caller frees.
    unsigned char* buffer = nullptr;
    uint32_t size = 0;
    unsigned char* got = reg->ReadBinary("Blob", buffer, size);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got, buffer);
    ASSERT_EQ(size, sizeof data);
    EXPECT_EQ(std::memcmp(buffer, data, sizeof data), 0);
    delete[] buffer;

    // A buffer of the caller's: too small fails with the size needed.
    unsigned char mine[4] = {};
    buffer = mine;
    size = sizeof mine;
    EXPECT_EQ(reg->ReadBinary("Blob", buffer, size), nullptr);
    EXPECT_EQ(reg->LastResult(), ERROR_MORE_DATA);
    // The size is an in-out argument: the 4 passed in has become 6. It must be set again before
    // the next call, or it would no longer describe the buffer.
    EXPECT_EQ(size, sizeof data);
    unsigned char room[16] = {};
    buffer = room;
    size = sizeof room;
    EXPECT_EQ(reg->ReadBinary("Blob", buffer, size), room);
    EXPECT_EQ(size, sizeof data);
    EXPECT_EQ(std::memcmp(room, data, sizeof data), 0);

    // Missing: null, nothing allocated.
    buffer = nullptr;
    size = 0;
    EXPECT_EQ(reg->ReadBinary("Missing", buffer, size), nullptr);
    EXPECT_EQ(buffer, nullptr);
    // Empty data is still a value.
    ASSERT_TRUE(reg->WriteBinary("Empty", nullptr, 0));
    // The non-null result is all that separates an empty value from a missing one, so a buffer is
    // allocated even for zero bytes and still has to be freed.
    EXPECT_NE(reg->ReadBinary("Empty", buffer, size), nullptr);
    EXPECT_EQ(size, 0u);
    delete[] buffer;
    reg->CloseKey();
}

TEST(Registry, KeyInfoAndSubkeys) {
    TVXRegistry reg;
    reg.SetAccess(0x100);
    ASSERT_TRUE(reg.OpenKey(HKEY_CURRENT_USER, "Software\\Vexor-Kyv\\Info", true));
    EXPECT_FALSE(reg.HasSubkeys());
    ASSERT_TRUE(reg.WriteString("Name", "12345678"));
    ASSERT_TRUE(reg.WriteDword("LongerName", 1));
    {
        // A second wrapper creates the subkey, because CreateKey on reg would swap its held key
        // for the new one. The exact counts below also rely on no other test using the Info key.
        TVXRegistry child;
        child.SetAccess(0x100);
        ASSERT_TRUE(child.CreateKey(HKEY_CURRENT_USER, "Software\\Vexor-Kyv\\Info\\Filtr 1"));
        child.CloseKey();
    }
    EXPECT_TRUE(reg.HasSubkeys());
    registry_info info{};
    ASSERT_TRUE(reg.GetKeyInfo(info));
    EXPECT_EQ(info.subkeys, 1u);
    EXPECT_EQ(info.maxSubkeyLength, 7u);
    EXPECT_EQ(info.values, 2u);
    EXPECT_EQ(info.maxValueNameLength, 10u);
    // The larger of 8 characters plus the zero, and the 4 bytes of the number.
    EXPECT_EQ(info.maxValueSize, 9u); // the text with its zero
    // The time counts 100 ns steps from 1601, so any present-day date has a nonzero high half.
    EXPECT_NE(info.lastWrite.dwHighDateTime, 0u);
    reg.CloseKey();
}

TEST(Registry, SecurityWidensNothing) {
    TVXRegistry reg;
    reg.SetAccess(0x100);
    EXPECT_TRUE(reg.CreateSecurityAttributes());
    // Creating the attributes reports success yet leaves none set, so keys are created with the
    // defaults.
    EXPECT_EQ(reg.GetSecurityAttributes(), nullptr);
    ASSERT_TRUE(reg.OpenKey(HKEY_CURRENT_USER, "Software\\Vexor-Kyv\\Shared", true));
    ASSERT_TRUE(reg.WriteDword("X", 1));
    reg.CloseKey();
    EXPECT_TRUE(reg.SetKeySecurity(HKEY_CURRENT_USER, "Software\\Vexor-Kyv\\Shared"));
    EXPECT_FALSE(reg.SetKeySecurity(HKEY_CURRENT_USER, "Software\\Vexor-Kyv\\NotThere"));
    EXPECT_EQ(reg.LastResult(), ERROR_FILE_NOT_FOUND);
    // The hive stays its owner's.
    struct stat st {};
    ASSERT_EQ(::stat(platform::RegistryHivePath(HKEY_CURRENT_USER).c_str(), &st), 0);
    // The mask drops the file type bits. What remains is read and write for the owner alone, even
    // after SetKeySecurity has succeeded.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // The caller's attributes are used and stay the caller's.
    SECURITY_ATTRIBUTES mine{sizeof(SECURITY_ATTRIBUTES), nullptr, 0};
    // The wrapper keeps this pointer rather than a copy. The structure lives on the stack, so the
    // wrapper must never free it.
    reg.SetSecurityAttributes(&mine);
    EXPECT_EQ(reg.GetSecurityAttributes(), &mine);
    EXPECT_TRUE(reg.CreateKey(HKEY_CURRENT_USER, "Software\\Vexor-Kyv\\Shared\\Sub"));
    reg.CloseKey();
}

TEST(Registry, OperationsThatAnswerFailureOrNothing) {
    auto reg = OpenProduct();
    EXPECT_FALSE(reg->SaveKey("/tmp/hive"));
    EXPECT_FALSE(reg->LoadKey("Sub", "/tmp/hive"));
    EXPECT_FALSE(reg->UnLoadKey("Sub"));
    EXPECT_FALSE(reg->ReplaceKey("Sub", "/tmp/a", "/tmp/b"));
    EXPECT_FALSE(reg->RestoreKey("/tmp/hive"));
    // None of the five refused operations may drop the held key.
    EXPECT_TRUE(reg->IsOpen());
    EXPECT_FALSE(reg->RegistryConnect("\\\\server", HKEY_LOCAL_MACHINE));
    EXPECT_EQ(reg->LastResult(), ERROR_BAD_NETPATH);
    // The held key survives a failed connection.
    EXPECT_TRUE(reg->WriteDword("StillHere", 1));

    TVXString* names = nullptr;
    reg->GetKeyNames(names);
    reg->GetKeyValues(names);
    // Neither call allocates a list, so the caller has nothing to free.
    EXPECT_EQ(names, nullptr);
    reg->MoveKey(kProduct, "Software\\Elsewhere", true);
    // MoveKey returns nothing to check, so its lack of effect is shown from both ends: the source
    // is still there and the target was not created.
    EXPECT_TRUE(reg->KeyExists(HKEY_CURRENT_USER, kProduct));
    EXPECT_FALSE(reg->KeyExists(HKEY_CURRENT_USER, "Software\\Elsewhere"));
    reg->CloseKey();
}
