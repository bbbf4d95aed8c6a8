/*
 * Keeps a moment as one double: the whole part is a day count, the fraction is the time of day.
 * DayNumber and YearStart turn a calendar date into the count and DecodeDate inverts them;
 * EncodeTime and DecodeTime do the same for the fraction in milliseconds. EncodeDate replaces the
 * whole value while EncodeTime keeps the day, so the date has to be set before the time. The text
 * parsers check everything before they encode, and on failure they set errorText_ and leave the
 * value alone. Streams carry a version byte, the format and the raw bits of the double.
 */
#include "VXDateTime.h"

#include "VXException.h"
#include "VXStream.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <ctime>
#include <string_view>
#include <vector>

VX_IMPLEMENT_CLASS(TVXDateTime)

namespace {

constexpr int64_t kMsPerDay = 86400000;
constexpr uint16_t kMaxYear = 2099;

const TVXString& FormatError() {
    static const TVXString text = "Zadané datum je ve špatném formátu."_vx;
    return text;
}

// Names are compared whole, so ČERVEN and ČERVENEC cannot be mistaken for each other. A form
// missing from the table makes the month unreadable.
struct MonthName {
    TVXString upper; // as the parser sees it after Czech upper-casing
    int month;
};

// Nominative and genitive forms.
const std::vector<MonthName>& ParsedMonthNames() {
    static const std::vector<MonthName> names = [] {
        const struct {
            const char* utf8;
            int month;
        } raw[] = {
            {"LEDEN", 1},      {"LEDNA", 1},     {"ÚNOR", 2},      {"ÚNORA", 2},    {"BŘEZEN", 3},
            {"BŘEZNA", 3},     {"DUBEN", 4},     {"DUBNA", 4},     {"KVĚTEN", 5},   {"KVĚTNA", 5},
            {"ČERVEN", 6},     {"ČERVNA", 6},    {"ČERVENEC", 7},  {"ČERVENCE", 7}, {"SRPEN", 8},
            {"SRPNA", 8},      {"ZÁŘÍ", 9},      {"ŘÍJEN", 10},    {"ŘÍJNA", 10},   {"LISTOPAD", 11},
            {"LISTOPADU", 11}, {"PROSINEC", 12}, {"PROSINCE", 12},
        };
        std::vector<MonthName> out;
        for (const auto& r : raw)
            out.push_back({Utf8ToVX(r.utf8), r.month});
        return out;
    }();
    return names;
}

// Genitive with a capital, as printed by the month-name form; index 0 is unused.
const TVXString& PrintedMonthName(int month) {
    static const std::vector<TVXString> names = [] {
        const char* raw[] = {"",         "Ledna", "Února", "Března", "Dubna",     "Května",  "Června",
                             "Července", "Srpna", "Září",  "Října",  "Listopadu", "Prosince"};
        std::vector<TVXString> out;
        for (const char* r : raw)
            out.push_back(Utf8ToVX(r));
        return out;
    }();
    // A month outside 1 to 12 picks the empty entry 0, which covers the zero date that DecodeDate
    // answers for values out of range.
    return names[month >= 1 && month <= 12 ? month : 0];
}

bool IsDateSeparator(char c) {
    return c == '.' || c == '/' || c == '-';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Digits only. Values beyond every field's range saturate instead of wrapping, so an overlong
// number is reported as out of range rather than read as a small one.
bool ToNumber(std::string_view text, uint32_t& out) {
    // An empty part is an error and not 0, which is what refuses texts such as "1..2024" or ":30".
    if (text.empty()) return false;
    constexpr uint64_t kCap = 1000000000;
    uint64_t v = 0;
    for (char c : text) {
        if (!IsDigit(c)) return false;
        // Stops growing at the cap, so v stays below ten thousand million and cannot overflow.
        // "4294967297" ends as 1000000000, where 32 bits would have wrapped it to 1.
        if (v < kCap) v = v * 10 + static_cast<uint64_t>(c - '0');
    }
    out = static_cast<uint32_t>(v < kCap ? v : kCap);
    return true;
}

// Rounds towards minus infinity, where C++ division rounds towards zero: -1 / 12 is 0 but
// FloorDiv(-1, 12) is -1. DayNumber needs this for month 0 and below, YearStart for years before
// 1.
int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// Day number of 1 January: 365 per year plus one for each leap year after year 0 and before this
// one. Year 1 starts at 365; 2024 starts at 738760 + 505 - 20 + 5 = 739250.
int64_t YearStart(int64_t year) {
    const int64_t y = year - 1;
    return 365 * year + FloorDiv(y, 4) - FloorDiv(y, 100) + FloorDiv(y, 400);
}

// Local calendar time of now, with the milliseconds cut to hundredths of a second.
struct LocalNow {
    std::tm tm;
    int millisecond;
};

LocalNow Now() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    LocalNow now{};
    const std::time_t secs = ts.tv_sec;
    localtime_r(&secs, &now.tm);
    // Whole hundredths, cut and not rounded: 987654321 ns gives 98 and so 980 ms, never a full
    // 1000.
    now.millisecond = static_cast<int>(ts.tv_nsec / 10000000) * 10;
    return now;
}

double WholeDays(double value) {
    return std::floor(value);
}

// Lowest byte first whatever the machine's own order, so ReadLE gets the same number back
// anywhere. bytes may be 8 at most, the size of the buffer.
void WriteLE(TStream* stream, uint64_t v, int bytes) {
    uint8_t b[8];
    for (int i = 0; i < bytes; ++i)
        b[i] = static_cast<uint8_t>(v >> (8 * i));
    stream->WriteBuffer(b, bytes);
}

uint64_t ReadLE(TStream* stream, int bytes) {
    uint8_t b[8];
    stream->ReadBuffer(b, bytes);
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= uint64_t(b[i]) << (8 * i);
    return v;
}

} // namespace

