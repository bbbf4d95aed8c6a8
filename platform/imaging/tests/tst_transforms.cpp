// The photo editor's transforms on pictures of a few pixels with exact colours.

#include "Transforms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

using namespace imaging;

namespace {

// A picture of w x h whose pixel (x, y) has red 10 * x + y, green 100, blue 200.
QImage Numbered(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    // With fewer than ten rows each pixel has a red value of its own, so a test can tell from the
    // colour which source pixel landed where. In a 3 x 2 picture the reds are 0, 10, 20 in the top
    // row and 1, 11, 21 below.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(10 * x + y, 100, 200));
    return image;
}

QImage Flat(int w, int h, QRgb colour) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

TEST(Transforms, QuarterTurnsMovePixelsExactly) {
    // The sides differ, so a quarter turn that fails to swap them shows in the size. Positive
    // degrees turn clockwise: at 90 the source's bottom left pixel (0, 1) becomes the top left
    // one, and the old top left pixel (0, 0) moves to the right end of the new top row.
    const QImage in = Numbered(3, 2);
    struct Case {
        double degrees;
        QSize size;
        // The source pixel that lands at the destination's (0, 0) and (last, 0).
        QPoint topLeft, topRight;
    } cases[] = {
        {90, {2, 3}, {0, 1}, {0, 0}},  {-270, {2, 3}, {0, 1}, {0, 0}}, {270, {2, 3}, {2, 0}, {2, 1}},
        {180, {3, 2}, {2, 1}, {0, 1}}, {360, {3, 2}, {0, 0}, {2, 0}},  {0, {3, 2}, {0, 0}, {2, 0}},
    };
    for (const Case& c : cases) {
        QImage out;
        QString error;
        ASSERT_TRUE(Rotate(in, c.degrees, out, error)) << c.degrees;
        // The size is asserted before the pixels, because pixel() needs coordinates that lie
        // inside the picture.
        ASSERT_EQ(out.size(), c.size) << c.degrees;
        EXPECT_EQ(out.pixel(0, 0), in.pixel(c.topLeft)) << c.degrees;
        EXPECT_EQ(out.pixel(out.width() - 1, 0), in.pixel(c.topRight)) << c.degrees;
    }
}

TEST(Transforms, AnyAngleGrowsThePictureAndKeepsTheCentre) {
    const QImage in = Flat(40, 20, qRgb(0, 0, 255));
    QImage out;
    QString error;
    std::vector<int> progress;
    ASSERT_TRUE(Rotate(in, 45, out, error, [&](int p) { progress.push_back(p); }));
    // The box round a w x h picture turned by 45 degrees has sides of (w + h) / sqrt(2), here 60 /
    // 1.414 = 42.43, so 43 pixels. Subtracting 1e-6 keeps a rounding error just above a whole
    // number from adding a pixel.
    const int side = static_cast<int>(std::ceil(60 / std::sqrt(2.0) - 1e-6));
    EXPECT_EQ(out.size(), QSize(side, side));
    EXPECT_EQ(out.pixel(side / 2, side / 2), qRgb(0, 0, 255));
    EXPECT_EQ(out.pixel(0, 0), qRgb(255, 255, 255)); // a corner that no source pixel reaches
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 100);
}

TEST(Transforms, CropRemovesBordersAndRefusesAnEmptyResult) {
    const QImage in = Numbered(5, 4);
    QImage out;
    QString error;
    // The borders come in the order left, top, right, bottom: 5 - 1 - 1 = 3 columns and 4 - 2 - 0
    // = 2 rows remain. Output (x, y) is therefore source (x + 1, y + 2).
    ASSERT_TRUE(Crop(in, 1, 2, 1, 0, out, error));
    EXPECT_EQ(out.size(), QSize(3, 2));
    EXPECT_EQ(out.pixel(0, 0), in.pixel(1, 2));
    EXPECT_EQ(out.pixel(2, 1), in.pixel(3, 3));

    // Borders that use up a whole side are refused, whether by their sum (3 + 2 = 5 columns, 2 + 2
    // = 4 rows) or alone, and so is a negative border.
    struct Case {
        int l, t, r, b;
    } refused[] = {{3, 0, 2, 0}, {0, 4, 0, 0}, {0, 2, 0, 2}, {-1, 0, 0, 0}, {5, 0, 0, 0}};
    for (const Case& c : refused) {
        // The output starts as a copy of the input, so the comparison below proves that a refused
        // call leaves its output as it was.
        QImage untouched = in;
        error.clear();
        EXPECT_FALSE(Crop(in, c.l, c.t, c.r, c.b, untouched, error)) << c.l << c.t << c.r << c.b;
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(untouched, in);
    }
}

