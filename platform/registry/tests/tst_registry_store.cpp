// The registry on its own: hive files, names, enumeration, damage and several processes at once.

#include "Registry.h"
#include "TestUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Sets an environment variable for the life of the object (unset when value is null).
class EnvGuard {
public:
    // The old value is copied into a std::string before setenv runs, because the pointer from
    // getenv may be invalid after the environment changes. The name is copied too, so the
    // destructor doesn't depend on the caller's pointer.
    EnvGuard(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            // had_ keeps a variable that was set to an empty text apart from one that was not set
            // at all; old_ is empty in both cases.
            had_ = true;
            old_ = old;
        }
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    // Restoring in the destructor also covers a test that a failing ASSERT leaves early. Several
    // guards in one scope are undone in reverse order.
    ~EnvGuard() {
        if (had_)
            ::setenv(name_.c_str(), old_.c_str(), 1);
        else
            ::unsetenv(name_.c_str());
    }

private:
    std::string name_, old_;
    bool had_ = false;
};

// Runs body in a child process and answers its exit code.
int InChild(const std::function<int()>& body) {
    // The child works on a copy of the parent's memory, open registry handles included. It leaves
    // by _exit, so it neither flushes stdio buffers inherited from the parent nor runs exit
    // handlers. A gtest failure recorded in the child would not reach the parent, so body has to
    // report through its return value.
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(body());
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A crash becomes 100 plus the signal, so SIGSEGV (11) gives 111 and never passes for 0. An
    // exit status keeps only the low 8 bits: a body returning 1018 arrives as 250. No failure code
    // in Registry.h is a multiple of 256, so each of them stays nonzero.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

// Creates the key with every missing key on its path, or opens it when it exists. The caller owns
// the handle and closes it. The check is an EXPECT because ASSERT needs a function returning void,
// so after a failure the test goes on with whatever is in k, which starts as null.
HKEY Create(HKEY root, const char* path, uint32_t access = KEY_ALL_ACCESS) {
    HKEY k = nullptr;
    EXPECT_EQ(RegCreateKeyEx(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, &k, nullptr),
              ERROR_SUCCESS)
        << path;
    return k;
}

// Stores exactly the bytes of data, zeros inside it included, and adds no closing zero even for
// REG_SZ. That is why a value set as "a" is later compared with "a" and not with "a\0".
int32_t Set(HKEY k, const char* name, uint32_t type, const std::string& data) {
    return RegSetValueEx(k, name, 0, type, reinterpret_cast<const uint8_t*>(data.data()),
                         static_cast<uint32_t>(data.size()));
}

// The value's type and bytes, or the result code as text when it cannot be read.
std::string Get(HKEY k, const char* name, uint32_t* type = nullptr) {
    // The value is read in two steps: a null data pointer asks for the size, then a buffer of that
    // size is filled. If another process enlarges the value in between, the second call answers
    // ERROR_MORE_DATA and the result is "error 234".
    uint32_t size = 0;
    if (int32_t r = RegQueryValueEx(k, name, nullptr, type, nullptr, &size); r != ERROR_SUCCESS)
        return "error " + std::to_string(r);
    std::string data(size, '\0');
    // For an empty value size is 0, but data.data() is still not null, so this remains a read and
    // does not turn into another size query.
    if (int32_t r = RegQueryValueEx(k, name, nullptr, type, reinterpret_cast<uint8_t*>(data.data()), &size);
        r != ERROR_SUCCESS)
        return "error " + std::to_string(r);
    // The second call reports the size it really stored, which is smaller if the value shrank
    // after the first call.
    data.resize(size);
    return data;
}

// Collects names by rising index until ERROR_NO_MORE_ITEMS, in the order the registry gives them,
// so callers can compare the whole list. Needs a handle with the right to enumerate; any other
// result code fails the test.
std::vector<std::string> SubkeyNames(HKEY k) {
    std::vector<std::string> names;
    for (uint32_t i = 0;; ++i) {
        char name[256];
        // size is both input and output: the call replaces the room with the length of the name,
        // so it is set afresh for each index.
        uint32_t size = sizeof name;
        const int32_t r = RegEnumKeyEx(k, i, name, &size, nullptr, nullptr, nullptr, nullptr);
        if (r == ERROR_NO_MORE_ITEMS) break;
        EXPECT_EQ(r, ERROR_SUCCESS);
        // Without this break a persistent error, such as a deleted key, would keep the loop
        // running, since only ERROR_NO_MORE_ITEMS ends it otherwise.
        if (r != ERROR_SUCCESS) break;
        // On return size is the length without the closing zero, so exactly the name is copied.
        names.emplace_back(name, size);
    }
    return names;
}

// The counterpart of SubkeyNames for values. Type and data pointers are null, so only names are
// fetched and large data cannot cause ERROR_MORE_DATA.
std::vector<std::string> ValueNames(HKEY k) {
    std::vector<std::string> names;
    for (uint32_t i = 0;; ++i) {
        char name[256];
        uint32_t size = sizeof name;
        const int32_t r = RegEnumValue(k, i, name, &size, nullptr, nullptr, nullptr, nullptr);
        if (r == ERROR_NO_MORE_ITEMS) break;
        EXPECT_EQ(r, ERROR_SUCCESS);
        if (r != ERROR_SUCCESS) break;
        names.emplace_back(name, size);
    }
    return names;
}

// Worked out anew on each call, so the answer follows a change of TRX_ROOT or XDG_CONFIG_HOME made
// by an EnvGuard.
std::string HivePath() {
    return platform::RegistryHivePath(HKEY_CURRENT_USER);
}

// The mask drops the file type and keeps the permission bits with setuid, setgid and sticky, so a
// comparison with 0600 also fails on an unexpected special bit. If stat fails, the zeroed struct
// gives 0.
mode_t ModeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

// data is a std::string and not a char pointer because several of the samples contain zero bytes.
struct Typed {
    const char* name;
    uint32_t type;
    std::string data;
};

// One table serves both writing and checking, so a type added here is covered on both sides.
const std::vector<Typed>& EveryType() {
    // The lengths are given because a plain literal would end at its first zero: "one\0two\0\0" is
    // 3+1+3+1+1 = 9 bytes. The DWORD bytes 78 56 34 12 are 0x12345678 in little-endian order. The
    // last two rows cover empty data and the default value, whose name is "".
    static const std::vector<Typed> values = {
        {"Text", REG_SZ, std::string("Hodnota \x9A\x9D\xE1va", 13) + '\0'},
        {"Expand", REG_EXPAND_SZ, std::string("%HOME%/x\0", 9)},
        {"Blob", REG_BINARY, std::string("\x00\xFF\x01\x00\x80", 5)},
        {"Number", REG_DWORD, std::string("\x78\x56\x34\x12", 4)},
        {"Lines", REG_MULTI_SZ, std::string("one\0two\0\0", 9)},
        {"Wide", REG_QWORD, std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8)},
        {"Nothing", REG_NONE, std::string()},
        {"", REG_SZ, std::string("default\0", 8)},
    };
    return values;
}

