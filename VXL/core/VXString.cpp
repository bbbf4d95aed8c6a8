/*
 * Implements an editable text of one-byte cp1250 characters, with conversions to and from UTF-8,
 * numbers spelled out in several ways, and stream storage. Length changes go through Resize, which
 * works out the buffer size from the length and the step instead of storing it. The buffer is
 * therefore tied to those two fields, and they may only change together with it. A terminator is
 * kept behind the counted bytes, so C functions can read the buffer, but those that look for NUL
 * stop at one inside the text. Insertions and replacements share InsertBytes and ReplaceBytes,
 * which also accept a source lying in the text's own buffer.
 */
#include "VXString.h"

#include "Cp1250.h"
#include "Cp1250Order.h"
#include "VXStream.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <locale.h>

namespace {

// Indexed by the unsigned value of a byte; ToANSI puts the entry in place of the byte. With 256
// entries no index needs a range check.
constexpr unsigned char kAnsi[256] = {
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F,
    0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F,
    0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x2B, 0x2C, 0x2D, 0x2E, 0x2F,
    0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F,
    0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F,
    0x50, 0x51, 0x52, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, 0x5B, 0x5C, 0x5D, 0x5E, 0x5F,
    0x60, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x6F,
    0x70, 0x71, 0x72, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7A, 0x7B, 0x7C, 0x7D, 0x7E, 0x7F,
    0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x53, 0x8B, 0x53, 0x54, 0x5A, 0x5A,
    0x90, 0x91, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x73, 0x9B, 0x73, 0x74, 0x7A, 0x7A,
    0xA0, 0xA1, 0xA2, 0x4C, 0xA4, 0x41, 0xA6, 0xA7, 0xA8, 0xA9, 0x53, 0xAB, 0xAC, 0xAD, 0xAE, 0x5A,
    0xB0, 0xB1, 0xB2, 0x6C, 0xB4, 0xB5, 0xB6, 0xB7, 0xB8, 0x61, 0x73, 0xBB, 0x4C, 0xBD, 0x6C, 0x7A,
    0x52, 0x41, 0x41, 0x41, 0x41, 0x4C, 0x43, 0x43, 0x43, 0x45, 0x45, 0x45, 0x45, 0x49, 0x49, 0x44,
    0x44, 0x4E, 0x4E, 0x4F, 0x4F, 0x4F, 0x4F, 0xD7, 0x52, 0x55, 0x55, 0x55, 0x55, 0x59, 0x54, 0xDF,
    0x72, 0x61, 0x61, 0x61, 0x61, 0x6C, 0x63, 0x63, 0x63, 0x65, 0x65, 0x65, 0x65, 0x69, 0x69, 0x64,
    0x64, 0x6E, 0x6E, 0x6F, 0x6F, 0x6F, 0x6F, 0xF7, 0x72, 0x75, 0x75, 0x75, 0x75, 0x79, 0x74, 0xFF,
};




// Czech words that InWord joins into a number. The numerals 1 to 3 come in three sets because
// their form follows the gender of the counted noun. The five-entry arrays hold the noun after 1,
// 2, 3, 4 and after 5 or more, and are indexed by min(count, 5) - 1: 3 gives "tisíce", 7 gives
// "tisíc".
struct NumberWords {
    TVXString units123[3], thousands123[3], hundredsCount123[3], common[20], tens[10], hundreds[5],
        thousand[5], million[5], milliard[5], zero;
    NumberWords() {
        const char* u[] = {"jedna", "dvě", "tři"};
        const char* t[] = {"jeden", "dva", "tři"};
        const char* h[] = {"jedno", "dvě", "tři"};
        // The index is the number itself, so the empty entry 0 keeps the rest aligned; the tens
        // below do the same with entries 0 and 1, which InWord never asks for.
        const char* c[] = {"", "jedna", "dva", "tři", "čtyři", "pět", "šest", "sedm", "osm", "devět",
                           "deset", "jedenáct", "dvanáct", "třináct", "čtrnáct", "patnáct", "šestnáct",
                           "sedmnáct", "osmnáct", "devatenáct"};
        const char* te[] = {"", "", "dvacet", "třicet", "čtyřicet", "padesát", "šedesát", "sedmdesát",
                            "osmdesát", "devadesát"};
        const char* hu[] = {"sto", "stě", "sta", "sta", "set"};
        const char* th[] = {"tisíc", "tisíce", "tisíce", "tisíce", "tisíc"};
        const char* mi[] = {"milion", "miliony", "miliony", "miliony", "milionů"};
        const char* ma[] = {"miliarda", "miliardy", "miliardy", "miliardy", "miliard"};
        for (int i = 0; i < 3; ++i) {
            units123[i] = Utf8ToVX(u[i]);
            thousands123[i] = Utf8ToVX(t[i]);
            hundredsCount123[i] = Utf8ToVX(h[i]);
        }
        for (int i = 0; i < 20; ++i) common[i] = Utf8ToVX(c[i]);
        for (int i = 0; i < 10; ++i) tens[i] = Utf8ToVX(te[i]);
        for (int i = 0; i < 5; ++i) {
            hundreds[i] = Utf8ToVX(hu[i]);
            thousand[i] = Utf8ToVX(th[i]);
            million[i] = Utf8ToVX(mi[i]);
            milliard[i] = Utf8ToVX(ma[i]);
        }
        zero = Utf8ToVX("nula");
    }
};

// Built on the first call and shared from then on; the language makes this initialisation happen
// once even when threads arrive together.
const NumberWords& Words() {
    static const NumberWords words;
    return words;
}


} // namespace

