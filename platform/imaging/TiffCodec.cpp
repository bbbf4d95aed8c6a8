// TIFF through libtiff on memory buffers; libtiff reports errors through the handlers of its open
// options, which keep the first message for our error text. A warning while reading means libtiff
// made up for an impossible tag, so it ends the read as well, save the few that change nothing.

#include "Codecs.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include <tiffio.h>

namespace imaging::detail {
namespace {

// The memory file behind one TIFF handle, together with the first message libtiff gave. Reading
// uses readData and size, which point into the caller's bytes without owning them; writing grows
// bytes. It must outlive the handle, because the callbacks and the message handlers hold its
// address.
struct Buffer {
    std::vector<unsigned char> bytes;
    const unsigned char* readData = nullptr;
    toff_t size = 0;
    toff_t pos = 0;
    bool writing = false;
    char message[256] = "";
};

// Keeps the first message, since later ones tend to be consequences of it. The return value 1
// tells libtiff that the message is dealt with and its global handler need not be called.
extern "C" int OnTiffError(TIFF*, void* user, const char* module, const char* fmt, va_list ap) {
    auto* b = static_cast<Buffer*>(user);
    if (b->message[0] == 0) {
        char text[200];
        std::vsnprintf(text, sizeof text, fmt, ap);
        std::snprintf(b->message, sizeof b->message, "%s: %s", module ? module : "", text);
    }
    return 1;
}

// Stores a warning in the same field as an error, so the callers' test of message[0] fails the
// read for either. Warnings while writing are dropped, as are those that come after a stored
// message.
extern "C" int OnTiffWarning(TIFF*, void* user, const char* module, const char* fmt, va_list ap) {
    auto* b = static_cast<Buffer*>(user);
    if (b->writing || b->message[0] != 0) return 1;
    char text[200];
    std::vsnprintf(text, sizeof text, fmt, ap);
    static const char* const kHarmless[] = {"Unknown field with tag", "does not end in null byte",
                                            "not sorted in ascending order", "Nonstandard tile"};
    // Matched as parts of the formatted text, so the list depends on the wording libtiff uses.
    for (const char* harmless : kHarmless)
        if (std::strstr(text, harmless)) return 1;
    std::snprintf(b->message, sizeof b->message, "%s: %s", module ? module : "", text);
    return 1;
}

// Copies what is left from pos and moves pos on, so a read near the end comes back short and one
// at or past it gives 0. In write mode it reads back the bytes written so far.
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
    // Writing may start inside existing data, which is then overwritten, or past the end, where
    // resize fills the gap with zeros. With 10 bytes held and pos 12, a write of 4 leaves 16
    // bytes, of which 10 and 11 are zero.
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
    // The offset type is unsigned, so a backward step arrives wrapped round. It is read as signed
    // to refuse a position before the start; otherwise the unsigned addition wraps back to the
    // right place. From 100, an offset of -30 gives 70, while -130 is refused. A position past the
    // end is allowed.
    const auto signedOffset = static_cast<int64_t>(offset);
    if (signedOffset < 0 && static_cast<toff_t>(-signedOffset) > base) return static_cast<toff_t>(-1);
    b->pos = base + offset;
    return b->pos;
}

// Nothing to release: the Buffer belongs to the function that opened the handle, which still reads
// message and bytes after TIFFClose.
extern "C" int TiffClose(thandle_t) {
    return 0;
}
extern "C" toff_t TiffSize(thandle_t h) {
    auto* b = static_cast<Buffer*>(h);
    return b->writing ? b->bytes.size() : b->size;
}
// Returning 0 says that the data cannot be mapped, so libtiff goes through TiffRead.
extern "C" int TiffMap(thandle_t, void**, toff_t*) {
    return 0;
}
extern "C" void TiffUnmap(thandle_t, void*, toff_t) {}

// Ties a Buffer to a new libtiff handle, for reading or writing by mode. Returns null on failure,
// with the reason in b.message if libtiff gave one. The caller closes the handle.
TIFF* Open(Buffer& b, const char* mode) {
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options) return nullptr;
    TIFFOpenOptionsSetErrorHandlerExtR(options, OnTiffError, &b);
    TIFFOpenOptionsSetWarningHandlerExtR(options, OnTiffWarning, &b);
    // Caps a single allocation inside libtiff at four bytes for each of kMaxPixels, so that a
    // damaged tag cannot ask for an enormous block.
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, static_cast<tmsize_t>(kMaxPixels) * 4);
    TIFF* tif = TIFFClientOpenExt("picture", mode, &b, TiffRead, TiffWrite, TiffSeek, TiffClose, TiffSize,
                                  TiffMap, TiffUnmap, options);
    // The options are needed just for the opening call and are freed whether or not it succeeded.
    TIFFOpenOptionsFree(options);
    return tif;
}

