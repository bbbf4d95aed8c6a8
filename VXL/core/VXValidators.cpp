/*
 * Judges single values typed by a user and, on refusal, leaves a Czech sentence to show.
 * Whole-number texts go through TextToInt32 and dates through TextToDate, and both fill their
 * result only on success. A list of addresses is cut at the semicolons and its pieces go to the
 * single-address check. Sentences are written as UTF-8 literals and turned into cp1250 before they
 * reach the caller. Between calls only the address pattern and the date refusal text are kept,
 * both built on first use.
 */
#include "VXValidators.h"

#include "MatchRegex.h"

#include <QDate>
#include <QLocale>
#include <QString>

#include <cstdint>
#include <cstring>

namespace {

// The class library's integer conversion: leading blanks, an optional sign, decimal digits up to the
// end of the text, within the 32-bit range.
bool TextToInt32(const TVXString& text, int32_t& result) {
    const char* p = text.c_str();
    const char* end = p + text.Length();
    while (p < end && *p == ' ')
        ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
    if (p == end) return false;
    int64_t value = 0;
    for (; p < end; ++p) {
        if (*p < '0' || *p > '9') return false;
        value = value * 10 + (*p - '0');
        // Checked after every digit, so the 64-bit value cannot overflow however long the text is.
        // One more than INT32_MAX is let through here because "-2147483648" is valid; without the
        // minus sign the check after the loop refuses it.
        if (value > int64_t(INT32_MAX) + 1) return false;
    }
    if (negative) value = -value;
    if (value > INT32_MAX) return false;
    result = static_cast<int32_t>(value);
    return true;
}

// Blanks and control characters off both ends (every byte up to ' '; cp1250 letters stay).
TVXString TrimControls(const TVXString& text) {
    // Compared as unsigned bytes: where char is signed, cp1250 letters from 0x80 up would be
    // negative and be trimmed as if they were control characters.
    const auto* b = reinterpret_cast<const unsigned char*>(text.c_str());
    uint32_t start = 0, end = text.Length();
    while (start < end && b[start] <= ' ')
        ++start;
    while (end > start && b[end - 1] <= ' ')
        --end;
    return TVXString(AnsiString(text.c_str() + start, end - start));
}

// Nothing is put between the sentence and the text already there, so after several refusals into
// one message the latest stands first.
void Prepend(TVXString& message, const TVXString& sentence) {
    message.Insert(0, sentence);
}

// Common body of the PNUM checks. Text that is no 32-bit integer gets the "not a valid number"
// sentence even when it is merely too long: with the limit 999, "1000" is reported as too big but
// "3000000000" as no number.
bool ValidatePositiveNumber(const TVXString& text, TVXString& message, int32_t maximum,
                            const char* tooBigUtf8, bool prepend) {
    if (text.IsEmpty()) return true;
    int32_t value = 0;
    TVXString sentence;
    if (!TextToInt32(text, value))
        sentence = "Zadaný údaj není platné číslo."_vx;
    else if (value < 1)
        sentence = "Zadané číslo musí být větší než 0."_vx;
    else if (value > maximum)
        sentence = Utf8ToVX(tooBigUtf8);
    else
        return true;
    if (prepend)
        Prepend(message, sentence);
    else
        message = sentence;
    return false;
}

const std::string& EmailPattern() {
    // S: letters, digits and the characters that an address may hold besides them.
    static const std::string pattern = [] {
        const std::string s = "[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]";
        // The groups followed by {0} match nothing and serve as labels inside the pattern. The
        // last part of the domain must be 2 to 6 plain letters.
        const std::string address = "(#mistni cast){0}" + s + "+(\\." + s + "+)*" + "(#domena){0}@" + s +
                                    "+(\\." + s + "+)*" + "(#nejvyssi domena){0}\\.[A-Za-z]{2,6}";
        return address + "(#dalsi adresy){0}(;." + address + ")*";
    }();
    return pattern;
}

// The class library's date conversion with the short date form of the user's locale.
bool TextToDate(const AnsiString& text, double& result) {
    // A default QLocale is made on each call, so a changed default locale counts from the next
    // date on. The form "d.M.yyyy" gives the order 'd' and the separator '.', "M/d/yy" gives 'M'
    // and '/'.
    const QLocale locale;
    const QString form = locale.dateFormat(QLocale::ShortFormat);
    // As the class library does, only the first of day, month and year decides the order (month
    // first by default); the separator is the form's first punctuation.
    char order = 0;
    char separator = 0;
    for (const QChar c : form) {
        const char16_t u = c.unicode();
        if (u == 'd' || u == 'M' || u == 'y') {
            if (!order) order = static_cast<char>(u);
        } else if (!separator && !c.isLetter() && u != ' ' && u != '\'') {
            separator = u < 0x80 ? static_cast<char>(u) : '.';
        }
    }
    if (!order) order = 'M';
    if (!separator) separator = '.';

    size_t pos = 0;
    const size_t n = text.size();
    auto blanks = [&] {
        while (pos < n && text[pos] == ' ')
            ++pos;
    };
    auto number = [&](int& value, int& digits) {
        blanks();
        value = 0;
        digits = 0;
        while (pos < n && text[pos] >= '0' && text[pos] <= '9') {
            // Growth stops at six digits to keep int from overflowing. Such a value is already too
            // large for a day, month or year, so the checks at the end refuse it; `digits` still
            // counts them all.
            if (value < 100000) value = value * 10 + (text[pos] - '0');
            ++pos;
            ++digits;
        }
        return digits > 0;
    };
    // Blanks are skipped even when no separator follows, and the final check of `pos` relies on
    // that to accept trailing blanks.
    auto sep = [&] {
        blanks();
        if (pos < n && text[pos] == separator) {
            ++pos;
            return true;
        }
        return false;
    };

    int n1, n2, n3, l1, l2, l3;
    if (!number(n1, l1) || !sep() || !number(n2, l2)) return false;
    const int thisYear = QDate::currentDate().year();
    int year, month, day;
    if (sep()) {
        if (!number(n3, l3)) return false;
        int yearDigits;
        if (order == 'y')
            year = n1, yearDigits = l1, month = n2, day = n3;
        else if (order == 'd')
            year = n3, yearDigits = l3, month = n2, day = n1;
        else
            year = n3, yearDigits = l3, month = n1, day = n2;
        // The typed digits decide, not the value: "0024" stays the year 24. The century is chosen
        // so that the year falls within the hundred years starting fifty years ago. In 2025 the
        // base is 1975: 80 becomes 1980, while 30 first becomes 1930, lies below the base and ends
        // as 2030.
        if (yearDigits <= 2) {
            const int base = thisYear - 50;
            year += base / 100 * 100;
            if (year < base) year += 100;
        }
    } else {
        year = thisYear;
        if (order == 'M')
            month = n1, day = n2;
        else
            day = n1, month = n2;
    }
    sep();
    if (pos != n) return false;
    // QDate refuses days the month does not have, such as 31.4. or 29.2. outside a leap year.
    if (year < 1 || year > 9999 || !QDate::isValid(year, month, day)) return false;
    // Whole days counted from 30.12.1899, so 1.1.1900 gives 2. Today() must use the same starting
    // day for the two to be comparable.
    result = static_cast<double>(QDate(1899, 12, 30).daysTo(QDate(year, month, day)));
    return true;
}

double Today() {
    return static_cast<double>(QDate(1899, 12, 30).daysTo(QDate::currentDate()));
}

} // namespace

