// The launcher's rules without widgets: the size text, the length of a HEAD reply, the URLs of the
// update files and the installed version read from "version.ini".

#include "LauncherSupport.h"
#include "TestUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace {

TEST(LauncherSupport, SizeTextsGroupWholeKilobytes) {
    const struct {
        int32_t bytes;
        const char* text;
    } cases[] = {
        {-1, "???"},
        {0, "< 1 kB"},
        {1023, "< 1 kB"},
        {1024, "1  kB"},
        {5 * 1024 + 1023, "5  kB"},
        {999 * 1024, "999  kB"},
        {1000 * 1024, "1 000  kB"},
        {1234567, "1 205  kB"},
        {12345 * 1024, "12 345  kB"},
        {2147483647, "2 097 151  kB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatSizeKB(c.bytes), c.text) << c.bytes;
}

// The header name is matched with its case, and digits are read up to the first other character,
// so "77x" gives 77. A missing, empty, zero or too large value gives -1, so a caller can't tell
// these cases apart.
TEST(LauncherSupport, ContentLengthOfAHeadReply) {
    const struct {
        const char* reply;
        int32_t length;
    } cases[] = {
        {"HTTP/1.0 200 OK\r\nContent-Length: 2048\r\n\r\n", 2048},
        {"HTTP/1.0 200 OK\r\nContent-Length: 77x\r\n\r\n", 77},
        {"HTTP/1.0 200 OK\r\nServer: x\r\n\r\n", -1},
        {"HTTP/1.0 200 OK\r\nContent-Length: 0\r\n\r\n", -1},
        {"HTTP/1.0 200 OK\r\ncontent-length: 10\r\n\r\n", -1},
        {"HTTP/1.0 200 OK\r\nContent-Length: 2147483647\r\n\r\n", 2147483647},
        // Beyond 32 bits the length is not known.
        {"HTTP/1.0 200 OK\r\nContent-Length: 2147483648\r\n\r\n", -1},
        {"HTTP/1.0 200 OK\r\nContent-Length: 99999999999999999999999\r\n\r\n", -1},
        {"Content-Length: ", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseContentLengthText(c.reply), c.length) << c.reply;
}

TEST(LauncherSupport, PercentagesOfLargeDownloadsDoNotOverflow) {
    EXPECT_EQ(DownloadPercent(0, 2048), 0);
    EXPECT_EQ(DownloadPercent(1024, 2048), 50);
    EXPECT_EQ(DownloadPercent(2048, 2048), 100);
    // Multiplying by 100 first gives 3,000,000,000, beyond the 2,147,483,647 of a signed 32-bit
    // integer, so the calculation needs a wider type.
    EXPECT_EQ(DownloadPercent(30'000'000, 60'000'000), 50);
    EXPECT_EQ(DownloadPercent(2'147'483'647, 2'147'483'647), 100);
    // An unknown total, which ParseContentLengthText reports as -1, gives -1 instead of a
    // percentage.
    EXPECT_EQ(DownloadPercent(5, -1), -1);
}

TEST(LauncherSupport, VersionTextIsOneEncodedSegmentOfTheUrl) {
    EXPECT_EQ(EncodeUrlSegment("1.19.8"), "1.19.8");
    EXPECT_EQ(EncodeUrlSegment("2.0.1 rc.3"), "2.0.1%20rc.3");
    EXPECT_EQ(EncodeUrlSegment("a-b_c~d/e?f%\""), "a-b_c~d%2Fe%3Ff%25%22");
    // Bytes above 0x7F are escaped one by one as two upper-case hex digits; a sign-extended char
    // would break this.
    EXPECT_EQ(EncodeUrlSegment("\x8a\xe1"), "%8A%E1");

    TTamvaronixVersion tagged;
    // The slash, quotes and colon belong to the stored form only. The URL uses the display form
    // "2.0.1 rc.3", whose space becomes %20.
    ParseVersionText(tagged, "2.0.1/\"rc\":3");
    EXPECT_EQ(UpdateFileUrl("http://upd.example:8080", tagged, "Update.info"),
              "http://upd.example:8080/Tamvaronix/2.0.1%20rc.3/Update.info");
}

TEST(LauncherSupport, LinesSplitAsTheProgramsStringLists) {
    using L = std::vector<std::string>;
    EXPECT_EQ(SplitLines(""), L{});
    EXPECT_EQ(SplitLines("a"), L{"a"});
    // CRLF, LF and a lone CR each end one line, and the final CRLF adds no empty entry. The extra
    // parentheses keep the preprocessor from splitting the list at its commas.
    EXPECT_EQ(SplitLines("a\r\nb\nc\rd\r\n"), (L{"a", "b", "c", "d"}));
    EXPECT_EQ(SplitLines("a\n\nb"), (L{"a", "", "b"}));
    EXPECT_EQ(SplitLines("a\n\r\nb"), (L{"a", "", "b"}));
}

class InstalledVersion : public ::testing::Test {
protected:
    void SetUp() override {
        dir = ProgramDataDir();
        // A fatal failure here skips the test body, which would otherwise use "version.ini" in the
        // current directory.
        ASSERT_FALSE(dir.empty());
        std::filesystem::create_directories(dir);
        std::remove((dir + "version.ini").c_str());
    }
    std::string dir;
};

TEST_F(InstalledVersion, FileCases) {
    // Missing: major 0, so the program starts at once.
    EXPECT_EQ(ReadInstalledVersion().Major, 0u);

    const struct {
        // A std::string with an explicit length keeps the embedded NUL, so all 13 bytes reach the
        // file.
        std::string bytes;
        const char* text; // "" for major 0
    } cases[] = {
        {"1.19.8", "1.19.8"},
        {"2.0.1/\"rc\":3", "2.0.1 rc.3"},
        {std::string("1.2.3\0garbage", 13), "1.2.3"},
        {"1.2", ""},
        {"0.9.1", ""},
        {"x.1.2", ""},
        {std::string(140, ' '), ""},
    };
    for (const auto& c : cases) {
        testutils::WriteBytes(dir + "version.ini", c.bytes);
        const TTamvaronixVersion v = ReadInstalledVersion();
        if (*c.text == 0)
            EXPECT_EQ(v.Major, 0u) << c.bytes;
        else
            EXPECT_EQ(std::string(FormatVersionText(v).c_str()), c.text) << c.bytes;
    }
    // Only the first 127 bytes count: the sub-number is cut after its first digit.
    std::string longText = "1.2.3/\"" + std::string(115, 'x') + "\":45";
    ASSERT_EQ(longText.size(), 126u);
    testutils::WriteBytes(dir + "version.ini", longText + "6");
    // The file is now 127 bytes long, so the 6 still counts. In the next case the 7 is byte 128
    // and is dropped, leaving 456 instead of 4567.
    EXPECT_EQ(ReadInstalledVersion().SubNumber, 456u);
    testutils::WriteBytes(dir + "version.ini", longText + "67");
    EXPECT_EQ(ReadInstalledVersion().SubNumber, 456u);

    // Unreadable: a folder of that name.
    std::remove((dir + "version.ini").c_str());
    ::mkdir((dir + "version.ini").c_str(), 0755);
    EXPECT_EQ(ReadInstalledVersion().Major, 0u);
    ::rmdir((dir + "version.ini").c_str());
}

} // namespace
