// RLE8 and RLE4 bitmaps, decoded here so that every pixel is one the data sets: a delta or line that
// leaves the picture, data that end before the last row, or an index beyond the colour table is an
// error. Runs past the right edge are cut there (writers encode the padded line).

#include "Codecs.h"

#include <vector>

namespace imaging::detail {
namespace {

bool Fail(QString& error, const QString& detail = {}) {
    error = DamagedText("BMP", detail);
    return false;
}

} // namespace

bool DecodeBmpRle(const QByteArray& bytes, Picture& out, QString& error) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype size = bytes.size();
    if (size < 54) return Fail(error);
    const uint32_t offset = Le32(data + 10), header = Le32(data + 14);
    const int32_t width = static_cast<int32_t>(Le32(data + 18)),
                  height = static_cast<int32_t>(Le32(data + 22));
    const int bits = Le16(data + 28);
    const uint32_t compression = Le32(data + 30);
    uint32_t used = Le32(data + 46);
    if (header < 40 || header > 124 || (compression == 1 && bits != 8) || (compression == 2 && bits != 4))
        return Fail(error);
    // Compressed bitmaps are stored bottom-up only.
    if (width <= 0 || height <= 0) return Fail(error);
    if (!SizeAllowed(width, height)) {
        error = TooLargeText();
        return false;
    }
    const uint32_t colours = 1u << bits;
    if (used == 0) used = colours;
    if (used > colours) return Fail(error);
    const uint64_t tableAt = 14 + uint64_t(header);
    if (tableAt + 4 * uint64_t(used) > offset || offset >= static_cast<uint64_t>(size))
        return Fail(error, QStringLiteral("zkrácený soubor"));
    // Four bytes (a delta) move at most 255 rows up.
    if (static_cast<uint64_t>(size - offset) / 4 * 255 + 255 < static_cast<uint64_t>(height))
        return Fail(error, QStringLiteral("zkrácený soubor"));

    QList<QRgb> table;
    for (uint32_t i = 0; i < used; ++i) {
        const unsigned char* c = data + tableAt + 4 * i;
        table << qRgb(c[2], c[1], c[0]);
    }
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height, 0);
    const unsigned char* p = data + offset;
    const unsigned char* end = data + size;
    int64_t x = 0, y = 0; // y counts from the bottom row
    bool done = false;
    auto put = [&](int index) {
        if (y >= height || index >= static_cast<int>(used)) return false;
        if (x >= width) return true;
        pixels[static_cast<size_t>(height - 1 - y) * width + x] = static_cast<unsigned char>(index);
        ++x;
        return true;
    };
    while (!done) {
        if (end - p < 2) return Fail(error, QStringLiteral("zkrácený soubor"));
        const int count = p[0], value = p[1];
        p += 2;
        if (count > 0) {
            for (int i = 0; i < count; ++i)
                if (!put(bits == 8 ? value : (i % 2 ? value & 15 : value >> 4)))
                    return Fail(error, QStringLiteral("data přesahují obrázek"));
            continue;
        }
        switch (value) {
        case 0: // end of line
            x = 0;
            ++y;
            if (y > height) return Fail(error, QStringLiteral("data přesahují obrázek"));
            break;
        case 1: // end of bitmap
            done = true;
            break;
        case 2: // move right and up
            if (end - p < 2) return Fail(error, QStringLiteral("zkrácený soubor"));
            x += p[0];
            y += p[1];
            p += 2;
            if (x > width || y >= height) return Fail(error, QStringLiteral("data přesahují obrázek"));
            break;
        default: { // value pixels as they are, padded to a word
            const int n = value;
            const int64_t length = bits == 8 ? n : (n + 1) / 2;
            const int64_t padded = (length + 1) & ~int64_t(1);
            if (end - p < padded) return Fail(error, QStringLiteral("zkrácený soubor"));
            for (int i = 0; i < n; ++i)
                if (!put(bits == 8 ? p[i] : (i % 2 ? p[i / 2] & 15 : p[i / 2] >> 4)))
                    return Fail(error, QStringLiteral("data přesahují obrázek"));
            p += padded;
            break;
        }
        }
        if (!done && y == height) done = true;
    }
    // Rows above the last one the data reached would show nothing the file holds.
    if (y < height - 1) return Fail(error, QStringLiteral("data končí před posledním řádkem"));

    QImage image(width, height, QImage::Format_Indexed8);
    if (image.isNull()) {
        error = TooLargeText();
        return false;
    }
    image.setColorTable(table);
    for (int row = 0; row < height; ++row)
        std::copy_n(pixels.data() + static_cast<size_t>(row) * width, width, image.scanLine(row));
    const uint32_t xpm = Le32(data + 38), ypm = Le32(data + 42);
    out.image = image;
    out.format = Format::Bmp;
    out.dpiX = xpm > 0 && xpm < 4'000'000 ? qRound(xpm * 0.0254) : 0;
    out.dpiY = ypm > 0 && ypm < 4'000'000 ? qRound(ypm * 0.0254) : 0;
    return true;
}

} // namespace imaging::detail
