// Truevision TGA: grey (8 bits, 16 with alpha), colour-mapped (8 or 16-bit indices into a map of 15, 16,
// 24 or 32-bit entries) and true colour (15, 16, 24, 32 bits), raw or RLE, with either origin.

#include "Codecs.h"

#include <algorithm>
#include <vector>

namespace imaging::detail {
namespace {

// Sets the TGA damage text, with the detail when there is one, and returns false, so that a
// failing branch can leave with a single return.
bool Fail(QString& error, const QString& detail = {}) {
    error = DamagedText("TGA", detail);
    return false;
}

// A 15/16-bit word: five bits a channel widened as 255 * v / 31, rounded; the top bit is alpha only
// when the header says so.
QRgb From16(uint16_t v, bool alpha) {
    // Adding 15, half of 31 rounded down, before the division rounds to the nearest level: 16
    // gives (4080 + 15) / 31 = 132, and 31 gives 255.
    auto widen = [](int c) { return (c * 255 + 15) / 31; };
    return qRgba(widen((v >> 10) & 31), widen((v >> 5) & 31), widen(v & 31),
                 alpha && !(v & 0x8000) ? 0 : 255);
}

// One pixel of a true-colour or colour-map entry of depth bits.
QRgb Entry(const unsigned char* p, int depth, bool alpha) {
    // The bytes lie blue, green, red, so red comes from p[2]. The depth must be 15, 16, 24 or 32,
    // as both callers have checked: anything else would fall into the four-byte branch.
    switch (depth) {
    case 15:
    case 16:
        return From16(Le16(p), alpha && depth == 16);
    case 24:
        return qRgb(p[2], p[1], p[0]);
    default:
        return qRgba(p[2], p[1], p[0], alpha ? p[3] : 255);
    }
}

} // namespace

// TGA has no signature at its start, so the header fields are tested for a combination that
// DecodeTga can read. DecodeTga calls this first and relies on it for the 18 header bytes, the
// pixel depth and a size above zero.
bool LooksLikeTga(const QByteArray& bytes) {
    if (bytes.size() < 18) return false;
    const auto* h = reinterpret_cast<const unsigned char*>(bytes.constData());
    const int mapType = h[1], type = h[2], depth = h[16];
    // Bit 3 of the type marks RLE, so types 9, 10 and 11 fold to 1, 2 and 3.
    const int base = type & ~8;
    if (mapType > 1 || (base != 1 && base != 2 && base != 3) || (h[17] & 0xC0)) return false;
    if (base == 1 && (mapType != 1 || (depth != 8 && depth != 16))) return false;
    if (base == 2 && depth != 15 && depth != 16 && depth != 24 && depth != 32) return false;
    if (base == 3 && depth != 8 && depth != 16) return false;
    return Le16(h + 12) > 0 && Le16(h + 14) > 0;
}

bool DecodeTga(const QByteArray& bytes, Picture& out, QString& error) {
    if (!LooksLikeTga(bytes)) return Fail(error);
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype size = bytes.size();
    const int idLength = data[0], mapType = data[1], type = data[2];
    const int mapFirst = Le16(data + 3), mapLength = Le16(data + 5), mapDepth = data[7];
    const int width = Le16(data + 12), height = Le16(data + 14), depth = data[16], descriptor = data[17];
    const int alphaBits = descriptor & 15;
    const bool rle = type & 8, rightToLeft = descriptor & 0x10, topDown = descriptor & 0x20;
    const int base = type & ~8;
    if (!SizeAllowed(width, height)) {
        error = TooLargeText();
        return false;
    }
    // An identification field of idLength bytes may stand between the header and the rest; it is
    // skipped.
    qsizetype at = 18 + idLength;
    QList<QRgb> map;
    // A true-colour or grey file may carry a map too. It is read all the same, because the pixels
    // begin behind it.
    if (mapType == 1) {
        if (mapDepth != 15 && mapDepth != 16 && mapDepth != 24 && mapDepth != 32) return Fail(error);
        // Entries take whole bytes: 15 bits give (15 + 7) / 8 = 2.
        const int entryBytes = (mapDepth + 7) / 8;
        if (at + static_cast<qsizetype>(mapLength) * entryBytes > size)
            return Fail(error, QStringLiteral("zkrácený soubor"));
        for (int i = 0; i < mapLength; ++i)
            map << Entry(data + at + i * entryBytes, mapDepth, alphaBits > 0 || mapDepth == 32);
        at += static_cast<qsizetype>(mapLength) * entryBytes;
    }
    const int pixelBytes = (depth + 7) / 8;
    const int64_t count = int64_t(width) * height;
    // A packet of two bytes or more gives at most 128 pixels.
    const qsizetype left = size - at;
    // Tested before raw is allocated, so that a tiny file with a huge size in its header is
    // refused early. For RLE the bound is loose: 10 bytes pass for up to 1280 pixels, and the
    // packet loop checks its own reads.
    if (rle ? left * 128 < count : left < count * pixelBytes)
        return Fail(error, QStringLiteral("zkrácený soubor"));

    std::vector<unsigned char> raw(static_cast<size_t>(count) * pixelBytes);
    if (rle) {
        size_t filled = 0;
        while (filled < raw.size()) {
            if (at >= size) return Fail(error, QStringLiteral("zkrácený soubor"));
            const int packet = data[at++];
            // The low seven bits hold the count less one, so 0x83 is a run of 4 pixels. The
            // minimum cuts a last packet that would write past raw. As raw is filled as one
            // stream, a packet may cross the end of a row.
            const size_t n = std::min<size_t>((packet & 0x7F) + 1, (raw.size() - filled) / pixelBytes);
            if (packet & 0x80) {
                if (at + pixelBytes > size) return Fail(error, QStringLiteral("zkrácený soubor"));
                for (size_t i = 0; i < n; ++i)
                    std::copy(data + at, data + at + pixelBytes, raw.begin() + filled + i * pixelBytes);
                at += pixelBytes;
            } else {
                if (at + static_cast<qsizetype>(n * pixelBytes) > size)
                    return Fail(error, QStringLiteral("zkrácený soubor"));
                std::copy(data + at, data + at + n * pixelBytes, raw.begin() + filled);
                at += static_cast<qsizetype>(n * pixelBytes);
            }
            filled += n * pixelBytes;
        }
    } else {
        std::copy(data + at, data + at + raw.size(), raw.begin());
    }

    // Decides the image format and how 16-bit true-colour words are read. A colour-mapped picture
    // gets alpha when some entry of its map is not opaque.
    const bool alpha =
        (base == 2 && (depth == 32 || (depth == 16 && alphaBits > 0))) || (base == 3 && depth == 16) ||
        (base == 1 && std::any_of(map.begin(), map.end(), [](QRgb c) { return qAlpha(c) < 255; }));
    QImage image(width, height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull()) {
        error = TooLargeText();
        return false;
    }
    for (int row = 0; row < height; ++row) {
        // Without the top-down flag the first stored row is the bottom one: with height 10, row 0
        // goes to y 9.
        const int y = topDown ? row : height - 1 - row;
        auto* px = reinterpret_cast<QRgb*>(image.scanLine(y));
        const unsigned char* s = raw.data() + static_cast<size_t>(row) * width * pixelBytes;
        for (int col = 0; col < width; ++col, s += pixelBytes) {
            const int x = rightToLeft ? width - 1 - col : col;
            if (base == 2) {
                px[x] = Entry(s, depth, alpha);
            } else if (base == 3) {
                px[x] = qRgba(s[0], s[0], s[0], depth == 16 ? s[1] : 255);
            } else {
                // Stored indices count from mapFirst, while map starts at 0: with mapFirst 16, a
                // stored 18 reads map[2]. An index outside the map on either side fails the
                // decode.
                const int index = (depth == 16 ? Le16(s) : s[0]) - mapFirst;
                if (index < 0 || index >= map.size())
                    return Fail(error, QStringLiteral("chybný index barvy"));
                px[x] = map[index];
            }
        }
    }
    out.image = base == 3 && !alpha ? image.convertToFormat(QImage::Format_Grayscale8) : image;
    out.format = Format::Tga;
    return true;
}

// True colour, 24 bits or 32 with alpha, RLE, top-left origin.
bool EncodeTga(const QImage& image, QByteArray& out, QString& error) {
    const bool alpha = image.hasAlphaChannel();
    const QImage pixels = image.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // The header has 16 bits for each dimension, hence 65535. A null source also ends here, since
    // its conversion is null.
    if (pixels.isNull() || pixels.width() > 65535 || pixels.height() > 65535) {
        error = QStringLiteral("Obrázek TGA nelze zapsat.");
        return false;
    }
    const int w = pixels.width(), h = pixels.height(), bytes = alpha ? 4 : 3;
    out = QByteArray(18, '\0');
    // Type 10 is true colour with RLE; the fields left at zero mean no identification field and no
    // colour map.
    out[2] = 10;
    out[12] = static_cast<char>(w & 0xFF);
    out[13] = static_cast<char>(w >> 8);
    out[14] = static_cast<char>(h & 0xFF);
    out[15] = static_cast<char>(h >> 8);
    out[16] = static_cast<char>(bytes * 8);
    // 0x20 puts the origin at the top, to match the loop below, and the low four bits give the
    // number of alpha bits.
    out[17] = static_cast<char>(0x20 | (alpha ? 8 : 0));
    auto put = [&](QRgb c) {
        out.append(static_cast<char>(qBlue(c)));
        out.append(static_cast<char>(qGreen(c)));
        out.append(static_cast<char>(qRed(c)));
        if (alpha) out.append(static_cast<char>(qAlpha(c)));
    };
    for (int y = 0; y < h; ++y) {
        const auto* px = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = 0; x < w;) {
            int run = 1;
            // A run ends with its row or at 128 pixels, the most a packet can hold: 128 is written
            // as 0x80 | 127 = 0xFF.
            while (x + run < w && run < 128 && px[x + run] == px[x])
                ++run;
            if (run > 1) {
                out.append(static_cast<char>(0x80 | (run - 1)));
                put(px[x]);
                x += run;
                continue;
            }
            int n = 1;
            // A raw packet stops before two equal pixels, so that they can open a run: A B C C
            // becomes a raw packet of 2 and a run of 2. The test for the row's end comes first and
            // keeps the comparison inside the row.
            while (x + n < w && n < 128 && (x + n + 1 >= w || px[x + n + 1] != px[x + n]))
                ++n;
            out.append(static_cast<char>(n - 1));
            for (int i = 0; i < n; ++i)
                put(px[x + i]);
            x += n;
        }
    }
    return true;
}

} // namespace imaging::detail