TEST(Transforms, ChannelArithmetic) {
    const QImage in = Flat(2, 2, qRgb(0, 128, 200));
    QImage out;
    QString error;
    // Brightness adds 2.55 per step: +20 adds 51, +35 adds 89 and stops at 255, and -50 takes 200
    // down to 72.5, expected as 73. Contrast scales the distance from 128: up 5 by 1.5 (128 + 72 *
    // 1.5 = 236), up 10 by 2, and down 10 by one half (128 + 72 / 2 = 164).
    struct Case {
        const char* name;
        // Gamma g expects 255 * (v / 255) ^ (1 / g), so 128 becomes 181 at 2 and 64 at 0.5, while
        // 0 stays 0. Grey expects 0.587 * 128 + 0.114 * 200 = 97.9, rounded to 98.
        std::function<bool()> run;
        QRgb expected;
    } cases[] = {
        {"brightness +20", [&] { return Brightness(in, 20, out, error); }, qRgb(51, 179, 251)},
        {"brightness +35", [&] { return Brightness(in, 35, out, error); }, qRgb(89, 217, 255)},
        {"brightness -50", [&] { return Brightness(in, -50, out, error); }, qRgb(0, 1, 73)},
        {"contrast up 10", [&] { return Contrast(in, 10, true, out, error); }, qRgb(0, 128, 255)},
        {"contrast up 5", [&] { return Contrast(in, 5, true, out, error); }, qRgb(0, 128, 236)},
        {"contrast down 10", [&] { return Contrast(in, 10, false, out, error); }, qRgb(64, 128, 164)},
        {"contrast 0", [&] { return Contrast(in, 0, false, out, error); }, qRgb(0, 128, 200)},
        {"gamma 1", [&] { return Gamma(in, 1.0, out, error); }, qRgb(0, 128, 200)},
        {"gamma 2", [&] { return Gamma(in, 2.0, out, error); }, qRgb(0, 181, 226)},
        {"gamma 0.5", [&] { return Gamma(in, 0.5, out, error); }, qRgb(0, 64, 157)},
        {"greys", [&] { return Greys(in, out, error); }, qRgb(98, 98, 98)},
    };
    for (const Case& c : cases) {
        // The cases share one output, so it is emptied first; otherwise the result of the case
        // before could pass for this one.
        out = QImage();
        ASSERT_TRUE(c.run()) << c.name;
        ASSERT_EQ(out.size(), in.size()) << c.name;
        EXPECT_EQ(out.pixel(1, 1), c.expected) << c.name << " " << std::hex << out.pixel(1, 1);
    }
}

TEST(Transforms, ResizeRefusesBeforeItAllocates) {
    const QImage in = Flat(10, 6, qRgb(10, 20, 30));
    QImage out;
    QString error;
    ASSERT_TRUE(Resize(in, 5, 3, out, error));
    EXPECT_EQ(out.size(), QSize(5, 3));
    EXPECT_EQ(out.pixel(2, 1), qRgb(10, 20, 30));
    // 70000 x 10 is only 700,000 pixels, so its refusal rests on the length of a side and not on
    // the area; 20000 x 20000 would be 400 million pixels.
    for (QSize size : {QSize(0, 3), QSize(5, 0), QSize(-1, -1), QSize(70000, 10), QSize(20000, 20000)}) {
        QImage untouched = in;
        error.clear();
        EXPECT_FALSE(Resize(in, size.width(), size.height(), untouched, error)) << size.width();
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(untouched, in);
    }
    // A null picture has no pixels to work on and must give false, not an empty success.
    EXPECT_FALSE(Rotate(QImage(), 90, out, error));
    EXPECT_FALSE(Greys(QImage(), out, error));
}

} // namespace
