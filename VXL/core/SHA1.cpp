#include "SHA1.h"

#include "VXPath.h"
#include "VXString.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

inline uint32_t Rotl(uint32_t x, int n) {
    return (x << n) | (x >> (32 - n));
}

// Plain memset may be dropped by the optimiser when the object dies right after.
void Wipe(void* p, size_t n) {
    volatile auto* v = static_cast<volatile uint8_t*>(p);
    while (n--)
        *v++ = 0;
}

} // namespace

CSHA1::CSHA1() {
    Wipe(digest_, sizeof digest_);
    Reset();
}

CSHA1::~CSHA1() {
    Reset();
    Wipe(buffer_, sizeof buffer_);
    Wipe(digest_, sizeof digest_);
}

void CSHA1::Reset() {
    state_[0] = 0x67452301;
    state_[1] = 0xEFCDAB89;
    state_[2] = 0x98BADCFE;
    state_[3] = 0x10325476;
    state_[4] = 0xC3D2E1F0;
    bitCount_ = 0;
}

void CSHA1::Transform(const uint8_t block[64]) {
    uint32_t w[80];
    for (int t = 0; t < 16; ++t)
        w[t] = uint32_t(block[4 * t]) << 24 | uint32_t(block[4 * t + 1]) << 16 |
               uint32_t(block[4 * t + 2]) << 8 | uint32_t(block[4 * t + 3]);
    for (int t = 16; t < 80; ++t)
        w[t] = Rotl(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);

    uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3], e = state_[4];
    for (int t = 0; t < 80; ++t) {
        uint32_t f, k;
        if (t < 20) {
            f = (b & c) | (~b & d);
            k = 0x5A827999;
        } else if (t < 40) {
            f = b ^ c ^ d;
            k = 0x6ED9EBA1;
        } else if (t < 60) {
            f = (b & c) | (b & d) | (c & d);
            k = 0x8F1BBCDC;
        } else {
            f = b ^ c ^ d;
            k = 0xCA62C1D6;
        }
        const uint32_t temp = Rotl(a, 5) + f + e + w[t] + k;
        e = d;
        d = c;
        c = Rotl(b, 30);
        b = a;
        a = temp;
    }
    state_[0] += a;
    state_[1] += b;
    state_[2] += c;
    state_[3] += d;
    state_[4] += e;
    Wipe(w, sizeof w);
}

void CSHA1::Update(const unsigned char* data, uint32_t length) {
    if (length == 0) return;
    size_t used = static_cast<size_t>((bitCount_ >> 3) & 63);
    bitCount_ += uint64_t(length) << 3;
    size_t left = length;
    if (used > 0) {
        const size_t take = std::min<size_t>(64 - used, left);
        std::memcpy(buffer_ + used, data, take);
        used += take;
        data += take;
        left -= take;
        if (used < 64) return;
        Transform(buffer_);
    }
    for (; left >= 64; left -= 64, data += 64)
        Transform(data);
    if (left > 0) std::memcpy(buffer_, data, left);
}

void CSHA1::Final() {
    const uint64_t bits = bitCount_;
    size_t used = static_cast<size_t>((bits >> 3) & 63);
    buffer_[used++] = 0x80;
    if (used > 56) {
        std::memset(buffer_ + used, 0, 64 - used);
        Transform(buffer_);
        used = 0;
    }
    std::memset(buffer_ + used, 0, 56 - used);
    for (int i = 0; i < 8; ++i)
        buffer_[56 + i] = static_cast<uint8_t>(bits >> (56 - 8 * i));
    Transform(buffer_);

    for (int i = 0; i < 20; ++i)
        digest_[i] = static_cast<uint8_t>(state_[i / 4] >> (24 - 8 * (i % 4)));

    Wipe(buffer_, sizeof buffer_);
    Wipe(state_, sizeof state_);
    bitCount_ = 0;
}

bool CSHA1::HashFile(const TVXString& path) {
    const std::string native = NativePath(path);
    const int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    unsigned char block[8000];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        Update(block, static_cast<uint32_t>(n));
    }
    ::close(fd);
    Wipe(block, sizeof block);
    return ok;
}

void CSHA1::ReportHash(char* out, unsigned char type) const {
    if (!out) return;
    char text[80] = {};
    size_t pos = 0;
    switch (type) {
    case 0:
        for (int i = 0; i < 20; ++i)
            pos += std::snprintf(text + pos, sizeof text - pos, i > 0 && i % 4 == 0 ? " %02X" : "%02X",
                                 digest_[i]);
        break;
    case 1:
        for (int i = 0; i < 20; ++i)
            pos += std::snprintf(text + pos, sizeof text - pos, i > 0 ? " %u" : "%u", unsigned(digest_[i]));
        break;
    case 2:
        for (int i = 0; i < 20; ++i)
            pos += std::snprintf(text + pos, sizeof text - pos, "%02X", digest_[i]);
        break;
    default:
        std::strcpy(out, "Error: Unknown report type!");
        return;
    }
    std::strcat(out, text);
}

void CSHA1::GetHash(unsigned char* out) const {
    std::memcpy(out, digest_, sizeof digest_);
}