// ---- construction ------------------------------------------------------------------------------

TVXString::TVXString() : buffer_(new char[16]), length_(0), step_(16) {
    buffer_[0] = 0;
}

// Sets the length and the terminator but leaves the characters unset; the caller must fill them,
// as RemoveSubStringSep does. A step of 0 means 16, here and in the constructors below.
TVXString::TVXString(uint32_t length, uint16_t step) : length_(length), step_(step ? step : 16) {
    buffer_ = new char[CapacityFor(length_)];
    buffer_[length_] = 0;
}

TVXString::TVXString(const char* text, uint16_t step) : length_(0), step_(step ? step : 16) {
    const uint32_t n = text ? static_cast<uint32_t>(std::strlen(text)) : 0;
    buffer_ = new char[CapacityFor(n)];
    if (n) std::memcpy(buffer_, text, n);
    length_ = n;
    buffer_[n] = 0;
}

// Copies by length, so bytes behind an inner NUL survive. The step comes from the argument and not
// from other.
TVXString::TVXString(const TVXString& other, uint16_t step) : length_(other.length_), step_(step ? step : 16) {
    buffer_ = new char[CapacityFor(length_)];
    std::memcpy(buffer_, other.buffer_, length_);
    buffer_[length_] = 0;
}

TVXString::TVXString(const AnsiString& text, uint16_t step)
    : length_(static_cast<uint32_t>(text.size())), step_(step ? step : 16) {
    buffer_ = new char[CapacityFor(length_)];
    std::memcpy(buffer_, text.data(), length_);
    buffer_[length_] = 0;
}

// Builds a valid empty text first and swaps it into other, which thus stays usable. That takes an
// allocation, so this move can throw.
TVXString::TVXString(TVXString&& other) : buffer_(new char[16]), length_(0), step_(16) {
    buffer_[0] = 0;
    std::swap(buffer_, other.buffer_);
    std::swap(length_, other.length_);
    std::swap(step_, other.step_);
}

TVXString::~TVXString() {
    delete[] buffer_;
}

// Keeps the common prefix; characters gained by growing are unset until the caller writes them.
// The buffer is replaced only when the capacity changes, and the new one is allocated before any
// field is altered, so a failed allocation leaves the text as it was. Pointers into the old buffer
// may be dead afterwards.
void TVXString::Resize(uint32_t newLength) {
    const uint32_t oldCap = CapacityFor(length_);
    const uint32_t newCap = CapacityFor(newLength);
    if (oldCap != newCap) {
        char* fresh = new char[newCap];
        std::memcpy(fresh, buffer_, std::min(length_, newLength));
        delete[] buffer_;
        buffer_ = fresh;
    }
    length_ = newLength;
    buffer_[length_] = 0;
}

