// The codecs on pictures made here, their damaged and oversized copies, the libraries' own tools as
// judges of what we write and read, and the Lanczos-3 resize.

#include "Imaging.h"
#include "TestUtils.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace imaging;
using testutils::ReadBytes;
using testutils::RunCommand;
using testutils::WriteBytes;

namespace {

// Tests the codecs by round trips of a generated picture, by exchanging files with djpeg, cjpeg
// and tiffinfo, and by files that are cut, scrambled or given false sizes. TestPicture makes the
// pixels, Encoded turns them into bytes, and MaxDifference and MeanDifference together judge what
// Decode gives back: one bounds the worst spot, the other the whole picture. Crc32 and PutBe32
// serve to forge a PNG header that still passes its checksum. The remaining tests cover the choice
// of format, the resize and the pixel formats prepared for JPEG.
QImage TestPicture(int w = 64, int h = 48, bool alpha = false) {
    QImage image(w, h, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y,
                           qRgba(x * 255 / w, y * 255 / h, (x / 16 + y / 16) % 2 ? 220 : 30,
                                 alpha ? (x < w / 2 ? 255 : 100) : 255));
    return image;
}

// Largest difference of a colour channel between two pictures of one size.
int MaxDifference(const QImage& a, const QImage& b) {
    // One common format makes the channels comparable; a picture without alpha reads as 255 there.
    // Alpha counts towards the result as well, and the second picture must be at least as large as
    // the first, whose coordinates are used for both.
    const QImage x = a.convertToFormat(QImage::Format_ARGB32), y = b.convertToFormat(QImage::Format_ARGB32);
    int worst = 0;
    for (int r = 0; r < x.height(); ++r)
        for (int c = 0; c < x.width(); ++c) {
            const QRgb p = x.pixel(c, r), q = y.pixel(c, r);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return worst;
}

// Mean over the three colour channels, alpha left out. 64 x 48 pixels give 9216 samples, so red
// off by 60 everywhere makes 20. Both pictures must have the same size and at least one pixel,
// since the sum is divided by the sample count.
double MeanDifference(const QImage& a, const QImage& b) {
    const QImage x = a.convertToFormat(QImage::Format_ARGB32), y = b.convertToFormat(QImage::Format_ARGB32);
    double sum = 0;
    for (int r = 0; r < x.height(); ++r)
        for (int c = 0; c < x.width(); ++c) {
            const QRgb p = x.pixel(c, r), q = y.pixel(c, r);
            sum +=
                std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * x.width() * x.height());
}

// A failed encoding is recorded without stopping the caller, which then works on whatever bytes
// were returned.
QByteArray Encoded(const QImage& image, Format format, int dpi = 0) {
    QByteArray bytes;
    QString error;
    EXPECT_TRUE(Encode(image, format, bytes, error, 90, dpi)) << error.toStdString();
    return bytes;
}

// The CRC-32 that PNG puts behind each chunk, worked out bit by bit from the low end without a
// table. The bytes of "123456789" give 0xCBF43926, no bytes give 0.
uint32_t Crc32(const unsigned char* data, size_t n) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        c ^= data[i];
        // 0 - (c & 1) is all ones when the low bit is set and 0 otherwise, so the polynomial is
        // applied only when a one is shifted out.
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
    }
    return ~c;
}

// Writes the high byte first: 60000 becomes 00 00 EA 60. It overwrites, so the four bytes from the
// given position must already exist.
void PutBe32(QByteArray& b, qsizetype at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<char>(v >> (24 - 8 * i));
}

const Format kAll[] = {Format::Jpeg, Format::Png, Format::Tiff, Format::Gif, Format::Bmp};

} // namespace

