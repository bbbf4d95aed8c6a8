// Pictures written by ImageMagick in every variant of the formats we read ourselves, made here at run
// time from a few small pictures, decoded like ImageMagick decodes them; and damaged copies of
// pictures, which never crash and never give pixels that the file does not hold.

#include "Imaging.h"
#include "TestUtils.h"

#include <QFile>

#include <gtest/gtest.h>

#include <malloc.h>

#include <string>
#include <vector>

using namespace imaging;
using testutils::ReadBytes;
using testutils::RunCommand;
using testutils::WriteBytes;

namespace {

// Holds the decoders against two judges: ImageMagick's own reading of files it wrote, and their
// own second reading of damaged bytes. In the variant test a picture goes from Source through
// convert into a file; Decode's result then meets the samples from Reference in FirstDifference.
// The damage test has no right answer to compare with, so ReadTwiceAlike asks only for the same
// outcome twice. The last test patches single header fields and expects a given refusal. Without
// ImageMagick the first test is skipped and the second runs on fewer seeds, while the third does
// not need it.
bool HaveImageMagick() {
    return RunCommand("convert -version 2>&1").find("ImageMagick") != std::string::npos;
}

// Sources: a single pixel, a colour field with sharp and smooth parts, and one with every level of
// alpha (low alpha is where a premultiplied round trip rounds).
QImage Source(int kind) {
    // Kind 2 has 64 * 32 = 2048 pixels, so each of the 256 alpha levels occurs eight times. The
    // odd width 37 of kind 1 makes rows end off a 4-byte boundary, where a format that pads its
    // rows is easily misread.
    const int w = kind == 0 ? 1 : (kind == 1 ? 37 : 64), h = kind == 0 ? 1 : (kind == 1 ? 23 : 32);
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The maximum keeps the single pixel of kind 0 from dividing by zero; in the others
            // the last column and row reach 255 exactly, as in 36 * 255 / 36.
            const int r = (x * 255) / std::max(1, w - 1), g = (y * 255) / std::max(1, h - 1);
            // Squares of 4 x 4 pixels give the sharp edges; the product of x and y added below
            // varies blue within them, so long runs are rare for the RLE variants.
            const int b = ((x / 4 + y / 4) % 2) ? 200 : 17;
            image.setPixel(x, y, qRgba(r, g, (b + 13 * x * y) % 256, kind == 2 ? (x + y * w) % 256 : 255));
        }
    // The formulas would give 0, 0, 17 here; three different values also show swapped channels.
    if (kind == 0) image.setPixel(0, 0, qRgb(200, 100, 50));
    return image;
}

// The options go into the shell command unquoted, so one text can hold several; source is the
// index of one of the three PNG files that the test saves.
struct Variant {
    const char* name; // the file written, its extension naming the format
    const char* args; // convert's options between the source and the file
    int source;       // -1: the three sources as pages of one file
    bool deep;        // compared in 16 bits a channel
    Format format;
    int tolerance = 0; // associated alpha: a division rounds either way
};