void ExpectEveryType(HKEY k) {
    for (const Typed& t : EveryType()) {
        // Starts at a number that is no value type, so a call that leaves type untouched cannot
        // pass; starting at 0 would hide that for REG_NONE.
        uint32_t type = 0xDEAD;
        EXPECT_EQ(testutils::Hex(Get(k, t.name, &type)), testutils::Hex(t.data)) << t.name;
        EXPECT_EQ(type, t.type) << t.name;
    }
}

} // namespace

TEST(RegistryStore, EveryTypeRoundTripsThroughTheHiveFile) {
    HKEY k = Create(HKEY_CURRENT_USER, "Software\\Types");
    for (const Typed& t : EveryType())
        ASSERT_EQ(Set(k, t.name, t.type, t.data), ERROR_SUCCESS) << t.name;
    // The values are checked first through the handle that wrote them, and after the close once
    // more from a copied file, which separates an error in storing from one in reading the file
    // back.
    ExpectEveryType(k);
    ASSERT_EQ(RegCloseKey(k), ERROR_SUCCESS);
    ASSERT_TRUE(fs::exists(HivePath()));
    EXPECT_FALSE(fs::exists(HivePath() + ".new")); // nothing half-written left beside it

    // The same file below another root is read from scratch.
    const std::string other = testutils::MakeTempDir("other-root");
    fs::create_directories(other + "/registry");
    fs::copy_file(HivePath(), other + "/registry/HKEY_CURRENT_USER.hive");
    // The guard stays until the end of the test, so the open below resolves HKEY_CURRENT_USER to
    // the copy and not to the hive just written.
    EnvGuard root("TRX_ROOT", other.c_str());
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Types", 0, KEY_READ, &k), ERROR_SUCCESS);
    ExpectEveryType(k);
    // The null name is the default value too.
    EXPECT_EQ(Get(k, nullptr), std::string("default\0", 8));
    RegCloseKey(k);
}

TEST(RegistryStore, ReadsAHiveWrittenByAnIndependentWriter) {
    // python's zlib gives the checksum: the file form is what the comments say it is.
    const std::string dir = testutils::MakeTempDir("python-hive");
    // The header takes 32 bytes: the 8-byte mark, the version at offset 8, two further fields, the
    // body length at 24 and the CRC-32 of the body alone at 28. A key is its length-prefixed name,
    // 8 bytes of time, the value count with name, type and data of each value, then the subkey
    // count with the subkeys nested in place. All numbers are little-endian.
    const std::string script = R"(
import struct, sys, zlib
def b(s): return struct.pack('<I', len(s)) + s
def key(name, values, subs):
    out = b(name) + struct.pack('<Q', 0) + struct.pack('<I', len(values))
    for n, t, d in values: out += b(n) + struct.pack('<I', t) + b(d)
    out += struct.pack('<I', len(subs))
    for s in subs: out += s
    return out
body = key(b'', [], [key(b'Software', [], [key(b'Vexor-Kyv', [(b'Mode', 4, b'\x07\x00\x00\x00')], [])])])
hdr = b'TRXHIVE\0' + struct.pack('<IIQII', 1, 0, 9, len(body), zlib.crc32(body))
open(sys.argv[1], 'wb').write(hdr + body)
)";
    testutils::WriteBytes(dir + "/make.py", script);
    fs::create_directories(dir + "/registry");
    testutils::RunCommand("python3 " + dir + "/make.py " + dir + "/registry/HKEY_CURRENT_USER.hive");
    EnvGuard root("TRX_ROOT", dir.c_str());
    HKEY k = nullptr;
    // The path is in capitals while the file spells "Software" and "Vexor-Kyv", so names read from
    // a file are matched without regard to case as well, not only those created through the API.
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "SOFTWARE\\VEXOR-KYV", 0, KEY_READ, &k), ERROR_SUCCESS);
    EXPECT_EQ(Get(k, "mode"), std::string("\x07\x00\x00\x00", 4));
    RegCloseKey(k);
}