void TVXString::Assign(const char* text, uint32_t count) {
    // A source inside this buffer, as in s = s.c_str() + 2, could be freed or cut by Resize before
    // it is copied. It is saved in a separate text first, and the nested call then takes the plain
    // path.
    if (text >= buffer_ && text < buffer_ + CapacityFor(length_)) {
        TVXString copy(text, 0);
        copy.Resize(count);
        std::memcpy(copy.buffer_, text, count);
        Assign(copy.buffer_, count);
        return;
    }
    Resize(count);
    if (count) std::memcpy(buffer_, text, count);
}

// Always gives a text of length 1, even for a NUL character.
TVXString& TVXString::operator=(char c) {
    Resize(1);
    buffer_[0] = c;
    return *this;
}

TVXString& TVXString::operator=(const char* text) {
    if (!text) {
        Resize(0);
        return *this;
    }
    Assign(text, static_cast<uint32_t>(std::strlen(text)));
    return *this;
}

// Copies the characters only; the target keeps its own step.
TVXString& TVXString::operator=(const TVXString& other) {
    if (this != &other) Assign(other.buffer_, other.length_);
    return *this;
}

TVXString& TVXString::operator=(TVXString&& other) {
    // The target keeps its step, so only a buffer of the same step can be taken over.
    if (this != &other && step_ == other.step_) {
        // After the swap other holds the target's former text, not an empty one. With different
        // steps the length and step would no longer give the size of the buffer taken over, hence
        // the copy in the other branch.
        std::swap(buffer_, other.buffer_);
        std::swap(length_, other.length_);
    } else {
        *this = static_cast<const TVXString&>(other);
    }
    return *this;
}

TVXString& TVXString::operator=(const AnsiString& text) {
    Assign(text.data(), static_cast<uint32_t>(text.size()));
    return *this;
}

// ---- concatenation -----------------------------------------------------------------------------

TVXString& TVXString::operator+=(char c) {
    // Resize has already put the terminator behind the new last place, so only the character
    // itself is left to write.
    Resize(length_ + 1);
    buffer_[length_ - 1] = c;
    return *this;
}

// Appending is an insertion at the end, which also makes adding a text to itself work. A null text
// adds nothing.
TVXString& TVXString::operator+=(const char* text) {
    if (text) InsertBytes(length_, text, static_cast<uint32_t>(std::strlen(text)));
    return *this;
}

TVXString& TVXString::operator+=(const TVXString& other) {
    InsertBytes(length_, other.buffer_, other.length_);
    return *this;
}

TVXString& TVXString::operator+=(const AnsiString& text) {
    InsertBytes(length_, text.data(), static_cast<uint32_t>(text.size()));
    return *this;
}

// Works on a copy with step 16, so neither operand changes and the step of the left one is not
// inherited.
TVXString TVXString::operator+(const char* text) const {
    TVXString r(*this, 16);
    r += text;
    return r;
}

TVXString TVXString::operator+(const TVXString& other) const {
    TVXString r(*this, 16);
    r += other;
    return r;
}

// ---- comparison --------------------------------------------------------------------------------

bool TVXString::operator==(const char* text) const {
    // Equality compares bytes up to the first NUL, whereas < and > use the order of str_cmp; do
    // not infer equality from neither being less. Against a null pointer ==, < and > are all
    // false.
    return text && std::strcmp(buffer_, text) == 0;
}
bool TVXString::operator==(const TVXString& other) const {
    return std::strcmp(buffer_, other.buffer_) == 0;
}
bool TVXString::operator==(const AnsiString& text) const {
    return std::strcmp(buffer_, text.c_str()) == 0;
}
bool TVXString::operator<(const char* text) const {
    return text && str_cmp(buffer_, text) < 0;
}
bool TVXString::operator<(const TVXString& other) const {
    return str_cmp(buffer_, other.buffer_) < 0;
}
bool TVXString::operator<(const AnsiString& text) const {
    return str_cmp(buffer_, text.c_str()) < 0;
}
bool TVXString::operator>(const char* text) const {
    return text && str_cmp(buffer_, text) > 0;
}
bool TVXString::operator>(const TVXString& other) const {
    return str_cmp(buffer_, other.buffer_) > 0;
}
bool TVXString::operator>(const AnsiString& text) const {
    return str_cmp(buffer_, text.c_str()) > 0;
}

