/*
 * Turns encoded picture bytes into a Picture and a QImage back into bytes, by choosing the codec
 * for the format. Decode and PageCount settle an Unknown format from the first bytes before they
 * choose; Encode needs a named one. BMP is handled here: its header is checked by hand, then the
 * pixels go to Qt's reader or to the run-length decoder. The resize computes its weights once for
 * each axis and runs a horizontal and then a vertical pass. The functions keep no state between
 * calls, and failures come back as false with a text in error.
 */
#include "Imaging.h"

#include "Codecs.h"

#include <QBuffer>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace imaging {

namespace detail {

// The codec's own message, when there is one, is trimmed and put in brackets after the general
// sentence: a detail of " x " ends the text with "(x)".
QString DamagedText(const char* format, const QString& detail) {
    QString text =
        QStringLiteral("Soubor není platný obrázek %1 nebo je poškozený.").arg(QLatin1String(format));
    if (!detail.isEmpty()) text += QStringLiteral(" (") + detail.trimmed() + QStringLiteral(")");
    return text;
}

QString TooLargeText() {
    return QStringLiteral("Obrázek je příliš velký.");
}

// Pages count from 0 in the code and from 1 in the text, so page 2 is reported as number 3.
QString NoPageText(int page) {
    return QStringLiteral("Soubor nemá obrázek číslo %1.").arg(page + 1);
}

} // namespace detail

using namespace detail;

namespace {

// Starts at the highest byte and shifts down to the lowest: 36 04 00 00 in hex gives 0x436, or
// 1078. The caller must make sure that at + 3 is inside the array. The cast to unsigned char keeps
// bytes from 0x80 up from being sign-extended.
uint32_t Le32(const QByteArray& b, qsizetype at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
}

uint16_t Le16(const QByteArray& b, qsizetype at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) |
                                 (static_cast<unsigned char>(b[at + 1]) << 8));
}

// Qt's reader is used only for headers whose size and pixel data are all in the file.
bool DecodeBmp(const QByteArray& bytes, Picture& out, QString& error) {
    // 26 bytes are the 14 of the file header and the 12 of the smallest info header, which covers
    // the reads at 10 and 14 and those of the 12-byte branch.
    if (bytes.size() < 26 || !bytes.startsWith("BM")) {
        error = DamagedText("BMP");
        return false;
    }
    const uint32_t offset = Le32(bytes, 10);
    const uint32_t header = Le32(bytes, 14);
    int64_t width = 0, height = 0;
    uint32_t bits = 0, compression = 0;
    // The old 12-byte header has unsigned 16-bit sizes and no compression field, so compression
    // stays 0.
    if (header == 12) {
        width = Le16(bytes, 18);
        height = Le16(bytes, 20);
        bits = Le16(bytes, 24);
    } else if (header >= 40 && bytes.size() >= 34) {
        // Sizes are signed here. A negative width stays negative and is refused by SizeAllowed.
        width = static_cast<int32_t>(Le32(bytes, 18));
        // A negative height marks rows stored from the top down, and only its size matters for the
        // checks. llabs works in 64 bits, so even the lowest 32-bit value has a valid absolute
        // value.
        height = std::llabs(static_cast<int32_t>(Le32(bytes, 22)));
        bits = Le16(bytes, 28);
        compression = Le32(bytes, 30);
    } else {
        error = DamagedText("BMP");
        return false;
    }
    if (!SizeAllowed(width, height)) {
        error = width > 0 && height > 0 ? TooLargeText() : DamagedText("BMP");
        return false;
    }
    // 1 and 2 are the run-length forms, whose data length does not follow from the size, so the
    // check of the row bytes below cannot be used on them.
    if (compression == 1 || compression == 2) return DecodeBmpRle(bytes, out, error);
    // Qt's reader would take the other compressions and leave the rows the data miss as they were.
    if (compression != 0 && compression != 3 && compression != 6) {
        error = DamagedText("BMP", QStringLiteral("nepodporovaná komprese"));
        return false;
    }
    // Rows are padded to 4 bytes: 10 pixels of 24 bits are 240 bits, (240 + 31) / 32 is 8, so the
    // stride is 32 bytes. The product is taken in 64 bits.
    const int64_t stride = ((width * bits + 31) / 32) * 4;
    // Compression 3 and 6 describe colour masks, which go only with 16 and 32 bits. The last test
    // needs every row to lie inside the bytes: 5 rows of 32 bytes at offset 54 need a file of at
    // least 214 bytes.
    if ((bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) ||
        (compression != 0 && bits != 16 && bits != 32) ||
        static_cast<int64_t>(offset) + stride * height > bytes.size()) {
        error = DamagedText("BMP");
        return false;
    }
    QImage image;
    if (!image.loadFromData(bytes, "BMP") || image.isNull()) {
        error = DamagedText("BMP");
        return false;
    }
    out.image = image;
    out.format = Format::Bmp;
    // Dots per metre become dots per inch: 3780 * 0.0254 is 96.01, so 96. Zero or less means that
    // no resolution is given.
    out.dpiX = image.dotsPerMeterX() > 0 ? qRound(image.dotsPerMeterX() * 0.0254) : 0;
    out.dpiY = image.dotsPerMeterY() > 0 ? qRound(image.dotsPerMeterY() * 0.0254) : 0;
    return true;
}

