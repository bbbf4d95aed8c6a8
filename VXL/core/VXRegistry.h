#pragma once
// TVXRegistry: the library's access to the registry. One object holds at most one open key, the
// rights with which it opens and creates keys, and the result code of its last registry call. No
// operation raises: failures answer false (readers their default) and leave the code in LastResult.
//
// Keys live in the registry of platform/registry, where a key is as readable and writable as its
// hive file (the owner's alone): the security operations prepare no access lists and widen nothing.

#include "Registry.h"
#include "VXString.h"

#include <cstdint>

// What GetKeyInfo tells about the held key.
struct registry_info {
    uint32_t subkeys;
    uint32_t maxSubkeyLength;
    uint32_t values;
    uint32_t maxValueNameLength;
    uint32_t maxValueSize;
    FILETIME lastWrite;
};

class TVXRegistry {
public:
    TVXRegistry();
    // Closes a key still held (nobody else can reach its handle).
    ~TVXRegistry();
    TVXRegistry(const TVXRegistry&) = delete;
    TVXRegistry& operator=(const TVXRegistry&) = delete;

    // The library's access flags: 0x001 create link, 0x002 create subkey, 0x004 enumerate,
    // 0x008 execute, 0x010 notify, 0x020 query, 0x040 set, 0x100 and 0x400 all, 0x200 read.
    void SetAccess(uint32_t flags);
    uint32_t GetAccess() const;

    // Opens subkey of root; when that fails and create is set, creates it.
    bool OpenKey(HKEY root, const TVXString& subkey, bool create);
    bool CreateKey(HKEY root, const TVXString& subkey);
    bool CloseKey();
    // Closes the given handle; clears the open flag as CloseKey() does.
    bool CloseKey(HKEY key);
    bool DeleteKey(HKEY root, const TVXString& subkey);
    // Whether subkey can be opened for reading; the held key stays as it is.
    bool KeyExists(HKEY root, const TVXString& subkey);
    // No remote registry and no hive files here: these answer false.
    bool RegistryConnect(const TVXString& machine, HKEY root);
    bool LoadKey(const TVXString& subkey, const char* file);
    bool UnLoadKey(const TVXString& subkey);
    bool SaveKey(const char* file);
    bool ReplaceKey(const TVXString& subkey, const char* newFile, const char* oldFile);
    bool RestoreKey(const char* file);
    bool GetKeyInfo(registry_info& info);
    bool HasSubkeys();

    // Values of the held key.
    bool DeleteValue(const TVXString& name);
    bool ValueExists(const TVXString& name);
    // The stored type code, 0xFFFFFFFF when no key is open or the value is missing.
    uint32_t GetValueType(const TVXString& name);
    bool WriteString(const char* name, const TVXString& value);
    bool WriteDword(const char* name, uint32_t value);
    bool WriteBool(const char* name, bool value);
    bool WriteBinary(const char* name, const unsigned char* data, uint32_t size);
    // As two 32-bit values name + "_hi" and name + "_lo".
    bool WriteQword(const char* name, uint64_t value);
    // The readers do not check the stored type.
    TVXString& ReadString(const char* name, TVXString& out, const char* defaultText);
    uint32_t ReadDword(const char* name, uint32_t defaultValue);
    bool ReadBool(const char* name, bool defaultValue);
    uint64_t ReadQword(const char* name, uint64_t defaultValue);
    // With buffer and size both zero, allocates a buffer of the data's size (new[]; the caller frees
    // it with delete[], also after a failure); otherwise reads into buffer of size bytes. Answers the
    // buffer (size then holds the data's size) or null.
    unsigned char* ReadBinary(const char* name, unsigned char*& buffer, uint32_t& size);

    // There are no access lists to prepare: true, and no attributes.
    bool CreateSecurityAttributes();
    // The caller's attributes (they stay the caller's), passed on when keys are created.
    void SetSecurityAttributes(SECURITY_ATTRIBUTES* attributes);
    SECURITY_ATTRIBUTES* GetSecurityAttributes() const { return attributes_; }
    // Changes no access: true when subkey can be opened with the access, as a check that it is there.
    bool SetKeySecurity(HKEY root, const TVXString& subkey);

    // Part of the interface; they do nothing.
    void MoveKey(const TVXString& source, const TVXString& target, bool flag);
    void GetKeyNames(TVXString*& names);
    void GetKeyValues(TVXString*& values);

    // The result code of the last registry call (0 = success).
    int32_t LastResult() const { return lastResult_; }
    bool IsOpen() const { return open_; }

private:
    bool Stored(int32_t result) {
        lastResult_ = result;
        return result == ERROR_SUCCESS;
    }
    void Hold(HKEY key);
    bool ReadDwordValue(const char* name, uint32_t& value);

    HKEY key_;
    bool open_;
    bool madeAttributes_;
    int32_t lastResult_;
    uint32_t access_;
    SECURITY_ATTRIBUTES* attributes_;
    void* descriptor_;
};
