/*
 * Encodes and decodes the values by which the stored formats are built. The integer, bool, char
 * and double overloads go through PutLE and GetLE, which shift bytes themselves, so the result
 * does not depend on the host's byte order. Length-prefixed reads take the prefix first, check it
 * against the buffer or the bytes left, and only then allocate or copy. Short data surfaces as the
 * stream's exception, so nothing here returns an error code. Strings, files and expressions are
 * passed on to their own methods.
 */
#include "VXStreamIO.h"

#include "VXException.h"
#include "VXExpression.h"
#include "VXFile.h"
#include "VXStream.h"
#include "VXString.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <type_traits>

namespace {

// Lowest byte first: uint32_t 0x01020304 is written as 04 03 02 01. U must be unsigned so that the
// shifts bring down plain bits and no copies of a sign.
template <typename U> void PutLE(TStream* stream, U value) {
    static_assert(std::is_unsigned_v<U>);
    unsigned char b[sizeof(U)];
    for (size_t i = 0; i < sizeof(U); ++i)
        b[i] = static_cast<unsigned char>(value >> (8 * i));
    stream->WriteBuffer(b, sizeof b);
}

// ReadBuffer fills b completely or raises, so no unset byte reaches the loop. Each byte is widened
// to U before the shift, since a plain int could not hold a shift by 32 or more.
template <typename U> U GetLE(TStream* stream) {
    static_assert(std::is_unsigned_v<U>);
    unsigned char b[sizeof(U)];
    stream->ReadBuffer(b, sizeof b);
    U value = 0;
    for (size_t i = 0; i < sizeof(U); ++i)
        value |= static_cast<U>(static_cast<U>(b[i]) << (8 * i));
    return value;
}

[[noreturn]] void ThrowBadLength() {
    throw EVXException("Špatná délka načítaných dat"_vx);
}

// Goes out in blocks of at most 256 bytes: 600 zeros take writes of 256, 256 and 88. A count of 0
// writes nothing.
void WriteZeros(TStream* stream, uint64_t count) {
    const unsigned char zeros[256] = {};
    while (count > 0) {
        const uint64_t n = std::min<uint64_t>(count, sizeof zeros);
        stream->WriteBuffer(zeros, static_cast<int64_t>(n));
        count -= n;
    }
}

} // namespace

// ---- simple values -----------------------------------------------------------------------------

void Write(TStream* stream, bool value) {
    PutLE<uint8_t>(stream, value ? 1 : 0);
}
void Write(TStream* stream, uint8_t value) {
    PutLE<uint8_t>(stream, value);
}
void Write(TStream* stream, uint16_t value) {
    PutLE<uint16_t>(stream, value);
}
void Write(TStream* stream, uint32_t value) {
    PutLE<uint32_t>(stream, value);
}
void Write(TStream* stream, uint64_t value) {
    PutLE<uint64_t>(stream, value);
}
void Write(TStream* stream, int8_t value) {
    // The cast keeps the bit pattern, so -1 is stored as FF and the matching Read casts it back to
    // -1.
    PutLE<uint8_t>(stream, static_cast<uint8_t>(value));
}
void Write(TStream* stream, int16_t value) {
    PutLE<uint16_t>(stream, static_cast<uint16_t>(value));
}
void Write(TStream* stream, int32_t value) {
    PutLE<uint32_t>(stream, static_cast<uint32_t>(value));
}
void Write(TStream* stream, int64_t value) {
    PutLE<uint64_t>(stream, static_cast<uint64_t>(value));
}
void Write(TStream* stream, char value) {
    PutLE<uint8_t>(stream, static_cast<uint8_t>(value));
}
void Write(TStream* stream, double value) {
    PutLE<uint64_t>(stream, std::bit_cast<uint64_t>(value));
}

void Read(TStream* stream, bool& value) {
    value = GetLE<uint8_t>(stream) != 0;
}
void Read(TStream* stream, uint8_t& value) {
    value = GetLE<uint8_t>(stream);
}
void Read(TStream* stream, uint16_t& value) {
    value = GetLE<uint16_t>(stream);
}
void Read(TStream* stream, uint32_t& value) {
    value = GetLE<uint32_t>(stream);
}
void Read(TStream* stream, uint64_t& value) {
    value = GetLE<uint64_t>(stream);
}
void Read(TStream* stream, int8_t& value) {
    value = static_cast<int8_t>(GetLE<uint8_t>(stream));
}
void Read(TStream* stream, int16_t& value) {
    value = static_cast<int16_t>(GetLE<uint16_t>(stream));
}
void Read(TStream* stream, int32_t& value) {
    value = static_cast<int32_t>(GetLE<uint32_t>(stream));
}
void Read(TStream* stream, int64_t& value) {
    value = static_cast<int64_t>(GetLE<uint64_t>(stream));
}
void Read(TStream* stream, char& value) {
    value = static_cast<char>(GetLE<uint8_t>(stream));
}
void Read(TStream* stream, double& value) {
    value = std::bit_cast<double>(GetLE<uint64_t>(stream));
}

