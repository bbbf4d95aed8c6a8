/*
 * Parses version texts, formats them and orders versions. The parser reads three numbers and an
 * optional quoted tag with a sub-number; the formatter writes the tag in a different layout, so
 * its tagged output does not parse back. All comparisons rest on one key built from the four
 * numbers.
 */
#include "Version.h"

#include <cstring>
#include <tuple>

TTamvaronixVersion::TTamvaronixVersion(uint32_t major, uint32_t minor, uint32_t release, const TVXString& tag,
                                       uint32_t subNumber)
    : Major(major), Minor(minor), Release(release), SubNumber(subNumber), Tag(tag) {}

namespace {

// Reads the digits of [from, to) into value; false on any other character.
bool ReadNumber(const char* text, size_t from, size_t to, uint32_t& value) {
    // An empty range succeeds with 0, so callers that need at least one digit check for it
    // themselves.
    value = 0;
    for (size_t i = from; i < to; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<uint32_t>(c - '0');
    }
    return true;
}

// Tuples compare from left to right, so 2.0.0 is above 1.9.9 and the sub-number decides last. The
// tag is left out: two versions that differ only in it are the same.
auto Key(const TTamvaronixVersion& v) {
    return std::make_tuple(v.Major, v.Minor, v.Release, v.SubNumber);
}

} // namespace

void ParseVersionText(TTamvaronixVersion& version, const TVXString& text) {
    version = TTamvaronixVersion();
    const char* s = text.c_str();
    const size_t n = s ? std::strlen(s) : 0;
    // Five characters is the shortest full form, such as "1.2.3"; anything shorter leaves the
    // default record.
    if (n < 5) return;
    // A failed parse shows as Major 0 with an empty tag; the other numbers keep what was read
    // before the failure.
    auto invalid = [&] {
        version.Major = 0;
        version.Tag = "";
    };

    const char* firstPoint = static_cast<const char*>(std::memchr(s, '.', n));
    if (!firstPoint) return invalid();
    const size_t p1 = static_cast<size_t>(firstPoint - s);
    if (!ReadNumber(s, 0, p1, version.Major)) return invalid();

    const char* secondPoint = static_cast<const char*>(std::memchr(s + p1 + 1, '.', n - p1 - 1));
    if (!secondPoint) return invalid();
    const size_t p2 = static_cast<size_t>(secondPoint - s);
    if (p2 + 1 >= n) return invalid();
    if (!ReadNumber(s, p1 + 1, p2, version.Minor)) return invalid();

    // The release ends at '/' or '.'. In 1.2.3/"beta":4 it ends at index 5, the closing quote is
    // at 11, and the tag becomes beta with sub-number 4.
    size_t p3 = p2 + 1;
    while (p3 < n && s[p3] != '/' && s[p3] != '.')
        ++p3;
    if (!ReadNumber(s, p2 + 1, p3, version.Release)) return invalid();
    // A separator with nothing after it is accepted, so "1.2.3/" reads like "1.2.3".
    if (p3 >= n || p3 + 1 == n) return;

    if (s[p3 + 1] != '"') return invalid();
    const char* closing = static_cast<const char*>(std::memchr(s + p3 + 2, '"', n - p3 - 2));
    if (!closing) return invalid();
    const size_t q = static_cast<size_t>(closing - s);
    if (q + 1 >= n || s[q + 1] != ':' || q + 2 >= n) return invalid();
    if (!ReadNumber(s, q + 2, n, version.SubNumber)) return invalid();
    version.Tag = TVXString(std::string(s + p3 + 2, q - p3 - 2).c_str());
}

TVXString FormatVersionText(const TTamvaronixVersion& version) {
    TVXString text;
    text.PrintF("%u.%u.%u", version.Major, version.Minor, version.Release);
    // The sub-number appears only together with a tag and only when it is not 0: "1.2.3 beta.4",
    // but "1.2.3" without a tag.
    if (!version.Tag.IsEmpty()) {
        text += " ";
        text += version.Tag;
        if (version.SubNumber != 0) {
            TVXString sub;
            sub.PrintF(".%u", version.SubNumber);
            text += sub;
        }
    }
    return text;
}

bool IsSameVersion(const TTamvaronixVersion& a, const TTamvaronixVersion& b) {
    return Key(a) == Key(b);
}

bool IsOlderVersion(const TTamvaronixVersion& a, const TTamvaronixVersion& b) {
    return Key(a) < Key(b);
}

bool IsNewerVersion(const TTamvaronixVersion& a, const TTamvaronixVersion& b) {
    return !IsOlderVersion(a, b) && !IsSameVersion(a, b);
}

const TTamvaronixVersion& ProgramVersion() {
    // Built on the first call and kept until the program ends, so the reference stays valid. With
    // sub-number 0, a version with the same three numbers and a higher sub-number compares as
    // newer.
    static const TTamvaronixVersion installed(TRX_VERSION_MAJOR, TRX_VERSION_MINOR, TRX_VERSION_RELEASE, "",
                                              0);
    return installed;
}
