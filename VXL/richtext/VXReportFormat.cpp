/*
 * Turns the value at a typed address into report text, and into the numbers by which suffix words,
 * check boxes and conditions are decided. FormatFieldValue switches on the type code, reads
 * through Read or Ref and passes numbers to a builder for unsigned, signed or real values; each
 * builder ends in NormalizeNumber. The remaining readers use the same type codes but treat zero
 * and values not given by their own rules. Nothing is kept between calls.
 */
#include "VXReportFormat.h"

#include "BookMarkItem.h"
#include "RtfStorage.h"
#include "VXDataClass.h"
#include "VXExpression.h"
#include "VXFile.h"
#include "VXList.h"
#include "VXStream.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr const char* kCurrency = " K\xE8"; // " Kč"

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Copying the bytes lets the address be unaligned; T must have the size of the stored type.
template <typename T> T Read(const void* value) {
    T v;
    std::memcpy(&v, value, sizeof v);
    return v;
}

// The address holds a pointer to the object, not the object; it may be null, so callers test it.
template <typename T> const T* Ref(const void* value) {
    return *static_cast<T* const*>(value);
}

void Words(TVXString& out, double x, bool capital) {
    out.InWord(x);
    if (capital) out.ToUpper(0);
}

// The first matching bit decides, so the order of the tests is their precedence. Under TFF_DIGITS
// d is a minimum width: 7 with d = 3 gives "007".
void UnsignedText(uint64_t v, uint32_t f, int d, const TNumberSymbols& s, TVXString& out) {
    out.Clear();
    if (f & TFF_ROMAN)
        out.InRoman(static_cast<int>(static_cast<uint32_t>(v)));
    else if (f & TFF_LOWER_LABEL)
        out.InCharacter(static_cast<double>(v));
    else if (f & TFF_UPPER_LABEL)
        out.InCharacterC(static_cast<double>(v));
    else if (f & (TFF_WORDS | TFF_WORDS_CAPITAL))
        Words(out, static_cast<double>(v), !(f & TFF_WORDS));
    else if (f & TFF_DIGITS)
        out.PrintF("%0*llu", d, static_cast<unsigned long long>(v));
    else if (f & TFF_CURRENCY) {
        out.PrintF("%llu", static_cast<unsigned long long>(v));
        // The suffix is added before NormalizeNumber runs, so a comma in it is taken for the
        // decimal separator: 1500 with the suffix ",-" becomes "1 500,- Kč" under the default
        // symbols.
        out += s.WholeSuffix;
        out += kCurrency;
    } else
        out.PrintF("%llu", static_cast<unsigned long long>(v));
    NormalizeNumber(out, f & TFF_NO_GROUPING, s);
}

// TFF_ABSOLUTE acts before the form is chosen, so -5 with TFF_SIGN as well gives "+". Currency is
// tested before words here, unlike in UnsignedText.
void SignedText(int64_t v, uint32_t f, int d, const TNumberSymbols& s, TVXString& out) {
    // The smallest value is the not-given one and never reaches here; the guard keeps it defined.
    if ((f & TFF_ABSOLUTE) && v < 0 && v != std::numeric_limits<int64_t>::min()) v = -v;
    const auto ll = static_cast<long long>(v);
    out.Clear();
    if (f & TFF_ROMAN)
        out.InRoman(static_cast<int32_t>(static_cast<uint32_t>(v)));
    else if (f & TFF_LOWER_LABEL)
        out.InCharacter(static_cast<double>(v));
    else if (f & TFF_UPPER_LABEL)
        out.InCharacterC(static_cast<double>(v));
    else if (f & TFF_CURRENCY) {
        out.PrintF("%lld", ll);
        out += s.WholeSuffix;
        out += kCurrency;
    } else if (f & (TFF_WORDS | TFF_WORDS_CAPITAL))
        Words(out, static_cast<double>(v), !(f & TFF_WORDS));
    else if (f & TFF_SIGN)
        out = v > 0 ? "+" : "-";
    else if (f & TFF_OPPOSITE_SIGN)
        out = v > 0 ? "-" : "+";
    else if (f & TFF_DIGITS)
        out.PrintF("%0*lld", d, ll);
    else
        out.PrintF("%lld", ll);
    NormalizeNumber(out, f & TFF_NO_GROUPING, s);
}

void RealText(double x, uint32_t f, int d, const TNumberSymbols& s, TVXString& out) {
    if (f & TFF_ABSOLUTE) x = std::fabs(x);
    out.Clear();
    if (f & TFF_CURRENCY) {
        out.PrintF("%.2f", x);
        // Whether an amount is whole is judged on the rounded text: 999.999 prints as "1000.00"
        // and gets WholeSuffix in place of the decimals, while 12.5 stays "12.50".
        const uint32_t n = out.Length();
        if (n >= 3 && out[n - 1] == '0' && out[n - 2] == '0') {
            out.Cut(n - 3);
            out += s.WholeSuffix;
        }
    } else if (f & (TFF_WORDS | TFF_WORDS_CAPITAL))
        Words(out, x, !(f & TFF_WORDS));
    else if (f & TFF_SIGN)
        out = x > 0 ? "+" : "-";
    else if (f & TFF_OPPOSITE_SIGN)
        out = x > 0 ? "-" : "+";
    else if (f & TFF_DIGITS)
        out.PrintF("%.*f", d, x);
    else
        out.PrintF("%.6f", x);
    NormalizeNumber(out, f & TFF_NO_GROUPING, s);
}

