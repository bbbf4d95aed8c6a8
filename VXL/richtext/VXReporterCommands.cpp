// The decoder of the commands that a template writes as hidden text.

#include "VXReporter.h"

#include <cstring>

namespace {

// A blank does not end a word, so names and texts may hold blanks inside. The callers leave the
// ending character at pos and take it with SkipOne.
bool EndsWord(char c) {
    return c == ',' || c == ']' || c == '(' || c == ')' || c == '|';
}

// False at the end of the run, so callers can test for a character without a bounds check of their
// own.
bool At(const TVXString& s, uint32_t pos, char c) {
    return pos < s.Length() && s[pos] == c;
}

void SkipBlanks(const TVXString& s, uint32_t& pos) {
    while (At(s, pos, ' '))
        ++pos;
}

// Takes the character at pos, whatever it is; nothing at the end of the run.
void SkipOne(const TVXString& s, uint32_t& pos) {
    if (pos < s.Length()) ++pos;
}

// The first place of c at or after pos; the end of the run when there is none.
uint32_t FindFrom(const TVXString& s, uint32_t pos, char c) {
    while (pos < s.Length() && s[pos] != c)
        ++pos;
    return pos;
}

// Whether open occurs in the rest of the run before its first close (a missing close counting
// as the end of the run).
bool OpensBeforeClose(const TVXString& s, uint32_t pos, char open, char close) {
    // For "f(a)" the opening is at 1 and the close at 3, so the answer is true; for "a)" no
    // opening is found and o equals the length, which gives false.
    const uint32_t o = FindFrom(s, pos, open);
    return o < s.Length() && FindFrom(s, pos, close) > o;
}

// Needs pos to be no greater than the length, or the unsigned subtraction wraps. On a mismatch pos
// stays put, so Decode can try the next word at the same place.
bool Keyword(const TVXString& s, uint32_t& pos, const char* word) {
    const size_t n = std::strlen(word);
    if (s.Length() - pos < n || std::memcmp(s.c_str() + pos, word, n) != 0) return false;
    pos += static_cast<uint32_t>(n);
    return true;
}

// 1 to n for the place of c in chars, 0 when it is none of them.
uint32_t Choice(char c, const char* chars) {
    for (uint32_t i = 0; chars[i]; ++i)
        if (chars[i] == c) return i + 1;
    return 0;
}

// Case matters here. A result of 0 means the character is no flag, and that ends the flag list in
// _DecodeFieldFlag.
uint32_t LetterBit(char c) {
    if (c >= '0' && c <= '9') return TFF_DIGITS;
    switch (c) {
    case 'l':
        return TFF_LOWER_LABEL;
    case 'L':
        return TFF_UPPER_LABEL;
    case '-':
        return TFF_CURRENCY;
    case 'c':
        return TFF_FIRST_CAPITAL;
    case 'C':
        return TFF_ALL_CAPITALS;
    case 'w':
        return TFF_WORDS;
    case 'W':
        return TFF_WORDS_CAPITAL;
    case 'a':
        return TFF_ABSOLUTE;
    case 's':
        return TFF_SIGN;
    case 'n':
        return TFF_OPPOSITE_SIGN;
    case 'j':
        return TFF_UNIT;
    case 'z':
        return TFF_ZERO_EMPTY;
    case 't':
        return TFF_NO_GROUPING;
    case 'R':
        return TFF_ROMAN;
    default:
        return 0;
    }
}

using Word = std::unique_ptr<TVXString>;

Word GetWord(const TVXString& s, uint32_t& pos) {
    return TVXReporter::_GetString(s, pos);
}

// Three forms share the opening bracket. "[N]" is a plain field, "[N,2l]" a field with flags and
// "[N,one,two,five]" a choice of words; a further comma before the closing bracket tells the last
// two apart.
void DecodeField(const TVXString& s, uint32_t& pos, TBookMarkItem& cmd) {
    cmd.Kind = TPC_FIELD;
    cmd.FirstText = GetWord(s, pos);
    if (pos >= s.Length() || s[pos] == ']') {
        SkipOne(s, pos);
        return;
    }
    SkipOne(s, pos); // the separator
    SkipBlanks(s, pos);
    if (OpensBeforeClose(s, pos, ',', ']')) {
        cmd.Kind = TPC_SUFFIX;
        cmd.SecondText = GetWord(s, pos);
        SkipOne(s, pos);
        cmd.ThirdText = GetWord(s, pos);
        // The last word is optional. Act passes on whether FourthText is set, so it must stay null
        // when the template gives only two words.
        if (At(s, pos, ',')) {
            ++pos;
            cmd.FourthText = GetWord(s, pos);
        }
    } else {
        TVXReporter::_DecodeFieldFlag(s, pos, cmd);
    }
    SkipBlanks(s, pos);
    SkipOne(s, pos);
    SkipBlanks(s, pos);
}

// "check(x)" gives variant 1, "check(x,3)" variant 2 with Number 3, "check(x,B3)" variant 3 and
// "check(x,R3)" variant 4. Without digits Number becomes 0.
void DecodeCheck(const TVXString& s, uint32_t& pos, TBookMarkItem& cmd) {
    cmd.Kind = TPC_CHECK;
    cmd.FirstText = GetWord(s, pos);
    // The end of the run counts as the closing parenthesis of the simple form.
    if (pos >= s.Length() || s[pos] == ')') {
        SkipOne(s, pos);
        cmd.Variant = 1;
        return;
    }
    SkipOne(s, pos);
    SkipBlanks(s, pos);
    cmd.Variant = 2;
    if (At(s, pos, 'B')) {
        cmd.Variant = 3;
        ++pos;
    } else if (At(s, pos, 'R')) {
        cmd.Variant = 4;
        ++pos;
    }
    // More digits than 32 bits hold keep the low 32 bits.
    uint32_t n = 0;
    while (pos < s.Length() && s[pos] >= '0' && s[pos] <= '9')
        n = n * 10 + static_cast<uint32_t>(s[pos++] - '0');
    cmd.Number = static_cast<int32_t>(n);
    SkipBlanks(s, pos);
    SkipOne(s, pos);
}

// "if(x)" puts x in FirstText and leaves SecondText null, which is how Act knows the plain form.
// "if(f(a,b))" gives f in SecondText, a in FirstText and b in ThirdText.
void DecodeIf(const TVXString& s, uint32_t& pos, TBookMarkItem& cmd) {
    cmd.Kind = TPC_IF;
    if (OpensBeforeClose(s, pos, '(', ')')) {
        cmd.SecondText = GetWord(s, pos);
        SkipOne(s, pos);
        cmd.FirstText = GetWord(s, pos);
        if (At(s, pos, ',')) {
            ++pos;
            cmd.ThirdText = GetWord(s, pos);
        }
        // Takes the inner parenthesis of the function form; the SkipOne shared by both forms then
        // takes the outer one.
        SkipOne(s, pos);
        SkipBlanks(s, pos);
    } else {
        cmd.FirstText = GetWord(s, pos);
    }
    SkipOne(s, pos);
    SkipBlanks(s, pos);
}

// "for(i,list)" gives SecondText i and FirstText list. In "for(i,fn,list)" another comma comes
// before the parenthesis, so fn goes to ThirdText as the name of the loop function.
void DecodeFor(const TVXString& s, uint32_t& pos, TBookMarkItem& cmd) {
    cmd.Kind = TPC_FOR;
    cmd.SecondText = GetWord(s, pos);
    SkipOne(s, pos);
    if (OpensBeforeClose(s, pos, ',', ')')) {
        cmd.ThirdText = GetWord(s, pos);
        SkipOne(s, pos);
    }
    cmd.FirstText = GetWord(s, pos);
    SkipOne(s, pos);
    SkipBlanks(s, pos);
}

void DecodeInclude(const TVXString& s, uint32_t& pos, TBookMarkItem& cmd) {
    cmd.Kind = TPC_INCLUDE;
    const uint32_t open = FindFrom(s, pos, '[');
    // With no bracket in the run, open equals the length and cannot be less than the other place,
    // so the name is taken literally. "include([x])" gives variant 2, where x names the data that
    // holds the template's name.
    if (open < FindFrom(s, pos, ')')) {
        cmd.Variant = 2;
        pos = open + 1;
        cmd.FirstText = GetWord(s, pos);
        SkipOne(s, pos);
    } else {
        cmd.Variant = 1;
        cmd.FirstText = GetWord(s, pos);
    }
    SkipOne(s, pos);
    SkipBlanks(s, pos);
}

// The command at pos, moving pos past what it takes; false when there is none.
bool Decode(const TVXString& s, uint32_t& pos, TBookMarkItem& cmd) {
    const char c = s[pos];
    // The variant is the place in the list, so '#' gives 1, the value Act tests for joining.
    if (const uint32_t v = Choice(c, "#&@\xA7")) {
        cmd.Kind = TPC_MARK;
        cmd.Variant = v;
        ++pos;
    } else if (const uint32_t w = Choice(c, "*/,")) {
        cmd.Kind = TPC_SYMBOL;
        cmd.Variant = w;
        ++pos;
    } else if (c == '[') {
        ++pos;
        if (At(s, pos, '^')) {
            ++pos;
            // The text is taken raw up to the bracket, because GetWord would stop at a comma or
            // parenthesis inside it.
            const uint32_t end = FindFrom(s, pos, ']');
            cmd.Kind = TPC_INDEX;
            cmd.FirstText = std::make_unique<TVXString>(AnsiString(s.c_str() + pos, end - pos));
            pos = end;
            SkipOne(s, pos);
            SkipBlanks(s, pos);
        } else {
            DecodeField(s, pos, cmd);
        }
    } else if (Keyword(s, pos, "check(")) {
        DecodeCheck(s, pos, cmd);
    } else if (Keyword(s, pos, "if(")) {
        DecodeIf(s, pos, cmd);
    } else if (Keyword(s, pos, "else")) {
        cmd.Kind = TPC_ELSE;
        SkipBlanks(s, pos);
    } else if (Keyword(s, pos, "endif")) {
        cmd.Kind = TPC_ENDIF;
        SkipBlanks(s, pos);
    } else if (Keyword(s, pos, "for(")) {
        DecodeFor(s, pos, cmd);
    } else if (Keyword(s, pos, "endfor")) {
        cmd.Kind = TPC_ENDFOR;
        cmd.Variant = 1;
        if (At(s, pos, '-')) {
            cmd.Variant = 2;
            ++pos;
        }
        SkipBlanks(s, pos);
    } else if (Keyword(s, pos, "func(")) {
        cmd.Kind = TPC_FUNC;
        cmd.FirstText = GetWord(s, pos);
        SkipOne(s, pos);
        SkipBlanks(s, pos);
    } else if (Keyword(s, pos, "include(")) {
        DecodeInclude(s, pos, cmd);
    } else if (Keyword(s, pos, "endtemplate")) {
        cmd.Kind = TPC_ENDTEMPLATE;
    } else if (c == '<') {
        cmd.Kind = TPC_COMMENT;
        pos = FindFrom(s, pos, '>');
        SkipOne(s, pos);
    } else {
        return false;
    }
    return true;
}

} // namespace