TEST(RegistryStore, NamesIgnoreCaseAndKeepTheirFirstSpelling) {
    HKEY k = Create(HKEY_CURRENT_USER, "Software\\Vexor-Kyv\\\x8A\x9D\xE1va"); // Šťáva
    ASSERT_EQ(Set(k, "Running Mode", REG_SZ, "a"), ERROR_SUCCESS);
    // The second spelling replaces the data but not the name: below, the value reads "b" and is
    // still listed once, as "Running Mode".
    ASSERT_EQ(Set(k, "RUNNING MODE", REG_SZ, "b"), ERROR_SUCCESS);   // the same value
    ASSERT_EQ(Set(k, "\xE8\xED\x9Alo", REG_SZ, "c"), ERROR_SUCCESS); // číšlo
    RegCloseKey(k);

    // The capitals lie at different distances in cp1250: \x9D becomes \x8D (0x10 lower) but \xE1
    // becomes \xC1 (0x20 lower). Folding only ASCII, or by one fixed offset, would miss this key.
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "SOFTWARE\\VEXOR-KYV\\\x8A\x8D\xC1VA", 0, KEY_ALL_ACCESS, &k),
              ERROR_SUCCESS);
    EXPECT_EQ(Get(k, "running mode"), "b");
    EXPECT_EQ(Get(k, "\xC8\xCD\x8ALO"), "c"); // ČÍŠLO
    EXPECT_EQ(ValueNames(k), (std::vector<std::string>{"Running Mode", "\xE8\xED\x9Alo"}));
    RegCloseKey(k);

    // Creating with another spelling opens the existing key.
    uint32_t disposition = 0;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "software\\vexor-kyv", 0, nullptr, 0, KEY_READ, nullptr, &k,
                             &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    EXPECT_EQ(SubkeyNames(k), (std::vector<std::string>{"\x8A\x9D\xE1va"}));
    RegCloseKey(k);
    HKEY sw = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software", 0, KEY_READ, &sw), ERROR_SUCCESS);
    const std::vector<std::string> names = SubkeyNames(sw);
    // Only the names equal to "vexor-kyv" are counted, so other keys below Software do not matter.
    // A count of 1 shows that no second spelling became a key of its own, and the find below that
    // the first spelling survived.
    EXPECT_EQ(std::count_if(
                  names.begin(), names.end(),
                  [](const std::string& n) { return platform::RegistryCompareNames(n, "vexor-kyv") == 0; }),
              1);
    EXPECT_NE(std::find(names.begin(), names.end(), "Vexor-Kyv"), names.end());
    RegCloseKey(sw);
}

