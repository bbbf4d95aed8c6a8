// The Lanczos-3 shrink of a 4000 x 3000 photo to a 6 x 5 cm print size at 300 dots per inch, which
// every photo added to a photo documentation goes through.

#include "Imaging.h"

#include <QPainter>

#include <benchmark/benchmark.h>

static void BM_ShrinkPhotoToPrintSize(benchmark::State& state) {
    QImage photo(4000, 3000, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x)
            row[x] = qRgb(x % 256, y % 256, (x ^ y) % 256);
    }
    // 6 x 5 cm at 300 dpi is 708 x 590; the photo's proportions give 708 x 531.
    for (auto _ : state) {
        QImage small = imaging::ResizeLanczos3(photo, 708, 531);
        benchmark::DoNotOptimize(small.constBits());
    }
}
BENCHMARK(BM_ShrinkPhotoToPrintSize)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