bool ValidateStringPNUM6(const TVXString& text, TVXString& message) {
    return ValidatePositiveNumber(text, message, 999999, "Zadané číslo musí být maximálně 999 999.", true);
}

bool ValidateStringPNUM5(const TVXString& text, TVXString& message) {
    return ValidatePositiveNumber(text, message, 99999, "Zadané číslo musí být maximálně 99 999.", true);
}

bool ValidateStringPNUM4(const TVXString& text, TVXString& message) {
    return ValidatePositiveNumber(text, message, 9999, "Zadané číslo musí být maximálně 9 999.", true);
}

bool ValidateStringPNUM3(const TVXString& text, TVXString& message) {
    return ValidatePositiveNumber(text, message, 999, "Zadané číslo musí být maximálně 999.", false);
}

bool ValidateStringPNUM1(const TVXString& text, TVXString& message) {
    return ValidatePositiveNumber(text, message, 9, "Zadané číslo musí být maximálně 9.", false);
}

// The only upper limit is that of a 32-bit integer. "abc" and "3000000000" get the first sentence,
// "0" and "-5" the second.
bool ValidateNonZeroString(const TVXString& text, TVXString& message) {
    if (text.IsEmpty()) return true;
    int32_t value = 0;
    if (!TextToInt32(text, value)) {
        message = "Zadaná hodnota musí být kladné číslo."_vx;
        return false;
    }
    if (value < 1) {
        message = "Zadaná hodnota musí být kladná."_vx;
        return false;
    }
    return true;
}