// Resolution in whole dots per inch, or 0 when it is unknown: no value, an unusable one or no
// absolute unit. 118.11 dots per centimetre give 299.9994 + 0.5, cut to 300.
int Dpi(float value, uint16_t unit) {
    // Written as a negated comparison so that NaN is refused as well.
    if (!(value > 0) || value > 100000) return 0;
    if (unit == RESUNIT_CENTIMETER) return static_cast<int>(value * 2.54f + 0.5f);
    if (unit == RESUNIT_INCH) return static_cast<int>(value + 0.5f);
    return 0;
}

} // namespace

namespace {

// Points b at the caller's bytes without copying them, so they must stay unchanged until the
// handle is closed. Success does not mean that there was no warning: the callers still have to
// look at b.message.
bool OpenForReading(const QByteArray& bytes, Buffer& b, TIFF*& tif, QString& error) {
    b.readData = reinterpret_cast<const unsigned char*>(bytes.constData());
    b.size = static_cast<toff_t>(bytes.size());
    // The m in the mode turns off memory mapping.
    tif = Open(b, "rm");
    if (!tif) {
        error = DamagedText("TIFF", QString::fromLatin1(b.message));
        return false;
    }
    return true;
}

// Every strip or tile lies whole in the file; libtiff would read the missing ones as stale data.
bool StripsInFile(TIFF* tif, toff_t size) {
    const uint32_t count = TIFFIsTiled(tif) ? TIFFNumberOfTiles(tif) : TIFFNumberOfStrips(tif);
    if (count == 0) return false;
    for (uint32_t i = 0; i < count; ++i) {
        int err = 0;
        const uint64_t offset = TIFFGetStrileOffsetWithErr(tif, i, &err);
        if (err) return false;
        const uint64_t length = TIFFGetStrileByteCountWithErr(tif, i, &err);
        // The offset is compared first, so that size - offset cannot wrap; adding offset and
        // length instead could overflow on a damaged file.
        if (err || length == 0 || offset > size || length > size - offset) return false;
    }
    return true;
}

// Grey and RGB of 8 or 16 bits read as they are stored: the RGBA interface would premultiply an
// unassociated alpha and round the colours where it is low.
bool ReadDirect(TIFF* tif, uint32_t width, uint32_t height, uint16_t photometric, uint16_t bits,
                uint16_t samples, bool alpha, bool associated, QImage& image) {
    // Works in two passes: tiles or scanlines are gathered into values, interleaved by pixel
    // whatever the layout in the file, and then values is turned into image pixels. The second
    // pass thus needs no knowledge of tiles or planes.
    const int colours = photometric == PHOTOMETRIC_RGB ? 3 : 1;
    uint16_t planar = PLANARCONFIG_CONTIG;
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    // With separate planes a tile or line holds one sample for each pixel and the file is read
    // once per plane; otherwise all samples of a pixel lie together.
    const bool separate = planar == PLANARCONFIG_SEPARATE && samples > 1;
    const int bytesPerSample = bits / 8;
    // Samples of the whole picture, native order, as 16-bit values.
    std::vector<uint16_t> values(static_cast<size_t>(width) * height * samples);
    // Puts n pixels of row y, starting at column x0, into values. For separate planes sample says
    // which slot of the pixel to fill. With width 100 and 3 samples, plane 2 of the pixel at x 5,
    // y 1 lands at (100 + 5) * 3 + 2 = 317.
    auto store = [&](const unsigned char* src, uint32_t x0, uint32_t y, uint32_t n, int sample) {
        const int step = separate ? 1 : samples;
        const int count = separate ? 1 : samples;
        for (uint32_t i = 0; i < n; ++i)
            for (int k = 0; k < count; ++k) {
                const unsigned char* s = src + (static_cast<size_t>(i) * step + k) * bytesPerSample;
                uint16_t v = bytesPerSample == 2 ? *reinterpret_cast<const uint16_t*>(s) : s[0];
                values[(static_cast<size_t>(y) * width + x0 + i) * samples + (separate ? sample : k)] = v;
            }
    };
    const int planes = separate ? samples : 1;
    if (TIFFIsTiled(tif)) {
        uint32_t tw = 0, th = 0;
        TIFFGetField(tif, TIFFTAG_TILEWIDTH, &tw);
        TIFFGetField(tif, TIFFTAG_TILELENGTH, &th);
        const tmsize_t tileSize = TIFFTileSize(tif);
        // The tile must hold all that store will read from it; a smaller size would let the copy
        // run past the buffer.
        if (tw == 0 || th == 0 || tileSize <= 0 ||
            static_cast<uint64_t>(tileSize) < uint64_t(tw) * th * (separate ? 1 : samples) * bytesPerSample)
            return false;
        std::vector<unsigned char> tile(static_cast<size_t>(tileSize));
        for (int p = 0; p < planes; ++p)
            for (uint32_t ty = 0; ty < height; ty += th)
                for (uint32_t tx = 0; tx < width; tx += tw) {
                    if (TIFFReadTile(tif, tile.data(), tx, ty, 0, static_cast<uint16_t>(p)) < 0) return false;
                    // Tiles at the right and bottom edges reach beyond the picture and are cut
                    // there, but their rows keep the full stride tw. With width 100 and tiles of
                    // 64, the second column gives 36 pixels a row.
                    const uint32_t n = std::min(tw, width - tx);
                    for (uint32_t r = 0; r < th && ty + r < height; ++r)
                        store(tile.data() +
                                  static_cast<size_t>(r) * tw * (separate ? 1 : samples) * bytesPerSample,
                              tx, ty + r, n, p);
                }
    } else {
        const tmsize_t lineSize = TIFFScanlineSize(tif);
        if (lineSize <= 0 ||
            static_cast<uint64_t>(lineSize) < uint64_t(width) * (separate ? 1 : samples) * bytesPerSample)
            return false;
        std::vector<unsigned char> line(static_cast<size_t>(lineSize));
        // Rows go upwards within a plane, because libtiff decodes compressed strips in sequence.
        for (int p = 0; p < planes; ++p)
            for (uint32_t y = 0; y < height; ++y) {
                if (TIFFReadScanline(tif, line.data(), y, static_cast<uint16_t>(p)) < 0) return false;
                store(line.data(), 0, y, width, p);
            }
    }
    const bool deep = bits == 16;
    const uint32_t max = deep ? 65535 : 255;
    // Grey with alpha has no format of its own here and becomes a colour format with equal
    // channels.
    image = QImage(static_cast<int>(width), static_cast<int>(height),
                   deep ? (alpha || colours == 3 ? QImage::Format_RGBA64 : QImage::Format_Grayscale16)
                        : (alpha ? QImage::Format_ARGB32
                                 : (colours == 3 ? QImage::Format_RGB32 : QImage::Format_Grayscale8)));
    if (image.isNull()) return false;
    const bool inverted = photometric == PHOTOMETRIC_MINISWHITE;
    for (uint32_t y = 0; y < height; ++y) {
        const uint16_t* s = values.data() + static_cast<size_t>(y) * width * samples;
        uchar* line = image.scanLine(static_cast<int>(y));
        for (uint32_t x = 0; x < width; ++x, s += samples) {
            uint32_t c[3];
            for (int k = 0; k < 3; ++k) {
                c[k] = s[colours == 3 ? k : 0];
                if (inverted) c[k] = max - c[k];
            }
            // The first extra sample stands right behind the colours; the caller sets alpha when
            // samples is large enough for it to exist.
            const uint32_t a = alpha ? s[colours] : max;
            // Divides the colour by its alpha, rounded: for 8 bits, 64 at alpha 128 gives (64 *
            // 255 + 64) / 128 = 128. The minimum catches colours above their alpha, and alpha 0
            // gives black instead of a division by zero. At 16 bits the largest sum, 65535 * 65535
            // + 32767, still fits in 32 bits.
            if (alpha && associated)
                for (uint32_t& v : c)
                    v = a == 0 ? 0 : std::min<uint32_t>(max, (v * max + a / 2) / a);
            if (image.format() == QImage::Format_RGBA64)
                reinterpret_cast<QRgba64*>(line)[x] =
                    QRgba64::fromRgba64(static_cast<uint16_t>(c[0]), static_cast<uint16_t>(c[1]),
                                        static_cast<uint16_t>(c[2]), static_cast<uint16_t>(a));
            else if (image.format() == QImage::Format_Grayscale16)
                reinterpret_cast<uint16_t*>(line)[x] = static_cast<uint16_t>(c[0]);
            else if (image.format() == QImage::Format_Grayscale8)
                line[x] = static_cast<uchar>(c[0]);
            else
                reinterpret_cast<QRgb*>(line)[x] = qRgba(static_cast<int>(c[0]), static_cast<int>(c[1]),
                                                         static_cast<int>(c[2]), static_cast<int>(a));
        }
    }
    return true;
}

// Palette pictures of 1 to 8 bits with the colour map as stored: 16-bit entries rounded to 8 bits
// (maps of old writers that hold 8-bit values are taken as they are).
bool ReadPalette(TIFF* tif, uint32_t width, uint32_t height, uint16_t bits, const uint16_t* red,
                 const uint16_t* green, const uint16_t* blue, QImage& image) {
    const int colours = 1 << bits;
    // One entry above 255 is enough to treat the whole map as 16-bit.
    bool eightBit = true;
    for (int i = 0; i < colours; ++i)
        if (red[i] > 255 || green[i] > 255 || blue[i] > 255) eightBit = false;
    // 257 is 65535 / 255, and adding 128 rounds: 1000 gives 1128 / 257 = 4.
    auto level = [eightBit](uint16_t v) { return eightBit ? v : (v + 128) / 257; };
    QList<QRgb> table;
    for (int i = 0; i < colours; ++i)
        table << qRgb(level(red[i]), level(green[i]), level(blue[i]));
    const tmsize_t lineSize = TIFFScanlineSize(tif);
    // Compared in bits, so that the unpacking below stays within the line buffer.
    if (lineSize <= 0 || static_cast<uint64_t>(lineSize) * 8 < uint64_t(width) * bits) return false;
    image = QImage(static_cast<int>(width), static_cast<int>(height), QImage::Format_Indexed8);
    if (image.isNull()) return false;
    image.setColorTable(table);
    std::vector<unsigned char> line(static_cast<size_t>(lineSize));
    for (uint32_t y = 0; y < height; ++y) {
        if (TIFFReadScanline(tif, line.data(), y, 0) < 0) return false;
        uchar* px = image.scanLine(static_cast<int>(y));
        for (uint32_t x = 0; x < width; ++x) {
            // Pixels are packed from the high bit down. With 4 bits, x 0 is shifted by 4 and takes
            // the upper half of the byte, x 1 is shifted by 0 and takes the lower. The mask keeps
            // the index below the table's size.
            const uint32_t bit = x * bits;
            px[x] = static_cast<uchar>((line[bit / 8] >> (8 - bits - bit % 8)) & (colours - 1));
        }
    }
    return true;
}

} // namespace

