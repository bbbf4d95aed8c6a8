/*
 * Computes the value of arithmetic texts and stores such texts together with an optional block of
 * attached bytes. The free Evaluate first checks the characters, then a parser reads the text once
 * from left to right, expecting an operand and an operator in turn. Each open bracket has its own
 * level of pending operands, and precedence comes from reducing a level in three passes: powers
 * and roots, products, sums. TVXExpression passes its text to that function and turns a reported
 * error into NaN.
 */
#include "VXExpression.h"

#include "VXBasic.h"
#include "VXException.h"
#include "VXStream.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// The values index the texts in Message, so the two lists must keep the same order.
enum TExprMessage {
    msgBadCharacter,
    msgBadExpression,
    msgTooManyOpening,
    msgTooManyClosing,
    msgNumberTooBig,
    msgDivisionByZero,
    msgZeroRoot,
};

// The callers keep the pointer, so every message is one constant text for the whole run.
const char* Message(TExprMessage m) {
    static const TVXString texts[] = {
        "Výraz je chybně zadán"_vx,
        "Výraz je chybně zadán."_vx,
        "Příliš mnoho otevíracich závorek."_vx,
        "Příliš mnoho uzavíracích závorek."_vx,
        "číslo je příliš velké"_vx,
        "Nelze dělit nulou."_vx,
        "Nelze použít nultou odmocninu."_vx,
    };
    return texts[m].c_str();
}

constexpr unsigned char kNoBreakSpace = 0xA0;

