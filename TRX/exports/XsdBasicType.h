#pragma once
// The holders through which a simple value is tested against its schema restrictions: the value
// as text and as number, with a step and a precision, replaceable by a corrected value.

#include <string>

namespace XSD {

class BasicType {
public:
    virtual ~BasicType() = default;
    virtual int GetPrecision() const = 0;
    virtual std::string GetString() const = 0;
    // raw: the text is kept as it stands; otherwise it is read through the holder's own parser.
    virtual void SetString(const std::string& text, bool raw) = 0;
    virtual double GetDouble() const = 0;
    virtual bool operator<(double) const { return true; }
    virtual bool operator>(double) const { return true; }
    virtual bool operator==(double) const { return true; }
    virtual void SetStep(const std::string& step) = 0;
    virtual void SetPrecision(int precision) = 0;
    virtual std::string GetStep() const = 0;

    // Bytes of the text form; texts are 8-bit, so this is also the count of characters.
    int GetTokensLen() const { return static_cast<int>(GetString().size()); }
};

template <class T> class BasicTypeEx;

// A number. Its text is fixed-point with exactly the precision's decimals, in the C locale.
template <> class BasicTypeEx<double> : public BasicType {
public:
    BasicTypeEx();
    explicit BasicTypeEx(double value);

    int GetPrecision() const override { return precision_; }
    std::string GetString() const override;
    // Read as a number without skipping leading whitespace; a raw text is read the same way.
    void SetString(const std::string& text, bool raw) override;
    double GetDouble() const override { return value_; }
    bool operator<(double other) const override { return value_ < other; }
    bool operator>(double other) const override { return value_ > other; }
    bool operator==(double other) const override { return value_ == other; }
    void SetStep(const std::string& step) override;
    void SetPrecision(int precision) override { precision_ = precision; }
    // At most six significant digits, as the stream writes by default.
    std::string GetStep() const override;

private:
    double value_;
    double step_ = 1.0;
    int precision_ = 0;
};

// A text. Its comparisons are the base's (always true).
template <> class BasicTypeEx<std::string> : public BasicType {
public:
    explicit BasicTypeEx(const std::string& value);
    explicit BasicTypeEx(std::string&& value);

    int GetPrecision() const override { return precision_; }
    std::string GetString() const override { return value_; }
    // Not raw: the text up to its first whitespace; a text that starts with whitespace gives "".
    void SetString(const std::string& text, bool raw) override;
    // The text read as a number (C locale); NaN, the not-given number, when it is none.
    double GetDouble() const override;
    void SetStep(const std::string& step) override;
    void SetPrecision(int precision) override { precision_ = precision; }
    std::string GetStep() const override { return step_; }
    // The text itself, for the caller that takes it over.
    std::string& Value() { return value_; }

private:
    std::string value_;
    std::string step_;
    int precision_ = 0;
};

} // namespace XSD