bool EncodeBmp(const QImage& image, int dpi, QByteArray& out, QString& error) {
    // The copy lets the resolution be set without touching the caller's image.
    QImage copy = image.hasAlphaChannel() ? image.convertToFormat(QImage::Format_ARGB32) : image;
    if (dpi > 0) {
        // 300 dpi becomes 11811 dots per metre, which DecodeBmp turns back into 300. With dpi 0
        // the image keeps the resolution it carries.
        copy.setDotsPerMeterX(qRound(dpi / 0.0254));
        copy.setDotsPerMeterY(qRound(dpi / 0.0254));
    }
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    if (copy.isNull() || !copy.save(&buffer, "BMP")) {
        error = QStringLiteral("Obrázek BMP nelze zapsat.");
        return false;
    }
    return true;
}

// Computes sinc(x) * sinc(x / 3). It is 1 at the centre, where the quotient would be 0 / 0, and 0
// from distance 3 on. Between 1 and 2 it is negative, about -0.135 at 1.5, which is why resized
// values can leave the range 0..255.
double Lanczos3(double x) {
    x = std::fabs(x);
    if (x < 1e-8) return 1.0;
    if (x >= 3.0) return 0.0;
    const double px = M_PI * x;
    return 3.0 * std::sin(px) * std::sin(px / 3.0) / (px * px);
}

// Per destination position: the first source position and the normalised weights.
struct Contributions {
    // The sources of position i are first[i] up to first[i] + count[i] - 1, all inside the source.
    std::vector<int> first;
    std::vector<int> count;
    std::vector<float> weights; // count[i] weights from offset i * taps
    // Slots reserved for each destination position, so that offsets are a plain product; count[i]
    // may be smaller and the rest stay 0.
    int taps = 0;
};