// Rows that leave out the last value get tolerance 0 and must agree exactly. File names must
// differ: all rows share one folder, and a failed conversion would otherwise pass off an earlier
// row's file as its own.
const Variant kVariants[] = {
    {"palette.pcx", "-type Palette", 1, false, Format::Pcx},
    {"grey.pcx", "-type Grayscale", 1, false, Format::Pcx},
    {"rgb.pcx", "-type TrueColor", 1, false, Format::Pcx},
    {"rgba.pcx", "-type TrueColorAlpha", 2, false, Format::Pcx},
    {"one.pcx", "-type TrueColor", 0, false, Format::Pcx},
    {"pages.dcx", "", -1, false, Format::Dcx},
    {"grey.tga", "-type Grayscale", 1, false, Format::Tga},
    {"greyrle.tga", "-type Grayscale -compress RLE", 1, false, Format::Tga},
    {"palette.tga", "-type Palette", 1, false, Format::Tga},
    {"paletterle.tga", "-type Palette -compress RLE", 1, false, Format::Tga},
    {"rgb15.tga", "-type TrueColor -depth 5", 1, false, Format::Tga},
    {"rgb24.tga", "-type TrueColor", 1, false, Format::Tga},
    {"rgb24rle.tga", "-type TrueColor -compress RLE", 1, false, Format::Tga},
    {"rgb24top.tga", "-type TrueColor -orient TopLeft", 1, false, Format::Tga},
    {"rgba32.tga", "-type TrueColorAlpha", 2, false, Format::Tga},
    {"rgba32rle.tga", "-type TrueColorAlpha -compress RLE", 2, false, Format::Tga},
    {"one.tga", "-type TrueColor", 0, false, Format::Tga},
    {"bin.pbm", "", 1, false, Format::Pnm},
    {"ascii.pbm", "-compress none", 1, false, Format::Pnm},
    {"bin.pgm", "", 1, false, Format::Pnm},
    {"ascii.pgm", "-compress none", 1, false, Format::Pnm},
    {"bin.ppm", "", 1, false, Format::Pnm},
    {"ascii.ppm", "-compress none", 1, false, Format::Pnm},
    {"deep.ppm", "-depth 16", 1, true, Format::Pnm},
    {"deepascii.ppm", "-depth 16 -compress none", 1, true, Format::Pnm},
    {"twelve.pgm", "-depth 12", 1, true, Format::Pnm},
    {"four.ppm", "-depth 4 -compress none", 1, true, Format::Pnm},
    {"one.ppm", "", 0, false, Format::Pnm},
    {"unassociated.tif", "-define tiff:alpha=unassociated", 2, false, Format::Tiff},
    {"unassociated16.tif", "-define tiff:alpha=unassociated -depth 16", 2, true, Format::Tiff},
    {"associated.tif", "-define tiff:alpha=associated", 2, false, Format::Tiff, 1},
    {"planar.tif", "-define tiff:alpha=unassociated -interlace Plane -compress LZW", 2, false, Format::Tiff},
    {"tiled.tif", "-define tiff:tile-geometry=16x16 -compress Zip", 2, false, Format::Tiff},
    {"grey.tif", "-type Grayscale -compress LZW", 1, false, Format::Tiff},
    {"palette.tif", "-type Palette", 1, false, Format::Tiff},
    {"pages.tif", "-compress LZW", -1, false, Format::Tiff},
    {"rle8.bmp", "-type Palette -compress RLE", 1, false, Format::Bmp},
};

// ImageMagick's own reading of one page as RGBA samples of 16 bits, big-endian (its own reduction to
// 8 bits truncates, so the rounding to 8 bits is done here).
QByteArray Reference(const std::string& file, int page, int& w, int& h) {
    // The number in brackets picks a page counted from 0; the quotes keep the shell from taking
    // the brackets as a pattern.
    const std::string at = "'" + file + "[" + std::to_string(page) + "]'";
    const std::string size = RunCommand("identify -format '%w %h' " + at + " 2>&1");
    // Output that is not two numbers, such as an error message, ends in an empty array, which the
    // caller notices as a wrong size or a wrong sample count.
    if (std::sscanf(size.c_str(), "%d %d", &w, &h) != 2) return {};
    // Every page of a file is written to this same name, so the samples have to be read before the
    // next page is asked for.
    const std::string raw = file + ".raw";
    // ImageMagick keeps a bottom-up TGA's rows as stored and names the orientation beside them.
    RunCommand("convert " + at + " -auto-orient -depth 16 -endian MSB rgba:'" + raw + "' 2>&1");
    // The raw file has no header: 8 bytes a pixel, rows without padding, so 37 x 23 pixels make
    // 6808 bytes.
    return QByteArray::fromStdString(ReadBytes(raw));
}

