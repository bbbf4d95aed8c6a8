/*
 * Parses an INI file once, in the constructor, into sections of trimmed key and value texts, and
 * answers lookups from that memory. Find does the search for the readers, which turn its result
 * into a text, a number or a truth value, or fall back to the caller's default. The writer holds
 * nothing but its stream, so sections and values appear in call order.
 */
#include "VXIniFile.h"

#include "VXPath.h"
#include "VXStream.h"

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <strings.h>

namespace {

std::string Trimmed(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r'))
        --e;
    return s.substr(b, e - b);
}

bool SameName(const std::string& a, const char* b) {
    return ::strcasecmp(a.c_str(), b) == 0;
}

} // namespace

TVXIniFile::TVXIniFile(const TVXString& path) {
    std::ifstream in(NativePath(path), std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        line = Trimmed(line);
        // A ';' starts a comment only at the front of a line; further on it stays part of the
        // value.
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            const size_t close = line.find(']');
            if (close == std::string::npos) continue;
            sections_.push_back({Trimmed(line.substr(1, close - 1)), {}});
            continue;
        }
        // The first '=' splits, so "a=b=c" gives key "a" and value "b=c". Pairs ahead of the first
        // section header are dropped.
        const size_t eq = line.find('=');
        if (eq == std::string::npos || sections_.empty()) continue;
        sections_.back().values.emplace_back(Trimmed(line.substr(0, eq)), Trimmed(line.substr(eq + 1)));
    }
}

// The first match in file order wins, but a later section of the same name is still searched when
// the earlier one lacks the key. The result points into sections_.
const std::string* TVXIniFile::Find(const char* section, const char* key) const {
    for (const Section& s : sections_) {
        if (!SameName(s.name, section)) continue;
        for (const auto& [k, v] : s.values)
            if (SameName(k, key)) return &v;
    }
    return nullptr;
}

bool TVXIniFile::ValueExists(const char* section, const char* key) const {
    return Find(section, key) != nullptr;
}

// A key present with an empty value gives the empty text, not def.
TVXString TVXIniFile::ReadString(const char* section, const char* key, const TVXString& def) const {
    const std::string* v = Find(section, key);
    return v ? TVXString(v->c_str()) : def;
}

int32_t TVXIniFile::ReadInteger(const char* section, const char* key, int32_t def) const {
    const std::string* v = Find(section, key);
    if (!v || v->empty()) return def;
    const bool hex = v->size() > 2 && (*v)[0] == '0' && ((*v)[1] == 'x' || (*v)[1] == 'X');
    char* end = nullptr;
    errno = 0;
    // Base 16 starts past the "0x"; 0xFFFFFFFF is accepted and becomes -1 in the cast below. Text
    // left over, as in "12 px", gives the default.
    const long long n = std::strtoll(v->c_str() + (hex ? 2 : 0), &end, hex ? 16 : 10);
    if (errno != 0 || *end != '\0' || end == v->c_str() || n < INT32_MIN ||
        n > (hex ? UINT32_MAX : INT32_MAX))
        return def;
    return static_cast<int32_t>(n);
}

bool TVXIniFile::ReadBool(const char* section, const char* key, bool def) const {
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

TVXString TVXIniFile::SectionName(size_t index) const {
    return index < sections_.size() ? TVXString(sections_[index].name.c_str()) : TVXString();
}

std::vector<std::pair<TVXString, TVXString>> TVXIniFile::SectionValues(size_t index) const {
    std::vector<std::pair<TVXString, TVXString>> values;
    if (index >= sections_.size()) return values;
    for (const auto& [k, v] : sections_[index].values)
        values.emplace_back(TVXString(k.c_str()), TVXString(v.c_str()));
    return values;
}

void TVXIniWriter::Line(const TVXString& text) {
    stream_.WriteBuffer(text.c_str(), text.Length());
    stream_.WriteBuffer("\r\n", 2);
}

void TVXIniWriter::Section(const TVXString& name) {
    Line(TVXString("[") + name + "]");
}

void TVXIniWriter::Value(const TVXString& key, const TVXString& value) {
    Line(key + "=" + value);
}