TEST(Imaging, EveryFormatReadsBackWhatItWrote) {
    struct Case {
        Format format;
        bool alpha;
        // The bounds for MaxDifference and MeanDifference. PNG, BMP and TIFF without alpha must
        // come back exactly; JPEG may be off by 80 in one spot, but only by 4 on average.
        int tolerance;
        double meanTolerance; // GIF's palette is a fixed colour cube
    } cases[] = {
        {Format::Jpeg, false, 80, 4}, {Format::Png, false, 0, 0}, {Format::Png, true, 0, 0},
        {Format::Tiff, false, 0, 0},  {Format::Tiff, true, 2, 1}, {Format::Gif, false, 60, 16},
        {Format::Bmp, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Extension(c.format).toStdString() + (c.alpha ? " with alpha" : ""));
        const QImage original = TestPicture(64, 48, c.alpha);
        const QByteArray bytes = Encoded(original, c.format, 200);
        EXPECT_EQ(FormatFromContent(bytes), c.format);
        // Read once with the format named and once by content; both ways must give the same kind
        // of picture.
        for (Format hint : {c.format, Format::Unknown}) {
            Picture back;
            QString error;
            ASSERT_TRUE(Decode(bytes, hint, back, error)) << error.toStdString();
            EXPECT_EQ(back.format, c.format);
            ASSERT_EQ(back.image.size(), original.size());
            EXPECT_LE(MaxDifference(back.image, original), c.tolerance);
            EXPECT_LE(MeanDifference(back.image, original), c.meanTolerance);
            // Alpha must be neither lost nor added to a picture that had none.
            EXPECT_EQ(back.image.hasAlphaChannel(), c.alpha);
        }
        Picture back;
        QString error;
        ASSERT_TRUE(Decode(bytes, c.format, back, error));
        // BMP stores whole pixels per metre: 200 dpi is written as 7874, which is 199.9996 dpi on
        // reading, so the value has to be rounded, not cut off.
        if (c.format == Format::Jpeg || c.format == Format::Tiff || c.format == Format::Bmp) {
            EXPECT_EQ(back.dpiX, 200);
        }
    }
}

TEST(Imaging, LibraryToolsReadOurJpegAndTiffAndWeReadTheirs) {
    const std::string dir = testutils::MakeTempDir("tools");
    const QImage picture = TestPicture(64, 48);
    const QByteArray jpeg = Encoded(picture, Format::Jpeg);
    WriteBytes(dir + "/ours.jpg", jpeg.toStdString());
    const std::string ppm = RunCommand("djpeg -pnm '" + dir + "/ours.jpg' 2>&1");
    // The 13 characters are the whole PPM header: P6 shows that the JPEG was written in colour,
    // and the size must match. Only the start is printed on failure, as binary samples follow.
    EXPECT_EQ(ppm.substr(0, 13), "P6\n64 48\n255\n") << ppm.substr(0, 60);

    const QByteArray tiff = Encoded(picture, Format::Tiff, 300);
    WriteBytes(dir + "/ours.tif", tiff.toStdString());
    const std::string info = RunCommand("tiffinfo '" + dir + "/ours.tif' 2>&1");
    EXPECT_NE(info.find("Image Width: 64 Image Length: 48"), std::string::npos) << info;
    EXPECT_NE(info.find("Resolution: 300, 300 pixels/inch"), std::string::npos) << info;
    // Without its first letter the word matches both "Error" and "error".
    EXPECT_EQ(info.find("rror"), std::string::npos) << info;

    // A JPEG made by the library's own encoder from a PPM of the picture.
    std::string p6 = "P6\n64 48\n255\n";
    // The samples follow the header directly, three bytes a pixel from the top row down, 9216 in
    // all. Appending single characters keeps zero bytes too.
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            const QRgb c = picture.pixel(x, y);
            p6 += static_cast<char>(qRed(c));
            p6 += static_cast<char>(qGreen(c));
            p6 += static_cast<char>(qBlue(c));
        }
    WriteBytes(dir + "/in.ppm", p6);
    // The outcome of cjpeg is not checked here; a file it did not write is read as no bytes, which
    // Decode refuses further down.
    RunCommand("cjpeg -quality 95 -outfile '" + dir + "/theirs.jpg' '" + dir + "/in.ppm' 2>&1");
    RunCommand("cjpeg -grayscale -outfile '" + dir + "/grey.jpg' '" + dir + "/in.ppm' 2>&1");
    Picture back;
    QString error;
    ASSERT_TRUE(Decode(QByteArray::fromStdString(ReadBytes(dir + "/theirs.jpg")), Format::Jpeg, back, error))
        << error.toStdString();
    EXPECT_LE(MaxDifference(back.image, picture), 80);
    EXPECT_LE(MeanDifference(back.image, picture), 4.0);
    ASSERT_TRUE(
        Decode(QByteArray::fromStdString(ReadBytes(dir + "/grey.jpg")), Format::Unknown, back, error));
    EXPECT_EQ(back.image.size(), QSize(64, 48));
    // A JPEG with a single channel must come back with red, green and blue equal in every pixel.
    EXPECT_TRUE(back.image.isGrayscale());
}