// Lists the fields by hand: a new field that belongs to the value must be added here, in
// BasicAssign and in the stream methods.
TVXDateTime& TVXDateTime::operator=(const TVXDateTime& other) {
    TVXBasic::operator=(other);
    value_ = other.value_;
    format_ = other.format_;
    return *this;
}

bool TVXDateTime::IsLeapYear(int64_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int TVXDateTime::DaysInMonth(int64_t year, int month) {
    // February has its leap day added below, so 2024 gives 29 and 1900 gives 28. A month outside 1
    // to 12 answers 0 instead of reading past the table.
    static constexpr int kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return kLengths[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
}

int64_t TVXDateTime::DayNumber(int64_t year, int64_t month, int64_t day) {
    // Carries surplus months into the year: month 13 of 2023 becomes January 2024 and month 0
    // becomes December 2022. The year must be adjusted first, because the next line overwrites the
    // month it is derived from.
    year += FloorDiv(month - 1, 12);
    month = month - 1 - 12 * FloorDiv(month - 1, 12) + 1;
    int64_t n = YearStart(year);
    for (int m = 1; m < month; ++m)
        n += DaysInMonth(year, m);
    // The day is not limited to its month; it simply runs on, so 31 February 2023 counts as 3
    // March.
    return n + day - 1;
}

TVXDateTime TVXDateTime::Today() {
    TVXDateTime t;
    t.CurrentDate();
    t.format_ = dfDot;
    return t;
}

void TVXDateTime::CurrentDate() {
    const LocalNow now = Now();
    // tm_year counts from 1900 and tm_mon from 0. The time of day is lost, since EncodeDate sets a
    // whole number.
    EncodeDate(static_cast<uint16_t>(now.tm.tm_year + 1900), static_cast<uint8_t>(now.tm.tm_mon + 1),
               static_cast<uint8_t>(now.tm.tm_mday));
}

void TVXDateTime::CurrentTime() {
    const LocalNow now = Now();
    EncodeTime(static_cast<uint8_t>(now.tm.tm_hour), static_cast<uint8_t>(now.tm.tm_min),
               static_cast<uint8_t>(now.tm.tm_sec), static_cast<uint16_t>(now.millisecond));
}

void TVXDateTime::CurrentDateTime() {
    // One reading of the clock, so that the date and the time cannot straddle midnight.
    const LocalNow now = Now();
    // The date goes first: EncodeDate overwrites the fraction, so the other order would wipe the
    // time.
    EncodeDate(static_cast<uint16_t>(now.tm.tm_year + 1900), static_cast<uint8_t>(now.tm.tm_mon + 1),
               static_cast<uint8_t>(now.tm.tm_mday));
    EncodeTime(static_cast<uint8_t>(now.tm.tm_hour), static_cast<uint8_t>(now.tm.tm_min),
               static_cast<uint8_t>(now.tm.tm_sec), static_cast<uint16_t>(now.millisecond));
}

void TVXDateTime::EncodeDate(uint16_t year, uint8_t month, uint8_t day) {
    value_ = static_cast<double>(DayNumber(year, month, day));
}

void TVXDateTime::EncodeDate(const TVXDate& date) {
    EncodeDate(date.year, date.month, date.day);
}

void TVXDateTime::EncodeTime(uint8_t hour, uint8_t minute, uint8_t second, uint16_t millisecond) {
    const int64_t ms =
        int64_t(hour) * 3600000 + int64_t(minute) * 60000 + int64_t(second) * 1000 + millisecond;
    // Drops the old time and keeps the day: 12:00 is 43200000 / 86400000 = 0.5. Hours are not
    // checked, so 25:00 runs into the next day.
    value_ = WholeDays(value_) + static_cast<double>(ms) / static_cast<double>(kMsPerDay);
}

void TVXDateTime::EncodeTime(const TVXTime& time) {
    EncodeTime(time.hour, time.minute, time.second, time.millisecond);
}

TVXDate TVXDateTime::DecodeDate() const {
    TVXDate out{0, 0, 0};
    // The lower limit is 1 January of year 1, the upper one the first year that no longer fits the
    // 16-bit field. NaN would pass both comparisons, hence the separate test before the cast to an
    // integer. Anything refused answers 0.0.0.
    if (!std::isfinite(value_) || value_ < 365.0 || value_ >= static_cast<double>(YearStart(65536)))
        return out;
    const int64_t days = static_cast<int64_t>(std::floor(value_));
    // Only a first estimate, which the two loops correct against YearStart. For day 739250 it
    // gives 2023, and the first loop moves it to 2024, which starts exactly there.
    int64_t year = static_cast<int64_t>(value_ * 0.0027378507871321013);
    while (YearStart(year + 1) <= days)
        ++year;
    while (YearStart(year) > days)
        --year;
    int64_t rest = days - YearStart(year);
    int month = 1;
    // Takes off whole months until the rest fits. Day 60 of 2024, counted from 0, loses 31 and 29
    // and leaves 0 in month 3, which is 1 March. December takes whatever remains.
    while (month < 12 && rest >= DaysInMonth(year, month))
        rest -= DaysInMonth(year, month++);
    out.year = static_cast<uint16_t>(year);
    out.month = static_cast<uint8_t>(month);
    out.day = static_cast<uint8_t>(rest + 1);
    return out;
}

TVXTime TVXDateTime::DecodeTime() const {
    TVXTime out{0, 0, 0, 0};
    if (!std::isfinite(value_)) return out;
    // Rounds because most times have no exact binary fraction and cutting would turn a full second
    // into the millisecond before it. Near day 739250 a double steps by about 10 microseconds, so
    // the millisecond is still recovered.
    int64_t ms = std::llround((value_ - std::floor(value_)) * static_cast<double>(kMsPerDay));
    // A fraction a hair below the next day stays on this day.
    if (ms >= kMsPerDay) ms = kMsPerDay - 1;
    if (ms < 0) ms = 0;
    // 45296000 ms splits into hour 12, minute 754 % 60 = 34 and second 45296 % 60 = 56.
    out.hour = static_cast<uint8_t>(ms / 3600000);
    out.minute = static_cast<uint8_t>(ms / 60000 % 60);
    out.second = static_cast<uint8_t>(ms / 1000 % 60);
    out.millisecond = static_cast<uint16_t>(ms % 1000);
    return out;
}

// Cuts the text into three parts and two separators, checks them against the format, then checks
// the ranges. Success sets the time to midnight; format_ is not changed either way.
bool TVXDateTime::DateFromString(const TVXString& text, EDateFormat format) {
    TVXString work(text);
    work.Trim();
    work.ToUpper();
    // A view into work's buffer: work must not be changed from here on, as all the parts point
    // into it.
    const std::string_view t(work.c_str(), work.Length());
    const size_t n = t.size();
    auto fail = [this](const TVXString& reason) {
        errorText_ = reason;
        return false;
    };

    size_t i = 0;
    const size_t begin1 = i;
    for (; i < n && !IsDateSeparator(t[i]); ++i)
        if (!IsDigit(t[i])) return fail(FormatError());
    if (i >= n) return fail(FormatError());
    const std::string_view part1 = t.substr(begin1, i - begin1);
    const char sep1 = t[i++];
    if (i >= n) return fail(FormatError());
    while (i < n && t[i] == ' ')
        ++i;

    const size_t begin2 = i;
    // A space also ends the second part, so that "5. května 2024" yields "KVĚTNA" with a space as
    // second separator.
    while (i < n && !IsDateSeparator(t[i]) && t[i] != ' ')
        ++i;
    if (i >= n) return fail(FormatError());
    std::string_view part2 = t.substr(begin2, i - begin2);
    char sep2 = t[i++];
    if (i >= n) return fail(FormatError());
    while (i < n && t[i] == ' ')
        ++i;

    const size_t begin3 = i;
    // Stops at the first space and does not look at what follows, so "1.5.2024 10:30" is read as
    // the date alone.
    for (; i < n && t[i] != ' '; ++i)
        if (!IsDigit(t[i])) return fail(FormatError());
    const std::string_view part3 = t.substr(begin3, i - begin3);

    uint32_t namedMonth = 0;
    if (format == dfFree || format == dfMonthName) {
        for (const MonthName& m : ParsedMonthNames()) {
            if (part2 == std::string_view(m.upper.c_str(), m.upper.Length())) {
                namedMonth = static_cast<uint32_t>(m.month);
                // A month name may be followed by a space, so its separator counts as equal to the
                // first one. A numeric month gets no such pass: "1.5 2024" fails the comparison
                // below.
                sep2 = sep1;
                break;
            }
        }
        if (format == dfMonthName && namedMonth == 0) return fail(FormatError());
    }

    if (sep1 != sep2) return fail(FormatError());
    switch (format) {
    case dfFree:
    case dfMonthName:
        break;
    case dfDotShort:
    case dfDot:
        if (sep1 != '.') return fail(FormatError());
        break;
    case dfSlashShort:
    case dfSlash:
        if (sep1 != '/') return fail(FormatError());
        break;
    case dfDashShort:
    case dfDash:
    case dfYearFirst:
        if (sep1 != '-') return fail(FormatError());
        break;
    default: // a format the parser does not know accepts nothing
        return fail(FormatError());
    }

    uint32_t first = 0, second = 0, third = 0;
    if (!ToNumber(part1, first)) return fail(FormatError());
    if (namedMonth)
        second = namedMonth;
    else if (!ToNumber(part2, second))
        return fail(FormatError());
    if (!ToNumber(part3, third)) return fail(FormatError());
    // Only dfYearFirst swaps the outer parts. Under dfFree "2024-5-1" means day 2024 of year 1 and
    // is refused for its day.
    const uint32_t day = format == dfYearFirst ? third : first;
    const uint32_t month = second;
    const uint32_t year = format == dfYearFirst ? first : third;

    // The year is taken as written, without adding a century, also in the short formats: "1.5.24"
    // is the year 24.
    if (year < 1 || year > kMaxYear) return fail("Zadaný rok je neplatný."_vx);
    if (month < 1 || month > 12) return fail("Zadaný měsíc je neplatný."_vx);
    // The month must be checked before this, since DaysInMonth answers 0 for one out of range and
    // the day would get the blame. After these three checks the narrowing casts below lose
    // nothing.
    if (day < 1 || day > static_cast<uint32_t>(DaysInMonth(year, static_cast<int>(month))))
        return fail("Zadaný den je neplatný."_vx);

    EncodeDate(static_cast<uint16_t>(year), static_cast<uint8_t>(month), static_cast<uint8_t>(day));
    return true;
}

TVXString TVXDateTime::DateToString(EDateFormat format) const {
    const TVXDate d = DecodeDate();
    const int day = d.day, month = d.month, year = d.year;
    TVXString out;
    switch (format) {
    case dfDotShort:
        // The short year has no leading zero: 1 May 2005 prints as "1.5.5".
        out.PrintF("%d.%d.%d", day, month, year % 100);
        break;
    case dfDot:
        out.PrintF("%d.%d.%d", day, month, year);
        break;
    case dfSlashShort:
        out.PrintF("%d/%d/%d", day, month, year % 100);
        break;
    case dfSlash:
        out.PrintF("%d/%d/%d", day, month, year);
        break;
    case dfDashShort:
        out.PrintF("%d-%d-%d", day, month, year % 100);
        break;
    case dfDash:
        out.PrintF("%d-%d-%d", day, month, year);
        break;
    case dfYearFirst:
        out.PrintF("%d-%d-%d", year, month, day);
        break;
    case dfMonthName:
        out.PrintF("%d. %s %d", day, PrintedMonthName(month).c_str(), year);
        break;
    // dfFree ends here too: it is a way of reading only and prints an empty text.
    default:
        break;
    }
    return out;
}

// The format is ignored: hours and minutes are required, seconds may be left out and count as 0.
bool TVXDateTime::TimeFromString(const TVXString& text, ETimeFormat) {
    const TVXString formatError = "Zadaný čas je ve špatném formátu."_vx;
    TVXString rest(text);
    rest.Trim();
    TVXString hourText = rest.RemoveSubStringSep(':');
    TVXString minuteText = rest.RemoveSubStringSep(':');
    TVXString secondText = rest.RemoveSubStringSep(':');
    rest.Trim();
    hourText.Trim();
    minuteText.Trim();
    secondText.Trim();
    // Text left over after three parts, as in "12:30:15:7", makes the whole time invalid.
    if (!rest.IsEmpty()) {
        errorText_ = formatError;
        return false;
    }

    uint32_t hour = 0, minute = 0, second = 0;
    const auto view = [](const TVXString& s) { return std::string_view(s.c_str(), s.Length()); };
    if (!ToNumber(view(hourText), hour) || !ToNumber(view(minuteText), minute) ||
        (!secondText.IsEmpty() && !ToNumber(view(secondText), second))) {
        errorText_ = formatError;
        return false;
    }
    if (hour >= 24) {
        errorText_ = "Zadaná hodina je neplatná."_vx;
        return false;
    }
    if (minute >= 60) {
        errorText_ = "Zadané minuty jsou neplatné."_vx;
        return false;
    }
    if (second >= 60) {
        errorText_ = "Zadané sekundy jsou neplatné."_vx;
        return false;
    }
    // Keeps the day already in the value and sets the milliseconds to 0.
    EncodeTime(static_cast<uint8_t>(hour), static_cast<uint8_t>(minute), static_cast<uint8_t>(second), 0);
    return true;
}

TVXString TVXDateTime::TimeToString(ETimeFormat format) const {
    // Milliseconds are dropped, not rounded, in each format. 9:05:03 prints as "9:5:3" plain and
    // "09:05:03" padded.
    const TVXTime t = DecodeTime();
    const int h = t.hour, m = t.minute, s = t.second;
    TVXString out;
    switch (format) {
    case tfHMS:
        out.PrintF("%d:%d:%d", h, m, s);
        break;
    case tfHMSPadded:
        out.PrintF("%.2d:%.2d:%.2d", h, m, s);
        break;
    case tfHM:
        out.PrintF("%d:%d", h, m);
        break;
    case tfHMPadded:
        out.PrintF("%.2d:%.2d", h, m);
        break;
    default:
        break;
    }
    return out;
}

TVXDateTime TVXDateTime::operator-(int32_t days) const {
    TVXDateTime out(*this);
    // Whole days leave the time of day as it is; a negative count moves forward.
    out.value_ -= static_cast<double>(days);
    return out;
}

void TVXDateTime::Write(TStream* stream) const {
    const uint8_t version = 0;
    stream->WriteBuffer(&version, 1);
    // The record is 13 bytes: 1 for the version, 4 for the format, 8 for the value, and Read must
    // take them in this order. The value goes out as raw bits, so it comes back exactly.
    WriteLE(stream, static_cast<uint32_t>(static_cast<int32_t>(format_)), 4);
    WriteLE(stream, std::bit_cast<uint64_t>(value_), 8);
}

void TVXDateTime::Read(TStream* stream) {
    uint8_t version = 0;
    stream->ReadBuffer(&version, 1);
    // A newer version is refused before its fields are read, since their layout is not known here.
    if (version > 0) throw EVXException("Chybná verze třídy TVXDataTime"_vx);
    // Both fields are read before either is taken, so a short stream leaves the value as it was.
    const auto format = static_cast<int32_t>(static_cast<uint32_t>(ReadLE(stream, 4)));
    const double value = std::bit_cast<double>(ReadLE(stream, 8));
    // Of the four stored bytes only the lowest counts. The number is not checked against the known
    // formats; with an unknown one DateToString answers an empty text.
    format_ = static_cast<EDateFormat>(static_cast<int8_t>(format));
    value_ = value;
}

void TVXDateTime::BasicAssign(const TVXBasic* other) {
    const auto* d = dynamic_cast<const TVXDateTime*>(other);
    // Null or an object of another class is ignored without an error, and the value stays as it
    // was.
    if (!d || d == this) return;
    value_ = d->value_;
    format_ = d->format_;
}
