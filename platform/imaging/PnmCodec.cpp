// The portable bitmap family: PBM, PGM and PPM, in ASCII (P1 to P3) and binary (P4 to P6), with a
// maxval up to 65 535. Samples above 255 are kept in 16 bits.

#include "Codecs.h"

#include <vector>

namespace imaging::detail {
namespace {

// A cursor over the text parts of the file. It starts at 2, just past the P and the kind digit,
// and each read moves it on, so the header fields must be asked for in file order.
struct Reader {
    const unsigned char* data;
    qsizetype size;
    qsizetype at = 2;

    // Skips white space and comments in any mix. A comment runs up to its line end, which the next
    // round then takes as white space.
    void SkipSpace() {
        while (at < size) {
            const unsigned char c = data[at];
            if (c == '#') {
                while (at < size && data[at] != '\n' && data[at] != '\r')
                    ++at;
            } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') {
                ++at;
            } else {
                break;
            }
        }
    }
    // A decimal number of at most ten digits; -1 when there is none.
    int64_t Number() {
        SkipSpace();
        int64_t v = 0;
        int digits = 0;
        // Ten digits stay far inside 64 bits. An eleventh makes the whole number invalid, so a
        // long one is not silently split into two.
        while (at < size && data[at] >= '0' && data[at] <= '9' && digits < 10) {
            v = v * 10 + (data[at++] - '0');
            ++digits;
        }
        if (digits == 0 || (at < size && data[at] >= '0' && data[at] <= '9')) return -1;
        return v;
    }
    // One bit of a P1 file: the digits need no space between them.
    int Bit() {
        SkipSpace();
        if (at >= size || (data[at] != '0' && data[at] != '1')) return -1;
        return data[at++] - '0';
    }
};

bool Fail(QString& error, const QString& detail = {}) {
    error = DamagedText("PNM", detail);
    return false;
}

} // namespace

// Reads the header, makes sure the data is long enough, spreads all samples into one array of
// 16-bit values, then builds the image from it. Both ASCII and binary files pass through that
// array, so the scaling code exists once.
bool DecodePnm(const QByteArray& bytes, Picture& out, QString& error) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    if (bytes.size() < 3 || data[0] != 'P' || data[1] < '1' || data[1] > '6') return Fail(error);
    const int kind = data[1] - '0';
    const bool bitmap = kind == 1 || kind == 4, colour = kind == 3 || kind == 6, ascii = kind <= 3;
    Reader r{data, bytes.size()};
    // A missing or overlong number comes back as -1 and is caught by the range check below.
    // Bitmaps have no maxval field, so none is read for them: a third number would be pixel data.
    const int64_t width = r.Number(), height = r.Number();
    const int64_t maxval = bitmap ? 1 : r.Number();
    if (width <= 0 || height <= 0 || maxval <= 0 || maxval > 65535) return Fail(error);
    if (!SizeAllowed(width, height)) {
        error = TooLargeText();
        return false;
    }
    const int channels = colour ? 3 : 1;
    const bool wide = maxval > 255;
    const int64_t samples = width * height * channels;
    if (!ascii) {
        // One white-space byte ends the header.
        if (r.at >= r.size) return Fail(error, QStringLiteral("zkrácený soubor"));
        ++r.at;
        // P4 rows are padded to whole bytes: a width of 10 takes 2 bytes a row. Other samples take
        // one byte, or two above a maxval of 255.
        const int64_t need = bitmap ? (width + 7) / 8 * height : samples * (wide ? 2 : 1);
        if (r.size - r.at < need) return Fail(error, QStringLiteral("zkrácený soubor"));
    } else if ((r.size - r.at) < samples * (bitmap ? 1 : 2) - 1) {
        // An ASCII sample takes a digit, and a separator between numbers.
        return Fail(error, QStringLiteral("zkrácený soubor"));
    }

    std::vector<uint16_t> values(static_cast<size_t>(samples));
    if (kind == 4) {
        const int64_t lineBytes = (width + 7) / 8;
        for (int64_t y = 0; y < height; ++y)
            for (int64_t x = 0; x < width; ++x)
                values[static_cast<size_t>(y * width + x)] =
                    (data[r.at + y * lineBytes + x / 8] >> (7 - x % 8)) & 1;
    } else if (ascii) {
        for (auto& v : values) {
            const int64_t n = kind == 1 ? r.Bit() : r.Number();
            if (n < 0) return Fail(error, QStringLiteral("zkrácený soubor"));
            if (n > maxval) return Fail(error, QStringLiteral("hodnota nad maximem"));
            v = static_cast<uint16_t>(n);
        }
    } else {
        const unsigned char* p = data + r.at;
        for (auto& v : values) {
            // Wide samples are stored high byte first: 01 2C is 300.
            v = wide ? static_cast<uint16_t>((p[0] << 8) | p[1]) : p[0];
            p += wide ? 2 : 1;
            if (v > maxval) return Fail(error, QStringLiteral("hodnota nad maximem"));
        }
    }

    const int w = static_cast<int>(width), h = static_cast<int>(height);
    QImage image;
    if (bitmap) {
        image = QImage(w, h, QImage::Format_Mono);
        if (!image.isNull()) {
            // 1 is black.
            image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    image.setPixel(x, y, values[static_cast<size_t>(y) * w + x]);
        }
    } else {
        // Kept in 16 bits where 8 would round the samples.
        const bool deep = wide || 255 % maxval != 0;
        const QImage::Format f = colour ? (deep ? QImage::Format_RGBX64 : QImage::Format_RGB32)
                                        : (deep ? QImage::Format_Grayscale16 : QImage::Format_Grayscale8);
        image = QImage(w, h, f);
        const auto scale16 = [maxval](uint32_t v) {
            // Rounds to the nearest step: with maxval 31, 10 gives (655350 + 15) / 31 = 21140. The
            // product fits in 32 bits even at 65535 times 65535, and maxval is 64-bit, so adding
            // the half cannot wrap.
            return static_cast<uint16_t>((v * 65535 + maxval / 2) / maxval);
        };
        const auto scale8 = [maxval](uint32_t v) {
            return static_cast<uchar>((v * 255 + maxval / 2) / maxval);
        };
        // A failed allocation skips the loop and is reported once, after both branches.
        for (int y = 0; !image.isNull() && y < h; ++y) {
            const uint16_t* s = values.data() + static_cast<size_t>(y) * w * channels;
            if (colour && deep) {
                auto* px = reinterpret_cast<QRgba64*>(image.scanLine(y));
                for (int x = 0; x < w; ++x, s += 3)
                    px[x] = QRgba64::fromRgba64(scale16(s[0]), scale16(s[1]), scale16(s[2]), 65535);
            } else if (colour) {
                auto* px = reinterpret_cast<QRgb*>(image.scanLine(y));
                for (int x = 0; x < w; ++x, s += 3)
                    px[x] = qRgb(scale8(s[0]), scale8(s[1]), scale8(s[2]));
            } else if (deep) {
                auto* px = reinterpret_cast<uint16_t*>(image.scanLine(y));
                for (int x = 0; x < w; ++x)
                    px[x] = scale16(s[x]);
            } else {
                uchar* px = image.scanLine(y);
                for (int x = 0; x < w; ++x)
                    px[x] = scale8(s[x]);
            }
        }
    }
    if (image.isNull()) {
        error = TooLargeText();
        return false;
    }
    out.image = image;
    out.format = Format::Pnm;
    return true;
}

