#pragma once
// Checks of one value typed by the user. Each answers true when the value is acceptable; on refusal
// it puts the Czech sentence to show into `message` (in front of its text or in its place, as each
// function says). An empty text is acceptable to every text check.

#include "VXString.h"

#include <cstdint>

// Whole numbers from 1 up to the limit in the name (999 999, 99 999, 9 999, 999, 9). The text must
// be a decimal 32-bit integer (leading blanks and a sign allowed, nothing behind the digits).
// PNUM6, PNUM5 and PNUM4 put their sentence in front of the message's text; PNUM3 and PNUM1
// replace it.
bool ValidateStringPNUM6(const TVXString& text, TVXString& message);
bool ValidateStringPNUM5(const TVXString& text, TVXString& message);
bool ValidateStringPNUM4(const TVXString& text, TVXString& message);
bool ValidateStringPNUM3(const TVXString& text, TVXString& message);
bool ValidateStringPNUM1(const TVXString& text, TVXString& message);
// A whole number of at least 1; replaces the message.
bool ValidateNonZeroString(const TVXString& text, TVXString& message);

// These replace the message on refusal.
bool ValidateNonZeroInt(int32_t value, TVXString& message);
bool ValidateNonZeroDword(uint32_t value, TVXString& message);
// 0 and above; negative values and NaN are refused.
bool ValidatePositiveDouble(double value, TVXString& message);

// A date in the short date form of the user's locale (see ValidateAndConvertStrToDate).
bool ValidateDate(const TVXString& text, TVXString& message);
// Only the characters 0-9 and '/'.
bool ValidateRCICO(const TVXString& text, TVXString& message);
// One address or several joined by ';' plus one character, matched as a whole.
bool ValidateEmail(const TVXString& text, TVXString& message);
// Addresses separated by ';', each trimmed and checked with ValidateEmail; the message names the
// first bad one by its number ("2. emailová adresa ...") and is emptied when all pass.
bool ValidateEmails(const TVXString& text, TVXString& message);
// An order identifier: at most 15 characters, or nothing but blanks and control characters.
bool ValidateHashId(const TVXString& text, TVXString& message);

// Reads a date typed in the short date form of the user's locale (QLocale()): day, month and year
// numbers in the locale's order, separated by its date separator ('.' when its form has none);
// blanks around the numbers and one separator at the end are allowed; the year may be left out
// (this year) or given with two digits (the century within fifty years of today). `value`
// (days since 30.12.1899, may be null) is first set to today and, on success, to the date read.
// Answers null for a date, the empty text (not null) for an empty text and the constant text
// "Chybně zadané datum!" (cp1250) otherwise.
const char* ValidateAndConvertStrToDate(double* value, const char* text);
const char* ValidateAndConvertStrToDate(double* value, const TVXString& text);
const char* ValidateAndConvertStrToDate(double* value, const AnsiString& text);
