/*
 * Gathers messages by element path and writes them as one text grouped by section. A log holds its
 * own entries and child logs, each child an owned deep copy, so later changes to the caller's log
 * do not reach it. GenerateOutput takes a log without children through CreateHlaskyKontajner,
 * which sorts the texts by section, and _ProceedHlaskyKontajner, which prints them. With children,
 * _GenerateWarningsOutput chooses a form for each child.
 */
#include "XsdHalvernLog.h"

#include "VXString.h"
#include "XsdDefs.h"

namespace XSD {

namespace {

// label and section of a path; the section is empty without a "|".
void SplitPath(const std::string& path, std::string& label, std::string& section) {
    TVXString l, s;
    XSD::ExtractHlaska(path.c_str(), l, s);
    label = l.c_str();
    section = s.c_str();
}

} // namespace

// The children sit behind unique_ptr, which cannot be copied, so each is cloned through this same
// constructor, down to the last level.
HalvernLog::HalvernLog(const HalvernLog& other) : entries_(other.entries_) {
    for (const auto& [path, child] : other.children_)
        children_.emplace(path, std::make_unique<HalvernLog>(*child));
}

// The copy is complete before anything here is replaced, so a failed allocation leaves this log as
// it was, and other may even be one of its own children.
HalvernLog& HalvernLog::operator=(const HalvernLog& other) {
    if (this != &other) {
        HalvernLog copy(other);
        entries_ = std::move(copy.entries_);
        children_ = std::move(copy.children_);
    }
    return *this;
}

HalvernLog::~HalvernLog() {
    ClearLog();
}

void HalvernLog::Add(const std::string& path, const std::string& message) {
    entries_.push_back({path, message});
}

void HalvernLog::Add(const std::string& path) {
    Add(path, std::string());
}

void HalvernLog::Add(const std::string& path, const HalvernLog& child) {
    children_.emplace(path, std::make_unique<HalvernLog>(child));
}

void HalvernLog::ClearLog() {
    entries_.clear();
    children_.clear();
}

void HalvernLog::CreateHlaskyKontajner(Kontajner& groups) const {
    groups.clear();
    for (const HalvernElement& e : entries_) {
        std::string label, section;
        SplitPath(e.path, label, section);
        std::string text = label;
        if (!e.message.empty()) text += " - " + e.message;
        groups.emplace(section, text);
    }
}

void HalvernLog::_ProceedHlaskyKontajner(const Kontajner& groups, std::string& out) const {
    // current starts empty and the multimap puts the empty section first, so texts without a
    // section come before the first heading and get none.
    std::string current;
    for (const auto& [section, text] : groups) {
        if (section != current) {
            out += "***" + section + "***\n";
            current = section;
        }
        out += "  #" + text + "\n";
    }
}

void HalvernLog::_GenerateWarningsOutput(std::string& out) const {
    Kontajner common;
    for (const auto& [path, child] : children_) {
        // A child whose sole entry repeats its own path gets no block; its line goes to common,
        // which is printed after the others with one heading per section.
        if (child->_HasWarningPath(path)) {
            Kontajner own;
            child->CreateHlaskyKontajner(own);
            _RecopyHlaskyKontajner(common, own);
            continue;
        }
        std::string label, section;
        SplitPath(path, label, section);
        if (child->StorageSize() > 0) {
            out += " \n----Element " + label + " ------\n";
            Kontajner own;
            child->CreateHlaskyKontajner(own);
            _ProceedHlaskyKontajner(own, out);
            out += "----------------\n \n";
        } else if (section.empty()) {
            out += "#Element " + label + "\n";
        } else {
            out += "***" + section + "***\n  #Element " + label + "\n";
        }
    }
    _ProceedHlaskyKontajner(common, out);
}

bool HalvernLog::_HasWarningPath(const std::string& path) const {
    return entries_.size() == 1 && entries_.front().path == path;
}

void HalvernLog::_RecopyHlaskyKontajner(Kontajner& destination, const Kontajner& source) const {
    for (const auto& pair : source)
        destination.insert(pair);
}

void HalvernLog::GenerateOutput(TVXString& out) const {
    std::string text;
    if (children_.empty()) {
        Kontajner groups;
        CreateHlaskyKontajner(groups);
        _ProceedHlaskyKontajner(groups, text);
    } else {
        _GenerateWarningsOutput(text);
    }
    out = text.c_str();
}

} // namespace XSD