bool DoubleText(double x, uint32_t f, int d, const TNumberSymbols& s, TVXString& out) {
    if (std::isnan(x)) return false;
    if ((f & TFF_ZERO_EMPTY) && std::fabs(x) < 0.00001) return false;
    RealText(x, f, d, s, out);
    return true;
}

template <typename T>
bool Unsigned(const void* value, uint32_t f, int d, const TNumberSymbols& s, TVXString& out) {
    const T v = Read<T>(value);
    // The largest value of the type means not given, so T must match the stored type: 255 is no
    // value as a Byte but a plain number as a Word.
    if (v == std::numeric_limits<T>::max()) return false;
    if ((f & TFF_ZERO_EMPTY) && v == 0) return false;
    UnsignedText(v, f, d, s, out);
    return true;
}

template <typename T>
bool Signed(const void* value, uint32_t f, int d, const TNumberSymbols& s, TVXString& out) {
    const T v = Read<T>(value);
    // For signed types the smallest value means not given, for example -128 for Int8.
    if (v == std::numeric_limits<T>::min()) return false;
    if ((f & TFF_ZERO_EMPTY) && v == 0) return false;
    SignedText(v, f, d, s, out);
    return true;
}

uint16_t EntryCount(const void* value) {
    const TVXList* list = Ref<TVXList>(value);
    return list ? static_cast<uint16_t>(list->Count()) : 0;
}

// Unsigned subtraction is defined for the smallest value too, where -v would overflow: the Int64
// minimum gives 2^63.
uint64_t Magnitude(int64_t v) {
    return v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
}

} // namespace

// p marks the end of the whole part: the first separator, or the text length without one. By
// default "1234567.5" has p = 7, gets blanks at 4 and then at 1, and ends as "1 234 567,5".
void NormalizeNumber(TVXString& text, bool noGrouping, const TNumberSymbols& symbols) {
    uint32_t p = text.Length();
    for (uint32_t i = 0; i < text.Length(); ++i)
        if (text[i] == '.' || text[i] == ',') {
            text[i] = symbols.Decimal;
            p = i;
            break;
        }
    // The separator is already replaced, so ungrouped text gets the right one too. Testing p also
    // keeps p - 1 from wrapping round at 0.
    if (symbols.Group == '\0' || noGrouping || p <= 1) return;
    int counted = 0;
    // Going right to left, an insertion shifts only characters already passed. Non-digits are
    // skipped uncounted, and the look at the left neighbour keeps "-123" from becoming "- 123".
    for (uint32_t i = p - 1; i >= 1; --i) {
        if (!IsDigit(text[i])) continue;
        if (++counted % 3 == 0 && IsDigit(text[i - 1])) text.Insert(i, symbols.Group);
    }
}

void NormalizeExpression(TVXString& text, const TNumberSymbols& symbols) {
    for (uint32_t i = 0; i < text.Length(); ++i) {
        char& c = text[i];
        if (c == '*')
            c = symbols.Multiply;
        else if (c == '/')
            c = symbols.Divide;
        else if (c == '.' || c == ',')
            c = symbols.Decimal;
    }
}

bool FormatFieldValue(const void* value, uint8_t type, uint32_t format, int digits,
                      const TNumberSymbols& symbols, TVXString& out) {
    // Clearing first means that out is empty whenever the result is false.
    out.Clear();
    if (!value) return false;
    const int d = (format & TFF_DIGITS) ? digits : 0;
    switch (type) {
    case dtByte:
        return Unsigned<uint8_t>(value, format, d, symbols, out);
    case dtWord:
        return Unsigned<uint16_t>(value, format, d, symbols, out);
    case dtDword:
        return Unsigned<uint32_t>(value, format, d, symbols, out);
    case dtQword:
        return Unsigned<uint64_t>(value, format, d, symbols, out);
    case dtInt8:
        return Signed<int8_t>(value, format, d, symbols, out);
    case dtInt16:
        return Signed<int16_t>(value, format, d, symbols, out);
    case dtInt32:
        return Signed<int32_t>(value, format, d, symbols, out);
    case dtInt64:
        return Signed<int64_t>(value, format, d, symbols, out);
    case dtList:
    case dtBundle:
        UnsignedText(EntryCount(value), format, d, symbols, out);
        return true;
    case dtDouble:
        return DoubleText(Read<double>(value), format, d, symbols, out);
    case dtExpression: {
        const TVXExpression* e = Ref<TVXExpression>(value);
        if (!e) return false;
        // Without format letters the formula itself is shown; any format bit shows its result
        // instead, and NaN gives no text.
        if (format == 0) {
            out = *e;
            NormalizeExpression(out, symbols);
            return !out.IsEmpty();
        }
        return DoubleText(e->Evaluate(), format, d, symbols, out);
    }
    case dtString: {
        const TVXString* t = Ref<TVXString>(value);
        if (!t) return false;
        out = *t;
        if (format & TFF_FIRST_CAPITAL)
            out.ToUpper(0);
        else if (format & TFF_ALL_CAPITALS)
            out.ToUpper();
        return !out.IsEmpty();
    }
    default:
        return false;
    }
}