// Works out for one axis which source positions make up each target position, and how much each
// adds. Target must be at least 1. Going from 400 to 100 gives scale 4, support 12 and 25 taps;
// target 0 has its centre at 2, so its window is cut to the sources 0..14.
Contributions Weights(int source, int target) {
    Contributions c;
    const double scale = static_cast<double>(source) / target;
    // When shrinking, the filter is stretched by the scale so that every source pixel takes part;
    // when enlarging, it keeps its normal width of 3 to each side.
    const double filterScale = std::max(1.0, scale);
    const double support = 3.0 * filterScale;
    c.taps = static_cast<int>(std::ceil(support)) * 2 + 1;
    c.first.resize(static_cast<size_t>(target));
    c.count.resize(static_cast<size_t>(target));
    c.weights.assign(static_cast<size_t>(target) * c.taps, 0.0f);
    for (int i = 0; i < target; ++i) {
        // Positions are measured at pixel centres, hence the halves here and in the distance
        // below. Without them the result would be shifted against the source.
        const double centre = (i + 0.5) * scale;
        const int lo = std::max(0, static_cast<int>(std::floor(centre - support)));
        const int hi = std::min(source - 1, static_cast<int>(std::ceil(centre + support)));
        int n = 0;
        double sum = 0;
        std::vector<double> w;
        // The window is rounded outwards and can hold more positions than taps. Those cut off lie
        // beyond the support and would weigh 0.
        for (int j = lo; j <= hi && n < c.taps; ++j, ++n) {
            w.push_back(Lanczos3((j + 0.5 - centre) / filterScale));
            sum += w.back();
        }
        c.first[static_cast<size_t>(i)] = lo;
        c.count[static_cast<size_t>(i)] = n;
        // Dividing by the sum makes the weights add up to 1, so an even area keeps its value, also
        // at the borders where part of the window is missing. A zero sum gives zero weights
        // instead of a division by zero.
        for (int k = 0; k < n; ++k)
            c.weights[static_cast<size_t>(i) * c.taps + k] = static_cast<float>(sum != 0 ? w[k] / sum : 0);
    }
    return c;
}

// Rounds to the nearest byte and cuts off what the negative weights push out of range: 99.6 gives
// 100, -3.2 gives 0 and 260 gives 255.
uchar Clamp(float v) {
    return static_cast<uchar>(v <= 0 ? 0 : (v >= 255 ? 255 : static_cast<int>(v + 0.5f)));
}

} // namespace

Format FormatFromExtension(const QString& fileNameOrExtension) {
    // A text without a dot is taken as the extension itself. With several dots the part after the
    // last one counts: "scan.old.TIF" is read as tif.
    QString ext = fileNameOrExtension.contains(QLatin1Char('.')) ? QFileInfo(fileNameOrExtension).suffix()
                                                                 : fileNameOrExtension;
    ext = ext.toLower();
    if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg") || ext == QLatin1String("jpe"))
        return Format::Jpeg;
    if (ext == QLatin1String("png")) return Format::Png;
    if (ext == QLatin1String("tif") || ext == QLatin1String("tiff")) return Format::Tiff;
    if (ext == QLatin1String("gif")) return Format::Gif;
    if (ext == QLatin1String("bmp") || ext == QLatin1String("dib")) return Format::Bmp;
    if (ext == QLatin1String("eps")) return Format::Eps;
    if (ext == QLatin1String("pcx") || ext == QLatin1String("pcc")) return Format::Pcx;
    if (ext == QLatin1String("dcx")) return Format::Dcx;
    if (ext == QLatin1String("tga") || ext == QLatin1String("afi") || ext == QLatin1String("vst") ||
        ext == QLatin1String("icb") || ext == QLatin1String("vda"))
        return Format::Tga;
    if (ext == QLatin1String("ppm") || ext == QLatin1String("pgm") || ext == QLatin1String("pbm") ||
        ext == QLatin1String("pnm"))
        return Format::Pnm;
    return Format::Unknown;
}

// Goes from clear marks to weak ones, as the first match wins. The byte count is checked wherever
// single bytes are indexed.
Format FormatFromContent(const QByteArray& bytes) {
    if (bytes.startsWith("\xFF\xD8\xFF")) return Format::Jpeg;
    if (bytes.startsWith("\x89PNG\r\n\x1A\n")) return Format::Png;
    // These marks contain a zero byte, so their length is given; as plain C strings they would be
    // cut off at it. The ones with * are classic TIFF, the ones with + are BigTIFF.
    if (bytes.startsWith(QByteArray("MM\0*", 4)) || bytes.startsWith(QByteArray("II*\0", 4)) ||
        bytes.startsWith(QByteArray("II+\0", 4)) || bytes.startsWith(QByteArray("MM\0+", 4)))
        return Format::Tiff;
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a")) return Format::Gif;
    if (bytes.startsWith("BM")) return Format::Bmp;
    if (bytes.startsWith("%!PS") || bytes.startsWith("\xC5\xD0\xD3\xC6")) return Format::Eps;
    if (bytes.startsWith("\xB1\x68\xDE\x3A")) return Format::Dcx;
    // A single byte is too weak a mark for PCX, so the version, the encoding and room for the
    // 128-byte header are required as well.
    if (bytes.size() >= 128 && bytes[0] == '\x0A' && static_cast<uchar>(bytes[1]) <= 5 &&
        static_cast<uchar>(bytes[2]) <= 1)
        return Format::Pcx;
    // P and a digit from 1 to 6 could begin an ordinary text, so a blank, a line end or a comment
    // sign must follow.
    if (bytes.size() >= 3 && bytes[0] == 'P' && bytes[1] >= '1' && bytes[1] <= '6' &&
        QByteArrayView(" \t\r\n#").contains(bytes[2]))
        return Format::Pnm;
    // TGA has no mark; its header is tried last.
    if (LooksLikeTga(bytes)) return Format::Tga;
    return Format::Unknown;
}

