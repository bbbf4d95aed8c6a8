/*
 * Splits a file into lines, each a text and its line end, and answers lookups by scanning those
 * lines again, with no index that could go stale. Range finds a section's header and the end of
 * its lines, and Entry splits one line into ident and value. The reading methods and WriteString
 * share the two, so they agree on what counts as an entry. Changes stay in memory until UpdateFile
 * saves the joined lines.
 */
#include "VXMemIniFile.h"

#include "VXPath.h"
#include "VXStream.h"

#include <fstream>
#include <iterator>
#include <strings.h>

namespace {

std::string Trimmed(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t'))
        --e;
    return s.substr(b, e - b);
}

bool SameName(const std::string& a, const char* b) {
    return ::strcasecmp(a.c_str(), b) == 0;
}

// The name of a section header line, false for any other line.
bool Header(const std::string& text, std::string& name) {
    const std::string t = Trimmed(text);
    if (t.empty() || t[0] != '[') return false;
    // The first ']' closes the name and text behind it is ignored, so "[ Main ] x" gives "Main".
    const size_t close = t.find(']');
    if (close == std::string::npos) return false;
    name = Trimmed(t.substr(1, close - 1));
    return true;
}

} // namespace

TVXMemIniFile::TVXMemIniFile(const TVXString& path) : path_(path) {
    std::ifstream in(NativePath(path), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A line ends at CR LF, LF or a lone CR; each end is kept as it was.
    size_t pos = 0;
    // A line end in the last bytes adds no empty line after it, as pos then equals the size.
    // "a\r\nb" gives two lines, the second with an empty end.
    while (pos < bytes.size()) {
        const size_t end = bytes.find_first_of("\r\n", pos);
        Line line;
        if (end == std::string::npos) {
            line.text = bytes.substr(pos);
            pos = bytes.size();
        } else {
            line.text = bytes.substr(pos, end - pos);
            // For a CR in the last byte, compare sees one character only, so the length is 1 and
            // pos does not pass the size.
            const size_t length = bytes.compare(end, 2, "\r\n") == 0 ? 2 : 1;
            line.end = bytes.substr(end, length);
            pos = end + length;
        }
        lines_.push_back(std::move(line));
    }
}

// Splits at the first '=', so "a = b=c" gives ident "a" and value "b=c". On false, ident and value
// are left unchanged.
bool TVXMemIniFile::Entry(const std::string& text, std::string& ident, std::string& value) {
    const std::string t = Trimmed(text);
    if (t.empty() || t[0] == ';' || t[0] == '[') return false;
    const size_t eq = t.find('=');
    if (eq == std::string::npos) return false;
    ident = Trimmed(t.substr(0, eq));
    value = Trimmed(t.substr(eq + 1));
    return true;
}

// Stops at the first header that matches; a later section of the same name is not seen through it.
// The entries lie from header + 1 up to, but not including, last.
bool TVXMemIniFile::Range(const char* section, size_t& header, size_t& last) const {
    std::string name;
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (!Header(lines_[i].text, name) || !SameName(name, section)) continue;
        header = i;
        last = i + 1;
        while (last < lines_.size() && !Header(lines_[last].text, name))
            ++last;
        return true;
    }
    return false;
}

bool TVXMemIniFile::SectionExists(const char* section) const {
    size_t h = 0, l = 0;
    return Range(section, h, l);
}

std::vector<TVXString> TVXMemIniFile::ReadSections() const {
    std::vector<TVXString> names;
    std::string name;
    for (const Line& line : lines_)
        if (Header(line.text, name)) names.emplace_back(name.c_str());
    return names;
}

std::vector<TVXString> TVXMemIniFile::ReadSection(const char* section) const {
    std::vector<TVXString> idents;
    size_t h = 0, last = 0;
    if (!Range(section, h, last)) return idents;
    std::string ident, value;
    for (size_t i = h + 1; i < last; ++i)
        if (Entry(lines_[i].text, ident, value)) idents.emplace_back(ident.c_str());
    return idents;
}

// Each line is rebuilt from its trimmed parts, so "a = 1" comes out as "a=1".
std::vector<TVXString> TVXMemIniFile::ReadSectionValues(const char* section) const {
    std::vector<TVXString> values;
    size_t h = 0, last = 0;
    if (!Range(section, h, last)) return values;
    std::string ident, value;
    for (size_t i = h + 1; i < last; ++i)
        if (Entry(lines_[i].text, ident, value)) values.emplace_back((ident + "=" + value).c_str());
    return values;
}

bool TVXMemIniFile::ValueExists(const char* section, const char* ident) const {
    size_t h = 0, last = 0;
    if (!Range(section, h, last)) return false;
    std::string id, value;
    for (size_t i = h + 1; i < last; ++i)
        if (Entry(lines_[i].text, id, value) && SameName(id, ident)) return true;
    return false;
}

// The first matching ident wins. One stored with nothing after its '=' answers an empty string,
// not def.
TVXString TVXMemIniFile::ReadString(const char* section, const char* ident, const TVXString& def) const {
    size_t h = 0, last = 0;
    if (!Range(section, h, last)) return def;
    std::string id, value;
    for (size_t i = h + 1; i < last; ++i)
        if (Entry(lines_[i].text, id, value) && SameName(id, ident)) return TVXString(value.c_str());
    return def;
}

void TVXMemIniFile::WriteString(const char* section, const char* ident, const TVXString& value) {
    const std::string text = std::string(ident) + "=" + value.c_str();
    // A last line without its end gets one before anything follows it.
    auto endLast = [this] {
        if (!lines_.empty() && lines_.back().end.empty()) lines_.back().end = "\r\n";
    };
    size_t h = 0, last = 0;
    if (!Range(section, h, last)) {
        endLast();
        lines_.push_back({std::string("[") + section + "]", "\r\n"});
        lines_.push_back({text, "\r\n"});
        return;
    }
    std::string id, v;
    // Ends up behind the section's last line that is not blank, so blank lines before the next
    // header stay below the new entry. With "[A]", "x=1", "" and "[B]", insert becomes 2. A
    // section without such lines takes the entry right under its header.
    size_t insert = h + 1;
    for (size_t i = h + 1; i < last; ++i) {
        if (Entry(lines_[i].text, id, v) && SameName(id, ident)) {
            // The line end stays as it was, but indentation and spaces around '=' are replaced
            // too.
            lines_[i].text = text;
            return;
        }
        if (!Trimmed(lines_[i].text).empty()) insert = i + 1;
    }
    // Only an insertion at the very end can follow a line without an end; without this the two
    // texts would run together.
    if (insert == lines_.size()) endLast();
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insert), Line{text, "\r\n"});
}

// Repeats until no header matches, so sections that share the name all go. Comments up to the next
// header go with them.
void TVXMemIniFile::EraseSection(const char* section) {
    size_t h = 0, last = 0;
    while (Range(section, h, last))
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(h),
                     lines_.begin() + static_cast<std::ptrdiff_t>(last));
}

std::string TVXMemIniFile::Bytes() const {
    std::string out;
    for (const Line& line : lines_)
        out += line.text + line.end;
    return out;
}

void TVXMemIniFile::UpdateFile() const {
    const std::string bytes = Bytes();
    SaveBytesReplacing(path_, bytes.data(), bytes.size());
}
