#pragma once
// Messages of a whole export collected by element path ("label|section") and written as the
// grouped text that the exporter returns as its errors or warnings.

#include <map>
#include <memory>
#include <string>
#include <vector>

class TVXString;

namespace XSD {

class HalvernLog {
public:
    struct HalvernElement {
        std::string path;
        std::string message;
    };
    // Section (or path) → text, in byte order; equal keys keep the order added.
    using Kontajner = std::multimap<std::string, std::string>;

    HalvernLog() = default;
    HalvernLog(const HalvernLog& other);
    HalvernLog& operator=(const HalvernLog& other);
    ~HalvernLog();

    void Add(const std::string& path, const std::string& message);
    void Add(const std::string& path);
    // Keeps a deep copy of the child; the child stays the caller's.
    void Add(const std::string& path, const HalvernLog& child);
    void ClearLog();
    int StorageSize() const { return static_cast<int>(entries_.size()); }
    // A log with child logs writes only its children.
    void GenerateOutput(TVXString& out) const;

    void CreateHlaskyKontajner(Kontajner& groups) const;
    void _ProceedHlaskyKontajner(const Kontajner& groups, std::string& out) const;
    void _GenerateWarningsOutput(std::string& out) const;
    // The log holds exactly one entry, and that entry has the given path.
    bool _HasWarningPath(const std::string& path) const;
    void _RecopyHlaskyKontajner(Kontajner& destination, const Kontajner& source) const;

private:
    std::vector<HalvernElement> entries_;
    std::multimap<std::string, std::unique_ptr<HalvernLog>> children_;
};

} // namespace XSD