// The first pixel that differs, as text; empty when all agree. Colour is not compared where a
// pixel is fully transparent.
std::string FirstDifference(const QImage& ours, const QByteArray& theirs, bool deep, int tolerance) {
    // Both formats keep red, green, blue, alpha in this order in memory, as the reference does, so
    // one channel index serves both sides.
    const QImage image = ours.convertToFormat(deep ? QImage::Format_RGBA64 : QImage::Format_RGBA8888);
    const int w = image.width(), h = image.height();
    // This check must come first, as the loops below index the reference by our width and height
    // without further tests.
    if (theirs.size() != static_cast<qsizetype>(w) * h * 8) return "size of ImageMagick's pixels";
    const auto* ref = reinterpret_cast<const unsigned char*>(theirs.constData());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned mine[4], other[4];
            for (int c = 0; c < 4; ++c) {
                // Byte offset of a 16-bit sample: with w = 37, green of pixel 2,1 is at ((37 + 2)
                // * 4 + 1) * 2 = 314.
                const size_t at = ((static_cast<size_t>(y) * w + x) * 4 + c) * 2;
                const unsigned wide = (ref[at] << 8) | ref[at + 1];
                // An 8-bit value v is v * 257 in 16 bits, so this divides by 257 and rounds to the
                // nearest: 32767 gives 127 and 32768 gives 128.
                other[c] = deep ? wide : (wide + 128) / 257;
                mine[c] = deep ? reinterpret_cast<const uint16_t*>(image.constScanLine(y))[4 * x + c]
                               : image.constScanLine(y)[4 * x + c];
            }
            // ImageMagick's alpha decides. Where it is 0 the loop starts at channel 3, so our
            // alpha is still compared while the colours are passed over.
            const bool visible = other[3] != 0;
            for (int c = visible ? 0 : 3; c < 4; ++c)
                if (std::abs(static_cast<int>(mine[c]) - static_cast<int>(other[c])) > tolerance) {
                    char text[160];
                    std::snprintf(text, sizeof text,
                                  "pixel %d,%d: ours %u %u %u %u, ImageMagick's %u %u %u %u", x, y, mine[0],
                                  mine[1], mine[2], mine[3], other[0], other[1], other[2], other[3]);
                    return text;
                }
        }
    return {};
}

} // namespace

// Each row is checked for recognition by content, the page count, every page's size and pixels,
// and the refusal of a page past the end. The ASSERT lines end the whole test at the first row
// that fails them; the EXPECT lines let the following rows run.
TEST(ImageCorpus, EveryVariantDecodesLikeImageMagick) {
    if (!HaveImageMagick())
        GTEST_SKIP() << "ImageMagick's convert is not installed (scripts/setup.sh installs it)";
    const std::string dir = testutils::MakeTempDir("corpus");
    std::string sources[3];
    for (int i = 0; i < 3; ++i) {
        sources[i] = dir + "/source" + std::to_string(i) + ".png";
        // PNG is lossless, so convert starts from exactly the pixels that Source made.
        ASSERT_TRUE(Source(i).save(QString::fromStdString(sources[i]), "PNG"));
    }
    for (const Variant& v : kVariants) {
        SCOPED_TRACE(v.name);
        const std::string file = dir + "/" + v.name;
        const std::string args = v.args;
        // ImageMagick writes a compressed BMP only in the version 3 layout.
        const std::string prefix = v.format == Format::Bmp ? "bmp3:" : "";
        // Three inputs become pages 0 to 2 in this order. Their sizes all differ, 1 x 1, 37 x 23
        // and 64 x 32, so a mixed-up page already fails the size check.
        const std::string in = v.source < 0 ? "'" + sources[0] + "' '" + sources[1] + "' '" + sources[2] + "'"
                                            : "'" + sources[v.source] + "'";
        // What convert said is kept only to explain a missing or empty file; its text alone does
        // not fail the test.
        const std::string said =
            RunCommand("convert " + in + " " + args + " " + prefix + "'" + file + "' 2>&1");
        const QByteArray bytes = QByteArray::fromStdString(ReadBytes(file));
        ASSERT_FALSE(bytes.isEmpty()) << said;
        EXPECT_EQ(FormatFromContent(bytes), v.format);
        int pages = 0;
        QString error;
        ASSERT_TRUE(PageCount(bytes, v.format, pages, error)) << error.toStdString();
        EXPECT_EQ(pages, v.source < 0 ? 3 : 1);
        for (int page = 0; page < pages; ++page) {
            SCOPED_TRACE("page " + std::to_string(page));
            int w = 0, h = 0;
            const QByteArray theirs = Reference(file, page, w, h);
            Picture ours;
            // With Format::Unknown the decoder is chosen from the content, so this covers the
            // detection too.
            ASSERT_TRUE(Decode(bytes, Format::Unknown, ours, error, page)) << error.toStdString();
            EXPECT_EQ(ours.format, v.format);
            // The sizes must match before the pixels are compared: FirstDifference sees only a
            // byte count, which 23 x 37 and 37 x 23 share.
            ASSERT_EQ(ours.image.size(), QSize(w, h));
            EXPECT_EQ(FirstDifference(ours.image, theirs, v.deep, v.tolerance), "");
        }
        Picture none;
        // Pages are counted from 0 here but from 1 in the text: a file of one page is asked for
        // page 1 and the message names picture 2.
        EXPECT_FALSE(Decode(bytes, v.format, none, error, pages));
        EXPECT_EQ(error, QStringLiteral("Soubor nemá obrázek číslo %1.").arg(pages + 1));
    }
}