TEST(Imaging, TruncatedAndDamagedFilesFailWithoutCrashing) {
    for (Format format : kAll) {
        SCOPED_TRACE(Extension(format).toStdString());
        const QByteArray good = Encoded(TestPicture(120, 90), format);
        // Nothing at all, a piece of the header, half the file, and all but the last 40 bytes.
        // Each must be refused with no picture left in the output, so a partly read picture does
        // not count as success.
        for (qsizetype cut : {qsizetype(0), qsizetype(10), good.size() / 2, good.size() - 40}) {
            Picture out;
            QString error;
            EXPECT_FALSE(Decode(good.left(cut), format, out, error)) << "cut at " << cut;
            EXPECT_FALSE(error.isEmpty());
            EXPECT_TRUE(out.image.isNull());
        }
        // Scrambled data: whatever the decoder makes of it, it answers and keeps its sizes.
        for (qsizetype at : {qsizetype(20), good.size() / 3, good.size() / 2}) {
            QByteArray bad = good;
            // XOR with a value other than 0 changes every byte it touches, so these 24 bytes are
            // surely damaged; the minimum stops at the end of a short file.
            for (qsizetype i = at; i < std::min(bad.size(), at + 24); ++i)
                bad[i] = static_cast<char>(bad[i] ^ 0x5A);
            Picture out;
            QString error;
            // Scrambled pixel data may still be valid for a format, so both outcomes pass: a
            // picture within the allowed width, or a refusal with a text.
            if (Decode(bad, format, out, error)) {
                EXPECT_TRUE(out.image.width() > 0 && out.image.width() <= kMaxSide);
            } else {
                EXPECT_FALSE(error.isEmpty());
            }
        }
    }
    Picture out;
    QString error;
    // EPS is recognised by its first bytes but has a refusal of its own, unlike plain text, which
    // is simply no known picture.
    EXPECT_FALSE(Decode("%!PS-Adobe-3.0 EPSF-3.0\n", Format::Unknown, out, error));
    EXPECT_EQ(error, QStringLiteral("Obrázky EPS nelze zobrazit."));
    EXPECT_FALSE(Decode("just some text", Format::Unknown, out, error));
}

