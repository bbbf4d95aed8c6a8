#pragma once
// The bricks of every binary format: one simple value, a text or a raw block on a stream. Values are
// their raw little-endian images, without tag or padding; texts carry a length prefix and no
// terminator. Lengths and sizes are 32-bit whatever the host's long is.

#include <cstdint>

class TStream;
class TVXString;
class TVXFile;
class TVXExpression;

// A stored bool is one byte, 0 or 1; any other byte reads back as true.
void Write(TStream* stream, bool value);
void Write(TStream* stream, uint8_t value);
void Write(TStream* stream, uint16_t value);
void Write(TStream* stream, uint32_t value);
void Write(TStream* stream, uint64_t value);
void Write(TStream* stream, int8_t value);
void Write(TStream* stream, int16_t value);
void Write(TStream* stream, int32_t value);
void Write(TStream* stream, int64_t value);
void Write(TStream* stream, char value);
// Every bit is kept, NaN payloads included.
void Write(TStream* stream, double value);

// A pointer must never end up in the bool overload.
template <typename T> void Write(TStream* stream, const T* value) = delete;

// 32-bit size, then the bytes. Null bytes count as an empty block.
void Write(TStream* stream, const unsigned char* bytes, uint32_t size);
// 32-bit length, then the text without terminator. 0xFFFFFFFF takes the text up to its NUL;
// otherwise exactly length bytes, which the caller guarantees. A null text is a 32-bit 0 alone.
void Write(TStream* stream, const char* text, uint32_t length = 0xFFFFFFFF);
// One length byte, then the text. 255 takes the text up to its NUL, cut to 255 bytes. A null text
// is a single 0 byte.
void WriteShort(TStream* stream, const char* text, uint8_t length = 255);
// size raw bytes, no length. Null bytes write size zero bytes, so that the layout stays intact.
void WriteBuffer(TStream* stream, const unsigned char* bytes, uint32_t size);

void Write(TStream* stream, const TVXString& text);
void Write(TStream* stream, const TVXFile& file);
void Write(TStream* stream, const TVXExpression& expression);

void Read(TStream* stream, bool& value);
void Read(TStream* stream, uint8_t& value);
void Read(TStream* stream, uint16_t& value);
void Read(TStream* stream, uint32_t& value);
void Read(TStream* stream, uint64_t& value);
void Read(TStream* stream, int8_t& value);
void Read(TStream* stream, int16_t& value);
void Read(TStream* stream, int32_t& value);
void Read(TStream* stream, int64_t& value);
void Read(TStream* stream, char& value);
void Read(TStream* stream, double& value);

// size raw bytes into buffer; a null buffer skips them.
void ReadBuffer(TStream* stream, unsigned char* buffer, uint32_t size);
// A 32-bit-length text into a caller's buffer, terminated. A length that does not fit
// (length + 1 > bufferSize) raises "Špatná délka načítaných dat" with the stream just behind the
// length.
void Read(TStream* stream, char* buffer, uint32_t bufferSize);
// A 32-bit-length text into a new terminated buffer that the caller releases with delete[];
// length 0 gives nullptr. On an error text is left as it was.
void Read(TStream* stream, char*& text);
// A one-byte-length text into a caller's buffer; the length must be smaller than bufferSize. On any
// error the buffer holds the empty text and the exception passes on.
void ReadShort(TStream* stream, char* buffer, uint8_t bufferSize);
// First byte 0: a 16-bit index follows, name is left alone. First byte n > 0: a short text of fewer
// than n bytes follows; name becomes a new buffer of n bytes (the caller's, delete[]) and index 65535.
void ReadAtom(TStream* stream, char*& name, uint16_t& index);

void Read(TStream* stream, TVXString& text);
void ReadOld(TStream* stream, TVXString& text);
void Read(TStream* stream, TVXFile& file);
void Read(TStream* stream, TVXExpression& expression);
