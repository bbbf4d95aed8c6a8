// TIFF through libtiff on memory buffers; libtiff reports errors through the handlers of its open
// options, which keep the first message for our error text.

#include "Codecs.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include <tiffio.h>

namespace imaging::detail {
namespace {

struct Buffer {
    std::vector<unsigned char> bytes;
    const unsigned char* readData = nullptr;
    toff_t size = 0;
    toff_t pos = 0;
    bool writing = false;
    char message[256] = "";
};

extern "C" int OnTiffError(TIFF*, void* user, const char* module, const char* fmt, va_list ap) {
    auto* b = static_cast<Buffer*>(user);
    if (b->message[0] == 0) {
        char text[200];
        std::vsnprintf(text, sizeof text, fmt, ap);
        std::snprintf(b->message, sizeof b->message, "%s: %s", module ? module : "", text);
    }
    return 1;
}

extern "C" int OnTiffWarning(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

extern "C" tmsize_t TiffRead(thandle_t h, void* data, tmsize_t count) {
    auto* b = static_cast<Buffer*>(h);
    const toff_t size = b->writing ? b->bytes.size() : b->size;
    const unsigned char* src = b->writing ? b->bytes.data() : b->readData;
    if (count <= 0 || b->pos >= size) return 0;
    const toff_t n = std::min<toff_t>(static_cast<toff_t>(count), size - b->pos);
    std::memcpy(data, src + b->pos, n);
    b->pos += n;
    return static_cast<tmsize_t>(n);
}

extern "C" tmsize_t TiffWrite(thandle_t h, void* data, tmsize_t count) {
    auto* b = static_cast<Buffer*>(h);
    if (!b->writing || count < 0) return 0;
    const toff_t end = b->pos + static_cast<toff_t>(count);
    if (end > b->bytes.size()) b->bytes.resize(end);
    std::memcpy(b->bytes.data() + b->pos, data, static_cast<size_t>(count));
    b->pos = end;
    return count;
}

extern "C" toff_t TiffSeek(thandle_t h, toff_t offset, int whence) {
    auto* b = static_cast<Buffer*>(h);
    const toff_t size = b->writing ? b->bytes.size() : b->size;
    toff_t base = whence == SEEK_CUR ? b->pos : (whence == SEEK_END ? size : 0);
    const auto signedOffset = static_cast<int64_t>(offset);
    if (signedOffset < 0 && static_cast<toff_t>(-signedOffset) > base) return static_cast<toff_t>(-1);
    b->pos = base + offset;
    return b->pos;
}

extern "C" int TiffClose(thandle_t) {
    return 0;
}
extern "C" toff_t TiffSize(thandle_t h) {
    auto* b = static_cast<Buffer*>(h);
    return b->writing ? b->bytes.size() : b->size;
}
extern "C" int TiffMap(thandle_t, void**, toff_t*) {
    return 0;
}
extern "C" void TiffUnmap(thandle_t, void*, toff_t) {}

TIFF* Open(Buffer& b, const char* mode) {
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options) return nullptr;
    TIFFOpenOptionsSetErrorHandlerExtR(options, OnTiffError, &b);
    TIFFOpenOptionsSetWarningHandlerExtR(options, OnTiffWarning, &b);
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, static_cast<tmsize_t>(kMaxPixels) * 4);
    TIFF* tif = TIFFClientOpenExt("picture", mode, &b, TiffRead, TiffWrite, TiffSeek, TiffClose, TiffSize,
                                  TiffMap, TiffUnmap, options);
    TIFFOpenOptionsFree(options);
    return tif;
}

int Dpi(float value, uint16_t unit) {
    if (!(value > 0) || value > 100000) return 0;
    if (unit == RESUNIT_CENTIMETER) return static_cast<int>(value * 2.54f + 0.5f);
    if (unit == RESUNIT_INCH) return static_cast<int>(value + 0.5f);
    return 0;
}

} // namespace

