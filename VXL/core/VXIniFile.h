#pragma once
// TVXIniFile: reads a Windows INI file as the library's INI object does. Section and key names
// are compared without regard to case; values are cp1250 bytes as stored; a missing or unreadable
// file reads as empty. Lines may end in CR LF or LF.

#include "VXString.h"

#include <cstddef>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class TVXIniFile {
public:
    explicit TVXIniFile(const TVXString& path);

    bool ValueExists(const char* section, const char* key) const;
    TVXString ReadString(const char* section, const char* key, const TVXString& def) const;
    // Decimal or 0x hexadecimal; anything else gives the default.
    int32_t ReadInteger(const char* section, const char* key, int32_t def) const;
    // A number: 0 is false, any other true; anything else gives the default.
    bool ReadBool(const char* section, const char* key, bool def) const;

    // The sections in file order (a name may come twice), each with its pairs in file order.
    size_t SectionCount() const { return sections_.size(); }
    TVXString SectionName(size_t index) const;
    std::vector<std::pair<TVXString, TVXString>> SectionValues(size_t index) const;

private:
    struct Section {
        std::string name;
        std::vector<std::pair<std::string, std::string>> values;
    };
    const std::string* Find(const char* section, const char* key) const;
    std::vector<Section> sections_;
};

class TStream;

// Writes the INI form to a stream: the bytes as given, each line ending in CR LF.
class TVXIniWriter {
public:
    explicit TVXIniWriter(TStream& stream) : stream_(stream) {}
    void Section(const TVXString& name);
    void Value(const TVXString& key, const TVXString& value);

private:
    void Line(const TVXString& text);
    TStream& stream_;
};
