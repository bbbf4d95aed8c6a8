/*
 * Checks the protection of texts from outside, through the public functions and the key file they
 * leave on disk. Each test begins without a key, so its first ProtectText creates one, and later
 * steps change, shrink or delete that file to see how reading reacts. The tests share the one path
 * given by ProtectionKeyPath, so they must not run side by side on the same configuration folder.
 */
#include "PlatformFolders.h"
#include "ProtectedText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>

namespace {

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    // The mask drops the file type bits, so the result compares directly with values such as 0600.
    return st.st_mode & 07777;
}

class Protect : public ::testing::Test {
protected:
    // remove does not fail when the file is absent, so the first run needs no preparation.
    void SetUp() override { std::filesystem::remove(platform::ProtectionKeyPath()); }
};

TEST_F(Protect, RoundTripsAnyBytesUnderAPrivateKey) {
    // The cases cover an empty body, plain ASCII, bytes that are not valid UTF-8, an embedded zero
    // byte (hence the explicit length 3) and a longer text.
    for (const std::string& clear :
         {std::string(), std::string("heslo"), std::string("P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD"),
          std::string("a\0b", 3), std::string(500, 'x')}) {
        std::string stored, back;
        ASSERT_TRUE(platform::ProtectText(clear, stored));
        EXPECT_TRUE(platform::IsProtectedText(stored));
        EXPECT_EQ(stored.rfind(platform::kProtectedMarker, 0), 0u);
        // An empty string is found in any text, and a very short one could turn up by chance, so
        // the search is made for the longer cases only.
        if (clear.size() > 3) {
            EXPECT_EQ(stored.find(clear), std::string::npos);
        }
        for (char c : stored) {
            EXPECT_TRUE(c > ' ' && c < 127) << "printable form";
        }
        ASSERT_TRUE(platform::UnprotectText(stored, back));
        EXPECT_EQ(back, clear);
    }
    const std::string key = platform::ProtectionKeyPath();
    EXPECT_EQ(std::filesystem::file_size(key), 32u);
    EXPECT_EQ(ModeOf(key), 0600u);
    EXPECT_EQ(ModeOf(platform::ConfigDir()), 0700u);
    EXPECT_EQ(key.rfind(platform::StateRoot() + "/config/", 0), 0u) << key;
}

TEST_F(Protect, SameTextGivesDifferentFormsUnderTheSameKey) {
    std::string a, b, back;
    ASSERT_TRUE(platform::ProtectText("tajne", a));
    ASSERT_TRUE(platform::ProtectText("tajne", b));
    // Equal forms would mean that the nonce was reused.
    EXPECT_NE(a, b);
    ASSERT_TRUE(platform::UnprotectText(b, back));
    EXPECT_EQ(back, "tajne");
}

TEST_F(Protect, DamagedClearOrForeignFormsAreRefused) {
    std::string stored;
    ASSERT_TRUE(platform::ProtectText("tajne heslo", stored));
    const size_t body = std::string(platform::kProtectedMarker).size();
    std::string flipped = stored;
    // The condition guarantees a real change whatever the character was. Base64 character 5 falls
    // into bytes 3 and 4, so this damages the nonce.
    flipped[body + 5] = flipped[body + 5] == 'A' ? 'B' : 'A';
    // The shortened form still gets past the decoder: 11 bytes of text pack to 39 bytes or 52
    // characters, and 48 characters decode to 36 bytes, above the minimum of 28. It has to fail at
    // the tag.
    const std::string cases[] = {
        "tajne heslo",                                    // clear, as older files hold it
        std::string(platform::kProtectedMarker),          // marker alone
        stored.substr(0, stored.size() - 4),              // cut short
        flipped,                                          // one character changed
        std::string(platform::kProtectedMarker) + "!!!!", // not Base64
    };
    for (const std::string& c : cases) {
        // Starting with content shows that a refused form empties the output.
        std::string clear = "left over";
        EXPECT_FALSE(platform::UnprotectText(c, clear)) << c;
        EXPECT_TRUE(clear.empty());
    }
    EXPECT_FALSE(platform::IsProtectedText("tajne heslo"));

    // Another user's key (here: a new one) cannot read what the old one made.
    std::filesystem::remove(platform::ProtectionKeyPath());
    std::string other;
    // This call creates the replacement key, so the refusal below comes from a different key and
    // not from an absent one.
    ASSERT_TRUE(platform::ProtectText("x", other));
    std::string clear;
    EXPECT_FALSE(platform::UnprotectText(stored, clear));
}

TEST_F(Protect, KeyFileOthersCouldReadIsNarrowedAndABadOneIsNotUsed) {
    std::string stored, back;
    ASSERT_TRUE(platform::ProtectText("abc", stored));
    const std::string key = platform::ProtectionKeyPath();
    ASSERT_EQ(::chmod(key.c_str(), 0644), 0);
    ASSERT_TRUE(platform::UnprotectText(stored, back));
    EXPECT_EQ(back, "abc");
    // Reading alone narrowed the mode; no new text had to be protected.
    EXPECT_EQ(ModeOf(key), 0600u);

    // A key file of the wrong size is neither used nor replaced.
    std::filesystem::resize_file(key, 16);
    std::string again;
    EXPECT_FALSE(platform::ProtectText("abc", again));
    EXPECT_TRUE(again.empty());
    EXPECT_FALSE(platform::UnprotectText(stored, back));
    // The size is still 16, so the failed calls left the file alone.
    EXPECT_EQ(std::filesystem::file_size(key), 16u);
}

TEST_F(Protect, UnprotectingWithoutKeyMakesNone) {
    std::string clear;
    // 44 characters decode to 33 bytes, enough to pass the length check, so the call gets as far
    // as looking for the key.
    EXPECT_FALSE(
        platform::UnprotectText(std::string(platform::kProtectedMarker) + std::string(44, 'A'), clear));
    EXPECT_FALSE(std::filesystem::exists(platform::ProtectionKeyPath()));
}

} // namespace