uint64_t SuffixNumber(const void* value, uint8_t type, bool& wide) {
    wide = false;
    if (!value) return 0;
    switch (type) {
    case dtByte:
        return Read<uint8_t>(value);
    case dtWord:
        return Read<uint16_t>(value);
    case dtDword:
        return Read<uint32_t>(value);
    case dtQword:
        return Read<uint64_t>(value);
    case dtInt8:
        return Magnitude(Read<int8_t>(value));
    case dtInt16:
        return Magnitude(Read<int16_t>(value));
    case dtInt32:
        return Magnitude(Read<int32_t>(value));
    case dtInt64:
        return Magnitude(Read<int64_t>(value));
    case dtList:
    case dtBundle:
        return EntryCount(value);
    case dtDouble:
    case dtExpression: {
        // NaN stands for no value, so a null expression leaves by the same return as a NaN result.
        // That test must precede the cast, which is undefined for NaN.
        double x = std::numeric_limits<double>::quiet_NaN();
        if (type == dtDouble)
            x = Read<double>(value);
        else if (const TVXExpression* e = Ref<TVXExpression>(value))
            x = e->Evaluate();
        if (std::isnan(x)) return 0;
        x = std::fabs(x);
        // 2^64 and beyond (infinity too) does not fit: such a number is many.
        if (x >= 18446744073709551616.0) {
            wide = true;
            return 0;
        }
        // The fraction is cut off, not rounded, so 1.9 takes the word for one.
        return static_cast<uint64_t>(x);
    }
    default:
        return 0;
    }
}

// The number is compared whole, so 0, 5, 21 and 22 are all many; without a word for many they use
// index 1.
int SuffixWordIndex(uint64_t n, bool wide, bool manyWritten) {
    if (!wide && n == 1) return 0;
    if (!wide && n >= 2 && n <= 4) return 1;
    return manyWritten ? 2 : 1;
}

uint32_t CheckValue(const void* value, uint8_t type) {
    if (!value) return 0;
    switch (type) {
    case dtBool:
    case dtByte:
        return Read<uint8_t>(value);
    case dtWord:
        return Read<uint16_t>(value);
    case dtDword:
        return Read<uint32_t>(value);
    default:
        return 0;
    }
}

bool CheckTicked(uint32_t v, uint32_t variant, int32_t n) {
    // The range is tested first because a shift by a negative count or by 32 and more is
    // undefined. With v = 6, bit 1 is set and bit 0 is clear.
    const bool bitSet = n >= 0 && n < 32 && ((v >> n) & 1u);
    switch (variant) {
    case 2:
        return v == static_cast<uint32_t>(n);
    case 3:
        return bitSet;
    case 4:
        return !bitSet;
    default:
        return v != 0;
    }
}

// Integers are true when not zero, with no test for the not-given value: a Byte of 255 is true
// although FormatFieldValue gives no text for it.
bool IfTruth(const void* value, uint8_t type) {
    if (!value) return false;
    switch (type) {
    case dtBool:
    case dtByte:
        return Read<uint8_t>(value) != 0;
    case dtWord:
        return Read<uint16_t>(value) != 0;
    case dtDword:
        return Read<uint32_t>(value) != 0;
    case dtInt8:
        return Read<int8_t>(value) != 0;
    case dtInt16:
        return Read<int16_t>(value) != 0;
    case dtInt32:
        return Read<int32_t>(value) != 0;
    case dtInt64:
        return Read<int64_t>(value) != 0;
    case dtQword:
        return Read<uint64_t>(value) != 0;
    case dtDouble:
    case dtExpression: {
        double x = std::numeric_limits<double>::quiet_NaN();
        if (type == dtDouble)
            x = Read<double>(value);
        else if (const TVXExpression* e = Ref<TVXExpression>(value))
            x = e->Evaluate();
        // The limit is higher than in DoubleText: 0.00003 is false here but still prints under
        // TFF_ZERO_EMPTY.
        return !std::isnan(x) && std::fabs(x) >= 0.00005;
    }
    case dtString: {
        const TVXString* t = Ref<TVXString>(value);
        return t && !t->IsEmpty();
    }
    case dtRichString:
    case dtRichText: {
        const TWPRtfStorage* r = Ref<TWPRtfStorage>(value);
        return r && !r->IsEmpty();
    }
    case dtList:
    case dtBundle:
        return EntryCount(value) != 0;
    case dtFile: {
        const TVXFile* f = Ref<TVXFile>(value);
        const TMemoryStream* m = f ? f->GetFile() : nullptr;
        return m && const_cast<TMemoryStream*>(m)->GetSize() > 0;
    }
    default:
        return false;
    }
}