// Each file claims far more pixels than it has data for. Expecting the text for size, not the one
// for damage, shows that the claimed size is judged before the missing data is noticed.
TEST(Imaging, PicturesDeclaringHugeSizesAreRefusedBeforeDecoding) {
    const QString tooLarge = QStringLiteral("Obrázek je příliš velký.");
    std::vector<std::pair<const char*, QByteArray>> cases;

    QByteArray png = Encoded(TestPicture(8, 8), Format::Png);
    PutBe32(png, 16, 60000);
    PutBe32(png, 20, 60000);
    // The checksum covers the chunk's type and its 13 data bytes, 17 bytes from offset 12, and
    // stands at 29. Left as it was, it would no longer match, and the file would count as damaged
    // before its size was looked at.
    PutBe32(png, 29, Crc32(reinterpret_cast<const unsigned char*>(png.constData()) + 12, 17));
    cases.emplace_back("png", png);

    QByteArray jpeg = Encoded(TestPicture(8, 8), Format::Jpeg);
    // Start of the frame header: 2 bytes of marker, 2 of length and 1 of sample depth come first,
    // so the height is at + 5 and the width at + 7, high byte first. 0xEA60 is 60000.
    const qsizetype sof = jpeg.indexOf("\xFF\xC0");
    ASSERT_GT(sof, 0);
    jpeg[sof + 5] = jpeg[sof + 7] = static_cast<char>(0xEA); // 60000 x 60000
    jpeg[sof + 6] = jpeg[sof + 8] = static_cast<char>(0x60);
    cases.emplace_back("jpeg", jpeg);

    QByteArray gif = Encoded(TestPicture(8, 8), Format::Gif);
    // Width and height of the GIF screen, 65535 each; with all four bytes equal their order does
    // not matter.
    gif[6] = gif[7] = gif[8] = gif[9] = static_cast<char>(0xFF);
    cases.emplace_back("gif", gif);

    QByteArray bmp = Encoded(TestPicture(8, 8), Format::Bmp);
    // The width is four bytes with the low one first, so 00 00 00 01 reads as 16 777 216; the
    // height stays 8.
    bmp[18] = bmp[19] = bmp[20] = 0;
    bmp[21] = 0x01; // 16 M pixels wide
    cases.emplace_back("bmp", bmp);

    // A TIFF whose directory declares 20000 x 20000 pixels and holds one strip of 12 bytes.
    const char tiff[] = "II*\0\x08\0\0\0"
                        "\x07\0"
                        "\x00\x01\x04\0\x01\0\0\0\x20\x4E\0\0" // width 20000
                        "\x01\x01\x04\0\x01\0\0\0\x20\x4E\0\0" // length 20000
                        "\x02\x01\x03\0\x01\0\0\0\x08\0\0\0"   // 8 bits
                        "\x06\x01\x03\0\x01\0\0\0\x01\0\0\0"   // grey
                        "\x11\x01\x04\0\x01\0\0\0\x62\0\0\0"   // strip at 98
                        "\x16\x01\x04\0\x01\0\0\0\x20\x4E\0\0" // rows per strip
                        "\x17\x01\x04\0\x01\0\0\0\x0C\0\0\0"   // 12 bytes
                        "\0\0\0\0"
                        "abcdefghijkl";
    // The length is given because the data holds zero bytes; the one taken off is the zero that
    // ends the literal. The directory ends at 8 + 2 + 7 * 12 + 4 = 98, where the strip begins.
    cases.emplace_back("tiff", QByteArray(tiff, sizeof tiff - 1));

    for (const auto& [name, bytes] : cases) {
        Picture out;
        QString error;
        EXPECT_FALSE(Decode(bytes, Format::Unknown, out, error)) << name;
        EXPECT_EQ(error, tooLarge) << name << ": " << error.toStdString();
    }
}

// Upper and lower case count alike and a path before the name does no harm. A bare "bmp" is taken
// as an extension, while another word without a dot stays unknown.
TEST(Imaging, FormatsAreChosenByExtensionOrContent) {
    struct Case {
        const char* name;
        Format format;
    } cases[] = {
        {"foto.JPG", Format::Jpeg}, {"a.jpeg", Format::Jpeg},        {"C:\\x\\plan.Png", Format::Png},
        {"scan.tif", Format::Tiff}, {"scan.TIFF", Format::Tiff},     {"anim.gif", Format::Gif},
        {"x.bmp", Format::Bmp},     {"logo.eps", Format::Eps},       {"notes.txt", Format::Unknown},
        {"bmp", Format::Bmp},       {"noextension", Format::Unknown}};
    for (const Case& c : cases)
        EXPECT_EQ(FormatFromExtension(QString::fromLatin1(c.name)), c.format) << c.name;
    // The format asked for comes first in the list, and the others follow it.
    EXPECT_TRUE(SaveDialogFilter(Format::Png).startsWith(QStringLiteral("PNG (*.png);;JPEG")));
    EXPECT_TRUE(OpenDialogFilter().contains(QStringLiteral("*.tiff")));
}