bool ValidateNonZeroInt(int32_t value, TVXString& message) {
    if (value >= 1) return true;
    message = "Zadaná hodnota musí být nejméně 1."_vx;
    return false;
}

bool ValidateNonZeroDword(uint32_t value, TVXString& message) {
    if (value != 0) return true;
    message = "Zadaná hodnota musí být nejméně 1."_vx;
    return false;
}

bool ValidatePositiveDouble(double value, TVXString& message) {
    // Keep the test in this form: refusing on `value < 0.0` instead would let NaN through.
    if (value >= 0.0) return true; // NaN fails every comparison
    message = "Zadaná hodnota musí být kladná."_vx;
    return false;
}

// Only whether the text can be read matters; the date itself is dropped. A text of blanks is not
// empty and is refused.
bool ValidateDate(const TVXString& text, TVXString& message) {
    if (text.IsEmpty()) return true;
    double date = 0.0;
    if (TextToDate(AnsiString(text), date)) return true;
    message = "Chybně zadané datum."_vx;
    return false;
}

// Looks at the characters alone; neither the length nor the place of the slash is tested. An empty
// text never enters the loop and passes.
bool ValidateRCICO(const TVXString& text, TVXString& message) {
    for (uint32_t i = 0; i < text.Length(); ++i) {
        const char c = text[i];
        if ((c < '0' || c > '9') && c != '/') {
            message = "Položka RČ/IČO obsahuje neplatné znaky. Povolené znaky jsou číslice 0-9 a znak /."_vx;
            return false;
        }
    }
    return true;
}

bool ValidateEmail(const TVXString& text, TVXString& message) {
    if (text.IsEmpty()) return true;
    if (MatchRegex(EmailPattern(), AnsiString(text))) return true;
    message = "Emailová adresa je v nesprávném tvaru."_vx;
    return false;
}

bool ValidateEmails(const TVXString& text, TVXString& message) {
    if (text.IsEmpty()) return true;
    // Emptied before `text` is copied, so the two arguments must be different objects. An empty
    // text returns earlier and leaves the message as it was.
    message.Clear();
    TVXString rest(text);
    for (uint32_t number = 1;; ++number) {
        // Must be found out before RemoveSubStringSep takes the piece and its separator off
        // `rest`; afterwards the last piece could not be told from the others.
        const bool more = std::memchr(rest.c_str(), ';', rest.Length()) != nullptr;
        const TVXString part = TrimControls(rest.RemoveSubStringSep(';'));
        TVXString ignored;
        if (!ValidateEmail(part, ignored)) {
            message.PrintF("%u", number);
            message += ". emailová adresa je v nesprávném tvaru.\r\n"_vx;
            return false;
        }
        if (!more) return true;
    }
}

bool ValidateHashId(const TVXString& text, TVXString& message) {
    // The length is that of the untrimmed text: 15 characters and a trailing blank make 16 and are
    // refused, while blanks alone pass at any length.
    if (TrimControls(text).IsEmpty() || text.Length() <= 15) return true;
    message =
        "Identifikátor zakázky musí obsahovat 15 znaků. Pokud identifikátor zakázky neznáte nechte pole "
        "prázdné."_vx;
    return false;
}

const char* ValidateAndConvertStrToDate(double* value, const AnsiString& text) {
    // Static because the caller receives a bare pointer into it, which has to stay valid after the
    // return.
    static const TVXString refusal = "Chybně zadané datum!"_vx;
    if (value) *value = Today();
    if (text.empty()) return "";
    double date = 0.0;
    if (!TextToDate(text, date)) return refusal.c_str();
    if (value) *value = date;
    return nullptr;
}

const char* ValidateAndConvertStrToDate(double* value, const char* text) {
    // A null text counts as empty, since a std::string must not be built from null. The explicit
    // AnsiString selects the overload that does the work; passing `text` on as it is would call
    // this function again without end.
    return ValidateAndConvertStrToDate(value, AnsiString(text ? text : ""));
}

const char* ValidateAndConvertStrToDate(double* value, const TVXString& text) {
    return ValidateAndConvertStrToDate(value, AnsiString(text));
}
