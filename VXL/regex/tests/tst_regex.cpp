#include "MatchRegex.h"

#include <gtest/gtest.h>

#include <string>

TEST(MatchRegex, MatchesOnlyTheWholeText) {
    struct Case {
        const char* pattern;
        const char* text;
        bool expected;
    } cases[] = {
        {"[0-9]+", "12a", false},
        {"[0-9]+", "12", true},
        {"[0-9]+", "a12", false},
        {"b", "abc", false},
        {"abc", "abc", true},
        {"", "", true},
        {"", "a", false},
        {"a*", "", true},
        {"[0-9]+", "", false},
        // The whole text is tried with every alternative, not only the first that fits a prefix.
        {"a|ab", "ab", true},
        {"(a|ab)(c|bcd)", "abcd", true},
        {"a.c", "a;c", true},
        {"a.c", "ac", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchRegex(c.pattern, c.text), c.expected) << c.pattern << " / " << c.text;
}

TEST(MatchRegex, SyntaxFeatures) {
    struct Case {
        const char* pattern;
        const char* text;
        bool expected;
    } cases[] = {
        // intervals
        {"[[:digit:]]{2,3}", "123", true},
        {"[[:digit:]]{2,3}", "1234", false},
        {"x{2}", "xx", true},
        {"x{0}y", "y", true},
        // character classes
        {"[[:alpha:]]+[[:space:]][[:upper:]]", "abc D", true},
        {"[[:alpha:]]+", "ab1", false},
        // backslash escapes inside bracket lists
        {"[\\]a]+", "]a]", true},
        {"[\\-a]+", "-a-", true},
        {"[\\-a]+", "b", false},
        // back-references
        {"(ab)\\1", "abab", true},
        {"(ab)\\1", "abba", false},
        {"(a)(b)\\2\\1", "abba", true},
        // grouping, repetition and the comment groups of stored patterns, which match nothing
        {"(ab)+c?", "ababc", true},
        {"(ab)+c?", "abac", false},
        {"a(#anything here){0}b", "ab", true},
        {"a(#anything here){0}b", "a#anything hereb", false},
        // special characters taken literally where the syntax says so
        {"[!#$%&'*+/=?^_`{|}~-]+", "!#$%&'*+/=?^_`{|}~-", true},
        {"a\\.b", "a.b", true},
        {"a\\.b", "axb", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchRegex(c.pattern, c.text), c.expected) << c.pattern << " / " << c.text;
}

TEST(MatchRegex, BytesAreComparedWithoutLocale) {
    // cp1250 letters (0xE8 is c with caron) are plain bytes: outside [a-z] and the ASCII classes.
    EXPECT_FALSE(MatchRegex("[a-z]+", "\xE8"));
    EXPECT_FALSE(MatchRegex("[[:alpha:]]", "\xE8"));
    EXPECT_TRUE(MatchRegex("\xE8+", "\xE8\xE8"));
    EXPECT_TRUE(MatchRegex("[\xE8\x9A]+", "\x9A\xE8"));
    EXPECT_TRUE(MatchRegex("a.b", std::string("a\0b", 3)));
}

TEST(MatchRegex, MalformedOrRunawayPatternsAnswerFalse) {
    for (const char* bad : {"(", "a)", "[a-", "[z-a]", "a{2,1}", "\\", "*a", "(?<", "\\9"}) {
        bool result = true;
        EXPECT_NO_THROW(result = MatchRegex(bad, "a")) << bad;
        EXPECT_FALSE(result) << bad;
    }
    // Nested repetitions on a text that cannot match make the engine give up: no match, no throw.
    bool result = true;
    EXPECT_NO_THROW(result = MatchRegex("(a*)*b", std::string(40, 'a')));
    EXPECT_FALSE(result);
}