TEST(Imaging, LanczosResizeKeepsFlatAreasAndEdgesAndHonoursTheSize) {
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(qRgb(0, 0, 0));
    // The painter is a temporary that ends with this statement, so the drawing is finished before
    // the picture is read.
    QPainter(&image).fillRect(200, 0, 200, 300, qRgb(255, 255, 255));
    const QImage small = ResizeLanczos3(image, 70, 52);
    ASSERT_EQ(small.size(), QSize(70, 52));
    EXPECT_FALSE(small.hasAlphaChannel());
    for (int y = 0; y < 52; ++y) {
        // The edge at 200 of 400 columns falls on 35 of 70. Columns 5 and 64 are too far away for
        // the filter to reach it and must stay pure; 33 and 36 lie close to it, where some
        // overshoot or blur is allowed but the step must remain steep.
        EXPECT_EQ(small.pixel(5, y), qRgb(0, 0, 0));
        EXPECT_EQ(small.pixel(64, y), qRgb(255, 255, 255));
        EXPECT_LT(qRed(small.pixel(33, y)), 40);
        EXPECT_GT(qRed(small.pixel(36, y)), 215);
    }
    QImage flat(37, 23, QImage::Format_ARGB32);
    flat.fill(qRgba(90, 160, 30, 200));
    const QImage big = ResizeLanczos3(flat, 111, 69);
    ASSERT_EQ(big.size(), QSize(111, 69));
    QImage expected(111, 69, QImage::Format_ARGB32);
    expected.fill(qRgba(90, 160, 30, 200));
    // Enlarging a flat picture three times must leave it flat, edges included, where part of the
    // filter lies outside the picture. The bound of 2 covers alpha too.
    EXPECT_LE(MaxDifference(big, expected), 2);
    // A height of 0 must still give one row, not an empty picture; in proportion it would be 3 *
    // 300 / 1000 = 0.9 rows.
    EXPECT_EQ(ResizeLanczos3(TestPicture(1000, 3), 300, 0).size(), QSize(300, 1));
}

TEST(Imaging, JpegGetsGreysForBlackAndWhiteAndTrueColourForPalettes) {
    QImage mono(16, 8, QImage::Format_Mono);
    mono.fill(0);
    mono.setPixel(3, 3, 1);
    QImage greys(16, 8, QImage::Format_Indexed8);
    QList<QRgb> table;
    // Sixteen greys from 0 to 15 * 17 = 255; the fill with index 5 below thus shows grey 85.
    for (int i = 0; i < 16; ++i)
        table << qRgb(i * 17, i * 17, i * 17);
    greys.setColorTable(table);
    greys.fill(5);
    QImage colours = greys;
    // Changing one colour detaches the copy, so greys keeps its own table. This single entry, the
    // one every pixel uses, is all that separates the two pictures, and it must turn the result
    // from greys to true colour.
    colours.setColor(5, qRgb(200, 10, 10));
    EXPECT_EQ(ToJpegCompatible(mono).format(), QImage::Format_Grayscale8);
    EXPECT_EQ(ToJpegCompatible(greys).format(), QImage::Format_Grayscale8);
    EXPECT_EQ(ToJpegCompatible(colours).format(), QImage::Format_RGB32);
    for (const QImage& source : {mono, greys, colours}) {
        Picture back;
        QString error;
        // The pictures go to Encode in their own formats, so its handling of one-bit and palette
        // pixels is tested along with the decoding.
        ASSERT_TRUE(Decode(Encoded(source, Format::Jpeg), Format::Jpeg, back, error)) << error.toStdString();
        EXPECT_LE(MaxDifference(back.image, source.convertToFormat(QImage::Format_RGB32)), 40);
    }
}
