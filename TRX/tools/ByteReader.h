#pragma once
// TByteReader: reads little-endian numbers and short texts from bytes held in memory; every read
// is checked against the bytes left, so a damaged file never reads or allocates past its end.

#include <cstdint>
#include <cstring>
#include <string>

class TByteReader {
public:
    explicit TByteReader(const std::string& bytes) : bytes_(bytes) {}
    bool Seek(uint64_t position) {
        if (position > bytes_.size()) return false;
        pos_ = position;
        return true;
    }
    uint64_t Position() const { return pos_; }
    uint64_t Size() const { return bytes_.size(); }
    uint64_t Left() const { return bytes_.size() - pos_; }
    bool Skip(uint64_t count) { return count <= Left() && Seek(pos_ + count); }
    bool U8(uint8_t& v) { return Raw(&v, 1); }
    bool U16(uint16_t& v) {
        uint8_t b[2];
        if (!Raw(b, 2)) return false;
        v = static_cast<uint16_t>(b[0] | (b[1] << 8));
        return true;
    }
    bool U32(uint32_t& v) {
        uint8_t b[4];
        if (!Raw(b, 4)) return false;
        v = uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
        return true;
    }
    bool Bytes(uint64_t count, std::string& out) {
        if (Left() < count) return false;
        out.assign(bytes_.data() + pos_, static_cast<size_t>(count));
        pos_ += count;
        return true;
    }
    // One length byte, then that many bytes.
    bool Short(std::string& out) {
        uint8_t length = 0;
        return U8(length) && Bytes(length, out);
    }
    const std::string& Data() const { return bytes_; }

private:
    bool Raw(void* to, size_t count) {
        if (Left() < count) return false;
        std::memcpy(to, bytes_.data() + pos_, count);
        pos_ += count;
        return true;
    }
    const std::string& bytes_;
    uint64_t pos_ = 0;
};
