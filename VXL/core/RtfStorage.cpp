/*
 * Writes and reads the RTF text as a byte count, lowest byte first, and then the bytes, whatever
 * the byte order of the host.
 */
#include "RtfStorage.h"

#include "VXStream.h"

void TWPRtfStorage::SaveToStream(TStream* stream) const {
    const uint32_t n = static_cast<uint32_t>(rtf_.size());
    const unsigned char le[4] = {static_cast<unsigned char>(n), static_cast<unsigned char>(n >> 8),
                                 static_cast<unsigned char>(n >> 16), static_cast<unsigned char>(n >> 24)};
    stream->WriteBuffer(le, 4);
    stream->WriteBuffer(rtf_.data(), n);
}

void TWPRtfStorage::LoadFromStream(TStream* stream, const char*) {
    unsigned char le[4];
    stream->ReadBuffer(le, 4);
    const uint32_t n = uint32_t(le[0]) | uint32_t(le[1]) << 8 | uint32_t(le[2]) << 16 | uint32_t(le[3]) << 24;
    // Comes before the allocation, because n is whatever the stream says.
    CheckRemaining(stream, n);
    std::string text(n, '\0');
    stream->ReadBuffer(text.data(), n);
    // Assigned last, so an exception while reading leaves the old text in place.
    rtf_ = std::move(text);
}