// Gives one name for each format although FormatFromExtension accepts several: "jpeg" is read as
// Jpeg and comes back as "jpg".
QString Extension(Format format) {
    switch (format) {
    case Format::Jpeg:
        return QStringLiteral("jpg");
    case Format::Png:
        return QStringLiteral("png");
    case Format::Tiff:
        return QStringLiteral("tif");
    case Format::Gif:
        return QStringLiteral("gif");
    case Format::Bmp:
        return QStringLiteral("bmp");
    case Format::Eps:
        return QStringLiteral("eps");
    case Format::Pcx:
        return QStringLiteral("pcx");
    case Format::Dcx:
        return QStringLiteral("dcx");
    case Format::Tga:
        return QStringLiteral("tga");
    case Format::Pnm:
        return QStringLiteral("ppm");
    case Format::Unknown:
        break;
    }
    return {};
}

bool Decode(const QByteArray& bytes, Format format, Picture& out, QString& error, int page) {
    // Cleared first, so that a failure before the codec runs does not leave the picture of an
    // earlier call in out.
    out = Picture();
    // Only Unknown is looked up. A named format is used as given, even if the bytes begin like
    // another one.
    if (format == Format::Unknown) format = FormatFromContent(bytes);
    if (bytes.isEmpty()) {
        error = QStringLiteral("Soubor obrázku je prázdný.");
        return false;
    }
    // The page is checked after the format is settled, because only TIFF and DCX accept one above
    // 0. Whether that page exists is left to their decoders.
    if (page < 0 || (page > 0 && format != Format::Tiff && format != Format::Dcx)) {
        error = NoPageText(page);
        return false;
    }
    switch (format) {
    case Format::Jpeg:
        return DecodeJpeg(bytes, out, error);
    case Format::Png:
        return DecodePng(bytes, out, error);
    case Format::Tiff:
        return DecodeTiff(bytes, page, out, error);
    case Format::Gif:
        return DecodeGif(bytes, out, error);
    case Format::Bmp:
        return DecodeBmp(bytes, out, error);
    case Format::Pcx:
        return DecodePcx(bytes, out, error);
    case Format::Dcx:
        return DecodeDcx(bytes, page, out, error);
    case Format::Tga:
        return DecodeTga(bytes, out, error);
    case Format::Pnm:
        return DecodePnm(bytes, out, error);
    case Format::Eps:
        error = QStringLiteral("Obrázky EPS nelze zobrazit.");
        return false;
    case Format::Unknown:
        break;
    }
    // Reached when the content matched none of the known formats.
    error = QStringLiteral("Neznámý formát obrázku.");
    return false;
}

bool PageCount(const QByteArray& bytes, Format format, int& count, QString& error) {
    count = 0;
    // Settled here and not left to Decode, since the two multi-page branches depend on it.
    if (format == Format::Unknown) format = FormatFromContent(bytes);
    if (format == Format::Tiff) return TiffPageCount(bytes, count, error);
    if (format == Format::Dcx) return DcxPageCount(bytes, count, error);
    Picture picture;
    // A single-picture file is decoded in full, so it counts as 1 only if it can really be read.
    // This costs as much as opening it, and on failure count stays 0.
    if (!Decode(bytes, format, picture, error)) return false;
    count = 1;
    return true;
}

