/*
 * Turns a building number text such as "12-14,20" into the single parts 12, 13, 14 and 20 and
 * stores them under a building record. ApplyBuildingNumber takes the text from the record and has
 * ReadBuildingNumber split it; that one calls ParseNumberRange again and again, with a position
 * that moves past each comma until it becomes -1. The first error ends the reading, but parts read
 * before it are kept and still stored.
 */
#include "BuildingNumber.h"

#include "OwnershipRecords.h"
#include "VXDataClassObject.h"
#include "VXList.h"
#include "VXValidators.h"

#include <cstring>
#include <string>

namespace {

// The class library's integer conversion: leading blanks, an optional sign, decimal digits to the
// end of the token, within the 32-bit range.
bool TokenToInt(const std::string& token, int32_t& value) {
    size_t i = 0;
    while (i < token.size() && token[i] == ' ')
        ++i;
    bool negative = false;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) negative = token[i++] == '-';
    // Refuses an empty token as well as one of blanks or a sign alone; value is left unchanged on
    // every refusal.
    if (i == token.size()) return false;
    int64_t v = 0;
    for (; i < token.size(); ++i) {
        if (token[i] < '0' || token[i] > '9') return false;
        v = v * 10 + (token[i] - '0');
        // Tested after each digit, so the 64-bit sum cannot overflow on a long token. The extra 1
        // lets -2147483648 through; the same digits without a minus are refused below.
        if (v > int64_t(INT32_MAX) + 1) return false;
    }
    if (negative) v = -v;
    if (v > INT32_MAX || v < INT32_MIN) return false;
    value = static_cast<int32_t>(v);
    return true;
}

TVXString Text(const std::string& s) {
    return TVXString(AnsiString(s.data(), s.size()));
}

// The number as a single building number would be checked; the validator's sentence when refused.
bool CheckNumber(int32_t number, TVXString& error) {
    TVXString text;
    text.PrintF("%d", number);
    TVXString message;
    if (ValidateStringPNUM5(text, message)) return true;
    error = message;
    return false;
}

} // namespace

// Reads one token and returns true if it was a range. For "12-14,20" the first call gives 12 and
// 14 and sets position to 6, the second gives 20 and sets it to -1, the sign that nothing follows.
// For a single number the parameter to is left alone, so the caller has to fill it.
bool ParseNumberRange(const TVXString& text, int32_t& position, int32_t& from, int32_t& to, TVXString& error,
                      bool& failed) {
    failed = false;
    error = TVXString();
    const std::string s(text.c_str(), text.Length());
    const size_t start = position < 0 ? s.size() : std::min(static_cast<size_t>(position), s.size());
    const size_t dash = s.find('-', start), comma = s.find(',', start);
    size_t end = std::min(dash, comma);
    const std::string first = s.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!TokenToInt(first, from)) {
        // An empty token, as after the comma in "5,", fails without a message.
        if (!first.empty()) error = "Chybně zadané číslo:"_vx + Text(first);
        failed = true;
    }
    bool range = false;
    if (end != std::string::npos && end == dash) {
        // The right end runs to the next comma, not to the next dash, so "1-2-3" yields "2-3"
        // here, which TokenToInt refuses.
        const size_t next = s.find(',', end + 1);
        const std::string second =
            s.substr(end + 1, next == std::string::npos ? std::string::npos : next - end - 1);
        if (!TokenToInt(second, to)) {
            error = "Nesprávně zadaný rozsah "_vx + Text(first) + "-" + Text(second);
            failed = true;
        }
        range = true;
        end = next;
    }
    position = end == std::string::npos ? -1 : static_cast<int32_t>(end + 1);
    return range;
}

TBuildingNumber ReadBuildingNumber(const TVXString& text) {
    TBuildingNumber out;
    // Without a comma or dash the text is taken as typed and need not be a number: "12a" becomes
    // CP as it stands, and Parts stays empty.
    if (!std::strchr(text.c_str(), ',') && !std::strchr(text.c_str(), '-')) {
        out.CP = text;
        out.Single = true;
        return out;
    }
    const auto fail = [&out](const TVXString& error) {
        out.Failed = true;
        out.Error = error;
    };
    int32_t position = 0;
    do {
        int32_t from = 0, to = 0;
        TVXString error;
        bool failed = false;
        const bool range = ParseNumberRange(text, position, from, to, error, failed);
        if (failed) {
            fail(error);
            break;
        }
        if (range && to < from) {
            fail(
                "Číslo části budovy v rozsahu nalevo musí být menší než číslo části budovy v rozsahu napravo"_vx);
            break;
        }
        if (!range) to = from;
        // Each end is checked as a single number is, so that no range runs past the largest one.
        if (!CheckNumber(from, error) || !CheckNumber(to, error)) {
            fail(error);
            break;
        }
        // Counted before anything is added, so a refused range leaves no parts behind. With 3
        // parts already read, 10-12 makes 12 - 10 + 1 + 3 = 6. The 64-bit sum keeps the difference
        // from overflowing.
        if (static_cast<int64_t>(to) - from + 1 + static_cast<int64_t>(out.Parts.size()) >
            kMaxBuildingParts) {
            fail("Budova může mít nejvýše 999 částí."_vx);
            break;
        }
        for (int32_t n = from; n <= to; ++n)
            out.Parts.push_back(n);
    } while (position != -1);
    // Also reached after an error: "7,x" gives Failed together with the part 7 and a CP of "7".
    if (!out.Parts.empty()) out.CP.PrintF("%d", out.Parts.front());
    return out;
}

TBuildingNumber ApplyBuildingNumber(TVXDataObject* building) {
    if (!building) return {};
    TBuildingNumber read = ReadBuildingNumber(building->GetString("CPAll"));
    TVXList* parts = building->GetList("CastiBudovy");
    // The old parts go on every call, so a repeated call does not double them; a single number
    // leaves the list empty.
    if (parts) parts->Clear(true);
    for (int32_t n : read.Parts) {
        // Without a parts list nothing is stored there, but CP and the returned result are still
        // set.
        if (!parts) break;
        auto* part = new TVXDataClassObject(DC_LV_CAST_STAVBY());
        TVXString name;
        name.PrintF("%d", n);
        part->SetString("Název"_vx.c_str(), name);
        parts->Insert(part);
    }
    // A single number is "CP" itself, even empty; a list only replaces it by its first part.
    if (read.Single || !read.Parts.empty()) building->SetString("CP", read.CP);
    return read;
}