TEST(RegistryStore, EnumeratesInNameOrderWithoutRegardToCase) {
    // Capitals by code point: '_' (0x5F) after 'Z', then Č (U+010C) before Š (U+0160).
    const std::vector<std::string> created = {"beta",
                                              "\x8A\xEDp",
                                              "Zeta",
                                              "_x",
                                              "Alpha",
                                              "\xC8"
                                              "aj",
                                              "alpha2",
                                              "Gamma"};
    // "\xC8" and "aj" are separate literals because a hex escape takes in every hex digit that
    // follows, and 'a' is one.
    const std::vector<std::string> expected = {"Alpha",
                                               "alpha2",
                                               "beta",
                                               "Gamma",
                                               "Zeta",
                                               "_x",
                                               "\xC8"
                                               "aj",
                                               "\x8A\xEDp"};
    HKEY k = Create(HKEY_CURRENT_USER, "Software\\Filters");
    for (const std::string& name : created) {
        // The handle is closed at once; the key stays in the hive, since a handle only gives
        // access to it.
        RegCloseKey(Create(k, name.c_str()));
        ASSERT_EQ(Set(k, name.c_str(), REG_DWORD, std::string("\x01\x00\x00\x00", 4)), ERROR_SUCCESS);
    }
    // Sorting by bytes would put \x8A before \xC8, while by code point the order is the reverse.
    // Folding to lower case would put '_' (0x5F) before 'a' (0x61); folding to capitals puts it
    // after 'Z' (0x5A).
    EXPECT_EQ(SubkeyNames(k), expected);
    EXPECT_EQ(ValueNames(k), expected);
    // An independent reference for the order: Python's upper case and code-point order.
    std::string list;
    for (const std::string& n : created)
        list += n + "\n";
    testutils::WriteBytes(testutils::MakeTempDir("order") + "/names", list);
    // The script reads the file through SandboxDir() and "/work/order", so this must stay the
    // folder that MakeTempDir("order") returns above. It splits at white space, so a name added to
    // the list must not contain any.
    const std::string sorted = testutils::RunCommand(
        "python3 -c \"import sys; n=open(sys.argv[1],encoding='cp1250').read().split(); "
        "sys.stdout.buffer.write('\\n'.join(sorted(n,key=str.upper)).encode('cp1250'))\" " +
        testutils::SandboxDir() + "/work/order/names");
    std::string mine;
    for (const std::string& n : expected)
        mine += (mine.empty() ? "" : "\n") + n;
    EXPECT_EQ(sorted, mine);

    char small[4];
    uint32_t size = sizeof small;
    // "Alpha" needs 6 bytes with its closing zero and small has 4.
    EXPECT_EQ(RegEnumKeyEx(k, 0, small, &size, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
    // Set again because the failed call may have changed it. Index 99 lies beyond the 8 values,
    // and the end of the list has to be reported even though the buffer is small.
    size = sizeof small;
    EXPECT_EQ(RegEnumValue(k, 99, small, &size, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);

    uint32_t subkeys = 0, longestKey = 0, values = 0, longestName = 0, largest = 0;
    FILETIME written{};
    ASSERT_EQ(RegQueryInfoKey(k, nullptr, nullptr, nullptr, &subkeys, &longestKey, nullptr, &values,
                              &longestName, &largest, nullptr, &written),
              ERROR_SUCCESS);
    EXPECT_EQ(subkeys, 8u);
    EXPECT_EQ(longestKey, 6u); // alpha2
    EXPECT_EQ(values, 8u);
    EXPECT_EQ(longestName, 6u);
    EXPECT_EQ(largest, 4u);
    // A FILETIME of this century: after 2020-01-01.
    const uint64_t t = uint64_t(written.dwHighDateTime) << 32 | written.dwLowDateTime;
    // The number counts 100 ns steps from 1601: 13222310400 seconds, less the 11644473600 between
    // 1601 and 1970, is 1577836800, the Unix time of 2020-01-01.
    EXPECT_GT(t, 132223104000000000ull);
    RegCloseKey(k);
}

TEST(RegistryStore, ResultCodes) {
    // Child is made first so that Codes has a subkey, which the refused deletion further down
    // depends on.
    HKEY k = Create(HKEY_CURRENT_USER, "Software\\Codes\\Child");
    RegCloseKey(k);
    HKEY parent = Create(HKEY_CURRENT_USER, "Software\\Codes");
    HKEY none = nullptr;
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Missing", 0, KEY_READ, &none), ERROR_FILE_NOT_FOUND);
    // A leading backslash here, and a doubled one in the next call, leave an empty name in the
    // path. That is a malformed path and not a missing key, hence a different code.
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "\\Software", 0, KEY_READ, &none), ERROR_BAD_PATHNAME);
    EXPECT_EQ(
        RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\\\X", 0, nullptr, 0, KEY_READ, nullptr, &none, nullptr),
        ERROR_BAD_PATHNAME);
    // 256 characters are one more than the 255 that fit, with the closing zero, into the name
    // buffers of the enumeration helpers above.
    EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, std::string(256, 'n').c_str(), 0, nullptr, 0, KEY_READ,
                             nullptr, &none, nullptr),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(Get(parent, "Missing"), "error 2");
    EXPECT_EQ(RegDeleteValue(parent, "Missing"), ERROR_FILE_NOT_FOUND);

    // Too little room: the size needed comes back.
    ASSERT_EQ(Set(parent, "Long", REG_BINARY, "0123456789"), ERROR_SUCCESS);
    uint8_t buf[4];
    uint32_t size = sizeof buf;
    EXPECT_EQ(RegQueryValueEx(parent, "Long", nullptr, nullptr, buf, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 10u);

    // A key with subkeys is not deleted; the hive itself never.
    EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, "Software\\Codes"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, "Software\\Codes\\Nope"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, ""), ERROR_ACCESS_DENIED);

    // The rights of a handle.
    HKEY reader = nullptr, writer = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Codes", 0, KEY_READ, &reader), ERROR_SUCCESS);
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Codes", 0, KEY_SET_VALUE, &writer), ERROR_SUCCESS);
    // KEY_READ is 0x20019, which contains neither KEY_SET_VALUE (0x2) nor KEY_CREATE_SUB_KEY
    // (0x4), so the value and the new key are both refused although the same user may write the
    // hive.
    EXPECT_EQ(Set(reader, "X", REG_SZ, "x"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegCreateKeyEx(reader, "New", 0, nullptr, 0, KEY_READ, nullptr, &none, nullptr),
              ERROR_ACCESS_DENIED);
    // The opposite case: writer was opened with KEY_SET_VALUE alone, so it may set a value but
    // neither read nor enumerate.
    EXPECT_EQ(Get(writer, "Long"), "error 5");
    EXPECT_EQ(Set(writer, "X", REG_SZ, "x"), ERROR_SUCCESS);
    char name[16];
    size = sizeof name;
    // 16 bytes are enough for "Child", so the refusal comes from the handle's rights and not from
    // the room.
    EXPECT_EQ(RegEnumKeyEx(writer, 0, name, &size, nullptr, nullptr, nullptr, nullptr), ERROR_ACCESS_DENIED);

    // A handle to a deleted key.
    ASSERT_EQ(RegDeleteKey(parent, "Child"), ERROR_SUCCESS);
    HKEY child = Create(parent, "Child");
    // The key is deleted by another path and spelling while child is still open. The handle then
    // has to answer ERROR_KEY_DELETED, and writing through it must not bring the key back.
    ASSERT_EQ(RegDeleteKey(HKEY_CURRENT_USER, "Software\\Codes\\child"), ERROR_SUCCESS);
    EXPECT_EQ(Set(child, "X", REG_SZ, "x"), ERROR_KEY_DELETED);
    RegCloseKey(child);

    // Handles: closed or made up ones are refused; the predefined ones may be closed.
    RegCloseKey(reader);
    // The pointer still holds its old value after the close. A closed handle has to be recognised
    // as such and answered with a code, both here and in the read that follows.
    EXPECT_EQ(RegCloseKey(reader), ERROR_INVALID_HANDLE);
    EXPECT_EQ(Get(reader, "Long"), "error 6");
    EXPECT_EQ(RegCloseKey(nullptr), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS);

    // RegDeleteTree takes everything below.
    RegCloseKey(Create(parent, "A\\B\\C"));
    EXPECT_EQ(RegDeleteTree(HKEY_CURRENT_USER, "Software\\Codes\\A"), ERROR_SUCCESS);
    EXPECT_EQ(RegOpenKeyEx(parent, "A", 0, KEY_READ, &none), ERROR_FILE_NOT_FOUND);
    // A null subKey applies to the handle's own key, which still holds "Long" and "X" at this
    // point.
    EXPECT_EQ(RegDeleteTree(parent, nullptr), ERROR_SUCCESS);
    // ValueNames fails the test on any code but success or the end of the list, so this also
    // checks that the handle still works: the key was emptied, not removed.
    EXPECT_TRUE(ValueNames(parent).empty());

    // No remote registry, no hive files of the other kind.
    EXPECT_EQ(RegConnectRegistry("\\\\server", HKEY_LOCAL_MACHINE, &none), ERROR_BAD_NETPATH);
    // none has been passed only to calls that must fail, so a value other than null would mean
    // that one of them stored a handle.
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(RegSaveKey(parent, "/tmp/x", nullptr), ERROR_NOT_SUPPORTED);
    EXPECT_EQ(RegLoadKey(HKEY_CURRENT_USER, "X", "/tmp/x"), ERROR_NOT_SUPPORTED);
    EXPECT_EQ(RegRestoreKey(parent, "/tmp/x", 0), ERROR_NOT_SUPPORTED);
    EXPECT_EQ(RegReplaceKey(parent, "X", "a", "b"), ERROR_NOT_SUPPORTED);
    EXPECT_EQ(RegUnLoadKey(HKEY_CURRENT_USER, "X"), ERROR_NOT_SUPPORTED);
    RegCloseKey(writer);
    RegCloseKey(parent);
}