int str_cmp(const char* a, const char* b) {
    return Cp1250Compare(a, b);
}

char ToUpper(char c) {
    // char may be signed, so the cast keeps bytes from 0x80 up from turning into negative values.
    return static_cast<char>(Cp1250Upper(static_cast<unsigned char>(c)));
}
char ToLower(char c) {
    return static_cast<char>(Cp1250Lower(static_cast<unsigned char>(c)));
}

// ---- editing -----------------------------------------------------------------------------------

void TVXString::InsertBytes(uint32_t pos, const char* text, uint32_t count) {
    if (!count) return;
    // The text may live in this very buffer: copy it before the buffer moves.
    TVXString keep;
    // keep lives until the end of the method, so text stays valid when Resize replaces the buffer.
    if (text >= buffer_ && text < buffer_ + CapacityFor(length_)) {
        keep.Resize(count);
        std::memcpy(keep.buffer_, text, count);
        text = keep.buffer_;
    }
    const uint32_t old = length_;
    Resize(old + count);
    // pos may be at most the old length, since old - pos is unsigned. Inserting "XY" at 1 into
    // "abcd" first moves "bcd" two places on, then fills the gap: "aXYbcd". The ranges can
    // overlap, which calls for memmove.
    std::memmove(buffer_ + pos + count, buffer_ + pos, old - pos);
    std::memcpy(buffer_ + pos, text, count);
}

void TVXString::Insert(uint32_t pos, char c) {
    InsertBytes(pos, &c, 1);
}

void TVXString::Insert(uint32_t pos, const char* text, uint32_t count) {
    if (!text) return;
    if (count == 0xFFFFFFFF) count = static_cast<uint32_t>(std::strlen(text));
    InsertBytes(pos, text, count);
}

void TVXString::Insert(uint32_t pos, const TVXString& text) {
    InsertBytes(pos, text.buffer_, text.length_);
}

void TVXString::Insert(uint32_t pos, const AnsiString& text) {
    InsertBytes(pos, text.data(), static_cast<uint32_t>(text.size()));
}

void TVXString::Remove(uint32_t pos, uint32_t count) {
    // A count above the whole length empties the text whatever pos is. Otherwise pos + count must
    // stay within the length, as the size of the tail is computed unsigned.
    if (count > length_) {
        Resize(0);
        return;
    }
    // The tail has to move down before Resize, which would otherwise cut it off.
    std::memmove(buffer_ + pos, buffer_ + pos + count, length_ - pos - count);
    Resize(length_ - count);
}

void TVXString::ReplaceBytes(uint32_t pos, const char* text, uint32_t count) {
    TVXString keep;
    if (text >= buffer_ && text < buffer_ + CapacityFor(length_)) {
        keep.Resize(count);
        std::memcpy(keep.buffer_, text, count);
        text = keep.buffer_;
    }
    // Overwrites in place and grows only when the new characters reach past the end: "XYZ" at 3
    // over "abcd" gives "abcXYZ". pos should not lie beyond the current length, because Resize
    // does not fill a gap.
    if (pos + count > length_) Resize(pos + count);
    if (count) std::memcpy(buffer_ + pos, text, count);
}

void TVXString::Replace(uint32_t pos, const char* text, uint32_t count) {
    if (text) ReplaceBytes(pos, text, count);
}

void TVXString::Replace(uint32_t pos, const TVXString& text, uint32_t count) {
    // count is not limited by the length of text, so the caller must not ask for more than it
    // holds.
    ReplaceBytes(pos, text.buffer_, count);
}

void TVXString::Replace(uint32_t pos, const AnsiString& text, uint32_t count) {
    ReplaceBytes(pos, text.data(), count);
}

void TVXString::Clear() {
    Resize(0);
}

