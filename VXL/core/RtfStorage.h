#pragma once
// The rich-text storage that records own: it keeps the RTF text of a rich value exactly as given.
// Its stream form is a 32-bit byte count followed by the RTF bytes. Reading, writing and showing
// the RTF itself is the business of the rich-text module.

#include <cstdint>
#include <string>

class TStream;

class TWPRtfStorage {
public:
    TWPRtfStorage() = default;
    TWPRtfStorage(const TWPRtfStorage&) = default;
    TWPRtfStorage& operator=(const TWPRtfStorage&) = default;

    void Clear() { rtf_.clear(); }
    bool IsEmpty() const { return rtf_.empty(); }
    // The RTF text (cp1250/ASCII bytes as RTF has them).
    const std::string& RtfText() const { return rtf_; }
    void SetRtfText(std::string rtf) { rtf_ = std::move(rtf); }

    void SaveToStream(TStream* stream) const;
    // The format name is accepted for the callers' sake; the storage recognises its own form.
    void LoadFromStream(TStream* stream, const char* formatName = "");

    bool operator==(const TWPRtfStorage& other) const { return rtf_ == other.rtf_; }

private:
    std::string rtf_;
};