TEST(RegistryStore, DamagedHiveReadsAsEmptyAndIsKeptAside) {
    // Each row turns the bytes of a good hive into a damaged one, and the loop below puts all rows
    // through the same checks.
    struct Damage {
        const char* what;
        std::function<std::string(const std::string&)> apply;
    };
    // The rows fail at different points: 20 bytes are less than the 32-byte header, a body cut by
    // 3 bytes is shorter than the length in the header, and the foreign file lacks the mark at the
    // start.
    const std::vector<Damage> damages = {
        {"empty file", [](const std::string&) { return std::string(); }},
        {"cut in the header", [](const std::string& s) { return s.substr(0, 20); }},
        {"cut in the body", [](const std::string& s) { return s.substr(0, s.size() - 3); }},
        {"a byte changed",
         [](const std::string& s) {
             std::string d = s;
             // With a 32-byte header and a body of b bytes, (32 + b) / 2 + 16 is 32 + b / 2, the
             // middle of the body. The header stays intact and only the checksum can reveal the
             // change.
             d[d.size() / 2 + 16] ^= 0x40;
             return d;
         }},
        {"another version",
         [](const std::string& s) {
             std::string d = s;
             // Offset 8 is the low byte of the version. The checksum covers the body only and
             // still matches, so the version itself has to be checked.
             d[8] = 2;
             return d;
         }},
        {"foreign file", [](const std::string&) { return std::string(4096, '\xFF'); }},
    };
    const std::string path = HivePath();
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        // Every round starts by writing through the registry, so the damage is applied to a sound
        // hive holding this key.
        HKEY k = Create(HKEY_CURRENT_USER, "Software\\Damage");
        ASSERT_EQ(Set(k, "Before", REG_SZ, "kept only in the damaged copy"), ERROR_SUCCESS);
        RegCloseKey(k);
        testutils::WriteBytes(path, d.apply(testutils::ReadBytes(path)));

        HKEY none = nullptr;
        EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Damage", 0, KEY_READ, &none),
                  ERROR_FILE_NOT_FOUND);
        // With no item at index 0 the end of the list is answered although name and size are null.
        EXPECT_EQ(RegEnumKeyEx(HKEY_CURRENT_USER, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
                  ERROR_NO_MORE_ITEMS);
        // Taken after the failed reads and before the next write, as the bytes that write has to
        // set aside.
        const std::string damaged = testutils::ReadBytes(path);
        // Writing starts a new hive and keeps the damaged one for inspection.
        k = Create(HKEY_CURRENT_USER, "Software\\Fresh");
        ASSERT_EQ(Set(k, "After", REG_SZ, "new"), ERROR_SUCCESS);
        EXPECT_EQ(Get(k, "After"), "new");
        RegCloseKey(k);
        // Create and Set were two separate writes, and the second must not put the new, sound hive
        // in place of the damaged copy. From the second round on, the copy of the round before
        // must also have been replaced.
        EXPECT_EQ(testutils::ReadBytes(path + ".damaged"), damaged);
        ASSERT_EQ(RegDeleteKey(HKEY_CURRENT_USER, "Software\\Fresh"), ERROR_SUCCESS);
    }
}