void TVXString::Cut(uint32_t length) {
    // Only ever shortens; a length at or above the current one leaves the text alone.
    if (length == 0xFFFFFFFF || length >= length_) return;
    Resize(length);
}

void TVXString::Trim() {
    uint32_t start = 0;
    while (start < length_ && buffer_[start] == ' ') ++start;
    // Only the space character counts, not tabs or line ends. Stopping at start lets a text of
    // nothing but spaces end up empty instead of crossing over.
    uint32_t end = length_;
    while (end > start && buffer_[end - 1] == ' ') --end;
    if (start == 0 && end == length_) return;
    std::memmove(buffer_, buffer_ + start, end - start);
    Resize(end - start);
}

// Takes the first field off the text: "a;b;c" returns "a" and leaves "b;c". Without a separator
// the whole text is returned and this one becomes empty. Callers that loop until it is empty do
// not see an empty last field, as "a;" and "a" both leave nothing.
TVXString TVXString::RemoveSubStringSep(char separator) {
    const char* hit = static_cast<const char*>(std::memchr(buffer_, separator, length_));
    if (!hit) {
        TVXString all(*this, 16);
        Clear();
        return all;
    }
    const uint32_t n = static_cast<uint32_t>(hit - buffer_);
    TVXString head(n, 16);
    std::memcpy(head.buffer_, buffer_, n);
    // One more than the head, so that the separator goes too.
    Remove(0, n + 1);
    return head;
}

// ---- formatting --------------------------------------------------------------------------------

void TVXString::Format(uint32_t pos, const char* format, va_list args) {
    // Created once and kept. Numbers are formatted under the "C" locale, with a decimal point
    // whatever the user's settings are; uselocale switches the calling thread only, and the
    // previous locale is put back right after.
    static locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    char out[1024];
    locale_t previous = uselocale(cLocale);
    // Formats into a local array before the text is resized, so an argument may point into this
    // very text, as in s.PrintF("%s!", s.c_str()).
    int n = std::vsnprintf(out, sizeof out, format, args);
    uselocale(previous);
    if (n < 0) n = 0;
    // vsnprintf returns the length the full result would have had, which can exceed what it
    // stored: 1500 becomes the 1023 characters that are really in out.
    if (n > 1023) n = 1023;
    // Characters before pos stay and everything from pos on is replaced; pos should be at most the
    // current length.
    Resize(pos + static_cast<uint32_t>(n));
    std::memcpy(buffer_ + pos, out, static_cast<size_t>(n));
}

void TVXString::PrintF(const char* format, ...) {
    va_list args;
    va_start(args, format);
    Format(0, format, args);
    va_end(args);
}

void TVXString::PrintF(uint32_t pos, const char* format, ...) {
    va_list args;
    va_start(args, format);
    Format(pos, format, args);
    va_end(args);
}

// ---- case --------------------------------------------------------------------------------------

void TVXString::ToUpper() {
    // The :: is needed because the member of the same name hides the free function.
    for (uint32_t i = 0; i < length_; ++i) buffer_[i] = ::ToUpper(buffer_[i]);
}
void TVXString::ToLower() {
    for (uint32_t i = 0; i < length_; ++i) buffer_[i] = ::ToLower(buffer_[i]);
}
void TVXString::ToANSI() {
    for (uint32_t i = 0; i < length_; ++i)
        buffer_[i] = static_cast<char>(kAnsi[static_cast<unsigned char>(buffer_[i])]);
}
void TVXString::ToUpper(uint32_t pos) {
    // Does nothing on an empty text; otherwise pos must be below the length.
    if (length_) buffer_[pos] = ::ToUpper(buffer_[pos]);
}
void TVXString::ToLower(uint32_t pos) {
    if (length_) buffer_[pos] = ::ToLower(buffer_[pos]);
}
void TVXString::ToANSI(uint32_t pos) {
    if (length_) buffer_[pos] = static_cast<char>(kAnsi[static_cast<unsigned char>(buffer_[pos])]);
}

// ---- numbers as text ---------------------------------------------------------------------------