// ---- texts and blocks --------------------------------------------------------------------------

void Write(TStream* stream, const unsigned char* bytes, uint32_t size) {
    // The size has to become 0 before the prefix is written, or the prefix would promise bytes
    // that never follow.
    if (!bytes) size = 0;
    PutLE<uint32_t>(stream, size);
    stream->WriteBuffer(bytes, size);
}

void Write(TStream* stream, const char* text, uint32_t length) {
    if (!text) {
        PutLE<uint32_t>(stream, 0);
        return;
    }
    // Capped at 0xFFFFFFFE, so a measured length never equals the marker value itself.
    if (length == 0xFFFFFFFF) length = static_cast<uint32_t>(std::min<size_t>(std::strlen(text), 0xFFFFFFFE));
    PutLE<uint32_t>(stream, length);
    stream->WriteBuffer(text, length);
}

void WriteShort(TStream* stream, const char* text, uint8_t length) {
    if (!text) {
        PutLE<uint8_t>(stream, 0);
        return;
    }
    // 255 is the marker for measuring, so an exact length can be given only up to 254; "abc" with
    // the default goes out as 03 and three characters.
    if (length == 255) length = static_cast<uint8_t>(std::min<size_t>(std::strlen(text), 255));
    PutLE<uint8_t>(stream, length);
    stream->WriteBuffer(text, length);
}

void WriteBuffer(TStream* stream, const unsigned char* bytes, uint32_t size) {
    if (!bytes) {
        WriteZeros(stream, size);
        return;
    }
    stream->WriteBuffer(bytes, size);
}

void ReadBuffer(TStream* stream, unsigned char* buffer, uint32_t size) {
    if (buffer) {
        stream->ReadBuffer(buffer, size);
        return;
    }
    // A skip touches no data, so the check is what makes skipping too far raise the same read
    // error as reading would.
    CheckRemaining(stream, size);
    stream->Seek(size, soFromCurrent);
}

void Read(TStream* stream, char* buffer, uint32_t bufferSize) {
    const uint32_t length = GetLE<uint32_t>(stream);
    // Widened to 64 bits because 0xFFFFFFFF + 1 would wrap to 0 in 32 bits and pass the test. A
    // buffer of 16 takes lengths up to 15, leaving one byte for the terminator.
    if (uint64_t(length) + 1 > bufferSize) ThrowBadLength();
    CheckRemaining(stream, length);
    stream->ReadBuffer(buffer, length);
    buffer[length] = 0;
}

void Read(TStream* stream, char*& text) {
    const uint32_t length = GetLE<uint32_t>(stream);
    if (length == 0) {
        text = nullptr;
        return;
    }
    // Checked before the allocation, so a damaged length cannot ask for gigabytes that the stream
    // does not hold.
    CheckRemaining(stream, length);
    // Owned here until the read has succeeded: if ReadBuffer raises, the memory is freed and text
    // has not been touched.
    std::unique_ptr<char[]> buffer(new char[size_t(length) + 1]);
    stream->ReadBuffer(buffer.get(), length);
    buffer[length] = 0;
    text = buffer.release();
}

void ReadShort(TStream* stream, char* buffer, uint8_t bufferSize) {
    try {
        const uint8_t length = GetLE<uint8_t>(stream);
        // A bufferSize of 0 fails for any length, after the length byte has been consumed.
        if (length >= bufferSize) ThrowBadLength();
        CheckRemaining(stream, length);
        stream->ReadBuffer(buffer, length);
        buffer[length] = 0;
    } catch (...) {
        // A zero-sized buffer cannot even hold the empty text.
        if (bufferSize > 0) buffer[0] = 0;
        throw;
    }
}

void ReadAtom(TStream* stream, char*& name, uint16_t& index) {
    const uint8_t n = GetLE<uint8_t>(stream);
    if (n == 0) {
        index = GetLE<uint16_t>(stream);
        return;
    }
    std::unique_ptr<char[]> buffer(new char[n]);
    // n is the buffer size, not the text length; ReadShort reads a length byte of its own. The
    // bytes 04 03 and "abc" give a 4-byte buffer holding "abc". name and index are set only after
    // this succeeds.
    ReadShort(stream, buffer.get(), n);
    name = buffer.release();
    index = 65535;
}

// ---- objects -----------------------------------------------------------------------------------

void Write(TStream* stream, const TVXString& text) {
    text.Write(stream);
}
void Write(TStream* stream, const TVXFile& file) {
    file.Write(stream);
}
void Write(TStream* stream, const TVXExpression& expression) {
    expression.Write(stream);
}

void Read(TStream* stream, TVXString& text) {
    text.Read(stream);
}
void ReadOld(TStream* stream, TVXString& text) {
    text.ReadOld(stream);
}
void Read(TStream* stream, TVXFile& file) {
    file.Read(stream);
}
void Read(TStream* stream, TVXExpression& expression) {
    expression.Read(stream);
}