// Counts the directories, one for each page. Walking through them can raise a message as well, so
// b.message is tested after the count and fails the call.
bool TiffPageCount(const QByteArray& bytes, int& count, QString& error) {
    Buffer b;
    TIFF* tif = nullptr;
    if (!OpenForReading(bytes, b, tif, error)) return false;
    const tdir_t n = TIFFNumberOfDirectories(tif);
    TIFFClose(tif);
    if (n == 0 || b.message[0]) {
        error = DamagedText("TIFF", QString::fromLatin1(b.message));
        return false;
    }
    count = static_cast<int>(n);
    return true;
}

bool DecodeTiff(const QByteArray& bytes, int page, Picture& out, QString& error) {
    Buffer b;
    TIFF* tif = nullptr;
    if (!OpenForReading(bytes, b, tif, error)) return false;
    // Closes the handle on every return below. It is declared after b and so destroyed before it,
    // while the callbacks still have their Buffer.
    struct Closer {
        TIFF* t;
        ~Closer() { TIFFClose(t); }
    } closer{tif};
    // Pages count from 0, and the first is already current after opening. A stored message means a
    // damaged file; without one the page is taken as not there.
    if (page > 0 && !TIFFSetDirectory(tif, static_cast<tdir_t>(page))) {
        error = b.message[0] ? DamagedText("TIFF", QString::fromLatin1(b.message)) : NoPageText(page);
        return false;
    }
    uint32_t width = 0, height = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
    if (!SizeAllowed(width, height)) {
        // A zero width or height means a missing or broken tag, not a picture that is too large.
        error = width && height ? TooLargeText() : DamagedText("TIFF");
        return false;
    }
    uint16_t photometric = 0, bits = 1, samples = 1, format = SAMPLEFORMAT_UINT,
             orientation = ORIENTATION_TOPLEFT;
    const bool hasPhotometric = TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLEFORMAT, &format);
    TIFFGetFieldDefaulted(tif, TIFFTAG_ORIENTATION, &orientation);
    uint16_t extra = 0;
    uint16_t* extraTypes = nullptr;
    TIFFGetFieldDefaulted(tif, TIFFTAG_EXTRASAMPLES, &extra, &extraTypes);
    uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
    // The last check before pixels are read: messages raised by the tags, the place of the strips
    // and the colour map. The map pointers belong to libtiff and hold while the handle stays open
    // on this page.
    if (b.message[0] || !StripsInFile(tif, b.size) ||
        (photometric == PHOTOMETRIC_PALETTE && !TIFFGetField(tif, TIFFTAG_COLORMAP, &red, &green, &blue))) {
        error = DamagedText("TIFF", QString::fromLatin1(b.message));
        return false;
    }
    const int colours = photometric == PHOTOMETRIC_RGB ? 3 : 1;
    const bool alpha = extra > 0 && samples > colours;
    // An alpha of unspecified kind counts as associated, as libtiff takes it.
    const bool associated = alpha && extraTypes && extraTypes[0] != EXTRASAMPLE_UNASSALPHA;
    // Pictures that fit neither ReadDirect nor ReadPalette, such as turned ones or those with
    // other colour models, go through libtiff's RGBA conversion below.
    const bool direct = hasPhotometric && (bits == 8 || bits == 16) && format == SAMPLEFORMAT_UINT &&
                        orientation == ORIENTATION_TOPLEFT &&
                        ((photometric == PHOTOMETRIC_RGB && samples >= 3) ||
                         photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE);
    uint16_t planar = PLANARCONFIG_CONTIG;
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    const bool palette = photometric == PHOTOMETRIC_PALETTE && samples == 1 && !TIFFIsTiled(tif) &&
                         (bits == 1 || bits == 2 || bits == 4 || bits == 8) &&
                         orientation == ORIENTATION_TOPLEFT;
    QImage image;
    bool ok = false;
    if (palette) {
        ok = ReadPalette(tif, width, height, bits, red, green, blue, image) && !b.message[0];
    } else if (direct) {
        ok = ReadDirect(tif, width, height, photometric, bits, samples, alpha, associated, image) &&
             !b.message[0];
    } else {
        QImage pixels(static_cast<int>(width), static_cast<int>(height), QImage::Format_ARGB32_Premultiplied);
        if (pixels.isNull()) {
            error = TooLargeText();
            return false;
        }
        // libtiff answers ABGR words (R in the low byte) with associated alpha; QImage wants ARGB.
        auto* raster = reinterpret_cast<uint32_t*>(pixels.bits());
        // libtiff fills the raster as one block without gaps, so the image's lines must have no
        // padding.
        ok = pixels.bytesPerLine() == static_cast<qsizetype>(width) * 4 &&
             TIFFReadRGBAImageOriented(tif, width, height, raster, ORIENTATION_TOPLEFT, 1) && !b.message[0];
        if (ok) {
            const size_t n = static_cast<size_t>(width) * height;
            for (size_t i = 0; i < n; ++i) {
                const uint32_t p = raster[i];
                // Rewritten in place, one word at a time: opaque red arrives as 0xFF0000FF and
                // becomes 0xFFFF0000.
                raster[i] = qRgba(TIFFGetR(p), TIFFGetG(p), TIFFGetB(p), TIFFGetA(p));
            }
            // Leaves the premultiplied form; without extra samples the alpha is dropped
            // altogether.
            image = pixels.convertToFormat(extra > 0 ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        }
    }
    if (!ok) {
        error = DamagedText("TIFF", QString::fromLatin1(b.message));
        return false;
    }
    float xres = 0, yres = 0;
    uint16_t unit = RESUNIT_INCH;
    // A missing resolution tag leaves 0, which Dpi passes on as unknown.
    TIFFGetField(tif, TIFFTAG_XRESOLUTION, &xres);
    TIFFGetField(tif, TIFFTAG_YRESOLUTION, &yres);
    TIFFGetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &unit);
    out.image = image;
    out.format = Format::Tiff;
    out.dpiX = Dpi(xres, unit);
    out.dpiY = Dpi(yres, unit);
    return true;
}