void TVXString::InWord(double x) {
    // Splits the number into groups of three digits, lowest first, and puts the words of each in
    // front of the text so far. 2125 gives "jednostodvacetpět" for 125, then "dvatisíce" before
    // it. At most four groups are spelled, up to the milliards, and a fraction is dropped: 0.5
    // leaves an empty text, since only an exact 0 becomes "nula".
    const NumberWords& w = Words();
    Clear();
    if (x == 0) {
        *this = w.zero;
        return;
    }
    for (int group = 0; group < 4; ++group) {
        const double high = std::floor(x * 0.001);
        const int v = static_cast<int>(x - high * 1000);
        x = high;
        // Units and milliards take the feminine "jedna, dvě", thousands and millions the masculine
        // "jeden, dva".
        const TVXString* own = (group == 0 || group == 3) ? w.units123 : w.thousands123;
        TVXString part;
        const int h = v / 100;
        if (h > 0) {
            // 200 is "dvě" and "stě", 500 is "pět" and "set": the count comes from the neuter set
            // up to 3, from the common words above.
            part += h <= 3 ? w.hundredsCount123[h - 1] : w.common[h];
            part += w.hundreds[std::min(h, 5) - 1];
        }
        const int t = v % 100;
        if (t >= 20) {
            part += w.tens[t / 10];
            if (t % 10) part += w.common[t % 10];
        } else if (t >= 4) {
            // The words for 4 to 19 do not depend on gender, so only 1 to 3 need the set chosen
            // above.
            part += w.common[t];
        } else if (t >= 1) {
            part += own[t - 1];
        }
        // An empty group gets no noun, so 1000000 is "jedenmilion" without any thousands.
        if (group > 0 && v > 0) {
            const TVXString* order = group == 1 ? w.thousand : group == 2 ? w.million : w.milliard;
            part += order[std::min(v, 5) - 1];
        }
        Insert(0, part);
        if (x == 0) break;
    }
}

void TVXString::AppendLetterLabel(double x, char first) {
    const double t = std::trunc(x);
    if (!(t >= 0)) return; // negative numbers and NaN have no label
    // Limited before the conversion, because casting a double beyond the range of int64_t is
    // undefined.
    int64_t k = t > 9e18 ? int64_t(9e18) : static_cast<int64_t>(t);
    // Reached for anything that truncates to zero, including 0.7 and -0.5; the label is then a
    // single space.
    if (k == 0) {
        *this += ' ';
        return;
    }
    const uint32_t p = length_;
    while (k > 0) {
        // There is no zero digit: a to z stand for 1 to 26, hence the step down before each
        // division. 28 becomes 27, giving 'b' and 1, then 0, giving 'a': "ab". Inserting at p puts
        // later letters in front while keeping the text that was there before.
        k -= 1;
        Insert(p, static_cast<char>(first + k % 26));
        k /= 26;
    }
}

void TVXString::InCharacter(double x) {
    AppendLetterLabel(x, 'a');
}

void TVXString::InCharacterC(double x) {
    AppendLetterLabel(x, 'A');
}

void TVXString::InRoman(int n) {
    // Appends to the present text; numbers outside 1 to 3999 add nothing.
    if (n < 1 || n > 3999) return;
    static const int values[] = {1000, 900, 500, 400, 100, 90, 50, 40, 10, 9, 5, 4, 1};
    static const char* symbols[] = {"M", "CM", "D", "CD", "C", "XC", "L", "XL", "X", "IX", "V", "IV", "I"};
    for (int i = 0; i < 13; ++i) {
        // The values must run downwards with the subtractive pairs among them. 1994 takes M, CM
        // for 900, XC for 90 and IV for 4: "MCMXCIV".
        for (int k = n / values[i]; k > 0; --k) *this += symbols[i];
        n %= values[i];
    }
}

// ---- encodings ---------------------------------------------------------------------------------