namespace {

// A failed encoding is recorded but does not stop the caller, because GoogleTest's ASSERT macros
// cannot be used in a function that returns a value. The caller then goes on with whatever bytes
// there are.
QByteArray Encoded(const QImage& image, Format format) {
    QByteArray bytes;
    QString error;
    EXPECT_TRUE(Encode(image, format, bytes, error)) << error.toStdString();
    return bytes;
}

// An RLE8 bitmap of 5 x 3 with a four-colour table: runs, a literal, a delta and the ends.
QByteArray Rle8Bitmap() {
    QByteArray b("BM");
    const QByteArray pixels("\x05\x01\x00\x00"         // row 0: five of colour 1, end of line
                            "\x00\x03\x02\x03\x01\x00" // row 1: literal 2 3 1 (padded)
                            "\x02\x00\x00\x00"         // two of colour 0, end of line
                            "\x00\x02\x02\x00\x03\x02" // row 2: move right 2, three of colour 2
                            "\x00\x01",                // end of bitmap
                            26);
    // BMP stores its numbers with the low byte first: 70 is appended as 46 00 00 00 in
    // hexadecimal.
    auto le32 = [](QByteArray& to, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            to.append(static_cast<char>(v >> (8 * i)));
    };
    le32(b, 14 + 40 + 16 + pixels.size());
    le32(b, 0);
    // The pixel data starts after the file header of 14 bytes, the info header of 40 and four
    // table entries of 4 bytes, at offset 70. The impossible-header test counts its offsets from
    // this layout.
    le32(b, 14 + 40 + 16);
    le32(b, 40);
    le32(b, 5);
    // A positive height stores the rows from the bottom up, so row 0 of the data is the lowest
    // line of the picture.
    le32(b, 3);
    // The length is given because the text holds zero bytes, at which an append without it would
    // stop.
    b.append("\x01\x00\x08\x00", 4);
    // Compression 1 is RLE8. The impossible-header test turns it into 2, RLE4, which does not go
    // with 8 bits a pixel.
    le32(b, 1);
    le32(b, pixels.size());
    le32(b, 2835);
    le32(b, 2835);
    le32(b, 4);
    le32(b, 0);
    b.append("\x00\x00\x00\x00\x00\x00\xFF\x00\x00\xFF\x00\x00\xFF\x00\x00\x00", 16);
    return b + pixels;
}

// Each decoded twice, the heap filled with different bytes each time: a pixel the file does not
// set would differ.
std::string ReadTwiceAlike(const QByteArray& bytes, bool& decoded) {
    Picture first, second;
    QString error1, error2;
    // M_PERTURB makes glibc fill each block it hands out with the complement of this byte. The two
    // runs thus fill with 0xA5 and 0x5A, which differ in every bit, and a pixel left unset cannot
    // come out alike by its fill.
    mallopt(M_PERTURB, 0x5A);
    const bool ok1 = Decode(bytes, Format::Unknown, first, error1);
    mallopt(M_PERTURB, 0xA5);
    const bool ok2 = Decode(bytes, Format::Unknown, second, error2);
    // Zero turns the filling off again for whatever runs next in this process.
    mallopt(M_PERTURB, 0);
    // Set before the comparisons, so the caller gets the first read's outcome even when a
    // difference is reported.
    decoded = ok1;
    if (ok1 != ok2 || error1 != error2) return "the two reads disagree: " + error1.toStdString();
    if (!ok1 && error1.isEmpty()) return "failed without a text";
    // In 16 bits a channel, differences in the low bits of deep pictures are not lost by the
    // conversion.
    if (ok1 && first.image.convertToFormat(QImage::Format_RGBA64) !=
                   second.image.convertToFormat(QImage::Format_RGBA64))
        return "the pixels differ between the reads";
    return {};
}

} // namespace

