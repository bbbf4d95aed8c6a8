#pragma once
// A small registry in the manner of Win32: the hives HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE, keys
// holding typed values and subkeys, opened through handles, every call answering a Win32 result code.
// Plain C++ (no Qt), so that every program of the system, the lexicon server among them, can use it.
//
// Names are cp1250 bytes, compared without regard to case; subkeys and values are enumerated in the
// order of their names without regard to case. Key paths separate their names with '\'.
//
// Each hive is one file, read again whenever another process has replaced it:
//   with TRX_ROOT set      $TRX_ROOT/registry/HKEY_CURRENT_USER.hive, .../HKEY_LOCAL_MACHINE.hive
//                          (the folder is created on demand)
//   without it             HKEY_CURRENT_USER: $XDG_CONFIG_HOME (else ~/.config)/tamvaronix/registry
//                          HKEY_LOCAL_MACHINE: /var/lib/tamvaronix/registry, made by the install step;
//                          while it is missing the hive is empty and cannot be written
// A write takes an exclusive flock on "<hive>.lock", reads the hive again, writes the whole new hive
// beside the old one, syncs it and renames it over the old one: a reader sees either hive, never a
// half-written one, and concurrent writers keep each other's changes. New files get mode 0600 and new
// folders 0700; a rewritten hive keeps the read bits of the file it replaces (at most 0644), so an
// install step can make the machine hive readable for every user. A damaged hive file reads as an
// empty hive; the next write keeps the damaged file as "<hive>.damaged" and starts a new one.
//
// Security descriptors are not kept: every key is as readable and writable as its hive file.

#include <cstdint>
#include <string>

struct TRegistryKey;
// A key handle. The predefined ones below need not (and cannot) be closed.
using HKEY = TRegistryKey*;

#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000001u)))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000002u)))

// Result codes (Win32 values).
constexpr int32_t ERROR_SUCCESS = 0;
constexpr int32_t ERROR_FILE_NOT_FOUND = 2;
constexpr int32_t ERROR_ACCESS_DENIED = 5;
constexpr int32_t ERROR_INVALID_HANDLE = 6;
constexpr int32_t ERROR_NOT_SUPPORTED = 50;
constexpr int32_t ERROR_BAD_NETPATH = 53;
constexpr int32_t ERROR_INVALID_PARAMETER = 87;
constexpr int32_t ERROR_BAD_PATHNAME = 161;
constexpr int32_t ERROR_MORE_DATA = 234;
constexpr int32_t ERROR_NO_MORE_ITEMS = 259;
constexpr int32_t ERROR_REGISTRY_QUOTA_LIMIT = 613;
constexpr int32_t ERROR_REGISTRY_CORRUPT = 1015;
constexpr int32_t ERROR_REGISTRY_IO_FAILED = 1016;
constexpr int32_t ERROR_KEY_DELETED = 1018;

// Value types.
constexpr uint32_t REG_NONE = 0;
constexpr uint32_t REG_SZ = 1;
constexpr uint32_t REG_EXPAND_SZ = 2;
constexpr uint32_t REG_BINARY = 3;
constexpr uint32_t REG_DWORD = 4;
constexpr uint32_t REG_DWORD_BIG_ENDIAN = 5;
constexpr uint32_t REG_LINK = 6;
constexpr uint32_t REG_MULTI_SZ = 7;
constexpr uint32_t REG_QWORD = 11;

// Access rights.
constexpr uint32_t KEY_QUERY_VALUE = 0x0001;
constexpr uint32_t KEY_SET_VALUE = 0x0002;
constexpr uint32_t KEY_CREATE_SUB_KEY = 0x0004;
constexpr uint32_t KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr uint32_t KEY_NOTIFY = 0x0010;
constexpr uint32_t KEY_CREATE_LINK = 0x0020;
constexpr uint32_t REG_DELETE = 0x10000;
constexpr uint32_t REG_READ_CONTROL = 0x20000;
constexpr uint32_t REG_WRITE_DAC = 0x40000;
constexpr uint32_t REG_WRITE_OWNER = 0x80000;
constexpr uint32_t KEY_READ = 0x20019;
constexpr uint32_t KEY_WRITE = 0x20006;
constexpr uint32_t KEY_EXECUTE = 0x20019;
constexpr uint32_t KEY_ALL_ACCESS = 0xF003F;