TEST(RegistryStore, LyingLengthsAndDeepNestingAreRefused) {
    // Checksums right, contents wrong: the reader must not trust the counts.
    const std::string dir = testutils::MakeTempDir("lying");
    // The cases in turn: a value count of 0xFFFFFFFF with nothing behind it; a data size of
    // 0x7FFFFFFF; a name length of 0xFFFFFFF0, which wraps round in 32 bits when 0x10 or more is
    // added; 100000 nested keys, which could exhaust the stack of a recursive reader; two subkeys
    // differing only in case; and a key name containing the path separator.
    const std::string script = R"(
import struct, sys, zlib
def b(s): return struct.pack('<I', len(s)) + s
def hive(path, body):
    open(path, 'wb').write(b'TRXHIVE\0' + struct.pack('<IIQII', 1, 0, 1, len(body), zlib.crc32(body)) + body)
t = b'\0' * 8
hive(sys.argv[1] + '/values', b(b'') + t + struct.pack('<I', 0xFFFFFFFF))
hive(sys.argv[1] + '/data', b(b'') + t + struct.pack('<I', 1) + b(b'v') + struct.pack('<II', 3, 0x7FFFFFFF))
hive(sys.argv[1] + '/name', b(b'') + t + struct.pack('<I', 0) + struct.pack('<I', 1) + struct.pack('<I', 0xFFFFFFF0))
deep = (b(b'k') + t + struct.pack('<II', 0, 1)) * 100000 + b(b'k') + t + struct.pack('<II', 0, 0)
hive(sys.argv[1] + '/deep', b(b'') + t + struct.pack('<II', 0, 1) + deep)
hive(sys.argv[1] + '/dup', b(b'') + t + struct.pack('<I', 0) + struct.pack('<I', 2) +
     (b(b'A') + t + struct.pack('<II', 0, 0)) + (b(b'a') + t + struct.pack('<II', 0, 0)))
hive(sys.argv[1] + '/slash', b(b'') + t + struct.pack('<I', 0) + struct.pack('<I', 1) +
     (b(b'a\\b') + t + struct.pack('<II', 0, 0)))
)";
    testutils::WriteBytes(dir + "/make.py", script);
    testutils::RunCommand("python3 " + dir + "/make.py " + dir);
    for (const char* name : {"values", "data", "name", "deep", "dup", "slash"}) {
        SCOPED_TRACE(name);
        const std::string root = testutils::MakeTempDir(std::string("lying-") + name);
        fs::create_directories(root + "/registry");
        fs::copy_file(dir + "/" + name, root + "/registry/HKEY_CURRENT_USER.hive");
        // Each hive gets its own root, and the guard ends with the loop pass, so no case sees the
        // file of the one before.
        EnvGuard env("TRX_ROOT", root.c_str());
        // Both start at 99, so the zeros expected below must have been written by the call.
        // Accepting the file "dup" would give 2 subkeys, and "deep" or "slash" 1.
        uint32_t subkeys = 99, values = 99;
        ASSERT_EQ(RegQueryInfoKey(HKEY_CURRENT_USER, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr,
                                  &values, nullptr, nullptr, nullptr, nullptr),
                  ERROR_SUCCESS);
        EXPECT_EQ(subkeys, 0u);
        EXPECT_EQ(values, 0u);
    }
    // The limit is 64 MiB, while the file "data" claims almost 2 GiB. Reserving room by a claimed
    // length before comparing it with the bytes at hand would go beyond it.
    EXPECT_LT(testutils::LargestAllocation().load(), size_t(64) << 20);
}