// The quality goes to JPEG alone. The resolution goes to JPEG, TIFF, BMP, PCX and DCX; the other
// writers are not given it. EPS can be recognised but not written, so it ends in the same refusal
// as Unknown.
bool Encode(const QImage& image, Format format, QByteArray& out, QString& error, int jpegQuality, int dpi) {
    out.clear();
    if (image.isNull()) {
        error = QStringLiteral("Prázdný obrázek nelze uložit.");
        return false;
    }
    switch (format) {
    case Format::Jpeg:
        return EncodeJpeg(image, jpegQuality, dpi, out, error);
    case Format::Png:
        return EncodePng(image, out, error);
    case Format::Tiff:
        return EncodeTiff(image, dpi, out, error);
    case Format::Gif:
        return EncodeGif(image, out, error);
    case Format::Bmp:
        return EncodeBmp(image, dpi, out, error);
    case Format::Pcx:
        return EncodePcx(image, dpi, out, error);
    case Format::Dcx:
        return EncodeDcx(image, dpi, out, error);
    case Format::Tga:
        return EncodeTga(image, out, error);
    case Format::Pnm:
        return EncodePnm(image, out, error);
    case Format::Eps:
    case Format::Unknown:
        break;
    }
    error = QStringLiteral("Do tohoto formátu nelze obrázek uložit.");
    return false;
}

QImage ResizeLanczos3(const QImage& image, int width, int height) {
    if (image.isNull()) return {};
    width = std::max(1, width);
    height = std::max(1, height);
    const bool alpha = image.hasAlphaChannel();
    // Colours are weighted by their alpha before they are mixed, otherwise the unseen colour of
    // clear pixels would bleed into the edges.
    const QImage src = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int sw = src.width(), sh = src.height();
    // One set of weights serves all rows and the other all columns. The horizontal pass keeps the
    // source height: 4000 x 3000 to 400 x 300 passes through 400 x 3000 x 4 floats, about 19 MB.
    const Contributions cx = Weights(sw, width);
    const Contributions cy = Weights(sh, height);

    // Horizontal pass into floats, four channels a pixel (B, G, R, A as they lie in memory).
    std::vector<float> mid(static_cast<size_t>(width) * sh * 4);
    for (int y = 0; y < sh; ++y) {
        const uchar* row = src.constScanLine(y);
        float* out = mid.data() + static_cast<size_t>(y) * width * 4;
        for (int x = 0; x < width; ++x) {
            const float* w = cx.weights.data() + static_cast<size_t>(x) * cx.taps;
            // Points at the first source pixel of the window and moves 4 bytes with each weight.
            const uchar* p = row + static_cast<size_t>(cx.first[static_cast<size_t>(x)]) * 4;
            float a0 = 0, a1 = 0, a2 = 0, a3 = 0;
            for (int k = 0, n = cx.count[static_cast<size_t>(x)]; k < n; ++k, p += 4) {
                a0 += w[k] * p[0];
                a1 += w[k] * p[1];
                a2 += w[k] * p[2];
                a3 += w[k] * p[3];
            }
            out[4 * x] = a0;
            out[4 * x + 1] = a1;
            out[4 * x + 2] = a2;
            out[4 * x + 3] = a3;
        }
    }
    QImage dst(width, height, QImage::Format_ARGB32_Premultiplied);
    if (dst.isNull()) return {};
    std::vector<float> acc(static_cast<size_t>(width) * 4);
    for (int y = 0; y < height; ++y) {
        // The sums are built up over several source rows, so they must start at zero for each
        // target row.
        std::fill(acc.begin(), acc.end(), 0.0f);
        const float* w = cy.weights.data() + static_cast<size_t>(y) * cy.taps;
        // Adds whole weighted rows instead of going down column by column, so that memory is read
        // in order.
        for (int k = 0, n = cy.count[static_cast<size_t>(y)]; k < n; ++k) {
            const float* row =
                mid.data() + static_cast<size_t>(cy.first[static_cast<size_t>(y)] + k) * width * 4;
            const float wk = w[k];
            for (size_t i = 0; i < acc.size(); ++i)
                acc[i] += wk * row[i];
        }
        uchar* out = dst.scanLine(y);
        for (int x = 0; x < width; ++x) {
            // Alpha is worked out first because it limits the colours below. An opaque source gets
            // exactly 255, free of rounding.
            const uchar a = alpha ? Clamp(acc[4 * x + 3]) : 255;
            // Premultiplied colour never exceeds its alpha.
            out[4 * x] = std::min(a, Clamp(acc[4 * x]));
            out[4 * x + 1] = std::min(a, Clamp(acc[4 * x + 1]));
            out[4 * x + 2] = std::min(a, Clamp(acc[4 * x + 2]));
            out[4 * x + 3] = a;
        }
    }
    QImage result = dst.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // dst is a new image, so the resolution has to be carried over from the source. It is not
    // scaled with the size.
    result.setDotsPerMeterX(image.dotsPerMeterX());
    result.setDotsPerMeterY(image.dotsPerMeterY());
    return result;
}

