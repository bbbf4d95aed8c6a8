#pragma once
// TVXMemIniFile: an INI document held in memory and written back on request. Sections and idents
// keep their file order, names compare without regard to case, values stay cp1250 bytes. Lines
// that a write does not touch (comments, blank lines, their line ends) are kept byte for byte;
// new lines end in CR LF.

#include "VXString.h"

#include <string>
#include <vector>

class TVXMemIniFile {
public:
    // An empty document for a file that does not exist or cannot be read.
    explicit TVXMemIniFile(const TVXString& path);

    const TVXString& FileName() const { return path_; }
    bool SectionExists(const char* section) const;
    // The section names in file order.
    std::vector<TVXString> ReadSections() const;
    // The idents of a section, in file order.
    std::vector<TVXString> ReadSection(const char* section) const;
    // The lines "ident=value" of a section, in file order.
    std::vector<TVXString> ReadSectionValues(const char* section) const;
    bool ValueExists(const char* section, const char* ident) const;
    TVXString ReadString(const char* section, const char* ident, const TVXString& def) const;
    // Replaces the value of an ident in place, else adds the line at the end of its section (a
    // missing section is added at the end of the document).
    void WriteString(const char* section, const char* ident, const TVXString& value);
    void EraseSection(const char* section);
    // The whole document as file bytes.
    std::string Bytes() const;
    // Writes the document to its file beside and renamed over (EVXException on failure).
    void UpdateFile() const;

private:
    struct Line {
        std::string text; // without its line end
        std::string end;  // "\r\n", "\n" or "" for a last line without one
    };
    // The range [first, last) of the section's lines after its header; false when missing.
    bool Range(const char* section, size_t& header, size_t& last) const;
    static bool Entry(const std::string& text, std::string& ident, std::string& value);

    TVXString path_;
    std::vector<Line> lines_;
};
