#include "Cp1250.h"
#include "TestUtils.h"

#include <gtest/gtest.h>

// Our table against the system's converter, for every code cp1250 assigns.
TEST(Cp1250, AssignedCodesMatchIconv) {
    std::string all;
    for (int b = 0x20; b < 0x100; ++b)
        if (b != 0x81 && b != 0x83 && b != 0x88 && b != 0x90 && b != 0x98) all += static_cast<char>(b);
    for (int b = 1; b < 0x20; ++b) all += static_cast<char>(b);
    ASSERT_EQ(all.size(), 250u); // plus NUL, which iconv cannot pass through a file
    const std::string path = testutils::MakeTempDir("cp1250") + "/all.txt";
    testutils::WriteBytes(path, all);
    const std::string expected = testutils::RunCommand("iconv -f CP1250 -t UTF-8 " + path);
    EXPECT_EQ(Cp1250ToUtf8(all), expected);
    EXPECT_EQ(Cp1250ToUnicode(0), 0);
}

TEST(Cp1250, EveryByteRoundTrips) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(Utf8ToCp1250(Cp1250ToUtf8(all)), all);
    for (int b : {0x81, 0x83, 0x88, 0x90, 0x98}) EXPECT_EQ(Cp1250ToUnicode(static_cast<unsigned char>(b)), b);
}

TEST(Cp1250, CharactersOutsideTheCodePageBecomeTheFallback) {
    EXPECT_EQ(Utf8ToCp1250("a\xE2\x82\xAC" "b"), "a\x80" "b");  // euro sign
    EXPECT_EQ(Utf8ToCp1250("\xE4\xB8\xAD"), "?");                 // CJK
    EXPECT_EQ(Utf8ToCp1250("\xC3"), "?");                         // truncated sequence
    EXPECT_EQ(Utf8ToCp1250("\xF0\x9F\x98\x80", '_'), "_");        // outside the basic plane
}