// Options and dispositions of RegCreateKeyEx.
constexpr uint32_t REG_OPTION_NON_VOLATILE = 0;
constexpr uint32_t REG_OPTION_VOLATILE = 1;
constexpr uint32_t REG_CREATED_NEW_KEY = 1;
constexpr uint32_t REG_OPENED_EXISTING_KEY = 2;

// 100-nanosecond intervals since 1 January 1601 (UTC).
struct FILETIME {
    uint32_t dwLowDateTime;
    uint32_t dwHighDateTime;
};

struct SECURITY_ATTRIBUTES {
    uint32_t nLength;
    void* lpSecurityDescriptor;
    int32_t bInheritHandle;
};

// Opens subKey of key ("" or null: key itself, in a new handle).
int32_t RegOpenKeyEx(HKEY key, const char* subKey, uint32_t options, uint32_t access, HKEY* result);
// Opens subKey, creating it and any missing keys on its path. className, options and security are
// accepted and not kept; disposition (optional) says whether the key was new.
int32_t RegCreateKeyEx(HKEY key, const char* subKey, uint32_t reserved, const char* className,
                       uint32_t options, uint32_t access, const SECURITY_ATTRIBUTES* security, HKEY* result,
                       uint32_t* disposition);
int32_t RegCloseKey(HKEY key);
// Deletes subKey (""/null: the key itself), which must have no subkeys (ERROR_ACCESS_DENIED).
int32_t RegDeleteKey(HKEY key, const char* subKey);
// Deletes subKey with everything below it.
int32_t RegDeleteTree(HKEY key, const char* subKey);

// size: in, the room in data; out, the size of the stored data. A null data asks for the size only;
// too little room gives ERROR_MORE_DATA with the size needed. null name: the key's default value.
int32_t RegQueryValueEx(HKEY key, const char* name, uint32_t* reserved, uint32_t* type, uint8_t* data,
                        uint32_t* size);
int32_t RegSetValueEx(HKEY key, const char* name, uint32_t reserved, uint32_t type, const uint8_t* data,
                      uint32_t size);
int32_t RegDeleteValue(HKEY key, const char* name);

// nameSize: in, the room in name (characters with the closing zero); out, the name's length.
int32_t RegEnumKeyEx(HKEY key, uint32_t index, char* name, uint32_t* nameSize, uint32_t* reserved,
                     char* className, uint32_t* classSize, FILETIME* lastWrite);
int32_t RegEnumValue(HKEY key, uint32_t index, char* name, uint32_t* nameSize, uint32_t* reserved,
                     uint32_t* type, uint8_t* data, uint32_t* dataSize);
// Every pointer optional. Lengths of names are in characters without the closing zero.
int32_t RegQueryInfoKey(HKEY key, char* className, uint32_t* classSize, uint32_t* reserved, uint32_t* subKeys,
                        uint32_t* maxSubKeyLen, uint32_t* maxClassLen, uint32_t* values,
                        uint32_t* maxValueNameLen, uint32_t* maxValueLen, uint32_t* securityDescriptorSize,
                        FILETIME* lastWrite);
// Every value is on disk once its call returns.
int32_t RegFlushKey(HKEY key);

// No remote registry and no hive files of the Win32 kind: these answer failure.
int32_t RegConnectRegistry(const char* machine, HKEY key, HKEY* result);
int32_t RegLoadKey(HKEY key, const char* subKey, const char* file);
int32_t RegUnLoadKey(HKEY key, const char* subKey);
int32_t RegSaveKey(HKEY key, const char* file, const SECURITY_ATTRIBUTES* security);
int32_t RegReplaceKey(HKEY key, const char* subKey, const char* newFile, const char* oldFile);
int32_t RegRestoreKey(HKEY key, const char* file, uint32_t flags);

namespace platform {

// The hive file of a predefined key ("" for other handles), by the layout above.
std::string RegistryHivePath(HKEY hive);

// Compares cp1250 names as the registry does: -1, 0 or 1.
int RegistryCompareNames(const std::string& a, const std::string& b);

} // namespace platform