TEST(RegistryStore, NamesHoldingANulMakeTheHiveDamaged) {
    // Such a value cannot be addressed, and a key "\0x" would enumerate as "" and open its parent:
    // a walk by name would never end. Beside them the same hive with plain names, which reads.
    const std::string dir = testutils::MakeTempDir("nul");
    // The three hives differ in a single name and carry correct lengths and checksums, so a
    // refusal can only come from the zero byte inside that name.
    const std::string script = R"(
import struct, sys, zlib
def b(s): return struct.pack('<I', len(s)) + s
def hive(path, body):
    open(path, 'wb').write(b'TRXHIVE\0' + struct.pack('<IIQII', 1, 0, 1, len(body), zlib.crc32(body)) + body)
t = b'\0' * 8
def key(name, values, subkeys):
    return b(name) + t + struct.pack('<I', len(values)) + b''.join(values) + struct.pack('<I', len(subkeys)) + b''.join(subkeys)
def value(name): return b(name) + struct.pack('<I', 1) + b(b'x\0')
for suffix, keyname, valuename in (('plain', b'x', b'v'), ('nul-in-key', b'\0x', b'v'), ('nul-in-value', b'x', b'v\0w')):
    hive(sys.argv[1] + '/' + suffix, key(b'', [], [key(b'Software', [value(valuename)], [key(keyname, [], [])])]))
)";
    testutils::WriteBytes(dir + "/make.py", script);
    testutils::RunCommand("python3 " + dir + "/make.py " + dir);
    const struct {
        const char* file;
        bool damaged;
    } rows[] = {{"plain", false}, {"nul-in-key", true}, {"nul-in-value", true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        const std::string root = testutils::MakeTempDir(std::string("nul-") + row.file);
        fs::create_directories(root + "/registry");
        fs::copy_file(dir + "/" + row.file, root + "/registry/HKEY_CURRENT_USER.hive");
        EnvGuard env("TRX_ROOT", root.c_str());
        HKEY software = nullptr;
        const int32_t opened = RegOpenKeyEx(HKEY_CURRENT_USER, "Software", 0, KEY_READ, &software);
        if (row.damaged) {
            // "Software" is well formed itself, yet it is not found: one bad name makes the whole
            // hive read as empty, not just the entry that has it.
            EXPECT_EQ(opened, ERROR_FILE_NOT_FOUND);
            EXPECT_TRUE(SubkeyNames(HKEY_CURRENT_USER).empty());
            continue;
        }
        ASSERT_EQ(opened, ERROR_SUCCESS);
        // Every name that enumeration gives opens a key of its own, with no way back to the parent.
        EXPECT_EQ(SubkeyNames(software), std::vector<std::string>{"x"});
        EXPECT_EQ(ValueNames(software), std::vector<std::string>{"v"});
        HKEY x = nullptr;
        ASSERT_EQ(RegOpenKeyEx(software, "x", 0, KEY_READ, &x), ERROR_SUCCESS);
        EXPECT_TRUE(SubkeyNames(x).empty());
        RegCloseKey(x);
        RegCloseKey(software);
    }
}

TEST(RegistryStore, FilesAreTheOwnersAndRewritesKeepReadBits) {
    HKEY k = Create(HKEY_CURRENT_USER, "Software\\Modes");
    ASSERT_EQ(Set(k, "A", REG_SZ, "1"), ERROR_SUCCESS);
    const std::string path = HivePath();
    // These modes hold for files the registry made itself, so nothing may have widened the hive's
    // mode before this point.
    EXPECT_EQ(ModeOf(path), 0600u);
    EXPECT_EQ(ModeOf(path + ".lock"), 0600u);
    EXPECT_EQ(ModeOf(fs::path(path).parent_path().string()), 0700u);
    // An install step may open the hive for reading; nobody else gets to write it.
    ::chmod(path.c_str(), 0666);
    ASSERT_EQ(Set(k, "A", REG_SZ, "2"), ERROR_SUCCESS);
    // 0666 limited to 0644 loses the write bits of group and others and keeps their read bits. The
    // mode is put back to 0600 afterwards because later rewrites would carry the read bits on.
    EXPECT_EQ(ModeOf(path), 0644u);
    ::chmod(path.c_str(), 0600);
    RegCloseKey(k);
}