// Leaves only one grey channel or colour for the JPEG writer. Other formats pass through
// unchanged, also those with alpha, which EncodeJpeg puts on white itself.
QImage ToJpegCompatible(const QImage& image) {
    switch (image.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
        return image.convertToFormat(QImage::Format_Grayscale8);
    case QImage::Format_Indexed8: {
        const QList<QRgb> table = image.colorTable();
        // A table of greys alone allows a one-channel JPEG; a single coloured entry, used or not,
        // makes the picture RGB.
        const bool grey = std::all_of(table.begin(), table.end(), [](QRgb c) { return qIsGray(c); });
        return image.convertToFormat(grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
    }
    case QImage::Format_Grayscale16:
        return image.convertToFormat(QImage::Format_Grayscale8);
    default:
        return image;
    }
}

// Qt separates the entries by two semicolons. Names that FormatFromExtension knows but this list
// does not, such as dib or vst, are found under the last entry.
QString OpenDialogFilter() {
    return QStringLiteral(
        "Obrázky (*.jpg *.jpeg *.png *.tif *.tiff *.gif *.bmp *.pcx *.pcc *.dcx *.tga *.ppm *.pgm "
        "*.pbm);;"
        "JPEG (*.jpg *.jpeg);;PNG (*.png);;TIFF (*.tif *.tiff);;GIF (*.gif);;BMP (*.bmp);;"
        "PCX (*.pcx *.pcc);;DCX (*.dcx);;TGA (*.tga);;PPM, PGM, PBM (*.ppm *.pgm *.pbm);;"
        "Všechny soubory (*)");
}

// Goes through the table twice, first for the wanted format and then for the rest in table order.
// A format that is not in the table, such as Eps or Unknown, simply leaves the order as it is.
QString SaveDialogFilter(Format first) {
    const std::pair<Format, const char*> all[] = {{Format::Jpeg, "JPEG (*.jpg *.jpeg)"},
                                                  {Format::Png, "PNG (*.png)"},
                                                  {Format::Tiff, "TIFF (*.tif *.tiff)"},
                                                  {Format::Gif, "GIF (*.gif)"},
                                                  {Format::Bmp, "BMP (*.bmp)"},
                                                  {Format::Pcx, "PCX (*.pcx)"},
                                                  {Format::Dcx, "DCX (*.dcx)"},
                                                  {Format::Tga, "TGA (*.tga)"},
                                                  {Format::Pnm, "PPM, PGM, PBM (*.ppm *.pgm *.pbm)"}};
    QStringList filters;
    for (const auto& [format, text] : all)
        if (format == first) filters << QLatin1String(text);
    for (const auto& [format, text] : all)
        if (format != first) filters << QLatin1String(text);
    return filters.join(QStringLiteral(";;"));
}

} // namespace imaging