bool DecodeTiff(const QByteArray& bytes, Picture& out, QString& error) {
    Buffer b;
    b.readData = reinterpret_cast<const unsigned char*>(bytes.constData());
    b.size = static_cast<toff_t>(bytes.size());
    TIFF* tif = Open(b, "rm");
    if (!tif) {
        error = DamagedText("TIFF", QString::fromLatin1(b.message));
        return false;
    }
    uint32_t width = 0, height = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
    if (!SizeAllowed(width, height)) {
        TIFFClose(tif);
        error = width && height ? TooLargeText() : DamagedText("TIFF");
        return false;
    }
    QImage pixels(static_cast<int>(width), static_cast<int>(height), QImage::Format_ARGB32_Premultiplied);
    if (pixels.isNull()) {
        TIFFClose(tif);
        error = TooLargeText();
        return false;
    }
    // libtiff answers ABGR words (R in the low byte) with associated alpha; QImage wants ARGB.
    auto* raster = reinterpret_cast<uint32_t*>(pixels.bits());
    const bool ok = pixels.bytesPerLine() == static_cast<qsizetype>(width) * 4 &&
                    TIFFReadRGBAImageOriented(tif, width, height, raster, ORIENTATION_TOPLEFT, 1) &&
                    !b.message[0];
    float xres = 0, yres = 0;
    uint16_t unit = RESUNIT_INCH;
    TIFFGetField(tif, TIFFTAG_XRESOLUTION, &xres);
    TIFFGetField(tif, TIFFTAG_YRESOLUTION, &yres);
    TIFFGetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &unit);
    uint16_t samples = 3;
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    uint16_t extra = 0;
    uint16_t* extraTypes = nullptr;
    TIFFGetFieldDefaulted(tif, TIFFTAG_EXTRASAMPLES, &extra, &extraTypes);
    TIFFClose(tif);
    if (!ok) {
        error = DamagedText("TIFF", QString::fromLatin1(b.message));
        return false;
    }
    const size_t n = static_cast<size_t>(width) * height;
    for (size_t i = 0; i < n; ++i) {
        const uint32_t p = raster[i];
        raster[i] = qRgba(TIFFGetR(p), TIFFGetG(p), TIFFGetB(p), TIFFGetA(p));
    }
    out.image = pixels.convertToFormat(extra > 0 ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    out.format = Format::Tiff;
    out.dpiX = Dpi(xres, unit);
    out.dpiY = Dpi(yres, unit);
    return true;
}

bool EncodeTiff(const QImage& image, int dpi, QByteArray& out, QString& error) {
    const bool alpha = image.hasAlphaChannel();
    const QImage pixels = image.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    if (pixels.isNull()) {
        error = QStringLiteral("Prázdný obrázek nelze uložit.");
        return false;
    }
    Buffer b;
    b.writing = true;
    TIFF* tif = Open(b, "w");
    if (!tif) {
        error = QStringLiteral("Obrázek TIFF nelze zapsat: ") + QString::fromLatin1(b.message);
        return false;
    }
    const uint16_t samples = alpha ? 4 : 3;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(pixels.width()));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(pixels.height()));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
    if (alpha) {
        const uint16_t kind = EXTRASAMPLE_UNASSALPHA;
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, &kind);
    }
    if (dpi > 0) {
        TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
        TIFFSetField(tif, TIFFTAG_XRESOLUTION, static_cast<float>(dpi));
        TIFFSetField(tif, TIFFTAG_YRESOLUTION, static_cast<float>(dpi));
    }
    bool ok = true;
    for (int y = 0; ok && y < pixels.height(); ++y)
        ok = TIFFWriteScanline(tif, const_cast<uchar*>(pixels.constScanLine(y)), static_cast<uint32_t>(y),
                               0) == 1;
    TIFFClose(tif);
    if (!ok || b.message[0]) {
        error = QStringLiteral("Obrázek TIFF nelze zapsat: ") + QString::fromLatin1(b.message);
        return false;
    }
    out = QByteArray(reinterpret_cast<const char*>(b.bytes.data()), static_cast<qsizetype>(b.bytes.size()));
    return true;
}

} // namespace imaging::detail