// Each seed must first decode whole, which shows that later refusals come from the damage. After
// that either outcome is accepted, as long as both reads agree and a refusal has a text.
TEST(ImageCorpus, DamagedCopiesNeverCrashOrShowLeftoverMemory) {
    QImage alpha = Source(2), colour = Source(1);
    QImage grey = colour.convertToFormat(QImage::Format_Grayscale8);
    std::vector<std::pair<std::string, QByteArray>> seeds = {
        {"pcx", Encoded(colour, Format::Pcx)},
        {"pcx alpha", Encoded(alpha, Format::Pcx)},
        {"dcx", Encoded(colour, Format::Dcx)},
        {"tga", Encoded(colour, Format::Tga)},
        {"tga alpha", Encoded(alpha, Format::Tga)},
        {"ppm", Encoded(colour, Format::Pnm)},
        {"pgm", Encoded(grey, Format::Pnm)},
        {"tiff", Encoded(alpha, Format::Tiff)},
        {"bmp rle8", Rle8Bitmap()},
        {"ascii ppm", QByteArray("P3\n2 2\n7\n0 1 2 3 4 5\n6 7 0 1 2 3\n")},
    };
    // Without ImageMagick the test goes on with the ten seeds above.
    if (HaveImageMagick()) {
        const std::string dir = testutils::MakeTempDir("damaged");
        ASSERT_TRUE(colour.save(QString::fromStdString(dir + "/c.png"), "PNG"));
        for (const auto& [name, args] : {std::pair<std::string, std::string>{"palette.tif", "-type Palette"},
                                         {"palette.pcx", "-type Palette"},
                                         {"palette.tga", "-type Palette -compress RLE"},
                                         {"rle.bmp", "-type Palette -compress RLE"}}) {
            const std::string prefix = name.ends_with(".bmp") ? "bmp3:" : "";
            // The outcome of convert is not looked at here; a file it did not write is empty and
            // fails the check at the start of the seed loop.
            RunCommand("convert '" + dir + "/c.png' " + args + " " + prefix + "'" + dir + "/" + name +
                       "' 2>&1");
            seeds.emplace_back(name, QByteArray::fromStdString(ReadBytes(dir + "/" + name)));
        }
    }
    for (const auto& [name, whole] : seeds) {
        SCOPED_TRACE(name);
        ASSERT_FALSE(whole.isEmpty());
        bool decoded = false;
        ASSERT_EQ(ReadTwiceAlike(whole, decoded), "");
        ASSERT_TRUE(decoded);
        // Cut at every length near the start and the end, and in steps between.
        const qsizetype n = whole.size();
        // Single steps up to 160, then steps of 17, then single steps again once past n - 40. For
        // n = 1000 the cuts are 1 to 160, then 177, 194 and so on to 976, then each length up to
        // 999.
        for (qsizetype cut = 1; cut < n; cut += (cut < 160 || cut > n - 40) ? 1 : 17) {
            SCOPED_TRACE("cut at " + std::to_string(cut));
            EXPECT_EQ(ReadTwiceAlike(whole.left(cut), decoded), "");
        }
        // Bytes changed all over the file, header included.
        uint32_t seed = 12345;
        for (int round = 0; round < 300; ++round) {
            QByteArray changed = whole;
            // One to four bytes are changed in a round, always starting from the whole file, so
            // damage does not add up over the rounds.
            for (int k = 0; k < 1 + round % 4; ++k) {
                // A fixed start value and unsigned arithmetic, which wraps at 32 bits, give the
                // same damage on every run, so a failing round can be repeated.
                seed = seed * 1103515245u + 12345u;
                // The first 150 rounds stay within the first 130 bytes, where the headers are, the
                // rest reach the whole file. The minimum keeps the index inside short seeds such
                // as the ASCII one of 33 bytes.
                const qsizetype at = (seed >> 8) % (round < 150 ? std::min<qsizetype>(n, 130) : n);
                changed[at] = static_cast<char>(seed >> 24);
            }
            SCOPED_TRACE("round " + std::to_string(round));
            EXPECT_EQ(ReadTwiceAlike(changed, decoded), "");
        }
    }
}

