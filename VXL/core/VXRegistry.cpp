/*
 * Wraps one registry handle and turns the result codes of registry calls into plain answers.
 * SetAccess comes before opening or creating, because both ask for the rights it chose and a new
 * object starts with none. OpenKey and CreateKey pass a fresh handle to Hold, and the value
 * methods then work on that handle. Results go through Stored, which keeps the code for LastResult
 * and tells success from failure. Numbers are stored lowest byte first, a 64-bit one as two 32-bit
 * values.
 */
#include "VXRegistry.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

// The rights each library access flag adds.
struct AccessFlag {
    uint32_t flag;
    uint32_t rights;
};
// Flags 0x100 and 0x400 lead to the same rights, so the two can't be told apart once SetAccess has
// run.
constexpr AccessFlag kAccessFlags[] = {
    {0x001, KEY_CREATE_LINK}, {0x002, KEY_CREATE_SUB_KEY}, {0x004, KEY_ENUMERATE_SUB_KEYS},
    {0x008, KEY_EXECUTE},     {0x010, KEY_NOTIFY},         {0x020, KEY_QUERY_VALUE},
    {0x040, KEY_SET_VALUE},   {0x100, KEY_ALL_ACCESS},     {0x200, KEY_READ},
    {0x400, KEY_ALL_ACCESS},
};

} // namespace

TVXRegistry::TVXRegistry()
    : key_(nullptr), open_(false), madeAttributes_(false), lastResult_(ERROR_SUCCESS), access_(0),
      attributes_(nullptr), descriptor_(nullptr) {}

TVXRegistry::~TVXRegistry() {
    // Tests the handle and not open_, because the handle is what has to be released.
    if (key_) RegCloseKey(key_);
    // Attributes are never made here (CreateSecurityAttributes prepares none); handed-in ones stay
    // the caller's.
    if (madeAttributes_) delete attributes_;
    std::free(descriptor_);
}

// Replaces the earlier rights instead of adding to them, and ignores bits missing from the table.
// A key already held keeps the rights it was opened with. Flags 0x042, for example, give
// KEY_CREATE_SUB_KEY | KEY_SET_VALUE.
void TVXRegistry::SetAccess(uint32_t flags) {
    access_ = 0;
    for (const AccessFlag& f : kAccessFlags)
        if (flags & f.flag) access_ |= f.rights;
}

// Not the inverse of SetAccess: one shared bit is enough to report a flag, and the combined rights
// contain the single ones. After SetAccess(0x020) the query bit also matches KEY_READ and
// KEY_ALL_ACCESS, so the answer is 0x020 | 0x208 | 0x100 = 0x328.
uint32_t TVXRegistry::GetAccess() const {
    uint32_t flags = 0;
    if (access_ & KEY_CREATE_LINK) flags |= 0x001;
    if (access_ & KEY_CREATE_SUB_KEY) flags |= 0x002;
    if (access_ & KEY_ENUMERATE_SUB_KEYS) flags |= 0x004;
    if (access_ & KEY_NOTIFY) flags |= 0x010;
    if (access_ & KEY_QUERY_VALUE) flags |= 0x020;
    if (access_ & KEY_SET_VALUE) flags |= 0x040;
    if (access_ & KEY_READ) flags |= 0x008 | 0x200;
    if (access_ & (KEY_ALL_ACCESS | KEY_WRITE)) flags |= 0x100;
    return flags;
}

// A key held before is closed: its handle would otherwise be lost.
void TVXRegistry::Hold(HKEY key) {
    // The comparison keeps a handle that is handed in again from being closed while it stays in
    // use.
    if (key_ && key_ != key) RegCloseKey(key_);
    key_ = key;
    open_ = true;
}

bool TVXRegistry::OpenKey(HKEY root, const TVXString& subkey, bool create) {
    HKEY key = nullptr;
    if (Stored(RegOpenKeyEx(root, subkey.c_str(), 0, access_, &key))) {
        Hold(key);
        return true;
    }
    // When creation is tried, its result code replaces that of the failed open in LastResult.
    return create && CreateKey(root, subkey);
}

bool TVXRegistry::CreateKey(HKEY root, const TVXString& subkey) {
    HKEY key = nullptr;
    // Filled by the call but not passed on: a key that already existed and a new one both answer
    // true.
    uint32_t disposition = 0;
    if (!Stored(RegCreateKeyEx(root, subkey.c_str(), 0, "", REG_OPTION_NON_VOLATILE, access_, attributes_,
                               &key, &disposition)))
        return false;
    Hold(key);
    return true;
}

bool TVXRegistry::CloseKey() {
    // A failed close leaves the handle and the open flag as they were.
    if (!Stored(RegCloseKey(key_))) return false;
    key_ = nullptr;
    open_ = false;
    return true;
}