// Never returns null: at the end of the run or right before a delimiter the word is empty. Leading
// blanks are dropped and trailing ones kept, so " ab c ]" gives "ab c ".
std::unique_ptr<TVXString> TVXReporter::_GetString(const TVXString& text, uint32_t& pos) {
    if (pos > text.Length()) pos = text.Length();
    SkipBlanks(text, pos);
    const uint32_t start = pos;
    while (pos < text.Length() && !EndsWord(text[pos]))
        ++pos;
    return std::make_unique<TVXString>(AnsiString(text.c_str() + start, pos - start));
}

// Flags add up in Variant, while each digit overwrites Number, so "2l" sets two bits and Number 2.
// The character that stops the loop is left at pos for the caller.
void TVXReporter::_DecodeFieldFlag(const TVXString& text, uint32_t& pos, TBookMarkItem& command) {
    while (pos < text.Length()) {
        const char c = text[pos];
        const auto code = static_cast<unsigned char>(c);
        if (c == ']' || code < 32 || code > 124) break;
        if (c == ' ' || c == '|') {
            ++pos;
            continue;
        }
        const uint32_t bit = LetterBit(c);
        if (!bit) break;
        ++pos;
        command.Variant |= bit;
        if (bit == TFF_DIGITS)
            command.Number = c - '0';
        else if (bit == TFF_UNIT)
            command.SecondText = _GetString(text, pos);
    }
}

// Call it repeatedly to walk a run holding several commands. "  [x]abc" leaves "abc" with taken 5,
// the leading blanks included. On null, text is unchanged and taken is 0.
std::unique_ptr<TBookMarkItem> TVXReporter::DecodeCommand(TVXString& text, uint32_t& taken) {
    taken = 0;
    uint32_t pos = 0;
    SkipBlanks(text, pos);
    if (pos >= text.Length()) return nullptr;
    auto command = std::make_unique<TBookMarkItem>();
    if (!Decode(text, pos, *command)) return nullptr;
    taken = pos;
    text.Remove(0, pos);
    return command;
}