// Where char is signed, byte 0xA0 is negative and would never equal the constant without the cast.
bool IsSpace(char c) {
    return c == ' ' || static_cast<unsigned char>(c) == kNoBreakSpace;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// strchr also finds the terminating zero, so a zero character has to be excluded first.
bool IsAllowed(char c) {
    return (c != 0 && std::strchr("0123456789.,+-*/()[]^vPI ", c) != nullptr) ||
           static_cast<unsigned char>(c) == kNoBreakSpace;
}

bool IsOperator(char c) {
    return c == '+' || c == '-' || c == '*' || c == '/' || c == '^' || c == 'v';
}

// The two kinds of bracket are not told apart: "(1+2]" gives 3.
bool IsClosing(char c) {
    return c == ')' || c == ']';
}

enum TPass { passPower, passProduct, passSum };

bool InPass(char op, TPass pass) {
    switch (pass) {
    case passPower:
        return op == '^' || op == 'v';
    case passProduct:
        return op == '*' || op == '/';
    case passSum:
        return op == '+' || op == '-';
    }
    return false;
}

// One level of brackets. A partial reduction always removes at least one operator, so a level never
// holds more than four operands.
struct TLevel {
    static constexpr int kMaxOperands = 4;
    // Not initialised; only the first count entries hold values.
    double operand[kMaxOperands];
    char op[kMaxOperands - 1];
    int count = 0; // operands; count - 1 operators
};

class TParser {
public:
    // Keeps the pointer, so the zero-terminated text must outlive the parser and errorPos.
    explicit TParser(const char* text) : p_(text) {}

    // False on an error, which is then in errorPos/errorMessage.
    bool Run(double& result);

    const char* errorPos = nullptr;
    const char* errorMessage = nullptr;

private:
    // Returns false so that callers can record the error and leave in one statement.
    bool Fail(const char* at, TExprMessage m) {
        errorPos = at;
        errorMessage = Message(m);
        return false;
    }
    void SkipBlanks() {
        while (IsSpace(*p_) || *p_ == '\t')
            ++p_;
    }
    bool ReadNumber(double& value);
    bool Apply(double a, char op, double b, double& r);
    bool ReducePass(TLevel& l, TPass pass, int limit);
    bool ReducePartly(TLevel& l);
    bool ReduceFully(TLevel& l);

    const char* p_;
};

// Reads an optional run of signs and then PI or a decimal number. Signs cancel in pairs, so "--5"
// is 5 and "+-5" is -5.
bool TParser::ReadNumber(double& value) {
    bool negative = false;
    while (*p_ == '+' || *p_ == '-' || IsSpace(*p_)) {
        if (*p_ == '-') negative = !negative;
        ++p_;
    }
    value = 0.0;
    if (p_[0] == 'P' && p_[1] == 'I') {
        // Six decimals; a more exact constant would change the results of existing texts that use
        // PI.
        value = 3.141592;
        p_ += 2;
    } else {
        // Thousands may be grouped with blanks: "1 000".
        while (IsDigit(*p_) || IsSpace(*p_)) {
            if (IsDigit(*p_)) {
                // Tested before a digit is added. After 999999999999999 any further digit is
                // refused, while 123456789012345 may still take a sixteenth digit and fails on the
                // seventeenth.
                if (value >= 999999999999999.0) return Fail(p_, msgNumberTooBig);
                value = 10.0 * value + (*p_ - '0');
            }
            ++p_;
        }
        if (*p_ == '.' || *p_ == ',') {
            ++p_;
            while (IsSpace(*p_))
                ++p_;
            // Each digit is worth a tenth of the one before: "12,5" gives 12 + 5 * 0.1. Blanks are
            // skipped right after the separator but not between later digits, so "1,5 5" ends the
            // number at 1,5 and Run then rejects the second 5.
            double factor = 0.1;
            while (IsDigit(*p_)) {
                value += (*p_ - '0') * factor;
                factor /= 10.0;
                ++p_;
            }
        }
    }
    // The sign belongs to the operand and binds tighter than the operators, so "-2^2" is (-2)^2 =
    // 4.
    if (negative) value = -value;
    return true;
}

// An error is placed where reading stood when the operation was carried out, not at the operator:
// for "1/0+2" that is the end of the text.
bool TParser::Apply(double a, char op, double b, double& r) {
    switch (op) {
    case '+':
        r = a + b;
        break;
    case '-':
        r = a - b;
        break;
    case '*':
        r = a * b;
        break;
    case '/':
        if (b == 0.0) return Fail(p_, msgDivisionByZero);
        r = a / b;
        break;
    case '^':
        r = std::pow(a, b);
        break;
    default: // 'v': the a-th root of b
        if (a == 0.0) return Fail(p_, msgZeroRoot);
        // For example "3v27" is 27^(1/3), about 3. The zero test above keeps 1.0 / a finite for
        // ordinary values of a.
        r = std::pow(b, 1.0 / a);
        break;
    }
    return true;
}

// Reduces, from the left, the operators of the pass among the first `limit` ones.
bool TParser::ReducePass(TLevel& l, TPass pass, int limit) {
    // The index does not advance after a reduction, because the next operator has moved into its
    // place. This makes equal operators group from the left: "8-3-2" becomes 5-2 and then 3, and
    // "2^3^2" is 64.
    int i = 0;
    while (i < limit) {
        if (!InPass(l.op[i], pass)) {
            ++i;
            continue;
        }
        double r;
        if (!Apply(l.operand[i], l.op[i], l.operand[i + 1], r)) return false;
        l.operand[i] = r;
        for (int k = i + 1; k + 1 < l.count; ++k)
            l.operand[k] = l.operand[k + 1];
        for (int k = i; k + 2 < l.count; ++k)
            l.op[k] = l.op[k + 1];
        --l.count;
        --limit;
    }
    return true;
}

// Four operands are waiting and another operator follows: reduce what that operator cannot change.
bool TParser::ReducePartly(TLevel& l) {
    // Powers can be reduced up to the last one, since a following power would take their result as
    // its left operand anyway.
    if (!ReducePass(l, passPower, l.count - 1)) return false;
    // The last operator is left out because a power that follows would take its right operand
    // first.
    if (!ReducePass(l, passProduct, l.count - 2)) return false;
    const int ops = l.count - 1;
    if (ops == 0) return true;
    // The last sum has to wait, as its right operand may belong to a coming product. For "1+2*3+4"
    // followed by "*5", this leaves 7+4 pending, and the result is 7+20 = 27.
    int limit = ops - 1;
    // A pending product at the end also holds back the sum before it: "1+2+3*4" is reduced to
    // 3+3*4 and no further.
    if (l.op[ops - 1] == '*' || l.op[ops - 1] == '/') --limit;
    return ReducePass(l, passSum, limit);
}

// Once the three passes succeed, a single operand is left in operand[0]. The first failing pass
// stops the others and keeps its error.
bool TParser::ReduceFully(TLevel& l) {
    return ReducePass(l, passPower, l.count - 1) && ReducePass(l, passProduct, l.count - 1) &&
           ReducePass(l, passSum, l.count - 1);
}

// The levels are kept on a heap stack rather than by recursion, so deeply nested brackets in a
// stored text cannot exhaust the call stack.
bool TParser::Run(double& result) {
    std::vector<TLevel> levels(1);
    bool wantOperand = true;
    for (;;) {
        SkipBlanks();
        TLevel& top = levels.back();
        const char c = *p_;
        if (wantOperand) {
            // Catches empty brackets and a missing last operand, as in "()" and "1+".
            if (c == 0 || IsClosing(c)) return Fail(p_, msgBadExpression);
            if (c == '(' || c == '[') {
                ++p_;
                // Growing the vector may move the levels and invalidate top, so the loop has to
                // start over here.
                levels.emplace_back();
                continue;
            }
            double value;
            if (!ReadNumber(value)) return false;
            top.operand[top.count++] = value;
            wantOperand = false;
            continue;
        }
        if (c == 0 || IsClosing(c)) {
            if (IsClosing(c) && levels.size() == 1) return Fail(p_, msgTooManyClosing);
            if (!ReduceFully(top)) return false;
            // Copied out because pop_back destroys the level that holds it.
            const double value = top.operand[0];
            levels.pop_back();
            if (levels.empty()) {
                result = value;
                return true;
            }
            // The text ended while an outer level was still open.
            if (!IsClosing(c)) return Fail(p_, msgTooManyOpening);
            ++p_;
            TLevel& outer = levels.back();
            // The outer level was waiting for an operand and so has room for it. wantOperand is
            // already false, so an operator, a closing bracket or the end must follow.
            outer.operand[outer.count++] = value;
            continue;
        }
        // A full level must shrink before the operator is stored, because op has three places and
        // a fourth operator would fall outside it.
        if (top.count == TLevel::kMaxOperands && !ReducePartly(top)) return false;
        if (!IsOperator(c)) return Fail(p_, msgBadExpression);
        top.op[top.count - 1] = c;
        ++p_;
        wantOperand = true;
    }
}

} // namespace