bool TVXRegistry::CloseKey(HKEY key) {
    if (!Stored(RegCloseKey(key))) return false;
    // Forgetting the handle here keeps the destructor from closing it a second time.
    if (key == key_) key_ = nullptr;
    open_ = false;
    return true;
}

bool TVXRegistry::DeleteKey(HKEY root, const TVXString& subkey) {
    return Stored(RegDeleteKey(root, subkey.c_str()));
}

bool TVXRegistry::KeyExists(HKEY root, const TVXString& subkey) {
    HKEY key = nullptr;
    // Asks for KEY_READ whatever SetAccess chose, and uses a handle of its own that is closed at
    // once. LastResult does change.
    if (!Stored(RegOpenKeyEx(root, subkey.c_str(), 0, KEY_READ, &key))) return false;
    RegCloseKey(key);
    return true;
}

bool TVXRegistry::RegistryConnect(const TVXString& machine, HKEY root) {
    HKEY key = nullptr;
    if (!Stored(RegConnectRegistry(machine.c_str(), root, &key))) return false;
    key_ = key;
    return true;
}

bool TVXRegistry::LoadKey(const TVXString& subkey, const char* file) {
    return Stored(RegLoadKey(key_, subkey.c_str(), file));
}

bool TVXRegistry::UnLoadKey(const TVXString& subkey) {
    return Stored(RegUnLoadKey(key_, subkey.c_str()));
}

bool TVXRegistry::SaveKey(const char* file) {
    return Stored(RegSaveKey(key_, file, attributes_));
}

bool TVXRegistry::ReplaceKey(const TVXString& subkey, const char* newFile, const char* oldFile) {
    return Stored(RegReplaceKey(key_, subkey.c_str(), newFile, oldFile));
}

bool TVXRegistry::RestoreKey(const char* file) {
    return Stored(RegRestoreKey(key_, file, 0));
}

bool TVXRegistry::GetKeyInfo(registry_info& info) {
    return Stored(RegQueryInfoKey(key_, nullptr, nullptr, nullptr, &info.subkeys, &info.maxSubkeyLength,
                                  nullptr, &info.values, &info.maxValueNameLength, &info.maxValueSize,
                                  nullptr, &info.lastWrite));
}

bool TVXRegistry::HasSubkeys() {
    // Zeroed first; a failed query also answers false, so only LastResult tells it from a key
    // without subkeys.
    registry_info info{};
    return GetKeyInfo(info) && info.subkeys > 0;
}

bool TVXRegistry::DeleteValue(const TVXString& name) {
    // Leaves without a registry call, so LastResult still holds the code of an earlier one.
    if (!open_) return false;
    return Stored(RegDeleteValue(key_, name.c_str()));
}

bool TVXRegistry::ValueExists(const TVXString& name) {
    if (!open_) return false;
    // Asks for neither type nor data; the result code alone answers.
    return Stored(RegQueryValueEx(key_, name.c_str(), nullptr, nullptr, nullptr, nullptr));
}

uint32_t TVXRegistry::GetValueType(const TVXString& name) {
    if (!open_) return 0xFFFFFFFFu;
    uint32_t type = 0;
    return Stored(RegQueryValueEx(key_, name.c_str(), nullptr, &type, nullptr, nullptr)) ? type : 0xFFFFFFFFu;
}

bool TVXRegistry::WriteString(const char* name, const TVXString& value) {
    // With the closing zero, as string values are stored.
    return Stored(RegSetValueEx(key_, name, 0, REG_SZ, reinterpret_cast<const uint8_t*>(value.c_str()),
                                value.Length() + 1));
}

bool TVXRegistry::WriteDword(const char* name, uint32_t value) {
    // Shifting fixes the byte order whatever the machine's own: 0x12345678 is stored as 78 56 34
    // 12, which ReadDwordValue puts together again.
    uint8_t bytes[4];
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<uint8_t>(value >> (8 * i));
    return Stored(RegSetValueEx(key_, name, 0, REG_DWORD, bytes, 4));
}

bool TVXRegistry::WriteBool(const char* name, bool value) {
    return WriteDword(name, value ? 1u : 0u);
}

bool TVXRegistry::WriteBinary(const char* name, const unsigned char* data, uint32_t size) {
    return Stored(RegSetValueEx(key_, name, 0, REG_BINARY, data, size));
}

bool TVXRegistry::WriteQword(const char* name, uint64_t value) {
    // A std::string can't be built from a null pointer, so a null name counts as empty.
    const std::string base = name ? name : "";
    // The high half goes first, and the low half is not tried if that fails. The value
    // 0x0000000500000007 becomes 5 under "_hi" and 7 under "_lo".
    return WriteDword((base + "_hi").c_str(), static_cast<uint32_t>(value >> 32)) &&
           WriteDword((base + "_lo").c_str(), static_cast<uint32_t>(value));
}

