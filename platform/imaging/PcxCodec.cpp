// ZSoft PCX (1, 2, 4 and 8 bits a pixel, up to four planes, RLE or raw) and the DCX container, a
// table of up to 1023 PCX pages.

#include "Codecs.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace imaging::detail {
namespace {

// The first four bytes of a DCX, little-endian. DcxPages refuses data that starts otherwise, and
// EncodeDcx writes the same value.
constexpr uint32_t kDcxMagic = 987654321;
// Page limit of the table. DcxPages tests for the closing zero first, so a full table is 1023
// offsets and then a zero.
constexpr int kDcxMaxPages = 1023;

// Appends the low byte first whatever the host's byte order, matching the order in which DcxPages
// reads the table.
void PutLe32(QByteArray& b, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// The 16 colours of the header: used by pictures of up to 16 colours. A two-colour picture whose
// header holds one colour twice (many writers leave it zero) is black and white.
QList<QRgb> HeaderPalette(const unsigned char* h, int colours) {
    // The caller must have checked that the 128-byte header is there: the entries take bytes 16 to
    // 63, three for each colour. The smallest count DecodePcx passes is 2, so table[1] exists when
    // the two are compared.
    QList<QRgb> table;
    for (int i = 0; i < colours && i < 16; ++i)
        table << qRgb(h[16 + 3 * i], h[17 + 3 * i], h[18 + 3 * i]);
    if (colours == 2 && table[0] == table[1]) table = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
    return table;
}

bool Fail(QString& error, const QString& detail = {}) {
    error = DamagedText("PCX", detail);
    return false;
}

} // namespace

// Checks the header, unpacks all planes into one buffer, then turns that buffer into a QImage. The
// picture in out is touched only after everything has succeeded, so a failure leaves it as it was.
// DecodeDcx calls this on the slice of a single page.
bool DecodePcx(const QByteArray& bytes, Picture& out, QString& error) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype size = bytes.size();
    if (size < 128 || data[0] != 0x0A || data[1] > 5 || data[2] > 1) return Fail(error);
    const int bits = data[3];
    // The header holds the corners of the window, both inclusive: 0 and 639 give 639 - 0 + 1 =
    // 640. Signed 64-bit arithmetic lets reversed corners come out as zero or negative, which is
    // refused below.
    const int64_t width = int64_t(Le16(data + 8)) - Le16(data + 4) + 1;
    const int64_t height = int64_t(Le16(data + 10)) - Le16(data + 6) + 1;
    const int planes = data[65];
    const int64_t lineBytes = Le16(data + 66);
    // The three layouts handled: one plane of packed indices, two to four 1-bit planes that
    // together form an index, and 8-bit planes of red, green, blue and perhaps alpha. Later code
    // relies on exactly one of them being true.
    const bool paletted = planes == 1 && (bits == 1 || bits == 2 || bits == 4 || bits == 8);
    const bool planar = bits == 1 && planes >= 2 && planes <= 4;
    const bool trueColour = bits == 8 && (planes == 3 || planes == 4);
    if (!paletted && !planar && !trueColour) return Fail(error, QStringLiteral("nepodporovaný druh"));
    if (width <= 0 || height <= 0) return Fail(error);
    if (!SizeAllowed(width, height)) {
        error = TooLargeText();
        return false;
    }
    // A line of a plane must hold at least width pixels, or the loops below would read past it.
    // With 4 bits and width 5 that is 20 bits, so 2 bytes fail (16) and 3 pass (24). Longer lines
    // are fine, since the padding is skipped.
    if (lineBytes * 8 < width * bits || lineBytes > 65535) return Fail(error);
    // Cannot overflow: at most 65535 bytes, 4 planes and 65536 lines.
    const int64_t total = lineBytes * planes * height;

    // The 256-colour palette follows the pixels after the byte 12.
    const bool tail = bits == 8 && planes == 1 && size >= 128 + 769 && data[size - 769] == 0x0C;
    // Pixel data stops before the palette, so neither the size check nor the run decoder takes
    // palette bytes for pixels.
    const qsizetype end = tail ? size - 769 : size;
    const bool rle = data[2] == 1;
    // One byte of a run gives at most 63 bytes of pixels (two bytes, 63 pixels).
    if ((rle ? (end - 128) * 32 : end - 128) < total) return Fail(error, QStringLiteral("zkrácený soubor"));