TEST(RegistryStore, MachineHiveNeedsTheInstalledFolder) {
    // Where the folder exists, the machine hive may have content or accept writes, and the codes
    // expected below would not hold.
    if (fs::exists("/var/lib/tamvaronix/registry")) GTEST_SKIP() << "this machine has the installed folder";
    const std::string config = testutils::MakeTempDir("xdg-config");
    // TRX_ROOT takes precedence for both hives, so it has to be unset for the paths without it to
    // apply.
    EnvGuard root("TRX_ROOT", nullptr);
    EnvGuard xdg("XDG_CONFIG_HOME", config.c_str());
    EXPECT_EQ(platform::RegistryHivePath(HKEY_LOCAL_MACHINE),
              "/var/lib/tamvaronix/registry/HKEY_LOCAL_MACHINE.hive");
    HKEY k = nullptr;
    // Reading and writing differ while the folder is missing: the hive reads as empty, so a key is
    // simply not found, but creating one is refused.
    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software", 0, KEY_READ, &k), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(
        RegCreateKeyEx(HKEY_LOCAL_MACHINE, "Software", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr),
        ERROR_ACCESS_DENIED);
    EXPECT_EQ(Set(HKEY_LOCAL_MACHINE, "X", REG_SZ, "x"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegEnumKeyEx(HKEY_LOCAL_MACHINE, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
              ERROR_NO_MORE_ITEMS);

    // The user's hive lives in the configuration folder.
    k = Create(HKEY_CURRENT_USER, "Software\\Vexor-Kyv");
    ASSERT_EQ(Set(k, "X", REG_SZ, "x"), ERROR_SUCCESS);
    RegCloseKey(k);
    EXPECT_TRUE(fs::exists(config + "/tamvaronix/registry/HKEY_CURRENT_USER.hive"));
    // The folder above "registry" is created on the way as well, and it must be just as private as
    // the last one.
    EXPECT_EQ(ModeOf(config + "/tamvaronix"), 0700u);
}

TEST(RegistryStore, AnotherProcessSeesTheWrites) {
    HKEY k = Create(HKEY_CURRENT_USER, "Software\\Shared");
    ASSERT_EQ(Set(k, "Mode", REG_SZ, "parent"), ERROR_SUCCESS);
    // This read brings the parent's view up to date before the child writes, so the reads after
    // the child has ended only succeed if the replaced file is noticed.
    EXPECT_EQ(Get(k, "Mode"), "parent");

    // The child changes a value, adds one and a subkey; the parent's open handle sees all of it.
    ASSERT_EQ(InChild([] {
                  // The child opens a handle of its own. The codes 1, 2 and 3 tell which step
                  // failed, and it may leave without closing because each write is on disk when
                  // its call returns.
                  HKEY c = nullptr;
                  if (RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Shared", 0, KEY_ALL_ACCESS, &c) != 0)
                      return 1;
                  if (Set(c, "Mode", REG_SZ, "child") != 0 ||
                      Set(c, "Extra", REG_DWORD, std::string("\x05\0\0\0", 4)) != 0)
                      return 2;
                  HKEY sub = nullptr;
                  if (RegCreateKeyEx(c, "Sub", 0, nullptr, 0, KEY_READ, nullptr, &sub, nullptr) != 0)
                      return 3;
                  return 0;
              }),
              0);
    EXPECT_EQ(Get(k, "Mode"), "child");
    EXPECT_EQ(Get(k, "Extra"), std::string("\x05\0\0\0", 4));
    EXPECT_EQ(SubkeyNames(k), (std::vector<std::string>{"Sub"}));

    // And the other way round: the parent's writes reach a child that has the old state in memory.
    ASSERT_EQ(Set(k, "Mode", REG_SZ, "parent again"), ERROR_SUCCESS);
    // k can be used in the child because fork copies the memory that the handle refers to.
    EXPECT_EQ(InChild([k] { return Get(k, "Mode") == "parent again" ? 0 : 1; }), 0);
    // A key deleted by another process.
    EXPECT_EQ(InChild([] { return RegDeleteTree(HKEY_CURRENT_USER, "Software\\Shared"); }), 0);
    // 1018 is ERROR_KEY_DELETED: the parent's handle learns of a deletion made in another process
    // and does not go on answering from old data.
    EXPECT_EQ(Get(k, "Mode"), "error 1018");
    RegCloseKey(k);
}

TEST(RegistryStore, ConcurrentWritersKeepEachOthersValues) {
    // The key exists before the first fork, so the writers only have to open it and compete over
    // values alone.
    RegCloseKey(Create(HKEY_CURRENT_USER, "Software\\Race"));
    constexpr int kWriters = 4, kValues = 40;
    std::vector<pid_t> pids;
    for (int w = 0; w < kWriters; ++w) {
        // All writers are started before the first wait, which lets them overlap; waiting inside
        // this loop would run them one after another.
        const pid_t pid = ::fork();
        if (pid == 0) {
            HKEY c = nullptr;
            if (RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Race", 0, KEY_ALL_ACCESS, &c) != 0) ::_exit(1);
            for (int i = 0; i < kValues; ++i) {
                // The names run from "w0.0" to "w3.39" and no two writers share one, so a missing
                // name means that one writer overwrote another's change.
                const std::string name = "w" + std::to_string(w) + "." + std::to_string(i);
                if (Set(c, name.c_str(), REG_SZ, name) != 0) ::_exit(2);
            }
            ::_exit(0);
        }
        pids.push_back(pid);
    }
    for (pid_t pid : pids) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    HKEY k = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Race", 0, KEY_READ, &k), ERROR_SUCCESS);
    // 4 * 40 = 160 values. A writer saving a hive it had read before another's change would leave
    // fewer.
    EXPECT_EQ(ValueNames(k).size(), size_t(kWriters * kValues));
    for (int w = 0; w < kWriters; ++w)
        for (int i = 0; i < kValues; ++i) {
            const std::string name = "w" + std::to_string(w) + "." + std::to_string(i);
            // Each value holds its own name, so data stored under the wrong name shows up even
            // when the count is right.
            EXPECT_EQ(Get(k, name.c_str()), name);
        }
    RegCloseKey(k);
}