void TVXString::ToUTF8() {
    std::string out;
    // Converts only up to the first NUL. The result is gathered in out and assigned at the end, as
    // the loop still reads the old buffer.
    const size_t n = std::strlen(buffer_);
    out.reserve(n * 2);
    for (size_t i = 0; i < n; ++i) {
        const char16_t u = Cp1250ToUnicode(static_cast<unsigned char>(buffer_[i]));
        if (u < 0x80) {
            out += static_cast<char>(u);
        } else if (u < 0x800) {
            // 'č' is U+010D and becomes C4 8D; the euro sign, U+20AC, takes the three-byte branch
            // and becomes E2 82 AC.
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (u >> 12));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    *this = out;
}

void TVXString::FromUTF8() {
    const auto* s = reinterpret_cast<const unsigned char*>(buffer_);
    const size_t n = std::strlen(buffer_);
    std::string out;
    out.reserve(n);
    size_t i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        const size_t left = n - i;
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        char32_t u = 0;
        size_t len = 0;
        // The test of left keeps the loop below from reading past the text when a sequence is cut
        // off at its end.
        if ((c & 0xE0) == 0xC0 && left >= 2) {
            len = 2;
            u = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0 && left >= 3) {
            len = 3;
            u = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0 && left >= 4) {
            len = 4; // beyond the basic plane: cp1250 has none of these
        } else if ((c & 0xFC) == 0xF8 && left >= 5) {
            len = 5;
        }
        if (len == 0) {
            // A stray continuation byte or a cut sequence costs one '?' and one byte, so decoding
            // resumes at the very next byte.
            out += '?';
            ++i;
            continue;
        }
        if (len <= 3) {
            for (size_t k = 1; k < len; ++k) u = (u << 6) | (s[i + k] & 0x3F);
            const int b = UnicodeToCp1250(u);
            // A character without a cp1250 code becomes '?'. So does code 0, which would otherwise
            // end the text early for anything that reads up to the NUL.
            out += b < 0 || b == 0 ? '?' : static_cast<char>(b);
        } else {
            out += '?';
        }
        // Skips the whole sequence, so a four-byte character yields one '?' and not four.
        i += len;
    }
    *this = out;
}

// ---- streams -----------------------------------------------------------------------------------

void TVXString::Write(TStream* stream) const {
    // Same layout as the 32-bit text in VXStreamIO.cpp. The length is that of the whole text, so
    // inner NUL characters are stored as well.
    const uint32_t n = length_;
    const unsigned char le[4] = {static_cast<unsigned char>(n), static_cast<unsigned char>(n >> 8),
                                 static_cast<unsigned char>(n >> 16), static_cast<unsigned char>(n >> 24)};
    stream->WriteBuffer(le, 4);
    stream->WriteBuffer(buffer_, n);
}

void TVXString::Read(TStream* stream) {
    unsigned char le[4];
    stream->ReadBuffer(le, 4);
    const uint32_t n = uint32_t(le[0]) | uint32_t(le[1]) << 8 | uint32_t(le[2]) << 16 | uint32_t(le[3]) << 24;
    // Checked before Resize: when the stream holds too little, the exception leaves the old text
    // in place and nothing is allocated.
    CheckRemaining(stream, n);
    Resize(n);
    stream->ReadBuffer(buffer_, n);
}

void TVXString::ReadOld(TStream* stream) {
    unsigned char le[4];
    stream->ReadBuffer(le, 2);
    uint32_t n = uint32_t(le[0]) | uint32_t(le[1]) << 8;
    // Lengths up to 65534 fit the two bytes; FFFF announces a 32-bit length behind it. FF FF 70 11
    // 01 00 is a text of 70000 characters.
    if (n == 0xFFFF) {
        stream->ReadBuffer(le, 4);
        n = uint32_t(le[0]) | uint32_t(le[1]) << 8 | uint32_t(le[2]) << 16 | uint32_t(le[3]) << 24;
    }
    CheckRemaining(stream, n);
    Resize(n);
    stream->ReadBuffer(buffer_, n);
}

// ---- edges -------------------------------------------------------------------------------------

TVXString Utf8ToVX(const char* utf8) {
    // A null pointer gives an empty text.
    return TVXString(Utf8ToCp1250(utf8 ? utf8 : ""));
}

std::string VXToUtf8(const TVXString& text) {
    // Passes the full length and leaves text unchanged, unlike ToUTF8, which converts in place and
    // stops at the first NUL.
    return Cp1250ToUtf8(std::string_view(text.c_str(), text.Length()));
}
