// Feeds arbitrary bytes to the picture decoders, each format in turn and by content. Any input must
// decode or be refused with a Czech text, within the size the decoders allow.

#include "Imaging.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    using imaging::Format;
    for (const Format format :
         {Format::Unknown, Format::Jpeg, Format::Png, Format::Tiff, Format::Gif, Format::Bmp}) {
        imaging::Picture picture;
        QString error;
        const bool ok = imaging::Decode(bytes, format, picture, error);
        if (!ok && error.isEmpty()) std::abort();
        if (ok &&
            (picture.image.isNull() || !imaging::SizeAllowed(picture.image.width(), picture.image.height())))
            std::abort();
    }
    return 0;
}