    // Allocated only after the check above, so a short file with a huge window cannot claim more
    // than about 32 times its own length.
    std::vector<unsigned char> raw(static_cast<size_t>(total));
    qsizetype at = 128;
    if (rle) {
        // Runs may carry on over the end of a line; the stream is one sequence of bytes.
        size_t filled = 0;
        while (filled < raw.size()) {
            if (at >= end) return Fail(error, QStringLiteral("zkrácený soubor"));
            unsigned char c = data[at++];
            size_t count = 1;
            // Two set top bits mark a run: the low six bits are the count and the next byte is the
            // value. C5 10 gives five bytes of 10, while a lone 10 stands for itself. A count of 0
            // adds nothing but still uses two bytes, so the loop always moves on.
            if ((c & 0xC0) == 0xC0) {
                count = c & 0x3F;
                if (at >= end) return Fail(error, QStringLiteral("zkrácený soubor"));
                c = data[at++];
            }
            // A last run that is too long is cut to the room left in the buffer; without this
            // memset would write past its end.
            count = std::min(count, raw.size() - filled);
            std::memset(raw.data() + filled, c, count);
            filled += count;
        }
    } else {
        std::memcpy(raw.data(), data + 128, raw.size());
    }

    const int w = static_cast<int>(width), h = static_cast<int>(height);
    QImage image;
    if (trueColour) {
        image = QImage(w, h, planes == 4 ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        if (image.isNull()) {
            error = TooLargeText();
            return false;
        }
        for (int y = 0; y < h; ++y) {
            // A row is all its planes one after another, each lineBytes long. With lineBytes 6 and
            // three planes, row 2 starts at byte 36, its green at 42 and its blue at 48.
            const unsigned char* line = raw.data() + static_cast<size_t>(y) * lineBytes * planes;
            auto* px = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < w; ++x)
                px[x] = qRgba(line[x], line[lineBytes + x], line[2 * lineBytes + x],
                              planes == 4 ? line[3 * lineBytes + x] : 255);
        }
    } else {
        // The number of values an index can take: 4 planes of 1 bit give 16, one plane of 8 bits
        // gives 256. The table gets that many entries, so each index built below has a colour.
        const int colours = 1 << (bits * planes);
        QList<QRgb> table;
        if (bits == 8) {
            if (tail) {
                // The 768 bytes after the marker: 256 entries of red, green and blue.
                const unsigned char* p = data + size - 768;
                for (int i = 0; i < 256; ++i)
                    table << qRgb(p[3 * i], p[3 * i + 1], p[3 * i + 2]);
            } else {
                // An 8-bit picture with no palette at its end is shown as a grey ramp.
                for (int i = 0; i < 256; ++i)
                    table << qRgb(i, i, i);
            }
        } else {
            table = HeaderPalette(data, colours);
        }
        image = QImage(w, h, QImage::Format_Indexed8);
        if (image.isNull()) {
            error = TooLargeText();
            return false;
        }
        image.setColorTable(table);
        for (int y = 0; y < h; ++y) {
            const unsigned char* line = raw.data() + static_cast<size_t>(y) * lineBytes * planes;
            uchar* px = image.scanLine(y);
            for (int x = 0; x < w; ++x) {
                int index = 0;
                if (planar) {
                    // Plane p supplies bit p of the index, leftmost pixel in the top bit of a
                    // byte. Bits 1, 0, 1 from planes 0, 1, 2 give 1 + 4 = 5.
                    for (int p = 0; p < planes; ++p)
                        index |= ((line[p * lineBytes + x / 8] >> (7 - x % 8)) & 1) << p;
                } else {
                    // Packed pixels start at the high end of a byte. With 2 bits, pixel 5 begins
                    // at bit 10: byte 1, shifted right by 8 - 2 - 2 = 4, masked with 3.
                    const int bit = x * bits;
                    index = (line[bit / 8] >> (8 - bits - bit % 8)) & ((1 << bits) - 1);
                }
                px[x] = static_cast<uchar>(index);
            }
        }
    }
    out.image = image;
    out.format = Format::Pcx;
    // Resolutions above 10000 are stored as 0.
    out.dpiX = Le16(data + 12) <= 10000 ? Le16(data + 12) : 0;
    out.dpiY = Le16(data + 14) <= 10000 ? Le16(data + 14) : 0;
    return true;
}

