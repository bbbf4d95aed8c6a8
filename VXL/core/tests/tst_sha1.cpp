// SHA-1: the published test vectors through the hasher and through each block form, and the
// hardware form agreeing with the portable one on every length.

#include "SHA1.h"
#include "SHA1Blocks.h"
#include "TestUtils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// The digest is 40 upper-case hex digits without spaces, the form that both HexOf and the report
// give, so results compare as plain text.
struct TVector {
    std::string message;
    const char* digest;
};

std::vector<TVector> FipsVectors() {
    return {
        {"abc", "A9993E364706816ABA3E25717850C26C9CD0D89D"},
        {"", "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "84983E441C3BD26EBAAE4AA1F95129E5E54670F1"},
        {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmno"
         "pqrst"
         "nopqrstu",
         "A49B2446A02C645BF419F995B67091253A04A259"},
        {std::string(1000000, 'a'), "34AA973CD4C4DAA4F61EEB2BDBAD27316534016F"},
    };
}

// Each call writes 8 digits and a NUL that the next call overwrites; the last NUL lands in
// text[40], hence 41 characters.
std::string HexOf(const uint32_t state[5]) {
    char text[41];
    for (int i = 0; i < 5; ++i)
        std::snprintf(text + 8 * i, 9, "%08X", state[i]);
    return text;
}

// The message padded as the standard says and run through one block form.
template <typename Blocks> std::string DigestWith(const std::string& message, Blocks blocks) {
    // A message of 3 bytes grows to 4 with the mark, is filled to 56 and ends at 64 with the
    // length, one block. One of 56 bytes has no room left for the length and is filled to 120,
    // giving two blocks.
    std::string padded = message + '\x80';
    while (padded.size() % 64 != 56)
        padded += '\0';
    // The length counts bits of the message before padding, and is appended with its highest byte
    // first.
    const uint64_t bits = uint64_t(message.size()) * 8;
    for (int i = 7; i >= 0; --i)
        padded += static_cast<char>(bits >> (8 * i));
    uint32_t state[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    blocks(state, reinterpret_cast<const uint8_t*>(padded.data()), padded.size() / 64);
    return HexOf(state);
}

// Supplies the work area that the portable form needs, so it can be called with the same arguments
// as the hardware form.
void Portable(uint32_t state[5], const uint8_t* data, size_t blocks) {
    uint32_t work[16];
    Sha1BlocksPortable(state, work, data, blocks);
}

} // namespace

TEST(Sha1, PublishedVectorsThroughTheHasherAndEachForm) {
    // Null when the processor lacks the instructions; the hasher and the portable form are still
    // checked then.
    const TSha1Blocks hardware = Sha1BlocksHardware();
    for (const TVector& v : FipsVectors()) {
        SCOPED_TRACE(v.message.substr(0, 20));
        CSHA1 sha;
        sha.Update(reinterpret_cast<const unsigned char*>(v.message.data()),
                   static_cast<uint32_t>(v.message.size()));
        sha.Final();
        char report[80] = {};
        sha.ReportHash(report, 2);
        EXPECT_STREQ(report, v.digest);
        EXPECT_EQ(DigestWith(v.message, &Portable), v.digest);
        if (hardware) {
            EXPECT_EQ(DigestWith(v.message, hardware), v.digest);
        }
    }
}

TEST(Sha1, HardwareFormAgreesWithThePortableForm) {
    const TSha1Blocks hardware = Sha1BlocksHardware();
    if (!hardware) GTEST_SKIP() << "this processor has no SHA instructions";
    // The fixed seed gives the same data in every run, so a failure can be repeated.
    std::mt19937 gen(4242);
    std::vector<uint8_t> data(64 * 300);
    for (uint8_t& b : data)
        b = static_cast<uint8_t>(gen());
    for (size_t blocks : {size_t(1), size_t(2), size_t(3), size_t(17), size_t(300)}) {
        uint32_t a[5], h[5];
        for (int i = 0; i < 5; ++i)
            a[i] = h[i] = static_cast<uint32_t>(gen()); // any chaining value, not only the initial one
        Portable(a, data.data(), blocks);
        hardware(h, data.data(), blocks);
        EXPECT_EQ(HexOf(a), HexOf(h)) << blocks << " blocks";
    }
    // Unaligned input.
    uint32_t a[5] = {1, 2, 3, 4, 5}, h[5] = {1, 2, 3, 4, 5};
    // An offset of 3 bytes breaks any alignment of the buffer; 10 blocks from there stay well
    // inside it.
    Portable(a, data.data() + 3, 10);
    hardware(h, data.data() + 3, 10);
    EXPECT_EQ(HexOf(a), HexOf(h));
}

// Uneven updates across block borders, and a hasher used again after Reset.
TEST(Sha1, PiecesAndReuseGiveTheSameDigest) {
    const std::string million(1000000, 'a');
    CSHA1 sha;
    // The second round shows that Reset clears everything the finished first digest left behind.
    for (int round = 0; round < 2; ++round) {
        sha.Reset();
        size_t pos = 0;
        // The steps run 1, 8, 57, 400, 2801, 9635 and so on, so pieces end inside blocks as well
        // as spanning many. The + 1 keeps a step from being 0, which would never end the loop.
        for (size_t step = 1; pos < million.size(); step = step * 7 % 9973 + 1) {
            const size_t n = std::min(step, million.size() - pos);
            sha.Update(reinterpret_cast<const unsigned char*>(million.data() + pos),
                       static_cast<uint32_t>(n));
            pos += n;
        }
        sha.Final();
        char report[80] = {};
        sha.ReportHash(report, 2);
        EXPECT_STREQ(report, "34AA973CD4C4DAA4F61EEB2BDBAD27316534016F") << "round " << round;
    }
}