// PBM for black-and-white pictures, PGM for greys, PPM otherwise; binary, 8 bits (16 for pictures
// of 16 bits a channel).
bool EncodePnm(const QImage& image, QByteArray& out, QString& error) {
    if (image.isNull()) {
        error = QStringLiteral("Prázdný obrázek nelze uložit.");
        return false;
    }
    const int w = image.width(), h = image.height();
    const QByteArray size = QByteArray::number(w) + ' ' + QByteArray::number(h) + '\n';
    if (image.format() == QImage::Format_Mono || image.format() == QImage::Format_MonoLSB) {
        // Also turns MonoLSB round, so that the leftmost pixel sits in the top bit as P4 wants.
        const QImage mono = image.convertToFormat(QImage::Format_Mono);
        // In P4 a set bit is black, while in a QImage the colour table decides. If entry 0 is the
        // darker one, every bit has to be flipped.
        const bool zeroIsBlack = qGray(mono.color(0)) < qGray(mono.color(1));
        out = "P4\n" + size;
        for (int y = 0; y < h; ++y) {
            const uchar* line = mono.constScanLine(y);
            for (int i = 0; i < (w + 7) / 8; ++i) {
                uchar b = zeroIsBlack ? static_cast<uchar>(~line[i]) : line[i];
                // Clears the unused bits of the last byte, which flipping may have set. With width
                // 10 the mask is C0, keeping two pixels.
                if (i == (w + 7) / 8 - 1 && w % 8) b &= static_cast<uchar>(0xFF << (8 - w % 8));
                out.append(static_cast<char>(b));
            }
        }
        return true;
    }
    // A colour format whose pixels all happen to be grey counts as grey too, and gives a file with
    // one sample a pixel, not three.
    const bool grey = image.format() == QImage::Format_Grayscale8 ||
                      image.format() == QImage::Format_Grayscale16 || image.isGrayscale();
    const bool deep = image.depth() == 64 || image.format() == QImage::Format_Grayscale16;
    if (grey) {
        const QImage g = image.convertToFormat(deep ? QImage::Format_Grayscale16 : QImage::Format_Grayscale8);
        out = "P5\n" + size + (deep ? "65535\n" : "255\n");
        for (int y = 0; y < h; ++y) {
            if (deep) {
                const auto* px = reinterpret_cast<const uint16_t*>(g.constScanLine(y));
                for (int x = 0; x < w; ++x) {
                    // High byte first, whatever the host's order, as DecodePnm reads it.
                    out.append(static_cast<char>(px[x] >> 8));
                    out.append(static_cast<char>(px[x] & 0xFF));
                }
            } else {
                // Only w bytes: Qt's lines may be longer, and the padding would shift all
                // following rows.
                out.append(reinterpret_cast<const char*>(g.constScanLine(y)), w);
            }
        }
        return true;
    }
    const QImage c = image.convertToFormat(deep ? QImage::Format_RGBX64 : QImage::Format_RGB32);
    out = "P6\n" + size + (deep ? "65535\n" : "255\n");
    for (int y = 0; y < h; ++y) {
        if (deep) {
            const auto* px = reinterpret_cast<const QRgba64*>(c.constScanLine(y));
            for (int x = 0; x < w; ++x)
                for (uint16_t v : {px[x].red(), px[x].green(), px[x].blue()}) {
                    out.append(static_cast<char>(v >> 8));
                    out.append(static_cast<char>(v & 0xFF));
                }
        } else {
            const auto* px = reinterpret_cast<const QRgb*>(c.constScanLine(y));
            for (int x = 0; x < w; ++x) {
                out.append(static_cast<char>(qRed(px[x])));
                out.append(static_cast<char>(qGreen(px[x])));
                out.append(static_cast<char>(qBlue(px[x])));
            }
        }
    }
    return true;
}

} // namespace imaging::detail
