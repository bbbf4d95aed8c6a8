// PNG through libpng's simplified interface, which keeps its long jumps inside libpng.

#include "Codecs.h"

#include <png.h>

#include <vector>

namespace imaging::detail {

// Reads in libpng's two steps: the first parses the header and gives size and format, the second
// decodes into memory the caller supplies. Between them the size is checked, so an oversized
// picture is refused before its pixels are allocated.
bool DecodePng(const QByteArray& bytes, Picture& out, QString& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.constData(), static_cast<size_t>(bytes.size()))) {
        error = DamagedText("PNG", QString::fromLatin1(image.message));
        return false;
    }
    if (!SizeAllowed(image.width, image.height)) {
        // After a successful begin, libpng holds its read state in image; leaving before the
        // finish without this call would leak it.
        png_image_free(&image);
        error = TooLargeText();
        return false;
    }
    // Must be read before the next line replaces the file's format with the one asked for.
    const bool hasAlpha = image.format & PNG_FORMAT_FLAG_ALPHA;
    image.format = PNG_FORMAT_BGRA; // the byte order of QImage's 32-bit pixels on little-endian machines
    QImage pixels(static_cast<int>(image.width), static_cast<int>(image.height), QImage::Format_ARGB32);
    if (pixels.isNull()) {
        png_image_free(&image);
        error = TooLargeText();
        return false;
    }
    if (!png_image_finish_read(&image, nullptr, pixels.bits(), static_cast<png_int_32>(pixels.bytesPerLine()),
                               nullptr)) {
        error = DamagedText("PNG", QString::fromLatin1(image.message));
        png_image_free(&image);
        return false;
    }
    // Decoding always yields an alpha channel, filled as opaque where the file has none. RGB32
    // drops it again, so that hasAlphaChannel() tells the truth to later code.
    out.image = hasAlpha ? pixels : pixels.convertToFormat(QImage::Format_RGB32);
    out.format = Format::Png;
    out.dpiX = out.dpiY = 0;
    return true;
}

bool EncodePng(const QImage& image, QByteArray& out, QString& error) {
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
    if (pixels.isNull()) {
        error = QStringLiteral("Prázdný obrázek nelze uložit.");
        return false;
    }
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(pixels.width());
    png.height = static_cast<png_uint_32>(pixels.height());
    // With alpha the 32-bit pixels as they lie in memory (little-endian BGRA), without it RGB bytes.
    const bool alpha = image.hasAlphaChannel();
    png.format = alpha ? PNG_FORMAT_BGRA : PNG_FORMAT_RGB;
    // Qt pads RGB888 lines to a multiple of four bytes: a width of 5 takes 16 bytes, not 15. That
    // is why the stride is passed on and not left for libpng to work out.
    const QImage source = alpha ? pixels : pixels.convertToFormat(QImage::Format_RGB888);
    png_alloc_size_t size = 0;
    const auto stride = static_cast<png_int_32>(source.bytesPerLine());
    // With no buffer given, this call only works out the size needed; the second one writes the
    // file and sets size to the bytes used.
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, source.constBits(), stride, nullptr)) {
        error = QStringLiteral("Obrázek PNG nelze zapsat: ") + QString::fromLatin1(png.message);
        return false;
    }
    std::vector<char> buffer(size);
    if (!png_image_write_to_memory(&png, buffer.data(), &size, 0, source.constBits(), stride, nullptr)) {
        error = QStringLiteral("Obrázek PNG nelze zapsat: ") + QString::fromLatin1(png.message);
        return false;
    }
    out = QByteArray(buffer.data(), static_cast<qsizetype>(size));
    return true;
}

} // namespace imaging::detail