TEST(ImageCorpus, ImpossibleHeadersGiveTheCzechError) {
    const QImage colour = Source(1);
    // The array is taken by value, so the encoded originals stay whole for the next case, and as
    // many bytes are replaced as are put in, so later offsets still hold.
    auto patched = [](QByteArray b, qsizetype at, const QByteArray& with) {
        return b.replace(at, with.size(), with);
    };
    const QByteArray pcx = Encoded(colour, Format::Pcx), tga = Encoded(colour, Format::Tga);
    const QByteArray tiff = Encoded(colour, Format::Tiff);
    // The TIFF's rows claimed up to 60 000 (ImageLength follows ImageWidth in our own files).
    QByteArray tall = tiff;
    // Looks for the directory entry of tag 0x0101 with one value, first as a 16-bit and then as a
    // 32-bit number. The value follows the 8 bytes searched for.
    qsizetype lengthTag = tall.indexOf(QByteArray("\x01\x01\x03\x00\x01\x00\x00\x00", 8));
    if (lengthTag < 0) lengthTag = tall.indexOf(QByteArray("\x01\x01\x04\x00\x01\x00\x00\x00", 8));
    ASSERT_GT(lengthTag, 0);
    // 60 000 is 0xEA60, stored low byte first. It fits in two bytes, so the same patch serves both
    // widths of the entry.
    tall = patched(tall, lengthTag + 8, QByteArray("\x60\xEA", 2));
    const QString damaged = QStringLiteral("Soubor není platný obrázek %1 nebo je poškozený.");
    const QString tooLarge = QStringLiteral("Obrázek je příliš velký.");
    // Patched numbers are little-endian at fixed header offsets. At 4 the PCX gets a left edge of
    // 256, beyond its right edge; at 8 both far edges become 65535. The bitmap's byte 87 is the
    // upward step of its delta, 17 bytes into the pixel data at 70, and a step of 9 leaves a
    // picture of 3 rows.
    struct Case {
        const char* name;
        Format format;
        QByteArray bytes;
        QString error; // the text, before any detail in brackets
    } cases[] = {
        {"pcx right edge before left", Format::Pcx, patched(pcx, 4, QByteArray("\x00\x01", 2)),
         damaged.arg("PCX")},
        {"pcx of 65 536 x 65 536", Format::Pcx, patched(pcx, 8, QByteArray("\xFF\xFF\xFF\xFF", 4)), tooLarge},
        {"pcx line shorter than the picture", Format::Pcx, patched(pcx, 66, QByteArray("\x02\x00", 2)),
         damaged.arg("PCX")},
        {"pcx of five planes", Format::Pcx, patched(pcx, 65, QByteArray("\x05", 1)), damaged.arg("PCX")},
        {"tga of 60 000 x 60 000", Format::Tga, patched(tga, 12, QByteArray("\x60\xEA\x60\xEA", 4)),
         tooLarge},
        {"tga colour map of 40 bits", Format::Tga,
         patched(patched(patched(tga, 1, QByteArray("\x01", 1)), 5, QByteArray("\x01\x00", 2)), 7,
                 QByteArray("\x28", 1)),
         damaged.arg("TGA")},
        {"ppm maxval 70 000", Format::Pnm, QByteArray("P6\n1 1\n70000\n\0\0\0\0\0\0", 19),
         damaged.arg("PNM")},
        {"ppm of 70 000 rows", Format::Pnm, QByteArray("P6\n1 70000\n255\n\0\0\0", 18), tooLarge},
        {"ppm sample above maxval", Format::Pnm, QByteArray("P3\n1 1\n7\n1 2 8\n"), damaged.arg("PNM")},
        {"tiff of 60 000 rows", Format::Tiff, tall, damaged.arg("TIFF")},
        {"bmp rle8 taller than its data", Format::Bmp,
         patched(Rle8Bitmap(), 22, QByteArray("\x09\x00\x00\x00", 4)), damaged.arg("BMP")},
        {"bmp rle8 moved above the top row", Format::Bmp, patched(Rle8Bitmap(), 87, QByteArray("\x09", 1)),
         damaged.arg("BMP")},
        {"bmp rle4 of 8 bits", Format::Bmp, patched(Rle8Bitmap(), 30, QByteArray("\x02", 1)),
         damaged.arg("BMP")},
        {"dcx page beyond the file", Format::Dcx,
         QByteArray("\xB1\x68\xDE\x3A\xFF\x00\x00\x00\x00\x00\x00\x00", 12), damaged.arg("DCX")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Picture picture;
        QString error;
        // The format is named outright, so a patched header still reaches the decoder that the
        // case is about.
        EXPECT_FALSE(Decode(c.bytes, c.format, picture, error));
        // Keeps the text before the first opening bracket; a message without a detail is compared
        // whole.
        EXPECT_EQ(error.section(QStringLiteral(" ("), 0, 0), c.error);
        EXPECT_TRUE(picture.image.isNull());
    }
}
