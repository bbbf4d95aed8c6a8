/*
 * Checks the version helpers on fixed examples: a table of stored texts goes through
 * ParseVersionText, built records go through FormatVersionText, and pairs of records go through
 * the comparisons. The tests share no state, so they can run in any order.
 */
#include "Version.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ParseCase {
    const char* text;
    uint32_t major, minor, release, sub;
    const char* tag;
};

TEST(Version, ReadsTheStoredForms) {
    const ParseCase cases[] = {
        {"1.19.8", 1, 19, 8, 0, ""},
        {"1.19.8/\"beta\":2", 1, 19, 8, 2, "beta"},
        {"1.19.8.\"beta\":2", 1, 19, 8, 2, "beta"},
        {"1.2.3/", 1, 2, 3, 0, ""},
        {"1..30", 1, 0, 30, 0, ""},
        {"1.2", 0, 0, 0, 0, ""},
        {"1.2.", 0, 0, 0, 0, ""},
        {"1.2.3/x", 0, 2, 3, 0, ""},
        {"1.2a.3", 0, 0, 0, 0, ""},
        {"1.19.8/\"beta", 0, 19, 8, 0, ""},
        {"1.19.8/\"beta\"", 0, 19, 8, 0, ""},
        {"1.19.8/\"beta\":", 0, 19, 8, 0, ""},
        {"1.19.8/\"beta\":2x", 0, 19, 8, 0, ""},
        {"12345", 0, 0, 0, 0, ""},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.text);
        // Every field starts with a value that no row expects, so a field the parser leaves
        // untouched shows up. The tag "old" must go even when the text is malformed.
        TTamvaronixVersion v(9, 9, 9, "old", 9);
        ParseVersionText(v, c.text);
        EXPECT_EQ(v.Major, c.major);
        // With major 0 the record is invalid and its other numbers are not compared, so the 2 and
        // 3 in the row for "1.2.3/x" are not checked.
        if (c.major != 0) {
            EXPECT_EQ(v.Minor, c.minor);
            EXPECT_EQ(v.Release, c.release);
            EXPECT_EQ(v.SubNumber, c.sub);
        }
        // std::string must not be built from a null pointer, so a null c_str() counts as empty
        // text.
        EXPECT_EQ(std::string(v.Tag.c_str() ? v.Tag.c_str() : ""), c.tag);
    }
}

TEST(Version, DisplayTextShowsTheSubNumberOnlyWithATag) {
    EXPECT_EQ(std::string(FormatVersionText(ProgramVersion()).c_str()), "1.19.8");
    EXPECT_EQ(std::string(FormatVersionText({1, 19, 8, "beta", 2}).c_str()), "1.19.8 beta.2");
    EXPECT_EQ(std::string(FormatVersionText({1, 19, 8, "beta", 0}).c_str()), "1.19.8 beta");
    EXPECT_EQ(std::string(FormatVersionText({1, 19, 8, "", 3}).c_str()), "1.19.8");
}

TEST(Version, OrderLooksAtTheNumbersOnly) {
    const TTamvaronixVersion base(1, 19, 8, "", 0);
    const TTamvaronixVersion sub3(1, 19, 8, "", 3);
    EXPECT_TRUE(IsNewerVersion(sub3, base));
    EXPECT_FALSE(IsSameVersion(sub3, base));
    EXPECT_TRUE(IsSameVersion(TTamvaronixVersion(1, 19, 8, "a", 1), TTamvaronixVersion(1, 19, 8, "b", 1)));
    // The minor number decides before the release number: 20 beats 19 although 0 is below 99.
    EXPECT_TRUE(IsNewerVersion(TTamvaronixVersion(1, 20, 0, "", 0), TTamvaronixVersion(1, 19, 99, "", 0)));
    EXPECT_TRUE(IsOlderVersion(TTamvaronixVersion(1, 19, 99, "", 0), TTamvaronixVersion(1, 20, 0, "", 0)));
    EXPECT_FALSE(IsNewerVersion(base, base));
    TTamvaronixVersion invalid;
    ParseVersionText(invalid, "1.2a.3");
    EXPECT_FALSE(IsSameVersion(invalid, base));
    EXPECT_FALSE(IsNewerVersion(invalid, base));
}

} // namespace
