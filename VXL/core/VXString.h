#pragma once
// TVXString: the system's own 8-bit string of cp1250 characters, always NUL-terminated, with Czech
// collation, Czech case and the stream form used by every stored record.

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>

class TStream;

// The class library's reference-counted string: plain bytes in cp1250.
using AnsiString = std::string;

class TVXString {
public:
    TVXString();
    TVXString(uint32_t length, uint16_t step);
    TVXString(const char* text, uint16_t step = 16);
    TVXString(const TVXString& other, uint16_t step = 16);
    TVXString(const AnsiString& text, uint16_t step = 16);
    TVXString(TVXString&& other);
    ~TVXString();

    TVXString& operator=(char c);
    TVXString& operator=(const char* text);
    TVXString& operator=(const TVXString& other);
    TVXString& operator=(TVXString&& other);
    TVXString& operator=(const AnsiString& text);
    operator AnsiString() const { return AnsiString(buffer_, length_); }

    TVXString& operator+=(char c);
    TVXString& operator+=(const char* text);
    TVXString& operator+=(const TVXString& other);
    TVXString& operator+=(const AnsiString& text);
    TVXString operator+(const char* text) const;
    TVXString operator+(const TVXString& other) const;

    // Byte comparison up to the first NUL of each side; a null text is never equal.
    bool operator==(const char* text) const;
    bool operator==(const TVXString& other) const;
    bool operator==(const AnsiString& text) const;
    bool operator!=(const char* text) const { return !(*this == text); }
    bool operator!=(const TVXString& other) const { return !(*this == other); }
    bool operator!=(const AnsiString& text) const { return !(*this == text); }
    // Czech order (str_cmp); a null text is neither less nor greater.
    bool operator<(const char* text) const;
    bool operator<(const TVXString& other) const;
    bool operator<(const AnsiString& text) const;
    bool operator>(const char* text) const;
    bool operator>(const TVXString& other) const;
    bool operator>(const AnsiString& text) const;

    const char* c_str() const { return buffer_; }
    char* Data() { return buffer_; }
    uint32_t Length() const { return length_; }
    bool IsEmpty() const { return length_ == 0; }
    uint32_t Step() const { return step_; }
    uint32_t Capacity() const { return CapacityFor(length_); }
    char& operator[](uint32_t i) { return buffer_[i]; }
    char operator[](uint32_t i) const { return buffer_[i]; }

    // Positions are not checked: the caller keeps them within the text.
    void Insert(uint32_t pos, char c);
    void Insert(uint32_t pos, const char* text, uint32_t count = 0xFFFFFFFF);
    void Insert(uint32_t pos, const TVXString& text);
    void Insert(uint32_t pos, const AnsiString& text);
    void Remove(uint32_t pos, uint32_t count);
    void Replace(uint32_t pos, const char* text, uint32_t count);
    void Replace(uint32_t pos, const TVXString& text, uint32_t count);
    void Replace(uint32_t pos, const AnsiString& text, uint32_t count);
    void Clear();
    void Cut(uint32_t length);
    void Trim();
    TVXString RemoveSubStringSep(char separator);

    // printf conventions in the C locale whatever the user's locale; results are cut at 1023
    // characters.
    void PrintF(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void PrintF(uint32_t pos, const char* format, ...) __attribute__((format(printf, 3, 4)));

    void ToUpper();
    void ToLower();
    void ToANSI();
    void ToUpper(uint32_t pos);
    void ToLower(uint32_t pos);
    void ToANSI(uint32_t pos);

    void InWord(double x);
    void InCharacter(double x);
    void InCharacterC(double x);
    void InRoman(int n);

    void ToUTF8();
    void FromUTF8();

    void Write(TStream* stream) const;
    void Read(TStream* stream);
    void ReadOld(TStream* stream);

    // Changes the length, keeping the leading characters; new characters are not set.
    void Resize(uint32_t newLength);

private:
    // The next multiple of the step above the length; the usual step without a division.
    uint32_t CapacityFor(uint32_t length) const {
        return step_ == 16 ? (length | 15u) + 1 : (length / step_ + 1) * step_;
    }
    void Assign(const char* text, uint32_t count);
    void InsertBytes(uint32_t pos, const char* text, uint32_t count);
    void ReplaceBytes(uint32_t pos, const char* text, uint32_t count);
    void AppendLetterLabel(double x, char first);
    void Format(uint32_t pos, const char* format, va_list args);

    char* buffer_;
    uint32_t length_;
    uint32_t step_;
};

// Czech alphabetical order of two NUL-terminated cp1250 texts: -1, 0 or 1.
int str_cmp(const char* a, const char* b);

// One entry of the case tables.
char ToUpper(char c);
char ToLower(char c);

// A UTF-8 literal of the source as cp1250 text.
TVXString Utf8ToVX(const char* utf8);
inline TVXString operator""_vx(const char* utf8, size_t) {
    return Utf8ToVX(utf8);
}
// The text as UTF-8, for messages outside the program's own windows (logs, stderr).
std::string VXToUtf8(const TVXString& text);