TVXString& TVXRegistry::ReadString(const char* name, TVXString& out, const char* defaultText) {
    uint32_t size = 0;
    // The first call only learns the size. If either call fails, the default is used, and
    // LastResult is what tells it from stored text; ReadText in the registry forms relies on that.
    if (Stored(RegQueryValueEx(key_, name, nullptr, nullptr, nullptr, &size))) {
        // One byte more than the data, so that text stored without its zero still ends.
        std::unique_ptr<char[]> text(new char[size + 1]());
        // The room offered leaves out the extra byte, so the call can't overwrite the final zero.
        uint32_t room = size;
        if (Stored(RegQueryValueEx(key_, name, nullptr, nullptr, reinterpret_cast<uint8_t*>(text.get()),
                                   &room))) {
            out = text.get();
            return out;
        }
    }
    out = defaultText ? defaultText : "";
    return out;
}

// A value of at most 4 bytes, zero-extended.
bool TVXRegistry::ReadDwordValue(const char* name, uint32_t& value) {
    // Zeroed because a shorter value fills only the first bytes: stored bytes 34 12 read as
    // 0x1234. A value longer than 4 bytes fails the call and leaves the caller's variable
    // untouched.
    uint8_t bytes[4] = {0, 0, 0, 0};
    uint32_t size = sizeof bytes;
    if (!Stored(RegQueryValueEx(key_, name, nullptr, nullptr, bytes, &size))) return false;
    value = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
            static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    return true;
}

uint32_t TVXRegistry::ReadDword(const char* name, uint32_t defaultValue) {
    uint32_t value = 0;
    return ReadDwordValue(name, value) ? value : defaultValue;
}

bool TVXRegistry::ReadBool(const char* name, bool defaultValue) {
    uint32_t value = 0;
    return ReadDwordValue(name, value) ? value != 0 : defaultValue;
}

uint64_t TVXRegistry::ReadQword(const char* name, uint64_t defaultValue) {
    const std::string base = name ? name : "";
    uint32_t hi = 0, lo = 0;
    // Both halves are needed; one alone gives the default, not half a number.
    if (!ReadDwordValue((base + "_hi").c_str(), hi) || !ReadDwordValue((base + "_lo").c_str(), lo))
        return defaultValue;
    return static_cast<uint64_t>(hi) << 32 | lo;
}

unsigned char* TVXRegistry::ReadBinary(const char* name, unsigned char*& buffer, uint32_t& size) {
    if (!buffer && size == 0) {
        uint32_t needed = 0;
        if (!Stored(RegQueryValueEx(key_, name, nullptr, nullptr, nullptr, &needed))) return nullptr;
        // The buffer goes out through the reference, so the caller has it to free even when the
        // read below fails.
        buffer = new unsigned char[needed ? needed : 1];
        size = needed;
    } else if (!buffer) {
        // A size without a buffer is refused before any registry call, so the code is set by hand.
        lastResult_ = ERROR_INVALID_PARAMETER;
        return nullptr;
    }
    // A buffer of no bytes is still a buffer: a value without data reads into it.
    uint32_t room = size;
    if (!Stored(RegQueryValueEx(key_, name, nullptr, nullptr, buffer, &room))) {
        // For a buffer that is too small, the registry call reports the size needed, and the
        // caller gets it here.
        size = room;
        return nullptr;
    }
    size = room;
    return buffer;
}

bool TVXRegistry::CreateSecurityAttributes() {
    // Keys are their owner's alone, like the hive file that holds them; there is no access list that
    // could let other users in, so nothing is prepared.
    return true;
}

void TVXRegistry::SetSecurityAttributes(SECURITY_ATTRIBUTES* attributes) {
    // Deletes only attributes marked as made by the object. Clearing the mark below keeps the
    // destructor off the caller's, which must live as long as CreateKey or SaveKey may use them.
    if (madeAttributes_) delete attributes_;
    attributes_ = attributes;
    madeAttributes_ = false;
}

bool TVXRegistry::SetKeySecurity(HKEY root, const TVXString& subkey) {
    HKEY key = nullptr;
    // Uses the rights from SetAccess, unlike KeyExists, so the same subkey can pass one check and
    // fail the other.
    if (!Stored(RegOpenKeyEx(root, subkey.c_str(), 0, access_, &key))) return false;
    RegCloseKey(key);
    return true;
}

void TVXRegistry::MoveKey(const TVXString&, const TVXString&, bool) {}

void TVXRegistry::GetKeyNames(TVXString*&) {}

void TVXRegistry::GetKeyValues(TVXString*&) {}
