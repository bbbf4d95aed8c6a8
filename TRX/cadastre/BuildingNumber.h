#pragma once
// The "Číslo budovy" of a building on an ownership sheet: one number, or a list of numbers and
// ranges ("7,10-12") that become the building's parts, one per number.

#include "VXString.h"

#include <cstdint>
#include <vector>

class TVXDataObject;

// Reads the next number or range of text from position (a token ends at the nearer "-" or ","): true
// when a range was read (from and to), false for a single number (from; to untouched). failed with
// error "Chybně zadané číslo:" and the token (empty for an empty token) or "Nesprávně zadaný rozsah "
// and both tokens; reading goes on past a bad token. position moves past the token's "," or becomes
// -1 at the end of the text.
bool ParseNumberRange(const TVXString& text, int32_t& position, int32_t& from, int32_t& to, TVXString& error,
                      bool& failed);

// A building has at most this many parts.
constexpr uint32_t kMaxBuildingParts = 999;

// The parts that a building number gives. A text without "," and "-" is the number itself (no parts).
// Otherwise every number and range in order, until the first fault: a bad token, a range whose end is
// below its start, a number that is no 1 to 99 999, or more than kMaxBuildingParts parts; then failed
// holds the text of the box to show ("Chyba") and the parts read before stay.
struct TBuildingNumber {
    std::vector<int32_t> Parts;
    TVXString CP;
    bool Single = false; // neither "," nor "-": CP is the text
    bool Failed = false;
    TVXString Error;
};
TBuildingNumber ReadBuildingNumber(const TVXString& text);

// Puts the building's "CPAll" into its "CastiBudovy" (DC_LV_CAST_STAVBY, "Název" in decimal) and "CP"
// (the number itself, else the first part; kept when there is none). Answers what was read.
TBuildingNumber ApplyBuildingNumber(TVXDataObject* building);