// True colour in three planes (four with alpha), RLE.
bool EncodePcx(const QImage& image, int dpi, QByteArray& out, QString& error) {
    const bool alpha = image.hasAlphaChannel();
    const QImage pixels = image.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (pixels.isNull() || pixels.width() > 65535 || pixels.height() > 65535) {
        error = QStringLiteral("Obrázek PCX nelze zapsat.");
        return false;
    }
    const int w = pixels.width(), h = pixels.height(), planes = alpha ? 4 : 3;
    // Lines are padded to an even length, so a width of 5 takes 6 bytes. The pad byte stays zero:
    // the buffer starts zeroed and the pixel loop stops at w.
    const int lineBytes = (w + 1) & ~1;
    QByteArray header(128, '\0');
    header[0] = 0x0A;
    header[1] = 5;
    header[2] = 1;
    header[3] = 8;
    auto put16 = [&header](int at, int v) {
        header[at] = static_cast<char>(v & 0xFF);
        header[at + 1] = static_cast<char>((v >> 8) & 0xFF);
    };
    // The last column and row, not the size: the top left corner stays 0, and DecodePcx adds the 1
    // back.
    put16(8, w - 1);
    put16(10, h - 1);
    put16(12, dpi > 0 ? dpi : 72);
    put16(14, dpi > 0 ? dpi : 72);
    header[65] = static_cast<char>(planes);
    put16(66, lineBytes);
    put16(68, 1);
    out = header;
    std::vector<unsigned char> line(static_cast<size_t>(lineBytes) * planes, 0);
    for (int y = 0; y < h; ++y) {
        const auto* px = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            line[x] = static_cast<unsigned char>(qRed(px[x]));
            line[lineBytes + x] = static_cast<unsigned char>(qGreen(px[x]));
            line[2 * lineBytes + x] = static_cast<unsigned char>(qBlue(px[x]));
            if (alpha) line[3 * lineBytes + x] = static_cast<unsigned char>(qAlpha(px[x]));
        }
        // Runs end with each plane's line, as readers of the first version expect.
        for (int p = 0; p < planes; ++p) {
            const unsigned char* s = line.data() + static_cast<size_t>(p) * lineBytes;
            for (int x = 0; x < lineBytes;) {
                int run = 1;
                // Six bits hold the count, so a run stops at 63; 100 equal bytes become runs of 63
                // and 37.
                while (x + run < lineBytes && run < 63 && s[x + run] == s[x])
                    ++run;
                // A single byte with both top bits set must also go out as a run of one: C5
                // becomes C1 C5. Written bare, it would be read back as the start of a run of
                // five.
                if (run > 1 || (s[x] & 0xC0) == 0xC0) out.append(static_cast<char>(0xC0 | run));
                out.append(static_cast<char>(s[x]));
                x += run;
            }
        }
    }
    return true;
}

namespace {

// Page offsets of a DCX, each checked to lie inside the file after the table.
bool DcxPages(const QByteArray& bytes, std::vector<uint32_t>& pages, QString& error) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype size = bytes.size();
    if (size < 8 || Le32(data) != kDcxMagic) {
        error = DamagedText("DCX");
        return false;
    }
    pages.clear();
    // The table ends at a zero offset or at the end of the data, whichever comes first.
    for (qsizetype at = 4; at + 4 <= size; at += 4) {
        const uint32_t offset = Le32(data + at);
        if (offset == 0) break;
        if (pages.size() == kDcxMaxPages || offset < 8 || offset >= static_cast<uint64_t>(size)) {
            error = DamagedText("DCX", QStringLiteral("chybná tabulka stránek"));
            return false;
        }
        pages.push_back(offset);
    }
    if (pages.empty()) {
        error = DamagedText("DCX", QStringLiteral("soubor nemá žádnou stránku"));
        return false;
    }
    return true;
}

} // namespace

bool DcxPageCount(const QByteArray& bytes, int& count, QString& error) {
    std::vector<uint32_t> pages;
    if (!DcxPages(bytes, pages, error)) return false;
    count = static_cast<int>(pages.size());
    return true;
}

bool DecodeDcx(const QByteArray& bytes, int page, Picture& out, QString& error) {
    std::vector<uint32_t> pages;
    if (!DcxPages(bytes, pages, error)) return false;
    if (page < 0 || page >= static_cast<int>(pages.size())) {
        error = NoPageText(page);
        return false;
    }
    // A page ends where the next one starts, else at the end of the file; the 256-colour palette
    // of a page is looked for at its own end.
    const uint32_t start = pages[static_cast<size_t>(page)];
    uint32_t stop = static_cast<uint32_t>(bytes.size());
    // The offsets need not be in ascending order, so the end is the smallest offset above start,
    // not the next entry. With 500, 100, 300, page 1 runs from 100 to 300 and page 0 to the end of
    // the file. Entries with the same offset give the same page.
    for (uint32_t other : pages)
        if (other > start) stop = std::min(stop, other);
    if (!DecodePcx(bytes.mid(start, stop - start), out, error)) {
        // DecodePcx words its errors for PCX; the name is swapped for the container's.
        if (error.contains(QLatin1String("PCX"))) error.replace(QLatin1String("PCX"), QLatin1String("DCX"));
        return false;
    }
    out.format = Format::Dcx;
    return true;
}

// One page.
bool EncodeDcx(const QImage& image, int dpi, QByteArray& out, QString& error) {
    QByteArray page;
    if (!EncodePcx(image, dpi, page, error)) return false;
    out.clear();
    PutLe32(out, kDcxMagic);
    // The page starts at byte 12: four bytes of magic, four for this offset and four for the zero
    // that closes the table.
    PutLe32(out, 12);
    PutLe32(out, 0);
    out += page;
    return true;
}

} // namespace imaging::detail
