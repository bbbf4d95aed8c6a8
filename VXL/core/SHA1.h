#pragma once
// CSHA1: the SHA-1 message digest (FIPS 180-1). Reset, Update as often as needed, Final, then read
// the digest with GetHash or ReportHash. Final wipes the working state: Reset before the next use.

#include <cstddef>
#include <cstdint>

class TVXString;

class CSHA1 {
public:
    CSHA1();
    ~CSHA1();
    CSHA1(const CSHA1&) = delete;
    CSHA1& operator=(const CSHA1&) = delete;

    void Reset();
    void Update(const unsigned char* data, uint32_t length);
    void Final();
    // Feeds the whole file; false when it cannot be opened or read. Final must still be called.
    bool HashFile(const TVXString& path);

    // Appends the digest to the NUL-terminated text at out (80 bytes hold every form):
    // 0: five groups of eight upper-case hex digits separated by blanks;
    // 1: the 20 bytes as decimal numbers separated by blanks;
    // 2: 40 upper-case hex digits.
    // Any other type replaces the text by "Error: Unknown report type!". A null out does nothing.
    void ReportHash(char* out, unsigned char type) const;
    // The 20 digest bytes.
    void GetHash(unsigned char* out) const;

private:
    void Transform(const uint8_t* blocks, size_t count);

    uint32_t state_[5];
    uint64_t bitCount_;
    uint8_t buffer_[64];
    uint8_t digest_[20];
    // The message schedule of the portable form, wiped when the digest ends.
    uint32_t work_[16];
};
