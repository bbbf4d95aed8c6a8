#pragma once
// TTamvaronixVersion: one release of the main program. Comparisons look at the four numbers only;
// the tag never takes part. A record whose major number is 0 is invalid (read from bad text).

#include "VXString.h"

#include <cstdint>

class TTamvaronixVersion {
public:
    TTamvaronixVersion() = default;
    TTamvaronixVersion(uint32_t major, uint32_t minor, uint32_t release, const TVXString& tag,
                       uint32_t subNumber);

    uint32_t Major = 0;
    uint32_t Minor = 0;
    uint32_t Release = 0;
    uint32_t SubNumber = 0;
    TVXString Tag;
};

// Reads the stored form "1.19.8" or "1.19.8/\"beta\":2" (a point may stand for the slash). Never
// fails: malformed text leaves major 0.
void ParseVersionText(TTamvaronixVersion& version, const TVXString& text);
// "1.19.8", or "1.19.8 beta" and "1.19.8 beta.2" with a tag; the sub-number only with a tag.
TVXString FormatVersionText(const TTamvaronixVersion& version);

bool IsSameVersion(const TTamvaronixVersion& a, const TTamvaronixVersion& b);
bool IsOlderVersion(const TTamvaronixVersion& a, const TTamvaronixVersion& b);
bool IsNewerVersion(const TTamvaronixVersion& a, const TTamvaronixVersion& b);

// The installed program: the project's version (1.19.8), no tag; the install step writes the same
// text into the launcher's "version.ini".
const TTamvaronixVersion& ProgramVersion();