double Evaluate(const char* text, const char** errorPos, const char** errorMessage) {
    if (errorPos) *errorPos = nullptr;
    if (errorMessage) *errorMessage = nullptr;
    if (!text || !*text) return NaN_Double();

    TParser parser(text);
    double result = 0.0;
    // The whole text is checked first, so a bad character is reported ahead of a syntax or
    // arithmetic error that stands before it.
    for (const char* c = text; *c; ++c) {
        if (!IsAllowed(*c)) {
            parser.errorPos = c;
            parser.errorMessage = Message(msgBadCharacter);
            break;
        }
    }
    if (!parser.errorMessage && parser.Run(result)) return result;
    if (errorPos) *errorPos = parser.errorPos;
    if (errorMessage) *errorMessage = parser.errorMessage;
    return 0.0;
}

// ---- TVXExpression -----------------------------------------------------------------------------

TVXExpression::TVXExpression(const TVXExpression& other, uint16_t step)
    : TVXString(other, step), attached_(other.attached_) {}

TVXExpression& TVXExpression::operator=(const TVXExpression& other) {
    TVXString::operator=(other);
    attached_ = other.attached_;
    return *this;
}

TVXExpression& TVXExpression::operator+=(const TVXExpression& other) {
    TVXString::operator+=(other);
    if (&other == this) {
        // Inserting a vector's own range into itself is not allowed, as the insertion may move the
        // elements being read.
        const std::vector<uint8_t> copy = attached_;
        attached_.insert(attached_.end(), copy.begin(), copy.end());
    } else {
        attached_.insert(attached_.end(), other.attached_.begin(), other.attached_.end());
    }
    return *this;
}

TVXExpression TVXExpression::operator+(const TVXExpression& other) const {
    TVXExpression joined(*this, 16);
    joined += other;
    return joined;
}

double TVXExpression::Evaluate() const {
    const char* message = nullptr;
    // The global function has to be named with ::, or the member would hide it. The message is
    // what marks an error, since 0.0 is also a valid result.
    const double value = ::Evaluate(c_str(), nullptr, &message);
    return message ? NaN_Double() : value;
}

// Leading signs and blanks are passed over, so "-5" counts as a plain number and "-5+2" as an
// expression.
bool TVXExpression::IsTrueExpression() const {
    const char* p = c_str();
    while (*p == ' ' || *p == '\t' || *p == '+' || *p == '-')
        ++p;
    return std::strpbrk(p, "+-*/") != nullptr;
}

void TVXExpression::Write(TStream* stream) const {
    // Checked before anything is written, so an oversized block leaves the stream untouched.
    if (attached_.size() > std::numeric_limits<uint32_t>::max())
        throw EVXException("Připojená data výrazu jsou příliš velká pro uložení."_vx);
    TVXString::Write(stream);
    const uint32_t n = static_cast<uint32_t>(attached_.size());
    // The count is stored with the lowest byte first on every machine: 300 becomes 2C 01 00 00.
    const unsigned char le[4] = {static_cast<unsigned char>(n), static_cast<unsigned char>(n >> 8),
                                 static_cast<unsigned char>(n >> 16), static_cast<unsigned char>(n >> 24)};
    stream->WriteBuffer(le, 4);
    stream->WriteBuffer(attached_.data(), n);
}

void TVXExpression::Read(TStream* stream) {
    // Read everything first, so that a bad stream leaves the expression as it was.
    TVXString text;
    text.Read(stream);
    unsigned char le[4];
    stream->ReadBuffer(le, 4);
    // The bytes are widened to unsigned before the shift; a top byte of 0x80 or more would not fit
    // a signed int.
    const uint32_t n = uint32_t(le[0]) | uint32_t(le[1]) << 8 | uint32_t(le[2]) << 16 | uint32_t(le[3]) << 24;
    std::vector<uint8_t> bytes;
    if (n > 0) {
        // Comes before the allocation, so a damaged count cannot ask for up to 4 GB of memory.
        CheckRemaining(stream, n);
        bytes.resize(n);
        stream->ReadBuffer(bytes.data(), n);
    }
    TVXString::operator=(text);
    // A stored count of 0 keeps the block this expression already has.
    if (n > 0) attached_ = std::move(bytes);
}