bool EncodeTiff(const QImage& image, int dpi, QByteArray& out, QString& error) {
    const bool alpha = image.hasAlphaChannel();
    // These formats store their bytes as R, G, B and, where present, A without premultiplying,
    // just as the tags below declare, so lines can be handed over unchanged.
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
    // The default strip height is worked out from the length of a line, so width, samples and bits
    // must be set before this.
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
    if (alpha) {
        const uint16_t kind = EXTRASAMPLE_UNASSALPHA;
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, &kind);
    }
    // Without a positive dpi no resolution is written, and DecodeTiff then reports 0.
    if (dpi > 0) {
        TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
        TIFFSetField(tif, TIFFTAG_XRESOLUTION, static_cast<float>(dpi));
        TIFFSetField(tif, TIFFTAG_YRESOLUTION, static_cast<float>(dpi));
    }
    bool ok = true;
    // Goes line by line, because QImage may pad its lines to a multiple of four bytes.
    for (int y = 0; ok && y < pixels.height(); ++y)
        ok = TIFFWriteScanline(tif, const_cast<uchar*>(pixels.constScanLine(y)), static_cast<uint32_t>(y),
                               0) == 1;
    // Closing writes out the remaining strip and the directory, so it has to come before the
    // message is tested and the bytes are taken.
    TIFFClose(tif);
    if (!ok || b.message[0]) {
        error = QStringLiteral("Obrázek TIFF nelze zapsat: ") + QString::fromLatin1(b.message);
        return false;
    }
    out = QByteArray(reinterpret_cast<const char*>(b.bytes.data()), static_cast<qsizetype>(b.bytes.size()));
    return true;
}

} // namespace imaging::detail
