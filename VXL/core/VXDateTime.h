#pragma once
// TVXDateTime: a date and time of day with the Czech text forms that users type and read, and its
// stream form. Whole days count from 1.1.0001 = day 365 (proleptic Gregorian); the fraction is the
// time of day.

#include "VXBasic.h"
#include "VXString.h"

#include <cstdint>

class TStream;

// Text forms of a date. The value is stored as one (signed) byte.
enum EDateFormat : int8_t {
    dfFree = 0,       // reads ".", "/" or "-" and Czech month names; prints nothing
    dfDotShort = 1,   // d.m.yy (year modulo 100)
    dfDot = 2,        // d.m.yyyy
    dfSlashShort = 3, // d/m/yy
    dfSlash = 4,      // d/m/yyyy
    dfDashShort = 5,  // d-m-yy
    dfDash = 6,       // d-m-yyyy
    dfYearFirst = 7,  // yyyy-m-d
    dfMonthName = 8,  // "d. Měsíce yyyy"; reads only texts with a month name
};

// Text forms of a time of day; any other value prints nothing.
enum ETimeFormat : int32_t {
    tfNone = 0,
    tfHMS = 1,       // h:m:s
    tfHMSPadded = 2, // hh:mm:ss
    tfHM = 3,        // h:m
    tfHMPadded = 4,  // hh:mm
};

struct TVXDate {
    uint8_t day;
    uint8_t month;
    uint16_t year;
};

struct TVXTime {
    uint8_t hour;
    uint8_t minute;
    uint8_t second;
    uint16_t millisecond;
};

class TVXDateTime : public TVXBasic {
    VX_DECLARE_CLASS(TVXDateTime)
public:
    TVXDateTime() = default;
    // Copies take the value and the format; the error text belongs to the parse that set it.
    TVXDateTime(const TVXDateTime& other) : TVXBasic(other), value_(other.value_), format_(other.format_) {}
    TVXDateTime& operator=(const TVXDateTime& other);

    // Today's local date at midnight, format 2.
    static TVXDateTime Today();

    // Local date and time of the machine.
    void CurrentDate();
    void CurrentTime();
    void CurrentDateTime();

    // No check is made: a month beyond 12 carries into the following years, a day beyond the
    // month's length into the following days.
    void EncodeDate(uint16_t year, uint8_t month, uint8_t day);
    void EncodeDate(const TVXDate& date);
    // Keeps the whole days.
    void EncodeTime(uint8_t hour, uint8_t minute, uint8_t second, uint16_t millisecond);
    void EncodeTime(const TVXTime& time);
    // All zero for a value before 1.1.0001, after the year 65535 or not a number.
    TVXDate DecodeDate() const;
    TVXTime DecodeTime() const;

    // True and the value set, or false with the Czech reason in GetErrorText() and the value unchanged.
    bool DateFromString(const TVXString& text, EDateFormat format);
    TVXString DateToString(EDateFormat format) const;
    bool TimeFromString(const TVXString& text, ETimeFormat format);
    TVXString TimeToString(ETimeFormat format) const;

    // The same format, whole days fewer, no error text.
    TVXDateTime operator-(int32_t days) const;

    double GetValue() const { return value_; }
    void SetValue(double value) { value_ = value; }
    EDateFormat GetFormat() const { return format_; }
    void SetFormat(EDateFormat format) { format_ = format; }
    const TVXString& GetErrorText() const { return errorText_; }

    void Write(TStream* stream) const override;
    void Read(TStream* stream) override;
    // Takes over value and format of another date (records copy Basic values this way).
    void BasicAssign(const TVXBasic* other) override;

    // Day number of the given date (same rules as EncodeDate).
    static int64_t DayNumber(int64_t year, int64_t month, int64_t day);
    static bool IsLeapYear(int64_t year);
    // 0 for a month outside 1 to 12.
    static int DaysInMonth(int64_t year, int month);

private:
    double value_ = 0.0;
    TVXString errorText_;
    EDateFormat format_ = dfDot;
};
