/*
 * Computes SHA-1 over data that arrives in pieces of any size. Update gathers bytes in buffer_
 * until a block of 64 is full and passes whole blocks to Transform; Final pads the rest and stores
 * the result in digest_, which the reporting methods read. The bit count also tells how full
 * buffer_ is.
 */
#include "SHA1.h"

#include "SHA1Blocks.h"

#include "VXPath.h"
#include "VXString.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

// Plain memset may be dropped by the optimiser when the object dies right after.
void Wipe(void* p, size_t n) {
    std::memset(p, 0, n);
    // The empty asm takes the pointer and claims to touch memory, so the compiler must carry out
    // the memset before it.
    asm volatile("" : : "r"(p) : "memory");
}

} // namespace

CSHA1::CSHA1() {
    Wipe(digest_, sizeof digest_);
    Wipe(work_, sizeof work_);
    Reset();
}

CSHA1::~CSHA1() {
    Reset();
    Wipe(buffer_, sizeof buffer_);
    Wipe(digest_, sizeof digest_);
    Wipe(work_, sizeof work_);
}

void CSHA1::Reset() {
    state_[0] = 0x67452301;
    state_[1] = 0xEFCDAB89;
    state_[2] = 0x98BADCFE;
    state_[3] = 0x10325476;
    state_[4] = 0xC3D2E1F0;
    bitCount_ = 0;
}

void CSHA1::Transform(const uint8_t* blocks, size_t count) {
    if (const TSha1Blocks hardware = Sha1BlocksHardware())
        hardware(state_, blocks, count);
    else
        Sha1BlocksPortable(state_, work_, blocks, count);
}

void CSHA1::Update(const unsigned char* data, uint32_t length) {
    if (length == 0) return;
    // Bits to bytes, modulo 64: the number of bytes waiting in buffer_.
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
        Transform(buffer_, 1);
    }
    const size_t whole = left / 64;
    // Whole blocks are hashed straight from the caller's memory, without a copy through buffer_.
    if (whole > 0) Transform(data, whole);
    data += whole * 64;
    left -= whole * 64;
    if (left > 0) std::memcpy(buffer_, data, left);
}

void CSHA1::Final() {
    const uint64_t bits = bitCount_;
    size_t used = static_cast<size_t>((bits >> 3) & 63);
    buffer_[used++] = 0x80;
    // The length needs the last 8 bytes. A rest of 55 bytes plus the 0x80 still fits; from 56 on,
    // an extra block is needed.
    if (used > 56) {
        std::memset(buffer_ + used, 0, 64 - used);
        Transform(buffer_, 1);
        used = 0;
    }
    std::memset(buffer_ + used, 0, 56 - used);
    // The length in bits, highest byte first: for a 3-byte message the last byte is 24.
    for (int i = 0; i < 8; ++i)
        buffer_[56 + i] = static_cast<uint8_t>(bits >> (56 - 8 * i));
    Transform(buffer_, 1);

    for (int i = 0; i < 20; ++i)
        digest_[i] = static_cast<uint8_t>(state_[i / 4] >> (24 - 8 * (i % 4)));

    Wipe(buffer_, sizeof buffer_);
    Wipe(state_, sizeof state_);
    Wipe(work_, sizeof work_);
    bitCount_ = 0;
}

bool CSHA1::HashFile(const TVXString& path) {
    const std::string native = NativePath(path);
    const int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // Read in large pieces to spare system calls; Update still sees blocks of 8000 bytes.
    constexpr size_t kBlock = 8000;
    std::vector<unsigned char> piece(128 * kBlock);
    bool ok = true;
    for (;;) {
        size_t got = 0;
        while (got < piece.size()) {
            const ssize_t n = ::read(fd, piece.data() + got, piece.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) ok = false;
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        for (size_t at = 0; at < got; at += kBlock)
            Update(piece.data() + at, static_cast<uint32_t>(std::min(kBlock, got - at)));
        // A short piece means end of file or a read error. An empty file feeds nothing and still
        // gives true.
        if (got < piece.size()) break;
    }
    ::close(fd);
    Wipe(piece.data(), piece.size());
    return ok;
}

void CSHA1::ReportHash(char* out, unsigned char type) const {
    if (!out) return;
    // Type 1 is the longest: twenty three-digit numbers and 19 blanks make 79 characters, and the
    // terminator fills the array.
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
